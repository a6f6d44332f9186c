#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace Velto::Persistence {

// A read position over big-endian bytes held in memory. Reads past the end give zero bytes and move
// the position on, so a file cut short reads as if padded; callers compare lengths from the file
// with remaining() before they trust them.
class InspirationBytes
{
public:
    explicit InspirationBytes(const QByteArray &bytes, qint64 start = 0)
        : m_bytes(bytes)
        , m_pos(start)
    { }

    qint64 pos() const { return m_pos; }
    qint64 size() const { return m_bytes.size(); }
    bool atEnd() const { return m_pos >= m_bytes.size(); }
    qint64 remaining() const { return atEnd() ? 0 : m_bytes.size() - m_pos; }
    void seek(qint64 pos) { m_pos = pos; }
    void skip(qint64 count) { m_pos += qMax<qint64>(count, 0); }

    quint8 byteAt(qint64 at) const
    {
        return at >= 0 && at < m_bytes.size() ? quint8(m_bytes.at(int(at))) : 0;
    }
    quint8 u8() { return byteAt(m_pos++); }
    qint8 s8() { return qint8(u8()); }
    quint16 u16()
    {
        const quint16 high = u8();
        return quint16((high << 8) | u8());
    }
    qint16 s16() { return qint16(u16()); }
    qint32 s32()
    {
        const quint32 high = u16();
        return qint32((high << 16) | u16());
    }
    // Count bytes (count at most remaining() plus padding the caller allows); missing ones are zero.
    QByteArray bytes(qint64 count)
    {
        if (count <= 0)
            return QByteArray();
        QByteArray out(int(count), '\0');
        const qint64 available = qBound<qint64>(0, m_bytes.size() - m_pos, count);
        if (available > 0)
            memcpy(out.data(), m_bytes.constData() + m_pos, size_t(available));
        m_pos += count;
        return out;
    }

private:
    const QByteArray &m_bytes;
    qint64 m_pos;
};

} // namespace Velto::Persistence
