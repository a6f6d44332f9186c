#pragma once

#include "io/import/docimporter.h"

#include <QList>

namespace Velto::BibRefLib {
class BibRefStruct;
}

namespace Velto::Persistence {

// Bibliography files larger than this are refused: they are read whole into memory and parsed.
constexpr qint64 maxBibliographyFileBytes = 64 * 1024 * 1024;

// The text of a bibliography file: at most lineLimit lines (a byte-order mark decides the encoding,
// otherwise the named codec or, without one, the locale's) joined with "\n". Empty for a file that
// cannot be opened or is larger than maxBibliographyFileBytes. truncated, when given, tells whether
// lines were left out.
QString readBibliographyText(
    const QString &fileName, int lineLimit, const QByteArray &codecName, bool *truncated = nullptr);

// What sets one bibliography format apart: its texts (untranslated; "%1" in the open failure is the
// file name) and its reader.
struct BibFileFormat
{
    const char *description;
    const char *filter;
    const char *extension;
    const char *stepTitle;
    const char *openFailure;
    QList<BibRefLib::BibRefStruct> (*read)(const QString &text);
    bool (*canRead)(const QString &text);
};

// An importer of a bibliography file: the format's reader turns the file's text into references, and
// the document gets one loose reference idea per reference, titled with its tag.
class BibFileImporter : public DocImporter
{
    Q_OBJECT

public:
    // Lines beyond this are not read (and the log says so).
    static constexpr int lineLimit = 100000;

    explicit BibFileImporter(const BibFileFormat &format);

    void import(const QString &fileName, Document::DocumentObj *document, bool keepProperties) override;
    QString filter() const override;
    QString description() const override;
    QStringList extensions() const override;

protected:
    // The file test of the importers: the file's text, read as an import reads it, passes canRead.
    static bool fileMatches(const QString &fileName, const BibFileFormat &format);

private:
    const BibFileFormat &m_format;
};

class EndNoteXMLImporter : public BibFileImporter
{
    Q_OBJECT

public:
    EndNoteXMLImporter();
    static bool canImportFile(const QString &fileName);
};

class PubMedXMLImporter : public BibFileImporter
{
    Q_OBJECT

public:
    PubMedXMLImporter();
    static bool canImportFile(const QString &fileName);
};

class RISImporter : public BibFileImporter
{
    Q_OBJECT

public:
    RISImporter();
    static bool canImportFile(const QString &fileName);
};

class MSXmlBibliographyImporter : public BibFileImporter
{
    Q_OBJECT

public:
    MSXmlBibliographyImporter();
    static bool canImportFile(const QString &fileName);
};

} // namespace Velto::Persistence
