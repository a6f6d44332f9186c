/*
 * Implements a shape kind that sits directly on Shape. The constructor sets its names, while
 * comparing, copying and finding link crossings lean on the base class's helpers, and actors
 * receive it as a plain Shape.
 */
#include "shapes/shapebox.h"

#include "shapes/shapeactor.h"
#include "shapes/shapedrawdata.h"

#include <QCoreApplication>
#include <QPainter>

namespace Velto::ShapeLib {

ShapeBox::ShapeBox(const QUuid &uuid)
    : Shape(uuid)
{
    setName(QStringLiteral("Box"));
    m_longName = QCoreApplication::translate("Velto::ShapeLib::Shape", "Box").toLower();
    m_displayName = m_longName;
}

QString ShapeBox::typeName() const
{
    return QStringLiteral("ShapeBox");
}

void ShapeBox::accept(ShapeActor *actor)
{
    // ShapeActor has no overload for this kind, so the cast names the Shape one outright.
    if (actor)
        actor->visit(static_cast<Shape *>(this));
}

bool ShapeBox::isEqual(const Shape *other) const
{
    return Shape::isEqual(other) && dynamic_cast<const ShapeBox *>(other) != nullptr;
}

Shape *ShapeBox::clone() const
{
    // The null uuid makes the base constructor pick a new one and copyFrom leaves it alone, so the
    // copy has an identity of its own.
    auto *copy = new ShapeBox(QUuid());
    copy->copyFrom(*this);
    return copy;
}

bool ShapeBox::outlineCrossing(const QPointF &from, const QPointF &to, const QPointF &origin, double zoom,
    const ShapeDrawData *drawData, QPointF *crossing) const
{
    Q_UNUSED(zoom)
    return ellipseCrossing(from, to, origin, drawData, 1.0, crossing);
}

void ShapeBox::paint(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData, const double &zoom,
    bool selected, bool preview, bool antialias, bool passThrough, double flatten, int canvasFlag) const
{
    Q_UNUSED(zoom)
    Q_UNUSED(selected)
    Q_UNUSED(preview)
    Q_UNUSED(passThrough)
    Q_UNUSED(canvasFlag)
    Q_UNUSED(size)
    Q_UNUSED(drawData)
    Q_UNUSED(antialias)
    Q_UNUSED(flatten)
    if (!painter)
        return;
    painter->save();
    painter->restore();
}

} // namespace Velto::ShapeLib
