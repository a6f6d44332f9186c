/*
 * Turns the XML of an Office bibliography into reference records, and holds the two tables that
 * tie element names to fields and source-type names to types. The text is parsed into a node tree
 * whose top element decides between a list and a single source. readSource then sorts the children
 * of a source into plain fields, the source type and contributors, the last going down through
 * readContributors and nameList to personName. Nothing is kept between calls, and a failed parse
 * gives an empty result.
 */
#include "io/foreign/msxmlbibliographyreader.h"

#include "io/foreign/bibxmltree.h"
#include "references/model/bibrefstruct.h"
#include "references/model/bibutils.h"

#include <QStringList>

namespace Velto::Persistence {

using namespace BibRefLib::BibUtils;

namespace {

struct MsBibFieldRow
{
    const char *element;
    int field;
};

// Searched both ways: by name in any case when reading, by field when writing, where the spelling
// given here is what goes into the file. Author, editor and translator have no row because they
// are nested elements, which readSource and the writer handle apart.
const MsBibFieldRow msBibFields[] = {
    { "Tag", FieldTag },
    { "Guid", FieldId },
    { "Title", FieldTitle },
    { "Year", FieldYear },
    { "Volume", FieldVolume },
    { "NumberVolumes", FieldNumber },
    { "ShortTitle", FieldShortTitle },
    { "StandardNumber", FieldStandardNumber },
    { "Publisher", FieldPublisher },
    { "Pages", FieldPages },
    { "Edition", FieldEdition },
    { "Comments", FieldNote },
    { "Medium", FieldMedium },
    { "URL", FieldUrl },
    { "DOI", FieldDoi },
};

// Several names may share a type, so a name need not survive a round trip:
// "DocumentFromInternetSite" is read as RefTypeWebPage, which is written back as "InternetSite".
struct MsBibTypeRow
{
    const char *sourceType;
    int type;
};

// The first row of a type gives the name the writer uses.
const MsBibTypeRow msBibTypes[] = {
    { "Art", RefTypeArtwork },
    { "Book", RefTypeBook },
    { "BookSection", RefTypeBookSection },
    { "JournalArticle", RefTypeArticle },
    { "ArticleInAPeriodical", RefTypeArticle },
    { "ConferenceProceedings", RefTypeProceedingsArticle },
    { "Report", RefTypeTechReport },
    { "InternetSite", RefTypeWebPage },
    { "DocumentFromInternetSite", RefTypeWebPage },
    { "ElectronicSource", RefTypeElectronicArticle },
    { "SoundRecording", RefTypeMisc },
    { "Performance", RefTypeMisc },
    { "Film", RefTypeFilm },
    { "Interview", RefTypeMisc },
    { "Patent", RefTypeMisc },
    { "Case", RefTypeMisc },
    { "Miscellaneous", RefTypeMisc },
};

bool msBibIs(const BibXmlNode *element, const char *lowerName)
{
    return element->name.compare(QLatin1String(lowerName), Qt::CaseInsensitive) == 0;
}

// Trimmed because the line breaks and indents of a formatted file would otherwise end up in the
// field values and keep a type name from matching its row.
QString msBibText(const BibXmlNode *element)
{
    return element->allText().trimmed();
}

// The reference of one "Source" element, of the general type until its own type is read.
BibRefLib::BibRefStruct msSourceRecord(const BibXmlNode &source)
{
    BibRefLib::BibRefStruct record;
    record.setRefType(RefTypeMisc);
    MSXmlBibliographyReader::readSource(source, record);
    return record;
}

} // namespace

bool MSXmlBibliographyReader::canRead(const QString &text)
{
    bool found = false;
    // Depth 1 is the top-level element, so a "source" deeper inside some other format does not
    // count. The result of the scan is needed as well: the right name at the top is not enough if
    // the rest of the text is not well-formed.
    const bool ok = scanBibXml(text, true, [&found](const QStringRef &name, int depth) {
        if (depth == 1
            && (name.compare(QLatin1String("source"), Qt::CaseInsensitive) == 0
                || name.compare(QLatin1String("sources"), Qt::CaseInsensitive) == 0))
            found = true;
    });
    return ok && found;
}

QList<BibRefLib::BibRefStruct> MSXmlBibliographyReader::read(const QString &text)
{
    QList<BibRefLib::BibRefStruct> records;
    BibXmlNode root;
    if (!parseBibXml(text, true, root))
        return records;
    for (const BibXmlNode *top : root.elements()) {
        if (msBibIs(top, "sources")) {
            records = readSources(*top);
        } else if (msBibIs(top, "source")) {
            // A file of one source is recognised as this format, so it must not import as nothing.
            records = { msSourceRecord(*top) };
        }
    }
    return records;
}

BibRefLib::BibRefStruct MSXmlBibliographyReader::referenceFromSourceXml(const QString &text)
{
    BibRefLib::BibRefStruct record;
    BibXmlNode root;
    if (!parseBibXml(text, true, root))
        return record;
    const std::vector<const BibXmlNode *> top = root.elements();
    if (top.empty() || !msBibIs(top.front(), "source"))
        return record;
    return msSourceRecord(*top.front());
}

QList<BibRefLib::BibRefStruct> MSXmlBibliographyReader::readSources(const BibXmlNode &sources)
{
    QList<BibRefLib::BibRefStruct> records;
    for (const BibXmlNode *source : sources.elements()) {
        if (source->name != QLatin1String("Source"))
            continue;
        records.append(msSourceRecord(*source));
    }
    return records;
}

void MSXmlBibliographyReader::readSource(const BibXmlNode &source, BibRefLib::BibRefStruct &record)
{
    // NoField is 0, so a name without a row falls through to the two special cases, and a name
    // that is neither is passed over. A child "Author" gets as far as readContributors only
    // because the field table has no row for it.
    for (const BibXmlNode *child : source.elements()) {
        // Kept as text, as Office wrote it: the Guid and URL are not converted.
        if (const int field = fieldFromElementName(child->name))
            record.setFieldValue(field, msBibText(child), true);
        else if (msBibIs(child, "sourcetype"))
            record.setRefType(refTypeFromSourceType(msBibText(child)));
        else if (msBibIs(child, "author"))
            readContributors(*child, record);
    }
}

void MSXmlBibliographyReader::readContributors(const BibXmlNode &author, BibRefLib::BibRefStruct &record)
{
    // The same name appears on two levels: the outer "Author" groups the roles, and an "Author"
    // inside it is the role of that name. Other roles are skipped.
    for (const BibXmlNode *role : author.elements()) {
        if (msBibIs(role, "author"))
            record.setFieldValue(FieldAuthor, nameList(*role), true);
        else if (msBibIs(role, "editor"))
            record.setFieldValue(FieldEditor, nameList(*role), true);
        else if (msBibIs(role, "translator"))
            record.setFieldValue(FieldTranslator, nameList(*role), true);
    }
}

QString MSXmlBibliographyReader::nameList(const BibXmlNode &role)
{
    QString names;
    for (const BibXmlNode *list : role.elements()) {
        if (!msBibIs(list, "namelist"))
            continue;
        QStringList persons;
        for (const BibXmlNode *person : list->elements()) {
            if (msBibIs(person, "person"))
                persons.append(personName(*person));
        }
        // Assigned rather than appended, so a later list replaces an earlier one. The persons Doe,
        // Jane and Roe, Max give "Doe,Jane; Roe,Max", which the writer's writeNameList takes apart
        // again at ";" and ",".
        names = persons.join(QLatin1String("; "));
    }
    return names;
}

QString MSXmlBibliographyReader::personName(const BibXmlNode &person)
{
    QString first;
    QString middle;
    QString last;
    for (const BibXmlNode *part : person.elements()) {
        if (msBibIs(part, "first"))
            first = msBibText(part);
        else if (msBibIs(part, "middle"))
            middle = msBibText(part);
        else if (msBibIs(part, "last"))
            last = msBibText(part);
    }
    QStringList parts;
    // This order is the one writeNameList expects: last "Doe", middle "Q" and first "Jane" give
    // "Doe,Q,Jane". Without the middle name the result is "Doe,Jane", which is read there as last
    // and first name.
    for (const QString &part : { last, middle, first }) {
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QLatin1Char(','));
}

int MSXmlBibliographyReader::refTypeFromSourceType(const QString &text)
{
    const QString lower = text.toLower();
    for (const MsBibTypeRow &row : msBibTypes) {
        if (QString::fromLatin1(row.sourceType).toLower() == lower)
            return row.type;
    }
    // An unknown name replaces the general type that msSourceRecord began with. RefTypeMisc stays
    // only when the source has no "SourceType" element at all.
    return NoRefType;
}

int MSXmlBibliographyReader::fieldFromElementName(const QString &name)
{
    const QString lower = name.toLower();
    for (const MsBibFieldRow &row : msBibFields) {
        if (QString::fromLatin1(row.element).toLower() == lower)
            return row.field;
    }
    return NoField;
}

QString MSXmlBibliographyReader::sourceTypeName(int type)
{
    // The film type is shared by films and film stills.
    if (type == RefTypeFilmStill)
        type = RefTypeFilm;
    for (const MsBibTypeRow &row : msBibTypes) {
        if (row.type == type)
            return QString::fromLatin1(row.sourceType);
    }
    return QStringLiteral("Miscellaneous");
}

QString MSXmlBibliographyReader::elementNameOfField(int field)
{
    for (const MsBibFieldRow &row : msBibFields) {
        if (row.field == field)
            return QString::fromLatin1(row.element);
    }
    return QString();
}

} // namespace Velto::Persistence
