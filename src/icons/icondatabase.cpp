/*
 * Groups the rows of a static table into one picture set per icon and builds QIcons from those
 * sets. Each set is filed under a lower-case name and under its table name, and the look-ups
 * differ in which of the two they use. Finished plain and composed icons share one cache, while
 * the pixmap look-ups go straight to the sets. Create must run before instance gives anything but
 * null.
 */
#include "icons/icondatabase.h"

#include "foundation/kernel/enums.h"
#include "icons/icontableentry.h"
#include "icons/pixmapset.h"

#include <QDebug>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStringList>

namespace Velto {
namespace IconDB {

namespace {

IconDatabase *theIconDatabase = nullptr;

const QIcon::Mode builtModes[] = { QIcon::Normal, QIcon::Disabled, QIcon::Active };

} // namespace

IconDatabase::~IconDatabase() = default;

void IconDatabase::create(int iconSizeValue, int year)
{
    // A second call keeps the existing database and ignores its arguments.
    if (!theIconDatabase)
        theIconDatabase = new IconDatabaseImpl(iconSizeValue, year);
}

IconDatabase *IconDatabase::instance()
{
    return theIconDatabase;
}

void IconDatabase::destroyInstance()
{
    delete theIconDatabase;
    theIconDatabase = nullptr;
}

IconDatabaseImpl::IconDatabaseImpl(int iconSizeValue, int year)
    : IconDatabaseImpl(iconSizeValue, iconTableForYear(year))
{ }

IconDatabaseImpl::IconDatabaseImpl(int iconSizeValue, const IconTableEntry *table)
    : m_iconSize(Global::Enums::iconSizeToPixels(iconSizeValue))
{
    // Huge tool-bar icons are drawn from 32-pixel pictures where no size is asked for.
    m_defaultSize = m_iconSize == 64 ? 32 : m_iconSize;

    // Pictures are decoded when first drawn: a window shows one size of a few of the icons.
    const auto decoded = QSharedPointer<DecodedPictures>::create();
    PixmapSet *current = nullptr;
    // Stops at the row with the null name; a null table gives an empty database.
    for (const IconTableEntry *row = table; row && row->iconName; ++row) {
        const QString name = QString::fromLatin1(row->iconName);
        // A change of name files the finished set. Rows of one icon must stand together, since a
        // name that came back later would start a second set and replace the first. For the rows
        // AddUser, AddUser, Bug, the first set is filed on reaching Bug.
        if (!current || current->name() != name) {
            if (current)
                addPixmapSet(current->name(), current);
            current = new PixmapSet(name);
        }
        current->add(QString::fromLatin1(row->resourcePath), row->mode, row->size, decoded);
    }
    // The last set has no following name to trigger its filing.
    if (current)
        addPixmapSet(current->name(), current);
}

IconDatabaseImpl::~IconDatabaseImpl() = default;

void IconDatabaseImpl::addPixmapSet(const QString &name, PixmapSet *set)
{
    if (!set)
        return;
    // The same set handed in twice must keep one owner.
    QSharedPointer<PixmapSet> shared;
    for (const QSharedPointer<PixmapSet> &held : qAsConst(m_setsByTableName)) {
        if (held.data() == set) {
            shared = held;
            break;
        }
    }
    // Both hashes are searched because a set replaced in one may still be held by the other. A
    // second independent shared pointer to it would delete it twice.
    if (!shared) {
        for (const QSharedPointer<PixmapSet> &held : qAsConst(m_setsByName)) {
            if (held.data() == set) {
                shared = held;
                break;
            }
        }
    }
    if (!shared)
        shared.reset(set);
    // A set named "AddUser" and added under that name is found as "adduser" by icon() and as
    // "AddUser" by largestPixmap().
    m_setsByName.insert(name.toLower(), shared);
    m_setsByTableName.insert(set->name(), shared);
}

QIcon IconDatabaseImpl::icon(const QString &name, int size)
{
    const QString key = name + QString::number(size);
    auto cached = m_iconCache.constFind(key);
    if (cached != m_iconCache.constEnd())
        return cached.value();

    // The name is not lowered here, so callers must pass it in lower case.
    const QSharedPointer<PixmapSet> set = m_setsByName.value(name);
    if (!set) {
        qDebug("IconDatabase Internal: Failed to find pixmapset %s.", qPrintable(name));
        return QIcon();
    }

    const int effective = size < 1 ? m_defaultSize : size;
    // A default-size request finds the icon built for the default size.
    const QString effectiveKey = name + QString::number(effective);
    cached = m_iconCache.constFind(effectiveKey);
    if (cached != m_iconCache.constEnd())
        return cached.value();

    QIcon built;
    if (set->count() == 1) {
        // A single picture serves every size.
        built = QIcon(set->pixmap(set->sizes().constFirst(), set->modes().constFirst()));
    } else {
        for (QIcon::Mode mode : builtModes) {
            QPixmap picture = set->pixmap(effective, mode);
            // Falls back to the widest picture of the same mode, scaled below to the wanted size.
            // A mode with no picture at all is left out of the icon.
            if (picture.isNull())
                picture = set->largestPixmap(mode);
            if (picture.isNull())
                continue;
            // Comparing widths is enough because the table's pictures are square.
            if (picture.width() != effective)
                picture = picture.scaled(effective, effective, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            built.addPixmap(picture, mode, QIcon::Off);
        }
    }
    m_iconCache.insert(effectiveKey, built);
    return built;
}

QIcon IconDatabaseImpl::composedIcon(const QString &baseName, const QString &overlayName, int size)
{
    const QString key = QStringLiteral("%1_%2").arg(baseName, overlayName) + QString::number(size);
    auto cached = m_iconCache.constFind(key);
    if (cached != m_iconCache.constEnd())
        return cached.value();

    // Both parts are taken at the default size; the size argument only enters the cache key.
    const QIcon base = icon(baseName, 0);
    const QIcon overlay = icon(overlayName, 0);
    QIcon composed;
    const QIcon::Mode modes[] = { QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected };
    // An unknown base icon offers no sizes, so the result is an empty icon, which is cached as
    // well.
    for (const QSize &available : base.availableSizes(QIcon::Normal, QIcon::Off)) {
        for (QIcon::Mode mode : modes) {
            QPixmap picture = base.pixmap(available, mode, QIcon::Off);
            if (picture.isNull())
                continue;
            const QPixmap mark = overlay.pixmap(available, mode, QIcon::Off);
            {
                // The block ends the painter before the picture is handed on, as a pixmap must not
                // be copied while it is being painted on.
                QPainter painter(&picture);
                const int w = picture.width();
                const int h = picture.height();
                // On a 32-pixel picture the overlay is scaled into the 16 by 16 square starting at
                // x 16, y 0. An unknown overlay gives a null pixmap, which draws nothing.
                painter.drawPixmap(QRect(w / 2, 0, w / 2, h / 2), mark);
            }
            composed.addPixmap(picture, mode, QIcon::Off);
        }
    }
    m_iconCache.insert(key, composed);
    return composed;
}

QPixmap IconDatabaseImpl::pixmapOfSet(const PixmapSet &set, int size) const
{
    const QPixmap exact = set.pixmap(size, QIcon::Normal);
    if (!exact.isNull())
        return exact;
    const QPixmap largest = set.largestPixmap(QIcon::Normal);
    // Returned before scaling, as a null pixmap has nothing to scale.
    if (largest.isNull())
        return largest;
    return largest.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QPixmap IconDatabaseImpl::pixmap(const QString &name, int size)
{
    const QSharedPointer<PixmapSet> set = m_setsByName.value(name);
    if (!set) {
        qDebug("IconDatabase Internal: Failed to find pixmap %s.", qPrintable(name));
        return QPixmap();
    }
    return pixmapOfSet(*set, size);
}

QPixmap IconDatabaseImpl::pixmap(const QString &name)
{
    return pixmap(name, m_defaultSize);
}

QPixmap IconDatabaseImpl::largestPixmap(const QString &tableName)
{
    const QSharedPointer<PixmapSet> set = m_setsByTableName.value(tableName);
    const QPixmap picture = set ? set->largestPixmap(QIcon::Normal) : QPixmap();
    // One message covers both an unknown name and a set without a normal picture.
    if (picture.isNull())
        qDebug("IconDatabase Internal: Failed to find pixmap %s.", qPrintable(tableName));
    return picture;
}

QPixmap IconDatabaseImpl::pixmapByTableName(const QString &tableName, int size)
{
    QSharedPointer<PixmapSet> set = m_setsByTableName.value(tableName);
    // Removes blanks from a copy, so "Add User" finds the set "AddUser" while the message below
    // still shows the name as asked.
    if (!set)
        set = m_setsByTableName.value(QString(tableName).remove(QLatin1Char(' ')));
    if (!set) {
        qDebug("IconDatabase Internal: Failed to find pixmap %s.", qPrintable(tableName));
        return QPixmap();
    }
    return pixmapOfSet(*set, size);
}

} // namespace IconDB
} // namespace Velto

// Outside every namespace, as the resource macros need.
static void initPictureResources()
{
    // The macro declares a function that must be global, so the call sits in this helper and the
    // namespace member only forwards to it.
    Q_INIT_RESOURCE(icons);
    Q_INIT_RESOURCE(pictures);
}

void Velto::IconDB::registerPictureResources()
{
    initPictureResources();
}
