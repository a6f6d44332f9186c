/*
 * Tests the two shapes that draw a picture. ShapeImage holds an image of its own, while
 * ShapeImageDummy draws the one handed over in the ShapeDrawData. Painting is checked by rendering
 * a shape into a transparent square through paintAt and measuring the painted pixels. Other tests
 * follow the image through scaling, background masking, cloning and the round trips through XML
 * and string lists. Spies on Shape::changed check that a real change is reported once and a call
 * without effect not at all.
 */
#include "foundation/text/valuetext.h"
#include "shapes/shapedrawdata.h"
#include "shapes/shapeimage.h"
#include "shapes/shapeimagedummy.h"

#include "shapetesthelpers.h"

#include <QDomDocument>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace Velto::ShapeLib;

namespace {

// The default format has an alpha channel. Tests that need an opaque picture pass Format_RGB32,
// which has none.
QImage filled(int w, int h, const QColor &colour, QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(w, h, format);
    image.fill(colour);
    return image;
}

// Paints the shape at (100, 100) into a 200 square with the given drawing size.
QImage paintAt(
    const Shape &shape, const QSizeF &size, const ShapeDrawData &data = ShapeDrawData(), double flatten = 1.0)
{
    QImage image = ShapeTest::blankImage(200, 200);
    // Works on a copy, so that the centre can be set while the caller's data, which may be the
    // default argument, stays as it is.
    ShapeDrawData d(data);
    d.setCentre(QPointF(100, 100));
    QPainter painter(&image);
    painter.setPen(d.outlinePen()); // no pen for a filled idea, as on the canvas
    shape.paint(&painter, size, d, 1.0, false, false, false, false, flatten, 0);
    return image;
}

} // namespace

class TestImageShapes : public QObject
{
    Q_OBJECT

private slots:
    void newImageShape()
    {
        ShapeImage shape;
        QCOMPARE(shape.name(), QStringLiteral("image"));
        QCOMPARE(shape.typeName(), QStringLiteral("ShapeImage"));
        QCOMPARE(shape.titleLocation(), 1);
        QVERIFY(!shape.isInitialised());
        QVERIFY(shape.keepsAspectRatio());
        // Skips the first ten entries of the list. What follows is the image's own part: a tag and
        // its text, which is empty as long as there is no image.
        QCOMPARE(shape.toStringList().mid(10), QStringList({ "imagez64", "" }));
        QVERIFY(shape.previewImage().isNull());
        shape.adjustImage(true, 10, true); // nothing to adjust
        QVERIFY(shape.image().isNull());
    }

    void setImageAndPaint()
    {
        ShapeImage shape;
        QSignalSpy changed(&shape, &Shape::changed);
        shape.setImage(filled(400, 200, Qt::red));
        QCOMPARE(changed.count(), 1);
        QVERIFY(shape.isInitialised());
        // 400 by 200 gives a ratio of 2, so in a drawing size of 100 by 100 the image becomes 100
        // by 50. Centred on (100, 100), it starts at x = 100 - 50 = 50 and y = 100 - 25 = 75.
        QCOMPARE(shape.aspectRatio(nullptr), 2.0);
        const QImage image = paintAt(shape, QSizeF(100, 100));
        QCOMPARE(ShapeTest::colourRect(image, Qt::red), QRect(50, 75, 100, 50));
        // Counts pixels of any alpha, unlike the line above, which counts pure red ones. Equal
        // boxes show that no outline or soft edge is painted outside the image.
        QCOMPARE(ShapeTest::paintedRect(image), QRect(50, 75, 100, 50));
    }

    void shadowIsTheGreyedImage()
    {
        ShapeImage shape;
        shape.setImage(filled(100, 100, Qt::red));
        const QImage image = paintAt(shape, QSizeF(100, 100), ShapeDrawData(), 0.5);
        // The image covers its square; the half-height shadow sits under its lower half.
        QCOMPARE(ShapeTest::paintedRect(image), QRect(50, 50, 100, 100));
        ShapeImage opaque;
        opaque.setImage(filled(100, 100, Qt::red, QImage::Format_RGB32)); // cannot be greyed
        QCOMPARE(ShapeTest::paintedRect(paintAt(opaque, QSizeF(100, 100), ShapeDrawData(), 0.5)),
            QRect(50, 50, 100, 100));
        // Half-transparent image: the grey shadow shows through in the lower half only.
        ShapeImage glass;
        // With an alpha of 100 out of 255, whatever lies beneath the image changes the resulting
        // colour. An opaque image would hide the shadow completely.
        glass.setImage(filled(100, 100, QColor(255, 0, 0, 100)));
        const QImage withShadow = paintAt(glass, QSizeF(100, 100), ShapeDrawData(), 0.5);
        const QImage without = paintAt(glass, QSizeF(100, 100));
        // The image spans y = 50 to 149 and the shadow at 0.5 starts at 100. Row 60 is therefore
        // free of shadow, while row 140 has it underneath.
        QCOMPARE(withShadow.pixel(100, 60), without.pixel(100, 60));
        QVERIFY(withShadow.pixel(100, 140) != without.pixel(100, 140));
    }

    void adjustImage_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("expected");
        QTest::addColumn<int>("signalCount");
        // The limit in the test is 100. The longer side, 400, is brought down to it and the other
        // follows in proportion, 200 / 4 = 50. In the next row the longer side is exactly 100,
        // which still fits, so neither the image nor the signal count changes.
        QTest::newRow("large") << QSize(400, 200) << QSize(100, 50) << 1;
        QTest::newRow("small enough") << QSize(80, 100) << QSize(80, 100) << 0;
    }

    void adjustImage()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, expected);
        QFETCH(int, signalCount);
        ShapeImage shape;
        shape.setImage(filled(size.width(), size.height(), Qt::blue));
        // Created after setImage, which emits changed itself and would add one to the count.
        QSignalSpy changed(&shape, &Shape::changed);
        // The first argument turns scaling on and the second is the longest side allowed. The
        // third asks for the background to be masked, which maskBackground() below tries out with
        // scaling off.
        shape.adjustImage(true, 100, false);
        QCOMPARE(shape.image().size(), expected);
        QCOMPARE(changed.count(), signalCount);
    }

    void maskBackground()
    {
        ShapeImage withAlpha;
        // The image already has an alpha channel, and masking leaves such an image alone, even
        // though it is white all over.
        withAlpha.setImage(filled(20, 20, QColor(255, 255, 255, 128)));
        QSignalSpy changed(&withAlpha, &Shape::changed);
        const QImage before = withAlpha.image();
        withAlpha.maskBackground();
        QCOMPARE(withAlpha.image(), before);
        QCOMPARE(changed.count(), 0);

        // An opaque picture on white: the background around it becomes transparent.
        QImage picture = filled(20, 20, Qt::white, QImage::Format_RGB32);
        // The painter is a temporary that ends with this statement, so drawing is finished before
        // the picture is handed to the shape. The black square covers 5 to 14 in both directions:
        // (0, 0) is background and (10, 10) lies inside.
        QPainter(&picture).fillRect(5, 5, 10, 10, Qt::black);
        ShapeImage opaque;
        opaque.setImage(picture);
        QSignalSpy opaqueChanged(&opaque, &Shape::changed);
        opaque.adjustImage(false, 0, true);
        QCOMPARE(opaqueChanged.count(), 1);
        QVERIFY(opaque.image().hasAlphaChannel());
        QCOMPARE(qAlpha(opaque.image().pixel(0, 0)), 0);
        QCOMPARE(opaque.image().pixelColor(10, 10), QColor(Qt::black));
    }

    void documentAndListForms()
    {
        const QImage png = filled(30, 10, QColor(0, 128, 0, 200));
        const QImage jpeg = filled(16, 32, Qt::yellow, QImage::Format_RGB32);
        QDomDocument doc;
        QDomElement element = doc.createElement(QStringLiteral("shapeimage"));
        element.setAttribute(QStringLiteral("name"), QStringLiteral("Photo"));
        // The tag is written in mixed case here and in lower case for the JPEG below, and both
        // have to be read. The name "Photo" likewise comes back as "photo".
        QDomElement child = doc.createElement(QStringLiteral("PNGImageZ64"));
        child.appendChild(doc.createCDATASection(Velto::UIUtil::imageToCompressedBase64(png, "PNG")));
        element.appendChild(child);
        doc.appendChild(element);

        ShapeImage shape;
        QSignalSpy changed(&shape, &Shape::changed);
        shape.readAttributes(element);
        QCOMPARE(shape.name(), QStringLiteral("photo"));
        QCOMPARE(changed.count(), 1);
        QVERIFY(shape.isInitialised());
        // QImage compares unequal when the formats differ, so the decoded image is first brought
        // to the format of the original.
        QCOMPARE(shape.image().convertToFormat(QImage::Format_ARGB32), png);

        // A later JPEG element replaces the image.
        QDomElement second = doc.createElement(QStringLiteral("jpegimagez64"));
        second.appendChild(doc.createCDATASection(Velto::UIUtil::imageToCompressedBase64(jpeg, "JPEG")));
        // The element now holds the PNG followed by the JPEG, and the later one wins. Only the
        // size is compared, because JPEG does not keep exact pixel values.
        element.appendChild(second);
        shape.readAttributes(element);
        QCOMPARE(shape.image().size(), QSize(16, 32));

        // The list form carries the image as PNG.
        ShapeImage read;
        read.fromStringList(shape.toStringList());
        QVERIFY(read.isEqual(&shape));
        QVERIFY(read.isInitialised());

        // A damaged text gives no image but still counts as read.
        ShapeImage damaged;
        QDomElement bad = doc.createElement(QStringLiteral("shapeimage"));
        QDomElement badChild = doc.createElement(QStringLiteral("PNGImageZ64"));
        badChild.appendChild(doc.createCDATASection(QStringLiteral("no image at all")));
        bad.appendChild(badChild);
        damaged.readAttributes(bad);
        QVERIFY(damaged.image().isNull());
        QVERIFY(damaged.isInitialised());
    }

    void equalityAndClone()
    {
        ShapeImage a, b;
        QVERIFY(a.isEqual(&b));
        a.setImage(filled(10, 10, Qt::red));
        QVERIFY(!a.isEqual(&b));
        // Asked both ways, because each call runs on a different object: once the image is on the
        // calling side, once on the other.
        QVERIFY(!b.isEqual(&a));
        b.setImage(filled(10, 10, Qt::red));
        QVERIFY(a.isEqual(&b));
        std::unique_ptr<Shape> copy(a.clone());
        QVERIFY(copy->isEqual(&a));
        // A clone gets an identity of its own, and isEqual does not take the uuid into account.
        QVERIFY(copy->uuid() != a.uuid());
        QCOMPARE(copy->previewImage(), a.image());
        ShapeImageDummy dummy;
        QVERIFY(!a.isEqual(&dummy));
    }

    void dummyDrawsTheIdeasImage()
    {
        ShapeImageDummy dummy;
        QCOMPARE(dummy.name(), QStringLiteral("imagedummy"));
        QCOMPARE(dummy.titleLocation(), 1);
        QVERIFY(!dummy.isListed());
        // The dummy never counts as initialised by itself, since its picture belongs to the draw
        // data. That is also why aspectRatio needs the data, and without it falls back to 1.
        QVERIFY(!dummy.isInitialised());

        ShapeDrawData d;
        d.setImage(filled(300, 100, Qt::green));
        QCOMPARE(dummy.aspectRatio(&d), 3.0);
        QCOMPARE(dummy.aspectRatio(nullptr), 1.0);
        const QImage image = paintAt(dummy, QSizeF(150, 150), d);
        // A ratio of 3 in a size of 150 by 150 gives 150 by 50, centred on (100, 100): x starts at
        // 100 - 75 = 25 and y at 100 - 25 = 75.
        QCOMPARE(ShapeTest::paintedRect(image), QRect(25, 75, 150, 50));
        std::unique_ptr<Shape> copy(dummy.clone());
        QVERIFY(copy->isEqual(&dummy));
    }

    void placeholderWithoutImage()
    {
        // "IMG" in the default font, scaled so that the word spans the width.
        ShapeImageDummy dummy;
        ShapeDrawData d;
        d.setLineColor(Qt::darkBlue);
        const QImage image = paintAt(dummy, QSizeF(120, 120), d);
        // Smoothed edges are blends, so this needs at least one pixel covered fully by the line
        // colour.
        QVERIFY(!ShapeTest::colourRect(image, Qt::darkBlue).isNull()); // in the title's colour
        const QRect painted = ShapeTest::paintedRect(image);
        QVERIFY(!painted.isNull());
        // A size of 120 around 100 reaches from 40 to 160. Glyphs do not fill their advance
        // exactly, so the word may be as narrow as just over 84 pixels and may stick out by 2 on
        // either side.
        QVERIFY2(painted.width() > 120 * 0.7 && painted.left() >= 40 - 2 && painted.right() <= 160 + 2,
            qPrintable(QStringLiteral("%1..%2").arg(painted.left()).arg(painted.right())));
        ShapeImage empty;
        // A ShapeImage without an image must fall back to the same placeholder. Only the painted
        // boxes are compared, not the pixels.
        QCOMPARE(ShapeTest::paintedRect(paintAt(empty, QSizeF(120, 120), d)), painted);
    }
};

QTEST_MAIN(TestImageShapes)
#include "tst_imageshapes.moc"
