/*
 * Checks heading numbers such as "1.2.3" and the styles that turn them into visible text. A
 * HeadingId holds one integer per level, a HeadingIdStyle one style code per level, and format()
 * joins the two through the rules of numberText(). Parsing is tolerant on both sides: bad input
 * becomes 0 or "no style" and raises no error. Most slots take their rows from a matching _data
 * slot, which QtTest pairs by name.
 */
#include "foundation/kernel/headingid.h"

#include <QtTest>

using namespace Velto::Util;

class TestHeadingId : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void ordering_data();
    void ordering();
    void copiesAreIndependent();
    void numberTexts_data();
    void numberTexts();
    void styleTable();
    void styleParse_data();
    void styleParse();
    void styleLevelDisplay_data();
    void styleLevelDisplay();
    void styleTextRoundTrip();
    void styleLevelAccess();
    void format();
};

// Each row gives the input, the levels read from it and the text written back. Output always uses
// dots, whatever separators came in.
void TestHeadingId::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<int>>("levels");
    QTest::addColumn<QString>("written");

    QTest::newRow("dots") << "1.2.3" << QVector<int> { 1, 2, 3 } << "1.2.3";
    QTest::newRow("comma and semicolon") << "1,2;3" << QVector<int> { 1, 2, 3 } << "1.2.3";
    QTest::newRow("other separators") << "4:5}6)7/8" << QVector<int> { 4, 5, 6, 7, 8 } << "4.5.6.7.8";
    QTest::newRow("empty") << "" << QVector<int> {} << "";
    // An unreadable piece keeps its place as 0, so the levels after it do not move up.
    QTest::newRow("letter gives zero") << "1.a.3" << QVector<int> { 1, 0, 3 } << "1.0.3";
    // Empty pieces vanish instead of becoming 0, so doubled, leading and trailing dots add no
    // levels.
    QTest::newRow("empty pieces dropped") << "..1..2." << QVector<int> { 1, 2 } << "1.2";
    // Blanks around a number are ignored and a sign is accepted. The plus is lost on writing, the
    // minus stays.
    QTest::newRow("blanks and sign") << " 1 . -2 .+3" << QVector<int> { 1, -2, 3 } << "1.-2.3";
    // "]" and "-" do not separate heading numbers.
    QTest::newRow("bracket is no separator") << "1]2.3" << QVector<int> { 0, 3 } << "0.3";
    // The first number does not fit an int and is treated like unreadable text, not cut or
    // wrapped.
    QTest::newRow("overflow gives zero") << "99999999999.1" << QVector<int> { 0, 1 } << "0.1";
}

void TestHeadingId::parse()
{
    QFETCH(QString, text);
    QFETCH(QVector<int>, levels);
    QFETCH(QString, written);
    const HeadingId id(text);
    QCOMPARE(id.levels(), levels);
    QCOMPARE(id.toString(), written);
    QCOMPARE(id.isEmpty(), levels.isEmpty());
}

// Ordering is level by level, and a heading comes before its own subheadings. The empty id sorts
// ahead of everything with a level.
void TestHeadingId::ordering_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order"); // -1: a < b, 0: equal, 1: a > b

    QTest::newRow("prefix first") << "1.2"
                                  << "1.2.1" << -1;
    QTest::newRow("sibling") << "1.2.1"
                             << "1.3" << -1;
    QTest::newRow("first level decides") << "2"
                                         << "1.9.9" << 1;
    QTest::newRow("equal") << "1.2.3"
                           << "1.2.3" << 0;
    QTest::newRow("empty first") << ""
                                 << "1" << -1;
    QTest::newRow("both empty") << ""
                                << "" << 0;
    // As text "1.10" would sort before "1.9"; as numbers 10 follows 9.
    QTest::newRow("numeric not textual") << "1.10"
                                         << "1.9" << 1;
}

// Tests every operator against the one expected order, with operands swapped as well, so the
// operators cannot drift apart.
void TestHeadingId::ordering()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    const HeadingId x(a), y(b);
    QCOMPARE(x < y, order < 0);
    QCOMPARE(x > y, order > 0);
    QCOMPARE(y<x, order> 0);
    QCOMPARE(y > x, order < 0);
    QCOMPARE(x == y, order == 0);
    QCOMPARE(x != y, order != 0);
    // compare() answers only whether x is greater, as a bool. It is not a three-way result: less
    // and equal both give false.
    QCOMPARE(x.compare(y), order > 0);
}

// Changes the source vector and then replaces the first id. The copies made earlier, by
// constructor and by assignment, must still read "1.2".
void TestHeadingId::copiesAreIndependent()
{
    QVector<int> levels { 1, 2 };
    HeadingId a(levels);
    HeadingId b(a);
    HeadingId c;
    c = a;
    levels.append(3);
    a = HeadingId(levels);
    QCOMPARE(a.toString(), QStringLiteral("1.2.3"));
    QCOMPARE(b.toString(), QStringLiteral("1.2"));
    QCOMPARE(c, b);
}

// Codes are 0 arabic, 1 and 2 alphabetic lower and upper, 3 and 4 roman lower and upper. A number
// the style cannot express gives "?".
void TestHeadingId::numberTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");

    QTest::newRow("arabic") << 0 << 42 << "42";
    QTest::newRow("arabic negative") << 0 << -3 << "-3";
    QTest::newRow("arabic large") << 0 << 1234567 << "1234567";
    QTest::newRow("alpha A") << 2 << 1 << "A";
    QTest::newRow("alpha Z") << 2 << 26 << "Z";
    // Letters count without a zero digit: 27 is 1 * 26 + 1, thus "AA", and 52 is 1 * 26 + 26, thus
    // "AZ". After "ZZ" at 26 * 26 + 26 = 702 a third letter begins.
    QTest::newRow("alpha AA") << 2 << 27 << "AA";
    QTest::newRow("alpha AZ") << 2 << 52 << "AZ";
    QTest::newRow("alpha BA") << 2 << 53 << "BA";
    QTest::newRow("alpha ZZ") << 2 << 702 << "ZZ";
    QTest::newRow("alpha AAA") << 2 << 703 << "AAA";
    // Zero has no letters, so the result is empty; only negative numbers give "?".
    QTest::newRow("alpha zero") << 2 << 0 << "";
    QTest::newRow("alpha negative") << 2 << -1 << "?";
    // The largest int must still come out right, so the calculation may not overflow on the way.
    QTest::newRow("alpha max") << 2 << INT_MAX << "FXSHRXW";
    QTest::newRow("alpha lower") << 1 << 28 << "ab";
    QTest::newRow("alpha lower negative") << 1 << -5 << "?";
    // Subtractive pairs are used: M, CM, XC, IV for 1000 + 900 + 90 + 4.
    QTest::newRow("roman 1994") << 4 << 1994 << "MCMXCIV";
    QTest::newRow("roman 4") << 4 << 4 << "IV";
    QTest::newRow("roman 3888") << 4 << 3888 << "MMMDCCCLXXXVIII";
    // Four M in a row are allowed, which makes 4999 the highest roman number. 0 and 5000 are just
    // outside the range 1 to 4999.
    QTest::newRow("roman 4000") << 4 << 4000 << "MMMM";
    QTest::newRow("roman 4999") << 4 << 4999 << "MMMMCMXCIX";
    QTest::newRow("roman 0") << 4 << 0 << "?";
    QTest::newRow("roman 5000") << 4 << 5000 << "?";
    QTest::newRow("roman negative") << 4 << -1 << "?";
    QTest::newRow("roman lower") << 3 << 14 << "xiv";
    QTest::newRow("roman lower 0") << 3 << 0 << "?";
    // Neither 5, the "no style" code, nor a code outside the table can write a number.
    QTest::newRow("no style") << 5 << 1 << "?";
    QTest::newRow("unknown code") << -1 << 1 << "?";
}

void TestHeadingId::numberTexts()
{
    QFETCH(int, code);
    QFETCH(int, number);
    QFETCH(QString, text);
    QCOMPARE(numberText(code, number), text);
}

void TestHeadingId::styleTable()
{
    // The position in this array is the style code, so letter and code are checked in both
    // directions.
    const char letters[] = { '1', 'a', 'A', 'i', 'I' };
    for (int code = 0; code < 5; ++code) {
        QCOMPARE(numberStyleFromLetter(letters[code]), code);
        QCOMPARE(numberStyleLetter(code), letters[code]);
    }
    QCOMPARE(numberStyleFromLetter('x'), int(NumberStyleNone));
    QCOMPARE(numberStyleFromLetter('\0'), int(NumberStyleNone));
    QCOMPARE(numberStyleExamples(), QStringList({ "1,2,...", "a,b,...", "A,B,...", "i,ii,...", "I,II,..." }));
    QCOMPARE(numberStyleExample(3), QStringLiteral("i,ii,..."));
    // Codes past either end give "unknown" and not an empty text.
    QCOMPARE(numberStyleExample(5), QStringLiteral("unknown"));
    QCOMPARE(numberStyleExample(-1), QStringLiteral("unknown"));
    QCOMPARE(numberStyleLabel(0), QStringLiteral("Arabic (1,2,...)"));
    QCOMPARE(numberStyleLabel(2), QStringLiteral("Alphabetic Upper Case (A,B,...)"));
    QCOMPARE(numberStyleLabel(4), QStringLiteral("Roman Upper Case (I,II,...)"));
    QCOMPARE(numberStyleLabel(5), QStringLiteral("unknown"));
}

// Collects the style code of every level so that a whole style can be compared at once; 5 marks a
// level without a style.
static QVector<int> codesOf(const HeadingIdStyle &style)
{
    QVector<int> codes;
    for (int level = 0; level < HeadingIdStyle::levelCount; ++level)
        codes << style.levelStyle(level);
    return codes;
}

// A style text holds one piece per level, and the first character of the piece picks the style.
// Levels the text does not reach stay at 5 in a new style.
void TestHeadingId::styleParse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<int>>("codes");

    // The dot after the ninth piece starts a tenth, " (american)", which has no level to go to.
    QTest::newRow("american, tenth piece ignored")
        << "I.A.i.a.1.1.1.1.1. (american)" << QVector<int> { 4, 2, 3, 1, 0, 0, 0, 0, 0 };
    QTest::newRow("two levels only") << "1.a" << QVector<int> { 0, 1, 5, 5, 5, 5, 5, 5, 5 };
    QTest::newRow("parenthesis separates") << "1)a)i" << QVector<int> { 0, 1, 3, 5, 5, 5, 5, 5, 5 };
    // A dash separates style pieces, and so does "]" in the next row, although neither separates
    // heading numbers.
    QTest::newRow("dash separates") << "1-a-i" << QVector<int> { 0, 1, 3, 5, 5, 5, 5, 5, 5 };
    QTest::newRow("other separators") << "A:a;I}i]1/A" << QVector<int> { 2, 1, 4, 3, 0, 2, 5, 5, 5 };
    QTest::newRow("first character decides") << "Ixx.abc" << QVector<int> { 4, 1, 5, 5, 5, 5, 5, 5, 5 };
    // An unknown letter gives its level no style but still uses up the position, so "i" lands on
    // the third level.
    QTest::newRow("unknown letter") << "1.z.i" << QVector<int> { 0, 5, 3, 5, 5, 5, 5, 5, 5 };
    QTest::newRow("with prefix") << "drop,A.1" << QVector<int> { 2, 0, 5, 5, 5, 5, 5, 5, 5 };
    QTest::newRow("empty") << "" << QVector<int>(9, 5);
}

void TestHeadingId::styleParse()
{
    QFETCH(QString, text);
    QFETCH(QVector<int>, codes);
    QCOMPARE(codesOf(HeadingIdStyle(text)), codes);
}

// A word before a single comma controls the display flag: "drop" clears it and "all" sets it.
// Another word leaves the flag alone, yet the part after the comma is still read as levels.
void TestHeadingId::styleLevelDisplay_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("startAll");
    QTest::addColumn<bool>("all");
    QTest::addColumn<int>("level0");

    QTest::newRow("drop") << "drop,I.1" << true << false << 4;
    QTest::newRow("all") << "all,a.1" << false << true << 1;
    QTest::newRow("other word keeps it") << "some,A" << false << false << 2;
    QTest::newRow("other word keeps it true") << "some,A" << true << true << 2;
    QTest::newRow("no comma keeps it") << "i.1" << false << false << 3;
    // With more than two comma pieces the whole text is the level part, its commas separators.
    QTest::newRow("three pieces") << "drop,i,1" << true << true << 5;
}

void TestHeadingId::styleLevelDisplay()
{
    QFETCH(QString, text);
    QFETCH(bool, startAll);
    QFETCH(bool, all);
    QFETCH(int, level0);
    HeadingIdStyle style;
    // The flag is set before the text is read, so a row can show whether the text changed it or
    // left it as it was.
    style.setAllLevels(startAll);
    style.setStyle(text);
    QCOMPARE(style.allLevels(), all);
    QCOMPARE(style.levelStyle(0), level0);
}

// toString() writes the display word and all nine levels, so a style with nine known letters reads
// back unchanged.
void TestHeadingId::styleTextRoundTrip()
{
    const QString documentDefault = QStringLiteral("all,1.1.1.1.1.1.1.1.1");
    QCOMPARE(HeadingIdStyle(documentDefault).toString(), documentDefault);
    const QString mixed = QStringLiteral("drop,I.A.i.a.1.I.A.i.a");
    QCOMPARE(HeadingIdStyle(mixed).toString(), mixed);

    // Levels without a style write a printable placeholder that reads back as no style.
    const HeadingIdStyle fresh;
    const QString written = fresh.toString();
    QCOMPARE(written, QStringLiteral("all,?.?.?.?.?.?.?.?.?"));
    QCOMPARE(codesOf(HeadingIdStyle(written)), QVector<int>(9, 5));

    // Earlier levels set by a style text survive a later, shorter one.
    HeadingIdStyle style(QStringLiteral("I.I.I.I"));
    style.setStyle(QStringLiteral("1.a"));
    // The new text overwrites levels 0 and 1, levels 2 and 3 keep roman from the first text, and
    // the rest were never set.
    QCOMPARE(codesOf(style), QVector<int>({ 0, 1, 4, 4, 5, 5, 5, 5, 5 }));

    HeadingIdStyle copy;
    copy = HeadingIdStyle(mixed);
    QCOMPARE(copy.toString(), mixed);
    // A new style starts with the flag on, so finding it off shows that assignment carried it
    // over.
    QVERIFY(!copy.allLevels());
}

void TestHeadingId::styleLevelAccess()
{
    HeadingIdStyle style(QStringLiteral("1.1.1.1.1.1.1.1.I"));
    QCOMPARE(style.levelStyle(8), 4);
    // Reading past the ninth level, index 8, gives the ninth level's style.
    QCOMPARE(style.levelStyle(9), 4);
    QCOMPARE(style.levelStyle(100), 4);
    style.setLevelStyle(2, 2);
    // Writing does not clamp like reading does: indexes 9 and -1 are ignored. If 9 were mapped to
    // 8, the last code would be 3 and not 4.
    style.setLevelStyle(9, 3);
    style.setLevelStyle(-1, 3);
    QCOMPARE(codesOf(style), QVector<int>({ 0, 0, 2, 0, 0, 0, 0, 0, 4 }));
}

// The first flag of format() leaves out the closing dot. The second asks for the full number, but
// that only takes effect if the style shows all levels too; otherwise just the last level is
// written.
void TestHeadingId::format()
{
    HeadingIdStyle style(QStringLiteral("all,1.A.i"));
    const HeadingId id(QStringLiteral("2.3.4"));
    // Each level uses its own style: 2 stays "2", 3 becomes "C" and 4 becomes "iv".
    QCOMPARE(style.format(id, false, true), QStringLiteral("2.C.iv."));
    QCOMPARE(style.format(id, true, true), QStringLiteral("2.C.iv"));
    QCOMPARE(style.format(id, false, false), QStringLiteral("iv."));
    QCOMPARE(style.format(HeadingId(), false, true), QString());

    style.setAllLevels(false);
    QCOMPARE(style.format(id, false, true), QStringLiteral("iv."));

    // Levels past the ninth take the ninth level's style.
    const HeadingIdStyle deep(QStringLiteral("all,1.1.1.1.1.1.1.1.a"));
    const HeadingId eleven(QStringLiteral("1.1.1.1.1.1.1.1.1.2.3"));
    QCOMPARE(deep.format(eleven, true, true), QStringLiteral("1.1.1.1.1.1.1.1.a.b.c"));

    // A level number the style cannot write shows as "?"; an empty alphabetic level stays empty.
    const HeadingIdStyle roman(QStringLiteral("all,I.A"));
    // Roman has no 0 and gives "?", alphabetic 0 gives nothing, and each is followed by its dot:
    // "?." and ".".
    QCOMPARE(roman.format(HeadingId(QStringLiteral("0.0")), false, true), QStringLiteral("?.."));
    // With only the last level shown, an empty level text yields nothing at all, not even the
    // closing dot.
    QCOMPARE(roman.format(HeadingId(QStringLiteral("1.0")), false, false), QString());
}

QTEST_GUILESS_MAIN(TestHeadingId)
#include "tst_headingid.moc"
