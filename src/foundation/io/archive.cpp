/*
 * Carries the format-independent part of an archive: opening and closing its device, the sequence
 * for writing entries, and the directory tree. open() obtains the device and then calls
 * openArchive(), while close() calls closeArchive() before it lets the device go. Writing a file
 * runs through prepareWriting(), writeData() and finishWriting(), with the format's own work done
 * in the do... methods. The tree starts at a root made on first request and is dropped at every
 * opening and closing.
 */
#include "foundation/io/archive.h"

#include "foundation/io/archiveentry.h"

#include <QDir>
#include <QFile>
#include <QtDebug>

namespace Velto::Util {

Archive::Archive(const QString &fileName)
    : m_fileName(fileName)
{ }

Archive::Archive(QIODevice *device)
    : m_device(device)
{ }

// This only frees memory and does not run closeArchive(); close() does that. A caller's device is
// left alone.
Archive::~Archive()
{
    if (m_deviceOwned)
        delete m_device;
    delete m_root;
}

bool Archive::open(int mode)
{
    if (isOpen())
        close();
    // Needed because setErrorString() keeps the first message, so an old one would hide the cause
    // of a new failure.
    m_errorString.clear();
    // Accepts just the values 1 to 3, that is reading, writing or both; 0 and modes with extra
    // flags such as Append are refused.
    if (mode < QIODevice::ReadOnly || mode > QIODevice::ReadWrite) {
        setErrorString(QObject::tr("Invalid open mode %1").arg(mode));
        return false;
    }
    if (!m_fileName.isEmpty()) {
        QIODevice *dev = createDevice(mode);
        if (!dev)
            return false;
        m_device = dev;
        m_deviceOwned = true;
    }
    if (!m_device) {
        setErrorString(QObject::tr("No archive to open"));
        return false;
    }
    // A device that the caller has already opened is used as it is.
    if (!m_device->isOpen() && !m_device->open(QIODevice::OpenMode(mode))) {
        setErrorString(QObject::tr("Cannot open %1: %2").arg(m_fileName, m_device->errorString()));
        // An owned device is freed at once, since the next open() creates another. A caller's
        // device is kept, so opening can be tried again.
        if (m_deviceOwned) {
            delete m_device;
            m_device = nullptr;
            m_deviceOwned = false;
        }
        return false;
    }
    m_mode = mode;
    delete m_root;
    m_root = nullptr;
    // The mode and the device stay set if this fails.
    return openArchive(mode);
}

bool Archive::close()
{
    if (!isOpen())
        return false;
    bool ok = true;
    if (m_device) {
        // Must come before the device is closed, so that the format can still use it. Its result
        // is what close() returns.
        ok = closeArchive();
        m_device->close();
        if (m_deviceOwned)
            delete m_device;
    }
    delete m_root;
    m_root = nullptr;
    m_mode = 0;
    // Even a caller's device is forgotten, so a later open() without a file name reports that
    // there is no archive.
    m_device = nullptr;
    m_deviceOwned = false;
    return ok;
}

QIODevice *Archive::createDevice(int mode)
{
    if (mode < QIODevice::ReadOnly || mode > QIODevice::ReadWrite)
        return nullptr;
    // The file is returned unopened; open() opens it and takes ownership.
    return new QFile(m_fileName);
}

void Archive::setErrorString(const QString &message)
{
    // The first message is kept as the likely cause; later ones are just logged.
    if (m_errorString.isEmpty())
        m_errorString = message;
    qWarning().noquote() << message;
}

bool Archive::writeDir(const QString &name, const QString &user, const QString &group, quint32 perm,
    qint64 atime, qint64 mtime, qint64 ctime)
{
    // 0x4000 is octal 040000, the directory bit of a Unix mode, so 0755 is passed on as 040755.
    return doWriteDir(name, user, group, perm | 0x4000, atime, mtime, ctime);
}

bool Archive::writeSymLink(const QString &name, const QString &target, const QString &user,
    const QString &group, quint32 perm, qint64 atime, qint64 mtime, qint64 ctime)
{
    return doWriteSymLink(name, target, user, group, perm, atime, mtime, ctime);
}

bool Archive::writeFile(const QString &name, const QString &user, const QString &group, const char *data,
    qint64 size, quint32 perm, qint64 atime, qint64 mtime, qint64 ctime)
{
    if (!prepareWriting(name, user, group, size, perm, atime, mtime, ctime))
        return false;
    // An empty file skips this step and consists of preparing and finishing alone.
    if (data && size != 0 && !writeData(data, size)) {
        // The entry is still finished after a failed write, but the result stays false whatever
        // finishing returns.
        finishWriting(size);
        return false;
    }
    return finishWriting(size);
}

bool Archive::prepareWriting(const QString &name, const QString &user, const QString &group, qint64 size,
    quint32 perm, qint64 atime, qint64 mtime, qint64 ctime)
{
    return doPrepareWriting(name, user, group, size, perm, atime, mtime, ctime);
}

bool Archive::writeData(const char *data, qint64 size)
{
    // A short write counts as failure, though the bytes already written stay in the device.
    return m_device && m_device->write(data, size) == size;
}

bool Archive::finishWriting(qint64 size)
{
    return doFinishWriting(size);
}

const ArchiveDirectory *Archive::rootDir() const
{
    // Made on first request, even from a const archive. The mode 040777 is a directory with full
    // permissions for everyone.
    if (!m_root)
        m_root = new ArchiveDirectory(
            const_cast<Archive *>(this), QStringLiteral("/"), 040777, 0, QString(), QString(), QString());
    return m_root;
}

ArchiveDirectory *Archive::rootDir()
{
    // Goes through the const overload so that the root is created in one place.
    return const_cast<ArchiveDirectory *>(static_cast<const Archive *>(this)->rootDir());
}

ArchiveDirectory *Archive::findOrCreate(const QString &path)
{
    // Cleaning resolves inner dots and doubled slashes: "/docs//img/../a" becomes "/docs/a", and
    // the loop below then leaves "docs/a".
    QString p = QDir::cleanPath(path);
    while (p.startsWith(QLatin1Char('/')))
        p.remove(0, 1);
    ArchiveDirectory *root = rootDir();
    if (p.isEmpty() || p == QLatin1String("."))
        return root;
    // Walk down, making what is missing; iterative so deep names cannot exhaust the stack.
    ArchiveDirectory *dir = root;
    const QStringList parts = p.split(QLatin1Char('/'));
    for (const QString &part : parts) {
        // Only leading ".." parts are left after cleaning: the root has no parent to go to.
        if (part == QLatin1String(".."))
            continue;
        ArchiveEntry *e = dir->findEntry(part);
        // The walk goes down only into a directory other than the current one; if the name belongs
        // to another kind of entry, a directory is made for it below.
        if (e && e->isDirectory() && e != dir) {
            dir = static_cast<ArchiveDirectory *>(e);
            continue;
        }
        // Directories made along the way take the root's access, date, user and group, as the path
        // alone supplies none.
        auto *made = new ArchiveDirectory(
            this, part, root->access(), root->date(), root->user(), root->group(), QString());
        dir->addEntry(made);
        dir = made;
    }
    return dir;
}

} // namespace Velto::Util
