#pragma once

#include "shapes/shape.h"
#include "shapes/shapeactor.h"

#include <QtGlobal>

namespace Velto::ShapeLib {

// What tells one elliptic or rectangular kind from another. Each kind below carries its own row, so the
// differences of the thirteen kinds read as one table.
struct OutlineFacts
{
    enum Form
    {
        NoForm, // no body; as title area the base's empty path
        EllipseForm,
        RectangleForm,
        RoundedForm // as title area: corner radii a quarter of the rectangle's sides
    };
    enum Fill
    {
        PainterBrush, // the caller's pen and brush
        RadialGradient, // shaded from the upper left, lighter(200) to darker(200), no pen
        LinearGradient // lighter(120) to lighter(80), no pen
    };
    enum Crossing
    {
        BoxCrossing, // the base's bounding box
        EllipseCrossing, // the ellipse of the shape's width and crossingHeight of its height
        CircleCrossing // the circle of the shape's height
    };

    const char *typeName; // the stored name of the kind
    const char *sourceText; // gives the name, long and display name
    double aspectRatio;
    bool keepsAspectRatio;
    Form titleArea;
    Form body;
    double bodyHeight; // share of the height the body is drawn in
    double cornerRadius; // corner radii of a rounded body, as shares of the full width and height
    Fill fill;
    bool shadow;
    bool brushMatrix; // patterns and gradients of the brush follow the shape
    Crossing crossing;
    double crossingHeight;
};

// The elliptic and rectangular kinds: everything they draw and measure follows from their row. They add
// no data to the base.
class OutlineShape : public Shape
{
public:
    QString typeName() const override;
    bool keepsAspectRatio() const override;
    double aspectRatio(const ShapeDrawData *drawData) const override;
    QPainterPath titleArea(const QRectF &rect) const override;
    bool outlineCrossing(const QPointF &from, const QPointF &to, const QPointF &origin, double zoom,
        const ShapeDrawData *drawData, QPointF *crossing) const override;
    void paint(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData, const double &zoom,
        bool selected, bool preview, bool antialias, bool passThrough, double flatten,
        int canvasFlag) const override;

protected:
    explicit OutlineShape(const QUuid &uuid);
    // The row of the most derived kind.
    virtual const OutlineFacts &outlineFacts() const = 0;
    // The three names from the row's source text; each kind's constructor sets them after its parent's.
    void setOutlineNames(const OutlineFacts &facts);
};

// What every kind implements for itself: its row, its visit, equality with its own kind (and kinds
// derived from it) and cloning. Kind is the kind itself, Parent the kind it derives from.
template <class Kind, class Parent> class OutlineKind : public Parent
{
public:
    explicit OutlineKind(const QUuid &uuid = QUuid())
        : Parent(uuid)
    {
        this->setOutlineNames(Kind::outline);
    }
    void accept(ShapeActor *actor) override
    {
        // A kind without a visit of its own is visited as a plain shape.
        if (actor)
            actor->visit(static_cast<Kind *>(this));
    }
    bool isEqual(const Shape *other) const override
    {
        return Parent::isEqual(other) && dynamic_cast<const Kind *>(other) != nullptr;
    }
    Shape *clone() const override
    {
        auto *copy = new Kind(QUuid());
        copy->copyFrom(*this);
        return copy;
    }

protected:
    const OutlineFacts &outlineFacts() const override { return Kind::outline; }
};

#define VELTO_OUTLINE_TEXT(text) QT_TRANSLATE_NOOP("Velto::ShapeLib::Shape", text)

// Columns: type name, source text, aspect ratio, keeps it, title area, body, body height, corner radius,
// fill, shadow, brush matrix, crossing, crossing height.

class ShapeEllipse : public OutlineKind<ShapeEllipse, OutlineShape>
{
public:
    using OutlineKind::OutlineKind;
    static constexpr OutlineFacts outline { "ShapeEllipse", VELTO_OUTLINE_TEXT("Ellipse"), 2.0, false,
        OutlineFacts::EllipseForm, OutlineFacts::EllipseForm, 0.5, 0, OutlineFacts::PainterBrush, true, true,
        OutlineFacts::EllipseCrossing, 0.5 };
};

class ShapeCircle : public OutlineKind<ShapeCircle, ShapeEllipse>
{
public:
    using OutlineKind::OutlineKind;
    static constexpr OutlineFacts outline { "ShapeCircle", VELTO_OUTLINE_TEXT("Circle"), 1.0, true,
        OutlineFacts::EllipseForm, OutlineFacts::EllipseForm, 1.0, 0, OutlineFacts::PainterBrush, true, true,
        OutlineFacts::CircleCrossing, 1.0 };
};

class ShapeBubble : public OutlineKind<ShapeBubble, ShapeCircle>
{
public:
    using OutlineKind::OutlineKind;
    static constexpr OutlineFacts outline { "ShapeBubble", VELTO_OUTLINE_TEXT("Bubble"), 1.0, true,
        OutlineFacts::EllipseForm, OutlineFacts::EllipseForm, 1.0, 0, OutlineFacts::RadialGradient, true,
        false, OutlineFacts::EllipseCrossing, 1.0 };
};

class ShapeEllipsoid : public OutlineKind<ShapeEllipsoid, ShapeEllipse>
{
public:
    using OutlineKind::OutlineKind;
    static constexpr OutlineFacts outline { "ShapeEllipsoid", VELTO_OUTLINE_TEXT("Ellipsoid"), 2.0, false,
        OutlineFacts::EllipseForm, OutlineFacts::EllipseForm, 0.5, 0, OutlineFacts::RadialGradient, true,
        false, OutlineFacts::EllipseCrossing, 0.5 };
};

class ShapeRectangle : public OutlineKind<ShapeRectangle, OutlineShape>
{
public:
    using OutlineKind::OutlineKind;
    static constexpr OutlineFacts outline { "ShapeRectangle", VELTO_OUTLINE_TEXT("Rectangle"), 2.0, false,
        OutlineFacts::RectangleForm, OutlineFacts::RectangleForm, 0.5, 0, OutlineFacts::PainterBrush, true,
        true, OutlineFacts::BoxCrossing, 1.0 };
};

class ShapeSquare : public OutlineKind<ShapeSquare, ShapeRectangle>
{
public:
    using OutlineKind::OutlineKind;
    static constexpr OutlineFacts outline { "ShapeSquare", VELTO_OUTLINE_TEXT("Square"), 1.0, true,
        OutlineFacts::RectangleForm, OutlineFacts::RectangleForm, 1.0, 0, OutlineFacts::PainterBrush, true,
        true, OutlineFacts::BoxCrossing, 1.0 };
};

// A plain square without shadow; links meet it as an ellipse.
class ShapeCube : public OutlineKind<ShapeCube, ShapeSquare>
{
public:
    using OutlineKind::OutlineKind;
    static constexpr OutlineFacts outline { "ShapeCube", VELTO_OUTLINE_TEXT("Cube"), 1.0, true,
        OutlineFacts::RectangleForm, OutlineFacts::RectangleForm, 1.0, 0, OutlineFacts::PainterBrush, false,
        false, OutlineFacts::EllipseCrossing, 1.0 };
};

class ShapeRoundedCube : public OutlineKind<ShapeRoundedCube, ShapeCube>
{
public:
    using OutlineKind::OutlineKind;
    static constexpr OutlineFacts outline { "ShapeRoundedCube", VELTO_OUTLINE_TEXT("RoundedCube"), 1.0, true,
        OutlineFacts::RectangleForm, OutlineFacts::NoForm, 1.0, 0, OutlineFacts::PainterBrush, false, false,
        OutlineFacts::EllipseCrossing, 1.0 };
};

class ShapeRoundedSquare : public OutlineKind<ShapeRoundedSquare, ShapeSquare>
{
public:
    using OutlineKind::OutlineKind;
    static constexpr OutlineFacts outline { "ShapeRoundedSquare", VELTO_OUTLINE_TEXT("RoundedSquare"), 1.0,
        true, OutlineFacts::RectangleForm, OutlineFacts::RoundedForm, 1.0, 0.25, OutlineFacts::PainterBrush,
        true, true, OutlineFacts::BoxCrossing, 1.0 };
};

class ShapeRoundedSquareGradient : public OutlineKind<ShapeRoundedSquareGradient, ShapeRoundedSquare>
{
public:
    using OutlineKind::OutlineKind;
    static constexpr OutlineFacts outline { "ShapeRoundedSquareGradient",
        VELTO_OUTLINE_TEXT("RoundedSquareGradient"), 1.0, true, OutlineFacts::RectangleForm,
        OutlineFacts::RoundedForm, 1.0, 0.25, OutlineFacts::LinearGradient, true, true,
        OutlineFacts::BoxCrossing, 1.0 };
};

// The class is ShapeRoundedRect, the stored type name "ShapeRoundedRectangle".
class ShapeRoundedRect : public OutlineKind<ShapeRoundedRect, ShapeRectangle>
{
public:
    using OutlineKind::OutlineKind;
    static constexpr OutlineFacts outline { "ShapeRoundedRectangle", VELTO_OUTLINE_TEXT("RoundedRectangle"),
        2.0, false, OutlineFacts::RoundedForm, OutlineFacts::RoundedForm, 0.5, 0.125,
        OutlineFacts::PainterBrush, true, true, OutlineFacts::BoxCrossing, 1.0 };
};

// Draws nothing; the canvas draws its title and frame. Visited as a plain shape.
class ShapeBox : public OutlineKind<ShapeBox, OutlineShape>
{
public:
    using OutlineKind::OutlineKind;
    static constexpr OutlineFacts outline { "ShapeBox", VELTO_OUTLINE_TEXT("Box"), 1.0, false,
        OutlineFacts::NoForm, OutlineFacts::NoForm, 1.0, 0, OutlineFacts::PainterBrush, false, false,
        OutlineFacts::EllipseCrossing, 1.0 };
};

class ShapeRoundedBox : public OutlineKind<ShapeRoundedBox, ShapeBox>
{
public:
    using OutlineKind::OutlineKind;
    static constexpr OutlineFacts outline { "ShapeRoundedBox", VELTO_OUTLINE_TEXT("RoundedBox"), 2.0, false,
        OutlineFacts::NoForm, OutlineFacts::NoForm, 1.0, 0, OutlineFacts::PainterBrush, false, true,
        OutlineFacts::EllipseCrossing, 1.0 };
};

#undef VELTO_OUTLINE_TEXT

} // namespace Velto::ShapeLib
