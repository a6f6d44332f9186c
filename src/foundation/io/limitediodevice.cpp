#include "foundation/io/limitediodevice.h"

#include <algorithm>

namespace Velto::Util {

LimitedIODevice::LimitedIODevice(QIODevice *device, qint64 start, qint64 length)
    : m_underlyingDevice(device)
    , m_start(std::max<qint64>(start, 0))
    , m_length(std::max<qint64>(length, 0))
{
    if (m_underlyingDevice)
        m_underlyingDevice->seek(m_start);
    open(QIODevice::ReadOnly);
}

bool LimitedIODevice::open(OpenMode mode)
{
    if ((mode & QIODevice::ReadOnly) && m_underlyingDevice)
        m_underlyingDevice->seek(m_start);
    // Unbuffered: our position must be the position in the underlying window at all times.
    setOpenMode(QIODevice::ReadOnly | QIODevice::Unbuffered);
    return true;
}

void LimitedIODevice::close()
{ }

bool LimitedIODevice::isSequential() const
{
    return m_underlyingDevice ? m_underlyingDevice->isSequential() : true;
}

qint64 LimitedIODevice::size() const
{
    return m_length;
}

bool LimitedIODevice::seek(qint64 pos)
{
    if (!m_underlyingDevice)
        return false;
    pos = std::clamp<qint64>(pos, 0, m_length);
    const bool ok = m_underlyingDevice->seek(m_start + pos);
    if (ok)
        QIODevice::seek(pos);
    return ok;
}

qint64 LimitedIODevice::bytesAvailable() const
{
    // Unbuffered, so nothing is held in our own buffer.
    return std::max<qint64>(m_length - pos(), 0);
}

qint64 LimitedIODevice::readData(char *data, qint64 maxlen)
{
    if (!m_underlyingDevice)
        return -1;
    const qint64 current = pos();
    maxlen = std::min(maxlen, m_length - current);
    if (maxlen <= 0)
        return 0;
    // Another reader may have moved the underlying device since our last read.
    if (!m_underlyingDevice->isSequential() && m_underlyingDevice->pos() != m_start + current
        && !m_underlyingDevice->seek(m_start + current))
        return -1;
    return m_underlyingDevice->read(data, maxlen);
}

qint64 LimitedIODevice::writeData(const char *, qint64)
{
    return -1;
}

} // namespace Velto::Util
