/*
 * Checks how ThumbWheel turns setValue, scrolling, keys and mouse drags into a value, and how that
 * value moves the bands it paints. Each test builds its own wheels, directly or through makeWheel,
 * sends synthetic events straight to them, and compares value() or pixels of a grabbed image, so
 * no wheel is shared between tests. Functions ending in _data supply the rows that Qt Test feeds
 * one by one to the function of the same name. The painting tests depend on the palette colours
 * below, because the expected pixels are computed from them.
 */
#include "widgets/thumbwheel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>
#include <memory>

using Velto::UIUtil::ThumbWheel;

namespace {

// The three colours differ in every channel, so a fill, a light line and a shadow line cannot be
// mistaken for one another in a pixel comparison.
const QColor background(100, 120, 140);
const QColor midlight(210, 200, 190);
const QColor shadow(10, 20, 30);

// A wheel with a fixed palette, so that band colours can be predicted.
std::unique_ptr<ThumbWheel> makeWheel(int minimum, int maximum, Qt::Orientation orientation, QSize size)
{
    // The wheel has no parent, so the returned pointer is its only owner and deletes it on leaving
    // the caller's scope.
    auto wheel = std::make_unique<ThumbWheel>(nullptr, minimum, maximum);
    wheel->setOrientation(orientation);
    QPalette palette = wheel->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Midlight, midlight);
    palette.setColor(QPalette::Shadow, shadow);
    wheel->setPalette(palette);
    // The size fixes the pixel arithmetic of the tests: 200 pixels along the axis give a half
    // length of 100, the factor in the band boundaries.
    wheel->resize(size);
    return wheel;
}

// grab() paints the widget without it having to be shown. The 32-bit format makes pixel() return
// opaque values that can be compared with QColor::rgb(), and gives two renderings the same format
// for a whole-image comparison.
QImage render(ThumbWheel *wheel)
{
    return wheel->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// sendEvent delivers the event before it returns, so the event can live on the stack and the
// caller can read the wheel's value on the next line.
void sendMouse(QWidget *widget, QEvent::Type type, Qt::MouseButton button, QPoint pos)
{
    // buttons() describes the state after the event, so a release reports nothing held, while a
    // press or move reports the button as down.
    const Qt::MouseButtons buttons
        = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The delta goes in as a vertical angle delta with an empty pixel delta. 120 is one notch of an
// ordinary mouse wheel.
void sendWheel(QWidget *widget, int delta, Qt::KeyboardModifiers modifiers)
{
    QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class TestThumbWheel : public QObject
{
    Q_OBJECT

private slots:
    void setValueWrapsOrClamps_data();
    void setValueWrapsOrClamps();
    void setValueTruncatesDoubles();
    void wheelStepsByPageOrSingleStep_data();
    void wheelStepsByPageOrSingleStep();
    void keysActAlongTheAxisOnly_data();
    void keysActAlongTheAxisOnly();
    void draggingTurnsByTheAngleUnderThePointer();
    void trackingOffAppliesTheMoveOnRelease();
    void releaseWithoutPressChangesNothing();
    void onePixelAxisGivesTheMinimum();
    void bandsPaintLitTowardsTheMiddle_data();
    void bandsPaintLitTowardsTheMiddle();
    void bandsTurnWithTheValue();
    void emptyRangePaintsBandsAtAngleZero();
};

void TestThumbWheel::setValueWrapsOrClamps_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("wraps");
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("expected");
    // Wrapping adds or subtracts the width of the range, 36000 here: 18100 - 36000 = -17900, and
    // -18100 + 36000 = 17900.
    QTest::newRow("rotation past maximum") << -18000 << 18000 << true << 18100 << -17900;
    QTest::newRow("rotation past minimum") << -18000 << 18000 << true << -18100 << 17900;
    // Both ends stand for the same position on a wrapping wheel, so one step past 18000 lands on
    // -17999 and not on -18000.
    QTest::newRow("one past maximum is one inside minimum") << -18000 << 18000 << true << 18001 << -17999;
    QTest::newRow("inside the range") << -18000 << 18000 << true << 123 << 123;
    QTest::newRow("tilt clamps") << -9000 << 9000 << false << 9100 << 9000;
    QTest::newRow("tilt clamps below") << -9000 << 9000 << false << -9100 << -9000;
    // The range has width 0, which cannot serve as a divisor, and INT_MIN - 5 does not fit in an
    // int. The wheel still has to end on 5.
    QTest::newRow("far outside an empty range") << 5 << 5 << true << INT_MIN << 5;
}

void TestThumbWheel::setValueTruncatesDoubles()
{
    ThumbWheel wheel(nullptr, -100, 100);
    // The fraction is dropped towards zero on both sides: 12.9 gives 12 and -12.9 gives -12, where
    // rounding down would give -13.
    wheel.setValue(12.9);
    QCOMPARE(wheel.value(), 12);
    wheel.setValue(-12.9);
    QCOMPARE(wheel.value(), -12);
}

void TestThumbWheel::setValueWrapsOrClamps()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(bool, wraps);
    QFETCH(int, set);
    QFETCH(int, expected);
    ThumbWheel wheel(nullptr, minimum, maximum);
    // The wrap mode has to be set before the value, because it decides what setValue does with a
    // number outside the range.
    wheel.setWrapsAround(wraps);
    wheel.setValue(set);
    QCOMPARE(wheel.value(), expected);
}

void TestThumbWheel::wheelStepsByPageOrSingleStep_data()
{
    QTest::addColumn<int>("delta");
    QTest::addColumn<bool>("control");
    QTest::addColumn<int>("expected");
    QTest::newRow("ctrl one notch") << 120 << true << -10;
    // The value moves against the sign of the delta: one notch of 120 takes off a page step of
    // 100, and -240 adds two of them.
    QTest::newRow("one notch") << 120 << false << -100;
    QTest::newRow("two notches back") << -240 << false << 200;
    // Parts of a notch count in proportion: 60 / 120 * 100 is 50, so the value becomes -50. With
    // Ctrl the single step of 10 gives -5 in the same way.
    QTest::newRow("half a notch rounds to nothing") << 60 << false << -50;
    QTest::newRow("small ctrl step truncates") << 60 << true << -5;
}

void TestThumbWheel::wheelStepsByPageOrSingleStep()
{
    QFETCH(int, delta);
    QFETCH(bool, control);
    QFETCH(int, expected);
    // The wheel starts at 0, far from both limits, so the expected number in each row is the step
    // itself.
    ThumbWheel wheel(nullptr, -1000, 1000);
    wheel.setSingleStep(10);
    wheel.setPageStep(100);
    sendWheel(&wheel, delta, control ? Qt::ControlModifier : Qt::NoModifier);
    QCOMPARE(wheel.value(), expected);
}

void TestThumbWheel::keysActAlongTheAxisOnly_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    const int h = Qt::Horizontal;
    const int v = Qt::Vertical;
    QTest::newRow("horizontal left") << h << int(Qt::Key_Left) << -10;
    QTest::newRow("horizontal right") << h << int(Qt::Key_Right) << 10;
    QTest::newRow("horizontal up ignored") << h << int(Qt::Key_Up) << 0;
    QTest::newRow("horizontal down ignored") << h << int(Qt::Key_Down) << 0;
    QTest::newRow("vertical up") << v << int(Qt::Key_Up) << -10;
    QTest::newRow("vertical down") << v << int(Qt::Key_Down) << 10;
    QTest::newRow("vertical left ignored") << v << int(Qt::Key_Left) << 0;
    QTest::newRow("vertical right ignored") << v << int(Qt::Key_Right) << 0;
    QTest::newRow("page up") << h << int(Qt::Key_PageUp) << -100;
    QTest::newRow("page down") << v << int(Qt::Key_PageDown) << 100;
    QTest::newRow("home") << v << int(Qt::Key_Home) << -1000;
    QTest::newRow("end") << h << int(Qt::Key_End) << 1000;
    QTest::newRow("other key") << h << int(Qt::Key_A) << 0;
}

void TestThumbWheel::keysActAlongTheAxisOnly()
{
    QFETCH(int, orientation);
    QFETCH(int, key);
    QFETCH(int, expected);
    // Starting at 0 inside the range means that every key the wheel uses, Home and End included,
    // leaves a value other than 0. The last comparison relies on this to tell used keys from
    // ignored ones.
    ThumbWheel wheel(nullptr, -1000, 1000);
    wheel.setOrientation(orientation);
    wheel.setSingleStep(10);
    wheel.setPageStep(100);
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&wheel, &event);
    QCOMPARE(wheel.value(), expected);
    // Keys the wheel does not use go on to its parent.
    QCOMPARE(event.isAccepted(), key != Qt::Key_A && expected != 0);
}

void TestThumbWheel::draggingTurnsByTheAngleUnderThePointer()
{
    // The pointer's place along the axis counts as an angle on a half circle: 0 degrees at the
    // near edge, 90 at the centre, 180 at the far end. With a range of 360 the value moves by one
    // per degree.
    auto wheel = makeWheel(-180, 180, Qt::Horizontal, QSize(200, 20));
    sendMouse(wheel.get(), QEvent::MouseButtonPress, Qt::LeftButton, QPoint(0, 10));
    sendMouse(wheel.get(), QEvent::MouseMove, Qt::LeftButton, QPoint(100, 10));
    // From the edge to the centre the wheel turns a quarter: a quarter of the range.
    QCOMPARE(wheel->value(), 90);
    sendMouse(wheel.get(), QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(100, 10));
    QCOMPARE(wheel->value(), 90);
    // Beyond the far end the pointer stands for half a turn.
    sendMouse(wheel.get(), QEvent::MouseButtonPress, Qt::LeftButton, QPoint(100, 10));
    // No move comes between this press and release, so the release itself has to apply the pointer
    // position. Going from 90 to 180 degrees adds 90 to the 90 already reached.
    sendMouse(wheel.get(), QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(500, 10));
    QCOMPARE(wheel->value(), 180);

    // The rotation wheel wraps while dragged.
    auto rotation = makeWheel(-18000, 18000, Qt::Horizontal, QSize(200, 20));
    rotation->setWrapsAround(true);
    rotation->setValue(17000);
    sendMouse(rotation.get(), QEvent::MouseButtonPress, Qt::LeftButton, QPoint(0, 10));
    sendMouse(rotation.get(), QEvent::MouseMove, Qt::LeftButton, QPoint(199, 10));
    // 17000 turned by half the range, 18000, is 35000, which wraps to -1000.
    QCOMPARE(rotation->value(), -1000);

    // Other buttons do not start a drag.
    auto idle = makeWheel(-180, 180, Qt::Vertical, QSize(20, 200));
    // The same path with the left button would turn this wheel by 90, as the drag in the next test
    // shows.
    sendMouse(idle.get(), QEvent::MouseButtonPress, Qt::RightButton, QPoint(10, 0));
    sendMouse(idle.get(), QEvent::MouseMove, Qt::RightButton, QPoint(10, 100));
    QCOMPARE(idle->value(), 0);
}

void TestThumbWheel::trackingOffAppliesTheMoveOnRelease()
{
    auto wheel = makeWheel(-180, 180, Qt::Vertical, QSize(20, 200));
    // With tracking off the value stays at 0 during the move, and the quarter turn of 90 only
    // arrives with the release.
    wheel->setTracking(false);
    sendMouse(wheel.get(), QEvent::MouseButtonPress, Qt::LeftButton, QPoint(10, 0));
    sendMouse(wheel.get(), QEvent::MouseMove, Qt::LeftButton, QPoint(10, 100));
    QCOMPARE(wheel->value(), 0);
    sendMouse(wheel.get(), QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(10, 100));
    QCOMPARE(wheel->value(), 90);
}

void TestThumbWheel::releaseWithoutPressChangesNothing()
{
    auto wheel = makeWheel(-180, 180, Qt::Horizontal, QSize(200, 20));
    // Only the left button starts a drag, so this release finds none to finish, although the
    // pointer is well away from the near edge.
    sendMouse(wheel.get(), QEvent::MouseButtonPress, Qt::RightButton, QPoint(150, 10));
    sendMouse(wheel.get(), QEvent::MouseButtonRelease, Qt::RightButton, QPoint(150, 10));
    QCOMPARE(wheel->value(), 0);
}

void TestThumbWheel::onePixelAxisGivesTheMinimum()
{
    for (const Qt::Orientation orientation : { Qt::Horizontal, Qt::Vertical }) {
        const QSize size = orientation == Qt::Horizontal ? QSize(1, 20) : QSize(20, 1);
        auto wheel = makeWheel(0, 100, orientation, size);
        // An axis of one pixel has no distance between edge and centre from which to take an
        // angle, so a full drag, with points beyond both ends, must leave the 50 set here.
        wheel->setValue(50);
        sendMouse(wheel.get(), QEvent::MouseButtonPress, Qt::LeftButton, QPoint(0, 0));
        sendMouse(wheel.get(), QEvent::MouseMove, Qt::LeftButton, QPoint(5, 5));
        sendMouse(wheel.get(), QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(-5, -5));
        QCOMPARE(wheel->value(), 50);
        QVERIFY(!render(wheel.get()).isNull());
    }
}

// A horizontal wheel 200 wide at angle 0: band k spans trunc((1 - cos(12k deg)) * 100) to the next
// boundary; its fill shows two pixels inside its lines.
void TestThumbWheel::bandsPaintLitTowardsTheMiddle_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("expected");
    // lighter() takes a percentage and darkens below 100, so 132 brightens the background, 96 dims
    // it slightly and 60 dims it clearly.
    QTest::newRow("band 6 (69..89) brightest") << true << QPoint(79, 10) << background.lighter(132);
    QTest::newRow("band 7 (89..110)") << true << QPoint(100, 10) << background.lighter(96);
    QTest::newRow("band 10 (150..166)") << true << QPoint(158, 10) << background.lighter(60);
    QTest::newRow("band start line") << true << QPoint(69, 10) << midlight;
    // Band 6 begins with a light line at 69 and a dark one at 70, which is why its fill is sampled
    // at 79. Across the axis the light line is at 1 and the shadow at 18 of 20 pixels.
    QTest::newRow("band start shadow") << true << QPoint(70, 10) << shadow;
    QTest::newRow("near edge line") << true << QPoint(79, 1) << midlight;
    QTest::newRow("far edge shadow") << true << QPoint(79, 18) << shadow;
    // The same pixel has the fill of band 7 when the wheel is enabled; a disabled wheel shows
    // plain midlight there.
    QTest::newRow("disabled band") << false << QPoint(100, 10) << midlight;
}

void TestThumbWheel::bandsPaintLitTowardsTheMiddle()
{
    QFETCH(bool, enabled);
    QFETCH(QPoint, pixel);
    QFETCH(QColor, expected);
    auto wheel = makeWheel(0, 3600, Qt::Horizontal, QSize(200, 20));
    wheel->setEnabled(enabled);
    QCOMPARE(render(wheel.get()).pixel(pixel), expected.rgb());

    // The same bands across a vertical wheel.
    auto vertical = makeWheel(0, 3600, Qt::Vertical, QSize(20, 200));
    vertical->setEnabled(enabled);
    // The coordinates are swapped, so the pixel (79, 10) of the horizontal wheel is read at (10,
    // 79) here and must have the same colour.
    QCOMPARE(render(vertical.get()).pixel(pixel.y(), pixel.x()), expected.rgb());
}

void TestThumbWheel::bandsTurnWithTheValue()
{
    auto wheel = makeWheel(0, 3600, Qt::Horizontal, QSize(200, 20));
    const QImage atZero = render(wheel.get());
    // Pixel 95 lies in band 7 (89..110) at angle 0 and in band 6 (79..99) after six degrees, so
    // its shade has to change with the value.
    QCOMPARE(atZero.pixel(95, 10), background.lighter(96).rgb());
    // 60 of 3600 is 6 degrees: band 6 now spans 78..90 degrees, pixels 79..99.
    wheel->setValue(60);
    QCOMPARE(render(wheel.get()).pixel(95, 10), background.lighter(132).rgb());
    // A whole band further the picture repeats.
    wheel->setValue(120);
    QCOMPARE(render(wheel.get()), atZero);
    // The ratio turns the bands faster: 60 at ratio 2 is 12 degrees.
    wheel->setValue(60);
    wheel->setRotationRatio(2);
    QCOMPARE(render(wheel.get()), atZero);
}

void TestThumbWheel::emptyRangePaintsBandsAtAngleZero()
{
    auto empty = makeWheel(5, 5, Qt::Horizontal, QSize(200, 20));
    // A wheel at the minimum of an ordinary range gives the reference picture for angle 0. An
    // empty range has no width to divide the value by, yet must paint the same.
    auto atZero = makeWheel(0, 100, Qt::Horizontal, QSize(200, 20));
    QCOMPARE(render(empty.get()), render(atZero.get()));
    sendMouse(empty.get(), QEvent::MouseButtonPress, Qt::LeftButton, QPoint(0, 10));
    // Any part of a turn times a range of 0 is 0, so the drag leaves the value at 5.
    sendMouse(empty.get(), QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(150, 10));
    QCOMPARE(empty->value(), 5);
}

// The test class with Q_OBJECT is declared in this source file, so the moc output has to be
// included after it for the slots to be found and linked.
QTEST_MAIN(TestThumbWheel)
#include "tst_thumbwheel.moc"
