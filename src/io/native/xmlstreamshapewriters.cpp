/*
 * Writes a shape's own data in two passes over the same visitor scheme: one visitor adds
 * attributes, the other adds child elements. The base class sends each kind of shape to the
 * plain-shape visit, so a writer overrides only the kinds that have something extra. The attribute
 * pass must run first, while the shape's start tag is still open.
 */
#include "io/native/xmlstreamshapewriters.h"

#include "foundation/text/valuetext.h"
#include "io/native/encodedimagecache.h"
#include "shapes/outlineshape.h"
#include "shapes/shapeimage.h"
#include "shapes/shapepicture.h"
#include "shapes/shapepolygon.h"
#include "shapes/shapepolysurface.h"
#include "shapes/shapetext.h"

#include <QXmlStreamWriter>

namespace Velto::Persistence {

using namespace ShapeLib;

XMLStreamShapeWriter::XMLStreamShapeWriter(QXmlStreamWriter *writer)
    : m_writer(writer)
{ }

// Empty on purpose of the fallback: a kind the content writer does not override ends here and
// writes no elements.
void XMLStreamShapeWriter::visit(Shape *)
{ }

// Every kind falls back to the plain shape.
void XMLStreamShapeWriter::visit(ShapePicture *shape)
{
    // The cast selects the Shape overload. Without it the call would pick this same function again
    // and never end.
    visit(static_cast<Shape *>(shape));
}
void XMLStreamShapeWriter::visit(ShapeText *shape)
{
    visit(static_cast<Shape *>(shape));
}
void XMLStreamShapeWriter::visit(ShapeSquare *shape)
{
    visit(static_cast<Shape *>(shape));
}
void XMLStreamShapeWriter::visit(ShapeImage *shape)
{
    visit(static_cast<Shape *>(shape));
}
void XMLStreamShapeWriter::visit(ShapeRoundedSquareGradient *shape)
{
    visit(static_cast<Shape *>(shape));
}
void XMLStreamShapeWriter::visit(ShapeRoundedSquare *shape)
{
    visit(static_cast<Shape *>(shape));
}
void XMLStreamShapeWriter::visit(ShapeRoundedCube *shape)
{
    visit(static_cast<Shape *>(shape));
}
void XMLStreamShapeWriter::visit(ShapeRoundedBox *shape)
{
    visit(static_cast<Shape *>(shape));
}
void XMLStreamShapeWriter::visit(ShapeRoundedRect *shape)
{
    visit(static_cast<Shape *>(shape));
}
void XMLStreamShapeWriter::visit(ShapeRectangle *shape)
{
    visit(static_cast<Shape *>(shape));
}
void XMLStreamShapeWriter::visit(ShapePolySurface *shape)
{
    visit(static_cast<Shape *>(shape));
}
void XMLStreamShapeWriter::visit(ShapePolygon *shape)
{
    visit(static_cast<Shape *>(shape));
}
void XMLStreamShapeWriter::visit(ShapeEllipsoid *shape)
{
    visit(static_cast<Shape *>(shape));
}
void XMLStreamShapeWriter::visit(ShapeEllipse *shape)
{
    visit(static_cast<Shape *>(shape));
}
void XMLStreamShapeWriter::visit(ShapeCube *shape)
{
    visit(static_cast<Shape *>(shape));
}
void XMLStreamShapeWriter::visit(ShapeCircle *shape)
{
    visit(static_cast<Shape *>(shape));
}
void XMLStreamShapeWriter::visit(ShapeBubble *shape)
{
    visit(static_cast<Shape *>(shape));
}

void XMLStreamShapeAttribWriter::visit(Shape *shape)
{
    writer()->writeAttribute(QStringLiteral("name"), shape->name());
    writer()->writeAttribute(QStringLiteral("longname"), shape->longName());
    writer()->writeAttribute(QStringLiteral("dispname"), shape->displayName());
    // A shape without connections gets no attribute at all, not an empty one.
    if (shape->connections().count() > 0)
        writer()->writeAttribute(QStringLiteral("connections"), shape->connections().toString());
}

void XMLStreamShapeAttribWriter::visit(ShapePolygon *shape)
{
    visit(static_cast<Shape *>(shape));
    writer()->writeAttribute(QStringLiteral("polygon"), UIUtil::pointListToString(shape->points()));
}

// Shares the attribute name with ShapePolygon, but holds the silhouette and not the surfaces.
void XMLStreamShapeAttribWriter::visit(ShapePolySurface *shape)
{
    visit(static_cast<Shape *>(shape));
    writer()->writeAttribute(QStringLiteral("polygon"), UIUtil::pointListToString(shape->silhouette()));
}

// The element is written even when the data is empty. CDATA lets the SVG markup stand without
// escaping each tag.
void XMLStreamShapeContentWriter::visit(ShapePicture *shape)
{
    writer()->writeStartElement(QStringLiteral("SVGXMLData"));
    writer()->writeCDATA(shape->svgXmlData());
    writer()->writeEndElement();
}

void XMLStreamShapeContentWriter::visit(ShapeImage *shape)
{
    const QImage &image = shape->image();
    if (image.isNull())
        return;
    // JPEG cannot hold transparency, so an image with an alpha channel goes out as PNG. The
    // element name and the format passed to the encoder must change together, since the name is
    // what tells them apart in the file.
    const bool alpha = image.hasAlphaChannel();
    writer()->writeStartElement(alpha ? QStringLiteral("PNGImageZ64") : QStringLiteral("JPEGImageZ64"));
    writer()->writeCDATA(
        cachedImageToCompressedBase64(image, alpha ? QStringLiteral("PNG") : QStringLiteral("JPEG")));
    writer()->writeEndElement();
}

void XMLStreamShapeContentWriter::visit(ShapePolySurface *shape)
{
    // The silhouette stays in "polygon", where readers that know no surfaces find an outline.
    const auto &surfaces = shape->surfaces();
    const auto &darkness = shape->darkness();
    // Surfaces and darkness values are paired by index, and the order of the elements is the order
    // of the surfaces.
    for (int i = 0; i < surfaces.size(); ++i) {
        writer()->writeStartElement(QStringLiteral("Surface"));
        writer()->writeAttribute(QStringLiteral("points"), UIUtil::pointListToString(surfaces.at(i)));
        // The darkness list may be shorter: with 3 surfaces and 2 values, the third element has
        // points only.
        if (i < darkness.size())
            writer()->writeAttribute(QStringLiteral("darkness"), QString::number(darkness.at(i)));
        writer()->writeEndElement();
    }
}

} // namespace Velto::Persistence
