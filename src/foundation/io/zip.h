#pragma once

#include "foundation/io/archive.h"
#include "foundation/io/archiveentry.h"

#include <QHash>
#include <QList>
#include <QVector>

namespace Velto::Util {

class Zip;

// A member of a zip archive. position() is the first byte of its compressed data and size() its
// uncompressed size.
class ZipFileEntry : public ArchiveFile
{
public:
    ZipFileEntry(Zip *zip, const QString &name, quint32 access, qint32 date, const QString &user,
        const QString &group, const QString &symLinkTarget, const QString &path, qint64 position, qint64 size,
        int encoding, qint64 compressedSize);

    QString path() const { return m_path; }
    int encoding() const { return m_encoding; }
    qint64 compressedSize() const { return m_compressedSize; }
    qint64 headerStart() const { return m_headerStart; }
    quint32 crc32() const { return m_crc32; }

    // The bytes, checked against the member's size and CRC-32; empty when they do not match.
    QByteArray data() const override;
    // Reads fail (-1) when the data does not inflate to exactly the stored size and CRC-32.
    QIODevice *createDevice() const override;

private:
    friend class Zip;
    QString m_path;
    int m_encoding;
    qint64 m_compressedSize;
    qint64 m_headerStart = 0;
    quint32 m_crc32 = 0;
    bool m_writtenHere = false;
};

class Zip : public Archive
{
public:
    explicit Zip(const QString &fileName);
    explicit Zip(QIODevice *device);
    ~Zip() override;

    const QList<ZipFileEntry *> &fileList() const { return m_fileList; }
    void setCompression(int method) { m_compression = method == 0 ? 0 : 8; }
    int compression() const { return m_compression; }

    bool close() override;
    bool writeData(const char *data, qint64 size) override;

protected:
    bool openArchive(int mode) override;
    bool closeArchive() override;
    bool doWriteDir(const QString &name, const QString &user, const QString &group, quint32 perm,
        qint64 atime, qint64 mtime, qint64 ctime) override;
    bool doWriteSymLink(const QString &name, const QString &target, const QString &user, const QString &group,
        quint32 perm, qint64 atime, qint64 mtime, qint64 ctime) override;
    bool doPrepareWriting(const QString &name, const QString &user, const QString &group, qint64 size,
        quint32 perm, qint64 atime, qint64 mtime, qint64 ctime) override;
    bool doFinishWriting(qint64 size) override;

private:
    // Bytes of the archive that one member covers: its local header, name, extra field and data.
    struct Span
    {
        qint64 start;
        qint64 end;
    };
    bool readDirectory();
    bool checkSpans(QVector<Span> &spans);
    bool fail(const QString &message);

    QList<ZipFileEntry *> m_fileList;
    // How many listed members have each path, so that a new member need not be compared with all.
    QHash<QString, int> m_pathCounts;
    // Members listed but not in the tree (a directory's own record when writing); owned here.
    QList<ZipFileEntry *> m_detached;
    qint64 m_written = 0;
    qint64 m_offset = 0;
    ZipFileEntry *m_currentFile = nullptr;
    QIODevice *m_currentDevice = nullptr;
    quint32 m_crc = 0;
    int m_compression = 8;
};

} // namespace Velto::Util
