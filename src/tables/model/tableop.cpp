/*
 * Applies and reverts a command on its target, found by id in the table or by pointer when the
 * item had no table. With a table, the change runs between beginApply() and endApply(), and the
 * recalculated values kept in the command are put back on undo.
 */
#include "tables/model/tableop.h"

#include "tables/model/table.h"

namespace Velto::TableLib {

TableOp::TableOp(TableItem *target, const QString &text)
    : QUndoCommand(text)
    , m_targetId(target ? target->uuid() : QUuid())
{
    Table *owner = target ? target->table() : nullptr;
    if (owner)
        m_table = owner;
    else
        m_item = target;
}

TableOp::~TableOp() = default;

Table *TableOp::table() const
{
    return m_table;
}

TableItem *TableOp::target() const
{
    if (m_table)
        return m_table->findItem(m_targetId);
    // Null too when the command had a table that has since been destroyed, so undo() and redo()
    // then do nothing.
    return m_item;
}

void TableOp::undo()
{
    TableItem *item = target();
    if (!item)
        return;
    Table *owner = m_table;
    if (!owner) {
        undoOn(item);
        return;
    }
    // The exact reverse of redo: first the recalculated values, then the change that caused them.
    owner->beginApply(this, false);
    owner->restoreRecalculated(m_recalculated);
    m_recalculated.clear();
    undoOn(item);
    owner->endApply();
}

void TableOp::redo()
{
    TableItem *item = target();
    if (!item)
        return;
    Table *owner = m_table;
    if (!owner) {
        redoOn(item);
        return;
    }
    m_recalculated.clear();
    owner->beginApply(this, true);
    redoOn(item);
    owner->endApply();
}

} // namespace Velto::TableLib
