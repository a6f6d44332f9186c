/*
 * Checks how a QuickDraw picture becomes a QImage in which areas and lines get fixed colours and
 * the ground stays transparent, and how a picture that cannot be drawn gives a null image. The
 * helpers assemble a picture from a frame and a list of opcodes, so a table row states its input
 * beside the pixels it expects. Functions ending in _data fill the tables, and the test of the
 * same name runs once per row. The last test covers the next step, where the fixed colours are
 * replaced by those of an object.
 */
#include "io/foreign/inspirationimporter.h"

#include "inspirationbytes.h"

#include <QtTest/QTest>

using namespace Velto::Persistence;
using namespace InspirationFixture;

namespace {

struct Op
{
    int code;
    // Appended as they stand, so a row has to supply length fields and pad bytes itself.
    QByteArray operands;
};

// Vertical comes before horizontal: rect(10, 10, 50, 70) spans x 10 to 70 and y 10 to 50.
QByteArray rect(int top, int left, int bottom, int right)
{
    return be16(top) + be16(left) + be16(bottom) + be16(right);
}

// A picture of the given version: one-byte opcodes after 0x11 0x01, or word opcodes after the version
// and header opcodes.
QByteArray picture(int version, const QByteArray &frame, const QList<Op> &ops)
{
    QByteArray data;
    if (version == 1) {
        data = QByteArray("\x11\x01", 2);
        for (const Op &op : ops)
            data += char(op.code) + op.operands;
        data += char(0xFF);
    } else {
        // The 24 zero bytes belong to the header opcode 0x0C00; without them the first opcode of
        // the row would be taken as header data.
        data = be16(0x0011) + be16(0x02FF) + be16(0x0C00) + QByteArray(24, '\0');
        for (const Op &op : ops)
            data += be16(op.code) + op.operands;
        data += be16(0x00FF);
    }
    // The size counts its own 2 bytes, the 8 of the frame and the data. The version 1 box has 2 +
    // 9 + 1 = 12 data bytes, so 22 is stored.
    return be16(10 + data.size()) + frame + data;
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out += char(v);
    return out;
}

} // namespace

class TestInspirationPict : public QObject
{
    Q_OBJECT

private slots:
    void drawsAreasRedLinesBlueSurroundClear_data();
    void drawsAreasRedLinesBlueSurroundClear();
    void undrawablePicturesGiveNull_data();
    void undrawablePicturesGiveNull();
    void landedVectorPictureDraws();
    void recolouringTakesTheObjectColours();
};

void TestInspirationPict::drawsAreasRedLinesBlueSurroundClear_data()
{
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<QSize>("size");
    // "x,y=colour" pairs: red, blue, white (opaque) or clear (transparent).
    QTest::addColumn<QString>("pixels");

    const QByteArray frame = rect(0, 0, 60, 120);
    const QList<Op> box { { 0x34, rect(10, 10, 50, 70) } };
    // These pairs are x,y, the reverse of rect(). 70,50 is the bottom right corner of the box, so
    // the outline has to lie on the right and bottom edges, not one pixel inside them.
    const QString boxPixels = "40,30=red;10,30=blue;70,50=blue;5,5=clear;100,30=clear";
    QTest::newRow("rectangle, version 1") << picture(1, frame, box) << QSize(120, 60) << boxPixels;
    QTest::newRow("rectangle, version 2") << picture(2, frame, box) << QSize(120, 60) << boxPixels;
    // The frame's left 200 and top 100 are subtracted, which puts this rectangle at 10,10 like the
    // one above.
    QTest::newRow("frame away from the origin")
        << picture(1, rect(100, 200, 160, 320), { { 0x30, rect(110, 210, 150, 270) } }) << QSize(120, 60)
        << boxPixels;
    // Eight zero bytes leave the inside opaque white, which differs from the clear ground outside.
    QTest::newRow("empty fill pattern: outline only")
        << picture(1, frame, { { 0x0A, QByteArray(8, '\0') }, { 0x34, rect(10, 10, 50, 70) } })
        << QSize(120, 60) << "40,30=white;10,30=blue;5,5=clear";
    QTest::newRow("other fill pattern keeps the fill")
        << picture(2, frame, { { 0x0A, QByteArray(8, '\x55') }, { 0x34, rect(10, 10, 50, 70) } })
        << QSize(120, 60) << boxPixels;
    // 0x38 has no operands and takes the rectangle of the opcode before. The inside must stay red
    // although the pattern was emptied in between, unlike with 0x34.
    QTest::newRow("same rectangle again after an outline-only one") << picture(
        1, frame, { { 0x30, rect(10, 10, 50, 70) }, { 0x0A, QByteArray(8, '\0') }, { 0x38, QByteArray() } })
                                                                    << QSize(120, 60)
                                                                    << "40,30=red;10,30=blue";
    QTest::newRow("oval") << picture(1, frame, { { 0x50, rect(0, 0, 60, 120) } }) << QSize(120, 60)
                          << "60,30=red;1,1=clear;0,30=blue";
    QTest::newRow("rounded rectangle")
        << picture(2, frame, { { 0x0B, be16(30) + be16(30) }, { 0x40, rect(0, 0, 60, 120) } })
        << QSize(120, 60) << "60,30=red;1,1=clear;60,0=blue";
    // 22 is 2 for the length, 8 for the bounds and 3 points of 4 bytes. Points are y before x:
    // (5,5), (5,55) and (115,55) as x,y. The zero bounds must not clip the triangle.
    QTest::newRow("polygon") << picture(1, frame,
        { { 0x70,
            be16(22) + rect(0, 0, 0, 0) + be16(5) + be16(5) + be16(55) + be16(5) + be16(55) + be16(115) } })
                             << QSize(120, 60) << "30,40=red;100,10=clear";
    // The long form starts at y 30, x 5 and moves by 50,0 to x 55; 0x23 goes on from there by 0,20
    // down to y 50. Pixel 30,31 is blue only because the pen is 3 wide.
    QTest::newRow("short lines and pen size") << picture(1, frame,
        { { 0x07, be16(3) + be16(3) }, { 0x22, be16(30) + be16(5) + bytes({ 50, 0 }) },
            { 0x23, bytes({ 0, 20 }) } }) << QSize(120, 60)
                                              << "30,30=blue;30,31=blue;55,45=blue;30,40=clear";
    QTest::newRow("arc from twelve o'clock, clockwise")
        << picture(2, frame, { { 0x60, rect(10, 10, 50, 70) + be16(0) + be16(90) } }) << QSize(120, 60)
        << "40,10=blue;70,30=blue;40,50=clear;10,30=clear";
    // A wrong length for one of these would put the reader out of step, and the box at the end
    // would be missing.
    QTest::newRow("regions and comments are passed over") << picture(1, frame,
        { { 0x01, be16(10) + rect(0, 0, 60, 120) }, { 0xA0, be16(4) }, { 0xA1, be16(100) + be16(3) + "abc" },
            { 0x1E, QByteArray() }, { 0x1A, QByteArray(6, '\0') }, { 0x08, be16(8) },
            { 0x34, rect(10, 10, 50, 70) } }) << QSize(120, 60)
                                                          << boxPixels;
    // The length 3 leaves out the pad byte. If it were not passed over, the next word would read
    // 0x0000 instead of 0x0034.
    QTest::newRow("odd comment in version 2 keeps word alignment")
        << picture(2, frame, { { 0xA1, be16(100) + be16(3) + "abc" + '\0' }, { 0x34, rect(10, 10, 50, 70) } })
        << QSize(120, 60) << boxPixels;
}

void TestInspirationPict::drawsAreasRedLinesBlueSurroundClear()
{
    QFETCH(QByteArray, picture);
    QFETCH(QSize, size);
    QFETCH(QString, pixels);
    const QImage image = InspirationImporter::drawPictPicture(picture);
    // A null image fails here, before pixels outside it are read.
    QCOMPARE(image.size(), size);
    // Whole ARGB values are compared, so clear means white with alpha 0 and not just any
    // transparent pixel.
    const QMap<QString, QRgb> colours { { "red", qRgb(255, 0, 0) }, { "blue", qRgb(0, 0, 255) },
        { "white", qRgb(255, 255, 255) }, { "clear", qRgba(255, 255, 255, 0) } };
    for (const QString &pixel : pixels.split(';')) {
        const QStringList parts = pixel.split('=');
        const QStringList xy = parts.at(0).split(',');
        const QRgb actual = image.pixel(xy.at(0).toInt(), xy.at(1).toInt());
        QVERIFY2(actual == colours.value(parts.at(1)),
            qPrintable(QStringLiteral("%1 is %2").arg(pixel).arg(actual, 8, 16, QLatin1Char('0'))));
    }
}

void TestInspirationPict::undrawablePicturesGiveNull_data()
{
    QTest::addColumn<QByteArray>("picture");

    const QByteArray frame = rect(0, 0, 60, 120);
    const QByteArray box = picture(1, frame, { { 0x34, rect(10, 10, 50, 70) } });
    // Only the size changes, from 22 to 12; the rest is the box that draws, so the size alone
    // causes the refusal.
    QTest::newRow("size below 13") << be16(12) + box.mid(2);
    QTest::newRow("no version bytes") << be16(20) + frame + QByteArray(10, '\x30');
    QTest::newRow("opcode outside the table, version 1")
        << picture(1, frame, { { 0x90, QByteArray(8, '\0') } });
    QTest::newRow("opcode outside the table, version 2")
        << picture(2, frame, { { 0x0098, QByteArray(8, '\0') } });
    QTest::newRow("frame without area")
        << picture(1, rect(10, 10, 10, 60), { { 0x34, rect(10, 10, 50, 70) } });
    QTest::newRow("frame upside down") << picture(1, rect(60, 0, 0, 120), {});
    QTest::newRow("frame over 4096 pixels") << picture(1, rect(0, 0, 5000, 10), {});
    QTest::newRow("nothing") << QByteArray();
}

void TestInspirationPict::undrawablePicturesGiveNull()
{
    QFETCH(QByteArray, picture);
    QVERIFY(InspirationImporter::drawPictPicture(picture).isNull());
}

void TestInspirationPict::landedVectorPictureDraws()
{
    // The hand-made version 1 picture of the image plug-in's tests, without its 512-byte file header.
    QFile file(QStringLiteral(VELTO_TEST_DATA_DIR "/pict/vector-v1.pict"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QImage image = InspirationImporter::drawPictPicture(file.readAll().mid(512));
    QCOMPARE(image.size(), QSize(120, 80));
    QCOMPARE(image.pixel(30, 20), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(5, 20), qRgb(0, 0, 255));
    QCOMPARE(qAlpha(image.pixel(119, 0)), 0);
}

void TestInspirationPict::recolouringTakesTheObjectColours()
{
    QImage image(4, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 0, 255));
    image.setPixel(2, 0, qRgb(255, 255, 255));
    image.setPixel(3, 0, qRgba(12, 34, 56, 0));
    // The alpha of 20 in the area colour must be dropped: red becomes opaque 1,2,3. White turns
    // transparent so that what lies behind the picture shows.
    const QImage out = InspirationImporter::recolorPicture(image, QColor(1, 2, 3, 20), QColor(4, 5, 6));
    QCOMPARE(out.pixel(0, 0), qRgb(1, 2, 3));
    QCOMPARE(out.pixel(1, 0), qRgb(4, 5, 6));
    QCOMPARE(out.pixel(2, 0), qRgba(255, 255, 255, 0));
    QCOMPARE(qAlpha(out.pixel(3, 0)), 0);
    // The source picture stays as it was for the next object.
    QCOMPARE(image.pixel(0, 0), qRgb(255, 0, 0));
}

// The class is declared in a source file, so the moc output has to be included after it.
QTEST_MAIN(TestInspirationPict)
#include "tst_inspirationpict.moc"
