// The Format Cells and Table Properties dialogs opened from the table editor as a person would:
// their pages, what Apply, OK and Cancel write and the undo steps that are left.
#include "tables/editor/tablecellpropertiesdialog.h"
#include "tables/editor/tableedit.h"
#include "tables/editor/tablepropertiesdialog.h"
#include "tables/model/cellvaluetypes.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "widgets/dialogscript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QUndoStack>
#include <QtTest>

#include <functional>

using namespace Velto::TableLib;
using Velto::Global::Enums;
using Velto::TableEditUI::TableCellPropertiesDialog;
using Velto::TableEditUI::TableEdit;
using Velto::TableEditUI::TablePropertiesDialog;
using Velto::UIUtil::DialogScript;

namespace {

// Looks through the whole object tree below the dialog, so widgets nested in tab pages are found
// as well. Both the object name and the type T must match. The callers use the result unchecked,
// which makes the warning the only hint at which name was wrong.
template <class T> T *child(QDialog *dialog, const char *name)
{
    T *found = dialog->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no %s in the dialog", name);
    return found;
}

// Clicks the real button, so the dialog reacts through its own signals as it would for a person.
// The box must contain the requested standard button.
void press(QDialog *dialog, QDialogButtonBox::StandardButton which)
{
    child<QDialogButtonBox>(dialog, "buttonBox")->button(which)->click();
}

// The titles are returned raw, with the mnemonic ampersands and with the " *" that a page gains
// once it is touched. The tests read that suffix as the touched mark.
QStringList tabTitles(QDialog *dialog)
{
    auto *tabs = child<QTabWidget>(dialog, "propertiesTW");
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles.append(tabs->tabText(i));
    return titles;
}

// Collects the data behind the entries in display order. The comparisons therefore pin the order
// of the entries as well as their values.
QList<int> itemData(QComboBox *box)
{
    QList<int> data;
    for (int i = 0; i < box->count(); ++i)
        data.append(box->itemData(i).toInt());
    return data;
}

// The stack is found as a child object of the table and stays owned by it, so the pointer must not
// outlive the table.
QUndoStack *stackOf(Table *table)
{
    return table->findChild<QUndoStack *>();
}

// The undo texts pushed since `from`.
QStringList stepsSince(Table *table, int from)
{
    // `from` is a stack count taken before the action under test. If nothing was pushed after it,
    // the loop does not run and the list is empty.
    QStringList texts;
    QUndoStack *stack = stackOf(table);
    for (int i = from; i < stack->count(); ++i)
        texts.append(stack->text(i));
    return texts;
}

// Runs the editor's Format Cells over the selection with the work done in the open dialog.
void formatCells(TableEdit &editor, const QString &selection, const std::function<void(QDialog *)> &work)
{
    // The selection has to be in place before cellProperties() is called, because the dialog shows
    // and changes the selected cells.
    editor.setSelection(TableSelection(selection));
    DialogScript script;
    // The checks in `work` run only if a dialog opens. Without this flag, a dialog that never
    // appeared would let the test pass with nothing checked.
    bool ran = false;
    // The handler is registered before the dialog is opened. It captures locals by reference, so
    // it has to run before this function returns, which the check on `ran` confirms.
    script.handleDialog([&](QDialog *dialog) {
        ran = true;
        work(dialog);
    });
    editor.cellProperties();
    QVERIFY(ran);
}

} // namespace

// Each test of the editor's dialogs sets up a fresh editor, registers a handler that works in the
// dialog, opens it through the editor, and then compares the undo steps and the table with what is
// expected. QTest runs the private slots as tests, except that a slot ending in _data supplies the
// rows for the slot it is named after.
class TestTableDialogs : public QObject
{
    Q_OBJECT

private slots:
    void cellDialogShowsTheSelection();
    void cellDialogAppliesTouchedPagesInOrder_data();
    void cellDialogAppliesTouchedPagesInOrder();
    void protectionShowsMixedCellsAndWritesOnlyTheTouchedBox();
    void alignmentKeepsTheUntouchedDirection();
    void tableDialogShowsTheTable();
    void tableDialogWritesBorderBeforeDefaults();
    void tableDialogWithoutTableWritesNothing();
};

void TestTableDialogs::cellDialogShowsTheSelection()
{
    TableEdit editor(nullptr, true);
    // Two ranges are selected, so the check box labels must use the plural. The single cell B2
    // further down gives the singular.
    formatCells(editor, QStringLiteral("A1:B2,C3"), [](QDialog *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Cell Properties"));
        QCOMPARE(dialog->size(), QSize(454, 346));
        QCOMPARE(tabTitles(dialog),
            QStringList({ "&General", "A&lignment", "F&ont", "&Color", "Row/Column &Span", "&Protection" }));
        QCOMPARE(child<QLineEdit>(dialog, "selectedCellsLE")->text(), QStringLiteral("A1:B2,C3"));
        QVERIFY(child<QLineEdit>(dialog, "selectedCellsLE")->isReadOnly());
        // The data is not the row number: row 2 carries the value 8 and reads "Currency". The test
        // that applies the pages relies on this order when it selects index 2.
        QCOMPARE(
            itemData(child<QComboBox>(dialog, "displayTypeCB")), QList<int>({ 0, 1, 8, 2, 3, 4, 5, 6, 7 }));
        QCOMPARE(child<QComboBox>(dialog, "displayTypeCB")->itemText(2), QStringLiteral("Currency"));
        // The values in the two alignment boxes are separate bits, so one horizontal and one
        // vertical choice can be joined in a single alignment.
        QCOMPARE(itemData(child<QComboBox>(dialog, "horizontalAlignmentCB")), QList<int>({ 2, 4, 8, 16 }));
        QCOMPARE(itemData(child<QComboBox>(dialog, "verticalAlignmentCB")), QList<int>({ 32, 64, 128 }));
        QCOMPARE(child<QSpinBox>(dialog, "rowSpanSB")->maximum(), 99);
        // Zero can be entered in the box although no cell takes a span of 0. The "span of zero"
        // row covers what becomes of it.
        QCOMPARE(child<QSpinBox>(dialog, "colSpanSB")->minimum(), 0);
        QCOMPARE(child<QCheckBox>(dialog, "cellsLockedCB")->text(), QStringLiteral("Cells locked"));
        QCOMPARE(child<QCheckBox>(dialog, "cellsHiddenCB")->text(), QStringLiteral("Cells hidden"));
        QVERIFY(child<QLineEdit>(dialog, "fontLE")->isReadOnly());

        // Changing one value marks only the page it is on: the title at index 4 gains " *" while
        // the one at index 0 stays plain.
        child<QSpinBox>(dialog, "colSpanSB")->setValue(3);
        QCOMPARE(tabTitles(dialog).at(4), QStringLiteral("Row/Column &Span *"));
        QCOMPARE(tabTitles(dialog).at(0), QStringLiteral("&General"));
        dialog->close();
    });
    // The span was changed but the dialog was closed without Apply or OK, so not even one undo
    // step may exist on this new table.
    QCOMPARE(stackOf(editor.table())->count(), 0);

    formatCells(editor, QStringLiteral("B2"), [](QDialog *dialog) {
        QCOMPARE(child<QCheckBox>(dialog, "cellsLockedCB")->text(), QStringLiteral("Cell locked"));
        QCOMPARE(child<QCheckBox>(dialog, "cellsHiddenCB")->text(), QStringLiteral("Cell hidden"));
        press(dialog, QDialogButtonBox::Cancel);
    });
}

void TestTableDialogs::cellDialogAppliesTouchedPagesInOrder_data()
{
    // Pages touched, by letter: g general, c colours, f font, p protection, a alignment, s span,
    // 0 a span of 0; x closes with Cancel instead of OK, A presses Apply first.
    QTest::addColumn<QString>("touched");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("untouched") << "" << QStringList();
    // The steps follow the dialog's own fixed order, which is neither the order of touching nor
    // that of the tabs: alignment is the second tab but is written after protection. The colour
    // and span pages give two steps each, so six pages make eight steps.
    QTest::newRow("every page, touched backwards")
        << "spafcg"
        << QStringList({ "change cell format", "change background color", "change color", "change font",
               "lock/unlock cells", "change cell alignment", "set row span", "set column span" });
    QTest::newRow("protection only") << "p" << QStringList({ "lock/unlock cells" });
    QTest::newRow("span of zero") << "0" << QStringList();
    QTest::newRow("cancel writes nothing") << "gcx" << QStringList();
    QTest::newRow("apply then cancel keeps the apply") << "gAx" << QStringList({ "change cell format" });
    // Apply writes the change and OK finds nothing left to write, so there is one step and not
    // two.
    QTest::newRow("apply then OK adds nothing new") << "gA" << QStringList({ "change cell format" });
}

void TestTableDialogs::cellDialogAppliesTouchedPagesInOrder()
{
    QFETCH(QString, touched);
    QFETCH(QStringList, steps);
    TableEdit editor(nullptr, true);
    Table *table = editor.table();
    table->createCell(CellCoords(0, 0));
    table->createCell(CellCoords(0, 1));
    // Counted after the cells are created, so that steps from the setup cannot show up among those
    // of the dialog.
    const int before = stackOf(table)->count();

    editor.setSelection(TableSelection(QStringLiteral("A1:B1")));
    DialogScript script;
    QFont chosen(QStringLiteral("Serif"), 17);
    script.handleDialog([&](QDialog *dialog) {
        for (const QChar page : touched) {
            switch (page.toLatin1()) {
            case 'g':
                child<QComboBox>(dialog, "displayTypeCB")->setCurrentIndex(2);
                break;
            case 'c':
                // Both answers are queued before the clicks and used up in that order: red goes to
                // the background and blue to the text. Swapping the clicks would swap the colours
                // checked below.
                script.pickColor(Qt::red).pickColor(Qt::blue);
                child<QPushButton>(dialog, "chooseBackgroundColorPB")->click();
                child<QPushButton>(dialog, "chooseTextColorPB")->click();
                break;
            case 'f':
                script.pickFont(chosen);
                child<QPushButton>(dialog, "chooseFontPB")->click();
                break;
            case 'p':
                // One click turns the lock on. The two clicks on the other box bring it back to
                // unchecked, so the row expects a single step and a cell that is not hidden.
                child<QCheckBox>(dialog, "cellsLockedCB")->click();
                child<QCheckBox>(dialog, "cellsHiddenCB")->click();
                child<QCheckBox>(dialog, "cellsHiddenCB")->click();
                break;
            case 'a':
                child<QComboBox>(dialog, "horizontalAlignmentCB")->setCurrentIndex(1);
                break;
            case 's':
                child<QSpinBox>(dialog, "rowSpanSB")->setValue(2);
                child<QSpinBox>(dialog, "colSpanSB")->setValue(3);
                break;
            case '0':
                child<QSpinBox>(dialog, "rowSpanSB")->setValue(0);
                break;
            case 'A':
                press(dialog, QDialogButtonBox::Apply);
                break;
            }
        }
        // The letter x has no case in the switch, so the loop passes over it and it only decides
        // here which button closes the dialog.
        press(dialog, touched.endsWith('x') ? QDialogButtonBox::Cancel : QDialogButtonBox::Ok);
    });
    editor.cellProperties();

    QCOMPARE(stepsSince(table, before), steps);
    TableCell *first = table->cellAt(CellCoords(0, 0));
    if (touched == QLatin1String("spafcg")) {
        QCOMPARE(first->displayType(), int(DisplayCurrency));
        QCOMPARE(first->backgroundColor(), QColor(Qt::red));
        QCOMPARE(first->color(), QColor(Qt::blue));
        QCOMPARE(first->font(), chosen);
        QVERIFY(first->isLocked());
        QVERIFY(!first->isHidden());
        QCOMPARE(first->horizontalAlignment(), int(Enums::AlignRight));
        QCOMPARE(first->rowSpan(), 2);
        // The row span is read from A1 and the column span from B1, which shows that the write
        // reaches past the first selected cell.
        QCOMPARE(table->cellAt(CellCoords(0, 1))->colSpan(), 3);
    }
    // The entered 0 is dropped without an undo step, and the cell keeps its span of 1.
    if (touched == QLatin1String("0"))
        QCOMPARE(first->rowSpan(), 1);
}

void TestTableDialogs::protectionShowsMixedCellsAndWritesOnlyTheTouchedBox()
{
    TableEdit editor(nullptr, true);
    Table *table = editor.table();
    // A1 becomes locked and hidden, B1 only hidden. The second createCell() for A1 must keep the
    // lock already set, or the lock box would show unchecked instead of partly checked.
    table->createCell(CellCoords(0, 0))->setLocked(true);
    table->createCell(CellCoords(0, 0))->setHidden(true);
    table->createCell(CellCoords(0, 1))->setHidden(true);
    const int before = stackOf(table)->count();

    formatCells(editor, QStringLiteral("A1:B1"), [](QDialog *dialog) {
        auto *locked = child<QCheckBox>(dialog, "cellsLockedCB");
        auto *hidden = child<QCheckBox>(dialog, "cellsHiddenCB");
        QCOMPARE(locked->checkState(), Qt::PartiallyChecked);
        QCOMPARE(hidden->checkState(), Qt::Checked);
        press(dialog, QDialogButtonBox::Ok);
    });
    // Pressing OK on a partly checked box that nobody touched must not level the cells to one
    // value.
    QCOMPARE(stepsSince(table, before), QStringList());

    // A third position has no cell: it counts as neither locked nor hidden.
    formatCells(editor, QStringLiteral("A1:C1"), [](QDialog *dialog) {
        auto *locked = child<QCheckBox>(dialog, "cellsLockedCB");
        QCOMPARE(child<QCheckBox>(dialog, "cellsHiddenCB")->checkState(), Qt::PartiallyChecked);
        // The first click leaves the mixed state for checked, the next two go to unchecked and
        // back. A box still in tristate mode would end partly checked after the third click, so
        // this shows that a touched box has only two states.
        locked->click();
        QCOMPARE(locked->checkState(), Qt::Checked);
        locked->click();
        locked->click();
        QCOMPARE(locked->checkState(), Qt::Checked);
        press(dialog, QDialogButtonBox::Ok);
    });
    QCOMPARE(stepsSince(table, before), QStringList({ "lock/unlock cells" }));
    // C1 had no cell before. Locking the selection has to create one there, as cellAt() is used
    // directly for all three columns.
    for (int column = 0; column < 3; ++column)
        QVERIFY(table->cellAt(CellCoords(0, column))->isLocked());
    // The hidden box was mixed and untouched, so A1 and B1 stay hidden and C1 does not become
    // hidden along with the lock.
    QVERIFY(table->cellAt(CellCoords(0, 0))->isHidden());
    QVERIFY(table->cellAt(CellCoords(0, 1))->isHidden());
    QVERIFY(!table->cellAt(CellCoords(0, 2))->isHidden());
}

void TestTableDialogs::alignmentKeepsTheUntouchedDirection()
{
    TableEdit editor(nullptr, true);
    Table *table = editor.table();
    // The two cells differ in both directions, so a write that copied one cell's whole alignment
    // to the other would be noticed.
    table->createCell(CellCoords(0, 0))->setAlignment(Enums::Alignment(Enums::AlignLeft | Enums::AlignTop));
    table->createCell(CellCoords(0, 1))
        ->setAlignment(Enums::Alignment(Enums::AlignRight | Enums::AlignBottom));
    const int before = stackOf(table)->count();

    formatCells(editor, QStringLiteral("A1:B1"), [](QDialog *dialog) {
        auto *horizontal = child<QComboBox>(dialog, "horizontalAlignmentCB");
        // The entry is looked up by its data, so this test does not depend on the order of the
        // entries.
        horizontal->setCurrentIndex(horizontal->findData(int(Enums::AlignHCenter)));
        press(dialog, QDialogButtonBox::Ok);
    });
    QCOMPARE(stepsSince(table, before), QStringList({ "change cell alignment" }));
    // Only the horizontal part is replaced: left and top becomes centre and top, while right and
    // bottom becomes centre and bottom. Both cells change in one undo step.
    QCOMPARE(int(table->cellAt(CellCoords(0, 0))->alignment()), Enums::AlignHCenter | Enums::AlignTop);
    QCOMPARE(int(table->cellAt(CellCoords(0, 1))->alignment()), Enums::AlignHCenter | Enums::AlignBottom);
}

void TestTableDialogs::tableDialogShowsTheTable()
{
    TableEdit editor(nullptr, true);
    Table *table = editor.table();
    table->setBorderLineWidth(3);
    table->setCellPadding(5);
    DialogScript script;
    script.handleDialog([](QDialog *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Table Properties"));
        QCOMPARE(dialog->size(), QSize(454, 335));
        QCOMPARE(tabTitles(dialog), QStringList({ "&Defaults", "B&order" }));
        QCOMPARE(child<QSpinBox>(dialog, "borderWidthSB")->value(), 3);
        QCOMPARE(child<QSpinBox>(dialog, "cellPaddingSB")->value(), 5);
        QCOMPARE(child<QSpinBox>(dialog, "cellPaddingSB")->maximum(), 99);
        // Typing a font name changes nothing: only the picker does.
        QTest::keyClicks(child<QLineEdit>(dialog, "fontLE"), QStringLiteral("Wingdings 40"));
        QCOMPARE(tabTitles(dialog).at(0), QStringLiteral("&Defaults"));
        press(dialog, QDialogButtonBox::Ok);
    });
    // Taken after the border width and padding were set, so only steps from the dialog would
    // change the count.
    const int before = stackOf(table)->count();
    editor.tableProperties();
    // Shows that the dialog did open. Otherwise the checks in the handler would be skipped and the
    // unchanged count would prove nothing.
    QCOMPARE(script.dialogs().size(), 1);
    QCOMPARE(stackOf(table)->count(), before);
}

void TestTableDialogs::tableDialogWritesBorderBeforeDefaults()
{
    TableEdit editor(nullptr, true);
    Table *table = editor.table();
    const QColor oldBackground = table->defaultBackgroundColor();
    const int before = stackOf(table)->count();
    DialogScript script;
    const QFont chosen(QStringLiteral("Serif"), 21);
    script.handleDialog([&](QDialog *dialog) {
        // The colours are used in the order of the clicks, background first and then text. The
        // background gets the colour it already has, which marks the page but must leave no undo
        // step.
        script.pickFont(chosen).pickColor(oldBackground).pickColor(QColor(10, 20, 30));
        child<QPushButton>(dialog, "chooseFontPB")->click();
        child<QPushButton>(dialog, "chooseBackgroundColorPB")->click();
        child<QPushButton>(dialog, "chooseTextColorPB")->click();
        QCOMPARE(tabTitles(dialog).at(0), QStringLiteral("&Defaults *"));
        script.pickColor(QColor(200, 0, 0));
        child<QPushButton>(dialog, "chooseBorderColorPB")->click();
        child<QSpinBox>(dialog, "borderWidthSB")->setValue(7);
        // The padding goes up by one and back again, so the field was touched but its value is
        // unchanged and no padding step is expected.
        child<QSpinBox>(dialog, "cellPaddingSB")->setValue(table->cellPadding() + 1);
        child<QSpinBox>(dialog, "cellPaddingSB")->setValue(table->cellPadding());
        // Apply writes the four changes, and the OK after it must not write them again.
        press(dialog, QDialogButtonBox::Apply);
        press(dialog, QDialogButtonBox::Ok);
    });
    editor.tableProperties();
    // The border steps come first although the defaults page was touched first and is the first
    // tab. Neither the background nor the padding appears, as their values did not change.
    QCOMPARE(stepsSince(table, before),
        QStringList({ "change border line width", "change border color", "change default text color",
            "change default font" }));
    QCOMPARE(table->borderLineWidth(), 7);
    QCOMPARE(table->borderColor(), QColor(200, 0, 0));
    QCOMPARE(table->defaultColor(), QColor(10, 20, 30));
    QCOMPARE(table->defaultFont(), chosen);

    // Cancel after changes writes nothing.
    const int afterOk = stackOf(table)->count();
    script.handleDialog([](QDialog *dialog) {
        child<QSpinBox>(dialog, "borderWidthSB")->setValue(1);
        press(dialog, QDialogButtonBox::Cancel);
    });
    editor.tableProperties();
    QCOMPARE(stackOf(table)->count(), afterOk);
}

// Both dialogs must cope with a table that is deleted while they still refer to it. Nothing is
// compared: the test passes when both apply() calls return.
void TestTableDialogs::tableDialogWithoutTableWritesNothing()
{
    auto *table = new Table(QUuid::createUuid(), nullptr, QSize(4, 4));
    TablePropertiesDialog dialog(nullptr);
    dialog.setTable(table);
    // Leaves a change pending, so that apply() has something to write when the table is already
    // gone.
    dialog.findChild<QSpinBox *>(QStringLiteral("borderWidthSB"))->setValue(9);
    delete table;
    dialog.apply();

    TableCellPropertiesDialog cells(nullptr);
    auto *gone = new Table(QUuid::createUuid(), nullptr, QSize(4, 4));
    // The cell dialog gets its table through a cursor, so this covers a second way of holding on
    // to a deleted table.
    cells.setCursor(TableCursor(gone, TableSelection(QStringLiteral("A1"))));
    cells.findChild<QSpinBox *>(QStringLiteral("rowSpanSB"))->setValue(2);
    delete gone;
    cells.apply();
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestTableDialogs)
#include "tst_tabledialogs.moc"
