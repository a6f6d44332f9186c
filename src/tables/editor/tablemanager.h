#pragma once

#include "app/container/manager.h"
#include "document/core/docguard.h"

#include <QPointer>

class QAction;

namespace Velto::UIUtil {
class ToolButtonMenu;
}

namespace Velto::TableMan {

class TableView;

// The table actions of a window, in the order of their entries: Insert Row, Remove Row, Insert
// Column, Remove Column, Move Row Up, Move Row Down, Move Column Left, Move Column Right, Format
// Cells, Properties; then the drop-down tool button that holds the first eight.
class TableManagerUIWidgets
{
public:
    enum Entry
    {
        AddRow,
        RemoveRow,
        AddColumn,
        RemoveColumn,
        MoveRowUp,
        MoveRowDown,
        MoveColumnLeft,
        MoveColumnRight,
        CellProperties,
        TableProperties,
        ActionCount
    };
    QPointer<QAction> actions[ActionCount];
    QPointer<UIUtil::ToolButtonMenu> button;
};

// The table commands of a document window: the "&Table" sub-menu of the Edit menu and the "Table
// Actions" tool bar. Each action is enabled by the focused view's answer through the TableView
// interface and runs the view's command; while another manager holds the document lock all are off.
// Without the table feature the window gets none of them.
class TableManager : public VeltoBase::Manager, public DocLib::DocGuard
{
    Q_OBJECT

public:
    static constexpr int editMenuId = 1;
    static constexpr int toolBarKey = 37;

    TableManager(int managerId, VeltoBase::Container *container);
    ~TableManager() override;

    // Phase 0 makes the actions, phase 1 places them.
    void setupActions(int phase, QMainWindow *window) override;
    void releaseWindow() override;
    void connectManagers() override;
    void windowAttached() override;
    void windowClosing() override;
    void announce() override;
    QString name() const override;
    void focusObjectChanged(QObject *object) override;
    void focusObjectUpdated(QObject *object) override;

    QAction *action(int entry) const;
    UIUtil::ToolButtonMenu *toolButton() const;
    // The focused view, null when none or when it was deleted.
    QObject *currentView() const { return m_currentView.data(); }

public slots:
    void variableChanged(int variable);
    void docLocked(const QString &name);
    void docUnlocked(const QString &name);
    void updateButtons() override;
    void updateButtons(Velto::TableMan::TableView *view, Velto::TableMan::TableManagerUIWidgets *widgets);
    void addRow();
    void removeRow();
    void moveRowUp();
    void moveRowDown();
    void addColumn();
    void removeColumn();
    void moveColumnLeft();
    void moveColumnRight();
    void cellProperties();
    void tableProperties();

protected slots:
    void onObjectFocusActivated(QObject *object) override;
    void onObjectFocusDeactivated(QObject *object) override;

private:
    TableView *view() const;
    void detachView();

    QPointer<QObject> m_currentView;
    TableManagerUIWidgets *m_widgets;
};

} // namespace Velto::TableMan
