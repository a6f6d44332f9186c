/*
 * Tests animated scrolling, colour fades, override cursors and the sending of mouse events on real
 * widgets. Animations are mostly driven by setting their current time by hand and then reading
 * scroll positions or colours, so the results do not depend on timing. Expected values follow from
 * the easing curves, which pass through one half at half time. The cursor tests share the
 * application's stack of override cursors, which is emptied after each test.
 */
#include "widgets/animation/coloranimation.h"
#include "widgets/animation/countdownmousecursor.h"
#include "widgets/animation/mousecursorhandle.h"
#include "widgets/animation/sendmouseevent.h"
#include "widgets/animation/smoothscrollareaanimation.h"
#include "widgets/animation/variantanimation.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QtTest>
#include <memory>

using namespace Velto::UIUtil;

namespace {

// A shown area 2000 pixels wide and high in both directions, scrolled to (1000, 1000), with page steps
// of 200 across and 301 down.
std::unique_ptr<QAbstractScrollArea> makeArea()
{
    // The range has to be set before the value, because a scroll bar clamps its value to the
    // range: with the default maximum of 99 the position would end there and not at 1000.
    auto area = std::make_unique<QAbstractScrollArea>();
    area->resize(400, 300);
    area->show();
    area->horizontalScrollBar()->setRange(0, 2000);
    area->verticalScrollBar()->setRange(0, 2000);
    area->horizontalScrollBar()->setPageStep(200);
    area->verticalScrollBar()->setPageStep(301);
    area->horizontalScrollBar()->setValue(1000);
    area->verticalScrollBar()->setValue(1000);
    return area;
}

// The scroll position as one point, horizontal value first. It is read from the scroll bars and so
// shows what the area really did, not what the animation holds.
QPoint positionOf(const QAbstractScrollArea &area)
{
    return QPoint(area.horizontalScrollBar()->value(), area.verticalScrollBar()->value());
}

// Keeps the details of the last double click. No other mouse event is recorded, so an event
// delivered as the wrong type leaves the initial values and fails the comparison.
class MouseRecorder : public QWidget
{
public:
    QEvent::Type type = QEvent::None;
    QPoint pos;
    Qt::MouseButton button = Qt::NoButton;
    Qt::KeyboardModifiers modifiers;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        type = event->type();
        pos = event->pos();
        button = event->button();
        modifiers = event->modifiers();
    }
};

} // namespace

class TestAnimations : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void variantAnimationAnnouncesStartAndStop();

    void secondScrollContinuesFromReachedPosition();
    void scrollSteps_data();
    void scrollSteps();
    void scrollWithoutAnimationJumps();
    void ensureVisible_data();
    void ensureVisible();
    void goneAreaIsLeftAlone();

    void colorFade_data();
    void colorFade();

    void cursorHandlePushesAndPopsOneLevel();
    void countdownTicksThenRestoresCursor();
    void countdownRunsOnItsTimer();
    void countdownStartWithoutTimeOnlyStops();
    void countdownCursorShrinks();

    void mouseEventReachesWidget();
};

void TestAnimations::cleanup()
{
    // Override cursors form a stack for the whole application. A test that fails half way can
    // leave entries behind, and they would upset the tests that expect none.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// The two signals follow whether the animation is running, not just start() and stop(): a pause
// counts as stopped and resuming counts as started again.
void TestAnimations::variantAnimationAnnouncesStartAndStop()
{
    VariantAnimation animation;
    animation.setStartValue(0);
    animation.setEndValue(10);
    animation.setDuration(1000);
    QSignalSpy started(&animation, &VariantAnimation::started);
    QSignalSpy stopped(&animation, &VariantAnimation::stopped);

    animation.start();
    QCOMPARE(started.count(), 1);
    animation.pause();
    QCOMPARE(stopped.count(), 1);
    animation.resume();
    QCOMPARE(started.count(), 2);
    // Running to the end stops it as well.
    animation.setCurrentTime(1000);
    QCOMPARE(animation.state(), QAbstractAnimation::Stopped);
    QCOMPARE(stopped.count(), 2);
    QCOMPARE(started.count(), 2);
}

// A scroll requested while another is running starts where the first has got to and drops the rest
// of it. From 1000 the first reaches 1050 of 1100, and the second then aims at 1050 + 100 = 1150,
// not at 1200.
void TestAnimations::secondScrollContinuesFromReachedPosition()
{
    auto area = makeArea();
    SmoothScrollAreaAnimation scroller(area.get());
    VariantAnimation *animation = scroller.animation();

    scroller.scrollBy(0, 100);
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    QCOMPARE(animation->easingCurve().type(), QEasingCurve::InOutCubic);
    QCOMPARE(animation->duration(), 1000);
    // Half the duration gives exactly half the way on this symmetric curve: 50 of 100 pixels.
    animation->setCurrentTime(500);
    QCOMPARE(positionOf(*area), QPoint(1000, 1050));

    scroller.scrollBy(0, 100);
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    // The second scroll uses a curve without a slow start, since the area is already moving and
    // would otherwise seem to halt.
    QCOMPARE(animation->easingCurve().type(), QEasingCurve::OutCubic);
    QCOMPARE(animation->startValue().toPoint(), QPoint(1000, 1050));
    QCOMPARE(animation->endValue().toPoint(), QPoint(1000, 1150));
    animation->setCurrentTime(1000);
    QCOMPARE(positionOf(*area), QPoint(1000, 1150));
    QCOMPARE(animation->state(), QAbstractAnimation::Stopped);
}

void TestAnimations::scrollSteps_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QPoint>("target");
    // Half of the page step 301 is 150.5, and the fraction is dropped in both directions: 1150
    // down and 850 up. The odd step was needed to make this visible.
    QTest::newRow("down half a page") << "down" << QPoint(1000, 1150);
    QTest::newRow("up half a page") << "up" << QPoint(1000, 850);
    QTest::newRow("page down") << "pageDown" << QPoint(1000, 1301);
    QTest::newRow("page up") << "pageUp" << QPoint(1000, 699);
    QTest::newRow("page left") << "pageLeft" << QPoint(800, 1000);
    QTest::newRow("page right") << "pageRight" << QPoint(1200, 1000);
    // Both directions in one call: 1000 + 2 * 200 = 1400 across and 1000 - 301 = 699 up.
    QTest::newRow("two across, one up") << "page" << QPoint(1400, 699);
    QTest::newRow("to a point") << "to" << QPoint(30, 40);
}

void TestAnimations::scrollSteps()
{
    QFETCH(QString, step);
    QFETCH(QPoint, target);
    auto area = makeArea();
    SmoothScrollAreaAnimation scroller(area.get());
    if (step == "down")
        scroller.scrollDown(0.5);
    else if (step == "up")
        scroller.scrollUp(0.5);
    else if (step == "pageDown")
        scroller.scrollPageDown();
    else if (step == "pageUp")
        scroller.scrollPageUp();
    else if (step == "pageLeft")
        scroller.scrollPageLeft();
    else if (step == "pageRight")
        scroller.scrollPageRight();
    else if (step == "page")
        scroller.scrollPage(2, -1);
    else
        scroller.scrollTo(30, 40);

    // Start and end values are checked before time moves, so a wrong target is told apart from a
    // fault in applying it.
    QCOMPARE(scroller.animation()->state(), QAbstractAnimation::Running);
    QCOMPARE(scroller.animation()->startValue().toPoint(), QPoint(1000, 1000));
    QCOMPARE(scroller.animation()->endValue().toPoint(), target);
    scroller.animation()->setCurrentTime(1000);
    QCOMPARE(positionOf(*area), target);
}

// With the last argument false the position is set before the call returns. The animation is not
// started at all, so listeners get no started signal.
void TestAnimations::scrollWithoutAnimationJumps()
{
    auto area = makeArea();
    SmoothScrollAreaAnimation scroller(area.get());
    QSignalSpy started(scroller.animation(), &VariantAnimation::started);
    scroller.scrollBy(-5, 7, false);
    QCOMPARE(positionOf(*area), QPoint(995, 1007));
    scroller.scrollTo(3, 4, false);
    QCOMPARE(positionOf(*area), QPoint(3, 4));
    QCOMPARE(started.count(), 0);
}

// With margins the area moves as little as needed, and a rectangle that already keeps its distance
// moves nothing. Without margins the top left corner of the rectangle becomes the new scroll
// position, even if the rectangle was visible before.
void TestAnimations::ensureVisible_data()
{
    // Rectangles relative to the scroll position (1000, 1000); w and h stand for the viewport size.
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("withMargins");
    QTest::addColumn<bool>("moves");
    QTest::newRow("inside with room for the margins") << QRect(100, 100, 20, 20) << true << false;
    // Its left edge is at 1010, not beyond 1000 + 50, so the area moves left to 1010 - 50 = 960.
    // Vertically there is room, and 1000 stays.
    QTest::newRow("inside but within the margin") << QRect(10, 100, 20, 20) << true << true;
    QTest::newRow("below") << QRect(100, 900, 20, 20) << true << true;
    QTest::newRow("left and above") << QRect(-300, -200, 10, 10) << true << true;
    // The corner is already at the scroll position, so there is no distance to cover and no
    // animation starts.
    QTest::newRow("without margins: at the corner") << QRect(0, 0, 5, 5) << false << false;
    QTest::newRow("without margins: elsewhere") << QRect(100, 100, 5, 5) << false << true;
}

void TestAnimations::ensureVisible()
{
    QFETCH(QRect, rect);
    QFETCH(bool, withMargins);
    QFETCH(bool, moves);
    auto area = makeArea();
    SmoothScrollAreaAnimation scroller(area.get());
    QSignalSpy started(scroller.animation(), &VariantAnimation::started);
    const int w = area->viewport()->width();
    const int h = area->viewport()->height();
    // With a margin of 50 at both ends, a viewport of 100 or less would leave no room between them
    // and the expectations below would not hold.
    QVERIFY(w > 100 && h > 100);
    // The rows are relative to the scroll position, whereas ensureVisible() takes coordinates of
    // the whole content.
    const QRect target = rect.translated(1000, 1000);

    scroller.ensureVisible(target, withMargins, 50, 50);
    QCOMPARE(started.count(), moves ? 1 : 0);
    if (!moves)
        return;
    scroller.animation()->setCurrentTime(1000);
    QPoint expected;
    if (!withMargins) {
        expected = target.topLeft();
    } else {
        expected = QPoint(1000, 1000);
        // Computes the expected position for the edges the rows use: left, top and bottom. A row
        // that lies beyond the right edge would need a further case here.
        if (target.left() <= 1000 + 50)
            expected.setX(target.left() - 50);
        if (target.top() <= 1000 + 50)
            expected.setY(target.top() - 50);
        // For the row "below" the bottom is 1900 + 20 - 1 = 1919, as QRect counts the last pixel
        // inside. The area then scrolls to 1969 - h, which leaves the margin under the rectangle.
        if (target.bottom() >= 1000 + h - 50)
            expected.setY(target.bottom() + 50 - h);
    }
    QCOMPARE(positionOf(*area), expected);
    // The rectangle is now inside the viewport.
    const QRect view(positionOf(*area), QSize(w, h));
    QVERIFY(view.contains(target));
}

// The area is deleted in the middle of a scroll, and the scroller outlives it. There is nothing to
// compare: the test passes if neither the running animation nor new requests touch the deleted
// area.
void TestAnimations::goneAreaIsLeftAlone()
{
    auto area = makeArea();
    SmoothScrollAreaAnimation scroller(area.get());
    scroller.scrollBy(0, 100);
    area.reset();
    scroller.animation()->setCurrentTime(500);
    scroller.scrollPageDown();
    scroller.ensureVisible(5, 5, true, 50, 50);
    scroller.animation()->setCurrentTime(1000);
}

// The halfway colour is the mean of the components in the given colour model, apart from hue,
// which is a circle. The order of the hues is reversed between the first two rows, so crossing red
// is tested in both directions.
void TestAnimations::colorFade_data()
{
    QTest::addColumn<int>("spec");
    QTest::addColumn<QColor>("from");
    QTest::addColumn<QColor>("to");
    QTest::addColumn<QColor>("halfway");
    // Hue fades go the short way round: from 0.9 to 0.1 through red, not through cyan at 0.5.
    QTest::newRow("HSV across red") << int(QColor::Hsv) << QColor::fromHsvF(0.9, 1, 1)
                                    << QColor::fromHsvF(0.1, 1, 1) << QColor::fromHsvF(0, 1, 1);
    QTest::newRow("HSL across red") << int(QColor::Hsl) << QColor::fromHslF(0.1, 1, 0.5)
                                    << QColor::fromHslF(0.9, 1, 0.5) << QColor::fromHslF(0, 1, 0.5);
    // Grey has no hue and Qt reports -1 for it. It counts as 0 here, so halfway to 0.4 is 0.2;
    // averaging with -1 would give -0.3, which is no hue.
    QTest::newRow("HSV from grey") << int(QColor::Hsv) << QColor::fromHsvF(-1, 0, 1)
                                   << QColor::fromHsvF(0.4, 1, 1) << QColor::fromHsvF(0.2, 0.5, 1);
    // Alpha fades along with the colour: the mean of 1.0 and 55 / 255 is about 0.61.
    QTest::newRow("RGB with alpha") << int(QColor::Rgb) << QColor(0, 0, 0, 255) << QColor(255, 255, 255, 55)
                                    << QColor::fromRgbF(0.5, 0.5, 0.5, (1.0 + 55 / 255.0) / 2);
    QTest::newRow("CMYK") << int(QColor::Cmyk) << QColor::fromCmykF(1, 0, 0, 0)
                          << QColor::fromCmykF(0, 1, 0.5, 0.2) << QColor::fromCmykF(0.5, 0.5, 0.25, 0.1);
}

void TestAnimations::colorFade()
{
    QFETCH(int, spec);
    QFETCH(QColor, from);
    QFETCH(QColor, to);
    QFETCH(QColor, halfway);
    ColorAnimation fade(spec);
    QCOMPARE(fade.duration(), 200);
    QCOMPARE(fade.easingCurve().type(), QEasingCurve::InOutCubic);
    fade.setStartValue(from);
    fade.setEndValue(to);
    // Half of the default 200 ms, where the curve stands at exactly one half.
    fade.setCurrentTime(100);
    // Both colours are compared in RGB, because equal colours can have different components in
    // other models, such as a hue close to 0 and one close to 1. The tolerance of 0.01 absorbs
    // rounding in the conversions.
    const QColor seen = fade.currentValue().value<QColor>().toRgb();
    const QColor wanted = halfway.toRgb();
    QVERIFY2(qAbs(seen.redF() - wanted.redF()) < 0.01 && qAbs(seen.greenF() - wanted.greenF()) < 0.01
            && qAbs(seen.blueF() - wanted.blueF()) < 0.01 && qAbs(seen.alphaF() - wanted.alphaF()) < 0.01,
        qPrintable(seen.name(QColor::HexArgb) + " instead of " + wanted.name(QColor::HexArgb)));
}

// A handle pushes one override cursor when made and pops one when destroyed, so nested handles
// uncover the cursor below them. Without an argument it shows the wait cursor.
void TestAnimations::cursorHandlePushesAndPopsOneLevel()
{
    QVERIFY(!QApplication::overrideCursor());
    {
        MouseCursorHandle busy(Qt::BusyCursor);
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
        {
            MouseCursorHandle wait;
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    }
    QVERIFY(!QApplication::overrideCursor());
}

// The countdown puts its own cursor on top of one that was already set, and the end must bring
// that one back. Two units give twenty ticks: nineteen report an interval, and the last reports
// zero instead.
void TestAnimations::countdownTicksThenRestoresCursor()
{
    QApplication::setOverrideCursor(Qt::IBeamCursor);
    CountdownMouseCursor countdown;
    QSignalSpy interval(&countdown, &CountdownMouseCursor::intervalReached);
    QSignalSpy zero(&countdown, &CountdownMouseCursor::zero);
    countdown.start(1000, 2);
    QVERIFY(countdown.isRunning());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BitmapCursor);
    QCOMPARE(QApplication::overrideCursor()->hotSpot(), QPoint(16, 16));

    // Twenty ticks, delivered here rather than waited for.
    for (int i = 0; i < 20; ++i)
        countdown.handleTimerTimeout();
    QCOMPARE(interval.count(), 19);
    QCOMPARE(zero.count(), 1);
    QVERIFY(!countdown.isRunning());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    // A late tick counts nothing.
    countdown.handleTimerTimeout();
    QCOMPARE(zero.count(), 1);
}

void TestAnimations::countdownRunsOnItsTimer()
{
    CountdownMouseCursor countdown;
    QSignalSpy interval(&countdown, &CountdownMouseCursor::intervalReached);
    QSignalSpy zero(&countdown, &CountdownMouseCursor::zero);
    countdown.start(50, 1);
    // Runs the event loop until the countdown has ended by its own timer. One unit gives ten
    // ticks, so nine intervals come before zero.
    QTRY_COMPARE(zero.count(), 1);
    QCOMPARE(interval.count(), 9);
    QVERIFY(!QApplication::overrideCursor());
}

void TestAnimations::countdownStartWithoutTimeOnlyStops()
{
    CountdownMouseCursor countdown;
    countdown.start(1000, 5);
    QVERIFY(QApplication::overrideCursor());
    // A start without time ends the countdown already running and takes its cursor away, without
    // beginning a new one.
    countdown.start(0, 5);
    QVERIFY(!countdown.isRunning());
    QVERIFY(!QApplication::overrideCursor());
    {
        // Destroying a running countdown must pop its cursor too, or it would stay for the whole
        // application.
        CountdownMouseCursor dropped;
        dropped.start(1000, 1);
    }
    QVERIFY(!QApplication::overrideCursor());
}

void TestAnimations::countdownCursorShrinks()
{
    // The ring spans (16, 16) to (31, 31); the pie starts at three o'clock and turns counter-clockwise.
    auto filled = [](const QCursor &cursor, int x, int y) {
        return qAlpha(cursor.pixmap().toImage().pixel(x, y)) > 0;
    };
    // The arguments are the ticks left and the ticks in total, so 10 of 20 fills half of the ring.
    const QCursor empty = CountdownMouseCursor::cursorFor(0, 20);
    const QCursor half = CountdownMouseCursor::cursorFor(10, 20);
    const QCursor full = CountdownMouseCursor::cursorFor(20, 20);
    QCOMPARE(empty.pixmap().size(), QSize(32, 32));
    QVERIFY(filled(empty, 16, 23)); // the ring itself
    QVERIFY(!filled(empty, 23, 20));
    // The centre is near (23, 23). Half a turn counter-clockwise from three o'clock covers the
    // upper half, so (23, 20) is painted and (23, 27) below the centre is not.
    QVERIFY(filled(half, 23, 20));
    QVERIFY(!filled(half, 23, 27));
    QVERIFY(filled(full, 23, 27));
    // The upper left part stays transparent, so the ring hangs below and to the right of the hot
    // spot at (16, 16).
    QVERIFY(!filled(full, 5, 5));
}

void TestAnimations::mouseEventReachesWidget()
{
    MouseRecorder widget;
    widget.resize(200, 100);
    // The widget is never shown: the event goes straight to it and has been handled when the call
    // returns, so no event loop is needed. The two button arguments are the one that caused the
    // event and those held down.
    sendMouseEvent(&widget, QEvent::MouseButtonDblClick, QPointF(50, 25), Qt::LeftButton, Qt::LeftButton,
        Qt::ShiftModifier);
    QCOMPARE(widget.type, QEvent::MouseButtonDblClick);
    QCOMPARE(widget.pos, QPoint(50, 25));
    QCOMPARE(widget.button, Qt::LeftButton);
    QCOMPARE(widget.modifiers, Qt::KeyboardModifiers(Qt::ShiftModifier));
}

QTEST_MAIN(TestAnimations)
#include "tst_animations.moc"
