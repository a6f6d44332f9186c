#pragma once

#include "document/undo/operationstack.h"

#include <QList>
#include <QStringList>

class QUndoStack;

namespace Velto::OpMan {

class JoinedStep;

// The operation stack over a Qt undo stack.
//
// Two rules keep the history free of surprises:
// - A macro is opened on the Qt stack only when the first command is pushed into it, so a macro in
//   which nothing happened leaves no step, no redo entry and the redo entries before it intact.
// - A command pushed while another is applied for the first time (a setter called by that command,
//   or a reaction to its signals) is applied at once and joins the step of the other one: one undo
//   reverts both, the joined commands first, in reverse order. When the step is redone or undone,
//   the edits its first command makes through setters are not applied again, since the joined
//   commands replay them.
class UndoStack : public VeltoUtil::OperationStack
{
public:
    explicit UndoStack(QObject *owner = nullptr);
    ~UndoStack() override;

    bool canUndo() const override;
    bool canRedo() const override;
    void redo() override;
    void undo() override;
    QString undoText() const override;
    QString redoText() const override;
    void push(QUndoCommand *command) override;
    void clear() override;
    void beginMacro(const QString &text) override;
    void endMacro() override;
    int count() const override;
    int index() const override;
    const QUndoCommand *command(int index) const override;
    void withdrawTo(int index) override;

    // For views of the history (QUndoView).
    QUndoStack *qtStack() const { return m_stack; }
    // True while a joined step replays its first command: the edits that command makes through
    // setters are dropped, as its joined commands replay them.
    bool dropsJoinedEdits() const override { return m_replaying != 0; }
    // Whether a macro is open, opened on the Qt stack or waiting for its first command.
    bool isInMacro() const { return m_openMacros != 0 || !m_pendingMacros.isEmpty(); }
    // How many macros are open, opened on the Qt stack or waiting.
    int macroDepth() const { return m_openMacros + m_pendingMacros.size(); }

private:
    friend class JoinedStep;

    void openPendingMacros();

    QUndoStack *m_stack;
    QStringList m_pendingMacros;
    int m_openMacros = 0;
    int m_firstApply = 0;
    int m_replaying = 0;
    QList<QUndoCommand *> m_joined;
};

} // namespace Velto::OpMan
