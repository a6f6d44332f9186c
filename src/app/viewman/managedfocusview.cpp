/*
 * Forwards a view's focus tracking to the view manager of its window, looked up through the
 * container at each call.
 */
#include "app/viewman/managedfocusview.h"

#include "app/container/container.h"
#include "app/viewman/viewmanager.h"

#include <QFrame>

namespace Velto::ViewMan {

ManagedFocusView::ManagedFocusView(QObject *container)
    : m_container(container)
{ }

ManagedFocusView::~ManagedFocusView() = default;

void ManagedFocusView::trackFocus(QFrame *frame, QWidget *focusWidget, int mode)
{
    // The cast gives null both for a destroyed container and for an object of another class.
    auto *container = qobject_cast<VeltoBase::Container *>(m_container.data());
    if (container && container->viewManager)
        container->viewManager->trackObjectFocus(frame, focusWidget, mode);
}

} // namespace Velto::ViewMan
