/*
 * Checks how members of a zip archive are found, parsed and read, using one table of cases and one
 * stored archive. Each row names an operation, its argument and either the expected result or a
 * pattern for the error. The test method opens the archive afresh for the row, runs the operation
 * from the root directory and compares both outcomes. A separate test covers the counter that
 * limits how many bytes an import may read.
 */
#include "foundation/io/zip.h"
#include "foundation/kernel/exception.h"
#include "io/foreign/archiveutils.h"

#include <QRegularExpression>
#include <QtTest/QTest>

using Velto::Persistence::ArchiveUtils;

class TestArchiveUtils : public QObject
{
    Q_OBJECT

private slots:
    void membersFoldersAndMessages_data();
    void membersFoldersAndMessages();
    void readBudgetStopsAtTheImportLimit();
};

void TestArchiveUtils::membersFoldersAndMessages_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("argument");
    // The folder's entry names, the XML root's name or the member's bytes; empty when it throws.
    QTest::addColumn<QString>("result");
    // An exact pattern of the message; empty when nothing is thrown.
    QTest::addColumn<QString>("error");

    QTest::newRow("folder") << "folder"
                            << "Folder"
                            << "Sub,inner.txt"
                            << "";
    // Names are matched with their case: the row above finds Folder, and folder is reported as
    // missing.
    QTest::newRow("folder case differs") << "folder"
                                         << "folder"
                                         << ""
                                         << "Failed to find 'folder' folder";
    QTest::newRow("folder is a file") << "folder"
                                      << "file.txt"
                                      << ""
                                      << "Found 'file.txt' but is not a folder";
    // findFolder looks up one entry name and does not split it at slashes. Folder/Sub exists,
    // since a row below reads Folder/Sub/deep.txt, yet it is not found here.
    QTest::newRow("folder path is no name") << "folder"
                                            << "Folder/Sub"
                                            << ""
                                            << "Failed to find 'Folder/Sub' folder";

    QTest::newRow("xml keeps prefixes") << "xml"
                                        << "root.xml"
                                        << "x:root"
                                        << "";
    QTest::newRow("xml case differs") << "xml"
                                      << "case.xml"
                                      << ""
                                      << "Failed to find 'case.xml'";
    QTest::newRow("xml is a folder") << "xml"
                                     << "Folder"
                                     << ""
                                     << "Found Folder but is not a file";
    // This column is a regular expression, so .+ leaves the parser's own wording open and the dot
    // of the file name is escaped.
    QTest::newRow("xml syntax error") << "xml"
                                      << "broken.xml"
                                      << ""
                                      << "Error '.+' when parsing broken\\.xml file";

    QTest::newRow("read top") << "read"
                              << "file.txt"
                              << "top"
                              << "";
    QTest::newRow("read one down") << "read"
                                   << "Folder/inner.txt"
                                   << "inner"
                                   << "";
    QTest::newRow("read two down") << "read"
                                   << "Folder/Sub/deep.txt"
                                   << "deep"
                                   << "";
    // A missing folder on the way gives empty bytes without an exception, while the missing file
    // of the next row, in a folder that exists, throws. The caller cannot tell an absent folder
    // from an empty member.
    QTest::newRow("read absent folder") << "read"
                                        << "Nowhere/x.txt"
                                        << ""
                                        << "";
    QTest::newRow("read absent file") << "read"
                                      << "Folder/missing.txt"
                                      << ""
                                      << "Failed to find 'missing.txt'";
    // From here to the ./ row the paths contain an empty or a dot part. They give empty bytes and
    // no exception, even where the rest of the path names a real file, as in /file.txt.
    QTest::newRow("read trailing slash") << "read"
                                         << "Folder/"
                                         << ""
                                         << "";
    QTest::newRow("read leading slash") << "read"
                                        << "/file.txt"
                                        << ""
                                        << "";
    QTest::newRow("read empty") << "read"
                                << ""
                                << ""
                                << "";
    QTest::newRow("read double slash") << "read"
                                       << "Folder//inner.txt"
                                       << ""
                                       << "";
    QTest::newRow("read parent") << "read"
                                 << "../file.txt"
                                 << ""
                                 << "";
    QTest::newRow("read dot") << "read"
                              << "./file.txt"
                              << ""
                              << "";
    // A file in the middle of a path throws, unlike a missing folder in the same place.
    QTest::newRow("read through a file") << "read"
                                         << "file.txt/x"
                                         << ""
                                         << "Found 'file.txt' but is not a folder";
    QTest::newRow("read a folder") << "read"
                                   << "Folder"
                                   << ""
                                   << "Found Folder but is not a file";
}

void TestArchiveUtils::membersFoldersAndMessages()
{
    QFETCH(QString, operation);
    QFETCH(QString, argument);
    QFETCH(QString, result);
    QFETCH(QString, error);
    const QString file = QStringLiteral(VELTO_TEST_DATA_DIR "/foreign/zipmaps/layout.zip");
    Velto::Util::Zip zip(file);
    ArchiveUtils::openArchive(zip, file, QStringLiteral("cannot open"));
    // root is a plain pointer obtained from zip and is not deleted here; zip stays in scope for as
    // long as it is used.
    const Velto::Util::ArchiveDirectory *root = zip.rootDir();
    QString got;
    QString message;
    try {
        if (operation == QLatin1String("folder")) {
            QStringList names = ArchiveUtils::findFolder(root, argument)->entryNames();
            // Sorting makes the expected text independent of the order in the archive. It goes by
            // character code, so Sub comes before inner.txt.
            names.sort();
            got = names.join(QLatin1Char(','));
        } else if (operation == QLatin1String("xml")) {
            got = ArchiveUtils::parseXmlMember(root, argument).documentElement().tagName();
        } else {
            // Any operation other than folder and xml ends up here, so a mistyped name in a row
            // would run as a read.
            got = QString::fromUtf8(ArchiveUtils::readMember(root, argument));
        }
    } catch (const Velto::Util::Exception &e) {
        message = e.message();
        // The failures of the table differ in their text but must share this one code.
        QCOMPARE(e.code(), uint32_t(0x80000000u));
    }
    // After an exception got is still empty, because its assignment never took place; that is why
    // failing rows have an empty result.
    QCOMPARE(got, result);
    // A row without an error needs an empty message, so an unexpected exception shows up with its
    // text. In the other rows the whole message has to match, and if nothing was thrown the empty
    // message fails the pattern.
    if (error.isEmpty())
        QCOMPARE(message, QString());
    else
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(error)).match(message).hasMatch(),
            qPrintable(message));
}

void TestArchiveUtils::readBudgetStopsAtTheImportLimit()
{
    ArchiveUtils::ReadBudget budget;
    // Charges add up within one budget. The full limit may be spent, and the single byte after it
    // throws although 1 alone is far below the limit.
    budget.charge(ArchiveUtils::maxImportBytes);
    QCOMPARE(budget.spent(), ArchiveUtils::maxImportBytes);
    QVERIFY_EXCEPTION_THROWN(budget.charge(1), Velto::Util::Exception);
}

QTEST_MAIN(TestArchiveUtils)
#include "tst_archiveutils.moc"
