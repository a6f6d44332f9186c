#pragma once

#include <QtGlobal>

class QObject;

namespace Velto::AnimMan {

class Scheduler;

// Anything that can be animated by the scheduler's ticks.
class Task
{
public:
    explicit Task(QObject *owner = nullptr);
    Task(const Task &other);
    virtual ~Task();
    // Copies the period only; owner, scheduler, countdown and times stay.
    Task &operator=(const Task &other);

    virtual void start(QObject *owner) = 0;
    virtual void stop() = 0;
    // One step; elapsedMs is the time between the last two ticks.
    virtual void animate(double elapsedMs) = 0;

    // Enters the task in its owner's scheduler (leaving the one it is in) to step every period-th tick.
    void schedule(int period, QObject *owner = nullptr);
    void unschedule();
    void runTick();

    QObject *owner() const { return m_owner; }
    Scheduler *scheduler() const { return m_scheduler; }
    int period() const { return m_period; }
    int countdown() const { return m_countdown; }

private:
    friend class Scheduler;
    QObject *m_owner;
    Scheduler *m_scheduler = nullptr;
    int m_period = 0;
    int m_countdown = 0;
    // Milliseconds of the monotonic clock; -1 for none.
    qint64 m_previousTick = -1;
    qint64 m_lastTick = -1;
};

} // namespace Velto::AnimMan
