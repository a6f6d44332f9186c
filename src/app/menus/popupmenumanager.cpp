/*
 * Builds the main window's menu bar and hands out menus by id. Both go through menu(), which keeps
 * one table, so a menu requested before setupActions is the one placed on the bar. The table only
 * refers to the menus; their lifetime follows their Qt parents.
 */
#include "app/menus/popupmenumanager.h"

#include "app/container/container.h"
#include "foundation/features/featuremanager.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace Velto::PopupMenuMan {

namespace {

constexpr int editIdeaMapFeature = 101;

// The title is source text that is merely marked for translation. setupActions passes it through
// tr, so the context written in the table has to match this class for the lookup to succeed.
struct BarEntry
{
    int id;
    const char *title;
};

// The menus of the bar, in bar order.
const BarEntry barEntries[] = {
    { PopupMenuManager::FileMenu, QT_TRANSLATE_NOOP("Velto::PopupMenuMan::PopupMenuManager", "&File") },
    { PopupMenuManager::EditMenu, QT_TRANSLATE_NOOP("Velto::PopupMenuMan::PopupMenuManager", "&Edit") },
    { PopupMenuManager::ViewMenu, QT_TRANSLATE_NOOP("Velto::PopupMenuMan::PopupMenuManager", "&View") },
    { PopupMenuManager::IdeaMenu, QT_TRANSLATE_NOOP("Velto::PopupMenuMan::PopupMenuManager", "&Idea") },
    { PopupMenuManager::LinkMenu, QT_TRANSLATE_NOOP("Velto::PopupMenuMan::PopupMenuManager", "&Link") },
    { PopupMenuManager::MapMenu, QT_TRANSLATE_NOOP("Velto::PopupMenuMan::PopupMenuManager", "&Map") },
    { PopupMenuManager::ToolsMenu, QT_TRANSLATE_NOOP("Velto::PopupMenuMan::PopupMenuManager", "&Tools") },
    { PopupMenuManager::WindowMenu, QT_TRANSLATE_NOOP("Velto::PopupMenuMan::PopupMenuManager", "&Window") },
    { PopupMenuManager::HelpMenu, QT_TRANSLATE_NOOP("Velto::PopupMenuMan::PopupMenuManager", "&Help") },
};

} // namespace

// The QPointers turn null when Qt deletes the widgets, for example along with their window.
struct PopupMenuManager::Menus
{
    QPointer<QMenuBar> menuBar;
    QMap<int, QPointer<QMenu>> menus;
};

PopupMenuManager::PopupMenuManager(int managerId, VeltoBase::Container *container)
    : VeltoBase::Manager(managerId, container)
    , m_menus(new Menus)
{ }

PopupMenuManager::~PopupMenuManager()
{
    // Frees the table only, not the menus it refers to.
    delete m_menus;
}

QMenu *PopupMenuManager::menu(int id, QWidget *parent)
{
    const auto known = m_menus->menus.constFind(id);
    // A known id ignores the parent argument. Its entry stays after the QMenu is destroyed, so
    // null is returned then and no new menu is made.
    if (known != m_menus->menus.constEnd())
        return known->data();
    if (!parent && container())
        parent = container()->docWindow();
    auto *made = new QMenu(parent);
    m_menus->menus.insert(id, made);
    return made;
}

void PopupMenuManager::setupActions(int phase, QMainWindow *window)
{
    // The bar is built in phase 0 only; calls for other phases do nothing.
    if (phase != 0 || !window)
        return;
    emit message(tr("Setting up menus..."), 0);
    // Lets the message be painted before the menus are built. Other pending events run here too,
    // so their handlers can execute while the bar is not yet filled.
    QCoreApplication::processEvents();
    m_menus->menuBar = window->menuBar();
    for (const BarEntry &entry : barEntries) {
        QMenu *made = menu(entry.id, window);
        if (!made)
            continue;
        // addMenu returns the menu's own menuAction, so the title lands on the same action with or
        // without a bar.
        QAction *barAction = m_menus->menuBar ? m_menus->menuBar->addMenu(made) : made->menuAction();
        barAction->setText(tr(entry.title));
        if (entry.id == EditMenu) {
            made->hide();
            // With the feature off the Edit menu still exists and menu() still returns it; only
            // its entry on the bar is hidden.
            if (!FeatureMan::FeatureManager::isFeatureEnabled(editIdeaMapFeature))
                barAction->setVisible(false);
        }
    }
    if (m_menus->menuBar)
        m_menus->menuBar->addSeparator();
}

// Nothing is released here: menus parented to the window are deleted with it, and the QPointers
// clear themselves.
void PopupMenuManager::releaseWindow()
{ }

void PopupMenuManager::connectManagers()
{ }

void PopupMenuManager::windowAttached()
{
    VeltoBase::Manager::windowAttached();
}

void PopupMenuManager::windowClosing()
{ }

void PopupMenuManager::announce()
{
    VeltoBase::Manager::announce();
}

QString PopupMenuManager::name() const
{
    return tr("PopupMenuManager");
}

void PopupMenuManager::updateButtons()
{ }

} // namespace Velto::PopupMenuMan
