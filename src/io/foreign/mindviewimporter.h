#pragma once

#include "io/foreign/zipmapimporter.h"

#include <QMap>
#include <QUuid>

class QDomDocument;
class QDomElement;

namespace Velto::BibRefLib {
class BibRefStruct;
}

namespace Velto::UIUtil {
class ResourceContainer;
}

namespace Velto::Persistence {

// MindView 7 documents ("*.mvdx"): a zip whose "MindViewData" holds the branches, whose
// "bibliographysources" holds the sources, and whose other members are pictures and RTF notes.
// Branches become text ideas; the sources become reference ideas under a "Reference List".
class MindViewImporter : public ZipMapImporter
{
    Q_OBJECT

public:
    void import(const QString &fileName, Document::DocumentObj *document, bool keepProperties) override;
    QString filter() const override;
    QString description() const override;
    QStringList extensions() const override;

    // A zip archive whose "MindViewData" is well-formed within the reading limits.
    static bool canImportFile(const QString &fileName);

    // Appends the "branch" children of a "subbranches.list" and, depth first, their sub-branches.
    void readBranches(int level, const QDomElement &list, const Util::ArchiveDirectory *rootFolder,
        UIUtil::ResourceContainer *resources, QList<Document::ImportedIdea> &records);

    // The sources of a "bibliographysources" document by source id; sources without one are dropped
    // and a later source with the same id wins.
    static QMap<QUuid, BibRefLib::BibRefStruct> readSources(const QDomDocument &document);
    // The field key a source property fills; 0 for names that fill none.
    static int fieldForProperty(const QString &name);
    // 1 to 12 when the text is the short or long name of a month in the program's locale; else -1.
    static int monthNumber(const QString &text);
    // The persons of a "persons" element into the field of its role.
    static void readPersons(const QDomElement &element, BibRefLib::BibRefStruct &record);
    // "Last, Middle, First" of every "person" of a "persons.list", joined with "; ".
    static QString personList(const QDomElement &element);
    static QString personName(const QDomElement &element);
    // The "n" to "v" attributes of the "p" children of a "properties.list"; empty for other elements.
    static QMap<QString, QString> readProperties(const QDomElement &element);
};

} // namespace Velto::Persistence
