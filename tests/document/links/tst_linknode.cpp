/*
 * Checks how nodes keep their neighbours per layer and how a link ties two ideas together: making,
 * refusing, reading, deleting and undoing links, and following the ideas at their ends. A link's
 * ends are its neighbours in list order, the first being the from-idea and the second the to-idea,
 * so much here rests on that order surviving loading, swapping and undo. Links that join two trees
 * become tree edges and settle which idea is the parent; links inside one tree are references and
 * leave the parents alone. The later tests cover what a link derives from its ends, such as
 * collapse, line style and points. Each test works on a document or link of its own.
 */
#include "document/livedocument.h"
#include "document/testdocument.h"
#include "foundation/io/xmltree.h"

#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/undo/drawablenodeoperations.h"
#include "document/undo/operationhandle.h"

#include <QDomDocument>
#include <memory>
#include <QSignalSpy>
#include <QtTest/QTest>

using namespace Velto::Document;
using Velto::UIUtil::Vec2D;
using Velto::UIUtil::Vec2DList;

// The slots ending in _data fill the table for the slot of the same name, which Qt Test then runs
// once per row.
class TestLinkNode : public QObject
{
    Q_OBJECT

private slots:
    void linkingGrowsBothSidesToTheLayer();
    void deadEntriesAreReusedByLinkButNotByLoading();
    void undoingALinkUnlinksBothSides();
    void swapNeedsBothIdsListed();
    void storedIdsResolveAfterLoading();
    void aReadLinkKeepsItsDirectionWhicheverEndIsCompletedFirst_data();
    void aReadLinkKeepsItsDirectionWhicheverEndIsCompletedFirst();
    void refusedLinksRecordNothing_data();
    void refusedLinksRecordNothing();
    void endsGivenInAnOpenStep_data();
    void endsGivenInAnOpenStep();
    void parentChoice_data();
    void parentChoice();
    void linkInsideOneTreeIsAReference();
    void deletingLinks();
    void undoingADeletionBringsTheLinkBackWhole();
    void reading_data();
    void reading();
    void reversingTheDirection_data();
    void reversingTheDirection();
    void subtreeLayoutDecidesLineStyleAndPoints();
    void linkFollowsTheCollapseOfItsEnds();
    void listLinksFollowIdeasMovedTogether();
    void cloneCopiesValuesNotEnds();
    void endsFollowEveryChangeOfTheList();

private:
    // Makes a new idea the root of a tree on layer 0. Another type code can be given where the
    // kind of idea decides the outcome, as in parentChoice().
    static IdeaNode *central(LiveDocument &doc, int typeCode = 4873)
    {
        IdeaNode *idea = doc.addIdea(typeCode);
        idea->setCentralIdea_p(0, true, false);
        return idea;
    }
    // A root with children a and b, and a link from b to a inside that one tree.
    static LinkNode *referenceBetweenSiblings(LiveDocument &doc, IdeaNode *&root, IdeaNode *&a, IdeaNode *&b)
    {
        Node *parent = doc.documentNode();
        root = central(doc);
        a = doc.addIdea();
        b = doc.addIdea();
        // QVERIFY cannot be used here, since it returns without a value. A failed setup gives a
        // null link instead, which the callers check.
        if (!LinkNode::addLinkBetween(parent, 0, root->id(), a->id())
            || !LinkNode::addLinkBetween(parent, 0, root->id(), b->id()))
            return nullptr;
        // By now a and b belong to the same tree, so this last link is a reference and not a tree
        // edge.
        return LinkNode::addLinkBetween(parent, 0, b->id(), a->id());
    }
};

void TestLinkNode::linkingGrowsBothSidesToTheLayer()
{
    LiveDocument doc;
    IdeaNode *a = doc.addIdea();
    IdeaNode *b = doc.addIdea();
    QSignalSpy linked(a, &DrawableNode::linkedToNode);
    // Linking on layer 2 needs slots 0, 1 and 2, hence the three slots expected on both sides,
    // although the call is made on a alone.
    a->link_p(2, b);
    QCOMPARE(a->noOfLayerSlots(), 3);
    QCOMPARE(b->noOfLayerSlots(), 3);
    QVERIFY(a->isNeighbour(2, b) && b->isNeighbour(2, a));
    QCOMPARE(linked.count(), 1);
    QCOMPARE(linked.at(0).at(0).toUuid(), b->id());
    // Linking again changes nothing and says nothing.
    QSignalSpy changed(a, &Node::nodeChanged);
    a->link_p(2, b);
    QCOMPARE(linked.count(), 1);
    QCOMPARE(changed.count(), 0);
    // The slots added below layer 2 are empty; the link exists on that one layer.
    QCOMPARE(a->noOfNeighbours(0), 0);
    // Layer 5 lies beyond the three slots; asking there gives null.
    QCOMPARE(a->neighbourAt(5, 0), nullptr);
}

void TestLinkNode::deadEntriesAreReusedByLinkButNotByLoading()
{
    LiveDocument doc;
    IdeaNode *hub = doc.addIdea();
    IdeaNode *first = doc.addIdea();
    // Made outside the document, so the test can destroy it itself and leave a dead entry in the
    // middle of the hub's list.
    auto *gone = new IdeaNode;
    IdeaNode *last = doc.addIdea();
    hub->link_p(0, first);
    hub->link_p(0, gone);
    hub->link_p(0, last);
    delete gone;
    // The dead entry is not counted, and the steps to the next and previous neighbour pass over
    // it.
    QCOMPARE(hub->noOfNeighbours(0), 2);
    QCOMPARE(hub->neighbourAfter(0, first), last);
    QCOMPARE(hub->neighbourBefore(0, last), first);
    // Before the first neighbour there is none, so null is the answer.
    QCOMPARE(hub->neighbourBefore(0, first), nullptr);

    IdeaNode *fresh = doc.addIdea();
    hub->link_p(0, fresh);
    // The new idea took the dead entry's place between first and last; added at the end it would
    // have come third.
    QCOMPARE(hub->neighbourIds(0), (QList<QUuid> { first->id(), fresh->id(), last->id() }));

    IdeaNode *loaded = doc.addIdea();
    auto *gone2 = new IdeaNode;
    // With no dead entry left, this one goes to the end of the list, and deleting it leaves its
    // place dead there.
    hub->link_p(0, gone2);
    delete gone2;
    hub->linkLoaded_p(0, loaded);
    // The loaded neighbour comes after the living ones, and the hub is entered on its side too.
    QCOMPARE(hub->neighbourIds(0).last(), loaded->id());
    QVERIFY(loaded->isNeighbour(0, hub));
}

void TestLinkNode::undoingALinkUnlinksBothSides()
{
    LiveDocument doc;
    IdeaNode *a = doc.addIdea();
    IdeaNode *b = doc.addIdea();
    // Unlike the bare link_p() used above, linkTo() leaves a step that the undo stack can take
    // back.
    a->linkTo(0, b);
    QVERIFY(a->isNeighbour(0, b));
    QSignalSpy unlinkedA(a, &DrawableNode::unlinkedFromNode);
    QSignalSpy unlinkedB(b, &DrawableNode::unlinkedFromNode);
    doc.undoStack()->undo();
    QVERIFY(!a->isNeighbour(0, b) && !b->isNeighbour(0, a));
    // Both sides announce the loss once, each naming the other idea.
    QCOMPARE(unlinkedA.count(), 1);
    QCOMPARE(unlinkedB.count(), 1);
    QCOMPARE(unlinkedA.at(0).at(0).toUuid(), b->id());
}

void TestLinkNode::swapNeedsBothIdsListed()
{
    LiveDocument doc;
    IdeaNode *hub = doc.addIdea();
    IdeaNode *x = doc.addIdea();
    IdeaNode *y = doc.addIdea();
    hub->link_p(0, x);
    hub->link_p(0, y);
    QSignalSpy order(hub, &DrawableNode::neighbourOrderChanged);
    // One of the two ids is not in the list, so the order stays as it is and no signal is sent.
    hub->swapNeighbours(0, x->id(), QUuid::createUuid());
    QCOMPARE(order.count(), 0);
    QCOMPARE(hub->neighbourAt(0, 0), x);
    hub->swapNeighbours(0, x->id(), y->id());
    QCOMPARE(order.count(), 1);
    QCOMPARE(hub->neighbourAt(0, 0), y);
}

void TestLinkNode::aReadLinkKeepsItsDirectionWhicheverEndIsCompletedFirst_data()
{
    // The order in which the reader completes the nodes: a and b are the ideas, l the link.
    QTest::addColumn<QString>("order");
    QTest::newRow("ideas first, as in a saved file") << "abl";
    QTest::newRow("the later idea first") << "bal";
    QTest::newRow("link first") << "lab";
    QTest::newRow("link between") << "alb";
}

void TestLinkNode::aReadLinkKeepsItsDirectionWhicheverEndIsCompletedFirst()
{
    QFETCH(QString, order);
    LiveDocument doc;
    IdeaNode *a = doc.addIdea();
    IdeaNode *b = doc.addIdea();
    const QUuid id = QUuid::createUuid();
    // The link is created with an id chosen beforehand, so that the ideas can name it in their
    // stored lists.
    doc.documentNode()->createChild(Node::LinkNodeType, id);
    LinkNode *link = LinkNode::toLinkNode(doc.documentNode()->childById(id));
    QVERIFY(link);
    // As read from a file: each idea lists the link, and the link goes from b to a.
    a->setStoredNeighbourIds_p(0, { id });
    b->setStoredNeighbourIds_p(0, { id });
    // The order b, a is what gives the link its direction, and it is the reverse of the order in
    // which the ideas were created.
    link->setStoredNeighbourIds_p(0, { b->id(), a->id() });
    const QHash<QChar, DrawableNode *> nodes { { 'a', a }, { 'b', b }, { 'l', link } };
    // Completing a node links both sides. With "abl", a reaches the link before b does, yet the
    // link's list must end as b, a; kept in order of arrival it would run from a to b.
    for (const QChar node : order)
        nodes.value(node)->postLoad();
    QCOMPARE(link->neighbourIds(0), (QList<QUuid> { b->id(), a->id() }));
    QCOMPARE(link->fromIdea(), b);
    QCOMPARE(link->toIdea(), a);
}

void TestLinkNode::storedIdsResolveAfterLoading()
{
    LiveDocument doc;
    IdeaNode *hub = doc.addIdea();
    IdeaNode *x = doc.addIdea();
    IdeaNode *y = doc.addIdea();
    // The middle id belongs to no node. It is dropped on loading, while the order of the other two
    // is kept.
    hub->setStoredNeighbourIds_p(0, { y->id(), QUuid::createUuid(), x->id() });
    hub->postLoad();
    QCOMPARE(hub->neighbourIds(0), (QList<QUuid> { y->id(), x->id() }));
    // The stored ids are used up once they have been resolved.
    QVERIFY(hub->storedNeighbourIds(0).isEmpty());
    // x had no stored list of its own, so the link back to the hub comes from the hub's loading.
    QVERIFY(x->isNeighbour(0, hub));
}

void TestLinkNode::refusedLinksRecordNothing_data()
{
    // A number picks the pair of ids in the test, because the ideas exist only once the test has
    // built its document.
    QTest::addColumn<int>("which");
    QTest::newRow("equal ids") << 0;
    QTest::newRow("not a child") << 1;
    QTest::newRow("not an idea") << 2;
    QTest::newRow("already linked") << 3;
    QTest::newRow("already linked the other way") << 4;
}

void TestLinkNode::refusedLinksRecordNothing()
{
    QFETCH(int, which);
    LiveDocument doc;
    IdeaNode *a = central(doc);
    IdeaNode *b = doc.addIdea();
    Node *parent = doc.documentNode();
    // This first link is what the two "already linked" rows run into.
    QVERIFY(LinkNode::addLinkBetween(parent, 0, a->id(), b->id()));
    IdeaNode *c = doc.addIdea();
    const int before = doc.undoStack()->count();
    QUuid first = a->id();
    QUuid second = c->id();
    // By default a is linked to the free idea c, which would work; each row spoils one part of
    // that pair.
    if (which == 0)
        second = first;
    else if (which == 1)
        second = QUuid::createUuid();
    else if (which == 2)
        second = parent->childrenOfType(Node::CanvasNodeType).value(0)->id();
    else if (which == 3)
        second = b->id();
    else
        first = b->id(), second = a->id();
    // A refusal returns null and must leave the undo stack as it was, with no empty step behind.
    QCOMPARE(LinkNode::addLinkBetween(parent, 0, first, second), nullptr);
    QCOMPARE(doc.undoStack()->count(), before);
}

void TestLinkNode::endsGivenInAnOpenStep_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("made");
    QTest::newRow("two children") << 0 << true;
    QTest::newRow("the same idea") << 1 << false;
    QTest::newRow("an idea of another document") << 2 << false;
    QTest::newRow("a deleted idea") << 3 << false;
    QTest::newRow("already linked") << 4 << false;
}

void TestLinkNode::endsGivenInAnOpenStep()
{
    QFETCH(int, which);
    QFETCH(bool, made);
    LiveDocument doc;
    LiveDocument other;
    IdeaNode *a = central(doc);
    IdeaNode *b = doc.addIdea();
    Node *parent = doc.documentNode();
    QVERIFY(LinkNode::addLinkBetween(parent, 0, a->id(), b->id()));
    IdeaNode *c = doc.addIdea();
    IdeaNode *second = c;
    // Here the ends are given as pointers, so a row can pass an idea that the parent does not hold
    // or one already marked deleted. Row 0 keeps c, the valid choice.
    if (which == 1)
        second = a;
    else if (which == 2)
        second = other.addIdea();
    else if (which == 3)
        c->setState(Node::Deleted);
    else if (which == 4)
        second = b;
    // Counts the link between a and b as well, so one before and two after in the row that
    // succeeds.
    const int links = parent->childrenOfType(Node::LinkNodeType).size();
    // The caller opens the step and holds it until the test ends; the link is added inside it.
    const auto step = parent->operationHandle(QStringLiteral("paste"));
    LinkNode *link = LinkNode::addLinkInOpenStep(parent, 0, a, second);
    QCOMPARE(link != nullptr, made);
    QCOMPARE(parent->childrenOfType(Node::LinkNodeType).size(), links + (made ? 1 : 0));
    if (made) {
        QCOMPARE(link->fromIdea(), a);
        QCOMPARE(link->toIdea(), c);
        QCOMPARE(link->state(), int(Node::Live));
    }
}

void TestLinkNode::parentChoice_data()
{
    // grown says which idea gets a leaf before the two are joined: 1 the first, 2 the second, 0
    // neither.
    QTest::addColumn<int>("firstKind");
    QTest::addColumn<int>("secondKind");
    QTest::addColumn<int>("grown");
    QTest::addColumn<bool>("firstIsParent");
    QTest::newRow("larger tree given second") << 4873 << 4873 << 2 << false;
    QTest::newRow("larger tree given first") << 4873 << 4873 << 1 << true;
    QTest::newRow("same kind: the first") << 4873 << 4873 << 0 << true;
    // In this row and the next, the idea made with 4873 becomes the parent whether it is given
    // second or first, so the kind outweighs the order of the arguments.
    QTest::newRow("text over image") << 262921 << 4873 << 0 << false;
    QTest::newRow("text over image, other order") << 4873 << 262921 << 0 << true;
}

void TestLinkNode::parentChoice()
{
    QFETCH(int, firstKind);
    QFETCH(int, secondKind);
    QFETCH(int, grown);
    QFETCH(bool, firstIsParent);
    LiveDocument doc;
    Node *parent = doc.documentNode();
    IdeaNode *first = central(doc, firstKind);
    IdeaNode *second = central(doc, secondKind);
    // The leaf makes one tree two ideas large against one, which is enough to decide the parent
    // when both kinds are the same.
    if (grown) {
        IdeaNode *leaf = doc.addIdea();
        QVERIFY(LinkNode::addLinkBetween(parent, 0, (grown == 1 ? first : second)->id(), leaf->id()));
    }
    LinkNode *link = LinkNode::addLinkBetween(parent, 0, first->id(), second->id());
    QVERIFY(link);
    // The two ideas were roots of separate trees, so the link joins the trees instead of being a
    // reference.
    QVERIFY(!link->isReference());
    IdeaNode *from = firstIsParent ? first : second;
    IdeaNode *to = firstIsParent ? second : first;
    QCOMPARE(link->fromIdea(), from);
    QCOMPARE(link->toIdea(), to);
    // The parent stays a central idea and the other one stops being one, which leaves a single
    // root for the joined tree.
    QVERIFY(from->isCentralIdea(0));
    QVERIFY(!to->isCentralIdea(0));
    QCOMPARE(to->parentIdea(0), from);
    QCOMPARE(link->state(), int(Node::Live));
}

void TestLinkNode::linkInsideOneTreeIsAReference()
{
    LiveDocument doc;
    IdeaNode *root = nullptr, *a = nullptr, *b = nullptr;
    LinkNode *ref = referenceBetweenSiblings(doc, root, a, b);
    QVERIFY(ref);
    QVERIFY(ref->isReference());
    QCOMPARE(ref->fromIdea(), b);
    QCOMPARE(ref->toIdea(), a);
    // Not a tree edge: the parents stay.
    QCOMPARE(a->parentIdea(0), root);
    QCOMPARE(b->parentIdea(0), root);
    // Made a tree link it would close a cycle.
    const int before = doc.undoStack()->count();
    // The change is refused, so the link stays a reference and no step is recorded.
    ref->setIsReference(false);
    QVERIFY(ref->isReference());
    QCOMPARE(doc.undoStack()->count(), before);
}

void TestLinkNode::deletingLinks()
{
    LiveDocument doc;
    Node *parent = doc.documentNode();
    IdeaNode *root = central(doc);
    IdeaNode *a = doc.addIdea();
    IdeaNode *b = doc.addIdea();
    LinkNode *tree = LinkNode::addLinkBetween(parent, 0, root->id(), a->id());
    QVERIFY(LinkNode::addLinkBetween(parent, 0, root->id(), b->id()));
    // a and b both hang below root already, so this third link is a reference.
    LinkNode *ref = LinkNode::addLinkBetween(parent, 0, a->id(), b->id());
    QVERIFY(ref && ref->isReference());

    // Deleting a reference leaves the tree as it is: b is still held by its own link to root and
    // does not become central.
    LinkNode::deleteLink(ref);
    QVERIFY(!b->isCentralIdea(0));
    QVERIFY(!a->isNeighbour(0, ref));

    // Deleting a tree edge cuts a off, and a becomes the root of its own tree. Root keeps one
    // neighbour, the link to b.
    LinkNode::deleteLink(tree);
    QVERIFY(a->isCentralIdea(0));
    QVERIFY(root->isCentralIdea(0));
    QCOMPARE(root->noOfNeighbours(0), 1);
    doc.undoStack()->undo();
    // The undo has to take back both the deletion and a's new role as a central idea.
    QVERIFY(!a->isCentralIdea(0));
    QCOMPARE(a->parentIdea(0), root);
}

void TestLinkNode::undoingADeletionBringsTheLinkBackWhole()
{
    // root -> a, the link with a look of its own; deleted, then undone and redone twice.
    LiveDocument doc;
    Node *parent = doc.documentNode();
    IdeaNode *root = central(doc);
    IdeaNode *a = doc.addIdea();
    LinkNode *link = LinkNode::addLinkBetween(parent, 0, root->id(), a->id());
    QVERIFY(link);
    // The id is kept because the link object does not survive the deletion; later steps look it up
    // by this id.
    const QUuid id = link->id();
    // None of the values set here is the default, so one that the undo fails to restore shows up
    // below.
    link->setDirection(2);
    link->setArrowStyle(1);
    link->setLineStyle(2);
    link->setLineColor(Qt::red);
    link->setLineWidth(4);
    link->setTitle(QStringLiteral("because"));
    link->setPoints(Vec2DList(QStringLiteral("0,0 0.5,0.2 0,1 ")));
    const QString points = link->bendPoints().toString();
    const int steps = doc.undoStack()->count();
    LinkNode::deleteLink(link);
    // However much the deletion touches, it must be a single step.
    QCOMPARE(doc.undoStack()->count(), steps + 1);
    QVERIFY(!parent->childById(id));

    // The second round tests the deletion made by redo(), which has to leave as much for the next
    // undo as the first one did.
    for (int round = 0; round < 2; ++round) {
        doc.undoStack()->undo();
        // Fetched anew in each round, since the pointer from before the deletion may not be used
        // any more.
        LinkNode *back = LinkNode::toLinkNode(parent->childById(id));
        QVERIFY(back);
        QCOMPARE(back->state(), int(Node::Live));
        QCOMPARE(back->fromIdea(), root);
        QCOMPARE(back->toIdea(), a);
        QCOMPARE(a->parentIdea(0), root);
        QVERIFY(!a->isCentralIdea(0));
        QVERIFY(!back->isReference());
        QCOMPARE(back->direction(), 2);
        QCOMPARE(back->arrowStyle(), 1);
        // The line style came back as -1: it was read after the link had left its from-idea.
        QCOMPARE(back->lineStyle(), 2);
        QCOMPARE(back->lineColor(), QColor(Qt::red));
        QCOMPARE(back->lineWidth(), 4);
        QCOMPARE(back->title(), QStringLiteral("because"));
        QCOMPARE(back->bendPoints().toString(), points);
        doc.undoStack()->redo();
        // After the redo the link is gone and a is a root again, the same state the original
        // deletion left.
        QVERIFY(!parent->childById(id));
        QVERIFY(a->isCentralIdea(0));
    }
}

void TestLinkNode::reading_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("arrowStyle");
    QTest::addColumn<int>("lineStyle");
    QTest::addColumn<QString>("points");
    // Known words become numbers: bothways gives direction 3, and filled and flowchart both give
    // 2.
    QTest::newRow("known keys") << "direction=\"bothways\" arrowstyle=\"filled\" linestyle=\"flowchart\"" << 3
                                << 2 << 2 << "";
    // Unknown words fall back to 0 for direction and arrow style but to -1 for the line style,
    // which keeps them apart from a link with no line style given, read as 0.
    QTest::newRow("unknown keys") << "direction=\"up\" arrowstyle=\"round\" linestyle=\"wavy\"" << 0 << 0
                                  << -1 << "";
    // Two points cannot hold a bend, so they are replaced by the plain line from 0,0 to 0,1; with
    // a third point the list is kept as written.
    QTest::newRow("two points") << "points=\"5,7 9,11 \"" << 0 << 0 << 0 << "0,0 0,1 ";
    QTest::newRow("three points") << "points=\"5,7 9,11 1,2 \"" << 0 << 0 << 0 << "5,7 9,11 1,2 ";
}

void TestLinkNode::reading()
{
    QFETCH(QString, attributes);
    QFETCH(int, direction);
    QFETCH(int, arrowStyle);
    QFETCH(int, lineStyle);
    QFETCH(QString, points);
    QDomDocument dom;
    QVERIFY(dom.setContent(QStringLiteral("<link %1/>").arg(attributes)));
    // The link belongs to no document and has no ends, so the values come from reading alone.
    LinkNode link;
    IdPairList pairs;
    link.readXml(Velto::Util::XmlTree::fromDom(dom).documentElement(), pairs, 0, 0, 0);
    QCOMPARE(link.direction(), direction);
    QCOMPARE(link.arrowStyle(), arrowStyle);
    // The stored value is asked for, since lineStyle() also depends on the layout around the
    // from-idea.
    QCOMPARE(link.storedLineStyle(), lineStyle);
    QCOMPARE(link.bendPoints().toString(), points);
}

void TestLinkNode::reversingTheDirection_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<int>("expected");
    // Directions 1 and 2 change places, while 0 and 3 read the same from both ends and stay. A
    // locked link is not reversed.
    QTest::newRow("left to right") << 1 << false << 2;
    QTest::newRow("right to left") << 2 << false << 1;
    QTest::newRow("none") << 0 << false << 0;
    QTest::newRow("both ways") << 3 << false << 3;
    QTest::newRow("locked") << 1 << true << 1;
}

void TestLinkNode::reversingTheDirection()
{
    QFETCH(int, direction);
    QFETCH(bool, locked);
    QFETCH(int, expected);
    LiveDocument doc;
    // A link without ends is enough, as the direction is a value of its own.
    LinkNode *link = LinkNode::createIn(doc.documentNode());
    QVERIFY(link);
    link->setDirection_p(direction);
    link->setIsLocked_p(locked);
    doc.undoStack()->clear();
    link->reverseDirection();
    QCOMPARE(link->direction(), expected);
    // Where the direction stays the same, no step may be recorded either.
    QCOMPARE(doc.undoStack()->count(), expected == direction ? 0 : 1);
}

void TestLinkNode::subtreeLayoutDecidesLineStyleAndPoints()
{
    LiveDocument doc;
    Node *parent = doc.documentNode();
    IdeaNode *root = central(doc);
    QList<LinkNode *> links;
    for (int i = 0; i < 3; ++i) {
        IdeaNode *child = doc.addIdea();
        // The children sit at heights 40, 80 and 120, so the third is the lowest.
        child->setPosition_p(0, Vec2D(100, 40.0 * (i + 1)), false, true);
        links.append(LinkNode::addLinkBetween(parent, 0, root->id(), child->id()));
        // Each link first gets bend points of its own, which shows below that the layout's points
        // win over them.
        links.last()->setPoints(Vec2DList(QStringLiteral("0,0 0.5,0.2 0,1 ")));
    }
    // Layout 5 is the simple list and 8 the second layout tried here; 0 goes back to the plain
    // tree.
    root->setSubtreeLayout(0, 5, true);
    // Simple list: every child link but the last runs along the spine to a corner.
    QCOMPARE(links.at(0)->points().count(), 3);
    QCOMPARE(links.at(1)->points().count(), 3);
    QCOMPARE(links.at(2)->points().count(), 0);
    QCOMPARE(links.at(0)->lineStyle(), 0);
    root->setSubtreeLayout(0, 8, true);
    // Under layout 8 the line style becomes 2 as well, though nothing was set on the link itself.
    QCOMPARE(links.at(0)->lineStyle(), 2);
    QCOMPARE(links.at(0)->points().count(), 3);
    root->setSubtreeLayout(0, 0, true);
    // Leaving the list layouts clears the points; those set by hand at the start do not come back.
    QVERIFY(links.at(0)->points().isEmpty());
}

void TestLinkNode::linkFollowsTheCollapseOfItsEnds()
{
    LiveDocument doc;
    Node *parent = doc.documentNode();
    IdeaNode *root = central(doc);
    IdeaNode *child = doc.addIdea();
    LinkNode *link = LinkNode::addLinkBetween(parent, 0, root->id(), child->id());
    QVERIFY(link);
    child->setCollapsed_p(0, true);
    // One collapsed end is enough: root is still open, and the link counts as collapsed all the
    // same.
    QVERIFY(link->isCollapsed(0));
    child->setCollapsed_p(0, false);
    QVERIFY(!link->isCollapsed(0));
    // An end whose signals are blocked tells nobody, the link included.
    child->blockSignals(true);
    child->setCollapsed_p(0, true);
    child->blockSignals(false);
    QVERIFY(!link->isCollapsed(0));
    // Opens the child again, so that the next part starts with both ends open.
    child->setCollapsed_p(0, false);
    // A former end is no longer heard.
    link->unlink(0, child);
    // The link is cut on both sides; from here on the child's state must no longer reach it.
    QVERIFY(!child->isNeighbour(0, link));
    child->setCollapsed_p(0, true);
    QVERIFY(!link->isCollapsed(0));
    // Every link of an end with many hears it.
    QVector<LinkNode *> star;
    // Twenty links on one idea, so a notice that stops after the first few listeners would be
    // caught.
    for (int i = 0; i < 20; ++i)
        star.append(LinkNode::addLinkBetween(parent, 0, root->id(), doc.addIdea()->id()));
    root->setCollapsed_p(0, true);
    for (LinkNode *each : qAsConst(star))
        QVERIFY(each && each->isCollapsed(0));
    // Opening must reach the same twenty links as collapsing did.
    root->setCollapsed_p(0, false);
    for (LinkNode *each : qAsConst(star))
        QVERIFY(!each->isCollapsed(0));
}

void TestLinkNode::listLinksFollowIdeasMovedTogether()
{
    LiveDocument doc;
    Node *parent = doc.documentNode();
    IdeaNode *root = central(doc);
    QList<IdeaNode *> children;
    QList<LinkNode *> links;
    // Adds a child of root at the given height, with its link at the same index in links.
    const auto addChild = [&](double y) {
        children.append(doc.addIdea());
        children.last()->setPosition_p(0, Vec2D(100, y), false, true);
        links.append(LinkNode::addLinkBetween(parent, 0, root->id(), children.last()->id()));
    };
    addChild(40);
    addChild(80);
    // Moved while no link follows its ends: there is none to tell.
    parent->setAllCoords(0, PositionMap { { children.at(0)->id(), Vec2D(120, 40) } }, QRectF());
    // Without a list layout the move gives the link no points.
    QVERIFY(links.at(0)->points().isEmpty());

    // Under a simple list the links follow their ends, and so does one added after that.
    root->setSubtreeLayout(0, 5, true);
    // Child 0 at height 40 is above child 1 at 80, so its link is not the last one and has the
    // three points of a corner.
    const QVector<Vec2D> before = links.at(0)->points().points();
    QCOMPARE(before.size(), 3);
    parent->setAllCoords(0, PositionMap { { children.at(0)->id(), Vec2D(300, 10) } }, QRectF());
    QVERIFY(links.at(0)->points().points() != before);
    addChild(20);
    // The heights are now 10, 80 and 25. The third child was added last but is not the lowest, so
    // its link has three points too.
    parent->setAllCoords(0, PositionMap { { children.at(2)->id(), Vec2D(150, 25) } }, QRectF());
    const QVector<Vec2D> added = links.at(2)->points().points();
    QCOMPARE(added.size(), 3);
    // This time the child also crosses to the other side of root, to x = -200.
    parent->setAllCoords(0, PositionMap { { children.at(2)->id(), Vec2D(-200, 30) } }, QRectF());
    QVERIFY(links.at(2)->points().points() != added);
    // As the link works them out itself for the new places.
    for (LinkNode *link : links) {
        const QVector<Vec2D> told = link->points().points();
        // Root has not moved, so this makes the link compute its points afresh from the present
        // places. They must equal those it got from the group move.
        link->handleNeighbourMovedTo(root->id(), 0, root->xy(0));
        QCOMPARE(link->points().points(), told);
    }

    // Back to a tree the points are cleared, and later moves leave them so.
    root->setSubtreeLayout(0, 0, true);
    // Moving a child now would bring points back if the links were still following the list
    // layout.
    parent->setAllCoords(0, PositionMap { { children.at(1)->id(), Vec2D(50, 50) } }, QRectF());
    for (LinkNode *link : links)
        QVERIFY(link->points().isEmpty());
}

void TestLinkNode::cloneCopiesValuesNotEnds()
{
    LiveDocument doc;
    IdeaNode *root = nullptr, *a = nullptr, *b = nullptr;
    // The link runs from b to a and is a reference, a property the copy has to take over although
    // it has no ends.
    LinkNode *link = referenceBetweenSiblings(doc, root, a, b);
    QVERIFY(link);
    link->setArrowStyle(2);
    link->setLineColor(Qt::red);
    link->setPoints(Vec2DList(QStringLiteral("0,0 0.5,0.2 0,1 ")));
    const int steps = doc.undoStack()->count();
    // The copy has no parent that would delete it, so the test owns it.
    std::unique_ptr<LinkNode> copy(link->clone());
    QVERIFY(copy);
    // A fresh id, so that copy and source could stand in one document without clashing.
    QVERIFY(copy->id() != link->id());
    QVERIFY(!copy->parent());
    QVERIFY(copy->isReference());
    QCOMPARE(copy->direction(), link->direction());
    QCOMPARE(copy->arrowStyle(), 2);
    QCOMPARE(copy->lineColor(), QColor(Qt::red));
    QCOMPARE(copy->bendPoints().toString(), link->points().toString());
    // With no from-idea, the copy has no layout around it to take over.
    QCOMPARE(copy->cachedSubtreeLayout(), 0);
    QVERIFY(!copy->fromIdea());
    // The copy is unattached: the document's undo stack does not hear of it.
    QCOMPARE(doc.undoStack()->count(), steps);
}

void TestLinkNode::endsFollowEveryChangeOfTheList()
{
    // The ends are asked for after each change: an answer kept from before it would be stale.
    LiveDocument doc;
    IdeaNode *a = doc.addIdea();
    IdeaNode *b = doc.addIdea();
    LinkNode *link = LinkNode::createIn(doc.documentNode());
    QVERIFY(link);
    // A link without neighbours answers null for both ends.
    QCOMPARE(link->fromIdea(), nullptr);
    link->link_p(0, a);
    QCOMPARE(link->fromIdea(), a);
    // The first neighbour is the from-idea; with just one, the to-idea is still open.
    QCOMPARE(link->toIdea(), nullptr);
    link->link_p(0, b);
    QCOMPARE(link->toIdea(), b);
    link->swapNeighbours(0, a->id(), b->id());
    // The direction follows the list: after the swap it reads b, a.
    QCOMPARE(link->fromIdea(), b);
    QCOMPARE(link->toIdea(), a);
    link->unlink_p(0, b);
    // With b taken out, a moves up from second to first place and becomes the from-idea.
    QCOMPARE(link->fromIdea(), a);
    QCOMPARE(link->toIdea(), nullptr);
    // An end destroyed outright leaves its place empty.
    auto *gone = new IdeaNode;
    link->link_p(0, gone);
    QCOMPARE(link->toIdea(), gone);
    delete gone;
    // No unlinking took place here, so the answer must notice by itself that the idea no longer
    // exists.
    QCOMPARE(link->toIdea(), nullptr);
    QCOMPARE(link->fromIdea(), a);
    // On another layer the link has other ends.
    link->setVisible(1, true);
    // Layer 1 is shown before layer 0 is hidden, so the link is visible somewhere at each moment;
    // layer() then gives 1.
    link->setVisible(0, false);
    QCOMPARE(link->layer(), 1);
    link->link_p(1, b);
    // On layer 1 just b has been linked, so b is the from-idea there, while a still waits on layer
    // 0.
    QCOMPARE(link->fromIdea(), b);
    link->setVisible(0, true);
    link->setVisible(1, false);
    QCOMPARE(link->layer(), 0);
    // Back on layer 0 the earlier end is found again; the link made on layer 1 did not disturb it.
    QCOMPARE(link->fromIdea(), a);
}

// Supplies the main function; the moc output has to follow, as the test class is declared in this
// source file.
DOCUMENT_TEST_MAIN(TestLinkNode)
#include "tst_linknode.moc"
