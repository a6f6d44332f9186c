/*
 * Checks how commands and mouse drags on a map's canvas move, stack and resize the selected ideas.
 * Each test sets up ideas on its own fixture, selects those to be changed and then drives the view
 * or calls the canvas. Results are read from the idea in the document and from its item on the
 * canvas, which part ways while a drag is under way. The undo stack shows how a change was
 * recorded: its text names the step, its count tells how many were written, and an undo has to
 * bring the old values back.
 */
#include "document/ideas/ideanode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/ideamapstyle.h"
#include "foundation/kernel/enums.h"
#include "mapview/mapeditfixture.h"
#include "mapview/mapeditinput.h"

#include <QtTest>
#include <memory>
#include <vector>

using namespace Velto::MMView;
using Velto::Document::IdeaNode;
using Velto::UIUtil::Vec2D;

class TestCanvasMoves : public QObject
{
    Q_OBJECT

private slots:
    void draggingOneSelectedIdeaMovesAllAndWritesOnceAtTheEnd();
    void frontAndBackUseTheAtLeastRule_data();
    void frontAndBackUseTheAtLeastRule();
    void stackingNeedsExactlyOneSelectedIdea();
    void enlargeAndShrinkScaleTheSelectedIdeas();
    void enlargeAndShrinkChangeTheFontOfAFittingTitle_data();
    void enlargeAndShrinkChangeTheFontOfAFittingTitle();
};

void TestCanvasMoves::draggingOneSelectedIdeaMovesAllAndWritesOnceAtTheEnd()
{
    MapEditFixture map;
    // A stands where the drag below begins, so the press grabs it; B and C come along because they
    // are selected, while D stays unselected and must not move.
    QList<IdeaNode *> ideas { map.idea("A", QPointF(800, 900)), map.idea("B", QPointF(1000, 1100)),
        map.idea("C", QPointF(1200, 900)) };
    IdeaNode *other = map.idea("D", QPointF(1000, 700));
    for (IdeaNode *idea : ideas)
        idea->setSelected(true);
    QList<Vec2D> before;
    for (IdeaNode *idea : ideas)
        before.append(idea->xy(0));
    // A QSignalSpy cannot be copied into a list, so this vector owns them and the two pointer
    // lists sort them by signal.
    std::vector<std::unique_ptr<QSignalSpy>> owned;
    QList<QSignalSpy *> spies;
    QList<QSignalSpy *> rectSpies;
    for (IdeaNode *idea : ideas) {
        owned.push_back(std::make_unique<QSignalSpy>(idea, &IdeaNode::movedTo));
        spies.append(owned.back().get());
        owned.push_back(std::make_unique<QSignalSpy>(idea, &IdeaNode::rectChanged));
        rectSpies.append(owned.back().get());
    }
    QSignalSpy otherRect(other, &IdeaNode::rectChanged);

    // The button stays down after this call; the release is sent separately further on, so the
    // checks in between see a drag in progress.
    mapEditDrag(map.view, QPointF(800, 900), QPointF(840, 930));
    const QPointF moved = map.item(ideas.at(0))->pos() - QPointF(800, 900);
    // The mouse travels 40 + 30 = 70, but the exact offset is left open; whatever A really moved
    // becomes the measure for the other ideas.
    QVERIFY(moved.manhattanLength() > 30);
    for (int i = 0; i < ideas.size(); ++i) {
        QCOMPARE(map.item(ideas.at(i))->pos(), before.at(i).toPointF() + moved);
        QCOMPARE(ideas.at(i)->xy(0), before.at(i));
    }
    for (QSignalSpy *spy : spies)
        QCOMPARE(spy->size(), 0);
    // While dragged, each idea tells where it is dragged to as a local move.
    for (QSignalSpy *spy : rectSpies) {
        QVERIFY(!spy->isEmpty());
        QCOMPARE(spy->constLast().at(3).toBool(), true);
    }
    QCOMPARE(otherRect.size(), 0);

    // Counted after the drag but before the release, so the one extra step expected below can come
    // from nothing but the release.
    const int steps = map.document.undoStack()->count();
    mapEditMouse(map.view, QEvent::MouseButtonRelease, QPointF(840, 930), Qt::LeftButton, Qt::NoButton);
    for (int i = 0; i < ideas.size(); ++i) {
        QCOMPARE(ideas.at(i)->xy(0).toPointF(), before.at(i).toPointF() + moved);
        QVERIFY(!map.item(ideas.at(i))->isLocalMove());
    }
    for (QSignalSpy *spy : spies)
        QCOMPARE(spy->size(), 1);
    QCOMPARE(other->xy(0).toPointF(), QPointF(1000, 700));

    // The drag is one undo step, which takes every idea back.
    QCOMPARE(map.document.undoStack()->count(), steps + 1);
    QCOMPARE(map.undoText(), QString("move ideas"));
    map.document.undoStack()->undo();
    for (int i = 0; i < ideas.size(); ++i)
        QCOMPARE(ideas.at(i)->xy(0), before.at(i));
}

void TestCanvasMoves::frontAndBackUseTheAtLeastRule_data()
{
    QTest::addColumn<bool>("front");
    QTest::addColumn<double>("ownZ");
    QTest::addColumn<double>("expectedZ");
    // The neighbours stand at z 2 and 4.
    QTest::newRow("front, level with the highest") << true << 4.0 << 5.0;
    // The goal is one past the highest neighbour, 4 + 1 = 5, however far below it the idea starts.
    QTest::newRow("front, below") << true << 1.0 << 5.0;
    // 6 is already at least 5, so z is kept and not pulled down to 5.
    QTest::newRow("front, already above") << true << 6.0 << 6.0;
    QTest::newRow("back, level with the lowest") << false << 2.0 << 1.0;
    QTest::newRow("back, already below") << false << 0.0 << 0.0;
}

void TestCanvasMoves::frontAndBackUseTheAtLeastRule()
{
    QFETCH(bool, front);
    QFETCH(double, ownZ);
    QFETCH(double, expectedZ);
    MapEditFixture map;
    IdeaNode *idea = map.idea("A", QPointF(1000, 1000));
    IdeaNode *low = map.idea("Low", QPointF(1020, 1000));
    IdeaNode *high = map.idea("High", QPointF(980, 1000));
    // Left at the z of 0 that new ideas have, this one would make the lowest z 0 and the back goal
    // -1 if it counted. The expected 1 shows that ideas this far away are no neighbours.
    map.idea("Far", QPointF(1600, 1600));
    low->setZ_p(0, 2);
    high->setZ_p(0, 4);
    idea->setZ_p(0, ownZ);
    idea->setSelected(true);

    if (front)
        map.canvas.moveToFront();
    else
        map.canvas.moveToBack();
    QCOMPARE(idea->z(0), expectedZ);
    // Where z stays as it was there need be no step to name, so the text is compared just for real
    // changes.
    if (expectedZ != ownZ)
        QCOMPARE(map.undoText(), QString(front ? "move idea to front" : "move idea to back"));
}

void TestCanvasMoves::stackingNeedsExactlyOneSelectedIdea()
{
    MapEditFixture map;
    IdeaNode *a = map.idea("A", QPointF(1000, 1000));
    IdeaNode *b = map.idea("B", QPointF(1020, 1000));
    a->setSelected(true);
    b->setSelected(true);
    b->setZ_p(0, 3);
    map.canvas.moveToFront();
    map.canvas.moveToBack();
    QCOMPARE(a->z(0), 0.0);
    QCOMPARE(b->z(0), 3.0);
}

void TestCanvasMoves::enlargeAndShrinkScaleTheSelectedIdeas()
{
    MapEditFixture map;
    IdeaNode *a = map.idea("A title far too long for the idea's shape", QPointF(900, 1000));
    IdeaNode *b = map.idea("B", QPointF(1100, 1000));
    // Too narrow for the title's words, so the idea itself grows rather than its font.
    a->setTitleLocation_p(Velto::Global::Enums::TitleUnderneath);
    a->setWMatrix_p(QMatrix(20, 0, 0, 20, 0, 0));
    QVERIFY(!map.item(a)->fitsTitleAtUnitScale());
    a->setSelected(true);
    const QFont font = a->font();
    const double before = a->wMatrix().m11();
    const double untouched = b->wMatrix().m11();
    map.canvas.enlargeSelectedItems();
    // Enlarging multiplies by 1.1 and shrinking divides by it: 20 becomes 22 and then 20 again,
    // give or take rounding, hence the fuzzy comparison.
    QVERIFY(qFuzzyCompare(a->wMatrix().m11(), before * 1.1));
    map.canvas.shrinkSelectedItems();
    QVERIFY(qFuzzyCompare(a->wMatrix().m11(), before));
    QCOMPARE(a->font(), font);
    QCOMPARE(b->wMatrix().m11(), untouched);
}

void TestCanvasMoves::enlargeAndShrinkChangeTheFontOfAFittingTitle_data()
{
    // The style's size for the idea's kind, 14, is the base; the idea was made with another font.
    QTest::addColumn<bool>("enlarge");
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("expected");
    QTest::newRow("enlarge") << true << 14.0 << 15.4;
    // 20 / 1.1 is about 18.18, still above the base of 14, so the base does not come into play.
    QTest::newRow("shrink above the base") << false << 20.0 << 20 / 1.1;
    // The fraction is dropped before the division: 20.4 counts as 20 and gives 18.18, where 20.4 /
    // 1.1 would give 18.55.
    QTest::newRow("shrink divides the whole size") << false << 20.4 << 20 / 1.1;
    // 15 / 1.1 would be 13.64, below the base, so the size is held at 14.
    QTest::newRow("shrink stops at the base") << false << 15.0 << 14.0;
    QTest::newRow("shrink at the base scales the idea") << false << 14.0 << 14.0;
}

void TestCanvasMoves::enlargeAndShrinkChangeTheFontOfAFittingTitle()
{
    QFETCH(bool, enlarge);
    QFETCH(double, size);
    QFETCH(double, expected);
    MapEditFixture map;
    map.document.documentSettings()->ideaMapStyle()->setDefaultIdeaFontSize(14);
    IdeaNode *a = map.idea("Idea", QPointF(1000, 1000));
    // If the idea already had size 14, the test could not tell whether the base comes from the
    // style or from the idea's first font.
    QVERIFY(a->font().pointSize() != 14);
    a->setTitleLocation_p(Velto::Global::Enums::TitleUnderneath);
    QFont font = a->font();
    font.setPointSizeF(size);
    a->setFont_p(font);
    map.document.undoStack()->clear();
    CanvasIdeaNode *item = map.item(a);
    QVERIFY(item->fitsTitleAtUnitScale());
    a->setSelected(true);
    const QMatrix matrix = a->wMatrix();

    if (enlarge)
        map.canvas.enlargeSelectedItems();
    else
        map.canvas.shrinkSelectedItems();
    QVERIFY(qFuzzyCompare(a->font().pointSizeF(), expected));
    // Equal sizes mark the row that starts at the base: the font can shrink no further, so the
    // matrix is divided by 1.1 instead.
    if (expected == size) {
        QVERIFY(qFuzzyCompare(a->wMatrix().m11(), matrix.m11() / 1.1));
    } else {
        // The shape follows the new font, and the idea keeps the fitted matrix.
        QVERIFY(item->fitsTitleAtUnitScale());
        QCOMPARE(a->wMatrix(), item->Velto::ShapeLib::ShapeDrawData::matrix);
        QCOMPARE(map.undoText(), enlarge ? QString("Expand items") : QString("Shrink items"));
    }

    // One undo has to restore the font and the matrix together, whichever of the two the command
    // changed.
    map.document.undoStack()->undo();
    QCOMPARE(a->font().pointSizeF(), size);
    QCOMPARE(a->wMatrix(), matrix);
}

QTEST_MAIN(TestCanvasMoves)
#include "tst_canvasmoves.moc"
