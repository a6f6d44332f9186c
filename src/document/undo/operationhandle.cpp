/*
 * Groups edits into one undo step by counting the handles that share a body: the body opens the
 * macro when constructed, and the release that brings the count to zero deletes it and so closes
 * the macro. The count is a plain int, so copies must stay on one thread.
 */
#include "document/undo/operationhandle.h"

#include "document/undo/operationstack.h"

#include <QCursor>
#include <QGuiApplication>

namespace Velto::VeltoUtil {

// The cast yields null without a QGuiApplication, so a console program never touches the cursor.
OperationHandleObj::OperationHandleObj(OperationStack *stack, const QString &name, bool waitCursor)
    : m_waitCursor(waitCursor && qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
    , m_stack(stack)
{
    if (m_waitCursor)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // On a busy stack m_opened stays false, so the destructor will not end a macro that this body
    // did not begin.
    if (m_stack && !m_stack->isBusy()) {
        m_stack->beginMacro(name);
        m_opened = true;
    }
}

OperationHandleObj::~OperationHandleObj()
{
    // A macro left open would swallow every later edit into it, so the one opened here is closed
    // even when the stack has become busy meanwhile.
    if (m_opened && m_stack)
        m_stack->endMacro();
    if (m_waitCursor)
        QGuiApplication::restoreOverrideCursor();
}

OperationHandle::OperationHandle(OperationStack *stack, const QString &name, bool waitCursor)
    : m_obj(stack ? new OperationHandleObj(stack, name, waitCursor) : nullptr)
{ }

OperationHandle::OperationHandle(const OperationHandle &other)
    : m_obj(other.m_obj)
{
    if (m_obj)
        ++m_obj->count;
}

OperationHandle &OperationHandle::operator=(const OperationHandle &other)
{
    if (other.m_obj)
        ++other.m_obj->count;
    release();
    m_obj = other.m_obj;
    return *this;
}

OperationHandle::~OperationHandle()
{
    release();
}

void OperationHandle::release()
{
    if (m_obj && --m_obj->count == 0)
        delete m_obj;
    m_obj = nullptr;
}

} // namespace Velto::VeltoUtil
