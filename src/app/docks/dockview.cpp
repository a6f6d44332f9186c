/*
 * Supplies an empty default list of tool-bar keys and passes focus tracking on to the container's
 * dock-widget manager.
 */
#include "app/docks/dockview.h"

#include "app/container/container.h"
#include "app/docks/dockwidgetmanager.h"

namespace Velto::DockWidgetMan {

DockView::DockView(VeltoBase::Container *container)
    : m_container(container)
{ }

DockView::~DockView() = default;

QList<int> DockView::toolBarKeys()
{
    return {};
}

void DockView::trackFocus(QObject *frame, QWidget *focusWidget, int flag)
{
    // The guarded pointer is null once the container is deleted; the call is then dropped.
    if (m_container && m_container->dockWidgetManager)
        m_container->dockWidgetManager->trackObjectFocus(frame, focusWidget, flag);
}

} // namespace Velto::DockWidgetMan
