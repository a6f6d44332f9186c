/*
 * Holds an archive's members as a tree and reads a file's bytes back through the archive's device.
 * A directory owns the entries added to it and finds them by name, one path part per level. A file
 * holds an offset and a size, and its bytes are fetched from the archive's device on request.
 * Entries keep a plain pointer to their archive, so it must still exist when they are read.
 */
#include "foundation/io/archiveentry.h"

#include "foundation/io/archive.h"
#include "foundation/io/limitediodevice.h"

#include <QDateTime>
#include <QDir>

namespace Velto::Util {

ArchiveEntry::ArchiveEntry(Archive *archive, const QString &name, quint32 access, qint32 date,
    const QString &user, const QString &group, const QString &symLinkTarget)
    : m_name(name)
    , m_date(date)
    , m_access(access)
    , m_user(user)
    , m_group(group)
    , m_symLinkTarget(symLinkTarget)
    , m_archive(archive)
{ }

ArchiveEntry::~ArchiveEntry() = default;

QDateTime ArchiveEntry::datetime() const
{
    return QDateTime::fromSecsSinceEpoch(m_date, Qt::LocalTime);
}

ArchiveFile::ArchiveFile(Archive *archive, const QString &name, quint32 access, qint32 date,
    const QString &user, const QString &group, const QString &symLinkTarget, qint64 position, qint64 size)
    : ArchiveEntry(archive, name, access, date, user, group, symLinkTarget)
    , m_position(position)
    , m_size(size)
{ }

QByteArray ArchiveFile::data() const
{
    QIODevice *dev = archive() ? archive()->device() : nullptr;
    // The cap is half of the int range, just under 1 GiB, so a larger member gives an empty array
    // here. An empty member gives the same result as one that cannot be read.
    if (!dev || m_size <= 0 || m_size > std::numeric_limits<int>::max() / 2)
        return QByteArray();
    if (!dev->seek(m_position))
        return QByteArray();
    QByteArray bytes = dev->read(m_size);
    // A short read, as from a truncated archive, is dropped whole, so partial bytes are not taken
    // for the member.
    if (bytes.size() != m_size)
        return QByteArray();
    return bytes;
}

QIODevice *ArchiveFile::createDevice() const
{
    QIODevice *dev = archive() ? archive()->device() : nullptr;
    if (!dev)
        return nullptr;
    return new LimitedIODevice(dev, m_position, m_size);
}

ArchiveDirectory::ArchiveDirectory(Archive *archive, const QString &name, quint32 access, qint32 date,
    const QString &user, const QString &group, const QString &symLinkTarget)
    : ArchiveEntry(archive, name, access, date, user, group, symLinkTarget)
{ }

ArchiveDirectory::~ArchiveDirectory()
{
    qDeleteAll(m_entries);
    // Entries pushed aside by addEntry() are still owned, so pointers to them stay valid until
    // now.
    qDeleteAll(m_replaced);
}

QStringList ArchiveDirectory::entryNames() const
{
    return m_entries.keys();
}

const ArchiveEntry *ArchiveDirectory::findEntry(const QString &path) const
{
    QString p = QDir::cleanPath(path);
    if (p == QLatin1String("/"))
        return this;
    if (p.startsWith(QLatin1Char('/')))
        p.remove(0, 1);
    if (p.endsWith(QLatin1Char('/')))
        p.chop(1);
    if (p.isEmpty() || p == QLatin1String("."))
        return this;
    // Iterative, so that deep paths of hostile archives cannot exhaust the stack.
    const ArchiveDirectory *dir = this;
    const QStringList parts = p.split(QLatin1Char('/'));
    // For "a/b/c", "a" and "b" must be directories, while "c" may be an entry of either kind. A
    // ".." that cleanPath() could not resolve is looked up as a plain name, so the walk does not
    // climb above this directory.
    for (int i = 0; i < parts.size(); ++i) {
        const ArchiveEntry *e = dir->m_entries.value(parts.at(i));
        if (!e)
            return nullptr;
        if (i == parts.size() - 1)
            return e;
        if (!e->isDirectory())
            return nullptr;
        dir = static_cast<const ArchiveDirectory *>(e);
    }
    return nullptr;
}

ArchiveEntry *ArchiveDirectory::findEntry(const QString &path)
{
    return const_cast<ArchiveEntry *>(static_cast<const ArchiveDirectory *>(this)->findEntry(path));
}

bool ArchiveDirectory::addEntry(ArchiveEntry *entry)
{
    if (!entry || entry->name().isEmpty())
        return false;
    ArchiveEntry *old = m_entries.value(entry->name());
    // Adding a held entry again must change nothing: it would otherwise stand in both containers
    // and be deleted twice.
    if (old == entry)
        return true;
    if (old)
        m_replaced.append(old);
    m_entries.insert(entry->name(), entry);
    return true;
}

bool ArchiveDirectory::takeEntry(ArchiveEntry *entry)
{
    // Compares pointers, not names, because a replaced entry shares its name with the one that
    // took its place.
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it.value() == entry) {
            m_entries.erase(it);
            return true;
        }
    }
    if (m_replaced.removeOne(entry))
        return true;
    for (ArchiveEntry *e : qAsConst(m_entries)) {
        if (e->isDirectory() && static_cast<ArchiveDirectory *>(e)->takeEntry(entry))
            return true;
    }
    for (ArchiveEntry *e : qAsConst(m_replaced)) {
        if (e->isDirectory() && static_cast<ArchiveDirectory *>(e)->takeEntry(entry))
            return true;
    }
    return false;
}

} // namespace Velto::Util
