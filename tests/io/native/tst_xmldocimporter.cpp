/*
 * Drives the reader and the writer of native documents against each other and against hand-made,
 * damaged and oversized input. Most tests take bytes from an export, from fileOfVersion or from a
 * fixture, change them, and pass them through importBytes or importFile, which turn a thrown
 * exception into an ImportResult holding the document, the error text and the progress messages.
 * Round trips compare files or values, while refusal tests compare the message and check that the
 * document was left alone. The runner called in main receives the address of s_tmpRoot, and
 * initTestCase must export that value before the first temporary folder is made.
 */
#include "document/core/canvasnode.h"
#include "document/core/layerednode.h"
#include "document/core/nodereader.h"
#include "document/core/rootnode.h"
#include "document/core/shapenode.h"
#include "document/livedocument.h"
#include "document/styles/documentsettings.h"
#include "document/styles/ideamapstyle.h"
#include "document/styles/textviewstyle.h"
#include "foundation/io/xmltree.h"
#include "foundation/kernel/exception.h"
#include "foundation/settingssandbox.h"
#include "foundation/text/decodebudget.h"
#include "foundation/text/valuetext.h"
#include "io/export/docexporter.h"
#include "io/iofactory.h"
#include "io/native/nativefilelimits.h"
#include "io/native/xmldocimporter.h"
#include "io/native/xmldocversionreader.h"
#include "mutatedbytes.h"
#include "references/model/bibutils.h"
#include "shapes/shapepolysurface.h"

#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QPixmap>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest/QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Velto::Persistence;
using Velto::Document::CanvasNode;
using Velto::Document::DocumentObj;
using Velto::Document::IdeaNode;
using Velto::Document::LinkNode;
using Velto::Document::Node;
using Velto::Document::RootNode;

namespace {

QByteArray s_tmpRoot;
// The macro is a string literal joined with the suffix at compile time. The closing slash lets
// tests append a bare file name.
const QString dataDir = QStringLiteral(VELTO_TEST_DATA_DIR "/nativereader/");

// Exports to a temporary file and returns what was written. The type number goes to
// createExporter: the tests use 1 for a document and 3 for a template. No exporter or an
// unreadable file gives an empty array, while an exception from the export passes through to the
// caller.
QByteArray writtenBytes(DocumentObj &document, int type = 1, const QPixmap &pixmap = QPixmap())
{
    // The folder and its file vanish when the function returns, so the bytes are read back before
    // that.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.vtd"));
    const std::unique_ptr<DocExporter> exporter(createExporter(type, dir.path()));
    if (!exporter)
        return {};
    // The rich document has canvas images on two layers, and the export is asked for all layers
    // rather than the one set next.
    exporter->setAllLayers(true);
    exporter->setLayer(0);
    exporter->setPixmap(pixmap);
    exporter->exportFile(path, &document);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Outcome of one import. The document is present even after a failure, so that tests can look at
// the state a refused file leaves behind. The unique pointer makes the result movable but not
// copyable.
struct ImportResult
{
    std::unique_ptr<DocumentObj> document;
    QString error;
    QStringList messages;
};

// Imports into a fresh document and never lets an importer exception out: its text ends up in
// error, and an empty error means that the file was read. Messages sent before a failure are kept
// too, which shows how far the reading went.
ImportResult importFile(const QString &path, bool readLayers = true, bool readingTemplate = false)
{
    ImportResult result;
    result.document = std::make_unique<DocumentObj>();
    XMLDocImporter importer;
    importer.setReadLayers(readLayers);
    importer.setReadingTemplate(readingTemplate);
    // The signal is overloaded, so the one with a text and a number is picked by signature. The
    // lambda refers to result, which is declared before the importer and therefore outlives the
    // connection.
    QObject::connect(&importer, qOverload<const QString &, int>(&XMLDocImporter::message),
        [&result](const QString &text, int) { result.messages.append(text); });
    try {
        // Only the program's own exception type is caught below. Anything else escapes and breaks
        // the test instead of passing for a refusal.
        importer.import(path, result.document.get(), false);
    } catch (const Velto::Util::Exception &error) {
        result.error = error.message();
    }
    return result;
}

// The path of a file of the folder that now holds the bytes.
QString fileWith(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    // The file object closes, and so flushes, when this function returns; the caller can open the
    // path at once.
    const QString path = dir.filePath(name);
    QFile file(path);
    // Truncating lets a test write one name again and again, as the version loop and the mutation
    // loop do, without leftovers of a longer earlier file.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

// Imports the bytes from a file in a folder of their own.
ImportResult importBytes(const QByteArray &bytes, bool readLayers = true, bool readingTemplate = false)
{
    // The folder has to outlive importFile. It does, because the result is built before the local
    // variables are destroyed.
    QTemporaryDir dir;
    return importFile(fileWith(dir, QStringLiteral("in.vtd"), bytes), readLayers, readingTemplate);
}

// A native file of the version whose document holds one idea.
// Whether two trees hold the same nodes; attributes may come in any order.
bool sameTree(const Velto::Util::XmlNode &a, const Velto::Util::XmlNode &b)
{
    // Kind, tag name, character data and number of attributes come first. The equal number is what
    // makes the one-way attribute check below enough: if each name in a is found in b with the
    // same value, b has no room for another.
    if (a.isElement() != b.isElement() || a.isText() != b.isText() || a.isCDATASection() != b.isCDATASection()
        || a.tagName() != b.tagName() || a.data() != b.data() || a.attributeCount() != b.attributeCount())
        return false;
    for (int i = 0; i < a.attributeCount(); ++i) {
        const QString name = a.attributeName(i).toString();
        if (!b.hasAttribute(name) || b.attribute(name) != a.attributeValue(i))
            return false;
    }
    Velto::Util::XmlNode x = a.firstChild();
    Velto::Util::XmlNode y = b.firstChild();
    // Both child lists are walked in step and the loop stops as soon as either runs out.
    for (; !x.isNull() && !y.isNull(); x = x.nextSibling(), y = y.nextSibling()) {
        if (!sameTree(x, y))
            return false;
    }
    // True only if both lists ended together. With two children against three, y is still set here
    // and the trees differ.
    return x.isNull() && y.isNull();
}

// Builds a small complete file of the given version with one idea titled "one" and the author
// "Ann". The version text goes in unchanged, so "1.19" and "1.19.0" give different files. Other
// tests replace the exact Text and resources pieces of this literal; after a change of their
// spelling those replacements would find nothing and do nothing.
QByteArray fileOfVersion(const QString &version)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Velto version=\"%1\" author=\"Ann\">"
                          "<Node title=\"root\"><Node title=\"document\"><Canvas title=\"canvas\"/>"
                          "<Text title=\"one\"/></Node><Node title=\"resources\"/></Node></Velto>\n")
        .arg(version)
        .toUtf8();
}

// Looks at the direct children of the document node and returns the first idea with the title, or
// null. The cast is checked because the canvas and the links are children there too.
IdeaNode *findIdea(DocumentObj &document, const QString &title)
{
    for (Node *child : document.documentNode()->childNodes()) {
        IdeaNode *idea = IdeaNode::toIdeaNode(child);
        if (idea && idea->title() == title)
            return idea;
    }
    return nullptr;
}

// The format has an alpha channel, which the half-transparent picture of the rich document needs.
QImage filled(int width, int height, const QColor &color)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// A document with something of everything the format stores: ideas of several kinds, links with
// a tip, rich text, embedded data and pictures, two layers with canvas images, changed styles and
// document variables.
void fillRichDocument(LiveDocument &document)
{
    // The centre comes first because the other ideas are made as its children.
    IdeaNode *centre = document.addIdea();
    centre->setTitle_p(QStringLiteral("centre"));
    centre->setCentralIdea_p(0, true, true);
    // The order of the type codes fixes the indices used below: 0 is the text idea, 1 the
    // hyperlink, 2 the image and 3 the reference. The table and the contents idea at 4 and 5 get
    // no content of their own.
    const QList<IdeaNode *> children = document.addChildren(centre,
        { IdeaNode::typeCodeOf(IdeaNode::TextIdea), IdeaNode::typeCodeOf(IdeaNode::HyperlinkIdea),
            IdeaNode::typeCodeOf(IdeaNode::ImageIdea), IdeaNode::typeCodeOf(IdeaNode::ReferenceIdea),
            IdeaNode::typeCodeOf(IdeaNode::TableIdea), IdeaNode::typeCodeOf(IdeaNode::TocIdea) });
    // As the program makes them: with the style's defaults and shape.
    for (IdeaNode *idea : QList<IdeaNode *> { centre } + children)
        idea->fetchSettings(document.documentNode());
    IdeaNode *text = children.at(0);
    text->setTitle_p(QStringLiteral("text & <more>"));
    // A CDATA section ends at the first "]]>", so this body can survive only if the writer splits
    // or escapes that sequence.
    text->setText_p(QStringLiteral("<p>Some <b>bold</b> text ]]> with a CDATA end</p>"));
    text->setTip_p(QStringLiteral("<i>tip</i>"));
    // Both coordinates are exact in binary, so rounding cannot be the cause of a difference after
    // the round trip.
    text->setPosition_p(0, Velto::UIUtil::Vec2D(120.25, -40.5), false, false);
    text->setFillColor_p(QColor(Qt::yellow));
    IdeaNode *hyperlink = children.at(1);
    hyperlink->setURL_p(QUrl(QStringLiteral("https://example.org/a?b=c#d")));
    // The length is given because the data holds a zero byte at which a plain C string would end:
    // 19 characters, the zero and 11 more make 31.
    hyperlink->setFileBlob_p(QByteArray("embedded file bytes\0with a zero", 31));
    children.at(2)->setImage_p(filled(5, 4, QColor(0, 128, 255, 200)));
    using namespace Velto::BibRefLib::BibUtils;
    children.at(3)->setRefFieldValue_p(FieldAuthor, QStringList { "Doe, Jane", "Roe, R." });
    children.at(3)->setRefFieldValue_p(FieldTitle, QStringLiteral("On & off"));

    for (Node *child : document.documentNode()->childNodes()) {
        if (LinkNode *link = LinkNode::toLinkNode(child)) {
            // One tip is enough, and the loop ends with it. The tests that look for it afterwards
            // go over the links instead of relying on a position.
            link->setTip_p(QStringLiteral("<b>link tip</b>"));
            break;
        }
    }
    auto *layered = static_cast<Velto::Document::LayeredNode *>(document.documentNode());
    // The new layer is addressed as index 1 in the lines that follow, for its name and for its
    // canvas image.
    layered->addLayer(0, false, false);
    layered->setLayerName(1, QStringLiteral("second"));
    CanvasNode *canvas = document.canvasNode();
    // Size and colour differ between the two layers, so a test can tell which image was read: 4 by
    // 3 and red belongs to layer 0, 2 by 2 and green to layer 1.
    canvas->setImage_p(0, filled(4, 3, Qt::red));
    canvas->setImage_p(1, filled(2, 2, Qt::green));
    document.addImage(QStringLiteral("picture.png"), filled(3, 3, Qt::blue));
    // The map's area as the canvas keeps it for the ideas placed above.
    canvas->updateRect(0);
    canvas->updateRect(1);

    auto *settings = document.documentSettings().data();
    settings->ideaMapStyle()->setLabelsSize(17);
    settings->ideaMapStyle()->setShowWordCount(true);
    settings->textViewStyle()->setLabelNumbersMaxLevel(4);
    // The two variables have different value types, a number and a list, and are added in the
    // alphabetical order in which names() is later expected.
    document.root()->addVariable_p(QStringLiteral("counted"), QString(), QVariant(42));
    // The second entry holds a semicolon. It must come back as one entry, so a list stored as
    // joined text could not simply be split at that character.
    document.root()->addVariable_p(
        QStringLiteral("listed"), QString(), QVariant(QStringList { "one", "two;three" }));
}

// The first line where the two texts differ, for a readable failure.
QString firstDifference(const QByteArray &a, const QByteArray &b)
{
    // Comparing line by line keeps the report short; a written file may hold very long lines of
    // encoded pictures, of which a part is shown.
    const QList<QByteArray> linesA = a.split('\n');
    const QList<QByteArray> linesB = b.split('\n');
    // Runs to the end of the longer text. Past the end of the shorter one value() gives an empty
    // array, so absent lines count as empty ones.
    for (int i = 0; i < qMax(linesA.size(), linesB.size()); ++i) {
        const QByteArray lineA = linesA.value(i);
        const QByteArray lineB = linesB.value(i);
        if (lineA == lineB)
            continue;
        // Index of the first differing byte, or the length of the shorter line if that one is the
        // beginning of the other.
        int at = 0;
        while (at < lineA.size() && at < lineB.size() && lineA.at(at) == lineB.at(at))
            ++at;
        // Shows up to 80 bytes before the difference and 300 in total. For a difference at byte
        // 500 the excerpt covers bytes 420 to 719; near the start of a line it begins at 0.
        const int from = qMax(0, at - 80);
        // Both excerpts go in with a single arg call. With two calls, a percent sign and digit
        // inside the first excerpt could be taken for the place of the second.
        return QStringLiteral("line %1:\n%2\n%3")
            .arg(i + 1)
            .arg(QString::fromUtf8(lineA.mid(from, 300)), QString::fromUtf8(lineB.mid(from, 300)));
    }
    return QString();
}

} // namespace

// Test functions with a partner ending in _data run once for each row that the partner adds. The
// tests make their own documents and share just the temporary root and the fixtures, so their
// order does not matter.
class TestXMLDocImporter : public QObject
{
    Q_OBJECT

private slots:
    // The test framework calls this before the first test function. Qt takes its temporary path
    // from this variable, so the folders made later lie below the root.
    void initTestCase() { qputenv("TMPDIR", s_tmpRoot); }

    void writeReadWriteGivesTheSameBytes_data();
    void writeReadWriteGivesTheSameBytes();
    void writtenContentReadsBackWithoutLayers();
    void handMadeFileReads();
    void charactersWrittenAsTheyAreReadBack_data();
    void charactersWrittenAsTheyAreReadBack();
    void repeatedIdIsRefused();
    void versions_data();
    void versions();
    void olderVersionPassesTheRemainingSteps();
    void brokenFilesFailWithTheirMessages_data();
    void brokenFilesFailWithTheirMessages();
    void emptyFileIsNoDocument();
    void hostileFilesAreRefused_data();
    void hostileFilesAreRefused();
    void oversizedFileIsRefused();
    void probeBuildsTheTreeWithinTheBounds();
    void failedReadLeavesTheDocumentAsMade();
    void setDocumentVersionStampsMajorAndMinor();
    void readXmlEncodingTakesTheDeclaration();
    void recognisesNativeFiles();
    void previewIsAtMost400By300();
    void listsNativeFiles();
    void mutatedFilesNeverCrash();
    void regressionInputs_data();
    void regressionInputs();
    void tooManyIdeasAreRefused();
    void olderFileBeyondTheBudgetIsRefused();
    void fileIsReadOnce();
    void whatTheUserTypesReadsBack_data();
    void whatTheUserTypesReadsBack();
    void polySurfaceKeepsItsSurfaces();
    void saveRefusesWhatCannotBeOpenedAgain_data();
    void saveRefusesWhatCannotBeOpenedAgain();
    void writtenMarkupIsCountedAsTheReaderCountsIt_data();
    void writtenMarkupIsCountedAsTheReaderCountsIt();
    void savedTreeIsCountedAsTheReaderWouldBuildIt_data();
    void savedTreeIsCountedAsTheReaderWouldBuildIt();
};

void TestXMLDocImporter::writeReadWriteGivesTheSameBytes_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("document") << 1;
    QTest::newRow("template") << 3;
}

void TestXMLDocImporter::writeReadWriteGivesTheSameBytes()
{
    QFETCH(int, type);
    LiveDocument document;
    fillRichDocument(document);
    const QByteArray first = writtenBytes(document, type);
    // Guards the comparison: without an image, a tip and a variable in the first file, two equal
    // files would prove little.
    QVERIFY(first.contains("<Image ") && first.contains("RTFTip") && first.contains("<Variable"));

    // A template is also read as one, so the flag follows the type of the row.
    ImportResult read = importBytes(first, true, type != 1);
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    // Setting all the content during the import must not count as an edit by the user.
    QVERIFY(!read.document->isDirty());
    QCOMPARE(read.document->fileEncoding(), QStringLiteral("UTF-8"));
    // Equal bytes need more than equal content: ids, the order of nodes and attributes, and the
    // text form of numbers have to survive reading as well.
    const QByteArray second = writtenBytes(*read.document, type);
    QVERIFY2(second == first, qPrintable(firstDifference(first, second)));

    // Once more from the document made live, as the document manager has it.
    read.document->setState(2);
    const QByteArray third = writtenBytes(*read.document, type);
    QVERIFY2(third == first, qPrintable(firstDifference(first, third)));
}

void TestXMLDocImporter::writtenContentReadsBackWithoutLayers()
{
    LiveDocument document;
    fillRichDocument(document);
    // The file holds the images of both layers, but it is read with the layer images switched off.
    const ImportResult read = importBytes(writtenBytes(document), false);
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    // The canvas image written without "layer" serves layer 0 when the layer images are not read.
    QCOMPARE(read.document->canvasNode()->image(0).size(), QSize(4, 3));
    QCOMPARE(read.document->canvasNode()->image(0).pixelColor(0, 0), QColor(Qt::red));
    bool tipSeen = false;
    for (Node *child : read.document->documentNode()->childNodes()) {
        // The tip counts on whichever link carries it, because the other links have none.
        if (LinkNode *link = LinkNode::toLinkNode(child))
            tipSeen = tipSeen || link->tip() == QLatin1String("<b>link tip</b>");
    }
    QVERIFY(tipSeen);
    RootNode *root = read.document->root();
    QCOMPARE(root->names(), (QStringList { "counted", "listed" }));
    QCOMPARE(root->value(QStringLiteral("counted")), QVariant(42));
    QCOMPARE(root->value(QStringLiteral("listed")).toStringList(), (QStringList { "one", "two;three" }));
    // The ids of the file stay with the nodes that read them.
    IdeaNode *text = findIdea(*read.document, QStringLiteral("text & <more>"));
    QVERIFY(text);
    QVERIFY(findIdea(document, text->title()));
    // The id is compared with that of the live document, which shows that the reader takes over
    // the stored ids instead of making new ones.
    QCOMPARE(text->id(), findIdea(document, text->title())->id());
    QCOMPARE(read.document->root()->id(), document.root()->id());
}

void TestXMLDocImporter::handMadeFileReads()
{
    // A fixed file, independent of the writer: a mistake that the writer and the reader share
    // would go unnoticed in the round trips.
    const ImportResult read = importFile(dataDir + QStringLiteral("small.vtd"), false);
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    QCOMPARE(read.document->author(), QStringLiteral("Ann & Bob"));
    // Two ideas are counted although the document node has further children, such as the link
    // whose tip is checked below.
    QCOMPARE(read.document->ideaCount(), 2);
    IdeaNode *child = findIdea(*read.document, QStringLiteral("child"));
    QVERIFY(child);
    QCOMPARE(child->id(), QUuid(QStringLiteral("6c1e2d3f-2222-4b9f-8e6d-000000000005")));
    QCOMPARE(child->xy(0).x, 200.0);
    // A value of a type outside the value-type table is not read.
    QCOMPARE(read.document->root()->names(), QStringList { "counted" });
    QCOMPARE(read.document->root()->value(QStringLiteral("counted")), QVariant(7));
    bool tipSeen = false;
    for (Node *node : read.document->documentNode()->childNodes()) {
        if (LinkNode *link = LinkNode::toLinkNode(node))
            tipSeen = link->tip() == QLatin1String("a <b>tip</b>");
    }
    QVERIFY(tipSeen);
}

// Each row swaps the title attribute and the tip section of the fixture. Except for the wide
// reference and the plain row, the rows hold characters that an XML parser may normalise or drop.
void TestXMLDocImporter::charactersWrittenAsTheyAreReadBack_data()
{
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QByteArray>("tip");
    QTest::addColumn<QString>("expectedTitle");
    QTest::addColumn<QString>("expectedTip");
    const QByteArray tip = "<![CDATA[a <b>tip</b>]]>";
    const QString tipText = QStringLiteral("a <b>tip</b>");
    QTest::newRow("plain") << QByteArray("title=\"child\"") << tip << "child" << tipText;
    // Standard attribute normalisation turns a raw tab or line break into a space. The reader is
    // expected to keep them, so the expected title still holds the tab.
    QTest::newRow("tab") << QByteArray("title=\"ch\tild\"") << tip << "ch\tild" << tipText;
    QTest::newRow("line break") << QByteArray("title=\"ch\nild\"") << tip << "ch\nild" << tipText;
    QTest::newRow("single quotes") << QByteArray("title='ch\tild'") << tip << "ch\tild" << tipText;
    // A closing bracket may stand inside a quoted value. The tab behind it still belongs to the
    // attribute, not to text after the tag.
    QTest::newRow("tab behind a closing bracket")
        << QByteArray("title=\"a>b\tc\"") << tip << "a>b\tc" << tipText;
    // A section of nothing but white space is content here and must not be skipped as formatting
    // between tags.
    QTest::newRow("white space section")
        << QByteArray("title=\"child\"") << QByteArray("<![CDATA[ \t ]]>") << "child"
        << " \t ";
    // The code point does not fit into 16 bits and the expected title keeps its lower 16: 0x1F600
    // becomes the single character 0xF600.
    QTest::newRow("wide reference") << QByteArray("title=\"&#x1F600;\"") << tip << QString(QChar(0xF600))
                                    << tipText;
}

// Characters the writer never writes as they are, read as the file holds them.
void TestXMLDocImporter::charactersWrittenAsTheyAreReadBack()
{
    QFETCH(QByteArray, title);
    QFETCH(QByteArray, tip);
    QFETCH(QString, expectedTitle);
    QFETCH(QString, expectedTip);
    QFile file(dataDir + QStringLiteral("small.vtd"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    // Both patterns must match the fixture letter by letter, since a replacement that finds
    // nothing leaves the file as it is. The "plain" row puts the same text back and so serves as
    // the baseline.
    bytes.replace("title=\"child\"", title);
    bytes.replace("<![CDATA[a <b>tip</b>]]>", tip);
    const ImportResult read = importBytes(bytes, false);
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    QVERIFY(findIdea(*read.document, expectedTitle));
    QString tipRead;
    // With several links the last one would decide; the fixture's tip is looked for through this
    // loop alone.
    for (Node *node : read.document->documentNode()->childNodes()) {
        if (LinkNode *link = LinkNode::toLinkNode(node))
            tipRead = link->tip();
    }
    QCOMPARE(tipRead, expectedTip);
}

void TestXMLDocImporter::repeatedIdIsRefused()
{
    QByteArray bytes = fileOfVersion(QStringLiteral("1.19"));
    const QString id = QStringLiteral("0aa12b34-0000-4000-8000-000000000001");
    // Two ideas of different types get the same id. The single arg call fills both places, since
    // each of them is marked with the same number.
    bytes.replace("<Text title=\"one\"/>",
        QStringLiteral("<Text id=\"%1\" title=\"one\"/><Hyperlink id=\"%1\"/>").arg(id).toUtf8());
    const ImportResult read = importBytes(bytes);
    // The beginning and the end of the message are checked separately because the path in between
    // lies in a temporary folder with a random name.
    QVERIFY2(read.error.endsWith(QStringLiteral(
                 "Document contains multiple instances of the same UUID {%1} of type Hyperlink")
                                     .arg(id)),
        qPrintable(read.error));
    QVERIFY(read.error.startsWith(QStringLiteral("Failed to read '")));
    // The first of the two ideas was valid by itself, but nothing of a refused file may stay in
    // the document.
    QCOMPARE(read.document->ideaCount(), 0);
}

// The rows surround 1.19.0, the newest version the reader knows. The third number counts as well:
// 1.19.1 is already too new. Versions starting with 0 are refused for their age, with a different
// message.
void TestXMLDocImporter::versions_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("reads");
    QTest::newRow("1.19") << "1.19" << true;
    QTest::newRow("1.19.0") << "1.19.0" << true;
    QTest::newRow("1.19.1") << "1.19.1" << false;
    QTest::newRow("1.20") << "1.20" << false;
    QTest::newRow("2.0") << "2.0" << false;
    QTest::newRow("0.5") << "0.5" << false;
    QTest::newRow("0.9.9") << "0.9.9" << false;
}

void TestXMLDocImporter::versions()
{
    QFETCH(QString, version);
    QFETCH(bool, reads);
    const ImportResult read = importBytes(fileOfVersion(version));
    // No row may start a conversion: the versions are either current or refused before that step.
    for (const QString &message : read.messages)
        QVERIFY2(!message.startsWith(QLatin1String("Converting")), qPrintable(message));
    if (reads) {
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QCOMPARE(read.document->author(), QStringLiteral("Ann"));
        QVERIFY(findIdea(*read.document, QStringLiteral("one")));
        return;
    }
    QVERIFY(!read.error.isEmpty());
    QCOMPARE(read.document->ideaCount(), 0);
    // Too old and too new differ by the first digit in these rows, and the old ones get a message
    // that names the format version.
    if (version.startsWith(QLatin1Char('0'))) {
        QVERIFY2(
            read.error.contains(
                QStringLiteral("format version %1")
                    .arg(version.count(QLatin1Char('.')) == 1 ? version + QStringLiteral(".0") : version)),
            qPrintable(read.error));
        return;
    }
    // The message for newer files has three parts: what is wrong, the two versions and what the
    // user can do.
    const QStringList lines = read.error.split(QStringLiteral("<br>"));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0),
        QStringLiteral("This file has been written with a program that is newer than this one."));
    // The line with the versions is compared in full for one row only; the file's version again
    // appears with three numbers.
    if (version == QLatin1String("1.20"))
        QCOMPARE(lines.at(1),
            QStringLiteral(
                "(Program document reader version (1.19.0) is older than file version (1.20.0).)"));
    QCOMPARE(lines.at(2), QStringLiteral("You need to update the program to be able to read this file."));
}

// Checks which conversion steps run by the messages they send, since each step names the version
// it starts from and the one it leads to.
void TestXMLDocImporter::olderVersionPassesTheRemainingSteps()
{
    QTemporaryDir dir;
    // The third number does not change the path through the steps: 1.17.3 is announced as 1.17 and
    // passes the same two conversions.
    for (const char *version : { "1.17", "1.17.3" }) {
        const QString path = fileWith(dir, QStringLiteral("old.vtd"), fileOfVersion(QLatin1String(version)));
        const ImportResult read = importFile(path);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QStringList converting;
        for (const QString &message : read.messages) {
            if (message.startsWith(QLatin1String("Converting")))
                converting.append(message);
        }
        QCOMPARE(converting,
            (QStringList { QStringLiteral("Converting %1 from version 1.17 to version 1.18...").arg(path),
                QStringLiteral("Converting %1 from version 1.18 to version 1.19...").arg(path) }));
        // Conversion lies between reading and parsing, so its messages may be neither the first
        // nor the last.
        QCOMPARE(read.messages.first(), QStringLiteral("Reading %1...").arg(path));
        QCOMPARE(read.messages.last(), QStringLiteral("Parsing %1 done.").arg(path));
    }
    // A file at 1.0 passes every step.
    const ImportResult first = importBytes(fileOfVersion(QStringLiteral("1.0")));
    QVERIFY2(first.error.isEmpty(), qPrintable(first.error));
    int steps = 0;
    for (const QString &message : first.messages)
        steps += message.startsWith(QLatin1String("Converting")) ? 1 : 0;
    // There is one step for each minor version, from 1.0 to 1.1 up to 1.18 to 1.19, which makes
    // 19.
    QCOMPARE(steps, 19);
}

void TestXMLDocImporter::brokenFilesFailWithTheirMessages_data()
{
    QTest::addColumn<QString>("fixture");
    // The text holds a place for the path, filled in by the test. It is compared as the beginning
    // of the message, which is why the first row can stop before the column number.
    QTest::addColumn<QString>("expected");
    QTest::newRow("broken tag at line 30")
        << "brokentag.vtd"
        << "Failed to determine file version '%1'\nFailed to parse file.\nFatal error on line 30 column ";
    // This file has a readable version, so it gets past the probe and fails later, at the root
    // element, with a differently built message.
    QTest::newRow("other root") << "otherroot.vtd"
                                << "Failed to read '%1'<br>\nFailed to find 'Velto' node when parsing XML";
    QTest::newRow("missing") << "nosuchfile.vtd"
                             << "Failed to determine file version '%1'\nFailed to find file %1";
}

void TestXMLDocImporter::brokenFilesFailWithTheirMessages()
{
    QFETCH(QString, fixture);
    QFETCH(QString, expected);
    const QString path = dataDir + fixture;
    const ImportResult read = importFile(path);
    QVERIFY2(read.error.startsWith(expected.arg(path)), qPrintable(read.error));
    // The probe fails before anything is parsed: the document never hears of the file.
    if (!fixture.startsWith(QLatin1String("other")))
        QVERIFY(!read.messages.contains(QStringLiteral("Parsing %1...").arg(path)));
    // The import starts from a document without nodes, and a failure must not leave a half-built
    // root in it.
    QCOMPARE(read.document->rootNode(), nullptr);
}

// An empty file gets its own message rather than a parse error, and the quick checks for type and
// preview answer without an exception.
void TestXMLDocImporter::emptyFileIsNoDocument()
{
    QTemporaryDir dir;
    const QString path = fileWith(dir, QStringLiteral("empty.vtd"), QByteArray());
    const ImportResult read = importFile(path);
    QCOMPARE(read.error, QStringLiteral("The file %1 is empty.").arg(path));
    QCOMPARE(read.document->rootNode(), nullptr);
    QVERIFY(!isNativeDocument(path));
    QVERIFY(readPreviewImage(path).isNull());
}

void TestXMLDocImporter::hostileFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    // The root and 300 nested elements make 301 levels, well past the limit of 256. The markup is
    // otherwise well formed, so nothing but the depth can cause the refusal.
    const QByteArray deep = "<Velto version=\"1.19\">" + QByteArray("<a>").repeated(300)
        + QByteArray("</a>").repeated(300) + "</Velto>";
    QTest::newRow("deep") << deep << "nests elements deeper than 256 levels";
    // The declaration alone is enough for a refusal, even though it defines no entity.
    QTest::newRow("doctype") << QByteArray(
        "<?xml version=\"1.0\"?>\n<!DOCTYPE Velto>\n<Velto version=\"1.19\"/>")
                             << "document type or entity declaration";
    // Here b stands for ten times a, or 100 characters, and the attribute uses it three times. The
    // expected message speaks of the declaration, so the refusal does not depend on how far the
    // entities would grow.
    QTest::newRow("entities") << QByteArray(
        "<?xml version=\"1.0\"?>\n<!DOCTYPE Velto [<!ENTITY a \"aaaaaaaaaa\">"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>\n"
        "<Velto version=\"1.19\" author=\"&b;&b;&b;\"/>")
                              << "document type or entity declaration";
    QByteArray many = "<Velto version=\"1.19\">";
    // The children alone just reach the limit, and the root element is the one too many.
    many += QByteArray("<a/>").repeated(NativeFileLimits::maxElements);
    many += "</Velto>";
    QTest::newRow("many elements") << many << "holds more than 5000000 elements";
}

void TestXMLDocImporter::hostileFilesAreRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    const ImportResult read = importBytes(bytes);
    QVERIFY2(read.error.contains(expected) && read.error.contains(QLatin1String("is not read")),
        qPrintable(read.error));
    // Refused before the DOM: the document reader never ran.
    for (const QString &message : read.messages)
        QVERIFY2(!message.startsWith(QLatin1String("Parsing")), qPrintable(message));
    QCOMPARE(read.document->rootNode(), nullptr);
}

void TestXMLDocImporter::oversizedFileIsRefused()
{
    QTemporaryDir dir;
    // The beginning is a valid current document, so the size is what the refusal rests on.
    const QString path = fileWith(dir, QStringLiteral("huge.vtd"), fileOfVersion(QStringLiteral("1.19")));
    // Sparse: the file claims the size without taking the disk space.
    QVERIFY(QFile::resize(path, NativeFileLimits::maxFileSize + 1));
    const ImportResult read = importFile(path);
    QCOMPARE(read.error, QStringLiteral("The file %1 is larger than 512 MiB and is not read.").arg(path));
    // The quick checks have to respect the same size limit, because they too are called on files
    // nobody has looked at yet.
    QVERIFY(!isNativeDocument(path));
    QVERIFY(readPreviewImage(path).isNull());
}

void TestXMLDocImporter::probeBuildsTheTreeWithinTheBounds()
{
    QTemporaryDir dir;
    // The probe builds the tree the stream parser's DOM held.
    const QString small = dataDir + QStringLiteral("small.vtd");
    Velto::Util::XmlTree built;
    // With a tree as second argument the reader builds the nodes in the same pass in which it
    // finds the version.
    QCOMPARE(XMLDocVersionReader().read(small, &built).minor(), 19);
    QFile file(small);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&file);
    QDomDocument dom;
    // Namespace processing is off, so the names stay as they are spelled in the file and can be
    // compared directly.
    QVERIFY(dom.setContent(&reader, false));
    QVERIFY(sameTree(built.document(), Velto::Util::XmlTree::fromDom(dom).document()));

    // Refused at the bound: nothing below it was built.
    const QString deep = fileWith(dir, QStringLiteral("deep.vtd"),
        "<Velto version=\"1.19\">" + QByteArray("<a>").repeated(300) + QByteArray("</a>").repeated(300)
            + "</Velto>");
    Velto::Util::XmlTree partial;
    // The reader is a named object here because it is asked afterwards why it stopped.
    XMLDocVersionReader probe;
    QVERIFY_EXCEPTION_THROWN(probe.read(deep, &partial), Velto::Util::Exception);
    QVERIFY(probe.limitBroken());
    int depth = 0;
    // Follows the first child element down from the root, which counts as level 1. The tree built
    // so far ends exactly at the limit: the root and 255 nested elements.
    for (Velto::Util::XmlNode at = partial.documentElement(); !at.isNull(); at = at.firstChildElement())
        ++depth;
    QCOMPARE(depth, NativeFileLimits::maxDepth);
}

void TestXMLDocImporter::failedReadLeavesTheDocumentAsMade()
{
    LiveDocument made;
    // The file declares UTF-8, so a different encoding shows whether the import has touched this
    // field.
    made.setFileEncoding(QStringLiteral("latin1"));
    // The nodes themselves are remembered, not copies. The later comparison of pointers would
    // notice nodes replaced by equal ones.
    const QVector<Node *> skeleton = made.rootNode()->childNodes();
    const QUuid rootId = made.rootNode()->id();
    QByteArray bytes = fileOfVersion(QStringLiteral("1.19"));
    const QString id = QStringLiteral("0aa12b34-0000-4000-8000-000000000002");
    // The repeated id stands at the very end of the file, behind the root's attributes, the idea
    // and the settings. The failure therefore comes late, when there is the most to take back.
    bytes.replace("<Node title=\"resources\"/>",
        QStringLiteral(
            "<DocumentSettings/><Node title=\"resources\"><Blob id=\"%1\"/><Blob id=\"%1\"/></Node>")
            .arg(id)
            .toUtf8());
    // These attributes would lock and rename the document if they were applied before the failure.
    bytes.replace("<Velto ", "<Velto locked=\"true\" title=\"changed\" ");
    QTemporaryDir dir;
    const QString path = fileWith(dir, QStringLiteral("bad.vtd"), bytes);
    XMLDocImporter importer;
    QVERIFY_EXCEPTION_THROWN(importer.import(path, &made, false), Velto::Util::Exception);
    QCOMPARE(made.ideaCount(), 0);
    // The file names "Ann" as author, so an empty author shows that the value did not get through.
    QCOMPARE(made.author(), QString());
    QCOMPARE(made.title(), QString());
    QVERIFY(!made.isLocked());
    QVERIFY(!made.isDirty());
    QCOMPARE(made.fileEncoding(), QStringLiteral("latin1"));
    QCOMPARE(made.rootNode()->id(), rootId);
    QCOMPARE(made.rootNode()->childNodes(), skeleton);
    // The first of the two blobs had a free id, yet it may not stay either.
    QCOMPARE(made.resourcesNode()->childNodes().size(), 0);
}

void TestXMLDocImporter::setDocumentVersionStampsMajorAndMinor()
{
    QDomDocument dom;
    // Three elements of the name cover the cases: the root with a version, a nested one without,
    // and a nested one with another version.
    QVERIFY(dom.setContent(
        QStringLiteral("<Velto version=\"1.17\"><Node><Velto/><Velto version=\"1.2\"/></Node></Velto>")));
    QVERIFY(setDocumentVersion(dom, Velto::Util::VersionId(1, 18, 4)));
    const QDomNodeList elements = dom.elementsByTagName(QStringLiteral("Velto"));
    // Only the first two numbers are written; the 4 of 1.18.4 is dropped.
    QCOMPARE(elements.at(0).toElement().attribute(QStringLiteral("version")), QStringLiteral("1.18"));
    // An element that had no version does not receive one.
    QVERIFY(!elements.at(1).toElement().hasAttribute(QStringLiteral("version")));
    QCOMPARE(elements.at(2).toElement().attribute(QStringLiteral("version")), QStringLiteral("1.18"));
    // The first call has already written "1.18" wherever a version stood, so this one has nothing
    // to change and says so with false.
    QVERIFY(!setDocumentVersion(dom, Velto::Util::VersionId(1, 18, 0)));
}

// The function takes the text of a file's beginning. Either kind of quote is accepted, and the
// result is empty when the declaration names no encoding or when there is no declaration.
void TestXMLDocImporter::readXmlEncodingTakesTheDeclaration()
{
    QCOMPARE(readXmlEncoding(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")),
        QStringLiteral("UTF-8"));
    QCOMPARE(readXmlEncoding(QStringLiteral("<?xml version='1.0' encoding='ISO-8859-1'?>")),
        QStringLiteral("ISO-8859-1"));
    QCOMPARE(readXmlEncoding(QStringLiteral("<?xml version=\"1.0\"?>")), QString());
    QCOMPARE(readXmlEncoding(QStringLiteral("<Velto version=\"1.19\">")), QString());
}

void TestXMLDocImporter::recognisesNativeFiles()
{
    QTemporaryDir dir;
    QVERIFY(isNativeDocument(fileWith(dir, QStringLiteral("a.vtd"), fileOfVersion(QStringLiteral("1.19")))));
    // An older version still counts as native because it can be converted, while the one below 1.0
    // in the next check does not.
    QVERIFY(isNativeDocument(fileWith(dir, QStringLiteral("b.vtd"), fileOfVersion(QStringLiteral("1.3")))));
    QVERIFY(!isNativeDocument(fileWith(dir, QStringLiteral("c.vtd"), fileOfVersion(QStringLiteral("0.5")))));
    QVERIFY(!isNativeDocument(fileWith(dir, QStringLiteral("page.html"),
        "<html><head><title>Page</title></head><body><p>Hello</p></body></html>")));
    QVERIFY(!isNativeDocument(dir.filePath(QStringLiteral("missing.vtd"))));
    // A version written with two numbers gets 0 as its third.
    QCOMPARE(readDocumentVersion(dir.filePath(QStringLiteral("b.vtd"))), Velto::Util::VersionId(1, 3, 0));

    const std::unique_ptr<DocImporter> importer(createImporter(1));
    QVERIFY(importer);
    QCOMPARE(importer->description(), QStringLiteral("Corvane Document"));
    QCOMPARE(importer->filter(), QStringLiteral("Corvane Documents (*.vtd)"));
    QCOMPARE(importer->extensions(), nativeExtensions());
    QCOMPARE(nativeExtensions().size(), 14);
    // The filter of the import dialog and the list of patterns must name the same endings in the
    // same order; the filter joins them with blanks.
    QCOMPARE(importerFilter(1).split(QLatin1Char(' ')), nativeFilePatterns());
}

void TestXMLDocImporter::previewIsAtMost400By300()
{
    LiveDocument document;
    QPixmap pixmap(800, 500);
    pixmap.fill(Qt::darkCyan);
    QTemporaryDir dir;
    const QString path = fileWith(dir, QStringLiteral("preview.vtd"), writtenBytes(document, 1, pixmap));
    const QImage preview = readPreviewImage(path);
    // The factors for 800 by 500 are 400/800 = 0.5 and 300/500 = 0.6. The smaller one applies to
    // both sides, which gives 400 by 250 and keeps the proportions.
    QCOMPARE(preview.size(), QSize(400, 250));
    QCOMPARE(preview.pixelColor(10, 10), QColor(Qt::darkCyan));

    // A preview larger than the writer makes is cut down to the bounds.
    const QString big = fileWith(dir, QStringLiteral("big.vtd"),
        QStringLiteral("<Velto version=\"1.19\"><Preview format=\"png\"><![CDATA[%1]]></Preview></Velto>")
            .arg(Velto::UIUtil::imageToCompressedBase64(filled(900, 900, Qt::black), QStringLiteral("PNG")))
            .toUtf8());
    // For a square the height decides: 300/900 is smaller than 400/900, so both sides become 300.
    QCOMPARE(readPreviewImage(big).size(), QSize(300, 300));
    // A file that cannot be parsed or opened gives a null image rather than an exception.
    QVERIFY(readPreviewImage(dataDir + QStringLiteral("brokentag.vtd")).isNull());
    QVERIFY(readPreviewImage(dir.filePath(QStringLiteral("missing.vtd"))).isNull());
}

void TestXMLDocImporter::listsNativeFiles()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("sub/deeper")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("other")));
    for (const char *name :
        { "top.vtd", "sub/b.vtt", "sub/a.mld", "sub/notes.txt", "sub/deeper/c.vtd", "other/d.pnd" }) {
        // Empty files are enough, because the listing goes by folder and file ending and does not
        // open them.
        fileWith(dir, QLatin1String(name), QByteArray());
    }
    // An entry already in the list must survive, since the results are appended.
    QStringList listed { QStringLiteral("kept") };
    // Covers exactly one level: top.vtd lies too high and sub/deeper/c.vtd too low, and the text
    // file has no native ending. The result is sorted, with "other" before "sub" and a.mld before
    // b.vtt, although they were created in another order.
    listNativeFilesInSubfolders(dir.path(), listed);
    QCOMPARE(listed,
        (QStringList { QStringLiteral("kept"), dir.filePath(QStringLiteral("other/d.pnd")),
            dir.filePath(QStringLiteral("sub/a.mld")), dir.filePath(QStringLiteral("sub/b.vtt")) }));
    QStringList direct;
    listNativeFiles(dir.path(), direct);
    QCOMPARE(direct, QStringList { dir.filePath(QStringLiteral("top.vtd")) });
    // A folder that does not exist adds nothing and raises no error, so the one entry from before
    // remains.
    listNativeFiles(dir.filePath(QStringLiteral("nowhere")), direct);
    QCOMPARE(direct.size(), 1);
}

// Damaged versions of real files: cut short, with flipped bits, and with elements spliced into
// other places. None may crash or hang the reader; each either reads or fails with a message.
// Inputs that once did are kept under tests/data/nativereader/fuzz and read first.
void TestXMLDocImporter::mutatedFilesNeverCrash()
{
    QDir regressions(dataDir + QStringLiteral("fuzz"));
    const QStringList kept = regressions.entryList(QDir::Files, QDir::Name);
    for (const QString &name : kept) {
        const ImportResult read = importFile(regressions.filePath(name));
        // Whether the file is read or refused does not matter here; arriving at this line without
        // a crash is the result.
        QVERIFY(read.document);
    }

    LiveDocument document;
    fillRichDocument(document);
    QList<QByteArray> seeds { writtenBytes(document), writtenBytes(document, 3) };
    // The hand-made files of older versions lead the mutations through the conversion steps.
    QStringList seedFiles { dataDir + QStringLiteral("small.vtd"),
        dataDir + QStringLiteral("brokentag.vtd") };
    listNativeFiles(QStringLiteral(VELTO_TEST_DATA_DIR "/conversion"), seedFiles);
    for (const QString &name : qAsConst(seedFiles)) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        seeds.append(file.readAll());
    }
    // Two exported and two named files make four seeds, so this fails if the conversion folder
    // contributed none.
    QVERIFY(seeds.size() > 4);

    // The fixed seed gives the same sequence of mutations in every run; only the number reached
    // depends on the speed of the machine.
    QRandomGenerator random(20261213);
    QElapsedTimer timer;
    timer.start();
    int runs = 0;
    QTemporaryDir dir;
    // Bounded by time rather than count: the sanitizer build is slow and the machine shared. A longer
    // search sets VELTO_FUZZ_SECONDS.
    const qint64 milliseconds = 1000 * qEnvironmentVariableIntValue("VELTO_FUZZ_SECONDS");
    // Without the variable the value is 0 and the minimum of 4000 ms applies; a value of 60 gives
    // 60000 ms.
    while (timer.elapsed() < qMax<qint64>(4000, milliseconds)) {
        const QByteArray bytes = mutatedBytes(seeds.at(int(random.bounded(seeds.size()))), random);
        const ImportResult read
            = importFile(fileWith(dir, QStringLiteral("mutated.vtd"), bytes), random.bounded(2) == 0);
        QVERIFY(read.document);
        // A damaged file that was accepted is also written again, because a strange value may do
        // harm only when it is saved.
        if (read.error.isEmpty())
            writtenBytes(*read.document);
        ++runs;
    }
    qInfo("%d mutated files read", runs);
    QVERIFY(runs > 0);
}

// An empty error stands for an input that has to be read; otherwise the column holds the end of
// the expected message.
void TestXMLDocImporter::regressionInputs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    QTest::newRow("frame width") << "framewidth.vtd" << QString();
    QTest::newRow("layers") << "layers.vtd"
                            << "The document names more than 256 layers and is not read.";
    QTest::newRow("pictures") << "pictures.vtd"
                              << "Read with its embedded files and pictures, the data would take more than "
                                 "1024 MiB of memory; it is not read.";
}

// The kept inputs (tests/data/nativereader/fuzz, made by makefixtures.py) read or fail as they should.
void TestXMLDocImporter::regressionInputs()
{
    QFETCH(QString, name);
    QFETCH(QString, error);
    const ImportResult read = importFile(dataDir + QStringLiteral("fuzz/") + name);
    if (error.isEmpty()) {
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        IdeaNode *picture = findIdea(*read.document, QStringLiteral("p1"));
        QVERIFY(picture);
        // The width stored in the file is cut to the maximum while reading.
        QCOMPARE(picture->frameWidth(), IdeaNode::maxFrameWidth);
        // The frame surrounds the 2 by 2 picture on both sides, so each side measures 2 plus twice
        // the width. With an unlimited width this image could take any amount of memory.
        const QSize framed = picture->framedImage().size();
        QCOMPARE(framed, QSize(2 + 2 * IdeaNode::maxFrameWidth, 2 + 2 * IdeaNode::maxFrameWidth));
    } else {
        QVERIFY2(read.error.endsWith(error), qPrintable(read.error + QLatin1Char('|') + error));
        QCOMPARE(read.document->ideaCount(), 0);
    }
}

void TestXMLDocImporter::tooManyIdeasAreRefused()
{
    QByteArray bytes = fileOfVersion(QStringLiteral("1.19"));
    // The one idea is replaced by one more than allowed, so the count is passed by a single idea.
    bytes.replace(
        "<Text title=\"one\"/>", QByteArray("<Text/>").repeated(Velto::Document::NodeReadUnit::maxIdeas + 1));
    const ImportResult read = importBytes(bytes);
    QVERIFY2(read.error.contains(QStringLiteral("ideas and is not read.")), qPrintable(read.error));
    QCOMPARE(read.document->ideaCount(), 0);
}

// An older file takes the classic parser, whose tree costs far more than the file: 16 MB of small
// elements would take 1.5 GB.
void TestXMLDocImporter::olderFileBeyondTheBudgetIsRefused()
{
    QByteArray bytes = fileOfVersion(QStringLiteral("1.5"));
    // Each element takes 9 bytes, about 16 MB together. At roughly 600 bytes an attribute, the 1.8
    // million attributes alone need 1,080,000,000 bytes, more than the 1,073,741,824 of the
    // budget. The number of elements stays below its own limit of 5 million.
    bytes.replace("<Node title=\"resources\"/>",
        "<Node title=\"resources\">" + QByteArray("<a b=\"\"/>").repeated(1800000) + "</Node>");
    const ImportResult read = importBytes(bytes);
    QVERIFY2(read.error.endsWith(QLatin1String("MiB of memory; it is not read.")), qPrintable(read.error));
    // The refusal has to come before the first conversion, since converting needs the costly tree.
    for (const QString &message : read.messages)
        QVERIFY2(!message.startsWith(QLatin1String("Converting")), qPrintable(message));
}

// A named pipe that serves a harmless document to the first open and deep nesting to any later one:
// the import reads the bytes once.
void TestXMLDocImporter::fileIsReadOnce()
{
    QTemporaryDir dir;
    // The system calls below take a path in the local 8-bit encoding, so it is converted once and
    // turned back for the import.
    const QByteArray path = dir.filePath(QStringLiteral("pipe.vtd")).toLocal8Bit();
    QVERIFY(mkfifo(path.constData(), 0600) == 0);
    const QByteArray harmless = fileOfVersion(QStringLiteral("1.19"));
    // A second pass over the file would meet this nesting and fail, which makes a repeated read
    // visible as an error.
    const QByteArray deep = "<Velto version=\"1.19\">" + QByteArray("<a>").repeated(200000) + "</Velto>";
    // A reader that closes early must not end the test.
    const auto oldPipeHandler = signal(SIGPIPE, SIG_IGN);
    // Both values are shared between the serving thread and the test and are therefore atomic.
    std::atomic<bool> done { false };
    std::atomic<int> served { 0 };
    std::thread server([&] {
        while (!done) {
            // Non-blocking: without a reader the open fails, and the loop can end.
            const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
            if (fd < 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            // Once a reader is there, writing may block again. Otherwise a full pipe would make
            // the write fail and look like a reader that has left.
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            // Only bytes a reader took count: a reader that closes early ends the write.
            const QByteArray &bytes = served == 0 ? harmless : deep;
            qint64 at = 0;
            while (at < bytes.size()) {
                // A pipe may take just a part of the data at a time, so the loop goes on from the
                // position reached.
                const ssize_t wrote = ::write(fd, bytes.constData() + at, size_t(bytes.size() - at));
                if (wrote <= 0)
                    break;
                at += wrote;
            }
            ::close(fd);
            // A reader that leaves halfway does not count, and the next one still gets the
            // harmless document.
            if (at == bytes.size())
                ++served;
            // The next open is another reader's only once this one has closed its end.
            for (int again = ::open(path.constData(), O_WRONLY | O_NONBLOCK); again >= 0 && !done;
                 again = ::open(path.constData(), O_WRONLY | O_NONBLOCK)) {
                ::close(again);
                // Opening succeeds as long as the reader holds its end, so this waits in short
                // steps until it fails or the import is over.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    });
    const ImportResult read = importFile(QString::fromLocal8Bit(path));
    // Set before the join, because the thread leaves its loops on this flag alone.
    done = true;
    server.join();
    // Restored only after the thread has ended; with the default action, a write to a pipe without
    // a reader would end the process.
    signal(SIGPIPE, oldPipeHandler);
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    QVERIFY(findIdea(*read.document, QStringLiteral("one")));
    QCOMPARE(served.load(), 1);
}

void TestXMLDocImporter::whatTheUserTypesReadsBack_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // The literals are split because a hex escape takes up every hex digit that follows: written
    // together, \x01b would be one character.
    QTest::newRow("controls") << QStringLiteral("a\x01"
                                                "b\x1f"
                                                "c\x0b")
                              << QStringLiteral("abc");
    // The length is given because the conversion would otherwise stop at the zero.
    QTest::newRow("zero") << QString::fromUtf16(u"x\u0000y", 3) << QStringLiteral("xy");
    QTest::newRow("non-characters") << QString::fromUtf16(u"p\uffffq\ufffe") << QStringLiteral("pq");
    // Half of a surrogate pair is no character and has no valid UTF-8 form, so it is left out.
    QTest::newRow("lone surrogate") << QString::fromUtf16(u"s\xd800t") << QStringLiteral("st");
    // These must all survive. A raw carriage return would be read back as a line feed, the emoji
    // is a valid surrogate pair, and U+FFFD is the last character XML allows before the two
    // non-characters of the row above.
    QTest::newRow("kept") << QString::fromUtf16(u"tab\tline\ncr\r\U0001F600 \ufffd]]>")
                          << QString::fromUtf16(u"tab\tline\ncr\r\U0001F600 \ufffd]]>");
}

// Whatever a title, body or tip holds, the written file opens again, with only what XML cannot hold
// left out.
void TestXMLDocImporter::whatTheUserTypesReadsBack()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    LiveDocument document;
    IdeaNode *idea = document.addIdea();
    // The prefix gives the idea a title by which it is found again, whatever is left of the typed
    // text.
    idea->setTitle_p(QStringLiteral("idea") + typed);
    idea->setText_p(typed);
    idea->setTip_p(typed);
    document.setNotes(typed);
    QTemporaryDir dir;
    const QString path = fileWith(dir, QStringLiteral("typed.vtd"), writtenBytes(document));
    const ImportResult read = importFile(path);
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    IdeaNode *back = findIdea(*read.document, QStringLiteral("idea") + kept);
    QVERIFY(back);
    QCOMPARE(back->text(), kept);
    QCOMPARE(back->tip(), kept);
    QCOMPARE(read.document->notes(), kept);
}

// A drawn poly-surface keeps its surfaces and their shades, and its silhouette, through save and open.
void TestXMLDocImporter::polySurfaceKeepsItsSurfaces()
{
    QByteArray bytes = fileOfVersion(QStringLiteral("1.19"));
    // A triangle with two surfaces whose shades have opposite signs, so a lost sign or a changed
    // order would show.
    bytes.replace("<Node title=\"resources\"/>",
        "<Node title=\"resources\"><Shape title=\"mine\"><ShapePolySurface name=\"mine\""
        " polygon=\"-0.5,-0.5 0.5,-0.5 0,0.5 \"><Surface points=\"-0.5,-0.5 0,0 0,0.5 \" darkness=\"30\"/>"
        "<Surface points=\"0.5,-0.5 0,0 0,0.5 \" darkness=\"-20\"/></ShapePolySurface></Shape></Node>");
    // Returns the shape of the first shape node, or null if it is of another kind or there is no
    // such node. The pointer leads into the document, so both import results are kept until the
    // final comparison.
    const auto surfaceOf = [](DocumentObj &document) -> const Velto::ShapeLib::ShapePolySurface * {
        for (Node *node : document.resourcesNode()->childNodes()) {
            if (auto *shapeNode = Velto::Document::ShapeNode::toShapeNode(node))
                return dynamic_cast<const Velto::ShapeLib::ShapePolySurface *>(shapeNode->shape());
        }
        return nullptr;
    };
    const ImportResult first = importBytes(bytes);
    QVERIFY2(first.error.isEmpty(), qPrintable(first.error));
    const Velto::ShapeLib::ShapePolySurface *drawn = surfaceOf(*first.document);
    QVERIFY(drawn);
    QCOMPARE(drawn->surfaces().size(), 2);
    QCOMPARE(drawn->darkness(), (QVector<qint32> { 30, -20 }));
    QCOMPARE(drawn->silhouette().count(), 3);
    const ImportResult again = importBytes(writtenBytes(*first.document));
    QVERIFY2(again.error.isEmpty(), qPrintable(again.error));
    const Velto::ShapeLib::ShapePolySurface *back = surfaceOf(*again.document);
    QVERIFY(back);
    QVERIFY(back->isEqual(drawn));
}

// The writer refuses, before it writes, a document the reader would refuse; the old file stays.
void TestXMLDocImporter::saveRefusesWhatCannotBeOpenedAgain_data()
{
    // The kind selects how the document is built: 0 embeds a file, 1 adds several pictures that
    // are each acceptable, and 2 adds one picture that is too large.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("embedded file") << 0 << "embedded file or animation larger than 256 MiB";
    // Four of these already fill the read's budget with their pixels.
    QTest::newRow("pictures past the read's budget")
        << 1 << "embedded files and pictures would take more than 1024 MiB";
    QTest::newRow("picture the reader does not decode") << 2 << "picture of more than 64 megapixels";
}

void TestXMLDocImporter::saveRefusesWhatCannotBeOpenedAgain()
{
    QFETCH(int, kind);
    QFETCH(QString, reason);
    LiveDocument document;
    if (kind == 0) {
        IdeaNode *idea = document.addIdea();
        idea->setURL_p(QUrl::fromLocalFile(QStringLiteral("/tmp/big.bin")));
        // One byte more than an embedded file may have.
        idea->setFileBlob_p(QByteArray(int(NativeFileLimits::maxEmbeddedFileSize + 1), 'x'));
    } else {
        // 8192 by 8192 is exactly 64 times 1,048,576 pixels, at 4 bytes each 256 MiB. Four such
        // pictures make 1024 MiB and the fifth exceeds the budget, while a single one with one
        // more column is beyond the limit for a picture.
        const int side = 8192;
        QImage picture(kind == 1 ? side : side + 1, side, QImage::Format_RGB32);
        picture.fill(Qt::white);
        for (int i = 0; i < (kind == 1 ? 5 : 1); ++i)
            document.addIdea(IdeaNode::typeCodeOf(IdeaNode::ImageIdea))->setImage_p(picture);
    }
    QTemporaryDir dir;
    // The target already exists, so the test can see whether a refused save touches it.
    const QString path = fileWith(dir, QStringLiteral("kept.vtd"), fileOfVersion(QStringLiteral("1.19")));
    const std::unique_ptr<DocExporter> exporter(createExporter(1, dir.path()));
    QString error;
    try {
        exporter->exportFile(path, &document);
    } catch (const Velto::Util::Exception &failure) {
        error = failure.message();
    }
    QVERIFY2(error.contains(reason), qPrintable(error));
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The content must be the same byte for byte, which rules out a file that was truncated or
    // begun before the refusal.
    QCOMPARE(kept.readAll(), fileOfVersion(QStringLiteral("1.19")));
}

void TestXMLDocImporter::writtenMarkupIsCountedAsTheReaderCountsIt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("elements");
    QTest::addColumn<QString>("refused");
    const QString none;
    // Opening tags are counted, and a self-closing one counts once: a, b and c make 3.
    QTest::newRow("elements") << "<?xml version=\"1.0\"?><a><b x=\"1\"/><c></c></a>" << 3 << none;
    // Tags inside CDATA are text. The content also holds a "]]>", split over two sections in the
    // usual way, and the count must not lose its place there. Only the outer element remains.
    QTest::newRow("markup in CDATA") << "<a><![CDATA[<b><c/>]]]]><![CDATA[>]]></a>" << 1 << none;
    // The slash in front of the escaped bracket must not be taken for the end of a self-closing
    // tag.
    QTest::newRow("escaped in attributes") << "<a t=\"/&gt;\"><b/></a>" << 2 << none;
    // A tag in a comment does not count, and the shortest possible comment has to end where it
    // should.
    QTest::newRow("comments") << "<!--<a>--><!----><b/>" << 1 << none;
    QTest::newRow("too deep") << QStringLiteral("<a>").repeated(NativeFileLimits::maxDepth + 1) << 0
                              << "nest elements deeper than 256 levels";
    // The message shows the limit in the notation of the user's locale, so the expected text is
    // formatted in the same way. The 0 is not compared in refused rows.
    QTest::newRow("too many") << QStringLiteral("<a/>").repeated(NativeFileLimits::maxElements + 1) << 0
                              << QLocale().toString(NativeFileLimits::maxElements) + " elements";
}

void TestXMLDocImporter::writtenMarkupIsCountedAsTheReaderCountsIt()
{
    QFETCH(QString, text);
    QFETCH(int, elements);
    QFETCH(QString, refused);
    // Whole, and in pieces cut anywhere, as the writer passes them on.
    for (const int piece : { int(text.size()), 1, 3 }) {
        // The extra parentheses are needed: without them the line would declare a function instead
        // of an object.
        NativeFileLimits limits((QString()));
        QString error;
        try {
            // The counter has to remember its state between calls, because a piece may end in the
            // middle of a tag, a comment or a section mark.
            for (int at = 0; at < text.size(); at += piece)
                limits.checkWritten(text.mid(at, piece));
            // What follows starts again at the top level.
            limits.checkWritten(QStringLiteral("<n>").repeated(NativeFileLimits::maxDepth - 1));
        } catch (const Velto::Util::Exception &failure) {
            error = failure.message();
        }
        if (refused.isEmpty()) {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            // The count runs on across the two texts. For the first row it is 3 + 255 = 258.
            QCOMPARE(limits.elementCount(), elements + NativeFileLimits::maxDepth - 1);
        } else {
            QVERIFY2(error.contains(refused), qPrintable(error));
        }
        // The text with too many elements has about 20 million characters, so it is passed whole
        // and not again in tiny pieces.
        if (text.size() > 100000)
            break;
    }
}

// Some characters make the reader build a file's tree with the classic parser, whose tree costs
// about 600 bytes an attribute, counted by its '='. The writer counts the same.
void TestXMLDocImporter::savedTreeIsCountedAsTheReaderWouldBuildIt_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<bool>("refused");
    // The smallest number of signs that exceeds the budget: 1,073,741,824 / 600 is 1,789,569 in
    // whole numbers, and one more makes about 1,073,742,000 bytes.
    const QString signs(int(Velto::UIUtil::DecodeBudget::maxBytes / 600 + 1), QLatin1Char('='));
    const QString none;
    // The signs alone are harmless because they do not lead to the classic parser. The other rows
    // add one feature each to the same signs, so the result depends on that feature.
    QTest::newRow("plain") << signs << none << false;
    QTest::newRow("carriage return") << signs + QLatin1Char('\r') << none << true;
    // 128512 is more than 65535, the largest value of 16 bits. In a CDATA section this is plain
    // text and no reference, yet it is expected to count as one.
    QTest::newRow("character reference beyond 16 bits") << "&#128512;" + signs << none << true;
    QTest::newRow("character reference without digits") << "&#x;" + signs << none << true;
    // Both spellings mean 233, which fits into 16 bits, so the number of signs does not matter.
    QTest::newRow("character reference within 16 bits") << "&#233;&#xe9;" + signs << none << false;
    QTest::newRow("white space alone") << signs << QStringLiteral(" \n") << true;
    // One bracket is enough to make the section more than white space.
    QTest::newRow("white space and brackets") << signs << QStringLiteral(" ]") << false;
}

void TestXMLDocImporter::savedTreeIsCountedAsTheReaderWouldBuildIt()
{
    QFETCH(QString, body);
    QFETCH(QString, tip);
    QFETCH(bool, refused);
    LiveDocument document;
    IdeaNode *idea = document.addIdea();
    idea->setText_p(body);
    idea->setTip_p(tip);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.vtd"));
    const std::unique_ptr<DocExporter> exporter(createExporter(1, dir.path()));
    QString error;
    try {
        exporter->exportFile(path, &document);
    } catch (const Velto::Util::Exception &failure) {
        error = failure.message();
    }
    const QString reason = QStringLiteral("its file would take more than 1024 MiB of memory to read.");
    // Comparing the two truth values covers both directions: a refusal that does not come fails
    // just like one that should not.
    QVERIFY2(error.contains(reason) == refused, qPrintable(error));
    // A refused save leaves no file to open, so the check of reading back applies to accepted
    // rows.
    if (!refused) {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const ImportResult read = importFile(path);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    }
    // The reader refuses the same texts in a file written by hand.
    QByteArray element = "<Text title=\"one\"><RTFText><![CDATA[" + body.toUtf8() + "]]></RTFText>";
    // An empty tip means that the row has none, and then the element is left out altogether.
    if (!tip.isEmpty())
        element += "<RTFTip><![CDATA[" + tip.toUtf8() + "]]></RTFTip>";
    QByteArray bytes = fileOfVersion(QStringLiteral("1.19"));
    bytes.replace("<Text title=\"one\"/>", element + "</Text>");
    const ImportResult read = importBytes(bytes);
    // The reader words its refusal differently from the writer, but both must decide alike for the
    // same text.
    QVERIFY2(read.error.contains(QLatin1String("MiB of memory; it is not read.")) == refused,
        qPrintable(read.error));
}

int main(int argc, char **argv)
{
    // Some tests use pixmaps, which need a GUI application object, so the core application class
    // would not do.
    return runSandboxedTest<QGuiApplication, TestXMLDocImporter>(argc, argv, &s_tmpRoot);
}

#include "tst_xmldocimporter.moc"
