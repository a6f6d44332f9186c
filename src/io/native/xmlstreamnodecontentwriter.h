#pragma once

#include "document/core/nodeactor.h"

class QByteArray;
class QStringList;
class QXmlStreamWriter;

namespace Velto::Persistence {

// Writes a node's content elements (texts, pictures, embedded data, the root's variables) after its
// attributes and before the elements of its children. A node class adds its content by overriding
// its visit; a node without content writes nothing.
class XMLStreamNodeContentWriter : public Document::NodeActor
{
public:
    // The stream writer is not owned.
    explicit XMLStreamNodeContentWriter(QXmlStreamWriter *writer);

    // A template's root also carries the per-template settings.
    void setTemplate(bool on) { m_isTemplate = on; }
    bool isTemplate() const { return m_isTemplate; }
    // The layer whose content is written as the single value (never negative).
    void setLayer(int layer) { m_layer = layer; }
    int layer() const { return m_layer; }
    // Whether the per-layer content is written too.
    void setAllLayers(bool on) { m_allLayers = on; }
    bool allLayers() const { return m_allLayers; }

    void visitBlob(Document::BlobNode *node) override;
    void visitCanvas(Document::CanvasNode *node) override;
    void visitDrawable(Document::DrawableNode *node) override;
    void visitIdea(Document::IdeaNode *node) override;
    void visitRoot(Document::RootNode *node) override;
    void visitShape(Document::ShapeNode *node) override;

    // The settings a template carries in its root, whether the document set them or not.
    static QStringList perTemplateSettingNames();

protected:
    QXmlStreamWriter *writer() const { return m_writer; }

private:
    void writeTable(Document::IdeaNode *node);
    // An element holding the bytes as z64; nothing for none.
    void writeBlob(const QString &name, const QByteArray &bytes);
    // Writes the first element of the text as it is; false when the text does not hold a whole one.
    bool copyElement(const QString &xml);

    QXmlStreamWriter *m_writer;
    bool m_isTemplate = false;
    int m_layer = 0;
    bool m_allLayers = true;
};

} // namespace Velto::Persistence
