/*
 * Tests the four bibliography readers on plain text, without a document or an importer. In most
 * tests a table row gives a text or a fixture name, a record index and what to ask; readerText
 * supplies the text, the reader turns it into a list of BibRefStruct, and recordValue reduces that
 * list to one string to compare. Other tests check which reader recognises a text, how a RIS line
 * is split, and that refused, overlong or damaged input is survived.
 */
#include "io/foreign/endnotexmlreader.h"
#include "io/foreign/msxmlbibliographyreader.h"
#include "io/foreign/pubmedxmlreader.h"
#include "io/foreign/risreader.h"
#include "references/model/bibrefstruct.h"
#include "references/model/bibutils.h"

#include "io/native/mutatedbytes.h"

#include <QFile>
#include <QtTest/QTest>

using namespace Velto::Persistence;
using Velto::BibRefLib::BibRefStruct;
namespace BibUtils = Velto::BibRefLib::BibUtils;

namespace {

// "@name" is the fixture of that name; anything else is the text itself.
QString readerText(const QString &text)
{
    // The first character alone decides, so a literal text that begins with @ cannot be given in a
    // row.
    if (!text.startsWith(QLatin1Char('@')))
        return text;
    // A fixture that cannot be opened comes back empty, just like empty input. Tests that expect
    // no records must therefore check the text first, or they would pass without having read
    // anything.
    QFile file(QStringLiteral(VELTO_TEST_DATA_DIR "/bibliography/") + text.mid(1));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// What a table row asks of the records: "count", "reftype" (the type's key name) or a field's key name,
// whose value is "<absent>" when the record lacks the field.
QString recordValue(const QList<BibRefStruct> &records, int index, const QString &what)
{
    // Answered before the index is looked at, so that a row can expect a count of 0; the index of
    // such a row has no effect.
    if (what == QLatin1String("count"))
        return QString::number(records.size());
    // Keeps at() within the list and gives a text of its own, so a missing record is not mistaken
    // for a missing field.
    if (index >= records.size())
        return QStringLiteral("<no record>");
    const BibRefStruct &record = records.at(index);
    // The type is not stored as a field, so this word has to be caught before the field lookup.
    if (what == QLatin1String("reftype"))
        return BibUtils::refTypeName(record.refType());
    const int field = BibUtils::fieldFromName(what);
    // Separates a field that is missing from one that is present but empty. The PubMed row for a
    // date without a month relies on this: it expects an empty text and not <absent>.
    if (!record.hasField(field))
        return QStringLiteral("<absent>");
    return record.fieldValue(field).toString();
}

// The tables for the four readers share these columns, so their rows must stream text, index, what
// and value in this order.
void addReaderColumns()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("value");
}

// One author is wrapped in a style element and the other is bare, and a second title element
// differs by its capital letter only. The rows use this to check unwrapping and the exact match of
// element names.
const char endNoteOneRecord[]
    = "<xml><records><record><ref-type name=\"Journal Article\">17</ref-type><contributors><authors>"
      "<author><style>Smith, J.</style></author><author>Doe, A.</author></authors></contributors>"
      "<titles><title>On Tests</title><Title>Ignored</Title></titles></record></records></xml>";

// The journal issue says 2005 and the article date 2004, the latter without a month, and the
// author has no first name. The second article holds no citation at all.
const char pubMedArticle[] = "<PubmedArticleSet><PubmedArticle><MedlineCitation><Article>"
                             "<Journal><Title>Nature</Title><JournalIssue><PubDate><Year>2005</Year></"
                             "PubDate></JournalIssue></Journal>"
                             "<ArticleDate><Year>2004</Year></ArticleDate>"
                             "<AuthorList><Author><LastName>Solo</LastName></Author></AuthorList>"
                             "</Article></MedlineCitation></PubmedArticle>"
                             "<PubmedArticle><PubmedData/></PubmedArticle></PubmedArticleSet>";

// Four elements look like sources, but the lower-case one is skipped. Index 0 is therefore the
// unknown type, index 1 the film and index 2 the source that has only a year.
const char msSources[]
    = "<Sources xmlns=\"urn:x\"><Source><SourceType>NoSuchType</SourceType><TITLE>Loud</TITLE>"
      "<city>Paris</city></Source><source><Title>Lower-case source</Title></source>"
      "<Source><sourcetype>film</sourcetype></Source><Source><Year>1999</Year></Source></Sources>";

} // namespace

class TestBibReaders : public QObject
{
    Q_OBJECT

private slots:
    void endNote_data()
    {
        addReaderColumns();
        QTest::newRow("inline count") << endNoteOneRecord << 0 << "count"
                                      << "1";
        QTest::newRow("journal article type") << endNoteOneRecord << 0 << "reftype"
                                              << "article";
        // Authors are joined with a semicolon and a blank here, while the RIS and PubMed readers
        // join them with a bare semicolon. The style wrapper leaves no trace in the name.
        QTest::newRow("authors appended") << endNoteOneRecord << 0 << "author"
                                          << "Smith, J.; Doe, A.";
        QTest::newRow("capital Title not read") << endNoteOneRecord << 0 << "title"
                                                << "On Tests";
        // The type comes from the name attribute, whose case does not matter; the element has no
        // number inside and needs none.
        QTest::newRow("lower-case type name") << "<records><record><ref-type name=\"journal article\"/>"
                                                 "</record></records>"
                                              << 0 << "reftype"
                                              << "article";
        // A single record as the root is read, although canRead refuses such a text, as its own
        // table shows.
        QTest::newRow("record without records") << "<record><year>2001</year></record>" << 0 << "year"
                                                << "2001";
        // The unclosed record is not returned in part: text that is not well-formed gives no
        // records.
        QTest::newRow("not XML") << "<records><record>" << 0 << "count"
                                 << "0";
        QTest::newRow("fixture count") << "@endnote.xml" << 0 << "count"
                                       << "3";
        QTest::newRow("fixture style wrapped title") << "@endnote.xml" << 0 << "title"
                                                     << "On Tests";
        QTest::newRow("fixture year") << "@endnote.xml" << 0 << "year"
                                      << "2005";
        QTest::newRow("fixture pages") << "@endnote.xml" << 0 << "pages"
                                       << "1-10";
        QTest::newRow("fixture book section") << "@endnote.xml" << 1 << "reftype"
                                              << "bookpart";
        // Secondary authors go into the same field as the main ones, after them.
        QTest::newRow("fixture secondary author appended") << "@endnote.xml" << 1 << "author"
                                                           << "Brown, Carol; Green, Dan";
        QTest::newRow("fixture escaped title") << "@endnote.xml" << 1 << "title"
                                               << "Chapters & Verses";
        QTest::newRow("fixture publisher") << "@endnote.xml" << 1 << "publisher"
                                           << "Open Press";
        QTest::newRow("fixture patent is misc") << "@endnote.xml" << 2 << "reftype"
                                                << "misc";
        // Thousands of authors, each in its own wrapping, are all kept in order.
        QString manyAuthors = "<records><record><authors>";
        QStringList names;
        for (int i = 0; i < 5000; ++i) {
            names << QStringLiteral("Author%1, A.").arg(i);
            manyAuthors += "<author><style>" + names.last() + "</style></author>";
        }
        // The second record has its author directly inside it, without the authors element. It
        // shows that names collected for the first record are not carried over.
        manyAuthors += "</authors></record><record><author>Next, B.</author></record></records>";
        QTest::newRow("many authors") << manyAuthors << 0 << "author" << names.join("; ");
        // Checks the record after the 5000 names: its author field must hold its own single name.
        QTest::newRow("authors stay with their record") << manyAuthors << 1 << "author"
                                                        << "Next, B.";
    }

    void endNote()
    {
        QFETCH(QString, text);
        QFETCH(int, index);
        QFETCH(QString, what);
        QFETCH(QString, value);
        QCOMPARE(recordValue(EndNoteXMLReader::read(readerText(text)), index, what), value);
    }

    void pubMed_data()
    {
        addReaderColumns();
        QTest::newRow("fixture count") << "@pubmed.xml" << 0 << "count"
                                       << "2";
        QTest::newRow("article type") << "@pubmed.xml" << 0 << "reftype"
                                      << "article";
        // The journal text is put together from the title, volume, issue, month and year. The
        // record also keeps month and year as separate fields, checked in the next rows.
        QTest::newRow("journal with issue") << "@pubmed.xml" << 0 << "journal"
                                            << "Nature Vol. 12 Issue No. 3 ( Jan 2005 )";
        QTest::newRow("year") << "@pubmed.xml" << 0 << "year"
                              << "2005";
        QTest::newRow("month") << "@pubmed.xml" << 0 << "month"
                               << "Jan";
        QTest::newRow("title") << "@pubmed.xml" << 0 << "title"
                               << "On Tests";
        QTest::newRow("pages") << "@pubmed.xml" << 0 << "pages"
                               << "1-10";
        // Each name is written as last name, comma, blank, first name, and the names are joined by
        // a semicolon without a blank.
        QTest::newRow("authors") << "@pubmed.xml" << 0 << "author"
                                 << "Smith, John;Doe, Ann";
        QTest::newRow("last abstract text stays") << "@pubmed.xml" << 0 << "note"
                                                  << "Results <and> conclusions.";
        // Without volume and issue their labels vanish too. The absent month leaves its separating
        // blank behind, hence the two blanks before 2007.
        QTest::newRow("journal with only a year") << "@pubmed.xml" << 1 << "journal"
                                                  << "Science (  2007 )";
        // The year field takes 2006 from the article date, while the journal text of the same
        // record, checked above, still says 2007.
        QTest::newRow("article date replaces year") << "@pubmed.xml" << 1 << "year"
                                                    << "2006";
        QTest::newRow("article date month") << "@pubmed.xml" << 1 << "month"
                                            << "11";
        // The article date has a year but no month, and the month field ends up present and empty
        // rather than absent.
        QTest::newRow("article date without month empties it") << pubMedArticle << 0 << "month"
                                                               << "";
        // The comma and the blank after the last name stay even when there is no first name to
        // follow.
        QTest::newRow("author without first name") << pubMedArticle << 0 << "author"
                                                   << "Solo, ";
        // An article without a citation still counts as a record, so later articles keep their
        // index; its type is misc.
        QTest::newRow("article of PubmedData only") << pubMedArticle << 1 << "reftype"
                                                    << "misc";
        // An article element is read only inside its set, so as the root it gives no record.
        QTest::newRow("no set") << "<PubmedArticle/>" << 0 << "count"
                                << "0";
    }

    void pubMed()
    {
        QFETCH(QString, text);
        QFETCH(int, index);
        QFETCH(QString, what);
        QFETCH(QString, value);
        QCOMPARE(recordValue(PubMedXMLReader::read(readerText(text)), index, what), value);
    }

    void ris_data()
    {
        addReaderColumns();
        const QString basic = "TY  - JOUR\nAU  - Smith, J.\nAU  - Doe, A.\nTI  - On Tests\nER  -\n";
        QTest::newRow("one record") << basic << 0 << "count"
                                    << "1";
        QTest::newRow("journal type") << basic << 0 << "reftype"
                                      << "article";
        QTest::newRow("authors joined") << basic << 0 << "author"
                                        << "Smith, J.;Doe, A.";
        QTest::newRow("title") << basic << 0 << "title"
                               << "On Tests";
        // The end of the text closes a record too: these four lines hold no ER and still give one.
        QTest::newRow("without end line") << "TY  - JOUR\nAU  - A\nAU  - B\nTI  - T\n"
                                          << 0 << "count"
                                          << "1";
        QTest::newRow("start and end only") << "TY  - JOUR\nER  -\n"
                                            << 0 << "count"
                                            << "1";
        // Two lines without ER give no record, whereas the row above gets one from two lines that
        // end with ER. A text cut off after its first field is thus dropped.
        QTest::newRow("start and one tag") << "TY  - JOUR\nAU  - Smith\n"
                                           << 0 << "count"
                                           << "0";
        QTest::newRow("start and end pages") << "TY  - JOUR\nSP  - 10\nEP  - 20\nER  -" << 0 << "pages"
                                             << "10-20";
        // With no start page the end page stands alone, without a leading dash; with both, 10 and
        // 20 become 10-20.
        QTest::newRow("end page alone") << "TY  - JOUR\nEP  - 20\nER  -" << 0 << "pages"
                                        << "20";
        QTest::newRow("report code is misc") << "TY  - RPRT\nER  -" << 0 << "reftype"
                                             << "misc";
        // Besides the short codes such as JOUR, the written name of a type is understood as well.
        QTest::newRow("type by name") << "TY  - journal article\nER  -" << 0 << "reftype"
                                      << "article";
        QTest::newRow("unknown type is misc") << "TY  - NOPE\nER  -" << 0 << "reftype"
                                              << "misc";
        // A new TY line separates the records, not ER. Early comes before the first TY and Late
        // after the first ER but before the second TY, so both land in record 0.
        QTest::newRow("lines before the start join the first")
            << "AU  - Early\nTY  - BOOK\nER  -\nAU  - Late\nTY  - BOOK\nER  -" << 0 << "author"
            << "Early;Late";
        QTest::newRow("inner blanks simplified")
            << "TY  - JOUR\nTI  -   Many    blanks  \nER  -" << 0 << "title"
            << "Many blanks";
        QTest::newRow("fixture count") << "@references.ris" << 0 << "count"
                                       << "3";
        QTest::newRow("fixture pages") << "@references.ris" << 0 << "pages"
                                       << "1-10";
        QTest::newRow("fixture secondary title to note") << "@references.ris" << 0 << "note"
                                                         << "Journal of Testing";
        QTest::newRow("fixture url") << "@references.ris" << 0 << "url"
                                     << "https://example.org/on-tests";
        QTest::newRow("fixture bracket kept") << "@references.ris" << 1 << "title"
                                              << "(Revised) edition";
        QTest::newRow("fixture short title") << "@references.ris" << 1 << "shorttitle"
                                             << "Revised";
        QTest::newRow("fixture city") << "@references.ris" << 1 << "address"
                                      << "London";
        QTest::newRow("fixture web page") << "@references.ris" << 2 << "reftype"
                                          << "webpage";
        QTest::newRow("fixture access date") << "@references.ris" << 2 << "accessdate"
                                             << "2020-05-17";
        // The fixture mixes lines tagged with a percent sign and lines tagged with two letters;
        // the reader takes both in one pass without being told the form.
        QTest::newRow("percent form count") << "@mixed.ris" << 0 << "count"
                                            << "2";
        QTest::newRow("percent form type") << "@mixed.ris" << 0 << "reftype"
                                           << "article";
        QTest::newRow("percent form author") << "@mixed.ris" << 0 << "author"
                                             << "Smith, J.";
        QTest::newRow("percent form year") << "@mixed.ris" << 0 << "year"
                                           << "2005";
        QTest::newRow("thesis after percent form") << "@mixed.ris" << 1 << "reftype"
                                                   << "phdthesis";
        // Appending fields between other tags, an empty one among them, and thousands of authors.
        const QString mixed = "TY  - JOUR\nAU  - A\nN1  - first\nAU  -\nTI  - T\nAU  - B\nN1  - second\n"
                              "TY  - BOOK\nAU  - C\nER  -\n";
        // The AU line without a value still adds an entry. A, an empty entry and B give A;;B,
        // although note and title lines stand in between.
        QTest::newRow("authors around other tags") << mixed << 0 << "author"
                                                   << "A;;B";
        QTest::newRow("notes around other tags") << mixed << 0 << "note"
                                                 << "first;second";
        // The first record has no ER line, so the second TY is what closes it; C must go to the
        // new record alone.
        QTest::newRow("authors stay with their record") << mixed << 1 << "author"
                                                        << "C";
        // The notes collected for the first record must not reappear in the second, whose note
        // field does not exist at all.
        QTest::newRow("no note in the next record") << mixed << 1 << "note"
                                                    << "<absent>";
        QString manyAuthors = "TY  - JOUR\n";
        QStringList names;
        for (int i = 0; i < 5000; ++i) {
            names << QStringLiteral("Author%1, A.").arg(i);
            manyAuthors += "AU  - " + names.last() + "\n";
        }
        QTest::newRow("many authors") << manyAuthors + "ER  -\n" << 0 << "author" << names.join(';');
    }

    void ris()
    {
        QFETCH(QString, text);
        QFETCH(int, index);
        QFETCH(QString, what);
        QFETCH(QString, value);
        QCOMPARE(recordValue(RISReader::read(readerText(text)), index, what), value);
    }

    // Checks the three helpers that split a line, apart from the record logic. tagOfLine and
    // valueOfLine return what stands at the tag and value positions, and isTagLine says whether
    // the line counts as tagged.
    void risLineParts_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("tagLine");
        // A single blank before the dash is enough here, while the texts of the record tests use
        // two.
        QTest::newRow("ris") << "AU - Smith, J."
                             << "AU"
                             << "Smith, J." << true;
        // In the percent form the sign belongs to the tag, and the value follows without a dash.
        QTest::newRow("percent") << "%A Smith, J."
                                 << "%A"
                                 << "Smith, J." << true;
        QTest::newRow("bracket kept") << "T1 - (Revised)"
                                      << "T1"
                                      << "(Revised)" << true;
        // One character is too short for a tag, so both parts are empty and the line is no tag
        // line.
        QTest::newRow("short line") << "A"
                                    << ""
                                    << "" << false;
        // A bare tag without dash or value still counts as a tag line.
        QTest::newRow("tag only") << "ER"
                                  << "ER"
                                  << "" << true;
        // The line is split like any other, into au and x, and only isTagLine turns it down. A
        // caller must ask isTagLine before trusting the two parts.
        QTest::newRow("lower-case tag") << "au - x"
                                        << "au"
                                        << "x" << false;
    }

    void risLineParts()
    {
        QFETCH(QString, line);
        QFETCH(QString, tag);
        QFETCH(QString, value);
        QFETCH(bool, tagLine);
        QCOMPARE(RISReader::tagOfLine(line), tag);
        QCOMPARE(RISReader::valueOfLine(line), value);
        QCOMPARE(RISReader::isTagLine(line), tagLine);
    }

    void msXml_data()
    {
        addReaderColumns();
        QTest::newRow("fixture count") << "@sources.xml" << 0 << "count"
                                       << "3";
        QTest::newRow("prefixed source type") << "@sources.xml" << 0 << "reftype"
                                              << "article";
        QTest::newRow("tag") << "@sources.xml" << 0 << "tag"
                             << "Smi05";
        // The braces and the upper-case letters survive, since the value is kept as it is written
        // in the file.
        QTest::newRow("guid kept as text") << "@sources.xml" << 0 << "id"
                                           << "{5A3C2B1E-0F4D-4C6B-9E8A-7D6C5B4A3F21}";
        // The parts of a name are joined by bare commas and the persons by a semicolon and a
        // blank. The second person has no middle part, and that leaves no double comma.
        QTest::newRow("persons") << "@sources.xml" << 0 << "author"
                                 << "Smith,Q,John; Doe,Ann";
        // Some elements of the format are passed over. The journal name here and the city below
        // must leave their fields absent, not empty.
        QTest::newRow("journal name not read") << "@sources.xml" << 0 << "journal"
                                               << "<absent>";
        QTest::newRow("editor") << "@sources.xml" << 1 << "editor"
                                << "Green,Dan";
        QTest::newRow("city not read") << "@sources.xml" << 1 << "address"
                                       << "<absent>";
        QTest::newRow("edition") << "@sources.xml" << 1 << "edition"
                                 << "2";
        QTest::newRow("internet site") << "@sources.xml" << 2 << "reftype"
                                       << "webpage";
        QTest::newRow("url") << "@sources.xml" << 2 << "url"
                             << "https://example.org/page";
        // The name of the source element must match in case, so three of the four source-like
        // elements count.
        QTest::newRow("lower-case source skipped") << msSources << 0 << "count"
                                                   << "3";
        // A type that is not known replaces the default by one without a name. A source with no
        // type element at all keeps misc, as the last msSources row shows.
        QTest::newRow("unknown source type") << msSources << 0 << "reftype"
                                             << "";
        // Unlike the source element itself, the elements inside it are found whatever their case:
        // TITLE fills the title, and sourcetype sets the type in the film row.
        QTest::newRow("upper-case element") << msSources << 0 << "title"
                                            << "Loud";
        QTest::newRow("film") << msSources << 1 << "reftype"
                              << "film";
        QTest::newRow("no source type stays misc") << msSources << 2 << "reftype"
                                                   << "misc";
        // The prefix b is never bound to a namespace, so the text yields nothing, although the
        // element names would fit.
        QTest::newRow("undeclared prefix") << "<b:Sources><b:Source/></b:Sources>" << 0 << "count"
                                           << "0";
    }

    void msXml()
    {
        QFETCH(QString, text);
        QFETCH(int, index);
        QFETCH(QString, what);
        QFETCH(QString, value);
        QCOMPARE(recordValue(MSXmlBibliographyReader::read(readerText(text)), index, what), value);
    }

    void msXmlSingleSource()
    {
        const QString alone = "<b:Source xmlns:b=\"urn:x\"><b:Title>Alone</b:Title></b:Source>";
        const BibRefStruct one = MSXmlBibliographyReader::referenceFromSourceXml(alone);
        // The source names no type, so it stays misc, the same as in a list of sources.
        QCOMPARE(one.refType(), int(BibUtils::RefTypeMisc));
        QCOMPARE(one.fieldValue(BibUtils::FieldTitle).toString(), QStringLiteral("Alone"));
        // canRead takes a file of one source, so reading it must not give nothing.
        QVERIFY(MSXmlBibliographyReader::canRead(alone));
        const QList<BibRefStruct> read = MSXmlBibliographyReader::read(alone);
        // The size is compared first because first() below needs a record to be there.
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.first().refType(), int(BibUtils::RefTypeMisc));
        QCOMPARE(read.first().fieldValue(BibUtils::FieldTitle).toString(), QStringLiteral("Alone"));
        // The root has to be the source itself. Given a whole list, referenceFromSourceXml does
        // not look inside it for a source.
        const BibRefStruct none
            = MSXmlBibliographyReader::referenceFromSourceXml("<Sources><Source/></Sources>");
        // The caller gets no exception in this case, but a record of type 0 without a single
        // field.
        QCOMPARE(none.refType(), 0);
        QVERIFY(none.fieldKeys().isEmpty());
    }

    // Which reader recognises each fixture: every one only its own (and none a text that is not XML).
    void canRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("readers");
        QTest::newRow("endnote") << "@endnote.xml"
                                 << "endnote";
        QTest::newRow("pubmed") << "@pubmed.xml"
                                << "pubmed";
        QTest::newRow("ris") << "@references.ris"
                             << "ris";
        QTest::newRow("percent form") << "@mixed.ris"
                                      << "ris";
        QTest::newRow("office") << "@sources.xml"
                                << "msxml";
        // The namespace may be declared without a prefix, and an empty source is enough to be
        // recognised.
        QTest::newRow("single office source") << "<Source xmlns=\"urn:x\"/>"
                                              << "msxml";
        // Here canRead is stricter than read, which does take a single record as the root.
        QTest::newRow("record without records") << "<record/>"
                                                << "";
        // The set must be the root element; finding it further down is not enough.
        QTest::newRow("set not at the top") << "<x><PubmedArticleSet/></x>"
                                            << "";
        QTest::newRow("records not well-formed") << "<records>"
                                                 << "";
        QTest::newRow("entity bomb") << "@entities.xml"
                                     << "";
        // Nesting beyond the bound is refused by each of the readers, so the expected list is
        // empty.
        QTest::newRow("too deep") << "@deep.xml"
                                  << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void canRead()
    {
        QFETCH(QString, text);
        QFETCH(QString, readers);
        const QString input = readerText(text);
        QStringList found;
        // Each reader is asked and the answers are collected in a fixed order, so a text claimed
        // by two readers fails with both names in the message.
        if (EndNoteXMLReader::canRead(input))
            found << "endnote";
        if (PubMedXMLReader::canRead(input))
            found << "pubmed";
        if (RISReader::canRead(input))
            found << "ris";
        if (MSXmlBibliographyReader::canRead(input))
            found << "msxml";
        QCOMPARE(found.join(QLatin1Char(',')), readers);
    }

    // A document type that declares entities, or nesting past the readers' bound, reads as nothing.
    void hostileXmlReadsAsNoRecords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("entity bomb") << "@entities.xml";
        QTest::newRow("too deep") << "@deep.xml";
        // The entity is declared but never used: the declaration alone is enough for the set to be
        // refused.
        QTest::newRow("internal entity in a set")
            << "<!DOCTYPE s [<!ENTITY e \"x\">]><PubmedArticleSet><PubmedArticle/></PubmedArticleSet>";
    }

    void hostileXmlReadsAsNoRecords()
    {
        QFETCH(QString, text);
        const QString input = readerText(text);
        // An unreadable fixture would arrive here as an empty text, and the three checks below
        // would pass without testing anything.
        QVERIFY(!input.isEmpty());
        // Each text goes through all three XML readers, whatever its root element is. The RIS
        // reader is left out because it does not parse XML.
        QVERIFY(EndNoteXMLReader::read(input).isEmpty());
        QVERIFY(PubMedXMLReader::read(input).isEmpty());
        QVERIFY(MSXmlBibliographyReader::read(input).isEmpty());
    }

    void overlongRisTextIsRefused()
    {
        // A complete record stands in front, and the same two lines alone give one record in the
        // RIS table. Followed by maxTextLength blanks the text is 17 characters too long and is
        // refused as a whole, not cut at the limit.
        QString text = QStringLiteral("TY  - JOUR\nER  -\n");
        text += QString(RISReader::maxTextLength, QLatin1Char(' '));
        QVERIFY(!RISReader::canRead(text));
        QVERIFY(RISReader::read(text).isEmpty());
    }

    // Damaged copies of every fixture: no reader may crash, hang or trip the sanitizers.
    void mutatedFixturesAreSafe()
    {
        // The fixed seed repeats the same damage on each run, so a failure can be reproduced.
        QRandomGenerator random(20261215);
        const QStringList fixtures { "endnote.xml", "pubmed.xml", "references.ris", "mixed.ris",
            "sources.xml" };
        for (const QString &name : fixtures) {
            const QByteArray original = readerText("@" + name).toUtf8();
            // Guards against a fixture that could not be read, which would leave nothing to
            // damage.
            QVERIFY(!original.isEmpty());
            for (int round = 0; round < 150; ++round) {
                // Each round starts again from the intact bytes, so damage does not pile up. The
                // damage is done to UTF-8 bytes, and fromUtf8 puts replacement characters where a
                // sequence is no longer valid.
                const QString text = QString::fromUtf8(mutatedBytes(original, random));
                // The results are dropped on purpose, since no particular answer can be expected
                // of damaged text. Each reader also gets the fixtures of the other formats, 750
                // texts in all from 5 files and 150 rounds.
                EndNoteXMLReader::canRead(text);
                EndNoteXMLReader::read(text);
                PubMedXMLReader::canRead(text);
                PubMedXMLReader::read(text);
                RISReader::read(text);
                MSXmlBibliographyReader::read(text);
                MSXmlBibliographyReader::referenceFromSourceXml(text);
            }
        }
    }
};

QTEST_MAIN(TestBibReaders)
#include "tst_bibreaders.moc"
