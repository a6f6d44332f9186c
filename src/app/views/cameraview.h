#pragma once

#include <QPointF>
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

// What the camera and animation managers ask of the focused view: zoom, fit, the 3D view, tilt,
// rotation and its centre. Every operation has a harmless default, so a view overrides only what it
// supports. Zoom is a factor (1.0 is 100 %), angles are hundredths of a degree, the rotation centre
// is in the view's scene coordinates. The view holds the window's container only through a guarded pointer: a
// view that outlives it reaches no manager.
class CameraView
{
public:
    explicit CameraView(VeltoBase::Container *container);
    virtual ~CameraView();

    // While `frame` or `focusWidget` has the focus, the manager acts on this view.
    void trackFocus(QWidget *frame, QWidget *focusWidget, bool flag = true);

    // The entries the manager offers in the context menu (pie menu) of the view, told whether the
    // view refuses edits; nothing once the window's manager is gone.
    virtual void addCameraMenuEntries(QMenu *menu, bool readOnly);
    virtual void addCameraPieMenuItems(UIUtil::PieMenu *menu, bool readOnly);

    virtual bool canZoom() { return false; }
    // One step, never beyond maxZoom() or below minZoom().
    virtual void zoomIn() { }
    virtual void zoomOut() { }
    virtual void findRotationCenter() { }
    virtual bool canFindRotationCenter() { return false; }
    // A zoom factor that can be shown and set.
    virtual bool hasZoom() { return false; }
    virtual double zoom() { return 1.0; }
    virtual void setZoom(double) { }
    // Zooms and scrolls so that the whole map is visible.
    virtual void zoomToFit() { }
    virtual bool canZoomToFit() { return false; }
    virtual double maxZoom() { return 10.0; }
    virtual double minZoom() { return 0.1; }
    virtual bool isThreeDEnabled() { return false; }
    virtual void setThreeDEnabled(bool) { }
    virtual bool canRotate() { return false; }
    virtual bool canTilt() { return false; }
    virtual void rotate(int) { }
    virtual void rotate(double) { }
    virtual void tilt(int) { }
    virtual void tilt(double) { }
    virtual double rotation() { return 0.0; }
    virtual double tilt() { return 0.0; }
    virtual void setRotationCenter(const QPointF &) { }
    virtual QPointF rotationCenter() { return QPointF(); }
    virtual bool canAutoRotate() { return false; }
    virtual bool isAutoRotating() { return false; }
    virtual void setAutoRotating(bool) { }
    virtual void centerOn(const QPointF &) { }
    // Scrolls the least distance that shows the point with the margins.
    virtual void ensureVisible(const QPointF &, int, int) { }

    // Stand for signals: a view that is a QObject declares Qt signals of these names, which override
    // them, so a call through the interface emits the view's signal. The managers connect by name.
    virtual void zoomChanged(double) { }
    virtual void threeDEnabledChanged(bool) { }
    virtual void rotChanged(double) { }
    virtual void tiltChanged(double) { }

private:
    QPointer<VeltoBase::Container> m_container;
};

} // namespace Velto::CameraMan
