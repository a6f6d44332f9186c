#include "document/core/uuidtable.h"

#include <QtTest>

using Velto::Document::UuidTable;

class TestUuidTable : public QObject
{
    Q_OBJECT

private slots:
    void firstEntryOfAnIdStays();
    void holdsManyIdsMadeInSequence();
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

QTEST_GUILESS_MAIN(TestUuidTable)
#include "tst_uuidtable.moc"
