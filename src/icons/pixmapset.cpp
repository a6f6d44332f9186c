#include "icons/pixmapset.h"

#include "icons/resourcepicture.h"

#include <QBitmap>
#include <QDebug>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPair>
#include <QResource>

namespace Velto {
namespace IconDB {

namespace {

int sizeFromPath(const QString &path)
{
    static const struct
    {
        const char *tag;
        int size;
    } tags[] = { { "_48_", 48 }, { "_32_", 32 }, { "_24_", 24 }, { "_16_", 16 } };
    for (const auto &tag : tags) {
        if (path.contains(QLatin1String(tag.tag)))
            return tag.size;
    }
    return 0;
}

// A greyed, faded copy: what a disabled button shows.
QPixmap disabledLook(const QPixmap &picture)
{
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            // Lift the grey towards white so that dark symbols do not stay black.
            const int grey = 128 + qGray(p) / 2;
            line[x] = qRgba(grey, grey, grey, qAlpha(p) * 3 / 5);
        }
    }
    return QPixmap::fromImage(std::move(image));
}

QPixmap readPicture(const QString &resource, const QByteArray &bytes = QByteArray())
{
    QImage image = bytes.isNull() ? readResourcePicture(resource) : readPictureBytes(bytes, resource);
    if (image.isNull())
        qDebug("PixmapSet: no picture at \"%s\"", qPrintable(resource));
    // Converted in place: start-up holds thousands of these.
    return QPixmap::fromImage(std::move(image));
}

} // namespace

void DecodedPictures::decodeAhead(const QStringList &paths)
{
    // Each distinct content once, as picture() would; what a path finds is looked up here once only.
    struct Pending
    {
        QString resource;
        QByteArray content;
        bool plain;
    };
    QVector<Pending> pending;
    QHash<QByteArray, int> pendingByContent;
    QVector<QPair<QString, int>> pathsToPending;
    for (const QString &path : paths) {
        if (path.isEmpty() || m_byPath.contains(path))
            continue;
        const QString resource = QStringLiteral(":/%1").arg(path);
        const QResource bytes(resource);
        // A missing picture is left to picture(), which says so on every request.
        if (!bytes.isValid() || !bytes.data() || bytes.size() <= 0)
            continue;
        const QByteArray content
            = QByteArray::fromRawData(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
        const auto decoded = m_byContent.constFind(content);
        if (decoded != m_byContent.constEnd()) {
            m_byPath.insert(path, decoded.value());
            continue;
        }
        auto index = pendingByContent.constFind(content);
        if (index == pendingByContent.constEnd()) {
            index = pendingByContent.insert(content, int(pending.size()));
            pending.append({ resource, content, bytes.compressionAlgorithm() == QResource::NoCompression });
        }
        pathsToPending.append({ path, index.value() });
    }

    QVector<QImage> images(pending.size());
    runSpread(int(pending.size()), [&](int i) {
        const Pending &item = pending.at(i);
        QImage image
            = item.plain ? readPictureBytes(item.content, item.resource) : readResourcePicture(item.resource);
        if (image.format() == QImage::Format_ARGB32)
            image.convertTo(QImage::Format_ARGB32_Premultiplied);
        images[i] = std::move(image);
    });

    QVector<QPixmap> pictures(pending.size());
    for (int i = 0; i < pending.size(); ++i) {
        if (images.at(i).isNull())
            qDebug("PixmapSet: no picture at \"%s\"", qPrintable(pending.at(i).resource));
        pictures[i] = QPixmap::fromImage(std::move(images[i]));
        m_byContent.insert(pending.at(i).content, pictures.at(i));
    }
    for (const auto &pathAndIndex : qAsConst(pathsToPending))
        m_byPath.insert(pathAndIndex.first, pictures.at(pathAndIndex.second));
}

QPixmap DecodedPictures::picture(const QString &path)
{
    const auto ready = m_byPath.constFind(path);
    if (ready != m_byPath.constEnd())
        return ready.value();

    const QString resource = QStringLiteral(":/%1").arg(path);
    const QResource bytes(resource);
    if (!bytes.isValid() || !bytes.data() || bytes.size() <= 0)
        return readPicture(resource);
    // Keyed by the stored bytes themselves, which live as long as the bundle is registered.
    const QByteArray content
        = QByteArray::fromRawData(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
    auto found = m_byContent.find(content);
    if (found == m_byContent.end()) {
        // Stored bytes are the picture file itself unless the bundle compressed them.
        const bool plain = bytes.compressionAlgorithm() == QResource::NoCompression;
        found = m_byContent.insert(content, readPicture(resource, plain ? content : QByteArray()));
    }
    return found.value();
}

PixmapSet::PixmapSet(const QString &name)
    : m_name(name)
{ }

PixmapSet::~PixmapSet() = default;

void PixmapSet::add(const QString &path, int mode, int size)
{
    DecodedPictures decoded;
    add(path, mode, size, &decoded);
}

void PixmapSet::add(const QString &path, int mode, int size, DecodedPictures *decoded)
{
    // An empty path marks a size the set has no picture for.
    QPixmap picture = path.isEmpty() ? QPixmap() : decoded->picture(path);

    if (size > 0 && (picture.width() != size || picture.height() != size)) {
        if (picture.width() > size || picture.height() > size) {
            picture = picture.scaled(size, size, Qt::KeepAspectRatio, Qt::FastTransformation);
        } else {
            QPixmap square(size, size);
            square.fill(Qt::transparent);
            {
                QPainter painter(&square);
                painter.drawPixmap((size - picture.width()) / 2, (size - picture.height()) / 2, picture);
            }
            square.setMask(square.createHeuristicMask(true));
            picture = square;
        }
    } else if (size == 0) {
        size = sizeFromPath(path);
    }

    m_paths.append(path);
    m_modes.append(mode);
    m_sizes.append(size);
    m_pixmaps.append({ picture, mode, mode == QIcon::Disabled && !picture.isNull() });
}

QPixmap PixmapSet::shown(const Entry &entry) const
{
    if (entry.greyPending) {
        Entry &changed = const_cast<Entry &>(entry);
        changed.picture = disabledLook(entry.picture);
        changed.greyPending = false;
    }
    return entry.picture;
}

QPixmap PixmapSet::pixmap(int size, int mode) const
{
    for (const Entry &entry : qAsConst(m_pixmaps)) {
        if (entry.mode == mode && entry.picture.width() == size)
            return shown(entry);
    }
    return QPixmap();
}

QPixmap PixmapSet::largestPixmap(int mode) const
{
    const Entry *best = nullptr;
    for (const Entry &entry : qAsConst(m_pixmaps)) {
        if (entry.mode == mode && !entry.picture.isNull()
            && (!best || entry.picture.width() > best->picture.width()))
            best = &entry;
    }
    return best ? shown(*best) : QPixmap();
}

} // namespace IconDB
} // namespace Velto
