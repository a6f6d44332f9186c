#pragma once

#include <QVector>

class QPointF;
class QRectF;

namespace Velto::UIUtil {

class Vec2D;

// Plane-geometry helpers for outlines, links and animations. Every crossing function returns true
// when it found a crossing and then writes it to its output point; on false the output is untouched.

// Parameters of the meeting point of the line through a and b with the line through s1 and s2:
// a + t*(b - a) = s1 + u*(s2 - s1). False when a = b or s1 = s2. Parallel lines give parameters that
// are not finite, so every later range test on them fails.
bool lineSegmentParameters(
    const QPointF &a, const QPointF &b, const QPointF &s1, const QPointF &s2, double &t, double &u);
bool lineSegmentParameters(
    const Vec2D &a, const Vec2D &b, const Vec2D &s1, const Vec2D &s2, double &t, double &u);

// True when segments a-b and s1-s2 cross strictly inside both; touching end points do not count.
bool segmentsIntersect(
    const QPointF &a, const QPointF &b, const QPointF &s1, const QPointF &s2, QPointF &crossing);

// The first crossing with the rectangle's edges in the order left, top, bottom, right (not
// necessarily the one nearest to a).
bool rectSegmentIntersection(const QRectF &rect, const QPointF &a, const QPointF &b, QPointF &crossing);

// The crossing nearest to a among all edges of the closed polygon; a crossing through a vertex counts
// once.
bool polygonSegmentIntersection(
    const QVector<QPointF> &points, const QPointF &a, const QPointF &b, QPointF &crossing);

// A crossing of segment s1-s2 with the circle, the one nearer s1 preferred. Crossings up to 1% of the
// segment's length beyond either end are accepted.
bool circleSegmentIntersection(
    const QPointF &centre, double diameter, const QPointF &s1, const QPointF &s2, QPointF &crossing);

// The same for the axis-parallel ellipse whose full extent is extentY along y and extentX along x.
bool ellipseSegmentIntersection(const QPointF &centre, double extentY, double extentX, const QPointF &s1,
    const QPointF &s2, QPointF &crossing);

// The point of segment s1-s2 nearest to p; false when s1 = s2.
bool closestPointOnSegment(const Vec2D &p, const Vec2D &s1, const Vec2D &s2, Vec2D &closest);
bool closestPointOnSegment(const QPointF &p, const QPointF &s1, const QPointF &s2, QPointF &closest);

double distance(const QPointF &a, const QPointF &b);
double distance(const Vec2D &a, const Vec2D &b);

// a + (b - a)*fraction; fractions outside [0, 1] extrapolate.
QPointF interpolatePoint(const QPointF &a, const QPointF &b, double fraction);
// The rectangle between the interpolated top-left and the interpolated bottom-right corners.
QRectF interpolateRect(const QRectF &r1, const QRectF &r2, double fraction);

} // namespace Velto::UIUtil
