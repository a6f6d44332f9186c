/*
 * Works on page text and idea bodies to relate an export's HTML to the files around it. A shared
 * tag walk finds image and anchor tags, the tag classes parse them, and two small helpers reduce
 * local sources and file URLs to bare names. One group of functions rewrites the page for
 * browsers, the other lists the files it refers to.
 */
#include "io/export/exportedfiles.h"

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "richtext/anchortag.h"
#include "richtext/imgtag.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace Velto::Persistence {

namespace {

// The bare name an image source is written under, or empty when the source is not a local name.
QString exportedLocalImageName(const QString &src)
{
    if (src.isEmpty() || !QUrl(src).scheme().isEmpty())
        return QString();
    return bareImageFileName(src);
}

QString exportedLocalFileName(const QUrl &url)
{
    if (url.scheme() != QLatin1String("file"))
        return QString();
    return QFileInfo(url.path(QUrl::FullyDecoded)).fileName();
}

// Each tag starting with prefix: its text up to the next ">", found from the start of the text and then
// one character after each match.
template <class Visit> void exportedVisitTags(const QString &html, const QString &prefix, Visit visit)
{
    // The prefix is matched as plain text, so "<a" also finds "<abbr". Visitors therefore check
    // the parsed tag name before using a match.
    for (int at = html.indexOf(prefix); at >= 0; at = html.indexOf(prefix, at + 1)) {
        const int end = html.indexOf(QLatin1Char('>'), at);
        // With no ">" after this tag, no later tag can be closed either, so the walk ends.
        if (end < 0)
            return;
        // The length includes the ">": "<img>" at 10 has its end at 14, which gives 14 + 1 - 10 =
        // 5.
        visit(at, end + 1 - at);
    }
}

} // namespace

QString bareImageFileName(const QString &name)
{
    const QString bare = QFileInfo(name).fileName();
    if (bare == QLatin1String(".") || bare == QLatin1String(".."))
        return QString();
    return bare;
}

QString htmlForBrowsers(QString page)
{
    // White space or ">" must follow the name, so a longer element name starting with "pn" is left
    // alone. Attributes of the matched tag are dropped.
    static const QRegularExpression openTag(QStringLiteral("<pn(\\s[^>]*)?>"));
    page.replace(openTag, QStringLiteral("<div class=\"pn\">"));
    page.replace(QLatin1String("</pn>"), QLatin1String("</div>"));
    // The style rule has to be renamed along with the element, or the new divs would lose their
    // styling.
    page.replace(QLatin1String("\npn { "), QLatin1String("\ndiv.pn { "));
    return page;
}

QString prefixImageSources(const QString &html, const QString &folderName)
{
    if (folderName.isEmpty())
        return html;
    QString result;
    result.reserve(html.size() + html.size() / 16);
    // End of the part of the input already carried over. The input itself is never changed, so the
    // positions from the walk stay valid while the result grows.
    int copied = 0;
    exportedVisitTags(html, QStringLiteral("<img"), [&](int at, int length) {
        UIUtil::ImgTag tag(html.mid(at, length));
        const QString name = exportedLocalImageName(tag.src());
        // Returning without moving the mark leaves this tag to be copied unchanged with the next
        // piece of text.
        if (tag.name != QLatin1String("img") || name.isEmpty())
            return;
        tag.setSrc(folderName + QLatin1Char('/') + name);
        result += html.midRef(copied, at - copied);
        result += tag.toString();
        copied = at + length;
    });
    // The rest after the last rewritten tag; with none rewritten, the mark is still 0 and this is
    // the whole text.
    result += html.midRef(copied);
    return result;
}

void collectPageLinks(
    QStringList &linkTargets, QStringList &linkingIdeas, const QString &html, const QString &ideaTitle)
{
    // The two lists grow in step, so entry i of one belongs to entry i of the other. Both are
    // appended to, which lets a caller collect over several pages.
    const QString title = ideaTitle.isEmpty() ? QStringLiteral(" ") : ideaTitle;
    exportedVisitTags(html, QStringLiteral("<img"), [&](int at, int length) {
        const UIUtil::ImgTag tag(html.mid(at, length));
        if (tag.name != QLatin1String("img") || exportedLocalImageName(tag.src()).isEmpty())
            return;
        // The source is kept as written, with its folders, not cut to the bare name.
        linkTargets.append(tag.src());
        linkingIdeas.append(title);
    });
    exportedVisitTags(html, QStringLiteral("<a"), [&](int at, int length) {
        const UIUtil::AnchorTag tag(html.mid(at, length));
        if (tag.name != QLatin1String("a"))
            return;
        // Web addresses and anchors within the page are not files of the site.
        const QUrl url = tag.url();
        QString target;
        if (url.scheme() == QLatin1String("file"))
            target = QFileInfo(url.path(QUrl::FullyDecoded)).fileName();
        else if (url.scheme().isEmpty() && url.host().isEmpty())
            target = url.path(QUrl::FullyDecoded);
        // A link such as "#top" has an empty path and drops out here, as web addresses do.
        if (target.isEmpty())
            return;
        linkTargets.append(target);
        linkingIdeas.append(title);
    });
}

QStringList exportedFileNames(Document::DocumentObj *document, int layer, bool links, bool images)
{
    QStringList names;
    if (!document || !document->isValidLayer(layer) || !document->documentNode())
        return names;
    const QVector<Document::Node *> children = document->documentNode()->childNodes();
    // A separate pass, so the targets of hyperlink ideas precede every name found in bodies.
    if (links) {
        for (Document::Node *child : children) {
            const Document::IdeaNode *idea = Document::IdeaNode::toIdeaNode(child);
            if (!idea || idea->subtype() != Document::IdeaNode::HyperlinkIdea)
                continue;
            const QString name = exportedLocalFileName(idea->url());
            if (!name.isEmpty())
                names.append(name);
        }
    }
    for (Document::Node *child : children) {
        const Document::IdeaNode *idea = Document::IdeaNode::toIdeaNode(child);
        if (!idea)
            continue;
        const QString html = idea->bodyHtml(layer, true, QString());
        if (images) {
            exportedVisitTags(html, QStringLiteral("<img"), [&](int at, int length) {
                const UIUtil::ImgTag tag(html.mid(at, length));
                const QString name = exportedLocalImageName(tag.src());
                // Gives "images/a.png" or "images\a.png", depending on the platform's separator.
                if (tag.name == QLatin1String("img") && !name.isEmpty())
                    names.append(QStringLiteral("images") + QDir::separator() + name);
            });
        }
        if (links) {
            exportedVisitTags(html, QStringLiteral("<a"), [&](int at, int length) {
                const UIUtil::AnchorTag tag(html.mid(at, length));
                // Relative links have no "file" scheme and so are not listed here, unlike in
                // collectPageLinks().
                const QString name
                    = tag.name == QLatin1String("a") ? exportedLocalFileName(tag.url()) : QString();
                if (!name.isEmpty())
                    names.append(name);
            });
        }
    }
    return names;
}

} // namespace Velto::Persistence
