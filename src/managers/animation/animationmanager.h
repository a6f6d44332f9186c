#pragma once

#include "app/container/manager.h"
#include "document/core/docguard.h"
#include "foundation/animation/animationmanagertaskif.h"

#include <QPointer>
#include <QTimer>

#include <memory>

class QMenu;

namespace Velto::UIUtil {
class PieMenu;
}
namespace Velto::VeltoWidgets {
class AnimatedAction;
}

namespace Velto::AnimMan {

class AnimView;
class Scheduler;

struct AnimationManagerUIWidgets
{
    QPointer<VeltoWidgets::AnimatedAction> autoRotate;
    QPointer<VeltoWidgets::AnimatedAction> autoArrange;
};

// Auto-Rotate and Auto-Arrange of a document window, and the window's animation clock: a scheduler
// stepped by a single-shot timer that re-arms itself so that steps come about every 50 ms and never
// overlap. Arranging acts on the focused AnimView, rotation on the same object as a CameraView.
class AnimationManager : public VeltoBase::Manager, public DocLib::DocGuard, public AnimationManagerTaskIF
{
    Q_OBJECT

public:
    static constexpr int autoArrangeFeature = 78;
    static constexpr int continuousAutoArrangeFeature = 79;
    static constexpr int autoRotateFeature = 80;
    static constexpr int mapMenuId = 10;
    static constexpr int tickPeriod = 50;

    AnimationManager(int managerId, VeltoBase::Container *container);
    ~AnimationManager() override;

    void setupActions(int phase, QMainWindow *window) override;
    void releaseWindow() override;
    void connectManagers() override;
    void windowAttached() override;
    void windowClosing() override;
    void announce() override;
    QString name() const override;
    void managedViewActivated(QObject *view) override;
    void managedViewDeactivated(QObject *view) override;

    Scheduler *scheduler() const override { return m_scheduler.get(); }
    QTimer *tickTimer() const { return m_tickTimer; }
    const AnimationManagerUIWidgets &widgets() const { return *m_widgets; }
    AnimView *currentAnimView() const;
    // The wait before the next tick after a step that took `elapsed` ms.
    static int nextInterval(qint64 elapsed);

    Q_INVOKABLE void addPieMenuEntries(
        Velto::AnimMan::AnimView *view, Velto::UIUtil::PieMenu *pie, bool viewRefusesEdits);
    Q_INVOKABLE void addContextMenuEntries(
        Velto::AnimMan::AnimView *view, QMenu *menu, bool viewRefusesEdits);

public slots:
    void updateButtons() override;
    void toggleRotation(bool on);
    void toggleAnimation(bool on);
    void toggleContinousAutoArrange(bool on);
    void autoArrange();
    void docLocked(const QString &owner);
    void docUnlocked(const QString &owner);

protected slots:
    void tick() override;
    void onObjectFocusActivated(QObject *object) override;
    void onObjectFocusDeactivated(QObject *object) override;

private:
    void updateButtons(AnimView *view, AnimationManagerUIWidgets *record);
    void startClock();
    void stopClockWhenIdle();
    void detach();
    bool lockedByOther() const;

    QPointer<QObject> m_current;
    QPointer<QTimer> m_tickTimer;
    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<AnimationManagerUIWidgets> m_widgets;
};

} // namespace Velto::AnimMan
