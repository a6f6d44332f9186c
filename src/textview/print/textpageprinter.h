#pragma once

// Pages of a text view as pictures: the body rectangle left by the running header and footer, the
// macros of their texts, their HTML, the chapter each page belongs to, and the page loop that draws one
// laid-out body page by page through a clip rectangle. Both text views print through this.

#include <QColor>
#include <QFont>
#include <QList>
#include <QPicture>
#include <QRect>
#include <QString>
#include <QVector>

class QProgressDialog;
class QTextDocument;

namespace Velto::Document {
class DocumentObj;
class IdeaNode;
class TextViewStyle;
} // namespace Velto::Document

namespace Velto::TView {

// The header's and the footer's settings as printing reads them from a text view style.
struct PageFurniture
{
    enum Cell
    {
        Left = 0,
        Centre = 1,
        Right = 2
    };

    QString header[3];
    QString footer[3];
    int headerStart = 1;
    int footerStart = 1;
    QFont headerFont;
    QFont footerFont;
    QColor headerColor;
    QColor footerColor;
    bool headerLine = false;
    bool footerLine = false;
    bool swap = false;

    // Trimmed texts of the style; without a style only the page number in italics, centred below.
    static PageFurniture fromStyle(const Document::TextViewStyle *style);
    bool hasHeader() const;
    bool hasFooter() const;
    // Whether a text names the page's chapter, which only a paginated document knows.
    bool mentionsChapter() const;
};

class TextPagePrinter
{
public:
    struct Body
    {
        QRect rect;
        int headerHeight = 0;
    };
    struct Chapter
    {
        QString id;
        QString title;
    };

    // The part of `page` left for the text: a header takes its font's point size four times with its
    // line, three times without; a footer three times or twice. Point sizes count as pixels.
    static Body bodyRect(const QRect &page, const Document::TextViewStyle *style);
    // The header and footer macros replaced in order; the document's and the chapter's texts are
    // escaped, the template's own markup stays. An empty value goes with one punctuation character
    // after it.
    static QString expandMacros(const QString &text, const QString &title, const QString &author, int pageNo,
        int pageCount, const QString &chapterId, const QString &chapterTitle);
    // One row of three cells in the given font and colour; the line above a footer or below a header.
    static QString headerFooterHtml(const QString &left, const QString &centre, const QString &right,
        const QFont &font, const QColor &color, bool isFooter, bool withLine);
    // The chapter of each of `pageCount` pages from the ideas' page numbers: a central idea or one of
    // level 2 or less shown in the text of `layer`. Pages before the second chapter name the first.
    static QVector<Chapter> chapters(Document::DocumentObj *document, int layer, int pageCount);

    // Header and footer of `style` (may be null); the style sheet is the document's page style sheet.
    TextPagePrinter(const Document::TextViewStyle *style, const QString &title, const QString &author,
        const QString &styleSheet);
    // The style, the title, the author and the style sheet of `document` (which may be null).
    static TextPagePrinter forDocument(Document::DocumentObj *document);

    // The HTML of the header (or footer) of a page; empty where the page has none (no texts, or a page
    // before the start page). Empty cells hold a blank; left and right swap on even pages on request.
    QString bandHtml(bool isFooter, int pageNo, int pageCount, const Chapter &chapter) const;

    // The body document laid out for `page`, page by page with header and footer. The progress dialog
    // may be null; cancelling it keeps the pages done. At least one page.
    QList<QPicture> render(QTextDocument *body, const QRect &page, const QVector<Chapter> &chapters,
        QProgressDialog *progress) const;

private:
    void drawBand(QPainter *painter, const QString &html, const QSize &size) const;

    const Document::TextViewStyle *m_style = nullptr;
    PageFurniture m_furniture;
    QString m_title;
    QString m_author;
    QString m_styleSheet;
    QFont m_textFont;
};

} // namespace Velto::TView
