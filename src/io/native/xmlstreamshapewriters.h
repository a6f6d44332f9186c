#pragma once

#include "shapes/shapeactor.h"

class QXmlStreamWriter;

namespace Velto::Persistence {

// The base of the shape writers: every kind is visited as a plain Shape unless a writer handles it.
class XMLStreamShapeWriter : public ShapeLib::ShapeActor
{
public:
    // The stream writer is not owned.
    explicit XMLStreamShapeWriter(QXmlStreamWriter *writer);

    void visit(ShapeLib::ShapePicture *shape) override;
    void visit(ShapeLib::ShapeText *shape) override;
    void visit(ShapeLib::ShapeSquare *shape) override;
    void visit(ShapeLib::ShapeImage *shape) override;
    void visit(ShapeLib::ShapeRoundedSquareGradient *shape) override;
    void visit(ShapeLib::ShapeRoundedSquare *shape) override;
    void visit(ShapeLib::ShapeRoundedCube *shape) override;
    void visit(ShapeLib::ShapeRoundedBox *shape) override;
    void visit(ShapeLib::ShapeRoundedRect *shape) override;
    void visit(ShapeLib::ShapeRectangle *shape) override;
    void visit(ShapeLib::ShapePolySurface *shape) override;
    void visit(ShapeLib::ShapePolygon *shape) override;
    void visit(ShapeLib::ShapeEllipsoid *shape) override;
    void visit(ShapeLib::ShapeEllipse *shape) override;
    void visit(ShapeLib::ShapeCube *shape) override;
    void visit(ShapeLib::ShapeCircle *shape) override;
    void visit(ShapeLib::ShapeBubble *shape) override;
    void visit(ShapeLib::Shape *shape) override;

protected:
    QXmlStreamWriter *writer() const { return m_writer; }

private:
    QXmlStreamWriter *m_writer;
};

// Writes the attributes of an outline shape into the element named by its kind: "name", "longname",
// "dispname", "connections" and, for polygons and poly-surfaces, "polygon". The values go to the
// stream writer as they are, so that they read back unchanged after any number of saves.
class XMLStreamShapeAttribWriter : public XMLStreamShapeWriter
{
public:
    using XMLStreamShapeWriter::visit;
    using XMLStreamShapeWriter::XMLStreamShapeWriter;

    void visit(ShapeLib::ShapePolySurface *shape) override;
    void visit(ShapeLib::ShapePolygon *shape) override;
    void visit(ShapeLib::Shape *shape) override;
};

// Writes the content of an outline shape: a picture's SVG text, an image shape's picture (PNG when it
// has an alpha channel, else JPEG), a poly-surface's surfaces (one "Surface" element each, with its
// "points" and "darkness"). Other kinds have none.
class XMLStreamShapeContentWriter : public XMLStreamShapeWriter
{
public:
    using XMLStreamShapeWriter::visit;
    using XMLStreamShapeWriter::XMLStreamShapeWriter;

    void visit(ShapeLib::ShapePicture *shape) override;
    void visit(ShapeLib::ShapeImage *shape) override;
    void visit(ShapeLib::ShapePolySurface *shape) override;
};

} // namespace Velto::Persistence
