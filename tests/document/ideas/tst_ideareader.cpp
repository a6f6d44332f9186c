/*
 * Tests how an idea's XML element turns into an IdeaNode and how the ids in its text, url and
 * shape reference are translated afterwards. Most tests build a small XML string, which parse()
 * turns into a tree and readInto() hands to IdeaNode::readXml, and then compare the getters with
 * the expected values. Tests that need layers, neighbouring ideas or undo read through the
 * document node of a LiveDocument instead, which makes the ideas itself. Remapping always comes
 * after reading, since it works on the ids the read has stored. The last test reads randomly
 * damaged elements into both an IdeaNode and a CanvasNode.
 */
#include "document/core/layerednode.h"
#include "document/livedocument.h"
#include "document/testdocument.h"
#include "foundation/io/xmltree.h"

#include "document/core/canvasnode.h"
#include "document/core/idpairlist.h"
#include "document/core/nodereader.h"
#include "document/ideas/ideanode.h"
#include "foundation/kernel/exception.h"
#include "foundation/text/valuetext.h"
#include "references/model/bibutils.h"
#include "richtext/htmlsearch.h"

#include <QBuffer>
#include <QDomDocument>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest/QTest>

using namespace Velto::Document;
using Velto::UIUtil::Vec2D;
namespace BibUtils = Velto::BibRefLib::BibUtils;

namespace {

// Malformed XML aborts the whole run, because a slip in a test string would otherwise show up
// later as a puzzling wrong value. Only the first 200 characters are printed, as some strings here
// are huge.
Velto::Util::XmlTree parse(const QString &xml)
{
    QDomDocument dom;
    if (!dom.setContent(xml))
        qFatal("test XML does not parse: %s", qPrintable(xml.left(200)));
    return Velto::Util::XmlTree::fromDom(dom);
}

// Reads the element into a standalone idea (one layer).
void readInto(IdeaNode &idea, const QString &xml, IdPairList &pairs, int optionB = 1)
{
    idea.readXml(parse(xml).documentElement(), pairs, 0, optionB, 1);
}

// The pairs are dropped on return. A test that wants to look at them has to pass its own list to
// the overload above.
void readInto(IdeaNode &idea, const QString &xml, int optionB = 1)
{
    IdPairList pairs;
    readInto(idea, xml, pairs, optionB);
}

// A live document with two layers.
struct TwoLayers
{
    TwoLayers() { doc.documentNode()->addLayer(0); }

    // The idea the document node makes from the element.
    IdeaNode *read(const QString &ideaXml)
    {
        // The element is wrapped in a node element because the document node reads its children
        // from there. The new idea is taken as the last one, so read() can be called repeatedly on
        // one document and still returns the newest idea. It returns null if the element produced
        // no idea and the document holds none.
        IdPairList pairs;
        doc.documentNode()->readXml(parse("<node>" + ideaXml + "</node>").documentElement(), pairs, 0, 1, 1);
        const QVector<Node *> ideas = doc.documentNode()->childrenOfType(Node::IdeaNodeType);
        return ideas.isEmpty() ? nullptr : IdeaNode::toIdeaNode(ideas.last());
    }

    LiveDocument doc;
};

// Gives a predictable id whose first group is n and whose other digits are zero: 1 gives
// 00000001-0000-0000-0000-000000000000, in braces. Different numbers therefore give different ids.
QString uuidText(int n)
{
    return QUuid(n, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0).toString();
}

// Returns the content of the first CDATA section in a fixture. The fixture must contain one, as
// the search result is used unchecked; the 9 skips the characters that open the section.
QString cdataOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(path));
    const QString xml = QString::fromLatin1(file.readAll());
    const int start = xml.indexOf("<![CDATA[") + 9;
    return xml.mid(start, xml.indexOf("]]>", start) - start);
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    // The buffer writes straight into bytes, so the encoded image is there as soon as save()
    // returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Writes bytes in the form the pngimage and jpegimage elements use: the two bytes 0x89 0x50 become
// "#89,#50".
QString hexByteList(const QByteArray &bytes)
{
    QStringList parts;
    // The cast to uchar matters for bytes from 0x80 upwards: where char is signed, 0x89 would
    // otherwise be widened to a negative int and printed with eight digits.
    for (const char c : bytes)
        parts << QString::asprintf("#%02x", uchar(c));
    return parts.join(',');
}

// Every pixel gets a colour of its own, so a shifted, flipped or cropped image can't compare
// equal. The largest values are 15 * 16 = 240 for red and 7 * 32 = 224 for green, which stay
// within a colour channel.
QImage testPattern()
{
    QImage image(16, 8, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 16, y * 32, 128));
    }
    return image;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row.
class TestIdeaReader : public QObject
{
    Q_OBJECT

private slots:
    void perLayerListsAndTheirSingleForms();
    void singleValues_data();
    void singleValues();
    void centralIdeaDemotesNoOther();
    void contentOfEveryKind();
    void onlyIdeasOfTheOtherKindsHoldTheirContent();
    void ideasReadTogetherShareTheirEqualFonts();
    void imageForms_data();
    void imageForms();
    void hostileValuesGiveDefaults();
    void remapTranslatesTextAndUrlInOnePass();
    void remapResolvesTheShapeNode();
    void liveIdeaKeepsItsIds();
    void mutatedElementsReadWithoutHarm();
};

// The elements carry the list and the single form of the same value with different contents, so
// each comparison shows which of the two was used.
void TestIdeaReader::perLayerListsAndTheirSingleForms()
{
    TwoLayers two;
    IdeaNode *idea = two.read("<text levelv=\"3;4\" level=\"9\" orientationv=\"clockwise;counterclockwise\""
                              " orientation=\"counterclockwise\" xyzv=\"1,2,3;4,5\" priority=\"7\" x=\"50\""
                              " y=\"60\" subtreestylev=\"topdown;bogus\"/>");
    QVERIFY(idea);
    // The list wins over "level" and the other single tree values...
    QCOMPARE(idea->level(0), 3);
    // The single priority="7" is ignored although no priority list is given: with the tree list
    // present, the single tree values are left out together, and priority stays at 1.
    QCOMPARE(idea->level(1), 4);
    QCOMPARE(idea->priority(0), 1);
    QCOMPARE(idea->xy(0), Vec2D(1, 2));
    // ...but "orientation" always overwrites layer 0.
    QCOMPARE(idea->orientation(0), 2);
    // Layer 1 takes "counterclockwise" from the list, which shows that 2 is its code. Layer 0 has
    // "clockwise" in the list, yet ends up with 2 as well.
    QCOMPARE(idea->orientation(1), 2);
    // An entry without three numbers is the origin.
    QCOMPARE(idea->xyz(0), QVector3D(1, 2, 3));
    QCOMPARE(idea->xyz(1), QVector3D(0, 0, 0));
    QCOMPARE(idea->subtreeLayout(0), 1);
    // A word that isn't known gives -1 rather than the layout of another layer or a default.
    QCOMPARE(idea->subtreeLayout(1), -1);
    // Here the list wins again: the single value would have made layer 0 central.
    IdeaNode *central = two.read("<text iscentralv=\"false;true\" iscentralidea=\"true\"/>");
    QVERIFY(!central->isCentralIdea(0));
    QVERIFY(central->isCentralIdea(1));

    // Without optionB the lists are not read.
    IdeaNode single;
    // The same levelv as above is skipped with optionB 0, so the single level is the one that
    // counts.
    readInto(single, "<text levelv=\"3;4\" level=\"5\"/>", 0);
    QCOMPARE(single.level(0), 5);
}

// Each row gives the attributes of one text element and the one getter to check. singleValues()
// splits the second column at its first equals sign, so the name has to be one of those it knows.
void TestIdeaReader::singleValues_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("value"); // "name=expected" of the getter checked
    QTest::newRow("level nan") << "level=\"nan\""
                               << "level=0";
    // Each word for the subtree style has a number of its own, and an unknown word gives -1. An
    // empty attribute is different: it leaves the value from before the read, which is the 3 that
    // singleValues() sets.
    QTest::newRow("level") << "level=\"4\""
                           << "level=4";
    QTest::newRow("subtree tree") << "subtreestyle=\"tree\""
                                  << "subtree=0";
    QTest::newRow("subtree simplelist") << "subtreestyle=\"simplelist\""
                                        << "subtree=7";
    QTest::newRow("subtree sandwich") << "subtreestyle=\"sandwich\""
                                      << "subtree=9";
    QTest::newRow("subtree unknown") << "subtreestyle=\"spiral\""
                                     << "subtree=-1";
    QTest::newRow("subtree empty keeps") << "subtreestyle=\"\""
                                         << "subtree=3";
    // A position needs both coordinates. With x alone the idea stays at 0,0, while the order in
    // which x and y are written makes no difference.
    QTest::newRow("x without y") << "x=\"5\""
                                 << "xy=0,0";
    QTest::newRow("y then x") << "y=\"6\" x=\"5\""
                              << "xy=5,6";
    // The same rule as for the subtree style: unknown gives -1, empty keeps the 2 set before the
    // read.
    QTest::newRow("title location unknown") << "titlelocation=\"sideways\""
                                            << "titlelocation=-1";
    QTest::newRow("title location empty keeps") << "titlelocation=\"\""
                                                << "titlelocation=2";
    // Orientation falls back to 0 for an unknown word, not to -1.
    QTest::newRow("orientation other") << "orientation=\"widdershins\""
                                       << "orientation=0";
    QTest::newRow("required words") << "requiredwordcount=\"250\""
                                    << "required=250";
    QTest::newRow("show title 1") << "showtitleintextview=\"1\""
                                  << "showtitle=1";
    QTest::newRow("show title no") << "showtitleintextview=\"no\""
                                   << "showtitle=0";
}

void TestIdeaReader::singleValues()
{
    QFETCH(QString, attributes);
    QFETCH(QString, value);
    IdeaNode idea;
    // These two values differ from what any other row expects, so the "keeps" rows can tell an
    // untouched value from one that was reset.
    idea.setSubtreeLayout_p(0, 3);
    idea.setTitleLocation_p(2);
    readInto(idea, "<text " + attributes + "/>");
    const QString name = value.section('=', 0, 0);
    const QString expected = value.section('=', 1);
    // If the name matches none of the branches, actual stays empty and the comparison fails, so a
    // misspelt row can't pass unnoticed.
    QString actual;
    if (name == "level")
        actual = QString::number(idea.level(0));
    else if (name == "subtree")
        actual = QString::number(idea.subtreeLayout(0));
    else if (name == "xy")
        actual = QString("%1,%2").arg(idea.xy(0).x).arg(idea.xy(0).y);
    else if (name == "titlelocation")
        actual = QString::number(idea.titleLocation());
    else if (name == "orientation")
        actual = QString::number(idea.orientation(0));
    else if (name == "required")
        actual = QString::number(idea.requiredWordCount(0));
    else if (name == "showtitle")
        actual = QString::number(idea.showTitleInTextView(0));
    QCOMPARE(actual, expected);
}

// Reading adds a central idea next to one that is already central on the same layer. Both must
// stay central; the reader doesn't settle which one should win.
void TestIdeaReader::centralIdeaDemotesNoOther()
{
    LiveDocument doc;
    IdeaNode *first = doc.addIdea();
    first->setCentralIdea_p(0, true, false);
    IdPairList pairs;
    // The document node adds what it reads to the children it has, hence two ideas below.
    doc.documentNode()->readXml(
        parse("<node><text iscentralidea=\"true\"/></node>").documentElement(), pairs, 0, 1, 1);
    const QVector<Node *> ideas = doc.documentNode()->childrenOfType(Node::IdeaNodeType);
    QCOMPARE(ideas.size(), 2);
    QVERIFY(first->isCentralIdea(0));
    QVERIFY(IdeaNode::toIdeaNode(ideas.last())->isCentralIdea(0));
}

// One hyperlink element carries an attribute or child for nearly every kind of content. It also
// mixes spellings, such as "false", "0" and "TRUE" for booleans and BlobZ64 with capitals, to show
// that the reader accepts them all. The unknown child must not disturb its neighbours.
void TestIdeaReader::contentOfEveryKind()
{
    // The fixture holds footer.jpg in its compressed text form, so the blob that is read must
    // equal the bytes of that file.
    const QString blob = cdataOf(VELTO_TEST_DATA_DIR "/document/blobz64.xml");
    QFile jpeg(VELTO_TEST_DATA_DIR "/document/footer.jpg");
    QVERIFY(jpeg.open(QIODevice::ReadOnly));
    // The names come from BibUtils, so the element uses the same spelling that the reader looks
    // up.
    const QString webPage = BibUtils::refTypeName(BibUtils::RefTypeWebPage);
    const QString titleField = BibUtils::fieldName(BibUtils::FieldTitle);
    const QString noteField = BibUtils::fieldName(BibUtils::FieldNote);
    const QString movie = Velto::UIUtil::byteArrayToCompressedBase64("GIF89a frames");

    IdeaNode idea(IdeaNode::HyperlinkIdea);
    readInto(idea,
        "<hyperlink shapeid=\"ellipse\" exampoints=\"4\" titlelocation=\"underneath\" matrix=\"1 0 0 1 5 6\""
        " showintoc=\"false\" hasseparatetitle=\"0\" taskdone=\"TRUE\" status=\"3\" phrasecontext=\"a/b\""
        " url=\"http://example.org/a b\" contained=\"true\" reftype=\""
            + webPage
            + "\" caption=\"Figure\" printsize=\"40,30\" imageset=\"2\" framewidth=\"3\" tableset=\"4\">"
              "<BlobZ64><![CDATA["
            + blob + "]]></BlobZ64><moviez64><![CDATA[" + movie
            + "]]></moviez64>"
              "<rtftext><![CDATA[<p>Body</p>]]></rtftext><rtftip><![CDATA[Tip]]></rtftip>"
              "<reffield name=\""
            + titleField + "\" type=\"QString\" value=\"On Trees\"/><reffield name=\"" + noteField
            + "\" type=\"ComplexVariant\"><![CDATA[raw]]></reffield>"
              "<reffield name=\"nosuchfield\" type=\"QString\" value=\"x\"/>"
              "<Spreadsheet rows=\"2\"><cell r=\"0\"><![CDATA[a<b]]></cell></Spreadsheet>"
              "<unknown/></hyperlink>");

    QCOMPARE(idea.shapeName(), QString("ellipse"));
    QCOMPARE(idea.examPoints(), 4);
    QCOMPARE(idea.titleLocation(), 1);
    // The first four numbers are the identity and the last two the offset, so this is a plain move
    // by 5,6.
    QCOMPARE(idea.wMatrix(), QMatrix(1, 0, 0, 1, 5, 6));
    QVERIFY(!idea.showInTOC());
    QVERIFY(!idea.hasSeparateTitle());
    QVERIFY(idea.taskDone());
    QCOMPARE(idea.status(), 3);
    QCOMPARE(idea.phrasePath(), QString("a/b"));
    // The space in the attribute comes back percent-encoded.
    QCOMPARE(idea.url(), QUrl("http://example.org/a%20b"));
    QVERIFY(idea.fileContained());
    QCOMPARE(idea.fileBlob(), jpeg.readAll());
    QCOMPARE(idea.movie(), QByteArray("GIF89a frames"));
    QCOMPARE(idea.caption(), QString("Figure"));
    QCOMPARE(idea.printSize(), QSize(40, 30));
    QCOMPARE(idea.imageSet(), 2);
    QCOMPARE(idea.frameWidth(), 3);
    QCOMPARE(idea.tableSet(), 4);
    QCOMPARE(idea.text(), QString("<p>Body</p>"));
    QCOMPARE(idea.tip(), QString("Tip"));
    QCOMPARE(idea.refType(), int(BibUtils::RefTypeWebPage));
    QCOMPARE(idea.refFieldValue(BibUtils::FieldTitle), QVariant(QString("On Trees")));
    // This field has no value attribute; its value is taken from the text of the element.
    QCOMPARE(idea.refFieldValue(BibUtils::FieldNote), QVariant(QString("raw")));
    // Three fields are in the element, but the one with the unknown name is dropped.
    QCOMPARE(idea.bibRef().fieldKeys().size(), 2);
    // The table's element is kept as written, for the table to be built from on first use.
    QDomDocument table;
    QVERIFY(table.setContent(idea.tableXML()));
    QCOMPARE(table.documentElement().tagName(), QString("Spreadsheet"));
    QCOMPARE(table.documentElement().attribute("rows"), QString("2"));
    // The escaped "less than" sign in the cell survives being stored as XML text and parsed a
    // second time.
    QCOMPARE(Velto::UIUtil::cdataText(table.documentElement().firstChildElement()), QString("a<b"));
}

void TestIdeaReader::onlyIdeasOfTheOtherKindsHoldTheirContent()
{
    // A text idea as a document holds most of them, read into a live document whose styles it takes.
    TwoLayers two;
    IdeaNode *text
        = two.read("<text title=\"Notes\" xyzv=\"1,2,0;3,4,0\" status=\"2\" matrix=\"1 0 0 1 5 6\">"
                   "<rtftext><![CDATA[<p>Body <a href=\"http://example.org\">link</a></p>]]></rtftext>"
                   "</text>");
    QVERIFY(text);
    // The link inside the body text doesn't count as the idea's own url.
    QCOMPARE(text->url(), QUrl());
    QCOMPARE(text->imageSet(), 0);
    QCOMPARE(text->previewPixmap(QSize()), QPixmap());
    // The getters and this call come before the check on purpose: asking a text idea for content
    // it doesn't have must answer with defaults and must not create the content.
    text->clearLabelCache();
    QVERIFY(!text->holdsKindContent());

    IdeaNode *link = two.read("<hyperlink url=\"http://example.org\"/>");
    QVERIFY(link);
    QVERIFY(link->holdsKindContent());
    QCOMPARE(link->url(), QUrl("http://example.org"));
    // A change to the content is undone as before.
    link->setURL(QUrl());
    QCOMPARE(link->url(), QUrl());
    two.doc.undoStack()->undo();
    QCOMPARE(link->url(), QUrl("http://example.org"));
}

// Two ideas read with the same font text must share one set of font data, and a third with another
// font must not. QFont::isCopyOf() compares the shared data itself, so it is stricter than
// comparing fonts for equality.
void TestIdeaReader::ideasReadTogetherShareTheirEqualFonts()
{
    LiveDocument doc;
    IdPairList pairs;
    const QString serif = "DejaVu Serif,13,-1,5,75,1,0,0,0,0";
    // Both places marked %1 are filled by the one arg() call, so A and B get exactly the same font
    // text.
    const QString xml = QString("<node><text title=\"A\" font=\"%1\"/><text title=\"B\" font=\"%1\"/>"
                                "<text title=\"C\" font=\"DejaVu Sans,9,-1,5,50,0,0,0,0,0\"/></node>")
                            .arg(serif);
    doc.documentNode()->readXml(parse(xml).documentElement(), pairs, 0, 1, 1);
    const QVector<Node *> read = doc.documentNode()->childrenOfType(Node::IdeaNodeType);
    QCOMPARE(read.size(), 3);
    const QFont a = IdeaNode::toIdeaNode(read.at(0))->font();
    const QFont b = IdeaNode::toIdeaNode(read.at(1))->font();
    const QFont c = IdeaNode::toIdeaNode(read.at(2))->font();
    QCOMPARE(a.family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(a.pointSize(), 13);
    QVERIFY(a.bold() && a.italic());
    QVERIFY(a.isCopyOf(b));
    QCOMPARE(c.pointSize(), 9);
    QVERIFY(!c.isCopyOf(a));
    // A change to one idea's font leaves the other's as read.
    IdeaNode::toIdeaNode(read.at(1))->setBold(false);
    QVERIFY(!IdeaNode::toIdeaNode(read.at(1))->font().bold());
    QVERIFY(IdeaNode::toIdeaNode(read.at(0))->font().bold());
}

// Runs through the ways an image can be written: compressed base64, plain base64, a list of hex
// bytes and XPM text. The first tag is in mixed case and must be recognised all the same.
void TestIdeaReader::imageForms_data()
{
    QTest::addColumn<QString>("child");
    QTest::addColumn<QImage>("expected");
    using namespace Velto::UIUtil;
    const QImage pattern = testPattern();
    const QByteArray png = encoded(pattern, "PNG");
    const QByteArray jpeg = encoded(pattern, "JPEG");
    // JPEG loses detail, so the JPEG rows are compared with the decoded JPEG and not with the
    // pattern that went in.
    const QImage fromJpeg = QImage::fromData(jpeg, "JPEG");
    // Passing both values to one arg() call replaces them in a single pass, so a percent sign
    // followed by a digit in the data isn't taken for a placeholder.
    auto child = [](const char *tag, const QString &text) {
        return QString("<%1><![CDATA[%2]]></%1>").arg(tag, text);
    };
    QTest::newRow("png z64") << child("ImagePngImageZ64", byteArrayToCompressedBase64(png)) << pattern;
    QTest::newRow("jpeg z64") << child("jpegimagez64", byteArrayToCompressedBase64(jpeg)) << fromJpeg;
    QTest::newRow("png 64") << child("pngimage64", QString::fromLatin1(png.toBase64())) << pattern;
    QTest::newRow("jpeg 64") << child("jpegimage64", QString::fromLatin1(jpeg.toBase64())) << fromJpeg;
    QTest::newRow("png bytes") << child("pngimage", hexByteList(png)) << pattern;
    QTest::newRow("jpeg bytes") << child("jpegimage", hexByteList(jpeg)) << fromJpeg;
    QTest::newRow("xpm") << child("xpmimage", QString::fromLatin1(encoded(pattern, "XPM"))) << pattern;
    // The text form in the fixture and the PNG file next to it hold the same picture.
    QTest::newRow("png z64 from Python")
        << child("imagepngimagez64", cdataOf(VELTO_TEST_DATA_DIR "/document/canvasimage.xml"))
        << QImage(VELTO_TEST_DATA_DIR "/document/debian-logo.png");
    // A preview must not end up as the image, so the expected image is null. imageForms() checks
    // the preview itself.
    QTest::newRow("preview is no image")
        << child("previewpngimagez64", byteArrayToCompressedBase64(png)) << QImage();
}

void TestIdeaReader::imageForms()
{
    QFETCH(QString, child);
    QFETCH(QImage, expected);
    IdeaNode idea(IdeaNode::ImageIdea);
    readInto(idea, "<image>" + child + "</image>");
    // For the preview row both images are null and both sizes are 0 by 0, so the same comparison
    // serves every row.
    QCOMPARE(idea.image().size(), expected.size());
    // The decoders may return different pixel formats for equal pictures, so both sides are
    // brought to the same format first.
    QCOMPARE(
        idea.image().convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
    if (child.startsWith("<previewpngimagez64"))
        QCOMPARE(idea.preview().convertToFormat(QImage::Format_ARGB32),
            testPattern().convertToFormat(QImage::Format_ARGB32));
}

// Values out of range, lists far too long and data that can't be decoded must leave defaults
// behind, without an error and without taking memory for every entry listed.
void TestIdeaReader::hostileValuesGiveDefaults()
{
    IdeaNode idea;
    readInto(idea,
        "<text x=\"inf\" y=\"1e300\" z=\"nan\" level=\"99999999999\" matrix=\"nan 0 0 1\""
        " visibleonlayerv=\""
            + QString("true;").repeated(300000) + "\" iscentralv=\"" + QString(";").repeated(300000)
            + "\" levelv=\"" + QString("2;").repeated(300000)
            + "\">"
              "<imagepngimagez64><![CDATA["
            + QString::fromLatin1(QByteArray::fromHex("7fffffff789c0300000000").toBase64())
            + "]]></imagepngimagez64><blobz64><![CDATA[AAAA]]></blobz64>"
              "<pngimage>#zz,#,,#1</pngimage><moviez64>%%%</moviez64></text>");
    // The list supplies the level, so the oversized single level isn't used here. The second idea
    // below has no lists and therefore does reach the single values.
    QCOMPARE(idea.level(0), 2);
    QVERIFY(idea.ideaLayerSlots() <= LayeredNode::maxLayers);
    // 300000 entries are cut to exactly the largest number of layers.
    QCOMPARE(idea.visibleLayers().size(), LayeredNode::maxLayers);
    // Data that can't be unpacked leaves each of these fields empty, and reading goes on with the
    // next child.
    QVERIFY(idea.image().isNull());
    QVERIFY(idea.fileBlob().isEmpty());
    QVERIFY(idea.movie().isEmpty());

    IdeaNode single;
    readInto(single, "<text x=\"inf\" y=\"1e300\" z=\"nan\" level=\"99999999999\" matrix=\"nan 0 0 1\"/>");
    // 1e300 is a finite double, yet it is rejected just like inf. The level is too large for a
    // 32-bit int and gives 0, and a matrix with nan in it gives the identity.
    QCOMPARE(single.xy(0), Vec2D(0, 0));
    QCOMPARE(single.z(0), 0.0);
    QCOMPARE(single.level(0), 0);
    QVERIFY(single.wMatrix().isIdentity());

    TwoLayers two;
    IdeaNode *listed = two.read("<text xyzv=\"nan,inf,1;1e300,2,3\"/>");
    // Each bad number is replaced by 0 on its own and its neighbours are kept, unlike an entry
    // with too few numbers, which becomes the origin as a whole.
    QCOMPARE(listed->xyz(0), QVector3D(0, 0, 1));
    QCOMPARE(listed->xyz(1), QVector3D(0, 2, 3));
}

void TestIdeaReader::remapTranslatesTextAndUrlInOnePass()
{
    const QUuid a(uuidText(1)), b(uuidText(2)), c(uuidText(3));
    IdeaNode idea;
    // The url carries its id without braces and the links carry theirs with braces; both forms
    // have to be found and translated.
    readInto(idea,
        QString(
            "<text url=\"other.vlt#%1\"><rtftext><![CDATA[<p><a href=\"#%2\">A</a> and <a href=\"#%3\">B</a>"
            " and <a href=\"https://example.org\">web</a></p>]]></rtftext></text>")
            .arg(a.toString(QUuid::WithoutBraces), a.toString(), b.toString()));
    // Each id translates once: a chain of pairs is not followed.
    const IdPairList pairs { { a, b }, { b, c } };
    idea.remapIds(pairs);
    // Only the two links to ids are found. The web link is no id anchor and must come through
    // unchanged.
    const QList<Velto::UIUtil::UuidAnchorTag> anchors = Velto::UIUtil::findUuidAnchors(idea.text());
    QCOMPARE(anchors.size(), 2);
    QCOMPARE(anchors.at(0).uuid(), b);
    QCOMPARE(anchors.at(1).uuid(), c);
    QVERIFY(idea.text().contains("https://example.org"));
    QCOMPARE(idea.url().fragment(), b.toString(QUuid::WithoutBraces));
    // The list of linked ids has to follow the new text as well.
    QCOMPARE(idea.anchorIds(0), (QList<QUuid> { b, c }));
}

// The shape id is first kept exactly as written, because the node it names may get another id
// while reading. Only remapIds() replaces it.
void TestIdeaReader::remapResolvesTheShapeNode()
{
    const QUuid read(uuidText(7)), made(uuidText(8));
    IdeaNode idea;
    readInto(idea, "<text shapenodeid=\"" + read.toString() + "\"/>");
    QCOMPARE(idea.shapeNodeId(), read);
    idea.remapIds(IdPairList { { read, made } });
    QCOMPARE(idea.shapeNodeId(), made);
}

// Pairs given to the document node must not change an idea that was already live, neither in its
// text nor in its url.
void TestIdeaReader::liveIdeaKeepsItsIds()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    const QUuid target = QUuid::createUuid();
    const QString html = "<p><a href=\"#" + target.toString() + "\">there</a></p>";
    idea->setText_p(html);
    idea->setURL_p(QUrl("other.vlt#" + target.toString(QUuid::WithoutBraces)));
    // A paste gives the copy of the target a new id; the live idea still links to the original.
    doc.documentNode()->remapIds(IdPairList { { target, QUuid::createUuid() } });
    QCOMPARE(idea->text(), html);
    QCOMPARE(idea->url().fragment(), target.toString(QUuid::WithoutBraces));
}

// Damages two well-formed elements at random and reads the result. Nothing may crash or hang, the
// only exception allowed is the project's own, and the number of layer slots must stay within its
// limit.
void TestIdeaReader::mutatedElementsReadWithoutHarm()
{
    using namespace Velto::UIUtil;
    const QByteArray png = encoded(testPattern(), "PNG");
    // The id 2 appears in the url, the shape reference and the text link, so remapIds() has
    // something to translate in each. mid(1, 36) strips the braces where the text supplies its own
    // or none.
    const QString idea
        = QString("<text id=\"%1\" xyzv=\"1,2,3;4,5,6\" levelv=\"2;3\" orientationv=\"clockwise\""
                  " iscentralv=\"true;false\" x=\"10.5\" y=\"-4\" level=\"2\" matrix=\"1 0 0 1 2 3\""
                  " printsize=\"4,5\" url=\"a.vlt#%2\" shapenodeid=\"%2\" visibleonlayerv=\"true;true\">"
                  "<imagepngimagez64><![CDATA[%3]]></imagepngimagez64>"
                  "<pngimage>%4</pngimage><blobz64><![CDATA[%5]]></blobz64>"
                  "<rtftext><![CDATA[<a href=\"#{%2}\">x</a>]]></rtftext>"
                  "<reffield name=\"title\" type=\"QDate\" value=\"2020-01-01\"/></text>")
              .arg(uuidText(1), uuidText(2).mid(1, 36), byteArrayToCompressedBase64(png),
                  hexByteList(png.left(40)), byteArrayToCompressedBase64("blob bytes"));
    const QString canvas = QString("<canvas rectv=\"0,0,10,10;1,1,2,2\" colorv=\"#ff0000;#00ff00\""
                                   " gridlinedistancev=\"5;6\" rotationcenterideaidv=\"%1;%1\" size=\"3,4\">"
                                   "<pngimagez64 layer=\"1\"><![CDATA[%2]]></pngimagez64></canvas>")
                               .arg(uuidText(2), byteArrayToCompressedBase64(png));
    // The edits draw from the characters that numbers, lists, ids and markup are made of,
    // including the letters of nan and inf, so a damaged value often still looks almost right.
    const QString pieces = QStringLiteral("0123456789;,.-+e#{}nanif<>\"x ");
    // The fixed seed makes every run produce the same damage, so a failure can be repeated.
    QRandomGenerator random(20261213);
    int read = 0;
    for (int round = 0; round < 1500; ++round) {
        QString xml = round % 2 ? idea : canvas;
        // Each round makes one to six edits. Each removes at most 11 characters, so at most 66 are
        // lost and xml never becomes empty, which bounded(xml.size()) relies on.
        for (int edits = 1 + random.bounded(6); edits > 0; --edits) {
            const int at = random.bounded(xml.size());
            switch (random.bounded(3)) {
            case 0:
                xml[at] = pieces.at(random.bounded(pieces.size()));
                break;
            case 1:
                xml.remove(at, random.bounded(1, 12));
                break;
            default:
                // Copies 1 to 39 characters from elsewhere in the string, which can repeat list
                // entries or whole attributes.
                xml.insert(at, xml.mid(random.bounded(xml.size()), random.bounded(1, 40)));
            }
        }
        // Damage that breaks the markup itself leaves no element to read, so such a round is
        // skipped and not counted.
        QDomDocument dom;
        if (!dom.setContent(xml))
            continue;
        ++read;
        const Velto::Util::XmlTree tree = Velto::Util::XmlTree::fromDom(dom);
        IdPairList ideaPairs { { QUuid(uuidText(2)), QUuid::createUuid() } };
        // Each node gets a list of its own, so whatever the first read does to its pairs can't
        // affect the second.
        IdPairList canvasPairs = ideaPairs;
        // Both nodes read the same element, so each reader also meets elements written for the
        // other.
        IdeaNode ideaNode;
        CanvasNode canvasNode;
        // A clear error is a fair answer too (an id that is also in the pairs).
        try {
            ideaNode.readXml(tree.documentElement(), ideaPairs, 0, 1, 1);
            ideaNode.remapIds(ideaPairs);
        } catch (const Velto::Util::Exception &) { }
        try {
            canvasNode.readXml(tree.documentElement(), canvasPairs, 0, 1, 1);
            canvasNode.remapIds(canvasPairs);
        } catch (const Velto::Util::Exception &) { }
        // The limits are checked after an exception too, when a node may be only partly read.
        QVERIFY(ideaNode.ideaLayerSlots() <= LayeredNode::maxLayers);
        QVERIFY(canvasNode.noOfLayerSlots() <= LayeredNode::maxLayers);
    }
    // Guards against a test that passes without testing: if nearly all rounds were skipped, the
    // loop alone would not show it.
    QVERIFY(read > 50);
}

// The moc file is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
DOCUMENT_TEST_MAIN(TestIdeaReader)
#include "tst_ideareader.moc"
