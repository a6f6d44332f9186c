/*
 * Writes an idea map as a folder of linked HTML pages: one page per idea, a map page with the
 * picture, and on request a frameset, copied images, embedded files and Qt help projects.
 * exportFile reads the options and then settles all names through websiteNames before it writes a
 * page, because pages link to each other by idea id and need the final names. Writing the pages
 * also collects their links, which checkLinkedFiles tests at the very end. outputFiles goes
 * through the same options and naming to tell the names beforehand.
 */
#include "io/export/websiteexporter.h"

#include "document/core/canvasnode.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"
#include "document/styles/webexportstyle.h"
#include "foundation/io/filenameescaping.h"
#include "foundation/kernel/exception.h"
#include "foundation/text/cssvalue.h"
#include "foundation/text/valuetext.h"
#include "io/export/exportedfiles.h"
#include "richtext/activehtml.h"
#include "richtext/cssstyle.h"
#include "richtext/htmlsearch.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QTextDocument>
#include <QTextStream>
#include <QUrl>

#include <algorithm>

namespace Velto::Persistence {

namespace {

const QString websiteImageFolder = QStringLiteral("images");
// Long titles would give names beyond what a file system takes (255 bytes, up to 3 per character).
constexpr int websiteMaxBaseLength = 60;

// The free functions have no tr() of their own, so they look their texts up in the class's
// translation context.
QString websiteTr(const char *text)
{
    return QCoreApplication::translate("Velto::Persistence::WebsiteExporter", text);
}

// The title goes in as it is, so the caller must have escaped it. The body is left for the caller
// to open.
QString websiteHead(const QString &escapedTitle)
{
    return QStringLiteral("<html>\n<head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                          "charset=UTF-8\">\n<title>%1</title></head>\n")
        .arg(escapedTitle);
}

// The whole file at once through a save file: a file that cannot be written is an error, and the
// old file stays in place.
void websiteWriteFile(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Util::Exception(websiteTr("Failed to open %1 for writing").arg(path));
    // A short write counts as a failure, just as a failed commit does. The reason is read before
    // the writing is cancelled, so that the message tells what went wrong first.
    if (file.write(data) != qint64(data.size()) || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw Util::Exception(websiteTr("Failed to write file '%1'.<br>Reason: '%2'").arg(path, reason));
    }
}

// UTF-8 is what the pages' charset and the help projects' XML declarations promise.
void websiteWriteText(const QString &path, const QString &text)
{
    websiteWriteFile(path, text.toUtf8());
}

// Cuts to 60 UTF-16 units, at most 180 bytes in UTF-8, which leaves room for a "_(2)" and the file
// suffix. When the 60th unit is the first half of a surrogate pair, the cut falls at 59, so that
// no half character ends the name.
QString websiteCapped(const QString &base)
{
    if (base.size() <= websiteMaxBaseLength)
        return base;
    int length = websiteMaxBaseLength;
    if (base.at(length - 1).isHighSurrogate())
        --length;
    return base.left(length);
}

// The names of one export: a name is free when none of its files is taken yet.
class WebsiteNameSet
{
public:
    explicit WebsiteNameSet(const QSet<QString> &reserved)
        : m_used(reserved)
    { }

    // The base itself when free, else base + "_(2)", "_(3)" ...; its files are then taken. Counting
    // on from the last suffix a base got keeps many equal titles linear.
    QString take(const QString &base, const QStringList &suffixes)
    {
        // A name needs all its suffixes free: a help project called "tea" is refused as soon as
        // one of tea.qhcp, tea.qhp and tea.qch is taken.
        const auto isFree = [&](const QString &name) {
            return std::none_of(suffixes.begin(), suffixes.end(),
                [&](const QString &suffix) { return m_used.contains(name + suffix); });
        };
        QString name = base;
        // The counter belongs to the base together with its suffix list, so pages and help
        // projects of the same base count separately. The reference stays good because nothing is
        // added to the hash while it is in use.
        int &n = m_nextSuffix[base + QLatin1Char('\n') + suffixes.join(QLatin1Char(' '))];
        if (!isFree(name)) {
            // With three titles "tea", the first takes "tea" and leaves the counter at 0, the
            // second starts at 2 and gets "tea_(2)", and the third starts at 3. If an idea is
            // itself titled "tea_(2)" and came first, the loop finds that name taken and goes on
            // to 3.
            for (n = qMax(n, 2); !isFree(name = base + QStringLiteral("_(%1)").arg(n));)
                ++n;
            ++n;
        }
        for (const QString &suffix : suffixes)
            m_used.insert(name + suffix);
        return name;
    }

    // Takes a full file name, suffix included, without looking whether it is free; take() then
    // avoids it.
    void reserve(const QString &fileName) { m_used.insert(fileName); }

private:
    QSet<QString> m_used;
    QHash<QString, int> m_nextSuffix;
};

// The bare name a hyperlink idea's embedded file is written under; empty when it has none.
QString websiteEmbeddedName(const Document::IdeaNode *idea)
{
    // All three conditions are needed: a hyperlink without stored bytes is only a link, and a URL
    // that is not a file URL gives no file name to write under.
    if (idea->subtype() != Document::IdeaNode::HyperlinkIdea || idea->fileBlob().isEmpty()
        || idea->url().scheme() != QLatin1String("file"))
        return QString();
    // The path is decoded before its last part is taken, so an encoded slash separates folders
    // like a plain one and does not end up inside the name.
    return bareImageFileName(QFileInfo(idea->url().path(QUrl::FullyDecoded)).fileName());
}

// Pairs each idea that has an embedded file with its name, in the order of the ideas. Naming,
// listing and writing all go through here, so they agree on which files there are.
QVector<QPair<Document::IdeaNode *, QString>> websiteEmbeddedFiles(const QVector<Document::IdeaNode *> &ideas)
{
    QVector<QPair<Document::IdeaNode *, QString>> files;
    for (Document::IdeaNode *idea : ideas) {
        const QString name = websiteEmbeddedName(idea);
        if (!name.isEmpty())
            files.append({ idea, name });
    }
    return files;
}

// The declarations each end in a semicolon, so callers can append more, as titleSpan does with the
// colour.
QString websiteFontStyle(const QFont &font)
{
    QString style = QStringLiteral("font-family:%1;font-size:%2pt;")
                        .arg(UIUtil::cssFontFamilies(font), QString::number(font.pointSizeF()));
    if (font.italic())
        style += QStringLiteral("font-style:italic;");
    // Browsers read CSS weights (bold is 700), not the toolkit's scale (bold is 75).
    style += QStringLiteral("font-weight:%1;").arg(UIUtil::cssWeight(font.weight()));
    if (font.underline())
        style += QStringLiteral("text-decoration:underline;");
    return style;
}

// Header and footer texts are the user's words, shown as typed; text marked up as the rich-text
// editors write it is HTML, sanitised as idea bodies are. The link placeholders stay usable in both.
QString websitePageTextHtml(const QString &text)
{
    if (text.isEmpty())
        return text;
    // Active content is removed while the markup is still whole; the document tags go next,
    // because the text is put inside a page that has its own.
    if (Qt::mightBeRichText(text))
        return htmlForBrowsers(UIUtil::stripHtmlDocumentTags(UIUtil::removeActiveHtml(text)));
    QString html = UIUtil::escapeHtml(text);
    // Escaping has turned a typed <UP> into &lt;UP&gt;. These three are turned back, since
    // writeIdeaPage searches for the unescaped form; other angle brackets stay visible as text.
    for (const QLatin1String placeholder :
        { QLatin1String("UP"), QLatin1String("PREVIOUS"), QLatin1String("NEXT") })
        html.replace(QStringLiteral("&lt;%1&gt;").arg(placeholder), QStringLiteral("<%1>").arg(placeholder));
    // Line breaks come after the escaping, which would otherwise show the <br> tags as text.
    html.replace(QLatin1Char('\n'), QLatin1String("<br>\n"));
    return html;
}

// Takes the page name without ".html" but the link text as finished HTML: a title has to be
// escaped by the caller.
QString websiteLink(const QString &pageName, const QString &text)
{
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(websitePageHref(pageName), text);
}

} // namespace

// Settles the names of one export. The order decides who gets the plain name: the site's own files
// first, then embedded files, then pages in child order, then help projects. A later name that
// collides with an earlier one gets a number.
WebsiteNames websiteNames(const QString &fileName, Document::DocumentObj *document, int layer, bool frames,
    bool ascii, bool helpProjects, bool embeddedFiles)
{
    WebsiteNames names;
    const QFileInfo info(fileName);
    names.baseName = info.completeBaseName();
    // Exporting to tea.html reserves that name, so an idea whose base is also "tea" gets the page
    // tea_(2).html and does not overwrite the site's entry page.
    WebsiteNameSet used({ info.fileName(), names.baseName + QStringLiteral(".html"),
        names.baseName + QStringLiteral(".png") });
    if (frames) {
        // With frames, the chosen file holds the frameset and the map needs a page of its own.
        // Exporting to map.html therefore puts the map into map_(2).html.
        names.mapPage
            = names.baseName == QLatin1String("map") ? QStringLiteral("map_(2)") : QStringLiteral("map");
        used.reserve(names.mapPage + QStringLiteral(".html"));
    }
    if (!document || !document->documentNode())
        return names;
    // Takes the ideas directly under the document node, without regard to layer or visibility: a
    // hidden idea gets a page too, though the neighbour lists and the start page pass it over.
    for (Document::Node *child : document->documentNode()->childNodes()) {
        if (Document::IdeaNode *idea = Document::IdeaNode::toIdeaNode(child))
            names.ideas.append(idea);
    }
    // Embedded files are written beside the pages: no page may take their names.
    if (embeddedFiles) {
        for (const auto &file : websiteEmbeddedFiles(names.ideas))
            used.reserve(file.second);
    }
    const QStringList pageSuffix { QStringLiteral(".html") };
    for (Document::IdeaNode *idea : qAsConst(names.ideas)) {
        const QString title = idea->title();
        const QString base
            = ascii ? Util::webFileName(title).toLower() : Util::escapeFileNameCharacters(title);
        // The base is capped before it is made unique, so two long titles that differ only after
        // the 60th unit become the base and the base with "_(2)". The number is added after the
        // cap and cannot be cut off.
        names.pageNames.insert(idea->id(), used.take(websiteCapped(base), pageSuffix));
    }
    if (!helpProjects)
        return names;
    // The .qch file is not written here; the collection project names it as the output to be
    // generated from the .qhp. Its name is reserved all the same, while websiteFileNames lists
    // only the two files this export writes.
    const QStringList helpSuffixes { QStringLiteral(".qhcp"), QStringLiteral(".qhp"),
        QStringLiteral(".qch") };
    for (Document::IdeaNode *central :
        Document::IdeaNode::centralIdeasOnLayer(document->documentNode(), layer)) {
        // Central ideas hidden on the layer or left out of the text view get no help project,
        // though they keep their pages.
        if (!central->showInTextView(layer) || !central->isVisible(layer))
            continue;
        const QString title = central->title();
        const QString base = ascii ? Util::webFileName(title) : Util::escapeFileNameCharacters(title);
        names.helpProjects.append({ central, used.take(websiteCapped(base), helpSuffixes) });
    }
    return names;
}

// Gives names relative to the site folder, without a path. Embedded files and images are added by
// outputFiles, since they depend on options this function does not see.
QStringList websiteFileNames(const QString &fileName, const WebsiteNames &names)
{
    QStringList files { QFileInfo(fileName).fileName(), names.baseName + QStringLiteral(".png") };
    if (!names.mapPage.isEmpty())
        files.append(names.mapPage + QStringLiteral(".html"));
    for (Document::IdeaNode *idea : names.ideas)
        files.append(names.pageNames.value(idea->id()) + QStringLiteral(".html"));
    for (const auto &project : names.helpProjects)
        files << project.second + QStringLiteral(".qhcp") << project.second + QStringLiteral(".qhp");
    return files;
}

// Parentheses are left readable, as in "tea_(2).html", while a space becomes %20. Quotes,
// ampersands and slashes are encoded as well, so the result can stand in an HTML attribute without
// further escaping.
QString websitePageHref(const QString &pageName)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(pageName + QStringLiteral(".html"), "()"));
}

// Replaces each UTF-16 unit other than an ASCII letter, a digit, "-" or "_" by "_", so that
// "tea_(2)" becomes "tea__2_". An empty name gives "site", as the help URL needs something between
// its slashes.
QString websiteHelpNamespace(const QString &name)
{
    QString result;
    for (const QChar c : name) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-')
            || c == QLatin1Char('_');
        result += plain ? c : QLatin1Char('_');
    }
    return result.isEmpty() ? QStringLiteral("site") : result;
}

// Follows each link from the idea to its other end, whichever direction the link was drawn in.
// Links from the idea to itself, links with a missing end and ideas hidden on the layer are left
// out. An idea reached by two links is not merged into one entry.
QVector<Document::IdeaNode *> websiteNeighbours(const Document::IdeaNode *idea, int layer)
{
    QVector<Document::IdeaNode *> ideas;
    for (Document::DrawableNode *node : idea->neighbours(layer)) {
        const Document::LinkNode *link = Document::LinkNode::toLinkNode(node);
        if (!link)
            continue;
        Document::IdeaNode *to = link->toIdea();
        Document::IdeaNode *other = to == idea ? link->fromIdea() : to;
        if (other && other != idea && other->isVisible(layer))
            ideas.append(other);
    }
    return ideas;
}

QVector<Document::IdeaNode *> neighboursByPriority(int layer, const Document::IdeaNode *idea)
{
    QVector<Document::IdeaNode *> ideas = websiteNeighbours(idea, layer);
    // A stable sort keeps ideas of equal priority in the order of their links, so repeated exports
    // of the same map come out alike. The smallest priority number comes first.
    std::stable_sort(
        ideas.begin(), ideas.end(), [layer](const Document::IdeaNode *a, const Document::IdeaNode *b) {
            return a->priority(layer) < b->priority(layer);
        });
    return ideas;
}

WebsiteExporter::WebsiteExporter(const QString &outputFolder)
    : DocExporter(outputFolder)
{ }

WebsiteExporter::~WebsiteExporter() = default;

// The picture of the map comes from the caller. Without one, writeMapPage falls back to a list of
// links.
bool WebsiteExporter::needsPixmap() const
{
    return true;
}

// The text asked for here is the image map that exportFile fetches with text(); it makes areas of
// the picture lead to the idea pages.
bool WebsiteExporter::needsText() const
{
    return true;
}

QStringList WebsiteExporter::outputFiles(const QString &fileName, Document::DocumentObj *document)
{
    // A negative layer number stands for layer 0 here and throughout this class. A missing layer
    // gives an empty list, because asking for the names should not fail.
    if (!document || !document->isValidLayer(qMax(layer(), 0)))
        return QStringList();
    const int layerNo = qMax(layer(), 0);
    readOptions(document);
    const WebsiteNames names
        = websiteNames(fileName, document, layerNo, m_frames, m_ASCIIFileNames, m_generateXML, m_copyFiles);
    QStringList files = websiteFileNames(fileName, names);
    if (m_copyFiles) {
        for (const auto &file : websiteEmbeddedFiles(names.ideas))
            files.append(file.second);
    }
    if (m_copyImages) {
        for (const QString &name : writtenImageNames(document))
            files.append(websiteImageFolder + QDir::separator() + name);
    }
    return files;
}

// Resets every option first, so that nothing of an earlier document stays when this one has no
// settings or lacks one of the two styles. Header and footer are turned into HTML here once and
// then reused by each page.
void WebsiteExporter::readOptions(Document::DocumentObj *document)
{
    const int layerNo = qMax(layer(), 0);
    m_headerText.clear();
    m_footerText.clear();
    m_enableHeader = m_enableFooter = m_generateXML = m_ASCIIFileNames = false;
    m_addLinks = m_includeIdeaTitle = m_frames = m_copyImages = m_copyFiles = false;
    m_imageQuality = 0;
    m_textFont = QFont();
    m_headingFonts.clear();
    m_headingColors.clear();
    m_backgroundColor = document->canvasNode() ? document->canvasNode()->color(layerNo) : QColor(Qt::white);
    Document::DocumentSettings *settings = document->documentSettings();
    if (!settings)
        return;
    if (const Document::WebExportStyle *web = settings->webExportStyle()) {
        m_headerText = websitePageTextHtml(web->headerText());
        m_footerText = websitePageTextHtml(web->footerText());
        m_enableHeader = web->enableHeader();
        m_enableFooter = web->enableFooter();
        m_generateXML = web->generateXML();
        m_ASCIIFileNames = web->ASCIIFileNames();
        m_addLinks = web->addLinks();
        m_includeIdeaTitle = web->includeIdeaTitle();
        m_frames = web->frames();
        m_copyImages = web->copyImages();
        m_copyFiles = web->copyFiles();
        m_imageQuality = web->imageQuality();
    }
    if (const Document::TextViewStyle *textView = settings->textViewStyle()) {
        m_textFont = textView->textViewTextFont();
        m_headingFonts = textView->textViewHeadingFonts();
        m_headingColors = textView->textViewHeadingColors();
    }
}

void WebsiteExporter::exportFile(const QString &fileName, Document::DocumentObj *document)
{
    if (!document)
        return;
    checkLayer(fileName, document);
    const int layerNo = qMax(layer(), 0);
    m_imageMap = text();
    // Made absolute, because all other files are placed by this folder and a relative file name
    // may have no folder part.
    m_siteFolder = QFileInfo(fileName).absolutePath();
    readOptions(document);
    const WebsiteNames names
        = websiteNames(fileName, document, layerNo, m_frames, m_ASCIIFileNames, m_generateXML, m_copyFiles);
    m_pageNames = names.pageNames;
    m_ideas = names.ideas;
    // These belong to one export. The sibling cache is keyed by idea pointers, so entries of an
    // earlier document must not be found again.
    m_linkTargets.clear();
    m_linkingIdeas.clear();
    m_siblingIndexes.clear();

    if (m_copyImages) {
        // The pages point at "images" beside themselves, wherever the caller's folder is.
        const QString callerFolder = outputFolder();
        // writeImages goes by the exporter's output folder, which is switched for this one call
        // and put back on both ways out, so that a failed export does not leave the caller with a
        // changed folder.
        setOutputFolder(m_siteFolder);
        try {
            writeImages(document, websiteImageFolder);
        } catch (...) {
            setOutputFolder(callerFolder);
            throw;
        }
        setOutputFolder(callerFolder);
    }
    if (m_copyFiles)
        writeEmbeddedFiles();

    // From here on names and options are fixed. The idea pages come before the link check, which
    // needs the links they collect.
    const QString site = m_siteFolder + QLatin1Char('/');
    for (Document::IdeaNode *idea : qAsConst(m_ideas))
        writeIdeaPage(site + m_pageNames.value(idea->id()) + QStringLiteral(".html"), idea);

    const QString title = UIUtil::escapeHtml(document->title());
    // With frames, the file the user named becomes the frameset and the map moves to its own page;
    // without them, that file is the map page itself.
    if (m_frames) {
        writeFrameset(fileName, title, names.mapPage + QStringLiteral(".html"), startPage(document));
        writeMapPage(site + names.mapPage + QStringLiteral(".html"), title, names.baseName);
    } else {
        writeMapPage(fileName, title, names.baseName);
    }

    if (!pixmap().isNull()) {
        const QString path = site + names.baseName + QStringLiteral(".png");
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The picture is encoded in memory first, so a failed encoding leaves an existing file
        // alone. The quality is held to the range the image writer takes: 250 becomes 100, and
        // anything below -1 becomes -1, the writer's default.
        if (!pixmap().save(&buffer, "PNG", qBound(-1, m_imageQuality, 100)))
            throw Util::Exception(tr("Failed to write image to %1.").arg(QDir::toNativeSeparators(path)));
        websiteWriteFile(path, bytes);
    }

    for (const auto &project : names.helpProjects)
        writeHelpProject(project.first, project.second);

    // Comes last because a page may link to a file this export has just written, such as an
    // embedded one.
    checkLinkedFiles();
}

// The bytes come from the document itself, so the file that the idea's URL names need not exist on
// this machine.
void WebsiteExporter::writeEmbeddedFiles()
{
    for (const auto &file : websiteEmbeddedFiles(m_ideas))
        websiteWriteFile(m_siteFolder + QLatin1Char('/') + file.second, file.first->fileBlob());
}

// Replaces each "#{id}" of an idea that has a page by the address of that page and leaves other
// text alone. With withScheme set, a "://" directly before the marker goes too.
QString WebsiteExporter::resolveIdeaLinks(const QString &html, bool withScheme) const
{
    // One pass over the text, looking each braced id up, rather than one pass per page.
    static const QLatin1String marker("#{");
    // A UUID's 36 characters and its two braces. The text is taken from one past the marker's
    // start, so it begins with the brace and not with the "#".
    constexpr int idLength = 38;
    QString result;
    int copied = 0;
    for (int at = html.indexOf(marker); at >= 0; at = html.indexOf(marker, at + 1)) {
        const QString idText = html.mid(at + 1, idLength);
        const auto page = m_pageNames.constFind(QUuid(idText));
        // QUuid also reads other spellings of an id, so the text must equal the id's own form as
        // well. Otherwise the fixed length of 38 might not cover exactly the id, and the copying
        // below would cut wrongly.
        if (page == m_pageNames.constEnd() || page.key().toString() != idText)
            continue;
        int start = at;
        // The distance to the last copied position makes sure the three characters were not
        // already consumed by the previous link; otherwise start would lie before copied.
        if (withScheme && at - copied >= 3 && html.midRef(at - 3, 3) == QLatin1String("://"))
            start = at - 3;
        result += html.midRef(copied, start - copied);
        result += websitePageHref(page.value());
        // For a marker at 10, the id fills 11 to 48 and copying goes on at 49. The position is set
        // to 48 because the loop searches from one further.
        copied = at + 1 + idLength;
        at = copied - 1;
    }
    // A replaced link leaves this at 39 or more, so 0 means that nothing was found and the text
    // can be returned unchanged.
    if (copied == 0)
        return html;
    result += html.midRef(copied);
    return result;
}

QString WebsiteExporter::titleSpan(const Document::IdeaNode *idea) const
{
    // Level 1 (a central idea) takes the first entry, deeper levels than the list the last.
    const int index = qMax(idea->level(qMax(layer(), 0)), 1) - 1;
    QString style;
    if (!m_headingFonts.isEmpty()) {
        // With three fonts, an idea on level 5 has index 4 and takes the font at 2. The colours
        // are limited by their own list, which may have another length; an empty list just leaves
        // its part of the style out.
        const QFont &font = m_headingFonts.at(qMin(index, m_headingFonts.size() - 1));
        style = websiteFontStyle(font);
    }
    if (!m_headingColors.isEmpty()) {
        const QColor &color = m_headingColors.at(qMin(index, m_headingColors.size() - 1));
        style += QStringLiteral("color:%1;").arg(UIUtil::htmlColorName(color));
    }
    return QStringLiteral("<span style=\"%1\">%2</span>").arg(style, UIUtil::escapeHtml(idea->title()));
}

QString WebsiteExporter::linkedIdeasList(const QVector<Document::IdeaNode *> &linked) const
{
    QString list = QStringLiteral("<span style=\"%1\"><ul>\n").arg(websiteFontStyle(m_textFont));
    for (const Document::IdeaNode *idea : linked)
        list += QStringLiteral("<li>%1\n")
                    .arg(websiteLink(m_pageNames.value(idea->id()), UIUtil::escapeHtml(idea->title())));
    return list + QStringLiteral("</ul></span>\n");
}

// Finds siblings by level and priority among the parent's neighbours. The index is built once per
// parent and kept, so a parent with many children does not have its neighbours sorted again for
// each child's page.
const WebsiteExporter::SiblingIndex &WebsiteExporter::siblingIndex(const Document::IdeaNode *parent)
{
    auto found = m_siblingIndexes.find(parent);
    if (found != m_siblingIndexes.end())
        return found.value();
    // In priority order, so that of two ideas with the same level and priority the later one counts.
    const int layerNo = qMax(layer(), 0);
    SiblingIndex index;
    // The level is part of the key, since the parent's neighbours also include its own parent and
    // cross-linked ideas, whose priorities could otherwise pass for those of siblings.
    for (Document::IdeaNode *sibling : neighboursByPriority(layerNo, parent))
        index.insert({ sibling->level(layerNo), sibling->priority(layerNo) }, sibling);
    return m_siblingIndexes.insert(parent, index).value();
}

// Builds one page in the order header, title, body, linked ideas, footer. It also hands on the
// page's links for checkLinkedFiles.
void WebsiteExporter::writeIdeaPage(const QString &pageFileName, Document::IdeaNode *idea)
{
    const int layerNo = qMax(layer(), 0);
    const QString title = idea->title();
    QString page = websiteHead(UIUtil::escapeHtml(title)) + QStringLiteral("<body>\n");
    if (m_enableHeader)
        page += resolveIdeaLinks(m_headerText, false);
    if (m_includeIdeaTitle)
        page += titleSpan(idea);

    // A body is a fragment of this page: no document tags of its own.
    QString body = htmlForBrowsers(UIUtil::stripHtmlDocumentTags(idea->bodyHtml(layerNo, true, QString())));
    // Idea links in bodies may carry a "://" before the marker, which must go for the address to
    // be relative; header, footer and image map are resolved without that.
    body = resolveIdeaLinks(body, true);
    if (m_copyImages)
        body = prefixImageSources(body, websiteImageFolder);

    // Ids are resolved before the placeholders are filled, so a title that happens to contain such
    // a marker is not changed by it.
    QString footer = resolveIdeaLinks(m_footerText, false);
    if (m_addLinks) {
        const int level = idea->level(layerNo);
        Document::IdeaNode *parent = nullptr;
        QVector<Document::IdeaNode *> linked;
        for (Document::IdeaNode *neighbour : websiteNeighbours(idea, layerNo)) {
            // The first neighbour on a lower level counts as the parent. Further ones on lower
            // levels are listed with the children and the cross-links, so no neighbour is lost.
            if (!parent && neighbour->level(layerNo) < level)
                parent = neighbour;
            else
                linked.append(neighbour);
        }
        QString up, previous, next;
        if (parent) {
            up = websiteLink(
                     m_pageNames.value(parent->id()), tr("Up (%1)").arg(UIUtil::escapeHtml(parent->title())))
                + QLatin1Char(' ');
            const int priority = idea->priority(layerNo);
            const SiblingIndex &siblings = siblingIndex(parent);
            // An idea of priority 2 looks for 1 and 3 on its own level. A gap in the numbers
            // yields a null idea and thus no link; the search does not go on to 0 or 4.
            if (Document::IdeaNode *sibling = siblings.value({ level, priority - 1 }))
                previous = websiteLink(m_pageNames.value(sibling->id()),
                               tr("Previous (%1)").arg(UIUtil::escapeHtml(sibling->title())))
                    + QLatin1Char(' ');
            if (Document::IdeaNode *sibling = siblings.value({ level, priority + 1 }))
                next = websiteLink(m_pageNames.value(sibling->id()),
                    tr("Next (%1)").arg(UIUtil::escapeHtml(sibling->title())));
        }
        if (!linked.isEmpty())
            body += linkedIdeasList(linked);
        // Without a parent or sibling the text is empty and the placeholder just vanishes. A title
        // reading "<NEXT>" has been escaped, so the later replacements do not touch what the
        // earlier ones put in.
        footer.replace(QLatin1String("<UP>"), up);
        footer.replace(QLatin1String("<PREVIOUS>"), previous);
        footer.replace(QLatin1String("<NEXT>"), next);
    }
    page += body;
    if (m_enableFooter)
        page += footer;
    page += QStringLiteral("</body></html>\n");
    websiteWriteText(pageFileName, page);

    // The body is passed with its list of linked ideas but without header and footer. Targets and
    // titles must grow in step: checkLinkedFiles reads both lists with the same index.
    collectPageLinks(m_linkTargets, m_linkingIdeas, body, title);
}

// Picks the page the text frame opens with: the first visible central idea, else the first visible
// idea in child order. The result is already percent-encoded.
QString WebsiteExporter::startPage(Document::DocumentObj *document) const
{
    const int layerNo = qMax(layer(), 0);
    const QVector<Document::IdeaNode *> centrals
        = Document::IdeaNode::centralIdeasOnLayer(document->documentNode(), layerNo);
    for (const Document::IdeaNode *central : centrals) {
        if (central->isVisible(layerNo) && m_pageNames.contains(central->id()))
            return websitePageHref(m_pageNames.value(central->id()));
    }
    for (const Document::IdeaNode *idea : m_ideas) {
        if (idea->isVisible(layerNo))
            return websitePageHref(m_pageNames.value(idea->id()));
    }
    // A map without ideas has no page to show beside it.
    return QStringLiteral("about:blank");
}

// Expects an escaped title, a plain file name for the map page, which it encodes itself, and a
// finished address for the text page. Encoding that one again would turn a %20 into %2520.
void WebsiteExporter::writeFrameset(
    const QString &fileName, const QString &title, const QString &mapPage, const QString &textPage)
{
    // Layouts 0 and 1 place the frames side by side, 2 and 3 one above the other; the odd ones put
    // the text first. Any other value acts like 0.
    const bool rows = m_frameLayout == 2 || m_frameLayout == 3;
    const bool mapSecond = m_frameLayout == 1 || m_frameLayout == 3;
    const QString mapFrame = QStringLiteral("<frame src=\"%1\" name=\"mapFrame\" scrolling=\"yes\" resize>")
                                 .arg(QString::fromLatin1(QUrl::toPercentEncoding(mapPage, "()")));
    const QString textFrame
        = QStringLiteral("<frame src=\"%1\" name=\"textFrame\" scrolling=\"yes\" resize>").arg(textPage);
    QString page
        = QStringLiteral("<html><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n"
                         "<title>%1</title>\n")
              .arg(title);
    page
        += QStringLiteral("<frameset %1=\"50%,*\" framespacing=\"1\" frameborder=\"yes\" resize border=\"5\" "
                          "bordercolor=\"#000000\">")
               .arg(rows ? QStringLiteral("rows") : QStringLiteral("cols"));
    page += mapSecond ? textFrame + mapFrame : mapFrame + textFrame;
    page += QStringLiteral("<noframes>%1</noframes></frameset></html>\n")
                .arg(UIUtil::escapeHtml(tr("Sorry your browser does not support frames.")));
    websiteWriteText(fileName, page);
}

void WebsiteExporter::writeMapPage(const QString &fileName, const QString &title, const QString &baseName)
{
    QString page = websiteHead(title)
        + QStringLiteral("<body bgcolor=\"%1\">\n").arg(UIUtil::htmlColorName(m_backgroundColor));
    // Without a picture there is nothing to click on, so the page lists all ideas. It shows page
    // names and not titles, which keeps two ideas of the same title apart as "tea" and "tea_(2)".
    if (pixmap().isNull()) {
        page += QStringLiteral("<ul>\n");
        for (const Document::IdeaNode *idea : qAsConst(m_ideas)) {
            const QString name = m_pageNames.value(idea->id());
            page += QStringLiteral("<li>%1\n").arg(websiteLink(name, UIUtil::escapeHtml(name)));
        }
        page += QStringLiteral("</ul>\n");
    } else {
        page += resolveIdeaLinks(m_imageMap, false);
        // The picture looks for an image map named "main", so the text supplied by the caller has
        // to define one under that name. The file name must match the one exportFile saves the
        // picture under.
        page += QStringLiteral("<img src=\"%1\" ismap border=\"0\" usemap=\"#main\">")
                    .arg(QString::fromLatin1(
                        QUrl::toPercentEncoding(baseName + QStringLiteral(".png"), "()")));
    }
    page += QStringLiteral("</body></html>\n");
    websiteWriteText(fileName, page);
}

// Writes the two inputs of Qt's help tools: the .qhcp describes the viewer and names the .qhp to
// compile, and the .qhp holds the table of contents and the files.
void WebsiteExporter::writeHelpProject(Document::IdeaNode *central, const QString &name)
{
    const QString escapedName = UIUtil::escapeHtml(name);
    // Used in both files: the start page is found only if the host part of its qthelp address
    // equals the .qhp's namespace and the folder "doc" equals its virtual folder.
    const QString space = websiteHelpNamespace(name);
    QString collection;
    // The stream writes into a string, and the encoding to UTF-8 happens when websiteWriteText
    // saves it.
    QTextStream out(&collection);
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        << "<QHelpCollectionProject version=\"1.0\">\n"
        << "  <assistant>\n"
        << "    <title>Corvane HelpViewer</title>\n"
        << "    <startPage>qthelp://" << space << "/doc/"
        << UIUtil::escapeHtml(websitePageHref(m_pageNames.value(central->id()))) << "</startPage>\n"
        << "    <applicationIcon>HelpViewer.png</applicationIcon>\n"
        << "    <enableFilterFunctionality>false</enableFilterFunctionality>\n"
        << "    <enableDocumentationManager>false</enableDocumentationManager>\n"
        << "    <enableAddressBar visible=\"true\">false</enableAddressBar>\n"
        << "    <cacheDirectory>Corvane</cacheDirectory>\n"
        << "    <aboutMenuText>\n"
        << "      <text>" << UIUtil::escapeHtml(tr("About...")) << "</text>\n"
        << "    </aboutMenuText>\n"
        << "    <aboutDialog>\n"
        << "      <file>about.txt</file>\n"
        << "      <icon>Velto.png</icon>\n"
        << "    </aboutDialog>\n"
        << "  </assistant>\n"
        << "  <docFiles>\n"
        << "    <generate>\n"
        << "       <file>\n"
        << "         <input>" << escapedName << ".qhp</input>\n"
        << "         <output>" << escapedName << ".qch</output>\n"
        << "       </file>\n"
        << "    </generate>\n"
        << "    <register>\n"
        << "       <file>" << escapedName << ".qch</file>\n"
        << "    </register>\n"
        << "  </docFiles>\n"
        << "</QHelpCollectionProject>\n";
    out.flush();
    websiteWriteText(m_siteFolder + QLatin1Char('/') + name + QStringLiteral(".qhcp"), collection);

    QString project;
    QTextStream stream(&project);
    stream << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           << "<QtHelpProject version=\"1.0\">\n"
           << "  <namespace>" << space << "</namespace>\n"
           << "  <virtualFolder>doc</virtualFolder>\n"
           << "  <filterSection>\n"
           << "    <toc>\n";
    writeHelpSections(stream, central);
    // The patterns take in all pages in the site folder, including the map page and ideas outside
    // this central idea's tree, so links between them still work in the help viewer.
    stream << "    </toc>\n"
           << "    <files>\n"
           << "      <file>*.html</file>\n"
           << "      <file>images/*.png</file>\n"
           << "    </files>\n"
           << "  </filterSection>\n"
           << "</QtHelpProject>\n";
    stream.flush();
    websiteWriteText(m_siteFolder + QLatin1Char('/') + name + QStringLiteral(".qhp"), project);
}

void WebsiteExporter::writeHelpSections(QTextStream &stream, Document::IdeaNode *central)
{
    const int layerNo = qMax(layer(), 0);
    // The central idea's neighbours head their subtrees without a section of their own. The walk
    // keeps its own stack, so a deep tree from a file cannot exhaust the call stack.
    struct Frame
    {
        QVector<Document::IdeaNode *> neighbours;
        int next = 0;
    };
    for (Document::IdeaNode *top : neighboursByPriority(layerNo, central)) {
        // Starts anew for each top idea, so an idea linked to two of them appears under both.
        // Within one subtree it appears once, which also ends the walk on a ring of links; the
        // central idea is marked so the walk cannot climb back over it.
        QSet<const Document::IdeaNode *> visited { central, top };
        QVector<Frame> stack { Frame { neighboursByPriority(layerNo, top), 0 } };
        while (!stack.isEmpty()) {
            // This reference dangles once the stack grows or shrinks, so it is not used after the
            // append or the removal below.
            Frame &frame = stack.last();
            const int depth = stack.size() + 1;
            if (frame.next >= frame.neighbours.size()) {
                stack.removeLast();
                // Closing tags line up with their opening ones: a section opened with one frame on
                // the stack gets two tabs, and its own frame is removed at depth 3, which again
                // gives two. When the last frame goes, nothing is closed, because the top idea
                // opened no section.
                if (!stack.isEmpty())
                    stream << QString(depth - 1, QLatin1Char('\t')) << "</section>\n";
                continue;
            }
            // Moves on before the child's frame is pushed, so the walk resumes with the next
            // neighbour when it comes back.
            Document::IdeaNode *idea = frame.neighbours.at(frame.next++);
            if (visited.contains(idea))
                continue;
            visited.insert(idea);
            stream << QString(depth, QLatin1Char('\t')) << "<section ref=\""
                   << UIUtil::escapeHtml(m_pageNames.value(idea->id()) + QStringLiteral(".html"))
                   << "\" title=\"" << UIUtil::escapeHtml(idea->title()) << "\">\n";
            stack.append(Frame { neighboursByPriority(layerNo, idea), 0 });
        }
    }
}

// Reports link targets that do not exist, naming the idea that holds the link. It only logs: a
// dead link does not make the export fail.
void WebsiteExporter::checkLinkedFiles()
{
    const QDir folder(m_siteFolder);
    for (int i = 0; i < m_linkTargets.size(); ++i) {
        const QString path = QDir::toNativeSeparators(m_linkTargets.at(i));
        // Relative targets are looked up from the site folder, where a browser would look too, and
        // not from the program's current folder.
        if (!QFileInfo::exists(QDir::isRelativePath(path) ? folder.filePath(path) : path))
            emit logMessage(2,
                tr("Failed to find linked \"%1\" (in idea \"%2\").")
                    .arg(m_linkTargets.at(i), m_linkingIdeas.at(i)));
    }
}

} // namespace Velto::Persistence
