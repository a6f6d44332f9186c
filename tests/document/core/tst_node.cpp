/*
 * Exercises the node tree: creating and removing children, looking them up, selecting them, and
 * passing change flags up to the root. Nodes are mostly built on the stack and driven through the
 * direct calls ending in _p, without a document. Signals depend on the state of a node, so many
 * tests first set it live and clear their spies before counting. A removed child is destroyed
 * later through a deferred delete event, which the tests deliver by hand. The last test checks the
 * set that stores connection records against a plain list.
 */
#include "document/testdocument.h"

#include "document/core/nodeconnectionset.h"
#include "document/core/nodevectoriterator.h"

#include <QSignalSpy>
#include <QtTest/QTest>

#include <QRandomGenerator>

#include <algorithm>
#include <memory>
#include <vector>

using Velto::Document::Node;

class TestNode : public QObject
{
    Q_OBJECT

private slots:
    void classTestFollowsTheTypeCodes_data();
    void classTestFollowsTheTypeCodes();
    void unknownTypeCodesCreateNothing_data();
    void unknownTypeCodesCreateNothing();
    void childRegistrationReportsOnlyWhenLive();
    void flagsClimbToTheRootAndStopAtABlockedNode();
    void titleChangesAreAnnouncedOnlyWhenLive();
    void idChangeMovesTheIndexEntry();
    void removedChildLeavesTheIndexAtOnceAndDiesLater();
    void lookupsSkipDeletedNodesAndTheNodeItself();
    void plainLookupsAmongOtherKindsFindLaterPlainChildren();
    void selectingTwiceReportsOnce();
    void deselectedSlotIsReused();
    void selectingManyAtOnceAnnouncesThemTogether();
    void aSelectionBurstTellsOnceAtItsEnd();
    void clearSelectionKeepsPurposefullyBlockedSignals();
    void connectingTwiceConnectsOnce();
    void changesClimbThroughTheRecordedConnection();
    void childOutlivingItsParentReportsToNobody();
    void deletedChildLeavesItsParent();
    void typeNames_data();
    void typeNames();
    void manyChildrenStayIndexed();
    void connectionSetKeepsWhatWasStored();
};

void TestNode::classTestFollowsTheTypeCodes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("classCode");
    QTest::addColumn<bool>("isOfClass");
    // The relation runs from the special kind to the general one. Ideas and links both count as
    // drawable, yet a link is not an idea.
    QTest::newRow("idea is drawable") << int(Node::IdeaNodeType) << int(Node::DrawableNodeType) << true;
    QTest::newRow("link is drawable") << int(Node::LinkNodeType) << int(Node::DrawableNodeType) << true;
    QTest::newRow("canvas is layered child")
        << int(Node::CanvasNodeType) << int(Node::LayeredNodeChildType) << true;
    QTest::newRow("link is no idea") << int(Node::LinkNodeType) << int(Node::IdeaNodeType) << false;
    QTest::newRow("text idea is idea") << 4873 << int(Node::IdeaNodeType) << true;
    QTest::newRow("list of images is idea") << 525065 << int(Node::IdeaNodeType) << true;
    QTest::newRow("blob is node") << int(Node::BlobNodeType) << int(Node::NodeType) << true;
    QTest::newRow("root is no layered node")
        << int(Node::RootNodeType) << int(Node::LayeredNodeType) << false;
    QTest::newRow("shape is no canvas") << int(Node::ShapeNodeType) << int(Node::CanvasNodeType) << false;
}

void TestNode::classTestFollowsTheTypeCodes()
{
    QFETCH(int, type);
    QFETCH(int, classCode);
    QFETCH(bool, isOfClass);
    QCOMPARE(Node::isOfClass(type, classCode), isOfClass);
}

void TestNode::unknownTypeCodesCreateNothing_data()
{
    QTest::addColumn<int>("code");
    // Codes that only name a group of kinds, such as the plain drawable, create nothing, just like
    // a nonsense number.
    QTest::newRow("layered node child") << 9;
    QTest::newRow("plain drawable") << 265;
    QTest::newRow("idea without kind") << 777;
    QTest::newRow("nonsense") << -5;
}

void TestNode::unknownTypeCodesCreateNothing()
{
    QFETCH(int, code);
    Node parent;
    QSignalSpy registered(&parent, SIGNAL(childRegistered(QUuid)));
    // The expected warning has to be announced before the call and match word for word; the test
    // also fails if the warning never comes.
    QTest::ignoreMessage(
        QtWarningMsg, qPrintable(QStringLiteral("Node::createChild_p(): unknown node type %1").arg(code)));
    QVERIFY(!parent.createChild_p(code, QUuid::createUuid()));
    // A refusal must leave no trace: no half-made child in the list and no registration signal.
    QVERIFY(parent.childNodes().isEmpty());
    QCOMPARE(registered.count(), 0);
}

void TestNode::childRegistrationReportsOnlyWhenLive()
{
    Node parent;
    QSignalSpy changed(&parent, SIGNAL(nodeChanged(int)));
    QSignalSpy registered(&parent, SIGNAL(childRegistered(QUuid)));
    const QUuid first = QUuid::createUuid();
    Node *child = parent.createChild_p(Node::NodeType, first);
    QVERIFY(child);
    QCOMPARE(child->id(), first);
    QCOMPARE(child->parentNode(), &parent);
    QCOMPARE(child->state(), int(Node::Constructed));
    // childRegistered is sent whatever the state of the parent, while nodeChanged waits until the
    // parent is live.
    QCOMPARE(registered.count(), 1);
    QCOMPARE(changed.count(), 0);

    parent.setState_p(Node::Live);
    // Going live is itself reported as a change, so the spy is emptied before the next child is
    // counted.
    changed.clear();
    parent.createChild_p(Node::NodeType, QUuid::createUuid());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 0x1002);
}

void TestNode::flagsClimbToTheRootAndStopAtABlockedNode()
{
    Node root;
    Node *middle = root.createChild_p(Node::NodeType, QUuid::createUuid());
    Node *leaf = middle->createChild_p(Node::NodeType, QUuid::createUuid());
    // Only the leaf is live. The middle node and the root stay as constructed, which shows that
    // passing flags upwards does not depend on the state of the ancestors.
    leaf->setState_p(Node::Live);
    QSignalSpy atRoot(&root, SIGNAL(nodeChanged(int)));

    leaf->setTitle_p(QStringLiteral("a"));
    QCOMPARE(atRoot.count(), 1);
    QCOMPARE(atRoot.at(0).at(0).toInt(), 0x2840);
    leaf->beginChangeBatch();
    leaf->endChangeBatch();
    // The begin and the end of a batch each travel to the root with a flag of their own, after the
    // title change at index 0.
    QCOMPARE(atRoot.at(1).at(0).toInt(), 0x10000);
    QCOMPARE(atRoot.at(2).at(0).toInt(), 0x20000);

    // A blocked node still changes its values, but its ancestors hear nothing.
    atRoot.clear();
    // The block sits on the middle node, between the leaf that changes and the root that listens.
    // The same value 0x100 has to be given again to lift it.
    middle->setBlockSignals_p(true, 0x100);
    leaf->setTitle_p(QStringLiteral("b"));
    QCOMPARE(leaf->title(), QStringLiteral("b"));
    QCOMPARE(atRoot.count(), 0);
    middle->setBlockSignals_p(false, 0x100);
    // Lifting the block does not replay what was missed: the change to "b" stays unknown to the
    // root, and only the later change to "c" arrives.
    QCOMPARE(atRoot.count(), 0);
    leaf->setTitle_p(QStringLiteral("c"));
    QCOMPARE(atRoot.count(), 1);
}

void TestNode::titleChangesAreAnnouncedOnlyWhenLive()
{
    Node node;
    QSignalSpy titles(&node, SIGNAL(titleChanged(QString)));
    QSignalSpy changed(&node, SIGNAL(nodeChanged(int)));
    node.setState_p(Node::Loading);
    node.setTitle_p(QStringLiteral("old"));
    node.setTitle_p(QStringLiteral("new"));
    QCOMPARE(node.title(), QStringLiteral("new"));
    // The previous title is kept even while loading, when neither of the two signals is sent.
    QCOMPARE(node.previousTitle(), QStringLiteral("old"));
    QCOMPARE(titles.count(), 0);
    QCOMPARE(changed.count(), 0);

    // Turning live announces the node once.
    node.setState_p(Node::Live);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 0x2840);
    changed.clear();
    titles.clear();
    // Setting the title it already has is not a change and announces nothing.
    node.setTitle_p(QStringLiteral("new"));
    QCOMPARE(titles.count(), 0);
    node.setTitle_p(QStringLiteral("live"));
    QCOMPARE(titles.count(), 1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 0x2840);
}

void TestNode::idChangeMovesTheIndexEntry()
{
    Node root;
    const QUuid rootId = root.id();
    root.setId_p(QUuid::createUuid());
    // The root, which has no parent, keeps its id; the child below takes a new one.
    QCOMPARE(root.id(), rootId);

    Node *child = root.createChild_p(Node::NodeType, QUuid::createUuid());
    const QUuid oldId = child->id();
    const QUuid newId = QUuid::createUuid();
    child->setId_p(newId);
    QCOMPARE(child->id(), newId);
    // The parent finds children by id through an index, so a new id has to replace the old key
    // there. A stale key would still answer for the old id.
    QCOMPARE(root.childById(newId), child);
    QVERIFY(!root.childById(oldId));
}

void TestNode::removedChildLeavesTheIndexAtOnceAndDiesLater()
{
    Node parent;
    parent.setState_p(Node::Live);
    Node *child = parent.createChild_p(Node::NodeType, QUuid::createUuid());
    Node *grandChild = child->createChild_p(Node::NodeType, QUuid::createUuid());
    child->setSelected(true);
    // The guards turn null once their objects are destroyed, which separates being removed from
    // being deleted.
    QPointer<Node> guard(child);
    QPointer<Node> grandGuard(grandChild);
    const QUuid id = child->id();
    QSignalSpy deleted(&parent, SIGNAL(childDeleted(QUuid)));
    QSignalSpy changed(&parent, SIGNAL(nodeChanged(int)));

    parent.removeChild_p(child);
    QVERIFY(!parent.childById(id));
    QVERIFY(!parent.findNode(id));
    QVERIFY(!parent.findNode(grandChild->id()));
    QCOMPARE(deleted.count(), 1);
    // One removal sends two changes with the same flags but a single childDeleted, so removals
    // should be counted by the latter.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(0).at(0).toInt(), 0x1004);
    QCOMPARE(changed.at(1).at(0).toInt(), 0x1004);
    QCOMPARE(parent.selectedCount(), 0);
    // After removal the object still exists, marked as deleted and without a parent. Pointers to
    // it stay usable only until the deferred delete is delivered.
    QVERIFY(guard);
    QCOMPARE(child->state(), int(Node::Deleted));
    QVERIFY(!child->parentNode());

    // Removing it again does nothing.
    parent.removeChild_p(child);
    QCOMPARE(deleted.count(), 1);

    // No event loop runs between these lines, so the pending deletion is delivered here. The
    // grandchild goes with its parent.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
    QVERIFY(!grandGuard);
    QVERIFY(parent.childNodes().isEmpty());
}

void TestNode::lookupsSkipDeletedNodesAndTheNodeItself()
{
    Node root;
    Node *a = root.createChild_p(Node::NodeType, QUuid::createUuid());
    Node *b = root.createChild_p(Node::NodeType, QUuid::createUuid());
    Node *deep = a->createChild_p(Node::NodeType, QUuid::createUuid());
    a->setTitle_p(QStringLiteral("same"));
    b->setTitle_p(QStringLiteral("same"));

    // The search covers descendants at any depth but not the node it starts from.
    QVERIFY(!root.findNode(root.id()));
    QCOMPARE(root.findNode(deep->id()), deep);
    QCOMPARE(b->siblingById(a->id()), a);
    // Of two children with the same title and type, the one created first is returned.
    QCOMPARE(root.findChild(QStringLiteral("same"), Node::NodeType), a);
    QCOMPARE(a->siblings(), QVector<Node *>({ b }));

    // Only the state changes here; the child is not taken out of its parent. The look-ups
    // therefore have to skip it by state.
    a->setState_p(Node::Deleted);
    QVERIFY(!root.childById(a->id()));
    QCOMPARE(root.findChild(QStringLiteral("same"), Node::NodeType), b);
    QVERIFY(b->siblings().isEmpty());
    // Without the deletion there would be three: a, b and deep. Marking a as deleted also hides
    // deep below it, which leaves b.
    QCOMPARE(root.countDescendantsOfType(Node::NodeType), 1);
    QCOMPARE(root.descendantsOfType(Node::NodeType), QVector<Node *>({ b }));
}

// A parent of other kinds only answers an exact look-up of a plain node without a scan: a plain child made
// or put in place later must still be found.
void TestNode::plainLookupsAmongOtherKindsFindLaterPlainChildren()
{
    Node root;
    Node *blob = root.createChild_p(Node::BlobNodeType, QUuid::createUuid());
    blob->setTitle_p(QStringLiteral("resources"));
    // The blob has the right title and counts as a node by class, so it is the exact match asked
    // for by the last argument that rules it out. Both look-ups run before a plain child exists,
    // so an answer of "none" that was kept too long would show below.
    QVERIFY(!root.findChild(QStringLiteral("resources"), Node::NodeType, true));
    QVERIFY(!blob->findInAncestors(QStringLiteral("resources"), Node::NodeType, true));

    Node *made = root.createChild_p(Node::NodeType, QUuid::createUuid());
    made->setTitle_p(QStringLiteral("resources"));
    QCOMPARE(root.findChild(QStringLiteral("resources"), Node::NodeType, true), made);
    // The found node is a sibling of the blob, so this search looks at the children of each
    // ancestor too.
    QCOMPARE(blob->findInAncestors(QStringLiteral("resources"), Node::NodeType, true), made);

    Node other;
    Node *blobBelow = other.createChild_p(Node::BlobNodeType, QUuid::createUuid());
    Node elsewhere;
    Node *replacement = elsewhere.createChild_p(Node::NodeType, QUuid::createUuid());
    replacement->setTitle_p(QStringLiteral("resources"));
    // The plain child arrives from another parent instead of through createChild_p, so putting it
    // in place has to update whatever the quick answer relies on.
    other.replaceChild(blobBelow, replacement);
    QCOMPARE(other.findChild(QStringLiteral("resources"), Node::NodeType, true), replacement);
}

void TestNode::selectingTwiceReportsOnce()
{
    Node parent;
    Node *child = parent.createChild_p(Node::NodeType, QUuid::createUuid());
    QSignalSpy isSelected(child, SIGNAL(isSelectedChanged(QUuid, bool)));
    QSignalSpy selection(&parent, SIGNAL(selectionChanged()));
    QSignalSpy changed(&parent, SIGNAL(nodeChanged(int)));
    child->setSelected(true);
    child->setSelected(true);
    QCOMPARE(isSelected.count(), 1);
    QCOMPARE(selection.count(), 1);
    // Selection has signals of its own and does not appear as a node change here.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(parent.firstSelectedChild(), child);
    QCOMPARE(parent.selectedCount(), 1);
}

void TestNode::deselectedSlotIsReused()
{
    Node parent;
    Node *a = parent.createChild_p(Node::NodeType, QUuid::createUuid());
    Node *b = parent.createChild_p(Node::NodeType, QUuid::createUuid());
    Node *c = parent.createChild_p(Node::NodeType, QUuid::createUuid());
    a->setSelected(true);
    b->setSelected(true);
    a->setSelected(false);

    // The freed entry stays as a hole that the first-selected lookup skips.
    Velto::Document::NodeVectorIterator it = parent.selectedChildIterator();
    QCOMPARE(it.size(), 2);
    QVERIFY(!it.current());
    QCOMPARE(parent.firstSelectedChild(), b);

    c->setSelected(true);
    it = parent.selectedChildIterator();
    QCOMPARE(it.size(), 2);
    // The newly selected c fills the hole left by a at the front, ahead of b. The order of the
    // entries is therefore not the order of selecting, and the size stays 2.
    QCOMPARE(it.current(), c);
    QCOMPARE(parent.selectedCount(), 2);

    QSignalSpy selection(&parent, SIGNAL(selectionChanged()));
    QSignalSpy cDeselected(c, SIGNAL(isSelectedChanged(QUuid, bool)));
    parent.clearSelection();
    // Two children, b and c, are deselected, but the parent announces it once.
    QCOMPARE(selection.count(), 1);
    QCOMPARE(cDeselected.count(), 1);
    QCOMPARE(parent.selectedCount(), 0);
    QVERIFY(!parent.firstSelectedChild());

    parent.selectChildren({ a->id(), c->id() }, true);
    QCOMPARE(parent.selectedCount(), 2);
    QVERIFY(a->isSelected() && c->isSelected() && !b->isSelected());
}

void TestNode::aSelectionBurstTellsOnceAtItsEnd()
{
    // Held by pointer so that the parent can be destroyed while a burst on it is still open.
    auto parent = std::make_unique<Node>();
    QList<Node *> children;
    for (int i = 0; i < 4; ++i)
        children.append(parent->createChild_p(Node::NodeType, QUuid::createUuid()));
    children.at(0)->setSelected(true);
    children.at(1)->setSelected(true);
    QSignalSpy selection(parent.get(), SIGNAL(selectionChanged()));
    QSignalSpy firstDeselected(children.at(0), SIGNAL(isSelectedChanged(QUuid, bool)));
    {
        const Node::SelectionBurst outer(parent.get());
        {
            const Node::SelectionBurst inner(parent.get());
            children.at(0)->setSelected(false);
            children.at(1)->setSelected(false);
        }
        children.at(2)->setSelected(true);
        // Each child still tells of its own change at once; the parent waits for the outer burst.
        QCOMPARE(firstDeselected.count(), 1);
        // The inner burst has already ended here; only the end of the outermost one may release
        // the signal.
        QCOMPARE(selection.count(), 0);
        // The selection itself is never delayed: two selected, two deselected and one added leave
        // 1, visible inside the burst.
        QCOMPARE(parent->selectedCount(), 1);
        QCOMPARE(parent->firstSelectedChild(), children.at(2));
    }
    QCOMPARE(selection.count(), 1);
    // A burst in which nothing changed tells nothing; one whose parent went away does no harm.
    {
        const Node::SelectionBurst quiet(parent.get());
        children.at(2)->setSelected(true);
    }
    QCOMPARE(selection.count(), 1);
    {
        const Node::SelectionBurst orphan(parent.get());
        children.at(3)->setSelected(true);
        // The burst ends after its parent is gone, so its end has to notice that and not touch the
        // node.
        parent.reset();
    }
}

void TestNode::selectingManyAtOnceAnnouncesThemTogether()
{
    Node parent;
    Node *a = parent.createChild_p(Node::NodeType, QUuid::createUuid());
    Node *b = parent.createChild_p(Node::NodeType, QUuid::createUuid());
    Node *c = parent.createChild_p(Node::NodeType, QUuid::createUuid());
    Node other;
    Node *foreign = other.createChild_p(Node::NodeType, QUuid::createUuid());
    // Selected beforehand, so b must be missing from the list of changed children later on.
    b->setSelected(true);

    // The type has to be registered before the spy is made, or its argument could not be recorded
    // and read back.
    qRegisterMetaType<Velto::Document::NodePtrVector>("Velto::Document::NodePtrVector");
    QSignalSpy selection(&parent, SIGNAL(selectionChanged()));
    QSignalSpy together(&parent, &Node::childrenSelected);
    // A listener of one child's own signal still hears it.
    QSignalSpy cSelected(c, SIGNAL(isSelectedChanged(QUuid, bool)));
    // The list may hold null, children of another node and children already selected; these are
    // passed over without stopping the rest.
    parent.selectChildrenAtOnce({ a, b, nullptr, foreign, c });

    QVERIFY(a->isSelected() && b->isSelected() && c->isSelected());
    QVERIFY(!foreign->isSelected());
    QCOMPARE(parent.selectedCount(), 3);
    QCOMPARE(selection.count(), 1);
    QCOMPARE(together.count(), 1);
    const auto changed = together.at(0).at(0).value<Velto::Document::NodePtrVector>();
    // Only a and c changed, and they are reported in the order given.
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.at(0).data(), a);
    QCOMPARE(changed.at(1).data(), c);
    QCOMPARE(cSelected.count(), 1);
    QCOMPARE(cSelected.at(0).at(1).toBool(), true);

    // Nothing to change: nothing announced.
    parent.selectChildrenAtOnce({ a, c });
    QCOMPARE(selection.count(), 1);
    QCOMPARE(together.count(), 1);
}

void TestNode::clearSelectionKeepsPurposefullyBlockedSignals()
{
    Node root;
    Node *parent = root.createChild_p(Node::NodeType, QUuid::createUuid());
    Node *child = parent->createChild_p(Node::NodeType, QUuid::createUuid());
    parent->setState_p(Node::Live);
    child->setSelected(true);
    // This block is set on purpose by the caller. Clearing and selecting must leave it in place at
    // their end; if they simply turned signals on again, the later title change would reach the
    // root.
    parent->setBlockSignals_p(true, 0x100);
    parent->clearSelection();
    QVERIFY(parent->signalsAreBlocked());
    parent->selectChildren({ child->id() }, true);
    QVERIFY(parent->signalsAreBlocked());

    QSignalSpy atRoot(&root, SIGNAL(nodeChanged(int)));
    // Live, so that only the blocked parent keeps the title change from the root.
    child->setState_p(Node::Live);
    child->setTitle_p(QStringLiteral("quiet"));
    QCOMPARE(atRoot.count(), 0);
}

void TestNode::connectingTwiceConnectsOnce()
{
    Node a;
    Node b;
    // Titles are announced only by a live node, so without this the slot would never be called.
    b.setState_p(Node::Live);
    a.connect_p(&b, SIGNAL(titleChanged(QString)), &a, SLOT(setTitle(QString)));
    a.connect_p(&b, SIGNAL(titleChanged(QString)), &a, SLOT(setTitle(QString)));
    // The record is kept at both ends, and the second identical call finds it and adds nothing.
    // One disconnect is therefore enough below.
    QCOMPARE(a.connections().size(), 1);
    QCOMPARE(b.connections().size(), 1);
    b.setTitle_p(QStringLiteral("copied"));
    QCOMPARE(a.title(), QStringLiteral("copied"));

    a.disconnect_p(&b, SIGNAL(titleChanged(QString)), &a, SLOT(setTitle(QString)));
    QVERIFY(a.connections().isEmpty());
    QVERIFY(b.connections().isEmpty());
    b.setTitle_p(QStringLiteral("not copied"));
    QCOMPARE(a.title(), QStringLiteral("copied"));

    // Without a record it still disconnects.
    QObject::connect(&b, SIGNAL(titleChanged(QString)), &a, SLOT(setTitle(QString)));
    a.disconnect_p(&b, SIGNAL(titleChanged(QString)), &a, SLOT(setTitle(QString)));
    b.setTitle_p(QStringLiteral("still not"));
    QCOMPARE(a.title(), QStringLiteral("copied"));

    // A missing end connects nothing.
    a.connect_p(nullptr, SIGNAL(titleChanged(QString)), &a, SLOT(setTitle(QString)));
    QVERIFY(a.connections().isEmpty());
}

void TestNode::changesClimbThroughTheRecordedConnection()
{
    Node root;
    Node *child = root.createChild_p(Node::NodeType, QUuid::createUuid());
    child->setState_p(Node::Live);
    QSignalSpy atRoot(&root, SIGNAL(nodeChanged(int)));

    // Creating the child made this connection, and it is the child's only record. Changes climb
    // through it and not through the parent pointer, so cutting it silences the root.
    root.disconnect_p(child, SIGNAL(nodeChanged(int)), &root, SLOT(handleNodeChanged(int)));
    QVERIFY(child->connections().isEmpty());
    child->setTitle_p(QStringLiteral("unheard"));
    QCOMPARE(atRoot.count(), 0);

    root.connect_p(child, SIGNAL(nodeChanged(int)), &root, SLOT(handleNodeChanged(int)));
    child->setTitle_p(QStringLiteral("heard"));
    QCOMPARE(atRoot.count(), 1);

    // A second node connected the same way hears the same changes.
    Node other;
    QSignalSpy atOther(&other, SIGNAL(nodeChanged(int)));
    // The node that makes the call need not be one of the ends: here root links child to other.
    // The child then holds two records, and one change reaches both receivers.
    root.connect_p(child, SIGNAL(nodeChanged(int)), &other, SLOT(handleNodeChanged(int)));
    QCOMPARE(child->connections().size(), 2);
    child->setTitle_p(QStringLiteral("both"));
    QCOMPARE(atRoot.count(), 2);
    QCOMPARE(atOther.count(), 1);
    QCOMPARE(atOther.at(0).at(0).toInt(), 0x2840);
}

void TestNode::childOutlivingItsParentReportsToNobody()
{
    // On the heap, because the parent has to be destroyed before the child in the middle of the
    // test.
    auto *parent = new Node;
    Node *child = parent->createChild_p(Node::NodeType, QUuid::createUuid());
    QPointer<Node> guard(child);
    // Removed, the child waits for the event loop; its parent goes first.
    parent->removeChild_p(child);
    delete parent;
    QVERIFY(guard);
    // The removal and the end of the parent must leave no record in the child that points at a
    // destroyed node.
    QVERIFY(child->connections().isEmpty());
    QSignalSpy changed(child, SIGNAL(nodeChanged(int)));
    child->setState_p(Node::Live);
    child->setTitle_p(QStringLiteral("alone"));
    // Going live and the new title make one change each, heard on the child itself.
    QCOMPARE(changed.count(), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
}

void TestNode::deletedChildLeavesItsParent()
{
    Node parent;
    Node *first = parent.createChild_p(Node::NodeType, QUuid::createUuid());
    Node *second = parent.createChild_p(Node::NodeType, QUuid::createUuid());
    const QUuid firstId = first->id();
    first->setSelected(true);
    // Deleted directly, without removeChild_p, so the child's own destruction has to clear it from
    // the index, the child list, the selection and the connections of its parent.
    delete first;
    QVERIFY(!parent.childById(firstId));
    QVERIFY(!parent.findNode(firstId));
    QCOMPARE(parent.childNodes(), QVector<Node *> { second });
    QCOMPARE(parent.selectedCount(), 0);
    QCOMPARE(parent.connections().size(), 1);
    // The position is still 1 although second is now the first entry of childNodes. A child
    // position must not be used as an index into that list.
    QCOMPARE(parent.childPosition(second), 1);
    QCOMPARE(parent.childById(second->id()), second);
}

void TestNode::typeNames_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("node") << 1 << "Node";
    QTest::newRow("root") << 3 << "Node";
    QTest::newRow("canvas") << 41 << "Canvas";
    QTest::newRow("link") << 1289 << "Link";
    QTest::newRow("table") << 66313 << "Table";
    QTest::newRow("list of images") << 525065 << "LOI";
    // A code without a name of its own gives "Unknown", while the root shares the name "Node" with
    // the plain node.
    QTest::newRow("other") << 2 << "Unknown";
}

void TestNode::typeNames()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QCOMPARE(Node::typeName(type), name);
}

void TestNode::manyChildrenStayIndexed()
{
    // Removing from the middle of many children and looking them up must not rely on scans that
    // would show as wrong answers when slots are reused.
    Node parent;
    QVector<Node *> children;
    for (int i = 0; i < 2000; ++i)
        children.append(parent.createChild_p(Node::NodeType, QUuid::createUuid()));
    // Removes the children at even indices. Their pointers dangle once the events below are sent,
    // so the later loop touches odd indices only.
    for (int i = 0; i < 2000; i += 2)
        parent.removeChild_p(children.at(i));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(parent.childNodes().size(), 1000);
    for (int i = 1; i < 2000; i += 2) {
        QCOMPARE(parent.childById(children.at(i)->id()), children.at(i));
        children.at(i)->setSelected(true);
    }
    QCOMPARE(parent.selectedCount(), 1000);
    // Selecting adds no connections: each survivor keeps its single record, and the parent holds
    // one per survivor, 1000 in all.
    QCOMPARE(children.at(1)->connections().size(), 1);
    QCOMPARE(parent.connections().size(), 1000);
    parent.clearSelection();
    QCOMPARE(parent.selectedCount(), 0);
}

// A set holds its one record in place and a list apart from two on: a random run of insertions and
// removals across none, one, a few and many records (indexed) keeps what a plain list keeps.
void TestNode::connectionSetKeepsWhatWasStored()
{
    using Velto::Document::NodeConnectionSet;
    // Stops the build if the set grows beyond 24 bytes.
    static_assert(sizeof(NodeConnectionSet) <= 24);
    // Created at full size and never resized, because the records hold the addresses of the
    // elements.
    std::vector<Node> nodes(40);
    NodeConnectionSet set;
    std::vector<NodeConnectionSet::Record> expected;
    QRandomGenerator random(77);
    for (int step = 0; step < 4000; ++step) {
        // Drift towards few records, then many, then few again.
        const int target = step < 1000 ? 2 : step < 3000 ? 60 : 1;
        // 40 nodes, 3 and 2 numbers and a flag allow 40 * 3 * 2 * 2 = 480 different records, few
        // enough that repeats occur while the set is large.
        const NodeConnectionSet::Record record { &nodes[size_t(random.bounded(40))],
            quint16(random.bounded(3)), quint16(random.bounded(2)), random.bounded(2) == 1 };
        const auto found = std::find(expected.begin(), expected.end(), record);
        // Below the target three steps in four insert, otherwise one in four does. The size thus
        // hovers around the target and keeps crossing between the ways of storing.
        const bool grow = int(expected.size()) < target ? random.bounded(4) != 0 : random.bounded(4) == 0;
        if (grow) {
            // The result tells whether the record was new, so a duplicate has to return false and
            // leave the set unchanged.
            QCOMPARE(set.insert(record), found == expected.end());
            if (found == expected.end())
                expected.push_back(record);
        } else {
            // A random record is often not stored, which tests that removing an absent one returns
            // false.
            QCOMPARE(set.remove(record), found != expected.end());
            if (found != expected.end())
                expected.erase(found);
            // Removing a stored one, so that the set shrinks.
            if (!expected.empty()) {
                const auto at = size_t(random.bounded(int(expected.size())));
                // Removed from the set first, since after the erase the same index would name
                // another record or none.
                QVERIFY(set.remove(expected[at]));
                expected.erase(expected.begin() + long(at));
            }
        }
        QCOMPARE(set.size(), int(expected.size()));
        QCOMPARE(set.isEmpty(), expected.empty());
        // Checked in both directions along with the size, so a lost, foreign or doubled record is
        // noticed.
        for (const NodeConnectionSet::Record &held : expected)
            QVERIFY(set.contains(held));
        for (const NodeConnectionSet::Record &held : set.records())
            QVERIFY(std::find(expected.begin(), expected.end(), held) != expected.end());
    }
    // This holds for seed 77. With a target of 1 a step can still grow the set to 2, so another
    // seed or number of steps may end higher.
    QVERIFY(set.size() <= 1);
}

DOCUMENT_TEST_MAIN(TestNode)
#include "tst_node.moc"
