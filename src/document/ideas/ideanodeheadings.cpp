// Heading numbers: computed from the idea tree, stored per layer with a stale mark, formatted in the
// text view's numbering style, collected for outlines and used to sort ideas.

#include "document/core/nodetypes.h"
#include "document/ideas/ideanode.h"
#include "document/ideas/ideanodeiterators.h"
#include "document/links/linknode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"
#include "document/styles/tocstyle.h"

#include <algorithm>
#include <vector>

namespace Velto::Document {

namespace {

// The deepest level that heading numbers count. Deeper ideas go unnumbered, so that numbering a
// tree costs at most this many levels per idea however deep the tree is.
constexpr int maxHeadingLevels = 256;

// The children of `parent` before a child of `priority` that take no number, over the links the
// parent's neighbour walk visits (the first link unless it is a reference, then the visible links
// that are not, less the link to the parent's own parent). Read in place and the cheap priority
// asked first: the text view asks for the number of each idea it shows, and under a parent of many
// children the walk with its set of visited links cost milliseconds each time.
int unnumberedSiblingsBefore(const IdeaNode *parent, int layer, int priority)
{
    int count = 0;
    int skip = parent->isCentralIdea(layer) ? 0 : 1;
    bool first = true;
    for (const DrawableNodePtr &entry : parent->neighbourEntries(layer)) {
        const LinkNode *link = LinkNode::toLinkNode(entry.data());
        if (!link)
            continue;
        if (first) {
            first = false;
            if (link->isReference())
                continue;
        } else if (!link->isVisible(layer) || link->isReference()) {
            continue;
        }
        if (skip > 0) {
            --skip;
            continue;
        }
        const IdeaNode *to = link->toIdea();
        const IdeaNode *sibling = to == parent ? link->fromIdea() : to;
        if (sibling && sibling->priority(layer) < priority && !sibling->isNumbered(layer))
            ++count;
    }
    return count;
}

} // namespace

bool IdeaNode::inTOC(int layer) const
{
    if (isCentralIdea(layer))
        return false;
    if (DocumentSettings *settings = documentSettings()) {
        const TOCStyle *toc = settings->tocStyle();
        if (toc && !toc->ideaTypeUsesLabel(subtype()))
            return false;
        if (const TextViewStyle *text = settings->textViewStyle()) {
            const int level = this->level(layer);
            if (!text->includeIdeaTitlesInText() || !text->includeLabelNumbersInText()
                || level > text->ideaTitlesMaxLevel() || level > text->labelNumbersMaxLevel())
                return false;
        }
    }
    return !NodeTypes::isObjectType(subtype());
}

bool IdeaNode::isNumbered(int layer) const
{
    return !NodeTypes::isObjectType(subtype()) && inTOC(layer) && showInTextView(layer)
        && showTitleInTextView(layer);
}

Util::HeadingId IdeaNode::computeHeadingId(int layer) const
{
    // An idea deeper than any numbered level has no number; the climb stays short.
    if (level(layer) > maxHeadingLevels)
        return Util::HeadingId();
    QVector<int> components;
    QSet<const IdeaNode *> visited;
    for (const IdeaNode *idea = this; idea && !visited.contains(idea);) {
        visited.insert(idea);
        if (!idea->parentLink(layer))
            break;
        const int priority = idea->priority(layer);
        int component = priority;
        const IdeaNode *parent = idea->parentIdea(layer);
        if (parent && parent != idea)
            component -= unnumberedSiblingsBefore(parent, layer, priority);
        components.append(component);
        idea = parent != idea ? parent : nullptr;
    }
    std::reverse(components.begin(), components.end());
    return Util::HeadingId(components);
}

Util::HeadingId IdeaNode::headingId(int layer) const
{
    if (layer < 0 || layer >= m_layers.size())
        return Util::HeadingId();
    const IdeaLayerData &data = m_layers.at(layer);
    return data.headingIdStale ? computeHeadingId(layer) : data.headingId;
}

Util::HeadingId IdeaNode::storedHeadingId(int layer) const
{
    const IdeaLayerData *data = slot(layer);
    return data ? data->headingId : Util::HeadingId();
}

bool IdeaNode::isHeadingIdStale(int layer) const
{
    const IdeaLayerData *data = slot(layer);
    return data && data->headingIdStale;
}

void IdeaNode::refreshHeadingId(int layer)
{
    if (layer < 0)
        return;
    const Util::HeadingId number = headingId(layer);
    if (number == storedHeadingId(layer))
        return;
    IdeaLayerData &data = layerData(layer);
    data.headingId = number;
    data.headingIdStale = false;
    emit headingIdChanged(id(), layer, number.toString());
}

void IdeaNode::setHeadingIdStale(int layer, bool stale)
{
    if (layer >= 0 && layer < m_layers.size())
        m_layers[layer].headingIdStale = stale;
}

void IdeaNode::invalidateSubtreeHeadingIds(int layer, bool flag)
{
    if (!flag)
        return;
    const QVector<IdeaNode *> ideas = subtreeIdeas(layer, false);
    for (IdeaNode *idea : ideas) {
        // Only the ideas below; the idea's own number depends on the tree above it.
        if (idea != this)
            idea->setHeadingIdStale(layer, true);
        if (idea->subtype() == BibliographyIdea)
            idea->requestListUpkeep(layer, RefreshBibRefs);
    }
}

void IdeaNode::invalidateAllHeadingIds()
{
    for (int layer = 0; layer < noOfLayers(); ++layer)
        invalidateSubtreeHeadingIds(layer, true);
}

Util::HeadingIdStyle IdeaNode::headingIdStyle() const
{
    if (DocumentSettings *settings = documentSettings()) {
        if (const TextViewStyle *style = settings->textViewStyle())
            return Util::HeadingIdStyle(style->textViewHeadingStyle());
    }
    return Util::HeadingIdStyle();
}

QString IdeaNode::numberLabel(int layer) const
{
    if (NodeTypes::isObjectType(subtype()))
        return QString();
    return headingIdStyle().format(headingId(layer), false, true);
}

QString IdeaNode::shortNumberLabel(int layer) const
{
    if (NodeTypes::isObjectType(subtype()))
        return QString();
    return headingIdStyle().format(headingId(layer), false, false);
}

void IdeaNode::collectOutline(Util::HeadingId &counter, int layer, QList<IdeaNode *> &ideas,
    QList<LinkNode *> &parentLinks, QList<Util::HeadingId> &headingIds)
{
    // An explicit stack of the open ideas: a tree may be as deep as it has ideas.
    struct Open
    {
        IdeaNode *idea;
        IdeaNodeNeighbourIterator children;
        int level;
        bool counted;
    };
    std::vector<Open> open;
    const auto enter = [&](IdeaNode *idea) {
        if (!idea->showInTextView(layer))
            return;
        ideas.append(idea);
        parentLinks.append(idea->parentLink(layer));
        QVector<int> levels = counter.levels();
        // Past the deepest numbered level an idea has no number and its children count no level.
        const bool counted = levels.size() < maxHeadingLevels;
        if (counted && idea->inTOC(layer) && idea->showTitleInTextView(layer)) {
            if (!levels.isEmpty())
                ++levels.last();
            counter = Util::HeadingId(levels);
            headingIds.append(counter);
        } else {
            headingIds.append(Util::HeadingId());
        }
        if (counted) {
            levels.append(0);
            counter = Util::HeadingId(levels);
        }
        open.push_back({ idea, idea->neighbourIterator(layer), idea->level(layer), counted });
    };
    enter(this);
    while (!open.empty()) {
        Open &top = open.back();
        if (!top.children.atEnd()) {
            IdeaNode *child = top.children.current();
            const IdeaNode *parent = top.idea;
            const int parentLevel = top.level;
            top.children.next();
            if (child && child != parent && child->level(layer) > parentLevel)
                enter(child);
            continue;
        }
        if (top.counted) {
            QVector<int> levels = counter.levels();
            if (!levels.isEmpty())
                levels.removeLast();
            counter = Util::HeadingId(levels);
        }
        open.pop_back();
    }
}

QList<IdeaNode *> IdeaNode::sortByHeadingId(const QList<IdeaNode *> &ideas, int layer)
{
    QList<IdeaNode *> sorted = ideas;
    if (sorted.size() < 2)
        return sorted;
    QVector<Util::HeadingId> numbers;
    numbers.reserve(sorted.size());
    for (const IdeaNode *idea : qAsConst(sorted))
        numbers.append(idea ? idea->headingId(layer) : Util::HeadingId());
    // Null entries stay in place and part the list; equal numbers keep their order.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 1; i < sorted.size(); ++i) {
            if (sorted.at(i - 1) && sorted.at(i) && numbers.at(i - 1) > numbers.at(i)) {
                sorted.swapItemsAt(i - 1, i);
                numbers.swapItemsAt(i - 1, i);
                swapped = true;
            }
        }
    }
    return sorted;
}

} // namespace Velto::Document
