// Importing worksheets of .xlsx workbooks: workbooks written by LibreOffice Calc import as Calc shows
// them, the SpreadsheetML that Calc does not write (shared formulas, inline and rich strings, ...)
// reads as its writers mean it, and broken or hostile workbooks are refused before the table changes.
#include "foundation/io/zip.h"
#include "foundation/kernel/exception.h"
#include "foundation/text/valuetext.h"
#include "tables/model/cellvaluetypes.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"

#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace Velto::TableLib;
using Velto::Util::Zip;

namespace {

// Ends with a slash, so the tests append bare file names.
const QString dataDir = QStringLiteral(VELTO_TEST_DATA_DIR "/xlsx/");

using Parts = QMap<QString, QByteArray>;

// Keyed by path, so a test can replace or remove a single part and write the rest back as it was.
// An archive that does not open gives an empty map.
Parts readParts(const QString &fileName)
{
    Parts parts;
    Zip zip(fileName);
    if (!zip.open(QIODevice::ReadOnly))
        return parts;
    for (Velto::Util::ZipFileEntry *entry : zip.fileList())
        parts.insert(entry->path(), entry->data());
    return parts;
}

// Parts are written in the order of their paths, not in the order of the source archive, so the
// import has to find them by name.
QString writeParts(const QTemporaryDir &dir, const Parts &parts)
{
    // The counter lives across calls, so a second book in the same folder never overwrites the
    // first.
    static int serial = 0;
    const QString fileName = dir.filePath(QStringLiteral("book%1.xlsx").arg(++serial));
    Zip zip(fileName);
    if (!zip.open(QIODevice::WriteOnly))
        return QString();
    for (auto it = parts.begin(); it != parts.end(); ++it)
        zip.writeFile(it.key(), QString(), QString(), it.value().constData(), it.value().size());
    // A zip archive keeps its directory at the end, so it has to be closed before the import can
    // open it by name.
    zip.close();
    return fileName;
}

// The stack is found as a child object of the table, and -1 means there is none. count() also
// includes steps that were undone but can be redone, so it does not go down when a test calls
// undo().
int undoSteps(const Table &table)
{
    const auto *stack = table.findChild<QUndoStack *>();
    return stack ? stack->count() : -1;
}

// What the table shows of a row-major grid, as Calc's own CSV export writes it.
QList<QStringList> readCsv(const QString &fileName)
{
    // A plain split on commas, without quoting, so the exported files must not have commas inside
    // a field. Blank lines are dropped, which removes the one after the last newline; a row of
    // empty cells still has its commas and is kept.
    QFile file(fileName);
    QList<QStringList> rows;
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            rows.append(QString::fromUtf8(line).split(QLatin1Char(',')));
    }
    return rows;
}

// A cell that was never made reads as empty text, the same as an empty field in the CSV file.
QString shown(const Table &table, int row, int column)
{
    const TableCell *cell = table.cellAt(row, column);
    if (!cell)
        return QString();
    return cell->displayText();
}

// The stored result 6 is wrong on purpose: A1 is 1 and A2 and A3 are missing, so the real sum is
// 1. This tells a recalculated formula from one that just shows what the file says. B1 refers to
// the first shared string of the workbook it is put into.
const QString sumSheet = QStringLiteral(
    "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\" t=\"s\"><v>0</v></c></row>"
    "<row r=\"4\"><c r=\"A4\"><f>SUM(A1:A3)</f><v>6</v></c></row></sheetData></worksheet>");

} // namespace

// Most tests start from hand.xlsx, either as it is or with single parts exchanged through
// readParts() and writeParts(). Each has its own table and, where it writes a book, its own
// temporary folder.
class TestXlsxImport : public QObject
{
    Q_OBJECT
private slots:
    void calcWorkbooksImportAsCalcShowsThem_data();
    void calcWorkbooksImportAsCalcShowsThem();
    void calcStyles();
    void sheetsResolveThroughRelationships();
    void valuesStringsAndFormulas();
    void sharedFormulasMoveToTheirCells();
    void stylesFromFontsAndFills();
    void otherCellKinds();
    void reimportChangesNothing();
    void tableGrowsToTheCells();
    void missingOptionalParts();
    void refusedWorkbooksLeaveTheTable_data();
    void refusedWorkbooksLeaveTheTable();
    void oversizedPartIsRefused();
};

void TestXlsxImport::calcWorkbooksImportAsCalcShowsThem_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<int>("sheet");
    QTest::addColumn<QString>("shownByCalc");
    QTest::newRow("csv") << "prices.xlsx" << 0 << "calc-prices.csv";
    QTest::newRow("fods first sheet") << "school.xlsx" << 0 << "calc-school-Marks.csv";
    QTest::newRow("fods second sheet") << "school.xlsx" << 1 << "calc-school-Words.csv";
}

// Starts with a 2 by 2 table, so the import also has to make room for larger sheets.
void TestXlsxImport::calcWorkbooksImportAsCalcShowsThem()
{
    QFETCH(QString, book);
    QFETCH(int, sheet);
    QFETCH(QString, shownByCalc);
    Table table(QUuid(), nullptr, QSize(2, 2));
    QVERIFY(table.importSheet(dataDir + book, sheet));
    const QList<QStringList> expected = readCsv(dataDir + shownByCalc);
    QVERIFY(!expected.isEmpty());
    // Checked before the loop, because a row that is missing would read as empty text and blur the
    // cause of a failure.
    QVERIFY(table.rowCount() >= expected.size());
    for (int row = 0; row < expected.size(); ++row) {
        for (int column = 0; column < expected.at(row).size(); ++column) {
            const QString calc = expected.at(row).at(column);
            const QString ours = shown(table, row, column);
            bool calcIsNumber = false;
            // An empty field does not convert to a number, so it is compared as text and our cell
            // must be empty as well.
            const double calcNumber = calc.toDouble(&calcIsNumber);
            if (calcIsNumber)
                QVERIFY2(qAbs(ours.toDouble() - calcNumber) <= 1e-9 * qMax(1.0, qAbs(calcNumber)),
                    qPrintable(QStringLiteral("%1 %2: %3 against %4").arg(row).arg(column).arg(ours, calc)));
            else
                QCOMPARE(ours, calc);
        }
    }
}

// Checks the fonts, colours, alignment and protection that Calc saved for the heading and for the
// row with the mean, and that cells without a style are left alone.
void TestXlsxImport::calcStyles()
{
    QCOMPARE(Table::sheetNames(dataDir + QStringLiteral("school.xlsx")),
        QStringList({ QStringLiteral("Marks"), QStringLiteral("Words") }));
    Table table(QUuid(), nullptr, QSize(8, 20));
    table.importSheet(dataDir + QStringLiteral("school.xlsx"), 0);
    // Calc writes its flags as "true" and "false".
    const TableCell *head = table.cellAt(0, 0);
    QVERIFY(head->font().bold());
    QCOMPARE(head->font().pointSizeF(), 14.0);
    QCOMPARE(head->color(), QColor(0xc9, 0x21, 0x1e));
    QCOMPARE(head->backgroundColor(), QColor(Qt::yellow));
    QCOMPARE(int(head->alignment()), 8 | 64);
    const TableCell *mean = table.cellAt(4, 0);
    QVERIFY(mean->font().italic());
    QVERIFY(mean->font().underline());
    QVERIFY(!mean->font().bold());
    QCOMPARE(int(mean->alignment()), 4 | 32);
    QVERIFY(!mean->isLocked());
    // The file format stores formulas without the leading "=", and the import adds it, since the
    // table's own formulas begin with one.
    QCOMPARE(table.cellAt(1, 3)->formula(), QStringLiteral("=B2+C2"));
    QCOMPARE(table.cellAt(4, 1)->formula(), QStringLiteral("=SUM(B2:B4)/3"));
    QCOMPARE(table.cellAt(4, 1)->valueType(), int(ValueFormula));
    // A plain cell keeps the table's look: its format applies no font, fill or alignment.
    const TableCell *plain = table.cellAt(1, 1);
    // Black on transparent is what a cell of the table has by itself, so nothing from the
    // workbook's default format may have been applied here.
    QCOMPARE(plain->color(), QColor(Qt::black));
    QCOMPARE(plain->backgroundColor(), QColor(Qt::transparent));
}

// A sheet's position in the workbook and the number in its file name need not agree. The workbook
// gives an id for each sheet, and the relationships part leads from that id to the file.
void TestXlsxImport::sheetsResolveThroughRelationships()
{
    const QString hand = dataDir + QStringLiteral("hand.xlsx");
    QCOMPARE(Table::sheetNames(hand), QStringList({ QStringLiteral("Data"), QStringLiteral("Kinds") }));
    // "Data" comes first but lives in data.xml; sheet1.xml belongs to "Kinds".
    Table data(QUuid(), nullptr, QSize(8, 20));
    data.importSheet(hand, 0);
    QCOMPARE(data.cellAt(0, 1)->displayText(), QStringLiteral("abc"));
    Table kinds(QUuid(), nullptr, QSize(8, 20));
    kinds.importSheet(hand, 1);
    QCOMPARE(kinds.cellAt(0, 2)->displayText(), QStringLiteral("inline"));

    // Without relationships the position names the part.
    QTemporaryDir dir;
    Parts parts = readParts(hand);
    parts.remove(QStringLiteral("xl/_rels/workbook.xml.rels"));
    // With the relationships gone, position 0 means sheet1.xml. That part holds "Kinds", so its
    // inline string now appears where the first sheet is asked for.
    Table byNumber(QUuid(), nullptr, QSize(8, 20));
    byNumber.importSheet(writeParts(dir, parts), 0);
    QCOMPARE(byNumber.cellAt(0, 2)->displayText(), QStringLiteral("inline"));
}

// Puts the small sheet in place of "Data" and keeps the other parts, so B1 finds its text in the
// workbook's shared strings.
void TestXlsxImport::valuesStringsAndFormulas()
{
    QTemporaryDir dir;
    Parts parts = readParts(dataDir + QStringLiteral("hand.xlsx"));
    parts.insert(QStringLiteral("xl/worksheets/data.xml"), sumSheet.toUtf8());
    Table table(QUuid(), nullptr, QSize(8, 20));
    QVERIFY(table.importSheet(writeParts(dir, parts), 0));
    const TableCell *a1 = table.cellAt(0, 0);
    // An imported number is a real double, unlike the string that a table file gives back, and its
    // display type is set to match.
    QCOMPARE(a1->valueType(), int(ValueDouble));
    QCOMPARE(a1->displayType(), int(DisplayDouble));
    QCOMPARE(a1->value(), QVariant(1.0));
    const TableCell *b1 = table.cellAt(0, 1);
    QCOMPARE(b1->valueType(), int(ValueString));
    QCOMPARE(b1->displayType(), int(DisplayString));
    QCOMPARE(b1->value(), QVariant(QStringLiteral("abc")));
    const TableCell *a4 = table.cellAt(3, 0);
    QCOMPARE(a4->valueType(), int(ValueFormula));
    QCOMPARE(a4->formula(), QStringLiteral("=SUM(A1:A3)"));
    QVERIFY(a4->formulaOk());
    // The stored 6 gives way to the recalculated sum.
    QCOMPARE(a4->value().toDouble(), 1.0);
    QCOMPARE(a4->displayText(), QStringLiteral("1"));
}

// Only the first cell of a shared formula holds its text; the others name the group by number. The
// import moves the references by the distance between the cells: one row below C1, A1*2 becomes
// A2*2, and two rows below, A3*2.
void TestXlsxImport::sharedFormulasMoveToTheirCells()
{
    Table table(QUuid(), nullptr, QSize(8, 20));
    table.importSheet(dataDir + QStringLiteral("hand.xlsx"), 0);
    QCOMPARE(table.cellAt(0, 2)->formula(), QStringLiteral("=A1*2"));
    QCOMPARE(table.cellAt(1, 2)->formula(), QStringLiteral("=A2*2"));
    QCOMPARE(table.cellAt(2, 2)->formula(), QStringLiteral("=A3*2"));
    QCOMPARE(table.cellAt(0, 2)->displayText(), QStringLiteral("2"));
    // A3 is empty and counts as 0, so a result of 0 also shows that the reference really moved; a
    // copy of the first formula would show 2.
    QCOMPARE(table.cellAt(2, 2)->displayText(), QStringLiteral("0"));

    // A follower without its formula, and followers of a formula with a broken range, keep their
    // stored values.
    Table kinds(QUuid(), nullptr, QSize(8, 20));
    kinds.importSheet(dataDir + QStringLiteral("hand.xlsx"), 1);
    // This cell names a group that no formula opened, so it becomes a plain number with the stored
    // value 3.
    const TableCell *stray = kinds.cellAt(1, 4);
    QCOMPARE(stray->valueType(), int(ValueDouble));
    QCOMPARE(stray->displayText(), QStringLiteral("3"));
    QCOMPARE(kinds.cellAt(1, 5)->formula(), QStringLiteral("=A2"));
    // The cell that opens the group keeps its own formula; only its follower falls back to the
    // stored value.
    QCOMPARE(kinds.cellAt(2, 5)->formula(), QString());
    QCOMPARE(kinds.cellAt(2, 5)->displayText(), QStringLiteral("9"));
    // Absolute references read as plain ones; a shared formula with them is not moved.
    QCOMPARE(kinds.cellAt(2, 3)->formula(), QStringLiteral("=B2 * 2"));
    // B2 on this sheet is 2.5, so the formula gives 5 once the dollar signs are gone.
    QCOMPARE(kinds.cellAt(2, 3)->displayText(), QStringLiteral("5"));
    QCOMPARE(kinds.cellAt(0, 6)->formula(), QStringLiteral("=A3+1"));
    // Without its signs an absolute reference can no longer be told from a relative one, and
    // moving it would point to the wrong cell. The follower therefore keeps the stored 8 and has
    // no formula.
    QCOMPARE(kinds.cellAt(1, 6)->formula(), QString());
    QCOMPARE(kinds.cellAt(1, 6)->displayText(), QStringLiteral("8"));
}

// A cell's format leads by number to a font and a fill, and flags say which of them apply. The
// four cells cover a full format, switched off values, flags that are not set and numbers that
// lead nowhere.
void TestXlsxImport::stylesFromFontsAndFills()
{
    Table table(QUuid(), nullptr, QSize(8, 20));
    table.importSheet(dataDir + QStringLiteral("hand.xlsx"), 0);
    // Solid fill yellow over an indexed pattern colour: the fill is the background, the text colour
    // comes from the font.
    const TableCell *b1 = table.cellAt(0, 1);
    QCOMPARE(b1->backgroundColor(), QColor(Qt::yellow));
    QCOMPARE(b1->color(), QColor(Qt::blue));
    QCOMPARE(b1->font().family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(b1->font().pointSizeF(), 14.5);
    QVERIFY(b1->font().bold() && b1->font().italic() && b1->font().underline());
    QCOMPARE(int(b1->alignment()), 2 | 32);
    QVERIFY(!b1->isLocked());

    // A styled cell without a value stays empty; "b" with val 0 is not bold, an indexed font colour
    // reads from the palette, a pattern without colour gives no background.
    const TableCell *d2 = table.cellAt(1, 3);
    // The cell must exist even without a value, because its format has no other place to be kept.
    QVERIFY(d2);
    QVERIFY(d2->isEmpty());
    QVERIFY(d2->value().isNull());
    QVERIFY(!d2->font().bold());
    QCOMPARE(d2->font().pointSizeF(), 9.0);
    QCOMPARE(d2->color(), QColor(Qt::red));
    QCOMPARE(d2->backgroundColor(), QColor(Qt::transparent));
    QVERIFY(!d2->isLocked());

    // Without applyFont the font stays, and a fill switched off gives no background.
    const TableCell *e3 = table.cellAt(2, 4);
    QVERIFY(e3->isLocked());
    // Compared with the font of a newly made cell, so the test does not depend on which default
    // font the machine has.
    QCOMPARE(e3->font(), TableCell(QUuid(), 0, 0).font());
    QCOMPARE(e3->backgroundColor(), QColor(Qt::transparent));

    // Font and fill numbers out of range are skipped; the alignment still applies.
    const TableCell *b4 = table.cellAt(3, 1);
    QCOMPARE(int(b4->alignment()), 8 | 128);
    QCOMPARE(b4->font().family(), QFont().family());
}

// One sheet holds the less common kinds: a boolean, a formula with a text result, an inline
// string, rich text, an error, and cells that do not give their position.
void TestXlsxImport::otherCellKinds()
{
    Table table(QUuid(), nullptr, QSize(8, 20));
    table.importSheet(dataDir + QStringLiteral("hand.xlsx"), 1);
    const TableCell *boolean = table.cellAt(0, 0);
    QCOMPARE(boolean->valueType(), int(ValueBool));
    QCOMPARE(boolean->value(), QVariant(true));
    // A boolean keeps its own type but counts as 1 in calculations.
    QCOMPARE(boolean->numericValue(), 1.0);
    QCOMPARE(table.cellAt(0, 1)->formula(), QStringLiteral("=\"a\"&\"b\""));
    QCOMPARE(table.cellAt(0, 2)->displayText(), QStringLiteral("inline"));
    // Rich text joins its runs and leaves out the phonetic run.
    QCOMPARE(table.cellAt(0, 3)->displayText(), QStringLiteral("rich text"));
    QCOMPARE(table.cellAt(0, 4)->displayText(), QStringLiteral("#DIV/0!"));
    // Cells and rows without "r" follow the one before.
    QCOMPARE(table.cellAt(1, 0)->displayText(), QStringLiteral("  spaced "));
    // White space at both ends belongs to the text and must not be trimmed.
    QCOMPARE(table.cellAt(1, 1)->displayText(), QStringLiteral("2.5"));
    QCOMPARE(table.cellAt(2, 0)->displayText(), QStringLiteral("7"));
    // A shared string that does not exist sets nothing; a number that does not read is 0.
    QVERIFY(!table.cellAt(2, 1));
    QCOMPARE(table.cellAt(2, 2)->displayText(), QStringLiteral("0"));
}

void TestXlsxImport::reimportChangesNothing()
{
    const QString book = dataDir + QStringLiteral("hand.xlsx");
    Table table(QUuid(), nullptr, QSize(8, 20));
    // The sheet fills 3 rows and 7 columns, so row 10, column 7 lies outside it and shows that the
    // import leaves other cells alone.
    table.createCell(10, 7)->setValue(QStringLiteral("kept"));
    QSignalSpy contents(&table, &Table::contentsChanged);
    const int before = undoSteps(table);
    table.importSheet(book, 1);
    const int once = undoSteps(table);
    // One step per change, no macro: more than one step per imported cell.
    QVERIFY(once - before > 10);
    QVERIFY(!contents.isEmpty());
    QCOMPARE(table.cellAt(10, 7)->displayText(), QStringLiteral("kept"));
    table.importSheet(book, 1);
    // A second import finds each value and format already in place and must record no step, or
    // undo would seem to do nothing for as many steps.
    QCOMPARE(undoSteps(table), once);
    // Undoing every step of the import brings back the table as it was.
    for (int step = once; step > before; --step)
        table.undo();
    QCOMPARE(table.cells().size(), 1);
}

// The last cells are in column G and row 3, which makes a 2 by 2 table 7 columns wide and 3 rows
// high. The import only ever enlarges: a table with more room keeps it.
void TestXlsxImport::tableGrowsToTheCells()
{
    Table table(QUuid(), nullptr, QSize(2, 2));
    table.importSheet(dataDir + QStringLiteral("hand.xlsx"), 1);
    QCOMPARE(table.columnCount(), 7);
    QCOMPARE(table.rowCount(), 3);
    // A larger table keeps its size.
    Table large(QUuid(), nullptr, QSize(26, 100));
    large.importSheet(dataDir + QStringLiteral("hand.xlsx"), 1);
    QCOMPARE(large.columnCount(), 26);
    QCOMPARE(large.rowCount(), 100);
}

// A workbook may come without shared strings and styles. Numbers still import with the table's own
// look, and the sheet names come from the workbook part alone.
void TestXlsxImport::missingOptionalParts()
{
    QTemporaryDir dir;
    Parts parts = readParts(dataDir + QStringLiteral("hand.xlsx"));
    parts.remove(QStringLiteral("xl/sharedStrings.xml"));
    parts.remove(QStringLiteral("xl/styles.xml"));
    const QString book = writeParts(dir, parts);
    QCOMPARE(Table::sheetNames(book).size(), 2);
    Table table(QUuid(), nullptr, QSize(8, 20));
    QVERIFY(table.importSheet(book, 0));
    QCOMPARE(table.cellAt(0, 0)->displayText(), QStringLiteral("1"));
    // Strings that are not there set nothing.
    QVERIFY(!table.cellAt(0, 1));
}

void TestXlsxImport::refusedWorkbooksLeaveTheTable_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    // A null array tells the test to remove the part, which is different from a part with empty
    // content.
    const QByteArray none;
    const QString sheet = QStringLiteral("xl/worksheets/data.xml");
    // The first cell of the row is fine and the second has the position under test, so an import
    // that filled the table while reading would leave A1 changed before it reached the error.
    const auto cellAt = [](const char *position) {
        return QByteArray("<worksheet><sheetData><row><c r=\"A1\"><v>1</v></c><c r=\"") + position
            + "\"><v>2</v></c></row></sheetData></worksheet>";
    };
    QTest::newRow("no workbook") << "xl/workbook.xml" << none << "Failed to find 'workbook.xml'";
    // A part below "xl/workbook.xml/" turns the workbook itself into a folder, which has its own
    // message.
    QTest::newRow("workbook is a folder")
        << "xl/workbook.xml/inner.xml" << QByteArray("<x/>") << "Found workbook.xml but is not a file";
    QTest::newRow("sheet part missing") << sheet << none << "Failed to find 'data.xml'";
    QTest::newRow("broken styles") << "xl/styles.xml" << QByteArray("<styleSheet><fonts>")
                                   << "when parsing styles.xml file";
    QTest::newRow("broken shared strings") << "xl/sharedStrings.xml" << QByteArray("<sst><si><t>a</si>")
                                           << "when parsing sharedStrings.xml file";
    // Phonetic runs are left out of the text, but the reader still has to notice broken markup
    // while it skips them.
    QTest::newRow("broken phonetic run")
        << "xl/sharedStrings.xml" << QByteArray("<sst><si><t>a</t><rPh><t>x</rPh></si></sst>")
        << "when parsing sharedStrings.xml file";
    QTest::newRow("broken sheet") << sheet << QByteArray("<worksheet><sheetData><row>")
                                  << "when parsing data.xml file";
    // Expanding b would give only 5 * 10 = 50 characters; the declaration itself is what gets
    // refused, whatever its size.
    QTest::newRow("entity expansion")
        << "xl/sharedStrings.xml"
        << QByteArray("<!DOCTYPE sst [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>"
                      "<sst><si><t>&b;</t></si></sst>")
        << "document type declarations are not read";
    QTest::newRow("deep nesting") << "xl/styles.xml"
                                  << QByteArray("<styleSheet>") + QByteArray("<a>").repeated(100000)
                                  << "nested too deeply";
    // XFE is column 24 * 676 + 6 * 26 + 5 = 16385, the first one too many.
    QTest::newRow("column beyond") << sheet << cellAt("XFE1") << "lies beyond 16384 columns";
    QTest::newRow("row beyond") << sheet << cellAt("A1048577") << "lies beyond";
    // This row number and the column letters of the next case do not fit into 32 bits. They must
    // be reported as too large, not wrap around to a position inside the grid.
    QTest::newRow("huge row") << sheet << cellAt("A99999999999999999999") << "lies beyond";
    QTest::newRow("huge column") << sheet << cellAt("ZZZZZZZZZZZZZZZZZZ1") << "lies beyond";
    // The cell has no position of its own and takes the row from its parent element, so the limit
    // has to hold there too.
    QTest::newRow("row element beyond")
        << sheet
        << QByteArray(
               "<worksheet><sheetData><row r=\"2000000\"><c><v>1</v></c></row></sheetData></worksheet>")
        << "lies beyond";
    QTest::newRow("unreadable position") << sheet << cellAt("1A") << "cannot be read";
    // Rows count from one, so row 0 is an unreadable position and not one beyond the limit.
    QTest::newRow("row zero") << sheet << cellAt("B0") << "cannot be read";
    // The target climbs above the top of the archive. It is looked up as a part, is not found, and
    // the message names just the last piece of the path.
    QTest::newRow("target outside")
        << "xl/_rels/workbook.xml.rels"
        << QByteArray(
               "<Relationships><Relationship Id=\"rIdB\" Target=\"../../../etc/passwd\"/></Relationships>")
        << "Failed to find 'passwd'";
}

// Builds hand.xlsx with one part changed and expects the matching message. Taking the first two
// pieces of the path turns "xl/workbook.xml/inner.xml" into "xl/workbook.xml", so the file goes
// before the folder comes; for a worksheet this gives "xl/worksheets", which is no part, and
// nothing is removed.
void TestXlsxImport::refusedWorkbooksLeaveTheTable()
{
    QFETCH(QString, part);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QTemporaryDir dir;
    Parts parts = readParts(dataDir + QStringLiteral("hand.xlsx"));
    // A folder in place of a part replaces it.
    parts.remove(part.section(QLatin1Char('/'), 0, 1));
    if (content.isNull())
        parts.remove(part);
    else
        parts.insert(part, content);
    const QString book = writeParts(dir, parts);
    Table table(QUuid(), nullptr, QSize(3, 3));
    table.createCell(0, 0)->setValue(QStringLiteral("mine"));
    // The text and the number of undo steps are kept from just before the import, so that even a
    // change which was taken back again would show in the step count.
    const QString before = table.toXmlString();
    const int steps = undoSteps(table);
    try {
        table.importSheet(book, 0);
        QFAIL("the workbook was not refused");
    } catch (const Velto::Util::Exception &exception) {
        QVERIFY2(exception.message().contains(message), qPrintable(exception.message()));
        QCOMPARE(exception.code(), uint32_t(0x80000000u));
    }
    QCOMPARE(table.toXmlString(), before);
    QCOMPARE(undoSteps(table), steps);
    // The import must not leave the table switched off when it ends through an exception.
    QVERIFY(table.isLive());
}

void TestXlsxImport::oversizedPartIsRefused()
{
    QTemporaryDir dir;
    Parts parts = readParts(dataDir + QStringLiteral("hand.xlsx"));
    QByteArray huge = sumSheet.toUtf8();
    // Spaces between elements keep the sheet well formed, so its size is the only reason to refuse
    // it. They compress to very little, which means the limit has to look at the unpacked size and
    // not at that of the archive.
    huge.insert(huge.indexOf("<sheetData>"), QByteArray(64 * 1024 * 1024, ' '));
    parts.insert(QStringLiteral("xl/worksheets/data.xml"), huge);
    const QString book = writeParts(dir, parts);
    Table table(QUuid(), nullptr, QSize(3, 3));
    QVERIFY_EXCEPTION_THROWN(table.importSheet(book, 0), Velto::Util::Exception);
    QVERIFY(table.cells().isEmpty());

    // Neither a missing file nor one that is no archive opens.
    for (const QString &name :
        { dir.filePath(QStringLiteral("absent.xlsx")), dataDir + QStringLiteral("README.md") }) {
        try {
            Table::sheetNames(name);
            QFAIL("opened");
        } catch (const Velto::Util::Exception &exception) {
            // Both names give the same message: one file does not exist and the other exists but
            // is plain text.
            QCOMPARE(exception.message(), QStringLiteral("Failed to open file '%1' for reading").arg(name));
        }
    }
}

// Imported fonts need the application object that this macro sets up before the tests run.
QTEST_MAIN(TestXlsxImport)
#include "tst_xlsximport.moc"
