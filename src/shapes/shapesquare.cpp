/*
 * Gives the rectangle shape a fixed ratio of 1 and paints it through paintBody() with shadow and
 * brush matrix. The equal sides come from aspectRatio() and keepsAspectRatio(); paint() takes the
 * size it is handed and does not even it out. accept() and clone() are overridden so that visitors
 * and copies get the square type, not the rectangle.
 */
#include "shapes/shapesquare.h"

#include "shapes/shapeactor.h"
#include "shapes/shapedrawdata.h"

#include <QCoreApplication>

namespace Velto::ShapeLib {

ShapeSquare::ShapeSquare(const QUuid &uuid)
    : ShapeRectangle(uuid)
{
    setName(QStringLiteral("Square"));
    m_longName = QCoreApplication::translate("Velto::ShapeLib::Shape", "Square").toLower();
    m_displayName = m_longName;
}

QString ShapeSquare::typeName() const
{
    // ShapesFactory::cloneByName() also matches this text in lower case, so changing it changes
    // which names find the shape.
    return QStringLiteral("ShapeSquare");
}

void ShapeSquare::accept(ShapeActor *actor)
{
    if (actor)
        actor->visit(this);
}

bool ShapeSquare::isEqual(const Shape *other) const
{
    // The cast rejects a plain rectangle that is equal in all else.
    return ShapeRectangle::isEqual(other) && dynamic_cast<const ShapeSquare *>(other) != nullptr;
}

Shape *ShapeSquare::clone() const
{
    auto *copy = new ShapeSquare(QUuid());
    copy->copyFrom(*this);
    return copy;
}

bool ShapeSquare::keepsAspectRatio() const
{
    return true;
}

double ShapeSquare::aspectRatio(const ShapeDrawData *) const
{
    return 1.0;
}

void ShapeSquare::paint(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData,
    const double &zoom, bool selected, bool preview, bool antialias, bool passThrough, double flatten,
    int canvasFlag) const
{
    Q_UNUSED(zoom)
    Q_UNUSED(selected)
    Q_UNUSED(preview)
    Q_UNUSED(passThrough)
    Q_UNUSED(canvasFlag)
    QPainterPath body;
    body.addRect(centredRect(QPointF(0, 0), size));
    paintBody(painter, size, drawData, antialias, flatten, body, WithShadow | WithBrushMatrix);
}

} // namespace Velto::ShapeLib
