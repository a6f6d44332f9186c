/*
 * Forwards a view's requests for Undo and Redo menu entries and for focus tracking to the
 * operation manager, which it looks up through the owning container on each call.
 */
#include "app/opman/opstackuicontainer.h"

#include "app/container/container.h"
#include "app/opman/operationmanager.h"

#include <QWidget>

namespace Velto::OpMan {

namespace {

// Null when the owner is gone or is not a Container, since qobject_cast yields null for both;
// callers then do nothing.
OperationManager *operationManagerOf(QObject *owner)
{
    auto *container = qobject_cast<VeltoBase::Container *>(owner);
    return container ? container->operationManager : nullptr;
}

} // namespace

OpStackUIContainer::OpStackUIContainer(QObject *container)
    : m_owner(container)
{ }

OpStackUIContainer::~OpStackUIContainer() = default;

void OpStackUIContainer::addUndoRedoToMenu(QMenu *menu, bool skip)
{
    if (OperationManager *manager = operationManagerOf(m_owner))
        manager->addUndoRedoToMenu(this, menu, skip);
}

void OpStackUIContainer::addUndoRedoToPieMenu(UIUtil::PieMenu *menu, bool skip)
{
    if (OperationManager *manager = operationManagerOf(m_owner))
        manager->addUndoRedoToPieMenu(this, menu, skip);
}

void OpStackUIContainer::registerFocusWidgets(QWidget *frame, QWidget *focusWidget, bool flag)
{
    OperationManager *manager = operationManagerOf(m_owner);
    if (!manager || !frame)
        return;
    // A cross-cast: this class is no QObject itself, but a view derived from it may also inherit
    // one.
    QObject *view = dynamic_cast<QObject *>(this);
    if (!view)
        view = frame;
    manager->trackObjectFocus(view, frame, flag ? 1 : 0);
    // The frame's switcher already covers a focus widget inside it.
    if (focusWidget && focusWidget != frame && !frame->isAncestorOf(focusWidget))
        manager->trackObjectFocus(view, focusWidget, flag ? 1 : 0);
}

} // namespace Velto::OpMan
