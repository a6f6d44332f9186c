#include "document/livedocument.h"
#include "document/testdocument.h"
#include "foundation/geometry/vec2d.h"
#include "foundation/geometry/vec2dlist.h"
#include "foundation/gui/bandpainting.h"
#include "foundation/kernel/enums.h"
#include "mapview/canvas/canvascreationfade.h"
#include "mapview/canvas/canvasideanode.h"
#include "mapview/canvas/canvaslinknode.h"
#include "mapview/canvasitemscene.h"
#include "shapes/outlineshape.h"
#include "widgets/animation/variantanimation.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace Velto::MMView;
using Velto::Document::IdeaNode;
using Velto::Document::LinkNode;
using Velto::UIUtil::Vec2D;
using Velto::UIUtil::Vec2DList;

namespace {

// Two ideas of 100 by 60 linked from the first to the second, with their items and the link's.
struct LinkFixture
{
    LinkFixture(const QPointF &a = QPointF(0, 0), const QPointF &b = QPointF(300, 0))
    {
        first = doc.addIdea();
        second = doc.addIdea();
        first->setCentralIdea_p(0, true, true);
        link = LinkNode::addLinkBetween(doc.documentNode(), 0, first->id(), second->id());
        link->setState_p(Velto::Document::Node::Live);
        doc.undoStack()->clear();
        first->setPosition_p(0, Vec2D(a), false, true);
        second->setPosition_p(0, Vec2D(b), false, true);
        for (IdeaNode *idea : { first, second })
            idea->setFillColor_p(Qt::white);
        from = scene.add(new CanvasIdeaNode(&scene, first));
        to = scene.add(new CanvasIdeaNode(&scene, second));
        for (CanvasIdeaNode *item : { from, to }) {
            item->setSize(QSizeF(100, 60));
            item->setShapeSize(QSizeF(100, 60));
        }
        item = scene.add(new CanvasLinkNode(&scene, link));
        item->setEndItems(from, to, true);
    }
    // The link alone, scene rectangle (-100, -100, 500, 200) on white.
    QImage render() const { return renderItem(item, QSize(500, 200), QPointF(-100, -100)); }

    LiveDocument doc;
    IdeaNode *first = nullptr;
    IdeaNode *second = nullptr;
    LinkNode *link = nullptr;
    ItemScene scene;
    CanvasIdeaNode *from = nullptr;
    CanvasIdeaNode *to = nullptr;
    CanvasLinkNode *item = nullptr;
};

bool isDark(const QImage &image, const QPointF &scenePoint)
{
    return qGray(image.pixel((scenePoint + QPointF(100, 100)).toPoint())) < 128;
}

// A second link from the fixture's first idea to a new child at `child`, both links selected, dark
// blue and two wide, as a paste leaves them.
CanvasLinkNode *addSelectedSecondLink(LinkFixture &f, const QPointF &child)
{
    IdeaNode *third = f.doc.addIdea();
    third->setPosition_p(0, Vec2D(child), false, true);
    LinkNode *link = LinkNode::addLinkBetween(f.doc.documentNode(), 0, f.first->id(), third->id());
    link->setState_p(Velto::Document::Node::Live);
    CanvasIdeaNode *to = f.scene.add(new CanvasIdeaNode(&f.scene, third));
    to->setSize(QSizeF(100, 60));
    to->setShapeSize(QSizeF(100, 60));
    auto *second = f.scene.add(new CanvasLinkNode(&f.scene, link));
    second->setEndItems(f.from, to, true);
    for (LinkNode *node : { f.link, link }) {
        node->setLineColor_p(QColor(Qt::darkBlue));
        node->setLineWidth_p(2);
    }
    f.item->setSelected(true);
    second->setSelected(true);
    return second;
}

// The items painted in order on white as the view paints them: each link through the batch (knowing
// the order when `ordered`), the others themselves. `stroked` takes the length of selected lines drawn.
QImage paintThroughBatch(const QVector<CanvasItem *> &order, const QRectF &window, const QTransform &view,
    bool ordered = true, double *stroked = nullptr)
{
    QImage image(window.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    {
        LinkStrokeBatch batch(&painter, view, window);
        if (ordered)
            batch.setPaintOrder(&order);
        for (int place = 0; place < order.size(); ++place) {
            if (batch.take(order.at(place), place))
                continue;
            batch.flush();
            CanvasItem *item = order.at(place);
            painter.setWorldTransform(item->sceneTransform() * view);
            painter.setOpacity(item->opacity());
            QStyleOptionGraphicsItem option;
            option.exposedRect = item->boundingRect();
            item->paint(&painter, &option, nullptr);
        }
        batch.flush();
        if (stroked)
            *stroked = batch.selectedLengthStroked();
    }
    painter.end();
    return image;
}

// The link painted as a view paints a part of the scene: clipped to the part and, when told, given
// it as the exposed rectangle. Scene rectangle (-100, -100, 500, 200) at the given scale.
QImage renderPart(CanvasLinkNode *item, const QRectF &part, double scale, bool told)
{
    QImage image(QSize(500, 200) * scale, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    painter.translate(100, 100);
    painter.setClipRect(part);
    QStyleOptionGraphicsItem option;
    if (told)
        option.exposedRect = part;
    item->paint(&painter, &option, nullptr);
    painter.end();
    return image;
}

} // namespace

class TestCanvasLinkNode : public QObject
{
    Q_OBJECT

private slots:
    void isTheLinkItemType();
    void runsFromOutlineToOutline();
    void aStraightRouteIsItsEnds();
    void aLinkAcrossAFarSpreadMapCanBeHit();
    void bendPointsFollowTheEnds_data();
    void bendPointsFollowTheEnds();
    void curvesGetWholeBezierSegments_data();
    void curvesGetWholeBezierSegments();
    void flowchartElbowCrossesHalfWayBetweenFacingEdges_data();
    void flowchartElbowCrossesHalfWayBetweenFacingEdges();
    void arrowHeadsSitOnTheOutlinesByDirection_data();
    void arrowHeadsSitOnTheOutlinesByDirection();
    void hitMarginGrowsWithAnArrow();
    void paintStaysWithinTheBounds_data();
    void paintStaysWithinTheBounds();
    void referenceLinksAreDotted();
    void newColourAndWidthShowAtTheNextPaint();
    void movingZoomDrawsThinLinesAsHairlines_data();
    void movingZoomDrawsThinLinesAsHairlines();
    void aSelectedLinkShowsItsDotsWhereverItIsCut_data();
    void aSelectedLinkShowsItsDotsWhereverItIsCut();
    void selectedLinksOnOneAnotherAreDrawnOnce_data();
    void selectedLinksOnOneAnotherAreDrawnOnce();
    void aBatchForgetsWhatItDrewAtEachFlush();
    void selectedLinksInOneBatchLookAsEachAlone();
    void manySelectedLinksLookTheSameDrawnInBands();
    void fadedLinkIsNotDrawn();
    void selectedLinksSideBySideAreDrawnOnceWhereIdeasCutThemShort();
    void selectedLinkIsLeftOutUnderOpaqueIdeas_data();
    void selectedLinkIsLeftOutUnderOpaqueIdeas();
    void aBatchTakesTheLinksItDrawsAsTheirPaintDoes_data();
    void aBatchTakesTheLinksItDrawsAsTheirPaintDoes();
    void paintLeavesTheSmoothingAsFound_data();
    void paintLeavesTheSmoothingAsFound();
    void partRepaintedLooksAsInTheWhole_data();
    void partRepaintedLooksAsInTheWhole();
    void newEndOrderSwapsTheEnds();
    void routePointThatIsNotANumberDrawsStraight();
    void zoomLeavesTheRouteAlone();
    void followsItsEndsUntilItGoes();
    void aLinkWithoutEndsAsksNoRepaintOfTheWholeMap();
};

void TestCanvasLinkNode::isTheLinkItemType()
{
    LinkFixture f;
    QCOMPARE(f.item->type(), int(QGraphicsItem::UserType) + 301);
    QVERIFY(f.item->isLinkItem());
    QVERIFY(f.item->itemRectForSize(QSizeF(10, 10)).isEmpty());
    QVERIFY(f.item->zValue() < f.from->zValue() && f.item->zValue() < f.to->zValue());
}

void TestCanvasLinkNode::runsFromOutlineToOutline()
{
    LinkFixture f;
    QCOMPARE(f.item->startPoint(), QPointF(50, 0));
    QCOMPARE(f.item->endPoint(), QPointF(250, 0));
    QCOMPARE(f.item->linePolygon(), QPolygonF(QVector<QPointF> { QPointF(50, 0), QPointF(250, 0) }));

    // A moved end takes the link along.
    f.second->setPosition_p(0, Vec2D(0, 300), false, false);
    f.to->moveAnimation()->setCurrentTime(f.to->moveAnimation()->duration());
    QCOMPARE(f.item->startPoint(), QPointF(0, 30));
    QCOMPARE(f.item->endPoint(), QPointF(0, 270));
}

// Ends more than a billion units apart (a map enlarged and spread over and over): the hit area's
// arithmetic once overflowed.
void TestCanvasLinkNode::aLinkAcrossAFarSpreadMapCanBeHit()
{
    for (const QPointF &end : { QPointF(1.5e9, 1.4e9), QPointF(-2e9, 10), QPointF(1.2e9, 2e6) }) {
        LinkFixture f(QPointF(0, 0), end);
        const QPolygonF hit = f.item->hitPolygon();
        QVERIFY(!hit.isEmpty());
        QVERIFY(hit.boundingRect().contains((f.item->startPoint() + f.item->endPoint()) / 2));
    }
}

void TestCanvasLinkNode::aStraightRouteIsItsEnds()
{
    LinkFixture f;
    const auto ends = [&f] {
        return QPolygonF(QVector<QPointF> { f.item->startPoint(), f.item->endPoint() });
    };
    const auto straight = [&f, &ends] {
        QCOMPARE(f.item->route(), ends());
        QCOMPARE(f.item->linePolygon(), ends());
        // The bounds hold the line's band and the handles on both ends.
        const QRectF bounds = f.item->boundingRect();
        QVERIFY(bounds.contains(f.item->startPoint()) && bounds.contains(f.item->endPoint()));
        QVERIFY(f.item->hitPolygon().containsPoint(
            (f.item->startPoint() + f.item->endPoint()) / 2, Qt::OddEvenFill));
    };
    straight();
    const QRectF straightBounds = f.item->boundingRect();

    // Bent and straight again: the bend goes, the bounds are the straight line's once more.
    Vec2DList points;
    points.append(Vec2D(0, 0));
    points.append(Vec2D(0.25, 0.5));
    points.append(Vec2D(0, 1));
    f.link->setPoints_p(points);
    QCOMPARE(f.item->route().size(), 3);
    QCOMPARE(f.item->linePolygon(), f.item->route());
    f.link->setPoints_p(Vec2DList());
    straight();
    QCOMPARE(f.item->boundingRect(), straightBounds);

    // Moved ends move the straight route and its bounds along.
    f.second->setPosition_p(0, Vec2D(0, 300), false, false);
    f.to->moveAnimation()->setCurrentTime(f.to->moveAnimation()->duration());
    QCOMPARE(f.item->endPoint(), QPointF(0, 270));
    straight();
    QVERIFY(f.item->boundingRect() != straightBounds);

    // Drawn where it runs now.
    const QImage image = f.render();
    QVERIFY(isDark(image, QPointF(0, 50)));
    QVERIFY(!isDark(image, QPointF(150, 0)));
}

void TestCanvasLinkNode::bendPointsFollowTheEnds_data()
{
    QTest::addColumn<QPointF>("second");
    QTest::addColumn<QPointF>("bend");
    QTest::addColumn<QPointF>("placed");
    // The frame has the first end at (0, 0) and the second at (0, 1).
    QTest::newRow("middle, straight down") << QPointF(0, 200) << QPointF(0, 0.5) << QPointF(0, 100);
    QTest::newRow("middle, to the right") << QPointF(200, 0) << QPointF(0, 0.5) << QPointF(100, 0);
    QTest::newRow("aside, straight down") << QPointF(0, 200) << QPointF(0.25, 0.5) << QPointF(50, 100);
    QTest::newRow("aside, to the right") << QPointF(200, 0) << QPointF(0.25, 0.5) << QPointF(100, -50);
}

void TestCanvasLinkNode::bendPointsFollowTheEnds()
{
    QFETCH(QPointF, second);
    QFETCH(QPointF, bend);
    QFETCH(QPointF, placed);
    LinkFixture f(QPointF(0, 0), second);
    Vec2DList points;
    points.append(Vec2D(0, 0));
    points.append(Vec2D(bend));
    points.append(Vec2D(0, 1));
    f.link->setPoints_p(points);
    const QPolygonF route = f.item->route();
    QCOMPARE(route.size(), 3);
    QVERIFY(QLineF(route.at(0), QPointF(0, 0)).length() < 1e-6);
    QVERIFY2(QLineF(route.at(1), placed).length() < 1e-6,
        qPrintable(QStringLiteral("%1, %2").arg(route.at(1).x()).arg(route.at(1).y())));
    QVERIFY(QLineF(route.at(2), second).length() < 1e-6);
}

void TestCanvasLinkNode::curvesGetWholeBezierSegments_data()
{
    QTest::addColumn<QPolygonF>("route");
    QTest::addColumn<QPolygonF>("points");
    const QPolygonF two(QVector<QPointF> { QPointF(0, 0), QPointF(30, 0) });
    QTest::newRow("straight stays") << two << two;
    QTest::newRow("one bend gains one point")
        << QPolygonF(QVector<QPointF> { QPointF(0, 0), QPointF(0, 90), QPointF(60, 90) })
        << QPolygonF(QVector<QPointF> { QPointF(0, 0), QPointF(0, 90), QPointF(30, 90), QPointF(60, 90) });
    const QPolygonF four(QVector<QPointF> { QPointF(0, 0), QPointF(0, 90), QPointF(60, 90), QPointF(60, 0) });
    QTest::newRow("two bends need none") << four << four;
    QTest::newRow("three bends gain two")
        << QPolygonF(QVector<QPointF> {
               QPointF(0, 0), QPointF(0, 90), QPointF(60, 90), QPointF(60, 0), QPointF(150, 0) })
        << QPolygonF(QVector<QPointF> { QPointF(0, 0), QPointF(0, 90), QPointF(60, 90), QPointF(60, 0),
               QPointF(90, 0), QPointF(120, 0), QPointF(150, 0) });
}

void TestCanvasLinkNode::curvesGetWholeBezierSegments()
{
    QFETCH(QPolygonF, route);
    QFETCH(QPolygonF, points);
    QCOMPARE(CanvasLinkNode::curveControlPoints(route), points);
}

void TestCanvasLinkNode::flowchartElbowCrossesHalfWayBetweenFacingEdges_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("horizontal");
    QTest::newRow("top down") << 1 << false;
    QTest::newRow("star") << 0 << false;
    QTest::newRow("left to right") << 3 << true;
    QTest::newRow("right to left") << 4 << true;
    QTest::newRow("sideways") << 8 << true;
}

void TestCanvasLinkNode::flowchartElbowCrossesHalfWayBetweenFacingEdges()
{
    QFETCH(int, layout);
    QFETCH(bool, horizontal);
    LinkFixture f(QPointF(0, 0), QPointF(300, 200));
    f.first->setSubtreeLayout_p(0, layout);
    f.link->setLineStyle_p(2);
    QCOMPARE(f.item->subtreeLayout(), layout);
    QCOMPARE(f.item->lineStyle(), 2);
    // Ideas of 100 by 60: facing edges at x 50 and 250, or at y 30 and 170.
    const QPolygonF expected = horizontal
        ? QPolygonF(QVector<QPointF> { QPointF(0, 0), QPointF(150, 0), QPointF(150, 200), QPointF(300, 200) })
        : QPolygonF(
            QVector<QPointF> { QPointF(0, 0), QPointF(0, 100), QPointF(300, 100), QPointF(300, 200) });
    QCOMPARE(f.item->route(), expected);
}

void TestCanvasLinkNode::arrowHeadsSitOnTheOutlinesByDirection_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("atFirst");
    QTest::addColumn<bool>("atSecond");
    QTest::newRow("none") << 0 << false << false;
    QTest::newRow("left to right") << 1 << true << false;
    QTest::newRow("right to left") << 2 << false << true;
    QTest::newRow("both ways") << 3 << true << true;
}

void TestCanvasLinkNode::arrowHeadsSitOnTheOutlinesByDirection()
{
    QFETCH(int, direction);
    QFETCH(bool, atFirst);
    QFETCH(bool, atSecond);
    LinkFixture f;
    f.link->setArrowStyle_p(3);
    f.link->setDirection_p(direction);
    const QImage image = f.render();
    // The line runs from x 50 to 250 at y 0; a head of size 10 spreads 5 to each side of it.
    QCOMPARE(isDark(image, QPointF(58, -2)), atFirst);
    QCOMPARE(isDark(image, QPointF(242, -2)), atSecond);
    QVERIFY(!isDark(image, QPointF(150, -2)));
    QVERIFY(!isDark(image, QPointF(46, -3)) && !isDark(image, QPointF(254, -3)));
}

void TestCanvasLinkNode::hitMarginGrowsWithAnArrow()
{
    LinkFixture f;
    QCOMPARE(f.item->boundingRect(), QRectF(QPointF(43, -7), QPointF(257, 7)));
    f.link->setDirection_p(1);
    // Two line widths and the arrow size, four thirds of it and two more.
    const int margin = (4 * (4 + f.item->arrowSize())) / 3 + 2;
    QCOMPARE(f.item->boundingRect(), QRectF(QPointF(50 - margin, -margin), QPointF(250 + margin, margin)));
    QVERIFY(f.item->contains(QPointF(150, 1)));
    QVERIFY(!f.item->contains(QPointF(150, 15)));
    // Selected: the route's rectangle with the handles around its points, two wider and higher. The
    // bounds held the handles already, so selecting changes no geometry.
    const QRectF bounds = f.item->boundingRect();
    f.link->setSelected(true);
    QVERIFY(f.item->isSelected());
    QCOMPARE(f.item->hitPolygon().boundingRect(), QRectF(QPointF(45, -5), QPointF(257, 7)));
    QCOMPARE(f.item->boundingRect(), bounds);
    f.link->setDirection_p(0);
    QVERIFY(f.item->boundingRect().contains(QRectF(QPointF(45, -5), QPointF(257, 7))));
}

void TestCanvasLinkNode::paintStaysWithinTheBounds_data()
{
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("selected");
    QTest::newRow("thin") << QPointF(300, 0) << 2 << 0 << false;
    QTest::newRow("wide") << QPointF(300, 0) << 12 << 0 << false;
    QTest::newRow("arrows both ways") << QPointF(300, 0) << 2 << 3 << false;
    QTest::newRow("wide diagonal with arrows") << QPointF(300, 200) << 12 << 3 << false;
    QTest::newRow("selected diagonal") << QPointF(300, 200) << 6 << 1 << true;
}

// The view repaints only the bounds of what changed: a link's line, arrow heads and selection handles
// lie inside its bounds.
void TestCanvasLinkNode::paintStaysWithinTheBounds()
{
    QFETCH(QPointF, end);
    QFETCH(int, width);
    QFETCH(int, direction);
    QFETCH(bool, selected);
    LinkFixture f(QPointF(0, 0), end);
    f.link->setLineWidth_p(width);
    f.link->setArrowStyle_p(3);
    f.link->setDirection_p(direction);
    f.item->setSelected(selected);
    // Magnified, so that half a pen in scene units is several pixels.
    const PaintOutsideBounds paint = paintOutsideBounds(f.item);
    QVERIFY2(!paint.found(),
        qPrintable(QStringLiteral("pixel %1, %2").arg(paint.outside.x()).arg(paint.outside.y())));
    QVERIFY(paint.painted > 100);
}

void TestCanvasLinkNode::referenceLinksAreDotted()
{
    LinkFixture f;
    auto gaps = [&f]() {
        const QImage image = f.render();
        int count = 0;
        for (int x = 70; x < 230; ++x)
            count += isDark(image, QPointF(x, 0)) ? 0 : 1;
        return count;
    };
    QCOMPARE(gaps(), 0);
    f.link->setIsReference_p(true);
    QVERIFY(gaps() > 20);
    // The pen kept between paints follows the change back.
    f.link->setIsReference_p(false);
    QCOMPARE(gaps(), 0);
}

void TestCanvasLinkNode::newColourAndWidthShowAtTheNextPaint()
{
    LinkFixture f;
    QVERIFY(!isDark(f.render(), QPointF(150, 3)));
    f.link->setLineColor_p(Qt::red);
    f.link->setLineWidth_p(8);
    const QImage image = f.render();
    QCOMPARE(QColor(image.pixel(250, 103)), QColor(Qt::red));
    QCOMPARE(QColor(image.pixel(250, 97)), QColor(Qt::red));
}

void TestCanvasLinkNode::paintLeavesTheSmoothingAsFound_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("selected");
    // A width of 2: under a pixel far out, a hairline at 0.6, a smoothed wide line at 1 and 3.
    for (const double scale : { 0.2, 0.6, 1.0, 3.0 }) {
        QTest::addRow("scale %g", scale) << scale << false;
        QTest::addRow("scale %g, selected", scale) << scale << true;
    }
}

void TestCanvasLinkNode::paintLeavesTheSmoothingAsFound()
{
    // The view paints its items without saving the painter around each: what a link leaves on the
    // painter would reach the items after it.
    QFETCH(double, scale);
    QFETCH(bool, selected);
    LinkFixture f;
    f.link->setLineWidth_p(2);
    f.link->setArrowStyle_p(3);
    f.link->setDirection_p(3);
    f.item->setFlag(QGraphicsItem::ItemIsSelectable, true);
    f.item->setSelected(selected);
    for (const bool smooth : { false, true }) {
        QImage image(QSize(500, 200) * scale, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(scale, scale);
        painter.translate(100, 100);
        painter.setRenderHint(QPainter::Antialiasing, smooth);
        QStyleOptionGraphicsItem option;
        f.item->paint(&painter, &option, nullptr);
        QCOMPARE(painter.testRenderHint(QPainter::Antialiasing), smooth);
        painter.end();
        QImage blank(image.size(), QImage::Format_ARGB32);
        blank.fill(Qt::white);
        QVERIFY(image != blank);
    }
}

void TestCanvasLinkNode::movingZoomDrawsThinLinesAsHairlines_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("moving");
    QTest::addColumn<double>("ink");
    // A line 2 wide: 1.8 pixels at rest, a hairline while the zoom moves; from 2 pixels always as wide
    // as it is.
    QTest::newRow("1.8 px at rest") << 0.9 << false << 1.8;
    QTest::newRow("1.8 px, zoom moving") << 0.9 << true << 1.0;
    QTest::newRow("1.4 px at rest") << 0.7 << false << 1.0;
    QTest::newRow("2 px, zoom moving") << 1.0 << true << 2.0;
}

void TestCanvasLinkNode::movingZoomDrawsThinLinesAsHairlines()
{
    QFETCH(double, scale);
    QFETCH(bool, moving);
    QFETCH(double, ink);
    LinkFixture f;
    f.link->setLineWidth_p(2);
    f.scene.state.setZoomMoving(moving);
    const QImage image = renderItem(f.item, QSize(500, 200) * scale, QPointF(-100, -100), scale);
    // The ink across the line, half-way between the ideas, in pixels of full black.
    double sum = 0;
    const int x = int(150 * scale);
    for (int y = 0; y < image.height(); ++y)
        sum += (255 - qGray(image.pixel(x, y))) / 255.0;
    QVERIFY2(std::abs(sum - ink) < 0.15, qPrintable(QString::number(sum)));
}

void TestCanvasLinkNode::aBatchTakesTheLinksItDrawsAsTheirPaintDoes_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("look");
    QTest::addColumn<bool>("taken");
    QTest::newRow("thin far out") << 0.3 << "" << true;
    QTest::newRow("smoothed hairline") << 0.6 << "" << true;
    QTest::newRow("wider than a pixel") << 1.0 << "" << true;
    QTest::newRow("wider than a pixel, translucent") << 1.5 << "translucent" << true;
    QTest::newRow("wider than a pixel, bent") << 1.5 << "bent" << true;
    QTest::newRow("arrow heads too small to see") << 0.1 << "arrows" << true;
    QTest::newRow("arrow heads that show") << 0.5 << "arrows" << false;
    QTest::newRow("dotted") << 0.3 << "reference" << false;
    QTest::newRow("translucent colour") << 0.3 << "translucent" << true;
    QTest::newRow("selected") << 0.3 << "selected" << false;
    QTest::newRow("selected, dotted") << 2.0 << "selected" << true;
    QTest::newRow("selected, dotted, arrow heads") << 2.0 << "selected arrows" << false;
    QTest::newRow("arrow heads beyond the exposed part") << 0.5 << "middle arrows" << true;
    QTest::newRow("selected, dotted, arrow heads beyond the exposed part")
        << 2.0 << "selected middle arrows" << true;
    QTest::newRow("selected, dotted, bent") << 2.0 << "selected bent" << false;
    QTest::newRow("titled") << 0.3 << "titled" << false;
    QTest::newRow("fading") << 0.3 << "fading" << false;
    QTest::newRow("faded out") << 0.3 << "faded" << true;
    QTest::newRow("hidden on the layer") << 0.3 << "hidden" << true;
    QTest::newRow("beyond the exposed part") << 0.3 << "beyond" << true;
}

// A view that paints the map itself hands the links to a batch, which draws the thin solid lines of
// many links in one call and leaves the rest to each link's paint: either way the same pixels.
void TestCanvasLinkNode::aBatchTakesTheLinksItDrawsAsTheirPaintDoes()
{
    QFETCH(double, scale);
    QFETCH(QString, look);
    QFETCH(bool, taken);
    LinkFixture f(QPointF(0, 0), QPointF(300, 60));
    f.link->setArrowStyle_p(3);
    f.link->setDirection_p(look.endsWith(QLatin1String("arrows")) ? 3 : 0);
    f.link->setIsReference_p(look == QLatin1String("reference"));
    f.link->setLineColor_p(
        look == QLatin1String("translucent") ? QColor(200, 0, 0, 120) : QColor(Qt::darkBlue));
    if (look.startsWith(QLatin1String("selected")))
        f.item->setSelected(true);
    if (look.endsWith(QLatin1String("bent"))) {
        Vec2DList points;
        points.append(Vec2D(0, 0));
        points.append(Vec2D(0.2, 0.5));
        points.append(Vec2D(0, 1));
        f.link->setPoints_p(points);
    }
    if (look == QLatin1String("titled"))
        f.link->setTitle_p(QStringLiteral("because"));
    if (look == QLatin1String("fading") || look == QLatin1String("faded"))
        f.item->setOpacity(look == QLatin1String("fading") ? 0.7 : 0.3);
    if (look == QLatin1String("hidden"))
        f.link->setVisible_p(0, false);
    // The middle of the line, far enough from its ends that no arrow head reaches it.
    const QRectF exposed = look == QLatin1String("beyond") ? QRectF(-100, 70, 500, 30)
        : look.contains(QLatin1String("middle"))           ? QRectF(120, -100, 60, 200)
                                                           : QRectF(-100, -100, 500, 200);
    const QTransform view
        = QTransform::fromScale(scale, scale) * QTransform::fromTranslate(100 * scale, 100 * scale);
    const auto draw = [&](bool batched) {
        QImage image(QSize(500, 200) * scale, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        bool took = false;
        {
            LinkStrokeBatch batch(&painter, view, exposed);
            took = batched && batch.take(f.item);
        }
        if (!took && f.item->isVisible() && f.item->opacity() > 0.001) {
            painter.setWorldTransform(view);
            painter.setOpacity(f.item->opacity());
            QStyleOptionGraphicsItem option;
            option.exposedRect = exposed & f.item->boundingRect();
            if (!option.exposedRect.isEmpty())
                f.item->paint(&painter, &option, nullptr);
        }
        painter.end();
        return qMakePair(image, took);
    };
    const auto batched = draw(true);
    QCOMPARE(batched.second, taken);
    const QImage alone = draw(false).first;
    QCOMPARE(batched.first, alone);
    // The line shows, unless nothing of it is to be drawn.
    const bool shown = look != QLatin1String("faded") && look != QLatin1String("hidden")
        && look != QLatin1String("beyond");
    QImage white(alone.size(), alone.format());
    white.fill(Qt::white);
    QCOMPARE(alone != white, shown);
}

// A selected link's dots are worked out only where the line shows, and fall where those of the whole line
// do. Qt works out every dot of a dotted line, and past some ten thousand of them draws it faintly solid:
// a selected link across a large map lost its dots and cost as much as its length.
void TestCanvasLinkNode::aSelectedLinkShowsItsDotsWhereverItIsCut_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<QRectF>("part");
    QTest::newRow("the middle of a long line") << 6000.0 << QRectF(2990, -20, 211, 40);
    QTest::newRow("its start") << 6000.0 << QRectF(-20, -20, 211, 40);
    QTest::newRow("a line of a hundred thousand dots") << 600000.0 << QRectF(300017, -20, 211, 40);
}

void TestCanvasLinkNode::aSelectedLinkShowsItsDotsWhereverItIsCut()
{
    QFETCH(double, length);
    QFETCH(QRectF, part);
    LinkFixture f(QPointF(0, 0), QPointF(length, 0));
    f.link->setLineColor_p(QColor(Qt::darkBlue));
    f.link->setLineWidth_p(2);
    f.item->setSelected(true);
    const QTransform view = QTransform::fromTranslate(-part.left(), -part.top());
    // The link as the view paints the part: alone, with the whole line exposed or only the part, or
    // through a batch.
    const auto draw = [&](const QString &how) {
        QImage image(part.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        if (how == QLatin1String("batch")) {
            LinkStrokeBatch batch(&painter, view, part);
            if (!batch.take(f.item))
                return QImage();
        } else {
            painter.setWorldTransform(view);
            QStyleOptionGraphicsItem option;
            option.exposedRect = how == QLatin1String("whole") ? f.item->boundingRect() : part;
            f.item->paint(&painter, &option, nullptr);
        }
        return image;
    };
    const QImage cut = draw(QStringLiteral("part"));
    QCOMPARE(draw(QStringLiteral("batch")), cut);
    if (length < 10000)
        QCOMPARE(draw(QStringLiteral("whole")), cut);
    // Along the middle of the line, dots of the inverse colour and the line's own colour between them.
    int dots = 0;
    int gaps = 0;
    for (int x = 0; x < cut.width(); ++x) {
        const QColor c = cut.pixelColor(x, int(-part.top()));
        dots += c.red() > 200 && c.green() > 200 && c.blue() < 160 ? 1 : 0;
        gaps += c.blue() > 100 && c.red() < 60 ? 1 : 0;
    }
    QVERIFY2(dots > 40 && gaps > 40, qPrintable(QStringLiteral("%1 dots, %2 gaps").arg(dots).arg(gaps)));
}

// A large paste selects thousands of links from one idea, which cross the window side by side. Where
// two of them lie on one another, the second would draw its line and dots again over the first's.
void TestCanvasLinkNode::selectedLinksOnOneAnotherAreDrawnOnce_data()
{
    QTest::addColumn<QPointF>("further");
    QTest::addColumn<bool>("once");
    QTest::newRow("a child further along the same line") << QPointF(6000, 2000) << true;
    QTest::newRow("a child a pixel aside in the window") << QPointF(6000, 2012) << false;
}

void TestCanvasLinkNode::selectedLinksOnOneAnotherAreDrawnOnce()
{
    QFETCH(QPointF, further);
    QFETCH(bool, once);
    LinkFixture f(QPointF(0, 0), QPointF(3000, 1000));
    CanvasLinkNode *second = addSelectedSecondLink(f, further);
    const QRectF window(-100, -100, 500, 200);
    const auto draw = [&](const QVector<CanvasLinkNode *> &items) {
        QImage image(window.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        LinkStrokeBatch batch(&painter, QTransform::fromTranslate(100, 100), window);
        for (CanvasLinkNode *item : items) {
            if (!batch.take(item))
                return QImage();
        }
        return image;
    };
    const QImage first = draw({ f.item });
    QVERIFY(!first.isNull());
    const QImage both = draw({ f.item, second });
    QVERIFY(!both.isNull());
    QCOMPARE(both == first, once);
    // Drawn alone, the second looks as the first: the same line where the window shows them.
    if (once)
        QCOMPARE(draw({ second }), first);
}

// What a batch drew since its last flush it remembers however many links that was, and forgets at the
// flush: a link on another's line is left out after hundreds of others, and drawn again after a flush.
void TestCanvasLinkNode::aBatchForgetsWhatItDrewAtEachFlush()
{
    LinkFixture f(QPointF(0, 0), QPointF(3000, 1000));
    CanvasLinkNode *same = addSelectedSecondLink(f, QPointF(6000, 2000));
    QVector<CanvasLinkNode *> others;
    for (int i = 0; i < 200; ++i) {
        const double angle = -0.6 + 1.2 * i / 200;
        CanvasLinkNode *other
            = addSelectedSecondLink(f, QPointF(5000 * std::cos(angle), 5000 * std::sin(angle)));
        others.append(other);
    }
    const QRectF window(-100, -100, 500, 200);
    // The links in order, with a flush before `same` when `flushed`, and `same` left out when null.
    const auto draw = [&](CanvasLinkNode *last, bool flushed) {
        QImage image(window.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        LinkStrokeBatch batch(&painter, QTransform::fromTranslate(100, 100), window);
        QVector<CanvasLinkNode *> items { f.item };
        items += others;
        for (CanvasLinkNode *item : qAsConst(items)) {
            if (!batch.take(item))
                return QImage();
        }
        if (flushed)
            batch.flush();
        if (last && !batch.take(last))
            return QImage();
        // Here, not at the batch's end: the image returned has left the painter by then.
        batch.flush();
        return image;
    };
    const QImage without = draw(nullptr, false);
    QVERIFY(!without.isNull());
    QCOMPARE(draw(same, false), without);
    const QImage again = draw(same, true);
    QVERIFY(!again.isNull());
    QVERIFY(again != without);
}

// A paste selects thousands of links from one idea; the batch draws the lines of those of one look
// together, each link's line still with its own look.
void TestCanvasLinkNode::selectedLinksInOneBatchLookAsEachAlone()
{
    LinkFixture f(QPointF(0, 0), QPointF(3000, 0));
    QVector<CanvasLinkNode *> items { f.item };
    f.link->setLineColor_p(QColor(Qt::darkBlue));
    f.link->setLineWidth_p(2);
    const QVector<QPair<QPointF, int>> children { { QPointF(3000, 900), 2 }, { QPointF(3000, -900), 3 },
        { QPointF(900, 3000), 2 }, { QPointF(-3000, 300), 1 } };
    for (const auto &child : children) {
        IdeaNode *idea = f.doc.addIdea();
        idea->setPosition_p(0, Vec2D(child.first), false, true);
        LinkNode *link = LinkNode::addLinkBetween(f.doc.documentNode(), 0, f.first->id(), idea->id());
        link->setState_p(Velto::Document::Node::Live);
        link->setLineColor_p(child.second == 3 ? QColor(Qt::darkRed) : QColor(Qt::darkBlue));
        link->setLineWidth_p(child.second);
        CanvasIdeaNode *to = f.scene.add(new CanvasIdeaNode(&f.scene, idea));
        to->setSize(QSizeF(100, 60));
        to->setShapeSize(QSizeF(100, 60));
        items.append(f.scene.add(new CanvasLinkNode(&f.scene, link)));
        items.last()->setEndItems(f.from, to, true);
    }
    for (CanvasLinkNode *item : qAsConst(items))
        item->setSelected(true);
    const QRectF window(-250, -150, 500, 300);
    const QTransform view = QTransform::fromScale(1.5, 1.5) * QTransform::fromTranslate(375, 225);
    const auto draw = [&](bool together) {
        QImage image((window.size() * 1.5).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        std::unique_ptr<LinkStrokeBatch> batch;
        for (CanvasLinkNode *item : qAsConst(items)) {
            if (!batch || !together)
                batch = std::make_unique<LinkStrokeBatch>(&painter, view, window);
            if (!batch->take(item))
                return QImage();
        }
        return image;
    };
    const QImage together = draw(true);
    QVERIFY(!together.isNull());
    QCOMPARE(together, draw(false));
    // Each link shows: the wider red one too.
    int red = 0;
    for (int y = 0; y < together.height(); ++y) {
        for (int x = 0; x < together.width(); ++x)
            red += qRed(together.pixel(x, y)) > 100 && qBlue(together.pixel(x, y)) < 60 ? 1 : 0;
    }
    QVERIFY(red > 100);
}

// A pasted parent's links, all of one look and selected, are drawn in bands of the window on several
// threads: each band must draw the lines and dots that reach it, and no others.
void TestCanvasLinkNode::manySelectedLinksLookTheSameDrawnInBands()
{
    LinkFixture f(QPointF(0, 0), QPointF(3000, 0));
    QVector<CanvasLinkNode *> items { f.item };
    const auto addIdea = [&](const QPointF &at, double size) {
        IdeaNode *idea = f.doc.addIdea();
        idea->setPosition_p(0, Vec2D(at), false, true);
        CanvasIdeaNode *item = f.scene.add(new CanvasIdeaNode(&f.scene, idea));
        item->setSize(QSizeF(size, size));
        item->setShapeSize(QSizeF(size, size));
        return item;
    };
    const auto addLink = [&](CanvasIdeaNode *from, CanvasIdeaNode *to) {
        LinkNode *link
            = LinkNode::addLinkBetween(f.doc.documentNode(), 0, from->idea()->id(), to->idea()->id());
        link->setState_p(Velto::Document::Node::Live);
        items.append(f.scene.add(new CanvasLinkNode(&f.scene, link)));
        items.last()->setEndItems(from, to, true);
    };
    // Links that cross the whole window from the parent, and short ones that each reach a band or two.
    for (int i = 0; i < 40; ++i) {
        const double angle = 2 * M_PI * (i + 0.37) / 40;
        addLink(f.from, addIdea(QPointF(2000 * std::cos(angle), 1500 * std::sin(angle)), 100));
    }
    for (int i = 0; i < 100; ++i) {
        const QPointF at(-230 + (i % 10) * 46, -140 + (i / 10) * 29);
        addLink(addIdea(at, 4), addIdea(at + QPointF(35, 6), 4));
    }
    for (CanvasLinkNode *item : qAsConst(items)) {
        item->link()->setLineColor_p(QColor(Qt::darkBlue));
        item->link()->setLineWidth_p(2);
        item->setSelected(true);
    }
    const QRectF window(-250, -150, 500, 300);
    const QTransform view = QTransform::fromScale(1.5, 1.5) * QTransform::fromTranslate(375, 225);
    // A clip of two rectangles that cover the image is not shared out.
    const auto draw = [&](bool banded, bool *shared) {
        QImage image((window.size() * 1.5).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!banded)
            painter.setClipRegion(QRegion(0, 0, 750, 200) + QRegion(0, 200, 760, 250));
        *shared = Velto::UIUtil::drawInBands(&painter, 1000, 0, [](QPainter *, const QRectF &) {});
        {
            LinkStrokeBatch batch(&painter, view, window);
            for (CanvasLinkNode *item : qAsConst(items)) {
                if (!batch.take(item))
                    return QImage();
            }
        }
        painter.end();
        return image;
    };
    bool shared = false;
    const QImage alone = draw(false, &shared);
    QVERIFY(!shared);
    const QImage banded = draw(true, &shared);
    if (!shared)
        QSKIP("one processor: nothing is shared out");
    QVERIFY(!alone.isNull() && !banded.isNull());
    // Up to a few levels where the bands' edges cut wide strokes.
    int largest = 0;
    for (int y = 0; y < alone.height(); ++y) {
        for (int x = 0; x < alone.width(); ++x) {
            const QRgb a = alone.pixel(x, y);
            const QRgb b = banded.pixel(x, y);
            largest = std::max({ largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                std::abs(qBlue(a) - qBlue(b)) });
        }
    }
    QVERIFY2(largest <= 8, qPrintable(QString::number(largest)));
}

// Near the idea they leave, a paste's links lie within a fraction of a pixel of one another, and ideas
// over them hide the rest: where the window shows only those first stretches, each is drawn once.
void TestCanvasLinkNode::selectedLinksSideBySideAreDrawnOnceWhereIdeasCutThemShort()
{
    // Two children far out: their links are 0.2 pixels apart at the window's right edge, and less
    // than a tenth of one where the ideas over both begin to hide them.
    LinkFixture f(QPointF(0, 0), QPointF(3000, 0));
    CanvasLinkNode *second = addSelectedSecondLink(f, QPointF(6000, 3));
    // Ideas over both from x = 150 on, one after another to beyond the window.
    Velto::ShapeLib::ShapeEllipse ellipse;
    QVector<CanvasItem *> covers;
    for (const double x : { 190, 270, 350, 430 }) {
        IdeaNode *over = f.doc.addIdea();
        over->setPosition_p(0, Vec2D(x, 0), false, true);
        over->setFillColor_p(QColor(Qt::yellow));
        CanvasIdeaNode *cover = f.scene.add(new CanvasIdeaNode(&f.scene, over));
        cover->setShape(&ellipse);
        covers.append(cover);
    }
    CanvasCreationFade *fade = CanvasCreationFade::instance();
    fade->setCurrentTime(fade->currentTime() + CanvasCreationFade::FadeMs);
    const QRectF window(-100, -100, 500, 200);
    const QTransform view = QTransform::fromTranslate(100, 100);
    const QVector<CanvasItem *> firstAlone = QVector<CanvasItem *> { f.item } + covers;
    // The first paint records the ideas' look; only a recorded look tells what it covers.
    paintThroughBatch(firstAlone, window, view);
    const QImage first = paintThroughBatch(firstAlone, window, view);
    // The line shows before the ideas, which hide the rest of it.
    QVERIFY(isDark(first, QPointF(100, 0)) || isDark(first, QPointF(101, 0)));
    QCOMPARE(first.pixel(400, 100), first.pixel(400, 110));
    // Drawn over it, the second's stretch would darken the edges of the first's.
    QCOMPARE(paintThroughBatch(QVector<CanvasItem *> { f.item, second } + covers, window, view), first);
}

// A large paste's selected links cross the window under the ideas of the map, which hide most of
// their pixels: the stretches under an idea's opaque fill are left out, and only there.
void TestCanvasLinkNode::selectedLinkIsLeftOutUnderOpaqueIdeas_data()
{
    QTest::addColumn<QString>("idea");
    QTest::addColumn<bool>("leftOut");
    QTest::newRow("opaque, above the link") << "opaque" << true;
    QTest::newRow("patterned fill") << "patterned" << false;
    QTest::newRow("half transparent") << "half transparent" << false;
    QTest::newRow("fading in") << "fading in" << false;
    QTest::newRow("below the link") << "below" << false;
}

void TestCanvasLinkNode::selectedLinkIsLeftOutUnderOpaqueIdeas()
{
    QFETCH(QString, idea);
    QFETCH(bool, leftOut);
    Velto::ShapeLib::ShapeEllipse ellipse;
    LinkFixture f(QPointF(0, 0), QPointF(3000, 0));
    f.link->setLineColor_p(QColor(Qt::darkBlue));
    f.link->setLineWidth_p(2);
    f.item->setSelected(true);
    // An idea over the middle of the link's part in the window.
    IdeaNode *over = f.doc.addIdea();
    over->setPosition_p(0, Vec2D(200, 0), false, true);
    over->setFillColor_p(QColor(Qt::yellow));
    CanvasIdeaNode *cover = f.scene.add(new CanvasIdeaNode(&f.scene, over));
    cover->setShape(&ellipse);
    if (idea == QLatin1String("patterned"))
        cover->setFillStyle(int(Velto::Global::Enums::FillDiagonalCross));
    cover->setSize(QSizeF(120, 80));
    cover->setShapeSize(QSizeF(120, 80));
    if (idea == QLatin1String("half transparent"))
        cover->setOpacity(0.6);
    // A new idea fades in.
    if (idea != QLatin1String("fading in")) {
        CanvasCreationFade *fade = CanvasCreationFade::instance();
        fade->setCurrentTime(fade->currentTime() + CanvasCreationFade::FadeMs);
    }
    const QRectF window(-100, -100, 500, 200);
    const QTransform view = QTransform::fromTranslate(100, 100);
    const QVector<CanvasItem *> order = idea == QLatin1String("below")
        ? QVector<CanvasItem *> { cover, f.item }
        : QVector<CanvasItem *> { f.item, cover };
    double whole = 0;
    double shown = 0;
    // The link through the batch, then the idea over it. The first paint records the idea's look;
    // only a recorded look tells what it covers.
    paintThroughBatch(order, window, view, false, &whole);
    const QImage alone = paintThroughBatch(order, window, view, false, &whole);
    const QImage cut = paintThroughBatch(order, window, view, true, &shown);
    QVERIFY(whole > 2000);
    if (leftOut) {
        // The idea's inner rectangle, less the margins for smoothed edges and the stroke's caps.
        QVERIFY2(shown < whole - 40 && shown > whole - 120,
            qPrintable(QStringLiteral("%1 of %2").arg(shown).arg(whole)));
    } else {
        QCOMPARE(shown, whole);
    }
    // What shows is the same to the pixel.
    QCOMPARE(cut, alone);
}

void TestCanvasLinkNode::fadedLinkIsNotDrawn()
{
    LinkFixture f;
    QImage blank(500, 200, QImage::Format_ARGB32);
    blank.fill(Qt::white);
    f.item->setOpacity(0.5);
    QVERIFY(f.render() != blank);
    f.item->setOpacity(0.49);
    QCOMPARE(f.render(), blank);
}

void TestCanvasLinkNode::partRepaintedLooksAsInTheWhole_data()
{
    QTest::addColumn<QRectF>("part");
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("reference");
    QTest::addColumn<bool>("drawn");
    // The route bends at (150, -75) and leaves the ideas' outlines at (50, -25) and (250, -25).
    QTest::newRow("around the bend") << QRectF(130, -90, 40, 30) << 1.0 << false << true;
    QTest::newRow("within the bounds, off the line") << QRectF(140, -40, 20, 20) << 1.0 << false << false;
    QTest::newRow("a wing of an arrow head") << QRectF(58, -26, 5, 3) << 1.0 << false << true;
    QTest::newRow("just beyond an end") << QRectF(251, -28, 6, 6) << 1.0 << false << true;
    QTest::newRow("across one segment, dotted") << QRectF(80, -60, 30, 40) << 1.0 << true << true;
    QTest::newRow("zoomed out") << QRectF(140, -70, 30, 20) << 0.2 << false << true;
    QTest::newRow("zoomed in") << QRectF(95, -50, 10, 10) << 3.0 << false << true;
}

void TestCanvasLinkNode::partRepaintedLooksAsInTheWhole()
{
    QFETCH(QRectF, part);
    QFETCH(double, scale);
    QFETCH(bool, reference);
    QFETCH(bool, drawn);
    LinkFixture f;
    Vec2DList points;
    points.append(Vec2D(0, 0));
    points.append(Vec2D(0.25, 0.5));
    points.append(Vec2D(0, 1));
    f.link->setPoints_p(points);
    f.link->setArrowStyle_p(3);
    f.link->setDirection_p(3);
    f.link->setIsReference_p(reference);
    QVERIFY(f.item->boundingRect().contains(part));
    const QImage told = renderPart(f.item, part, scale, true);
    QCOMPARE(told, renderPart(f.item, part, scale, false));
    QImage blank(told.size(), QImage::Format_ARGB32);
    blank.fill(Qt::white);
    QCOMPARE(told != blank, drawn);
}

void TestCanvasLinkNode::newEndOrderSwapsTheEnds()
{
    LinkFixture f;
    f.link->setArrowStyle_p(3);
    f.link->setDirection_p(1);
    f.link->swapNeighbours(0, f.first->id(), f.second->id());
    QCOMPARE(f.item->fromItem(), f.to);
    QCOMPARE(f.item->toItem(), f.from);
    QCOMPARE(f.item->startPoint(), QPointF(250, 0));
    // The head that marked the first end now marks the other idea.
    const QImage image = f.render();
    QVERIFY(isDark(image, QPointF(242, -2)));
    QVERIFY(!isDark(image, QPointF(58, -2)));
}

void TestCanvasLinkNode::routePointThatIsNotANumberDrawsStraight()
{
    LinkFixture f;
    Vec2DList points;
    points.append(Vec2D(0, 0));
    points.append(Vec2D(std::numeric_limits<double>::quiet_NaN(), 0.5));
    points.append(Vec2D(0, 1));
    f.link->setPoints_p(points);
    QCOMPARE(f.item->linePolygon(), QPolygonF(QVector<QPointF> { QPointF(50, 0), QPointF(250, 0) }));
    QVERIFY(f.item->boundingRect().isValid());
    QVERIFY(isDark(f.render(), QPointF(150, 0)));
}

void TestCanvasLinkNode::zoomLeavesTheRouteAlone()
{
    LinkFixture f;
    // Moved behind the link's back: only a recomputation would notice.
    f.to->setPos(300, 100);
    f.scene.state.setZoom(2.5);
    QCOMPARE(f.item->endPoint(), QPointF(250, 0));
    f.scene.state.setRotation(100);
    QVERIFY(f.item->endPoint() != QPointF(250, 0));
}

void TestCanvasLinkNode::followsItsEndsUntilItGoes()
{
    LinkFixture f;
    // Given the same ends again, the link still follows them.
    f.item->setEndItems(f.from, f.to, true);
    f.to->setPos(QPointF(0, 300));
    f.to->announceLocalMovedTo(0, f.to->pos());
    QCOMPARE(f.item->startPoint(), QPointF(0, 30));
    QCOMPARE(f.item->endPoint(), QPointF(0, 270));

    // New ends: the old one no longer moves the link.
    CanvasIdeaNode *third = f.scene.add(new CanvasIdeaNode(&f.scene, f.doc.addIdea()));
    third->setSize(QSizeF(100, 60));
    third->setShapeSize(QSizeF(100, 60));
    third->setPos(QPointF(300, 0));
    f.item->setEndItems(f.from, third, true);
    const QPointF end = f.item->endPoint();
    f.to->setPos(QPointF(0, -300));
    f.to->announceMovedTo(0, f.to->pos());
    QCOMPARE(f.item->endPoint(), end);

    // A link that is gone is told nothing more.
    delete f.item;
    f.item = nullptr;
    f.from->announceMovedTo(0, QPointF(10, 10));
    third->announceLocalMovedTo(0, QPointF(20, 20));
}

// A new link covers nothing until its ends are placed. The scene takes an update of the null rectangle as
// one of the whole map: each change of such a link repainted the whole window.
void TestCanvasLinkNode::aLinkWithoutEndsAsksNoRepaintOfTheWholeMap()
{
    LinkFixture f;
    f.scene.setSceneRect(-1000, -1000, 3000, 3000);
    IdeaNode *third = f.doc.addIdea();
    LinkNode *link = LinkNode::addLinkBetween(f.doc.documentNode(), 0, f.first->id(), third->id());
    link->setState_p(Velto::Document::Node::Live);
    f.scene.add(new CanvasLinkNode(&f.scene, link));
    QCoreApplication::processEvents();
    QSignalSpy changed(&f.scene, &QGraphicsScene::changed);
    link->setTitle_p(QStringLiteral("because"));
    link->setLineColor_p(QColor(Qt::red));
    QCoreApplication::processEvents();
    for (const QList<QVariant> &signal : qAsConst(changed)) {
        for (const QRectF &rect : signal.at(0).value<QList<QRectF>>())
            QVERIFY(!rect.contains(f.scene.sceneRect()));
    }
}

DOCUMENT_TEST_MAIN(TestCanvasLinkNode)
#include "tst_canvaslinknode.moc"
