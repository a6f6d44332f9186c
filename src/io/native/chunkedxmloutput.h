#pragma once

#include <QLatin1String>
#include <QString>

#include <memory>

class QIODevice;
class QTextEncoder;

namespace Velto::Persistence {

class NativeFileLimits;

// The text a QXmlStreamWriter writes, passed on to a device as UTF-8 in large pieces. The stream writer
// writes a device a few characters at a time, each piece encoded and written on its own; into a string
// it writes far faster, and a string kept small stays in the cache where one that holds a whole map
// would be copied as it grows and encoded in one more pass over memory. Characters XML cannot hold
// are left out on the way.
class ChunkedXmlOutput
{
public:
    // Passing on more than `maxBytes` throws a Util::Exception with `tooLargeText`.
    ChunkedXmlOutput(QIODevice *device, qint64 maxBytes, QString tooLargeText);
    ~ChunkedXmlOutput();
    ChunkedXmlOutput(const ChunkedXmlOutput &) = delete;
    ChunkedXmlOutput &operator=(const ChunkedXmlOutput &) = delete;

    // The string for the stream writer; it starts with the XML declaration that names the encoding.
    QString *text() { return &m_text; }

    // Passes the text on once it is large; with `all`, whatever is there.
    void pass(bool all);

    // Each piece is checked against the bounds of a read before it is passed on.
    void checkWith(NativeFileLimits *limits) { m_limits = limits; }
    // The bytes passed on so far.
    qint64 written() const { return m_written; }

private:
    static constexpr int chunkSize = 256 * 1024;
    QIODevice *m_device;
    std::unique_ptr<QTextEncoder> m_encoder;
    QString m_text;
    qint64 m_written = 0;
    qint64 m_maxBytes;
    QString m_tooLargeText;
    NativeFileLimits *m_limits = nullptr;
};

// Appends ` name="value"` to the text a QXmlStreamWriter writes into, inside a start element it has
// opened, just as its writeAttribute() would: the same entities, and the characters it leaves out
// (controls other than tab, line feed and carriage return, U+FFFE and U+FFFF) left out. The stream
// writer builds a string per name and per value; a map's attributes are the larger part of a save.
void appendXmlAttribute(QString &text, QLatin1String name, const QString &value);

} // namespace Velto::Persistence
