/*
 * Imports bibliography files into a document as reference ideas, with one routine for four
 * formats. A constant BibFileFormat per format holds its texts, its extension and its read and
 * canRead functions, and the small importer classes just pick one. import() turns the file into
 * bounded text, lets the format's read function make records of it and hands pointers to them to
 * fillDocumentWithReferences. fileMatches() puts the same bounded text to canRead, so a file is
 * recognised by its content.
 */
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

namespace {

// QT_TRANSLATE_NOOP marks the literal for translation but leaves it as it is, so these constants
// can be built before a translator is installed. logClientTr translates each text where it is
// used.
#define BIB_TR(text) QT_TRANSLATE_NOOP("Velto::UIUtil::LogClient", text)

// The values are positional: description, filter, extension, step title, open failure, read,
// canRead. Two swapped texts would still compile. The open failure needs its %1 for the file name.
const BibFileFormat endNoteFormat { BIB_TR("EndNote XML Document"), BIB_TR("EndNote XML Documents (*.xml)"),
    "xml", BIB_TR("EndNote XML Importer"), BIB_TR("EndNoteXMLImporter failed to open document %1"),
    &EndNoteXMLReader::read, &EndNoteXMLReader::canRead };
const BibFileFormat pubMedFormat { BIB_TR("PubMed XML Document"), BIB_TR("PubMed XML Documents (*.xml)"),
    "xml", BIB_TR("PubMed XML Importer"), BIB_TR("PubMedXMLImporter failed to open document %1"),
    &PubMedXMLReader::read, &PubMedXMLReader::canRead };
const BibFileFormat risFormat { BIB_TR("RIS Document"),
    BIB_TR("RIS (Research Information Systems Inc.) Documents (*.ris)"), "ris", BIB_TR("RIS Importer"),
    BIB_TR("RISImporter failed to open document %1"), &RISReader::read, &RISReader::canRead };
const BibFileFormat msXmlFormat { BIB_TR("Microsoft XML Bibliography Document"),
    BIB_TR("Microsoft XML Bibliography Documents (*.xml)"), "xml",
    BIB_TR("Microsoft XML Bibliography Importer"),
    BIB_TR("MSXmlBibliographyImporter failed to open document %1"), &MSXmlBibliographyReader::read,
    &MSXmlBibliographyReader::canRead };

#undef BIB_TR

} // namespace

QString readBibliographyText(
    const QString &fileName, int lineLimit, const QByteArray &codecName, bool *truncated)
{
    // Reset before the early return, so the caller's flag is false for a file that is not read as
    // well.
    if (truncated)
        *truncated = false;
    const QFileInfo info(fileName);
    if (!info.isFile() || info.size() > maxBibliographyFileBytes)
        return QString();
    // One line more than the limit is read, which tells whether there were more.
    QStringList lines = Util::readTextLines(fileName, lineLimit, codecName);
    // With a limit of 3, a file of 5 lines arrives as 4; one is dropped and truncated is set. A
    // file of exactly 3 lines stays whole and the flag stays false.
    if (lines.size() > lineLimit) {
        lines.erase(lines.begin() + lineLimit, lines.end());
        if (truncated)
            *truncated = true;
    }
    return lines.join(QLatin1Char('\n'));
}

BibFileImporter::BibFileImporter(const BibFileFormat &format)
    : m_format(format)
{ }

void BibFileImporter::import(const QString &fileName, Document::DocumentObj *document, bool)
{
    if (!document)
        return;
    emit message(logClientTr("Reading %1...").arg(fileName), 0);
    // Comes before the layer check so that the layer is judged on the completed structure.
    document->ensureStructureIfIncomplete();
    if (!document->isValidLayer(layer()))
        throw Util::Exception(logClientTr("Failed to import %1.\nThe document has no layer %2.")
                                  .arg(fileName, QString::number(layer())));
    start();
    setStepTitle(logClientTr(m_format.stepTitle));

    const QString openFailureText = logClientTr(m_format.openFailure).arg(fileName);
    QFile file(fileName);
    // Opened only to find failures: readBibliographyText answers a missing or oversized file with
    // an empty text, which would pass for a file without records. It gets the file by name, so
    // this handle is closed first.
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
    // Truncation is reported, not thrown: the import goes on with the lines that were read.
    if (truncated)
        message(2,
            logClientTr("Only the first %1 lines of %2 were read.")
                .arg(QString::number(lineLimit), fileName));
    // Owns the records that the pointers below refer to. It must not grow, shrink or be copied and
    // then changed until the fill has returned, or the pointers would dangle.
    QList<BibRefLib::BibRefStruct> records = m_format.read(text);

    message(logClientTr("Filling Document (this may take a while)..."));
    QList<BibRefLib::BibRefStruct *> pointers;
    pointers.reserve(records.size());
    for (BibRefLib::BibRefStruct &record : records)
        pointers.append(&record);
    // The importer passes itself as the progress handler. A file without records still gets here,
    // with an empty list.
    Document::fillDocumentWithReferences(document, layer(), pointers, this);

    message(logClientTr("Done."));
    done();
    emit message(logClientTr("Parsing %1 done.").arg(fileName), 0);
}

bool BibFileImporter::fileMatches(const QString &fileName, const BibFileFormat &format)
{
    // No truncation flag is asked for, so a long file is judged by its first lineLimit lines. A
    // missing, oversized or empty file gives an empty text and never reaches canRead.
    const QString text = readBibliographyText(fileName, lineLimit, QByteArray());
    return !text.isEmpty() && format.canRead(text);
}

QString BibFileImporter::filter() const
{
    return logClientTr(m_format.filter);
}

QString BibFileImporter::description() const
{
    return logClientTr(m_format.description);
}

QStringList BibFileImporter::extensions() const
{
    return { QString::fromLatin1(m_format.extension) };
}

EndNoteXMLImporter::EndNoteXMLImporter()
    : BibFileImporter(endNoteFormat)
{ }

bool EndNoteXMLImporter::canImportFile(const QString &fileName)
{
    // Must name the same format as the constructor; otherwise a file accepted by one format's test
    // would be parsed by another's reader.
    return fileMatches(fileName, endNoteFormat);
}

PubMedXMLImporter::PubMedXMLImporter()
    : BibFileImporter(pubMedFormat)
{ }

bool PubMedXMLImporter::canImportFile(const QString &fileName)
{
    return fileMatches(fileName, pubMedFormat);
}

RISImporter::RISImporter()
    : BibFileImporter(risFormat)
{ }

bool RISImporter::canImportFile(const QString &fileName)
{
    return fileMatches(fileName, risFormat);
}

MSXmlBibliographyImporter::MSXmlBibliographyImporter()
    : BibFileImporter(msXmlFormat)
{ }

bool MSXmlBibliographyImporter::canImportFile(const QString &fileName)
{
    // Three of the formats share the "xml" extension, so canRead has to tell them apart by
    // content.
    return fileMatches(fileName, msXmlFormat);
}

} // namespace Velto::Persistence
