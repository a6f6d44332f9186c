#include "foundation/gui/sharedlook.h"

#include <QHashFunctions>

#include <cstring>
#include <mutex>
#include <unordered_map>

namespace Velto::UIUtil {

namespace {

struct LookKey
{
    static constexpr int ColorBytes = 14;
    char bytes[sizeof(void *) + sizeof(uint) + 3 * ColorBytes + 2 * sizeof(int)];

    bool operator==(const LookKey &other) const { return std::memcmp(bytes, other.bytes, sizeof bytes) == 0; }
};

struct LookKeyHash
{
    size_t operator()(const LookKey &key) const { return qHashBits(key.bytes, sizeof key.bytes); }
};

LookKey lookKey(const LookValues &look)
{
    // A QColor is its spec and five 16-bit values, then padding; a QFont its shared data's pointer,
    // then its resolve mask.
    static_assert(sizeof(QColor) == 16 && sizeof(QFont) >= sizeof(void *) + sizeof(uint));
    LookKey key;
    char *at = key.bytes;
    std::memcpy(at, static_cast<const void *>(&look.font), sizeof(void *));
    at += sizeof(void *);
    const uint resolved = look.font.resolve();
    std::memcpy(at, &resolved, sizeof resolved);
    at += sizeof resolved;
    for (const QColor *color : { &look.fillColor, &look.textColor, &look.lineColor }) {
        std::memcpy(at, static_cast<const void *>(color), LookKey::ColorBytes);
        at += LookKey::ColorBytes;
    }
    std::memcpy(at, &look.lineWidth, sizeof(int));
    at += sizeof(int);
    std::memcpy(at, &look.fillStyle, sizeof(int));
    return key;
}

template <class Record> struct Looks
{
    std::mutex mutex;
    std::unordered_map<LookKey, const Record *, LookKeyHash> held;
};

// Never destroyed: holders may outlive static data at exit.
template <class Record> Looks<Record> &looks()
{
    static auto *all = new Looks<Record>();
    return *all;
}

} // namespace

SharedLook::SharedLook(const LookValues &values)
    : m_record(hold(values))
{ }

SharedLook::SharedLook(const SharedLook &other)
    : m_record(other.m_record)
{
    m_record->holders.fetch_add(1, std::memory_order_relaxed);
}

SharedLook &SharedLook::operator=(const SharedLook &other)
{
    if (m_record != other.m_record) {
        other.m_record->holders.fetch_add(1, std::memory_order_relaxed);
        release(m_record);
        m_record = other.m_record;
    }
    return *this;
}

SharedLook::~SharedLook()
{
    release(m_record);
}

const SharedLook::Record *SharedLook::hold(const LookValues &values)
{
    Looks<Record> &all = looks<Record>();
    const LookKey key = lookKey(values);
    const std::lock_guard<std::mutex> lock(all.mutex);
    auto found = all.held.find(key);
    if (found == all.held.end()) {
        auto *made = new Record;
        made->values = values;
        found = all.held.emplace(key, made).first;
    }
    found->second->holders.fetch_add(1, std::memory_order_relaxed);
    return found->second;
}

void SharedLook::release(const Record *record)
{
    Looks<Record> &all = looks<Record>();
    // Under the lock: a holder found in the table while its last holder lets go would be deleted under it.
    const std::lock_guard<std::mutex> lock(all.mutex);
    if (record->holders.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    all.held.erase(lookKey(record->values));
    delete record;
}

int SharedLook::heldCount()
{
    Looks<Record> &all = looks<Record>();
    const std::lock_guard<std::mutex> lock(all.mutex);
    return int(all.held.size());
}

} // namespace Velto::UIUtil
