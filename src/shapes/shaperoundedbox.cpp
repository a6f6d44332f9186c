/*
 * Gives a variant of ShapeBox its own name, type and aspect ratio, while its state stays in the
 * base classes. The type name identifies the shape in string lists, so changing it would make
 * lists written earlier unreadable to the factory.
 */
#include "shapes/shaperoundedbox.h"

#include "shapes/shapeactor.h"
#include "shapes/shapedrawdata.h"

#include <QCoreApplication>

namespace Velto::ShapeLib {

ShapeRoundedBox::ShapeRoundedBox(const QUuid &uuid)
    : ShapeBox(uuid)
{
    setName(QStringLiteral("RoundedBox"));
    m_longName = QCoreApplication::translate("Velto::ShapeLib::Shape", "RoundedBox").toLower();
    m_displayName = m_longName;
}

QString ShapeRoundedBox::typeName() const
{
    return QStringLiteral("ShapeRoundedBox");
}

void ShapeRoundedBox::accept(ShapeActor *actor)
{
    if (actor)
        actor->visit(this);
}

bool ShapeRoundedBox::isEqual(const Shape *other) const
{
    // The base comparison runs first; the cast then rules out a plain ShapeBox.
    return ShapeBox::isEqual(other) && dynamic_cast<const ShapeRoundedBox *>(other) != nullptr;
}

Shape *ShapeRoundedBox::clone() const
{
    // No field is added here, so copyFrom is the whole copy. A new field would have to be copied
    // after it.
    auto *copy = new ShapeRoundedBox(QUuid());
    copy->copyFrom(*this);
    return copy;
}

double ShapeRoundedBox::aspectRatio(const ShapeDrawData *) const
{
    return 2.0;
}

void ShapeRoundedBox::paint(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData,
    const double &zoom, bool selected, bool preview, bool antialias, bool passThrough, double flatten,
    int canvasFlag) const
{
    Q_UNUSED(zoom)
    Q_UNUSED(selected)
    Q_UNUSED(preview)
    Q_UNUSED(passThrough)
    Q_UNUSED(canvasFlag)
    paintBody(painter, size, drawData, antialias, flatten, QPainterPath(), WithBrushMatrix);
}

} // namespace Velto::ShapeLib
