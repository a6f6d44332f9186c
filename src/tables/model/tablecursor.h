#pragma once

// Cursors: a selection bound to a table. TableCursorConst answers what the selected cells have in
// common and lists the selected cells, rows and columns; TableCursor applies one cell setter to every
// selected cell (creating missing cells first), grouping the steps in one undo macro, and edits whole
// rows and columns. Both are values; they never own the table and read nothing once it is gone.

#include "foundation/kernel/enums.h"
#include "tables/model/tableselection.h"

#include <QColor>
#include <QFont>
#include <QMetaType>
#include <QPointer>

namespace Velto::TableLib {

class Table;
class TableCell;
class TableColumn;
class TableRow;

// The cell edges that frame lines are read and set by.
enum FrameEdge
{
    FrameEdgeLeft = 1,
    FrameEdgeInnerVertical = 2,
    FrameEdgeRight = 3,
    FrameEdgeTop = 4,
    FrameEdgeInnerHorizontal = 5,
    FrameEdgeBottom = 6
};

class TableCursorConst : public TableSelection
{
public:
    TableCursorConst() = default;
    explicit TableCursorConst(Table *table, const TableSelection &selection = TableSelection());

    const Table *readTable() const;

    // The cell at the top-left corner of the bounding box; null without a table.
    TableCell *cell() const;
    // The existing cells at the selected positions, in the order of TableSelection::cells().
    QList<TableCell *> cells() const;
    bool isColumnSelection() const;
    bool isRowSelection() const;
    // The rows of a whole-row selection; empty otherwise.
    QList<TableRow *> rowItems() const;
    // The columns of a whole-row selection (not of a column selection: a row copy carries them).
    QList<TableColumn *> columnItems() const;

    // What the selected cells share; the table's default (or a fixed value) when they differ.
    Global::Enums::Alignment alignment(bool *uniform = nullptr) const;
    QColor backgroundColor(bool *uniform = nullptr) const;
    QColor color(bool *uniform = nullptr) const;
    QFont font(bool *uniform = nullptr) const;
    int colSpan(bool *uniform = nullptr) const;
    int rowSpan(bool *uniform = nullptr) const;
    int displayType(bool *uniform = nullptr) const;
    // The line value (0 none, 1 plain, 2 bold) of one edge; -1 for a ragged selection or no table.
    int frameLine(FrameEdge edge, bool *uniform = nullptr) const;

protected:
    QList<TableCell *> selectedCells() const;

    QPointer<Table> m_readTable;
};

class TableCursor : public TableCursorConst
{
public:
    TableCursor() = default;
    explicit TableCursor(Table *table, const TableSelection &selection = TableSelection());

    Table *table() const { return m_table; }
    // Edits go to the other table; the queries keep reading the first.
    void setTable(Table *table);
    // Every range within the table, one row and one column beyond the last ones included.
    bool fitsTable() const;

    void setAlignment(Velto::Global::Enums::Alignment alignment);
    void setBackgroundColor(const QColor &color);
    void setColor(const QColor &color);
    void setColSpan(int span);
    void setRowSpan(int span);
    void setDisplayType(int type);
    void setFont(const QFont &font);
    void setFontFamily(const QString &family);
    void setFontItalic(bool italic);
    void setFontPointSize(int size);
    void setFontUnderline(bool underline);
    void setFontWeight(int weight);
    void setHidden(bool hidden);
    void setLocked(bool locked);
    // lineValue 0 (or -1) clears the edge, 1 plain, 2 bold; other values change nothing.
    void setFrameLine(FrameEdge edge, int lineValue);

    void createMissingCells();
    void deleteCells();

    TableCursor insertColumns(int count = 1);
    TableCursor insertRows(int count = 1);
    TableCursor removeColumns();
    TableCursor removeRows();
    TableCursor moveColumnsLeft();
    TableCursor moveColumnsRight();
    TableCursor moveRowsUp();
    TableCursor moveRowsDown();

private:
    template <typename Apply> void applyToCells(const char *macroText, Apply apply);
    TableCursor withSelection(const TableSelection &selection) const;

    QPointer<Table> m_table;
};

} // namespace Velto::TableLib

Q_DECLARE_METATYPE(Velto::TableLib::TableCursor)
