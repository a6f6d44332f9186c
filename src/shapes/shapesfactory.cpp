/*
 * Keeps the registry of shapes: it creates the built-in ones, adds those found in the user's
 * folder, and hands out either the registered objects or clones of them. The map holds guarded
 * pointers, so an entry can turn null and the lookups check for that. Files are first parsed and
 * checked, and a shape is created only once that has succeeded; failures become messages and the
 * file is skipped. String lists carry the type name in front, which selects the class to rebuild.
 */
#include "shapes/shapesfactory.h"

#include "foundation/geometry/vec2dlist.h"
#include "foundation/io/fileutils.h"
#include "foundation/kernel/exception.h"
#include "shapes/boundedxmlreader.h"
#include "shapes/shape.h"
#include "shapes/connections.h"
#include "shapes/outlineshape.h"
#include "shapes/shapeimage.h"
#include "shapes/shapeimagedummy.h"
#include "shapes/shapepicture.h"
#include "shapes/shapepolygon.h"
#include "shapes/shapetext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QtDebug>

#include <cmath>
#include <memory>

namespace Velto::ShapeLib {

using Velto::UIUtil::Vec2D;
using Velto::UIUtil::Vec2DList;
using Velto::Util::Exception;

namespace {


Vec2DList polygonOf(std::initializer_list<Vec2D> points)
{
    Vec2DList list;
    for (const Vec2D &p : points)
        list.append(p);
    return list;
}

// A number of a shape file: 0 when it is none or not finite.
double coordinate(const QStringRef &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

// Runs before any reading, so an oversized file costs no memory. A file of exactly the limit
// passes.
void checkFileSize(const QString &path, qint64 limit)
{
    const qint64 size = QFileInfo(path).size();
    if (size > limit)
        throw Exception(shapeText("The file is too large (%1 bytes; at most %2 are read).").arg(size).arg(limit));
}

struct PolygonFile
{
    QString name;
    Vec2DList connections;
    Vec2DList outline;
    // Tells a file without an outline element from one whose element held no usable points, which
    // an empty list alone could not.
    bool hasOutline = false;
};

// Reads a ".shape" file: the first "name", every "point" and the first "svg:polygon", wherever they
// are. Tag names are compared literally, prefix included.
PolygonFile readPolygonFile(const QString &path)
{
    checkFileSize(path, ShapesFactory::maxShapeFileSize);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(shapeText("The file cannot be read: %1").arg(file.errorString()));

    PolygonFile result;
    QXmlStreamReader xml(&file);
    BoundedXmlReader bounded(xml, ShapesFactory::maxShapeFileDepth, ShapesFactory::maxShapeFileElements);
    int nameDepth = 0; // depth of the first "name" element while it is open
    bool nameSeen = false;
    // Builds the exception but does not throw it; the callers do.
    const auto refuse = [&bounded](const QString &why) { return Exception(bounded.located(why)); };
    while (bounded.readNext()) {
        const QXmlStreamReader::TokenType token = xml.tokenType();
        if (token == QXmlStreamReader::StartElement) {
            const QStringRef tag = xml.qualifiedName();
            const QXmlStreamAttributes attributes = xml.attributes();
            if (tag == QLatin1String("name") && !nameSeen) {
                nameSeen = true;
                // The depth, not the tag, marks the end of the name. With "name" at depth 2, a
                // child closing at depth 3 leaves it open, and text inside such a child still
                // belongs to the name.
                nameDepth = bounded.depth();
            } else if (tag == QLatin1String("point")) {
                // Checked before appending, so the list cannot grow past the limit.
                if (result.connections.count() >= ShapePolygon::maxPoints)
                    throw refuse(
                        shapeText("The shape has more than %1 connection points").arg(ShapePolygon::maxPoints));
                result.connections.append(Vec2D(coordinate(attributes.value(QLatin1String("x"))),
                    coordinate(attributes.value(QLatin1String("y")))));
            } else if (tag == QLatin1String("svg:polygon") && !result.hasOutline) {
                // Set before the points are looked at, so a first element without points still
                // shuts out later ones.
                result.hasOutline = true;
                const QStringRef points = attributes.value(QLatin1String("points"));
                const QVector<QStringRef> pieces = points.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                if (pieces.size() > ShapePolygon::maxPoints)
                    throw refuse(shapeText("The outline has more than %1 points").arg(ShapePolygon::maxPoints));
                for (const QStringRef &piece : pieces) {
                    const QVector<QStringRef> parts = piece.split(QLatin1Char(','));
                    // Pieces that are not exactly two non-empty parts are dropped: "1,2,3" and
                    // "1," give no point, while "a,2" gives (0, 2).
                    if (parts.size() != 2 || parts.at(0).isEmpty() || parts.at(1).isEmpty())
                        continue;
                    result.outline.append(Vec2D(coordinate(parts.at(0)), coordinate(parts.at(1))));
                }
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // The reader has counted this end already: the element's own depth is one more.
            if (bounded.depth() + 1 == nameDepth)
                nameDepth = 0;
        } else if (token == QXmlStreamReader::Characters && nameDepth > 0) {
            // The reader may deliver one text in several parts, so they are joined.
            result.name += xml.text();
        }
    }
    // The loop also ends on an error or an exceeded limit, so this must be asked before the result
    // is used. It comes before the outline check because a broken file may simply not have reached
    // its outline.
    if (!bounded.problem().isEmpty())
        throw Exception(bounded.problem());
    if (!result.hasOutline)
        throw Exception(shapeText("The file has no \"svg:polygon\" element."));
    return result;
}

} // namespace

ShapesFactory::ShapesFactory(const QString &folder)
    : m_folder(folder)
{
    // The keys are the names that shape and cloneByName look up, and they are matched exactly,
    // including case.
    registerShape(QStringLiteral("bubble"), new ShapeBubble);
    registerShape(QStringLiteral("ellipsoid"), new ShapeEllipsoid);
    registerShape(QStringLiteral("circle"), new ShapeCircle);
    registerShape(QStringLiteral("ellipse"), new ShapeEllipse);
    registerShape(QStringLiteral("rectangle"), new ShapeRectangle);
    registerShape(QStringLiteral("square"), new ShapeSquare);
    registerShape(QStringLiteral("text"), new ShapeText);
    registerShape(QStringLiteral("image"), new ShapeImageDummy);
    registerShape(QStringLiteral("roundedrectangle"), new ShapeRoundedRect);
    registerShape(QStringLiteral("roundedsquare"), new ShapeRoundedSquare);
    registerShape(QStringLiteral("roundedsquaregradient"), new ShapeRoundedSquareGradient);

    auto *diamond = new ShapePolygon;
    // Diamond and star share one class and therefore one type name; the name and the key tell them
    // apart.
    diamond->setName(QStringLiteral("diamond"));
    diamond->setPoints(polygonOf({ { 0, 0.5 }, { 0.5, 0 }, { 0, -0.5 }, { -0.5, 0 } }));
    registerShape(QStringLiteral("diamond"), diamond);

    auto *star = new ShapePolygon;
    star->setName(QStringLiteral("star"));
    // The corners alternate between tips at distance 0.5 and inner points at (0.12, 0.12) and its
    // mirror images.
    star->setPoints(polygonOf({ { 0, -0.5 }, { 0.12, -0.12 }, { 0.5, 0 }, { 0.12, 0.12 }, { 0, 0.5 },
        { 0, 0.5 }, { -0.12, 0.12 }, { -0.5, 0 }, { -0.12, -0.12 }, { 0, -0.5 } }));
    registerShape(QStringLiteral("star"), star);

    loadUserShapes();
    // Comes last so that the user's shapes are covered as well.
    applyTitleLocation();
}

ShapesFactory::~ShapesFactory()
{
    cleanUp();
}

ShapesFactory *ShapesFactory::instance(const QString &folder)
{
    return SingletonOf<ShapesFactory>::createInstance(folder);
}

void ShapesFactory::createInstance(const QString &folder)
{
    SingletonOf<ShapesFactory>::createInstance(folder);
}

// Returns the registered object itself, or null. It still belongs to the factory, which deletes it
// in cleanUp, so callers must not delete it.
Shape *ShapesFactory::findShape(const QString &name)
{
    return instance()->shape(name);
}

Shape *ShapesFactory::findShapeByUuid(const QUuid &uuid)
{
    return instance()->shapeByUuid(uuid);
}

QVector<Shape *> ShapesFactory::allListedShapes()
{
    return instance()->listedShapes();
}

void ShapesFactory::cleanUp()
{
    // Ideas and documents hold the shapes through guarded pointers, which go null with them.
    for (const QPointer<Shape> &shape : qAsConst(m_shapes))
        delete shape.data();
    m_shapes.clear();
}

// Uses the key as given; addShape is the one that looks for a free key first.
void ShapesFactory::registerShape(const QString &key, Shape *shape)
{
    m_shapes.insert(key, QPointer<Shape>(shape));
}

// The same line goes to the log and into m_messages, which keeps it for later.
void ShapesFactory::report(const QString &path, const QString &message)
{
    const QString line
        = shapeText("The shape file \"%1\" was skipped: %2").arg(QDir::toNativeSeparators(path), message);
    qWarning().noquote() << line;
    m_messages.append(line);
}

Shape *ShapesFactory::shape(const QString &name) const
{
    return m_shapes.value(name).data();
}

Shape *ShapesFactory::shapeByUuid(const QUuid &uuid) const
{
    for (auto it = m_shapes.cbegin(); it != m_shapes.cend(); ++it) {
        if (it.value() && it.value()->uuid() == uuid)
            return it.value().data();
    }
    return nullptr;
}

Shape *ShapesFactory::cloneByName(const QString &name) const
{
    // An exact key wins over a type name.
    if (const Shape *registered = shape(name))
        return registered->clone();
    const Shape *match = nullptr;
    for (auto it = m_shapes.cbegin(); it != m_shapes.cend(); ++it) {
        // Only the type name is lower-cased, so the caller has to pass lower case:
        // "shaperoundedrectangle" finds the rounded rectangle. The loop does not stop at a match;
        // for "shapepolygon", which fits several entries, the last one in map order is cloned.
        if (it.value() && it.value()->typeName().toLower() == name)
            match = it.value().data();
    }
    return match ? match->clone() : nullptr;
}

Shape *ShapesFactory::cloneDefault() const
{
    return cloneByName(QStringLiteral("circle"));
}

QStringList ShapesFactory::toStringList(const Shape *shape) const
{
    if (!shape)
        return QStringList();
    // The type name is put in front of the shape's own pairs; fromStringList takes it off again
    // with mid(1), so that the pairs start at index 0.
    return QStringList(shape->typeName()) + shape->toStringList();
}

Shape *ShapesFactory::fromStringList(const QStringList &list) const
{
    if (list.isEmpty())
        return nullptr;
    const QString &type = list.first();
    Shape *result = nullptr;
    // Here the type name must match with its case, and the first match ends the loop. The clone
    // brings the registered shape's values along, so anything the list leaves out keeps them: a
    // "ShapePolygon" list without points may keep the corners of the diamond.
    for (auto it = m_shapes.cbegin(); it != m_shapes.cend() && !result; ++it) {
        if (it.value() && it.value()->typeName() == type)
            result = it.value()->clone();
    }
    if (!result) {
        // These types can be read even when no registered shape has them. An unknown type gives
        // null.
        if (type == QLatin1String("ShapeImage"))
            result = new ShapeImage;
        else if (type == QLatin1String("ShapeImageDummy"))
            result = new ShapeImageDummy;
        else if (type == QLatin1String("ShapePolygon"))
            result = new ShapePolygon;
        else if (type == QLatin1String("ShapePicture"))
            result = new ShapePicture;
        else
            return nullptr;
    }
    result->fromStringList(list.mid(1));
    return result;
}

// Takes over the shape, which cleanUp will delete. The name may change: if "star" and "star (1)"
// are taken, a further "star" becomes "star (2)". The shape is renamed too, so that its name and
// its key agree.
void ShapesFactory::addShape(Shape *shape)
{
    if (!shape)
        return;
    const QString name = shape->name();
    QString key = name;
    for (int counter = 1; m_shapes.contains(key); ++counter)
        key = QStringLiteral("%1 (%2)").arg(name).arg(counter);
    if (key != name)
        shape->setName(key);
    registerShape(shape->name(), shape);
}

QVector<Shape *> ShapesFactory::listedShapes() const
{
    QVector<Shape *> result;
    for (auto it = m_shapes.cbegin(); it != m_shapes.cend(); ++it) {
        if (it.value() && it.value()->isListed())
            result.append(it.value().data());
    }
    return result;
}

void ShapesFactory::setTitleLocationForAll(int location)
{
    // The value is remembered, with -1 meaning no override. Going back to -1 changes no shape, so
    // locations set earlier remain. A shape added later by addShape is not touched until this is
    // called again.
    m_titleLocationOverride = location;
    applyTitleLocation();
}

void ShapesFactory::applyTitleLocation()
{
    if (m_titleLocationOverride == -1)
        return;
    for (auto it = m_shapes.cbegin(); it != m_shapes.cend(); ++it) {
        if (it.value())
            it.value()->setTitleLocation(m_titleLocationOverride);
    }
}

// Chooses the loader by the suffix, regardless of case. Null stands for a missing file, an unknown
// suffix or a reported failure. The result is not registered, so it belongs to the caller.
Shape *ShapesFactory::loadShapeFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return nullptr;
    const QString suffix = info.suffix().toUpper();
    if (suffix == QLatin1String("SVG"))
        return loadPictureShape(path);
    if (suffix == QLatin1String("SHAPE"))
        return loadPolygonShape(path);
    return nullptr;
}

Shape *ShapesFactory::loadPolygonShape(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return nullptr;
    PolygonFile file;
    try {
        file = readPolygonFile(path);
    } catch (const Exception &e) {
        report(path, e.message());
        return nullptr;
    }
    if (!file.connections.isEmpty())
        file.connections.normalize();
    // ShapePolygon multiplies its points by the size when painting, so the file's own coordinates
    // have to be normalized first.
    file.outline.normalize();
    // Created after the last step that throws on a bad file, so a refused file leaves no
    // half-built shape behind.
    auto *polygon = new ShapePolygon;
    polygon->setName(file.name);
    polygon->setPoints(file.outline);
    Connections connections;
    for (const Vec2D &p : file.connections.points())
        connections.append(p);
    polygon->setConnections(connections);
    return polygon;
}

Shape *ShapesFactory::loadPictureShape(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return nullptr;
    QString svg;
    try {
        // The size is checked before the text is loaded, and the text before the picture is
        // created. Each failure ends in the same catch and thus in one message.
        checkFileSize(path, ShapePicture::maxSvgLength);
        if (!info.isReadable())
            throw Exception(shapeText("The file cannot be read."));
        svg = Velto::Util::readTextLines(path, 100000, QByteArrayLiteral("UTF-8")).join(QLatin1Char('\n'));
        const QString problem = ShapePicture::svgProblem(svg);
        if (!problem.isEmpty())
            throw Exception(problem);
    } catch (const Exception &e) {
        report(path, e.message());
        return nullptr;
    }
    auto *picture = new ShapePicture;
    // baseName stops at the first dot, so "My.Logo.svg" is named "my".
    const QString base = info.baseName().toLower();
    picture->setName(base);
    picture->setDisplayNames(base);
    picture->setSvg(svg);
    return picture;
}

void ShapesFactory::loadUserShapes()
{
    // No folder, or one that does not exist, simply means no user shapes; nothing is reported.
    if (m_folder.isEmpty())
        return;
    const QDir dir(m_folder);
    if (!dir.exists())
        return;
    // Sorting without regard to case gives a stable loading order.
    const QStringList entries = dir.entryList(
        { QStringLiteral("*.shape"), QStringLiteral("*.svg") }, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &entry : entries) {
        const QString path = m_folder + QLatin1Char('/') + entry;
        // The try block sits inside the loop, so one bad file does not keep the others from
        // loading. The loaders report their own Exceptions; this catches what still gets through,
        // such as a failed allocation.
        try {
            if (Shape *loaded = loadShapeFile(path))
                registerShape(loaded->name(), loaded);
        } catch (const Exception &e) {
            report(path, e.message());
        } catch (const std::exception &e) {
            report(path, QString::fromLocal8Bit(e.what()));
        }
    }
}

} // namespace Velto::ShapeLib
