#pragma once

#include <QList>
#include <QStringList>
#include <QVector>

class QColor;
class QDateTime;
class QFont;
class QImage;
class QUrl;
class QUuid;

namespace Velto::BibRefLib {
class BibRefStruct;
}

namespace Velto::Util {
class ProgressHandler;
}

namespace Velto::Document {

class DocumentObj;
struct ImportedIdea;

// Building a whole idea map from what an importer collected. Each works on a document made for the
// import, on one layer, through the undoable setters, and reports its steps to the progress handler
// when one is given. The document is first brought back to its empty skeleton.

// Deeper outline levels are read as this one, so that a hostile file cannot make a tree deep enough
// to exhaust the stack of the recursive tree walks.
constexpr int maxImportedLevel = 100;

// The parallel lists, entry i of each for idea i; ids decides the count. fonts, fillColors and the
// three date lists may be empty (every idea keeps the default); every other list has one entry per
// id. Throws Util::Exception, leaving the document untouched, when a list has another length.
void fillDocument(DocumentObj *document, int layer, const QVector<QUuid> &ids, const QStringList &titles,
    const QVector<QFont> &fonts, const QVector<QColor> &fillColors, const QVector<int> &levels,
    const QStringList &texts, const QVector<int> &types, const QStringList &tips,
    const QVector<QImage> &images, const QVector<BibRefLib::BibRefStruct> &references,
    const QVector<QUrl> &urls, const QVector<QString> &shapeNames, const QVector<QDateTime> &datesAdded,
    const QVector<QDateTime> &datesModified, const QVector<QDateTime> &datesVisited, int subtreeLayout,
    Util::ProgressHandler *progress);

// One idea per record, linked into trees by the records' levels, arranged with the subtree layout
// and with the canvas fitted around them.
void fillDocumentSteps(DocumentObj *document, int layer, const QList<ImportedIdea> &records,
    int subtreeLayout, Util::ProgressHandler *progress);

// Loose reference ideas titled with the references' tags, scattered over the canvas by the
// program's random source; null entries are passed over.
void fillDocumentWithReferences(DocumentObj *document, int layer,
    const QList<BibRefLib::BibRefStruct *> &references, Util::ProgressHandler *progress);

} // namespace Velto::Document
