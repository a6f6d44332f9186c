// Heading numbers: computed from the idea tree, stored per layer with a stale mark, formatted in the
// text view's numbering style, collected for outlines and used to sort ideas.

#include "document/core/nodetypes.h"
#include "document/ideas/headingidbatch.h"
#include "document/ideas/ideanode.h"
#include "document/ideas/ideanodeiterators.h"
#include "document/links/linknode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"
#include "document/styles/tocstyle.h"

#include <QHash>
#include <QPair>

#include <algorithm>
#include <optional>
#include <vector>

namespace Velto::Document {

struct HeadingIdBatch::Counts
{
    // Per parent and layer, the priorities of its unnumbered children, ascending.
    QHash<QPair<const IdeaNode *, int>, std::vector<int>> unnumbered;
    // Per idea and layer, its number as computed: the climbs of siblings and of a whole outline
    // repeat every step above them.
    QHash<QPair<const IdeaNode *, int>, QVector<int>> climbs;
};

namespace {

thread_local HeadingIdBatch::Counts *activeBatch = nullptr;
thread_local int siblingWalkCount = 0;

// The deepest level that heading numbers count. Deeper ideas go unnumbered, so that numbering a
// tree costs at most this many levels per idea however deep the tree is.
constexpr int maxHeadingLevels = 256;
// The deepest level whose climbs a batch keeps: each kept climb holds a number per level above it,
// so a long chain of ideas would fill memory with the square of its depth.
constexpr int deepestKeptClimb = 64;

// Calls `visit` with each child of `parent` that the parent's neighbour walk visits (the first link
// unless it is a reference, then the visible links that are not, less the link to the parent's own
// parent), read in place: the walk with its set of visited links cost milliseconds under a parent of
// many children.
template <typename Visit> void forEachWalkedChild(const IdeaNode *parent, int layer, Visit visit)
{
    ++siblingWalkCount;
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
        if (const IdeaNode *sibling = to == parent ? link->fromIdea() : to)
            visit(sibling);
    }
}

// The children of `parent` before a child of `priority` that take no number. The cheap priority is
// asked first: the text view asks for the number of each idea it shows.
int unnumberedSiblingsBefore(const IdeaNode *parent, int layer, int priority)
{
    if (activeBatch) {
        const QPair<const IdeaNode *, int> key(parent, layer);
        auto found = activeBatch->unnumbered.find(key);
        if (found == activeBatch->unnumbered.end()) {
            std::vector<int> priorities;
            forEachWalkedChild(parent, layer, [&](const IdeaNode *sibling) {
                if (!sibling->isNumbered(layer))
                    priorities.push_back(sibling->priority(layer));
            });
            std::sort(priorities.begin(), priorities.end());
            found = activeBatch->unnumbered.insert(key, std::move(priorities));
        }
        return int(std::lower_bound(found->begin(), found->end(), priority) - found->begin());
    }
    int count = 0;
    forEachWalkedChild(parent, layer, [&](const IdeaNode *sibling) {
        if (sibling->priority(layer) < priority && !sibling->isNumbered(layer))
            ++count;
    });
    return count;
}

// The idea's place among its parent's numbered children.
int headingComponent(const IdeaNode *idea, const IdeaNode *parent, int layer)
{
    const int priority = idea->priority(layer);
    return parent && parent != idea ? priority - unnumberedSiblingsBefore(parent, layer, priority) : priority;
}

// The components from the top down to `start` as computeHeadingId() finds them, every idea passed on
// the way kept in the batch with its own; nothing when the way up runs in a circle, which the idea's
// own climb ends as it always did.
std::optional<QVector<int>> climbInBatch(const IdeaNode *start, int layer)
{
    QHash<QPair<const IdeaNode *, int>, QVector<int>> &climbs = activeBatch->climbs;
    std::vector<std::pair<const IdeaNode *, int>> chain;
    QSet<const IdeaNode *> visited;
    QVector<int> components;
    for (const IdeaNode *idea = start; idea;) {
        const auto known = climbs.constFind(qMakePair(idea, layer));
        if (known != climbs.cend()) {
            components = *known;
            break;
        }
        if (visited.contains(idea))
            return std::nullopt;
        visited.insert(idea);
        if (!idea->parentLink(layer)) {
            climbs.insert(qMakePair(idea, layer), QVector<int>());
            break;
        }
        const IdeaNode *parent = idea->parentIdea(layer);
        chain.emplace_back(idea, headingComponent(idea, parent, layer));
        idea = parent != idea ? parent : nullptr;
    }
    for (auto step = chain.crbegin(); step != chain.crend(); ++step) {
        components.append(step->second);
        climbs.insert(qMakePair(step->first, layer), components);
    }
    return components;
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

HeadingIdBatch::HeadingIdBatch()
{
    if (!activeBatch) {
        m_counts = std::make_unique<Counts>();
        activeBatch = m_counts.get();
    }
}

HeadingIdBatch::~HeadingIdBatch()
{
    if (m_counts)
        activeBatch = nullptr;
}

int HeadingIdBatch::siblingWalks()
{
    return siblingWalkCount;
}

Util::HeadingId IdeaNode::computeHeadingId(int layer) const
{
    // An idea deeper than any numbered level has no number; the climb stays short.
    const int level = this->level(layer);
    if (level > maxHeadingLevels)
        return Util::HeadingId();
    if (activeBatch && level <= deepestKeptClimb) {
        if (const std::optional<QVector<int>> components = climbInBatch(this, layer))
            return Util::HeadingId(*components);
    }
    QVector<int> components;
    QSet<const IdeaNode *> visited;
    for (const IdeaNode *idea = this; idea && !visited.contains(idea);) {
        visited.insert(idea);
        if (!idea->parentLink(layer))
            break;
        const IdeaNode *parent = idea->parentIdea(layer);
        components.append(headingComponent(idea, parent, layer));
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
