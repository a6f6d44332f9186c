#include "tables/model/tableoperations.h"

#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablerowcolumn.h"
#include "tables/model/tableswapopdef.h"

namespace Velto::TableLib {

namespace {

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
    setText(label());
}

void TableCreateTableCellOp::redoOn(TableItem *item)
{
    Table *table = item->toTable();
    if (table && !table->findItem(m_cellId))
        table->addCell(m_cellId, CellCoords(m_row, m_column));
}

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
    qDeleteAll(m_rebuild);
}

void TableDeleteTableCellOp::redoOn(TableItem *item)
{
    qDeleteAll(m_rebuild);
    m_rebuild.clear();
    Table *table = item->toTable();
    TableItem *found = table ? table->findItem(m_cellId) : nullptr;
    TableCell *cell = found ? found->toCell() : nullptr;
    if (!cell)
        return;
    cell->appendRebuildOps(m_rebuild);
    table->deleteCell_p(cell);
}

void TableDeleteTableCellOp::undoOn(TableItem *item)
{
    Table *table = item->toTable();
    if (!table || table->findItem(m_cellId))
        return;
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

TableRowColumnStructureOp::TableRowColumnStructureOp(
    Table *table, bool isRow, const QUuid &itemId, int index, const QString &text)
    : TableOp(table, text)
    , m_isRow(isRow)
    , m_itemId(itemId)
    , m_index(index)
{ }

TableRowColumnStructureOp::~TableRowColumnStructureOp()
{
    qDeleteAll(m_rebuild);
}

void TableRowColumnStructureOp::insertItem(TableItem *tableItem)
{
    if (Table *table = tableItem->toTable(); table && !table->findItem(m_itemId))
        table->insertRowColumn_p(m_isRow, m_index, m_itemId);
}

void TableRowColumnStructureOp::removeItem(TableItem *tableItem)
{
    if (Table *table = tableItem->toTable())
        table->removeRowColumn_p(m_isRow, m_itemId);
}

void TableRowColumnStructureOp::deleteItem(TableItem *tableItem)
{
    qDeleteAll(m_rebuild);
    m_rebuild.clear();
    Table *table = tableItem->toTable();
    TableItem *found = table ? table->findItem(m_itemId) : nullptr;
    TableRowColumn *item = found ? found->toRowColumn() : nullptr;
    if (!item || item->isRow() != m_isRow)
        return;
    item->appendRebuildOps(m_rebuild);
    table->removeRowColumn_p(m_isRow, m_itemId);
}

void TableRowColumnStructureOp::restoreItem(TableItem *tableItem)
{
    Table *table = tableItem->toTable();
    if (!table || table->findItem(m_itemId))
        return;
    if (!table->insertRowColumn_p(m_isRow, m_index, m_itemId))
        return;
    for (QUndoCommand *command : qAsConst(m_rebuild))
        command->redo();
}

TableInsertTableRowOp::TableInsertTableRowOp(Table *table, const QUuid &rowId, int index)
    : TableRowColumnStructureOp(table, true, rowId, index, QString())
{
    setText(label());
}

int TableInsertTableRowOp::typeId() const
{
    return 4;
}

QString TableInsertTableRowOp::className() const
{
    return QStringLiteral("TableInsertTableRowOp");
}

QString TableInsertTableRowOp::label() const
{
    return nodeOperationText(QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "create row"));
}

TableInsertTableColumnOp::TableInsertTableColumnOp(Table *table, const QUuid &columnId, int index)
    : TableRowColumnStructureOp(table, false, columnId, index, QString())
{
    setText(label());
}

int TableInsertTableColumnOp::typeId() const
{
    return 7;
}

QString TableInsertTableColumnOp::className() const
{
    return QStringLiteral("TableInsertTableColumnOp");
}

QString TableInsertTableColumnOp::label() const
{
    return nodeOperationText(QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "create column"));
}

TableDeleteTableRowOp::TableDeleteTableRowOp(Table *table, const QUuid &rowId, int index)
    : TableRowColumnStructureOp(table, true, rowId, index, QString())
{
    setText(label());
}

int TableDeleteTableRowOp::typeId() const
{
    return 5;
}

QString TableDeleteTableRowOp::className() const
{
    return QStringLiteral("TableDeleteTableRowOp");
}

QString TableDeleteTableRowOp::label() const
{
    return nodeOperationText(QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "delete row"));
}

TableDeleteTableColumnOp::TableDeleteTableColumnOp(Table *table, const QUuid &columnId, int index)
    : TableRowColumnStructureOp(table, false, columnId, index, QString())
{
    setText(label());
}

int TableDeleteTableColumnOp::typeId() const
{
    return 8;
}

QString TableDeleteTableColumnOp::className() const
{
    return QStringLiteral("TableDeleteTableColumnOp");
}

QString TableDeleteTableColumnOp::label() const
{
    return nodeOperationText(QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "delete column"));
}

TableSwapRowColumnOp::TableSwapRowColumnOp(Table *table, bool isRow, int a, int b, const QString &text)
    : TableOp(table, text)
    , m_isRow(isRow)
    , m_a(a)
    , m_b(b)
{ }

void TableSwapRowColumnOp::swap(TableItem *item)
{
    Table *table = item->toTable();
    if (!table || m_a == m_b)
        return;
    TableRowColumn *first = m_isRow ? static_cast<TableRowColumn *>(table->row(m_a)) : table->column(m_a);
    TableRowColumn *second = m_isRow ? static_cast<TableRowColumn *>(table->row(m_b)) : table->column(m_b);
    if (!first || !second)
        return;
    const int firstSize = first->size();
    const bool firstVisible = first->isVisible();
    first->setSize_p(second->size());
    first->setVisible_p(second->isVisible());
    second->setSize_p(firstSize);
    second->setVisible_p(firstVisible);
}

TableSwapTableRowsOp::TableSwapTableRowsOp(Table *table, int a, int b)
    : TableSwapRowColumnOp(table, true, a, b, QString())
{
    setText(label());
}

int TableSwapTableRowsOp::typeId() const
{
    return 6;
}

QString TableSwapTableRowsOp::className() const
{
    return QStringLiteral("TableSwapTableRowsOp");
}

QString TableSwapTableRowsOp::label() const
{
    return nodeOperationText(QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "swap rows"));
}

TableSwapTableColumnsOp::TableSwapTableColumnsOp(Table *table, int a, int b)
    : TableSwapRowColumnOp(table, false, a, b, QString())
{
    setText(label());
}

int TableSwapTableColumnsOp::typeId() const
{
    return 9;
}

QString TableSwapTableColumnsOp::className() const
{
    return QStringLiteral("TableSwapTableColumnsOp");
}

QString TableSwapTableColumnsOp::label() const
{
    return nodeOperationText(QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "swap columns"));
}

} // namespace Velto::TableLib
