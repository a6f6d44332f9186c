// The neighbour-sequence repair of IdeaNode: the order of an idea's links is the structure of its tree
// (parent link first, then the child links in the order their positions give), from which priorities,
// levels and the numbers of image and table ideas follow. The walks go down with explicit stacks, so
// deep trees need no deep recursion, and every walk keeps what it has seen: a loop in a damaged
// document throws, and the entry point turns that into a warning.

#include "document/core/documentobj.h"
#include "document/ideas/ideanode.h"
#include "document/ideas/pointerset.h"
#include "document/ideas/treerepairqueue.h"
#include "document/links/linknode.h"
#include "foundation/kernel/exception.h"

#include <QDebug>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace Velto::Document {

namespace {

// Atomic, as the trees of a document read on another thread are repaired there.
std::atomic<quint64> treePasses { 0 };

[[noreturn]] void throwCorrupt()
{
    throw Util::Exception(QStringLiteral("Document corrupt. updateNeighbourSequence Aborted."),
        Util::Exception::GeneralFailure);
}

} // namespace

void IdeaNode::refreshListsOf(const Node *parent, int layer)
{
    if (!parent || parent->orderFollowers().isEmpty())
        return;
    // The parent keeps its lists apart, so a new order costs nothing per other child. They are asked
    // in child order, the lists of images before the lists of tables.
    QVector<QPair<int, IdeaNode *>> lists;
    for (const NodePtr &follower : parent->orderFollowers()) {
        if (IdeaNode *idea = IdeaNode::toIdeaNode(follower.data()))
            lists.append({ parent->childPosition(idea), idea });
    }
    std::sort(lists.begin(), lists.end(),
        [](const QPair<int, IdeaNode *> &a, const QPair<int, IdeaNode *> &b) { return a.first < b.first; });
    for (const int kind : { int(ListOfImagesIdea), int(ListOfTablesIdea) }) {
        for (const QPair<int, IdeaNode *> &list : qAsConst(lists)) {
            if (list.second->subtype() == kind)
                list.second->requestListUpkeep(
                    layer, kind == ListOfImagesIdea ? IdeaNode::RefreshImages : IdeaNode::RefreshTables);
        }
    }
}

namespace {

// The non-reference links of an idea on a layer, in list order, into `links`: a walk over a tree
// passes one list from idea to idea, which keeps its room, instead of allocating one per idea.
void sequenceLinksInto(const IdeaNode *idea, int layer, QVector<LinkNode *> &links)
{
    links.resize(0);
    for (const DrawableNodePtr &entry : idea->neighbourEntries(layer)) {
        LinkNode *link = LinkNode::toLinkNode(entry.data());
        if (link && !link->isReference())
            links.append(link);
    }
}

// The non-reference links of an idea on a layer, in list order.
QVector<LinkNode *> sequenceLinks(const IdeaNode *idea, int layer)
{
    QVector<LinkNode *> links;
    sequenceLinksInto(idea, layer, links);
    return links;
}

// The first of the idea's sequence links, or null: what a walk asks of each child without a list.
LinkNode *firstSequenceLink(const IdeaNode *idea, int layer)
{
    for (const DrawableNodePtr &entry : idea->neighbourEntries(layer)) {
        LinkNode *link = LinkNode::toLinkNode(entry.data());
        if (link && !link->isReference())
            return link;
    }
    return nullptr;
}

// The end of a link that is not `idea`; null when there is none.
IdeaNode *otherEnd(const LinkNode *link, const IdeaNode *idea)
{
    IdeaNode *to = link->toIdea();
    if (to && to != idea)
        return to;
    IdeaNode *from = link->fromIdea();
    return from != idea ? from : nullptr;
}

// Throws when the tree links around the central idea close a loop, before anything is changed.
void checkForLoops(const IdeaNode *central, int layer)
{
    PointerSet<IdeaNode> seen;
    seen.insert(central);
    PointerSet<LinkNode> used;
    QVector<const IdeaNode *> pending { central };
    QVector<LinkNode *> links;
    while (!pending.isEmpty()) {
        const IdeaNode *idea = pending.takeLast();
        sequenceLinksInto(idea, layer, links);
        for (LinkNode *link : qAsConst(links)) {
            if (used.contains(link))
                continue;
            used.insert(link);
            for (const DrawableNodePtr &end : link->neighbourEntries(layer)) {
                const IdeaNode *next = IdeaNode::toIdeaNode(end.data());
                if (!next || next == idea)
                    continue;
                if (seen.contains(next))
                    throwCorrupt();
                seen.insert(next);
                pending.append(next);
            }
        }
    }
}

// The first place at or after `start` below `node` (which covers places `low` to `high`, not
// included) whose key is under `bound`, from a tree of range minima; -1 when none is.
int firstKeyBelow(const std::vector<double> &minima, int node, int low, int high, int start, double bound)
{
    if (high <= start || !(minima[std::size_t(node)] < bound))
        return -1;
    if (high - low == 1)
        return low;
    const int middle = (low + high) / 2;
    const int left = firstKeyBelow(minima, 2 * node, low, middle, start, bound);
    return left >= 0 ? left : firstKeyBelow(minima, 2 * node + 1, middle, high, start, bound);
}

// The pairwise exchange of each key with every later one below it: each key in front, from place
// `from` on, is compared with every later one (the first of them from place `next` on) and exchanged
// with it when it is below.
void pairwiseExchange(QVector<double> &keys, QVector<LinkNode *> &links, int from, int next)
{
    for (int i = from; i < links.size(); ++i) {
        for (int j = i == from ? next : i + 1; j < links.size(); ++j) {
            if (keys.at(i) > keys.at(j)) {
                std::swap(keys[i], keys[j]);
                std::swap(links[i], links[j]);
            }
        }
    }
}

// The pairwise exchange with the same result, each pass following only the exchanges it makes: the
// next of them is the first later key below the one in front, found in a tree of range minima. Keys
// far out of order make so many exchanges that comparing every pair is cheaper: past a budget the
// remaining passes are the plain ones, which continue from the same state. Keys must be numbers.
void exchangeSort(QVector<double> &keys, QVector<LinkNode *> &links)
{
    const int count = keys.size();
    int leaves = 1;
    while (leaves < count)
        leaves *= 2;
    std::vector<double> minima(std::size_t(2 * leaves), std::numeric_limits<double>::infinity());
    for (int i = 0; i < count; ++i)
        minima[std::size_t(leaves + i)] = keys.at(i);
    for (int node = leaves - 1; node > 0; --node)
        minima[std::size_t(node)]
            = std::min(minima[std::size_t(2 * node)], minima[std::size_t(2 * node + 1)]);
    const auto update = [&](int place) {
        int node = leaves + place;
        minima[std::size_t(node)] = keys.at(place);
        for (node /= 2; node > 0; node /= 2)
            minima[std::size_t(node)]
                = std::min(minima[std::size_t(2 * node)], minima[std::size_t(2 * node + 1)]);
    };
    // Each exchange costs about two climbs of the tree; the plain passes cost the square of the count.
    qint64 budget = qint64(count) * count / 512;
    for (int i = 0; i < count; ++i) {
        for (int j = firstKeyBelow(minima, 1, 0, leaves, i + 1, keys.at(i)); j >= 0;
             j = firstKeyBelow(minima, 1, 0, leaves, j + 1, keys.at(i))) {
            std::swap(keys[i], keys[j]);
            std::swap(links[i], links[j]);
            update(i);
            update(j);
            if (--budget < 0) {
                // The plain passes go on from here, the rest of this one first.
                pairwiseExchange(keys, links, i, j + 1);
                return;
            }
        }
    }
}

// The child links ascending by their keys, exchanged pairwise as the keys demand.
void sortChildLinks(const IdeaNode *idea, QVector<LinkNode *> &links)
{
    QVector<double> keys;
    keys.reserve(links.size());
    bool ascending = true;
    for (LinkNode *link : qAsConst(links)) {
        keys.append(link->orderKey(idea));
        ascending = ascending && (keys.size() < 2 || keys.at(keys.size() - 2) <= keys.last());
    }
    if (ascending)
        return;
    // Keys that are no number never compare below another: the plain pairwise pass.
    if (std::any_of(keys.cbegin(), keys.cend(), [](double key) { return std::isnan(key); })) {
        pairwiseExchange(keys, links, 0, 1);
        return;
    }
    // Distinct keys have one ascending order, which any sort finds: the pairwise pass grows with the
    // square of the children. Equal keys keep the pairwise exchange, which decides how they end up
    // among themselves.
    QVector<int> order(links.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&keys](int a, int b) { return keys.at(a) < keys.at(b); });
    bool distinct = true;
    for (int i = 1; distinct && i < order.size(); ++i)
        distinct = keys.at(order.at(i - 1)) < keys.at(order.at(i));
    if (distinct) {
        const QVector<LinkNode *> unsorted = links;
        for (int i = 0; i < order.size(); ++i)
            links[i] = unsorted.at(order.at(i));
        return;
    }
    exchangeSort(keys, links);
}

// The sorted links take the places the child links held, each moved at most once; true when any moved.
bool placeChildLinks(
    IdeaNode *idea, int layer, const QVector<LinkNode *> &before, const QVector<LinkNode *> &sorted)
{
    if (sorted == before)
        return false;
    // Each link's place among the child links and in the idea's list, found once and kept as they
    // move: looked up for every exchange, a parent of thousands of children reordered took seconds.
    QVector<LinkNode *> places = before;
    QHash<const LinkNode *, int> placeOf;
    placeOf.reserve(places.size());
    for (int i = 0; i < places.size(); ++i)
        placeOf.insert(places.at(i), i);
    QHash<const DrawableNode *, int> entryOf;
    const QVector<DrawableNodePtr> &entries = idea->neighbourEntries(layer);
    entryOf.reserve(entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i))
            entryOf.insert(entries.at(i).data(), i);
    }
    for (int i = 0; i < places.size(); ++i) {
        LinkNode *here = places.at(i);
        LinkNode *wanted = sorted.at(i);
        if (here == wanted)
            continue;
        const int from = placeOf.value(wanted, -1);
        if (from <= i)
            continue;
        const int a = entryOf.value(here, -1);
        const int b = entryOf.value(wanted, -1);
        if (a >= 0 && b >= 0) {
            idea->swapNeighboursAt(layer, a, b);
            entryOf.insert(here, b);
            entryOf.insert(wanted, a);
        }
        std::swap(places[i], places[from]);
        placeOf.insert(here, from);
        placeOf.insert(wanted, i);
    }
    return true;
}

// Counts one more idea of a set; answers its number.
int nextNumber(QHash<int, int> &counters, int set)
{
    int &counter = counters[set];
    return ++counter;
}

} // namespace

quint64 IdeaNode::treePassesRun()
{
    return treePasses.load(std::memory_order_relaxed);
}

void IdeaNode::noteTreePass()
{
    treePasses.fetch_add(1, std::memory_order_relaxed);
}

int IdeaNode::updateNeighbourSequenceRecursive(int layer, bool force, bool refreshLists)
{
    noteTreePass();
    // Repairs asked for earlier in the macro come first, so this one sees its tree in order.
    if (DocumentObj *document = documentObj())
        document->treeRepairs()->settle();
    int flags = 0;
    try {
        PointerSet<IdeaNode> visited;
        flags = updateNeighbourSequence(layer, visited);
    } catch (...) {
        qWarning("Document corrupt. updateNeighbourSequenceRecursive aborted.");
        return 0;
    }
    if (force)
        flags = SequenceForced;
    if (flags & SequenceChanged) {
        if (IdeaNode *central = centralIdea(layer))
            central->invalidateSubtreeHeadingIds(layer);
        if (refreshLists)
            refreshListsOf(parentNode(), layer);
    }
    return flags;
}

bool IdeaNode::sequenceHolds(int layer) const
{
    // As the repair sorts: the child links' keys ascending in list order, the parent link first.
    const QVector<LinkNode *> links = sequenceLinks(this, layer);
    int first = 0;
    if (!isCentralIdea(layer)) {
        if (links.isEmpty() || links.first() != parentLink(layer))
            return false;
        first = 1;
    }
    double previous = 0;
    for (int i = first; i < links.size(); ++i) {
        const LinkNode *link = links.at(i);
        const double key = link->orderKey(this);
        if (i > first && !(previous <= key))
            return false;
        previous = key;
        const IdeaNode *child = otherEnd(link, this);
        if (child && child->priority(layer) != i - first + 1)
            return false;
    }
    return true;
}

bool IdeaNode::sequenceHoldsAroundMove(int layer, bool parentHolds) const
{
    if (isCentralIdea(layer))
        return false;
    const IdeaNode *parent = parentIdea(layer);
    if (!parent || (!parentHolds && !parent->sequenceHolds(layer)) || !sequenceHolds(layer))
        return false;
    for (LinkNode *link : sequenceLinks(this, layer)) {
        const IdeaNode *child = otherEnd(link, this);
        if (child && child != parent && !child->sequenceHolds(layer))
            return false;
    }
    return true;
}

bool IdeaNode::sequenceChildrenAroundLeaf(int layer, LinkNode *leafLink, int &flags)
{
    const bool central = isCentralIdea(layer);
    QVector<LinkNode *> links = sequenceLinks(this, layer);
    if (!central) {
        if (links.isEmpty() || links.first() != parentLink(layer) || links.first() == leafLink)
            return false;
        links.removeFirst();
    }
    const int ownLevel = central ? 1 : level(layer);
    if (level(layer) != ownLevel)
        return false;
    const QVector<LinkNode *> before = links;
    sortChildLinks(this, links);
    // Equal keys may trade places in the sort: the other children's order, and with it every number
    // below them, must stay as it was.
    QVector<LinkNode *> othersBefore = before;
    othersBefore.removeAll(leafLink);
    QVector<LinkNode *> othersAfter = links;
    othersAfter.removeAll(leafLink);
    if (othersBefore != othersAfter)
        return false;
    if (leafLink->state() != Deleted && leafLink->fromIdea() != this && leafLink->toIdea() == this) {
        leafLink->orientFrom(this);
        flags |= SequenceChanged;
    }
    if (placeChildLinks(this, layer, before, links))
        flags |= SequenceChanged;
    for (int i = 0; i < links.size(); ++i) {
        IdeaNode *child = otherEnd(links.at(i), this);
        if (!child)
            continue;
        if (child->priority(layer) != i + 1) {
            child->setPriority_p(layer, i + 1);
            flags |= SequenceChanged;
        }
        if (child->level(layer) != ownLevel + 1) {
            child->setLevel(layer, ownLevel + 1);
            flags |= SequenceChanged;
        }
    }
    return true;
}

namespace {

// The image and table ideas below `top` in the order the repair numbers them: depth first, each
// idea's children in the order of its child links, or of those `reordered` gives it. False on a loop.
bool numberedBelow(const IdeaNode *top, int layer,
    const QHash<const IdeaNode *, QVector<LinkNode *>> &reordered, QVector<const IdeaNode *> &numbered)
{
    QSet<const IdeaNode *> seen { top };
    QVector<QPair<const IdeaNode *, const LinkNode *>> pending { { top,
        top->isCentralIdea(layer) ? nullptr : top->parentLink(layer) } };
    while (!pending.isEmpty()) {
        const auto [idea, up] = pending.takeLast();
        if (idea != top && (idea->subtype() == IdeaNode::ImageIdea || idea->subtype() == IdeaNode::TableIdea))
            numbered.append(idea);
        QVector<LinkNode *> links = reordered.value(idea);
        if (!reordered.contains(idea)) {
            links = sequenceLinks(idea, layer);
            links.removeAll(const_cast<LinkNode *>(up));
        }
        for (int i = links.size() - 1; i >= 0; --i) {
            const IdeaNode *child = otherEnd(links.at(i), idea);
            if (!child)
                continue;
            if (seen.contains(child))
                return false;
            seen.insert(child);
            pending.append({ child, links.at(i) });
        }
    }
    return true;
}

} // namespace

bool IdeaNode::sequenceAroundMove(int layer, int &flags)
{
    IdeaNode *parent = parentIdea(layer);
    if (isCentralIdea(layer) || !parent || parent == this)
        return false;
    // A move turns the keys among the parent's children, its own, and its children's (which look back
    // at it); the keys of every other idea's children stay as they were.
    QVector<IdeaNode *> sorted { parent, this };
    for (LinkNode *link : sequenceLinks(this, layer)) {
        if (link == parentLink(layer))
            continue;
        if (IdeaNode *child = otherEnd(link, this))
            sorted.append(child);
    }
    struct Order
    {
        IdeaNode *idea;
        QVector<LinkNode *> before;
        QVector<LinkNode *> after;
    };
    std::vector<Order> orders;
    QHash<const IdeaNode *, QVector<LinkNode *>> reordered;
    for (IdeaNode *idea : qAsConst(sorted)) {
        QVector<LinkNode *> links = sequenceLinks(idea, layer);
        const bool central = idea->isCentralIdea(layer);
        if (!central) {
            if (links.isEmpty() || links.first() != idea->parentLink(layer))
                return false;
            links.removeFirst();
        }
        const int ownLevel = central ? 1 : idea->level(layer);
        if (idea->level(layer) != ownLevel || reordered.contains(idea))
            return false;
        for (const LinkNode *link : qAsConst(links)) {
            const IdeaNode *child = otherEnd(link, idea);
            if (link->fromIdea() != idea || !child || child->level(layer) != ownLevel + 1)
                return false;
        }
        Order order { idea, links, links };
        sortChildLinks(idea, order.after);
        reordered.insert(idea, order.after);
        orders.push_back(std::move(order));
    }
    // Image and table numbers run in the order of the whole tree: the new order must keep theirs.
    QVector<const IdeaNode *> numberedBefore;
    QVector<const IdeaNode *> numberedAfter;
    if (!numberedBelow(parent, layer, {}, numberedBefore)
        || !numberedBelow(parent, layer, reordered, numberedAfter) || numberedBefore != numberedAfter)
        return false;
    int changed = 0;
    for (const Order &order : orders) {
        if (placeChildLinks(order.idea, layer, order.before, order.after))
            changed |= SequenceChanged;
        for (int i = 0; i < order.after.size(); ++i) {
            IdeaNode *child = otherEnd(order.after.at(i), order.idea);
            if (child->priority(layer) != i + 1) {
                child->setPriority_p(layer, i + 1);
                changed |= SequenceChanged;
            }
        }
    }
    // The numbers of the ideas below the parent follow its children's places; those elsewhere do not.
    if (changed & SequenceChanged)
        parent->invalidateSubtreeHeadingIds(layer);
    flags |= changed;
    return true;
}

int IdeaNode::updateNeighbourSequence(int layer, PointerSet<IdeaNode> &visited)
{
    IdeaNode *idea = this;
    for (;;) {
        if (visited.contains(idea))
            throwCorrupt();
        visited.insert(idea);
        if (idea->isCentralIdea(layer)) {
            checkForLoops(idea, layer);
            PointerSet<IdeaNode> oriented;
            int flags = idea->orientTree(layer, nullptr, oriented) ? SequenceChanged : 0;
            QHash<int, int> imageCounters;
            QHash<int, int> tableCounters;
            PointerSet<IdeaNode> numbered;
            flags |= renumberTree(idea, layer, imageCounters, tableCounters, -1, nullptr, numbered);
            visited.clear();
            return flags;
        }
        LinkNode *link = idea->parentLink(layer);
        if (!link)
            return 0;
        // The link may still point the wrong way.
        IdeaNode *next = link->fromIdea();
        if (next == idea)
            next = link->toIdea();
        if (!next)
            return 0;
        idea = next;
    }
}

bool IdeaNode::orientTree(int layer, LinkNode *parentLink, PointerSet<IdeaNode> &visited)
{
    bool changed = false;
    QVector<QPair<IdeaNode *, LinkNode *>> pending { { this, parentLink } };
    QVector<LinkNode *> links;
    while (!pending.isEmpty()) {
        const QPair<IdeaNode *, LinkNode *> item = pending.takeLast();
        IdeaNode *idea = item.first;
        LinkNode *parent = item.second;
        if (visited.contains(idea))
            throwCorrupt();
        visited.insert(idea);
        sequenceLinksInto(idea, layer, links);
        if (parent && !links.isEmpty() && links.first() != parent && links.contains(parent)) {
            idea->swapNeighbours(layer, links.first()->id(), parent->id());
            changed = true;
        }
        for (LinkNode *link : qAsConst(links)) {
            if (link != parent && link->fromIdea() != idea && link->toIdea() == idea) {
                link->orientFrom(idea);
                changed = true;
            }
        }
        // On to the children over the visible child links.
        for (int i = links.size() - 1; i >= 0; --i) {
            LinkNode *link = links.at(i);
            IdeaNode *child = link != parent && link->isVisible(layer) ? otherEnd(link, idea) : nullptr;
            if (child)
                pending.append({ child, link });
        }
    }
    return changed;
}

int IdeaNode::renumberTree(IdeaNode *idea, int layer, QHash<int, int> &imageCounters,
    QHash<int, int> &tableCounters, int level, LinkNode *parentLink, PointerSet<IdeaNode> &visited)
{
    struct Item
    {
        IdeaNode *idea;
        int level;
        LinkNode *parentLink;
        // The place among the siblings; 0 for the idea the walk starts at.
        int priority;
    };
    int flags = 0;
    QVector<Item> pending { { idea, level, parentLink, 0 } };
    QVector<LinkNode *> links;
    while (!pending.isEmpty()) {
        const Item item = pending.takeLast();
        IdeaNode *current = item.idea;
        if (visited.contains(current))
            throwCorrupt();
        visited.insert(current);
        // What the parent gives its child: the place, and the numbers within the sets in tree order.
        if (item.priority > 0) {
            if (current->priority(layer) != item.priority) {
                current->setPriority_p(layer, item.priority);
                flags |= SequenceChanged;
            }
            if (current->subtype() == ImageIdea) {
                const int number = nextNumber(imageCounters, current->imageSet());
                if (current->imageNo(layer) != number) {
                    current->setImageNo(layer, number);
                    flags |= ImageNumbersChanged;
                }
            } else if (current->subtype() == TableIdea) {
                const int number = nextNumber(tableCounters, current->tableSet());
                if (current->tableNo(layer) != number) {
                    current->setTableNo(layer, number);
                    flags |= TableNumbersChanged;
                }
            }
        }
        int ownLevel = item.level == -1 ? current->level(layer) : item.level;
        if (current->isCentralIdea(layer))
            ownLevel = 1;
        if (current->level(layer) != ownLevel) {
            current->setLevel(layer, ownLevel);
            flags |= SequenceChanged;
        }

        sequenceLinksInto(current, layer, links);
        links.removeAll(item.parentLink);
        const QVector<LinkNode *> before = links;
        sortChildLinks(current, links);
        if (placeChildLinks(current, layer, before, links))
            flags |= SequenceChanged;

        for (int i = links.size() - 1; i >= 0; --i) {
            if (IdeaNode *child = otherEnd(links.at(i), current))
                pending.append({ child, ownLevel + 1, links.at(i), i + 1 });
        }
    }
    return flags;
}

void IdeaNode::repairTree(int layer)
{
    if (!isCentralIdea(layer))
        return;
    QSet<QUuid> visitedIds;
    if (!checkTreeOrientation(layer, visitedIds))
        updateNeighbourSequenceRecursive(layer, true);
}

bool IdeaNode::checkTreeOrientation(int layer, QSet<QUuid> &visitedIds)
{
    bool intact = true;
    QVector<IdeaNode *> pending { this };
    QVector<LinkNode *> links;
    while (!pending.isEmpty()) {
        IdeaNode *idea = pending.takeLast();
        sequenceLinksInto(idea, layer, links);
        const int first = idea->isCentralIdea(layer) ? 0 : 1;
        if (links.size() <= first)
            continue;
        // Met twice: a loop, which the forced repair reports.
        if (visitedIds.contains(idea->id())) {
            intact = false;
            continue;
        }
        visitedIds.insert(idea->id());
        for (int i = first; i < links.size(); ++i) {
            LinkNode *link = links.at(i);
            if (link->fromIdea() != idea) {
                link->orientFrom(idea);
                intact = false;
            }
            IdeaNode *to = link->toIdea();
            if (!to || to == idea)
                continue;
            if (firstSequenceLink(to, layer) != link) {
                to->makeParentLink(layer, link);
                intact = false;
            }
            pending.append(to);
        }
    }
    return intact;
}

void IdeaNode::requestTreeUpkeep(int layer, int what)
{
    DocumentObj *document = documentObj();
    if (document && document->treeRepairs()->defer(this, layer, what))
        return;
    runTreeUpkeep(layer, what);
}

void IdeaNode::runTreeUpkeep(int layer, int what)
{
    if (what & RepairTree)
        repairTree(layer);
    if (what & (UpdateSequence | ForceSequence))
        updateNeighbourSequenceRecursive(layer, what & ForceSequence);
    if (what & RecountWords)
        recalculateTreeWordCount(layer);
}

} // namespace Velto::Document
