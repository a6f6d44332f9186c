// The reference record: field access, conversion from text, comparison and the labels made from it.
#include "references/model/bibrefstruct.h"
#include "references/model/bibutils.h"

#include <QDate>
#include <QUrl>
#include <QUuid>
#include <QtTest>

using namespace Velto::BibRefLib;
using namespace Velto::BibRefLib::BibUtils;

// The metatype lets the data functions put whole records into addColumn columns and lets QFETCH
// take them out again, so it must come before their first use.
Q_DECLARE_METATYPE(BibRefStruct)

namespace {

// Sets the type, then the fields in list order. The third argument makes each write replace what
// is there, so if a key is listed twice the later value stays; plain filling would keep the first.
BibRefStruct record(int type, const QList<QPair<int, QVariant>> &fields)
{
    BibRefStruct ref;
    ref.setRefType(type);
    for (const auto &field : fields)
        ref.setFieldValue(field.first, field.second, true);
    return ref;
}

} // namespace

// A slot ending in _data supplies the rows for the slot of the same name, which then runs once per
// row. The other slots build their own records, so no case depends on another having run.
class TestBibRefStruct : public QObject
{
    Q_OBJECT
private slots:
    void copiesAreIndependentValues();
    void fillingLeavesPresentValues();
    void setFieldFromString();
    void equality();
    void compareByField();
    void sameReference_data();
    void sameReference();
    void displayTag_data();
    void displayTag();
    void shortLabel_data();
    void shortLabel();
};

// Starts from an empty record of type 0, then changes only the copy. The original must keep both
// its old title and its lack of a year, which would fail if the two shared their fields after a
// write.
void TestBibRefStruct::copiesAreIndependentValues()
{
    BibRefStruct a;
    QCOMPARE(a.refType(), 0);
    QVERIFY(a.fieldKeys().isEmpty());
    a.setFieldValue(FieldTitle, QStringLiteral("T"));
    BibRefStruct b = a;
    b.setFieldValue(FieldTitle, QStringLiteral("U"), true);
    b.setFieldValue(FieldYear, QStringLiteral("2000"));
    QCOMPARE(a.fieldValue(FieldTitle).toString(), QStringLiteral("T"));
    QVERIFY(!a.hasField(FieldYear));
    QCOMPARE(b.fieldKeys(), (QList<int> { FieldTitle, FieldYear }));
}

void TestBibRefStruct::fillingLeavesPresentValues()
{
    BibRefStruct ref;
    ref.setFieldValue(FieldTitle, QStringLiteral("T"));
    // Without the third argument a value that is already present stays, so this "U" is dropped and
    // "T" is read back.
    ref.setFieldValue(FieldTitle, QStringLiteral("U"));
    QCOMPARE(ref.fieldValue(FieldTitle).toString(), QStringLiteral("T"));
    // A present null value is empty: filling writes it.
    ref.setFieldValue(FieldNote, QVariant(QString()));
    // Presence and content are separate questions: the key now exists although its value is a null
    // string.
    QVERIFY(ref.hasField(FieldNote));
    QVERIFY(ref.fieldValue(FieldNote).isNull());
    ref.setFieldValue(FieldNote, QStringLiteral("N"));
    QCOMPARE(ref.fieldValue(FieldNote).toString(), QStringLiteral("N"));
    // Dates follow the same filling rule. The 2020 date on the next line is dropped, and it gets
    // in only when the last argument is true.
    ref.setFieldDate(FieldAccessDate, QDate(2024, 3, 5));
    ref.setFieldDate(FieldAccessDate, QDate(2020, 1, 1));
    QCOMPARE(ref.fieldValue(FieldAccessDate).toDate(), QDate(2024, 3, 5));
    ref.setFieldDate(FieldAccessDate, QDate(2020, 1, 1), true);
    QCOMPARE(ref.fieldValue(FieldAccessDate).toDate(), QDate(2020, 1, 1));
    // A field that was never set gives an invalid variant, and asking for it does not create it.
    // That differs from the note above, which was present with a null string.
    QVERIFY(!ref.hasField(FieldYear));
    QVERIFY(!ref.fieldValue(FieldYear).isValid());
}

// The field, not the look of the text, decides which type the converted value gets. The cases
// cover a date, a URL, an id, a plain text field and a key outside the table.
void TestBibRefStruct::setFieldFromString()
{
    BibRefStruct ref;
    // Text that is no date still leaves a QDate in the field, only an invalid one, so callers can
    // rely on the type but must check the value.
    ref.setFieldFromString(FieldAccessDate, QStringLiteral("no date"));
    QCOMPARE(ref.fieldValue(FieldAccessDate).userType(), int(QMetaType::QDate));
    QVERIFY(!ref.fieldValue(FieldAccessDate).toDate().isValid());
    // Qt::TextDate gives text such as "Tue Mar 5 2024", and the conversion must turn it back into
    // the same day.
    ref.setFieldFromString(FieldAccessDate, QDate(2024, 3, 5).toString(Qt::TextDate), true);
    QCOMPARE(ref.fieldValue(FieldAccessDate).toDate(), QDate(2024, 3, 5));

    // A raw space in the address is accepted. QUrl::path() returns decoded text, so the check
    // holds whether the space is kept plain or percent-encoded inside the URL.
    ref.setFieldFromString(FieldUrl, QStringLiteral("http://example.org/a b"));
    QCOMPARE(ref.fieldValue(FieldUrl).userType(), int(QMetaType::QUrl));
    QCOMPARE(ref.fieldValue(FieldUrl).toUrl().path(), QStringLiteral("/a b"));

    const QUuid id = QUuid::createUuid();
    ref.setFieldFromString(FieldId, id.toString());
    QCOMPARE(ref.fieldValue(FieldId).toUuid(), id);

    // A year stays text even when it is all digits, so comparing or labelling a year starts from a
    // string.
    ref.setFieldFromString(FieldYear, QStringLiteral("2005"));
    QCOMPARE(ref.fieldValue(FieldYear).userType(), int(QMetaType::QString));
    // 77 lies outside the known keys 1 to 49. Such a value is kept as text instead of being lost.
    ref.setFieldFromString(77, QStringLiteral("kept"));
    QCOMPARE(ref.fieldValue(77), QVariant(QStringLiteral("kept")));
}

// Type, set of keys and values all have to agree. The last case stores the same text under another
// key, so comparing the values alone would not be enough.
void TestBibRefStruct::equality()
{
    const BibRefStruct a = record(2, { { FieldTitle, QStringLiteral("T") } });
    QVERIFY(a == record(2, { { FieldTitle, QStringLiteral("T") } }));
    QVERIFY(a != record(1, { { FieldTitle, QStringLiteral("T") } }));
    // One additional field is enough to make records unequal, whichever values they share;
    // sameReference is more forgiving about this.
    QVERIFY(a != record(2, { { FieldTitle, QStringLiteral("T") }, { FieldYear, QStringLiteral("2000") } }));
    QVERIFY(a != record(2, { { FieldTitle, QStringLiteral("U") } }));
    QVERIFY(a != record(2, { { FieldNote, QStringLiteral("T") } }));
}

// The result is -1, 0 or 1 and changes sign when the operands are swapped. For the titles, "b" is
// code unit 98 and "B" is 66, so the lower-case title counts as the greater one.
void TestBibRefStruct::compareByField()
{
    // December 2020 against February 2021: the month alone would put them the wrong way round, so
    // the whole date has to be compared.
    const BibRefStruct early
        = record(1, { { FieldAccessDate, QDate(2020, 12, 1) }, { FieldTitle, QStringLiteral("b") } });
    const BibRefStruct late
        = record(1, { { FieldAccessDate, QDate(2021, 2, 1) }, { FieldTitle, QStringLiteral("B") } });
    QCOMPARE(early.compareByField(late, FieldAccessDate), -1);
    QCOMPARE(late.compareByField(early, FieldAccessDate), 1);
    QCOMPARE(early.compareByField(early, FieldAccessDate), 0);
    // Texts in code-unit order: capitals first.
    QCOMPARE(early.compareByField(late, FieldTitle), 1);
    // A missing field sorts before any present text, and two missing fields are equal, so records
    // without the field gather at the front.
    QCOMPARE(BibRefStruct().compareByField(late, FieldTitle), -1);
    QCOMPARE(BibRefStruct().compareByField(BibRefStruct(), FieldYear), 0);
}

// The comparison has a direction: what the other record holds is looked for in this one, while
// additional fields of this one do no harm. Swapping the two columns of a row can therefore change
// its result.
void TestBibRefStruct::sameReference_data()
{
    QTest::addColumn<BibRefStruct>("ref");
    QTest::addColumn<BibRefStruct>("other");
    QTest::addColumn<bool>("same");
    const QString t = QStringLiteral("T");
    QTest::newRow("different types") << record(1, { { FieldTitle, t } }) << record(2, { { FieldTitle, t } })
                                     << false;
    // Two fresh ids and two different tags, yet the same work: both fields only identify the
    // record within a collection, and the comparison leaves them out.
    QTest::newRow("id and tag ignored")
        << record(
               1, { { FieldTitle, t }, { FieldId, QUuid::createUuid() }, { FieldTag, QStringLiteral("a") } })
        << record(
               1, { { FieldTitle, t }, { FieldId, QUuid::createUuid() }, { FieldTag, QStringLiteral("b") } })
        << true;
    // The text is empty but not null, so the field is really present in the other record. Counting
    // it would make the result false, because this record has no note.
    QTest::newRow("other's empty text ignored")
        << record(1, { { FieldTitle, t } }) << record(1, { { FieldTitle, t }, { FieldNote, QString("") } })
        << true;
    // The year of the other record has no counterpart here, so the answer is false. The next row
    // swaps the two records and gives true.
    QTest::newRow("other has more") << record(1, { { FieldTitle, t } })
                                    << record(1, { { FieldTitle, t }, { FieldYear, QStringLiteral("2000") } })
                                    << false;
    QTest::newRow("this has more") << record(1, { { FieldTitle, t }, { FieldYear, QStringLiteral("2000") } })
                                   << record(1, { { FieldTitle, t } }) << true;
    // The names differ in letter case and in the number of spaces after the comma, and neither may
    // count.
    QTest::newRow("persons by name") << record(1, { { FieldAuthor, QStringLiteral("Quist, A.") } })
                                     << record(1, { { FieldAuthor, QStringLiteral("quist,  a.") } }) << true;
    QTest::newRow("persons differ") << record(1, { { FieldAuthor, QStringLiteral("Quist, Ana") } })
                                    << record(1, { { FieldAuthor, QStringLiteral("Vemmer, Ana") } }) << false;
    // As plain texts these differ. They match because the publisher is read as a list of persons,
    // where "QUIST" without a first name still agrees with "Quist, Ana".
    QTest::newRow("publisher is a person list")
        << record(2, { { FieldPublisher, QStringLiteral("Quist, Ana") } })
        << record(2, { { FieldPublisher, QStringLiteral("QUIST") } }) << true;
    QTest::newRow("dates") << record(14, { { FieldAccessDate, QDate(2024, 3, 5) } })
                           << record(14, { { FieldAccessDate, QDate(2024, 3, 6) } }) << false;
}

void TestBibRefStruct::sameReference()
{
    QFETCH(BibRefStruct, ref);
    QFETCH(BibRefStruct, other);
    QFETCH(bool, same);
    QCOMPARE(ref.sameReference(other), same);
}

// The usual tag is up to four characters of a name or title followed by the last two digits of the
// year: "Quist, Ana" and 2005 give "Quis" and "05". The rows also fix which field is used and what
// stands in for a missing year.
void TestBibRefStruct::displayTag_data()
{
    QTest::addColumn<BibRefStruct>("ref");
    QTest::addColumn<QString>("tag");
    QTest::newRow("author and year") << record(
        1, { { FieldAuthor, QStringLiteral("Quist, Ana") }, { FieldYear, QStringLiteral("2005") } })
                                     << "Quis05";
    // A tag set on the record is returned as it is, without shortening and without a year.
    QTest::newRow("tag wins") << record(
        1, { { FieldTag, QStringLiteral("Q-1") }, { FieldAuthor, QStringLiteral("Quist") } })
                              << "Q-1";
    // With no year the digits become "00". "Oni" fits a cut to four characters, "On i", followed
    // by removal of the space; doing it in the other order would give "Onit".
    QTest::newRow("empty tag ignored")
        << record(1, { { FieldTag, QString("") }, { FieldTitle, QStringLiteral("On it") } }) << "Oni00";
    QTest::newRow("publisher goes after the year")
        << record(2, { { FieldPublisher, QStringLiteral("Abcdef") }, { FieldYear, QStringLiteral("1999") } })
        << "99Abcd";
    // The edition also goes behind the year digits: "00" for the missing year, then "2nd " without
    // its space.
    QTest::newRow("edition") << record(2, { { FieldEdition, QStringLiteral("2nd ed.") } }) << "002nd";
    QTest::newRow("nothing") << BibRefStruct() << "unknown";
    // A year alone names nothing, so the result is the same as for an empty record.
    QTest::newRow("year only") << record(1, { { FieldYear, QStringLiteral("1999") } }) << "unknown";
    // The address loses its scheme and its slashes become spaces. Unlike a name it is not cut to
    // four characters, and "00" again stands for the missing year.
    QTest::newRow("web page address")
        << record(14, { { FieldUrl, QUrl(QStringLiteral("https://example.org/a/b")) } })
        << "example.org a b00";
    QTest::newRow("address only counts for web pages")
        << record(1, { { FieldUrl, QUrl(QStringLiteral("https://example.org/a/b")) } }) << "unknown";
    // Values shorter than the limits are taken whole: two letters of the name and the single digit
    // of the year, with no padding.
    QTest::newRow("short year") << record(
        1, { { FieldAuthor, QStringLiteral("Li") }, { FieldYear, QStringLiteral("7") } })
                                << "Li7";
}

void TestBibRefStruct::displayTag()
{
    QFETCH(BibRefStruct, ref);
    QFETCH(QString, tag);
    QCOMPARE(ref.displayTag(), tag);
}

// A title is used alone. Otherwise the author, uncut, and the year are joined by a space, and
// "ref" is the last resort.
void TestBibRefStruct::shortLabel_data()
{
    QTest::addColumn<BibRefStruct>("ref");
    QTest::addColumn<QString>("label");
    QTest::newRow("empty") << BibRefStruct() << "ref";
    QTest::newRow("title only counts") << record(1,
        { { FieldTitle, QStringLiteral("T") }, { FieldAuthor, QStringLiteral("A") },
            { FieldYear, QStringLiteral("2001") } })
                                       << "T";
    QTest::newRow("author and year") << record(
        1, { { FieldAuthor, QStringLiteral("Quist, Ana") }, { FieldYear, QStringLiteral("2001") } })
                                     << "Quist, Ana 2001";
    QTest::newRow("year only") << record(1, { { FieldYear, QStringLiteral("2001") } })
                               << "unknown author 2001";
    // The year passes through a number, which drops the leading zeros: "0099" becomes 99.
    QTest::newRow("year as a number")
        << record(1, { { FieldAuthor, QStringLiteral("A") }, { FieldYear, QStringLiteral("0099") } })
        << "A 99";
    // An empty title still counts as a title. The author is therefore not tried, and the label
    // falls through to "ref".
    QTest::newRow("empty title") << record(
        1, { { FieldTitle, QString("") }, { FieldAuthor, QStringLiteral("A") } })
                                 << "ref";
}

void TestBibRefStruct::shortLabel()
{
    QFETCH(BibRefStruct, ref);
    QFETCH(QString, label);
    QCOMPARE(ref.shortLabel(), label);
}

// The guiless main creates only a core application, so the test runs without a display.
QTEST_GUILESS_MAIN(TestBibRefStruct)
#include "tst_bibrefstruct.moc"
