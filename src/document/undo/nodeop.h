#pragma once

#include <QHash>
#include <QPointer>
#include <QUndoCommand>
#include <QUuid>
#include <QVector>

namespace Velto::Document {

class Node;
class NodeOpVisitor;

// An undoable change of one node. It remembers the node by id (and by guarded pointer as a fast path)
// and the document by id, so it reaches a node that was deleted and re-created by an undo: the new
// object carries the old id.
class NodeOp : public QUndoCommand
{
public:
    // What operations of a code can change of what the consistency pass keeps, as bits: nothing of it
    // (looks, dates, styles), the words ideas count, the positions siblings are ordered by, or anything
    // (links, liveness, central ideas, kinds, layers: every code not known to be narrower).
    enum TreeChange
    {
        ChangesNothingChecked = 0,
        ChangesWords = 1,
        ChangesPositions = 2,
        ChangesTrees = 4,
    };
    static int treeChangesOf(int opCode);

    // Opcodes of the generic operations.
    enum Code
    {
        IdOp = 1,
        NameOp = 2,
        StateOp = 3,
        BlockSignalsOp = 4,
        CreateChildOp = 5,
        DeleteChildOp = 6,
        SetAllCoordsOp = 8,
        ConnectToOp = 9,
        DisconnectFromOp = 10,
    };

    NodeOp(Node *node, const QString &text);
    // Without a text: the operation names itself through text() only where a stack shows the name,
    // at the top level. Inside a step no one reads it, and a paste records hundreds of thousands.
    explicit NodeOp(Node *node);
    // For callers that know only the id; the node is then found through the document registry only
    // when the document id is known, so such an operation needs a guarded pointer from elsewhere.
    NodeOp(const QUuid &nodeId, const QString &text);
    ~NodeOp() override;

    void undo() override;
    void redo() override;
    // The opcode, so that the Qt stack offers only operations of the same class for merging.
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

    virtual void redo_p(Node *node) = 0;
    virtual void undo_p(Node *node) = 0;
    virtual int opCode() const = 0;
    virtual QString className() const = 0;
    virtual QString text() const = 0;
    virtual void dispatch(NodeOpVisitor &visitor) = 0;

    // The second node the operation changes (the child made or removed, the other end linked), looked
    // up beside `target`; null for operations of one node.
    virtual Node *partner(Node *target) const
    {
        Q_UNUSED(target)
        return nullptr;
    }
    // Whether the operation changes what every node of the document depends on (its layers).
    virtual bool reachesWholeDocument() const { return false; }

    // The translated undo text of a NodeOperations string, kept until the language changes: deleting a
    // large selection makes tens of thousands of operations, each naming itself.
    static QString operationText(const char *text);

    QUuid nodeId() const { return m_nodeId; }
    QUuid documentId() const { return m_documentId; }
    // When set, the next redo() only clears it: the change was made before the operation was pushed.
    bool alreadyApplied() const { return m_alreadyApplied != 0; }
    void setAlreadyApplied(bool applied) { m_alreadyApplied = applied ? 1 : 0; }
    // Gives the command the text a stack shows, if it was made without one.
    void nameForStack();

    // The operation's node: guarded pointer, then by id from it outward, then through the registry of
    // open documents; null when nowhere.
    Node *findNode(const QUuid &id) const;
    Node *node() const { return findNode(m_nodeId); }

private:
    void noteReached(Node *target) const;

    QUuid m_nodeId;
    QUuid m_documentId;
    QPointer<Node> m_node;
    int m_alreadyApplied = 0;
};

// While one lives, the operations that run note the nodes they reach, before and after they change
// them, so that the consistency pass after an undo or redo can repair only what the step changed.
// The innermost of nested ones collects.
class ReachedNodes
{
public:
    ReachedNodes();
    ~ReachedNodes();
    ReachedNodes(const ReachedNodes &) = delete;
    ReachedNodes &operator=(const ReachedNodes &) = delete;

    static void note(Node *node);
    static void noteWholeDocument();
    static void noteChanges(int changes);
    static bool isCollecting() { return s_current != nullptr; }

    // In the order first reached; nodes deleted since are null.
    const QVector<QPointer<Node>> &nodes() const { return m_nodes; }
    bool wholeDocument() const { return m_wholeDocument; }
    // The NodeOp::TreeChange bits of the operations that ran.
    int changes() const { return m_changes; }

private:
    static ReachedNodes *s_current;
    ReachedNodes *m_outer;
    QVector<QPointer<Node>> m_nodes;
    // Where each node sits in m_nodes.
    QHash<const Node *, int> m_seen;
    bool m_wholeDocument = false;
    int m_changes = 0;
};

} // namespace Velto::Document
