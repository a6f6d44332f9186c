// Cell positions and ranges and their texts.
#include "tables/model/cellcoords.h"

#include <QtTest>

using namespace Velto::TableLib;

// Checks how CellCoords and CellRange turn zero-based positions into texts such as "B3" and back,
// and which positions count as valid. Data methods supply the rows for the parsing and writing
// tests, while the remaining tests build positions directly and shift them with translated. Index
// -1 is still valid throughout, for rows as for columns, and anything lower or beyond int is not.
class TestCellCoords : public QObject
{
    Q_OBJECT
private slots:
    void fromString_data();
    void fromString();
    void columnLettersRoundTrip_data();
    void columnLettersRoundTrip();
    void validityOfNegativePositions();
    void translatedBeyondIntIsInvalid();
    void rangeFromString_data();
    void rangeFromString();
    void rangePositionsAndContainment();
};

// Letters count in base 26 without a zero digit, less one: AAA is 676 + 26 + 1 - 1 = 702. Digits
// give the row, also less one. A letter after the first digit is skipped while later digits still
// count, so "A1B2" reads as A12, row 11.
void TestCellCoords::fromString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("lower case") << "b3" << true << 2 << 1;
    QTest::newRow("A1") << "A1" << true << 0 << 0;
    QTest::newRow("letter after digits skipped") << "A1B2" << true << 11 << 0;
    QTest::newRow("three letters") << "AAA1" << true << 0 << 702;
    QTest::newRow("spaces and signs skipped") << " $C$7 " << true << 6 << 2;
    QTest::newRow("row zero is row -1") << "A0" << true << -1 << 0;
    // Row and column are compared only for valid texts, so the numbers given in the invalid rows
    // have no effect on the result.
    QTest::newRow("digit before letter") << "3B" << false << -1 << 1;
    QTest::newRow("letters only") << "AB" << false << -1 << 27;
    QTest::newRow("empty") << "" << false << -1 << -1;
    QTest::newRow("row beyond int") << "A99999999999" << false << -1 << 0;
    QTest::newRow("twenty letters") << "ABCDEFGHIJKLMNOPQRST1" << false << 0 << -1;
    QTest::newRow("non-latin letters skipped") << QString::fromUtf8("ÄB2") << true << 1 << 1;
}

void TestCellCoords::fromString()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, row);
    QFETCH(int, column);
    const CellCoords coords = CellCoords::fromString(text);
    QCOMPARE(coords.isValid(), valid);
    if (valid) {
        QCOMPARE(coords.row(), row);
        QCOMPARE(coords.column(), column);
    }
}

void TestCellCoords::columnLettersRoundTrip_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "A1";
    QTest::newRow("25") << 25 << "Z1";
    QTest::newRow("26") << 26 << "AA1";
    QTest::newRow("51") << 51 << "AZ1";
    QTest::newRow("52") << 52 << "BA1";
    QTest::newRow("701") << 701 << "ZZ1";
    QTest::newRow("702") << 702 << "AAA1";
    // The largest column is 2147483648 when counted from one, which no longer fits in an int, so
    // writing and reading it must not pass through a plain int.
    QTest::newRow("int max") << std::numeric_limits<int>::max() << "FXSHRXX1";
}

void TestCellCoords::columnLettersRoundTrip()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    const CellCoords coords(0, column);
    QCOMPARE(coords.toString(), text);
    QCOMPARE(CellCoords::fromString(text), coords);
}

void TestCellCoords::validityOfNegativePositions()
{
    QVERIFY(CellCoords(-1, 0).isValid());
    QVERIFY(!CellCoords(-2, 0).isValid());
    QVERIFY(!CellCoords(0, -2).isValid());
    QVERIFY(!CellCoords().isValid());
    QCOMPARE(CellCoords(2, 1).translated(-3, 0), CellCoords(-1, 1));
    // Row 2 moved by -4 lands on -2, one below the lowest valid index; the shift by -3 above stops
    // at -1 and stays valid.
    QVERIFY(!CellCoords(2, 1).translated(-4, 0).isValid());
    QCOMPARE(CellCoords(2, 1).translated(1, 1).toString(), QStringLiteral("C4"));
}

void TestCellCoords::translatedBeyondIntIsInvalid()
{
    // The row is written as index plus one, one more than int can hold. Moving further must give
    // an invalid position, not one wrapped round to a negative number.
    const CellCoords far(std::numeric_limits<int>::max(), 0);
    QCOMPARE(far.toString(), QStringLiteral("A2147483648"));
    QVERIFY(!far.translated(1, 0).isValid());
    QVERIFY(!CellCoords(0, 5).translated(0, std::numeric_limits<int>::max()).isValid());
}

// An empty "written" means the text isn't compared. A reversed range is invalid yet keeps its
// corners and writes them back.
void TestCellCoords::rangeFromString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("written");
    QTest::newRow("one position") << "B2" << true << "B2";
    QTest::newRow("two corners") << "a1:b2" << true << "A1:B2";
    QTest::newRow("reversed") << "C3:A1" << false << "C3:A1";
    QTest::newRow("three parts") << "A1:B2:C3" << false << "A1";
    QTest::newRow("invalid corner") << "A1:3" << false << "";
    QTest::newRow("invalid single") << "3B" << false << "";
}

void TestCellCoords::rangeFromString()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, written);
    const CellRange range = CellRange::fromString(text);
    QCOMPARE(range.isValid(), valid);
    if (!written.isEmpty())
        QCOMPARE(range.toString(), written);
    if (text == QLatin1String("B2"))
        QCOMPARE(range.topLeft(), range.bottomRight());
    // Too many parts give the default range, which is invalid but still writes itself as "A1".
    if (text == QLatin1String("A1:B2:C3"))
        QCOMPARE(range, CellRange());
}

void TestCellCoords::rangePositionsAndContainment()
{
    // Rows 0 to 1 and columns 0 to 2, both ends included, listed row by row. The range reaching
    // down to row 2 is therefore not contained, though its column is.
    const CellRange range(CellCoords(0, 0), CellCoords(1, 2));
    QCOMPARE(range.positions(),
        (QList<CellCoords> { CellCoords(0, 0), CellCoords(0, 1), CellCoords(0, 2), CellCoords(1, 0),
            CellCoords(1, 1), CellCoords(1, 2) }));
    QVERIFY(range.contains(CellRange(CellCoords(1, 1))));
    QVERIFY(range.contains(range));
    QVERIFY(!range.contains(CellRange(CellCoords(0, 1), CellCoords(2, 1))));
    // Shifting left by one puts the left edge at column -1, still valid; by two it reaches -2 and
    // the whole range becomes invalid.
    QVERIFY(range.translated(0, -1).isValid());
    QVERIFY(!range.translated(0, -2).isValid());
    QCOMPARE(range.translated(1, 1).toString(), QStringLiteral("B2:D3"));
}

QTEST_MAIN(TestCellCoords)
#include "tst_cellcoords.moc"
