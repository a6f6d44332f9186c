// Text forms of bytes: base-36 byte lists, compressed Base64 and embedded images.

#include "foundation/text/decodebudget.h"
#include "foundation/text/valuetext.h"
#include "foundation/text/valuetext_p.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <cstdio>
#include <zlib.h>

namespace Velto::UIUtil {

using namespace ValueTextDetail;

namespace {

// Inflates qCompress framing with hard limits, so damaged or hostile data can neither make us
// allocate what it merely claims nor expand past what it claims.
QByteArray inflateFramed(const QByteArray &data)
{
    if (data.size() < 4)
        return QByteArray();
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const quint32 claimed = (quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8)
        | quint32(bytes[3]);
    const qint64 streamSize = data.size() - 4;
    // Deflate cannot expand by more than about 1032 to 1.
    const qint64 possible = streamSize * 1032 + 1024;
    if (claimed > quint32(maxUncompressedSize) || qint64(claimed) > possible || streamSize == 0)
        return QByteArray();
    DecodeBudget::charge(claimed);

    QByteArray out;
    out.resize(int(claimed));
    z_stream zs {};
    if (inflateInit(&zs) != Z_OK)
        return QByteArray();
    zs.next_in = const_cast<Bytef *>(bytes + 4);
    zs.avail_in = uInt(streamSize);
    qint64 produced = 0;
    int rc = Z_OK;
    char spill[4096];
    while (rc == Z_OK) {
        if (produced < out.size()) {
            zs.next_out = reinterpret_cast<Bytef *>(out.data() + produced);
            zs.avail_out = uInt(out.size() - produced);
        } else {
            // More data than claimed: accept only within the limits, one chunk at a time.
            zs.next_out = reinterpret_cast<Bytef *>(spill);
            zs.avail_out = sizeof spill;
        }
        const uInt before = zs.avail_out;
        Bytef *start = zs.next_out;
        rc = inflate(&zs, Z_NO_FLUSH);
        const qint64 got = before - zs.avail_out;
        if (start == reinterpret_cast<Bytef *>(spill) && got > 0) {
            if (produced + got > maxUncompressedSize || produced + got > possible) {
                rc = Z_MEM_ERROR;
                break;
            }
            out.append(spill, int(got));
        }
        produced += got;
        if (rc == Z_BUF_ERROR && zs.avail_in == 0)
            break; // truncated stream
        if (rc == Z_BUF_ERROR)
            rc = Z_OK;
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END)
        return QByteArray();
    out.resize(int(produced));
    return out;
}

} // namespace

QImage bytesToImage(const QByteArray &bytes, const QString &format)
{
    if (bytes.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer, format.toLatin1());
    // Images come from documents: a few bytes may claim a picture of gigabytes. Refuse those before
    // anything is decoded.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > maxImagePixels) {
        qWarning("Refused an embedded image of %dx%d pixels", size.width(), size.height());
        return QImage();
    }
    if (size.isValid())
        DecodeBudget::charge(qint64(size.width()) * size.height() * 4);
    return reader.read();
}

QString bytesToBase36List(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size() * 3);
    for (int i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            out += comma;
        out += QString::number(uchar(bytes.at(i)), 36);
        if (i > 0 && i % 40 == 0)
            out += QLatin1Char('\n');
    }
    return out;
}

quint16 parseByteDigits(const QByteArray &text, int base)
{
    quint16 value = 0;
    for (const char c : text) {
        const uchar u = uchar(c);
        int digit;
        if (u < '0' || u >= 128)
            continue;
        if (u <= '9')
            digit = u - '0';
        else if (u >= 'a' && u <= 'z')
            digit = u - 'a' + 10;
        else if (u >= 'A' && u <= 'Z')
            digit = u - 'A' + 10;
        else
            continue;
        value = quint16(value * base + digit);
    }
    return value;
}

QByteArray base36ListToBytes(const QString &text)
{
    const QStringList parts = text.split(comma, Qt::SkipEmptyParts);
    QByteArray result(parts.size(), '\0');
    if (parts.isEmpty())
        return result;
    if (parts.first().startsWith(QLatin1Char('#'))) {
        CLocaleScope scope;
        for (int i = 0; i < parts.size(); ++i) {
            unsigned int v = 0;
            std::sscanf(parts.at(i).toLatin1().constData(), "#%02x", &v);
            result[i] = char(v & 0xff);
        }
    } else {
        for (int i = 0; i < parts.size(); ++i)
            result[i] = char(parseByteDigits(parts.at(i).toLatin1(), 36) & 0xff);
    }
    return result;
}

QString byteArrayToCompressedBase64(const QByteArray &bytes)
{
    return QString::fromLatin1(qCompress(bytes).toBase64());
}

QByteArray compressedBase64ToByteArray(const QString &text)
{
    return inflateFramed(QByteArray::fromBase64(text.toLatin1()));
}

QByteArray compressBytes(const QByteArray &bytes, int level)
{
    return qCompress(bytes, level);
}

QByteArray uncompressBytes(const QByteArray &bytes)
{
    return inflateFramed(bytes);
}

namespace {

// A new QImageWriter looks its handler up among all the image plug-ins, reading each one's metadata:
// that costs far more than encoding a small picture, and a save writes every picture of a document.
// The two formats documents write keep one writer each per thread, whose handler is made once and
// whose buffer is emptied between pictures. Their handlers keep no state from one picture to the next.
class ReusedImageWriter
{
public:
    explicit ReusedImageWriter(const QByteArray &format)
    {
        m_buffer.setBuffer(&m_bytes);
        m_buffer.open(QIODevice::WriteOnly);
        m_writer.setDevice(&m_buffer);
        m_writer.setFormat(format);
    }

    bool write(const QImage &image, int compression, QByteArray &out)
    {
        m_bytes.clear();
        m_buffer.seek(0);
        m_writer.setCompression(compression);
        const bool written = m_writer.write(image);
        if (written)
            out = m_bytes;
        // The picture's bytes go with `out`; the next picture starts on an empty array.
        m_bytes = QByteArray();
        m_buffer.seek(0);
        return written;
    }

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
    QImageWriter m_writer;
};

ReusedImageWriter *reusedImageWriter(const QString &format)
{
    if (format.compare(QLatin1String("PNG"), Qt::CaseInsensitive) == 0) {
        thread_local ReusedImageWriter png("png");
        return &png;
    }
    if (format.compare(QLatin1String("JPEG"), Qt::CaseInsensitive) == 0
        || format.compare(QLatin1String("JPG"), Qt::CaseInsensitive) == 0) {
        thread_local ReusedImageWriter jpeg("jpeg");
        return &jpeg;
    }
    return nullptr;
}

} // namespace

// `compression` is the writer's compression option (-1 for its default).
void imageToByteArray(const QImage &image, const QString &format, QByteArray &out, int compression)
{
    if (ReusedImageWriter *writer = reusedImageWriter(format)) {
        writer->write(image, compression, out);
        return;
    }
    QByteArray written;
    QBuffer buffer(&written);
    if (!buffer.open(QIODevice::WriteOnly))
        return;
    QImageWriter writer(&buffer, format.toLatin1());
    if (compression >= 0)
        writer.setCompression(compression);
    if (writer.write(image))
        out = written;
}

void imageToByteArray(const QImage &image, const QString &format, QByteArray &out)
{
    imageToByteArray(image, format, out, -1);
}

QString imageToCompressedBase64(const QImage &image, const QString &format)
{
    if (image.isNull())
        return QString();
    // Documents write every picture on each save. PNG's quickest level costs little in size and
    // much less time than its default; and the z64 wrapper gains next to nothing on bytes PNG or
    // JPEG has compressed already, so it takes its quickest level too.
    const bool compressed = format.compare(QLatin1String("PNG"), Qt::CaseInsensitive) == 0
        || format.compare(QLatin1String("JPEG"), Qt::CaseInsensitive) == 0
        || format.compare(QLatin1String("JPG"), Qt::CaseInsensitive) == 0;
    const bool png = format.compare(QLatin1String("PNG"), Qt::CaseInsensitive) == 0;
    QByteArray bytes;
    imageToByteArray(image, format, bytes, png ? 1 : -1);
    return QString::fromLatin1(qCompress(bytes, compressed ? 1 : -1).toBase64());
}

QString imageToCompressedBase64(const QImage *image, const QString &format)
{
    if (!image)
        return QString();
    return imageToCompressedBase64(*image, format);
}

QImage base64ToImage(const QString &text, const QString &format)
{
    return bytesToImage(QByteArray::fromBase64(text.toLatin1()), format);
}

QImage compressedBase64ToImage(const QString &text, const QString &format)
{
    return bytesToImage(compressedBase64ToByteArray(text), format);
}

QImage byteListToImage(const QString &text, const QString &format)
{
    const QByteArray bytes = format == QLatin1String("XPM") ? text.toLatin1() : base36ListToBytes(text);
    return bytesToImage(bytes, format);
}

} // namespace Velto::UIUtil
