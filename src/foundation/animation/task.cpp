/*
 * Enters a task in the scheduler found through its owner and turns that scheduler's ticks into
 * animate() calls.
 */
#include "foundation/animation/task.h"

#include "foundation/animation/animationmanagertaskif.h"
#include "foundation/animation/scheduler.h"

#include <QObject>

namespace Velto::AnimMan {

Task::Task(QObject *owner)
    : m_owner(owner)
{ }

// The copy is not entered in any scheduler until its own schedule() call.
Task::Task(const Task &other)
    : m_owner(other.m_owner)
    , m_period(other.m_period)
{ }

Task::~Task()
{
    if (m_scheduler)
        m_scheduler->removeTask(this);
    m_scheduler = nullptr;
}

Task &Task::operator=(const Task &other)
{
    m_period = other.m_period;
    return *this;
}

void Task::schedule(int period, QObject *owner)
{
    // The first owner stays; a later one is ignored.
    if (!m_owner)
        m_owner = owner;
    m_period = period;
    if (auto *taskOwner = dynamic_cast<AnimationTaskOwner *>(m_owner)) {
        AnimationManagerTaskIF *taskIF = taskOwner->animationManagerTaskIF();
        if (taskIF) {
            Scheduler *next = taskIF->scheduler();
            if (m_scheduler)
                m_scheduler->removeTask(this);
            m_scheduler = next;
            if (next)
                next->addTask(this);
        }
    }
    m_previousTick = -1;
    m_lastTick = -1;
}

void Task::unschedule()
{
    if (m_scheduler) {
        Scheduler *s = m_scheduler;
        // Cleared first because removeTask() calls back into unschedule(), which then finds null
        // and ends the recursion.
        m_scheduler = nullptr;
        s->removeTask(this);
    }
    m_scheduler = nullptr;
}

void Task::runTick()
{
    m_previousTick = m_lastTick;
    m_lastTick = Scheduler::now();
    // With period 3, ticks 1, 4 and 7 animate; the first passes 0 ms, and later ones the length of
    // one tick, not three.
    if (m_countdown > 1) {
        --m_countdown;
        return;
    }
    const double elapsed = (m_previousTick < 0 || m_lastTick < 0) ? 0.0 : double(m_lastTick - m_previousTick);
    m_countdown = m_period;
    animate(elapsed);
}

} // namespace Velto::AnimMan
