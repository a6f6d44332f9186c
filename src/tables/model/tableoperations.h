#pragma once

// The undo commands that change the table as a whole: its properties, its rows and columns, and the
// existence of cells. The table's entry points build and push them.

#include "foundation/kernel/enums.h"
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

// Rows and columns share their commands' work; the classes differ in kind, type id and text.
class TableRowColumnStructureOp : public TableOp
{
public:
    QUuid itemId() const { return m_itemId; }

protected:
    TableRowColumnStructureOp(Table *table, bool isRow, const QUuid &itemId, int index, const QString &text);
    ~TableRowColumnStructureOp() override;
    void insertItem(TableItem *tableItem);
    void removeItem(TableItem *tableItem);
    // Removes the item and keeps commands that restore its size and visibility.
    void deleteItem(TableItem *tableItem);
    // Inserts the item again and applies the kept commands.
    void restoreItem(TableItem *tableItem);

    bool m_isRow;

private:
    QUuid m_itemId;
    int m_index;
    QList<QUndoCommand *> m_rebuild;
};

class TableInsertTableRowOp final : public TableRowColumnStructureOp
{
public:
    TableInsertTableRowOp(Table *table, const QUuid &rowId, int index);
    void redoOn(TableItem *item) override { insertItem(item); }
    void undoOn(TableItem *item) override { removeItem(item); }
    int typeId() const override;
    QString className() const override;
    QString label() const override;
};

class TableInsertTableColumnOp final : public TableRowColumnStructureOp
{
public:
    TableInsertTableColumnOp(Table *table, const QUuid &columnId, int index);
    void redoOn(TableItem *item) override { insertItem(item); }
    void undoOn(TableItem *item) override { removeItem(item); }
    int typeId() const override;
    QString className() const override;
    QString label() const override;
};

class TableDeleteTableRowOp final : public TableRowColumnStructureOp
{
public:
    TableDeleteTableRowOp(Table *table, const QUuid &rowId, int index);
    void redoOn(TableItem *item) override { deleteItem(item); }
    void undoOn(TableItem *item) override { restoreItem(item); }
    int typeId() const override;
    QString className() const override;
    QString label() const override;
};

class TableDeleteTableColumnOp final : public TableRowColumnStructureOp
{
public:
    TableDeleteTableColumnOp(Table *table, const QUuid &columnId, int index);
    void redoOn(TableItem *item) override { deleteItem(item); }
    void undoOn(TableItem *item) override { restoreItem(item); }
    int typeId() const override;
    QString className() const override;
    QString label() const override;
};

// Exchanges the sizes and visibility of two rows or columns; undo is the same exchange.
class TableSwapRowColumnOp : public TableOp
{
public:
    void redoOn(TableItem *item) override { swap(item); }
    void undoOn(TableItem *item) override { swap(item); }

protected:
    TableSwapRowColumnOp(Table *table, bool isRow, int a, int b, const QString &text);

private:
    void swap(TableItem *item);

    bool m_isRow;
    int m_a;
    int m_b;
};

class TableSwapTableRowsOp final : public TableSwapRowColumnOp
{
public:
    TableSwapTableRowsOp(Table *table, int a, int b);
    int typeId() const override;
    QString className() const override;
    QString label() const override;
};

class TableSwapTableColumnsOp final : public TableSwapRowColumnOp
{
public:
    TableSwapTableColumnsOp(Table *table, int a, int b);
    int typeId() const override;
    QString className() const override;
    QString label() const override;
};

} // namespace Velto::TableLib
