#pragma once

#include "app/views/tableview.h"

#include <QObject>
#include <QPointer>

namespace Velto::VeltoBase {
class Container;
}

namespace Velto::TableEditUI {

class TableEdit;
class TableEditMainWidget;

// Lets the table actions of a document window (Edit > Table and its "Table Actions" bar) work on the
// table of a table editor window: while the window has the focus, this object is the focused table
// view of the container's table manager. It answers with the window's editor and runs the editor's
// commands, none while the window is read-only. It belongs to the window and dies with it.
class TableEditWindowTableView : public QObject, public TableMan::TableView
{
    Q_OBJECT

public:
    TableEditWindowTableView(TableEditMainWidget *window, VeltoBase::Container *container);
    ~TableEditWindowTableView() override;

    bool canAddRow() override;
    bool canRemoveRow() override;
    bool canMoveRowUp() override;
    bool canMoveRowDown() override;
    bool canAddColumn() override;
    bool canRemoveColumn() override;
    bool canMoveColumnLeft() override;
    bool canMoveColumnRight() override;
    bool canEditCellProperties() override;
    bool canEditTableProperties() override;

    void addRow() override;
    void removeRow() override;
    void moveRowUp() override;
    void moveRowDown() override;
    void addColumn() override;
    void removeColumn() override;
    void moveColumnLeft() override;
    void moveColumnRight() override;
    void cellProperties() override;
    void tableProperties() override;

    // Tells the table manager to ask again, for a change it cannot see (the window turned read-only).
    void announceStateChange() { emit stateChanged(); }

signals:
    // The names the table manager listens for.
    void selectionChanged();
    void stateChanged();

private:
    // The window's editor while it has a table and the window is editable; null otherwise.
    TableEdit *writableEditor() const;

    QPointer<TableEditMainWidget> m_window;
};

} // namespace Velto::TableEditUI
