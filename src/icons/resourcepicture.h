#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>

#include <functional>

class QImage;
class QSize;

namespace Velto {
namespace IconDB {

// The picture at a resource path (":/Markers/Star_Red.png") or file path, null when there is none.
// Reads a bundled picture straight from its bytes with the reader its suffix names: the general
// loader's file access and format search cost more than the decoding itself.
QImage readResourcePicture(const QString &path);
// The picture in bytes already at hand (a bundled picture's own), read as the path's suffix says.
QImage readPictureBytes(const QByteArray &bytes, const QString &path);

// The picture at exactly this size, whatever its own aspect ratio; a null picture stays null.
QPixmap stretchedPicture(const QPixmap &picture, const QSize &size);

// A named picture at a size, for the pixmap and marker databases: the stored picture when there is
// one, else the icon database's picture of that table name, else the fallback's; stretched to the size.
QPixmap pictureAtSize(
    const QPixmap &stored, const QString &name, const QSize &size, const std::function<QPixmap()> &fallback);

// Named pictures of bundled paths, each decoded when it is first asked for: a session shows few of
// them. Names of the same path share one picture. A large picture (a splash screen) is decoded anew on
// each request instead of kept: it is shown once or twice, and its holder lets go of it.
class PicturesOnDemand
{
public:
    // `missingNote` starts the debug line said, with the path, when a path holds no picture.
    explicit PicturesOnDemand(const char *missingNote);

    // The picture at this path stands under the name, decoded when the name is first asked for.
    void addPath(const QString &name, const QString &path);
    // The picture stands under the name, in place of whatever stood there.
    void insert(const QString &name, const QPixmap &picture);
    bool contains(const QString &name) const;
    // The picture of the name, decoded now if it was not yet; null when the name has none.
    QPixmap picture(const QString &name);
    // The picture at the path, decoded once for every name that uses it (a large one on each call).
    QPixmap pictureAt(const QString &path);
    // Pictures of more pixels than this are not kept.
    static constexpr int mostPixelsKept = 256 * 256 - 1;
    // How many names have their picture decoded or given.
    int readyCount() const { return int(m_ready.size()); }

private:
    static bool isKept(const QPixmap &picture);

    const char *m_missingNote;
    QHash<QString, QPixmap> m_ready;
    QHash<QString, QString> m_pending;
    QHash<QString, QPixmap> m_byPath;
};

} // namespace IconDB
} // namespace Velto
