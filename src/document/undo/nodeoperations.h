#pragma once

#include "document/core/node.h"
#include "document/undo/nodeop.h"

#include <QRectF>
#include <QVector>

// The generic operations of every node. The swap operations (id, title, state, signal blocking,
// positions) have one body for redo and undo: apply the stored value and keep the one it replaced.

namespace Velto::Document {

class NodeIdOp : public NodeOp
{
public:
    NodeIdOp(Node *node, const QUuid &id);
    void redo_p(Node *node) override;
    void undo_p(Node *node) override { redo_p(node); }
    int opCode() const override { return IdOp; }
    QString className() const override;
    QString text() const override;
    void dispatch(NodeOpVisitor &visitor) override;

private:
    QUuid m_id;
};

class NodeNameOp : public NodeOp
{
public:
    NodeNameOp(Node *node, const QString &title);
    void redo_p(Node *node) override;
    void undo_p(Node *node) override { redo_p(node); }
    int opCode() const override { return NameOp; }
    QString className() const override;
    QString text() const override;
    void dispatch(NodeOpVisitor &visitor) override;

private:
    QString m_title;
};

class NodeStateOp : public NodeOp
{
public:
    NodeStateOp(Node *node, int state);
    void redo_p(Node *node) override;
    void undo_p(Node *node) override { redo_p(node); }
    int opCode() const override { return StateOp; }
    QString className() const override;
    QString text() const override;
    void dispatch(NodeOpVisitor &visitor) override;

private:
    int m_state;
};

// With `wholeSubtree`, one operation stands for the node and everything below it: it switches the
// nodes whose state differs (in tree order, announcing each node it unblocks) and its undo switches
// back the same nodes in reverse order, as a run of single operations would.
class NodeBlockSignalsOp : public NodeOp
{
public:
    NodeBlockSignalsOp(Node *node, bool on, int hint, bool wholeSubtree = false);
    void redo_p(Node *node) override;
    void undo_p(Node *node) override;
    int opCode() const override { return BlockSignalsOp; }
    QString className() const override;
    QString text() const override;
    void dispatch(NodeOpVisitor &visitor) override;

private:
    bool m_on;
    int m_hint;
    bool m_wholeSubtree;
    QVector<QPointer<Node>> m_switched;
};

// Pushed on the parent-to-be. Undo keeps what the child held beside the document's steps, and redo
// gives it back to the child made again.
class NodeCreateChildOp : public NodeOp
{
public:
    NodeCreateChildOp(Node *parent, int typeCode, const QUuid &childId);
    ~NodeCreateChildOp() override;
    void redo_p(Node *node) override;
    void undo_p(Node *node) override;
    int opCode() const override { return CreateChildOp; }
    Node *partner(Node *target) const override { return target->childById(m_childId); }
    QString className() const override;
    QString text() const override;
    void dispatch(NodeOpVisitor &visitor) override;

    int typeCode() const { return m_typeCode; }
    QUuid childId() const { return m_childId; }
    // The place among the children to make the child in again (see Node::createChild_p).
    void setSlot(int slot) { m_slot = slot; }

private:
    QUuid m_childId;
    int m_typeCode;
    int m_slot = -1;
    NodeOpVector m_keptOps;
};

// Pushed on the parent. Redo records the operations that rebuild the child, then removes it; undo
// replays them, so the child comes back with its id, state, title and subtree.
class NodeDeleteChildOp : public NodeOp
{
public:
    NodeDeleteChildOp(Node *parent, const QUuid &childId);
    ~NodeDeleteChildOp() override;
    void redo_p(Node *node) override;
    void undo_p(Node *node) override;
    int opCode() const override { return DeleteChildOp; }
    Node *partner(Node *target) const override { return target->childById(m_childId); }
    QString className() const override;
    QString text() const override;
    void dispatch(NodeOpVisitor &visitor) override;

    QUuid childId() const { return m_childId; }
    const NodeOpVector &rebuildOps() const { return m_rebuildOps; }

private:
    QUuid m_childId;
    NodeOpVector m_rebuildOps;
};

class NodeSetAllCoordsOp : public NodeOp
{
public:
    NodeSetAllCoordsOp(Node *node, int layer, PositionList positions, const QRectF &rect);
    void redo_p(Node *node) override;
    void undo_p(Node *node) override { redo_p(node); }
    // Two in a row on one node are one step: undo returns to the values before the first.
    bool mergeWith(const QUndoCommand *other) override;
    int opCode() const override { return SetAllCoordsOp; }
    bool reachesWholeDocument() const override { return true; }
    QString className() const override;
    QString text() const override;
    void dispatch(NodeOpVisitor &visitor) override;

    int layer() const { return m_layer; }
    PositionMap positions() const { return m_positions.toMap(); }
    QRectF rect() const { return m_rect; }

private:
    int m_layer;
    PositionList m_positions;
    QRectF m_rect;
};

// Shared by the connect and disconnect operations: the two nodes by id and the two signatures.
class NodeConnectionOp : public NodeOp
{
public:
    NodeConnectionOp(
        Node *node, Node *sender, const char *signal, Node *receiver, const char *slot, const QString &text);

    QUuid senderId() const { return m_senderId; }
    QUuid receiverId() const { return m_receiverId; }
    QString signal() const { return m_signal; }
    QString slot() const { return m_slot; }

protected:
    // Connects (or disconnects) what is found; connect_p ignores a missing node.
    void apply(Node *node, bool connect);

private:
    QUuid m_senderId;
    QString m_signal;
    QUuid m_receiverId;
    QString m_slot;
};

class NodeConnectToOp : public NodeConnectionOp
{
public:
    NodeConnectToOp(Node *node, Node *sender, const char *signal, Node *receiver, const char *slot);
    void redo_p(Node *node) override;
    void undo_p(Node *node) override;
    int opCode() const override { return ConnectToOp; }
    QString className() const override;
    QString text() const override;
    void dispatch(NodeOpVisitor &visitor) override;
};

class NodeDisconnectFromOp : public NodeConnectionOp
{
public:
    NodeDisconnectFromOp(Node *node, Node *sender, const char *signal, Node *receiver, const char *slot);
    void redo_p(Node *node) override;
    void undo_p(Node *node) override;
    int opCode() const override { return DisconnectFromOp; }
    QString className() const override;
    QString text() const override;
    void dispatch(NodeOpVisitor &visitor) override;
};

} // namespace Velto::Document
