#include "textview/print/textpaginator.h"

#include "document/core/documentobj.h"
#include "document/core/drawablenode.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"
#include "io/html/documenthtml.h"
#include "textview/print/textpageprinter.h"

#include <QAbstractTextDocumentLayout>
#include <QPicture>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QUuid>

#include <algorithm>

namespace Velto::TView {

namespace {

Document::TextViewStyle *textStyleOf(Document::DocumentObj *document)
{
    Document::DocumentSettings *settings = document ? document->documentSettings().data() : nullptr;
    return settings ? settings->textViewStyle() : nullptr;
}

// The idea a heading anchor names: only the braced form of an idea's id, as the page writes it.
Document::IdeaNode *ideaOfAnchor(Document::Node *documentNode, const QString &name)
{
    if (name.size() <= 20 || !name.startsWith(QLatin1Char('{')))
        return nullptr;
    const QUuid id(name);
    return id.isNull() ? nullptr : Document::IdeaNode::toIdeaNode(documentNode->childById(id));
}

// The ideas whose anchors a block carries: the block's own, then its fragments' in order.
QList<Document::IdeaNode *> anchoredIdeas(Document::Node *documentNode, const QTextBlock &block)
{
    QList<Document::IdeaNode *> ideas;
    auto take = [&](const QTextCharFormat &format) {
        if (!format.isAnchor())
            return;
        for (const QString &name : format.anchorNames()) {
            if (Document::IdeaNode *idea = ideaOfAnchor(documentNode, name))
                ideas.append(idea);
        }
    };
    take(block.charFormat());
    for (auto it = block.begin(); !it.atEnd(); ++it)
        take(it.fragment().charFormat());
    return ideas;
}

// `count` line breaks before `heading`, placed as the page's own line breaks before a heading are read:
// into the empty paragraph that closes a table or frame above it, else into a paragraph of their own
// above the heading, which later breaks join. Answers the heading's block, which may be a new one.
QTextBlock insertPushDowns(const QTextBlock &heading, bool first, int count)
{
    const QString lineBreaks(count, QChar::LineSeparator);
    const QTextBlock above = heading.previous();
    const bool aboveTakesBreaks = above.isValid() && !above.textList()
        && QTextCursor(above).currentFrame() == QTextCursor(heading).currentFrame()
        && (!first || above.length() <= 1);
    if (aboveTakesBreaks) {
        QTextCursor cursor(above);
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertText(lineBreaks, QTextCharFormat());
        return heading;
    }
    // A new block takes the heading's text below it; the old one becomes the plain paragraph.
    QTextCursor cursor(heading);
    cursor.insertBlock(heading.blockFormat(), heading.charFormat());
    QTextCursor plain(heading);
    plain.setBlockFormat(QTextBlockFormat());
    plain.setBlockCharFormat(QTextCharFormat());
    plain.insertText(lineBreaks, QTextCharFormat());
    return heading.next();
}

// The height one more line break adds to the paragraph of breaks above `heading`.
int lineBreakHeight(const QTextBlock &heading)
{
    const QTextLayout *breaks = heading.previous().layout();
    const int height = breaks && breaks->lineCount() > 0 ? int(breaks->lineAt(0).height()) : 0;
    return std::max(1, height);
}

} // namespace

void TextPaginator::fillBody(
    Document::DocumentObj *document, int layer, const QRect &page, bool withAllTitles, QTextDocument *text)
{
    if (!document || !text)
        return;
    Document::TextViewStyle *style = textStyleOf(document);
    const QRect body = TextPagePrinter::bodyRect(page, style).rect;
    if (style)
        text->setDefaultFont(style->textViewTextFont());
    const QSize maxImage = body.size();
    Document::fillTextDocument(document, text, layer, &maxImage, true, false, false, withAllTitles);
    text->setPageSize(body.size());
}

bool TextPaginator::needsPagination(Document::DocumentObj *document, int layer)
{
    Document::Node *documentNode = document ? document->documentNode() : nullptr;
    if (!documentNode)
        return false;
    for (Document::Node *child : documentNode->childNodes()) {
        const Document::DrawableNode *drawable = Document::DrawableNode::toDrawableNode(child);
        if (drawable && drawable->showInTextView(layer))
            return true;
    }
    // The chapter macros are worked out from the ideas' page numbers.
    if (const Document::TextViewStyle *style = textStyleOf(document)) {
        const QString texts[] = { style->headerLeft(), style->headerCentre(), style->headerRight(),
            style->footerLeft(), style->footerCentre(), style->footerRight() };
        for (const QString &text : texts) {
            if (text.contains(QLatin1String("chapterid")) || text.contains(QLatin1String("chaptertitle")))
                return true;
        }
    }
    return false;
}

TextPaginator::Result TextPaginator::paginate(Document::DocumentObj *document, int layer, const QRect &page)
{
    Document::Node *documentNode = document ? document->documentNode() : nullptr;
    if (!documentNode || page.isEmpty())
        return {};
    const int bodyHeight = TextPagePrinter::bodyRect(page, textStyleOf(document)).rect.height();
    const int half = bodyHeight / 2;
    for (Document::Node *child : documentNode->childNodes()) {
        Document::IdeaNode *idea = Document::IdeaNode::toIdeaNode(child);
        if (!idea)
            continue;
        idea->setPageNumber(0);
        idea->setPageBreakCount(0);
        double scale = 1.0;
        if (idea->subtype() == Document::IdeaNode::ImageIdea && half > 0) {
            const int height = idea->image().height();
            if (height > half)
                scale = double(half) / height;
        }
        idea->setImageScaleFactor(scale);
    }
    QTextDocument text;
    fillBody(document, layer, page, false, &text);
    return paginateFilled(document, layer, page, &text);
}

TextPaginator::Result TextPaginator::paginateFilled(
    Document::DocumentObj *document, int layer, const QRect &page, QTextDocument *text)
{
    Result result;
    Document::Node *documentNode = document ? document->documentNode() : nullptr;
    if (!documentNode || !text || page.isEmpty())
        return result;
    const QRect body = TextPagePrinter::bodyRect(page, textStyleOf(document)).rect;
    const int bodyHeight = std::max(1, body.height());
    text->setPageSize(body.size());
    QAbstractTextDocumentLayout *layout = text->documentLayout();
    // The HTML is built once; a push-down goes into this layout in place, and since it moves only
    // what follows, the ideas numbered before it keep their pages and the walk goes on from there.
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
        const QList<Document::IdeaNode *> ideas = anchoredIdeas(documentNode, block);
        for (Document::IdeaNode *idea : ideas) {
            const bool pushable = idea->subtype() != Document::IdeaNode::ImageIdea;
            const int margin = idea->isBodyEmpty(layer) ? emptyBodyMargin : headingMargin;
            int top = int(layout->blockBoundingRect(block).top());
            // A body not taller than the margin has no place a heading may start on: nothing moves.
            if (pushable && bodyHeight > margin && top % bodyHeight > bodyHeight - margin) {
                const int startPage = top / bodyHeight;
                // Every change lays the rest of the page out again, so the breaks go in as few edits
                // as they can: one to see how far a break moves the heading, then as many as the rest
                // of the page needs. Each break moves it down, so this ends within the margin.
                int count = 1;
                for (int edits = 0; edits <= margin && top / bodyHeight == startPage; ++edits) {
                    block = insertPushDowns(block, edits == 0, count);
                    idea->setPageBreakCount(idea->pageBreakCount() + count);
                    result.pushDowns += count;
                    top = int(layout->blockBoundingRect(block).top());
                    const int rest = (startPage + 1) * bodyHeight - top;
                    const int line = lineBreakHeight(block);
                    count = std::max(1, (rest + line - 1) / line);
                }
            }
            if (idea->pageNumber() == 0)
                idea->setPageNumber(top / bodyHeight + 1);
        }
    }
    result.pageCount = text->pageCount();
    return result;
}

QList<QPicture> TextPaginator::printPages(Document::DocumentObj *document, int layer, const QRect &page,
    bool withAllTitles, QProgressDialog *progress)
{
    if (!document || !document->isValidLayer(layer) || page.isEmpty())
        return {};
    QTextDocument text;
    fillBody(document, layer, page, withAllTitles, &text);
    const auto chapters = TextPagePrinter::chapters(document, layer, text.pageCount());
    const QList<QPicture> pages
        = TextPagePrinter::forDocument(document).render(&text, page, chapters, progress);
    // The pushed-down headings and halved images belong to these pages only: the views and exports show
    // the ideas as they are. The page numbers stay for the table of contents.
    for (Document::Node *child : document->documentNode()->childNodes()) {
        if (Document::IdeaNode *idea = Document::IdeaNode::toIdeaNode(child)) {
            idea->setPageBreakCount(0);
            idea->setImageScaleFactor(1.0);
        }
    }
    return pages;
}

} // namespace Velto::TView
