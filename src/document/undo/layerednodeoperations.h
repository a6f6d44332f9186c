/*
 * Undo commands for inserting, deleting and renaming a layer. NodeOp's redo() and undo() look the
 * node up by id and pass it to redo_p or undo_p, so these classes store only layer numbers and a
 * name.
 */
#pragma once

#include "document/undo/nodeop.h"

// The layer edits of a layered node; none merges with another.

namespace Velto::Document {

class LayeredNodeInsertLayerOp : public NodeOp
{
public:
    LayeredNodeInsertLayerOp(Node *node, int beforeLayerNo, int templateLayerNo);
    void redo_p(Node *node) override;
    void undo_p(Node *node) override;
    // Makes NodeOp::noteReached flag the whole document, before and after the change, while a
    // ReachedNodes collects.
    bool reachesWholeDocument() const override { return true; }
    int opCode() const override { return 51; }
    QString className() const override;
    QString text() const override;
    void dispatch(NodeOpVisitor &visitor) override;

    int beforeLayerNo() const { return m_beforeLayerNo; }
    int templateLayerNo() const { return m_templateLayerNo; }

private:
    int m_beforeLayerNo;
    int m_templateLayerNo;
};

class LayeredNodeDeleteLayerOp : public NodeOp
{
public:
    LayeredNodeDeleteLayerOp(Node *node, int layer);
    void redo_p(Node *node) override;
    void undo_p(Node *node) override;
    bool reachesWholeDocument() const override { return true; }
    int opCode() const override { return 52; }
    QString className() const override;
    QString text() const override;
    void dispatch(NodeOpVisitor &visitor) override;

    int layer() const { return m_layer; }

private:
    int m_layer;
};

class LayeredNodeSetLayerNameOp : public NodeOp
{
public:
    LayeredNodeSetLayerNameOp(Node *node, int layer, const QString &name);
    void redo_p(Node *node) override;
    // One body serves both directions, so redo_p has to leave the name it replaced in m_name.
    void undo_p(Node *node) override { redo_p(node); }
    // NodeOp::treeChangesOf doesn't list 53, so even a rename counts as ChangesTrees.
    int opCode() const override { return 53; }
    QString className() const override;
    QString text() const override;
    void dispatch(NodeOpVisitor &visitor) override;

    int layer() const { return m_layer; }
    QString name() const { return m_name; }

private:
    int m_layer;
    QString m_name;
};

} // namespace Velto::Document
