/*
 * Runs bookmark files through import and export and compares the resulting trees, dates, links and
 * written bytes with literals. The import tests write a file into a temporary directory or take
 * one from the test data, fill a fresh document from it and read the tree back as text. The export
 * test goes the other way, from records through a filled document to a file, and then imports that
 * file again to show what survives the round trip. The factory numbers and the bound on nesting
 * depth are checked as well.
 */
#include "foundation/kernel/exception.h"
#include "io/export/bookmarkexporter.h"
#include "io/fill/documentfill.h"
#include "io/fill/importedidea.h"
#include "io/import/bookmarkimporter.h"
#include "io/iofactory.h"

#include "inputhelpers.h"

#include <QTemporaryDir>
#include <QtTest/QTest>

#include <memory>

using namespace Velto::Document;
using namespace Velto::Persistence;
using namespace InputHelpers;

namespace {

// Each entry brings its own difficulty: an entity in a title, single quotes, an unquoted
// lower-case attribute, a nested folder, and a script address hidden behind a leading blank and
// mixed case.
const QByteArray smallFile = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                             "<TITLE>Bookmarks</TITLE>\n"
                             "<H1>Bookmarks</H1>\n"
                             "<DL><p>\n"
                             "    <DT><A HREF=\"https://a.example/\" ADD_DATE=\"1000\" LAST_VISIT=\"2000\" "
                             "LAST_MODIFIED=\"3000\">A &amp; B</A>\n"
                             "    <DT><A HREF='https://b.example/' add_date=1001>Second</A>\n"
                             "    <DT><H3 FOLDED ADD_DATE=\"1002\">Folder</H3>\n"
                             "    <DL><p>\n"
                             "        <DT><A HREF=\"https://c.example/\">Inner</A>\n"
                             "        <DT><A HREF=\" JavaScript:alert(1)\">Script</A>\n"
                             "    </DL><p>\n"
                             "</DL><p>\n";

// Dates in the files are seconds since the epoch, so expected values are built in UTC and don't
// depend on the machine's time zone.
QDateTime at(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

} // namespace

// Qt Test runs each private slot as a test on one shared object, so the tests also share the
// temporary directory. They use different file names to stay independent, and the directory is
// removed with the object.
class TestBookmarks : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void importsFoldersAndBookmarks()
    {
        const QString file = writeFile(path("small.html"), smallFile);
        DocumentObj doc;
        BookmarkImporter importer;
        // Connected before the import so that the very first message is caught.
        ReportRecorder recorder(&importer);
        importer.import(file, &doc, false);

        // The H1 text becomes the central idea, and the entity in the first title arrives decoded.
        QCOMPARE(forestText(doc), QStringLiteral("Bookmarks{A & B, Second, Folder{Inner, Script}}"));
        IdeaNode *link = ideaTitled(doc, "A & B");
        QCOMPARE(link->subtype(), int(IdeaNode::HyperlinkIdea));
        QCOMPARE(link->url(), QUrl("https://a.example/"));
        QCOMPARE(link->dateAdded(), at(1000));
        QCOMPARE(link->dateVisited(), at(2000));
        QCOMPARE(link->dateModified(), at(3000));
        QCOMPARE(ideaTitled(doc, "Second")->url(), QUrl("https://b.example/"));
        QCOMPARE(ideaTitled(doc, "Second")->dateAdded(), at(1001));
        // Absent dates stay unset rather than becoming 1970.
        QVERIFY(!ideaTitled(doc, "Second")->dateVisited().isValid());
        IdeaNode *folder = ideaTitled(doc, "Folder");
        QCOMPARE(folder->subtype(), int(IdeaNode::TextIdea));
        QCOMPARE(folder->dateAdded(), at(1002));
        // Levels count from 1 at the central idea: Bookmarks is 1, Folder is 2, Inner is 3.
        QCOMPARE(ideaTitled(doc, "Inner")->level(0), 3);
        // A bookmarklet keeps its place but not its script.
        QVERIFY(ideaTitled(doc, "Script")->url().isEmpty());

        const QString done = QStringLiteral("Parsing %1 done.").arg(file);
        // Only the first six and the last three reports are compared; what the fill reports in
        // between can change without breaking this test.
        QCOMPARE(recorder.reports.mid(0, 6),
            QStringList({ "message:Reading " + file + "...", "start", "title:Bookmark File Importer",
                "log:Reading Bookmarks...", "log:Analysing Bookmarks...",
                "log:Filling New Document (this may take a while)..." }));
        QCOMPARE(recorder.reports.mid(recorder.reports.size() - 3),
            QStringList({ "log:Done.", "done", "message:" + done }));
    }

    void unreadableFileThrows()
    {
        DocumentObj doc;
        BookmarkImporter importer;
        // No test writes this name, so opening it has to fail.
        const QString missing = path("missing.html");
        try {
            importer.import(missing, &doc, false);
            QFAIL("no exception");
        } catch (const Velto::Util::Exception &e) {
            QCOMPARE(e.message(), QStringLiteral("BookmarkImporter failed to open document %1").arg(missing));
        }
    }

    // Each row gives the bytes of a file and whether they count as bookmarks. Letter case and a
    // leading byte order mark make no difference, but other markup before the header does.
    void probeAndImportShareTheHeaderTest_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("bookmarks");
        const QByteArray body = "\n<H1>Top</H1><DL><p><DT><A HREF=\"x\">Leaf</A></DL>";
        QTest::newRow("exact") << QByteArray("<!DOCTYPE NETSCAPE-Bookmark-file-1>" + body) << true;
        QTest::newRow("lower case") << QByteArray("<!doctype netscape-bookmark-file-1>" + body) << true;
        QTest::newRow("utf-8 mark") << QByteArray("\xEF\xBB\xBF<!DOCTYPE NETSCAPE-Bookmark-file-1>" + body)
                                    << true;
        // The header has 35 characters and the byte order mark is one more, hence 36; each
        // character takes two bytes. With the 49 characters of the body that makes 2 * (36 + 49) =
        // 170 bytes. The length must be passed because UTF-16 text of this kind contains zero
        // bytes. The text is in the machine's own byte order, which the mark reveals.
        QTest::newRow("utf-16 mark") << QByteArray(
            reinterpret_cast<const char *>(QString(QChar(0xFEFF)
                + QStringLiteral("<!DOCTYPE NETSCAPE-Bookmark-file-1>") + QString::fromLatin1(body))
                                               .utf16()),
            2 * (36 + body.size())) << true;
        QTest::newRow("not at start")
            << QByteArray("<html><!DOCTYPE NETSCAPE-Bookmark-file-1>" + body) << false;
        QTest::newRow("plain html") << QByteArray("<html><body><h1>x</h1></body></html>") << false;
    }
    // The probe and the importer must agree on the same file. A file that the probe rejects is
    // imported without an exception and leaves no ideas.
    void probeAndImportShareTheHeaderTest()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, bookmarks);
        const QString file = writeFile(path("probe.html"), bytes);
        QCOMPARE(BookmarkImporter::isBookmarkFile(file), bookmarks);
        DocumentObj doc;
        BookmarkImporter importer;
        importer.import(file, &doc, false);
        QCOMPARE(forestText(doc), bookmarks ? QStringLiteral("Top{Leaf}") : QString());
    }

    // Two central ideas compete here: Small has a subtree of two ideas and Main one of four. Only
    // what hangs below Main is written, and Main's own title is not, because the file has the
    // fixed heading Bookmarks.
    void exportWritesTheMainTree()
    {
        QList<ImportedIdea> records;
        const auto add
            = [&records](const QString &title, int level, int type, const QString &url = QString()) {
                  ImportedIdea record;
                  record.title = title;
                  record.level = level;
                  record.type = type;
                  record.url = QUrl(url);
                  records.append(record);
              };
        add("Small", 1, ImportedIdea::TextType);
        add("Lonely", 2, ImportedIdea::TextType);
        add("Main", 1, ImportedIdea::TextType);
        // Record titles are HTML.
        add("Tom &amp; &lt;Jerry&gt;", 2, ImportedIdea::HyperlinkType, "https://x.example/?a=1&b=\"2\"");
        add("Folder", 2, ImportedIdea::TextType);
        add("Deep", 3, ImportedIdea::HyperlinkType, "https://deep.example/");
        // Index 3 is the Tom record, counted in the order of the calls above. This has to happen
        // before the fill, which reads the dates from the records.
        records[3].dateAdded = at(1700000000);
        records[3].dateVisited = at(1700000100);
        DocumentObj doc;
        fillDocumentSteps(&doc, 0, records, 0, nullptr);
        // The folder gets its date on the finished idea, so the exporter must read dates from the
        // document.
        ideaTitled(doc, "Folder")->setDateAdded(at(1600000000));

        // The cast below pins 18 to the bookmark exporter. The second argument has no effect on
        // its output folder, which stays empty.
        const std::unique_ptr<DocExporter> exporter(createExporter(18, QStringLiteral("ignored")));
        QVERIFY(dynamic_cast<BookmarkExporter *>(exporter.get()));
        QVERIFY(exporter->outputFolder().isEmpty());
        const QString file = path("out.html");
        exporter->exportFile(file, &doc);
        const QString written = QString::fromUtf8(readFile(file));
        // Quotes inside the address are written as %22 and the ampersand as an entity, so neither
        // can end the attribute early. Dates that aren't set leave out their attribute: Tom has no
        // LAST_MODIFIED and Deep has no dates at all.
        QCOMPARE(written,
            QStringLiteral("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                           "<TITLE>Bookmarks</TITLE>\n"
                           "<H1>Bookmarks</H1>\n"
                           "<DL><p>\n"
                           "    <DT><A HREF=\"https://x.example/?a=1&amp;b=%222%22\" ADD_DATE=\"1700000000\" "
                           "LAST_VISIT=\"1700000100\">Tom &amp; &lt;Jerry&gt;</A>\n"
                           "    <DT><H3 FOLDED ADD_DATE=\"1600000000\">Folder</H3>\n"
                           "    <DL><p>\n"
                           "        <DT><A HREF=\"https://deep.example/\">Deep</A>\n"
                           "    </DL><p>\n"
                           "</DL><p>\n"));

        // The round trip replaces Main with Bookmarks, taken from the heading, and keeps the
        // titles, addresses and dates below it.
        DocumentObj again;
        BookmarkImporter importer;
        importer.import(file, &again, false);
        QCOMPARE(forestText(again), QStringLiteral("Bookmarks{Tom & <Jerry>, Folder{Deep}}"));
        IdeaNode *tom = ideaTitled(again, "Tom & <Jerry>");
        QCOMPARE(tom->dateAdded(), at(1700000000));
        QCOMPARE(tom->dateVisited(), at(1700000100));
        QVERIFY(!tom->dateModified().isValid());
        QCOMPARE(tom->url(), ideaTitled(doc, "Tom & <Jerry>")->url());
        QCOMPARE(ideaTitled(again, "Folder")->dateAdded(), at(1600000000));
    }

    // Even without a central idea to export, the list is opened and closed, so the result is still
    // a complete bookmark file.
    void exportWithoutIdeasWritesTheFrame()
    {
        DocumentObj doc;
        doc.initNewDocument();
        BookmarkExporter exporter;
        const QString file = path("empty.html");
        exporter.exportFile(file, &doc);
        QCOMPARE(readFile(file),
            QByteArray("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n"
                       "<DL><p>\n</DL><p>\n"));
    }

    void readsABrowserFile()
    {
        DocumentObj doc;
        BookmarkImporter importer;
        // The data directory macro must expand to a string literal, as it is joined to the rest of
        // the path at compile time.
        importer.import(
            QStringLiteral(VELTO_TEST_DATA_DIR "/input/bookmarks-firefox-format.html"), &doc, false);
        QCOMPARE(forestText(doc),
            QString::fromUtf8("Bookmarks Menu{Debian & Freunde, Schule{Wasserkreislauf – Wikipedia, "
                              "Übungen für Größen{Maße <Länge>}}, Bookmarks Toolbar{日本語のページ}}"));
        IdeaNode *sizes = ideaTitled(doc, QString::fromUtf8("Maße <Länge>"));
        QCOMPARE(sizes->url(), QUrl("https://example.org/a?x=1&y=2"));
        QCOMPARE(sizes->dateModified(), at(1701392530));
        // The path is Bookmarks Menu, Schule, the folder of exercises, then this bookmark, which
        // makes level 4.
        QCOMPARE(sizes->level(0), 4);
    }

    // Folders nested thousands deep, as a hostile or broken file holds them (such an import once ran
    // for minutes): every folder arrives, the tree stays within the depth bound, and the folders past
    // the bound hang in file order below the last folder within it.
    void deepFoldersImportWithinTheDepthBound()
    {
        const int depth = 5000;
        QByteArray bytes = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<H1>Bookmarks</H1>\n<DL><p>\n";
        // The lists are left open here and closed by the second loop, so each folder lies inside
        // the one before it.
        for (int i = 0; i < depth; ++i)
            bytes += "<DT><H3>Folder " + QByteArray::number(i) + "</H3>\n<DL><p>\n";
        bytes += "<DT><A HREF=\"https://deep.example/\">Leaf</A>\n";
        for (int i = 0; i < depth; ++i)
            bytes += "</DL><p>\n";
        bytes += "</DL><p>\n";
        const QString file = writeFile(path("deep.html"), bytes);
        DocumentObj doc;
        BookmarkImporter importer;
        importer.import(file, &doc, false);

        const QList<IdeaNode *> ideas = ideasOf(doc);
        // The two extra ideas are the heading and the leaf.
        QCOMPARE(ideas.size(), depth + 2);
        const QVector<IdeaNode *> centrals = IdeaNode::centralIdeasOnLayer(doc.documentNode(), 0);
        QCOMPARE(centrals.size(), 1);
        // The count includes the central idea itself, so equality means that no idea lies outside
        // its tree.
        QCOMPARE(centrals.first()->subtreeIdeaCount(0), depth + 2);
        for (IdeaNode *idea : ideas)
            QVERIFY(idea->level(0) <= maxImportedLevel);
        // The heading is level 1 and Folder 0 is level 2, so Folder k would be at level k + 2.
        // Folder maxImportedLevel - 3 is therefore one level above the bound and the last that can
        // still have children.
        IdeaNode *last = ideaTitled(doc, QStringLiteral("Folder %1").arg(maxImportedLevel - 3));
        QVERIFY(last);
        QCOMPARE(last->level(0), maxImportedLevel - 1);
        int place = 0;
        for (IdeaNodeNeighbourIterator it = last->neighbourIterator(0); !it.atEnd(); it.next()) {
            // The children continue the numbering and end with the leaf. Were the bound 100, the
            // parent would be Folder 97, and its children Folder 98 to Folder 4999 and then Leaf.
            const QString expected = place + maxImportedLevel - 2 < depth
                ? QStringLiteral("Folder %1").arg(place + maxImportedLevel - 2)
                : QStringLiteral("Leaf");
            QCOMPARE(it.current()->title(), expected);
            // Priorities count from 1 while place counts from 0, so place is raised only after it
            // has been used for the title.
            QCOMPARE(it.current()->priority(0), ++place);
        }
        // With a bound of 100 this would be 4902 folders and the leaf, or 5000 - 100 + 3 = 4903.
        QCOMPARE(place, depth - maxImportedLevel + 3);
    }

    // The number 2 must name the same format in both factory functions. The importer's filter
    // carries a description and commas, while importerFilter gives bare patterns separated by
    // blanks.
    void factoryOffersTheImporter()
    {
        const std::unique_ptr<DocImporter> importer(createImporter(2));
        QVERIFY(dynamic_cast<BookmarkImporter *>(importer.get()));
        QCOMPARE(importer->filter(), QStringLiteral("Bookmark Documents (*.html, *.htm)"));
        QCOMPARE(importer->description(), QStringLiteral("Bookmark Document"));
        QCOMPARE(importerFilter(2), QStringLiteral("*.html *.htm"));
    }
};

// The class is declared in a source file, so its moc output has to be included after it, as below.
QTEST_MAIN(TestBookmarks)
#include "tst_bookmarks.moc"
