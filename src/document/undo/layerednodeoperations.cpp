/*
 * Makes inserting, deleting and renaming a layer undoable. Insert and delete are each other's
 * reverse and remember only layer numbers, while rename exchanges the stored name with the one in
 * the node. A node that is not layered is left untouched. Because layer numbers shift with each
 * insert and delete, the steps must be undone in exactly the reverse order.
 */
#include "document/undo/layerednodeoperations.h"

#include "document/core/layerednode.h"
#include "document/undo/nodeopvisitor.h"

#include <QCoreApplication>

namespace Velto::Document {

namespace {

QString layerOpText(const char *text)
{
    return NodeOp::operationText(text);
}

const char insertLayerText[] = QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "insert layer");
const char removeLayerText[] = QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "remove layer");
const char renameLayerText[] = QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "rename layer");

} // namespace

LayeredNodeInsertLayerOp::LayeredNodeInsertLayerOp(Node *node, int beforeLayerNo, int templateLayerNo)
    : NodeOp(node, layerOpText(insertLayerText))
    , m_beforeLayerNo(beforeLayerNo)
    , m_templateLayerNo(templateLayerNo)
{ }

void LayeredNodeInsertLayerOp::redo_p(Node *node)
{
    if (LayeredNode *layered = asLayeredNode(node))
        layered->insertLayer_p(m_beforeLayerNo, m_templateLayerNo);
}

// A negative position means the layer was added at the end, so its number is worked out from the
// present count. With layers 0 to 2, adding at -1 gives layer 3, and undo deletes 4 - 1 = 3.
// Inserting before 1 makes the new layer number 1, and undo deletes that.
void LayeredNodeInsertLayerOp::undo_p(Node *node)
{
    if (LayeredNode *layered = asLayeredNode(node))
        layered->deleteLayer_p(m_beforeLayerNo >= 0 ? m_beforeLayerNo : layered->noOfLayers() - 1);
}

QString LayeredNodeInsertLayerOp::className() const
{
    return QStringLiteral("LayeredNodeInsertLayerOp");
}

QString LayeredNodeInsertLayerOp::text() const
{
    return layerOpText(insertLayerText);
}

void LayeredNodeInsertLayerOp::dispatch(NodeOpVisitor &visitor)
{
    visitor.handle(this);
}

LayeredNodeDeleteLayerOp::LayeredNodeDeleteLayerOp(Node *node, int layer)
    : NodeOp(node, layerOpText(removeLayerText))
    , m_layer(layer)
{ }

void LayeredNodeDeleteLayerOp::redo_p(Node *node)
{
    if (LayeredNode *layered = asLayeredNode(node))
        layered->deleteLayer_p(m_layer);
}

// Only the number is stored, so this brings back the position but not the old layer's name or
// values, and -1 is passed in place of a template layer. After deleting layer 2 of three, the
// insert asks for position 2 while only 0 and 1 exist, so a position equal to the count must be
// accepted.
void LayeredNodeDeleteLayerOp::undo_p(Node *node)
{
    if (LayeredNode *layered = asLayeredNode(node))
        layered->insertLayer_p(m_layer, -1);
}

QString LayeredNodeDeleteLayerOp::className() const
{
    return QStringLiteral("LayeredNodeDeleteLayerOp");
}

QString LayeredNodeDeleteLayerOp::text() const
{
    return layerOpText(removeLayerText);
}

void LayeredNodeDeleteLayerOp::dispatch(NodeOpVisitor &visitor)
{
    visitor.handle(this);
}

LayeredNodeSetLayerNameOp::LayeredNodeSetLayerNameOp(Node *node, int layer, const QString &name)
    : NodeOp(node, layerOpText(renameLayerText))
    , m_layer(layer)
    , m_name(name)
{ }

void LayeredNodeSetLayerNameOp::redo_p(Node *node)
{
    if (LayeredNode *layered = asLayeredNode(node))
        m_name = layered->swapLayerName(m_layer, m_name);
}

QString LayeredNodeSetLayerNameOp::className() const
{
    return QStringLiteral("LayeredNodeSetLayerNameOp");
}

QString LayeredNodeSetLayerNameOp::text() const
{
    return layerOpText(renameLayerText);
}

void LayeredNodeSetLayerNameOp::dispatch(NodeOpVisitor &visitor)
{
    visitor.handle(this);
}

} // namespace Velto::Document
