/*
 * Walks the node tree depth first and writes each node as a nested element. For each node the
 * attribute writer runs first, then the content writer, then the children; this order is fixed,
 * because XML attributes can only be added before an element gets content. Both helpers share the
 * one stream writer and receive the layer settings from here.
 */
#include "io/native/xmlstreamnodetreewriter.h"

#include "document/core/node.h"
#include "io/native/xmlstreamnodeattribwriter.h"
#include "io/native/xmlstreamnodecontentwriter.h"

#include <QXmlStreamWriter>

namespace Velto::Persistence {

XMLStreamNodeTreeWriter::XMLStreamNodeTreeWriter(QXmlStreamWriter *writer)
    : m_writer(writer)
    , m_contentWriter(std::make_unique<XMLStreamNodeContentWriter>(writer))
    , m_attribWriter(std::make_unique<XMLStreamNodeAttribWriter>(writer))
{
    setLayer(m_layer);
    setAllLayers(m_allLayers);
}

// Defined here because the header only declares the two helper classes, and unique_ptr needs them
// complete to delete them.
XMLStreamNodeTreeWriter::~XMLStreamNodeTreeWriter() = default;

void XMLStreamNodeTreeWriter::setLayer(int layer)
{
    m_layer = layer;
    m_attribWriter->setLayer(qMax(layer, 0));
    m_contentWriter->setLayer(qMax(layer, 0));
}

void XMLStreamNodeTreeWriter::setAllLayers(bool on)
{
    m_allLayers = on;
    m_attribWriter->setAllLayers(on);
    m_contentWriter->setAllLayers(on);
}

void XMLStreamNodeTreeWriter::setText(QString *text)
{
    m_attribWriter->setText(text);
}

bool XMLStreamNodeTreeWriter::isLeftOutOfBlankTemplate(const Document::Node *child)
{
    if (!child)
        return true;
    const int type = child->type();
    using Document::Node;
    return Node::isOfClass(type, Node::DrawableNodeType) || Node::isOfClass(type, Node::ShapeNodeType)
        || Node::isOfClass(type, Node::BlobNodeType);
}

void XMLStreamNodeTreeWriter::writeNode(Document::Node *node)
{
    if (!node)
        return;
    // The element is named after the node type ("Node", "Canvas", "Text", ... "Unknown").
    m_writer->writeStartElement(Document::Node::typeName(node->type()));

    m_attribWriter->setLayer(qMax(m_layer, 0));
    m_attribWriter->setAllLayers(m_allLayers);
    node->accept(*m_attribWriter);

    // The template flag reaches the content writer only here, as setTemplate just stores it.
    m_contentWriter->setTemplate(m_isTemplate);
    m_contentWriter->setLayer(qMax(m_layer, 0));
    m_contentWriter->setAllLayers(m_allLayers);
    node->accept(*m_contentWriter);

    const QVector<Document::Node *> children = node->childNodes();
    for (Document::Node *child : children) {
        // Skipping a child skips its whole branch. The node passed in by the caller is not tested
        // itself.
        if (m_isBlankTemplate && isLeftOutOfBlankTemplate(child))
            continue;
        writeNode(child);
    }
    m_writer->writeEndElement();
    // Children report before their parent, whose end tag is still missing at that time.
    if (m_nodeWritten)
        m_nodeWritten();
}

} // namespace Velto::Persistence
