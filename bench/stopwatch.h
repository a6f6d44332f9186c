#pragma once

// Timing and printing shared by the benchmark programs: figures as "name: value unit" lines.

#include <QByteArray>
#include <QElapsedTimer>

#include <cstdio>
#include <ctime>

namespace Bench {

// Wall time and the process's processor time: on a shared machine the second shows the work itself.
class Stopwatch
{
public:
    Stopwatch() { restart(); }
    void restart()
    {
        m_wall.start();
        m_cpu = cpuNs();
    }
    double wallMs() const { return m_wall.nsecsElapsed() / 1e6; }
    double cpuMs() const { return (cpuNs() - m_cpu) / 1e6; }

private:
    static qint64 cpuNs()
    {
        timespec now {};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    }
    QElapsedTimer m_wall;
    qint64 m_cpu = 0;
};

inline void report(const char *name, double value, const char *unit)
{
    std::printf("%s: %.1f %s\n", name, value, unit);
    std::fflush(stdout);
}

// The wall time as "name" and the processor time as "name cpu".
inline void report(const QByteArray &name, const Stopwatch &watch)
{
    report(name.constData(), watch.wallMs(), "ms");
    report((name + " cpu").constData(), watch.cpuMs(), "ms");
}

} // namespace Bench
