/*
 * Tests how a scheduler steps its tasks: which slot a task takes, how often it runs, which elapsed
 * time it receives and what happens when either side is destroyed. A probe task records the
 * elapsed times and finds its scheduler through owner and manager, so pointing the manager at
 * another scheduler moves the task on its next schedule() call. A hand-driven clock is installed
 * before each test and withdrawn afterwards, which lets a test state exact milliseconds.
 */
#include "foundation/animation/animationmanagertaskif.h"
#include "foundation/animation/scheduler.h"
#include "foundation/animation/task.h"

#include <QtTest>
#include <functional>

using namespace Velto::AnimMan;

namespace {

class Manager : public AnimationManagerTaskIF
{
public:
    Scheduler *scheduler() const override { return current; }
    Scheduler *current = nullptr;
};

class Owner : public QObject, public AnimationTaskOwner
{
public:
    AnimationManagerTaskIF *animationManagerTaskIF() const override { return manager; }
    AnimationManagerTaskIF *manager = nullptr;
};

class Probe : public Task
{
public:
    using Task::Task;
    void start(QObject *owner) override { schedule(1, owner); }
    void stop() override { unschedule(); }
    void animate(double elapsedMs) override
    {
        steps.append(elapsedMs);
        // Runs inside Scheduler::tick(), so a test can add or remove tasks while the scheduler is
        // walking its list.
        if (onStep)
            onStep();
    }
    QVector<double> steps;
    std::function<void()> onStep;
};

// At namespace scope because the captureless lambda handed to setClock() could not read a local
// variable.
qint64 fakeNow = 0;

} // namespace

class TestScheduler : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        fakeNow = 1000;
        Scheduler::setClock([] { return fakeNow; });
    }
    void cleanup() { Scheduler::setClock(nullptr); }
    void addAndRemove();
    void periodAndElapsed();
    void monotonicClock();
    void lifetimes();
    void scheduleThroughOwner();
    void changesDuringTick();
};

void TestScheduler::addAndRemove()
{
    Scheduler s;
    Probe a, b;
    s.addTask(&a);
    s.addTask(&a);
    // Neither the second add of the same task nor a null task may create a slot.
    s.addTask(nullptr);
    QCOMPARE(s.tasks(), QVector<Task *>({ &a }));
    s.removeTask(&a);
    // Removal leaves a null slot instead of shifting later ones; the next add fills it.
    QCOMPARE(s.tasks(), QVector<Task *>({ nullptr }));
    s.addTask(&b);
    QCOMPARE(s.tasks(), QVector<Task *>({ &b }));
}

// Period 2: steps on the first tick and then every second one, each time with the last tick
// interval only.
void TestScheduler::periodAndElapsed()
{
    Manager manager;
    Scheduler s;
    manager.current = &s;
    Owner owner;
    owner.manager = &manager;
    Probe p(&owner);
    p.schedule(2);
    // The ticks fall at 1000, 1050, 1101, 1153 and 1206. The steps on the first, third and fifth
    // get 0, 1101 - 1050 = 51 and 1206 - 1153 = 53.
    for (int i = 0; i < 5; ++i) {
        s.tick();
        fakeNow += 50 + i;
    }
    QCOMPARE(p.steps, QVector<double>({ 0.0, 51.0, 53.0 }));
}

void TestScheduler::monotonicClock()
{
    Scheduler::setClock(nullptr);
    qint64 last = Scheduler::now();
    for (int i = 0; i < 1000; ++i) {
        const qint64 now = Scheduler::now();
        QVERIFY(now >= last);
        last = now;
    }
    Scheduler s;
    Probe p;
    s.addTask(&p);
    s.tick();
    s.tick();
    QCOMPARE(p.steps.size(), 2);
    QVERIFY(p.steps.at(1) >= 0);
}

void TestScheduler::lifetimes()
{
    Scheduler s;
    {
        Probe gone;
        s.addTask(&gone);
        gone.steps.clear();
    }
    QCOMPARE(s.tasks(), QVector<Task *>({ nullptr }));
    // The tick has to pass over the null slot left by the destroyed probe.
    s.tick();

    Probe kept;
    Manager manager;
    Owner owner;
    owner.manager = &manager;
    {
        Scheduler shortLived;
        manager.current = &shortLived;
        kept.schedule(1, &owner);
        QCOMPARE(kept.scheduler(), &shortLived);
    }
    // A dying scheduler clears the task's pointer to it, while the owner is kept.
    QVERIFY(!kept.scheduler());
    QCOMPARE(kept.owner(), &owner);
}

void TestScheduler::scheduleThroughOwner()
{
    Manager manager;
    Scheduler one, two;
    Owner owner;
    owner.manager = &manager;
    Probe p(&owner);
    manager.current = &one;
    p.schedule(1);
    QCOMPARE(one.tasks(), QVector<Task *>({ &p }));
    manager.current = &two;
    p.schedule(3);
    QCOMPARE(one.tasks(), QVector<Task *>({ nullptr }));
    QCOMPARE(two.tasks(), QVector<Task *>({ &p }));
    QCOMPARE(p.period(), 3);

    // An owner without the manager's interface: period set, task stays where it is.
    QObject plain;
    Probe q(&plain);
    one.addTask(&q);
    q.schedule(4);
    QCOMPARE(q.period(), 4);
    QCOMPARE(one.tasks().count(&q), 1);

    // Manager without a scheduler yet: the task leaves its old one and is entered nowhere.
    manager.current = nullptr;
    p.schedule(1);
    QVERIFY(!p.scheduler());
    QCOMPARE(two.tasks(), QVector<Task *>({ nullptr }));

    Probe copy(p);
    copy = q;
    QCOMPARE(copy.period(), 4);
    // Copying takes the period but not the membership: q is still entered in one, its copy
    // nowhere.
    QVERIFY(!copy.scheduler());
}

void TestScheduler::changesDuringTick()
{
    Scheduler s;
    Probe early, self, added;
    s.addTask(&early); // index 0
    s.addTask(&self); // index 1
    self.onStep = [&] {
        s.removeTask(&self);
        s.removeTask(&early);
        s.addTask(&added); // takes index 0: steps from the next tick on
    };
    s.tick();
    // Both had their step before the removal: early at index 0, self in the call that removed it.
    QCOMPARE(self.steps.size(), 1);
    QCOMPARE(early.steps.size(), 1);
    QCOMPARE(added.steps.size(), 0);
    s.tick();
    QCOMPARE(self.steps.size(), 1);
    QCOMPARE(added.steps.size(), 1);

    // Appended behind the current index: steps in the same tick.
    Scheduler t;
    Probe first, behind;
    t.addTask(&first);
    first.onStep = [&] { t.addTask(&behind); };
    t.tick();
    QCOMPARE(behind.steps.size(), 1);
}

QTEST_MAIN(TestScheduler)
#include "tst_scheduler.moc"
