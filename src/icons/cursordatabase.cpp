/*
 * Builds mouse cursors from a fixed table of bitmaps and hands out copies of them by name. The
 * constructor fills a hash that owns its heap-made cursors, and insert replaces entries in it.
 * Pixmaps and cursors need the GUI application, so the first Instance call must come after that is
 * made.
 */
#include "icons/cursordatabase.h"

#include "icons/resourcepicture.h"

#include <QBitmap>
#include <QCursor>
#include <QDebug>
#include <QPixmap>

namespace Velto {
namespace IconDB {

namespace {

CursorDatabase *theCursorDatabase = nullptr;

const struct
{
    const char *name;
    const char *path;
    int hotX;
    int hotY;
} cursorRows[] = {
    { "pencil", ":/Cursors/Pencil.bmp", 3, 29 },
    { "eraser", ":/Cursors/Eraser.bmp", 10, 22 },
    { "linkstart", ":/Cursors/LinkStart.bmp", 2, 2 },
    { "linkend", ":/Cursors/LinkEnd.bmp", 30, 30 },
    { "rotateandtilt", ":/Cursors/RotateAndTilt.bmp", 15, 15 },
};

} // namespace

CursorDatabase::~CursorDatabase() = default;

CursorDatabaseImpl::CursorDatabaseImpl()
{
    for (const auto &row : cursorRows) {
        const QPixmap picture = QPixmap::fromImage(readResourcePicture(QLatin1String(row.path)));
        QCursor *cursor = nullptr;
        if (picture.isNull()) {
            qDebug("CursorDatabaseImpl: no bitmap at \"%s\"", row.path);
        } else {
            // Black draws, white fills; what is the corners' colour from the edges inwards is clear.
            const QBitmap bitmap = QBitmap::fromImage(picture.toImage(), Qt::ThresholdDither);
            cursor = new QCursor(bitmap, picture.createHeuristicMask(true), row.hotX, row.hotY);
        }
        // For a new name the look-up gives null, and deleting null does nothing. The insert also
        // stores null for a missing bitmap, so that cursor() can report it apart from an unknown
        // name.
        delete m_cursors.value(QLatin1String(row.name));
        m_cursors.insert(QLatin1String(row.name), cursor);
    }
}

CursorDatabaseImpl::~CursorDatabaseImpl()
{
    qDeleteAll(m_cursors);
}

CursorDatabase *CursorDatabaseImpl::Instance()
{
    if (!theCursorDatabase)
        theCursorDatabase = new CursorDatabaseImpl;
    return theCursorDatabase;
}

bool CursorDatabaseImpl::exists()
{
    return theCursorDatabase != nullptr;
}

void CursorDatabaseImpl::destroyInstance()
{
    delete theCursorDatabase;
    // Clearing the pointer lets exists() answer correctly and a later Instance call make a new
    // database.
    theCursorDatabase = nullptr;
}

QCursor CursorDatabaseImpl::cursor(const QString &name)
{
    const auto found = m_cursors.constFind(name);
    if (found == m_cursors.constEnd()) {
        qDebug("CursorDatabase Internal: Failed to find cursor %s.", qPrintable(name));
        return QCursor();
    }
    if (!found.value()) {
        qDebug("CursorDatabase Internal: Failed to find cursor data %s.", qPrintable(name));
        return QCursor();
    }
    return *found.value();
}

void CursorDatabaseImpl::insert(const QString &name, const QCursor &cursor)
{
    // A reference into the hash: a new name gets a null entry first, so the delete is harmless and
    // the assignment fills the entry in place.
    QCursor *&slot = m_cursors[name];
    delete slot;
    slot = new QCursor(cursor);
}

} // namespace IconDB
} // namespace Velto
