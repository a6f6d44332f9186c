/*
 * Converts EndNote XML into references by walking a parsed node tree. One recursion finds the
 * record elements; a second one descends through each record, matches element names against a
 * table and fills the fields, so wrapper elements need no handling of their own. Author names
 * travel through that second recursion by reference and are stored after it ends.
 */
#include "io/foreign/endnotexmlreader.h"

#include "io/foreign/bibxmltree.h"
#include "references/model/bibrefstruct.h"
#include "references/model/bibutils.h"

namespace Velto::Persistence {

using namespace BibRefLib::BibUtils;

namespace {

struct EndNoteTypeRow
{
    const char *name;
    int type;
};

// Several names may share a type: "Edited Book" and "Electronic Book" both become books. Names are
// matched whole, so "Book Section" never falls into the "Book" row.
const EndNoteTypeRow endNoteTypes[] = {
    { "Book", RefTypeBook },
    { "Book Section", RefTypeBookPart },
    { "Conference Paper", RefTypeProceedingsArticle },
    { "Conference Proceedings", RefTypeProceedings },
    { "Edited Book", RefTypeBook },
    { "Electronic Article", RefTypeElectronicArticle },
    { "Electronic Book", RefTypeBook },
    { "Journal Article", RefTypeArticle },
    { "Newspaper Article", RefTypeArticle },
    { "Report", RefTypeTechReport },
    { "Thesis", RefTypePhdThesis },
    { "Unpublished Work", RefTypeUnpublished },
};

struct EndNoteFieldRow
{
    const char *element;
    int field;
};

const EndNoteFieldRow endNoteFields[] = {
    { "title", FieldTitle },
    { "year", FieldYear },
    { "month", FieldMonth },
    { "volume", FieldVolume },
    { "pages", FieldPages },
    { "publisher", FieldPublisher },
    { "note", FieldNote },
};

void readEndNoteElement(
    const BibXmlNode &node, BibRefLib::BibRefStruct &record, QString &authors, bool &authorFound)
{
    if (!node.isElement())
        return;
    // The whole element name must match, so "titles" does not set the title; the recursion below
    // reaches the "title" inside it. Text is taken with all wrappers removed.
    for (const EndNoteFieldRow &row : endNoteFields) {
        if (node.name == QLatin1String(row.element))
            record.setFieldFromString(row.field, node.allText().trimmed(), true);
    }
    if (node.name == QLatin1String("author")) {
        const QString name = node.allText().trimmed();
        // "Ann" followed by "Bo" gives "Ann; Bo". While the list is still empty no separator is
        // written, so an empty first author leaves no leading "; ".
        if (authors.isEmpty())
            authors = name;
        else
            authors += QLatin1String("; ") + name;
        authorFound = true;
    } else if (node.name == QLatin1String("ref-type")) {
        // parseBibXml put the "name" attribute in the element's text.
        record.setRefType(EndNoteXMLReader::refTypeFromName(node.text));
    }
    for (const BibXmlNode &child : node.children)
        readEndNoteElement(child, record, authors, authorFound);
}

void collectEndNoteRecords(const BibXmlNode &node, QList<BibRefLib::BibRefStruct> &records)
{
    for (const BibXmlNode &child : node.children) {
        if (!child.isElement())
            continue;
        if (child.name == QLatin1String("record")) {
            BibRefLib::BibRefStruct record;
            // Set before reading, so a record without a ref-type element still has a type.
            record.setRefType(RefTypeMisc);
            // This reads the entire subtree, so a record nested in another also contributes its
            // values to the outer reference.
            EndNoteXMLReader::readElement(child, record);
            records.append(record);
        }
        // Below a record too: every "record" element is one reference, wherever it is.
        collectEndNoteRecords(child, records);
    }
}

} // namespace

bool EndNoteXMLReader::canRead(const QString &text)
{
    bool found = false;
    // The flag alone is not enough: "records" may be seen before a later syntax error, hence the
    // check of both results.
    const bool ok = scanBibXml(text, false, [&found](const QStringRef &name, int) {
        if (name == QLatin1String("records"))
            found = true;
    });
    return ok && found;
}

QList<BibRefLib::BibRefStruct> EndNoteXMLReader::read(const QString &text)
{
    QList<BibRefLib::BibRefStruct> records;
    BibXmlNode root;
    if (parseBibXml(text, false, root, QStringLiteral("name")))
        collectEndNoteRecords(root, records);
    return records;
}

void EndNoteXMLReader::readElement(const BibXmlNode &node, BibRefLib::BibRefStruct &record)
{
    // The authors are gathered and stored once: appending to the stored value copied the whole list
    // at every author, which took minutes for a record of many thousand authors.
    QString authors = record.fieldValue(FieldAuthor).toString();
    bool authorFound = false;
    readEndNoteElement(node, record, authors, authorFound);
    // Without an author element the field is left untouched.
    if (authorFound)
        record.setFieldFromString(FieldAuthor, authors, true);
}

int EndNoteXMLReader::refTypeFromName(const QString &name)
{
    const QString lower = name.toLower();
    for (const EndNoteTypeRow &row : endNoteTypes) {
        if (QString::fromLatin1(row.name).toLower() == lower)
            return row.type;
    }
    return RefTypeMisc;
}

} // namespace Velto::Persistence
