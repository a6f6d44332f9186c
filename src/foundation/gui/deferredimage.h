#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace Velto::UIUtil {

// A picture read from a document, kept as the encoded bytes it came in until its pixels are first
// asked for: a document may hold many pictures and shows few of them at a time, and the bytes are
// much smaller than the pixels. Once decoded, the image is kept and the bytes are let go. Like the
// nodes that hold it, it belongs to one thread.
class DeferredImage
{
public:
    DeferredImage() = default;
    explicit DeferredImage(const QImage &image)
        : m_image(image)
    { }

    // Bytes of an image file in format. Only bytes whose header names a picture of acceptable size
    // wait; anything else is decoded at once, so that it is refused (and warned about) while it is read.
    static DeferredImage fromEncoded(const QByteArray &bytes, const QByteArray &format);
    // The same bytes as a document stores them, compressed in base64 text. While they wait they are
    // kept compressed when that is smaller, and inflated again when first decoded.
    static DeferredImage fromCompressedBase64(const QString &text, const QByteArray &format);

    // Decodes on the first call; null when there is no picture or the bytes do not decode.
    QImage image() const;
    // True while the bytes wait to be decoded.
    bool isPending() const { return !m_encoded.isEmpty(); }
    // The size the bytes' header names while they wait, else an invalid size.
    QSize pendingSize() const { return isPending() ? m_pendingSize : QSize(); }
    // While the bytes wait and are of format: the compressed base64 text of them, as a document stores
    // a picture, made without decoding it. Empty otherwise.
    QString pendingCompressedBase64(const QByteArray &format) const;
    // Whether the bytes wait and are of format.
    bool isPendingIn(const QByteArray &format) const;

private:
    mutable QImage m_image;
    mutable QByteArray m_encoded;
    mutable QByteArray m_format;
    QSize m_pendingSize;
    // The waiting bytes are compressed.
    mutable bool m_compressed = false;
};

} // namespace Velto::UIUtil
