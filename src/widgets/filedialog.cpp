#include "widgets/filedialog.h"

#include "foundation/io/blobio.h"
#include "foundation/kernel/exception.h"
#include "foundation/kernel/savefilehook.h"
#include "widgets/filedialogscript.h"
#include "widgets/net/httpfileloaderimpl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QUrl>

namespace Velto::UIUtil {

namespace {

// The folder a chooser starts in: the given folder, or the folder of a given file name.
QString startFolder(const QString &dir)
{
    if (dir.isEmpty())
        return QDir::currentPath();
    const QFileInfo info(dir);
    return info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

bool isInside(const QString &path, const QString &root)
{
    const QString absolute = QDir(path).absolutePath();
    const QString rootPath = QDir(root).absolutePath();
    if (!absolute.startsWith(rootPath))
        return false;
    // "/data/x2" is not inside "/data/x".
    return absolute.size() == rootPath.size() || rootPath.endsWith(QLatin1Char('/'))
        || absolute.at(rootPath.size()) == QLatin1Char('/');
}

} // namespace

FileDialog::FileDialog(
    QWidget *parent, const QString &caption, const QString &directory, const QString &filter)
    : QFileDialog(parent, caption, directory, filter)
{
    // Only the toolkit's own dialog reports the folders entered, which the restriction needs.
    setOption(QFileDialog::DontUseNativeDialog, true);
    connect(this, &QFileDialog::directoryEntered, this, &FileDialog::handleDirEntered);
}

void FileDialog::restrictTo(const QString &folder)
{
    m_restricted = true;
    m_rootFolder = QDir(folder).absolutePath();
    m_lastAllowedFolder = m_rootFolder;
}

void FileDialog::handleDirEntered(const QString &dir)
{
    if (!m_restricted || m_returning)
        return;
    if (isInside(dir, m_rootFolder)) {
        m_lastAllowedFolder = dir;
        return;
    }
    m_returning = true;
    setDirectory(m_lastAllowedFolder);
    m_returning = false;
}

QString FileDialog::getSaveFileName(bool restricted, QWidget *parent, const QString &caption,
    const QString &dir, const QString &filter, QString *selectedFilter, QFileDialog::Options options)
{
    const QString cleanDir = QDir::cleanPath(dir);

    if (FileDialogScript *script = FileDialogScript::active()) {
        FileDialogScript::Request request;
        request.restricted = restricted;
        request.caption = caption;
        request.dir = cleanDir;
        request.filter = filter;
        request.selectedFilter = selectedFilter ? *selectedFilter : QString();
        request.options = int(options);
        return script->take(request, selectedFilter);
    }

    if (!restricted)
        return QFileDialog::getSaveFileName(parent, caption, cleanDir, filter, selectedFilter, options);

    FileDialog dialog(parent, caption, cleanDir, filter);
    dialog.setOption(QFileDialog::DontResolveSymlinks, options.testFlag(QFileDialog::DontResolveSymlinks));
    dialog.setOption(QFileDialog::ShowDirsOnly, options.testFlag(QFileDialog::ShowDirsOnly));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, options.testFlag(QFileDialog::DontConfirmOverwrite));
    dialog.restrictTo(startFolder(cleanDir));
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (selectedFilter && !selectedFilter->isEmpty())
        dialog.selectNameFilter(*selectedFilter);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return QString();
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    return files.first();
}

QByteArray FileDialog::downloadUrl(
    const QUrl &url, QWidget *parent, bool *ok, QString *errorMessage, const QString &labelText)
{
    bool succeeded = false;
    QString message;
    QByteArray bytes;
    if (!url.isValid()) {
        message = tr("URL '%1' is not valid").arg(url.toDisplayString());
    } else {
        HttpFileLoaderImpl loader(parent);
        loader.labelText = labelText;
        if (loader.startDownload(url, QString())) {
            while (!loader.isFinished()) {
                QCoreApplication::processEvents();
                QThread::msleep(10);
            }
            succeeded = loader.status() == HttpFileLoaderImpl::Finished;
            if (succeeded)
                bytes = loader.data();
        }
        if (!succeeded)
            message = tr("Failed to download URL '%1'. %2").arg(url.toDisplayString(), loader.message());
    }
    if (ok)
        *ok = succeeded;
    if (errorMessage)
        *errorMessage = message;
    return bytes;
}

bool FileDialog::downloadToFile(
    const QUrl &url, const QString &fileName, QWidget *parent, QString *errorMessage)
{
    bool ok = false;
    const QByteArray bytes = downloadUrl(url, parent, &ok, errorMessage);
    if (!ok)
        return false;
    try {
        Util::BlobIO::writeFile(fileName, bytes);
    } catch (const Util::Exception &exception) {
        if (errorMessage)
            *errorMessage = exception.message();
        return false;
    }
    return true;
}

void FileDialog::installHooks()
{
    SaveFileHook::install([](bool restricted, QWidget *parent, const QString &caption, const QString &dir,
                              const QString &filter, QString *selectedFilter, int options) {
        return getSaveFileName(
            restricted, parent, caption, dir, filter, selectedFilter, QFileDialog::Options(options));
    });
}

} // namespace Velto::UIUtil
