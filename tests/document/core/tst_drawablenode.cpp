/*
 * Tests the drawable part of a node through IdeaNode: its look, per-layer flags, neighbours,
 * dates, signals, reading from attributes and undo steps. Recorded setters such as setFillColor
 * push a step to the document's undo stack, while variants ending in _p change the node directly
 * and serve to prepare values without adding steps. Some ideas stand alone; others are added to a
 * LiveDocument when a stack, layers or a parent node is needed. One table of operations drives a
 * single test for sixteen kinds of edit, and further tables cover font steps and attribute values.
 */
#include "document/livedocument.h"
#include "document/testdocument.h"
#include "foundation/io/xmltree.h"

#include "document/core/drawablenode.h"
#include "document/ideas/ideanode.h"
#include "document/undo/drawablenodeoperations.h"
#include "foundation/kernel/clock.h"

#include <QDomDocument>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <functional>
#include <memory>
#include <new>
#include <vector>

using namespace Velto::Document;

namespace {

// One row of the operation table: the edit, and what its undo step must be.
struct OpCase
{
    const char *name;
    // Has to choose a value a new idea does not have, because setting the present value records
    // nothing. Line width 5, for example, stands against the initial 2.
    std::function<void(DrawableNode *)> edit;
    int code;
    const char *className;
    const char *text;
    // Kept as the string made by SIGNAL, since signals with different argument lists do not fit
    // one member pointer type.
    const char *signal;
    // How often that signal is emitted by one undo or by one redo.
    int emissions;
    // The argument expected from nodeChanged, which is emitted once however often the signal above
    // is.
    int flags;
};

// A fixed moment, so comparisons do not depend on the clock. The date text in
// readingPerLayerVectors names the same moment.
const QDateTime someDate(QDate(2026, 3, 1), QTime(8, 30));

// Codes run from 65 to 80 in the order of the rows. The rows up to font expect 0x5100 and the
// later ones 0x5140, and lock is the one row with two emissions.
const OpCase opCases[] = {
    { "line color", [](DrawableNode *n) { n->setLineColor(Qt::red); }, 65, "DrawableNodeLineColorOp",
        "change line color", SIGNAL(lineColorChanged(QUuid, QColor)), 1, 0x5100 },
    { "fill color", [](DrawableNode *n) { n->setFillColor(Qt::red); }, 66, "DrawableNodeFillColorOp",
        "change fill color", SIGNAL(fillColorChanged(QUuid, QColor)), 1, 0x5100 },
    { "automatic fill", [](DrawableNode *n) { n->setAutomaticFillColor(false); }, 67,
        "DrawableNodeUseAutomaticFillColor", "toogle automatic fill color",
        SIGNAL(useAutomaticFillColorChanged(QUuid, bool)), 1, 0x5100 },
    { "text color", [](DrawableNode *n) { n->setTextColor(Qt::blue); }, 68, "DrawableNodeTextColorOp",
        "change text color", SIGNAL(textColorChanged(QUuid, QColor)), 1, 0x5100 },
    { "line width", [](DrawableNode *n) { n->setLineWidth(5); }, 69, "DrawableNodeLineWidthOp",
        "change line width", SIGNAL(lineWidthChanged(QUuid, int)), 1, 0x5100 },
    { "fill style", [](DrawableNode *n) { n->setFillStyle(8); }, 70, "DrawableNodeFillStyleOp",
        "change fill style", SIGNAL(fillStyleChanged(QUuid, int)), 1, 0x5100 },
    { "font", [](DrawableNode *n) { n->setBold(true); }, 71, "DrawableNodeFontOp", "change font",
        SIGNAL(fontChanged(QUuid, QFont)), 1, 0x5100 },
    { "text view", [](DrawableNode *n) { n->setShowInTextView(0, false); }, 72,
        "DrawableNodeShowInTextViewOp", "change visibility in text view",
        SIGNAL(showInTextViewChanged(QUuid, int, bool)), 1, 0x5140 },
    { "style", [](DrawableNode *n) { n->setIsStyle(true); }, 73, "DrawableNodeIsStyleOp", "set as style",
        SIGNAL(isStyleChanged(QUuid, bool)), 1, 0x5140 },
    { "lock", [](DrawableNode *n) { n->setIsLocked(true); }, 74, "DrawableNodeIsLockedOp", "lock/unlock",
        SIGNAL(isLockedChanged(QUuid, bool)), 2, 0x5140 },
    { "tip", [](DrawableNode *n) { n->setTip(QStringLiteral("hint")); }, 75, "DrawableNodeTipOp",
        "change tip", SIGNAL(tipChanged(QUuid, QString)), 1, 0x5140 },
    { "visible", [](DrawableNode *n) { n->setVisible(0, false); }, 76, "DrawableNodeVisibleOp",
        "change visibility", SIGNAL(visibilityChanged(QUuid, int, bool)), 1, 0x5140 },
    { "collapsed", [](DrawableNode *n) { n->setCollapsed(0, true); }, 77, "DrawableNodeCollapsedOp",
        "collapse/expand", SIGNAL(collapsedChanged(QUuid, int, bool)), 1, 0x5140 },
    { "added", [](DrawableNode *n) { n->setDateAdded(someDate); }, 78, "DrawableNodeDateAddedOp",
        "change added date", SIGNAL(dateAddedChanged(QUuid, QDateTime)), 1, 0x5140 },
    { "modified", [](DrawableNode *n) { n->setDateModified(someDate); }, 79, "DrawableNodeDateModifiedOp",
        "change modified date", SIGNAL(dateModifiedChanged(QUuid, QDateTime)), 1, 0x5140 },
    { "visited", [](DrawableNode *n) { n->setDateVisited(someDate); }, 80, "DrawableNodeDateVisitedOp",
        "change visited date", SIGNAL(dateVisitedChanged(QUuid, QDateTime)), 1, 0x5140 },
};

const NodeOp *topOp(LiveDocument &doc)
{
    // The step pushed last. The cast gives null when that command is not a NodeOp.
    const auto *stack = doc.undoStack();
    return dynamic_cast<const NodeOp *>(stack->command(stack->count() - 1));
}

// An idea read from one element: the drawable part reads everything it knows of it.
void readInto(IdeaNode &idea, const QString &attributes, bool perLayer)
{
    QDomDocument dom;
    // A failing QVERIFY leaves this helper, not the test that called it; the test still counts as
    // failed.
    QVERIFY(dom.setContent(QStringLiteral("<node %1/>").arg(attributes)));
    IdPairList pairs;
    // The fourth argument switches per-layer reading. The id pairs the call wants are not used
    // afterwards.
    idea.readXml(Velto::Util::XmlTree::fromDom(dom).documentElement(), pairs, 0, perLayer ? 1 : 0, 0);
}

} // namespace

class TestDrawableNode : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function, also a failed one, so the time fixed by one
    // test cannot reach the next.
    void cleanup() { Velto::Util::Clock::reset(); }

    void newNodeValues();
    void nodesDrawingTheSameShareOneLook();
    void operationsRecordAndUndo_data();
    void operationsRecordAndUndo();
    void neighbourOperations();
    void longNeighbourListKeepsPlacesAndAnswers();
    void fontSteps_data();
    void fontSteps();
    void lockIsAnnouncedTwiceAndReportedOnce();
    void perLayerWritesGrowTheSlots();
    void visibleOnLayerFollowsTheFlags();
    void markingDatesNeedsALiveNode();
    void turningLiveAnnouncesToListenersAndRelaysWithoutThem();
    void readingAttributes_data();
    void readingAttributes();
    void readingPerLayerVectors();
    void remappingNeighbourIds();
    void layerDataFollowsInsertAndRemove();
    void deletingAndUndoingRestoresEverything();
    void deletingALayerAndUndoingRestoresTheFlags();
};

void TestDrawableNode::newNodeValues()
{
    IdeaNode idea;
    QCOMPARE(idea.fillColor(), QColor(Qt::white));
    QVERIFY(idea.useAutomaticFillColor());
    QCOMPARE(idea.textColor(), QColor(Qt::black));
    QCOMPARE(idea.lineColor(), QColor(Qt::black));
    QCOMPARE(idea.lineWidth(), 2);
    QCOMPARE(idea.fillStyle(), 0);
    QCOMPARE(idea.font(), QFont());
    // Every new drawable starts with one look, whose font follows the application's.
    {
        IdeaNode second;
        QVERIFY(second.look().sharesWith(idea.look()));
        // The larger font is in force just while third is made, and the old one is back before
        // anything is compared. A failed check therefore cannot leave the larger font to later
        // tests.
        const QFont before = QGuiApplication::font();
        QFont larger = before;
        larger.setPointSize(before.pointSize() + 7);
        QGuiApplication::setFont(larger);
        IdeaNode third;
        QGuiApplication::setFont(before);
        QCOMPARE(third.font().pointSize(), larger.pointSize());
        // The first idea keeps its look through the font change, and fourth, made under the old
        // font again, shares it.
        QVERIFY(!third.look().sharesWith(idea.look()));
        QCOMPARE(idea.font(), QFont());
        IdeaNode fourth;
        QVERIFY(fourth.look().sharesWith(idea.look()));
    }
    QVERIFY(idea.isVisible(0));
    QVERIFY(!idea.isCollapsed(0));
    QVERIFY(idea.showInTextView(0));
    // Layer 5 has no slot. Such a layer reads as not visible, not collapsed and shown in the text
    // view, and asking does not make a slot: the count below is still 1.
    QVERIFY(!idea.isVisible(5));
    QVERIFY(idea.showInTextView(5));
    QVERIFY(!idea.isCollapsed(5));
    QCOMPARE(idea.visibleOnLayer(), 0);
    QVERIFY(idea.dateAdded().isNull() && idea.dateModified().isNull() && idea.dateVisited().isNull());
    QCOMPARE(idea.noOfLayerSlots(), 1);
    QCOMPARE(DrawableNode::toDrawableNode(&idea), &idea);
    Node plain;
    QCOMPARE(DrawableNode::toDrawableNode(&plain), nullptr);

    // A bare drawable node is never made on its own.
    LiveDocument doc;
    // Qt Test fails the test when an announced message does not come, so this line also checks
    // that the warning is given.
    QTest::ignoreMessage(QtWarningMsg, "Node::createChild_p(): unknown node type 265");
    doc.documentNode()->createChild(Node::DrawableNodeType, QUuid::createUuid());
    QCOMPARE(doc.documentNode()->childrenOfType(Node::DrawableNodeType).size(), 0);

    doc.documentNode()->addLayer(0);
    doc.documentNode()->addLayer(0);
    IdeaNode *attached = doc.addIdea();
    // The document starts with one layer and got two more, and an idea added after that has a slot
    // for each of the three.
    QCOMPARE(attached->noOfLayerSlots(), 3);
    QCOMPARE(attached->visibleLayers(), QList<int>({ 0, 1, 2 }));
    QCOMPARE(attached->visibleOnLayer(), 0);
}

// The column carries the index into the table, because a row holds a function and is not a type
// known to Qt's meta-type system.
void TestDrawableNode::operationsRecordAndUndo_data()
{
    QTest::addColumn<int>("row");
    for (int row = 0; row < int(std::size(opCases)); ++row)
        QTest::newRow(opCases[row].name) << row;
}

// Runs one row: the edit must push one step with the expected code, class name and text, and undo
// and redo must each announce the value.
void TestDrawableNode::operationsRecordAndUndo()
{
    QFETCH(int, row);
    const OpCase &op = opCases[row];
    LiveDocument doc;
    // The canvas follows the shown ideas and would join its rectangle to the step; these rows are about
    // the idea's own operation.
    doc.documentNode()->deleteChild(doc.canvasNode());
    IdeaNode *idea = doc.addIdea();

    op.edit(idea);
    QCOMPARE(doc.undoStack()->count(), 1);
    const NodeOp *pushed = topOp(doc);
    QVERIFY(pushed);
    QCOMPARE(pushed->id(), op.code);
    QCOMPARE(pushed->className(), QString::fromLatin1(op.className));
    QCOMPARE(pushed->text(), QString::fromLatin1(op.text));
    QCOMPARE(doc.undoStack()->undoText(), QString::fromLatin1(op.text));

    // The same value again records nothing.
    op.edit(idea);
    QCOMPARE(doc.undoStack()->count(), 1);

    // Made after the edit, so the spies count the undo and redo and not the edit itself.
    QSignalSpy value(idea, op.signal);
    QSignalSpy changed(idea, &Node::nodeChanged);
    // The step alone: the document's check after an undo would make the lone idea central.
    doc.undoStack()->Velto::OpMan::UndoStack::undo();
    QCOMPARE(value.count(), op.emissions);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), op.flags);
    // Named with its class, the call skips any override in the document's own stack, just like the
    // undo above.
    doc.undoStack()->Velto::OpMan::UndoStack::redo();
    // The spy was not cleared, so the count includes the undo: 1 + 1, or 2 + 2 for the lock.
    QCOMPARE(value.count(), 2 * op.emissions);
}

// Linking is mutual: one call and one step change the lists of both nodes, and undo and redo
// change both again.
void TestDrawableNode::neighbourOperations()
{
    LiveDocument doc;
    IdeaNode *a = doc.addIdea();
    IdeaNode *b = doc.addIdea();
    QSignalSpy linked(a, &DrawableNode::linkedToNode);

    a->linkTo(0, b);
    QCOMPARE(topOp(doc)->id(), 82);
    QCOMPARE(topOp(doc)->text(), QStringLiteral("link node"));
    QCOMPARE(a->neighbourIds(0), QList<QUuid>({ b->id() }));
    QCOMPARE(b->neighbourIds(0), QList<QUuid>({ a->id() }));
    QCOMPARE(linked.count(), 1);
    QCOMPARE(linked.at(0).at(0).toUuid(), b->id());

    // The second node is watched here, which shows that undoing a link made from the first is
    // announced at the other end too.
    QSignalSpy unlinked(b, &DrawableNode::unlinkedFromNode);
    doc.undoStack()->undo();
    QCOMPARE(a->noOfNeighbours(0), 0);
    QCOMPARE(b->noOfNeighbours(0), 0);
    QCOMPARE(unlinked.count(), 1);

    // Brings the link back, since unlink needs one to remove.
    doc.undoStack()->redo();
    a->unlink(0, b);
    QCOMPARE(topOp(doc)->id(), 83);
    QCOMPARE(topOp(doc)->text(), QStringLiteral("unlink node"));
    QVERIFY(!a->isNeighbour(0, b));
    doc.undoStack()->undo();
    QVERIFY(a->isNeighbour(0, b) && b->isNeighbour(0, a));

    const QList<QUuid> stored { QUuid::createUuid() };
    // No node has this id, so it is kept as a stored id. Writing to layer 1 adds the slot that was
    // missing, which makes two.
    a->setNeighbourList(1, stored);
    QCOMPARE(topOp(doc)->id(), 81);
    QCOMPARE(topOp(doc)->text(), QStringLiteral("set neighbours"));
    QCOMPARE(a->storedNeighbourIds(1), stored);
    QCOMPARE(a->noOfLayerSlots(), 2);
}

// A list long enough to be indexed: a destroyed neighbour's place goes to the next node linked, also
// to a new object at the destroyed one's address, which is no neighbour until it is linked.
void TestDrawableNode::longNeighbourListKeepsPlacesAndAnswers()
{
    IdeaNode hub;
    std::vector<std::unique_ptr<IdeaNode>> nodes;
    // Raw memory of the right size and alignment, so that one idea can be destroyed and another
    // built at the very same address.
    alignas(IdeaNode) unsigned char place[sizeof(IdeaNode)];
    IdeaNode *early = nullptr;
    for (int i = 0; i < 100; ++i) {
        DrawableNode *node = nullptr;
        // Entry 5 of the list lives in place and not in nodes. From there on nodes lags by one:
        // nodes.at(39) is entry 40 and nodes.at(49) is entry 50.
        if (i == 5) {
            node = early = new (place) IdeaNode;
        } else {
            nodes.emplace_back(new IdeaNode);
            node = nodes.back().get();
        }
        hub.link_p(0, node);
    }
    DrawableNode *fortieth = nodes.at(39).get();
    DrawableNode *last = nodes.back().get();
    QCOMPARE(hub.noOfNeighbours(0), 100);
    QVERIFY(hub.isNeighbour(0, early) && hub.isNeighbour(0, last));
    // Linking a node that is already a neighbour adds no entry.
    hub.link_p(0, last);
    QCOMPARE(hub.neighbourEntries(0).size(), 100);

    // An object made by placement new is destroyed by hand, and its memory stays for the next one.
    // Entries 5 and 50 are vacant after these two lines, and the count of neighbours drops to 98.
    early->~IdeaNode();
    nodes.at(49).reset();
    QCOMPARE(hub.noOfNeighbours(0), 98);
    auto *fresh = new (place) IdeaNode;
    QCOMPARE(static_cast<void *>(fresh), static_cast<void *>(place));
    // An answer looked up by address alone would take this new object for the old neighbour.
    QVERIFY(!hub.isNeighbour(0, fresh));
    hub.link_p(0, fresh);
    QCOMPARE(hub.neighbourEntries(0).at(5).data(), fresh);
    QVERIFY(hub.isNeighbour(0, fresh) && fresh->isNeighbour(0, &hub));
    IdeaNode second;
    hub.link_p(0, &second);
    // Place 5 is taken again, so the next vacant one is 50. The third node finds none and is
    // appended at index 100, which makes 101 entries.
    QCOMPARE(hub.neighbourEntries(0).at(50).data(), &second);
    IdeaNode third;
    hub.link_p(0, &third);
    QCOMPARE(hub.neighbourEntries(0).size(), 101);
    QCOMPARE(hub.neighbourAt(0, 100), &third);

    // Taken off and linked again, a node goes to the end; the others close up.
    hub.unlink_p(0, fortieth);
    QVERIFY(!hub.isNeighbour(0, fortieth) && !fortieth->isNeighbour(0, &hub));
    // The node made when i was 41 stands at nodes.at(40); it has moved from entry 41 down to 40.
    QCOMPARE(hub.neighbourAt(0, 40), nodes.at(40).get());
    hub.link_p(0, fortieth);
    // Removing left 100 entries, 0 to 99, so the node comes back at index 100 and not at its old
    // place.
    QCOMPARE(hub.neighbourAt(0, 100), fortieth);
    QCOMPARE(hub.neighbourEntries(0).size(), 101);

    // A layer put before moves the list and its answers with it.
    hub.insertLayerData(0, 0);
    // The new layer 0 starts without neighbours, and the long list is now on layer 1.
    QVERIFY(!hub.isNeighbour(0, last));
    QVERIFY(hub.isNeighbour(1, last));
    // A repeated link on the moved list must still be recognised, so the size stays at 101.
    hub.link_p(1, last);
    QCOMPARE(hub.neighbourEntries(1).size(), 101);
    hub.link_p(0, last);
    QCOMPARE(hub.neighbourIds(0), QList<QUuid>({ last->id() }));
    // Takes away the layer with the single neighbour; the long list returns to layer 0.
    hub.removeLayerData(0);
    QVERIFY(hub.isNeighbour(0, fresh));
    QCOMPARE(hub.noOfNeighbours(0), 101);
    // The byte array runs no destructor, so this one has to be called before the memory goes.
    fresh->~IdeaNode();
}

// A size between the standard ones goes to its neighbour in the list, as 13 goes to 14 or 12. Past
// the ends the size is scaled: 72 to 90 and 100 to 125 are a quarter up, 6 to 4.5 is a quarter
// down.
void TestDrawableNode::fontSteps_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<bool>("up");
    QTest::addColumn<double>("expected");
    QTest::newRow("9 up") << 9.0 << true << 10.0;
    QTest::newRow("13 up") << 13.0 << true << 14.0;
    QTest::newRow("13 down") << 13.0 << false << 12.0;
    QTest::newRow("10.5 down") << 10.5 << false << 10.0;
    QTest::newRow("smallest down") << 6.0 << false << 4.5;
    QTest::newRow("largest up") << 72.0 << true << 90.0;
    QTest::newRow("beyond up") << 100.0 << true << 125.0;
}

void TestDrawableNode::fontSteps()
{
    QFETCH(double, size);
    QFETCH(bool, up);
    QFETCH(double, expected);
    const QList<int> sizes = QFontDatabase::standardSizes();
    // value() gives 0 for an index outside the list, so an empty list also leads to the skip. 13
    // must be missing because two rows use it as a size between standard ones.
    if (sizes.value(0) != 6 || sizes.value(sizes.size() - 1) != 72 || !sizes.contains(12)
        || sizes.contains(13))
        QSKIP("the standard font sizes of this machine are not 6 ... 72");

    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    QFont font;
    font.setPointSizeF(size);
    // Set directly, so the one step counted below is that of the size change.
    idea->setFont_p(font);
    up ? idea->increaseFontSize() : idea->decreaseFontSize();
    QCOMPARE(idea->font().pointSizeF(), expected);
    QCOMPARE(doc.undoStack()->count(), 1);
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("change font"));

    // A locked idea ignores the size change, and no step is added.
    idea->setIsLocked_p(true);
    up ? idea->increaseFontSize() : idea->decreaseFontSize();
    QCOMPARE(idea->font().pointSizeF(), expected);
    QCOMPARE(doc.undoStack()->count(), 1);
}

void TestDrawableNode::lockIsAnnouncedTwiceAndReportedOnce()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    QSignalSpy locked(idea, &DrawableNode::isLockedChanged);
    QSignalSpy changed(idea, &Node::nodeChanged);
    idea->setIsLocked_p(true);
    // Both emissions come from one change, while nodeChanged is sent once. The second emission is
    // checked for the id and the new value.
    QCOMPARE(locked.count(), 2);
    QCOMPARE(locked.at(1).at(0).toUuid(), idea->id());
    QCOMPARE(locked.at(1).at(1).toBool(), true);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 0x5140);

    // Values that do not change, and the fill style -1, stay silent.
    idea->setIsLocked_p(true);
    // -1 is not taken as a style: the style stays 0 and nothing is announced.
    idea->setFillStyle_p(-1);
    QCOMPARE(idea->fillStyle(), 0);
    QCOMPARE(changed.count(), 1);
}

void TestDrawableNode::perLayerWritesGrowTheSlots()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    QSignalSpy visibility(idea, &DrawableNode::visibilityChanged);
    QSignalSpy changed(idea, &Node::nodeChanged);
    // Layer 3 is beyond the single slot, so slots 1 to 3 are added. They start expanded and shown
    // in the text view, and one visibility signal is sent, for layer 3.
    idea->setVisible(3, true);
    QCOMPARE(idea->noOfLayerSlots(), 4);
    QCOMPARE(idea->collapsedVector(), QVector<bool>({ false, false, false, false }));
    QCOMPARE(idea->showInTextViewVector(), QVector<bool>({ true, true, true, true }));
    // The new slots are visible, as every new slot.
    QCOMPARE(idea->visibleVector(), QVector<bool>({ true, true, true, true }));
    QCOMPARE(visibility.count(), 1);
    QCOMPARE(visibility.at(0), QVariantList({ idea->id(), 3, true }));
    QCOMPARE(changed.at(0).at(0).toInt(), 0x5140);
    // The expanded flags are the collapsed ones turned round.
    QCOMPARE(idea->expandedVector(), QVector<bool>({ true, true, true, true }));
}

void TestDrawableNode::visibleOnLayerFollowsTheFlags()
{
    IdeaNode idea;
    idea.setVisible_p(0, true);
    idea.setVisible_p(1, true);
    // After a change of the flags the answer is a layer number when exactly one layer is visible:
    // {true, true} gives -1, {false, true} gives 1 and {false, false} gives -1 again.
    QCOMPARE(idea.visibleOnLayer(), -1);
    idea.setVisible_p(0, false);
    QCOMPARE(idea.visibleOnLayer(), 1);
    idea.setVisible_p(1, false);
    QCOMPARE(idea.visibleOnLayer(), -1);

    LiveDocument doc;
    doc.documentNode()->addLayer(0);
    doc.documentNode()->addLayer(0);
    IdeaNode *live = doc.addIdea();
    // -1 changes what visibleOnLayer() answers, but it hides no layer and records no step.
    live->setVisibleOnLayer(-1);
    QCOMPARE(live->visibleOnLayer(), -1);
    QCOMPARE(live->visibleLayers(), QList<int>({ 0, 1, 2 }));
    QCOMPARE(doc.undoStack()->count(), 0);

    live->setVisibleOnLayer(1);
    QCOMPARE(live->visibleLayers(), QList<int>({ 1 }));
    QCOMPARE(live->visibleOnLayer(), 1);
    // The layers are 0 to 2, so 3 is ignored and the flags stay.
    live->setVisibleOnLayer(3);
    QCOMPARE(live->visibleLayers(), QList<int>({ 1 }));
}

void TestDrawableNode::markingDatesNeedsALiveNode()
{
    const QDateTime now(QDate(2026, 12, 13), QTime(15, 0));
    // With the clock fixed the stored date can be compared exactly. cleanup() resets the clock.
    Velto::Util::Clock::setFixed(now);
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    // While the node is loading, marking does nothing: no date and no step. The same call takes
    // effect once the node is live.
    idea->setState_p(Node::Loading);
    idea->markDateModified();
    QVERIFY(idea->dateModified().isNull());
    QCOMPARE(doc.undoStack()->count(), 0);

    idea->setState_p(Node::Live);
    idea->markDateModified();
    QCOMPARE(idea->dateModified(), now);
    QCOMPARE(doc.undoStack()->count(), 1);
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("change modified date"));
}

// Turning live announces every value to whoever connected while the node loaded, and a node that
// nobody connected to still reports the same flags up the tree.
void TestDrawableNode::turningLiveAnnouncesToListenersAndRelaysWithoutThem()
{
    LiveDocument doc;
    IdeaNode *heard = doc.addIdea();
    IdeaNode *unheard = doc.addIdea();
    // Both ideas get the same values, so the flags they send up the tree can be compared.
    for (IdeaNode *idea : { heard, unheard }) {
        idea->setState_p(Node::Loading);
        idea->setFillColor_p(QColor(1, 2, 3));
        idea->setLevel_p(0, 3);
    }
    // Watches the parent, where the reports of both ideas arrive. The four spies after it are
    // connected to the first idea alone.
    QSignalSpy relayed(doc.documentNode(), SIGNAL(nodeChanged(int)));
    QSignalSpy fill(heard, SIGNAL(fillColorChanged(QUuid, QColor)));
    QSignalSpy visible(heard, SIGNAL(visibilityChanged(QUuid, int, bool)));
    QSignalSpy level(heard, SIGNAL(levelChanged(QUuid, int, int)));
    QSignalSpy titles(heard, SIGNAL(titleChanged(QUuid, QString)));

    heard->setState_p(Node::Live);
    QCOMPARE(fill.count(), 1);
    QCOMPARE(fill.at(0).at(1).value<QColor>(), QColor(1, 2, 3));
    // Per-layer values are announced once for each layer, the fill colour and the title once for
    // the node.
    QCOMPARE(visible.count(), heard->noOfLayers());
    QCOMPARE(level.count(), heard->noOfLayers());
    QCOMPARE(level.at(0).at(2).toInt(), 3);
    QCOMPARE(titles.count(), 1);
    QCOMPARE(relayed.count(), 1);

    unheard->setState_p(Node::Live);
    QCOMPARE(relayed.count(), 2);
    QCOMPARE(relayed.at(1).at(0).toInt(), relayed.at(0).at(0).toInt());

    // A connection to every signal at once is heard as well.
    struct AllSignals : QObject
    {
        int calls = 0;
        // moc does not handle classes local to a function, so the struct has no slot of its own.
        // Calls are caught here, and returning -1 tells Qt that they were handled.
        int qt_metacall(QMetaObject::Call, int, void **) override
        {
            ++calls;
            return -1;
        }
    } all;
    IdeaNode *wildcard = doc.addIdea();
    wildcard->setState_p(Node::Loading);
    // Index -1 stands for every signal of the sender. The method index is the first one past those
    // of QObject, which leads to qt_metacall, and a direct connection delivers during setState_p
    // without an event loop.
    QMetaObject::connect(wildcard, -1, &all, QObject::staticMetaObject.methodCount(), Qt::DirectConnection);
    wildcard->setState_p(Node::Live);
    QVERIFY(all.calls > 20);
}

// The columns hold the values after reading; an attribute left out keeps its initial value, such
// as width 2 and a white fill. Widths are brought into the range 1 to 10: -3 gives 1 and 25 gives
// 10, and a text that is no number gives 1.
void TestDrawableNode::readingAttributes_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<int>("lineWidth");
    QTest::addColumn<QColor>("fillColor");
    QTest::addColumn<int>("fillStyle");
    QTest::addColumn<bool>("automaticFill");

    const QColor white(Qt::white);
    QTest::newRow("width 0") << "linewidth=\"0\"" << 1 << white << 0 << true;
    QTest::newRow("width -3") << "linewidth=\"-3\"" << 1 << white << 0 << true;
    QTest::newRow("width 25") << "linewidth=\"25\"" << 10 << white << 0 << true;
    QTest::newRow("width text") << "linewidth=\"wide\"" << 1 << white << 0 << true;
    QTest::newRow("width 7") << "linewidth=\"7\"" << 7 << white << 0 << true;
    // Eight digits begin with the alpha, so 80 becomes 128. Six digits are opaque, and the leading
    // # may be missing.
    QTest::newRow("argb") << "fillcolor=\"#80ff0000\"" << 2 << QColor(255, 0, 0, 128) << 0 << true;
    QTest::newRow("rgb") << "fillcolor=\"00ff00\"" << 2 << QColor(0, 255, 0) << 0 << true;
    // An empty style leaves 0, whereas an unknown name gives 14.
    QTest::newRow("empty style") << "fillstyle=\"\"" << 2 << white << 0 << true;
    QTest::newRow("style key") << "fillstyle=\"diagcross\"" << 2 << white << 13 << true;
    QTest::newRow("unknown style") << "fillstyle=\"Solid\"" << 2 << white << 14 << true;
    QTest::newRow("auto TRUE") << "useautomaticfillcolor=\"TRUE\"" << 2 << white << 0 << true;
    QTest::newRow("auto 1") << "useautomaticfillcolor=\"1\"" << 2 << white << 0 << true;
    // The word yes does not count as true, so it turns off a flag that is on in a new node.
    QTest::newRow("auto yes") << "useautomaticfillcolor=\"yes\"" << 2 << white << 0 << false;
}

// Nodes with equal fonts, colours and line widths hold one shared record, even when the values
// were set one by one. A change of one node has to part it from the others.
void TestDrawableNode::nodesDrawingTheSameShareOneLook()
{
    LiveDocument doc;
    IdeaNode *first = doc.addIdea();
    IdeaNode *second = doc.addIdea();
    const QFont font("Liberation Serif", 15);
    for (IdeaNode *idea : { first, second }) {
        idea->setFont_p(font);
        idea->setFillColor_p(QColor(10, 20, 30));
        idea->setTextColor_p(Qt::blue);
        idea->setLineWidth_p(4);
    }
    QVERIFY(first->look().sharesWith(second->look()));
    // The number of records depends on what else is alive, so the counts below are compared with
    // this one.
    const int looks = Velto::UIUtil::SharedLook::heldCount();

    // A change of one leaves the other as it was; its undo shares again.
    second->setFillColor(Qt::green);
    QVERIFY(!first->look().sharesWith(second->look()));
    QCOMPARE(first->fillColor(), QColor(10, 20, 30));
    QCOMPARE(second->fillColor(), QColor(Qt::green));
    QCOMPARE(second->font(), font);
    QCOMPARE(second->textColor(), QColor(Qt::blue));
    QCOMPARE(second->lineWidth(), 4);
    // The changed idea has a record of its own now. The undo brings back the shared one, and the
    // extra record is given up.
    QCOMPARE(Velto::UIUtil::SharedLook::heldCount(), looks + 1);
    doc.undoStack()->Velto::OpMan::UndoStack::undo();
    QCOMPARE(second->fillColor(), QColor(10, 20, 30));
    QVERIFY(first->look().sharesWith(second->look()));
    QCOMPARE(Velto::UIUtil::SharedLook::heldCount(), looks);

    // A copy takes the values, and so the same record.
    IdeaNode *third = doc.addIdea();
    third->copyDrawableAttributesFrom(first);
    QVERIFY(third->look().sharesWith(first->look()));
    QCOMPARE(third->font(), font);

    // Values equal as QColor compares them are kept apart when they differ (saturation at lightness 0).
    IdeaNode *fourth = doc.addIdea();
    fourth->copyDrawableAttributesFrom(first);
    const QColor plain = QColor::fromHsl(10, 0, 0);
    const QColor saturated = QColor::fromHsl(10, 255, 0);
    // Equality under == is what makes this case matter: a record looked up by == alone would hand
    // one node the saturation of the other.
    QCOMPARE(plain, saturated);
    fourth->setLineColor_p(plain);
    third->setLineColor_p(saturated);
    QVERIFY(!third->look().sharesWith(fourth->look()));
    QCOMPARE(third->lineColor().hslSaturation(), 255);
    QCOMPARE(fourth->lineColor().hslSaturation(), 0);
}

void TestDrawableNode::readingAttributes()
{
    QFETCH(QString, attributes);
    IdeaNode idea;
    readInto(idea, attributes, false);
    QTEST(idea.lineWidth(), "lineWidth");
    QTEST(idea.fillColor(), "fillColor");
    QTEST(idea.fillStyle(), "fillStyle");
    QTEST(idea.useAutomaticFillColor(), "automaticFill");
}

void TestDrawableNode::readingPerLayerVectors()
{
    // Attribute names and flags do not match word for word: visible and visiblev say whether a
    // layer is expanded, visibleonlayer and visibleonlayerv whether it is shown. So visiblev with
    // false;true becomes collapsed {true, false}.
    const QString both = QStringLiteral("visiblev=\"false;true\" visible=\"false\" "
                                        "visibleonlayer=\"0\" visibleonlayerv=\"true;false\" "
                                        "islocked=\"true\" tip=\"x\" datemodified=\"2026-03-01T08:30:00\"");
    IdeaNode vectors;
    readInto(vectors, both, true);
    QCOMPARE(vectors.collapsedVector(), QVector<bool>({ true, false }));
    QCOMPARE(vectors.visibleVector(), QVector<bool>({ true, false }));
    QVERIFY(vectors.isLocked());
    QCOMPARE(vectors.dateModified(), someDate);
    QCOMPARE(vectors.noOfLayerSlots(), 2);

    // Without per-layer reading only the single forms count, all for layer 0.
    IdeaNode single;
    readInto(single, both, false);
    QCOMPARE(single.noOfLayerSlots(), 1);
    // visible="false" gives collapsed and visibleonlayer="0" gives hidden; the vectors beside them
    // are passed over.
    QVERIFY(single.isCollapsed(0));
    QVERIFY(!single.isVisible(0));

    // The text-view flags under either name.
    for (const char *name : { "showtextv", "showintextviewv" }) {
        IdeaNode idea;
        readInto(idea, QStringLiteral("%1=\"false;true;false\"").arg(QLatin1String(name)), true);
        QCOMPARE(idea.showInTextViewVector(), QVector<bool>({ false, true, false }));
        QCOMPARE(idea.noOfLayerSlots(), 3);
    }
}

void TestDrawableNode::remappingNeighbourIds()
{
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    const QUuid c = QUuid::createUuid();
    IdeaNode idea;
    // A comma separates ids and a semicolon separates layers: layer 0 gets a, c, a and layer 1
    // gets c. The repeated a is kept.
    readInto(idea,
        QStringLiteral("neighboursv=\"%1,%2,%1;%2\"")
            .arg(a.toString(QUuid::WithoutBraces), c.toString(QUuid::WithoutBraces)),
        true);
    QCOMPARE(idea.storedNeighbourIds(0), QList<QUuid>({ a, c, a }));
    // Every entry is looked up once among the pairs.
    IdPairList first;
    first.append(a, b);
    idea.remapIds(first);
    // Both places of a are translated, and c, which has no pair here, stays.
    QCOMPARE(idea.storedNeighbourIds(0), QList<QUuid>({ b, c, b }));
    QCOMPARE(idea.storedNeighbourIds(1), QList<QUuid>({ c }));
    // A translated id is not translated again by a later pair.
    IdPairList crossed;
    // Applied one after the other, these pairs would turn c into a and back into c. Each entry is
    // translated once, so c ends as a, and b, which no pair starts with, stays.
    crossed.append(c, a);
    crossed.append(a, c);
    idea.remapIds(crossed);
    QCOMPARE(idea.storedNeighbourIds(0), QList<QUuid>({ b, a, b }));
    QCOMPARE(idea.storedNeighbourIds(1), QList<QUuid>({ a }));
}

void TestDrawableNode::layerDataFollowsInsertAndRemove()
{
    // Every collapsed layer of a living drawable is counted, whichever way it is set or goes.
    const qint64 collapsedBefore = DrawableNode::collapsedLayerCount();
    {
        IdeaNode counted;
        counted.setCollapsedVector({ true, false, true });
        QCOMPARE(DrawableNode::collapsedLayerCount(), collapsedBefore + 2);
        // Layer 1 adds one, layer 0 takes one away, and the repeated false must not take away
        // another: 2 + 1 - 1 = 2.
        counted.setCollapsed_p(1, true);
        counted.setCollapsed_p(0, false);
        counted.setCollapsed_p(0, false);
        QCOMPARE(DrawableNode::collapsedLayerCount(), collapsedBefore + 2);
        // The removed layer 2 was collapsed, which leaves 1. The new layer is modelled on the
        // collapsed layer 1 but starts expanded, so it adds nothing.
        counted.removeLayerData(2);
        counted.insertLayerData(0, 1);
        QCOMPARE(DrawableNode::collapsedLayerCount(), collapsedBefore + 1);
        // Replaces the flags as a whole, with expanded turned into collapsed: the two new layers
        // count, and the three old ones no longer do.
        counted.setExpandedVector({ false, false });
        QCOMPARE(DrawableNode::collapsedLayerCount(), collapsedBefore + 2);
    }
    // The destructor takes the node's layers out of the count.
    QCOMPARE(DrawableNode::collapsedLayerCount(), collapsedBefore);

    IdeaNode idea;
    idea.setCollapsed_p(0, true);
    idea.setShowInTextView_p(0, false);
    // -1 puts the new layer at the end. Its visibility and text-view flag come from the template,
    // layer 0, but it starts expanded and without neighbours.
    idea.insertLayerData(-1, 0);
    QCOMPARE(idea.noOfLayerSlots(), 2);
    QVERIFY(idea.isVisible(1));
    QVERIFY(!idea.isCollapsed(1));
    QVERIFY(!idea.showInTextView(1));
    QCOMPARE(idea.storedNeighbourIds(1), QList<QUuid>());

    // A template outside the slots gives a hidden layer shown in the text view.
    idea.insertLayerData(0, 9);
    QCOMPARE(idea.visibleVector(), QVector<bool>({ false, true, true }));
    QCOMPARE(idea.showInTextViewVector(), QVector<bool>({ true, false, false }));
    // The three slots already cover this, and the call does not shrink them.
    idea.ensureLayers(2);
    QCOMPARE(idea.noOfLayerSlots(), 3);

    // With the hidden layer gone the two others close up and keep their order.
    idea.removeLayerData(0);
    QCOMPARE(idea.visibleVector(), QVector<bool>({ true, true }));
    QCOMPARE(idea.collapsedVector(), QVector<bool>({ true, false }));
}

// The step made by deleting must hold enough to build the idea again: its id, look, flags, tip and
// dates, and a visibleOnLayer value that the flags alone would not give.
void TestDrawableNode::deletingAndUndoingRestoresEverything()
{
    LiveDocument doc;
    doc.documentNode()->addLayer(0);
    IdeaNode *idea = doc.addIdea();
    // Copied because the idea is looked up by it after the deletion; the old pointer is not used
    // again.
    const QUuid id = idea->id();
    idea->setFillColor(Qt::green);
    idea->setCollapsed(1, true);
    idea->setTip(QStringLiteral("tip"));
    idea->setDateAdded(someDate);
    idea->setDateModified(someDate.addDays(1));
    idea->setDateVisited(someDate.addDays(2));
    // Visible on both layers, yet marked as shown on none in particular.
    idea->setVisibleOnLayer(-1);
    idea->setVisible(1, false);
    // One visible layer is left, so the change of flags has set the answer to 0.
    QCOMPARE(idea->visibleOnLayer(), 0);
    idea->setVisibleOnLayer(-1);

    doc.documentNode()->deleteChild(idea);
    // Lets events posted by the deletion run before the idea is looked for and brought back.
    QCoreApplication::processEvents();
    QVERIFY(!doc.documentNode()->childById(id));
    // The step alone: the document's check after an undo would make the lone idea central.
    doc.undoStack()->Velto::OpMan::UndoStack::undo();
    auto *back = IdeaNode::toIdeaNode(doc.documentNode()->childById(id));
    QVERIFY(back);
    QCOMPARE(back->fillColor(), QColor(Qt::green));
    QVERIFY(back->isCollapsed(1));
    QVERIFY(!back->isVisible(1));
    QCOMPARE(back->tip(), QStringLiteral("tip"));
    QCOMPARE(back->dateAdded(), someDate);
    QCOMPARE(back->dateModified(), someDate.addDays(1));
    QCOMPARE(back->dateVisited(), someDate.addDays(2));
    // Worked out from the flags this would be 0, as layer 0 is the one still visible. -1 shows
    // that the stored value came back.
    QCOMPARE(back->visibleOnLayer(), -1);
}

void TestDrawableNode::deletingALayerAndUndoingRestoresTheFlags()
{
    LiveDocument doc;
    LayeredNode *layers = doc.documentNode();
    layers->addLayer(0);
    layers->addLayer(0);
    IdeaNode *idea = doc.addIdea();
    IdeaNode *other = doc.addIdea();
    idea->setCollapsed(2, true);
    idea->setShowInTextView(2, false);
    // Linked directly on the layer about to be deleted, so that undoing has a neighbour to restore
    // there.
    idea->link_p(2, other);
    // Drops the steps of the setup, so that the undo below concerns just the deleted layer.
    doc.undoStack()->clear();

    layers->deleteLayer(2);
    QCOMPARE(idea->noOfLayerSlots(), 2);
    doc.undoStack()->undo();
    QCOMPARE(idea->noOfLayerSlots(), 3);
    QVERIFY(idea->isCollapsed(2));
    QVERIFY(!idea->showInTextView(2));
    QVERIFY(idea->isVisible(2));
    // The neighbours come back as stored ids, resolved by the node's loading step.
    QCOMPARE(idea->storedNeighbourIds(2), QList<QUuid>({ other->id() }));
}

DOCUMENT_TEST_MAIN(TestDrawableNode)
#include "tst_drawablenode.moc"
