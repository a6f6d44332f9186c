#pragma once

#include "io/native/nodetreewriter.h"

#include <functional>
#include <memory>

class QString;
class QXmlStreamWriter;

namespace Velto::Persistence {

class XMLStreamNodeAttribWriter;
class XMLStreamNodeContentWriter;

// Writes the node tree of the native format: one element per node, named by its type, holding the
// node's attributes (the attribute writer), then its content elements (the content writer), then the
// elements of its children.
class XMLStreamNodeTreeWriter : public NodeTreeWriter
{
public:
    // The stream writer is not owned.
    explicit XMLStreamNodeTreeWriter(QXmlStreamWriter *writer);
    ~XMLStreamNodeTreeWriter() override;

    void setTemplate(bool on) { m_isTemplate = on; }
    bool isTemplate() const { return m_isTemplate; }
    // Leaves out drawables (ideas, links), shapes and blobs with everything below them.
    void setBlankTemplate(bool on) { m_isBlankTemplate = on; }
    bool isBlankTemplate() const { return m_isBlankTemplate; }
    // The layer whose values are written as single values; a negative layer counts as 0.
    void setLayer(int layer);
    int layer() const { return m_layer; }
    // Whether the per-layer value lists are written too.
    void setAllLayers(bool on);
    bool allLayers() const { return m_allLayers; }

    // The string the stream writer writes into, if it writes into one: the attributes go into it
    // directly (XMLStreamNodeAttribWriter::setText).
    void setText(QString *text);

    // Called after each node's element is closed, so a caller can pass finished text on.
    void setNodeWrittenHandler(std::function<void()> handler) { m_nodeWritten = std::move(handler); }

    void writeNode(Document::Node *node) override;

private:
    // Whether a blank template leaves the child out.
    static bool isLeftOutOfBlankTemplate(const Document::Node *child);

    bool m_isTemplate = false;
    bool m_isBlankTemplate = false;
    int m_layer = 0;
    bool m_allLayers = true;
    QXmlStreamWriter *m_writer;
    std::unique_ptr<XMLStreamNodeContentWriter> m_contentWriter;
    std::unique_ptr<XMLStreamNodeAttribWriter> m_attribWriter;
    std::function<void()> m_nodeWritten;
};

} // namespace Velto::Persistence
