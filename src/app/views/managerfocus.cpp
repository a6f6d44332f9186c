/*
 * Finds a container's manager by its id and hands it the objects whose focus it follows.
 */
#include "app/views/managerfocus.h"

#include "app/container/container.h"
#include "app/container/manager.h"

#include <QWidget>

namespace Velto::VeltoApp {

void trackManagerFocus(
    VeltoBase::Container *container, int managerId, QObject *frame, QWidget *focusWidget, bool flag)
{
    if (!container)
        return;
    // Without a focus widget the frame stands in, or null if the frame is no widget.
    if (auto *manager = dynamic_cast<VeltoBase::Manager *>(container->managerObject(managerId)))
        manager->trackObjectFocus(
            frame, focusWidget ? focusWidget : qobject_cast<QWidget *>(frame), flag ? 1 : 0);
}

} // namespace Velto::VeltoApp
