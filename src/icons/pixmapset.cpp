#include "icons/pixmapset.h"

#include "icons/resourcepicture.h"

#include <QBitmap>
#include <QDebug>
#include <QIcon>
#include <QImage>
#include <QPainter>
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

// The picture fitted into a size by size square: scaled down to fit when larger, centred on a
// transparent square when it does not fill it; a null picture becomes a transparent square.
QPixmap fittedPicture(QPixmap picture, int size)
{
    if (picture.width() == size && picture.height() == size)
        return picture;
    if (picture.width() > size || picture.height() > size) {
        picture = picture.scaled(size, size, Qt::KeepAspectRatio, Qt::FastTransformation);
        if (picture.width() == size && picture.height() == size)
            return picture;
    }
    QPixmap square(size, size);
    square.fill(Qt::transparent);
    {
        QPainter painter(&square);
        painter.drawPixmap((size - picture.width()) / 2, (size - picture.height()) / 2, picture);
    }
    square.setMask(square.createHeuristicMask(true));
    return square;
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

QPixmap DecodedPictures::picture(const QString &path)
{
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
    add(path, mode, size, QSharedPointer<DecodedPictures>());
}

void PixmapSet::add(const QString &path, int mode, int size, const QSharedPointer<DecodedPictures> &decoded)
{
    if (decoded)
        m_decoded = decoded;
    else if (!m_decoded)
        m_decoded = QSharedPointer<DecodedPictures>::create();
    m_paths.append(path);
    m_modes.append(mode);
    if (size > 0) {
        // Fitted into its square when first asked for, so its width is the size already.
        m_sizes.append(size);
        m_pixmaps.append({ QPixmap(), mode, size, true, false });
        return;
    }
    // An empty path marks a size the set has no picture for.
    const QPixmap picture = path.isEmpty() ? QPixmap() : m_decoded->picture(path);
    m_sizes.append(sizeFromPath(path));
    m_pixmaps.append({ picture, mode, picture.width(), false, mode == QIcon::Disabled && !picture.isNull() });
}

QPixmap PixmapSet::shown(int row) const
{
    Entry &entry = m_pixmaps[row];
    if (entry.pending) {
        const QString &path = m_paths.at(row);
        entry.picture = fittedPicture(path.isEmpty() ? QPixmap() : m_decoded->picture(path), entry.width);
        entry.pending = false;
        entry.greyPending = entry.mode == QIcon::Disabled && !entry.picture.isNull();
    }
    if (entry.greyPending) {
        entry.picture = disabledLook(entry.picture);
        entry.greyPending = false;
    }
    return entry.picture;
}

QPixmap PixmapSet::pixmap(int size, int mode) const
{
    for (int row = 0; row < m_pixmaps.size(); ++row) {
        const Entry &entry = m_pixmaps.at(row);
        if (entry.mode == mode && entry.width == size)
            return shown(row);
    }
    return QPixmap();
}

QPixmap PixmapSet::largestPixmap(int mode) const
{
    // A row still to be decoded has a size, so its fitted picture is never null.
    int best = -1;
    for (int row = 0; row < m_pixmaps.size(); ++row) {
        const Entry &entry = m_pixmaps.at(row);
        if (entry.mode == mode && (entry.pending || !entry.picture.isNull())
            && (best < 0 || entry.width > m_pixmaps.at(best).width))
            best = row;
    }
    return best >= 0 ? shown(best) : QPixmap();
}

} // namespace IconDB
} // namespace Velto
