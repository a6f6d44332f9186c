// The table as an item model: data by role, flags, headers, and drag and drop of cells between positions
// and tables as single undo steps.
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablecursor.h"
#include "tables/model/tablehtml.h"
#include "tables/model/tablexml.h"

#include <QMimeData>
#include <QtTest>

#include <memory>

using namespace Velto::TableLib;

namespace {

// QSize takes the width first, so columns come before rows here, while CellCoords and index() take
// the row first.
std::unique_ptr<Table> itemModelTable(int columns = 8, int rows = 20)
{
    return std::make_unique<Table>(QUuid(), nullptr, QSize(columns, rows));
}

// The input goes in as typed text, so a leading "=" makes a formula. The cell is returned so that
// a test can go on to lock it.
TableCell *put(Table &table, const QString &at, const QString &input)
{
    TableCell *cell = table.createCell(CellCoords::fromString(at));
    cell->setInput(input);
    return cell;
}

// Reads through the model, as a view would. A position without a cell gives an invalid variant and
// so an empty string; tests that must tell a missing cell from an empty one ask cellAt() as well.
QString textAt(const Table &table, const QString &at)
{
    return table.data(table.indexAt(CellCoords::fromString(at)), Qt::DisplayRole).toString();
}

// The data of the cells of a range, as the grid would drag them.
QMimeData *copied(const Table &table, const QString &range)
{
    // The result is null when the range holds no cells; otherwise the caller owns it, which is why
    // the tests wrap it in a unique_ptr.
    TableSelection selection;
    selection.add(CellRange::fromString(range));
    return table.mimeData(table.indexesOf(selection));
}

// Holds CSV and nothing else, so a drop of it cannot be served by the native or the HTML reader.
// The caller owns the data.
QMimeData *csvData(const QByteArray &text)
{
    auto *data = new QMimeData;
    data->setData(QStringLiteral("text/csv"), text);
    return data;
}

} // namespace

// Each test builds its own tables, so none depends on what another left behind. The slots ending
// in _data fill the rows for the test of the same name, which then runs once for each row. Undo
// texts and canUndo() serve as the evidence of how many steps an action made.
class TestTableItemModel : public QObject
{
    Q_OBJECT

private slots:
    void headersNameColumnsAndRows();
    void dataFollowsTheRole_data();
    void dataFollowsTheRole();
    void flagsFollowTheCell_data();
    void flagsFollowTheCell();
    void setDataMakesTheCellInOneStep();
    void mimeDataNeedsCells();
    void dropsAreOneStep_data();
    void dropsAreOneStep();
    void pasteMovesFormulaReferences();
    void moveIntoAnotherTableKeepsItsCells_data();
    void moveIntoAnotherTableKeepsItsCells();
    void dropsCrossingTheLimitsAreRefused();
    void malformedNativeDataFallsToHtml();
    void calcHtmlLandsAsTextCells();
    void indexesAndSelectionsRoundTrip();
};

void TestTableItemModel::headersNameColumnsAndRows()
{
    const auto table = itemModelTable();
    QCOMPARE(table->headerData(0, Qt::Horizontal).toString(), QStringLiteral("A"));
    // The letters A to Z cover columns 0 to 25, so 26 is AA and 27 is AB.
    QCOMPARE(table->headerData(27, Qt::Horizontal).toString(), QStringLiteral("AB"));
    QCOMPARE(table->headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));
    QVERIFY(!table->headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    // The lists are compared in order, so moving a format fails here just as adding or dropping
    // one does.
    QCOMPARE(table->mimeTypes(),
        QStringList({ "application/corvane-table", "text/html", "text/csv", "text/plain" }));
}

// The input of each row goes into B2 while A1 holds 5, which is why "=A1+1" is shown as 6 but
// edited as the formula itself.
void TestTableItemModel::dataFollowsTheRole_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");
    // An invalid variant marks the roles for which the model must return no data at all.
    const QVariant none;
    QTest::newRow("display") << "12" << int(Qt::DisplayRole) << QVariant(QStringLiteral("12"));
    QTest::newRow("edit of a formula") << "=A1+1" << int(Qt::EditRole) << QVariant(QStringLiteral("=A1+1"));
    QTest::newRow("display of a formula") << "=A1+1" << int(Qt::DisplayRole) << QVariant(QStringLiteral("6"));
    // Only the beginning of the tool tip is compared, so the text after it may change freely.
    QTest::newRow("tool tip of a failed formula")
        << "=ZZ(" << int(Qt::ToolTipRole) << QVariant(QStringLiteral("Formula error"));
    QTest::newRow("alignment of a number")
        << "7" << int(Qt::TextAlignmentRole) << QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
    QTest::newRow("alignment of text")
        << "word" << int(Qt::TextAlignmentRole) << QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    QTest::newRow("foreground") << "x" << int(Qt::ForegroundRole) << QVariant(QColor(Qt::black));
    QTest::newRow("background") << "x" << int(Qt::BackgroundRole) << QVariant(QColor(Qt::transparent));
    QTest::newRow("decoration") << "x" << int(Qt::DecorationRole) << none;
    QTest::newRow("check state") << "x" << int(Qt::CheckStateRole) << none;
}

void TestTableItemModel::dataFollowsTheRole()
{
    QFETCH(QString, input);
    QFETCH(int, role);
    QFETCH(QVariant, expected);
    const auto table = itemModelTable();
    put(*table, "A1", "5");
    put(*table, "B2", input);
    // Coordinates count from 0 with the row first: (1, 1) is B2.
    const QVariant value = table->data(table->indexAt(CellCoords(1, 1)), role);
    // Three ways to compare: a tool tip by its beginning, a valid expectation by equality, and an
    // invalid one by the value being invalid too.
    if (role == Qt::ToolTipRole)
        QVERIFY2(value.toString().startsWith(expected.toString()), qPrintable(value.toString()));
    else if (expected.isValid())
        QCOMPARE(value, expected);
    else
        QVERIFY(!value.isValid());
    // A position without a cell has no data in any role.
    for (int other : { int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::FontRole), int(Qt::BackgroundRole) })
        QVERIFY(!table->data(table->indexAt(CellCoords(5, 5)), other).isValid());
    QVERIFY(!table->data(QModelIndex(), Qt::DisplayRole).isValid());
}

// The kinds are 0 for no cell, 1 for an unlocked cell and 2 for a locked one. An empty position
// can be edited and dropped on but has nothing to drag; a locked cell refuses changes yet can
// still be dragged, since copying leaves it as it is.
void TestTableItemModel::flagsFollowTheCell_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("droppable");
    QTest::addColumn<bool>("draggable");
    QTest::newRow("empty position") << 0 << true << true << false;
    QTest::newRow("cell") << 1 << true << true << true;
    QTest::newRow("locked cell") << 2 << false << false << true;
}

void TestTableItemModel::flagsFollowTheCell()
{
    QFETCH(int, kind);
    QFETCH(bool, editable);
    QFETCH(bool, droppable);
    QFETCH(bool, draggable);
    const auto table = itemModelTable();
    if (kind > 0)
        put(*table, "C3", "x")->setLocked(kind == 2);
    // (2, 2) is C3, the position filled above when the kind is not 0.
    const Qt::ItemFlags flags = table->flags(table->indexAt(CellCoords(2, 2)));
    QVERIFY(flags & Qt::ItemIsSelectable);
    QVERIFY(flags & Qt::ItemIsEnabled);
    QVERIFY(flags & Qt::ItemNeverHasChildren);
    // The masked flags are turned into bool because QCOMPARE needs both sides to be of the same
    // type.
    QCOMPARE(bool(flags & Qt::ItemIsEditable), editable);
    QCOMPARE(bool(flags & Qt::ItemIsDropEnabled), droppable);
    QCOMPARE(bool(flags & Qt::ItemIsDragEnabled), draggable);
    QCOMPARE(table->flags(QModelIndex()), Qt::NoItemFlags);
}

void TestTableItemModel::setDataMakesTheCellInOneStep()
{
    const auto table = itemModelTable();
    // Row 3, column 1 is B4, where no cell exists yet, so setData() has to create it.
    const QModelIndex at = table->indexAt(CellCoords(3, 1));
    QVERIFY(table->setData(at, QStringLiteral("=2*21"), Qt::EditRole));
    QCOMPARE(textAt(*table, "B4"), QStringLiteral("42"));
    // The edit role gives back the formula as typed, while the display role gives its result, 2 *
    // 21 = 42.
    QCOMPARE(table->data(at, Qt::EditRole).toString(), QStringLiteral("=2*21"));
    table->undo();
    QVERIFY(!table->cellAt(3, 1));
    // A single undo removed the cell and left nothing to undo, so creating the cell and setting
    // its input formed one step.
    QVERIFY(!table->canUndo());
    // Invalid input keeps the answer true and leaves nothing broken.
    QVERIFY(table->setData(QModelIndex(), QStringLiteral("x")));
}

void TestTableItemModel::mimeDataNeedsCells()
{
    const auto table = itemModelTable();
    // A range without any cell gives null, not an empty data object, and so does an empty index
    // list.
    QVERIFY(!copied(*table, "A1:C3"));
    QVERIFY(!table->mimeData({}));
    put(*table, "B2", "hello");
    // One filled position among the nine is enough, and the data must then offer each format that
    // the model announces.
    std::unique_ptr<QMimeData> data(copied(*table, "A1:C3"));
    QVERIFY(data);
    for (const QString &format : table->mimeTypes())
        QVERIFY2(data->hasFormat(format), qPrintable(format));
    // The data names its source by live key. The uuid would not do, since two open tables can
    // share one.
    QCOMPARE(Table::sourceTableOf(data.get()), table->liveKey());
}

// Each row gives the drag action, the cell to lock, whether CSV is dropped in place of copied
// cells, and the result. A refused drop must leave all four texts as they were.
void TestTableItemModel::dropsAreOneStep_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("lock");
    QTest::addColumn<bool>("csv");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("undoText");
    QTest::addColumn<QStringList>("texts");
    // The block A1:B1 ("a", "b") goes to D5; texts are A1, B1, D5, E5 afterwards.
    QTest::newRow("copy") << int(Qt::CopyAction) << QString() << false << true << "Copy Cells"
                          << QStringList { "a", "b", "a", "b" };
    QTest::newRow("move") << int(Qt::MoveAction) << QString() << false << true << "Move Cells"
                          << QStringList { "", "", "a", "b" };
    // E5 is the second cell of the target. Locking it refuses the whole drop, so D5 stays empty
    // too and no half of the block lands.
    QTest::newRow("locked target") << int(Qt::CopyAction) << "E5" << false << false << ""
                                   << QStringList { "a", "b", "", "locked" };
    // Moving would have to clear the locked B1, so the drop is refused and A1 is not moved on its
    // own either.
    QTest::newRow("move of a locked cell")
        << int(Qt::MoveAction) << "B1" << false << false << "" << QStringList { "a", "b", "", "" };
    // The same lock does not stop a copy, because the source is only read.
    QTest::newRow("copy of a locked cell")
        << int(Qt::CopyAction) << "B1" << false << true << "Copy Cells" << QStringList { "a", "b", "a", "b" };
    QTest::newRow("ignore") << int(Qt::IgnoreAction) << QString() << false << false << ""
                            << QStringList { "a", "b", "", "" };
    // The CSV text carries its own values, so D5 and E5 get "x" and "y" while A1 and B1 are
    // untouched.
    QTest::newRow("csv") << int(Qt::CopyAction) << QString() << true << true << "Copy Cells"
                         << QStringList { "a", "b", "x", "y" };
}

void TestTableItemModel::dropsAreOneStep()
{
    QFETCH(int, action);
    QFETCH(QString, lock);
    QFETCH(bool, csv);
    QFETCH(bool, accepted);
    QFETCH(QString, undoText);
    QFETCH(QStringList, texts);
    const auto table = itemModelTable();
    put(*table, "A1", "a");
    put(*table, "B1", "b");
    // B1 already has its cell from the lines above; E5 needs one before it can be locked.
    if (lock == QLatin1String("E5"))
        put(*table, "E5", "locked");
    if (!lock.isEmpty())
        table->cellAt(CellCoords::fromString(lock))->setLocked(true);
    std::unique_ptr<QMimeData> data(csv ? csvData("x,y\n") : copied(*table, "A1:B1"));
    QVERIFY(data);
    // Taken after the preparation, which may have made steps of its own: a refused drop must leave
    // the latest step unchanged.
    const QString before = table->undoText();
    const QModelIndex target = table->indexAt(CellCoords::fromString("D5"));

    QCOMPARE(table->canDropMimeData(data.get(), Qt::DropAction(action), 4, 3, target), accepted);
    // Row and column are -1 here, as Qt passes them for a drop directly on an item, so the
    // position must come from the target index. The check above passes D5 as row 4, column 3 as
    // well, and both calls have to agree.
    QCOMPARE(table->dropMimeData(data.get(), Qt::DropAction(action), -1, -1, target), accepted);
    QCOMPARE(table->undoText(), accepted ? undoText : before);
    const QStringList at { "A1", "B1", "D5", "E5" };
    for (int i = 0; i < at.size(); ++i)
        QCOMPARE(textAt(*table, at.at(i)), texts.at(i));
    if (!accepted)
        return;
    // One Undo takes the whole drop back.
    table->undo();
    QCOMPARE(textAt(*table, "A1"), QStringLiteral("a"));
    QCOMPARE(textAt(*table, "B1"), QStringLiteral("b"));
    // An empty text would not be proof enough here: the undo must remove the cells that the drop
    // created at D5 and E5, not merely blank them.
    QVERIFY(!table->cellAt(4, 3));
    QVERIFY(!table->cellAt(4, 4));
}

// Dropping B5:C6 on A1 shifts the block four rows up and one column left, and references inside it
// shift by the same amount: B5 becomes A1 and C5 becomes B1.
void TestTableItemModel::pasteMovesFormulaReferences()
{
    const auto table = itemModelTable();
    put(*table, "B5", "3");
    put(*table, "C5", "4");
    put(*table, "B6", "=B5*2");
    put(*table, "C6", "=C5+B5");
    // A formula outside the block reads a cell the block lands on.
    put(*table, "D1", "=A1+1");
    std::unique_ptr<QMimeData> data(copied(*table, "B5:C6"));
    QVERIFY(table->dropMimeData(data.get(), Qt::CopyAction, -1, -1, table->indexAt(CellCoords(0, 0))));
    // A1 now holds the copied 3, so D1 shows 3 + 1 = 4. Cells outside the block must be
    // recalculated as well when it lands.
    QCOMPARE(textAt(*table, "D1"), QStringLiteral("4"));
    QCOMPARE(table->cellAt(CellCoords::fromString("A2"))->formula(), QStringLiteral("=A1*2"));
    QCOMPARE(table->cellAt(CellCoords::fromString("B2"))->formula(), QStringLiteral("=B1+A1"));
    // With A1 = 3 and B1 = 4, A2 gives 3 * 2 = 6 and B2 gives 4 + 3 = 7.
    QCOMPARE(textAt(*table, "A2"), QStringLiteral("6"));
    QCOMPARE(textAt(*table, "B2"), QStringLiteral("7"));
    // The copied values take part in recalculation like typed ones.
    table->cellAt(0, 0)->setInput(QStringLiteral("10"));
    // With 10 in A1, A2 becomes 20 and D1 becomes 11.
    QCOMPARE(textAt(*table, "A2"), QStringLiteral("20"));
    QCOMPARE(textAt(*table, "D1"), QStringLiteral("11"));
    // Undoing the typed value and the drop brings back what the reader showed before each.
    table->undo();
    // The first undo restores 3 in A1, so D1 is 4 again.
    QCOMPARE(textAt(*table, "D1"), QStringLiteral("4"));
    table->undo();
    // The second undo takes the drop back; A1 is then empty and counts as 0 in the formula, which
    // leaves 1.
    QCOMPARE(textAt(*table, "D1"), QStringLiteral("1"));
    QVERIFY(!table->cellAt(CellCoords::fromString("A2")));
}

void TestTableItemModel::moveIntoAnotherTableKeepsItsCells_data()
{
    QTest::addColumn<bool>("sharedId");
    QTest::newRow("own ids") << false;
    // A copied table idea, or a file open twice, holds a table of the same id.
    QTest::newRow("same id") << true;
}

// A move between tables has two halves. The drop adds the cells to the target and notes in the
// data where they went; finishMove() then removes them from the source. Each table records its own
// undo step, so undoing one half does not touch the other.
void TestTableItemModel::moveIntoAnotherTableKeepsItsCells()
{
    QFETCH(bool, sharedId);
    const auto source = itemModelTable();
    const auto target
        = sharedId ? std::make_unique<Table>(source->uuid(), nullptr, QSize(8, 20)) : itemModelTable();
    // Confirms the setup: in the second row only the live keys can tell the two tables apart.
    QCOMPARE(target->uuid() == source->uuid(), sharedId);
    put(*source, "A1", "moved");
    put(*target, "A1", "stays");
    std::unique_ptr<QMimeData> data(copied(*source, "A1"));
    QVERIFY(target->dropMimeData(data.get(), Qt::MoveAction, -1, -1, target->indexAt(CellCoords(2, 2))));
    // Both tables have a cell at A1. Taking the target for the source would have removed this one
    // during the drop.
    QCOMPARE(textAt(*target, "A1"), QStringLiteral("stays"));
    QCOMPARE(textAt(*target, "C3"), QStringLiteral("moved"));
    QCOMPARE(target->undoText(), QStringLiteral("Move Cells"));
    // The dragging side learns where the cells went, and removes them itself.
    QCOMPARE(Table::dropTableOf(data.get()), target->liveKey());
    // The drop itself must not touch the source, whose cell stays until finishMove() is called.
    QCOMPARE(textAt(*source, "A1"), QStringLiteral("moved"));
    // Returns true because cells were removed; the selection names the positions that were
    // dragged.
    QVERIFY(source->finishMove(data.get(), TableSelection(QStringLiteral("A1"))));
    QVERIFY(!source->cellAt(0, 0));
    QCOMPARE(source->undoText(), QStringLiteral("Move Cells"));
    source->undo();
    QCOMPARE(textAt(*source, "A1"), QStringLiteral("moved"));

    // A move within one table has removed its sources already: finishing it removes nothing more.
    put(*source, "B1", "beside");
    // Fresh data is needed, since the first object already records the other table as the place of
    // its drop.
    std::unique_ptr<QMimeData> within(copied(*source, "A1"));
    QVERIFY(source->dropMimeData(within.get(), Qt::MoveAction, -1, -1, source->indexAt(CellCoords(0, 1))));
    // Returns false, because source and drop table are the same and the drop has already cleared
    // A1. The cell in B1 was replaced by the moved one.
    QVERIFY(!source->finishMove(within.get(), TableSelection(QStringLiteral("A1"))));
    QVERIFY(!source->cellAt(0, 0));
    QCOMPARE(textAt(*source, "B1"), QStringLiteral("moved"));
}

void TestTableItemModel::dropsCrossingTheLimitsAreRefused()
{
    const auto table = itemModelTable();
    put(*table, "A1", "a");
    put(*table, "A2", "b");
    std::unique_ptr<QMimeData> data(copied(*table, "A1:A2"));
    // A table of the largest height: the second row would fall beyond it.
    const auto tall = itemModelTable(2, maxTableRows);
    // The last valid row is maxTableRows - 1, so the second cell of the block would need row
    // maxTableRows, which does not exist.
    const QModelIndex last = tall->indexAt(CellCoords(maxTableRows - 1, 0));
    QVERIFY(!tall->canDropMimeData(data.get(), Qt::CopyAction, last.row(), 0, last));
    QVERIFY(!tall->dropMimeData(data.get(), Qt::CopyAction, -1, -1, last));
    // The first cell would have fitted, but the drop is all or nothing: no cell is made and no
    // undo step is left.
    QVERIFY(tall->cells().isEmpty());
    QVERIFY(!tall->canUndo());
    // Near the end of a small table the table grows to hold the block, undone with it.
    QVERIFY(table->dropMimeData(data.get(), Qt::CopyAction, -1, -1, table->indexAt(CellCoords(19, 7))));
    // (19, 7) is H20, the last position of the 8 by 20 table. The second cell needs row index 20,
    // so the table grows to 21 rows and "b" lands in H21.
    QCOMPARE(table->rowCount(), 21);
    QCOMPARE(textAt(*table, "H21"), QStringLiteral("b"));
    table->undo();
    // The added row belongs to the same step as the cells, so one undo restores the old height
    // too.
    QCOMPARE(table->rowCount(), 20);
    // Without a target position nothing is dropped.
    QVERIFY(!table->dropMimeData(data.get(), Qt::CopyAction, 0, 0, QModelIndex()));
}

void TestTableItemModel::malformedNativeDataFallsToHtml()
{
    const auto table = itemModelTable();
    QMimeData data;
    // The XML breaks off inside a tag. The native reader has to fail on it without ending the
    // drop, so that the HTML in the same data is still used.
    data.setData(nativeTableMimeType(), "<NativeTable><SpreadSheet><Cell row=\"0\"");
    data.setData(htmlMimeType(), "<table><tr><td>from html</td></tr></table>");
    QVERIFY(table->dropMimeData(&data, Qt::CopyAction, -1, -1, table->indexAt(CellCoords(1, 1))));
    QCOMPARE(textAt(*table, "B2"), QStringLiteral("from html"));
    // Data that no reader understands is refused without a step.
    QMimeData nothing;
    nothing.setData(nativeTableMimeType(), "not xml");
    nothing.setData(csvMimeType(), "");
    // Takes back the HTML drop first; otherwise its step would still be there and the last check
    // could not show that the refused drop added none.
    table->undo();
    // The refusal has to come already while dragging, so the formats being present is not enough:
    // their content must be readable.
    QVERIFY(!table->canDropMimeData(&nothing, Qt::CopyAction, 0, 0, table->indexAt(CellCoords(0, 0))));
    QVERIFY(!table->dropMimeData(&nothing, Qt::CopyAction, -1, -1, table->indexAt(CellCoords(0, 0))));
    QVERIFY(!table->canUndo());
}

void TestTableItemModel::calcHtmlLandsAsTextCells()
{
    QFile file(QStringLiteral(VELTO_TEST_DATA_DIR "/tables/calc-merged.html"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QMimeData data;
    data.setData(htmlMimeType(), file.readAll());
    const auto table = itemModelTable();
    // The top left cell of the HTML table lands on C3, and the other cells keep their places
    // relative to it.
    QVERIFY(table->dropMimeData(&data, Qt::CopyAction, -1, -1, table->indexAt(CellCoords::fromString("C3"))));
    QCOMPARE(textAt(*table, "C3"), QStringLiteral("Merged title"));
    // The row after the merged title starts in column C again, so its three values fill C4, D4 and
    // E4.
    QCOMPARE(textAt(*table, "C4"), QStringLiteral("apple"));
    QCOMPARE(textAt(*table, "D4"), QStringLiteral("3"));
    QCOMPARE(textAt(*table, "E4"), QStringLiteral("red"));
    // (1, 1) is B2, up and left of the drop position, where nothing may land.
    QVERIFY(!table->cellAt(1, 1));
    QCOMPARE(table->undoText(), QStringLiteral("Copy Cells"));
}

void TestTableItemModel::indexesAndSelectionsRoundTrip()
{
    const auto table = itemModelTable();
    const TableSelection selection(QStringLiteral("A1:B2,D4"));
    const QModelIndexList indexes = table->indexesOf(selection);
    // A1:B2 gives four indexes and D4 one more.
    QCOMPARE(indexes.size(), 5);
    QCOMPARE(indexes.first(), table->index(0, 0));
    QCOMPARE(indexes.last(), table->index(3, 3));
    // The way back must join the four single positions into A1:B2 again, not list them one by one.
    QCOMPARE(table->selectionOf(indexes).toString(), QStringLiteral("A1:B2,D4"));
    QCOMPARE(table->indexAt(CellCoords(2, 1)), table->index(2, 1));
    // The rows of this table run from 0 to 19, so row 20 gives an invalid index.
    QVERIFY(!table->indexAt(CellCoords(20, 0)).isValid());
}

QTEST_MAIN(TestTableItemModel)
#include "tst_tableitemmodel.moc"
