/*
 * Checks the file helpers against real files in temporary folders: name cleaning, path tests, line
 * and column readers, writers, tree copies and removals, searches and unique names. Pure text
 * functions run from data tables, while the others build a small tree, call the function and
 * inspect the disk afterwards. The local helpers writeFile, contents and setMTime prepare and read
 * that state through Qt and the system, apart from the functions under test. Several tests also
 * look at what must stay untouched, such as the targets of links, newer files and folders that
 * were not asked for.
 */
#include "foundation/io/fileutils.h"
#include "foundation/readonlyfolder.h"

#include <QtTest>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

using namespace Velto::Util;

class TestFileUtils : public QObject
{
    Q_OBJECT
private slots:
    void names_data();
    void names();
    void nameStemCases_data();
    void nameStemCases();
    void cleanFileNameCases_data();
    void cleanFileNameCases();
    void pathTests();
    void containsAnyFolderMatchesWholeComponents();
    void tidyFileNameCases_data();
    void tidyFileNameCases();
    void pathInFoldersComparesResolvedComponents();
    void compoundDocumentSignature();
    void languageSubfolderFallsBackToTwoLetters();
    void lineReaders();
    void readersOfMissingFile();
    void writersReplaceContents();
    void writersInWriteProtectedFolder_data();
    void writersInWriteProtectedFolder();
    void copyFileReplacesAndKeepsSameFile();
    void copyFileReportsFailure();
    void copyAndUpdateTrees();
    void copyWithoutDestinationFails();
    void treeOperationsDoNotFollowLinks();
    void removeFolderTreeRemovesHiddenAndReports();
    void removeFileIfExists();
    void findFilesPatterns();
    void uniqueNames();
};

// QVERIFY2 leaves just this helper when opening fails; the calling test is marked as failed but
// runs on. The destructor of f flushes and closes the file, so the bytes are on disk when the
// helper returns.
static void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}

// The marker keeps a file that cannot be opened apart from an empty one.
static QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Sets access and modification time to a whole second, so tests that compare ages do not depend on
// the clock. Call it after writeFile, because writing sets the time anew.
static void setMTime(const QString &path, qint64 secsSinceEpoch)
{
    struct timeval tv[2] = { { time_t(secsSinceEpoch), 0 }, { time_t(secsSinceEpoch), 0 } };
    QCOMPARE(::utimes(QFile::encodeName(path).constData(), tv), 0);
}

void TestFileUtils::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("without");
    // The suffix starts after the last point, so "archive.tar.gz" gives "gz" and keeps ".tar" in
    // the name.
    QTest::newRow("double suffix") << "archive.tar.gz"
                                   << "gz"
                                   << "archive.tar";
    // A point with nothing after it gives a null suffix, the same as no point, yet the point is
    // still cut off.
    QTest::newRow("trailing point") << "name." << QString() << "name";
    QTest::newRow("no point") << "README" << QString() << "README";
    QTest::newRow("leading point") << ".hidden"
                                   << "hidden"
                                   << "";
}

void TestFileUtils::names()
{
    QFETCH(QString, name);
    QFETCH(QString, suffix);
    QFETCH(QString, without);
    QCOMPARE(fileSuffix(name), suffix);
    // QCOMPARE takes a null and an empty string as equal, so being null needs a check of its own.
    QCOMPARE(fileSuffix(name).isNull(), suffix.isNull());
    QCOMPARE(withoutSuffix(name), without);
}

void TestFileUtils::cleanFileNameCases_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cleaned");
    QTest::newRow("colon inside") << "Rivers: the Nile"
                                  << "Rivers- the Nile";
    // Blanks, quotes, question marks and points are trimmed from both ends until a letter is met.
    QTest::newRow("ends trimmed") << " \"Why?\" ..."
                                  << "Why";
    // At the start the colon is trimmed and not turned into a hyphen, so the result is "plan" and
    // not "-plan".
    QTest::newRow("leading colon goes with the punctuation") << ":plan"
                                                             << "plan";
    QTest::newRow("nothing but punctuation") << "?!"
                                             << "";
}

void TestFileUtils::cleanFileNameCases()
{
    QFETCH(QString, name);
    QFETCH(QString, cleaned);
    QCOMPARE(cleanFileName(name), cleaned);
}

void TestFileUtils::nameStemCases_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stem");
    // The trailing 12 goes before the separators do, and the blank stops it there, so the 2
    // survives. In the other order the text would end in "212" and lose that digit too.
    QTest::newRow("digits then separators") << "Photo_Album-2 12"
                                            << "PhotoAlbum2";
    // Trimming digits stops at the first character, so a name made of digits does not become
    // empty.
    QTest::newRow("only digits keeps one") << "123"
                                           << "1";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("tabs and breaks") << "a\tb\nc 7"
                                     << "abc";
}

void TestFileUtils::nameStemCases()
{
    QFETCH(QString, name);
    QFETCH(QString, stem);
    QCOMPARE(nameStem(name), stem);
}

void TestFileUtils::pathTests()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath("f.txt");
    writeFile(file, "x");

    // An empty path fails each of these tests, isEmptyFolder included.
    QVERIFY(!fileExists(QString()));
    QVERIFY(!isReadableFile(QString()));
    QVERIFY(!folderExists(QString()));
    QVERIFY(!isEmptyFolder(QString()));
    QVERIFY(fileExists(file));
    QVERIFY(isReadableFile(file));
    QVERIFY(isReadableFile(dir.path())); // a readable folder passes
    QVERIFY(!folderExists(file));
    QVERIFY(folderExists(dir.path()));
    QVERIFY(isReadableFolder(dir.path()));

    const QString sub = dir.filePath("sub");
    // Missing parents are created along with the last folder, and a folder that exists already
    // counts as success.
    QVERIFY(ensureFolderExists(sub + "/deeper/deepest"));
    QVERIFY(ensureFolderExists(sub));
    // A file stands where a parent folder would be needed, so nothing can be created.
    QVERIFY(!ensureFolderExists(file + "/inside"));
    // A subfolder counts as content even when there are no files beside it.
    QVERIFY(!isEmptyFolder(sub));
    QVERIFY(isEmptyFolder(sub + "/deeper/deepest"));
    writeFile(sub + "/deeper/deepest/.hidden", "h");
    QVERIFY(isEmptyFolder(sub + "/deeper/deepest")); // hidden entries do not count
    // A file has no entries, but it is not an empty folder.
    QVERIFY(!isEmptyFolder(file));
}

void TestFileUtils::containsAnyFolderMatchesWholeComponents()
{
    // True when at least one listed path is the first folder or lies below it. The direction
    // matters: the listed paths are the inner ones.
    QVERIFY(containsAnyFolder("/a/b", { "/x", "/a/b" }));
    QVERIFY(containsAnyFolder("/a/b", { "/a/b/c" }));
    QVERIFY(containsAnyFolder("/a/b/", { "/a/b/c" }));
    // "/a/bc" shares the letters of "/a/b" but not the component, and "/a" is the parent, so
    // neither counts.
    QVERIFY(!containsAnyFolder("/a/b", { "/a/bc", "/a" }));
    QVERIFY(!containsAnyFolder("/a/b", {}));
    // The root already ends in a slash; adding another before comparing would match nothing.
    QVERIFY(containsAnyFolder("/", { "/anything" }));
}

void TestFileUtils::tidyFileNameCases_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tidy");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("plain") << "apple"
                           << "apple";
    QTest::newRow("trailing digits") << "apple27"
                                     << "apple";
    QTest::newRow("only digits keep one") << "2024"
                                          << "2";
    QTest::newRow("inner digits stay") << "a1b"
                                       << "a1b";
    // Separators become blanks here, whereas nameStem drops them.
    QTest::newRow("underscores keep words apart") << "signs_and_symbols"
                                                  << "signs and symbols";
    // The run of four separators gives one blank.
    QTest::newRow("runs of separators") << "red__-_car"
                                        << "red car";
    QTest::newRow("separators at the ends") << "_big-"
                                            << "big";
    // Removing the digit leaves a separator at the end, which has to go as well.
    QTest::newRow("digits after separator") << "car_2"
                                            << "car";
}

void TestFileUtils::tidyFileNameCases()
{
    QFETCH(QString, name);
    QFETCH(QString, tidy);
    QCOMPARE(tidyFileName(name), tidy);
}

void TestFileUtils::pathInFoldersComparesResolvedComponents()
{
    QTemporaryDir dir;
    const QString docs = dir.filePath("Documents");
    QVERIFY(QDir().mkpath(docs + "/maps"));
    // Its name begins with "Documents", so a plain comparison of text would wrongly place it
    // inside docs.
    QVERIFY(QDir().mkpath(dir.filePath("Documents-private")));
    QVERIFY(QFile::link(dir.filePath("Documents-private"), docs + "/escape"));
    QVERIFY(QFile::link(docs, dir.filePath("docslink")));

    QVERIFY(isPathInFolders(docs, { docs }));
    // One matching folder in the list is enough, and its trailing slash makes no difference.
    QVERIFY(isPathInFolders(docs + "/maps", { "/elsewhere", docs + "/" }));
    // A path that does not exist yet must still be judged, although canonicalFilePath returns an
    // empty string for it.
    QVERIFY(isPathInFolders(docs + "/maps/not yet made", { docs }));
    QVERIFY(!isPathInFolders(dir.filePath("Documents-private"), { docs }));
    // A link inside the folder that leads out of it is outside; a link to the folder is inside.
    QVERIFY(!isPathInFolders(docs + "/escape", { docs }));
    QVERIFY(isPathInFolders(dir.filePath("docslink") + "/maps", { docs }));
    QVERIFY(isPathInFolders(docs + "/../Documents/maps", { docs }));
    // With no folders, or with an empty path, the answer is false.
    QVERIFY(!isPathInFolders(docs, {}));
    QVERIFY(!isPathInFolders(QString(), { docs }));
}

void TestFileUtils::compoundDocumentSignature()
{
    QTemporaryDir dir;
    const QByteArray sig("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    writeFile(dir.filePath("old.doc"), sig + "rest");
    // Seven of the eight bytes are not enough: a file shorter than the signature must be refused,
    // not matched on the part it has.
    writeFile(dir.filePath("short.doc"), sig.left(7));
    writeFile(dir.filePath("zip.docx"), "PK\x03\x04....");
    QVERIFY(isCompoundDocumentFile(dir.filePath("old.doc")));
    QVERIFY(!isCompoundDocumentFile(dir.filePath("short.doc")));
    QVERIFY(!isCompoundDocumentFile(dir.filePath("zip.docx")));
    QVERIFY(!isCompoundDocumentFile(dir.filePath("missing.doc")));
}

void TestFileUtils::languageSubfolderFallsBackToTwoLetters()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("pt"));
    QVERIFY(QDir(dir.path()).mkpath("en_gb"));
    // The result uses native separators and ends in one, so a file name can be appended directly.
    const QString native = QDir::toNativeSeparators(dir.path() + "/pt/");
    // There is no folder "pt_br", so the first two letters are tried and "pt" is found.
    QCOMPARE(languageSubfolder(dir.path(), "pt_br"), native);
    QCOMPARE(languageSubfolder(dir.path(), "pt"), native);
    QCOMPARE(languageSubfolder(dir.path(), "en_gb"), QDir::toNativeSeparators(dir.path() + "/en_gb/"));
    // Neither "de_de" nor "de" exists, which gives null. A missing or empty base folder does the
    // same.
    QVERIFY(languageSubfolder(dir.path(), "de_de").isNull());
    QVERIFY(languageSubfolder(dir.path() + "/none", "pt").isNull());
    QVERIFY(languageSubfolder(QString(), "pt").isNull());
}

void TestFileUtils::lineReaders()
{
    QTemporaryDir dir;
    const QString five = dir.filePath("five.txt");
    writeFile(five, "1\n\n3\r\n4\n5");
    QCOMPARE(readTextLines(five, 2), QStringList({ "1", "", "3" }));
    QCOMPARE(readTextLines(five, 100000), QStringList({ "1", "", "3", "4", "5" }));

    const QString tabs = dir.filePath("tabs.txt");
    writeFile(tabs, "a\t\tb\na\n\tx\ty\tz\n");
    // Empty fields are skipped before counting, so "a", tab, tab, "b" has b in column 1. The
    // second line has no such column and adds nothing.
    QCOMPARE(readColumn(tabs, 1, 100000), QStringList({ "b", "y" }));
    QCOMPARE(readColumn(tabs, 0, 100000), QStringList({ "a", "a", "x" }));
    // Index 0 still reads the first line.
    QCOMPARE(readColumn(tabs, 0, 0), QStringList({ "a" }));
    QCOMPARE(readFields(tabs, 100000), QStringList({ "a", "b", "a", "x", "y", "z" }));

    // A byte-order mark decides the codec whatever name is given.
    const QString utf16 = dir.filePath("utf16.txt");
    // The file is written as UTF-16 with a mark and then read by the UTF-8 reader, which must
    // follow the mark.
    QVERIFY(writeTextFile(utf16, QString::fromUtf8("Grüße\nzwei"), "UTF-16LE", true));
    QCOMPARE(readTextLinesUtf8(utf16, 10), QStringList({ QString::fromUtf8("Grüße"), "zwei" }));
    const QString utf8 = dir.filePath("utf8.txt");
    writeFile(utf8, "\xEF\xBB\xBF\xC3\xA4\tb");
    // Read as ISO-8859-1, the two bytes of the letter would come back as two characters.
    QCOMPARE(readFields(utf8, 10, "ISO-8859-1"), QStringList({ QString::fromUtf8("ä"), "b" }));
    // An unknown codec name is no failure; the file's single line is still returned.
    QCOMPARE(readTextLines(utf8, 10, "no-such-codec").size(), 1);
}

void TestFileUtils::readersOfMissingFile()
{
    // The folder is missing too, so the writers cannot create the file. Readers answer with an
    // empty result and writers with false.
    const QString missing = QStringLiteral("/nonexistent/velto/file.txt");
    QVERIFY(readTextLines(missing, 10).isEmpty());
    QVERIFY(readColumn(missing, 0, 10).isEmpty());
    QVERIFY(readFields(missing, 10).isEmpty());
    QVERIFY(readFileHead(missing, 10).isEmpty());
    QVERIFY(!writeBytesToFile(missing, "x"));
    QVERIFY(!writeTextFile(missing, "x"));
}

void TestFileUtils::writersReplaceContents()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.bin");
    QVERIFY(writeBytesToFile(path, "a long first content"));
    // The explicit length is needed because the text starts with a zero byte, where the
    // constructor would otherwise stop. The new content is shorter, so leftovers of the old one
    // would show.
    QVERIFY(writeBytesToFile(path, QByteArray("\0ab", 3)));
    QCOMPARE(contents(path), QByteArray("\0ab", 3));
    QCOMPARE(readFileHead(path, 2), QByteArray("\0a", 2));
    // Asking for more than the file holds returns what is there, 3 bytes of 100.
    QCOMPARE(readFileHead(path, 100), QByteArray("\0ab", 3));

    // Without a codec name the text is written as UTF-8 and without a byte-order mark. The letter
    // takes two bytes here and one in ISO-8859-1 below.
    QVERIFY(writeTextFile(path, QString::fromUtf8("ä")));
    QCOMPARE(contents(path), QByteArray("\xC3\xA4"));
    QVERIFY(writeTextFile(path, QString::fromUtf8("ä"), QByteArray(), true));
    QCOMPARE(contents(path), QByteArray("\xEF\xBB\xBF\xC3\xA4"));
    QVERIFY(writeTextFile(path, QString::fromUtf8("ä"), "ISO-8859-1"));
    QCOMPARE(contents(path), QByteArray("\xE4"));
}

void TestFileUtils::writersInWriteProtectedFolder_data()
{
    QTest::addColumn<QString>("writer");
    QTest::newRow("bytes") << "bytes";
    QTest::newRow("text") << "text";
    QTest::newRow("copy") << "copy";
}

void TestFileUtils::writersInWriteProtectedFolder()
{
    // A file that may be written is written, even where no file can be made beside it.
    QFETCH(QString, writer);
    QTemporaryDir dir;
    const QString source = dir.filePath("source.txt");
    writeFile(source, "new");
    const QString folder = dir.filePath("locked");
    QVERIFY(QDir().mkdir(folder));
    const QString target = folder + "/target.txt";
    // Longer than the new text, so a write in place that forgets to cut the file would leave a
    // tail.
    writeFile(target, "the old contents");

    bool written = false;
    {
        // The guard lasts just for this block, so the checks and the removal of the temporary
        // folder happen after it is gone.
        const ReadOnlyFolder locked(folder);
        QVERIFY(locked.isEffective());
        // Shows that the state under test holds: a temporary file beside the target cannot be
        // made, so the writers have to write into the target itself.
        QVERIFY(!writeBytesToFile(folder + "/other.txt", "x")); // the folder takes no new file
        if (writer == "bytes")
            written = writeBytesToFile(target, "new");
        else if (writer == "text")
            written = writeTextFile(target, "new");
        else
            written = copyFile(source, target);
    }
    QVERIFY(written);
    QCOMPARE(contents(target), QByteArray("new"));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({ "target.txt" }));
}

void TestFileUtils::copyFileReplacesAndKeepsSameFile()
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.txt");
    const QString b = dir.filePath("b.txt");
    writeFile(a, "new");
    writeFile(b, "old contents");
    // A fixed old time shows that the copy takes over the source's modification time instead of
    // the current one.
    setMTime(a, 1000000000);
    QVERIFY(copyFile(a, b));
    QCOMPARE(contents(b), QByteArray("new"));
    QCOMPARE(QFileInfo(b).lastModified().toSecsSinceEpoch(), qint64(1000000000));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // no temporary left

    // The same file under another spelling is not touched (a copy would give it a new inode).
    struct stat before, after;
    QCOMPARE(::stat(QFile::encodeName(a).constData(), &before), 0);
    // No folder "sub" exists here, so the system could not resolve this path; the spelling has to
    // be cleaned before the two names are compared.
    QVERIFY(copyFile(a, dir.path() + "/sub/../a.txt"));
    QVERIFY(copyFile(a, dir.path() + "/./a.txt"));
    QCOMPARE(::stat(QFile::encodeName(a).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(contents(a), QByteArray("new"));

    // A link at the destination is replaced, not written through.
    const QString outside = dir.filePath("outside.txt");
    writeFile(outside, "keep");
    const QString link = dir.filePath("link.txt");
    QVERIFY(QFile::link(outside, link));
    QVERIFY(copyFile(a, link));
    QCOMPARE(contents(outside), QByteArray("keep"));
    // The name now belongs to a plain file, and the file it used to point to keeps its content.
    QVERIFY(!QFileInfo(link).isSymLink());
}

void TestFileUtils::copyFileReportsFailure()
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.txt");
    writeFile(a, "x");
    // The expected message is registered before the call that logs it; the test fails if it does
    // not appear.
    QTest::ignoreMessage(
        QtDebugMsg, QRegularExpression("^Failed to copy .*missing to .*, unknown reason code 2\\.$"));
    QVERIFY(!copyFile(dir.filePath("missing"), dir.filePath("b")));
    // The code is left open here, because just the form of the message matters.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Failed to copy .* unknown reason code \\d+\\.$"));
    QVERIFY(!copyFile(a, dir.filePath("no/such/folder/b")));
    // Names are shown as they are, place markers included.
    const QString odd = dir.filePath("%3 %1.txt");
    const QString oddTarget = dir.filePath("no/%2/b");
    // The two-argument arg fills both places in one pass, so the markers inside the names are not
    // replaced. Chained calls would alter them.
    QTest::ignoreMessage(QtDebugMsg,
        qPrintable(QString("Failed to copy %1 to %2, unknown reason code 2.").arg(odd, oddTarget)));
    QVERIFY(!copyFile(odd, oddTarget));
}

void TestFileUtils::copyAndUpdateTrees()
{
    QTemporaryDir dir;
    const QString src = dir.filePath("src");
    const QString dst = dir.filePath("dst");
    QVERIFY(QDir().mkpath(src + "/sub/inner"));
    QVERIFY(QDir().mkpath(dst));
    writeFile(src + "/same.txt", "source");
    writeFile(src + "/new.txt", "new");
    writeFile(src + "/sub/inner/deep.txt", "deep");
    writeFile(src + "/.hidden", "h");
    writeFile(dst + "/same.txt", "destination");
    // The destination's file is made older than the source's, so copying and updating must treat
    // it differently.
    setMTime(dst + "/same.txt", 1000);
    setMTime(src + "/same.txt", 2000);

    QVERIFY(copyFolderContents(src, dst));
    // Copying fills in what is missing and keeps an existing file, even an older one.
    QCOMPARE(contents(dst + "/same.txt"), QByteArray("destination"));
    QCOMPARE(contents(dst + "/new.txt"), QByteArray("new"));
    QCOMPARE(contents(dst + "/sub/inner/deep.txt"), QByteArray("deep"));
    // Hidden files are not copied.
    QVERIFY(!QFileInfo::exists(dst + "/.hidden"));

    // Update replaces only older files.
    writeFile(dst + "/new.txt", "newer in destination");
    // Now the destination is newer, 3000 against 2000, so the update must leave this file alone.
    setMTime(dst + "/new.txt", 3000);
    setMTime(src + "/new.txt", 2000);
    QVERIFY(updateFolderContents(src, dst));
    // Here the source was newer, 2000 against 1000, so the update replaced the file.
    QCOMPARE(contents(dst + "/same.txt"), QByteArray("source"));
    QCOMPARE(contents(dst + "/new.txt"), QByteArray("newer in destination"));

    // A missing source folder counts as success, since there is nothing to copy.
    QVERIFY(copyFolderContents(dir.filePath("missing"), dst));
}

void TestFileUtils::copyWithoutDestinationFails()
{
    QTemporaryDir dir;
    const QString src = dir.filePath("src");
    QVERIFY(QDir().mkpath(src));
    writeFile(src + "/a.txt", "a");
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Failed to copy .*"));
    // The destination folder itself must exist beforehand; subfolders below it are created, but
    // not this one.
    QVERIFY(!copyFolderContents(src, dir.filePath("missing")));
    QVERIFY(!QFileInfo::exists(dir.filePath("missing")));
}

void TestFileUtils::treeOperationsDoNotFollowLinks()
{
    QTemporaryDir dir;
    const QString outside = dir.filePath("outside");
    QVERIFY(QDir().mkpath(outside));
    writeFile(outside + "/precious.txt", "precious");
    const QString src = dir.filePath("src");
    QVERIFY(QDir().mkpath(src));
    writeFile(src + "/plain.txt", "plain");
    QVERIFY(QFile::link(outside, src + "/linkdir"));
    QVERIFY(QFile::link(outside + "/precious.txt", src + "/linkfile.txt"));

    const QString dst = dir.filePath("dst");
    QVERIFY(QDir().mkpath(dst));
    // Links are left out, to folders and to files alike, and the result is still true.
    QVERIFY(copyFolderContents(src, dst));
    QVERIFY(QFileInfo::exists(dst + "/plain.txt"));
    QVERIFY(!QFileInfo::exists(dst + "/linkdir"));
    QVERIFY(!QFileInfo::exists(dst + "/linkfile.txt"));

    // A link in the destination is not written through either.
    QVERIFY(QDir().mkpath(src + "/sub"));
    writeFile(src + "/sub/x.txt", "x");
    // The source has a real folder "sub" where the destination has a link leading outside, so
    // following it would put x.txt into the outside folder.
    QVERIFY(QFile::link(outside, dst + "/sub"));
    QVERIFY(copyFolderContents(src, dst));
    QVERIFY(!QFileInfo::exists(outside + "/x.txt"));

    // The source still holds both links; removing the tree must delete the links and not what they
    // point to.
    QVERIFY(removeFolderTree(src));
    QVERIFY(!QFileInfo::exists(src));
    QCOMPARE(contents(outside + "/precious.txt"), QByteArray("precious"));

    // Removing a link to a folder removes the link only.
    QVERIFY(removeFolderTree(dst + "/sub"));
    // isSymLink looks at the link itself, whereas exists would ask about its target.
    QVERIFY(!QFileInfo(dst + "/sub").isSymLink());
    QCOMPARE(contents(outside + "/precious.txt"), QByteArray("precious"));
}

void TestFileUtils::removeFolderTreeRemovesHiddenAndReports()
{
    QTemporaryDir dir;
    const QString tree = dir.filePath("tree");
    // The tree has a hidden folder and a hidden file, which the removal must find too, or the
    // parent would not be empty and could not be deleted.
    QVERIFY(QDir().mkpath(tree + "/.git/objects"));
    writeFile(tree + "/.hidden", "h");
    writeFile(tree + "/.git/objects/x", "x");
    writeFile(tree + "/visible", "v");
    QVERIFY(removeFolderTree(tree));
    QVERIFY(!QFileInfo::exists(tree));
    QVERIFY(removeFolderTree(tree)); // already gone

    const QString locked = dir.filePath("locked");
    QVERIFY(QDir().mkpath(locked + "/inner"));
    writeFile(locked + "/inner/file", "f");
    {
        // Deleting a file needs write permission on its folder, not on the file, so locking
        // "inner" protects the file in it.
        const ReadOnlyFolder inner(locked + "/inner");
        QVERIFY(inner.isEffective());
        QVERIFY(!removeFolderTree(locked));
    }
    QVERIFY(QFileInfo::exists(locked + "/inner/file"));
}

void TestFileUtils::removeFileIfExists()
{
    QTemporaryDir dir;
    const QString f = dir.filePath("f");
    writeFile(f, "x");
    // The namespace is spelled out because this test method has the same name and would be called
    // instead.
    QVERIFY(Velto::Util::removeFileIfExists(f));
    QVERIFY(!QFileInfo::exists(f));
    QVERIFY(Velto::Util::removeFileIfExists(f));
    // A folder is refused and stays in place, while a missing file counts as success.
    QVERIFY(!Velto::Util::removeFileIfExists(dir.path()));
    QVERIFY(QFileInfo::exists(dir.path()));
}

void TestFileUtils::findFilesPatterns()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("b_sub")));
    writeFile(dir.filePath("Logo.SVG"), "");
    writeFile(dir.filePath(".svg"), "");
    writeFile(dir.filePath("a.png"), "");
    writeFile(dir.filePath("c.svg"), "");
    writeFile(dir.filePath("b_sub/inner.svg"), "");
    // Results are absolute paths, so the expected ones are built from the absolute root.
    const QString root = QFileInfo(dir.path()).absoluteFilePath();

    // Patterns and order ignore case: "Logo.SVG" matches "*.svg" and comes after "c.svg". The
    // hidden file ".svg" is left out.
    QCOMPARE(findFiles(dir.path(), { "*.svg" }, false), QStringList({ root + "/c.svg", root + "/Logo.SVG" }));
    QCOMPARE(findFiles(dir.path(), { "*.svg" }, true),
        QStringList({ root + "/b_sub/inner.svg", root + "/c.svg", root + "/Logo.SVG" }));
    // An empty pattern list stands for all visible files, and folders are not listed.
    QCOMPARE(findFiles(dir.path(), {}, false),
        QStringList({ root + "/a.png", root + "/c.svg", root + "/Logo.SVG" }));
    // A file needs to match one pattern of the list, and the results form a single sorted list.
    QCOMPARE(findFiles(dir.path(), { "*.png", "[cd].*" }, false),
        QStringList({ root + "/a.png", root + "/c.svg" }));

    // The current folder belongs to the whole process, so it is saved and set back before the
    // temporary folder is removed.
    const QString saved = QDir::currentPath();
    QDir::setCurrent(dir.path());
    // A search that starts at "." returns nothing, although the folder holds files.
    QVERIFY(findFiles(".", {}, true).isEmpty());
    QDir::setCurrent(saved);
}

void TestFileUtils::uniqueNames()
{
    QTemporaryDir dir;
    // No name is given for a folder that does not exist.
    QVERIFY(uniqueFileName(dir.filePath("missing")).isNull());
    const QString name = uniqueFileName(dir.path());
    QCOMPARE(name.size(), 38);
    QVERIFY(name.startsWith('{'));
    // The result is a bare name that is free in the folder; no file is created for it.
    QVERIFY(!QFileInfo::exists(dir.filePath(name)));

    const QString made = dir.filePath("made/here");
    // Unlike uniqueFileName, this creates the given folder with its parents and then returns a
    // name for use in it.
    const QString folder = uniqueFolderName(made);
    QVERIFY(QFileInfo(made).isDir());
    QCOMPARE(folder.size(), 38);

    setHiddenAttribute(dir.path()); // no-op, but must not fail
    clearHiddenAttribute(dir.path());
    QVERIFY(QFileInfo::exists(dir.path()));
}

QTEST_GUILESS_MAIN(TestFileUtils)
#include "tst_fileutils.moc"
