/*
 * Checks that BlobIO writes and reads files byte for byte, and that a failed write reports its
 * cause and leaves the old content in place. Failures are provoked with real file system states:
 * missing folders, a folder used as a file, a read-only file and a lowered file size limit.
 * thrownMessage turns the outcome of a call into text that the tests compare, while fileContent
 * reads files through Qt, so a write is not judged by BlobIO's own reader. The tests share one
 * temporary folder and use different names inside it.
 */
#include "foundation/io/blobio.h"
#include "foundation/kernel/exception.h"

#include <QtTest>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using Velto::Util::BlobIO;
using Velto::Util::Exception;

namespace {

// Runs f and returns the message of the exception it throws; fails the test when nothing is thrown.
template <class F> QString thrownMessage(F f)
{
    try {
        f();
    } catch (const Exception &e) {
        // An exception with another code becomes a text that no expected message matches, so the
        // caller's comparison fails.
        if (e.code() != uint32_t(Exception::GeneralFailure))
            return QStringLiteral("unexpected code");
        return e.message();
    }
    // This text has no line feed, so callers that split the message get one line where they
    // require two.
    return QStringLiteral("nothing thrown");
}

QByteArray fileContent(const QString &fileName)
{
    QFile file(fileName);
    // The marker keeps a file that cannot be opened apart from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Lets the process write at most `bytes` into any file, like a disk that fills up.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // The signal is ignored before the limit drops, because its default action ends the
        // process. Once ignored, a write past the limit fails with an error instead.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_old;
        // Lowering just the soft limit lets an unprivileged process raise it again in the
        // destructor.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

class TestBlobIO : public QObject
{
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_dir.isValid()); }

    void roundTripKeepsEveryByte();
    void emptyFiles();
    void readFailures_data();
    void readFailures();
    void writeIntoMissingFolderCreatesNothing();
    void writeOntoFolderFails();
    void failedWriteKeepsOldContent_data();
    void failedWriteKeepsOldContent();
    void readOnlyFileKeepsOldContent();

private:
    QTemporaryDir m_dir;
};

void TestBlobIO::roundTripKeepsEveryByte()
{
    // Holds all 256 byte values, then mixed line ends and a byte-order mark, which a text mode or
    // a codec would change.
    QByteArray data;
    for (int i = 0; i < 256; ++i)
        data.append(char(i));
    data.append("\r\n\n\r\xef\xbb\xbf");
    const QString name = m_dir.filePath(QStringLiteral("blob.bin"));
    QVERIFY(BlobIO::writeFile(name, data));
    QCOMPARE(fileContent(name), data);
    QCOMPARE(BlobIO::readFile(name), data);

    // A shorter write replaces the whole content.
    QVERIFY(BlobIO::writeFile(name, QByteArray("abc")));
    QCOMPARE(BlobIO::readFile(name), QByteArray("abc"));
}

void TestBlobIO::emptyFiles()
{
    const QString name = m_dir.filePath(QStringLiteral("empty.txt"));
    // A null array must still create the file, with size 0.
    QVERIFY(BlobIO::writeFile(name, QByteArray()));
    QVERIFY(QFileInfo::exists(name));
    QCOMPARE(QFileInfo(name).size(), 0);
    QCOMPARE(BlobIO::readFile(name), QByteArray());

    QVERIFY(BlobIO::writeFile(name, QByteArray("content")));
    QVERIFY(BlobIO::writeFile(name, QByteArray()));
    QCOMPARE(QFileInfo(name).size(), 0);
}

void TestBlobIO::readFailures_data()
{
    QTest::addColumn<QString>("relativeName");
    QTest::newRow("missing file") << "missing.bin";
    QTest::newRow("missing folder") << "no/such/folder/file.bin";
    QTest::newRow("a folder") << "";
}

void TestBlobIO::readFailures()
{
    QFETCH(QString, relativeName);
    // The empty name of the last row stands for the temporary folder itself.
    const QString name = relativeName.isEmpty() ? m_dir.path() : m_dir.filePath(relativeName);
    const QStringList lines = thrownMessage([&] { BlobIO::readFile(name); }).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), QStringLiteral("Failed to open file %1 for reading.").arg(name));
    QVERIFY(!lines.at(1).isEmpty()); // the system's reason
}

void TestBlobIO::writeIntoMissingFolderCreatesNothing()
{
    const QString folder = m_dir.filePath(QStringLiteral("nofolder"));
    const QString name = folder + QStringLiteral("/file.bin");
    const QStringList lines = thrownMessage([&] { BlobIO::writeFile(name, "x"); }).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), QStringLiteral("Failed to open file %1 for writing.").arg(name));
    QVERIFY(!lines.at(1).isEmpty());
    // A failed write must not create the missing parent folder either.
    QVERIFY(!QFileInfo::exists(folder));
}

void TestBlobIO::writeOntoFolderFails()
{
    const QString folder = m_dir.filePath(QStringLiteral("sub"));
    QVERIFY(QDir().mkdir(folder));
    const QString message = thrownMessage([&] { BlobIO::writeFile(folder, "x"); });
    // The system's reason varies, so the check stops at the line feed before it.
    QVERIFY2(message.startsWith(QStringLiteral("Failed to open file %1 for writing.\n").arg(folder)),
        qPrintable(message));
    QVERIFY(QFileInfo(folder).isDir());
}

void TestBlobIO::failedWriteKeepsOldContent_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("plain name") << "keep.bin";
    QTest::newRow("name with place markers") << "keep %3 %1.bin";
}

void TestBlobIO::failedWriteKeepsOldContent()
{
    QFETCH(QString, fileName);
    const QString folder = m_dir.filePath(QStringLiteral("full"));
    // Unlike mkdir, mkpath succeeds when the folder exists, as it does for the second data row.
    QVERIFY(QDir().mkpath(folder));
    const QString name = folder + QLatin1Char('/') + fileName;
    const QByteArray old("the old content");
    QVERIFY(BlobIO::writeFile(name, old));

    QString message;
    {
        // The limit binds the whole process, so it ends with this block, before the checks can
        // log. Of the 100000 bytes, 4096 fit and the rest are refused.
        const FileSizeLimit diskFull(4096);
        message = thrownMessage([&] { BlobIO::writeFile(name, QByteArray(100000, 'n')); });
    }
    // Byte counts in C form whatever the locale: no digit grouping.
    QCOMPARE(message,
        QStringLiteral("Failed to write data to file ") + name
            + QStringLiteral(" (written 4096 of 100000 bytes)."));
    QCOMPARE(fileContent(name), old);
    // No temporary file is left behind.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({ fileName }));
    // The next row expects its own file to be the sole entry in this folder.
    QVERIFY(QFile::remove(name));
}

void TestBlobIO::readOnlyFileKeepsOldContent()
{
    if (::geteuid() == 0)
        QSKIP("file permissions do not bind root");
    const QString name = m_dir.filePath(QStringLiteral("readonly.txt"));
    QVERIFY(BlobIO::writeFile(name, "old"));
    // The folder stays writable, so replacing the file by a rename would succeed; the test demands
    // a failure all the same.
    QVERIFY(QFile::setPermissions(name, QFile::ReadOwner));
    const QString message = thrownMessage([&] { BlobIO::writeFile(name, "new"); });
    // Write permission comes back before the checks, since a failing check leaves the function at
    // once.
    QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY2(message.startsWith(QStringLiteral("Failed to open file %1 for writing.\n").arg(name)),
        qPrintable(message));
    QCOMPARE(fileContent(name), QByteArray("old"));
}

QTEST_GUILESS_MAIN(TestBlobIO)
#include "tst_blobio.moc"
