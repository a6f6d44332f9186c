#pragma once

#include <QList>

#include <functional>

class QString;

namespace Velto::BibRefLib {
class BibRefStruct;
}

namespace Velto::MMView {

// Readers of bibliographic records (EndNote XML, PubMed XML, RIS) for dropped files and downloaded
// text. The reference formats install them; until then nothing reads as records.
struct BibReferenceReaders
{
    std::function<QList<BibRefLib::BibRefStruct>(const QString &path)> bibReferencesFromFile;
    std::function<bool(const QString &text)> textHasBibReferences;
    std::function<QList<BibRefLib::BibRefStruct>(const QString &text)> bibReferencesFromText;
};
void setBibReferenceReaders(const BibReferenceReaders &readers);
QList<BibRefLib::BibRefStruct> bibReferencesFromFile(const QString &path);
bool textHasBibReferences(const QString &text);
QList<BibRefLib::BibRefStruct> bibReferencesFromText(const QString &text);

// Bytes read from a dropped file or fetched for a link; larger ones are refused.
constexpr qint64 pasteMaxBytes = 50 * 1024 * 1024;

} // namespace Velto::MMView
