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
    return m_item;
}

void TableOp::undo()
{
    if (TableItem *item = target())
        undoOn(item);
}

void TableOp::redo()
{
    if (TableItem *item = target())
        redoOn(item);
}

} // namespace Velto::TableLib
