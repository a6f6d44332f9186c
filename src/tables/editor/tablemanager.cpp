/*
 * Provides the table actions of a document window and sends them to the table view that has the
 * focus. setupActions() makes the actions in one phase and places them in the tool bar, the Edit
 * menu and a drop-down button in the next. The focus callbacks set or clear m_currentView, and
 * updateButtons() asks that view what is possible and enables the actions to match. The view's own
 * signals and changes of the document lock lead back to updateButtons(). A triggered action looks
 * the view up again through view() and does nothing without one.
 */
#include "tables/editor/tablemanager.h"

#include "app/container/container.h"
#include "app/container/windowplaces.h"
#include "app/views/tableview.h"
#include "app/widgetset/action.h"
#include "document/core/documentmanagerdocif.h"
#include "foundation/features/featuremanager.h"
#include "widgets/toolbuttonmenu.h"

#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

namespace Velto::TableMan {

namespace {

constexpr int tableFeature = 114;

bool tablesEnabled()
{
    return FeatureMan::FeatureManager::isFeatureEnabled(tableFeature);
}

// The entry is the index under which the action is kept in the widgets' array, so the order of the
// rows is free. The slot is called on the manager, which passes the command on to the view.
struct ActionRow
{
    int entry;
    const char *icon;
    // Only marked for translation in the table; tr() translates it when the action is made, so the
    // context given in the macro has to be this class's full name.
    const char *text;
    void (TableManager::*slot)();
};

// In the order the actions are made.
const ActionRow tableActionRows[] = {
    { TableManagerUIWidgets::TableProperties, "tableproperties",
        QT_TRANSLATE_NOOP("Velto::TableMan::TableManager", "&Properties..."),
        &TableManager::tableProperties },
    { TableManagerUIWidgets::CellProperties, "tablecellproperties",
        QT_TRANSLATE_NOOP("Velto::TableMan::TableManager", "&Format Cells..."),
        &TableManager::cellProperties },
    { TableManagerUIWidgets::AddRow, "tablerowadd",
        QT_TRANSLATE_NOOP("Velto::TableMan::TableManager", "&Insert Row"), &TableManager::addRow },
    { TableManagerUIWidgets::RemoveRow, "tablerowremove",
        QT_TRANSLATE_NOOP("Velto::TableMan::TableManager", "&Remove Row"), &TableManager::removeRow },
    { TableManagerUIWidgets::AddColumn, "tablecolumnadd",
        QT_TRANSLATE_NOOP("Velto::TableMan::TableManager", "&Insert Column"), &TableManager::addColumn },
    { TableManagerUIWidgets::RemoveColumn, "tablecolumnremove",
        QT_TRANSLATE_NOOP("Velto::TableMan::TableManager", "&Remove Column"), &TableManager::removeColumn },
    { TableManagerUIWidgets::MoveRowUp, "tablerowmoveup",
        QT_TRANSLATE_NOOP("Velto::TableMan::TableManager", "&Move Row Up"), &TableManager::moveRowUp },
    { TableManagerUIWidgets::MoveRowDown, "tablerowmovedown",
        QT_TRANSLATE_NOOP("Velto::TableMan::TableManager", "&Move Row Down"), &TableManager::moveRowDown },
    { TableManagerUIWidgets::MoveColumnLeft, "tablecolumnmoveleft",
        QT_TRANSLATE_NOOP("Velto::TableMan::TableManager", "&Move Column Left"),
        &TableManager::moveColumnLeft },
    { TableManagerUIWidgets::MoveColumnRight, "tablecolumnmoveright",
        QT_TRANSLATE_NOOP("Velto::TableMan::TableManager", "&Move Column Right"),
        &TableManager::moveColumnRight },
};

} // namespace

TableManager::TableManager(int managerId, VeltoBase::Container *container)
    : VeltoBase::Manager(managerId, container)
    , DocLib::DocGuard(container, tr("TableManager"))
    , m_widgets(new TableManagerUIWidgets)
{ }

TableManager::~TableManager()
{
    // Deletes only the holder. The actions are children of the manager and are deleted with its
    // QObject part.
    delete m_widgets;
}

QString TableManager::name() const
{
    return tr("TableManager");
}

QAction *TableManager::action(int entry) const
{
    // Null stands for an entry out of range as well as for an action that was not made, so callers
    // test the result.
    if (entry < 0 || entry >= TableManagerUIWidgets::ActionCount)
        return nullptr;
    return m_widgets->actions[entry].data();
}

UIUtil::ToolButtonMenu *TableManager::toolButton() const
{
    return m_widgets->button.data();
}

// Phase 0 has to run before phase 1, which fetches the finished actions through action(). With the
// feature off or without a window neither phase does anything, and later calls of updateButtons()
// find no action or button to change. Other phases are ignored.
void TableManager::setupActions(int phase, QMainWindow *window)
{
    if (!tablesEnabled() || !window)
        return;
    if (phase == 0) {
        for (const ActionRow &row : tableActionRows) {
            auto *made = new QAction(VeltoWidgets::databaseIcon(QLatin1String(row.icon)), tr(row.text), this);
            connect(made, &QAction::triggered, this, row.slot);
            m_widgets->actions[row.entry] = made;
        }
    } else if (phase == 1) {
        // The tool bar and the Edit menu are each tested before use, so when one is missing the
        // other is still filled.
        QToolBar *toolBar = VeltoBase::windowToolBar(container(), toolBarKey, window);
        QMenu *edit = VeltoBase::windowMenu(container(), editMenuId, window);
        QWidget *owner = container() && container()->docWindow() ? container()->docWindow() : window;
        auto *menu = new QMenu(tr("&Table"), owner);
        for (int entry :
            { int(TableManagerUIWidgets::TableProperties), int(TableManagerUIWidgets::CellProperties) }) {
            if (QAction *made = action(entry)) {
                if (toolBar)
                    toolBar->addAction(made);
                menu->addAction(made);
            }
        }
        auto *button = new UIUtil::ToolButtonMenu(window);
        m_widgets->button = button;
        if (toolBar)
            toolBar->addWidget(button);
        // Relies on the enum keeping the row and column entries in one run from AddRow to
        // MoveColumnRight. An entry inserted between them would also land in the button's menu and
        // the Table menu.
        for (int entry = TableManagerUIWidgets::AddRow; entry <= TableManagerUIWidgets::MoveColumnRight;
             ++entry) {
            if (QAction *made = action(entry)) {
                button->buttonMenu()->addAction(made);
                menu->addAction(made);
            }
        }
        // Gives the button an action to show before any view has answered; updateButtons() may
        // replace it later.
        if (QAction *first = action(TableManagerUIWidgets::AddRow))
            button->setDefaultAction(first);
        if (edit)
            edit->addMenu(menu);
        updateButtons();
    }
}

void TableManager::releaseWindow()
{ }

void TableManager::connectManagers()
{
    // A sideways cast from the interface to QObject, which gives null if the object behind it is
    // no QObject. The signals below are connected by their text, so the signature is looked up
    // first and a document manager without docLocked is left alone.
    auto *documentManager
        = container() ? dynamic_cast<QObject *>(container()->documentManagerDocIF) : nullptr;
    if (!documentManager || documentManager->metaObject()->indexOfSignal("docLocked(QString)") < 0)
        return;
    connect(documentManager, SIGNAL(docLocked(QString)), this, SLOT(docLocked(QString)));
    connect(documentManager, SIGNAL(docUnlocked(QString)), this, SLOT(docUnlocked(QString)));
}

void TableManager::windowAttached()
{
    VeltoBase::Manager::windowAttached();
}

void TableManager::windowClosing()
{ }

void TableManager::announce()
{
    VeltoBase::Manager::announce();
}

void TableManager::variableChanged(int)
{ }

void TableManager::docLocked(const QString &lockName)
{
    // name() returns the same text the constructor gives to DocGuard, so a lock reported under
    // that text counts as this manager's own and causes no refresh.
    if (lockName != name())
        updateButtons();
}

void TableManager::docUnlocked(const QString &lockName)
{
    if (lockName != name())
        updateButtons();
}

TableView *TableManager::view() const
{
    // Another sideways cast: a view has to inherit both QObject and TableView, as
    // TableEditWindowTableView does. The result is null while there is no current view.
    return dynamic_cast<TableView *>(m_currentView.data());
}

void TableManager::detachView()
{
    // Drops every connection from the old view to the manager, the one to destroyed included, so
    // that view no longer refreshes the buttons.
    if (m_currentView)
        disconnect(m_currentView, nullptr, this, nullptr);
    m_currentView = nullptr;
}

void TableManager::onObjectFocusActivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusActivated(object);
    if (!object || !dynamic_cast<TableView *>(object) || object == m_currentView)
        return;
    // The old view is let go here without waiting for its own deactivation, so the two focus
    // messages may arrive in either order.
    detachView();
    // Views announce their changes by name; one without such a signal is only asked on focus.
    const QMetaObject *meta = object->metaObject();
    if (meta->indexOfSignal("selectionChanged()") >= 0)
        connect(object, SIGNAL(selectionChanged()), this, SLOT(updateButtons()));
    if (meta->indexOfSignal("stateChanged()") >= 0)
        connect(object, SIGNAL(stateChanged()), this, SLOT(updateButtons()));
    // A view deleted while it has the focus says nothing more: its actions go off with it.
    connect(object, &QObject::destroyed, this, [this] { updateButtons(); });
    // Set before updateButtons(), which reads it through view().
    m_currentView = object;
    updateButtons();
}

void TableManager::onObjectFocusDeactivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusDeactivated(object);
    if (!object || !dynamic_cast<TableView *>(object))
        return;
    disconnect(object, nullptr, this, nullptr);
    // A late message about an earlier view must not clear the one that has taken the focus since.
    if (object == m_currentView)
        m_currentView = nullptr;
    updateButtons();
}

void TableManager::focusObjectChanged(QObject *object)
{
    if (object == m_currentView.data())
        updateButtons();
}

void TableManager::focusObjectUpdated(QObject *object)
{
    // A null view makes all answers false, so the actions go off while m_currentView and its
    // connections stay. The next updateButtons() without arguments asks the view again.
    if (object == m_currentView.data())
        updateButtons(nullptr, m_widgets);
}

void TableManager::updateButtons()
{
    updateButtons(view(), m_widgets);
}

void TableManager::updateButtons(TableView *tableView, TableManagerUIWidgets *widgets)
{
    if (!widgets)
        return;
    // All false to start with, so the actions go off when there is no view and also while the
    // document is locked by someone else.
    bool answers[TableManagerUIWidgets::ActionCount] = {};
    if ((!isDocLocked() || isLockedByMe()) && tableView) {
        answers[TableManagerUIWidgets::AddRow] = tableView->canAddRow();
        answers[TableManagerUIWidgets::RemoveRow] = tableView->canRemoveRow();
        answers[TableManagerUIWidgets::MoveRowUp] = tableView->canMoveRowUp();
        answers[TableManagerUIWidgets::MoveRowDown] = tableView->canMoveRowDown();
        answers[TableManagerUIWidgets::AddColumn] = tableView->canAddColumn();
        answers[TableManagerUIWidgets::RemoveColumn] = tableView->canRemoveColumn();
        answers[TableManagerUIWidgets::MoveColumnLeft] = tableView->canMoveColumnLeft();
        answers[TableManagerUIWidgets::MoveColumnRight] = tableView->canMoveColumnRight();
        answers[TableManagerUIWidgets::CellProperties] = tableView->canEditCellProperties();
        answers[TableManagerUIWidgets::TableProperties] = tableView->canEditTableProperties();
    }
    for (int entry = 0; entry < TableManagerUIWidgets::ActionCount; ++entry) {
        if (QAction *made = widgets->actions[entry])
            made->setEnabled(answers[entry]);
    }
    if (!widgets->button)
        return;
    // The button takes the first command that is possible, adding before removing. If no row can
    // be added but a column can, it shows Insert Column; if none of the four is possible, it keeps
    // its last action.
    for (int entry : { int(TableManagerUIWidgets::AddRow), int(TableManagerUIWidgets::AddColumn),
             int(TableManagerUIWidgets::RemoveRow), int(TableManagerUIWidgets::RemoveColumn) }) {
        if (answers[entry] && widgets->actions[entry]) {
            widgets->button->setDefaultAction(widgets->actions[entry]);
            break;
        }
    }
}

void TableManager::addRow()
{
    // The target is looked up when the action is triggered, here and in the nine commands that
    // follow, because the view may have gone since the action was enabled.
    if (TableView *target = view())
        target->addRow();
}

void TableManager::removeRow()
{
    if (TableView *target = view())
        target->removeRow();
}

void TableManager::moveRowUp()
{
    if (TableView *target = view())
        target->moveRowUp();
}

void TableManager::moveRowDown()
{
    if (TableView *target = view())
        target->moveRowDown();
}

void TableManager::addColumn()
{
    if (TableView *target = view())
        target->addColumn();
}

void TableManager::removeColumn()
{
    if (TableView *target = view())
        target->removeColumn();
}

void TableManager::moveColumnLeft()
{
    if (TableView *target = view())
        target->moveColumnLeft();
}

void TableManager::moveColumnRight()
{
    if (TableView *target = view())
        target->moveColumnRight();
}

void TableManager::cellProperties()
{
    // The enabled state of this action comes from canEditCellProperties(), and that of the next
    // one from canEditTableProperties().
    if (TableView *target = view())
        target->cellProperties();
}

void TableManager::tableProperties()
{
    if (TableView *target = view())
        target->tableProperties();
}

} // namespace Velto::TableMan
