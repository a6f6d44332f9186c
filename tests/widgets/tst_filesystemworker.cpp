/*
 * Runs FileSystemWorker searches over small trees built in a temporary folder and checks which
 * paths come back. Each test creates its files, sets the worker's options and calls search(),
 * which has done its work by the time it returns, so found() and the count of fileFound signals
 * can be read straight afterwards. Where names matter, the absolute results go through relative()
 * first. The early-stop tests compare counts instead, and those show how soon the worker reacts.
 */
#include "widgets/filesystemworker.h"

#include <QApplication>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QtTest>

using Velto::UIUtil::FileSystemWorker;

namespace {

// The parent folders are made first because QFile::open() does not create them. QVERIFY here
// returns from this helper only: a failed open marks the test as failed, but the calling test
// still runs on.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// The list is taken by value, so rewriting its entries in place leaves the worker's own result
// alone. Sorting keeps the comparison independent of the order in which the paths were found.
QStringList relative(const QTemporaryDir &dir, QStringList paths)
{
    for (QString &path : paths)
        path = QDir(dir.path()).relativeFilePath(path);
    paths.sort();
    return paths;
}

} // namespace

class TestFileSystemWorker : public QObject
{
    Q_OBJECT

private slots:
    void matchesCaseBlindAndSkipsSuffixes();
    void translatedNames_data();
    void translatedNames();
    void stopsAfterTheFirstMatchOverTheLimit();
    void stopSlotAndProgressCancel();
    void linkedFolderCircleEnds();
};

void TestFileSystemWorker::matchesCaseBlindAndSkipsSuffixes()
{
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("Big Cat.png")));
    touch(dir.filePath(QStringLiteral("cats/tabby.png")));
    touch(dir.filePath(QStringLiteral("cats/wildcat.ts")));
    // This folder's name holds "cat" but also ends in a skipped suffix. Neither it nor the file
    // inside is expected, so a skipped folder is not entered either. "cats" is reported as a
    // folder, while tabby.png in it does not match by its own name.
    touch(dir.filePath(QStringLiteral("scatter.ts/inside cat.png")));
    touch(dir.filePath(QStringLiteral("dog.png")));

    FileSystemWorker worker(nullptr);
    worker.skippedSuffixes = QStringList { QStringLiteral("ts") };
    QSignalSpy found(&worker, &FileSystemWorker::fileFound);
    worker.search(dir.path(), QStringLiteral("CAT"));
    QCOMPARE(relative(dir, worker.found()),
        QStringList({ QStringLiteral("Big Cat.png"), QStringLiteral("cats") }));
    QCOMPARE(found.count(), 2);
}

void TestFileSystemWorker::translatedNames_data()
{
    QTest::addColumn<bool>("translate");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    const QStringList tiere { QStringLiteral("Animals") };
    const QStringList hund { QStringLiteral("Animals/dog.png") };
    QTest::newRow("folder by its translation") << true << "de"
                                               << "tiere" << tiere;
    QTest::newRow("file by its translation") << true << "de"
                                             << "HUND" << hund;
    // Once a translation applies, it replaces the file name instead of adding to it, so "dog"
    // finds nothing in German.
    QTest::newRow("the original name no longer") << true << "de"
                                                 << "dog" << QStringList();
    QTest::newRow("file context never names a folder") << true << "de"
                                                       << "falscher" << QStringList();
    // Only a "de" catalogue is copied into the tree, so for "fr" the plain file names are matched
    // again.
    QTest::newRow("other language") << true << "fr"
                                    << "dog" << hund;
    QTest::newRow("translation off") << false << "de"
                                     << "animals" << tiere;
}

void TestFileSystemWorker::translatedNames()
{
    QFETCH(bool, translate);
    QFETCH(QString, language);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("Animals/dog.png")));
    // VELTO_TEST_DATA_DIR has to be a string literal from the build, since it is joined to the
    // path at compile time.
    const QString fixture = QStringLiteral(VELTO_TEST_DATA_DIR "/filenames/filenames_de.qm");
    QVERIFY(QFile::copy(fixture, dir.filePath(QStringLiteral("filenames_de.qm"))));
    QVERIFY(QFile::copy(fixture, dir.filePath(QStringLiteral("Animals/filenames_de.qm"))));

    FileSystemWorker worker(nullptr);
    worker.translateNames = translate;
    worker.languageCode = language;
    // Keeps the copied catalogues themselves out of the results.
    worker.skippedSuffixes = QStringList { QStringLiteral("qm") };
    worker.search(dir.path(), text);
    QCOMPARE(relative(dir, worker.found()), expected);
}

void TestFileSystemWorker::stopsAfterTheFirstMatchOverTheLimit()
{
    QTemporaryDir dir;
    // More files than the limit lets through: the 1001st match is still reported and then ends the
    // search, so the last four never show up.
    for (int i = 0; i < 1005; ++i)
        touch(dir.filePath(QStringLiteral("match%1.txt").arg(i)));
    FileSystemWorker worker(nullptr);
    QSignalSpy found(&worker, &FileSystemWorker::fileFound);
    worker.search(dir.path(), QStringLiteral("match"));
    QCOMPARE(found.count(), 1001);
    QCOMPARE(worker.found().size(), 1001);
    QVERIFY(worker.isStopRequested());
}

void TestFileSystemWorker::stopSlotAndProgressCancel()
{
    QTemporaryDir dir;
    // Padding to two digits makes a00 to a19 sort in number order. The counts below rely on that:
    // a04 is the fifth match and a02 the third.
    for (int i = 0; i < 20; ++i)
        touch(dir.filePath(QStringLiteral("a%1.txt").arg(i, 2, 10, QLatin1Char('0'))));

    FileSystemWorker worker(nullptr);
    // The queued call only runs when events are processed, so a result of 5 shows that the worker
    // handles events between one match and the next. "stop" is looked up by name at run time and
    // must stay invokable.
    connect(&worker, &FileSystemWorker::fileFound, &worker, [&worker](const QString &path) {
        if (path.endsWith(QLatin1String("a04.txt")))
            QMetaObject::invokeMethod(&worker, "stop", Qt::QueuedConnection);
    });
    worker.search(dir.path(), QStringLiteral("a"));
    QCOMPARE(worker.found().size(), 5);

    QProgressDialog progress;
    FileSystemWorker cancelled(nullptr, &progress);
    // Here the cancel happens directly inside the signal handler. The match being reported is
    // kept, which gives a00, a01 and a02.
    connect(&cancelled, &FileSystemWorker::fileFound, &progress, [&progress](const QString &path) {
        if (path.endsWith(QLatin1String("a02.txt")))
            progress.cancel();
    });
    cancelled.search(dir.path(), QStringLiteral("a"));
    QCOMPARE(cancelled.found().size(), 3);
}

void TestFileSystemWorker::linkedFolderCircleEnds()
{
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("inner/cat.png")));
    // The link leads from inside the tree back to its root, so cat.png could also be reached as
    // inner/back/inner/cat.png, and so on without end. The search has to finish and report the
    // file once.
    QVERIFY(QFile::link(dir.path(), dir.filePath(QStringLiteral("inner/back"))));
    FileSystemWorker worker(nullptr);
    worker.search(dir.path(), QStringLiteral("cat"));
    QCOMPARE(relative(dir, worker.found()), QStringList({ QStringLiteral("inner/cat.png") }));
}

QTEST_MAIN(TestFileSystemWorker)

#include "tst_filesystemworker.moc"
