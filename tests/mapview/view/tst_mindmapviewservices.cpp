/*
 * Checks what a mind map frame offers beyond plain editing: arranging with a glide, view state
 * signals, zoom limits, layers, presentations, find, status, spelling, new references and
 * pictures. Most tests build a small document with EditMap, open it, clear the undo stack and then
 * compare steps, positions and signals after calls to the frame. The glide tests set the time of
 * the animation by hand and compare the canvas with a second view built from the same document.
 * That comparison finds items or links which were moved step by step and ended up different from
 * the document.
 */
#include "document/core/canvasnode.h"
#include "document/core/documentobj.h"
#include "document/livedocument.h"
#include "document/styles/documentsettings.h"
#include "document/styles/presentationstyle.h"
#include "document/undo/documentundostack.h"
#include "foundation/features/featuremanager.h"
#include "foundation/settingssandbox.h"
#include "icons/icondatabase.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasideanode.h"
#include "mapview/canvas/canvaslinknode.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/docpin.h"
#include "mapview/editmap.h"
#include "mapview/view/mindmapviewimpl.h"
#include "shapes/shape.h"
#include "shapes/shapeimage.h"
#include "widgets/animation/variantanimation.h"
#include "widgets/log/logwindowimpl.h"

#include <QImage>
#include <QUndoCommand>
#include <QtTest>

using namespace Velto::MMView;
using Velto::Document::DrawableNode;
using Velto::Document::IdeaNode;
using Velto::Document::LinkNode;
using Velto::Document::Node;
using Velto::FindMan::FindView;

namespace {

// Where a zoom change is heading: the end of its animation while one runs.
double targetZoom(Canvas *map)
{
    // There may be no animation yet, hence the null test. While one runs, zoom() still gives a
    // value on the way, so the tests compare with the end value.
    const auto *animation = map->zoomAnimation();
    return animation && animation->state() == QAbstractAnimation::Running ? animation->endValue().toDouble()
                                                                          : map->zoom();
}

// The frame made, with the upkeep steps of opening forgotten.
void openFresh(EditMap &map)
{
    // Tests that open their map this way can expect steps() to start at zero.
    map.open();
    map.document.undoStack()->clear();
}

// Three children of the root on one spot, so that arranging has to move them apart, and the frame.
QList<IdeaNode *> openStackedChildren(EditMap &map, IdeaNode *root)
{
    // The ideas are placed before the frame is opened and the stack cleared, so nothing done here
    // counts as a step in the test.
    const QList<IdeaNode *> children = map.document.addChildren(root, { 4873, 4873, 4873 });
    for (IdeaNode *idea : children)
        idea->setPosition_p(0, Velto::UIUtil::Vec2D(0, 0), false, true);
    openFresh(map);
    return children;
}

// Links are children of the document node too, so their titles are included. A selected node
// without a title adds an empty string, which still counts in the size of the list. The result is
// sorted, and expected lists have to be as well.
QStringList selectedTitles(EditMap &map)
{
    QStringList titles;
    for (Node *node : map.document.documentNode()->childNodes()) {
        if (alive(node) && node->isSelected())
            titles.append(node->title());
    }
    titles.sort();
    return titles;
}

// root "go to school" with the children "tomato" and "abc"; the link to "tomato" is titled
// "link to"; a second tree "zebra" - "abc too".
struct FindMap : EditMap
{
    // Gives the find and spelling tests five ideas in two trees and one titled link. The titles
    // differ from each other, so a title identifies one node.
    FindMap()
    {
        root = document.addIdea();
        root->setTitle_p(QStringLiteral("go to school"));
        const QList<IdeaNode *> children = document.addChildren(root, { 4873, 4873 });
        tomato = children.at(0);
        tomato->setTitle_p(QStringLiteral("tomato"));
        abc = children.at(1);
        abc->setTitle_p(QStringLiteral("abc"));
        second = document.addIdea();
        second->setTitle_p(QStringLiteral("zebra"));
        document.addChildren(second, { 4873 }).at(0)->setTitle_p(QStringLiteral("abc too"));
        open();
        linkBetween(root, tomato)->setTitle_p(QStringLiteral("link to"));
    }
    IdeaNode *root = nullptr;
    IdeaNode *tomato = nullptr;
    IdeaNode *abc = nullptr;
    IdeaNode *second = nullptr;
};

} // namespace

// Tests don't share a map; each builds what it needs. Only the settings sandbox, the feature set
// and the icon database last from the first test to the last.
class TestMindmapViewServices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void arrangeMapGlidesAsOneStepAfterTheArrangement();
    void glideStepsLeaveTheMapAsAFreshViewShowsIt();
    void bulkMovesRouteTheLinksOfItemsThatCameOrWent();
    void placementNotificationsComeBackWhateverEndsTheGlide_data();
    void placementNotificationsComeBackWhateverEndsTheGlide();
    void arrangeMapCancelledStartsNoGlide();
    void animationHoldsOneStepAndRestoresReadOnly();
    void viewStateFlagsBecomeSignals_data();
    void viewStateFlagsBecomeSignals();
    void leavingModes();
    void zoomStaysInBounds_data();
    void zoomStaysInBounds();
    void layersKeepTheirCameraAndAnnounceChanges();
    void presentationRunsStepByStepAndLeavesTheDocument();
    void find_data();
    void find();
    void statusOfTheSelection();
    void spellingWalksTheSelectionOrEveryVisibleIdea();
    void newReferenceNearTheLastSelectedIdea();
    void paintedPictureBecomesShapeOrIdea();
    void contentQueries();

private:
    SettingsSandbox m_sandbox;
};

// Feature set and icon database must exist before the first map is opened. A failed check here
// makes QtTest skip the tests.
void TestMindmapViewServices::initTestCase()
{
    QVERIFY(m_sandbox.isValid());
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    Velto::IconDB::registerPictureResources();
    Velto::IconDB::IconDatabase::create(Velto::Global::Enums::IconSizeNormal, 0);
}

void TestMindmapViewServices::cleanupTestCase()
{
    Velto::IconDB::IconDatabase::destroyInstance();
}

// Arranging records two undo steps: the arrangement itself and the glide merged into one step
// above it. The test follows both through undo, then undoes in the middle of a glide.
void TestMindmapViewServices::arrangeMapGlidesAsOneStepAfterTheArrangement()
{
    EditMap map;
    IdeaNode *root = map.document.addIdea();
    const QList<IdeaNode *> children = openStackedChildren(map, root);
    const Velto::UIUtil::Vec2D before = children.at(1)->xy(0);

    // On a read-only frame the command must neither record a step nor create an animation.
    map.frame->setReadOnly(true);
    map.frame->autoArrange();
    QCOMPARE(map.steps(), 0);
    QVERIFY(!map.frame->arrangeAnimation());
    map.frame->setReadOnly(false);

    map.frame->autoArrange();
    QCOMPARE(map.document.undoStack()->command(0)->text(), QStringLiteral("Arrange Map"));
    Velto::UIUtil::VariantAnimation *glide = map.frame->arrangeAnimation();
    QVERIFY(glide);
    QCOMPARE(glide->duration(), 1500);
    QCOMPARE(glide->easingCurve().type(), QEasingCurve::InOutCubic);
    // At time 0 the glide puts the ideas back where they were, although the arrangement has
    // already given them their final places.
    glide->setCurrentTime(0);
    QCOMPARE(children.at(1)->xy(0), before);
    glide->setCurrentTime(750);
    // Each link, routed once after all of a step's moves, follows both its ends.
    const QVector<Velto::MMView::CanvasItem *> links = map.frame->canvas()->linkItems();
    QCOMPARE(links.size(), children.size());
    for (Velto::MMView::CanvasItem *item : links) {
        auto *link = static_cast<Velto::MMView::CanvasLinkNode *>(item);
        // Takes the route as the glide left it and has it computed again. If it had been out of
        // date, the two would differ.
        const QPolygonF route = link->route();
        link->updateEnds(true);
        QCOMPARE(link->route(), route);
    }
    glide->setCurrentTime(1500);
    const Velto::UIUtil::Vec2D after = children.at(1)->xy(0);
    QVERIFY(after != before);
    // Every glide step merged into one, above the arrangement.
    QCOMPARE(map.steps(), 2);
    // Only the glide is undone here. The arrangement below it had already placed the idea at its
    // final position, so nothing moves until the second undo.
    map.document.undoStack()->undo();
    QCOMPARE(children.at(1)->xy(0), after);
    map.document.undoStack()->undo();
    QCOMPARE(children.at(1)->xy(0), before);

    // Undone while the ideas glide: the glide ends and the redo stays.
    map.document.undoStack()->redo();
    // The pointer taken after the first arrangement is used again, so the frame has to keep one
    // animation object for all its glides.
    map.frame->autoArrange();
    glide->setCurrentTime(300);
    map.document.undoStack()->undo();
    // Counted after the undo. The step at 900 must notice that the document has changed and stop
    // without recording anything, since a new step would throw away the redo.
    const int steps = map.steps();
    glide->setCurrentTime(900);
    QCOMPARE(glide->state(), QAbstractAnimation::Stopped);
    QCOMPARE(map.steps(), steps);
    QVERIFY(map.document.undoStack()->canRedo());
}

// Every item and link of the glided map where a view made afresh on the document puts it.
void compareWithFreshView(EditMap &map)
{
    // The second view builds its canvas from the document alone, so it has no history of single
    // moves. A failed check leaves this helper only: the test is marked as failed but its next
    // lines still run.
    Velto::MMView::MindmapViewImpl fresh(nullptr, "fresh", Qt::WindowFlags(), nullptr, &map.document);
    Canvas *glided = map.frame->canvas();
    QCOMPARE(glided->ideaItems().size(), fresh.canvas()->ideaItems().size());
    for (Velto::MMView::CanvasItem *item : glided->ideaItems()) {
        // Each view has its own items for the same nodes, so they are paired by the id of the
        // node.
        const QUuid id = item->node()->id();
        QCOMPARE(item->pos(), fresh.canvas()->ideaItem(id)->pos());
        QCOMPARE(item->isSelected(), fresh.canvas()->ideaItem(id)->isSelected());
    }
    QCOMPARE(glided->linkItems().size(), fresh.canvas()->linkItems().size());
    for (Velto::MMView::CanvasItem *item : glided->linkItems()) {
        auto *link = static_cast<Velto::MMView::CanvasLinkNode *>(item);
        auto *other
            = static_cast<Velto::MMView::CanvasLinkNode *>(fresh.canvas()->itemForNodeId(item->node()->id()));
        // Equal counts don't prove that the same links are present, so the item found is checked
        // before it is used.
        QVERIFY(other);
        // The bounding rectangle is compared apart from the route: the scene uses it for finding
        // and repainting the link, so it must have followed the new route.
        QCOMPARE(link->route(), other->route());
        QCOMPARE(link->boundingRect(), other->boundingRect());
    }
}

// Uses two levels below the root, so that links between moving ideas are tested as well as links
// from the root, which has one end at rest.
void TestMindmapViewServices::glideStepsLeaveTheMapAsAFreshViewShowsIt()
{
    EditMap map;
    IdeaNode *root = map.document.addIdea();
    const QList<IdeaNode *> children = map.document.addChildren(root, { 4873, 4873, 4873 });
    const QList<IdeaNode *> grandchildren = map.document.addChildren(children.at(0), { 4873, 4873 });
    for (IdeaNode *idea : children + grandchildren)
        idea->setPosition_p(0, Velto::UIUtil::Vec2D(0, 0), false, true);
    openFresh(map);
    grandchildren.at(1)->setSelected(true);
    Canvas *canvas = map.frame->canvas();
    // Remembered because the depth of the scene's index must be the same after the glide as before
    // it.
    const int depth = canvas->bspTreeDepth();

    map.frame->autoArrange();
    Velto::UIUtil::VariantAnimation *glide = map.frame->arrangeAnimation();
    QVERIFY(glide);
    // Pausing keeps the timer from adding steps of its own; from here on the ideas move only when
    // the time is set.
    glide->pause();
    glide->setCurrentTime(600);
    compareWithFreshView(map);
    glide->setCurrentTime(1500);
    compareWithFreshView(map);
    // The ideas stand where the arrangement put them, the selection kept, the scene indexed again.
    QVERIFY(grandchildren.at(1)->isSelected());
    QVERIFY(canvas->ideaItemFor(grandchildren.at(1))->isSelected());
    QCOMPARE(canvas->itemIndexMethod(), QGraphicsScene::BspTreeIndex);
    QCOMPARE(canvas->bspTreeDepth(), depth);
    Velto::MMView::CanvasIdeaNode *last = canvas->ideaItemFor(children.at(2));
    // Looks the idea up by a point in the scene. An index still holding the old places would not
    // find it there.
    QVERIFY(canvas->items(last->sceneBoundingRect().center()).contains(last));

    // Undone, every item goes back at once.
    map.document.undoStack()->undo();
    // The undo moves the items without a glide, so the comparison can follow directly.
    compareWithFreshView(map);
}

// Counts how often the canvas works out which items and links a bulk move concerns. Steps that
// follow each other must share one plan, and a link added or removed must lead to a new one.
void TestMindmapViewServices::bulkMovesRouteTheLinksOfItemsThatCameOrWent()
{
    EditMap map;
    IdeaNode *root = map.document.addIdea();
    const QList<IdeaNode *> children = openStackedChildren(map, root);
    Canvas *canvas = map.frame->canvas();

    // The steps of one glide find their items and links once.
    int plans = canvas->batchMovePlansMade();
    map.frame->autoArrange();
    Velto::UIUtil::VariantAnimation *glide = map.frame->arrangeAnimation();
    QVERIFY(glide);
    glide->pause();
    // Four steps, yet the counter may rise by only one: the plan of the first step serves the
    // other three.
    for (int time : { 300, 600, 900, 1500 })
        glide->setCurrentTime(time);
    QCOMPARE(canvas->batchMovePlansMade(), plans + 1);
    compareWithFreshView(map);

    // Moves of the whole map while the scene keeps what it found, as a glide's steps do, with links
    // that come and go in between: the one that came follows its ends, the one that went is not asked.
    Velto::Document::Node *documentNode = map.document.documentNode();
    const QRectF rect = documentNode->canvasRect(0);
    const Velto::Document::PositionMap start = documentNode->childPositions(0);
    // Offsets are taken from the start positions and don't add up: after moveAllBy(40) and
    // moveAllBy(80) the ideas are 80 to the right and 40 down. Each call therefore really moves
    // them. The canvas rectangle is passed unchanged.
    const auto moveAllBy = [&](double dx) {
        Velto::Document::PositionMap positions = start;
        for (Velto::UIUtil::Vec2D &xy : positions)
            xy = Velto::UIUtil::Vec2D(xy.x + dx, xy.y + dx / 2);
        documentNode->setAllCoords(0, positions, rect);
    };
    // Holding keeps the plan from one move to the next, as during a glide. It has to be released
    // at the end of the test.
    canvas->holdBatchMovePlan(true);
    plans = canvas->batchMovePlansMade();
    moveAllBy(40);
    moveAllBy(80);
    QCOMPARE(canvas->batchMovePlansMade(), plans + 1);
    compareWithFreshView(map);

    // This link joins two ideas that both move. The plan at hand doesn't know it, so the next move
    // must make the second plan since the hold.
    LinkNode *came = LinkNode::addLinkBetween(documentNode, 0, children.at(1)->id(), children.at(2)->id());
    QVERIFY(came);
    QVERIFY(canvas->itemForNodeId(came->id()));
    moveAllBy(120);
    QCOMPARE(canvas->batchMovePlansMade(), plans + 2);
    compareWithFreshView(map);

    LinkNode *gone = map.linkBetween(root, children.at(0));
    QVERIFY(gone);
    // The id is copied first, because the node must not be used once it has been deleted.
    const QUuid goneId = gone->id();
    documentNode->deleteChild(gone);
    QVERIFY(!canvas->itemForNodeId(goneId));
    // Objects given to deleteLater() would otherwise wait for an event loop that doesn't run here.
    // Deleting them now means that a plan still holding one would be caught by the moves below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    moveAllBy(160);
    moveAllBy(200);
    // Two moves after the deletion, but only one more plan: the first of them makes it and the
    // second uses it again.
    QCOMPARE(canvas->batchMovePlansMade(), plans + 3);
    compareWithFreshView(map);
    canvas->holdBatchMovePlan(false);
}

// The position notifications of idea items, off while a glide places them.
constexpr QGraphicsItem::GraphicsItemFlags placementNotifications
    = QGraphicsItem::ItemSendsGeometryChanges | QGraphicsItem::ItemSendsScenePositionChanges;

// An item counts as quiet if at least one of the two flags is missing, so a partly restored item
// is found too. The comparison adds 1 for each.
int quietIdeaItems(Canvas *canvas)
{
    int quiet = 0;
    for (Velto::MMView::CanvasItem *item : canvas->ideaItems())
        quiet += (item->flags() & placementNotifications) != placementNotifications;
    return quiet;
}

// Each row names one way for a glide to end. "last step" has no branch of its own in the test and
// is handled by the final else.
void TestMindmapViewServices::placementNotificationsComeBackWhateverEndsTheGlide_data()
{
    QTest::addColumn<QString>("end");
    QTest::newRow("last step") << "last step";
    QTest::newRow("undone while gliding") << "undo";
    QTest::newRow("arranged again while gliding") << "arrange";
    QTest::newRow("an idea added while gliding") << "add";
}

// Brings a glide to the point where the notifications are off, ends it as the row says and expects
// them back on every idea item.
void TestMindmapViewServices::placementNotificationsComeBackWhateverEndsTheGlide()
{
    QFETCH(QString, end);
    EditMap map;
    IdeaNode *root = map.document.addIdea();
    const QList<IdeaNode *> children = openStackedChildren(map, root);
    Canvas *canvas = map.frame->canvas();
    QCOMPARE(quietIdeaItems(canvas), 0);

    map.frame->autoArrange();
    Velto::UIUtil::VariantAnimation *glide = map.frame->arrangeAnimation();
    QVERIFY(glide);
    glide->pause();
    glide->setCurrentTime(300);
    // The moved ideas' items (the root stays) are placed quietly from the step that planned the glide on.
    QCOMPARE(quietIdeaItems(canvas), children.size());
    glide->setCurrentTime(600);
    if (end == "undo") {
        map.document.undoStack()->undo();
        // The undo alone isn't checked; it is the next step of the glide that finds the document
        // changed and stops.
        glide->setCurrentTime(900);
        QCOMPARE(glide->state(), QAbstractAnimation::Stopped);
    } else if (end == "arrange") {
        map.frame->autoArrange();
        // Arranging again starts the animation anew, so it has to be paused once more before its
        // time is set. This second glide then runs to its end.
        glide->pause();
        glide->setCurrentTime(300);
        glide->setCurrentTime(1500);
    } else if (end == "add") {
        map.document.addChildren(children.at(1), { 4873 });
        // More than the root and its three children means that the new idea already has its item,
        // which the checks at the end then include.
        QVERIFY(canvas->ideaItems().size() > children.size() + 1);
        glide->setCurrentTime(900);
        QCOMPARE(glide->state(), QAbstractAnimation::Stopped);
    } else {
        glide->setCurrentTime(1500);
    }
    QCOMPARE(quietIdeaItems(canvas), 0);
    compareWithFreshView(map);
}

// Arranges two trees and cancels during the first. What was done up to then stays as an undo step,
// the second tree is not touched, and no glide begins.
void TestMindmapViewServices::arrangeMapCancelledStartsNoGlide()
{
    EditMap map;
    IdeaNode *first = map.document.addIdea();
    IdeaNode *firstChild = map.document.addChildren(first, { 4873, 4873 }).at(0);
    IdeaNode *second = map.document.addIdea();
    IdeaNode *secondChild = map.document.addChildren(second, { 4873, 4873 }).at(1);
    // One child of each tree is put on the origin, so that arranging has a reason to move both.
    for (IdeaNode *idea : { firstChild, secondChild })
        idea->setPosition_p(0, Velto::UIUtil::Vec2D(0, 0), false, true);
    openFresh(map);
    const Velto::UIUtil::Vec2D untouched = secondChild->xy(0);
    // The person cancels in the message window while the first tree is being arranged.
    const QMetaObject::Connection cancel = connect(firstChild, &Node::nodeChanged, this,
        [] { emit Velto::UIUtil::LogWindowImpl::instance()->cancelClicked(); });
    map.frame->autoArrange();
    // Without this, later changes of the idea would go on sending the cancel signal.
    disconnect(cancel);
    QVERIFY(!map.frame->arrangeAnimation());
    QCOMPARE(map.undoText(), QStringLiteral("Arrange Map"));
    QCOMPARE(secondChild->xy(0), untouched);
}

// Changes made between startAnimation and stopAnimation become one undo step, and the frame is
// read-only in the meantime.
void TestMindmapViewServices::animationHoldsOneStepAndRestoresReadOnly()
{
    EditMap map;
    IdeaNode *idea = map.document.addIdea();
    openFresh(map);
    map.frame->startAnimation();
    QVERIFY(map.frame->isAnimating());
    QVERIFY(map.frame->isReadOnly());
    // The lock belongs to the frame, so the idea can still be changed directly. Both titles end up
    // in the single step.
    idea->setTitle(QStringLiteral("one"));
    idea->setTitle(QStringLiteral("two"));
    map.frame->stopAnimation();
    QVERIFY(!map.frame->isAnimating());
    QVERIFY(!map.frame->isReadOnly());
    QCOMPARE(map.steps(), 1);
    QCOMPARE(map.undoText(), QStringLiteral("auto arrange"));

    // A view locked before stays locked.
    map.frame->setReadOnly(true);
    // Stopping must bring back the state from before the start and not simply unlock the frame.
    map.frame->startAnimation();
    map.frame->stopAnimation();
    QVERIFY(map.frame->isReadOnly());
}

// Each row gives a mask of changed view state and the signals it must cause. 0x110 causes the zoom
// signal of 0x10 and the 3D signal as well, so combined bits are each answered once.
void TestMindmapViewServices::viewStateFlagsBecomeSignals_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<QList<int>>("counts"); // zoom, tilt, rotation, 3D
    QTest::newRow("zoom") << 0x10 << QList<int> { 1, 0, 0, 0 };
    QTest::newRow("tilt and rotation") << 0x6 << QList<int> { 0, 1, 1, 0 };
    QTest::newRow("3D and zoom") << 0x110 << QList<int> { 1, 0, 0, 1 };
    QTest::newRow("scene rectangle") << 0x1 << QList<int> { 0, 0, 0, 0 };
}

void TestMindmapViewServices::viewStateFlagsBecomeSignals()
{
    QFETCH(int, mask);
    QFETCH(QList<int>, counts);
    EditMap map;
    map.document.addIdea();
    openFresh(map);
    QSignalSpy zoom(map.frame.get(), &MindmapViewImpl::zoomChanged);
    QSignalSpy tilt(map.frame.get(), &MindmapViewImpl::tiltChanged);
    QSignalSpy rotation(map.frame.get(), &MindmapViewImpl::rotChanged);
    QSignalSpy threeD(map.frame.get(), &MindmapViewImpl::threeDEnabledChanged);
    // Nothing about the view has really changed here; the signals follow from the mask alone.
    map.frame->canvas()->notifyStateChanged(mask);
    // The extra parentheses are needed: the preprocessor would otherwise take the commas inside
    // the braces as separators of macro arguments.
    QCOMPARE((QList<int> { zoom.count(), tilt.count(), rotation.count(), threeD.count() }), counts);
}

// Entering and leaving the mode for sticky ideas is announced once each, hence the count of two.
// Leaving also empties the list of sticky ideas.
void TestMindmapViewServices::leavingModes()
{
    EditMap map;
    IdeaNode *idea = map.document.addIdea();
    openFresh(map);
    Canvas *canvas = map.frame->canvas();
    QSignalSpy state(map.frame.get(), &Velto::DocWindowMan::DocViewFrame::stateChanged);
    // Sticky ideas that moved nothing start no glide.
    canvas->setMode(CanvasStateRoot::StickyIdeasMode);
    canvas->addStickyIdea(idea->id());
    canvas->setMode(CanvasStateRoot::NormalMode);
    QVERIFY(!map.frame->arrangeAnimation());
    QVERIFY(canvas->stickyIdeas().isEmpty());
    QCOMPARE(state.count(), 2);
}

// The values fit steps by a factor: 9.5 times 1.1 is 10.45 and is held at 10, 0.105 times 0.9 is
// 0.0945 and is held at 0.1. Adding 0.1 to 9.5 would give only 9.6.
void TestMindmapViewServices::zoomStaysInBounds_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<double>("expected");
    QTest::newRow("in") << 1.0 << "in" << 1.1;
    QTest::newRow("in at the top") << 9.5 << "in" << 10.0;
    QTest::newRow("out") << 1.0 << "out" << 0.9;
    QTest::newRow("out at the bottom") << 0.105 << "out" << 0.1;
    QTest::newRow("set above") << 1.0 << "20" << 10.0;
    QTest::newRow("set below") << 1.0 << "0.01" << 0.1;
}

// The operation is "in", "out" or else a number to be set directly.
void TestMindmapViewServices::zoomStaysInBounds()
{
    QFETCH(double, start);
    QFETCH(QString, operation);
    QFETCH(double, expected);
    EditMap map;
    map.document.addIdea();
    openFresh(map);
    Canvas *canvas = map.frame->canvas();
    // The qualified call runs the base class's setZoom, giving the zoom step a known value to
    // start from.
    canvas->CanvasStateRoot::setZoom(start);
    if (operation == QLatin1String("in"))
        map.frame->zoomIn();
    else if (operation == QLatin1String("out"))
        map.frame->zoomOut();
    else
        map.frame->setZoom(operation.toDouble());
    // Compares where the zoom is heading, as the change may still be animated, and allows for
    // rounding in the products.
    QVERIFY(qFuzzyCompare(targetZoom(canvas), expected));
}

// Gives layers 0 and 1 different zooms and checks that each comes back with its layer. It also
// counts layerChanged through adding, switching, naming and deleting.
void TestMindmapViewServices::layersKeepTheirCameraAndAnnounceChanges()
{
    EditMap map;
    IdeaNode *idea = map.document.addIdea();
    openFresh(map);
    Canvas *canvas = map.frame->canvas();
    QSignalSpy changed(map.frame.get(), &MindmapViewImpl::layerChanged);
    QVERIFY(!map.frame->canDeleteLayer());
    canvas->CanvasStateRoot::setZoom(2.0);

    // Adding a layer doesn't switch to it: after both additions nextLayer still leads from 0 to 1.
    map.frame->addEmptyLayer();
    QCOMPARE(map.frame->layerCount(), 2);
    QVERIFY(!idea->isVisible(1));
    QCOMPARE(changed.count(), 1);
    map.frame->addDuplicateLayer(true);
    QCOMPARE(map.frame->layerCount(), 3);
    QVERIFY(idea->isVisible(2));
    QCOMPARE(changed.count(), 2);

    map.frame->nextLayer();
    QCOMPARE(map.frame->currentLayer(), 1);
    canvas->CanvasStateRoot::setZoom(0.5);
    map.frame->setCurrentLayer(2);
    QVERIFY(map.frame->canDeleteLayer());
    QVERIFY(!map.frame->canNextLayer());
    // Four so far: two for the layers added and two for the switches to layers 1 and 2.
    QCOMPARE(changed.count(), 4);

    map.frame->setLayerName(1, QStringLiteral("roots"));
    // There is no layer 7, so the name is ignored. Naming a layer doesn't count as a layer change
    // either.
    map.frame->setLayerName(7, QStringLiteral("none"));
    QCOMPARE(map.frame->layerNames().value(1), QStringLiteral("roots"));
    QCOMPARE(changed.count(), 4);

    // The first layer can't be deleted, so the count stays at three and no signal is sent.
    map.frame->deleteLayer(0);
    QCOMPARE(map.frame->layerCount(), 3);
    // This is the current layer. Deleting it makes layer 1 current, which brings back the zoom of
    // 0.5 set there.
    map.frame->deleteLayer(2);
    QCOMPARE(map.frame->layerCount(), 2);
    QCOMPARE(map.frame->currentLayer(), 1);
    QCOMPARE(canvas->zoom(), 0.5);
    map.frame->previousLayer();
    QCOMPARE(canvas->zoom(), 2.0);
    // Two layers are left, but the current one is layer 0, which can't be deleted.
    QVERIFY(!map.frame->canDeleteLayer());
    QCOMPARE(changed.count(), 6);
}

// Starts a presentation, steps through it and stops it. Afterwards the camera and the lock must be
// as before, with no undo step and no unsaved change.
void TestMindmapViewServices::presentationRunsStepByStepAndLeavesTheDocument()
{
    EditMap map;
    IdeaNode *root = map.document.addIdea();
    const QList<IdeaNode *> children = map.document.addChildren(root, { 4873, 4873 });
    openFresh(map);
    // Building the map has changed the document. Marking it clean here lets the last check speak
    // for the presentation alone.
    map.document.setClean();
    Canvas *canvas = map.frame->canvas();
    // A camera away from its usual position, so that restoring it can be told from resetting it.
    canvas->setRotation(1200);
    canvas->setTilt(-300);
    root->setSelected(true);
    QVERIFY(!map.frame->setPresentationStyle(nullptr));
    QVERIFY(map.frame->preparePresentation());

    QVERIFY(map.frame->startPresentation());
    QCOMPARE(canvas->mode(), int(CanvasStateRoot::PresentationMode));
    QVERIFY(map.frame->isReadOnly());
    QCOMPARE(selectedTitles(map).size(), 1);
    QVERIFY(root->isSelected());
    QVERIFY(map.frame->presentNextIdea());
    QVERIFY(children.at(0)->isSelected() && !root->isSelected());
    QVERIFY(map.frame->presentPreviousIdea());
    QVERIFY(root->isSelected());
    map.frame->restartPresentation();
    QVERIFY(root->isSelected());
    // Turns the camera during the presentation; stopping has to discard this and return to 1200.
    canvas->setRotation(4000);

    QVERIFY(map.frame->stopPresentation());
    QCOMPARE(canvas->mode(), int(CanvasStateRoot::NormalMode));
    QCOMPARE(canvas->rotation(), 1200.0);
    QCOMPARE(canvas->tilt(), -300.0);
    QVERIFY(!map.frame->isReadOnly());
    // A second stop changes nothing.
    canvas->setRotation(500);
    QVERIFY(!map.frame->stopPresentation());
    QCOMPARE(canvas->rotation(), 500.0);
    QCOMPARE(map.steps(), 0);
    QVERIFY(!map.document.isDirty());
}

// Each row gives the text, the flags, the title of the item selected beforehand, the number of
// hits and the titles selected afterwards. Without the forward flag the search runs backward.
void TestMindmapViewServices::find_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("how");
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("selected");
    const int forward = Velto::FindMan::FindForward;
    const int all = Velto::FindMan::FindAll;
    const int word = Velto::FindMan::FindWholeWords;
    QTest::newRow("wildcard anywhere") << "a*c" << forward << "" << 1 << QStringList { "abc" };
    QTest::newRow("whole word") << "to" << (forward | word) << "" << 1 << QStringList { "go to school" };
    // After "go to school" the next hit is the link. "tomato" also contains "to", but not as a
    // word of its own.
    QTest::newRow("whole word goes on past the current")
        << "to" << (forward | word) << "go to school" << 1 << QStringList { "link to" };
    // A link comes before the idea it leads to, so the search that starts at "link to" finds
    // "tomato" next.
    QTest::newRow("level order after the current")
        << "o" << forward << "link to" << 1 << QStringList { "tomato" };
    QTest::newRow("next tree") << "abc" << forward << "abc" << 1 << QStringList { "abc too" };
    // "abc too" is the last hit and the search doesn't begin again at the top. The empty selection
    // expected shows that a search without a hit also deselects the current item.
    QTest::newRow("no wrap-around") << "abc" << forward << "abc too" << 0 << QStringList {};
    QTest::newRow("backward") << "abc" << 0 << "abc too" << 1 << QStringList { "abc" };
    QTest::newRow("from the start") << "abc" << (forward | Velto::FindMan::FindFromStart) << "abc too" << 1
                                    << QStringList { "abc" };
    // Ideas and links count together. "abc too" is a hit because "too" contains "to"; with whole
    // words only, in the next row, it drops out.
    QTest::newRow("all, links too") << "to" << all << "" << 4
                                    << QStringList { "abc too", "go to school", "link to", "tomato" };
    QTest::newRow("all whole words") << "to" << (all | word) << "" << 2
                                     << QStringList { "go to school", "link to" };
    QTest::newRow("case") << "Tomato" << (forward | Velto::FindMan::FindCaseSensitive) << "" << 0 << QStringList {};
    QTest::newRow("no case") << "TOMATO" << forward << "" << 1 << QStringList { "tomato" };
    QTest::newRow("empty") << "" << (forward | all) << "" << 0 << QStringList {};
    // The bracket is never closed. Such a pattern finds nothing, and must not match everything or
    // fail.
    QTest::newRow("unreadable wildcard") << "[ab*" << (forward | all) << "" << 0 << QStringList {};
    QTest::newRow("set wildcard") << "[xz]*a" << (forward | all) << "" << 1 << QStringList { "zebra" };
    // Parentheses and the dot stand for themselves in a wildcard, and no title contains them. Read
    // as a regular expression the text would match every title.
    QTest::newRow("regex characters") << "(.*)" << (forward | all) << "" << 0 << QStringList {};
    // Far longer than any title, so the search must come back with nothing despite the size of the
    // pattern.
    QTest::newRow("long text") << QString(100000, QLatin1Char('o')) << (forward | all) << "" << 0
                               << QStringList {};
}

void TestMindmapViewServices::find()
{
    QFETCH(QString, what);
    QFETCH(int, how);
    QFETCH(QString, current);
    QFETCH(int, count);
    QFETCH(QStringList, selected);
    FindMap map;
    QVERIFY(map.frame->canFind());
    // Selects the one item to search from. The test for an empty title matters because the other
    // links have no title and would all be selected.
    for (Node *node : map.document.documentNode()->childNodes()) {
        if (!current.isEmpty() && node->title() == current)
            DrawableNode::toDrawableNode(node)->setSelected(true);
    }
    QCOMPARE(map.frame->find(what, how), count);
    QCOMPARE(selectedTitles(map), selected);
}

// -1 stands for no common status: it is given when nothing is selected and also when the selected
// ideas differ.
void TestMindmapViewServices::statusOfTheSelection()
{
    EditMap map;
    IdeaNode *a = map.document.addIdea();
    IdeaNode *b = map.document.addIdea();
    openFresh(map);
    QCOMPARE(map.frame->currentStatus(), -1);
    QVERIFY(!map.frame->canSetStatus());
    map.select({ a, b });
    map.frame->setIdeaStatus(3);
    QCOMPARE(map.frame->currentStatus(), 3);
    // Setting the status of two ideas records one step for each.
    QCOMPARE(map.steps(), 2);
    map.select({ a });
    map.frame->setIdeaStatus(1);
    map.select({ a, b });
    // a now has status 1 and b still has 3, so there is no single value to give.
    QCOMPARE(map.frame->currentStatus(), -1);
    QCOMPARE(map.frame->statusMarkerSource(), map.style());
}

// The number of chunks shows what a spelling job would go through: the selected ideas, or all five
// ideas of both trees if none is selected. The titled link isn't counted.
void TestMindmapViewServices::spellingWalksTheSelectionOrEveryVisibleIdea()
{
    FindMap map;
    // Without a selection every idea of every tree is checked.
    QVERIFY(map.frame->canCheckSpelling());
    map.frame->startJob();
    QCOMPARE(map.frame->chunkCount(), 5);
    // Each job is finished before the next one starts, so that the second picks its ideas by the
    // new selection.
    map.frame->finishJob(true);

    map.tomato->setSelected(true);
    map.frame->startJob();
    QCOMPARE(map.frame->chunkCount(), 1);
    map.frame->finishJob(true);

    EditMap empty;
    openFresh(empty);
    QVERIFY(!empty.frame->canCheckSpelling());
}

// The new idea goes near the idea selected last, becomes the only one selected, and is a single
// undo step together with its title.
void TestMindmapViewServices::newReferenceNearTheLastSelectedIdea()
{
    EditMap map;
    IdeaNode *near = map.document.addIdea();
    near->setPosition_p(0, Velto::UIUtil::Vec2D(-600, -600), false, true);
    IdeaNode *far = map.document.addIdea();
    far->setPosition_p(0, Velto::UIUtil::Vec2D(600, 600), false, true);
    map.open();
    map.document.canvasNode()->setRect(0, QRectF(-1000, -1000, 2000, 2000));
    // The stack is cleared after the canvas has been resized, so that the resizing doesn't count
    // among the steps.
    map.document.undoStack()->clear();
    // The order matters: near comes last and is the one the reference should stay close to.
    map.select({ far, near });

    const QUuid id = map.frame->newBibReference();
    auto *reference = IdeaNode::toIdeaNode(map.document.documentNode()->childById(id));
    QVERIFY(reference);
    QCOMPARE(reference->title(), QStringLiteral("[Reference Title]"));
    // Compares distances and not exact coordinates, so the place chosen may change as long as it
    // is nearer to near than to far.
    QVERIFY(QLineF(reference->xy(0).toPointF(), near->xy(0).toPointF()).length()
        < QLineF(reference->xy(0).toPointF(), far->xy(0).toPointF()).length());
    QCOMPARE(selectedTitles(map), QStringList { "[Reference Title]" });
    QCOMPARE(map.steps(), 1);

    const QUuid plain = map.frame->addTitledIdea();
    QCOMPARE(map.document.documentNode()->childById(plain)->title(), QStringLiteral("[Title]"));
    map.frame->setReadOnly(true);
    QVERIFY(map.frame->newBibReference().isNull());
    // One step for the reference and one for the titled idea; the refused call on the read-only
    // frame adds none.
    QCOMPARE(map.steps(), 2);
}

// What happens to the picture depends on the selection: two ideas refuse it, one idea takes it as
// its shape, and with none selected a new idea is made.
void TestMindmapViewServices::paintedPictureBecomesShapeOrIdea()
{
    EditMap map;
    IdeaNode *a = map.document.addIdea();
    IdeaNode *b = map.document.addIdea();
    openFresh(map);
    QImage picture(40, 30, QImage::Format_ARGB32);
    // The pixels of a new QImage are not initialised, so they are given a definite colour.
    picture.fill(Qt::red);

    map.select({ a, b });
    QVERIFY(!map.frame->setScribbleImage(picture));
    QVERIFY(map.frame->scribbleImage().isNull());
    QCOMPARE(map.steps(), 0);

    map.select({ a });
    QVERIFY(map.frame->setScribbleImage(picture));
    // The cast gives null for every other kind of shape, so the check below proves that the
    // picture became an image shape.
    auto *shape = dynamic_cast<Velto::ShapeLib::ShapeImage *>(a->shape());
    QVERIFY(shape);
    QCOMPARE(shape->name(), QStringLiteral("image"));
    QVERIFY(!map.frame->scribbleImage().isNull());

    // Counted after the picture went to a: that call changed an existing idea, and only the calls
    // below may raise the number.
    const int ideas = map.count(Node::IdeaNodeType);
    map.select({});
    QVERIFY(map.frame->setScribbleImage(picture));
    QCOMPARE(map.count(Node::IdeaNodeType), ideas + 1);
    map.frame->addImage(picture);
    QCOMPARE(map.count(Node::IdeaNodeType), ideas + 2);

    // Asking and trying must agree: a read-only frame reports that it can't take a picture and
    // also refuses one.
    map.frame->setReadOnly(true);
    QVERIFY(!map.frame->canSetScribbleImage());
    QVERIFY(!map.frame->setScribbleImage(picture));
}

// Compares a map without ideas with one that has a single idea, which is enough to make presenting
// and the test coach possible.
void TestMindmapViewServices::contentQueries()
{
    EditMap empty;
    openFresh(empty);
    QVERIFY(!empty.frame->hasPresentationContent());
    QVERIFY(!empty.frame->hasTestCoachIdeas());
    QVERIFY(!empty.frame->canFind());
    EditMap map;
    map.document.addIdea();
    openFresh(map);
    QVERIFY(map.frame->hasPresentationContent());
    QVERIFY(map.frame->hasTestCoachIdeas());
    map.frame->setTestCoachRunning(true);
    QVERIFY(map.frame->isTestCoachRunning());
}

// Supplies a main() with a QApplication for the frames. The moc include has to come after the
// class it belongs to.
QTEST_MAIN(TestMindmapViewServices)
#include "tst_mindmapviewservices.moc"
