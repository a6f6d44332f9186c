/*
 * Flattens the idea trees of one layer into a single list. Each central idea delivers its subtree
 * as parallel lists, and an entry's depth is derived from that of its parent, so parents have to
 * come before their children.
 */
#include "io/export/documentoutline.h"

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"

#include <QHash>

namespace Velto::Persistence {

QVector<OutlineEntry> collectDocumentOutline(Document::DocumentObj *document, int layer)
{
    QVector<OutlineEntry> outline;
    if (!document || !document->isValidLayer(layer))
        return outline;
    QHash<const Document::IdeaNode *, int> depths;
    const QVector<Document::IdeaNode *> centrals
        = Document::IdeaNode::centralIdeasOnLayer(document->documentNode(), layer);
    for (Document::IdeaNode *central : centrals) {
        // A fresh counter for each central idea keeps the trees' heading ids independent of each
        // other.
        Util::HeadingId counter;
        QList<Document::IdeaNode *> ideas;
        QList<Document::LinkNode *> parentLinks;
        QList<Util::HeadingId> headingIds;
        central->collectOutline(counter, layer, ideas, parentLinks, headingIds);
        for (int i = 0; i < ideas.size(); ++i) {
            OutlineEntry entry;
            entry.idea = ideas.at(i);
            entry.headingId = headingIds.value(i);
            if (const Document::LinkNode *link = i > 0 ? parentLinks.at(i) : nullptr) {
                // A link may run in either direction, so the parent is whichever end is not this
                // idea.
                const Document::IdeaNode *parent
                    = link->fromIdea() == entry.idea ? link->toIdea() : link->fromIdea();
                // A central idea has 0, its child 0 + 1 = 1, a grandchild 2. A parent not recorded
                // yet counts as 0.
                entry.depth = depths.value(parent, 0) + 1;
            }
            depths.insert(entry.idea, entry.depth);
            outline.append(entry);
        }
    }
    return outline;
}

} // namespace Velto::Persistence
