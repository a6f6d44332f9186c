#include "foundation/gui/sharedrecord.h"

#include <QHashFunctions>

namespace Velto::UIUtil {

void RecordKey::addFont(const QFont &font)
{
    // A QFont is its shared data's pointer, then its resolve mask.
    static_assert(sizeof(QFont) >= sizeof(void *) + sizeof(uint));
    append(static_cast<const void *>(&font), sizeof(void *));
    add(font.resolve());
}

void RecordKey::addColor(const QColor &color)
{
    // A QColor is its spec and five 16-bit values, then padding.
    static_assert(sizeof(QColor) == 16);
    append(static_cast<const void *>(&color), 14);
}

size_t RecordKey::hash() const
{
    return qHashBits(m_bytes, size_t(m_size));
}

void RecordKey::append(const void *from, size_t size)
{
    Q_ASSERT(m_size + size <= sizeof m_bytes);
    std::memcpy(m_bytes + m_size, from, size);
    m_size += int(size);
}

} // namespace Velto::UIUtil
