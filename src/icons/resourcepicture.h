#pragma once

#include <QVector>

#include <functional>

class QImage;
class QPixmap;
class QSize;
class QString;
class QStringList;

namespace Velto {
namespace IconDB {

// The picture at a resource path (":/Markers/Star_Red.png") or file path, null when there is none.
// Reads a bundled picture straight from its bytes with the reader its suffix names: start-up decodes
// thousands of pictures, and the general loader's file access and format search cost more than the
// decoding itself.
QImage readResourcePicture(const QString &path);
// The pictures at these resource or file paths, in their order, decoded on a few threads at once: the
// pictures do not depend on each other, and start-up decodes hundreds of them. Premultiplied where they
// have alpha, the form a pixmap keeps them in anyway.
QVector<QImage> readResourcePictures(const QStringList &paths);

// Runs work(i) for every i in [0, count) on the calling thread and a few helper threads; returns when all
// are done. The work must not touch anything shared without its own locking.
void runSpread(int count, const std::function<void(int)> &work);

// The picture in bytes already at hand (a bundled picture's own), read as the path's suffix says.
QImage readPictureBytes(const QByteArray &bytes, const QString &path);

// The picture at exactly this size, whatever its own aspect ratio; a null picture stays null.
QPixmap stretchedPicture(const QPixmap &picture, const QSize &size);

// A named picture at a size, for the pixmap and marker databases: the stored picture when there is
// one, else the icon database's picture of that table name, else the fallback's; stretched to the size.
QPixmap pictureAtSize(
    const QPixmap &stored, const QString &name, const QSize &size, const std::function<QPixmap()> &fallback);

} // namespace IconDB
} // namespace Velto
