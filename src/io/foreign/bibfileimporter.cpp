#include "io/foreign/bibfileimporter.h"

#include "document/core/documentobj.h"
#include "foundation/io/fileutils.h"
#include "foundation/kernel/exception.h"
#include "io/fill/documentfill.h"
#include "io/foreign/endnotexmlreader.h"
#include "io/foreign/msxmlbibliographyreader.h"
#include "io/foreign/pubmedxmlreader.h"
#include "io/foreign/risreader.h"
#include "io/import/outlinefileimporter.h"
#include "references/model/bibrefstruct.h"

#include <QFile>
#include <QFileInfo>

namespace Velto::Persistence {

QString readBibliographyText(
    const QString &fileName, int lineLimit, const QByteArray &codecName, bool *truncated)
{
    if (truncated)
        *truncated = false;
    const QFileInfo info(fileName);
    if (!info.isFile() || info.size() > maxBibliographyFileBytes)
        return QString();
    // One line more than the limit is read, which tells whether there were more.
    QStringList lines = Util::readTextLines(fileName, lineLimit, codecName);
    if (lines.size() > lineLimit) {
        lines.erase(lines.begin() + lineLimit, lines.end());
        if (truncated)
            *truncated = true;
    }
    return lines.join(QLatin1Char('\n'));
}

void BibFileImporter::import(const QString &fileName, Document::DocumentObj *document, bool)
{
    if (!document)
        return;
    emit message(logClientTr("Reading %1...").arg(fileName), 0);
    document->ensureStructureIfIncomplete();
    if (!document->isValidLayer(layer()))
        throw Util::Exception(logClientTr("Failed to import %1.\nThe document has no layer %2.")
                                  .arg(fileName, QString::number(layer())));
    start();
    setStepTitle(logClientTr(stepTitle()));

    const QString openFailureText = logClientTr(openFailure()).arg(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Util::Exception(openFailureText);
    if (file.size() > maxBibliographyFileBytes)
        throw Util::Exception::withContext(
            Util::Exception(logClientTr("The file is larger than 64 MiB.")), openFailureText);
    file.close();

    message(logClientTr("Reading File..."));
    message(logClientTr("Analysing File..."));
    bool truncated = false;
    const QString text = readBibliographyText(fileName, lineLimit, QByteArray(), &truncated);
    if (truncated)
        message(2,
            logClientTr("Only the first %1 lines of %2 were read.")
                .arg(QString::number(lineLimit), fileName));
    QList<BibRefLib::BibRefStruct> records = readRecords(text);

    message(logClientTr("Filling Document (this may take a while)..."));
    QList<BibRefLib::BibRefStruct *> pointers;
    pointers.reserve(records.size());
    for (BibRefLib::BibRefStruct &record : records)
        pointers.append(&record);
    Document::fillDocumentWithReferences(document, layer(), pointers, this);

    message(logClientTr("Done."));
    done();
    emit message(logClientTr("Parsing %1 done.").arg(fileName), 0);
}

bool BibFileImporter::fileMatches(const QString &fileName, bool (*canRead)(const QString &))
{
    const QString text = readBibliographyText(fileName, lineLimit, QByteArray());
    return !text.isEmpty() && canRead(text);
}

// EndNote XML

QString EndNoteXMLImporter::filter() const
{
    return logClientTr("EndNote XML Documents (*.xml)");
}

QString EndNoteXMLImporter::description() const
{
    return logClientTr("EndNote XML Document");
}

QStringList EndNoteXMLImporter::extensions() const
{
    return { QStringLiteral("xml") };
}

bool EndNoteXMLImporter::canImportFile(const QString &fileName)
{
    return fileMatches(fileName, &EndNoteXMLReader::canRead);
}

const char *EndNoteXMLImporter::stepTitle() const
{
    return QT_TRANSLATE_NOOP("Velto::UIUtil::LogClient", "EndNote XML Importer");
}

const char *EndNoteXMLImporter::openFailure() const
{
    return QT_TRANSLATE_NOOP("Velto::UIUtil::LogClient", "EndNoteXMLImporter failed to open document %1");
}

QList<BibRefLib::BibRefStruct> EndNoteXMLImporter::readRecords(const QString &text) const
{
    return EndNoteXMLReader::read(text);
}

// PubMed XML

QString PubMedXMLImporter::filter() const
{
    return logClientTr("PubMed XML Documents (*.xml)");
}

QString PubMedXMLImporter::description() const
{
    return logClientTr("PubMed XML Document");
}

QStringList PubMedXMLImporter::extensions() const
{
    return { QStringLiteral("xml") };
}

bool PubMedXMLImporter::canImportFile(const QString &fileName)
{
    return fileMatches(fileName, &PubMedXMLReader::canRead);
}

const char *PubMedXMLImporter::stepTitle() const
{
    return QT_TRANSLATE_NOOP("Velto::UIUtil::LogClient", "PubMed XML Importer");
}

const char *PubMedXMLImporter::openFailure() const
{
    return QT_TRANSLATE_NOOP("Velto::UIUtil::LogClient", "PubMedXMLImporter failed to open document %1");
}

QList<BibRefLib::BibRefStruct> PubMedXMLImporter::readRecords(const QString &text) const
{
    return PubMedXMLReader::read(text);
}

// RIS

QString RISImporter::filter() const
{
    return logClientTr("RIS (Research Information Systems Inc.) Documents (*.ris)");
}

QString RISImporter::description() const
{
    return logClientTr("RIS Document");
}

QStringList RISImporter::extensions() const
{
    return { QStringLiteral("ris") };
}

bool RISImporter::canImportFile(const QString &fileName)
{
    return fileMatches(fileName, &RISReader::canRead);
}

const char *RISImporter::stepTitle() const
{
    return QT_TRANSLATE_NOOP("Velto::UIUtil::LogClient", "RIS Importer");
}

const char *RISImporter::openFailure() const
{
    return QT_TRANSLATE_NOOP("Velto::UIUtil::LogClient", "RISImporter failed to open document %1");
}

QList<BibRefLib::BibRefStruct> RISImporter::readRecords(const QString &text) const
{
    return RISReader::read(text);
}

// Microsoft XML bibliography

QString MSXmlBibliographyImporter::filter() const
{
    return logClientTr("Microsoft XML Bibliography Documents (*.xml)");
}

QString MSXmlBibliographyImporter::description() const
{
    return logClientTr("Microsoft XML Bibliography Document");
}

QStringList MSXmlBibliographyImporter::extensions() const
{
    return { QStringLiteral("xml") };
}

bool MSXmlBibliographyImporter::canImportFile(const QString &fileName)
{
    return fileMatches(fileName, &MSXmlBibliographyReader::canRead);
}

const char *MSXmlBibliographyImporter::stepTitle() const
{
    return QT_TRANSLATE_NOOP("Velto::UIUtil::LogClient", "Microsoft XML Bibliography Importer");
}

const char *MSXmlBibliographyImporter::openFailure() const
{
    return QT_TRANSLATE_NOOP(
        "Velto::UIUtil::LogClient", "MSXmlBibliographyImporter failed to open document %1");
}

QList<BibRefLib::BibRefStruct> MSXmlBibliographyImporter::readRecords(const QString &text) const
{
    return MSXmlBibliographyReader::read(text);
}

} // namespace Velto::Persistence
