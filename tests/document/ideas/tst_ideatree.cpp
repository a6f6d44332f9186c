/*
 * Exercises how ideas joined by link nodes are read as a tree on layer 0: parent and child
 * lookups, subtree walks, selection steps and size comparisons. Many tests build a SmallTree in a
 * fresh LiveDocument and compare the answers with its known shape, so they share no state. One
 * test closes a ring of links to show that the walks still end, and another builds a large tree
 * from a folder listing. The pointer set and map are tested on their own, without a document.
 */
#include "document/livedocument.h"
#include "document/testdocument.h"

#include "document/ideas/ideanode.h"
#include "document/ideas/ideanodeiterators.h"
#include "document/ideas/pointerset.h"
#include "document/links/linknode.h"

#include <QFile>
#include <QHash>
#include <QtTest/QTest>

using namespace Velto::Document;

// A central idea c with children a (with a1, a2) and b (with b1), linked in that order.
struct SmallTree
{
    // The links are made in the order in which the walks are expected to meet the children, so
    // reordering these calls would change the expected sequences in many tests.
    explicit SmallTree(LiveDocument &doc)
    {
        Node *parent = doc.documentNode();
        c = doc.addIdea();
        c->setCentralIdea_p(0, true, false);
        a = doc.addIdea();
        b = doc.addIdea();
        a1 = doc.addIdea();
        a2 = doc.addIdea();
        b1 = doc.addIdea();
        ca = LinkNode::addLinkBetween(parent, 0, c->id(), a->id());
        LinkNode::addLinkBetween(parent, 0, c->id(), b->id());
        LinkNode::addLinkBetween(parent, 0, a->id(), a1->id());
        LinkNode::addLinkBetween(parent, 0, a->id(), a2->id());
        LinkNode::addLinkBetween(parent, 0, b->id(), b1->id());
        // Levels as the neighbour-sequence repair numbers them.
        for (IdeaNode *idea : { a, b })
            idea->setLevel_p(0, 2);
        for (IdeaNode *idea : { a1, a2, b1 })
            idea->setLevel_p(0, 3);
    }
    IdeaNode *c, *a, *b, *a1, *a2, *b1;
    LinkNode *ca;
};

class TestIdeaTree : public QObject
{
    Q_OBJECT

private slots:
    void structure();
    void subtreeWalks();
    void nextInTree();
    void collectTree();
    void selectionWalk();
    void referenceLinksAreNoTreeEdges();
    void vectorIterators();
    void loopsInADamagedFileEnd();
    void folderTreeCounts();
    void joinedAndLargerWithoutCountingAll();
    void pointerSetHoldsEachPointerOnce();
    void pointerMapFindsTheLastNumberFiled();
    void collapsedChildrenAreFound();
};

void TestIdeaTree::structure()
{
    LiveDocument doc;
    SmallTree t(doc);
    QCOMPARE(t.c->parentLink(0), nullptr);
    QCOMPARE(t.c->parentIdea(0), nullptr);
    QCOMPARE(t.c->firstDownLink(0), t.ca);
    QCOMPARE(t.a->parentLink(0), t.ca);
    QCOMPARE(t.a1->parentIdea(0), t.a);
    QCOMPARE(t.a2->centralIdea(0), t.c);
    QVERIFY(t.a2->hasAncestor(0, t.c));
    QVERIFY(!t.a2->hasAncestor(0, t.b));
    QVERIFY(t.a2->isLastChild(0));
    QVERIFY(!t.a1->isLastChild(0));
    QVERIFY(t.b1->isLinkedTo(0, t.a2));
    // Passing ca keeps the search from crossing it: a, a1 and a2 are counted, and the centre
    // beyond the link is not found.
    QCOMPARE(t.a->countLinkedIdeas(0, t.ca), 3);
    QCOMPARE(t.a->findCentralIdeaVia(0, t.ca), nullptr);
    QCOMPARE(t.c->subtreeIdeaCount(0), 6);
    // With true the list holds the direct children without the idea itself; with false it holds
    // the idea and its whole subtree.
    QCOMPARE(t.c->subtreeIdeas(0, true), (QVector<IdeaNode *> { t.a, t.b }));
}

void TestIdeaTree::joinedAndLargerWithoutCountingAll()
{
    LiveDocument doc;
    SmallTree t(doc);
    IdeaNode *lone = doc.addIdea();
    IdeaNode *x = doc.addIdea();
    IdeaNode *y = doc.addIdea();
    QVERIFY(LinkNode::addLinkBetween(doc.documentNode(), 0, x->id(), y->id()));

    QVERIFY(t.b1->isLinkedTo(0, t.a2));
    QVERIFY(!t.a1->isLinkedTo(0, t.c, t.ca));
    QVERIFY(!t.c->isLinkedTo(0, lone));
    QVERIFY(!lone->isLinkedTo(0, x));

    // The sizes compared are those of the whole linked trees, not of the subtrees: a1 is a leaf,
    // yet its tree of six is larger than the single idea. x and y share one tree of two, so they
    // compare as equal.
    QCOMPARE(t.a1->compareTreeSize(0, lone), 1);
    QCOMPARE(lone->compareTreeSize(0, t.b), -1);
    QCOMPARE(x->compareTreeSize(0, t.c), -1);
    QCOMPARE(y->compareTreeSize(0, x), 0);
    QCOMPARE(lone->compareTreeSize(0, doc.addIdea()), 0);

    // Linked at all: answered at the first tree link, as the count of the whole tree would.
    for (const IdeaNode *idea : { t.c, t.a1, t.b1, lone, x, y })
        QCOMPARE(idea->hasLinkedIdea(0), idea->countLinkedIdeas(0, nullptr) > 1);
    QVERIFY(!lone->hasLinkedIdea(0));
    QVERIFY(y->hasLinkedIdea(0));
}

void TestIdeaTree::pointerSetHoldsEachPointerOnce()
{
    // Pointers into one array differ in their low bits only; many of them make the set grow.
    std::vector<int> items(5000);
    PointerSet<int> set;
    QVERIFY(set.isEmpty());
    QVERIFY(!set.contains(&items[0]));
    for (int round = 0; round < 2; ++round) {
        for (int &item : items)
            set.insert(&item);
    }
    QCOMPARE(set.size(), int(items.size()));
    for (const int &item : items)
        QVERIFY(set.contains(&item));
    const int outside = 0;
    QVERIFY(!set.contains(&outside));
    QVERIFY(!set.contains(nullptr));
    // A null pointer is an ordinary element of the set, absent until inserted and then counted, so
    // the size goes to 5001.
    set.insert(nullptr);
    QVERIFY(set.contains(nullptr));
    QCOMPARE(set.size(), int(items.size()) + 1);
    set.clear();
    QVERIFY(set.isEmpty());
    QVERIFY(!set.contains(&items[10]));
    set.reserve(100);
    set.insert(&items[10]);
    QVERIFY(set.contains(&items[10]));
    QCOMPARE(set.size(), 1);
}

void TestIdeaTree::pointerMapFindsTheLastNumberFiled()
{
    std::vector<int> items(5000);
    PointerMap<int> map;
    const int outside = 0;
    QCOMPARE(map.value(&outside, -1), -1);
    for (int i = 0; i < int(items.size()); ++i)
        map.insert(&items[size_t(i)], i);
    // Filed again: the later number holds, and nothing is filed twice.
    for (int i = 0; i < int(items.size()); i += 2)
        map.insert(&items[size_t(i)], -i - 10);
    QCOMPARE(map.size(), int(items.size()));
    // Item 4 was filed as 4 and then as -14, while item 5 kept 5. No filed number is -1, so -1 can
    // only mean that a pointer was not found.
    for (int i = 0; i < int(items.size()); ++i)
        QCOMPARE(map.value(&items[size_t(i)], -1), i % 2 == 0 ? -i - 10 : i);
    QCOMPARE(map.value(&outside, -1), -1);
    // Unlike the set, the map drops a null key: the lookup still gives the default and the size
    // does not grow.
    map.insert(nullptr, 7);
    QCOMPARE(map.value(nullptr, -1), -1);
    QCOMPARE(map.size(), int(items.size()));
}

void TestIdeaTree::subtreeWalks()
{
    LiveDocument doc;
    SmallTree t(doc);
    QVector<IdeaNode *> order;
    for (IdeaNodeSubtreeIterator it(t.c, 0); !it.atEnd(); it.next())
        order.append(it.current());
    QCOMPARE(order, (QVector<IdeaNode *> { t.c, t.a, t.a1, t.a2, t.b, t.b1 }));
    // Started below the centre the walk keeps to the subtree.
    QCOMPARE(t.a->subtreeIdeas(0, false), (QVector<IdeaNode *> { t.a, t.a1, t.a2 }));
    QCOMPARE(t.b1->subtreeIdeaCount(0), 1);
    IdeaNodeSubtreeIterator again(t.a, 0);
    again.next();
    again.reset();
    QCOMPARE(again.current(), t.a);
}

void TestIdeaTree::nextInTree()
{
    LiveDocument doc;
    SmallTree t(doc);
    // The second argument bounds the walk. Within a there is nothing after a2, but within c the
    // walk climbs from a2 to a and goes on to its sibling b.
    QCOMPARE(t.a2->nextInTree(0, t.a, true), nullptr);
    QCOMPARE(t.a2->nextInTree(0, t.c, true), t.b);
    // Backwards the order is the reverse of the subtree walk: a1 leads to its parent, b leads to
    // a2 as the last idea of the branch before it, and the root has nothing before it.
    QCOMPARE(t.a1->nextInTree(0, t.c, false), t.a);
    QCOMPARE(t.b->nextInTree(0, t.c, false), t.a2);
    QCOMPARE(t.c->nextInTree(0, t.c, false), nullptr);
}

void TestIdeaTree::collectTree()
{
    LiveDocument doc;
    Node *parent = doc.documentNode();
    IdeaNode *c = doc.addIdea();
    c->setCentralIdea_p(0, true, false);
    IdeaNode *x = doc.addIdea();
    IdeaNode *y = doc.addIdea();
    LinkNode *cx = LinkNode::addLinkBetween(parent, 0, c->id(), x->id());
    LinkNode *cy = LinkNode::addLinkBetween(parent, 0, c->id(), y->id());
    x->setLevel_p(0, 2);
    y->setLevel_p(0, 2);
    // Each idea is preceded by the link that leads to it. The central idea has no such link, so a
    // null pointer holds its place at the front of the list.
    QCOMPARE(c->collectTree(0, false), (QVector<DrawableNode *> { nullptr, c, cx, x, cy, y }));
    QVERIFY(x->collectTree(0, false).isEmpty());
    y->setVisible_p(0, false);
    // Hiding y costs two entries, not one: its link goes with it, which leaves four of six.
    QCOMPARE(c->collectVisibleTree(0, false).size(), 4);
}

void TestIdeaTree::selectionWalk()
{
    LiveDocument doc;
    SmallTree t(doc);
    Node *parent = doc.documentNode();
    QVERIFY(IdeaNode::selectNextIdea(parent, 0, false, false));
    QCOMPARE(parent->firstSelectedChild(), t.c);
    QVERIFY(IdeaNode::selectNextIdea(parent, 0, false, false));
    QCOMPARE(parent->firstSelectedChild(), t.a);
    parent->clearSelection();
    t.b1->setSelected(true);
    // b1 is the last idea in the walk, so the step fails and must keep the selection instead of
    // clearing it or starting again at c.
    QVERIFY(!IdeaNode::selectNextIdea(parent, 0, false, false));
    QCOMPARE(parent->firstSelectedChild(), t.b1);
    QCOMPARE(parent->selectedCount(), 1);
    QVERIFY(IdeaNode::selectPreviousIdea(parent, 0, false, false));
    QCOMPARE(parent->firstSelectedChild(), t.b);
    // On the level of b the previous one is a.
    QVERIFY(IdeaNode::selectPreviousIdeaOnLevel(parent, 0, false, false));
    QCOMPARE(parent->firstSelectedChild(), t.a);

    LiveDocument empty;
    QVERIFY(!IdeaNode::selectNextIdea(empty.documentNode(), 0, false, false));
    QCOMPARE(empty.documentNode()->selectedCount(), 0);
}

void TestIdeaTree::referenceLinksAreNoTreeEdges()
{
    LiveDocument doc;
    SmallTree t(doc);
    // b1 and a1 already belong to one tree, so a further tree link would close a ring; the new
    // link has to be a reference.
    LinkNode *ref = LinkNode::addLinkBetween(doc.documentNode(), 0, t.b1->id(), t.a1->id());
    QVERIFY(ref && ref->isReference());
    // Put the reference link first: it is still neither parent link nor child link.
    t.a1->swapNeighbours(0, t.a1->neighbourAt(0, 0)->id(), ref->id());
    // firstLink gives the first neighbour even if it is a reference, while parentIdea and
    // firstDownLink pass over references.
    QCOMPARE(t.a1->firstLink(0), ref);
    QCOMPARE(t.a1->parentIdea(0), t.a);
    QCOMPARE(t.a1->firstDownLink(0), nullptr);
    IdeaNodeNeighbourIterator all(t.a1, 0, 0, true);
    QVERIFY(all.currentLink() != ref);
    // The iterator gives the children and leaves out ca, the link up to c. current returns an
    // idea, but next returns the link to the following one, or null at the end.
    IdeaNodeNeighbourIterator children = t.a->neighbourIterator(0);
    QCOMPARE(children.current(), t.a1);
    QCOMPARE(children.next()->toIdea(), t.a2);
    QVERIFY(!children.next());
}

void TestIdeaTree::vectorIterators()
{
    LiveDocument doc;
    SmallTree t(doc);
    IdeaNodeVectorIterator ends = t.ca->endIdeas(0, t.c->id());
    QCOMPARE(ends.current(), t.a);
    ends.next();
    QVERIFY(ends.atEnd());

    LinkNode *ref = LinkNode::addLinkBetween(doc.documentNode(), 0, t.a2->id(), t.b1->id());
    QVERIFY(ref && ref->isReference());
    // With true the iterator skips references, even at the start: a list with nothing else is at
    // its end at once, and the longer list starts with ca.
    LinkNodeVectorIterator refsOnly({ ref }, true);
    QVERIFY(refsOnly.atEnd());
    QVector<DrawableNode *> list { ref, t.ca };
    LinkNodeVectorIterator links(list, true);
    QCOMPARE(links.current(), t.ca);

    // The stray idea is not added to the document, so the test may delete it under the iterator.
    // The position then reads as null, and next still goes on to b.
    auto *stray = new IdeaNode;
    IdeaNodeVectorIterator ideas({ stray, t.b }, QUuid());
    QCOMPARE(ideas.current(), stray);
    delete stray;
    QCOMPARE(ideas.current(), nullptr);
    QCOMPARE(ideas.next(), t.b);
}

void TestIdeaTree::loopsInADamagedFileEnd()
{
    LiveDocument doc;
    Node *parent = doc.documentNode();
    // Three non-central ideas whose links form a ring, as a damaged file can hold.
    QVector<IdeaNode *> ring;
    for (int i = 0; i < 3; ++i)
        ring.append(doc.addIdea());
    // The links lead from 0 to 1, 1 to 2 and 2 to 0, the first linkLoaded_p call setting the start
    // and the second the end. addLinkBetween would not do here, since it makes a link between
    // ideas already joined a reference, and the walks would see no ring.
    for (int i = 0; i < 3; ++i) {
        LinkNode *link = LinkNode::createIn(parent);
        link->setVisibleOnLayer(0);
        link->linkLoaded_p(0, ring.at(i));
        link->linkLoaded_p(0, ring.at((i + 1) % 3));
    }
    // Each idea's first link is the one from its predecessor.
    for (int i = 0; i < 3; ++i) {
        // A tree link that ends at an idea is its link to the parent. Idea 0 gets its link to 1
        // before the one from 2, so its two links may have to change places.
        IdeaNode *idea = ring.at(i);
        if (idea->neighbourAt(0, 0) && LinkNode::toLinkNode(idea->neighbourAt(0, 0))->toIdea() != idea)
            idea->swapNeighbours(0, idea->neighbourAt(0, 0)->id(), idea->neighbourAt(0, 1)->id());
    }
    QCOMPARE(ring.at(0)->centralIdea(0), nullptr);
    // Each idea is counted once although the links lead back to the start; a walk that did not
    // notice this would never end.
    QCOMPARE(ring.at(0)->subtreeIdeaCount(0), 3);
    QVERIFY(ring.at(0)->hasSubtreeIdeas(0));
    QCOMPARE(ring.at(0)->countLinkedIdeas(0, nullptr), 3);
    QVERIFY(ring.at(0)->isLinkedTo(0, ring.at(2)));
    QVERIFY(!ring.at(0)->hasAncestor(0, doc.addIdea()));
    QCOMPARE(ring.at(1)->nextInTree(0, ring.at(0), true), ring.at(2));
    // A central idea in the ring is found from every idea of it, however far round.
    ring.at(1)->setCentralIdea_p(0, true, false);
    for (IdeaNode *idea : qAsConst(ring))
        QCOMPARE(idea->centralIdea(0), ring.at(1));
}

void TestIdeaTree::folderTreeCounts()
{
    QFile file(QStringLiteral(VELTO_TEST_DATA_DIR "/document/xkbtree/listing.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    LiveDocument doc;
    Node *parent = doc.documentNode();
    QHash<QString, IdeaNode *> ideas;
    QHash<QString, int> depths;
    QStringList paths;
    while (!file.atEnd()) {
        // Each line holds a depth, a space and a path, such as 2 a/b. The root has an empty path:
        // nothing follows its depth after trimming, so the section behind the first space is
        // empty.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const QString path = line.section(QLatin1Char(' '), 1);
        IdeaNode *idea = doc.addIdea();
        ideas.insert(path, idea);
        depths.insert(path, line.section(QLatin1Char(' '), 0, 0).toInt());
        paths.append(path);
        if (path.isEmpty()) {
            idea->setCentralIdea_p(0, true, false);
            continue;
        }
        // The parent of a/b/c is a/b, and a path without a slash hangs on the root, filed under
        // the empty string. The listing must name a folder before its contents.
        const QString folder
            = path.contains(QLatin1Char('/')) ? path.section(QLatin1Char('/'), 0, -2) : QString();
        QVERIFY(ideas.contains(folder));
        QVERIFY(LinkNode::addLinkBetween(
            parent, 0, ideas.value(folder)->id(), idea->id(), {}, ideas.value(folder)->id()));
    }
    QVERIFY(paths.size() > 100);
    for (const QString &path : qAsConst(paths)) {
        // The slash keeps a sibling such as ab from counting as being below a. The empty prefix of
        // the root matches every path, and the test for inequality leaves out the root itself.
        const QString prefix = path.isEmpty() ? QString() : path + QLatin1Char('/');
        int below = 0;
        for (const QString &other : qAsConst(paths))
            below += other != path && other.startsWith(prefix) ? 1 : 0;
        QCOMPARE(ideas.value(path)->subtreeIdeaCount(0), below + 1);
        QCOMPARE(ideas.value(path)->hasSubtreeIdeas(0), below > 0);
        // The repair after each link numbers the levels.
        QCOMPARE(ideas.value(path)->level(0), depths.value(path) + 1);
    }
    QCOMPARE(ideas.value(QString())->centralIdea(0), ideas.value(QString()));
    QCOMPARE(ideas.value(paths.last())->centralIdea(0), ideas.value(QString()));
}

DOCUMENT_TEST_MAIN(TestIdeaTree)
#include "tst_ideatree.moc"

void TestIdeaTree::collapsedChildrenAreFound()
{
    LiveDocument doc;
    SmallTree t(doc);
    for (IdeaNode *idea : { t.c, t.a, t.b, t.a1, t.b1 })
        QVERIFY(!idea->hasCollapsedChild(0));
    // The state of the children counts, not the idea's own: b sees b1 collapsed, while b1 itself
    // reports nothing.
    t.b1->setCollapsed_p(0, true);
    QVERIFY(t.b->hasCollapsedChild(0));
    QVERIFY(!t.a->hasCollapsedChild(0));
    QVERIFY(!t.b1->hasCollapsedChild(0));
    // A central idea with one child: its only link leads down, not up.
    LiveDocument other;
    IdeaNode *central = other.addIdea();
    central->setCentralIdea_p(0, true, false);
    IdeaNode *child = other.addIdea();
    LinkNode::addLinkBetween(other.documentNode(), 0, central->id(), child->id());
    QVERIFY(!central->hasCollapsedChild(0));
    child->setCollapsed_p(0, true);
    QVERIFY(central->hasCollapsedChild(0));
    // A leaf stays a leaf whether or not its parent is collapsed.
    central->setCollapsed_p(0, true);
    QVERIFY(!child->hasCollapsedChild(0));
}
