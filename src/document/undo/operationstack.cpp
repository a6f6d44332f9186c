/*
 * Funnels the stack's six specific change signals into changed(), so that a listener which only
 * needs to refresh can connect once; a step that emits several of them emits changed() as many
 * times. It also hands out macro handles.
 */
#include "document/undo/operationstack.h"

#include "document/undo/operationhandle.h"

namespace Velto::VeltoUtil {

OperationStack::OperationStack(QObject *owner)
    : QObject(owner)
{
    // The slot is overloaded, so qOverload names the version matching the signal's argument; the
    // argument itself is dropped.
    connect(this, &OperationStack::canRedoChanged, this, qOverload<bool>(&OperationStack::onXXXChanged));
    connect(this, &OperationStack::canUndoChanged, this, qOverload<bool>(&OperationStack::onXXXChanged));
    connect(this, &OperationStack::cleanChanged, this, qOverload<bool>(&OperationStack::onXXXChanged));
    connect(this, &OperationStack::indexChanged, this, qOverload<int>(&OperationStack::onXXXChanged));
    connect(this, &OperationStack::redoTextChanged, this,
        qOverload<const QString &>(&OperationStack::onXXXChanged));
    connect(this, &OperationStack::undoTextChanged, this,
        qOverload<const QString &>(&OperationStack::onXXXChanged));
}

OperationStack::~OperationStack() = default;

OperationHandle OperationStack::createOperationHandle(const QString &name, bool waitCursor)
{
    // The macro lives as long as the returned handle and its copies: a caller that discards the
    // result closes it at once.
    return OperationHandle(this, name, waitCursor);
}

void OperationStack::onXXXChanged(bool)
{
    emit changed();
}

void OperationStack::onXXXChanged(int)
{
    emit changed();
}

void OperationStack::onXXXChanged(const QString &)
{
    emit changed();
}

void OperationStack::onXXXChanged()
{
    emit changed();
}

} // namespace Velto::VeltoUtil
