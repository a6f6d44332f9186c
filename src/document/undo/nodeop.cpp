#include "document/undo/nodeop.h"

#include "document/core/doc.h"
#include "document/core/docregistrysingleton.h"
#include "document/core/node.h"
#include "document/core/rootnodeholder.h"

#include <QDebug>

namespace Velto::Document {

NodeOp::NodeOp(Node *node, const QString &text)
    : QUndoCommand(text)
    , m_nodeId(node ? node->id() : QUuid())
    , m_node(node)
{
    if (node) {
        if (const DocLib::Doc *doc = node->document())
            m_documentId = doc->id();
    }
}

NodeOp::NodeOp(const QUuid &nodeId, const QString &text)
    : QUndoCommand(text)
    , m_nodeId(nodeId)
{ }

NodeOp::~NodeOp() = default;

void NodeOp::redo()
{
    if (m_alreadyApplied) {
        m_alreadyApplied = 0;
        return;
    }
    if (Node *target = node())
        redo_p(target);
}

void NodeOp::undo()
{
    if (Node *target = node())
        undo_p(target);
}

int NodeOp::id() const
{
    return opCode();
}

bool NodeOp::mergeWith(const QUndoCommand *)
{
    return false;
}

Node *NodeOp::findNode(const QUuid &id) const
{
    if (Node *node = m_node.data()) {
        if (node->state() != Node::Deleted && (id.isNull() || id == node->id()))
            return node;
        if (Node *found = node->findNode(id))
            return found;
        if (Node *found = node->siblingById(id))
            return found;
        for (Node *ancestor = node->parentNode(); ancestor; ancestor = ancestor->parentNode()) {
            if (Node *found = ancestor->findNode(id))
                return found;
        }
        if (const auto *holder = dynamic_cast<const RootNodeHolder *>(node->document())) {
            if (Node *root = holder->rootNode()) {
                if (Node *found = root->findNode(id))
                    return found;
            }
        }
    }

    DocLib::Doc *doc = DocLib::DocRegistrySingleton::instance()->findById(m_documentId);
    const auto *holder = dynamic_cast<const RootNodeHolder *>(doc);
    if (!holder) {
        qWarning("undo/redo fatal error: failed to find document");
        return nullptr;
    }
    Node *root = holder->rootNode();
    if (!root) {
        qWarning("undo/redo fatal error: failed to find root node");
        return nullptr;
    }
    if (root->id() == id)
        return root;
    Node *found = root->findNode(id);
    if (!found)
        qWarning("undo/redo fatal error: failed to find node");
    return found;
}

} // namespace Velto::Document
