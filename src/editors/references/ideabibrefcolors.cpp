/*
 * Walks from the idea to its document, the document's settings and their text view style, and
 * gives an invalid QColor as soon as one link is missing. The cell delegate then falls back to
 * white, the fields model to no background.
 */
#include "editors/references/ideabibrefcolors.h"

#include "document/core/documentobj.h"
#include "document/ideas/ideanode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"

namespace Velto::DocUI {

QColor textViewBackground(const Document::IdeaNode *idea)
{
    Document::DocumentObj *document = idea ? Document::DocumentObj::asDocumentObj(idea->document()) : nullptr;
    if (!document)
        return QColor();
    QPointer<Document::DocumentSettings> settings = document->documentSettings();
    Document::TextViewStyle *style = settings ? settings->textViewStyle() : nullptr;
    return style ? style->textViewBackgroundColor() : QColor();
}

} // namespace Velto::DocUI
