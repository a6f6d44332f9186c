// Cells: typed input, alignment merging, the undo commands of each property and the change reports.
#include "tables/model/cellvaluetypes.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablecellops.h"

#include <QUndoStack>
#include <QtTest>

using namespace Velto::TableLib;
using Velto::Global::Enums;

namespace {

// Turns a plain integer into the alignment type, so the tests can write combined values such as
// 130 = 128 + 2 and compare the result as an int. The bits are passed on without any check.
Enums::Alignment align(int flags)
{
    return Enums::Alignment(flags);
}

// Finds the undo stack by searching the table's QObject children, which lets the tests count and
// inspect commands without changing them. The result is null if there is no such child, and the
// callers use it unchecked.
const QUndoStack *stackOf(const Table &table)
{
    return table.findChild<QUndoStack *>();
}

// The table's signals in the order they were emitted; dataChanged with its roles.
class SignalLog : public QObject
{
public:
    // Connects to the table's signals by walking its meta-object, so a signal added to Table later
    // is recorded without a change here. A log must be created after the setup whose signals
    // should stay out of it, and after the table, so that it is destroyed first.
    explicit SignalLog(Table *table)
    {
        const QMetaObject *meta = table->metaObject();
        // Starting at QObject's method count leaves out QObject's own signals, such as destroyed,
        // but keeps those inherited from the item model classes.
        for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            // dataChanged is left out here because record() takes no arguments and would lose the
            // roles. Without this test each emission would be logged twice, once without its
            // roles.
            if (method.methodType() == QMetaMethod::Signal && method.name() != "dataChanged")
                connect(table, method, this, metaObject()->method(metaObject()->indexOfSlot("record()")));
        }
        connect(table, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &, const QModelIndex &, const QVector<int> &roles) {
                QStringList parts;
                for (int role : roles)
                    parts.append(QString::number(role));
                // Roles are joined in the order they were emitted, so a report for roles 0 and 6
                // becomes "dataChanged:0,6". A reordered role list therefore fails a comparison
                // too.
                names.append(QStringLiteral("dataChanged:") + parts.join(QLatin1Char(',')));
            });
    }
    QStringList names;

private:
    Q_OBJECT
private slots:
    // One slot serves every connected signal and asks Qt which one called it. sender() and
    // senderSignalIndex() are valid only while a signal is being delivered, so this must not be
    // called directly.
    void record()
    {
        const QMetaMethod signal = sender()->metaObject()->method(senderSignalIndex());
        names.append(QString::fromLatin1(signal.name()));
    }
};

} // namespace

// Qt Test runs the private slots in the order declared here, and feeds a test from the slot of the
// same name ending in _data. Every test builds its own table or cell, so none depends on what an
// earlier one left behind.
class TestTableCell : public QObject
{
    Q_OBJECT
private slots:
    void newCellDefaults();
    void setInput_data();
    void setInput();
    void alignmentMerging();
    void alignmentUndoRestoresSingleFlags();
    void spansBelowOneAndUnchangedValuesPushNothing();
    void commandsHaveTheirTextsAndIds();
    void commandsNeverMerge();
    void reportsInOrder_data();
    void reportsInOrder();
    void silentProperties();
    void nothingReportedWhenNotLive();
    void detachedCellAppliesAtOnce();
    void displayText();
    void valuesKeepTheirKind();
    void namesAreFoundAndUnique();
    void deletedCellComesBackWhole();
    void copyFromTakesEveryProperty();
};

void TestTableCell::newCellDefaults()
{
    Table table(QUuid(), nullptr, QSize(3, 2));
    TableCell *cell = table.createCell(1, 1);
    QVERIFY(cell);
    QCOMPARE(cell->coords(), CellCoords(1, 1));
    QCOMPARE(cell->colSpan(), 1);
    QCOMPARE(cell->rowSpan(), 1);
    // The value is a null variant although the value type is already string: the type is a default
    // of its own and is not derived from the value.
    QVERIFY(cell->value().isNull());
    QCOMPARE(cell->valueType(), int(ValueString));
    QCOMPARE(cell->displayType(), int(DisplayString));
    // Neither 130 nor 132, the alignments that typed input gives, so setInput() can show that undo
    // brings back this default.
    QCOMPARE(int(cell->alignment()), 12);
    QCOMPARE(cell->frameStyle(), 1);
    QCOMPARE(cell->color(), QColor(Qt::black));
    QCOMPARE(cell->backgroundColor(), QColor(Qt::transparent));
    QCOMPARE(cell->font().family(), QStringLiteral("Arial"));
    QVERIFY(cell->isLive());
    // Creating a cell where one exists returns that same cell, so pointers to it stay usable. The
    // overload taking CellCoords reaches the same cell as the one taking two ints.
    QCOMPARE(table.createCell(CellCoords(1, 1)), cell);
    QCOMPARE(table.undoText(), QStringLiteral("create cell"));
}

// Each row gives the typed text and the state expected after it. Numbers and formulas end at 132 =
// 128 + 4, text and dates at 130 = 128 + 2, so only the horizontal part depends on the kind of
// input.
void TestTableCell::setInput_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("valueType");
    QTest::addColumn<int>("displayType");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("formula");
    QTest::newRow("decimal point") << "3.5" << 0 << 0 << 132 << QVariant(3.5) << QString();
    QTest::newRow("integer") << "7" << 1 << 1 << 132 << QVariant(7) << QString();
    // The comma is not read as a decimal separator, so the input stays text with its characters
    // unchanged.
    QTest::newRow("decimal comma is text")
        << "3,5" << 6 << 5 << 130 << QVariant(QStringLiteral("3,5")) << QString();
    // The formula is evaluated at once: an empty A1 reads 0.
    QTest::newRow("formula") << "=A1+1" << 7 << 0 << 132 << QVariant(1.0) << "=A1+1";
    // This is the default text form of QDate, with English day and month names. The stored value
    // must be a real QDate, not the typed string.
    QTest::newRow("date") << "Sat Mar 2 2024" << 3 << 2 << 130 << QVariant(QDate(2024, 3, 2)) << QString();
    QTest::newRow("text") << "total" << 6 << 5 << 130 << QVariant(QStringLiteral("total")) << QString();
}

// Runs once per data row and checks that one input sets value, value type, display type, alignment
// and formula together, as a single undo step.
void TestTableCell::setInput()
{
    QFETCH(QString, input);
    QFETCH(int, valueType);
    QFETCH(int, displayType);
    QFETCH(int, alignment);
    QFETCH(QVariant, value);
    QFETCH(QString, formula);
    Table table(QUuid(), nullptr, QSize(3, 2));
    TableCell *cell = table.createCell(1, 1);
    // Creating the cell has already pushed a step, so the count is taken here and later checks are
    // relative to it.
    const int steps = stackOf(table)->count();
    cell->setInput(input);
    QCOMPARE(cell->valueType(), valueType);
    QCOMPARE(cell->displayType(), displayType);
    QCOMPARE(int(cell->alignment()), alignment);
    QCOMPARE(cell->value(), value);
    // Compared separately because variants of different types can compare equal after conversion.
    // Without this line a 7 stored as text could pass for the number 7.
    QCOMPARE(cell->value().userType(), value.userType());
    QCOMPARE(cell->formula(), formula);
    // Exactly one step for up to five changed properties. If each property pushed its own command,
    // the single undo below would restore only the last of them.
    QCOMPARE(stackOf(table)->count(), steps + 1);
    QCOMPARE(table.undoText(), QStringLiteral("set cell value"));

    // The same input again changes nothing and leaves no step.
    cell->setInput(input);
    QCOMPARE(stackOf(table)->count(), steps + 1);

    table.undo();
    QCOMPARE(cell->valueType(), int(ValueString));
    QCOMPARE(cell->displayType(), int(DisplayString));
    QCOMPARE(int(cell->alignment()), 12);
    QVERIFY(cell->value().isNull());
    // The formula must be null again as it was before the input, which is stricter than being
    // empty.
    QVERIFY(cell->formula().isNull());
}

// A single flag replaces only the part of the alignment it belongs to, horizontal or vertical, and
// the other part is kept.
void TestTableCell::alignmentMerging()
{
    Table table(QUuid(), nullptr, QSize(3, 2));
    TableCell *cell = table.createCell(0, 0);
    cell->setAlignment(align(130));
    const int steps = stackOf(table)->count();
    // 4 replaces the horizontal 2 and keeps the vertical 128: 130 becomes 4 + 128 = 132.
    cell->setAlignment(align(4));
    QCOMPARE(int(cell->alignment()), 132);
    // 64 replaces the vertical 128 and keeps the horizontal 4: 132 becomes 64 + 4 = 68.
    cell->setAlignment(align(64));
    QCOMPARE(int(cell->alignment()), 68);
    QCOMPARE(table.undoText(), QStringLiteral("change cell alignment"));
    table.undo();
    table.undo();
    QCOMPARE(int(cell->alignment()), 130);
    // Undo moves the stack's index back but keeps the undone commands, so the index is compared
    // here, not the count.
    QCOMPARE(stackOf(table)->index(), steps);

    // Left is already the horizontal part of 130: no step.
    const int kept = stackOf(table)->count();
    cell->setAlignment(align(2));
    QCOMPARE(int(cell->alignment()), 130);
    QCOMPARE(stackOf(table)->count(), kept);
    // Pushing any command discards the undone ones. That redo is still possible proves that the
    // unchanged alignment pushed nothing at all.
    QVERIFY(table.canRedo());

    // A combination or none is stored whole.
    cell->setAlignment(align(66));
    QCOMPARE(int(cell->alignment()), 66);
    // If 1 were merged into 66, part of the old value would survive. The result is exactly 1.
    cell->setAlignment(align(1));
    QCOMPARE(int(cell->alignment()), 1);
    table.undo();
    table.undo();
    QCOMPARE(int(cell->alignment()), 130);
}

void TestTableCell::alignmentUndoRestoresSingleFlags()
{
    // A cell whose alignment is a single flag: undo must bring back that flag alone, not merge it with
    // the part the later edit added.
    Table table(QUuid(), nullptr, QSize(3, 2));
    TableCell *cell = table.createCell(0, 0);
    // Starting from 12, the single flag 2 is stored alone, because 12 contributes no vertical part
    // that would be kept.
    cell->setAlignment(align(2));
    QCOMPARE(int(cell->alignment()), 2);
    cell->setAlignment(align(128));
    QCOMPARE(int(cell->alignment()), 130);
    // The undo has to write the old value directly. Passed through the merging of setAlignment(),
    // the old 2 would be combined with the present 128 and leave 130.
    table.undo();
    QCOMPARE(int(cell->alignment()), 2);
    table.undo();
    QCOMPARE(int(cell->alignment()), 12);
    table.redo();
    table.redo();
    QCOMPARE(int(cell->alignment()), 130);
}

// A setter pushes a command only for a valid value that differs from the current one. Otherwise
// the user would meet undo steps that change nothing.
void TestTableCell::spansBelowOneAndUnchangedValuesPushNothing()
{
    Table table(QUuid(), nullptr, QSize(3, 2));
    TableCell *cell = table.createCell(0, 0);
    const int steps = stackOf(table)->count();
    // Spans start at 1, so 0 and -1 are ignored without becoming 1 through a command. The calls
    // after these two pass values the cell already has.
    cell->setColSpan(0);
    cell->setRowSpan(-1);
    cell->setColSpan(1);
    cell->setColor(Qt::black);
    cell->setLocked(false);
    cell->setCoords(0, 0);
    cell->setFontItalic(false);
    cell->setBibRef(Velto::BibRefLib::BibRefStruct());
    QCOMPARE(stackOf(table)->count(), steps);
    cell->setColSpan(2);
    cell->setRowSpan(3);
    QCOMPARE(cell->colSpan(), 2);
    QCOMPARE(cell->rowSpan(), 3);
    QCOMPARE(table.undoText(), QStringLiteral("change row span"));
    table.undo();
    QCOMPARE(table.undoText(), QStringLiteral("change column span"));
    // With the row span undone, the cell at row 0, column 0 still covers two columns, so the last
    // used position is row 0, column 1. A row span left at 3 would give row 2.
    QCOMPARE(table.usedExtent(), CellCoords(0, 1));
}

// Runs one edit for each command in the list and checks the newest entry on the stack. Anyone who
// changes an id, class name or text of a command must change its row here as well.
void TestTableCell::commandsHaveTheirTextsAndIds()
{
    Table table(QUuid(), nullptr, QSize(3, 2));
    TableCell *cell = table.createCell(0, 0);
    Velto::BibRefLib::BibRefStruct ref;
    // A default reference equals what the cell already holds and would push nothing, so the type
    // is set to make it differ. The unusual font size below serves the same purpose.
    ref.setRefType(2);
    QFont font = cell->font();
    font.setPointSize(31);
    struct Expected
    {
        std::function<void()> edit;
        int typeId;
        const char *className;
        const char *text;
    };
    // The edits run in this order on one table, so later rows rely on earlier ones: the cell at
    // (1, 0) is created just before it is deleted. Each edit must change something at its turn, or
    // the count check fails.
    const QList<Expected> table16 {
        { [&] { cell->setCoords(2, 2); }, 33, "TableCellCoordsOp", "change cell coordinates" },
        { [&] { cell->setColSpan(2); }, 34, "TableCellColSpanOp", "change column span" },
        { [&] { cell->setRowSpan(2); }, 35, "TableCellRowSpanOp", "change row span" },
        { [&] { cell->setValue(5); }, 36, "TableCellValueOp", "change cell value" },
        { [&] { cell->setFormula("=1"); }, 37, "TableCellFormulaOp", "change cell formula" },
        { [&] { cell->setName("n"); }, 38, "TableCellNameOp", "change cell name" },
        { [&] { cell->setLocked(true); }, 39, "TableCellIsLockedOp", "lock/unlock cell" },
        { [&] { cell->setHidden(true); }, 40, "TableCellIsHiddenOp", "hide/show cell" },
        { [&] { cell->setColor(Qt::red); }, 41, "TableCellColorOp", "change cell foreground color" },
        { [&] { cell->setBackgroundColor(Qt::red); }, 42, "TableCellBackgroundColorOp",
            "change cell background color" },
        { [&] { cell->setFont(font); }, 43, "TableCellFontOp", "change cell font" },
        { [&] { cell->setFormatString("0.00"); }, 44, "TableCellFormatStringOp",
            "change cell format string" },
        { [&] { cell->setInputMask("999"); }, 45, "TableCellInputMaskOp", "change cell input mask" },
        { [&] { cell->setAlignment(align(16)); }, 46, "TableCellAlignmentOp", "change cell alignment" },
        { [&] { cell->setFrameStyle(2); }, 47, "TableCellFrameStyleOp", "change cell frame style" },
        { [&] { cell->setBibRef(ref); }, 48, "TableCellBibRefOp", "change cell bibliographic reference" },
        { [&] { cell->setDisplayType(8); }, 49, "TableCellDisplayTypeOp", "change cell display type" },
        { [&] { cell->setValueType(2); }, 50, "TableCellValueTypeOp", "change cell value type" },
        { [&] { table.setDefaultFont(font); }, 18, "TableDefaultFontOp", "change default font" },
        { [&] { table.setDefaultColor(Qt::red); }, 19, "TableDefaultColorOp", "change default text color" },
        { [&] { table.setDefaultBackgroundColor(Qt::red); }, 20, "TableDefaultBackgroundColorOp",
            "change default background color" },
        { [&] { table.setDefaultAlignment(align(4)); }, 21, "TableDefaultAlignmentOp",
            "change default alignment" },
        { [&] { table.setBorderLineWidth(3); }, 22, "TableBorderLineWidthOp", "change border line width" },
        { [&] { table.setCellPadding(7); }, 23, "TableCellPaddingOp", "change cell padding" },
        { [&] { table.setBorderColor(Qt::red); }, 24, "TableBorderColorOp", "change border color" },
        { [&] { table.setRowHeight(1, 40); }, 65, "TableRowColumnSizeOp", "set row/column size" },
        { [&] { table.setColumnVisibility(2, false); }, 66, "TableRowColumnVisibilityOp",
            "set row/column visibility" },
        { [&] { table.createCell(1, 0); }, 1, "TableCreateTableCellOp", "create cell" },
        { [&] { table.deleteCell(1, 0); }, 2, "TableDeleteTableCellOp", "delete cell" },
        { [&] { table.insertRow(0); }, 4, "TableInsertTableRowOp", "create row" },
        { [&] { table.deleteRow(0); }, 5, "TableDeleteTableRowOp", "delete row" },
        { [&] { table.swapRows(0, 1); }, 6, "TableSwapTableRowsOp", "swap rows" },
        { [&] { table.insertColumn(0); }, 7, "TableInsertTableColumnOp", "create column" },
        { [&] { table.deleteColumn(0); }, 8, "TableDeleteTableColumnOp", "delete column" },
        { [&] { table.swapColumns(0, 1); }, 9, "TableSwapTableColumnsOp", "swap columns" },
    };
    for (const Expected &expected : table16) {
        const int before = stackOf(table)->count();
        expected.edit();
        QCOMPARE(stackOf(table)->count(), before + 1);
        // The stack counts from zero and nothing has been undone, so the count before the edit is
        // the index of the new command: with 4 commands before, it is command(4).
        const auto *op = dynamic_cast<const TableOp *>(stackOf(table)->command(before));
        QVERIFY2(op, expected.className);
        QCOMPARE(op->typeId(), expected.typeId);
        // QUndoStack offers a new command for merging when its id equals that of the previous one
        // and is not -1. Using the type id here therefore makes commands of one type candidates,
        // which commandsNeverMerge() covers.
        QCOMPARE(op->id(), expected.typeId);
        QCOMPARE(op->className(), QLatin1String(expected.className));
        QCOMPARE(op->text(), QLatin1String(expected.text));
        QCOMPARE(op->label(), op->text());
    }
}

// Two edits of the same property in a row must stay separate steps, although both commands have
// the same id.
void TestTableCell::commandsNeverMerge()
{
    Table table(QUuid(), nullptr, QSize(3, 2));
    TableCell *cell = table.createCell(0, 0);
    const int steps = stackOf(table)->count();
    cell->setValue(1);
    cell->setValue(2);
    table.setDefaultColor(Qt::red);
    table.setDefaultColor(Qt::blue);
    QCOMPARE(stackOf(table)->count(), steps + 4);
    // The steps come off one by one: blue goes back to red, then red to the original default
    // color, then the value 2 to 1. Had the colors merged, the first undo would have skipped red.
    table.undo();
    QCOMPARE(table.defaultColor(), QColor(Qt::red));
    table.undo();
    table.undo();
    QCOMPARE(cell->value(), QVariant(1));
}

// The first column is the key of an edit in reportsInOrder(), which can differ from the row's
// name. The second has a trailing underscore because signals is a Qt macro.
void TestTableCell::reportsInOrder_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QStringList>("signals_");
    // The numbers after dataChanged are Qt's item roles: 9 is the foreground, 8 the background, 6
    // the font, 7 the text alignment and 0 the displayed text.
    QTest::newRow("color") << "color"
                           << QStringList { "cellChanged", "dataChanged:9", "cellColorChanged",
                                  "decorationChanged" };
    QTest::newRow("background") << "background"
                                << QStringList { "cellChanged", "dataChanged:8", "cellBackgroundColorChanged",
                                       "decorationChanged" };
    QTest::newRow("font") << "font"
                          << QStringList { "cellChanged", "dataChanged:6", "cellFontChanged",
                                 "decorationChanged" };
    QTest::newRow("alignment") << "alignment"
                               << QStringList { "cellChanged", "dataChanged:7", "cellAlignmentChanged",
                                      "decorationChanged" };
    // A format string changes the text shown, not the decoration, so it is reported under the
    // display role and ends with contentsChanged.
    QTest::newRow("format string") << "format"
                                   << QStringList { "cellChanged", "dataChanged:0", "cellContentsChanged",
                                          "contentsChanged" };
    QTest::newRow("column span") << "colspan"
                                 << QStringList { "cellChanged", "dataChanged:0", "cellContentsChanged",
                                        "contentsChanged", "cellColSpanChanged", "cellColSpanChanged",
                                        "contentsChanged" };
    // The general reports for the cell's contents come first, then the signal of the property
    // itself, followed by another contentsChanged.
    QTest::newRow("value") << "value"
                           << QStringList { "cellChanged", "dataChanged:0", "cellContentsChanged",
                                  "contentsChanged", "cellValueChanged", "contentsChanged" };
    // No cellChanged or dataChanged is expected here, so a view that listens only to dataChanged
    // is not told of a new value type. The rows down to the formula follow the same pattern.
    QTest::newRow("value type") << "valuetype" << QStringList { "cellValueTypeChanged", "contentsChanged" };
    QTest::newRow("display type") << "displaytype"
                                  << QStringList { "cellDisplayTypeChanged", "contentsChanged" };
    QTest::newRow("bibliographic reference")
        << "bibref" << QStringList { "cellBibRefChanged", "contentsChanged" };
    QTest::newRow("name") << "name" << QStringList { "cellNameChanged", "contentsChanged" };
    QTest::newRow("formula") << "formula" << QStringList { "cellFormulaChanged", "contentsChanged" };
    // A move is reported with two dataChanged signals, each naming all five roles, before the
    // signal for the coordinates.
    QTest::newRow("coordinates") << "coords"
                                 << QStringList { "dataChanged:0,6,9,8,7", "dataChanged:0,6,9,8,7",
                                        "cellCoordsChanged", "contentsChanged" };
}

void TestTableCell::reportsInOrder()
{
    QFETCH(QString, property);
    QFETCH(QStringList, signals_);
    Table table(QUuid(), nullptr, QSize(3, 2));
    TableCell *cell = table.createCell(0, 1);
    SignalLog log(&table);
    // The log keeps only names, so a spy is needed to check the arguments of one signal.
    QSignalSpy colors(&table, &Table::cellColorChanged);
    QFont font = cell->font();
    font.setBold(true);
    Velto::BibRefLib::BibRefStruct ref;
    ref.setRefType(3);
    // The edits call the _p setters directly, and the expected lists name no undo or redo signals.
    // The lambdas hold references to locals and must not outlive this function.
    const QMap<QString, std::function<void()>> edits {
        { "color", [&] { cell->setColor_p(Qt::red); } },
        { "background", [&] { cell->setBackgroundColor_p(Qt::red); } },
        { "font", [&] { cell->setFont_p(font); } },
        { "alignment", [&] { cell->setAlignment_p(align(4)); } },
        { "format", [&] { cell->setFormatString_p("0.0"); } },
        { "colspan", [&] { cell->setColSpan_p(2); } },
        { "value", [&] { cell->setValue_p(3); } },
        { "valuetype", [&] { cell->setValueType_p(1); } },
        { "displaytype", [&] { cell->setDisplayType_p(1); } },
        { "bibref", [&] { cell->setBibRef_p(ref); } },
        { "name", [&] { cell->setName_p("total"); } },
        { "formula", [&] { cell->setFormula_p("=A1"); } },
        { "coords", [&] { cell->setCoords_p(CellCoords(1, 2)); } },
    };
    // A key missing from the map would yield an empty function, and calling that throws, so every
    // property named in the data needs an entry here.
    edits.value(property)();
    QCOMPARE(log.names, signals_);
    if (property == QLatin1String("color")) {
        QCOMPARE(colors.count(), 1);
        QCOMPARE(colors.first().at(0).value<CellCoords>(), CellCoords(0, 1));
        QCOMPARE(colors.first().at(1).value<QColor>(), QColor(Qt::red));
    }
    // The same value again reports nothing.
    log.names.clear();
    edits.value(property)();
    QVERIFY(log.names.isEmpty());
}

// Locking, hiding, frame style and input mask change without any signal from the table, both when
// set and when undone. A view has to be refreshed by other means after such a change.
void TestTableCell::silentProperties()
{
    Table table(QUuid(), nullptr, QSize(3, 2));
    TableCell *cell = table.createCell(0, 0);
    SignalLog log(&table);
    cell->setLocked(true);
    cell->setHidden(true);
    cell->setFrameStyle(6);
    cell->setInputMask("999");
    // Takes back only the input mask, the last of the four edits, so the other three must still be
    // in place below.
    table.undo();
    QVERIFY(cell->isHidden());
    QCOMPARE(cell->inputMask(), QString());
    // Only the stack's own availability signals.
    log.names.removeAll(QStringLiteral("redoAvailableChanged"));
    log.names.removeAll(QStringLiteral("undoAvailableChanged"));
    QVERIFY2(log.names.isEmpty(), qPrintable(log.names.join(' ')));
    QVERIFY(cell->isLocked());
    QCOMPARE(cell->frameStyle(), 6);
}

void TestTableCell::nothingReportedWhenNotLive()
{
    Table table(QUuid(), nullptr, QSize(3, 2));
    TableCell *cell = table.createCell(0, 0);
    // Changing the table's state changes that of its cell too. The log is created afterwards, so
    // signals of the change itself are not recorded.
    table.setState(TableItem::ItemLoading);
    QCOMPARE(cell->state(), int(TableItem::ItemLoading));
    SignalLog log(&table);
    cell->setValue_p(4);
    cell->setColor_p(Qt::red);
    cell->setName_p("x");
    cell->setCoords_p(CellCoords(1, 1));
    table.setBorderLineWidth_p(5);
    QVERIFY2(log.names.isEmpty(), qPrintable(log.names.join(' ')));
    // The indexes follow even while loading.
    QCOMPARE(table.cellAt(1, 1), cell);
    // The move must also clear the old position. Otherwise the cell would be found at both (0, 0)
    // and (1, 1).
    QVERIFY(!table.cellAt(0, 0));
    QCOMPARE(table.cellByKey("x"), cell);
    table.setState(TableItem::ItemLive);
    QVERIFY(cell->isLive());
}

// A cell without a table has no undo stack to push to, so its setters change it directly. Input is
// interpreted just as in a table: "12" becomes the int 12 with alignment 132.
void TestTableCell::detachedCellAppliesAtOnce()
{
    TableCell cell(QUuid::createUuid(), 2, 3);
    QVERIFY(!cell.table());
    QCOMPARE(cell.state(), int(TableItem::ItemNew));
    cell.setInput("12");
    QCOMPARE(cell.value(), QVariant(12));
    QCOMPARE(int(cell.alignment()), 132);
    cell.setColor(Qt::red);
    QCOMPARE(cell.color(), QColor(Qt::red));
}

void TestTableCell::displayText()
{
    Table table(QUuid(), nullptr, QSize(3, 2));
    TableCell *cell = table.createCell(0, 0);
    cell->setInput("0.1");
    QCOMPARE(cell->displayText(), QStringLiteral("0.1"));
    QCOMPARE(cell->numericValue(), 0.1);
    // Nine significant digits must survive. Qt's default number format keeps six and would show
    // 1.23457e+06.
    cell->setInput("1234567.25");
    QCOMPARE(cell->displayText(), QStringLiteral("1234567.25"));
    cell->setHidden(true);
    // Hiding makes the cell show no text and count as empty.
    QCOMPARE(cell->displayText(), QString());
    QVERIFY(cell->isEmpty());
    // A formula that failed shows its error even when hidden.
    cell->setInput("=A2+");
    QCOMPARE(cell->displayText(), QStringLiteral("#ERR"));
    QVERIFY(cell->toolTipText().startsWith(QStringLiteral("Formula error ")));
    // The text offered for editing is the formula as typed, so a faulty one can be corrected
    // instead of being replaced by the error text.
    QCOMPARE(cell->editText(), QStringLiteral("=A2+"));
    cell->setHidden(false);
    cell->setValueType(ValueBool);
    cell->setDisplayType(DisplayYesNo);
    cell->setValue(true);
    // A boolean with a yes/no display gives no text at all, although its numeric value is 1. The
    // true/false display behaves the same way through data() below.
    QCOMPARE(cell->displayText(), QString());
    cell->setDisplayType(DisplayTrueFalse);
    QCOMPARE(cell->numericValue(), 1.0);
    QCOMPARE(table.data(table.index(0, 0)), QVariant(QString()));
    cell->setInput("word");
    QCOMPARE(table.data(table.index(0, 0)), QVariant(QStringLiteral("word")));
    // A position without a cell gives an invalid variant, whereas a cell with nothing to show
    // gives a valid empty string. Callers can tell the two apart.
    QVERIFY(!table.data(table.index(1, 1)).isValid());
}

void TestTableCell::valuesKeepTheirKind()
{
    // The text "7" and the number 7 compare equal as variants; the cell must still store the number.
    Table table(QUuid(), nullptr, QSize(3, 2));
    TableCell *cell = table.createCell(0, 0);
    cell->setValue(QStringLiteral("7"));
    // A check for unchanged values that used variant equality alone would drop this edit and keep
    // the text, so the type has to be compared as well.
    cell->setValue(7);
    QCOMPARE(cell->value().userType(), int(QMetaType::Int));
    table.undo();
    QCOMPARE(cell->value().userType(), int(QMetaType::QString));
}

void TestTableCell::namesAreFoundAndUnique()
{
    Table table(QUuid(), nullptr, QSize(3, 2));
    TableCell *a = table.createCell(0, 0);
    TableCell *b = table.createCell(0, 1);
    a->setName("total");
    b->setName("total");
    // A name already in use gets a number appended instead of being refused, so each name leads to
    // one cell.
    QCOMPARE(b->name(), QStringLiteral("total (1)"));
    QCOMPARE(table.cellByKey("total"), a);
    QCOMPARE(table.cellByKey("total (1)"), b);
    // A cell is also found by its position: column letter, then row counted from 1, so row 0,
    // column 1 is B1. The lookup is case-sensitive.
    QCOMPARE(table.cellByKey("B1"), b);
    QVERIFY(!table.cellByKey("b1"));
    QVERIFY(table.hasKey(CellCoords(0, 1)));
    a->setName("sum");
    QVERIFY(!table.cellByKey("total"));
    QCOMPARE(table.cellByKey("sum"), a);
    // Undoing a rename has to update the name lookup in both directions, adding "total" again and
    // removing "sum".
    table.undo();
    QCOMPARE(table.cellByKey("total"), a);
    QVERIFY(!table.cellByKey("sum"));
}

void TestTableCell::deletedCellComesBackWhole()
{
    Table table(QUuid(), nullptr, QSize(3, 2));
    TableCell *cell = table.createCell(0, 1);
    cell->setInput("=A1+1");
    cell->setHidden(true);
    cell->setLocked(true);
    cell->setName("next");
    cell->setColSpan(2);
    // The id is saved before the deletion because the pointer is not used afterwards. Undo is
    // checked through the cell the table then holds.
    const QUuid id = cell->uuid();
    QVERIFY(table.deleteCell(0, 1));
    QVERIFY(!table.cellAt(0, 1));
    QVERIFY(!table.cellByKey("next"));
    QVERIFY(!table.findItem(id));
    // A single undo restores the cell with its id, formula, name, span and flags, and enters it
    // again in the lookups by position, name and id.
    table.undo();
    TableCell *back = table.cellAt(0, 1);
    QVERIFY(back);
    QCOMPARE(back->uuid(), id);
    QVERIFY(back->isHidden());
    QVERIFY(back->isLocked());
    QCOMPARE(back->formula(), QStringLiteral("=A1+1"));
    QCOMPARE(back->valueType(), int(ValueFormula));
    QCOMPARE(back->name(), QStringLiteral("next"));
    QCOMPARE(back->colSpan(), 2);
    QCOMPARE(table.cellByKey("next"), back);
    QCOMPARE(table.findItem(id), static_cast<TableItem *>(back));
    // Earlier commands find the rebuilt cell by its id.
    table.undo();
    QCOMPARE(back->colSpan(), 1);
    table.redo();
    table.redo();
    QVERIFY(!table.cellAt(0, 1));
    // Deleting at an empty position returns false, so a caller can tell that nothing was removed.
    QVERIFY(!table.deleteCell(0, 1));
}

void TestTableCell::copyFromTakesEveryProperty()
{
    TableCell source(QUuid::createUuid(), 1, 2);
    source.setInput("2.5");
    source.setColor(Qt::blue);
    // Replaces the 132 that the number input has set, so the check for 1 below shows that the copy
    // takes the stored alignment and does not derive it from the value.
    source.setAlignment(align(1));
    source.setName("n");
    Table table(QUuid(), nullptr, QSize(3, 2));
    TableCell *cell = table.createCell(0, 0);
    SignalLog log(&table);
    cell->copyFrom(source, false);
    // Taking over the detached cell's state keeps the copy silent.
    log.names.removeAll(QStringLiteral("redoAvailableChanged"));
    log.names.removeAll(QStringLiteral("undoAvailableChanged"));
    QVERIFY2(log.names.isEmpty(), qPrintable(log.names.join(' ')));
    QCOMPARE(cell->coords(), CellCoords(1, 2));
    QCOMPARE(cell->value(), QVariant(2.5));
    QCOMPARE(cell->color(), QColor(Qt::blue));
    QCOMPARE(int(cell->alignment()), 1);
    QCOMPARE(cell->name(), QStringLiteral("n"));
    // Copying takes the coordinates too, so the cell moves from (0, 0) to (1, 2) and the table
    // must find it there.
    QCOMPARE(table.cellAt(1, 2), cell);
    // The copy has also taken the source's state, which is not live, so the cell is set live again
    // by hand. Until then its changes would go unreported.
    cell->setState(TableItem::ItemLive);
}

// Supplies main() with an application object and runs the test slots. The include after it is
// needed because classes with Q_OBJECT are defined in this source file, and their generated code
// must be compiled with them.
QTEST_MAIN(TestTableCell)
#include "tst_tablecell.moc"
