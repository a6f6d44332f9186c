/*
 * Draws a rectangle with rounded corners, reusing ShapeRectangle for the aspect ratio and the base
 * comparison. The title area and the painted body each build their own rounded path.
 */
#include "shapes/shaperoundedrect.h"

#include "shapes/shapeactor.h"
#include "shapes/shapedrawdata.h"

#include <QCoreApplication>

namespace Velto::ShapeLib {

ShapeRoundedRect::ShapeRoundedRect(const QUuid &uuid)
    : ShapeRectangle(uuid)
{
    setName(QStringLiteral("RoundedRectangle"));
    m_longName = QCoreApplication::translate("Velto::ShapeLib::Shape", "RoundedRectangle").toLower();
    m_displayName = m_longName;
}

QString ShapeRoundedRect::typeName() const
{
    // This text differs from the class name. ShapesFactory writes and matches it in string lists,
    // so it must stay as it is for stored shapes to load.
    return QStringLiteral("ShapeRoundedRectangle");
}

void ShapeRoundedRect::accept(ShapeActor *actor)
{
    if (actor)
        actor->visit(this);
}

bool ShapeRoundedRect::isEqual(const Shape *other) const
{
    return ShapeRectangle::isEqual(other) && dynamic_cast<const ShapeRoundedRect *>(other) != nullptr;
}

Shape *ShapeRoundedRect::clone() const
{
    auto *copy = new ShapeRoundedRect(QUuid());
    copy->copyFrom(*this);
    return copy;
}

QPainterPath ShapeRoundedRect::titleArea(const QRectF &rect) const
{
    QPainterPath path;
    // AbsoluteSize makes the radii lengths, not percentages: a rect of 200 x 100 gets radii of 50
    // and 25.
    path.addRoundedRect(rect, rect.width() * 0.25, rect.height() * 0.25, Qt::AbsoluteSize);
    return path;
}

void ShapeRoundedRect::paint(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData,
    const double &zoom, bool selected, bool preview, bool antialias, bool passThrough, double flatten,
    int canvasFlag) const
{
    Q_UNUSED(zoom)
    Q_UNUSED(selected)
    Q_UNUSED(preview)
    Q_UNUSED(passThrough)
    Q_UNUSED(canvasFlag)
    QPainterPath body;
    // For a size of 200 x 200 the body is 200 x 100 with both radii 25.
    body.addRoundedRect(centredRect(QPointF(0, 0), QSizeF(size.width(), size.height() * 0.5)),
        size.width() * 0.125, size.height() * 0.125, Qt::AbsoluteSize);
    paintBody(painter, size, drawData, antialias, flatten, body, WithShadow | WithBrushMatrix);
}

} // namespace Velto::ShapeLib
