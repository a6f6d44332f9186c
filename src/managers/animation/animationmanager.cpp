/*
 * Drives auto-rotation and auto-arrangement of the focused view and stops the window's clock once
 * nothing needs it. Focus changes set m_current, and a later activation of that same object
 * refreshes the buttons. The actions call slots that switch the view, start or stop the timer and,
 * for rotation, take or release the document lock; they then call updateButtons, which reads the
 * view's state back into the actions. setupActions has to run phase 0 before phase 1, because the
 * second phase places the actions the first one made.
 */
#include "managers/animation/animationmanager.h"

#include "app/container/container.h"
#include "app/container/windowplaces.h"
#include "app/env/appenv.h"
#include "app/options/optionssignaller.h"
#include "app/views/animview.h"
#include "app/views/cameraview.h"
#include "app/widgetset/animatedaction.h"
#include "foundation/animation/scheduler.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "icons/icondatabase.h"
#include "managers/managerhelpers.h"
#include "widgets/focus/logicand.h"
#include "widgets/piemenu/piemenu.h"

#include <QMainWindow>
#include <QMenu>
#include <QMetaMethod>
#include <QTimer>
#include <QToolBar>

namespace Velto::AnimMan {

using FeatureMan::FeatureManager;
using Global::Enums;

namespace {

QIcon icon(const char *name)
{
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    return icons ? icons->icon(QString::fromLatin1(name)) : QIcon();
}

// Casts across from one interface of the object to another. Null comes back for a null view and
// for a view that is no camera.
CameraMan::CameraView *asCamera(AnimView *view)
{
    return dynamic_cast<CameraMan::CameraView *>(view);
}

} // namespace

// The text given to DocGuard must stay equal to name(), with which docLocked and docUnlocked
// compare the lock owner to recognise this manager's own locks.
AnimationManager::AnimationManager(int managerId, VeltoBase::Container *container)
    : VeltoBase::Manager(managerId, container)
    , DocLib::DocGuard(container, tr("AnimationManager"))
    , m_widgets(std::make_unique<AnimationManagerUIWidgets>())
{ }

// The timer is a child object and is deleted only in the QObject base destructor, after
// m_scheduler is gone. Stopping it first rules out a tick in between.
AnimationManager::~AnimationManager()
{
    if (m_tickTimer)
        m_tickTimer->stop();
}

QString AnimationManager::name() const
{
    return tr("AnimationManager");
}

void AnimationManager::releaseWindow()
{ }

void AnimationManager::connectManagers()
{
    ManagerHelpers::connectDocLocks(this);
}

void AnimationManager::windowAttached()
{
    VeltoBase::Manager::windowAttached();
}

void AnimationManager::windowClosing()
{ }

void AnimationManager::announce()
{
    VeltoBase::Manager::announce();
}

AnimView *AnimationManager::currentAnimView() const
{
    return dynamic_cast<AnimView *>(m_current.data());
}

// A lock held by this manager does not count, so a running rotation can still be switched off by
// its own button.
bool AnimationManager::lockedByOther() const
{
    return isDocLocked() && !isLockedByMe();
}

void AnimationManager::setupActions(int phase, QMainWindow *window)
{
    if (!window)
        return;
    AnimationManagerUIWidgets &w = *m_widgets;
    if (phase == 0) {
        VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
        OptionsUI::OptionsSignaller *signaller = env ? env->signaller() : nullptr;
        const bool threeD = env && env->enableThreeDeeView();
        QToolBar *mindMapBar = VeltoBase::windowToolBar(container(), Enums::ToolBarMindMap, window);
        QObject *gateParent = mindMapBar ? static_cast<QObject *>(mindMapBar) : this;
        // Ties an action's visibility to two options: it shows only while both the 3D view and the
        // action's own option are on. The signals feed later changes into LogicAND, and sendOutput
        // passes on the starting state, so with 3D on and auto-rotate off the action starts
        // hidden. The lambda captures locals by reference and must not be kept beyond this block.
        const auto gate = [&](const char *gateName, bool second, auto secondSignal, QAction *action) {
            auto *logic = new UIUtil::LogicAND(gateParent, gateName, threeD, second);
            if (signaller) {
                connect(signaller, &OptionsUI::OptionsSignaller::enableThreeDeeViewChanged, logic,
                    &UIUtil::LogicAND::input1);
                connect(signaller, secondSignal, logic, &UIUtil::LogicAND::input2);
            }
            connect(logic, &UIUtil::LogicAND::output, action, &QAction::setVisible);
            logic->sendOutput();
        };
        if (FeatureManager::isFeatureEnabled(autoRotateFeature)) {
            auto *action = new VeltoWidgets::AnimatedAction("rotatemindmap", tr("Auto-&Rotate"),
                QKeySequence(), window, "autorotateaction", ManagerHelpers::toolIconSize());
            action->setObjectName(QStringLiteral("autorotateaction"));
            action->setCheckable(true);
            action->setWhatsThis(tr("Auto-Rotate the map around the central idea."));
            connect(action, &QAction::toggled, this, &AnimationManager::toggleRotation);
            gate("logicand_autorotate", env && env->enableAutoRotate(),
                &OptionsUI::OptionsSignaller::enableAutoRotateChanged, action);
            w.autoRotate = action;
        }
        if (FeatureManager::isFeatureEnabled(autoArrangeFeature)) {
            auto *action = new VeltoWidgets::AnimatedAction("arrangemindmap", tr("Auto-&Arrange"),
                QKeySequence(), window, "", ManagerHelpers::toolIconSize());
            action->setObjectName(QString());
            // With the continuous feature the action is a switch and reports through toggled;
            // without it the action is a one-shot command and reports through triggered.
            // updateButtons sets a check mark only in the first case.
            if (FeatureManager::isFeatureEnabled(continuousAutoArrangeFeature)) {
                action->setCheckable(true);
                connect(action, &QAction::toggled, this, &AnimationManager::toggleContinousAutoArrange);
            } else {
                action->setCheckable(false);
                connect(action, &QAction::triggered, this, &AnimationManager::autoArrange);
            }
            action->setWhatsThis(tr("Auto-Arrange the map."));
            gate("logicand_autoarrange", env && env->enableAutoArrange(),
                &OptionsUI::OptionsSignaller::enableAutoArrangeChanged, action);
            w.autoArrange = action;
        }
        // A repeated phase 0 replaces clock and scheduler. The old timer is halted before its
        // scheduler goes, and the delete does nothing on the first run, when the pointer is null.
        if (m_tickTimer)
            m_tickTimer->stop();
        m_scheduler = std::make_unique<Scheduler>();
        delete m_tickTimer.data();
        m_tickTimer = new QTimer(this);
        m_tickTimer->setSingleShot(true);
        connect(m_tickTimer, &QTimer::timeout, this, &AnimationManager::tick);
        return;
    }
    if (phase != 1)
        return;
    QToolBar *bar = VeltoBase::windowToolBar(container(), Enums::ToolBarMindMap, window);
    QMenu *menu = VeltoBase::windowMenu(container(), mapMenuId, window);
    for (QAction *action : { static_cast<QAction *>(w.autoRotate), static_cast<QAction *>(w.autoArrange) }) {
        if (!action)
            continue;
        if (bar)
            bar->addAction(action);
        if (menu)
            menu->addAction(action);
    }
}

// Takes the step's own time off the 50 ms period: a step of 12 ms gives a wait of 38, one of
// exactly 50 gives 0, and one of 70 gives 1 instead of a negative interval.
int AnimationManager::nextInterval(qint64 elapsed)
{
    const qint64 rest = tickPeriod - elapsed;
    return rest < 0 ? 1 : static_cast<int>(rest);
}

// Leaves a running timer alone, because restarting it would push the pending tick back by a full
// period.
void AnimationManager::startClock()
{
    if (m_tickTimer && !m_tickTimer->isActive()) {
        m_tickTimer->setSingleShot(true);
        m_tickTimer->start(tickPeriod);
    }
}

// Judges by the check marks, not by the view. QAction updates its mark before it emits toggled, so
// the toggle slots already see the new state here.
void AnimationManager::stopClockWhenIdle()
{
    const bool rotating = m_widgets->autoRotate && m_widgets->autoRotate->isChecked();
    const bool arranging = m_widgets->autoArrange && m_widgets->autoArrange->isChecked();
    // Scheduled steps (an animated arrangement) still need the clock.
    const bool pending = m_scheduler && !m_scheduler->tasks().isEmpty();
    if (!rotating && !arranging && !pending && m_tickTimer)
        m_tickTimer->stop();
}

void AnimationManager::tick()
{
    if (!m_tickTimer)
        return;
    m_tickTimer->stop();
    const qint64 started = Scheduler::now();
    if (m_scheduler)
        m_scheduler->tick();
    const qint64 elapsed = Scheduler::now() - started;
    m_tickTimer->setSingleShot(true);
    m_tickTimer->start(nextInterval(elapsed));
    // Must come after start(), so that the idle check can cancel the tick just armed. The other
    // way round, the clock would run on with nothing to do.
    stopClockWhenIdle();
}

// Rotation holds the document lock from switching on to switching off. Only switching on is
// refused under a foreign lock, so that this manager can still give its own lock back.
void AnimationManager::toggleRotation(bool on)
{
    if (on && lockedByOther())
        return;
    AnimView *view = currentAnimView();
    if (CameraMan::CameraView *camera = asCamera(view)) {
        if (on) {
            lockDoc();
            if (!camera->isAutoRotating()) {
                camera->setAutoRotating(true);
                startClock();
            }
        } else {
            if (isLockedByMe())
                unlockDoc();
            if (camera->isAutoRotating())
                camera->setAutoRotating(false);
            stopClockWhenIdle();
        }
    } else if (!on) {
        // The view went away while rotating: the lock must not outlive it.
        if (isLockedByMe())
            unlockDoc();
        stopClockWhenIdle();
    }
    updateButtons();
}

// Follows the pattern of toggleRotation, lock included, with the view's animation in place of the
// camera rotation. Without a current view it only refreshes the buttons.
void AnimationManager::toggleAnimation(bool on)
{
    if (on && lockedByOther())
        return;
    if (AnimView *view = currentAnimView()) {
        if (on) {
            lockDoc();
            if (!view->isAnimating()) {
                view->startAnimation();
                startClock();
            }
        } else {
            if (isLockedByMe())
                unlockDoc();
            if (view->isAnimating())
                view->stopAnimation();
            stopClockWhenIdle();
        }
    }
    updateButtons();
}

// Unlike rotation this takes no document lock, but a foreign lock blocks both directions.
void AnimationManager::toggleContinousAutoArrange(bool on)
{
    if (lockedByOther())
        return;
    if (AnimView *view = currentAnimView()) {
        view->setContinuousAutoArrange(on);
        if (on)
            startClock();
        else
            stopClockWhenIdle();
    }
    updateButtons();
}

void AnimationManager::autoArrange()
{
    if (lockedByOther())
        return;
    if (AnimView *view = currentAnimView()) {
        view->autoArrange();
        // The arrangement is animated through the scheduler.
        if (m_scheduler && !m_scheduler->tasks().isEmpty())
            startClock();
    }
    updateButtons();
}

// This manager's own lock changes are skipped, since the toggle slots that cause them refresh the
// buttons themselves once the view has been switched too.
void AnimationManager::docLocked(const QString &owner)
{
    if (owner != name())
        updateButtons();
}

void AnimationManager::docUnlocked(const QString &owner)
{
    if (owner != name())
        updateButtons();
}

void AnimationManager::updateButtons()
{
    updateButtons(currentAnimView(), m_widgets.get());
}

// A null view leaves both actions disabled and unmarked. Rotation and arrangement shut each other
// out: while the map rotates, Arrange is disabled and Rotate stays enabled so that it can be
// switched off, and the reverse holds while arranging. A foreign lock disables both.
void AnimationManager::updateButtons(AnimView *view, AnimationManagerUIWidgets *record)
{
    if (!record)
        return;
    bool rotating = false, canRotate = false;
    if (view && record->autoRotate) {
        if (CameraMan::CameraView *camera = asCamera(view)) {
            canRotate = camera->canAutoRotate();
            if (camera->isAutoRotating()) {
                rotating = true;
                // A rotating camera may have lost the ability, for instance when the 3D view was
                // switched off. It is stopped here, and the cleared flag unchecks the action
                // further down.
                if (!canRotate) {
                    camera->setAutoRotating(false);
                    rotating = false;
                }
            }
        }
    }
    bool arranging = false, present = false;
    if (view && record->autoArrange) {
        arranging = FeatureManager::isFeatureEnabled(continuousAutoArrangeFeature)
            ? view->isContinuousAutoArrange()
            : view->isAnimating();
        present = true;
    }
    bool rotateEnabled = canRotate && !arranging;
    bool arrangeEnabled = present && !rotating;
    if (lockedByOther())
        rotateEnabled = arrangeEnabled = false;
    // Check states are set with signals live: a mark that no longer matches the view passes through
    // the toggle, which releases the lock and stops the clock.
    if (record->autoRotate) {
        record->autoRotate->setEnabled(rotateEnabled);
        record->autoRotate->setChecked(rotating);
    }
    if (record->autoArrange) {
        record->autoArrange->setEnabled(arrangeEnabled);
        if (record->autoArrange->isCheckable())
            record->autoArrange->setChecked(arranging);
    }
}

void AnimationManager::onObjectFocusActivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusActivated(object);
    // Focusing the current view again returns early, so its signals are not connected twice.
    if (!dynamic_cast<AnimView *>(object) || object == m_current.data())
        return;
    if (m_current)
        detach();
    ManagerHelpers::connectRefresh(object, this);
    m_current = object;
}

void AnimationManager::onObjectFocusDeactivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusDeactivated(object);
    if (dynamic_cast<AnimView *>(object) && object == m_current.data())
        detach();
}

void AnimationManager::detach()
{
    if (m_current)
        disconnect(m_current, nullptr, this, nullptr);
    m_current = nullptr;
}

void AnimationManager::managedViewActivated(QObject *view)
{
    VeltoBase::Manager::managedViewActivated(view);
    if (view && view == m_current.data())
        updateButtons();
}

void AnimationManager::managedViewDeactivated(QObject *view)
{
    VeltoBase::Manager::managedViewDeactivated(view);
    if (!view || view != m_current.data())
        return;
    // The actions are unchecked while m_current still points to the view, so the toggle slots can
    // reach it, stop it and release the lock.
    if (auto *camera = dynamic_cast<CameraMan::CameraView *>(view);
        camera && camera->isAutoRotating() && m_widgets->autoRotate)
        m_widgets->autoRotate->setChecked(false);
    if (auto *anim = dynamic_cast<AnimView *>(view); anim && anim->isAnimating() && m_widgets->autoArrange)
        m_widgets->autoArrange->setChecked(false);
    updateButtons(nullptr, m_widgets.get());
    // Without a view nothing can be rotating: the lock goes with the check mark.
    if (isLockedByMe())
        unlockDoc();
    // Disabling is repeated because an uncheck inside the updateButtons call above can run a
    // toggle slot, and that slot refreshes the buttons for the view still in m_current, which may
    // enable them again.
    if (m_widgets->autoRotate)
        m_widgets->autoRotate->setEnabled(false);
    if (m_widgets->autoArrange)
        m_widgets->autoArrange->setEnabled(false);
}

// Rotation is offered by what the camera can do, arrangement by the action's visibility, which the
// gate in setupActions derives from the options. The entries trigger the tool bar's own actions,
// so a choice here runs the same slots.
void AnimationManager::addPieMenuEntries(AnimView *view, UIUtil::PieMenu *pie, bool)
{
    if (!view || !pie)
        return;
    if (m_widgets->autoRotate) {
        CameraMan::CameraView *camera = asCamera(view);
        if (camera && camera->canAutoRotate())
            pie->insertItem(icon("rotatemindmap"), m_widgets->autoRotate, SLOT(trigger()));
    }
    if (m_widgets->autoArrange && m_widgets->autoArrange->isVisible())
        pie->insertItem(icon("arrangemindmap"), m_widgets->autoArrange, SLOT(trigger()));
}

void AnimationManager::addContextMenuEntries(AnimView *view, QMenu *menu, bool)
{
    if (!view || !menu)
        return;
    if (m_widgets->autoRotate) {
        CameraMan::CameraView *camera = asCamera(view);
        if (camera && camera->canAutoRotate())
            menu->addAction(m_widgets->autoRotate);
    }
    if (m_widgets->autoArrange && m_widgets->autoArrange->isVisible())
        menu->addAction(m_widgets->autoArrange);
}

} // namespace Velto::AnimMan
