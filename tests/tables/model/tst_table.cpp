// The table: construction, look-ups, row and column edits with their cell moves, and its undo steps.
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tableop.h"
#include "tables/model/tablerowcolumn.h"

#include <QUndoStack>
#include <QtTest>

using namespace Velto::TableLib;

namespace {

// Finds the stack as a child object of the table, which keeps ownership. The tests use it to count
// steps and to look inside a step, neither of which they get from undo() and redo().
const QUndoStack *stackOf(const Table &table)
{
    return table.findChild<QUndoStack *>();
}

int typeIdOf(const QUndoCommand *command)
{
    // Gives -1 for a null pointer and for a command that is not a TableOp, such as a plain macro.
    const auto *op = dynamic_cast<const TableOp *>(command);
    return op ? op->typeId() : -1;
}

// The type ids of a macro's commands, in order.
QList<int> childTypeIds(const QUndoCommand *macro)
{
    QList<int> ids;
    for (int i = 0; i < macro->childCount(); ++i)
        ids.append(typeIdOf(macro->child(i)));
    return ids;
}

} // namespace

// Each slot builds its own Table, so no state passes between tests. A failed check leaves its slot
// at once and skips the checks after it.
class TestTable : public QObject
{
    Q_OBJECT
private slots:
    void construction();
    void insertColumnsMovesCellsInOneStep();
    void insertRowsMovesCellsInOneStep();
    void removeColumnsDeletesAndMoves();
    void removeRowsKeepsSpansReachingIn();
    void removedRowsAndColumnsComeBackInOrder();
    void indexesOutsideTheTableChangeNothing();
    void movedFormulaCellKeepsItsFormulaAndRedo();
    void swapColumnsExchangesSizesOnly();
    void setSize();
    void propertiesAreUndoSteps();
    void rowAndColumnReports();
    void lookUps();
    void removeAllCells();
};

void TestTable::construction()
{
    // Mind the two orders: QSize takes columns before rows, while createCell(), cellAt() and
    // CellCoords take the row first. This table has 3 columns and 2 rows, and its last cell is (1,
    // 2).
    Table table(QUuid(), nullptr, QSize(3, 2));
    QCOMPARE(table.columnCount(), 3);
    QCOMPARE(table.rowCount(), 2);
    QVERIFY(table.cells().isEmpty());
    QVERIFY(table.isLive());
    QVERIFY(table.row(1)->isLive());
    // The null id passed in is replaced by a fresh one; a real id, as for the empty table below,
    // is kept.
    QVERIFY(!table.uuid().isNull());
    QVERIFY(!table.isBlank());
    // Undo in a fresh editor must not take the columns away.
    QVERIFY(!table.canUndo());
    QVERIFY(!table.canRedo());
    QCOMPARE(stackOf(table)->count(), 0);
    // With nothing to undo the call must do nothing, so the initial columns stay.
    table.undo();
    QCOMPARE(table.columnCount(), 3);
    QCOMPARE(table.column(0)->size(), -1);
    QVERIFY(table.column(0)->isVisible());
    QCOMPARE(table.column(2)->index(), 2);
    QVERIFY(!table.column(3));
    QVERIFY(!table.row(-1));
    QVERIFY(!table.usedExtent().isValid());

    const QUuid id = QUuid::createUuid();
    Table empty(id, nullptr, QSize(0, 0));
    QCOMPARE(empty.uuid(), id);
    QVERIFY(empty.isBlank());
    // The cast gives both sides one pointer type, which QCOMPARE needs.
    QCOMPARE(empty.findItem(id), static_cast<TableItem *>(&empty));

    QSignalSpy undoAvailable(&table, &Table::undoAvailableChanged);
    table.setBorderLineWidth(2);
    QCOMPARE(undoAvailable.count(), 1);
    QVERIFY(table.canUndo());
}

void TestTable::insertColumnsMovesCellsInOneStep()
{
    Table table(QUuid(), nullptr, QSize(5, 3));
    TableCell *cell = table.createCell(0, 1);
    TableCell *left = table.createCell(2, 0);
    QSignalSpy inserted(&table, &Table::tableColsInserted);
    // Counted after the cells exist, so the difference below belongs to the insertion alone. The
    // count is also the index of the next command, because the stack numbers from zero.
    const int steps = stackOf(table)->count();
    table.insertColumns(1, 2);
    // Two columns go in before column 1, so the cell moves from 1 to 1 + 2 = 3; the cell in column
    // 0 lies before the insertion and stays.
    QCOMPARE(cell->coords(), CellCoords(0, 3));
    QCOMPARE(left->coords(), CellCoords(2, 0));
    QCOMPARE(table.cellAt(0, 3), cell);
    QVERIFY(!table.cellAt(0, 1));
    QCOMPARE(table.columnCount(), 7);
    QCOMPARE(stackOf(table)->count(), steps + 1);
    QCOMPARE(table.undoText(), QStringLiteral("insert columns"));
    // The step is a macro of two commands, and their order is part of the check.
    QCOMPARE(childTypeIds(stackOf(table)->command(steps)), (QList<int> { 33, 70 }));
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.first(), (QVariantList { 1, 2 }));

    table.undo();
    QCOMPARE(cell->coords(), CellCoords(0, 1));
    QCOMPARE(table.cellAt(0, 1), cell);
    QCOMPARE(table.columnCount(), 5);
    table.redo();
    QCOMPARE(cell->coords(), CellCoords(0, 3));
    // The signal comes from the call to insertColumns(), not from applying the command: undo and
    // redo leave the count at 1.
    QCOMPARE(inserted.count(), 1);

    // An index equal to the column count is valid and appends at the end. The undo text takes the
    // singular for one column.
    table.insertColumns(7, 1);
    QCOMPARE(table.undoText(), QStringLiteral("insert column"));
    QCOMPARE(table.columnCount(), 8);
}

void TestTable::insertRowsMovesCellsInOneStep()
{
    Table table(QUuid(), nullptr, QSize(2, 3));
    TableCell *a1 = table.createCell(0, 0);
    TableCell *a2 = table.createCell(1, 0);
    QSignalSpy inserted(&table, &Table::tableRowsInserted);
    // The first cell moves to (1, 0), where the second one was. The moves must not let one cell
    // overwrite the other, in either direction.
    table.insertRows(0, 1);
    QCOMPARE(a1->coords(), CellCoords(1, 0));
    QCOMPARE(a2->coords(), CellCoords(2, 0));
    QCOMPARE(table.rowCount(), 4);
    QCOMPARE(table.undoText(), QStringLiteral("insert row"));
    QCOMPARE(inserted.count(), 1);
    table.undo();
    QCOMPARE(a1->coords(), CellCoords(0, 0));
    QCOMPARE(a2->coords(), CellCoords(1, 0));
    QCOMPARE(table.rowCount(), 3);
}

void TestTable::removeColumnsDeletesAndMoves()
{
    Table table(QUuid(), nullptr, QSize(3, 2));
    QList<QUuid> ids;
    for (int column = 0; column < 3; ++column) {
        TableCell *cell = table.createCell(0, column);
        // Writes "a", "b" and "c" into A1, B1 and C1, so each cell can be told by its value after
        // the move.
        cell->setInput(QString(QChar('a' + column)));
        ids.append(cell->uuid());
    }
    const QUuid removedColumn = table.column(0)->uuid();
    QSignalSpy removed(&table, &Table::tableColsRemoved);
    table.removeColumns(0, 1);
    QCOMPARE(table.columnCount(), 2);
    QCOMPARE(table.cells().size(), 2);
    QCOMPARE(table.cellAt(0, 0)->value(), QVariant(QStringLiteral("b")));
    QCOMPARE(table.cellAt(0, 1)->value(), QVariant(QStringLiteral("c")));
    QVERIFY(!table.cellAt(0, 2));
    QCOMPARE(table.undoText(), QStringLiteral("remove column"));
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.first(), (QVariantList { 0, 1 }));

    table.undo();
    QCOMPARE(table.columnCount(), 3);
    // Undo must bring back the same column with its old id, not a new one in its place.
    QCOMPARE(table.column(0)->uuid(), removedColumn);
    for (int column = 0; column < 3; ++column) {
        const TableCell *cell = table.cellAt(0, column);
        QVERIFY(cell);
        QCOMPARE(cell->uuid(), ids.at(column));
        QCOMPARE(cell->value(), QVariant(QString(QChar('a' + column))));
        // This is the number a new table reports as its default alignment, so a restored cell has
        // lost nothing of it.
        QCOMPARE(int(cell->alignment()), 130);
    }
    QCOMPARE(removed.count(), 1);
    table.redo();
    QCOMPARE(table.cellAt(0, 0)->uuid(), ids.at(1));
}

void TestTable::removeRowsKeepsSpansReachingIn()
{
    Table table(QUuid(), nullptr, QSize(2, 4));
    TableCell *top = table.createCell(0, 0);
    // The span covers rows 0 to 2, so the removal of rows 1 and 2 cuts into it. The span stays 3
    // although only two rows are left.
    top->setRowSpan(3);
    TableCell *bottom = table.createCell(3, 1);
    table.createCell(1, 1);
    table.removeRows(1, 2);
    QCOMPARE(table.rowCount(), 2);
    QCOMPARE(top->rowSpan(), 3);
    // Two rows above it are gone, so the cell moves from row 3 to row 1, onto the position of the
    // cell that was deleted.
    QCOMPARE(bottom->coords(), CellCoords(1, 1));
    QCOMPARE(table.cells().size(), 2);
    QCOMPARE(table.undoText(), QStringLiteral("remove rows"));
    table.undo();
    QCOMPARE(table.rowCount(), 4);
    QCOMPARE(bottom->coords(), CellCoords(3, 1));
    // The deleted cell is back where the moved one had been, so undo has to clear the position as
    // well as fill it.
    QVERIFY(table.cellAt(1, 1));
}

void TestTable::removedRowsAndColumnsComeBackInOrder()
{
    Table table(QUuid(), nullptr, QSize(6, 6));
    // Both lambdas read the table anew on each call; the lists copied below keep the original
    // order for comparison.
    const auto rowIds = [&table] {
        QList<QUuid> ids;
        for (int row = 0; row < table.rowCount(); ++row)
            ids.append(table.row(row)->uuid());
        return ids;
    };
    const auto columnIds = [&table] {
        QList<QUuid> ids;
        for (int column = 0; column < table.columnCount(); ++column)
            ids.append(table.column(column)->uuid());
        return ids;
    };
    const QList<QUuid> rows = rowIds();
    const QList<QUuid> columns = columnIds();
    // Rows 1 to 3 go, which leaves 0, 4 and 5; then columns 2 to 5 go, which leaves 0 and 1.
    table.removeRows(1, 3);
    table.removeColumns(2, 4);
    QCOMPARE(rowIds(), (QList<QUuid> { rows.at(0), rows.at(4), rows.at(5) }));
    QCOMPARE(columnIds(), columns.mid(0, 2));
    // The row now at position 2 was number 5, so the index has to follow the position.
    QCOMPARE(table.row(2)->index(), 2);
    // Undo runs backwards: the columns return first, then the rows. The single redo further down
    // repeats only the removal of rows.
    table.undo();
    table.undo();
    QCOMPARE(rowIds(), rows);
    QCOMPARE(columnIds(), columns);
    table.redo();
    QCOMPARE(rowIds(), (QList<QUuid> { rows.at(0), rows.at(4), rows.at(5) }));
}

void TestTable::indexesOutsideTheTableChangeNothing()
{
    Table table(QUuid(), nullptr, QSize(5, 2));
    const int steps = stackOf(table)->count();
    QVERIFY(!table.deleteColumn(7));
    QVERIFY(!table.deleteRow(-1));
    // The position is inside the table but holds no cell, so there is nothing to delete.
    QVERIFY(!table.deleteCell(0, 0));
    QVERIFY(!table.insertColumn(9));
    table.swapColumns(0, 9);
    table.swapRows(1, 1);
    table.insertColumns(0, 0);
    table.insertRows(-1, 2);
    // Index 5 is one past the last column. Inserting there would append, but there is nothing to
    // remove.
    table.removeColumns(5, 1);
    table.removeRows(0, -3);
    table.setRowHeight(4, 30);
    table.setColumnVisibility(-2, false);
    QCOMPARE(stackOf(table)->count(), steps);
    // Outside the table the answers differ: a row reports height 0, while a column reports -1, the
    // same as a column with no width of its own.
    QCOMPARE(table.rowHeight(9), 0);
    QCOMPARE(table.columnWidth(9), -1);
    QVERIFY(!table.isRowVisible(9));
    QCOMPARE(table.rowIndex(QUuid::createUuid()), -1);
    // More columns than there are: the rest goes.
    table.removeColumns(3, 10);
    QCOMPARE(table.columnCount(), 3);
}

void TestTable::movedFormulaCellKeepsItsFormulaAndRedo()
{
    // Applying a move must not push another command: that would throw away the redo history.
    Table table(QUuid(), nullptr, QSize(3, 2));
    TableCell *cell = table.createCell(0, 1);
    cell->setInput("=A1+1");
    table.insertColumns(0, 1);
    QCOMPARE(cell->coords(), CellCoords(0, 2));
    // The reference follows the cell it named.
    QCOMPARE(cell->formula(), QStringLiteral("=B1+1"));
    const int steps = stackOf(table)->count();
    table.undo();
    QVERIFY(table.canRedo());
    // The stack's count includes undone commands, so an equal count shows that undo neither pushed
    // a command nor dropped one.
    QCOMPARE(stackOf(table)->count(), steps);
    QCOMPARE(cell->coords(), CellCoords(0, 1));
    // The second undo takes back the input itself, so the cell remains but has no formula.
    table.undo();
    QVERIFY(cell->formula().isNull());
    table.redo();
    QCOMPARE(cell->formula(), QStringLiteral("=A1+1"));
    table.redo();
    QCOMPARE(cell->coords(), CellCoords(0, 2));
    QCOMPARE(cell->formula(), QStringLiteral("=B1+1"));
    // Both steps have been applied again and the history is used up, with nothing lost on the way.
    QVERIFY(!table.canRedo());
}

void TestTable::swapColumnsExchangesSizesOnly()
{
    Table table(QUuid(), nullptr, QSize(3, 2));
    TableCell *cell = table.createCell(0, 0);
    table.setColumnWidth(0, 50);
    table.setColumnVisibility(1, false);
    const QUuid first = table.column(0)->uuid();
    table.swapColumns(0, 1);
    // Column 0 takes over the unset width and the hidden state of column 1, and column 1 gets the
    // width 50. The column objects and the cells stay where they were.
    QCOMPARE(table.columnWidth(0), -1);
    QVERIFY(!table.isColumnVisible(0));
    QCOMPARE(table.columnWidth(1), 50);
    QVERIFY(table.isColumnVisible(1));
    QCOMPARE(table.column(0)->uuid(), first);
    QCOMPARE(table.cellAt(0, 0), cell);
    QCOMPARE(table.undoText(), QStringLiteral("swap columns"));
    table.undo();
    QCOMPARE(table.columnWidth(0), 50);
    QVERIFY(!table.isColumnVisible(1));
}

void TestTable::setSize()
{
    Table table(QUuid(), nullptr, QSize(3, 2));
    const int steps = stackOf(table)->count();
    // Asking for the current size must not add a step.
    table.setSize(QSize(3, 2));
    QCOMPARE(stackOf(table)->count(), steps);
    table.createCell(1, 2)->setInput("x");
    const int before = stackOf(table)->count();
    // One call drops a column and adds two rows. The cell at (1, 2) is cut off with its column,
    // and the single undo restores it together with its value.
    table.setSize(QSize(2, 4));
    QCOMPARE(table.columnCount(), 2);
    QCOMPARE(table.rowCount(), 4);
    QVERIFY(!table.cellAt(1, 2));
    QCOMPARE(stackOf(table)->count(), before + 1);
    QCOMPARE(table.undoText(), QStringLiteral("set size"));
    table.undo();
    QCOMPARE(table.columnCount(), 3);
    QCOMPARE(table.rowCount(), 2);
    QCOMPARE(table.cellAt(1, 2)->value(), QVariant(QStringLiteral("x")));
}

void TestTable::propertiesAreUndoSteps()
{
    Table table(QUuid(), nullptr, QSize(3, 2));
    QCOMPARE(table.borderLineWidth(), 1);
    QCOMPARE(table.cellPadding(), 4);
    QCOMPARE(int(table.defaultAlignment()), 130);
    QCOMPARE(table.defaultBackgroundColor(), QColor(Qt::white));
    QCOMPARE(table.borderColor(), QColor(Qt::lightGray));
    QSignalSpy width(&table, &Table::borderLineWidthChanged);
    // The width is already 1, so setting it again makes no undo step.
    table.setBorderLineWidth(1);
    QVERIFY(!table.canUndo());
    table.setBorderLineWidth(3);
    QCOMPARE(table.undoText(), QStringLiteral("change border line width"));
    QCOMPARE(width.count(), 1);
    QCOMPARE(width.first(), (QVariantList { 3 }));
    table.undo();
    QCOMPARE(table.borderLineWidth(), 1);
    // A property reports its change on undo as well, unlike the signals for inserted and removed
    // columns.
    QCOMPARE(width.count(), 2);
    // The default alignment is stored whole.
    table.setDefaultAlignment(Velto::Global::Enums::AlignRight);
    QCOMPARE(int(table.defaultAlignment()), 4);
    // Through the base class too.
    TableProperties &properties = table;
    properties.setCellPadding(9);
    QCOMPARE(table.undoText(), QStringLiteral("change cell padding"));
}

void TestTable::rowAndColumnReports()
{
    Table table(QUuid(), nullptr, QSize(3, 2));
    QSignalSpy widths(&table, &Table::tableColWidthChanged);
    QSignalSpy visible(&table, &Table::tableColVisibilityChanged);
    QSignalSpy hidden(&table, &Table::tableColHiddenChanged);
    QSignalSpy heights(&table, &Table::tableRowHeightChanged);
    QSignalSpy sizes(&table, &Table::sizeChanged);
    table.setColumnWidth(2, 80);
    table.setColumnVisibility(1, false);
    table.setRowHeight(1, 0, 25);
    QCOMPARE(widths.first(), (QVariantList { 2, 80 }));
    QCOMPARE(visible.first(), (QVariantList { 1, false }));
    // Hidden is the opposite of visible: one change sends both signals with opposite flags.
    QCOMPARE(hidden.first(), (QVariantList { 1, true }));
    QCOMPARE(heights.first(), (QVariantList { 1, 25 }));
    QCOMPARE(table.rowHeight(1), 25);
    table.deleteColumn(2);
    // Only the latest report counts here; undo sends sizeChanged too and brings back the column's
    // width of 80.
    QCOMPARE(sizes.last().first().toSize(), QSize(2, 2));
    table.undo();
    QCOMPARE(table.columnWidth(2), 80);
    QCOMPARE(sizes.last().first().toSize(), QSize(3, 2));
}

void TestTable::lookUps()
{
    Table table(QUuid(), nullptr, QSize(4, 4));
    TableCell *c2 = table.createCell(1, 2);
    TableCell *a2 = table.createCell(1, 0);
    TableCell *b1 = table.createCell(0, 1);
    b1->setColSpan(2);
    b1->setRowSpan(3);
    // By default the cells come in the order of their creation; with true they are sorted by row
    // and then by column.
    QCOMPARE(table.cells(), (QList<TableCell *> { c2, a2, b1 }));
    QCOMPARE(table.cells(true), (QList<TableCell *> { b1, a2, c2 }));
    // A covered position has no cell of its own.
    QVERIFY(!table.cellAt(1, 1));
    QCOMPARE(table.cellAt(CellCoords(0, 1)), b1);
    // The span of B1 sets the extent: row 0 + 3 - 1 = 2 and column 1 + 2 - 1 = 2, although no cell
    // starts in row 2.
    QCOMPARE(table.usedExtent(), CellCoords(2, 2));
    QCOMPARE(table.findItem(c2->uuid()), static_cast<TableItem *>(c2));
    QCOMPARE(table.findItem(table.row(3)->uuid()), static_cast<TableItem *>(table.row(3)));
    QCOMPARE(table.findItem(table.column(3)->uuid())->toColumn(), table.column(3));
    QVERIFY(!table.findItem(QUuid::createUuid()));
    QCOMPARE(c2->table(), &table);
    QStringList rest;
    // Only "B2" reads as a position. The other texts land in rest in their given order; "3B" fails
    // because the letters must come first.
    QCOMPARE(table.coordsFromTexts({ "B2", "Total", "3B" }, rest), (QList<CellCoords> { CellCoords(1, 1) }));
    QCOMPARE(rest, (QStringList { "Total", "3B" }));
}

void TestTable::removeAllCells()
{
    Table table(QUuid(), nullptr, QSize(3, 3));
    table.createCell(0, 0);
    table.createCell(2, 2);
    table.createCell(1, 1)->setName("mid");
    const int steps = stackOf(table)->count();
    table.removeAllCells();
    QVERIFY(table.cells().isEmpty());
    QVERIFY(!table.cellByKey("mid"));
    // Each of the three cells is a step of its own, so it takes three undos to bring them all
    // back.
    QCOMPARE(stackOf(table)->count(), steps + 3);
    table.undo();
    table.undo();
    table.undo();
    QCOMPARE(table.cells().size(), 3);
    // The look-up by name must follow the cell: it is gone with the removal and works again after
    // undo.
    QVERIFY(table.cellByKey("mid"));
}

QTEST_MAIN(TestTable)
#include "tst_table.moc"
