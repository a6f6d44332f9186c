#pragma once

#include <QColor>
#include <QFont>

#include <atomic>
#include <cstring>
#include <mutex>
#include <type_traits>
#include <unordered_map>

namespace Velto::UIUtil {

// The bytes that tell two sets of values apart to the bit: QFont and QColor compare some loosely, so
// a font counts by its shared data and resolve mask, a colour by its spec and values.
class RecordKey
{
public:
    void addFont(const QFont &font);
    void addColor(const QColor &color);
    template <class T> void add(const T &value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        append(&value, sizeof value);
    }

    bool operator==(const RecordKey &other) const
    {
        return m_size == other.m_size && std::memcmp(m_bytes, other.m_bytes, size_t(m_size)) == 0;
    }
    size_t hash() const;

private:
    void append(const void *from, size_t size);

    char m_bytes[64];
    int m_size = 0;
};

struct RecordKeyHash
{
    size_t operator()(const RecordKey &key) const { return key.hash(); }
};

// A record made once for every holder of the same inputs and freed with its last holder: the ideas and
// links of a map, and their items, mostly draw their style's looks, and a copy apiece costs each of them.
// Record is made from its inputs (`explicit Record(const Record::Inputs &)`), keeps them as `inputs`,
// and the inputs give their key (`RecordKey key() const`). Holders may live on any thread.
template <class Record> class SharedRecord
{
public:
    using Inputs = typename Record::Inputs;

    explicit SharedRecord(const Inputs &inputs)
        : m_entry(hold(inputs))
    { }
    SharedRecord(const SharedRecord &other)
        : m_entry(other.m_entry)
    {
        m_entry->holders.fetch_add(1, std::memory_order_relaxed);
    }
    SharedRecord &operator=(const SharedRecord &other)
    {
        if (m_entry != other.m_entry) {
            other.m_entry->holders.fetch_add(1, std::memory_order_relaxed);
            const Entry *previous = m_entry;
            m_entry = other.m_entry;
            release(previous);
        }
        return *this;
    }
    ~SharedRecord() { release(m_entry); }

    const Record &record() const { return m_entry->record; }
    const Record *operator->() const { return &m_entry->record; }
    bool sharesWith(const SharedRecord &other) const { return m_entry == other.m_entry; }

    // The number of different records held, for tests.
    static int heldCount()
    {
        Table &all = table();
        const std::lock_guard<std::mutex> lock(all.mutex);
        return int(all.held.size());
    }

private:
    struct Entry
    {
        explicit Entry(const Inputs &inputs)
            : record(inputs)
            , key(inputs.key())
        { }
        Record record;
        RecordKey key;
        mutable std::atomic<int> holders { 0 };
    };
    struct Table
    {
        std::mutex mutex;
        std::unordered_map<RecordKey, const Entry *, RecordKeyHash> held;
    };
    // Never destroyed: holders may outlive static data at exit.
    static Table &table()
    {
        static auto *all = new Table();
        return *all;
    }
    static const Entry *hold(const Inputs &inputs)
    {
        Table &all = table();
        const RecordKey key = inputs.key();
        const std::lock_guard<std::mutex> lock(all.mutex);
        auto found = all.held.find(key);
        if (found == all.held.end())
            found = all.held.emplace(key, new Entry(inputs)).first;
        found->second->holders.fetch_add(1, std::memory_order_relaxed);
        return found->second;
    }
    static void release(const Entry *entry)
    {
        Table &all = table();
        // Under the lock: an entry found in the table while its last holder lets go would be deleted
        // under the finder.
        const std::lock_guard<std::mutex> lock(all.mutex);
        if (entry->holders.fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
        all.held.erase(entry->key);
        delete entry;
    }

    const Entry *m_entry;
};

} // namespace Velto::UIUtil
