// The table editor widget driven as a person would: clicks and keys in the grid, the cell bar, the
// context menus and their commands, and the grid's two-way link with the table.
#include "tables/editor/tablecelldelegate.h"
#include "tables/editor/tableedit.h"
#include "tables/editor/tableview.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablecursor.h"
#include "widgets/dialogscript.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace Velto::TableLib;
using Velto::Global::Enums;
using Velto::TableEditUI::TableCellDelegate;
using Velto::TableEditUI::TableEdit;
using Velto::TableEditUI::TableView;

namespace {

// The centre comes from visualRect(), which is in viewport coordinates and depends on the current
// scroll position. It can go straight into events sent to the viewport, but only once the editor
// is laid out and the cell is in view.
QPoint cellCentre(TableEdit &editor, int row, int column)
{
    TableView *grid = editor.gridView();
    return grid->visualRect(grid->model()->index(row, column)).center();
}

// Mouse events for an item view have to reach its viewport, not the view itself. The tests pass
// Shift to stretch the selection from the last clicked cell and Control to add a separate part.
void clickCell(TableEdit &editor, int row, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mouseClick(
        editor.gridView()->viewport(), Qt::LeftButton, modifiers, cellCentre(editor, row, column));
}

// The entries of the context menu that the editor pops up, without "&"-free separators.
QStringList menuTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions()) {
        // Separators are actions of the menu too. Leaving them out means that first() on the
        // result is the first real command, which the undo check relies on.
        if (!action->isSeparator())
            texts << action->text();
    }
    return texts;
}

// The popup is looked up right after the call, so showContextMenu() must return while its menu is
// still open. The result is null when no popup is up or the popup is no QMenu. Callers close the
// menu themselves.
QMenu *openMenu(TableEdit &editor)
{
    editor.showContextMenu(editor.mapToGlobal(QPoint(5, 5)));
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

// The text must match exactly, mnemonic "&" included: "&Paste" is found where "Paste" would not
// be. Null means the menu has no such entry, and the paste test uses that to show that the command
// is not offered.
QAction *menuEntry(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// A context menu event is sent directly to the header's viewport, with the same point in local and
// global coordinates, so no right button press comes first. Any change of selection seen
// afterwards is therefore the work of the context menu handling alone.
void rightClickHeader(QHeaderView *header, int section)
{
    // sectionViewportPosition() already takes scrolling into account, so adding half the section's
    // size gives its middle along the header. The other coordinate is half the header's thickness.
    const int middle = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
    const QPoint at = header->orientation() == Qt::Horizontal ? QPoint(middle, header->height() / 2)
                                                              : QPoint(header->width() / 2, middle);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, header->viewport()->mapToGlobal(at));
    QApplication::sendEvent(header->viewport(), &event);
}

// The changed button is always the left one, while "buttons" is the state once the event has
// happened: left for a press or a drag move, none for a release.
void sendHeaderMouse(QHeaderView *header, QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, header->viewport()->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &event);
}

} // namespace

// Qt Test runs the private slots in the order declared here, and a slot ending in _data supplies
// the rows for the slot of the same name. Each test builds its own editors and tables. The
// clipboard and open popups belong to the whole process, so cleanup() has to reset them.
class TestTableEdit : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void newEditorHasItsOwnTable();
    void clicksMakeTheCursorAndFillTheCellBar();
    void emptySelectionKeepsTheCursor();
    void editCacheSpeaksOnlyOfChanges();
    void editCacheFollowsAChangeOfManyCellsOnce();
    void typingInTheGridSetsTheCell();
    void contentsLineCreatesTheCellInOneStep();
    void cellNameIsAskedForAfterTheCellIsMade();
    void secondTableCutsTheFirstOff();
    void contextMenuFollowsTheSelection_data();
    void contextMenuFollowsTheSelection();
    void cutAndPasteThroughTheMenu();
    void dropOnTheGridLandsAtTheCell();
    void headerRightClickKeepsWholeLines();
    void rowCommandsKeepTheSelectionOnTheRow();
    void headerDragIsOneSizeStep();
    void gridFollowsTheTable();
    void painterDrawsFrameLines();
};

// Runs after each test function and each data row. A failed QVERIFY or QCOMPARE leaves the test at
// once, possibly with a menu still open, and that popup would take the input of the next test.
// Text left on the clipboard could make "&Paste" appear where a row expects it to be absent.
void TestTableEdit::cleanup()
{
    QApplication::clipboard()->clear();
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

void TestTableEdit::newEditorHasItsOwnTable()
{
    // The second constructor argument decides whether the cell bar, made of the name box and the
    // contents line, is shown.
    TableEdit bare(nullptr, false);
    QVERIFY(bare.table());
    // Later tests depend on this default size: with 26 columns and 100 rows a whole row is A to Z,
    // as in "A3:Z5", and a whole column is 1 to 100, as in "B1:B100".
    QCOMPARE(bare.table()->columnCount(), 26);
    QCOMPARE(bare.table()->rowCount(), 100);
    QCOMPARE(bare.gridView()->model(), bare.table());
    QCOMPARE(bare.layout()->contentsMargins(), QMargins());
    // isHidden() is asked because neither editor is ever shown. A child of an unshown window is
    // not visible in any case, whereas isHidden() tells whether it was hidden on purpose.
    QVERIFY(bare.nameBox()->isHidden());
    QVERIFY(bare.contentsLine()->isHidden());
    QCOMPARE(bare.gridView()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(!bare.gridView()->showGrid());
    QCOMPARE(bare.gridView()->defaultDropAction(), Qt::MoveAction);
    QCOMPARE(bare.gridView()->dragDropMode(), QAbstractItemView::DragDrop);
    // With a table but no steps the undo text is empty. Without any table it is "Nothing to undo",
    // as secondTableCutsTheFirstOff() checks.
    QCOMPARE(bare.undoText(), QString());

    TableEdit withBar(nullptr, true);
    QVERIFY(!withBar.nameBox()->isHidden());
    QVERIFY(withBar.table() != bare.table());
}

void TestTableEdit::clicksMakeTheCursorAndFillTheCellBar()
{
    TableEdit editor(nullptr, true);
    // The size is set before the clicks so that the cells up to C3 lie within the viewport, since
    // cellCentre() gives a useful point only for a cell in view.
    editor.resize(600, 400);
    editor.show();
    editor.table()->createCell(2, 2)->setInput(QStringLiteral("=1+2"));
    QSignalSpy cursors(&editor, &TableEdit::currentCursorChanged);
    QSignalSpy positions(&editor, &TableEdit::cursorPositionChanged);

    clickCell(editor, 0, 0);
    QCOMPARE(editor.tableCursor().toString(), QStringLiteral("A1"));
    // One click may report the cursor more than once, so only a minimum is asked for. What must
    // hold exactly is that both signals come equally often.
    QVERIFY(cursors.count() >= 1);
    QCOMPARE(cursors.count(), positions.count());
    QCOMPARE(editor.nameBox()->currentText(), QStringLiteral("A1"));
    QCOMPARE(editor.contentsLine()->text(), QString());

    // Shift stretches the selection from A1 to B2, and Control then adds C3 as a part of its own.
    // The parts are joined by a comma, giving "A1:B2,C3".
    clickCell(editor, 1, 1, Qt::ShiftModifier);
    clickCell(editor, 2, 2, Qt::ControlModifier);
    QCOMPARE(editor.nameBox()->currentText(), QStringLiteral("A1:B2,C3"));
    QCOMPARE(cursors.last().at(0).value<TableCursor>().toString(), QStringLiteral("A1:B2,C3"));

    // One formula cell: the contents line shows its formula; a named one shows both names.
    clickCell(editor, 2, 2);
    QCOMPARE(editor.contentsLine()->text(), QStringLiteral("=1+2"));
    editor.table()->cellAt(2, 2)->setName(QStringLiteral("TOTAL"));
    // The name was given while C3 was already selected. Going to A1 and back selects C3 afresh, so
    // the bar is filled from the named cell.
    clickCell(editor, 0, 0);
    clickCell(editor, 2, 2);
    // A named cell has two entries: its position comes first and its name second, and the name is
    // the one shown as current.
    QCOMPARE(editor.nameBox()->count(), 2);
    QCOMPARE(editor.nameBox()->itemText(0), QStringLiteral("C3"));
    QCOMPARE(editor.nameBox()->currentText(), QStringLiteral("TOTAL"));
}

void TestTableEdit::emptySelectionKeepsTheCursor()
{
    TableEdit editor(nullptr, true);
    editor.show();
    clickCell(editor, 1, 1);
    // selectionChanged is overloaded, so the version with the bool has to be picked by qOverload.
    QSignalSpy changes(&editor, qOverload<bool>(&TableEdit::selectionChanged));
    QSignalSpy cursors(&editor, &TableEdit::currentCursorChanged);
    editor.gridView()->clearSelection();
    QCOMPARE(changes.count(), 1);
    // The flag is true for a selection that has become empty. Since currentCursorChanged stays
    // silent here, this signal is how a listener learns of it.
    QCOMPARE(changes.first().at(0).toBool(), true);
    QCOMPARE(cursors.count(), 0);
    QCOMPARE(editor.tableCursor().toString(), QStringLiteral("B2"));
    // The commands still work on the last selection.
    editor.setTextColor(Qt::red);
    // The table was empty, so B2 had no cell until setTextColor() ran. The command has to make the
    // cell as well as colour it, or cellAt() would return null here.
    QCOMPARE(editor.table()->cellAt(1, 1)->color(), QColor(Qt::red));
}

void TestTableEdit::editCacheSpeaksOnlyOfChanges()
{
    TableEdit editor(nullptr, true);
    editor.show();
    // The family is given with a fallback after the comma. The editor is expected to report only
    // the first name, "Liberation Serif".
    QFont serif(QStringLiteral("Liberation Serif, Times"), 12);
    QFont sans(QStringLiteral("Liberation Sans"), 12);
    sans.setWeight(QFont::DemiBold);
    editor.table()->createCell(0, 0)->setFont(serif);
    editor.table()->createCell(0, 1)->setFont(sans);

    // These signals carry the value first and then a flag telling whether the whole selection
    // shares it. For A1:B1 both flags checked below are false, because the two cells differ in
    // family and in weight.
    QSignalSpy families(&editor, &TableEdit::editFontFamilyChanged);
    QSignalSpy bold(&editor, &TableEdit::editFontBoldChanged);
    QSignalSpy sizes(&editor, &TableEdit::editFontSizeChanged);
    clickCell(editor, 0, 0);
    clickCell(editor, 0, 1, Qt::ShiftModifier);
    QCOMPARE(families.last().at(0).toString(), QStringLiteral("Liberation Serif"));
    QCOMPARE(families.last().at(1).toBool(), false);
    QCOMPARE(bold.last().at(1).toBool(), false);

    families.clear();
    bold.clear();
    sizes.clear();
    QSignalSpy anyFont(&editor, &TableEdit::editFontChanged);
    // A1:B1 is already selected after the two clicks, so setting it again changes no cached value
    // and none of the four signals may be sent. Counts cannot be negative, so a sum of 0 proves
    // that each of them is 0.
    editor.setSelection(TableSelection(QStringLiteral("A1:B1")));
    QCOMPARE(families.count() + bold.count() + sizes.count() + anyFont.count(), 0);

    // Demi-bold is above medium: bold, and shared when the second cell alone is selected.
    editor.setSelection(TableSelection(QStringLiteral("B1")));
    QCOMPARE(bold.count(), 1);
    QCOMPARE(bold.first().at(0).toBool(), true);
    QCOMPARE(bold.first().at(1).toBool(), true);
}

// Formatting a whole selection announces every cell; the editor looks at the selection once the
// change is over, not once per cell (which made Format Cells over a large table hang), and ends up
// with the selection's new common value; undo brings the old values back.
void TestTableEdit::editCacheFollowsAChangeOfManyCellsOnce()
{
    TableEdit editor(nullptr, true);
    editor.show();
    // The rows alternate between left and right alignment, so the 100 selected cells start without
    // a common value. The flag can then be seen to turn true with the change and false again with
    // undo.
    for (int row = 0; row < 20; ++row) {
        for (int column = 0; column < 5; ++column)
            editor.table()
                ->createCell(row, column)
                ->setAlignment(row % 2 ? Enums::AlignRight : Enums::AlignLeft);
    }
    editor.setSelection(TableSelection(QStringLiteral("A1:E20")));
    QSignalSpy alignments(&editor, &TableEdit::editAlignmentChanged);
    QSignalSpy changes(&editor, &TableEdit::tableChanged);

    // The change goes through a separate cursor on the table and not through a command of the
    // editor, so the editor can learn of it only from the table's own signals.
    TableCursor(editor.table(), TableSelection(QStringLiteral("A1:E20"))).setAlignment(Enums::AlignHCenter);
    // The bound allows a few summary signals but not one for each of the 100 cells. The actual
    // count is printed on failure.
    QVERIFY2(changes.count() < 5, qPrintable(QString::number(changes.count())));
    QVERIFY(!alignments.isEmpty() && alignments.last().at(1).toBool());
    QCOMPARE(alignments.last().at(0).toInt(), int(Enums::AlignHCenter));

    // Undo is called on the table, not on the editor. The rows are left and right aligned again,
    // so the last signal must say that the value is no longer shared.
    editor.table()->undo();
    QVERIFY(!alignments.last().at(1).toBool());
}

void TestTableEdit::typingInTheGridSetsTheCell()
{
    TableEdit editor(nullptr, true);
    editor.show();
    // Keyboard focus exists only in the active window. Without this call focusWidget() below could
    // be null and the in-place editor would not be found.
    QApplication::setActiveWindow(&editor);
    clickCell(editor, 1, 0);
    // The first key goes to the grid, which opens an in-place editor that takes the "4". The
    // second key must go to that editor, found through the focus widget, so that the text becomes
    // "42".
    QTest::keyClicks(editor.gridView(), QStringLiteral("4"));
    QWidget *inPlace = QApplication::focusWidget();
    QVERIFY(inPlace && inPlace != editor.gridView());
    QTest::keyClicks(inPlace, QStringLiteral("2"));
    // The open in-place editor still holds the text. This writes it to the table without a Return
    // key or a loss of focus.
    editor.commitPendingEdit();
    QCOMPARE(editor.table()->cellAt(1, 0)->displayText(), QStringLiteral("42"));
    QCOMPARE(editor.undoText(), QStringLiteral("set cell value"));
    // Making the cell and setting its value form one step, so a single undo removes the cell
    // itself and not just its text.
    editor.undo();
    QVERIFY(!editor.table()->cellAt(1, 0));
    // An editor closed empty over an empty position makes no cell.
    QVERIFY(editor.table()->setData(editor.table()->index(5, 5), QString()));
    // setData() reports success for the empty text, yet neither a cell nor an undo step may come
    // of it.
    QVERIFY(!editor.table()->cellAt(5, 5));
    QVERIFY(!editor.canUndo());
}

void TestTableEdit::contentsLineCreatesTheCellInOneStep()
{
    TableEdit editor(nullptr, true);
    editor.show();
    QApplication::setActiveWindow(&editor);
    clickCell(editor, 2, 1);
    // The name box shows B3 for row 2, column 1, although no cell exists there yet.
    QCOMPARE(editor.nameBox()->currentText(), QStringLiteral("B3"));
    editor.contentsLine()->setFocus();
    QTest::keyClicks(editor.contentsLine(), QStringLiteral("=6*7"));
    QTest::keyClick(editor.contentsLine(), Qt::Key_Return);
    QVERIFY(editor.table()->cellAt(2, 1));
    QCOMPARE(editor.table()->cellAt(2, 1)->displayText(), QStringLiteral("42"));
    // The cell was made and filled by one Return. One undo must take back both, leaving nothing
    // further to undo.
    editor.undo();
    QVERIFY(!editor.table()->cellAt(2, 1));
    QVERIFY(!editor.canUndo());

    // An existing cell takes the new text.
    editor.table()->createCell(2, 1)->setInput(QStringLiteral("old"));
    // The cell was filled from outside the bar. Clicking elsewhere and back selects it anew before
    // the contents line is read.
    clickCell(editor, 0, 0);
    clickCell(editor, 2, 1);
    QCOMPARE(editor.contentsLine()->text(), QStringLiteral("old"));
    editor.contentsLine()->setFocus();
    editor.contentsLine()->selectAll();
    QTest::keyClicks(editor.contentsLine(), QStringLiteral("new"));
    QTest::keyClick(editor.contentsLine(), Qt::Key_Return);
    QCOMPARE(editor.table()->cellAt(2, 1)->displayText(), QStringLiteral("new"));

    // A change made elsewhere shows in the line, and leaving the line untouched writes nothing back.
    editor.table()->cellAt(2, 1)->setInput(QStringLiteral("from the grid"));
    QCOMPARE(editor.contentsLine()->text(), QStringLiteral("from the grid"));
    const QString before = editor.undoText();
    // The signal is emitted by hand to stand for leaving the line. Its text equals the cell's
    // input, so nothing may be written.
    emit editor.contentsLine()->editingFinished();
    QCOMPARE(editor.undoText(), before);
    QCOMPARE(editor.table()->cellAt(2, 1)->displayText(), QStringLiteral("from the grid"));
}

void TestTableEdit::cellNameIsAskedForAfterTheCellIsMade()
{
    TableEdit editor(nullptr, true);
    editor.show();
    clickCell(editor, 3, 3);
    {
        // The script has to exist with its answer queued before editCellName() runs, because the
        // call asks for the name while it is under way. The block ends the script's life, so the
        // second half starts with a fresh one.
        Velto::UIUtil::DialogScript script;
        script.enterText(QStringLiteral("SUM"));
        editor.editCellName();
        QCOMPARE(script.textInputs().size(), 1);
        QCOMPARE(script.textInputs().first().title, QStringLiteral("Edit Cell Name"));
        QCOMPARE(script.textInputs().first().label, QStringLiteral("Name:"));
    }
    QCOMPARE(editor.table()->cellAt(3, 3)->name(), QStringLiteral("SUM"));
    QCOMPARE(editor.nameBox()->currentText(), QStringLiteral("SUM"));

    clickCell(editor, 4, 4);
    {
        Velto::UIUtil::DialogScript script;
        script.cancelInput();
        editor.editCellName();
    }
    // Cancelling gives no name, but the cell made before the question stays.
    QVERIFY(editor.table()->cellAt(4, 4));
    QVERIFY(editor.table()->cellAt(4, 4)->name().isEmpty());
}

void TestTableEdit::secondTableCutsTheFirstOff()
{
    TableEdit editor(nullptr, false);
    // The tables belong to the test, so the editor must not delete them. They are declared after
    // the editor and so destroyed before it, which is why setTable(nullptr) at the end lets go of
    // them first.
    auto first = std::make_unique<Table>(QUuid(), nullptr, QSize(4, 4));
    auto second = std::make_unique<Table>(QUuid(), nullptr, QSize(3, 3));
    editor.setTable(first.get());
    editor.setTable(second.get());
    QSignalSpy changes(&editor, &TableEdit::tableChanged);
    QSignalSpy undo(&editor, &TableEdit::undoAvailableChanged);
    // The replaced table still lives and still changes. None of this may reach the editor, whose
    // signals now speak only for the second table.
    first->createCell(0, 0)->setInput(QStringLiteral("x"));
    first->setSize(QSize(5, 5));
    QCOMPARE(changes.count(), 0);
    QCOMPARE(undo.count(), 0);
    second->createCell(0, 0)->setInput(QStringLiteral("y"));
    QVERIFY(changes.count() > 0);
    QCOMPARE(editor.gridView()->model(), second.get());

    editor.setTable(nullptr);
    QCOMPARE(editor.undoText(), QStringLiteral("Nothing to undo"));
    QCOMPARE(editor.redoText(), QStringLiteral("Nothing to redo"));
    QVERIFY(!editor.canUndo());
    // Commands without a table must simply return. Nothing is compared afterwards; the test only
    // needs to get through both calls.
    editor.undo();
    editor.editDelete();
}

// The rows are written for the table of 6 columns and 5 rows made in the test, so A3:F3 is a whole
// row and B1:B5 a whole column. With another size they would be plain blocks and the line commands
// would be missing. Entries are compared with their "&".
void TestTableEdit::contextMenuFollowsTheSelection_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("one cell") << "B2"
                              << QStringList { "Cu&t", "&Copy", "&Delete", "&Format Cells...",
                                     "Define &Name for cell B2", "&Table Properties..." }
                              << QStringList { "&Paste", "&Add Row", "Fit row to contents",
                                     "&Remove Column" };
    // C3 is row 2, column 2, the cell that the test names TOTAL. A named cell offers to edit its
    // name in place of defining one.
    QTest::newRow("named cell") << "C3" << QStringList { "Edit cell &name (currently 'TOTAL')" }
                                << QStringList { "Define &Name for cell C3" };
    QTest::newRow("block") << "A1:B2" << QStringList { "Cu&t", "&Format Cells...", "&Table Properties..." }
                           << QStringList { "Define &Name for cell A1", "&Remove Row", "&Remove Column" };
    QTest::newRow("one whole row") << "A3:F3"
                                   << QStringList { "Fit row to contents", "&Add Row", "&Remove Row",
                                          "&Move Row Up", "M&ove Row Down" }
                                   << QStringList { "&Add Column", "&Remove Rows" };
    // With two lines the texts turn to the plural, and the commands for adding and moving, which
    // work on a single line, are gone.
    QTest::newRow("two whole rows") << "A3:F4" << QStringList { "Fit rows to contents", "&Remove Rows" }
                                    << QStringList { "&Add Row", "&Move Row Up", "M&ove Row Down" };
    QTest::newRow("one whole column") << "B1:B5"
                                      << QStringList { "Fit column to contents", "&Add Column",
                                             "&Remove Column", "&Move Column Left", "M&ove Column Right" }
                                      << QStringList { "&Add Row" };
    QTest::newRow("two whole columns")
        << "B1:C5" << QStringList { "Fit columns to contents", "&Remove Columns" }
        << QStringList { "&Add Column", "&Move Column Left" };
}

void TestTableEdit::contextMenuFollowsTheSelection()
{
    QFETCH(QString, selection);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    TableEdit editor(nullptr, true);
    Table table(QUuid(), nullptr, QSize(6, 5));
    // The table lives on the stack and is destroyed before the editor, so the editor neither owns
    // it nor may use it while being destroyed itself.
    editor.setTable(&table);
    table.createCell(2, 2)->setName(QStringLiteral("TOTAL"));
    editor.show();
    editor.setSelection(TableSelection(selection));
    QMenu *menu = openMenu(editor);
    QVERIFY(menu);
    const QStringList texts = menuTexts(menu);
    for (const QString &text : present)
        QVERIFY2(texts.contains(text), qPrintable(texts.join(QLatin1Char('|'))));
    for (const QString &text : absent)
        QVERIFY2(!texts.contains(text), qPrintable(texts.join(QLatin1Char('|'))));
    // Undo leads once there is something to undo.
    menu->close();
    table.createCell(0, 0)->setInput(QStringLiteral("1"));
    // The menu is opened again because the undo entry, including the name of the step, depends on
    // the table's state at that moment.
    menu = openMenu(editor);
    QCOMPARE(menuTexts(menu).first(), QStringLiteral("&Undo set cell value"));
    menu->close();
}

void TestTableEdit::cutAndPasteThroughTheMenu()
{
    TableEdit editor(nullptr, true);
    editor.show();
    editor.table()->createCell(0, 0)->setInput(QStringLiteral("one"));
    editor.table()->createCell(0, 1)->setInput(QStringLiteral("=2*2"));
    editor.setSelection(TableSelection(QStringLiteral("A1:B1")));
    QMenu *menu = openMenu(editor);
    // Triggering an action from code does not close the menu as a click would, so close() has to
    // follow.
    menuEntry(menu, QStringLiteral("Cu&t"))->trigger();
    menu->close();
    QVERIFY(QApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("application/corvane-table")));
    // Cutting removes the cells themselves and not only their contents. In the undo list it
    // appears as a deletion.
    QVERIFY(editor.table()->cells().isEmpty());
    QCOMPARE(editor.undoText(), QStringLiteral("delete cells"));

    // Row 3, column 2 is C4. The block A1:B1 lands with its top-left cell there, so "one" goes to
    // C4 and the formula to D4, where it shows its result, 4.
    clickCell(editor, 3, 2);
    menu = openMenu(editor);
    QAction *paste = menuEntry(menu, QStringLiteral("&Paste"));
    QVERIFY(paste);
    paste->trigger();
    menu->close();
    QCOMPARE(editor.table()->cellAt(3, 2)->displayText(), QStringLiteral("one"));
    QCOMPARE(editor.table()->cellAt(3, 3)->displayText(), QStringLiteral("4"));
    QCOMPARE(editor.undoText(), QStringLiteral("Copy Cells"));

    // A locked cell where the block would land makes Paste unavailable.
    editor.table()->cellAt(3, 3)->setLocked(true);
    // The lock is on D4 while the selected cell is still C4. The check must therefore cover each
    // position that the copied block would fill, not just the first.
    QVERIFY(!editor.canPasteFromClipboard());
    menu = openMenu(editor);
    QVERIFY(!menuEntry(menu, QStringLiteral("&Paste")));
    menu->close();
}

// Another editor's cells dropped on a position of the grid: its top-left cell lands there as one step.
void TestTableEdit::dropOnTheGridLandsAtTheCell()
{
    TableEdit source(nullptr, false);
    source.table()->createCell(5, 5)->setInput(QStringLiteral("far"));
    source.table()->createCell(6, 5)->setInput(QStringLiteral("below"));
    TableSelection dragged(QStringLiteral("F6:F7"));
    // mimeData() hands its result to the caller, so the unique_ptr frees it. The drag events only
    // point to the data, which therefore has to outlive them.
    std::unique_ptr<QMimeData> data(source.table()->mimeData(source.table()->indexesOf(dragged)));
    QVERIFY(data);

    TableEdit target(nullptr, true);
    target.resize(600, 400);
    target.show();
    QWidget *viewport = target.gridView()->viewport();
    const QPoint at = cellCentre(target, 1, 2);
    // The events follow the order of a real drag: enter, move, drop. The view has to see the enter
    // first, and the move shows whether this position accepts the data.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QVERIFY(move.isAccepted());
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    // Both actions are allowed and the grid's default is to move, so the copy is set explicitly.
    // That is why the source must still hold both of its cells afterwards.
    drop.setDropAction(Qt::CopyAction);
    QApplication::sendEvent(viewport, &drop);
    QCOMPARE(target.table()->cellAt(1, 2)->displayText(), QStringLiteral("far"));
    // The block keeps its shape: F6 goes to C2, the cell under the pointer, and F7 to C3, the cell
    // below it.
    QCOMPARE(target.table()->cellAt(2, 2)->displayText(), QStringLiteral("below"));
    QCOMPARE(target.undoText(), QStringLiteral("Copy Cells"));
    QCOMPARE(source.table()->cells().size(), 2);

    // Over a locked cell the grid refuses the drop.
    target.undo();
    // Undo has just emptied the target, so this makes a new cell at C3. The pointer stays over C2,
    // so the refusal comes from the second cell of the block and not from the one being pointed
    // at.
    target.table()->createCell(2, 2)->setLocked(true);
    QDragMoveEvent refused(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &refused);
    QVERIFY(!refused.isAccepted());
}

void TestTableEdit::headerRightClickKeepsWholeLines()
{
    TableEdit editor(nullptr, true);
    editor.resize(700, 500);
    editor.show();
    QHeaderView *rows = editor.gridView()->verticalHeader();
    editor.setSelection(TableSelection(QStringLiteral("A3:Z5")));
    // Sections count from 0, so section 3 is row 4, inside the selected rows 3 to 5. The selection
    // must stay as it was, so that a command can act on all three rows.
    rightClickHeader(rows, 3);
    QCOMPARE(editor.tableCursor().toString(), QStringLiteral("A3:Z5"));
    QVERIFY(QApplication::activePopupWidget());
    QApplication::activePopupWidget()->close();

    // Section 7 is row 8, outside the selection, so the click replaces it with that one whole row
    // and the menu offers the singular row commands.
    rightClickHeader(rows, 7);
    QCOMPARE(editor.tableCursor().toString(), QStringLiteral("A8:Z8"));
    QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QVERIFY(menuTexts(menu).contains(QStringLiteral("&Remove Row")));
    menu->close();

    rightClickHeader(editor.gridView()->horizontalHeader(), 1);
    QCOMPARE(editor.tableCursor().toString(), QStringLiteral("B1:B100"));
}

void TestTableEdit::rowCommandsKeepTheSelectionOnTheRow()
{
    TableEdit editor(nullptr, true);
    editor.show();
    Table *table = editor.table();
    // The unusual height of 40 marks the row, so the checks can tell where it has gone without any
    // cell contents.
    table->setRowHeight(1, 40);
    editor.setSelection(TableSelection(QStringLiteral("A2:Z2")));
    editor.moveRowDown();
    QCOMPARE(table->rowHeight(2), 40);
    // The grid keeps section sizes of its own, so the move must show there as well as in the
    // table.
    QCOMPARE(editor.gridView()->rowHeight(2), 40);
    QCOMPARE(editor.tableCursor().toString(), QStringLiteral("A3:Z3"));
    editor.addRow();
    // The table now has 101 rows and the height of 40 is expected at index 3, while the selection
    // stays on A3:Z3.
    QCOMPARE(table->rowCount(), 101);
    QCOMPARE(table->rowHeight(3), 40);
    QCOMPARE(editor.tableCursor().toString(), QStringLiteral("A3:Z3"));
    // At the last row a move changes nothing and keeps the selection.
    editor.setSelection(TableSelection(QStringLiteral("A101:Z101")));
    // Row 101 is the last one since addRow(). The undo text is kept to show that the failed move
    // records no step.
    const QString before = editor.undoText();
    editor.moveRowDown();
    QCOMPARE(editor.tableCursor().toString(), QStringLiteral("A101:Z101"));
    QCOMPARE(editor.undoText(), before);
    // A block that is no whole line runs no line command.
    editor.setSelection(TableSelection(QStringLiteral("A1:B2")));
    editor.removeRow();
    // A1:B2 covers only 2 of the 26 columns, so removeRow() must leave all 101 rows in place.
    QCOMPARE(table->rowCount(), 101);
}

void TestTableEdit::headerDragIsOneSizeStep()
{
    TableEdit editor(nullptr, true);
    editor.resize(700, 400);
    editor.show();
    QHeaderView *columns = editor.gridView()->horizontalHeader();
    // The last pixel of column 0 lies within the zone where the header begins a resize. A press
    // near the middle would select the column instead.
    const int edge = columns->sectionViewportPosition(0) + columns->sectionSize(0) - 1;
    const int y = columns->height() / 2;
    const int before = columns->sectionSize(0);
    sendHeaderMouse(columns, QEvent::MouseButtonPress, QPoint(edge, y), Qt::LeftButton);
    // Five moves of 6 pixels bring the pointer to edge + 30, the point where the button is
    // released.
    for (int step = 1; step <= 5; ++step)
        sendHeaderMouse(columns, QEvent::MouseMove, QPoint(edge + 6 * step, y), Qt::LeftButton);
    QVERIFY(columns->sectionSize(0) > before);
    // The header has already grown on screen, but the table has no step yet. Its size is written
    // on release, so the five moves end up as one undo step and not five.
    QVERIFY(!editor.canUndo());
    sendHeaderMouse(columns, QEvent::MouseButtonRelease, QPoint(edge + 30, y), Qt::NoButton);
    QCOMPARE(editor.table()->columnWidth(0), columns->sectionSize(0));
    QCOMPARE(editor.undoText(), QStringLiteral("set row/column size"));
    editor.undo();
    QVERIFY(!editor.canUndo());
    // The table's size comes back to the grid.
    QCOMPARE(columns->sectionSize(0), before);
}

void TestTableEdit::gridFollowsTheTable()
{
    TableEdit editor(nullptr, true);
    TableView *grid = editor.gridView();
    // The size is columns by rows, here 5 by 6. Spans, sizes and hidden lines are set before
    // setTable(), so these first checks cover what the grid takes over on linking.
    Table spanned(QUuid(), nullptr, QSize(5, 6));
    spanned.createCell(1, 1)->setRowSpan(2);
    spanned.cellAt(1, 1)->setColSpan(3);
    spanned.setRowVisibility(4, false);
    spanned.setColumnWidth(2, 140);
    spanned.setRowHeight(0, 0);
    // Read before the table is linked, as the value that a height of 0 must lead to: the grid
    // shows such a row at its default height, not with no height.
    const int defaultHeight = grid->verticalHeader()->defaultSectionSize();
    editor.setTable(&spanned);
    QCOMPARE(grid->rowSpan(1, 1), 2);
    QCOMPARE(grid->columnSpan(1, 1), 3);
    QVERIFY(grid->isRowHidden(4));
    QCOMPARE(grid->columnWidth(2), 140);
    QCOMPARE(grid->rowHeight(0), defaultHeight);

    // Changes of the table reach the grid; a deleted cell takes its span along at the reset.
    spanned.cellAt(1, 1)->setColSpan(1);
    QCOMPARE(grid->columnSpan(1, 1), 1);
    spanned.setColumnVisibility(0, false);
    QVERIFY(grid->isColumnHidden(0));
    spanned.deleteCell(1, 1);
    QCOMPARE(grid->rowSpan(1, 1), 1);
    // Undo brings the cell back with its row span of 2, and the grid must pick that up again.
    spanned.undo();
    QCOMPARE(grid->rowSpan(1, 1), 2);

    Table plain(QUuid(), nullptr, QSize(5, 6));
    // Spans and hidden lines are kept by the view, not by the model. Those of the old table must
    // be cleared, or they would lie over the new one.
    editor.setTable(&plain);
    QCOMPARE(grid->rowSpan(1, 1), 1);
    QVERIFY(!grid->isRowHidden(4));
    QVERIFY(!grid->isColumnHidden(0));
}

void TestTableEdit::painterDrawsFrameLines()
{
    // QMargins lists left, top, right, bottom. A side with a thick line takes 3 pixels and any
    // other side 1: 0x40 widens only the top, the second set widens the three other sides, and the
    // last widens none.
    QCOMPARE(TableCellDelegate::insets(0x40), QMargins(1, 3, 1, 1));
    QCOMPARE(TableCellDelegate::insets(0x4 | 0x10 | 0x100), QMargins(3, 1, 3, 3));
    QCOMPARE(TableCellDelegate::insets(0x2 | 0x20), QMargins(1, 1, 1, 1));

    Table table(QUuid(), nullptr, QSize(3, 3));
    table.createCell(0, 0)->setFrameStyle(0x40 | 0x2);
    TableCellDelegate delegate(&table, nullptr);
    QStyleOptionViewItem option;
    // Text and window colours are made clearly different, so the colour of an edge pixel tells
    // which of the two drew it.
    option.palette.setColor(QPalette::WindowText, Qt::red);
    option.palette.setColor(QPalette::Window, Qt::green);
    option.rect = QRect(0, 0, 40, 20);
    // Each call paints one cell on a fresh white image exactly as large as the option's rectangle.
    // The cell's edges are therefore at x 0 and 39 and at y 0 and 19.
    const auto render = [&](int row, int column) {
        QImage image(40, 20, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        delegate.paint(&painter, option, table.index(row, column));
        return image;
    };
    const QImage framed = render(0, 0);
    // A thick top line in the text colour, a thin left one, the others in the window colour.
    QCOMPARE(QColor(framed.pixel(20, 0)), QColor(Qt::red));
    // The second pixel row is red too, which tells the thick line from a thin one.
    QCOMPARE(QColor(framed.pixel(20, 1)), QColor(Qt::red));
    QCOMPARE(QColor(framed.pixel(0, 10)), QColor(Qt::red));
    QCOMPARE(QColor(framed.pixel(39, 10)), QColor(Qt::green));
    QCOMPARE(QColor(framed.pixel(20, 19)), QColor(Qt::green));
    // An empty position is outlined in the window colour.
    const QImage empty = render(1, 1);
    QCOMPARE(QColor(empty.pixel(20, 0)).green(), 255);
    // The outline need not be pure green. Green laid partly over white keeps its green at 255 and
    // only lowers red, so a red below 128 shows that the line is there.
    QVERIFY(QColor(empty.pixel(20, 0)).red() < 128);
    QCOMPARE(QColor(empty.pixel(20, 10)), QColor(Qt::white));
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the test class with its Q_OBJECT is declared in this source file.
QTEST_MAIN(TestTableEdit)
#include "tst_tableedit.moc"
