// The HTML, CSV and tab-separated forms of a table, its three text files and the clipboard formats.
#include "foundation/kernel/exception.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablehtml.h"
#include "tables/model/tablerowcolumn.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Velto::TableLib;

namespace {

// Checks how a table is turned into HTML, CSV and tab-separated text, and how HTML and CSV are
// read back into loose cells. The forms go to files through the table's save methods and to the
// clipboard through QMimeData, with small differences such as the byte order mark at the start of
// the files. Small tables are compared with exact strings, while python3 and xmllint, where
// installed, act as independent readers of a harder table. awkwardRows is both the content of that
// table and the expected result of reading its CSV back.
std::unique_ptr<Table> newTable(int columns, int rows)
{
    return std::make_unique<Table>(QUuid(), nullptr, QSize(columns, rows));
}

// A file that cannot be opened gives the same empty array as an empty file. The comparisons still
// fail in that case, as each expected content begins with the byte order mark.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The UTF-8 byte order mark. The saved files start with it; the CSV and text placed on the
// clipboard do not.
const QByteArray utf8Bom("\xef\xbb\xbf");

// Compared character for character, including the space before the line break, so a change to the
// table's opening tag has to be repeated here.
const QString tableOpening
    = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"4\" border=\"1\" "
                     "style=\"border-style:solid; border-color:#c0c0c0;\" width=\"100%\"> \n");

// The texts the awkward cells hold, row by row ("" for a gap).
const QList<QStringList> awkwardRows {
    { QStringLiteral("plain"), QStringLiteral("with, comma"), QString(), QStringLiteral("say \"hi\"") },
    { QStringLiteral("two\nlines"), QStringLiteral("-minus"), QStringLiteral("=SUM(A1)"),
        QStringLiteral("@at") },
    { QString(), QString(), QString(), QString() },
    { QStringLiteral("Grüße €"), QStringLiteral("+plus"), QStringLiteral("<b>&amp;</b>"),
        QStringLiteral(" spaced ") },
};

// Gaps get no cell at all, so the third row stays without any. The table must have at least 4 rows
// and 4 columns. The values go in through setValue, so a text such as "=SUM(A1)" is stored as
// given and not typed as a formula.
void fillAwkward(Table &table)
{
    for (int row = 0; row < awkwardRows.size(); ++row) {
        for (int column = 0; column < awkwardRows.at(row).size(); ++column) {
            if (!awkwardRows.at(row).at(column).isEmpty())
                table.createCell(row, column)->setValue(awkwardRows.at(row).at(column));
        }
    }
}

} // namespace

class TestTableForms : public QObject
{
    Q_OBJECT
private slots:
    void singleCellForms();
    void cellHtml_data();
    void cellHtml();
    void spansAndHiddenCells();
    void emptyTable();
    void csvReadsBackInPython();
    void htmlPassesXmllint();
    void textFileIsTabSeparated();
    void writeFailure();
    void clipboardFormats();
    void csvLeavesOutHiddenColumnsAndRows();
    void readHtml();
    void readCsv();
};

void TestTableForms::singleCellForms()
{
    auto table = newTable(2, 2);
    table->createCell(1, 1)->setValue(QStringLiteral("x"));
    const QString html = table->toHtml();
    QVERIFY(html.startsWith(tableOpening));
    // The only cell is B2. HTML and plain text leave out the empty row 1 and column A, so a single
    // table cell remains, and in plain text its value is followed by a tab.
    QCOMPARE(html.count(QStringLiteral("<tr>")), 1);
    QCOMPARE(html.count(QStringLiteral("<td")), 1);
    QVERIFY(html.endsWith(QStringLiteral("</td>\n</tr>\n</table>\n")));
    QCOMPARE(plainText(table->cells()), QStringLiteral("x\t\n"));

    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("t.csv"));
    QVERIFY(table->saveAsCsv(csv));
    // CSV keeps the positions: the empty first row is written as two empty fields, a lone comma,
    // and x stays in the second field of the second row.
    QCOMPARE(fileBytes(csv), utf8Bom + QByteArray(",\n,x\n"));
}

void TestTableForms::cellHtml_data()
{
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("bold");
    // The limit for bold lies between these two weights: 57 is still written as normal, 63 as
    // bold.
    QTest::newRow("57") << 57 << false;
    QTest::newRow("63") << 63 << true;
}

void TestTableForms::cellHtml()
{
    QFETCH(int, weight);
    // The cell belongs to no table, so toHtml has to manage with the cell's own properties. The
    // default alignment gives an align attribute but no valign.
    TableCell cell(QUuid::createUuid(), 0, 0);
    cell.setValue(QStringLiteral("a<b"));
    QFont font = cell.font();
    font.setWeight(weight);
    cell.setFont(font);
    const QString html = cell.toHtml();
    QTEST(html.contains(QStringLiteral("font-weight:bold; ")), "bold");
    QVERIFY(html.startsWith(
        QStringLiteral("<td style=\"color:#000000; background-color:transparent; font-size:")));
    QVERIFY(html.contains(QStringLiteral("border-style:none\" align=right>a&lt;b</td>")));
    QVERIFY(!html.contains(QStringLiteral("valign")));
}

void TestTableForms::spansAndHiddenCells()
{
    auto table = newTable(3, 3);
    table->createCell(0, 0)->setValue(QStringLiteral("wide"));
    // A1 now reaches over B1, so the text "covered" must not be exported although its cell still
    // exists.
    table->cellAt(0, 0)->setColSpan(2);
    table->createCell(0, 1)->setValue(QStringLiteral("covered"));
    TableCell *hidden = table->createCell(2, 2);
    hidden->setValue(QStringLiteral("secret"));
    hidden->setHidden(true);
    // A family that would end the style attribute.
    QFont font(QStringLiteral("Evil\" onmouseover=\"x"));
    table->cellAt(0, 0)->setFont(font);
    const QString html = table->toHtml();
    // Row 1 is the only one with something to show: row 2 is empty, and the single cell of row 3
    // is hidden.
    QCOMPARE(html.count(QStringLiteral("<tr>")), 1);
    // The span covers columns that no other cell starts in: they are one column of the export.
    QCOMPARE(html.count(QStringLiteral("<td")), 1);
    QVERIFY(html.contains(QStringLiteral(">wide</td>")));
    QVERIFY(!html.contains(QStringLiteral("covered")));
    QVERIFY(!html.contains(QStringLiteral("secret")));
    // In CSS a character can be written as a backslash, its hex code and a closing space. The
    // quote becomes \22 with that space, followed by the family's own space, which gives the two
    // spaces before onmouseover; the equals sign becomes \3d in the same way.
    QVERIFY(!html.contains(QStringLiteral("Evil\"")));
    // Escaped for CSS, so it ends neither the declaration nor the attribute.
    QVERIFY(html.contains(QStringLiteral("font-family:'Evil\\22  onmouseover\\3d \\22 x';")));
    QCOMPARE(plainText(table->cells()), QStringLiteral("wide\t\n"));
    // The CSV rows keep the full width of three fields. The hidden cell counts as an empty one, so
    // "secret" does not reach the CSV either.
    QCOMPARE(table->csvRows().at(2), QStringList({ QString(), QString(), QString() }));
    // Asked on its own, a hidden cell gives a bare placeholder without style or value.
    QCOMPARE(hidden->toHtml(), QStringLiteral("<td>&nbsp;</td>"));
}

void TestTableForms::emptyTable()
{
    auto table = newTable(2, 2);
    // A background colour alone does not make a cell worth exporting: the HTML has no row and the
    // plain text is empty.
    table->createCell(0, 0)->setBackgroundColor(Qt::red);
    QCOMPARE(table->toHtml(), tableOpening + QStringLiteral("</table>\n"));
    QCOMPARE(plainText(table->cells()), QString());
    auto blank = newTable(2, 2);
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("e.csv"));
    blank->saveAsCsv(csv);
    // With no cells at all the CSV is a single line break, not one line for each of the two rows.
    QCOMPARE(fileBytes(csv), utf8Bom + QByteArray("\n"));
}

void TestTableForms::csvReadsBackInPython()
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QSKIP("python3 is not installed");
    auto table = newTable(4, 4);
    fillAwkward(*table);
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("awkward.csv"));
    QVERIFY(table->saveAsCsv(csv));
    QProcess reader;
    // The utf-8-sig codec takes the byte order mark off, and newline='' leaves line breaks inside
    // quoted fields to the csv module. json.dumps writes other characters as ASCII escapes, so the
    // umlauts and the euro sign do not depend on the encoding of the output.
    reader.start(python,
        { QStringLiteral("-c"),
            QStringLiteral("import csv, json, sys\n"
                           "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
                           "    print(json.dumps(list(csv.reader(f))))\n"),
            csv });
    // This is false on a timeout of one minute and also when the process did not start.
    QVERIFY(reader.waitForFinished(60000));
    QCOMPARE(reader.exitCode(), 0);
    const QJsonArray rows = QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
    QList<QStringList> read;
    for (const QJsonValue &row : rows) {
        QStringList fields;
        for (const QJsonValue &field : row.toArray())
            fields.append(field.toString());
        read.append(fields);
    }
    // The third row must come back as four empty fields, so it has to be written as ",,,"; from a
    // blank line csv.reader would give an empty list. Gaps match because a null QString equals an
    // empty one.
    QCOMPARE(read, awkwardRows);
}

void TestTableForms::htmlPassesXmllint()
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        QSKIP("xmllint (libxml2-utils) is not installed");
    auto table = newTable(4, 4);
    fillAwkward(*table);
    // The span lets A1 cover A2, so the two-line text there is left out and the rows have
    // different numbers of cells.
    table->cellAt(0, 0)->setRowSpan(2);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("awkward.html"));
    QVERIFY(table->saveAsHtml(path));
    QVERIFY(fileBytes(path).startsWith(utf8Bom + "<html><body>\n<table"));
    QProcess lint;
    lint.start(xmllint, { QStringLiteral("--html"), QStringLiteral("--noout"), path });
    QVERIFY(lint.waitForFinished(60000));
    // The HTML parser can recover from faults and carry on, so the error output has to be empty as
    // well; the exit code alone would say too little.
    QCOMPARE(QString::fromUtf8(lint.readAllStandardError()), QString());
    QCOMPARE(lint.exitCode(), 0);
}

void TestTableForms::textFileIsTabSeparated()
{
    auto table = newTable(3, 3);
    table->createCell(0, 0)->setValue(QStringLiteral("a"));
    table->createCell(1, 2)->setValue(QStringLiteral("ü"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    QVERIFY(table->saveAsText(path));
    // Unlike plainText for a few cells, the file keeps gaps. Each of the three columns ends in a
    // tab, so row 1 is "a" and three tabs, and row 2 has two tabs before the ü. The empty third
    // row is not written.
    QCOMPARE(fileBytes(path), utf8Bom + QStringLiteral("a\t\t\t\n\t\tü\t\n").toUtf8());
}

void TestTableForms::writeFailure()
{
    auto table = newTable(1, 1);
    QTemporaryDir dir;
    // QFile does not create folders, so opening a file below a missing one fails for all three
    // forms.
    const QString path = dir.filePath(QStringLiteral("missing/folder/t.html"));
    for (int form = 0; form < 3; ++form) {
        try {
            if (form == 0)
                table->saveAsHtml(path);
            else if (form == 1)
                table->saveAsCsv(path);
            else
                table->saveAsText(path);
            // Reached only when the save did not throw. QFAIL returns from the test, so the later
            // forms are not tried then.
            QFAIL("no exception");
        } catch (const Velto::Util::Exception &exception) {
            // The u suffix matters: the value does not fit a signed 32-bit int, and QCOMPARE wants
            // the same type on both sides. Only the start of the message is compared, because the
            // reason after it comes from the system.
            QCOMPARE(exception.code(), 0x80000000u);
            QVERIFY(exception.message().startsWith(
                QStringLiteral("Failed to open file '%1' for writing (reason: '").arg(path)));
        }
    }
}

void TestTableForms::clipboardFormats()
{
    auto table = newTable(3, 3);
    table->createCell(1, 1)->setValue(QStringLiteral("x"));
    QMimeData data;
    const QList<TableCell *> cells = table->cells();
    QVERIFY(writeHtmlMime(&data, table.get(), cells, {}, {}));
    QVERIFY(writeCsvMime(&data, table.get(), cells, {}, {}));
    QVERIFY(writeTextMime(&data, table.get(), cells, {}, {}));
    QVERIFY(hasHtmlMime(&data) && hasCsvMime(&data));
    QVERIFY(data.data(htmlMimeType()).startsWith("<html><table"));
    QCOMPARE(data.data(csvMimeType()), QByteArray(",\n,x\n"));
    QCOMPARE(data.data(textMimeType()), QByteArray("x\t\n"));
    QMimeData empty;
    // Without cells, without a table or without a target the writers return false. The formats are
    // checked at the end because a refused write must leave no empty entry behind that looks like
    // clipboard content.
    QVERIFY(!writeHtmlMime(&empty, table.get(), {}, {}, {}));
    QVERIFY(!writeCsvMime(&empty, nullptr, cells, {}, {}));
    QVERIFY(!writeTextMime(nullptr, table.get(), cells, {}, {}));
    QVERIFY(empty.formats().isEmpty());
}

void TestTableForms::csvLeavesOutHiddenColumnsAndRows()
{
    auto table = newTable(3, 3);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            table->createCell(row, column)->setValue(QStringLiteral("%1%2").arg(row).arg(column));
    }
    table->setColumnVisibility(1, false);
    table->setRowVisibility(2, false);
    const QList<TableRow *> rows { table->row(1), table->row(2) };
    const QList<TableColumn *> columns { table->column(0), table->column(1), table->column(2) };
    // Hidden rows and columns are known from the lists passed in. Column 1 and row 2 are listed
    // and hidden, so they drop out; row 0 is missing from the list but is still written.
    QCOMPARE(csvText(table->cells(), rows, columns), QStringLiteral("00,02\n10,12\n"));
    // With empty lists nothing is known to be hidden, so all nine values appear although the
    // table's settings have not changed.
    QCOMPARE(csvText(table->cells(), {}, {}), QStringLiteral("00,01,02\n10,11,12\n20,21,22\n"));
}

void TestTableForms::readHtml()
{
    QMimeData data;
    data.setHtml(QStringLiteral("<html><body><p>before</p><table cellpadding=\"6\" align=\"center\">"
                                "<tr><td><b>one</b></td><td valign=\"top\">two</td></tr>"
                                "<tr><td colspan=\"2\">wide</td></tr></table></body></html>"));
    TableProperties properties;
    QList<TableCell *> cells;
    QList<TableRow *> rows;
    QList<TableColumn *> columns;
    QVERIFY(readHtmlMime(&data, &properties, cells, rows, columns));
    QCOMPARE(properties.cellPadding(), 6);
    // Three td elements come back as four cells, as the one with colspan 2 stands for two
    // positions in its row. The last cell carries its text.
    QCOMPARE(cells.size(), 4);
    QCOMPARE(cells.at(0)->value().toString(), QStringLiteral("one"));
    QCOMPARE(cells.at(1)->coords(), CellCoords(0, 1));
    QCOMPARE(cells.at(3)->value().toString(), QStringLiteral("wide"));
    QCOMPARE(cells.at(0)->valueType(), 6);
    // The cells read belong to the caller. The list is cleared too, as it would otherwise keep
    // dangling pointers and spoil the isEmpty() check below.
    qDeleteAll(cells);
    cells.clear();

    QMimeData plain;
    plain.setHtml(QStringLiteral("<p>no table</p>"));
    // HTML without a table is read successfully with no cells as the result, while a missing
    // properties target is refused.
    QVERIFY(readHtmlMime(&plain, &properties, cells, rows, columns));
    QVERIFY(cells.isEmpty());
    QVERIFY(!readHtmlMime(&plain, nullptr, cells, rows, columns));
}

void TestTableForms::readCsv()
{
    QMimeData data;
    data.setData(csvMimeType(), "a,\"b,c\"\r\n,\"two\nlines\"\n");
    TableProperties properties;
    QList<TableCell *> cells;
    QList<TableRow *> rows;
    QList<TableColumn *> columns;
    QVERIFY(readCsvMime(&data, &properties, cells, rows, columns));
    // The second line starts with an empty field, which makes no cell, so the third cell is at row
    // 1, column 1. Both CR LF and a plain LF end a row, but the line break and the comma inside
    // quotes belong to the value.
    QCOMPARE(cells.size(), 3);
    QCOMPARE(cells.at(0)->coords(), CellCoords(0, 0));
    QCOMPARE(cells.at(1)->value().toString(), QStringLiteral("b,c"));
    QCOMPARE(cells.at(2)->coords(), CellCoords(1, 1));
    QCOMPARE(cells.at(2)->value().toString(), QStringLiteral("two\nlines"));
    QVERIFY(!cells.at(0)->table());
    qDeleteAll(cells);
    cells.clear();

    QMimeData blank;
    blank.setData(csvMimeType(), ",,\n\n");
    // Unlike HTML without a table, CSV with nothing but separators counts as a failed read, and so
    // does data without the CSV format.
    QVERIFY(!readCsvMime(&blank, &properties, cells, rows, columns));
    QVERIFY(cells.isEmpty());
    QMimeData none;
    QVERIFY(!readCsvMime(&none, &properties, cells, rows, columns));
}

QTEST_MAIN(TestTableForms)
#include "tst_tableforms.moc"
