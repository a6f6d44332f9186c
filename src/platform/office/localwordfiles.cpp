/*
 * Turns a LocalWordDocument into the named parts of a .docx package, and reads pictures,
 * bibliography sources and HTML pages into the structures that document uses. The writer goes
 * through the body first, because that pass collects the pictures for which relationships and
 * media parts are then made. The readers answer false and set an error text when they refuse their
 * input. A page's pictures are only linked by readHtml; loadPicture supplies the PNG bytes, and a
 * picture without them is left out of the package. Text bound for XML passes through one shared
 * character filter.
 */
#include "platform/office/localwordfiles.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>
#include <QUuid>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtDebug>

namespace Velto::Platform::LocalWordFiles {

namespace {

const char *const lwWordNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char *const lwRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char *const lwBibNs = "http://schemas.openxmlformats.org/officeDocument/2006/bibliography";
// Pictures wider than the text column (six inches) are shown scaled down to it.
constexpr qint64 lwEmuPerPixel = 9525;
// There are 914400 EMU to an inch, so 9525 to a pixel means 96 pixels per inch, and the limit of
// 5486400 is reached at 576 pixels.
constexpr qint64 lwMaxWidthEmu = 6 * 914400;

// Free functions have no tr() of their own, so the translation context is named here; callers fill
// in the %1 marks after the lookup.
QString lwFileTr(const char *text)
{
    return QCoreApplication::translate("Velto::Platform::LocalWord", text);
}

using FileDoc = LocalWordDocument;

// A page from elsewhere must not make the reader open files it names (style sheets, pictures): the
// pictures are taken from the image names alone, and only from beside the page.
class LwSealedPage : public QTextDocument
{
protected:
    QVariant loadResource(int, const QUrl &) override { return QVariant(); }
};

// Writes one document once: the picture list, drawing numbers and bookmark ids grow while the body
// is written, and a second pass would add the pictures again. It keeps a reference to the
// document, which must outlive it.
class LwDocxWriter
{
public:
    explicit LwDocxWriter(const FileDoc &document)
        : m_doc(document)
    { }

    QVector<QPair<QString, QByteArray>> members();

private:
    void writeBody(QXmlStreamWriter &w);
    void openParagraph(QXmlStreamWriter &w, int style);
    void writeRun(QXmlStreamWriter &w, const QString &text, const FileDoc::CharFormat &format);
    void writeFieldChar(QXmlStreamWriter &w, const char *type);
    void writeField(QXmlStreamWriter &w, const FileDoc::Field &field);
    void writeInlineField(QXmlStreamWriter &w, const FileDoc::Field &field);
    void writeTable(QXmlStreamWriter &w, const FileDoc::Table &table);
    void writeBookmarkStart(QXmlStreamWriter &w, const QString &name);
    void writeBookmarkEnd(QXmlStreamWriter &w, const QString &name);
    int bookmarkId(const QString &name);
    QByteArray sources() const;
    void writePicture(QXmlStreamWriter &w, int index);
    QByteArray styles() const;

    const FileDoc &m_doc;
    // Relationship ids of the pictures written, by picture index.
    QVector<QPair<int, QString>> m_media;
    // Raised before each use, so drawings are numbered from 1.
    int m_drawingId = 0;
    // Lets the start and the end of a bookmark, written at different times, find the same number
    // by name.
    QHash<QString, int> m_bookmarkIds;
};

void LwDocxWriter::writeBookmarkStart(QXmlStreamWriter &w, const QString &name)
{
    w.writeEmptyElement(QStringLiteral("w:bookmarkStart"));
    // The number is what ties this start to its end; the name stands on the start alone.
    w.writeAttribute(QStringLiteral("w:id"), QString::number(bookmarkId(name)));
    w.writeAttribute(QStringLiteral("w:name"), name);
}

void LwDocxWriter::writeBookmarkEnd(QXmlStreamWriter &w, const QString &name)
{
    w.writeEmptyElement(QStringLiteral("w:bookmarkEnd"));
    w.writeAttribute(QStringLiteral("w:id"), QString::number(bookmarkId(name)));
}

int LwDocxWriter::bookmarkId(const QString &name)
{
    // The first request for a name hands out the number of names known so far (0, then 1, and so
    // on), and later requests get the same one.
    auto found = m_bookmarkIds.constFind(name);
    if (found == m_bookmarkIds.constEnd())
        found = m_bookmarkIds.insert(name, m_bookmarkIds.size());
    return found.value();
}

// Needs an open paragraph. A field is a chain of runs: begin, instruction, separate, cached
// result, end. Readers show the result until they recompute the field, so the instruction and the
// text are both written.
void LwDocxWriter::writeInlineField(QXmlStreamWriter &w, const FileDoc::Field &field)
{
    writeFieldChar(w, "begin");
    w.writeStartElement(QStringLiteral("w:r"));
    w.writeStartElement(QStringLiteral("w:instrText"));
    w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    // The blanks around the code are kept only because of the xml:space attribute set just before.
    w.writeCharacters(QLatin1Char(' ') + xmlSafe(field.code) + QLatin1Char(' '));
    w.writeEndElement();
    w.writeEndElement();
    writeFieldChar(w, "separate");
    writeRun(w, field.result.join(QLatin1Char(' ')), FileDoc::CharFormat());
    writeFieldChar(w, "end");
}

void LwDocxWriter::writeTable(QXmlStreamWriter &w, const FileDoc::Table &table)
{
    // The text column is 6 inches wide: 8640 twentieths of a point.
    const int width = 8640 / std::max(1, table.columns);
    // The names of other table styles are not carried over: any style except "Normal Table"
    // becomes the grid defined in styles().
    const bool grid = !table.style.isEmpty()
        && table.style.compare(QLatin1String("Normal Table"), Qt::CaseInsensitive) != 0;
    w.writeStartElement(QStringLiteral("w:tbl"));
    w.writeStartElement(QStringLiteral("w:tblPr"));
    if (grid) {
        w.writeEmptyElement(QStringLiteral("w:tblStyle"));
        w.writeAttribute(QStringLiteral("w:val"), QStringLiteral("TableGrid"));
    }
    w.writeEmptyElement(QStringLiteral("w:tblW"));
    // The sum of the rounded columns rather than 8640: seven columns of 1234 make 8638, so the
    // table and its grid agree.
    w.writeAttribute(QStringLiteral("w:w"), QString::number(width * table.columns));
    w.writeAttribute(QStringLiteral("w:type"), QStringLiteral("dxa"));
    if (grid) {
        // Also given directly: not every reader applies table styles.
        w.writeStartElement(QStringLiteral("w:tblBorders"));
        for (const char *side : { "w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV" }) {
            w.writeEmptyElement(QLatin1String(side));
            w.writeAttribute(QStringLiteral("w:val"), QStringLiteral("single"));
            w.writeAttribute(QStringLiteral("w:sz"), QStringLiteral("4"));
            w.writeAttribute(QStringLiteral("w:space"), QStringLiteral("0"));
            w.writeAttribute(QStringLiteral("w:color"), QStringLiteral("auto"));
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("w:tblGrid"));
    for (int c = 0; c < table.columns; ++c) {
        w.writeEmptyElement(QStringLiteral("w:gridCol"));
        w.writeAttribute(QStringLiteral("w:w"), QString::number(width));
    }
    w.writeEndElement();
    // Indexed by the cell's alignment. Left has no entry because it is the default, and the range
    // test before the lookup keeps the index between 1 and 3.
    static const char *const justification[] = { nullptr, "center", "right", "both" };
    for (int r = 0; r < table.rows; ++r) {
        w.writeStartElement(QStringLiteral("w:tr"));
        for (int c = 0; c < table.columns; ++c) {
            // Relies on the table holding rows times columns cells, stored row by row.
            const FileDoc::Cell &cell = table.cell(r, c);
            w.writeStartElement(QStringLiteral("w:tc"));
            w.writeStartElement(QStringLiteral("w:tcPr"));
            w.writeEmptyElement(QStringLiteral("w:tcW"));
            w.writeAttribute(QStringLiteral("w:w"), QString::number(width));
            w.writeAttribute(QStringLiteral("w:type"), QStringLiteral("dxa"));
            w.writeEndElement();
            // A cell's text may hold several paragraphs; each cell holds at least one.
            const QStringList paragraphs = cell.text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
            // The pattern tries "\r\n" before the single characters, so "a\r\nb" gives two
            // paragraphs and not three. An empty text still splits into one empty piece, which
            // supplies the paragraph a cell needs.
            for (const QString &paragraph : paragraphs) {
                w.writeStartElement(QStringLiteral("w:p"));
                if (cell.alignment > 0 && cell.alignment < 4) {
                    w.writeStartElement(QStringLiteral("w:pPr"));
                    w.writeEmptyElement(QStringLiteral("w:jc"));
                    w.writeAttribute(QStringLiteral("w:val"), QLatin1String(justification[cell.alignment]));
                    w.writeEndElement();
                }
                if (!paragraph.isEmpty())
                    writeRun(w, paragraph, cell.format);
                w.writeEndElement();
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
}

// Leaves the paragraph element open, and the caller must close it. Normal is not named because
// styles() declares it the default paragraph style.
void LwDocxWriter::openParagraph(QXmlStreamWriter &w, int style)
{
    w.writeStartElement(QStringLiteral("w:p"));
    if (style != FileDoc::Normal) {
        w.writeStartElement(QStringLiteral("w:pPr"));
        w.writeEmptyElement(QStringLiteral("w:pStyle"));
        w.writeAttribute(QStringLiteral("w:val"), FileDoc::styleId(style));
        w.writeEndElement();
    }
}

void LwDocxWriter::writeRun(QXmlStreamWriter &w, const QString &text, const FileDoc::CharFormat &format)
{
    w.writeStartElement(QStringLiteral("w:r"));
    if (format.bold || format.italic || format.underline) {
        // The properties have to come before the text of the run, and an empty block is avoided by
        // testing the three attributes first.
        w.writeStartElement(QStringLiteral("w:rPr"));
        if (format.bold)
            w.writeEmptyElement(QStringLiteral("w:b"));
        if (format.italic)
            w.writeEmptyElement(QStringLiteral("w:i"));
        if (format.underline) {
            w.writeEmptyElement(QStringLiteral("w:u"));
            w.writeAttribute(QStringLiteral("w:val"), QStringLiteral("single"));
        }
        w.writeEndElement();
    }
    QString pending;
    // Writes the text gathered so far as one element, or nothing if there is none, so that a
    // leading tab or two tabs in a row leave no empty text element.
    const auto flush = [&] {
        if (pending.isEmpty())
            return;
        w.writeStartElement(QStringLiteral("w:t"));
        w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        w.writeCharacters(pending);
        w.writeEndElement();
        pending.clear();
    };
    for (const QChar c : xmlSafe(text)) {
        // A tab is an element of its own in a run: "a\tb" becomes the text "a", a tab and the text
        // "b".
        if (c == QLatin1Char('\t')) {
            flush();
            w.writeEmptyElement(QStringLiteral("w:tab"));
        } else {
            pending += c;
        }
    }
    flush();
    w.writeEndElement();
}

void LwDocxWriter::writeFieldChar(QXmlStreamWriter &w, const char *type)
{
    // Each field character gets its own run; the types used here are begin, separate and end, and
    // a field needs them in that order.
    w.writeStartElement(QStringLiteral("w:r"));
    w.writeEmptyElement(QStringLiteral("w:fldChar"));
    w.writeAttribute(QStringLiteral("w:fldCharType"), QLatin1String(type));
    w.writeEndElement();
}

// A field as its own paragraphs: one per line of its result (at least one), the field's begin in the
// first and its end in the last.
void LwDocxWriter::writeField(QXmlStreamWriter &w, const FileDoc::Field &field)
{
    // A field that has no result yet still gets one paragraph, as its begin and end must be
    // written somewhere.
    const int lines = std::max(1, int(field.result.size()));
    for (int i = 0; i < lines; ++i) {
        // There may be fewer styles than lines; the lines left over are written as Normal.
        openParagraph(w, i < field.resultStyles.size() ? field.resultStyles.at(i) : int(FileDoc::Normal));
        if (i == 0) {
            writeFieldChar(w, "begin");
            w.writeStartElement(QStringLiteral("w:r"));
            w.writeStartElement(QStringLiteral("w:instrText"));
            w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            w.writeCharacters(QLatin1Char(' ') + xmlSafe(field.code) + QLatin1Char(' '));
            w.writeEndElement();
            w.writeEndElement();
            writeFieldChar(w, "separate");
        }
        if (i < field.result.size())
            writeRun(w, field.result.at(i), FileDoc::CharFormat());
        // With three lines, the first paragraph holds the begin and the instruction, the second
        // only text, and the third the end. With one line, all of it falls into the same
        // paragraph.
        if (i == lines - 1)
            writeFieldChar(w, "end");
        w.writeEndElement();
    }
}

// Adds a run to the paragraph that is open. Pictures lacking data or a size return before a
// relationship id is given out, so no relationship points to a missing part.
void LwDocxWriter::writePicture(QXmlStreamWriter &w, int index)
{
    const FileDoc::Picture &picture = m_doc.pictures().at(index);
    if (picture.png.isEmpty() || picture.pixels.isEmpty()) {
        qWarning("LocalWord: a picture without readable data is left out (%s)", qPrintable(picture.linkPath));
        return;
    }
    // The number is the place in the list plus one; members() counts the same way, so rIdImage1
    // leads to image1.png. A picture that occurs twice in the text gets two entries.
    const QString rid = QStringLiteral("rIdImage%1").arg(m_media.size() + 1);
    m_media.append({ index, rid });
    qint64 cx = picture.pixels.width() * lwEmuPerPixel;
    qint64 cy = picture.pixels.height() * lwEmuPerPixel;
    // A picture of 1152 by 600 pixels is 10972800 by 5715000 EMU, and comes out as 5486400 by
    // 2857500. The height must be worked out before the width is overwritten, and it is kept at 1
    // or more for very flat pictures.
    if (cx > lwMaxWidthEmu) {
        cy = std::max<qint64>(1, cy * lwMaxWidthEmu / cx);
        cx = lwMaxWidthEmu;
    }
    const QString id = QString::number(++m_drawingId);
    const QString name = QStringLiteral("Picture %1").arg(id);
    w.writeStartElement(QStringLiteral("w:r"));
    w.writeStartElement(QStringLiteral("w:drawing"));
    w.writeStartElement(QStringLiteral("wp:inline"));
    // The stream writer takes attributes only while the start tag is still open, so these must
    // come before the first child element.
    for (const char *side : { "distT", "distB", "distL", "distR" })
        w.writeAttribute(QLatin1String(side), QStringLiteral("0"));
    w.writeEmptyElement(QStringLiteral("wp:extent"));
    w.writeAttribute(QStringLiteral("cx"), QString::number(cx));
    w.writeAttribute(QStringLiteral("cy"), QString::number(cy));
    w.writeEmptyElement(QStringLiteral("wp:docPr"));
    w.writeAttribute(QStringLiteral("id"), id);
    w.writeAttribute(QStringLiteral("name"), name);
    w.writeStartElement(QStringLiteral("a:graphic"));
    w.writeStartElement(QStringLiteral("a:graphicData"));
    w.writeAttribute(
        QStringLiteral("uri"), QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture"));
    w.writeStartElement(QStringLiteral("pic:pic"));
    w.writeStartElement(QStringLiteral("pic:nvPicPr"));
    w.writeEmptyElement(QStringLiteral("pic:cNvPr"));
    w.writeAttribute(QStringLiteral("id"), id);
    w.writeAttribute(QStringLiteral("name"), name);
    w.writeEmptyElement(QStringLiteral("pic:cNvPicPr"));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("pic:blipFill"));
    w.writeEmptyElement(QStringLiteral("a:blip"));
    // The link from the drawing to its image part: members() writes a relationship with this id.
    w.writeAttribute(QStringLiteral("r:embed"), rid);
    w.writeStartElement(QStringLiteral("a:stretch"));
    w.writeEmptyElement(QStringLiteral("a:fillRect"));
    w.writeEndElement();
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("pic:spPr"));
    w.writeStartElement(QStringLiteral("a:xfrm"));
    w.writeEmptyElement(QStringLiteral("a:off"));
    w.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
    w.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
    w.writeEmptyElement(QStringLiteral("a:ext"));
    // The same size as in the extent above, so the picture fills its frame without being cropped
    // or stretched.
    w.writeAttribute(QStringLiteral("cx"), QString::number(cx));
    w.writeAttribute(QStringLiteral("cy"), QString::number(cy));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("a:prstGeom"));
    w.writeAttribute(QStringLiteral("prst"), QStringLiteral("rect"));
    w.writeEmptyElement(QStringLiteral("a:avLst"));
    w.writeEndElement();
    w.writeEndElement(); // spPr
    w.writeEndElement(); // pic
    w.writeEndElement(); // graphicData
    w.writeEndElement(); // graphic
    w.writeEndElement(); // inline
    w.writeEndElement(); // drawing
    w.writeEndElement(); // r
}

// Goes through the items paragraph by paragraph. Text, inline fields and pictures share an open
// paragraph element, while tables and block fields close it and stand beside it. One paragraph of
// the document can therefore become several elements: "ab", a table and "cd" give a paragraph, a
// table and another paragraph, both paragraphs in the style of the mark.
void LwDocxWriter::writeBody(QXmlStreamWriter &w)
{
    const QVector<FileDoc::Item> &items = m_doc.items();
    int i = 0;
    while (i < items.size()) {
        // One paragraph: the items up to its mark, whose value is the paragraph's style.
        int mark = i;
        // Has no bounds test, because the last item of a document is a mark.
        while (items.at(mark).kind != FileDoc::Kind::Mark)
            ++mark;
        const int style = items.at(mark).value;
        bool open = false;
        bool wroteAny = false;
        // A caption's number bookmark runs from the paragraph's start to its number.
        QString captionBookmark;
        // Has to be found ahead of the main loop, since the bookmark's start is written when the
        // paragraph opens, before its number is reached. The first inline field with a bookmark
        // decides.
        for (int k = i; k < mark && captionBookmark.isEmpty(); ++k) {
            if (items.at(k).kind == FileDoc::Kind::Field && m_doc.fields().at(items.at(k).value).inLine)
                captionBookmark = m_doc.fields().at(items.at(k).value).bookmark;
        }
        const QString &headingBookmark = items.at(mark).bookmark;
        // A paragraph may be closed and opened again around a table, and these flags keep a
        // bookmark from being started twice.
        bool headingStarted = false;
        bool captionStarted = false;
        const auto openHere = [&] {
            openParagraph(w, style);
            open = true;
            if (!headingBookmark.isEmpty() && !headingStarted) {
                writeBookmarkStart(w, headingBookmark);
                headingStarted = true;
            }
            if (!captionBookmark.isEmpty() && !captionStarted) {
                writeBookmarkStart(w, captionBookmark);
                captionStarted = true;
            }
        };
        int j = i;
        while (j < mark) {
            const FileDoc::Item &item = items.at(j);
            if (item.kind == FileDoc::Kind::Field && m_doc.fields().at(item.value).inLine) {
                if (!open)
                    openHere();
                const FileDoc::Field &field = m_doc.fields().at(item.value);
                writeInlineField(w, field);
                if (captionStarted && field.bookmark == captionBookmark) {
                    writeBookmarkEnd(w, captionBookmark);
                    // Clearing the name as well as the flag keeps a paragraph opened again later
                    // from starting the bookmark anew.
                    captionBookmark.clear();
                    captionStarted = false;
                }
                ++j;
                continue;
            }
            if (item.kind == FileDoc::Kind::Table) {
                if (open) {
                    // A table cannot stand inside a paragraph, so the open one is closed; text
                    // after the table opens a new one.
                    w.writeEndElement();
                    open = false;
                }
                writeTable(w, m_doc.tables().at(item.value));
                wroteAny = true;
                ++j;
                continue;
            }
            if (item.kind == FileDoc::Kind::Field) {
                // Fields stand as paragraphs of their own around the text beside them.
                if (open) {
                    w.writeEndElement();
                    open = false;
                }
                writeField(w, m_doc.fields().at(item.value));
                wroteAny = true;
                ++j;
                continue;
            }
            if (!open)
                openHere();
            if (item.kind == FileDoc::Kind::Picture) {
                writePicture(w, item.value);
                ++j;
                continue;
            }
            QString text;
            const FileDoc::CharFormat format = item.format;
            // Gathers neighbouring characters of the same format into one run, and stops at a line
            // break, which is an element and not text.
            while (j < mark && items.at(j).kind == FileDoc::Kind::Char && items.at(j).format == format) {
                const QChar c = items.at(j).ch;
                if (c == QChar(11) || c == QChar::LineSeparator) {
                    break;
                }
                text += c;
                ++j;
            }
            // The first character here always matches its own format, so an empty text means that
            // it was a line break. Stepping over it in the other branch is what moves the loop on.
            if (!text.isEmpty()) {
                writeRun(w, text, format);
            } else {
                // A manual line break.
                w.writeStartElement(QStringLiteral("w:r"));
                w.writeEmptyElement(QStringLiteral("w:br"));
                w.writeEndElement();
                ++j;
            }
        }
        // An empty paragraph must still appear, but one that held only a table or a block field
        // must not add a blank line. A heading's bookmark needs an open paragraph for its end, so
        // it opens one in either case.
        if (!open && (!wroteAny || !headingBookmark.isEmpty()))
            openHere();
        if (open) {
            // The heading's bookmark covers the whole paragraph, so it is closed after the last
            // run.
            if (headingStarted)
                writeBookmarkEnd(w, headingBookmark);
            w.writeEndElement();
        }
        i = mark + 1;
    }
}

// Defines every style that openParagraph can name, with ids from the same styleId(), so that
// references in the body find their definition.
QByteArray LwDocxWriter::styles() const
{
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.writeStartDocument(QStringLiteral("1.0"), true);
    w.writeStartElement(QStringLiteral("w:styles"));
    w.writeNamespace(QLatin1String(lwWordNs), QStringLiteral("w"));
    QVector<int> all = { FileDoc::Normal, FileDoc::Title, FileDoc::Caption, FileDoc::TableOfFigures };
    // The numbers fall from the first style to the ninth, so the loop counts down.
    for (int s = FileDoc::Heading1; s >= FileDoc::Heading9; --s)
        all.append(s);
    for (int s = FileDoc::Toc1; s >= FileDoc::Toc9; --s)
        all.append(s);
    for (int style : all) {
        w.writeStartElement(QStringLiteral("w:style"));
        w.writeAttribute(QStringLiteral("w:type"), QStringLiteral("paragraph"));
        if (style == FileDoc::Normal)
            w.writeAttribute(QStringLiteral("w:default"), QStringLiteral("1"));
        w.writeAttribute(QStringLiteral("w:styleId"), FileDoc::styleId(style));
        w.writeEmptyElement(QStringLiteral("w:name"));
        w.writeAttribute(QStringLiteral("w:val"), FileDoc::styleName(style));
        if (style != FileDoc::Normal) {
            w.writeEmptyElement(QStringLiteral("w:basedOn"));
            w.writeAttribute(QStringLiteral("w:val"), QStringLiteral("Normal"));
            w.writeEmptyElement(QStringLiteral("w:next"));
            w.writeAttribute(QStringLiteral("w:val"), QStringLiteral("Normal"));
            w.writeEmptyElement(QStringLiteral("w:qFormat"));
        }
        const int outline = FileDoc::outlineLevel(style);
        // Depth in the table of contents from zero, or -1 for other styles: Toc3 gives 2.
        const int toc = style <= FileDoc::Toc1 && style >= FileDoc::Toc9 ? FileDoc::Toc1 - style : -1;
        if (outline >= 0 || toc >= 0) {
            w.writeStartElement(QStringLiteral("w:pPr"));
            if (outline >= 0) {
                w.writeEmptyElement(QStringLiteral("w:keepNext"));
                w.writeEmptyElement(QStringLiteral("w:spacing"));
                w.writeAttribute(QStringLiteral("w:before"), QStringLiteral("240"));
                w.writeAttribute(QStringLiteral("w:after"), QStringLiteral("60"));
                w.writeEmptyElement(QStringLiteral("w:outlineLvl"));
                // The format counts outline levels from zero too, so Heading1 is written as 0
                // without any adjustment.
                w.writeAttribute(QStringLiteral("w:val"), QString::number(outline));
            } else {
                w.writeEmptyElement(QStringLiteral("w:ind"));
                // Twentieths of a point: each level moves in by 11 points, so the third level gets
                // 440.
                w.writeAttribute(QStringLiteral("w:left"), QString::number(toc * 220));
            }
            w.writeEndElement();
        }
        // Sizes are in half points: 56 is 28 points for the title, then 16, 14 and 12 for headings
        // of the first, second and deeper levels. Zero means that the style sets no size of its
        // own.
        const int size = style == FileDoc::Title ? 56
            : outline == 0                       ? 32
            : outline == 1                       ? 28
            : outline >= 2                       ? 24
                                                 : 0;
        if (size > 0 || outline >= 0) {
            w.writeStartElement(QStringLiteral("w:rPr"));
            w.writeEmptyElement(QStringLiteral("w:b"));
            w.writeEmptyElement(QStringLiteral("w:sz"));
            w.writeAttribute(QStringLiteral("w:val"), QString::number(size));
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    // Word's "Table Grid": single borders around and between the cells.
    w.writeStartElement(QStringLiteral("w:style"));
    w.writeAttribute(QStringLiteral("w:type"), QStringLiteral("table"));
    // Must stay the same as the style id that writeTable puts on its tables.
    w.writeAttribute(QStringLiteral("w:styleId"), QStringLiteral("TableGrid"));
    w.writeEmptyElement(QStringLiteral("w:name"));
    w.writeAttribute(QStringLiteral("w:val"), QStringLiteral("Table Grid"));
    w.writeStartElement(QStringLiteral("w:tblPr"));
    w.writeStartElement(QStringLiteral("w:tblBorders"));
    for (const char *side : { "w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV" }) {
        w.writeEmptyElement(QLatin1String(side));
        w.writeAttribute(QStringLiteral("w:val"), QStringLiteral("single"));
        w.writeAttribute(QStringLiteral("w:sz"), QStringLiteral("4"));
        w.writeAttribute(QStringLiteral("w:space"), QStringLiteral("0"));
        w.writeAttribute(QStringLiteral("w:color"), QStringLiteral("auto"));
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return bytes;
}

// The fragments that readSource builds have no XML declaration of their own, so they can be joined
// as they stand inside one root element.
QByteArray LwDocxWriter::sources() const
{
    QByteArray bytes
        = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          "<b:Sources xmlns:b=\"http://schemas.openxmlformats.org/officeDocument/2006/bibliography\" "
          "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/bibliography\" "
          "SelectedStyle=\"\\APASixthEditionOfficeOnline.xsl\" StyleName=\"APA\">";
    // Each source was written by the program's own XML writer when it was added.
    for (const FileDoc::Source &source : m_doc.sources())
        bytes += source.xml;
    bytes += "</b:Sources>";
    return bytes;
}

// Builds the parts as pairs of path and bytes, leaving the packing to the caller. The order of
// work matters: the body fills the picture list, and the relationships and media parts are made
// from it afterwards.
QVector<QPair<QString, QByteArray>> LwDocxWriter::members()
{
    QByteArray document;
    {
        // The writer lives in a block of its own, so it is gone before its buffer is used below.
        QXmlStreamWriter w(&document);
        w.writeStartDocument(QStringLiteral("1.0"), true);
        w.writeStartElement(QStringLiteral("w:document"));
        // The body writes its names with literal prefixes, so each prefix it uses has to be
        // declared here on the root.
        w.writeNamespace(QLatin1String(lwWordNs), QStringLiteral("w"));
        w.writeNamespace(QLatin1String(lwRelNs), QStringLiteral("r"));
        w.writeNamespace(
            QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"),
            QStringLiteral("wp"));
        w.writeNamespace(
            QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main"), QStringLiteral("a"));
        w.writeNamespace(QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture"),
            QStringLiteral("pic"));
        w.writeStartElement(QStringLiteral("w:body"));
        writeBody(w);
        // The section properties must be the last child of the body, after all paragraphs and
        // tables.
        w.writeStartElement(QStringLiteral("w:sectPr"));
        w.writeEmptyElement(QStringLiteral("w:pgSz"));
        // An A4 page in twentieths of a point. Margins of 1440 (one inch) leave 9026 for the text,
        // so the 8640 used for tables and the six inches for pictures fit.
        w.writeAttribute(QStringLiteral("w:w"), QStringLiteral("11906"));
        w.writeAttribute(QStringLiteral("w:h"), QStringLiteral("16838"));
        w.writeEmptyElement(QStringLiteral("w:pgMar"));
        for (const char *side : { "w:top", "w:right", "w:bottom", "w:left" })
            w.writeAttribute(QLatin1String(side), QStringLiteral("1440"));
        for (const char *side : { "w:header", "w:footer" })
            w.writeAttribute(QLatin1String(side), QStringLiteral("708"));
        w.writeAttribute(QStringLiteral("w:gutter"), QStringLiteral("0"));
        w.writeEndElement();
        w.writeEndElement(); // body
        w.writeEndElement();
        w.writeEndDocument();
    }

    QByteArray rels = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rIdStyles\" "
                      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                      "Target=\"styles.xml\"/>"
                      "<Relationship Id=\"rIdSettings\" "
                      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings\" "
                      "Target=\"settings.xml\"/>";
    QVector<QPair<QString, QByteArray>> media;
    for (int i = 0; i < m_media.size(); ++i) {
        // Named by place in the list of written pictures, not by the document's picture index,
        // which may have gaps where pictures were removed or left out.
        const QString name = QStringLiteral("image%1.png").arg(i + 1);
        rels += "<Relationship Id=\"" + m_media.at(i).second.toLatin1()
            + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
              "Target=\"media/"
            + name.toLatin1() + "\"/>";
        media.append({ QStringLiteral("word/media/") + name, m_doc.pictures().at(m_media.at(i).first).png });
    }
    // The sources need a relationship, a content type and three parts of their own. One flag
    // governs them all, since a package that names a missing part is not consistent.
    const bool withSources = !m_doc.sources().isEmpty();
    if (withSources)
        rels += "<Relationship Id=\"rIdSources\" "
                "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/customXml\" "
                "Target=\"../customXml/item1.xml\"/>";
    rels += "</Relationships>";

    QByteArray types
        = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" "
          "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Default Extension=\"png\" ContentType=\"image/png\"/>"
          "<Override PartName=\"/word/document.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
          "<Override PartName=\"/word/styles.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
          "<Override PartName=\"/word/settings.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"
          "</Types>";
    // Put in just before the closing tag, whose length is taken off the size. The item with the
    // sources itself needs no entry, as the default for "xml" covers it.
    if (withSources)
        types.insert(types.size() - int(qstrlen("</Types>")),
            "<Override PartName=\"/customXml/itemProps1.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.customXmlProperties+xml\"/>");
    const QByteArray packageRels
        = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rIdDocument\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
          "Target=\"word/document.xml\"/></Relationships>";
    const QByteArray settings
        = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/"
          "main\"><w:defaultTabStop w:val=\"720\"/></w:settings>";

    QVector<QPair<QString, QByteArray>> out = { { QStringLiteral("[Content_Types].xml"), types },
        { QStringLiteral("_rels/.rels"), packageRels }, { QStringLiteral("word/document.xml"), document },
        { QStringLiteral("word/_rels/document.xml.rels"), rels },
        { QStringLiteral("word/styles.xml"), styles() }, { QStringLiteral("word/settings.xml"), settings } };
    out += media;
    if (withSources) {
        // The data store id is a new GUID in braces for each call, so two packages of the same
        // document with sources differ in their bytes.
        const QByteArray itemProps = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                                     "<ds:datastoreItem ds:itemID=\""
            + QUuid::createUuid().toString().toUpper().toLatin1()
            + "\" xmlns:ds=\"http://schemas.openxmlformats.org/officeDocument/2006/customXml\">"
              "<ds:schemaRefs><ds:schemaRef "
              "ds:uri=\"http://schemas.openxmlformats.org/officeDocument/2006/bibliography\"/>"
              "</ds:schemaRefs></ds:datastoreItem>";
        const QByteArray itemRels
            = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" "
              "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/customXmlProps\" "
              "Target=\"itemProps1.xml\"/></Relationships>";
        out.append({ QStringLiteral("customXml/item1.xml"), sources() });
        out.append({ QStringLiteral("customXml/itemProps1.xml"), itemProps });
        out.append({ QStringLiteral("customXml/_rels/item1.xml.rels"), itemRels });
    }
    return out;
}

} // namespace

// Keeps the characters that XML 1.0 allows and drops the rest without a substitute: "a", U+0001,
// "b" gives "ab". A manual line break, U+000B, is dropped as well, so writeBody has to turn it
// into an element before the text gets here.
QString xmlSafe(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const ushort u = c.unicode();
        if (c.isHighSurrogate()) {
            // A pair of surrogates is one character beyond U+FFFF and is kept whole, with the
            // index moved past its second half. A half on its own cannot be encoded and is
            // dropped.
            if (i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                out += c;
                out += text.at(++i);
            }
            continue;
        }
        if (c.isLowSurrogate())
            continue;
        // The ranges leave out control characters other than tab, line feed and carriage return,
        // and also U+FFFE and U+FFFF.
        if (u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF) || (u >= 0xE000 && u <= 0xFFFD))
            out += c;
    }
    return out;
}

// Fills in the bytes and the pixel size only after every step has worked, so a failure leaves the
// picture as it was. The link fields are not touched, and error must point to a string.
bool loadPicture(const QString &path, LocalWordDocument::Picture &picture, QString *error)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    // The size comes from the header, so an oversized picture is refused before memory is spent on
    // decoding it. The product is taken in 64 bits: 50000 by 50000 would overflow an int.
    if (size.isValid() && qint64(size.width()) * size.height() > maxPicturePixels) {
        *error = lwFileTr("The picture '%1' is too large.").arg(path);
        return false;
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        *error = lwFileTr("Failed to read the picture '%1' (%2).").arg(path, reader.errorString());
        return false;
    }
    // Tested again on the decoded image, as some formats do not tell their size beforehand.
    if (qint64(image.width()) * image.height() > maxPicturePixels) {
        *error = lwFileTr("The picture '%1' is too large.").arg(path);
        return false;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Whatever the source format, the picture is stored as PNG, the one image type the package
    // declares.
    if (!image.save(&buffer, "PNG")) {
        *error = lwFileTr("Failed to encode the picture '%1'.").arg(path);
        return false;
    }
    picture.png = png;
    picture.pixels = image.size();
    return true;
}

// Looks for the lock files office programs leave beside an open document: for "report.docx" these
// are ".~lock.report.docx#" and "~$report.docx". Only their presence counts, so one left behind by
// a crash also answers true.
bool openElsewhere(const QString &path)
{
    const QFileInfo info(path);
    const QDir folder = info.dir();
    return !info.fileName().isEmpty()
        && (QFileInfo::exists(folder.filePath(QStringLiteral(".~lock.%1#").arg(info.fileName())))
            || QFileInfo::exists(folder.filePath(QStringLiteral("~$") + info.fileName())));
}

// Checks one Source element and copies it as it reads: elements and text go into source.xml, while
// attributes, comments and processing instructions are not carried over. The fields shown in
// citations are collected on the way. The source is reset once the size test has passed, so after
// a later failure it may be partly filled.
bool readSource(const QString &xml, LocalWordDocument::Source &source, QString *error)
{
    constexpr int maxSourceSize = 1024 * 1024;
    constexpr int maxDepth = 16;
    if (xml.size() > maxSourceSize) {
        *error = lwFileTr("The source is too large.");
        return false;
    }
    source = LocalWordDocument::Source();
    QXmlStreamReader reader(xml);
    QXmlStreamWriter writer(&source.xml);
    // Called before any element is open, this declares the prefix on the first element written, so
    // each fragment carries its own namespace.
    writer.writeNamespace(QLatin1String(lwBibNs), QStringLiteral("b"));
    // The names of the open elements, outermost first; an empty list means that the reader is
    // outside the root.
    QStringList path;
    bool rootSeen = false;
    QString person;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const QString name = reader.name().toString();
            if (path.isEmpty()) {
                const QStringRef ns = reader.namespaceUri();
                // Both a source without a namespace and one in the bibliography namespace are
                // taken; the copy is put into the bibliography namespace in either case.
                if (rootSeen || name != QLatin1String("Source")
                    || !(ns.isEmpty() || ns == QLatin1String(lwBibNs))) {
                    *error = lwFileTr("The text is not one bibliography source.");
                    return false;
                }
                rootSeen = true;
            }
            // Sixteen open elements are allowed, and the start of a seventeenth is refused.
            if (path.size() >= maxDepth) {
                *error = lwFileTr("The source is nested too deeply.");
                return false;
            }
            path.append(name);
            writer.writeStartElement(QLatin1String(lwBibNs), name);
            if (name == QLatin1String("Person"))
                person.clear();
        } else if (reader.isEndElement()) {
            // An author's path is Source, Author, Author, a name list and Person. The third name
            // tells the role, so a person under Source, Author, Editor is kept in the XML but not
            // listed as an author. The test has to run before the name is taken off the path.
            if (path.value(path.size() - 1) == QLatin1String("Person")
                && path.contains(QLatin1String("Author")) && path.value(2) == QLatin1String("Author")
                && !person.isEmpty())
                source.authors.append(person);
            path.removeLast();
            writer.writeEndElement();
        } else if (reader.isCharacters() && !path.isEmpty()) {
            const QString text = xmlSafe(reader.text().toString());
            writer.writeCharacters(text);
            const QString &leaf = path.constLast();
            // The reader may hand over one text in several pieces, so the pieces are added up. The
            // depth of 2 limits the match to direct children of Source. For persons only the last
            // name is gathered for display.
            if (path.size() == 2 && leaf == QLatin1String("Tag"))
                source.tag += text;
            else if (path.size() == 2 && leaf == QLatin1String("Year"))
                source.year += text;
            else if (path.size() == 2 && leaf == QLatin1String("Title"))
                source.title += text;
            else if (leaf == QLatin1String("Last") && path.contains(QLatin1String("Person")))
                person += text;
            else if (leaf == QLatin1String("Corporate") && path.value(2) == QLatin1String("Author"))
                source.authors.append(text.simplified());
        }
    }
    // The loop also ends on a parse error, so broken or empty input is sorted out here and not
    // inside the loop.
    if (reader.hasError() || !rootSeen) {
        *error = lwFileTr("The source is not well-formed XML (%1).").arg(reader.errorString());
        return false;
    }
    source.tag = source.tag.trimmed();
    source.year = source.year.trimmed();
    source.title = source.title.simplified();
    // Citations find their source by its tag, so one without a tag could never be cited.
    if (source.tag.isEmpty()) {
        *error = lwFileTr("The source has no tag.");
        return false;
    }
    return true;
}

QVector<QPair<QString, QByteArray>> docxMembers(const LocalWordDocument &document)
{
    // A fresh writer for each call starts its picture list and its numbers from nothing.
    return LwDocxWriter(document).members();
}

// Lets QTextDocument parse the page and copies its blocks and fragments into the document from
// position 0 on. Both failures come before the first insertion, so the document is unchanged when
// this answers false.
bool readHtml(const QString &path, LocalWordDocument &document, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = lwFileTr("Failed to open '%1' (%2).").arg(path, file.errorString());
        return false;
    }
    if (file.size() > maxHtmlSize) {
        *error = lwFileTr("The page '%1' is too large.").arg(path);
        return false;
    }
    const QByteArray bytes = file.readAll();
    // Links are resolved here because picture paths are resolved too, and the two are compared as
    // text below.
    const QString folder = QFileInfo(path).canonicalPath();
    LwSealedPage page;
    page.setHtml(QString::fromUtf8(bytes));

    int at = 0;
    bool first = true;
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
        // Marks go between blocks, not after each: the document's own last mark ends the last
        // block, so three blocks add two marks.
        if (!first)
            at += document.insertParagraphMark(at);
        first = false;
        const int level = block.blockFormat().headingLevel();
        if (level > 0)
            document.setStyle(at, at, LocalWordDocument::Heading1 - std::min(level, 9) + 1);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                const QString name = format.toImageFormat().name();
                const QUrl url(name);
                // A file URL gives its path, a relative name is decoded ("a%20b.png" becomes "a
                // b.png") and taken from the page's folder, and any other scheme gives an empty
                // path and is left out.
                QString local = url.isLocalFile() ? url.toLocalFile()
                    : url.isRelative() ? QDir(folder).filePath(QUrl::fromPercentEncoding(name.toUtf8()))
                                       : QString();
                // Resolves links and ".." parts, and gives an empty string for a file that does
                // not exist.
                local = QFileInfo(local).canonicalFilePath();
                // The added slash makes this a test for the folder itself: with the page in
                // "/a/page", the file "/a/page2/x.png" does not pass, while files in folders below
                // it do.
                if (local.isEmpty() || !local.startsWith(folder + QLatin1Char('/'))) {
                    qWarning("LocalWord: the picture '%s' is not beside the page and is left out",
                        qPrintable(name));
                    continue;
                }
                LocalWordDocument::Picture picture;
                // Only the path is recorded here; the file is not opened.
                picture.linked = true;
                picture.linkPath = local;
                document.insertPicture(at, picture);
                ++at;
                continue;
            }
            LocalWordDocument::CharFormat cf;
            cf.bold = format.fontWeight() >= QFont::Bold;
            cf.italic = format.fontItalic();
            cf.underline = format.fontUnderline();
            QString text = fragment.text();
            // Line breaks within a block arrive as U+2028 and become U+000B, which writeBody
            // writes as a manual line break.
            text.replace(QChar::LineSeparator, QChar(11));
            text.remove(QChar::ObjectReplacementCharacter);
            text.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
            // With plain blanks in their place, nextWord() can end a word where the page had a
            // non-breaking space.
            text.replace(QChar::Nbsp, QLatin1Char(' '));
            // The clean-up above can shorten the text, so the position moves on by the number of
            // items inserted and not by the length of the fragment.
            at += document.insertText(at, text, cf);
        }
    }
    return true;
}

} // namespace Velto::Platform::LocalWordFiles
