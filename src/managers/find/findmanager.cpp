/*
 * Ties a window's find action and find tool bar to the focused object that implements FindView.
 * Setup runs in two phases: the first creates the action and the bar, the second places them, so
 * the order matters. A find view that gains focus is stored and its change signals refresh the
 * enabled states; searches and clears from the bar go to that stored view. The action and the bar
 * take turns: showing the bar through the action hides the action, and hiding the bar brings it
 * back and clears the search.
 */
#include "managers/find/findmanager.h"

#include "app/container/container.h"
#include "app/container/windowplaces.h"
#include "app/docks/dockwidgetmanager.h"
#include "app/views/findview.h"
#include "app/widgetset/action.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "icons/icondatabase.h"
#include "textedit/findertoolbar.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMetaMethod>
#include <QToolBar>

namespace Velto::FindMan {

namespace {

// Checked only in phase 1: with the feature off, the action and the bar still exist but are not
// placed.
constexpr int findFeature = 98;

int finderIconSize()
{
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    return icons ? icons->iconSize() : 22;
}

} // namespace

FindManager::FindManager(int managerId, VeltoBase::Container *container)
    : VeltoBase::Manager(managerId, container)
{ }

FindManager::~FindManager() = default;

QString FindManager::name() const
{
    return tr("FindManager");
}

FinderToolBar *FindManager::finder() const
{
    return m_finder.data();
}

// The stored pointer is a QObject, so the cast crosses over to the FindView interface; it gives
// null when nothing is stored.
FindView *FindManager::currentFindView() const
{
    return dynamic_cast<FindView *>(m_findObject.data());
}

void FindManager::releaseWindow()
{ }

void FindManager::connectManagers()
{ }

void FindManager::windowAttached()
{
    VeltoBase::Manager::windowAttached();
}

void FindManager::windowClosing()
{ }

void FindManager::announce()
{
    VeltoBase::Manager::announce();
}

void FindManager::setupActions(int phase, QMainWindow *window)
{
    if (!window)
        return;
    if (phase == 0) {
        auto *action = new QAction(VeltoWidgets::databaseIcon(QStringLiteral("search")), tr("F&ind"), window);
        action->setShortcut(QKeySequence(tr("Ctrl+F", "Edit|Find")));
        action->setWhatsThis(tr("Shows the find toolbar."));
        connect(action, &QAction::triggered, this, &FindManager::showFinder);
        m_findAction = action;

        auto *finder = new FinderToolBar(window, tr("Find", "Finder tool bar"), true, finderIconSize());
        finder->setOrientation(Qt::Horizontal);
        m_finder = finder;
        // The window's find bar is this one: it takes the place of the empty bar the docks made.
        if (container() && container()->dockWidgetManager)
            container()->dockWidgetManager->adoptToolBar(finder, Global::Enums::ToolBarFinder, true, window,
                Qt::Horizontal, Qt::TopToolBarArea, Qt::BottomToolBarArea, Qt::TopToolBarArea);
        connect(finder, &QToolBar::visibilityChanged, this, &FindManager::handleFinderVisibilityChanged);
        connect(finder, &FinderToolBar::findClicked, this, &FindManager::handleFindClicked);
        connect(finder, &FinderToolBar::clearClicked, this, &FindManager::handleClearClicked);
        finder->hide();
        // Sets the starting state: without a stored find view, both the action and the bar are
        // disabled.
        updateButtons();
        return;
    }
    if (phase != 1 || !m_findAction || !FeatureMan::FeatureManager::isFeatureEnabled(findFeature))
        return;
    // A menu holding Cut and Copy becomes Cut, Copy, separator, Find, separator; an empty one gets
    // no leading separator.
    QMenu *edit = VeltoBase::windowMenu(container(), editMenuId, window);
    if (edit && !edit->actions().isEmpty())
        edit->addSeparator();
    if (edit)
        edit->addAction(m_findAction);
    if (QToolBar *editBar = VeltoBase::windowToolBar(container(), Global::Enums::ToolBarEdit, window))
        editBar->addAction(m_findAction);
    if (edit && !edit->actions().isEmpty())
        edit->addSeparator();
    if (m_finder && m_finder->parentWidget() == window) {
        const bool hidden = m_finder->isHidden();
        if (QToolBar *operation
            = VeltoBase::windowToolBar(container(), Global::Enums::ToolBarOperation, window)) {
            // Inserting puts the find bar directly before the operation bar, in the same area.
            // This is done only when that bar sits at the top of this window; otherwise the find
            // bar keeps its place.
            if (operation->parentWidget() == window && window->toolBarArea(operation) == Qt::TopToolBarArea)
                window->insertToolBar(operation, m_finder);
        }
        // Moving a tool bar shows it; the bar stays as it was.
        m_finder->setHidden(hidden);
    }
}

void FindManager::updateButtons()
{
    FindView *view = currentFindView();
    const bool enabled = view && view->canFind();
    if (m_findAction && m_findAction->isEnabled() != enabled)
        m_findAction->setEnabled(enabled);
    if (m_finder)
        m_finder->setFindEnabled(enabled);
}

void FindManager::showFinder()
{
    // isHidden() tells whether the bar itself was hidden, not whether it can be seen on screen, so
    // a bar in a hidden window still counts as shown.
    if (!m_finder || !m_finder->isHidden())
        return;
    m_finder->show();
    m_finder->setFocus();
    if (m_findAction)
        m_findAction->setVisible(false);
}

void FindManager::handleFinderVisibilityChanged(bool visible)
{
    // Only a hide of the bar itself ends the search. When the bar is out of sight because its
    // window is, isHidden() is false and the search stays.
    if (!m_finder || visible || !m_finder->isHidden())
        return;
    if (m_findAction)
        m_findAction->setVisible(true);
    if (FindView *view = currentFindView())
        view->clearFind();
}

void FindManager::handleFindClicked(const QString &what, int how)
{
    FindView *view = currentFindView();
    if (!view)
        return;
    // The view's count selects the message: 0 gives "No match", 5 gives "Found 5 matches".
    const int count = view->find(what, how);
    if (count == 0)
        emit message(tr("No match"), messageTime);
    else
        emit message(tr("Found %1 matches").arg(count), messageTime);
}

void FindManager::handleClearClicked()
{
    if (FindView *view = currentFindView())
        view->clearFind();
}

void FindManager::onObjectFocusActivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusActivated(object);
    // Focus on an object that is not a find view leaves the stored view in place.
    if (dynamic_cast<FindView *>(object))
        attachFindObject(object);
}

void FindManager::onObjectFocusDeactivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusDeactivated(object);
    if (dynamic_cast<FindView *>(object))
        detachFindObject(object);
}

void FindManager::attachFindObject(QObject *object)
{
    // Attaching the same object again would double its connections, and each signal would then
    // refresh twice.
    if (!object || object == m_findObject.data())
        return;
    if (m_findObject)
        detachFindObject(m_findObject);
    const QMetaObject *meta = object->metaObject();
    // The slot is found by its text, so renaming updateButtons() or making it a non-slot still
    // compiles, but the connections below fail at run time.
    const QMetaMethod refresh = metaObject()->method(metaObject()->indexOfSlot("updateButtons()"));
    for (const char *signal :
        { "selectionChanged()", "textChanged()", "cursorPositionChanged()", "stateChanged()" }) {
        // Looked up first: a view without the signal is expected and must not warn.
        const int index = meta->indexOfSignal(signal);
        if (index >= 0)
            connect(object, meta->method(index), this, refresh);
    }
    // Stored before the refresh, because updateButtons() reads the view from this member.
    m_findObject = object;
    updateButtons();
}

void FindManager::detachFindObject(QObject *object)
{
    // Removes every connection from the object to this manager, so it need not know which of the
    // optional signals were found.
    if (object)
        disconnect(object, nullptr, this, nullptr);
    m_findObject = nullptr;
}

void FindManager::managedViewActivated(QObject *view)
{
    if (view && view == m_findObject.data())
        updateButtons();
}

void FindManager::managedViewDeactivated(QObject *view)
{
    if (!view || view != m_findObject.data())
        return;
    // Only the controls are switched off. The view stays stored and connected, so
    // managedViewActivated() can restore them with a plain refresh.
    if (m_findAction)
        m_findAction->setEnabled(false);
    if (m_finder)
        m_finder->setFindEnabled(false);
}

void FindManager::focusObjectChanged(QObject *object)
{
    if (object && object == m_findObject.data())
        updateButtons();
}

} // namespace Velto::FindMan
