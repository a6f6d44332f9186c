/*
 * Draws an ellipse centred on the origin and half as tall as the size it is given. The same
 * proportion appears in three places that have to agree: aspectRatio reports 2.0, paint halves the
 * height, and outlineCrossing passes on 0.5, so that crossings are looked for on the outline that
 * is drawn.
 */
#include "shapes/shapeellipse.h"

#include "shapes/shapeactor.h"
#include "shapes/shapedrawdata.h"

#include <QCoreApplication>

namespace Velto::ShapeLib {

ShapeEllipse::ShapeEllipse(const QUuid &uuid)
    : Shape(uuid)
{
    setName(QStringLiteral("Ellipse"));
    m_longName = QCoreApplication::translate("Velto::ShapeLib::Shape", "Ellipse").toLower();
    m_displayName = m_longName;
}

QString ShapeEllipse::typeName() const
{
    return QStringLiteral("ShapeEllipse");
}

void ShapeEllipse::accept(ShapeActor *actor)
{
    if (actor)
        actor->visit(this);
}

bool ShapeEllipse::isEqual(const Shape *other) const
{
    return Shape::isEqual(other) && dynamic_cast<const ShapeEllipse *>(other) != nullptr;
}

Shape *ShapeEllipse::clone() const
{
    auto *copy = new ShapeEllipse(QUuid());
    copy->copyFrom(*this);
    return copy;
}

bool ShapeEllipse::outlineCrossing(const QPointF &from, const QPointF &to, const QPointF &origin, double zoom,
    const ShapeDrawData *drawData, QPointF *crossing) const
{
    Q_UNUSED(zoom)
    return ellipseCrossing(from, to, origin, drawData, 0.5, crossing);
}

double ShapeEllipse::aspectRatio(const ShapeDrawData *) const
{
    return 2.0;
}

QPainterPath ShapeEllipse::titleArea(const QRectF &rect) const
{
    QPainterPath path;
    // The ellipse fills rect completely; nothing is halved here as it is in paint, so rect has to
    // arrive in its final proportions.
    path.addEllipse(rect);
    return path;
}

void ShapeEllipse::paint(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData,
    const double &zoom, bool selected, bool preview, bool antialias, bool passThrough, double flatten,
    int canvasFlag) const
{
    Q_UNUSED(zoom)
    Q_UNUSED(selected)
    Q_UNUSED(preview)
    Q_UNUSED(passThrough)
    Q_UNUSED(canvasFlag)
    QPainterPath body;
    // A size of 120 by 100 gives a body of 120 by 50, while paintBody still receives the full
    // size.
    body.addEllipse(centredRect(QPointF(0, 0), QSizeF(size.width(), size.height() * 0.5)));
    paintBody(painter, size, drawData, antialias, flatten, body, WithShadow | WithBrushMatrix);
}

} // namespace Velto::ShapeLib
