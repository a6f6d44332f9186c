#include "foundation/io/blobio.h"

#include "foundation/kernel/exception.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

namespace Velto::Util {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("Velto::Util::BlobIO", text);
}

// Messages fill in their place markers with one arg() call, so a file name holding "%3" is shown as
// it is.

// The system's reason, offered to the translations of the file classes.
QString reason(const QFileDevice &file)
{
    return QCoreApplication::translate("QFile", file.errorString().toLatin1().constData());
}

} // namespace

QByteArray BlobIO::readFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(tr("Failed to open file %1 for reading.\n%2").arg(fileName, reason(file)));
    const qint64 size = file.size();
    // readAll() gives an empty array rather than trying to hold a file too large for one array.
    const QByteArray data = file.readAll();
    file.close();
    if (qint64(data.size()) != size)
        throw Exception(tr("Failed to read file %1 (read %2 of %3 bytes).")
                            .arg(fileName, QString::number(data.size()), QString::number(size)));
    return data;
}

bool BlobIO::writeFile(const QString &fileName, const QByteArray &data)
{
    QSaveFile file(fileName);
    file.setDirectWriteFallback(true);
    // Unbuffered, so write() reports what really reached the disk.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw Exception(tr("Failed to open file %1 for writing.\n%2").arg(fileName, reason(file)));
    const qint64 written = data.isEmpty() ? 0 : file.write(data);
    if (written != qint64(data.size()) || !file.commit()) {
        // Nothing reached the file itself unless the folder forced a direct write.
        file.cancelWriting();
        const qint64 done = written != qint64(data.size()) ? qMax<qint64>(written, 0) : 0;
        throw Exception(tr("Failed to write data to file %1 (written %2 of %3 bytes).")
                            .arg(fileName, QString::number(done), QString::number(data.size())));
    }
    return true;
}

} // namespace Velto::Util
