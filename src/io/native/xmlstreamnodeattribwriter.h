#pragma once

#include "document/core/nodeactor.h"

class QXmlStreamWriter;

namespace Velto::Persistence {

// Writes a node's attributes into the element the tree writer opened. Every element starts with the
// plain-node attributes "id" and "title"; a node class adds its own attributes by overriding its
// visit and calling the visit of the class above first, so attributes come in class order.
class XMLStreamNodeAttribWriter : public Document::NodeActor
{
public:
    // The stream writer is not owned.
    explicit XMLStreamNodeAttribWriter(QXmlStreamWriter *writer);

    // The layer whose values are written as single values (never negative).
    void setLayer(int layer) { m_layer = layer; }
    int layer() const { return m_layer; }
    // Whether the per-layer value lists are written too.
    void setAllLayers(bool on) { m_allLayers = on; }
    bool allLayers() const { return m_allLayers; }

    void visitNode(Document::Node *node) override;

protected:
    QXmlStreamWriter *writer() const { return m_writer; }

private:
    QXmlStreamWriter *m_writer;
    int m_layer = 0;
    bool m_allLayers = true;
};

} // namespace Velto::Persistence
