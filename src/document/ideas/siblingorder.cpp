/*
 * Lists the child links of an idea and orders siblings by the last level of their heading number.
 * sortedByHeading() takes its keys from headingKeys(), which in turn uses childLinksOf() to find
 * the unnumbered children shown on the layer.
 */
#include "document/ideas/siblingorder.h"

#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace Velto::Document::SiblingOrder {

QVector<ChildLink> childLinksOf(const IdeaNode *idea, int layer, bool visibleOnly)
{
    QVector<ChildLink> children;
    if (!idea)
        return children;
    bool parentLinkPending = !idea->isCentralIdea(layer);
    const QVector<DrawableNode *> nodes = idea->neighbours(layer);
    for (DrawableNode *node : nodes) {
        LinkNode *link = LinkNode::toLinkNode(node);
        if (!link || link->isReference())
            continue;
        // The parent link is the first link that is no reference. It is dropped before the
        // visibility test, so a hidden parent link does not cost the first child its place.
        if (parentLinkPending) {
            parentLinkPending = false;
            continue;
        }
        if (visibleOnly && !link->isVisible(layer))
            continue;
        IdeaNode *other = link->toIdea();
        if (other == idea)
            other = link->fromIdea();
        if (other && other != idea)
            children.append({ link, other });
    }
    return children;
}

QVector<int> headingKeys(const IdeaNode *parent, const QVector<IdeaNode *> &siblings, int layer)
{
    // The priorities of the unnumbered children that the heading numbers leave out, sorted.
    QVector<int> unnumbered;
    const QVector<ChildLink> shown = childLinksOf(parent, layer, true);
    for (const ChildLink &child : shown) {
        if (!child.idea->isNumbered(layer))
            unnumbered.append(child.idea->priority(layer));
    }
    // lower_bound() below needs this order. With unnumbered priorities 2 and 5, a sibling of
    // priority 3 gets 3 - 1 = 2 and one of priority 6 gets 6 - 2 = 4.
    std::sort(unnumbered.begin(), unnumbered.end());
    QVector<int> keys;
    keys.reserve(siblings.size());
    for (const IdeaNode *sibling : siblings) {
        // A null sibling gets the lowest key too, so keys and siblings stay parallel.
        if (!sibling || !sibling->parentLink(layer)) {
            keys.append(INT_MIN);
            continue;
        }
        const int priority = sibling->priority(layer);
        const int before
            = int(std::lower_bound(unnumbered.cbegin(), unnumbered.cend(), priority) - unnumbered.cbegin());
        keys.append(priority - before);
    }
    return keys;
}

QVector<IdeaNode *> sortedByHeading(const IdeaNode *parent, const QVector<IdeaNode *> &siblings, int layer)
{
    const QVector<int> keys = headingKeys(parent, siblings, layer);
    QVector<int> order(siblings.size());
    std::iota(order.begin(), order.end(), 0);
    // Positions are sorted instead of ideas, because the keys are filed by position.
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return keys.at(a) < keys.at(b); });
    QVector<IdeaNode *> sorted;
    sorted.reserve(siblings.size());
    for (int i : order)
        sorted.append(siblings.at(i));
    return sorted;
}

} // namespace Velto::Document::SiblingOrder
