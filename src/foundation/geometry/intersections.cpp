#include "foundation/geometry/intersections.h"

#include "foundation/geometry/vec2d.h"

#include <QPointF>
#include <QRectF>
#include <cmath>
#include <limits>

namespace Velto::UIUtil {

namespace {

// Crossings of circles and ellipses this far beyond the segment's ends, as a fraction of its length,
// still count.
constexpr double endTolerance = 0.01;
// Edge parameters this close to a polygon's vertex count as the vertex itself.
constexpr double vertexTolerance = 1e-9;

bool strictlyInside(double t, double u)
{
    return t > 0 && t < 1 && u > 0 && u < 1;
}

bool parameters(double ax, double ay, double bx, double by, double s1x, double s1y, double s2x, double s2y,
    double &t, double &u)
{
    const double dAx = bx - ax;
    const double dAy = by - ay;
    if (dAx == 0 && dAy == 0)
        return false;
    const double dSx = s2x - s1x;
    const double dSy = s2y - s1y;
    if (dSx == 0 && dSy == 0)
        return false;

    if (dAx == 0) {
        if (dSx == 0) {
            // Both vertical: parallel. Solving along y here would give finite parameters that can
            // pass the range tests by rounding, reporting a crossing of two lines apart.
            t = u = std::numeric_limits<double>::quiet_NaN();
            return true;
        }
        u = (ax - s1x) / dSx;
        t = (s1y + u * dSy - ay) / dAy;
    } else if (dAy == 0) {
        u = (ay - s1y) / dSy; // infinite or NaN when the segment is horizontal too
        t = (u * dSx + s1x - ax) / dAx;
    } else {
        const double k = dAy / dAx;
        u = (s1y - ay - (s1x - ax) * k) / (k * dSx - dSy);
        t = (s1y + u * dSy - ay) / dAy;
    }
    return true;
}

// Chooses the root nearer the segment's start when it lies within the tolerated range.
bool pickRoot(double t1, double t2, double &t)
{
    t = (t1 >= -endTolerance && t1 <= 1 + endTolerance) ? t1 : t2;
    return t >= -endTolerance && t <= 1 + endTolerance;
}

} // namespace

bool lineSegmentParameters(
    const QPointF &a, const QPointF &b, const QPointF &s1, const QPointF &s2, double &t, double &u)
{
    return parameters(a.x(), a.y(), b.x(), b.y(), s1.x(), s1.y(), s2.x(), s2.y(), t, u);
}

bool lineSegmentParameters(
    const Vec2D &a, const Vec2D &b, const Vec2D &s1, const Vec2D &s2, double &t, double &u)
{
    return parameters(a.x, a.y, b.x, b.y, s1.x, s1.y, s2.x, s2.y, t, u);
}

bool segmentsIntersect(
    const QPointF &a, const QPointF &b, const QPointF &s1, const QPointF &s2, QPointF &crossing)
{
    double t = 0, u = 0;
    if (!lineSegmentParameters(a, b, s1, s2, t, u) || !strictlyInside(t, u))
        return false;
    crossing = s1 + u * (s2 - s1);
    return true;
}

bool rectSegmentIntersection(const QRectF &rect, const QPointF &a, const QPointF &b, QPointF &crossing)
{
    const QPointF edges[4][2] = {
        { rect.topLeft(), rect.bottomLeft() },
        { rect.topLeft(), rect.topRight() },
        { rect.bottomRight(), rect.bottomLeft() },
        { rect.bottomRight(), rect.topRight() },
    };
    for (const auto &edge : edges) {
        if (segmentsIntersect(a, b, edge[0], edge[1], crossing))
            return true;
    }
    return false;
}

bool polygonSegmentIntersection(
    const QVector<QPointF> &points, const QPointF &a, const QPointF &b, QPointF &crossing)
{
    const int n = points.size();
    if (n < 2 || a == b)
        return false;
    double best = std::numeric_limits<double>::infinity();
    bool found = false;
    for (int i = 0; i < n; ++i) {
        const QPointF &s1 = points.at(i);
        const QPointF &s2 = points.at((i + 1) % n);
        if (s1 == s2)
            continue;
        double t = 0, u = 0;
        if (!lineSegmentParameters(a, b, s1, s2, t, u) || !(t > 0 && t < 1))
            continue;
        // Each vertex belongs to the edge that starts there, so a segment exactly through a corner
        // crosses once; the tolerance keeps rounding from moving the corner onto neither edge.
        if (!(u >= -vertexTolerance && u < 1 - vertexTolerance))
            continue;
        const QPointF p = s1 + qMax(u, 0.0) * (s2 - s1);
        const QPointF d = p - a;
        const double squared = d.x() * d.x() + d.y() * d.y();
        if (!found || squared < best) {
            best = squared;
            crossing = p;
        }
        found = true;
    }
    return found;
}

bool circleSegmentIntersection(
    const QPointF &centre, double diameter, const QPointF &s1, const QPointF &s2, QPointF &crossing)
{
    if (diameter == 0 || s1 == s2)
        return false;
    const QPointF d = s2 - s1;
    const QPointF w = s1 - centre;
    const double r = diameter * 0.5;
    const double c = w.x() * d.x() + w.y() * d.y();
    const double dd = d.x() * d.x() + d.y() * d.y();
    const double disc = c * c - (w.x() * w.x() + w.y() * w.y() - r * r) * dd;
    if (!(disc >= 0))
        return false;
    const double root = std::sqrt(disc);
    double t = 0;
    if (!pickRoot((-c - root) / dd, (root - c) / dd, t))
        return false;
    crossing = s1 + t * d;
    return true;
}

bool ellipseSegmentIntersection(const QPointF &centre, double extentY, double extentX, const QPointF &s1,
    const QPointF &s2, QPointF &crossing)
{
    if (extentY == 0 || extentX == 0 || s1 == s2)
        return false;
    // a²(x - cx)² + b²(y - cy)² = a²b²/4: half-axis b/2 along x, a/2 along y.
    const double a2 = extentY * extentY;
    const double b2 = extentX * extentX;
    const QPointF d = s2 - s1;
    const QPointF w = s1 - centre;
    const double g = a2 * d.x() * w.x() + b2 * d.y() * w.y();
    const double h = a2 * d.x() * d.x() + b2 * d.y() * d.y();
    const double disc = g * g - (a2 * w.x() * w.x() + b2 * w.y() * w.y() - a2 * b2 * 0.25) * h;
    if (!(disc >= 0))
        return false;
    const double root = std::sqrt(disc);
    double t = 0;
    if (!pickRoot((-g - root) / h, (root - g) / h, t))
        return false;
    crossing = s1 + t * d;
    return true;
}

bool closestPointOnSegment(const Vec2D &p, const Vec2D &s1, const Vec2D &s2, Vec2D &closest)
{
    // A second point on the line through p perpendicular to the segment.
    const Vec2D q(p.x - (s2.y - s1.y), p.y + (s2.x - s1.x));
    double t = 0, u = 0;
    if (!lineSegmentParameters(p, q, s1, s2, t, u))
        return false;
    if (u > 0 && u < 1)
        closest = Vec2D(s1.x + u * (s2.x - s1.x), s1.y + u * (s2.y - s1.y));
    else if (u <= 0)
        closest = s1;
    else
        closest = s2;
    return true;
}

bool closestPointOnSegment(const QPointF &p, const QPointF &s1, const QPointF &s2, QPointF &closest)
{
    Vec2D result;
    if (!closestPointOnSegment(Vec2D(p), Vec2D(s1), Vec2D(s2), result))
        return false;
    closest = result.toPointF();
    return true;
}

double distance(const QPointF &a, const QPointF &b)
{
    const double dx = a.x() - b.x();
    const double dy = a.y() - b.y();
    return std::sqrt(dx * dx + dy * dy);
}

double distance(const Vec2D &a, const Vec2D &b)
{
    return a.distanceTo(b);
}

QPointF interpolatePoint(const QPointF &a, const QPointF &b, double fraction)
{
    return QPointF(a.x() + (b.x() - a.x()) * fraction, a.y() + (b.y() - a.y()) * fraction);
}

QRectF interpolateRect(const QRectF &r1, const QRectF &r2, double fraction)
{
    return QRectF(interpolatePoint(r1.topLeft(), r2.topLeft(), fraction),
        interpolatePoint(r1.bottomRight(), r2.bottomRight(), fraction));
}

} // namespace Velto::UIUtil
