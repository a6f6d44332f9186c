/*
 * A variant of ShapeSquare that paints a flat rectangle filling the given size, centred on the
 * origin, and leaves link crossings to ellipseCrossing. It holds no state of its own beyond the
 * names it sets.
 */
#include "shapes/shapecube.h"

#include "shapes/shapeactor.h"
#include "shapes/shapedrawdata.h"

#include <QCoreApplication>

namespace Velto::ShapeLib {

// The translation is looked up once, here, so a translator installed later does not change the
// names of existing objects.
ShapeCube::ShapeCube(const QUuid &uuid)
    : ShapeSquare(uuid)
{
    setName(QStringLiteral("Cube"));
    m_longName = QCoreApplication::translate("Velto::ShapeLib::Shape", "Cube").toLower();
    m_displayName = m_longName;
}

QString ShapeCube::typeName() const
{
    return QStringLiteral("ShapeCube");
}

void ShapeCube::accept(ShapeActor *actor)
{
    if (actor)
        actor->visit(this);
}

// The cast also turns away a null other and a plain ShapeSquare whose values are all the same.
bool ShapeCube::isEqual(const Shape *other) const
{
    return ShapeSquare::isEqual(other) && dynamic_cast<const ShapeCube *>(other) != nullptr;
}

// The caller owns the returned copy.
Shape *ShapeCube::clone() const
{
    auto *copy = new ShapeCube(QUuid());
    copy->copyFrom(*this);
    return copy;
}

bool ShapeCube::outlineCrossing(const QPointF &from, const QPointF &to, const QPointF &origin, double zoom,
    const ShapeDrawData *drawData, QPointF *crossing) const
{
    Q_UNUSED(zoom)
    return ellipseCrossing(from, to, origin, drawData, 1.0, crossing);
}

void ShapeCube::paint(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData,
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
    paintBody(painter, size, drawData, antialias, flatten, body, 0);
}

} // namespace Velto::ShapeLib
