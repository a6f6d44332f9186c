/*
 * Shows a Table in a QTableView and passes changes both ways by signals. setModel() moves the
 * connections from the old table to the new one and applies the new table's spans, hidden sections
 * and sizes through handleModelReset(). Later changes in the table arrive in the slots named after
 * them, while header resizes go back as tableRowHeightChanged() and tableColWidthChanged(). Two
 * flags steer that return path: m_applyingTable blocks sizes that came from the table, and
 * m_headerPressed holds sizes back until the mouse button is released.
 */
#include "tables/editor/tableview.h"

#include "tables/editor/tableedit.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"

#include <QDrag>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

namespace Velto::TableEditUI {

using TableLib::Table;

TableView::TableView(TableEdit *parent)
    : QTableView(parent)
{
    setDragDropMode(QAbstractItemView::DragDrop);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDefaultDropAction(Qt::MoveAction);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &TableView::handleColumnResized);
    connect(verticalHeader(), &QHeaderView::sectionResized, this, &TableView::handleRowResized);
    // Mouse events of a header arrive at its viewport, so the filter has to sit there. A header
    // replaced later would have neither this filter nor the connection above.
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);
}

Table *TableView::table() const
{
    return qobject_cast<Table *>(model());
}

void TableView::connectTable(Table *table, bool connecting)
{
    if (!table)
        return;
    if (!connecting) {
        // With no signal or slot named, this also drops the connections QTableView made itself, so
        // it suits only a table that is about to be replaced.
        disconnect(table, nullptr, this, nullptr);
        disconnect(this, nullptr, table, nullptr);
        return;
    }
    const auto unique = Qt::UniqueConnection;
    connect(table, qOverload<int, int, int>(&Table::cellRowSpanChanged), this,
        &TableView::handleCellRowSpanChanged, unique);
    connect(table, qOverload<int, int, int>(&Table::cellColSpanChanged), this,
        &TableView::handleCellColSpanChanged, unique);
    connect(table, &Table::tableRowHiddenChanged, this, &TableView::handleRowHiddenInTableChanged, unique);
    connect(table, &Table::tableColHiddenChanged, this, &TableView::handleColumnHiddenInTableChanged, unique);
    connect(table, &Table::modelReset, this, &TableView::handleModelReset, unique);
    connect(table, &Table::tableRowHeightChanged, this, &TableView::handleRowHeightInTableChanged, unique);
    connect(table, &Table::tableColWidthChanged, this, &TableView::handleColumnWidthInTableChanged, unique);
    connect(
        this, &TableView::tableRowHeightChanged, table, qOverload<int, int>(&Table::setRowHeight), unique);
    connect(
        this, &TableView::tableColWidthChanged, table, qOverload<int, int>(&Table::setColumnWidth), unique);
    connect(this, &TableView::tableRowVisibilityChanged, table, &Table::setRowVisibility, unique);
    connect(this, &TableView::tableColVisibilityChanged, table, &Table::setColumnVisibility, unique);
}

void TableView::setModel(QAbstractItemModel *newModel)
{
    if (newModel == model())
        return;
    // Sizes still waiting belong to the old table's indexes and must not reach the new one.
    m_pendingRows.clear();
    m_pendingColumns.clear();
    if (Table *old = table()) {
        connectTable(old, false);
        m_applyingTable = true;
        clearSpans();
        for (int row = 0; row < old->rowCount(); ++row) {
            if (isRowHidden(row))
                setRowHidden(row, false);
        }
        for (int column = 0; column < old->columnCount(); ++column) {
            if (isColumnHidden(column))
                setColumnHidden(column, false);
        }
        m_applyingTable = false;
    }
    QTableView::setModel(newModel);
    connectTable(table(), true);
    // Setting a model does not emit modelReset, so the first pass over the new table is started by
    // hand.
    handleModelReset();
}

void TableView::handleModelReset()
{
    Table *shown = table();
    if (!shown)
        return;
    m_applyingTable = true;
    // Spans of cells that are gone must not stay in the grid.
    clearSpans();
    for (const TableLib::TableCell *cell : shown->cells()) {
        // A 1 by 1 cell needs no span, and Qt warns about adding one.
        if (cell->rowSpan() != 1 || cell->colSpan() != 1)
            setSpan(cell->coords().row(), cell->coords().column(), cell->rowSpan(), cell->colSpan());
    }
    const int rows = shown->rowCount();
    for (int row = 0; row < rows; ++row) {
        const bool hidden = !shown->isRowVisible(row);
        if (hidden != isRowHidden(row))
            setRowHidden(row, hidden);
        // A height of 0 or less is not applied, and the row keeps its current size. A hidden row
        // can be sized too: the header remembers the value for when it is shown.
        const int height = shown->rowHeight(row);
        if (height > 0)
            setRowHeight(row, height);
    }
    const int columns = shown->columnCount();
    for (int column = 0; column < columns; ++column) {
        const bool hidden = !shown->isColumnVisible(column);
        if (hidden != isColumnHidden(column))
            setColumnHidden(column, hidden);
        const int width = shown->columnWidth(column);
        if (width > 0)
            setColumnWidth(column, width);
    }
    m_applyingTable = false;
}

// Without the flag, sectionResized would send the size straight back to the table. A height of 0
// or less puts the row back to the header's default.
void TableView::handleRowHeightInTableChanged(int row, int height)
{
    m_applyingTable = true;
    if (height > 0)
        setRowHeight(row, height);
    else
        verticalHeader()->resizeSection(row, verticalHeader()->defaultSectionSize());
    m_applyingTable = false;
}

void TableView::handleColumnWidthInTableChanged(int column, int width)
{
    m_applyingTable = true;
    if (width > 0)
        setColumnWidth(column, width);
    else
        horizontalHeader()->resizeSection(column, horizontalHeader()->defaultSectionSize());
    m_applyingTable = false;
}

void TableView::handleRowHiddenInTableChanged(int row, bool hidden)
{
    setRowHidden(row, hidden);
}

void TableView::handleColumnHiddenInTableChanged(int column, bool hidden)
{
    setColumnHidden(column, hidden);
}

// The signal carries one direction only, so the other is read from the grid: a cell of 2 rows by 3
// columns whose row span becomes 1 is set to 1 by 3. Reaching 1 by 1 removes the span.
void TableView::handleCellRowSpanChanged(int row, int column, int span)
{
    setSpan(row, column, qMax(1, span), qMax(1, columnSpan(row, column)));
}

void TableView::handleCellColSpanChanged(int row, int column, int span)
{
    setSpan(row, column, qMax(1, rowSpan(row, column)), qMax(1, span));
}

void TableView::handleRowResized(int logicalIndex, int, int newSize)
{
    if (m_applyingTable)
        return;
    // While the header is dragged only the end counts: one size change on release.
    if (m_headerPressed) {
        // Each step of the drag replaces the one before: a row pulled from 20 over 25 to 40 leaves
        // only 40.
        m_pendingRows.insert(logicalIndex, newSize);
        return;
    }
    emit tableRowHeightChanged(logicalIndex, newSize);
}

void TableView::handleColumnResized(int logicalIndex, int, int newSize)
{
    if (m_applyingTable)
        return;
    if (m_headerPressed) {
        m_pendingColumns.insert(logicalIndex, newSize);
        return;
    }
    emit tableColWidthChanged(logicalIndex, newSize);
}

// Copies and clears first, so that a slot changing the pending sizes cannot disturb the loops.
// QHash keeps no order, so the signals for several sections may come in any sequence.
void TableView::flushSectionSizes()
{
    const QHash<int, int> rows = m_pendingRows;
    const QHash<int, int> columns = m_pendingColumns;
    m_pendingRows.clear();
    m_pendingColumns.clear();
    for (auto it = rows.constBegin(); it != rows.constEnd(); ++it)
        emit tableRowHeightChanged(it.key(), it.value());
    for (auto it = columns.constBegin(); it != columns.constEnd(); ++it)
        emit tableColWidthChanged(it.key(), it.value());
}

bool TableView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == horizontalHeader()->viewport() || watched == verticalHeader()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            m_headerPressed = true;
        else if (event->type() == QEvent::MouseButtonRelease) {
            // Cleared before the flush, so that a resize caused by the flush is not held back with
            // no release left to send it.
            m_headerPressed = false;
            flushSectionSizes();
        }
    }
    return QTableView::eventFilter(watched, event);
}

void TableView::commitData(QWidget *editor)
{
    QTableView::commitData(editor);
    if (state() == QAbstractItemView::EditingState)
        setFocus(Qt::OtherFocusReason);
}

void TableView::commitOpenEditor()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    // The editors are children of the viewport; committing or closing anything else does nothing.
    const QList<QWidget *> children
        = viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (!child->isVisible())
            continue;
        // The base version is called so that the focus is not moved and the next line alone closes
        // the editor.
        QTableView::commitData(child);
        closeEditor(child, QAbstractItemDelegate::NoHint);
    }
}

void TableView::startDrag(Qt::DropActions supportedActions)
{
    // Both pointers are guarded because exec() runs an event loop, during which the table or the
    // data may be deleted.
    QPointer<Table> source = table();
    if (!source)
        return;
    const QModelIndexList indexes = selectedIndexes();
    QPointer<QMimeData> data = source->mimeData(indexes);
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    // The constructor makes move the default; if supportedActions holds only copy, copy is
    // proposed instead.
    const Qt::DropAction preferred
        = (supportedActions & defaultDropAction()) ? defaultDropAction() : Qt::CopyAction;
    const Qt::DropAction done = drag->exec(supportedActions, preferred);
    // A move into another table takes the cells away here, as one step of this table; a move within
    // the table has done so itself, and a drop elsewhere keeps them.
    if (done == Qt::MoveAction && source && data)
        source->finishMove(data, source->selectionOf(indexes));
}

} // namespace Velto::TableEditUI
