/*
 * Exercises mouse, hover and drop input on the idea items of a mind map canvas, checking the
 * effect in the document model rather than on screen. Each test builds its own MapEditFixture,
 * places ideas at fixed scene coordinates, sends synthetic events through the view or straight to
 * an item, then reads links, selection, shape, scale or undo text back. View options are the
 * exception to this isolation: they are reached through a static call and must be registered
 * before the first test runs.
 */
#include "document/ideas/ideanode.h"
#include "foundation/kernel/enums.h"
#include "mapview/mapeditfixture.h"
#include "mapview/mapeditinput.h"
#include "mapview/canvas/canvaslinknode.h"
#include "mapview/view/mmviewoptionscontainer.h"
#include "shapes/shape.h"
#include "widgets/animation/countdownmousecursor.h"

#include <QCursor>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneHoverEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace Velto::MMView;
using Velto::Document::IdeaNode;
using Velto::UIUtil::Vec2D;

namespace {

// Delivers the event directly to the item, so no hit testing or real pointer movement decides
// which idea is entered. Tests that use the hover buttons or the tool tip call this first.
void hoverEnter(Canvas &canvas, CanvasIdeaNode *item)
{
    QGraphicsSceneHoverEvent event(QEvent::GraphicsSceneHoverEnter);
    event.setScenePos(item->scenePos());
    event.setPos(QPointF(0, 0));
    canvas.sendEvent(item, &event);
}

// Returns whether the item took the drop. The item must already be in the canvas, since the event
// is sent through it.
bool drop(Canvas &canvas, CanvasIdeaNode *item, QMimeData *data)
{
    QGraphicsSceneDragDropEvent event(QEvent::GraphicsSceneDrop);
    event.setMimeData(data);
    event.setProposedAction(Qt::CopyAction);
    event.setPossibleActions(Qt::CopyAction);
    // Qt events start out accepted, so without this a drop that nobody handled would also return
    // true.
    event.ignore();
    canvas.sendEvent(item, &event);
    return event.isAccepted();
}

} // namespace

// Qt Test runs the private slots in declaration order, with initTestCase first. A slot ending in
// _data supplies the rows for the slot of the same name, which then runs once per row.
class TestCanvasIdeaNodeInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Velto::MMViewOptionsUI::registerMMViewOptions(); }
    void shiftClickLinksTheSelectedIdeasToTheClickedOne();
    void restingOnAnIdeaLinksAfterTheHoverTime();
    void releasingOnAnIdeaInStickyModeCollectsIt();
    void hoverToLinkArmsNothing_data();
    void hoverToLinkArmsNothing();
    void textIdeasGetAToolTip_data();
    void textIdeasGetAToolTip();
    void aDroppedPictureBecomesTheImageShape();
    void plusButtonEnlargesTheIdea();
    void theBranchButtonCollapsesAndExpands();
};

void TestCanvasIdeaNodeInput::shiftClickLinksTheSelectedIdeasToTheClickedOne()
{
    MapEditFixture map;
    IdeaNode *a = map.idea("A", QPointF(800, 1000));
    IdeaNode *b = map.idea("B", QPointF(1000, 800));
    IdeaNode *target = map.idea("T", QPointF(1200, 1000));
    a->setSelected(true);
    b->setSelected(true);

    mapEditMouse(map.view, QEvent::MouseButtonPress, QPointF(1200, 1000), Qt::LeftButton, Qt::LeftButton,
        Qt::ShiftModifier);
    // Checked between press and release because linking works from the selection: if the press
    // moved the selection to the clicked idea, the release would have no A and B left to link.
    QVERIFY(a->isSelected() && b->isSelected() && !target->isSelected());
    mapEditMouse(map.view, QEvent::MouseButtonRelease, QPointF(1200, 1000), Qt::LeftButton, Qt::NoButton,
        Qt::ShiftModifier);
    QCOMPARE(map.linkCount(), 2);
    QVERIFY(a->isLinkedTo(0, target));
    QVERIFY(b->isLinkedTo(0, target));
    // With several ideas selected the clicked one becomes the parent of each.
    QCOMPARE(a->parentIdea(0), target);
    QCOMPARE(b->parentIdea(0), target);
}

void TestCanvasIdeaNodeInput::restingOnAnIdeaLinksAfterTheHoverTime()
{
    MapEditFixture map;
    // The option is not part of the fixture, so each test that depends on the hover time sets its
    // own value instead of relying on what an earlier test left.
    Velto::MMViewOptionsUI::mmViewOptions()->setLinkHoverTime(10);
    IdeaNode *dragged = map.idea("Dragged", QPointF(800, 1000));
    IdeaNode *target = map.idea("Target", QPointF(1000, 1000));
    dragged->setSelected(true);

    mapEditDrag(map.view, QPointF(800, 1000), QPointF(995, 1000), 8);
    CanvasIdeaNode *item = map.item(dragged);
    QCOMPARE(item->hoverTargetIdea(), map.item(target));
    Velto::UIUtil::CountdownMouseCursor *countdown = item->hoverCountdown();
    QVERIFY(countdown && countdown->isRunning());
    // 1000 ms in ticks of 10 ms.
    int ticks = 0;
    // Calling the timeout handler directly replaces a real one second wait. The limit of 1000
    // ticks, ten times what is expected, keeps a countdown that never stops from hanging the test.
    while (countdown->isRunning() && ticks < 1000) {
        countdown->handleTimerTimeout();
        ++ticks;
    }
    QCOMPARE(ticks, 100);
    QCOMPARE(map.linkCount(), 1);
    // The link runs from the idea rested on to the dragged one, the reverse of the shift-click
    // case, where the selected ideas link to the clicked one.
    QVERIFY(target->isLinkedTo(0, dragged));
    QVERIFY(!item->hoverTargetIdea());
    // The button is still down when the countdown links the ideas, so the later release must not
    // add a second link.
    mapEditMouse(map.view, QEvent::MouseButtonRelease, QPointF(995, 1000), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(map.linkCount(), 1);
}

void TestCanvasIdeaNodeInput::releasingOnAnIdeaInStickyModeCollectsIt()
{
    MapEditFixture map;
    Velto::MMViewOptionsUI::mmViewOptions()->setLinkHoverTime(0);
    IdeaNode *note = map.idea("Note", QPointF(700, 1000));
    IdeaNode *board = map.idea("Board", QPointF(1000, 1000));
    map.canvas.setMode(CanvasStateRoot::StickyIdeasMode);
    note->setSelected(true);

    mapEditDrag(map.view, QPointF(700, 1000), QPointF(990, 1000), 8);
    mapEditMouse(map.view, QEvent::MouseButtonRelease, QPointF(990, 1000), Qt::LeftButton, Qt::NoButton);
    QVERIFY(board->isLinkedTo(0, note));
    // The dropped idea loses its selection and is collapsed, while the collection records the idea
    // it was dropped on, here the board and not the note.
    QVERIFY(!note->isSelected());
    QVERIFY(note->isCollapsed(0));
    QCOMPARE(map.canvas.stickyIdeas(), QList<QUuid>({ board->id() }));

    // Each start of the mode begins a new collection.
    map.canvas.setMode(CanvasStateRoot::NormalMode);
    map.canvas.setMode(CanvasStateRoot::StickyIdeasMode);
    QVERIFY(map.canvas.stickyIdeas().isEmpty());
}

void TestCanvasIdeaNodeInput::hoverToLinkArmsNothing_data()
{
    QTest::addColumn<bool>("linked");
    QTest::addColumn<bool>("twoTargets");
    QTest::newRow("already linked") << true << false;
    QTest::newRow("two ideas under it") << false << true;
}

void TestCanvasIdeaNodeInput::hoverToLinkArmsNothing()
{
    QFETCH(bool, linked);
    QFETCH(bool, twoTargets);
    MapEditFixture map;
    Velto::MMViewOptionsUI::mmViewOptions()->setLinkHoverTime(10);
    IdeaNode *dragged = map.idea("Dragged", QPointF(700, 1000));
    IdeaNode *target = map.idea("Target", QPointF(1000, 1000));
    if (twoTargets)
        map.idea("Second", QPointF(1000, 1040));
    // Same direction as the link that resting would create, so this row checks that an existing
    // link is not duplicated.
    if (linked)
        Velto::Document::LinkNode::addLinkBetween(
            map.document.documentNode(), 0, target->id(), dragged->id());
    dragged->setSelected(true);
    // Taken before the drag because the linked row already starts with a link; comparing with zero
    // would fail there.
    const int links = map.linkCount();
    // The end point y = 1020 lies midway between the targets at 1000 and 1040, so the dragged idea
    // covers both in the two-target row.
    mapEditDrag(map.view, QPointF(700, 1000), QPointF(1000, 1020), 8);
    CanvasIdeaNode *item = map.item(dragged);
    // Either no countdown exists or one does. If one is running it is driven to its end, so that a
    // link made late would still show up in the count below.
    if (Velto::UIUtil::CountdownMouseCursor *countdown = item->hoverCountdown()) {
        for (int tick = 0; countdown->isRunning() && tick < 1000; ++tick)
            countdown->handleTimerTimeout();
    }
    QCOMPARE(map.linkCount(), links);
    QVERIFY(!item->hoverCountdown() || !item->hoverCountdown()->isRunning());
}

void TestCanvasIdeaNodeInput::textIdeasGetAToolTip_data()
{
    QTest::addColumn<int>("typeCode");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<bool>("wordCounts");
    QTest::addColumn<QString>("expected");
    // The ampersands in title and tip must come out escaped, because the tool tip is built as rich
    // text.
    QTest::newRow("with tip") << 4873 << "a & b" << false << "<b>R&amp;D</b><br>a &amp; b";
    QTest::newRow("title only") << 4873 << "" << false << "<b>R&amp;D</b>";
    QTest::newRow("central idea, word counts") << 4873 << "" << true << "<b>R&amp;D (2 words)</b>";
    QTest::newRow("hyperlink") << 2825 << "a tip" << false << "";
}

void TestCanvasIdeaNodeInput::textIdeasGetAToolTip()
{
    QFETCH(int, typeCode);
    QFETCH(QString, tip);
    QFETCH(bool, wordCounts);
    QFETCH(QString, expected);
    MapEditFixture map;
    IdeaNode *idea = map.idea("R&D", QPointF(1000, 1000), typeCode);
    idea->setTip_p(tip);
    map.canvas.setShowWordCount(wordCounts);
    hoverEnter(map.canvas, map.item(idea));
    QCOMPARE(map.item(idea)->toolTip(), expected);
    // Holds for every row, including the one that expects no tool tip text: entering the idea
    // shows its branch controls regardless.
    QVERIFY(map.item(idea)->branchControlsShown());
}

void TestCanvasIdeaNodeInput::aDroppedPictureBecomesTheImageShape()
{
    MapEditFixture map;
    IdeaNode *idea = map.idea("Text", QPointF(1000, 1000));
    QTemporaryDir dir;
    const QString png = dir.filePath("dot.png");
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(png));
    const QString shapeFile = dir.filePath("star.shape");
    QFile file(shapeFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<shape/>");
    // Closing flushes the content to disk before the drop refers to the file by its URL.
    file.close();

    QMimeData shapeData;
    shapeData.setUrls({ QUrl::fromLocalFile(shapeFile) });
    const QString shapeBefore = idea->shape() ? idea->shape()->name() : QString();
    // A local file that is not a picture must be refused and leave the shape's name as it was. An
    // idea may have no shape at all, hence the null checks around it.
    QVERIFY(!drop(map.canvas, map.item(idea), &shapeData));
    QCOMPARE(idea->shape() ? idea->shape()->name() : QString(), shapeBefore);

    QMimeData pngData;
    pngData.setUrls({ QUrl::fromLocalFile(png) });
    QVERIFY(drop(map.canvas, map.item(idea), &pngData));
    QVERIFY(idea->shape());
    QCOMPARE(idea->shape()->name(), QString("image"));
}

void TestCanvasIdeaNodeInput::plusButtonEnlargesTheIdea()
{
    MapEditFixture map;
    IdeaNode *idea = map.idea("Growing", QPointF(1000, 1000));
    // Too narrow for its title, so the button scales the idea itself rather than its font.
    idea->setTitleLocation_p(Velto::Global::Enums::TitleUnderneath);
    idea->setWMatrix_p(QMatrix(40, 0, 0, 40, 0, 0));
    CanvasIdeaNode *item = map.item(idea);
    QVERIFY(!item->fitsTitleAtUnitScale());
    map.view.viewport()->repaint();
    hoverEnter(map.canvas, item);
    // The scene point is fixed before the click, since enlarging the idea moves the button.
    const QPointF plus = item->mapToScene(item->plusButtonRect().center());
    const double before = idea->wMatrix().m11();
    const QPointF centreBefore = item->plusButtonRect().center();
    QCursor::setPos(QPoint(300, 300));
    mapEditClick(map.view, plus);
    // One click multiplies the scale by 1.1, so 40 becomes 44.
    QVERIFY(qFuzzyCompare(idea->wMatrix().m11(), before * 1.1));
    // The pointer follows the button as the idea grows.
    const QPointF shift = (item->plusButtonRect().center() - centreBefore) * map.canvas.zoom();
    // Without a shift of at least a pixel, the cursor comparison below could pass even if the
    // pointer never moved.
    QVERIFY(shift.manhattanLength() >= 1);
    QCOMPARE(QCursor::pos(), QPoint(300, 300) + QPoint(qRound(shift.x()), qRound(shift.y())));

    // Expand stops short of 20 000 units a side, whichever way the idea grows.
    for (int i = 0; i < 120; ++i)
        item->enlarge();
    const double side = std::max(item->shapeSize().width(), item->shapeSize().height());
    // The two conditions together demand the last step that still fits. A side of 19000 passes, as
    // 20900 would exceed the limit; 18000 fails, as 19800 would still have been allowed.
    QVERIFY2(side <= 20000 && side * 1.1 > 20000, qPrintable(QString::number(side)));
}

void TestCanvasIdeaNodeInput::theBranchButtonCollapsesAndExpands()
{
    MapEditFixture map;
    IdeaNode *central = map.idea("Central", QPointF(1000, 1000));
    const QList<IdeaNode *> children = map.document.addChildren(central, { 4873, 4873 });
    for (int i = 0; i < children.size(); ++i)
        children.at(i)->setPosition_p(0, Vec2D(1300, 800 + 400 * i), false, true);
    CanvasIdeaNode *item = map.item(central);
    hoverEnter(map.canvas, item);
    // One point serves both clicks, so the test also relies on the button staying under it after
    // the branch collapses.
    const QPointF button = item->mapToScene(item->subtreeButtonRect().center());

    mapEditClick(map.view, button);
    QCOMPARE(map.undoText(), QString("Collapse Branch"));
    QVERIFY(central->hasCollapsedChild(0));
    mapEditClick(map.view, button);
    QCOMPARE(map.undoText(), QString("Expand Branch"));
    QVERIFY(!central->hasCollapsedChild(0));
}

// Supplies main with an application object and runs the class. The moc include that follows is
// needed because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestCanvasIdeaNodeInput)
#include "tst_canvasideanodeinput.moc"
