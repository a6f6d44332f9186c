/*
 * Carries out adding, removing and changing a variable of the root node as undoable steps. Add and
 * remove are mirror images built from the same two calls on the root; change instead swaps its
 * kept state with the node's each time redo_p() runs. Each step first resolves the node to a
 * RootNode and does nothing if that fails.
 */
#include "document/undo/rootnodeoperations.h"

#include "document/core/rootnode.h"
#include "document/undo/nodeopvisitor.h"

#include <QCoreApplication>

namespace Velto::Document {

namespace {

QString rootOpText(const char *text)
{
    return NodeOp::operationText(text);
}

// QT_TRANSLATE_NOOP marks the literal for lupdate under the given context and leaves it as it is;
// rootOpText() passes it on each time the text is asked for.
const char addVariableText[] = QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "add variable");
const char removeVariableText[] = QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "remove variable");
const char changeVariableText[] = QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change variable");

RootNode *variableOpRoot(Node *node)
{
    // The null test must come first, since isOfClass() is called through the pointer.
    return node && node->isOfClass(Node::RootNodeType) ? dynamic_cast<RootNode *>(node) : nullptr;
}

} // namespace

RootNodeVariableOp::RootNodeVariableOp(
    Node *node, const QString &name, const QString &changedName, const QVariant &value, const QString &text)
    : NodeOp(node, text)
    , m_name(name)
    , m_changedName(changedName)
    , m_value(value)
{ }

RootNodeAddVariableOp::RootNodeAddVariableOp(
    Node *node, const QString &name, const QString &changedName, const QVariant &value)
    : RootNodeVariableOp(node, name, changedName, value, rootOpText(addVariableText))
{ }

void RootNodeAddVariableOp::redo_p(Node *node)
{
    if (RootNode *root = variableOpRoot(node))
        root->addVariable_p(m_name, m_changedName, m_value);
}

void RootNodeAddVariableOp::undo_p(Node *node)
{
    // The value is not needed to remove the variable; it stays in m_value so that a later redo can
    // add it again.
    if (RootNode *root = variableOpRoot(node))
        root->removeVariable_p(m_name, m_changedName);
}

QString RootNodeAddVariableOp::className() const
{
    return QStringLiteral("RootNodeAddVariableOp");
}

QString RootNodeAddVariableOp::text() const
{
    return rootOpText(addVariableText);
}

void RootNodeAddVariableOp::dispatch(NodeOpVisitor &visitor)
{
    visitor.handle(this);
}

RootNodeRemoveVariableOp::RootNodeRemoveVariableOp(
    Node *node, const QString &name, const QString &changedName, const QVariant &value)
    : RootNodeVariableOp(node, name, changedName, value, rootOpText(removeVariableText))
{ }

void RootNodeRemoveVariableOp::redo_p(Node *node)
{
    if (RootNode *root = variableOpRoot(node))
        root->removeVariable_p(m_name, m_changedName);
}

void RootNodeRemoveVariableOp::undo_p(Node *node)
{
    if (RootNode *root = variableOpRoot(node))
        root->addVariable_p(m_name, m_changedName, m_value);
}

QString RootNodeRemoveVariableOp::className() const
{
    return QStringLiteral("RootNodeRemoveVariableOp");
}

QString RootNodeRemoveVariableOp::text() const
{
    return rootOpText(removeVariableText);
}

void RootNodeRemoveVariableOp::dispatch(NodeOpVisitor &visitor)
{
    visitor.handle(this);
}

RootNodeSetVariableOp::RootNodeSetVariableOp(
    Node *node, const QString &name, const QString &changedName, const QVariant &value)
    : RootNodeVariableOp(node, name, changedName, value, rootOpText(changeVariableText))
{ }

void RootNodeSetVariableOp::redo_p(Node *node)
{
    RootNode *root = variableOpRoot(node);
    if (!root)
        return;
    // Both reads must precede the write, which would otherwise replace the state that the next run
    // has to bring back.
    const bool held = root->contains(m_name);
    const QVariant previous = root->peekValue(m_name);
    // m_held says whether the variable should exist after this run. For an absent variable, with 5
    // to store and m_held true, this run sets 5 and then keeps m_held as false; the next run
    // therefore removes the variable and does not use m_value.
    if (m_held)
        root->setVariable_p(m_name, m_changedName, m_value);
    else
        root->removeVariable_p(m_name, m_changedName);
    m_value = previous;
    m_held = held;
}

QString RootNodeSetVariableOp::className() const
{
    return QStringLiteral("RootNodeSetVariableOp");
}

QString RootNodeSetVariableOp::text() const
{
    return rootOpText(changeVariableText);
}

void RootNodeSetVariableOp::dispatch(NodeOpVisitor &visitor)
{
    visitor.handle(this);
}

} // namespace Velto::Document
