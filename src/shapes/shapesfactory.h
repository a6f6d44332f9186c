#pragma once

#include "foundation/kernel/singleton.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVector>

namespace Velto::ShapeLib {

class Shape;

// The process-wide registry of shapes: the built-in kinds under fixed names and the user's shape
// files ("*.shape" outlines and "*.svg" drawings) of the shapes folder, loaded once. It holds guarded
// pointers and deletes no shape; documents get their own copies through the clone functions.
class ShapesFactory : public Velto::Util::SingletonOf<ShapesFactory>
{
    friend class Velto::Util::SingletonOf<ShapesFactory>;

public:
    ~ShapesFactory() override;

    // User shape files are outside input; larger or deeper ones are refused with a message.
    static constexpr qint64 maxShapeFileSize = 4 * 1024 * 1024;
    static constexpr int maxShapeFileDepth = 64;
    static constexpr int maxShapeFileElements = 100000;

    // Creates the registry with the folder on the first call; later folders are ignored.
    static ShapesFactory *instance(const QString &folder = QString());
    static void createInstance(const QString &folder);
    static Shape *findShape(const QString &name);
    static Shape *findShapeByUuid(const QUuid &uuid);
    static QVector<Shape *> allListedShapes();

    void cleanUp() override;

    QString folder() const { return m_folder; }
    // Keys are compared exactly.
    Shape *shape(const QString &name) const;
    Shape *shapeByUuid(const QUuid &uuid) const;
    // A copy of the shape registered under the name, else of one whose type name in lower case is the
    // name; the caller owns it.
    Shape *cloneByName(const QString &name) const;
    Shape *cloneDefault() const;
    // The type name followed by the shape's list form.
    QStringList toStringList(const Shape *shape) const;
    Shape *fromStringList(const QStringList &list) const;
    // Registers the shape under its name, or under "name (n)" with the first free n.
    void addShape(Shape *shape);
    QVector<Shape *> listedShapes() const;
    void setTitleLocationForAll(int location);
    void applyTitleLocation();

    // Null for a missing, unknown, malformed or refused file; why is logged and kept in
    // loadMessages(). The caller owns the shape.
    Shape *loadShapeFile(const QString &path);
    Shape *loadPolygonShape(const QString &path);
    Shape *loadPictureShape(const QString &path);
    void loadUserShapes();
    // One line per shape file that was refused since the registry was made.
    QStringList loadMessages() const { return m_messages; }

private:
    explicit ShapesFactory(const QString &folder);
    void registerShape(const QString &key, Shape *shape);
    void report(const QString &path, const QString &message);

    QHash<QString, QPointer<Shape>> m_shapes;
    QString m_folder;
    qint32 m_titleLocationOverride = -1;
    QStringList m_messages;
};

} // namespace Velto::ShapeLib
