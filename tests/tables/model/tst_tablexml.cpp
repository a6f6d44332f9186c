// Table files and the table's clipboard format: what is written, what reads back, and how broken,
// hostile or oversized input is refused without touching the table.
#include "foundation/kernel/exception.h"
#include "references/model/bibrefstruct.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablerowcolumn.h"
#include "tables/model/tablexml.h"

#include <QDomDocument>
#include <QElapsedTimer>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace Velto::TableLib;

namespace {

// QSize takes the width first, so columns come before rows here, while createCell() and cellAt()
// take the row first. The table has no parent, which leaves the unique_ptr as its only owner.
std::unique_ptr<Table> newTable(int columns, int rows)
{
    return std::make_unique<Table>(QUuid(), nullptr, QSize(columns, rows));
}

// The result of setContent() is not checked: text that does not parse gives a null element, whose
// attributes and children read as empty, so the comparisons in the tests fail instead of crashing.
// DOM nodes are reference counted, which keeps the returned element usable after the local
// document is gone.
QDomElement rootOf(const QString &xml)
{
    QDomDocument document;
    document.setContent(xml);
    return document.documentElement();
}

// The names are sorted because a DOM attribute map promises no order, so callers must list the
// expected names alphabetically.
QStringList attributeNames(const QDomElement &element)
{
    QStringList names;
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i)
        names.append(attributes.item(i).nodeName());
    names.sort();
    return names;
}

// The "Cells" element as text: rows and columns that already exist keep their ids on reading.
QString cellsOf(const QString &xml)
{
    QString text;
    QTextStream stream(&text);
    // A sheet without "Cells" gives an empty string, and two such sheets would compare equal. The
    // round trip tests therefore also look up the cell they expect.
    rootOf(xml).firstChildElement(QStringLiteral("Cells")).save(stream, 1);
    return text;
}

// Nothing is escaped, so tests can pass in broken markup on purpose. The two-argument arg() fills
// both places in one pass, so a "%1" inside the attributes would stay as it is; callers fill their
// own placeholders first.
QString sheet(const QString &attributes, const QString &content)
{
    return QStringLiteral("<SpreadSheet %1>%2</SpreadSheet>").arg(attributes, content);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in "_data" supplies the rows for the
// test of the same name. Every test builds its own table, so none relies on what another left
// behind.
class TestTableXml : public QObject
{
    Q_OBJECT
private slots:
    void newTableWritesDefaults();
    void wellFormedForXmllint();
    void numberCellRoundTrip();
    void textCellWritesOnlyItsValue();
    void fullCellRoundTrip();
    void writtenFileIsUnchanged();
    void sheetFoundBelowTheNode();
    void loadingReplacesAndLeavesNothingToUndo();
    void missingIdKeepsTheTableId();
    void rowsBeyondTheEnd();
    void loadFromFileErrors();
    void saveToFileFailure();
    void partsBeyondTheLimitsAreLeftOut_data();
    void partsBeyondTheLimitsAreLeftOut();
    void malformedTextReadsNothing_data();
    void malformedTextReadsNothing();
    void cellsOutsideTheGrid();
    void deepNestingIsRefused();
    void nativeTableRoundTrip();
    void nativeTableRejects();
};

// Pins down the smallest file: the sheet's own attributes are written even at their defaults,
// while rows, columns and cells appear only when they hold something of their own.
void TestTableXml::newTableWritesDefaults()
{
    auto table = newTable(3, 2);
    const QDomElement root = rootOf(table->toXmlString());
    QCOMPARE(root.tagName(), QStringLiteral("SpreadSheet"));
    QCOMPARE(root.attribute(QStringLiteral("size")), QStringLiteral("3,2"));
    QCOMPARE(root.attribute(QStringLiteral("defaultalignment")), QStringLiteral("left;vcenter"));
    QCOMPARE(root.attribute(QStringLiteral("borderwidth")), QStringLiteral("1"));
    QCOMPARE(root.attribute(QStringLiteral("cellpadding")), QStringLiteral("4"));
    QCOMPARE(root.attribute(QStringLiteral("bordercolor")), QStringLiteral("#c0c0c0"));
    // Five attributes are checked by value above; the count covers the rest, so an attribute added
    // to or dropped from every file shows up here.
    QCOMPARE(root.attributes().count(), 9);
    const QDomNodeList rows = root.firstChildElement(QStringLiteral("Rows")).childNodes();
    const QDomNodeList columns = root.firstChildElement(QStringLiteral("Columns")).childNodes();
    // Plain rows and columns are made by the size, not written one by one.
    QCOMPARE(rows.count(), 0);
    QCOMPARE(columns.count(), 0);
    // One changed height makes exactly one row worth writing. Since the other row is left out, the
    // entry has to carry its index, and "visible" is absent because the row is still shown.
    table->setRowHeight(1, 30);
    const QDomNodeList sized
        = rootOf(table->toXmlString()).firstChildElement(QStringLiteral("Rows")).childNodes();
    QCOMPARE(sized.count(), 1);
    QCOMPARE(attributeNames(sized.at(0).toElement()), QStringList({ "height", "id", "row" }));
    QCOMPARE(sized.at(0).toElement().attribute(QStringLiteral("row")), QStringLiteral("1"));
    QVERIFY(root.firstChildElement(QStringLiteral("Cells")).childNodes().isEmpty());
    // The children of a missing element are an empty list too, so only this check proves that an
    // empty "Cells" element is really written.
    QVERIFY(!root.firstChildElement(QStringLiteral("Cells")).isNull());
}

// Has a parser other than Qt's judge the output, so that a mistake shared by Qt's writer and
// reader does not go unseen. Where the tool is not installed, the test is skipped, not failed.
void TestTableXml::wellFormedForXmllint()
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        QSKIP("xmllint (libxml2-utils) is not installed");
    auto table = newTable(3, 2);
    // These values hold both kinds of quote, angle brackets, an ampersand and a letter outside
    // ASCII, so escaping in attributes and the file's encoding are both put to use.
    table->createCell(0, 0)->setValue(QStringLiteral("a \"quoted\" <b> & ü"));
    table->createCell(1, 2)->setName(QStringLiteral("x'y"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.xml"));
    QVERIFY(table->saveToFile(path));
    QProcess lint;
    lint.start(xmllint, { QStringLiteral("--noout"), path });
    QVERIFY(lint.waitForFinished(60000));
    QCOMPARE(lint.exitCode(), 0);
    // The exit code alone would not show a message printed with code 0, so the error output must
    // be empty as well.
    QCOMPARE(QString::fromUtf8(lint.readAllStandardError()), QString());
}

// setInput() works out a type from the text, unlike setValue() with a string: "3.5" becomes a
// double, is aligned to the right and gets a display type, and each of these then differs from the
// default and is written.
void TestTableXml::numberCellRoundTrip()
{
    auto table = newTable(3, 2);
    table->createCell(0, 0)->setInput(QStringLiteral("3.5"));
    const QString xml = table->toXmlString();
    const QDomElement cell = rootOf(xml).firstChildElement(QStringLiteral("Cells")).firstChildElement();
    QCOMPARE(attributeNames(cell),
        QStringList({ "alignment", "coords", "displaytype", "id", "value", "valuetype" }));
    QCOMPARE(cell.attribute(QStringLiteral("value")), QStringLiteral("3.5"));
    QCOMPARE(cell.attribute(QStringLiteral("valuetype")), QStringLiteral("double"));
    QCOMPARE(cell.attribute(QStringLiteral("alignment")), QStringLiteral("right;vcenter"));
    QCOMPARE(cell.attribute(QStringLiteral("displaytype")), QStringLiteral("double"));

    // The copy starts with another size than the 3 by 2 source.
    auto copy = newTable(8, 20);
    copy->loadFromXmlString(xml);
    const TableCell *read = copy->cellAt(0, 0);
    QVERIFY(read);
    // The value comes back as the string "3.5", not as a double. What is shown and what is written
    // again must not change through that, which the next checks confirm.
    QCOMPARE(read->value().userType(), int(QMetaType::QString));
    QCOMPARE(read->value().toString(), QStringLiteral("3.5"));
    QCOMPARE(read->displayText(), QStringLiteral("3.5"));
    QCOMPARE(cellsOf(copy->toXmlString()), cellsOf(xml));
}

// Cell attributes that still have their default are left out, so a plain text cell needs just its
// place, id and value. Coordinates in the file use letters and count from one: row 1, column 1 is
// "B2".
void TestTableXml::textCellWritesOnlyItsValue()
{
    auto table = newTable(2, 2);
    table->createCell(1, 1)->setValue(QStringLiteral("x"));
    const QDomElement cell
        = rootOf(table->toXmlString()).firstChildElement(QStringLiteral("Cells")).firstChildElement();
    QCOMPARE(attributeNames(cell), QStringList({ "coords", "id", "value" }));
    QCOMPARE(cell.attribute(QStringLiteral("coords")), QStringLiteral("B2"));
}

// Gives one cell a value other than the default for each property set here, together with some
// table, row and column settings. A property that is written but not read back, or the reverse,
// makes the two "Cells" texts differ.
void TestTableXml::fullCellRoundTrip()
{
    auto table = newTable(4, 4);
    table->setDefaultColor(Qt::darkGreen);
    table->setCellPadding(7);
    table->setRowHeight(2, 40);
    table->setColumnVisibility(1, false);
    TableCell *cell = table->createCell(1, 1);
    cell->setValue(QStringLiteral("text"));
    // From row 1 and column 1 the cell covers rows 1 to 2 and columns 1 to 3, which just fits the
    // 4 by 4 grid, so the spans need no shortening.
    cell->setRowSpan(2);
    cell->setColSpan(3);
    cell->setName(QStringLiteral("total"));
    cell->setLocked(true);
    cell->setHidden(true);
    cell->setColor(Qt::red);
    cell->setBackgroundColor(Qt::yellow);
    cell->setFont(QFont(QStringLiteral("Courier"), 13));
    cell->setFormatString(QStringLiteral("0.00"));
    cell->setInputMask(QStringLiteral("999"));
    cell->setAlignment(Velto::Global::Enums::Alignment(2 | 32));
    cell->setFrameStyle(1 | 2 | 256);
    cell->setDisplayType(8);
    Velto::BibRefLib::BibRefStruct ref;
    ref.setRefType(1);
    ref.setFieldValue(1, QStringLiteral("Quist"));
    cell->setBibRef(ref);
    const QString xml = table->toXmlString();
    const QDomElement element = rootOf(xml).firstChildElement(QStringLiteral("Cells")).firstChildElement();
    QCOMPARE(element.attribute(QStringLiteral("islocked")), QStringLiteral("true"));
    QVERIFY(!element.firstChildElement(QStringLiteral("BibRef")).isNull());

    // The copy is smaller than the sheet, so row 2 and the spanned columns exist in it only if the
    // written size is applied.
    auto copy = newTable(2, 2);
    copy->loadFromXmlString(xml);
    QCOMPARE(cellsOf(copy->toXmlString()), cellsOf(xml));
    const TableCell *read = copy->cellAt(1, 1);
    QVERIFY(read);
    // Comparing text could miss something that neither side writes, so the main properties are
    // also read through the cell and the table. The ids of both must be those of the source.
    QCOMPARE(read->uuid(), cell->uuid());
    QCOMPARE(read->bibRef(), ref);
    QCOMPARE(read->frameStyle(), 1 | 2 | 256);
    QCOMPARE(copy->rowHeight(2), 40);
    QVERIFY(!copy->isColumnVisible(1));
    QCOMPARE(copy->cellPadding(), 7);
    QCOMPARE(copy->uuid(), table->uuid());
}

// Reads a stored file and saves it again; apart from row and column ids the text must match
// exactly, including the order of attributes and the white space. A change in the writer's layout
// therefore fails here even when the new file would still read correctly.
void TestTableXml::writtenFileIsUnchanged()
{
    const QString fixture = QStringLiteral(VELTO_TEST_DATA_DIR "/tables/written.xml");
    QFile stored(fixture);
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("again.xml"));
    // An empty QSize gives the table no grid of its own, so the rows and columns come from the
    // file.
    Table table(QUuid(), nullptr, QSize());
    table.loadFromFile(fixture);
    table.saveToFile(path);
    QFile again(path);
    QVERIFY(again.open(QIODevice::ReadOnly));
    // Rows and columns that reading makes get new ids.
    const QRegularExpression rowColumnId(QStringLiteral("(<(Row|Column) id=\")[^\"]*"));
    // Both texts lose the same part: <Row id="abc" row="1"> becomes <Row id="" row="1">. The
    // pattern needs the id to be the first attribute after the tag name. Cell ids and the id of
    // the sheet stay in the comparison.
    const QString expected = QString::fromUtf8(stored.readAll()).replace(rowColumnId, QStringLiteral("\\1"));
    QCOMPARE(QString::fromUtf8(again.readAll()).replace(rowColumnId, QStringLiteral("\\1")), expected);
}

// The sheet may sit at some depth in a larger document and after other elements; readXml() gets
// the whole document and has to find it. "C4" is the third column and fourth row, hence cellAt(3,
// 2).
void TestTableXml::sheetFoundBelowTheNode()
{
    auto table = newTable(2, 2);
    QDomDocument document;
    document.setContent(QStringLiteral("<doc><idea><x/>")
        + sheet(QStringLiteral("size=\"5,6\""),
            QStringLiteral("<Cells><Cell coords=\"C4\" value=\"deep\"/></Cells>"))
        + QStringLiteral("</idea></doc>"));
    table->readXml(document);
    QCOMPARE(table->columnCount(), 5);
    QCOMPARE(table->rowCount(), 6);
    QCOMPARE(table->cellAt(3, 2)->value().toString(), QStringLiteral("deep"));
}

void TestTableXml::loadingReplacesAndLeavesNothingToUndo()
{
    auto table = newTable(8, 20);
    table->createCell(0, 0)->setValue(QStringLiteral("old"));
    table->createCell(5, 5)->setValue(QStringLiteral("old too"));
    // The spies are made after the two old cells are filled, so what they record comes from
    // loading and from the later edit.
    QSignalSpy reset(table.get(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(table.get(), &Table::cellValueChanged);
    table->loadFromXmlString(sheet(QStringLiteral("size=\"3,2\""),
        QStringLiteral("<Cells><Cell coords=\"B2\" value=\"new\"/></Cells>")));
    // Loading replaces instead of merging: the cell at (0, 0) goes although the new grid has room
    // for it, and the one at (5, 5) goes with its row and column.
    QCOMPARE(table->cells().size(), 1);
    QCOMPARE(table->cellAt(1, 1)->value().toString(), QStringLiteral("new"));
    QCOMPARE(table->columnCount(), 3);
    QCOMPARE(table->rowCount(), 2);
    // Views learn of the load through a model reset, not through a signal for each cell, and the
    // steps recorded before it are gone. Undoing one of those on the new contents would act on
    // cells that no longer exist.
    QVERIFY(!table->canUndo());
    QVERIFY(changes.isEmpty());
    QVERIFY(!reset.isEmpty());
    // With no steps left, undo must do nothing; above all it must not bring back the old cells.
    table->undo();
    QCOMPARE(table->cells().size(), 1);
    QVERIFY(!table->cellAt(0, 0));
    // The table edits on normally afterwards.
    table->cellAt(1, 1)->setValue(QStringLiteral("edited"));
    QVERIFY(table->canUndo());
    // Exactly one signal: what loading holds back must be switched on again afterwards, and the
    // edit is not reported twice.
    QCOMPARE(changes.size(), 1);
}

// The id changes only when the sheet brings a readable one. A missing id and one that does not
// parse both leave the table's own in place, so it never ends up with a null id.
void TestTableXml::missingIdKeepsTheTableId()
{
    auto table = newTable(2, 2);
    const QUuid id = table->uuid();
    table->loadFromXmlString(sheet(QString(), QString()));
    QCOMPARE(table->uuid(), id);
    table->loadFromXmlString(sheet(QStringLiteral("id=\"not an id\""), QString()));
    QCOMPARE(table->uuid(), id);
    const QUuid other = QUuid::createUuid();
    table->loadFromXmlString(
        sheet(QStringLiteral("id=\"%1\"").arg(other.toString(QUuid::WithoutBraces)), QString()));
    QCOMPARE(table->uuid(), other);
    // Lookup by id has to follow the change, or items could no longer be found under the id that
    // was read.
    QCOMPARE(table->findItem(other), table.get());
}

// The sheet has rows 0 and 1. An entry for row 2 comes right after the last one, so the row is
// added with its id, height and visibility. Row 900000 would leave a gap and row -4 cannot exist,
// so both are dropped and the count ends at 3.
void TestTableXml::rowsBeyondTheEnd()
{
    auto table = newTable(2, 2);
    const QUuid id = QUuid::createUuid();
    table->loadFromXmlString(sheet(QStringLiteral("size=\"2,2\""),
        QStringLiteral("<Rows><Row row=\"2\" id=\"%1\" height=\"33\" visible=\"false\"/>"
                       "<Row row=\"900000\" height=\"5\"/><Row row=\"-4\" height=\"5\"/></Rows>")
            .arg(id.toString(QUuid::WithoutBraces))));
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->row(2)->uuid(), id);
    QCOMPARE(table->rowHeight(2), 33);
    QVERIFY(!table->isRowVisible(2));
    // A row without a height of its own reports -1. This also shows that the height 5 from the
    // dropped entries did not land on the first row.
    QCOMPARE(table->rowHeight(0), -1);
}

// A file that cannot be parsed and one that cannot be opened both throw, each with its own
// message, and the cell made beforehand must survive both attempts.
void TestTableXml::loadFromFileErrors()
{
    QTemporaryDir dir;
    auto table = newTable(3, 3);
    table->createCell(0, 0)->setValue(QStringLiteral("kept"));
    const QString broken = dir.filePath(QStringLiteral("broken.xml"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<SpreadSheet");
    // The text has to be on disk before loadFromFile() opens the same path.
    file.close();
    try {
        table->loadFromFile(broken);
        QFAIL("no exception");
    } catch (const Velto::Util::Exception &exception) {
        QCOMPARE(exception.code(), 0x80000000u);
        QVERIFY2(exception.message().startsWith(
                     QStringLiteral("Failed to parse file '%1' for (reason: '").arg(broken)),
            qPrintable(exception.message()));
        QVERIFY(exception.message().contains(QStringLiteral("' line: 1 column: ")));
    }
    const QString missing = dir.filePath(QStringLiteral("missing.xml"));
    try {
        table->loadFromFile(missing);
        QFAIL("no exception");
    } catch (const Velto::Util::Exception &exception) {
        QVERIFY(exception.message().startsWith(
            QStringLiteral("Failed to open file '%1' for reading (reason: '").arg(missing)));
    }
    QCOMPARE(table->cellAt(0, 0)->value().toString(), QStringLiteral("kept"));
    QCOMPARE(table->rowCount(), 3);
}

// Saving does not create missing folders; it throws with the path in the message, so a caller can
// tell the user which file was not written.
void TestTableXml::saveToFileFailure()
{
    QTemporaryDir dir;
    auto table = newTable(1, 1);
    const QString path = dir.filePath(QStringLiteral("no/such/folder/t.xml"));
    try {
        table->saveToFile(path);
        QFAIL("no exception");
    } catch (const Velto::Util::Exception &exception) {
        QVERIFY(exception.message().startsWith(
            QStringLiteral("Failed to open file '%1' for writing (reason: '").arg(path)));
    }
}

void TestTableXml::partsBeyondTheLimitsAreLeftOut_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QSize>("size");
    // Each side of the size is held to its own maximum, without refusing the sheet.
    QTest::newRow("size") << sheet(QStringLiteral("size=\"100000000,100000000\""), QString())
                          << QSize(maxTableColumns, maxTableRows);
    // One column too many: the width is cut to the maximum and the height of 1 stays.
    QTest::newRow("columns") << sheet(QStringLiteral("size=\"16385,1\""), QString())
                             << QSize(maxTableColumns, 1);
    QTest::newRow("cell row") << sheet(QString(),
        QStringLiteral(
            "<Cells><Cell coords=\"A99999999\" value=\"x\"/><Cell coords=\"B2\" value=\"in\"/></Cells>"))
                              << QSize(2, 2);
    // Column letters count in base 26, so XFE is 24 * 676 + 6 * 26 + 5 = 16385, one past the last
    // column. The cell is dropped, and "B2" alone makes the grid 2 by 2.
    QTest::newRow("cell column") << sheet(QString(),
        QStringLiteral(
            "<Cells><Cell coords=\"XFE1\" value=\"x\"/><Cell coords=\"B2\" value=\"in\"/></Cells>"))
                                 << QSize(2, 2);
    // Row indexes count from zero, so 1048576 would be row number 1048577. Nothing else is in the
    // sheet, so the table stays without rows or columns.
    QTest::newRow("row index") << sheet(
        QString(), QStringLiteral("<Rows><Row row=\"1048576\" height=\"9\"/></Rows>"))
                               << QSize(0, 0);
    QTest::newRow("column index") << sheet(
        QString(), QStringLiteral("<Columns><Column column=\"99999999\" width=\"9\"/></Columns>"))
                                  << QSize(0, 0);
}

void TestTableXml::partsBeyondTheLimitsAreLeftOut()
{
    // Such a file opens, so it must save: what lies beyond the largest grid is left out and the rest read.
    QFETCH(QString, xml);
    QFETCH(QSize, size);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(xml.toUtf8());
    file.close();
    Table table(QUuid(), nullptr, QSize());
    table.loadFromFile(path);
    QCOMPARE(QSize(table.columnCount(), table.rowCount()), size);
    // In the rows of the test data that have cells, only the one marked "in" may be left; the
    // others have no cells and pass through the loop without a check.
    for (const TableCell *cell : table.cells())
        QCOMPARE(cell->displayText(), QStringLiteral("in"));
    const QString written = table.toXmlString();
    Table again(QUuid(), nullptr, QSize());
    again.loadFromXmlString(written);
    // Writing, reading and writing again must give the same text, which shows that the limited
    // table is itself a valid one to store.
    QCOMPARE(again.toXmlString(), written);
}

// In each row the text begins with something readable, such as a complete start tag with a size,
// so a reader that applied what it saw before the error would be caught.
void TestTableXml::malformedTextReadsNothing_data()
{
    QTest::addColumn<QString>("xml");
    QTest::newRow("broken after the sheet") << QStringLiteral("<SpreadSheet size=\"2,2\"><Cells></Rows>");
    QTest::newRow("undeclared entity")
        << sheet(QString(), QStringLiteral("<Cells><Cell coords=\"A1\" value=\"&v;\"/></Cells>"));
    QTest::newRow("repeated attribute") << sheet(QStringLiteral("size=\"2,2\" size=\"4,4\""), QString());
}

// loadFromXmlString() does not throw on such text, unlike loadFromFile(), so the unchanged table
// is the only sign. The same text under the clipboard's root name must make readNativeTable()
// return false.
void TestTableXml::malformedTextReadsNothing()
{
    QFETCH(QString, xml);
    auto table = newTable(3, 3);
    table->createCell(0, 0)->setValue(QStringLiteral("kept"));
    const QString before = table->toXmlString();
    table->loadFromXmlString(xml);
    QCOMPARE(table->toXmlString(), before);
    QMimeData data;
    data.setData(nativeTableMimeType(),
        xml.replace(QLatin1String("SpreadSheet"), QLatin1String("NativeTable")).toUtf8());
    TableProperties properties;
    QList<TableCell *> cells;
    QList<TableRow *> rows;
    QList<TableColumn *> columns;
    QVERIFY(!readNativeTable(&data, &properties, cells, rows, columns));
}

// "A0" has no row above the first to go to, and a cell without coordinates has no place, so three
// cells remain. "E7" grows the grid to 5 columns and 7 rows, and the spans are then held to that
// size.
void TestTableXml::cellsOutsideTheGrid()
{
    auto table = newTable(2, 2);
    table->loadFromXmlString(sheet(QStringLiteral("size=\"2,2\""),
        QStringLiteral("<Cells><Cell coords=\"A0\" value=\"above\"/><Cell coords=\"E7\" value=\"grows\"/>"
                       "<Cell coords=\"A1\" rowspan=\"-5\" colspan=\"2000000000\" value=\"a\"/>"
                       "<Cell coords=\"B2\" rowspan=\"99999\" value=\"b\"/><Cell value=\"no coords\"/>"
                       "</Cells>")));
    QCOMPARE(table->cells().size(), 3);
    QCOMPARE(table->columnCount(), 5);
    QCOMPARE(table->rowCount(), 7);
    // A negative span becomes 1. The huge column span from column 0 is cut to the 5 columns there
    // are, and the row span from row 1 to the 6 rows from there to the end.
    QCOMPARE(table->cellAt(0, 0)->rowSpan(), 1);
    QCOMPARE(table->cellAt(0, 0)->colSpan(), 5);
    QCOMPARE(table->cellAt(1, 1)->rowSpan(), 6);
}

// Code that calls itself once per nested element could run out of stack at this depth, so all
// three ways in must turn the text down: the string quietly, the file with an exception and the
// clipboard with false.
void TestTableXml::deepNestingIsRefused()
{
    auto table = newTable(2, 2);
    QString xml;
    const int depth = 100000;
    xml.reserve(depth * 30);
    for (int i = 0; i < depth; ++i)
        xml += QLatin1String("<SpreadSheet size=\"4,4\">");
    for (int i = 0; i < depth; ++i)
        xml += QLatin1String("</SpreadSheet>");
    table->loadFromXmlString(xml);
    // Each of the nested sheets asks for 4 columns, so 2 means that none of them was applied.
    QCOMPARE(table->columnCount(), 2);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("deep.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(xml.toUtf8());
    file.close();
    QVERIFY_EXCEPTION_THROWN(table->loadFromFile(path), Velto::Util::Exception);

    QMimeData data;
    data.setData(nativeTableMimeType(),
        xml.replace(QLatin1String("SpreadSheet"), QLatin1String("NativeTable")).toUtf8());
    TableProperties properties;
    QList<TableCell *> cells;
    QList<TableRow *> rows;
    QList<TableColumn *> columns;
    QVERIFY(!readNativeTable(&data, &properties, cells, rows, columns));
}

// Copies rows 5 and 6 with all three columns. Row entries are numbered within the copied range, so
// row 5 is written as 0, while the cells keep their coordinates from the source table.
void TestTableXml::nativeTableRoundTrip()
{
    auto table = newTable(3, 8);
    table->setBorderColor(Qt::blue);
    table->createCell(5, 0)->setValue(QStringLiteral("five"));
    table->createCell(6, 2)->setInput(QStringLiteral("2.25"));
    table->setRowHeight(6, 44);
    table->setColumnVisibility(2, false);
    QMimeData data;
    QList<TableRow *> copiedRows { table->row(5), table->row(6) };
    QList<TableColumn *> copiedColumns { table->column(0), table->column(1), table->column(2) };
    QVERIFY(writeNativeTable(&data, table.get(), table->cells(), copiedRows, copiedColumns));
    QVERIFY(hasNativeTable(&data));
    const QDomElement root = rootOf(QString::fromUtf8(data.data(nativeTableMimeType())));
    QCOMPARE(root.tagName(), QStringLiteral("NativeTable"));
    // The clipboard's root is bare: table settings go into a "TableProperties" child instead of
    // attributes as in a file.
    QCOMPARE(root.attributes().count(), 0);
    QCOMPARE(root.firstChildElement().tagName(), QStringLiteral("TableProperties"));
    QCOMPARE(
        root.firstChildElement(QStringLiteral("Rows")).firstChildElement().attribute(QStringLiteral("row")),
        QStringLiteral("0"));

    TableProperties properties;
    QList<TableCell *> cells;
    // The list starts with a row in it to show that reading replaces what the list holds: two rows
    // come out, not three.
    QList<TableRow *> rows { new TableRow(nullptr, QUuid::createUuid()) };
    QList<TableColumn *> columns;
    QVERIFY(readNativeTable(&data, &properties, cells, rows, columns));
    QCOMPARE(properties.borderColor(), QColor(Qt::blue));
    QCOMPARE(cells.size(), 2);
    QCOMPARE(cells.at(0)->coords(), CellCoords(5, 0));
    QCOMPARE(cells.at(1)->displayText(), QStringLiteral("2.25"));
    // The cells read belong to no table, so the caller has to put them into one or delete them, as
    // the end of this test does with the rows and columns too.
    QVERIFY(!cells.at(0)->table());
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(1)->size(), 44);
    QCOMPARE(columns.size(), 3);
    QVERIFY(!columns.at(2)->isVisible());
    qDeleteAll(cells);
    qDeleteAll(rows);
    qDeleteAll(columns);
}

// Data without the native format and native data that breaks off both return false and leave the
// lists empty, so a caller can go on to another format.
void TestTableXml::nativeTableRejects()
{
    TableProperties properties;
    QList<TableCell *> cells;
    QList<TableRow *> rows;
    QList<TableColumn *> columns;
    QMimeData html;
    html.setHtml(QStringLiteral("<table><tr><td>x</td></tr></table>"));
    QVERIFY(!readNativeTable(&html, &properties, cells, rows, columns));
    QVERIFY(cells.isEmpty() && rows.isEmpty() && columns.isEmpty());
    QVERIFY(!readNativeTable(&html, nullptr, cells, rows, columns));

    QMimeData broken;
    broken.setData(nativeTableMimeType(), "<NativeTable><Cells><Cell coords=\"A1\"");
    QVERIFY(!readNativeTable(&broken, &properties, cells, rows, columns));
    QVERIFY(cells.isEmpty());

    QMimeData out;
    auto table = newTable(1, 1);
    // With no cells, rows or columns to copy nothing is written, and a null target is refused. In
    // both cases the data must not claim the native format, or a later paste would find it and
    // read nothing.
    QVERIFY(!writeNativeTable(&out, table.get(), {}, {}, {}));
    QVERIFY(!writeNativeTable(nullptr, table.get(), table->cells(), {}, {}));
    QVERIFY(!out.hasFormat(nativeTableMimeType()));
}

// QFont and the other GUI types used above need the application object that this macro creates.
// The moc file is included because the test class is declared in a source file, not in a header.
QTEST_MAIN(TestTableXml)
#include "tst_tablexml.moc"
