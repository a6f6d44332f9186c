/*
 * Declares a ShapeBox variant without fields of its own; it overrides the identity methods, the
 * aspect ratio and the painting, and leaves the rest to ShapeBox.
 */
#pragma once

#include "shapes/shapebox.h"

namespace Velto::ShapeLib {

class ShapeRoundedBox : public ShapeBox
{
public:
    explicit ShapeRoundedBox(const QUuid &uuid = QUuid());
    QString typeName() const override;
    void accept(ShapeActor *actor) override;
    bool isEqual(const Shape *other) const override;
    Shape *clone() const override;
    double aspectRatio(const ShapeDrawData *drawData) const override;
    void paint(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData, const double &zoom,
        bool selected, bool preview, bool antialias, bool passThrough, double flatten,
        int canvasFlag) const override;
};

} // namespace Velto::ShapeLib
