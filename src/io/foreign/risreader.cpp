/*
 * Recognises RIS text, in its two-letter and its "%" tag form, and turns it into reference
 * records. canRead() and read() use the same length limit, line clean-up and format check, so they
 * agree on what is acceptable. read() then makes one pass over the lines: a start tag closes the
 * record before it and opens the next, and the tag table decides which field other lines go to.
 * Appending fields and the two page numbers are held outside the record while it is being read, so
 * they must be stored or cleared at each record change.
 */
#include "io/foreign/risreader.h"

#include "references/model/bibrefstruct.h"
#include "references/model/bibutils.h"

#include <QDate>
#include <QMap>
#include <QStringList>

namespace Velto::Persistence {

using namespace BibRefLib::BibUtils;

namespace {

// The table is searched from the top and the first match decides. "%T" stands in two rows, which
// is harmless only as long as both name the same field.
struct RisTagRow
{
    // Exactly two characters in the case shown: lines are matched by their first two characters,
    // and the comparison is case-sensitive.
    const char *tag;
    // The "%" tag of the older form; null when there is none.
    const char *alternative;
    int field;
};

// Tags without a field are known (they count as tag lines) but not read.
const RisTagRow risTags[] = {
    { "TY", "%0", NoField },
    { "ER", "%~", NoField },
    { "AU", "%A", FieldAuthor },
    { "A2", nullptr, FieldAuthor },
    { "A3", nullptr, FieldAuthor },
    { "A4", nullptr, FieldAuthor },
    { "TA", nullptr, FieldAuthor },
    { "AB", "%X", FieldNote },
    { "N1", nullptr, FieldNote },
    { "T2", nullptr, FieldNote },
    { "T3", nullptr, FieldNote },
    { "T1", "%T", FieldTitle },
    { "TI", "%T", FieldTitle },
    { "ST", nullptr, FieldShortTitle },
    { "TT", nullptr, FieldTitle },
    { "AD", nullptr, FieldAddress },
    { "CY", "%C", FieldAddress },
    { "DA", "%D", FieldYear },
    { "PY", nullptr, FieldYear },
    { "SP", nullptr, FieldPages },
    { "EP", nullptr, FieldPages },
    { "ET", nullptr, FieldEdition },
    { "IS", nullptr, FieldNumber },
    { "M1", nullptr, FieldNumber },
    { "JO", nullptr, FieldJournal },
    { "J2", nullptr, FieldJournal },
    { "M3", nullptr, FieldReportType },
    { "VL", nullptr, FieldVolume },
    { "NV", nullptr, FieldVolume },
    { "PB", "%I", FieldPublisher },
    { "SN", nullptr, FieldEprint },
    { "UR", nullptr, FieldUrl },
    { "Y2", nullptr, FieldAccessDate },
    { "AN", nullptr, NoField },
    { "C1", nullptr, NoField },
    { "C2", nullptr, NoField },
    { "C3", nullptr, NoField },
    { "C4", nullptr, NoField },
    { "C5", nullptr, NoField },
    { "C6", nullptr, NoField },
    { "C7", nullptr, NoField },
    { "C8", nullptr, NoField },
    { "CA", nullptr, NoField },
    { "CN", nullptr, NoField },
    { "DB", nullptr, NoField },
    { "DO", nullptr, NoField },
    { "DP", nullptr, NoField },
    { "KW", "%K", NoField },
    { "L1", nullptr, NoField },
    { "L4", nullptr, NoField },
    { "LA", nullptr, NoField },
    { "LB", nullptr, NoField },
    { "OP", nullptr, NoField },
    { "RI", nullptr, NoField },
    { "RN", nullptr, NoField },
    { "RP", nullptr, NoField },
    { "SE", nullptr, NoField },
};

// A start line may carry either the code or the name; both are compared without regard to case.
struct RisTypeRow
{
    const char *code;
    const char *name;
    int type;
};

// A row with the miscellaneous type gives the same result as no row at all, since that is also the
// fallback of refTypeFromName(). Only the other rows change what is read.
const RisTypeRow risTypes[] = {
    { "ABST", "Abstract", RefTypeArticle },
    { "ADVS", "Audiovisual material", RefTypeMisc },
    { "AGGR", "Aggregated database", RefTypeMisc },
    { "ANCIENT", "Ancient text", RefTypeMisc },
    { "ART", "Art work", RefTypeMisc },
    { "BILL", "Bill/Resolution", RefTypeMisc },
    { "BLOG", "Blog", RefTypeMisc },
    { "BOOK", "Whole book", RefTypeBook },
    { "CASE", "Case", RefTypeMisc },
    { "CHAP", "Book chapter", RefTypeBookSection },
    { "CHART", "Chart", RefTypeMisc },
    { "CLSWK", "Classical work", RefTypeMisc },
    { "COMP", "Computer program", RefTypeMisc },
    { "CONF", "Conference proceeding", RefTypeProceedings },
    { "CPAPER", "Conference paper", RefTypeProceedingsArticle },
    { "CTLG", "Catalog", RefTypeMisc },
    { "DATA", "Data file", RefTypeMisc },
    { "DBASE", "Online database", RefTypeMisc },
    { "DICT", "Dictionary", RefTypeMisc },
    { "EBOOK", "Electronic Book", RefTypeElectronicArticle },
    { "ECHAP", "Electronic Book Section", RefTypeElectronicArticle },
    { "EDBOOK", "Edited Book", RefTypeElectronicArticle },
    { "EJOUR", "Electronic Article", RefTypeElectronicArticle },
    { "ELEC", "Web Page", RefTypeWebPage },
    { "ENCYC", "Encyclopedia", RefTypeMisc },
    { "EQUA", "Equation", RefTypeMisc },
    { "FIGURE", "Figure", RefTypeMisc },
    { "GEN", "Generic", RefTypeMisc },
    { "GOVDOC", "Government document", RefTypeMisc },
    { "GRANT", "Grant", RefTypeMisc },
    { "HEAR", "Hearing", RefTypeMisc },
    { "ICOMM", "Internet communication", RefTypeMisc },
    { "INPR", "In press", RefTypeMisc },
    { "JFULL", "Journal (full)", RefTypeMisc },
    { "JOUR", "Journal article", RefTypeArticle },
    { "LEGAL", "Legal rule or regulation", RefTypeMisc },
    { "MANSCPT", "Manuscript", RefTypeManual },
    { "MAP", "Map", RefTypeMisc },
    { "MGZN", "Magazine article", RefTypeArticle },
    { "MPCT", "Motion picture", RefTypeMisc },
    { "MULTI", "Online multimedia", RefTypeMisc },
    { "MUSIC", "Music score", RefTypeMisc },
    { "NEWS", "Newspaper", RefTypeMisc },
    { "PAMP", "Pamphlet", RefTypeMisc },
    { "PAT", "Patent", RefTypeMisc },
    { "PCOMM", "Personal communication", RefTypeUnpublished },
    { "RPRT", "Report", RefTypeMisc },
    { "SER", "Serial publication", RefTypeMisc },
    { "SLIDE", "Slide", RefTypeMisc },
    { "SOUND", "Sound recording", RefTypeMisc },
    { "STAND", "Standard", RefTypeMisc },
    { "STAT", "Statute", RefTypeMisc },
    { "THES", "Thesis/Dissertation", RefTypePhdThesis },
    { "UNPB", "Unpublished work", RefTypeUnpublished },
    { "VIDEO", "Video recording", RefTypeMisc },
};

bool risIsStart(const QString &tag)
{
    return tag == QLatin1String("TY") || tag == QLatin1String("%0");
}

// Used only to recognise the format. read() does not act on end tags; a record runs until the next
// start tag or the end of the text.
bool risIsEnd(const QString &tag)
{
    return tag == QLatin1String("ER") || tag == QLatin1String("%~");
}

// The fields whose second value in one record is appended to the first.
bool risAppends(int field)
{
    return field == FieldAuthor || field == FieldNote || field == FieldTitle;
}

QStringList risLines(const QString &text)
{
    // simplified() trims each line and folds inner whitespace to single spaces, so "TY  - JOUR"
    // with a carriage return at its end becomes "TY - JOUR". Indented tags thereby move to the
    // start of the line, where tagOfLine() looks for them. Runs of spaces inside values are folded
    // as well.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = line.simplified();
    return lines;
}

// The pages of a record come from a start and an end page: "10-20", or the one that is there.
QString risPages(const QString &start, const QString &end)
{
    // When both are empty this returns the empty end page, so the result is empty too.
    if (start.isEmpty() || end.isEmpty())
        return start.isEmpty() ? end : start;
    return start + QLatin1Char('-') + end;
}

// RIS writes dates as "2020/05/17" (with an optional trailing part after a further "/") and many
// programs as "2020-05-17"; the text date form stays the first choice.
QDate risDate(const QString &value)
{
    // Each form is tried only if the one before failed. In the last, section() keeps the first
    // three parts, so "2020/05/17/spring" is read as "2020/05/17". An incomplete date such as
    // "2020///" stays invalid, which tells the caller to store the text as it stands.
    QDate date = QDate::fromString(value, Qt::TextDate);
    if (!date.isValid())
        date = QDate::fromString(value, Qt::ISODate);
    if (!date.isValid())
        date = QDate::fromString(value.section(QLatin1Char('/'), 0, 2), QStringLiteral("yyyy/MM/dd"));
    return date;
}

// A start tag, and an end tag or at least three lines with a known tag.
bool risLinesLookLikeRis(const QStringList &lines)
{
    // Start and end lines are in the tag table and count here too, so a start tag with two more
    // tag lines reaches three. The count runs over the whole text, not per record.
    int tagLines = 0;
    bool start = false;
    bool end = false;
    for (const QString &line : lines) {
        if (line.size() < 2)
            continue;
        if (RISReader::isTagLine(line))
            ++tagLines;
        const QString tag = RISReader::tagOfLine(line);
        start = start || risIsStart(tag);
        end = end || risIsEnd(tag);
    }
    // Tags are judged by two characters alone, so ordinary lines can count by chance; a start tag
    // is therefore required in every case. Its position relative to the end tag is not checked.
    return start && (end || tagLines >= 3);
}

} // namespace

bool RISReader::canRead(const QString &text)
{
    // The length is tested first, so that an oversized text is not split into lines at all.
    return text.size() <= maxTextLength && risLinesLookLikeRis(risLines(text));
}

QList<BibRefLib::BibRefStruct> RISReader::read(const QString &text)
{
    QList<BibRefLib::BibRefStruct> records;
    // The checks of canRead() are repeated, so read() can be called on its own; text it does not
    // accept gives an empty list.
    if (text.size() > maxTextLength)
        return records;
    const QStringList lines = risLines(text);
    if (!risLinesLookLikeRis(lines))
        return records;
    BibRefLib::BibRefStruct record;
    // Keeps the first start tag from storing a record before there is one.
    bool started = false;
    QString startPage;
    QString endPage;
    // The appending fields are gathered here and stored once per record: appending to the stored value
    // copied the whole value at every line, which took minutes for a record of many thousand authors.
    QMap<int, QString> appended;
    const auto storeAppended = [&record, &appended] {
        for (auto it = appended.cbegin(); it != appended.cend(); ++it)
            record.setFieldFromString(it.key(), it.value(), true);
        // Without this the next record would inherit the authors, notes and titles of this one.
        appended.clear();
    };
    for (const QString &line : lines) {
        const QString tag = tagOfLine(line);
        if (risIsStart(tag)) {
            if (started) {
                // The gathered values must enter the record before it is copied to the list, and
                // the reset has to come after that. The page numbers are cleared too, or a record
                // with only an end page would take over the previous start page.
                storeAppended();
                records.append(record);
                record = BibRefLib::BibRefStruct();
                startPage.clear();
                endPage.clear();
            }
            started = true;
            // The start tags have no field in the table, so the line is finished at the check
            // below.
            record.setRefType(refTypeFromName(valueOfLine(line)));
        }
        const int field = fieldForTag(tag);
        // Also drops lines that begin with no known tag, so text wrapped onto a line of its own is
        // not added to the value before it.
        if (field == NoField)
            continue;
        QString value = valueOfLine(line);
        // The range is rebuilt at each page line, so either order works: SP 10 stores "10" and a
        // following EP 20 stores "10-20"; with EP first it is "20" and then "10-20".
        if (field == FieldPages) {
            (tag == QLatin1String("EP") ? endPage : startPage) = value;
            value = risPages(startPage, endPage);
        } else if (risAppends(field)) {
            // Values are gathered by field, not by tag, so AU and A2 lines end up in one author
            // list: "Last, First" and "Other, Name" become "Last, First;Other, Name". An empty
            // first value is replaced, which avoids a leading ";".
            const auto present = appended.find(field);
            if (present == appended.end() || present->isEmpty())
                appended.insert(field, value);
            else
                present->append(QLatin1Char(';') + value);
            continue;
        }
        // Only the access date is parsed. Every other field gets an invalid date here and so takes
        // the text branch, the year included; an access date that cannot be parsed does the same.
        const QDate date = field == FieldAccessDate ? risDate(value) : QDate();
        if (date.isValid())
            record.setFieldDate(field, date, true);
        else
            record.setFieldFromString(field, value, true);
    }
    // No start tag follows the last record, so it has to be stored here.
    if (started) {
        storeAppended();
        records.append(record);
    }
    return records;
}

QString RISReader::tagOfLine(const QString &line)
{
    // Gives the first two characters whatever they are; whether they form a tag is for the table
    // lookups to decide.
    return line.size() < 2 ? QString() : line.left(2);
}

QString RISReader::valueOfLine(const QString &line)
{
    if (line.size() < 3)
        return QString();
    // Skips the tag and one separator. "TY - JOUR" leaves "- JOUR" and then "JOUR", while "%T Some
    // title" has no hyphen and is complete at once. Only one hyphen is removed, so "AB - -5
    // degrees" keeps its minus sign.
    QString value = line.mid(3);
    int i = 0;
    while (i < value.size() && value.at(i).isSpace())
        ++i;
    if (i < value.size() && value.at(i) == QLatin1Char('-')) {
        ++i;
        while (i < value.size() && value.at(i).isSpace())
            ++i;
    }
    return value.mid(i);
}

// Differs from fieldForTag() in that a known tag without a field, such as "KW", still counts;
// there it cannot be told from an unknown one.
bool RISReader::isTagLine(const QString &line)
{
    const QString tag = tagOfLine(line);
    if (tag.isEmpty())
        return false;
    for (const RisTagRow &row : risTags) {
        if (tag == QLatin1String(row.tag) || (row.alternative && tag == QLatin1String(row.alternative)))
            return true;
    }
    return false;
}

int RISReader::fieldForTag(const QString &tag)
{
    if (tag.isEmpty())
        return NoField;
    for (const RisTagRow &row : risTags) {
        if (tag == QLatin1String(row.tag) || (row.alternative && tag == QLatin1String(row.alternative)))
            return row.field;
    }
    return NoField;
}

int RISReader::refTypeFromName(const QString &value)
{
    // The whole value has to match a code or a name. "JOUR" and "Journal Article" both give the
    // article type, and "Book" matches through the code although the name in that row is "Whole
    // book". An empty or unknown value falls through to miscellaneous.
    const QString lower = value.toLower();
    for (const RisTypeRow &row : risTypes) {
        if (QString::fromLatin1(row.code).toLower() == lower
            || QString::fromLatin1(row.name).toLower() == lower)
            return row.type;
    }
    return RefTypeMisc;
}

} // namespace Velto::Persistence
