#pragma once

class QObject;
class QWidget;

namespace Velto::VeltoBase {
class Container;
}

namespace Velto::VeltoApp {

// Lets the container's manager of `managerId` follow `frame` while `frame` or `focusWidget` has the
// focus. The view interfaces of managers that live above this module reach them this way; nothing
// happens without the container or that manager.
void trackManagerFocus(
    VeltoBase::Container *container, int managerId, QObject *frame, QWidget *focusWidget, bool flag);

} // namespace Velto::VeltoApp
