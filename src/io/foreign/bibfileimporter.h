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

// An importer of a bibliography file: the format's reader turns the file's text into references, and
// the document gets one loose reference idea per reference, titled with its tag.
class BibFileImporter : public DocImporter
{
    Q_OBJECT

public:
    // Lines beyond this are not read (and the log says so).
    static constexpr int lineLimit = 100000;

    void import(const QString &fileName, Document::DocumentObj *document, bool keepProperties) override;

protected:
    // The step title and the open-failure text ("%1" the file name), untranslated.
    virtual const char *stepTitle() const = 0;
    virtual const char *openFailure() const = 0;
    virtual QList<BibRefLib::BibRefStruct> readRecords(const QString &text) const = 0;
    // The file test of the importers: the file's text, read as an import reads it, passes canRead.
    static bool fileMatches(const QString &fileName, bool (*canRead)(const QString &));
};

class EndNoteXMLImporter : public BibFileImporter
{
    Q_OBJECT

public:
    QString filter() const override;
    QString description() const override;
    QStringList extensions() const override;
    static bool canImportFile(const QString &fileName);

protected:
    const char *stepTitle() const override;
    const char *openFailure() const override;
    QList<BibRefLib::BibRefStruct> readRecords(const QString &text) const override;
};

class PubMedXMLImporter : public BibFileImporter
{
    Q_OBJECT

public:
    QString filter() const override;
    QString description() const override;
    QStringList extensions() const override;
    static bool canImportFile(const QString &fileName);

protected:
    const char *stepTitle() const override;
    const char *openFailure() const override;
    QList<BibRefLib::BibRefStruct> readRecords(const QString &text) const override;
};

class RISImporter : public BibFileImporter
{
    Q_OBJECT

public:
    QString filter() const override;
    QString description() const override;
    QStringList extensions() const override;
    static bool canImportFile(const QString &fileName);

protected:
    const char *stepTitle() const override;
    const char *openFailure() const override;
    QList<BibRefLib::BibRefStruct> readRecords(const QString &text) const override;
};

class MSXmlBibliographyImporter : public BibFileImporter
{
    Q_OBJECT

public:
    QString filter() const override;
    QString description() const override;
    QStringList extensions() const override;
    static bool canImportFile(const QString &fileName);

protected:
    const char *stepTitle() const override;
    const char *openFailure() const override;
    QList<BibRefLib::BibRefStruct> readRecords(const QString &text) const override;
};

} // namespace Velto::Persistence
