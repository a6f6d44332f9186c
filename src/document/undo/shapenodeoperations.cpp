/*
 * Applies and reverts a change of a node's shape by swapping: an operation holds one shape value,
 * and redo_p exchanges it with the value the node has. Undo runs the same redo_p, so each run must
 * follow the one before in strict turn. The two classes differ only in the form of the value, a
 * type name or a string list.
 */
#include "document/undo/shapenodeoperations.h"

#include "document/core/shapenode.h"
#include "document/undo/nodeopvisitor.h"

#include <QCoreApplication>

namespace Velto::Document {

namespace {

// The macro only marks the literals for translation; shapeOpText passes them to operationText when
// a text is needed.
const char typeNameText[] = QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "set shape type name");
const char stringListText[] = QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "set shape");

QString shapeOpText(const char *text)
{
    return NodeOp::operationText(text);
}

} // namespace

ShapeNodeMakeShapeFromTypeNameOp::ShapeNodeMakeShapeFromTypeNameOp(Node *node, const QString &typeName)
    : NodeOp(node, shapeOpText(typeNameText))
    , m_typeName(typeName)
{ }

void ShapeNodeMakeShapeFromTypeNameOp::redo_p(Node *node)
{
    ShapeNode *shapeNode = ShapeNode::toShapeNode(node);
    if (!shapeNode)
        return;
    // Read before the new shape is made, which replaces it. With "A" on the node and "B" held, one
    // run leaves "B" and "A", the next "A" and "B".
    const QString previous = shapeNode->shapeTypeName();
    shapeNode->makeShapeFromTypeName_p(m_typeName);
    m_typeName = previous;
}

QString ShapeNodeMakeShapeFromTypeNameOp::className() const
{
    return QStringLiteral("ShapeNodeMakeShapeFromTypeNameOp");
}

QString ShapeNodeMakeShapeFromTypeNameOp::text() const
{
    return shapeOpText(typeNameText);
}

void ShapeNodeMakeShapeFromTypeNameOp::dispatch(NodeOpVisitor &visitor)
{
    visitor.handle(this);
}

ShapeNodeMakeShapeFromStringListOp::ShapeNodeMakeShapeFromStringListOp(Node *node, const QStringList &list)
    : NodeOp(node, shapeOpText(stringListText))
    , m_list(list)
{ }

void ShapeNodeMakeShapeFromStringListOp::redo_p(Node *node)
{
    ShapeNode *shapeNode = ShapeNode::toShapeNode(node);
    if (!shapeNode)
        return;
    // The old list is taken first, since it becomes what the next run applies.
    const QStringList previous = shapeNode->shapeStringList();
    shapeNode->makeShapeFromStringList_p(m_list);
    m_list = previous;
}

QString ShapeNodeMakeShapeFromStringListOp::className() const
{
    return QStringLiteral("ShapeNodeMakeShapeFromStringListOp");
}

QString ShapeNodeMakeShapeFromStringListOp::text() const
{
    return shapeOpText(stringListText);
}

void ShapeNodeMakeShapeFromStringListOp::dispatch(NodeOpVisitor &visitor)
{
    visitor.handle(this);
}

} // namespace Velto::Document
