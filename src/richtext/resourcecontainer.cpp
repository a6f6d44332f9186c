/*
 * Stores images and raw data in one map under keys made of type and name. The image and data
 * methods are thin layers over resource(), addResource() and hasResource(), and the QUrl overloads
 * reduce the URL to its path and call the string ones. With an owner, lookups go to the owner
 * alone while additions go to both maps, and copyResourcesTo() works from the own map. The owner
 * is not deleted here and has to outlive this store.
 */
#include "richtext/resourcecontainer.h"

#include <QImage>
#include <QSize>
#include <QTextDocument>
#include <QUrl>

namespace Velto::UIUtil {

namespace {

QString urlName(const QUrl &url)
{
    // Scheme, host, query and fragment are dropped and percent codes decoded: "a%20b.png" finds
    // the entry "a b.png".
    return url.path(QUrl::FullyDecoded);
}

} // namespace

ResourceContainer::ResourceContainer(ResourceContainer *owner)
    : m_owner(owner)
{ }

ResourceContainer::~ResourceContainer() = default;

QString ResourceContainer::resourceKey(int type, const QString &name)
{
    // The name goes in last, so a "%1" inside it stays as it is.
    return QStringLiteral("%1-%2").arg(type).arg(name);
}

QVariant ResourceContainer::resource(int type, const QUrl &name)
{
    return resource(type, urlName(name));
}

QVariant ResourceContainer::resource(int type, const QString &name)
{
    if (m_owner)
        return m_owner->resource(type, name);
    return m_resources.value(resourceKey(type, name));
}

void ResourceContainer::addResource(int type, const QString &name, const QVariant &value)
{
    if (m_owner)
        m_owner->addResource(type, name, value);
    // An entry with the same type and name is replaced.
    m_resources.insert(resourceKey(type, name), value);
}

bool ResourceContainer::hasResource(int type, const QUrl &name)
{
    return hasResource(type, urlName(name));
}

bool ResourceContainer::hasResource(int type, const QString &name)
{
    if (m_owner)
        return m_owner->hasResource(type, name);
    return m_resources.contains(resourceKey(type, name));
}

QImage ResourceContainer::image(const QUrl &name)
{
    return image(urlName(name));
}

QImage ResourceContainer::image(const QString &name)
{
    return resource(ImageType, name).value<QImage>();
}

QString ResourceContainer::addImage(const QString &name, const QImage &image)
{
    addResource(ImageType, name, image);
    return name;
}

bool ResourceContainer::hasImage(const QUrl &name)
{
    return hasImage(urlName(name));
}

bool ResourceContainer::hasImage(const QString &name)
{
    return hasResource(ImageType, name);
}

QByteArray ResourceContainer::data(const QUrl &name)
{
    return data(urlName(name));
}

QByteArray ResourceContainer::data(const QString &name)
{
    const QVariant value = resource(DataType, name);
    if (value.userType() == QMetaType::QByteArray)
        return value.toByteArray();
    if (value.canConvert<QByteArray>())
        return value.value<QByteArray>();
    // A missing entry ends as an empty array, so hasData() is needed to tell it from stored empty
    // data.
    return QByteArray();
}

QString ResourceContainer::addData(const QString &name, const QByteArray &bytes)
{
    addResource(DataType, name, bytes);
    return name;
}

bool ResourceContainer::hasData(const QUrl &name)
{
    return hasData(urlName(name));
}

bool ResourceContainer::hasData(const QString &name)
{
    return hasResource(DataType, name);
}

void ResourceContainer::copyResourcesTo(QTextDocument *document, const QSize &maxImageSize)
{
    if (!document)
        return;
    for (auto it = m_resources.cbegin(); it != m_resources.cend(); ++it) {
        const QString &key = it.key();
        // The first dash ends the type, so names may hold dashes: "2-a-b.png" is type 2 and
        // "a-b.png".
        const int dash = key.indexOf(QLatin1Char('-'));
        if (dash < 0)
            continue;
        const int type = key.left(dash).toInt();
        const QUrl url(key.mid(dash + 1), QUrl::TolerantMode);
        // A size of 0 by 0 hands images over as stored; a default QSize is invalid instead and
        // takes the path below, without scaling.
        if (type != ImageType || maxImageSize.isNull()) {
            document->addResource(type, url, it.value());
            continue;
        }
        QImage image = it.value().value<QImage>();
        // With a limit of 400 by 400 an 800 by 600 image becomes 400 by 300; a smaller one is not
        // enlarged.
        if (maxImageSize.isValid()
            && (image.width() > maxImageSize.width() || image.height() > maxImageSize.height()))
            image = image.scaled(maxImageSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        document->addResource(ImageType, url, image);
    }
}

} // namespace Velto::UIUtil
