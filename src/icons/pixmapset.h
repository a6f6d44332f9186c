#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Velto {
namespace IconDB {

// Pictures decoded while the sets of a table are built. The resource bundle stores every path's picture
// anew even where many paths show the same picture, so equal bytes are decoded once and then shared.
class DecodedPictures
{
public:
    // Decodes the pictures of these paths ahead, several at once; picture() then finds them ready.
    void decodeAhead(const QStringList &paths);
    // The picture of ":/<path>"; null when there is none.
    QPixmap picture(const QString &path);

private:
    QHash<QByteArray, QPixmap> m_byContent;
    QHash<QString, QPixmap> m_byPath;
};

// The pictures of one icon: one per table row, each with the row's mode (QIcon::Normal, Disabled or
// Active) and size. The rows keep their order, so look-ups take the first match.
class PixmapSet
{
public:
    explicit PixmapSet(const QString &name);
    virtual ~PixmapSet();

    QString name() const { return m_name; }
    int count() const { return m_sizes.size(); }

    // Loads ":/<path>" and fits it into a size by size square (size 0: the size spelled in the path,
    // the picture as it is). A missing picture stays null, or becomes a transparent square when the
    // size is known. The resources hold one picture per icon and size, so a disabled row shows the
    // greyed form of its picture, made when it is first asked for.
    void add(const QString &path, int mode, int size);
    // As add(path, mode, size), decoding through pictures shared with other sets.
    void add(const QString &path, int mode, int size, DecodedPictures *decoded);

    // The first picture of this mode whose width is size; null when there is none.
    QPixmap pixmap(int size, int mode) const;
    // The widest picture of this mode (the first of equal widths); null when there is none.
    QPixmap largestPixmap(int mode) const;

    QStringList paths() const { return m_paths; }
    QList<int> modes() const { return m_modes; }
    QList<int> sizes() const { return m_sizes; }

private:
    struct Entry
    {
        QPixmap picture;
        int mode;
        bool greyPending; // a disabled row whose picture is not greyed yet
    };
    QPixmap shown(const Entry &entry) const;

    QString m_name;
    // Greying on demand changes entries from const look-ups; the set's answers stay the same.
    mutable QVector<Entry> m_pixmaps;
    QStringList m_paths;
    QList<int> m_modes;
    QList<int> m_sizes;
};

} // namespace IconDB
} // namespace Velto
