/*
 * Keeps one status button in step with the idea view that has the focus. A focus change picks the
 * view held in m_current; activation of that same view then fills the button with its markers and
 * status, and deactivation empties it. A choice on the button travels back through setIdeaStatus
 * to the current view. Focus must arrive before activation, since managedViewActivated ignores a
 * view other than m_current.
 */
#include "managers/status/ideastatusmanager.h"

#include "app/container/container.h"
#include "app/container/windowplaces.h"
#include "app/views/ideastatusview.h"
#include "app/widgetset/ideastatustoolbuttonmenu.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "managers/managerhelpers.h"

#include <QMainWindow>
#include <QMetaMethod>
#include <QToolBar>

namespace Velto::IdeaStatusMan {

using FeatureMan::FeatureManager;

namespace {

// Both features are needed. With either one off no button is made, so the methods below test the
// button before they use it.
bool buttonFeatures()
{
    return FeatureManager::isFeatureEnabled(IdeaStatusManager::ideaStatusFeature)
        && FeatureManager::isFeatureEnabled(IdeaStatusManager::statusButtonFeature);
}

} // namespace

IdeaStatusManager::IdeaStatusManager(int managerId, VeltoBase::Container *container)
    : VeltoBase::Manager(managerId, container)
    , DocLib::DocGuard(container, tr("IdeaStatusManager"))
    , m_widgets(std::make_unique<IdeaStatusManagerUIWidgets>())
{ }

IdeaStatusManager::~IdeaStatusManager() = default;

QString IdeaStatusManager::name() const
{
    return tr("IdeaStatusManager");
}

void IdeaStatusManager::releaseWindow()
{ }

void IdeaStatusManager::connectManagers()
{
    ManagerHelpers::connectDocLocks(this);
}

void IdeaStatusManager::windowAttached()
{
    VeltoBase::Manager::windowAttached();
}

void IdeaStatusManager::windowClosing()
{ }

void IdeaStatusManager::announce()
{
    VeltoBase::Manager::announce();
}

IdeaStatusToolButtonMenu *IdeaStatusManager::button() const
{
    return m_widgets->button;
}

IdeaStatusView *IdeaStatusManager::currentStatusView() const
{
    return dynamic_cast<IdeaStatusView *>(m_current.data());
}

void IdeaStatusManager::setupActions(int phase, QMainWindow *window)
{
    if (!window || !buttonFeatures())
        return;
    // Phase 0 makes the button and phase 1 puts it on the tool bar, so phase 1 has no effect
    // unless phase 0 ran first. The test for an existing button keeps a repeated phase 0 from
    // making a second one.
    if (phase == 0 && !m_widgets->button) {
        auto *button = new IdeaStatusToolButtonMenu(window, nullptr);
        connect(button, &IdeaStatusToolButtonMenu::clicked, this, &IdeaStatusManager::setIdeaStatus);
        m_widgets->button = button;
    } else if (phase == 1 && m_widgets->button) {
        if (QToolBar *bar = VeltoBase::windowToolBar(container(), Global::Enums::ToolBarTools, window))
            bar->addWidget(m_widgets->button);
    }
}

void IdeaStatusManager::setIdeaStatus(int status)
{
    if (IdeaStatusView *view = currentStatusView())
        view->setIdeaStatus(status);
}

void IdeaStatusManager::docLocked(const QString &owner)
{
    if (owner != name())
        updateButtons();
}

void IdeaStatusManager::docUnlocked(const QString &owner)
{
    if (owner != name())
        updateButtons();
}

void IdeaStatusManager::updateButtons()
{
    updateButtons(currentStatusView(), m_widgets.get());
}

void IdeaStatusManager::updateButtons(IdeaStatusView *view, IdeaStatusManagerUIWidgets *record)
{
    if (!record || !record->button)
        return;
    record->button->setEnabled(view != nullptr);
    // Without a view the index is -1, so no status is picked.
    record->button->setCurrentIndex(view ? view->currentStatus() : -1);
}

void IdeaStatusManager::onObjectFocusActivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusActivated(object);
    // Focus on anything but a status view leaves the current view in place. The same view again is
    // skipped, or connectRefresh would run twice for it.
    if (!dynamic_cast<IdeaStatusView *>(object) || object == m_current.data())
        return;
    if (m_current)
        detach();
    ManagerHelpers::connectRefresh(object, this);
    m_current = object;
}

void IdeaStatusManager::onObjectFocusDeactivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusDeactivated(object);
    // Only the current view is let go, so a late notice from an earlier view cannot drop the one
    // that replaced it.
    if (dynamic_cast<IdeaStatusView *>(object) && object == m_current.data())
        detach();
}

void IdeaStatusManager::detach()
{
    if (m_current)
        disconnect(m_current, nullptr, this, nullptr);
    m_current = nullptr;
}

void IdeaStatusManager::managedViewActivated(QObject *view)
{
    VeltoBase::Manager::managedViewActivated(view);
    if (!view || view != m_current.data())
        return;
    auto *statusView = dynamic_cast<IdeaStatusView *>(view);
    if (!statusView)
        return;
    // The markers are set before updateButtons picks an index among them.
    if (m_widgets->button)
        m_widgets->button->setSource(statusView->statusMarkerSource());
    updateButtons();
}

void IdeaStatusManager::managedViewDeactivated(QObject *view)
{
    VeltoBase::Manager::managedViewDeactivated(view);
    // This works only while the view is still m_current, so it has to run before
    // onObjectFocusDeactivated detaches that view.
    if (view && view == m_current.data() && m_widgets->button) {
        m_widgets->button->clear();
        m_widgets->button->setEnabled(false);
    }
}

} // namespace Velto::IdeaStatusMan
