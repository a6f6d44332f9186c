#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Velto::Platform {

// The content of one document of the local Word stand-in: a flat list of positions as Word counts
// them (a character, a paragraph mark, a field or a picture each takes one), with the paragraph's
// style kept on its mark, as Word keeps paragraph properties there. The last item is always a mark.
class LocalWordDocument
{
public:
    // Word's built-in style numbers that the stand-in knows.
    enum Style
    {
        Normal = -1,
        Heading1 = -2,
        Heading9 = -10,
        Toc1 = -20,
        Toc9 = -28,
        Caption = -35,
        TableOfFigures = -36,
        Title = -63,
    };
    struct CharFormat
    {
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool operator==(const CharFormat &o) const
        {
            return bold == o.bold && italic == o.italic && underline == o.underline;
        }
    };
    enum class Kind
    {
        Char,
        Mark,
        Field,
        Picture,
        Table
    };
    struct Item
    {
        Kind kind = Kind::Char;
        QChar ch;
        CharFormat format;
        // Paragraph style for a mark; field, picture or table index for those.
        int value = Normal;
        // A mark's bookmark over its paragraph (headings that cross references name).
        QString bookmark;
    };
    struct Field
    {
        int type = 0;
        QString code;
        // The cached result, one entry per paragraph, with each paragraph's style.
        QStringList result;
        QVector<int> resultStyles;
        // For tables of contents: the heading levels listed; a caption label for tables of figures.
        int upperLevel = 1;
        int lowerLevel = 9;
        QString captionLabel;
        // A field within its paragraph's text (citations, numbers, references, hyperlinks) rather than
        // paragraphs of its own.
        bool inLine = false;
        // A caption number's bookmark, from the paragraph's start to the end of this field.
        QString bookmark;
    };
    struct Cell
    {
        QString text;
        // Word's paragraph alignment: 0 left, 1 centre, 2 right, 3 justify.
        int alignment = 0;
        CharFormat format;
    };
    struct Table
    {
        int rows = 0;
        int columns = 0;
        // Row by row.
        QVector<Cell> cells;
        QString style;
        Cell &cell(int row, int column) { return cells[row * columns + column]; }
        const Cell &cell(int row, int column) const { return cells.at(row * columns + column); }
    };
    // One entry of the document's source list: the "Source" element in the bibliography namespace,
    // and what citations and the bibliography show of it.
    struct Source
    {
        QByteArray xml;
        QString tag;
        QStringList authors;
        QString year;
        QString title;
    };
    struct Picture
    {
        // PNG bytes once embedded; empty while only linked (or when the file could not be read).
        QByteArray png;
        QSize pixels;
        QString linkPath;
        bool linked = false;
    };

    LocalWordDocument();

    // Whether a style number is one the stand-in knows.
    static bool isKnownStyle(int style);
    // The package's id ("Heading1"), Word's built-in name ("heading 1") and the outline level (-1 none).
    static QString styleId(int style);
    static QString styleName(int style);
    static int outlineLevel(int style);

    int size() const { return m_items.size(); }
    const QVector<Item> &items() const { return m_items; }
    Item &item(int position) { return m_items[position]; }
    // The position before the final paragraph mark: the end of the editable text.
    int storyEnd() const { return m_items.size() - 1; }
    int clamp(int position) const;

    // Inserts text at a position; "\r" and "\n" make paragraph marks, a new mark taking the style of
    // the paragraph it splits. Answers the number of positions inserted.
    int insertText(int position, const QString &text, const CharFormat &format);
    int insertParagraphMark(int position);
    // Inserts a field or picture object at a position; answers its index.
    int insertField(int position, const Field &field);
    int insertPicture(int position, const Picture &picture);
    int insertTable(int position, const Table &table);
    void remove(int start, int end);

    // Applies a style to every paragraph the range touches (the one holding start when it is empty).
    void setStyle(int start, int end, int style);
    void setFormat(int start, int end, const CharFormat &format, const CharFormat &mask);
    // The style of the paragraph holding a position.
    int styleAt(int position) const;
    // The text of a range: characters, "\r" for marks, U+0001 for pictures, field results for fields.
    QString text(int start, int end) const;
    // The word after a position: its non-blank characters and the blanks after them, or a single mark,
    // object or opening bracket; [-1, -1] at the end of the story.
    QPair<int, int> nextWord(int position) const;

    Field &field(int index) { return m_fields[index]; }
    const QVector<Field> &fields() const { return m_fields; }
    Picture &picture(int index) { return m_pictures[index]; }
    const QVector<Picture> &pictures() const { return m_pictures; }
    Table &table(int index) { return m_tables[index]; }
    const QVector<Table> &tables() const { return m_tables; }
    // The picture or table indexes in document order.
    QVector<int> picturesInOrder() const;
    QVector<int> tablesInOrder() const;
    QVector<Source> &sources() { return m_sources; }
    const QVector<Source> &sources() const { return m_sources; }
    // The cached text of a citation of the tag: author and year of its source, else the tag.
    QString citationText(const QString &tag) const;
    // One line per source, by author: the cached text of the bibliography.
    QStringList bibliographyLines() const;
    // The positions of the heading marks and of the caption number fields of a label, in order.
    QVector<int> headingMarks() const;
    QVector<int> captionFields(const QString &label) const;
    // The text of the paragraph a mark ends, inline field results included.
    QString paragraphText(int mark) const;
    // Lists the headings (for a table of contents) or the captions with the label (a table of figures).
    void updateField(int index);

    // Paragraphs in order: text (field results and pictures left out) and style.
    QStringList paragraphTexts() const;
    QVector<int> paragraphStyles() const;

private:
    int markAtOrAfter(int position) const;
    QVector<Item> m_items;
    QVector<Field> m_fields;
    QVector<Picture> m_pictures;
    QVector<Table> m_tables;
    QVector<Source> m_sources;
};

} // namespace Velto::Platform
