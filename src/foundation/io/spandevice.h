#pragma once

#include <QIODevice>
#include <QVector>

namespace Velto::Util {

// A read-only sequential device that serves pieces of memory owned elsewhere, one after the other,
// without copying them first. A reader that reached the end goes on when a piece is added; this lets
// a stream parser read some parts of a buffer now and others later, or a made-up wrapper around a
// part, at the cost of the small chunks it reads.
class SpanDevice : public QIODevice
{
public:
    SpanDevice() = default;

    // Serves the `size` bytes at `data` after those added before; they must outlive the reading.
    void append(const char *data, qint64 size);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    struct Span
    {
        const char *data;
        qint64 size;
    };
    QVector<Span> m_spans;
    int m_span = 0;
    qint64 m_offset = 0;
    qint64 m_available = 0;
};

} // namespace Velto::Util
