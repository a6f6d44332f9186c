#include "io/native/chunkedxmloutput.h"

#include "foundation/kernel/exception.h"
#include "foundation/text/textutils.h"
#include "io/native/nativefilelimits.h"

#include <QIODevice>
#include <QTextCodec>

namespace Velto::Persistence {

ChunkedXmlOutput::ChunkedXmlOutput(QIODevice *device, qint64 maxBytes, QString tooLargeText)
    : m_device(device)
    // Kept across pieces, so that a surrogate pair split between two pieces is encoded whole.
    , m_encoder(QTextCodec::codecForName("UTF-8")->makeEncoder(QTextCodec::IgnoreHeader))
    , m_maxBytes(maxBytes)
    , m_tooLargeText(std::move(tooLargeText))
{
    // What the stream writer's writeStartDocument() writes to a device; on a string it would leave
    // out the encoding.
    m_text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    m_text.reserve(chunkSize + chunkSize / 4);
}

ChunkedXmlOutput::~ChunkedXmlOutput() = default;

void ChunkedXmlOutput::pass(bool all)
{
    if (m_text.isEmpty() || (!all && m_text.size() < chunkSize))
        return;
    // A character XML cannot hold would make text no reader opens; it is left out. A pair of
    // surrogates split between pieces is kept whole for the next one.
    QString held;
    if (!all && QChar(m_text.back()).isHighSurrogate()) {
        held = m_text.back();
        m_text.chop(1);
    }
    Util::removeNonXmlCharacters(m_text);
    if (m_limits)
        m_limits->checkWritten(m_text);
    const QByteArray bytes = m_encoder->fromUnicode(m_text);
    m_written += bytes.size();
    if (m_written > m_maxBytes)
        throw Util::Exception(m_tooLargeText);
    // A failed write is left to the device: a save file remembers it and refuses to commit.
    m_device->write(bytes);
    // Kept at its capacity for the next piece.
    m_text.resize(0);
    m_text.append(held);
}

void appendXmlAttribute(QString &text, QLatin1String name, const QString &value)
{
    text += QLatin1Char(' ');
    text += name;
    text += QLatin1String("=\"");
    const QChar *plain = value.constData();
    const QChar *end = plain + value.size();
    for (const QChar *at = plain; at != end; ++at) {
        const ushort c = at->unicode();
        const char *entity = nullptr;
        switch (c) {
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        case '&':
            entity = "&amp;";
            break;
        case '"':
            entity = "&quot;";
            break;
        case '\t':
            entity = "&#9;";
            break;
        case '\n':
            entity = "&#10;";
            break;
        case '\r':
            entity = "&#13;";
            break;
        default:
            if (c >= 0x20 && c < 0xfffe)
                continue;
            // Left out.
            break;
        }
        text.append(plain, int(at - plain));
        if (entity)
            text += QLatin1String(entity);
        plain = at + 1;
    }
    text.append(plain, int(end - plain));
    text += QLatin1Char('"');
}

} // namespace Velto::Persistence
