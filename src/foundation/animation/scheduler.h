#pragma once

#include <QObject>
#include <QVector>
#include <functional>

namespace Velto::AnimMan {

class Task;

// Steps its tasks once per tick(). The animation manager owns the timer that calls tick().
class Scheduler : public QObject
{
    Q_OBJECT
public:
    Scheduler();
    ~Scheduler() override;

    void addTask(Task *task);
    void removeTask(Task *task);
    const QVector<Task *> &tasks() const { return m_tasks; }

    // Milliseconds of a monotonic clock. A test may put its own clock in; null restores the real one.
    static qint64 now();
    static void setClock(std::function<qint64()> clock);

public slots:
    void tick();

private:
    QVector<Task *> m_tasks;
};

} // namespace Velto::AnimMan
