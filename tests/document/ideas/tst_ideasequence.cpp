#include "document/livedocument.h"
#include "document/testdocument.h"

#include "document/ideas/ideanode.h"
#include "document/ideas/ideanodeiterators.h"
#include "document/links/linknode.h"
#include "document/undo/operationhandle.h"

#include <QtTest/QTest>

#include <numeric>

using namespace Velto::Document;
using Velto::UIUtil::Vec2D;

namespace {

const char corruptWarning[] = "Document corrupt. updateNeighbourSequenceRecursive aborted.";

// A live idea under the document node; unlike LiveDocument::addIdea it leaves the undo stack alone, so
// it may be made inside a macro.
IdeaNode *newIdea(LiveDocument &doc, int kind = 4873)
{
    const QUuid id = QUuid::createUuid();
    doc.documentNode()->createChild(kind, id);
    IdeaNode *idea = IdeaNode::toIdeaNode(doc.documentNode()->childById(id));
    idea->setState_p(Node::Live);
    return idea;
}

// A central idea at the origin with the subtree layout and orientation given.
IdeaNode *addCentral(LiveDocument &doc, int layout = 0, int orientation = 1)
{
    IdeaNode *central = newIdea(doc);
    central->setCentralIdea_p(0, true, false);
    central->setSubtreeLayout_p(0, layout);
    central->setOrientation_p(0, orientation);
    return central;
}

IdeaNode *addChild(LiveDocument &doc, IdeaNode *parent, const Vec2D &position, int kind = 4873)
{
    IdeaNode *child = newIdea(doc, kind);
    child->setPosition_p(0, position, false, true);
    LinkNode::addLinkBetween(doc.documentNode(), 0, parent->id(), child->id(), {}, parent->id());
    return child;
}

// The ideas at the other ends of a parent's child links, in list order.
QVector<IdeaNode *> childrenOf(const IdeaNode *parent)
{
    QVector<IdeaNode *> children;
    for (IdeaNodeNeighbourConstIterator it = parent->neighbourConstIterator(0); !it.atEnd(); it.next())
        children.append(const_cast<IdeaNode *>(it.current()));
    return children;
}

QVector<int> priorities(const QVector<IdeaNode *> &ideas)
{
    QVector<int> values;
    for (const IdeaNode *idea : ideas)
        values.append(idea->priority(0));
    return values;
}

} // namespace

class TestIdeaSequence : public QObject
{
    Q_OBJECT

private slots:
    void draggingLeftOfTheFirstChildSwapsPlaces();
    void starChildrenFollowTheOrientation_data();
    void starChildrenFollowTheOrientation();
    void sandwichChildrenAboveComeFirst();
    void imageAndTableNumbersRunPerSetAndTree();
    void parentLinkLoopWarnsAndChangesNothing();
    void treeLinkLoopBelowACentralStops();
    void checkingATreeFixesItsLinks();
    void oneMacroGivesTheSameTreeAsSingleSteps();
    void manyChildrenTakeTheirPlacesInOneStep_data();
    void manyChildrenTakeTheirPlacesInOneStep();
};

void TestIdeaSequence::draggingLeftOfTheFirstChildSwapsPlaces()
{
    LiveDocument doc;
    IdeaNode *c = addCentral(doc, 1);
    IdeaNode *first = addChild(doc, c, Vec2D(-100, 100));
    IdeaNode *second = addChild(doc, c, Vec2D(100, 100));
    QCOMPARE(childrenOf(c), (QVector<IdeaNode *> { first, second }));
    QCOMPARE(priorities({ first, second }), (QVector<int> { 1, 2 }));
    QCOMPARE(first->level(0), 2);

    doc.undoStack()->clear();
    second->setPosition(0, Vec2D(-200, 100), true, false);
    QCOMPARE(childrenOf(c), (QVector<IdeaNode *> { second, first }));
    QCOMPARE(priorities({ second, first }), (QVector<int> { 1, 2 }));
    // The first link of each child is still its parent link.
    QCOMPARE(second->parentIdea(0), c);

    // Undoing the move gives the old order back.
    doc.undoStack()->undo();
    QCOMPARE(childrenOf(c), (QVector<IdeaNode *> { first, second }));
    QCOMPARE(priorities({ first, second }), (QVector<int> { 1, 2 }));
}

void TestIdeaSequence::starChildrenFollowTheOrientation_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QVector<int>>("order");
    // Children: straight up, right, below, just left of up.
    QTest::newRow("clockwise") << 1 << QVector<int> { 0, 1, 2, 3 };
    QTest::newRow("counterclockwise") << 2 << QVector<int> { 3, 2, 1, 0 };
}

void TestIdeaSequence::starChildrenFollowTheOrientation()
{
    QFETCH(int, orientation);
    QFETCH(QVector<int>, order);
    LiveDocument doc;
    IdeaNode *c = addCentral(doc, 0, orientation);
    // Linked in another order than the expected one.
    const QVector<Vec2D> places { Vec2D(0, -100), Vec2D(100, 0), Vec2D(0, 100), Vec2D(-1, -100) };
    QVector<IdeaNode *> ideas(4);
    for (int i : { 2, 3, 0, 1 })
        ideas[i] = addChild(doc, c, places.at(i));
    QVector<IdeaNode *> expected;
    for (int i : order)
        expected.append(ideas.at(i));
    QCOMPARE(childrenOf(c), expected);
    QCOMPARE(priorities(expected), (QVector<int> { 1, 2, 3, 4 }));
}

void TestIdeaSequence::sandwichChildrenAboveComeFirst()
{
    LiveDocument doc;
    IdeaNode *c = addCentral(doc, 9);
    IdeaNode *belowLeft = addChild(doc, c, Vec2D(-300, 100));
    IdeaNode *aboveRight = addChild(doc, c, Vec2D(200, -100));
    IdeaNode *aboveLeft = addChild(doc, c, Vec2D(-50, -100));
    QCOMPARE(childrenOf(c), (QVector<IdeaNode *> { aboveLeft, aboveRight, belowLeft }));
    // Below a child the central idea's position still decides.
    IdeaNode *under = addChild(doc, aboveRight, Vec2D(300, 50));
    IdeaNode *over = addChild(doc, aboveRight, Vec2D(400, -50));
    QCOMPARE(childrenOf(aboveRight), (QVector<IdeaNode *> { over, under }));
    QCOMPARE(under->level(0), 3);
}

void TestIdeaSequence::imageAndTableNumbersRunPerSetAndTree()
{
    LiveDocument doc;
    // A central image idea takes no number itself.
    IdeaNode *c = addCentral(doc, 1);
    c->convert_p(IdeaNode::ImageIdea);
    IdeaNode *figureA = addChild(doc, c, Vec2D(-300, 100), 262921);
    IdeaNode *table = addChild(doc, c, Vec2D(-200, 100), 66313);
    IdeaNode *text = addChild(doc, c, Vec2D(0, 100));
    IdeaNode *chart = addChild(doc, c, Vec2D(100, 100), 262921);
    chart->setImageSet_p(1);
    // Depth first: the image below the text idea comes before the image to its right.
    IdeaNode *figureB = addChild(doc, text, Vec2D(0, 200), 262921);
    IdeaNode *figureC = addChild(doc, c, Vec2D(200, 100), 262921);
    // Changing the set renumbers on the next repair.
    c->updateNeighbourSequenceRecursive(0, false);
    QCOMPARE(c->imageNo(0), 0);
    QCOMPARE(figureA->imageNo(0), 1);
    QCOMPARE(figureB->imageNo(0), 2);
    QCOMPARE(figureC->imageNo(0), 3);
    QCOMPARE(chart->imageNo(0), 1);
    QCOMPARE(table->tableNo(0), 1);
    QCOMPARE(table->imageNo(0), 0);

    IdeaNode *other = addCentral(doc, 1);
    IdeaNode *otherTable = addChild(doc, other, Vec2D(0, 100), 66313);
    IdeaNode *otherFigure = addChild(doc, other, Vec2D(100, 100), 262921);
    QCOMPARE(otherTable->tableNo(0), 1);
    QCOMPARE(otherFigure->imageNo(0), 1);

    // Moving the third figure first renumbers the set: flag 2 without a change of order elsewhere.
    figureA->setPosition_p(0, Vec2D(150, 100), false, true);
    const int flags = c->updateNeighbourSequenceRecursive(0, false);
    QCOMPARE(flags & (IdeaNode::SequenceChanged | IdeaNode::ImageNumbersChanged),
        int(IdeaNode::SequenceChanged | IdeaNode::ImageNumbersChanged));
    QCOMPARE(figureB->imageNo(0), 1);
    QCOMPARE(figureA->imageNo(0), 2);
    QCOMPARE(c->updateNeighbourSequenceRecursive(0, false), 0);
    QCOMPARE(c->updateNeighbourSequenceRecursive(0, true), int(IdeaNode::SequenceForced));
}

void TestIdeaSequence::parentLinkLoopWarnsAndChangesNothing()
{
    LiveDocument doc;
    Node *parent = doc.documentNode();
    // Three non-central ideas whose parent links form a ring, as a damaged file can hold.
    QVector<IdeaNode *> ring;
    for (int i = 0; i < 3; ++i) {
        ring.append(newIdea(doc));
        ring.last()->setPosition_p(0, Vec2D(100 * i, 0), false, true);
        ring.last()->setLevel_p(0, 5 + i);
    }
    for (int i = 0; i < 3; ++i) {
        LinkNode *link = LinkNode::createIn(parent);
        link->setVisibleOnLayer(0);
        link->linkLoaded_p(0, ring.at(i));
        link->linkLoaded_p(0, ring.at((i + 1) % 3));
    }
    for (IdeaNode *idea : qAsConst(ring)) {
        if (LinkNode::toLinkNode(idea->neighbourAt(0, 0))->toIdea() != idea)
            idea->swapNeighbours(0, idea->neighbourAt(0, 0)->id(), idea->neighbourAt(0, 1)->id());
    }
    QVector<QList<QUuid>> before;
    for (IdeaNode *idea : qAsConst(ring))
        before.append(idea->neighbourIds(0));
    doc.undoStack()->clear();

    QTest::ignoreMessage(QtWarningMsg, corruptWarning);
    QCOMPARE(ring.at(1)->updateNeighbourSequenceRecursive(0, true), 0);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(ring.at(i)->neighbourIds(0), before.at(i));
        QCOMPARE(ring.at(i)->level(0), 5 + i);
    }
    QCOMPARE(doc.undoStack()->count(), 0);
}

void TestIdeaSequence::treeLinkLoopBelowACentralStops()
{
    LiveDocument doc;
    Node *parent = doc.documentNode();
    IdeaNode *c = addCentral(doc, 1);
    IdeaNode *a = addChild(doc, c, Vec2D(100, 100));
    IdeaNode *b = addChild(doc, a, Vec2D(-100, 200));
    // A tree link back to the central idea that no check turned into a reference link.
    LinkNode *back = LinkNode::createIn(parent);
    back->setVisibleOnLayer(0);
    back->linkLoaded_p(0, b);
    back->linkLoaded_p(0, c);
    QVERIFY(!back->isReference());
    const QList<QUuid> before = c->neighbourIds(0);
    b->setPosition_p(0, Vec2D(-500, 200), false, true);

    QTest::ignoreMessage(QtWarningMsg, corruptWarning);
    QCOMPARE(c->updateNeighbourSequenceRecursive(0, false), 0);
    QCOMPARE(c->neighbourIds(0), before);
    QCOMPARE(b->level(0), 3);

    // The consistency check makes the closing link a reference link; then the tree repairs.
    // The consistency check makes the first link of the loop a reference link, as each link's own
    // check would; then the tree repairs.
    doc.checkConsistency(false);
    LinkNode *ca = LinkNode::toLinkNode(c->neighbourAt(0, 0));
    LinkNode *ab = LinkNode::toLinkNode(b->neighbourAt(0, 0));
    QVERIFY(ca->isReference());
    QVERIFY(!ab->isReference() && !back->isReference());
    QCOMPARE(a->centralIdea(0), c);
    QCOMPARE(a->parentIdea(0), b);
    QCOMPARE(a->level(0), 3);
    QCOMPARE(b->level(0), 2);
}

void TestIdeaSequence::checkingATreeFixesItsLinks()
{
    LiveDocument doc;
    IdeaNode *c = addCentral(doc, 1);
    IdeaNode *a = addChild(doc, c, Vec2D(0, 100));
    IdeaNode *b = addChild(doc, a, Vec2D(0, 200));
    IdeaNode *leaf = addChild(doc, b, Vec2D(0, 300));
    LinkNode *ab = b->parentLink(0);
    QSet<QUuid> seen;
    QVERIFY(c->checkTreeOrientation(0, seen));

    // The link turned round, and listed after the child link at its lower end.
    ab->swapNeighbours(0, a->id(), b->id());
    b->swapNeighbours(0, ab->id(), leaf->parentLink(0)->id());
    seen.clear();
    QVERIFY(!c->checkTreeOrientation(0, seen));
    QCOMPARE(ab->fromIdea(), a);
    QCOMPARE(b->parentLink(0), ab);
    seen.clear();
    QVERIFY(c->checkTreeOrientation(0, seen));
    QCOMPARE(leaf->level(0), 4);
}

void TestIdeaSequence::oneMacroGivesTheSameTreeAsSingleSteps()
{
    // A small tree whose children are linked in another order than their places give.
    struct Spec
    {
        int parent;
        Vec2D position;
    };
    const QVector<Spec> specs { { -1, Vec2D(0, 0) }, { 0, Vec2D(300, 100) }, { 0, Vec2D(-300, 100) },
        { 0, Vec2D(0, 100) }, { 1, Vec2D(350, 200) }, { 1, Vec2D(250, 200) }, { 2, Vec2D(-300, 200) },
        { 3, Vec2D(50, 200) }, { 3, Vec2D(-50, 200) }, { 8, Vec2D(-50, 300) } };
    int levelInsideTheMacro = 0;
    auto build = [&specs, &levelInsideTheMacro](LiveDocument &doc, bool inOneMacro) {
        QVector<IdeaNode *> ideas { addCentral(doc, 1) };
        doc.undoStack()->clear();
        Velto::VeltoUtil::OperationHandle handle;
        if (inOneMacro)
            handle = doc.undoStack()->createOperationHandle(QStringLiteral("build"), false);
        for (const Spec &spec : specs.mid(1)) {
            // Made by recorded steps only, so that redo makes the same.
            const QUuid id = QUuid::createUuid();
            doc.documentNode()->createChild(4873, id);
            IdeaNode *child = IdeaNode::toIdeaNode(doc.documentNode()->childById(id));
            child->setState(Node::Live);
            child->setPosition(0, spec.position, false, true);
            LinkNode::addLinkBetween(doc.documentNode(), 0, ideas.at(spec.parent)->id(), child->id());
            ideas.append(child);
        }
        levelInsideTheMacro = ideas.last()->level(0);
        return ideas;
    };
    auto shape = [](const QVector<IdeaNode *> &ideas) {
        QStringList lines;
        for (const IdeaNode *idea : ideas) {
            QStringList children;
            for (const IdeaNode *child : childrenOf(idea))
                children.append(QString::number(ideas.indexOf(const_cast<IdeaNode *>(child))));
            lines.append(QStringLiteral("%1/%2/%3: %4")
                             .arg(idea->level(0))
                             .arg(idea->priority(0))
                             .arg(idea->isCentralIdea(0))
                             .arg(children.join(QLatin1Char(','))));
        }
        return lines;
    };

    LiveDocument stepwise;
    const QStringList expected = shape(build(stepwise, false));
    QCOMPARE(expected.at(0), QStringLiteral("1/1/1: 2,3,1"));
    QCOMPARE(expected.at(9), QStringLiteral("4/1/0: "));

    LiveDocument batched;
    QVector<IdeaNode *> ideas = build(batched, true);
    // Inside the macro the repairs waited for its end.
    QCOMPARE(levelInsideTheMacro, 1);
    QCOMPARE(shape(ideas), expected);
    QCOMPARE(batched.undoStack()->count(), 1);
    QVector<QUuid> ids;
    for (const IdeaNode *idea : qAsConst(ideas))
        ids.append(idea->id());
    batched.undoStack()->undo();
    QCOMPARE(childrenOf(ideas.first()), QVector<IdeaNode *>());
    batched.undoStack()->redo();
    // Redo makes the ideas anew under their ids.
    for (int i = 0; i < ids.size(); ++i)
        ideas[i] = IdeaNode::toIdeaNode(batched.documentNode()->childById(ids.at(i)));
    QCOMPARE(shape(ideas), expected);
}

void TestIdeaSequence::manyChildrenTakeTheirPlacesInOneStep_data()
{
    QTest::addColumn<int>("distinctPlaces");
    QTest::addColumn<int>("shape");
    // All keys apart: the one ascending order. Many alike: as the pairwise exchange leaves them, whether
    // few exchanges are made (nearly in order), some, or so many that every pair is compared.
    QTest::newRow("distinct keys") << 0 << 0;
    QTest::newRow("equal keys") << 7 << 0;
    QTest::newRow("equal keys descending") << 3 << 1;
    QTest::newRow("equal keys nearly in order") << 3 << 2;
}

// A parent of many children moved in one step takes their order from their places: each child link
// in order of its key, the priorities following; a parent of thousands once took seconds to reorder,
// looking up every exchange in the whole list. Undo gives the old order back.
void TestIdeaSequence::manyChildrenTakeTheirPlacesInOneStep()
{
    QFETCH(int, distinctPlaces);
    QFETCH(int, shape);
    LiveDocument doc;
    IdeaNode *c = addCentral(doc, 1);
    const int count = 300;
    QVector<IdeaNode *> children;
    for (int i = 0; i < count; ++i)
        children.append(addChild(doc, c, Vec2D(10 * i, 100)));
    QCOMPARE(childrenOf(c), children);
    doc.undoStack()->clear();

    // New places in a scrambled order: x is the key under this layout.
    QVector<double> keys;
    for (int i = 0; i < count; ++i) {
        if (shape == 1) {
            keys.append(10.0 * ((count - i) / distinctPlaces));
            continue;
        }
        if (shape == 2) {
            keys.append(i % 50 == 7 ? 10.0 * (i / 7 / distinctPlaces) : 10.0 * (i / distinctPlaces));
            continue;
        }
        const int place = (i * 97 + 31) % count;
        keys.append(distinctPlaces > 0 ? 10.0 * (place % distinctPlaces) : 10.0 * place);
    }
    {
        const Velto::VeltoUtil::OperationHandle handle
            = doc.undoStack()->createOperationHandle(QStringLiteral("move"), false);
        for (int i = 0; i < count; ++i)
            children.at(i)->setPosition(0, Vec2D(keys.at(i), 100), true, false);
    }

    // The pairwise exchange the order is defined by, over the old list order.
    QVector<IdeaNode *> expected = children;
    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            if (keys.at(i) > keys.at(j)) {
                std::swap(keys[i], keys[j]);
                std::swap(expected[i], expected[j]);
            }
        }
    }
    QCOMPARE(childrenOf(c), expected);
    QVector<int> numbers(count);
    std::iota(numbers.begin(), numbers.end(), 1);
    QCOMPARE(priorities(expected), numbers);
    QCOMPARE(c->neighbourEntries(0).size(), count);

    doc.undoStack()->undo();
    QCOMPARE(childrenOf(c), children);
    QCOMPARE(priorities(children), numbers);
}

DOCUMENT_TEST_MAIN(TestIdeaSequence)
#include "tst_ideasequence.moc"
