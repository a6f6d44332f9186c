/*
 * A circle kind with its own shading that keeps the fixed aspect ratio of ShapeCircle.
 */
#pragma once

#include "shapes/shapecircle.h"

namespace Velto::ShapeLib {

class ShapeBubble : public ShapeCircle
{
public:
    explicit ShapeBubble(const QUuid &uuid = QUuid());
    QString typeName() const override;
    void accept(ShapeActor *actor) override;
    bool isEqual(const Shape *other) const override;
    Shape *clone() const override;
    // Replaces the circle's test, which measures by the height alone, with an ellipse over width
    // and height, matching the ellipse that paint fills.
    bool outlineCrossing(const QPointF &from, const QPointF &to, const QPointF &origin, double zoom,
        const ShapeDrawData *drawData, QPointF *crossing) const override;
    void paint(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData, const double &zoom,
        bool selected, bool preview, bool antialias, bool passThrough, double flatten,
        int canvasFlag) const override;
};

} // namespace Velto::ShapeLib
