#pragma once

#include "document/core/nodeactor.h"

class QString;
class QXmlStreamWriter;

namespace Velto::Persistence {

// Writes a node's attributes into the element the tree writer opened. Every element starts with the
// plain-node attributes "id" and "title"; a node class adds its own attributes by overriding its
// visit and calling the visit of the class above first, so attributes come in class order. An
// attribute whose value is the one the node's constructor gives is left out: the reader then keeps
// that value.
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
    // The string the stream writer writes into, if it writes into one: the attributes are appended to
    // it directly, as the stream writer would write them, but much faster.
    void setText(QString *text) { m_text = text; }

    void visitCanvas(Document::CanvasNode *node) override;
    void visitDrawable(Document::DrawableNode *node) override;
    void visitIdea(Document::IdeaNode *node) override;
    void visitLink(Document::LinkNode *node) override;
    void visitLayered(Document::LayeredNode *node) override;
    void visitNode(Document::Node *node) override;

protected:
    QXmlStreamWriter *writer() const { return m_writer; }

private:
    void write(const char *name, const QString &value);

    QXmlStreamWriter *m_writer;
    QString *m_text = nullptr;
    int m_layer = 0;
    bool m_allLayers = true;
};

} // namespace Velto::Persistence
