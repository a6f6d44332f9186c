#include "foundation/kernel/clock.h"

#include <QDateTime>

namespace Velto::Util {

namespace {

std::function<QDateTime()> &source()
{
    static std::function<QDateTime()> clockSource;
    return clockSource;
}

} // namespace

QDateTime Clock::currentDateTime()
{
    const auto &clockSource = source();
    if (clockSource)
        return clockSource();
    // Local time costs a look at the system's zone on every call; edits of many ideas ask for it
    // many times within one millisecond, which gives the same moment.
    thread_local qint64 lastMSecs = -1;
    thread_local QDateTime last;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now != lastMSecs) {
        last = QDateTime::fromMSecsSinceEpoch(now, Qt::LocalTime);
        lastMSecs = now;
    }
    return last;
}

QDate Clock::currentDate()
{
    return currentDateTime().date();
}

qint64 Clock::currentMSecsSinceEpoch()
{
    // The real moment needs no zone; only a local date turned back into a moment would ask for it.
    if (!source())
        return QDateTime::currentMSecsSinceEpoch();
    return currentDateTime().toMSecsSinceEpoch();
}

void Clock::setSource(std::function<QDateTime()> newSource)
{
    source() = std::move(newSource);
}

void Clock::setFixed(const QDateTime &moment)
{
    setSource([moment] { return moment; });
}

} // namespace Velto::Util
