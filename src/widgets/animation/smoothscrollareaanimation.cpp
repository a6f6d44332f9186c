/*
 * Moves the two scroll bars of a scroll area through an animation whose value is a QPoint of the
 * horizontal and vertical scroll values. The page and fraction calls turn the bars' page steps
 * into a pixel offset, scrollBy() adds it to the present position, and scrollTo() sets curve,
 * start and end value before starting. Animated values come back through the valueChanged
 * connection and are written to the bars. Without the area or one of its bars, positions read as
 * (0, 0) and writes are skipped.
 */
#include "widgets/animation/smoothscrollareaanimation.h"

#include "widgets/animation/variantanimation.h"

#include <QAbstractScrollArea>
#include <QPoint>
#include <QRect>
#include <QScrollBar>

namespace Velto::UIUtil {

SmoothScrollAreaAnimation::SmoothScrollAreaAnimation(QAbstractScrollArea *area, QObject *parent)
    : QObject(parent)
    , m_area(area)
    , m_animation(new VariantAnimation(this))
{
    m_animation->setDuration(1000);
    // An animated scroll reaches the scroll bars through this connection alone; the methods that
    // start one only set its values.
    connect(m_animation, &QVariantAnimation::valueChanged, this,
        &SmoothScrollAreaAnimation::handleVariantAnimationValueChanged);
}

QPoint SmoothScrollAreaAnimation::currentPosition() const
{
    if (!m_area || !m_area->horizontalScrollBar() || !m_area->verticalScrollBar())
        return QPoint(0, 0);
    return QPoint(m_area->horizontalScrollBar()->value(), m_area->verticalScrollBar()->value());
}

QPoint SmoothScrollAreaAnimation::pageSize() const
{
    if (!m_area || !m_area->horizontalScrollBar() || !m_area->verticalScrollBar())
        return QPoint(0, 0);
    return QPoint(m_area->horizontalScrollBar()->pageStep(), m_area->verticalScrollBar()->pageStep());
}

void SmoothScrollAreaAnimation::setPosition(const QPoint &position)
{
    if (!m_area || !m_area->horizontalScrollBar() || !m_area->verticalScrollBar())
        return;
    // A scroll bar limits the value to its own range, so a target beyond the content ends at the
    // edge.
    m_area->horizontalScrollBar()->setValue(position.x());
    m_area->verticalScrollBar()->setValue(position.y());
}

void SmoothScrollAreaAnimation::scrollDown(double fraction)
{
    // The cast cuts toward zero: a page step of 250 and a fraction of 0.25 give 62.5 and so 62
    // pixels, and scrollUp() gets -62 from the same input.
    scrollBy(0, int(pageSize().y() * fraction));
}

void SmoothScrollAreaAnimation::scrollUp(double fraction)
{
    scrollBy(0, int(-pageSize().y() * fraction));
}

void SmoothScrollAreaAnimation::scrollPageDown()
{
    scrollBy(0, pageSize().y());
}

void SmoothScrollAreaAnimation::scrollPageUp()
{
    scrollBy(0, -pageSize().y());
}

void SmoothScrollAreaAnimation::scrollPageLeft()
{
    scrollBy(-pageSize().x(), 0);
}

void SmoothScrollAreaAnimation::scrollPageRight()
{
    scrollBy(pageSize().x(), 0);
}

void SmoothScrollAreaAnimation::scrollPage(int dx, int dy)
{
    const QPoint page = pageSize();
    scrollBy(dx * page.x(), dy * page.y());
}

void SmoothScrollAreaAnimation::scrollBy(int dx, int dy, bool animate)
{
    const QPoint current = currentPosition();
    scrollTo(current.x() + dx, current.y() + dy, animate);
}

void SmoothScrollAreaAnimation::scrollBy(int dx, int dy)
{
    scrollBy(dx, dy, true);
}

void SmoothScrollAreaAnimation::scrollTo(int x, int y, bool animate)
{
    const QPoint target(x, y);
    if (!animate) {
        setPosition(target);
        return;
    }
    if (m_animation->state() == QAbstractAnimation::Running) {
        // Carry on from where the running movement has got to, without a second start-up.
        const QVariant reached = m_animation->currentValue();
        // start() has no effect on a running animation, so it is stopped first. The reached value
        // is read before the new curve and start value are set, as these change what the animation
        // reports as current.
        m_animation->stop();
        m_animation->setEasingCurve(QEasingCurve::OutCubic);
        m_animation->setStartValue(reached);
    } else {
        m_animation->setEasingCurve(QEasingCurve::InOutCubic);
        m_animation->setStartValue(currentPosition());
    }
    m_animation->setEndValue(target);
    m_animation->start();
}

void SmoothScrollAreaAnimation::scrollTo(int x, int y)
{
    scrollTo(x, y, true);
}

void SmoothScrollAreaAnimation::ensureVisible(const QRect &rect, bool withMargins, int xmargin, int ymargin)
{
    if (!m_area)
        return;
    const QPoint current = currentPosition();
    const int width = m_area->viewport()->width();
    const int height = m_area->viewport()->height();
    QPoint target = current;
    if (withMargins) {
        // With a width of 400 the margin is at most 200. At position 100 with a margin of 50, a
        // left edge at 120 is within 150 and gives 120 - 50 = 70; a right edge at 480 is past 450
        // and gives 480 + 50 - 400 = 130.
        const int xm = qMin(xmargin, width / 2);
        const int ym = qMin(ymargin, height / 2);
        if (rect.left() <= current.x() + xm)
            target.setX(rect.left() - xm);
        if (rect.right() >= current.x() + width - xm)
            target.setX(rect.right() + xm - width);
        if (rect.top() <= current.y() + ym)
            target.setY(rect.top() - ym);
        if (rect.bottom() >= current.y() + height - ym)
            target.setY(rect.bottom() + ym - height);
    } else {
        target = rect.topLeft();
    }
    if (target == current)
        return;
    m_animation->setStartValue(current);
    m_animation->setEndValue(target);
    m_animation->start();
}

void SmoothScrollAreaAnimation::ensureVisible(int x, int y, bool withMargins, int xmargin, int ymargin)
{
    ensureVisible(QRect(x, y, 1, 1), withMargins, xmargin, ymargin);
}

void SmoothScrollAreaAnimation::handleVariantAnimationValueChanged(const QVariant &value)
{
    setPosition(value.toPoint());
}

} // namespace Velto::UIUtil
