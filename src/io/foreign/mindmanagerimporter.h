#pragma once

#include "io/foreign/zipmapimporter.h"

class QDomElement;

namespace Velto::UIUtil {
class ResourceContainer;
}

namespace Velto::Persistence {

// MindManager documents ("*.mmap"): a zip whose "Document.xml" holds the map as "ap:" elements and
// whose other members ("mmarch://" addresses) are pictures and attachments. Every topic becomes an
// idea; the pictures of notes go into the document's resources.
class MindManagerImporter : public ZipMapImporter
{
    Q_OBJECT

public:
    void import(const QString &fileName, Document::DocumentObj *document, bool keepProperties) override;
    QString filter() const override;
    QString description() const override;
    QStringList extensions() const override;

    // A MindManager archive whose "Document.xml" is well-formed within the reading limits.
    static bool canImportFile(const QString &fileName);

    // The name under which a notes picture is stored: the plain file name of the address (never a
    // folder part or ".."; "image.png" when nothing is left), with "0" added to its base while the
    // store already holds an image by that name.
    static QString notesPictureName(const QString &imageUri, UIUtil::ResourceContainer *resources);

    // Appends the topic and its sub-topics; resources may be null.
    void readTopic(int level, const QDomElement &element, const Util::ArchiveDirectory *rootFolder,
        UIUtil::ResourceContainer *resources, QList<Document::ImportedIdea> &records, bool collapsed);
    // The bytes of the member that the element's "cor:Uri" child addresses; empty without one.
    QByteArray readResource(const QDomElement &element, const Util::ArchiveDirectory *rootFolder);

private:
    void readNotes(const QDomElement &group, const Util::ArchiveDirectory *rootFolder,
        UIUtil::ResourceContainer *resources, Document::ImportedIdea &record);
    // The member path of an "mmarch://" address; empty for any other text.
    static QString archivePath(const QString &uri);
};

} // namespace Velto::Persistence
