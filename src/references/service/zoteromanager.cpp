/*
 * Builds a window's Zotero dock, the viewer inside it and the action that toggles it, and ties
 * them to the option signals. Setup runs in two phases on the same object: phase 0 makes the
 * action and fills the dock, and phase 1 puts that action into the toolbar and menu, so phase 1
 * has no effect unless phase 0 came first. Triggering the action merely changes the dock's
 * visibility; the dock's own signal then sets the check mark.
 */
#include "references/service/zoteromanager.h"

#include "app/container/container.h"
#include "app/container/windowplaces.h"
#include "app/env/appenv.h"
#include "app/options/optionssignaller.h"
#include "app/settings/settingsuimanager.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "icons/icondatabase.h"
#include "references/service/zoteroviewwidget.h"

#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

#include "app/docks/dockwidgetmanager.h"

namespace Velto::ZoteroMan {

ZoteroManager::ZoteroManager(int managerId, VeltoBase::Container *container)
    : VeltoBase::Manager(managerId, container)
{ }

ZoteroManager::~ZoteroManager() = default;

ZoteroViewWidget *ZoteroManager::viewer() const
{
    return m_viewer.data();
}

void ZoteroManager::setupActions(int phase, QMainWindow *window)
{
    // Without the feature both pointers stay null, and phase 1 and showHideZoteroViewer test for
    // that.
    if (!window || !FeatureMan::FeatureManager::isFeatureEnabled(viewerFeature))
        return;
    if (phase == 0) {
        DockWidgetMan::DockWidgetManager *docks = container() ? container()->dockWidgetManager : nullptr;
        m_dock = docks ? docks->dockWidget(Global::Enums::DockZoteroViewer, window) : nullptr;
        VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
        OptionsUI::OptionsSignaller *signaller = env->signaller();
        const bool enabled = env->enableZoteroViewer();
        IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
        m_action
            = new QAction(icons ? icons->icon(QStringLiteral("zotero")) : QIcon(), tr("&Zotero"), window);
        m_action->setObjectName(QStringLiteral("zotero"));
        connect(m_action, &QAction::triggered, this, &ZoteroManager::showHideZoteroViewer);
        // The connection covers later changes of the option; the setVisible call after it applies
        // the value read above.
        if (signaller)
            connect(signaller, &OptionsUI::OptionsSignaller::enableZoteroViewerChanged, m_action,
                &QAction::setVisible);
        m_action->setVisible(enabled);
        m_action->setWhatsThis(tr("Click to show or hide the zotero viewer."));
        // The action exists by now, so without a dock phase 1 still adds it to the bar and menu,
        // but triggering it does nothing.
        if (!m_dock)
            return;
        m_dock->setWindowTitle(tr("Zotero"));
        m_viewer = new ZoteroViewWidget(m_dock, window->dockWidgetArea(m_dock));
        m_dock->setWidget(m_viewer);
        connect(m_dock, &QDockWidget::dockLocationChanged, m_viewer, &ZoteroViewWidget::init);
        // This also fires when the user closes the dock or another tab covers it, so the check
        // mark follows the screen and not just clicks on the action.
        connect(m_dock, &QDockWidget::visibilityChanged, m_action, &QAction::setChecked);
        connect(m_viewer, &ZoteroViewWidget::settingsClicked, this, &ZoteroManager::handleSettings);
        connect(m_viewer, &ZoteroViewWidget::message, this, &VeltoBase::Manager::message);
        if (signaller)
            connect(signaller, &OptionsUI::OptionsSignaller::enableZoteroViewerChanged, m_dock,
                &QDockWidget::setEnabled);
        m_dock->setEnabled(enabled);
        m_dock->hide();
        return;
    }
    if (phase == 1 && m_action) {
        // Checkable must come first, because a check mark cannot show on an action that is not
        // checkable. The state is then read from the dock, as visibility signals before this point
        // could not display it.
        m_action->setCheckable(true);
        m_action->setChecked(m_dock && m_dock->isVisible());
        if (QToolBar *tools = VeltoBase::windowToolBar(container(), Global::Enums::ToolBarTools, window))
            tools->addAction(m_action);
        if (QMenu *menu = VeltoBase::windowMenu(container(), 3, window))
            menu->addAction(m_action);
    }
}

void ZoteroManager::showHideZoteroViewer()
{
    if (!m_dock)
        return;
    m_dock->setVisible(!m_dock->isVisible());
}

void ZoteroManager::handleSettings()
{
    if (container() && container()->settingsUIManager)
        container()->settingsUIManager->launchSettings(23, true, -1);
}

void ZoteroManager::releaseWindow()
{ }

void ZoteroManager::connectManagers()
{ }

void ZoteroManager::windowAttached()
{
    VeltoBase::Manager::windowAttached();
}

void ZoteroManager::windowClosing()
{ }

void ZoteroManager::announce()
{
    VeltoBase::Manager::announce();
}

QString ZoteroManager::name() const
{
    return tr("ZoteroManager");
}

void ZoteroManager::updateButtons()
{ }

} // namespace Velto::ZoteroMan
