/*
 * Does the arithmetic of plane vectors and measures their angles as seen on the screen. Turning
 * and projecting work on a copy through the methods that change a vector in place and return it,
 * so that calls can be chained. A start-up function registers the vector and list types with Qt's
 * meta-type system.
 */
#include "foundation/geometry/vec2d.h"

#include "foundation/geometry/vec2dlist.h"

#include <QPointF>
#include <cmath>

namespace Velto::UIUtil {

namespace {

// The stored constants are not the exact values; results depend on them (a quarter turn leaves a
// tiny coordinate instead of 0), so they are kept as they are.
constexpr double quarterTurn = 1.57079632675;
constexpr double fullTurn = 6.283185307;

double screenAngle(const Vec2D &v)
{
    // Negating y makes up positive: (0, -1) gives pi/2, while (0, 1) gives -pi/2, which the next
    // step moves to about 3*pi/2.
    double a = std::atan2(-v.y, v.x);
    if (a < 0)
        a += fullTurn;
    return a;
}

} // namespace

Vec2D::Vec2D(const QPointF &point)
    : x(point.x())
    , y(point.y())
{ }

Vec2D::~Vec2D() = default;

QPointF Vec2D::toPointF() const
{
    return QPointF(x, y);
}

double Vec2D::length() const
{
    return std::sqrt(x * x + y * y);
}

double Vec2D::distanceTo(const Vec2D &other) const
{
    const double dx = x - other.x;
    const double dy = y - other.y;
    return std::sqrt(dx * dx + dy * dy);
}

Vec2D &Vec2D::normalize()
{
    const double len = length();
    if (len > 0) {
        x /= len;
        y /= len;
    }
    return *this;
}

Vec2D &Vec2D::scale(double factor)
{
    x *= factor;
    y *= factor;
    return *this;
}

Vec2D &Vec2D::rotate(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Both results need the old x and y, so neither is stored before both are worked out.
    const double nx = x * c - y * s;
    const double ny = y * c + x * s;
    x = nx;
    y = ny;
    return *this;
}

Vec2D Vec2D::perpendicular() const
{
    Vec2D turned(*this);
    turned.rotate(quarterTurn);
    return turned;
}

double Vec2D::angleTo(const Vec2D &other) const
{
    // Both angles lie within one turn, so a single added turn is enough: pi/2 - 3*pi/2 = -pi
    // becomes pi.
    double a = screenAngle(*this) - screenAngle(other);
    if (a < 0)
        a += fullTurn;
    return a;
}

Vec2D Vec2D::projectionOf(const Vec2D &other) const
{
    Vec2D direction(*this);
    direction.normalize();
    // The cosine carries the sign, so beyond a quarter turn the result points against this vector.
    // For (2, 0) and other (3, 3) the factor is 4.243 * 0.707 = 3, giving (3, 0).
    direction.scale(other.length() * std::cos(direction.angleTo(other)));
    return direction;
}

Vec2D &Vec2D::operator+=(const Vec2D &other)
{
    x += other.x;
    y += other.y;
    return *this;
}

Vec2D &Vec2D::operator-=(const Vec2D &other)
{
    x -= other.x;
    y -= other.y;
    return *this;
}

void Vec2D::registerMetaTypes()
{
    qRegisterMetaType<Vec2D>();
    qRegisterMetaType<Vec2D>("UIUtil::Vec2D");
    qRegisterMetaType<Vec2DList>();
    qRegisterMetaType<Vec2DList>("UIUtil::Vec2DList");
}

} // namespace Velto::UIUtil

static void registerVec2DMetaTypes()
{
    Velto::UIUtil::Vec2D::registerMetaTypes();
}
Q_CONSTRUCTOR_FUNCTION(registerVec2DMetaTypes)
