/*
 * Passes copying and the text form of a point list on to its base class and adds no state, so the
 * base alone decides what the text looks like.
 */
#include "shapes/connections.h"

namespace Velto::ShapeLib {

Connections::Connections() = default;

Connections::Connections(const Connections &other) = default;

Connections &Connections::operator=(const Connections &other)
{
    if (this != &other)
        Vec2DList::operator=(other);
    return *this;
}

Connections::~Connections() = default;

QString Connections::toString() const
{
    return Vec2DList::toString();
}

void Connections::fromString(const QString &text)
{
    Vec2DList::fromString(text);
}

} // namespace Velto::ShapeLib
