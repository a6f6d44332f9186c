// Table-of-contents ideas: the outline of the idea they hang from, as a list of entries for the models
// and the presentation, and as an HTML table for the text view and the exports. Nothing is kept; every
// call reads the tree and the styles again.

#include "document/core/nodetypes.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"
#include "document/styles/tocstyle.h"
#include "document/undo/operationhandle.h"
#include "foundation/text/valuetext.h"

#include <algorithm>

namespace Velto::Document {

namespace {

// The outline below the idea a table of contents hangs from, that idea first.
struct TocOutline
{
    QList<IdeaNode *> ideas;
    QList<LinkNode *> parentLinks;
    QList<Util::HeadingId> headingIds;
};

// The numbers start from the parent's own, so that a table hanging below the central idea's children
// shows the numbers the headings of the text carry.
TocOutline tocOutlineOf(IdeaNode *parent, int layer)
{
    TocOutline outline;
    QVector<int> levels = parent->headingId(layer).levels();
    if (!levels.isEmpty() && parent->inTOC(layer) && parent->showTitleInTextView(layer))
        --levels.last();
    Util::HeadingId counter(levels);
    parent->collectOutline(counter, layer, outline.ideas, outline.parentLinks, outline.headingIds);
    return outline;
}

QString tocTitlePart(const IdeaNode *idea, bool withAnchors)
{
    const QString title = UIUtil::escapeHtmlText(idea->title());
    if (!withAnchors)
        return title;
    return QStringLiteral("<a href=\"#%1\">%2</a>").arg(idea->id().toString(), title);
}

// Page numbers are known only to the text view's own layout, which is the view without anchors.
QString tocPagePart(const IdeaNode *idea, bool withAnchors)
{
    if (!withAnchors && idea->pageNumber() > 0)
        return QString::number(idea->pageNumber());
    return QStringLiteral("&nbsp;");
}

} // namespace

IdeaNode *IdeaNode::addTableOfContentsIdea(Node *parent, int layer, const UIUtil::Vec2D &position)
{
    if (!parent)
        return nullptr;
    const VeltoUtil::OperationHandle handle = parent->operationHandle(tr("add table of contents idea"));
    return addIdea(TocIdea, parent, layer, position);
}

QVector<QUuid> IdeaNode::tocEntries(int layer) const
{
    QVector<QUuid> entries;
    IdeaNode *parent = subtype() == TocIdea ? parentIdea(layer) : nullptr;
    DocumentSettings *settings = documentSettings();
    const TOCStyle *style = settings && parent ? settings->tocStyle() : nullptr;
    if (!style)
        return entries;
    const TocOutline outline = tocOutlineOf(parent, layer);
    for (const IdeaNode *idea : outline.ideas) {
        if (idea != this && idea->hasSeparateTitle() && idea->showInTOC()
            && !NodeTypes::isObjectType(idea->subtype()) && style->includeIdeaTypeInTOC(idea->subtype()))
            entries.append(idea->id());
    }
    return entries;
}

QString IdeaNode::tocBodyHtml(int layer, bool withAnchors, const QString &) const
{
    IdeaNode *parent = subtype() == TocIdea ? parentIdea(layer) : nullptr;
    DocumentSettings *settings = parent ? documentSettings() : nullptr;
    const TOCStyle *style = settings ? settings->tocStyle() : nullptr;
    const TextViewStyle *textStyle = style ? settings->textViewStyle() : nullptr;
    if (!textStyle)
        return QString();

    const bool indent = style->indentTOCLevel();
    const bool dropDot = style->dropTrailingDot();
    const bool withLabels = textStyle->includeLabelNumbersInText();
    const int labelWidth = withLabels ? style->labelNumberColumnWidthInTOC() : 0;
    const int titleWidth = withLabels ? style->titleColumnWidthInTOC() : 90;
    const int pageWidth = style->pageNumberColumnWidthInTOC();
    const int maxLevel = style->maxTOCLevel();
    const int ownLevel = level(layer);
    const Util::HeadingIdStyle headingStyle(textStyle->textViewHeadingStyle());
    // Twenty columns of 5 % in indent mode: nineteen for indents, labels and titles, one for pages.
    constexpr int indentColumns = 19;

    QString html = QStringLiteral("<table border=0 cellpadding=0 cellspacing=0 width=100%>\n<tr>\n");
    if (indent) {
        for (int i = 0; i < indentColumns; ++i)
            html += QStringLiteral("<td align=\"left\" width=\"5%\">&nbsp;</td>\n");
        html += QStringLiteral("<td align=\"right\" width=\"5%\">&nbsp;</td>\n");
    } else {
        html += QStringLiteral("<td align=\"left\" width=\"%1%\">&nbsp;</td>\n").arg(labelWidth);
        html += QStringLiteral("<td align=\"left\" width=\"%1%\">&nbsp;</td>\n").arg(titleWidth);
        html += QStringLiteral("<td align=\"right\" width=\"%1%\">&nbsp;</td>\n").arg(pageWidth);
    }
    html += QStringLiteral("</tr>\n");

    const TocOutline outline = tocOutlineOf(parent, layer);
    for (int i = 1; i < outline.ideas.size(); ++i) {
        const IdeaNode *idea = outline.ideas.at(i);
        const int depth = idea->level(layer) - ownLevel;
        if (idea == this || !style->includeIdeaTypeInTOC(idea->subtype())
            || NodeTypes::isObjectType(idea->subtype()) || !idea->showInTextView(layer)
            || !idea->showTitleInTextView(layer) || depth >= maxLevel)
            continue;
        const QString label = headingStyle.format(outline.headingIds.at(i), dropDot, true);
        const QString title = tocTitlePart(idea, withAnchors);
        const QString page = tocPagePart(idea, withAnchors);
        html += QStringLiteral("<tr>");
        if (indent) {
            int remaining = indentColumns;
            for (int d = 0; d < depth; ++d)
                html += QStringLiteral("<td>&nbsp;</td>");
            remaining -= std::max(depth, 0);
            if (withLabels) {
                const int span = label.size() / 4 + 1;
                html += QStringLiteral("<td colspan=\"%1\">%2</td>").arg(span).arg(label);
                remaining -= span;
            }
            // A deep entry keeps a title cell of its own; a span below 1 is not HTML.
            html += QStringLiteral("<td colspan=\"%1\">%2</td><td>%3</td>")
                        .arg(std::max(remaining, 1))
                        .arg(title, page);
        } else {
            if (labelWidth > 0)
                html += QStringLiteral("<td>%1</td>").arg(label);
            html += QStringLiteral("<td>%1</td><td align=\"right\">%2</td>").arg(title, page);
        }
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>");
    return html;
}

// Applies none of the conditions of the rows: any idea below the parent that is no object, other than
// the table itself, counts.
bool IdeaNode::isTocBodyEmpty(int layer) const
{
    IdeaNode *parent = subtype() == TocIdea ? parentIdea(layer) : nullptr;
    if (!parent)
        return true;
    const TocOutline outline = tocOutlineOf(parent, layer);
    for (int i = 1; i < outline.ideas.size(); ++i) {
        const IdeaNode *idea = outline.ideas.at(i);
        if (idea != this && !NodeTypes::isObjectType(idea->subtype()))
            return false;
    }
    return true;
}

} // namespace Velto::Document
