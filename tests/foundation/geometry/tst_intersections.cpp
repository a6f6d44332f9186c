/*
 * Exercises functions that cut a line segment with another segment, a rectangle, a polygon
 * outline, a circle or an ellipse, and helpers for the closest point, distance and interpolation.
 * The cutting functions return whether a crossing was found and write the point through an out
 * parameter, which must keep its old value on failure. Most tests come in pairs: a slot ending in
 * _data fills a table, and Qt Test then runs the slot of the same base name once per row. Columns
 * are fetched by name, so a name in QFETCH must match the one given to addColumn.
 */
#include "foundation/geometry/intersections.h"
#include "foundation/geometry/vec2d.h"

#include <QPolygonF>
#include <QRectF>
#include <QtTest>
#include <cmath>

using namespace Velto::UIUtil;

namespace {

// Preloaded into out parameters before a call. It lies far from the expected crossings, so a
// function that writes to its output and then returns false is caught.
const QPointF untouched(-999, -999);

// The tolerance is absolute and applies per coordinate. A relative one would shrink to nothing for
// the many expected coordinates that are 0. A NaN coordinate fails the comparison and so counts as
// not near.
bool near(const QPointF &a, const QPointF &b, double eps = 1e-9)
{
    return std::fabs(a.x() - b.x()) <= eps && std::fabs(a.y() - b.y()) <= eps;
}

// Seventeen significant digits identify a double exactly, so a failure message shows even a
// last-bit difference. The returned temporary converts to the const char pointer QVERIFY2 takes
// and outlives that call.
QByteArray text(const QPointF &p)
{
    return QByteArray::number(p.x(), 'g', 17) + ", " + QByteArray::number(p.y(), 'g', 17);
}

} // namespace

// Qt Test finds the private slots through the meta-object and pairs them with their _data slots by
// name. There are no data members, so no test depends on what another one left behind.
class TestIntersections : public QObject
{
    Q_OBJECT
private slots:
    void lineParameters();
    void parallelVerticalSegmentsNeverCross();
    void segments_data();
    void segments();
    void rect_data();
    void rect();
    void polygon_data();
    void polygon();
    void circle_data();
    void circle();
    void ellipse_data();
    void ellipse();
    void closestPoint_data();
    void closestPoint();
    void distanceAndInterpolation();
};

// Pins down the meaning of t and u: t measures along the first segment and u along the second, 0
// at the start and 1 at the end, with values outside that range for points beyond the ends. The
// return value tells whether both segments have a length, not whether they cross.
void TestIntersections::lineParameters()
{
    double t = 0, u = 0;
    // A zero-length segment has no direction, so the call fails whichever of the two arguments is
    // the degenerate one.
    QVERIFY(!lineSegmentParameters(QPointF(1, 1), QPointF(1, 1), QPointF(0, 0), QPointF(1, 0), t, u));
    QVERIFY(!lineSegmentParameters(QPointF(0, 0), QPointF(1, 0), QPointF(2, 2), QPointF(2, 2), t, u));

    // General position: the lines meet outside both segments, and the parameters say so.
    QVERIFY(lineSegmentParameters(QPointF(0, 0), QPointF(1, 1), QPointF(4, 0), QPointF(3, 1), t, u));
    // The lines y = x and x + y = 4 meet at (2, 2), which is twice the length of either segment
    // from its start.
    QVERIFY(std::fabs(t - 2) < 1e-12);
    QVERIFY(std::fabs(u - 2) < 1e-12);

    // Each special branch: vertical line, horizontal line.
    QVERIFY(lineSegmentParameters(Vec2D(2, 0), Vec2D(2, 4), Vec2D(0, 1), Vec2D(4, 3), t, u));
    // At x = 2 the second segment is halfway across its span of 0 to 4, so u = 0.5. Its y there is
    // 2, halfway up the first segment, so t = 0.5 too.
    QVERIFY(std::fabs(t - 0.5) < 1e-12 && std::fabs(u - 0.5) < 1e-12);
    QVERIFY(lineSegmentParameters(Vec2D(0, 2), Vec2D(8, 2), Vec2D(1, 0), Vec2D(3, 4), t, u));
    // At y = 2 the second segment is halfway up, at x = 2. That is a quarter of the first
    // segment's 8 units. The unequal values would expose swapped outputs.
    QVERIFY(std::fabs(t - 0.25) < 1e-12 && std::fabs(u - 0.5) < 1e-12);

    // Parallel, distinct lines: true, but no finite parameters.
    QVERIFY(lineSegmentParameters(QPointF(0, 0), QPointF(2, 1), QPointF(0, 1), QPointF(4, 3), t, u));
    // A caller that tests for 0 < u < 1 rejects infinity and NaN alike, so it needs no separate
    // parallel check. For this pair just u is pinned; t is left open.
    QVERIFY(!std::isfinite(u));
    QVERIFY(lineSegmentParameters(QPointF(0, 0), QPointF(2, 0), QPointF(0, 1), QPointF(4, 1), t, u));
    QVERIFY(!std::isfinite(u));
    QVERIFY(lineSegmentParameters(QPointF(0, 0), QPointF(0, 2), QPointF(1, 0), QPointF(1, 4), t, u));
    QVERIFY(!std::isfinite(u) && !std::isfinite(t));
}

void TestIntersections::parallelVerticalSegmentsNeverCross()
{
    // Solving these two vertical segments along y leaves t a rounding error above 0, which would
    // report a crossing five units away from the first segment.
    QPointF crossing = untouched;
    // The y ranges overlap (3.9 to 6.4 lies within 2.5 to 12.3), so a y value alone cannot rule
    // out a crossing. The lines x = 0 and x = 5 still never meet.
    QVERIFY(
        !segmentsIntersect(QPointF(0, 3.9), QPointF(0, 6.4), QPointF(5, 2.5), QPointF(5, 12.3), crossing));
    QCOMPARE(crossing, untouched);
    // A vertical segment inside a rectangle, parallel to its left edge, does not cross it.
    QVERIFY(!rectSegmentIntersection(QRectF(5, 2.5, 10, 9.8), QPointF(7, 3.9), QPointF(7, 6.4), crossing));
}

// The rows fix the rule that a crossing must lie strictly inside both segments. Rows without a
// crossing carry a default point merely to fill the column; segments() does not read it for them.
void TestIntersections::segments_data()
{
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<QPointF>("s1");
    QTest::addColumn<QPointF>("s2");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QPointF>("crossing");

    QTest::newRow("diagonals of a square")
        << QPointF(0, 0) << QPointF(2, 2) << QPointF(0, 2) << QPointF(2, 0) << true << QPointF(1, 1);
    // The shared point (1, 1) has t = 1 and u = 0, and both limits are excluded.
    QTest::newRow("touch at an end") << QPointF(0, 0) << QPointF(1, 1) << QPointF(1, 1) << QPointF(2, 0)
                                     << false << QPointF();
    // The touch is in the middle of the first segment (t = 0.5) but at the start of the second (u
    // = 0). One end is enough to reject it.
    QTest::newRow("T at segment end")
        << QPointF(0, 1) << QPointF(2, 1) << QPointF(1, 1) << QPointF(1, 5) << false << QPointF();
    QTest::newRow("vertical across horizontal")
        << QPointF(1, -1) << QPointF(1, 1) << QPointF(0, 0) << QPointF(4, 0) << true << QPointF(1, 0);
    // The crossing has t = 0.5 and u = 0.75, so mixing up the two segments would move the reported
    // point.
    QTest::newRow("horizontal across vertical")
        << QPointF(-1, 3) << QPointF(1, 3) << QPointF(0, 0) << QPointF(0, 4) << true << QPointF(0, 3);
    QTest::newRow("lines meet beyond")
        << QPointF(0, 0) << QPointF(1, 1) << QPointF(4, 0) << QPointF(3, 1) << false << QPointF();
    QTest::newRow("parallel") << QPointF(0, 0) << QPointF(2, 1) << QPointF(0, 1) << QPointF(2, 2) << false
                              << QPointF();
    // The two share the whole stretch from (1, 1) to (2, 2), so there is no single point to
    // report.
    QTest::newRow("collinear overlapping")
        << QPointF(0, 0) << QPointF(2, 2) << QPointF(1, 1) << QPointF(3, 3) << false << QPointF();
    // The point (1, 1) does lie on the other segment, yet a segment without length is not treated
    // as crossing it.
    QTest::newRow("degenerate") << QPointF(1, 1) << QPointF(1, 1) << QPointF(0, 2) << QPointF(2, 0) << false
                                << QPointF();
}

void TestIntersections::segments()
{
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    QFETCH(QPointF, s1);
    QFETCH(QPointF, s2);
    QFETCH(bool, found);
    QFETCH(QPointF, crossing);
    QPointF result = untouched;
    // A failing QCOMPARE returns from the slot at once, so the point below is examined only when
    // the return value was as expected.
    QCOMPARE(segmentsIntersect(a, b, s1, s2, result), found);
    if (found)
        QVERIFY2(near(result, crossing), text(result));
    else
        QCOMPARE(result, untouched);
}

// When a segment cuts two sides, the sides' testing order picks the answer, not the distance from
// a. Callers that need the nearer crossing cannot rely on this function for it.
void TestIntersections::rect_data()
{
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QPointF>("crossing");

    // Rectangle (0, 0) to (10, 4).
    QTest::newRow("through left and right") << QPointF(-5, 2) << QPointF(15, 2) << true << QPointF(0, 2);
    // Left is tested before right even when the segment starts on the right.
    QTest::newRow("right to left, left wins") << QPointF(15, 2) << QPointF(-5, 2) << true << QPointF(0, 2);
    // Top before bottom even when the segment starts below.
    QTest::newRow("bottom to top, top wins") << QPointF(5, 10) << QPointF(5, -10) << true << QPointF(5, 0);
    QTest::newRow("out through bottom") << QPointF(3, 2) << QPointF(3, 9) << true << QPointF(3, 4);
    // The segment rises 1 over 7 units of x. From x = 5 to the right side at x = 10 it rises 5/7,
    // starting from y = 2.
    QTest::newRow("out through right") << QPointF(5, 2) << QPointF(12, 3) << true << QPointF(10, 2 + 5.0 / 7);
    // The outline is what gets crossed, not the area, so a segment contained in the rectangle
    // finds nothing.
    QTest::newRow("wholly inside") << QPointF(1, 1) << QPointF(9, 3) << false << QPointF();
    QTest::newRow("wholly outside") << QPointF(-3, -3) << QPointF(-1, 8) << false << QPointF();
}

void TestIntersections::rect()
{
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    QFETCH(bool, found);
    QFETCH(QPointF, crossing);
    QPointF result = untouched;
    QCOMPARE(rectSegmentIntersection(QRectF(0, 0, 10, 4), a, b, result), found);
    if (found)
        QVERIFY2(near(result, crossing), text(result));
    else
        QCOMPARE(result, untouched);
}

// Unlike the rectangle, a polygon reports the crossing nearest to a, whatever the order of its
// edges. Corners count as well, although segmentsIntersect() excludes segment ends.
void TestIntersections::polygon_data()
{
    QTest::addColumn<QPolygonF>("polygon");
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QPointF>("crossing");

    const QPolygonF square(QVector<QPointF> { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } });
    QTest::newRow("centre to outside") << square << QPointF(0, 0) << QPointF(5, 0) << true << QPointF(1, 0);
    // The line meets x = 1 after 4 of its 10 units and x = -1 after 6. The smaller share wins, and
    // the next row reverses the direction to show that the choice follows the start point.
    QTest::newRow("through, nearer to start")
        << square << QPointF(5, 0.5) << QPointF(-5, 0.5) << true << QPointF(1, 0.5);
    QTest::newRow("through the other way")
        << square << QPointF(-5, 0.5) << QPointF(5, 0.5) << true << QPointF(-1, 0.5);
    // The vertex list does not repeat its first point, so the left side exists only as the implied
    // edge from the last vertex back to the first.
    QTest::newRow("closing edge") << square << QPointF(-5, 0) << QPointF(0, 0) << true << QPointF(-1, 0);
    QTest::newRow("inside") << square << QPointF(-0.5, 0) << QPointF(0.5, 0) << false << QPointF();
    // The doubled first vertex makes an edge without direction. It has to be passed over without
    // ending the search, since the edge that is hit comes after it.
    const QPolygonF repeated(QVector<QPointF> { { -1, -1 }, { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } });
    QTest::newRow("zero-length edge skipped")
        << repeated << QPointF(0, 0) << QPointF(0, -3) << true << QPointF(0, -1);
    // The point lies on the segment, but its one edge leads back to itself and has no length.
    QTest::newRow("single point") << QPolygonF(QVector<QPointF> { { 0, 0 } }) << QPointF(-1, -1)
                                  << QPointF(1, 1) << false << QPointF();
    QTest::newRow("empty") << QPolygonF() << QPointF(-1, -1) << QPointF(1, 1) << false << QPointF();
    QTest::newRow("degenerate segment") << square << QPointF(1, 0) << QPointF(1, 0) << false << QPointF();
    // A segment exactly through a corner crosses the outline once, there.
    const QPolygonF diamond(QVector<QPointF> { { 0, -0.5 }, { 0.5, 0 }, { 0, 0.5 }, { -0.5, 0 } });
    QTest::newRow("through the tip") << diamond << QPointF(0, 0) << QPointF(3, 0) << true << QPointF(0.5, 0);
    // The corner hit is the last vertex, where the closing edge begins. The next row hits the
    // first vertex, where that edge ends, so both joints of the implied edge are covered.
    QTest::newRow("through the closing vertex")
        << diamond << QPointF(-3, 0) << QPointF(0, 0) << true << QPointF(-0.5, 0);
    QTest::newRow("through the first vertex")
        << diamond << QPointF(0, 0) << QPointF(0, -3) << true << QPointF(0, -0.5);
    QTest::newRow("diagonal through a corner")
        << square << QPointF(0, 0) << QPointF(3, 3) << true << QPointF(1, 1);
    // Neither 41.7 nor 37.3 has an exact binary form, so rounding may put the crossing slightly
    // past the end of both edges at the tip. It must not slip between them.
    const QPolygonF scaledDiamond(QVector<QPointF> { { 0, -37.3 }, { 41.7, 0 }, { 0, 37.3 }, { -41.7, 0 } });
    QTest::newRow("tip of a scaled diamond")
        << scaledDiamond << QPointF(0, 0) << QPointF(300, 0) << true << QPointF(41.7, 0);
    // Two points make a closed there-and-back outline.
    QTest::newRow("two points") << QPolygonF(QVector<QPointF> { { 0, -1 }, { 0, 1 } }) << QPointF(-1, 0)
                                << QPointF(1, 0) << true << QPointF(0, 0);
}

void TestIntersections::polygon()
{
    QFETCH(QPolygonF, polygon);
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    QFETCH(bool, found);
    QFETCH(QPointF, crossing);
    QPointF result = untouched;
    QCOMPARE(polygonSegmentIntersection(polygon, a, b, result), found);
    if (found)
        QVERIFY2(near(result, crossing), text(result));
    else
        QCOMPARE(result, untouched);
}

// The ends of the segment are tested with some slack: a crossing slightly before s1 or past s2 is
// accepted, and the point reported is the one on the circle, not the segment's end.
void TestIntersections::circle_data()
{
    QTest::addColumn<double>("diameter");
    QTest::addColumn<QPointF>("s1");
    QTest::addColumn<QPointF>("s2");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QPointF>("crossing");

    QTest::newRow("from centre") << 2.0 << QPointF(0, 0) << QPointF(2, 0) << true << QPointF(1, 0);
    // The circle is reached at 1 / 0.995, about 1.005 segment lengths, which is accepted. The next
    // row would need 1 / 0.9, about 1.11, which is not.
    QTest::newRow("within end tolerance")
        << 2.0 << QPointF(0, 0) << QPointF(0.995, 0) << true << QPointF(1, 0);
    QTest::newRow("short of the circle") << 2.0 << QPointF(0, 0) << QPointF(0.9, 0) << false << QPointF();
    QTest::newRow("through, nearer start")
        << 2.0 << QPointF(-3, 0) << QPointF(3, 0) << true << QPointF(-1, 0);
    QTest::newRow("from outside in") << 2.0 << QPointF(0, -4) << QPointF(0, 0) << true << QPointF(0, -1);
    // The slack holds at the start too: the crossing lies 0.005 of a length before s1. The segment
    // leads away from the circle, so no other crossing is within reach.
    QTest::newRow("starts just past the circle")
        << 2.0 << QPointF(1.005, 0) << QPointF(2.005, 0) << true << QPointF(1, 0);
    QTest::newRow("misses") << 2.0 << QPointF(-3, 2) << QPointF(3, 2) << false << QPointF();
    // The distance from the centre equals the radius, so both solutions coincide at the middle of
    // the segment. The touch counts as a crossing.
    QTest::newRow("tangent") << 2.0 << QPointF(-3, 1) << QPointF(3, 1) << true << QPointF(0, 1);
    // The segment runs straight through the centre, but a circle without size has no outline to
    // cross.
    QTest::newRow("zero diameter") << 0.0 << QPointF(-3, 0) << QPointF(3, 0) << false << QPointF();
    QTest::newRow("degenerate segment") << 2.0 << QPointF(1, 0) << QPointF(1, 0) << false << QPointF();
}

void TestIntersections::circle()
{
    QFETCH(double, diameter);
    QFETCH(QPointF, s1);
    QFETCH(QPointF, s2);
    QFETCH(bool, found);
    QFETCH(QPointF, crossing);
    QPointF result = untouched;
    QCOMPARE(circleSegmentIntersection(QPointF(0, 0), diameter, s1, s2, result), found);
    if (found)
        QVERIFY2(near(result, crossing), text(result));
    else
        QCOMPARE(result, untouched);

    // The same circle elsewhere gives the same crossing, moved.
    const QPointF shift(7.5, -3);
    // Without this reset, the point found in the first pass would still be in result and could
    // hide a second call that writes nothing.
    result = untouched;
    QCOMPARE(circleSegmentIntersection(shift, diameter, s1 + shift, s2 + shift, result), found);
    if (found)
        QVERIFY2(near(result, crossing + shift), text(result));
}

void TestIntersections::ellipse_data()
{
    // The vertical extent comes first, matching the argument order of
    // ellipseSegmentIntersection(). With the two swapped, the "along x" row would cross at x = 1
    // instead of 2.
    QTest::addColumn<double>("extentY");
    QTest::addColumn<double>("extentX");
    QTest::addColumn<QPointF>("s1");
    QTest::addColumn<QPointF>("s2");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QPointF>("crossing");

    // Half-axis extentX/2 along x, extentY/2 along y.
    QTest::newRow("along x") << 2.0 << 4.0 << QPointF(0, 0) << QPointF(10, 0) << true << QPointF(2, 0);
    QTest::newRow("along y") << 2.0 << 4.0 << QPointF(0, 0) << QPointF(0, -10) << true << QPointF(0, -1);
    QTest::newRow("through, nearer start")
        << 2.0 << 4.0 << QPointF(-10, 0) << QPointF(10, 0) << true << QPointF(-2, 0);
    // On the line x = 2y the equation x²/4 + y² = 1 becomes 2y² = 1, so y = √2/2 and x = √2.
    QTest::newRow("diagonal") << 2.0 << 4.0 << QPointF(0, 0) << QPointF(4, 2) << true
                              << QPointF(std::sqrt(2.0), std::sqrt(2.0) / 2);
    // Here 2 / 1.985 is about 1.008 lengths, inside the slack at the end. The next row needs 2 /
    // 1.5, about 1.33, and fails.
    QTest::newRow("within end tolerance")
        << 2.0 << 4.0 << QPointF(0, 0) << QPointF(1.985, 0) << true << QPointF(2, 0);
    QTest::newRow("short") << 2.0 << 4.0 << QPointF(0, 0) << QPointF(1.5, 0) << false << QPointF();
    QTest::newRow("misses") << 2.0 << 4.0 << QPointF(-5, 3) << QPointF(5, 3) << false << QPointF();
    QTest::newRow("zero extent") << 0.0 << 4.0 << QPointF(0, 0) << QPointF(10, 0) << false << QPointF();
    QTest::newRow("zero other extent") << 2.0 << 0.0 << QPointF(0, 0) << QPointF(10, 0) << false << QPointF();
    QTest::newRow("degenerate segment") << 2.0 << 4.0 << QPointF(3, 3) << QPointF(3, 3) << false << QPointF();
}

void TestIntersections::ellipse()
{
    QFETCH(double, extentY);
    QFETCH(double, extentX);
    QFETCH(QPointF, s1);
    QFETCH(QPointF, s2);
    QFETCH(bool, found);
    QFETCH(QPointF, crossing);
    // The rows are written around the origin and moved here, so an ellipse function that ignored
    // its centre would fail.
    const QPointF centre(-4, 6);
    QPointF result = untouched;
    QCOMPARE(ellipseSegmentIntersection(centre, extentY, extentX, s1 + centre, s2 + centre, result), found);
    if (found)
        QVERIFY2(near(result, crossing + centre), text(result));
    else
        QCOMPARE(result, untouched);
}

// The expected point is the perpendicular foot, held to the nearer end when it falls outside the
// segment. For (-3, 1) the foot is at -3/4 of the length and becomes the start; for (9, -2) it is
// at 9/4 and becomes the end.
void TestIntersections::closestPoint_data()
{
    QTest::addColumn<QPointF>("p");
    QTest::addColumn<QPointF>("s1");
    QTest::addColumn<QPointF>("s2");
    QTest::addColumn<QPointF>("closest");

    QTest::newRow("foot inside") << QPointF(2, 5) << QPointF(0, 0) << QPointF(4, 0) << QPointF(2, 0);
    QTest::newRow("foot before start") << QPointF(-3, 1) << QPointF(0, 0) << QPointF(4, 0) << QPointF(0, 0);
    QTest::newRow("foot on start") << QPointF(0, 7) << QPointF(0, 0) << QPointF(4, 0) << QPointF(0, 0);
    QTest::newRow("foot beyond end") << QPointF(9, -2) << QPointF(0, 0) << QPointF(4, 0) << QPointF(4, 0);
    QTest::newRow("vertical segment") << QPointF(3, 2) << QPointF(1, 0) << QPointF(1, 4) << QPointF(1, 2);
    // The dot product of (0, 2) and (2, 2) is 4 and the squared length is 8, so the foot is
    // halfway along.
    QTest::newRow("slanted") << QPointF(0, 2) << QPointF(0, 0) << QPointF(2, 2) << QPointF(1, 1);
    QTest::newRow("point on segment") << QPointF(1, 1) << QPointF(0, 0) << QPointF(2, 2) << QPointF(1, 1);
}

void TestIntersections::closestPoint()
{
    QFETCH(QPointF, p);
    QFETCH(QPointF, s1);
    QFETCH(QPointF, s2);
    QFETCH(QPointF, closest);
    QPointF result = untouched;
    QVERIFY(closestPointOnSegment(p, s1, s2, result));
    QVERIFY2(near(result, closest), text(result));

    Vec2D v(-999, -999);
    // The Vec2D overload must agree with the QPointF one on the same row.
    QVERIFY(closestPointOnSegment(Vec2D(p), Vec2D(s1), Vec2D(s2), v));
    QVERIFY2(near(v.toPointF(), closest), text(v.toPointF()));

    // Passing s1 twice turns each row into a zero-length case as well. The call reports failure
    // instead of returning that single point.
    result = untouched;
    QVERIFY(!closestPointOnSegment(p, s1, s1, result));
    QCOMPARE(result, untouched);
}

void TestIntersections::distanceAndInterpolation()
{
    QCOMPARE(distance(QPointF(1, 1), QPointF(4, 5)), 5.0);
    QCOMPARE(distance(Vec2D(-1, -1), Vec2D(2, 3)), 5.0);

    const QPointF a(1, 2), b(5, -6);
    QCOMPARE(interpolatePoint(a, b, 0), a);
    QCOMPARE(interpolatePoint(a, b, 1), b);
    QCOMPARE(interpolatePoint(a, b, 0.5), QPointF(3, -2));
    // The factor is not clamped, so values outside 0 to 1 extrapolate: 1 + 2 * 4 = 9 and 2 + 2 *
    // (-8) = -14.
    QCOMPARE(interpolatePoint(a, b, 2), QPointF(9, -14));
    QCOMPARE(interpolatePoint(a, b, -0.5), QPointF(-1, 6));

    // QRectF takes a position and a size, so r2 reaches from (10, 20) to (40, 22).
    const QRectF r1(0, 0, 10, 10), r2(10, 20, 30, 2);
    QCOMPARE(interpolateRect(r1, r2, 0), r1);
    QCOMPARE(interpolateRect(r1, r2, 1), r2);
    // Corners (0,0)-(10,10) and (10,20)-(40,22): halfway (5,10)-(25,16).
    QCOMPARE(interpolateRect(r1, r2, 0.5), QRectF(QPointF(5, 10), QPointF(25, 16)));
}

// Generates a main() that runs the slots under QCoreApplication, so no display is needed. The moc
// output is included below because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestIntersections)
#include "tst_intersections.moc"
