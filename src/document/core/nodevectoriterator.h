#pragma once

#include <QPointer>
#include <QUuid>
#include <QVector>

namespace Velto::Document {

class Node;

// Walks a snapshot of a list of nodes, skipping nodes that were destroyed and filtering by class code
// (Node::isOfClass). The snapshot shares the node's vector until either side changes, so building one
// costs no copy and the node may change its children while they are walked.
class NodeVectorIterator
{
public:
    NodeVectorIterator() = default;
    explicit NodeVectorIterator(const QVector<QPointer<Node>> &nodes);
    // Null entries are dropped.
    explicit NodeVectorIterator(const QVector<Node *> &nodes);
    NodeVectorIterator(const NodeVectorIterator &other) = default;
    NodeVectorIterator &operator=(const NodeVectorIterator &other) = default;
    virtual ~NodeVectorIterator();

    bool atEnd() const { return m_position >= m_nodes.size(); }
    bool atFront() const { return m_position <= 0; }
    void toFront() { m_position = 0; }
    // To the last live entry; -1 when there is none.
    void toBack();
    int position() const { return m_position; }
    int size() const { return m_nodes.size(); }

    // The live node at the position, else null.
    Node *current() const;
    bool matches(int code) const;
    bool first(int code = 1);
    bool next(int code = 1);
    // False without moving at position 0; false at -1 when no earlier entry matches.
    bool previous(int code = 1);
    bool find(const QUuid &id);
    bool find(const Node *node);

private:
    QVector<QPointer<Node>> m_nodes;
    int m_position = 0;
};

} // namespace Velto::Document
