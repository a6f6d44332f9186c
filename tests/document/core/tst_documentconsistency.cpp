#include "document/livedocument.h"
#include "document/testdocument.h"

#include "document/core/blobnode.h"
#include "document/links/linknode.h"
#include "document/undo/operationhandle.h"
#include "foundation/kernel/randomsource.h"

#include <QtTest/QTest>

using namespace Velto::Document;
using Velto::UIUtil::Vec2D;

namespace {

// A link made as a damaged file leaves it: its ends listed directly, nothing checked.
LinkNode *rawLink(LiveDocument &doc, IdeaNode *from, IdeaNode *to)
{
    LinkNode *link = LinkNode::createIn(doc.documentNode());
    link->setVisibleOnLayer(0);
    link->linkLoaded_p(0, from);
    if (to)
        link->linkLoaded_p(0, to);
    return link;
}

// What the consistency pass decides, child by child in child order, on every layer.
QStringList consistencyState(LiveDocument &doc)
{
    QStringList lines;
    const int layers = doc.canvasNode()->noOfLayers();
    const QVector<Node *> children = doc.documentNode()->childNodes();
    for (Node *child : children) {
        if (child->state() == Node::Deleted)
            continue;
        QString line = child->id().toString() + QLatin1Char(' ') + child->title();
        for (int layer = 0; layer < layers; ++layer) {
            QStringList ends;
            if (auto *drawable = DrawableNode::toDrawableNode(child)) {
                for (const DrawableNodePtr &end : drawable->neighbourEntries(layer))
                    ends.append(end ? end->id().toString() : QStringLiteral("-"));
            }
            line += QStringLiteral(" | %1:[%2]").arg(layer).arg(ends.join(QLatin1Char(',')));
            if (const IdeaNode *idea = IdeaNode::toIdeaNode(child)) {
                line += QStringLiteral(" kind %1 central %2 level %3 priority %4 words %5/%6 numbers %7/%8")
                            .arg(idea->subtype())
                            .arg(idea->isCentralIdea(layer))
                            .arg(idea->level(layer))
                            .arg(idea->priority(layer))
                            .arg(idea->wordCount())
                            .arg(idea->subtreeWordCount(layer))
                            .arg(idea->imageNo(layer))
                            .arg(idea->tableNo(layer));
            } else if (const LinkNode *link = LinkNode::toLinkNode(child)) {
                line += QStringLiteral(" reference %1").arg(link->isReference());
            }
        }
        lines.append(line);
    }
    return lines;
}

// The state left by the check after an undo or redo, and the one the full pass makes of it.
void compareWithFullPass(LiveDocument &doc, int step)
{
    const QStringList local = consistencyState(doc);
    DocumentUndoStack *stack = doc.undoStack();
    const int running = stack->running();
    stack->setRunning(running + 1);
    doc.checkConsistency(true);
    stack->setRunning(running);
    const QStringList full = consistencyState(doc);
    if (local != full) {
        for (int i = 0; i < qMax(local.size(), full.size()); ++i) {
            if (local.value(i) != full.value(i))
                qWarning("step %d\nlocal %s\nfull  %s", step, qPrintable(local.value(i)),
                    qPrintable(full.value(i)));
        }
    }
    QCOMPARE(local, full);
}

// Every step back to the empty stack and forward again (an edit may note its date as a step of its
// own).
void undoToTheStart(DocumentUndoStack *stack)
{
    while (stack->canUndo())
        stack->undo();
}

void redoToTheEnd(DocumentUndoStack *stack)
{
    while (stack->canRedo())
        stack->redo();
}

// Every heading number up to date, as the text view leaves them after showing the map.
void markNumbersRead(LayeredNode *parent)
{
    for (Node *child : parent->childNodes()) {
        if (IdeaNode *idea = IdeaNode::toIdeaNode(child))
            idea->setHeadingIdStale(0, false);
    }
}

template <class T> T *pick(const QVector<T *> &items)
{
    return items.isEmpty() ? nullptr : items.at(Velto::Util::RandomSource::bounded(items.size()));
}

} // namespace

class TestDocumentConsistency : public QObject
{
    Q_OBJECT

private slots:
    void looseLinksAreDeleted();
    void everyTreeGetsOneCentralIdea();
    void theCheckWaitsForAnIdleStackUnlessForced();
    void repairsAfterAnUndoKeepTheRedoHistory();
    void undoAndRedoRepairAsTheFullPassOnRandomEdits();
    void undoLeavesTreesItDidNotReachAlone();
    void aNewLeafWalksNoTree_data();
    void aNewLeafWalksNoTree();
    void stepsOfWordsOrPositionsLeaveTheRestOfTheTreeAlone();
    void aMoveSortsOnlyTheOrderItCanChange_data();
    void aMoveSortsOnlyTheOrderItCanChange();
    void aMoveRenumbersOnlyBelowItsParent_data();
    void aMoveRenumbersOnlyBelowItsParent();
    void cleanUpRemovesOnlyImagesNothingNames();
    void cleanUpWithEverythingUsedRecordsNothing();
    void titleOfTheFirstCentralIdea();
};

void TestDocumentConsistency::looseLinksAreDeleted()
{
    LiveDocument doc;
    IdeaNode *c = doc.addIdea();
    c->setCentralIdea_p(0, true, false);
    IdeaNode *a = doc.addIdea();
    LinkNode *tree = LinkNode::addLinkBetween(doc.documentNode(), 0, c->id(), a->id());
    LinkNode *loose = rawLink(doc, a, nullptr);
    const QUuid looseId = loose->id();
    doc.undoStack()->clear();

    doc.checkConsistency(false);
    QVERIFY(!doc.documentNode()->childById(looseId));
    QCOMPARE(a->neighbours(0), QVector<DrawableNode *>({ tree }));
    QCOMPARE(a->parentIdea(0), c);
    QCOMPARE(a->level(0), 2);
    // Recorded like any edit on an idle stack.
    QVERIFY(doc.undoStack()->canUndo());
}

void TestDocumentConsistency::everyTreeGetsOneCentralIdea()
{
    LiveDocument doc;
    // A tree without central idea, made of a and b.
    IdeaNode *a = doc.addIdea();
    IdeaNode *b = doc.addIdea();
    rawLink(doc, a, b);
    // One tree with two central ideas: the first in child order stays.
    IdeaNode *first = doc.addIdea();
    IdeaNode *second = doc.addIdea();
    first->setCentralIdea_p(0, true, false);
    second->setCentralIdea_p(0, true, false);
    rawLink(doc, second, first);
    // A lone idea is its own tree.
    IdeaNode *lone = doc.addIdea();

    doc.checkConsistency(false);
    QVERIFY(a->isCentralIdea(0));
    QVERIFY(!b->isCentralIdea(0));
    QCOMPARE(b->level(0), 2);
    QVERIFY(first->isCentralIdea(0));
    QVERIFY(!second->isCentralIdea(0));
    // The link was turned to point away from the central idea that stayed.
    QCOMPARE(second->parentIdea(0), first);
    QVERIFY(lone->isCentralIdea(0));
}

void TestDocumentConsistency::theCheckWaitsForAnIdleStackUnlessForced()
{
    LiveDocument doc;
    IdeaNode *lone = doc.addIdea();
    doc.undoStack()->setRunning(1);
    doc.checkConsistency(false);
    QVERIFY(!lone->isCentralIdea(0));
    doc.checkConsistency(true);
    QVERIFY(lone->isCentralIdea(0));
    doc.undoStack()->setRunning(0);
    // While the stack was busy nothing was recorded.
    QCOMPARE(doc.undoStack()->count(), 0);
}

void TestDocumentConsistency::repairsAfterAnUndoKeepTheRedoHistory()
{
    LiveDocument doc;
    IdeaNode *lone = doc.addIdea();
    lone->setFillColor(Qt::red);
    QCOMPARE(doc.undoStack()->count(), 1);
    doc.undoStack()->undo();
    // The check after the undo made the idea central without recording it.
    QVERIFY(lone->isCentralIdea(0));
    QCOMPARE(doc.undoStack()->count(), 1);
    QVERIFY(doc.undoStack()->canRedo());
    doc.undoStack()->redo();
    QCOMPARE(lone->fillColor(), QColor(Qt::red));
}

void TestDocumentConsistency::undoAndRedoRepairAsTheFullPassOnRandomEdits()
{
    using Velto::Util::RandomSource;
    RandomSource::setSeed(20240611);
    LiveDocument doc;
    LayeredNode *parent = doc.documentNode();
    DocumentUndoStack *stack = doc.undoStack();
    const QList<int> kinds = IdeaNode::convertibleKinds();
    const auto position = []() { return Vec2D(RandomSource::bounded(2000), RandomSource::bounded(2000)); };
    const auto liveIdeas = [parent]() {
        QVector<IdeaNode *> found;
        for (Node *child : parent->childNodes()) {
            if (IdeaNode *idea = IdeaNode::toIdeaNode(child); idea && idea->state() != Node::Deleted)
                found.append(idea);
        }
        return found;
    };
    const auto liveLinks = [parent]() {
        QVector<LinkNode *> found;
        for (Node *child : parent->childNodes()) {
            if (LinkNode *link = LinkNode::toLinkNode(child); link && link->state() != Node::Deleted)
                found.append(link);
        }
        return found;
    };
    int checked = 0;
    // Undo and redo of new linked leaves, which the check follows without walking their tree.
    int leafSteps = 0;
    for (int step = 0; step < 10000; ++step) {
        const QVector<IdeaNode *> ideas = liveIdeas();
        const int action = RandomSource::bounded(100);
        // Small maps keep the full pass after each step cheap; past 40 ideas new ones make way.
        if (action < 22 && ideas.size() < 40) {
            const Velto::VeltoUtil::OperationHandle handle = parent->operationHandle(QStringLiteral("add"));
            IdeaNode *idea = IdeaNode::addTextIdea(parent, 0, position());
            if (IdeaNode *from = pick(ideas); from && RandomSource::bounded(4) != 0)
                LinkNode::addLinkBetween(parent, 0, from->id(), idea->id());
        } else if (action < 30) {
            IdeaNode *from = pick(ideas);
            IdeaNode *to = pick(ideas);
            if (from && to && from != to)
                LinkNode::addLinkBetween(parent, 0, from->id(), to->id());
        } else if (action < 36) {
            if (LinkNode *link = pick(liveLinks()))
                LinkNode::deleteLink(link);
        } else if (action < 44) {
            if (IdeaNode *idea = pick(ideas))
                IdeaNode::deleteIdea(idea);
        } else if (action < 54) {
            if (IdeaNode *idea = pick(ideas))
                idea->setPosition(0, position(), RandomSource::bounded(2) == 0, false);
        } else if (action < 60) {
            if (IdeaNode *idea = pick(ideas))
                idea->setTitle(QStringLiteral("word ").repeated(RandomSource::bounded(5)).trimmed());
        } else if (action < 63) {
            if (IdeaNode *idea = pick(ideas))
                idea->setText(QStringLiteral("<p>%1</p>")
                                  .arg(QStringLiteral("text ").repeated(RandomSource::bounded(4)).trimmed()));
        } else if (action < 64) {
            // A step of looks alone, mixed with a title in one macro at times.
            if (IdeaNode *idea = pick(ideas)) {
                const Velto::VeltoUtil::OperationHandle handle
                    = parent->operationHandle(QStringLiteral("look"));
                idea->setFillColor(QColor::fromHsv(RandomSource::bounded(360), 200, 200));
                if (RandomSource::bounded(2) == 0)
                    idea->setTitle(QStringLiteral("look"));
            }
        } else if (action < 68) {
            if (IdeaNode *idea = pick(ideas); idea && !kinds.isEmpty())
                idea->convert(kinds.at(RandomSource::bounded(kinds.size())));
        } else if (action < 86) {
            if (stack->canUndo()) {
                const bool adding = stack->undoText() == QLatin1String("add");
                const quint64 walked = DocumentObj::ideasVisitedAfterSteps();
                stack->undo();
                leafSteps += adding && DocumentObj::ideasVisitedAfterSteps() == walked ? 1 : 0;
                compareWithFullPass(doc, step);
                ++checked;
            }
        } else if (stack->canRedo()) {
            const bool adding = stack->redoText() == QLatin1String("add");
            const quint64 walked = DocumentObj::ideasVisitedAfterSteps();
            stack->redo();
            leafSteps += adding && DocumentObj::ideasVisitedAfterSteps() == walked ? 1 : 0;
            compareWithFullPass(doc, step);
            ++checked;
        }
        if (action < 68) {
            // An edit leaves the subtree word counts of the tree an idea left as they were; the
            // next full pass mends them. Each step starts from a consistent document, as the check
            // after an undo or redo assumes of the trees the step did not reach.
            const int running = stack->running();
            stack->setRunning(running + 1);
            doc.checkConsistency(true);
            stack->setRunning(running);
        }
        if (QTest::currentTestFailed())
            break;
    }
    RandomSource::reset();
    QVERIFY(checked > 1000);
    QVERIFY2(leafSteps > 50, qPrintable(QString::number(leafSteps)));
}

void TestDocumentConsistency::undoLeavesTreesItDidNotReachAlone()
{
    LiveDocument doc;
    IdeaNode *edited = doc.addIdea();
    edited->setCentralIdea_p(0, true, false);
    // A tree the step never reaches, left without central idea as only a damaged file leaves it.
    IdeaNode *elsewhere = doc.addIdea();
    edited->setTitle(QStringLiteral("Rivers"));
    doc.undoStack()->undo();
    QVERIFY(!elsewhere->isCentralIdea(0));
    QCOMPARE(edited->title(), QString());
    QVERIFY(edited->isCentralIdea(0));
    // A step that reaches it repairs it.
    elsewhere->setTitle(QStringLiteral("Lakes"));
    doc.undoStack()->undo();
    QVERIFY(elsewhere->isCentralIdea(0));
}

void TestDocumentConsistency::aNewLeafWalksNoTree_data()
{
    QTest::addColumn<Vec2D>("place");
    // Between the branch's tenth and eleventh children.
    QTest::newRow("among the others") << Vec2D(600, 7 * 400 + 190);
    // In the same direction from the branch, far beyond the map: its bounds grow with the step.
    QTest::newRow("beyond the map") << Vec2D(300 + 100 * 300, 7 * 400 + 100 * 190);
}

void TestDocumentConsistency::aNewLeafWalksNoTree()
{
    QFETCH(Vec2D, place);
    // A tree of 1 + 20 + 400 ideas; a leaf added below one of the middle ideas and taken back.
    LiveDocument doc;
    LayeredNode *parent = doc.documentNode();
    IdeaNode *central = doc.addIdea();
    central->setCentralIdea_p(0, true, false);
    QVector<IdeaNode *> middle;
    for (int i = 0; i < 20; ++i) {
        IdeaNode *branch = doc.addIdea();
        branch->setPosition_p(0, Vec2D(300, i * 400), false, false);
        LinkNode::addLinkBetween(parent, 0, central->id(), branch->id());
        middle.append(branch);
        for (int j = 0; j < 20; ++j) {
            IdeaNode *leaf = doc.addIdea();
            leaf->setPosition_p(0, Vec2D(600, i * 400 + j * 20), false, false);
            leaf->setTitle(QStringLiteral("a leaf"));
            LinkNode::addLinkBetween(parent, 0, branch->id(), leaf->id());
        }
    }
    doc.checkConsistency(true);
    DocumentUndoStack *stack = doc.undoStack();
    stack->clear();
    IdeaNode *branch = middle.at(7);
    IdeaNode *added = nullptr;
    {
        const Velto::VeltoUtil::OperationHandle handle = parent->operationHandle(QStringLiteral("add"));
        added = IdeaNode::addTextIdea(parent, 0, place);
        LinkNode::addLinkBetween(parent, 0, branch->id(), added->id());
        added->setTitle(QStringLiteral("rivers and lakes"));
    }
    const QString addedId = added->id().toString();
    const int before = central->subtreeWordCount(0);
    // The leaf's coming and going renumbers the branch's children after it, nothing outside the branch.
    const auto numbersRead = [parent] { markNumbersRead(parent); };
    const auto staleOutsideTheBranch = [parent, branch] {
        int stale = 0;
        for (Node *child : parent->childNodes()) {
            IdeaNode *idea = IdeaNode::toIdeaNode(child);
            if (idea && idea->state() != Node::Deleted && idea != branch && idea->parentIdea(0) != branch)
                stale += idea->isHeadingIdStale(0) ? 1 : 0;
        }
        return stale;
    };
    // The branch's last child, after the leaf.
    IdeaNode *later = nullptr;
    for (Node *child : parent->childNodes()) {
        IdeaNode *idea = IdeaNode::toIdeaNode(child);
        if (idea && idea->parentIdea(0) == branch && (!later || idea->priority(0) > later->priority(0)))
            later = idea;
    }
    QVERIFY(later && later != added);
    for (int round = 0; round < 2; ++round) {
        // Taking the leaf away and bringing it back walked the whole tree of 421 ideas each time.
        quint64 walked = DocumentObj::ideasVisitedAfterSteps();
        numbersRead();
        stack->undo();
        QCOMPARE(DocumentObj::ideasVisitedAfterSteps(), walked);
        // Before, every idea of the tree was marked.
        QCOMPARE(staleOutsideTheBranch(), 0);
        QVERIFY(later->isHeadingIdStale(0));
        compareWithFullPass(doc, 2 * round);
        QCOMPARE(central->subtreeWordCount(0), before - 3);
        numbersRead();
        stack->redo();
        QCOMPARE(DocumentObj::ideasVisitedAfterSteps(), walked);
        QCOMPARE(staleOutsideTheBranch(), 0);
        QVERIFY(later->isHeadingIdStale(0));
        compareWithFullPass(doc, 2 * round + 1);
        QCOMPARE(central->subtreeWordCount(0), before);
        IdeaNode *back = IdeaNode::toIdeaNode(parent->childById(QUuid::fromString(addedId)));
        QVERIFY(back);
        QCOMPARE(back->priority(0), 11);
        QCOMPARE(back->level(0), 3);
    }
}

void TestDocumentConsistency::stepsOfWordsOrPositionsLeaveTheRestOfTheTreeAlone()
{
    LiveDocument doc;
    LayeredNode *parent = doc.documentNode();
    IdeaNode *central = doc.addIdea();
    central->setCentralIdea_p(0, true, false);
    central->setPosition_p(0, Vec2D(0, 0), false, false);
    IdeaNode *left = doc.addIdea();
    IdeaNode *right = doc.addIdea();
    left->setPosition_p(0, Vec2D(-200, 0), false, false);
    right->setPosition_p(0, Vec2D(200, 0), false, false);
    LinkNode::addLinkBetween(parent, 0, central->id(), left->id());
    LinkNode::addLinkBetween(parent, 0, central->id(), right->id());
    doc.checkConsistency(true);
    doc.undoStack()->clear();
    const int leftPriority = left->priority(0);
    const int rightPriority = right->priority(0);
    QVERIFY(leftPriority != rightPriority);
    // A priority no step records, as only a damaged file leaves it: a walk of the tree mends it.
    const auto damage = [&] { right->setPriority_p(0, 9); };
    DocumentUndoStack *stack = doc.undoStack();
    const auto undoAll = [stack] { undoToTheStart(stack); };
    const auto redoAll = [stack] { redoToTheEnd(stack); };

    // A new title: its words and the counts above it, and nothing of the order.
    {
        const Velto::VeltoUtil::OperationHandle handle = parent->operationHandle(QStringLiteral("title"));
        left->setTitle(QStringLiteral("Rivers and lakes"));
    }
    damage();
    undoAll();
    QCOMPARE(left->title(), QString());
    QCOMPARE(right->priority(0), 9);
    redoAll();
    QCOMPARE(left->title(), QStringLiteral("Rivers and lakes"));
    QCOMPARE(right->priority(0), 9);
    QCOMPARE(left->wordCount(), 3);
    QCOMPARE(central->subtreeWordCount(0), central->wordCount() + left->wordCount() + right->wordCount());
    stack->clear();

    // A move orders the siblings of its tree again.
    left->setPosition(0, Vec2D(-210, 10), false, false);
    damage();
    undoAll();
    QCOMPARE(left->priority(0), leftPriority);
    QCOMPARE(right->priority(0), rightPriority);
    stack->clear();

    // Swapped places swap the order, and back.
    {
        const Velto::VeltoUtil::OperationHandle handle = parent->operationHandle(QStringLiteral("swap"));
        left->setPosition(0, Vec2D(200, 30), false, false);
        right->setPosition(0, Vec2D(-200, 30), false, false);
    }
    undoAll();
    QCOMPARE(left->priority(0), leftPriority);
    QCOMPARE(right->priority(0), rightPriority);
    redoAll();
    QCOMPARE(left->priority(0), rightPriority);
    QCOMPARE(right->priority(0), leftPriority);
}

void TestDocumentConsistency::aMoveSortsOnlyTheOrderItCanChange_data()
{
    QTest::addColumn<QString>("moved");
    QTest::addColumn<Vec2D>("to");
    QTest::addColumn<bool>("reordered");
    // The tree: central (0,0); left (-200,0); right (200,0) with children up (300,-50) and down (300,50).
    QTest::newRow("a leaf nudged") << "left" << Vec2D(-210, 10) << false;
    QTest::newRow("a leaf past its sibling") << "left" << Vec2D(-60, -300) << true;
    QTest::newRow("a child past its sibling") << "down" << Vec2D(300, -90) << true;
    QTest::newRow("a parent nudged") << "right" << Vec2D(210, -10) << false;
    QTest::newRow("a parent past its children") << "right" << Vec2D(400, 300) << true;
}

void TestDocumentConsistency::aMoveSortsOnlyTheOrderItCanChange()
{
    QFETCH(QString, moved);
    QFETCH(Vec2D, to);
    QFETCH(bool, reordered);
    LiveDocument doc;
    LayeredNode *parent = doc.documentNode();
    QHash<QString, IdeaNode *> ideas;
    const auto add = [&](const QString &name, const Vec2D &at) {
        IdeaNode *idea = doc.addIdea();
        idea->setPosition_p(0, at, false, false);
        ideas.insert(name, idea);
        return idea;
    };
    IdeaNode *central = add(QStringLiteral("central"), Vec2D(0, 0));
    central->setCentralIdea_p(0, true, false);
    IdeaNode *left = add(QStringLiteral("left"), Vec2D(-200, 0));
    IdeaNode *right = add(QStringLiteral("right"), Vec2D(200, 0));
    IdeaNode *up = add(QStringLiteral("up"), Vec2D(300, -50));
    IdeaNode *down = add(QStringLiteral("down"), Vec2D(300, 50));
    // A leaf far from every move, whose priority only a walk of the whole tree looks at.
    IdeaNode *far = add(QStringLiteral("far"), Vec2D(-300, 0));
    IdeaNode *farSibling = add(QStringLiteral("farSibling"), Vec2D(-300, 60));
    LinkNode::addLinkBetween(parent, 0, central->id(), left->id());
    LinkNode::addLinkBetween(parent, 0, central->id(), right->id());
    LinkNode::addLinkBetween(parent, 0, right->id(), up->id());
    LinkNode::addLinkBetween(parent, 0, right->id(), down->id());
    IdeaNode *farParent = moved == QLatin1String("left") ? central : left;
    if (farParent == central) {
        // Left is moved: the far leaves hang below a third child of the central idea instead.
        farParent = add(QStringLiteral("farParent"), Vec2D(-100, -200));
        LinkNode::addLinkBetween(parent, 0, central->id(), farParent->id());
    }
    LinkNode::addLinkBetween(parent, 0, farParent->id(), far->id());
    LinkNode::addLinkBetween(parent, 0, farParent->id(), farSibling->id());
    doc.checkConsistency(true);
    DocumentUndoStack *stack = doc.undoStack();
    stack->clear();
    const QStringList before = consistencyState(doc);
    const int farPriority = far->priority(0);

    IdeaNode *idea = ideas.value(moved);
    const Vec2D from = idea->xy(0);
    {
        const Velto::VeltoUtil::OperationHandle handle = parent->operationHandle(QStringLiteral("move"));
        idea->setPosition(0, to, false, false);
    }
    const auto undoAll = [stack] { undoToTheStart(stack); };
    const auto redoAll = [stack] { redoToTheEnd(stack); };
    undoAll();
    QCOMPARE(idea->xy(0).x, from.x);
    compareWithFullPass(doc, 1);
    QCOMPARE(consistencyState(doc), before);
    redoAll();
    QCOMPARE(idea->xy(0).x, to.x);
    compareWithFullPass(doc, 2);
    QCOMPARE(consistencyState(doc) != before, reordered);

    // A priority no step records, as only a damaged file leaves it: the far leaves, whose order no
    // move here can change, are not sorted again even where the step changed the order.
    far->setPriority_p(0, 9);
    undoAll();
    QCOMPARE(far->priority(0), 9);
    redoAll();
    QCOMPARE(far->priority(0), 9);
    far->setPriority_p(0, farPriority);
}

void TestDocumentConsistency::aMoveRenumbersOnlyBelowItsParent_data()
{
    // Leaves of the moved idea's branch that are images, and whether the whole tree is walked.
    QTest::addColumn<QVector<int>>("images");
    QTest::addColumn<bool>("wholeTree");
    QTest::newRow("text ideas") << QVector<int>() << false;
    QTest::newRow("an image that keeps its place") << QVector<int> { 19 } << false;
    // Image numbers run in the order of the whole tree: two images that change places shift them.
    QTest::newRow("images that change places") << QVector<int> { 2, 10 } << true;
}

void TestDocumentConsistency::aMoveRenumbersOnlyBelowItsParent()
{
    QFETCH(QVector<int>, images);
    QFETCH(bool, wholeTree);
    LiveDocument doc;
    LayeredNode *parent = doc.documentNode();
    IdeaNode *central = doc.addIdea();
    central->setCentralIdea_p(0, true, false);
    central->setPosition_p(0, Vec2D(0, 0), false, false);
    // Two branches of twenty leaves, each leaf in a column beside its branch.
    QVector<QVector<IdeaNode *>> leaves(2);
    for (int side = 0; side < 2; ++side) {
        const double x = side == 0 ? -300 : 300;
        IdeaNode *branch = doc.addIdea();
        branch->setPosition_p(0, Vec2D(x, 0), false, false);
        LinkNode::addLinkBetween(parent, 0, central->id(), branch->id());
        for (int i = 0; i < 20; ++i) {
            IdeaNode *leaf = doc.addIdea();
            leaf->setPosition_p(0, Vec2D(2 * x, i * 40 - 400), false, false);
            LinkNode::addLinkBetween(parent, 0, branch->id(), leaf->id());
            leaves[side].append(leaf);
        }
    }
    for (const int image : qAsConst(images))
        leaves[0].at(image)->convert(IdeaNode::ImageIdea);
    doc.checkConsistency(true);
    DocumentUndoStack *stack = doc.undoStack();
    stack->clear();
    const auto numbersRead = [parent] { markNumbersRead(parent); };
    const auto staleOnTheOtherBranch = [&leaves] {
        int stale = 0;
        for (const IdeaNode *leaf : qAsConst(leaves[1]))
            stale += leaf->isHeadingIdStale(0) ? 1 : 0;
        return stale;
    };
    IdeaNode *moved = leaves[0].at(2);
    const int priority = moved->priority(0);
    {
        const Velto::VeltoUtil::OperationHandle handle = parent->operationHandle(QStringLiteral("move"));
        moved->setPosition(0, Vec2D(-600, 300), false, false);
    }
    // Taken back and made again: past fifteen of its siblings.
    undoToTheStart(stack);
    redoToTheEnd(stack);
    const int movedPriority = moved->priority(0);
    QCOMPARE(qAbs(movedPriority - priority), 15);
    for (const bool undoing : { true, false }) {
        numbersRead();
        undoing ? undoToTheStart(stack) : redoToTheEnd(stack);
        QCOMPARE(moved->priority(0), undoing ? priority : movedPriority);
        QVERIFY(leaves[0].at(3)->isHeadingIdStale(0));
        QCOMPARE(staleOnTheOtherBranch(), wholeTree ? 20 : 0);
        compareWithFullPass(doc, undoing ? 1 : 2);
    }
}

void TestDocumentConsistency::cleanUpRemovesOnlyImagesNothingNames()
{
    LiveDocument doc;
    const QString shown = doc.addData(QStringLiteral("shown.png"), "1");
    const QString linked = doc.addData(QStringLiteral("linked.jpg"), "2");
    const QString inHyperlink = doc.addData(QStringLiteral("elsewhere.png"), "3");
    const QString data = doc.addData(QStringLiteral("notes.bin"), "4");
    const QString unused = doc.addData(QStringLiteral("unused.png"), "5");
    IdeaNode *text = doc.addIdea();
    text->setText_p(
        QStringLiteral("<p><img src=\"%1\"/> and <a href=\"%2\">a link</a></p>").arg(shown, linked));
    IdeaNode *hyperlink = doc.addIdea(2825);
    hyperlink->setText_p(QStringLiteral("<img src=\"%1\">").arg(inHyperlink));
    doc.undoStack()->clear();
    Node *resources = doc.resourcesNode();
    QCOMPARE(resources->childNodes().size(), 5);

    doc.cleanUp();
    QStringList left;
    for (Node *child : resources->childNodes()) {
        if (child->state() != Node::Deleted)
            left.append(child->title());
    }
    QCOMPARE(left, (QStringList { shown, linked, inHyperlink, data }));
    QCOMPARE(doc.undoStack()->count(), 1);
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("remove unneeded resources"));
    doc.undoStack()->undo();
    QVERIFY(BlobNode::findBlobByTitle(doc.documentNode(), unused));
}

void TestDocumentConsistency::cleanUpWithEverythingUsedRecordsNothing()
{
    LiveDocument doc;
    const QString name = doc.addData(QStringLiteral("shown.png"), "1");
    doc.addIdea()->setText_p(QStringLiteral("<img src=\"%1\">").arg(name));
    doc.undoStack()->clear();
    doc.cleanUp();
    QCOMPARE(doc.undoStack()->count(), 0);
    QCOMPARE(doc.resourcesNode()->childNodes().size(), 1);
}

void TestDocumentConsistency::titleOfTheFirstCentralIdea()
{
    LiveDocument doc;
    doc.setCaption(QStringLiteral("Untitled"));
    IdeaNode *idea = doc.addIdea();
    idea->setTitle_p(QStringLiteral("Rivers"));
    QCOMPARE(doc.documentTitle(), QStringLiteral("Untitled"));
    idea->setCentralIdea_p(0, true, false);
    QCOMPARE(doc.documentTitle(), QStringLiteral("Rivers"));
}

DOCUMENT_TEST_MAIN(TestDocumentConsistency)
#include "tst_documentconsistency.moc"
