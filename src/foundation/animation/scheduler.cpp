#include "foundation/animation/scheduler.h"

#include "foundation/animation/task.h"

#include <QElapsedTimer>

namespace Velto::AnimMan {

namespace {
std::function<qint64()> &clockFunction()
{
    static std::function<qint64()> clock;
    return clock;
}
} // namespace

Scheduler::Scheduler() = default;

Scheduler::~Scheduler()
{
    for (int i = 0; i < m_tasks.size(); ++i) {
        if (m_tasks.at(i))
            removeTask(m_tasks.at(i));
    }
}

void Scheduler::addTask(Task *task)
{
    if (!task || m_tasks.contains(task))
        return;
    // The task must know where it is entered, or its destructor would leave a dangling entry here.
    if (task->m_scheduler && task->m_scheduler != this)
        task->m_scheduler->removeTask(task);
    task->m_scheduler = this;
    const int free = m_tasks.indexOf(nullptr);
    if (free >= 0)
        m_tasks[free] = task;
    else
        m_tasks.append(task);
}

void Scheduler::removeTask(Task *task)
{
    if (!task)
        return;
    for (int i = 0; i < m_tasks.size(); ++i) {
        if (m_tasks.at(i) == task) {
            m_tasks[i] = nullptr;
            task->unschedule();
        }
    }
}

void Scheduler::tick()
{
    // The length is read anew each step: tasks may add or remove tasks while they step.
    for (int i = 0; i < m_tasks.size(); ++i) {
        if (Task *task = m_tasks.at(i))
            task->runTick();
    }
}

qint64 Scheduler::now()
{
    if (clockFunction())
        return clockFunction()();
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

void Scheduler::setClock(std::function<qint64()> clock)
{
    clockFunction() = std::move(clock);
}

} // namespace Velto::AnimMan
