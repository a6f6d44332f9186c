/*
 * Checks the text that a reference record makes of its fields under a style: names, author lists,
 * years, list lines, citations and sort order. A helper builds the records from a style, an author
 * and a year, and the tests compare whole strings, so spaces, escapes and joining words all count.
 * Tests with a data slot run once for each row of its table. The style is handed over as a
 * pointer, so each test declares it before the records that use it. No state passes from one test
 * to the next.
 */
#include "document/styles/bibrefstructtemp.h"
#include "document/styles/bibstyle.h"
#include "references/model/bibutils.h"

#include <QDate>
#include <QtTest>

#include <algorithm>
#include <climits>

using namespace Velto::Document;
namespace BU = Velto::BibRefLib::BibUtils;

namespace {

// Type 2 is the book, whose list template macroExpansion relies on. The style may be null, which
// withoutStyleEverythingIsEmpty uses.
BibRefStructTemp record(const BibStyle *style, const QString &author, const QString &year, int refType = 2)
{
    Velto::BibRefLib::BibRefStruct reference;
    reference.setRefType(refType);
    // A null text leaves the field unset, while an empty or blank one is stored. Tests can so tell
    // a field that was never given from one that holds nothing useful.
    if (!author.isNull())
        reference.setFieldValue(BU::FieldAuthor, author);
    if (!year.isNull())
        reference.setFieldValue(BU::FieldYear, year);
    // Each record gets an id of its own, so two records with the same author and year are still
    // two references, as the suffix and citation tests need.
    return BibRefStructTemp(QUuid::createUuid(), reference, style);
}

} // namespace

// Qt Test finds the tests as private slots. A slot ending in _data fills the table for the slot of
// the same name and is not run as a test itself.
class TestBibRefStructTemp : public QObject
{
    Q_OBJECT
private slots:
    void personNames_data();
    void personNames();
    void authorLists_data();
    void authorLists();
    void unknownAuthorInEveryMode();
    void years();
    void suffixLetters_data();
    void suffixLetters();
    void macroExpansion_data();
    void macroExpansion();
    void listLines();
    void indexedCitations();
    void authorYearCitations();
    void sortingIsAStrictWeakOrder();
    void withoutStyleEverythingIsEmpty();
};

// An author is written as last name, first name, initials, so "Adams,,J." has no first name.
// Algorithms 1 to 3 have a fixed form; 4 to 6 add to the name according to the two sets of
// ambiguous names.
void TestBibRefStructTemp::personNames_data()
{
    QTest::addColumn<QString>("author");
    QTest::addColumn<int>("algorithm");
    QTest::addColumn<QStringList>("ambiguousLastNames");
    QTest::addColumn<QStringList>("ambiguousKeys");
    QTest::addColumn<QString>("expected");
    QTest::newRow("initials") << "Adams,,J." << 2 << QStringList() << QStringList() << "Adams, J.";
    QTest::newRow("last name") << "Adams,,J." << 1 << QStringList() << QStringList() << "Adams";
    QTest::newRow("first name") << "Adams,John" << 3 << QStringList() << QStringList() << "Adams, John";
    // Algorithm 3 asks for the first name and takes the initials when there is none.
    QTest::newRow("first name falls back to initials")
        << "Adams,,J." << 3 << QStringList() << QStringList() << "Adams, J.";
    QTest::newRow("unique last name") << "Adams,John" << 4 << QStringList() << QStringList() << "Adams";
    // The last name alone is enough until it is in the ambiguous set. Then algorithm 4 adds
    // initials, here "J." derived from "John", and algorithm 5 adds the first name.
    QTest::newRow("shared last name, initials")
        << "Adams,John" << 4 << QStringList("Adams") << QStringList() << "Adams, J.";
    QTest::newRow("shared last name, first name")
        << "Adams,John" << 5 << QStringList("Adams") << QStringList() << "Adams, John";
    // The key is the last name with the initials directly after it, "AdamsJ." for John Adams.
    // "Adams" alone in the set is therefore no match and the initials stay; only the full key in
    // the next row brings out the first name.
    QTest::newRow("initials unless key shared")
        << "Adams,John" << 6 << QStringList() << QStringList("Adams") << "Adams, J.";
    QTest::newRow("shared key, first name")
        << "Adams,John" << 6 << QStringList() << QStringList("AdamsJ.") << "Adams, John";
}

void TestBibRefStructTemp::personNames()
{
    QFETCH(QString, author);
    QFETCH(int, algorithm);
    QFETCH(QStringList, ambiguousLastNames);
    QFETCH(QStringList, ambiguousKeys);
    BibStyle style(nullptr);
    style.setAuthorNameAlgorithm(BU::AuthorNameAlgorithm(algorithm));
    const BibRefStructTemp reference = record(&style, author, "2000");
    const QSet<QString> names(ambiguousLastNames.begin(), ambiguousLastNames.end());
    const QSet<QString> keys(ambiguousKeys.begin(), ambiguousKeys.end());
    QTEST(reference.authorsText(BibRefStructTemp::DirectCitation, names, keys), "expected");
}

// Modes 1 and 2 are the direct and indirect citation and obey maxInText; mode 3 is the reference
// list and obeys maxInList.
void TestBibRefStructTemp::authorLists_data()
{
    QTest::addColumn<QString>("authors");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("maxInText");
    QTest::addColumn<int>("maxInList");
    QTest::addColumn<bool>("sorted");
    QTest::addColumn<QString>("expected");
    const QString three = "Adams,A.;Brown,B.;Clark,C.";
    const QString four = three + ";Dunn,D.";
    // The limit is inclusive: three authors at a limit of 3 are all named, while a fourth cuts the
    // text to the first author and the "et al." string.
    QTest::newRow("three in text") << three << 1 << 3 << 0 << true << "Adams, Brown and Clark";
    QTest::newRow("four in text") << four << 1 << 3 << 0 << true << "Adams  et al.";
    // A list limit of 0 means no limit. The text limit of 3 is also set here and must not affect
    // the list.
    QTest::newRow("all in list") << four << 3 << 3 << 0 << true << "Adams, Brown, Clark, Dunn";
    QTest::newRow("list limit") << three << 3 << 0 << 2 << true << "Adams  et al.";
    // The joining word comes from the style and differs by mode: "and" in direct citations, an
    // ampersand already escaped for rich text in indirect ones.
    QTest::newRow("indirect, escaped join") << "Adams;Brown" << 2 << 3 << 0 << true << "Adams &amp; Brown";
    QTest::newRow("sorted") << "Clark;Adams" << 1 << 3 << 0 << true << "Adams and Clark";
    QTest::newRow("as given") << "Clark;Adams" << 1 << 3 << 0 << false << "Clark and Adams";
    // Names pass through unescaped, unlike the title in macroExpansion. Sorting also puts "A&B"
    // first.
    QTest::newRow("names not escaped") << "O<b>rien;A&B" << 1 << 3 << 0 << true << "A&B and O<b>rien";
}

void TestBibRefStructTemp::authorLists()
{
    QFETCH(QString, authors);
    QFETCH(int, mode);
    QFETCH(int, maxInText);
    QFETCH(int, maxInList);
    QFETCH(bool, sorted);
    BibStyle style(nullptr);
    style.setMaxNoAuthorsInText(maxInText);
    style.setMaxNoAuthorsInList(maxInList);
    style.setSortAuthorsInRef(sorted);
    QTEST(record(&style, authors, "2000").authorsText(mode), "expected");
}

// An unset author, a blank one and one made only of separators all count as unknown, whichever
// mode asks.
void TestBibRefStructTemp::unknownAuthorInEveryMode()
{
    BibStyle style(nullptr);
    for (const QString &author : { QString(), QString("   "), QString(" ; ") }) {
        const BibRefStructTemp reference = record(&style, author, "2000");
        for (int mode = 1; mode <= 3; ++mode)
            QCOMPARE(reference.authorsText(mode), QString("Unknown"));
    }
    // Since the text reads "Unknown" here, hasAuthor is the way to learn whether a name was really
    // given.
    QVERIFY(!record(&style, "  ", "2000").hasAuthor());
    QVERIFY(record(&style, "Adams", "2000").hasAuthor());
}

// A year of "0", a blank and an unset field all give the style's text for an unknown year.
void TestBibRefStructTemp::years()
{
    BibStyle style(nullptr);
    QCOMPARE(record(&style, "A", "0").yearText(), QString("[no date]"));
    QCOMPARE(record(&style, "A", " ").yearText(), QString("[no date]"));
    QCOMPARE(record(&style, "A", QString()).yearWithSuffix(), QString("[no date]"));
    BibRefStructTemp reference = record(&style, "A", "2000");
    QCOMPARE(reference.yearSuffixText(), QString());
    // Suffix numbers count from 0 for "a", so 1 gives "b". Before this call the record has no
    // suffix and the text is empty.
    reference.setYearSuffixNo(1);
    QCOMPARE(reference.yearWithSuffix(), QString("2000b"));
}

// Letters count like spreadsheet columns, with no zero digit: 0 to 25 take one letter, the next
// 676 numbers, 26 to 701, take two, and 702 starts three. For 52, taking off the 26 single letters
// leaves 26, which is 1 times 26 plus 0, so "ba".
void TestBibRefStructTemp::suffixLetters_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0") << 0 << "a";
    QTest::newRow("25") << 25 << "z";
    QTest::newRow("26") << 26 << "aa";
    QTest::newRow("27") << 27 << "ab";
    QTest::newRow("52") << 52 << "ba";
    QTest::newRow("701") << 701 << "zz";
    QTest::newRow("702") << 702 << "aaa";
    // A negative number is taken by its size, so -3 gives the letter of 3.
    QTest::newRow("negative") << -3 << "d";
    // The size of INT_MIN is 2147483648, one more than an int can hold, so this row fails if the
    // sign is dropped in plain int arithmetic.
    QTest::newRow("smallest") << INT_MIN << "fxshrxy";
}

void TestBibRefStructTemp::suffixLetters()
{
    QFETCH(int, number);
    QTEST(BibRefStructTemp::suffixLetters(number), "expected");
}

// The colon belongs to the address: it stays when the publisher is missing and goes when the
// address is. The ampersand in the title comes out escaped, while the italic tags of the template
// stay markup.
void TestBibRefStructTemp::macroExpansion_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("publisher");
    QTest::addColumn<QString>("expected");
    QTest::newRow("complete") << "London"
                              << "Pan"
                              << "Adams (2000). <i>War &amp; Peace</i>. London: Pan";
    QTest::newRow("no publisher") << "London" << QString() << "Adams (2000). <i>War &amp; Peace</i>. London:";
    QTest::newRow("no address") << QString() << "Pan"
                                << "Adams (2000). <i>War &amp; Peace</i>. Pan";
}

void TestBibRefStructTemp::macroExpansion()
{
    QFETCH(QString, address);
    QFETCH(QString, publisher);
    BibStyle style(nullptr);
    BibRefStructTemp book = record(&style, "Adams", "2000");
    book.setFieldValue(BU::FieldTitle, "War & Peace");
    // A null column leaves the field unset, which is how the rows stand for a missing part.
    if (!address.isNull())
        book.setFieldValue(BU::FieldAddress, address);
    if (!publisher.isNull())
        book.setFieldValue(BU::FieldPublisher, publisher);
    QTEST(book.listEntryText(), "expected");
}

void TestBibRefStructTemp::listLines()
{
    BibStyle style(nullptr);
    BibRefStructTemp page = record(&style, "Adams", "2001", BU::RefTypeWebPage);
    page.setIndex(4);
    page.setFieldDate(BU::FieldAccessDate, QDate(2020, 3, 9));
    page.setFieldValue(BU::FieldUrl, QUrl("https://example.org/?a=1&b=2"));
    QCOMPARE(page.listIdText(), QString("[4]"));
    // The square brackets around the date are plain template text and stay. The date is day,
    // month, year with leading zeros, and the ampersand in the address is escaped.
    QCOMPARE(page.expandMacros("%url% [%accessdate%] %index%", BibRefStructTemp::ReferenceList),
        QString("https://example.org/?a=1&amp;b=2 [09.03.2020] 4"));
    // Type 0 has no list template, so the line is empty although author and year are set.
    BibRefStructTemp untyped = record(&style, "Adams", "2001", 0);
    QCOMPARE(untyped.listEntryText(), QString());
}

// A new style is the indexed one, so the index alone is shown. Three records need both joiners, ";
// " between entries and " and " before the last; one record needs neither, and no records give an
// empty text.
void TestBibRefStructTemp::indexedCitations()
{
    BibStyle style(nullptr);
    QVector<BibRefStructTemp> records;
    for (int i = 1; i <= 3; ++i) {
        records << record(&style, "A", "2000");
        records.last().setIndex(i);
    }
    QCOMPARE(BibRefStructTemp::citationText(&style, records, 1), QString("[1]; [2] and [3]"));
    QCOMPARE(BibRefStructTemp::citationText(&style, records.mid(0, 1), 1), QString("[1]"));
    QCOMPARE(BibRefStructTemp::citationText(&style, {}, 1), QString());
}

// Neighbouring records with the same known author share one name. With equal years the year is
// shown once too and only the suffix letters follow, "2000a; b".
void TestBibRefStructTemp::authorYearCitations()
{
    BibStyle style(nullptr);
    style.setRefStyle(BU::RefStyleHarvard);
    QVector<BibRefStructTemp> records = { record(&style, "Adams", "2000"), record(&style, "Adams", "2000"),
        record(&style, "Brown", "1999") };
    // Numbers 0 and 1 give the letters a and b; the third record keeps its year without a letter.
    records[0].setYearSuffixNo(0);
    records[1].setYearSuffixNo(1);
    QCOMPARE(
        BibRefStructTemp::citationText(&style, records, 1), QString("Adams (2000a; b) and Brown (1999)"));
    QCOMPARE(BibRefStructTemp::citationText(&style, records, 2), QString("Adams, 2000a; b and Brown, 1999"));

    // Two years of one author, and records of unknown authors that each stand alone.
    records = { record(&style, "Adams", "2000"), record(&style, "Adams", "2003"), record(&style, "", "1990"),
        record(&style, "", "1991") };
    // Four records make three groups: the years of one author are joined by a comma, groups by ";
    // ", and the last group by " and ".
    QCOMPARE(BibRefStructTemp::citationText(&style, records, 1),
        QString("Adams (2000), (2003); Unknown (1990) and Unknown (1991)"));
}

// std::sort needs a comparison that never puts a record before itself and never puts two records
// before each other. Breaking that is undefined behaviour, not just a wrong order.
void TestBibRefStructTemp::sortingIsAStrictWeakOrder()
{
    BibStyle style(nullptr);
    const BibRefStructTemp smith = record(&style, "Smith", "2000");
    const BibRefStructTemp smithson = record(&style, "Smithson", "1990");
    // The author decides before the year: Smithson of 1990 still comes after Smith of 2000.
    QVERIFY(smithson.greaterThan(smith, BU::SortByAuthorYear));
    QVERIFY(!smith.greaterThan(smithson, BU::SortByAuthorYear));
    QVERIFY(!smith.greaterThan(smith, BU::SortByAuthorYear));
    QVERIFY(!smith.greaterThan(smithson, 0));

    BibRefStructTemp early = record(&style, "Smith", "2000");
    BibRefStructTemp late = record(&style, "Smith", "2000");
    early.setYearSuffixNo(0);
    late.setYearSuffixNo(1);
    early.setIndex(9);
    // Author and year are equal here, so the suffix number decides. By index the same pair turns
    // round, as early has 9 and late was given none.
    QVERIFY(late.greaterThan(early, BU::SortByAuthorYear));
    QVERIFY(early.greaterThan(late, BU::SortByIndex));

    QVector<BibRefStructTemp> list = { smithson, late, record(&style, "", "1990"), smith, early };
    // The arguments are swapped because greaterThan is the reverse of the less-than that std::sort
    // expects; this gives ascending order.
    std::sort(list.begin(), list.end(), [](const BibRefStructTemp &a, const BibRefStructTemp &b) {
        return b.greaterThan(a, BU::SortByAuthorYear);
    });
    QStringList order;
    for (const BibRefStructTemp &entry : list)
        order << entry.authorsText(2) + entry.yearWithSuffix();
    // A record without a suffix comes before suffix "a", and the one without an author comes last.
    QCOMPARE(order, QStringList({ "Smith2000", "Smith2000a", "Smith2000b", "Smithson1990", "Unknown1990" }));
}

// With a null style the texts are empty even though author and year are set, and nothing may read
// through the pointer.
void TestBibRefStructTemp::withoutStyleEverythingIsEmpty()
{
    const BibRefStructTemp reference = record(nullptr, "Adams", "2000");
    QCOMPARE(reference.authorsText(1), QString());
    QCOMPARE(reference.yearWithSuffix(), QString());
    QCOMPARE(reference.expandMacros("%author%", 1), QString());
    QCOMPARE(reference.listEntryText(), QString());
    QCOMPARE(BibRefStructTemp::citationText(nullptr, { reference }, 1), QString());
    BibRefStructTemp empty;
    QCOMPARE(empty.index(), 0);
    // No suffix is -1, because 0 already stands for the letter "a".
    QCOMPARE(empty.yearSuffixNo(), -1);
}

QTEST_MAIN(TestBibRefStructTemp)
#include "tst_bibrefstructtemp.moc"
