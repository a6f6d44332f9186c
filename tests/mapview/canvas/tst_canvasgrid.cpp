/*
 * Checks the grid of a Canvas: which lines it makes for a rectangle and distance, when they show,
 * how they follow tilt, colour and layer, and how the 3D transition fades them. Settings go in
 * through the document's CanvasNode or the canvas slots, and the tests read the result from the
 * line and marker items of CanvasGrid. Visibility depends on two things together, the layer's grid
 * visibility and whether the canvas is in 3D. Many tests switch 3D through CanvasStateRoot, which
 * sets the state without the animation; the last one goes through the canvas and runs the whole
 * transition.
 */
#include "document/livedocument.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasgrid.h"
#include "mapview/canvas/threedtransitionanimation.h"
#include "mapview/mapeditfixture.h"

#include <QGraphicsEllipseItem>
#include <QSignalSpy>
#include <QtTest>
#include <algorithm>
#include <memory>

using namespace Velto::MMView;
using Velto::Document::CanvasNode;

namespace {

// Every line and the pivot marker are shown.
bool gridShown(CanvasGrid *grid)
{
    // A grid without lines counts as not shown, so an empty list cannot pass. A false result says
    // that some part is missing or hidden, not that all of it is; where nothing may be visible,
    // the tests look at the scene's items themselves.
    bool shown = !grid->lines().isEmpty();
    for (CanvasGridLine *line : grid->lines())
        shown = shown && line->isVisible();
    return shown && grid->marker() && grid->marker()->isVisible();
}

// A document whose canvas rectangle and grid are set directly, shown by a canvas.
struct GridMap
{
    // The default of 250 by 100 at distance 100 gives six lines, the number many tests start from.
    // Both settings are made before the canvas is bound, so the first grid is already built with
    // them.
    explicit GridMap(const QRectF &rect = QRectF(0, 0, 250, 100), int distance = 100)
    {
        node()->setRect_p(0, rect);
        node()->setGridLineDistance_p(0, distance);
        canvas.setDocumentNode(document.documentNode());
    }
    CanvasNode *node() { return document.canvasNode(); }
    CanvasGrid *grid() { return canvas.grid(); }
    bool linesShown() { return gridShown(grid()); }

    // The canvas is declared after the document and so destroyed before it; it never outlives the
    // nodes it is bound to.
    LiveDocument document;
    Canvas canvas { nullptr, nullptr, nullptr, QUuid::createUuid() };
};

// Reads x1 and x2, the ends before projection, so the result does not change with tilt or
// rotation.
QList<int> verticalXs(CanvasGrid *grid)
{
    QList<int> xs;
    for (CanvasGridLine *line : grid->lines()) {
        if (line->x1 == line->x2)
            xs.append(line->x1);
    }
    return xs;
}

QList<int> horizontalYs(CanvasGrid *grid)
{
    QList<int> ys;
    for (CanvasGridLine *line : grid->lines()) {
        // The second condition leaves out a line of no length, which would otherwise count both as
        // vertical and as horizontal.
        if (line->y1 == line->y2 && line->x1 != line->x2)
            ys.append(line->y1);
    }
    return ys;
}

} // namespace

// The tests take their own GridMap or MapEditFixture, except the one that steps a transition
// animation without a canvas, so no grid state passes from one to another.
class TestCanvasGrid : public QObject
{
    Q_OBJECT

private slots:
    void linesCoverTheCanvasRectangle();
    void lineCount_data();
    void lineCount();
    void visibility_data();
    void visibility();
    void aGridShownOnlyIn3DHidesWhenTheViewIsFlatAgain();
    void aHiddenGridMakesItsLinesWhenShown();
    void hiddenLinesWaitUntilTheGridShows();
    void markerFlattensWithTheTilt_data();
    void markerFlattensWithTheTilt();
    void linesAreProjectedOnTiltAndRotationOnly();
    void followsTheCurrentLayerOnly();
    void followsANewDocumentAndLeavesTheOldOne();
    void canvasSlotsAreUndoableSteps();
    void threeDGridColors_data();
    void threeDGridColors();
    void transitionShowsTheGridAndFadesItsColour();
    void transitionSteps();
    void aShownGridIsNoObstacle();
    void switchingThreeDRunsTheTransition();
};

void TestCanvasGrid::linesCoverTheCanvasRectangle()
{
    GridMap map;
    QCOMPARE(map.grid()->lines().size(), 6);
    // The lines go on to the first one at or past the far edge: 250 is not a multiple of 100, so a
    // column at 300 closes the grid, while the height of 100 ends exactly on a row.
    QCOMPARE(verticalXs(map.grid()), QList<int>({ 0, 100, 200, 300 }));
    QCOMPARE(horizontalYs(map.grid()), QList<int>({ 0, 100 }));
    for (CanvasGridLine *line : map.grid()->lines()) {
        QCOMPARE(line->scene(), &map.canvas);
        // A z value this low keeps the grid behind the map's own items.
        QCOMPARE(line->zValue(), -10000000.0);
        QVERIFY(!(line->flags() & QGraphicsItem::ItemIsSelectable));
        QCOMPARE(line->pen().style(), Qt::DotLine);
        QCOMPARE(line->pen().width(), map.node()->gridLineWidth(0));
    }
    QCOMPARE(map.grid()->marker()->zValue(), -10000000.0);
    QVERIFY(!(map.grid()->marker()->flags() & QGraphicsItem::ItemIsSelectable));
}

// The counts fit one line more than the length divided by the distance, rounded up, for each
// direction. The offset rectangle has 200 / 100 + 1 = 3 each way, and 50 by 20 at distance 10 has
// 6 columns and 3 rows.
void TestCanvasGrid::lineCount_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<int>("distance");
    QTest::addColumn<int>("lines");
    QTest::newRow("offset rectangle") << QRectF(-50, -20, 200, 200) << 100 << 3 + 3;
    // A distance below ten is taken as ten.
    QTest::newRow("distance 0") << QRectF(0, 0, 50, 20) << 0 << 3 + 6;
    QTest::newRow("negative distance") << QRectF(0, 0, 50, 20) << -5 << 3 + 6;
    // 10 000 columns at distance 10: doubled to 160, 626 columns.
    QTest::newRow("too many lines") << QRectF(0, 0, 100000, 10) << 10 << 2 + 626;
    // Neither an empty rectangle nor one too large for int coordinates gets lines: 1e12 is far
    // above 2147483647.
    QTest::newRow("empty rectangle") << QRectF() << 100 << 0;
    QTest::newRow("beyond whole numbers") << QRectF(0, 0, 1e12, 1e12) << 100 << 0;
}

void TestCanvasGrid::lineCount()
{
    QFETCH(QRectF, rect);
    QFETCH(int, distance);
    QFETCH(int, lines);
    GridMap map(rect, distance);
    QCOMPARE(map.grid()->lines().size(), lines);
    // Compares the whole scene, so a line left over from an earlier build would be counted too.
    // The marker is optional here, as a grid without lines may have none.
    QCOMPARE(map.canvas.items().size(), lines + (map.grid()->marker() ? 1 : 0));
}

// The values are 1 for never, 2 for in 3D only and 3 for always, so the 3D state matters to the
// rule just for 2.
void TestCanvasGrid::visibility_data()
{
    QTest::addColumn<int>("visibility");
    QTest::addColumn<bool>("threeD");
    QTest::addColumn<bool>("shown");
    QTest::newRow("not visible") << 1 << true << false;
    QTest::newRow("in 3D, flat") << 2 << false << false;
    QTest::newRow("in 3D, 3D") << 2 << true << true;
    QTest::newRow("always, flat") << 3 << false << true;
}

void TestCanvasGrid::visibility()
{
    QFETCH(int, visibility);
    QFETCH(bool, threeD);
    QFETCH(bool, shown);
    GridMap map;
    // The qualified call sets the 3D state without going through Canvas::setThreeD, which would
    // start the transition.
    map.canvas.CanvasStateRoot::setThreeD(threeD);
    map.canvas.setGridVisibility(Velto::Global::Enums::GridVisibility(visibility));
    QCOMPARE(map.node()->gridVisibility(0), visibility);
    // The 3D switch itself shows the grid through the transition; a rebuild applies the rule.
    map.node()->setGridLineDistance_p(0, 50);
    // The distance is 50 by now, so this looks at newly built lines and not at those the
    // constructor made.
    QCOMPARE(map.linesShown(), shown);
}

void TestCanvasGrid::aGridShownOnlyIn3DHidesWhenTheViewIsFlatAgain()
{
    GridMap map;
    map.canvas.setGridVisibility(Velto::Global::Enums::GridVisibility(2));
    map.canvas.CanvasStateRoot::setThreeD(true);
    QVERIFY(map.linesShown());
    // Flat again without the transition: no line may stay for the scene to draw.
    map.canvas.CanvasStateRoot::setThreeD(false);
    const QList<QGraphicsItem *> items = map.canvas.items();
    // items() lists hidden items as well: the six lines and the marker are still in the scene, and
    // the next check asks whether each of them is hidden.
    QCOMPARE(items.size(), 6 + 1);
    QVERIFY(
        std::none_of(items.cbegin(), items.cend(), [](QGraphicsItem *item) { return item->isVisible(); }));
}

void TestCanvasGrid::aHiddenGridMakesItsLinesWhenShown()
{
    // The grid shows only in 3D, and the map is flat: a change of the rectangle makes no line items.
    GridMap map;
    // Counts lines and marker together, as isGridItem accepts both. It asks the scene and not the
    // grid's own list, so it sees what has really been created.
    const auto gridItems = [&map] {
        const QList<QGraphicsItem *> items = map.canvas.items();
        return std::count_if(items.cbegin(), items.cend(),
            [&map](QGraphicsItem *item) { return map.grid()->isGridItem(item); });
    };
    map.node()->setRect_p(0, QRectF(0, 0, 350, 100));
    QCOMPARE(gridItems(), 0);
    // Shown, it has the lines of the new rectangle and its marker.
    map.canvas.setGridVisibility(Velto::Global::Enums::GridVisibility(3));
    // A width of 350 at distance 100 needs columns from 0 to 400, which makes five, and with the
    // two rows seven lines, plus the marker.
    QCOMPARE(gridItems(), 7 + 1);
    QVERIFY(map.linesShown());
    QCOMPARE(verticalXs(map.grid()), QList<int>({ 0, 100, 200, 300, 400 }));
}

void TestCanvasGrid::hiddenLinesWaitUntilTheGridShows()
{
    // The lines of a grid that showed and hid again (a 3D view and back) stay hidden as they are when
    // the rectangle changes: taking them out of a large map's scene is what cost, not keeping them.
    GridMap map;
    map.canvas.setGridVisibility(Velto::Global::Enums::GridVisibility(3));
    QVERIFY(map.linesShown());
    // From always to only in 3D on a flat map: the grid hides, but its items have been made
    // already, unlike in the test above.
    map.canvas.setGridVisibility(Velto::Global::Enums::GridVisibility(2));
    const QList<QGraphicsItem *> before = map.canvas.items();
    QCOMPARE(before.size(), 6 + 1);
    map.node()->setRect_p(0, QRectF(0, 0, 350, 100));
    const QList<QGraphicsItem *> after = map.canvas.items();
    // Compares addresses, as sets because the order is of no interest: the same items must still
    // be there, not new ones of the same number. The items in the earlier list are not
    // dereferenced, so this holds even if some had been deleted.
    QCOMPARE(QSet<QGraphicsItem *>(after.begin(), after.end()), QSet<QGraphicsItem *>(before.begin(), before.end()));
    for (QGraphicsItem *item : after)
        QVERIFY(!item->isVisible());
    // Shown, it has the lines of the new rectangle only.
    map.canvas.setGridVisibility(Velto::Global::Enums::GridVisibility(3));
    QVERIFY(map.linesShown());
    // The six old lines must be gone by now; if they had stayed beside the new ones, the scene
    // would have more than eight items.
    QCOMPARE(map.canvas.items().size(), 7 + 1);
    QCOMPARE(verticalXs(map.grid()), QList<int>({ 0, 100, 200, 300, 400 }));
    QCOMPARE(horizontalYs(map.grid()), QList<int>({ 0, 100 }));
}

// The height is 5 times the cosine of the tilt, cut to a whole number: at 30 degrees 5 * 0.866 =
// 4.33 gives 4, at 90 degrees nothing is left.
void TestCanvasGrid::markerFlattensWithTheTilt_data()
{
    QTest::addColumn<double>("tilt");
    QTest::addColumn<int>("height");
    QTest::newRow("flat") << 0.0 << 5;
    QTest::newRow("30 degrees") << 3000.0 << 4;
    QTest::newRow("90 degrees") << 9000.0 << 0;
}

void TestCanvasGrid::markerFlattensWithTheTilt()
{
    QFETCH(double, tilt);
    QFETCH(int, height);
    GridMap map;
    // The pivot is set before the tilt because the grid takes up a moved pivot with the next tilt
    // or rotation. In the other order the marker could still be at the old place.
    map.canvas.setCenter(40, 30);
    map.canvas.setTiltRot(tilt, 100);
    const QRectF marker = map.grid()->marker()->rect();
    // The width stays 5 in all rows: the small rotation of one degree does not show in the marker,
    // only the tilt does.
    QCOMPARE(marker, QRectF(40, 30, 5, height));
}

void TestCanvasGrid::linesAreProjectedOnTiltAndRotationOnly()
{
    GridMap map;
    map.canvas.setTiltRot(3000, 4500);
    for (CanvasGridLine *line : map.grid()->lines()) {
        const QPointF from = map.canvas.project(line->x1, line->y1);
        const QPointF to = map.canvas.project(line->x2, line->y2);
        // Projected ends are cut towards zero, not rounded, so the expected values are cast the
        // same way: 70.7 becomes 70 and -70.7 becomes -70.
        QCOMPARE(line->line(), QLineF(int(from.x()), int(from.y()), int(to.x()), int(to.y())));
        // px1 and py1 keep the projected start, beside x1 and y1, which stay in map coordinates.
        QCOMPARE(QPoint(line->px1, line->py1), QPoint(int(from.x()), int(from.y())));
    }
    // The view scales the lines on zoom; moving the pivot waits for the next tilt or rotation.
    CanvasGridLine *first = map.grid()->lines().first();
    const QLineF before = first->line();
    map.canvas.setZoom(2.0);
    map.canvas.setCenter(500, 500);
    QCOMPARE(first->line(), before);
}

void TestCanvasGrid::followsTheCurrentLayerOnly()
{
    GridMap map;
    // Keeps the item pointers, so the comparison after the changes to layer 1 fails even if the
    // grid was rebuilt with lines that look the same.
    const QVector<CanvasGridLine *> lines = map.grid()->lines();
    map.node()->setGridLineDistance(1, 10);
    map.node()->setGridColor(1, Qt::red);
    map.node()->setRect(1, QRectF(0, 0, 1000, 1000));
    QCOMPARE(map.grid()->lines(), lines);
    QVERIFY(map.grid()->color() != QColor(Qt::red));

    map.node()->setGridColor(0, Qt::blue);
    map.node()->setGridLineWidth(0, 4);
    for (CanvasGridLine *line : map.grid()->lines()) {
        // Colour and width are checked together with the dotted style, since a pen made anew for
        // either of them could lose the rest.
        QCOMPARE(line->pen().color(), QColor(Qt::blue));
        QCOMPARE(line->pen().width(), 4);
        QCOMPARE(line->pen().style(), Qt::DotLine);
    }
    QCOMPARE(map.grid()->marker()->pen().color(), QColor(Qt::blue));

    map.node()->setRect(0, QRectF(0, 0, 100, 100));
    QCOMPARE(map.grid()->lines().size(), 4);
    // The setters without _p go through the undo stack. Undo brings back the rectangle of 250 by
    // 100, and the grid must follow it just as it follows a direct change: from 4 lines to 6
    // again.
    map.document.undoStack()->undo();
    QCOMPARE(map.grid()->lines().size(), 6);
}

void TestCanvasGrid::followsANewDocumentAndLeavesTheOldOne()
{
    GridMap map;
    // Declared after the map, so destroyed before it. Binding the canvas to nullptr at the end
    // also releases this document while it still exists.
    LiveDocument other;
    other.canvasNode()->setRect_p(0, QRectF(0, 0, 100, 100));
    map.canvas.setDocumentNode(other.documentNode());
    QCOMPARE(map.grid()->canvasNode(), other.canvasNode());
    QCOMPARE(map.grid()->lines().size(), 4);
    map.node()->setGridLineDistance_p(0, 10);
    // The old document would now call for 26 columns and 11 rows. Still four lines means that its
    // changes no longer reach the grid.
    QCOMPARE(map.grid()->lines().size(), 4);
    QCOMPARE(map.canvas.items().size(), 5);

    // Unbound: no lines left behind in the scene.
    map.canvas.setDocumentNode(nullptr);
    QVERIFY(map.grid()->lines().isEmpty());
    // Neither lines nor marker may remain, as there is no node left to take their settings from.
    QVERIFY(map.canvas.items().isEmpty());
}

void TestCanvasGrid::canvasSlotsAreUndoableSteps()
{
    GridMap map;
    auto *stack = map.document.undoStack();
    // Starts the count at zero, whatever building the map has left on the stack.
    stack->clear();
    map.canvas.setGridVisibilityAlways();
    map.canvas.setGridColor(Qt::green);
    map.canvas.setGridLineDistance(50);
    map.canvas.setGridLineWidth(3);
    map.canvas.setGridLineWidth(3);
    // Five calls but four steps: setting the width to 3 a second time changes nothing and records
    // nothing.
    QCOMPARE(stack->count(), 4);
    QCOMPARE(map.canvas.gridVisibility(), 3);
    // At distance 50 the rectangle needs 250 / 50 + 1 = 6 columns and 100 / 50 + 1 = 3 rows.
    QCOMPARE(map.grid()->lines().size(), 6 + 3);
    QVERIFY(map.linesShown());
    stack->undo();
    stack->undo();
    stack->undo();
    // Three undos take back width, distance and colour in that order. The visibility was set
    // first, so it is still at always when the next slot hides the grid.
    QCOMPARE(map.grid()->color(), map.node()->gridColor(0));
    QCOMPARE(map.grid()->lines().size(), 6);
    map.canvas.setGridVisibilityNone();
    QVERIFY(!map.linesShown());
}

// The pair holds the grid's colour in the flat view and in 3D. A grid seen only in 3D starts in
// the background colour, here yellow, so that it seems to grow out of the background; one that is
// always shown keeps its own colour throughout.
void TestCanvasGrid::threeDGridColors_data()
{
    QTest::addColumn<int>("visibility");
    QTest::addColumn<QColor>("start");
    QTest::addColumn<QColor>("end");
    QTest::newRow("hidden") << 1 << QColor(Qt::yellow) << QColor(Qt::yellow);
    QTest::newRow("in 3D") << 2 << QColor(Qt::yellow) << QColor(Qt::darkBlue);
    QTest::newRow("always") << 3 << QColor(Qt::darkBlue) << QColor(Qt::darkBlue);
}

void TestCanvasGrid::threeDGridColors()
{
    QFETCH(int, visibility);
    QFETCH(QColor, start);
    QFETCH(QColor, end);
    GridMap map;
    map.node()->setColor_p(0, Qt::yellow);
    map.node()->setGridColor_p(0, Qt::darkBlue);
    map.node()->setGridVisibility_p(0, visibility);
    QCOMPARE(map.canvas.threeDGridColors(), qMakePair(start, end));
}

void TestCanvasGrid::transitionShowsTheGridAndFadesItsColour()
{
    GridMap map;
    map.node()->setColor_p(0, Qt::white);
    map.node()->setGridColor_p(0, Qt::black);
    map.node()->setGridVisibility_p(0, 2);
    QVERIFY(!map.linesShown());

    ThreeDTransitionAnimation *animation = map.canvas.threeDAnimation();
    const QPair<QColor, QColor> colors = map.canvas.threeDGridColors();
    // The animation is driven by hand and the canvas is never told to be in 3D. That is why the
    // grid, visible during the run, is hidden again at its end.
    animation->setColors(colors.first, colors.second);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->start();
    animation->setCurrentTime(0);
    // The grid has to be visible from the first step, although the rule for a flat view would hide
    // it; in the background's white it cannot be seen to jump in.
    QVERIFY(map.linesShown());
    QCOMPARE(map.grid()->lines().first()->pen().color(), QColor(Qt::white));
    animation->setCurrentTime(750);
    const QColor middle = map.grid()->lines().first()->pen().color();
    // Strictly between black and white: the colour is on its way and has not jumped to either end.
    QVERIFY(middle.lightness() > 0 && middle.lightness() < 255);

    // Flat again at the end: hidden, and the grid takes the document's colour back.
    animation->setCurrentTime(1500);
    QCOMPARE(animation->state(), QAbstractAnimation::Stopped);
    QVERIFY(!map.grid()->isAnimating());
    QVERIFY(!map.linesShown());
    QCOMPARE(map.grid()->color(), QColor(Qt::black));

    // Ending in 3D keeps it shown.
    map.canvas.CanvasStateRoot::setThreeD(true);
    animation->start();
    animation->setCurrentTime(1500);
    // The same animation as before, but now the 3D state is set when it ends, so the visibility
    // rule keeps the lines.
    QVERIFY(map.linesShown());
}

void TestCanvasGrid::transitionSteps()
{
    ThreeDTransitionAnimation animation;
    QCOMPARE(animation.duration(), 1500);
    QCOMPARE(animation.easingCurve().type(), QEasingCurve::InOutCubic);
    // From hue 350 to 10 the short way is 20 degrees and crosses 0; the long way would be 340
    // degrees, with its middle at 180.
    animation.setColors(QColor::fromHsl(350, 255, 128), QColor::fromHsl(10, 255, 128));
    // The arguments are tilt from and to, then rotation from and to: half way the tilt is -3000.5
    // and the rotation 200. The odd end value is there to test the rounding.
    animation.setTiltRot(0, -6001, 100, 300);
    animation.setRects(QRectF(0, 0, 100, 100), QRectF(-100, -100, 300, 300));
    animation.setStartValue(0.0);
    animation.setEndValue(1.0);
    QSignalSpy colors(&animation, &ThreeDTransitionAnimation::gridColorChanged);
    QSignalSpy tiltRots(&animation, &ThreeDTransitionAnimation::tiltRotChanged);
    QSignalSpy rects(&animation, &ThreeDTransitionAnimation::sceneRectChanged);

    // Values delivered while stopped are ignored.
    animation.setCurrentTime(750);
    QCOMPARE(colors.count() + tiltRots.count() + rects.count(), 0);

    // The same time is set again after the start, so the running state is the one difference from
    // the silent step before.
    animation.start();
    animation.setCurrentTime(750);
    QVERIFY(!tiltRots.isEmpty());
    // Half way in an in-out curve is half way in value; -3000.5 rounds away from zero.
    QCOMPARE(tiltRots.last().at(0).toPoint(), QPoint(-3001, 200));
    QCOMPARE(rects.last().at(0).toRectF(), QRectF(-50, -50, 200, 200));
    // The hue goes the short way round through red, not through cyan.
    const QColor color = colors.last().at(0).value<QColor>();
    // Hues on both sides of 0 are accepted, as 359 and 1 are equally close to red.
    QVERIFY(color.hslHue() <= 2 || color.hslHue() >= 358);
    QCOMPARE(color.alpha(), 255);
    animation.stop();
}

void TestCanvasGrid::aShownGridIsNoObstacle()
{
    MapEditFixture map;
    map.canvas.setGridVisibilityAlways();
    // Two grid lines and the pivot marker's neighbourhood cross here.
    const QPointF crossing(900, 900);
    // Makes sure that grid items really lie at this point; otherwise the checks below would prove
    // nothing.
    QVERIFY(map.canvas.items(crossing).size() >= 2);

    bool found = false;
    // The wanted place comes back unchanged, so the search for a free place does not count grid
    // items as obstacles.
    QCOMPARE(map.canvas.findFreePlace(900, 900, 0, &found), crossing);
    QVERIFY(found);
    QTest::mouseDClick(map.view.viewport(), Qt::LeftButton, Qt::NoModifier, map.viewPoint(crossing));
    // The double click reached the empty map and made one idea, though grid items lie under the
    // pointer.
    QCOMPARE(map.ideas().size(), 1);
}

void TestCanvasGrid::switchingThreeDRunsTheTransition()
{
    MapEditFixture map;
    map.canvas.setGridVisibilityIn3DOnly();
    map.canvas.setGridColor(Qt::red);
    // Taken while the view is flat, as the rectangle that the way back must restore.
    const QRectF canvasRect = map.canvas.viewSceneRect();
    const int target = map.canvas.tilt3DTarget();
    QVERIFY(target <= -6000);
    ThreeDTransitionAnimation *animation = map.canvas.threeDAnimation();

    map.canvas.setThreeD(true);
    QVERIFY(map.canvas.isThreeD());
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    animation->setCurrentTime(750);
    // The curve passes its middle at half time, so the tilt is half the target. That may end in .5
    // for an odd target, hence the same rounding in the expected value.
    QCOMPARE(int(map.canvas.tilt()), int(std::lround(target * 0.5)));
    QVERIFY(gridShown(map.canvas.grid()));
    // On twice: the running transition goes on undisturbed.
    map.canvas.setThreeD(true);
    QCOMPARE(animation->currentTime(), 750);

    animation->setCurrentTime(1500);
    QCOMPARE(animation->state(), QAbstractAnimation::Stopped);
    QCOMPARE(int(map.canvas.tilt()), target);
    QCOMPARE(map.canvas.rotation(), 0.0);
    QCOMPARE(map.canvas.sceneRect(), map.canvas.sceneRectFor3D(target));
    QVERIFY(gridShown(map.canvas.grid()));
    // In 3D the grid ends in the document's own colour, no longer in the blend with the
    // background.
    QCOMPARE(map.canvas.grid()->lines().first()->pen().color(), QColor(Qt::red));

    map.canvas.setThreeD(false);
    // The state changes as soon as the switch is made, while tilt and rectangle follow with the
    // animation.
    QVERIFY(!map.canvas.isThreeD());
    animation->setCurrentTime(1500);
    QCOMPARE(map.canvas.tilt(), 0.0);
    QCOMPARE(map.canvas.sceneRect(), canvasRect);
    // The visibility is "in 3D only", so the grid stays up while the map flattens and is hidden
    // once the transition has ended.
    QVERIFY(!gridShown(map.canvas.grid()));
}

QTEST_MAIN(TestCanvasGrid)
#include "tst_canvasgrid.moc"
