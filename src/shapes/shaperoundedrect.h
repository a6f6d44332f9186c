/*
 * Declares the rounded variant of ShapeRectangle; it replaces the title area and the painting,
 * adds no fields, and inherits the aspect ratio that its half-height body relies on.
 */
#pragma once

#include "shapes/shaperectangle.h"

namespace Velto::ShapeLib {

class ShapeRoundedRect : public ShapeRectangle
{
public:
    explicit ShapeRoundedRect(const QUuid &uuid = QUuid());
    QString typeName() const override;
    void accept(ShapeActor *actor) override;
    bool isEqual(const Shape *other) const override;
    Shape *clone() const override;
    QPainterPath titleArea(const QRectF &rect) const override;
    void paint(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData, const double &zoom,
        bool selected, bool preview, bool antialias, bool passThrough, double flatten,
        int canvasFlag) const override;
};

} // namespace Velto::ShapeLib
