/*
 * Runs the same checks over a table of shape kinds: names, proportions, title area, painted body,
 * shadow, cloning and the point where a line meets the outline. A table row carries a factory, so
 * a test makes its own new shape and never sees changes made for another row. Painting goes
 * through paintKind(), which fills a ShapeDrawData, sets its pen and brush on the painter and
 * calls the shape's paint(), after which single pixels are compared. Further tests look at
 * comparing different kinds, rounded corners, shading and unfilled shapes.
 */
#include "shapes/outlineshape.h"
#include "shapes/shapedrawdata.h"

#include "shapetesthelpers.h"

#include <QPainter>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Velto::ShapeLib;

namespace {

using Factory = std::function<Shape *()>;

// Gives a function that makes a new T on each call. The caller owns the result, so the tests put
// it into a unique_ptr at once.
template <typename T> Factory make()
{
    return [] { return new T; };
}

// Paints the kind into a size.width() + 40 square image with the given flatten factor, in a red brush
// without pen, centred in the image.
QImage paintKind(const Shape &shape, const QSizeF &size, double flatten = 1.0, int fillStyle = 0)
{
    // The larger side counts, so a box that is not square still has at least 20 pixels of space
    // around it, in which a shadow reaching beyond the body can be seen.
    const int side = int(std::max(size.width(), size.height())) + 40;
    QImage image = ShapeTest::blankImage(side, side);
    ShapeDrawData d;
    // Whole-number division: a side of 295 puts the centre at 147 and not at 147.5, which keeps
    // the shape on whole pixels.
    d.setCentre(QPointF(side / 2, side / 2));
    d.setFillColor(Qt::red);
    d.setFillStyle(fillStyle);
    d.setSize(size);
    QPainter painter(&image);
    // This pen draws nothing except with fill style 14, so the body is normally measured without a
    // line around it.
    painter.setPen(d.outlinePen());
    painter.setBrush(d.brush());
    shape.paint(&painter, size, d, 1.0, false, false, false, false, flatten, 0);
    return image;
}

} // namespace

// Needed for Factory to be a table column and to be fetched with QFETCH. It must stand outside any
// namespace and before the first use of the type in the class below.
Q_DECLARE_METATYPE(Factory)

class TestShapeKinds : public QObject
{
    Q_OBJECT

private slots:
    void kinds_data()
    {
        QTest::addColumn<Factory>("factory");
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("keeps");
        QTest::addColumn<QRect>("body"); // painted into a 296 square from a 256 box centred at 148
        QTest::addColumn<bool>("shadow");
        QTest::addColumn<bool>("hasTitleArea");

        // The box starts at 148 - 128 = 20. A kind of ratio 2 is 256 / 2 = 128 high and so starts
        // at 148 - 64 = 84.
        const QRect full(20, 20, 256, 256);
        const QRect half(20, 84, 256, 128);
        // Stands for the kinds that leave the image empty here, for which paintedRect() is
        // expected to return a null rectangle.
        const QRect none;
        QTest::newRow("ellipse") << make<ShapeEllipse>() << "ShapeEllipse"
                                 << "ellipse" << 2.0 << false << half << true << true;
        QTest::newRow("circle") << make<ShapeCircle>() << "ShapeCircle"
                                << "circle" << 1.0 << true << full << true << true;
        QTest::newRow("bubble") << make<ShapeBubble>() << "ShapeBubble"
                                << "bubble" << 1.0 << true << full << true << true;
        QTest::newRow("ellipsoid") << make<ShapeEllipsoid>() << "ShapeEllipsoid"
                                   << "ellipsoid" << 2.0 << false << half << true << true;
        QTest::newRow("rectangle") << make<ShapeRectangle>() << "ShapeRectangle"
                                   << "rectangle" << 2.0 << false << half << true << true;
        QTest::newRow("square") << make<ShapeSquare>() << "ShapeSquare"
                                << "square" << 1.0 << true << full << true << true;
        QTest::newRow("cube") << make<ShapeCube>() << "ShapeCube"
                              << "cube" << 1.0 << true << full << false << true;
        QTest::newRow("roundedcube") << make<ShapeRoundedCube>() << "ShapeRoundedCube"
                                     << "roundedcube" << 1.0 << true << none << false << true;
        QTest::newRow("roundedsquare") << make<ShapeRoundedSquare>() << "ShapeRoundedSquare"
                                       << "roundedsquare" << 1.0 << true << full << true << true;
        QTest::newRow("roundedsquaregradient")
            << make<ShapeRoundedSquareGradient>() << "ShapeRoundedSquareGradient"
            << "roundedsquaregradient" << 1.0 << true << full << true << true;
        // Type name and name are spelled out in full here, unlike the class name, so neither can
        // be derived from it.
        QTest::newRow("roundedrect") << make<ShapeRoundedRect>() << "ShapeRoundedRectangle"
                                     << "roundedrectangle" << 2.0 << false << half << true << true;
        // A ratio of 1 does not mean that it is kept: the box starts out square but may be
        // stretched.
        QTest::newRow("box") << make<ShapeBox>() << "ShapeBox"
                             << "box" << 1.0 << false << none << false << false;
        QTest::newRow("roundedbox") << make<ShapeRoundedBox>() << "ShapeRoundedBox"
                                    << "roundedbox" << 2.0 << false << none << false << false;
    }

    void kinds()
    {
        QFETCH(Factory, factory);
        QFETCH(QString, typeName);
        QFETCH(QString, name);
        QFETCH(double, ratio);
        QFETCH(bool, keeps);
        QFETCH(QRect, body);
        QFETCH(bool, shadow);
        QFETCH(bool, hasTitleArea);

        std::unique_ptr<Shape> shape(factory());
        QCOMPARE(shape->typeName(), typeName);
        QCOMPARE(shape->name(), name);
        // Without a translation the long and display names are the lower-case source texts.
        QCOMPARE(shape->longName(), name);
        QCOMPARE(shape->displayName(), name);
        // Called without draw data, which an implementation must therefore accept.
        QCOMPARE(shape->aspectRatio(nullptr), ratio);
        QCOMPARE(shape->keepsAspectRatio(), keeps);
        QCOMPARE(shape->titleArea(QRectF(0, 0, 100, 50)).isEmpty(), !hasTitleArea);
        // The width is 100 for all kinds and the height follows from the ratio: 100 / 2 = 50 for
        // the wide ones.
        QCOMPARE(shape->defaultSize(), QSize(100, int(100 / ratio)));
        QVERIFY(!shape->uuid().isNull());

        // Body: the outline in the middle half of the height for the wide kinds, the whole box else.
        const QImage plain = paintKind(*shape, QSizeF(256, 256));
        QCOMPARE(ShapeTest::paintedRect(plain), body);

        // A flatten factor other than 1 (here above 1, so that the shadow reaches beyond the body) adds a
        // half-transparent grey shadow; 1 draws none.
        for (double flatten : { 1.0, 1.5 }) {
            const QImage flat = paintKind(*shape, QSizeF(256, 256), flatten);
            bool grey = false;
            for (int y = 0; y < flat.height() && !grey; ++y)
                for (int x = 0; x < flat.width() && !grey; ++x)
                    grey = qAlpha(flat.pixel(x, y)) > 0 && qAlpha(flat.pixel(x, y)) < 200;
            // An alpha from 1 to 199 counts as shadow. This also demands that without a shadow no
            // pixel of the body has such an alpha, so its edges may not fade out.
            QCOMPARE(grey, shadow && flatten != 1.0);
        }

        // A clone is the same kind with a new identity and equal data.
        shape->setTitleLocation(2);
        // The list holds keys and values in turn: here the display name and a mark that the shape
        // is not initialised. Both are set to other than their usual values, so that a clone made
        // from defaults would be noticed.
        shape->fromStringList({ "disp", "Shown", "init", "0" });
        std::unique_ptr<Shape> copy(shape->clone());
        QCOMPARE(copy->typeName(), typeName);
        QVERIFY(copy->uuid() != shape->uuid());
        // Asked in both directions, as isEqual() need not give the same answer when the two are
        // swapped. The differing uuids do not count.
        QVERIFY(copy->isEqual(shape.get()));
        QVERIFY(shape->isEqual(copy.get()));
        QCOMPARE(copy->titleLocation(), 2);
        // The name was given as "Shown"; displayName() returns it in lower case.
        QCOMPARE(copy->displayName(), QString("shown"));
        QVERIFY(!copy->isInitialised());
    }

    void equalityAsksForTheKind()
    {
        ShapeEllipse ellipse;
        ShapeCircle circle;
        // With equal names the kind is what decides. A circle passes as an ellipse but an ellipse
        // not as a circle, so the answer depends on which of the two is asked.
        ellipse.setName("circle");
        QVERIFY(ellipse.isEqual(&circle));
        QVERIFY(!circle.isEqual(&ellipse));

        ShapeSquare square;
        ShapeRectangle rectangle;
        rectangle.setName("square");
        QVERIFY(rectangle.isEqual(&square));
        QVERIFY(!square.isEqual(&rectangle));
        // Null is a permitted argument and equals nothing.
        QVERIFY(!square.isEqual(nullptr));
        ShapeBox box;
        ShapeRoundedBox roundedBox;
        box.setName("roundedbox");
        QVERIFY(box.isEqual(&roundedBox));
        QVERIFY(!roundedBox.isEqual(&box));
    }

    void oddWidthAndNoFill()
    {
        ShapeRectangle rectangle;
        // 255 wide gives whole-number halves of 127.
        const QImage odd = paintKind(rectangle, QSizeF(255, 100));
        QCOMPARE(ShapeTest::paintedRect(odd).width(), 254);
        // The height comes from the box and not from the width: a wide kind fills the middle half,
        // 100 / 2 = 50, even though the box is not square.
        QCOMPARE(ShapeTest::paintedRect(odd).height(), 50);

        // Without fill, the draw data's outline pen shows the shape.
        ShapeSquare square;
        // The box runs from 20 to 120 in an image of 140, so (70, 70) is its middle and (20, 70)
        // lies on the left edge.
        const QImage outline = paintKind(square, QSizeF(100, 100), 1.0, 14);
        // fromRgba() keeps the alpha, while the QColor constructor used for the outline pixel
        // drops it and could not tell an empty pixel from a black one.
        QCOMPARE(QColor::fromRgba(outline.pixel(70, 70)), QColor(Qt::transparent));
        QCOMPARE(QColor(outline.pixel(20, 70)), QColor(Qt::black));
    }

    void roundedCorners()
    {
        // Corners are cut off: the rounded square leaves its corner pixel empty, the square does not.
        ShapeRoundedSquare rounded;
        const QImage image = paintKind(rounded, QSizeF(200, 200));
        QCOMPARE(qAlpha(image.pixel(21, 21)), 0);
        QCOMPARE(qAlpha(image.pixel(120, 21)), 255);
        // The corner radius is a quarter of the width: at 0.29 * r from the corner diagonal it is still
        // empty.
        QCOMPARE(qAlpha(image.pixel(20 + 12, 20 + 12)), 0);
        // The radius is 200 / 4 = 50, and on the diagonal the arc comes no nearer to the corner
        // than 50 * (1 - 0.707), about 14.6 pixels each way. So 12 pixels in is empty and 20
        // pixels in is filled.
        QCOMPARE(qAlpha(image.pixel(20 + 20, 20 + 20)), 255);

        ShapeRoundedRect rect;
        // Body 200 by 100 with radii 25 and 25: the corner is empty, the middle of the top edge filled.
        const QImage wide = paintKind(rect, QSizeF(200, 200));
        // The body's top edge is at 120 - 100 / 2 = 70, so row 71 is just inside it.
        QCOMPARE(qAlpha(wide.pixel(21, 71)), 0);
        QCOMPARE(qAlpha(wide.pixel(120, 71)), 255);
        // The title area's radii are twice as large.
        const QPainterPath area = rect.titleArea(QRectF(0, 0, 200, 100));
        // With radii of 50 the corner's arc is centred at (50, 50); (5, 5) is about 64 away from
        // there and so outside.
        QVERIFY(!area.contains(QPointF(5, 5)));
        QVERIFY(area.contains(QPointF(100, 1)));
        ShapeEllipse ellipse;
        // Measured from the centre (100, 50), the point gives 0.85² + 0.7² = 1.21, which is more
        // than 1 and so outside the ellipse.
        QVERIFY(!ellipse.titleArea(QRectF(0, 0, 200, 100)).contains(QPointF(15, 15)));
        ShapeSquare square;
        QVERIFY(square.titleArea(QRectF(0, 0, 200, 100)).contains(QPointF(1, 1)));
    }

    void gradients()
    {
        // Shading: lighter towards the upper left, darker towards the lower right.
        ShapeBubble bubble;
        const QImage image = paintKind(bubble, QSizeF(200, 200));
        // Both points are 50 pixels from the centre in each direction, on opposite sides, so only
        // the direction of the light can make them differ.
        const QColor upper(image.pixel(70, 70));
        const QColor lower(image.pixel(170, 170));
        QVERIFY(upper.lightness() > lower.lightness());
        // Compared with the plain fill as well, as a shape that was merely darkened towards the
        // lower right would pass the check above.
        QVERIFY(upper.lightness() > QColor(Qt::red).lightness());

        ShapeEllipsoid ellipsoid;
        const QImage e = paintKind(ellipsoid, QSizeF(200, 200));
        // The body is only 100 high here, so the two points lie 60 and 20 from the centre,
        // mirrored, to stay inside it.
        QVERIFY(QColor(e.pixel(60, 100)).lightness() > QColor(e.pixel(180, 140)).lightness());

        ShapeRoundedSquareGradient gradient;
        const QImage g = paintKind(gradient, QSizeF(200, 200));
        QCOMPARE(QColor(g.pixel(60, 60)), QColor(Qt::red).lighter(120));
        // A factor below 100 makes lighter() return a darker colour. Both colours are compared
        // exactly, so 60 pixels from the centre the gradient must already have reached its end
        // colours.
        QCOMPARE(QColor(g.pixel(180, 180)), QColor(Qt::red).lighter(80));
    }

    void outlineCrossings_data()
    {
        QTest::addColumn<Factory>("factory");
        QTest::addColumn<QPointF>("right");
        QTest::addColumn<QPointF>("down");
        // Shape size 200 by 100, matrix scale 1 horizontally and 2 vertically, centre (0, 0).
        QTest::newRow("ellipse") << make<ShapeEllipse>() << QPointF(100, 0) << QPointF(0, 25);
        QTest::newRow("ellipsoid") << make<ShapeEllipsoid>() << QPointF(100, 0) << QPointF(0, 25);
        QTest::newRow("circle") << make<ShapeCircle>() << QPointF(50, 0) << QPointF(0, 25);
        QTest::newRow("bubble") << make<ShapeBubble>() << QPointF(100, 0) << QPointF(0, 50);
        QTest::newRow("cube") << make<ShapeCube>() << QPointF(100, 0) << QPointF(0, 50);
        QTest::newRow("roundedcube") << make<ShapeRoundedCube>() << QPointF(100, 0) << QPointF(0, 50);
        QTest::newRow("box") << make<ShapeBox>() << QPointF(100, 0) << QPointF(0, 50);
        QTest::newRow("roundedbox") << make<ShapeRoundedBox>() << QPointF(100, 0) << QPointF(0, 50);
        QTest::newRow("rectangle") << make<ShapeRectangle>() << QPointF(100, 0) << QPointF(0, 50);
        QTest::newRow("square") << make<ShapeSquare>() << QPointF(100, 0) << QPointF(0, 50);
        QTest::newRow("roundedsquare") << make<ShapeRoundedSquare>() << QPointF(100, 0) << QPointF(0, 50);
        QTest::newRow("roundedrect") << make<ShapeRoundedRect>() << QPointF(100, 0) << QPointF(0, 50);
    }

    void outlineCrossings()
    {
        QFETCH(Factory, factory);
        QFETCH(QPointF, right);
        QFETCH(QPointF, down);
        std::unique_ptr<Shape> shape(factory());
        ShapeDrawData d;
        d.setShapeSize(QSizeF(200, 100));
        d.setMatrix(QMatrix(1, 0, 0, 2, 0, 0));
        QPointF crossing;
        // The line starts in the middle and leaves the shape once, so there is just one crossing
        // to find.
        QVERIFY(shape->outlineCrossing(QPointF(0, 0), QPointF(400, 0), QPointF(0, 0), 1.0, &d, &crossing));
        // Half a unit of tolerance is allowed, as a point on a curved outline need not come out
        // exactly.
        QVERIFY2(qAbs(crossing.x() - right.x()) < 0.5 && qAbs(crossing.y() - right.y()) < 0.5,
            qPrintable(QString("%1,%2").arg(crossing.x()).arg(crossing.y())));
        QVERIFY(shape->outlineCrossing(QPointF(0, 0), QPointF(0, 400), QPointF(0, 0), 1.0, &d, &crossing));
        QVERIFY2(qAbs(crossing.x() - down.x()) < 0.5 && qAbs(crossing.y() - down.y()) < 0.5,
            qPrintable(QString("%1,%2").arg(crossing.x()).arg(crossing.y())));

        // Origin and centre move the outline.
        d.setCentre(QPointF(10, 0));
        // The outline is now centred at 1000 + 10 = 1010, the sum of origin and centre. The line
        // starts there, so the ellipse, for example, is left at 1010 + 100 = 1110.
        QVERIFY(shape->outlineCrossing(
            QPointF(1010, 500), QPointF(1410, 500), QPointF(1000, 500), 1.0, &d, &crossing));
        QVERIFY(qAbs(crossing.x() - (1010 + right.x())) < 0.5);

        // A segment that does not meet the outline leaves the point alone.
        const QPointF unchanged(-3, -3);
        // A value that none of the crossings above produce, so that any write to the point would
        // be seen.
        crossing = unchanged;
        QVERIFY(
            !shape->outlineCrossing(QPointF(2000, 0), QPointF(3000, 0), QPointF(0, 0), 1.0, &d, &crossing));
        QCOMPARE(crossing, unchanged);
        // Without draw data there is no size to work with, and the answer is false.
        QVERIFY(
            !shape->outlineCrossing(QPointF(0, 0), QPointF(400, 0), QPointF(0, 0), 1.0, nullptr, &crossing));
    }
};

QTEST_MAIN(TestShapeKinds)
#include "tst_shapekinds.moc"
