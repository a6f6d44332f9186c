/*
 * Runs the edit commands of a map view against a real document and checks what they leave behind.
 * A test builds ideas and links in an EditMap, opens a view on them, selects nodes, calls a
 * command on map.frame, and then reads the document, the undo stack, the canvas items, the style
 * or the clipboard. Step counts, signal spies and work counters are read just before the command,
 * so that their change belongs to that command alone. The clipboard, the reference readers, the
 * creation fade and the work counters outlive a single map, so each test sets what it depends on
 * or compares differences.
 */
#include "document/core/documentobj.h"
#include "document/core/drawablenode.h"
#include "document/core/nodevectoriterator.h"
#include "document/core/shapenode.h"
#include "document/livedocument.h"
#include "document/styles/documentsettings.h"
#include "document/styles/ideamapstyle.h"
#include "document/undo/documentundostack.h"
#include "foundation/features/featuremanager.h"
#include "foundation/geometry/vec2d.h"
#include "foundation/settingssandbox.h"
#include "icons/icondatabase.h"
#include "io/native/nodeclipboard.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvascreationfade.h"
#include "mapview/canvas/canvasideanode.h"
#include "mapview/canvas/canvaslinknode.h"
#include "mapview/canvas/canvaspaste.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/canvassettle.h"
#include "mapview/docpin.h"
#include "mapview/editmap.h"
#include "mapview/view/mindmapviewimpl.h"
#include "references/model/bibrefstruct.h"
#include "shapes/shape.h"
#include "shapes/shapesfactory.h"
#include "widgets/dialogscript.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPaintEvent>
#include <QThread>
#include <QtTest>

using namespace Velto::MMView;
using Velto::Document::DrawableNode;
using Velto::Document::IdeaNode;
using Velto::Document::LinkNode;
using Velto::Document::Node;

// Qt Test calls the private slots in the order of their declaration, with initTestCase first and
// cleanupTestCase last. A slot whose name ends in _data fills a table, and the slot of the same
// name without the ending then runs once for each row.
class TestMindmapViewEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void editQueriesFollowTheMode_data();
    void editQueriesFollowTheMode();
    void copyTakesSubtreesTheirLinksAndShapes();
    // root - mid - {left, right}: deletion cuts the selected idea out of its tree.
    void deletionCutsIdeasOutOfTheirTrees_data();
    void deletionCutsIdeasOutOfTheirTrees();
    void deletionRefusesLockedAndCollapsed_data();
    void deletionRefusesLockedAndCollapsed();
    void cutCopiesThenDeletesInOneStep();
    void pastePrefersNodesAndRefusesUnreadableData();
    void aLargePasteIsPaintedOnce();
    void pastedNodesShowWithTheirTitlesAndLinks();
    void pasteTakesRecordsThenPictureAndRefusesHugePictures();
    void selectAllIsOneSelectionChange();
    void undoOfALargePasteIsOneSelectionChange();
    void aLargePasteIsSelectedAsOneChange();
    void undoOfALargePasteFindsEachLinkAtOnce();
    void aLargePasteKeepsTheMapIndex();
    void undoOfALargePasteShelvesNoLeavingItem();
    void undoOfASmallPasteTakesItsItemsOutOneByOne();
    void undoOfALargePasteSearchesTheIndexForNoItem_data();
    void undoOfALargePasteSearchesTheIndexForNoItem();
    void deselectingLooksForTitleEditorsOnlyWhileOneIsOpen();
    void closingALargeMapLooksUpNoLinkEnds();
    void fontQueriesReadSelectionOrDefaults();
    void fontCommandsChangeSelectionOrDefaults_data();
    void fontCommandsChangeSelectionOrDefaults();
    void textColorFixesTheAutomaticFill();
    void appearanceGate_data();
    void appearanceGate();
    void fillColorKeepsTheAutomaticTextColour();
    void linkCommandsLeaveLockedAndUndirectedLinks();
    void shapeFromRegistryOrNothing();
    void pasteOntoIdeaTakesPictureOrAddress();
    void styleIdeasLeaveTheText();
    void untitledStyleLinksAreRefusedWithOneWarning();
    void defaultsFromTheOneSelectedItem();
    void readOnlyViewRefusesEveryEdit();

private:
    // A member, so that it is built before the first slot runs and stays until the test object is
    // destroyed, after cleanupTestCase.
    SettingsSandbox m_sandbox;
};

void TestMindmapViewEdit::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, so none of them runs without a valid
    // sandbox.
    QVERIFY(m_sandbox.isValid());
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    Velto::IconDB::registerPictureResources();
    Velto::IconDB::IconDatabase::create(Velto::Global::Enums::IconSizeNormal, 0);
}

void TestMindmapViewEdit::cleanupTestCase()
{
    // The counterpart of the create call in initTestCase. Qt Test calls this slot after the last
    // test function, even if some of them failed.
    Velto::IconDB::IconDatabase::destroyInstance();
}

// The "paste" column holds the answer expected from five queries (paste, paste at a position,
// expand, shrink, select all), and "cut" the answer for both cut and delete.
void TestMindmapViewEdit::editQueriesFollowTheMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<bool>("cut");
    QTest::newRow("select") << int(CanvasStateRoot::NormalMode) << true << true;
    QTest::newRow("create ideas") << int(CanvasStateRoot::CreateIdeasMode) << true << true;
    // The one row in which the two answers differ: cutting is offered here and pasting is not. It
    // shows that the two groups of queries are decided separately.
    QTest::newRow("sticky") << int(CanvasStateRoot::StickyIdeasMode) << false << true;
    QTest::newRow("links") << int(CanvasStateRoot::LinkStartMode) << false << false;
    QTest::newRow("rotate") << int(CanvasStateRoot::RotateTiltMode) << false << false;
}

// Checks the yes-or-no queries in one canvas mode. They are asked while nothing is selected, so a
// true canCut or canDelete tells of the mode and does not promise that there is something to cut.
void TestMindmapViewEdit::editQueriesFollowTheMode()
{
    QFETCH(int, mode);
    QFETCH(bool, paste);
    QFETCH(bool, cut);
    EditMap map;
    IdeaNode *idea = map.document.addIdea();
    map.open();
    // The mode belongs to the canvas, which exists once the map is open, so it is set after
    // open().
    map.frame->canvas()->setMode(mode);
    map.select({});
    QCOMPARE(map.frame->canPaste(), paste);
    QCOMPARE(map.frame->canPasteAtPos(), paste);
    QCOMPARE(map.frame->canExpand(), paste);
    QCOMPARE(map.frame->canShrink(), paste);
    QCOMPARE(map.frame->canSelectAll(), paste);
    QCOMPARE(map.frame->canCut(), cut);
    QCOMPARE(map.frame->canDelete(), cut);
    // Copying and text formatting are expected in each mode of the table, so they have no column.
    QVERIFY(map.frame->canCopy());
    QVERIFY(map.frame->canFormatText());
    QVERIFY(!map.frame->hasSelection());
    // Selected on the document node, not through the view: hasSelection() has to follow a change
    // made in the document.
    idea->setSelected(true);
    QVERIFY(map.frame->hasSelection());

    QMimeData text;
    text.setText(QStringLiteral("words"));
    QVERIFY(map.frame->canPasteMimeData(&text));
    // A null pointer is a permitted argument and means there is nothing to paste, the same answer
    // as for data without any format.
    QVERIFY(!map.frame->canPasteMimeData(nullptr));
    QMimeData empty;
    QVERIFY(!map.frame->canPasteMimeData(&empty));
}

// Copies two selected ideas and reads the clipboard back into a separate node, so that the counts
// describe the copied data and not the map.
void TestMindmapViewEdit::copyTakesSubtreesTheirLinksAndShapes()
{
    EditMap map;
    IdeaNode *root = map.document.addIdea();
    const QList<IdeaNode *> children = map.document.addChildren(root, { 4873, 4873 });
    IdeaNode *loose = map.document.addIdea();
    map.open();
    // value(0) gives null for an empty list, where at(0) would not be allowed. The check after it
    // then reports a missing registry as a failure before the pointer is used.
    Velto::ShapeLib::Shape *registered = Velto::ShapeLib::ShapesFactory::allListedShapes().value(0);
    QVERIFY(registered);
    children.at(0)->setShapeById(registered->uuid(), false);
    QVERIFY(!children.at(0)->shapeNodeId().isNull());

    // Nothing selected: the clipboard keeps what it had.
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    // With an empty selection the command has to leave the clipboard alone. The text put there
    // just before makes an overwrite visible.
    map.frame->editCopy();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));

    // Just the root and the loose idea are selected. The two children and their links have to come
    // along as the root's subtree, which gives 1 + 2 + 1 = 4 ideas and 2 links.
    map.select({ root, loose });
    map.frame->editCopy();
    // The clipboard owns this object, so the pointer is used before anything else is placed on the
    // clipboard.
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QVERIFY(Velto::Document::NodeClipboard::hasNodes(data));
    Node target;
    QVERIFY(Velto::Document::NodeClipboard::readNodes(data, &target));
    QCOMPARE(target.childrenOfType(Node::IdeaNodeType).size(), 4);
    QCOMPARE(target.childrenOfType(Node::LinkNodeType).size(), 2);
    // Each shape the copied ideas use, once.
    QSet<QUuid> shapes;
    // A set of ids counts a shape shared by several ideas once, and an idea without a shape adds
    // nothing. Its size is therefore the number of shape nodes the copy should hold.
    for (IdeaNode *idea : { root, children.at(0), children.at(1), loose }) {
        if (!idea->shapeNodeId().isNull())
            shapes.insert(idea->shapeNodeId());
    }
    // Makes sure the set holds at least the shape given to the first child, so the comparison
    // below cannot pass with zero on both sides.
    QVERIFY(shapes.contains(children.at(0)->shapeNodeId()));
    QCOMPARE(target.childrenOfType(Node::ShapeNodeType).size(), shapes.size());
}

// Each row names the idea to delete, the links expected afterwards and the ideas that are then
// central. A link is written as two idea names joined by "-", which the test splits again, so a
// name must not contain that sign.
void TestMindmapViewEdit::deletionCutsIdeasOutOfTheirTrees_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QStringList>("linksAfter");
    QTest::addColumn<QStringList>("centralsAfter");
    //        root
    //         |
    //        mid
    //       /    \.
    //    left    right
    QTest::newRow("leaf") << "left" << QStringList { "root-mid", "mid-right" }
                          << QStringList { "root", "left" };
    // Taking mid out joins its children to its parent: the three links become root-left and
    // root-right. The mid idea then stands alone and so counts as central beside root.
    QTest::newRow("middle idea") << "mid" << QStringList { "root-left", "root-right" }
                                 << QStringList { "root", "mid" };
    // The root has no parent to hand its child to, so just the link root-mid goes. The remaining
    // three ideas keep their two links, with mid as their new central idea.
    QTest::newRow("central idea") << "root" << QStringList { "mid-left", "mid-right" }
                                  << QStringList { "root", "mid" };
}

// Deletes the same idea twice. The first delete cuts a connected idea loose but keeps it, and the
// second removes it, now that it has no neighbours. Two undos then have to bring back the tree as
// it was.
void TestMindmapViewEdit::deletionCutsIdeasOutOfTheirTrees()
{
    QFETCH(QString, selected);
    QFETCH(QStringList, linksAfter);
    QFETCH(QStringList, centralsAfter);
    EditMap map;
    // The names serve as keys here and as titles later. A QHash has no fixed order of iteration,
    // which is why the lists of central ideas are sorted before they are compared.
    QHash<QString, IdeaNode *> ideas;
    ideas["root"] = map.document.addIdea();
    ideas["mid"] = map.document.addChildren(ideas["root"], { 4873 }).at(0);
    const QList<IdeaNode *> leaves = map.document.addChildren(ideas["mid"], { 4873, 4873 });
    ideas["left"] = leaves.at(0);
    ideas["right"] = leaves.at(1);
    map.open();
    for (auto it = ideas.cbegin(); it != ideas.cend(); ++it)
        it.value()->setTitle_p(it.key());

    map.select({ ideas[selected] });
    // Read after the titles and the selection are set, so that the difference below is made by the
    // delete alone.
    const int steps = map.steps();
    map.frame->editDelete();
    QCOMPARE(map.undoText(), QStringLiteral("Delete items"));
    QCOMPARE(map.steps(), steps + 1);
    // Still four ideas: the first delete changes links and removes no idea.
    QCOMPARE(map.count(Node::IdeaNodeType), 4);
    // The number of links and the search for each expected pair work together. If every pair is
    // found and the number is the same, there can be no further link left over.
    QCOMPARE(map.count(Node::LinkNodeType), linksAfter.size());
    for (const QString &pair : linksAfter) {
        const QStringList ends = pair.split('-');
        QVERIFY2(map.linkBetween(ideas[ends.at(0)], ideas[ends.at(1)]), qPrintable(pair));
    }
    QStringList centrals;
    for (auto it = ideas.cbegin(); it != ideas.cend(); ++it) {
        if (it.value()->isCentralIdea(0))
            centrals << it.key();
    }
    // Both lists are brought into alphabetical order, since the order of the hash and the order in
    // the table need not agree.
    centrals.sort();
    centralsAfter.sort();
    QCOMPARE(centrals, centralsAfter);
    // The idea stays, alone and selected, for a second delete.
    QVERIFY(ideas[selected]->isSelected());
    // Zero neighbours is the state that lets the next delete remove the idea itself.
    QCOMPARE(ideas[selected]->noOfNeighbours(0), 0);
    map.frame->editDelete();
    QVERIFY(!alive(ideas[selected]));
    QCOMPARE(map.count(Node::IdeaNodeType), 3);

    // One undo step each.
    map.document.undoStack()->undo();
    // The first undo returned the lone idea, and this one returns the links as they were: three
    // again, where two were left after the cut.
    map.document.undoStack()->undo();
    QCOMPARE(map.count(Node::IdeaNodeType), 4);
    QCOMPARE(map.count(Node::LinkNodeType), 3);
}

// A single flag is enough for the table, since the test builds the same map for both rows and
// differs only in what it locks, folds and selects.
void TestMindmapViewEdit::deletionRefusesLockedAndCollapsed_data()
{
    QTest::addColumn<bool>("locked");
    QTest::newRow("a locked idea among the selection") << true;
    QTest::newRow("a collapsed idea below") << false;
}

// A delete is refused as a whole. The loose idea is selected in both rows and could be deleted by
// itself, so its survival shows that the command does not delete the permitted part of a
// selection.
void TestMindmapViewEdit::deletionRefusesLockedAndCollapsed()
{
    QFETCH(bool, locked);
    EditMap map;
    IdeaNode *root = map.document.addIdea();
    IdeaNode *mid = map.document.addChildren(root, { 4873 }).at(0);
    IdeaNode *leaf = map.document.addChildren(mid, { 4873 }).at(0);
    IdeaNode *loose = map.document.addIdea();
    map.open();
    if (locked) {
        // The locked leaf is itself part of the selection here, next to an idea that is not
        // locked.
        leaf->setIsLocked(true);
        map.select({ loose, leaf });
    } else {
        leaf->setCollapsed(0, true);
        // Confirms the precondition: the fold set on the leaf is seen from its parent. The
        // selected root is two levels above the leaf, so the command has to look further down than
        // the root's own children.
        QVERIFY(mid->hasCollapsedChild(0));
        map.select({ loose, root });
    }
    const int steps = map.steps();
    map.frame->editDelete();
    // All of root, mid, leaf and loose remain, with the links root-mid and mid-leaf.
    QCOMPARE(map.count(Node::IdeaNodeType), 4);
    QCOMPARE(map.count(Node::LinkNodeType), 2);
    QVERIFY(alive(loose));
    // A refused delete must not leave an empty undo step behind.
    QCOMPARE(map.steps(), steps);
}

// The root has no neighbours, so a single cut removes it at once. A connected idea would only be
// cut loose from its tree.
void TestMindmapViewEdit::cutCopiesThenDeletesInOneStep()
{
    EditMap map;
    IdeaNode *root = map.document.addIdea();
    map.open();
    map.select({ root });
    map.frame->editCut();
    QVERIFY(!alive(root));
    QCOMPARE(map.undoText(), QStringLiteral("Cut items"));
    QVERIFY(Velto::Document::NodeClipboard::hasNodes(QApplication::clipboard()->mimeData()));

    // The original is gone by now, so the pasted idea can come only from what the cut wrote to the
    // clipboard.
    map.frame->editPaste();
    QCOMPARE(map.count(Node::IdeaNodeType), 1);
    QCOMPARE(map.undoText(), QStringLiteral("paste idea nodes"));
}

// Pastes a parent with two children, then undoes, redoes and pastes again with a folded child.
// After each stage the canvas items are compared with the nodes of the document.
void TestMindmapViewEdit::pastedNodesShowWithTheirTitlesAndLinks()
{
    EditMap map;
    IdeaNode *root = map.document.addIdea();
    root->setTitle_p(QStringLiteral("root"));
    const QList<IdeaNode *> children = map.document.addChildren(root, { 4873, 4873 });
    children.at(0)->setTitle_p(QStringLiteral("left"));
    children.at(1)->setTitle_p(QStringLiteral("right"));
    map.open();
    Velto::MMView::Canvas *canvas = map.frame->canvas();
    map.select({ root });
    map.frame->editCopy();

    // Shown as the pasted nodes are once the step ends, however their items were made. Of a map with
    // folds, the selected ones are.
    bool folds = false;
    // Compares every living idea and link with its canvas item. The lambda captures by reference,
    // so it sees the later change of folds. A failed check inside returns from the lambda only: Qt
    // Test records the failure, and the test goes on.
    const auto checkShown = [&](int ideas, int links) {
        QCOMPARE(canvas->ideaItems().size(), ideas);
        QCOMPARE(canvas->linkItems().size(), links);
        // Nodes that are not alive are passed over here. The two size comparisons above take care
        // of the other direction, an item left without a node.
        for (Node *node : map.document.documentNode()->childrenOfType(Node::IdeaNodeType)) {
            if (!alive(node))
                continue;
            Velto::MMView::CanvasItem *item = canvas->itemForNodeId(node->id());
            QVERIFY(item);
            QCOMPARE(item->title(), node->title());
            QCOMPARE(item->isSelected(), node->isSelected());
            // Hidden is allowed only once folds is set, and then only for an idea that is not
            // selected.
            QVERIFY(item->isVisible() || (folds && !node->isSelected()));
            // Stacked as its selection wants, above every resting idea while selected.
            auto *idea = static_cast<Velto::MMView::CanvasIdeaNode *>(item);
            QCOMPARE(idea->zValue(),
                node->isSelected() ? Velto::MMView::CanvasIdeaNode::SelectedZ : idea->restingZ());
            // Graphics items are stacked among their siblings first, so an item inside a parent is
            // placed against the rest of the map by the parent's z value. The parent therefore has
            // to carry the same value as the item.
            QCOMPARE(item->parentItem() ? item->parentItem()->zValue() : item->zValue(), item->zValue());
        }
        for (Node *node : map.document.documentNode()->childrenOfType(Node::LinkNodeType)) {
            if (!alive(node))
                continue;
            Velto::MMView::CanvasItem *item = canvas->itemForNodeId(node->id());
            QVERIFY(item && item->toLinkItem());
            // A link item needs an item at both ends, also when the paste or the redo has just
            // made all three.
            QVERIFY(item->toLinkItem()->fromItem() && item->toLinkItem()->toItem());
            QCOMPARE(item->isSelected(), node->isSelected());
            QVERIFY(item->isVisible() || (folds && !node->isSelected()));
        }
    };
    map.frame->editPaste();
    // The copy adds as much as was there: 3 + 3 ideas and 2 + 2 links.
    QCOMPARE(map.count(Node::IdeaNodeType), 6);
    QCOMPARE(map.count(Node::LinkNodeType), 4);
    checkShown(6, 4);
    // Undo has to take the pasted items off the canvas again, and redo has to show them with the
    // same titles, selection and stacking as the first paste.
    map.document.undoStack()->undo();
    checkShown(3, 2);
    map.document.undoStack()->redo();
    checkShown(6, 4);

    // A folded child is pasted folded; selected with the rest of the paste, its item is shown.
    children.at(1)->setCollapsed_p(0, true);
    folds = true;
    // The paste left the new nodes selected, so the original root is selected again before the
    // copy. Otherwise the copied parent would be copied.
    map.select({ root });
    map.frame->editCopy();
    map.frame->editPaste();
    QCOMPARE(map.count(Node::IdeaNodeType), 9);
    int folded = 0;
    for (Node *node : map.document.documentNode()->childrenOfType(Node::IdeaNodeType)) {
        // The original child is folded too, but it is not selected after the paste. Asking for
        // both properties counts the pasted one alone, so the expected sum is 1.
        auto *idea = IdeaNode::toIdeaNode(node);
        folded += alive(node) && idea->isSelected() && idea->isCollapsed(0);
    }
    QCOMPARE(folded, 1);
    // A third set of three ideas and two links: 6 + 3 = 9 and 4 + 2 = 6.
    checkShown(9, 6);
}

// Counts the paints of the whole of a widget.
class WholePaints : public QObject
{
public:
    // Installs itself as an event filter on the widget, so counting starts with construction. Qt
    // drops a filter when its object is destroyed, and the counter may therefore go out of scope
    // before the widget.
    explicit WholePaints(QWidget *widget)
        : m_widget(widget)
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint
            && static_cast<QPaintEvent *>(event)->region().contains(m_widget->rect()))
            ++count;
        // False passes the event on, so the widget still paints. True would swallow the paint that
        // is being counted.
        return false;
    }
    int count = 0;

private:
    QWidget *m_widget;
};

// Measures the paints after a large paste without running the event loop: the test sleeps for the
// time the animations take and then delivers the waiting events by hand.
void TestMindmapViewEdit::aLargePasteIsPaintedOnce()
{
    // A large paste keeps the program busy for longer than the fade of its new ideas and the glide of
    // the map's grown bounds: the one paint after it shows both at their ends, and neither asks for a
    // second paint of the whole map.
    EditMap map;
    IdeaNode *root = map.document.addIdea();
    // The map gets ManyItems children besides the root. The copy of the whole subtree is therefore
    // one idea larger than that number.
    const QList<IdeaNode *> children = map.document.addChildren(
        root, QVector<int>(Velto::MMView::CanvasCreationFade::ManyItems, 4873).toList());
    // Lays the children out in seven rows, 3 apart in x. Child 8, for example, comes to x = 324
    // and, with 8 % 7 = 1, to y = 40. So close together, many of them fit into the view, which the
    // count at the end relies on.
    for (int i = 0; i < children.size(); ++i)
        children.at(i)->setPosition_p(0, Velto::UIUtil::Vec2D(300 + 3 * i, 40 * (i % 7)), false, false);
    map.open();
    map.frame->show();
    // A window that is not exposed gets no paint events, so the count would mean nothing.
    QVERIFY(QTest::qWaitForWindowExposed(map.frame.get()));
    Velto::MMView::Canvas *canvas = map.frame->canvas();
    Velto::MMView::CanvasCreationFade *fade = Velto::MMView::CanvasCreationFade::instance();
    // There is one fade for the program. Moving it on by a full FadeMs ends the fading of the
    // ideas shown by open(), so what follows concerns the pasted ideas.
    fade->setCurrentTime(fade->currentTime() + Velto::MMView::CanvasCreationFade::FadeMs);
    settleCanvas(*canvas);
    map.select({ root });
    map.frame->editCopy();
    // Lets the event loop handle the paints still waiting from the setup before the counter is
    // attached.
    QTest::qWait(50);

    QWidget *viewport = map.frame->canvasView()->viewport();
    WholePaints paints(viewport);
    map.frame->editPasteAtPos(QPoint(700, 500));
    QCOMPARE(map.count(Node::IdeaNodeType), 2 * (children.size() + 1));
    // Taken right after the paste, before any event is delivered. The same rectangle is expected
    // after the paint, so the bounds must already be at their final size here.
    const QRectF grown = canvas->sceneRect();
    // As busy as a large paste: the fade's time passes before the map paints.
    QThread::msleep(Velto::MMView::CanvasCreationFade::FadeMs + Velto::MMView::CanvasCreationFade::OverdueMs);
    // Delivers posted events directly and returns. No event loop runs in between, so timers get no
    // chance to move an animation forward.
    QCoreApplication::sendPostedEvents();
    // Update requests are the events by which a widget repaints. Asking for them by type makes
    // sure that one still waiting is handled before the count is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QCOMPARE(paints.count, 1);
    QCOMPARE(canvas->sceneRect(), grown);
    // The map may have no bounds animation at all, which is as good as one that has stopped. Only
    // a running one fails.
    QVERIFY(!canvas->sceneRectAnimation()
        || canvas->sceneRectAnimation()->state() != QAbstractAnimation::Running);
    // The fade's later steps find nothing left to show: no idea in sight fades any longer.
    const QGraphicsView *view = map.frame->canvasView();
    // The visible part of the map in scene coordinates, so that it can be compared with the items'
    // scene rectangles.
    const QRectF seen = view->mapToScene(viewport->rect()).boundingRect();
    int inSight = 0;
    for (Velto::MMView::CanvasItem *item : canvas->ideaItems()) {
        // Ideas that are hidden or out of view are not checked: the claim is only about what the
        // user sees.
        if (!item->isVisible() || !item->sceneBoundingRect().intersects(seen))
            continue;
        ++inSight;
        QVERIFY(!fade->contains(static_cast<Velto::MMView::CanvasIdeaNode *>(item)));
    }
    // Without this the loop could skip every idea and the test would pass without having checked
    // one.
    QVERIFY(inSight > 10);
}

// Covers two clipboards that hold node data together with plain text: one whose nodes can be read,
// and one whose nodes cannot.
void TestMindmapViewEdit::pastePrefersNodesAndRefusesUnreadableData()
{
    EditMap map;
    IdeaNode *root = map.document.addIdea();
    map.document.addChildren(root, { 4873 });
    map.open();

    // Created with new because the clipboard takes ownership in setMimeData(). The test must
    // neither delete it nor put it on the stack.
    auto *both = new QMimeData;
    // Only the root is written. writeNodes() takes the nodes it is given, while editCopy()
    // collects their subtrees first, so this paste raises the ideas from 2 to 3 and not to 4.
    QVERIFY(Velto::Document::NodeClipboard::writeNodes(both, { root }));
    both->setText(QStringLiteral("not this"));
    QApplication::clipboard()->setMimeData(both);
    map.frame->editPasteAtPos(QPoint(300, 300));
    QCOMPARE(map.count(Node::IdeaNodeType), 3);
    QCOMPARE(map.undoText(), QStringLiteral("paste idea nodes"));
    int selected = 0;
    for (Node *node : map.document.documentNode()->childrenOfType(Node::IdeaNodeType))
        selected += node->isSelected();
    // One selected idea that is not the root: the selection has moved to the pasted idea.
    QCOMPARE(selected, 1);
    QVERIFY(!root->isSelected());

    // Node data from another program that does not read: nothing, and no step.
    auto *broken = new QMimeData;
    // The format is announced, but its content breaks off. The text beside it must not be used as
    // a substitute, so the paste ends without a change.
    broken->setData(Velto::Document::NodeClipboard::mimeType(), QByteArray("<Nodes><oops"));
    broken->setText(QStringLiteral("not this either"));
    QApplication::clipboard()->setMimeData(broken);
    const int steps = map.steps();
    map.frame->editPaste();
    QCOMPARE(map.steps(), steps);
    QCOMPARE(map.count(Node::IdeaNodeType), 3);
}

// Follows the order of preference in a paste: reference records before a picture, and a picture
// before an address. A picture that is too large ends the paste instead of passing it on to the
// next format.
void TestMindmapViewEdit::pasteTakesRecordsThenPictureAndRefusesHugePictures()
{
    // A small RIS reader in place of the reference formats: one record per "TY" line.
    setBibReferenceReaders({ nullptr, nullptr, [](const QString &text) {
                                // Takes the third place in the reader list, and the first two stay
                                // null. Each line that begins with "TY  -" adds one record, and
                                // other lines are ignored, so the three-line text used below gives
                                // exactly one.
                                QList<Velto::BibRefLib::BibRefStruct> records;
                                for (const QString &line : text.split(QLatin1Char('\n'))) {
                                    if (line.startsWith(QLatin1String("TY  -"))) {
                                        records.append(Velto::BibRefLib::BibRefStruct());
                                        records.last().setRefType(1);
                                    }
                                }
                                return records;
                            } });
    EditMap map;
    map.document.addIdea();
    map.open();
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::yellow);

    auto *records = new QMimeData;
    // The same clipboard also carries a picture. One idea more and the undo text "add references"
    // show that the text was used and the picture was not.
    records->setText(QStringLiteral("TY  - JOUR\nTI  - A paper\nER  -\n"));
    records->setImageData(picture);
    QApplication::clipboard()->setMimeData(records);
    map.frame->editPaste();
    QCOMPARE(map.count(Node::IdeaNodeType), 2);
    QCOMPARE(map.undoText(), QStringLiteral("add references"));

    auto *image = new QMimeData;
    image->setImageData(picture);
    // The address is the less preferred format here: the undo text has to name the image.
    image->setUrls({ QUrl(QStringLiteral("https://example.org/")) });
    QApplication::clipboard()->setMimeData(image);
    map.frame->editPaste();
    QCOMPARE(map.count(Node::IdeaNodeType), 3);
    QCOMPARE(map.undoText(), QStringLiteral("add image"));

    // More pixels than any picture the program takes: nothing, not even the address.
    QImage huge(8200, 8200, QImage::Format_Mono);
    // 8200 by 8200 is 67,240,000 pixels. At one bit per pixel the image still takes only about 8.4
    // million bytes, so the test is cheap. The pixels are left unset, since the size alone
    // decides.
    auto *tooLarge = new QMimeData;
    tooLarge->setImageData(huge);
    tooLarge->setUrls({ QUrl(QStringLiteral("https://example.org/")) });
    QApplication::clipboard()->setMimeData(tooLarge);
    const int steps = map.steps();
    map.frame->editPaste();
    QCOMPARE(map.steps(), steps);
    QCOMPARE(map.count(Node::IdeaNodeType), 3);
    // The readers are shared by the whole program. Clearing them keeps the small reader out of the
    // tests that follow.
    setBibReferenceReaders({});
}

// Five nodes become selected, three ideas and two links, and the window must hear of it once.
void TestMindmapViewEdit::selectAllIsOneSelectionChange()
{
    EditMap map;
    IdeaNode *root = map.document.addIdea();
    map.document.addChildren(root, { 4873, 4873 });
    map.open();
    // The spy is attached after open(), so signals sent while the map opens are not counted.
    QSignalSpy changes(map.frame.get(), &MindmapViewImpl::selectionChanged);
    map.frame->editSelectAll();
    QCOMPARE(changes.count(), 1);
    QCOMPARE(map.frame->selectedIdeaCount(), 3);
    QCOMPARE(map.frame->selectedLinkCount(), 2);
}

namespace {

// A parent with `children` children, copied and pasted back through the map's commands; the
// original parent.
IdeaNode *pasteACopiedParent(EditMap &map, int children)
{
    IdeaNode *root = map.document.addIdea();
    map.document.addChildren(root, QVector<int>(children, 4873).toList());
    map.open();
    map.select({ root });
    map.frame->editCopy();
    // Afterwards the map holds 2 * (children + 1) ideas and 2 * children links, for example 8 and
    // 6 for three children. The pasted half is selected and the original is not.
    map.frame->editPaste();
    return root;
}

} // namespace

// Undo and redo of a paste of 301 ideas and 300 links, watched through the view's selection
// signal.
void TestMindmapViewEdit::undoOfALargePasteIsOneSelectionChange()
{
    // The pasted ideas come selected; taking them back must not refresh the window once per idea.
    constexpr int children = 300;
    EditMap map;
    pasteACopiedParent(map, children);
    const int ideas = 2 * (children + 1);
    QCOMPARE(map.count(Node::IdeaNodeType), ideas);
    QCOMPARE(map.frame->selectedIdeaCount(), children + 1);
    const int steps = map.steps();

    QSignalSpy changes(map.frame.get(), &MindmapViewImpl::selectionChanged);
    // Removing the pasted nodes takes 601 of them out of the selection, yet the view may send only
    // one signal.
    map.document.undoStack()->undo();
    QCOMPARE(map.count(Node::IdeaNodeType), children + 1);
    QCOMPARE(changes.count(), 1);

    // Cleared so that the redo is counted on its own.
    changes.clear();
    map.document.undoStack()->redo();
    QCOMPARE(map.count(Node::IdeaNodeType), ideas);
    // No signal is accepted as well: the check limits the number and does not demand that the redo
    // selects the nodes again.
    QVERIFY(changes.count() <= 1);
    // Undo and redo move the position in the stack and neither add nor drop a step.
    QCOMPARE(map.steps(), steps);
}

// Listens on the document node itself, one level below the view's selection signal, and records
// both the size of each announced list and the order of its nodes.
void TestMindmapViewEdit::aLargePasteIsSelectedAsOneChange()
{
    // The pasted nodes come selected. Selected one by one, each was announced on its own to every
    // listener of the map; now the map hears them all in one list.
    constexpr int children = 300;
    EditMap map;
    IdeaNode *root = map.document.addIdea();
    map.document.addChildren(root, QVector<int>(children, 4873).toList());
    map.open();
    map.select({ root });
    map.frame->editCopy();
    Node *top = map.document.documentNode();
    // The children from before the paste. What is not in this list afterwards was made by the
    // paste.
    const QVector<Node *> before = top->childNodes();
    QVector<int> batches;
    QVector<Node *> selectedInOrder;
    // The lambda writes to local variables by reference, so the connection is cut as soon as the
    // paste is done and later changes cannot add to the lists.
    const QMetaObject::Connection heard
        = QObject::connect(top, &Node::childrenSelected, [&](const Velto::Document::NodePtrVector &selected) {
              batches.append(selected.size());
              for (Node *node : selected)
                  selectedInOrder.append(node);
          });
    map.frame->editPaste();
    QCOMPARE(map.count(Node::IdeaNodeType), 2 * (children + 1));
    QObject::disconnect(heard);
    // A single entry of 601: the parent, its 300 children and the 300 links.
    QCOMPARE(batches, QVector<int> { 2 * children + 1 });
    // In the order the paste made them: its ideas, then the links between them.
    QVector<Node *> made;
    for (Node *node : top->childNodes()) {
        if (!before.contains(node))
            made.append(node);
    }
    QCOMPARE(selectedInOrder, made);
    // The pasted ideas and links, and nothing else, are selected, on the map as in the document.
    QCOMPARE(map.frame->selectedIdeaCount(), children + 1);
    QCOMPARE(map.frame->selectedLinkCount(), children);
    QVERIFY(!root->isSelected());
    // The document's own count has to agree with the two counts of the view added together: 301 +
    // 300.
    QCOMPARE(top->selectedCount(), 2 * children + 1);
}

// Measures work with counters instead of time, so the result does not depend on the speed of the
// machine. It also checks that faster removal does not lose the order of the neighbours.
void TestMindmapViewEdit::undoOfALargePasteFindsEachLinkAtOnce()
{
    // Taking back the links of a pasted parent once looked through the parent's whole list of
    // neighbours and its item's whole list of link ends for each of them: work that grew with the
    // square of the children.
    constexpr int children = 2000;
    EditMap map;
    IdeaNode *root = pasteACopiedParent(map, children);
    const int ideas = 2 * (children + 1);
    QCOMPARE(map.count(Node::IdeaNodeType), ideas);
    QUuid pastedId;
    for (Node *node : map.document.documentNode()->childrenOfType(Node::IdeaNodeType)) {
        IdeaNode *idea = IdeaNode::toIdeaNode(node);
        // A pasted child has the parent as its only neighbour, so an idea with 2000 neighbours
        // that is not the original root must be the pasted parent. Its id is kept instead of the
        // pointer, which then need not last through the undo and redo.
        if (alive(idea) && idea != root && idea->noOfNeighbours(0) == children)
            pastedId = idea->id();
    }
    QVERIFY(!pastedId.isNull());
    const auto neighboursOfPasted = [&] {
        // Looks the idea up afresh at each call. If it is missing, the empty list differs from the
        // recorded order and the comparison fails, without a null pointer being used.
        DrawableNode *pasted = DrawableNode::toDrawableNode(map.document.documentNode()->findNode(pastedId));
        return pasted ? pasted->neighbourIds(0) : QList<QUuid>();
    };
    const QList<QUuid> order = neighboursOfPasted();

    // Both counters belong to their classes and also hold the work of earlier tests, so only the
    // differences have meaning.
    const quint64 entriesBefore = DrawableNode::unlinkEntriesVisited();
    const quint64 endsBefore = CanvasIdeaNode::linkEndsLookedAt();
    map.document.undoStack()->undo();
    QCOMPARE(map.count(Node::IdeaNodeType), children + 1);
    // Each link is unlinked from its two ideas (both ways) and leaves two item ends: a few entries each.
    QVERIFY2(DrawableNode::unlinkEntriesVisited() - entriesBefore <= quint64(8 * children),
        qPrintable(QString::number(DrawableNode::unlinkEntriesVisited() - entriesBefore)));
    // For 2000 children the limits are 16,000 entries and 8,000 ends. Searching a list of 2000
    // from the front for each link would come to about two million steps, so a return to searching
    // cannot stay below them.
    QVERIFY2(CanvasIdeaNode::linkEndsLookedAt() - endsBefore <= quint64(4 * children),
        qPrintable(QString::number(CanvasIdeaNode::linkEndsLookedAt() - endsBefore)));

    // The links come back in their order.
    map.document.undoStack()->redo();
    QCOMPARE(map.count(Node::IdeaNodeType), ideas);
    QCOMPARE(neighboursOfPasted(), order);
    // A second round starts from the lists the first redo has rebuilt, so an order that drifts a
    // little each time would show here.
    map.document.undoStack()->undo();
    map.document.undoStack()->redo();
    QCOMPARE(neighboursOfPasted(), order);
}

// Compares how often the canvas gives up its index during a paste, where it should not, and during
// a selection of the whole map, where it should.
void TestMindmapViewEdit::aLargePasteKeepsTheMapIndex()
{
    // The pasted items have not entered the scene's index yet: letting it go while they were selected
    // made it be built again for every item of the map, however small the paste beside it.
    constexpr int children = Canvas::UnindexedSelectionFrom / 2 + 50;
    // The number of children is chosen so that a paste of 2 * children + 1 nodes is about a
    // hundred above UnindexedSelectionFrom. A plain selection of that size would make the canvas
    // let the index go.
    EditMap map;
    IdeaNode *root = map.document.addIdea();
    map.document.addChildren(root, QVector<int>(children, 4873).toList());
    map.open();
    Canvas *canvas = map.frame->canvas();
    // Read after open(), so that only what the paste does to the index is counted.
    const int letGo = canvas->indexLetGoCount();
    map.select({ root });
    map.frame->editCopy();
    map.frame->editPaste();
    QCOMPARE(map.frame->selectedIdeaCount(), children + 1);
    QCOMPARE(map.frame->selectedLinkCount(), children);
    QCOMPARE(canvas->indexLetGoCount(), letGo);
    // The method is checked as well as the counter: the scene must be left with its tree index.
    QCOMPARE(canvas->itemIndexMethod(), QGraphicsScene::BspTreeIndex);
    // The index finds each pasted idea where it is.
    int found = 0;
    // The selected children include links as well, which toIdeaNode() turns into null and the loop
    // skips. Only ideas with an item are looked up.
    for (auto it = map.document.documentNode()->selectedChildIterator(); !it.atEnd(); it.next()) {
        IdeaNode *idea = IdeaNode::toIdeaNode(it.current());
        CanvasIdeaNode *item = idea ? canvas->ideaItemFor(idea) : nullptr;
        if (!item)
            continue;
        // Asks the scene for the items at the centre of the idea. Others may lie at the same
        // point, so the test asks whether the idea is among them and not whether it is the only
        // one.
        QVERIFY(canvas->items(item->sceneBoundingRect().center()).contains(item));
        ++found;
    }
    // Equal numbers mean that no pasted idea was skipped for want of an item.
    QCOMPARE(found, children + 1);
    // A selection of the whole map at once still lets it go meanwhile.
    map.frame->editSelectAll();
    // The counter rises by one, and the tree index is in place again afterwards: it is let go only
    // while the selection runs.
    QCOMPARE(canvas->indexLetGoCount(), letGo + 1);
    QCOMPARE(canvas->itemIndexMethod(), QGraphicsScene::BspTreeIndex);
}

// Uses the number of shelves as the measure. It is read before the undo and directly after it,
// while the hidden items may still be waiting for deletion.
void TestMindmapViewEdit::undoOfALargePasteShelvesNoLeavingItem()
{
    // The undo hides the pasted items to delete them, and hiding takes their selection: each then
    // went back to the shelves of unselected items (sorting a shelf's children each time, and making
    // shelves), only to be deleted.
    constexpr int children = 1500;
    EditMap map;
    pasteACopiedParent(map, children);
    Canvas *canvas = map.frame->canvas();
    // Delivers what the paste has put off until later, so that this work does not change the
    // number of shelves during the undo.
    QCoreApplication::sendPostedEvents();
    const int shelves = canvas->shelfCount();
    map.document.undoStack()->undo();
    QCOMPARE(map.count(Node::IdeaNodeType), children + 1);
    QCOMPARE(canvas->shelfCount(), shelves);
    // Once gone, the map holds the items from before the paste, and the redo brings the others back.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
    // The originals alone are left, 1501 ideas, and the redo doubles them to 3002.
    QCOMPARE(canvas->ideaItems().size(), children + 1);
    map.document.undoStack()->redo();
    QCOMPARE(map.count(Node::IdeaNodeType), 2 * (children + 1));
    QCOMPARE(canvas->ideaItems().size(), 2 * (children + 1));
}

// The small counterpart to the tests with large pastes: here each leaving item is expected to
// search the index.
void TestMindmapViewEdit::undoOfASmallPasteTakesItsItemsOutOneByOne()
{
    // A sweep of the scene's index costs as much as the whole map: the few items of a small step's undo
    // leave it one by one.
    EditMap map;
    pasteACopiedParent(map, 3);
    QCoreApplication::sendPostedEvents();
    Canvas *canvas = map.frame->canvas();
    QCOMPARE(canvas->ideaItems().size(), 8);
    const quint64 searched = CanvasItem::searchedIndexLeaves();
    map.document.undoStack()->undo();
    // Objects given to deleteLater() are not destroyed by a plain sendPostedEvents() outside the
    // event loop. They go when this event type is named, so the count is read after the items are
    // really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(canvas->ideaItems().size(), 4);
    // The paste of a parent with three children brought 4 ideas and 3 links, and each of these 7
    // items leaves with one search.
    QCOMPARE(CanvasItem::searchedIndexLeaves(), searched + 7);
}

// The flag decides whether the items are moved between the paste and the undo. That puts them in
// another state in the index, and the same result is expected from both.
void TestMindmapViewEdit::undoOfALargePasteSearchesTheIndexForNoItem_data()
{
    QTest::addColumn<bool>("boundsChanged");
    QTest::newRow("soon after the paste") << false;
    // As Section Number labels turned on give each pasted idea a new title: the index holds those
    // items in its list of items to take in again.
    QTest::newRow("after every pasted item changed its bounds") << true;
}

void TestMindmapViewEdit::undoOfALargePasteSearchesTheIndexForNoItem()
{
    // Each pasted item was taken out of the scene's index on its own as the undo deleted it, searching
    // the index each time (from the front of a list, for items the index had not taken in yet); the
    // index now takes them in once, and once the burst passes a thousand or so the toolkit files every
    // item of it, the first ones too, for one sweep as it destroys them.
    QFETCH(bool, boundsChanged);
    // A paste of 1501 ideas and 1500 links, 3001 items, is well past the thousand or so named
    // above.
    constexpr int children = 1500;
    EditMap map;
    pasteACopiedParent(map, children);
    Canvas *canvas = map.frame->canvas();
    QCoreApplication::sendPostedEvents();
    // Stacked as for the paste's first paint; the undo comes before the index takes the items in.
    QCOMPARE(canvas->stackingOrder().size(), 2 * (children + 1) + 2 * children);
    // Up to here the index has not been asked for anything. The first row goes straight on to the
    // undo in that state.
    if (boundsChanged) {
        // Taken in by a query, then moved out of the index's cells by a change of bounds.
        canvas->items(canvas->itemsBoundingRect());
        // All ideas are moved by half a unit, the originals as well as the pasted ones. That is
        // enough to change where the index would have to file them.
        const QVector<CanvasItem *> ideas = canvas->ideaItems();
        for (CanvasItem *item : ideas)
            item->setPos(item->pos() + QPointF(0.5, 0));
    }
    // Read after the query and the moves, so that only searches made by the undo and the deletion
    // count.
    const quint64 searched = CanvasItem::searchedIndexLeaves();
    map.document.undoStack()->undo();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
    // No search at all, also after the deferred deletions have run. In the small undo each item
    // costs one.
    QCOMPARE(CanvasItem::searchedIndexLeaves(), searched);
    // The scene, its index and the stacking hold the items from before the paste and no other.
    const QVector<CanvasItem *> ideas = canvas->ideaItems();
    const QVector<CanvasItem *> links = canvas->linkItems();
    QCOMPARE(ideas.size(), children + 1);
    QCOMPARE(links.size(), children);
    // Holds the 1501 ideas and 1500 links that should be left. The pointers are kept as
    // QGraphicsItem because that is what the scene's own lists contain.
    QSet<const QGraphicsItem *> live;
    for (const QVector<CanvasItem *> *list : { &ideas, &links }) {
        for (const CanvasItem *item : *list)
            live.insert(item);
    }
    // A scene query may also return items that are neither ideas nor links of the map. Only those
    // in the live set are counted.
    const auto mapItems = [&](const QList<QGraphicsItem *> &items) {
        int count = 0;
        for (const QGraphicsItem *item : items)
            count += live.contains(item) ? 1 : 0;
        return count;
    };
    int shown = 0;
    // Goes through everything in the scene and counts the canvas items by their type. An item that
    // the undo forgot would make this larger than the live set.
    for (const QGraphicsItem *item : canvas->items())
        shown += dynamic_cast<const CanvasItem *>(item) ? 1 : 0;
    QCOMPARE(shown, live.size());
    // Hidden items are found by no query of the index.
    int visible = 0;
    for (const QGraphicsItem *item : qAsConst(live))
        visible += item->isVisible() ? 1 : 0;
    // More than 1500 items have to be visible. Otherwise the next comparison could pass with few
    // items or none on both sides.
    QVERIFY(visible > children);
    // The rectangle covers all items, so the query has to return each visible one exactly once. A
    // lost entry gives too few.
    QCOMPARE(mapItems(canvas->items(canvas->itemsBoundingRect(), Qt::IntersectsItemBoundingRect)), visible);
    const QVector<CanvasItem *> &order = canvas->stackingOrder();
    QCOMPARE(order.size(), live.size());
    // An item that has been removed no longer belongs to this scene, so an entry that has outlived
    // its removal shows here.
    for (const CanvasItem *item : order)
        QCOMPARE(item->scene(), canvas);
    // The redo brings the pasted items back.
    map.document.undoStack()->redo();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(canvas->ideaItems().size(), 2 * (children + 1));
    // 3002 ideas and 3000 links again, the same number as before the undo.
    QCOMPARE(canvas->stackingOrder().size(), 2 * (children + 1) + 2 * children);
}

// titleEditWalks() counts how often the canvas goes through its items in search of open editors.
// The test follows this number while one editor is opened and closed twice.
void TestMindmapViewEdit::deselectingLooksForTitleEditorsOnlyWhileOneIsOpen()
{
    // A paste begins by clearing the selection, which closes any open title editor: it looked at
    // every item of the map for one.
    EditMap map;
    map.document.addIdea();
    IdeaNode *second = map.document.addIdea();
    map.open();
    Canvas *canvas = map.frame->canvas();
    const int walks = canvas->titleEditWalks();
    canvas->deselectAll();
    // No editor has been opened yet, so clearing the selection must not start a walk.
    QCOMPARE(canvas->titleEditWalks(), walks);
    CanvasIdeaNode *item = canvas->ideaItemFor(second);
    item->showTitleEdit();
    QVERIFY(item->isTitleEditOpen());
    canvas->deselectAll();
    QVERIFY(!item->isTitleEditOpen());
    // One walk closed the editor. From here on the canvas has to know again that none is open.
    QCOMPARE(canvas->titleEditWalks(), walks + 1);
    // Closed, it is not looked for again; opened again, it is closed again.
    canvas->deselectAll();
    // Both ways of closing editors, through the selection and directly, are tried while none is
    // open, and neither may add a walk.
    canvas->finishTitleEdits();
    QCOMPARE(canvas->titleEditWalks(), walks + 1);
    item->showTitleEdit();
    canvas->finishTitleEdits();
    QVERIFY(!item->isTitleEditOpen());
    // The second opening costs one more walk, which makes two in all. It also shows that the
    // canvas notices an editor opened after the first was closed.
    QCOMPARE(canvas->titleEditWalks(), walks + 2);
}

// Destroys the view while the document stays, and counts the link ends looked at meanwhile.
void TestMindmapViewEdit::closingALargeMapLooksUpNoLinkEnds()
{
    // Closing the map once took each link out of its ends' lists, which for a parent of thousands of
    // children grew with the square of them.
    constexpr int children = 2000;
    EditMap map;
    pasteACopiedParent(map, children);
    const quint64 endsBefore = CanvasIdeaNode::linkEndsLookedAt();
    // Only the view goes. The document belongs to the map and must not be changed by this.
    map.frame.reset();
    QCOMPARE(CanvasIdeaNode::linkEndsLookedAt() - endsBefore, quint64(0));
    // The document stays whole for the next view.
    QCOMPARE(map.count(Node::IdeaNodeType), 2 * (children + 1));
    map.open();
    // No select() call comes before this: the selection is kept in the document, so a new view
    // shows the 2001 pasted ideas as selected.
    QCOMPARE(map.frame->selectedIdeaCount(), children + 1);
}

// The style queries answer with three values: 1 if the property is set, 0 if it is not, and -1 if
// the selected ideas differ. The test asks them for a mixed selection, for one idea and for no
// selection.
void TestMindmapViewEdit::fontQueriesReadSelectionOrDefaults()
{
    EditMap map;
    IdeaNode *a = map.document.addIdea();
    IdeaNode *b = map.document.addIdea();
    map.open();
    QFont plain(QStringLiteral("Liberation Sans"), 12);
    QFont heavy = plain;
    // The second idea differs in weight, slant and family but keeps the size 12 and has no
    // underline. Some queries therefore have a common answer and others do not.
    heavy.setWeight(QFont::DemiBold);
    heavy.setItalic(true);
    heavy.setFamily(QStringLiteral("Liberation Serif"));
    a->setFont_p(plain);
    b->setFont_p(heavy);

    a->setTextColor_p(Qt::red);
    b->setTextColor_p(Qt::blue);

    map.select({ a, b });
    QCOMPARE(map.frame->currentFontBold(), -1);
    QCOMPARE(map.frame->currentFontItalic(), -1);
    QCOMPARE(map.frame->currentFontUnderline(), 0);
    // Different families give an empty string. The size is the same for both ideas and so is still
    // reported.
    QCOMPARE(map.frame->currentFontFamily(), QString());
    QCOMPARE(map.frame->currentFontPointSize(), 12);
    QVERIFY(!map.frame->currentFont().valid);
    QVERIFY(!map.frame->currentTextColor().valid);
    // What the edit buttons ask at once is what each query answers.
    const Velto::EditMan::TextFormat mixed = map.frame->currentTextFormat();
    QCOMPARE(mixed.bold, -1);
    QCOMPARE(mixed.italic, -1);
    QCOMPARE(mixed.underline, 0);
    QCOMPARE(mixed.family, QString());
    QCOMPARE(mixed.pointSize, 12);
    // For a mixed selection the colour is that of the first idea, and valid is false to say that
    // it does not hold for all of them. A caller has to look at valid before relying on the
    // colour.
    QCOMPARE(mixed.textColor.color, QColor(Qt::red));
    QVERIFY(!mixed.textColor.valid);

    map.select({ b });
    // DemiBold is enough for a 1: QFont counts weights above Medium as bold.
    QCOMPARE(map.frame->currentFontBold(), 1);
    QCOMPARE(map.frame->currentFontFamily(), QStringLiteral("Liberation Serif"));
    QVERIFY(map.frame->currentFont().valid);
    QCOMPARE(map.frame->currentTextColor().color, QColor(Qt::blue));
    QVERIFY(map.frame->currentTextColor().valid);

    // Nothing selected: the style's default idea font.
    map.select({});
    QFont defaults(QStringLiteral("Liberation Mono"), 17);
    defaults.setBold(true);
    // Set when the selection is already empty. The queries must read the style when asked and not
    // keep an earlier answer.
    map.style()->setDefaultIdeaFont(defaults);
    QCOMPARE(map.frame->currentFontBold(), 1);
    QCOMPARE(map.frame->currentFontPointSize(), 17);
    QCOMPARE(map.frame->currentFontFamily(), QStringLiteral("Liberation Mono"));
}

// The number selects a case in both lambdas of the test, run and changed, so a new row needs a
// matching case in each of them.
void TestMindmapViewEdit::fontCommandsChangeSelectionOrDefaults_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("undoText");
    QTest::newRow("bold") << 0 << "set bold";
    QTest::newRow("italic") << 1 << "set italic";
    QTest::newRow("underline") << 2 << "set underlined";
    QTest::newRow("size") << 3 << "change font size";
    QTest::newRow("family") << 4 << "set font family";
    QTest::newRow("enlarge") << 5 << "enlarge font";
    QTest::newRow("shrink") << 6 << "shrink font";
}

// Runs one font command twice: on a selected idea, which must change and come back on undo, and
// without a selection, where the style's default must change and the idea must not.
void TestMindmapViewEdit::fontCommandsChangeSelectionOrDefaults()
{
    QFETCH(int, command);
    QFETCH(QString, undoText);
    EditMap map;
    IdeaNode *idea = map.document.addIdea();
    map.open();
    const QFont start(QStringLiteral("Liberation Sans"), 12);
    idea->setFont_p(start);
    // The default has size 20 and the idea size 12, so the two can be told apart in each
    // comparison.
    map.style()->setDefaultIdeaFont(QFont(QStringLiteral("Liberation Sans"), 20));
    const auto run = [&] {
        switch (command) {
        case 0:
            map.frame->setFontBold();
            break;
        case 1:
            map.frame->setFontItalic();
            break;
        case 2:
            map.frame->setFontUnderline();
            break;
        case 3:
            map.frame->setFontPointSize(30);
            break;
        case 4:
            map.frame->setFontFamily(QStringLiteral("Liberation Serif"));
            break;
        case 5:
            map.frame->increaseFontSize();
            break;
        case 6:
            map.frame->decreaseFontSize();
            break;
        }
    };
    // Says whether the command took effect on a font. Bold, enlarge and shrink are judged against
    // the font before, and the others by the value they were meant to set.
    const auto changed = [&](const QFont &before, const QFont &after) {
        switch (command) {
        case 0:
            return after.bold() && !before.bold();
        case 1:
            return after.italic();
        case 2:
            return after.underline();
        case 3:
            return after.pointSize() == 30;
        case 4:
            return after.family() == QStringLiteral("Liberation Serif");
        case 5:
            return after.pointSize() > before.pointSize();
        default:
            return after.pointSize() < before.pointSize();
        }
    };

    map.select({ idea });
    run();
    QCOMPARE(map.undoText(), undoText);
    QVERIFY(changed(start, idea->font()));
    map.document.undoStack()->undo();
    // The whole font is compared, so undo must restore it completely and not only the property
    // that was changed.
    QCOMPARE(idea->font(), start);

    // Without a selection the default of every kind changes instead; enlarge and shrink scale it.
    map.select({});
    run();
    // The default is read for two different arguments, 1 and 32. Both must have changed, since
    // without a selection the command is not limited to one kind of idea.
    QVERIFY(changed(QFont(QStringLiteral("Liberation Sans"), 20), map.style()->defaultIdeaFont(1)));
    QVERIFY(changed(QFont(QStringLiteral("Liberation Sans"), 20), map.style()->defaultIdeaFont(32)));
    QCOMPARE(idea->font(), start);
    // Starting from 20, enlarging gives 22 and shrinking gives 18.
    if (command == 5)
        QCOMPARE(map.style()->defaultIdeaFont(1).pointSize(), 22);
    if (command == 6)
        QCOMPARE(map.style()->defaultIdeaFont(1).pointSize(), 18);
}

// An automatic fill colour would be worked out anew after a change of the text colour. The command
// therefore stores the fill that was shown and switches the automatic off, so that only the text
// changes.
void TestMindmapViewEdit::textColorFixesTheAutomaticFill()
{
    EditMap map;
    IdeaNode *idea = map.document.addIdea();
    map.open();
    idea->setAutomaticFillColor_p(true);
    // Read before the command, since it is the value that the stored fill colour has to match.
    const QColor shown = idea->autoFillColor(0);
    map.select({ idea });
    map.frame->setTextColor(Qt::red);
    QCOMPARE(map.undoText(), QStringLiteral("change idea text color"));
    QCOMPARE(idea->textColor(), QColor(Qt::red));
    QVERIFY(!idea->useAutomaticFillColor());
    QCOMPARE(idea->fillColor(), shown);
}

// The number selects a case in run, itemChanged and defaultChanged, which have to agree on its
// meaning. The last row, 5, is handled by their default branches.
void TestMindmapViewEdit::appearanceGate_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("undoText");
    QTest::newRow("fill colour") << 0 << "change fill color";
    QTest::newRow("fill style") << 1 << "change fill style";
    QTest::newRow("line colour") << 2 << "change line color";
    QTest::newRow("line width") << 3 << "change line width";
    QTest::newRow("direction") << 4 << "change link direction";
    QTest::newRow("arrow") << 5 << "change link arrow style";
}

// Each setter changes the selected items, or without a selection the style's default; fill colour
// and fill style also set the default when a changed item has no title.
void TestMindmapViewEdit::appearanceGate()
{
    QFETCH(int, command);
    QFETCH(QString, undoText);
    EditMap map;
    IdeaNode *root = map.document.addIdea();
    IdeaNode *child = map.document.addChildren(root, { 4873 }).at(0);
    map.open();
    root->setTitle_p(QStringLiteral("Titled"));
    child->setTitle_p(QStringLiteral("Titled too"));
    LinkNode *link = map.linkBetween(root, child);
    auto *style = map.style();
    const auto run = [&] {
        switch (command) {
        case 0:
            map.frame->setFillColor(QColor(1, 2, 3));
            break;
        case 1:
            map.frame->setFillStyle(3);
            break;
        case 2:
            map.frame->setLineColor(QColor(4, 5, 6));
            break;
        case 3:
            map.frame->setItemLineWidth(7);
            break;
        case 4:
            map.frame->setLinkDirection(Velto::Global::Enums::DirectionBothWays);
            break;
        default:
            map.frame->setLinkArrowStyle(Velto::Global::Enums::ArrowStyleTriangle);
            break;
        }
    };
    // For commands 4 and 5 the item is converted to a link and used without a test, so only a link
    // may be passed in then.
    const auto itemChanged = [&](DrawableNode *item) {
        switch (command) {
        case 0:
            return item->fillColor() == QColor(1, 2, 3);
        case 1:
            return item->fillStyle() == 3;
        case 2:
            return item->lineColor() == QColor(4, 5, 6);
        case 3:
            return item->lineWidth() == 7;
        case 4:
            return LinkNode::toLinkNode(item)->direction() == int(Velto::Global::Enums::DirectionBothWays);
        default:
            return LinkNode::toLinkNode(item)->arrowStyle() == int(Velto::Global::Enums::ArrowStyleTriangle);
        }
    };
    // Line colour and line width are looked up in the link defaults, although the selected item
    // for these two commands is an idea.
    const auto defaultChanged = [&] {
        switch (command) {
        case 0:
            return style->defaultIdeaFillColor(1) == QColor(1, 2, 3);
        case 1:
            return style->defaultIdeaFillStyle(1) == 3;
        case 2:
            return style->defaultLinkLineColor() == QColor(4, 5, 6);
        case 3:
            return style->defaultLinkLineWidth() == 7;
        case 4:
            return style->defaultLinkDirection() == int(Velto::Global::Enums::DirectionBothWays);
        default:
            return style->defaultLinkArrowStyle() == int(Velto::Global::Enums::ArrowStyleTriangle);
        }
    };
    // The commands 0 to 3 run on the selected idea, and 4 and 5 on the link between the two ideas.
    const bool forIdeas = command < 4;

    // A titled selection: the items change, the default stays.
    map.select({ forIdeas ? static_cast<DrawableNode *>(root) : link });
    // The link needs its title before the command runs, so that no item in this test is untitled
    // and moves the default as well.
    link->setTitle_p(QStringLiteral("Linked"));
    run();
    QCOMPARE(map.undoText(), undoText);
    QVERIFY(itemChanged(forIdeas ? static_cast<DrawableNode *>(root) : link));
    // The item has changed and the default has not: with a titled selection the setter must leave
    // the style alone.
    QVERIFY(!defaultChanged());

    // Nothing selected: no item changes, the default does.
    map.document.undoStack()->undo();
    // The undo has put the item back first. If it changes now, that can only come from the second
    // run.
    map.select({});
    QVERIFY(!map.frame->hasSelection());
    run();
    QVERIFY(!itemChanged(forIdeas ? static_cast<DrawableNode *>(root) : link));
    QVERIFY(defaultChanged());
}

// A fill colour set by hand ends the automatic fill. The text colour that was shown with it has to
// remain, and undo has to bring the automatic back.
void TestMindmapViewEdit::fillColorKeepsTheAutomaticTextColour()
{
    EditMap map;
    IdeaNode *idea = map.document.addIdea();
    IdeaNode *other = map.document.addChildren(idea, { 4873 }).at(0);
    map.open();
    idea->setTitle_p(QStringLiteral("Titled"));
    LinkNode *link = map.linkBetween(idea, other);
    idea->setAutomaticFillColor_p(true);
    // Both values are read before the command: the text colour must stay the same, and the old
    // default must be different from the new colour for the check to mean something.
    const QColor text = idea->autoTextColor(0);
    const QColor oldDefault = map.style()->defaultIdeaFillColor(1);

    // An untitled link among the selection makes the colour the text-idea default too.
    map.select({ idea, link });
    const int steps = map.steps();
    map.frame->setFillColor(Qt::green);
    // The idea, the link and the style's default all change, but together they take a single step.
    QCOMPARE(map.steps(), steps + 1);
    QCOMPARE(idea->fillColor(), QColor(Qt::green));
    QCOMPARE(link->fillColor(), QColor(Qt::green));
    QCOMPARE(idea->textColor(), text);
    QVERIFY(!idea->useAutomaticFillColor());
    // The idea has a title and would leave the default alone. The link without one is what carries
    // the colour into the style.
    QCOMPARE(map.style()->defaultIdeaFillColor(1), QColor(Qt::green));
    QVERIFY(oldDefault != QColor(Qt::green));
    map.document.undoStack()->undo();
    QVERIFY(idea->useAutomaticFillColor());
}

// Reverses three selected links of which only one may change: the second is locked, and the third
// points both ways.
void TestMindmapViewEdit::linkCommandsLeaveLockedAndUndirectedLinks()
{
    EditMap map;
    IdeaNode *root = map.document.addIdea();
    const QList<IdeaNode *> children = map.document.addChildren(root, { 4873, 4873, 4873 });
    map.open();
    LinkNode *forward = map.linkBetween(root, children.at(0));
    LinkNode *locked = map.linkBetween(root, children.at(1));
    LinkNode *both = map.linkBetween(root, children.at(2));
    forward->setDirection_p(1);
    locked->setDirection_p(1);
    locked->setIsLocked(true);
    both->setDirection_p(3);
    map.select({ forward, locked, both });
    map.frame->reverseLinkDirection();
    QCOMPARE(map.undoText(), QStringLiteral("reverse link direction"));
    // Reversing turns 1 into 2. The link with 3 stays as it is, since turning round both
    // directions gives the same link.
    QCOMPARE(forward->direction(), 2);
    QCOMPARE(locked->direction(), 1);
    QCOMPARE(both->direction(), 3);

    map.frame->turnLinkIntoCurve();
    // The stored line style is 1 for a curve and 0 for a polygon, and the second command undoes
    // what the first one did.
    QCOMPARE(forward->storedLineStyle(), 1);
    map.frame->turnLinkIntoPolygon();
    QCOMPARE(map.undoText(), QStringLiteral("turn curved links into polygons"));
    QCOMPARE(forward->storedLineStyle(), 0);
}

// Sets a shape by its id in three situations: an id the registry does not know, no selection, and
// one selected idea.
void TestMindmapViewEdit::shapeFromRegistryOrNothing()
{
    EditMap map;
    IdeaNode *idea = map.document.addIdea();
    map.open();
    idea->setTitle_p(QStringLiteral("Titled"));
    const int steps = map.steps();
    // A freshly made id belongs to no registered shape, so the command has to do nothing and
    // record no step.
    map.frame->setShape(QUuid::createUuid());
    QCOMPARE(map.steps(), steps);

    // Nothing selected: one new shape node under the resources, the text-idea default. The shape is
    // one the document holds no node of yet (the list's order is not fixed from run to run).
    QStringList held0;
    for (Node *node : map.document.resourcesNode()->childrenOfType(Node::ShapeNodeType)) {
        auto *shapeNode = Velto::Document::ShapeNode::toShapeNode(node);
        // A shape node may have no shape, so that is tested before its name is read.
        if (shapeNode && shapeNode->shape())
            held0 << shapeNode->shape()->name();
    }
    Velto::ShapeLib::Shape *registered = nullptr;
    for (Velto::ShapeLib::Shape *listed : Velto::ShapeLib::ShapesFactory::allListedShapes()) {
        // Takes the first listed shape whose name is not held yet. With one that is held, the
        // count below could not rise by one.
        if (listed && !held0.contains(listed->name())) {
            registered = listed;
            break;
        }
    }
    QVERIFY(registered);
    const int shapeNodes = map.document.resourcesNode()->childrenOfType(Node::ShapeNodeType).size();
    map.frame->setShape(registered->uuid());
    const QVector<Node *> held = map.document.resourcesNode()->childrenOfType(Node::ShapeNodeType);
    QCOMPARE(held.size(), shapeNodes + 1);
    // The style stores the id of the document's shape node and not the registry's id. The new node
    // is expected at the end of the resources.
    QCOMPARE(map.style()->defaultIdeaShapeUuid(1), held.last()->id());
    // Again: the equal shape node is used.
    map.frame->setShape(registered->uuid());
    QCOMPARE(map.document.resourcesNode()->childrenOfType(Node::ShapeNodeType).size(), shapeNodes + 1);

    map.select({ idea });
    map.frame->setShape(registered->uuid());
    QCOMPARE(map.undoText(), QStringLiteral("change idea shape"));
    // The shapes are compared by content with isEqual(), since the idea's shape need not be the
    // same object as the registered one.
    QVERIFY(idea->shape() && idea->shape()->isEqual(registered));
}

// Pastes first an address and then a picture onto selected ideas. The address goes to the
// hyperlink idea alone, while an ordinary idea takes the picture as its shape.
void TestMindmapViewEdit::pasteOntoIdeaTakesPictureOrAddress()
{
    EditMap map;
    IdeaNode *text = map.document.addIdea();
    IdeaNode *hyperlink = map.document.addIdea(2825);
    map.open();
    // Confirms that the second idea was created as a hyperlink, on which the rest of the test
    // depends.
    QCOMPARE(hyperlink->subtype(), int(IdeaNode::HyperlinkIdea));
    map.select({ text, hyperlink });

    auto *address = new QMimeData;
    address->setUrls({ QUrl(QStringLiteral("https://example.org/a")) });
    QApplication::clipboard()->setMimeData(address);
    map.frame->pasteOntoIdea();
    QCOMPARE(hyperlink->url(), QUrl(QStringLiteral("https://example.org/a")));
    // Both ideas are selected, so an empty address here shows that the text idea was passed over
    // and not merely out of reach.
    QVERIFY(text->url().isEmpty());

    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QApplication::clipboard()->setImage(picture);
    map.select({ text });
    map.frame->pasteOntoIdea();
    // Checked first, because the next lines use the shape without a further test.
    QVERIFY(text->shape());
    QCOMPARE(text->shape()->typeName(), QStringLiteral("ShapeImage"));
    QCOMPARE(text->shape()->name(), QStringLiteral("image"));
}

// Marking as a style takes an idea standing alone out of the table of contents and the text view.
// An idea in a tree keeps its place there, so both kinds are marked together and compared.
void TestMindmapViewEdit::styleIdeasLeaveTheText()
{
    EditMap map;
    IdeaNode *loose = map.document.addIdea();
    IdeaNode *root = map.document.addIdea();
    IdeaNode *child = map.document.addChildren(root, { 4873 }).at(0);
    map.open();
    map.select({ loose, child });
    QSignalSpy changes(map.frame.get(), &MindmapViewImpl::selectionChanged);
    map.frame->setIsStyleIdeas();
    // Two ideas are marked, and the view reports it with a single signal.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(map.undoText(), QStringLiteral("define as style"));
    QVERIFY(loose->isStyle() && child->isStyle());
    QVERIFY(!loose->showInTOC());
    QVERIFY(!loose->showInTextView(0));
    QVERIFY(child->showInTOC());
    QVERIFY(child->showInTextView(0));

    map.frame->unsetIsStyleIdeas();
    QCOMPARE(map.undoText(), QStringLiteral("undefine as style"));
    QVERIFY(!loose->isStyle());
    // Removing the mark brings the loose idea back into both places.
    QVERIFY(loose->showInTOC());
    QVERIFY(loose->showInTextView(0));
}

// Marks three links of which one has a title. The titled one becomes a style, and the other two
// are counted in a single message.
void TestMindmapViewEdit::untitledStyleLinksAreRefusedWithOneWarning()
{
    EditMap map;
    IdeaNode *root = map.document.addIdea();
    const QList<IdeaNode *> children = map.document.addChildren(root, { 4873, 4873, 4873 });
    map.open();
    QList<DrawableNode *> links;
    for (IdeaNode *child : children)
        links << map.linkBetween(root, child);
    links.at(0)->setTitle_p(QStringLiteral("Model"));
    map.select(links);
    {
        // The script lives only inside this block, so it is gone before the second one is created
        // further down.
        Velto::UIUtil::DialogScript script;
        // The answer is given in advance, since a message box would otherwise wait for a user in
        // the middle of the command.
        script.answer(QMessageBox::Ok);
        map.frame->setIsStyleLinks();
        QCOMPARE(script.messageBoxes().size(), 1);
        QCOMPARE(script.messageBoxes().at(0).title, QStringLiteral("Failed to define link style"));
        // The text has to state the number of refused links: three selected, less the one with a
        // title.
        QVERIFY(script.messageBoxes().at(0).text.contains(QStringLiteral("for 2 links")));
    }
    // The refusal applies link by link, unlike a refused delete, which leaves the whole selection
    // unchanged.
    QVERIFY(links.at(0)->isStyle());
    QVERIFY(!links.at(1)->isStyle());

    // Unmarking asks nothing of titles.
    links.at(1)->setIsStyle(true);
    // No answer is prepared here, since no message is expected.
    Velto::UIUtil::DialogScript quiet;
    map.frame->unsetIsStyleLinks();
    QVERIFY(quiet.messageBoxes().isEmpty());
    QVERIFY(!links.at(0)->isStyle() && !links.at(1)->isStyle());
}

// Copies the look of the selected item into the style's defaults. This works for exactly one
// selected item of the right kind and otherwise does nothing.
void TestMindmapViewEdit::defaultsFromTheOneSelectedItem()
{
    EditMap map;
    IdeaNode *idea = map.document.addIdea();
    IdeaNode *other = map.document.addChildren(idea, { 4873 }).at(0);
    map.open();
    LinkNode *link = map.linkBetween(idea, other);
    idea->setFillColor_p(QColor(9, 8, 7));
    idea->setTextColor_p(QColor(1, 1, 1));
    const QColor before = map.style()->defaultIdeaFillColor(1);

    // Two selected: nothing.
    map.select({ idea, other });
    // With two ideas selected it would be unclear which one to take, so the default must stay as
    // it was.
    map.frame->setDefaultIdeaStyleFromIdea();
    QCOMPARE(map.style()->defaultIdeaFillColor(1), before);

    const int steps = map.steps();
    map.select({ idea });
    map.frame->setDefaultIdeaStyleFromIdea();
    QCOMPARE(map.style()->defaultIdeaFillColor(1), QColor(9, 8, 7));
    QCOMPARE(map.style()->defaultIdeaTextColor(1), QColor(1, 1, 1));
    QCOMPARE(map.style()->defaultIdeaShapeUuid(1), idea->shapeNodeId());
    // A change of the style's defaults by this command adds no undo step.
    QCOMPARE(map.steps(), steps);

    link->setLineWidth_p(9);
    link->setDirection_p(2);
    map.select({ link });
    map.frame->setDefaultLinkStyleFromLink();
    QCOMPARE(map.style()->defaultLinkLineWidth(), 9);
    QCOMPARE(map.style()->defaultLinkDirection(), 2);
    // An idea is no link.
    map.select({ other });
    // The idea gets a width of 4, different from the default of 9. If the link command read from
    // an idea, the comparison after it would show 4.
    other->setLineWidth_p(4);
    map.frame->setDefaultLinkStyleFromLink();
    QCOMPARE(map.style()->defaultLinkLineWidth(), 9);
}

// Runs commands of each kind on a read-only view with a selected idea, and checks at the end that
// the document, the style and the undo stack are untouched.
void TestMindmapViewEdit::readOnlyViewRefusesEveryEdit()
{
    EditMap map;
    IdeaNode *idea = map.document.addIdea();
    map.open();
    idea->setFillColor_p(QColor(9, 8, 7));
    map.select({ idea });
    map.frame->setReadOnly(true);
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The clipboard holds a picture, so that pasting onto the idea is refused because of the view
    // and not for want of data.
    QApplication::clipboard()->setImage(picture);
    const int steps = map.steps();
    const QColor before = map.style()->defaultIdeaFillColor(1);

    map.frame->pasteOntoIdea();
    map.frame->setIsStyleIdeas();
    map.frame->setDefaultIdeaStyleFromIdea();
    map.frame->editDelete();
    // Comes before editPaste() on purpose of order: the cut replaces the picture with node data,
    // so the paste is then tried with nodes on the clipboard.
    map.frame->editCut();
    map.frame->editPaste();
    map.frame->setFillColor(Qt::red);
    map.frame->setFontBold(true);
    QCOMPARE(map.steps(), steps);
    QVERIFY(!idea->isStyle());
    QVERIFY(alive(idea));
    QCOMPARE(map.count(Node::IdeaNodeType), 1);
    QCOMPARE(map.style()->defaultIdeaFillColor(1), before);
    // The clipboard now holds nodes, which a map would normally take. The answer is false only
    // because the view is read-only.
    QVERIFY(!map.frame->canPasteMimeData(QApplication::clipboard()->mimeData()));
    // Cut still copied.
    QVERIFY(Velto::Document::NodeClipboard::hasNodes(QApplication::clipboard()->mimeData()));
}

// Provides main() with a QApplication, which the widgets and the clipboard need. The moc file is
// included after it because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(TestMindmapViewEdit)
#include "tst_mindmapviewedit.moc"
