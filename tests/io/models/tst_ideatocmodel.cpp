/*
 * Runs the table of contents model on small live documents and compares its rows, cells and
 * headers after edits, sorts, deletions and changes of layer or style. Most tests use one fixture,
 * which builds a tree of ideas, makes a model for the table's own idea and attaches Qt's model
 * tester, so the model's signals are checked while the ideas change. Building follows a fixed
 * order: ideas and titles, word counts, an empty undo stack, then the model. The word count
 * columns hang on a static switch that all tests share, so it is set before each of them.
 */
#include "document/livedocument.h"
#include "document/testdocument.h"

#include "document/ideas/ideanode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"
#include "document/styles/tocstyle.h"
#include "io/models/ideatocmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <memory>

using namespace Velto::Document;

namespace {

// Type codes for addChildren, which makes one child for each code in the given order. In these
// tests text ideas become rows; the image and the table itself do not.
constexpr int textCode = 4873;
constexpr int tocCode = 8969;
constexpr int imageCode = 262921;

// A central idea without words and the children apple, an image, the table of contents, cherry and
// Banana: one word each.
struct TocModelTree
{
    // Members are destroyed in reverse order, so the document must stay first: the tester goes
    // before the model and the model before the ideas it watches.
    LiveDocument doc;
    // Plain pointers into the document's tree, which this struct does not own.
    IdeaNode *central = nullptr;
    IdeaNode *apple = nullptr;
    IdeaNode *image = nullptr;
    IdeaNode *toc = nullptr;
    IdeaNode *cherry = nullptr;
    IdeaNode *banana = nullptr;
    std::unique_ptr<IdeaTOCModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;

    TocModelTree()
    {
        central = doc.addIdea();
        central->setCentralIdea_p(0, true, false);
        // The order is part of the fixture: the picture takes no heading number and the table
        // takes the second, so the texts are numbered 1, 3 and 4.
        const QList<IdeaNode *> children
            = doc.addChildren(central, { textCode, imageCode, tocCode, textCode, textCode });
        apple = children.at(0);
        image = children.at(1);
        toc = children.at(2);
        cherry = children.at(3);
        banana = children.at(4);
        apple->setTitle(QStringLiteral("apple"));
        image->setTitle(QStringLiteral("picture"));
        cherry->setTitle(QStringLiteral("cherry"));
        banana->setTitle(QStringLiteral("Banana"));
        // The section counts must be worked out after the titles are set and before the model
        // reads them.
        central->recalculateTreeWordCount(0);
        // Building the tree leaves undo steps; without them the first undo in a test takes back
        // that test's own last change.
        doc.undoStack()->clear();
        model = std::make_unique<IdeaTOCModel>(toc, 0);
        // In fatal mode the first inconsistency in the model ends the program, even where a test
        // makes no check of its own.
        tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    TOCStyle *style() const { return central->documentSettings()->tocStyle(); }
    // An invalid value turns into an empty string here, so a blank cell and a missing one look
    // alike; tests that must tell them apart ask the model itself.
    QString cell(int row, int column, int role = Qt::DisplayRole) const
    {
        return model->data(model->index(row, column), role).toString();
    }
    // Reads from top to bottom in the order the model shows now, so it reveals the effect of a
    // sort as well.
    QStringList column(int column) const
    {
        QStringList values;
        for (int row = 0; row < model->rowCount(); ++row)
            values << cell(row, column);
        return values;
    }
};

} // namespace

class TestIdeaTOCModel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function. The switch is static, so a test that turns it
    // off would otherwise change those that run after it.
    void init() { TOCStyle::setShowWordCountEnabled(true); }
    void columnsFollowTheWordCountFeature();
    void headers();
    void rowsAreTheEntriesInOutlineOrder();
    void idsAreTheEntriesOwnNumbers();
    void wordCountsAndShares();
    void wordCountsStopBelowTheMaximumLevel();
    void sortsAreStable();
    void changesReachTheRows();
    void rowsComeAndGoWithTheIdeas();
    void deletedTableLeavesNoRows();
    void layersAndStyle();
};

void TestIdeaTOCModel::columnsFollowTheWordCountFeature()
{
    // The block destroys the first model before the switch is turned on again, so no living model
    // has its column count changed.
    TOCStyle::setShowWordCountEnabled(false);
    {
        TocModelTree tree;
        QCOMPARE(tree.model->columnCount(), 3);
        // The table is flat: below a row there are no columns.
        QCOMPARE(tree.model->columnCount(tree.model->index(0, 0)), 0);
        // With three columns, column 3 lies just past the end, and asking for it must give an
        // invalid value.
        QVERIFY(!tree.model->data(tree.model->index(0, 3)).isValid());
    }

    TOCStyle::setShowWordCountEnabled(true);
    TocModelTree withCounts;
    QCOMPARE(withCounts.model->columnCount(), 6);
    QVERIFY(!withCounts.model->setData(withCounts.model->index(0, 2), QStringLiteral("x")));
    QVERIFY(!(withCounts.model->flags(withCounts.model->index(0, 2)) & Qt::ItemIsEditable));
}

void TestIdeaTOCModel::headers()
{
    TocModelTree tree;
    const QStringList titles { "Number", "Id", "Title", "# Words / Section", "% Words", "# Words / Idea" };
    for (int section = 0; section < titles.size(); ++section)
        QCOMPARE(tree.model->headerData(section, Qt::Horizontal).toString(), titles.at(section));
    QCOMPARE(tree.model->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(),
        QStringLiteral("Sequence number of this section"));
    QCOMPARE(tree.model->headerData(4, Qt::Horizontal, Qt::ToolTipRole).toString(),
        QStringLiteral("Percent of words contained in this section of the total."));
    QCOMPARE(tree.model->headerData(3, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    // The title column leaves its alignment to the view, unlike the centred count column.
    QVERIFY(!tree.model->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).isValid());
    // Six columns make 6 the first section past the end; vertical headers are not offered at all.
    QVERIFY(!tree.model->headerData(6, Qt::Horizontal).isValid());
    QVERIFY(!tree.model->headerData(0, Qt::Vertical).isValid());
}

void TestIdeaTOCModel::rowsAreTheEntriesInOutlineOrder()
{
    TocModelTree tree;
    // The table itself and the image are no rows.
    QCOMPARE(tree.model->rowCount(), 4);
    // The first column counts the rows without gaps, while the second shows heading numbers, where
    // the table's own number 2 is missing.
    QCOMPARE(tree.column(0), (QStringList { "1", "2", "3", "4" }));
    QCOMPARE(tree.column(1), (QStringList { "", "1.", "3.", "4." }));
    // The central idea is the first row, although it has neither a title nor a number in this
    // tree.
    QCOMPARE(tree.column(2), (QStringList { "", "apple", "cherry", "Banana" }));
    QCOMPARE(tree.model->ideaIdAt(1), tree.apple->id());
    // Both sides of the valid range 0 to 3 give a null id.
    QVERIFY(tree.model->ideaIdAt(-1).isNull());
    QVERIFY(tree.model->ideaIdAt(4).isNull());
    QCOMPARE(tree.model->data(tree.model->index(1, 2), Qt::EditRole).toString(), QStringLiteral("apple"));
    // The mask removes the vertical part of the alignment, which this test leaves open.
    QCOMPARE(
        tree.model->data(tree.model->index(1, 0), Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
        int(Qt::AlignRight));
    QVERIFY(tree.model->data(tree.model->index(1, 2), Qt::BackgroundRole).value<QColor>().isValid());
}

// The Id column shows each entry's own heading number, also below and beside ideas that take none (a
// picture, a hidden title), for stored numbers and for numbers still to be worked out.
void TestIdeaTOCModel::idsAreTheEntriesOwnNumbers()
{
    LiveDocument doc;
    IdeaNode *central = doc.addIdea();
    central->setCentralIdea_p(0, true, false);
    const QList<IdeaNode *> children
        = doc.addChildren(central, { textCode, imageCode, tocCode, textCode, textCode });
    // Texts below a picture become rows as well, although the picture itself does not.
    doc.addChildren(children.at(1), { textCode, textCode });
    const QList<IdeaNode *> below = doc.addChildren(children.at(3), { imageCode, textCode, textCode });
    IdeaNode *deep = doc.addChildren(below.at(2), { textCode }).first();
    // Hiding the title takes the number away but not the row.
    children.at(0)->setShowTitleInTextView_p(0, false);
    // One number is stored now while that of the deeper idea is still stale, so the model meets
    // both cases in one table.
    below.at(1)->refreshHeadingId(0);
    QVERIFY(!below.at(1)->isHeadingIdStale(0));
    QVERIFY(deep->isHeadingIdStale(0));
    QCOMPARE(deep->headingId(0).count(), 3);

    const IdeaTOCModel model(children.at(2), 0);
    // Nine rows: the central idea, three of its five children, two texts below the picture, two
    // below the fourth child and the one below those.
    QCOMPARE(model.rowCount(), 9);
    // Takes the expected labels from the ideas themselves, found again through the id of each row,
    // so it works for any numbering style. A failed check in here leaves only the lambda, not the
    // test.
    const auto compareNumbers = [&] {
        QStringList shown;
        QStringList own;
        for (int row = 0; row < model.rowCount(); ++row) {
            const IdeaNode *idea = IdeaNode::toIdeaNode(central->siblingById(model.ideaIdAt(row)));
            QVERIFY(idea);
            shown << model.data(model.index(row, 1)).toString();
            own << idea->numberLabel(0);
        }
        QCOMPARE(shown, own);
        QVERIFY(shown.contains(deep->numberLabel(0)));
    };
    compareNumbers();
    // Another numbering style of the text view shows at once.
    central->documentSettings()->textViewStyle()->setTextViewHeadingStyle(
        QStringLiteral("all,A.a.i.1.1.1.1.1.1"));
    // Confirms that the new style has reached the ideas; otherwise the second comparison would
    // just repeat the first.
    QVERIFY(deep->numberLabel(0).at(0).isLetter());
    compareNumbers();
}

void TestIdeaTOCModel::wordCountsAndShares()
{
    TocModelTree tree;
    // A section counts its idea and all below it. The central idea has no words of its own, so it
    // shows 3 here and 0 in the last column. The picture's title is not counted.
    QCOMPARE(tree.column(3), (QStringList { "3", "1", "1", "1" }));
    QCOMPARE(tree.column(4), (QStringList { "100.0", "33.3", "33.3", "33.3" }));
    QCOMPARE(tree.column(5), (QStringList { "0", "1", "1", "1" }));
    // Counts are shown, not edited.
    QVERIFY(!tree.model->data(tree.model->index(1, 3), Qt::EditRole).isValid());

    QSignalSpy changed(tree.model.get(), &QAbstractItemModel::dataChanged);
    tree.apple->setTitle(QStringLiteral("green apple"));
    QVERIFY(changed.count() > 0);
    QCOMPARE(tree.column(3), (QStringList { "4", "2", "1", "1" }));
    // Two of four words are 50.0 percent. The other shares fall from 33.3 to 25.0 although their
    // ideas were not touched, so a title change affects more rows than its own.
    QCOMPARE(tree.column(4), (QStringList { "100.0", "50.0", "25.0", "25.0" }));
    QCOMPARE(tree.column(5), (QStringList { "0", "2", "1", "1" }));
}

void TestIdeaTOCModel::wordCountsStopBelowTheMaximumLevel()
{
    TocModelTree tree;
    // With 1 as the limit the children of the central idea still show section counts, but the idea
    // added below one of them does not.
    tree.style()->setShowWordCountMaxLevel(1);
    IdeaNode *pit = tree.doc.addChildren(tree.cherry, { textCode }).first();
    pit->setTitle(QStringLiteral("pit"));
    QCOMPARE(tree.column(2), (QStringList { "", "apple", "cherry", "pit", "Banana" }));
    // The word of the new idea still counts for those above it: cherry rises to 2 and the total to
    // 4, while its own cell stays blank.
    QCOMPARE(tree.column(3), (QStringList { "4", "1", "2", "", "1" }));
    QCOMPARE(tree.column(4), (QStringList { "100.0", "25.0", "50.0", "", "25.0" }));
    // The limit applies to the section count and the share; the idea's own count appears at every
    // level.
    QCOMPARE(tree.column(5), (QStringList { "0", "1", "1", "1", "1" }));

    // After a sort each row still follows its own level.
    tree.model->sort(2, Qt::DescendingOrder);
    QCOMPARE(tree.column(2), (QStringList { "pit", "cherry", "Banana", "apple", "" }));
    QCOMPARE(tree.column(3), (QStringList { "", "2", "1", "1", "4" }));

    tree.style()->setShowWordCountMaxLevel(2);
    // Raising the limit fills the cell at once, in the row where the sort has put the idea.
    QCOMPARE(tree.cell(0, 3), QStringLiteral("1"));
}

void TestIdeaTOCModel::sortsAreStable()
{
    TocModelTree tree;
    tree.model->sort(2, Qt::AscendingOrder);
    // Case is ignored: by character code the capital B would come before both other titles.
    QCOMPARE(tree.column(2), (QStringList { "", "apple", "Banana", "cherry" }));
    // Equal section counts keep the titles' order, in both directions.
    tree.model->sort(3, Qt::AscendingOrder);
    // The three equal counts keep the order of the title sort before, and the central idea with 3
    // goes last.
    QCOMPARE(tree.column(2), (QStringList { "apple", "Banana", "cherry", "" }));
    tree.model->sort(2, Qt::AscendingOrder);
    tree.model->sort(4, Qt::DescendingOrder);
    // Descending puts the 100.0 first but must not turn the three equal shares around, as
    // reversing an ascending result would.
    QCOMPARE(tree.column(2), (QStringList { "", "apple", "Banana", "cherry" }));
    tree.model->sort(1, Qt::DescendingOrder);
    // The empty number of the central idea is the smallest, so it comes last here.
    QCOMPARE(tree.column(1), (QStringList { "4.", "3.", "1.", "" }));
    // A column outside the table keeps the order.
    tree.model->sort(9, Qt::AscendingOrder);
    QCOMPARE(tree.column(1), (QStringList { "4.", "3.", "1.", "" }));
    tree.model->sort(0, Qt::AscendingOrder);
    QCOMPARE(tree.column(0), (QStringList { "1", "2", "3", "4" }));
}

void TestIdeaTOCModel::changesReachTheRows()
{
    TocModelTree tree;
    tree.model->sort(2, Qt::AscendingOrder);
    QSignalSpy changed(tree.model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(tree.model.get(), &QAbstractItemModel::modelReset);
    tree.cherry->setTitle(QStringLiteral("Avocado"));
    // Whether the model reports changed data or a reset is left open, as long as it reports
    // something.
    QVERIFY(changed.count() + reset.count() > 0);
    // Sorted by title, the new title takes its place.
    QCOMPARE(tree.column(2), (QStringList { "", "apple", "Avocado", "Banana" }));
    QCOMPARE(tree.column(0), (QStringList { "1", "2", "3", "4" }));
}

void TestIdeaTOCModel::rowsComeAndGoWithTheIdeas()
{
    TocModelTree tree;
    QSignalSpy reset(tree.model.get(), &QAbstractItemModel::modelReset);
    IdeaNode *date = tree.doc.addChildren(tree.central, { textCode }).first();
    date->setTitle(QStringLiteral("date"));
    // The last child, as the sequence repair would number it.
    date->setPriority_p(0, 6);
    // The new idea is the sixth child, which gives the priority above, but its heading number is 5
    // because the picture takes none.
    QVERIFY(reset.count() > 0);
    QCOMPARE(tree.column(2), (QStringList { "", "apple", "cherry", "Banana", "date" }));
    QCOMPARE(tree.column(1), (QStringList { "", "1.", "3.", "4.", "5." }));

    // An image coming does not make a row.
    tree.doc.addChildren(tree.central, { imageCode });
    QCOMPARE(tree.model->rowCount(), 5);

    IdeaNode::deleteIdea(tree.cherry);
    QCOMPARE(tree.column(2), (QStringList { "", "apple", "Banana", "date" }));
    // The row numbers close the gap left by the deleted idea.
    QCOMPARE(tree.column(0), (QStringList { "1", "2", "3", "4" }));
    // Undone, the idea comes back before its links do: the rows are those a new model shows.
    tree.doc.undoStack()->Velto::OpMan::UndoStack::undo();
    // This model is built after the undo and so has no history; the old one must show the same ids
    // in the same order.
    const IdeaTOCModel fresh(tree.toc, 0);
    QCOMPARE(tree.model->rowCount(), fresh.rowCount());
    for (int row = 0; row < fresh.rowCount(); ++row)
        QCOMPARE(tree.model->ideaIdAt(row), fresh.ideaIdAt(row));
}

void TestIdeaTOCModel::deletedTableLeavesNoRows()
{
    TocModelTree tree;
    QSignalSpy reset(tree.model.get(), &QAbstractItemModel::modelReset);
    // This deletes the idea that the model was made for, not one of its rows, so the whole table
    // empties.
    IdeaNode::deleteIdea(tree.toc);
    QCOMPARE(tree.model->rowCount(), 0);
    QVERIFY(reset.count() > 0);

    // Later signals change nothing, also once the idea is gone for good.
    tree.apple->setTitle(QStringLiteral("quince"));
    tree.style()->setShowWordCountMaxLevel(3);
    // Delivers the pending deferred deletions now, since no event loop runs here that would do it.
    // From here on the model must manage without its idea.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A new idea, a refresh, a layer change and a sort in turn: none of them may bring rows back.
    tree.doc.addChildren(tree.central, { textCode });
    tree.model->refresh();
    tree.model->setLayer(1);
    tree.model->sort(2, Qt::AscendingOrder);
    QCOMPARE(tree.model->rowCount(), 0);
    QVERIFY(!tree.model->data(tree.model->index(0, 0)).isValid());
    QVERIFY(tree.model->ideaIdAt(0).isNull());
}

void TestIdeaTOCModel::layersAndStyle()
{
    TocModelTree tree;
    tree.model->setLayer(1);
    // The ideas have no entries in layer 1; returning to layer 0 must rebuild all four rows.
    QCOMPARE(tree.model->rowCount(), 0);
    tree.model->setLayer(0);
    QCOMPARE(tree.model->rowCount(), 4);

    tree.cherry->setShowInTOC(false);
    // The refresh is asked for here, so the test does not claim that hiding an idea updates the
    // table by itself.
    tree.model->refresh();
    QCOMPARE(tree.column(2), (QStringList { "", "apple", "Banana" }));

    // The style's kinds rebuild the rows.
    tree.style()->setIncludeIdeaTypeInTOC(IdeaNodeTypes::Text, false);
    // The central idea is a text too, so its row goes with the others.
    QCOMPARE(tree.model->rowCount(), 0);
    tree.style()->setIncludeIdeaTypeInTOC(IdeaNodeTypes::Text, true);
    // Three and not four, because cherry is still hidden from the table.
    QCOMPARE(tree.model->rowCount(), 3);

    // A model of no idea has nothing.
    IdeaTOCModel empty(nullptr, 0);
    // The tester also goes over a model that has no idea to start from, so its basic queries must
    // work without one.
    QAbstractItemModelTester tester(&empty, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QCOMPARE(empty.rowCount(), 0);
    empty.refresh();
    QVERIFY(empty.ideaIdAt(0).isNull());
}

DOCUMENT_TEST_MAIN(TestIdeaTOCModel)
#include "tst_ideatocmodel.moc"
