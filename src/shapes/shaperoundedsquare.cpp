/*
 * Draws a square with rounded corners that fills the whole given size, unlike the rounded
 * rectangle with its half-height body. ShapeRoundedSquareGradient derives from it and changes the
 * fill.
 */
#include "shapes/shaperoundedsquare.h"

#include "shapes/shapeactor.h"
#include "shapes/shapedrawdata.h"

#include <QCoreApplication>

namespace Velto::ShapeLib {

ShapeRoundedSquare::ShapeRoundedSquare(const QUuid &uuid)
    : ShapeSquare(uuid)
{
    setName(QStringLiteral("RoundedSquare"));
    m_longName = QCoreApplication::translate("Velto::ShapeLib::Shape", "RoundedSquare").toLower();
    m_displayName = m_longName;
}

QString ShapeRoundedSquare::typeName() const
{
    return QStringLiteral("ShapeRoundedSquare");
}

void ShapeRoundedSquare::accept(ShapeActor *actor)
{
    if (actor)
        actor->visit(this);
}

bool ShapeRoundedSquare::isEqual(const Shape *other) const
{
    // A plain ShapeSquare fails the cast, even when the base comparison finds no difference.
    return ShapeSquare::isEqual(other) && dynamic_cast<const ShapeRoundedSquare *>(other) != nullptr;
}

Shape *ShapeRoundedSquare::clone() const
{
    auto *copy = new ShapeRoundedSquare(QUuid());
    copy->copyFrom(*this);
    return copy;
}

void ShapeRoundedSquare::paint(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData,
    const double &zoom, bool selected, bool preview, bool antialias, bool passThrough, double flatten,
    int canvasFlag) const
{
    Q_UNUSED(zoom)
    Q_UNUSED(selected)
    Q_UNUSED(preview)
    Q_UNUSED(passThrough)
    Q_UNUSED(canvasFlag)
    QPainterPath body;
    // The radii are a quarter of each side, given as lengths: 100 x 100 gets corners of radius 25.
    // With unequal sides the corners become elliptical.
    body.addRoundedRect(
        centredRect(QPointF(0, 0), size), size.width() * 0.25, size.height() * 0.25, Qt::AbsoluteSize);
    paintBody(painter, size, drawData, antialias, flatten, body, WithShadow | WithBrushMatrix);
}

} // namespace Velto::ShapeLib
