/*
 * Keeps a list of points, moves and reshapes them, and converts them to Qt shapes and to text and
 * back. Methods that change points mark the bounding box stale, and the next request for size,
 * centre or rectangle works it out again through updateBounds. A new method that writes to the
 * points must mark it stale too, or old bounds will be returned.
 */
#include "foundation/geometry/vec2dlist.h"

#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QTransform>
#include <climits>
#include <cmath>

namespace Velto::UIUtil {

namespace {

// Truncates towards zero; values outside int (and NaN) are clamped instead of being undefined.
int truncatedInt(double value)
{
    // NaN fails both range comparisons below and would reach the cast, so it is caught first.
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

QString numberText(double value)
{
    // Six significant digits in the general format, always with a decimal point.
    return QString::number(value, 'g', 6);
}

} // namespace

Vec2DList::Vec2DList() = default;

// A negative count gives an empty list.
Vec2DList::Vec2DList(int count)
    : m_points(qMax(count, 0))
{ }

// Only the points are copied; the new list starts with a stale box and works out its own when
// asked.
Vec2DList::Vec2DList(const Vec2DList &other)
    : m_points(other.m_points)
{ }

Vec2DList::Vec2DList(const QVector<QPoint> &points)
{
    m_points.reserve(points.size());
    for (const QPoint &p : points)
        m_points.append(Vec2D(p.x(), p.y()));
}

Vec2DList::Vec2DList(const QVector<QPointF> &points)
{
    m_points.reserve(points.size());
    for (const QPointF &p : points)
        m_points.append(Vec2D(p));
}

Vec2DList::Vec2DList(const QVector<Vec2D> &points)
    : m_points(points)
{ }

Vec2DList::Vec2DList(const QString &text)
{
    // Qualified: during construction a derived reader is not in place yet.
    Vec2DList::fromString(text);
}

Vec2DList &Vec2DList::operator=(const Vec2DList &other)
{
    // Assigning a list to itself keeps its box valid.
    if (this != &other) {
        m_points = other.m_points;
        markStale();
    }
    return *this;
}

Vec2DList::~Vec2DList() = default;

Vec2D Vec2DList::point(int i) const
{
    return i >= 0 && i < m_points.size() ? m_points.at(i) : Vec2D();
}

void Vec2DList::setPoint(int i, const Vec2D &point)
{
    if (i < 0 || i >= m_points.size())
        return;
    m_points[i] = point;
    markStale();
}

void Vec2DList::append(const Vec2D &point)
{
    m_points.append(point);
    markStale();
}

void Vec2DList::clear()
{
    m_points.clear();
    markStale();
}

bool Vec2DList::operator==(const Vec2DList &other) const
{
    return m_points == other.m_points;
}

QPolygonF Vec2DList::toPolygonF() const
{
    QPolygonF polygon;
    polygon.reserve(m_points.size());
    for (const Vec2D &p : m_points)
        polygon.append(p.toPointF());
    return polygon;
}

void Vec2DList::updateBounds() const
{
    if (!m_boundsStale)
        return;
    // Cleared before the test for an empty list, so that the zero size and centre count as its
    // worked-out result. The const getters write these fields, so threads sharing a list must not
    // call them at the same time.
    m_boundsStale = false;
    m_size = Vec2D();
    m_center = Vec2D();
    if (m_points.isEmpty())
        return;
    // Starting from the first point rather than 0 keeps the origin out of the box when no point
    // lies there.
    double minX = m_points.first().x, maxX = minX;
    double minY = m_points.first().y, maxY = minY;
    for (const Vec2D &p : m_points) {
        minX = qMin(minX, p.x);
        maxX = qMax(maxX, p.x);
        minY = qMin(minY, p.y);
        maxY = qMax(maxY, p.y);
    }
    m_size = Vec2D(maxX - minX, maxY - minY);
    // The middle of the box, not the average of the points: x values 0, 1 and 10 give 5.
    m_center = Vec2D((maxX + minX) * 0.5, (maxY + minY) * 0.5);
}

Vec2D Vec2DList::size() const
{
    updateBounds();
    return m_size;
}

Vec2D Vec2DList::center() const
{
    updateBounds();
    return m_center;
}

QRectF Vec2DList::boundingRectF() const
{
    if (m_points.isEmpty())
        return QRectF();
    updateBounds();
    return QRectF(m_center.x - m_size.x * 0.5, m_center.y - m_size.y * 0.5, m_size.x, m_size.y);
}

QRect Vec2DList::boundingRect() const
{
    if (m_points.isEmpty())
        return QRect();
    updateBounds();
    // The size is cut to whole numbers first and the corner follows from the cut size, halved in
    // integer division. For x from 0.5 to 5.9 the width 5.4 becomes 5, and the left edge 3.2 - 2 =
    // 1.2 becomes 1.
    const int width = truncatedInt(m_size.x);
    const int height = truncatedInt(m_size.y);
    const int left = truncatedInt(m_center.x - width / 2);
    const int top = truncatedInt(m_center.y - height / 2);
    return QRect(left, top, width, height);
}

void Vec2DList::translate(double dx, double dy)
{
    for (Vec2D &p : m_points) {
        p.x += dx;
        p.y += dy;
    }
    markStale();
}

void Vec2DList::translate(const Vec2D &offset)
{
    translate(offset.x, offset.y);
}

void Vec2DList::scale(double sx, double sy)
{
    for (Vec2D &p : m_points) {
        p.x *= sx;
        p.y *= sy;
    }
    markStale();
}

void Vec2DList::rotate(double degrees)
{
    // Takes degrees, unlike Vec2D::rotate, which takes radians. A turn of 90 takes (1, 0) to (0,
    // 1), clockwise on the screen.
    QTransform m;
    m.rotate(degrees);
    for (Vec2D &p : m_points) {
        const double nx = p.x * m.m11() + p.y * m.m21();
        const double ny = p.x * m.m12() + p.y * m.m22();
        p.x = nx;
        p.y = ny;
    }
    markStale();
}

void Vec2DList::normalize()
{
    // Centre and size are copied out before the points change, so both describe the original box.
    const Vec2D c = center();
    const Vec2D s = size();
    if (c.x != 0 || c.y != 0)
        translate(-c.x, -c.y);
    // Scaling works about the origin, so it has to follow the move there. Points (2, 10) and (6,
    // 10) have centre (4, 10) and size (4, 0), and end as (-0.5, 0) and (0.5, 0); the zero height
    // is replaced by 1 to avoid dividing by it.
    if (s.x != 1 || s.y != 1)
        scale(1 / (s.x != 0 ? s.x : 1), 1 / (s.y != 0 ? s.y : 1));
    markStale();
}

QString Vec2DList::toString() const
{
    // Six digits lose precision: 1234.567 is written as 1234.57, so a list read back need not
    // equal the one written.
    QString text;
    for (const Vec2D &p : m_points) {
        text += numberText(p.x);
        text += QLatin1Char(',');
        text += numberText(p.y);
        text += QLatin1Char(' ');
    }
    return text;
}

void Vec2DList::fromString(const QString &text)
{
    m_points.resize(0); // keeps the capacity
    markStale();
    const QVector<QStringRef> pieces = text.splitRef(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Empty parts are dropped before counting, so the space after the last point adds nothing and
    // "1,,2" reads as (1, 2), while "1,2,3" is skipped.
    for (const QStringRef &piece : pieces) {
        const QVector<QStringRef> parts = piece.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (parts.size() != 2)
            continue;
        // toDouble reads the C locale and gives 0 for text that is no number.
        m_points.append(Vec2D(parts.at(0).toDouble(), parts.at(1).toDouble()));
    }
}

} // namespace Velto::UIUtil
