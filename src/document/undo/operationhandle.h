#pragma once

#include <QPointer>
#include <QString>

namespace Velto::VeltoUtil {

class OperationStack;

// The counted body of an operation handle: opens a named macro on an idle stack when made and closes
// the macro it opened when the last handle lets it go.
class OperationHandleObj
{
public:
    OperationHandleObj(OperationStack *stack, const QString &name, bool waitCursor);
    virtual ~OperationHandleObj();

    int count = 1;

    // Whether this body opened a macro (and so must close it).
    bool hasOpenedMacro() const { return m_opened; }

private:
    bool m_waitCursor;
    QPointer<OperationStack> m_stack;
    bool m_opened = false;
};

// Keeps a named undo macro open while any copy of it lives, so that every edit made meanwhile is one
// undo step. Made by OperationStack::createOperationHandle; copies share the macro.
class OperationHandle
{
public:
    OperationHandle() = default;
    // An empty handle for a null stack.
    OperationHandle(OperationStack *stack, const QString &name, bool waitCursor);
    OperationHandle(const OperationHandle &other);
    OperationHandle &operator=(const OperationHandle &other);
    virtual ~OperationHandle();

    bool isEmpty() const { return !m_obj; }
    // Whether the handle holds an open macro.
    bool hasOpenedMacro() const { return m_obj && m_obj->hasOpenedMacro(); }

private:
    void release();

    OperationHandleObj *m_obj = nullptr;
};

} // namespace Velto::VeltoUtil
