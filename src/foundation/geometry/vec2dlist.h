#pragma once

#include "foundation/geometry/vec2d.h"

#include <QString>
#include <QVector>

class QPoint;
class QPolygonF;
class QRect;
class QRectF;

namespace Velto::UIUtil {

// An ordered list of points with a cached bounding box and a text form of "x,y " per point.
class Vec2DList
{
public:
    Vec2DList();
    // count points at (0, 0).
    explicit Vec2DList(int count);
    Vec2DList(const Vec2DList &other);
    explicit Vec2DList(const QVector<QPoint> &points);
    explicit Vec2DList(const QVector<QPointF> &points);
    explicit Vec2DList(const QVector<Vec2D> &points);
    explicit Vec2DList(const QString &text);
    Vec2DList &operator=(const Vec2DList &other);
    virtual ~Vec2DList();

    int count() const { return m_points.size(); }
    bool isEmpty() const { return m_points.isEmpty(); }
    // (0, 0) for an index out of range.
    Vec2D point(int i) const;
    Vec2D operator[](int i) const { return point(i); }
    const QVector<Vec2D> &points() const { return m_points; }
    // An index out of range is ignored.
    void setPoint(int i, const Vec2D &point);
    void append(const Vec2D &point);
    void clear();

    // Same count and exactly equal points, in the same order.
    bool operator==(const Vec2DList &other) const;
    bool operator!=(const Vec2DList &other) const { return !(*this == other); }

    QPolygonF toPolygonF() const;

    // Width and height, and centre, of the bounding box.
    Vec2D size() const;
    Vec2D center() const;
    // Null rectangles for an empty list.
    QRectF boundingRectF() const;
    QRect boundingRect() const;

    void translate(double dx, double dy);
    void translate(const Vec2D &offset);
    void scale(double sx, double sy);
    // Turns every point about the origin.
    void rotate(double degrees);
    // Fits the points into a unit box centred on the origin; a flat extent is left unscaled.
    void normalize();

    virtual QString toString() const;
    // Replaces the points by those of the text form; pieces that are not an "x,y" pair are skipped.
    virtual void fromString(const QString &text);

private:
    void updateBounds() const;
    void markStale() { m_boundsStale = true; }

    QVector<Vec2D> m_points;
    mutable bool m_boundsStale = true;
    mutable Vec2D m_size;
    mutable Vec2D m_center;
};

} // namespace Velto::UIUtil

Q_DECLARE_METATYPE(Velto::UIUtil::Vec2DList)
