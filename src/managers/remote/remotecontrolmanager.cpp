/*
 * Puts one action into a window's Tools tool bar and menu and follows the RemoteControlView that
 * has the focus. The action takes two calls of setupActions(): phase 0 makes it and phase 1 places
 * it, so phase 1 without an earlier phase 0 adds nothing. The focus slots share m_tracked:
 * activation releases the previous view and connects the new one, deactivation releases it again.
 * Both the action and the view's signals end in slots that are empty here.
 */
#include "managers/remote/remotecontrolmanager.h"

#include "app/container/container.h"
#include "app/container/windowplaces.h"
#include "app/env/appenv.h"
#include "app/options/optionssignaller.h"
#include "app/views/remotecontrolview.h"
#include "app/widgetset/animatedaction.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "icons/icondatabase.h"

#include <QMainWindow>
#include <QMenu>
#include <QMetaMethod>
#include <QToolBar>

namespace Velto::RemoteControlMan {

RemoteControlManager::RemoteControlManager(int managerId, VeltoBase::Container *container)
    : VeltoBase::Manager(managerId, container)
{ }

RemoteControlManager::~RemoteControlManager() = default;

QString RemoteControlManager::name() const
{
    return tr("RemoteControlManager");
}

// The QPointer turns null by itself when the view is destroyed, and casting null gives null, so no
// stale view is returned.
RemoteControlView *RemoteControlManager::trackedView() const
{
    return dynamic_cast<RemoteControlView *>(m_tracked.data());
}

void RemoteControlManager::releaseWindow()
{ }

void RemoteControlManager::connectManagers()
{ }

void RemoteControlManager::windowAttached()
{
    VeltoBase::Manager::windowAttached();
}

void RemoteControlManager::windowClosing()
{ }

void RemoteControlManager::announce()
{
    VeltoBase::Manager::announce();
}

void RemoteControlManager::setupActions(int phase, QMainWindow *window)
{
    // With the feature off neither phase does anything, and remoteControlAction() stays null.
    if (!window || !FeatureMan::FeatureManager::isFeatureEnabled(masterFeature))
        return;
    // A second phase 0 keeps the existing action instead of making another with its own
    // connections.
    if (phase == 0 && !m_action) {
        IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
        auto *action = new VeltoWidgets::AnimatedAction("remotecontrol", tr("Remote &Control"),
            QKeySequence(), this, "remotecontrol", icons ? icons->iconSize() : 22);
        action->setCheckable(false);
        connect(action, &QAction::triggered, this, &RemoteControlManager::launchRemoteControl);
        VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
        if (OptionsUI::OptionsSignaller *signaller = env ? env->signaller() : nullptr)
            connect(signaller, &OptionsUI::OptionsSignaller::enableRemoteControlChanged, action,
                &QAction::setVisible);
        // The signal reports later changes only, so the starting state is read here; without an
        // environment the action stays hidden.
        action->setVisible(env && env->enableRemoteControl());
        m_action = action;
        return;
    }
    if (phase == 1 && m_action) {
        if (QToolBar *tools = VeltoBase::windowToolBar(container(), Global::Enums::ToolBarTools, window))
            tools->addAction(m_action);
        if (QMenu *menu = VeltoBase::windowMenu(container(), toolsMenuId, window))
            menu->addAction(m_action);
    }
}

void RemoteControlManager::launchRemoteControl()
{ }

void RemoteControlManager::updateButtons()
{ }

void RemoteControlManager::onObjectFocusActivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusActivated(object);
    // Focus on another kind of object leaves the followed view in place, and a repeated activation
    // of the same view must not connect it twice.
    if (!dynamic_cast<RemoteControlView *>(object) || object == m_tracked.data())
        return;
    if (m_tracked)
        release(m_tracked);
    const QMetaObject *meta = object->metaObject();
    const QMetaMethod refresh = metaObject()->method(metaObject()->indexOfSlot("updateButtons()"));
    // The signals are looked up by name at run time, so a view that lacks one of them is still
    // followed and just misses that connection.
    for (const char *signal : { "selectionChanged()", "stateChanged()" }) {
        const int index = meta->indexOfSignal(signal);
        if (index >= 0)
            connect(object, meta->method(index), this, refresh);
    }
    m_tracked = object;
}

void RemoteControlManager::onObjectFocusDeactivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusDeactivated(object);
    if (dynamic_cast<RemoteControlView *>(object))
        release(object);
}

void RemoteControlManager::release(QObject *object)
{
    if (auto *view = dynamic_cast<RemoteControlView *>(object))
        view->setRemoteControlActive(false);
    // Cuts every connection from the object to this manager, whoever made it.
    disconnect(object, nullptr, this, nullptr);
    if (object == m_tracked.data())
        m_tracked = nullptr;
}

void RemoteControlManager::focusObjectChanged(QObject *object)
{
    // Without the null test, a null object would match an empty m_tracked.
    if (object && object == m_tracked.data())
        updateButtons();
}

} // namespace Velto::RemoteControlMan
