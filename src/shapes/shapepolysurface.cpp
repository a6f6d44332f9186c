/*
 * Paints a drawing made of many polygons, each in its own shade, and keeps a separate silhouette
 * for the crossing test. Surfaces and shades are parallel lists tied by index, and both are capped
 * at maxSurfaces wherever they are filled. XML attributes and string lists are two ways to load
 * the same three fields, and both clear the old contents first. The point parsing, scaling and
 * crossing come from the helpers in shapepolygon.h.
 */
#include "shapes/shapepolysurface.h"

#include "shapes/shapeactor.h"
#include "shapes/shapedrawdata.h"
#include "shapes/shapepolygon.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QPainter>
#include <QPolygonF>
#include <QtDebug>

#include <algorithm>

namespace Velto::ShapeLib {

using Velto::UIUtil::Vec2DList;

ShapePolySurface::ShapePolySurface(const QUuid &uuid)
    : Shape(uuid)
{
    setName(QStringLiteral("PolySurface"));
    m_longName = QCoreApplication::translate("Velto::ShapeLib::Shape", "PolySurface").toLower();
    m_displayName = m_longName;
}

// Both lists are cut to their first maxSurfaces entries, so an index still means the same surface
// in each. The shades may be fewer than the surfaces; paint then falls back to the plain fill
// colour for the rest.
void ShapePolySurface::setSurfaces(const QVector<Vec2DList> &surfaces, const QVector<qint32> &darkness)
{
    m_surfaces = surfaces.mid(0, maxSurfaces);
    m_darkness = darkness.mid(0, maxSurfaces);
}

void ShapePolySurface::setSilhouette(const Vec2DList &silhouette)
{
    m_silhouette = silhouette;
}

void ShapePolySurface::readAttributes(const QDomNode &node)
{
    Shape::readAttributes(node);
    // Surfaces are appended below, so the old ones must go first or a second read would add to
    // them.
    m_surfaces.clear();
    m_darkness.clear();
    m_silhouette.clear();
    const QDomNode outline = node.attributes().namedItem(QStringLiteral("polygon"));
    if (!outline.isNull())
        readBoundedPoints(outline.nodeValue(), &m_silhouette);
    const QString surfaceTag = QStringLiteral("Surface");
    for (QDomElement surface = node.firstChildElement(surfaceTag);
         !surface.isNull() && m_surfaces.size() < maxSurfaces;
         surface = surface.nextSiblingElement(surfaceTag)) {
        Vec2DList points;
        readBoundedPoints(surface.attribute(QStringLiteral("points")), &points);
        // A refused point text still adds an empty surface, which keeps the positions of the later
        // surfaces unchanged.
        m_surfaces.append(points);
        // Shades are written for the first surfaces only when there are fewer shades than surfaces.
        if (surface.hasAttribute(QStringLiteral("darkness")))
            m_darkness.append(surface.attribute(QStringLiteral("darkness")).toInt());
    }
}

QString ShapePolySurface::typeName() const
{
    return QStringLiteral("ShapePolySurface");
}

void ShapePolySurface::accept(ShapeActor *actor)
{
    if (actor)
        actor->visit(this);
}

bool ShapePolySurface::isEqual(const Shape *other) const
{
    if (!Shape::isEqual(other))
        return false;
    const auto *surface = dynamic_cast<const ShapePolySurface *>(other);
    // The stored data is compared, not the look: a missing shade and an explicit 100 paint alike
    // but count as different.
    return surface && surface->m_surfaces == m_surfaces && surface->m_darkness == m_darkness
        && surface->m_silhouette == m_silhouette;
}

Shape *ShapePolySurface::clone() const
{
    auto *copy = new ShapePolySurface(QUuid());
    copy->copyFrom(*this);
    copy->m_surfaces = m_surfaces;
    copy->m_darkness = m_darkness;
    copy->m_silhouette = m_silhouette;
    return copy;
}

QStringList ShapePolySurface::toStringList() const
{
    // Keys repeat here: one "points" pair for each surface and one "darkness" pair for each shade.
    // Their order carries the index, so fromStringList must meet them in the same sequence.
    QStringList list = Shape::toStringList();
    for (const Vec2DList &surface : m_surfaces)
        list << QStringLiteral("points") << surface.toString();
    for (const qint32 value : m_darkness)
        list << QStringLiteral("darkness") << QStringLiteral("%1").arg(value);
    list << QStringLiteral("silhouette") << m_silhouette.toString();
    return list;
}

void ShapePolySurface::fromStringList(const QStringList &list)
{
    m_surfaces.clear();
    m_darkness.clear();
    m_silhouette.clear();
    Shape::fromStringList(list);
    bool tooMany = false;
    for (int i = 0; i + 1 < list.size(); i += 2) {
        const QString &key = list.at(i);
        const QString &value = list.at(i + 1);
        if (key == QLatin1String("points")) {
            if (m_surfaces.size() >= maxSurfaces) {
                // The flag delays the warning until after the loop, so that it appears once
                // however many surfaces are left out. The loop itself goes on, because the
                // silhouette comes after the surfaces.
                tooMany = true;
                continue;
            }
            Vec2DList surface;
            readBoundedPoints(value, &surface);
            m_surfaces.append(surface);
        } else if (key == QLatin1String("darkness")) {
            if (m_darkness.size() >= maxSurfaces)
                continue;
            m_darkness.append(value.toInt()); // 0 when it is no number
        } else if (key == QLatin1String("silhouette")) {
            // With several "silhouette" entries the last one wins.
            readBoundedPoints(value, &m_silhouette);
        }
    }
    if (tooMany)
        qWarning().noquote() << QCoreApplication::translate(
            "Velto::ShapeLib::Shape", "A surface shape with more than %1 surfaces was cut short.")
                                    .arg(maxSurfaces);
}

bool ShapePolySurface::outlineCrossing(const QPointF &from, const QPointF &to, const QPointF &origin,
    double zoom, const ShapeDrawData *drawData, QPointF *crossing) const
{
    Q_UNUSED(zoom)
    return polygonCrossing(m_silhouette, from, to, origin, drawData, crossing);
}

void ShapePolySurface::normalize()
{
    // A silhouette that already fits into -0.5 to 0.5 on both axes is left alone, even when it is
    // off centre or small.
    const QRectF bounds = m_silhouette.boundingRectF();
    if (!(bounds.top() < -0.5 || bounds.bottom() > 0.5 || bounds.left() < -0.5 || bounds.right() > 0.5))
        return;
    // The surfaces get the same shift and scale as the silhouette, or they would drift away from
    // the outline. With x from -1 to 3 and y from -1 to 1 the centre is (1, 0), and the shift
    // gives x from -2 to 2.
    const QPointF c = bounds.center();
    if (c != QPointF(0, 0)) {
        m_silhouette.translate(-c.x(), -c.y());
        for (Vec2DList &surface : m_surfaces)
            surface.translate(-c.x(), -c.y());
    }
    // The longer side sets one factor for both axes, which keeps the proportions. In the example
    // above it is 1 / 4, giving x from -0.5 to 0.5 and y from -0.25 to 0.25. A small outline that
    // was only off centre gives a factor above 1 and is not enlarged.
    const double s = 1.0 / std::max(bounds.height(), bounds.width());
    if (s < 1) {
        m_silhouette.scale(s, s);
        for (Vec2DList &surface : m_surfaces)
            surface.scale(s, s);
    }
}

void ShapePolySurface::paint(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData,
    const double &zoom, bool selected, bool preview, bool antialias, bool passThrough, double flatten,
    int canvasFlag) const
{
    Q_UNUSED(zoom)
    Q_UNUSED(selected)
    Q_UNUSED(preview)
    Q_UNUSED(passThrough)
    Q_UNUSED(flatten)
    Q_UNUSED(canvasFlag)
    if (!painter)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, antialias);
    painter->translate(drawData.centre);
    painter->setWorldTransform(QTransform(drawData.matrix), true);
    applyBrushMatrix(painter, drawData);
    // Later surfaces are painted over earlier ones, so the list order is also the stacking order.
    for (int i = 0; i < m_surfaces.size(); ++i) {
        // A surface without a darkness value of its own keeps the fill colour.
        const int factor = i < m_darkness.size() ? m_darkness.at(i) : 100;
        // The factor is a percentage for QColor::darker: 100 leaves the colour as it is, 200
        // halves its brightness, and values between 1 and 99 lighten it.
        painter->setBrush(QBrush(drawData.fillColor().darker(factor), Qt::SolidPattern));
        painter->drawPolygon(scaledPolygon(m_surfaces.at(i), size), Qt::OddEvenFill);
    }
    // Without surfaces the silhouette stands in, filled with the brush the painter already has,
    // since the loop has set none.
    if (m_surfaces.isEmpty())
        painter->drawPolygon(scaledPolygon(m_silhouette, size), Qt::OddEvenFill);
    painter->restore();
}

} // namespace Velto::ShapeLib
