/*
 * Checks small helpers that filter word lists, replace the first match in a text and order pairs
 * of strings. Literal inputs are set against literal results, and no state passes from one slot to
 * the next.
 */
#include "foundation/text/textutils.h"

#include <QtTest>

using namespace Velto::Util;

using Pairs = QList<QPair<QString, QString>>;

class TestTextUtils : public QObject
{
    Q_OBJECT
private slots:
    void wordListFilters();
    void replaceFirstOccurrence_data();
    void replaceFirstOccurrence();
    void sortPairs();
};

void TestTextUtils::wordListFilters()
{
    // A tab counts as a space: it is kept here and ends the word in the next check.
    QCOMPARE(keepLettersDigitsAndSpaces({ "don't!?", "a b\tc2", QString::fromUtf8("Müller--") }),
        QStringList({ "dont", "a b\tc2", QString::fromUtf8("Müller") }));
    // The result has one entry per input, so " lead" and "" give empty strings instead of
    // disappearing.
    QCOMPARE(textBeforeFirstSpace({ "word\t# comment", "whole", " lead", "" }),
        QStringList({ "word", "whole", "", "" }));
    // The entries are split into one flat list. A word that holds "-" or "_" or starts with a
    // digit is dropped whole, not trimmed: "2nd" goes, "b4" stays.
    QCOMPARE(plainWords({ "alpha well-known  snake_case", "2nd b4 x" }), QStringList({ "alpha", "b4", "x" }));
    QCOMPARE(dropSingleCharacters({ "a", "", "ab", "abc" }), QStringList({ "ab", "abc" }));
    // The first copy keeps its place, and "B" is not a duplicate of "b".
    QCOMPARE(removeDuplicates({ "b", "a", "B", "b", "a" }), QStringList({ "b", "a", "B" }));
}

void TestTextUtils::replaceFirstOccurrence_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("with");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first only") << "%A and %A"
                                << "%A"
                                << "Smith"
                                << "Smith and %A";
    QTest::newRow("case-sensitive") << "Aa a"
                                    << "a"
                                    << "x"
                                    << "Ax a";
    QTest::newRow("removes") << "a, b, c"
                             << ", "
                             << ""
                             << "ab, c";
    QTest::newRow("absent") << "abc"
                            << "z"
                            << "y"
                            << "abc";
    // QString finds an empty text at position 0, so a plain search and replace would give "yabc"
    // here.
    QTest::newRow("empty what") << "abc"
                                << ""
                                << "y"
                                << "abc";
}

void TestTextUtils::replaceFirstOccurrence()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(QString, with);
    QFETCH(QString, expected);
    QCOMPARE(replaceFirst(text, what, with), expected);
    // Applies to the "removes" row, the one with an empty replacement.
    if (with.isEmpty())
        QCOMPARE(removeFirst(text, what), expected);
}

void TestTextUtils::sortPairs()
{
    const Pairs pairs = { { "abc", "1" }, { "abcde", "2" }, { "xyz", "3" }, { "ab", "4" } };
    // Mode 0 puts longer first strings ahead, here with 5, 3, 3 and 2 characters.
    QCOMPARE(sortStringPairs(pairs, 0),
        Pairs({ { "abcde", "2" }, { "abc", "1" }, { "xyz", "3" }, { "ab", "4" } }));
    const Pairs byText = { { "b", "2" }, { "a", "z" }, { "B", "0" }, { "a", "y" } };
    // Mode 1 sorts by the first string and breaks ties by the second, so "a","y" precedes "a","z".
    // "B" comes before "a" because its character code is lower. Mode 2 leaves the input order
    // alone.
    QCOMPARE(sortStringPairs(byText, 1), Pairs({ { "B", "0" }, { "a", "y" }, { "a", "z" }, { "b", "2" } }));
    QCOMPARE(sortStringPairs(byText, 2), byText);
    QCOMPARE(sortStringPairs(Pairs(), 0), Pairs());
}

QTEST_GUILESS_MAIN(TestTextUtils)
#include "tst_textutils.moc"
