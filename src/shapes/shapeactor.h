/*
 * Lets code act on a shape by its concrete kind without type tests. A shape's accept calls visit
 * with its own pointer, whose static type picks the overload, so the virtual call lands in the
 * handler for that kind. Every handler is pure virtual, so an overload added here must be
 * implemented by each concrete actor before it builds again.
 */
#pragma once

namespace Velto::ShapeLib {

class Shape;
class ShapeBubble;
class ShapeCircle;
class ShapeCube;
class ShapeEllipse;
class ShapeEllipsoid;
class ShapeImage;
class ShapePicture;
class ShapePolySurface;
class ShapePolygon;
class ShapeRectangle;
class ShapeRoundedBox;
class ShapeRoundedCube;
class ShapeRoundedRect;
class ShapeRoundedSquare;
class ShapeRoundedSquareGradient;
class ShapeSquare;
class ShapeText;

// Visitor over the shape kinds; writers and set-up dialogs implement it. Kinds without an operation of
// their own are visited as a plain Shape.
class ShapeActor
{
public:
    virtual ~ShapeActor() = default;

    virtual void visit(ShapePicture *shape) = 0;
    virtual void visit(ShapeText *shape) = 0;
    virtual void visit(ShapeSquare *shape) = 0;
    virtual void visit(ShapeImage *shape) = 0;
    virtual void visit(ShapeRoundedSquareGradient *shape) = 0;
    virtual void visit(ShapeRoundedSquare *shape) = 0;
    virtual void visit(ShapeRoundedCube *shape) = 0;
    virtual void visit(ShapeRoundedBox *shape) = 0;
    virtual void visit(ShapeRoundedRect *shape) = 0;
    virtual void visit(ShapeRectangle *shape) = 0;
    virtual void visit(ShapePolySurface *shape) = 0;
    virtual void visit(ShapePolygon *shape) = 0;
    virtual void visit(ShapeEllipsoid *shape) = 0;
    virtual void visit(ShapeEllipse *shape) = 0;
    virtual void visit(ShapeCube *shape) = 0;
    virtual void visit(ShapeCircle *shape) = 0;
    virtual void visit(ShapeBubble *shape) = 0;
    // Reached by a kind that casts itself to Shape, as ShapeBox does; typeName() still tells which
    // one it is.
    virtual void visit(Shape *shape) = 0;
};

} // namespace Velto::ShapeLib
