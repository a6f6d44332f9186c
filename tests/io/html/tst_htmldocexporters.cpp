/*
 * Tests the exporters that write a document as an HTML page with its images in a folder beside it.
 * Documents are built in memory and exported into temporary folders; the results are judged by
 * reading the page back, looking up its image sources on disk and running xmllint over it. The
 * page names its images relative to the output folder, so page and images fit together only when
 * both lie below the same folder. Further cases cover a layer without a tree, unusual blob names,
 * failed writes and an exporter without an output folder, which keeps its images in a folder that
 * lives as long as it does.
 */
#include "document/testdocument.h"
#include "io/html/htmlexportfixture.h"

#include "document/core/blobnode.h"
#include "document/ideas/ideanode.h"
#include "document/styles/bibstyle.h"
#include "document/styles/documentsettings.h"
#include "foundation/kernel/exception.h"
#include "io/export/exportedfiles.h"
#include "io/export/htmldocexporter.h"
#include "io/export/simplehtmldocexporter.h"
#include "io/iofactory.h"
#include "references/model/bibutils.h"
#include "richtext/htmlsearch.h"

#include <QBuffer>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest/QTest>

#include <memory>

using namespace Velto::Document;
using namespace Velto::Persistence;
namespace BU = Velto::BibRefLib::BibUtils;
using namespace HtmlExportFixture;

namespace {

// One flat colour, so that a single pixel is enough to tell which picture a written file holds.
QImage picture(Qt::GlobalColor color)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// The title doubles as the file name: a text shows the blob by naming it as an image source, and
// the export writes it under that name.
void addBlob(LiveDocument &doc, const QString &name, const QByteArray &bytes)
{
    BlobNode *blob = BlobNode::createBlob(doc.resourcesNode());
    blob->setTitle_p(name);
    blob->setBlob_p(bytes);
}

QByteArray pngBytes(Qt::GlobalColor color)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format has to be given, since a buffer has no file name from which Qt could take it.
    picture(color).save(&buffer, "PNG");
    return bytes;
}

// Every kind of idea in one tree, with two pictures, a cited reference and a bibliography.
QList<IdeaNode *> richDocument(LiveDocument &doc)
{
    // Title, author and notes contain markup characters, so a page that forgets to escape one of
    // them is no longer well formed.
    doc.setTitle(QStringLiteral("A <rich> & \"full\" document"));
    doc.setAuthor(QStringLiteral("Ann <Author>"));
    doc.setNotes(QStringLiteral("notes & more"));
    IdeaNode *central = addCentral(doc);
    const QList<IdeaNode *> children = doc.addChildren(central,
        { textCode, imageCode, imageCode, tableCode, hyperlinkCode, referenceCode,
            IdeaNode::typeCodeOf(IdeaNode::BibliographyIdea), IdeaNode::typeCodeOf(IdeaNode::TocIdea),
            IdeaNode::typeCodeOf(IdeaNode::ListOfImagesIdea),
            IdeaNode::typeCodeOf(IdeaNode::ListOfTablesIdea) });
    // The first title is "Idea <1> & co", which a page has to write as "Idea &lt;1&gt; &amp; co".
    for (int i = 0; i < children.size(); ++i)
        children.at(i)->setTitle_p(QStringLiteral("Idea <%1> & co").arg(i + 1));
    IdeaNode *reference = children.at(5);
    makeReference(reference, QStringLiteral("Smith,John"), QStringLiteral("2001"));
    reference->setRefFieldValue_p(BU::FieldTitle, QStringLiteral("Fish <and> chips"));
    children.at(1)->setImage_p(picture(Qt::red));
    children.at(1)->setCaption_p(QStringLiteral("Red <b>square</b>"));
    children.at(2)->setImage_p(picture(Qt::blue));
    // The second picture gets a source of its own, so the document has an image that must be cited
    // besides the reference idea.
    children.at(2)->setRefType_p(BU::RefTypeWebPage);
    children.at(2)->setRefFieldValue_p(BU::FieldAuthor, QStringLiteral("Painter,Pia"));
    children.at(4)->setURL_p(QUrl(QStringLiteral("https://example.org/?a=1&b=2")));
    // The text below shows this picture by its name, without any image idea behind it.
    addBlob(doc, QStringLiteral("embedded.png"), pngBytes(Qt::green));
    // The text is a complete HTML document, whose outer tags must not end up inside the page. It
    // also covers a bracketed citation, a link to an image idea, an embedded picture, an empty
    // paragraph and a list.
    children.at(0)->setText(
        QStringLiteral("<html><body><p>Text with <b>bold</b>, (<a href=\"#%1\">Smith</a>), "
                       "<a href=\"#%2\">the figure</a> and <img src=\"embedded.png\"></p>"
                       "<p></p><ul><li>one</li></ul></body></html>")
            .arg(reference->id().toString(), children.at(2)->id().toString()));
    return children;
}

// The sources of the page's images that do not name a file below folder.
QStringList missingImages(const QString &page, const QString &folder)
{
    QStringList missing;
    for (const Velto::UIUtil::ImgTag &tag : Velto::UIUtil::findImgTags(page)) {
        // A relative source is looked up below the folder: "images/a.png" with the folder /tmp/x
        // means /tmp/x/images/a.png. A web address would count as missing, so the documents tested
        // this way show local pictures only.
        if (!QFileInfo(QDir(folder).filePath(tag.src())).isFile())
            missing << tag.src();
    }
    return missing;
}

} // namespace

class TestHtmlDocExporters : public QObject
{
    Q_OBJECT

private slots:
    void factoryTypes_data();
    void factoryTypes();
    void styledPageWithImages();
    void pagesAreWellFormed_data();
    void pagesAreWellFormed();
    void outlineWritesTitlesAndImages_data();
    void outlineWritesTitlesAndImages();
    void missingLayerWritesNothing();
    void prefixImageSources_data();
    void prefixImageSources();
    void blobsLandOnlyInTheFolder();
    void unwritableImageFails();
    void viewExporterUsesAPrivateFolder();
    void outputFilesNameLinksAndImages();
};

// 5 and 6 write a style sheet, 16 and 17 do not; the second number of each pair is the outline.
void TestHtmlDocExporters::factoryTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("styled");
    QTest::addColumn<bool>("outline");
    QTest::newRow("5") << 5 << true << false;
    QTest::newRow("6") << 6 << true << true;
    QTest::newRow("16") << 16 << false << false;
    QTest::newRow("17") << 17 << false << true;
}

void TestHtmlDocExporters::factoryTypes()
{
    QFETCH(int, type);
    QFETCH(bool, styled);
    QFETCH(bool, outline);
    const std::unique_ptr<DocExporter> created(createExporter(type, QStringLiteral("/somewhere")));
    // The cast gives a plain view of the object; the unique_ptr keeps the ownership, so it must
    // outlive this pointer.
    auto *exporter = qobject_cast<HTMLPageExporter *>(created.get());
    QVERIFY(exporter);
    // Only the styled types are HTMLDocExporter objects. The plain ones share just the
    // HTMLPageExporter base, which is why the other checks go through that type.
    QCOMPARE(qobject_cast<HTMLDocExporter *>(created.get()) != nullptr, styled);
    QCOMPARE(exporter->withStyleSheet(), styled);
    QCOMPARE(exporter->outline(), outline);
    QVERIFY(exporter->withAnchors());
    QVERIFY(!exporter->withMetaData());
    QCOMPARE(exporter->outputFolder(), QStringLiteral("/somewhere"));
    QVERIFY(!exporterNeedsPixmap(type) && !exporterNeedsPicture(type) && !exporterNeedsText(type));
}

void TestHtmlDocExporters::styledPageWithImages()
{
    LiveDocument doc;
    IdeaNode *central = addCentral(doc);
    const QList<IdeaNode *> images = doc.addChildren(central, { imageCode, imageCode });
    images.at(0)->setImage_p(picture(Qt::red));
    images.at(1)->setImage_p(picture(Qt::blue));
    QTemporaryDir folder;
    HTMLDocExporter exporter(folder.path(), false);
    // The signal has overloads, so the one with text and number has to be picked by its argument
    // types.
    QSignalSpy messages(&exporter, qOverload<const QString &, int>(&HTMLDocExporter::message));
    exporter.exportFile(folder.filePath(QStringLiteral("page.html")), &doc);

    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("Exporting to HTML..."));
    const QDir imageFolder(folder.filePath(QStringLiteral("images")));
    QStringList expected { images.at(0)->imageFileName(), images.at(1)->imageFileName() };
    // The folder listing is sorted by name, while the image file names come in the order of the
    // ideas.
    expected.sort();
    QCOMPARE(imageFolder.entryList(QDir::Files, QDir::Name), expected);
    // Checks the content and not just the name, so two pictures written under each other's names
    // would be noticed.
    QCOMPARE(QImage(imageFolder.filePath(images.at(0)->imageFileName())).pixelColor(0, 0), QColor(Qt::red));
    const QString page = readFile(folder.filePath(QStringLiteral("page.html")));
    QVERIFY(page.contains(QStringLiteral("src=\"images/%1\"").arg(images.at(1)->imageFileName())));
    QVERIFY(page.contains(QLatin1String("<style type=\"text/css\">")));
    QCOMPARE(missingImages(page, folder.path()), QStringList());
}

void TestHtmlDocExporters::pagesAreWellFormed_data()
{
    QTest::addColumn<int>("type");
    // These are the same four type numbers as in factoryTypes_data; a new HTML type has to be
    // added in both places.
    for (int type : { 5, 6, 16, 17 })
        QTest::addRow("%d", type) << type;
}

// Runs the document with every kind of idea through each exporter type, because a mistake in
// escaping or nesting may show in only one of them.
void TestHtmlDocExporters::pagesAreWellFormed()
{
    QFETCH(int, type);
    LiveDocument doc;
    richDocument(doc);
    QTemporaryDir folder;
    const std::unique_ptr<DocExporter> exporter(createExporter(type, folder.path()));
    const QString path = folder.filePath(QStringLiteral("page.html"));
    exporter->exportFile(path, &doc);
    const QString page = readFile(path);
    QVERIFY(!page.isEmpty());
    // The helper returns a message when xmllint is not installed, so the test then fails instead
    // of passing unchecked.
    QCOMPARE(xmllintComplaints(path), QString());
    QCOMPARE(missingImages(page, folder.path()), QStringList());
    QVERIFY(page.contains(QLatin1String("<body")));
    QVERIFY(!page.contains(QLatin1String("<rich>")));
    // The caption was set with bold tags as plain characters, so they must not turn up as real
    // markup.
    QVERIFY(!page.contains(QLatin1String("<b>square</b>")));
}

void TestHtmlDocExporters::outlineWritesTitlesAndImages_data()
{
    // Qt Test fills the table of the test that is running, so the rows of the other test can be
    // reused by a plain call.
    pagesAreWellFormed_data();
}

void TestHtmlDocExporters::outlineWritesTitlesAndImages()
{
    QFETCH(int, type);
    LiveDocument doc;
    const QList<IdeaNode *> children = richDocument(doc);
    QTemporaryDir folder;
    const std::unique_ptr<DocExporter> created(createExporter(type, folder.path()));
    auto *exporter = qobject_cast<HTMLPageExporter *>(created.get());
    // Asking for the page as a string already writes the images below the output folder, even
    // though no page file is made.
    const QString page = exporter->html(&doc);
    // The words of the text idea appear in the full page only; an outline keeps to titles.
    QCOMPARE(page.contains(QLatin1String("Text with")), !exporter->outline());
    QVERIFY(page.contains(QLatin1String("Idea &lt;1&gt; &amp; co")));
    // Images are written also for a page that shows none of them.
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("images/") + children.at(2)->imageFileName())).isFile());
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("images/embedded.png"))).isFile());
}

// The document has its tree on layer 0, so layer 3 has nothing to export. Strings, lists and
// streams must come back empty, and not even the images folder may be made for the pictures the
// document holds.
void TestHtmlDocExporters::missingLayerWritesNothing()
{
    LiveDocument doc;
    richDocument(doc);
    QTemporaryDir folder;
    HTMLDocExporter exporter(folder.path(), false);
    SimpleHTMLDocExporter simple(folder.path(), false, true);
    // Both pointers are cast to the base because a braced list in a for loop needs elements of one
    // type.
    for (HTMLPageExporter *each :
        { static_cast<HTMLPageExporter *>(&exporter), static_cast<HTMLPageExporter *>(&simple) }) {
        each->setLayer(3);
        QCOMPARE(each->html(&doc), QString());
        QCOMPARE(each->html(nullptr), QString());
        QVERIFY(each->outputFiles(QString(), &doc).isEmpty());
        QString text;
        QTextStream stream(&text);
        each->writeStream(stream, &doc);
        stream.flush();
        QCOMPARE(text, QString());
    }
    QVERIFY(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// A changed tag is written anew, which is why the expected text has a space before the closing
// bracket and loses the slash of "/>". Tags with http or data sources keep their exact characters.
void TestHtmlDocExporters::prefixImageSources_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");
    QTest::newRow("at the start") << QStringLiteral("<img src=\"x.png\">text")
                                  << QStringLiteral("<img src=\"images/x.png\" >text");
    QTest::newRow("two") << QStringLiteral("a<img src=\"x.png\">b<img src=\"y.png\"/>")
                         << QStringLiteral("a<img src=\"images/x.png\" >b<img src=\"images/y.png\" >");
    // Only the file name survives: "../../x.png" becomes "images/x.png", because the images are
    // written side by side in one folder.
    QTest::newRow("folders dropped") << QStringLiteral("<img src=\"../../x.png\">")
                                     << QStringLiteral("<img src=\"images/x.png\" >");
    QTest::newRow("http kept") << QStringLiteral("<img src=\"http://e.org/x.png\">")
                               << QStringLiteral("<img src=\"http://e.org/x.png\">");
    QTest::newRow("data kept") << QStringLiteral("<img src=\"data:image/png;base64,AAAA\">")
                               << QStringLiteral("<img src=\"data:image/png;base64,AAAA\">");
    // The text begins like an image tag but the name goes on, so it must be left alone.
    QTest::newRow("no tag") << QStringLiteral("<imgx") << QStringLiteral("<imgx");
}

void TestHtmlDocExporters::prefixImageSources()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);
    QCOMPARE(Velto::Persistence::prefixImageSources(html, QStringLiteral("images")), expected);
    // Without a folder there is nothing to put in front, and the HTML comes back unchanged.
    QCOMPARE(Velto::Persistence::prefixImageSources(html, QString()), html);
}

// A blob's title may contain a path, but only its last part may decide where the file goes. Of the
// four blobs just one gives a file: ".." is no usable name, the text file is no image, and the
// last blob has no bytes.
void TestHtmlDocExporters::blobsLandOnlyInTheFolder()
{
    LiveDocument doc;
    QTemporaryDir folder;
    // The output goes one level below the temporary folder, so that a file written too far up
    // still lands where the test can look for it.
    const QString out = folder.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    addBlob(doc, QStringLiteral("../escape.png"), pngBytes(Qt::red));
    addBlob(doc, QStringLiteral(".."), pngBytes(Qt::red));
    addBlob(doc, QStringLiteral("notes.txt"), QByteArrayLiteral("text"));
    addBlob(doc, QStringLiteral("empty.png"), QByteArray());
    HTMLDocExporter exporter(out, false);
    exporter.writeImages(&doc, QStringLiteral("images"));
    QCOMPARE(QDir(out + QStringLiteral("/images")).entryList(QDir::Files),
        QStringList { QStringLiteral("escape.png") });
    // One step up from the output folder would give this path, and one step up from its images
    // folder the path checked next.
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("escape.png"))));
    QVERIFY(!QFileInfo::exists(out + QStringLiteral("/escape.png")));

    // No image, no folder.
    LiveDocument empty;
    QTemporaryDir other;
    HTMLDocExporter(other.path(), false).writeImages(&empty, QStringLiteral("images"));
    QVERIFY(!QFileInfo::exists(other.filePath(QStringLiteral("images"))));
}

void TestHtmlDocExporters::unwritableImageFails()
{
    LiveDocument doc;
    IdeaNode *image = doc.addChildren(addCentral(doc), { imageCode }).first();
    image->setImage_p(picture(Qt::red));
    QTemporaryDir folder;
    // A file where the folder should be.
    QFile blocker(folder.filePath(QStringLiteral("images")));
    // Opening the file for writing creates it, and its name then keeps a folder called images from
    // being made.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    HTMLDocExporter exporter(folder.path(), false);
    QVERIFY_EXCEPTION_THROWN(exporter.writeImages(&doc, QStringLiteral("images")), Velto::Util::Exception);
    const QString page = folder.filePath(QStringLiteral("page.html"));
    QVERIFY_EXCEPTION_THROWN(exporter.exportFile(page, &doc), Velto::Util::Exception);
    // A failed export must not leave a page behind that names pictures nobody wrote.
    QVERIFY(!QFileInfo::exists(page));
}

// An exporter made without an output folder still needs a place for the images that its page
// names. It has to use a folder of its own and not the current directory.
void TestHtmlDocExporters::viewExporterUsesAPrivateFolder()
{
    LiveDocument doc;
    IdeaNode *image = doc.addChildren(addCentral(doc), { imageCode }).first();
    image->setImage_p(picture(Qt::red));
    QTemporaryDir workingFolder;
    const QString previous = QDir::currentPath();
    // A fresh, empty current directory makes a stray write visible: whatever an exporter put under
    // a relative path would show up in the listing below.
    QDir::setCurrent(workingFolder.path());
    QString base;
    {
        // The inner block ends the exporter's life, so that the check after it can see the folder
        // gone. The path is copied out because the exporter cannot be asked for it any more.
        HTMLDocExporter exporter(QString(), false);
        const QString page = exporter.html(&doc);
        base = exporter.imageBaseFolder();
        QVERIFY(!base.isEmpty());
        QVERIFY(QFileInfo(base).absoluteFilePath() != QFileInfo(workingFolder.path()).absoluteFilePath());
        QCOMPARE(missingImages(page, base), QStringList());
        QVERIFY(QDir(workingFolder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }
    QDir::setCurrent(previous);
    // The folder goes with the exporter.
    QVERIFY(!QFileInfo::exists(base));

    // Exported to a file without an output folder, the images go beside the file.
    QTemporaryDir target;
    HTMLDocExporter exporter(QString(), false);
    // Here the folder of the given file takes the place of the missing output folder, and the
    // sources in the page must resolve from there.
    exporter.exportFile(target.filePath(QStringLiteral("page.html")), &doc);
    QCOMPARE(
        missingImages(readFile(target.filePath(QStringLiteral("page.html"))), target.path()), QStringList());
}

void TestHtmlDocExporters::outputFilesNameLinksAndImages()
{
    LiveDocument doc;
    IdeaNode *central = addCentral(doc);
    const QList<IdeaNode *> children = doc.addChildren(central, { textCode, hyperlinkCode, hyperlinkCode });
    // One local link, one web link, one local picture and one web picture: only the two local ones
    // may be listed. The link's path is cut down to "report.pdf".
    children.at(0)->setText(
        QStringLiteral("<p>See <a href=\"file:///tmp/some%20where/report.pdf\">it</a>, "
                       "<a href=\"https://e.org/x.pdf\">that</a> and <img src=\"pic.png\"> "
                       "<img src=\"http://e.org/far.png\"></p>"));
    // The space in the name must come out as a space, not as the %20 of a URL.
    children.at(1)->setURL_p(QUrl::fromLocalFile(QStringLiteral("/data/files/linked file.odt")));
    children.at(2)->setURL_p(QUrl(QStringLiteral("https://example.org/page.html")));
    // Expected order: the files of hyperlink ideas, then the images with their folder, then the
    // files linked from bodies. The second hyperlink points to a web page and adds nothing.
    HTMLDocExporter exporter(QStringLiteral("/unused"), false);
    // The hyperlink idea's body links its file once more: repeats are kept.
    const QStringList expected { QStringLiteral("linked file.odt"),
        QStringLiteral("images") + QDir::separator() + QStringLiteral("pic.png"),
        QStringLiteral("report.pdf"), QStringLiteral("linked file.odt") };
    QCOMPARE(exporter.outputFiles(QStringLiteral("x.html"), &doc), expected);
    // The first flag asks for linked files, the second for images. Entries 0, 2 and 3 of the full
    // list are links and entry 1 is the picture, so the two calls split the list between them.
    QCOMPARE(exportedFileNames(&doc, 0, true, false),
        (QStringList { expected.at(0), expected.at(2), expected.at(3) }));
    QCOMPARE(exportedFileNames(&doc, 0, false, true), QStringList { expected.at(1) });
    // Layer 1 has no tree, so even with both flags set the list is empty.
    QVERIFY(exportedFileNames(&doc, 1, true, true).isEmpty());
    QVERIFY(exportedFileNames(nullptr, 0, true, true).isEmpty());
}

DOCUMENT_TEST_MAIN(TestHtmlDocExporters)
#include "tst_htmldocexporters.moc"
