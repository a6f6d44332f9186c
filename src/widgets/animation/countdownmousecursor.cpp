/*
 * Shows remaining time as an application-wide override cursor that is redrawn on each timer tick.
 * start pushes the cursor, ticks replace it in place, and the last tick or stop pops it;
 * m_cursorSet keeps push and pop paired.
 */
#include "widgets/animation/countdownmousecursor.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QPixmap>

namespace Velto::UIUtil {

CountdownMouseCursor::CountdownMouseCursor(QObject *parent)
    : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &CountdownMouseCursor::handleTimerTimeout);
}

CountdownMouseCursor::~CountdownMouseCursor()
{
    stop();
}

QCursor CountdownMouseCursor::cursorFor(int ticks, int totalTicks)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    const QRect ring(16, 16, 15, 15);
    painter.drawEllipse(ring);
    if (totalTicks > 0 && ticks > 0) {
        painter.setBrush(Qt::black);
        // Qt measures pies in sixteenths of a degree, so 5760 is a full circle: 5 of 10 ticks give
        // 2880, half the ring.
        painter.drawPie(ring, 0, ticks * 5760 / totalTicks);
    }
    painter.end();
    return QCursor(pixmap, 16, 16);
}

void CountdownMouseCursor::popCursor()
{
    // Without the flag, a second stop would pop an override cursor pushed by someone else.
    if (m_cursorSet) {
        QApplication::restoreOverrideCursor();
        m_cursorSet = false;
    }
}

void CountdownMouseCursor::start(int totalMs, int steps)
{
    stop();
    if (totalMs <= 0)
        return;
    // For example, 3 steps over 3000 ms make 30 ticks of 100 ms.
    const int ticks = 10 * (steps > 0 ? steps : 1);
    m_totalTicks = ticks;
    m_ticksLeft = ticks;
    m_timer.start(totalMs / ticks);
    QApplication::setOverrideCursor(cursorFor(0, ticks));
    m_cursorSet = true;
}

void CountdownMouseCursor::stop()
{
    m_timer.stop();
    popCursor();
}

void CountdownMouseCursor::handleTimerTimeout()
{
    // A tick queued before a stop has nothing left to count.
    if (!m_timer.isActive())
        return;
    --m_ticksLeft;
    if (m_ticksLeft <= 0) {
        m_timer.stop();
        // Popped before zero() is emitted, so a slot may start a new countdown.
        popCursor();
        emit zero();
        return;
    }
    if (m_cursorSet)
        QApplication::changeOverrideCursor(cursorFor(m_ticksLeft, m_totalTicks));
    emit intervalReached();
}

} // namespace Velto::UIUtil
