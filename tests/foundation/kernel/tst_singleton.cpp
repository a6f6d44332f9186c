#include "foundation/kernel/singleton.h"

#include <QObject>
#include <QPointer>
#include <QtTest>
#include <functional>

using Velto::Util::Singleton;
using Velto::Util::SingletonOf;

namespace {

QStringList events;

// A service that logs its clean-up and deletion and can run a hook during clean-up.
class Logged : public Singleton
{
public:
    explicit Logged(const QString &name, std::function<void()> onCleanUp = {})
        : m_name(name)
        , m_onCleanUp(std::move(onCleanUp))
    { }
    ~Logged() override { events << QStringLiteral("delete ") + m_name; }
    void cleanUp() override
    {
        events << QStringLiteral("cleanUp ") + m_name;
        if (m_onCleanUp)
            m_onCleanUp();
    }

private:
    QString m_name;
    std::function<void()> m_onCleanUp;
};

// A service reached through its accessor, numbered so a fresh instance can be told from the old one.
class Counted : public SingletonOf<Counted>
{
    friend class SingletonOf<Counted>;

public:
    static int constructed;
    int serial() const { return m_serial; }
    void cleanUp() override { }

private:
    Counted()
        : m_serial(++constructed)
    { }
    int m_serial;
};
int Counted::constructed = 0;

// A service created with an argument through its own accessor name.
class Configured : public SingletonOf<Configured>
{
public:
    explicit Configured(int number)
        : m_number(number)
    { }
    static Configured *create(int number) { return createInstance(number); }
    static Configured *existing() { return existingInstance(); }
    int number() const { return m_number; }
    void cleanUp() override { }

private:
    int m_number;
};

// QObject first, the singleton base second: deleting through the base must delete the whole object.
class QObjectService : public QObject, public SingletonOf<QObjectService>
{
public:
    void cleanUp() override { setObjectName(QStringLiteral("cleaned")); }
};

} // namespace

class TestSingleton : public QObject
{
    Q_OBJECT
private slots:
    void init() { events.clear(); }
    void cleanup() { Singleton::destroyAll(); }

    void destroyAllWithNothingRegistered();
    void destroysNewestFirst();
    void skipsServicesDeletedEarly();
    void cleanUpThatDeletesItself();
    void serviceCreatedDuringCleanUpGoesBeforeOlderOnes();
    void accessorForgetsDestroyedInstance();
    void createWithArguments();
    void qobjectServiceIsDeletedWhole();
};

void TestSingleton::destroyAllWithNothingRegistered()
{
    Singleton::destroyAll(); // no registry yet
    delete new Logged(QStringLiteral("A"));
    events.clear();
    Singleton::destroyAll(); // only null entries
    QVERIFY(events.isEmpty());
}

void TestSingleton::destroysNewestFirst()
{
    new Logged(QStringLiteral("A"));
    new Logged(QStringLiteral("B"));
    new Logged(QStringLiteral("C"));
    Singleton::destroyAll();
    QCOMPARE(
        events, QStringList({ "cleanUp C", "delete C", "cleanUp B", "delete B", "cleanUp A", "delete A" }));
    Singleton::destroyAll();
    QCOMPARE(events.size(), 6);
}

void TestSingleton::skipsServicesDeletedEarly()
{
    new Logged(QStringLiteral("A"));
    // Many short-lived services in between leave null entries that must not disturb the order.
    for (int i = 0; i < 100; ++i)
        delete new Logged(QStringLiteral("tmp"));
    Logged *b = new Logged(QStringLiteral("B"));
    new Logged(QStringLiteral("C"));
    delete b;
    events.clear();
    Singleton::destroyAll();
    QCOMPARE(events, QStringList({ "cleanUp C", "delete C", "cleanUp A", "delete A" }));
}

void TestSingleton::cleanUpThatDeletesItself()
{
    new Logged(QStringLiteral("A"));
    Logged *b = nullptr;
    b = new Logged(QStringLiteral("B"), [&b] { delete b; });
    Singleton::destroyAll();
    QCOMPARE(events, QStringList({ "cleanUp B", "delete B", "cleanUp A", "delete A" }));
}

void TestSingleton::serviceCreatedDuringCleanUpGoesBeforeOlderOnes()
{
    new Logged(QStringLiteral("A"));
    new Logged(QStringLiteral("B"), [] { new Logged(QStringLiteral("C")); });
    Singleton::destroyAll();
    QCOMPARE(
        events, QStringList({ "cleanUp B", "delete B", "cleanUp C", "delete C", "cleanUp A", "delete A" }));
}

void TestSingleton::accessorForgetsDestroyedInstance()
{
    Counted::constructed = 0;
    Counted *first = Counted::instance();
    QCOMPARE(Counted::instance(), first);
    QCOMPARE(first->serial(), 1);

    Singleton::destroyAll();
    // A late call after shut-down gets a fresh, usable instance, never the freed one.
    QCOMPARE(Counted::instance()->serial(), 2);

    // Deleted by somebody other than the registry: forgotten as well.
    delete Counted::instance();
    QCOMPARE(Counted::instance()->serial(), 3);
    QCOMPARE(Counted::constructed, 3);
}

void TestSingleton::createWithArguments()
{
    QVERIFY(!Configured::existing());
    Configured *created = Configured::create(198);
    QCOMPARE(Configured::existing(), created);
    // A second creation while one lives changes nothing.
    QCOMPARE(Configured::create(7), created);
    QCOMPARE(Configured::existing()->number(), 198);
    Singleton::destroyAll();
    QVERIFY(!Configured::existing());
    QCOMPARE(Configured::create(7)->number(), 7);
}

void TestSingleton::qobjectServiceIsDeletedWhole()
{
    QPointer<QObjectService> service = QObjectService::instance();
    QString nameAtDestruction;
    connect(service, &QObject::destroyed, this,
        [&](QObject *object) { nameAtDestruction = object->objectName(); });
    Singleton::destroyAll();
    QVERIFY(service.isNull());
    QCOMPARE(nameAtDestruction, QStringLiteral("cleaned"));
}

QTEST_GUILESS_MAIN(TestSingleton)
#include "tst_singleton.moc"
