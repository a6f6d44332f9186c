/*
 * Draws the same flattened body as an ellipse, but fills it with a radial gradient that is light
 * at the upper left and dark towards the rim. Outline crossing, aspect ratio and title area come
 * from ShapeEllipse, so paint has to keep the halved height or they would no longer match the
 * body.
 */
#include "shapes/shapeellipsoid.h"

#include "shapes/shapeactor.h"
#include "shapes/shapedrawdata.h"

#include <QCoreApplication>
#include <QRadialGradient>

#include <cmath>

namespace Velto::ShapeLib {

ShapeEllipsoid::ShapeEllipsoid(const QUuid &uuid)
    : ShapeEllipse(uuid)
{
    setName(QStringLiteral("Ellipsoid"));
    m_longName = QCoreApplication::translate("Velto::ShapeLib::Shape", "Ellipsoid").toLower();
    m_displayName = m_longName;
}

QString ShapeEllipsoid::typeName() const
{
    return QStringLiteral("ShapeEllipsoid");
}

void ShapeEllipsoid::accept(ShapeActor *actor)
{
    if (actor)
        actor->visit(this);
}

bool ShapeEllipsoid::isEqual(const Shape *other) const
{
    return ShapeEllipse::isEqual(other) && dynamic_cast<const ShapeEllipsoid *>(other) != nullptr;
}

Shape *ShapeEllipsoid::clone() const
{
    auto *copy = new ShapeEllipsoid(QUuid());
    copy->copyFrom(*this);
    return copy;
}

void ShapeEllipsoid::paint(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData,
    const double &zoom, bool selected, bool preview, bool antialias, bool passThrough, double flatten,
    int canvasFlag) const
{
    Q_UNUSED(zoom)
    Q_UNUSED(selected)
    Q_UNUSED(preview)
    Q_UNUSED(passThrough)
    Q_UNUSED(canvasFlag)
    const double w = size.width();
    const double h = size.height() * 0.5;
    // With w 80 and h 60 the centre is (-20, -15) and the radius is half the diagonal, 50. The
    // lower right of the rim lies about 60 away, beyond the radius, where the gradient simply
    // keeps its last, dark colour.
    QRadialGradient gradient(QPointF(-w * 0.25, -h * 0.25), 0.5 * std::sqrt(w * w + h * h));
    gradient.setColorAt(0, drawData.fillColor.lighter(200));
    gradient.setColorAt(1, drawData.fillColor.darker(200));
    const QBrush brush(gradient);
    QPainterPath body;
    body.addEllipse(centredRect(QPointF(0, 0), QSizeF(w, h)));
    paintBody(painter, size, drawData, antialias, flatten, body, WithShadow, &brush);
}

} // namespace Velto::ShapeLib
