/*
 * Answers whether text, clipboard or drag data, or a file holds references, and reads them. File
 * and mime variants reduce their input to a string and pass it to the two text functions, so all
 * share one set of format tests. Yes/no questions stop at the first format that matches, while
 * reading tries all three.
 */
#include "io/foreign/bibrecognition.h"

#include "io/foreign/bibfileimporter.h"
#include "io/foreign/endnotexmlreader.h"
#include "io/foreign/pubmedxmlreader.h"
#include "io/foreign/risreader.h"
#include "references/model/bibrefstruct.h"

#include <QMimeData>

namespace Velto::Persistence {

namespace {

QString recognitionFileText(const QString &fileName)
{
    return readBibliographyText(fileName, bibRecognitionLineLimit, QByteArrayLiteral("UTF-8"));
}

} // namespace

bool textHasBibReferences(const QString &text)
{
    return EndNoteXMLReader::canRead(text) || RISReader::canRead(text) || PubMedXMLReader::canRead(text);
}

bool mimeDataHasBibReferences(const QMimeData *mimeData)
{
    return mimeData && mimeData->hasText() && textHasBibReferences(mimeData->text());
}

bool fileHasBibReferences(const QString &fileName)
{
    return textHasBibReferences(recognitionFileText(fileName));
}

QList<BibRefLib::BibRefStruct> bibReferencesFromText(const QString &text)
{
    // Each recognised format overwrites the list instead of adding to it. Text that passes both
    // the RIS and PubMed tests therefore returns only the PubMed records, even when that reader
    // finds none.
    QList<BibRefLib::BibRefStruct> records;
    if (EndNoteXMLReader::canRead(text))
        records = EndNoteXMLReader::read(text);
    if (RISReader::canRead(text))
        records = RISReader::read(text);
    if (PubMedXMLReader::canRead(text))
        records = PubMedXMLReader::read(text);
    return records;
}

QList<BibRefLib::BibRefStruct> bibReferencesFromMimeData(const QMimeData *mimeData)
{
    if (!mimeData || !mimeData->hasText())
        return QList<BibRefLib::BibRefStruct>();
    return bibReferencesFromText(mimeData->text());
}

QList<BibRefLib::BibRefStruct> bibReferencesFromFile(const QString &fileName)
{
    return bibReferencesFromText(recognitionFileText(fileName));
}

} // namespace Velto::Persistence
