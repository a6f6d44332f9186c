/*
 * Keeps the list of layer names, whose length is the number of layers, and has the children's
 * per-layer data follow it. The public commands hand over to the outermost live layered node,
 * check the layer number there and push an undoable operation. The methods ending in _p change the
 * names and the children directly, record nothing, and signal only once both agree again. Nodes
 * attached later get the count through setParent().
 */
#include "document/core/layerednode.h"

#include "document/core/layerednodechild.h"
#include "document/core/nodeactor.h"
#include "document/core/nodevectoriterator.h"
#include "document/undo/layerednodeoperations.h"
#include "document/undo/operationhandle.h"
#include "foundation/io/xmltree.h"
#include "foundation/kernel/exception.h"

#include <QCoreApplication>

namespace Velto::Document {

namespace {

// Calls f on every live layered child, in child order, over a snapshot.
template <class F> void forEachLayeredChild(const Node *node, F f)
{
    // The copied list lets f change the node's children without upsetting the loop. It holds plain
    // pointers, so f must not destroy a child that is still to come.
    const QVector<Node *> children = node->childNodes();
    for (Node *child : children) {
        // Only layered children (canvases and drawables) carry every bit of the class code.
        if (child->state() != Node::Deleted && child->isOfClass(Node::LayeredNodeChildType))
            f(static_cast<LayeredNodeChild *>(child));
    }
}

} // namespace

LayeredNode::LayeredNode(const QUuid &id)
    : Node(id)
    , m_layerNames { QStringLiteral("default") }
{ }

LayeredNode::~LayeredNode() = default;

int LayeredNode::type() const
{
    return LayeredNodeType;
}

void LayeredNode::readXml(
    const Util::XmlNode &element, IdPairList &idPairs, int optionA, int optionB, int optionC)
{
    if (optionB) {
        for (int i = 0; i < element.attributeCount(); ++i) {
            if (element.attributeName(i) != QLatin1String("layernames"))
                continue;
            const QStringRef names = element.attributeValue(i);
            // Counted before the split, so an oversized list is never built and the old names
            // survive the exception. 255 separators make 256 names and pass; 256 separators would
            // make 257.
            if (names.count(QLatin1Char(';')) >= maxLayers) {
                throw Util::Exception(QCoreApplication::translate(
                    "Velto::Document::LayeredNode", "The document names more than %1 layers and is not read.")
                                          .arg(maxLayers));
            }
            // An empty attribute still gives one unnamed layer, so the count cannot drop to zero
            // here.
            m_layerNames = names.toString().split(QLatin1Char(';'));
        }
    }
    // Has to come after the names: a child attached to this node sizes its per-layer values by
    // noOfLayers().
    Node::readXml(element, idPairs, optionA, optionB, optionC);
}

void LayeredNode::setParent(Node *parent)
{
    Node::setParent(parent);
    // Becomes null under any other kind of parent, and this node then answers with its own names,
    // which stay stored while a master answers instead.
    m_masterLayeredNode = asLayeredNode(parent);
    if (m_masterLayeredNode)
        propagateNoOfLayers(m_masterLayeredNode->noOfLayers());
}

void LayeredNode::accept(NodeActor &actor)
{
    actor.visitLayered(this);
}

void LayeredNode::acceptMutable(NodeActor &actor)
{
    actor.visitMutableLayered(this);
}

// Children are not copied. The copy has no document yet, so the title set by copyFrom() is applied
// at once and leaves no undo record.
LayeredNode *LayeredNode::clone()
{
    auto *copy = new LayeredNode(QUuid::createUuid());
    copy->copyFrom(this);
    copy->m_layerNames = m_layerNames;
    return copy;
}

// Climbs until the next master is missing or deleted. With A above B above C, C answers with A;
// once A is deleted, B answers for both itself and C.
LayeredNode *LayeredNode::answering()
{
    LayeredNode *node = this;
    // Bounded by the depth of the tree; a cycle cannot form since masters are parents.
    while (node->m_masterLayeredNode && node->m_masterLayeredNode.data() != node
        && node->m_masterLayeredNode->state() != Deleted)
        node = node->m_masterLayeredNode.data();
    return node;
}

const LayeredNode *LayeredNode::answering() const
{
    return const_cast<LayeredNode *>(this)->answering();
}

void LayeredNode::propagateNoOfLayers(int count)
{
    const QVector<Node *> children = childNodes();
    for (Node *child : children) {
        // A nested layered node passes on the count it was given, not the length of its own list,
        // which does not count while it has a live master.
        if (child->state() != Deleted && child->isOfClass(LayeredNodeType))
            static_cast<LayeredNode *>(child)->propagateNoOfLayers(count);
        else if (child->state() != Deleted && child->isOfClass(LayeredNodeChildType)) {
            // Children keep at least one entry per layer.
            static_cast<LayeredNodeChild *>(child)->ensureLayers(count);
        }
    }
}

void LayeredNode::propagateNoOfLayers()
{
    propagateNoOfLayers(noOfLayers());
}

int LayeredNode::noOfLayers() const
{
    return answering()->m_layerNames.size();
}

QString LayeredNode::layerName(int layer) const
{
    const LayeredNode *node = answering();
    return layer >= 0 && layer < node->m_layerNames.size() ? node->m_layerNames.at(layer) : QString();
}

QString LayeredNode::swapLayerName(int layer, const QString &name)
{
    const QString previous = layerName(layer);
    // The old name is read from the answering node but the new one goes into this node's own list,
    // so call it on the answering node, as setLayerName() arranges for its operation. A layer out
    // of range changes nothing.
    if (layer >= 0 && layer < noOfLayers() && layer < m_layerNames.size()) {
        m_layerNames[layer] = name;
        emit layerNameChanged(layer, name);
    }
    return previous;
}

void LayeredNode::addLayer(int templateLayerNo, bool hideIdeas, bool)
{
    // Held until the method returns, so that the insertion and the hiding of the ideas undo as one
    // step.
    const VeltoUtil::OperationHandle handle = operationHandle(QStringLiteral("add layer"));
    insertLayer(-1, templateLayerNo);
    const int newLayer = noOfLayers() - 1;
    if (hideIdeas) {
        // Ideas hide themselves through their per-layer visibility.
        forEachLayeredChild(this, [&](LayeredNodeChild *child) {
            if (child->isOfClass(IdeaNodeType))
                child->setVisibleOnLayer(newLayer, false);
        });
    }
}

void LayeredNode::addLayer(int templateLayerNo, bool hideIdeas)
{
    addLayer(templateLayerNo, hideIdeas, false);
}

void LayeredNode::addLayer(int templateLayerNo)
{
    addLayer(templateLayerNo, true, false);
}

void LayeredNode::insertLayer(int beforeLayerNo, int templateLayerNo)
{
    LayeredNode *node = answering();
    if (node != this) {
        node->insertLayer(beforeLayerNo, templateLayerNo);
        return;
    }
    // With three layers, -1 to 3 are accepted, and both -1 and 3 append. The limit on layers is
    // checked only here, not in insertLayer_p().
    if (beforeLayerNo < -1 || beforeLayerNo > noOfLayers() || noOfLayers() >= maxLayers)
        return;
    const VeltoUtil::OperationHandle handle
        = operationHandle(QStringLiteral("insert layer before %1").arg(beforeLayerNo));
    pushOp(new LayeredNodeInsertLayerOp(this, beforeLayerNo, templateLayerNo));
}

void LayeredNode::deleteLayer(int layer)
{
    LayeredNode *node = answering();
    if (node != this) {
        node->deleteLayer(layer);
        return;
    }
    if (noOfLayers() <= 1 || layer <= 0 || layer >= noOfLayers())
        return;
    const VeltoUtil::OperationHandle handle = operationHandle(QStringLiteral("delete layer %1").arg(layer));
    // Must come before the deletion: undo runs backwards, so the layer is there again when its
    // name and values are put back.
    prepareLayerDeletion(layer);
    pushOp(new LayeredNodeDeleteLayerOp(this, layer));
}

void LayeredNode::prepareLayerDeletion(int layer)
{
    // Sets the name the layer already has, purely to record it, since insertLayer_p() brings a
    // layer back unnamed.
    pushOp(new LayeredNodeSetLayerNameOp(this, layer, layerName(layer)));
    forEachLayeredChild(this, [&](LayeredNodeChild *child) { child->saveLayerData(layer); });
}

void LayeredNode::insertLayer_p(int beforeLayerNo, int templateLayerNo)
{
    if (beforeLayerNo < -1 || beforeLayerNo > m_layerNames.size())
        return;
    if (beforeLayerNo == -1)
        m_layerNames.append(QString());
    else
        m_layerNames.insert(beforeLayerNo, QString());
    // The names have grown by now, so a child that asks for the number of layers gets the new one.
    forEachLayeredChild(
        this, [&](LayeredNodeChild *child) { child->insertLayerData(beforeLayerNo, templateLayerNo); });
    emit layerInserted(beforeLayerNo);
    emit noOfLayersChanged(m_layerNames.size());
}

void LayeredNode::deleteLayer_p(int layer)
{
    // Layer 0 passes here although deleteLayer() refuses it; without that, a layer inserted before
    // layer 0 could not be taken out again.
    if (m_layerNames.size() <= 1 || layer < 0 || layer >= m_layerNames.size())
        return;
    m_layerNames.removeAt(layer);
    forEachLayeredChild(this, [&](LayeredNodeChild *child) { child->removeLayerData(layer); });
    emit layerDeleted(layer);
}

void LayeredNode::setLayerName(int layer, const QString &name)
{
    LayeredNode *node = answering();
    if (node != this) {
        node->setLayerName(layer, name);
        return;
    }
    if (layer < 0 || layer > noOfLayers() - 1)
        return;
    // A layer named "a;b" would come back from a file as two layers and shift all those after it.
    if (name.contains(QLatin1Char(';'))) {
        qWarning("LayeredNode::setLayerName(): a layer name may not hold \";\"");
        return;
    }
    pushOp(new LayeredNodeSetLayerNameOp(this, layer, name));
}

LayeredNode *asLayeredNode(Node *node)
{
    return node && node->isOfClass(Node::LayeredNodeType) ? dynamic_cast<LayeredNode *>(node) : nullptr;
}

void deleteLayeredNode(Node *node)
{
    Node *parent = node ? node->parentNode() : nullptr;
    if (!parent || parent->state() == Node::Deleted)
        return;
    const VeltoUtil::OperationHandle handle = parent->operationHandle(
        QCoreApplication::translate("Velto::Document::LayeredNode", "delete layered node"));
    // Not deleteChild(), which would dispatch a layered node straight back to this function
    // without end.
    parent->pushDeleteChild(node);
}

} // namespace Velto::Document
