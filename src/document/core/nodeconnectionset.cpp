#include "document/core/nodeconnectionset.h"

#include <QVector>

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace Velto::Document {

namespace {

// Up to this many records a search in order is faster than an index and needs no memory.
constexpr size_t maxUnindexed = 32;

uint64_t mix(uint64_t value)
{
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdULL;
    value ^= value >> 33;
    return value;
}

} // namespace

namespace {

// The signatures are a few dozen texts used by every node; never freed. Looked up by their bytes
// without making a QByteArray: even a raw-data one allocates, and every connection asks twice.
struct Signatures
{
    std::unordered_map<std::string_view, quint16> numbers;
    QVector<QByteArray> texts;
};

Signatures &signatures()
{
    static Signatures known;
    return known;
}

} // namespace

quint16 NodeConnectionSet::intern(const char *text)
{
    Signatures &known = signatures();
    const std::string_view probe(text ? text : "");
    const auto found = known.numbers.find(probe);
    if (found != known.numbers.end())
        return found->second;
    Q_ASSERT(known.texts.size() < 0xffff);
    const auto number = quint16(known.texts.size());
    known.texts.append(QByteArray(probe.data(), int(probe.size())));
    // The key views the stored text, whose bytes stay where they are while the list grows.
    const QByteArray &stored = known.texts.constLast();
    known.numbers.emplace(std::string_view(stored.constData(), size_t(stored.size())), number);
    return number;
}

const QByteArray &NodeConnectionSet::signature(quint16 number)
{
    return signatures().texts.at(number);
}

uint32_t NodeConnectionSet::hashOf(const Record &record)
{
    uint64_t h = mix(uint64_t(quintptr(record.other)));
    h = mix(h ^ (uint64_t(record.signal) << 32 | uint64_t(record.slot) << 1 | uint64_t(record.outgoing)));
    return uint32_t(h ^ (h >> 32));
}

NodeConnectionSet::~NodeConnectionSet()
{
    delete m_many;
}

NodeConnectionSet::Records NodeConnectionSet::records() const
{
    if (m_many)
        return Records(m_many->m_records.constData(), m_many->m_records.size());
    return Records(&m_one, m_one.other ? 1 : 0);
}

bool NodeConnectionSet::contains(const Record &record) const
{
    if (m_many)
        return m_many->find(record) >= 0;
    return m_one.other && m_one == record;
}

bool NodeConnectionSet::insert(const Record &record)
{
    if (m_many)
        return m_many->insert(record);
    if (!m_one.other && record.other) {
        m_one = record;
        return true;
    }
    if (m_one.other && m_one == record)
        return false;
    m_many = new Many;
    if (m_one.other)
        m_many->insert(m_one);
    m_one = Record {};
    return m_many->insert(record);
}

bool NodeConnectionSet::remove(const Record &record)
{
    if (!m_many) {
        if (!m_one.other || !(m_one == record))
            return false;
        m_one = Record {};
        return true;
    }
    if (!m_many->remove(record))
        return false;
    // A node back to one record keeps it in place and gives the list back.
    if (m_many->m_records.size() == 1 && m_many->m_records.at(0).other) {
        m_one = m_many->m_records.at(0);
        delete m_many;
        m_many = nullptr;
    }
    return true;
}

int NodeConnectionSet::Many::find(const Record &record) const
{
    if (!m_index) {
        for (int i = 0; i < m_records.size(); ++i) {
            if (m_records[i] == record)
                return i;
        }
        return -1;
    }
    const std::vector<uint32_t> &index = *m_index;
    const size_t mask = index.size() - 1;
    for (size_t slot = hashOf(record) & mask;; slot = (slot + 1) & mask) {
        const uint32_t entry = index[slot];
        if (entry == 0)
            return -1;
        if (m_records[entry - 1] == record)
            return int(entry - 1);
    }
}

bool NodeConnectionSet::Many::insert(const Record &record)
{
    if (find(record) >= 0)
        return false;
    // Some nodes keep a few dozen records for their whole life: small lists double and longer ones
    // grow by half.
    const int capacity = m_records.capacity();
    if (m_records.size() == capacity)
        m_records.reserve(capacity < 8 ? capacity * 2 : capacity + capacity / 2);
    m_records.append(record);
    const size_t count = size_t(m_records.size());
    // An index kept while a shrunken list has not yet dropped it must take the new record too.
    if (count > maxUnindexed || m_index) {
        // Kept at most half full, so that probes stay short.
        const size_t indexSize = m_index ? m_index->size() : 0;
        if (indexSize < count * 2)
            rebuildIndex(indexSize == 0 ? 128 : indexSize * 2);
        else
            indexInsert(uint32_t(count - 1));
    }
    return true;
}

bool NodeConnectionSet::Many::remove(const Record &record)
{
    const int found = find(record);
    if (found < 0)
        return false;
    const auto position = uint32_t(found);
    const auto last = uint32_t(m_records.size() - 1);
    if (m_index) {
        indexErase(indexSlotOf(position));
        // The last record moves into the gap: its index entry follows it.
        if (position != last)
            (*m_index)[indexSlotOf(last)] = position + 1;
    }
    if (position != last)
        m_records[int(position)] = m_records[int(last)];
    m_records.removeLast();
    if (size_t(m_records.size()) <= maxUnindexed / 2)
        m_index.reset();
    // A node that lost most of its records gives the memory back.
    if (m_records.capacity() > 64 && m_records.size() < m_records.capacity() / 4)
        m_records.squeeze();
    return true;
}

void NodeConnectionSet::Many::rebuildIndex(size_t capacity)
{
    if (!m_index)
        m_index = std::make_unique<std::vector<uint32_t>>();
    m_index->assign(capacity, 0);
    for (int i = 0; i < m_records.size(); ++i)
        indexInsert(uint32_t(i));
}

void NodeConnectionSet::Many::indexInsert(uint32_t position)
{
    std::vector<uint32_t> &index = *m_index;
    const size_t mask = index.size() - 1;
    size_t slot = hashOf(m_records[int(position)]) & mask;
    while (index[slot] != 0)
        slot = (slot + 1) & mask;
    index[slot] = position + 1;
}

size_t NodeConnectionSet::Many::indexSlotOf(uint32_t position) const
{
    const std::vector<uint32_t> &index = *m_index;
    const size_t mask = index.size() - 1;
    size_t slot = hashOf(m_records[int(position)]) & mask;
    while (index[slot] != position + 1)
        slot = (slot + 1) & mask;
    return slot;
}

void NodeConnectionSet::Many::indexErase(size_t slot)
{
    // Backward-shift deletion: later entries of the same probe run move up, so no tombstones remain.
    std::vector<uint32_t> &index = *m_index;
    const size_t mask = index.size() - 1;
    size_t hole = slot;
    for (size_t next = (hole + 1) & mask; index[next] != 0; next = (next + 1) & mask) {
        const size_t home = hashOf(m_records[int(index[next] - 1)]) & mask;
        // The entry may move into the hole when its home is not in the cyclic range (hole, next].
        const bool between = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
        if (!between) {
            index[hole] = index[next];
            hole = next;
        }
    }
    index[hole] = 0;
}

} // namespace Velto::Document
