/*
 * Holds a picture as encoded bytes and decodes it when its pixels are first wanted. Having bytes
 * stored is what marks a picture as pending; decoding empties them and leaves only the image. A
 * pending picture can also be written out again as text without being decoded.
 */
#include "foundation/gui/deferredimage.h"

#include "foundation/text/decodebudget.h"
#include "foundation/text/valuetext.h"

#include <QBuffer>
#include <QImageReader>

namespace Velto::UIUtil {

DeferredImage DeferredImage::fromEncoded(const QByteArray &bytes, const QByteArray &format)
{
    DeferredImage result;
    QBuffer buffer;
    buffer.setData(bytes);
    if (!bytes.isEmpty() && buffer.open(QIODevice::ReadOnly)) {
        // The header alone: reading it costs little next to the pixels.
        const QSize size = QImageReader(&buffer, format).size();
        // Widened before multiplying, as 100000 x 100000 would overflow an int. The charge counts
        // four bytes a pixel, so 1000 x 500 costs 2000000.
        if (!size.isEmpty() && qint64(size.width()) * size.height() <= maxImagePixels) {
            // Paid now, while the read that holds the picture runs: the decode may come much later.
            DecodeBudget::charge(qint64(size.width()) * size.height() * 4);
            result.m_encoded = bytes;
            result.m_format = format;
            result.m_pendingSize = size;
            return result;
        }
    }
    result.m_image = bytesToImage(bytes, QString::fromLatin1(format));
    return result;
}

DeferredImage DeferredImage::fromCompressedBase64(const QString &text, const QByteArray &format)
{
    const QByteArray compressed = QByteArray::fromBase64(text.toLatin1());
    const QByteArray bytes = uncompressBytes(compressed);
    // The header can only be read from the inflated bytes; the compressed ones replace them
    // afterwards if smaller, with the flag telling later readers to inflate.
    DeferredImage result = fromEncoded(bytes, format);
    if (result.isPending() && compressed.size() < bytes.size()) {
        result.m_encoded = compressed;
        result.m_compressed = true;
    }
    return result;
}

bool DeferredImage::isPendingIn(const QByteArray &format) const
{
    // Case is ignored, so "PNG" matches "png".
    return isPending() && qstricmp(m_format.constData(), format.constData()) == 0;
}

QString DeferredImage::pendingCompressedBase64(const QByteArray &format) const
{
    if (!isPendingIn(format))
        return QString();
    // The quickest level, as a picture encoded for a save is compressed.
    return QString::fromLatin1((m_compressed ? m_encoded : qCompress(m_encoded, 1)).toBase64());
}

QImage DeferredImage::image() const
{
    if (!m_encoded.isEmpty()) {
        // Lives to the end of the block and so spans the decode, which fromEncoded has already
        // charged.
        const DecodeBudget::Pause paidOnRead;
        m_image = bytesToImage(
            m_compressed ? uncompressBytes(m_encoded) : m_encoded, QString::fromLatin1(m_format));
        // The bytes go even if decoding failed, so it is not tried again on later calls.
        m_encoded = QByteArray();
        m_format = QByteArray();
        m_compressed = false;
    }
    return m_image;
}

} // namespace Velto::UIUtil
