/*
 * Turns a text body into one QPicture per page, each with its running header and footer. The
 * style's furniture decides both how much height bodyRect() takes from the page and what
 * bandHtml() later puts there. render() reflows the body to that rectangle, then draws one clipped
 * strip of it per page and lays out each band in a small text document of its own. chapters()
 * reads page numbers that the ideas must already carry, so pagination for the same page and style
 * has to come first; its result goes to render() to fill the chapter macros.
 */
#include "textview/print/textpageprinter.h"

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"
#include "io/html/documenthtml.h"
#include "references/model/bibcitation.h"
#include "richtext/cssstyle.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QPainter>
#include <QProgressDialog>
#include <QTextDocument>

#include <algorithm>

namespace Velto::TView {

namespace {

int fontPixels(const QFont &font)
{
    // A QFont sized in pixels reports -1 as its point size, so the pixel size is used then; the
    // lower bound keeps a font with neither from giving a negative band height.
    return font.pointSize() > 0 ? font.pointSize() : std::max(0, font.pixelSize());
}

bool anyText(const QString (&texts)[3])
{
    return !texts[0].isEmpty() || !texts[1].isEmpty() || !texts[2].isEmpty();
}

QAbstractTextDocumentLayout::PaintContext blackTextContext(const QRectF &clip)
{
    QAbstractTextDocumentLayout::PaintContext context;
    // The layout uses this clip to skip blocks outside the strip, so a page of a long document
    // doesn't draw the whole text.
    context.clip = clip;
    // Paper is white whatever the screen's colours are.
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        context.palette.setColor(QPalette::ColorGroup(group), QPalette::Text, Qt::black);
    return context;
}

} // namespace

PageFurniture PageFurniture::fromStyle(const Document::TextViewStyle *style)
{
    PageFurniture furniture;
    if (!style) {
        furniture.footer[Centre] = QStringLiteral("<i>%pageno%</i>");
        return furniture;
    }
    // Trimming makes a text of spaces count as empty, so it neither reserves band height nor gets
    // a band drawn.
    furniture.header[Left] = style->headerLeft().trimmed();
    furniture.header[Centre] = style->headerCentre().trimmed();
    furniture.header[Right] = style->headerRight().trimmed();
    furniture.footer[Left] = style->footerLeft().trimmed();
    furniture.footer[Centre] = style->footerCentre().trimmed();
    furniture.footer[Right] = style->footerRight().trimmed();
    furniture.headerStart = style->headerStartPage();
    furniture.footerStart = style->footerStartPage();
    furniture.headerFont = style->headerFont();
    furniture.footerFont = style->footerFont();
    furniture.headerColor = style->headerColor();
    furniture.footerColor = style->footerColor();
    furniture.headerLine = style->headerAddHorizontalLine();
    furniture.footerLine = style->footerAddHorizontalLine();
    furniture.swap = style->swapHeaderFooterLeftRight();
    return furniture;
}

bool PageFurniture::hasHeader() const
{
    return anyText(header);
}

bool PageFurniture::hasFooter() const
{
    return anyText(footer);
}

bool PageFurniture::mentionsChapter() const
{
    // Looks for the bare macro names without their percent signs, so ordinary text containing such
    // a word also answers true.
    for (int cell = 0; cell < 3; ++cell) {
        for (const QString &text : { header[cell], footer[cell] }) {
            if (text.contains(QLatin1String("chapterid")) || text.contains(QLatin1String("chaptertitle")))
                return true;
        }
    }
    return false;
}

TextPagePrinter::Body TextPagePrinter::bodyRect(const QRect &page, const Document::TextViewStyle *style)
{
    Body body;
    body.rect = page;
    if (!style)
        return body;
    const PageFurniture furniture = PageFurniture::fromStyle(style);
    // With a 10 point font for both, a header with its line takes 40 and a footer without one
    // takes 20, which leaves 740 of a page 800 high.
    int header
        = furniture.hasHeader() ? fontPixels(furniture.headerFont) * (furniture.headerLine ? 4 : 3) : 0;
    int footer
        = furniture.hasFooter() ? fontPixels(furniture.footerFont) * (furniture.footerLine ? 3 : 2) : 0;
    // A huge header font would leave no body, and a body of no height has no end of pages: header and
    // footer share at most half the page.
    const int most = page.height() / 2;
    if (header + footer > most) {
        const int total = header + footer;
        // Shrinks both bands in proportion. On a page 100 high, a header of 120 and a footer of 60
        // must fit into 50: the header gets 120 * 50 / 180 = 33 and the footer the remaining 17,
        // so rounding loses no pixel. The 64-bit product can't overflow with a huge font.
        header = int(qint64(header) * most / total);
        footer = most - header;
    }
    // Only the height changes; the rectangle keeps the page's own top. The shift below the header
    // is carried separately in headerHeight, which render() adds when it translates the painter.
    body.rect.setHeight(page.height() - header - footer);
    body.headerHeight = header;
    return body;
}

QString TextPagePrinter::expandMacros(const QString &text, const QString &title, const QString &author,
    int pageNo, int pageCount, const QString &chapterId, const QString &chapterTitle)
{
    using BibRefLib::BibUtils::substituteMacro;
    // The template is HTML, so the inserted values are escaped: a title such as "A < B" must not
    // open a tag. The two numbers need no escaping.
    QString result = substituteMacro(text, QStringLiteral("title"), title.toHtmlEscaped());
    result = substituteMacro(result, QStringLiteral("author"), author.toHtmlEscaped());
    result = substituteMacro(result, QStringLiteral("pageno"), QString::number(pageNo));
    result = substituteMacro(result, QStringLiteral("nopages"), QString::number(pageCount));
    result = substituteMacro(result, QStringLiteral("chapterid"), chapterId.toHtmlEscaped());
    return substituteMacro(result, QStringLiteral("chaptertitle"), chapterTitle.toHtmlEscaped());
}

QString TextPagePrinter::headerFooterHtml(const QString &left, const QString &centre, const QString &right,
    const QFont &font, const QColor &color, bool isFooter, bool withLine)
{
    // The two-argument arg() fills both places in one pass, so a percent sign in the font's CSS
    // isn't taken for a placeholder.
    const QString css = QStringLiteral("table { %1 %2 }\n")
                            .arg(UIUtil::fontToCssStyle(font), UIUtil::colorToCssColorStyle(color));
    QString html = QStringLiteral("<html>\n");
    html += QStringLiteral("<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />"
                           "<style type=\"text/css\">%1</style></head>")
                .arg(css);
    html += QStringLiteral("<body>\n");
    if (isFooter && withLine)
        html += QStringLiteral("<hr>\n");
    html += QStringLiteral("<table border=0 cellpadding=0 cellspacing=0 width=100%>\n<tr>\n");
    // The cells arrive as finished HTML and are joined with plus rather than arg(), so text such
    // as "%1" in a title stays as it is.
    html += QStringLiteral("<td align=\"left\">") + left + QStringLiteral("</td>\n");
    html += QStringLiteral("<td align=\"center\">") + centre + QStringLiteral("</td>\n");
    html += QStringLiteral("<td align=\"right\">") + right + QStringLiteral("</td>\n");
    html += QStringLiteral("</tr>\n</table>\n");
    if (!isFooter && withLine)
        html += QStringLiteral("<hr>\n");
    html += QStringLiteral("</body></html>\n");
    return html;
}

QVector<TextPagePrinter::Chapter> TextPagePrinter::chapters(
    Document::DocumentObj *document, int layer, int pageCount)
{
    // One slot per page, null until a chapter claims it; a negative count gives no slots.
    QVector<const Document::IdeaNode *> ideas(std::max(0, pageCount), nullptr);
    Document::LayeredNode *root = document ? document->documentNode() : nullptr;
    if (root && pageCount > 0) {
        int page = 1;
        const Document::IdeaNode *previous = nullptr;
        for (Document::Node *child : root->childNodes()) {
            const Document::IdeaNode *central = Document::IdeaNode::toIdeaNode(child);
            if (!central || !central->isCentralIdea(layer) || !central->showInTextView(layer))
                continue;
            for (Document::DrawableNode *node : central->collectTree(layer, false)) {
                const Document::IdeaNode *idea = Document::IdeaNode::toIdeaNode(node);
                if (!idea || !idea->showInTextView(layer))
                    continue;
                if (!idea->isCentralIdea(layer) && idea->level(layer) > 2)
                    continue;
                if (previous) {
                    // Fills the pages between two chapters with the earlier one. With A on page 1
                    // and B on page 3, reaching B writes A to pages 1 and 2 and leaves page at 3.
                    // The position only moves forward, and the bound stops a page number beyond
                    // the count from writing past the end.
                    while (page < idea->pageNumber() && page <= pageCount) {
                        ideas[page - 1] = previous;
                        ++page;
                    }
                }
                // When several chapters start on one page, each overwrites the one before, so the
                // last names the page.
                if (page <= pageCount)
                    ideas[page - 1] = idea;
                previous = idea;
            }
        }
        // The last chapter runs to the end. If none was found, previous is null and the slots stay
        // null, which gives chapters with empty texts below.
        for (int at = page; at <= pageCount; ++at)
            ideas[at - 1] = previous;
    }
    QVector<Chapter> result(ideas.size());
    for (int at = 0; at < ideas.size(); ++at) {
        if (ideas.at(at)) {
            result[at].id = ideas.at(at)->numberLabel(layer);
            result[at].title = ideas.at(at)->title();
        }
    }
    return result;
}

// The furniture is a copy, but the style pointer is kept and read again in render(), so the style
// must outlive the printer.
TextPagePrinter::TextPagePrinter(const Document::TextViewStyle *style, const QString &title,
    const QString &author, const QString &styleSheet)
    : m_style(style)
    , m_furniture(PageFurniture::fromStyle(style))
    , m_title(title)
    , m_author(author)
    , m_styleSheet(styleSheet)
{
    if (style)
        m_textFont = style->textViewTextFont();
}

TextPagePrinter TextPagePrinter::forDocument(Document::DocumentObj *document)
{
    Document::DocumentSettings *settings = document ? document->documentSettings().data() : nullptr;
    if (!document)
        return TextPagePrinter(nullptr, QString(), QString(), QString());
    return TextPagePrinter(settings ? settings->textViewStyle() : nullptr, document->documentTitle(),
        document->author(), Document::htmlStyleSheet(document, true));
}

QString TextPagePrinter::bandHtml(bool isFooter, int pageNo, int pageCount, const Chapter &chapter) const
{
    const bool present = isFooter ? m_furniture.hasFooter() : m_furniture.hasHeader();
    // An empty result tells render() to draw no band. With a start page of 2, page 1 has none,
    // though its height stays reserved because bodyRect() is the same for every page.
    if (!present || pageNo < (isFooter ? m_furniture.footerStart : m_furniture.headerStart))
        return QString();
    const QString(&texts)[3] = isFooter ? m_furniture.footer : m_furniture.header;
    QString cells[3];
    for (int cell = 0; cell < 3; ++cell) {
        cells[cell] = texts[cell].isEmpty()
            ? QStringLiteral("&nbsp;")
            : expandMacros(texts[cell], m_title, m_author, pageNo, pageCount, chapter.id, chapter.title);
    }
    // Swaps the expanded cells, not the stored furniture, so the next odd page starts from the
    // original order. With the title left and the number right, page 4 shows the number on the
    // left.
    if (m_furniture.swap && pageNo % 2 == 0)
        std::swap(cells[PageFurniture::Left], cells[PageFurniture::Right]);
    return isFooter ? headerFooterHtml(cells[0], cells[1], cells[2], m_furniture.footerFont,
               m_furniture.footerColor, true, m_furniture.footerLine)
                    : headerFooterHtml(cells[0], cells[1], cells[2], m_furniture.headerFont,
                        m_furniture.headerColor, false, m_furniture.headerLine);
}

void TextPagePrinter::drawBand(QPainter *painter, const QString &html, const QSize &size) const
{
    QTextDocument band;
    band.setUndoRedoEnabled(false);
    // Must come before setHtml(): Qt applies the default style sheet while it reads the HTML, and
    // a later change doesn't affect text already there.
    band.setDefaultStyleSheet(m_styleSheet);
    band.setHtml(html);
    band.setPageSize(size);
    QAbstractTextDocumentLayout::PaintContext context;
    band.documentLayout()->draw(painter, context);
}

QList<QPicture> TextPagePrinter::render(
    QTextDocument *body, const QRect &page, const QVector<Chapter> &chapters, QProgressDialog *progress) const
{
    QList<QPicture> pages;
    if (!body || page.isEmpty())
        return pages;
    if (progress)
        progress->setLabelText(QCoreApplication::translate("Velto::TView::TextEditImpl", "Printing..."));
    const Body layout = bodyRect(page, m_style);
    const QRect bodyRect = layout.rect;
    const int bodyHeight = std::max(1, bodyRect.height());
    // Setting the page size makes the layout break the body into pages, so the page count may only
    // be read after it.
    body->setPageSize(bodyRect.size());
    const int pageCount = std::max(1, body->pageCount());
    if (progress)
        progress->setMaximum(pageCount);

    for (int pageNo = 1; pageNo <= pageCount; ++pageNo) {
        bool cancelled = false;
        if (progress) {
            progress->setValue(pageNo);
            // Lets a click on the cancel button arrive before it is asked for. The current page is
            // still finished and kept; the loop ends after it.
            QCoreApplication::processEvents();
            cancelled = progress->wasCanceled();
        }
        QPicture picture;
        picture.setBoundingRect(page);
        QPainter painter(&picture);
        const int offset = bodyHeight * (pageNo - 1);
        painter.save();
        // Moves this page's strip of the body to just below the header. With a body height of 740
        // and a header of 40, page 3 has offset 1480 and moves by -1440, so body position 1480
        // lands at 40.
        painter.translate(0, layout.headerHeight - offset);
        if (m_style)
            painter.setFont(m_textFont);
        // The clip is in the body's coordinates, since the painter is already translated; it keeps
        // lines of neighbouring pages out of the bands.
        const QRect clip = bodyRect.translated(0, offset);
        painter.setClipRect(clip);
        body->documentLayout()->draw(&painter, blackTextContext(clip));
        // Drops the shift and the clip, so the header is drawn from the top of the page.
        painter.restore();

        // The list may be empty or shorter than the page count; pages beyond it get empty chapter
        // texts.
        const Chapter chapter = pageNo - 1 < chapters.size() ? chapters.at(pageNo - 1) : Chapter();
        const QString header = bandHtml(false, pageNo, pageCount, chapter);
        if (!header.isEmpty())
            drawBand(&painter, header, bodyRect.size());
        const QString footer = bandHtml(true, pageNo, pageCount, chapter);
        if (!footer.isEmpty()) {
            painter.save();
            painter.translate(0, bodyHeight + layout.headerHeight);
            drawBand(&painter, footer, bodyRect.size());
            painter.restore();
        }
        // The recording is complete only once the painter has ended, so this comes before the
        // picture is stored.
        painter.end();
        pages.append(picture);
        if (cancelled)
            break;
    }
    return pages;
}

} // namespace Velto::TView
