/*
 * Walks the tree of ideas on one layer depth first, each idea before its children, and also lists
 * the children of a single idea. Both go through around(), which reads an idea's neighbours once
 * and keeps them in m_around, so that nextSiblingLink() finds a link's place by hash. step() goes
 * down the first child link or else climbs until a parent has a further sibling link.
 */
#include "document/ideas/ideatreereader.h"

#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"

#include <QSet>

namespace Velto::Document {

IdeaTreeReader::IdeaTreeReader(const IdeaNode *start, int layer)
    : m_start(start)
    , m_layer(layer)
{ }

const QVector<const IdeaNode *> &IdeaTreeReader::ideas()
{
    if (m_walked)
        return m_ideas;
    // Set before the walk, so the result is kept even when it is empty for a null start.
    m_walked = true;
    QSet<const IdeaNode *> visited { m_start };
    for (const IdeaNode *idea = m_start; idea;) {
        m_ideas.append(idea);
        idea = step(idea);
        // Links that lead back to an idea already listed end the walk, so a cycle gives a finite
        // list.
        if (idea && visited.contains(idea))
            idea = nullptr;
        visited.insert(idea);
    }
    return m_ideas;
}

QVector<const IdeaNode *> IdeaTreeReader::childIdeas(const IdeaNode *idea)
{
    QVector<const IdeaNode *> children;
    if (!idea)
        return children;
    // The reference stays valid below: nextSiblingLink() asks around() for the same idea, which is
    // then found and inserts nothing.
    const Around &data = around(idea);
    const LinkNode *link = data.firstLink;
    QSet<const LinkNode *> visited { link };
    const auto following = [&] {
        const LinkNode *next = link ? nextSiblingLink(idea, link) : nullptr;
        if (next && visited.contains(next))
            next = nullptr;
        visited.insert(next);
        link = next;
    };
    if (link && link->isReference())
        following();
    // The first tree link of an idea that is not central leads to its parent and is passed over.
    for (int skipped = 0; skipped < (data.central ? 0 : 1) && link; ++skipped)
        following();
    for (; link; following()) {
        const IdeaNode *to = link->toIdea();
        const IdeaNode *other = to == idea ? link->fromIdea() : to;
        if (other && other != idea)
            children.append(other);
    }
    return children;
}

const IdeaTreeReader::Around &IdeaTreeReader::around(const IdeaNode *idea)
{
    auto found = m_around.constFind(idea);
    if (found != m_around.constEnd())
        return *found;
    Around data;
    data.nodes = idea->neighbours(m_layer);
    for (int i = 0; i < data.nodes.size(); ++i) {
        DrawableNode *node = data.nodes.at(i);
        if (!data.places.contains(node))
            data.places.insert(node, i);
        LinkNode *link = LinkNode::toLinkNode(node);
        if (link && !data.firstLink)
            data.firstLink = link;
        if (link && !link->isReference())
            data.treeLinks.append(link);
    }
    data.central = idea->isCentralIdea(m_layer);
    return *m_around.insert(idea, data);
}

LinkNode *IdeaTreeReader::parentLink(const IdeaNode *idea)
{
    const Around &data = around(idea);
    return data.central || data.treeLinks.isEmpty() ? nullptr : data.treeLinks.first();
}

IdeaNode *IdeaTreeReader::parentIdea(const IdeaNode *idea)
{
    const LinkNode *link = parentLink(idea);
    IdeaNode *parent = link ? link->fromIdea() : nullptr;
    return parent == idea ? nullptr : parent;
}

LinkNode *IdeaTreeReader::firstDownLink(const IdeaNode *idea)
{
    const Around &data = around(idea);
    // This link is taken even when hidden, whereas nextSiblingLink() passes over links hidden on
    // the layer.
    const int first = data.central ? 0 : 1;
    return first < data.treeLinks.size() ? data.treeLinks.at(first) : nullptr;
}

LinkNode *IdeaTreeReader::nextSiblingLink(const IdeaNode *idea, const LinkNode *link)
{
    const Around &data = around(idea);
    for (int place = data.places.value(link, -1); place >= 0 && place + 1 < data.nodes.size();) {
        DrawableNode *node = data.nodes.at(place + 1);
        LinkNode *next = LinkNode::toLinkNode(node);
        if (next && next->isVisible(m_layer) && !next->isReference())
            return next;
        place = data.places.value(node, -1);
    }
    return nullptr;
}

const IdeaNode *IdeaTreeReader::step(const IdeaNode *current)
{
    if (LinkNode *down = firstDownLink(current)) {
        const IdeaNode *to = down->toIdea();
        return to == current ? nullptr : to;
    }
    if (current == m_start)
        return nullptr;
    const LinkNode *link = parentLink(current);
    const IdeaNode *parent = parentIdea(current);
    QSet<const IdeaNode *> climbed;
    // With start S, children A and B, and A1 below A: after A1 the climb finds nothing more under
    // A, then finds B after A under S.
    while (link && parent && !climbed.contains(parent)) {
        climbed.insert(parent);
        if (LinkNode *sibling = nextSiblingLink(parent, link)) {
            const IdeaNode *to = sibling->toIdea();
            return to == current ? nullptr : to;
        }
        // Tested only after the sibling lookup, so that the children of start are all reached but
        // never the siblings of start.
        if (parent == m_start)
            return nullptr;
        link = parentLink(parent);
        parent = parentIdea(parent);
    }
    return nullptr;
}

} // namespace Velto::Document
