#pragma once

#include <QHash>
#include <QVector>

namespace Velto::Document {

class DrawableNode;
class IdeaNode;
class LinkNode;
class Node;

// Reads the tree of a layer as IdeaNodeConstSubtreeIterator and IdeaNodeNeighbourConstIterator do,
// step for step, but with each idea's neighbours read once: the iterators look a sibling link up from
// the start of the parent's neighbours, which makes a walk over an idea with many children quadratic.
// The tree must not change while a reader is alive.
class IdeaTreeReader
{
public:
    IdeaTreeReader(const IdeaNode *start, int layer);

    // The subtree of start in the subtree iterator's order (empty without a start).
    const QVector<const IdeaNode *> &ideas();
    // The ideas the neighbour iterator of `neighbourConstIterator` gives, in its order.
    QVector<const IdeaNode *> childIdeas(const IdeaNode *idea);

private:
    struct Around
    {
        QVector<DrawableNode *> nodes;
        // The first place of each neighbour, as the neighbour lookups find it.
        QHash<const Node *, int> places;
        QVector<LinkNode *> treeLinks;
        LinkNode *firstLink = nullptr;
        bool central = false;
    };

    const Around &around(const IdeaNode *idea);
    LinkNode *parentLink(const IdeaNode *idea);
    IdeaNode *parentIdea(const IdeaNode *idea);
    LinkNode *firstDownLink(const IdeaNode *idea);
    LinkNode *nextSiblingLink(const IdeaNode *idea, const LinkNode *link);
    const IdeaNode *step(const IdeaNode *current);

    const IdeaNode *m_start;
    int m_layer;
    bool m_walked = false;
    QVector<const IdeaNode *> m_ideas;
    QHash<const IdeaNode *, Around> m_around;
};

} // namespace Velto::Document
