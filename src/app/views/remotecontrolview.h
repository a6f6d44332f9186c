#pragma once

namespace Velto::RemoteControlMan {

// What the remote-control manager asks of the focused view. The implementer is a QObject with the
// signals selectionChanged() and stateChanged(), which the manager follows while the view has the focus.
class RemoteControlView
{
public:
    virtual ~RemoteControlView() = default;

    // The manager calls it with false when it stops following the view.
    virtual void setRemoteControlActive(bool active) = 0;
};

} // namespace Velto::RemoteControlMan
