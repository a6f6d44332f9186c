#include "document/ideas/ideatrees.h"
#include "document/testdocument.h"

#include "document/undo/operationhandle.h"

#include <QtTest/QTest>

#include <algorithm>
#include <cmath>

using namespace Velto::Document;
using namespace IdeaTrees;
using Velto::VeltoUtil::OperationHandle;

namespace {

const QString square = QStringLiteral("square");

QMatrix sized(double width, double height)
{
    return QMatrix(width, 0, 0, height, 0, 0);
}

QByteArray text(const Vec2D &v)
{
    return QByteArray::number(v.x) + ", " + QByteArray::number(v.y);
}

QVector<Vec2D> positions(const QVector<IdeaNode *> &ideas)
{
    QVector<Vec2D> list;
    for (const IdeaNode *idea : ideas)
        list.append(idea->xy(0));
    return list;
}

// A central idea at (500, 300) with three children of different sizes, the middle one with two
// children of its own, each with three: twelve ideas in all. Positions are
// scattered so that an arrangement has something to do.
QVector<IdeaNode *> buildTree(LiveDocument &doc, int layout, int orientation = 1)
{
    QVector<IdeaNode *> ideas;
    IdeaNode *central = addCentral(doc, Vec2D(500, 300), layout, orientation, square, sized(160, 80));
    ideas.append(central);
    for (int i = 0; i < 3; ++i) {
        IdeaNode *child = addChild(
            doc, central, Vec2D(100 + 300 * i, 700 - 10 * i), square, sized(80 + 20 * i, 40 + 10 * i));
        ideas.append(child);
        if (i != 1)
            continue;
        for (int j = 0; j < 2; ++j) {
            IdeaNode *grandchild
                = addChild(doc, child, Vec2D(300 + 150 * j, 900 + 7 * j), square, sized(90, 30));
            ideas.append(grandchild);
            for (int k = 0; k < 3; ++k)
                ideas.append(addChild(
                    doc, grandchild, Vec2D(200 + 100 * k + 50 * j, 1100 + k), square, sized(50 + k * 5, 30)));
        }
    }
    doc.undoStack()->clear();
    return ideas;
}

// The square of each idea, for overlap checks.
QVector<QRectF> rects(const QVector<IdeaNode *> &ideas)
{
    QVector<QRectF> list;
    for (const IdeaNode *idea : ideas)
        list.append(idea->rect(0, true));
    return list;
}

bool anyOverlap(const QVector<QRectF> &list)
{
    for (int i = 0; i < list.size(); ++i) {
        for (int j = i + 1; j < list.size(); ++j) {
            if (list.at(i).intersects(list.at(j)))
                return true;
        }
    }
    return false;
}

} // namespace

class TestIdeaLayouts : public QObject
{
    Q_OBJECT

private slots:
    void simpleListsAndUnknownLayoutsMoveNothing_data();
    void simpleListsAndUnknownLayoutsMoveNothing();
    void aSingleIdeaStaysUnderEveryLayout_data();
    void aSingleIdeaStaysUnderEveryLayout();
    void tidyTreesPutAChildOneGapAway_data();
    void tidyTreesPutAChildOneGapAway();
    void everyLayoutIsOneStepThatUndoRestores_data();
    void everyLayoutIsOneStepThatUndoRestores();
    void topDownCentresParentsOverTheirChildren();
    void collapsedIdeasMakeNoRoom();
    void starFollowsTheOrientationAndCarriesHiddenIdeas();
    void ideasBehindAHiddenLinkMoveWithTheirParent();
    void twoSidedLayoutsSplitTheChildren_data();
    void twoSidedLayoutsSplitTheChildren();
    void arrangingWithALayoutGivesItToTheSubtree();
    void expandingASubtreeHiddenInItsIdeaArrangesIt();
};

void TestIdeaLayouts::simpleListsAndUnknownLayoutsMoveNothing_data()
{
    QTest::addColumn<int>("layout");
    QTest::newRow("simple list left") << 5;
    QTest::newRow("simple list right") << 6;
    QTest::newRow("simple list alternating") << 7;
    QTest::newRow("unknown") << 42;
}

void TestIdeaLayouts::simpleListsAndUnknownLayoutsMoveNothing()
{
    QFETCH(int, layout);
    LiveDocument doc;
    const QVector<IdeaNode *> ideas = buildTree(doc, layout);
    const QVector<Vec2D> before = positions(ideas);
    ideas.first()->autoArrange(0, layout, OperationHandle(), true);
    QCOMPARE(positions(ideas), before);
    // Nothing moved, so nothing was recorded.
    QCOMPARE(doc.undoStack()->count(), 0);
}

void TestIdeaLayouts::aSingleIdeaStaysUnderEveryLayout_data()
{
    QTest::addColumn<int>("layout");
    for (int layout = 0; layout <= 9; ++layout)
        QTest::addRow("layout %d", layout) << layout;
}

void TestIdeaLayouts::aSingleIdeaStaysUnderEveryLayout()
{
    QFETCH(int, layout);
    LiveDocument doc;
    IdeaNode *alone = addCentral(doc, Vec2D(12.5, -7.25), layout, 1, square, sized(70, 30));
    doc.undoStack()->clear();
    alone->autoArrange(0, OperationHandle(), true);
    QCOMPARE(alone->xy(0), Vec2D(12.5, -7.25));
    QCOMPARE(alone->layoutPosition(), Vec2D());
}

void TestIdeaLayouts::tidyTreesPutAChildOneGapAway_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<Vec2D>("expected");
    // The central idea is 160 by 80, the child 100 by 60; the gap between levels is 50.
    QTest::newRow("top-down") << 1 << Vec2D(500, 300 + 40 + 50 + 30);
    QTest::newRow("bottom-up") << 2 << Vec2D(500, 300 - 40 - 50 - 30);
    QTest::newRow("left to right") << 3 << Vec2D(500 + 80 + 50 + 50, 300);
    QTest::newRow("right to left") << 4 << Vec2D(500 - 80 - 50 - 50, 300);
}

void TestIdeaLayouts::tidyTreesPutAChildOneGapAway()
{
    QFETCH(int, layout);
    QFETCH(Vec2D, expected);
    LiveDocument doc;
    IdeaNode *central = addCentral(doc, Vec2D(500, 300), layout, 1, square, sized(160, 80));
    IdeaNode *child = addChild(doc, central, Vec2D(-1000, 20), square, sized(100, 60));
    doc.undoStack()->clear();
    central->autoArrange(0, OperationHandle(), true);
    QCOMPARE(central->xy(0), Vec2D(500, 300));
    QVERIFY2(child->xy(0) == expected, text(child->xy(0)));
}

void TestIdeaLayouts::everyLayoutIsOneStepThatUndoRestores_data()
{
    QTest::addColumn<int>("layout");
    for (int layout : { 0, 1, 2, 3, 4, 8, 9 })
        QTest::addRow("layout %d", layout) << layout;
}

void TestIdeaLayouts::everyLayoutIsOneStepThatUndoRestores()
{
    QFETCH(int, layout);
    LiveDocument doc;
    const QVector<IdeaNode *> ideas = buildTree(doc, layout);
    const QVector<Vec2D> before = positions(ideas);
    ideas.first()->autoArrange(0, OperationHandle(), true);
    const QVector<Vec2D> arranged = positions(ideas);
    QVERIFY(arranged != before);
    QCOMPARE(ideas.first()->xy(0), Vec2D(500, 300));
    QVERIFY(!anyOverlap(rects(ideas)));
    for (const IdeaNode *idea : ideas)
        QCOMPARE(idea->layoutPosition(), Vec2D());
    QCOMPARE(doc.undoStack()->count(), 1);
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("auto arrange"));

    doc.undoStack()->undo();
    QCOMPARE(positions(ideas), before);
    doc.undoStack()->redo();
    QCOMPARE(positions(ideas), arranged);
    // A second arrangement finds everything in place.
    ideas.first()->autoArrange(0, OperationHandle(), true);
    QCOMPARE(doc.undoStack()->count(), 1);
}

void TestIdeaLayouts::topDownCentresParentsOverTheirChildren()
{
    LiveDocument doc;
    const QVector<IdeaNode *> ideas = buildTree(doc, 1);
    ideas.first()->autoArrange(0, OperationHandle(), true);
    // Children in the order of their numbers from left to right, their top edges 50 below the
    // central idea, at least 10 apart.
    const QVector<IdeaNode *> top { ideas.at(1), ideas.at(2), ideas.at(11) };
    for (int i = 0; i < top.size(); ++i)
        QCOMPARE(top.at(i)->rect(0, true).top(), 300 + 40 + 50.0);
    for (int i = 1; i < top.size(); ++i) {
        QVERIFY(top.at(i)->rect(0, true).left() - top.at(i - 1)->rect(0, true).right() >= 10 - 1e-3);
        QVERIFY(top.at(i)->priority(0) > top.at(i - 1)->priority(0));
    }
    // The middle child sits over the midpoint of its two children.
    IdeaNode *middle = ideas.at(2);
    QVERIFY(std::abs(middle->xy(0).x - (ideas.at(3)->xy(0).x + ideas.at(7)->xy(0).x) / 2) < 1e-3);
}

void TestIdeaLayouts::collapsedIdeasMakeNoRoom()
{
    // The same tree with and without the middle child's subtree: folded away, it changes nothing for
    // the others, and under a tidy tree it is not moved.
    LiveDocument full;
    const QVector<IdeaNode *> ideas = buildTree(full, 1);
    ideas.at(2)->setSubtreeCollapsed(0, true);
    const QVector<Vec2D> hidden = positions(ideas.mid(3, 8));
    full.undoStack()->clear();
    ideas.first()->autoArrange(0, OperationHandle(), true);
    QCOMPARE(positions(ideas.mid(3, 8)), hidden);

    LiveDocument bare;
    IdeaNode *central = addCentral(bare, Vec2D(500, 300), 1, 1, square, sized(160, 80));
    QVector<IdeaNode *> children;
    for (int i = 0; i < 3; ++i)
        children.append(addChild(
            bare, central, ideas.at(i == 2 ? 11 : i + 1)->xy(0), square, sized(80 + 20 * i, 40 + 10 * i)));
    central->autoArrange(0, OperationHandle(), true);
    QCOMPARE(positions({ ideas.at(1), ideas.at(2), ideas.at(11) }), positions(children));

    // Right after expanding, the collapsed ones count again.
    ideas.first()->autoArrange(0, OperationHandle(), false);
    QVERIFY(positions(ideas.mid(3, 8)) != hidden);
}

void TestIdeaLayouts::starFollowsTheOrientationAndCarriesHiddenIdeas()
{
    for (int orientation : { 1, 2 }) {
        LiveDocument doc;
        const QVector<IdeaNode *> ideas = buildTree(doc, 0, orientation);
        IdeaNode *central = ideas.first();
        IdeaNode *middle = ideas.at(2);
        middle->setSubtreeCollapsed(0, true);
        // The hidden subtree's shape relative to its visible ancestor.
        const Vec2D offset = ideas.at(3)->xy(0) - middle->xy(0);
        const double spanBelow = ideas.at(3)->xy(0).distanceTo(ideas.at(10)->xy(0));
        doc.undoStack()->clear();
        central->autoArrange(0, OperationHandle(), true);

        // The first child starts just past straight up, on the orientation's side.
        const QVector<IdeaNode *> top { ideas.at(1), ideas.at(2), ideas.at(11) };
        IdeaNode *firstChild = nullptr;
        for (IdeaNode *child : top)
            firstChild = child->priority(0) == 1 ? child : firstChild;
        QVERIFY(firstChild);
        const Vec2D first = firstChild->xy(0) - central->xy(0);
        QVERIFY2(first.y < 0 && (orientation == 1 ? first.x > 0 : first.x < 0), text(first));
        // The children stand on one ring.
        const double ring = first.length();
        for (IdeaNode *child : top)
            QVERIFY(std::abs((child->xy(0) - central->xy(0)).length() - ring) < 1e-3);
        // The hidden ideas moved with their ancestor, turned but not bent.
        QVERIFY(std::abs((ideas.at(3)->xy(0) - middle->xy(0)).length() - offset.length()) < 1e-2);
        QVERIFY(std::abs(ideas.at(3)->xy(0).distanceTo(ideas.at(10)->xy(0)) - spanBelow) < 1e-2);
    }
}

void TestIdeaLayouts::ideasBehindAHiddenLinkMoveWithTheirParent()
{
    LiveDocument doc;
    const QVector<IdeaNode *> ideas = buildTree(doc, 0);
    IdeaNode *middle = ideas.at(2);
    IdeaNode *behind = ideas.at(3);
    LinkNode *hidden = behind->parentLink(0);
    QVERIFY(hidden);
    hidden->setVisible_p(0, false);
    const Vec2D offset = behind->xy(0) - middle->xy(0);
    const Vec2D middleBefore = middle->xy(0);
    ideas.first()->autoArrange(0, OperationHandle(), true);
    QVERIFY(middle->xy(0) != middleBefore);
    QVERIFY(std::abs((behind->xy(0) - middle->xy(0)).length() - offset.length()) < 1e-2);
}

void TestIdeaLayouts::twoSidedLayoutsSplitTheChildren_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<Vec2D>("start");
    QTest::addColumn<Vec2D>("step");
    QTest::addColumn<QVector<Vec2D>>("expected");
    // The central idea and its four children measure 100 by 40 each.
    // Sideways: as a left-to-right tree the children stand at y -75, -25, 25, 75 (40 high, 10 apart);
    // the lower two turn to the left at -25 and -75, then all move down a quarter of the spread (37.5).
    const double right = 50 + 50 + 50;
    QTest::newRow("sideways") << 8 << Vec2D(300, 0) << Vec2D(0, 100)
                              << QVector<Vec2D> { Vec2D(right, -37.5), Vec2D(right, 12.5),
                                     Vec2D(-right, 12.5), Vec2D(-right, -37.5) };
    // Sandwich: top-down the children stand at x -165, -55, 55, 165; the right two go below and 165 to
    // the left, then all move right by a quarter of the spread (82.5).
    const double above = -(20 + 50 + 20);
    QTest::newRow("sandwich") << 9 << Vec2D(-300, -300) << Vec2D(200, 0)
                              << QVector<Vec2D> { Vec2D(-82.5, above), Vec2D(27.5, above),
                                     Vec2D(-27.5, -above), Vec2D(82.5, -above) };
}

void TestIdeaLayouts::twoSidedLayoutsSplitTheChildren()
{
    QFETCH(int, layout);
    QFETCH(Vec2D, start);
    QFETCH(Vec2D, step);
    QFETCH(QVector<Vec2D>, expected);
    LiveDocument doc;
    const QMatrix matrix = sized(100, 40);
    IdeaNode *central = addCentral(doc, Vec2D(0, 0), layout, 1, square, matrix);
    QVector<IdeaNode *> children;
    for (int i = 0; i < 4; ++i)
        children.append(addChild(doc, central, start + step * i, square, matrix));
    doc.undoStack()->clear();
    central->autoArrange(0, OperationHandle(), true);
    QCOMPARE(positions(children), expected);
}

void TestIdeaLayouts::arrangingWithALayoutGivesItToTheSubtree()
{
    LiveDocument doc;
    const QVector<IdeaNode *> ideas = buildTree(doc, 0);
    const QVector<Vec2D> before = positions(ideas);
    ideas.first()->autoArrangeWithLayout(0, 1, OperationHandle(), true);
    for (const IdeaNode *idea : ideas)
        QCOMPARE(idea->subtreeLayout(0), 1);
    QCOMPARE(doc.undoStack()->count(), 1);
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("auto arrange"));
    // The children took places in their order, which the new layout reads from left to right.
    QVector<IdeaNode *> top { ideas.at(1), ideas.at(2), ideas.at(11) };
    std::sort(
        top.begin(), top.end(), [](const IdeaNode *a, const IdeaNode *b) { return a->xy(0).x < b->xy(0).x; });
    QCOMPARE(top.at(0)->priority(0), 1);
    QCOMPARE(top.at(2)->priority(0), 3);

    doc.undoStack()->undo();
    QCOMPARE(positions(ideas), before);
    for (const IdeaNode *idea : ideas)
        QCOMPARE(idea->subtreeLayout(0), 0);
}

void TestIdeaLayouts::expandingASubtreeHiddenInItsIdeaArrangesIt()
{
    LiveDocument doc;
    IdeaNode *central = addCentral(doc, Vec2D(0, 0), 1, 1, square, sized(100, 40));
    IdeaNode *parent = addChild(doc, central, Vec2D(0, 200), square, sized(100, 40));
    IdeaNode *inside = addChild(doc, parent, Vec2D(10, 205), square, sized(60, 30));
    parent->setSubtreeCollapsed(0, true);
    parent->expandSubtree(0, true, false);
    QVERIFY(!inside->isCollapsed(0));
    QCOMPARE(inside->xy(0), Vec2D(0, 200 + 20 + 50 + 15));

    // A subtree already out in the open stays where it is.
    IdeaNode *outside = addChild(doc, central, Vec2D(400, 200), square, sized(100, 40));
    IdeaNode *far = addChild(doc, outside, Vec2D(700, 600), square, sized(60, 30));
    outside->setSubtreeCollapsed(0, true);
    outside->expandSubtree(0, true, false);
    QCOMPARE(far->xy(0), Vec2D(700, 600));
}

DOCUMENT_TEST_MAIN(TestIdeaLayouts)
#include "tst_idealayouts.moc"
