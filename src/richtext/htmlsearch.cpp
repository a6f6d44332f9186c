#include "richtext/htmlsearch.h"

#include "foundation/text/valuetext.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTreeWidget>
#include <QUrl>

namespace Velto::UIUtil {

namespace {

// Every function here makes one pass over the html, so hostile text costs time in proportion to its
// length: tags do not overlap (a search goes on after the end of the tag just found, as a browser
// reads them), and once a tag has no end, no later tag has one either, so the search stops there.

// Calls visit with the text of every tag that starts with mark and ends with the first end after the
// mark; a tag without an end runs to the end of the html and is the last.
template <typename Visit>
void forEachTagText(const QString &html, const QString &mark, const QString &end, Visit visit)
{
    int pos = html.indexOf(mark);
    while (pos >= 0) {
        const int found = html.indexOf(end, pos + mark.size());
        if (found < 0) {
            visit(html.mid(pos));
            return;
        }
        visit(html.mid(pos, found + end.size() - pos));
        pos = html.indexOf(mark, found + end.size());
    }
}

// Builds an edited copy of a text from left to right: unchanged stretches are copied, edited ones
// replaced.
class TextEditor
{
public:
    explicit TextEditor(const QString &text)
        : m_text(text)
    {
        m_out.reserve(text.size());
    }

    // Puts with in place of the characters from..to (exclusive); from is not before earlier edits.
    void replace(int from, int to, const QString &with)
    {
        m_out += QStringView(m_text).mid(m_copied, from - m_copied);
        m_out += with;
        m_copied = to;
        m_edited = true;
    }

    QString result()
    {
        if (!m_edited)
            return m_text;
        m_out += QStringView(m_text).mid(m_copied);
        return m_out;
    }

private:
    const QString &m_text;
    QString m_out;
    int m_copied = 0;
    bool m_edited = false;
};

const QLatin1String anchorMark("<a");

} // namespace

QList<ImgTag> findImgTags(const QString &html)
{
    QList<ImgTag> tags;
    forEachTagText(html, QStringLiteral("<img"), QStringLiteral(">"),
        [&](const QString &text) { tags << ImgTag(text); });
    return tags;
}

QStringList findImgTagTexts(const QString &html)
{
    QStringList texts;
    forEachTagText(
        html, QStringLiteral("<img"), QStringLiteral(">"), [&](const QString &text) { texts << text; });
    return texts;
}

QList<XMLTag> findMetaTags(const QString &html)
{
    QList<XMLTag> tags;
    forEachTagText(html, QStringLiteral("<meta"), QStringLiteral("/>"),
        [&](const QString &text) { tags << XMLTag(text); });
    return tags;
}

QList<UuidAnchorTag> findUuidAnchors(const QString &html)
{
    QList<UuidAnchorTag> tags;
    forEachTagText(html, anchorMark, QStringLiteral(">"), [&](const QString &text) {
        UuidAnchorTag tag(text);
        if (tag.hasUuid())
            tags << tag;
    });
    return tags;
}

QString htmlTitle(const QString &html)
{
    const QLatin1String open("<title>");
    const int start = html.indexOf(open, 0, Qt::CaseInsensitive);
    if (start < 0)
        return QString();
    const int from = start + open.size();
    const int end = html.indexOf(QLatin1String("</title>"), from, Qt::CaseInsensitive);
    return end < 0 ? html.mid(from) : html.mid(from, end - from);
}

QString replaceAnchorUuid(const QString &html, const QUuid &oldUuid, const QUuid &newUuid)
{
    if (oldUuid == newUuid)
        return html;
    return translateAnchorUuids(html, [&](const QUuid &uuid) { return uuid == oldUuid ? newUuid : uuid; });
}

QString translateAnchorUuids(const QString &html, const std::function<QUuid(const QUuid &)> &translate)
{
    TextEditor editor(html);
    for (int pos = html.indexOf(anchorMark); pos >= 0;) {
        const int gt = html.indexOf(QLatin1Char('>'), pos + anchorMark.size());
        const int tagEnd = gt < 0 ? html.size() : gt + 1;
        UuidAnchorTag tag(html.mid(pos, tagEnd - pos));
        if (tag.hasUuid()) {
            const QUuid uuid = tag.uuid();
            const QUuid translated = translate(uuid);
            if (translated != uuid) {
                tag.setUuid(translated);
                editor.replace(pos, tagEnd, tag.toString());
            }
        }
        if (gt < 0)
            break;
        pos = html.indexOf(anchorMark, tagEnd);
    }
    return editor.result();
}

QString updateAnchorTexts(const QString &html, const QUuid &uuid, const QString &newText)
{
    const QString escaped = escapeHtmlText(newText);
    const QLatin1String close("</a>");
    TextEditor editor(html);
    for (int pos = html.indexOf(anchorMark); pos >= 0;) {
        const int gt = html.indexOf(QLatin1Char('>'), pos + anchorMark.size());
        if (gt < 0)
            break;
        int next = gt + 1;
        const UuidAnchorTag tag(html.mid(pos, gt + 1 - pos));
        if (tag.hasUuid() && tag.uuid() == uuid) {
            const int closePos = html.indexOf(close, gt);
            if (closePos < 0)
                break; // no later link has an end either
            int start = gt + 1;
            int end = closePos;
            // An empty link stays empty.
            if (start < end) {
                // A leading inner tag (the span that carries the style) is kept.
                if (html.at(start) == QLatin1Char('<')) {
                    const int innerGt = html.indexOf(QLatin1Char('>'), start);
                    start = innerGt < 0 || innerGt >= end ? end : innerGt + 1;
                }
                // So is a trailing inner closing tag.
                if (start < end && html.at(end - 1) == QLatin1Char('>')) {
                    const int lt = html.lastIndexOf(QLatin1Char('<'), end - 1);
                    if (lt >= start)
                        end = lt;
                }
                if (end - start >= 2 && QStringLiteral("({[").contains(html.at(start))
                    && QStringLiteral(")}]").contains(html.at(end - 1))) {
                    ++start;
                    --end;
                }
                // An inner tag pair with nothing between gets the text inside.
                editor.replace(start, end, escaped);
                next = end;
            }
        }
        pos = html.indexOf(anchorMark, next);
    }
    return editor.result();
}

QUrl replaceUuidInUrlFragment(const QUrl &url, const QUuid &oldUuid, const QUuid &newUuid)
{
    QString fragment = url.fragment();
    const QString oldText = uuidToString(oldUuid);
    if (!fragment.contains(oldText))
        return url;
    fragment.replace(oldText, uuidToString(newUuid));
    QUrl result = url;
    result.setFragment(fragment);
    return result;
}

QUrl translateUuidsInUrlFragment(const QUrl &url, const std::function<QUuid(const QUuid &)> &translate)
{
    const QString fragment = url.fragment();
    // A uuid's text form without braces: 36 characters with dashes after 8, 13, 18 and 23.
    constexpr int uuidLength = 36;
    TextEditor editor(fragment);
    for (int pos = 0; pos + uuidLength <= fragment.size();) {
        const QStringView candidate = QStringView(fragment).mid(pos, uuidLength);
        const QUuid uuid = candidate.at(8) == QLatin1Char('-') ? QUuid::fromString(candidate) : QUuid();
        if (uuid.isNull()) {
            ++pos;
            continue;
        }
        const QUuid translated = translate(uuid);
        if (translated != uuid)
            editor.replace(pos, pos + uuidLength, uuidToString(translated));
        pos += uuidLength;
    }
    const QString result = editor.result();
    if (result == fragment)
        return url;
    QUrl changed = url;
    changed.setFragment(result);
    return changed;
}

QString removeTagAttributes(const QString &html, const QString &tagName, const QStringList &attributeNames)
{
    const QString mark = QLatin1Char('<') + tagName;
    TextEditor editor(html);
    for (int pos = html.indexOf(mark); pos >= 0;) {
        const int gt = html.indexOf(QLatin1Char('>'), pos + mark.size());
        if (gt < 0)
            break;
        if (gt == pos + mark.size()) {
            pos = html.indexOf(mark, gt);
            continue;
        }
        XMLTag tag(html.mid(pos, gt + 1 - pos));
        for (const QString &attribute : attributeNames)
            tag.removeAttribute(attribute);
        editor.replace(pos, gt + 1, tag.toString());
        pos = html.indexOf(mark, gt + 1);
    }
    return editor.result();
}

QString removeElements(const QString &html, const QString &tagName)
{
    const QString open = QStringLiteral("<%1>").arg(tagName);
    const QString close = QStringLiteral("</%1>").arg(tagName);
    // What is kept so far never holds the opening tag; html from `from` on is still to be read.
    QString kept;
    int from = 0;
    for (;;) {
        // Removing a block joins the text before and after it, which may spell the opening tag anew.
        const int overlap = qMin(open.size() - 1, kept.size());
        if (overlap > 0) {
            const QString joint = kept.right(overlap) + html.mid(from, open.size() - 1);
            const int j = joint.indexOf(open);
            if (j >= 0) {
                const int openEnd = from + j + open.size() - overlap; // in html
                const int end = html.indexOf(close, openEnd);
                if (end < 0)
                    break;
                kept.chop(overlap - j);
                from = end + close.size();
                continue;
            }
        }
        const int start = html.indexOf(open, from);
        // The closing tag that belongs to this opening one; a stray earlier one is left alone.
        const int end = start < 0 ? -1 : html.indexOf(close, start + open.size());
        if (end < 0)
            break;
        kept += QStringView(html).mid(from, start - from);
        from = end + close.size();
    }
    if (from == 0)
        return html;
    kept += QStringView(html).mid(from);
    return kept;
}

QString removeTags(const QString &html, const QString &tagName)
{
    const QString mark = QLatin1Char('<') + tagName;
    TextEditor editor(html);
    for (int pos = html.indexOf(mark); pos >= 0;) {
        const int gt = html.indexOf(QLatin1Char('>'), pos + mark.size());
        if (gt < 0)
            break;
        editor.replace(pos, gt + 1, QString());
        pos = html.indexOf(mark, gt + 1);
    }
    return editor.result();
}

QString stripHtmlDocumentTags(const QString &html)
{
    QString result = html;
    for (const char *tag : { "body", "/body", "html", "/html" })
        result = removeTags(result, QLatin1String(tag));
    result = removeTagAttributes(result, QStringLiteral("p"), { QStringLiteral("style") });
    result = removeTags(result, QStringLiteral("!DOCTYPE"));
    result.remove(QStringLiteral("<p ><br /></p>"));
    return result;
}

QString removeEmptyTags(const QString &html)
{
    QString result = html;
    for (const char *pair : { "<b></b>", "<i></i>", "<u></u>", "<p></p>", "<p><br /></p>" })
        result.remove(QLatin1String(pair));
    // Headings that hold only the end of a link.
    for (int level = 1; level <= 13; ++level)
        result.remove(QStringLiteral("<H%1></a></H%1>").arg(level));
    return result;
}

QDate dateFromText(const QString &text)
{
    QDate date;
    for (const Qt::DateFormat format : { Qt::ISODate, Qt::ISODateWithMs, Qt::RFC2822Date, Qt::TextDate }) {
        date = QDate::fromString(text, format);
        if (date.isValid())
            return date;
    }
    date = QLocale::system().toDate(text, QLocale::ShortFormat);
    if (date.isValid())
        return date;
    date = QLocale::system().toDate(text, QLocale::LongFormat);
    if (date.isValid())
        return date;
    return QLocale().toDate(text, QLocale::LongFormat);
}

QDateTime dateTimeFromText(const QString &text)
{
    QDateTime dateTime;
    for (const Qt::DateFormat format : { Qt::ISODate, Qt::ISODateWithMs, Qt::RFC2822Date, Qt::TextDate }) {
        dateTime = QDateTime::fromString(text, format);
        if (dateTime.isValid())
            return dateTime;
    }
    dateTime = QLocale::system().toDateTime(text, QLocale::ShortFormat);
    if (dateTime.isValid())
        return dateTime;
    dateTime = QLocale::system().toDateTime(text, QLocale::LongFormat);
    if (dateTime.isValid())
        return dateTime;
    return QLocale().toDateTime(text, QLocale::LongFormat);
}

void expandAllTreeItems(QTreeWidget *tree)
{
    if (!tree)
        return;
    // Depth first, an item before its children, without recursion.
    QList<QTreeWidgetItem *> stack;
    for (int i = tree->topLevelItemCount() - 1; i >= 0; --i)
        stack << tree->topLevelItem(i);
    while (!stack.isEmpty()) {
        QTreeWidgetItem *item = stack.takeLast();
        tree->expandItem(item);
        for (int i = item->childCount() - 1; i >= 0; --i)
            stack << item->child(i);
    }
}

} // namespace Velto::UIUtil
