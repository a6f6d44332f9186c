/*
 * Runs each wait on one of two clocks: a QBasicTimer on the event loop, or a shared manual clock
 * that lists its waiting timers. start() picks the clock for that wait, and both ways end in
 * fire(). A timer stands in the list exactly while its m_due is not negative.
 */
#include "foundation/kernel/singleshottimer.h"

#include <QTimerEvent>
#include <QVector>

#include <algorithm>

namespace Velto::Util {

namespace {

struct ManualTimerClock
{
    bool on = false;
    qint64 now = 0;
    QVector<SingleShotTimer *> waiting;
};

ManualTimerClock &manualTimerClock()
{
    static ManualTimerClock clock;
    return clock;
}

} // namespace

SingleShotTimer::SingleShotTimer(QObject *parent)
    : QObject(parent)
{ }

SingleShotTimer::~SingleShotTimer()
{
    manualTimerClock().waiting.removeAll(this);
}

void SingleShotTimer::start(int msec)
{
    stop();
    ManualTimerClock &clock = manualTimerClock();
    if (clock.on) {
        m_due = clock.now + std::max(0, msec);
        clock.waiting.append(this);
    } else {
        m_timer.start(std::max(0, msec), this);
    }
}

void SingleShotTimer::stop()
{
    m_timer.stop();
    if (m_due >= 0) {
        m_due = -1;
        manualTimerClock().waiting.removeAll(this);
    }
}

bool SingleShotTimer::isActive() const
{
    return m_timer.isActive() || m_due >= 0;
}

void SingleShotTimer::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    fire();
}

void SingleShotTimer::fire()
{
    // QBasicTimer repeats until stopped, so this makes it a single shot. It comes before the
    // signal because a slot may call start() again, and that new wait must survive.
    stop();
    emit timeout();
}

void SingleShotTimer::setManualTime(bool on)
{
    ManualTimerClock &clock = manualTimerClock();
    // A copy, because stop() removes each timer from clock.waiting during the loop.
    const QVector<SingleShotTimer *> waiting = clock.waiting;
    for (SingleShotTimer *timer : waiting)
        timer->stop();
    clock.on = on;
    clock.now = 0;
}

void SingleShotTimer::advance(int msec)
{
    ManualTimerClock &clock = manualTimerClock();
    if (!clock.on)
        return;
    const qint64 target = clock.now + std::max(0, msec);
    for (;;) {
        SingleShotTimer *next = nullptr;
        for (SingleShotTimer *timer : qAsConst(clock.waiting)) {
            if (timer->m_due <= target && (!next || timer->m_due < next->m_due))
                next = timer;
        }
        if (!next)
            break;
        // Time moves to the due moment before the slot runs, so a start() inside it counts from
        // there: during advance(100) from 0, a timer due at 30 whose slot starts it with 50 fires
        // again at 80.
        clock.now = next->m_due;
        next->fire();
    }
    clock.now = target;
}

} // namespace Velto::Util
