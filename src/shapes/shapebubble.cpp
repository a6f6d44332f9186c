/*
 * Implements a circle kind shaded like a lit ball, bright at the upper left and darker away from
 * it. The ShapeCircle constructor runs first and the names it set are then replaced here.
 */
#include "shapes/shapebubble.h"

#include "shapes/shapeactor.h"
#include "shapes/shapedrawdata.h"

#include <QCoreApplication>
#include <QRadialGradient>

#include <cmath>

namespace Velto::ShapeLib {

ShapeBubble::ShapeBubble(const QUuid &uuid)
    : ShapeCircle(uuid)
{
    setName(QStringLiteral("Bubble"));
    m_longName = QCoreApplication::translate("Velto::ShapeLib::Shape", "Bubble").toLower();
    m_displayName = m_longName;
}

QString ShapeBubble::typeName() const
{
    return QStringLiteral("ShapeBubble");
}

void ShapeBubble::accept(ShapeActor *actor)
{
    if (actor)
        actor->visit(this);
}

bool ShapeBubble::isEqual(const Shape *other) const
{
    return ShapeCircle::isEqual(other) && dynamic_cast<const ShapeBubble *>(other) != nullptr;
}

Shape *ShapeBubble::clone() const
{
    auto *copy = new ShapeBubble(QUuid());
    copy->copyFrom(*this);
    return copy;
}

bool ShapeBubble::outlineCrossing(const QPointF &from, const QPointF &to, const QPointF &origin, double zoom,
    const ShapeDrawData *drawData, QPointF *crossing) const
{
    Q_UNUSED(zoom)
    return ellipseCrossing(from, to, origin, drawData, 1.0, crossing);
}

void ShapeBubble::paint(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData,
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
    // The light sits a quarter of the size left of and above the centre, and the radius is the
    // full diagonal. For 40 by 30 that is (-10, -7.5) and 50; the farthest corner is 37.5 away, so
    // the body stops at three quarters of the way to the dark colour.
    QRadialGradient gradient(QPointF(-w * 0.25, -h * 0.25), std::sqrt(w * w + h * h));
    // A black fill has no brightness to raise, so it stays flat black.
    gradient.setColorAt(0, drawData.fillColor.lighter(200));
    gradient.setColorAt(1, drawData.fillColor.darker(200));
    const QBrush brush(gradient);
    QPainterPath body;
    body.addEllipse(centredRect(QPointF(0, 0), size));
    // The own brush is drawn without a pen. WithBrushMatrix is left out because it concerns the
    // painter's brush, which is not used here.
    paintBody(painter, size, drawData, antialias, flatten, body, WithShadow, &brush);
}

} // namespace Velto::ShapeLib
