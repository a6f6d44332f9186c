#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QString>

namespace Velto::Util {

// Repeat intervals of periodic tasks (update check, tip of the day) and the date arithmetic that
// finds the next due moment.
class DateIntervalUtils
{
    Q_DECLARE_TR_FUNCTIONS(Velto::Util::DateIntervalUtils)
public:
    enum DateInterval
    {
        Never = 0,
        Daily = 1,
        Weekly = 2,
        Monthly = 3,
        Quarterly = 4,
        HalfYearly = 5,
        Yearly = 6,
    };

    // The next due moment; a null base stands for now, an unknown interval returns the base.
    static QDateTime addInterval(int interval, const QDateTime &base);
    static QString intervalToKey(int value);
    static int intervalFromKey(const QString &key);
    static QString intervalLabel(int value);
    static QList<int> intervalValues();
};

} // namespace Velto::Util
