/*
 * Ties the narration action of one window to the focused speech view and the shared speech engine.
 * Focus changes set m_view, and updateButtons() derives from it, the voice and the document lock
 * whether the action is enabled. Checking the action enters speak(), which stays inside the
 * controller's run() until the reading ends, with events still handled; unchecking it meanwhile
 * comes back through speak() and aborts. The controller's finished() leads to speakDone(), which
 * unchecks the action without starting another abort.
 */
#include "language/speech/speechmanager.h"

#include "app/container/container.h"
#include "app/container/windowplaces.h"
#include "app/env/appenv.h"
#include "app/options/optionssignaller.h"
#include "app/views/speechview.h"
#include "app/widgetset/animatedaction.h"
#include "foundation/features/featuremanager.h"
#include "language/speech/speechcontroller.h"
#include "language/speech/speechengine.h"
#include "language/speech/speechmanagersingleton.h"

#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

namespace Velto::SpeechMan {

namespace {
constexpr int narrationFeature = 60;
constexpr int narrationToolBar = 7;
constexpr int narrationMenu = 3;
constexpr int narrationDocManagerId = 2;
} // namespace

SpeechManager::SpeechManager(int id, VeltoBase::Container *container)
    : VeltoBase::Manager(id, container)
    , DocLib::DocGuard(container, tr("SpeechManager"))
{ }

SpeechManager::~SpeechManager() = default;

// The constructor gives DocGuard the same text; docLocked() and docUnlocked() compare the owner
// with it to pass over this manager's own locks.
QString SpeechManager::name() const
{
    return tr("SpeechManager");
}

void SpeechManager::announce()
{
    VeltoBase::Manager::announce();
}

QAction *SpeechManager::narrationAction() const
{
    return m_action;
}

// Null when no view has the focus or the view has been destroyed, since m_view is a QPointer.
SpeechView *SpeechManager::currentView() const
{
    return dynamic_cast<SpeechView *>(m_view.data());
}

// Phase 0 creates the action and phase 1 puts it into the tool bar and menu, so phase 0 must come
// first. Without the feature no action is made, which is why other methods test m_action.
void SpeechManager::setupActions(int phase, QMainWindow *window)
{
    if (!window || !FeatureMan::FeatureManager::isFeatureEnabled(narrationFeature))
        return;
    if (phase == 0) {
        auto *action = new VeltoWidgets::AnimatedAction(
            "speak", tr("Na&rration"), QKeySequence(), window, "narration", 0);
        connect(action, &QAction::toggled, this, &SpeechManager::speak);
        action->setCheckable(true);
        action->setToolTip(tr("Text-to-speech for the currently selected items."));
        VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
        // Sets the visibility once from the current option; the connection below follows later
        // changes.
        action->setVisible(env && env->enableTextToSpeech());
        if (OptionsUI::OptionsSignaller *signaller = env ? env->signaller() : nullptr)
            connect(signaller, &OptionsUI::OptionsSignaller::enableTextToSpeechChanged, action,
                &QAction::setVisible);
        m_action = action;
        updateButtons();
    } else if (phase == 1 && m_action) {
        if (QToolBar *bar = VeltoBase::windowToolBar(container(), narrationToolBar, window))
            bar->addAction(m_action);
        if (QMenu *menu = VeltoBase::windowMenu(container(), narrationMenu, window))
            menu->addAction(m_action);
    }
}

void SpeechManager::connectManagers()
{
    if (!container())
        return;
    // The document manager lies in a module above this one: reached by id and signal names.
    if (QObject *documentManager = container()->managerObject(narrationDocManagerId)) {
        connect(documentManager, SIGNAL(docLocked(QString)), this, SLOT(docLocked(QString)));
        connect(documentManager, SIGNAL(docUnlocked(QString)), this, SLOT(docUnlocked(QString)));
    }
}

void SpeechManager::windowAttached()
{
    VeltoBase::Manager::windowAttached();
}

// The check matters because abort() acts on the shared engine: without it, closing an idle window
// would cut off a narration in another one.
void SpeechManager::windowClosing()
{
    // A narration still reading this window's items must not outlive it.
    if (m_action && m_action->isChecked())
        abort();
}

void SpeechManager::addContextMenuActions(SpeechView *, QMenu *, bool)
{ }

void SpeechManager::docLocked(const QString &owner)
{
    if (owner != name())
        updateButtons();
}

void SpeechManager::docUnlocked(const QString &owner)
{
    if (owner != name())
        updateButtons();
}

void SpeechManager::abort()
{
    if (SpeechManagerSingleton *speech = SpeechManagerSingleton::instance())
        speech->abort();
}

void SpeechManager::speakDone()
{
    // setChecked(false) emits toggled(), which calls speak(false). Without the flag that would
    // abort the shared engine and so cancel controllers of other windows too.
    m_uncheckingAction = true;
    if (m_action)
        m_action->setChecked(false);
    m_uncheckingAction = false;
}

void SpeechManager::speak(bool on)
{
    if (m_uncheckingAction)
        return;
    if (!on) {
        abort();
        return;
    }
    SpeechView *view = currentView();
    if (!view)
        return;
    // run() handles events, so the window may close and take this manager or the controller with
    // it. After run() members are touched only if self is still set, and the controller is deleted
    // only if its parent has not done so.
    QPointer<SpeechManager> self(this);
    auto *controller = new SpeechLib::SpeechController(
        speechEngine(), m_view, container() ? container()->docWindow() : nullptr);
    connect(controller, &SpeechLib::SpeechController::finished, this, &SpeechManager::speakDone);
    connect(controller, &SpeechLib::SpeechController::message, this, &SpeechManager::message);
    QPointer<SpeechLib::SpeechController> guard(controller);
    controller->run();
    delete guard.data();
    // A run that could not start (no voice) leaves nothing checked behind.
    if (self && m_action && m_action->isChecked() && !SpeechManagerSingleton::instance()->isReady())
        speakDone();
}

void SpeechManager::updateButtons()
{
    if (!m_action)
        return;
    SpeechManagerSingleton *speech = SpeechManagerSingleton::instance();
    // Needs a focused speech view, an open voice and a document that is free or locked by this
    // manager. With a view and a voice but a lock held by another owner, the last term is false ||
    // false, so the action goes off.
    const bool enable = currentView() && speech && speech->isReady() && (!isDocLocked() || isLockedByMe());
    m_action->setEnabled(enable);
}

void SpeechManager::onObjectFocusActivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusActivated(object);
    // Returning for the view already held keeps its signals from being connected twice, which
    // would run updateButtons() twice per change.
    if (!dynamic_cast<SpeechView *>(object) || object == m_view.data())
        return;
    // Disconnects the former view first; otherwise its selection changes would go on reaching this
    // manager.
    if (m_view)
        onObjectFocusDeactivated(m_view);
    // The signals are looked up by name because a speech view may lack either one, and connecting
    // to a missing signal makes Qt print a warning.
    const QMetaObject *meta = object->metaObject();
    if (meta->indexOfSignal("selectionChanged()") >= 0)
        connect(object, SIGNAL(selectionChanged()), this, SLOT(updateButtons()));
    if (meta->indexOfSignal("stateChanged()") >= 0)
        connect(object, SIGNAL(stateChanged()), this, SLOT(updateButtons()));
    m_view = object;
    updateButtons();
}

void SpeechManager::onObjectFocusDeactivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusDeactivated(object);
    if (!dynamic_cast<SpeechView *>(object))
        return;
    // Removes every connection from the object to this manager, whoever made it. m_view is cleared
    // only if it is this object, so a late deactivation of an older view leaves the current one in
    // place.
    disconnect(object, nullptr, this, nullptr);
    if (object == m_view.data())
        m_view = nullptr;
    updateButtons();
}

void SpeechManager::focusObjectUpdated(QObject *object)
{
    if (object != m_view.data())
        return;
    abort();
    // Set directly, not through updateButtons(), which could enable the action again at once; it
    // stays off until the next updateButtons().
    if (m_action)
        m_action->setEnabled(false);
}

} // namespace Velto::SpeechMan
