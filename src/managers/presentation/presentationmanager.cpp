/*
 * Ties the presenter action of a document window to its presentation control. Checking the action
 * hands the window to the control, which is created in its dock if there is none, and begins the
 * presentation; unchecking stops the control and hides the dock. A stop that starts in the panel
 * comes back as the control's stop() signal, which unchecks the action and so runs the same
 * shutdown. A start that cannot go ahead unchecks the action again, so it does not stay checked
 * without a presentation.
 */
#include "managers/presentation/presentationmanager.h"

#include "app/container/container.h"
#include "app/container/windowplaces.h"
#include "app/docks/dockwidgetmanager.h"
#include "app/docwindows/docwindow.h"
#include "app/env/appenv.h"
#include "app/options/optionssignaller.h"
#include "app/widgetset/animatedaction.h"
#include "docman/filemenu/documentmanager.h"
#include "document/core/documentobj.h"
#include "document/styles/documentsettings.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "icons/icondatabase.h"
#include "managers/presentation/presentationcontrol.h"

#include <QMainWindow>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolBar>

namespace Velto::PresentationMan {

namespace {

// Null stands for no container, no window or a window of another type; callers treat all three as
// nothing to present.
DocWindowMan::DocWindow *containerWindow(VeltoBase::Container *container)
{
    return container ? qobject_cast<DocWindowMan::DocWindow *>(container->docWindow()) : nullptr;
}

} // namespace

PresentationManager::PresentationManager(int managerId, VeltoBase::Container *container)
    : VeltoBase::Manager(managerId, container)
    , DocLib::DocGuard(container, QStringLiteral("PresentationManager"))
{ }

PresentationManager::~PresentationManager() = default;

PresentationControl *PresentationManager::control() const
{
    return m_control.data();
}

QString PresentationManager::name() const
{
    return tr("PresentationManager");
}

void PresentationManager::connectManagers()
{
    if (!container() || !container()->documentManager)
        return;
    QObject *documents = container()->documentManager;
    connect(documents, SIGNAL(docLocked(QString)), this, SLOT(docLocked(QString)));
    connect(documents, SIGNAL(docUnlocked(QString)), this, SLOT(docUnlocked(QString)));
}

void PresentationManager::windowAttached()
{
    VeltoBase::Manager::windowAttached();
}

void PresentationManager::announce()
{
    VeltoBase::Manager::announce();
}

void PresentationManager::setupActions(int phase, QMainWindow *window)
{
    // With the feature off no action is ever made, which is why the other methods check m_action
    // for null.
    if (!window || !FeatureMan::FeatureManager::isFeatureEnabled(presenterFeature))
        return;
    // Phase 0 makes the action and phase 1 places it, so phase 1 does nothing unless phase 0 ran
    // first. A repeated phase 0 keeps the existing action.
    if (phase == 0 && !m_action) {
        IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
        auto *action = new VeltoWidgets::AnimatedAction(
            "presenter", tr("P&resenter"), QKeySequence(), this, "presenter", icons ? icons->iconSize() : 22);
        action->setCheckable(true);
        VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
        if (OptionsUI::OptionsSignaller *signaller = env ? env->signaller() : nullptr)
            connect(signaller, &OptionsUI::OptionsSignaller::enablePresenterChanged, action,
                &QAction::setVisible);
        // The signaller reports only changes, so the current option is read once here; without an
        // application environment the action stays hidden.
        action->setVisible(env && env->enablePresenter());
        connect(action, &QAction::toggled, this, &PresentationManager::togglePresentation);
        m_action = action;
        updateButtons();
        return;
    }
    if (phase == 1 && m_action) {
        if (QToolBar *tools = VeltoBase::windowToolBar(container(), Global::Enums::ToolBarTools, window))
            tools->addAction(m_action);
        if (QMenu *menu = VeltoBase::windowMenu(container(), toolsMenuId, window))
            menu->addAction(m_action);
    }
}

void PresentationManager::updateButtons()
{
    if (!m_action)
        return;
    DocWindowMan::DocWindow *window = containerWindow(container());
    // A lock held by this manager does not disable the action; otherwise it could not be used to
    // stop what it started.
    const bool enabled = window && window->canPresent() && (!isDocLocked() || isLockedByMe());
    m_action->setEnabled(enabled);
}

void PresentationManager::docLocked(const QString &owner)
{
    if (owner != name())
        updateButtons();
}

void PresentationManager::docUnlocked(const QString &owner)
{
    if (owner != name())
        updateButtons();
}

void PresentationManager::uncheck()
{
    // Unchecking an unchecked action emits no toggled(), which ends the loop between the action
    // and the control's stop().
    if (m_action)
        m_action->setChecked(false);
}

void PresentationManager::togglePresentation(bool on)
{
    if (signalsBlocked())
        return;
    if (!on) {
        if (!m_control)
            return;
        // handleStopClicked() emits stop(), which calls back into this manager. The blocked state
        // makes a nested toggle return at the top; slots still run, since blocking mutes only what
        // the manager itself emits.
        const QSignalBlocker blocker(this);
        m_control->handleStopClicked();
        if (m_dock)
            m_dock->hide();
        // From here on the control ignores setView() until the next start activates it.
        m_control->setActive(false);
        return;
    }
    DocWindowMan::DocWindow *window = containerWindow(container());
    if (!window) {
        uncheck();
        return;
    }
    window->resetFrames();
    // The control is created only once there is something to present. Unchecking here calls this
    // method again with false, which returns early if no control exists yet.
    if (!window->hasPresentationContent() || (!m_control && !createControl())) {
        uncheck();
        return;
    }
    // The window may have been given to the control while it was idle.
    m_control->setActive(true);
    m_control->setView(window);
    // The dock is shown before the start because beginPresentation() may place it in a corner by
    // its size.
    if (m_dock)
        m_dock->show();
    m_control->beginPresentation();
}

bool PresentationManager::createControl()
{
    DocWindowMan::DocWindow *window = containerWindow(container());
    if (!window || !container()->dockWidgetManager)
        return false;
    QDockWidget *dock
        = container()->dockWidgetManager->dockWidget(Global::Enums::DockPresentationControl, window);
    if (!dock)
        return false;
    // Set before the document is checked, so a failed attempt can leave a dock without a control;
    // m_control is then still null and the next start tries again.
    m_dock = dock;
    dock->setWindowTitle(tr("Presentation Control"));
    Document::DocumentObj *document = Document::DocumentObj::asDocumentObj(window->doc());
    if (!document || !document->documentSettings())
        return false;
    // The dock is the parent and owns the control. If the dock is destroyed, the guarded pointer
    // becomes null and the next start builds a new control.
    auto *control = new PresentationControl(dock, window->dockWidgetArea(dock));
    m_control = control;
    dock->setWidget(control);
    control->setDockWindow(dock);
    // Moving the dock to another side lays the buttons out again, as a column or a row.
    connect(
        dock, &QDockWidget::dockLocationChanged, control, &PresentationControl::init, Qt::UniqueConnection);
    control->setView(window);
    connect(control, &PresentationControl::stop, this, &PresentationManager::stopPresentation);
    return true;
}

void PresentationManager::stopPresentation()
{
    uncheck();
}

} // namespace Velto::PresentationMan
