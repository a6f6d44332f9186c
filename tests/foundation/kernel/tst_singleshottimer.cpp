/*
 * Exercises SingleShotTimer mostly on a manual clock, where time moves only when advance() is
 * called, so waits are exact and take no real time. The clock mode is static and thus shared
 * between timers: a manual test switches it on before starting any, and cleanup() switches it off.
 * The last test depends on that, as it waits on the real event loop.
 */
#include "foundation/kernel/singleshottimer.h"

#include <QSignalSpy>
#include <QtTest>

using Velto::Util::SingleShotTimer;

class TestSingleShotTimer : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function, even when a failed check returned early, so manual time
    // cannot leak into the next test.
    void cleanup() { SingleShotTimer::setManualTime(false); }
    void firesOnceWhenManualTimeReachesIt();
    void restartAndStopReplaceTheWait();
    void firesInDueOrderIncludingTimersStartedOnTheWay();
    void realTimeRunsOnTheEventLoop();
};

void TestSingleShotTimer::firesOnceWhenManualTimeReachesIt()
{
    SingleShotTimer::setManualTime(true);
    SingleShotTimer timer;
    QSignalSpy spy(&timer, &SingleShotTimer::timeout);
    timer.start(2000);
    SingleShotTimer::advance(1999);
    QCOMPARE(spy.count(), 0);
    QVERIFY(timer.isActive());
    SingleShotTimer::advance(1);
    QCOMPARE(spy.count(), 1);
    QVERIFY(!timer.isActive());
    SingleShotTimer::advance(100000);
    QCOMPARE(spy.count(), 1);
}

void TestSingleShotTimer::restartAndStopReplaceTheWait()
{
    SingleShotTimer::setManualTime(true);
    SingleShotTimer timer;
    QSignalSpy spy(&timer, &SingleShotTimer::timeout);
    timer.start(100);
    SingleShotTimer::advance(90);
    // Moves the due time from 100 to 190: nothing at 180, one timeout at 190.
    timer.start(100);
    SingleShotTimer::advance(90);
    QCOMPARE(spy.count(), 0);
    SingleShotTimer::advance(10);
    QCOMPARE(spy.count(), 1);

    timer.start(100);
    timer.stop();
    SingleShotTimer::advance(1000);
    QCOMPARE(spy.count(), 1);

    // A timer deleted while waiting is forgotten.
    auto *gone = new SingleShotTimer;
    gone->start(10);
    delete gone;
    SingleShotTimer::advance(100);
}

void TestSingleShotTimer::firesInDueOrderIncludingTimersStartedOnTheWay()
{
    SingleShotTimer::setManualTime(true);
    SingleShotTimer late, early, chained;
    QStringList fired;
    connect(&late, &SingleShotTimer::timeout, this, [&] { fired << QStringLiteral("late"); });
    connect(&early, &SingleShotTimer::timeout, this, [&] {
        fired << QStringLiteral("early");
        // Started at 10 for 30 more, so due at 40, ahead of late at 50. This needs the clock to
        // stand at 10 while early fires; counted from 100, chained would be due at 130 and not
        // fire.
        chained.start(30);
    });
    connect(&chained, &SingleShotTimer::timeout, this, [&] { fired << QStringLiteral("chained"); });
    late.start(50);
    early.start(10);
    SingleShotTimer::advance(100);
    QCOMPARE(fired, QStringList({ "early", "chained", "late" }));
}

void TestSingleShotTimer::realTimeRunsOnTheEventLoop()
{
    SingleShotTimer timer;
    QSignalSpy spy(&timer, &SingleShotTimer::timeout);
    timer.start(1);
    QVERIFY(spy.wait(5000));
    QCOMPARE(spy.count(), 1);
    QVERIFY(!timer.isActive());
}

QTEST_GUILESS_MAIN(TestSingleShotTimer)
#include "tst_singleshottimer.moc"
