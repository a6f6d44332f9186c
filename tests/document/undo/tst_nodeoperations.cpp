/*
 * Checks the undoable operations of the node tree. A recorded setter such as setTitle() wraps its
 * change in an operation and pushes it on the stack of the document, or applies it at once where
 * nothing can record it; the variants ending in _p change the node without a step, which helps in
 * setting up. Operations look their node up when they run, so they still work after an undone
 * deletion has made a new object of it. A typical test builds nodes, clears the stack so that only
 * its own steps count, and then goes back and forth with undo() and redo().
 */
#include "document/testdocument.h"

#include "document/undo/nodeoperations.h"
#include "document/undo/nodeopvisitor.h"
#include "document/undo/operationhandle.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest/QTest>
#include <memory>

using Velto::Document::Node;
using Velto::Document::NodeOp;
using Velto::Document::PositionList;
using Velto::Document::PositionMap;

namespace {

// Keeps one canvas rectangle per layer, as the node that owns the canvas does.
class CoordsNode : public Node
{
public:
    QRectF canvasRect(int layer) const override { return m_rects.value(layer); }
    void exchangeChildPositions(int layer, PositionList &positions, QRectF &rect) override
    {
        // The call swaps: rect comes in with the new rectangle and goes out with the old one,
        // which is what going back needs. The old value must be read before the store below
        // overwrites it, and rect may change only after the base class has had it.
        const QRectF previous = m_rects.value(layer);
        m_rects[layer] = rect;
        Node::exchangeChildPositions(layer, positions, rect);
        rect = previous;
    }

private:
    QHash<int, QRectF> m_rects;
};

class CountingVisitor : public Velto::Document::NodeOpVisitor
{
public:
    void handle(Velto::Document::NodeNameOp *) override { ++names; }
    void handle(Velto::Document::NodeDeleteChildOp *) override { ++deletes; }
    int names = 0;
    int deletes = 0;
};

// The node is looked up by an id chosen beforehand, because the result of createChild() is not
// used. With a document both calls are recorded steps, so callers that count steps clear the stack
// or remember its position first.
Node *liveChild(Node *parent)
{
    const QUuid id = QUuid::createUuid();
    parent->createChild(Node::NodeType, id);
    Node *child = parent->findNode(id);
    child->setState(Node::Live);
    return child;
}

// Answers every NodeOperations text in capitals.
class ShoutingTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // A null string tells Qt that this translator has no answer, and the search goes on to the
        // next one or the source text.
        if (qstrcmp(context, "Velto::Document::NodeOperations") != 0)
            return QString();
        return QString::fromLatin1(source).toUpper();
    }
    // QTranslator calls itself empty while it has no messages loaded, and installTranslator() then
    // reports failure. The texts here come from code, so the answer is overridden.
    bool isEmpty() const override { return false; }
};

} // namespace

// Lets the test table store the operations in a column. The shared pointers delete them together
// with the table.
Q_DECLARE_METATYPE(QSharedPointer<Velto::Document::NodeOp>)

class TestNodeOperations : public QObject
{
    Q_OBJECT

private slots:
    void codesNamesAndTexts_data();
    void codesNamesAndTexts();
    void titleChangeIsOneStep();
    void nodeWithoutDocumentAppliesAtOnce();
    void unrecordableOperationIsAppliedNotLeaked();
    void createChildIsUndone();
    void deleteIsUndoneWithIdTitleChildrenAndState();
    void undoneDeletionsKeepTheChildrenInOrder_data();
    void undoneDeletionsKeepTheChildrenInOrder();
    void olderOperationsReachTheRebuiltNode();
    void lookupFailuresAreLoggedOnce_data();
    void lookupFailuresAreLoggedOnce();
    void allCoordsOfOneNodeMerge();
    void connectionsAreUndoable();
    void dispatchReachesTheOwnHandler();
    void blockingATreeIsOneStepPerDirection();
    void makingATreeLiveRecordsOnlyTheNodesThatChange();
    void textsFollowTheLanguage();
    void reachedNodesAreListedOnceInTheirFirstOrder();
};

void TestNodeOperations::codesNamesAndTexts_data()
{
    QTest::addColumn<QSharedPointer<NodeOp>>("op");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("text");
    using namespace Velto::Document;
    // Static because the operations in the table refer to it after this function has returned.
    static Node node;
    // The row takes over the operation. Its name doubles as the class name that the test expects.
    auto row = [](const char *name, NodeOp *op, int code, const char *text) {
        QTest::newRow(name) << QSharedPointer<NodeOp>(op) << code << QString::fromLatin1(name)
                            << QString::fromLatin1(text);
    };
    row("NodeIdOp", new NodeIdOp(&node, QUuid()), 1, "change id");
    row("NodeNameOp", new NodeNameOp(&node, QString()), 2, "change title");
    row("NodeStateOp", new NodeStateOp(&node, 2), 3, "change state");
    row("NodeBlockSignalsOp", new NodeBlockSignalsOp(&node, true, 0), 4, "block signals");
    row("NodeCreateChildOp", new NodeCreateChildOp(&node, 1, QUuid()), 5, "add node");
    row("NodeDeleteChildOp", new NodeDeleteChildOp(&node, QUuid()), 6, "delete node");
    row("NodeSetAllCoordsOp", new NodeSetAllCoordsOp(&node, 0, {}, {}), 8, "set all coordinates");
    row("NodeConnectToOp", new NodeConnectToOp(&node, &node, nullptr, &node, nullptr), 9,
        "connect node signals");
    row("NodeDisconnectFromOp", new NodeDisconnectFromOp(&node, &node, nullptr, &node, nullptr), 10,
        "disconnect node signals");
}

void TestNodeOperations::codesNamesAndTexts()
{
    QFETCH(QSharedPointer<NodeOp>, op);
    QFETCH(int, code);
    QFETCH(QString, className);
    QFETCH(QString, text);
    QCOMPARE(op->opCode(), code);
    // QUndoStack offers two neighbouring commands for merging when their ids are equal, so using
    // the operation code as id lets only operations of one kind meet in mergeWith().
    QCOMPARE(op->id(), code);
    QCOMPARE(op->className(), className);
    QCOMPARE(op->text(), text);
    // The name the stack shows, which the most frequent operations take only as they are pushed at the
    // top level.
    op->nameForStack();
    // Qualified, since NodeOp has a text() of its own and the stack reads the one stored in the
    // base class.
    QCOMPARE(op->QUndoCommand::text(), text);
}

void TestNodeOperations::titleChangeIsOneStep()
{
    TestDocument doc;
    Node *node = liveChild(doc.rootNode());
    node->setTitle_p(QStringLiteral("old"));
    doc.clearStack();
    // Setting the title it already has must not leave an empty step behind.
    node->setTitle(QStringLiteral("old"));
    QCOMPARE(doc.undoStack()->count(), 0);
    node->setTitle(QStringLiteral("new"));
    QCOMPARE(doc.undoStack()->count(), 1);
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("change title"));
    QSignalSpy titles(node, SIGNAL(titleChanged(QString)));
    doc.undoStack()->undo();
    QCOMPARE(node->title(), QStringLiteral("old"));
    // Undoing is itself a title change: the title it replaced becomes the previous one, and
    // titleChanged is emitted once.
    QCOMPARE(node->previousTitle(), QStringLiteral("new"));
    QCOMPARE(titles.count(), 1);
    doc.undoStack()->redo();
    QCOMPARE(node->title(), QStringLiteral("new"));
}

void TestNodeOperations::nodeWithoutDocumentAppliesAtOnce()
{
    Node node;
    node.setTitle(QStringLiteral("direct"));
    QCOMPARE(node.title(), QStringLiteral("direct"));
    node.setState(Node::Live);
    QCOMPARE(node.state(), int(Node::Live));
    node.setBlockSignals(true, 0);
    QVERIFY(node.signalsAreBlocked());
    QVERIFY(node.operationHandle(QStringLiteral("none")).isEmpty());
}

void TestNodeOperations::unrecordableOperationIsAppliedNotLeaked()
{
    // Without a stack, and with a busy one, an operation that is not recorded is still applied (and
    // then deleted) whatever the caller asked for.
    Node detached;
    detached.pushOp(new Velto::Document::NodeNameOp(&detached, QStringLiteral("applied")), false);
    QCOMPARE(detached.title(), QStringLiteral("applied"));

    TestDocument doc;
    Node *node = liveChild(doc.rootNode());
    doc.clearStack();
    // A busy stack records nothing; the change must take effect without becoming a step. The last
    // part makes the same call on the free stack, where it is recorded.
    doc.undoStack()->setRunning(1);
    node->pushOp(new Velto::Document::NodeNameOp(node, QStringLiteral("busy")), false);
    doc.undoStack()->setRunning(0);
    QCOMPARE(node->title(), QStringLiteral("busy"));
    QCOMPARE(doc.undoStack()->count(), 0);

    node->pushOp(new Velto::Document::NodeNameOp(node, QStringLiteral("recorded")), false);
    QCOMPARE(node->title(), QStringLiteral("recorded"));
    QCOMPARE(doc.undoStack()->count(), 1);
}

void TestNodeOperations::createChildIsUndone()
{
    TestDocument doc;
    Node *root = doc.rootNode();
    const QUuid id = QUuid::createUuid();
    root->createChild(Node::NodeType, id);
    QVERIFY(root->childById(id));
    doc.undoStack()->undo();
    QVERIFY(!root->childById(id));
    doc.undoStack()->redo();
    QVERIFY(root->childById(id));

    Node *plain = root->createPlainChild();
    QVERIFY(plain);
    QCOMPARE(plain->parentNode(), root);

    // An unknown code makes nothing, and its undo finds nothing to remove.
    QTest::ignoreMessage(QtWarningMsg, "Node::createChild_p(): unknown node type 777");
    // QtTest fails a test whose announced message does not arrive, so both warnings are required
    // here. The step that made nothing is still recorded, and undo() has to use it up rather than
    // take back the plain child before it.
    root->createChild(Node::IdeaNodeType, QUuid::createUuid());
    QTest::ignoreMessage(QtWarningMsg, "undo/redo fatal error: failed to find node");
    doc.undoStack()->undo();
    QCOMPARE(root->childNodes().size(), 2);
}

void TestNodeOperations::deleteIsUndoneWithIdTitleChildrenAndState()
{
    TestDocument doc;
    Node *root = doc.rootNode();
    Node *node = liveChild(root);
    node->setTitle(QStringLiteral("parent"));
    Node *grandChild = liveChild(node);
    grandChild->setTitle(QStringLiteral("child"));
    const QUuid id = node->id();
    const QUuid grandId = grandChild->id();
    QPointer<Node> old(node);

    root->deleteChild(node);
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("delete node"));
    QVERIFY(!root->childById(id));
    // The deleted node waits for its deferred delete, which no event loop runs here, so it is sent
    // by hand. With the old object gone, the undo is forced to build a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!old);

    QSignalSpy changed(root, SIGNAL(nodeChanged(int)));
    doc.undoStack()->undo();
    // The pointers node and grandChild are dangling by now; the rebuilt nodes have to be reached
    // through their ids.
    Node *rebuilt = root->childById(id);
    QVERIFY(rebuilt);
    QCOMPARE(rebuilt->title(), QStringLiteral("parent"));
    QCOMPARE(rebuilt->state(), int(Node::Live));
    Node *rebuiltChild = rebuilt->childById(grandId);
    QVERIFY(rebuiltChild);
    QCOMPARE(rebuiltChild->title(), QStringLiteral("child"));
    QCOMPARE(rebuiltChild->state(), int(Node::Live));
    QVERIFY(!changed.isEmpty());

    // Deleting again after the restore, and undoing again.
    doc.undoStack()->redo();
    QVERIFY(!root->childById(id));
    doc.undoStack()->undo();
    QVERIFY(root->childById(id));
    QVERIFY(root->childById(id)->childById(grandId));
}

void TestNodeOperations::undoneDeletionsKeepTheChildrenInOrder_data()
{
    // The children deleted, one step each, in this order.
    QTest::addColumn<QStringList>("deleted");
    QTest::newRow("first") << QStringList { "a" };
    QTest::newRow("middle") << QStringList { "b" };
    QTest::newRow("last") << QStringList { "d" };
    // Here c goes from place 2 and then a from place 0, leaving b and d. Going back, a returns to
    // 0 and then c to 2, which is its place in the list as it was when c left.
    QTest::newRow("a later one first") << QStringList { "c", "a" };
    QTest::newRow("all") << QStringList { "b", "d", "a", "c" };
}

void TestNodeOperations::undoneDeletionsKeepTheChildrenInOrder()
{
    QFETCH(QStringList, deleted);
    TestDocument doc;
    Node *root = doc.rootNode();
    const QStringList order { "a", "b", "c", "d" };
    for (const QString &title : order)
        liveChild(root)->setTitle(title);
    const auto titles = [root] {
        QStringList list;
        for (Node *child : root->childNodes())
            list << child->title();
        return list;
    };
    QCOMPARE(titles(), order);
    // The steps that made and named the children lie below this index and must stay done.
    const int before = doc.undoStack()->index();
    for (const QString &title : deleted) {
        for (Node *child : root->childNodes()) {
            if (child->title() == title)
                root->deleteChild(child);
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Each comes back where it stood, not at the end: the saved file keeps its order too.
    for (int pass = 0; pass < 2; ++pass) {
        while (doc.undoStack()->index() > before)
            doc.undoStack()->undo();
        QCOMPARE(titles(), order);
        while (doc.undoStack()->canRedo())
            doc.undoStack()->redo();
        QCOMPARE(titles().size(), order.size() - deleted.size());
    }
}

void TestNodeOperations::olderOperationsReachTheRebuiltNode()
{
    TestDocument doc;
    Node *root = doc.rootNode();
    Node *node = liveChild(root);
    node->setTitle(QStringLiteral("first"));
    node->setTitle(QStringLiteral("second"));
    // Taken now, as the node object is destroyed below. The title steps were recorded for that
    // object and have to find its successor, which carries the same id.
    const QUuid id = node->id();
    root->deleteChild(node);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    doc.undoStack()->undo(); // the deletion
    doc.undoStack()->undo(); // "second"
    QCOMPARE(root->childById(id)->title(), QStringLiteral("first"));
    doc.undoStack()->undo(); // "first"
    QCOMPARE(root->childById(id)->title(), QString());
    // Undoes the remaining steps down to the creation of the child. The redo that follows ends
    // with the deletion, so the child is missing both times.
    while (doc.undoStack()->canUndo())
        doc.undoStack()->undo();
    QVERIFY(!root->childById(id));
    while (doc.undoStack()->canRedo())
        doc.undoStack()->redo();
    QVERIFY(!root->childById(id));
    doc.undoStack()->undo();
    QCOMPARE(root->childById(id)->title(), QStringLiteral("second"));
}

void TestNodeOperations::lookupFailuresAreLoggedOnce_data()
{
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("message");
    QTest::newRow("document") << 0 << "undo/redo fatal error: failed to find document";
    QTest::newRow("root") << 1 << "undo/redo fatal error: failed to find root node";
    QTest::newRow("node") << 2 << "undo/redo fatal error: failed to find node";
}

void TestNodeOperations::lookupFailuresAreLoggedOnce()
{
    QFETCH(int, failure);
    QFETCH(QString, message);
    auto doc = std::make_unique<TestDocument>();
    Node *root = doc->rootNode();
    Node *node = liveChild(root);
    // Made while the tree is whole and not pushed, so redo() below is its first run. In the first
    // case the document and its root are both gone, and the message has to name the document.
    auto op = std::make_unique<Velto::Document::NodeNameOp>(node, QStringLiteral("lost"));
    if (failure == 0)
        doc.reset();
    else if (failure == 1)
        doc->dropRoot();
    else
        delete node;
    QTest::ignoreMessage(QtWarningMsg, qPrintable(message));
    op->redo();
    QTest::ignoreMessage(QtWarningMsg, qPrintable(message));
    op->undo();
}

void TestNodeOperations::allCoordsOfOneNodeMerge()
{
    auto *root = new CoordsNode;
    TestDocument doc(nullptr, root);
    PositionList none;
    QRectF first(0, 0, 10, 10);
    // Gives layer 0 its start rectangle without a step. The call writes the old rectangle back
    // into its argument, which is why named variables are passed.
    root->exchangeChildPositions(0, none, first);
    doc.clearStack();
    root->setAllCoords(0, PositionList(), QRectF(0, 0, 20, 20));
    root->setAllCoords(0, PositionList(), QRectF(0, 0, 30, 30));
    // The two changes merge into one step that keeps the first old and the last new rectangle:
    // undo goes from 30 back to 10, skipping 20, and redo goes straight to 30.
    QCOMPARE(doc.undoStack()->count(), 1);
    QCOMPARE(root->canvasRect(0), QRectF(0, 0, 30, 30));
    doc.undoStack()->undo();
    QCOMPARE(root->canvasRect(0), QRectF(0, 0, 10, 10));
    doc.undoStack()->redo();
    QCOMPARE(root->canvasRect(0), QRectF(0, 0, 30, 30));

    // Another layer's coordinates are a step of their own: undoing them leaves the first layer be.
    root->setAllCoords(1, PositionList(), QRectF(0, 0, 40, 40));
    QCOMPARE(doc.undoStack()->count(), 2);
    doc.undoStack()->undo();
    QCOMPARE(root->canvasRect(1), QRectF());
    QCOMPARE(root->canvasRect(0), QRectF(0, 0, 30, 30));
    doc.undoStack()->redo();
    QCOMPARE(root->canvasRect(1), QRectF(0, 0, 40, 40));

    // Another node's coordinates are a step of their own.
    Node *child = liveChild(root);
    const int steps = doc.undoStack()->count();
    child->setAllCoords(0, PositionList(), QRectF());
    QCOMPARE(doc.undoStack()->count(), steps + 1);
}

void TestNodeOperations::connectionsAreUndoable()
{
    TestDocument doc;
    Node *a = liveChild(doc.rootNode());
    Node *b = liveChild(doc.rootNode());
    doc.clearStack();
    // Each already holds the record of its own connection to the parent.
    QCOMPARE(a->connections().size(), 1);
    a->connectTo(a, SIGNAL(titleChanged(QString)), b, SLOT(setTitle(QString)));
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("connect node signals"));
    QCOMPARE(a->connections().size(), 2);
    QCOMPARE(b->connections().size(), 2);
    // This change of a is not recorded, but its signal runs setTitle() of b, which is. After the
    // disconnect below, the stack therefore holds three steps: connect, title of b, disconnect.
    a->setTitle_p(QStringLiteral("followed"));
    QCOMPARE(b->title(), QStringLiteral("followed"));

    a->disconnectFrom(a, SIGNAL(titleChanged(QString)), b, SLOT(setTitle(QString)));
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("disconnect node signals"));
    QCOMPARE(a->connections().size(), 1);
    a->setTitle_p(QStringLiteral("alone"));
    QCOMPARE(b->title(), QStringLiteral("followed"));

    doc.undoStack()->undo();
    QCOMPARE(a->connections().size(), 2);
    // Back past b's title change that the connection made, to the connection itself.
    doc.undoStack()->undo();
    QCOMPARE(b->title(), QString());
    doc.undoStack()->undo();
    QVERIFY(!doc.undoStack()->canUndo());
    QCOMPARE(a->connections().size(), 1);
    QCOMPARE(b->connections().size(), 1);
}

void TestNodeOperations::dispatchReachesTheOwnHandler()
{
    Node node;
    CountingVisitor visitor;
    Velto::Document::NodeNameOp name(&node, QString());
    Velto::Document::NodeDeleteChildOp deletion(&node, QUuid());
    // The operation picks the overload for its own class, so one call of each kind must raise each
    // counter by exactly one.
    name.dispatch(visitor);
    deletion.dispatch(visitor);
    QCOMPARE(visitor.names, 1);
    QCOMPARE(visitor.deletes, 1);
}

void TestNodeOperations::blockingATreeIsOneStepPerDirection()
{
    // root - a - leaf, and root - b with b blocked already.
    TestDocument doc;
    Node *root = liveChild(doc.rootNode());
    Node *a = liveChild(root);
    Node *leaf = liveChild(a);
    Node *b = liveChild(root);
    // Blocked beforehand and off the stack, so that the undo at the end can show whether each node
    // gets back its own former state.
    b->setBlockSignals_p(true, 0x100);
    doc.clearStack();
    {
        // While the handle lives, the steps below it are gathered under one command; it has to go
        // out of scope before the stack is examined.
        const auto handle = root->operationHandle(QStringLiteral("lay out"));
        root->setBlockSignalsRecursive(true, 0x100);
        QVERIFY(root->signalsAreBlocked() && a->signalsAreBlocked() && leaf->signalsAreBlocked());
        QSignalSpy leafTitle(leaf, SIGNAL(titleChanged(QString)));
        root->setBlockSignalsRecursive(false, 0x100);
        // Unblocking announces each node once.
        QCOMPARE(leafTitle.count(), 1);
    }
    QCOMPARE(doc.undoStack()->count(), 1);
    const QUndoCommand *step = doc.undoStack()->command(0);
    // One child command for blocking and one for unblocking, each covering the whole tree, instead
    // of one for each node.
    QCOMPARE(step->childCount(), 2);
    for (Node *node : { root, a, leaf, b })
        QVERIFY(!node->signalsAreBlocked());

    // Runs the two parts backwards. Taking back the blocking must free root, a and leaf but leave
    // b blocked, as it was before the step.
    doc.undoStack()->undo();
    QVERIFY(!root->signalsAreBlocked() && !a->signalsAreBlocked() && !leaf->signalsAreBlocked());
    QVERIFY(b->signalsAreBlocked());
    doc.undoStack()->redo();
    for (Node *node : { root, a, leaf, b })
        QVERIFY(!node->signalsAreBlocked());
}

// A live tree with one new node below it: the step records that node alone, and its undo takes back
// only that node's state.
void TestNodeOperations::makingATreeLiveRecordsOnlyTheNodesThatChange()
{
    TestDocument doc;
    Node *root = liveChild(doc.rootNode());
    Node *a = liveChild(root);
    Node *leaf = liveChild(a);
    const QUuid id = QUuid::createUuid();
    a->createChild_p(Node::NodeType, id);
    Node *added = a->childById(id);
    QVERIFY(added && added->state() != Node::Live);
    doc.clearStack();
    {
        const auto handle = root->operationHandle(QStringLiteral("paste"));
        root->setStateRecursive(Node::Live);
    }
    QCOMPARE(doc.undoStack()->count(), 1);
    // Four nodes lie in the tree and three are live already, so only the new one gets a command.
    QCOMPARE(doc.undoStack()->command(0)->childCount(), 1);
    QCOMPARE(added->state(), int(Node::Live));
    doc.undoStack()->undo();
    QVERIFY(added->state() != Node::Live);
    for (Node *node : { root, a, leaf })
        QCOMPARE(node->state(), int(Node::Live));
    doc.undoStack()->redo();
    QCOMPARE(added->state(), int(Node::Live));
}

void TestNodeOperations::textsFollowTheLanguage()
{
    TestDocument doc;
    Node *node = liveChild(doc.rootNode());
    node->setTitle(QStringLiteral("first"));
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("change title"));
    ShoutingTranslator translator;
    // A text remembered from the first step would show up here in small letters. Removing the
    // translator again checks the other direction.
    QCoreApplication::installTranslator(&translator);
    node->setTitle(QStringLiteral("second"));
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("CHANGE TITLE"));
    QCoreApplication::removeTranslator(&translator);
    node->setTitle(QStringLiteral("third"));
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("change title"));
}

void TestNodeOperations::reachedNodesAreListedOnceInTheirFirstOrder()
{
    using Velto::Document::Node;
    using Velto::Document::ReachedNodes;
    // On the heap so that it can be deleted while the collector still lists it.
    auto a = std::make_unique<Node>();
    Node b;
    Node c;
    ReachedNodes outer;
    // Twelve notes of three nodes, with repeats both next to each other and apart, must give the
    // order of first appearance: a, b, c.
    for (Node *node : { a.get(), a.get(), &b, a.get(), &c, &b, &b, &c, a.get(), &c, &b, a.get() })
        ReachedNodes::note(node);
    {
        // A collector inside another keeps its own list; the outer one goes on where it was.
        ReachedNodes inner;
        ReachedNodes::note(&c);
        ReachedNodes::note(&b);
        QCOMPARE(inner.nodes().size(), 2);
        QCOMPARE(inner.nodes().at(0).data(), &c);
        QCOMPARE(inner.nodes().at(1).data(), &b);
    }
    // With inner gone, notes reach outer again. It already has b, and null is ignored, so the
    // count stays at three.
    ReachedNodes::note(&b);
    ReachedNodes::note(nullptr);
    QCOMPARE(outer.nodes().size(), 3);
    QCOMPARE(outer.nodes().at(0).data(), a.get());
    QCOMPARE(outer.nodes().at(1).data(), &b);
    QCOMPARE(outer.nodes().at(2).data(), &c);
    // A node made after one was deleted is another node, wherever it was made.
    a.reset();
    Node d;
    ReachedNodes::note(&d);
    ReachedNodes::note(&d);
    QCOMPARE(outer.nodes().size(), 4);
    // The entry of the deleted node stays as null, so the places of the others do not move.
    QVERIFY(outer.nodes().at(0).isNull());
    QCOMPARE(outer.nodes().at(3).data(), &d);
}

DOCUMENT_TEST_MAIN(TestNodeOperations)

#include "tst_nodeoperations.moc"
