#pragma once

#include "document/undo/nodeop.h"

#include <QVariant>

// The undoable edits of the document variables held by the root node.

namespace Velto::Document {

class RootNodeVariableOp : public NodeOp
{
public:
    RootNodeVariableOp(Node *node, const QString &name, const QString &changedName, const QVariant &value,
        const QString &text);

    QString name() const { return m_name; }
    QString changedName() const { return m_changedName; }
    QVariant value() const { return m_value; }

protected:
    QString m_name;
    QString m_changedName;
    QVariant m_value;
};

class RootNodeAddVariableOp : public RootNodeVariableOp
{
public:
    RootNodeAddVariableOp(Node *node, const QString &name, const QString &changedName, const QVariant &value);
    void redo_p(Node *node) override;
    void undo_p(Node *node) override;
    int opCode() const override { return 33; }
    QString className() const override;
    QString text() const override;
    void dispatch(NodeOpVisitor &visitor) override;
};

class RootNodeRemoveVariableOp : public RootNodeVariableOp
{
public:
    RootNodeRemoveVariableOp(
        Node *node, const QString &name, const QString &changedName, const QVariant &value);
    void redo_p(Node *node) override;
    void undo_p(Node *node) override;
    int opCode() const override { return 34; }
    QString className() const override;
    QString text() const override;
    void dispatch(NodeOpVisitor &visitor) override;
};

// A swap. It also remembers whether the name was held, so that undoing the first value of a name
// removes it again instead of freezing the inherited value into the document.
class RootNodeSetVariableOp : public RootNodeVariableOp
{
public:
    RootNodeSetVariableOp(Node *node, const QString &name, const QString &changedName, const QVariant &value);
    void redo_p(Node *node) override;
    void undo_p(Node *node) override { redo_p(node); }
    int opCode() const override { return 35; }
    QString className() const override;
    QString text() const override;
    void dispatch(NodeOpVisitor &visitor) override;

private:
    bool m_held = true;
};

} // namespace Velto::Document
