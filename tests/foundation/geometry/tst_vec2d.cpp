/*
 * Exercises a 2D vector and a list of such vectors: arithmetic, angles, projection, bounds,
 * transformations and the text form. Lists are mostly built from that text form and compared
 * through it, so a fault in parsing or printing can show up in tests of other features. Y grows
 * downwards, which makes positive angles clockwise on the screen. The vector's own rotation takes
 * radians, while the list's takes degrees.
 */
#include "foundation/geometry/vec2dlist.h"

#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QtTest>
#include <cmath>

using Velto::UIUtil::Vec2D;
using Velto::UIUtil::Vec2DList;

namespace {

const double pi = 3.14159265358979323846;

// For results that go through roots or trigonometry, where the last bits are not predictable. The
// tolerance is absolute, so it also works around 0.
bool near(double a, double b, double eps = 1e-9)
{
    return std::fabs(a - b) <= eps;
}

} // namespace

class TestVec2D : public QObject
{
    Q_OBJECT
private slots:
    void measures();
    void angleTo_data();
    void angleTo();
    void rotateAndPerpendicular();
    void projection();
    void metaTypeRegistered();

    void listConstruction();
    void setPointAndEquality();
    void boundsFollowChanges();
    void boundingRects();
    void transformations();
    void normalizeList();
    void toString();
    void fromString_data();
    void fromString();
};

void TestVec2D::measures()
{
    QCOMPARE(Vec2D(3, 4).length(), 5.0);
    QCOMPARE(Vec2D(1, 1).distanceTo(Vec2D(4, 5)), 5.0);
    // The length is 5, so the parts become 3/5 and -4/5 and the signs survive.
    Vec2D v(3, -4);
    v.normalize();
    QVERIFY(near(v.x, 0.6) && near(v.y, -0.8));
    Vec2D zero;
    // There is no length to divide by. The vector has to stay at zero and not turn into NaN.
    zero.normalize();
    QCOMPARE(zero, Vec2D(0, 0));
    Vec2D s(1.5, -2);
    s.scale(2);
    QCOMPARE(s, Vec2D(3, -4));
    Vec2D sum(1, 2);
    // The sum is changed in place and also handed back, so the operator can be used inside a
    // larger expression.
    const Vec2D returned = (sum += Vec2D(0.5, -3));
    QCOMPARE(sum, Vec2D(1.5, -1));
    QCOMPARE(returned, sum);
}

// The angle is the clockwise turn on the screen that brings a onto b. Swapping the two therefore
// gives the rest of the full turn: up to right is a quarter, right to up is three quarters.
void TestVec2D::angleTo_data()
{
    QTest::addColumn<Vec2D>("a");
    QTest::addColumn<Vec2D>("b");
    QTest::addColumn<double>("angle");

    // The full turn is the stored constant, not the exact 2*pi.
    QTest::newRow("right to up") << Vec2D(1, 0) << Vec2D(0, -1) << 6.283185307 - pi / 2;
    QTest::newRow("up to right") << Vec2D(0, -1) << Vec2D(1, 0) << pi / 2;
    // The lengths differ on purpose; direction alone decides the angle.
    QTest::newRow("same direction") << Vec2D(2, 2) << Vec2D(1, 1) << 0.0;
    QTest::newRow("left to right") << Vec2D(-1, 0) << Vec2D(1, 0) << pi;
    QTest::newRow("down to right") << Vec2D(0, 1) << Vec2D(1, 0) << 6.283185307 - pi / 2;
}

void TestVec2D::angleTo()
{
    QFETCH(Vec2D, a);
    QFETCH(Vec2D, b);
    QFETCH(double, angle);
    const double result = a.angleTo(b);
    QVERIFY2(near(result, angle), qPrintable(QString::number(result, 'g', 17)));
    // The range is half open, so equal directions must give 0 and not a full turn.
    QVERIFY(result >= 0 && result < 2 * pi);
}

void TestVec2D::rotateAndPerpendicular()
{
    Vec2D v(1, 0);
    v.rotate(pi / 2); // clockwise on the screen: right turns to down
    QVERIFY(near(v.x, 0) && near(v.y, 1));

    const Vec2D p = Vec2D(1, 0).perpendicular();
    QVERIFY(near(p.y, 1));
    // The stored quarter turn is not exact: the x coordinate is tiny but not zero.
    QVERIFY(p.x != 0.0);
    // The upper bound keeps the result usable as a quarter turn. The lower bound rules out a
    // full-precision constant, whose cosine would be around 6e-17.
    QVERIFY(std::fabs(p.x) < 1e-9 && std::fabs(p.x) > 1e-13);
}

// The object called is the axis and the argument is what gets projected onto it. For (3, 4) on (2,
// 0) the factor is 6 / 4 = 1.5, which gives (3, 0).
void TestVec2D::projection()
{
    const Vec2D r = Vec2D(2, 0).projectionOf(Vec2D(3, 4));
    QVERIFY(near(r.x, 3) && near(r.y, 0));
    // The factor is -10 / 25 = -0.4, so the result points against the axis.
    const Vec2D opposite = Vec2D(0, 5).projectionOf(Vec2D(1, -2));
    QVERIFY(near(opposite.x, 0) && near(opposite.y, -2));
    // An axis of zero length would mean dividing by 0; the result is the zero vector instead.
    QCOMPARE(Vec2D(0, 0).projectionOf(Vec2D(3, 4)), Vec2D(0, 0));
    const Vec2D ofZero = Vec2D(1, 1).projectionOf(Vec2D(0, 0));
    QVERIFY(near(ofZero.x, 0) && near(ofZero.y, 0));
}

// Lookups by string find the types under a name without the outer namespace, so that exact
// spelling has to stay registered. It must also resolve to the same id that the compile-time
// lookup gives.
void TestVec2D::metaTypeRegistered()
{
    QVERIFY(QMetaType::type("UIUtil::Vec2D") != QMetaType::UnknownType);
    QCOMPARE(QMetaType::type("UIUtil::Vec2D"), qMetaTypeId<Vec2D>());
    QVERIFY(QMetaType::type("UIUtil::Vec2DList") != QMetaType::UnknownType);
    const QVariant v = QVariant::fromValue(Vec2D(1, 2));
    QCOMPARE(v.value<Vec2D>(), Vec2D(1, 2));
}

void TestVec2D::listConstruction()
{
    QCOMPARE(Vec2DList().count(), 0);
    const Vec2DList zeros(3);
    QCOMPARE(zeros.count(), 3);
    QCOMPARE(zeros.point(2), Vec2D(0, 0));
    // A negative count gives an empty list.
    QCOMPARE(Vec2DList(-1).count(), 0);

    const Vec2DList fromInt(QVector<QPoint> { { 1, 2 }, { -3, 4 } });
    QCOMPARE(fromInt.point(1), Vec2D(-3, 4));
    const QPolygonF polygon(QVector<QPointF> { QPointF(0.5, 1), QPointF(2, -1.25) });
    const Vec2DList fromFloat(polygon);
    QCOMPARE(fromFloat.point(1), Vec2D(2, -1.25));
    QCOMPARE(fromFloat.toPolygonF(), polygon);
    QCOMPARE(fromFloat.point(2), Vec2D()); // out of range reads as the origin
    QCOMPARE(fromFloat.point(-1), Vec2D());

    Vec2DList copy(fromFloat);
    QCOMPARE(copy, fromFloat);
    // Self-assignment must not lose the points, as it would if the old contents were released
    // before being copied.
    copy = copy;
    QCOMPARE(copy, fromFloat);
}

void TestVec2D::setPointAndEquality()
{
    Vec2DList list(QVector<QPointF> { { 1, 2 }, { 3, 4 } });
    // count() is one past the last index. Writing there, or at -1, is ignored and does not make
    // the list grow.
    list.setPoint(list.count(), Vec2D(9, 9));
    list.setPoint(-1, Vec2D(9, 9));
    QCOMPARE(list.toString(), QStringLiteral("1,2 3,4 "));
    list.setPoint(1, Vec2D(5, 6));
    QCOMPARE(list.point(1), Vec2D(5, 6));

    const Vec2DList a(QVector<QPointF> { { 1, 2 }, { 3, 4 } });
    const Vec2DList reversed(QVector<QPointF> { { 3, 4 }, { 1, 2 } });
    QVERIFY(a != reversed);
    QVERIFY(a != Vec2DList(QVector<QPointF> { { 1, 2 } }));
    QVERIFY(a == Vec2DList(QStringLiteral("1,2 3,4")));
    // Equality looks at the numbers, not at the text form. With six significant digits both lists
    // would print as "1,2 3,4 ".
    QVERIFY(a != Vec2DList(QStringLiteral("1,2 3,4.0000001")));
}

// The size and centre are read between changes so that a value kept from an earlier read would be
// noticed. A new method that alters the points belongs in this chain.
void TestVec2D::boundsFollowChanges()
{
    Vec2DList list(QStringLiteral("0,0 4,2"));
    QCOMPARE(list.size(), Vec2D(4, 2));
    QCOMPARE(list.center(), Vec2D(2, 1));

    list.setPoint(1, Vec2D(6, 2));
    QCOMPARE(list.size(), Vec2D(6, 2));
    list.translate(1, 1);
    QCOMPARE(list.center(), Vec2D(4, 2));
    // Scaling is about the origin, not the centre: (1, 1) and (7, 3) become (2, 3) and (14, 9), so
    // the list moves as well as grows.
    list.scale(2, 3);
    QCOMPARE(list.size(), Vec2D(12, 6));
    list.fromString(QStringLiteral("-1,-1 1,1"));
    QCOMPARE(list.size(), Vec2D(2, 2));
    QCOMPARE(list.center(), Vec2D(0, 0));
    // The new point stretches x to -1 through 3 and leaves y at -1 through 1.
    list.append(Vec2D(3, 1));
    QCOMPARE(list.size(), Vec2D(4, 2));
    list = Vec2DList(QStringLiteral("5,5"));
    QCOMPARE(list.size(), Vec2D(0, 0));
    QCOMPARE(list.center(), Vec2D(5, 5));
    list.clear();
    QCOMPARE(list.size(), Vec2D(0, 0));
    QCOMPARE(list.center(), Vec2D(0, 0));
}

void TestVec2D::boundingRects()
{
    // The integer rectangle is placed by taking half the whole-number size off the centre. Here 1
    // / 2 is 0 in integers, so it starts at (0, 0) although the points start at -0.5.
    const Vec2DList list(QStringLiteral("-0.5,-0.5 0.5,0.5"));
    QCOMPARE(list.boundingRectF(), QRectF(-0.5, -0.5, 1, 1));
    QCOMPARE(list.boundingRect(), QRect(0, 0, 1, 1));

    const Vec2DList odd(QStringLiteral("1.5,2 6.9,7.5"));
    // size 5.4 x 5.5 -> 5 x 5; centre (4.2, 4.75) -> left 4.2 - 2 = 2, top 4.75 - 2 = 2
    QCOMPARE(odd.boundingRect(), QRect(2, 2, 5, 5));
    QCOMPARE(odd.boundingRectF(), QRectF(1.5, 2, 5.4, 5.5));

    const Vec2DList negative(QStringLiteral("-7.5,-3 -2,-1"));
    // size 5.5 x 2 -> 5 x 2; centre (-4.75, -2) -> left -6.75 truncates to -6, top -3
    QCOMPARE(negative.boundingRect(), QRect(-6, -3, 5, 2));

    QVERIFY(Vec2DList().boundingRectF().isNull());
    QVERIFY(Vec2DList().boundingRect().isNull());

    // Coordinates beyond the int range are clamped, not undefined.
    const Vec2DList huge(QStringLiteral("-1e300,0 1e300,1"));
    // The real width is 2e300. Converting such a double to int without a limit is undefined
    // behaviour in C++.
    QCOMPARE(huge.boundingRect().width(), INT_MAX);
}

void TestVec2D::transformations()
{
    Vec2DList list(QStringLiteral("1,0 0,2"));
    list.rotate(90);
    // The toolkit's rotation is exact for quarter turns: (1, 0) turns to (0, 1).
    QCOMPARE(list.point(0), Vec2D(0, 1));
    QCOMPARE(list.point(1), Vec2D(-2, 0));
    // Rotations add up on the stored points: (0, 1) from the step before turns by another 45
    // degrees to (-√0.5, √0.5).
    list.rotate(45);
    QVERIFY(near(list.point(0).x, -std::sqrt(0.5)) && near(list.point(0).y, std::sqrt(0.5)));

    Vec2DList moved(QStringLiteral("1,1"));
    moved.translate(Vec2D(-2, 3));
    QCOMPARE(moved.point(0), Vec2D(-1, 4));
}

// Normalizing moves the centre to the origin and divides each axis by its own extent, so
// proportions are not kept. Here the centre is (12, 24) and the size (4, 8), so the first point
// becomes (-2/4, -4/8).
void TestVec2D::normalizeList()
{
    Vec2DList list(QStringLiteral("10,20 14,28"));
    list.normalize();
    QCOMPARE(list.toString(), QStringLiteral("-0.5,-0.5 0.5,0.5 "));
    QCOMPARE(list.size(), Vec2D(1, 1));
    QCOMPARE(list.center(), Vec2D(0, 0));

    // All points on one vertical line: only y is scaled.
    Vec2DList vertical(QStringLiteral("3,0 3,4 3,2"));
    // The width is 0, so x is just centred, 3 - 3 = 0, and not divided.
    QCOMPARE(vertical.size(), Vec2D(0, 4));
    vertical.normalize();
    QCOMPARE(vertical.toString(), QStringLiteral("0,-0.5 0,0.5 0,0 "));

    Vec2DList single(QStringLiteral("7,-3"));
    single.normalize();
    QCOMPARE(single.point(0), Vec2D(0, 0));

    Vec2DList empty;
    empty.normalize();
    QCOMPARE(empty.count(), 0);
}

// The text form is "x,y" with a blank after each point, the last one included. Numbers have at
// most six significant digits, so reading a list back may lose precision.
void TestVec2D::toString()
{
    const Vec2DList list(QVector<QPointF> { { 0.5, -0.12 }, { 1, 2 } });
    QCOMPARE(list.toString(), QStringLiteral("0.5,-0.12 1,2 "));
    QCOMPARE(Vec2DList().toString(), QString());

    const Vec2DList precise(QVector<QPointF> { { 1.0 / 3, 1234567.0 }, { 1e-7, -0.000123456789 } });
    QCOMPARE(precise.toString(), QStringLiteral("0.333333,1.23457e+06 1e-07,-0.000123457 "));
    // The same as the default double placeholder writes it.
    QCOMPARE(precise.toString(),
        QStringLiteral("%1,%2 %3,%4 ").arg(1.0 / 3).arg(1234567.0).arg(1e-7).arg(-0.000123456789));
    // Reads back what it writes.
    QCOMPARE(Vec2DList(list.toString()), list);

    // The text form ignores the program's chosen locale as well as the C library's.
    const QLocale previous;
    // German writes a decimal comma, which would be mistaken for the comma between x and y.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString written = list.toString();
    const Vec2DList read(QStringLiteral("0.5,-0.12"));
    // Restored before the checks, because a failing QCOMPARE leaves the function and later tests
    // would then run with the German default.
    QLocale::setDefault(previous);
    QCOMPARE(written, QStringLiteral("0.5,-0.12 1,2 "));
    QCOMPARE(read.point(0), Vec2D(0.5, -0.12));
}

// Text is cut at blanks into pieces and each piece at its commas, with empty parts dropped. A
// piece gives a point if exactly two parts remain; otherwise it is skipped without an error.
void TestVec2D::fromString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("points");

    // "5" has one part and "6,7,8" has three. ",9" is left with one after its empty part is
    // dropped.
    QTest::newRow("skipped pieces") << "1,2  3,4 5 6,7,8 ,9"
                                    << "1,2 3,4 ";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("blanks only") << "   "
                                 << "";
    QTest::newRow("not a number gives zero") << "a,2 3,b"
                                             << "0,2 3,0 ";
    // The first part is "3;5", which is not a number as a whole, so it reads as 0 and not as 3.
    QTest::newRow("non-number part gives zero") << "1.5,2 3;5,4"
                                                << "1.5,2 0,4 ";
    QTest::newRow("doubled comma") << "1,,2"
                                   << "1,2 ";
    QTest::newRow("exponent and sign") << "-1e2,+2.5"
                                       << "-100,2.5 ";
    // Only the blank separates points: "2\t3" makes the first piece three-part.
    QTest::newRow("tab is no separator") << "1,2\t3,4 5,6"
                                         << "5,6 ";
}

void TestVec2D::fromString()
{
    QFETCH(QString, text);
    QFETCH(QString, points);
    // Starting with three points shows that parsing replaces the contents, even when the text
    // yields no points.
    Vec2DList list(QStringLiteral("9,9 8,8 7,7"));
    list.fromString(text);
    QCOMPARE(list.toString(), points);
}

// Defines a main() of its own, so this test has to be linked as a program separate from others
// that do the same.
QTEST_GUILESS_MAIN(TestVec2D)
#include "tst_vec2d.moc"
