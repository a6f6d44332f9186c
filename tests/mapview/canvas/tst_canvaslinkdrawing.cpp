#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "foundation/geometry/vec2dlist.h"
#include "mapview/mapeditfixture.h"
#include "mapview/mapeditinput.h"
#include "widgets/dialogscript.h"

#include <QGraphicsLineItem>
#include <QtTest>
#include <cmath>

using namespace Velto::MMView;
using Velto::Document::IdeaNode;
using Velto::Document::LinkNode;
using Velto::Document::Node;

namespace {

LinkNode *onlyLink(const MapEditFixture &map)
{
    const QVector<Node *> links = map.document.documentNode()->childrenOfType(Node::LinkNodeType);
    return links.size() == 1 ? LinkNode::toLinkNode(links.first()) : nullptr;
}

} // namespace

class TestCanvasLinkDrawing : public QObject
{
    Q_OBJECT

private slots:
    void clicksOnEmptyCanvasBendTheLinkAndTheEndsAreNormalised();
    void aLinkWithoutBendsIsStraight();
    void refusedKindsWarnAndMakeNoLink();
    void theStartIdeaOrALinkedIdeaGetsNoNewLink();
    void deletingTheStartIdeaCancels();
    void ideasAtOneSpotGetAStraightLink();
};

void TestCanvasLinkDrawing::clicksOnEmptyCanvasBendTheLinkAndTheEndsAreNormalised()
{
    MapEditFixture map;
    IdeaNode *a = map.idea("A", QPointF(800, 1000));
    IdeaNode *b = map.idea("B", QPointF(1200, 1000));
    QSignalSpy created(&map.canvas, &Canvas::linkCreated);
    const int steps = map.document.undoStack()->count();

    map.canvas.setMode(CanvasStateRoot::LinkStartMode);
    mapEditClick(map.view, QPointF(800, 1000));
    QCOMPARE(map.canvas.mode(), int(CanvasStateRoot::LinkEndMode));
    QCOMPARE(map.canvas.linkStartItem(), map.item(a));

    mapEditMouse(map.view, QEvent::MouseMove, QPointF(1000, 700), Qt::NoButton, Qt::NoButton);
    mapEditClick(map.view, QPointF(1000, 700));
    mapEditMouse(map.view, QEvent::MouseMove, QPointF(1000, 1300), Qt::NoButton, Qt::NoButton);
    mapEditClick(map.view, QPointF(1000, 1300));
    QCOMPARE(map.canvas.linkBendOffsets().size(), 4);
    QCOMPARE(map.canvas.rubberBandLines().size(), 3);
    QCOMPARE(map.linkCount(), 0);

    mapEditClick(map.view, QPointF(1200, 1000));
    QCOMPARE(map.linkCount(), 1);
    QCOMPARE(created.size(), 1);
    QCOMPARE(map.document.undoStack()->count(), steps + 1);
    QCOMPARE(map.undoText(), QString("add a link between 'A' and 'B'"));
    const Velto::UIUtil::Vec2DList points = onlyLink(map)->points();
    QVERIFY(points.count() >= 3);
    QCOMPARE(points.point(0).toPointF(), QPointF(0, 0));
    const QPointF end = points.point(points.count() - 1).toPointF();
    QVERIFY(std::abs(end.x()) < 1e-9 && std::abs(end.y() - 1) < 1e-9);
    QVERIFY(a->isLinkedTo(0, b));

    // Linking goes on from the same start, with no band left over.
    QCOMPARE(map.canvas.mode(), int(CanvasStateRoot::LinkEndMode));
    QCOMPARE(map.canvas.linkStartItem(), map.item(a));
    QVERIFY(map.canvas.rubberBandLines().isEmpty());
}

void TestCanvasLinkDrawing::aLinkWithoutBendsIsStraight()
{
    MapEditFixture map;
    IdeaNode *a = map.idea("A", QPointF(800, 1000));
    IdeaNode *b = map.idea("B", QPointF(1200, 800));
    map.canvas.setMode(CanvasStateRoot::LinkStartMode);
    map.canvas.startLink(map.item(a));
    map.canvas.finishLinkAt(map.item(b));
    QVERIFY(onlyLink(map));
    const Velto::UIUtil::Vec2DList points = onlyLink(map)->points();
    QCOMPARE(points.count(), 2);
    QCOMPARE(points.point(0).toPointF(), QPointF(0, 0));
    QVERIFY(std::abs(points.point(1).x) < 1e-9 && std::abs(points.point(1).y - 1) < 1e-9);
}

void TestCanvasLinkDrawing::refusedKindsWarnAndMakeNoLink()
{
    MapEditFixture map;
    IdeaNode *a = map.idea("A", QPointF(800, 1000), 2825);
    IdeaNode *b = map.idea("B", QPointF(1200, 1000), 2825);
    Velto::UIUtil::DialogScript script;
    QSignalSpy messages(&map.canvas, &Canvas::message);
    QSignalSpy created(&map.canvas, &Canvas::linkCreated);

    map.canvas.createStraightLink(map.item(a), map.item(b), nullptr);
    QCOMPARE(map.linkCount(), 0);
    QCOMPARE(created.size(), 0);
    QCOMPARE(script.messageBoxes().size(), 1);
    QCOMPARE(script.messageBoxes().first().title, QString("Failed to Link Ideas"));
    QCOMPARE(
        script.messageBoxes().first().text, QString("Linking of Hyperlink and Hyperlink not permitted."));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().at(1).toInt(), 0);
}

void TestCanvasLinkDrawing::theStartIdeaOrALinkedIdeaGetsNoNewLink()
{
    MapEditFixture map;
    IdeaNode *a = map.idea("A", QPointF(800, 1000));
    IdeaNode *b = map.idea("B", QPointF(1200, 1000));
    map.canvas.setMode(CanvasStateRoot::LinkStartMode);
    mapEditClick(map.view, QPointF(800, 1000));
    // Releasing on the start idea gives up this start and waits for another.
    mapEditClick(map.view, QPointF(800, 1000));
    QCOMPARE(map.canvas.mode(), int(CanvasStateRoot::LinkStartMode));
    QVERIFY(!map.canvas.hasLinkStart());
    QCOMPARE(map.linkCount(), 0);

    LinkNode::addLinkBetween(map.document.documentNode(), 0, a->id(), b->id());
    const int steps = map.document.undoStack()->count();
    QSignalSpy created(&map.canvas, &Canvas::linkCreated);
    mapEditClick(map.view, QPointF(800, 1000));
    mapEditClick(map.view, QPointF(1200, 1000));
    QCOMPARE(map.linkCount(), 1);
    QCOMPARE(map.document.undoStack()->count(), steps);
    QCOMPARE(created.size(), 0);
}

void TestCanvasLinkDrawing::deletingTheStartIdeaCancels()
{
    MapEditFixture map;
    IdeaNode *a = map.idea("A", QPointF(800, 1000));
    map.canvas.setMode(CanvasStateRoot::LinkStartMode);
    map.canvas.startLink(map.item(a));
    map.canvas.addLinkPoint(QPointF(1000, 900));
    QVERIFY(!map.canvas.rubberBandLines().isEmpty());

    map.document.documentNode()->deleteChild(a);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!map.canvas.hasLinkStart());
    QVERIFY(map.canvas.rubberBandLines().isEmpty());
    QVERIFY(map.canvas.linkBendOffsets().isEmpty());

    // Showing another document drops a link in progress with its band.
    IdeaNode *b = map.idea("B", QPointF(900, 900));
    map.canvas.setMode(CanvasStateRoot::LinkStartMode);
    map.canvas.startLink(map.item(b));
    map.canvas.addLinkPoint(QPointF(1000, 900));
    LiveDocument other;
    map.canvas.setDocumentNode(other.documentNode());
    QVERIFY(!map.canvas.hasLinkStart());
    QVERIFY(map.canvas.rubberBandLines().isEmpty());
    map.canvas.cancelLink();
}

void TestCanvasLinkDrawing::ideasAtOneSpotGetAStraightLink()
{
    MapEditFixture map;
    IdeaNode *a = map.idea("A", QPointF(1000, 1000));
    IdeaNode *b = map.idea("B", QPointF(1000, 1000));
    map.canvas.setMode(CanvasStateRoot::LinkStartMode);
    map.canvas.startLink(map.item(a));
    map.canvas.addLinkPoint(QPointF(1100, 900));
    map.canvas.finishLinkAt(map.item(b));
    QVERIFY(onlyLink(map));
    const Velto::UIUtil::Vec2DList points = onlyLink(map)->points();
    QCOMPARE(points.count(), 2);
    for (const Velto::UIUtil::Vec2D &p : points.points())
        QVERIFY(std::isfinite(p.x) && std::isfinite(p.y));
}

QTEST_MAIN(TestCanvasLinkDrawing)
#include "tst_canvaslinkdrawing.moc"
