/*
 * Keeps one program-wide provider for the temporary folder, asked anew at each call, and hands the
 * platform a callback that zips named members in memory and answers with an empty array as soon as
 * a step fails.
 */
#include "io/foreign/officesupport.h"

#include "foundation/io/zip.h"
#include "platform/office/automationobject.h"

#include <QBuffer>
#include <QDir>

namespace Velto::Persistence {

namespace {

std::function<QString()> s_tempFilesFolderProvider;

} // namespace

QString tempFilesFolder()
{
    const QString folder = s_tempFilesFolderProvider ? s_tempFilesFolderProvider() : QString();
    return folder.isEmpty() ? QDir::tempPath() : folder;
}

void setTempFilesFolderProvider(std::function<QString()> provider)
{
    s_tempFilesFolderProvider = std::move(provider);
}

void installOfficePackageWriter()
{
    Platform::setPackageWriter([](const QVector<QPair<QString, QByteArray>> &members) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::WriteOnly))
            return QByteArray();
        Util::Zip zip(&buffer);
        if (!zip.open(QIODevice::WriteOnly))
            return QByteArray();
        for (const auto &member : members) {
            if (!zip.writeFile(
                    member.first, QString(), QString(), member.second.constData(), member.second.size()))
                return QByteArray();
        }
        // Closed before the bytes are handed over, because closing writes the zip's central
        // directory, without which the package could not be opened.
        if (!zip.close())
            return QByteArray();
        return bytes;
    });
}

} // namespace Velto::Persistence
