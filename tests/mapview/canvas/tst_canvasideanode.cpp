/*
 * Checks how one idea of a document is drawn and placed as an item in a scene, from badges and
 * titles to fades, moves, collapsing and paint bounds. IdeaFixture ties document, scene and item
 * together and renders the item to an image, whose pixels are then classified by colour or
 * compared with a second rendering. Changes are made on the idea, which the item follows, or
 * passed straight to the item's handle methods. Time is set by hand with setCurrentTime on the
 * animations and on the creation fade. That fade is one instance shared by all items, so tests
 * finish it or count from its present time.
 */
#include "document/livedocument.h"
#include "document/styles/documentsettings.h"
#include "document/styles/ideamapstyle.h"
#include "document/testdocument.h"
#include "foundation/features/featuremanager.h"
#include "foundation/geometry/vec2d.h"
#include "mapview/canvas/canvascreationfade.h"
#include "mapview/canvas/canvasideanode.h"
#include "mapview/canvasitemscene.h"
#include "shapes/outlineshape.h"
#include "shapes/shapesfactory.h"
#include "widgets/animation/coloranimation.h"
#include "widgets/animation/variantanimation.h"

#include <QGraphicsView>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QtTest>

#include <limits>
#include <memory>

using namespace Velto::MMView;
using Velto::Document::IdeaNode;
using Velto::UIUtil::Vec2D;

namespace {

// Goes a whole FadeMs beyond the present time and not to a fixed one: the fade is shared and may
// stand anywhere when an item joins it. Even an item that has only just joined reaches its end
// this way.
void finishCreationFades()
{
    CanvasCreationFade *fade = CanvasCreationFade::instance();
    fade->setCurrentTime(fade->currentTime() + CanvasCreationFade::FadeMs);
}

// An idea drawn by an item of the given size, its creation fade over.
struct IdeaFixture
{
    explicit IdeaFixture(const QSizeF &size = QSizeF(90, 120))
    {
        idea = doc.addIdea();
        // White, with the automatic colour off, so that coloured badges and markers stand out and
        // colour tests know where they start.
        idea->setFillColor_p(Qt::white);
        idea->setAutomaticFillColor_p(false);
        item = scene.add(new CanvasIdeaNode(&scene, idea));
        // A new item is still black, so the fade has to end before anything is rendered.
        finishCreationFades();
        item->setSize(size);
    }
    // Draws one pixel for each scene unit, starting half a size up and left of the item's centre.
    // The two extra units keep the right and bottom edges in the picture: a total size of 90 by
    // 120 gives an image of 92 by 122.
    QImage render() const
    {
        const QSizeF s = item->totalSize;
        return renderItem(
            item, (s + QSizeF(2, 2)).toSize(), item->pos() - QPointF(s.width() / 2, s.height() / 2));
    }

    // Declared before the scene and so destroyed after it: the item refers to an idea of this
    // document.
    LiveDocument doc;
    IdeaNode *idea = nullptr;
    ItemScene scene;
    CanvasIdeaNode *item = nullptr;
};

// A drawn outline instead of the placeholder, which draws text and so is never kept, filled blue.
void showAsBlueBubble(IdeaFixture &f, Velto::ShapeLib::Shape *bubble)
{
    f.item->setShape(bubble);
    f.item->setSize(QSizeF(90, 120));
    f.idea->setFillColor_p(QColor(Qt::blue));
    // Runs the colour change to its end at 200 ms; without this the bubble would still be drawn in
    // its earlier colour.
    f.item->fillColorAnimation()->setCurrentTime(200);
}

// The limits admit shades and smoothed edges but exclude white, whose red is 255, and black, whose
// blue is 0.
bool isBlue(QRgb c)
{
    return qBlue(c) > 150 && qRed(c) < 130 && qGreen(c) < 130;
}

// Begins at 61, where the tests for blue and red begin at 151, so a dark green such as (0, 128, 0)
// passes as well.
bool isGreen(QRgb c)
{
    return qGreen(c) > 60 && qRed(c) < 100 && qBlue(c) < 100;
}

bool isRed(QRgb c)
{
    return qRed(c) > 150 && qGreen(c) < 110 && qBlue(c) < 110;
}

// The bounding box of the pixels that pass the test.
QRect extentOf(const QImage &image, bool (*test)(QRgb))
{
    // A null rectangle adds nothing to a union, so the box begins with the first pixel that
    // passes. An image without such a pixel gives an empty box, which tests use to show that a
    // colour is absent.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class TestCanvasIdeaNode : public QObject
{
    Q_OBJECT

private slots:
    void isTheIdeaItemType();
    void makesNoAnimationUntilOneIsNeeded();
    void decorationSquareFollowsLabelSizeAndShape_data();
    void decorationSquareFollowsLabelSizeAndShape();
    void wordCountBadgeShowsTheShareOfTheRequiredWords_data();
    void wordCountBadgeShowsTheShareOfTheRequiredWords();
    void longWordCountsWidenTheBadge_data();
    void longWordCountsWidenTheBadge();
    void statusOutsideTheMarkersDrawsNone();
    void decorationsTooSmallToReadAreSkipped();
    void ageMarkerFollowsTheAgeColours();
    void dimmedDecorationsLeaveLaterOnesUndimmed();
    void titlesTooSmallToReadAreSkipped_data();
    void titlesTooSmallToReadAreSkipped();
    void repaintsReplayTheShapeUntilItChanges();
    void zoomedRepaintsDrawAsTheShapeDoes_data();
    void zoomedRepaintsDrawAsTheShapeDoes();
    void smallSelectedIdeasKeepTheirFrame();
    void smallIdeasShowTheirNewLook_data();
    void smallIdeasShowTheirNewLook();
    void turnedViewsDrawTheShapeItself_data();
    void turnedViewsDrawTheShapeItself();
    void numberLabelsPrefixAllButCentralIdeas();
    void aNewPriorityRepaintsOnlyWhereItShows_data();
    void aNewPriorityRepaintsOnlyWhereItShows();
    void coloursFadeFromBlackAfterCreation();
    void aColourChangedWhileFadingInIsWhereTheFadeEnds();
    void laterColourChangesFadeFromTheDrawnColour();
    void aWholeMapFadingInUpdatesItsSceneWhole();
    void itemsLeavingTheFadeMidwayLeaveTheOthersFading();
    void selectedItemIsDrawnAboveAll();
    void moveFromTheOriginIsImmediateLaterMovesAnimate();
    void aPlacementAtOnceStopsAMoveUnderWay();
    void zoomMovesNoItem();
    void shapeFitIgnoresTheViewZoom();
    void clickOpensTheTitleEditor();
    void collapsingShrinksIntoTheParent();
    void paintsNothingWhenGoneOrCollapsed_data();
    void paintsNothingWhenGoneOrCollapsed();
    void paintStaysWithinTheBounds_data();
    void paintStaysWithinTheBounds();
};

void TestCanvasIdeaNode::isTheIdeaItemType()
{
    IdeaFixture f;
    QCOMPARE(f.item->type(), int(QGraphicsItem::UserType) + 201);
    QVERIFY(f.item->isIdeaItem());
    // Halves are cut to whole units: 22.5 becomes 22 and 45.5 becomes 45, which keeps the corner
    // on whole coordinates.
    QCOMPARE(f.item->itemRectForSize(QSizeF(45, 91)).topLeft(), QPointF(-22, -45));
    QCOMPARE(f.item->itemRect(), QRectF(-45, -60, 90, 120));
    QCOMPARE(f.item->shape().boundingRect(), f.item->itemRect());
    QVERIFY(f.item->boundingRect().contains(f.item->itemRect()));
    // A click on the pixel beside the rectangle misses the idea, though its bounds reach there.
    const auto pixel = [](double x, double y) {
        QPainterPath path;
        path.addRect(QRectF(x, y, 1, 1));
        return path;
    };
    QVERIFY(f.item->boundingRect().contains(QPointF(-45.5, 0)));
    // The rectangle's left edge is at -45: the square from -46 to -45 only touches it, the one
    // from -45 to -44 lies inside.
    QVERIFY(!f.item->collidesWithPath(pixel(-46, 0), Qt::IntersectsItemShape));
    QVERIFY(f.item->collidesWithPath(pixel(-45, 0), Qt::IntersectsItemShape));
}

void TestCanvasIdeaNode::makesNoAnimationUntilOneIsNeeded()
{
    // Thousands of items are made at once when a map opens: none may start a timer of its own.
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    // Stored before the item is made, so the item starts out in place and has no move to animate.
    idea->setPosition_p(0, Vec2D(40, 30), false, true);
    ItemScene scene;
    CanvasIdeaNode item(&scene, idea);
    // The item is fading in at this moment, yet has no colour animation: the shared creation fade
    // does that work.
    QVERIFY(!item.fillColorAnimation());
    QVERIFY(!item.textColorAnimation());
    QVERIFY(!item.moveAnimation());
    QVERIFY(!item.collapseAnimation());
    QCOMPARE(item.pos(), QPointF(40, 30));
}

void TestCanvasIdeaNode::decorationSquareFollowsLabelSizeAndShape_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<int>("side");
    // In these rows the side is a third of the width: 90 gives 30, 60 gives 20 and 45 gives 15. It
    // does not grow further with the item, as the badge tests below rely on 30 for items 180 and
    // 300 wide.
    QTest::newRow("room for the label size") << QSizeF(90, 120) << 30;
    QTest::newRow("square too small") << QSizeF(60, 60) << 20;
    QTest::newRow("narrow shape") << QSizeF(45, 90) << 15;
}

void TestCanvasIdeaNode::decorationSquareFollowsLabelSizeAndShape()
{
    QFETCH(QSizeF, size);
    QFETCH(int, side);
    IdeaFixture f(size);
    f.scene.state.setShowWordCount(true);
    // The count is passed to the item directly, so the words in the document play no part.
    f.item->handleSubtreeWordCountChanged(f.idea->id(), 0, 7);
    QCOMPARE(f.item->decorationSize(), QSizeF(side, side));
    // The blue badge of a word count without a target fills one square at the top-left corner.
    const QRect badge = extentOf(f.render(), isBlue);
    QVERIFY2(qAbs(badge.left()) <= 1 && qAbs(badge.top()) <= 1, qPrintable(QString::number(badge.left())));
    QVERIFY2(qAbs(badge.width() - side) <= 1 && qAbs(badge.height() - side) <= 1,
        qPrintable(QStringLiteral("%1 x %2").arg(badge.width()).arg(badge.height())));
}

void TestCanvasIdeaNode::wordCountBadgeShowsTheShareOfTheRequiredWords_data()
{
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("required");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    // The pie starts at the bottom and turns counter-clockwise: half of it is the right half.
    QTest::newRow("half the words") << 150 << 300 << "red"
                                    << "green";
    QTest::newRow("all the words") << 300 << 300 << "green"
                                   << "green";
    // A share above the whole is drawn as a full pie: 450 of 300 looks the same as 300 of 300.
    QTest::newRow("more than required") << 450 << 300 << "green"
                                        << "green";
    // Without a requirement there is no share to show, so the badge is plain blue instead of a
    // pie.
    QTest::newRow("nothing required") << 150 << 0 << "blue"
                                      << "blue";
}

void TestCanvasIdeaNode::wordCountBadgeShowsTheShareOfTheRequiredWords()
{
    QFETCH(int, words);
    QFETCH(int, required);
    QFETCH(QString, left);
    QFETCH(QString, right);
    IdeaFixture f(QSizeF(180, 120));
    f.scene.state.setShowWordCount(true);
    f.item->handleSubtreeWordCountChanged(f.idea->id(), 0, words);
    f.item->handleRequiredWordCountChanged(f.idea->id(), 0, required);
    const QImage image = f.render();
    // Three digits: a badge of two squares (30 by 60), probed beside its text.
    auto colourAt = [&image](int x, int y) {
        const QRgb c = image.pixel(x, y);
        // A pixel of none of the three colours gives a null string, which fails the comparison
        // with the row's colour.
        return isRed(c)  ? QString("red")
            : isGreen(c) ? QString("green")
            : isBlue(c)  ? QString("blue")
                         : QString();
    };
    // The badge reaches from 0 to 60 across and from 0 to 30 down, so both probes are at half
    // height, six pixels in from either end.
    QCOMPARE(colourAt(6, 15), left);
    QCOMPARE(colourAt(54, 15), right);
}

void TestCanvasIdeaNode::longWordCountsWidenTheBadge_data()
{
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("squares");
    // Two digits go to a square and an odd one needs another: three and four digits both take two
    // squares, six take three.
    QTest::newRow("two digits") << 42 << 1;
    QTest::newRow("three digits") << 420 << 2;
    QTest::newRow("four digits") << 4200 << 2;
    QTest::newRow("six digits") << 420000 << 3;
}

void TestCanvasIdeaNode::longWordCountsWidenTheBadge()
{
    QFETCH(int, words);
    QFETCH(int, squares);
    // Wide enough for the longest badge, three squares of 30 units.
    IdeaFixture f(QSizeF(300, 120));
    f.scene.state.setShowWordCount(true);
    f.item->handleSubtreeWordCountChanged(f.idea->id(), 0, words);
    const QRect badge = extentOf(f.render(), isBlue);
    QVERIFY2(qAbs(badge.width() - 30 * squares) <= 1, qPrintable(QString::number(badge.width())));
}

void TestCanvasIdeaNode::statusOutsideTheMarkersDrawsNone()
{
    IdeaFixture f;
    const int markers = f.idea->documentSettings()->ideaMapStyle()->ideaStatusMarkerFileNameList().size();
    // Makes status 1 a valid marker. The list's size is one past its last index, so that number
    // and -1 are the nearest values outside it.
    QVERIFY(markers > 1);
    const QImage plain = f.render();
    f.item->handleStatusChanged(f.idea->id(), 1);
    // Status 1 has to change the picture, or the two comparisons with the plain one would prove
    // nothing.
    QVERIFY(f.render() != plain);
    f.item->handleStatusChanged(f.idea->id(), markers);
    QCOMPARE(f.render(), plain);
    f.item->handleStatusChanged(f.idea->id(), -1);
    QCOMPARE(f.render(), plain);
}

void TestCanvasIdeaNode::decorationsTooSmallToReadAreSkipped()
{
    IdeaFixture f;
    f.scene.state.setShowWordCount(true);
    f.item->handleSubtreeWordCountChanged(f.idea->id(), 0, 7);
    const QPointF corner = f.item->pos() - QPointF(45, 60);
    // At a scale of 0.25 the 30-unit square covers 7.5 pixels and is drawn; at 0.1 it covers 3 and
    // is left out.
    QVERIFY(!extentOf(renderItem(f.item, QSize(40, 40), corner, 0.25), isBlue).isEmpty());
    QVERIFY(extentOf(renderItem(f.item, QSize(10, 10), corner, 0.1), isBlue).isEmpty());
}

void TestCanvasIdeaNode::ageMarkerFollowsTheAgeColours()
{
    IdeaFixture f;
    f.scene.state.setShowModifiedAge(true);
    f.item->handleDateModifiedChanged(f.idea->id(), QDateTime::currentDateTime());
    // Equal ends: the marker has that colour at any age.
    // The marker is a circle in the top-left quarter of the decoration square.
    const QPoint centre = (QPointF(1, 1) * f.item->decorationSize().width() / 4).toPoint();
    f.item->setModifiedAgeColors(Qt::green, Qt::green);
    // With a decoration side of 30 the probe is at 30 / 4 = 7.5, which rounds to pixel 8 in both
    // directions.
    QVERIFY(isGreen(f.render().pixel(centre)));
    f.item->setModifiedAgeColors(Qt::blue, Qt::blue);
    QVERIFY(isBlue(f.render().pixel(centre)));
}

void TestCanvasIdeaNode::dimmedDecorationsLeaveLaterOnesUndimmed()
{
    IdeaFixture f;
    f.scene.state.setShowCheckMarks(true);
    f.item->handleTaskDoneChanged(f.idea->id(), true);
    // The age marker sits in the upper half, the check mark in the lower.
    const QRect upperHalf(0, 0, 92, 61);
    // The picture is 122 pixels high, so each half takes 61 rows.
    const QRect lowerHalf(0, 61, 92, 61);
    const QImage alone = f.render();
    f.scene.state.setShowModifiedAge(true);
    f.item->handleDateModifiedChanged(f.idea->id(), QDateTime::currentDateTime());
    const QImage withAge = f.render();
    // The age marker has to be there at all before the lower half can tell anything.
    QVERIFY(withAge.copy(upperHalf) != alone.copy(upperHalf));
    // If the age marker's dimming were left on the painter, the check mark drawn after it would
    // come out paler than it does alone.
    QCOMPARE(withAge.copy(lowerHalf), alone.copy(lowerHalf));
}

void TestCanvasIdeaNode::titlesTooSmallToReadAreSkipped_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("drawn");
    // The title's point size as it reaches the screen.
    QTest::newRow("4 points") << 4.0 << false;
    QTest::newRow("4.6 points") << 4.6 << true;
    QTest::newRow("6 points") << 6.0 << true;
}

void TestCanvasIdeaNode::titlesTooSmallToReadAreSkipped()
{
    QFETCH(double, points);
    QFETCH(bool, drawn);
    IdeaFixture f;
    // Works back from the font to the scale: a title of 10 points would need 0.46 to reach the
    // screen at 4.6 points.
    const double scale = points / f.item->scaledFont().pointSizeF();
    const QPointF corner = f.item->pos() - QPointF(45, 60);
    const QSize size = (QSizeF(92, 122) * scale).toSize();
    const QImage untitled = renderItem(f.item, size, corner, scale);
    f.idea->setTitle_p("Rivers");
    f.item->handleTitleChanged(f.idea->id(), "Rivers");
    // The new title may have changed the item's size. Setting it back leaves the title as the only
    // difference from the untitled picture.
    f.item->setSize(QSizeF(90, 120));
    QCOMPARE(renderItem(f.item, size, corner, scale) != untitled, drawn);
}

void TestCanvasIdeaNode::repaintsReplayTheShapeUntilItChanges()
{
    IdeaFixture f;
    f.idea->setTitle_p("Rivers");
    f.item->handleTitleChanged(f.idea->id(), "Rivers");
    f.item->setSize(QSizeF(90, 120));
    // Drawn straight by the shape, as a picture of the whole map is.
    f.item->setRendering(true);
    const QImage direct = f.render();
    f.item->setRendering(false);
    // Rendered twice because the first repaint may record the drawing and the second replay it;
    // both have to match the shape drawn directly.
    QCOMPARE(f.render(), direct);
    QCOMPARE(f.render(), direct);

    f.item->handleTitleChanged(f.idea->id(), "Lakes");
    f.item->setSize(QSizeF(90, 120));
    const QImage retitled = f.render();
    QVERIFY(retitled != direct);
    f.item->setRendering(true);
    // The retitled picture differs from the earlier one and equals a direct drawing, so what the
    // item kept was replaced and not just altered.
    QCOMPARE(f.render(), retitled);
    f.item->setRendering(false);
    // Selecting the idea changes how it looks as well, so the kept drawing must not be replayed as
    // it was.
    f.idea->setSelected(true);
    QVERIFY(f.render() != retitled);
}

void TestCanvasIdeaNode::zoomedRepaintsDrawAsTheShapeDoes_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("selected");
    QTest::newRow("200 %") << 2.0 << false;
    QTest::newRow("75 %") << 0.75 << false;
    QTest::newRow("200 %, selected") << 2.0 << true;
}

// A zoom step draws what the item kept at another zoom: the same pixels as the shape and title drawn
// afresh at the new zoom.
void TestCanvasIdeaNode::zoomedRepaintsDrawAsTheShapeDoes()
{
    QFETCH(double, scale);
    QFETCH(bool, selected);
    IdeaFixture f;
    f.idea->setTitle_p("Rivers and lakes of the north");
    f.item->handleTitleChanged(f.idea->id(), "Rivers and lakes of the north");
    f.item->setSize(QSizeF(90, 120));
    f.idea->setSelected(selected);
    // The fractions put the item off the pixel grid, where a replay that snapped to whole pixels
    // would show a difference.
    const QPointF corner = f.item->pos() - QPointF(46.3, 61.7);
    const QSize size = (QSizeF(94, 124) * scale).toSize();
    QVERIFY(!f.render().isNull()); // what is kept is made at 100 %
    const QImage zoomed = renderItem(f.item, size, corner, scale);
    f.item->setRendering(true);
    QCOMPARE(zoomed, renderItem(f.item, size, corner, scale));
}

// Far out an idea is a patch of its colour; a selected one keeps its selection frame round it, so a
// whole map selected at once still shows what is selected.
void TestCanvasIdeaNode::smallSelectedIdeasKeepTheirFrame()
{
    IdeaFixture f;
    Velto::ShapeLib::ShapeRoundedSquare bubble;
    showAsBlueBubble(f, &bubble);
    f.item->setSelectedItemColor(Qt::green);
    // Wide enough to survive the small scale: 24 units at 0.08 are 1.92 pixels.
    f.item->setSelectedItemLineWidth(24);
    const double scale = 0.08;
    const QPointF corner = f.item->pos() - QPointF(125, 125);
    // Twenty pixels at 0.08 cover 250 units, 125 to each side of the centre, so the item of 90 by
    // 120 fits in with its frame.
    const QSize size(20, 20);
    const QImage plain = renderItem(f.item, size, corner, scale);
    f.item->setSelected(true);
    QVERIFY(f.item->isSelected());
    const QImage selected = renderItem(f.item, size, corner, scale);
    // No green in the plain picture means that green in the selected one comes from the frame. The
    // blue that remains shows that the frame does not cover the patch.
    QVERIFY(extentOf(plain, isGreen).isEmpty());
    QVERIFY(!extentOf(selected, isGreen).isEmpty());
    QVERIFY(!extentOf(selected, isBlue).isEmpty());
}

void TestCanvasIdeaNode::smallIdeasShowTheirNewLook_data()
{
    QTest::addColumn<bool>("recolour");
    QTest::newRow("fill colour") << true;
    QTest::newRow("size") << false;
}

// Far out an idea is blitted from a picture shared by the ideas that look alike: a change made after
// that picture was made shows at once, and the picture looks like the shape drawn afresh.
void TestCanvasIdeaNode::smallIdeasShowTheirNewLook()
{
    QFETCH(bool, recolour);
    IdeaFixture f;
    Velto::ShapeLib::ShapeRoundedSquare bubble;
    showAsBlueBubble(f, &bubble);
    const double scale = 0.3;
    // Puts the item's centre at 70.2 * 0.3 = 21.06 across and 70.9 * 0.3 = 21.27 down, which is
    // why pixel 21, 21 is probed for the new colour.
    const QPointF corner = f.item->pos() - QPointF(70.2, 70.9);
    const QSize size(60, 60);
    // This first drawing is what makes the shared picture. Without it the change below could not
    // meet an outdated one.
    const QImage before = renderItem(f.item, size, corner, scale);
    if (recolour) {
        f.idea->setFillColor_p(QColor(Qt::red));
        f.item->fillColorAnimation()->setCurrentTime(200);
    } else {
        // The new size comes in as a matrix through the handler and not by setSize.
        f.item->handleWMatrixChanged(f.idea->id(), QMatrix(60, 0, 0, 80, 0, 0));
    }
    const QImage after = renderItem(f.item, size, corner, scale);
    QVERIFY(after != before);
    if (recolour)
        QVERIFY(isRed(after.pixel(21, 21)));
    f.item->setRendering(true);
    const QImage direct = renderItem(f.item, size, corner, scale);
    // Edges may differ a little: the picture is placed to the nearest quarter pixel.
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QRgb a = after.pixel(x, y);
            const QRgb b = direct.pixel(x, y);
            // A quarter pixel of shift along an edge between full and no colour changes a channel
            // by about 255 / 4, hence the limit of 64.
            QVERIFY2(std::abs(qRed(a) - qRed(b)) <= 64 && std::abs(qGreen(a) - qGreen(b)) <= 64
                    && std::abs(qBlue(a) - qBlue(b)) <= 64,
                qPrintable(QString("pixel %1, %2").arg(x).arg(y)));
        }
    }
}

void TestCanvasIdeaNode::turnedViewsDrawTheShapeItself_data()
{
    QTest::addColumn<QTransform>("view");
    QTest::newRow("turned") << QTransform().rotate(20).scale(0.3, 0.3);
    // Turning about the X axis gives a perspective transform, which a check for plain rotation
    // would not catch.
    QTest::newRow("tilted") << QTransform().rotate(30, Qt::XAxis).scale(0.3, 0.3);
}

// A picture made for a straight view would not fit a turned or tilted one: there the shape is drawn.
void TestCanvasIdeaNode::turnedViewsDrawTheShapeItself()
{
    QFETCH(QTransform, view);
    IdeaFixture f;
    Velto::ShapeLib::ShapeRoundedSquare bubble;
    showAsBlueBubble(f, &bubble);
    const auto render = [&] {
        QImage image(80, 80, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.translate(40.3, 40.6);
        // Combines the view with the translation; without the second argument it would replace it
        // and the item would be drawn round the image's corner.
        painter.setTransform(view, true);
        QStyleOptionGraphicsItem option;
        // Calls paint directly, so that the painter's transform is exactly the one set here.
        f.item->paint(&painter, &option, nullptr);
        return image;
    };
    const QImage shown = render();
    f.item->setRendering(true);
    // The second picture is made in rendering mode, which draws the shape itself, so equal
    // pictures mean that the first one did so too.
    QCOMPARE(shown, render());
}

void TestCanvasIdeaNode::numberLabelsPrefixAllButCentralIdeas()
{
    LiveDocument doc;
    IdeaNode *central = doc.addIdea();
    central->setTitle_p("Rivers");
    central->setCentralIdea(0, true);
    IdeaNode *child = doc.addChildren(central, { 4873 }).first();
    child->setTitle_p("Nile");
    const QString number = child->numberLabel(0);
    QVERIFY(!number.isEmpty());
    ItemScene scene;
    CanvasIdeaNode centralItem(&scene, central);
    CanvasIdeaNode childItem(&scene, child);
    QCOMPARE(childItem.drawnTitle(), QString("Nile"));

    // Both items were made while the labels were off, so drawnTitle has to follow the state as it
    // is now and not as it was at construction.
    scene.state.setShowNumberLabels(true);
    QCOMPARE(childItem.drawnTitle(), QString("%1 Nile").arg(number));
    QCOMPARE(centralItem.drawnTitle(), QString("Rivers"));
    scene.state.setShowNumberLabels(false);
    QCOMPARE(childItem.drawnTitle(), QString("Nile"));
}

void TestCanvasIdeaNode::aNewPriorityRepaintsOnlyWhereItShows_data()
{
    QTest::addColumn<bool>("labels");
    QTest::addColumn<int>("colours");
    QTest::addColumn<bool>("repainted");
    using Velto::Global::Enums;
    QTest::newRow("own colours") << false << int(Enums::AutoColorNone) << false;
    QTest::newRow("automatic colours by level") << false << int(Enums::AutoColorLevel) << false;
    QTest::newRow("automatic colours by number") << false << int(Enums::AutoColorPriority) << true;
    QTest::newRow("number labels") << true << int(Enums::AutoColorNone) << true;
}

// One new sibling renumbers every child after it: an idea whose number shows nowhere is left as drawn,
// one that shows its number in a label or its colours is drawn anew.
void TestCanvasIdeaNode::aNewPriorityRepaintsOnlyWhereItShows()
{
    QFETCH(bool, labels);
    QFETCH(int, colours);
    QFETCH(bool, repainted);
    LiveDocument doc;
    doc.documentSettings()->ideaMapStyle()->setAutoIdeaFillTextColorAlgorithm(
        Velto::Global::Enums::AutoIdeaFillTextColorAlgorithm(colours));
    IdeaNode *central = doc.addIdea();
    central->setCentralIdea(0, true);
    IdeaNode *child = doc.addChildren(central, { 4873, 4873 }).last();
    // Automatic colours are on for the rows that name an algorithm for them and off for the
    // others.
    child->setAutomaticFillColor_p(colours != Velto::Global::Enums::AutoColorNone);
    ItemScene scene;
    scene.add(new CanvasIdeaNode(&scene, child));
    scene.state.setShowNumberLabels(labels);
    finishCreationFades();
    // Delivers the updates from making the item and ending its fade before the spy is attached;
    // they would be counted otherwise.
    QCoreApplication::processEvents();
    QSignalSpy changed(&scene, &QGraphicsScene::changed);
    child->setPriority_p(0, 3);
    // A scene gathers its updates and emits changed from the event loop, so one pass gives one
    // signal, however many areas changed.
    QCoreApplication::processEvents();
    QCOMPARE(changed.count(), repainted ? 1 : 0);
}

// A yellow idea with blue text whose item has just been made, and the creation fade's time then.
struct NewYellowIdea
{
    NewYellowIdea()
    {
        // The colours are set before the item exists, so the fade heads for yellow and blue from
        // its start.
        idea->setFillColor_p(QColor(Qt::yellow));
        idea->setTextColor_p(QColor(Qt::blue));
        idea->setAutomaticFillColor_p(false);
        item = std::make_unique<CanvasIdeaNode>(&scene, idea);
        // Making the item may have started the fade afresh.
        start = fade->currentTime();
    }

    // Members are made in this order, so the document exists before it is asked for an idea. They
    // are destroyed in reverse, so the item goes before the scene and the document it refers to.
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    ItemScene scene;
    std::unique_ptr<CanvasIdeaNode> item;
    CanvasCreationFade *fade = CanvasCreationFade::instance();
    int start = 0;
};

void TestCanvasIdeaNode::coloursFadeFromBlackAfterCreation()
{
    NewYellowIdea f;
    CanvasIdeaNode &item = *f.item;
    CanvasCreationFade *fade = f.fade;
    const int start = f.start;
    QCOMPARE(item.fillColor().rgba(), QColor(Qt::black).rgba());
    QCOMPARE(item.textColor().rgba(), QColor(Qt::black).rgba());

    fade->setCurrentTime(start + 100);
    // Half of the 200 ms have passed: the hue is already that of yellow, while the lightness is
    // still on its way up from 0.
    const QColor halfway = item.fillColor().toHsl();
    QVERIFY(halfway.lightness() > 0 && halfway.lightness() < QColor(Qt::yellow).lightness());
    QCOMPARE(halfway.hslHue(), QColor(Qt::yellow).hslHue());

    // Written as 200 and not as FadeMs, so a longer fade needs a change here too.
    fade->setCurrentTime(start + 200);
    QCOMPARE(item.fillColor().rgba(), QColor(Qt::yellow).rgba());
    QCOMPARE(item.textColor().rgba(), QColor(Qt::blue).rgba());
    // The qualified call reads the value held by the base class, which has to arrive at the final
    // colour along with the item's own.
    QCOMPARE(item.ShapeDrawData::fillColor().rgba(), QColor(Qt::yellow).rgba());
    QVERIFY(!fade->contains(&item));
}

void TestCanvasIdeaNode::aColourChangedWhileFadingInIsWhereTheFadeEnds()
{
    NewYellowIdea f;
    f.fade->setCurrentTime(f.start + 100);
    f.idea->setFillColor_p(QColor(Qt::green));
    f.idea->setTextColor_p(QColor(Qt::red));
    // The fade goes on from where it was, towards the new colours, and starts no animation of its own.
    QVERIFY(f.fade->contains(f.item.get()));
    QVERIFY(!f.item->fillColorAnimation());
    QVERIFY(!f.item->textColorAnimation());
    // The end has not moved: the change at 100 ms swaps the targets but does not start the 200 ms
    // again.
    f.fade->setCurrentTime(f.start + 200);
    QCOMPARE(f.item->fillColor().rgba(), QColor(Qt::green).rgba());
    QCOMPARE(f.item->textColor().rgba(), QColor(Qt::red).rgba());
}

void TestCanvasIdeaNode::aWholeMapFadingInUpdatesItsSceneWhole()
{
    // Ends what an earlier test may have left in the shared fade, so that the items in it are
    // those made here.
    finishCreationFades();
    LiveDocument doc;
    ItemScene scene;
    QVector<QList<QRectF>> changes;
    connect(&scene, &QGraphicsScene::changed, this,
        [&changes](const QList<QRectF> &rects) { changes.append(rects); });
    // The items belong to this vector and to the scene at once. Declared after the scene, the
    // vector is destroyed first and each item takes itself out of the scene, which would otherwise
    // delete it again.
    std::vector<std::unique_ptr<CanvasIdeaNode>> items;
    // Makes exactly ManyItems, so the update of the whole scene is expected from this number on
    // and not only above it.
    for (int i = 0; i < CanvasCreationFade::ManyItems; ++i) {
        IdeaNode *idea = doc.addIdea();
        // Spread 150 units apart, so that the single rectangle expected later has to span the row
        // and not just one item.
        idea->setPosition_p(0, Vec2D(i * 150.0, 0), false, true);
        items.push_back(std::make_unique<CanvasIdeaNode>(&scene, idea));
        scene.addItem(items.back().get());
    }
    QCoreApplication::processEvents();
    // Adding the items changed the scene too; those signals are delivered and dropped before the
    // fade takes its step.
    changes.clear();
    CanvasCreationFade *fade = CanvasCreationFade::instance();
    QVERIFY(fade->contains(items.front().get()));

    // Stops halfway, where the items are still fading and have to be repainted.
    fade->setCurrentTime(fade->currentTime() + CanvasCreationFade::FadeMs / 2);
    QCoreApplication::processEvents();

    // One rectangle, the scene's, instead of one per item.
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.front().size(), 1);
    for (const auto &item : items)
        QVERIFY(changes.front().front().contains(item->sceneBoundingRect()));
    finishCreationFades();
    for (const auto &item : items)
        QVERIFY(!fade->contains(item.get()));
}

void TestCanvasIdeaNode::itemsLeavingTheFadeMidwayLeaveTheOthersFading()
{
    finishCreationFades();
    LiveDocument doc;
    ItemScene scene;
    std::vector<std::unique_ptr<CanvasIdeaNode>> items;
    for (int i = 0; i < 10; ++i) {
        IdeaNode *idea = doc.addIdea();
        idea->setAutomaticFillColor_p(false);
        // The hues are 30 degrees apart, from 0 to 270, so an item that ended in a neighbour's
        // colour would be found out.
        idea->setFillColor_p(QColor::fromHsv(i * 30, 200, 250));
        items.push_back(std::make_unique<CanvasIdeaNode>(&scene, idea));
    }
    CanvasCreationFade *fade = CanvasCreationFade::instance();
    // Read after all ten items have joined, since the joining of an item may have started the fade
    // afresh.
    const int start = fade->currentTime();
    fade->setCurrentTime(start + 100);

    // The first, a middle and the last to join go; another heads for a new colour.
    for (int gone : { 9, 3, 0 })
        items[gone].reset();
    items[5]->idea()->setFillColor_p(QColor(Qt::darkCyan));
    // Removing items from the ends and the middle must neither drop a remaining one nor give it
    // another's colours.
    for (int i : { 1, 2, 4, 5, 6, 7, 8 })
        QVERIFY(fade->contains(items[i].get()));

    fade->setCurrentTime(start + CanvasCreationFade::FadeMs);
    for (int i : { 1, 2, 4, 5, 6, 7, 8 }) {
        QVERIFY(!fade->contains(items[i].get()));
        // Item 5 has to end in the colour it was given midway, the others in the one they were
        // made with.
        const QColor target = i == 5 ? QColor(Qt::darkCyan) : QColor::fromHsv(i * 30, 200, 250);
        QCOMPARE(items[i]->ShapeDrawData::fillColor().rgba(), target.rgba());
    }
    // A new item joins afresh.
    items[0] = std::make_unique<CanvasIdeaNode>(&scene, doc.addIdea());
    QVERIFY(fade->contains(items[0].get()));
    finishCreationFades();
    QVERIFY(!fade->contains(items[0].get()));
}

void TestCanvasIdeaNode::laterColourChangesFadeFromTheDrawnColour()
{
    IdeaFixture f;
    // The fixture has already ended the creation fade, so this change gets an animation of its
    // own, unlike a change made during the fade.
    f.idea->setFillColor_p(QColor(Qt::red));
    // The animation has not advanced yet, so the drawn colour is still the one from before the
    // change.
    QCOMPARE(f.item->fillColor().rgba(), QColor(Qt::white).rgba());
    Velto::UIUtil::ColorAnimation *animation = f.item->fillColorAnimation();
    QVERIFY(animation);
    QCOMPARE(animation->duration(), 200);
    animation->setCurrentTime(100);
    const QRgb between = f.item->fillColor().rgba();
    QVERIFY(between != QColor(Qt::white).rgba() && between != QColor(Qt::red).rgba());
    animation->setCurrentTime(200);
    QCOMPARE(f.item->fillColor().rgba(), QColor(Qt::red).rgba());
}

void TestCanvasIdeaNode::selectedItemIsDrawnAboveAll()
{
    IdeaFixture f;
    // At rest the idea lies below items with Qt's default z value of 0. Selected, it takes the
    // largest double, which no other item can exceed.
    QCOMPARE(f.item->zValue(), -1.0);
    f.idea->setSelected(true);
    QCOMPARE(f.item->zValue(), std::numeric_limits<double>::max());
    f.idea->setSelected(false);
    QCOMPARE(f.item->zValue(), -1.0);
}

void TestCanvasIdeaNode::moveFromTheOriginIsImmediateLaterMovesAnimate()
{
    IdeaFixture f;
    QCOMPARE(f.item->pos(), QPointF(0, 0));
    QSignalSpy moved(f.item, &CanvasIdeaNode::movedTo);
    // An item still at the origin counts as not yet placed, so it jumps to its first position and
    // makes no animation.
    f.idea->setPosition_p(0, Vec2D(100, 50), false, false);
    QCOMPARE(f.item->pos(), QPointF(100, 50));
    QCOMPARE(moved.count(), 1);
    QVERIFY(!f.item->moveAnimation());

    f.idea->setPosition_p(0, Vec2D(300, 50), false, false);
    Velto::UIUtil::VariantAnimation *animation = f.item->moveAnimation();
    QVERIFY(animation);
    // Asking for the move changes nothing yet; the item leaves its old position only as the
    // animation advances.
    QCOMPARE(f.item->pos(), QPointF(100, 50));
    animation->setCurrentTime(animation->duration() / 2);
    QVERIFY(f.item->pos().x() > 100 && f.item->pos().x() < 300);
    animation->setCurrentTime(animation->duration());
    QCOMPARE(f.item->pos(), QPointF(300, 50));
    // The second argument of movedTo is the position, and the last signal has to report the end of
    // the move and not a step before it.
    QCOMPARE(moved.last().at(1).toPointF(), QPointF(300, 50));
}

void TestCanvasIdeaNode::aPlacementAtOnceStopsAMoveUnderWay()
{
    // A glide places the item on each of its steps: a move it had begun on its own must not carry it
    // on afterwards, and a later move animates again.
    IdeaFixture f;
    f.idea->setPosition_p(0, Vec2D(100, 50), false, false);
    // The first move started from the origin and was a jump, so only this second one gets an
    // animation to interrupt.
    f.idea->setPosition_p(0, Vec2D(300, 50), false, false);
    Velto::UIUtil::VariantAnimation *animation = f.item->moveAnimation();
    QVERIFY(animation);
    animation->setCurrentTime(animation->duration() / 2);
    QCOMPARE(animation->state(), QAbstractAnimation::Running);

    for (const Vec2D &step : { Vec2D(500, 80), Vec2D(520, 90) }) {
        // The position has to be stored first, because placeAfterBatchMove takes the place from
        // the idea.
        QVERIFY(f.idea->storePosition_p(0, step));
        QVERIFY(f.item->placeAfterBatchMove(f.idea));
        QCOMPARE(f.item->pos(), QPointF(step.x, step.y));
        QCOMPARE(animation->state(), QAbstractAnimation::Stopped);
    }
    // Drives the stopped animation to its end by hand: if it still had a hold on the item, the
    // item would jump back to (300, 50).
    animation->setCurrentTime(animation->duration());
    QCOMPARE(f.item->pos(), QPointF(520, 90));

    // The same animation object has to start again, so stopping it must not leave it unusable.
    f.idea->setPosition_p(0, Vec2D(700, 90), false, false);
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    QVERIFY(f.idea->storePosition_p(0, Vec2D(710, 95)));
    QVERIFY(f.item->placeAfterBatchMove(f.idea));
    QCOMPARE(animation->state(), QAbstractAnimation::Stopped);
    QCOMPARE(f.item->pos(), QPointF(710, 95));
}

void TestCanvasIdeaNode::zoomMovesNoItem()
{
    IdeaFixture f;
    f.idea->setPosition_p(0, Vec2D(100, 50), false, false);
    f.scene.state.setZoom(3.0);
    QCOMPARE(f.item->pos(), QPointF(100, 50));
    QVERIFY(!f.item->moveAnimation());
    // A rotation does move the item, which shows that it follows the scene's state and that its
    // rest under zoom is no accident.
    f.scene.state.setRotation(9000);
    QVERIFY(f.item->pos() != QPointF(100, 50));
}

void TestCanvasIdeaNode::shapeFitIgnoresTheViewZoom()
{
    // The stored size of an idea must not depend on how far one view of it is zoomed in.
    QList<QMatrix> fitted;
    // Each zoom gets a fixture of its own, so the second fit does not start from the result of the
    // first.
    for (double zoom : { 1.0, 4.0 }) {
        IdeaFixture f;
        f.scene.state.setZoom(zoom);
        // Set after the zoom, since the fit that the long title sets off is where the zoom could
        // slip into the stored matrix.
        f.idea->setTitle("A title long enough to need more room than the shape has");
        fitted.append(f.idea->wMatrix());
    }
    QCOMPARE(fitted.at(1), fitted.at(0));
}

void TestCanvasIdeaNode::clickOpensTheTitleEditor()
{
    IdeaFixture f;
    // A scene of 400 by 400 fits into the view of 420 by 420, so the item's centre is on screen
    // without scrolling.
    f.scene.setSceneRect(-200, -200, 400, 400);
    QGraphicsView view(&f.scene);
    view.resize(420, 420);
    view.show();
    // A simulated click needs a window that is really shown, so the test waits for it and fails
    // here if it does not appear.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.mapFromScene(f.item->pos()));
    QVERIFY(f.item->titleEdit());
    QVERIFY(f.item->isTitleEditOpen());
}

void TestCanvasIdeaNode::collapsingShrinksIntoTheParent()
{
    LiveDocument doc;
    IdeaNode *parent = doc.addIdea();
    parent->setCentralIdea(0, true);
    IdeaNode *child = doc.addChildren(parent, { 4873 }).first();
    parent->setPosition_p(0, Vec2D(0, 0), false, true);
    child->setPosition_p(0, Vec2D(200, 100), false, true);
    ItemScene scene;
    CanvasIdeaNode *parentItem = scene.add(new CanvasIdeaNode(&scene, parent));
    CanvasIdeaNode *childItem = scene.add(new CanvasIdeaNode(&scene, child));
    QCOMPARE(childItem->pos(), QPointF(200, 100));

    child->setCollapsed_p(0, true);
    Velto::UIUtil::VariantAnimation *animation = childItem->collapseAnimation();
    QVERIFY(animation);
    QCOMPARE(animation->duration(), 500);
    // Half of the 500 ms: the item is halfway from (200, 100) to its parent at (0, 0), which is
    // (100, 50), and half transparent.
    animation->setCurrentTime(250);
    QCOMPARE(childItem->pos(), QPointF(100, 50));
    QCOMPARE(childItem->opacity(), 0.5);
    animation->setCurrentTime(500);
    QVERIFY(!childItem->isVisible());
    QVERIFY(childItem->isCollapsedHidden());

    child->setCollapsed_p(0, false);
    // Expanding uses the same animation object again, so the pointer is still good and 500 is once
    // more the end.
    animation->setCurrentTime(500);
    QVERIFY(childItem->isVisible());
    QCOMPARE(childItem->opacity(), 1.0);
    QCOMPARE(childItem->pos(), QPointF(200, 100));
    // Collapsing the child concerns the child's item alone; the parent only serves as the target.
    QVERIFY(!parentItem->collapseAnimation());
}

void TestCanvasIdeaNode::paintsNothingWhenGoneOrCollapsed_data()
{
    QTest::addColumn<bool>("deleted");
    QTest::newRow("idea deleted") << true;
    QTest::newRow("hidden in a collapsed branch") << false;
}

void TestCanvasIdeaNode::paintsNothingWhenGoneOrCollapsed()
{
    QFETCH(bool, deleted);
    QVERIFY(Velto::FeatureMan::FeatureManager::isFeatureEnabled(81));
    IdeaFixture f;
    const QImage before = f.render();
    QImage blank(before.size(), QImage::Format_ARGB32);
    blank.fill(Qt::white);
    // The idea must have painted something before, or a blank picture at the end would prove
    // nothing.
    QVERIFY(before != blank);
    if (deleted)
        f.idea->setState_p(Velto::Document::Node::Deleted);
    else
        f.item->setCollapsedHidden(true);
    QCOMPARE(f.render(), blank);
}

void TestCanvasIdeaNode::paintStaysWithinTheBounds_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QString>("look");
    QStringList shapes;
    for (const Velto::ShapeLib::Shape *shape : Velto::ShapeLib::ShapesFactory::allListedShapes())
        shapes << shape->name();
    shapes << QStringLiteral("image");
    // Guards against a list that comes back nearly empty and lets the test pass with little
    // checked. Eleven shapes with six looks each make at least 66 rows.
    QVERIFY(shapes.size() > 10);
    for (const QString &shape : qAsConst(shapes)) {
        for (const char *look : { "plain", "selected", "unfilled", "tilted", "presented", "decorated" })
            QTest::addRow("%s %s", qPrintable(shape), look) << shape << QString::fromLatin1(look);
    }
}

// The view repaints only the bounds of what changed: whatever an idea paints, with its outline pen,
// frames, shadow and decorations, lies inside them, or a move or an undo would leave a trail.
void TestCanvasIdeaNode::paintStaysWithinTheBounds()
{
    QFETCH(QString, shape);
    QFETCH(QString, look);
    IdeaFixture f(QSizeF(120, 70));
    f.item->setShape(Velto::ShapeLib::ShapesFactory::findShape(shape));
    f.idea->setTitle_p(QStringLiteral("Rivers and lakes of the north"));
    f.item->handleTitleChanged(f.idea->id(), f.idea->title());
    f.idea->setFillColor_p(QColor(Qt::blue));
    f.item->fillColorAnimation()->setCurrentTime(200);
    f.item->setSelectedItemColor(Qt::green);
    // Broad frames reach further out from the outline, so bounds that left the pens out of account
    // would be exceeded clearly.
    f.item->setSelectedItemLineWidth(9);
    f.item->setPresentationHighlightCurrentIdeaLineWidth(7);
    // The presented look is a selected idea too, to which presentation mode is then added.
    if (look == QLatin1String("selected") || look == QLatin1String("presented"))
        f.item->setSelected(true);
    if (look == QLatin1String("presented"))
        f.scene.state.setMode(CanvasStateRoot::PresentationMode);
    if (look == QLatin1String("unfilled")) {
        f.idea->setFillStyle_p(Velto::Document::DrawableNode::NotFilled);
        f.item->handleFillStyleChanged(f.idea->id(), Velto::Document::DrawableNode::NotFilled);
    }
    if (look == QLatin1String("tilted"))
        f.scene.state.setTilt(50);
    if (look == QLatin1String("decorated")) {
        f.scene.state.setShowIdeaPoints(true);
        f.scene.state.setShowWordCount(true);
        f.item->handleExamPointsChanged(f.idea->id(), 12);
        // Seven digits stretch the badge over several squares, to test the bounds with a long
        // decoration.
        f.item->handleSubtreeWordCountChanged(f.idea->id(), 0, 1234567);
    }
    // Magnified, so that half a pen in scene units is several pixels.
    const PaintOutsideBounds paint = paintOutsideBounds(f.item);
    QVERIFY2(!paint.found(),
        qPrintable(QStringLiteral("pixel %1, %2").arg(paint.outside.x()).arg(paint.outside.y())));
    // An idea that painted nothing would stay within its bounds as well, so a minimum of painted
    // pixels is required.
    QVERIFY(paint.painted > 100);
}

DOCUMENT_TEST_MAIN(TestCanvasIdeaNode)
#include "tst_canvasideanode.moc"
