#pragma once

#include "app/container/manager.h"
#include "document/core/docguard.h"

#include <QImage>
#include <QPointer>

class QAction;

namespace Velto::UIUtil {
class PieMenu;
}

namespace Velto::RealCameraMan {

class RealCameraView;

struct RealCameraManagerUIWidgets
{
    QPointer<QAction> cameraAction;
};

// Photos from the computer's camera in one document window: the "Camera" action follows the focused
// view that can take a photo, opens the program's camera window, and puts each photo taken there
// into the view that was current when the window was opened.
class RealCameraManager : public VeltoBase::Manager, public DocLib::DocGuard
{
    Q_OBJECT

public:
    static constexpr int managerId = 24;
    // Photos larger than this on a side, or of more pixels than the program decodes, are refused.
    static constexpr int maximumPhotoSide = 16384;

    RealCameraManager(int managerId, VeltoBase::Container *container);
    ~RealCameraManager() override;

    void setupActions(int phase, QMainWindow *window) override;
    void releaseWindow() override { }
    void connectManagers() override;
    void windowAttached() override;
    void windowClosing() override { }
    void announce() override;
    QString name() const override;
    void focusObjectChanged(QObject *object) override;
    void focusObjectUpdated(QObject *object) override;

    QAction *cameraAction() const;
    RealCameraView *cameraView() const;
    // The view the next photo goes to.
    RealCameraView *photoView() const;
    // Puts the item that opens the camera first into a view's pie menu.
    virtual void addPieMenuItems(RealCameraView *view, UIUtil::PieMenu *menu, bool skip);

    // Whether a photo of this size may become part of a document.
    static bool isAcceptablePhoto(const QImage &image);

public slots:
    void docLocked(const QString &owner);
    void docUnlocked(const QString &owner);
    void showCamera();
    void updateButtons() override;
    // True when the photo went into the view that opened the camera.
    bool handleImageCaptured(const QImage &image);

protected slots:
    void onObjectFocusActivated(QObject *object) override;
    void onObjectFocusDeactivated(QObject *object) override;

private:
    void updateButtons(RealCameraView *view, RealCameraManagerUIWidgets *widgets);
    bool canAddTo(QObject *viewObject);

    QPointer<QObject> m_cameraView;
    QPointer<QObject> m_photoView;
    RealCameraManagerUIWidgets *m_widgets;
};

} // namespace Velto::RealCameraMan
