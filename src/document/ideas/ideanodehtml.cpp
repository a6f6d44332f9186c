// The idea as HTML for the text view, printing, exports and the list ideas: the body of its kind, its
// title as a heading styled from the text-view style, whole pages and fragments, and its in-text
// reference. Every text of the document is escaped where it enters the HTML, and a body never carries
// anything a browser would run.

#include "document/core/nodetypes.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/ideamapstyle.h"
#include "document/styles/imagestyle.h"
#include "document/styles/tablestyle.h"
#include "document/styles/textviewstyle.h"
#include "foundation/text/valuetext.h"
#include "references/model/bibcitation.h"
#include "richtext/activehtml.h"
#include "richtext/cssstyle.h"
#include "richtext/htmlsearch.h"

#include <QSet>
#include <QTextDocument>

#include <algorithm>

namespace Velto::Document {

namespace {

// What the title HTML reads of the text-view style, with the values of an idea without settings.
struct TitleHtmlSettings
{
    bool includeTitles = true;
    // The two level limits are inclusive: with 3, an idea at level 3 keeps its title and one at
    // level 4 has none.
    int titlesMaxLevel = 99;
    bool includeNumbers = true;
    int numbersMaxLevel = 99;
    // This gates both flags below it as well as the heading colours; while it is false,
    // titleHtml() writes no colour whatever the others say.
    bool useColor = false;
    bool useFillColor = false;
    bool useTextColor = false;
    // Entry 0 belongs to heading level 1, and headingEntry() repeats the last entry for deeper
    // levels. An empty list means that titles get no colour from here; the fonts below work the
    // same way.
    QVector<QColor> headingColors;
    QVector<QFont> headingFonts;
    bool insertPageBreak = false;
    // Compared with the heading level after its cap at 6, so 6 also matches the deeper ideas and a
    // larger value matches none.
    int pageBreakLevel = 1;
};

const TextViewStyle *textViewStyleOf(const IdeaNode *idea)
{
    // An idea can be without settings, and settings without a style, so callers must expect null.
    DocumentSettings *settings = idea->documentSettings();
    return settings ? settings->textViewStyle() : nullptr;
}

TitleHtmlSettings titleHtmlSettingsOf(const IdeaNode *idea)
{
    TitleHtmlSettings values;
    if (const TextViewStyle *style = textViewStyleOf(idea)) {
        values.includeTitles = style->includeIdeaTitlesInText();
        values.titlesMaxLevel = style->ideaTitlesMaxLevel();
        values.includeNumbers = style->includeLabelNumbersInText();
        values.numbersMaxLevel = style->labelNumbersMaxLevel();
        values.useColor = style->ideaTitlesUseColor();
        values.useFillColor = style->ideaTitlesUseFillColor();
        values.useTextColor = style->ideaTitlesUseTextColor();
        values.headingColors = style->textViewHeadingColors();
        values.headingFonts = style->textViewHeadingFonts();
        values.insertPageBreak = style->insertPageBreak();
        values.pageBreakLevel = style->insertPageBreakLevel();
    }
    return values;
}

// The entry for a heading level counted from 1, clamped to the list: with three entries, level 1
// reads index 0 and level 5 reads index 2. The list must not be empty, since the clamp would then
// still ask for index 0; titleHtml() checks that before each call.
template <class T> T headingEntry(const QVector<T> &entries, int headingLevel)
{
    return entries.at(qMax(0, qMin(headingLevel - 1, entries.size() - 1)));
}

// The image or table reference: the style's template with the set's name and the idea's number.
QString numberedReferenceText(
    const NumberingStyle *style, const NumberingSet &set, const QString &setMacro, int number, bool indirect)
{
    const QString macro
        = style->string(indirect ? NumberingStyle::InTextIndirectMacro : NumberingStyle::InTextDirectMacro);
    // With one number style for all sets the style's own is used, otherwise each set brings its
    // own. The set name and the number are escaped as they are filled in, while the template goes
    // in as it is, so markup in it stays markup.
    const int numberStyle = style->sameNumberStyles() ? style->numberStyle() : set.numberStyle;
    QString text = BibRefLib::BibUtils::substituteMacro(
        macro, setMacro, UIUtil::escapeHtmlText(set.string(NumberingSet::InTextSingular)));
    return BibRefLib::BibUtils::substituteMacro(
        text, QStringLiteral("index"), UIUtil::escapeHtmlText(Util::numberText(numberStyle, number)));
}

// Elements nested deeper than this lose their tags, keeping their text: the rich-text engine that reads
// bodies for the text view and the exports takes time with the square of the nesting depth.
constexpr int maxBodyNesting = 256;

// Elements that have no end tag. nestingBounded() must not put them on its stack, where nothing
// would close them and each line break would count as one more level.
bool isVoidElement(const QString &name)
{
    static const QSet<QString> names { QStringLiteral("area"), QStringLiteral("base"), QStringLiteral("br"),
        QStringLiteral("col"), QStringLiteral("embed"), QStringLiteral("hr"), QStringLiteral("img"),
        QStringLiteral("input"), QStringLiteral("link"), QStringLiteral("meta"), QStringLiteral("param"),
        QStringLiteral("source"), QStringLiteral("track"), QStringLiteral("wbr") };
    return names.contains(name);
}

// Elements whose content nestingBounded() copies without looking for tags, so that a less-than
// sign in a script or style is not taken for the start of an element.
bool isRawTextElement(const QString &name)
{
    return name == QLatin1String("style") || name == QLatin1String("script") || name == QLatin1String("title")
        || name == QLatin1String("textarea") || name == QLatin1String("xmp");
}

// The lower-case tag name that starts at `at`, which is moved past it.
QString tagNameAt(const QString &html, int &at)
{
    // The name ends at the first character that is not an ASCII letter or digit, so a name with a
    // hyphen or colon is cut there. Start and end tags are cut alike and still match each other.
    // The result is empty if no such character stands at the position.
    const int start = at;
    while (at < html.size() && html.at(at).unicode() < 128 && html.at(at).isLetterOrNumber())
        ++at;
    return html.mid(start, at - start).toLower();
}

// The body with every element below `maxBodyNesting` open elements reduced to its content, in one
// pass; a body within the bound comes back as it was.
QString nestingBounded(const QString &html)
{
    // Each open element needs a less-than sign of its own, so a body with at most 256 of them
    // cannot exceed the bound and skips the scan.
    if (html.count(QLatin1Char('<')) <= maxBodyNesting)
        return html;
    QString out;
    // Each piece of the input is copied at most once and nothing is added, so the output never
    // outgrows this.
    out.reserve(html.size());
    // The open elements, each with whether its tags are kept.
    QVector<QPair<QString, bool>> open;
    // The number of entries in the stack whose tags are kept; it must change with every push and
    // pop of such an entry. An element is dropped only while this stands at the bound, and closing
    // a kept element also pops all above it, so the kept entries lie below the dropped ones.
    int kept = 0;
    const int size = html.size();
    int i = 0;
    while (i < size) {
        const int lt = html.indexOf(QLatin1Char('<'), i);
        if (lt < 0) {
            out += html.midRef(i);
            break;
        }
        out += html.midRef(i, lt - i);
        // A less-than sign as the last character yields a null character here, which leads to an
        // empty tag name and so to plain text below.
        const QChar next = lt + 1 < size ? html.at(lt + 1) : QChar();
        if (next == QLatin1Char('!') || next == QLatin1Char('?')) {
            // Comments and declarations pass as they are.
            const bool comment = html.midRef(lt, 4) == QLatin1String("<!--");
            int end
                = comment ? html.indexOf(QLatin1String("-->"), lt + 4) : html.indexOf(QLatin1Char('>'), lt);
            // The end moves past the terminator, three characters for a comment and one for a
            // declaration. If the terminator is missing, the rest of the body is copied and the
            // scan ends.
            end = end < 0 ? size : end + (comment ? 3 : 1);
            out += html.midRef(lt, end - lt);
            i = end;
            continue;
        }
        const bool closing = next == QLatin1Char('/');
        int at = lt + (closing ? 2 : 1);
        const QString name = tagNameAt(html, at);
        // A tag name has to begin with a letter, so the sign in "a < b" or "<3" is copied as text
        // and the scan goes on right behind it. The empty name is tested first because the index
        // may lie past the end of the body.
        if (name.isEmpty() || !html.at(lt + (closing ? 2 : 1)).isLetter()) {
            out += QLatin1Char('<');
            i = lt + 1;
            continue;
        }
        // The end of the tag, past quoted attribute values.
        QChar quote;
        // A greater-than sign inside quotes does not end the tag, as in an attribute value of
        // "a>b". Without this the rest of the value would be read as text and markup.
        while (at < size) {
            const QChar c = html.at(at);
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
            } else if (c == QLatin1Char('>')) {
                break;
            }
            ++at;
        }
        // When the tag is never finished, the position stands at the end of the body, and the
        // limit keeps the end from passing it.
        const int end = qMin(at + 1, size);
        const QStringRef tag = html.midRef(lt, end - lt);
        i = end;
        if (closing) {
            // The nearest open element of the name closes, with those left open inside it.
            // A close tag that matches nothing near the top is stray: the search stays short.
            int match = open.size() - 1;
            // With 300 open elements this is 236, so the innermost 64 are compared. With none
            // open, match starts at -1, below the limit of 0, and the tag counts as stray.
            const int lowest = qMax(0, open.size() - 64);
            while (match >= lowest && open.at(match).first != name)
                --match;
            if (match < lowest) {
                // A stray end tag is copied if the innermost open element is a kept one or nothing
                // is open; inside a dropped element it is dropped too.
                if (open.isEmpty() || open.last().second)
                    out += tag;
                continue;
            }
            // Read before the loop below removes the entry. The end tag is written exactly when
            // its start tag was, which keeps the two paired.
            const bool keep = open.at(match).second;
            // Closing an outer element also takes out those left open within it: in
            // "<div><b><i></div>" the last tag pops all three entries, and no end tags are made up
            // for the inner two.
            while (open.size() > match) {
                if (open.last().second)
                    --kept;
                open.removeLast();
            }
            if (keep)
                out += tag;
            continue;
        }
        // This comes before the depth check, so these elements keep their tags at any depth and do
        // not count as a level themselves.
        if (isRawTextElement(name)) {
            // Their content is no markup: copied up to their end tag.
            const int close = html.indexOf(QLatin1String("</") + name, i, Qt::CaseInsensitive);
            // With no end tag at all, the position ends up one past the size; the copy is clipped
            // to the body and the outer loop stops.
            const int closeEnd = close < 0 ? size : html.indexOf(QLatin1Char('>'), close);
            const int stop = closeEnd < 0 ? size : closeEnd + 1;
            out += tag;
            out += html.midRef(i, stop - i);
            i = stop;
            continue;
        }
        const bool selfClosing = tag.endsWith(QLatin1String("/>")) || isVoidElement(name);
        // With 256 kept elements open, "<b>x</b>" comes out as "x": the start tag is skipped, but
        // the element is still pushed as dropped so that its end tag finds it and is skipped as
        // well. A void element at that depth, such as an image, is lost entirely.
        const bool keep = kept < maxBodyNesting;
        if (keep)
            out += tag;
        if (!selfClosing) {
            open.append({ name, keep });
            if (keep)
                ++kept;
        }
    }
    return out;
}

} // namespace

// Picks the builder for the idea's kind and hands it the text argument unread. The builders'
// results leave through one common exit, where active content is removed first and the nesting is
// bounded afterwards; a new kind should break out of the switch and not return, or it would miss
// both steps. A hidden idea, or a kind not listed, gives an empty string.
QString IdeaNode::bodyHtml(int layer, bool withAnchors, const QString &text) const
{
    if (!isVisible(layer))
        return QString();
    QString html;
    switch (subtype()) {
    case TextIdea:
        html = textBodyHtml(layer, withAnchors, text);
        break;
    case HyperlinkIdea:
        html = hyperlinkBodyHtml(layer, withAnchors, text);
        break;
    case TocIdea:
        html = tocBodyHtml(layer, withAnchors, text);
        break;
    case ReferenceIdea:
        html = bibRefBodyHtml(layer, withAnchors, text);
        break;
    case BibliographyIdea:
        html = bibBodyHtml(layer, withAnchors, text);
        break;
    case TableIdea:
        html = tableBodyHtml(layer, withAnchors, text);
        break;
    case ListOfTablesIdea:
        html = lotBodyHtml(layer, withAnchors, text);
        break;
    case ImageIdea:
        html = imageBodyHtml(layer, withAnchors, text);
        break;
    case ListOfImagesIdea:
        html = loiBodyHtml(layer, withAnchors, text);
        break;
    default:
        return QString();
    }
    // The stored text may come from any file or paste; what reaches a browser or an export must not run.
    return nestingBounded(UIUtil::removeActiveHtml(html));
}

// Lists the same kinds as bodyHtml() and must be kept in step with it: htmlPage() and
// htmlFragment() ask here first, so a kind missing from this switch would lose its body there even
// if bodyHtml() could build it.
bool IdeaNode::isBodyEmpty(int layer) const
{
    if (!isVisible(layer))
        return true;
    switch (subtype()) {
    case TextIdea:
        return isTextBodyEmpty(layer);
    case HyperlinkIdea:
        return isHyperlinkBodyEmpty(layer);
    case TocIdea:
        return isTocBodyEmpty(layer);
    case ReferenceIdea:
        return isBibRefBodyEmpty(layer);
    case BibliographyIdea:
        return isBibBodyEmpty(layer);
    case TableIdea:
        return isTableBodyEmpty(layer);
    case ListOfTablesIdea:
        return isLotBodyEmpty(layer);
    case ImageIdea:
        return isImageBodyEmpty(layer);
    case ListOfImagesIdea:
        return isLoiBodyEmpty(layer);
    default:
        return true;
    }
}

QString IdeaNode::plainText() const
{
    if (subtype() != TextIdea)
        return QString();
    // Parsing the HTML into a document resolves entities and drops tags, which plain text
    // replacement would not do reliably.
    QTextDocument document;
    document.setHtml(text());
    return document.toPlainText();
}

// Builds the title from the outside in: optional anchor, heading or paragraph element, optional
// styled span, then number, link title and idea title, closed in reverse order. The result is
// empty when the style leaves out titles or the idea lies below the deepest titled level, so
// callers cannot count on an anchor being there.
QString IdeaNode::titleHtml(int layer, bool bare, bool withAnchor, bool withNumber, bool asParagraph) const
{
    const TitleHtmlSettings settings = titleHtmlSettingsOf(this);
    const int level = this->level(layer);
    QString html;
    if (!settings.includeTitles || level > settings.titlesMaxLevel)
        return html;
    if (subtype() != ImageIdea)
        html += QStringLiteral("<br>").repeated(qMax(0, pageBreakCount()));
    // HTML has headings h1 to h6, so an idea at level 8 becomes h6. The central idea is h1
    // whatever its level says.
    const int headingLevel = isCentralIdea(layer) ? 1 : std::min(level, 6);
    const QString tag = QStringLiteral("h%1").arg(headingLevel);
    if (withAnchor)
        html += QStringLiteral("<a name=\"%1\">").arg(id().toString());
    // The bare flag matters for the heading form alone; a paragraph carries its look in the span
    // even when bare is set, as it has no heading tag to give it one.
    bool styled = true;
    if (!asParagraph) {
        html += QLatin1Char('<') + tag + QLatin1Char('>');
        styled = !bare;
    } else {
        bool pageBreak = false;
        if (settings.insertPageBreak && settings.pageBreakLevel == headingLevel) {
            const int priority = this->priority(layer);
            // The first child needs a new page only if the central idea has a body before it;
            // otherwise the break would leave an empty page at the start. Later siblings break
            // regardless, so the central idea is not looked up for them.
            const IdeaNode *central = priority == 1 ? centralIdea(layer) : nullptr;
            pageBreak = priority > 1 || (central && !central->isBodyEmpty(layer));
        }
        html += pageBreak ? QStringLiteral("<p style=\" text-indent: 0px; page-break-before:always;\" >")
                          : QStringLiteral("<p style=\" text-indent: 0px;\" >");
    }
    if (styled) {
        html += QStringLiteral("<span style=\"");
        // The idea's own text colour wins over the heading colour of its level. The font below
        // does not depend on any colour setting.
        if (settings.useColor) {
            if (settings.useFillColor)
                html += QStringLiteral("background-color:%1;").arg(UIUtil::htmlColorName(fillColor()));
            if (settings.useTextColor)
                html += QStringLiteral("color:%1;").arg(UIUtil::htmlColorName(textColor()));
            else if (!settings.headingColors.isEmpty())
                html += QStringLiteral("color:%1;")
                            .arg(UIUtil::htmlColorName(headingEntry(settings.headingColors, headingLevel)));
        }
        if (!settings.headingFonts.isEmpty())
            html += UIUtil::fontToCssStyle(headingEntry(settings.headingFonts, headingLevel));
        html += QStringLiteral("\">");
    }
    if (withNumber && settings.includeNumbers && inTOC(layer)) {
        // Read once into a local, since headingId() computes a stale number anew on each call and
        // does not store it. The number may be empty even for an idea in the table of contents,
        // and then no stray space is written.
        const Util::HeadingId number = headingId(layer);
        if (!number.isEmpty() && number.count() <= settings.numbersMaxLevel)
            html += headingIdStyle().format(number, false, true) + QLatin1Char(' ');
    }
    // A shown, titled link to the parent goes in front, so a link "causes" and an idea "Rain" read
    // "causes: Rain".
    const LinkNode *link = parentLink(layer);
    if (link && link->showInTextView(layer) && !link->title().isEmpty())
        html += UIUtil::escapeHtmlText(link->title()) + QStringLiteral(": ");
    html += UIUtil::escapeHtmlText(title());
    if (styled)
        html += QStringLiteral("</span>");
    html += asParagraph ? QStringLiteral("</p>") : QStringLiteral("</") + tag + QLatin1Char('>');
    if (withAnchor)
        html += QStringLiteral("</a>");
    return html;
}

// A complete page with the title as a styled, numbered heading without an anchor, while links and
// targets in the body are requested with anchors. An empty body is not built at all.
QString IdeaNode::htmlPage(int layer, bool titleOnly) const
{
    const TextViewStyle *style = textViewStyleOf(this);
    const QColor background = style ? style->textViewBackgroundColor() : QColor(Qt::white);
    QString html = QStringLiteral("<html><body bgcolor=\"%1\">\n").arg(UIUtil::htmlColorName(background));
    if (showTitleInTextView(layer))
        html += titleHtml(layer, false, false, true, false);
    if (!titleOnly && !isBodyEmpty(layer))
        html += bodyHtml(layer, true, QString());
    html += QStringLiteral("</body></html>");
    return html;
}

// Unlike htmlPage(), this asks for a bare heading and sets no background. Forcing the title
// overrides the idea's own hidden title, but not the object types, nor the style's title settings,
// which titleHtml() still applies.
QString IdeaNode::htmlFragment(
    int layer, bool withAnchors, bool asParagraph, bool noBody, bool forceTitle) const
{
    QString html = QStringLiteral("<html><body>");
    if ((forceTitle || showTitleInTextView(layer)) && !NodeTypes::isObjectType(subtype())) {
        html += asParagraph ? titleHtml(layer, true, withAnchors, true, true)
                            : UIUtil::stripHtmlDocumentTags(titleHtml(layer, true, withAnchors, true, false));
    }
    // The body may be a whole HTML document of its own; its document tags are stripped because the
    // fragment already supplies them.
    if (!noBody && !isBodyEmpty(layer))
        html += UIUtil::stripHtmlDocumentTags(bodyHtml(layer, withAnchors, QString()));
    html += QStringLiteral("</html>");
    return html;
}

// Images and tables answer with their set and number, even when the style leaves out idea titles,
// because that check comes after the switch. The text-like kinds need a shown title and pass the
// question to the parent until one is found, so an image or table met on the way up answers for
// the idea below it. Other kinds give an empty string.
QString IdeaNode::referenceText(int layer, bool indirect) const
{
    DocumentSettings *settings = documentSettings();
    const TextViewStyle *style = settings ? settings->textViewStyle() : nullptr;
    if (!style)
        return QString();
    // An idea whose title is hidden is referred to by its parent; the climb stops at a loop.
    QSet<const IdeaNode *> visited;
    for (const IdeaNode *idea = this; idea && !visited.contains(idea); idea = idea->parentIdea(layer)) {
        visited.insert(idea);
        switch (idea->subtype()) {
        case TextIdea:
        case TocIdea:
        case BibliographyIdea:
        case ListOfTablesIdea:
        case ListOfImagesIdea:
            break;
        case ImageIdea: {
            // The settings need no null check here, as the style tested above came from them.
            const ImageStyle *images = settings->imageStyle();
            return images ? numberedReferenceText(images, images->imageSet(idea->imageSet()),
                       QStringLiteral("imageset"), idea->imageNo(layer), indirect)
                          : QString();
        }
        case TableIdea: {
            const TableStyle *tables = settings->tableStyle();
            return tables ? numberedReferenceText(tables, tables->tableSet(idea->tableSet()),
                       QStringLiteral("tableset"), idea->tableNo(layer), indirect)
                          : QString();
        }
        default:
            return QString();
        }
        if (!style->includeIdeaTitlesInText())
            return QString();
        const int level = idea->level(layer);
        // The same level limit as in titleHtml(), so a reference does not name a title that the
        // text leaves out.
        if (idea->showTitleInTextView(layer) && level <= style->ideaTitlesMaxLevel()) {
            using BibRefLib::BibUtils::substituteMacro;
            QString text = indirect ? style->inTextIndirectRefMacro() : style->inTextDirectRefMacro();
            // The level type is looked up from zero, so level 1 asks for entry 0. The title is
            // filled in last: macro text that happens to stand in a title is not replaced by the
            // level type or the number.
            text = substituteMacro(
                text, QStringLiteral("leveltype"), UIUtil::escapeHtmlText(style->levelType(level - 1)));
            // An idea outside the table of contents has no number to show, so the macro is
            // replaced by nothing and does not remain in the text.
            const QString fullId = idea->inTOC(layer)
                ? idea->headingIdStyle().format(idea->headingId(layer), true, true)
                : QString();
            text = substituteMacro(text, QStringLiteral("fullid"), UIUtil::escapeHtmlText(fullId));
            return substituteMacro(text, QStringLiteral("title"), UIUtil::escapeHtmlText(idea->title()));
        }
        // The climb ends at the central idea of the layer; if its title is not shown either, there
        // is nothing to refer to.
        if (idea->isCentralIdea(layer))
            return QString();
    }
    return QString();
}

QColor IdeaNode::headingColor(int layer) const
{
    // The style is asked with a level counted from zero, so level 3 reads entry 2. The level is
    // not capped at 6 here, unlike in titleHtml().
    const TextViewStyle *style = textViewStyleOf(this);
    return style ? style->textViewHeadingColor(level(layer) - 1) : QColor(Qt::black);
}

QFont IdeaNode::headingFont(int layer) const
{
    if (const TextViewStyle *style = textViewStyleOf(this))
        return style->textViewHeadingFont(level(layer) - 1);
    // Without a style only the family is set, so size and weight stay those of the application's
    // default font.
    QFont font;
    font.fromString(QStringLiteral("Arial"));
    return font;
}

bool IdeaNode::showsAsLinkInText() const
{
    return IdeaMapStyle::linkIdeasEnabled() && NodeTypes::isLinkType(subtype());
}

} // namespace Velto::Document
