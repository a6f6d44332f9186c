/*
 * Binds a Canvas to a live document and checks what the user sees change: background colour fades,
 * zoom, scene rectangle moves and the switch to 3D and back, then dragging to rotate and tilt, the
 * background menu, the clipboard copy and the HTML image map. A test changes the document node or
 * calls the canvas, takes the animation from the canvas and steps it with setCurrentTime, so
 * intermediate values come out the same however fast the machine is. The test of a zoom stopped
 * midway differs: it shows the view and waits for real paint events. The feature set chosen at the
 * start applies to the whole run.
 */
#include "document/core/canvasnode.h"
#include "document/livedocument.h"
#include "foundation/features/featuremanager.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasideanode.h"
#include "mapview/canvas/threedtransitionanimation.h"
#include "widgets/animation/coloranimation.h"
#include "widgets/animation/variantanimation.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>

using namespace Velto::MMView;
using Velto::Document::IdeaNode;
using Velto::FeatureMan::FeatureManager;

namespace {

// A document whose canvas is `rect`, shown by a canvas in a view of 400 by 300.
struct ShownCanvas
{
    // The rectangle is written before the canvas is bound, so the canvas starts out with it and no
    // rectangle animation is pending when a test begins.
    explicit ShownCanvas(const QRectF &rect = QRectF(0, 0, 2000, 2000))
    {
        document.canvasNode()->setRect_p(0, rect);
        view.resize(400, 300);
        canvas.setDocumentNode(document.documentNode());
    }
    Velto::Document::CanvasNode *node() { return document.canvasNode(); }

    // Members are destroyed in reverse order: the view goes before the canvas it shows, and the
    // canvas before the document it is bound to. Keep this order.
    LiveDocument document;
    Canvas canvas { nullptr, nullptr, nullptr, QUuid::createUuid() };
    QGraphicsView view { &canvas };
};

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    // The counter is written through the pointer, so the int must outlive this object; declare it
    // first.
    PaintCounter(QWidget *widget, int *count)
        : m_count(count)
    {
        widget->installEventFilter(this);
    }
    // Returning false passes the event on, so the widget still paints and counting does not change
    // what is tested.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++*m_count;
        return false;
    }

private:
    int *m_count;
};

// Sends the event straight to the scene, past the view, so the scene position arrives exactly as
// given. A move is caused by no button, hence NoButton, while buttons() still reports the left one
// held, as in a real drag.
void sendCanvasMouse(Canvas &canvas, QEvent::Type type, const QPointF &scenePos)
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(scenePos);
    event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
    event.setButtons(Qt::LeftButton);
    QApplication::sendEvent(&canvas, &event);
}

// Flattens a menu to its texts in order, with "-" for a separator, so one comparison covers
// entries, order and grouping. The mnemonic ampersands stay in the texts.
QStringList canvasActionTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// The text must match exactly, ampersand included. The result is the first match, or nullptr if
// there is none.
QAction *canvasAction(const QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

} // namespace

// The tests build their own document and canvas, so they can run in any order or alone.
class TestCanvasAnimations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void backgroundColourFadesTheShortWayRound();
    void zoomAnimatesAnchoredAtTheViewCentre();
    void zoomStoppedMidwayIsPaintedInFull();
    void sceneRectAnimationRetargetsAndLetsZoomApplyAtOnce();
    void sceneRectChangesAtOnceWhileZooming();
    void threeDTransitionRunsOnceEachWay();
    void rotateAndTiltByDragging_data();
    void rotateAndTiltByDragging();
    void rotationCentreFollowsTheIdea();
    void contextMenuOffersBackgroundEntries();
    void copyMapAsImagePutsTheSceneOnTheClipboard();
    void htmlImageMap();
};

void TestCanvasAnimations::initTestCase()
{
    // Background images and map copies, without the grid.
    FeatureManager::create(FeatureManager::VeltoTutorSet);
    // Qt Test runs this function before the tests and skips them all if it fails, so a changed
    // feature set shows up here and not as puzzling failures further down.
    QVERIFY(FeatureManager::isFeatureEnabled(103) && FeatureManager::isFeatureEnabled(113));
    QVERIFY(!FeatureManager::isFeatureEnabled(138));
}

void TestCanvasAnimations::backgroundColourFadesTheShortWayRound()
{
    ShownCanvas s;
    s.node()->setColor_p(0, QColor::fromHsl(0, 255, 128));
    Velto::UIUtil::ColorAnimation *fade = s.canvas.backgroundColorAnimation();
    QVERIFY(fade);
    QCOMPARE(fade->duration(), 200);
    // Ends the first fade, so that the second one starts from pure hue 0 and its midpoint can be
    // calculated.
    fade->setCurrentTime(200);
    QCOMPARE(s.canvas.backgroundBrush().color(), QColor::fromHsl(0, 255, 128));

    // Half way from hue 0 to hue 300 the short way passes 330, not 150.
    s.node()->setColor_p(0, QColor::fromHsl(300, 255, 128));
    fade->setCurrentTime(100);
    // The hue is read back from a mixed colour, so rounding is allowed two degrees. The way from
    // 360 down to 300 is 60 degrees long and has its middle at 330; the long way up from 0 would
    // pass 150.
    QVERIFY(std::abs(s.canvas.backgroundBrush().color().hslHue() - 330) <= 2);
    fade->setCurrentTime(200);
    QCOMPARE(s.canvas.backgroundBrush().color(), QColor::fromHsl(300, 255, 128));

    // Another layer's colour is not shown.
    s.node()->setColor_p(1, Qt::blue);
    QCOMPARE(s.canvas.backgroundBrush().color(), QColor::fromHsl(300, 255, 128));
}

void TestCanvasAnimations::zoomAnimatesAnchoredAtTheViewCentre()
{
    ShownCanvas s;
    s.canvas.setZoom(2.0);
    // Setting a zoom in a shown canvas only starts the animation; zoom() keeps the old value until
    // time passes.
    QCOMPARE(s.canvas.zoom(), 1.0);
    Velto::UIUtil::VariantAnimation *zoom = s.canvas.zoomAnimation();
    QVERIFY(zoom);
    QCOMPARE(zoom->duration(), 250);
    // While the zoom runs, the view is anchored at its centre, so the map does not slide towards
    // the pointer. The checks after the end expect the anchor back under the mouse.
    QCOMPARE(s.view.transformationAnchor(), QGraphicsView::AnchorViewCenter);
    QCOMPARE(s.view.resizeAnchor(), QGraphicsView::AnchorViewCenter);

    zoom->setCurrentTime(125);
    // Half of the 250 ms gives half of the way: 1.0 + 0.5 * (2.0 - 1.0) = 1.5.
    QCOMPARE(s.canvas.zoom(), 1.5);
    QVERIFY(s.canvas.isZoomMoving());
    zoom->setCurrentTime(250);
    QCOMPARE(s.canvas.zoom(), 2.0);
    QCOMPARE(zoom->state(), QAbstractAnimation::Stopped);
    QVERIFY(!s.canvas.isZoomMoving());
    QCOMPARE(s.view.transformationAnchor(), QGraphicsView::AnchorUnderMouse);
    QCOMPARE(s.view.resizeAnchor(), QGraphicsView::AnchorUnderMouse);
}

void TestCanvasAnimations::zoomStoppedMidwayIsPaintedInFull()
{
    // The steps of a moving zoom may be painted plainly: a zoom that stops paints the map once more.
    ShownCanvas s;
    s.view.show();
    // A window that is not exposed gets no paint events, so without this wait the counts below
    // could stay at zero.
    QVERIFY(QTest::qWaitForWindowExposed(&s.view));
    s.canvas.setZoom(2.0);
    s.canvas.zoomAnimation()->setCurrentTime(125);
    QVERIFY(s.canvas.isZoomMoving());
    int paints = 0;
    // A graphics view paints its scene on the viewport, so the filter has to sit there and not on
    // the view.
    PaintCounter counter(s.view.viewport(), &paints);
    QTRY_VERIFY(paints > 0);
    // The paints of the zoom step have arrived by now. Counting again from zero ties the next
    // paint to the stop.
    paints = 0;
    s.canvas.zoomAnimation()->stop();
    QVERIFY(!s.canvas.isZoomMoving());
    QTRY_VERIFY(paints > 0);
}

void TestCanvasAnimations::sceneRectAnimationRetargetsAndLetsZoomApplyAtOnce()
{
    ShownCanvas s;
    QCOMPARE(s.canvas.sceneRect(), QRectF(0, 0, 2000, 2000));
    // With the view shown and no zoom running, a new rectangle is approached by animation, so
    // sceneRect() still gives the old one just after the change.
    s.node()->setRect_p(0, QRectF(0, 0, 3000, 2000));
    Velto::UIUtil::VariantAnimation *move = s.canvas.sceneRectAnimation();
    QVERIFY(move);
    QCOMPARE(move->state(), QAbstractAnimation::Running);
    QCOMPARE(s.canvas.sceneRect(), QRectF(0, 0, 2000, 2000));

    move->setCurrentTime(125);
    s.node()->setRect_p(0, QRectF(-1000, 0, 4000, 2000));
    QCOMPARE(move->state(), QAbstractAnimation::Running);
    // A second change during the move replaces the end value alone. Time and start value stay, so
    // the move still ends after its 250 ms in all and is not begun again.
    QCOMPARE(move->currentTime(), 125);
    QCOMPARE(move->startValue().toRectF(), QRectF(0, 0, 2000, 2000));
    QCOMPARE(move->endValue().toRectF(), QRectF(-1000, 0, 4000, 2000));

    s.canvas.setZoom(0.5);
    // A zoom set while the rectangle is moving is applied directly, so the two animations do not
    // run together. The zoom animation may be null here, as none was needed.
    QCOMPARE(s.canvas.zoom(), 0.5);
    QVERIFY(!s.canvas.zoomAnimation() || s.canvas.zoomAnimation()->state() == QAbstractAnimation::Stopped);

    move->setCurrentTime(250);
    QCOMPARE(s.canvas.sceneRect(), QRectF(-1000, 0, 4000, 2000));
    QCOMPARE(s.view.transformationAnchor(), QGraphicsView::AnchorUnderMouse);
}

// The reverse of the case above: with a zoom running, the new rectangle is taken at once and no
// rectangle animation is even created.
void TestCanvasAnimations::sceneRectChangesAtOnceWhileZooming()
{
    ShownCanvas s;
    s.canvas.setZoom(2.0);
    s.node()->setRect_p(0, QRectF(0, 0, 3000, 2500));
    QCOMPARE(s.canvas.sceneRect(), QRectF(0, 0, 3000, 2500));
    QVERIFY(!s.canvas.sceneRectAnimation());
}

void TestCanvasAnimations::threeDTransitionRunsOnceEachWay()
{
    ShownCanvas s;
    ThreeDTransitionAnimation *transition = s.canvas.threeDAnimation();
    s.canvas.setThreeD(true);
    QVERIFY(s.canvas.isThreeD());
    QCOMPARE(transition->state(), QAbstractAnimation::Running);
    QCOMPARE(transition->duration(), 1500);
    QCOMPARE(transition->easingCurve().type(), QEasingCurve::InOutCubic);
    // Tilt and rotation are counted in hundredths of a degree, and tilting into 3D is negative:
    // -6000 is 60 degrees.
    const int target = s.canvas.tilt3DTarget();
    // The map is higher than the viewport: steeper than 60 degrees.
    QVERIFY(target < -6000);
    // Taken before the transition is stepped, since its end gives the scene the rectangle for 3D.
    // The way back must restore this one.
    const QRectF flat = s.canvas.sceneRect();

    transition->setCurrentTime(1500);
    QCOMPARE(s.canvas.tilt(), double(target));
    QCOMPARE(s.canvas.rotation(), 0.0);
    QCOMPARE(s.canvas.sceneRect(), s.canvas.sceneRectFor3D(target));

    // The canvas is in 3D already, so the repeated call must not start the transition again.
    s.canvas.setThreeD(true);
    QCOMPARE(transition->state(), QAbstractAnimation::Stopped);

    // Turns the map by 45 degrees, so that the way back has a rotation to undo as well as the
    // tilt.
    s.canvas.setTiltRot(target, 4500);
    s.canvas.setThreeD(false);
    QCOMPARE(transition->state(), QAbstractAnimation::Running);
    transition->setCurrentTime(750);
    QVERIFY(s.canvas.tilt() > target && s.canvas.tilt() < 0);
    QVERIFY(s.canvas.rotation() > 0 && s.canvas.rotation() < 4500);
    transition->setCurrentTime(1500);
    QCOMPARE(s.canvas.tilt(), 0.0);
    QCOMPARE(s.canvas.rotation(), 0.0);
    QCOMPARE(s.canvas.sceneRect(), flat);
}

// Press and move are offsets from the rotation centre; tilt and rotation are in hundredths of a
// degree. In "sideways rotates" the pointer ends sqrt(30² + 10²) = 31.62 from the centre after 20
// units sideways, and 2 * asin(10 / 31.62) = 36.869 degrees, cut to 3686. In "down tilts" 10 units
// give 200, so one unit tilts by 20.
void TestCanvasAnimations::rotateAndTiltByDragging_data()
{
    QTest::addColumn<double>("startRotation");
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<QPointF>("move");
    QTest::addColumn<double>("tilt");
    QTest::addColumn<double>("rotation");
    QTest::newRow("sideways rotates") << 0.0 << QPointF(10, -10) << QPointF(30, -10) << 0.0 << 3686.0;
    QTest::newRow("down tilts") << 0.0 << QPointF(0, -50) << QPointF(0, -40) << 200.0 << 0.0;
    // The pointer jumped further sideways than it is from the centre.
    QTest::newRow("jump") << 0.0 << QPointF(-200, -10) << QPointF(10, -10) << 0.0 << 18000.0;
    // At 20 for each unit, 500 units would tilt by 10000, which is held at 9000. The pointer ends
    // on the centre itself, where it has no direction or distance to turn by, so the rotation
    // stays at its starting 1200.
    QTest::newRow("onto the centre tilts only, at most 90 degrees")
        << 1200.0 << QPointF(0, -500) << QPointF(0, 0) << 9000.0 << 1200.0;
}

void TestCanvasAnimations::rotateAndTiltByDragging()
{
    QFETCH(double, startRotation);
    QFETCH(QPointF, press);
    QFETCH(QPointF, move);
    QFETCH(double, tilt);
    QFETCH(double, rotation);
    ShownCanvas s;
    // The offsets in the data count from this point, so it is fixed here and not left to the size
    // of the canvas.
    s.canvas.setCenter(100, 100);
    s.canvas.setTiltRot(0, startRotation);
    // The mode has to be set before the press, as the drag takes its starting point from there.
    s.canvas.setMode(CanvasStateRoot::RotateTiltMode);

    const QPointF centre(100, 100);
    sendCanvasMouse(s.canvas, QEvent::GraphicsSceneMousePress, centre + press);
    sendCanvasMouse(s.canvas, QEvent::GraphicsSceneMouseMove, centre + move);
    QCOMPARE(s.canvas.tilt(), tilt);
    QCOMPARE(s.canvas.rotation(), rotation);
    // Dragging onto the centre leaves a distance of zero; a division by it would show here as a
    // NaN or infinity.
    QVERIFY(std::isfinite(s.canvas.tiltCos()) && std::isfinite(s.canvas.rotationSin()));
}

void TestCanvasAnimations::rotationCentreFollowsTheIdea()
{
    // Odd sizes make the halves fractional, 400.5 and 300.5, so the fallback at the end also
    // checks that the centre is cut to whole units.
    ShownCanvas s(QRectF(0, 0, 801, 601));
    IdeaNode *idea = s.document.addIdea();
    idea->setPosition_p(0, Velto::UIUtil::Vec2D(120, 80), false, true);
    CanvasIdeaNode *item = s.canvas.ideaItemFor(idea);
    QVERIFY(item);
    item->updatePosition();
    QCOMPARE(item->scenePos(), QPointF(120, 80));

    s.node()->setRotationCenterIdeaId_p(0, idea->id());
    QCOMPARE(s.canvas.rotationCenter(), item->scenePos());
    // No idea has this fresh id, so the centre falls back to the middle of the canvas.
    s.node()->setRotationCenterIdeaId_p(0, QUuid::createUuid());
    QCOMPARE(s.canvas.rotationCenter(), QPointF(int(s.canvas.width() * 0.5), int(s.canvas.height() * 0.5)));
}

void TestCanvasAnimations::contextMenuOffersBackgroundEntries()
{
    ShownCanvas s;
    QMenu plain;
    s.canvas.addSceneContextMenuEntries(&plain);
    // Without an image the submenu offers to choose one; once an image is set, an "&Image" submenu
    // with its alignment entries is there.
    QCOMPARE(canvasActionTexts(&plain), QStringList({ "Copy Idea &Map as Image", "-", "&Background" }));
    QCOMPARE(canvasActionTexts(canvasAction(&plain, "&Background")->menu()),
        QStringList({ "&Color...", "&Choose Image..." }));

    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    s.node()->setImage_p(0, image);
    // The checks below show the values: 3 is tiled, 2 is stretched, and 0 is what remains once the
    // image is removed.
    s.node()->setImageAlignment_p(0, 3);
    QMenu menu;
    s.canvas.addSceneContextMenuEntries(&menu);
    QMenu *background = canvasAction(&menu, "&Background")->menu();
    QSignalSpy colour(&s.canvas, &Canvas::chooseBackgroundColor);
    canvasAction(background, "&Color...")->trigger();
    QCOMPARE(colour.size(), 1);
    QMenu *imageMenu = canvasAction(background, "&Image")->menu();
    QVERIFY(imageMenu);
    QCOMPARE(
        canvasActionTexts(imageMenu), QStringList({ "&Stretched", "&Tiled", "Remove &Background Image" }));
    QVERIFY(!canvasAction(imageMenu, "&Stretched")->isChecked());
    QVERIFY(canvasAction(imageMenu, "&Tiled")->isChecked());

    canvasAction(imageMenu, "&Stretched")->trigger();
    QCOMPARE(s.node()->imageAlignment(0), 2);
    canvasAction(imageMenu, "Remove &Background Image")->trigger();
    QVERIFY(s.node()->image(0).isNull());
    // Removing the image resets the alignment too, so the next image does not inherit the old one.
    QCOMPARE(s.node()->imageAlignment(0), 0);
}

void TestCanvasAnimations::copyMapAsImagePutsTheSceneOnTheClipboard()
{
    LiveDocument document;
    document.canvasNode()->setRect_p(0, QRectF(0, 0, 300, 200));
    document.canvasNode()->setColor_p(0, Qt::red);
    Canvas canvas(nullptr, nullptr, nullptr, QUuid::createUuid());
    canvas.setDocumentNode(document.documentNode());

    // No view is attached here: the copy is rendered from the scene itself, one pixel to a unit
    // for a map this small.
    canvas.copyMapAsImage();
    const QImage copied = QApplication::clipboard()->pixmap().toImage();
    QCOMPARE(copied.size(), QSize(300, 200));
    QCOMPARE(copied.pixelColor(150, 100), QColor(Qt::red));

    // A map spread far apart is copied scaled down, whole: at one pixel a unit it asked for 160 GB.
    document.canvasNode()->setRect_p(0, QRectF(-100000, -100000, 200000, 100000));
    // A new node rectangle may reach a bound canvas by animation, so the scene rectangle is set
    // directly and the copy has the full area from the start.
    canvas.setSceneRect(document.canvasNode()->rect(0));
    canvas.copyMapAsImage();
    const QImage large = QApplication::clipboard()->pixmap().toImage();
    QVERIFY(large.width() <= 16384 && large.height() <= 16384);
    // For a map twice as wide as high this limit is tighter than the one on the sides: 16384 by
    // 8192 would be 134217728 pixels, twice the 67108864 allowed, so the width can be about 11585
    // at most.
    QVERIFY(qint64(large.width()) * large.height() <= 64 * 1024 * 1024);
    // The proportions of 200000 by 100000 must survive the scaling; one pixel is left for
    // rounding.
    QVERIFY(qAbs(large.width() - 2 * large.height()) <= 1);
    QCOMPARE(large.pixelColor(large.width() / 2, large.height() / 2), QColor(Qt::red));
}

void TestCanvasAnimations::htmlImageMap()
{
    LiveDocument document;
    document.canvasNode()->setRect_p(0, QRectF(-100, -50, 600, 400));
    Canvas canvas(nullptr, nullptr, nullptr, QUuid::createUuid());
    canvas.setDocumentNode(document.documentNode());
    // Without ideas the map element is still written, with no area in it.
    QCOMPARE(canvas.htmlImageMap(), QStringLiteral("<map name=\"main\">\n</map>\n"));

    IdeaNode *idea = document.addIdea();
    idea->setPosition_p(0, Velto::UIUtil::Vec2D(40, 30), false, true);
    const QString map = canvas.htmlImageMap();
    // The four groups are left, top, right and bottom. The id is escaped because the text of a
    // QUuid has braces, which mean repetition in a regular expression.
    const QRegularExpression area(
        "^<map name=\"main\">\n<area shape=\"rect\" coords=\"(-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+)\" href=\"#"
        + QRegularExpression::escape(idea->id().toString()) + "\" target=\"textFrame\">\n</map>\n$");
    const QRegularExpressionMatch match = area.match(map);
    QVERIFY2(match.hasMatch(), qPrintable(map));
    // The area is centred on the idea, counted from the scene's top-left corner.
    const QPointF centre = canvas.ideaItemFor(idea)->scenePos() - canvas.sceneRect().topLeft();
    // The idea at (40, 30) in a scene that starts at (-100, -50) lies about (140, 80) from the
    // corner. The edges are whole numbers, so their middle may be off by up to one.
    QVERIFY(std::abs((match.captured(1).toInt() + match.captured(3).toInt()) * 0.5 - centre.x()) <= 1);
    QVERIFY(std::abs((match.captured(2).toInt() + match.captured(4).toInt()) * 0.5 - centre.y()) <= 1);
    // An area of no width would still pass the checks of its centre.
    QVERIFY(match.captured(3).toInt() > match.captured(1).toInt());
}

QTEST_MAIN(TestCanvasAnimations)
#include "tst_canvasanimations.moc"
