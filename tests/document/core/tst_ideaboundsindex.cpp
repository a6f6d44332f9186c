/*
 * Feeds rectangles into an index keyed by address and checks the union it reports. A table of
 * short edit sequences pins down removal, ties, moves, negative sizes and values that are not
 * finite; a long pseudo-random run then compares the index with a union computed from scratch
 * after each step.
 */
#include "document/core/ideaboundsindex.h"

#include <QtTest/QTest>

#include <limits>

using Velto::Document::IdeaBoundsIndex;

class TestIdeaBoundsIndex : public QObject
{
    Q_OBJECT

private slots:
    void unionFollowsEdits_data();
    void unionFollowsEdits();
    void matchesAFreshUnionThroughManyMoves();
};

// Each step sets key k to rects[k] (a null rectangle removes the key); the union after the last step.
void TestIdeaBoundsIndex::unionFollowsEdits_data()
{
    // The keys and rects lists run in parallel and need equal length. Keys stay within 0 to 2,
    // because the test holds three ids.
    QTest::addColumn<QVector<int>>("keys");
    QTest::addColumn<QVector<QRectF>>("rects");
    QTest::addColumn<QRectF>("expected");

    const QRectF a(0, 0, 10, 10);
    const QRectF b(20, 5, 10, 10);
    const QRectF c(-5, 30, 2, 2);
    QTest::newRow("empty") << QVector<int>() << QVector<QRectF>() << QRectF();
    QTest::newRow("one") << QVector<int> { 0 } << QVector<QRectF> { a } << a;
    // Left -5 and bottom 32 come from c, top 0 from a and right 30 from b: width 30 + 5 = 35,
    // height 32.
    QTest::newRow("three") << QVector<int> { 0, 1, 2 } << QVector<QRectF> { a, b, c } << QRectF(-5, 0, 35, 32);
    QTest::newRow("the extreme one leaves") << QVector<int> { 0, 1, 2, 2 }
                                            << QVector<QRectF> { a, b, c, QRectF() } << QRectF(0, 0, 30, 15);
    QTest::newRow("a tie on a side keeps it") << QVector<int> { 0, 1, 0 }
                                              << QVector<QRectF> { a, QRectF(0, 0, 5, 5), QRectF() }
                                              << QRectF(0, 0, 5, 5);
    QTest::newRow("the extreme one moves inwards")
        << QVector<int> { 0, 1, 1 } << QVector<QRectF> { a, b, QRectF(2, 2, 3, 3) } << a;
    QTest::newRow("negative size counts as normalised")
        << QVector<int> { 0 } << QVector<QRectF> { QRectF(10, 10, -4, -6) } << QRectF(6, 4, 4, 6);
    QTest::newRow("all leave") << QVector<int> { 0, 1, 0, 1 } << QVector<QRectF> { a, b, QRectF(), QRectF() }
                               << QRectF();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("not finite is left out") << QVector<int> { 0, 1 } << QVector<QRectF> { a, QRectF(nan, 0, 5, 5) }
                                            << a;
}

void TestIdeaBoundsIndex::unionFollowsEdits()
{
    QFETCH(QVector<int>, keys);
    QFETCH(QVector<QRectF>, rects);
    QFETCH(QRectF, expected);
    IdeaBoundsIndex index;
    // Only the addresses matter, as keys; the values are never read.
    int ids[3] = {};
    for (int i = 0; i < keys.size(); ++i)
        index.set(&ids[keys.at(i)], rects.at(i));
    QCOMPARE(index.bounds(), expected);
}

void TestIdeaBoundsIndex::matchesAFreshUnionThroughManyMoves()
{
    // Moves that keep hitting, tying and leaving the sides; after each the union equals one made anew.
    constexpr int count = 40;
    int ids[count] = {};
    QRectF current[count];
    IdeaBoundsIndex index;
    quint32 seed = 7;
    // A fixed seed and wrapping unsigned arithmetic give the same moves on each run, so a failing
    // step can be repeated.
    const auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % quint32(range));
    };
    for (int step = 0; step < 2000; ++step) {
        const int key = next(count);
        // Whole corners from 0 to 19 and sizes from 1 to 4 make shared sides frequent; about one
        // step in five removes the key.
        current[key] = next(5) == 0 ? QRectF() : QRectF(next(20), next(20), 1 + next(4), 1 + next(4));
        index.set(&ids[key], current[key]);
        // QRectF::united ignores a null operand, so removed keys add nothing and an empty set
        // stays null.
        QRectF fresh;
        for (const QRectF &rect : current)
            fresh = fresh.united(rect);
        QCOMPARE(index.bounds(), fresh);
    }
}

QTEST_APPLESS_MAIN(TestIdeaBoundsIndex)
#include "tst_ideaboundsindex.moc"
