#include "icons/pixmapset.h"

#include <QBitmap>
#include <QDebug>
#include <QIcon>
#include <QImage>
#include <QPainter>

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
    return QPixmap::fromImage(image);
}

} // namespace

PixmapSet::PixmapSet(const QString &name)
    : m_name(name)
{
}

PixmapSet::~PixmapSet() = default;

void PixmapSet::add(const QString &path, int mode, int size)
{
    QPixmap picture;
    // An empty path marks a size the set has no picture for.
    if (!path.isEmpty() && !picture.load(QStringLiteral(":/%1").arg(path)))
        qDebug("PixmapSet: no picture at \":/%s\"", qPrintable(path));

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

    if (mode == QIcon::Disabled && !picture.isNull())
        picture = disabledLook(picture);

    m_paths.append(path);
    m_modes.append(mode);
    m_sizes.append(size);
    m_pixmaps.append({ picture, mode });
}

QPixmap PixmapSet::pixmap(int size, int mode) const
{
    for (const Entry &entry : m_pixmaps) {
        if (entry.mode == mode && entry.picture.width() == size)
            return entry.picture;
    }
    return QPixmap();
}

QPixmap PixmapSet::largestPixmap(int mode) const
{
    const Entry *best = nullptr;
    for (const Entry &entry : m_pixmaps) {
        if (entry.mode == mode && !entry.picture.isNull() && (!best || entry.picture.width() > best->picture.width()))
            best = &entry;
    }
    return best ? best->picture : QPixmap();
}

} // namespace IconDB
} // namespace Velto
