/*
 * Links the parts of a table into a tree: an item joins its parent's list while it is constructed
 * and leaves it when it is destroyed. Commands and the search for the table climb the parent
 * links, while a change of state runs down to the children. Unless a derived type overrides
 * table(), a chain that does not end in a table yields null.
 */
#include "tables/model/tableitem.h"

#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablerowcolumn.h"

#include <QUndoCommand>

namespace Velto::TableLib {

TableItem::TableItem(int type, const QUuid &uuid, TableItem *parent)
    : m_type(type)
    , m_uuid(uuid)
    , m_parentItem(parent)
{
    // The parent's own addChild() runs, but the child is still only a TableItem here, so the state
    // it takes reaches the empty hooks of this class and not those of the derived type.
    if (m_parentItem)
        m_parentItem->addChild(this);
}

TableItem::~TableItem()
{
    if (m_parentItem)
        m_parentItem->removeChild(this);
}

void TableItem::stateChanging(int, int)
{ }

void TableItem::stateChanged(int, int)
{ }

void TableItem::addChild(TableItem *child)
{
    if (!child)
        return;
    child->setState(m_state);
    m_children.append(child);
}

void TableItem::removeChild(TableItem *child)
{
    if (child)
        m_children.removeAll(child);
}

void TableItem::pushCommand(QUndoCommand *command)
{
    if (!command)
        return;
    if (m_parentItem) {
        m_parentItem->pushCommand(command);
        return;
    }
    command->redo();
    delete command;
}

Table *TableItem::table()
{
    if (m_parentItem)
        return m_parentItem->table();
    return toTable();
}

const Table *TableItem::table() const
{
    if (m_parentItem)
        return m_parentItem->table();
    return m_type == TypeTable ? static_cast<const Table *>(this) : nullptr;
}

void TableItem::setState(int state)
{
    if (state == m_state)
        return;
    const int old = m_state;
    stateChanging(old, state);
    m_state = state;
    // childItems() returns its list by value, so a hook that adds or removes children does not
    // disturb this loop.
    for (TableItem *child : childItems())
        child->setState(state);
    stateChanged(old, state);
}

Table *TableItem::toTable()
{
    return m_type == TypeTable ? static_cast<Table *>(this) : nullptr;
}

TableCell *TableItem::toCell()
{
    return m_type == TypeCell ? static_cast<TableCell *>(this) : nullptr;
}

TableRow *TableItem::toRow()
{
    return m_type == TypeRow ? static_cast<TableRow *>(this) : nullptr;
}

TableColumn *TableItem::toColumn()
{
    return m_type == TypeColumn ? static_cast<TableColumn *>(this) : nullptr;
}

TableRowColumn *TableItem::toRowColumn()
{
    return m_type == TypeRow || m_type == TypeColumn ? static_cast<TableRowColumn *>(this) : nullptr;
}

} // namespace Velto::TableLib
