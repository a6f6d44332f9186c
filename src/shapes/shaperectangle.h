/*
 * Declares the rectangle shape, which adds no data of its own to Shape; a subclass therefore needs
 * to override just its identity, its copying and whatever it draws differently, as
 * ShapeRoundedRect does.
 */
#pragma once

#include "shapes/shape.h"

namespace Velto::ShapeLib {

class ShapeRectangle : public Shape
{
public:
    explicit ShapeRectangle(const QUuid &uuid = QUuid());
    QString typeName() const override;
    void accept(ShapeActor *actor) override;
    bool isEqual(const Shape *other) const override;
    Shape *clone() const override;
    double aspectRatio(const ShapeDrawData *drawData) const override;
    QPainterPath titleArea(const QRectF &rect) const override;
    void paint(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData, const double &zoom,
        bool selected, bool preview, bool antialias, bool passThrough, double flatten,
        int canvasFlag) const override;
};

} // namespace Velto::ShapeLib
