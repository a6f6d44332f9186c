#pragma once

#include "document/core/node.h"

#include <QList>
#include <QPointer>

namespace Velto::Document {

class LayeredNode;

// The base of every node that lives on the layers of a layered node (the canvas, the ideas, the
// links). Each per-layer value is a vector indexed by layer number, at least as long as the layered
// node has layers; the layered node keeps every child's vectors in step through the interface below.
class LayeredNodeChild : public Node
{
    Q_OBJECT

public:
    explicit LayeredNodeChild(const QUuid &id = QUuid());
    ~LayeredNodeChild() override;

    // Also sizes the per-layer vectors for the layers of a layered parent.
    void setParent(Node *parent) override;

    // Emits the change signals of the values that differ between the two layers.
    virtual int switchLayer(int fromLayer, int toLayer) = 0;
    // Grows every per-layer vector to at least `count` entries; never shrinks; emits nothing.
    virtual void ensureLayers(int count) = 0;
    virtual int noOfLayerSlots() const = 0;
    // Inserts at `beforeLayerNo` (-1 or the size: at the end) a copy of the template layer's values
    // (the defaults of a missing layer for a template outside the vectors).
    virtual void insertLayerData(int beforeLayerNo, int templateLayerNo) = 0;
    virtual void removeLayerData(int layer) = 0;
    // Records, for each per-layer value, an operation holding the value of `layer`: undoing a layer
    // deletion puts them back.
    virtual void saveLayerData(int layer) = 0;
    virtual bool layerQuery() const = 0;
    virtual QList<int> visibleLayers() const = 0;
    virtual void setVisibleOnLayer(int layer, bool visible) = 0;

    // The layered node's number of layers; 1 without one.
    int noOfLayers() const;
    // How many entries of a per-layer list a read keeps: the layered node's layers, or the most a
    // document may have for a node read on its own.
    int layersToRead() const;
    LayeredNode *layeredNode() const;

private:
    QPointer<LayeredNode> m_layeredNode;
};

} // namespace Velto::Document
