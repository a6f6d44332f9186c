#pragma once

// The editable text view's pagination: which page every idea starts on when the document's text is
// printed in the page body left by the header and footer. No heading starts near the bottom of a
// body: line breaks are pushed in before it until it moves on to the next page, and each idea keeps
// how many it needed, so the printed page carries them too.

#include <QList>
#include <QPicture>
#include <QRect>

class QProgressDialog;
class QTextDocument;

namespace Velto::Document {
class DocumentObj;
}

namespace Velto::TView {

class TextPaginator
{
public:
    // No heading starts in the last `margin` pixels of a body; an idea without body text would leave
    // its heading alone at the foot of a page, so it keeps a wider margin.
    static constexpr int headingMargin = 100;
    static constexpr int emptyBodyMargin = 200;

    struct Result
    {
        int pageCount = 0;
        int pushDowns = 0;
    };

    // Whether printing `layer` needs page numbers: an idea or link of it is shown in the text view, or a
    // header or footer names the page's chapter.
    static bool needsPagination(Document::DocumentObj *document, int layer);

    // Numbers the ideas of `layer` for pages of `page`'s size: resets every idea's page number, push-
    // down count and image scale, scales image ideas taller than half a body to half its height, then
    // lays the page out once and pushes headings down in that layout. Nothing for a null document.
    static Result paginate(Document::DocumentObj *document, int layer, const QRect &page);

    // The document's text for printing on `page` (style font, images no larger than the body, anchors
    // on), laid out in the body's size.
    static void fillBody(Document::DocumentObj *document, int layer, const QRect &page, bool withAllTitles,
        QTextDocument *text);

    // The pages of the ideas of `layer` as the last pagination numbered them, with header and footer;
    // afterwards the ideas lose their push-downs and image scales again. The progress dialog may be null.
    static QList<QPicture> printPages(Document::DocumentObj *document, int layer, const QRect &page,
        bool withAllTitles, QProgressDialog *progress);

private:
    // The walk over the page already filled into `text`, with the ideas' counters reset.
    static Result paginateFilled(
        Document::DocumentObj *document, int layer, const QRect &page, QTextDocument *text);
};

} // namespace Velto::TView
