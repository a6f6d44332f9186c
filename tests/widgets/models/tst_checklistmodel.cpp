/*
 * Checks CheckListModel, a flat table whose tick columns come first and whose text columns follow,
 * the first of them showing the row's key. Each test builds its own model, so none depends on
 * another. They change it through addItem(), setItems(), setChecked() or setData(), then compare
 * what the model returns and, where notices matter, the sequence that SignalLog recorded.
 * Listeners can rely on that sequence: the reset comes first, then the messages about single keys.
 */
#include "widgets/models/checklistmodel.h"

#include <QAbstractItemModelTester>
#include <QtTest>

using namespace Velto::UIUtil;

namespace {

// Every signal of the model in the order it came, as "added:a", "checked:a:0", "unchecked:a:0".
class SignalLog : public QObject
{
public:
    // The log is the context object of the connections, so they end with it. Model and log live in
    // one thread, so each slot runs during the emit and the lines keep the order of emission.
    explicit SignalLog(CheckListModel *model)
    {
        connect(
            model, &CheckListModel::itemAdded, this, [this](const QString &key) { lines << "added:" + key; });
        connect(model, &CheckListModel::itemChecked, this, [this](const QString &key, int column) {
            lines << QString("checked:%1:%2").arg(key).arg(column);
        });
        connect(model, &CheckListModel::itemUnchecked, this, [this](const QString &key, int column) {
            lines << QString("unchecked:%1:%2").arg(key).arg(column);
        });
        // Records the start of a reset; its end is counted separately in
        // changesReachViewsAsOneReset().
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { lines << "reset"; });
    }
    QStringList lines;
};

} // namespace

class TestCheckListModel : public QObject
{
    Q_OBJECT
private slots:
    void addingEmitsAddedThenState();
    void changesReachViewsAsOneReset();
    void exclusiveTicking();
    void setItemsReplacesRows();
    void columnsAndRoles();
    void textsOverload();
    void userEditing();
    void passesModelTester();
};

void TestCheckListModel::addingEmitsAddedThenState()
{
    CheckListModel model;
    SignalLog log(&model);
    model.addItem("en_GB", false);
    model.addItem("de_DE", true);
    model.addItem("en_GB", true); // a key is a row only once
    QCOMPARE(model.rowCount(), 2);
    // The third addItem() leaves no entry, not even a reset, and does not change the tick: en_GB
    // stays unticked although that call passed true.
    QCOMPARE(log.lines,
        QStringList(
            { "reset", "added:en_GB", "unchecked:en_GB:0", "reset", "added:de_DE", "checked:de_DE:0" }));
    QVERIFY(!model.isChecked("en_GB"));
    QVERIFY(model.isChecked("de_DE"));
    // An unknown key, or a column that holds no ticks such as column 1 here, reads as unticked
    // instead of failing.
    QVERIFY(!model.isChecked("fr_FR"));
    QVERIFY(!model.isChecked("de_DE", 1));
}

void TestCheckListModel::changesReachViewsAsOneReset()
{
    CheckListModel model;
    QSignalSpy begun(&model, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy ended(&model, &QAbstractItemModel::modelReset);
    model.setItems({ "a", "b", "c" }, { "b" });
    // Three rows arrive in one reset, not in one per row.
    QCOMPARE(begun.count(), 1);
    QCOMPARE(ended.count(), 1);
    // Re-ticking a ticked row still tells the listeners.
    SignalLog log(&model);
    model.setChecked("b", true);
    model.setChecked(7, true);
    model.setChecked("b", true, 3);
    model.setChecked("nobody", true);
    // Only the first call is logged. Row 7 of three, column 3 of a model with one tick column and
    // an unknown key are each ignored without a reset.
    QCOMPARE(log.lines, QStringList({ "reset", "checked:b:0" }));
}

void TestCheckListModel::exclusiveTicking()
{
    CheckListModel model;
    model.setUserCheckable(true);
    model.setExclusive(true);
    model.setItems({ "a", "b", "c" }, { "a" });
    SignalLog log(&model);
    QVERIFY(model.setData(model.index(1, 0), Qt::Checked, Qt::CheckStateRole));
    // Each row is reported unticked, including c, which was not ticked, and b, which is about to
    // be; the chosen row follows last. A listener must therefore go by the last message for a key.
    QCOMPARE(log.lines,
        QStringList({ "reset", "unchecked:a:0", "unchecked:b:0", "unchecked:c:0", "checked:b:0" }));
    QCOMPARE(model.checkedItems(0), QStringList({ "b" }));

    log.lines.clear();
    // Unticking also works with a plain bool in the edit role. It touches just this row, so an
    // exclusive model may end up with no tick at all.
    QVERIFY(model.setData(model.index(1, 0), false, Qt::EditRole));
    QCOMPARE(log.lines, QStringList({ "reset", "unchecked:b:0" }));
    QVERIFY(model.checkedItems(0).isEmpty());
}

void TestCheckListModel::setItemsReplacesRows()
{
    CheckListModel model;
    model.setItems({ "a", "b" }, { "a", "b" });
    model.setItems({ "x", "y", "z" }, { "Z", "y" }); // keys compare with case
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.index(0, 1).data().toString(), QString("x"));
    QCOMPARE(model.index(2, 1).data().toString(), QString("z"));
    // "Z" matches no row, so it neither ticks "z" nor adds a row, and the ticks of the replaced
    // rows are gone.
    QCOMPARE(model.checkedItems(0), QStringList({ "y" }));
    // Column 1 is a text column and -1 is out of range; both give an empty list.
    QVERIFY(model.checkedItems(1).isEmpty());
    QVERIFY(model.checkedItems(-1).isEmpty());
}

void TestCheckListModel::columnsAndRoles()
{
    // Two tick columns and two text columns, so the model columns are 0 to 3.
    CheckListModel model(nullptr, 2, 2);
    model.setCheckColumnHeader(0, "Enabled?", "Use this phrase bank");
    model.setCheckColumnHeader(1, "Macros?");
    model.setCheckColumnHeader(2, "ignored");
    // Header indexes count within their own group: text column 0 is model column 2, behind the two
    // tick columns.
    model.setTextColumnHeader(0, "Name", "File name");
    model.setTextColumnHeader(-1, "ignored");
    model.addItem(true, { "bank.xml", "Phrases" });
    model.setCheckColumnCount(5); // too late: rows exist
    QCOMPARE(model.columnCount(), 4);
    // A cell has no children, which is what item views expect of a table.
    QCOMPARE(model.columnCount(model.index(0, 0)), 0);
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);

    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("Enabled?"));
    QCOMPARE(
        model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(), QString("Use this phrase bank"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("Macros?"));
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QString("Name"));
    QCOMPARE(model.headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(), QString("File name"));
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    QVERIFY(!model.headerData(4, Qt::Horizontal).isValid());

    const QModelIndex check = model.index(0, 0);
    // A tick cell answers the display role with a bool and the check state role with Qt's enum.
    QCOMPARE(check.data(Qt::DisplayRole), QVariant(true));
    QCOMPARE(check.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(check.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    // The bool given to addItem() ticks column 0 only.
    QCOMPARE(model.index(0, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(model.index(0, 2).data().toString(), QString("bank.xml"));
    QCOMPARE(model.index(0, 3).data().toString(), QString("Phrases"));
    QCOMPARE(model.index(0, 3).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
    // An invalid check state keeps views from drawing a box in a text cell.
    QVERIFY(!model.index(0, 2).data(Qt::CheckStateRole).isValid());
    QVERIFY(!model.index(0, 2).data(Qt::DecorationRole).isValid());

    QVERIFY(!(model.flags(check) & Qt::ItemIsUserCheckable));
    model.setUserCheckable(true);
    QVERIFY(model.flags(check) & Qt::ItemIsUserCheckable);
    QVERIFY(!(model.flags(model.index(0, 2)) & Qt::ItemIsUserCheckable));

    CheckListModel empty;
    empty.setCheckColumnCount(3);
    // With no rows yet the count can change: three tick columns plus the one default text column
    // make 4.
    QCOMPARE(empty.columnCount(), 4);
}

void TestCheckListModel::textsOverload()
{
    CheckListModel model(nullptr, 1, 3);
    model.addItem(false, QStringList());
    // An empty list holds no key, so no row is added.
    QCOMPARE(model.rowCount(), 0);
    // Fewer texts than columns: the other columns are empty, nothing reads past the row.
    model.addItem(false, { "only-key" });
    model.addItem(true, { "two", "second" });
    model.addItem(true, { "many", "1", "2", "3", "4" });
    QCOMPARE(model.index(0, 2).data().toString(), QString());
    QCOMPARE(model.index(0, 3).data().toString(), QString());
    QCOMPARE(model.index(1, 2).data().toString(), QString("second"));
    QCOMPARE(model.index(1, 3).data().toString(), QString());
    // Of five texts three fit: "many", "1" and "2" fill columns 1 to 3, and the rest is dropped.
    QCOMPARE(model.index(2, 3).data().toString(), QString("2"));
    QVERIFY(!model.index(2, 4).isValid());
}

void TestCheckListModel::userEditing()
{
    // setUserCheckable() is not called here, yet setData() takes the ticks: that setting governs
    // the flags offered to views.
    CheckListModel model(nullptr, 2, 1);
    model.setItems({ "a", "b" }, {});
    model.setExclusive(true);
    // Exclusive ticking is about column 0 only.
    QVERIFY(model.setData(model.index(0, 1), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(model.setData(model.index(1, 1), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(model.checkedItems(1), QStringList({ "a", "b" }));
    QVERIFY(!model.setData(model.index(0, 2), Qt::Checked, Qt::CheckStateRole)); // a text column
    QVERIFY(!model.setData(model.index(0, 0), true, Qt::DisplayRole));
    QVERIFY(!model.setData(QModelIndex(), true, Qt::EditRole));
    // The refused writes above left column 0 untouched.
    QVERIFY(model.checkedItems(0).isEmpty());
}

void TestCheckListModel::passesModelTester()
{
    CheckListModel model(nullptr, 2, 2);
    // Attached before the changes, the tester rechecks the model's contract as signals arrive and
    // reports breaches as test failures, so this test needs no comparisons. The steps fill,
    // append, tick a second column, empty the model and grow it again.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setItems({ "a", "b", "c" }, { "b" });
    model.addItem(true, { "d", "text" });
    model.setChecked("a", true, 1);
    model.setItems({}, {});
    model.addItem("e", false);
}

QTEST_MAIN(TestCheckListModel)
#include "tst_checklistmodel.moc"
