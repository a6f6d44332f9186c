/*
 * Reads and edits a table through a selection of cell ranges. Queries gather the selected cells
 * with Table::cellsIn and reduce one property to a single value, with an optional flag telling
 * whether the cells agree. Most property setters pass a small lambda to applyToCells, which
 * creates cells at empty positions, collects the targets and runs the lambda on each, grouped into
 * one undo step where needed. Frame lines take their own path, because each edge occupies two bits
 * of a cell's frame style. Row and column operations act only when the selection spans the table's
 * full width or height, and return a cursor so that the caller can continue with it.
 */
#include "tables/model/tablecursor.h"

#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablerowcolumn.h"

#include <QCoreApplication>

#include <algorithm>

namespace Velto::TableLib {

namespace {

// Must stay equal to the context literal in the QT_TRANSLATE_NOOP calls below. Those only mark the
// text for extraction, and the lookup happens later through translate with this constant; if the
// two differ, the texts stay untranslated.
const char cursorContext[] = "Velto::TableLib::TableCursor";

// Mask of the two bits of an edge's line value in the frame style word, and its shift.
int edgeShift(FrameEdge edge)
{
    // Left uses bits 1 and 2, right 3 and 4, top 5 and 6, bottom 7 and 8, which keeps bit 0 free
    // for the flag set by withLine. The inner edges have no bits of their own and give -1, which
    // is not a valid shift, so callers must map them to one of the four outer edges first.
    switch (edge) {
    case FrameEdgeLeft:
        return 1;
    case FrameEdgeRight:
        return 3;
    case FrameEdgeTop:
        return 5;
    case FrameEdgeBottom:
        return 7;
    default:
        return -1;
    }
}

// Inverse of the encoding in withLine: a style of 4 read for the left edge is (4 >> 1) & 3 = 2.
// Edge must be one of the four outer edges.
int lineValueOf(int frameStyle, FrameEdge edge)
{
    return (frameStyle >> edgeShift(edge)) & 3;
}

// The style with one edge's bits replaced; clearing an edge sets the flag none.
int withLine(int frameStyle, FrameEdge edge, int lineValue)
{
    // For the left edge the shift is 1, so line value 2 becomes (1 << 0) << 2 = 4, which is 2
    // placed at bit 1. The value must not exceed 2: a 3 would give 8 and spill into the bits of
    // the right edge. setFrameLine checks this range before it calls here.
    const int shift = edgeShift(edge);
    const int encoded = lineValue > 0 ? (1 << (shift - 1)) << lineValue : 1;
    return (frameStyle & ~(3 << shift)) | encoded;
}

// The first value of the cells, or start without cells; mixed as soon as two differ.
template <typename Value, typename Get>
Value commonValue(
    const QList<TableCell *> &cells, const Value &start, const Value &mixed, Get get, bool *uniform)
{
    // The flag is optional, and no cells count as uniform, so a caller can't tell an empty
    // selection from an agreeing one by the flag alone.
    if (uniform)
        *uniform = true;
    if (cells.isEmpty())
        return start;
    const Value first = get(cells.first());
    for (const TableCell *cell : cells) {
        // Written with equality only, so that the value type needs no inequality operator. The
        // first cell is also compared with itself, which costs one extra call and keeps the loop
        // plain.
        if (!(get(cell) == first)) {
            if (uniform)
                *uniform = false;
            return mixed;
        }
    }
    return first;
}

} // namespace

// Returns each stored cell whose coordinates lie in the selection once, including several cells
// that share a position. Positions without a cell add nothing. The two branches differ in cost,
// not in which cells they find: one walks the selected positions, the other the stored cells.
QList<TableCell *> Table::cellsIn(const TableSelection &selection) const
{
    QList<TableCell *> list;
    if (selection.isEmpty())
        return list;
    if (selection.cellCount() < m_cells.size()) {
        // A small selection of a large table: look the positions up, then restore the cell order.
        QSet<TableCell *> seen;
        for (const CellRange &range : selection.ranges()) {
            for (const CellCoords &coords : range.positions()) {
                // Several cells can be stored under one key, so the loop runs on from the first
                // match for as long as the key stays the same.
                for (auto it = m_positions.constFind(positionOf(coords));
                     it != m_positions.constEnd() && it.key() == positionOf(coords); ++it) {
                    // Overlapping ranges reach the same position more than once, and the set keeps
                    // such a cell from being listed again.
                    if (!seen.contains(it.value())) {
                        seen.insert(it.value());
                        list.append(it.value());
                    }
                }
            }
        }
        // The lookups deliver cells in the order of ranges and positions. Sorting by serial makes
        // the result independent of how the selection was put together.
        std::sort(list.begin(), list.end(),
            [](const TableCell *a, const TableCell *b) { return a->m_serial < b->m_serial; });
        return list;
    }
    // With at least as many selected positions as cells it is cheaper to test each cell. Each is
    // visited once here, so no set of seen cells is needed.
    for (TableCell *cell : m_cells) {
        if (selection.contains(cell->coords()))
            list.append(cell);
    }
    return list;
}

TableCursorConst::TableCursorConst(Table *table, const TableSelection &selection)
    : TableSelection(selection)
    , m_readTable(table)
{ }

const Table *TableCursorConst::readTable() const
{
    return m_readTable;
}

// The cell at the top left corner stands for the whole cursor. The result is null without a table,
// so callers must check it.
TableCell *TableCursorConst::cell() const
{
    return m_readTable ? m_readTable->cellAt(topLeft()) : nullptr;
}

// Unlike selectedCells, this goes range by range and takes only the cell that cellAt reports for a
// position. Cells come in the order of the ranges, and one covered by two overlapping ranges would
// be listed twice.
QList<TableCell *> TableCursorConst::cells() const
{
    QList<TableCell *> list;
    if (!m_readTable)
        return list;
    // The cell list is copied only for a range larger than it: the editor asks for a cursor's cells on
    // every cell change, and copying a large table's list each time made recalculations quadratic.
    const int stored = m_readTable->cellCount();
    QList<TableCell *> tableCells;
    for (const CellRange &range : ranges()) {
        // Widened to 64 bits before multiplying, since rows times columns of a huge range can
        // overflow an int. Rows 2 to 4 and columns 1 to 3 give 3 * 3 = 9.
        const qint64 area = (qint64(range.bottomRight().row()) - range.topLeft().row() + 1)
            * (qint64(range.bottomRight().column()) - range.topLeft().column() + 1);
        // With 50 stored cells, a range of 5 by 10 is looked up position by position, while one of
        // 1000 by 10 goes through the 50 cells instead.
        if (area <= stored) {
            for (const CellCoords &coords : range.positions()) {
                if (TableCell *found = m_readTable->cellAt(coords))
                    list.append(found);
            }
            continue;
        }
        // A range larger than the table's cell list: take the cells inside it in position order.
        if (tableCells.isEmpty())
            tableCells = m_readTable->cells();
        QList<TableCell *> inside;
        // Comparing with cellAt drops a cell that shares its position with the one the table
        // reports there, so that this branch picks the same cells as the lookup above.
        for (TableCell *candidate : tableCells) {
            if (range.contains(CellRange(candidate->coords()))
                && m_readTable->cellAt(candidate->coords()) == candidate)
                inside.append(candidate);
        }
        std::stable_sort(inside.begin(), inside.end(), [](const TableCell *a, const TableCell *b) {
            return a->coords().row() < b->coords().row()
                || (a->coords().row() == b->coords().row() && a->coords().column() < b->coords().column());
        });
        list.append(inside);
    }
    return list;
}

// True for a single rectangle from row 0 to the last row, whatever its columns. In a table of 10
// rows the selection must cover rows 0 to 9. The column operations rely on this test, so a partly
// selected column is never inserted at, removed or moved.
bool TableCursorConst::isColumnSelection() const
{
    return m_readTable && !isEmpty() && isRectangle() && topLeft().row() == 0
        && bottomRight().row() == m_readTable->rowCount() - 1;
}

// The counterpart for rows: the rectangle must run from column 0 to the last column.
bool TableCursorConst::isRowSelection() const
{
    return m_readTable && !isEmpty() && isRectangle() && topLeft().column() == 0
        && bottomRight().column() == m_readTable->columnCount() - 1;
}

QList<TableRow *> TableCursorConst::rowItems() const
{
    QList<TableRow *> list;
    if (!isRowSelection())
        return list;
    for (int index = topLeft().row(); index <= bottomRight().row(); ++index) {
        // Rows for which the table returns no item are skipped, so the list can be shorter than
        // the number of selected rows and its indexes need not match theirs.
        if (TableRow *item = m_readTable->row(index))
            list.append(item);
    }
    return list;
}

QList<TableColumn *> TableCursorConst::columnItems() const
{
    QList<TableColumn *> list;
    if (!isRowSelection())
        return list;
    for (int index = topLeft().column(); index <= bottomRight().column(); ++index) {
        if (TableColumn *item = m_readTable->column(index))
            list.append(item);
    }
    return list;
}

// The source for the property queries below. It gives an empty list without a table, so colSpan,
// rowSpan and displayType need no check of their own.
QList<TableCell *> TableCursorConst::selectedCells() const
{
    return m_readTable ? m_readTable->cellsIn(*this) : QList<TableCell *>();
}

Global::Enums::Alignment TableCursorConst::alignment(bool *uniform) const
{
    if (!m_readTable) {
        if (uniform)
            *uniform = true;
        return Global::Enums::Alignment(Global::Enums::AlignLeft | Global::Enums::AlignVCenter);
    }
    // The table's default serves both for no cells and for differing cells, so the returned value
    // alone doesn't show a mixed selection. Callers that care must pass the flag. The colour and
    // font queries work the same way.
    const auto fallback = m_readTable->defaultAlignment();
    return commonValue(
        selectedCells(), fallback, fallback, [](const TableCell *cell) { return cell->alignment(); },
        uniform);
}

QColor TableCursorConst::backgroundColor(bool *uniform) const
{
    if (!m_readTable) {
        if (uniform)
            *uniform = true;
        return Qt::black;
    }
    const QColor fallback = m_readTable->defaultBackgroundColor();
    return commonValue(
        selectedCells(), fallback, fallback, [](const TableCell *cell) { return cell->backgroundColor(); },
        uniform);
}

QColor TableCursorConst::color(bool *uniform) const
{
    if (!m_readTable) {
        if (uniform)
            *uniform = true;
        return Qt::black;
    }
    const QColor fallback = m_readTable->defaultColor();
    return commonValue(
        selectedCells(), fallback, fallback, [](const TableCell *cell) { return cell->color(); }, uniform);
}

QFont TableCursorConst::font(bool *uniform) const
{
    if (!m_readTable) {
        if (uniform)
            *uniform = true;
        return QFont();
    }
    const QFont fallback = m_readTable->defaultFont();
    return commonValue(
        selectedCells(), fallback, fallback, [](const TableCell *cell) { return cell->font(); }, uniform);
}

// Gives 1 without cells and also when the spans differ; only the flag tells a mixed selection from
// cells that all have span 1.
int TableCursorConst::colSpan(bool *uniform) const
{
    return commonValue(
        selectedCells(), 1, 1, [](const TableCell *cell) { return cell->colSpan(); }, uniform);
}

int TableCursorConst::rowSpan(bool *uniform) const
{
    return commonValue(
        selectedCells(), 1, 1, [](const TableCell *cell) { return cell->rowSpan(); }, uniform);
}

// Here 5 is the result both for no cells and for differing types.
int TableCursorConst::displayType(bool *uniform) const
{
    return commonValue(
        selectedCells(), 5, 5, [](const TableCell *cell) { return cell->displayType(); }, uniform);
}

// Returns -1 when there is no table or the selection is empty or not one rectangle, and 0 when no
// cell contributes a line. When lines differ, the flag becomes false but the result stays the
// first value found, unlike the other queries, which fall back to a default.
int TableCursorConst::frameLine(FrameEdge edge, bool *uniform) const
{
    if (uniform)
        *uniform = true;
    if (!m_readTable || !isRectangle() || isEmpty())
        return -1;
    const int top = topLeft().row();
    const int left = topLeft().column();
    const int bottom = bottomRight().row();
    const int right = bottomRight().column();
    bool found = false;
    int result = 0;
    // Keeps the first value and only compares the later ones with it. The separate found flag is
    // needed because 0 is itself a valid line value.
    const auto take = [&](int value) {
        if (!found) {
            found = true;
            result = value;
        } else if (value != result && uniform) {
            *uniform = false;
        }
    };
    const auto visit = [&](int row, int column) {
        const TableCell *at = m_readTable->cellAt(row, column);
        if (!at)
            return;
        const int style = at->frameStyle();
        switch (edge) {
        case FrameEdgeLeft:
        case FrameEdgeRight:
        case FrameEdgeTop:
        case FrameEdgeBottom:
            take(lineValueOf(style, edge));
            break;
        // An inner vertical line lies between two columns, so it is read from the left edge of
        // each column after the first and from the right edge of the first. With columns 2 to 4
        // selected, column 2 gives its right edge, and 3 and 4 their left. A single column has no
        // inner line and contributes nothing.
        case FrameEdgeInnerVertical:
            if (column > left)
                take(lineValueOf(style, FrameEdgeLeft));
            else if (right > left)
                take(lineValueOf(style, FrameEdgeRight));
            break;
        // The same with rows: the top edge of each row below the first, and the bottom edge of the
        // first row if there is another below it.
        case FrameEdgeInnerHorizontal:
            if (row > top)
                take(lineValueOf(style, FrameEdgeTop));
            else if (bottom > top)
                take(lineValueOf(style, FrameEdgeBottom));
            break;
        }
    };
    // Only existing cells count, so walk the cells in the box rather than every position.
    QList<TableCell *> inBox = m_readTable->cellsIn(*this);
    // The first value found is the one returned, so the cells are put in row order, then column
    // order, to make the result come from the topmost and then leftmost contributing cell rather
    // than the one with the lowest serial.
    std::stable_sort(inBox.begin(), inBox.end(), [](const TableCell *a, const TableCell *b) {
        return a->coords().row() < b->coords().row()
            || (a->coords().row() == b->coords().row() && a->coords().column() < b->coords().column());
    });
    for (const TableCell *candidate : qAsConst(inBox)) {
        const int row = candidate->coords().row();
        const int column = candidate->coords().column();
        // Of several cells at one position only the one the table reports there counts, since
        // visit looks the cell up again by position and would otherwise take its value repeatedly.
        if (m_readTable->cellAt(row, column) != candidate)
            continue;
        // An outer edge concerns only the cells along that side of the box. For the inner edges
        // every cell passes, and visit decides which of its sides matters.
        const bool onEdge = (edge == FrameEdgeLeft && column == left)
            || (edge == FrameEdgeRight && column == right) || (edge == FrameEdgeTop && row == top)
            || (edge == FrameEdgeBottom && row == bottom) || edge == FrameEdgeInnerVertical
            || edge == FrameEdgeInnerHorizontal;
        if (onEdge)
            visit(row, column);
    }
    return result;
}

// Both pointers start with the same table: the inherited queries read through m_readTable, while
// the edits below go through m_table.
TableCursor::TableCursor(Table *table, const TableSelection &selection)
    : TableCursorConst(table, selection)
    , m_table(table)
{ }

void TableCursor::setTable(Table *table)
{
    m_table = table;
}

bool TableCursor::fitsTable() const
{
    if (!m_table)
        return false;
    for (const CellRange &range : ranges()) {
        if (range.topLeft().row() < 0 || range.topLeft().column() < 0
            || range.bottomRight().row() > m_table->rowCount()
            || range.bottomRight().column() > m_table->columnCount())
            return false;
    }
    return true;
}

// Copies the whole cursor and then assigns only its selection base part, so the table pointers of
// this cursor are kept.
TableCursor TableCursor::withSelection(const TableSelection &selection) const
{
    TableCursor result(*this);
    static_cast<TableSelection &>(result) = selection;
    return result;
}

void TableCursor::createMissingCells()
{
    if (!m_table)
        return;
    for (const CellRange &range : ranges()) {
        // The check comes right before each creation, so a position that already has a cell keeps
        // it.
        for (const CellCoords &coords : range.positions()) {
            if (!m_table->cellAt(coords))
                m_table->createCell(coords);
        }
    }
}

// Runs apply on every cell in the selection after filling its empty positions. An empty selection
// opens no macro and changes nothing. The lambda has finished by the time this returns, which is
// why the setters can capture their arguments by reference.
template <typename Apply> void TableCursor::applyToCells(const char *macroText, Apply apply)
{
    if (!m_table)
        return;
    // The cells made for empty positions go into the same step as the change, so that one Undo
    // takes the whole edit back. A single existing cell keeps its command's own text.
    int positions = 0;
    bool missing = false;
    for (const CellRange &range : ranges()) {
        for (const CellCoords &coords : range.positions()) {
            ++positions;
            missing = missing || !m_table->cellAt(coords);
        }
    }
    const QString text = QCoreApplication::translate(cursorContext, macroText);
    // One position with an existing cell needs no macro. One empty position does, because creating
    // the cell and changing it are two steps.
    bool macro = positions > 1 || missing;
    if (macro)
        m_table->beginMacro(text);
    // Must come after beginMacro, or the new cells would stay outside the step, and before
    // cellsIn, or they would be missing from the targets.
    createMissingCells();
    const QList<TableCell *> targets = m_table->cellsIn(*this);
    // Reached when a single position holds several cells: counting positions gave 1, yet there is
    // more than one change to group.
    if (!macro && targets.size() > 1) {
        m_table->beginMacro(text);
        macro = true;
    }
    // The begin and end calls use the same condition on an unchanged list, so they stay paired.
    // They also lie inside the macro, which has to be closed last.
    if (targets.size() > 1)
        m_table->beginManyCellChanges();
    for (TableCell *target : targets)
        apply(target);
    if (targets.size() > 1)
        m_table->endManyCellChanges();
    if (macro)
        m_table->endMacro();
}

void TableCursor::setAlignment(Global::Enums::Alignment alignment)
{
    applyToCells(QT_TRANSLATE_NOOP("Velto::TableLib::TableCursor", "change cell alignment"),
        [alignment](TableCell *cell) { cell->setAlignment(alignment); });
}

void TableCursor::setBackgroundColor(const QColor &color)
{
    applyToCells(QT_TRANSLATE_NOOP("Velto::TableLib::TableCursor", "change background color"),
        [&color](TableCell *cell) { cell->setBackgroundColor(color); });
}

void TableCursor::setColor(const QColor &color)
{
    applyToCells(QT_TRANSLATE_NOOP("Velto::TableLib::TableCursor", "change color"),
        [&color](TableCell *cell) { cell->setColor(color); });
}

void TableCursor::setColSpan(int span)
{
    applyToCells(QT_TRANSLATE_NOOP("Velto::TableLib::TableCursor", "set column span"),
        [span](TableCell *cell) { cell->setColSpan(span); });
}

void TableCursor::setRowSpan(int span)
{
    applyToCells(QT_TRANSLATE_NOOP("Velto::TableLib::TableCursor", "set row span"),
        [span](TableCell *cell) { cell->setRowSpan(span); });
}

void TableCursor::setDisplayType(int type)
{
    applyToCells(QT_TRANSLATE_NOOP("Velto::TableLib::TableCursor", "change cell format"),
        [type](TableCell *cell) { cell->setDisplayType(type); });
}

void TableCursor::setHidden(bool hidden)
{
    applyToCells(QT_TRANSLATE_NOOP("Velto::TableLib::TableCursor", "hide/show cells"),
        [hidden](TableCell *cell) { cell->setHidden(hidden); });
}

void TableCursor::setLocked(bool locked)
{
    applyToCells(QT_TRANSLATE_NOOP("Velto::TableLib::TableCursor", "lock/unlock cells"),
        [locked](TableCell *cell) { cell->setLocked(locked); });
}

void TableCursor::setFont(const QFont &font)
{
    applyToCells(QT_TRANSLATE_NOOP("Velto::TableLib::TableCursor", "change font"),
        [&font](TableCell *cell) { cell->setFont(font); });
}

void TableCursor::setFontFamily(const QString &family)
{
    applyToCells(
        QT_TRANSLATE_NOOP("Velto::TableLib::TableCursor", "change font family"), [&family](TableCell *cell) {
            // Starts from the cell's own font, so only the family changes and cells with different
            // sizes or weights keep them. The other single-attribute font setters do the same.
            QFont changed = cell->font();
            changed.setFamily(family);
            cell->setFont(changed);
        });
}

void TableCursor::setFontPointSize(int size)
{
    applyToCells(
        QT_TRANSLATE_NOOP("Velto::TableLib::TableCursor", "change font point size"), [size](TableCell *cell) {
            QFont changed = cell->font();
            // QFont accepts only point sizes above zero, so for 0 or less the cell is given its
            // font back unchanged.
            if (size > 0)
                changed.setPointSize(size);
            cell->setFont(changed);
        });
}

void TableCursor::setFontWeight(int weight)
{
    applyToCells(
        QT_TRANSLATE_NOOP("Velto::TableLib::TableCursor", "change font bold"), [weight](TableCell *cell) {
            QFont changed = cell->font();
            // Clamped to the range 0 to 99, so a weight of 150 is stored as 99 and -5 as 0.
            changed.setWeight(qBound(0, weight, 99));
            cell->setFont(changed);
        });
}

void TableCursor::setFontItalic(bool italic)
{
    applyToCells(
        QT_TRANSLATE_NOOP("Velto::TableLib::TableCursor", "change font italic"), [italic](TableCell *cell) {
            QFont changed = cell->font();
            // Switching italic off sets the normal style, which also replaces an oblique one.
            changed.setStyle(italic ? QFont::StyleItalic : QFont::StyleNormal);
            cell->setFont(changed);
        });
}

void TableCursor::setFontUnderline(bool underline)
{
    applyToCells(QT_TRANSLATE_NOOP("Velto::TableLib::TableCursor", "change font underline"),
        [underline](TableCell *cell) {
            QFont changed = cell->font();
            changed.setUnderline(underline);
            cell->setFont(changed);
        });
}

// Draws or clears one kind of line across a rectangular selection. Values 1 and 2 set a line,
// while 0 and -1 both clear it, since withLine treats everything up to 0 alike. Other values, and
// selections that are empty or not one rectangle, are ignored.
void TableCursor::setFrameLine(FrameEdge edge, int lineValue)
{
    if (!m_table || isEmpty() || !isRectangle() || lineValue > 2 || lineValue < -1)
        return;
    createMissingCells();
    const int top = topLeft().row();
    const int left = topLeft().column();
    const int bottom = bottomRight().row();
    const int right = bottomRight().column();
    // Reads the style afresh on each call. A cell between two inner lines is changed twice, and
    // the second change must build on the first.
    const auto change = [this](int row, int column, FrameEdge which, int value) {
        if (TableCell *target = m_table->cellAt(row, column))
            target->setFrameStyle(withLine(target->frameStyle(), which, value));
    };
    switch (edge) {
    case FrameEdgeLeft:
        for (int row = top; row <= bottom; ++row)
            change(row, left, FrameEdgeLeft, lineValue);
        break;
    case FrameEdgeRight:
        for (int row = top; row <= bottom; ++row)
            change(row, right, FrameEdgeRight, lineValue);
        break;
    case FrameEdgeTop:
        for (int column = left; column <= right; ++column)
            change(top, column, FrameEdgeTop, lineValue);
        break;
    case FrameEdgeBottom:
        for (int column = left; column <= right; ++column)
            change(bottom, column, FrameEdgeBottom, lineValue);
        break;
    case FrameEdgeInnerVertical:
    case FrameEdgeInnerHorizontal:
        for (int row = top; row <= bottom; ++row) {
            for (int column = left; column <= right; ++column) {
                // A line between two cells belongs to both, so both facing edges are written.
                // Across three columns the first cell gets its right edge, the middle one both and
                // the last its left. This matches frameLine, which reads either side. The outer
                // border of the selection is left alone.
                if (edge == FrameEdgeInnerVertical) {
                    if (column > left)
                        change(row, column, FrameEdgeLeft, lineValue);
                    if (column < right)
                        change(row, column, FrameEdgeRight, lineValue);
                } else {
                    if (row > top)
                        change(row, column, FrameEdgeTop, lineValue);
                    if (row < bottom)
                        change(row, column, FrameEdgeBottom, lineValue);
                }
            }
        }
        break;
    }
}

void TableCursor::deleteCells()
{
    if (!m_table || isEmpty())
        return;
    // Only existing cells go: making the missing ones first would leave a step per empty position.
    const QList<TableCell *> targets = m_table->cellsIn(*this);
    // The coordinates are copied out before anything is deleted, so that the deleting loop doesn't
    // depend on cell pointers that may no longer be valid.
    QList<CellCoords> positions;
    for (const TableCell *target : targets)
        positions.append(target->coords());
    const bool macro = positions.size() > 1 || cellCount() > 1;
    if (macro)
        m_table->beginMacro(QCoreApplication::translate(cursorContext, "delete cells"));
    for (const CellCoords &coords : qAsConst(positions))
        m_table->deleteCell(coords);
    if (macro)
        m_table->endMacro();
}

// Inserts at the leftmost selected column and ignores counts below 1. The returned cursor keeps
// the old coordinates and doesn't follow columns that the insertion shifted.
TableCursor TableCursor::insertColumns(int count)
{
    if (m_table && count > 0 && isColumnSelection())
        m_table->insertColumns(topLeft().column(), count);
    return *this;
}

TableCursor TableCursor::insertRows(int count)
{
    if (m_table && count > 0 && isRowSelection())
        m_table->insertRows(topLeft().row(), count);
    return *this;
}

TableCursor TableCursor::removeColumns()
{
    // Both ends are inclusive, hence the + 1: columns 2 to 4 are three columns. The returned
    // selection is unchanged and can therefore cover what has moved into their place, or lie
    // beyond the table's end.
    if (m_table && isColumnSelection())
        m_table->removeColumns(topLeft().column(), bottomRight().column() - topLeft().column() + 1);
    return *this;
}

TableCursor TableCursor::removeRows()
{
    if (m_table && isRowSelection())
        m_table->removeRows(topLeft().row(), bottomRight().row() - topLeft().row() + 1);
    return *this;
}

TableCursor TableCursor::moveColumnsLeft()
{
    // Column 0 has no left neighbour to swap with, so the cursor is returned as it is.
    if (!m_table || !isColumnSelection() || topLeft().column() == 0)
        return *this;
    m_table->swapColumns(topLeft().column(), topLeft().column() - 1);
    // The first argument is the row offset and the second the column offset. The selection moves
    // along with the column: from column 3 the swap is with 2, and the new cursor stands on 2,
    // ready for another call.
    return withSelection(translated(0, -1));
}

TableCursor TableCursor::moveColumnsRight()
{
    if (!m_table || !isColumnSelection())
        return *this;
    m_table->swapColumns(topLeft().column(), topLeft().column() + 1);
    return withSelection(translated(0, 1));
}

TableCursor TableCursor::moveRowsUp()
{
    // Row 0 is already at the top and has nothing above it to swap with.
    if (!m_table || !isRowSelection() || topLeft().row() == 0)
        return *this;
    m_table->swapRows(topLeft().row(), topLeft().row() - 1);
    return withSelection(translated(-1, 0));
}

TableCursor TableCursor::moveRowsDown()
{
    if (!m_table || !isRowSelection())
        return *this;
    m_table->swapRows(topLeft().row(), topLeft().row() + 1);
    return withSelection(translated(1, 0));
}

} // namespace Velto::TableLib

namespace {
// Editors pass cursors in queued signals.
const int tableCursorTypeId = qRegisterMetaType<Velto::TableLib::TableCursor>("Velto::TableLib::TableCursor");
} // namespace
