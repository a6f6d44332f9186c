/*
 * Decodes pictures from resource or file paths, stretches them to a size, and keeps named ones for
 * reuse. PicturesOnDemand holds each name either as a path still to be decoded or as a ready
 * picture, and picture() moves it from the first state to the second. Decoding runs through
 * pictureAt(), which shares results by path, and readResourcePicture().
 */
#include "icons/resourcepicture.h"

#include "icons/icondatabase.h"

#include <QBuffer>
#include <QDebug>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QResource>

namespace Velto {
namespace IconDB {

namespace {

QImage readWith(QIODevice *device, const QByteArray &format)
{
    QImageReader reader(device, format);
    // With the format known, only its own reader is asked. Otherwise every image plug-in is asked
    // first, and each such question reads the meta data of every static plug-in anew: thousands of
    // pictures at start-up pay more for that than for their decoding.
    reader.setAutoDetectImageFormat(format.isEmpty());
    QImage image;
    // Failure always comes back as a null image, which readPictureBytes tests to decide on its
    // second attempt.
    if (!reader.read(&image))
        return QImage();
    return image;
}

} // namespace

QImage readPictureBytes(const QByteArray &bytes, const QString &path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    // ":/Images/Velto_Document.gif" gives "gif". Without a dot the suffix is empty and readWith
    // detects the format itself.
    const QByteArray suffix = dot >= 0 ? path.mid(dot + 1).toLatin1().toLower() : QByteArray();
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImage image = readWith(&buffer, suffix);
    // With an empty suffix the first attempt already detected the format, so a second would gain
    // nothing.
    if (image.isNull() && !suffix.isEmpty()) {
        // A picture whose bytes are not of its suffix's format: let the reader look at them.
        buffer.seek(0);
        image = readWith(&buffer, QByteArray());
    }
    return image;
}

QImage readResourcePicture(const QString &path)
{
    const QResource resource(path);
    if (resource.isValid() && resource.data() && resource.size() > 0
        && resource.compressionAlgorithm() == QResource::NoCompression) {
        // fromRawData does not copy, so the array is valid only while the resource's bytes are; it
        // is used just for this call.
        return readPictureBytes(
            QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), int(resource.size())),
            path);
    }
    // Compressed resources and ordinary files come here, as their bytes cannot be handed over
    // directly.
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

QPixmap stretchedPicture(const QPixmap &picture, const QSize &size)
{
    if (picture.isNull() || picture.size() == size)
        return picture;
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// The icon is chosen by width alone: for 48 by 32, the one for 48 is requested and then stretched.
// The fallback runs only when both earlier sources give null.
QPixmap pictureAtSize(
    const QPixmap &stored, const QString &name, const QSize &size, const std::function<QPixmap()> &fallback)
{
    if (!stored.isNull())
        return stretchedPicture(stored, size);
    if (IconDatabase *icons = IconDatabase::instance()) {
        const QPixmap icon = icons->pixmapByTableName(name, size.width());
        if (!icon.isNull())
            return stretchedPicture(icon, size);
    }
    return stretchedPicture(fallback(), size);
}

// Only the pointer is kept, so the text must outlive this object, as a string literal does.
PicturesOnDemand::PicturesOnDemand(const char *missingNote)
    : m_missingNote(missingNote)
{ }

void PicturesOnDemand::addPath(const QString &name, const QString &path)
{
    // A name stands in one hash at a time. picture() looks at m_ready first, so an old entry there
    // would hide the new path.
    m_ready.remove(name);
    m_pending.insert(name, path);
}

void PicturesOnDemand::insert(const QString &name, const QPixmap &picture)
{
    m_pending.remove(name);
    m_ready.insert(name, picture);
}

bool PicturesOnDemand::contains(const QString &name) const
{
    return m_ready.contains(name) || m_pending.contains(name);
}

QPixmap PicturesOnDemand::picture(const QString &name)
{
    const auto ready = m_ready.constFind(name);
    if (ready != m_ready.constEnd())
        return ready.value();
    const auto pending = m_pending.constFind(name);
    if (pending == m_pending.constEnd())
        return QPixmap();
    const QPixmap picture = pictureAt(pending.value());
    // A large picture leaves its name pending, so contains() stays true and the next request
    // decodes it again.
    if (!isKept(picture))
        return picture;
    m_pending.erase(pending);
    m_ready.insert(name, picture);
    return picture;
}

QPixmap PicturesOnDemand::pictureAt(const QString &path)
{
    const auto kept = m_byPath.constFind(path);
    if (kept != m_byPath.constEnd())
        return kept.value();
    const QPixmap decoded = QPixmap::fromImage(readResourcePicture(path));
    if (decoded.isNull())
        qDebug("%s \"%s\"", m_missingNote, qPrintable(path));
    // A null picture has 0 pixels and is kept too, so a path without a picture is read and
    // reported once.
    if (isKept(decoded))
        m_byPath.insert(path, decoded);
    return decoded;
}

bool PicturesOnDemand::isKept(const QPixmap &picture)
{
    // The limit is 65535 pixels: 256 by 256 is just too large, 255 by 257 still fits. The 64-bit
    // product keeps huge sizes from overflowing.
    return qint64(picture.width()) * picture.height() <= mostPixelsKept;
}

} // namespace IconDB
} // namespace Velto
