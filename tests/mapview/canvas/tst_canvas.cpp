#include "document/chaindocument.h"
#include "document/core/layerednode.h"
#include "document/ideas/headingidbatch.h"
#include "document/livedocument.h"
#include "document/styles/documentsettings.h"
#include "document/styles/ideamapstyle.h"
#include "document/undo/operationhandle.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasgrid.h"
#include "mapview/canvas/canvasideanode.h"
#include "mapview/canvas/canvasitemshelves.h"
#include "mapview/canvas/canvaslinknode.h"
#include "widgets/animation/variantanimation.h"

#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QtTest>
#include <memory>

using namespace Velto::MMView;
using Velto::Document::IdeaNode;
using Velto::Document::LinkNode;
using Velto::Document::Node;

namespace {

// Counts the repaints of the whole scene.
class CountingCanvas : public Canvas
{
public:
    CountingCanvas()
        : Canvas(nullptr, nullptr, nullptr, QUuid::createUuid())
    { }
    void updateScene() override
    {
        if (updateNesting() == 0)
            ++repaints;
        Canvas::updateScene();
    }
    int repaints = 0;
};

// Three ideas, the first linked to the other two.
struct SmallMap
{
    SmallMap()
    {
        central = document.addIdea();
        children = document.addChildren(central, { 4873, 4873 });
    }
    int linkCount() const { return document.documentNode()->childrenOfType(Node::LinkNodeType).size(); }

    LiveDocument document;
    IdeaNode *central = nullptr;
    QList<IdeaNode *> children;
};

// A map of overlapping ideas, each linked to the one before, on more than one shelf of each z.
struct CrowdedMap
{
    explicit CrowdedMap(int count)
    {
        for (int i = 0; i < count; ++i) {
            IdeaNode *idea = document.addIdea();
            idea->setPosition_p(0, Velto::UIUtil::Vec2D((i * 37) % 400, (i * 53) % 300), false, false);
            if (!ideas.isEmpty())
                LinkNode::addLinkBetween(document.documentNode(), 0, ideas.last()->id(), idea->id());
            ideas.append(idea);
        }
        document.undoStack()->clear();
    }

    LiveDocument document;
    QList<IdeaNode *> ideas;
};

// The map's items in the order the toolkit stacks them, each child of an item (a label, an editor)
// left out.
QVector<CanvasItem *> stackedItems(const QList<QGraphicsItem *> &items)
{
    QVector<CanvasItem *> result;
    for (QGraphicsItem *item : items) {
        auto *mapItem = dynamic_cast<CanvasItem *>(item);
        if (mapItem && !CanvasItemShelves::ownParent(mapItem))
            result.append(mapItem);
    }
    return result;
}

// The order the toolkit gives the map's items in a scene without shelves after the same changes, all
// of them or those whose bounds reach a point: it stacks top-level items by z, then by the order they
// entered the scene, which their sequence keeps.
QVector<CanvasItem *> flatSceneOrder(Canvas &canvas, const QPointF *point = nullptr)
{
    QVector<CanvasItem *> items = stackedItems(canvas.items());
    std::sort(items.begin(), items.end(),
        [](const CanvasItem *a, const CanvasItem *b) { return a->stackSequence() < b->stackSequence(); });
    QGraphicsScene flat;
    for (CanvasItem *item : qAsConst(items)) {
        auto *standIn = new QGraphicsRectItem(item->sceneBoundingRect());
        standIn->setPen(Qt::NoPen);
        standIn->setZValue(item->zValue());
        standIn->setVisible(item->isVisible());
        standIn->setOpacity(item->opacity());
        standIn->setData(0, QVariant::fromValue(static_cast<void *>(item)));
        flat.addItem(standIn);
    }
    QVector<CanvasItem *> order;
    const QList<QGraphicsItem *> found = point
        ? flat.items(*point, Qt::IntersectsItemBoundingRect, Qt::DescendingOrder)
        : flat.items(Qt::AscendingOrder);
    for (QGraphicsItem *standIn : found)
        order.append(static_cast<CanvasItem *>(standIn->data(0).value<void *>()));
    return order;
}

// Counts the reads of its bounding rectangle: the scene's index reads it each time it files the item.
class CountedItem : public QGraphicsRectItem
{
public:
    using QGraphicsRectItem::QGraphicsRectItem;
    QRectF boundingRect() const override
    {
        ++reads;
        return QGraphicsRectItem::boundingRect();
    }
    mutable int reads = 0;
};

} // namespace

class TestCanvas : public QObject
{
    Q_OBJECT

private slots:
    void bindingMakesOneItemPerIdeaAndLinkWithOneRepaint();
    void addedAndDeletedNodesFollowAndASecondVisitMakesNone();
    void everyItemIsFoundAfterManyDeletionsAndAdditions();
    void aLinkWithoutEndsIsHiddenUntilJoined();
    void lookupsAndSelection();
    void rebindingDropsTheOldItems();
    void itemsFollowTheStyleThroughTheCanvas();
    void renumberedChildrenShowTheirNumbersWhenTheStepEnds();
    void refusesEdits_data();
    void refusesEdits();
    void updateBrackets();
    void sceneRectFollowsTheCanvasAndCoversTheWindow();
    void theIndexFilesItsItemsAgainOnlyWhenTheSceneLeavesItsRectangle();
    void aChainDeeperThanTheStackShowsAndArranges();
    void shelvedItemsStackAsInAFlatScene_data();
    void shelvedItemsStackAsInAFlatScene();
    void aLargeMapKeepsFewItemsAtTheTopOfTheScene();
    void linksBetweenSelectedIdeasStackBelowTheirEnds_data();
    void linksBetweenSelectedIdeasStackBelowTheirEnds();
};

void TestCanvas::bindingMakesOneItemPerIdeaAndLinkWithOneRepaint()
{
    SmallMap map;
    CountingCanvas canvas;
    canvas.setDocumentNode(map.document.documentNode());

    QCOMPARE(canvas.ideaItems().size(), 3);
    QCOMPARE(canvas.linkItems().size(), 2);
    QCOMPARE(canvas.repaints, 1);
    QCOMPARE(canvas.updateNesting(), 0);
    for (Node *node : map.document.documentNode()->childNodes()) {
        if (node->isOfClass(Node::IdeaNodeType) || node->isOfClass(Node::LinkNodeType)) {
            CanvasItem *item = canvas.itemForNodeId(node->id());
            QVERIFY(item);
            QCOMPARE(item->scene(), &canvas);
            QCOMPARE(item->node(), node);
            QVERIFY(item->isVisible());
        }
    }
    QVERIFY(!canvas.itemForNodeId(map.document.canvasNode()->id()));
    QCOMPARE(canvas.canvasNode(), map.document.canvasNode());
}

void TestCanvas::addedAndDeletedNodesFollowAndASecondVisitMakesNone()
{
    SmallMap map;
    Canvas canvas(nullptr, nullptr, nullptr, QUuid::createUuid());
    canvas.setDocumentNode(map.document.documentNode());
    Node *documentNode = map.document.documentNode();

    IdeaNode *added = map.document.addIdea();
    QVERIFY(canvas.itemForNodeId(added->id()));
    QCOMPARE(canvas.ideaItems().last()->node(), added);
    const int itemsInScene = canvas.items().size();

    // A node announced again, or visited again, gets no second item.
    emit documentNode->childRegistered(added->id());
    added->acceptMutable(canvas);
    QCOMPARE(canvas.ideaItems().size(), 4);
    QCOMPARE(canvas.items().size(), itemsInScene);

    const QUuid deletedId = map.children.at(0)->id();
    QPointer<CanvasItem> item = canvas.itemForNodeId(deletedId);
    documentNode->deleteChild(map.children.at(0));
    QVERIFY(!canvas.itemForNodeId(deletedId));
    QCOMPARE(canvas.ideaItems().size(), 3);
    // Hidden at once, and out of the scene when deleted.
    QVERIFY(item && !item->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!item);

    // Undoing the deletion announces the idea again.
    map.document.undoStack()->undo();
    QVERIFY(canvas.itemForNodeId(deletedId));
    QCOMPARE(canvas.ideaItems().size(), 4);

    // An id without item, and a node that is not a direct child, change nothing.
    canvas.handleNodeDeleted(QUuid::createUuid());
    canvas.handleNodeAdded(QUuid::createUuid());
    QCOMPARE(canvas.ideaItems().size(), 4);
}

void TestCanvas::everyItemIsFoundAfterManyDeletionsAndAdditions()
{
    LiveDocument document;
    Canvas canvas(nullptr, nullptr, nullptr, QUuid::createUuid());
    canvas.setDocumentNode(document.documentNode());
    Node *documentNode = document.documentNode();
    QList<IdeaNode *> ideas;
    for (int i = 0; i < 300; ++i)
        ideas.append(document.addIdea());
    // Every other idea goes, then most of the rest, with new ones added between the deletions: the
    // lists leave holes, squeeze them out and take entries from the middle of their tables.
    QList<QUuid> deleted;
    for (int round = 0; round < 3; ++round) {
        for (int i = ideas.size() - 1 - round; i >= 0; i -= 2) {
            deleted.append(ideas.at(i)->id());
            documentNode->deleteChild(ideas.takeAt(i));
        }
        for (int i = 0; i < 40; ++i)
            ideas.append(document.addIdea());
    }
    QCOMPARE(canvas.ideaItems().size(), ideas.size());
    for (IdeaNode *idea : qAsConst(ideas)) {
        CanvasIdeaNode *item = canvas.ideaItemOf(idea);
        QVERIFY(item);
        QCOMPARE(canvas.itemForNodeId(idea->id()), static_cast<CanvasItem *>(item));
    }
    for (const QUuid &id : qAsConst(deleted))
        QVERIFY(!canvas.itemForNodeId(id));
}

void TestCanvas::aLinkWithoutEndsIsHiddenUntilJoined()
{
    SmallMap map;
    Canvas canvas(nullptr, nullptr, nullptr, QUuid::createUuid());
    canvas.setDocumentNode(map.document.documentNode());

    // A new link is announced before it is joined to its ideas.
    const QUuid id = QUuid::createUuid();
    map.document.documentNode()->createChild(Node::LinkNodeType, id);
    auto *link = LinkNode::toLinkNode(map.document.documentNode()->childById(id));
    QVERIFY(link);
    link->setVisibleOnLayer(0, true);
    CanvasItem *item = canvas.itemForNodeId(id);
    QVERIFY(item);
    QVERIFY(!item->isVisible());
    link->acceptMutable(canvas);
    QCOMPARE(canvas.linkItems().size(), map.linkCount());

    // Joined to two ideas, the item takes their items as its ends.
    IdeaNode *a = map.children.at(0);
    IdeaNode *b = map.children.at(1);
    QVERIFY(LinkNode::createLinkBetween(link, 0, a, b, nullptr));
    auto *linkItem = item->toLinkItem();
    QVERIFY(linkItem->fromItem() && linkItem->toItem());
    QCOMPARE(QSet<CanvasIdeaNode *>({ linkItem->fromItem(), linkItem->toItem() }),
        QSet<CanvasIdeaNode *>({ canvas.ideaItemOf(a), canvas.ideaItemOf(b) }));
    QVERIFY(canvas.linkItemBetween(canvas.ideaItemOf(b), canvas.ideaItemOf(a)));
}

void TestCanvas::lookupsAndSelection()
{
    SmallMap map;
    LiveDocument other;
    Canvas canvas(nullptr, nullptr, nullptr, QUuid::createUuid());
    canvas.setDocumentNode(map.document.documentNode());
    CanvasIdeaNode *central = canvas.ideaItemOf(map.central);
    CanvasIdeaNode *first = canvas.ideaItemOf(map.children.at(0));
    CanvasIdeaNode *second = canvas.ideaItemOf(map.children.at(1));
    QVERIFY(central && first && second);
    QCOMPARE(central->idea(), map.central);
    QCOMPARE(canvas.ideaItemFor(map.central), central);
    QCOMPARE(canvas.ideaItemForId(map.central->id()), central);
    QCOMPARE(canvas.ideaItem(map.central->id()), central);
    QVERIFY(!canvas.ideaItemOf(nullptr) && !canvas.ideaItemFor(nullptr));
    QVERIFY(!canvas.ideaItemOf(other.addIdea()));

    // The visit gave each link the items of its two ideas.
    QVERIFY(canvas.linkItemBetween(central, first));
    QVERIFY(canvas.linkItemBetween(second, central));
    QVERIFY(!canvas.linkItemBetween(first, second));
    QVERIFY(!canvas.linkItemBetween(first, nullptr));

    QVERIFY(!canvas.singleSelectedIdeaItem());
    canvas.setItemSelected(first, true);
    QCOMPARE(canvas.selectedNodeCount(), 1);
    QCOMPARE(canvas.singleSelectedIdeaItem(), first);
    canvas.toggleItemSelected(second);
    QVERIFY(!canvas.singleSelectedIdeaItem());
    QCOMPARE(canvas.selectedNodeCount(), 2);

    canvas.deselectAll();
    QCOMPARE(canvas.selectedNodeCount(), 0);
    // The idea made last is selected and shown.
    canvas.selectLastIdeaItem();
    QCOMPARE(canvas.singleSelectedIdeaItem(), second);
}

void TestCanvas::rebindingDropsTheOldItems()
{
    SmallMap first;
    LiveDocument second;
    second.addIdea();
    Canvas canvas(nullptr, nullptr, nullptr, QUuid::createUuid());
    canvas.setDocumentNode(first.document.documentNode());
    first.central->setSelected(true);
    QPointer<CanvasItem> old = canvas.itemForNodeId(first.central->id());

    canvas.setDocumentNode(second.documentNode());
    QVERIFY(!old);
    QCOMPARE(canvas.ideaItems().size(), 1);
    // The idea on its shelf and the background grid of the new document.
    const int gridItems = canvas.grid()->lines().size() + (canvas.grid()->marker() ? 1 : 0);
    QCOMPARE(canvas.shelfCount(), 1);
    QCOMPARE(canvas.items().size(), 1 + canvas.shelfCount() + gridItems);
    QVERIFY(!first.central->isSelected());
    // The old document no longer reaches the canvas.
    first.document.addIdea();
    QCOMPARE(canvas.ideaItems().size(), 1);

    canvas.setDocumentNode(nullptr);
    QVERIFY(canvas.items().isEmpty());
    QVERIFY(!canvas.canvasNode());
}

void TestCanvas::itemsFollowTheStyleThroughTheCanvas()
{
    SmallMap map;
    Canvas canvas(nullptr, nullptr, nullptr, QUuid::createUuid());
    canvas.setDocumentNode(map.document.documentNode());
    Velto::Document::IdeaMapStyle *style = map.document.documentSettings()->ideaMapStyle();
    QVERIFY(canvas.relaysStyle(style));
    QVERIFY(!canvas.relaysStyle(nullptr));

    style->setAgeColors(qMakePair(QColor(Qt::gray), QColor(Qt::yellow)));
    style->setAgeNoOfMins(90);
    // Items made later follow as well.
    map.document.addIdea();
    const QVector<CanvasItem *> items = canvas.ideaItems() + canvas.linkItems();
    QCOMPARE(items.size(), 6);
    style->setAgeNoOfMins(45);
    for (CanvasItem *item : items) {
        QCOMPARE(item->modifiedAgeFromColor(), QColor(Qt::gray));
        QCOMPARE(item->modifiedAgeToColor(), QColor(Qt::yellow));
        QCOMPARE(item->modifiedAgeMinutes(), 45);
    }

    // After rebinding, the old style reaches no item of the canvas.
    LiveDocument other;
    other.addIdea();
    canvas.setDocumentNode(other.documentNode());
    QVERIFY(!canvas.relaysStyle(style));
    style->setAgeNoOfMins(30);
    QCOMPARE(canvas.ideaItems().constFirst()->modifiedAgeMinutes(),
        other.documentSettings()->ideaMapStyle()->ageNoOfMins());
}

// Under number labels, taking away the first of many children renumbers all the others, in the step
// and in its undo and redo. Their labels show the new numbers when the step ends, counted together:
// each counting the siblings before it made a large parent's step grow with the square of its children.
void TestCanvas::renumberedChildrenShowTheirNumbersWhenTheStepEnds()
{
    LiveDocument document;
    IdeaNode *central = document.addIdea();
    central->setCentralIdea(0, true);
    const QList<IdeaNode *> children = document.addChildren(central, QVector<int>(30, 4873).toList());
    // In a column to the right of their parent, in the order of their numbers.
    for (int i = 0; i < children.size(); ++i) {
        children.at(i)->setTitle_p(QStringLiteral("River %1").arg(i));
        children.at(i)->setPosition_p(0, Velto::UIUtil::Vec2D(400, 40 * i - 600), false, false);
    }
    document.undoStack()->clear();
    Canvas canvas(nullptr, nullptr, nullptr, QUuid::createUuid());
    canvas.setDocumentNode(document.documentNode());
    canvas.setShowNumberLabels(true);
    const auto labelsRead = [&](int first) {
        for (int i = 1; i < children.size(); ++i) {
            const QString expected = QStringLiteral("%1. River %2").arg(i + first).arg(i);
            if (canvas.ideaItemOf(children.at(i))->drawnTitle() != expected)
                return false;
        }
        return true;
    };
    QVERIFY(labelsRead(1));

    const auto walksOf = [](const std::function<void()> &step) {
        const int before = Velto::Document::HeadingIdBatch::siblingWalks();
        step();
        return Velto::Document::HeadingIdBatch::siblingWalks() - before;
    };
    const int deleting = walksOf([&] {
        const Velto::VeltoUtil::OperationHandle step
            = document.documentNode()->operationHandle(QStringLiteral("delete"));
        IdeaNode::deleteIdea(children.first());
    });
    QVERIFY(labelsRead(0));
    const int undoing = walksOf([&] { document.undoStack()->undo(); });
    QVERIFY(labelsRead(1));
    const int redoing = walksOf([&] { document.undoStack()->redo(); });
    QVERIFY(labelsRead(0));
    for (const int walks : { deleting, undoing, redoing })
        QVERIFY2(walks <= 4, qPrintable(QString::number(walks)));
}

void TestCanvas::refusesEdits_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("lockedFlag");
    QTest::addColumn<QString>("lockOwner");
    QTest::addColumn<bool>("refuses");
    QTest::newRow("editable") << false << 0 << false << QString() << false;
    QTest::newRow("sticky ideas mode") << false << 7 << false << QString() << false;
    QTest::newRow("read-only view") << true << 0 << false << QString() << true;
    QTest::newRow("presentation") << false << 6 << false << QString() << true;
    QTest::newRow("locked flag") << false << 0 << true << QString() << true;
    QTest::newRow("lock owner") << false << 0 << false << QStringLiteral("ExamManager") << true;
}

void TestCanvas::refusesEdits()
{
    QFETCH(bool, readOnly);
    QFETCH(int, mode);
    QFETCH(bool, lockedFlag);
    QFETCH(QString, lockOwner);
    QFETCH(bool, refuses);
    SmallMap map;
    map.central->setSelected(true);
    Canvas canvas(nullptr, nullptr, nullptr, QUuid::createUuid());
    canvas.setDocumentNode(map.document.documentNode());
    canvas.setReadOnly(readOnly);
    canvas.setMode(mode);
    map.document.setLocked(lockedFlag);
    if (!lockOwner.isNull())
        QVERIFY(map.document.lock(lockOwner));
    QCOMPARE(canvas.refusesEdits(), refuses);

    // A refused title edit asks no item to open its editor.
    map.central->setSelected(true);
    QSignalSpy asked(map.central, &IdeaNode::titleEditActionSignal);
    canvas.selectedItemsTitleEditAction();
    QCOMPARE(asked.count(), refuses ? 0 : 1);
}

void TestCanvas::updateBrackets()
{
    CountingCanvas canvas;
    canvas.endUpdate();
    QCOMPARE(canvas.updateNesting(), 0);
    QCOMPARE(canvas.repaints, 1);

    canvas.beginUpdate();
    canvas.beginUpdate();
    canvas.updateScene();
    canvas.endUpdate();
    QCOMPARE(canvas.repaints, 1);
    canvas.endUpdate();
    QCOMPARE(canvas.updateNesting(), 0);
    QCOMPARE(canvas.repaints, 2);
}

void TestCanvas::sceneRectFollowsTheCanvasAndCoversTheWindow()
{
    SmallMap map;
    map.document.canvasNode()->setRect_p(0, QRectF(0, 0, 200, 100));
    Canvas canvas(nullptr, nullptr, nullptr, QUuid::createUuid());
    QGraphicsView view(&canvas);
    view.resize(600, 400);
    canvas.setDocumentNode(map.document.documentNode());

    QCOMPARE(canvas.viewSceneRect(), QRectF(0, 0, 200, 100));
    QCOMPARE(canvas.distance(), 2.0 * std::sqrt(200.0 * 100.0));

    // A canvas smaller than the window: the scene covers the window with the canvas centred.
    map.document.canvasNode()->setRect_p(0, QRectF(0, 0, 300, 100));
    QCOMPARE(canvas.viewSceneRect(), QRectF(0, 0, 300, 100));
    // A shown scene moves to its new rectangle in an animation.
    const auto settle = [&canvas] {
        if (QVariantAnimation *move = canvas.sceneRectAnimation())
            move->setCurrentTime(move->duration());
    };
    settle();
    const QRectF scene = canvas.sceneRect();
    QVERIFY(scene.width() >= 600 && scene.height() >= 400);
    QCOMPARE(scene.center(), QPointF(150, 50));

    map.document.canvasNode()->setRect_p(0, QRectF(-1000, -500, 4000, 2000));
    QCOMPARE(canvas.viewSceneRect(), QRectF(-1000, -500, 4000, 2000));
    settle();
    QCOMPARE(canvas.sceneRect(), QRectF(-1000, -500, 4000, 2000));
}

void TestCanvas::theIndexFilesItsItemsAgainOnlyWhenTheSceneLeavesItsRectangle()
{
    Canvas canvas(nullptr, nullptr, nullptr, QUuid::createUuid());
    QGraphicsScene &scene = canvas;
    scene.setSceneRect(QRectF(0, 0, 1000, 1000));
    auto *hit = new CountedItem(QRectF(-5, -5, 10, 10));
    hit->setPos(500, 500);
    canvas.addItem(hit);
    // Far from every point asked below: only filing reads its rectangle.
    auto *far = new CountedItem(QRectF(-5, -5, 10, 10));
    far->setPos(50, 950);
    canvas.addItem(far);
    auto *outside = new CountedItem(QRectF(-5, -5, 10, 10));
    outside->setPos(5000, -3000);
    canvas.addItem(outside);
    const auto found = [&canvas](const QPointF &point) { return canvas.items(point).value(0); };
    QCOMPARE(found(QPointF(500, 500)), hit);
    const int filed = far->reads;

    // The rectangle's glide after an edit near the edge: small steps inside the index's rectangle
    // (each refiled every item before).
    for (int step = 1; step <= 10; ++step) {
        scene.setSceneRect(QRectF(-step * 5, 0, 1000 + step * 10, 1000 - step * 5));
        QCOMPARE(found(QPointF(500, 500)), hit);
    }
    QCOMPARE(far->reads, filed);

    // Grown out of it, or shrunk to a small part of it: filed again, once each.
    scene.setSceneRect(QRectF(0, 0, 3000, 1000));
    QCOMPARE(found(QPointF(500, 500)), hit);
    QVERIFY(far->reads > filed);
    int refiled = far->reads;
    scene.setSceneRect(QRectF(400, 400, 200, 200));
    QCOMPARE(found(QPointF(500, 500)), hit);
    QVERIFY(far->reads > refiled);

    // Items outside the index's rectangle are found, and so is everything after the index is made
    // anew (the arrange glide switches it off and on) and the rectangle glides again.
    QCOMPARE(found(QPointF(5000, -3000)), outside);
    QCOMPARE(found(QPointF(50, 950)), far);
    canvas.setItemIndexMethod(QGraphicsScene::NoIndex);
    canvas.setItemIndexMethod(QGraphicsScene::BspTreeIndex);
    scene.setSceneRect(QRectF(0, 0, 1000, 1000));
    QCOMPARE(found(QPointF(500, 500)), hit);
    refiled = far->reads;
    for (int step = 1; step <= 10; ++step) {
        scene.setSceneRect(QRectF(step, step, 1000, 1000));
        QCOMPARE(found(QPointF(500, 500)), hit);
    }
    QCOMPARE(far->reads, refiled);
    QCOMPARE(found(QPointF(5000, -3000)), outside);
    QCOMPARE(found(QPointF(50, 950)), far);
    QCOMPARE(found(QPointF(2500, 2500)), nullptr);
}

void TestCanvas::aChainDeeperThanTheStackShowsAndArranges()
{
    // Deeper than the stack: showing and arranging it must not recurse per level either.
    QVERIFY(ChainDocument::limitStack());
    constexpr int length = ChainDocument::deepLength;
    const std::unique_ptr<Velto::Document::DocumentObj> doc = ChainDocument::make(length);
    Canvas canvas(nullptr, nullptr, nullptr, QUuid::createUuid());
    canvas.setDocumentNode(doc->documentNode());
    QCOMPARE(canvas.ideaItems().size(), length);
    QCOMPARE(canvas.linkItems().size(), length - 1);

    QImage image(400, 300, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        canvas.render(&painter, QRectF(), QRectF(-50, -50, 400, 300));
    }
    QVERIFY(image.pixel(0, 0) != 0u);

    const QVector<IdeaNode *> centrals = IdeaNode::centralIdeasOnLayer(doc->documentNode(), 0);
    QCOMPARE(centrals.size(), 1);
    IdeaNode *central = centrals.first();
    central->autoArrangeWithLayout(0, central->subtreeLayout(0), Velto::VeltoUtil::OperationHandle(), false);
    QCOMPARE(doc->undoStack()->count(), 1);
    doc->undoStack()->undo();
    QCOMPARE(canvas.ideaItems().size(), length);
}

QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"

void TestCanvas::shelvedItemsStackAsInAFlatScene_data()
{
    QTest::addColumn<QString>("change");
    for (const char *change : { "made", "selected and deselected out of order", "all selected",
             "all deselected", "deleted and new ones made", "tilted", "tilted and flat again",
             "many made and undone", "many selected at once" })
        QTest::newRow(change) << QString::fromLatin1(change);
}

void TestCanvas::shelvedItemsStackAsInAFlatScene()
{
    QFETCH(QString, change);
    // Ideas and their links together reach the size from which a selection at once lets the index go.
    const bool atOnce = change == "many selected at once";
    CrowdedMap map(atOnce ? Canvas::UnindexedSelectionFrom / 2 + 1 : 3 * CanvasItemShelves::ShelfSize);
    Canvas canvas(nullptr, nullptr, nullptr, QUuid::createUuid());
    canvas.setDocumentNode(map.document.documentNode());
    const int count = map.ideas.size();
    const auto itemOf = [&](int i) { return canvas.ideaItemFor(map.ideas.at(i)); };
    const int indexDepth = canvas.bspTreeDepth();

    if (change == "selected and deselected out of order") {
        for (int i = 0; i < count; i += 3)
            itemOf((i * 7) % count)->setSelected(true);
        for (int i = 0; i < count; i += 5)
            itemOf(count - 1 - (i * 11) % count)->setSelected(false);
    } else if (change == "all selected" || change == "all deselected") {
        // From the newest down, as a rubber band selects.
        for (int i = count - 1; i >= 0; --i)
            itemOf(i)->setSelected(true);
        if (change == "all deselected") {
            for (int i = 0; i < count; ++i)
                itemOf((i * 7) % count)->setSelected(false);
        }
    } else if (change == "deleted and new ones made") {
        itemOf(count / 2)->setSelected(true);
        for (int i = count - 2; i > 0; i -= 3)
            map.document.documentNode()->deleteChild(map.ideas.takeAt(i));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
        IdeaNode *added = map.document.addIdea();
        added->setPosition_p(0, Velto::UIUtil::Vec2D(100, 100), false, false);
        LinkNode::addLinkBetween(map.document.documentNode(), 0, map.ideas.first()->id(), added->id());
        canvas.ideaItemFor(added)->setSelected(true);
        canvas.ideaItemFor(added)->setSelected(false);
    } else if (change.startsWith("tilted")) {
        itemOf(5)->setSelected(true);
        canvas.CanvasStateRoot::setThreeD(true);
        // Tilted this way, the ideas farthest from the eye stand below the flat map's z, and their links
        // below them.
        canvas.setTilt(change == "tilted and flat again" ? 6000 : -6000);
        if (change == "tilted and flat again") {
            canvas.setTilt(0);
            canvas.CanvasStateRoot::setThreeD(false);
            itemOf(5)->setSelected(false);
        }
    } else if (atOnce) {
        // As Select All does, the links too; one idea stays free.
        QVector<Node *> all = map.document.documentNode()->childNodes();
        all.removeOne(map.ideas.at(count / 2));
        map.document.documentNode()->selectChildrenAtOnce(all);
        QVERIFY(!itemOf(count / 2)->isSelected() && itemOf(count / 3)->isSelected());
    } else if (change == "many made and undone") {
        {
            const Velto::VeltoUtil::OperationHandle handle
                = map.document.documentNode()->operationHandle(QStringLiteral("paste"));
            for (int i = 0; i < CanvasItemShelves::ShelfSize + 10; ++i)
                IdeaNode::addTextIdea(map.document.documentNode(), 0, Velto::UIUtil::Vec2D(i, i));
        }
        map.document.undoStack()->undo();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
    }

    const QVector<CanvasItem *> stacked = stackedItems(canvas.items(Qt::AscendingOrder));
    QCOMPARE(stacked.size(), canvas.ideaItems().size() + canvas.linkItems().size());
    QCOMPARE(stacked, flatSceneOrder(canvas));
    // The view paints the whole map in that order, and finds the same at a point.
    QCOMPARE(stacked, canvas.stackingOrder());
    const QPointF point = itemOf(count / 3)->scenePos();
    const QVector<CanvasItem *> atPoint = stackedItems(canvas.items(point, Qt::IntersectsItemBoundingRect));
    QVERIFY(atPoint.size() > 1);
    QCOMPARE(atPoint, flatSceneOrder(canvas, &point));
    // Flat again, the links stand just below their ends once more, on the map's shelves: a link left
    // where the tilt had put it would stay at the top of the scene.
    if (change == "tilted and flat again") {
        for (CanvasItem *link : canvas.linkItems()) {
            QCOMPARE(link->zValue(), CanvasIdeaNode::FlatZ - CanvasLinkNode::BelowEnds);
            QVERIFY(CanvasItemShelves::isShelf(link->parentItem()));
        }
    }
    // A selected idea is drawn above every other.
    if (change == "all selected")
        QVERIFY(stacked.last()->isSelected() && !stacked.first()->isSelected());
    if (atOnce) {
        const int free = stacked.indexOf(itemOf(count / 2));
        for (int i = 0; i < count; ++i)
            QVERIFY(i == count / 2 || stacked.indexOf(itemOf(i)) > free);
    }
    // The index the map had, and one that finds every idea where it stands.
    QCOMPARE(canvas.itemIndexMethod(), QGraphicsScene::BspTreeIndex);
    QCOMPARE(canvas.bspTreeDepth(), indexDepth);
    for (int i = 0; i < map.ideas.size(); i += 97) {
        CanvasItem *item = itemOf(i);
        QVERIFY(canvas.items(item->sceneBoundingRect().center()).contains(item));
    }
}

void TestCanvas::aLargeMapKeepsFewItemsAtTheTopOfTheScene()
{
    const int count = 4000;
    CrowdedMap map(count);
    {
        Canvas canvas(nullptr, nullptr, nullptr, QUuid::createUuid());
        canvas.setDocumentNode(map.document.documentNode());
        // The items at the top of the scene; a shelf that holds too many counts them all.
        const auto topLevel = [&canvas] {
            int top = 0;
            for (QGraphicsItem *item : canvas.items()) {
                top += item->parentItem() ? 0 : 1;
                if (CanvasItemShelves::isShelf(item)
                    && item->childItems().size() > 2 * CanvasItemShelves::ShelfSize)
                    top += item->childItems().size();
            }
            return top;
        };
        // Ideas and links on shelves of their two z values, and the grid's few lines.
        const int shelves = canvas.shelfCount();
        QVERIFY(shelves >= 2 * (count / CanvasItemShelves::ShelfSize));
        QVERIFY(shelves <= 2 * (count / CanvasItemShelves::ShelfSize + 1));
        QVERIFY(topLevel() <= shelves + 50);

        // Selected ideas go to shelves of their own z and come back.
        for (IdeaNode *idea : qAsConst(map.ideas))
            canvas.ideaItemFor(idea)->setSelected(true);
        QVERIFY(topLevel() <= canvas.shelfCount() + 50);
        canvas.deselectAll();
        QCOMPARE(canvas.selectedNodeCount(), 0);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(canvas.shelfCount(), shelves);

        // Emptied shelves go.
        for (int i = count - 1; i >= count / 2; --i)
            map.document.documentNode()->deleteChild(map.ideas.takeAt(i));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
        QVERIFY(canvas.shelfCount() <= shelves / 2 + 2);
        QVERIFY(topLevel() <= canvas.shelfCount() + 50);

        // Rebinding takes the shelves with the items (the canvas's end does the same; the sanitizer
        // build tells of any item deleted twice).
        canvas.setDocumentNode(nullptr);
        QCOMPARE(canvas.shelfCount(), 0);
        canvas.setDocumentNode(map.document.documentNode());
        QVERIFY(canvas.shelfCount() > 0);
    }
}

void TestCanvas::linksBetweenSelectedIdeasStackBelowTheirEnds_data()
{
    QTest::addColumn<bool>("boundWhileSelected");
    QTest::newRow("items made for a document opened with a selection") << true;
    QTest::newRow("links made between ideas already selected") << false;
}

void TestCanvas::linksBetweenSelectedIdeasStackBelowTheirEnds()
{
    QFETCH(bool, boundWhileSelected);
    LiveDocument document;
    IdeaNode *central = document.addIdea();
    QList<IdeaNode *> ideas { central };
    for (int i = 0; i < 3; ++i)
        ideas.append(document.addIdea());
    Canvas canvas(nullptr, nullptr, nullptr, QUuid::createUuid());
    if (!boundWhileSelected)
        canvas.setDocumentNode(document.documentNode());
    for (IdeaNode *idea : qAsConst(ideas))
        idea->setSelected(true);
    for (int i = 1; i < ideas.size(); ++i)
        LinkNode::addLinkBetween(document.documentNode(), 0, central->id(), ideas.at(i)->id());
    if (boundWhileSelected)
        canvas.setDocumentNode(document.documentNode());
    QCOMPARE(canvas.linkItems().size(), 3);

    // Each link sits just below its ends whether they are selected or not, as it does between
    // ideas that were not selected when it was made.
    const auto belowEnds = [&canvas](bool justBelow) {
        for (CanvasItem *item : canvas.linkItems()) {
            auto *link = static_cast<CanvasLinkNode *>(item);
            if (!(link->zValue() < link->fromItem()->zValue() && link->zValue() < link->toItem()->zValue()))
                return false;
            if (justBelow && link->zValue() != CanvasIdeaNode::FlatZ - CanvasLinkNode::BelowEnds)
                return false;
        }
        return true;
    };
    for (IdeaNode *idea : qAsConst(ideas))
        QVERIFY(canvas.ideaItemFor(idea)->isSelected());
    QVERIFY(belowEnds(true));
    canvas.deselectAll();
    QCoreApplication::sendPostedEvents();
    QVERIFY(!canvas.ideaItemFor(central)->isSelected());
    QVERIFY(belowEnds(true));
}
