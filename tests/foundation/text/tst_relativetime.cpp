/*
 * Checks the wording for how long ago a moment was, then the arithmetic and the names of repeat
 * intervals. Most checks pass a fixed "now" beside the moment, so the result doesn't depend on the
 * day of the run. Where "now" or the base date is left out, the program's clock is pinned first
 * and reset afterwards, because it is shared with the slots that follow. Many cases sit right on
 * the limits where the wording changes.
 */
#include "foundation/text/dateintervalutils.h"
#include "foundation/text/relativetime.h"

#include "foundation/kernel/clock.h"

#include <QtTest>

using Velto::Util::DateIntervalUtils;
using Velto::Util::elapsedTimeText;

namespace {

// UTC keeps differences exact: no summer-time change can add or drop an hour between two moments.
QDateTime at(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

} // namespace

class TestRelativeTime : public QObject
{
    Q_OBJECT
private slots:
    void phrases_data();
    void phrases();
    void weekdaysAndDates();
    void futureAndInvalidMoments();
    void addInterval();
    void keysAndLabels();
};

void TestRelativeTime::phrases_data()
{
    QTest::addColumn<qint64>("secondsAgo");
    QTest::addColumn<QString>("expected");
    // The qint64 casts are required, since a cell's type must match the type of its column.
    QTest::newRow("0 s") << qint64(0) << "0 seconds ago";
    QTest::newRow("29 s") << qint64(29) << "29 seconds ago";
    QTest::newRow("30 s") << qint64(30) << "less than a minute ago";
    QTest::newRow("59 s") << qint64(59) << "less than a minute ago";
    // Minutes are rounded down and have no singular: 60 s reads "about 1 minutes", and 24 min 59 s
    // still counts as 24.
    QTest::newRow("60 s") << qint64(60) << "about 1 minutes ago";
    QTest::newRow("24 min 59 s") << qint64(24 * 60 + 59) << "about 24 minutes ago";
    QTest::newRow("25 min") << qint64(25 * 60) << "about half an hour ago";
    QTest::newRow("34 min") << qint64(34 * 60 + 59) << "about half an hour ago";
    QTest::newRow("35 min") << qint64(35 * 60) << "less than an hour ago";
    QTest::newRow("60 min") << qint64(60 * 60) << "about an hour ago";
    QTest::newRow("64 min") << qint64(64 * 60 + 59) << "about an hour ago";
    // Hours are whole numbers, rounded to the nearest hour.
    QTest::newRow("65 min") << qint64(65 * 60) << "about 1 hours ago";
    QTest::newRow("2 h") << qint64(2 * 3600) << "about 2 hours ago";
    // 2.5 hours round up to 3, while the 65 minutes above, about 1.08 hours, give 1.
    QTest::newRow("2 h 30 min") << qint64(2 * 3600 + 30 * 60) << "about 3 hours ago";
    QTest::newRow("9 h 40 min") << qint64(9 * 3600 + 40 * 60) << "about 10 hours ago";
    QTest::newRow("11 h 59 min") << qint64(11 * 3600 + 59 * 60) << "about 12 hours ago";
}

void TestRelativeTime::phrases()
{
    QFETCH(qint64, secondsAgo);
    QFETCH(QString, expected);
    // Counted back from 20:00, even the longest row, 11 h 59 min, lands at 08:01 on the same day,
    // so the "yesterday" wording doesn't come into play.
    const QDateTime now = at(2024, 3, 1, 20, 0);
    QCOMPARE(elapsedTimeText(now.addSecs(-secondsAgo), now), expected);
}

void TestRelativeTime::weekdaysAndDates()
{
    // Expected day and month names come from the default locale, as the tested text uses it too.
    // The fully spelled-out date further down is compared only under the C locale.
    const QLocale locale;
    // Yesterday across the end of a (leap) month: today is 1 March, yesterday 29 February.
    const QDateTime early = at(2024, 3, 1, 4, 59);
    // The part of the day follows the clock time of the past moment, not the hours elapsed: 08:59
    // is still early morning, 09:00 is morning.
    QCOMPARE(elapsedTimeText(at(2024, 2, 29, 8, 59), early), QString("yesterday early morning"));
    QCOMPARE(elapsedTimeText(at(2024, 2, 29, 9, 0), early), QString("yesterday morning"));
    const QDateTime morning = at(2024, 3, 1, 8, 0);
    QCOMPARE(elapsedTimeText(at(2024, 2, 29, 12, 0), morning), QString("yesterday early afternoon"));
    QCOMPARE(elapsedTimeText(at(2024, 2, 29, 17, 59), morning), QString("yesterday late afternoon"));
    // The trailing blank is part of the text.
    QCOMPARE(elapsedTimeText(at(2024, 2, 29, 18, 0), morning), QString("yesterday evening "));

    // 13 hours ago but still today: the weekday of today (1 March 2024 is a Friday).
    const QDateTime evening = at(2024, 3, 1, 20, 0);
    QCOMPARE(elapsedTimeText(at(2024, 3, 1, 7, 0), evening), locale.dayName(5));
    QCOMPARE(elapsedTimeText(evening.addDays(-3), evening), locale.dayName(2));
    // Ten days back is Tuesday 20 February. It needs the suffix to differ from Tuesday 27
    // February, three days back, which reads as the bare weekday. At 14 days a date is written
    // instead.
    QCOMPARE(elapsedTimeText(evening.addDays(-10), evening), QString("%1 a week ago").arg(locale.dayName(2)));
    const QString dated = elapsedTimeText(evening.addDays(-14), evening);
    QCOMPARE(dated, "on " + locale.toString(QDate(2024, 2, 16), "ddd MMMM d yy"));
    if (locale.language() == QLocale::C)
        QCOMPARE(dated, QString("on Fri February 16 24"));
}

void TestRelativeTime::futureAndInvalidMoments()
{
    const QDateTime now = at(2024, 3, 1, 20, 0);
    // A moment ahead of "now", by 5 seconds or by 400 days, and an invalid one all read as zero
    // seconds.
    QCOMPARE(elapsedTimeText(now.addSecs(5), now), QString("0 seconds ago"));
    QCOMPARE(elapsedTimeText(now.addDays(400), now), QString("0 seconds ago"));
    QCOMPARE(elapsedTimeText(QDateTime(), now), QString("0 seconds ago"));
    // "Now" is the program's clock.
    Velto::Util::Clock::setFixed(at(2024, 3, 1, 20, 0));
    // 20:00:00 less 19:58:30 is 90 seconds, rounded down to one minute.
    QCOMPARE(elapsedTimeText(at(2024, 3, 1, 19, 58, 30)), QString("about 1 minutes ago"));
    Velto::Util::Clock::reset();
}

void TestRelativeTime::addInterval()
{
    // The 31st shows the clamping to the month's last day: one month on is 28 February, or 29
    // February in 2024, and a quarter on is 30 April, while half a year on keeps the 31st. The
    // time of day stays 10:30.
    const QDateTime jan31 = at(2023, 1, 31, 10, 30);
    QCOMPARE(DateIntervalUtils::addInterval(DateIntervalUtils::Monthly, jan31), at(2023, 2, 28, 10, 30));
    QCOMPARE(DateIntervalUtils::addInterval(DateIntervalUtils::Monthly, at(2024, 1, 31, 10, 30)),
        at(2024, 2, 29, 10, 30));
    QCOMPARE(DateIntervalUtils::addInterval(DateIntervalUtils::Daily, jan31), at(2023, 2, 1, 10, 30));
    QCOMPARE(DateIntervalUtils::addInterval(DateIntervalUtils::Weekly, jan31), at(2023, 2, 7, 10, 30));
    QCOMPARE(DateIntervalUtils::addInterval(DateIntervalUtils::Quarterly, jan31), at(2023, 4, 30, 10, 30));
    QCOMPARE(DateIntervalUtils::addInterval(DateIntervalUtils::HalfYearly, jan31), at(2023, 7, 31, 10, 30));
    QCOMPARE(DateIntervalUtils::addInterval(DateIntervalUtils::Yearly, at(2024, 2, 29, 0, 0)),
        at(2025, 2, 28, 0, 0));
    // 0 is the interval "never"; 9 and -1 are no interval at all. The base comes back unchanged
    // for all three, so the result doesn't tell them apart.
    QCOMPARE(DateIntervalUtils::addInterval(0, jan31), jan31);
    QCOMPARE(DateIntervalUtils::addInterval(9, jan31), jan31);
    QCOMPARE(DateIntervalUtils::addInterval(-1, jan31), jan31);

    // Without a base, from the program's clock.
    Velto::Util::Clock::setFixed(jan31);
    QCOMPARE(
        DateIntervalUtils::addInterval(DateIntervalUtils::Monthly, QDateTime()), at(2023, 2, 28, 10, 30));
    Velto::Util::Clock::reset();
}

void TestRelativeTime::keysAndLabels()
{
    const QList<int> values = DateIntervalUtils::intervalValues();
    QCOMPARE(values, QList<int>({ 0, 1, 2, 3, 4, 5, 6 }));
    QStringList keys;
    // Each value must survive the trip to its key and back.
    for (int v : values) {
        keys << DateIntervalUtils::intervalToKey(v);
        QCOMPARE(DateIntervalUtils::intervalFromKey(keys.last()), v);
    }
    QCOMPARE(
        keys, QStringList({ "never", "daily", "weekly", "monthly", "quarterly", "halfyearly", "yearly" }));
    // Keys are case-sensitive, and an unknown or empty one gives -1. Passed on, that -1 has an
    // empty key and leaves a date unchanged in addInterval().
    QCOMPARE(DateIntervalUtils::intervalFromKey("Weekly"), -1);
    QCOMPARE(DateIntervalUtils::intervalFromKey(QString()), -1);
    // Labels are separate from keys: 5 is "Half Yearly" here but "halfyearly" as a key. 7 is one
    // past the last value and has no label.
    QCOMPARE(DateIntervalUtils::intervalLabel(5), QString("Half Yearly"));
    QCOMPARE(DateIntervalUtils::intervalLabel(0), QString("Never"));
    QVERIFY(DateIntervalUtils::intervalLabel(7).isEmpty());
    QVERIFY(DateIntervalUtils::intervalToKey(-1).isEmpty());
}

QTEST_GUILESS_MAIN(TestRelativeTime)
#include "tst_relativetime.moc"
