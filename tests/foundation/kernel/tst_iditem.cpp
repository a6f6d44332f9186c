/*
 * Checks that an IDItem always ends up with a usable identity: a null one is replaced, a given one
 * is kept, and renewing goes through the virtual setter. A last test draws identities from three
 * threads at once and looks for repeats.
 */
#include "foundation/kernel/iditem.h"

#include <QSet>
#include <QtTest>

#include <thread>

using Velto::Util::IDItem;

namespace {

// Keeps a record of re-keying, like document nodes keep their identity index.
class Indexed : public IDItem
{
public:
    using IDItem::IDItem;
    // The old identity has to be recorded before the base setter runs, because uuid() returns the
    // new one afterwards.
    void setUuid(const QUuid &uuid) override
    {
        rekeys << qMakePair(this->uuid(), uuid);
        IDItem::setUuid(uuid);
    }
    QList<QPair<QUuid, QUuid>> rekeys;
};

} // namespace

class TestIDItem : public QObject
{
    Q_OBJECT
private slots:
    void nullIdentityIsReplaced();
    void givenIdentityIsKept();
    void renewReachesOverride();
    void freshIdentitiesAreRandomAndDistinctAcrossThreads();
};

void TestIDItem::nullIdentityIsReplaced()
{
    const IDItem a { QUuid() };
    const IDItem b;
    QVERIFY(!a.uuid().isNull());
    QVERIFY(!b.uuid().isNull());
    QVERIFY(a.uuid() != b.uuid());
    // Construction uses the base's setter, never the override.
    QVERIFY(Indexed(QUuid()).rekeys.isEmpty());
}

void TestIDItem::givenIdentityIsKept()
{
    const QUuid id = QUuid::fromString(QStringLiteral("{6f9619ff-8b86-d011-b42d-00c04fc964ff}"));
    QCOMPARE(IDItem(id).uuid(), id);
    QCOMPARE(Indexed(id).uuid(), id);
}

// A subclass that indexes by identity relies on this: one renewal must call the override exactly
// once, with the old and new values.
void TestIDItem::renewReachesOverride()
{
    Indexed item;
    const QUuid old = item.uuid();
    item.renewUuid();
    QVERIFY(!item.uuid().isNull());
    QVERIFY(item.uuid() != old);
    QCOMPARE(item.rekeys.size(), 1);
    QCOMPARE(item.rekeys.first(), qMakePair(old, item.uuid()));
}

void TestIDItem::freshIdentitiesAreRandomAndDistinctAcrossThreads()
{
    // Each thread draws from a generator of its own: no two may repeat one another's sequence.
    constexpr int perThread = 5000;
    // Each thread appends only to its own vector, so no lock is needed.
    QVector<QUuid> drawn[3];
    std::thread others[2];
    for (int t = 0; t < 2; ++t) {
        others[t] = std::thread([&drawn, t] {
            for (int i = 0; i < perThread; ++i)
                drawn[t].append(Velto::Util::freshUuid());
        });
    }
    // The main thread draws while the others may still be running. Joining them comes before the
    // vectors are read.
    for (int i = 0; i < perThread; ++i)
        drawn[2].append(Velto::Util::freshUuid());
    for (std::thread &other : others)
        other.join();
    QSet<QUuid> seen;
    for (const QVector<QUuid> &ids : drawn) {
        for (const QUuid &id : ids) {
            QCOMPARE(id.version(), QUuid::Random);
            QCOMPARE(id.variant(), QUuid::DCE);
            seen.insert(id);
        }
    }
    // A set drops duplicates, so one repeat among the 15000 identities would lower the size.
    QCOMPARE(seen.size(), 3 * perThread);
}

QTEST_GUILESS_MAIN(TestIDItem)
#include "tst_iditem.moc"
