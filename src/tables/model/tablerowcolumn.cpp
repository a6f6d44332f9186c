/*
 * Gives rows and columns their size and visibility through two kinds of setters: the plain ones
 * push an undo command, the _p ones store the value and let the table report it. The item keeps no
 * position of its own; it asks its table by uuid. The two subclasses supply just the element and
 * attribute names for the XML code.
 */
#include "tables/model/tablerowcolumn.h"

#include "tables/model/table.h"
#include "tables/model/tableoperations.h"

namespace Velto::TableLib {

TableRowColumn::TableRowColumn(int type, Table *table, const QUuid &uuid)
    : TableItem(type, uuid, table)
{ }

TableRowColumn::~TableRowColumn()
{
    // An item without a table, such as one read from the clipboard, has nobody to sign off from.
    if (Table *owner = table())
        owner->forgetRowColumn(this);
}

int TableRowColumn::index() const
{
    const Table *owner = table();
    if (!owner)
        return -1;
    // The uuid is the key; the kind decides which of the two lists is searched.
    return isRow() ? owner->rowIndex(uuid()) : owner->columnIndex(uuid());
}

void TableRowColumn::setSize(int size)
{
    if (size != m_size)
        pushCommand(new TableRowColumnSizeOp(this, size));
}

void TableRowColumn::setVisible(bool visible)
{
    if (visible != m_visible)
        pushCommand(new TableRowColumnVisibilityOp(this, visible));
}

void TableRowColumn::setSize_p(int size)
{
    if (size == m_size)
        return;
    // Stored before the report, so that whoever reacts to it already reads the new size.
    m_size = size;
    Table *owner = table();
    if (owner && isLive())
        owner->reportRowColumnSize(this);
}

void TableRowColumn::setVisible_p(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    Table *owner = table();
    if (owner && isLive())
        owner->reportRowColumnVisibility(this);
}

void TableRowColumn::appendRebuildOps(QList<QUndoCommand *> &list)
{
    list.append(new TableRowColumnSizeOp(this, m_size));
    list.append(new TableRowColumnVisibilityOp(this, m_visible));
}

TableRow::TableRow(Table *table, const QUuid &uuid)
    : TableRowColumn(TypeRow, table, uuid)
{ }

QString TableRow::elementName() const
{
    return QStringLiteral("Row");
}

QString TableRow::indexAttributeName() const
{
    return QStringLiteral("row");
}

QString TableRow::sizeAttributeName() const
{
    return QStringLiteral("height");
}

TableColumn::TableColumn(Table *table, const QUuid &uuid)
    : TableRowColumn(TypeColumn, table, uuid)
{ }

QString TableColumn::elementName() const
{
    return QStringLiteral("Column");
}

QString TableColumn::indexAttributeName() const
{
    return QStringLiteral("column");
}

QString TableColumn::sizeAttributeName() const
{
    return QStringLiteral("width");
}

} // namespace Velto::TableLib
