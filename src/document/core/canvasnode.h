#pragma once

#include "document/core/layerednodechild.h"

namespace Velto::Document {

// The drawing surface of the document node. Its per-layer values (size, colours, background) are
// added with the canvas's own operations; until then it takes part in the layers with no data.
class CanvasNode : public LayeredNodeChild
{
    Q_OBJECT

public:
    explicit CanvasNode(const QUuid &id = QUuid());
    ~CanvasNode() override;

    int type() const override;
    void accept(NodeActor &actor) override;
    void acceptMutable(NodeActor &actor) override;

    int switchLayer(int fromLayer, int toLayer) override;
    void ensureLayers(int count) override;
    int noOfLayerSlots() const override;
    void insertLayerData(int beforeLayerNo, int templateLayerNo) override;
    void removeLayerData(int layer) override;
    void saveLayerData(int layer) override;
    bool layerQuery() const override;
    // The canvas shows on every layer.
    QList<int> visibleLayers() const override;
    void setVisibleOnLayer(int layer, bool visible) override;

private:
    int m_layerSlots = 0;
};

} // namespace Velto::Document
