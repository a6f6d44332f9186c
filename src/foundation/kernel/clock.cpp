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
    return clockSource ? clockSource() : QDateTime::currentDateTime();
}

QDate Clock::currentDate()
{
    return currentDateTime().date();
}

qint64 Clock::currentMSecsSinceEpoch()
{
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
