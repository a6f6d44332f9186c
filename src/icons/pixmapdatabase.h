#pragma once

#include "icons/resourcepicture.h"

#include <QPixmap>
#include <QString>

class QSize;

namespace Velto {
namespace IconDB {

// Named pictures that are not tool-bar icons: splash screens, wizard backgrounds, layout pictures,
// document-type and link-type pictures. Names it does not hold are looked up in the icon database.
class PixmapDatabase
{
public:
    // The picture stretched to n by n.
    virtual QPixmap pixmap(const QString &name, int n) = 0;
    // The picture stretched to exactly this size, whatever its own aspect ratio.
    virtual QPixmap pixmap(const QString &name, const QSize &size) = 0;
    // The picture at its own size; a name with blanks also finds the name without them.
    virtual QPixmap pixmap(const QString &name) = 0;
    virtual void insert(const QString &name, const QPixmap &picture) = 0;
    virtual bool contains(const QString &name) const = 0;
    virtual ~PixmapDatabase();
};

class PixmapDatabaseImpl : public PixmapDatabase
{
public:
    // Knows the pictures, decoded when first asked for; some of them depend on the year of the icon set.
    explicit PixmapDatabaseImpl(int year);
    ~PixmapDatabaseImpl() override;

    QPixmap pixmap(const QString &name, int n) override;
    QPixmap pixmap(const QString &name, const QSize &size) override;
    QPixmap pixmap(const QString &name) override;
    void insert(const QString &name, const QPixmap &picture) override;
    bool contains(const QString &name) const override;
    // Stores the picture of this resource path under the name, decoded now; a null one when the path
    // holds none.
    virtual void addPixmap(const QString &name, const QString &path);

    // Start-up makes the database with the icon-set year; Instance makes one for year 0 when start-up
    // has not, and says so.
    static void create(int year);
    static PixmapDatabase *Instance();
    static void destroyInstance();
    // Whether the database is there, without making one.
    static bool exists();

private:
    PicturesOnDemand m_pictures;
};

} // namespace IconDB
} // namespace Velto
