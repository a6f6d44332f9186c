#include "document/core/uuidtable.h"

#include <QtTest>

using Velto::Document::UuidTable;

class TestUuidTable : public QObject
{
    Q_OBJECT

private slots:
    void firstEntryOfAnIdStays();
    void holdsManyIdsMadeInSequence();
    void entriesTakenOutLeaveTheOthersFound();
};

void TestUuidTable::firstEntryOfAnIdStays()
{
    UuidTable<int> table;
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    QVERIFY(!table.find(a));
    QVERIFY(table.insertNew(a, 1));
    QVERIFY(!table.insertNew(a, 2));
    // The null id is a key like any other.
    QVERIFY(!table.contains(QUuid()));
    QVERIFY(table.insertNew(QUuid(), 3));
    QVERIFY(!table.insertNew(QUuid(), 4));
    QCOMPARE(*table.find(a), 1);
    QCOMPARE(*table.find(QUuid()), 3);
    QVERIFY(!table.contains(b));
    QCOMPARE(table.size(), 2);

    table.clear();
    QCOMPARE(table.size(), 0);
    QVERIFY(!table.contains(a));
    QVERIFY(!table.contains(QUuid()));
}

void TestUuidTable::holdsManyIdsMadeInSequence()
{
    // Ids that differ in one field only, across many growths of the table.
    const auto id = [](uint n) { return QUuid(n, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1); };
    UuidTable<uint> table;
    for (uint n = 0; n < 5000; ++n)
        QVERIFY(table.insertNew(id(n * 4096), n));
    QCOMPARE(table.size(), 5000);
    for (uint n = 0; n < 5000; ++n) {
        const uint *found = table.find(id(n * 4096));
        QVERIFY(found);
        QCOMPARE(*found, n);
    }
    QVERIFY(!table.contains(id(1)));
}

void TestUuidTable::entriesTakenOutLeaveTheOthersFound()
{
    // Ids in sequence crowd into runs of neighbouring slots: taking one out of a run must leave every
    // later entry of the run found.
    const auto id = [](uint n) { return QUuid(n, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1); };
    UuidTable<uint> table;
    const uint count = 3000;
    for (uint n = 0; n < count; ++n)
        table.assign(id(n), n + 1);
    for (uint n = 0; n < count; n += 3)
        QCOMPARE(table.take(id(n)), n + 1);
    QCOMPARE(table.take(id(0)), 0u);
    QCOMPARE(table.take(id(count)), 0u);
    QCOMPARE(table.size(), int(count - count / 3));
    for (uint n = 0; n < count; ++n) {
        const uint *found = table.find(id(n));
        if (n % 3 == 0) {
            QVERIFY(!found);
        } else {
            QVERIFY(found);
            QCOMPARE(*found, n + 1);
        }
    }
    // An entry assigned again holds the new value; one taken out comes back.
    table.assign(id(1), 7);
    table.assign(id(3), 9);
    QCOMPARE(*table.find(id(1)), 7u);
    QCOMPARE(*table.find(id(3)), 9u);
    table.assign(QUuid(), 5);
    QCOMPARE(table.take(QUuid()), 5u);
    QVERIFY(!table.contains(QUuid()));
    QCOMPARE(table.size(), int(count - count / 3) + 1);
}

QTEST_GUILESS_MAIN(TestUuidTable)
#include "tst_uuidtable.moc"
