#include "io/native/xmlstreamshapewriters.h"

#include "foundation/text/valuetext.h"
#include "shapes/outlineshape.h"
#include "shapes/shapeimage.h"
#include "shapes/shapepicture.h"
#include "shapes/shapepolygon.h"
#include "shapes/shapepolysurface.h"
#include "shapes/shapetext.h"

#include <QXmlStreamWriter>

namespace Velto::Persistence {

using namespace ShapeLib;

XMLStreamShapeAttribWriter::XMLStreamShapeAttribWriter(QXmlStreamWriter *writer)
    : m_writer(writer)
{ }

void XMLStreamShapeAttribWriter::visit(Shape *shape)
{
    m_writer->writeAttribute(QStringLiteral("name"), shape->name());
    m_writer->writeAttribute(QStringLiteral("longname"), shape->longName());
    m_writer->writeAttribute(QStringLiteral("dispname"), shape->displayName());
    if (shape->connections().count() > 0)
        m_writer->writeAttribute(QStringLiteral("connections"), shape->connections().toString());
}

void XMLStreamShapeAttribWriter::visit(ShapePolygon *shape)
{
    visit(static_cast<Shape *>(shape));
    m_writer->writeAttribute(QStringLiteral("polygon"), UIUtil::pointListToString(shape->points()));
}

void XMLStreamShapeAttribWriter::visit(ShapePolySurface *shape)
{
    visit(static_cast<Shape *>(shape));
    m_writer->writeAttribute(QStringLiteral("polygon"), UIUtil::pointListToString(shape->silhouette()));
}

// The kinds without attributes of their own.
void XMLStreamShapeAttribWriter::visit(ShapePicture *shape) { visit(static_cast<Shape *>(shape)); }
void XMLStreamShapeAttribWriter::visit(ShapeText *shape) { visit(static_cast<Shape *>(shape)); }
void XMLStreamShapeAttribWriter::visit(ShapeSquare *shape) { visit(static_cast<Shape *>(shape)); }
void XMLStreamShapeAttribWriter::visit(ShapeImage *shape) { visit(static_cast<Shape *>(shape)); }
void XMLStreamShapeAttribWriter::visit(ShapeRoundedSquareGradient *shape) { visit(static_cast<Shape *>(shape)); }
void XMLStreamShapeAttribWriter::visit(ShapeRoundedSquare *shape) { visit(static_cast<Shape *>(shape)); }
void XMLStreamShapeAttribWriter::visit(ShapeRoundedCube *shape) { visit(static_cast<Shape *>(shape)); }
void XMLStreamShapeAttribWriter::visit(ShapeRoundedBox *shape) { visit(static_cast<Shape *>(shape)); }
void XMLStreamShapeAttribWriter::visit(ShapeRoundedRect *shape) { visit(static_cast<Shape *>(shape)); }
void XMLStreamShapeAttribWriter::visit(ShapeRectangle *shape) { visit(static_cast<Shape *>(shape)); }
void XMLStreamShapeAttribWriter::visit(ShapeEllipsoid *shape) { visit(static_cast<Shape *>(shape)); }
void XMLStreamShapeAttribWriter::visit(ShapeEllipse *shape) { visit(static_cast<Shape *>(shape)); }
void XMLStreamShapeAttribWriter::visit(ShapeCube *shape) { visit(static_cast<Shape *>(shape)); }
void XMLStreamShapeAttribWriter::visit(ShapeCircle *shape) { visit(static_cast<Shape *>(shape)); }
void XMLStreamShapeAttribWriter::visit(ShapeBubble *shape) { visit(static_cast<Shape *>(shape)); }

XMLStreamShapeContentWriter::XMLStreamShapeContentWriter(QXmlStreamWriter *writer)
    : m_writer(writer)
{ }

void XMLStreamShapeContentWriter::visit(ShapePicture *shape)
{
    m_writer->writeStartElement(QStringLiteral("SVGXMLData"));
    m_writer->writeCDATA(shape->svgXmlData());
    m_writer->writeEndElement();
}

void XMLStreamShapeContentWriter::visit(ShapeImage *shape)
{
    const QImage &image = shape->image();
    if (image.isNull())
        return;
    const bool alpha = image.hasAlphaChannel();
    m_writer->writeStartElement(alpha ? QStringLiteral("PNGImageZ64") : QStringLiteral("JPEGImageZ64"));
    m_writer->writeCDATA(UIUtil::imageToCompressedBase64(image, alpha ? QStringLiteral("PNG") : QStringLiteral("JPEG")));
    m_writer->writeEndElement();
}

// The kinds without content.
void XMLStreamShapeContentWriter::visit(Shape *) { }
void XMLStreamShapeContentWriter::visit(ShapeText *) { }
void XMLStreamShapeContentWriter::visit(ShapeSquare *) { }
void XMLStreamShapeContentWriter::visit(ShapeRoundedSquareGradient *) { }
void XMLStreamShapeContentWriter::visit(ShapeRoundedSquare *) { }
void XMLStreamShapeContentWriter::visit(ShapeRoundedCube *) { }
void XMLStreamShapeContentWriter::visit(ShapeRoundedBox *) { }
void XMLStreamShapeContentWriter::visit(ShapeRoundedRect *) { }
void XMLStreamShapeContentWriter::visit(ShapeRectangle *) { }
void XMLStreamShapeContentWriter::visit(ShapePolySurface *) { }
void XMLStreamShapeContentWriter::visit(ShapePolygon *) { }
void XMLStreamShapeContentWriter::visit(ShapeEllipsoid *) { }
void XMLStreamShapeContentWriter::visit(ShapeEllipse *) { }
void XMLStreamShapeContentWriter::visit(ShapeCube *) { }
void XMLStreamShapeContentWriter::visit(ShapeCircle *) { }
void XMLStreamShapeContentWriter::visit(ShapeBubble *) { }

} // namespace Velto::Persistence
