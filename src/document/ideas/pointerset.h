#pragma once

#include <QtGlobal>

#include <vector>

namespace Velto::Document {

namespace PointerSlots {

// Fibonacci hashing: the high bits of the product spread pointers that differ in low bits only.
inline size_t slotOf(const void *item, int shift)
{
    return size_t((quint64(quintptr(item)) * Q_UINT64_C(0x9E3779B97F4A7C15)) >> shift);
}

// The capacity for at least `wanted` entries, a power of two of at least 16, and the shift that
// slotOf() takes for it.
inline size_t capacityFor(size_t wanted, int *shift)
{
    size_t capacity = 16;
    int bits = 4;
    while (capacity < wanted) {
        capacity *= 2;
        ++bits;
    }
    *shift = 64 - bits;
    return capacity;
}

} // namespace PointerSlots

// A set of pointers held in one array (open addressing with linear probing). The checks after each
// undo step walk a tree of thousands of nodes; a hash set allocates for every entry it holds, and the
// thousands of small blocks freed after each walk made the allocator slow for the step after.
template <typename T> class PointerSet
{
public:
    bool contains(const T *item) const
    {
        if (!item)
            return m_hasNull;
        if (m_count == 0)
            return false;
        for (size_t slot = slotOf(item);; slot = (slot + 1) & (m_slots.size() - 1)) {
            const T *held = m_slots[slot];
            if (held == item)
                return true;
            if (!held)
                return false;
        }
    }
    void insert(const T *item)
    {
        if (!item) {
            m_hasNull = true;
            return;
        }
        if ((m_count + 1) * 2 > m_slots.size())
            grow((m_count + 1) * 2);
        for (size_t slot = slotOf(item);; slot = (slot + 1) & (m_slots.size() - 1)) {
            const T *&held = m_slots[slot];
            if (held == item)
                return;
            if (!held) {
                held = item;
                ++m_count;
                return;
            }
        }
    }
    void reserve(int count)
    {
        if (count > 0 && size_t(count) * 2 > m_slots.size())
            grow(size_t(count) * 2);
    }
    int size() const { return int(m_count) + (m_hasNull ? 1 : 0); }
    bool isEmpty() const { return size() == 0; }
    void clear()
    {
        m_slots.clear();
        m_shift = 64;
        m_count = 0;
        m_hasNull = false;
    }

private:
    size_t slotOf(const T *item) const { return PointerSlots::slotOf(item, m_shift); }
    // Room for at least `wanted` entries.
    void grow(size_t wanted)
    {
        std::vector<const T *> old(PointerSlots::capacityFor(wanted, &m_shift), nullptr);
        old.swap(m_slots);
        m_count = 0;
        for (const T *item : old) {
            if (item)
                insert(item);
        }
    }

    std::vector<const T *> m_slots;
    int m_shift = 64;
    size_t m_count = 0;
    bool m_hasNull = false;
};

// A number for each of a set of pointers, held as PointerSet holds them: a pass that files each node
// of a large tree under its tree frees no block per node afterwards.
template <typename T> class PointerMap
{
public:
    // The number filed for item, or fallback.
    int value(const T *item, int fallback) const
    {
        if (!item || m_count == 0)
            return fallback;
        for (size_t slot = slotOf(item);; slot = (slot + 1) & (m_slots.size() - 1)) {
            const Slot &held = m_slots[slot];
            if (held.item == item)
                return held.value;
            if (!held.item)
                return fallback;
        }
    }
    // Files value for item, over any number filed before. A null item is not filed.
    void insert(const T *item, int value)
    {
        if (!item)
            return;
        if ((m_count + 1) * 2 > m_slots.size())
            grow((m_count + 1) * 2);
        for (size_t slot = slotOf(item);; slot = (slot + 1) & (m_slots.size() - 1)) {
            Slot &held = m_slots[slot];
            if (held.item == item) {
                held.value = value;
                return;
            }
            if (!held.item) {
                held = { item, value };
                ++m_count;
                return;
            }
        }
    }
    int size() const { return int(m_count); }

private:
    struct Slot
    {
        const T *item = nullptr;
        int value = 0;
    };
    size_t slotOf(const T *item) const { return PointerSlots::slotOf(item, m_shift); }
    void grow(size_t wanted)
    {
        std::vector<Slot> old(PointerSlots::capacityFor(wanted, &m_shift));
        old.swap(m_slots);
        m_count = 0;
        for (const Slot &held : old) {
            if (held.item)
                insert(held.item, held.value);
        }
    }

    std::vector<Slot> m_slots;
    int m_shift = 64;
    size_t m_count = 0;
};

} // namespace Velto::Document
