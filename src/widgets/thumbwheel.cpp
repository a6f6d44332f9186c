/*
 * Draws a ridged wheel and turns it by mouse, wheel and keys. Dragging works by differences:
 * `valueAt` maps the pointer to a value on the visible half, and `followPointer` adds the change
 * since the last position through `stepBy`. Steps are summed in 64 bits, cut to int and passed to
 * `setValue(int)`, which wraps the value or leaves the slider to clamp it. `paintEvent` turns the
 * value back into an angle and shifts the bands by it, so the rotation ratio affects both dragging
 * and drawing.
 */
#include "widgets/thumbwheel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWheelEvent>
#include <qdrawutil.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace Velto::UIUtil {

namespace {

constexpr double pi = 3.14159265358979323846;
// The wheel shows fifteen bands of 12 degrees on its visible half.
constexpr int bandCount = 15;
constexpr double bandAngle = 2 * pi / 30;

int boundedInt(double value)
{
    // NaN passes through std::clamp unchanged, and converting it to int is undefined.
    if (std::isnan(value))
        return 0;
    return int(std::clamp(value, double(INT_MIN), double(INT_MAX)));
}

int boundedInt(qint64 value)
{
    return int(std::clamp(value, qint64(INT_MIN), qint64(INT_MAX)));
}

// Brightness of band k, in percent of the background: lit towards the middle, dark at the far side.
int bandFactor(int band)
{
    // Climbs from 60 at band 0 to 132 at band 6, then falls from 96 at band 7 to 12 at band 14.
    // Below 100, QColor::lighter() darkens.
    return band <= 6 ? 60 + 12 * band : 180 - 12 * band;
}

} // namespace

ThumbWheel::ThumbWheel(QWidget *parent, int minimum, int maximum)
    : QAbstractSlider(parent)
{
    QAbstractSlider::setOrientation(Qt::Vertical);
    setRange(minimum, maximum);
}

ThumbWheel::~ThumbWheel() = default;

void ThumbWheel::setOrientation(int orientation)
{
    // Anything but Qt::Horizontal counts as vertical.
    QAbstractSlider::setOrientation(orientation == Qt::Horizontal ? Qt::Horizontal : Qt::Vertical);
    update();
}

void ThumbWheel::setTracking(bool tracking)
{
    m_tracking = tracking;
    QAbstractSlider::setTracking(tracking);
}

void ThumbWheel::setRotationRatio(double ratio)
{
    m_rotationRatio = ratio;
    update();
}

void ThumbWheel::setValue(double value)
{
    // Cuts towards zero: 2.9 gives 2 and -2.9 gives -2.
    setValue(boundedInt(std::trunc(value)));
}

void ThumbWheel::setValue(int value)
{
    qint64 v = value;
    if (m_wrapsAround && (v < minimum() || v > maximum())) {
        // Minimum and maximum count as the same place on the wheel: in 0 to 100, 103 becomes 3 and
        // -3 becomes 97. At most one turn is taken off; the slider clamps what is still outside,
        // so 250 ends at 100.
        if (v < minimum())
            v = qint64(maximum()) + (v - minimum());
        if (v > maximum())
            v = v + minimum() - maximum();
    }
    // Qualified, as a plain call would come back to this method.
    QAbstractSlider::setValue(boundedInt(v));
}

int ThumbWheel::valueAt(const QPoint &position) const
{
    const bool horizontal = orientation() == Qt::Horizontal;
    const int lo = horizontal ? rect().left() : rect().top();
    const int hi = horizontal ? rect().right() : rect().bottom();
    const int c = horizontal ? position.x() : position.y();
    // A wheel one pixel long has no angle to read.
    if (hi <= lo)
        return minimum();
    // The place along the axis is read as a point on a half turn: start 0 degrees, middle 90, end
    // 180. Places outside are held at the nearer end.
    double angle = 0;
    if (c > hi)
        angle = pi;
    else if (c >= lo)
        angle = std::acos(1.0 - double(c - lo) * 2.0 / double(hi - lo));
    const double range = double(maximum()) - double(minimum());
    // In 0 to 100 with ratio 1, the middle gives 100 * 90 / 360 = 25 and the far end 50; a ratio
    // of 2 halves both. A ratio of 0 gives no finite result and so yields the minimum.
    const double turned = std::trunc(range * (angle * 180.0 / pi) / m_rotationRatio / 360.0);
    return boundedInt(double(minimum()) + (std::isfinite(turned) ? turned : 0.0));
}

void ThumbWheel::stepBy(qint64 delta)
{
    setValue(boundedInt(qint64(value()) + delta));
}

void ThumbWheel::followPointer(const QPoint &position)
{
    // Pressing where the pointer reads 25 and moving to 30 takes a value of 70 to 75, so the wheel
    // does not jump to the pointer.
    const int v = valueAt(position);
    stepBy(qint64(v) - m_lastPosValue);
    m_lastPosValue = v;
}

void ThumbWheel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_lastPosValue = valueAt(event->pos());
}

void ThumbWheel::mouseMoveEvent(QMouseEvent *event)
{
    // Without tracking, `m_lastPosValue` stays at the press and the release applies the whole move
    // at once.
    if (m_dragging && m_tracking)
        followPointer(event->pos());
}

void ThumbWheel::mouseReleaseEvent(QMouseEvent *event)
{
    // Before the first left press there is no pointer value to turn from.
    if (m_dragging)
        followPointer(event->pos());
}

void ThumbWheel::wheelEvent(QWheelEvent *event)
{
    const QPoint angle = event->angleDelta();
    const int delta = std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y();
    const qint64 step = (event->modifiers() & Qt::ControlModifier) ? singleStep() : pageStep();
    // One notch is a delta of 120. Multiplying before dividing keeps part notches: a step of 10
    // and a delta of 60 give 5. The minus makes a positive delta lower the value.
    stepBy(-(step * delta / 120));
    event->accept();
}

void ThumbWheel::keyPressEvent(QKeyEvent *event)
{
    const bool horizontal = orientation() == Qt::Horizontal;
    switch (event->key()) {
    case Qt::Key_Home:
        setValue(minimum());
        return;
    case Qt::Key_End:
        setValue(maximum());
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Arrows across the wheel's axis end at ignore() below, which leaves them to the parent.
        if (!horizontal)
            break;
        stepBy(event->key() == Qt::Key_Left ? -qint64(singleStep()) : singleStep());
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (horizontal)
            break;
        stepBy(event->key() == Qt::Key_Up ? -qint64(singleStep()) : singleStep());
        return;
    case Qt::Key_PageUp:
        stepBy(-qint64(pageStep()));
        return;
    case Qt::Key_PageDown:
        stepBy(pageStep());
        return;
    default:
        break;
    }
    event->ignore();
    QWidget::keyPressEvent(event);
}

void ThumbWheel::focusInEvent(QFocusEvent *event)
{
    QAbstractSlider::focusInEvent(event);
}

void ThumbWheel::focusOutEvent(QFocusEvent *event)
{
    QAbstractSlider::focusOutEvent(event);
}

void ThumbWheel::paintEvent(QPaintEvent *)
{
    QPixmap buffer(size());
    QPainter p(&buffer);
    const QRect r = rect();
    const QPalette &pal = palette();
    p.fillRect(r, pal.brush(backgroundRole()));

    // An empty range has no angle: its bands stand still at 0.
    const double range = double(maximum()) - double(minimum());
    double a = 0;
    if (range != 0) {
        // The bands repeat every 12 degrees, so only the remainder matters: in 0 to 100 with ratio
        // 1, value 5 is 18 degrees and shifts the bands by 6.
        a = std::fmod((double(value()) - minimum()) * 2 * pi / range * m_rotationRatio, bandAngle);
        if (!std::isfinite(a))
            a = 0;
    }

    const bool horizontal = orientation() == Qt::Horizontal;
    const int first = horizontal ? r.left() : r.top();
    const int length = horizontal ? r.width() : r.height();
    const int n = (horizontal ? r.top() : r.left()) + 1;
    const int f = (horizontal ? r.bottom() : r.right()) - 1;
    // Projects the round surface onto the flat widget, so bands narrow towards the ends: at length
    // 100 with no shift, band 0 runs from 0 to 1 and band 7 from 44 to 55.
    auto along = [first, length](
                     double theta) { return first + int(std::trunc((1 - std::cos(theta)) * length / 2)); };
    // Points given as (along, across).
    auto point = [horizontal](int alongAxis, int across) {
        return horizontal ? QPoint(alongAxis, across) : QPoint(across, alongAxis);
    };
    auto line = [&p, &point](int fromAlong, int fromAcross, int toAlong, int toAcross) {
        p.drawLine(point(fromAlong, fromAcross), point(toAlong, toAcross));
    };
    const QPen shadowPen(pal.color(QPalette::Shadow), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    const QPen midlightPen(pal.color(QPalette::Midlight), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    const QColor background = pal.color(backgroundRole());

    for (int k = 0; k < bandCount; ++k) {
        const int s = along(a + bandAngle * k);
        const int e = along(a + bandAngle * (k + 1));
        // Brightness goes with the band's number, so the light stays put while the bands shift.
        const QColor fill = isEnabled() ? background.lighter(bandFactor(k)) : pal.color(QPalette::Midlight);
        // Past the far edge a band runs backwards; it still covers the pixels between its ends.
        const int low = std::min(s, e);
        const int high = std::max(s, e) - 1;
        if (high >= low && f - 1 >= n)
            p.fillRect(QRect(point(low, n), point(high, f - 1)), fill);
        p.setPen(shadowPen);
        line(s + 1, n + 1, s + 1, f - 1);
        line(s + 1, n + 1, e, n + 1);
        line(s, f, e, f);
        // Drawn after the shadow lines, so midlight wins where the two cross.
        p.setPen(midlightPen);
        line(s, n, s, f - 1);
        line(s, n, e, n);
        line(s, f - 1, e, f - 1);
    }
    qDrawShadePanel(&p, r, pal, false, 1, nullptr);
    // The painter must let go of the pixmap before it is drawn onto the widget.
    p.end();

    QPainter widgetPainter(this);
    widgetPainter.drawPixmap(0, 0, buffer);
}

} // namespace Velto::UIUtil
