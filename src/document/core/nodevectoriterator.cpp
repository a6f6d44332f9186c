/*
 * Moves an index over a vector of guarded pointers, whose entries turn null when their nodes are
 * destroyed. The index may rest at -1 or at size(), and a walk can turn round from either end.
 * Matching goes through current(), so dead entries fail every filter.
 */
#include "document/core/nodevectoriterator.h"

#include "document/core/node.h"

namespace Velto::Document {

NodeVectorIterator::NodeVectorIterator(const QVector<QPointer<Node>> &nodes)
    : m_nodes(nodes)
{ }

NodeVectorIterator::NodeVectorIterator(const QVector<Node *> &nodes)
{
    m_nodes.reserve(nodes.size());
    for (Node *node : nodes) {
        if (node)
            m_nodes.append(node);
    }
}

NodeVectorIterator::~NodeVectorIterator() = default;

void NodeVectorIterator::toBack()
{
    m_position = m_nodes.size() - 1;
    while (m_position >= 0 && !m_nodes.at(m_position))
        --m_position;
}

Node *NodeVectorIterator::current() const
{
    if (m_position < 0 || m_position >= m_nodes.size())
        return nullptr;
    return m_nodes.at(m_position).data();
}

bool NodeVectorIterator::matches(int code) const
{
    const Node *node = current();
    return node && node->isOfClass(code);
}

bool NodeVectorIterator::first(int code)
{
    // next() advances before it tests, so entry 0 has to be tested here first.
    m_position = 0;
    if (!matches(code))
        next(code);
    return matches(code);
}

bool NodeVectorIterator::next(int code)
{
    while (++m_position < m_nodes.size()) {
        if (matches(code))
            return true;
    }
    m_position = m_nodes.size();
    return false;
}

bool NodeVectorIterator::previous(int code)
{
    if (m_position == 0)
        return false;
    while (--m_position >= 0) {
        if (matches(code))
            return true;
    }
    m_position = -1;
    return false;
}

bool NodeVectorIterator::find(const QUuid &id)
{
    // Restarts at the front whatever the position was; a miss leaves the iterator at the end.
    m_position = 0;
    for (; !atEnd(); next(1)) {
        const Node *node = current();
        if (node && node->id() == id)
            return true;
    }
    return false;
}

bool NodeVectorIterator::find(const Node *node)
{
    // Compares ids, not addresses. A null node gives false and leaves the position alone.
    return node && find(node->id());
}

} // namespace Velto::Document
