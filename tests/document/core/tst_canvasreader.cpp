/*
 * Checks how a canvas element in XML becomes the state of a CanvasNode: attributes for one layer,
 * lists with one entry per layer, embedded images, and values that are malformed or far too large.
 * Small helpers build the XML, and readInto parses it and hands the root element to
 * CanvasNode::readXml, after which the tests compare the getters with expected values. The later
 * tests go through a document node instead, to check that idea ids still match between the canvas
 * and the ideas around it.
 */
#include "document/core/layerednode.h"
#include "document/livedocument.h"
#include "document/testdocument.h"
#include "foundation/io/xmltree.h"

#include "document/core/canvasnode.h"
#include "document/core/idpairlist.h"
#include "document/core/nodereader.h"
#include "foundation/text/valuetext.h"

#include <QBuffer>
#include <QDomDocument>
#include <QFile>
#include <QtTest/QTest>

using namespace Velto::Document;

namespace {

// A malformed literal aborts the run through qFatal, so a typing mistake in a test cannot pass as
// an element that merely read nothing.
Velto::Util::XmlTree parse(const QString &xml)
{
    QDomDocument dom;
    if (!dom.setContent(xml))
        qFatal("test XML does not parse: %s", qPrintable(xml));
    return Velto::Util::XmlTree::fromDom(dom);
}

// Reads the element into a canvas of its own (one layer, constructor values).
void readInto(CanvasNode &canvas, const QString &xml, int optionB = 1)
{
    // The list starts empty for each read, so no id pair carries over when a test reads into the
    // same canvas twice.
    IdPairList pairs;
    // With optionB at 1 the per-layer lists and image children are read; with 0 only the single
    // values count, as withoutOptionBOnlySingleValuesApply checks.
    canvas.readXml(parse(xml).documentElement(), pairs, 0, optionB, 1);
}

// Three by two pixels, so an image with swapped sides would not compare equal. The fill is needed
// because QImage leaves the pixels of a new image uninitialised.
QImage smallImage(const QColor &color)
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// The payload is base64, which holds neither a percent sign nor a bracket, so it cannot disturb
// the second arg() call or end the CDATA section early.
QString imageChild(int layer, const QImage &image)
{
    return QStringLiteral("<PngImageZ64 layer=\"%1\"><![CDATA[%2]]></PngImageZ64>")
        .arg(layer)
        .arg(Velto::UIUtil::imageToCompressedBase64(image, QStringLiteral("PNG")));
}

// Puts n in the first field and zeros elsewhere, so 3 gives
// {00000003-0000-0000-0000-000000000000}. Use n above 0, since 0 would give the null id.
QString uuidText(int n)
{
    return QUuid(n, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0).toString();
}

// Bitwise CRC-32 as PNG chunks use it, needed to re-sign a header after changing it.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        // Without the cast, a byte of 0x80 or more could be sign-extended and flip the upper bits
        // of the checksum as well.
        crc ^= uchar(c);
        // Subtracting the lowest bit from 0 gives a mask of all ones when the bit is set and 0
        // otherwise, so the polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A valid PNG whose header claims width by height pixels (the data holds one row of one pixel).
QByteArray pngClaiming(quint32 width, quint32 height)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    smallImage(Qt::red).copy(0, 0, 1, 1).save(&buffer, "PNG");
    // The IHDR chunk: length (4), type (4) at 12, width and height at 16, its CRC after 13 data bytes.
    auto put = [&png](int at, quint32 value) {
        // PNG stores numbers with the highest byte first: 100000 is written as 00 01 86 a0.
        for (int i = 0; i < 4; ++i)
            png[at + i] = char((value >> (24 - 8 * i)) & 0xff);
    };
    put(16, width);
    put(20, height);
    // Must follow both size writes, because the checksum covers the type and the 13 data bytes, 17
    // in all from offset 12. With a stale checksum a decoder could refuse the header before
    // looking at the claimed size.
    put(29, crc32(png.mid(12, 17)));
    return png;
}

} // namespace

// QtTest runs the private slots as tests, except those ending in _data, which fill the table for
// the test of the same name. A new test has to be declared here to run.
class TestCanvasReader : public QObject
{
    Q_OBJECT

private slots:
    void perLayerListsIgnoreTheSingleValues();
    void singleValuesFillLayerZero();
    void withoutOptionBOnlySingleValuesApply();
    void emptyAlignmentKeepsTheValue();
    void imageChildLandsOnItsLayer_data();
    void imageChildLandsOnItsLayer();
    void pngFromDebianReadsBackPixelIdentical();
    void hostileValuesGiveDefaults();
    void hostileImagesGiveNoImage();
    void rotationCentreSurvivesReadingADocument_data();
    void rotationCentreSurvivesReadingADocument();
    void canvasThatReadNothingKeepsItsIds();
    void readIdeasAreFollowedOnceUnderTheirReadIds();
};

void TestCanvasReader::perLayerListsIgnoreTheSingleValues()
{
    CanvasNode canvas;
    // An untouched canvas supplies the expected values, so the test does not depend on what the
    // constructor defaults are.
    const CanvasNode fresh;
    readInto(canvas,
        "<canvas colorv=\"#ff0000;#00ff00\" color=\"#0000ff\" gridcolor=\"#123456\" gridlinedistance=\"7\""
        " gridvisibility=\"visiblealways\" alignment=\"tiled\" origin=\"5,5\" size=\"10,10\"/>");
    // Only colorv is a list here, yet the single grid and alignment values are expected to be
    // ignored too: one list is enough to switch the single values off.
    QCOMPARE(canvas.colors(), (QVector<QColor> { Qt::red, Qt::green }));
    QCOMPARE(canvas.gridColor(0), fresh.gridColor(0));
    QCOMPARE(canvas.gridLineDistance(0), fresh.gridLineDistance(0));
    QCOMPARE(canvas.gridVisibility(0), fresh.gridVisibility(0));
    QCOMPARE(canvas.imageAlignment(0), fresh.imageAlignment(0));
    // "origin" and "size" are parsed but make no rectangle.
    QCOMPARE(canvas.rect(0), fresh.rect(0));
}

void TestCanvasReader::singleValuesFillLayerZero()
{
    CanvasNode canvas;
    readInto(canvas,
        "<canvas color=\"#0000ff\" gridcolor=\"#123456\" gridlinedistance=\"7\" gridlinewidth=\"x\""
        " gridvisibility=\"visiblealways\" alignment=\"tiled\" rotationcenterideaid=\""
            + uuidText(3) + "\" origin=\"10,20\" size=\"300,200\"/>");
    QCOMPARE(canvas.color(0), QColor(Qt::blue));
    QCOMPARE(canvas.gridColor(0), QColor("#123456"));
    QCOMPARE(canvas.gridLineDistance(0), 7);
    // The text "x" is not a number and is expected to read as 0, not to leave the constructor's
    // value.
    QCOMPARE(canvas.gridLineWidth(0), 0);
    QCOMPARE(canvas.gridVisibility(0), int(CanvasNode::GridVisibleAlways));
    QCOMPARE(canvas.imageAlignment(0), int(CanvasNode::Tiled));
    QCOMPARE(canvas.rotationCenterIdeaId(0), QUuid(uuidText(3)));
    QCOMPARE(canvas.rect(0), QRectF(10, 20, 300, 200));

    // Neither origin nor size: the rectangle at (0, 0) of the invalid size.
    CanvasNode bare;
    readInto(bare, "<canvas gridvisibility=\"sometimes\"/>");
    QCOMPARE(bare.rect(0), QRectF(0, 0, -1, -1));
    // An unknown visibility word gives 0.
    QCOMPARE(bare.gridVisibility(0), 0);
}

void TestCanvasReader::withoutOptionBOnlySingleValuesApply()
{
    CanvasNode canvas;
    readInto(canvas,
        "<canvas colorv=\"#ff0000;#00ff00\" rectv=\"0,0,1,1;0,0,2,2\" color=\"#0000ff\" size=\"4,3\">"
            + imageChild(0, smallImage(Qt::red)) + "</canvas>",
        0);
    // One blue entry shows both that colorv was skipped and that it added no second layer.
    QCOMPARE(canvas.colors(), (QVector<QColor> { Qt::blue }));
    QCOMPARE(canvas.rects(), (QVector<QRectF> { QRectF(0, 0, 4, 3) }));
    QVERIFY(canvas.image(0).isNull());
}

void TestCanvasReader::emptyAlignmentKeepsTheValue()
{
    CanvasNode canvas;
    canvas.setImageAlignment_p(0, CanvasNode::Centered);
    readInto(canvas, "<canvas alignment=\"\"/>");
    QCOMPARE(canvas.imageAlignment(0), int(CanvasNode::Centered));
    // Reads into the same canvas, so -1 has to replace Centered: an unknown word overwrites the
    // value, while an empty one leaves it alone.
    readInto(canvas, "<canvas alignment=\"diagonal\"/>");
    QCOMPARE(canvas.imageAlignment(0), -1);
}

void TestCanvasReader::imageChildLandsOnItsLayer_data()
{
    QTest::addColumn<QString>("child");
    QTest::addColumn<int>("layer"); // where the image lands; -1 for nowhere
    const QImage image = smallImage(Qt::red);
    QTest::newRow("layer 1") << imageChild(1, image) << 1;
    QTest::newRow("layer 0") << imageChild(0, image) << 0;
    QTest::newRow("layer 5 of two") << imageChild(5, image) << -1;
    QTest::newRow("negative layer") << imageChild(-1, image) << -1;
    // The search text includes the quotes, which base64 never contains, so only the layer
    // attribute changes.
    QTest::newRow("layer not a number reads 0")
        << QString(imageChild(1, image)).replace("\"1\"", "\"one\"") << 0;
    // The image of the written layer: layer 0's when no image with a layer was read.
    QTest::newRow("without layer") << QString(imageChild(1, image)).remove(" layer=\"1\"") << 0;
    // The green image has no layer and the red one names layer 1. Layer 0 must stay as it was, so
    // the green image must not fall back to 0 here.
    QTest::newRow("without layer beside one on layer 1")
        << QString(imageChild(1, smallImage(Qt::green))).remove(" layer=\"1\"") + imageChild(1, image) << 1;
    // The replacement changes the opening and closing tags alike, so the XML still parses.
    QTest::newRow("other tag") << QString(imageChild(1, image)).replace("PngImageZ64", "JpegImageZ64") << -1;
}

void TestCanvasReader::imageChildLandsOnItsLayer()
{
    QFETCH(QString, child);
    QFETCH(int, layer);
    CanvasNode canvas;
    // Both layers start out blue, so an image that lands nowhere can be told from one that cleared
    // a layer.
    const QImage kept = smallImage(Qt::blue);
    canvas.setImages({ kept, kept });
    readInto(canvas, "<canvas rectv=\"0,0,1,1;0,0,1,1\">" + child + "</canvas>");
    QCOMPARE(canvas.noOfLayerSlots(), 2);
    for (int l = 0; l < 2; ++l) {
        const QImage expected = l == layer ? smallImage(Qt::red) : kept;
        // QImage counts images of different formats as unequal, and a decoded PNG need not come
        // back as ARGB32, so it is converted first.
        QCOMPARE(canvas.image(l).convertToFormat(QImage::Format_ARGB32), expected);
    }
}

void TestCanvasReader::pngFromDebianReadsBackPixelIdentical()
{
    QFile file(QStringLiteral(VELTO_TEST_DATA_DIR "/document/canvasimage.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QImage original(QStringLiteral(VELTO_TEST_DATA_DIR "/document/debian-logo.png"));
    // Also catches a logo that failed to load, which would have an empty size and could otherwise
    // match an equally empty result.
    QCOMPARE(original.size(), QSize(48, 48));

    LiveDocument doc;
    // The image is expected on layer 1, so the document gets its second layer before the read.
    doc.documentNode()->addLayer(0);
    CanvasNode *canvas = doc.canvasNode();
    readInto(*canvas, QString::fromLatin1(file.readAll()));
    QVERIFY(canvas->image(0).isNull());
    const QImage read = canvas->image(1);
    QCOMPARE(read.size(), original.size());
    QCOMPARE(read.convertToFormat(QImage::Format_ARGB32), original.convertToFormat(QImage::Format_ARGB32));
}

void TestCanvasReader::hostileValuesGiveDefaults()
{
    CanvasNode canvas;
    readInto(canvas, "<canvas rectv=\"inf,0,1,1;0,nan,1,1;1,2,3;1,2,3,4\"/>");
    // A bad entry becomes an empty rectangle but keeps its place, so the fourth entry still
    // belongs to layer 3.
    QCOMPARE(canvas.rects(), (QVector<QRectF> { QRectF(), QRectF(), QRectF(), QRectF(1, 2, 3, 4) }));

    CanvasNode single;
    readInto(single, "<canvas origin=\"inf,1\" size=\"1e99,5\" gridlinedistance=\"99999999999\"/>");
    // 1e99 is finite as a double, yet it is refused just like inf, and the rectangle is the one an
    // element without origin and size gets.
    QCOMPARE(single.rect(0), QRectF(0, 0, -1, -1));
    // 99999999999 does not fit in a 32-bit int and must give 0, not a truncated number.
    QCOMPARE(single.gridLineDistance(0), 0);

    // A list far longer than any document's layers keeps only as many entries as a read allows.
    CanvasNode huge;
    const QString rects = QString("0,0,1,1;").repeated(200000);
    readInto(huge,
        "<canvas rectv=\"" + rects + "\" colorv=\"" + QString("#ff0000;").repeated(200000)
            + "\" rotationcenterideaidv=\"" + QString(";").repeated(500000) + uuidText(1) + "\"/>");
    QCOMPARE(huge.noOfLayerSlots(), LayeredNode::maxLayers);
    QCOMPARE(huge.colors().size(), LayeredNode::maxLayers);
    QVERIFY(huge.rotationCenterIdeaIds().size() <= LayeredNode::maxLayers);
    // The id stands behind 500000 empty entries, far past the limit, so finding it would mean that
    // the list was not cut off or that empty entries were dropped.
    QVERIFY(!huge.rotationCenterIdeaIds().contains(QUuid(uuidText(1))));
}

void TestCanvasReader::hostileImagesGiveNoImage()
{
    CanvasNode canvas;
    const QImage kept = smallImage(Qt::blue);
    // The layers start with images, so a null result shows that a recognised child with unusable
    // data clears its layer, unlike a child with another tag.
    canvas.setImages({ kept, kept, kept });
    // 100000 by 100000 is ten billion pixels, about 40 GB at four bytes each, though the file
    // itself is tiny.
    const QString claimingGigapixels
        = Velto::UIUtil::byteArrayToCompressedBase64(pngClaiming(100000, 100000));
    // qCompress framing that claims 2 GB.
    const QString claimingTooMuch
        = QString::fromLatin1(QByteArray::fromHex("7fffffff789c0300000000").toBase64());
    readInto(canvas,
        "<canvas rectv=\"0,0,1,1;0,0,1,1;0,0,1,1\">"
        "<pngimagez64 layer=\"0\"><![CDATA["
            + claimingGigapixels
            + "]]></pngimagez64>"
              "<pngimagez64 layer=\"1\"><![CDATA["
            + claimingTooMuch
            + "]]></pngimagez64>"
              "<pngimagez64 layer=\"2\">not base64 at all</pngimagez64></canvas>");
    QVERIFY(canvas.image(0).isNull());
    QVERIFY(canvas.image(1).isNull());
    QVERIFY(canvas.image(2).isNull());
}

void TestCanvasReader::rotationCentreSurvivesReadingADocument_data()
{
    QTest::addColumn<QString>("canvasAttribute");
    QTest::newRow("single") << "rotationcenterideaid";
    QTest::newRow("per layer") << "rotationcenterideaidv";
}

void TestCanvasReader::rotationCentreSurvivesReadingADocument()
{
    QFETCH(QString, canvasAttribute);
    // The canvas comes before the ideas in the XML, so its centre names an idea that has not been
    // read yet.
    DocumentObj doc;
    doc.ensureStructure();
    QDomDocument dom;
    dom.setContent(QStringLiteral("<Velto><node title=\"root\"><node title=\"document\">"
                                  "<canvas %1=\"%2\"/><text id=\"%3\" iscentralidea=\"true\"/>"
                                  "<text id=\"%2\" iscentralidea=\"true\"/>"
                                  "<link id=\"%4\" neighbours=\"%2,%5\"/><text id=\"%5\"/>"
                                  "</node></node></Velto>")
                       .arg(canvasAttribute, uuidText(2), uuidText(3), uuidText(4), uuidText(5)));
    doc.readXml(dom, 0, 1, 0);
    doc.setState(2);

    const QUuid centre = doc.canvasNode()->rotationCenterIdeaId(0);
    // The ideas keep the ids of the data.
    QCOMPARE(centre, QUuid(uuidText(2)));
    // The idea of the data's id 2: the one with the link.
    IdeaNode *idea = IdeaNode::toIdeaNode(doc.documentNode()->childById(centre));
    // QVERIFY leaves the test when the lookup fails, so the next line never uses a null pointer.
    QVERIFY(idea);
    // The link joins ideas 2 and 5 and the other central idea, 3, has none, so a link proves that
    // the right idea was found.
    QVERIFY(idea->firstLink(0));
}

void TestCanvasReader::canvasThatReadNothingKeepsItsIds()
{
    LiveDocument doc;
    CanvasNode *canvas = doc.canvasNode();
    const QUuid centre = QUuid::createUuid();
    canvas->setRotationCenterIdeaId_p(0, centre);
    // A pasted copy of that idea gets a new id; the live canvas still means the original.
    const IdPairList pairs { { centre, QUuid::createUuid() } };
    // If the canvas followed the pair, its centre would now be the second, new id.
    doc.documentNode()->remapIds(pairs);
    QCOMPARE(canvas->rotationCenterIdeaId(0), centre);
}

void TestCanvasReader::readIdeasAreFollowedOnceUnderTheirReadIds()
{
    DocumentObj doc;
    doc.ensureStructure();
    QDomDocument dom;
    dom.setContent(QStringLiteral("<Velto><node title=\"root\"><node title=\"document\">"
                                  "<canvas/><text id=\"%1\" iscentralidea=\"true\"/>"
                                  "<link id=\"%2\" neighbours=\"%1,%3\"/><text id=\"%3\"/>"
                                  "<text id=\"%4\"/></node></node></Velto>")
                       .arg(uuidText(2), uuidText(3), uuidText(4), uuidText(5)));
    doc.readXml(dom, 0, 1, 0);
    doc.setState(2);

    // Followed by the ids they keep, not also by the ids the reader gave them first.
    CanvasNode *canvas = doc.canvasNode();
    // Three text elements were read, and the link does not count. Following both sets of ids would
    // give more than 3.
    QCOMPARE(canvas->followedIdeaIdCount(), 3);
    // An idea deleted after the read is found by its id and let go.
    IdeaNode *idea = IdeaNode::toIdeaNode(doc.documentNode()->childById(QUuid(uuidText(5))));
    QVERIFY(idea);
    // The deleted idea is the one without a link, so the other two remain followed.
    doc.documentNode()->deleteChild(idea);
    QCOMPARE(canvas->followedIdeaIdCount(), 2);
}

// The moc output is included after this because the class with Q_OBJECT is defined in a source
// file, not in a header.
DOCUMENT_TEST_MAIN(TestCanvasReader)
#include "tst_canvasreader.moc"
