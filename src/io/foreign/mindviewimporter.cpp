/*
 * Turns a zipped MindView document into a flat list of ImportedIdea records, in which the level
 * numbers carry the tree, and hands that list to finish(). import() opens the archive through
 * begin(), reads the optional bibliography member into a map by source id, then parses the
 * required main member and walks its branches depth first with readBranches(). Records for the
 * sources are appended after those of the branches. The static helpers turn properties, persons,
 * months and field names into values; they share no changing state and work on bare DOM elements,
 * so they need no open archive.
 */
#include "io/foreign/mindviewimporter.h"

#include "document/core/documentobj.h"
#include "foundation/io/zip.h"
#include "foundation/kernel/clock.h"
#include "foundation/kernel/exception.h"
#include "foundation/text/decodebudget.h"
#include "foundation/text/valuetext.h"
#include "io/fill/importedidea.h"
#include "io/import/outlinefileimporter.h"
#include "references/model/bibrefstruct.h"
#include "references/model/bibutils.h"
#include "richtext/rtfreader.h"

#include <QDate>
#include <QDateTime>
#include <QDomElement>
#include <QLocale>
#include <QTextStream>

namespace Velto::Persistence {

namespace {

using BibRefLib::BibUtils::fieldFromName;

// Names of the two archive members that import() looks for. The second is also the tag that
// readSources() expects below the root of the bibliography XML, so changing it affects both the
// lookup in the zip and the walk through the XML.
const QString mindViewData = QStringLiteral("MindViewData");
const QString mindViewSources = QStringLiteral("bibliographysources");

// Visits direct children only, in document order; an element of the same name deeper down is not
// reached, which is why callers nest these calls to follow a path. The next sibling is looked up
// after visit returns, so a visitor must not take the current element out of its parent.
template <class Visit> void mindViewChildren(const QDomElement &parent, const QString &name, Visit visit)
{
    for (QDomElement child = parent.firstChildElement(name); !child.isNull();
         child = child.nextSiblingElement(name))
        visit(child);
}

// Names outside the four known ones, and an absent name, become "misc", so a source is never
// dropped because of its kind.
int mindViewSourceType(const QString &name)
{
    if (name == QLatin1String("Book"))
        return BibRefLib::BibUtils::refTypeFromName(QStringLiteral("book"));
    if (name == QLatin1String("InternetSite"))
        return BibRefLib::BibUtils::refTypeFromName(QStringLiteral("webpage"));
    if (name == QLatin1String("JournalArticle"))
        return BibRefLib::BibUtils::refTypeFromName(QStringLiteral("article"));
    if (name == QLatin1String("Film"))
        return BibRefLib::BibUtils::refTypeFromName(QStringLiteral("film"));
    return BibRefLib::BibUtils::refTypeFromName(QStringLiteral("misc"));
}

// Two parts of one field, each of which the source may give on its own.
QString mindViewJoined(const QString &first, const QString &second, const QString &separator)
{
    // The separator appears only between two parts that are both there: "Leeds" and "Yorkshire"
    // with ", " give "Leeds, Yorkshire", an empty first part gives just "Yorkshire", and two empty
    // parts give an empty string, which readSources() tests for.
    if (first.isEmpty())
        return second;
    return second.isEmpty() ? first : first + separator + second;
}

// Spaces around the number are ignored, so " 12 " gives 12, while "12th" and blank text give -1.
// The value is not checked against a range here.
int mindViewWholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : -1;
}

} // namespace

// Goes in two steps: property name to field name through the table, then field name to key through
// fieldFromName(). The 0 for an unlisted name is what makes readSources() skip that property. The
// city, state, comments and version entries are not used from there, since readSources() takes
// those four names first in order to merge them in pairs.
int MindViewImporter::fieldForProperty(const QString &name)
{
    // Built on the first call and kept for later ones, as the lookup runs for nearly each property
    // of each source.
    static const QHash<QString, QString> fields {
        { QStringLiteral("source.title"), QStringLiteral("title") },
        { QStringLiteral("source.productname"), QStringLiteral("title") },
        { QStringLiteral("source.shorttitle"), QStringLiteral("shorttitle") },
        { QStringLiteral("source.year"), QStringLiteral("year") },
        { QStringLiteral("source.month"), QStringLiteral("month") },
        { QStringLiteral("source.volume"), QStringLiteral("volume") },
        { QStringLiteral("source.numbervolumes"), QStringLiteral("number") },
        { QStringLiteral("source.pages"), QStringLiteral("pages") },
        { QStringLiteral("source.edition"), QStringLiteral("edition") },
        { QStringLiteral("source.publisher"), QStringLiteral("publisher") },
        { QStringLiteral("source.productioncompany"), QStringLiteral("studio") },
        { QStringLiteral("source.city"), QStringLiteral("address") },
        { QStringLiteral("source.stateprovince"), QStringLiteral("address") },
        { QStringLiteral("source.country"), QStringLiteral("country") },
        { QStringLiteral("source.standardnumber"), QStringLiteral("standardnumber") },
        { QStringLiteral("source.medium"), QStringLiteral("medium") },
        { QStringLiteral("source.journalname"), QStringLiteral("journal") },
        { QStringLiteral("source.issue"), QStringLiteral("number") },
        { QStringLiteral("source.comments"), QStringLiteral("note") },
        { QStringLiteral("source.version"), QStringLiteral("note") },
        { QStringLiteral("source.url"), QStringLiteral("url") },
    };
    const auto found = fields.constFind(name);
    return found == fields.constEnd() ? 0 : fieldFromName(found.value());
}

// The comparison is exact, including case, and uses the default locale of the program. With an
// English locale "Mar" and "March" both give 3, whereas "march" and "3" give -1.
int MindViewImporter::monthNumber(const QString &text)
{
    const QLocale locale;
    for (int month = 1; month <= 12; ++month) {
        if (text == locale.monthName(month, QLocale::ShortFormat)
            || text == locale.monthName(month, QLocale::LongFormat))
            return month;
    }
    return -1;
}

// When a name occurs twice the later value replaces the earlier one, because QMap::insert
// overwrites.
QMap<QString, QString> MindViewImporter::readProperties(const QDomElement &element)
{
    QMap<QString, QString> properties;
    // readBranches() passes in whatever element comes first in a branch, so the tag has to be
    // checked; any other element yields an empty map instead of foreign attributes.
    if (element.tagName() != QLatin1String("properties.list"))
        return properties;
    mindViewChildren(element, QStringLiteral("p"), [&properties](const QDomElement &p) {
        properties.insert(p.attribute(QStringLiteral("n")), p.attribute(QStringLiteral("v")));
    });
    return properties;
}

// Merges the properties of the person's lists first, a later list overriding an earlier one, and
// only then picks the name parts. A missing part leaves no stray comma: last name "Doe" and first
// name "Jane" without a middle name give "Doe, Jane". An element that is not a "person" gives an
// empty string.
QString MindViewImporter::personName(const QDomElement &element)
{
    if (element.tagName() != QLatin1String("person"))
        return QString();
    QMap<QString, QString> properties;
    mindViewChildren(element, QStringLiteral("properties.list"), [&properties](const QDomElement &list) {
        const QMap<QString, QString> more = readProperties(list);
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            properties.insert(it.key(), it.value());
    });
    QStringList parts;
    for (const char *name : { "person.lastName", "person.middleName", "person.firstName" }) {
        const QString part = properties.value(QLatin1String(name));
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QLatin1String(", "));
}

QString MindViewImporter::personList(const QDomElement &element)
{
    if (element.tagName() != QLatin1String("persons.list"))
        return QString();
    QStringList persons;
    mindViewChildren(element, QStringLiteral("person"),
        [&persons](const QDomElement &person) { persons.append(personName(person)); });
    return persons.join(QLatin1String("; "));
}

// Five roles without a field of their own share "translator". An unknown role returns before the
// record is touched. The names are taken from the first child element, which has to be the
// "persons.list"; personList() answers with an empty string for anything else.
void MindViewImporter::readPersons(const QDomElement &element, BibRefLib::BibRefStruct &record)
{
    const QString role = element.attribute(QStringLiteral("n"));
    QString field;
    if (role == QLatin1String("Author"))
        field = QStringLiteral("author");
    else if (role == QLatin1String("Editor"))
        field = QStringLiteral("editor");
    else if (role == QLatin1String("Translator") || role == QLatin1String("Director")
        || role == QLatin1String("Distributor") || role == QLatin1String("Performer")
        || role == QLatin1String("Writer"))
        field = QStringLiteral("translator");
    else
        return;
    record.setFieldFromString(fieldFromName(field), personList(element.firstChildElement()), true);
}

// Follows the path root, "bibliographysources", "bibliographysources.list" and treats each element
// found there as one source, whatever its tag. The lambda readSource builds a record in three
// stages: it reads the properties, merges the parts that share a field, and fills in a missing
// title and tag.
QMap<QUuid, BibRefLib::BibRefStruct> MindViewImporter::readSources(const QDomDocument &document)
{
    using BibRefLib::BibUtils::FieldAddress;
    using BibRefLib::BibUtils::FieldNote;
    QMap<QUuid, BibRefLib::BibRefStruct> sources;
    const auto readSource = [&sources](const QDomElement &source) {
        BibRefLib::BibRefStruct record;
        record.setRefType(mindViewSourceType(source.attribute(QStringLiteral("n"))));
        QUuid id;
        // Parts that share a field are gathered first, so that none overwrites the other.
        QMap<QString, QString> shared;
        // The parts of the access date come as separate properties in an order that is not fixed,
        // so they are held here until the walk is over.
        QString day, month, year;
        mindViewChildren(source, QStringLiteral("properties.list"), [&](const QDomElement &list) {
            // Goes through children of any tag instead of just "p", because "persons" elements
            // stand among the properties.
            for (QDomElement item = list.firstChildElement(); !item.isNull();
                 item = item.nextSiblingElement()) {
                if (item.tagName() == QLatin1String("persons")) {
                    readPersons(item, record);
                    continue;
                }
                const QString name = item.attribute(QStringLiteral("n"));
                const QString value = item.attribute(QStringLiteral("v"));
                // Text that QUuid cannot parse leaves the id null, and a record with a null id is
                // not stored at the end.
                if (name == QLatin1String("source.id"))
                    id = QUuid(value);
                else if (name == QLatin1String("source.dayaccessed"))
                    day = value;
                else if (name == QLatin1String("source.monthaccessed"))
                    month = value;
                else if (name == QLatin1String("source.yearaccessed"))
                    year = value;
                else if (name == QLatin1String("source.city") || name == QLatin1String("source.stateprovince")
                    || name == QLatin1String("source.comments") || name == QLatin1String("source.version"))
                    shared.insert(name, value);
                else if (const int field = fieldForProperty(name))
                    record.setFieldFromString(field, value, true);
            }
        });
        const QString address = mindViewJoined(shared.value(QStringLiteral("source.city")),
            shared.value(QStringLiteral("source.stateprovince")), QStringLiteral(", "));
        if (!address.isEmpty())
            record.setFieldFromString(FieldAddress, address, true);
        const QString note = mindViewJoined(shared.value(QStringLiteral("source.comments")),
            shared.value(QStringLiteral("source.version")), QStringLiteral("; "));
        if (!note.isEmpty())
            record.setFieldFromString(FieldNote, note, true);
        // One given part is enough to set the access date; without any, the field is left alone.
        // The month is read as a name through monthNumber(), day and year as whole numbers.
        if (!day.isEmpty() || !month.isEmpty() || !year.isEmpty()) {
            record.setFieldDate(BibRefLib::BibUtils::FieldAccessDate,
                QDate(mindViewWholeNumber(year), monthNumber(month), mindViewWholeNumber(day)), true);
        }
        // The fallbacks come after the properties, so that shortLabel() and displayTag() are asked
        // of a filled record. The title is settled first, and displayTag() therefore sees a record
        // that already went through the title step. The tag matters later: import() uses it as the
        // title of the reference idea.
        if (record.fieldValue(BibRefLib::BibUtils::FieldTitle).toString().isEmpty())
            record.setFieldFromString(BibRefLib::BibUtils::FieldTitle, record.shortLabel(), true);
        if (record.fieldValue(BibRefLib::BibUtils::FieldTag).toString().isEmpty())
            record.setFieldFromString(BibRefLib::BibUtils::FieldTag, record.displayTag(), true);
        if (!id.isNull())
            sources.insert(id, record);
    };
    mindViewChildren(document.documentElement(), mindViewSources, [&](const QDomElement &outer) {
        mindViewChildren(outer, QStringLiteral("bibliographysources.list"), [&](const QDomElement &list) {
            for (QDomElement source = list.firstChildElement(); !source.isNull();
                 source = source.nextSiblingElement())
                readSource(source);
        });
    });
    return sources;
}

// Appends a branch before it descends into its children, and the flat list depends on this order
// to express the tree. A branch A at level 1 with children B and C produces A 1, B 2, C 2.
void MindViewImporter::readBranches(int level, const QDomElement &list,
    const Util::ArchiveDirectory *rootFolder, UIUtil::ResourceContainer *resources,
    QList<Document::ImportedIdea> &records)
{
    mindViewChildren(list, QStringLiteral("branch"), [&](const QDomElement &branch) {
        Document::ImportedIdea record;
        record.shapeName = builtInShapeName(QStringLiteral("roundedrect"));
        QString title;
        // The branch's own properties are taken from its first child element alone. If another
        // element comes first, the map is empty and so is the tip.
        const QMap<QString, QString> branchProperties = readProperties(branch.firstChildElement());
        mindViewChildren(branch, QStringLiteral("branchcontent.list"), [&](const QDomElement &content) {
            // Text and picture parts are told apart by tag, and other tags are passed over. If a
            // branch has several of one kind, the later one replaces the earlier.
            for (QDomElement part = content.firstChildElement(); !part.isNull();
                 part = part.nextSiblingElement()) {
                if (part.tagName() == QLatin1String("branchtext")) {
                    mindViewChildren(
                        part, QStringLiteral("properties.list"), [&](const QDomElement &properties) {
                            // Kept outside the record because it decides further down whether the
                            // record is added at all.
                            title = readProperties(properties).value(QStringLiteral("branchtext.text"));
                            record.tip = branchProperties.value(QStringLiteral("branch.comment"));
                        });
                } else if (part.tagName() == QLatin1String("branchpicture")) {
                    mindViewChildren(part, QStringLiteral("filehandle"), [&](const QDomElement &handle) {
                        const QString stream = handle.attribute(QStringLiteral("streamname"));
                        if (stream.isEmpty())
                            return;
                        message(logClientTr("Reading picture %1").arg(stream));
                        // An empty result leaves the record without a picture, and the branch is
                        // still imported.
                        const QByteArray bytes = ArchiveUtils::readMember(rootFolder, stream, budget());
                        if (!bytes.isEmpty())
                            record.image = UIUtil::bytesToImage(bytes, QString());
                    });
                }
            }
        });
        mindViewChildren(
            branch, QStringLiteral("branchresources.list"), [&](const QDomElement &resourcesList) {
                mindViewChildren(
                    resourcesList, QStringLiteral("branchtextnote"), [&](const QDomElement &note) {
                        const QString stream = note.attribute(QStringLiteral("rtfstream"));
                        if (stream.isEmpty())
                            return;
                        message(logClientTr("Reading text %1").arg(stream));
                        QByteArray bytes = ArchiveUtils::readMember(rootFolder, stream, budget());
                        if (bytes.isEmpty())
                            return;
                        // The stream reads straight out of bytes, so the array has to stay alive
                        // and unchanged until the reader is done.
                        QTextStream text(&bytes, QIODevice::ReadOnly);
                        UIUtil::RTFReader reader;
                        reader.read(&text);
                        record.text = reader.toHtml(resources);
                    });
            });
        // A branch without text adds no record, and its picture and note go with it. Its
        // sub-branches are still read, one level deeper than this branch: children of an untitled
        // branch at level 1 come out at level 2.
        if (!title.isEmpty()) {
            record.title = titleForFill(title.simplified());
            record.level = boundedLevel(level);
            record.dateAdded = record.dateModified = record.dateVisited = Util::Clock::currentDateTime();
            records.append(record);
        }
        mindViewChildren(branch, QStringLiteral("subbranches.list"),
            [&](const QDomElement &sub) { readBranches(level + 1, sub, rootFolder, resources, records); });
    });
}

void MindViewImporter::import(const QString &fileName, Document::DocumentObj *document, bool)
{
    if (!document)
        return;
    const UIUtil::DecodeBudget pictures;
    // Has to stay in scope until the last member is read, as root is a plain pointer obtained from
    // begin() for this archive and is not deleted here.
    Util::Zip zip(fileName);
    const Util::ArchiveDirectory *root = begin(fileName, document, zip,
        "Failed to open file '%1' for reading (is this a MindView 7.0 file?)", "MindView 7 File Importer",
        "Reading file %1");
    const QStringList names = root->entryNames();
    QMap<QUuid, BibRefLib::BibRefStruct> sources;
    // The bibliography is optional: without the member the map stays empty and no "Reference List"
    // is added. A missing main member, in contrast, ends the import with an exception below.
    if (names.contains(mindViewSources)) {
        message(logClientTr("Analysing Bibliography..."));
        sources = readSources(ArchiveUtils::parseXmlMember(root, mindViewSources, budget()));
    }
    if (!names.contains(mindViewData))
        throw Util::Exception(logClientTr("Failed to find MindViewData (is this a MindView 7.0 file?)"));
    const QDomDocument xml = ArchiveUtils::parseXmlMember(root, mindViewData, budget());
    message(logClientTr("Analysing MindViewData..."));
    QList<Document::ImportedIdea> records;
    // The branches hang below root, "document", "docnode", "subbranches.list", and the topmost
    // ones get level 1. The document itself is passed on as the container for resources of the RTF
    // notes.
    mindViewChildren(xml.documentElement(), QStringLiteral("document"), [&](const QDomElement &doc) {
        mindViewChildren(doc, QStringLiteral("docnode"), [&](const QDomElement &node) {
            mindViewChildren(node, QStringLiteral("subbranches.list"),
                [&](const QDomElement &list) { readBranches(1, list, root, document, records); });
        });
    });
    // The heading has level 2 and its references level 3, which places them under it in the flat
    // list. One time stamp is taken so that the heading and its references carry the same dates.
    if (!sources.isEmpty()) {
        const QDateTime now = Util::Clock::currentDateTime();
        Document::ImportedIdea list;
        list.title = titleForFill(logClientTr("Reference List"));
        list.level = 2;
        list.type = Document::ImportedIdea::BibliographyType;
        list.dateAdded = list.dateModified = list.dateVisited = now;
        records.append(list);
        // The map is sorted by key, so references follow the order of their ids and not their
        // order in the file.
        for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
            Document::ImportedIdea reference;
            // The idea takes over the id given in the file, so it can be found by the same id as
            // the source.
            reference.id = it.key();
            reference.title = titleForFill(it.value().fieldValue(BibRefLib::BibUtils::FieldTag).toString());
            reference.level = 3;
            reference.type = Document::ImportedIdea::ReferenceType;
            reference.reference = it.value();
            reference.dateAdded = reference.dateModified = reference.dateVisited = now;
            records.append(reference);
        }
    }
    // Reached only when nothing above has thrown, so a file that fails to parse hands over no
    // partial list.
    finish(fileName, document, records);
}

QString MindViewImporter::filter() const
{
    return logClientTr("MindView 7 Documents (*.mvdx)");
}

QString MindViewImporter::description() const
{
    return logClientTr("MindView 7 Document");
}

QStringList MindViewImporter::extensions() const
{
    return { QStringLiteral("mvdx") };
}

// Looks at the main member alone; an archive without a bibliography is accepted, in line with
// import().
bool MindViewImporter::canImportFile(const QString &fileName)
{
    return ArchiveUtils::isXmlMember(fileName, mindViewData);
}

} // namespace Velto::Persistence
