#pragma once

#include "app/container/manager.h"
#include "document/core/docguard.h"

#include <QAction>
#include <QPointer>

#include <memory>

class QMenu;

namespace Velto::UIUtil {
class PieMenu;
class ThumbWheel;
} // namespace Velto::UIUtil
namespace Velto::VeltoWidgets {
class AnimatedAction;
class ComboBox;
} // namespace Velto::VeltoWidgets

namespace Velto::CameraMan {

class CameraView;

// The manager's controls; each may be gone or never made (feature off).
struct CameraManagerUIWidgets
{
    QPointer<UIUtil::ThumbWheel> rotateWheel;
    QPointer<UIUtil::ThumbWheel> tiltWheel;
    QPointer<QAction> zoomIn;
    QPointer<QAction> zoomOut;
    QPointer<VeltoWidgets::ComboBox> zoomBox;
    QPointer<QAction> zoomToFit;
    QPointer<VeltoWidgets::AnimatedAction> threeD;
};

// Zoom, zoom to fit, the zoom box, the 3D switch and the tilt and rotate wheels of a document window,
// acting on the focused CameraView. Zoom is a factor (1.0 = 100 %); angles are hundredths of a degree.
class CameraManager : public VeltoBase::Manager, public DocLib::DocGuard
{
    Q_OBJECT

public:
    static constexpr int zoomFeature = 90;
    static constexpr int zoomFactorFeature = 91;
    static constexpr int threeDViewFeature = 107;
    static constexpr int thumbWheelsFeature = 108;
    static constexpr int viewMenuId = 2;
    static constexpr int mapMenuId = 10;

    CameraManager(int managerId, VeltoBase::Container *container);
    ~CameraManager() override;

    void setupActions(int phase, QMainWindow *window) override;
    void releaseWindow() override;
    void connectManagers() override;
    void windowAttached() override;
    void windowClosing() override;
    void announce() override;
    QString name() const override;
    void managedViewActivated(QObject *view) override;
    void managedViewDeactivated(QObject *view) override;

    const CameraManagerUIWidgets &widgets() const { return *m_widgets; }
    // Null when none is focused or it is gone.
    CameraView *currentCameraView() const;

    Q_INVOKABLE void addPieMenuEntries(
        Velto::CameraMan::CameraView *view, Velto::UIUtil::PieMenu *pie, bool viewRefusesEdits);
    Q_INVOKABLE void addContextMenuEntries(
        Velto::CameraMan::CameraView *view, QMenu *menu, bool viewRefusesEdits);

public slots:
    void updateButtons() override;
    void zoomIn();
    void zoomOut();
    void zoomToFit();
    void setZoom(const QString &text);
    void flatView();
    void findRotationCenter();
    void ensureRotationCenterIsCentered();
    void enableThreeD(bool on);
    void toggleThreeD();
    void handleZoomChanged(double zoom);
    void handleThreeDEnabledChanged(bool on);
    void updateZoomCombo();
    void docLocked(const QString &owner);
    void docUnlocked(const QString &owner);

protected slots:
    void onObjectFocusActivated(QObject *object) override;
    void onObjectFocusDeactivated(QObject *object) override;

private:
    void updateButtons(CameraView *view, CameraManagerUIWidgets *record);
    void updateZoomCombo(CameraView *view, CameraManagerUIWidgets *record);
    void detach();
    void bindWheels(QObject *view);
    bool lockedByOther() const;

    QPointer<QObject> m_current;
    std::unique_ptr<CameraManagerUIWidgets> m_widgets;
    QString m_fitText;
};

} // namespace Velto::CameraMan
