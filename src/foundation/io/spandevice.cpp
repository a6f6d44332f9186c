/*
 * Presents separate memory blocks as one continuous stream, read in the order they were appended.
 * Just the pointers are kept, so each block must stay valid until it has been read.
 */
#include "foundation/io/spandevice.h"

#include <cstring>

namespace Velto::Util {

void SpanDevice::append(const char *data, qint64 size)
{
    if (size <= 0)
        return;
    m_spans.append(Span { data, size });
    m_available += size;
}

qint64 SpanDevice::bytesAvailable() const
{
    return m_available + QIODevice::bytesAvailable();
}

qint64 SpanDevice::readData(char *data, qint64 maxSize)
{
    qint64 read = 0;
    // With blocks of 3 and 5 bytes, a read of 4 copies 3 + 1 and leaves m_span and m_offset at 1.
    while (read < maxSize && m_span < m_spans.size()) {
        const Span &span = m_spans.at(m_span);
        const qint64 count = qMin(maxSize - read, span.size - m_offset);
        memcpy(data + read, span.data + m_offset, size_t(count));
        read += count;
        m_offset += count;
        if (m_offset == span.size) {
            ++m_span;
            m_offset = 0;
        }
    }
    m_available -= read;
    return read;
}

} // namespace Velto::Util
