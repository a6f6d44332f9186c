/*
 * Converts repeat intervals between their number, their text key and their translated label, and
 * adds an interval to a date. The conversions share one table, searched from the top, so a new
 * interval needs a row there and a case in addInterval. Unknown input gives a null text or -1
 * rather than an error.
 */
#include "foundation/text/dateintervalutils.h"

#include "foundation/kernel/clock.h"

#include <QDateTime>

namespace Velto::Util {

namespace {

struct IntervalRow
{
    int value;
    const char *key;
    const char *label;
};

// The labels are only marked for translation here; intervalLabel translates them when called, so
// they follow the language in use then. The row order is also the order intervalValues returns.
const IntervalRow intervalRows[] = {
    { DateIntervalUtils::Never, "never", QT_TRANSLATE_NOOP("Velto::Util::DateIntervalUtils", "Never") },
    { DateIntervalUtils::Daily, "daily", QT_TRANSLATE_NOOP("Velto::Util::DateIntervalUtils", "Daily") },
    { DateIntervalUtils::Weekly, "weekly", QT_TRANSLATE_NOOP("Velto::Util::DateIntervalUtils", "Weekly") },
    { DateIntervalUtils::Monthly, "monthly", QT_TRANSLATE_NOOP("Velto::Util::DateIntervalUtils", "Monthly") },
    { DateIntervalUtils::Quarterly, "quarterly",
        QT_TRANSLATE_NOOP("Velto::Util::DateIntervalUtils", "Quarterly") },
    { DateIntervalUtils::HalfYearly, "halfyearly",
        QT_TRANSLATE_NOOP("Velto::Util::DateIntervalUtils", "Half Yearly") },
    { DateIntervalUtils::Yearly, "yearly", QT_TRANSLATE_NOOP("Velto::Util::DateIntervalUtils", "Yearly") },
};

const IntervalRow *findRow(int value)
{
    for (const IntervalRow &row : intervalRows) {
        if (row.value == value)
            return &row;
    }
    return nullptr;
}

} // namespace

QDateTime DateIntervalUtils::addInterval(int interval, const QDateTime &base)
{
    const QDateTime from = base.isNull() ? Clock::currentDateTime() : base;
    switch (interval) {
    case Daily:
        return from.addDays(1);
    case Weekly:
        return from.addDays(7);
    case Monthly:
        // Qt shortens the day to fit the target month: 31 January plus one month is the last day
        // of February.
        return from.addMonths(1);
    case Quarterly:
        return from.addMonths(3);
    case HalfYearly:
        return from.addMonths(6);
    case Yearly:
        return from.addYears(1);
    // Never ends up here as well and yields the starting moment itself, so a caller has to test
    // for it before treating the result as a due date.
    default:
        return from;
    }
}

QString DateIntervalUtils::intervalToKey(int value)
{
    const IntervalRow *row = findRow(value);
    return row ? QString::fromLatin1(row->key) : QString();
}

int DateIntervalUtils::intervalFromKey(const QString &key)
{
    for (const IntervalRow &row : intervalRows) {
        if (key == QLatin1String(row.key))
            return row.value;
    }
    // Lies outside the enum, so an unknown key cannot pass for Never, which is 0. Keys match
    // case-sensitively.
    return -1;
}

QString DateIntervalUtils::intervalLabel(int value)
{
    const IntervalRow *row = findRow(value);
    return row ? tr(row->label) : QString();
}

QList<int> DateIntervalUtils::intervalValues()
{
    QList<int> values;
    for (const IntervalRow &row : intervalRows)
        values.append(row.value);
    return values;
}

} // namespace Velto::Util
