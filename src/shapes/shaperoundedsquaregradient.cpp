/*
 * Draws the same rounded body as ShapeRoundedSquare, filled with a diagonal gradient derived from
 * the fill colour. The gradient is built anew at each paint, so it follows the current size and
 * colour and needs no stored state.
 */
#include "shapes/shaperoundedsquaregradient.h"

#include "shapes/shapeactor.h"
#include "shapes/shapedrawdata.h"

#include <QCoreApplication>
#include <QLinearGradient>

namespace Velto::ShapeLib {

ShapeRoundedSquareGradient::ShapeRoundedSquareGradient(const QUuid &uuid)
    : ShapeRoundedSquare(uuid)
{
    setName(QStringLiteral("RoundedSquareGradient"));
    m_longName = QCoreApplication::translate("Velto::ShapeLib::Shape", "RoundedSquareGradient").toLower();
    m_displayName = m_longName;
}

QString ShapeRoundedSquareGradient::typeName() const
{
    return QStringLiteral("ShapeRoundedSquareGradient");
}

void ShapeRoundedSquareGradient::accept(ShapeActor *actor)
{
    if (actor)
        actor->visit(this);
}

bool ShapeRoundedSquareGradient::isEqual(const Shape *other) const
{
    return ShapeRoundedSquare::isEqual(other)
        && dynamic_cast<const ShapeRoundedSquareGradient *>(other) != nullptr;
}

Shape *ShapeRoundedSquareGradient::clone() const
{
    auto *copy = new ShapeRoundedSquareGradient(QUuid());
    copy->copyFrom(*this);
    return copy;
}

void ShapeRoundedSquareGradient::paint(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData,
    const double &zoom, bool selected, bool preview, bool antialias, bool passThrough, double flatten,
    int canvasFlag) const
{
    Q_UNUSED(zoom)
    Q_UNUSED(selected)
    Q_UNUSED(preview)
    Q_UNUSED(passThrough)
    Q_UNUSED(canvasFlag)
    const double w = size.width();
    const double h = size.height();
    // The gradient spans the middle half of the body: for 100 x 100 it runs from (-25, -25) to
    // (25, 25). Beyond these points the end colours continue unchanged.
    QLinearGradient gradient(-w * 0.25, -h * 0.25, w * 0.25, h * 0.25);
    gradient.setColorAt(0, drawData.fillColor.lighter(120));
    // A factor below 100 makes lighter darken the colour, so the gradient runs from a brighter to
    // a darker tone.
    gradient.setColorAt(1, drawData.fillColor.lighter(80));
    const QBrush brush(gradient);
    QPainterPath body;
    body.addRoundedRect(centredRect(QPointF(0, 0), size), w * 0.25, h * 0.25, Qt::AbsoluteSize);
    // The brush is a local passed by address, so paintBody may use it only during this call.
    paintBody(painter, size, drawData, antialias, flatten, body, WithShadow | WithBrushMatrix, &brush);
}

} // namespace Velto::ShapeLib
