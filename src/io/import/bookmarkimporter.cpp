/*
 * Turns a browser's exported bookmark page into outline entries in one pass over its markup. An
 * opening tag restarts the collected text and replaces the remembered attributes; the closing tag
 * of a heading or link then makes an entry from the two, at the depth the dl elements give. The
 * pass runs inside runImport, which decodes the file beforehand and fills the document from the
 * lists afterwards.
 */
#include "io/import/bookmarkimporter.h"

#include "foundation/text/htmlscanner.h"
#include "io/fill/importedidea.h"
#include "io/import/importtext.h"

#include <QFile>
#include <QMap>

namespace Velto::Persistence {

namespace {

const QLatin1String bookmarkHeader("<!DOCTYPE NETSCAPE-Bookmark-file-1>");

// Seconds since 1970 as browsers write them; an absent or unreadable value, or one past the year
// 9999, is no date.
QDateTime bookmarkDate(const QMap<QString, QString> &attributes, const QString &name)
{
    // The flag turns false for empty, negative or non-numeric text, so an absent attribute needs
    // no test of its own. "86400" gives 2 January 1970, 00:00 UTC.
    bool ok = false;
    const qulonglong seconds = attributes.value(name).trimmed().toULongLong(&ok);
    if (!ok || seconds > 253402300799ull)
        return QDateTime();
    return QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC);
}

// The target of a bookmark; none for a script (a bookmarklet), which the map must not run when the
// idea is opened.
QUrl bookmarkUrl(const QString &href)
{
    const QUrl url(href.trimmed(), QUrl::TolerantMode);
    // A data address is dropped only when its path, the part after "data:", starts with text/html;
    // "data:image/png,..." is kept like an ordinary link.
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("javascript") || scheme == QLatin1String("vbscript")
        || (scheme == QLatin1String("data")
            && url.path().trimmed().startsWith(QLatin1String("text/html"), Qt::CaseInsensitive)))
        return QUrl();
    return url;
}

} // namespace

void BookmarkImporter::import(const QString &fileName, Document::DocumentObj *document, bool)
{
    static const Run run { QT_TRANSLATE_NOOP("Velto::UIUtil::LogClient", "Bookmark File Importer"),
        QT_TRANSLATE_NOOP("Velto::UIUtil::LogClient", "BookmarkImporter failed to open document %1"),
        QT_TRANSLATE_NOOP("Velto::UIUtil::LogClient", "Reading Bookmarks..."),
        QT_TRANSLATE_NOOP("Velto::UIUtil::LogClient", "Analysing Bookmarks..."),
        QT_TRANSLATE_NOOP("Velto::UIUtil::LogClient", "Filling New Document (this may take a while)..."),
        nullptr, 0 };
    runImport(fileName, document, run);
}

QString BookmarkImporter::filter() const
{
    return logClientTr("Bookmark Documents (*.html, *.htm)");
}

QString BookmarkImporter::description() const
{
    return logClientTr("Bookmark Document");
}

QStringList BookmarkImporter::extensions() const
{
    return { QStringLiteral("html"), QStringLiteral("htm") };
}

bool BookmarkImporter::hasBookmarkHeader(const QString &text)
{
    return text.startsWith(bookmarkHeader, Qt::CaseInsensitive);
}

bool BookmarkImporter::isBookmarkFile(const QString &fileName)
{
    // The header's 35 characters take 140 bytes in UTF-32, plus 4 for a byte-order mark, so the
    // 256 bytes read below hold it whole.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Enough for the header in any Unicode encoding.
    return hasBookmarkHeader(decodeImportText(file.read(256)));
}

void BookmarkImporter::readEntries(const QString &text, ImportedLists &lists) const
{
    if (!hasBookmarkHeader(text))
        return;
    const QChar *chars = text.constData();
    const int len = text.size();
    int pos = 0;
    // Every opening dl adds one and every closing dl takes one off: a heading before the first
    // list gets level 1, a folder in that list 2, and a bookmark in the folder's own list 3.
    int depth = 1;
    QString collected;
    QMap<QString, QString> lastAttributes;
    // The limit may be passed by one entry: with 100001 entries checkImportEntries refuses the
    // file, where stopping at 100000 would import its first part as if it were the whole.
    while (pos < len && lists.size() <= maxImportEntries) {
        const int before = pos;
        if (chars[pos] != QLatin1Char('<')) {
            if (const char32_t c = Util::readHtmlChar(chars, len, pos, true))
                Util::appendCodePoint(collected, c);
        } else if (pos + 1 < len && chars[pos + 1] == QLatin1Char('/')) {
            const QString name = Util::readHtmlCloseTag(chars, len, pos);
            if (name == QLatin1String("dl")) {
                --depth;
            } else if (name == QLatin1String("h1") || name == QLatin1String("h3")) {
                lists.append(collected, depth, Document::ImportedIdea::TextType);
                lists.datesAdded.append(bookmarkDate(lastAttributes, QStringLiteral("add_date")));
                // A folder gets invalid modified and visited dates, so that these lists keep one
                // value per entry and index i means the same entry in all of them.
                lists.datesModified.append(QDateTime());
                lists.datesVisited.append(QDateTime());
            } else if (name == QLatin1String("a")) {
                lists.append(collected, depth, Document::ImportedIdea::HyperlinkType);
                lists.urls.last() = bookmarkUrl(lastAttributes.value(QStringLiteral("href")));
                lists.datesAdded.append(bookmarkDate(lastAttributes, QStringLiteral("add_date")));
                lists.datesModified.append(bookmarkDate(lastAttributes, QStringLiteral("last_modified")));
                lists.datesVisited.append(bookmarkDate(lastAttributes, QStringLiteral("last_visit")));
            }
        } else {
            QMap<QString, QString> attributes;
            bool emptyTag = false;
            const QString name = Util::readHtmlOpenTag(chars, len, pos, attributes, emptyTag);
            if (!name.isNull()) {
                collected.clear();
                lastAttributes = attributes;
                if (name == QLatin1String("dl"))
                    ++depth;
            }
        }
        // If a reader leaves pos where it was, stepping over one character keeps the loop from
        // running forever.
        if (pos <= before)
            pos = before + 1;
    }
}

} // namespace Velto::Persistence
