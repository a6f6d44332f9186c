/*
 * Checks that WMF and PICT pictures can be read through Qt's image plugins. Small helpers assemble
 * picture files byte by byte, so a test can choose a frame, a few drawing opcodes and a size
 * field, pass the bytes to QImageReader and probe single pixels of the result. Fixture files add
 * pictures from other programs and larger drawings, and the last test feeds damaged copies of the
 * PICT fixtures to the reader. The plugins have to be registered before the first read, which
 * initTestCase() does.
 */
#include "platform/wmfpicture.h"
#include "widgets/images/imageplugins.h"
#include "widgets/images/qpictfile.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <QtTest>

using namespace Velto::UIUtil;

namespace {

// PICT stores its numbers big-endian. The cast keeps the low 16 bits, so 65536 would become 0.
QByteArray be16(int value)
{
    QByteArray bytes(2, '\0');
    qToBigEndian<quint16>(quint16(value), bytes.data());
    return bytes;
}

// The order is top, left, bottom, right, not QRect's x, y, width, height, so rectBytes(2, 2, 8,
// 18) is 16 wide and 6 high.
QByteArray rectBytes(int top, int left, int bottom, int right)
{
    return be16(top) + be16(left) + be16(bottom) + be16(right);
}

// For version 2 pictures, whose opcodes take two bytes. The payload is appended without padding,
// so callers pass an even number of bytes to keep the next opcode aligned.
QByteArray op(int code, const QByteArray &payload = QByteArray())
{
    return be16(code) + payload;
}

// Spreads 0..255 over 16 bits: 255 * 257 = 65535 and 128 * 257 = 0x8080. The high byte is the
// original value, so a colour can be compared exactly after reading.
QByteArray rgb(int r, int g, int b)
{
    return be16(r * 257) + be16(g * 257) + be16(b * 257);
}

// The size counts itself (2 bytes), the bounding box (8) and 4 bytes per point, so four points
// give 26. The box is left zero, and each point is written y first.
QByteArray polyBytes(const QVector<QPoint> &points)
{
    QByteArray data = be16(10 + 4 * points.size()) + rectBytes(0, 0, 0, 0);
    for (const QPoint &p : points)
        data += be16(p.y()) + be16(p.x());
    return data;
}

// A version 2 picture with a 512-byte file header; `source` is the HeaderOp's source rectangle.
QByteArray pict2(QRect frame, const QByteArray &body, QRect source = QRect(), int sizeField = -1)
{
    // Without a source rectangle the picture is unscaled, because source and frame are then equal.
    if (source.isNull())
        source = frame;
    // The part ahead of the body takes 30 bytes: the version opcode with its operand (4), then the
    // header opcode (2) with 24 bytes of data. Edges are computed as top + height because
    // QRect::bottom() is one less than the edge PICT stores.
    QByteArray data = be16(0x0011) + be16(0x02FF) + be16(0x0C00) + be16(0xFFFE) + be16(0)
        + QByteArray::fromHex("0048000000480000")
        + rectBytes(
            source.top(), source.left(), source.top() + source.height(), source.left() + source.width())
        + QByteArray(4, '\0') + body + be16(0x00FF);
    const QByteArray frameBytes
        = rectBytes(frame.top(), frame.left(), frame.top() + frame.height(), frame.left() + frame.width());
    // By default the field counts itself, the frame and the data, 2 + 8 + data.size(), but not the
    // 512-byte block. 0 is a value that a test passes, so only a negative argument selects the
    // default.
    const int size = sizeField >= 0 ? sizeField : 10 + data.size();
    return QByteArray(512, '\0') + be16(size) + frameBytes + data;
}

QByteArray pict1(QRect frame, const QByteArray &body)
{
    // Version 1 opcodes take one byte: 11 01 gives the version and ff ends the picture, with no
    // header opcode. Coordinates are still 16 bits wide.
    const QByteArray data = QByteArray::fromHex("1101") + body + QByteArray::fromHex("ff");
    return QByteArray(512, '\0') + be16(10 + data.size())
        + rectBytes(frame.top(), frame.left(), frame.top() + frame.height(), frame.left() + frame.width())
        + data;
}

QImage readAs(const QByteArray &bytes, const QByteArray &format)
{
    QBuffer buffer;
    // QBuffer ignores setData() while it is open, so the bytes go in first.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    return reader.read();
}

// A placeable metafile with only a header and the end record.
QByteArray placeableWmf(int width, int height)
{
    QByteArray header;
    auto le16 = [](int value) {
        QByteArray bytes(2, '\0');
        qToLittleEndian<quint16>(quint16(value), bytes.data());
        return bytes;
    };
    header += QByteArray::fromHex("d7cdc69a") + le16(0) + le16(0) + le16(0) + le16(width) + le16(height)
        + le16(1440) + QByteArray(4, '\0');
    quint16 checksum = 0;
    // The checksum is the XOR of the ten 16-bit words before it, bytes 0 to 19, so it can be
    // computed only once those fields are complete.
    for (int i = 0; i < 20; i += 2)
        checksum ^= qFromLittleEndian<quint16>(header.constData() + i);
    header += le16(checksum);
    // Record sizes count 16-bit words. The end record has 3 of them, 6 bytes, and the whole
    // metafile has (18 + 6) / 2 = 12.
    const QByteArray end = le16(3) + le16(0) + le16(0);
    QByteArray standard = le16(1) + le16(9) + le16(0x300) + le16((18 + end.size()) / 2) + le16(0) + le16(3)
        + le16(0) + le16(0) + le16(0);
    standard.truncate(18);
    return header + standard + end;
}

// Pixels that no shape has touched keep alpha 0, which tells them apart from painted black or
// white.
bool isTransparent(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y)) == 0;
}

} // namespace

class TestImagePlugins : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pluginsAnswerOnlyTheirFormats_data();
    void pluginsAnswerOnlyTheirFormats();
    void wmfFixturesRead();
    void wmfSizeFromBoundingBox();
    void headerBlockAndVersions();
    void sizeFieldZeroReadsToTheEnd();
    void rejectedPictures_data();
    void rejectedPictures();
    void shapesAndFills();
    void originMovesLinesAndPolygonsOnly();
    void headerDivisorsScalePolygons();
    void realFilesRead_data();
    void realFilesRead();
    void handMadeVectorFiles();
    void damagedInputNeverCrashes();
};

void TestImagePlugins::initTestCase()
{
    // QtTest runs this once ahead of the other tests, so each later read finds the plugins.
    registerImagePlugins();
    registerImagePlugins(); // a second call changes nothing
}

void TestImagePlugins::pluginsAnswerOnlyTheirFormats_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("reads");
    QTest::newRow("pict") << QByteArray("pict") << true;
    QTest::newRow("pct") << QByteArray("pct") << true;
    QTest::newRow("upper case is lowered by the reader") << QByteArray("PICT") << true;
    // An empty format leaves the choice to QImageReader, and a picture that starts with 512 zero
    // bytes is not expected to be recognised.
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("other") << QByteArray("pic") << false;
}

void TestImagePlugins::pluginsAnswerOnlyTheirFormats()
{
    QFETCH(QByteArray, format);
    QFETCH(bool, reads);
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    QVERIFY(formats.contains("wmf"));
    QVERIFY(formats.contains("pict"));
    QVERIFY(formats.contains("pct"));
    const QByteArray picture = pict2(QRect(0, 0, 20, 10), op(0x30, rectBytes(2, 2, 8, 18)));
    QCOMPARE(!readAs(picture, format).isNull(), reads);
}

void TestImagePlugins::wmfFixturesRead()
{
    for (const char *name : { "shapes", "text", "bitmap", "mixed" }) {
        const QString path = QStringLiteral(VELTO_TEST_DATA_DIR "/wmf/%1.wmf").arg(QLatin1String(name));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        Velto::Platform::WmfPicture picture;
        // Loads the file directly, without the plugin, for the bounding box from which the
        // expected size is computed. int() cuts both quotients to whole pixels.
        QVERIFY(picture.load(file.readAll()));
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("wmf"));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), name);
        QCOMPARE(image.width(), int(picture.boundingRect().width() / 28.346456692913385));
        QCOMPARE(image.height(), int(picture.boundingRect().height() / 28.346456692913385));
        // Something was painted.
        QVERIFY(image.convertToFormat(QImage::Format_ARGB32) != QImage(image.size(), QImage::Format_ARGB32));
    }
}

void TestImagePlugins::wmfSizeFromBoundingBox()
{
    // With the divisor of the fixture test, 2834 gives 99.98 and 1418 gives 50.02, both cut down
    // to 99 and 50. The width of 20 below gives 0.7 and so no pixel at all.
    const QImage image = readAs(placeableWmf(2834, 1418), "wmf");
    QCOMPARE(image.size(), QSize(99, 50));
    // Less than a pixel is no picture, not a null image reported as success.
    QVERIFY(readAs(placeableWmf(20, 1418), "wmf").isNull());
    QVERIFY(readAs(QByteArray(100, 'x'), "wmf").isNull());
}

void TestImagePlugins::headerBlockAndVersions()
{
    const QByteArray body = op(0x31, rectBytes(2, 2, 8, 18));
    const QByteArray v2 = pict2(QRect(0, 0, 20, 10), body);
    QCOMPARE(readAs(v2, "pict").size(), QSize(20, 10));
    // The picture starts at byte 513: one byte less of header block breaks it.
    QVERIFY(readAs(v2.mid(1), "pict").isNull());
    QVERIFY(readAs(QByteArray(512, '\0'), "pict").isNull());
    QVERIFY(QPictFile().load(nullptr).isNull());
    QBuffer buffer;
    // The header block is complete here, but a single byte follows it where size and frame alone
    // need 10.
    buffer.setData(QByteArray(513, '\0'));
    buffer.open(QIODevice::ReadOnly);
    QVERIFY(QPictFile().load(&buffer).isNull());

    // Version 1 with one-byte opcodes draws the same rectangle.
    const QImage v1
        = readAs(pict1(QRect(0, 0, 20, 10), QByteArray::fromHex("31") + rectBytes(2, 2, 8, 18)), "pct");
    QCOMPARE(v1.size(), QSize(20, 10));
    QCOMPARE(QColor(v1.pixel(2, 2)), QColor(Qt::black));
    QCOMPARE(QColor(readAs(v2, "pict").pixel(2, 2)), QColor(Qt::black));
}

void TestImagePlugins::sizeFieldZeroReadsToTheEnd()
{
    const QByteArray body = op(0x1A, rgb(255, 0, 0)) + op(0x31, rectBytes(2, 2, 8, 18));
    QByteArray picture = pict2(QRect(0, 0, 20, 10), body, QRect(), 0);
    picture.chop(2); // no end opcode: the data simply ends
    QCOMPARE(QColor(readAs(picture, "pict").pixel(5, 5)), QColor(Qt::red));
    // A size field that ends before the colour change leaves the rectangle white.
    const QByteArray early = pict2(QRect(0, 0, 20, 10), body, QRect(), 10 + 4 + 26);
    // The field says 10 + 4 + 26 = 40 bytes, which is where the body starts, so neither the colour
    // nor the rectangle belongs to the picture. QColor built from a QRgb ignores alpha, so an
    // untouched transparent pixel compares equal to black.
    QCOMPARE(QColor(readAs(early, "pict").pixel(5, 5)), QColor(Qt::black));
}

void TestImagePlugins::rejectedPictures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QRect frame(0, 0, 20, 10);
    QTest::newRow("text opcode") << pict2(frame, op(0x28, be16(5) + be16(5) + QByteArray::fromHex("0141")));
    QTest::newRow("invert region") << pict2(frame, op(0x83, be16(10) + rectBytes(0, 0, 5, 5)));
    QTest::newRow("no version mark") << QByteArray(512, '\0') + be16(30) + rectBytes(0, 0, 10, 20)
            + QByteArray(20, '\0');
    QTest::newRow("empty frame") << pict2(QRect(0, 0, 0, 10), QByteArray());
    QTest::newRow("frame too large") << pict2(QRect(0, 0, 16385, 10), QByteArray());
    // The row above has one long side; here the product counts, 16384 * 16384 = 268435456 pixels.
    QTest::newRow("too many pixels") << pict2(QRect(0, 0, 16384, 16384), QByteArray());
    // The size includes its own 2 bytes and the 8 of the bounding box, so 8 cannot be right.
    QTest::newRow("polygon size below 10") << pict2(frame, op(0x70, be16(8) + rectBytes(0, 0, 0, 0)));
    QTest::newRow("polygon past the end") << pict2(frame, op(0x70, be16(4000) + rectBytes(0, 0, 0, 0)));
    QTest::newRow("region past the end") << pict2(frame, op(0x01, be16(5000)));
    QTest::newRow("comment past the end") << pict2(frame, op(0xA1, be16(1) + be16(6000)));
    QTest::newRow("pixel image past the end") << pict2(frame, op(0x98, QByteArray(60, '\x7f')));
    // The divisors are whole numbers, source size over frame size: 10 / 20 and 5 / 10 both give 0.
    QTest::newRow("header divisor 0") << pict2(frame, QByteArray(), QRect(0, 0, 10, 5));
}

void TestImagePlugins::rejectedPictures()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(readAs(bytes, "pict").isNull());
}

void TestImagePlugins::shapesAndFills()
{
    const QRect frame(0, 0, 100, 60);
    // Blue oval (paint variant) filled, then a FillPat of zeros: later shapes are outlines even
    // after a colour change.
    const QByteArray body = op(0x1A, rgb(0, 0, 255)) + op(0x51, rectBytes(5, 5, 45, 45))
        + op(0x0A, QByteArray(8, '\0')) + op(0x1A, rgb(255, 0, 0)) + op(0x34, rectBytes(5, 55, 45, 95));
    const QImage image = readAs(pict2(frame, body), "pict");
    // (25, 25) is the centre of the oval. (55, 25) lies on the left edge of the second shape and
    // (75, 25) is its centre.
    QCOMPARE(QColor(image.pixel(25, 25)), QColor(Qt::blue));
    QCOMPARE(QColor(image.pixel(55, 25)), QColor(Qt::red)); // the outline
    // The unfilled inside shows the white ground; the outline cuts it off from the surround.
    QCOMPARE(QColor(image.pixel(75, 25)), QColor(Qt::white));
    QVERIFY(isTransparent(image, 0, 0));
    QVERIFY(isTransparent(image, 99, 59));
}

void TestImagePlugins::originMovesLinesAndPolygonsOnly()
{
    // Frame at 100,200: a rectangle keeps its coordinates, a line and a polygon move by the origin.
    const QRect frame(200, 100, 60, 40);
    // The frame starts at x 200, y 100. The line runs from (205, 120) for 0x14 = 20 pixels to the
    // right, so it lands on (5, 20) to (25, 20) and covers (15, 20). The polygon's left edge moves
    // from x 240 to 40. The rectangle stays at (2, 2), where (5, 2) is on its top edge.
    const QByteArray body = op(0x31, rectBytes(2, 2, 10, 10))
        + op(0x22, be16(100 + 20) + be16(200 + 5) + QByteArray::fromHex("1400"))
        + op(0x71,
            polyBytes({ QPoint(200 + 40, 100 + 25), QPoint(200 + 55, 100 + 25), QPoint(200 + 55, 100 + 38),
                QPoint(200 + 40, 100 + 38) }));
    const QImage image = readAs(pict2(frame, body), "pict");
    QCOMPARE(image.size(), QSize(60, 40));
    QCOMPARE(QColor(image.pixel(5, 2)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(15, 20)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(40, 30)), QColor(Qt::black));
}

void TestImagePlugins::headerDivisorsScalePolygons()
{
    // Source rectangle four times the frame: polygon points are divided by four.
    const QRect frame(0, 0, 50, 40);
    // 200 / 50 and 160 / 40 both give 4, so the polygon shrinks to (20, 20) to (40, 30). (30, 25)
    // lies inside it. (45, 35) lies outside, but would be painted if the points were not divided.
    const QByteArray body = op(0x1A, rgb(0, 128, 0))
        + op(0x71, polyBytes({ QPoint(80, 80), QPoint(160, 80), QPoint(160, 120), QPoint(80, 120) }));
    const QImage image = readAs(pict2(frame, body, QRect(0, 0, 200, 160)), "pict");
    QCOMPARE(QColor(image.pixel(30, 25)), QColor(0, 128, 0));
    QVERIFY(isTransparent(image, 45, 35));
}

void TestImagePlugins::realFilesRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("ppmtopict") << "netpbm-pixels.pict" << QSize(24, 16);
    QTest::newRow("imagemagick") << "imagemagick-pixels.pict" << QSize(24, 16);
    QTest::newRow("imagemagick wide rows") << "imagemagick-wide.pict" << QSize(300, 20);
}

void TestImagePlugins::realFilesRead()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    // No format is passed, so the reader has to find the right plugin from the file itself.
    QImageReader reader(QStringLiteral(VELTO_TEST_DATA_DIR "/pict/") + name);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), size);
}

void TestImagePlugins::handMadeVectorFiles()
{
    // QImage loads files through the same registered plugins as QImageReader.
    const QImage v2 = QImage(QStringLiteral(VELTO_TEST_DATA_DIR "/pict/vector-v2.pict"));
    QCOMPARE(v2.size(), QSize(160, 100));
    QCOMPARE(QColor(v2.pixel(40, 30)), QColor(200, 0, 0));
    QCOMPARE(QColor(v2.pixel(120, 45)), QColor(0, 0, 200));
    QCOMPARE(QColor(v2.pixel(20, 85)), QColor(0, 150, 0));
    QVERIFY(isTransparent(v2, 80, 5));

    const QImage v1 = QImage(QStringLiteral(VELTO_TEST_DATA_DIR "/pict/vector-v1.pict"));
    QCOMPARE(v1.size(), QSize(120, 80));
    QCOMPARE(QColor(v1.pixel(5, 20)), QColor(Qt::black)); // rectangle edge
    QCOMPARE(QColor(v1.pixel(30, 20)), QColor(Qt::black)); // the colour fills as well
    QCOMPARE(QColor(v1.pixel(90, 10)), QColor(Qt::black)); // top of the oval
    QVERIFY(isTransparent(v1, 115, 5));
}

void TestImagePlugins::damagedInputNeverCrashes()
{
    QDir dir(QStringLiteral(VELTO_TEST_DATA_DIR "/pict"));
    const QStringList names = dir.entryList({ QStringLiteral("*.pict") }, QDir::Files);
    QVERIFY(!names.isEmpty());
    // The fixed seed makes each run produce the same damage, so a crash can be repeated. The
    // generator relies on quint32 wrapping at 2^32.
    quint32 seed = 47;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (const QString &name : names) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray original = file.readAll();
        // The results are ignored here and below: a damaged picture may be read or refused, as
        // long as the call returns.
        readAs(original, "pict");
        for (int round = 0; round < 200; ++round) {
            QByteArray mutated = original;
            // Changes 1 to 8 bytes, at offsets from 512 on, because damage to the header block
            // would not reach the picture data. Each fixture must be longer than 512 bytes, or the
            // remainder below divides by zero.
            const int changes = 1 + next() % 8;
            for (int i = 0; i < changes; ++i)
                mutated[int(512 + next() % (mutated.size() - 512))] = char(next() >> 24);
            // Rounds 0, 10, 20 and so on, 20 of 200 for each file, also cut the data to between
            // 512 and size - 1 bytes, so it may end inside an opcode or right after the header
            // block.
            if (round % 10 == 0)
                mutated.truncate(512 + int(next() % (mutated.size() - 512)));
            readAs(mutated, "pict");
        }
    }
}

QTEST_MAIN(TestImagePlugins)
#include "tst_imageplugins.moc"
