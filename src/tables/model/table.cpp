/*
 * Holds a grid whose cells are registered by serial number, position, name and uuid, while rows
 * and columns are mere counts that get an object when one is asked for. Public edits compare,
 * check and then hand a command to pushCommand, which runs it at once and records it for undo; the
 * methods ending in _p change the stored data directly and emit the model and change signals.
 * Cells report back through reportCell, cellMoved, cellRenamed and forgetCell, which keep the
 * lookup maps in step. The same callbacks use the reference maps filled by setCellReferences to
 * find the formulas whose inputs changed. Lookup maps are updated even when the table is not live,
 * but cell signals and formula updates wait until it is.
 */
#include "tables/model/table.h"

#include "tables/model/tablecell.h"
#include "tables/model/tablecellops.h"
#include "tables/model/tableoperations.h"
#include "tables/model/tablerowcolumn.h"
#include "tables/model/tablexml.h"

#include <QUndoStack>

#include <algorithm>
#include <atomic>
#include <limits>

namespace Velto::TableLib {

namespace {

// Lets these types travel in QVariants and queued signal connections. The initialiser of the local
// static runs once per process, however many tables are constructed.
void registerTableMetaTypes()
{
    static const bool registered = [] {
        qRegisterMetaType<CellCoords>("Velto::TableLib::CellCoords");
        qRegisterMetaType<CellRange>("Velto::TableLib::CellRange");
        qRegisterMetaType<Global::Enums::Alignment>("Velto::Global::Enums::Alignment");
        return true;
    }();
    // The variable exists for the side effect of its initialiser and is not read anywhere else.
    Q_UNUSED(registered)
}

// Counted, not random: a key is never given twice in a process, also when an address is reused.
quint64 nextLiveKey()
{
    // Atomic, so tables constructed at the same moment on different threads still get different
    // keys. The increment comes before the return, so the first key is 1 and 0 is never given.
    static std::atomic<quint64> last { 0 };
    return ++last;
}

// Orders (1,5) before (2,0) and (2,0) before (2,3). Two cells at one position compare as equal,
// which is why the caller sorts with a stable sort.
bool byRowThenColumn(const TableCell *a, const TableCell *b)
{
    const CellCoords ca = a->coords();
    const CellCoords cb = b->coords();
    return ca.row() < cb.row() || (ca.row() == cb.row() && ca.column() < cb.column());
}

} // namespace

// A null uuid is replaced by a new one, so the table can be found by its uuid through findItem. In
// size, the height gives the rows and the width the columns.
Table::Table(const QUuid &uuid, QObject *parent, const QSize &size)
    : QAbstractTableModel(parent)
    , TableItem(TypeTable, uuid.isNull() ? QUuid::createUuid() : uuid, nullptr)
    , m_liveKey(nextLiveKey())
{
    // Done before the first signal can be emitted, because queued connections need the types to be
    // known.
    registerTableMetaTypes();
    m_undoStack = new QUndoStack(this);
    // The first rows and columns are no edit: Undo must not take them away. They are plain lines.
    m_rowLines.count = qBound(0, size.height(), maxTableRows);
    // Both counts are clamped: a negative size gives 0 lines and one above the limit gives the
    // limit. No row or column objects are made here; lineItem makes them on demand.
    m_columnLines.count = qBound(0, size.width(), maxTableColumns);
    connect(m_undoStack, &QUndoStack::canRedoChanged, this, &Table::redoAvailableChanged);
    connect(m_undoStack, &QUndoStack::canUndoChanged, this, &Table::undoAvailableChanged);
    // Comes last, when the undo stack, its connections and the line counts are in place.
    setState(ItemLive);
}

// Items are copied into local lists and the maps emptied before anything is deleted. The
// destructors of the items call back into the table, and with empty maps forgetCell and
// forgetRowColumn find nothing to take out or renumber. The deletions happen in this body because
// those callbacks need the table's members to be still alive.
Table::~Table()
{
    // The commands keep no pointers to items; the stack goes first so that it reports nothing later.
    if (m_undoStack) {
        // Destroying the stack also clears it, which can change whether undo and redo are
        // available; without the disconnect that would be forwarded through a table that is half
        // gone.
        m_undoStack->disconnect(this);
        delete m_undoStack;
    }
    const QList<TableCell *> cells = m_cells.values();
    const QList<TableRowColumn *> rows = m_rowLines.items.values();
    const QList<TableRowColumn *> columns = m_columnLines.items.values();
    m_cells.clear();
    m_positions.clear();
    m_names.clear();
    m_referencedBy.clear();
    m_rangeReaders.clear();
    m_pendingFormulaInputs.clear();
    m_items.clear();
    m_rowLines = Lines();
    m_columnLines = Lines();
    qDeleteAll(cells);
    qDeleteAll(rows);
    qDeleteAll(columns);
}

// Takes a hold that stateChanged gives back, so the two must stay paired for the live state.
void Table::stateChanging(int, int newState)
{
    // The cells become live first and would each check their formulas; one pass at the end does.
    if (newState == ItemLive)
        setRecalculationHeld(true, false);
}

// Runs after the state has changed. The hold is released first and then the formulas are computed
// once, when the cells they read are live as well.
void Table::stateChanged(int, int newState)
{
    if (newState != ItemLive)
        return;
    setRecalculationHeld(false, false);
    recalculate();
}

// A child takes over the table's state, so a cell added to a live table is live at once and
// reports its changes.
void Table::addChild(TableItem *child)
{
    // Cells, rows and columns are listed by the operations that make them.
    if (child)
        child->setState(state());
}

void Table::removeChild(TableItem *)
{
    // Cells, rows and columns leave the lists in their own destructors.
}

// Rows and columns without an object are not in the result, and asking does not create them. A
// table of 1000 plain rows and two cells therefore returns two items.
QList<TableItem *> Table::childItems() const
{
    QList<TableItem *> items;
    items.reserve(m_cells.size() + m_rowLines.items.size() + m_columnLines.items.size());
    for (TableCell *cell : m_cells)
        items.append(cell);
    for (TableRowColumn *row : qAsConst(m_rowLines.items))
        items.append(row);
    for (TableRowColumn *column : qAsConst(m_columnLines.items))
        items.append(column);
    return items;
}

// Takes ownership of the command, which must not be used after the call: the stack may delete it,
// for instance when it merges commands. Without a stack the command is run once and deleted, so
// the edit still happens but cannot be undone.
void Table::pushCommand(QUndoCommand *command)
{
    if (!command)
        return;
    if (!m_undoStack) {
        command->redo();
        delete command;
        return;
    }
    // A macro opens on the stack only when it gets its first command, so an edit that changes
    // nothing leaves no step.
    for (PendingMacro &macro : m_macros) {
        // Pending macros open from the outermost to the innermost. When setSize calls insertRows,
        // the first command opens "set size" and then "insert rows" inside it, and later commands
        // find both open.
        if (!macro.opened) {
            m_undoStack->beginMacro(macro.text);
            macro.opened = true;
        }
    }
    // Pushing also runs the command's redo, so callers such as createCell can look up the result
    // as soon as this returns.
    m_undoStack->push(command);
}

// A table model is flat: a valid parent is a cell, and cells have no rows below them. columnCount
// follows the same rule.
int Table::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowLines.count;
}

int Table::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columnLines.count;
}

// Makes the row object if the line is still plain, so asking for a row is not a pure read. Code
// that merely inspects a line should go through existingLine, as rowHeight does.
TableRow *Table::row(int index) const
{
    TableRowColumn *item = lineItem(true, index);
    return item ? item->toRow() : nullptr;
}

TableColumn *Table::column(int index) const
{
    TableRowColumn *item = lineItem(false, index);
    return item ? item->toColumn() : nullptr;
}

TableCell *Table::cellAt(int row, int column) const
{
    // Of several cells at one position, the earliest made.
    TableCell *found = nullptr;
    // Entries with equal keys are adjacent, so the walk can stop at the first other key. Serials
    // count upwards in addCell, so the smallest one belongs to the earliest cell.
    for (auto it = m_positions.constFind(Position(row, column));
         it != m_positions.constEnd() && it.key() == Position(row, column); ++it) {
        if (!found || it.value()->m_serial < found->m_serial)
            found = it.value();
    }
    return found;
}

TableCell *Table::cellAt(const CellCoords &coords) const
{
    return cellAt(coords.row(), coords.column());
}

// Tries the key as a position first and as a cell name second. "AB12" has two letters and then
// digits, so it is looked up as a position; "A01" and "a1" are not in the accepted spelling and
// can only be names.
TableCell *Table::cellByKey(const QString &key) const
{
    // A position only in its own spelling (upper-case letters, no leading zeros), as toString writes
    // it; checked in place, since formulas look their references up on every evaluation.
    int letters = 0;
    while (letters < key.size() && key.at(letters) >= QLatin1Char('A') && key.at(letters) <= QLatin1Char('Z'))
        ++letters;
    bool digitsOnly = letters > 0 && letters < key.size();
    for (int i = letters; digitsOnly && i < key.size(); ++i)
        digitsOnly = key.at(i) >= QLatin1Char('0') && key.at(i) <= QLatin1Char('9');
    // A single 0 after the letters is no leading zero, so "A0" goes on to CellCoords::fromString,
    // which decides whether it is valid.
    const bool leadingZero = digitsOnly && key.at(letters) == QLatin1Char('0') && key.size() - letters > 1;
    if (digitsOnly && !leadingZero) {
        const CellCoords coords = CellCoords::fromString(key);
        if (coords.isValid()) {
            if (TableCell *cell = cellAt(coords))
                return cell;
        }
    }
    // Reached also when the key is a valid position that holds no cell, so a cell named "B7" is
    // found as long as position B7 is empty. Null when no cell has the name.
    return m_names.value(key);
}

bool Table::hasKey(const CellCoords &coords) const
{
    return m_positions.contains(positionOf(coords));
}

// The table is not in its own item map, so its uuid is compared separately. An unknown uuid gives
// null.
TableItem *Table::findItem(const QUuid &uuid) const
{
    if (uuid == this->uuid())
        return const_cast<Table *>(this);
    return m_items.value(uuid);
}

// Returns a copy of the pointers, so callers may delete cells while they walk the list, as
// removeAllCells and removeRows do.
QList<TableCell *> Table::cells(bool sorted) const
{
    QList<TableCell *> list = m_cells.values();
    if (sorted)
        std::stable_sort(list.begin(), list.end(), byRowThenColumn);
    return list;
}

// Texts that are no position are appended to rest, which is not cleared first, so a caller can
// collect over several calls. The order of the input is kept in both lists.
QList<CellCoords> Table::coordsFromTexts(const QStringList &texts, QStringList &rest) const
{
    QList<CellCoords> result;
    for (const QString &text : texts) {
        const CellCoords coords = CellCoords::fromString(text);
        if (coords.isValid())
            result.append(coords);
        else
            rest.append(text);
    }
    return result;
}

// Gives the last row and column that cells cover, spans included: a cell in row 2 with a row span
// of 3 reaches row 4. With no cells both values are the smallest int, which callers must not take
// for a position.
CellCoords Table::usedExtent() const
{
    qint64 lastRow = std::numeric_limits<int>::min();
    qint64 lastColumn = std::numeric_limits<int>::min();
    for (const TableCell *cell : m_cells) {
        // Summed in 64 bits, since a large coordinate plus its span could overflow an int; the
        // result is cut to the int range at the end.
        lastRow = qMax(lastRow, qint64(cell->coords().row()) + cell->rowSpan() - 1);
        lastColumn = qMax(lastColumn, qint64(cell->coords().column()) + cell->colSpan() - 1);
    }
    const qint64 limit = std::numeric_limits<int>::max();
    return CellCoords(int(qMin(lastRow, limit)), int(qMin(lastColumn, limit)));
}

// Makes and registers a cell without pushing a command. The uuid must be new to the table, because
// inserting it again would replace the entry of the other item. The name map is not touched here:
// cellRenamed fills it when the cell gets a name.
TableCell *Table::addCell(const QUuid &uuid, const CellCoords &coords)
{
    cellsChanged();
    auto *cell = new TableCell(uuid, coords.row(), coords.column(), this);
    cell->m_serial = m_nextSerial++;
    m_cells.insert(cell->m_serial, cell);
    m_positions.insert(positionOf(cell->coords()), cell);
    m_items.insert(uuid, cell);
    return cell;
}

// A formula can reach a cell by its position, by its name or through a range, and each way is
// checked. When no formula has registered a reference, the first test ends the call without
// building any text.
bool Table::isReferenced(const TableCell *cell) const
{
    if (!cell || (m_referencedBy.isEmpty() && m_rangeReaders.isEmpty()))
        return false;
    if (m_referencedBy.contains(cell->coords().toString())
        || (!cell->name().isEmpty() && m_referencedBy.contains(cell->name())))
        return true;
    // A range of one cell, so that the containment test of the ranges can be used for a single
    // position.
    const CellRange position(cell->coords());
    for (const RangeReaders &entry : m_rangeReaders) {
        if (entry.range.contains(position))
            return true;
    }
    return false;
}

// The insert and remove methods ask this before they touch anything, so a table without formulas
// skips the recalculation commands and the rewriting of references.
bool Table::hasFormulaCells() const
{
    for (const TableCell *cell : m_cells) {
        if (!cell->formula().isEmpty())
            return true;
    }
    return false;
}

bool Table::isBlank() const
{
    return m_rowLines.count == 0 && m_columnLines.count == 0 && m_cells.isEmpty();
}

// An existing cell is returned as it is, without an undo step. The uuid is chosen here and given
// to the command, so the new cell can be picked out by it afterwards; the result is null if the
// command made none.
TableCell *Table::createCell(int row, int column)
{
    if (TableCell *existing = cellAt(row, column))
        return existing;
    const QUuid id = QUuid::createUuid();
    pushCommand(new TableCreateTableCellOp(this, id, row, column));
    TableItem *item = findItem(id);
    return item ? item->toCell() : nullptr;
}

TableCell *Table::createCell(const CellCoords &coords)
{
    return createCell(coords.row(), coords.column());
}

// When several cells share the position, one call deletes the earliest made and the next call
// finds the following one.
bool Table::deleteCell(int row, int column)
{
    TableCell *cell = cellAt(row, column);
    if (!cell)
        return false;
    pushCommand(new TableDeleteTableCellOp(this, cell->uuid()));
    return true;
}

bool Table::deleteCell(const CellCoords &coords)
{
    return deleteCell(coords.row(), coords.column());
}

// Each cell gets its own command, so the deletions undo one by one unless the caller has opened a
// macro around them.
void Table::removeAllCells()
{
    for (TableCell *cell : cells())
        pushCommand(new TableDeleteTableCellOp(this, cell->uuid()));
}

// An index equal to the row count appends at the end. Anything outside 0 to the count gives null
// and no command.
TableRow *Table::insertRow(int index)
{
    if (index < 0 || index > m_rowLines.count)
        return nullptr;
    const QUuid id = QUuid::createUuid();
    pushCommand(new TableInsertTableRowOp(this, id, index));
    TableItem *item = findItem(id);
    return item ? item->toRow() : nullptr;
}

TableColumn *Table::insertColumn(int index)
{
    if (index < 0 || index > m_columnLines.count)
        return nullptr;
    const QUuid id = QUuid::createUuid();
    pushCommand(new TableInsertTableColumnOp(this, id, index));
    TableItem *item = findItem(id);
    return item ? item->toColumn() : nullptr;
}

// Fetching the row gives a plain line its object and thereby a uuid. The removal finds its line by
// uuid, so a line without an object could not be removed this way.
bool Table::deleteRow(int index)
{
    const TableRow *item = row(index);
    if (!item)
        return false;
    pushCommand(new TableDeleteTableRowOp(this, item->uuid(), index));
    return true;
}

bool Table::deleteColumn(int index)
{
    const TableColumn *item = column(index);
    if (!item)
        return false;
    pushCommand(new TableDeleteTableColumnOp(this, item->uuid(), index));
    return true;
}

// Both lines must exist. Asking for them also gives plain lines the objects that can be exchanged.
void Table::swapRows(int a, int b)
{
    if (a != b && row(a) && row(b))
        pushCommand(new TableSwapTableRowsOp(this, a, b));
}

void Table::swapColumns(int a, int b)
{
    if (a != b && column(a) && column(b))
        pushCommand(new TableSwapTableColumnsOp(this, a, b));
}

// Cells with a negative row lie outside the grid and are left out, so inserting or removing
// columns does not shift them. cellsInRowsFrom does the same for negative columns.
QList<TableCell *> Table::cellsInColumnsFrom(int column) const
{
    QList<TableCell *> list;
    for (TableCell *cell : m_cells) {
        if (cell->coords().row() >= 0 && cell->coords().column() >= column)
            list.append(cell);
    }
    return list;
}

QList<TableCell *> Table::cellsInRowsFrom(int row) const
{
    QList<TableCell *> list;
    for (TableCell *cell : m_cells) {
        if (cell->coords().column() >= 0 && cell->coords().row() >= row)
            list.append(cell);
    }
    return list;
}

// Moves the cells at and below the index down, adds the rows and rewrites the formulas, all within
// one macro so that a single undo takes it back. Invalid arguments, or a count that would exceed
// the row limit, change nothing.
void Table::insertRows(int index, int count)
{
    // The count is compared with the room that is left; adding it to the row count first could
    // overflow for a huge count.
    if (count <= 0 || index < 0 || index > m_rowLines.count || count > maxTableRows - m_rowLines.count)
        return;
    beginMacro(count == 1 ? tr("insert row") : tr("insert rows"));
    const bool formulas = hasFormulaCells();
    // The pair of recalculation commands encloses the moves and the rewriting. Both go through the
    // stack like the other steps, so undo and redo run them too.
    if (formulas)
        pushCommand(new TableRecalculationOp(this, true));
    // From the far end towards the index, so no cell lands on one not yet moved.
    QList<TableCell *> moving = cellsInRowsFrom(index);
    // Rows are sorted in descending order: inserting 3 rows at index 2 moves row 5 to 8 before row
    // 2 takes row 5. Within a row the order does not matter for collisions, but sorting by column
    // makes it repeatable.
    std::sort(moving.begin(), moving.end(), [](const TableCell *a, const TableCell *b) {
        return a->coords().row() > b->coords().row()
            || (a->coords().row() == b->coords().row() && a->coords().column() < b->coords().column());
    });
    for (TableCell *cell : qAsConst(moving))
        cell->setCoords(cell->coords().translated(count, 0));
    // One step for the run: the new rows are plain and get their objects when asked for.
    pushCommand(new TableLinesOp(this, true, index, count, true));
    if (formulas) {
        // Must follow the moves and stay between the two recalculation commands, so that no
        // formula is computed from references that still name the old rows.
        rewriteFormulaReferences(true, index, count, true);
        pushCommand(new TableRecalculationOp(this, false));
    }
    endMacro();
    // Sent after the macro is closed, so a receiver finds rows, cells and references in their
    // final places.
    emit tableRowsInserted(index, count);
}

// The counterpart of insertRows with the axes exchanged. Inserting 2 columns at index 1 moves
// column 4 to 6 first and then column 2 to 4. The order of steps has the same reasons, so a change
// to one method belongs in the other.
void Table::insertColumns(int index, int count)
{
    if (count <= 0 || index < 0 || index > m_columnLines.count
        || count > maxTableColumns - m_columnLines.count)
        return;
    beginMacro(count == 1 ? tr("insert column") : tr("insert columns"));
    const bool formulas = hasFormulaCells();
    if (formulas)
        pushCommand(new TableRecalculationOp(this, true));
    QList<TableCell *> moving = cellsInColumnsFrom(index);
    std::sort(moving.begin(), moving.end(), [](const TableCell *a, const TableCell *b) {
        return a->coords().column() > b->coords().column()
            || (a->coords().column() == b->coords().column() && a->coords().row() < b->coords().row());
    });
    for (TableCell *cell : qAsConst(moving))
        cell->setCoords(cell->coords().translated(0, count));
    pushCommand(new TableLinesOp(this, false, index, count, true));
    if (formulas) {
        rewriteFormulaReferences(false, index, count, true);
        pushCommand(new TableRecalculationOp(this, false));
    }
    endMacro();
    emit tableColsInserted(index, count);
}

// Deletes the cells in the run, closes the gap with the cells below it and then removes the lines,
// as one undo step. An index outside the table or a count below 1 does nothing.
void Table::removeRows(int index, int count)
{
    if (index < 0 || index >= m_rowLines.count || count <= 0)
        return;
    // With 10 rows, index 8 and count 5 this leaves 2. It comes before the macro is named, so a
    // run cut down to one row is called "remove row", and the signal at the end carries the real
    // count.
    count = qMin(count, m_rowLines.count - index);
    beginMacro(count == 1 ? tr("remove row") : tr("remove rows"));
    const bool formulas = hasFormulaCells();
    if (formulas)
        pushCommand(new TableRecalculationOp(this, true));
    // The cells of the run go before others move, which leaves their positions free for the cells
    // that follow.
    for (TableCell *cell : cells()) {
        const int row = cell->coords().row();
        if (row >= index && row - index < count)
            pushCommand(new TableDeleteTableCellOp(this, cell->uuid()));
    }
    // From the index towards the far end, so no cell lands on one not yet moved.
    QList<TableCell *> moving = cellsInRowsFrom(index + count);
    // Ascending this time: after removing rows 2 to 4, row 5 moves to 2 and then row 6 to 3.
    std::sort(moving.begin(), moving.end(), [](const TableCell *a, const TableCell *b) {
        return a->coords().row() < b->coords().row()
            || (a->coords().row() == b->coords().row() && a->coords().column() < b->coords().column());
    });
    for (TableCell *cell : qAsConst(moving))
        cell->setCoords(cell->coords().translated(-count, 0));
    pushCommand(new TableLinesOp(this, true, index, count, false));
    if (formulas) {
        // Takes the same index and the shortened count as the line removal; the last argument
        // tells a removal from an insertion.
        rewriteFormulaReferences(true, index, count, false);
        pushCommand(new TableRecalculationOp(this, false));
    }
    endMacro();
    emit tableRowsRemoved(index, count);
}

// Follows removeRows step by step for columns: cut the count, delete the cells inside, shift the
// later ones left in ascending order, remove the lines and rewrite the references.
void Table::removeColumns(int index, int count)
{
    if (index < 0 || index >= m_columnLines.count || count <= 0)
        return;
    count = qMin(count, m_columnLines.count - index);
    beginMacro(count == 1 ? tr("remove column") : tr("remove columns"));
    const bool formulas = hasFormulaCells();
    if (formulas)
        pushCommand(new TableRecalculationOp(this, true));
    for (TableCell *cell : cells()) {
        const int column = cell->coords().column();
        if (column >= index && column - index < count)
            pushCommand(new TableDeleteTableCellOp(this, cell->uuid()));
    }
    QList<TableCell *> moving = cellsInColumnsFrom(index + count);
    std::sort(moving.begin(), moving.end(), [](const TableCell *a, const TableCell *b) {
        return a->coords().column() < b->coords().column()
            || (a->coords().column() == b->coords().column() && a->coords().row() < b->coords().row());
    });
    for (TableCell *cell : qAsConst(moving))
        cell->setCoords(cell->coords().translated(0, -count));
    pushCommand(new TableLinesOp(this, false, index, count, false));
    if (formulas) {
        rewriteFormulaReferences(false, index, count, false);
        pushCommand(new TableRecalculationOp(this, false));
    }
    endMacro();
    emit tableColsRemoved(index, count);
}

// Grows and shrinks at the far end, so lines that stay keep their index. Negative sizes count as
// 0. The inner macros nest in this one, giving one undo step, or none if the size is already
// right. A growth beyond the limit is refused whole by insertRows or insertColumns, and that
// dimension then keeps its size.
void Table::setSize(const QSize &size)
{
    const int rows = qMax(0, size.height());
    const int columns = qMax(0, size.width());
    beginMacro(tr("set size"));
    const int rowCount = m_rowLines.count;
    const int columnCount = m_columnLines.count;
    if (rowCount < rows)
        insertRows(rowCount, rows - rowCount);
    else if (rowCount > rows)
        removeRows(rows, rowCount - rows);
    if (columnCount < columns)
        insertColumns(columnCount, columns - columnCount);
    else if (columnCount > columns)
        removeColumns(columns, columnCount - columns);
    endMacro();
}

// A plain row gets its object here, since a height of its own has to be stored somewhere. An index
// outside the table is ignored.
void Table::setRowHeight(int row, int height)
{
    if (TableRow *item = this->row(row))
        item->setSize(height);
}

void Table::setColumnWidth(int column, int width)
{
    if (TableColumn *item = this->column(column))
        item->setSize(width);
}

// Has the argument order of QHeaderView's sectionResized signal: index, old size, new size. The
// old size is not needed.
void Table::setRowHeight(int row, int, int height)
{
    setRowHeight(row, height);
}

void Table::setColumnWidth(int column, int, int width)
{
    setColumnWidth(column, width);
}

void Table::setRowVisibility(int row, bool visible)
{
    if (TableRow *item = this->row(row))
        item->setVisible(visible);
}

void Table::setColumnVisibility(int column, bool visible)
{
    if (TableColumn *item = this->column(column))
        item->setVisible(visible);
}

// Plain lines are read without making their objects.
int Table::rowHeight(int row) const
{
    // Tells two cases apart: 0 for a row that is not in the table, -1 for a plain row that has no
    // height of its own.
    if (row < 0 || row >= m_rowLines.count)
        return 0;
    const TableRowColumn *item = existingLine(true, row);
    return item ? item->size() : -1;
}

// Gives -1 for a plain column and also for an index outside the table, so the result does not
// prove that the column exists.
int Table::columnWidth(int column) const
{
    const TableRowColumn *item = existingLine(false, column);
    return item ? item->size() : -1;
}

// A plain row counts as visible, since hiding a row requires its object. An index outside the
// table is not visible.
bool Table::isRowVisible(int row) const
{
    const TableRowColumn *item = existingLine(true, row);
    return item ? item->isVisible() : row >= 0 && row < m_rowLines.count;
}

bool Table::isColumnVisible(int column) const
{
    const TableRowColumn *item = existingLine(false, column);
    return item ? item->isVisible() : column >= 0 && column < m_columnLines.count;
}

// From the end: rows and columns are removed from the end of the list far more often than elsewhere.
int Table::rowIndex(const QUuid &uuid) const
{
    // A plain line has no uuid until its object is made, so it cannot be found here, and an
    // unknown uuid gives -1 as well. The iterator is decremented before it is read because the end
    // position holds no entry.
    for (auto it = m_rowLines.items.constEnd(); it != m_rowLines.items.constBegin();) {
        --it;
        if (it.value()->uuid() == uuid)
            return it.key();
    }
    return -1;
}

int Table::columnIndex(const QUuid &uuid) const
{
    for (auto it = m_columnLines.items.constEnd(); it != m_columnLines.items.constBegin();) {
        --it;
        if (it.value()->uuid() == uuid)
            return it.key();
    }
    return -1;
}

// Returns the object of a line and makes it on first use with a new uuid. Although const, it can
// add to the table's maps, so a reference or iterator into them must not be held across a call.
// Null for an index outside the table.
TableRowColumn *Table::lineItem(bool isRow, int index) const
{
    Lines &list = lines(isRow);
    if (index < 0 || index >= list.count)
        return nullptr;
    if (TableRowColumn *item = list.items.value(index))
        return item;
    // Making the object of a plain line changes nothing the table shows or stores.
    auto *self = const_cast<Table *>(this);
    TableRowColumn *item;
    if (isRow)
        item = new TableRow(self, QUuid::createUuid());
    else
        item = new TableColumn(self, QUuid::createUuid());
    // Registered in both maps: the line map finds it by index and the item map by uuid, and the
    // removal code expects it in both.
    list.items.insert(index, item);
    self->m_items.insert(item->uuid(), item);
    return item;
}

// Null means either a plain line or an index outside the table; callers that care must check the
// count themselves.
const TableRowColumn *Table::existingLine(bool isRow, int index) const
{
    return lines(isRow).items.value(index);
}

// Renumbers the line objects from the given index on and leaves the count to the caller. With
// objects at 0, 3 and 5, shifting from 3 by 2 gives 0, 5 and 7. For a negative delta the target
// indexes must have been emptied before, otherwise a moved entry would replace one that stays and
// its object would be lost from the map.
void Table::shiftLines(Lines &lines, int from, int delta)
{
    // The keys are sorted, so if the last one lies before the start, nothing has to move. The test
    // for an empty map must come first, as there is no last key otherwise.
    if (delta == 0 || lines.items.isEmpty() || (lines.items.constEnd() - 1).key() < from)
        return;
    // Keys of a map cannot be changed in place, so the entries are copied into a new one; the
    // objects themselves stay where they are.
    QMap<int, TableRowColumn *> moved;
    for (auto it = lines.items.constBegin(); it != lines.items.constEnd(); ++it)
        moved.insert(it.key() >= from ? it.key() + delta : it.key(), it.value());
    lines.items = moved;
}

// Shrinking deletes the objects of the lines that fall away, from the end; growing changes nothing
// but the count, as new lines are plain. A negative count empties the list. No model signals are
// sent from here.
void Table::resizeLines(bool isRow, int count)
{
    Lines &list = lines(isRow);
    while (!list.items.isEmpty() && (list.items.constEnd() - 1).key() >= count) {
        // Taken out of both maps before the delete, so that forgetRowColumn, called for a dying
        // item, returns early and does not lower the count again.
        TableRowColumn *item = list.items.take((list.items.constEnd() - 1).key());
        m_items.remove(item->uuid());
        delete item;
    }
    list.count = qMax(0, count);
}

// Adds plain lines and then recreates the objects that the records describe, with their old uuids,
// sizes and visibility. It accepts the records that removeLines_p returns, which is how removed
// lines come back unchanged.
void Table::insertLines_p(bool isRow, int index, int count, const QVector<LineRecord> &records)
{
    Lines &list = lines(isRow);
    if (index < 0 || index > list.count || count <= 0)
        return;
    beginModelReset();
    // Existing lines make room first; otherwise a recreated line could land on the key of one that
    // is still to move.
    shiftLines(list, index, count);
    list.count += count;
    for (const LineRecord &record : records) {
        if (record.offset < 0 || record.offset >= count || m_items.contains(record.uuid))
            continue;
        TableRowColumn *item;
        if (isRow)
            item = new TableRow(this, record.uuid);
        else
            item = new TableColumn(this, record.uuid);
        item->setSize_p(record.size);
        item->setVisible_p(record.visible);
        list.items.insert(index + record.offset, item);
        m_items.insert(record.uuid, item);
    }
    endModelReset();
    emitSizeChanged();
}

// Removes the run and returns a record for each line that had an object; plain lines need none,
// because the count alone brings them back. Invalid arguments give an empty result without any
// signal.
QVector<Table::LineRecord> Table::removeLines_p(bool isRow, int index, int count)
{
    QVector<LineRecord> records;
    Lines &list = lines(isRow);
    if (index < 0 || index >= list.count || count <= 0)
        return records;
    count = qMin(count, list.count - index);
    beginModelReset();
    for (auto it = list.items.lowerBound(index); it != list.items.end() && it.key() < index + count;) {
        TableRowColumn *item = it.value();
        // The record is filled before the object is deleted, and its offset is relative to the
        // run, so the lines can be put back at whatever index is passed to insertLines_p.
        records.append({ it.key() - index, item->uuid(), item->size(), item->isVisible() });
        it = list.items.erase(it);
        m_items.remove(item->uuid());
        delete item;
    }
    shiftLines(list, index + count, -count);
    list.count -= count;
    endModelReset();
    emitSizeChanged();
    return records;
}

void Table::undo()
{
    if (m_undoStack)
        m_undoStack->undo();
}

void Table::redo()
{
    if (m_undoStack)
        m_undoStack->redo();
}

bool Table::isChangingManyCells() const
{
    return m_manyCellChangesDepth > 0;
}

// Calls may nest. manyCellChangesEnded is emitted when the outermost pair closes, and an end
// without a begin is ignored.
void Table::beginManyCellChanges()
{
    ++m_manyCellChangesDepth;
}

void Table::endManyCellChanges()
{
    if (m_manyCellChangesDepth > 0 && --m_manyCellChangesDepth == 0)
        emit manyCellChangesEnded();
}

bool Table::canUndo() const
{
    return m_undoStack && m_undoStack->canUndo();
}

bool Table::canRedo() const
{
    return m_undoStack && m_undoStack->canRedo();
}

QString Table::undoText() const
{
    return m_undoStack ? m_undoStack->undoText() : tr("Nothing to undo");
}

QString Table::redoText() const
{
    return m_undoStack ? m_undoStack->redoText() : tr("Nothing to redo");
}

// Merely notes the macro; pushCommand opens it on the stack with the first command. Each call
// needs a matching endMacro, or later commands would go on landing in the same undo step.
void Table::beginMacro(const QString &text)
{
    if (m_undoStack)
        m_macros.append({ text, false });
}

void Table::endMacro()
{
    if (!m_undoStack || m_macros.isEmpty())
        return;
    // Closes the innermost macro. One that got no command was never opened on the stack, so ending
    // it there would close an outer macro instead.
    if (m_macros.takeLast().opened)
        m_undoStack->endMacro();
}

// The setters for the table-wide properties share this pattern: an equal value pushes no command
// and so leaves no undo step that does nothing.
void Table::setDefaultFont(const QFont &font)
{
    if (font != defaultFont())
        pushCommand(new TableDefaultFontOp(this, font));
}

void Table::setDefaultColor(const QColor &color)
{
    if (color != defaultColor())
        pushCommand(new TableDefaultColorOp(this, color));
}

void Table::setDefaultBackgroundColor(const QColor &color)
{
    if (color != defaultBackgroundColor())
        pushCommand(new TableDefaultBackgroundColorOp(this, color));
}

void Table::setDefaultAlignment(Global::Enums::Alignment alignment)
{
    if (alignment != defaultAlignment())
        pushCommand(new TableDefaultAlignmentOp(this, alignment));
}

void Table::setBorderLineWidth(int width)
{
    if (width != borderLineWidth())
        pushCommand(new TableBorderLineWidthOp(this, width));
}

void Table::setCellPadding(int padding)
{
    if (padding != cellPadding())
        pushCommand(new TableCellPaddingOp(this, padding));
}

void Table::setBorderColor(const QColor &color)
{
    if (color != borderColor())
        pushCommand(new TableBorderColorOp(this, color));
}

// Applies the value without a command. The setter is called with its class name because the plain
// name would reach this class's own setter, which pushes a command. The value is stored in any
// state, but the signal is sent for a live table only. The setters that follow work the same way.
void Table::setDefaultFont_p(const QFont &font)
{
    if (font == defaultFont())
        return;
    TableProperties::setDefaultFont(font);
    if (isLive())
        emit defaultFontChanged(font);
}

void Table::setDefaultColor_p(const QColor &color)
{
    if (color == defaultColor())
        return;
    TableProperties::setDefaultColor(color);
    if (isLive())
        emit defaultColorChanged(color);
}

void Table::setDefaultBackgroundColor_p(const QColor &color)
{
    if (color == defaultBackgroundColor())
        return;
    TableProperties::setDefaultBackgroundColor(color);
    if (isLive())
        emit defaultBackgroundColorChanged(color);
}

void Table::setDefaultAlignment_p(Global::Enums::Alignment alignment)
{
    if (alignment == defaultAlignment())
        return;
    TableProperties::setDefaultAlignment(alignment);
    if (isLive())
        emit defaultAlignmentChanged(alignment);
}

void Table::setBorderLineWidth_p(int width)
{
    if (width == borderLineWidth())
        return;
    TableProperties::setBorderLineWidth(width);
    if (isLive())
        emit borderLineWidthChanged(width);
}

void Table::setCellPadding_p(int padding)
{
    if (padding == cellPadding())
        return;
    TableProperties::setCellPadding(padding);
    if (isLive())
        emit cellPaddingChanged(padding);
}

void Table::setBorderColor_p(const QColor &color)
{
    if (color == borderColor())
        return;
    TableProperties::setBorderColor(color);
    if (isLive())
        emit borderColorChanged(color);
}

// Inserts one line that has its object from the start, under the given uuid. A uuid already in use
// or an index outside 0 to the count gives null and leaves the table as it was.
TableRowColumn *Table::insertRowColumn_p(bool isRow, int index, const QUuid &uuid)
{
    Lines &list = lines(isRow);
    if (index < 0 || index > list.count || m_items.contains(uuid))
        return nullptr;
    beginModelReset();
    shiftLines(list, index, 1);
    ++list.count;
    TableRowColumn *item;
    if (isRow)
        item = new TableRow(this, uuid);
    else
        item = new TableColumn(this, uuid);
    list.items.insert(index, item);
    m_items.insert(uuid, item);
    endModelReset();
    emitSizeChanged();
    return item;
}

// Finds the line by uuid and removes it; an unknown uuid does nothing. The object leaves both maps
// before it is deleted, so that its destruction does not shift the lines and lower the count a
// second time.
void Table::removeRowColumn_p(bool isRow, const QUuid &uuid)
{
    const int index = isRow ? rowIndex(uuid) : columnIndex(uuid);
    if (index < 0)
        return;
    beginModelReset();
    Lines &list = lines(isRow);
    TableRowColumn *item = list.items.take(index);
    shiftLines(list, index + 1, -1);
    --list.count;
    m_items.remove(uuid);
    delete item;
    endModelReset();
    emitSizeChanged();
}

void Table::deleteCell_p(TableCell *cell)
{
    if (!cell || cell->ownerTable() != this)
        return;
    // Readers are collected while the cell still has its place and name, because both are gone
    // after the delete. The cell may read itself, so its pointer is taken out of the list
    // afterwards; that compares addresses and does not touch the deleted object.
    QList<TableCell *> readers;
    // Kept in a variable because the cell cannot be asked any more once it is deleted.
    const bool wasLive = isLive() && cell->isLive();
    if (wasLive)
        collectReaders(cell->coords(), cell->name(), readers);
    beginModelReset();
    delete cell;
    endModelReset();
    // Formulas that read the cell now read nothing there.
    readers.removeAll(cell);
    // Comes after the reset has ended, so formulas are recomputed against a model that no longer
    // holds the cell.
    if (wasLive && !readers.isEmpty())
        formulaInputsChanged(readers);
}

// A QSize has its width first, so columns come before rows.
void Table::emitSizeChanged()
{
    emit sizeChanged(QSize(m_columnLines.count, m_rowLines.count));
}

// The cell's own signal is sent for any position, but dataChanged needs a valid model index, and a
// cell can lie outside the counted rows and columns.
void Table::reportCellChange(const TableCell *cell, int role)
{
    emit cellChanged(cell->coords(), role);
    const QModelIndex at = index(cell->coords().row(), cell->coords().column());
    if (at.isValid())
        emit dataChanged(at, at, { role });
}

// Turns a changed field of a cell into signals and, where formulas depend on it, into a
// recalculation of its readers. Changes that affect the content end in contentsChanged, those of
// colour, font and alignment in decorationChanged.
void Table::reportCell(TableCell *cell, int field)
{
    // A result that a formula is storing does not count as an edit of the cells. This step comes
    // before the live check, so edits to a table that is not live are noted as well.
    if (!m_storingFormulaValue)
        cellsChanged();
    if (!isLive() || !cell->isLive())
        return;
    const CellCoords coords = cell->coords();
    switch (field) {
    case TableCell::FieldColSpan:
        reportCellChange(cell, Qt::DisplayRole);
        emit cellContentsChanged(coords);
        emit contentsChanged();
        emit cellColSpanChanged(coords, cell->colSpan());
        emit cellColSpanChanged(coords.row(), coords.column(), cell->colSpan());
        emit contentsChanged();
        break;
    case TableCell::FieldRowSpan:
        reportCellChange(cell, Qt::DisplayRole);
        emit cellContentsChanged(coords);
        emit contentsChanged();
        emit cellRowSpanChanged(coords, cell->rowSpan());
        emit cellRowSpanChanged(coords.row(), coords.column(), cell->rowSpan());
        emit contentsChanged();
        break;
    case TableCell::FieldValue:
        // The formulas that read the cell are told before the signals go out. An unreferenced cell
        // skips this.
        if (isReferenced(cell))
            formulaInputsChanged({ cell });
        reportCellChange(cell, Qt::DisplayRole);
        emit cellContentsChanged(coords);
        emit contentsChanged();
        emit cellValueChanged(coords, cell->value());
        emit contentsChanged();
        break;
    case TableCell::FieldValueType:
        // The cell starts or stops being a formula cell.
        if (!cell->formula().isEmpty())
            formulaInputsChanged({ cell });
        emit cellValueTypeChanged(coords);
        emit contentsChanged();
        break;
    case TableCell::FieldDisplayType:
        // Formulas read a cell's number through its display type.
        if (isReferenced(cell))
            formulaInputsChanged({ cell });
        emit cellDisplayTypeChanged(coords);
        emit contentsChanged();
        break;
    case TableCell::FieldColor:
        reportCellChange(cell, Qt::ForegroundRole);
        emit cellColorChanged(coords, cell->color());
        emit decorationChanged();
        break;
    case TableCell::FieldBackgroundColor:
        reportCellChange(cell, Qt::BackgroundRole);
        emit cellBackgroundColorChanged(coords, cell->backgroundColor());
        emit decorationChanged();
        break;
    case TableCell::FieldFont:
        reportCellChange(cell, Qt::FontRole);
        emit cellFontChanged(coords, cell->font());
        emit decorationChanged();
        break;
    case TableCell::FieldFormatString:
        reportCellChange(cell, Qt::DisplayRole);
        emit cellContentsChanged(coords);
        emit contentsChanged();
        break;
    case TableCell::FieldAlignment:
        reportCellChange(cell, Qt::TextAlignmentRole);
        emit cellAlignmentChanged(coords, cell->alignment());
        emit decorationChanged();
        break;
    case TableCell::FieldBibRef:
        emit cellBibRefChanged(coords);
        emit contentsChanged();
        break;
    default:
        break;
    }
}

void Table::reportRowColumnSize(TableRowColumn *item)
{
    if (!isLive())
        return;
    if (item->isRow())
        emit tableRowHeightChanged(item->index(), item->size());
    else
        emit tableColWidthChanged(item->index(), item->size());
}

// Sends each change in both senses: hiding row 3 reports visibility false and hidden true, so a
// receiver can connect to the form it needs.
void Table::reportRowColumnVisibility(TableRowColumn *item)
{
    if (!isLive())
        return;
    if (item->isRow()) {
        emit tableRowVisibilityChanged(item->index(), item->isVisible());
        emit tableRowHiddenChanged(item->index(), !item->isVisible());
    } else {
        emit tableColVisibilityChanged(item->index(), item->isVisible());
        emit tableColHiddenChanged(item->index(), !item->isVisible());
    }
}

// Called when the cell already has its new coordinates, so the old ones must be passed in. The
// position map is updated before the live check, since cellAt has to work for cells that are not
// live too.
void Table::cellMoved(TableCell *cell, const CellCoords &oldCoords)
{
    cellsChanged();
    const CellCoords coords = cell->coords();
    // Removes the entry of this cell alone; other cells at the old position stay registered there.
    m_positions.remove(positionOf(oldCoords), cell);
    m_positions.insert(positionOf(coords), cell);
    if (!isLive() || !cell->isLive())
        return;
    // Formulas that read either position now read another cell; the cell may now read itself.
    QList<TableCell *> changed { cell };
    // Names are left out because a reference by name follows the cell when it moves. A formula
    // reading both positions is collected twice.
    collectReaders(oldCoords, QString(), changed);
    collectReaders(coords, QString(), changed);
    formulaInputsChanged(changed);
    // Every role is reported for both positions: one loses the cell's content and look, the other
    // gains them.
    const QVector<int> roles { Qt::DisplayRole, Qt::FontRole, Qt::ForegroundRole, Qt::BackgroundRole,
        Qt::TextAlignmentRole };
    const QModelIndex oldIndex = index(oldCoords.row(), oldCoords.column());
    if (oldIndex.isValid())
        emit dataChanged(oldIndex, oldIndex, roles);
    const QModelIndex newIndex = index(coords.row(), coords.column());
    if (newIndex.isValid())
        emit dataChanged(newIndex, newIndex, roles);
    emit cellCoordsChanged(coords, oldCoords);
    emit contentsChanged();
}

// Called after the name has changed. Formulas using the old name lose this cell and those using
// the new one gain it, so both groups are told, together with the cell itself.
void Table::cellRenamed(TableCell *cell, const QString &oldName)
{
    cellsChanged();
    // The entry is dropped only if it still points to this cell, as another cell may have taken
    // the old name meanwhile.
    if (!oldName.isEmpty() && m_names.value(oldName) == cell)
        m_names.remove(oldName);
    if (!cell->name().isEmpty())
        m_names.insert(cell->name(), cell);
    if (!isLive() || !cell->isLive())
        return;
    QList<TableCell *> changed { cell };
    collectReaders(CellCoords(), oldName, changed);
    collectReaders(CellCoords(), cell->name(), changed);
    formulaInputsChanged(changed);
    emit cellNameChanged(cell->coords(), cell->name());
    emit contentsChanged();
}

// Returns the name unchanged if it is empty, free or held by this very cell. Otherwise it counts
// up: with "Sum" and "Sum (1)" taken by other cells, the result is "Sum (2)".
QString Table::uniqueName(const TableCell *cell, const QString &name) const
{
    const auto takenByOther = [this, cell](const QString &text) {
        const TableCell *holder = m_names.value(text);
        return holder && holder != cell;
    };
    if (name.isEmpty() || !takenByOther(name))
        return name;
    for (int counter = 1;; ++counter) {
        const QString candidate = QStringLiteral("%1 (%2)").arg(name).arg(counter);
        if (!takenByOther(candidate))
            return candidate;
    }
}

// Takes a cell out of every map that holds its pointer. It needs the cell's serial, coordinates,
// name and references intact, because those are the keys under which the cell is listed. Entries
// that belong to another cell under the same serial, name or uuid are left alone.
void Table::forgetCell(TableCell *cell)
{
    cellsChanged();
    if (m_cells.value(cell->m_serial) == cell)
        m_cells.remove(cell->m_serial);
    m_positions.remove(positionOf(cell->coords()), cell);
    if (!cell->name().isEmpty() && m_names.value(cell->name()) == cell)
        m_names.remove(cell->name());
    // The sets of readers hold plain pointers, so a cell left in them would be used after its
    // destruction; an empty list removes it from all of them.
    if (!cell->m_references.isEmpty())
        setCellReferences(cell, QStringList());
    m_pendingFormulaInputs.remove(cell);
    if (m_items.value(cell->uuid()) == cell)
        m_items.remove(cell->uuid());
}

void Table::forgetRowColumn(TableRowColumn *item)
{
    // An item that the table itself removes is no longer in the map and ends here. The rest
    // handles an item that is destroyed while still listed.
    if (m_items.value(item->uuid()) != item)
        return;
    m_items.remove(item->uuid());
    // The item is being destroyed: its line leaves the table with it.
    Lines &list = lines(item->isRow());
    for (auto it = list.items.begin(); it != list.items.end(); ++it) {
        if (it.value() == item) {
            // The index is read before the erase, which makes the iterator invalid. Later lines
            // then move up by one.
            const int index = it.key();
            list.items.erase(it);
            shiftLines(list, index + 1, -1);
            --list.count;
            break;
        }
    }
}

// Replaces the references a cell is registered under. Single references such as "A1" or a name go
// to one map, ranges such as "B1:B3" to another, together with their parsed form so that it need
// not be parsed at each lookup.
void Table::setCellReferences(TableCell *cell, const QStringList &references)
{
    for (const QString &key : qAsConst(cell->m_references)) {
        auto it = m_referencedBy.find(key);
        if (it == m_referencedBy.end())
            continue;
        it->remove(cell);
        // Empty sets are erased, because isReferenced relies on empty maps to return early and
        // takes the presence of a key as proof of a reader.
        if (it->isEmpty())
            m_referencedBy.erase(it);
    }
    for (const QString &key : qAsConst(cell->m_references)) {
        auto it = m_rangeReaders.find(key);
        if (it == m_rangeReaders.end())
            continue;
        it->cells.remove(cell);
        if (it->cells.isEmpty())
            m_rangeReaders.erase(it);
    }
    // Assigned after both loops, which need the old list to find what to unregister.
    cell->m_references = references;
    for (const QString &key : references) {
        if (!key.contains(QLatin1Char(':'))) {
            m_referencedBy[key].insert(cell);
            continue;
        }
        const CellRange range = CellRange::fromString(key);
        // A text with a colon that is no valid range stays in the cell's list but gets no readers
        // entry; unregistering it later finds nothing and skips it.
        if (!range.isValid())
            continue;
        RangeReaders &entry = m_rangeReaders[key];
        entry.range = range;
        entry.cells.insert(cell);
    }
}

// Appends the cells whose formulas read the position or the name, without clearing the list or
// removing duplicates: a cell that reads both A1 and A1:B3 is added twice for A1. Invalid
// coordinates limit the search to the name, and an empty name limits it to the position.
void Table::collectReaders(
    const CellCoords &coords, const QString &name, QList<TableCell *> &readers, QSet<QString> *expanded) const
{
    const auto add = [&readers](const QSet<TableCell *> &cells) {
        for (TableCell *cell : cells)
            readers.append(cell);
    };
    if (coords.isValid())
        add(m_referencedBy.value(coords.toString()));
    if (!name.isEmpty())
        add(m_referencedBy.value(name));
    if (!coords.isValid())
        return;
    const CellRange position(coords);
    for (auto it = m_rangeReaders.constBegin(); it != m_rangeReaders.constEnd(); ++it) {
        // With expanded given, a range already in that set is skipped and a new match is added to
        // it. Calls that share one set therefore add the readers of a large range once, not again
        // for each cell inside it.
        if ((expanded && expanded->contains(it.key())) || !it->range.contains(position))
            continue;
        if (expanded)
            expanded->insert(it.key());
        add(it->cells);
    }
}

} // namespace Velto::TableLib
