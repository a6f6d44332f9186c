/*
 * Paints polygon and faceted shapes into small images and reads pixels back, and feeds the same
 * kinds text lists and XML attributes to check what they store. The tests build their own shapes,
 * so none depends on another having run first. Point text goes through one helper, for input as
 * well as for expected values, and painted results come from a helper with a fixed box, so pixel
 * positions can be worked out from unit coordinates: pixel = 148 + 256 * unit. Crossing tests skip
 * painting and call the geometry directly.
 */
#include "foundation/geometry/vec2dlist.h"
#include "shapes/shapedrawdata.h"
#include "shapes/shapepolygon.h"
#include "shapes/shapepolysurface.h"

#include "shapetesthelpers.h"

#include <QDomDocument>
#include <QPainter>
#include <QtTest>

#include <memory>

using namespace Velto::ShapeLib;
using Velto::UIUtil::Vec2D;
using Velto::UIUtil::Vec2DList;

namespace {

// Expected values built here pass through the same text parser as the input, so comparisons are
// between parsed lists, not strings.
Vec2DList points(const QString &text)
{
    return Vec2DList(text);
}

// Paints into a 296 square from a 256 box centred at 148, red brush, no pen, no antialiasing.
QImage paintShape(const Shape &shape, double flatten = 1.0, const QColor &fill = Qt::red)
{
    QImage image = ShapeTest::blankImage(296, 296);
    ShapeDrawData d;
    d.setCentre(QPointF(148, 148));
    d.setFillColor(fill);
    QPainter painter(&image);
    // A pen would widen the painted area beyond the box, which spans pixels 20 to 275, and upset
    // the rectangle checks.
    painter.setPen(Qt::NoPen);
    painter.setBrush(d.brush());
    shape.paint(&painter, QSizeF(256, 256), d, 1.0, false, false, false, false, flatten, 0);
    return image;
}

// Sets the total size and the shape size to the same value, so a crossing does not depend on which
// of the two it is measured from.
ShapeDrawData unitData(const QSizeF &size)
{
    ShapeDrawData d;
    d.setSize(size);
    d.setShapeSize(size);
    return d;
}

} // namespace

// QtTest runs the private slots as tests; a slot ending in _data fills the table for its namesake,
// which then runs once per row.
class TestPolygonShapes : public QObject
{
    Q_OBJECT

private slots:
    void polygonPaintsOddEven()
    {
        // A five-pointed star drawn in one stroke: its inner pentagon is covered twice and stays empty.
        ShapePolygon star;
        star.setPoints(points(QStringLiteral("0,-0.5 0.294,0.405 -0.476,-0.155 0.476,-0.155 -0.294,0.405")));
        const QImage image = paintShape(star);
        QCOMPARE(image.pixelColor(148, 148).alpha(), 0);
        QCOMPARE(image.pixelColor(148, 30), QColor(Qt::red)); // near the top tip
        // Its corners at 0.476 and 0.405 of the 256 box; thin tips may miss a pixel row or column.
        const QRect painted = ShapeTest::paintedRect(image);
        // 0.476 * 256 is 121.9 and 0.405 * 256 is 103.7, rounded to 122 and 104; the top tip at
        // -0.5 gives 148 - 128 = 20.
        const QRect corners(QPoint(148 - 122, 20), QPoint(148 + 122, 148 + 104));
        // Growing one rectangle by 1 and shrinking the other by 3 lets each painted side fall
        // short by up to 4 pixels, while it may overshoot by 1 only.
        QVERIFY2((painted.marginsAdded(QMargins(1, 1, 1, 1))
                         .contains(corners.marginsRemoved(QMargins(3, 3, 3, 3))))
                && corners.marginsAdded(QMargins(1, 1, 1, 1)).contains(painted),
            qPrintable(QStringLiteral("painted %1,%2 %3x%4")
                           .arg(painted.x())
                           .arg(painted.y())
                           .arg(painted.width())
                           .arg(painted.height())));
    }

    void polygonShadow_data()
    {
        QTest::addColumn<double>("flatten");
        QTest::addColumn<bool>("shadow");
        QTest::newRow("plain") << 1.0 << false;
        QTest::newRow("flat") << 0.5 << true;
        QTest::newRow("tall") << 1.5 << true;
    }

    void polygonShadow()
    {
        QFETCH(double, flatten);
        QFETCH(bool, shadow);
        ShapePolygon diamond;
        diamond.setPoints(points(QStringLiteral("0,0.5 0.5,0 0,-0.5 -0.5,0")));
        const QImage image = paintShape(diamond, flatten);
        // A flattened shadow sits on the bottom tip and shows beside the lower edges; a stretched one
        // reaches above the top tip.
        QCOMPARE(image.pixelColor(148, 148), QColor(Qt::red));
        // The offset (70, 70) lies outside the body, as 70 + 70 exceeds 128. Halved towards the
        // bottom at 128, the shadow row 70 comes from body row 12, and 70 + 12 is inside.
        QCOMPARE(image.pixelColor(148 + 70, 148 + 70).alpha() > 0, shadow && flatten < 1);
        // Pixel row 5 is 15 above the top tip at 20. At 1.5 the shadow is 384 high from the bottom
        // tip, so it runs past the image's upper border.
        QCOMPARE(image.pixelColor(148, 5).alpha() > 0, shadow && flatten > 1);
    }

    void emptyPolygonDrawsAndCrossesNothing()
    {
        ShapePolygon empty;
        // Flattened on purpose, so that a shadow without a body would be noticed too.
        QVERIFY(ShapeTest::paintedRect(paintShape(empty, 0.5)).isNull());
        const ShapeDrawData d = unitData(QSizeF(100, 100));
        // An arbitrary start value: a failed call must leave the result untouched.
        QPointF crossing(7, 7);
        // This line would leave a 100 wide box at (50, 0), so the refusal comes from the missing
        // points and not from the line.
        QVERIFY(!empty.outlineCrossing(QPointF(0, 0), QPointF(200, 0), QPointF(), 1.0, &d, &crossing));
        QCOMPARE(crossing, QPointF(7, 7));
    }

    void polygonCrossing()
    {
        ShapePolygon diamond;
        diamond.setPoints(points(QStringLiteral("0,0.5 0.5,0 0,-0.5 -0.5,0")));
        ShapeDrawData d = unitData(QSizeF(100, 60));
        d.setCentre(QPointF(10, 0));
        QPointF crossing;
        // From the item's centre (origin 100,100 plus centre 10,0) to the lower right: the edge
        // x / 50 + y / 30 = 1 of the total size's diamond, met at (37.5, 7.5).
        QVERIFY(diamond.outlineCrossing(
            QPointF(110, 100), QPointF(400, 158), QPointF(100, 100), 1.0, &d, &crossing));
        // The line has slope 58 / 290 = 0.2, so x / 50 + 0.2x / 30 = 1 gives x = 37.5 and y = 7.5;
        // adding (110, 100) gives (147.5, 107.5).
        QVERIFY(qFuzzyCompare(crossing.x(), 147.5));
        QVERIFY(qFuzzyCompare(crossing.y(), 107.5));
        // Steeply up: the height of 60 decides.
        QVERIFY(diamond.outlineCrossing(
            QPointF(110, 100), QPointF(120, 50), QPointF(100, 100), 1.0, &d, &crossing));
        // Here x is 0.2 of the height, so the height above the centre is 1 / (1/30 + 0.2/50),
        // about 26.8, and the crossing lies near y = 73.2.
        QVERIFY(qAbs(crossing.y() - (100 - 1 / (1.0 / 30 + 0.2 / 50))) < 1e-9);
    }

    void polygonTitleArea()
    {
        ShapePolygon diamond;
        diamond.setPoints(points(QStringLiteral("0,0.5 0.5,0 0,-0.5 -0.5,0")));
        // Centred on the origin whatever the rectangle's position.
        const QPainterPath area = diamond.titleArea(QRectF(40, 40, 200, 100));
        // The unit points are scaled by width and height separately: 0.5 * 200 = 100 and 0.5 * 100
        // = 50.
        QCOMPARE(area.boundingRect(), QRectF(-100, -50, 200, 100));
    }

    void polygonListForm()
    {
        ShapePolygon polygon;
        polygon.setName(QStringLiteral("Cloud"));
        polygon.setPoints(points(QStringLiteral("0,-0.5 0.5,0.5 -0.5,0.25")));
        const QStringList list = polygon.toStringList();
        // The first ten entries are the five key and value pairs common to all shapes, which
        // tst_shape.cpp checks; the polygon appends its own pair after them.
        QCOMPARE(list.mid(10), QStringList({ "points", polygon.points().toString() }));

        ShapePolygon read;
        read.fromStringList(list);
        // Compared in both directions, since each side runs its own isEqual and a one-sided
        // comparison could pass by accident.
        QVERIFY(read.isEqual(&polygon));
        QVERIFY(polygon.isEqual(&read));

        // The first "points" pair wins; a key at an odd position is no key.
        ShapePolygon twice;
        twice.fromStringList({ "points", "1,1 2,2", "points", "3,3" });
        QCOMPARE(twice.points(), points(QStringLiteral("1,1 2,2")));
        ShapePolygon odd;
        // Read in pairs, "points" is the value of "x", and the coordinates are left as a key
        // without a value.
        odd.fromStringList({ "x", "points", "1,1 2,2" });
        QVERIFY(odd.points().isEmpty());
    }

    void polygonCloneAndAttributes()
    {
        QDomDocument doc;
        QVERIFY(doc.setContent(
            QStringLiteral("<shapepolygon name='Kite' polygon='0,-0.5 0.3,0 0,0.5 -0.3,0'/>")));
        ShapePolygon polygon;
        polygon.readAttributes(doc.documentElement());
        QCOMPARE(polygon.name(), QStringLiteral("kite"));
        QCOMPARE(polygon.points().count(), 4);

        // clone() hands over ownership, hence the unique_ptr.
        std::unique_ptr<Shape> copy(polygon.clone());
        // A clone is a new identity with equal content; isEqual therefore must not look at the
        // uuid.
        QVERIFY(copy->uuid() != polygon.uuid());
        QVERIFY(copy->isEqual(&polygon));
        ShapePolygon other;
        // copyFrom alone does not bring the points along, so clone() has to carry them over
        // itself.
        other.copyFrom(polygon);
        QVERIFY(!other.isEqual(&polygon)); // no points
    }

    void hostilePointCountsAreRefused()
    {
        QString text;
        // The <= makes this one pair more than the limit, the smallest count that must be turned
        // down.
        for (int i = 0; i <= ShapePolygon::maxPoints; ++i)
            text += QStringLiteral("0.1,0.2 ");
        // An announced message that never arrives fails the test, so this also demands the
        // warning. It covers a single message and must be set up before the call, hence the repeat
        // below.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused")));
        ShapePolygon polygon;
        polygon.fromStringList({ "points", text });
        // The whole list is dropped rather than cut to the limit.
        QVERIFY(polygon.points().isEmpty());

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused")));
        ShapePolySurface surface;
        surface.fromStringList({ "silhouette", text });
        QVERIFY(surface.silhouette().isEmpty());
    }

    void surfacesAreShadedInOrder()
    {
        // Two halves; only the left one has a darkness value. The right keeps the fill colour rather
        // than reading past the list.
        ShapePolySurface surface;
        surface.fromStringList(
            { "points", "-0.5,-0.5 0,-0.5 0,0.5 -0.5,0.5", "points", "0,-0.5 0.5,-0.5 0.5,0.5 0,0.5",
                "darkness", "200", "silhouette", "-0.5,-0.5 0.5,-0.5 0.5,0.5 -0.5,0.5" });
        QCOMPARE(surface.surfaces().size(), 2);
        QCOMPARE(surface.darkness(), QVector<qint32>({ 200 }));
        const QColor fill(200, 100, 40);
        const QImage image = paintShape(surface, 0.5, fill);
        // Column 60 is in the left half and 230 in the right. A factor of 200 halves the
        // brightness, so (200, 100, 40) becomes about (100, 50, 20).
        QCOMPARE(image.pixelColor(60, 148), fill.darker(200));
        QCOMPARE(image.pixelColor(230, 148), fill);
        // No shadow even when flattened.
        QCOMPARE(ShapeTest::paintedRect(image), QRect(20, 20, 256, 256));
    }

    void surfaceWithoutSurfacesDrawsSilhouette()
    {
        ShapePolySurface surface;
        surface.fromStringList({ "silhouette", "0,-0.5 0.5,0.5 -0.5,0.5" });
        const QImage image = paintShape(surface);
        QCOMPARE(image.pixelColor(148, 200), QColor(Qt::red)); // the painter's brush
        QCOMPARE(image.pixelColor(148, 26), QColor(Qt::red));
        // Near the lower left corner: (30, 270) is about (-0.46, 0.48) in unit coordinates, where
        // the triangle reaches out to 0.49.
        QCOMPARE(image.pixelColor(30, 270), QColor(Qt::red));

        // With surfaces the silhouette is not drawn but still decides where links end.
        ShapePolySurface faceted;
        faceted.fromStringList({ "points", "-0.1,-0.1 0.1,-0.1 0.1,0.1 -0.1,0.1", "silhouette",
            "-0.5,-0.5 0.5,-0.5 0.5,0.5 -0.5,0.5" });
        // The facet is 0.2 * 256 = 51.2 wide, from 122.4 to 173.6, which covers the centres of 52
        // pixel columns.
        QCOMPARE(ShapeTest::paintedRect(paintShape(faceted)).width(), 52);
        const ShapeDrawData d = unitData(QSizeF(100, 100));
        QPointF crossing;
        QVERIFY(faceted.outlineCrossing(QPointF(0, 0), QPointF(200, 0), QPointF(), 1.0, &d, &crossing));
        // Half of the 100 wide silhouette; the facet's own edge would have given 10.
        QCOMPARE(crossing, QPointF(50, 0));
    }

    void surfaceListForm()
    {
        ShapePolySurface surface;
        surface.fromStringList({ "points", "0,0 1,0 1,1", "points", "0,0 -1,0", "darkness", "150", "darkness",
            "abc", "silhouette", "0,0 2,2", "silhouette", "0,0 1,1" });
        // Text that is not a number is stored as 0 instead of being skipped, which keeps later
        // values lined up with their surfaces.
        QCOMPARE(surface.darkness(), QVector<qint32>({ 150, 0 }));
        QCOMPARE(surface.silhouette(), points(QStringLiteral("0,0 1,1"))); // the last wins
        const QStringList list = surface.toStringList();
        QCOMPARE(list.mid(10),
            QStringList({ "points", surface.surfaces().at(0).toString(), "points",
                surface.surfaces().at(1).toString(), "darkness", "150", "darkness", "0", "silhouette",
                surface.silhouette().toString() }));

        std::unique_ptr<Shape> copy(surface.clone());
        QVERIFY(copy->isEqual(&surface));
        // Reading clears what was there.
        surface.fromStringList({ "darkness", "100" });
        QVERIFY(surface.surfaces().isEmpty());
        QVERIFY(!copy->isEqual(&surface));
    }

    void normalize_data()
    {
        QTest::addColumn<QString>("silhouette");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("surfaceExpected");
        // The bounds are 2 by 1 around (1, 0.5). Moving the centre to the origin and halving turns
        // (0, 0) into (-0.5, -0.25), and the surface point (1, 1) into (0, 0.25).
        QTest::newRow("moved and scaled") << "0,0 2,0 2,1 0,1"
                                          << "-0.5,-0.25 0.5,-0.25 0.5,0.25 -0.5,0.25"
                                          << "0,0.25";
        // The width is exactly 1, so nothing is scaled; the centre at x = 0.3 is moved to 0, which
        // takes the surface point from 1 to 0.7.
        QTest::newRow("moved only") << "-0.2,-0.5 0.8,-0.5 0.8,0.5 -0.2,0.5"
                                    << "-0.5,-0.5 0.5,-0.5 0.5,0.5 -0.5,0.5"
                                    << "0.7,1";
        // A silhouette already within the unit square is neither moved nor enlarged, and the
        // surface point outside it stays put.
        QTest::newRow("inside") << "-0.4,-0.4 0.4,0.4"
                                << "-0.4,-0.4 0.4,0.4"
                                << "1,1";
    }

    void normalize()
    {
        QFETCH(QString, silhouette);
        QFETCH(QString, expected);
        QFETCH(QString, surfaceExpected);
        ShapePolySurface surface;
        // The surface sticks out of the unit square; only the silhouette decides.
        surface.fromStringList({ "points", "1,1", "silhouette", silhouette });
        surface.normalize();
        const Vec2DList want = points(expected);
        // Checked first, because the loop below indexes both lists by the expected count.
        QCOMPARE(surface.silhouette().count(), want.count());
        for (int i = 0; i < want.count(); ++i) {
            // qFuzzyCompare is relative and of little use near zero, so both sides are shifted by
            // 1.
            QVERIFY(qFuzzyCompare(1 + surface.silhouette().point(i).x, 1 + want.point(i).x));
            QVERIFY(qFuzzyCompare(1 + surface.silhouette().point(i).y, 1 + want.point(i).y));
        }
        // The surfaces must get the same move and scale as the silhouette, or the facets would
        // drift away from the outline.
        const Vec2D moved = surface.surfaces().at(0).point(0);
        const Vec2D wantMoved = points(surfaceExpected).point(0);
        QVERIFY(qFuzzyCompare(1 + moved.x, 1 + wantMoved.x));
        QVERIFY(qFuzzyCompare(1 + moved.y, 1 + wantMoved.y));
    }
};

// The test class lives in a .cpp file, so the moc output has to be included after it for Q_OBJECT
// to link.
QTEST_MAIN(TestPolygonShapes)
#include "tst_polygonshapes.moc"
