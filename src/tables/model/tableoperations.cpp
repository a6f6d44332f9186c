/*
 * Carries out the undoable changes of a table: single values, cells, rows and columns, blocks of
 * lines and the hold on recalculation. Each command works on the item that TableOp finds for it
 * and changes it through the table's direct functions, so that no further command is pushed. A
 * deletion first collects what it needs to rebuild the item, and its undo creates the item under
 * the old id before it applies that. The commands expect to be undone in the reverse order of
 * their redo, as an undo stack does it.
 */
#include "tables/model/tableoperations.h"

#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablerowcolumn.h"
#include "tables/model/tableswapopdef.h"

namespace Velto::TableLib {

namespace {

// Looks the text up in the context that the QT_TRANSLATE_NOOP marks in this file name. The two
// must stay the same, or the lookup misses and the label stays untranslated.
QString nodeOperationText(const char *text)
{
    return QCoreApplication::translate("Velto::Document::NodeOperations", text);
}

} // namespace

// clang-format off
VELTO_DEFINE_SWAP_OP(TableDefaultFontOp, QFont, 18,
                     QT_TRANSLATE_NOOP("Velto::TableLib::TableOperations", "change default font"),
                     toTable, defaultFont, setDefaultFont_p)
VELTO_DEFINE_SWAP_OP(TableDefaultColorOp, QColor, 19,
                     QT_TRANSLATE_NOOP("Velto::TableLib::TableOperations", "change default text color"),
                     toTable, defaultColor, setDefaultColor_p)
VELTO_DEFINE_SWAP_OP(TableDefaultBackgroundColorOp, QColor, 20,
                     QT_TRANSLATE_NOOP("Velto::TableLib::TableOperations", "change default background color"),
                     toTable, defaultBackgroundColor, setDefaultBackgroundColor_p)
VELTO_DEFINE_SWAP_OP(TableDefaultAlignmentOp, Global::Enums::Alignment, 21,
                     QT_TRANSLATE_NOOP("Velto::TableLib::TableOperations", "change default alignment"),
                     toTable, defaultAlignment, setDefaultAlignment_p)
VELTO_DEFINE_SWAP_OP(TableBorderLineWidthOp, int, 22,
                     QT_TRANSLATE_NOOP("Velto::TableLib::TableOperations", "change border line width"),
                     toTable, borderLineWidth, setBorderLineWidth_p)
VELTO_DEFINE_SWAP_OP(TableCellPaddingOp, int, 23,
                     QT_TRANSLATE_NOOP("Velto::TableLib::TableOperations", "change cell padding"),
                     toTable, cellPadding, setCellPadding_p)
VELTO_DEFINE_SWAP_OP(TableBorderColorOp, QColor, 24,
                     QT_TRANSLATE_NOOP("Velto::TableLib::TableOperations", "change border color"),
                     toTable, borderColor, setBorderColor_p)
VELTO_DEFINE_SWAP_OP(TableRowColumnSizeOp, int, 65,
                     QT_TRANSLATE_NOOP("Velto::TableLib::TableOperations", "set row/column size"),
                     toRowColumn, size, setSize_p)
VELTO_DEFINE_SWAP_OP(TableRowColumnVisibilityOp, bool, 66,
                     QT_TRANSLATE_NOOP("Velto::TableLib::TableOperations", "set row/column visibility"),
                     toRowColumn, isVisible, setVisible_p)
// clang-format on

TableCreateTableCellOp::TableCreateTableCellOp(Table *table, const QUuid &cellId, int row, int column)
    : TableOp(table, QString())
    , m_cellId(cellId)
    , m_row(row)
    , m_column(column)
{
    // Set in the body because label() is virtual and must not be called before the base is
    // constructed. From here it resolves to the label() of this class.
    setText(label());
}

// The id is chosen by the caller and kept, so a redo after an undo creates the cell under the same
// id, and later commands on the stack that name the cell find it again. If the id is already in
// the table, nothing is added.
void TableCreateTableCellOp::redoOn(TableItem *item)
{
    Table *table = item->toTable();
    if (table && !table->findItem(m_cellId))
        table->addCell(m_cellId, CellCoords(m_row, m_column));
}

// Keeps nothing of the cell's content: whatever was pushed after the creation has been undone by
// the time this runs.
void TableCreateTableCellOp::undoOn(TableItem *item)
{
    Table *table = item->toTable();
    if (!table)
        return;
    if (TableItem *cell = table->findItem(m_cellId))
        table->deleteCell_p(cell->toCell());
}

int TableCreateTableCellOp::typeId() const
{
    return 1;
}

QString TableCreateTableCellOp::className() const
{
    return QStringLiteral("TableCreateTableCellOp");
}

QString TableCreateTableCellOp::label() const
{
    return nodeOperationText(QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "create cell"));
}

TableDeleteTableCellOp::TableDeleteTableCellOp(Table *table, const QUuid &cellId)
    : TableOp(table, QString())
    , m_cellId(cellId)
{
    setText(label());
}

TableDeleteTableCellOp::~TableDeleteTableCellOp()
{
    // The rebuild commands never reach an undo stack, so this command owns them.
    qDeleteAll(m_rebuild);
}

// Collects the rebuild commands anew at each redo, so they describe the cell as it is just before
// this deletion. When the cell is not found the list stays empty.
void TableDeleteTableCellOp::redoOn(TableItem *item)
{
    qDeleteAll(m_rebuild);
    m_rebuild.clear();
    Table *table = item->toTable();
    TableItem *found = table ? table->findItem(m_cellId) : nullptr;
    TableCell *cell = found ? found->toCell() : nullptr;
    if (!cell)
        return;
    // Must come before the deletion, which takes away the cell that the commands are made from.
    cell->appendRebuildOps(m_rebuild);
    table->deleteCell_p(cell);
}

void TableDeleteTableCellOp::undoOn(TableItem *item)
{
    Table *table = item->toTable();
    if (!table || table->findItem(m_cellId))
        return;
    // The cell has to exist before the rebuild commands run on it. This command stores no
    // position, so the cell starts at the placeholder (-1, -1) and gets its content from those
    // commands alone.
    table->addCell(m_cellId, CellCoords(-1, -1));
    // Applied directly, not pushed: they are part of this step.
    for (QUndoCommand *command : qAsConst(m_rebuild))
        command->redo();
}

int TableDeleteTableCellOp::typeId() const
{
    return 2;
}

QString TableDeleteTableCellOp::className() const
{
    return QStringLiteral("TableDeleteTableCellOp");
}

QString TableDeleteTableCellOp::label() const
{
    return nodeOperationText(QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "delete cell"));
}

namespace {

// clang-format off
const TableRowColumnOpInfo insertRowInfo { true, true, 4, "TableInsertTableRowOp",
                                           QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "create row") };
// The first flag picks rows over columns, the second tells whether redo inserts. Here it is false,
// so redo removes the row and undo puts it back, while insertRowInfo has the two the other way
// round.
const TableRowColumnOpInfo deleteRowInfo { true, false, 5, "TableDeleteTableRowOp",
                                           QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "delete row") };
const TableRowColumnOpInfo swapRowsInfo { true, false, 6, "TableSwapTableRowsOp",
                                          QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "swap rows") };
const TableRowColumnOpInfo insertColumnInfo { false, true, 7, "TableInsertTableColumnOp",
                                              QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "create column") };
const TableRowColumnOpInfo deleteColumnInfo { false, false, 8, "TableDeleteTableColumnOp",
                                              QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "delete column") };
const TableRowColumnOpInfo swapColumnsInfo { false, false, 9, "TableSwapTableColumnsOp",
                                             QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "swap columns") };
// clang-format on

} // namespace

// The text comes straight from the info because label() is virtual and cannot be called while the
// base is still to be constructed.
TableRowColumnStructureOp::TableRowColumnStructureOp(
    const TableRowColumnOpInfo &info, Table *table, const QUuid &itemId, int index)
    : TableOp(table, nodeOperationText(info.text))
    , m_info(info)
    , m_itemId(itemId)
    , m_index(index)
{ }

TableRowColumnStructureOp::~TableRowColumnStructureOp()
{
    qDeleteAll(m_rebuild);
}

// Insertion and deletion share two steps in opposite order. For "create row" redo calls
// insertItem() and undo removeItem(); for "delete row" redo calls removeItem() and undo
// insertItem().
void TableRowColumnStructureOp::redoOn(TableItem *item)
{
    Table *table = item->toTable();
    if (table && m_info.inserts)
        insertItem(table);
    else if (table)
        removeItem(table);
}

void TableRowColumnStructureOp::undoOn(TableItem *item)
{
    Table *table = item->toTable();
    if (table && m_info.inserts)
        removeItem(table);
    else if (table)
        insertItem(table);
}

void TableRowColumnStructureOp::insertItem(Table *table)
{
    // When the id is already in use or the table refuses the insertion, the rebuild commands must
    // not run, since there is no new item for them to fill. For a command that inserts, the list
    // is empty and the new line stays as the table made it.
    if (table->findItem(m_itemId) || !table->insertRowColumn_p(m_info.isRow, m_index, m_itemId))
        return;
    // Applied directly, not pushed: they are part of this step.
    for (QUndoCommand *command : qAsConst(m_rebuild))
        command->redo();
}

// Finds the line by id and not by m_index, which only says where insertItem() puts it. An id that
// is gone, or that belongs to a column when a row is meant, leaves the table as it is.
void TableRowColumnStructureOp::removeItem(Table *table)
{
    qDeleteAll(m_rebuild);
    m_rebuild.clear();
    TableItem *found = table->findItem(m_itemId);
    TableRowColumn *item = found ? found->toRowColumn() : nullptr;
    if (!item || item->isRow() != m_info.isRow)
        return;
    // Only a deletion has content to bring back. When an insertion is undone, the commands that
    // changed the new line have been undone already.
    if (!m_info.inserts)
        item->appendRebuildOps(m_rebuild);
    table->removeRowColumn_p(m_info.isRow, m_itemId);
}

int TableRowColumnStructureOp::typeId() const
{
    return m_info.typeId;
}

QString TableRowColumnStructureOp::className() const
{
    return QLatin1String(m_info.className);
}

QString TableRowColumnStructureOp::label() const
{
    return nodeOperationText(m_info.text);
}

TableInsertTableRowOp::TableInsertTableRowOp(Table *table, const QUuid &rowId, int index)
    : TableRowColumnStructureOp(insertRowInfo, table, rowId, index)
{ }

TableInsertTableColumnOp::TableInsertTableColumnOp(Table *table, const QUuid &columnId, int index)
    : TableRowColumnStructureOp(insertColumnInfo, table, columnId, index)
{ }

// The index serves undo only, as redo finds the row by its id. It must be the row's position at
// the time of deletion, or undo puts the row elsewhere.
TableDeleteTableRowOp::TableDeleteTableRowOp(Table *table, const QUuid &rowId, int index)
    : TableRowColumnStructureOp(deleteRowInfo, table, rowId, index)
{ }

TableDeleteTableColumnOp::TableDeleteTableColumnOp(Table *table, const QUuid &columnId, int index)
    : TableRowColumnStructureOp(deleteColumnInfo, table, columnId, index)
{ }

// One command for a whole block of count lines from index, in place of one command for each line.
// It names the lines by position, so it relies on the table being in the same shape whenever it is
// applied or reverted.
TableLinesOp::TableLinesOp(Table *table, bool isRow, int index, int count, bool inserts)
    : TableOp(table, QString())
    , m_isRow(isRow)
    , m_index(index)
    , m_count(count)
    , m_inserts(inserts)
{
    setText(label());
}

void TableLinesOp::redoOn(TableItem *item)
{
    apply(item, m_inserts);
}

void TableLinesOp::undoOn(TableItem *item)
{
    apply(item, !m_inserts);
}

// Both directions run through here, and m_records carries the removed lines between them. Deleting
// 3 rows at index 2 stores what removeLines_p() returns, and undo hands that to insertLines_p()
// with the same index and count. An insertion that is undone fills m_records as well, so its redo
// brings back the lines that were taken out.
void TableLinesOp::apply(TableItem *item, bool insert)
{
    Table *table = item->toTable();
    if (!table)
        return;
    if (insert)
        table->insertLines_p(m_isRow, m_index, m_count, m_records);
    else
        m_records = table->removeLines_p(m_isRow, m_index, m_count);
}

int TableLinesOp::typeId() const
{
    // className() is the same for all four uses, so this number is what tells rows from columns
    // and creating from deleting.
    return m_isRow ? (m_inserts ? 68 : 69) : (m_inserts ? 70 : 71);
}

QString TableLinesOp::className() const
{
    return QStringLiteral("TableLinesOp");
}

QString TableLinesOp::label() const
{
    // Each text is written out as a literal inside its mark, because the translation tools collect
    // literals and cannot follow a text put together at run time.
    if (m_isRow)
        return nodeOperationText(m_inserts
                ? QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "create rows")
                : QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "delete rows"));
    return nodeOperationText(m_inserts
            ? QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "create columns")
            : QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "delete columns"));
}

TableSwapRowColumnOp::TableSwapRowColumnOp(const TableRowColumnOpInfo &info, Table *table, int a, int b)
    : TableOp(table, nodeOperationText(info.text))
    , m_info(info)
    , m_a(a)
    , m_b(b)
{ }

int TableSwapRowColumnOp::typeId() const
{
    return m_info.typeId;
}

QString TableSwapRowColumnOp::className() const
{
    return QLatin1String(m_info.className);
}

QString TableSwapRowColumnOp::label() const
{
    return nodeOperationText(m_info.text);
}

// Exchanges only the size and visibility of the two lines. The items keep their ids and positions,
// and no cell is touched here. The step is its own inverse: sizes 20 and 35 become 35 and 20, and
// a second run gives 20 and 35 again.
void TableSwapRowColumnOp::swap(TableItem *item)
{
    Table *table = item->toTable();
    if (!table || m_a == m_b)
        return;
    // The return type is spelled out so that both branches give the common base TableRowColumn.
    const auto itemAt = [this, table](int index) -> TableRowColumn * {
        if (m_info.isRow)
            return table->row(index);
        return table->column(index);
    };
    TableRowColumn *first = itemAt(m_a);
    TableRowColumn *second = itemAt(m_b);
    // Checked before the first write, so a missing line never leaves half an exchange behind.
    if (!first || !second)
        return;
    // Saved first, because the next calls overwrite them on the first line.
    const int firstSize = first->size();
    const bool firstVisible = first->isVisible();
    first->setSize_p(second->size());
    first->setVisible_p(second->isVisible());
    second->setSize_p(firstSize);
    second->setVisible_p(firstVisible);
}

TableSwapTableRowsOp::TableSwapTableRowsOp(Table *table, int a, int b)
    : TableSwapRowColumnOp(swapRowsInfo, table, a, b)
{ }

TableSwapTableColumnsOp::TableSwapTableColumnsOp(Table *table, int a, int b)
    : TableSwapRowColumnOp(swapColumnsInfo, table, a, b)
{ }

// Used in pairs around a group of changes: the one with opens true starts the hold on
// recalculation, the one with false ends it. As commands they take part in undo and redo, so the
// hold covers the same changes each time.
TableRecalculationOp::TableRecalculationOp(Table *table, bool opens)
    : TableOp(table, QString())
    , m_opens(opens)
{
    setText(label());
}

void TableRecalculationOp::redoOn(TableItem *item)
{
    if (Table *table = item->toTable())
        table->setRecalculationHeld(m_opens, true);
}

// Undo meets the pair in reverse: the closing command comes first and starts the hold, the opening
// one comes last and ends it.
void TableRecalculationOp::undoOn(TableItem *item)
{
    // Reverting needs no recalculation: the values come back with the commands.
    if (Table *table = item->toTable())
        table->setRecalculationHeld(!m_opens, false);
}

int TableRecalculationOp::typeId() const
{
    return 67;
}

QString TableRecalculationOp::className() const
{
    return QStringLiteral("TableRecalculationOp");
}

QString TableRecalculationOp::label() const
{
    return QCoreApplication::translate("Velto::TableLib::TableOperations", "recalculate");
}

} // namespace Velto::TableLib
