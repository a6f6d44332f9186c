#pragma once

#include "io/import/docimporter.h"

#include <QStringList>

class QDomDocument;
class QImage;

namespace Velto::Util {
class VersionId;
}

namespace Velto::Persistence {

// Reads a native document or template file into a document object (importer type 1): the version
// probe, which builds a file of the current version into the read tree on its own pass, the refusal
// of newer files, the DOM and conversion of older versions step by step, and the document's own
// reader of the tree. A failed read throws Util::Exception and leaves the caller's document as
// it was made.
class XMLDocImporter : public DocImporter
{
    Q_OBJECT

public:
    XMLDocImporter();
    ~XMLDocImporter() override;

    // Set by the loader of templates; a template is read like a document.
    bool readingTemplate() const { return m_readingTemplate; }
    void setReadingTemplate(bool on) { m_readingTemplate = on; }
    // Whether the per-layer value lists are read.
    bool readLayers() const { return m_readLayers; }
    void setReadLayers(bool on) { m_readLayers = on; }

    void import(const QString &fileName, Document::DocumentObj *document, bool keepProperties) override;
    QString filter() const override;
    QString description() const override;
    QStringList extensions() const override;

    // Announces one step of the conversion chain.
    void logConversionStep(const QString &fileName, const QString &fromVersion, const QString &toVersion);

private:
    // The import's steps between its first and last message.
    void readInto(const QString &fileName, Document::DocumentObj *document, bool keepProperties);
    // Runs the conversion chain on a DOM of the version found; answers the version reached.
    Util::VersionId convert(const QString &fileName, QDomDocument &dom, const Util::VersionId &found);

    bool m_readingTemplate = false;
    bool m_readLayers = false;
};

// The format version of a native file; throws Util::Exception when it cannot be found.
Util::VersionId readDocumentVersion(const QString &fileName);
// The "encoding" attribute of a file's first line read as one tag; empty when there is none.
QString readXmlEncoding(const QString &line);
// Stamps "major.minor" into the "version" of every "Velto" element that has one; true when any
// element changed.
bool setDocumentVersion(QDomDocument &domDocument, const Util::VersionId &version);
// True when the file probes as a native file of a version from 1.0 on.
bool isNativeDocument(const QString &fileName);
// The preview picture stored in a native file, at most 400 by 300 pixels; null when there is none.
QImage readPreviewImage(const QString &fileName);
// The native document and template extensions, and their "*.ext" patterns.
QStringList nativeExtensions();
QStringList nativeFilePatterns();
// Appends the absolute paths of the native files directly in the folder, sorted by name.
void listNativeFiles(const QString &folder, QStringList &list);
// listNativeFiles of every sub-folder of the folder; the folder's own files are not listed.
void listNativeFilesInSubfolders(const QString &folder, QStringList &list);

} // namespace Velto::Persistence
