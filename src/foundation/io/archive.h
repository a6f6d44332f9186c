#pragma once

#include <QString>

class QIODevice;

namespace Velto::Util {

class ArchiveDirectory;

// An archive file seen as a tree of directories and files. Opened ReadOnly it lists and reads the
// members; WriteOnly makes a new archive; ReadWrite appends to an existing one.
class Archive
{
public:
    explicit Archive(const QString &fileName);
    // An archive on a device the caller opened or will let the archive open; not owned.
    explicit Archive(QIODevice *device);
    virtual ~Archive();

    virtual bool open(int mode);
    virtual bool close();
    bool isOpen() const { return m_mode != 0; }
    int mode() const { return m_mode; }
    QIODevice *device() const { return m_device; }
    QString fileName() const { return m_fileName; }
    // Why the last open or write failed; empty after success.
    QString errorString() const { return m_errorString; }

    virtual bool writeDir(const QString &name, const QString &user, const QString &group,
        quint32 perm = 040755, qint64 atime = -1, qint64 mtime = -1, qint64 ctime = -1);
    virtual bool writeSymLink(const QString &name, const QString &target, const QString &user,
        const QString &group, quint32 perm = 0120777, qint64 atime = -1, qint64 mtime = -1,
        qint64 ctime = -1);
    virtual bool writeFile(const QString &name, const QString &user, const QString &group, const char *data,
        qint64 size, quint32 perm = 0100644, qint64 atime = -1, qint64 mtime = -1, qint64 ctime = -1);
    virtual bool prepareWriting(const QString &name, const QString &user, const QString &group, qint64 size,
        quint32 perm = 0100644, qint64 atime = -1, qint64 mtime = -1, qint64 ctime = -1);
    virtual bool writeData(const char *data, qint64 size);
    virtual bool finishWriting(qint64 size);

    virtual const ArchiveDirectory *rootDir() const;
    ArchiveDirectory *rootDir();
    // The directory at a path, made with its missing parents when absent.
    ArchiveDirectory *findOrCreate(const QString &path);

protected:
    virtual bool openArchive(int mode) = 0;
    virtual bool closeArchive() = 0;
    virtual bool doWriteDir(const QString &name, const QString &user, const QString &group, quint32 perm,
        qint64 atime, qint64 mtime, qint64 ctime)
        = 0;
    virtual bool doWriteSymLink(const QString &name, const QString &target, const QString &user,
        const QString &group, quint32 perm, qint64 atime, qint64 mtime, qint64 ctime)
        = 0;
    virtual bool doPrepareWriting(const QString &name, const QString &user, const QString &group, qint64 size,
        quint32 perm, qint64 atime, qint64 mtime, qint64 ctime)
        = 0;
    virtual bool doFinishWriting(qint64 size) = 0;
    virtual QIODevice *createDevice(int mode);
    virtual void virtualHook(int, void *) { }

    void setErrorString(const QString &message);

private:
    Archive(const Archive &) = delete;
    Archive &operator=(const Archive &) = delete;

    QString m_fileName;
    QIODevice *m_device = nullptr;
    bool m_deviceOwned = false;
    int m_mode = 0;
    mutable ArchiveDirectory *m_root = nullptr;
    QString m_errorString;
};

} // namespace Velto::Util
