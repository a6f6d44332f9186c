// The table as the item model of the editor's grid: data by role, flags, headers, and drag and drop of
// cells through the clipboard formats.

#include "tables/model/table.h"

#include "foundation/kernel/exception.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablecursor.h"
#include "tables/model/tablehtml.h"
#include "tables/model/tableoperations.h"
#include "tables/model/tablerowcolumn.h"
#include "tables/model/tablexml.h"

#include <QCoreApplication>
#include <QMimeData>

#include <algorithm>
#include <exception>
#include <limits>

namespace Velto::TableLib {

namespace {

// Dynamic properties of the drag data: the table the cells come from and the table that took them.
// They never leave the process, so other programs see only the four formats.
const char sourceTableProperty[] = "veltoTableSource";
const char dropTableProperty[] = "veltoTableDrop";

// Cells, rows and columns read from dropped data; detached, owned here.
struct DroppedBlock
{
    TableProperties properties;
    QList<TableCell *> cells;
    QList<TableRow *> rows;
    QList<TableColumn *> columns;
    int top = 0;
    int left = 0;

    DroppedBlock() = default;
    DroppedBlock(const DroppedBlock &) = delete;
    DroppedBlock &operator=(const DroppedBlock &) = delete;
    ~DroppedBlock() { clear(); }

    void clear()
    {
        qDeleteAll(cells);
        qDeleteAll(rows);
        qDeleteAll(columns);
        cells.clear();
        rows.clear();
        columns.clear();
    }
};

using DropReader = bool (*)(
    const QMimeData *, TableProperties *, QList<TableCell *> &, QList<TableRow *> &, QList<TableColumn *> &);

// The first reader that reads any cell wins; a reader that throws or fails leaves the next one its turn.
bool readDroppedBlock(const QMimeData *data, DroppedBlock &block)
{
    if (!data)
        return false;
    const DropReader readers[] = { &readNativeTable, &readHtmlMime, &readCsvMime };
    for (DropReader reader : readers) {
        bool read = false;
        try {
            read = reader(data, &block.properties, block.cells, block.rows, block.columns);
        } catch (const Util::Exception &) {
            read = false;
        } catch (const std::exception &) {
            read = false;
        }
        if (read && !block.cells.isEmpty())
            break;
        block.clear();
    }
    if (block.cells.isEmpty())
        return false;
    block.top = std::numeric_limits<int>::max();
    block.left = std::numeric_limits<int>::max();
    for (const TableCell *cell : qAsConst(block.cells)) {
        block.top = qMin(block.top, cell->coords().row());
        block.left = qMin(block.left, cell->coords().column());
    }
    return true;
}

} // namespace

QVariant Table::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const TableCell *cell = cellAt(index.row(), index.column());
    if (!cell)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return cell->displayText();
    case Qt::EditRole:
        return cell->editText();
    case Qt::ToolTipRole:
        return cell->toolTipText();
    case Qt::FontRole:
        return cell->font();
    case Qt::TextAlignmentRole:
        return int(Global::Enums::alignmentToQt(cell->alignment()));
    case Qt::BackgroundRole:
        return cell->backgroundColor();
    case Qt::ForegroundRole:
        return cell->color();
    default:
        return QVariant();
    }
}

bool Table::setData(const QModelIndex &index, const QVariant &value, int)
{
    if (!index.isValid() || index.model() != this)
        return true;
    // An editor closed empty over an empty position leaves no empty cell behind.
    if (!cellAt(index.row(), index.column()) && value.toString().isEmpty())
        return true;
    // A new cell and its value are one step, so that one Undo takes both away.
    beginMacro(QCoreApplication::translate("Velto::TableLib::TableCell", "set cell value"));
    try {
        if (TableCell *cell = createCell(index.row(), index.column()))
            cell->setInput(value);
    } catch (const Util::Exception &) {
    } catch (const std::exception &) { }
    endMacro();
    return true;
}

QVariant Table::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return QStringLiteral("%1").arg(qint64(section) + 1);
    return CellCoords::columnLetters(section);
}

Qt::ItemFlags Table::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = QAbstractTableModel::flags(index) | Qt::ItemIsSelectable | Qt::ItemIsEnabled
        | Qt::ItemNeverHasChildren;
    const TableCell *cell = cellAt(index.row(), index.column());
    if (!cell)
        return result | Qt::ItemIsEditable | Qt::ItemIsDropEnabled;
    result |= Qt::ItemIsDragEnabled;
    if (!cell->isLocked())
        result |= Qt::ItemIsEditable | Qt::ItemIsDropEnabled;
    return result;
}

QStringList Table::mimeTypes() const
{
    return { nativeTableMimeType(), htmlMimeType(), csvMimeType(), textMimeType() };
}

QMimeData *Table::mimeData(const QModelIndexList &indexes) const
{
    const TableSelection selection = selectionOf(indexes);
    if (selection.isEmpty())
        return nullptr;
    const TableCursor cursor(const_cast<Table *>(this), selection);
    const QList<TableCell *> cells = cursor.cells();
    if (cells.isEmpty())
        return nullptr;
    const QList<TableRow *> rows = cursor.rowItems();
    const QList<TableColumn *> columns = cursor.columnItems();
    auto *data = new QMimeData;
    bool written = false;
    try {
        written = writeNativeTable(data, this, cells, rows, columns)
            && writeHtmlMime(data, this, cells, rows, columns)
            && writeCsvMime(data, this, cells, rows, columns)
            && writeTextMime(data, this, cells, rows, columns);
    } catch (const Util::Exception &) {
        written = false;
    }
    if (!written) {
        delete data;
        return nullptr;
    }
    data->setProperty(sourceTableProperty, liveKey());
    return data;
}

bool Table::canDropMimeData(
    const QMimeData *data, Qt::DropAction action, int row, int column, const QModelIndex &parent) const
{
    if (!data || !(action & (Qt::CopyAction | Qt::MoveAction)))
        return false;
    // A view asks with the position under the mouse as parent and no row or column.
    if ((row < 0 || column < 0) && parent.isValid()) {
        row = parent.row();
        column = parent.column();
    }
    if (!hasNativeTable(data) && !hasHtmlMime(data) && !hasCsvMime(data))
        return false;
    if (row < 0 || column < 0)
        return false;
    DroppedBlock block;
    if (!readDroppedBlock(data, block))
        return false;
    const qint64 rowOffset = qint64(row) - block.top;
    const qint64 columnOffset = qint64(column) - block.left;
    for (const TableCell *cell : qAsConst(block.cells)) {
        const qint64 targetRow = cell->coords().row() + rowOffset;
        const qint64 targetColumn = cell->coords().column() + columnOffset;
        // The whole block, spans included, must stay within the largest grid.
        if (targetRow < 0 || targetColumn < 0 || targetRow + cell->rowSpan() > maxTableRows
            || targetColumn + cell->colSpan() > maxTableColumns)
            return false;
        const TableCell *target = cellAt(int(targetRow), int(targetColumn));
        if (target && target->isLocked())
            return false;
        if (action == Qt::MoveAction && cell->isLocked())
            return false;
    }
    return true;
}

bool Table::dropMimeData(const QMimeData *data, Qt::DropAction action, int, int, const QModelIndex &parent)
{
    if (!parent.isValid() || !canDropMimeData(data, action, parent.row(), parent.column(), parent))
        return false;
    DroppedBlock block;
    if (!readDroppedBlock(data, block))
        return false;
    const bool move = action == Qt::MoveAction;
    // Only a move within this table removes anything here: the cells of a move from another table
    // are removed there, and this table keeps what stands at their old positions.
    const bool moveWithin = move && sourceTableOf(data) == liveKey();
    const int rowOffset = parent.row() - block.top;
    const int columnOffset = parent.column() - block.left;

    beginMacro(move ? tr("Move Cells") : tr("Copy Cells"));
    beginModelReset();
    // The formulas run once when the block is in, not once per written cell along every chain of
    // readers (as inserting rows does).
    const bool formulas = hasFormulaCells()
        || std::any_of(block.cells.cbegin(), block.cells.cend(),
            [](const TableCell *cell) { return cell->isFormulaCell(); });
    if (formulas)
        pushCommand(new TableRecalculationOp(this, true));
    QList<TableCell *> written;
    try {
        if (moveWithin) {
            for (const TableCell *cell : qAsConst(block.cells))
                deleteCell(cell->coords());
        }
        // The block may reach beyond the grid: the table grows to hold it.
        int rows = rowCount();
        int columns = columnCount();
        for (const TableCell *cell : qAsConst(block.cells)) {
            rows = qMax(rows, cell->coords().row() + rowOffset + cell->rowSpan());
            columns = qMax(columns, cell->coords().column() + columnOffset + cell->colSpan());
        }
        if (rows > rowCount() || columns > columnCount())
            setSize(QSize(columns, rows));
        for (const TableCell *source : qAsConst(block.cells)) {
            TableCell *target
                = createCell(source->coords().row() + rowOffset, source->coords().column() + columnOffset);
            if (!target)
                continue;
            target->copyFrom(*source, true);
            target->shiftFormula(rowOffset, columnOffset);
            target->setState(ItemLive);
            if (formulas)
                written.append(target);
        }
        // The cells were written before they were live: the formulas that read them hear of it here.
        if (!written.isEmpty())
            formulaInputsChanged(written);
    } catch (const Util::Exception &) {
    } catch (const std::exception &) { }
    if (formulas)
        pushCommand(new TableRecalculationOp(this, false));
    endModelReset();
    endMacro();
    // The cells were written before they were live and reported nothing: the owner of the table
    // (a table idea) hears of the block once.
    if (isLive())
        emit contentsChanged();
    if (auto *written = const_cast<QMimeData *>(data))
        written->setProperty(dropTableProperty, liveKey());
    return true;
}

Qt::DropActions Table::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

Qt::DropActions Table::supportedDragActions() const
{
    return supportedDropActions();
}

QModelIndex Table::indexAt(const CellCoords &coords) const
{
    return index(coords.row(), coords.column());
}

QModelIndexList Table::indexesOf(const TableSelection &selection) const
{
    QModelIndexList list;
    for (const CellCoords &coords : selection.cells()) {
        const QModelIndex at = indexAt(coords);
        if (at.isValid())
            list.append(at);
    }
    return list;
}

TableSelection Table::selectionOf(const QModelIndexList &indexes) const
{
    TableSelection selection;
    for (const QModelIndex &at : indexes) {
        if (at.isValid())
            selection.add(CellCoords(at.row(), at.column()));
    }
    return selection;
}

quint64 Table::sourceTableOf(const QMimeData *data)
{
    return data ? data->property(sourceTableProperty).toULongLong() : 0;
}

quint64 Table::dropTableOf(const QMimeData *data)
{
    return data ? data->property(dropTableProperty).toULongLong() : 0;
}

bool Table::finishMove(const QMimeData *data, const TableSelection &dragged)
{
    const quint64 target = dropTableOf(data);
    if (target == 0 || target == liveKey() || dragged.isEmpty())
        return false;
    beginMacro(tr("Move Cells"));
    beginModelReset();
    TableCursor(this, dragged).deleteCells();
    endModelReset();
    endMacro();
    return true;
}

void Table::beginModelReset()
{
    if (m_resetDepth++ == 0)
        beginResetModel();
}

void Table::endModelReset()
{
    if (m_resetDepth > 0 && --m_resetDepth == 0)
        endResetModel();
}

} // namespace Velto::TableLib
