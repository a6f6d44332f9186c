/*
 * Serves marker pictures by name and falls back to the other picture databases for names it does
 * not hold. The constructor only registers a resource path for each known marker, whereas
 * addMarker and insert store a picture directly. All storing goes through forEachKey, which fixes
 * the keys as lower case. The sized look-ups build on the plain one, which holds the order of the
 * fallbacks.
 */
#include "icons/markerdatabase.h"

#include "icons/icondatabase.h"
#include "icons/pixmapdatabase.h"
#include "icons/resourcepicture.h"

#include <QDebug>
#include <QSize>
#include <QStringList>

namespace Velto {
namespace IconDB {

namespace {

MarkerDatabase *theMarkerDatabase = nullptr;

// The families drawn in every colour, then the single markers.
const char *const markerFamilies[] = { "Circle", "Flag", "Map_Marker", "Map_Marker_Label", "Pin",
    "Round_Light", "Rounded_Rectangle", "Square", "Star", "Triangle" };
const char *const markerColours[] = { "Black", "Blue", "Brown", "Dark_Blue", "Green", "Grey", "Orange",
    "Pink", "Purple", "Red", "White", "Yellow" };
const char *const singleMarkers[] = { "Bug", "Bulb_Off", "Bulb_On", "Checkmark_Black", "Checkmark_Blue",
    "Checkmark_Green", "Checkmark_Red", "Circle", "Error", "Favorite", "Gear", "Forbidden", "Heart",
    "Hyperlink", "Information", "Lightning", "No_Entry", "Question_2", "Question_Blue", "Question_Green",
    "Question", "Rounded_Rectangle", "Smiley_Face", "Square", "Square_Outline", "Star", "Star_Outline",
    "Triangle", "Triangle_Outline", "Unhappy_Face", "Warning", "Wrench", "X_Black", "X_Blue", "X_Box_Black",
    "X_Box_Blue", "X_Box_Green", "X_Box_Red", "X_Red" };

QString markerPath(const QString &fileName)
{
    return QLatin1String(":/Markers/") + fileName;
}

} // namespace

MarkerDatabase::~MarkerDatabase() = default;

// Combines each family with each colour, as in "Flag" and "Dark_Blue" giving "Flag_Dark_Blue.png",
// and then appends the single markers. The resources must hold a file under each of these names.
QStringList MarkerDatabaseImpl::markerFileNames()
{
    QStringList names;
    for (const char *family : markerFamilies) {
        for (const char *colour : markerColours)
            names.append(QStringLiteral("%1_%2.png").arg(QLatin1String(family), QLatin1String(colour)));
    }
    for (const char *single : singleMarkers)
        names.append(QLatin1String(single) + QLatin1String(".png"));
    return names;
}

MarkerDatabaseImpl::MarkerDatabaseImpl()
    : m_pixmaps("MarkerDatabaseImpl::addPixmap() failed to find pixmap")
{
    // Each marker is decoded when first asked for: a map shows few of them.
    for (const QString &fileName : markerFileNames()) {
        // Works on a copy, since remove() changes the string it is called on and the full file
        // name is still needed for the path.
        const QString name = QString(fileName).remove(QLatin1String(".png"));
        forEachKey(name, [&](const QString &key) { m_pixmaps.addPath(key, markerPath(fileName)); });
    }
}

MarkerDatabaseImpl::~MarkerDatabaseImpl() = default;

void MarkerDatabaseImpl::create()
{
    if (!theMarkerDatabase)
        theMarkerDatabase = new MarkerDatabaseImpl;
}

MarkerDatabase *MarkerDatabaseImpl::Instance()
{
    // Covers callers that come before start-up has called create.
    if (!theMarkerDatabase) {
        qDebug("MarkerDatabaseImpl::Instance(): making instance (should be there already)");
        create();
    }
    return theMarkerDatabase;
}

bool MarkerDatabaseImpl::exists()
{
    return theMarkerDatabase != nullptr;
}

void MarkerDatabaseImpl::addMarker(const QString &fileName)
{
    addPixmap(QString(fileName).remove(QLatin1String(".png")), markerPath(fileName));
}

void MarkerDatabaseImpl::addPixmap(const QString &name, const QString &path)
{
    // Fetches the picture now, unlike the constructor, which leaves only a path behind.
    insert(name, m_pixmaps.pictureAt(path));
}

void MarkerDatabaseImpl::insert(const QString &name, const QPixmap &picture)
{
    forEachKey(name, [&](const QString &key) { m_pixmaps.insert(key, picture); });
}

// Keeps the key rule in one place for paths and pictures alike: "Flag.v2.png" is stored as
// "flag.v2.png" and as "flag".
void MarkerDatabaseImpl::forEachKey(const QString &name, const std::function<void(const QString &)> &use)
{
    use(name.toLower());
    const int dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        use(name.left(dot).toLower());
}

bool MarkerDatabaseImpl::contains(const QString &name) const
{
    // Tries the name as given and in lower case, but does not drop blanks as pixmap() does.
    return m_pixmaps.contains(name) || m_pixmaps.contains(name.toLower());
}

QPixmap MarkerDatabaseImpl::pixmap(const QString &name)
{
    const QString lower = name.toLower();
    // Lets a name with blanks find a key without them: "My Mark" finds a picture stored as
    // "MyMark".
    const QString bare = QString(lower).remove(QLatin1Char(' '));
    // A name held here is settled here: if its picture turns out null, the result is an empty
    // pixmap and the other databases are not asked.
    if (m_pixmaps.contains(lower) || m_pixmaps.contains(bare)) {
        QPixmap stored = m_pixmaps.picture(lower);
        if (stored.isNull())
            stored = m_pixmaps.picture(bare);
        if (stored.isNull()) {
            qDebug("MarkerDatabase Internal: Found entry but no pixmap for pixmap \"%s\".", qPrintable(name));
            return QPixmap();
        }
        // Shared, not copied: the first change to the caller's pixmap detaches it from the stored one.
        return stored;
    }

    // The icon database may not have been made, hence the null check. It matches table names
    // exactly, so it gets the name as given and not the lower-case form.
    IconDatabase *icons = IconDatabase::instance();
    const QPixmap icon = icons ? icons->largestPixmap(name) : QPixmap();
    if (!icon.isNull())
        return icon;
    PixmapDatabase *pictures = PixmapDatabaseImpl::Instance();
    // Asked first, so that a name unknown everywhere ends in the message below.
    if (pictures->contains(name))
        return pictures->pixmap(name);
    qDebug("MarkerDatabase Internal: Failed to find pixmap \"%s\".", qPrintable(name));
    return QPixmap();
}

QPixmap MarkerDatabaseImpl::pixmap(const QString &name, const QSize &size)
{
    // Passes along the picture stored under the exact name and, as a callable, the full look-up
    // with its fallbacks. The callable holds name by reference and is valid only during this call.
    return pictureAtSize(m_pixmaps.picture(name), name, size, [this, &name] { return pixmap(name); });
}

QPixmap MarkerDatabaseImpl::pixmap(const QString &name, int n)
{
    return pixmap(name, QSize(n, n));
}

} // namespace IconDB
} // namespace Velto
