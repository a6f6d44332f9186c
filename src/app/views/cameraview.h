#pragma once

#include <QPointer>

class QMenu;
class QObject;
class QWidget;

namespace Velto::UIUtil {
class PieMenu;
}
namespace Velto::VeltoBase {
class Container;
}

namespace Velto::CameraMan {

// What the camera manager asks of the focused view: zoom, rotation, tilt and the 3D view.
// The view holds the window's container only through a guarded pointer: a view that outlives it
// reaches no manager.
class CameraView
{
public:
    explicit CameraView(VeltoBase::Container *container);
    virtual ~CameraView();

    // While `frame` or `focusWidget` has the focus, the manager acts on this view.
    void trackFocus(QWidget *frame, QWidget *focusWidget, bool flag = true);

    // The entries the manager offers in the context menu (pie menu) of the view, told whether the
    // view refuses edits; none until the manager contributes its own.
    virtual void addCameraMenuEntries(QMenu *menu, bool readOnly);
    virtual void addCameraPieMenuItems(UIUtil::PieMenu *menu, bool readOnly);
    virtual bool isThreeDEnabled() { return false; }

private:
    QPointer<VeltoBase::Container> m_container;
};

} // namespace Velto::CameraMan
