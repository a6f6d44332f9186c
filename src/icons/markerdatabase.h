#pragma once

#include "icons/resourcepicture.h"

#include <QPixmap>
#include <QString>

#include <functional>

class QSize;

namespace Velto {
namespace IconDB {

// The idea markers, small symbols placed on ideas, by lower-case name ("flag_red"). Names it does not
// hold are looked up in the icon database and then in the pixmap database.
class MarkerDatabase
{
public:
    virtual QPixmap pixmap(const QString &name, int n) = 0;
    // The picture stretched to exactly this size.
    virtual QPixmap pixmap(const QString &name, const QSize &size) = 0;
    // The picture at its own size; the name is matched in any case.
    virtual QPixmap pixmap(const QString &name) = 0;
    // Adds ":/Markers/<file name>" under the file name without ".png".
    virtual void addMarker(const QString &fileName) = 0;
    // Stores under the lower-case name and, for a name with a dot, under its part before the dot.
    virtual void insert(const QString &name, const QPixmap &picture) = 0;
    virtual bool contains(const QString &name) const = 0;
    virtual ~MarkerDatabase();
};

class MarkerDatabaseImpl : public MarkerDatabase
{
public:
    // Knows every marker of the resources, each decoded when first asked for.
    MarkerDatabaseImpl();
    ~MarkerDatabaseImpl() override;

    QPixmap pixmap(const QString &name, int n) override;
    QPixmap pixmap(const QString &name, const QSize &size) override;
    QPixmap pixmap(const QString &name) override;
    void addMarker(const QString &fileName) override;
    void insert(const QString &name, const QPixmap &picture) override;
    bool contains(const QString &name) const override;
    virtual void addPixmap(const QString &name, const QString &path);

    // The file names of the markers the database loads, in order.
    static QStringList markerFileNames();

    // Start-up makes the database when ideas can carry a status; otherwise the first Instance call
    // does. It lives until the process ends.
    static void create();
    static MarkerDatabase *Instance();
    // Whether the database is there, without making one.
    static bool exists();

private:
    // The lower-case name and, for a name with a dot, its lower-case part before the first dot.
    static void forEachKey(const QString &name, const std::function<void(const QString &)> &use);

    PicturesOnDemand m_pixmaps;
};

} // namespace IconDB
} // namespace Velto
