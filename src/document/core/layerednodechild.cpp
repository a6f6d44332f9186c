/*
 * Ties a node to the layered node above it, which sizes its per-layer values on attachment and
 * answers for the layer count from then on.
 */
#include "document/core/layerednodechild.h"

#include "document/core/layerednode.h"

namespace Velto::Document {

LayeredNodeChild::LayeredNodeChild(const QUuid &id)
    : Node(id)
{ }

LayeredNodeChild::~LayeredNodeChild() = default;

void LayeredNodeChild::setParent(Node *parent)
{
    Node::setParent(parent);
    // Null under any other parent; the per-layer values then keep the length they had.
    m_layeredNode = asLayeredNode(parent);
    if (m_layeredNode)
        ensureLayers(m_layeredNode->noOfLayers());
}

int LayeredNodeChild::noOfLayers() const
{
    return m_layeredNode ? m_layeredNode->noOfLayers() : 1;
}

int LayeredNodeChild::layersToRead() const
{
    return m_layeredNode ? m_layeredNode->noOfLayers() : LayeredNode::maxLayers;
}

LayeredNode *LayeredNodeChild::layeredNode() const
{
    return m_layeredNode.data();
}

} // namespace Velto::Document
