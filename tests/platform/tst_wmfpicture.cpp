/*
 * Checks a WMF reader by feeding it fixture files and metafiles built in memory, then sampling
 * pixels of what it paints. WmfWriter assembles records into a byte array, render() paints a
 * loaded picture on white, and near() and meanDifference() judge the result. The _data slots
 * supply table rows and the slots of the same name load, paint and compare them. Damaged headers
 * must be refused and leave the picture null, while damaged records inside a sound file must still
 * load and paint within a time limit. A mutation run with a fixed random seed ends the set.
 */
#include "platform/wmfpicture.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QtEndian>
#include <QtTest>

using Velto::Platform::WmfPicture;

namespace {

// The directory macro must expand to a string literal, because it is joined with "/wmf/" at
// compile time. An empty name gives the directory itself, which the mutation test uses to list
// fixtures.
QString dataPath(const QString &name)
{
    return QStringLiteral(VELTO_TEST_DATA_DIR "/wmf/") + name;
}

// A file that cannot be opened gives an empty array. The tests that require load() to succeed then
// fail on it, since an empty input has to be refused.
QByteArray readFile(const QString &name)
{
    QFile file(dataPath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WMF stores words low byte first, so the bytes are appended one by one and the result doesn't
// depend on the host's byte order: 0x020B becomes 0B 02.
void putWord(QByteArray &out, quint16 value)
{
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

void putDword(QByteArray &out, quint32 value)
{
    putWord(out, quint16(value & 0xFFFF));
    putWord(out, quint16(value >> 16));
}

// Writes metafiles record by record; parameters are given as words in file order.
class WmfWriter
{
public:
    // Appends one record: size, function, parameters, then the raw tail for text or bitmap data.
    // Nothing checks that the parameters suit the function, so broken records can be written on
    // purpose. Values are cut to 16 bits, so -1 is stored as 0xFFFF.
    WmfWriter &record(quint16 function, const QVector<int> &words, const QByteArray &tail = {})
    {
        QByteArray params;
        for (int w : words)
            putWord(params, quint16(w));
        params += tail;
        // Record sizes count 16-bit words, so an odd tail such as "abc" needs a padding byte to
        // keep the next record aligned.
        if (params.size() % 2)
            params.append('\0');
        m_lastRecord = m_records.size();
        // The size covers its own two words and the function word as well as the parameters: a
        // rectangle with 4 parameters gets 3 + 4 = 7.
        putDword(m_records, quint32(3 + params.size() / 2));
        putWord(m_records, function);
        m_records += params;
        return *this;
    }
    // WMF parameters run in the reverse of the usual argument order, so y precedes x and height
    // precedes width. A negative extent flips that axis.
    WmfWriter &window(int x, int y, int w, int h)
    {
        record(0x020B, { y, x });
        return record(0x020C, { h, w });
    }
    // Takes the next free slot in the object table; select() must name that slot before the pen is
    // used. The colour is split over two words, red in the low byte and green in the high byte of
    // the first, blue in the second. The 0 after the width is the unused half of a point.
    WmfWriter &pen(QRgb color, int width, int style = 0)
    {
        return record(0x02FA, { style, width, 0, int(qRed(color) | qGreen(color) << 8), qBlue(color) });
    }
    WmfWriter &brush(QRgb color, int style = 0, int hatch = 0)
    {
        return record(0x02FC, { style, int(qRed(color) | qGreen(color) << 8), qBlue(color), hatch });
    }
    // Adds the given number of further copies, so the record occurs times + 1 times in all. It
    // copies from the start of the last record to the end of the data, so a second call in a row
    // would copy the earlier repeats too.
    WmfWriter &repeatLast(int times)
    {
        m_records += m_records.mid(m_lastRecord).repeated(times);
        return *this;
    }
    WmfWriter &select(int index) { return record(0x012D, { index }); }
    WmfWriter &remove(int index) { return record(0x01F0, { index }); }
    // The finished metafile; a placeable header when box is valid.
    QByteArray bytes(const QRect &box = QRect(), int objects = 16) const
    {
        QByteArray out;
        // QRect::isNull() needs both width and height to be 0. A box such as QRect(5, 5, 0, 10)
        // therefore still gets a header, which the empty-box test relies on.
        if (!box.isNull()) {
            putDword(out, 0x9AC6CDD7);
            putWord(out, 0);
            putWord(out, quint16(box.left()));
            putWord(out, quint16(box.top()));
            // The right and bottom edges are left + width and top + height; QRect::right() would
            // be one less.
            putWord(out, quint16(box.left() + box.width()));
            putWord(out, quint16(box.top() + box.height()));
            putWord(out, 1440);
            putDword(out, 0);
            // This is the checksum word. It stays 0 instead of being computed, so boxed test
            // pictures load only if the reader doesn't insist on a matching checksum.
            putWord(out, 0);
        }
        // The end record: a size of 3 words and function 0. Tests that append their own broken
        // record first chop off these 6 bytes.
        const QByteArray end = QByteArray::fromHex("030000000000");
        putWord(out, 1);
        putWord(out, 9);
        putWord(out, 0x0300);
        // The total size is in words and includes the 18-byte header and the end record, but not
        // the placeable header. Other tests use mid(18) to take the records without this header.
        putDword(out, quint32((18 + m_records.size() + end.size()) / 2));
        putWord(out, quint16(objects));
        putDword(out, 0);
        putWord(out, 0);
        return out + m_records + end;
    }

private:
    QByteArray m_records;
    int m_lastRecord = 0;
};

// The white fill gives unpainted pixels a known colour, so tests can check for white where nothing
// should be drawn. A null picture may be passed too.
QImage render(const WmfPicture &picture, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    picture.paint(&image);
    return image;
}

// Mean absolute difference per channel (0..255) of two images brought to a small common size, so
// that antialiasing and glyph shapes weigh little.
double meanDifference(const QImage &a, const QImage &b)
{
    // Both images are scaled to a quarter of the first one's size, so the second may have other
    // dimensions. Images under 4 pixels wide or high would leave nothing to average and a division
    // by zero.
    const QSize small(a.width() / 4, a.height() / 4);
    const QImage sa = a.convertToFormat(QImage::Format_RGB32)
                          .scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage sb = b.convertToFormat(QImage::Format_RGB32)
                          .scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double sum = 0;
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x) {
            const QRgb p = sa.pixel(x, y), q = sb.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q))
                + std::abs(qBlue(p) - qBlue(q));
        }
    }
    // Three channels per pixel are averaged, so black against white gives 255 and identical images
    // give 0.
    return sum / (3.0 * small.width() * small.height());
}

// Compares each channel on its own and ignores alpha. The limit is inclusive, so a tolerance of 0
// demands the exact colour.
bool near(QRgb actual, QRgb expected, int tolerance = 40)
{
    return std::abs(qRed(actual) - qRed(expected)) <= tolerance
        && std::abs(qGreen(actual) - qGreen(expected)) <= tolerance
        && std::abs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

} // namespace

// Qt Test runs the private slots as test functions. A slot ending in _data fills the table for the
// slot named without that ending, which then runs once per row.
class TestWmfPicture : public QObject
{
    Q_OBJECT

private slots:
    void matchesReference_data();
    void matchesReference();
    void boundsWithoutPlaceableHeader();
    void loadsFromReadOnlyBuffer();
    void drawsRecords_data();
    void drawsRecords();
    void refusesDamagedInput_data();
    void refusesDamagedInput();
    void survivesHostileRecords_data();
    void survivesHostileRecords();
    void survivesMutatedFixtures();
};

void TestWmfPicture::matchesReference_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("bounds");
    // libwmf frames a picture by the extent of what it draws, not by the placeable box: the part of
    // the metafile plane that the reference shows.
    QTest::addColumn<QRect>("frame");
    // A point of a coloured region (as a fraction of the picture) and its colour in the drawing.
    QTest::addColumn<QPointF>("spot");
    QTest::addColumn<QColor>("color");
    // Mean difference allowed: libwmf snaps colours to named ones and sets baseline-aligned text
    // lower, so text pictures differ more.
    QTest::addColumn<double>("tolerance");
    // The frame adds the same margin on both sides of the bounds: 273 + 7454 + 273 = 8000 across
    // and 273 + 5454 + 273 = 6000 down.
    QTest::newRow("shapes") << "shapes" << QRect(0, 0, 7454, 5454) << QRect(-273, -273, 8000, 6000)
                            << QPointF(0.25, 0.2) << QColor("#e02020") << 10.0;
    QTest::newRow("text") << "text" << QRect(0, 0, 9414, 4414) << QRect(-293, -293, 10000, 5000)
                          << QPointF(0.85, 0.76) << QColor("#ff8000") << 14.0;
    QTest::newRow("bitmap") << "bitmap" << QRect(0, 0, 5618, 3618) << QRect(-191, -191, 6000, 4000)
                            << QPointF(0.8, 0.5) << QColor("#208080") << 10.0;
    QTest::newRow("mixed") << "mixed" << QRect(0, 0, 12000, 8000) << QRect(0, 0, 12000, 8000)
                           << QPointF(0.2, 0.25) << QColor("#ff0000") << 10.0;
}

void TestWmfPicture::matchesReference()
{
    QFETCH(QString, name);
    QFETCH(QRect, bounds);
    QFETCH(QRect, frame);
    QFETCH(QPointF, spot);
    QFETCH(QColor, color);
    QFETCH(double, tolerance);

    WmfPicture picture;
    QVERIFY(picture.load(readFile(name + ".wmf")));
    QCOMPARE(picture.boundingRect(), bounds);
    QCOMPARE(picture.unitsPerInch(), 2540);

    const QImage reference(dataPath(name + ".png"));
    QVERIFY(!reference.isNull());
    QImage image(reference.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // The reference shows the frame, while paint() maps the bounds to its target, so the target is
    // the bounds moved and scaled into the frame. For "shapes", a reference 800 pixels wide would
    // give sx = 0.1 and a target starting at x = 27.3 and 745.4 wide.
    const double sx = double(image.width()) / frame.width(), sy = double(image.height()) / frame.height();
    QPainter painter(&image);
    picture.paint(&painter,
        QRectF((bounds.x() - frame.x()) * sx, (bounds.y() - frame.y()) * sy, bounds.width() * sx,
            bounds.height() * sy));
    painter.end();
    const QPoint at(int(spot.x() * image.width()), int(spot.y() * image.height()));
    QVERIFY2(near(image.pixel(at), color.rgb()), qPrintable(QColor(image.pixel(at)).name()));
    // The spot must also have this colour in the reference, which catches a wrong frame or a wrong
    // spot in the table.
    QVERIFY(near(reference.pixel(at), color.rgb()));

    // A blank picture or one drawn at the wrong place or scale is far further away than this.
    QImage blank(reference.size(), QImage::Format_RGB32);
    blank.fill(Qt::white);
    const double difference = meanDifference(image, reference);
    QVERIFY2(difference < tolerance, qPrintable(QString::number(difference)));
    QVERIFY(meanDifference(blank, reference) > tolerance);
    // Moving the copied area right by a sixteenth of the width moves its content left. The strip
    // taken from beyond the right edge has no source pixels and comes out as zeros, which adds to
    // the difference.
    const QImage shifted = reference.copy(reference.rect().translated(reference.width() / 16, 0));
    QVERIFY(meanDifference(image, shifted) > 2 * tolerance);
}

void TestWmfPicture::boundsWithoutPlaceableHeader()
{
    // Without its placeable header the picture is framed by its window.
    const QByteArray placeable = readFile("mixed.wmf");
    WmfPicture withHeader, withoutHeader;
    QVERIFY(withHeader.load(placeable));
    // The placeable header is 22 bytes long, so the rest begins at the standard header. With it
    // goes the resolution, hence the 0 units per inch below.
    QVERIFY(withoutHeader.load(placeable.mid(22)));
    QCOMPARE(withoutHeader.boundingRect(), QRect(0, 0, 12000, 8000));
    QCOMPARE(withoutHeader.unitsPerInch(), 0);
    QCOMPARE(render(withoutHeader, QSize(120, 80)), render(withHeader, QSize(120, 80)));

    // A window with a negative height (y growing upwards) still gives a proper rectangle.
    WmfWriter writer;
    // The origin is y = 500 and the extent -300, so y runs from 500 at the top to 200 at the
    // bottom. The normalized rectangle starts at (100, 200).
    writer.window(100, 500, 400, -300)
        .brush(qRgb(0, 0, 255))
        .select(0)
        .record(0x041B, { 300, 300, 400, 200 });
    WmfPicture flipped;
    QVERIFY(flipped.load(writer.bytes()));
    QCOMPARE(flipped.boundingRect(), QRect(100, 200, 400, 300));
    // The square spans x 200..300 and y 300..400 of a window 100..500 by 500..200 (flipped).
    const QImage image = render(flipped, QSize(400, 300));
    // At one pixel per unit the square lies at 100..200 on both axes: x is 200 - 100 to 300 - 100,
    // y is 500 - 400 to 500 - 300. The next two points lie above it and to its left.
    QVERIFY(near(image.pixel(150, 150), qRgb(0, 0, 255)));
    QVERIFY(near(image.pixel(150, 50), qRgb(255, 255, 255)));
    QVERIFY(near(image.pixel(50, 150), qRgb(255, 255, 255)));
}

void TestWmfPicture::loadsFromReadOnlyBuffer()
{
    QByteArray bytes = readFile("shapes.wmf");
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    WmfPicture picture;
    QVERIFY(picture.load(&buffer));
    QCOMPARE(picture.boundingRect(), QRect(0, 0, 7454, 5454));

    // Painting into part of a larger target keeps to that part.
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The clip ends at x = 150 while the target runs from 100 to 200, so a picture that replaced
    // the painter's clip with its own would spill into the right half.
    painter.setClipRect(QRect(0, 0, 150, 200));
    picture.paint(&painter, QRectF(100, 100, 100, 100));
    painter.end();
    // This is the red spot of the reference test, (0.25, 0.2) of the picture: 100 + 25 and 100 +
    // 20.
    QVERIFY(near(image.pixel(125, 120), qRgb(0xe0, 0x20, 0x20)));
    // Neither outside the target nor outside the painter's clipping, whatever the picture clips.
    for (int y = 0; y < 200; y += 5)
        for (int x = 0; x < 200; x += 5)
            if (x < 99 || y < 99 || x > 150)
                QVERIFY(near(image.pixel(x, y), qRgb(255, 255, 255), 0));
}

void TestWmfPicture::drawsRecords_data()
{
    QTest::addColumn<QByteArray>("metafile");
    // Points of a 100 x 100 rendering and the colours expected there.
    QTest::addColumn<QVector<QPoint>>("points");
    QTest::addColumn<QVector<QRgb>>("colors");
    const QRgb white = qRgb(255, 255, 255), red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255),
               black = qRgb(0, 0, 0);
    const QRect box(0, 0, 1000, 1000);
    // Slot 0 holds a pen of style 5, which draws no outline, and slot 1 the red brush. Objects
    // created by a row therefore start at slot 2. The box is 1000 units for 100 pixels, so
    // coordinates divide by 10.
    auto base = [] {
        WmfWriter w;
        w.window(0, 0, 1000, 1000).pen(qRgb(0, 0, 0), 0, 5).brush(qRgb(255, 0, 0)).select(0).select(1);
        return w;
    };

    // Rectangle parameters run bottom, right, top, left, so this one covers pixels 20 to 60 on
    // both axes.
    QTest::newRow("rectangle") << base().record(0x041B, { 600, 600, 200, 200 }).bytes(box)
                               << QVector<QPoint> { { 40, 40 }, { 10, 10 }, { 70, 70 } }
                               << QVector<QRgb> { red, white, white };
    QTest::newRow("ellipse") << base().record(0x0418, { 1000, 1000, 0, 0 }).bytes(box)
                             << QVector<QPoint> { { 50, 50 }, { 3, 3 }, { 96, 96 } }
                             << QVector<QRgb> { red, white, white };
    // The first two parameters are the height and width of the corner ellipse, giving a radius of
    // 20 pixels. Point (2, 2) is about 25 from the corner's centre at (20, 20) and stays white.
    QTest::newRow("round rectangle") << base().record(0x061C, { 400, 400, 1000, 1000, 0, 0 }).bytes(box)
                                     << QVector<QPoint> { { 50, 50 }, { 2, 2 }, { 50, 2 } }
                                     << QVector<QRgb> { red, white, red };
    // Pie counterclockwise from 3 o'clock to 12 o'clock: the upper right quarter.
    QTest::newRow("pie") << base().record(0x081A, { 0, 500, 500, 1000, 1000, 1000, 0, 0 }).bytes(box)
                         << QVector<QPoint> { { 70, 30 }, { 30, 30 }, { 70, 70 }, { 30, 70 } }
                         << QVector<QRgb> { red, white, white, white };
    // The end point (0, 500) comes before the start point (500, 0). The chord is the line x + y =
    // 50 in pixels: (15, 15) lies between it and the ellipse, while (30, 30) is already past it.
    QTest::newRow("chord") << base().record(0x0830, { 500, 0, 0, 500, 1000, 1000, 0, 0 }).bytes(box)
                           << QVector<QPoint> { { 15, 15 }, { 30, 30 }, { 70, 70 } }
                           << QVector<QRgb> { red, white, white };
    // The arc is the upper half of the ellipse and isn't filled. Its pen is 6 pixels wide, so it
    // reaches about 3 pixels inwards and covers (50, 2). The line at y = 90 covers roughly 87 to
    // 93, and (50, 97) shows that the lower half of the arc is absent.
    QTest::newRow("arc and lines") << base()
                                          .pen(qRgb(0, 0, 255), 60)
                                          .select(2)
                                          .record(0x0817, { 500, 0, 500, 1000, 1000, 1000, 0, 0 })
                                          .record(0x0214, { 900, 100 })
                                          .record(0x0213, { 900, 900 })
                                          .bytes(box)
                                   << QVector<QPoint> { { 50, 2 }, { 50, 50 }, { 50, 90 }, { 50, 97 } }
                                   << QVector<QRgb> { blue, white, blue, white };
    // The polygon count comes first, then the points per polygon, then the points as x, y. Both
    // squares run in the same direction, so the hole appears only with the default alternate fill;
    // winding fill would paint it red.
    QTest::newRow("polypolygon with hole")
        << base()
               .record(0x0538,
                   { 2, 4, 4, 0, 0, 1000, 0, 1000, 1000, 0, 1000, 250, 250, 750, 250, 750, 750, 250, 750 })
               .bytes(box)
        << QVector<QPoint> { { 10, 10 }, { 50, 50 } } << QVector<QRgb> { red, white };
    // The blue brush is selected after a save, so the restore brings back red for the second
    // rectangle. Removing slot 2 frees it, and the black brush must take that same slot for the
    // last select to find it.
    QTest::newRow("objects replaced and restored")
        << base()
               .brush(qRgb(0, 0, 255))
               .record(0x001E, {})
               .select(2)
               .record(0x041B, { 500, 500, 0, 0 })
               .record(0x0127, { -1 })
               .remove(2)
               .brush(qRgb(0, 0, 0))
               .record(0x041B, { 1000, 1000, 500, 500 })
               .select(2)
               .record(0x041B, { 1000, 500, 500, 0 })
               .bytes(box)
        << QVector<QPoint> { { 25, 25 }, { 75, 75 }, { 25, 75 } } << QVector<QRgb> { blue, red, black };
    // The new window, not the box, decides the mapping: (750 - 500) / 500 puts the rectangle's
    // left and top edges at pixel 50.
    QTest::newRow("window moved")
        << base().window(500, 500, 500, 500).record(0x041B, { 1000, 1000, 750, 750 }).bytes(box)
        << QVector<QPoint> { { 75, 75 }, { 25, 25 } } << QVector<QRgb> { red, white };
    // The first record keeps the top half and the second cuts out its left part, so the full-size
    // rectangle shows only in the top right quarter.
    QTest::newRow("clip rectangle") << base()
                                           .record(0x0416, { 500, 1000, 0, 0 })
                                           .record(0x0415, { 500, 500, 0, 0 })
                                           .record(0x041B, { 1000, 1000, 0, 0 })
                                           .bytes(box)
                                    << QVector<QPoint> { { 75, 25 }, { 25, 25 }, { 50, 75 } }
                                    << QVector<QRgb> { red, white, white };
    // No points are listed because the exact position of the hatch lines isn't fixed. The test
    // function recognizes this row by its name and counts colours, so renaming it here alone would
    // drop the check.
    QTest::newRow("hatched brush") << base()
                                          .brush(qRgb(0, 0, 255), 2, 4)
                                          .select(2)
                                          .record(0x0102, { 1 })
                                          .record(0x041B, { 1000, 1000, 0, 0 })
                                          .bytes(box)
                                   << QVector<QPoint> {} << QVector<QRgb> {};

    // A 2 x 2 bitmap, 24 bits, bottom-up: red, blue below; white, black above.
    QByteArray dib;
    putDword(dib, 40);
    putDword(dib, 2);
    putDword(dib, 2);
    putWord(dib, 1);
    putWord(dib, 24);
    // These six zero fields complete the 40-byte bitmap header.
    for (int i = 0; i < 6; ++i)
        putDword(dib, 0);
    // Pixels are stored blue, green, red, so 0000ff is red. Two pixels take 6 bytes, and each row
    // is padded to a multiple of 4, hence the separate "0000".
    dib += QByteArray::fromHex("0000ffff0000"
                               "0000"
                               "ffffff000000"
                               "0000");
    // The raster operation is split with its low word first, forming 0x00CC0020, a plain copy.
    // After the usage word come source height, width, y, x and then the destination in the same
    // order.
    QTest::newRow("stretched bitmap")
        << base().record(0x0F43, { 0x0020, 0x00CC, 0, 2, 2, 0, 0, 1000, 1000, 0, 0 }, dib).bytes(box)
        << QVector<QPoint> { { 25, 75 }, { 75, 75 }, { 25, 25 }, { 75, 25 } }
        << QVector<QRgb> { red, blue, white, black };
}

void TestWmfPicture::drawsRecords()
{
    QFETCH(QByteArray, metafile);
    QFETCH(QVector<QPoint>, points);
    QFETCH(QVector<QRgb>, colors);
    WmfPicture picture;
    QVERIFY(picture.load(metafile));
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    picture.paint(&image);
    // The loop runs over the points, so each row must list at least as many colours as points.
    for (int i = 0; i < points.size(); ++i)
        QVERIFY2(near(image.pixel(points[i]), colors[i]),
            qPrintable(QStringLiteral("%1,%2: %3")
                           .arg(points[i].x())
                           .arg(points[i].y())
                           .arg(QColor(image.pixel(points[i])).name())));
    if (QByteArray(QTest::currentDataTag()) == "hatched brush") {
        // Blue lines on white: both colours are present.
        int blues = 0, whites = 0;
        for (int x = 10; x < 90; ++x) {
            blues += near(image.pixel(x, 50), qRgb(0, 0, 255), 60);
            whites += near(image.pixel(x, 50), qRgb(255, 255, 255), 60);
        }
        QVERIFY(blues > 3 && whites > 3);
    }
}

void TestWmfPicture::refusesDamagedInput_data()
{
    QTest::addColumn<QByteArray>("metafile");
    // With no placeable header the type word sits at offset 0 and the header size at offset 2,
    // which is what the two edits below change.
    const QByteArray good = WmfWriter().window(0, 0, 100, 100).bytes();
    QByteArray badType = good;
    badType[0] = 7;
    QByteArray badHeaderSize = good;
    badHeaderSize[2] = 10;
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("short header") << good.left(10);
    QTest::newRow("placeable key only") << QByteArray::fromHex("d7cdc69a0000");
    QTest::newRow("wrong type") << badType;
    QTest::newRow("wrong header size") << badHeaderSize;
    // Neither a box nor a window is given, so the picture has nothing to take its frame from.
    QTest::newRow("no window") << WmfWriter().record(0x041B, { 10, 10, 0, 0 }).bytes();
    QTest::newRow("empty placeable box") << WmfWriter().window(0, 0, 100, 100).bytes(QRect(5, 5, 0, 10));
    QTest::newRow("zero window extent") << WmfWriter().window(0, 0, 0, 100).bytes();
    // The first record, right after the 18-byte header, now claims 0x7FFFFFFF words. The window
    // records behind it can't be reached by stepping from record to record, so they must not
    // provide a frame.
    QTest::newRow("window past a broken record") << WmfWriter()
                                                        .record(0x041B, { 10, 10, 0, 0 })
                                                        .bytes()
                                                        .replace(18, 4, QByteArray::fromHex("ffffff7f"))
            + WmfWriter().window(0, 0, 100, 100).bytes().mid(18);
}

void TestWmfPicture::refusesDamagedInput()
{
    QFETCH(QByteArray, metafile);
    WmfPicture picture;
    // A good picture is loaded first, so the checks below prove that a failed load clears the old
    // content. Painting the null picture afterwards must merely do no harm.
    QVERIFY(picture.load(WmfWriter().window(0, 0, 10, 10).bytes()));
    QVERIFY(!picture.load(metafile));
    QVERIFY(picture.isNull());
    QVERIFY(picture.boundingRect().isEmpty());
    render(picture, QSize(10, 10));
}

void TestWmfPicture::survivesHostileRecords_data()
{
    QTest::addColumn<QByteArray>("metafile");
    // Whether the red square drawn before the hostile part is still there.
    QTest::addColumn<bool>("drawsFirstPart");
    const QRect box(0, 0, 100, 100);
    auto start = [] {
        WmfWriter w;
        w.window(0, 0, 100, 100).brush(qRgb(255, 0, 0)).select(0).record(0x041B, { 50, 50, 0, 0 });
        return w;
    };
    // The end record is replaced by one that claims 0x40 words, or 128 bytes, when only 8 bytes
    // are there.
    QByteArray pastEnd = start().bytes(box);
    pastEnd.chop(6);
    pastEnd += QByteArray::fromHex("40000000"
                                   "1b04"
                                   "0a00");
    QTest::newRow("record size past the end") << pastEnd << true;
    // A reader that steps forward by the record size would stay on this record forever.
    QByteArray zeroSize = start().bytes(box);
    zeroSize.chop(6);
    zeroSize += QByteArray::fromHex("00000000"
                                    "1b04")
        + start().bytes().mid(18);
    QTest::newRow("record size zero") << zeroSize << true;
    // Removing 10 bytes takes the 6-byte end record and the polygon's last point.
    QTest::newRow("truncated in a record")
        << start().record(0x0324, { 3, 0, 0, 10, 10, 0, 10 }).bytes(box).chopped(10) << true;
    QTest::newRow("parameters shorter than the record needs") << start()
                                                                     .record(0x041B, {})
                                                                     .record(0x0817, { 1 })
                                                                     .record(0x0A32, { 1, 1 })
                                                                     .record(0x0521, { 5 })
                                                                     .bytes(box)
                                                              << true;
    QTest::newRow("polygon count past the record")
        << start().record(0x0324, { 0x7FFF, 0, 0 }).bytes(box) << true;
    // In the second record two counts of 65535 add up to 131070, which no longer fits in 16 bits.
    QTest::newRow("polypolygon counts past the record") << start()
                                                               .record(0x0538, { 0xFFFF, 0xFFFF, 0xFFFF })
                                                               .record(0x0538, { 2, 0xFFFF, 0xFFFF, 0, 0 })
                                                               .bytes(box)
                                                        << true;
    QTest::newRow("text length past the record") << start()
                                                        .record(0x0A32, { 10, 10, 0xFFFF, 6, 0, 0, 10, 10 })
                                                        .record(0x0521, { 0xFFFF, 0x4141 })
                                                        .bytes(box)
                                                 << true;
    QTest::newRow("object indexes out of range")
        << start().select(0xFFFF).select(500).remove(0xFFFF).remove(7).bytes(box, 1) << true;
    // The table has one slot and the red brush holds it. The blue brush finds no room and
    // selecting slot 1 must change nothing, so the large rectangle is drawn in red as well.
    QTest::newRow("more objects than the table holds")
        << start().brush(qRgb(0, 0, 255)).select(1).record(0x041B, { 100, 100, 0, 0 }).bytes(box, 1) << true;
    QTest::newRow("restore without save")
        << start().record(0x0127, { -1 }).record(0x0127, { -32768 }).record(0x0127, { 5 }).bytes(box) << true;
    WmfWriter deep = start();
    for (int i = 0; i < 2000; ++i)
        deep.record(0x001E, {}).record(0x0416, { 100, 100, 1, 1 });
    QTest::newRow("deeply nested saves") << deep.bytes(box) << true;
    // Each record cuts a one-unit square out of the clip region. The squares cycle through a 40 x
    // 40 grid between 59 and 99, well away from the pixel checked at (20, 20).
    WmfWriter holes = start();
    for (int i = 0; i < 20000; ++i)
        holes.record(0x0415, { 60 + i % 40, 60 + i / 40 % 40, 59 + i % 40, 59 + i / 40 % 40 });
    QTest::newRow("endless clipping") << holes.bytes(box) << true;
    QTest::newRow("endless text")
        << start().record(0x0A32, { 50, 0, 30000, 0 }, QByteArray(30000, 'W')).repeatLast(200).bytes(box)
        << true;
    QTest::newRow("endless full-size shapes")
        << start().record(0x0418, { 100, 100, 0, 0 }).repeatLast(1000000).bytes(box) << true;
    // A height of -32768 has no positive counterpart in 16 bits. The thick pen line runs across
    // the red square, so its colour is no longer predictable and the flag is false.
    QTest::newRow("huge font and pen")
        << start()
               .record(0x02FB, { -32768, 0, 900, 0, 700 }, QByteArray("Liberation Sans"))
               .select(1)
               .record(0x0A32, { 50, 50, 3, 0 }, "abc")
               .pen(qRgb(0, 0, 0), 32767)
               .select(2)
               .record(0x0214, { 0, 0 })
               .record(0x0213, { 32767, 32767 })
               .bytes(box)
        << false;
    // One unit now spans 100 pixels, which makes the ellipse 65535 x 100, about 6.5 million pixels
    // across.
    QTest::newRow("tiny window")
        << start().window(0, 0, 1, 1).record(0x0418, { 32767, 32767, -32768, -32768 }).bytes(box) << false;
    // Each pair is a denominator followed by a numerator, y before x. The first record scales the
    // extent from 100 to 3276700, and the second has denominators of zero.
    QTest::newRow("absurd scale")
        << start().record(0x0410, { 1, 32767, 1, 32767 }).record(0x0410, { 0, 1, 0, 1 }).bytes(box) << false;

    // Bitmaps whose header promises more than the record holds.
    auto dib = [](int width, int height, int bits, int colors) {
        QByteArray d;
        putDword(d, 40);
        putDword(d, quint32(width));
        putDword(d, quint32(height));
        putWord(d, 1);
        putWord(d, quint16(bits));
        putDword(d, 0);
        putDword(d, 0);
        putDword(d, 0);
        putDword(d, 0);
        putDword(d, quint32(colors));
        putDword(d, 0);
        return d + QByteArray(64, '\x55');
    };
    // The destination is the whole window, so anything painted from a broken bitmap would
    // overwrite the red square.
    const QVector<int> stretch { 0x0020, 0x00CC, 0, 10, 10, 0, 0, 100, 100, 0, 0 };
    // At 24 bits this claims 30000 x 90000 bytes, or 2.7 billion, more than a signed 32-bit
    // integer can hold.
    QTest::newRow("bitmap larger than its data")
        << start().record(0x0F43, stretch, dib(30000, 30000, 24, 0)).bytes(box) << true;
    // In turn: a negative width, a height whose sign can't be flipped in 32 bits, a palette far
    // larger than the data, a depth that isn't a bitmap format, a header cut to 30 of its 40
    // bytes, and a pattern brush of 2^40 pixels.
    QTest::newRow("bitmap with absurd sizes")
        << start()
               .record(0x0F43, stretch, dib(-5, 10, 8, 0))
               .record(0x0F43, stretch, dib(0x7FFFFFFF, -0x7FFFFFFF - 1, 1, 0))
               .record(0x0F43, stretch, dib(4, 4, 8, 0x7FFFFFFF))
               .record(0x0F43, stretch, dib(4, 4, 7, 0))
               .record(0x0B41, { 0x0020, 0x00CC, 10, 10, 0, 0, 100, 100, 0, 0 }, dib(2, 2, 32, 0).left(30))
               .record(0x0142, { 5, 0 }, dib(1 << 20, 1 << 20, 1, 2))
               .bytes(box)
        << true;
}

void TestWmfPicture::survivesHostileRecords()
{
    QFETCH(QByteArray, metafile);
    QFETCH(bool, drawsFirstPart);
    WmfPicture picture;
    // Loading has to succeed: these files have a usable header and box, and the bad records are to
    // be dealt with while painting. The timer starts after this, so it measures painting alone.
    QVERIFY(picture.load(metafile));
    QElapsedTimer timer;
    timer.start();
    const QImage image = render(picture, QSize(100, 100));
    // A few hundred milliseconds normally; the bound leaves room for a loaded sanitizer build and
    // still catches work that is not bounded by the painting budget.
    QVERIFY2(timer.elapsed() < 30000, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
    if (drawsFirstPart)
        QVERIFY2(near(image.pixel(20, 20), qRgb(255, 0, 0)), qPrintable(QColor(image.pixel(20, 20)).name()));
}

void TestWmfPicture::survivesMutatedFixtures()
{
    // A short, repeatable fuzz run over the real fixtures, and the inputs that once broke the reader.
    QVector<QByteArray> seeds;
    // The pattern also matches the crash-* and records-* files, so they serve as seeds too. The
    // minimum count below catches a missing or incomplete data directory.
    const QStringList names = QDir(dataPath(QString())).entryList({ "*.wmf" }, QDir::Files);
    for (const QString &name : names)
        seeds << readFile(name);
    QVERIFY(seeds.size() >= 9);
    const QStringList crashes = QDir(dataPath(QString())).entryList({ "crash-*.wmf" }, QDir::Files);
    for (const QString &name : crashes) {
        WmfPicture picture;
        // These files may be refused or accepted; the check is only that neither loading nor
        // painting brings the test down.
        if (picture.load(readFile(name)))
            render(picture, QSize(64, 64));
    }
    // The hand-made records files load and draw something.
    for (const QString &name : names.filter("records-")) {
        WmfPicture picture;
        QVERIFY2(picture.load(readFile(name)), qPrintable(name));
        // A null picture leaves the image white, so this shows that at least one pixel was
        // painted.
        QVERIFY(render(picture, QSize(64, 64)) != render(WmfPicture(), QSize(64, 64)));
    }

    // The constant seed gives the same sequence of random numbers in each run.
    QRandomGenerator random(20240607);
    static const quint16 extremes[] = { 0, 1, 0x7FFF, 0x8000, 0xFFFF, 0x00FF };
    QElapsedTimer timer;
    timer.start();
    int iterations = 0;
    // Stops after 1500 inputs or a minute, whichever comes first, so slow builds still finish.
    for (; iterations < 1500 && timer.elapsed() < 60000; ++iterations) {
        QByteArray data = seeds[iterations % seeds.size()];
        const int edits = 1 + int(random.bounded(8));
        for (int e = 0; e < edits && data.size() > 4; ++e) {
            // Clearing the lowest bit puts edits on word boundaries, where WMF fields begin. The
            // size check in the loop keeps the bound positive and at + 1 inside the data, even
            // after a truncation.
            const int at = int(random.bounded(data.size() - 2)) & ~1;
            switch (random.bounded(4)) {
            case 0:
                data[at] = char(random.bounded(256));
                break;
            case 1:
                // The two bytes may come from different extremes: the low byte of 0x7FFF with the
                // high byte of 0x8000 gives 0x80FF.
                data[at] = char(extremes[random.bounded(6)] & 0xFF);
                data[at + 1] = char(extremes[random.bounded(6)] >> 8);
                break;
            case 2:
                data.truncate(at + 2);
                break;
            default:
                // Copies up to 63 bytes from elsewhere in the same file. An odd length moves
                // everything behind it off its word boundary.
                data.insert(at, data.mid(int(random.bounded(data.size())), int(random.bounded(64))));
                break;
            }
        }
        WmfPicture picture;
        if (picture.load(data))
            render(picture, QSize(64, 48));
    }
    // The time limit could end the loop early, so a run that tried too few inputs to mean anything
    // fails.
    QVERIFY(iterations > 100);
}

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TestWmfPicture)
#include "tst_wmfpicture.moc"
