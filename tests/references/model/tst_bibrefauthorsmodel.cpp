// The person-list table of the reference editor: editing, inserting, removing and moving persons.
#include "references/model/bibrefauthorsmodel.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Velto::BibRefLib;

// Every slot fills a fresh model from a person-list text, works on it through the item model
// interface and reads the rows or the text back, so no state passes from one slot to another.
class TestBibRefAuthorsModel : public QObject
{
    Q_OBJECT
private slots:
    void showsPersonsAsRows();
    void editingDropsSeparatorsAndDerivesInitials();
    void editingKeepsGivenInitials();
    void rejectsWhatIsNoCell();
    void insertRows_data();
    void insertRows();
    void removeRows_data();
    void removeRows();
    void moveRows_data();
    void moveRows();
};

namespace {

// Reads column 0 with the default display role. A newly inserted person shows up as an empty
// string, which the insert rows rely on.
QStringList lastNames(const BibRefAuthorsModel &model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.index(row, 0).data().toString();
    return names;
}

} // namespace

void TestBibRefAuthorsModel::showsPersonsAsRows()
{
    BibRefAuthorsModel model;
    // The spy must exist before the text is set, as it records only signals sent after its
    // creation.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setPersonListText(QStringLiteral("Quist, Ana; Vemmer,,L."));
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.columnCount(), 3);
    // A cell has no children. Views ask for the row count below an index, and a table has to
    // answer 0 there.
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("Ana"));
    QCOMPARE(model.index(0, 2).data(Qt::EditRole).toString(), QString()); // not derived on reading
    QCOMPARE(model.index(1, 2).data().toString(), QStringLiteral("L."));
    QCOMPARE(model.index(1, 1).data(Qt::ToolTipRole).toString(), QStringLiteral("First Name"));
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Initials"));
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    // Columns run from 0 to 2, so 3 is the first one without a title.
    QVERIFY(!model.headerData(3, Qt::Horizontal).isValid());
    QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    QVERIFY(!(model.flags(QModelIndex()) & Qt::ItemIsEditable));
    // The text comes back in its written form, without the blanks that were typed after the
    // separators.
    QCOMPARE(model.personListText(), QStringLiteral("Quist,Ana;Vemmer,,L."));
}

void TestBibRefAuthorsModel::editingDropsSeparatorsAndDerivesInitials()
{
    BibRefAuthorsModel model;
    model.setPersonListText(QStringLiteral("Quist"));
    // Created after the text is set, so that the count covers edits alone.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // A comma or semicolon left in a cell would split the person when the list text is read again.
    // " Ana, Maria;" is therefore stored as "Ana Maria".
    QVERIFY(model.setData(model.index(0, 1), QStringLiteral(" Ana, Maria;")));
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("Ana Maria"));
    QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("A. M."));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(0, 1));
    // The reported range reaches the initials column because the edit filled that cell too;
    // without it a view would go on showing the old empty cell.
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(0, 2));
    QVERIFY(model.setData(model.index(0, 0), QStringLiteral("Quist; Vemmer")));
    // The semicolon typed into the last name has not made a second person, and the initials
    // derived earlier are unchanged.
    QCOMPARE(model.personListText(), QStringLiteral("Quist Vemmer,Ana Maria,A. M."));
}

void TestBibRefAuthorsModel::editingKeepsGivenInitials()
{
    BibRefAuthorsModel model;
    model.setPersonListText(QStringLiteral("Quist,,X."));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(model.setData(model.index(0, 1), QStringLiteral("Ana")));
    QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("X."));
    // The initials were already given, so the range ends at the edited cell itself.
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(0, 1));
}

void TestBibRefAuthorsModel::rejectsWhatIsNoCell()
{
    BibRefAuthorsModel model;
    model.setPersonListText(QStringLiteral("Quist"));
    // Editing works through the edit role, which is the default of setData; the display role is
    // refused.
    QVERIFY(!model.setData(model.index(0, 0), QStringLiteral("X"), Qt::DisplayRole));
    QVERIFY(!model.setData(QModelIndex(), QStringLiteral("X")));
    // Row 1 lies one past the single person.
    QVERIFY(!model.setData(model.index(1, 0), QStringLiteral("X")));
    QVERIFY(!model.index(0, 0).data(Qt::DecorationRole).isValid());
    // The refused calls must leave the list as it was.
    QCOMPARE(model.personListText(), QStringLiteral("Quist"));
}

// A row from 0 up to the row count is accepted, the latter meaning append, and at least one row
// must be asked for.
void TestBibRefAuthorsModel::insertRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("append two") << 2 << 2 << true << QStringList { "A", "B", "", "" };
    QTest::newRow("before first") << 0 << 1 << true << QStringList { "", "A", "B" };
    QTest::newRow("past the end") << 3 << 1 << false << QStringList { "A", "B" };
    // Inserting nothing is refused, whereas removing nothing, further below, is accepted.
    QTest::newRow("none") << 0 << 0 << false << QStringList { "A", "B" };
    QTest::newRow("negative row") << -1 << 1 << false << QStringList { "A", "B" };
}

void TestBibRefAuthorsModel::insertRows()
{
    QFETCH(int, row);
    QFETCH(int, count);
    QFETCH(bool, accepted);
    QFETCH(QStringList, names);
    BibRefAuthorsModel model;
    model.setPersonListText(QStringLiteral("A;B"));
    QCOMPARE(model.insertRows(row, count), accepted);
    // Checked for refused calls too, so a false result also has to mean that nothing was inserted.
    QCOMPARE(lastNames(model), names);
}

void TestBibRefAuthorsModel::removeRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("middle") << 1 << 1 << true << QStringList { "A", "C" };
    QTest::newRow("all") << 0 << 3 << true << QStringList();
    // Row 3 plus count 0 just reaches the end of the three rows, so the call succeeds without a
    // change.
    QTest::newRow("none at the end") << 3 << 0 << true << QStringList { "A", "B", "C" };
    // 2 + 2 is more than 3, and the call is refused as a whole: C is not removed on its own.
    QTest::newRow("beyond the end") << 2 << 2 << false << QStringList { "A", "B", "C" };
    QTest::newRow("negative count") << 0 << -1 << false << QStringList { "A", "B", "C" };
}

void TestBibRefAuthorsModel::removeRows()
{
    QFETCH(int, row);
    QFETCH(int, count);
    QFETCH(bool, accepted);
    QFETCH(QStringList, names);
    BibRefAuthorsModel model;
    model.setPersonListText(QStringLiteral("A;B;C"));
    QCOMPARE(model.removeRows(row, count), accepted);
    QCOMPARE(lastNames(model), names);
}

// Moving up, the block lands in front of the destination row. Moving down, the destination is the
// row its last member ends on: rows 0 and 1 moved to 3 give C, D, A, B, with B on row 3.
void TestBibRefAuthorsModel::moveRows_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("destination");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("up one") << 2 << 1 << 1 << true << QStringList { "A", "C", "B", "D" };
    QTest::newRow("down one") << 0 << 1 << 1 << true << QStringList { "B", "A", "C", "D" };
    // Destination 4 equals the row count and is still accepted, but the order stays as it was; 5
    // is refused.
    QTest::newRow("to the end moves nothing") << 1 << 1 << 4 << true << QStringList { "A", "B", "C", "D" };
    QTest::newRow("block up keeps its order") << 2 << 2 << 0 << true << QStringList { "C", "D", "A", "B" };
    QTest::newRow("block down keeps its order") << 0 << 2 << 3 << true << QStringList { "C", "D", "A", "B" };
    // Destination 1 lies inside the moved rows 0 to 2.
    QTest::newRow("into itself") << 0 << 3 << 1 << false << QStringList { "A", "B", "C", "D" };
    // The block would need rows 3 and 4, and the last row is 3.
    QTest::newRow("block past the end") << 3 << 2 << 0 << false << QStringList { "A", "B", "C", "D" };
    QTest::newRow("destination past the end") << 0 << 1 << 5 << false << QStringList { "A", "B", "C", "D" };
    QTest::newRow("negative source") << -1 << 1 << 0 << false << QStringList { "A", "B", "C", "D" };
}

void TestBibRefAuthorsModel::moveRows()
{
    QFETCH(int, source);
    QFETCH(int, count);
    QFETCH(int, destination);
    QFETCH(bool, accepted);
    QFETCH(QStringList, names);
    BibRefAuthorsModel model;
    model.setPersonListText(QStringLiteral("A;B;C;D"));
    // Both parents are invalid indexes, which stand for the top level of the table.
    QCOMPARE(model.moveRows(QModelIndex(), source, count, QModelIndex(), destination), accepted);
    QCOMPARE(lastNames(model), names);
}

QTEST_GUILESS_MAIN(TestBibRefAuthorsModel)
#include "tst_bibrefauthorsmodel.moc"
