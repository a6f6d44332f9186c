#include "richtext/htmlsearch.h"

#include "foundation/text/valuetext.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTreeWidget>
#include <QUrl>

namespace Velto::UIUtil {

namespace {

// Calls visit with the text of every tag that starts with mark and ends with the first end after the
// mark (or runs to the end of the html); the next search starts one character after each hit.
template <typename Visit>
void forEachTagText(const QString &html, const QString &mark, const QString &end, Visit visit)
{
    int pos = html.indexOf(mark);
    while (pos >= 0) {
        const int found = html.indexOf(end, pos + mark.size());
        visit(found < 0 ? html.mid(pos) : html.mid(pos, found + end.size() - pos));
        pos = html.indexOf(mark, pos + 1);
    }
}

// The tag text from pos through the first ">" after mark, or to the end of the html.
QString tagTextAt(const QString &html, int pos, int markLength, int *gt = nullptr)
{
    const int end = html.indexOf(QLatin1Char('>'), pos + markLength);
    if (gt)
        *gt = end;
    return end < 0 ? html.mid(pos) : html.mid(pos, end + 1 - pos);
}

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
    QString result = html;
    int pos = result.indexOf(anchorMark);
    while (pos >= 0) {
        const QString tagText = tagTextAt(result, pos, anchorMark.size());
        UuidAnchorTag tag(tagText);
        if (tag.hasUuid() && tag.uuid() == oldUuid) {
            tag.setUuid(newUuid);
            const QString written = tag.toString();
            // A written tag that held the old text again would make the replacement grow forever.
            if (!written.contains(tagText))
                result.replace(tagText, written);
        }
        pos = result.indexOf(anchorMark, pos + 1);
    }
    return result;
}

QString updateAnchorTexts(const QString &html, const QUuid &uuid, const QString &newText)
{
    const QString escaped = escapeHtmlText(newText);
    const QLatin1String close("</a>");
    QString result = html;
    for (int pos = result.indexOf(anchorMark); pos >= 0; pos = result.indexOf(anchorMark, pos + 1)) {
        int gt = -1;
        const UuidAnchorTag tag(tagTextAt(result, pos, anchorMark.size(), &gt));
        if (gt < 0 || !tag.hasUuid() || tag.uuid() != uuid)
            continue;
        const int closePos = result.indexOf(close, gt);
        if (closePos < 0)
            continue;
        int start = gt + 1;
        int end = closePos;
        if (start >= end)
            continue;
        // A leading inner tag (the span that carries the style) is kept.
        if (result.at(start) == QLatin1Char('<')) {
            const int innerGt = result.indexOf(QLatin1Char('>'), start);
            start = innerGt < 0 || innerGt >= end ? end : innerGt + 1;
        }
        // So is a trailing inner closing tag.
        if (start < end && result.at(end - 1) == QLatin1Char('>')) {
            const int lt = result.lastIndexOf(QLatin1Char('<'), end - 1);
            if (lt >= start)
                end = lt;
        }
        if (end - start >= 2 && QStringLiteral("({[").contains(result.at(start))
            && QStringLiteral(")}]").contains(result.at(end - 1))) {
            ++start;
            --end;
        }
        result.replace(start, end - start, escaped);
    }
    return result;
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

QString removeTagAttributes(const QString &html, const QString &tagName, const QStringList &attributeNames)
{
    const QString mark = QLatin1Char('<') + tagName;
    QString result = html;
    int pos = result.indexOf(mark);
    while (pos >= 0) {
        const int gt = result.indexOf(QLatin1Char('>'), pos + mark.size());
        if (gt > pos + mark.size()) {
            XMLTag tag(result.mid(pos, gt + 1 - pos));
            for (const QString &attribute : attributeNames)
                tag.removeAttribute(attribute);
            result.replace(pos, gt + 1 - pos, tag.toString());
        }
        pos = result.indexOf(mark, pos + mark.size());
    }
    return result;
}

QString removeElements(const QString &html, const QString &tagName)
{
    const QString open = QStringLiteral("<%1>").arg(tagName);
    const QString close = QStringLiteral("</%1>").arg(tagName);
    QString result = html;
    for (;;) {
        const int start = result.indexOf(open);
        // The closing tag that belongs to this opening one; a stray earlier one is left alone.
        const int end = start < 0 ? -1 : result.indexOf(close, start + open.size());
        if (end < 0)
            break;
        result.remove(start, end + close.size() - start);
    }
    return result;
}

QString removeTags(const QString &html, const QString &tagName)
{
    const QString mark = QLatin1Char('<') + tagName;
    QString result = html;
    int pos = result.indexOf(mark);
    while (pos >= 0) {
        const int gt = result.indexOf(QLatin1Char('>'), pos + mark.size());
        if (gt >= 0) {
            result.remove(pos, gt + 1 - pos);
            pos = result.indexOf(mark, pos);
        } else {
            pos = result.indexOf(mark, pos + mark.size());
        }
    }
    return result;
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
