#pragma once

#include <QMetaType>

class QPointF;

namespace Velto::UIUtil {

// A vector or point of the plane in scene coordinates: x grows to the right, y downwards.
// Angles are in radians.
class Vec2D
{
public:
    Vec2D() = default;
    Vec2D(double x, double y)
        : x(x)
        , y(y)
    { }
    explicit Vec2D(const QPointF &point);
    Vec2D(const Vec2D &other) = default;
    Vec2D &operator=(const Vec2D &other) = default;
    virtual ~Vec2D();

    QPointF toPointF() const;

    double length() const;
    double distanceTo(const Vec2D &other) const;
    // A zero vector stays zero.
    Vec2D &normalize();
    Vec2D &scale(double factor);
    // With y growing downwards a positive angle turns clockwise on the screen.
    Vec2D &rotate(double angle);
    // A copy turned by a quarter turn, to the precision of the stored constant.
    Vec2D perpendicular() const;
    // The counter-clockwise screen angle from other to this vector, in [0, 2*pi).
    double angleTo(const Vec2D &other) const;
    // The component of other along this vector's direction; (0, 0) when this vector is zero.
    Vec2D projectionOf(const Vec2D &other) const;

    Vec2D &operator+=(const Vec2D &other);
    Vec2D &operator-=(const Vec2D &other);

    // Exact comparison, no tolerance.
    bool operator==(const Vec2D &other) const { return x == other.x && y == other.y; }
    bool operator!=(const Vec2D &other) const { return !(*this == other); }

    // Registers Vec2D and Vec2DList for queued signals under their "UIUtil::" names. Runs at start-up
    // on its own; calling it again does no harm.
    static void registerMetaTypes();

    double x = 0.0;
    double y = 0.0;
};

inline Vec2D operator+(Vec2D a, const Vec2D &b)
{
    return a += b;
}

inline Vec2D operator-(Vec2D a, const Vec2D &b)
{
    return a -= b;
}

inline Vec2D operator*(Vec2D a, double factor)
{
    return a.scale(factor);
}

} // namespace Velto::UIUtil

Q_DECLARE_METATYPE(Velto::UIUtil::Vec2D)
