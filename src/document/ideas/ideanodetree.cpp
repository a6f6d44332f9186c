// The tree walks of IdeaNode: structure queries, reachability, lists, moves in tree order and the
// selection walk. The tree of a layer is read from the neighbour lists; reference links never count.
// Every walk keeps what it has seen, so the loops of a damaged file end.

#include "document/ideas/ideanode.h"
#include "document/ideas/ideanodeiterators.h"
#include "document/links/linknode.h"
#include "document/undo/operationhandle.h"
#include "foundation/kernel/enums.h"

#include <algorithm>

namespace Velto::Document {

namespace {

// Tells a climb up the parents that it came round a loop (a damaged tree) without a set of the ideas
// passed, which each link made would allocate: a marker left where the climb stands at each doubling of
// its length is met again only inside a loop, and only once every idea of the loop was passed. An idea
// of the loop may be passed twice before: a climb that asks the same of each idea ends the same way.
class ClimbLoopWatch
{
public:
    bool cameRound(const IdeaNode *idea)
    {
        if (idea == m_marker)
            return true;
        if (++m_steps == m_span) {
            m_marker = idea;
            m_span *= 2;
            m_steps = 0;
        }
        return false;
    }

private:
    const IdeaNode *m_marker = nullptr;
    int m_steps = 0;
    int m_span = 1;
};

bool isTreeLink(const LinkNode *link)
{
    return link && !link->isReference();
}

// The tree links of an idea on a layer, in neighbour order.
QVector<LinkNode *> treeLinks(const IdeaNode *idea, int layer)
{
    QVector<LinkNode *> links;
    for (const DrawableNodePtr &entry : idea->neighbourEntries(layer)) {
        LinkNode *link = LinkNode::toLinkNode(entry.data());
        if (isTreeLink(link))
            links.append(link);
    }
    return links;
}

// Whether the idea has a tree link other than `exceptLink`.
bool hasTreeLink(const IdeaNode *idea, int layer, const LinkNode *exceptLink)
{
    for (const DrawableNodePtr &entry : idea->neighbourEntries(layer)) {
        const LinkNode *link = LinkNode::toLinkNode(entry.data());
        if (isTreeLink(link) && link != exceptLink)
            return true;
    }
    return false;
}

// The tree link at `index` (counted among the tree links) from the front, or from the back when
// `fromBack`, without building the list; null past the end.
LinkNode *treeLinkAt(const IdeaNode *idea, int layer, int index, bool fromBack)
{
    const QVector<DrawableNodePtr> &entries = idea->neighbourEntries(layer);
    const int size = entries.size();
    for (int i = 0; i < size; ++i) {
        LinkNode *link = LinkNode::toLinkNode(entries.at(fromBack ? size - 1 - i : i).data());
        if (isTreeLink(link) && index-- == 0)
            return link;
    }
    return nullptr;
}

} // namespace

LinkNode *IdeaNode::parentLink(int layer) const
{
    if (isCentralIdea(layer))
        return nullptr;
    return treeLinkAt(this, layer, 0, false);
}

IdeaNode *IdeaNode::parentIdea(int layer) const
{
    LinkNode *link = parentLink(layer);
    IdeaNode *parent = link ? link->fromIdea() : nullptr;
    return parent == this ? nullptr : parent;
}

LinkNode *IdeaNode::firstDownLink(int layer) const
{
    return treeLinkAt(this, layer, isCentralIdea(layer) ? 0 : 1, false);
}

LinkNode *IdeaNode::lastDownLink(int layer) const
{
    LinkNode *last = treeLinkAt(this, layer, 0, true);
    // Below the parent link there must be another tree link.
    if (last && !isCentralIdea(layer) && !treeLinkAt(this, layer, 1, true))
        return nullptr;
    return last;
}

LinkNode *IdeaNode::firstLink(int layer) const
{
    // In place: every walk over an idea's neighbours starts here, and a copy of the list would cost
    // each walk over a parent of many children the whole list.
    for (const DrawableNodePtr &entry : neighbourEntries(layer)) {
        if (LinkNode *link = LinkNode::toLinkNode(entry.data()))
            return link;
    }
    return nullptr;
}

LinkNode *IdeaNode::nextSiblingLink(int layer, const LinkNode *link, bool skipReferences) const
{
    // One pass from the link's place; the entries are unique, so this is the chain of neighbourAfter.
    if (!link)
        return nullptr;
    const QVector<DrawableNodePtr> &entries = neighbourEntries(layer);
    // A walk over the children asks for the link found last time: its place is tried first, so that
    // the walk stays linear. The hint is only used once the entry there is seen to be the link.
    thread_local const LinkNode *hintLink = nullptr;
    thread_local int hintPlace = -1;
    int place = hintLink == link && hintPlace < entries.size() && entries.at(hintPlace).data() == link
        ? hintPlace
        : -1;
    for (int i = 0; place < 0 && i < entries.size(); ++i) {
        if (entries.at(i).data() == link)
            place = i;
    }
    if (place < 0)
        return nullptr;
    for (int i = place + 1; i < entries.size(); ++i) {
        LinkNode *next = LinkNode::toLinkNode(entries.at(i).data());
        if (next && next->isVisible(layer) && !(skipReferences && next->isReference())) {
            hintLink = next;
            hintPlace = i;
            return next;
        }
    }
    return nullptr;
}

LinkNode *IdeaNode::previousSiblingLink(int layer, const LinkNode *link, bool skipReferences) const
{
    const LinkNode *parent = parentLink(layer);
    for (DrawableNode *node = neighbourBefore(layer, link); node; node = neighbourBefore(layer, node)) {
        if (node == parent)
            return nullptr;
        LinkNode *previous = LinkNode::toLinkNode(node);
        if (previous && previous->isVisible(layer) && !(skipReferences && previous->isReference()))
            return previous;
    }
    return nullptr;
}

IdeaNode *IdeaNode::centralIdea(int layer) const
{
    ClimbLoopWatch watch;
    for (const IdeaNode *idea = this; idea && !watch.cameRound(idea); idea = idea->parentIdea(layer)) {
        if (idea->isCentralIdea(layer))
            return const_cast<IdeaNode *>(idea);
    }
    return nullptr;
}

bool IdeaNode::hasAncestor(int layer, const IdeaNode *other) const
{
    if (!other)
        return false;
    ClimbLoopWatch watch;
    for (const IdeaNode *idea = this; idea && !watch.cameRound(idea); idea = idea->parentIdea(layer)) {
        if (idea == other)
            return true;
    }
    return false;
}

bool IdeaNode::isLastChild(int layer) const
{
    LinkNode *link = parentLink(layer);
    IdeaNode *parent = parentIdea(layer);
    return link && parent && parent->lastDownLink(layer) == link;
}

bool IdeaNode::parentUsesSimpleList(int layer) const
{
    IdeaNode *parent = parentIdea(layer);
    return parent && Global::Enums::isSimpleListLayout(parent->subtreeLayout(layer));
}

bool IdeaNode::hasCollapsedChild(int layer) const
{
    // Asked at every paint of every idea. Most ideas are leaves, whose one neighbour is the link to
    // their parent, which the walk skips: they have no child to ask.
    if (neighbourEntries(layer).size() <= (isCentralIdea(layer) ? 0 : 1))
        return false;
    for (IdeaNodeNeighbourConstIterator it = neighbourConstIterator(layer); !it.atEnd(); it.next()) {
        if (it.current() && it.current()->isCollapsed(layer))
            return true;
    }
    return false;
}

void IdeaNode::subtreeCollapseState(int layer, bool &anyCollapsed, bool &anyExpanded) const
{
    anyCollapsed = false;
    anyExpanded = false;
    IdeaNodeConstSubtreeIterator it(this, layer);
    for (const IdeaNode *idea = it.next(); idea; idea = it.next()) {
        if (idea->isCollapsed(layer))
            anyCollapsed = true;
        else
            anyExpanded = true;
    }
}

IdeaNode *IdeaNode::findInSubtreeByKind(int kind, int layer) const
{
    IdeaNodeConstSubtreeIterator it(this, layer);
    for (const IdeaNode *idea = it.current(); idea; idea = it.next()) {
        if (idea->subtype() == kind)
            return const_cast<IdeaNode *>(idea);
    }
    return nullptr;
}

int IdeaNode::subtreeIdeaCount(int layer) const
{
    int count = 0;
    IdeaNodeConstSubtreeIterator it(this, layer);
    for (const IdeaNode *idea = it.current(); idea; idea = it.next())
        ++count;
    return count;
}

bool IdeaNode::hasSubtreeIdeas(int layer) const
{
    IdeaNodeConstSubtreeIterator it(this, layer);
    return it.next() != nullptr;
}

namespace {

// A breadth-first walk over the tree links of a layer that follows one link at a time, so that two
// walks can run side by side and stop as soon as either of them runs out: a walk from an idea of
// thousands of children beside one from a new idea stops after a link or two, not after all of them.
class TreeWalk
{
public:
    TreeWalk(const IdeaNode *start, int layer, const LinkNode *exceptLink)
        : m_layer(layer)
        , m_exceptLink(exceptLink)
    {
        order.append(const_cast<IdeaNode *>(start));
    }

    // Follows the next tree link; false when every idea found has had all its links followed.
    bool step()
    {
        while (m_next < order.size()) {
            const QVector<DrawableNodePtr> &entries = order.at(m_next)->neighbourEntries(m_layer);
            while (m_entry < entries.size()) {
                LinkNode *link = LinkNode::toLinkNode(entries.at(m_entry++).data());
                if (!isTreeLink(link) || link == m_exceptLink)
                    continue;
                for (const DrawableNodePtr &end : link->neighbourEntries(m_layer)) {
                    IdeaNode *next = IdeaNode::toIdeaNode(end.data());
                    if (next && !reached(next))
                        add(next);
                }
                return true;
            }
            ++m_next;
            m_entry = 0;
        }
        return false;
    }

    bool reached(const IdeaNode *idea) const
    {
        if (m_seen.isEmpty())
            return std::find(order.cbegin(), order.cend(), idea) != order.cend();
        return m_seen.contains(idea);
    }
    int found() const { return order.size(); }

    QVector<IdeaNode *> order;

private:
    // A walk that stops after a few ideas (most checks before linking) searches them in order; a set
    // is made only for a long walk.
    static constexpr int maxUnindexed = 24;

    void add(IdeaNode *idea)
    {
        order.append(idea);
        if (!m_seen.isEmpty()) {
            m_seen.insert(idea);
        } else if (order.size() > maxUnindexed) {
            m_seen.reserve(order.size() * 2);
            for (const IdeaNode *found : qAsConst(order))
                m_seen.insert(found);
        }
    }

    int m_layer;
    const LinkNode *m_exceptLink;
    PointerSet<IdeaNode> m_seen;
    // The idea whose links are followed, and the place in its list of the next one.
    int m_next = 0;
    int m_entry = 0;
};

int sign(int value)
{
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

} // namespace

bool IdeaNode::isLinkedTo(int layer, const IdeaNode *other, const LinkNode *exceptLink) const
{
    if (!other)
        return false;
    // An idea reaches itself back over any tree link to another idea.
    if (other == this) {
        for (const DrawableNodePtr &entry : neighbourEntries(layer)) {
            const LinkNode *link = LinkNode::toLinkNode(entry.data());
            if (!isTreeLink(link) || link == exceptLink)
                continue;
            for (const DrawableNodePtr &end : link->neighbourEntries(layer)) {
                const IdeaNode *next = IdeaNode::toIdeaNode(end.data());
                if (next && next != this)
                    return true;
            }
        }
        return false;
    }
    // An idea without tree links (a new one about to be linked) reaches nothing: no walk over the other.
    if (!hasTreeLink(this, layer, exceptLink) || !hasTreeLink(other, layer, exceptLink))
        return false;
    TreeWalk mine(this, layer, exceptLink);
    TreeWalk theirs(other, layer, exceptLink);
    for (;;) {
        if (!mine.step())
            return false;
        if (mine.reached(other))
            return true;
        if (!theirs.step())
            return false;
        if (theirs.reached(this))
            return true;
    }
}

QVector<IdeaNode *> IdeaNode::linkedIdeas(int layer, const LinkNode *exceptLink) const
{
    TreeWalk walk(this, layer, exceptLink);
    while (walk.step()) { }
    return walk.order;
}

int IdeaNode::countLinkedIdeas(int layer, const LinkNode *exceptLink) const
{
    return linkedIdeas(layer, exceptLink).size();
}

bool IdeaNode::hasLinkedIdea(int layer) const
{
    TreeWalk walk(this, layer, nullptr);
    while (walk.found() < 2 && walk.step()) { }
    return walk.found() > 1;
}

int IdeaNode::compareTreeSize(int layer, const IdeaNode *other) const
{
    if (!other || other == this)
        return other ? 0 : 1;
    TreeWalk mine(this, layer, nullptr);
    TreeWalk theirs(other, layer, nullptr);
    for (;;) {
        const bool mineGoesOn = mine.step();
        const bool theirsGoOn = theirs.step();
        // One tree seen from two of its ideas.
        if (mine.reached(other) || theirs.reached(this))
            return 0;
        if (!mineGoesOn && !theirsGoOn)
            return sign(mine.found() - theirs.found());
        if (!mineGoesOn) {
            while (theirs.found() <= mine.found() && theirs.step()) { }
            return sign(mine.found() - theirs.found());
        }
        if (!theirsGoOn) {
            while (mine.found() <= theirs.found() && mine.step()) { }
            return sign(mine.found() - theirs.found());
        }
    }
}

IdeaNode *IdeaNode::findCentralIdeaVia(int layer, const LinkNode *exceptLink) const
{
    // Climbing parent links finds the central idea at the cost of the depth; every step follows a
    // link, so what it finds lies in the tree. The full search is for trees whose links are not in
    // order yet.
    ClimbLoopWatch watch;
    for (const IdeaNode *idea = this; idea && !watch.cameRound(idea);) {
        if (idea->isCentralIdea(layer))
            return const_cast<IdeaNode *>(idea);
        if (idea->parentLink(layer) == exceptLink)
            break;
        idea = idea->parentIdea(layer);
    }
    const QVector<IdeaNode *> ideas = linkedIdeas(layer, exceptLink);
    for (IdeaNode *idea : ideas) {
        if (idea->isCentralIdea(layer))
            return idea;
    }
    return nullptr;
}

void IdeaNode::clearCentralInTree(int layer, const LinkNode *exceptLink)
{
    const QVector<IdeaNode *> ideas = linkedIdeas(layer, exceptLink);
    for (IdeaNode *idea : ideas) {
        if (idea->isCentralIdea(layer))
            idea->setCentralIdea(layer, false);
    }
}

QVector<IdeaNode *> IdeaNode::subtreeIdeas(int layer, bool nextLevelOnly) const
{
    QVector<IdeaNode *> ideas;
    const int wanted = level(layer) + 1;
    IdeaNodeConstSubtreeIterator it(this, layer);
    for (const IdeaNode *idea = it.current(); idea; idea = it.next()) {
        if (!nextLevelOnly || idea->level(layer) == wanted)
            ideas.append(const_cast<IdeaNode *>(idea));
    }
    return ideas;
}

namespace {

// The tree in outline order with the link to each idea before it, from an explicit stack: a tree may
// be as deep as it has ideas.
void collect(
    const IdeaNode *start, int layer, bool selectedOnly, bool visibleOnly, QVector<DrawableNode *> &list)
{
    QSet<const IdeaNode *> seen;
    QVector<QPair<const IdeaNode *, LinkNode *>> pending { { start, nullptr } };
    QVector<QPair<const IdeaNode *, LinkNode *>> children;
    while (!pending.isEmpty()) {
        const QPair<const IdeaNode *, LinkNode *> item = pending.takeLast();
        const IdeaNode *idea = item.first;
        if (seen.contains(idea))
            continue;
        seen.insert(idea);
        if (visibleOnly && !idea->isVisible(layer))
            continue;
        if (!selectedOnly || idea->isSelected()) {
            list.append(item.second);
            list.append(const_cast<IdeaNode *>(idea));
        }
        const int ownLevel = idea->level(layer);
        children.clear();
        for (IdeaNodeNeighbourConstIterator it = idea->neighbourConstIterator(layer); !it.atEnd();
             it.next()) {
            const IdeaNode *child = it.current();
            if (child && child->level(layer) > ownLevel)
                children.append({ child, const_cast<LinkNode *>(it.currentLink()) });
        }
        // Last child pushed first, so that the first is taken next.
        for (int i = children.size() - 1; i >= 0; --i)
            pending.append(children.at(i));
    }
}

} // namespace

QVector<DrawableNode *> IdeaNode::collectTree(int layer, bool selectedOnly) const
{
    QVector<DrawableNode *> list;
    if (isCentralIdea(layer))
        collect(this, layer, selectedOnly, false, list);
    return list;
}

QVector<DrawableNode *> IdeaNode::collectVisibleTree(int layer, bool selectedOnly) const
{
    QVector<DrawableNode *> list;
    if (isCentralIdea(layer))
        collect(this, layer, selectedOnly, true, list);
    return list;
}

QVector<IdeaNode *> IdeaNode::centralIdeasOnLayer(const Node *parentNode, int layer)
{
    QVector<IdeaNode *> ideas;
    if (!parentNode)
        return ideas;
    const QVector<Node *> children = parentNode->childNodes();
    for (Node *child : children) {
        IdeaNode *idea = toIdeaNode(child);
        if (idea && idea->isVisibleCentralIdea(layer))
            ideas.append(idea);
    }
    return ideas;
}

QUuid IdeaNode::firstIdeaId(const Node *parentNode, int layer)
{
    const QVector<IdeaNode *> centrals = centralIdeasOnLayer(parentNode, layer);
    return centrals.isEmpty() ? QUuid() : centrals.first()->id();
}

namespace {

// The last idea of a central idea's tree, or the central idea itself.
IdeaNode *lastOfTree(IdeaNode *central, int layer)
{
    const QVector<DrawableNode *> tree = central->collectTree(layer, false);
    IdeaNode *last = tree.isEmpty() ? nullptr : IdeaNode::toIdeaNode(tree.last());
    return last ? last : central;
}

} // namespace

QUuid IdeaNode::lastIdeaId(const Node *parentNode, int layer)
{
    const QVector<IdeaNode *> centrals = centralIdeasOnLayer(parentNode, layer);
    return centrals.isEmpty() ? QUuid() : lastOfTree(centrals.last(), layer)->id();
}

IdeaNode *IdeaNode::nextInTree(int layer, const IdeaNode *root, bool forward) const
{
    if (forward) {
        if (LinkNode *down = firstDownLink(layer)) {
            IdeaNode *to = down->toIdea();
            return to == this ? nullptr : to;
        }
        if (this == root)
            return nullptr;
        LinkNode *link = parentLink(layer);
        IdeaNode *parent = parentIdea(layer);
        QSet<const IdeaNode *> climbed;
        while (link && parent && !climbed.contains(parent)) {
            climbed.insert(parent);
            if (LinkNode *sibling = parent->nextSiblingLink(layer, link, true)) {
                IdeaNode *to = sibling->toIdea();
                return to == this ? nullptr : to;
            }
            if (parent == root)
                return nullptr;
            link = parent->parentLink(layer);
            parent = parent->parentIdea(layer);
        }
        return nullptr;
    }
    if (this == root || isCentralIdea(layer))
        return nullptr;
    IdeaNode *parent = parentIdea(layer);
    if (!parent)
        return nullptr;
    LinkNode *previous = parent->previousSiblingLink(layer, parentLink(layer), true);
    if (!previous)
        return parent;
    IdeaNode *idea = previous->toIdea();
    QSet<const IdeaNode *> seen;
    while (idea && !seen.contains(idea)) {
        if (idea == root)
            return nullptr;
        seen.insert(idea);
        LinkNode *last = idea->lastDownLink(layer);
        if (!last)
            return idea;
        idea = last->toIdea();
    }
    return nullptr;
}

bool IdeaNode::selectAdjacentIdea(Node *parentNode, int layer, bool forward)
{
    if (!parentNode)
        return false;
    const QVector<IdeaNode *> centrals = centralIdeasOnLayer(parentNode, layer);
    IdeaNode *target = nullptr;
    if (parentNode->selectedCount() == 0) {
        if (!centrals.isEmpty())
            target = forward ? centrals.first() : lastOfTree(centrals.last(), layer);
    } else if (IdeaNode *selected = toIdeaNode(parentNode->firstSelectedChild())) {
        IdeaNode *central = selected->centralIdea(layer);
        const int centralIndex = centrals.indexOf(central);
        if (selected->isCentralIdea(layer) && !forward) {
            if (centralIndex > 0)
                target = lastOfTree(centrals.at(centralIndex - 1), layer);
        } else if (central) {
            const QVector<DrawableNode *> tree = central->collectTree(layer, false);
            int index = tree.indexOf(selected);
            if (index >= 0) {
                do
                    index += forward ? 1 : -1;
                while (index >= 0 && index < tree.size() && !toIdeaNode(tree.at(index)));
                if (index >= 0 && index < tree.size())
                    target = toIdeaNode(tree.at(index));
                else if (centralIndex >= 0) {
                    const int next = centralIndex + (forward ? 1 : -1);
                    if (next >= 0 && next < centrals.size())
                        target = forward ? centrals.at(next) : lastOfTree(centrals.at(next), layer);
                }
            }
        }
    }
    if (!target)
        return false;
    parentNode->clearSelection();
    target->setSelected(true);
    return true;
}

bool IdeaNode::selectNextBranch(Node *parentNode, int layer, bool forward)
{
    IdeaNode *selected = parentNode ? toIdeaNode(parentNode->firstSelectedChild()) : nullptr;
    IdeaNode *parent = selected ? selected->parentIdea(layer) : nullptr;
    if (!parent)
        return false;
    QVector<IdeaNode *> siblings;
    for (auto it = parent->neighbourIterator(layer); !it.atEnd(); it.next()) {
        IdeaNode *child = it.current();
        if (child && child != parent && child->isVisible(layer))
            siblings.append(child);
    }
    const int target = siblings.indexOf(selected) + (forward ? 1 : -1);
    if (target < 0 || target >= siblings.size() || siblings.indexOf(selected) < 0)
        return false;
    parentNode->clearSelection();
    siblings.at(target)->setSelected(true);
    return true;
}

namespace {

bool walkSelection(
    Node *parentNode, int layer, bool forward, bool skipCollapsed, bool textViewOnly, bool onLevel)
{
    if (!parentNode)
        return false;
    QPointer<Node> previous = parentNode->firstSelectedChild();
    IdeaNode *start = IdeaNode::toIdeaNode(previous.data());
    IdeaNode *requiredCentral = nullptr;
    int requiredLevel = -1;
    if (onLevel) {
        requiredCentral = start ? start->centralIdea(layer) : nullptr;
        if (!requiredCentral)
            return false;
        requiredLevel = start->level(layer);
    }
    const QUuid stopId
        = forward ? IdeaNode::lastIdeaId(parentNode, layer) : IdeaNode::firstIdeaId(parentNode, layer);
    auto skipped = [&](IdeaNode *idea) {
        if (!idea)
            return true;
        if (skipCollapsed && idea->isCollapsed(layer))
            return true;
        if (textViewOnly && !idea->showInTextView(layer))
            return true;
        if (requiredLevel >= 0 && idea->level(layer) != requiredLevel)
            return true;
        IdeaNode *central = idea->centralIdea(layer);
        return requiredCentral && central && central != requiredCentral;
    };
    QSet<QUuid> seen;
    bool found = false;
    while (IdeaNode::selectAdjacentIdea(parentNode, layer, forward)) {
        IdeaNode *idea = IdeaNode::toIdeaNode(parentNode->firstSelectedChild());
        if (!skipped(idea)) {
            found = true;
            break;
        }
        const QUuid id = idea ? idea->id() : QUuid();
        if (seen.contains(id) || id == stopId)
            break;
        seen.insert(id);
    }
    if (found)
        return true;
    parentNode->clearSelection();
    if (previous)
        previous->setSelected(true);
    return false;
}

} // namespace

bool IdeaNode::selectNextIdea(Node *parentNode, int layer, bool skipCollapsed, bool textViewOnly)
{
    return walkSelection(parentNode, layer, true, skipCollapsed, textViewOnly, false);
}

bool IdeaNode::selectPreviousIdea(Node *parentNode, int layer, bool skipCollapsed, bool textViewOnly)
{
    return walkSelection(parentNode, layer, false, skipCollapsed, textViewOnly, false);
}

bool IdeaNode::selectNextIdeaOnLevel(Node *parentNode, int layer, bool skipCollapsed, bool textViewOnly)
{
    return walkSelection(parentNode, layer, true, skipCollapsed, textViewOnly, true);
}

bool IdeaNode::selectPreviousIdeaOnLevel(Node *parentNode, int layer, bool skipCollapsed, bool textViewOnly)
{
    return walkSelection(parentNode, layer, false, skipCollapsed, textViewOnly, true);
}

void IdeaNode::selectLinkedSiblings(int layer, bool selected)
{
    Node *parent = parentNode();
    if (!parent)
        return;
    const QVector<Node *> children = parent->childNodes();
    for (Node *child : children) {
        IdeaNode *idea = toIdeaNode(child);
        if (idea && idea->isLinkedTo(layer, this))
            idea->setSelected(selected);
    }
}

void IdeaNode::selectSubtree(int layer, bool selected)
{
    const QVector<IdeaNode *> ideas = subtreeIdeas(layer, false);
    for (IdeaNode *idea : ideas)
        idea->setSelected(selected);
    setSelected(selected);
}

void IdeaNode::selectDownLinks(int layer, bool selected)
{
    QVector<LinkNode *> links = treeLinks(this, layer);
    if (!isCentralIdea(layer) && !links.isEmpty())
        links.removeFirst();
    for (LinkNode *link : links)
        link->setSelected(selected);
}

void IdeaNode::makeParentLink(int layer, LinkNode *link)
{
    if (!isTreeLink(link) || !isNeighbour(layer, link))
        return;
    DrawableNode *first = neighbourAt(layer, 0);
    if (first && first != link)
        swapNeighbours(layer, first->id(), link->id());
}

void IdeaNode::moveToEndOfSimpleList(int layer)
{
    IdeaNode *parent = parentIdea(layer);
    if (!parent || !parentUsesSimpleList(layer))
        return;
    parent->moveLinkToEnd(layer, parentLink(layer));
    parent->requestTreeUpkeep(layer, UpdateSequence);
}

void IdeaNode::moveLinkToEnd(int layer, LinkNode *link)
{
    const QVector<LinkNode *> links = treeLinks(this, layer);
    if (!link || !links.contains(link))
        return;
    swapNeighbours(layer, link->id(), links.last()->id());
    emitLastDownLinkNodeMoved(layer);
}

void IdeaNode::setSubtreeCollapsed(int layer, bool collapse)
{
    if (!collapse) {
        expandSubtree(layer, true, false);
        return;
    }
    QVector<IdeaNode *> below = subtreeIdeas(layer, false);
    below.removeFirst();
    for (IdeaNode *idea : below)
        idea->setCollapsed(layer, true);
    emit subtreeCollapsedChanged(id(), layer, true);
}

void IdeaNode::expandSubtree(int layer, bool expand, bool allLevels)
{
    if (!expand) {
        setSubtreeCollapsed(layer, true);
        return;
    }
    QVector<IdeaNode *> below = subtreeIdeas(layer, false);
    below.removeFirst();
    const int nextLevel = level(layer) + 1;
    const QRectF area = rect(layer);
    bool hidden = false;
    for (IdeaNode *idea : below) {
        if (allLevels || idea->level(layer) == nextLevel)
            idea->setCollapsed(layer, false);
        hidden = hidden || area.contains(idea->xy(layer).toPointF());
    }
    emit subtreeCollapsedChanged(id(), layer, false);
    // A subtree that sat inside the idea (as a new or folded-in one does) gets room of its own.
    if (hidden)
        autoArrange(layer, VeltoUtil::OperationHandle(), false);
}

IdeaNodeNeighbourConstIterator IdeaNode::allNeighboursConstIterator(int layer) const
{
    return IdeaNodeNeighbourConstIterator(this, layer, 0, true);
}

IdeaNodeNeighbourIterator IdeaNode::neighbourIterator(int layer)
{
    return IdeaNodeNeighbourIterator(this, layer, isCentralIdea(layer) ? 0 : 1, true);
}

IdeaNodeNeighbourConstIterator IdeaNode::neighbourConstIterator(int layer) const
{
    return IdeaNodeNeighbourConstIterator(this, layer, isCentralIdea(layer) ? 0 : 1, true);
}

} // namespace Velto::Document
