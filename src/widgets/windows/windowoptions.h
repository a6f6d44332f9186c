#pragma once

class QObject;

namespace Velto::VeltoWidgets {

// The general options that every main window follows: tool-button labels ("usestextlabel"), movable
// tool bars ("dockwindowsmovable") and the status bar ("showstatusbar"). They belong to the
// application shell, which installs its options here when its environment is made. Setters write
// only a changed value; a write reaches every window through the signaller.
class WindowOptions
{
public:
    virtual bool usesTextLabel() const = 0;
    virtual void setUsesTextLabel(bool value) = 0;
    virtual bool dockWindowsMovable() const = 0;
    virtual void setDockWindowsMovable(bool value) = 0;
    virtual bool showStatusBar() const = 0;
    virtual void setShowStatusBar(bool value) = 0;
    // Emits usesTextLabelChanged(bool) and dockWidgetsMovableChanged(bool) when the stored option
    // changes; null when the options cannot announce changes.
    virtual QObject *windowOptionsSignaller() = 0;

    // The installed options, or null; windows made without them keep labels off, tool bars locked and
    // the status bar shown, and store nothing.
    static WindowOptions *installed();
    // Null uninstalls.
    static void install(WindowOptions *options);

protected:
    // Never deleted through the interface.
    ~WindowOptions() = default;
};

} // namespace Velto::VeltoWidgets
