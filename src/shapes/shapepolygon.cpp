/*
 * Draws a single polygon whose corners are stored as fractions of the shape's size, and provides
 * the scaling, reading and crossing steps as free functions that ShapePolySurface uses too. Point
 * texts from XML attributes and from string lists both pass through readBoundedPoints before they
 * reach m_points. Painting, the title area and the crossing test call scaledPolygon at the moment
 * of use, so no scaled copy is kept that could go stale.
 */
#include "shapes/shapepolygon.h"

#include "foundation/geometry/intersections.h"
#include "shapes/shapeactor.h"
#include "shapes/shapedrawdata.h"

#include <QCoreApplication>
#include <QDomNamedNodeMap>
#include <QDomNode>
#include <QPainter>
#include <QPolygonF>
#include <QtDebug>

namespace Velto::ShapeLib {

using Velto::UIUtil::Vec2D;
using Velto::UIUtil::Vec2DList;

ShapePolygon::ShapePolygon(const QUuid &uuid)
    : Shape(uuid)
{
    setName(QStringLiteral("Polygon"));
    m_longName = QCoreApplication::translate("Velto::ShapeLib::Shape", "Polygon").toLower();
    m_displayName = m_longName;
}

void ShapePolygon::setPoints(const Vec2DList &points)
{
    m_points = points;
}

QString ShapePolygon::typeName() const
{
    return QStringLiteral("ShapePolygon");
}

void ShapePolygon::accept(ShapeActor *actor)
{
    if (actor)
        actor->visit(this);
}

// Without a "polygon" attribute the present points stay; an oversized text empties them.
void ShapePolygon::readAttributes(const QDomNode &node)
{
    Shape::readAttributes(node);
    const QDomNode attribute = node.attributes().namedItem(QStringLiteral("polygon"));
    if (!attribute.isNull())
        readBoundedPoints(attribute.nodeValue(), &m_points);
}

bool ShapePolygon::isEqual(const Shape *other) const
{
    if (!Shape::isEqual(other))
        return false;
    const auto *polygon = dynamic_cast<const ShapePolygon *>(other);
    return polygon && polygon->m_points == m_points;
}

Shape *ShapePolygon::clone() const
{
    auto *copy = new ShapePolygon(QUuid());
    copy->copyFrom(*this);
    copy->m_points = m_points;
    return copy;
}

QStringList ShapePolygon::toStringList() const
{
    QStringList list = Shape::toStringList();
    list << QStringLiteral("points") << m_points.toString();
    return list;
}

void ShapePolygon::fromStringList(const QStringList &list)
{
    Shape::fromStringList(list);
    // Keys and values alternate, so the step is two and an unpaired last item is passed over. The
    // first "points" entry wins; without one the points stay as they were.
    for (int i = 0; i + 1 < list.size(); i += 2) {
        if (list.at(i) == QLatin1String("points")) {
            readBoundedPoints(list.at(i + 1), &m_points);
            break;
        }
    }
}

bool ShapePolygon::outlineCrossing(const QPointF &from, const QPointF &to, const QPointF &origin, double zoom,
    const ShapeDrawData *drawData, QPointF *crossing) const
{
    Q_UNUSED(zoom)
    return polygonCrossing(m_points, from, to, origin, drawData, crossing);
}

// Only the size of rect counts: the path lies around the origin, whatever the position of rect.
QPainterPath ShapePolygon::titleArea(const QRectF &rect) const
{
    QPainterPath path;
    path.addPolygon(scaledPolygon(m_points, rect.size()));
    return path;
}

void ShapePolygon::paint(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData,
    const double &zoom, bool selected, bool preview, bool antialias, bool passThrough, double flatten,
    int canvasFlag) const
{
    Q_UNUSED(zoom)
    Q_UNUSED(selected)
    Q_UNUSED(preview)
    Q_UNUSED(passThrough)
    if (!painter)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, antialias);
    painter->translate(drawData.centre);
    // The true argument combines the matrix with the translation set before. Corners therefore go
    // through the matrix first and are then moved to the centre, so a rotation turns the shape
    // about its own middle.
    painter->setWorldTransform(QTransform(drawData.matrix), true);
    applyBrushMatrix(painter, drawData);
    const QPolygonF polygon = scaledPolygon(m_points, size);
    // The shadow goes first so that the polygon covers it. The callback borrows the local polygon
    // and must not be kept after this call.
    paintShadow(painter, size, flatten, canvasFlag, ShadowColour::DarkGrey,
        [&polygon](QPainter *p) { p->drawPolygon(polygon, Qt::OddEvenFill); });
    painter->drawPolygon(polygon, Qt::OddEvenFill);
    painter->restore();
}

// For a size of 200 x 100 the corner (0.5, -0.5) becomes (100, -50).
QPolygonF scaledPolygon(const Vec2DList &points, const QSizeF &size)
{
    QPolygonF polygon;
    polygon.reserve(points.count());
    for (const Vec2D &p : points.points())
        polygon.append(QPointF(p.x * size.width(), p.y * size.height()));
    return polygon;
}

bool readBoundedPoints(const QString &text, Vec2DList *points)
{
    if (!points)
        return false;
    // Counting the separators first keeps a hostile text from being parsed at all.
    int pieces = 0;
    bool inPiece = false;
    for (const QChar c : text) {
        const bool blank = c == QLatin1Char(' ');
        if (!blank && !inPiece)
            ++pieces;
        // A run of spaces separates only once: "1,2  3,4" counts as 2 pieces.
        inPiece = !blank;
    }
    // Exactly maxPoints pieces are still accepted.
    if (pieces > ShapePolygon::maxPoints) {
        qWarning().noquote() << QCoreApplication::translate(
            "Velto::ShapeLib::Shape", "A shape with %1 points was refused; at most %2 points are allowed.")
                                    .arg(pieces)
                                    .arg(ShapePolygon::maxPoints);
        points->clear();
        return false;
    }
    points->fromString(text);
    return true;
}

bool polygonCrossing(const Vec2DList &points, const QPointF &from, const QPointF &to, const QPointF &origin,
    const ShapeDrawData *drawData, QPointF *crossing)
{
    if (points.isEmpty())
        return false;
    return crossingInFrame(drawData, from, to, origin, crossing,
        [&points, drawData](const QPointF &a, const QPointF &b, QPointF *q) {
            // Here the matrix is applied to the corners themselves, since no painter is there to
            // do it. The outline uses totalSize, not the size that paint is given.
            const QPolygonF outline = drawData->matrix.map(scaledPolygon(points, drawData->totalSize));
            return Velto::UIUtil::polygonSegmentIntersection(outline, a, b, *q);
        });
}

} // namespace Velto::ShapeLib
