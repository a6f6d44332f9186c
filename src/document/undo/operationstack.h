#pragma once

#include <QObject>
#include <QString>

class QUndoCommand;

namespace Velto::VeltoUtil {

class OperationHandle;

// What an editor needs of an undo stack: commands, named macros through handles, change signals and a
// busy state. While the stack is busy (an undo or redo in progress, or the operation manager running
// one) edits made by the commands themselves are applied without being recorded and open no macros.
class OperationStack : public QObject
{
    Q_OBJECT

public:
    explicit OperationStack(QObject *owner = nullptr);
    ~OperationStack() override;

    // A handle that keeps a macro named `name` open for its life; see OperationHandle.
    virtual OperationHandle createOperationHandle(const QString &name, bool waitCursor);
    virtual bool canUndo() const = 0;
    virtual bool canRedo() const = 0;
    virtual void redo() = 0;
    virtual void undo() = 0;
    virtual QString undoText() const = 0;
    virtual QString redoText() const = 0;
    // Applies the command at once and keeps it.
    virtual void push(QUndoCommand *command) = 0;
    virtual void clear() = 0;
    virtual void beginMacro(const QString &text) = 0;
    virtual void endMacro() = 0;
    virtual int count() const = 0;
    virtual int index() const = 0;
    virtual const QUndoCommand *command(int index) const = 0;
    // Undoes the steps above `index` and forgets them, so that nothing is left to redo: for work the
    // user withdraws rather than undoes (an idea made and left without a title). Nothing happens
    // inside a macro or when `index` is not below the current index.
    virtual void withdrawTo(int index) = 0;

    // Set by the operation manager around the undo and redo it runs.
    int running() const { return m_running; }
    void setRunning(int running) { m_running = running; }
    int redoDepth() const { return m_redoDepth; }
    int undoDepth() const { return m_undoDepth; }
    bool isBusy() const { return m_running != 0 || m_redoDepth != 0 || m_undoDepth != 0; }
    // Whether edits that commands make through setters are dropped just now instead of applied.
    virtual bool dropsJoinedEdits() const { return false; }

signals:
    void canRedoChanged(bool canRedo);
    void canUndoChanged(bool canUndo);
    void cleanChanged(bool clean);
    void indexChanged(int index);
    void redoTextChanged(const QString &text);
    void undoTextChanged(const QString &text);
    // Any of the six above.
    void changed();

protected slots:
    void onXXXChanged(bool);
    void onXXXChanged(int);
    void onXXXChanged(const QString &);
    void onXXXChanged();

protected:
    int m_running = 0;
    int m_redoDepth = 0;
    int m_undoDepth = 0;
};

} // namespace Velto::VeltoUtil
