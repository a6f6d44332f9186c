#include "foundation/kernel/hugepageheap.h"

#include <QtTest>

using Velto::Util::hugePageTunables;

class TestHugePageHeap : public QObject
{
    Q_OBJECT

private slots:
    // The setting is added to what the user set, and a user's own choice (on or off) is never
    // overridden, which also keeps the restart from repeating.
    void tunablesKeepTheUsersChoice_data()
    {
        QTest::addColumn<QByteArray>("current");
        QTest::addColumn<bool>("unset");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("unset") << QByteArray() << true << QByteArray("glibc.malloc.hugetlb=1");
        QTest::newRow("empty") << QByteArray("") << false << QByteArray("glibc.malloc.hugetlb=1");
        QTest::newRow("other tunable") << QByteArray("glibc.malloc.check=3") << false
                                       << QByteArray("glibc.malloc.check=3:glibc.malloc.hugetlb=1");
        QTest::newRow("switched off") << QByteArray("glibc.malloc.hugetlb=0") << false << QByteArray();
        QTest::newRow("already on") << QByteArray("a=1:glibc.malloc.hugetlb=1") << false << QByteArray();
    }
    void tunablesKeepTheUsersChoice()
    {
        QFETCH(QByteArray, current);
        QFETCH(bool, unset);
        QFETCH(QByteArray, expected);
        char buffer[256];
        QCOMPARE(QByteArray(hugePageTunables(unset ? nullptr : current.constData(), buffer, sizeof buffer)),
            expected);
    }

    // A value too long for the buffer gives no setting rather than a cut one.
    void overlongValueGivesNothing()
    {
        const QByteArray current(300, 'x');
        char buffer[256];
        QCOMPARE(QByteArray(hugePageTunables(current.constData(), buffer, sizeof buffer)), QByteArray());
    }
};

QTEST_APPLESS_MAIN(TestHugePageHeap)

#include "tst_hugepageheap.moc"
