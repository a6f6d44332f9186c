#pragma once

#include <QList>

class QMimeData;
class QString;

namespace Velto::BibRefLib {
class BibRefStruct;
}

namespace Velto::Persistence {

// References in pasted and dropped data: EndNote XML, RIS and PubMed XML text. (Microsoft XML
// bibliography text is read by its file importer only.) Nothing here reports an error: what no reader
// recognises gives false and no references.

// Files are read as UTF-8 up to this many lines.
constexpr int bibRecognitionLineLimit = 1000000;

bool textHasBibReferences(const QString &text);
// False for data without text.
bool mimeDataHasBibReferences(const QMimeData *mimeData);
bool fileHasBibReferences(const QString &fileName);

// The references of the last format, in the order EndNote XML, RIS, PubMed XML, that recognises the
// text.
QList<BibRefLib::BibRefStruct> bibReferencesFromText(const QString &text);
QList<BibRefLib::BibRefStruct> bibReferencesFromMimeData(const QMimeData *mimeData);
QList<BibRefLib::BibRefStruct> bibReferencesFromFile(const QString &fileName);

} // namespace Velto::Persistence
