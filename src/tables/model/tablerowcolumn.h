#pragma once

// Row and column objects of a table: visibility and size (height of a row, width of a column).

#include "tables/model/tableitem.h"

#include <QString>

class QDomNode;
class QUndoCommand;
class QXmlStreamWriter;

namespace Velto::TableLib {

class TableRowColumn : public TableItem
{
public:
    ~TableRowColumn() override;

    bool isRow() const { return type() == TypeRow; }
    bool isColumn() const { return type() == TypeColumn; }
    bool isVisible() const { return m_visible; }
    // -1 when not set.
    int size() const { return m_size; }
    // Position in the table's row or column list; -1 without a table.
    int index() const;

    // Undoable; nothing when unchanged.
    void setSize(int size);
    void setVisible(bool visible);
    // Store, and report while the item and its table are live. Used by the commands and the reader.
    void setSize_p(int size);
    void setVisible_p(bool visible);

    // Commands that restore the current size and visibility, not pushed.
    void appendRebuildOps(QList<QUndoCommand *> &list);

    // One "Row" or "Column" element; reading applies the size and visibility and returns the index
    // attribute's value, -1 when it is absent.
    virtual int readXml(const QDomNode &node);
    virtual void writeXml(int index, QXmlStreamWriter *writer) const;

    virtual QString elementName() const = 0;
    virtual QString indexAttributeName() const = 0;
    virtual QString sizeAttributeName() const = 0;

protected:
    TableRowColumn(int type, Table *table, const QUuid &uuid);

private:
    bool m_visible = true;
    int m_size = -1;
};

class TableRow : public TableRowColumn
{
public:
    TableRow(Table *table, const QUuid &uuid);
    QString elementName() const override;
    QString indexAttributeName() const override;
    QString sizeAttributeName() const override;
};

class TableColumn : public TableRowColumn
{
public:
    TableColumn(Table *table, const QUuid &uuid);
    QString elementName() const override;
    QString indexAttributeName() const override;
    QString sizeAttributeName() const override;
};

} // namespace Velto::TableLib
