// Selections and cursors: normalising ranges, the text form, common values, cell setters with their
// undo steps, frame lines and whole-row and whole-column edits.
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablecursor.h"
#include "tables/model/tablerowcolumn.h"

#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace Velto::TableLib;
using Velto::Global::Enums;

namespace {

// Exercises selections and the cursors built on them, by acting on a small table and then checking
// its cells, the cursor's answers and the undo stack. Tests that need a table build their own, so
// no state passes from one test to the next. Text such as A1:B2 becomes a TableSelection, a
// TableCursorConst reads common values over it, and a TableCursor also writes through it. Undo
// checks note the stack's count after the setup and compare it after the edit, so steps left by
// the setup do not matter.
const QUndoStack *stackOf(const Table &table)
{
    // The stack is looked up among the table's QObject descendants. findChild gives null when
    // there is none and the callers use the pointer at once, so these tests depend on the table
    // keeping its stack as a child.
    return table.findChild<QUndoStack *>();
}

// QSize takes the width first, so columns come before rows here, while createCell and cellAt take
// the row first: newTable(4, 3) has the columns A to D, and createCell(0, 1) makes B1.
std::unique_ptr<Table> newTable(int columns, int rows)
{
    return std::make_unique<Table>(QUuid(), nullptr, QSize(columns, rows));
}

CellCoords at(const char *text)
{
    return CellCoords::fromString(QLatin1String(text));
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot with the name of another
// plus _data is not a test itself but supplies its rows, so textForm and textForm_data must keep
// matching names.
class TestTableCursor : public QObject
{
    Q_OBJECT
private slots:
    void selectionCollapsesWhenFilled();
    void selectionKeepsRaggedRanges();
    void overlappingRangesCountTwice();
    void textForm_data();
    void textForm();
    void largeRangesAreCheckedByBands();
    void commonValuesWhenMixed();
    void commonValuesWithoutCells();
    void colorOverPartlyEmptyBlock();
    void colorOfOneCellIsOneStep();
    void fontOperationsKeepOtherAttributes();
    void frameLines();
    void frameLineReadsOnlyEdgeCells();
    void moveAndInsertColumns();
    void rowSelectionCarriesRowsAndColumns();
    void fitsTable();
    void setTableEditsTheOtherTable();
    void deleteCellsInOneMacro();
    void goneTableMakesEverythingANoOp();
    void cursorIsAMetaType();
};

void TestTableCursor::selectionCollapsesWhenFilled()
{
    TableSelection selection;
    // After A2 the three cells form an L, which no single range can describe. B2 completes the 2
    // by 2 block, and only then can the whole selection be held as A1:B2.
    for (const char *cell : { "A1", "B1", "A2", "B2" })
        selection.add(at(cell));
    QCOMPARE(selection.ranges().size(), 1);
    QCOMPARE(selection.toString(), QStringLiteral("A1:B2"));
    QVERIFY(selection.isRectangle());
    QCOMPARE(selection.rowCount(), 2);
    QCOMPARE(selection.columnCount(), 2);
}

// A1 and C1 leave B1 open, so the two ranges stay apart, and neither B1 nor the range A1:C1 counts
// as contained. Adding a cell that a range already covers, as B1 in A1:C1, changes nothing.
void TestTableCursor::selectionKeepsRaggedRanges()
{
    TableSelection selection;
    selection.add(at("A1"));
    selection.add(at("C1"));
    QCOMPARE(selection.ranges().size(), 2);
    QVERIFY(!selection.isRectangle());
    QVERIFY(!selection.contains(at("B1")));
    QVERIFY(!selection.contains(CellRange::fromString(QStringLiteral("A1:C1"))));

    TableSelection row(QStringLiteral("A1:C1"));
    row.add(at("B1"));
    QCOMPARE(row.toString(), QStringLiteral("A1:C1"));
    // Invalid ranges are not added.
    row.add(CellRange());
    QCOMPARE(row.ranges().size(), 1);
}

void TestTableCursor::overlappingRangesCountTwice()
{
    TableSelection selection(QStringLiteral("A1:B2,B2:C3"));
    QCOMPARE(selection.ranges().size(), 2);
    // The two ranges cover 7 of the 9 positions of A1:C3, so they cannot collapse into one. The
    // count adds up the ranges, 4 + 4 = 8, and cells() lists B2 once for each range that holds it.
    QCOMPARE(selection.cellCount(), 8);
    const QList<CellCoords> cells = selection.cells();
    QCOMPARE(cells.size(), 8);
    QCOMPARE(cells.count(at("B2")), 2);
    QCOMPARE(selection.translated(1, 1).toString(), QStringLiteral("B2:C3,C3:D4"));
}

void TestTableCursor::textForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<int>("ranges");
    QTest::newRow("empty part dropped") << "A1:B2,,C3"
                                        << "A1:B2,C3" << 2;
    QTest::newRow("one cell") << "A1"
                              << "A1" << 1;
    QTest::newRow("one cell as range") << "A1:A1"
                                       << "A1" << 1;
    QTest::newRow("two halves join") << "A1:A3,B1:B3"
                                     << "A1:B3" << 1;
    // B2 lies wholly inside A1:C3 and disappears. A partial overlap is different: there both
    // ranges are kept, as overlappingRangesCountTwice shows.
    QTest::newRow("contained part") << "A1:C3,B2"
                                    << "A1:C3" << 1;
    QTest::newRow("nothing") << ""
                             << "" << 0;
    // Parts that cannot be read are dropped without an error, so text with no usable part gives
    // the same empty selection as no text.
    QTest::newRow("garbage") << ",,:,"
                             << "" << 0;
}

void TestTableCursor::textForm()
{
    QFETCH(QString, text);
    const TableSelection selection(text);
    QTEST(selection.toString(), "printed");
    // QTEST looks up the expected value by its column name and needs the type the column was
    // declared with, hence the cast to int.
    QTEST(int(selection.ranges().size()), "ranges");
}

void TestTableCursor::largeRangesAreCheckedByBands()
{
    // Whole columns of the largest sheet: answered without walking every position.
    TableSelection selection(QStringLiteral("A1:B1048576,C1:XFD1048576"));
    // XFD is column 16384, so the two parts hold 16384 * 1048576 = 17179869184 positions. They
    // meet without a gap and become one range; the count does not fit an int and stops at the
    // largest one.
    QCOMPARE(selection.ranges().size(), 1);
    QCOMPARE(selection.cellCount(), std::numeric_limits<int>::max());
    // Starting at C2 leaves row 1 open from C to XFD, so the rectangle around both parts is not
    // filled and they must stay two ranges.
    TableSelection ragged(QStringLiteral("A1:B1048576,C2:XFD1048576"));
    QCOMPARE(ragged.ranges().size(), 2);
    QVERIFY(!ragged.isRectangle());
}

void TestTableCursor::commonValuesWhenMixed()
{
    auto table = newTable(3, 3);
    table->createCell(0, 0)->setAlignment(Enums::Alignment(34));
    table->createCell(1, 0)->setAlignment(Enums::Alignment(66));
    TableCursorConst cursor(table.get(), TableSelection(QStringLiteral("A1:A2")));
    // The flag starts as true, so the false checked below must have been written by the call. When
    // the cells disagree, the answer is the table's default alignment, here 130, and not the value
    // of either cell.
    bool uniform = true;
    QCOMPARE(cursor.alignment(&uniform), table->defaultAlignment());
    QVERIFY(!uniform);
    QCOMPARE(int(cursor.alignment(&uniform)), 130);

    table->cellAt(0, 0)->setColor(Qt::red);
    table->cellAt(1, 0)->setColor(Qt::red);
    QCOMPARE(cursor.color(&uniform), QColor(Qt::red));
    QVERIFY(uniform);
    // A1 keeps a span of 1 while A2 now has 2. Mixed spans are answered with 1.
    table->cellAt(1, 0)->setColSpan(2);
    QCOMPARE(cursor.colSpan(&uniform), 1);
    QVERIFY(!uniform);
    QCOMPARE(cursor.cells().size(), 2);
    QCOMPARE(cursor.cell(), table->cellAt(0, 0));
}

// B2:C3 holds no cell, so the getters answer with defaults; for the colour that is the blue set on
// the table. Nothing disagrees, so uniform comes back as true, and it is set to false before the
// first two getters to show that they write it.
void TestTableCursor::commonValuesWithoutCells()
{
    auto table = newTable(3, 3);
    table->setDefaultColor(Qt::blue);
    TableCursorConst cursor(table.get(), TableSelection(QStringLiteral("B2:C3")));
    bool uniform = false;
    QCOMPARE(cursor.colSpan(&uniform), 1);
    QVERIFY(uniform);
    uniform = false;
    QCOMPARE(cursor.color(&uniform), QColor(Qt::blue));
    QVERIFY(uniform);
    QCOMPARE(cursor.displayType(), 5);
    QCOMPARE(cursor.frameLine(FrameEdgeLeft, &uniform), 0);
    QVERIFY(cursor.cells().isEmpty());
}

void TestTableCursor::colorOverPartlyEmptyBlock()
{
    auto table = newTable(3, 3);
    table->createCell(0, 0);
    const QUndoStack *stack = stackOf(*table);
    const int before = stack->count();
    TableCursor cursor(table.get(), TableSelection(QStringLiteral("A1:B2")));
    cursor.setColor(Qt::red);
    // The three cells made for the empty positions are part of the one step.
    QCOMPARE(stack->count(), before + 1);
    const QUndoCommand *macro = stack->command(before);
    QCOMPARE(macro->text(), QStringLiteral("change color"));
    // Three steps make the cells A2, B1 and B2 and four set the colour, 3 + 4 = 7.
    QCOMPARE(macro->childCount(), 7);
    for (const CellCoords &coords : TableSelection(QStringLiteral("A1:B2")).cells())
        QCOMPARE(table->cellAt(coords)->color(), QColor(Qt::red));

    // Nothing to change: no step at all.
    const int after = stack->count();
    cursor.setColor(Qt::red);
    QCOMPARE(stack->count(), after);

    // One Undo takes the made cells back too.
    table->undo();
    QCOMPARE(table->cellAt(0, 0)->color(), QColor(Qt::black));
    // cellsIn gives existing cells, so one result for four positions means that the three made
    // cells are gone again.
    QCOMPARE(table->cellsIn(TableSelection(QStringLiteral("A1:B2"))).size(), 1);
}

// With a single existing cell there is no macro around the change. The cell's own step stands on
// the stack, with its own text instead of "change color" and with no children.
void TestTableCursor::colorOfOneCellIsOneStep()
{
    auto table = newTable(3, 3);
    table->createCell(1, 1);
    const QUndoStack *stack = stackOf(*table);
    const int before = stack->count();
    TableCursor(table.get(), TableSelection(QStringLiteral("B2"))).setColor(Qt::red);
    QCOMPARE(stack->count(), before + 1);
    QCOMPARE(stack->command(before)->text(), QStringLiteral("change cell foreground color"));
    QCOMPARE(stack->command(before)->childCount(), 0);
}

// The two fonts differ in family and size so that a lost attribute would show. Each setter must
// change its one attribute in the font of each cell; writing one common font over both would lose
// Arial 20 or Courier 8.
void TestTableCursor::fontOperationsKeepOtherAttributes()
{
    auto table = newTable(3, 3);
    QFont big(QStringLiteral("Arial"), 20);
    QFont small(QStringLiteral("Courier"), 8);
    table->createCell(0, 0)->setFont(big);
    table->createCell(0, 1)->setFont(small);
    TableCursor cursor(table.get(), TableSelection(QStringLiteral("A1:B1")));
    cursor.setFontItalic(true);
    cursor.setFontWeight(75);
    QCOMPARE(stackOf(*table)->undoText(), QStringLiteral("change font bold"));
    QCOMPARE(table->cellAt(0, 0)->font().pointSize(), 20);
    QCOMPARE(table->cellAt(0, 1)->font().family(), QStringLiteral("Courier"));
    QVERIFY(table->cellAt(0, 1)->font().italic());
    QCOMPARE(table->cellAt(0, 0)->font().weight(), 75);
    bool uniform = true;
    // Italic and weight now agree, but family and size still differ, which is enough to make the
    // font mixed.
    cursor.font(&uniform);
    QVERIFY(!uniform);
}

void TestTableCursor::frameLines()
{
    auto table = newTable(3, 3);
    table->createCell(0, 0);
    TableCursor one(table.get(), TableSelection(QStringLiteral("A1")));
    one.setFrameLine(FrameEdgeLeft, 2);
    // The frame style is a set of bits, and the new cell already has 1. A left line of width 1 is
    // bit 2 and of width 2 is bit 4, so the result is 1 | 4 = 5. Width 0 clears the left bits and
    // leaves the 1 alone.
    QCOMPARE(table->cellAt(0, 0)->frameStyle(), 5);
    QCOMPARE(one.frameLine(FrameEdgeLeft), 2);
    one.setFrameLine(FrameEdgeLeft, 0);
    QCOMPARE(table->cellAt(0, 0)->frameStyle(), 1);
    // Values beyond bold change nothing.
    one.setFrameLine(FrameEdgeLeft, 3);
    QCOMPARE(table->cellAt(0, 0)->frameStyle(), 1);

    TableCursor block(table.get(), TableSelection(QStringLiteral("A1:C2")));
    // An inner line is stored twice, as the right edge of one cell (bit 8) and the left edge of
    // its neighbour (bit 2), so both must be written. Empty positions of the block get cells for
    // this, as B1 and C2 do here.
    block.setFrameLine(FrameEdgeInnerVertical, 1);
    // Left column: right edge only; middle: both; right column: left edge only.
    QCOMPARE(table->cellAt(0, 0)->frameStyle(), 1 | 8);
    QCOMPARE(table->cellAt(0, 1)->frameStyle(), 1 | 2 | 8);
    QCOMPARE(table->cellAt(1, 2)->frameStyle(), 1 | 2);
    bool uniform = false;
    QCOMPARE(block.frameLine(FrameEdgeInnerVertical, &uniform), 1);
    QVERIFY(uniform);
    block.setFrameLine(FrameEdgeBottom, 2);
    // The mask 0x180 covers the bits 128 and 256 of the bottom line. B2 is in the last row of the
    // block and gets 256 for width 2; B1 is one row higher and keeps 0.
    QCOMPARE(table->cellAt(1, 1)->frameStyle() & 0x180, 256);
    QCOMPARE(table->cellAt(0, 1)->frameStyle() & 0x180, 0);
    QCOMPARE(block.frameLine(FrameEdgeTop, &uniform), 0);
    // A ragged selection has no frame.
    TableCursor ragged(table.get(), TableSelection(QStringLiteral("A1,C3")));
    // The answer -1 sets "no frame to ask about" apart from 0, which means a frame without a line.
    QCOMPARE(ragged.frameLine(FrameEdgeLeft), -1);
}

void TestTableCursor::frameLineReadsOnlyEdgeCells()
{
    auto table = newTable(3, 3);
    // A1 gets a left line of width 1 and B2 one of width 2. A2 is on the left edge too but has no
    // cell, and it does not make that edge mixed.
    table->createCell(0, 0)->setFrameStyle(1 | 2);
    table->createCell(1, 1)->setFrameStyle(1 | 4);
    TableCursorConst cursor(table.get(), TableSelection(QStringLiteral("A1:B2")));
    bool uniform = false;
    // B2 is not on the left edge.
    QCOMPARE(cursor.frameLine(FrameEdgeLeft, &uniform), 1);
    QVERIFY(uniform);
    // Inner vertical: A1 gives its right edge (0), B2 its left edge (2).
    QCOMPARE(cursor.frameLine(FrameEdgeInnerVertical, &uniform), 0);
    QVERIFY(!uniform);
}

void TestTableCursor::moveAndInsertColumns()
{
    auto table = newTable(4, 3);
    table->setColumnWidth(1, 11);
    table->setColumnWidth(2, 22);
    TableCursor first(table.get(), TableSelection(QStringLiteral("A1:A3")));
    QVERIFY(first.isColumnSelection());
    // Column A has nothing to its left, so the returned cursor still covers A1:A3.
    QCOMPARE(first.moveColumnsLeft().toString(), QStringLiteral("A1:A3"));

    TableCursor cursor(table.get(), TableSelection(QStringLiteral("C1:D3")));
    // The move returns a cursor that covers the columns at their new place: C1:D3 becomes B1:C3.
    const TableCursor moved = cursor.moveColumnsLeft();
    QCOMPARE(moved.toString(), QStringLiteral("B1:C3"));
    QCOMPARE(table->columnWidth(1), 22);
    QCOMPARE(table->columnWidth(2), 11);

    TableCursor part(table.get(), TableSelection(QStringLiteral("B1:B2")));
    // B1:B2 covers two of the three rows, so it is no column selection and insertColumns leaves
    // the table at 4 columns. B1:B3 covers them all: two more columns make 6, and removing B and C
    // leads back to 4.
    QVERIFY(!part.isColumnSelection());
    part.insertColumns();
    QCOMPARE(table->columnCount(), 4);
    TableCursor whole(table.get(), TableSelection(QStringLiteral("B1:B3")));
    whole.insertColumns(2);
    QCOMPARE(table->columnCount(), 6);
    TableCursor(table.get(), TableSelection(QStringLiteral("B1:C3"))).removeColumns();
    QCOMPARE(table->columnCount(), 4);
}

void TestTableCursor::rowSelectionCarriesRowsAndColumns()
{
    auto table = newTable(3, 4);
    TableCursorConst rows(table.get(), TableSelection(QStringLiteral("A2:C3")));
    QVERIFY(rows.isRowSelection());
    // A2:C3 reaches across all three columns and so selects whole rows. Item indexes count from 0,
    // which makes the first row item row(1).
    QCOMPARE(rows.rowItems().size(), 2);
    QCOMPARE(rows.rowItems().first(), table->row(1));
    QCOMPARE(rows.columnItems().size(), 3);
    TableCursorConst columns(table.get(), TableSelection(QStringLiteral("B1:B4")));
    QVERIFY(columns.isColumnSelection());
    // A selection of whole columns that does not span the full width gets no row items and no
    // column items either.
    QVERIFY(columns.rowItems().isEmpty());
    QVERIFY(columns.columnItems().isEmpty());

    TableCursor cursor(table.get(), TableSelection(QStringLiteral("A2:C2")));
    table->setRowHeight(1, 30);
    // The height set on row index 1 travels with the row to index 0, and the returned cursor
    // follows it.
    QCOMPARE(cursor.moveRowsUp().toString(), QStringLiteral("A1:C1"));
    QCOMPARE(table->rowHeight(0), 30);
}

void TestTableCursor::fitsTable()
{
    auto table = newTable(3, 3);
    // In a table of three rows, a selection that reaches row 4, one past the end, still counts as
    // fitting; one that reaches row 5 does not.
    QVERIFY(TableCursor(table.get(), TableSelection(QStringLiteral("A1:B4"))).fitsTable());
    QVERIFY(!TableCursor(table.get(), TableSelection(QStringLiteral("A1:B5"))).fitsTable());
}

void TestTableCursor::setTableEditsTheOtherTable()
{
    auto first = newTable(3, 3);
    auto second = newTable(3, 3);
    first->createCell(0, 0)->setColor(Qt::green);
    TableCursor cursor(first.get(), TableSelection(QStringLiteral("A1")));
    // After setTable, writes go to the second table, where setColor first makes the missing cell.
    // Reads stay with the first table, so color() still answers green.
    cursor.setTable(second.get());
    cursor.setColor(Qt::red);
    QCOMPARE(second->cellAt(0, 0)->color(), QColor(Qt::red));
    QCOMPARE(first->cellAt(0, 0)->color(), QColor(Qt::green));
    QCOMPARE(cursor.color(), QColor(Qt::green));
}

void TestTableCursor::deleteCellsInOneMacro()
{
    auto table = newTable(3, 3);
    table->createCell(0, 0)->setValue(QStringLiteral("x"));
    const int steps = stackOf(*table)->count();
    TableCursor cursor(table.get(), TableSelection(QStringLiteral("A1:B1")));
    cursor.deleteCells();
    // One step: the empty position B1 gets no cell of its own on the way.
    QCOMPARE(stackOf(*table)->count(), steps + 1);
    QVERIFY(table->cells().isEmpty());
    QCOMPARE(stackOf(*table)->undoText(), QStringLiteral("delete cells"));
    table->undo();
    QCOMPARE(table->cellAt(0, 0)->value().toString(), QStringLiteral("x"));
    QVERIFY(!table->cellAt(0, 1));
}

void TestTableCursor::goneTableMakesEverythingANoOp()
{
    auto table = newTable(3, 3);
    table->createCell(0, 0);
    TableCursor cursor(table.get(), TableSelection(QStringLiteral("A1:C3")));
    table.reset();
    // The cursor does not keep its table alive. With the table gone, edits do nothing, insertRows
    // returns the unchanged selection, and the getters answer with fixed values because there is
    // no table to ask for its defaults.
    cursor.setColor(Qt::red);
    cursor.deleteCells();
    cursor.setFrameLine(FrameEdgeLeft, 1);
    QCOMPARE(cursor.insertRows().toString(), QStringLiteral("A1:C3"));
    QCOMPARE(cursor.frameLine(FrameEdgeLeft), -1);
    QVERIFY(!cursor.isRowSelection());
    QVERIFY(cursor.cells().isEmpty());
    QVERIFY(!cursor.cell());
    QVERIFY(!cursor.fitsTable());
    QCOMPARE(int(cursor.alignment()), 130);
    QCOMPARE(cursor.backgroundColor(), QColor(Qt::black));
}

void TestTableCursor::cursorIsAMetaType()
{
    auto table = newTable(2, 2);
    const TableCursor cursor(table.get(), TableSelection(QStringLiteral("B2")));
    // The variant holds a copy, so the cursor must be copyable and declared as a meta type. The
    // lookup below goes by text and needs the fully qualified name.
    const QVariant value = QVariant::fromValue(cursor);
    QCOMPARE(value.value<TableCursor>().toString(), QStringLiteral("B2"));
    QVERIFY(QMetaType::type("Velto::TableLib::TableCursor") != QMetaType::UnknownType);
}

// QTEST_MAIN supplies main() and runs the slots. As the Q_OBJECT class is defined in a source
// file, its moc output has to be included after it, or its meta-object is missing when linking.
QTEST_MAIN(TestTableCursor)
#include "tst_tablecursor.moc"
