#pragma once

// Base of the table's undo commands. A command keeps the id of its target, never a pointer to a cell,
// row or column, and finds the target anew each time, so it survives the deletion and recreation of
// the item under the same id. No command merges with another. The values that the table's
// recalculation stores while a command is applied belong to that command: it keeps the values they
// replaced and puts them back before it is reverted.

#include <QPair>
#include <QPointer>
#include <QUndoCommand>
#include <QUuid>
#include <QVariant>
#include <QVector>

namespace Velto::TableLib {

class Table;
class TableItem;

class TableOp : public QUndoCommand
{
public:
    ~TableOp() override;

    // Find the target and apply or revert; nothing when it is gone.
    void undo() override;
    void redo() override;
    int id() const override { return typeId(); }

    virtual void redoOn(TableItem *item) = 0;
    virtual void undoOn(TableItem *item) = 0;
    virtual int typeId() const = 0;
    virtual QString className() const = 0;
    virtual QString label() const = 0;

    QUuid targetId() const { return m_targetId; }

protected:
    // The text is the command's label.
    TableOp(TableItem *target, const QString &text);
    TableItem *target() const;
    Table *table() const;

private:
    friend class Table;

    QUuid m_targetId;
    // Cell id and the value a recalculation replaced, in the order of replacement.
    QVector<QPair<QUuid, QVariant>> m_recalculated;
    // Kept only for an item without a table.
    TableItem *m_item = nullptr;
    QPointer<Table> m_table;
};

// A command that swaps one value with the target's: applying it stores the target's current value in
// the command, so undo and redo are the same step.
template <typename T> class TableSwapOp : public TableOp
{
public:
    void redoOn(TableItem *item) override { swap(item); }
    void undoOn(TableItem *item) override { swap(item); }
    const T &value() const { return m_value; }

protected:
    TableSwapOp(TableItem *target, const T &value, const QString &text)
        : TableOp(target, text)
        , m_value(value)
    { }
    // False when the item is not of the command's kind.
    virtual bool read(TableItem *item, T &value) const = 0;
    virtual void write(TableItem *item, const T &value) const = 0;

private:
    void swap(TableItem *item)
    {
        T current;
        if (!read(item, current))
            return;
        write(item, m_value);
        m_value = current;
    }

    T m_value;
};

} // namespace Velto::TableLib
