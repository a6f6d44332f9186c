#pragma once

#include "foundation/geometry/vec2dlist.h"

namespace Velto::ShapeLib {

// Connection points of a shape in unit coordinates (-0.5 to 0.5), with the point list's text form.
class Connections : public Velto::UIUtil::Vec2DList
{
public:
    Connections();
    Connections(const Connections &other);
    Connections &operator=(const Connections &other);
    ~Connections() override;

    QString toString() const override;
    void fromString(const QString &text) override;
};

} // namespace Velto::ShapeLib
