// Tables whose cells lie far apart: storage, files, exports and edits cost what the cells cost, not
// what the grid's area holds; cells outside the largest grid and tables over the cell budget.
#include "foundation/kernel/exception.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablehtml.h"
#include "tables/model/tablerowcolumn.h"
#include "tables/model/tablexml.h"

#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

#include <memory>

using namespace Velto::TableLib;

namespace {

const QString tablesDir = QStringLiteral(VELTO_TEST_DATA_DIR "/tables/regressions/");
const QString xlsxDir = QStringLiteral(VELTO_TEST_DATA_DIR "/xlsx/regressions/");

std::unique_ptr<Table> newTable(int columns = 8, int rows = 20)
{
    return std::make_unique<Table>(QUuid(), nullptr, QSize(columns, rows));
}

std::unique_ptr<Table> readFile(const QString &path)
{
    auto table = newTable();
    table->loadFromFile(path);
    return table;
}

QString textAt(const Table &table, const QString &position)
{
    const TableCell *cell = table.cellAt(CellCoords::fromString(position));
    return cell ? cell->displayText() : QStringLiteral("(no cell)");
}

} // namespace

class TestSparseTable : public QObject
{
    Q_OBJECT

private slots:
    void largestGridRoundTripsByItsCells();
    void exportsMergeEmptyRuns();
    void denseExportsKeepEveryPosition();
    void cellsBeyondTheGridAreLeftOutAndTheRestSaves();
    void runsOfLinesAreOneStepAndKeepTheirObjects();
    void cellBudgetRefusesBeforeChanging_data();
    void cellBudgetRefusesBeforeChanging();
    void farCellImportGrowsTheGridCheaply();
    void editUnderManyWholeGridFormulas_data();
    void editUnderManyWholeGridFormulas();
};

void TestSparseTable::largestGridRoundTripsByItsCells()
{
    const auto table = readFile(tablesDir + QStringLiteral("gridlimit.xml"));
    QCOMPARE(table->rowCount(), maxTableRows);
    QCOMPARE(table->columnCount(), maxTableColumns);
    QCOMPARE(textAt(*table, "XFD1048576"), QStringLiteral("last"));
    QCOMPARE(table->rowHeight(maxTableRows - 1), -1);
    QVERIFY(table->isColumnVisible(maxTableColumns - 1));

    // Plain lines are not written: the text is as small as the file it came from.
    table->setRowHeight(500000, 40);
    const QString xml = table->toXmlString();
    QVERIFY2(xml.size() < 2000, qPrintable(QString::number(xml.size())));
    auto again = newTable();
    again->loadFromXmlString(xml);
    QCOMPARE(again->rowCount(), maxTableRows);
    QCOMPARE(again->rowHeight(500000), 40);
    QCOMPARE(again->row(500000)->uuid(), table->row(500000)->uuid());
    QCOMPARE(textAt(*again, "A1"), QStringLiteral("first"));
    QCOMPARE(again->toXmlString(), xml);
}

void TestSparseTable::exportsMergeEmptyRuns()
{
    const auto table = readFile(tablesDir + QStringLiteral("gridlimit.xml"));
    // Three bands each way: the cell, the run between, the other cell.
    QCOMPARE(plainText(table->cells()), QStringLiteral("first\t\t\t\n\t\t\t\n\t\tlast\t\n"));
    // Comma-separated text merges the runs only where keeping every position would be too large.
    QCOMPARE(
        table->csvRows(), (QList<QStringList> { { "first", "", "" }, { "", "", "" }, { "", "", "last" } }));
    const QString html = table->toHtml();
    QCOMPARE(html.count(QStringLiteral("<tr>")), 3);
    QVERIFY(html.contains(QStringLiteral("<td colspan=3>&nbsp;</td>")));

    // The ODT and text exports read the HTML into a text document: a grid of the bands.
    QTextDocument document;
    document.setHtml(html);
    QTextTable *grid = nullptr;
    for (QTextFrame *frame : document.rootFrame()->childFrames())
        grid = grid ? grid : qobject_cast<QTextTable *>(frame);
    QVERIFY(grid);
    QCOMPARE(grid->rows(), 3);
    QCOMPARE(grid->columns(), 3);
    QVERIFY(document.toPlainText().contains(QStringLiteral("last")));

    // A span counts the bands it covers: A1 over columns A to J covers A-D, E and F-J.
    table->createCell(4, 4)->setInput(QStringLiteral("mid"));
    table->cellAt(0, 0)->setColSpan(10);
    const QString spanned = table->toHtml();
    QVERIFY(spanned.contains(QStringLiteral(" colspan=3")));
    QTextDocument spannedDocument;
    spannedDocument.setHtml(spanned);
    QTextTable *spannedGrid = qobject_cast<QTextTable *>(spannedDocument.rootFrame()->childFrames().value(0));
    QVERIFY(spannedGrid);
    QCOMPARE(spannedGrid->rows(), 5);
    QCOMPARE(spannedGrid->columns(), 5);
    QCOMPARE(spannedGrid->cellAt(2, 1).firstCursorPosition().block().text(), QStringLiteral("mid"));
}

void TestSparseTable::denseExportsKeepEveryPosition()
{
    auto table = newTable();
    table->createCell(0, 0)->setInput(QStringLiteral("a"));
    table->createCell(2, 2)->setInput(QStringLiteral("c"));
    table->createCell(1, 1)->setInput(QStringLiteral("b"));
    QCOMPARE(plainText(table->cells()), QStringLiteral("a\t\t\t\n\tb\t\t\n\t\tc\t\n"));
    // Empty runs within a row are one cell each.
    const QString html = table->toHtml();
    QCOMPARE(html.count(QStringLiteral("<td>&nbsp;</td>")), 2);
    QCOMPARE(html.count(QStringLiteral("<td colspan=2>&nbsp;</td>")), 2);
    table->createCell(0, 5)->setInput(QStringLiteral("f"));
    QCOMPARE(table->csvRows().first(), (QStringList { "a", "", "", "", "", "f" }));
}

void TestSparseTable::cellsBeyondTheGridAreLeftOutAndTheRestSaves()
{
    // Read before as an oversized table that no save could write again.
    const auto table = readFile(tablesDir + QStringLiteral("pastlimit.xml"));
    QCOMPARE(table->rowCount(), maxTableRows);
    QCOMPARE(table->columnCount(), maxTableColumns);
    QCOMPARE(table->cells().size(), 1);
    QCOMPARE(textAt(*table, "B2"), QStringLiteral("kept"));
    const QString xml = table->toXmlString();
    auto again = newTable();
    again->loadFromXmlString(xml);
    QCOMPARE(again->toXmlString(), xml);
    QCOMPARE(textAt(*again, "B2"), QStringLiteral("kept"));
}

void TestSparseTable::runsOfLinesAreOneStepAndKeepTheirObjects()
{
    auto table = newTable(4, 10);
    table->setRowHeight(5, 33);
    const QUuid rowId = table->row(5)->uuid();
    table->setSize(QSize(maxTableColumns, maxTableRows));
    QCOMPARE(table->rowCount(), maxTableRows);
    QCOMPARE(table->undoText(), QStringLiteral("set size"));
    // Growing past the largest grid is refused.
    table->insertRows(0, 1);
    QCOMPARE(table->rowCount(), maxTableRows);

    table->removeRows(2, 5);
    QCOMPARE(table->rowCount(), maxTableRows - 5);
    QCOMPARE(table->rowHeight(5), -1);
    table->undo();
    QCOMPARE(table->rowHeight(5), 33);
    QCOMPARE(table->row(5)->uuid(), rowId);
    table->redo();
    table->undo();
    QCOMPARE(table->row(5)->uuid(), rowId);
    QCOMPARE(table->row(5)->index(), 5);

    table->removeRows(100, 3);
    table->insertRows(0, 3);
    QCOMPARE(table->rowHeight(8), 33);
    QCOMPARE(table->row(8)->uuid(), rowId);
    table->undo();
    table->undo();
    table->undo();
    QCOMPARE(table->rowCount(), 10);
    QCOMPARE(table->columnCount(), 4);
    QCOMPARE(table->rowHeight(5), 33);
}

void TestSparseTable::cellBudgetRefusesBeforeChanging_data()
{
    QTest::addColumn<bool>("xlsx");
    QTest::newRow("table text") << false;
    QTest::newRow("xlsx import") << true;
}

void TestSparseTable::cellBudgetRefusesBeforeChanging()
{
    QFETCH(bool, xlsx);
    auto table = newTable();
    table->createCell(0, 0)->setInput(QStringLiteral("mine"));
    QString message;
    try {
        if (xlsx) {
            table->importSheet(xlsxDir + QStringLiteral("overbudget.xlsx"), 0);
        } else {
            QString text = QStringLiteral("<SpreadSheet size=\"1,1\"><Cells>");
            const QString cell = QStringLiteral("<Cell coords=\"A1\"/>");
            text.reserve(text.size() + (maxTableCells + 1) * cell.size() + 32);
            for (int i = 0; i <= maxTableCells; ++i)
                text += cell;
            text += QStringLiteral("</Cells></SpreadSheet>");
            // A folder of its own: the test runs under two locales at once.
            const QTemporaryDir folder;
            QVERIFY(folder.isValid());
            const QString path = folder.filePath(QStringLiteral("overbudget-table.xml"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text.toUtf8());
            file.close();
            table->loadFromFile(path);
        }
    } catch (const Velto::Util::Exception &error) {
        message = error.message();
    }
    QVERIFY2(message.contains(QString::number(maxTableCells)), qPrintable(message));
    QCOMPARE(table->cells().size(), 1);
    QCOMPARE(textAt(*table, "A1"), QStringLiteral("mine"));
}

void TestSparseTable::farCellImportGrowsTheGridCheaply()
{
    auto table = newTable();
    QVERIFY(table->importSheet(xlsxDir + QStringLiteral("farcell.xlsx"), 0));
    QCOMPARE(table->rowCount(), maxTableRows);
    QCOMPARE(table->columnCount(), maxTableColumns);
    QCOMPARE(textAt(*table, "XFD1048576"), QStringLiteral("last"));
    QVERIFY(table->toXmlString().size() < 2000);
    QVERIFY(table->toHtml().count(QStringLiteral("<tr>")) == 3);
}

void TestSparseTable::editUnderManyWholeGridFormulas_data()
{
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("shown");
    // Each formula reads the whole grid, itself included: every one shows its error. An edit then
    // visits each reader once; before, each reader listed every other one again.
    QTest::newRow("the whole grid") << QStringLiteral("A1:XFD1048576") << QStringLiteral("#ERR");
    // Each formula reads the rest of the grid: an edit there evaluates every one of them, each over
    // the same few cells.
    QTest::newRow("the rest of the grid") << QStringLiteral("B1:XFD1048576") << QStringLiteral("12");
}

void TestSparseTable::editUnderManyWholeGridFormulas()
{
    QFETCH(QString, range);
    QFETCH(QString, shown);
    const int count = 20000;
    QString text
        = QStringLiteral("<SpreadSheet size=\"3,20000\"><Cells>"
                         "<Cell coords=\"C5\" valuetype=\"double\" displaytype=\"double\" value=\"7\"/>");
    for (int row = 1; row <= count; ++row)
        text += QStringLiteral("<Cell coords=\"A%1\" valuetype=\"formula\" displaytype=\"double\" "
                               "formula=\"=SUM(%2)\"/>")
                    .arg(row)
                    .arg(range);
    text += QStringLiteral("</Cells></SpreadSheet>");
    auto table = newTable();
    table->loadFromXmlString(text);
    QCOMPARE(table->cells().size(), count + 1);
    table->createCell(0, 1)->setInput(QStringLiteral("5"));
    QCOMPARE(textAt(*table, "B1"), QStringLiteral("5"));
    QCOMPARE(textAt(*table, "A1"), shown);
    QCOMPARE(textAt(*table, "A20000"), shown);
}

QTEST_MAIN(TestSparseTable)
#include "tst_sparsetable.moc"
