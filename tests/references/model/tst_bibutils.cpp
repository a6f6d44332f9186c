// The vocabulary tables: order, completeness and the lookups that files and templates rely on.
#include "references/model/bibutils.h"

#include <QMetaType>
#include <QSet>
#include <QtTest>

using namespace Velto::BibRefLib;

// The cases use literal key numbers, not the named constants, so a renumbered key fails here
// instead of changing unnoticed together with the code.
class TestBibUtils : public QObject
{
    Q_OBJECT
private slots:
    void fieldTableHoldsEveryKeyOnceInItsOwnOrder();
    void fieldLookupsRoundTrip();
    void fieldLookupsOfUnknownKeysAreNeutral();
    void refTypeTableOrder();
    void refTypeLookups();
    void fieldsOfRefType_data();
    void fieldsOfRefType();
    void everyTypeOffersOnlyKnownFieldsOnce();
    void styleChoiceTables();
};

// The size, the size of the set and the loop over 1 to 49 together prove that each key is present
// exactly once. The position checks then fix the order, which is not numeric: 45 comes last.
void TestBibUtils::fieldTableHoldsEveryKeyOnceInItsOwnOrder()
{
    const QList<int> keys = BibUtils::fieldTypes();
    QCOMPARE(keys.size(), 49);
    QCOMPARE(QSet<int>(keys.begin(), keys.end()).size(), 49);
    for (int key = 1; key <= 49; ++key)
        QVERIFY2(keys.contains(key), qPrintable(QString::number(key)));
    // "month" comes before "day", "chapter" after "pages", "year" after "volume".
    QVERIFY(keys.indexOf(15) < keys.indexOf(14));
    QCOMPARE(keys.indexOf(31), keys.indexOf(20) + 1);
    QCOMPARE(keys.indexOf(27), keys.indexOf(30) + 1);
    QCOMPARE(keys.first(), 1);
    QCOMPARE(keys.last(), 45);
}

// Turning each name back into its own key also proves that names are unique: if two keys shared
// one, at least one of them would come back wrong.
void TestBibUtils::fieldLookupsRoundTrip()
{
    for (const int key : BibUtils::fieldTypes()) {
        const QString name = BibUtils::fieldName(key);
        QVERIFY(!name.isEmpty());
        QCOMPARE(name, name.toLower());
        QCOMPARE(BibUtils::fieldFromName(name), key);
        QVERIFY(!BibUtils::fieldDisplayName(key).isEmpty());
        QVERIFY(!BibUtils::fieldDescription(key).isEmpty());
    }
    QCOMPARE(BibUtils::fieldName(21), QStringLiteral("publisher"));
    QCOMPARE(BibUtils::fieldDisplayName(19), QStringLiteral("Organisation"));
    QCOMPARE(BibUtils::fieldDisplayName(45), QStringLiteral("Studio or production company"));
    // These types decide what text is converted to: an id, a URL and a date get their own types,
    // while the year stays a string.
    QCOMPARE(BibUtils::fieldValueType(1), int(QMetaType::QUuid));
    QCOMPARE(BibUtils::fieldValueType(28), int(QMetaType::QUrl));
    QCOMPARE(BibUtils::fieldValueType(32), int(QMetaType::QDate));
    QCOMPARE(BibUtils::fieldValueType(27), int(QMetaType::QString));

    // The list is collected in table order, which is why 44 comes after 49. Key 21, the publisher,
    // belongs to it and is therefore compared by person names.
    QList<int> personLists;
    for (const int key : BibUtils::fieldTypes()) {
        if (BibUtils::isPersonListField(key))
            personLists << key;
    }
    QCOMPARE(personLists, (QList<int> { 5, 6, 9, 21, 34, 41, 43, 47, 48, 49, 44 }));
}

void TestBibUtils::fieldLookupsOfUnknownKeysAreNeutral()
{
    QCOMPARE(BibUtils::fieldFromName(QStringLiteral("Author")), 0); // names are case-sensitive
    QCOMPARE(BibUtils::fieldFromName(QString()), 0);
    // 0 and 50 lie just outside the valid range, and -1 covers negative keys. As 0 is also the
    // answer for an unknown name, a failed lookup can be passed on to the other functions and
    // gives empty results.
    for (const int key : { 0, 50, -1 }) {
        QCOMPARE(BibUtils::fieldName(key), QString());
        QCOMPARE(BibUtils::fieldDisplayName(key), QString());
        QCOMPARE(BibUtils::fieldDescription(key), QString());
        QCOMPARE(BibUtils::fieldValueType(key), 0);
        QVERIFY(!BibUtils::isPersonListField(key));
    }
}

// 24 types without duplicates, in an order of their own: 13 stands second, 24 directly behind 14,
// and 22 last.
void TestBibUtils::refTypeTableOrder()
{
    const QList<int> types = BibUtils::refTypes();
    QCOMPARE(types.size(), 24);
    QCOMPARE(QSet<int>(types.begin(), types.end()).size(), 24);
    QCOMPARE(types.at(0), 1);
    QCOMPARE(types.at(1), 13);
    QCOMPARE(types.last(), 22);
    QCOMPARE(types.indexOf(24), types.indexOf(14) + 1);
    // A film and a film still are different types.
    QVERIFY(types.contains(19));
    QVERIFY(types.contains(23));
}

void TestBibUtils::refTypeLookups()
{
    QCOMPARE(BibUtils::refTypeDisplayName(23), QStringLiteral("Film"));
    QCOMPARE(BibUtils::refTypeName(23), QStringLiteral("film"));
    // "film" is the beginning of "filmstill", so the lookup has to compare whole names to keep 23
    // and 19 apart.
    QCOMPARE(BibUtils::refTypeFromName(QStringLiteral("film")), 23);
    QCOMPARE(BibUtils::refTypeFromName(QStringLiteral("filmstill")), 19);
    QCOMPARE(BibUtils::refTypeDisplayName(12), QStringLiteral("Report"));
    for (const int type : BibUtils::refTypes()) {
        QCOMPARE(BibUtils::refTypeFromName(BibUtils::refTypeName(type)), type);
        QVERIFY(!BibUtils::refTypeDescription(type).isEmpty());
    }
    // Type names are case-sensitive as well. 0 and 25 lie on either side of the known range and
    // give empty texts.
    QCOMPARE(BibUtils::refTypeFromName(QStringLiteral("Book")), 0);
    QCOMPARE(BibUtils::refTypeName(0), QString());
    QCOMPARE(BibUtils::refTypeDisplayName(25), QString());
}

// The lists keep each type's own order, not the numeric one. For type 8 the flag reduces eight
// fields to the single required key 15.
void TestBibUtils::fieldsOfRefType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("requiredOnly");
    QTest::addColumn<QList<int>>("fields");
    QTest::newRow("misc, required") << 8 << true << QList<int> { 15 };
    QTest::newRow("misc") << 8 << false << QList<int> { 5, 24, 11, 15, 27, 16, 20, 33 };
    QTest::newRow("article, required") << 1 << true << QList<int> { 5, 24, 13, 27 };
    // The year, 27, is missing from this list, although the articles and advertisements in the
    // rows around it require it.
    QTest::newRow("magazine image, year not required") << 22 << true << QList<int> { 34, 24 };
    QTest::newRow("advertisement, required") << 16 << true << QList<int> { 24, 27, 35, 40 };
    QTest::newRow("film") << 23 << false << QList<int> { 24, 42, 27, 43, 45, 46, 35, 28, 47, 48, 49, 32, 16 };
    // An unknown type gives an empty list, with either setting of the flag.
    QTest::newRow("unknown type") << 99 << false << QList<int>();
    QTest::newRow("no type") << 0 << true << QList<int>();
}

void TestBibUtils::fieldsOfRefType()
{
    QFETCH(int, type);
    QFETCH(bool, requiredOnly);
    QFETCH(QList<int>, fields);
    QCOMPARE(BibUtils::fieldsOfRefType(type, requiredOnly), fields);
}

void TestBibUtils::everyTypeOffersOnlyKnownFieldsOnce()
{
    // Keys that no type offers. A key added to the table must either be offered by some type or be
    // listed here, or the comparison at the end fails.
    const QSet<int> unused { 1, 2, 6, 10, 14, 18, 25, 29, 38 };
    QSet<int> offered;
    for (const int type : BibUtils::refTypes()) {
        const QList<int> fields = BibUtils::fieldsOfRefType(type, false);
        QVERIFY(!fields.isEmpty());
        QVERIFY(fields.size() <= 16);
        QCOMPARE(QSet<int>(fields.begin(), fields.end()).size(), fields.size());
        // What is required must also be offered, so the short list is checked against the full
        // one.
        for (const int key : BibUtils::fieldsOfRefType(type, true))
            QVERIFY(fields.contains(key));
        offered.unite(QSet<int>(fields.begin(), fields.end()));
    }
    const QList<int> all = BibUtils::fieldTypes();
    // The sum of two sets is their union, which hides a key that is in both. The separate
    // intersection check catches a type that starts to offer one of the unused keys.
    QCOMPARE(offered + unused, QSet<int>(all.begin(), all.end()));
    QVERIFY(!offered.intersects(unused));
}

// The same lookups for citation style, sort order and author name form. Unknown input behaves as
// in the larger tables: "Index" with a capital gives 0, and 7, one past the six name forms, gives
// an empty name.
void TestBibUtils::styleChoiceTables()
{
    QCOMPARE(BibUtils::refStyles(true), (QList<int> { 1, 2 }));
    QCOMPARE(BibUtils::refStyleFromName(QStringLiteral("harvard")), 2);
    QCOMPARE(BibUtils::refStyleDisplayName(1), QStringLiteral("Indexed"));
    QCOMPARE(BibUtils::sortOrders(false), (QList<int> { 1, 2 }));
    QCOMPARE(BibUtils::sortOrderName(2), QStringLiteral("authoryear"));
    QCOMPARE(BibUtils::sortOrderDisplayName(2), QStringLiteral("By Author & Year"));
    QCOMPARE(BibUtils::authorNameAlgorithms(), (QList<int> { 1, 2, 3, 4, 5, 6 }));
    QCOMPARE(
        BibUtils::authorNameAlgorithmFromName(QStringLiteral("lastnameinitialsifnotuniquefirstname")), 6);
    QCOMPARE(BibUtils::authorNameAlgorithmDisplayName(4),
        QStringLiteral("Last Name (or \"Last Name, Initials\" if not unique)"));
    QCOMPARE(BibUtils::refStyleName(0), QString());
    QCOMPARE(BibUtils::sortOrderFromName(QStringLiteral("Index")), 0);
    QCOMPARE(BibUtils::authorNameAlgorithmName(7), QString());
}

QTEST_GUILESS_MAIN(TestBibUtils)
#include "tst_bibutils.moc"
