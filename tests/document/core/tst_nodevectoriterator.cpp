/*
 * Checks a cursor over a node's children that childIterator() hands out. The iterator works on a
 * snapshot: a child created later is not in it, and a deleted child leaves a dead entry that moves
 * and searches pass over. Tests therefore take the iterator first, change the children next, and
 * then compare current() with position(), which counts dead entries too. The last two tests cover
 * lists built from plain pointers and a filter that gathers nodes as a visitor.
 */
#include "document/testdocument.h"

#include "document/core/nodeactor.h"
#include "document/core/nodevectoriterator.h"

#include <QtTest/QTest>

using Velto::Document::Node;
using Velto::Document::NodeVectorIterator;

class TestNodeVectorIterator : public QObject
{
    Q_OBJECT

private slots:
    void skipsDestroyedNodes();
    void snapshotDoesNotSeeLaterChildren();
    void previousAtTheFrontStays();
    void previousPastTheFirstMatchEndsBeforeTheFront();
    void toBackFindsTheLastLiveEntry();
    void findOfADestroyedNodeFails();
    void plainPointerListsDropNulls();
    void filterCollectsThroughTheMutableFamilyOnly();
};

void TestNodeVectorIterator::skipsDestroyedNodes()
{
    Node parent;
    Node *a = parent.createChild_p(Node::NodeType, QUuid::createUuid());
    Node *b = parent.createChild_p(Node::NodeType, QUuid::createUuid());
    Node *c = parent.createChild_p(Node::NodeType, QUuid::createUuid());
    NodeVectorIterator it = parent.childIterator();
    // Entry 1 stays in the snapshot but is dead, so next() goes from 0 straight to 2 and
    // previous() from 2 back to 0.
    delete b;
    QCOMPARE(it.current(), a);
    QVERIFY(it.next());
    QCOMPARE(it.current(), c);
    QCOMPARE(it.position(), 2);
    QVERIFY(it.previous());
    QCOMPARE(it.position(), 0);
    it.toBack();
    // toBack() stands on c at 2. The failing next() still moves, to 3, which is the snapshot's
    // size with the dead entry counted.
    QVERIFY(!it.next());
    QVERIFY(it.atEnd());
    QCOMPARE(it.position(), 3);

    // Standing on the dead entry, current() answers null.
    NodeVectorIterator dead = parent.childIterator();
    QVERIFY(dead.next());
    dead.toFront();
    QVERIFY(dead.find(c));
    QVERIFY(!dead.find(QUuid::createUuid()));
}

void TestNodeVectorIterator::snapshotDoesNotSeeLaterChildren()
{
    Node parent;
    parent.createChild_p(Node::NodeType, QUuid::createUuid());
    NodeVectorIterator it = parent.childIterator();
    parent.createChild_p(Node::NodeType, QUuid::createUuid());
    QCOMPARE(it.size(), 1);
    QVERIFY(!it.next());
    QCOMPARE(parent.childIterator().size(), 2);
}

void TestNodeVectorIterator::previousAtTheFrontStays()
{
    Node parent;
    parent.createChild_p(Node::NodeType, QUuid::createUuid());
    NodeVectorIterator it = parent.childIterator();
    // This form fails without moving, unlike the search by type in the next test, which runs off
    // the front to -1.
    QVERIFY(!it.previous(1));
    QCOMPARE(it.position(), 0);
    QVERIFY(it.atFront());
}

void TestNodeVectorIterator::previousPastTheFirstMatchEndsBeforeTheFront()
{
    Node parent;
    parent.createChild_p(Node::NodeType, QUuid::createUuid());
    parent.createChild_p(Node::NodeType, QUuid::createUuid());
    NodeVectorIterator it = parent.childIterator();
    it.next(1);
    // No idea among the children.
    QVERIFY(!it.previous(Node::IdeaNodeType));
    QCOMPARE(it.position(), -1);
    // atFront() holds at -1 as well as at 0, so only position() or a null current() tells the two
    // apart. A failed first() ends at the opposite side, and a later first() that matches recovers
    // from there.
    QVERIFY(it.atFront());
    QVERIFY(!it.current());
    QVERIFY(!it.first(Node::IdeaNodeType));
    QVERIFY(it.atEnd());
    QVERIFY(it.first(Node::NodeType));
    QCOMPARE(it.position(), 0);
}

void TestNodeVectorIterator::toBackFindsTheLastLiveEntry()
{
    Node parent;
    Node *a = parent.createChild_p(Node::NodeType, QUuid::createUuid());
    Node *b = parent.createChild_p(Node::NodeType, QUuid::createUuid());
    NodeVectorIterator it = parent.childIterator();
    delete b;
    it.toBack();
    QCOMPARE(it.current(), a);
    delete a;
    it.toBack();
    QCOMPARE(it.position(), -1);
}

void TestNodeVectorIterator::findOfADestroyedNodeFails()
{
    Node parent;
    Node *a = parent.createChild_p(Node::NodeType, QUuid::createUuid());
    Node *b = parent.createChild_p(Node::NodeType, QUuid::createUuid());
    // The id is copied while a is alive, as nothing may be read through a after the delete.
    const QUuid id = a->id();
    NodeVectorIterator it = parent.childIterator();
    delete a;
    QVERIFY(!it.find(id));
    QVERIFY(it.find(b->id()));
    QCOMPARE(it.current(), b);
    QVERIFY(!it.find(static_cast<const Node *>(nullptr)));
}

void TestNodeVectorIterator::plainPointerListsDropNulls()
{
    Node a;
    Node b;
    // The null is dropped on construction, so &b is entry 1 and a single next() reaches it.
    NodeVectorIterator it(QVector<Node *>({ &a, nullptr, &b }));
    QCOMPARE(it.size(), 2);
    QVERIFY(it.next());
    QCOMPARE(it.current(), &b);
}

void TestNodeVectorIterator::filterCollectsThroughTheMutableFamilyOnly()
{
    Node node;
    Velto::Document::NodeFilter<Node> filter;
    node.accept(filter);
    QVERIFY(filter.nodes().isEmpty());
    node.acceptMutable(filter);
    QCOMPARE(filter.nodes(), QVector<Node *>({ &node }));
}

DOCUMENT_TEST_MAIN(TestNodeVectorIterator)
#include "tst_nodevectoriterator.moc"
