#include "icons/resourcepicture.h"

#include "icons/icondatabase.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QResource>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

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
    if (!reader.read(&image))
        return QImage();
    return image;
}

} // namespace

void runSpread(int count, const std::function<void(int)> &work)
{
    // Below a few dozen items a thread costs more than it saves.
    constexpr int itemsPerThread = 24;
    constexpr int mostHelpers = 3;
    const int helpers
        = std::min({ mostHelpers, QThread::idealThreadCount() - 1, count / itemsPerThread - 1 });
    std::atomic<int> next { 0 };
    auto drain = [&] {
        for (int i = next++; i < count; i = next++)
            work(i);
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < helpers; ++i)
        threads.emplace_back(drain);
    drain();
    for (std::thread &thread : threads)
        thread.join();
}

QVector<QImage> readResourcePictures(const QStringList &paths)
{
    QVector<QImage> images(paths.size());
    runSpread(int(paths.size()), [&](int i) {
        images[i] = readResourcePicture(paths.at(i));
        if (images[i].format() == QImage::Format_ARGB32)
            images[i].convertTo(QImage::Format_ARGB32_Premultiplied);
    });
    return images;
}

QImage readPictureBytes(const QByteArray &bytes, const QString &path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    const QByteArray suffix = dot >= 0 ? path.mid(dot + 1).toLatin1().toLower() : QByteArray();
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImage image = readWith(&buffer, suffix);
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
        return readPictureBytes(
            QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), int(resource.size())),
            path);
    }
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

} // namespace IconDB
} // namespace Velto
