/*
 * Exports documents built in memory to temporary folders and judges the result by reading the
 * written files back. Most cases start from the one document that buildSite fills, change its web
 * export style, run WebsiteExporter and then search the pages for expected markup. siteFaults is
 * the shared check that pages are well formed and that their relative links lead to written files.
 * Whatever an export depends on, such as style, layout, picture, image map or signal spy, has to
 * be in place before exportFile runs.
 */
#include "document/testdocument.h"
#include "io/html/htmlexportfixture.h"

#include "document/core/blobnode.h"
#include "document/ideas/ideanode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"
#include "document/styles/webexportstyle.h"
#include "foundation/kernel/exception.h"
#include "foundation/text/valuetext.h"
#include "io/export/websiteexporter.h"
#include "io/iofactory.h"
#include "richtext/browserscripts.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QLibraryInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest/QTest>

#include <memory>

using namespace Velto::Document;
using namespace Velto::Persistence;
using namespace HtmlExportFixture;

namespace {

// A central idea "Central" with "Plan", "Plan", "Élan vital", a title full of characters that file
// names and HTML may not hold, "x", a hyperlink idea with an embedded file, a third "Plan" and a title
// longer than a file name may be; three steps below the first "Plan".
struct SiteIdeas
{
    // Plain pointers into the document that buildSite was given, so that document has to outlive
    // this struct.
    IdeaNode *central = nullptr;
    // Kept in creation order, because tests and buildSite pick ideas by index: 0 is the first
    // "Plan", 1 the second "Plan" with the link and image, 5 the hyperlink idea "Report".
    QList<IdeaNode *> children;
    // The children of children.at(0) in order, so index 1 is "Step 2", the one with a sibling on
    // both sides.
    QList<IdeaNode *> steps;
};

// Many expected strings and counts in the tests come from the titles and the order set here.
// Adding, renaming or reordering an idea shifts the numbers in names such as "Plan_(2).html" and
// the index based lookups.
SiteIdeas buildSite(LiveDocument &doc)
{
    SiteIdeas site;
    doc.setTitle(QStringLiteral("Site <one> & more"));
    site.central = addCentral(doc);
    // One code per title below, in the same order. The sixth is the hyperlink idea and has to stay
    // at index 5, where the URL and the file are attached further down.
    site.children = doc.addChildren(site.central,
        { textCode, textCode, textCode, textCode, textCode, hyperlinkCode, textCode, textCode });
    // Repeated titles force numbered file names, and "x" collides with an output file called
    // x.html. The last title is 300 times é, which is 600 bytes in UTF-8, while common file
    // systems allow about 255 per name.
    const QStringList titles { QStringLiteral("Plan"), QStringLiteral("Plan"), QStringLiteral("Élan vital"),
        QStringLiteral("a/b:c <x> & y#1"), QStringLiteral("x"), QStringLiteral("Report"),
        QStringLiteral("Plan"), QString(300, QChar(0xe9)) };
    for (int i = 0; i < titles.size(); ++i)
        site.children.at(i)->setTitle_p(titles.at(i));
    site.steps = doc.addChildren(site.children.at(0), { textCode, textCode, textCode });
    for (int i = 0; i < site.steps.size(); ++i)
        site.steps.at(i)->setTitle_p(QStringLiteral("Step %1").arg(i + 1));

    // The exported file is expected as "report.pdf", the last part of this URL, and not under the
    // idea's title "Report".
    IdeaNode *report = site.children.at(5);
    report->setURL_p(QUrl::fromLocalFile(QStringLiteral("/elsewhere/report.pdf")));
    report->setFileBlob_p(QByteArrayLiteral("%PDF-1.4"));
    QByteArray png;
    // The buffer writes straight into png, so the array holds the complete image once save returns
    // and can then be stored in the blob.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(4, 4, QImage::Format_RGB32).save(&buffer, "PNG");
    BlobNode *blob = BlobNode::createBlob(doc.resourcesNode());
    // This title is what the img tag in the second "Plan" refers to. The two names have to match
    // for the image to be found and written as images/embedded.png.
    blob->setTitle_p(QStringLiteral("embedded.png"));
    blob->setBlob_p(png);
    // The pages show the document's images from beside themselves; no frameset unless asked for.
    doc.documentSettings()->webExportStyle()->setCopyImages(true);
    doc.documentSettings()->webExportStyle()->setFrames(false);
    // Has to come after the steps exist, since the link holds the id of "Step 2". In the exported
    // page the "#id" form must have become "Step%202.html". The text also brings its own html and
    // body tags, which the page around it must not end up repeating.
    site.children.at(1)->setText(
        QStringLiteral("<html><body><p>See <a href=\"#%1\">step two</a> and <img src=\"embedded.png\"></p>"
                       "</body></html>")
            .arg(site.steps.at(1)->id().toString()));
    return site;
}

WebExportStyle *webStyle(LiveDocument &doc)
{
    return doc.documentSettings()->webExportStyle();
}

// Uses QPixmap, which needs a running GUI application, so call it only from inside a test. The red
// left half, 0,0 to 10,10, is the area that imageMapFor makes clickable.
QPixmap mapPicture()
{
    QPixmap pixmap(20, 10);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.fillRect(QRect(0, 0, 10, 10), Qt::red);
    return pixmap;
}

// Builds the map text handed to setText, with the idea addressed by "#id" as in idea texts. The
// exporter has to turn that into the page's file name, which siteFiles checks on the map page.
QString imageMapFor(const IdeaNode *idea)
{
    return QStringLiteral("<map name=\"main\">\n<area shape=\"rect\" coords=\"0,0,10,10\" href=\"#%1\" "
                          "target=\"textFrame\">\n</map>\n")
        .arg(idea->id().toString());
}

// Every file below the folder, relative to it.
QStringList writtenFiles(const QString &folder)
{
    QStringList files;
    // Hidden files are included so that a stray dot file also shows up as an unexpected output.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    // QDirIterator promises no order, so the list is sorted to make it comparable with a sorted
    // list of expected names.
    files.sort();
    return files;
}

// What is wrong with the site's pages: xmllint's complaints, and every href and src without a scheme
// that names no written file.
QStringList siteFaults(const QString &folder)
{
    // An empty list means no faults. Faults are gathered instead of stopping at the first, so a
    // failing comparison can show more than one.
    QStringList faults;
    // Sees double-quoted attributes only and captures the value between the quotes.
    static const QRegularExpression reference(QStringLiteral("(?:href|src)=\"([^\"]*)\""));
    for (const QString &file : writtenFiles(folder)) {
        if (!file.endsWith(QLatin1String(".html")))
            continue;
        const QString path = QDir(folder).filePath(file);
        const QString complaints = xmllintComplaints(path);
        if (!complaints.isEmpty())
            faults << file + QStringLiteral(": ") + complaints;
        auto matches = reference.globalMatch(readFile(path));
        while (matches.hasNext()) {
            // Undoes the two layers of encoding in the order a browser does: HTML entities first,
            // then percent encoding. The page "a_SL_b_CO_c _LT_x_GT_ & y#1.html" tests both,
            // because a bare # in the link would cut the path after "y" and the target would be
            // reported as missing.
            const QUrl url(Velto::UIUtil::decodeHtmlEntities(matches.next().captured(1)));
            const QString target = url.path(QUrl::FullyDecoded);
            // Links with a scheme lead out of the site, and a bare "#anchor" has an empty path, so
            // neither names a file to look for.
            if (!url.scheme().isEmpty() || target.isEmpty())
                continue;
            // Targets are resolved against the site folder itself, which suits pages lying
            // directly in it. A page in a subfolder would need its own folder as the base.
            if (!QFileInfo(QDir(folder).filePath(target)).isFile())
                faults << file + QStringLiteral(" points to missing ") + target;
        }
    }
    return faults;
}

// QString::count also counts overlapping matches. The parts passed here cannot overlap themselves,
// so the result is the number of separate tags.
int occurrences(const QString &text, const QString &part)
{
    return text.count(part);
}

} // namespace

// QtTest runs the private slots in declaration order and calls a slot ending in _data first to
// supply rows for the slot of the same name. The tests build their own document and folder, so
// none relies on what another one left behind.
class TestWebsiteExport : public QObject
{
    Q_OBJECT

private slots:
    void factoryMakesTheWebsiteExporter();
    void siteFiles_data();
    void siteFiles();
    void mapPageListsEveryPageWithoutPicture();
    void navigationAndLinkedIdeas();
    void titleTakesTheStyleOfItsLevel();
    void settingsTextsRunNothing_data();
    void settingsTextsRunNothing();
    void helpProjectPerCentralIdea();
    void embeddedFilesStayInTheSite();
    void unwritableFilesAreErrors();
};

// The cast gives null for any other exporter class, so the first check ties number 7 to
// WebsiteExporter. The needs reported for 7 match the two inputs siteFiles supplies, setPixmap and
// setText.
void TestWebsiteExport::factoryMakesTheWebsiteExporter()
{
    const std::unique_ptr<DocExporter> exporter(createExporter(7, QStringLiteral("/somewhere")));
    QVERIFY(qobject_cast<WebsiteExporter *>(exporter.get()));
    QCOMPARE(exporter->outputFolder(), QStringLiteral("/somewhere"));
    QVERIFY(exporterNeedsPixmap(7) && exporterNeedsText(7));
    QVERIFY(!exporterNeedsPicture(7) && !exporterNeedsExportPicture(7));
}

// Values in a row are matched to the columns by position, while siteFiles fetches them by name, so
// a new column needs a value at the same place in all rows. The pages column lists only the names
// worth checking; the full list comes from outputFiles.
void TestWebsiteExport::siteFiles_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("frames");
    QTest::addColumn<bool>("ascii");
    QTest::addColumn<QString>("mapPage");
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<int>("layout");
    // Here x.html is the frameset, so the idea "x" has to move to "x_(2).html". In the row after
    // this one the export file is map.htm: the map page becomes "map_(2).html", the idea "x" keeps
    // x.html, and ASCII names turn "Élan vital" into "elan_vital.html".
    QTest::newRow("frames") << QStringLiteral("x.html") << true << false << QStringLiteral("map.html")
                            << QStringList { QStringLiteral("Plan.html"), QStringLiteral("Plan_(2).html"),
                                   QStringLiteral("Plan_(3).html"), QStringLiteral("Élan vital.html"),
                                   QStringLiteral("a_SL_b_CO_c _LT_x_GT_ & y#1.html"),
                                   QStringLiteral("x_(2).html") }
                            << 0;
    // Layout 3: the pages above the map.
    QTest::newRow("map base, ascii") << QStringLiteral("map.htm") << true << true
                                     << QStringLiteral("map_(2).html")
                                     << QStringList { QStringLiteral("plan.html"),
                                            QStringLiteral("plan_(2).html"),
                                            QStringLiteral("elan_vital.html"), QStringLiteral("x.html") }
                                     << 3;
    // Without frames the export file is itself the map page, so there is no separate map page to
    // name. It still occupies x.html, which pushes the idea "x" to "x_(2).html".
    QTest::newRow("no frames") << QStringLiteral("x.html") << false << false << QString()
                               << QStringList { QStringLiteral("Plan_(2).html"),
                                      QStringLiteral("x_(2).html") }
                               << 0;
}

void TestWebsiteExport::siteFiles()
{
    QFETCH(QString, fileName);
    QFETCH(bool, frames);
    QFETCH(bool, ascii);
    QFETCH(QString, mapPage);
    QFETCH(QStringList, pages);
    QFETCH(int, layout);
    LiveDocument doc;
    const SiteIdeas site = buildSite(doc);
    WebExportStyle *style = webStyle(doc);
    style->setFrames(frames);
    style->setASCIIFileNames(ascii);
    style->setCopyFiles(true);
    // Adds the help project files to the output, so the comparison of announced and written files
    // covers them too.
    style->setGenerateXML(true);
    QTemporaryDir folder;
    const QString path = folder.filePath(fileName);
    WebsiteExporter exporter(folder.path());
    exporter.setFrameLayout(layout);
    // Asked before the picture is set and before anything is written, so the list has to follow
    // from the document, its style and the path alone, and still include the picture file.
    QStringList expected = exporter.outputFiles(path, &doc);
    exporter.setPixmap(mapPicture());
    exporter.setText(imageMapFor(site.children.at(0)));
    // Must exist before exportFile, as a spy records only signals sent after its creation.
    // qOverload selects the signature with a number and a text.
    QSignalSpy warnings(&exporter, qOverload<int, const QString &>(&WebsiteExporter::logMessage));
    exporter.exportFile(path, &doc);

    // The overwrite question names exactly what is written.
    expected.sort();
    // Compares whole lists, so a file announced but not written fails as surely as one written but
    // not announced.
    QCOMPARE(writtenFiles(folder.path()), expected);
    QCOMPARE(siteFaults(folder.path()), QStringList());
    QCOMPARE(warnings.count(), 0);
    for (const QString &page : pages)
        QVERIFY2(expected.contains(page), qPrintable(page));
    QVERIFY(expected.contains(QStringLiteral("report.pdf")));
    QVERIFY(expected.contains(QStringLiteral("images") + QDir::separator() + QStringLiteral("embedded.png")));

    // The picture takes the name of the export file: "map.htm" gives "map" and thus "map.png",
    // even when the map page itself is "map_(2).html".
    const QString base = QFileInfo(fileName).completeBaseName();
    const QString mapPath = frames ? folder.filePath(mapPage) : path;
    const QString map = readFile(mapPath);
    QVERIFY(map.contains(QStringLiteral("<img src=\"%1.png\" ismap").arg(base)));
    QVERIFY(map.contains(QStringLiteral("href=\"%1\"")
                             .arg(ascii ? QStringLiteral("plan.html") : QStringLiteral("Plan.html"))));
    QVERIFY(map.contains(QLatin1String("<title>Site &lt;one&gt; &amp; more</title>")));
    QVERIFY(!QImage(folder.filePath(base + QStringLiteral(".png"))).isNull());
    if (frames) {
        const QString frameset = readFile(path);
        const QString mapFrame = QStringLiteral("<frame src=\"%1\" name=\"mapFrame\"").arg(mapPage);
        QVERIFY(frameset.contains(QStringLiteral("<frameset %1=\"50%,*\"")
                                      .arg(layout == 3 ? QStringLiteral("rows") : QStringLiteral("cols"))));
        QVERIFY(frameset.contains(mapFrame));
        // Layout 3 puts the text frame first and layout 0 the map frame. An absent text frame
        // gives -1 and would count as coming first, which the hasMatch check further down rules
        // out.
        QCOMPARE(
            frameset.indexOf(QLatin1String("name=\"textFrame\"")) < frameset.indexOf(mapFrame), layout == 3);
        QVERIFY(frameset.contains(QLatin1String("Site &lt;one&gt; &amp; more")));
        // Beside the map: the central idea's page.
        const QRegularExpressionMatch textFrame
            = QRegularExpression(QStringLiteral("<frame src=\"([^\"]+)\" name=\"textFrame\""))
                  .match(frameset);
        QVERIFY(textFrame.hasMatch());
        // The src attribute is a URL, so it is decoded before it can serve as a file name.
        const QString textPage = QUrl::fromPercentEncoding(textFrame.captured(1).toUtf8());
        QVERIFY(readFile(folder.filePath(textPage))
                    .contains(QStringLiteral("<title>%1</title>")
                                  .arg(Velto::UIUtil::escapeHtml(site.central->title()))));
    }
}

// Sets neither picture nor image map, so the map page has to fall back to a list of links and no
// site.png may appear.
void TestWebsiteExport::mapPageListsEveryPageWithoutPicture()
{
    LiveDocument doc;
    const SiteIdeas site = buildSite(doc);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("site.html"));
    WebsiteExporter exporter(folder.path());
    exporter.exportFile(path, &doc);
    const QString map = readFile(path);
    // One entry for the central idea, 8 for its children and 3 for the steps, 12 in all.
    QCOMPARE(occurrences(map, QStringLiteral("<li><a href=")), 1 + site.children.size() + site.steps.size());
    // The label here is the page's name with its number, which tells the equally titled ideas
    // apart. The list of children on an idea's own page shows the plain title instead, as
    // navigationAndLinkedIdeas checks.
    QVERIFY(map.contains(QLatin1String("<li><a href=\"Plan_(2).html\">Plan_(2)</a>")));
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("site.png"))));
    QCOMPARE(siteFaults(folder.path()), QStringList());
}

void TestWebsiteExport::navigationAndLinkedIdeas()
{
    LiveDocument doc;
    const SiteIdeas site = buildSite(doc);
    // The missing target must be reported once as a warning while the export carries on and leaves
    // the link as it was. That is why siteFaults finds exactly this one fault at the end of the
    // test.
    site.central->setText(QStringLiteral("<p>See <a href=\"missing.pdf\">the missing file</a>.</p>"));
    WebExportStyle *style = webStyle(doc);
    style->setAddLinks(true);
    style->setEnableFooter(true);
    // The three tags are placeholders that become a link each, or nothing where the idea has no
    // such neighbour.
    style->setFooterText(QStringLiteral("<p><UP><PREVIOUS><NEXT></p>"));
    QTemporaryDir folder;
    WebsiteExporter exporter(folder.path());
    QSignalSpy warnings(&exporter, qOverload<int, const QString &>(&WebsiteExporter::logMessage));
    exporter.exportFile(folder.filePath(QStringLiteral("site.html")), &doc);

    QCOMPARE(warnings.count(), 1);
    QCOMPARE(warnings.at(0).at(0).toInt(), 2);
    QCOMPARE(warnings.at(0).at(1).toString(),
        QStringLiteral("Failed to find linked \"missing.pdf\" (in idea \"Central\")."));

    const auto page
        = [&](const QString &name) { return readFile(folder.filePath(name + QStringLiteral(".html"))); };
    // "Step 2" has a parent and a sibling on either side, so all three links have to appear, with
    // the space in the file names written as %20.
    const QString middle = page(QStringLiteral("Step 2"));
    QVERIFY(middle.contains(QLatin1String("<a href=\"Plan.html\">Up (Plan)</a>")));
    QVERIFY(middle.contains(QLatin1String("<a href=\"Step%201.html\">Previous (Step 1)</a>")));
    QVERIFY(middle.contains(QLatin1String("<a href=\"Step%203.html\">Next (Step 3)</a>")));
    const QString first = page(QStringLiteral("Step 1"));
    QVERIFY(first.contains(QLatin1String("Next (Step 2)")));
    QVERIFY(!first.contains(QLatin1String("Previous (")));

    // The central idea gets no Up, Previous or Next link. The placeholders themselves are searched
    // for as well, since they must vanish rather than stay in the page.
    const QString central = page(QStringLiteral("Central"));
    for (const char *absent : { "Up (", "Previous (", "Next (", "<UP>", "<PREVIOUS>", "<NEXT>" })
        QVERIFY2(!central.contains(QLatin1String(absent)), absent);
    QVERIFY(central.contains(QLatin1String("<li><a href=\"Plan_(2).html\">Plan</a>")));
    const QString plan = page(QStringLiteral("Plan"));
    QVERIFY(plan.contains(QLatin1String("<li><a href=\"Step%203.html\">Step 3</a>")));
    // The list leads downwards only; the parent is reached through the Up link.
    QVERIFY(!plan.contains(QLatin1String("<li><a href=\"Central.html\">")));
    // A link to another idea points at its page.
    QVERIFY(
        page(QStringLiteral("Plan_(2)")).contains(QLatin1String("<a href=\"Step%202.html\">step two</a>")));

    for (const QString &file : writtenFiles(folder.path())) {
        // Idea text, footer and child list all have to end up in one body. The second "Plan" is
        // the hard case, as its text carries a closing body tag of its own.
        if (file.endsWith(QLatin1String(".html")))
            QVERIFY2(occurrences(readFile(folder.filePath(file)), QStringLiteral("</body>")) == 1,
                qPrintable(file));
    }
    // Only the missing file is at fault.
    QCOMPARE(siteFaults(folder.path()),
        QStringList { QStringLiteral("Central.html points to missing missing.pdf") });
}

// The shown column holds what the page "Central" must contain for the header. The footer and the
// font family are judged only by browserScripts finding nothing to run.
void TestWebsiteExport::settingsTextsRunNothing_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("footer");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("shown");

    // Text that is not marked up has to be escaped as a whole, with the line break kept as a br
    // tag, so the img tag appears as readable characters. The footer consists of just a
    // placeholder, which looks like a tag but must not make the text count as markup.
    QTest::newRow("plain text is shown as typed")
        << "Tom & <Jerry>\n<img src=x onerror=alert(1)>"
        << "<NEXT> "
        << "Liberation Serif"
        << "Tom &amp; &lt;Jerry&gt;<br>\n&lt;img src=x onerror=alert(1)&gt;";
    // Real markup is kept but loses what could run: the img tag stays as "<img src=x>" without its
    // onerror attribute.
    QTest::newRow("marked-up text is sanitised") << "<p>Hi <img src=x onerror=alert(1)></p>"
                                                 << "<p><a href=\"javascript:alert(1)\">x</a><NEXT></p>"
                                                 << "Liberation Serif"
                                                 << "<p>Hi <img src=x></p>";
    QTest::newRow("font family ending the style") << ""
                                                  << ""
                                                  << "</style><script>alert(1)</script>"
                                                  << "";
    // The semicolon would end the font declaration, the quote the style attribute and the bracket
    // the tag, after which the img would be an element of its own.
    QTest::newRow("font family ending the declaration")
        << ""
        << ""
        << "x;background:url(javascript:alert(1));\"><img src=x onerror=alert(1)>"
        << "";
}

void TestWebsiteExport::settingsTextsRunNothing()
{
    QFETCH(QString, header);
    QFETCH(QString, footer);
    QFETCH(QString, family);
    QFETCH(QString, shown);
    LiveDocument doc;
    buildSite(doc);
    WebExportStyle *style = webStyle(doc);
    style->setEnableHeader(true);
    style->setHeaderText(header);
    style->setEnableFooter(true);
    style->setFooterText(footer);
    style->setAddLinks(true);
    style->setIncludeIdeaTitle(true);
    TextViewStyle *textView = doc.documentSettings()->textViewStyle();
    // The same font serves for the text and the three heading levels, so the family name reaches
    // the styles of both. Idea titles are switched on above to have headings in the pages at all.
    const QFont font(family, 12);
    textView->setTextViewTextFont(font);
    textView->setTextViewHeadingFonts({ font, font, font });
    QTemporaryDir folder;
    WebsiteExporter exporter(folder.path());
    exporter.exportFile(folder.filePath(QStringLiteral("site.html")), &doc);

    const QString central = readFile(folder.filePath(QStringLiteral("Central.html")));
    QVERIFY(central.contains(shown));
    QStringList pages;
    for (const QString &file : writtenFiles(folder.path())) {
        if (file.endsWith(QLatin1String(".html")))
            pages.append(readFile(folder.filePath(file)));
    }
    // Keeps the script check from passing on an empty list. buildSite makes 12 ideas, so an export
    // that works gives well over five pages.
    QVERIFY(pages.size() > 5);
    const QStringList found = browserScripts(pages);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

// The level is the idea's depth: "Central" is 0, "Plan" 1 and "Step 1" 2. That number indexes
// colors, fonts and cssWeights alike, so the three lists have to keep the same order and length.
void TestWebsiteExport::titleTakesTheStyleOfItsLevel()
{
    LiveDocument doc;
    const SiteIdeas site = buildSite(doc);
    webStyle(doc)->setIncludeIdeaTitle(true);
    const QVector<QColor> colors { Qt::red, Qt::green, Qt::blue };
    // Weights in the toolkit's scale; the pages carry them in CSS's.
    const QVector<QFont> fonts { QFont(QStringLiteral("Liberation Serif"), 20, QFont::Bold),
        QFont(QStringLiteral("Liberation Serif"), 16, QFont::Normal),
        QFont(QStringLiteral("Liberation Serif"), 12, QFont::Light) };
    const int cssWeights[] = { 700, 400, 300 };
    TextViewStyle *textView = doc.documentSettings()->textViewStyle();
    textView->setTextViewHeadingColors(colors);
    textView->setTextViewHeadingFonts(fonts);
    QTemporaryDir folder;
    WebsiteExporter exporter(folder.path());
    exporter.exportFile(folder.filePath(QStringLiteral("site.html")), &doc);

    const QList<QPair<QString, int>> levels { { QStringLiteral("Central"), 0 }, { QStringLiteral("Plan"), 1 },
        { QStringLiteral("Step 1"), 2 } };
    for (const auto &level : levels) {
        const QString page = readFile(folder.filePath(level.first + QStringLiteral(".html")));
        // For level 0 this gives "font-size:20pt;font-weight:700;" and for level 2
        // "font-size:12pt;font-weight:300;".
        const QString style = QStringLiteral("font-size:%1pt;font-weight:%2;")
                                  .arg(fonts.at(level.second).pointSize())
                                  .arg(cssWeights[level.second]);
        QVERIFY2(page.contains(style), qPrintable(level.first));
        // Expects the colour as the last declaration of the span, directly followed by the title,
        // which ties the style to the title and not to some other text on the page.
        QVERIFY2(page.contains(QStringLiteral("color:%1;\">%2</span>")
                                   .arg(Velto::UIUtil::htmlColorName(colors.at(level.second)), level.first)),
            qPrintable(level.first));
    }
    // The replacements such as _SL_ for the slash belong to the file name only. The heading shows
    // the real title, escaped for HTML.
    QVERIFY(readFile(folder.filePath(QStringLiteral("a_SL_b_CO_c _LT_x_GT_ & y#1.html")))
                .contains(QLatin1String(">a/b:c &lt;x&gt; &amp; y#1</span>")));
}

void TestWebsiteExport::helpProjectPerCentralIdea()
{
    LiveDocument doc;
    buildSite(doc);
    // A second central idea of the same title, one hidden in the text view, and one whose children
    // have no children.
    IdeaNode *again = addCentral(doc);
    doc.addChildren(again, { textCode });
    IdeaNode *hidden = addCentral(doc);
    hidden->setTitle_p(QStringLiteral("Hidden"));
    hidden->setShowInTextView_p(0, false);
    webStyle(doc)->setGenerateXML(true);
    QTemporaryDir folder;
    WebsiteExporter exporter(folder.path());
    exporter.exportFile(folder.filePath(QStringLiteral("site.html")), &doc);

    // entryList sorts by name, which gives the fixed order compared below. The number in
    // "Central_(2)" keeps the second project from overwriting the first, and the hidden idea must
    // get no project.
    QStringList projects
        = QDir(folder.path()).entryList({ QStringLiteral("*.qhp"), QStringLiteral("*.qhcp") });
    QCOMPARE(projects,
        (QStringList { QStringLiteral("Central.qhcp"), QStringLiteral("Central.qhp"),
            QStringLiteral("Central_(2).qhcp"), QStringLiteral("Central_(2).qhp") }));
    const QString first = readFile(folder.filePath(QStringLiteral("Central.qhp")));
    // The ref is the plain file name with its space, unlike the links in the pages, which carry
    // %20.
    QVERIFY(first.contains(
        QLatin1String("\t\t<section ref=\"Step 1.html\" title=\"Step 1\">\n\t\t</section>\n")));
    // The central idea's own children head no section.
    QVERIFY(!first.contains(QLatin1String("title=\"Plan\"")));
    // The only child of the second central idea has no children, so nothing is left to head a
    // section and the table of contents stays empty.
    QVERIFY(readFile(folder.filePath(QStringLiteral("Central_(2).qhp")))
                .contains(QLatin1String("    <toc>\n    </toc>\n")));
    QVERIFY(readFile(folder.filePath(QStringLiteral("Central.qhcp")))
                .contains(QLatin1String("<input>Central.qhp</input>")));

    // Qt's own tool folder first: the one on the path may be a chooser wrapper.
    QString generator = QStandardPaths::findExecutable(
        QStringLiteral("qhelpgenerator"), { QLibraryInfo::location(QLibraryInfo::BinariesPath) });
    if (generator.isEmpty())
        generator = QStandardPaths::findExecutable(QStringLiteral("qhelpgenerator"));
    // Comes after the checks on the project files, so those still run on a machine without the
    // tool.
    if (generator.isEmpty())
        QSKIP("qhelpgenerator is not installed");
    for (const QString &project : { QStringLiteral("Central.qhp"), QStringLiteral("Central_(2).qhp") }) {
        QProcess process;
        // Project and output are given as bare names, so the process has to run in the site folder
        // to find the pages and to write its .qch file there.
        process.setWorkingDirectory(folder.path());
        process.start(
            generator, { project, QStringLiteral("-o"), QFileInfo(project).completeBaseName() + ".qch" });
        // Waits up to 60000 milliseconds, one minute, and also fails if the program could not be
        // started.
        QVERIFY(process.waitForFinished(60000));
        const QString said
            = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
        // The output is searched as well as the exit code checked, so an error that is merely
        // printed fails the test too.
        QVERIFY2(process.exitCode() == 0 && !said.contains(QLatin1String("Error")), qPrintable(said));
    }
}

// The URLs of embedded files supply the names they are written under, so a URL must not be able to
// lead the export out of its folder.
void TestWebsiteExport::embeddedFilesStayInTheSite()
{
    LiveDocument doc;
    webStyle(doc)->setCopyFiles(true);
    const QList<IdeaNode *> links
        = doc.addChildren(addCentral(doc), { hyperlinkCode, hyperlinkCode, hyperlinkCode });
    // The first two end in "..", and ".", which are folders and no usable file names. The third
    // climbs above its start, yet only its last part, escape.txt, may count. QUrl keeps such dot
    // segments unless asked to normalise them.
    const QStringList urls { QStringLiteral("file:///x/.."), QStringLiteral("file:///x/."),
        QStringLiteral("file:///a/b/../../../escape.txt") };
    for (int i = 0; i < links.size(); ++i) {
        links.at(i)->setURL_p(QUrl(urls.at(i)));
        links.at(i)->setFileBlob_p(QByteArrayLiteral("bytes"));
    }
    // The site lies one level below the temporary folder, so a file written to the parent would
    // still be inside the part that is searched.
    QTemporaryDir root;
    const QString site = root.filePath(QStringLiteral("site"));
    QVERIFY(QDir().mkpath(site));
    WebsiteExporter exporter(site);
    exporter.exportFile(site + QStringLiteral("/index.html"), &doc);
    QCOMPARE(writtenFiles(root.path()).filter(QStringLiteral("escape")),
        QStringList { QStringLiteral("site/escape.txt") });
    // The parent folder may hold nothing but the site, which also catches stray files whose name
    // does not contain "escape".
    QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("site") });
}

// Covers three outcomes: a missing layer throws before anything is written, a null document
// returns quietly without writing, and a page that cannot be opened throws.
void TestWebsiteExport::unwritableFilesAreErrors()
{
    LiveDocument doc;
    buildSite(doc);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("site.html"));
    WebsiteExporter exporter(folder.path());
    // A layer the document lacks writes nothing.
    exporter.setLayer(3);
    QVERIFY_EXCEPTION_THROWN(exporter.exportFile(path, &doc), Velto::Util::Exception);
    QVERIFY(writtenFiles(folder.path()).isEmpty());
    // Back to a layer the document has, so the calls below are not stopped by the layer again.
    exporter.setLayer(0);
    exporter.exportFile(path, nullptr);
    QVERIFY(writtenFiles(folder.path()).isEmpty());

    // A folder where a page should go.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Plan.html")));
    // A folder cannot be opened as a file whatever rights the user has, so this fails even when
    // the tests run as an administrator. The check after it makes sure the exporter did not remove
    // the folder to make room.
    QVERIFY_EXCEPTION_THROWN(exporter.exportFile(path, &doc), Velto::Util::Exception);
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("Plan.html"))).isDir());
}

// The class is declared in a .cpp file, so the meta-object code that moc generates for it has to
// be included here, below the class.
DOCUMENT_TEST_MAIN(TestWebsiteExport)
#include "tst_websiteexport.moc"
