#pragma once

#include "document/ideas/pointerset.h"

#include <QPointer>
#include <QSet>
#include <QUuid>
#include <QVarLengthArray>
#include <QVector>

#include <algorithm>

// Walks over the idea graph of one layer that hold no ownership: guarded pointers read as absent once
// a node is destroyed. Every walk remembers what it visited, so a damaged file whose links form a
// loop ends the walk instead of circling.

namespace Velto::Document {

class DrawableNode;
class IdeaNode;
class LinkNode;

// The pointers a walk has visited. Most walks pass a handful of nodes: those are kept in place and
// searched in turn, and only a long walk moves on to a set (a walk is made for every idea in some
// passes over a whole document).
template <typename T> class VisitedSet
{
public:
    bool contains(const T *item) const
    {
        if (!m_many.isEmpty())
            return m_many.contains(item);
        return std::find(m_few.cbegin(), m_few.cend(), item) != m_few.cend();
    }
    void insert(const T *item)
    {
        if (!m_many.isEmpty()) {
            m_many.insert(item);
        } else if (std::find(m_few.cbegin(), m_few.cend(), item) == m_few.cend()) {
            if (m_few.size() < fewest) {
                m_few.append(item);
            } else {
                for (const T *few : qAsConst(m_few))
                    m_many.insert(few);
                m_many.insert(item);
            }
        }
    }
    void clear()
    {
        m_few.clear();
        m_many.clear();
    }

private:
    static constexpr int fewest = 16;
    QVarLengthArray<const T *, fewest> m_few;
    PointerSet<T> m_many;
};

// An idea and its whole subtree, depth-first in neighbour order.
class IdeaNodeSubtreeIterator
{
public:
    IdeaNodeSubtreeIterator(IdeaNode *start, int layer);
    virtual ~IdeaNodeSubtreeIterator();

    IdeaNode *current() const;
    bool atEnd() const { return !current(); }
    IdeaNode *next();
    void reset();

private:
    QPointer<IdeaNode> m_start;
    QPointer<IdeaNode> m_current;
    int m_layer;
    VisitedSet<IdeaNode> m_visited;
};

class IdeaNodeConstSubtreeIterator
{
public:
    IdeaNodeConstSubtreeIterator(const IdeaNode *start, int layer);
    virtual ~IdeaNodeConstSubtreeIterator();

    const IdeaNode *current() const { return m_current; }
    bool atEnd() const { return !m_current; }
    const IdeaNode *next();
    void reset();

private:
    const IdeaNode *m_start;
    const IdeaNode *m_current;
    int m_layer;
    VisitedSet<IdeaNode> m_visited;
};

// A snapshot of ideas, one id left out.
class IdeaNodeVectorIterator
{
public:
    IdeaNodeVectorIterator(const QVector<IdeaNode *> &list, const QUuid &excludedId);
    virtual ~IdeaNodeVectorIterator();

    IdeaNode *current() const;
    bool atEnd() const { return m_position < 0 || m_position >= m_list.size(); }
    IdeaNode *next();

private:
    QVector<QPointer<IdeaNode>> m_list;
    QUuid m_excludedId;
    int m_position = -1;
};

// A snapshot of links, optionally without reference links.
class LinkNodeVectorIterator
{
public:
    LinkNodeVectorIterator(const QVector<DrawableNode *> &list, bool skipReferences);
    virtual ~LinkNodeVectorIterator();

    LinkNode *current() const;
    bool atEnd() const { return m_position < 0 || m_position >= m_list.size(); }
    LinkNode *next();

private:
    QVector<QPointer<LinkNode>> m_list;
    bool m_skipReferences;
    int m_position = -1;
};

// The links of one idea from its first link on: with the filter a reference link at the start is
// passed over; every step passes over reference links and links hidden on the layer.
class IdeaNodeNeighbourIterator
{
public:
    IdeaNodeNeighbourIterator(IdeaNode *idea, int layer, int skip, bool filter);
    virtual ~IdeaNodeNeighbourIterator();

    bool atEnd() const { return !m_link; }
    LinkNode *currentLink() const;
    // The idea at the other end of the current link.
    IdeaNode *current() const;
    LinkNode *next();

private:
    QPointer<IdeaNode> m_idea;
    QPointer<LinkNode> m_link;
    int m_layer;
    VisitedSet<LinkNode> m_visited;
};

class IdeaNodeNeighbourConstIterator
{
public:
    IdeaNodeNeighbourConstIterator(const IdeaNode *idea, int layer, int skip, bool filter);
    virtual ~IdeaNodeNeighbourConstIterator();

    bool atEnd() const { return m_iterator.atEnd(); }
    const LinkNode *currentLink() const { return m_iterator.currentLink(); }
    const IdeaNode *current() const { return m_iterator.current(); }
    const LinkNode *next() { return m_iterator.next(); }

private:
    IdeaNodeNeighbourIterator m_iterator;
};

} // namespace Velto::Document
