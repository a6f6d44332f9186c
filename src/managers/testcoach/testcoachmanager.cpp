/*
 * Makes the checked state of one action the switch for a test run. Checking it makes or reuses the
 * control, attaches it to the document window and starts it. A stop signal from the control
 * unchecks the action, and the toggled signal that follows does the clean-up in toggleTestCoach.
 * Between runs the control is hidden, not deleted. Lock signals lead to updateButtons, which
 * decides whether a run may be started.
 */
#include "managers/testcoach/testcoachmanager.h"

#include "app/container/container.h"
#include "app/container/windowplaces.h"
#include "app/docwindows/docwindow.h"
#include "app/env/appenv.h"
#include "app/options/optionssignaller.h"
#include "app/settings/settingsuimanager.h"
#include "app/widgetset/animatedaction.h"
#include "docman/filemenu/documentmanager.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "icons/icondatabase.h"
#include "managers/testcoach/testcoachcontrol.h"

#include <QMainWindow>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolBar>

namespace Velto::TestCoachMan {

namespace {

DocWindowMan::DocWindow *containerWindow(VeltoBase::Container *container)
{
    return container ? qobject_cast<DocWindowMan::DocWindow *>(container->docWindow()) : nullptr;
}

} // namespace

TestCoachManager::TestCoachManager(int managerId, VeltoBase::Container *container)
    : VeltoBase::Manager(managerId, container)
    , DocLib::DocGuard(container, QStringLiteral("TestCoachManager"))
{ }

TestCoachManager::~TestCoachManager() = default;

TestCoachControl *TestCoachManager::control() const
{
    return m_control.data();
}

QString TestCoachManager::name() const
{
    return tr("TestCoachManager");
}

void TestCoachManager::connectManagers()
{
    if (!container() || !container()->documentManager)
        return;
    QObject *documents = container()->documentManager;
    // Connected by name because the document manager is held here as a plain QObject; a wrong
    // signature would show up only at run time.
    connect(documents, SIGNAL(docLocked(QString)), this, SLOT(docLocked(QString)));
    connect(documents, SIGNAL(docUnlocked(QString)), this, SLOT(docUnlocked(QString)));
}

void TestCoachManager::windowAttached()
{
    VeltoBase::Manager::windowAttached();
}

void TestCoachManager::announce()
{
    VeltoBase::Manager::announce();
}

void TestCoachManager::setupActions(int phase, QMainWindow *window)
{
    if (!window || !FeatureMan::FeatureManager::isFeatureEnabled(testCoachFeature))
        return;
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    // Phase 0 makes both actions once and phase 1 places them: the run action on the tool bar and
    // in the menu, the settings action on the tool bar alone.
    if (phase == 0 && !m_runAction) {
        auto *run = new VeltoWidgets::AnimatedAction("certificate", tr("&Run Test Coach"), QKeySequence(),
            this, "TestCoach", icons ? icons->iconSize() : 22);
        run->setCheckable(true);
        connect(run, &QAction::toggled, this, &TestCoachManager::toggleTestCoach);
        VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
        if (OptionsUI::OptionsSignaller *signaller = env ? env->signaller() : nullptr)
            connect(
                signaller, &OptionsUI::OptionsSignaller::enableTestCoachChanged, run, &QAction::setVisible);
        // The signaller reports only later changes, so the first state is read here; without an
        // environment the action starts hidden.
        run->setVisible(env && env->enableTestCoach());
        m_runAction = run;

        auto *settings = new QAction(
            icons ? icons->icon(QStringLiteral("stopwatch")) : QIcon(), tr("&Test Coach Settings"), this);
        settings->setObjectName(QStringLiteral("TestCoachSettings"));
        connect(settings, &QAction::triggered, this, &TestCoachManager::testCoachSettings);
        m_settingsAction = settings;
        updateButtons();
        return;
    }
    if (phase != 1)
        return;
    QToolBar *tools = VeltoBase::windowToolBar(container(), Global::Enums::ToolBarTools, window);
    if (m_runAction) {
        if (tools)
            tools->addAction(m_runAction);
        if (QMenu *menu = VeltoBase::windowMenu(container(), toolsMenuId, window))
            menu->addAction(m_runAction);
    }
    if (m_settingsAction && tools)
        tools->addAction(m_settingsAction);
}

void TestCoachManager::updateButtons()
{
    if (!m_runAction)
        return;
    DocWindowMan::DocWindow *window = containerWindow(container());
    // A lock held by this manager does not count against the action; a lock held by another
    // disables it.
    m_runAction->setEnabled(window && window->canRunTestCoach() && (!isDocLocked() || isLockedByMe()));
}

void TestCoachManager::docLocked(const QString &owner)
{
    if (owner != name())
        updateButtons();
}

void TestCoachManager::docUnlocked(const QString &owner)
{
    if (owner != name())
        updateButtons();
}

void TestCoachManager::uncheck()
{
    // Unchecking a checked action emits toggled and so ends the run through
    // toggleTestCoach(false); on an unchecked action nothing happens.
    if (m_runAction)
        m_runAction->setChecked(false);
}

void TestCoachManager::toggleTestCoach(bool on)
{
    if (signalsBlocked())
        return;
    if (!on) {
        if (!m_control)
            return;
        // stopClicked emits stop, which comes back through stopTestCoach to uncheck. The action is
        // already unchecked by then, so the circle ends there; a nested toggle would return at the
        // top because this object's signals are blocked.
        const QSignalBlocker blocker(this);
        m_control->stopClicked();
        m_control->detachWindow();
        m_control->hide();
        m_control->setActive(false);
        return;
    }
    DocWindowMan::DocWindow *window = containerWindow(container());
    if (window)
        window->resetFrames();
    // Unchecking here calls toggleTestCoach(false) from within this call; if no control has been
    // made yet, that returns at once.
    if (!window || !window->hasTestCoachIdeas()) {
        uncheck();
        return;
    }
    if (!m_control) {
        m_control = new TestCoachControl(window);
        // Connected only when the control is made. As the control is reused, connecting on each
        // run would pile up calls.
        connect(m_control, &TestCoachControl::stop, this, &TestCoachManager::stopTestCoach);
    }
    // The order counts: attachWindow returns early on an inactive control, and startClicked does
    // nothing without the document that attachWindow supplies.
    m_control->setActive(true);
    m_control->attachWindow(window);
    m_control->show();
    m_control->startClicked();
}

void TestCoachManager::stopTestCoach()
{
    uncheck();
}

void TestCoachManager::testCoachSettings()
{
    if (container() && container()->settingsUIManager)
        container()->settingsUIManager->launchSettings(settingsPagePosition, false, -1);
}

} // namespace Velto::TestCoachMan
