#pragma once

#include "document/core/node.h"

#include <QPointer>
#include <QStringList>

namespace Velto::Document {

// The owner of the layers: numbered views of the same nodes, in which every child keeps its own
// per-layer values. The "document" node is one. It keeps the layer names (layer 0 first) and is the
// only place where layers are added, inserted, deleted and renamed, each as one undo step that the
// children's per-layer data follows. Layer 0 is never deleted; there is always at least one layer.
// A layered node below another defers every layer query and command to the outer one.
class LayeredNode : public Node
{
    Q_OBJECT

public:
    explicit LayeredNode(const QUuid &id = QUuid());
    ~LayeredNode() override;

    int type() const override;
    // With optionB set, "layernames" replaces the names (split at ";", empty parts kept) before the
    // children are read.
    void readXml(
        const Util::XmlNode &element, IdPairList &idPairs, int optionA, int optionB, int optionC) override;
    void setParent(Node *parent) override;
    void accept(NodeActor &actor) override;
    void acceptMutable(NodeActor &actor) override;
    // Unattached, with a fresh id and a copy of the names; no master.
    LayeredNode *clone();

    virtual void propagateNoOfLayers(int count);
    virtual void deleteLayer_p(int layer);
    virtual void insertLayer_p(int beforeLayerNo, int templateLayerNo);
    virtual void prepareLayerDeletion(int layer);

    // A document holds at most this many layers: a file naming more is refused, and no layer is
    // added beyond it, so that every idea's per-layer records stay bounded.
    static constexpr int maxLayers = 256;

    int noOfLayers() const;
    // Empty for a layer that does not exist.
    QString layerName(int layer) const;
    QStringList layerNames() const { return m_layerNames; }
    void propagateNoOfLayers();
    // The swap of the rename operation: answers the name the layer had.
    QString swapLayerName(int layer, const QString &name);

public slots:
    void addLayer(int templateLayerNo, bool hideIdeas, bool duplicateLinks);
    void addLayer(int templateLayerNo, bool hideIdeas);
    void addLayer(int templateLayerNo);
    // At `beforeLayerNo` (-1: at the end), copying the per-layer values of `templateLayerNo`.
    void insertLayer(int beforeLayerNo, int templateLayerNo);
    void deleteLayer(int layer);
    // A name holding ";" is refused: the file form joins the names with ";".
    void setLayerName(int layer, const QString &name);

signals:
    void layerDeleted(int layer);
    void layerInserted(int beforeLayerNo);
    void noOfLayersChanged(int count);
    void layerNameChanged(int layer, const QString &name);

private:
    // The layered node that answers for this one: the outermost live master.
    LayeredNode *answering();
    const LayeredNode *answering() const;

    QPointer<LayeredNode> m_masterLayeredNode;
    QStringList m_layerNames;
};

// The node when it is a layered node, else null.
LayeredNode *asLayeredNode(Node *node);
// The layered node's branch of deleteChild: one undo step on the parent.
void deleteLayeredNode(Node *node);

} // namespace Velto::Document
