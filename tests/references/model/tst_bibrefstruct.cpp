// The reference record: field access, conversion from text, comparison and the labels made from it.
#include "references/model/bibrefstruct.h"
#include "references/model/bibutils.h"

#include <QDate>
#include <QUrl>
#include <QUuid>
#include <QtTest>

using namespace Velto::BibRefLib;

Q_DECLARE_METATYPE(BibRefStruct)

namespace {

enum Key
{
    Id = 1,
    Tag = 2,
    Address = 3,
    Author = 5,
    Edition = 8,
    Month = 15,
    Note = 16,
    Publisher = 21,
    Title = 24,
    Year = 27,
    Url = 28,
    AccessDate = 32,
};

BibRefStruct record(int type, const QList<QPair<int, QVariant>> &fields)
{
    BibRefStruct ref;
    ref.setRefType(type);
    for (const auto &field : fields)
        ref.setFieldValue(field.first, field.second, true);
    return ref;
}

} // namespace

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

void TestBibRefStruct::copiesAreIndependentValues()
{
    BibRefStruct a;
    QCOMPARE(a.refType(), 0);
    QVERIFY(a.fieldKeys().isEmpty());
    a.setFieldValue(Title, QStringLiteral("T"));
    BibRefStruct b = a;
    b.setFieldValue(Title, QStringLiteral("U"), true);
    b.setFieldValue(Year, QStringLiteral("2000"));
    QCOMPARE(a.fieldValue(Title).toString(), QStringLiteral("T"));
    QVERIFY(!a.hasField(Year));
    QCOMPARE(b.fieldKeys(), (QList<int> { Title, Year }));
}

void TestBibRefStruct::fillingLeavesPresentValues()
{
    BibRefStruct ref;
    ref.setFieldValue(Title, QStringLiteral("T"));
    ref.setFieldValue(Title, QStringLiteral("U"));
    QCOMPARE(ref.fieldValue(Title).toString(), QStringLiteral("T"));
    // A present null value is empty: filling writes it.
    ref.setFieldValue(Note, QVariant(QString()));
    QVERIFY(ref.hasField(Note));
    QVERIFY(ref.fieldValue(Note).isNull());
    ref.setFieldValue(Note, QStringLiteral("N"));
    QCOMPARE(ref.fieldValue(Note).toString(), QStringLiteral("N"));
    ref.setFieldDate(AccessDate, QDate(2024, 3, 5));
    ref.setFieldDate(AccessDate, QDate(2020, 1, 1));
    QCOMPARE(ref.fieldValue(AccessDate).toDate(), QDate(2024, 3, 5));
    ref.setFieldDate(AccessDate, QDate(2020, 1, 1), true);
    QCOMPARE(ref.fieldValue(AccessDate).toDate(), QDate(2020, 1, 1));
    QVERIFY(!ref.hasField(Year));
    QVERIFY(!ref.fieldValue(Year).isValid());
}

void TestBibRefStruct::setFieldFromString()
{
    BibRefStruct ref;
    ref.setFieldFromString(AccessDate, QStringLiteral("no date"));
    QCOMPARE(ref.fieldValue(AccessDate).userType(), int(QMetaType::QDate));
    QVERIFY(!ref.fieldValue(AccessDate).toDate().isValid());
    ref.setFieldFromString(AccessDate, QDate(2024, 3, 5).toString(Qt::TextDate), true);
    QCOMPARE(ref.fieldValue(AccessDate).toDate(), QDate(2024, 3, 5));

    ref.setFieldFromString(Url, QStringLiteral("http://example.org/a b"));
    QCOMPARE(ref.fieldValue(Url).userType(), int(QMetaType::QUrl));
    QCOMPARE(ref.fieldValue(Url).toUrl().path(), QStringLiteral("/a b"));

    const QUuid id = QUuid::createUuid();
    ref.setFieldFromString(Id, id.toString());
    QCOMPARE(ref.fieldValue(Id).toUuid(), id);

    ref.setFieldFromString(Year, QStringLiteral("2005"));
    QCOMPARE(ref.fieldValue(Year).userType(), int(QMetaType::QString));
    ref.setFieldFromString(77, QStringLiteral("kept"));
    QCOMPARE(ref.fieldValue(77), QVariant(QStringLiteral("kept")));
}

void TestBibRefStruct::equality()
{
    const BibRefStruct a = record(2, { { Title, QStringLiteral("T") } });
    QVERIFY(a == record(2, { { Title, QStringLiteral("T") } }));
    QVERIFY(a != record(1, { { Title, QStringLiteral("T") } }));
    QVERIFY(a != record(2, { { Title, QStringLiteral("T") }, { Year, QStringLiteral("2000") } }));
    QVERIFY(a != record(2, { { Title, QStringLiteral("U") } }));
    QVERIFY(a != record(2, { { Note, QStringLiteral("T") } }));
}

void TestBibRefStruct::compareByField()
{
    const BibRefStruct early
        = record(1, { { AccessDate, QDate(2020, 12, 1) }, { Title, QStringLiteral("b") } });
    const BibRefStruct late
        = record(1, { { AccessDate, QDate(2021, 2, 1) }, { Title, QStringLiteral("B") } });
    QCOMPARE(early.compareByField(late, AccessDate), -1);
    QCOMPARE(late.compareByField(early, AccessDate), 1);
    QCOMPARE(early.compareByField(early, AccessDate), 0);
    // Texts in code-unit order: capitals first.
    QCOMPARE(early.compareByField(late, Title), 1);
    QCOMPARE(BibRefStruct().compareByField(late, Title), -1);
    QCOMPARE(BibRefStruct().compareByField(BibRefStruct(), Year), 0);
}

void TestBibRefStruct::sameReference_data()
{
    QTest::addColumn<BibRefStruct>("ref");
    QTest::addColumn<BibRefStruct>("other");
    QTest::addColumn<bool>("same");
    const QString t = QStringLiteral("T");
    QTest::newRow("different types") << record(1, { { Title, t } }) << record(2, { { Title, t } }) << false;
    QTest::newRow("id and tag ignored")
        << record(1, { { Title, t }, { Id, QUuid::createUuid() }, { Tag, QStringLiteral("a") } })
        << record(1, { { Title, t }, { Id, QUuid::createUuid() }, { Tag, QStringLiteral("b") } }) << true;
    QTest::newRow("other's empty text ignored")
        << record(1, { { Title, t } }) << record(1, { { Title, t }, { Note, QString("") } }) << true;
    QTest::newRow("other has more") << record(1, { { Title, t } })
                                    << record(1, { { Title, t }, { Year, QStringLiteral("2000") } }) << false;
    QTest::newRow("this has more") << record(1, { { Title, t }, { Year, QStringLiteral("2000") } })
                                   << record(1, { { Title, t } }) << true;
    QTest::newRow("persons by name") << record(1, { { Author, QStringLiteral("Quist, A.") } })
                                     << record(1, { { Author, QStringLiteral("quist,  a.") } }) << true;
    QTest::newRow("persons differ") << record(1, { { Author, QStringLiteral("Quist, Ana") } })
                                    << record(1, { { Author, QStringLiteral("Vemmer, Ana") } }) << false;
    QTest::newRow("publisher is a person list")
        << record(2, { { Publisher, QStringLiteral("Quist, Ana") } })
        << record(2, { { Publisher, QStringLiteral("QUIST") } }) << true;
    QTest::newRow("dates") << record(14, { { AccessDate, QDate(2024, 3, 5) } })
                           << record(14, { { AccessDate, QDate(2024, 3, 6) } }) << false;
}

void TestBibRefStruct::sameReference()
{
    QFETCH(BibRefStruct, ref);
    QFETCH(BibRefStruct, other);
    QFETCH(bool, same);
    QCOMPARE(ref.sameReference(other), same);
}

void TestBibRefStruct::displayTag_data()
{
    QTest::addColumn<BibRefStruct>("ref");
    QTest::addColumn<QString>("tag");
    QTest::newRow("author and year") << record(
        1, { { Author, QStringLiteral("Quist, Ana") }, { Year, QStringLiteral("2005") } })
                                     << "Quis05";
    QTest::newRow("tag wins") << record(
        1, { { Tag, QStringLiteral("Q-1") }, { Author, QStringLiteral("Quist") } })
                              << "Q-1";
    QTest::newRow("empty tag ignored")
        << record(1, { { Tag, QString("") }, { Title, QStringLiteral("On it") } }) << "Oni00";
    QTest::newRow("publisher goes after the year")
        << record(2, { { Publisher, QStringLiteral("Abcdef") }, { Year, QStringLiteral("1999") } })
        << "99Abcd";
    QTest::newRow("edition") << record(2, { { Edition, QStringLiteral("2nd ed.") } }) << "002nd";
    QTest::newRow("nothing") << BibRefStruct() << "unknown";
    QTest::newRow("year only") << record(1, { { Year, QStringLiteral("1999") } }) << "unknown";
    QTest::newRow("web page address")
        << record(14, { { Url, QUrl(QStringLiteral("https://example.org/a/b")) } }) << "example.org a b00";
    QTest::newRow("address only counts for web pages")
        << record(1, { { Url, QUrl(QStringLiteral("https://example.org/a/b")) } }) << "unknown";
    QTest::newRow("short year") << record(
        1, { { Author, QStringLiteral("Li") }, { Year, QStringLiteral("7") } })
                                << "Li7";
}

void TestBibRefStruct::displayTag()
{
    QFETCH(BibRefStruct, ref);
    QFETCH(QString, tag);
    QCOMPARE(ref.displayTag(), tag);
}

void TestBibRefStruct::shortLabel_data()
{
    QTest::addColumn<BibRefStruct>("ref");
    QTest::addColumn<QString>("label");
    QTest::newRow("empty") << BibRefStruct() << "ref";
    QTest::newRow("title only counts") << record(1,
        { { Title, QStringLiteral("T") }, { Author, QStringLiteral("A") }, { Year, QStringLiteral("2001") } })
                                       << "T";
    QTest::newRow("author and year") << record(
        1, { { Author, QStringLiteral("Quist, Ana") }, { Year, QStringLiteral("2001") } })
                                     << "Quist, Ana 2001";
    QTest::newRow("year only") << record(1, { { Year, QStringLiteral("2001") } }) << "unknown author 2001";
    QTest::newRow("year as a number")
        << record(1, { { Author, QStringLiteral("A") }, { Year, QStringLiteral("0099") } }) << "A 99";
    QTest::newRow("empty title") << record(1, { { Title, QString("") }, { Author, QStringLiteral("A") } })
                                 << "ref";
}

void TestBibRefStruct::shortLabel()
{
    QFETCH(BibRefStruct, ref);
    QFETCH(QString, label);
    QCOMPARE(ref.shortLabel(), label);
}

QTEST_GUILESS_MAIN(TestBibRefStruct)
#include "tst_bibrefstruct.moc"
