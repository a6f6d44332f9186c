/*
 * Implements the round shape kind. Links are tested against a circle sized from the height alone,
 * and the aspect ratio is fixed at 1. ShapeBubble derives from it and replaces the drawing and the
 * crossing test.
 */
#include "shapes/shapecircle.h"

#include "foundation/geometry/intersections.h"
#include "shapes/shapeactor.h"
#include "shapes/shapedrawdata.h"

#include <QCoreApplication>

#include <cmath>

namespace Velto::ShapeLib {

ShapeCircle::ShapeCircle(const QUuid &uuid)
    : ShapeEllipse(uuid)
{
    setName(QStringLiteral("circle"));
    m_longName = QCoreApplication::translate("Velto::ShapeLib::Shape", "Circle").toLower();
    m_displayName = m_longName;
}

QString ShapeCircle::typeName() const
{
    return QStringLiteral("ShapeCircle");
}

void ShapeCircle::accept(ShapeActor *actor)
{
    if (actor)
        actor->visit(this);
}

bool ShapeCircle::isEqual(const Shape *other) const
{
    return ShapeEllipse::isEqual(other) && dynamic_cast<const ShapeCircle *>(other) != nullptr;
}

Shape *ShapeCircle::clone() const
{
    auto *copy = new ShapeCircle(QUuid());
    copy->copyFrom(*this);
    return copy;
}

bool ShapeCircle::outlineCrossing(const QPointF &from, const QPointF &to, const QPointF &origin, double zoom,
    const ShapeDrawData *drawData, QPointF *crossing) const
{
    Q_UNUSED(zoom)
    if (!drawData)
        return false;
    const QMatrix &m = drawData->matrix;
    // Both ends move into a frame with the shape's centre at (0, 0) before the matrix is applied,
    // so the circle can be tested around the origin.
    const QPointF a = m.map(from - origin - drawData->centre);
    const QPointF b = m.map(to - origin - drawData->centre);
    // Truncated to a whole number below: height 50.5 with m11 1.5 gives 75.75, hence 75. A product
    // that is not finite counts as 0.
    const double diameter = drawData->shapeSize.height() * m.m11();
    QPointF q;
    if (!Velto::UIUtil::circleSegmentIntersection(
            QPointF(0, 0), std::isfinite(diameter) ? std::trunc(diameter) : 0.0, a, b, q))
        return false;
    // Undoes the mapping in reverse order, which relies on inverseMatrix being the inverse of
    // matrix. With a null crossing the caller still gets the yes or no.
    if (crossing)
        *crossing = drawData->inverseMatrix.map(q) + origin + drawData->centre;
    return true;
}

bool ShapeCircle::keepsAspectRatio() const
{
    return true;
}

double ShapeCircle::aspectRatio(const ShapeDrawData *) const
{
    return 1.0;
}

void ShapeCircle::paint(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData,
    const double &zoom, bool selected, bool preview, bool antialias, bool passThrough, double flatten,
    int canvasFlag) const
{
    Q_UNUSED(zoom)
    Q_UNUSED(selected)
    Q_UNUSED(preview)
    Q_UNUSED(passThrough)
    Q_UNUSED(canvasFlag)
    QPainterPath body;
    // centredRect truncates and then halves to whole numbers: a side of 41.7 becomes 41, then 20
    // each way, so the circle is drawn 40 wide.
    body.addEllipse(centredRect(QPointF(0, 0), size));
    paintBody(painter, size, drawData, antialias, flatten, body, WithShadow | WithBrushMatrix);
}

} // namespace Velto::ShapeLib
