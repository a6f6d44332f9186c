/*
 * Walks the idea graph of one layer, and snapshots of ideas or links, one step at a time. Both
 * subtree walks share one stepping function that finds the following idea from the links alone, so
 * no stack of open branches is kept; a visited set stops them at the first repeat. The neighbour
 * walk goes along the links of a single idea with the same guard. The snapshot walks pass over
 * nodes that are destroyed or deleted by the time they are reached. Construction already places a
 * walk on its first item, so read the current item before calling next().
 */
#include "document/ideas/ideanodeiterators.h"

#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"

namespace Velto::Document {

namespace {

// The idea after `current` in the depth-first walk of start's subtree; null at the end.
IdeaNode *subtreeStep(int layer, const IdeaNode *start, const IdeaNode *current)
{
    if (!current)
        return nullptr;
    // Children come before siblings. A link that leads back to its own idea ends the walk.
    if (LinkNode *down = current->firstDownLink(layer)) {
        IdeaNode *to = down->toIdea();
        return to == current ? nullptr : to;
    }
    if (current == start)
        return nullptr;
    // Climbs until an ancestor has a further link. If A holds B and C, and B holds D, the step
    // from D finds no sibling under B, climbs to A and goes on to C: the order is A, B, D, C.
    LinkNode *link = current->parentLink(layer);
    IdeaNode *parent = current->parentIdea(layer);
    // Covers this climb only: parent links that form a loop would otherwise keep it circling
    // within a single step.
    VisitedSet<IdeaNode> climbed;
    while (link && parent && !climbed.contains(parent)) {
        climbed.insert(parent);
        if (LinkNode *sibling = parent->nextSiblingLink(layer, link, true)) {
            IdeaNode *to = sibling->toIdea();
            return to == current ? nullptr : to;
        }
        // Tested after the sibling search, so the remaining children of start are still reached
        // but its own siblings are not.
        if (parent == start)
            return nullptr;
        // The link has to be read first, while parent is still the idea it belongs to.
        link = parent->parentLink(layer);
        parent = parent->parentIdea(layer);
    }
    return nullptr;
}

} // namespace

IdeaNodeSubtreeIterator::IdeaNodeSubtreeIterator(IdeaNode *start, int layer)
    : m_start(start)
    , m_current(start)
    , m_layer(layer)
{
    m_visited.insert(start);
}

IdeaNodeSubtreeIterator::~IdeaNodeSubtreeIterator() = default;

IdeaNode *IdeaNodeSubtreeIterator::current() const
{
    return m_current.data();
}

IdeaNode *IdeaNodeSubtreeIterator::next()
{
    IdeaNode *following = subtreeStep(m_layer, m_start.data(), m_current.data());
    // A repeat ends the whole walk; it is not skipped in favour of a later idea.
    if (following && m_visited.contains(following))
        following = nullptr;
    m_visited.insert(following);
    m_current = following;
    return following;
}

void IdeaNodeSubtreeIterator::reset()
{
    m_current = m_start;
    m_visited.clear();
    // Without clearing the set and entering start again, the old entries would stop the new walk
    // at its first step.
    m_visited.insert(m_start.data());
}

// Holds plain pointers, unlike the walk above, so the ideas must outlive it.
IdeaNodeConstSubtreeIterator::IdeaNodeConstSubtreeIterator(const IdeaNode *start, int layer)
    : m_start(start)
    , m_current(start)
    , m_layer(layer)
{
    m_visited.insert(start);
}

IdeaNodeConstSubtreeIterator::~IdeaNodeConstSubtreeIterator() = default;

const IdeaNode *IdeaNodeConstSubtreeIterator::next()
{
    const IdeaNode *following = subtreeStep(m_layer, m_start, m_current);
    if (following && m_visited.contains(following))
        following = nullptr;
    m_visited.insert(following);
    m_current = following;
    return following;
}

void IdeaNodeConstSubtreeIterator::reset()
{
    m_current = m_start;
    m_visited.clear();
    m_visited.insert(m_start);
}

IdeaNodeVectorIterator::IdeaNodeVectorIterator(const QVector<IdeaNode *> &list, const QUuid &excludedId)
    : m_excludedId(excludedId)
{
    for (IdeaNode *idea : list)
        m_list.append(idea);
    // The position starts at -1; this moves it to the first idea that qualifies, or to the end.
    next();
}

IdeaNodeVectorIterator::~IdeaNodeVectorIterator() = default;

// Can be null before the end, when the idea stood on was deleted or destroyed after the step.
// Loops that test atEnd() must allow for that.
IdeaNode *IdeaNodeVectorIterator::current() const
{
    if (atEnd())
        return nullptr;
    IdeaNode *idea = m_list.at(m_position).data();
    return idea && idea->state() != Node::Deleted ? idea : nullptr;
}

IdeaNode *IdeaNodeVectorIterator::next()
{
    while (++m_position < m_list.size()) {
        IdeaNode *idea = current();
        if (idea && idea->id() != m_excludedId)
            return idea;
    }
    return nullptr;
}

LinkNodeVectorIterator::LinkNodeVectorIterator(const QVector<DrawableNode *> &list, bool skipReferences)
    : m_skipReferences(skipReferences)
{
    for (DrawableNode *node : list)
        m_list.append(LinkNode::toLinkNode(node));
    // Null entries in the snapshot need no test of their own, as next() passes over them.
    next();
}

LinkNodeVectorIterator::~LinkNodeVectorIterator() = default;

LinkNode *LinkNodeVectorIterator::current() const
{
    if (atEnd())
        return nullptr;
    LinkNode *link = m_list.at(m_position).data();
    return link && link->state() != Node::Deleted ? link : nullptr;
}

LinkNode *LinkNodeVectorIterator::next()
{
    while (++m_position < m_list.size()) {
        LinkNode *link = current();
        if (link && !(m_skipReferences && link->isReference()))
            return link;
    }
    return nullptr;
}

// A null idea gives a walk that is at its end from the start. The filter acts before skip is
// counted: if the first link is a reference and skip is 1, the walk starts at the second link
// after it.
IdeaNodeNeighbourIterator::IdeaNodeNeighbourIterator(IdeaNode *idea, int layer, int skip, bool filter)
    : m_idea(idea)
    , m_link(idea ? idea->firstLink(layer) : nullptr)
    , m_layer(layer)
{
    m_visited.insert(m_link.data());
    if (filter && m_link && m_link->isReference())
        next();
    for (int i = 0; i < skip && m_link; ++i)
        next();
}

IdeaNodeNeighbourIterator::~IdeaNodeNeighbourIterator() = default;

LinkNode *IdeaNodeNeighbourIterator::currentLink() const
{
    return m_link.data();
}

IdeaNode *IdeaNodeNeighbourIterator::current() const
{
    LinkNode *link = m_link.data();
    if (!link)
        return nullptr;
    IdeaNode *to = link->toIdea();
    // The idea may be at either end of the link, so the end that is not this idea is returned.
    return to == m_idea.data() ? link->fromIdea() : to;
}

LinkNode *IdeaNodeNeighbourIterator::next()
{
    // If the idea or its current link has been destroyed, the guarded pointer is null and the walk
    // ends here.
    LinkNode *following = m_idea && m_link ? m_idea->nextSiblingLink(m_layer, m_link.data(), true) : nullptr;
    if (following && m_visited.contains(following))
        following = nullptr;
    m_visited.insert(following);
    m_link = following;
    return following;
}

// The inner walk takes a changeable idea; the cast stays hidden, as this class hands out const
// pointers only.
IdeaNodeNeighbourConstIterator::IdeaNodeNeighbourConstIterator(
    const IdeaNode *idea, int layer, int skip, bool filter)
    : m_iterator(const_cast<IdeaNode *>(idea), layer, skip, filter)
{ }

IdeaNodeNeighbourConstIterator::~IdeaNodeNeighbourConstIterator() = default;

} // namespace Velto::Document
