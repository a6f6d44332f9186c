#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Velto {
namespace IconDB {

// Pictures decoded for the sets of a table, which share one of these. The resource bundle stores every
// path's picture anew even where many paths show the same picture, so equal bytes are decoded once and
// then shared.
class DecodedPictures
{
public:
    // The picture of ":/<path>"; null when there is none.
    QPixmap picture(const QString &path);

private:
    QHash<QByteArray, QPixmap> m_byContent;
};

// The pictures of one icon: one per table row, each with the row's mode (QIcon::Normal, Disabled or
// Active) and size. The rows keep their order, so look-ups take the first match. A row of a known size
// is decoded when its picture is first asked for: a window draws few of the table's sizes and modes.
class PixmapSet
{
public:
    explicit PixmapSet(const QString &name);
    virtual ~PixmapSet();

    QString name() const { return m_name; }
    int count() const { return m_sizes.size(); }

    // Loads ":/<path>" and fits it into a size by size square (size 0: the size spelled in the path,
    // the picture as it is, loaded at once). A missing picture stays null, or becomes a transparent
    // square when the size is known. The resources hold one picture per icon and size, so a disabled
    // row shows the greyed form of its picture, made when it is first asked for.
    void add(const QString &path, int mode, int size);
    // As add(path, mode, size), decoding through pictures shared with other sets (null: the set's own).
    void add(const QString &path, int mode, int size, const QSharedPointer<DecodedPictures> &decoded);

    // The first picture of this mode whose width is size; null when there is none.
    QPixmap pixmap(int size, int mode) const;
    // The widest picture of this mode (the first of equal widths); null when there is none.
    QPixmap largestPixmap(int mode) const;

    QStringList paths() const { return m_paths; }
    QList<int> modes() const { return m_modes; }
    QList<int> sizes() const { return m_sizes; }
    // Whether the picture of row `row` has been decoded: a row of a known size is only once asked for.
    bool isDecoded(int row) const { return !m_pixmaps.at(row).pending; }

private:
    struct Entry
    {
        QPixmap picture;
        int mode;
        int width; // the picture's width, known before it is decoded when the row has a size
        bool pending; // not decoded yet (its path is the row's in m_paths)
        bool greyPending; // a disabled row whose picture is not greyed yet
    };
    QPixmap shown(int row) const;

    QString m_name;
    QSharedPointer<DecodedPictures> m_decoded;
    // Decoding and greying on demand change entries from const look-ups; the set's answers stay the same.
    mutable QVector<Entry> m_pixmaps;
    QStringList m_paths;
    QList<int> m_modes;
    QList<int> m_sizes;
};

} // namespace IconDB
} // namespace Velto
