/*
 * Checks check box and radio button delegates that toggle boolean cells, and a combo box delegate
 * that edits a cell from a list of choices. The boolean tests show a BooleanTable, which takes
 * over the delegate it is given, then send mouse and key events and read the values back from the
 * model. The combo box tests either call the delegate's editor functions in the order a view
 * would, or grab a shown table and look at its pixels.
 */
#include "widgets/delegates/checkboxdelegate.h"
#include "widgets/delegates/comboboxdelegate.h"
#include "widgets/delegates/radiobuttondelegate.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QtTest>

#include <memory>

using namespace Velto::UIUtil;

namespace {

// A two-column table whose column 1 holds booleans, shown through the delegate.
struct BooleanTable
{
    // The delegate must be created with new: setItemDelegate does not take ownership, so parenting
    // it to the view is what gets it deleted. Both rows start as false.
    explicit BooleanTable(QStyledItemDelegate *delegate)
    {
        model.setRowCount(2);
        model.setColumnCount(2);
        for (int row = 0; row < 2; ++row) {
            model.setData(model.index(row, 0), QStringLiteral("row %1").arg(row));
            model.setData(model.index(row, 1), false);
        }
        delegate->setParent(&view);
        view.setItemDelegate(delegate);
        view.setModel(&model);
        // A double click would open the default editor unless the delegate consumes it.
        view.setEditTriggers(QAbstractItemView::DoubleClicked);
        view.resize(400, 200);
        view.show();
        // Cell rectangles and mouse hits depend on a finished layout, so the tests start only once
        // the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }

    bool value(int row, int column = 1) const { return model.data(model.index(row, column)).toBool(); }
    QPoint cellCentre(int row, int column = 1) const
    {
        return view.visualRect(model.index(row, column)).center();
    }
    // The point the delegate uses as the indicator's centre: integer halves of the cell.
    QPoint indicatorCentre(int row, bool radio) const
    {
        const QRect cell = view.visualRect(model.index(row, 1));
        QStyle *style = QApplication::style();
        // Radio buttons and check boxes have separate style metrics and may differ in size.
        const int w
            = style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth);
        const int h
            = style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight);
        // Goes from the middle of the cell to the indicator's left edge and from there to its
        // centre. A cell at x = 100 that is 101 wide, with an indicator 13 wide, gives 100 + 50 -
        // 6 = 144 and then 144 + 6 = 150.
        return QPoint(
            cell.x() + cell.width() / 2 - w / 2 + w / 2, cell.y() + cell.height() / 2 - h / 2 + h / 2);
    }

    // Declared before the view and so destroyed after it; neither the view nor the delegate it
    // owns outlives the model.
    QStandardItemModel model;
    QTableView view;
};

// Sends exactly one event and returns when it has been handled, which lets a test spell out a
// double click step by step. The buttons argument describes the state after the event, so it is
// empty for a release. The position is relative to the widget.
void sendMouse(QWidget *widget, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons buttons
        = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Select has no text, which QTest's key clicks need.
void pressKey(QWidget *widget, int key)
{
    // The key goes to the view, not its viewport, and the view passes it on for the current cell.
    // No release follows.
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The cast gives both branches a common type, as the conditional operator cannot join pointers to
// two sibling classes by itself. Only column 1 is registered, so column 0 keeps the ordinary
// behaviour. The caller has to see to the delegate's deletion, which BooleanTable does.
BooleanColumnDelegate *makeDelegate(bool radio)
{
    BooleanColumnDelegate *delegate = radio
        ? static_cast<BooleanColumnDelegate *>(new RadioButtonDelegate(nullptr))
        : new CheckBoxDelegate(nullptr);
    delegate->addColumn(1);
    return delegate;
}

} // namespace

class TestItemDelegates : public QObject
{
    Q_OBJECT

private slots:
    void indicatorToggles_data();
    void indicatorToggles();
    void doubleClickIsConsumedWithoutToggling_data();
    void doubleClickIsConsumedWithoutToggling();
    void otherColumnsKeepTheDefaultBehaviour();
    void comboEditorWritesTheEntryData();
    void comboWithoutMatchOrChoiceKeepsTheValue();
    void comboPaintsTheMatchingChoice();
};

// QtTest calls this before the test of the same name, which then runs once per row.
void TestItemDelegates::indicatorToggles_data()
{
    QTest::addColumn<bool>("radio");
    QTest::newRow("radio") << true;
    QTest::newRow("check box") << false;
}

// Follows the value of row 0 through the input: the click makes it true, clicks beside the
// indicator or with the right button leave it so, Space makes it false, Select makes it true again
// and the A key changes nothing.
void TestItemDelegates::indicatorToggles()
{
    QFETCH(bool, radio);
    BooleanTable table(makeDelegate(radio));
    QWidget *viewport = table.view.viewport();

    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, table.indicatorCentre(0, radio));
    QVERIFY(table.value(0));
    // The radio look does not make the column exclusive.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, table.indicatorCentre(1, radio));
    QVERIFY(table.value(0));
    QVERIFY(table.value(1));

    // Outside the indicator, or with another button, nothing toggles.
    const QRect cell = table.view.visualRect(table.model.index(0, 1));
    // The indicator is centred in the cell, so a point one pixel in from the corner misses it.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, cell.topLeft() + QPoint(1, 1));
    QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, table.indicatorCentre(0, radio));
    QVERIFY(table.value(0));

    // Space and Select toggle the current cell.
    table.view.setCurrentIndex(table.model.index(0, 1));
    pressKey(&table.view, Qt::Key_Space);
    QVERIFY(!table.value(0));
    pressKey(&table.view, Qt::Key_Select);
    QVERIFY(table.value(0));
    pressKey(&table.view, Qt::Key_A);
    QVERIFY(table.value(0));
    QVERIFY(!table.view.findChild<QLineEdit *>());
}

void TestItemDelegates::doubleClickIsConsumedWithoutToggling_data()
{
    // Runs with the same two rows, radio and check box.
    indicatorToggles_data();
}

// Sends the events through the view first and then straight to the delegate. The second part
// starts from the true that the first part leaves behind.
void TestItemDelegates::doubleClickIsConsumedWithoutToggling()
{
    QFETCH(bool, radio);
    BooleanTable table(makeDelegate(radio));
    QWidget *viewport = table.view.viewport();
    const QModelIndex index = table.model.index(0, 1);
    const QPoint centre = table.indicatorCentre(0, radio);

    // In the view: the first release toggles; the double click neither toggles nor opens an editor.
    sendMouse(viewport, QEvent::MouseButtonPress, centre);
    // The release, not the press, turns false into true. The double click after it must leave that
    // value alone.
    sendMouse(viewport, QEvent::MouseButtonRelease, centre);
    sendMouse(viewport, QEvent::MouseButtonDblClick, centre);
    QVERIFY(table.value(0));
    QVERIFY(!table.view.findChild<QLineEdit *>());

    // The delegate itself toggles at every release it is given, so a double click that delivers
    // both releases leaves the value as it was.
    QStyleOptionViewItem option;
    // The delegate gets the same cell rectangle that the centre was worked out from, so the direct
    // events hit the indicator too.
    option.rect = table.view.visualRect(index);
    QAbstractItemDelegate *delegate = table.view.itemDelegate();
    // Returns what editorEvent returns, which is true when the delegate has consumed the event.
    auto deliver = [&](QEvent::Type type) {
        QMouseEvent event(type, centre, viewport->mapToGlobal(centre), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        return delegate->editorEvent(&event, &table.model, option, index);
    };
    // The press is not consumed, but the release and the double click are. From here the value
    // goes from true to false at the first release, stays false at the double click and is true
    // again after the second release.
    QVERIFY(!deliver(QEvent::MouseButtonPress));
    QVERIFY(deliver(QEvent::MouseButtonRelease));
    QVERIFY(!table.value(0));
    QVERIFY(deliver(QEvent::MouseButtonDblClick));
    QVERIFY(!table.value(0));
    QVERIFY(deliver(QEvent::MouseButtonRelease));
    QVERIFY(table.value(0));
}

void TestItemDelegates::otherColumnsKeepTheDefaultBehaviour()
{
    auto *delegate = new CheckBoxDelegate(nullptr);
    // The second call replaces the first list instead of adding to it, so column 0 is no longer
    // handled by the delegate.
    delegate->setColumns({ 0 });
    delegate->setColumns({ 1 });
    QCOMPARE(delegate->columns(), QList<int> { 1 });
    BooleanTable table(delegate);
    // A double click on column 0 opens the default editor there.
    sendMouse(table.view.viewport(), QEvent::MouseButtonPress, table.cellCentre(0, 0));
    sendMouse(table.view.viewport(), QEvent::MouseButtonRelease, table.cellCentre(0, 0));
    sendMouse(table.view.viewport(), QEvent::MouseButtonDblClick, table.cellCentre(0, 0));
    // Column 0 holds strings, for which the default editor is a line edit.
    QVERIFY(table.view.findChild<QLineEdit *>());
}

// Takes one editor through its life: create, load from the model, place, write back. What reaches
// the model is the data of the entry, not its visible text.
void TestItemDelegates::comboEditorWritesTheEntryData()
{
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QStringLiteral("b"));
    ComboBoxDelegate delegate(nullptr);
    delegate.addItem(QStringLiteral("Alpha"), QStringLiteral("a"));
    delegate.addItem(QIcon(), QStringLiteral("Beta"), QStringLiteral("b"));
    delegate.addItem(QStringLiteral("Third"), QVariant());

    QWidget parent;
    QStyleOptionViewItem option;
    option.rect = QRect(3, 4, 120, 22);
    const QModelIndex index = model.index(0, 0);
    // The editor is declared after its parent and so deleted first, which also removes it from the
    // parent's children; it is not deleted twice.
    std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, option, index));
    auto *combo = qobject_cast<QComboBox *>(editor.get());
    QVERIFY(combo);
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->itemText(1), QStringLiteral("Beta"));
    // A choice without data stands for its position.
    QCOMPARE(combo->itemData(2), QVariant(2));

    // The entry is found by its data: the cell holds "b", which belongs to Beta at index 1.
    delegate.setEditorData(combo, index);
    QCOMPARE(combo->currentIndex(), 1);
    delegate.updateEditorGeometry(combo, option, index);
    QCOMPARE(combo->geometry(), option.rect);

    combo->setCurrentIndex(0);
    delegate.setModelData(combo, &model, index);
    // Choosing Alpha stores "a".
    QCOMPARE(model.data(index, Qt::EditRole), QVariant(QStringLiteral("a")));
    combo->setCurrentIndex(2);
    delegate.setModelData(combo, &model, index);
    QCOMPARE(model.data(index, Qt::EditRole), QVariant(2));
}

// No entry has the data "unknown", so the editor opens with nothing selected, which a combo box
// reports as index -1.
void TestItemDelegates::comboWithoutMatchOrChoiceKeepsTheValue()
{
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QStringLiteral("unknown"));
    ComboBoxDelegate delegate(nullptr);
    delegate.addItem(QStringLiteral("Alpha"), QStringLiteral("a"));
    QWidget parent;
    const QModelIndex index = model.index(0, 0);
    std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), index));
    auto *combo = qobject_cast<QComboBox *>(editor.get());
    delegate.setEditorData(combo, index);
    QCOMPARE(combo->currentIndex(), -1);
    // Nothing chosen: the cell keeps its value instead of losing it.
    delegate.setModelData(combo, &model, index);
    QCOMPARE(model.data(index), QVariant(QStringLiteral("unknown")));
}

void TestItemDelegates::comboPaintsTheMatchingChoice()
{
    QStandardItemModel model(2, 1);
    model.setData(model.index(0, 0), QStringLiteral("b"));
    model.setData(model.index(1, 0), QStringLiteral("none"));
    auto *delegate = new ComboBoxDelegate(nullptr);
    delegate->addItem(QStringLiteral("Alpha"), QStringLiteral("a"));
    // A solid red icon makes the painted choice easy to find by searching for a single pixel.
    QPixmap red(16, 16);
    red.fill(Qt::red);
    delegate->addItem(QIcon(red), QStringLiteral("Beta"), QStringLiteral("b"));

    QTableView view;
    delegate->setParent(&view);
    view.setItemDelegate(delegate);
    view.setModel(&model);
    view.resize(300, 120);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // visualRect gives viewport coordinates, so an image of the viewport can be indexed with them
    // directly, at one image pixel per logical pixel. The whole view would add the headers as an
    // offset.
    const QImage image = view.viewport()->grab().toImage();
    // Stops at the first pixel that is exactly red. The bounds are inclusive because QRect::bottom
    // is top + height - 1: a cell at 0 with height 30 ends at 29.
    auto hasRed = [&image](const QRect &cell) {
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            for (int x = cell.left(); x <= cell.right(); ++x) {
                if (QColor(image.pixel(x, y)) == QColor(Qt::red))
                    return true;
            }
        }
        return false;
    };
    // The cell of "b" shows Beta's icon; a value without a choice shows nothing.
    QVERIFY(hasRed(view.visualRect(model.index(0, 0))));
    QVERIFY(!hasRed(view.visualRect(model.index(1, 0))));
}

QTEST_MAIN(TestItemDelegates)
#include "tst_itemdelegates.moc"
