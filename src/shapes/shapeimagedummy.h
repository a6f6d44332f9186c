#pragma once

#include "shapes/shape.h"

namespace Velto::ShapeLib {

// The image kind without an image: it draws the image that each idea brings in its draw data. It is
// the registry's "image" shape and the placeholder of a shape client without a shape.
class ShapeImageDummy : public Shape
{
public:
    explicit ShapeImageDummy(const QUuid &uuid = QUuid());

    QString typeName() const override;
    void accept(ShapeActor *actor) override;
    bool isEqual(const Shape *other) const override;
    Shape *clone() const override;
    bool keepsAspectRatio() const override;
    bool isListed() const override;
    double aspectRatio(const ShapeDrawData *drawData) const override;
    void paint(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData, const double &zoom,
        bool selected, bool preview, bool antialias, bool passThrough, double flatten,
        int canvasFlag) const override;
};

} // namespace Velto::ShapeLib
