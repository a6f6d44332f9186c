// The "BibRef" element written and read back, hostile "RefField" input, and references made from web
// pages.
#include "references/model/bibrefstruct.h"
#include "references/model/bibutils.h"

#include "foundation/kernel/clock.h"

#include <QDate>
#include <QDateTime>
#include <QDomDocument>
#include <QUrl>
#include <QUuid>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtTest>

using namespace Velto::BibRefLib;
using namespace Velto::BibRefLib::BibUtils;
using Velto::Util::Clock;

namespace {

// The writer uses its default of no automatic formatting, so the result has no added line breaks
// or indentation and the tests can search it for exact pieces of markup.
QString written(const BibRefStruct &ref)
{
    QString xml;
    QXmlStreamWriter writer(&xml);
    ref.writeXml(&writer);
    return xml;
}

// Text that does not parse gives a null element. QDom nodes are reference counted, so the returned
// element can outlive the local document.
QDomElement parsed(const QString &xml)
{
    QDomDocument doc;
    if (!doc.setContent(xml))
        return QDomElement();
    return doc.documentElement();
}

// Starts from a fresh record, so everything found in the result came from the XML. Malformed text
// reaches readXml as a null element.
BibRefStruct readBack(const QString &xml)
{
    BibRefStruct ref;
    ref.readXml(parsed(xml));
    return ref;
}

} // namespace

// Three groups of cases: writing and reading through a DOM element, the stream reader measured
// against that DOM reader, and records filled from the address and HTML of a web page.
class TestBibRefXml : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and each data row, even a failed one, so a clock
    // fixed by one case cannot reach the next.
    void cleanup() { Clock::reset(); }

    void writesTypedFieldsInKeyOrder();
    void roundTrip();
    void writesNoNullFields();
    void nullWriterWritesNothing();
    void readingIsLenientInNamesButNotInFields();
    void readingKeepsHostileTypesAsText();
    void streamReadingAgreesWithTheElement_data();
    void streamReadingAgreesWithTheElement();

    void webPageTitleFromAddress_data();
    void webPageTitleFromAddress();
    void webPageFromTitleAndMetaTags();
    void webPageMetaDateOfAnotherYearFillsMonthOnly();
    void webPageMetaTagsCannotBeTurnedAgainstTheReader();
};

// The fields are set as access date, title, id but expected as id, title, access date: the order
// in the file follows the keys and not the order of the calls.
void TestBibRefXml::writesTypedFieldsInKeyOrder()
{
    const QUuid id = QUuid::createUuid();
    BibRefStruct ref;
    ref.setRefType(2);
    ref.setFieldDate(FieldAccessDate, QDate(2024, 3, 5));
    ref.setFieldValue(FieldTitle, QStringLiteral("T"));
    ref.setFieldValue(FieldId, id);

    const QDomElement root = parsed(written(ref));
    QCOMPARE(root.tagName(), QStringLiteral("BibRef"));
    QCOMPARE(root.attribute("reftype"), QStringLiteral("book"));
    const QDomNodeList fields = root.elementsByTagName("RefField");
    QCOMPARE(fields.count(), 3);
    // Each entry holds name, type and value. The type name comes from the kind of value stored,
    // the date is written in ISO form and the id with its braces.
    const QStringList expected[] = { { "id", "Uuid", id.toString() }, { "title", "String", "T" },
        { "accessdate", "Date", "2024-03-05" } };
    // The count check above returns from the test on failure, so the three indexes used here
    // exist.
    for (int i = 0; i < 3; ++i) {
        const QDomElement field = fields.at(i).toElement();
        QCOMPARE(field.attribute("name"), expected[i].at(0));
        QCOMPARE(field.attribute("type"), expected[i].at(1));
        QCOMPARE(field.attribute("value"), expected[i].at(2));
        // A simple value lives in the attribute alone; only the complex form puts content inside
        // the element.
        QVERIFY(!field.hasChildNodes());
    }
    QVERIFY(id.toString().startsWith(QLatin1Char('{')));
    // Attributes in the order name, type, value.
    QVERIFY(written(ref).contains(QStringLiteral("<RefField name=\"title\" type=\"String\" value=\"T\"/>")));
}

// The values are picked to stress the format: markup characters and quotes, separators and a
// doubled comma in a person list, an empty text, and a URL with a space, a query and a fragment.
void TestBibRefXml::roundTrip()
{
    BibRefStruct ref;
    ref.setRefType(23);
    ref.setFieldValue(FieldId, QUuid::createUuid());
    ref.setFieldValue(FieldTitle, QStringLiteral("Tom & \"Jerry\" <3>"));
    ref.setFieldValue(FieldAuthor, QStringLiteral("Quist, Ana;Vemmer,,L."));
    // Empty but not null, so it has to be written; a null text would be left out and the records
    // would then differ.
    ref.setFieldValue(FieldNote, QString(""));
    ref.setFieldDate(FieldAccessDate, QDate(2024, 3, 5));
    ref.setFieldUrl(FieldUrl, QUrl(QStringLiteral("https://example.org/a?b=c d#e")));
    const BibRefStruct back = readBack(written(ref));
    QVERIFY(back == ref);
    // Equality alone might not reveal a URL or an id that came back as plain text, so the stored
    // types are checked too.
    QCOMPARE(back.fieldValue(FieldUrl).userType(), int(QMetaType::QUrl));
    QCOMPARE(back.fieldValue(FieldId).userType(), int(QMetaType::QUuid));

    // A value without a text that gives it back goes whole through the complex form.
    ref.setFieldValue(FieldNote, QStringList { QStringLiteral("a"), QStringLiteral("b") }, true);
    // The first check fixes which form is used for a string list, the second that it comes back as
    // the same list.
    QVERIFY(written(ref).contains(QStringLiteral("type=\"ComplexVariant\"")));
    QCOMPARE(readBack(written(ref)).fieldValue(FieldNote), ref.fieldValue(FieldNote));
}

void TestBibRefXml::writesNoNullFields()
{
    BibRefStruct ref;
    // The default "absent" tells a missing attribute from an empty one. An empty result means that
    // reftype was written without a value, as happens for type 0.
    QCOMPARE(parsed(written(ref)).attribute("reftype", "absent"), QString());
    QVERIFY(!parsed(written(ref)).hasChildNodes());
    // 99 is no known type and so has no name. The attribute is written empty, just as for an unset
    // type.
    ref.setRefType(99);
    // Of the three fields only the note is written: a null text and a null date are skipped, while
    // an empty text that is not null counts as a value.
    ref.setFieldValue(FieldTitle, QVariant(QString()));
    ref.setFieldDate(FieldAccessDate, QDate());
    ref.setFieldValue(FieldNote, QString(""));
    const QDomElement root = parsed(written(ref));
    QCOMPARE(root.attribute("reftype", "absent"), QString());
    QCOMPARE(root.elementsByTagName("RefField").count(), 1);
    QCOMPARE(root.firstChildElement().attribute("name"), QStringLiteral("note"));
}

// There is no result to compare; the case passes if the call returns.
void TestBibRefXml::nullWriterWritesNothing()
{
    BibRefStruct ref;
    ref.writeXml(nullptr);
}

// Element names and value type names are matched without regard to case, but field names must
// match exactly. So "REFFIELD" and "complexVARIANT" are read, while the field called "Note" is
// skipped along with the unknown field and the foreign element.
void TestBibRefXml::readingIsLenientInNamesButNotInFields()
{
    const BibRefStruct ref = readBack(
        QStringLiteral("<bibref reftype=\"webpage\">"
                       "<REFFIELD name=\"title\" type=\"String\" value=\"T\"/>"
                       "<RefField name=\"Note\" type=\"String\" value=\"skipped\"/>"
                       "<RefField name=\"nofield\" type=\"String\" value=\"skipped\"/>"
                       "<RefField name=\"accessdate\" type=\"Date\" value=\"2024-03-05\"/>"
                       "<RefField name=\"year\" type=\"complexVARIANT\"><![CDATA[1,2,3]]></RefField>"
                       "<Other name=\"author\" type=\"String\" value=\"skipped\"/>"
                       "</bibref>"));
    QCOMPARE(ref.refType(), 14);
    // The exact key list shows that none of the skipped entries left a trace, not even an empty
    // field.
    QCOMPARE(ref.fieldKeys(), (QList<int> { FieldTitle, FieldYear, FieldAccessDate }));
    QCOMPARE(ref.fieldValue(FieldTitle).toString(), QStringLiteral("T"));
    QCOMPARE(ref.fieldValue(FieldAccessDate).toDate(), QDate(2024, 3, 5));
    // The content "1,2,3" arrives through the complex form but is kept as the plain text it is.
    QCOMPARE(ref.fieldValue(FieldYear), QVariant(QStringLiteral("1,2,3")));
    // The type name is compared exactly, so "Book" is unknown and the type stays 0.
    QCOMPARE(readBack(QStringLiteral("<BibRef reftype=\"Book\"/>")).refType(), 0);
}

void TestBibRefXml::readingKeepsHostileTypesAsText()
{
    // A file must not make the reader build arbitrary toolkit values (images, pixmaps, cursors).
    const BibRefStruct ref
        = readBack(QStringLiteral("<BibRef reftype=\"book\">"
                                  "<RefField name=\"title\" type=\"Pixmap\" value=\"T\"/>"
                                  "<RefField name=\"note\" type=\"Image\" value=\"N\"/>"
                                  "<RefField name=\"year\" type=\"\" value=\"2000\"/>"
                                  "<RefField name=\"accessdate\" type=\"Date\" value=\"not a date\"/>"
                                  "</BibRef>"));
    // A type name that is not accepted, or an empty one, does not cost the user the value: its
    // text is kept as a string.
    QCOMPARE(ref.fieldValue(FieldTitle), QVariant(QStringLiteral("T")));
    QCOMPARE(ref.fieldValue(FieldNote), QVariant(QStringLiteral("N")));
    QCOMPARE(ref.fieldValue(FieldYear), QVariant(QStringLiteral("2000")));
    // "Date" is an accepted type, but this text is no date, so no valid day may come out of it.
    QVERIFY(!ref.fieldValue(FieldAccessDate).toDate().isValid());
}

// Each row is a complete BibRef element that both readers get. The first is built by a lambda
// called on the spot, which keeps the record local to its row.
void TestBibRefXml::streamReadingAgreesWithTheElement_data()
{
    QTest::addColumn<QString>("xml");
    QTest::newRow("round trip") << written([] {
        BibRefStruct ref;
        ref.setRefType(23);
        ref.setFieldValue(FieldTitle, QStringLiteral("Tom & \"Jerry\""));
        ref.setFieldDate(FieldAccessDate, QDate(2024, 3, 5));
        ref.setFieldValue(FieldId, QUuid::createUuid());
        return ref;
    }());
    QTest::newRow("lenient names") << QStringLiteral(
        "<bibref reftype=\"webpage\"><REFFIELD name=\"title\" type=\"String\" value=\"T\"/>"
        "<RefField name=\"nofield\" type=\"String\" value=\"x\"/><Other name=\"note\" "
        "value=\"x\"/></bibref>");
    // Only a CDATA section that comes first is the value; blank text before it does not count.
    QTest::newRow("cdata") << QStringLiteral(
        "<BibRef reftype=\"book\"><RefField name=\"title\" type=\"ComplexVariant\">\n "
        "<![CDATA[t]]></RefField>"
        "<RefField name=\"note\" type=\"ComplexVariant\"><!--c--><![CDATA[n]]></RefField>"
        "<RefField name=\"year\" type=\"ComplexVariant\">text<![CDATA[y]]></RefField>"
        "<RefField name=\"author\" type=\"ComplexVariant\"><x><![CDATA[a]]></x></RefField></BibRef>");
}

// The DOM reader supplies the expected record, so this case checks that the two agree; the values
// themselves are checked in the cases above. A change to what one reader accepts has to be made in
// the other as well.
void TestBibRefXml::streamReadingAgreesWithTheElement()
{
    QFETCH(QString, xml);
    const BibRefStruct expected = readBack(xml);
    // The element is placed inside a parent and before a sibling, because the stream reader shares
    // its position with whoever called it.
    QXmlStreamReader reader(QStringLiteral("<Cell>%1<After/></Cell>").arg(xml));
    // The first call stops at Cell and the second at the record's own start tag, which is where
    // readXml takes over.
    reader.readNextStartElement();
    reader.readNextStartElement();
    BibRefStruct ref;
    ref.readXml(&reader);
    // The reader must be left on the record's end tag. Had it stopped earlier or run past it, the
    // next start element would not be After, and a caller reading several cells would lose its
    // place.
    QVERIFY(reader.isEndElement());
    QVERIFY(ref == expected);
    QCOMPARE(ref.fieldKeys(), expected.fieldKeys());
    reader.readNextStartElement();
    QCOMPARE(reader.name(), QLatin1String("After"));
}

// The limit lies at 20 characters. An address of 20 is shown whole; a longer one loses its scheme,
// is cut to 20 characters and gets three dots. "example.org/ab" has only 14 characters left and
// still gets the dots.
void TestBibRefXml::webPageTitleFromAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("title");
    QTest::newRow("20 characters") << "http://example.org/a"
                                   << "Reference to http://example.org/a";
    QTest::newRow("21 characters") << "http://example.org/ab"
                                   << "Reference to example.org/ab...";
    QTest::newRow("long") << "https://example.org/a/very/long/path"
                          << "Reference to example.org/a/very/l...";
}

void TestBibRefXml::webPageTitleFromAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, title);
    // Guards the rows rather than the code: each address has to be at the limit or beyond it.
    QCOMPARE(address.size() >= 20, true);
    // The access date and the year come from the clock, so it is fixed to make them predictable.
    Clock::setFixed(QDateTime(QDate(2025, 6, 7), QTime(8, 0)));
    BibRefStruct ref;
    // The title element is there but empty, which makes the address supply the title.
    ref.referenceFromWebPage(
        QUrl(address), QStringLiteral("<html><title></title><body>no title</body></html>"));
    QCOMPARE(ref.refType(), 14);
    QCOMPARE(ref.fieldValue(FieldTitle).toString(), title);
    QCOMPARE(ref.fieldValue(FieldUrl).toUrl(), QUrl(address));
    QCOMPARE(ref.fieldValue(FieldAccessDate).toDate(), QDate(2025, 6, 7));
    QCOMPARE(ref.fieldValue(FieldYear), QVariant(QStringLiteral("2025")));
    // Without usable tags just these four fields are filled; nothing is set empty for the rest.
    QCOMPARE(ref.fieldKeys(), (QList<int> { FieldTitle, FieldYear, FieldUrl, FieldAccessDate }));
}

// The title element wins over og:title, and the first author tag over the later one. Prefixed
// names such as og:description and article:publisher count like the plain ones, with or without a
// closing slash.
void TestBibRefXml::webPageFromTitleAndMetaTags()
{
    Clock::setFixed(QDateTime(QDate(2025, 6, 7), QTime(8, 0)));
    BibRefStruct ref;
    // A title from before must give way to that of the page, so the title is not merely filled in
    // when missing.
    ref.setFieldValue(FieldTitle, QStringLiteral("old"));
    ref.referenceFromWebPage(QUrl(QStringLiteral("https://example.org/")),
        QStringLiteral("<html><head><TITLE>Page Title</TITLE>"
                       "<meta name=\"og:title\" content=\"Other\" />"
                       "<meta name=\"author\" content=\"Quist, Ana\" />"
                       "<meta name=\"og:author\" content=\"Vemmer\" />"
                       "<meta name=\"og:description\" content=\"About it\">"
                       "<meta name=\"article:publisher\" content=\"Abc\"/>"
                       "<meta name=\"keywords\" content=\"x\" />"
                       "</head><body></body></html>"));
    QCOMPARE(ref.fieldValue(FieldTitle).toString(), QStringLiteral("Page Title"));
    QCOMPARE(ref.fieldValue(FieldAuthor).toString(), QStringLiteral("Quist, Ana"));
    QCOMPARE(ref.fieldValue(FieldNote).toString(), QStringLiteral("About it"));
    QCOMPARE(ref.fieldValue(FieldPublisher).toString(), QStringLiteral("Abc"));
    // The full key list shows that the keywords tag was ignored, and that year, address and access
    // date are set alongside the tags.
    QCOMPARE(ref.fieldKeys(),
        (QList<int> {
            FieldAuthor, FieldNote, FieldPublisher, FieldTitle, FieldYear, FieldUrl, FieldAccessDate }));
}

// The year is already taken from the clock, so 2019 does not replace it. The unreadable first date
// adds nothing, the second gives month "3" without a leading zero, and the third finds the month
// already set.
void TestBibRefXml::webPageMetaDateOfAnotherYearFillsMonthOnly()
{
    Clock::setFixed(QDateTime(QDate(2025, 6, 7), QTime(8, 0)));
    BibRefStruct ref;
    ref.referenceFromWebPage(QUrl(QStringLiteral("https://example.org/")),
        QStringLiteral("<title>T</title><meta name=\"date\" content=\"nonsense\"/>"
                       "<meta name=\"date\" content=\"2019-03-04T10:00:00\"/>"
                       "<meta name=\"date\" content=\"2018-11-04\"/>"));
    QCOMPARE(ref.fieldValue(FieldYear).toString(), QStringLiteral("2025"));
    QCOMPARE(ref.fieldValue(FieldMonth).toString(), QStringLiteral("3"));
}

void TestBibRefXml::webPageMetaTagsCannotBeTurnedAgainstTheReader()
{
    // Unterminated tags and quotes, a ">" inside a value, and a tag whose name only starts with "meta".
    BibRefStruct ref;
    // The quote opened before Quist is closed only by the one that should open "publisher", so the
    // last tag is swallowed by the broken one. The ">" in the description is inside quotes and
    // must not end its tag.
    ref.referenceFromWebPage(QUrl(QStringLiteral("https://example.org/")),
        QStringLiteral("<metadata name=\"author\" content=\"no\"/>"
                       "<meta name=\"description\" content=\"a > b\">"
                       "<meta name=\"author\" content=\"Quist"
                       "<meta name=\"publisher\" content=\"no\"/>"));
    QCOMPARE(ref.fieldValue(FieldNote).toString(), QStringLiteral("a > b"));
    QVERIFY(!ref.hasField(FieldPublisher));
    // No title element exists here, so the title falls back to the address.
    QVERIFY(ref.fieldValue(FieldTitle).toString().startsWith(QStringLiteral("Reference to")));
}

QTEST_GUILESS_MAIN(TestBibRefXml)
#include "tst_bibrefxml.moc"
