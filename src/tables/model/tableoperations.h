#pragma once

// The undo commands that change the table as a whole: its properties, its rows and columns, and the
// existence of cells. The table's entry points build and push them.

#include "foundation/kernel/enums.h"
#include "tables/model/table.h"
#include "tables/model/tableop.h"

#include <QColor>
#include <QFont>
#include <QList>

namespace Velto::TableLib {

// Declares a value command of the given value type.
#define VELTO_TABLE_SWAP_OP(Name, Type)                                                                      \
    class Name final : public TableSwapOp<Type>                                                              \
    {                                                                                                        \
    public:                                                                                                  \
        Name(TableItem *target, const Type &value);                                                          \
        int typeId() const override;                                                                         \
        QString className() const override;                                                                  \
        QString label() const override;                                                                      \
                                                                                                             \
    protected:                                                                                               \
        bool read(TableItem *item, Type &value) const override;                                              \
        void write(TableItem *item, const Type &value) const override;                                       \
    };

VELTO_TABLE_SWAP_OP(TableDefaultFontOp, QFont)
VELTO_TABLE_SWAP_OP(TableDefaultColorOp, QColor)
VELTO_TABLE_SWAP_OP(TableDefaultBackgroundColorOp, QColor)
VELTO_TABLE_SWAP_OP(TableDefaultAlignmentOp, Global::Enums::Alignment)
VELTO_TABLE_SWAP_OP(TableBorderLineWidthOp, int)
VELTO_TABLE_SWAP_OP(TableCellPaddingOp, int)
VELTO_TABLE_SWAP_OP(TableBorderColorOp, QColor)
VELTO_TABLE_SWAP_OP(TableRowColumnSizeOp, int)
VELTO_TABLE_SWAP_OP(TableRowColumnVisibilityOp, bool)

class TableCreateTableCellOp final : public TableOp
{
public:
    TableCreateTableCellOp(Table *table, const QUuid &cellId, int row, int column);
    void redoOn(TableItem *item) override;
    void undoOn(TableItem *item) override;
    int typeId() const override;
    QString className() const override;
    QString label() const override;
    QUuid itemId() const { return m_cellId; }

private:
    QUuid m_cellId;
    int m_row;
    int m_column;
};

class TableDeleteTableCellOp final : public TableOp
{
public:
    TableDeleteTableCellOp(Table *table, const QUuid &cellId);
    ~TableDeleteTableCellOp() override;
    void redoOn(TableItem *item) override;
    void undoOn(TableItem *item) override;
    int typeId() const override;
    QString className() const override;
    QString label() const override;
    QUuid itemId() const { return m_cellId; }

private:
    QUuid m_cellId;
    // The commands that rebuild the cell's properties, made at each redo.
    QList<QUndoCommand *> m_rebuild;
};

// What tells the row and column commands apart: kind, type id, class key and undo text.
struct TableRowColumnOpInfo
{
    bool isRow;
    bool inserts;
    int typeId;
    const char *className;
    const char *text;
};

// Inserting or deleting one row or column. Deleting keeps commands that restore the item's size and
// visibility when it is inserted again by undo.
class TableRowColumnStructureOp : public TableOp
{
public:
    ~TableRowColumnStructureOp() override;
    void redoOn(TableItem *item) override;
    void undoOn(TableItem *item) override;
    int typeId() const override;
    QString className() const override;
    QString label() const override;
    QUuid itemId() const { return m_itemId; }

protected:
    TableRowColumnStructureOp(const TableRowColumnOpInfo &info, Table *table, const QUuid &itemId, int index);

private:
    void insertItem(Table *table);
    void removeItem(Table *table);

    const TableRowColumnOpInfo &m_info;
    QUuid m_itemId;
    int m_index;
    QList<QUndoCommand *> m_rebuild;
};

class TableInsertTableRowOp final : public TableRowColumnStructureOp
{
public:
    TableInsertTableRowOp(Table *table, const QUuid &rowId, int index);
};

class TableInsertTableColumnOp final : public TableRowColumnStructureOp
{
public:
    TableInsertTableColumnOp(Table *table, const QUuid &columnId, int index);
};

class TableDeleteTableRowOp final : public TableRowColumnStructureOp
{
public:
    TableDeleteTableRowOp(Table *table, const QUuid &rowId, int index);
};

class TableDeleteTableColumnOp final : public TableRowColumnStructureOp
{
public:
    TableDeleteTableColumnOp(Table *table, const QUuid &columnId, int index);
};

// Inserting or removing a run of rows or columns in one step. The lines of an inserted run are plain;
// the objects a run held when it was removed (or undone) come back with their ids, sizes and
// visibility, so later commands find them again.
class TableLinesOp final : public TableOp
{
public:
    TableLinesOp(Table *table, bool isRow, int index, int count, bool inserts);
    void redoOn(TableItem *item) override;
    void undoOn(TableItem *item) override;
    int typeId() const override;
    QString className() const override;
    QString label() const override;

private:
    void apply(TableItem *item, bool insert);

    bool m_isRow;
    int m_index;
    int m_count;
    bool m_inserts;
    QVector<Table::LineRecord> m_records;
};

// Exchanges the sizes and visibility of two rows or columns; undo is the same exchange.
class TableSwapRowColumnOp : public TableOp
{
public:
    void redoOn(TableItem *item) override { swap(item); }
    void undoOn(TableItem *item) override { swap(item); }
    int typeId() const override;
    QString className() const override;
    QString label() const override;

protected:
    TableSwapRowColumnOp(const TableRowColumnOpInfo &info, Table *table, int a, int b);

private:
    void swap(TableItem *item);

    const TableRowColumnOpInfo &m_info;
    int m_a;
    int m_b;
};

class TableSwapTableRowsOp final : public TableSwapRowColumnOp
{
public:
    TableSwapTableRowsOp(Table *table, int a, int b);
};

class TableSwapTableColumnsOp final : public TableSwapRowColumnOp
{
public:
    TableSwapTableColumnsOp(Table *table, int a, int b);
};

// Brackets an edit that changes many cells at once (row and column edits): the opening command
// holds recalculation back, the closing one runs it once for everything the edit touched and keeps
// the values it replaced. Reverted, they undo this in the opposite order.
class TableRecalculationOp final : public TableOp
{
public:
    TableRecalculationOp(Table *table, bool opens);
    void redoOn(TableItem *item) override;
    void undoOn(TableItem *item) override;
    int typeId() const override;
    QString className() const override;
    QString label() const override;

private:
    bool m_opens;
};

} // namespace Velto::TableLib
