#include "document/core/canvasnode.h"

#include "document/core/nodeactor.h"

namespace Velto::Document {

CanvasNode::CanvasNode(const QUuid &id)
    : LayeredNodeChild(id)
{ }

CanvasNode::~CanvasNode() = default;

int CanvasNode::type() const
{
    return CanvasNodeType;
}

void CanvasNode::accept(NodeActor &actor)
{
    actor.visitCanvas(this);
}

void CanvasNode::acceptMutable(NodeActor &actor)
{
    actor.visitMutableCanvas(this);
}

int CanvasNode::switchLayer(int, int)
{
    return PositionsChanged;
}

void CanvasNode::ensureLayers(int count)
{
    m_layerSlots = qMax(m_layerSlots, count);
}

int CanvasNode::noOfLayerSlots() const
{
    return m_layerSlots;
}

void CanvasNode::insertLayerData(int, int)
{
    ++m_layerSlots;
}

void CanvasNode::removeLayerData(int layer)
{
    if (layer >= 0 && layer < m_layerSlots)
        --m_layerSlots;
}

void CanvasNode::saveLayerData(int)
{ }

bool CanvasNode::layerQuery() const
{
    return false;
}

QList<int> CanvasNode::visibleLayers() const
{
    QList<int> layers;
    for (int layer = 0; layer < noOfLayers(); ++layer)
        layers.append(layer);
    return layers;
}

void CanvasNode::setVisibleOnLayer(int layer, bool)
{
    ensureLayers(layer + 1);
}

} // namespace Velto::Document
