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

#include <QTextDocument>

#include <algorithm>

namespace Velto::Document {

namespace {

// What the title HTML reads of the text-view style, with the values of an idea without settings.
struct TitleHtmlSettings
{
    bool includeTitles = true;
    int titlesMaxLevel = 99;
    bool includeNumbers = true;
    int numbersMaxLevel = 99;
    bool useColor = false;
    bool useFillColor = false;
    bool useTextColor = false;
    QVector<QColor> headingColors;
    QVector<QFont> headingFonts;
    bool insertPageBreak = false;
    int pageBreakLevel = 1;
};

const TextViewStyle *textViewStyleOf(const IdeaNode *idea)
{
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
    const int numberStyle = style->sameNumberStyles() ? style->numberStyle() : set.numberStyle;
    QString text = BibRefLib::BibUtils::substituteMacro(
        macro, setMacro, UIUtil::escapeHtmlText(set.string(NumberingSet::InTextSingular)));
    return BibRefLib::BibUtils::substituteMacro(
        text, QStringLiteral("index"), UIUtil::escapeHtmlText(Util::numberText(numberStyle, number)));
}

} // namespace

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
    return UIUtil::removeActiveHtml(html);
}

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
    QTextDocument document;
    document.setHtml(text());
    return document.toPlainText();
}

QString IdeaNode::titleHtml(int layer, bool bare, bool withAnchor, bool withNumber, bool asParagraph) const
{
    const TitleHtmlSettings settings = titleHtmlSettingsOf(this);
    const int level = this->level(layer);
    QString html;
    if (!settings.includeTitles || level > settings.titlesMaxLevel)
        return html;
    if (subtype() != ImageIdea)
        html += QStringLiteral("<br>").repeated(qMax(0, pageBreakCount()));
    const int headingLevel = isCentralIdea(layer) ? 1 : std::min(level, 6);
    const QString tag = QStringLiteral("h%1").arg(headingLevel);
    if (withAnchor)
        html += QStringLiteral("<a name=\"%1\">").arg(id().toString());
    bool styled = true;
    if (!asParagraph) {
        html += QLatin1Char('<') + tag + QLatin1Char('>');
        styled = !bare;
    } else {
        bool pageBreak = false;
        if (settings.insertPageBreak && settings.pageBreakLevel == headingLevel) {
            const int priority = this->priority(layer);
            const IdeaNode *central = priority == 1 ? centralIdea(layer) : nullptr;
            pageBreak = priority > 1 || (central && !central->isBodyEmpty(layer));
        }
        html += pageBreak ? QStringLiteral("<p style=\" text-indent: 0px; page-break-before:always;\" >")
                          : QStringLiteral("<p style=\" text-indent: 0px;\" >");
    }
    if (styled) {
        html += QStringLiteral("<span style=\"");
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
        const Util::HeadingId number = headingId(layer);
        if (!number.isEmpty() && number.count() <= settings.numbersMaxLevel)
            html += headingIdStyle().format(number, false, true) + QLatin1Char(' ');
    }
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

QString IdeaNode::htmlFragment(
    int layer, bool withAnchors, bool asParagraph, bool noBody, bool forceTitle) const
{
    QString html = QStringLiteral("<html><body>");
    if ((forceTitle || showTitleInTextView(layer)) && !NodeTypes::isObjectType(subtype())) {
        html += asParagraph ? titleHtml(layer, true, withAnchors, true, true)
                            : UIUtil::stripHtmlDocumentTags(titleHtml(layer, true, withAnchors, true, false));
    }
    if (!noBody && !isBodyEmpty(layer))
        html += UIUtil::stripHtmlDocumentTags(bodyHtml(layer, withAnchors, QString()));
    html += QStringLiteral("</html>");
    return html;
}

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
        if (idea->showTitleInTextView(layer) && level <= style->ideaTitlesMaxLevel()) {
            using BibRefLib::BibUtils::substituteMacro;
            QString text = indirect ? style->inTextIndirectRefMacro() : style->inTextDirectRefMacro();
            text = substituteMacro(
                text, QStringLiteral("leveltype"), UIUtil::escapeHtmlText(style->levelType(level - 1)));
            const QString fullId = idea->inTOC(layer)
                ? idea->headingIdStyle().format(idea->headingId(layer), true, true)
                : QString();
            text = substituteMacro(text, QStringLiteral("fullid"), UIUtil::escapeHtmlText(fullId));
            return substituteMacro(text, QStringLiteral("title"), UIUtil::escapeHtmlText(idea->title()));
        }
        if (idea->isCentralIdea(layer))
            return QString();
    }
    return QString();
}

QColor IdeaNode::headingColor(int layer) const
{
    const TextViewStyle *style = textViewStyleOf(this);
    return style ? style->textViewHeadingColor(level(layer) - 1) : QColor(Qt::black);
}

QFont IdeaNode::headingFont(int layer) const
{
    if (const TextViewStyle *style = textViewStyleOf(this))
        return style->textViewHeadingFont(level(layer) - 1);
    QFont font;
    font.fromString(QStringLiteral("Arial"));
    return font;
}

bool IdeaNode::showsAsLinkInText() const
{
    return IdeaMapStyle::linkIdeasEnabled() && NodeTypes::isLinkType(subtype());
}

} // namespace Velto::Document
