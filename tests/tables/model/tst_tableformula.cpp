// Formulas in a table: dependency order, self references and loops, recalculated values and their undo
// steps, moving references, and row and column edits that rewrite references.
#include "tables/model/cellvaluetypes.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tableformula.h"

#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace Velto::TableLib;

namespace {

// Checks the formulas of a table from typing to display: input text goes in through setInput, the
// table recalculates, and the tests read back values, formula texts and error texts. Most expected
// numbers follow from small chains such as A1 to B1 to C1, so a wrong order or a stale value shows
// as a wrong sum. Undo and redo run through many of the tests, because recalculated values have to
// come and go with the change that caused them and must not add steps of their own. Row and column
// edits are held to the same rule for the references they rewrite.
std::unique_ptr<Table> newTable(int columns = 8, int rows = 20)
{
    return std::make_unique<Table>(QUuid(), nullptr, QSize(columns, rows));
}

// Types the input into the cell at the position text, making the cell when needed.
TableCell *input(Table &table, const QString &position, const QString &text)
{
    TableCell *cell = table.createCell(CellCoords::fromString(position));
    // The text decides what is stored: "5" becomes an integer value, while a leading equals sign
    // makes a formula whose value is worked out.
    cell->setInput(text);
    return cell;
}

// A missing cell gives NaN, which differs from every number the tests expect, so it cannot pass
// for a value of 0. A text that is no number does read as 0.
double valueAt(const Table &table, const QString &position)
{
    const TableCell *cell = table.cellAt(CellCoords::fromString(position));
    return cell ? cell->value().toDouble() : qQNaN();
}

// The marker keeps a missing cell apart from a cell without a formula, which gives an empty text.
QString formulaAt(const Table &table, const QString &position)
{
    const TableCell *cell = table.cellAt(CellCoords::fromString(position));
    return cell ? cell->formula() : QStringLiteral("(no cell)");
}

const QString loop = QStringLiteral("Formulas on this table are creating a logical loop. Cannot continue.");

} // namespace

class TestTableFormula : public QObject
{
    Q_OBJECT

private slots:
    void evaluatesInDependencyOrder();
    void namesCountForOrderAndValues();
    void compileErrorShowsInCell();
    void selfReferenceShowsError();
    void loopMarksItsCellsUntilBroken();
    void fileWithLoopLoadsWithLoopError();
    void sumsAndAveragesOverRanges();
    void rangeReadersSeeTheFormulasInsideThem();
    void recalculatedValuesBelongToTheirChange();
    void deletingReferencedCellRecalculates();
    void moveReferences_data();
    void moveReferences();
    void rowAndColumnEditsRewriteReferences();
    void removedReferencesBecomeErrors();
    void hugeRangeStaysCheap();
    void errorValuesShowAndSpread();
};

// C1 is typed before B1 and A1 exist, so the order of typing is no help. With A1 = 2, B1 must be
// computed first (2 * 3 = 6) and then C1 (6 + 1 = 7); with 5 they become 15 and 16.
void TestTableFormula::evaluatesInDependencyOrder()
{
    auto table = newTable();
    input(*table, "C1", "=B1+1");
    input(*table, "A1", "2");
    input(*table, "B1", "=A1*3");
    QCOMPARE(valueAt(*table, "B1"), 6.0);
    QCOMPARE(valueAt(*table, "C1"), 7.0);
    input(*table, "A1", "5");
    QCOMPARE(valueAt(*table, "B1"), 15.0);
    QCOMPARE(valueAt(*table, "C1"), 16.0);
    const auto [ok, message] = table->checkDependencies();
    QVERIFY(ok);
    QVERIFY(message.isEmpty());
    // The order lists formula cells only, B1 before C1. A1 holds a plain value and is not part of
    // it.
    QCOMPARE(table->recalculationOrder(), (QList<CellCoords> { CellCoords(0, 1), CellCoords(0, 2) }));
    QCOMPARE(table->cellAt(0, 2)->displayText(), QStringLiteral("16"));
}

void TestTableFormula::namesCountForOrderAndValues()
{
    auto table = newTable();
    input(*table, "C1", "=TAX1+1");
    TableCell *named = input(*table, "B1", "=A1*3");
    // The name is given after C1 already uses it, so C1 has to pick it up later. TAX1 also has the
    // form of a position, in column 13570 of a grid that can reach XFD (16384), yet the value
    // comes from the named cell: 2 * 3 + 1 = 7.
    named->setName(QStringLiteral("TAX1"));
    input(*table, "A1", "2");
    QCOMPARE(valueAt(*table, "C1"), 7.0);
    input(*table, "A1", "4");
    QCOMPARE(valueAt(*table, "C1"), 13.0);
    QVERIFY(table->isReferenced(named));
    QVERIFY(table->cellAt(0, 2)->refersTo(named));
}

void TestTableFormula::compileErrorShowsInCell()
{
    auto table = newTable();
    TableCell *cell = input(*table, "B2", "7");
    cell->setInput("=1+");
    QVERIFY(!cell->formulaOk());
    QCOMPARE(cell->formulaErrorCode(), 5);
    QCOMPARE(cell->displayText(), QStringLiteral("#ERR"));
    // The cell itself shows just the short error; the tooltip gives the reason together with the
    // place in the text where reading stopped.
    QCOMPARE(cell->toolTipText(), QStringLiteral("Formula error Invalid Syntax \"+\""));
    // The stored value stays as it was.
    QCOMPARE(cell->value(), QVariant(7));
    // One bad formula is enough to make the check for the whole table fail, and replacing it makes
    // the check pass again.
    QVERIFY(!table->checkFormulas());
    cell->setInput("=2*3");
    QVERIFY(table->checkFormulas());
    QCOMPARE(cell->value(), QVariant(6.0));
}

void TestTableFormula::selfReferenceShowsError()
{
    auto table = newTable();
    TableCell *cell = input(*table, "A2", "=A2+1");
    QVERIFY(!cell->formulaOk());
    // A formula that reads its own cell compiles but cannot be evaluated. It has the code -1 and a
    // message naming the cell, unlike the syntax error with its code 5.
    QCOMPARE(cell->formulaErrorCode(), -1);
    QCOMPARE(cell->displayText(), QStringLiteral("#ERR"));
    QCOMPARE(cell->toolTipText(),
        QStringLiteral("Formula error Formula in cell A2 depends on itself. Cannot continue."));
    // The cell lies inside the range that it sums, which counts as a self reference just as a
    // direct mention does.
    TableCell *range = input(*table, "B3", "=SUM(B1:B5)");
    QCOMPARE(range->formulaError(), QStringLiteral("Formula in cell B3 depends on itself. Cannot continue."));
    cell->setInput("=A1+1");
    QVERIFY(cell->formulaOk());
    // A1 has no cell and counts as 0, so the result is 0 + 1.
    QCOMPARE(cell->displayText(), QStringLiteral("1"));
}

void TestTableFormula::loopMarksItsCellsUntilBroken()
{
    auto table = newTable();
    TableCell *a1 = input(*table, "A1", "=B1");
    TableCell *b1 = input(*table, "B1", "=A1");
    TableCell *c1 = input(*table, "C1", "=A1+1");
    const auto [ok, message] = table->checkDependencies();
    QVERIFY(!ok);
    QCOMPARE(message, loop);
    // C1 is not part of the loop between A1 and B1 but reads from it, so it has no value either
    // and carries the same message.
    for (const TableCell *cell : { a1, b1, c1 }) {
        QCOMPARE(cell->displayText(), QStringLiteral("#ERR"));
        QCOMPARE(cell->formulaError(), loop);
    }
    b1->setInput("=5");
    QVERIFY(table->checkDependencies().first);
    // Breaking the loop at B1 is enough: A1 reads 5 and C1 becomes 5 + 1, without typing either of
    // them again.
    QCOMPARE(a1->displayText(), QStringLiteral("5"));
    QCOMPARE(c1->displayText(), QStringLiteral("6"));
    // Undo brings the loop back.
    table->undo();
    QCOMPARE(a1->displayText(), QStringLiteral("#ERR"));
}

void TestTableFormula::fileWithLoopLoadsWithLoopError()
{
    auto table = newTable();
    table->loadFromXmlString(QStringLiteral("<SpreadSheet size=\"3,3\"><Cells>"
                                            "<Cell coords=\"A1\" valuetype=\"formula\" formula=\"=B1\"/>"
                                            "<Cell coords=\"B1\" valuetype=\"formula\" formula=\"=A1\"/>"
                                            "<Cell coords=\"C1\" valuetype=\"formula\" formula=\"=2*3\"/>"
                                            "</Cells></SpreadSheet>"));
    QCOMPARE(table->cellAt(0, 0)->toolTipText(), QStringLiteral("Formula error ") + loop);
    QCOMPARE(table->cellAt(0, 1)->displayText(), QStringLiteral("#ERR"));
    // The loop stops only the cells that depend on it; C1 is still computed during the load.
    QCOMPARE(valueAt(*table, "C1"), 6.0);
    // Loading and the recalculation that follows it leave nothing on the undo stack.
    QVERIFY(!table->canUndo());
}

void TestTableFormula::sumsAndAveragesOverRanges()
{
    auto table = newTable();
    input(*table, "A1", "1");
    input(*table, "A2", "2");
    input(*table, "A3", "text");
    input(*table, "B1", "=SUM(A1:A3)");
    input(*table, "B2", "=AVERAGE(A1:A3)");
    input(*table, "B3", "=SUM(A1:A2,A2)+AVERAGE(D1:D9)");
    QCOMPARE(valueAt(*table, "B1"), 3.0);
    // The text in A3 adds 0 but still counts as a value, so the average is (1 + 2 + 0) / 3 = 1 and
    // not 1.5.
    QCOMPARE(valueAt(*table, "B2"), 1.0);
    // A2 is named twice in the list but is added once: 1 + 2 = 3, where counting it twice would
    // give 5. The average over D1:D9, which has no cells, adds 0.
    QCOMPARE(valueAt(*table, "B3"), 3.0);
    input(*table, "A2", "10");
    QCOMPARE(valueAt(*table, "B1"), 11.0);
    QCOMPARE(valueAt(*table, "B3"), 11.0);
}

void TestTableFormula::rangeReadersSeeTheFormulasInsideThem()
{
    // Several formulas read the same range, which holds a formula of its own, and one range holds
    // those readers: each reads the values of the same pass, and the next edit reads them afresh.
    auto table = newTable();
    input(*table, "A1", "1");
    input(*table, "A2", "=A1*10");
    input(*table, "B1", "=SUM(A1:A2)");
    input(*table, "B2", "=SUM(A1:A2)+1");
    // This range holds A2, B1 and B2, so all three must be up to date before C1 is computed: 1 +
    // 10 + 11 + 12 = 34. A value left over from an earlier pass would show in this sum.
    input(*table, "C1", "=SUM(A1:B2)");
    QCOMPARE(valueAt(*table, "C1"), 1.0 + 10 + 11 + 12);
    input(*table, "A1", "2");
    QCOMPARE(valueAt(*table, "B1"), 22.0);
    QCOMPARE(valueAt(*table, "B2"), 23.0);
    QCOMPARE(valueAt(*table, "C1"), 2.0 + 20 + 22 + 23);
    input(*table, "A1", "3");
    QCOMPARE(valueAt(*table, "C1"), 3.0 + 30 + 33 + 34);
    table->undo();
    QCOMPARE(valueAt(*table, "B2"), 23.0);
    QCOMPARE(valueAt(*table, "C1"), 2.0 + 20 + 22 + 23);
}

void TestTableFormula::recalculatedValuesBelongToTheirChange()
{
    auto table = newTable();
    const QUndoStack *stack = table->findChild<QUndoStack *>();
    input(*table, "A1", "2");
    TableCell *b1 = input(*table, "B1", "5");
    const int steps = stack->count();
    b1->setInput("=A1*3");
    QCOMPARE(b1->value(), QVariant(6.0));
    input(*table, "A1", "4");
    QCOMPARE(b1->value(), QVariant(12.0));
    // Two inputs make two steps. The change of B1 from 6 to 12 is stored with the input into A1,
    // so one undo takes back both.
    QCOMPARE(stack->count(), steps + 2);
    table->undo();
    QCOMPARE(b1->value(), QVariant(6.0));
    // The cell's own value from before the formula comes back with the undo of its input.
    table->undo();
    QCOMPARE(b1->value(), QVariant(5));
    // The type is restored with the value: B1 is the integer 5 again and not a number left over
    // from the formula.
    QCOMPARE(b1->valueType(), int(ValueInt));
    QVERIFY(b1->formula().isEmpty());
    table->redo();
    table->redo();
    QCOMPARE(b1->value(), QVariant(12.0));
    // Both redo steps must still be there after the undos. Had the recalculation pushed a step
    // during an undo, QUndoStack would have dropped them.
    QVERIFY(!table->canRedo());
}

void TestTableFormula::deletingReferencedCellRecalculates()
{
    auto table = newTable();
    input(*table, "A1", "2");
    input(*table, "B1", "=A1*3");
    table->deleteCell(0, 0);
    // The formula keeps its reference to the deleted cell, which now counts as 0, so 0 * 3 = 0.
    // Undo brings the 2 back and with it the 6.
    QCOMPARE(valueAt(*table, "B1"), 0.0);
    table->undo();
    QCOMPARE(valueAt(*table, "B1"), 6.0);
}

void TestTableFormula::moveReferences_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("expected");
    // A plain text replacement of A1 would also hit the start of A10. References have to be
    // recognised whole.
    QTest::newRow("no reference inside another") << "A1+A10" << 1 << 0 << "A2+A11";
    // LOG10 has the form of a position too, but it names a function here and must stay, while G10
    // moves to H10.
    QTest::newRow("function name") << "LOG10(G10)" << 0 << 1 << "LOG10(H10)";
    QTest::newRow("range moves as one") << "A1+SUM(A1:B3)" << 1 << 0 << "A2+SUM(A2:B4)";
    // The numbers 1E5 and 0X1F contain a letter followed by digits, and the quoted B2 looks like a
    // reference; none of them may move.
    QTest::newRow("reference list") << "SUM(A1:A4,C2)" << 0 << 2 << "SUM(C1:C4,E2)";
    QTest::newRow("numbers and strings stay")
        << "1E5+0X1F+STRSTR(\"B2\",\"B\")" << 3 << 3 << "1E5+0X1F+STRSTR(\"B2\",\"B\")";
    // A1 has no row above it, so moving up by one gives #REF!, while B2 in the same formula still
    // moves to B1.
    QTest::newRow("off the grid") << "A1+B2" << -1 << 0 << "#REF!+B1";
}

void TestTableFormula::moveReferences()
{
    QFETCH(QString, text);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QString, expected);
    QCOMPARE(TableFormula::moveReferences(text, rows, columns), expected);
    // A cell's shift moves its normalised formula in one undo step.
    auto table = newTable();
    // H20 is the last cell of the default table and is not named by any row of the data, so the
    // formula never reads its own cell. It is typed in lower case to show that the stored form is
    // in upper case.
    TableCell *cell = input(*table, "H20", QLatin1Char('=') + text.toLower());
    const int steps = table->findChild<QUndoStack *>()->count();
    cell->shiftFormula(rows, columns);
    QCOMPARE(cell->formula(), QLatin1Char('=') + expected);
    // One step is expected for each data row, also for the one whose text is the same after the
    // move.
    QCOMPARE(table->findChild<QUndoStack *>()->count(), steps + 1);
}

void TestTableFormula::rowAndColumnEditsRewriteReferences()
{
    auto table = newTable();
    input(*table, "A1", "1");
    input(*table, "B1", "2");
    input(*table, "C1", "=A1+B1");
    input(*table, "A5", "=C1*10");
    input(*table, "A6", "=SUM(A1:C1)");
    const QUndoStack *stack = table->findChild<QUndoStack *>();
    const int steps = stack->count();
    table->insertColumns(2, 1);
    // Moving the cells and rewriting the formulas are one step together, so a single undo reverts
    // both.
    QCOMPARE(stack->count(), steps + 1);
    QCOMPARE(formulaAt(*table, "D1"), QStringLiteral("=A1+B1"));
    QCOMPARE(formulaAt(*table, "A5"), QStringLiteral("=D1*10"));
    // The new column lies inside A1:C1, so the range grows to keep the cell that moved to D1. The
    // formula in D1 itself is unchanged, as A1 and B1 lie before the insertion.
    QCOMPARE(formulaAt(*table, "A6"), QStringLiteral("=SUM(A1:D1)"));
    QCOMPARE(valueAt(*table, "A5"), 30.0);
    table->insertRows(0, 2);
    // Both the cell and its reference move down by two rows: A5 becomes A7, and D1 becomes D3.
    QCOMPARE(formulaAt(*table, "A7"), QStringLiteral("=D3*10"));
    QCOMPARE(valueAt(*table, "A7"), 30.0);
    table->undo();
    table->undo();
    QCOMPARE(formulaAt(*table, "C1"), QStringLiteral("=A1+B1"));
    QCOMPARE(formulaAt(*table, "A5"), QStringLiteral("=C1*10"));
    QCOMPARE(formulaAt(*table, "A6"), QStringLiteral("=SUM(A1:C1)"));
    QCOMPARE(valueAt(*table, "A5"), 30.0);
    // Undone steps stay on a QUndoStack until something new is pushed, so the count is still two
    // higher than before.
    QCOMPARE(stack->count(), steps + 2);
}

void TestTableFormula::removedReferencesBecomeErrors()
{
    auto table = newTable();
    input(*table, "A1", "1");
    input(*table, "A2", "2");
    input(*table, "A3", "4");
    input(*table, "B5", "=SUM(A1:A3)+A3");
    input(*table, "C5", "=A2");
    table->removeRows(1, 1);
    // The range loses one row and shrinks, and A3 becomes A2 as its cell moves up. The value is
    // now (1 + 4) + 4 = 9; before it was (1 + 2 + 4) + 4 = 11.
    QCOMPARE(formulaAt(*table, "B4"), QStringLiteral("=SUM(A1:A2)+A2"));
    QCOMPARE(valueAt(*table, "B4"), 9.0);
    TableCell *lost = table->cellAt(3, 2);
    // A single reference to a removed cell has nowhere to point. The formula says #REF!, but the
    // cell shows the general #ERR; only undo brings the A2 back.
    QCOMPARE(lost->formula(), QStringLiteral("=#REF!"));
    QCOMPARE(lost->displayText(), QStringLiteral("#ERR"));
    table->undo();
    QCOMPARE(formulaAt(*table, "C5"), QStringLiteral("=A2"));
    QCOMPARE(valueAt(*table, "C5"), 2.0);
    QCOMPARE(valueAt(*table, "B5"), 11.0);
}

void TestTableFormula::hugeRangeStaysCheap()
{
    // Ranges are kept whole: no list of every position of the largest grid.
    auto table = newTable();
    input(*table, "B2", "3");
    TableCell *sum = input(*table, "A1", "=SUM(B1:XFD1048576)+AVERAGE(B1:XFD1048576)");
    // The average counts existing cells alone, so it is 3 / 1 and the total 3 + 3 = 6. The sum
    // sits in A1, outside the range that starts at column B.
    QCOMPARE(sum->value(), QVariant(6.0));
    // Both functions read the same range, and it is listed once, as it was written.
    QCOMPARE(sum->references(), (QStringList { "B1:XFD1048576" }));
    input(*table, "B2", "4");
    QCOMPARE(sum->value(), QVariant(8.0));
}

void TestTableFormula::errorValuesShowAndSpread()
{
    auto table = newTable();
    TableCell *quotient = input(*table, "A1", "=1/0");
    TableCell *root = input(*table, "A2", "=SQRT(-1)");
    TableCell *reader = input(*table, "B1", "=A1+1");
    TableCell *sum = input(*table, "B2", "=SUM(A1:A2)");
    QCOMPARE(quotient->displayText(), QStringLiteral("#DIV/0!"));
    QCOMPARE(root->displayText(), QStringLiteral("#NUM!"));
    QCOMPARE(reader->displayText(), QStringLiteral("#DIV/0!"));
    // The range holds two different errors, and the sum shows the one from A1, its first cell.
    QCOMPARE(sum->displayText(), QStringLiteral("#DIV/0!"));
    QVERIFY(table->toHtml().contains(QStringLiteral("#NUM!")));

    // The file keeps the formulas and no error as a number; reading it shows the errors again.
    const QString xml = table->toXmlString();
    QVERIFY(xml.contains(QStringLiteral("formula=\"=1/0\"")));
    // An error value held as a number that is not finite could be written as "nan". Without it in
    // the file, the errors must come from computing the formulas again after loading.
    QVERIFY(!xml.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
    auto read = newTable();
    read->loadFromXmlString(xml);
    QCOMPARE(read->cellAt(CellCoords::fromString("B1"))->displayText(), QStringLiteral("#DIV/0!"));
    QCOMPARE(read->cellAt(CellCoords::fromString("A2"))->displayText(), QStringLiteral("#NUM!"));

    // Mending the input mends its readers; undo brings the error back.
    input(*table, "A1", "=1/4");
    // The reader was never touched itself: 1 / 4 + 1 = 1.25 replaces its error as soon as A1 has a
    // value again.
    QCOMPARE(reader->displayText(), QStringLiteral("1.25"));
    table->undo();
    QCOMPARE(reader->displayText(), QStringLiteral("#DIV/0!"));
}

QTEST_MAIN(TestTableFormula)
#include "tst_tableformula.moc"
