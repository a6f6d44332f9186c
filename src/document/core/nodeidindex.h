#pragma once

#include <QUuid>

#include <memory>

namespace Velto::Document {

class Node;

// The children of a node by id: an open-addressing table of node pointers, each entered under the
// node's own id. A parent of many ideas needs one lookup per link end while reading; this makes
// no allocation per child and holds no guarded pointer (the owner takes a child out before it goes).
// An entry keeps the hash of the id it was entered under, so it can be taken out by that id after
// the node's id changed.
class NodeIdIndex
{
public:
    NodeIdIndex() = default;
    NodeIdIndex(const NodeIdIndex &) = delete;
    NodeIdIndex &operator=(const NodeIdIndex &) = delete;

    // The node entered under `id`; null when there is none.
    Node *value(const QUuid &id) const;
    // Enters `node` under `id` (its id), replacing the node entered under an equal id.
    void insert(const QUuid &id, Node *node);
    // Takes `node` out when it is entered under `id`; answers whether it was.
    bool remove(const QUuid &id, const Node *node);
    // Room for `count` entries in all without growing.
    void reserve(int count);
    int size() const { return m_size; }

private:
    struct Slot
    {
        Node *node;
        uint hash;
    };

    static uint hashOf(const QUuid &id);
    // The slot that holds an equal id, else the free slot where it would go.
    int find(const QUuid &id, uint hash) const;
    void rehash(int capacity);

    std::unique_ptr<Slot[]> m_slots;
    int m_capacity = 0; // 0 or a power of two
    int m_size = 0;
};

} // namespace Velto::Document
