/*
 * Checks the models behind three kinds of list idea, bibliography, list of images and list of
 * tables, which share the base ListedIdeasModel. ListTree builds the document for a test: a
 * central idea, the list idea below it, and the listed ideas where that kind expects them. The
 * tests then sort, rename, renumber, add and delete ideas and compare the rows with the ideas or
 * with the list the document keeps. Where a sorted row has to move after a change, pending events
 * must run before the order is compared.
 */
#include "document/livedocument.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"
#include "foundation/features/featuremanager.h"
#include "foundation/settingssandbox.h"
#include "io/models/ideabibrefsmodel.h"
#include "io/models/idealoimodel.h"
#include "io/models/idealotmodel.h"
#include "references/model/bibutils.h"

#include <QAbstractItemModelTester>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <memory>

using Velto::Document::IdeaBibRefsModel;
using Velto::Document::IdeaLOIModel;
using Velto::Document::IdeaLOTModel;
using Velto::Document::IdeaNode;
using Velto::Document::ListedIdeasModel;

namespace {

// Filled through the pointer that main hands to runSandboxedTest, and read by init.
QByteArray s_tmpRoot;

// These are type codes as addIdea and addChildren take them, not kinds such as
// IdeaNode::ListOfImagesIdea. A kind has to go through typeCodeOf first, as in the ListTree
// constructor.
constexpr int textCode = 4873;
constexpr int referenceCode = 33545;
constexpr int tableCode = 66313;
constexpr int imageCode = 262921;

// A central idea with a list idea of the kind below it; the listed ideas hang from the list idea (a
// bibliography's references) or from the central idea (images, tables).
struct ListTree
{
    // Takes a kind, not a type code. The order is fixed: the list idea needs the central idea as
    // its parent, and listedParent can only be chosen once both exist.
    explicit ListTree(int listKind)
    {
        central = doc.addIdea(textCode);
        central->setCentralIdea_p(0, true, false);
        list = doc.addChildren(central, { IdeaNode::typeCodeOf(listKind) }).first();
        listedParent = listKind == IdeaNode::BibliographyIdea ? list : central;
    }

    // Makes one idea per title and relies on addChildren returning them in the order of the codes,
    // so that title i lands on idea i. It can be called again later in a test to add more ideas to
    // the same parent.
    QList<IdeaNode *> addListed(int typeCode, const QStringList &titles)
    {
        QList<int> codes;
        for (int i = 0; i < titles.size(); ++i)
            codes.append(typeCode);
        const QList<IdeaNode *> ideas = doc.addChildren(listedParent, codes);
        for (int i = 0; i < ideas.size(); ++i)
            ideas.at(i)->setTitle_p(titles.at(i));
        // Leaves the tests an empty stack, so their undo() takes back their own last step and not
        // this setup. A call in mid-test also drops the steps made before it.
        doc.undoStack()->clear();
        return ideas;
    }

    // A text idea below the central idea that cites the ideas, in order.
    IdeaNode *addCiting(const QList<IdeaNode *> &cited)
    {
        IdeaNode *text = doc.addChildren(central, { textCode }).first();
        QString html;
        // A citation is a link whose target is "#" plus the id of the idea. The two-argument arg()
        // fills both places in one pass, so a title that itself contains "%1" is not replaced
        // again. An idea given twice yields two links, which rowAccessorsOutOfRange uses.
        for (const IdeaNode *idea : cited)
            html += QStringLiteral("<a href=\"#%1\">%2</a> ").arg(idea->id().toString(), idea->title());
        text->setText_p(html);
        return text;
    }

    // Owned by the tree, so the document and the pointers below end together. A model on the list
    // idea should be declared after the tree, so that it is destroyed first.
    LiveDocument doc;
    IdeaNode *central = nullptr;
    IdeaNode *list = nullptr;
    IdeaNode *listedParent = nullptr;
};

// Keeps the values as QVariant, because the index column mixes numbers with the text for unused
// references.
QVariantList column(const QAbstractItemModel &model, int column)
{
    QVariantList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values.append(model.index(row, column).data());
    return values;
}

// The title is column 1 in each of the three models, so this helper works for them all.
QStringList titles(const QAbstractItemModel &model)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.append(model.index(row, 1).data().toString());
    return texts;
}

// What the index column shows, in place of a number, for a reference that no idea cites.
QVariant unused()
{
    return QStringLiteral("unused");
}

// The list-of-images or list-of-tables model of the list idea on layer 0.
std::unique_ptr<ListedIdeasModel> makeListModel(int kind, IdeaNode *list)
{
    // Handles just two kinds: anything but images gives the table model, so a bibliography must
    // not come through here. deletingTheListIdeaLeavesNoRows builds its bibliography model itself
    // for that reason.
    if (kind == IdeaNode::ListOfImagesIdea)
        return std::make_unique<IdeaLOIModel>(list, 0);
    return std::make_unique<IdeaLOTModel>(list, 0);
}

int listedNumber(int kind, const IdeaNode *idea)
{
    // The number as the idea itself knows it on layer 0, the layer makeListModel uses, to compare
    // with the index cell.
    return kind == IdeaNode::ListOfImagesIdea ? idea->imageNo(0) : idea->tableNo(0);
}

using Tester = QAbstractItemModelTester;
// In this mode the model tester stops the program at the first breach of the model contract.
constexpr auto fatal = QAbstractItemModelTester::FailureReportingMode::Fatal;

} // namespace

// Slots ending in _data fill the table for the slot of the same name, which QtTest then runs once
// per data row, calling init before each run.
class TestListModels : public QObject
{
    Q_OBJECT

private slots:
    void init() { qputenv("TMPDIR", s_tmpRoot); }

    void bibModelIndexesAndSortByIndex();
    void bibModelFieldColumns();
    void bibModelFollowsFieldsTypesAndTitles();
    void bibModelAnnouncesAddedAndRemovedReferences();
    void listModelsHeadersAndNumbers_data();
    void listModelsHeadersAndNumbers();
    void listModelsSortAndRebuildInListOrder_data();
    void listModelsSortAndRebuildInListOrder();
    void deletingTheListIdeaLeavesNoRows_data();
    void deletingTheListIdeaLeavesNoRows();
    void rowAccessorsOutOfRange();
};

void TestListModels::bibModelIndexesAndSortByIndex()
{
    ListTree tree(IdeaNode::BibliographyIdea);
    const QList<IdeaNode *> refs = tree.addListed(
        referenceCode, { QStringLiteral("Ada"), QStringLiteral("Bo"), QStringLiteral("Cy") });
    // Cites Cy and then Ada, against their order of creation, and leaves Bo out, so the rows must
    // come as Cy 1, Ada 2, Bo unused.
    const IdeaNode *citing = tree.addCiting({ refs.at(2), refs.at(0) });
    IdeaBibRefsModel model(tree.list, 0, nullptr);
    Tester tester(&model, fatal);

    // Cited references first in the order of their first citation, then the others.
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(
        titles(model), QStringList({ QStringLiteral("Cy"), QStringLiteral("Ada"), QStringLiteral("Bo") }));
    QCOMPARE(column(model, 0), QVariantList({ 1, 2, unused() }));
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Index"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Reference Title"));
    QCOMPARE(model.headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(),
        QStringLiteral("Reference Idea Type"));
    QCOMPARE(model.index(0, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
    // Row 1 is Ada, and entry 0 is the first idea that refers to it.
    QCOMPARE(model.referringIdAt(1, 0), citing->id());

    // A reference nothing refers to sorts by its running number.
    model.sort(0, Qt::DescendingOrder);
    // Bo comes first when descending and last when ascending, so it ranks above 2 although its
    // cell holds a text. Sorting by the displayed value would have to compare a text with numbers.
    QCOMPARE(column(model, 0), QVariantList({ unused(), 2, 1 }));
    model.sort(0, Qt::AscendingOrder);
    QCOMPARE(column(model, 0), QVariantList({ 1, 2, unused() }));
    model.sort(1, Qt::AscendingOrder);
    QCOMPARE(
        titles(model), QStringList({ QStringLiteral("Ada"), QStringLiteral("Bo"), QStringLiteral("Cy") }));

    const QColor background = tree.doc.documentSettings()->textViewStyle()->textViewBackgroundColor();
    // The cells take their background from the text view style of the document; the header check
    // below shows that the headers don't.
    QCOMPARE(model.index(1, 2).data(Qt::BackgroundRole).value<QColor>(), background);
    QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::BackgroundRole).isValid());
    // The model is read-only: setData refuses, and the flags offer no editing to a view.
    QVERIFY(!model.setData(model.index(0, 1), QStringLiteral("x")));
    QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsEditable));
}

void TestListModels::bibModelFieldColumns()
{
    ListTree tree(IdeaNode::BibliographyIdea);
    const QList<IdeaNode *> refs
        = tree.addListed(referenceCode, { QStringLiteral("A"), QStringLiteral("B") });
    // The fields are set out of order on purpose, 9 before 5, to show that the order of setting
    // doesn't decide the columns.
    refs.at(0)->setRefFieldValue_p(9, QStringLiteral("nine a"));
    refs.at(0)->setRefFieldValue_p(5, QStringLiteral("Smith"));
    refs.at(1)->setRefFieldValue_p(2, QStringLiteral("two"));
    refs.at(1)->setRefFieldValue_p(9, QStringLiteral("nine b"));
    IdeaBibRefsModel model(tree.list, 0, nullptr);
    Tester tester(&model, fatal);

    // The first row contributes its fields as 5, 9; the second adds only what is new, 2, at the
    // end. The result is neither the order of setting nor sorted overall.
    QCOMPARE(model.fieldColumns(), QVector<int>({ 5, 9, 2 }));
    // Three fixed columns plus three fields. Column c from 3 on shows entry c - 3 of
    // fieldColumns(), so 3 is field 5, 4 is field 9 and 5 is field 2.
    QCOMPARE(model.columnCount(), 6);
    using Velto::BibRefLib::BibUtils::fieldDescription;
    using Velto::BibRefLib::BibUtils::fieldDisplayName;
    QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), fieldDisplayName(5));
    QCOMPARE(model.headerData(5, Qt::Horizontal, Qt::ToolTipRole).toString(), fieldDescription(2));
    QCOMPARE(model.index(0, 3).data().toString(), QStringLiteral("Smith"));
    QCOMPARE(model.index(1, 4).data().toString(), QStringLiteral("nine b"));
    // A reference without the column's field shows nothing there.
    QVERIFY(model.index(1, 3).data().isNull());
    // The last column is 5, so 6 is outside the model and gives an invalid value.
    QVERIFY(!model.index(0, 6).data().isValid());

    // Column 4 is field 9, which both rows have: "nine b" sorts after "nine a".
    model.sort(4, Qt::DescendingOrder);
    QCOMPARE(titles(model), QStringList({ QStringLiteral("B"), QStringLiteral("A") }));
    model.sort(4, Qt::AscendingOrder);
    QCOMPARE(titles(model), QStringList({ QStringLiteral("A"), QStringLiteral("B") }));
}

void TestListModels::bibModelFollowsFieldsTypesAndTitles()
{
    ListTree tree(IdeaNode::BibliographyIdea);
    const QList<IdeaNode *> refs
        = tree.addListed(referenceCode, { QStringLiteral("A"), QStringLiteral("B") });
    refs.at(0)->setRefFieldValue_p(5, QStringLiteral("Smith"));
    IdeaBibRefsModel model(tree.list, 0, nullptr);
    Tester tester(&model, fatal);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

    // Field 5 already has column 3 thanks to the first reference, so the second one needs just a
    // cell change and no reset.
    refs.at(1)->setRefFieldValue(5, QStringLiteral("Jones"));
    QCOMPARE(model.index(1, 3).data().toString(), QStringLiteral("Jones"));
    QVERIFY(!changed.isEmpty());
    QCOMPARE(changed.last().at(0).toModelIndex(), model.index(1, 3));
    QCOMPARE(resets.count(), 0);

    // A field no row had gets a column.
    refs.at(0)->setRefFieldValue(27, 1999);
    // The new field becomes the second field column, so its value sits in column 3 + 1 = 4. As the
    // set of columns changes, the model resets instead of announcing a cell.
    QCOMPARE(model.fieldColumns(), QVector<int>({ 5, 27 }));
    QCOMPARE(model.index(0, 4).data(), QVariant(1999));
    QVERIFY(resets.count() >= 1);

    refs.at(1)->setRefType(2);
    QCOMPARE(model.index(1, 2).data().toString(), Velto::BibRefLib::BibUtils::refTypeDisplayName(2));

    // Sorted by title, a new title moves its row.
    model.sort(1, Qt::AscendingOrder);
    changed.clear();
    refs.at(0)->setTitle(QStringLiteral("Zed"));
    // The move is put off until events are processed; without this call the order below could
    // still be the old one. Zed then goes from row 0 to row 1, behind B.
    QCoreApplication::processEvents();
    QCOMPARE(titles(model), QStringList({ QStringLiteral("B"), QStringLiteral("Zed") }));
    QCOMPARE(model.ideaIdAt(1), refs.at(0)->id());
}

void TestListModels::bibModelAnnouncesAddedAndRemovedReferences()
{
    ListTree tree(IdeaNode::BibliographyIdea);
    tree.addListed(referenceCode, { QStringLiteral("A"), QStringLiteral("B") });
    IdeaBibRefsModel model(tree.list, 0, nullptr);
    Tester tester(&model, fatal);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

    // The model already exists at this point, so the new reference has to arrive as one inserted
    // row, without a reset that would cost a view its selection.
    IdeaNode *added = tree.addListed(referenceCode, { QStringLiteral("C") }).first();
    QCOMPARE(titles(model), QStringList({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") }));
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(resets.count(), 0);

    tree.doc.documentNode()->deleteChild(added);
    QCOMPARE(titles(model), QStringList({ QStringLiteral("A"), QStringLiteral("B") }));
    QCOMPARE(removed.count(), 1);
    QCOMPARE(resets.count(), 0);
    // addListed emptied the stack when it added C, so the step taken back is the deletion just
    // above.
    tree.doc.undoStack()->undo();
    QCOMPARE(model.rowCount(), 3);

    // Other ideas below the bibliography make no rows.
    tree.addListed(textCode, { QStringLiteral("note") });
    QCOMPARE(model.rowCount(), 3);
}

void TestListModels::listModelsHeadersAndNumbers_data()
{
    QTest::addColumn<int>("listKind");
    QTest::addColumn<int>("listedCode");
    QTest::addColumn<QString>("titleHeader");
    QTest::addColumn<QString>("indexTip");
    // Each data row pairs a list kind with the type code of the ideas it lists; the two have to
    // match, or the model stays empty.
    QTest::newRow("images") << int(IdeaNode::ListOfImagesIdea) << imageCode << "Image Title"
                            << "Index of this image";
    QTest::newRow("tables") << int(IdeaNode::ListOfTablesIdea) << tableCode << "Table Title"
                            << "Index of this table";
}

void TestListModels::listModelsHeadersAndNumbers()
{
    QFETCH(int, listKind);
    QFETCH(int, listedCode);
    ListTree tree(listKind);
    const QList<IdeaNode *> ideas
        = tree.addListed(listedCode, { QStringLiteral("one"), QStringLiteral("two") });
    // Sits beside the listed ideas under the central idea; the row count of 2 below shows that the
    // model leaves it out.
    tree.addListed(textCode, { QStringLiteral("text") });
    const auto model = makeListModel(listKind, tree.list);
    Tester tester(model.get(), fatal);

    QCOMPARE(model->columnCount(), 2);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Index"));
    QTEST(model->headerData(1, Qt::Horizontal).toString(), "titleHeader");
    QTEST(model->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(), "indexTip");
    QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    QCOMPARE(model->rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        // Finds the idea by the id of the row, so the check assumes nothing about which of the two
        // comes first.
        const IdeaNode *idea = ideas.at(ideas.at(0)->id() == model->ideaIdAt(row) ? 0 : 1);
        QCOMPARE(model->index(row, 1).data().toString(), idea->title());
        QCOMPARE(model->index(row, 0).data(), QVariant(listedNumber(listKind, idea)));
    }

    // A number given on the model's layer shows at once; on another layer it is not this model's.
    const IdeaNode *first = IdeaNode::toIdeaNode(tree.list->siblingById(model->ideaIdAt(0)));
    QVERIFY(first);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    if (listKind == IdeaNode::ListOfImagesIdea) {
        // Emitted by hand with id, layer and number. Layer 1 is not the model's and must change
        // nothing; the same signal for layer 0 then counts.
        emit tree.list->imageNoChanged(first->id(), 1, 7);
        QCOMPARE(changed.count(), 0);
        emit tree.list->imageNoChanged(first->id(), 0, 7);
    } else {
        emit tree.list->tableNoChanged(first->id(), 1, 7);
        QCOMPARE(changed.count(), 0);
        emit tree.list->tableNoChanged(first->id(), 0, 7);
    }
    QCOMPARE(changed.count(), 1);
    // The idea itself was not renumbered, so the 7 can only come from the signal. The row is still
    // in its old place, 0, until events run.
    QCOMPARE(model->index(0, 0).data(), QVariant(7));
    // Sorted by number (the stored sort), the row moves to its place once the changes are in.
    QCoreApplication::processEvents();
    // 7 is now the larger of the two numbers, so the row ends up last, at 1.
    QCOMPARE(model->ideaIdAt(1), first->id());
    QCOMPARE(model->index(1, 0).data(), QVariant(7));
}

void TestListModels::listModelsSortAndRebuildInListOrder_data()
{
    // Uses the same table. The test fetches only the kind and the code, and the header columns
    // simply go unread.
    listModelsHeadersAndNumbers_data();
}

void TestListModels::listModelsSortAndRebuildInListOrder()
{
    QFETCH(int, listKind);
    QFETCH(int, listedCode);
    ListTree tree(listKind);
    tree.addListed(
        listedCode, { QStringLiteral("banana"), QStringLiteral("Apple"), QStringLiteral("cherry") });
    const auto model = makeListModel(listKind, tree.list);
    Tester tester(model.get(), fatal);
    // The order to expect comes from the table that the list idea caches for layer 0, not from the
    // order in which the test added the ideas.
    const auto listOrder = [&] {
        const auto entries = listKind == IdeaNode::ListOfImagesIdea ? tree.list->cachedListOfImagesTable(0)
                                                                    : tree.list->cachedListOfTablesTable(0);
        QList<QUuid> ids;
        for (const auto &entry : entries)
            ids.append(entry.id);
        return ids;
    };
    // Ids and not titles, so the result can be compared with listOrder directly. Both lambdas read
    // the present state on each call and so serve again after the rebuild.
    const auto rowIds = [&] {
        QList<QUuid> ids;
        for (int row = 0; row < model->rowCount(); ++row)
            ids.append(model->ideaIdAt(row));
        return ids;
    };
    QCOMPARE(rowIds(), listOrder());

    model->sort(1, Qt::AscendingOrder);
    QCOMPARE(model->rowCount(), 3);
    QVERIFY(!titles(*model).contains(QStringLiteral("elder")));
    model->sort(1, Qt::DescendingOrder);
    QCOMPARE(titles(*model),
        QStringList({ QStringLiteral("cherry"), QStringLiteral("banana"), QStringLiteral("Apple") }));
    QCOMPARE(model->sortColumn(), 1);

    // A rebuild puts the rows back in the list's order.
    model->refresh();
    QCOMPARE(rowIds(), listOrder());

    // Added, renamed and deleted ideas follow.
    model->sort(1, Qt::AscendingOrder);
    IdeaNode *added = tree.addListed(listedCode, { QStringLiteral("damson") }).first();
    // The new row takes its sorted place only once events are processed; damson then comes last,
    // after cherry.
    QCoreApplication::processEvents();
    QCOMPARE(titles(*model),
        QStringList({ QStringLiteral("Apple"), QStringLiteral("banana"), QStringLiteral("cherry"),
            QStringLiteral("damson") }));
    added->setTitle(QStringLiteral("elder"));
    // Looks only for the new title and not for its position, because no events have run since the
    // rename.
    QVERIFY(titles(*model).contains(QStringLiteral("elder")));
    // The deleted row goes at once, without waiting for events, so no row is left for an idea that
    // has gone.
    tree.doc.documentNode()->deleteChild(added);
    QCOMPARE(model->rowCount(), 3);
    QVERIFY(!titles(*model).contains(QStringLiteral("elder")));
}

void TestListModels::deletingTheListIdeaLeavesNoRows_data()
{
    QTest::addColumn<int>("listKind");
    QTest::addColumn<int>("listedCode");
    // The bibliography joins here, as losing the list idea has to work alike in all three models.
    QTest::newRow("bibliography") << int(IdeaNode::BibliographyIdea) << referenceCode;
    QTest::newRow("images") << int(IdeaNode::ListOfImagesIdea) << imageCode;
    QTest::newRow("tables") << int(IdeaNode::ListOfTablesIdea) << tableCode;
}

void TestListModels::deletingTheListIdeaLeavesNoRows()
{
    QFETCH(int, listKind);
    QFETCH(int, listedCode);
    ListTree tree(listKind);
    const QList<IdeaNode *> listed = tree.addListed(listedCode, { QStringLiteral("a"), QStringLiteral("b") });
    std::unique_ptr<ListedIdeasModel> model;
    if (listKind == IdeaNode::BibliographyIdea)
        model = std::make_unique<IdeaBibRefsModel>(tree.list, 0);
    else
        model = makeListModel(listKind, tree.list);
    Tester tester(model.get(), fatal);
    QCOMPARE(model->rowCount(), 2);

    IdeaNode *list = tree.list;
    tree.doc.documentNode()->deleteChild(list);
    QCOMPARE(model->rowCount(), 0);
    // Row 0 no longer exists, so the accessor returns a null id and the cell an invalid value.
    QVERIFY(model->ideaIdAt(0).isNull());
    QVERIFY(!model->index(0, 1).data().isValid());

    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    listed.at(0)->setTitle(QStringLiteral("late"));
    if (list) {
        emit list->loiIdeaListChanged(list->id(), 0);
        emit list->lotIdeaListChanged(list->id(), 0);
        emit list->bibIdeaListChanged(list->id(), 0);
    }
    // Both are called directly with the list idea gone. Neither may bring rows back, and the count
    // of changed cells must stay at 0.
    model->refresh();
    model->sort(1, Qt::AscendingOrder);
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(changed.count(), 0);
    // Destroys what is still waiting for deferred deletion while the model is alive; the rows must
    // stay at 0 after that too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(model->rowCount(), 0);
}

void TestListModels::rowAccessorsOutOfRange()
{
    ListTree tree(IdeaNode::BibliographyIdea);
    const QList<IdeaNode *> refs = tree.addListed(referenceCode, { QStringLiteral("A") });
    // One text with two links to the same reference. Referring ids are kept per citation, so
    // entries 0 and 1 exist and 2 is the first one out of range.
    IdeaNode *citing = tree.addCiting({ refs.at(0), refs.at(0) });
    IdeaBibRefsModel model(tree.list, 0, nullptr);
    Tester tester(&model, fatal);

    QCOMPARE(model.ideaIdAt(0), refs.at(0)->id());
    QVERIFY(model.ideaIdAt(-1).isNull());
    QVERIFY(model.ideaIdAt(model.rowCount()).isNull());
    QCOMPARE(model.referringIdAt(0, 1), citing->id());
    QVERIFY(model.referringIdAt(0, 2).isNull());
    QVERIFY(model.referringIdAt(0, -1).isNull());
    QVERIFY(model.referringIdAt(-1, 0).isNull());
    // With a single reference, row 1 is one past the end. A bad row and a bad entry both give a
    // null id.
    QVERIFY(model.referringIdAt(1, 0).isNull());

    // Another layer has a list of its own (empty here).
    IdeaBibRefsModel other(tree.list, 3, nullptr);
    Tester otherTester(&other, fatal);
    QCOMPARE(other.rowCount(), 0);
    // A model without a list idea is valid: it has no rows and keeps its three fixed columns, as
    // no reference adds a field.
    IdeaBibRefsModel none(nullptr, 0, nullptr);
    Tester noneTester(&none, fatal);
    QCOMPARE(none.rowCount(), 0);
    QCOMPARE(none.columnCount(), 3);
}

// The feature manager is created ahead of the run because every ListTree makes ideas as soon as it
// is constructed. The return value of the run is the exit code of the program.
int main(int argc, char **argv)
{
    // Ideas ask the feature set of the running variant.
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    return runSandboxedTest<QGuiApplication, TestListModels>(argc, argv, &s_tmpRoot);
}

#include "tst_listmodels.moc"
