/*
 * Declares the rectangle variant that reports a ratio of 1 and asks for it to be kept, whatever
 * draw data it is given.
 */
#pragma once

#include "shapes/shaperectangle.h"

namespace Velto::ShapeLib {

class ShapeSquare : public ShapeRectangle
{
public:
    explicit ShapeSquare(const QUuid &uuid = QUuid());
    QString typeName() const override;
    void accept(ShapeActor *actor) override;
    bool isEqual(const Shape *other) const override;
    Shape *clone() const override;
    bool keepsAspectRatio() const override;
    // drawData may be null, since the result does not depend on it.
    double aspectRatio(const ShapeDrawData *drawData) const override;
    void paint(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData, const double &zoom,
        bool selected, bool preview, bool antialias, bool passThrough, double flatten,
        int canvasFlag) const override;
};

} // namespace Velto::ShapeLib
