#pragma once

#include "shapes/shape.h"

namespace Velto::ShapeLib {

// An idea shown as its title alone, on a rectangle of its fill that takes exactly the title's size.
class ShapeText : public Shape
{
public:
    explicit ShapeText(const QUuid &uuid = QUuid());

    // The title with two blanks on each side on one line, its height increased by a tenth.
    static QSize titleTextSize(const ShapeDrawData &drawData, const QString &text);

    QString typeName() const override;
    void accept(ShapeActor *actor) override;
    bool isEqual(const Shape *other) const override;
    Shape *clone() const override;
    bool hasOutline() const override;
    double aspectRatio(const ShapeDrawData *drawData) const override;
    void applyTitleLayout(double scale, ShapeDrawData *drawData) const override;
    void paint(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData, const double &zoom,
        bool selected, bool preview, bool antialias, bool passThrough, double flatten,
        int canvasFlag) const override;
};

} // namespace Velto::ShapeLib
