#pragma once

#include <QHash>
#include <QIcon>
#include <QSharedPointer>
#include <QString>

class QPixmap;

namespace Velto {
namespace IconDB {

struct IconTableEntry;
class PixmapSet;

// The process's icons, asked for by short lower-case names ("open", "filenew"). Every picture of the
// chosen icon set is loaded once, when it is first asked for; built icons are cached per name and size,
// so every new window gets its icons from the cache. Start-up makes the database and shut-down deletes
// it; there is no creation on first use.
class IconDatabase
{
public:
    // The icon of this name with its normal, disabled and active pictures; size 0 means the default
    // size. An unknown name gives an empty icon.
    virtual QIcon icon(const QString &name, int size = 0) = 0;
    // The normal picture at size by size, stretched from the largest one when there is none that size.
    virtual QPixmap pixmap(const QString &name, int size) = 0;
    virtual QPixmap pixmap(const QString &name) = 0;
    // The widest normal picture of the icon named exactly as in the table.
    virtual QPixmap largestPixmap(const QString &tableName) = 0;
    // As pixmap(name, size), by the exact table name or, failing that, by that name without blanks.
    virtual QPixmap pixmapByTableName(const QString &tableName, int size) = 0;
    // Takes the set; a set registered before under the same name is replaced.
    virtual void addPixmapSet(const QString &name, PixmapSet *set) = 0;
    // The configured tool-bar icon size in pixels.
    virtual int iconSize() const = 0;
    // The base icon with the overlay painted into its top-right quarter, at the default size.
    virtual QIcon composedIcon(const QString &baseName, const QString &overlayName, int size) = 0;
    virtual ~IconDatabase();

    // Makes the database unless there is one: icon size as a Global::Enums::IconSize value, and the
    // year of the icon set (2015 and 2018 have their own sets, any other year the default one).
    static void create(int iconSizeValue, int year);
    static IconDatabase *instance();
    static void destroyInstance();
};

class IconDatabaseImpl : public IconDatabase
{
public:
    IconDatabaseImpl(int iconSizeValue, int year);
    // Built from the given table instead of a year's (closed by a row whose name is null).
    IconDatabaseImpl(int iconSizeValue, const IconTableEntry *table);
    ~IconDatabaseImpl() override;

    QIcon icon(const QString &name, int size = 0) override;
    QPixmap pixmap(const QString &name, int size) override;
    QPixmap pixmap(const QString &name) override;
    QPixmap largestPixmap(const QString &tableName) override;
    QPixmap pixmapByTableName(const QString &tableName, int size) override;
    void addPixmapSet(const QString &name, PixmapSet *set) override;
    int iconSize() const override { return m_iconSize; }
    QIcon composedIcon(const QString &baseName, const QString &overlayName, int size) override;

    int defaultSize() const { return m_defaultSize; }
    int cachedIconCount() const { return m_iconCache.size(); }

private:
    QPixmap pixmapOfSet(const PixmapSet &set, int size) const;

    // Shared: a set replaced under its lower-case name may still be reachable by its table name.
    QHash<QString, QSharedPointer<PixmapSet>> m_setsByName;
    QHash<QString, QSharedPointer<PixmapSet>> m_setsByTableName;
    QHash<QString, QIcon> m_iconCache;
    int m_defaultSize;
    int m_iconSize;
};

// Registers the compiled-in picture bundles (icons, markers, cursors, splash screens and other
// pictures) with the resource system; start-up calls it before making the databases.
void registerPictureResources();

} // namespace IconDB
} // namespace Velto
