/*
 * Keeps a document as one flat list of positions and edits it by position, with each paragraph
 * closed by a mark that carries its style. Fields, pictures and tables live in side lists, and
 * their items hold an index into those lists. Insertions and removals clamp their positions to
 * before the last mark, so it stays in place, and the searches for a paragraph's mark rely on it.
 * Tables of contents and of figures are filled by walking the items into paragraph texts and
 * styles, and the result stays cached in the field until the next update.
 */
#include "platform/office/localworddocument.h"

#include <algorithm>

namespace Velto::Platform {

// An empty document is one Normal paragraph: size() is 1 and storyEnd() is 0, so the first
// insertion lands before this mark.
LocalWordDocument::LocalWordDocument()
{
    Item mark;
    mark.kind = Kind::Mark;
    mark.ch = QLatin1Char('\r');
    m_items.append(mark);
}

bool LocalWordDocument::isKnownStyle(int style)
{
    // Style numbers run downwards, so the first of a family is its upper bound: -5 lies between
    // Heading1 (-2) and Heading9 (-10) and is known.
    return style == Normal || (style <= Heading1 && style >= Heading9) || (style <= Toc1 && style >= Toc9)
        || style == Caption || style == TableOfFigures || style == Title;
}

QString LocalWordDocument::styleId(int style)
{
    // The distance from the first style of the family gives the number: for -4, -2 + 4 + 1 = 3, so
    // "Heading3". A style outside the known ones falls through to "Normal".
    if (style <= Heading1 && style >= Heading9)
        return QStringLiteral("Heading%1").arg(Heading1 - style + 1);
    if (style <= Toc1 && style >= Toc9)
        return QStringLiteral("TOC%1").arg(Toc1 - style + 1);
    switch (style) {
    case Title:
        return QStringLiteral("Title");
    case Caption:
        return QStringLiteral("Caption");
    case TableOfFigures:
        return QStringLiteral("TableofFigures");
    default:
        return QStringLiteral("Normal");
    }
}

QString LocalWordDocument::styleName(int style)
{
    if (style <= Heading1 && style >= Heading9)
        return QStringLiteral("heading %1").arg(Heading1 - style + 1);
    if (style <= Toc1 && style >= Toc9)
        return QStringLiteral("toc %1").arg(Toc1 - style + 1);
    switch (style) {
    case Title:
        return QStringLiteral("Title");
    case Caption:
        return QStringLiteral("caption");
    case TableOfFigures:
        return QStringLiteral("table of figures");
    default:
        return QStringLiteral("Normal");
    }
}

int LocalWordDocument::outlineLevel(int style)
{
    // Counted from zero, so Heading1 gives 0 and Heading9 gives 8; callers that need the heading's
    // number add one.
    return style <= Heading1 && style >= Heading9 ? Heading1 - style : -1;
}

int LocalWordDocument::clamp(int position) const
{
    // The upper limit is the last mark itself: an insertion there goes in front of it, and a
    // removal that ends there spares it.
    return std::clamp(position, 0, storyEnd());
}

int LocalWordDocument::markAtOrAfter(int position) const
{
    // A position that is itself a mark answers itself, so a mark belongs to the paragraph it ends.
    // Past the end, the last mark is the answer.
    for (int i = std::max(0, position); i < m_items.size(); ++i) {
        if (m_items.at(i).kind == Kind::Mark)
            return i;
    }
    return m_items.size() - 1;
}

int LocalWordDocument::insertText(int position, const QString &text, const CharFormat &format)
{
    int at = clamp(position);
    const int first = at;
    QVector<Item> inserted;
    inserted.reserve(text.size());
    for (const QChar c : text) {
        Item item;
        item.ch = c;
        item.format = format;
        // Each of the two characters makes a mark of its own, so "\r\n" gives two paragraph marks.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            item.kind = Kind::Mark;
            item.ch = QLatin1Char('\r');
        }
        inserted.append(item);
    }
    // Each new mark ends a paragraph cut from the one it splits, and so takes its style.
    const int style = m_items.at(markAtOrAfter(at)).value;
    for (Item &item : inserted) {
        if (item.kind == Kind::Mark)
            item.value = style;
    }
    // The gap is opened once and then filled, so the items after it move a single time however
    // long the text is.
    m_items.insert(at, inserted.size(), Item());
    std::copy(inserted.cbegin(), inserted.cend(), m_items.begin() + at);
    return at + inserted.size() - first;
}

int LocalWordDocument::insertParagraphMark(int position)
{
    // Goes through insertText so that the new mark takes the style of the paragraph it splits.
    return insertText(position, QStringLiteral("\r"), CharFormat());
}

int LocalWordDocument::insertField(int position, const Field &field)
{
    Item item;
    item.kind = Kind::Field;
    // The index is the size of the side list before the append. Nothing here takes entries out of
    // that list, so an index stays valid when other items are inserted or removed.
    item.value = m_fields.size();
    m_fields.append(field);
    m_items.insert(clamp(position), item);
    return item.value;
}

int LocalWordDocument::insertPicture(int position, const Picture &picture)
{
    Item item;
    item.kind = Kind::Picture;
    item.value = m_pictures.size();
    m_pictures.append(picture);
    m_items.insert(clamp(position), item);
    return item.value;
}

int LocalWordDocument::insertTable(int position, const Table &table)
{
    Item item;
    item.kind = Kind::Table;
    item.value = m_tables.size();
    m_tables.append(table);
    m_items.insert(clamp(position), item);
    return item.value;
}

void LocalWordDocument::remove(int start, int end)
{
    start = clamp(start);
    end = clamp(end);
    if (end <= start)
        return;
    // The mark that ends the range's last paragraph takes over the style of the first one, as the
    // joined paragraph keeps its first part's properties.
    bool hadMark = false;
    int style = Normal;
    for (int i = start; i < end; ++i) {
        if (m_items.at(i).kind == Kind::Mark && !hadMark) {
            hadMark = true;
            style = m_items.at(i).value;
        }
    }
    m_items.remove(start, end - start);
    // Joining "A" (Heading1) and "B" (Normal) by removing the mark between them leaves "AB" ended
    // by B's mark, which now becomes Heading1.
    if (hadMark)
        m_items[markAtOrAfter(start)].value = style;
}

void LocalWordDocument::setStyle(int start, int end, int style)
{
    start = std::clamp(start, 0, size() - 1);
    end = std::clamp(end, start, size());
    // The last position touched, not the one after it. In "ab\rcd\r", the range 0 to 3 ends on the
    // first mark and leaves the second paragraph alone, while 1 to 4 reaches "c" and styles both.
    const int last = end > start ? end - 1 : start;
    for (int i = start;;) {
        const int mark = markAtOrAfter(i);
        m_items[mark].value = style;
        if (mark >= last || mark >= size() - 1)
            break;
        i = mark + 1;
    }
}

void LocalWordDocument::setFormat(int start, int end, const CharFormat &format, const CharFormat &mask)
{
    start = clamp(start);
    end = std::clamp(end, start, size());
    for (int i = start; i < end; ++i) {
        CharFormat &f = m_items[i].format;
        // The mask says which attributes to change and the format gives their new values, so bold
        // can be switched off without touching italic or underline.
        if (mask.bold)
            f.bold = format.bold;
        if (mask.italic)
            f.italic = format.italic;
        if (mask.underline)
            f.underline = format.underline;
    }
}

int LocalWordDocument::styleAt(int position) const
{
    return m_items.at(markAtOrAfter(std::clamp(position, 0, size() - 1))).value;
}

QString LocalWordDocument::text(int start, int end) const
{
    // Offsets in the answer need not match positions: a field takes one position but adds its
    // whole result, its lines parted by "\r".
    start = std::clamp(start, 0, size());
    end = std::clamp(end, start, size());
    QString out;
    for (int i = start; i < end; ++i) {
        const Item &item = m_items.at(i);
        switch (item.kind) {
        case Kind::Char:
        case Kind::Mark:
            out += item.ch;
            break;
        case Kind::Picture:
            out += QChar(1);
            break;
        case Kind::Table:
            out += QChar(7);
            break;
        case Kind::Field:
            out += m_fields.at(item.value).result.join(QLatin1Char('\r'));
            break;
        }
    }
    return out;
}

QPair<int, int> LocalWordDocument::nextWord(int position) const
{
    const auto isBlank = [](const Item &item) {
        return item.kind == Kind::Char && (item.ch == QLatin1Char(' ') || item.ch == QLatin1Char('\t'));
    };
    // The end is at least one past the start whenever a word is found, so a caller that goes on
    // from the end moves forward. In "(foo bar", position 0 gives 0 to 1 and position 1 gives 1 to
    // 5, with the blank included.
    int start = std::max(0, position);
    if (start >= storyEnd())
        return { -1, -1 };
    int end = start;
    // An opening bracket or quote is a word of its own, as Word counts it.
    static const QString openers = QStringLiteral("([{\"'\u201C\u2018");
    if (m_items.at(end).kind != Kind::Char || openers.contains(m_items.at(end).ch)) {
        ++end;
    } else {
        while (end < storyEnd() && m_items.at(end).kind == Kind::Char && !isBlank(m_items.at(end)))
            ++end;
    }
    while (end < storyEnd() && isBlank(m_items.at(end)))
        ++end;
    return { start, end };
}

QVector<int> LocalWordDocument::picturesInOrder() const
{
    // The side list is in order of insertion and keeps the entries of removed items, so the order
    // and the presence of pictures must be read from the items.
    QVector<int> order;
    for (const Item &item : m_items) {
        if (item.kind == Kind::Picture)
            order.append(item.value);
    }
    return order;
}

QVector<int> LocalWordDocument::tablesInOrder() const
{
    QVector<int> order;
    for (const Item &item : m_items) {
        if (item.kind == Kind::Table)
            order.append(item.value);
    }
    return order;
}

QString LocalWordDocument::citationText(const QString &tag) const
{
    for (const Source &source : m_sources) {
        if (source.tag != tag)
            continue;
        // A source that has neither author nor year ends the search, and the tag is shown as for
        // an unknown source. With duplicate tags the first source decides.
        if (source.authors.isEmpty() && source.year.isEmpty())
            break;
        // One author gives "A", two give "A & B" and more give "A et al."; with the year the text
        // is "(A & B, 2001)".
        QString author = source.authors.value(0);
        if (source.authors.size() == 2)
            author += QStringLiteral(" & ") + source.authors.at(1);
        else if (source.authors.size() > 2)
            author += QStringLiteral(" et al.");
        if (author.isEmpty())
            return QStringLiteral("(%1)").arg(source.year);
        return source.year.isEmpty() ? QStringLiteral("(%1)").arg(author)
                                     : QStringLiteral("(%1, %2)").arg(author, source.year);
    }
    return QStringLiteral("(%1)").arg(tag);
}

QStringList LocalWordDocument::bibliographyLines() const
{
    QStringList lines;
    for (const Source &source : m_sources) {
        QString line = source.authors.join(QStringLiteral(", "));
        if (!source.year.isEmpty())
            line += (line.isEmpty() ? QString() : QStringLiteral(" "))
                + QStringLiteral("(%1)").arg(source.year);
        if (!line.isEmpty())
            line += QStringLiteral(". ");
        // Authors A and B, the year 2001 and the title T give "A, B (2001). T"; without a title
        // the tag takes its place.
        line += source.title.isEmpty() ? source.tag : source.title;
        lines.append(line.trimmed());
    }
    std::sort(lines.begin(), lines.end(),
        [](const QString &a, const QString &b) { return a.localeAwareCompare(b) < 0; });
    return lines;
}

QVector<int> LocalWordDocument::headingMarks() const
{
    QVector<int> marks;
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).kind == Kind::Mark && outlineLevel(m_items.at(i).value) >= 0)
            marks.append(i);
    }
    return marks;
}

QVector<int> LocalWordDocument::captionFields(const QString &label) const
{
    // The blank after the label is part of the match, so the label "Fig" does not find the fields
    // of "Figure".
    const QString code = QStringLiteral("SEQ %1 ").arg(label);
    QVector<int> positions;
    for (int i = 0; i < m_items.size(); ++i) {
        const Item &item = m_items.at(i);
        if (item.kind == Kind::Field && m_fields.at(item.value).code.startsWith(code))
            positions.append(i);
    }
    return positions;
}

QString LocalWordDocument::paragraphText(int mark) const
{
    // Walks back from the mark to the one before it, or to the start of the document, to find
    // where the paragraph begins.
    int start = std::clamp(mark, 0, size() - 1);
    while (start > 0 && m_items.at(start - 1).kind != Kind::Mark)
        --start;
    QString text;
    for (int i = start; i < mark; ++i) {
        const Item &item = m_items.at(i);
        if (item.kind == Kind::Char)
            text += item.ch;
        else if (item.kind == Kind::Field && m_fields.at(item.value).inLine)
            text += m_fields.at(item.value).result.join(QLatin1Char(' '));
    }
    return text;
}

void LocalWordDocument::updateField(int index)
{
    Field &f = m_fields[index];
    f.result.clear();
    f.resultStyles.clear();
    // Both lists have one entry per mark, so the same index means the same paragraph. Inline
    // fields add their cached text, so caption numbers must be up to date before this runs.
    const QStringList texts = paragraphTexts();
    const QVector<int> styles = paragraphStyles();
    for (int i = 0; i < texts.size(); ++i) {
        // Paragraphs that are not headings get level 0, which the test below refuses even if the
        // field's upper level is 0.
        const int level = outlineLevel(styles.at(i)) + 1;
        if (f.captionLabel.isEmpty() && level >= f.upperLevel && level <= f.lowerLevel && level > 0) {
            f.result.append(texts.at(i));
            // A heading of level 2 is listed with -20 - 1 = -21, the second contents style.
            f.resultStyles.append(Toc1 - (level - 1));
        } else if (!f.captionLabel.isEmpty() && styles.at(i) == Caption
            && texts.at(i).startsWith(f.captionLabel)) {
            f.result.append(texts.at(i));
            f.resultStyles.append(TableOfFigures);
        }
    }
}

QStringList LocalWordDocument::paragraphTexts() const
{
    QStringList texts;
    QString current;
    for (const Item &item : m_items) {
        if (item.kind == Kind::Mark) {
            texts.append(current);
            current.clear();
        } else if (item.kind == Kind::Char) {
            current += item.ch;
        } else if (item.kind == Kind::Field && m_fields.at(item.value).inLine) {
            // Fields that stand as paragraphs of their own add nothing, which keeps a table of
            // contents from listing its own lines.
            current += m_fields.at(item.value).result.join(QLatin1Char(' '));
        }
    }
    return texts;
}

QVector<int> LocalWordDocument::paragraphStyles() const
{
    QVector<int> styles;
    for (const Item &item : m_items) {
        if (item.kind == Kind::Mark)
            styles.append(item.value);
    }
    return styles;
}

} // namespace Velto::Platform
