#include "document/undo/undostack.h"

#include "document/undo/nodeop.h"

#include <QHash>
#include <QUndoCommand>
#include <QUndoStack>

#include <typeinfo>

namespace Velto::OpMan {

namespace {

// Raises a counter for the life of the scope, also when a command throws.
class CounterScope
{
public:
    explicit CounterScope(int &counter)
        : m_counter(counter)
    {
        ++m_counter;
    }
    ~CounterScope() { --m_counter; }

private:
    int &m_counter;
};

// The command as one node's operation, or null. The answer is kept per dynamic type: a cast searches
// the operation's class graph, comparing type names on the way, and a large paste pushes tens of
// thousands of operations of a few dozen types.
Document::NodeOp *asNodeOp(QUndoCommand *command)
{
    thread_local QHash<const std::type_info *, bool> known;
    const std::type_info *type = &typeid(*command);
    auto found = known.constFind(type);
    if (found == known.constEnd())
        found = known.insert(type, dynamic_cast<Document::NodeOp *>(command) != nullptr);
    return found.value() ? static_cast<Document::NodeOp *>(command) : nullptr;
}

} // namespace

// One undo step made of a command and the commands pushed while it was first applied. It is pushed
// already applied, so the Qt stack's first redo() does nothing.
class JoinedStep : public QUndoCommand
{
public:
    JoinedStep(UndoStack *stack, QUndoCommand *first, const QList<QUndoCommand *> &joined)
        : QUndoCommand(first->text())
        , m_stack(stack)
        , m_first(first)
        , m_joined(joined)
    { }
    ~JoinedStep() override
    {
        qDeleteAll(m_joined);
        delete m_first;
    }

    void redo() override
    {
        if (m_applied) {
            m_applied = false;
            return;
        }
        {
            CounterScope replay(m_joined.isEmpty() ? m_unused : m_stack->m_replaying);
            m_first->redo();
        }
        for (QUndoCommand *command : qAsConst(m_joined))
            command->redo();
    }

    void undo() override
    {
        for (int i = m_joined.size() - 1; i >= 0; --i)
            m_joined.at(i)->undo();
        CounterScope replay(m_joined.isEmpty() ? m_unused : m_stack->m_replaying);
        m_first->undo();
    }

    // A step without joined commands merges as its command does.
    int id() const override { return m_joined.isEmpty() ? m_first->id() : -1; }

    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *step = dynamic_cast<const JoinedStep *>(other);
        if (!step || !m_joined.isEmpty() || !step->m_joined.isEmpty() || !m_first->mergeWith(step->m_first))
            return false;
        setText(m_first->text());
        return true;
    }

private:
    UndoStack *m_stack;
    QUndoCommand *m_first;
    QList<QUndoCommand *> m_joined;
    bool m_applied = true;
    int m_unused = 0;
};

UndoStack::UndoStack(QObject *owner)
    : OperationStack(owner)
    , m_stack(new QUndoStack)
{
    m_stack->setActive(true);
    connect(m_stack, &QUndoStack::canRedoChanged, this, &OperationStack::canRedoChanged);
    connect(m_stack, &QUndoStack::canUndoChanged, this, &OperationStack::canUndoChanged);
    connect(m_stack, &QUndoStack::cleanChanged, this, &OperationStack::cleanChanged);
    connect(m_stack, &QUndoStack::indexChanged, this, &OperationStack::indexChanged);
    connect(m_stack, &QUndoStack::redoTextChanged, this, &OperationStack::redoTextChanged);
    connect(m_stack, &QUndoStack::undoTextChanged, this, &OperationStack::undoTextChanged);
}

UndoStack::~UndoStack()
{
    qDeleteAll(m_joined);
    delete m_stack;
}

bool UndoStack::canUndo() const
{
    return m_stack->canUndo();
}

bool UndoStack::canRedo() const
{
    return m_stack->canRedo();
}

void UndoStack::redo()
{
    // Like the Qt stack, nothing is redone in the middle of a macro.
    if (isInMacro())
        return;
    CounterScope depth(m_redoDepth);
    m_stack->redo();
}

void UndoStack::undo()
{
    if (isInMacro())
        return;
    CounterScope depth(m_undoDepth);
    m_stack->undo();
}

QString UndoStack::undoText() const
{
    return m_stack->undoText();
}

QString UndoStack::redoText() const
{
    return m_stack->redoText();
}

void UndoStack::push(QUndoCommand *command)
{
    if (!command)
        return;
    if (m_firstApply > 0) {
        try {
            command->redo();
        } catch (...) {
            delete command;
            throw;
        }
        m_joined.append(command);
        return;
    }

    QList<QUndoCommand *> joined;
    try {
        CounterScope apply(m_firstApply);
        command->redo();
    } catch (...) {
        // What was applied stays applied, but nothing of it is recorded.
        qDeleteAll(m_joined);
        m_joined.clear();
        delete command;
        throw;
    }
    joined.swap(m_joined);

    openPendingMacros();
    auto *op = asNodeOp(command);
    // The stack shows the names of its top-level commands only.
    if (op && m_openMacros == 0)
        op->nameForStack();
    if (op && joined.isEmpty()) {
        op->setAlreadyApplied(true);
        m_stack->push(op);
    } else {
        m_stack->push(new JoinedStep(this, command, joined));
    }
}

void UndoStack::clear()
{
    m_stack->clear();
    m_pendingMacros.clear();
    m_openMacros = 0;
}

void UndoStack::beginMacro(const QString &text)
{
    m_pendingMacros.append(text);
}

void UndoStack::endMacro()
{
    if (!m_pendingMacros.isEmpty()) {
        m_pendingMacros.removeLast();
        return;
    }
    if (m_openMacros == 0)
        return;
    --m_openMacros;
    m_stack->endMacro();
}

void UndoStack::openPendingMacros()
{
    // Asked at every push: a large paste pushes hundreds of thousands of operations into one macro.
    if (m_pendingMacros.isEmpty())
        return;
    for (const QString &text : qAsConst(m_pendingMacros)) {
        m_stack->beginMacro(text);
        ++m_openMacros;
    }
    m_pendingMacros.clear();
}

int UndoStack::count() const
{
    return m_stack->count();
}

int UndoStack::index() const
{
    return m_stack->index();
}

const QUndoCommand *UndoStack::command(int index) const
{
    return m_stack->command(index);
}

void UndoStack::withdrawTo(int index)
{
    if (isInMacro() || index < 0 || index >= m_stack->index())
        return;
    while (m_stack->index() > index) {
        const int before = m_stack->index();
        undo();
        if (m_stack->index() == before)
            return;
    }
    // Pushing ends the redo history; a command marked obsolete is then dropped instead of kept.
    auto *end = new QUndoCommand;
    end->setObsolete(true);
    m_stack->push(end);
    // The Qt stack announces nothing for a dropped command.
    emit canRedoChanged(false);
    emit redoTextChanged(QString());
}

} // namespace Velto::OpMan
