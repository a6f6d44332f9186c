// Bibliography ideas: the reference ideas hanging from a bibliography, the cached table of those
// references with the ideas citing them, the body listing every citation of the tree part the
// bibliography belongs to, and the formatted reference list.

#include "document/ideas/ideanode.h"
#include "document/ideas/ideanodeiterators.h"
#include "document/ideas/ideatreereader.h"
#include "document/links/linknode.h"
#include "document/styles/bibrefstructtemp.h"
#include "document/styles/bibstyle.h"
#include "document/styles/documentsettings.h"
#include "document/undo/operationhandle.h"
#include "foundation/text/valuetext.h"
#include "references/model/bibcitation.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace Velto::Document {

namespace {

// The outline of an idea on the layer: the idea and the ideas below it shown in the text view.
QList<IdeaNode *> bibliographyOutline(const IdeaNode *idea, int layer)
{
    QList<IdeaNode *> ideas;
    if (!idea)
        return ideas;
    Util::HeadingId counter;
    QList<LinkNode *> parentLinks;
    QList<Util::HeadingId> headingIds;
    // Collecting reads the tree only; it lives among the heading operations, which are not const.
    const_cast<IdeaNode *>(idea)->collectOutline(counter, layer, ideas, parentLinks, headingIds);
    return ideas;
}

// Opens both the citation body and the formatted list; each caller adds its own rows and the
// closing tag.
const char *const bibliographyTableStart = "<table border=0 cellpadding=0 cellspacing=0 width=100%>\n";

} // namespace

// Creates the idea through addIdea and then titles it. A null parent, or a failed creation, gives
// null.
IdeaNode *IdeaNode::addBibliographyIdea(Node *parent, int layer, const UIUtil::Vec2D &position)
{
    if (!parent)
        return nullptr;
    // Held until the function returns, so creating the idea and both title changes fall under one
    // operation.
    const VeltoUtil::OperationHandle handle = parent->operationHandle(tr("add bibliography idea"));
    IdeaNode *idea = addIdea(BibliographyIdea, parent, layer, position);
    if (!idea)
        return nullptr;
    idea->setTitle(tr("References"));
    // The translated title set above stays when there are no settings, no style or a style with an
    // empty title.
    DocumentSettings *settings = idea->documentSettings();
    const BibStyle *style = settings ? settings->bibStyle() : nullptr;
    if (style && !style->bibTitle().isEmpty())
        idea->setTitle(style->bibTitle());
    return idea;
}

// Walks the tree below the layer's central idea and returns the first bibliography the iterator
// meets. With create false it is a pure lookup; without a central idea it returns null even when
// create is true.
IdeaNode *IdeaNode::findOrCreateBibliographyIdea(int layer, bool create)
{
    IdeaNode *central = centralIdeaFast(layer);
    if (!central)
        return nullptr;
    for (IdeaNodeSubtreeIterator it(central, layer); !it.atEnd(); it.next()) {
        if (it.current()->subtype() == BibliographyIdea)
            return it.current();
    }
    if (!create)
        return nullptr;
    Node *parent = parentNode();
    IdeaNode *bibliography = addBibliographyIdea(parent, layer, central->xy(layer));
    if (!bibliography)
        return nullptr;
    bibliography->placeNearNode(central, layer);
    // The link has to exist before placeNewChild, which looks up the child's parent idea on the
    // layer and does nothing when there is none.
    LinkNode::addLinkBetween(parent, layer, central->id(), bibliography->id());
    central->placeNewChild(bibliography, layer);
    return bibliography;
}

// Gives the list as last stored by updateCachedConnectedBibRefIds, without looking at the tree;
// empty for a layer that has no data.
QList<QUuid> IdeaNode::connectedBibRefIds(int layer) const
{
    const IdeaLayerData *data = slot(layer);
    return data ? data->listed.read().connectedBibRefIds : QList<QUuid>();
}

ReferencedIdeaTable IdeaNode::cachedBibTable(int layer) const
{
    const IdeaLayerData *data = slot(layer);
    return data ? data->listed.read().bibTable : ReferencedIdeaTable();
}

// Compares the reference ideas directly below this idea with the stored list and returns true when
// they differ. A negative layer is refused.
bool IdeaNode::updateCachedConnectedBibRefIds(int layer)
{
    if (layer < 0)
        return false;
    QList<QUuid> ids;
    // The child ideas on the layer in neighbour order: the parent link, reference links and hidden
    // links are skipped.
    const QVector<const IdeaNode *> children = IdeaTreeReader(this, layer).childIdeas(this);
    for (const IdeaNode *child : children) {
        if (child->subtype() == ReferenceIdea)
            ids.append(child->id());
    }
    IdeaLayerData &data = layerData(layer);
    // Order counts: [A, B] becoming [B, A] is a change. An equal list returns before the table is
    // touched, so a change in citations alone has to go through updateCachedBibTable.
    if (ids == data.listed.read().connectedBibRefIds)
        return false;
    // Stored before the table is rebuilt, because updateCachedBibTable reads the list back from
    // the layer data.
    data.listed.write().connectedBibRefIds = ids;
    // One announcement of the new list, from the table or from here.
    if (!updateCachedBibTable(layer))
        emit bibIdeaListChanged(id(), layer);
    return true;
}

// Builds the table in order of first citation, followed by the connected references that nobody
// cites. With A, B and C connected, idea X citing C and a later idea Y citing A and C, the rows
// are C (X, Y), A (Y), B (none). Returns true, after emitting the signal, only if the table
// differs from the stored one.
bool IdeaNode::updateCachedBibTable(int layer)
{
    if (layer < 0)
        return false;
    const QList<QUuid> connected = layerData(layer).listed.read().connectedBibRefIds;
    const QSet<QUuid> connectedSet(connected.cbegin(), connected.cend());
    ReferencedIdeaTable table;
    // Where each reference's row is in the table.
    QHash<QUuid, int> rows;
    QSet<QUuid> used;
    // Without a central idea the walk is skipped, and each connected reference still gets a row
    // with no citing ideas.
    if (const IdeaNode *central = centralIdea(layer); central && !connected.isEmpty()) {
        IdeaTreeReader reader(central, layer);
        QSet<const IdeaNode *> visited;
        QVector<const IdeaNode *> pending { central };
        while (!pending.isEmpty()) {
            const IdeaNode *idea = pending.takeLast();
            // An idea reached a second time is passed over, so it is not listed twice and a loop
            // in the links cannot keep the walk going.
            if (visited.contains(idea))
                continue;
            visited.insert(idea);
            const QList<QUuid> cited = idea->referencedNodeIds(layer);
            for (const QUuid &refId : cited) {
                // Citations of references that do not hang from this bibliography get no row.
                if (!connectedSet.contains(refId))
                    continue;
                auto row = rows.constFind(refId);
                if (row == rows.constEnd()) {
                    // The size before the append is the index the new row will have, so the insert
                    // must come before the append.
                    row = rows.insert(refId, table.size());
                    table.append(ReferencedIdeaEntry { refId, {} });
                }
                table[*row].referringIds.append(idea->id());
                used.insert(refId);
            }
            // Pre-order: the first child is taken next.
            const QVector<const IdeaNode *> children = reader.childIdeas(idea);
            // Pushed last to first because takeLast takes from the end: of children c1 and c2, c1
            // and everything below it are handled before c2.
            for (auto it = children.crbegin(); it != children.crend(); ++it)
                pending.append(*it);
        }
    }
    for (const QUuid &refId : connected) {
        if (!used.contains(refId))
            table.append(ReferencedIdeaEntry { refId, {} });
    }
    IdeaLayerData &data = layerData(layer);
    if (table == data.listed.read().bibTable)
        return false;
    data.listed.write().bibTable = table;
    emit bibIdeaListChanged(id(), layer);
    return true;
}

// Checks the stored list of each layer, so one change is announced once for every layer on which
// the reference is connected, and not at all for other references.
void IdeaNode::handleBibBibRefChanged(const QUuid &refId)
{
    for (int layer = 0; layer < m_layers.size(); ++layer) {
        if (m_layers.at(layer).listed.read().connectedBibRefIds.contains(refId))
            emit bibContentsChanged(refId, layer);
    }
}

// Does nothing unless this idea is a bibliography and the sibling is another idea.
void IdeaNode::wireBibliographySibling(Node *sibling)
{
    if (subtype() != BibliographyIdea || !sibling || sibling == this || !toIdeaNode(sibling))
        return;
    // Unique like every other wiring, so wiring twice does not announce a change twice.
    connect_p(sibling, SIGNAL(refTypeChanged(QUuid, int)), this, SLOT(handleBibBibRefChanged(QUuid)));
    // The slot takes the id alone; Qt drops the signal's further arguments, and the slot finds the
    // layers itself.
    connect_p(sibling, SIGNAL(refFieldValueChanged(QUuid, int, QVariant)), this,
        SLOT(handleBibBibRefChanged(QUuid)));
    connect_p(sibling, SIGNAL(referencedNodeIdsChanged(QUuid, int)), this,
        SLOT(handleSiblingReferencedNodeIdsChanged(QUuid, int)));
}

// Lists citations, not references: a reference cited by two ideas of the parent's outline takes
// two rows with two numbers. The outline starts at the idea the parent link comes from; without
// one the result is an empty string.
QString IdeaNode::bibliographyBodyHtml(int layer, bool withAnchors) const
{
    if (subtype() != BibliographyIdea)
        return QString();
    const LinkNode *link = parentLink(layer);
    const IdeaNode *parent = link ? link->fromIdea() : nullptr;
    if (!parent)
        return QString();
    const QList<IdeaNode *> outline = bibliographyOutline(parent, layer);
    QString html = QStringLiteral("<p>") + QLatin1String(bibliographyTableStart);
    int number = 0;
    for (const IdeaNode *idea : outline) {
        const QList<QUuid> cited = idea->referencedNodeIds(layer);
        for (const QUuid &citedId : cited) {
            const IdeaNode *target = toIdeaNode(siblingById(citedId));
            // Skipped before the number is raised, so a citation whose idea is not found leaves no
            // gap in the numbering.
            if (!target)
                continue;
            ++number;
            html += QStringLiteral("<tr><td align=left width=10%>%1.</td><td align=left width=80%>")
                        .arg(number);
            if (withAnchors)
                html += QStringLiteral("<a href=\"#%1\">").arg(target->id().toString());
            // The title is plain text and must be escaped, or a character such as < would be read
            // as markup.
            html += UIUtil::escapeHtmlText(target->title());
            if (withAnchors)
                html += QStringLiteral("</a>");
            html += QStringLiteral("</td></tr>\n");
        }
    }
    return html + QStringLiteral("</table></p>");
}

// Tests the same outline as bibliographyBodyHtml and stops at the first idea that cites anything.
// An outline with no ideas counts as empty.
bool IdeaNode::bibliographyBodyIsEmpty(int layer) const
{
    if (subtype() != BibliographyIdea)
        return true;
    const LinkNode *link = parentLink(layer);
    const IdeaNode *parent = link ? link->fromIdea() : nullptr;
    if (!parent)
        return true;
    const QList<IdeaNode *> outline = bibliographyOutline(parent, layer);
    return std::all_of(outline.cbegin(), outline.cend(),
        [layer](const IdeaNode *idea) { return idea->referencedNodeIds(layer).isEmpty(); });
}

// The rows come from formattedRefs in the order given.
QString IdeaNode::bibliographyListHtml(
    int layer, const BibStyle *bibStyle, const QVector<BibRefStructTemp> &formattedRefs) const
{
    if (subtype() != BibliographyIdea || !bibStyle || !parentLink(layer))
        return QString();
    // Taken from the central idea, not from the parent as in the body, and used only to decide
    // whether rows are written; an empty outline gives a table without rows.
    const QList<IdeaNode *> outline = bibliographyOutline(centralIdea(layer), layer);
    QString html = QLatin1String(bibliographyTableStart);
    const bool idColumn = !bibStyle->inListIdStyleString().isEmpty();
    if (!outline.isEmpty()) {
        for (const BibRefStructTemp &entry : formattedRefs) {
            html += QStringLiteral("<tr>");
            if (idColumn) {
                html += QStringLiteral("<td align=left width=10%>") + entry.listIdText()
                    + QStringLiteral("</td><td align=left width=80%>");
            } else {
                // Both %1 take the same indent, which makes a hanging paragraph: with 20, the
                // first line starts at 0 and the following lines at 20.
                html += QStringLiteral("<td align=left width=100%><p style=\" margin-left:%1px; "
                                       "text-indent:-%1px\">")
                            .arg(bibStyle->inListIndent());
            }
            html += BibRefLib::BibUtils::cleanUpFormattedText(entry.listEntryText());
            // Closes the paragraph opened only in the branch without an id column.
            if (!idColumn)
                html += QStringLiteral("</p>");
            html += QStringLiteral("</td></tr>\n");
        }
    }
    return html + QStringLiteral("</table>");
}

// The body pair of the kind dispatch.
QString IdeaNode::bibBodyHtml(int layer, bool withAnchors, const QString &) const
{
    return bibliographyBodyHtml(layer, withAnchors);
}

bool IdeaNode::isBibBodyEmpty(int layer) const
{
    return bibliographyBodyIsEmpty(layer);
}

} // namespace Velto::Document
