#pragma once

// Base of every part of a table (the table, its cells, rows and columns): an identity that undo
// commands look the item up by, a parent and a lifecycle state that parents hand down to children.

#include <QList>
#include <QUuid>

class QUndoCommand;

namespace Velto::TableLib {

class Table;
class TableCell;
class TableColumn;
class TableRow;
class TableRowColumn;

class TableItem
{
public:
    enum Type
    {
        TypeTable = 0,
        TypeCell = 1,
        TypeRow = 2,
        TypeColumn = 3
    };
    enum State
    {
        ItemNew = 0,
        ItemLive = 1,
        // The table is reading its stored form and reports nothing.
        ItemLoading = 2
    };

    // With a parent, the item becomes its child while it is still being constructed.
    TableItem(int type, const QUuid &uuid, TableItem *parent);
    TableItem(const TableItem &) = delete;
    TableItem &operator=(const TableItem &) = delete;
    virtual ~TableItem();

    // Before the item and its children take a new state.
    virtual void stateChanging(int oldState, int newState);
    // After they have taken it.
    virtual void stateChanged(int oldState, int newState);
    // The child takes this item's state.
    virtual void addChild(TableItem *child);
    virtual void removeChild(TableItem *child);
    // Up to the table, whose undo stack applies and keeps the command; without a table the command is
    // applied at once and dropped.
    virtual void pushCommand(QUndoCommand *command);
    virtual Table *table();
    virtual const Table *table() const;

    int type() const { return m_type; }
    QUuid uuid() const { return m_uuid; }
    TableItem *parentItem() const { return m_parentItem; }
    int state() const { return m_state; }
    bool isLive() const { return m_state == ItemLive; }
    // Hands the state down to the children first, then calls stateChanged on this item.
    void setState(int state);

    Table *toTable();
    TableCell *toCell();
    TableRow *toRow();
    TableColumn *toColumn();
    TableRowColumn *toRowColumn();

protected:
    // Items the state is handed down to.
    virtual QList<TableItem *> childItems() const { return m_children; }
    // The table's id, and those of its rows and columns, are read from its file.
    void setUuid(const QUuid &uuid) { m_uuid = uuid; }
    // Takes over a state without handing it down or reporting (used when copying a detached cell).
    void assignState(int state) { m_state = state; }

private:
    // Gives the rows and columns it reads the ids of the file.
    friend class Table;

    const int m_type;
    QUuid m_uuid;
    TableItem *m_parentItem;
    QList<TableItem *> m_children;
    int m_state = ItemNew;
};

} // namespace Velto::TableLib
