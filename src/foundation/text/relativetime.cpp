/*
 * Picks a phrase for the time between two moments by testing ever longer limits, so each test
 * relies on the earlier ones having failed. Seconds, minutes and hours go by elapsed time,
 * "yesterday" also by the calendar, and older moments by weekday or date.
 */
#include "foundation/text/relativetime.h"

#include "foundation/kernel/clock.h"

#include <QCoreApplication>
#include <QLocale>

namespace Velto::Util {

namespace {

// These are free functions without a class context, so translations must be filed under
// "QCoreApplication".
QString tr(const char *text)
{
    return QCoreApplication::translate("QCoreApplication", text);
}

} // namespace

QString elapsedTimeText(const QDateTime &moment)
{
    return elapsedTimeText(moment, Clock::currentDateTime());
}

QString elapsedTimeText(const QDateTime &moment, const QDateTime &now)
{
    // An invalid moment gives 0 seconds; a moment in the future (clock skew, a file from another
    // machine) reads as "now" rather than as a negative count.
    const qint64 seconds = qMax<qint64>(0, moment.secsTo(now));
    if (seconds < 30)
        return tr("%1 seconds ago").arg(seconds);
    if (seconds < 60)
        return tr("less than a minute ago");

    // Whole minutes, rounded down: 1499 seconds give 24 and "about 24 minutes ago", 1500 give 25
    // and "about half an hour ago".
    const qint64 minutes = seconds / 60;
    if (minutes < 25)
        return tr("about %1 minutes ago").arg(minutes);
    if (minutes < 35)
        return tr("about half an hour ago");
    if (minutes < 60)
        return tr("less than an hour ago");
    if (minutes < 65)
        return tr("about an hour ago");

    // Fractional, so that rounding works: 90 minutes are 1.5 hours and read as 2.
    const double hours = minutes / 60.0;
    if (hours < 12)
        return tr("about %1 hours ago").arg(qMax(1, qRound(hours)));
    // Thirteen hours within the same day fail the date test and fall through to the weekday name.
    if (hours < 24 && moment.date() == now.date().addDays(-1)) {
        const int hour = moment.time().hour();
        if (hour < 9)
            return tr("yesterday early morning");
        if (hour < 12)
            return tr("yesterday morning");
        if (hour < 15)
            return tr("yesterday early afternoon");
        if (hour < 18)
            return tr("yesterday late afternoon");
        return tr("yesterday evening ");
    }

    const double days = hours / 24;
    const QLocale locale;
    const QString weekday = locale.dayName(moment.date().dayOfWeek(), QLocale::LongFormat);
    if (days < 7)
        return weekday;
    if (days < 14)
        return tr("%1 a week ago").arg(weekday);
    return tr("on %1").arg(locale.toString(moment.date(), QStringLiteral("ddd MMMM d yy")));
}

} // namespace Velto::Util
