/*
 * Forwards table questions and commands to the TableEdit of one editor window. Each of them goes
 * through writableEditor(), so with the window gone or read-only, or with no table in the editor,
 * questions are answered with false and commands do nothing. In the other direction, the editor's
 * selection, table and undo signals are passed on as this object's own selectionChanged and
 * stateChanged, which tell a listener to ask again.
 */
#include "tables/editor/tableeditwindowtableview.h"

#include "tables/editor/tableedit.h"
#include "tables/editor/tableeditmainwidget.h"

namespace Velto::TableEditUI {

TableEditWindowTableView::TableEditWindowTableView(
    TableEditMainWidget *window, VeltoBase::Container *container)
    : QObject(window)
    , TableMan::TableView(container)
    , m_window(window)
{
    // Without an editor at this moment nothing is connected and the focus is not tracked, so the
    // window must have its editor before it makes this object.
    TableEdit *editor = window ? window->tableEdit() : nullptr;
    if (!editor)
        return;
    connect(
        editor, qOverload<>(&TableEdit::selectionChanged), this, &TableEditWindowTableView::selectionChanged);
    // Undo and redo can change the rows and columns the selection covers.
    connect(editor, &TableEdit::tableChanged, this, &TableEditWindowTableView::stateChanged);
    connect(editor, &TableEdit::undoAvailableChanged, this, &TableEditWindowTableView::stateChanged);
    connect(editor, &TableEdit::redoAvailableChanged, this, &TableEditWindowTableView::stateChanged);
    trackFocus(this, window, true);
}

TableEditWindowTableView::~TableEditWindowTableView() = default;

TableEdit *TableEditWindowTableView::writableEditor() const
{
    // Checked anew on each call, so a window that turns read-only later needs no reconnecting.
    // m_window is a QPointer and becomes null when the window is destroyed.
    if (!m_window || m_window->isReadOnly())
        return nullptr;
    TableEdit *editor = m_window->tableEdit();
    return editor && editor->table() ? editor : nullptr;
}

// query names the method of this class, guard the TableEdit method that answers it.
#define VELTO_WINDOW_QUERY(query, guard)                                                                     \
    bool TableEditWindowTableView::query()                                                                   \
    {                                                                                                        \
        TableEdit *editor = writableEditor();                                                                \
        return editor && editor->guard();                                                                    \
    }

// Both names match except in the last line, where cell properties depend on canEditCells().
VELTO_WINDOW_QUERY(canAddRow, canAddRow)
VELTO_WINDOW_QUERY(canRemoveRow, canRemoveRow)
VELTO_WINDOW_QUERY(canMoveRowUp, canMoveRowUp)
VELTO_WINDOW_QUERY(canMoveRowDown, canMoveRowDown)
VELTO_WINDOW_QUERY(canAddColumn, canAddColumn)
VELTO_WINDOW_QUERY(canRemoveColumn, canRemoveColumn)
VELTO_WINDOW_QUERY(canMoveColumnLeft, canMoveColumnLeft)
VELTO_WINDOW_QUERY(canMoveColumnRight, canMoveColumnRight)
VELTO_WINDOW_QUERY(canEditCellProperties, canEditCells)

#undef VELTO_WINDOW_QUERY

bool TableEditWindowTableView::canEditTableProperties()
{
    // No guard of the editor is asked here: a writable editor with a table is enough.
    return writableEditor() != nullptr;
}

// An edit still open in the current cell is committed first, as the window's own buttons do.
#define VELTO_WINDOW_COMMAND(command)                                                                        \
    void TableEditWindowTableView::command()                                                                 \
    {                                                                                                        \
        if (TableEdit *editor = writableEditor()) {                                                          \
            editor->commitPendingEdit();                                                                     \
            editor->command();                                                                               \
        }                                                                                                    \
    }

// The matching can-queries are not asked again here; TableManager uses them beforehand to enable
// its actions.
VELTO_WINDOW_COMMAND(addRow)
VELTO_WINDOW_COMMAND(removeRow)
VELTO_WINDOW_COMMAND(moveRowUp)
VELTO_WINDOW_COMMAND(moveRowDown)
VELTO_WINDOW_COMMAND(addColumn)
VELTO_WINDOW_COMMAND(removeColumn)
VELTO_WINDOW_COMMAND(moveColumnLeft)
VELTO_WINDOW_COMMAND(moveColumnRight)
VELTO_WINDOW_COMMAND(cellProperties)
VELTO_WINDOW_COMMAND(tableProperties)

#undef VELTO_WINDOW_COMMAND

} // namespace Velto::TableEditUI
