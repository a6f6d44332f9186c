#include "document/core/nodeidindex.h"

#include "document/core/node.h"

#include <QHash>

namespace Velto::Document {

namespace {

// Kept at most this full (in eighths), so that probe runs stay short.
constexpr int maxLoadEighths = 6;

} // namespace

uint NodeIdIndex::hashOf(const QUuid &id)
{
    // All sixteen bytes, seeded: qHash of a QUuid folds its words with XOR, so ids that count up (as
    // the older formats' do, or a hand-made file's) gave hashes that count up too, or equal ones, and
    // filled the table in long runs that each probe walked; reading such a map took minutes.
    static_assert(sizeof(QUuid) == 16, "a QUuid is its sixteen bytes");
    return qHashBits(&id, sizeof(QUuid), qGlobalQHashSeed());
}

int NodeIdIndex::find(const QUuid &id, uint hash) const
{
    const int mask = m_capacity - 1;
    for (int at = int(hash) & mask;; at = (at + 1) & mask) {
        const Slot &slot = m_slots[at];
        if (!slot.node || (slot.hash == hash && slot.node->id() == id))
            return at;
    }
}

Node *NodeIdIndex::value(const QUuid &id) const
{
    if (m_size == 0)
        return nullptr;
    return m_slots[find(id, hashOf(id))].node;
}

void NodeIdIndex::insert(const QUuid &id, Node *node)
{
    if (!node)
        return;
    if ((m_size + 1) * 8 > m_capacity * maxLoadEighths)
        rehash(m_capacity == 0 ? 8 : m_capacity * 2);
    const uint hash = hashOf(id);
    Slot &slot = m_slots[find(id, hash)];
    if (!slot.node)
        ++m_size;
    slot = { node, hash };
}

bool NodeIdIndex::remove(const QUuid &id, const Node *node)
{
    if (m_size == 0 || !node)
        return false;
    // Matched by the node and the stored hash, not by the node's id, which may have changed.
    const uint hash = hashOf(id);
    const int mask = m_capacity - 1;
    int hole = int(hash) & mask;
    while (m_slots[hole].node && !(m_slots[hole].node == node && m_slots[hole].hash == hash))
        hole = (hole + 1) & mask;
    if (!m_slots[hole].node)
        return false;
    // Backward-shift deletion: later entries of the same probe run move up, so no tombstones remain.
    for (int next = (hole + 1) & mask; m_slots[next].node; next = (next + 1) & mask) {
        const int home = int(m_slots[next].hash) & mask;
        const bool between = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
        if (!between) {
            m_slots[hole] = m_slots[next];
            hole = next;
        }
    }
    m_slots[hole] = { nullptr, 0 };
    --m_size;
    if (m_size == 0) {
        m_slots.reset();
        m_capacity = 0;
    }
    return true;
}

void NodeIdIndex::reserve(int count)
{
    int capacity = m_capacity == 0 ? 8 : m_capacity;
    while (count * 8 > capacity * maxLoadEighths)
        capacity *= 2;
    if (capacity > m_capacity)
        rehash(capacity);
}

void NodeIdIndex::rehash(int capacity)
{
    std::unique_ptr<Slot[]> old = std::move(m_slots);
    const int oldCapacity = m_capacity;
    m_slots.reset(new Slot[size_t(capacity)]());
    m_capacity = capacity;
    const int mask = capacity - 1;
    for (int i = 0; i < oldCapacity; ++i) {
        if (!old[i].node)
            continue;
        int at = int(old[i].hash) & mask;
        while (m_slots[at].node)
            at = (at + 1) & mask;
        m_slots[at] = old[i];
    }
}

} // namespace Velto::Document
