/*
 * Streams reference records out as one "Sources" element, with a "Source" for each record in list
 * order. writeSource puts the source type first, then the fields that have an element name, then
 * an "Author" element in which writeNameList splits the text of each role into persons. The
 * methods share nothing but the position of the stream writer, so each one has to close every
 * element it opens before it returns.
 */
#include "io/foreign/msxmlbibliographywriter.h"

#include "foundation/text/textutils.h"
#include "io/foreign/msxmlbibliographyreader.h"
#include "references/model/bibrefstruct.h"
#include "references/model/bibutils.h"

#include <QStringList>
#include <QUuid>
#include <QXmlStreamWriter>

namespace Velto::Persistence {

using namespace BibRefLib::BibUtils;

namespace {

// The namespace ECMA-376 gives the Office bibliography schema.
const QLatin1String msBibNamespace("http://schemas.openxmlformats.org/officeDocument/2006/bibliography");

// Characters XML 1.0 cannot hold are dropped: the stream writer would put them out as they are and
// make the file unreadable.
void writeMsBibElement(QXmlStreamWriter &writer, const QString &name, QString text)
{
    Util::removeNonXmlCharacters(text);
    writer.writeTextElement(name, text);
}

} // namespace

void MSXmlBibliographyWriter::write(const QList<BibRefLib::BibRefStruct> &records, QXmlStreamWriter &writer)
{
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("Sources"));
    // Written as plain attributes, in this order, so that every element stays without prefix.
    writer.writeAttribute(QStringLiteral("xmlns"), msBibNamespace);
    writer.writeAttribute(QStringLiteral("xmlns:b"), msBibNamespace);
    writer.writeAttribute(QStringLiteral("SelectedStyle"), QString());
    for (const BibRefLib::BibRefStruct &record : records)
        writeSource(record, writer);
    writer.writeEndElement();
    writer.writeEndDocument();
}

void MSXmlBibliographyWriter::writeSource(const BibRefLib::BibRefStruct &original, QXmlStreamWriter &writer)
{
    BibRefLib::BibRefStruct record = original;
    // Tag and id are filled in before fieldKeys is asked below, so that the loop writes them like
    // the other fields. The id is made anew at each call, so a record without one gets a different
    // Guid in every export.
    if (!record.hasField(FieldTag))
        record.setFieldValue(FieldTag, record.displayTag(), true);
    if (!record.hasField(FieldId))
        record.setFieldValue(FieldId, QUuid::createUuid().toString(), true);

    writer.writeStartElement(QStringLiteral("Source"));
    writeMsBibElement(writer, QStringLiteral("SourceType"), sourceTypeName(record.refType()));
    // Author, editor and translator have no element name in the table, so this loop passes over
    // them and they are written as nested roles further down.
    for (const int field : record.fieldKeys()) {
        const QString name = elementNameOfField(field);
        if (!name.isEmpty())
            writeMsBibElement(writer, name, record.fieldValue(field).toString());
    }
    // Opened even for a record without contributors, where it stays empty. The roles go inside it,
    // so the authors end up under "Author", "Author", "NameList".
    writer.writeStartElement(QStringLiteral("Author"));
    const struct
    {
        int field;
        const char *role;
    } roles[] = { { FieldAuthor, "Author" }, { FieldEditor, "Editor" }, { FieldTranslator, "Translator" } };
    for (const auto &role : roles) {
        if (!record.hasField(role.field))
            continue;
        writer.writeStartElement(QLatin1String(role.role));
        writeNameList(record.fieldValue(role.field).toString(), writer);
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndElement();
}

void MSXmlBibliographyWriter::writeNameList(const QString &personText, QXmlStreamWriter &writer)
{
    writer.writeStartElement(QStringLiteral("NameList"));
    for (const QString &person : personText.split(QLatin1Char(';'))) {
        QStringList parts = person.split(QLatin1Char(','));
        for (QString &part : parts)
            part = part.trimmed();
        // The number of parts decides their meaning: "Doe, Q, Jane" gives last Doe, middle Q and
        // first Jane, while in "Doe, Jane" the second part is the first name. A single part is a
        // last name. The split yields at least one part, and an empty part gets no element.
        QString last = parts.value(0);
        QString middle;
        QString first;
        if (parts.size() >= 3) {
            middle = parts.at(1);
            first = parts.at(2);
        } else if (parts.size() == 2) {
            first = parts.at(1);
        }
        writer.writeStartElement(QStringLiteral("Person"));
        if (!last.isEmpty())
            writeMsBibElement(writer, QStringLiteral("Last"), last);
        if (!middle.isEmpty())
            writeMsBibElement(writer, QStringLiteral("Middle"), middle);
        if (!first.isEmpty())
            writeMsBibElement(writer, QStringLiteral("First"), first);
        writer.writeEndElement();
    }
    writer.writeEndElement();
}

QString MSXmlBibliographyWriter::sourceTypeName(int type)
{
    return MSXmlBibliographyReader::sourceTypeName(type);
}

QString MSXmlBibliographyWriter::elementNameOfField(int field)
{
    return MSXmlBibliographyReader::elementNameOfField(field);
}

} // namespace Velto::Persistence
