// The clock and random-number seams: a test can fix them, and reset brings the real ones back.
#include "foundation/kernel/clock.h"
#include "foundation/kernel/randomsource.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QtTest>

using Velto::Util::Clock;
using Velto::Util::RandomSource;

class TestClock : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void fixedClockStandsStill();
    void sourceIsAskedEachTime();
    void resetRestoresTheRealClock();
    void seededDrawsRepeat();
    void boundsHold();
};

// Runs after every test, failed ones too. The clock and the random source are static and shared by
// the whole program, so a value left fixed would leak into the next test.
void TestClock::cleanup()
{
    Clock::reset();
    RandomSource::reset();
}

void TestClock::fixedClockStandsStill()
{
    const QDateTime moment(QDate(2024, 2, 29), QTime(23, 59, 30));
    Clock::setFixed(moment);
    QCOMPARE(Clock::currentDateTime(), moment);
    QCOMPARE(Clock::currentDate(), QDate(2024, 2, 29));
    QCOMPARE(Clock::currentMSecsSinceEpoch(), moment.toMSecsSinceEpoch());
}

void TestClock::sourceIsAskedEachTime()
{
    QDateTime moment(QDate(2024, 1, 1), QTime(0, 0));
    // The source refers to the local variable, which is gone when the test ends; cleanup() removes
    // the source before another test can ask it.
    Clock::setSource([&moment] { return moment; });
    // Moving the variable 90 seconds on after setSource() must show in the result, 00:01:30, so
    // the time is not copied when the source is set.
    moment = moment.addSecs(90);
    QCOMPARE(Clock::currentDateTime(), QDateTime(QDate(2024, 1, 1), QTime(0, 1, 30)));
}

void TestClock::resetRestoresTheRealClock()
{
    Clock::setFixed(QDateTime(QDate(1999, 1, 1), QTime(0, 0)));
    Clock::reset();
    const qint64 drift = qAbs(Clock::currentDateTime().msecsTo(QDateTime::currentDateTime()));
    // A minute leaves room for a slow machine and is still far from 1999.
    QVERIFY(drift < 60 * 1000);
}

void TestClock::seededDrawsRepeat()
{
    RandomSource::setSeed(42);
    QVector<int> first;
    for (int i = 0; i < 8; ++i)
        first << RandomSource::bounded(1000);
    // Drawn after the eight integers, and compared at the same place in the second sequence.
    const double real = RandomSource::real();
    RandomSource::setSeed(42);
    QVector<int> second;
    for (int i = 0; i < 8; ++i)
        second << RandomSource::bounded(1000);
    QCOMPARE(second, first);
    QCOMPARE(RandomSource::real(), real);
    RandomSource::reset();
    QCOMPARE(RandomSource::generator(), QRandomGenerator::global());
}

void TestClock::boundsHold()
{
    RandomSource::setSeed(7);
    for (int i = 0; i < 1000; ++i) {
        // The upper bound is excluded, so the results run from -3 to 3.
        const int n = RandomSource::bounded(-3, 4);
        QVERIFY(n >= -3 && n < 4);
        const double r = RandomSource::real();
        QVERIFY(r >= 0 && r < 1);
    }
    // Empty ranges give their lower end instead of failing inside the generator.
    QCOMPARE(RandomSource::bounded(0), 0);
    QCOMPARE(RandomSource::bounded(5, 5), 5);
    QCOMPARE(RandomSource::bounded(5, 2), 5);
}

QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
