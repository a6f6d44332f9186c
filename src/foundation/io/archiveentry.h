#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

class QDateTime;
class QIODevice;

namespace Velto::Util {

class Archive;

// One node of an archive's tree: a file, a directory or a symbolic link.
class ArchiveEntry
{
public:
    ArchiveEntry(Archive *archive, const QString &name, quint32 access, qint32 date, const QString &user,
        const QString &group, const QString &symLinkTarget);
    virtual ~ArchiveEntry();

    virtual bool isFile() const { return false; }
    virtual bool isDirectory() const { return false; }
    virtual void virtualHook(int, void *) { }

    QString name() const { return m_name; }
    qint32 date() const { return m_date; }
    QDateTime datetime() const;
    quint32 access() const { return m_access; }
    QString user() const { return m_user; }
    QString group() const { return m_group; }
    QString symLinkTarget() const { return m_symLinkTarget; }
    Archive *archive() const { return m_archive; }

private:
    Q_DISABLE_COPY(ArchiveEntry)
    QString m_name;
    qint32 m_date;
    quint32 m_access;
    QString m_user;
    QString m_group;
    QString m_symLinkTarget;
    Archive *m_archive;
};

class ArchiveFile : public ArchiveEntry
{
public:
    ArchiveFile(Archive *archive, const QString &name, quint32 access, qint32 date, const QString &user,
        const QString &group, const QString &symLinkTarget, qint64 position, qint64 size);

    bool isFile() const override { return true; }
    qint64 position() const { return m_position; }
    qint64 size() const { return m_size; }

    // The member's bytes; empty when they cannot be read.
    virtual QByteArray data() const;
    // A read device on the member's bytes, owned by the caller; null when they cannot be read.
    virtual QIODevice *createDevice() const;

protected:
    void setSize(qint64 size) { m_size = size; }
    void setPosition(qint64 position) { m_position = position; }

private:
    qint64 m_position;
    qint64 m_size;
};

class ArchiveDirectory : public ArchiveEntry
{
public:
    ArchiveDirectory(Archive *archive, const QString &name, quint32 access, qint32 date, const QString &user,
        const QString &group, const QString &symLinkTarget);
    ~ArchiveDirectory() override;

    bool isDirectory() const override { return true; }

    QStringList entryNames() const;
    // The entry at a path relative to this directory ("a/b", "/a/b/", "a//b", "a/./b"); null if absent.
    const ArchiveEntry *findEntry(const QString &path) const;
    ArchiveEntry *findEntry(const QString &path);
    // Takes ownership; false (and nothing taken) for an entry without a name. An entry already held
    // under the same name is no longer found, but kept until this directory goes.
    bool addEntry(ArchiveEntry *entry);
    // Takes the entry out of this directory (found or replaced); the caller owns it then.
    bool takeEntry(ArchiveEntry *entry);

private:
    QHash<QString, ArchiveEntry *> m_entries;
    QVector<ArchiveEntry *> m_replaced;
};

} // namespace Velto::Util
