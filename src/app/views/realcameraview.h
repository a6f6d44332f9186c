#pragma once

#include <QPointer>

class QImage;
class QMenu;
class QObject;
class QWidget;

namespace Velto::UIUtil {
class PieMenu;
}
namespace Velto::VeltoBase {
class Container;
}

namespace Velto::RealCameraMan {

// What the camera-photo tool asks of the focused view: photos taken into ideas.
// The view holds the window's container only through a guarded pointer: a view that outlives it
// reaches no manager.
class RealCameraView
{
public:
    explicit RealCameraView(VeltoBase::Container *container);
    virtual ~RealCameraView();

    // While `frame` or `focusWidget` has the focus, the manager acts on this view.
    void trackFocus(QWidget *frame, QWidget *focusWidget, bool flag = true);

    // A photo taken into the document.
    virtual bool canAddImage() { return false; }
    virtual void addImage(const QImage &) { }

private:
    QPointer<VeltoBase::Container> m_container;
};

} // namespace Velto::RealCameraMan
