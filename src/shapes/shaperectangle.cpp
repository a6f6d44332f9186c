/*
 * Draws a plain rectangle twice as wide as it is high, using the body painting shared through
 * Shape. ShapeRoundedRect builds on this class and inherits its aspect ratio.
 */
#include "shapes/shaperectangle.h"

#include "shapes/shapeactor.h"
#include "shapes/shapedrawdata.h"

#include <QCoreApplication>

namespace Velto::ShapeLib {

ShapeRectangle::ShapeRectangle(const QUuid &uuid)
    : Shape(uuid)
{
    setName(QStringLiteral("Rectangle"));
    m_longName = QCoreApplication::translate("Velto::ShapeLib::Shape", "Rectangle").toLower();
    m_displayName = m_longName;
}

QString ShapeRectangle::typeName() const
{
    return QStringLiteral("ShapeRectangle");
}

void ShapeRectangle::accept(ShapeActor *actor)
{
    // Each class repeats this call because the static type of this selects the visit overload.
    if (actor)
        actor->visit(this);
}

bool ShapeRectangle::isEqual(const Shape *other) const
{
    // The cast accepts this class and classes derived from it; for a null pointer it gives null.
    return Shape::isEqual(other) && dynamic_cast<const ShapeRectangle *>(other) != nullptr;
}

Shape *ShapeRectangle::clone() const
{
    auto *copy = new ShapeRectangle(QUuid());
    copy->copyFrom(*this);
    return copy;
}

double ShapeRectangle::aspectRatio(const ShapeDrawData *) const
{
    return 2.0;
}

QPainterPath ShapeRectangle::titleArea(const QRectF &rect) const
{
    QPainterPath path;
    path.addRect(rect);
    return path;
}

void ShapeRectangle::paint(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData,
    const double &zoom, bool selected, bool preview, bool antialias, bool passThrough, double flatten,
    int canvasFlag) const
{
    Q_UNUSED(zoom)
    Q_UNUSED(selected)
    Q_UNUSED(preview)
    Q_UNUSED(passThrough)
    Q_UNUSED(canvasFlag)
    QPainterPath body;
    // The body takes half the height of the given size: 200 x 200 gives a rectangle of 200 x 100,
    // which agrees with the aspect ratio of 2.
    body.addRect(centredRect(QPointF(0, 0), QSizeF(size.width(), size.height() * 0.5)));
    paintBody(painter, size, drawData, antialias, flatten, body, WithShadow | WithBrushMatrix);
}

} // namespace Velto::ShapeLib
