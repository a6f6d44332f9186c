#pragma once

// The document as linear text: every idea's title and body as HTML in document order, citations and
// cross-references resolved, bibliography ideas filled with the reference list of their tree, and the
// whole wrapped in a page styled from the document's text view style. The HTML, Open Document and
// office exports and the text views build on these operations.

#include "references/model/bibrefstruct.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QUuid>

class QSize;
class QTextDocument;

namespace Velto::Document {

class DocumentObj;

// Resets every idea's export cache and fills it for the ideas the layer shows in text. With titlesOnly
// (or without settings) only titles and plain bodies are prepared; otherwise citations are numbered
// and resolved per central idea's tree. Nothing for a null document.
void prepareExport(DocumentObj *document, int layer, bool withAnchors, bool titlesAsParagraphs,
    bool titlesOnly, bool showAllTitles);
// The whole page; runs prepareExport first and leaves the export caches cleared once the page holds
// their texts. Empty for a null document.
QString toHtml(DocumentObj *document, int layer, bool withAnchors, bool withStyleSheet,
    bool titlesAsParagraphs, bool titlesOnly, bool showAllTitles, bool withMetaData);
// The CSS rules of the page; empty without settings or a text view style.
QString htmlStyleSheet(DocumentObj *document, bool withLinkColor);
// The inline CSS of the body element; empty without settings or a text view style.
QString htmlBodyStyle(DocumentObj *document);
// Loads the page (with style sheet, without meta data) and the document's images into textDocument;
// images larger than a valid maxImageSize are scaled down to fit it.
void fillTextDocument(DocumentObj *document, QTextDocument *textDocument, int layer,
    const QSize *maxImageSize, bool withAnchors, bool titlesAsParagraphs, bool titlesOnly,
    bool showAllTitles);

// The reference ideas of the trees of the central ideas visible on the layer, trees in child order,
// ideas in document order (show-in-text flags play no part).
QList<QUuid> referenceIdeaIds(DocumentObj *document, int layer);
// Every idea of those trees whose reference record has a field, with a copy of the record.
QList<QPair<QUuid, BibRefLib::BibRefStruct>> ideaBibRefs(DocumentObj *document, int layer);

} // namespace Velto::Document
