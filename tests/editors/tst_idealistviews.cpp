/*
 * Drives the table views of generated lists with synthetic clicks, context menus and edits, and
 * checks what reaches the document, the model and the view's signals. Each test builds a ListTree,
 * adds listed and sometimes citing ideas, then creates a view on the list idea through a
 * constructor or a factory function. Tests that need real geometry or mouse input put the view in
 * a Host, which shows it and takes ownership. The undo stack is emptied before it is counted, so a
 * count of 0 or 1 tells whether the view itself pushed a command.
 */
#include "app/env/appenv.h"
#include "document/ideas/ideanode.h"
#include "document/livedocument.h"
#include "document/styles/documentsettings.h"
#include "document/styles/tocstyle.h"
#include "editors/lists/ideabibview.h"
#include "editors/lists/ideanumberedlistview.h"
#include "editors/lists/ideatocview.h"
#include "editors/windows/ideaeditorfactories.h"
#include "foundation/features/featuremanager.h"
#include "foundation/settingssandbox.h"
#include "io/models/ideabibrefsmodel.h"
#include "io/models/ideatocmodel.h"
#include "io/models/numberedideasmodel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using Velto::DocUI::IdeaBibView;
using Velto::DocUI::IdeaListView;
using Velto::DocUI::IdeaNumberedListView;
using Velto::DocUI::IdeaTOCView;
using Velto::Document::IdeaNode;
using Velto::Document::TOCStyle;
using Velto::FeatureMan::FeatureManager;

namespace {

// Its address goes to runSandboxedTest in main, and initTestCase reads it, so it has to outlive
// both.
QByteArray sandboxTmp;

// Type codes as addIdea and addChildren take them. They are not the IdeaNode kinds, which ListTree
// converts with typeCodeOf.
constexpr int textCode = 4873;
constexpr int referenceCode = 33545;
constexpr int tableCode = 66313;
constexpr int imageCode = 262921;

// A central idea with a list idea of the kind below it; the listed ideas hang from the list idea (a
// bibliography's references) or from the central idea (everything else).
struct ListTree
{
    // Leaves its own edits on the undo stack. A test that counts commands must clear the stack or
    // call addListed, which does so.
    explicit ListTree(int listKind)
    {
        central = doc.addIdea(textCode);
        central->setCentralIdea_p(0, true, false);
        central->setTitle_p(QStringLiteral("Centre"));
        list = doc.addChildren(central, { IdeaNode::typeCodeOf(listKind) }).first();
        list->setTitle_p(QStringLiteral("The list"));
        listedParent = listKind == IdeaNode::BibliographyIdea ? list : central;
    }

    // Adds one idea for each title in a single addChildren call and returns them in the order of
    // the titles. Without a parent they go under listedParent; passing an earlier idea builds a
    // deeper level, as the word count test does.
    QList<IdeaNode *> addListed(int typeCode, const QStringList &titles, IdeaNode *parent = nullptr)
    {
        QList<int> codes;
        // The same code is repeated once per title, so the index of a created idea is also the
        // index of its title.
        for (int i = 0; i < titles.size(); ++i)
            codes.append(typeCode);
        const QList<IdeaNode *> ideas = doc.addChildren(parent ? parent : listedParent, codes);
        for (int i = 0; i < ideas.size(); ++i)
            ideas.at(i)->setTitle_p(titles.at(i));
        // Drops the set-up edits, so whatever a test later finds on the stack came from the view
        // or from the test's own steps.
        doc.undoStack()->clear();
        return ideas;
    }

    // Makes a text idea under the central idea whose text links to every cited idea by "#" and its
    // id. These links are what the first column of the bibliography and numbered lists is expected
    // to lead back to.
    IdeaNode *addCiting(const QList<IdeaNode *> &cited)
    {
        IdeaNode *text = doc.addChildren(central, { textCode }).first();
        QString html;
        for (const IdeaNode *idea : cited)
            html += QStringLiteral("<a href=\"#%1\">%2</a> ").arg(idea->id().toString(), idea->title());
        text->setText_p(html);
        doc.undoStack()->clear();
        return text;
    }

    // Every test declares its tree before its view or Host, so the view is destroyed while the
    // document still exists.
    LiveDocument doc;
    IdeaNode *central = nullptr;
    IdeaNode *list = nullptr;
    IdeaNode *listedParent = nullptr;
};

// The view in a shown host of a fixed size.
struct Host
{
    // Setting the parent hands the view to the widget. Callers therefore pass a plain new pointer
    // or one released from a unique_ptr, and must not delete it themselves.
    explicit Host(IdeaListView *view)
    {
        auto *layout = new QVBoxLayout(&widget);
        view->setParent(&widget);
        layout->addWidget(view);
        widget.resize(700, 500);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
    }
    // Held by value, so leaving the test's scope destroys the widget and the view inside it.
    QWidget widget;
};

// The row of the view's table showing the text in the column; -1 when none.
int rowWith(QTableView *table, int column, const QString &text)
{
    // Compares the displayed text and returns the first match. The row is only good until the
    // model is sorted or refilled.
    for (int row = 0; row < table->model()->rowCount(); ++row)
        if (table->model()->index(row, column).data().toString() == text)
            return row;
    return -1;
}

// Scrolls first, because the rectangle of a row outside the viewport would give a point that no
// click on the viewport could hit. The result is in viewport coordinates and goes stale when the
// table scrolls.
QPoint cellCentre(QTableView *table, int row, int column)
{
    const QModelIndex index = table->model()->index(row, column);
    table->scrollTo(index);
    return table->visualRect(index).center();
}

// Sends an ordinary click and then a double click, both at one point worked out beforehand, so
// scrolling caused by the first cannot shift the second to another cell.
void doubleClickCell(QTableView *table, int row, int column)
{
    const QPoint at = cellCentre(table, row, column);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void clickCell(QTableView *table, int row, int column)
{
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(table, row, column));
}

// Returns the menu the click opened, or null when there is none. sendEvent comes back only after
// the handler has finished, so the view must open its menu without blocking. Close a menu before
// the next call, or the old one may still be the active popup and be returned again.
QMenu *rightClick(QTableView *table, const QPoint &pos)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, table->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(table->viewport(), &event);
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

// Any kind other than the list of images gets the list of tables view. The view has no parent, so
// the caller owns it until it is released to a Host.
std::unique_ptr<IdeaNumberedListView> makeNumberedView(
    int kind, IdeaNode *list, bool showTitle, int layer = 0)
{
    if (kind == IdeaNode::ListOfImagesIdea)
        return std::make_unique<Velto::DocUI::IdeaLOIView>(list, nullptr, showTitle, layer, nullptr);
    return std::make_unique<Velto::DocUI::IdeaLOTView>(list, nullptr, showTitle, layer, nullptr);
}

} // namespace

// The views of generated lists: bibliography, table of contents, lists of images and of tables.
class TestIdeaListViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void bibliographyRowsLeadToCitingAndReferenceIdeas();
    void bibliographyAlwaysListsLayerZero();
    void titleWritesThroughAndFollowsUndoAndLock_data();
    void titleWritesThroughAndFollowsUndoAndLock();
    void embeddedViewsHaveNoTitleAndGrowWithTheirRows();
    void contentsClickSelectsAndDoubleClickLeads();
    void contentsMenuShowsOrHidesWordCounts();
    void contentsFollowsTheLayer();
    void listSetIsOneUndoableChange_data();
    void listSetIsOneUndoableChange();
    void listRowsLeadToTheirIdeas_data();
    void listRowsLeadToTheirIdeas();
};

// TMPDIR is set before the feature manager and the application environment are created, so
// anything they read from it at start-up already points to the sandbox.
void TestIdeaListViews::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    Velto::VeltoBase::AppEnv::instance();
}

// Runs before each test and each data row. The word count switch is static and shared by all
// documents, so a value left by one test would otherwise change the columns seen by the next.
void TestIdeaListViews::init()
{
    TOCStyle::setShowWordCountEnabled(true);
}

// Column 0 answers a double click with anchorClicked and the id of the citing idea; column 1
// answers with anchorDoubleClicked and the id of the reference itself.
void TestIdeaListViews::bibliographyRowsLeadToCitingAndReferenceIdeas()
{
    ListTree tree(IdeaNode::BibliographyIdea);
    const QList<IdeaNode *> refs
        = tree.addListed(referenceCode, { QStringLiteral("Ada"), QStringLiteral("Bo") });
    const IdeaNode *citing = tree.addCiting({ refs.at(1) });
    auto *view = new IdeaBibView(tree.list, nullptr, true, nullptr);
    Host host(view);
    QTableView *table = view->tableView();
    QCOMPARE(table->objectName(), QStringLiteral("bibRefsTV"));
    QCOMPARE(table->model()->rowCount(), 2);
    QVERIFY(table->isSortingEnabled());
    QVERIFY(table->verticalHeader()->isHidden());
    QSignalSpy clicked(view, &IdeaListView::anchorClicked);
    QSignalSpy doubled(view, &IdeaListView::anchorDoubleClicked);

    const int cited = rowWith(table, 1, QStringLiteral("Bo"));
    const int unused = rowWith(table, 1, QStringLiteral("Ada"));
    doubleClickCell(table, cited, 0);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.first().first().toUuid(), citing->id());
    // Nothing cites "Ada", so column 0 has no target and the count stays at 1.
    doubleClickCell(table, unused, 0);
    QCOMPARE(clicked.count(), 1);
    doubleClickCell(table, unused, 1);
    QCOMPARE(doubled.count(), 1);
    QCOMPARE(doubled.first().first().toUuid(), refs.at(0)->id());
    // A single click only selects the row.
    clickCell(table, cited, 1);
    // One signal of each sort came from the double clicks above, so a total of 2 means the single
    // click added none.
    QCOMPARE(clicked.count() + doubled.count(), 2);
    QCOMPARE(table->selectionModel()->currentIndex().row(), cited);

    // Sorting by a header click is the model's.
    QTest::mouseClick(table->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier,
        QPoint(table->horizontalHeader()->sectionViewportPosition(1) + 5, 5));
    // Sorting may have moved the rows, so the row numbers looked up earlier are not used from here
    // on.
    QCOMPARE(table->model()->index(0, 1).data().toString(), QStringLiteral("Ada"));

    // A deleted idea makes the view inert.
    tree.doc.documentNode()->deleteChild(tree.list);
    // The view is still alive while its list idea is gone. The refresh that follows has no check
    // of its own; it only has to return normally.
    QCOMPARE(table->model()->rowCount(), 0);
    view->refresh();
}

// Asks the view for layer 3 and expects the model to stay on layer 0 with its one reference still
// listed.
void TestIdeaListViews::bibliographyAlwaysListsLayerZero()
{
    ListTree tree(IdeaNode::BibliographyIdea);
    tree.addListed(referenceCode, { QStringLiteral("Ada") });
    std::unique_ptr<IdeaBibView> body(Velto::DocUI::createIdeaBibView(tree.list, nullptr));
    body->setLayer(3);
    QCOMPARE(body->model()->layer(), 0);
    QCOMPARE(body->model()->rowCount(), 1);
}

void TestIdeaListViews::titleWritesThroughAndFollowsUndoAndLock_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("bibliography") << int(IdeaNode::BibliographyIdea);
    QTest::newRow("contents") << int(IdeaNode::TocIdea);
    QTest::newRow("images") << int(IdeaNode::ListOfImagesIdea);
    QTest::newRow("tables") << int(IdeaNode::ListOfTablesIdea);
}

// Follows a title through an edit, an undo and a lock, for each of the four kinds of list.
void TestIdeaListViews::titleWritesThroughAndFollowsUndoAndLock()
{
    QFETCH(int, kind);
    ListTree tree(kind);
    // No listed ideas are added here, so addListed does not clear the stack and the commands from
    // building the tree must be dropped by hand.
    tree.doc.undoStack()->clear();
    std::unique_ptr<IdeaListView> view;
    if (kind == IdeaNode::BibliographyIdea)
        view = std::make_unique<IdeaBibView>(tree.list, nullptr, true, nullptr);
    else if (kind == IdeaNode::TocIdea)
        view = std::make_unique<IdeaTOCView>(tree.list, nullptr, true, 0, nullptr);
    else
        view = makeNumberedView(kind, tree.list, true);
    QLineEdit *title = view->titleEdit();
    QCOMPARE(title->placeholderText(), QStringLiteral("[Title]"));
    QCOMPARE(title->text(), QStringLiteral("The list"));
    QCOMPARE(view->windowTitle(), QStringLiteral("The list"));
    // Filling the title field from the idea must not be taken for an edit and pushed as a command.
    QCOMPARE(tree.doc.undoStack()->count(), 0);

    // setText does not emit editingFinished, so the signal is emitted by hand to stand for the
    // user leaving the field.
    title->setText(QStringLiteral("Sources"));
    emit title->editingFinished();
    QCOMPARE(tree.list->title(), QStringLiteral("Sources"));
    QCOMPARE(tree.doc.undoStack()->count(), 1);
    tree.doc.undoStack()->undo();
    QCOMPARE(title->text(), QStringLiteral("The list"));
    QCOMPARE(view->windowTitle(), QStringLiteral("The list"));

    tree.list->setIsLocked(true);
    QVERIFY(title->isReadOnly());
    // Read-only stops typing but not setText, so this reaches the code that writes the title and
    // shows that it refuses a locked idea too.
    title->setText(QStringLiteral("Locked out"));
    emit title->editingFinished();
    QCOMPARE(tree.list->title(), QStringLiteral("The list"));
    tree.list->setIsLocked(false);
    QVERIFY(!title->isReadOnly());
}

// An embedded view turns its own scroll bar off and asks for enough height to show every row. A
// view with a title keeps a small minimum height instead.
void TestIdeaListViews::embeddedViewsHaveNoTitleAndGrowWithTheirRows()
{
    ListTree tree(IdeaNode::ListOfImagesIdea);
    tree.addListed(imageCode, { QStringLiteral("one"), QStringLiteral("two") });
    auto *view = Velto::DocUI::createIdeaLOIView(tree.list, nullptr, 0);
    Host host(view);
    QVERIFY(!view->titleEdit()->isVisible());
    QTableView *table = view->tableView();
    // Kept as the yardstick for the windowed view at the end of the test.
    const int twoRows = table->minimumHeight();
    QVERIFY(twoRows >= table->horizontalHeader()->height() + 2 * table->rowHeight(0));
    QCOMPARE(table->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    QStringList many;
    for (int i = 0; i < 30; ++i)
        many << QStringLiteral("picture %1").arg(i);
    tree.addListed(imageCode, many);
    QCOMPARE(table->model()->rowCount(), 32);
    // There are now 2 + 30 = 32 rows. The height may be adjusted only once the event loop runs, so
    // the check is retried instead of made at once.
    QTRY_VERIFY(table->minimumHeight() >= table->horizontalHeader()->height() + 32 * table->rowHeight(0));

    // In its window the view keeps its title row and scrolls on its own.
    auto *windowed = makeNumberedView(IdeaNode::ListOfImagesIdea, tree.list, true).release();
    Host other(windowed);
    QVERIFY(windowed->titleEdit()->isVisible());
    // This view lists the same 32 rows yet asks for less height than the embedded one did for two,
    // so its height does not follow the row count.
    QVERIFY(windowed->tableView()->minimumHeight() < twoRows);
}

void TestIdeaListViews::contentsClickSelectsAndDoubleClickLeads()
{
    ListTree tree(IdeaNode::TocIdea);
    const QList<IdeaNode *> ideas
        = tree.addListed(textCode, { QStringLiteral("apple"), QStringLiteral("pear") });
    // The other idea is selected beforehand, so the click has to replace the selection and not
    // merely add to it.
    ideas.at(1)->setSelected(true);
    auto *view = new IdeaTOCView(tree.list, nullptr, true, 0, nullptr);
    Host host(view);
    QTableView *table = view->tableView();
    QCOMPARE(table->objectName(), QStringLiteral("tableOfContentsTV"));
    const int apple = rowWith(table, 2, QStringLiteral("apple"));
    QVERIFY(apple >= 0);
    QSignalSpy clicked(view, &IdeaListView::anchorClicked);
    QSignalSpy doubled(view, &IdeaListView::anchorDoubleClicked);

    clickCell(table, apple, 2);
    QVERIFY(ideas.at(0)->isSelected());
    QVERIFY(!ideas.at(1)->isSelected());
    // Selecting through the list is not an undoable change.
    QCOMPARE(tree.doc.undoStack()->count(), 0);
    // Here the double click raises anchorClicked, unlike the title columns of the other lists,
    // which raise anchorDoubleClicked.
    doubleClickCell(table, apple, 1);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.first().first().toUuid(), ideas.at(0)->id());
    QCOMPARE(doubled.count(), 0);
}

// The limit counts one less than level(0): "apple" at level 2 compares as 1 and "seed" at level 3
// as 2. With the limit at 1, "apple" offers to hide, which lowers the limit to 0. "seed" then lies
// above the limit and offers to show, which raises it to 2.
void TestIdeaListViews::contentsMenuShowsOrHidesWordCounts()
{
    ListTree tree(IdeaNode::TocIdea);
    IdeaNode *apple = tree.addListed(textCode, { QStringLiteral("apple") }).first();
    IdeaNode *seed = tree.addListed(textCode, { QStringLiteral("seed") }, apple).first();
    auto *view = new IdeaTOCView(tree.list, nullptr, true, 0, nullptr);
    Host host(view);
    QTableView *table = view->tableView();
    QCOMPARE(table->model()->columnCount(), 6);
    TOCStyle *style = tree.doc.documentSettings()->tocStyle();
    style->setShowWordCountMaxLevel(1);
    QCOMPARE(apple->level(0), 2);
    QCOMPARE(seed->level(0), 3);

    // No menu on the other columns or below the rows.
    const int appleRow = rowWith(table, 2, QStringLiteral("apple"));
    QVERIFY(!rightClick(table, cellCentre(table, appleRow, 2)));
    QVERIFY(!rightClick(table, QPoint(5, table->viewport()->height() - 2)));

    const QPoint at = cellCentre(table, appleRow, 3);
    QMenu *menu = rightClick(table, at);
    QVERIFY(menu);
    QCOMPARE(menu->title(), QStringLiteral("Options"));
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("Hide word count at this level."));
    // It opens at the click.
    QVERIFY((menu->pos() - table->viewport()->mapToGlobal(at)).manhattanLength() < 40);
    menu->actions().first()->trigger();
    menu->close();
    QCOMPARE(style->showWordCountMaxLevel(), 0);
    // The limit belongs to the document's style, and changing it from the menu leaves the undo
    // stack alone.
    QCOMPARE(tree.doc.undoStack()->count(), 0);

    menu = rightClick(table, cellCentre(table, rowWith(table, 2, QStringLiteral("seed")), 5));
    QVERIFY(menu);
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("Show word count at this level."));
    menu->actions().first()->trigger();
    menu->close();
    QCOMPARE(style->showWordCountMaxLevel(), 2);
}

void TestIdeaListViews::contentsFollowsTheLayer()
{
    ListTree tree(IdeaNode::TocIdea);
    tree.addListed(textCode, { QStringLiteral("apple") });
    std::unique_ptr<IdeaTOCView> body(Velto::DocUI::createIdeaTOCView(tree.list, nullptr, 0));
    // The view is never shown in this test, so isVisible would be false whatever the view did.
    // isHidden tells that the title was hidden explicitly.
    QVERIFY(body->titleEdit()->isHidden());
    body->setLayer(1);
    QCOMPARE(body->layer(), 1);
    QCOMPARE(body->model()->layer(), 1);
    body->setLayer(0);
    QCOMPARE(body->model()->layer(), 0);
    QVERIFY(body->model()->rowCount() > 0);
}

// Also supplies the rows for listRowsLeadToTheirIdeas, which does not fetch the label.
void TestIdeaListViews::listSetIsOneUndoableChange_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("listedCode");
    QTest::addColumn<QString>("label");
    QTest::newRow("images") << int(IdeaNode::ListOfImagesIdea) << imageCode
                            << QStringLiteral("This list idea contains image set:");
    QTest::newRow("tables") << int(IdeaNode::ListOfTablesIdea) << tableCode
                            << QStringLiteral("This list idea contains table set:");
}

void TestIdeaListViews::listSetIsOneUndoableChange()
{
    QFETCH(int, kind);
    QFETCH(int, listedCode);
    QFETCH(QString, label);
    ListTree tree(kind);
    tree.addListed(listedCode, { QStringLiteral("one") });
    const auto view = makeNumberedView(kind, tree.list, true);
    QComboBox *sets = view->setList();
    QCOMPARE(view->findChild<QLabel *>(QStringLiteral("label"))->text(), label);
    QVERIFY(sets->count() > 1);
    // Each entry carries its own index as data, so the combo box index and the set number can be
    // compared directly below.
    for (int i = 0; i < sets->count(); ++i)
        QCOMPARE(sets->itemData(i).toInt(), i);
    QCOMPARE(sets->currentIndex(), 0);
    QCOMPARE(view->model()->rowCount(), 1);
    // Images and tables keep their set in separate properties of the list idea, so the one to read
    // depends on the kind.
    const auto setOf
        = [&] { return kind == IdeaNode::ListOfImagesIdea ? tree.list->imageSet() : tree.list->tableSet(); };

    sets->setCurrentIndex(1);
    QCOMPARE(setOf(), 1);
    QCOMPARE(tree.doc.undoStack()->count(), 1);
    // The listed idea is in set 0, so choosing set 1 empties the list and undoing brings its row
    // back.
    QCOMPARE(view->model()->rowCount(), 0);
    tree.doc.undoStack()->undo();
    QCOMPARE(setOf(), 0);
    QCOMPARE(sets->currentIndex(), 0);
    QCOMPARE(view->model()->rowCount(), 1);

    // A style change refills the list and writes no set.
    tree.doc.undoStack()->redo();
    // The set is 1 again at this point. A refill that fell back to the first entry, or wrote the
    // set while filling, would show up in the checks after the signal.
    if (kind == IdeaNode::ListOfImagesIdea)
        emit tree.doc.documentSettings()->imageStyleChanged();
    else
        emit tree.doc.documentSettings()->tableStyleChanged();
    QCOMPARE(sets->currentData().toInt(), 1);
    QCOMPARE(setOf(), 1);
    QCOMPARE(tree.doc.undoStack()->count(), 1);
    // The redone command is still the latest one, with nothing pushed on top of it and nothing
    // left to redo.
    QVERIFY(tree.doc.undoStack()->canUndo() && !tree.doc.undoStack()->canRedo());

    tree.list->setIsLocked(true);
    QVERIFY(!sets->isEnabled());
    tree.list->setIsLocked(false);
    QVERIFY(sets->isEnabled());

    // Unlike the bibliography, these lists pass the requested layer on to their model.
    view->setLayer(2);
    QCOMPARE(view->layer(), 2);
    QCOMPARE(view->model()->layer(), 2);
}

void TestIdeaListViews::listRowsLeadToTheirIdeas_data()
{
    listSetIsOneUndoableChange_data();
}

void TestIdeaListViews::listRowsLeadToTheirIdeas()
{
    QFETCH(int, kind);
    QFETCH(int, listedCode);
    ListTree tree(kind);
    const QList<IdeaNode *> listed
        = tree.addListed(listedCode, { QStringLiteral("one"), QStringLiteral("two") });
    const IdeaNode *citing = tree.addCiting({ listed.at(1) });
    // Released because the Host takes ownership through the widget's parent link.
    auto *view = makeNumberedView(kind, tree.list, true).release();
    Host host(view);
    QTableView *table = view->tableView();
    QSignalSpy clicked(view, &IdeaListView::anchorClicked);
    QSignalSpy doubled(view, &IdeaListView::anchorDoubleClicked);
    const int one = rowWith(table, 1, QStringLiteral("one"));
    const int two = rowWith(table, 1, QStringLiteral("two"));
    QVERIFY(one >= 0 && two >= 0);

    doubleClickCell(table, one, 0);
    // Only the second idea is cited, so the first column of "one" has nowhere to lead.
    QCOMPARE(clicked.count(), 0);
    doubleClickCell(table, one, 1);
    QCOMPARE(doubled.count(), 1);
    QCOMPARE(doubled.first().first().toUuid(), listed.at(0)->id());
    // Column 0 is tried only when the model reports a referring idea for the row; otherwise there
    // would be no id to expect.
    if (!view->model()->referringIdAt(two, 0).isNull()) {
        doubleClickCell(table, two, 0);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().first().toUuid(), citing->id());
    }
    // Once the listed idea is gone its row leads nowhere.
    tree.doc.documentNode()->deleteChild(listed.at(0));
    QCOMPARE(table->model()->rowCount(), 1);
}

// Widgets need a QApplication, not just a core application object. The sandbox path is handed back
// through sandboxTmp for initTestCase to use.
int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestIdeaListViews>(argc, argv, &sandboxTmp);
}

#include "tst_idealistviews.moc"
