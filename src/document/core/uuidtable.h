#pragma once

#include <QHashFunctions>
#include <QUuid>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace Velto::Document {

// A map from ids to small values in one flat array (open addressing, linear probing): one
// allocation however many ids it holds, and a lookup reads one or two neighbouring slots instead of
// a chain of nodes allocated one by one, which a read of many thousand nodes feels as cache misses.
// Entries are added, replaced and taken out one by one; the array shrinks only when cleared.
template <typename T> class UuidTable
{
public:
    int size() const { return m_size; }
    void clear()
    {
        m_slots.clear();
        m_size = 0;
        m_hasNull = false;
    }

    // Adds the entry unless `id` has one; answers whether it was added.
    bool insertNew(const QUuid &id, const T &value)
    {
        if (isNullId(id)) {
            if (m_hasNull)
                return false;
            m_hasNull = true;
            m_nullValue = value;
            ++m_size;
            return true;
        }
        // At most three quarters full, so that probes stay short; grown by half, so that a large
        // table does not stand mostly empty.
        if (std::size_t(m_size + 1) * 4 > m_slots.size() * 3)
            rehash(std::max<std::size_t>(16, m_slots.size() * 3 / 2));
        Slot &slot = m_slots[probe(id)];
        if (!isNullId(slot.id))
            return false;
        slot.id = id;
        slot.value = value;
        ++m_size;
        return true;
    }

    // The entry of `id` holds `value` from now on, made when there was none.
    void assign(const QUuid &id, const T &value)
    {
        if (!insertNew(id, value))
            *const_cast<T *>(find(id)) = value;
    }

    // Takes the entry of `id` out and answers its value; the default value when there was none.
    T take(const QUuid &id)
    {
        if (isNullId(id)) {
            if (!m_hasNull)
                return T {};
            m_hasNull = false;
            --m_size;
            return std::exchange(m_nullValue, T {});
        }
        if (m_slots.empty())
            return T {};
        std::size_t hole = probe(id);
        if (isNullId(m_slots[hole].id))
            return T {};
        const T value = std::exchange(m_slots[hole].value, T {});
        m_slots[hole].id = QUuid();
        --m_size;
        // The entries after the hole, up to the next free slot, move back into it when their probe
        // passes it, so that no probe ends early on the freed slot.
        const std::size_t count = m_slots.size();
        for (std::size_t j = hole + 1 == count ? 0 : hole + 1; !isNullId(m_slots[j].id);
             j = j + 1 == count ? 0 : j + 1) {
            const std::size_t home = homeOf(m_slots[j].id);
            const bool passesHole = hole <= j ? (home <= hole || home > j) : (home <= hole && home > j);
            if (passesHole) {
                std::swap(m_slots[hole], m_slots[j]);
                hole = j;
            }
        }
        return value;
    }

    // Null when `id` has no entry.
    const T *find(const QUuid &id) const
    {
        if (isNullId(id))
            return m_hasNull ? &m_nullValue : nullptr;
        if (m_slots.empty())
            return nullptr;
        const Slot &slot = m_slots[probe(id)];
        return isNullId(slot.id) ? nullptr : &slot.value;
    }
    bool contains(const QUuid &id) const { return find(id) != nullptr; }
    T value(const QUuid &id, const T &absent) const
    {
        const T *found = find(id);
        return found ? *found : absent;
    }

    // Room for `count` entries in all without growing.
    void reserve(int count)
    {
        const std::size_t needed = std::size_t(count) * 4 / 3 + 1;
        if (needed > m_slots.size())
            rehash(std::max<std::size_t>(16, needed));
    }

private:
    // A null id marks a free slot; the null id's own entry is kept beside the array.
    struct Slot
    {
        QUuid id;
        T value {};
    };

    // Whether `id` is the null id, which also marks a free slot. QUuid::isNull is no inline
    // function, and a probe asks this of every slot it passes.
    static bool isNullId(const QUuid &id)
    {
        static_assert(sizeof(QUuid) == 2 * sizeof(quint64), "an id is two words");
        quint64 words[2];
        std::memcpy(words, &id, sizeof words);
        return (words[0] | words[1]) == 0;
    }

    // Where the probe for `id` starts.
    std::size_t homeOf(const QUuid &id) const
    {
        // Mixed over all bits (ids made in sequence differ in few), then scaled to the table's size.
        const quint64 mixed = (quint64(qHash(id)) * 0x9E3779B97F4A7C15ull) >> 32;
        return std::size_t((mixed * m_slots.size()) >> 32);
    }

    // The slot holding `id`, or the free slot where it would go.
    std::size_t probe(const QUuid &id) const
    {
        std::size_t i = homeOf(id);
        while (!isNullId(m_slots[i].id) && m_slots[i].id != id) {
            if (++i == m_slots.size())
                i = 0;
        }
        return i;
    }

    void rehash(std::size_t capacity)
    {
        std::vector<Slot> old(capacity);
        old.swap(m_slots);
        for (const Slot &slot : old) {
            if (!isNullId(slot.id))
                m_slots[probe(slot.id)] = slot;
        }
    }

    std::vector<Slot> m_slots;
    int m_size = 0;
    bool m_hasNull = false;
    T m_nullValue {};
};

} // namespace Velto::Document
