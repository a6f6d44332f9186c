/*
 * Asks for file and folder names and downloads URLs into memory or a file. Each chooser first
 * offers its request to an active FileDialogScript; without one it runs Qt's static dialog or,
 * when restricted, a FileDialog that returns to its start tree whenever the user leaves it. The
 * image variant builds a filter list, runs the save chooser and completes the name from the chosen
 * filter. Cancelled choosers return an empty string, while downloads report through a flag and a
 * message.
 */
#include "widgets/filedialog.h"

#include "foundation/io/blobio.h"
#include "foundation/kernel/exception.h"
#include "foundation/kernel/savefilehook.h"
#include "widgets/filedialogscript.h"
#include "widgets/images/imageutils.h"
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
    // An empty path means the current folder. "/data/x/pic.png" gives "/data/x", and so does a
    // last component that does not exist yet.
    if (dir.isEmpty())
        return QDir::currentPath();
    const QFileInfo info(dir);
    return info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

// Compares path text after both sides are made absolute and cleared of ".." parts. Equal lengths
// are tested first because at() would otherwise read past the end. The test for a trailing slash
// serves the root "/", where the character after it in "/data" is "d" and not a slash.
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
    // Connected for every instance; the handler ignores the signal until restrictTo() has been
    // called.
    connect(this, &QFileDialog::directoryEntered, this, &FileDialog::handleDirEntered);
}

// Sets the limit without moving the dialog, so the caller opens it in this folder. The root is
// also the first place to return to.
void FileDialog::restrictTo(const QString &folder)
{
    m_restricted = true;
    m_rootFolder = QDir(folder).absolutePath();
    m_lastAllowedFolder = m_rootFolder;
}

// Reacts after the folder was entered by going back to the last allowed one. With root "/data/x"
// and last folder "/data/x/a", entering "/data" shows "/data/x/a" again.
void FileDialog::handleDirEntered(const QString &dir)
{
    if (!m_restricted || m_returning)
        return;
    if (isInside(dir, m_rootFolder)) {
        m_lastAllowedFolder = dir;
        return;
    }
    // Keeps a directoryEntered signal raised during setDirectory() from being handled as a new
    // step by the user.
    m_returning = true;
    setDirectory(m_lastAllowedFolder);
    m_returning = false;
}

namespace {

// The answer of a script in force, or nothing to say that a dialog must be shown.
bool scripted(FileDialogScript::Kind kind, bool restricted, const QString &caption, const QString &dir,
    const QString &filter, QString *selectedFilter, QFileDialog::Options options, QString *result)
{
    // On false nothing has been written to result, and the caller goes on to a real dialog.
    FileDialogScript *script = FileDialogScript::active();
    if (!script)
        return false;
    FileDialogScript::Request request;
    request.kind = kind;
    request.restricted = restricted;
    request.caption = caption;
    request.dir = dir;
    request.filter = filter;
    // Callers may pass null when they do not care about the filter; the script then sees an empty
    // one.
    request.selectedFilter = selectedFilter ? *selectedFilter : QString();
    request.options = int(options);
    *result = script->take(request, selectedFilter);
    // True even if the answer is empty, so that a scripted cancel does not open a real dialog.
    return true;
}

// The program's own dialog, kept inside the tree of its start folder; the first selected entry of an
// accepted run, else empty.
QString runRestricted(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
    QString *selectedFilter, QFileDialog::Options options, QFileDialog::FileMode mode,
    QFileDialog::AcceptMode acceptMode)
{
    FileDialog dialog(parent, caption, dir, filter);
    // The options are copied one by one: setOptions() would replace the whole set and drop the
    // DontUseNativeDialog that the constructor needs.
    dialog.setOption(QFileDialog::DontResolveSymlinks, options.testFlag(QFileDialog::DontResolveSymlinks));
    dialog.setOption(QFileDialog::ShowDirsOnly, options.testFlag(QFileDialog::ShowDirsOnly));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, options.testFlag(QFileDialog::DontConfirmOverwrite));
    // The dialog gets dir itself, but the limit must be a folder: for "/data/x/pic.png" it is
    // "/data/x".
    dialog.restrictTo(startFolder(dir));
    dialog.setFileMode(mode);
    dialog.setAcceptMode(acceptMode);
    // Without a preselected filter the dialog keeps its own initial choice.
    if (selectedFilter && !selectedFilter->isEmpty())
        dialog.selectNameFilter(*selectedFilter);
    // On a cancel the caller's selectedFilter keeps its value; it is overwritten only once a file
    // was chosen.
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return QString();
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    return files.first();
}

// Pairs the format name given to canWriteFormat() with the filter entry shown for it.
struct ImageFilter
{
    const char *format;
    const char *text;
};

// QT_TRANSLATE_NOOP only marks the texts; imageFilterList() translates them with tr(), so the
// context here must be the class name. Each entry holds a single pattern, as filterExtension()
// expects.
const ImageFilter imageFilters[] = {
    { "jpg",
        QT_TRANSLATE_NOOP(
            "Velto::UIUtil::FileDialog", "Joint Photographic Experts Group Image File (*.jpg)") },
    { "png", QT_TRANSLATE_NOOP("Velto::UIUtil::FileDialog", "Portable Network Graphics Image File (*.png)") },
    { "bmp", QT_TRANSLATE_NOOP("Velto::UIUtil::FileDialog", "Windows Bitmap Image File (*.bmp)") },
    { "tiff", QT_TRANSLATE_NOOP("Velto::UIUtil::FileDialog", "TIFF File (*.tiff)") },
    { "tga", QT_TRANSLATE_NOOP("Velto::UIUtil::FileDialog", "TGA File (*.tga)") },
};

// The extension of a filter entry: the text between "(*." and the next ")".
QString filterExtension(const QString &filter)
{
    // In "TIFF File (*.tiff)" the "(*." starts at 10 and the ")" is at 17, so 4 characters from 13
    // give "tiff". A filter with several patterns would return everything up to the bracket.
    const int start = filter.indexOf(QLatin1String("(*."));
    if (start < 0)
        return QString();
    const int end = filter.indexOf(QLatin1Char(')'), start + 3);
    return end < 0 ? QString() : filter.mid(start + 3, end - start - 3);
}

} // namespace

QString FileDialog::getSaveFileName(bool restricted, QWidget *parent, const QString &caption,
    const QString &dir, const QString &filter, QString *selectedFilter, QFileDialog::Options options)
{
    // Cleaned before the script is asked, so scripted and real choosers see the same path.
    const QString cleanDir = QDir::cleanPath(dir);
    QString result;
    if (scripted(
            FileDialogScript::Save, restricted, caption, cleanDir, filter, selectedFilter, options, &result))
        return result;
    if (!restricted)
        return QFileDialog::getSaveFileName(parent, caption, cleanDir, filter, selectedFilter, options);
    return runRestricted(parent, caption, cleanDir, filter, selectedFilter, options, QFileDialog::AnyFile,
        QFileDialog::AcceptSave);
}

QString FileDialog::getOpenFileName(bool restricted, QWidget *parent, const QString &caption,
    const QString &dir, const QString &filter, QString *selectedFilter, QFileDialog::Options options)
{
    QString result;
    if (scripted(FileDialogScript::Open, restricted, caption, dir, filter, selectedFilter, options, &result))
        return result;
    if (!restricted)
        return QFileDialog::getOpenFileName(parent, caption, dir, filter, selectedFilter, options);
    return runRestricted(parent, caption, dir, filter, selectedFilter, options, QFileDialog::ExistingFile,
        QFileDialog::AcceptOpen);
}

// A restricted choice ends with a slash, whether it came from a script or the dialog; an
// unrestricted one is returned unchanged in both cases.
QString FileDialog::getExistingDirectory(bool restricted, QWidget *parent, const QString &caption,
    const QString &dir, QFileDialog::Options options)
{
    QString result;
    if (!scripted(FileDialogScript::Folder, restricted, caption, dir, QString(), nullptr, options, &result)) {
        if (!restricted)
            return QFileDialog::getExistingDirectory(parent, caption, dir, options);
        result = runRestricted(parent, caption, dir, QString(), nullptr, options, QFileDialog::Directory,
            QFileDialog::AcceptOpen);
    } else if (!restricted) {
        return result;
    }
    // An empty result must stay empty, or a cancel would turn into the root folder "/".
    if (!result.isEmpty() && !result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    return result;
}

QString FileDialog::getOpenFileUrl(QWidget *parent, const QString &caption, const QString &dir,
    const QString &filter, QString *selectedFilter, QFileDialog::Options options,
    const QStringList &supportedSchemes)
{
    QString result;
    if (scripted(FileDialogScript::OpenUrl, false, caption, dir, filter, selectedFilter, options, &result))
        return result;
    const QUrl url = QFileDialog::getOpenFileUrl(
        parent, caption, QUrl::fromLocalFile(dir), filter, selectedFilter, options, supportedSchemes);
    return url.isEmpty() ? QString() : url.toString();
}

QString FileDialog::imageFilterList(const QString &format)
{
    QStringList filters;
    const QString lower = format.toLower();
    // These two are offered only when the caller names the format, without asking
    // canWriteFormat(), and come first in the list.
    if (lower == QLatin1String("gif"))
        filters.append(tr("Graphics Interchange Format (*.gif)"));
    else if (lower == QLatin1String("mng"))
        filters.append(tr("Multiple-image Network Graphics (*.mng)"));
    // Table order is display order. If only png can be written, "gif" gives the GIF entry, ";;"
    // and the PNG entry, while an empty format gives the PNG entry alone.
    for (const ImageFilter &entry : imageFilters) {
        if (ImageUtils::canWriteFormat(QString::fromLatin1(entry.format)))
            filters.append(tr(entry.text));
    }
    return filters.join(QLatin1String(";;"));
}

QString FileDialog::getSaveImageFileName(
    bool restricted, QWidget *parent, const QString &caption, const QString &dir)
{
    return getSaveImageFileName(restricted, QString(), nullptr, parent, caption, dir);
}

QString FileDialog::getSaveImageFileName(bool restricted, const QString &format, QString *chosenExtension,
    QWidget *parent, const QString &caption, const QString &dir)
{
    // Kept for the check below, so that the accepted suffixes are the ones the dialog offered.
    const QString filterList = imageFilterList(format);
    QString chosenFilter;
    QString name = getSaveFileName(restricted, parent, caption, dir, filterList, &chosenFilter);
    if (name.isEmpty())
        return name;
    QStringList known;
    for (const QString &filter : filterList.split(QLatin1String(";;")))
        known.append(filterExtension(filter));
    // Takes the text after the last dot of the whole path. For "/a.b/pic" that is "b/pic", which
    // matches no extension, so the name is still completed.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString suffix = dot < 0 ? QString() : name.mid(dot + 1);
    // A suffix from any offered filter is kept, even if another filter was selected.
    if (!suffix.isEmpty() && known.contains(suffix))
        return name;
    // Appends without replacing: "photo.v2" with the PNG filter becomes "photo.v2.png". If the
    // filter yields no extension, the name stays as entered.
    const QString extension = filterExtension(chosenFilter);
    if (!extension.isEmpty())
        name += QLatin1Char('.') + extension;
    // Reports the extension taken from the filter; a name returned above with its own suffix
    // leaves the caller's string untouched.
    if (chosenExtension)
        *chosenExtension = extension;
    return name;
}

// Blocks until the download ends, but runs the event loop meanwhile, so other slots of the program
// can run before it returns. On failure the bytes are empty and the message gives the reason.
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
            // Handling events lets the loader progress and the windows repaint; the 10 ms pause
            // keeps the loop from taking a full processor core.
            while (!loader.isFinished()) {
                QCoreApplication::processEvents();
                QThread::msleep(10);
            }
            // The end of the wait is not yet success; only the status Finished is.
            succeeded = loader.status() == HttpFileLoaderImpl::Finished;
            if (succeeded)
                bytes = loader.data();
        }
        // Covers a download that did not start as well as one that failed, and reads the loader's
        // message while the loader still exists.
        if (!succeeded)
            message = tr("Failed to download URL '%1'. %2").arg(url.toDisplayString(), loader.message());
    }
    if (ok)
        *ok = succeeded;
    // Also written on success, where it clears an older message.
    if (errorMessage)
        *errorMessage = message;
    return bytes;
}

// The file is not touched unless the download succeeded. errorMessage carries the reason from
// whichever step failed.
bool FileDialog::downloadToFile(
    const QUrl &url, const QString &fileName, QWidget *parent, QString *errorMessage)
{
    bool ok = false;
    const QByteArray bytes = downloadUrl(url, parent, &ok, errorMessage);
    if (!ok)
        return false;
    // Turns a Util::Exception from writing into a false return, so callers handle both kinds of
    // failure alike; other exception types pass through.
    try {
        Util::BlobIO::writeFile(fileName, bytes);
    } catch (const Util::Exception &exception) {
        if (errorMessage)
            *errorMessage = exception.message();
        return false;
    }
    return true;
}

// Sends SaveFileHook requests through getSaveFileName(), where scripts and the restriction apply
// as for direct calls. The hook carries the options as an int, which is turned back into flags
// here.
void FileDialog::installHooks()
{
    SaveFileHook::install([](bool restricted, QWidget *parent, const QString &caption, const QString &dir,
                              const QString &filter, QString *selectedFilter, int options) {
        return getSaveFileName(
            restricted, parent, caption, dir, filter, selectedFilter, QFileDialog::Options(options));
    });
}

} // namespace Velto::UIUtil
