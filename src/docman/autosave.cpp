// Autosave copies, the offer of unnamed copies left by an earlier run, and the start-up document.

#include "docman/autosavecopy.h"
#include "docman/documentmanagersingleton.h"

#include "app/docwindows/docwindow.h"
#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/env/appenv.h"
#include "document/core/docregistrysingleton.h"
#include "document/core/documentobj.h"
#include "foundation/features/featuremanager.h"
#include "foundation/io/fileutils.h"
#include "foundation/kernel/clock.h"
#include "foundation/kernel/exception.h"
#include "io/native/xmlstreamdocexporter.h"
#include "widgets/messageboxes.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUuid>
#include <QVariant>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Velto::DocMan {

namespace {

// Writes recovery copies of open documents, later offers the ones left by documents without a
// file, and decides what is on screen after start-up. autoSave picks a path for the copy, checks
// that no other program has touched it, exports to it, then records the path and a stamp on the
// document. The next autosave and the recovery scan both depend on that record. startUp opens the
// first getting-started document, if there is one, and then runs the recovery scan, which opens a
// blank window when no document window exists. The file names autoSave builds for unnamed
// documents must stay readable by recoverUnnamedAutoSaves.
constexpr int autoSaveToFolderFeature = 46;
constexpr int autoSaveLayersFeature = 131;
constexpr int autoSaveTemplatesFeature = 2;
constexpr int autoSaveMessageMs = 2000;
// These two dynamic properties form one record: rememberAutoSaveCopy writes them together, and
// autoSaveCopyIsOurs needs both to match.
constexpr char autoSaveCopyProperty[] = "veltoAutoSaveCopy";
constexpr char autoSaveStampProperty[] = "veltoAutoSaveCopyStamp";

// Size and modification time of an existing file; empty when there is none.
QString autoSaveStamp(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one, so isSymLink() is asked too;
    // otherwise a link in the copy's place would pass for no file at all.
    if (!info.exists() && !info.isSymLink())
        return QString();
    // A plain file of 2048 bytes modified at millisecond 5000 gives "file:2048:5000". The leading
    // word makes the stamp differ when a file is swapped for a link, even if size and time agree.
    return QStringLiteral("%1:%2:%3")
        .arg(info.isSymLink() ? QStringLiteral("link") : QStringLiteral("file"))
        .arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch());
}

// Asks the system with the effective user's rights (AT_EACCESS), the ones a write would use, where
// plain access() would test the real user. A dangling link fails here as well, because the call
// follows it.
bool autoSaveWritable(const QString &path)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

// Who may read a copy. Beside its document it has the document's permissions (the owner can always
// read and write it, so that the next autosave can replace it); anywhere else, a folder others may
// share, and for a document without a file, only the owner may.
QFileDevice::Permissions autoSaveCopyPermissions(const QString &fileName, bool besideDocument)
{
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    struct stat status = {};
    // A document whose file cannot be examined falls back to the strictest answer.
    if (!besideDocument || ::stat(QFile::encodeName(fileName).constData(), &status) != 0)
        return ownerOnly;
    QFileDevice::Permissions permissions = ownerOnly;
    // Only read and write bits of group and others are carried over, never execute. A document
    // with mode 0640 gives a copy with 0640; one with 0444 gives 0644, because the owner's two
    // bits are set beforehand.
    const std::pair<mode_t, QFileDevice::Permission> others[]
        = { { S_IRGRP, QFileDevice::ReadGroup }, { S_IWGRP, QFileDevice::WriteGroup },
              { S_IROTH, QFileDevice::ReadOther }, { S_IWOTH, QFileDevice::WriteOther } };
    for (const auto &bit : others) {
        if (status.st_mode & bit.first)
            permissions |= bit.second;
    }
    return permissions;
}

DocWindowMan::DocWindowManagerSingleton *autoSaveWindows()
{
    return DocWindowMan::DocWindowManagerSingleton::instance();
}

// Whether a document shown in a window was restored from, or last autosaved to, the copy.
bool autoSaveCopyIsOpen(const QString &copy)
{
    // Both sides of the comparison go through the same separator conversion, so one path spelled
    // two ways still matches.
    const QString native = QDir::toNativeSeparators(copy);
    for (const QPointer<DocWindowMan::DocWindow> &window : autoSaveWindows()->docWindows()) {
        // A window in the list may be gone already, leaving a null QPointer, or may have no
        // document; both are passed over.
        if (window && window->doc() && QDir::toNativeSeparators(window->doc()->autoSaveFileName()) == native)
            return true;
    }
    return false;
}

// Deletes the copies, asking what to do about one that cannot be deleted.
void autoSaveDeleteCopies(const QStringList &copies, QWidget *parent)
{
    for (const QString &copy : copies) {
        // Retry runs the loop again on the same copy. A copy that is already gone is meant to
        // count as removed, hence the IfExists call.
        while (!Util::removeFileIfExists(copy)) {
            const QMessageBox::StandardButton answer
                = UIUtil::warningMessage(parent, DocumentManagerSingleton::tr("Failed to delete file"),
                    DocumentManagerSingleton::tr("Failed to delete %1").arg(QDir::toNativeSeparators(copy)),
                    QMessageBox::Retry | QMessageBox::Ignore | QMessageBox::Cancel, QMessageBox::Cancel);
            // Ignore leaves this copy on disk and goes on to the next one.
            if (answer == QMessageBox::Ignore)
                break;
            // Cancel, or any answer other than Retry, abandons the remaining copies too.
            if (answer != QMessageBox::Retry)
                return;
        }
    }
}

} // namespace

// Call this only after the copy is completely written or read: the stamp is taken from the disk at
// this moment, and a later change to the file makes autoSaveCopyIsOurs refuse it. A null document
// is ignored.
void rememberAutoSaveCopy(QObject *document, const QString &copy)
{
    if (!document)
        return;
    document->setProperty(autoSaveCopyProperty, QDir::toNativeSeparators(copy));
    document->setProperty(autoSaveStampProperty, autoSaveStamp(copy));
}

// Compares the file's present stamp with the remembered one. The path has to match as well, so a
// record made for one copy says nothing about another; a document with no record owns no existing
// file.
bool autoSaveCopyIsOurs(const QObject *document, const QString &copy)
{
    const QString now = autoSaveStamp(copy);
    // A missing file has nothing to lose, so it passes even for a null document. Callers that need
    // the copy to exist must check that themselves.
    if (now.isEmpty())
        return true;
    if (!document || document->property(autoSaveCopyProperty).toString() != QDir::toNativeSeparators(copy))
        return false;
    return document->property(autoSaveStampProperty).toString() == now;
}

// Returns true only when a copy with the current work is on disk, whether written now or earlier.
// The steps are ordered so that each refusal comes before the export, leaving an existing copy
// untouched.
bool DocumentManagerSingleton::autoSave(QWidget *window)
{
    auto *docWindow = qobject_cast<DocWindowMan::DocWindow *>(window);
    Document::DocumentObj *document
        = docWindow ? Document::DocumentObj::asDocumentObj(docWindow->doc()) : nullptr;
    if (!document)
        return false;
    // What is still open in an editor belongs in the copy, as it does in a save.
    docWindow->finishEditing();
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    const QString fileName = document->fileName();
    const QString recorded = document->autoSaveFileName();

    // The copy already holds everything: nothing to write, and the caller may rely on it.
    if (!document->hasNewerWork()) {
        // The isFile() test is needed because autoSaveCopyIsOurs also accepts a missing file. If
        // the copy has vanished or was altered, a document with unsaved changes goes on to the
        // writing path below.
        if (!recorded.isEmpty() && QFileInfo(recorded).isFile() && autoSaveCopyIsOurs(document, recorded))
            return true;
        // Without unsaved changes there is nothing to protect, but false still tells the caller
        // that no copy exists to rely on.
        if (!document->isDirty())
            return false;
    }

    // Reports the folder and yields false, so that the callers can return its result directly.
    const auto folderFailure = [this](const QString &folder) {
        emit message(tr("Failed to autosave because autosave folder \"%1\" does not exist or is unreadable.")
                         .arg(QDir::toNativeSeparators(folder)),
            autoSaveMessageMs);
        return false;
    };
    // Folder mode needs a file name, since both the folder and the copy are named after it. An
    // unnamed document uses the single-copy branches even when the setting is on.
    const bool folderMode = FeatureMan::FeatureManager::isFeatureEnabled(autoSaveToFolderFeature)
        && env->autoSaveToFolder() && !fileName.isEmpty();
    QString copy;
    if (folderMode) {
        const QFileInfo file(fileName);
        QString base = env->autoSaveFolderName();
        // No folder configured means the autosave folder is made next to the document.
        if (base.isEmpty())
            base = file.absolutePath();
        if (!Util::isReadableFolder(base))
            return folderFailure(base);
        // For /work/plan.v2.abc and an empty setting this is /work/plan.v2_autosave, as
        // completeBaseName() drops only the last suffix. The word "autosave" is translated, so the
        // folder name depends on the interface language.
        const QString folder
            = QDir(base).filePath(file.completeBaseName() + QLatin1Char('_') + tr("autosave"));
        if (!Util::ensureFolderExists(folder) || !Util::isReadableFolder(folder))
            return folderFailure(folder);
        const QString stamp = Util::Clock::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
        // The time stamp gives each autosave its own file, so earlier ones remain; two within the
        // same second share a name. The three-string form of arg() fills all places in one pass,
        // so a "%2" inside the document's name is not taken for a placeholder.
        copy = QDir(folder).filePath(
            QStringLiteral("%1-%2.%3").arg(file.completeBaseName(), stamp, file.suffix()));
    } else if (!recorded.isEmpty()) {
        // Reusing the recorded path keeps a document on one copy. It comes before the file name
        // test, so a document restored under a recorded path keeps writing there.
        copy = recorded;
    } else if (!fileName.isEmpty()) {
        copy = fileName + QLatin1Char('~');
    } else {
        const QString documents = env->userDocumentsFolder();
        if (!Util::isReadableFolder(documents))
            return folderFailure(documents);
        // The id in braces comes before the first dot, which is how recoverUnnamedAutoSaves tells
        // these copies from other files. Change the pattern here and the scan there together.
        copy = QDir(documents).filePath(
            QStringLiteral("%1.%2~").arg(document->id().toString(QUuid::WithBraces), m_documentExtension));
    }
    copy = QDir::toNativeSeparators(copy);
    // A copy never replaces the document's own file.
    if (!fileName.isEmpty() && QFileInfo(copy).absoluteFilePath() == QFileInfo(fileName).absoluteFilePath()) {
        emit message(tr("Failed to autosave document to '%1'.").arg(copy), autoSaveMessageMs);
        return false;
    }

    const QFileInfo existing(copy);
    // The link test catches a dangling link, which exists() reports as absent, so the checks below
    // also guard that case.
    if (existing.exists() || existing.isSymLink()) {
        if (!autoSaveWritable(copy)) {
            emit message(tr("Failed to autosave because \"%1\" is Read-Only.").arg(copy), autoSaveMessageMs);
            return false;
        }
        // Stops the export from overwriting work that another run or program put at this path
        // since the last autosave.
        if (!autoSaveCopyIsOurs(document, copy)) {
            emit message(tr("Failed to autosave because \"%1\" was changed by another program.").arg(copy),
                autoSaveMessageMs);
            return false;
        }
        // Undone before writing and set again at the end, outside folder mode.
        Util::clearHiddenAttribute(copy);
    }

    emit message(tr("Autosaving..."), 0);
    try {
        Persistence::XMLStreamDocExporter exporter(QFileInfo(copy).absolutePath());
        exporter.setAllLayers(FeatureMan::FeatureManager::isFeatureEnabled(autoSaveLayersFeature));
        // A folder-mode copy lies in a subfolder, so it is not beside the document and gets
        // owner-only permissions; /work/plan.abc~ next to /work/plan.abc takes over the
        // document's.
        const bool besideDocument
            = !fileName.isEmpty() && QFileInfo(copy).absolutePath() == QFileInfo(fileName).absolutePath();
        exporter.setFilePermissions(autoSaveCopyPermissions(fileName, besideDocument));
        exporter.exportFile(copy, document);
    } catch (const Util::Exception &) {
        emit message(tr("Failed to autosave document to '%1'.").arg(copy), autoSaveMessageMs);
        return false;
    }
    // Recorded only after the export succeeded, so a failure leaves the previous path and stamp in
    // force. The stamp must follow the export, as it describes the finished file.
    document->setAutoSaveFileName(copy);
    rememberAutoSaveCopy(document, copy);
    if (!folderMode)
        Util::setHiddenAttribute(copy);
    emit message(tr("Autosave complete."), autoSaveMessageMs);
    return true;
}

// Returns false only when an exception was caught and shown; declining the offer or skipping a bad
// copy is still success. The separate flag is set when at least one copy was opened in a window,
// not for a blank one.
bool DocumentManagerSingleton::recoverUnnamedAutoSaves(bool *restored)
{
    if (restored)
        *restored = false;
    try {
        QWidget *parent = activeDocWidget();
        const QString folder = VeltoBase::AppEnv::instance()->userDocumentsFolder();
        QStringList candidates;
        if (Util::isReadableFolder(folder)) {
            const QDir dir(folder);
            // Hidden files are included because autoSave marks its single copies as hidden.
            const QStringList names = dir.entryList({ QStringLiteral("*.%1~").arg(m_documentExtension) },
                QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
            for (const QString &name : names) {
                // The part before the first dot must parse as an id. A named document's copy such
                // as plan.abc~ yields "plan", hence a null id, and is left out.
                const QUuid id = QUuid::fromString(name.section(QLatin1Char('.'), 0, 0));
                const QString path = QDir::toNativeSeparators(dir.filePath(name));
                // Copies belonging to documents already in use, by id or by recorded path, are not
                // offered, so nobody restores or deletes a copy that a running document relies on.
                if (!id.isNull() && !DocLib::DocRegistrySingleton::instance()->isRegistered(id)
                    && !autoSaveCopyIsOpen(path))
                    candidates.append(path);
            }
        }
        if (!candidates.isEmpty()) {
            if (UIUtil::informationMessage(parent, tr("Autosave Files found"),
                    tr("Found %1 unnamed file(s) that have been saved automatically, do you want to restore "
                       "them?")
                        .arg(candidates.size()),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                == QMessageBox::Yes) {
                for (const QString &candidate : qAsConst(candidates)) {
                    // A copy that cannot be read is not lost: it is reported and may be deleted.
                    QString failure;
                    std::unique_ptr<Document::DocumentObj> document;
                    // The inner try keeps one unreadable copy from ending the loop for the rest.
                    try {
                        document.reset(readNativeDocument(candidate, QLatin1String(""), false, true, false));
                    } catch (const Util::Exception &exception) {
                        failure = exception.message();
                    }
                    // Also reached when the reader returns null without throwing; the reason shown
                    // is then empty.
                    if (!document) {
                        if (UIUtil::warningMessage(parent, tr("Failed to restore autosave file"),
                                tr("The autosave file %1 could not be read and was skipped.<br>%2<br>Do you "
                                   "want to delete it?")
                                    .arg(candidate, failure),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                            == QMessageBox::Yes)
                            autoSaveDeleteCopies({ candidate }, parent);
                        continue;
                    }
                    const QString caption = document->caption();
                    if (autoSaveWindows()->openDocWindow(document.get(), caption, nullptr)) {
                        // Ownership is given up only once a window has opened. Otherwise the
                        // unique_ptr destroys the document, while its copy stays on disk.
                        document.release();
                        if (restored)
                            *restored = true;
                    }
                }
            } else if (UIUtil::informationMessage(parent, tr("Delete Autosave Files?"),
                           tr("Do you want to remove the %1 autosave files?").arg(candidates.size()),
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                == QMessageBox::Yes) {
                autoSaveDeleteCopies(candidates, parent);
            }
        }
        // Counted after the restoring, so a blank document appears only if no window is open,
        // whatever was answered above.
        if (autoSaveWindows()->docWindowCount() == 0) {
            std::unique_ptr<Document::DocumentObj> blank(newBlankDocument());
            const QString caption = blank ? blank->caption() : QString();
            if (!blank || !autoSaveWindows()->openDocWindow(blank.get(), caption, nullptr))
                throw Util::Exception(tr("Failed to make an empty document."), 0x80000000);
            blank.release();
        }
    } catch (const Util::Exception &exception) {
        UIUtil::showFatalError(activeDocWidget(), exception);
        return false;
    }
    return true;
}

// Without a getting-started document the result is that of the recovery scan; with one, it says
// whether that document opened.
bool DocumentManagerSingleton::startUp(bool *shown)
{
    if (shown)
        *shown = false;
    const QString path = VeltoBase::AppEnv::instance()->loadStartupFile() ? startUpFilePath() : QString();
    if (path.isEmpty())
        return recoverUnnamedAutoSaves(shown);
    bool opened = false;
    try {
        std::unique_ptr<Document::DocumentObj> document(readNativeDocument(path, path, true, false, true));
        const QString caption = document ? document->caption() : QString();
        if (document && autoSaveWindows()->openDocWindow(document.get(), caption, nullptr)) {
            document.release();
            opened = true;
        }
    } catch (const Util::Exception &exception) {
        // The error is shown but not passed on, so the recovery scan below still runs.
        UIUtil::showFatalError(activeDocWidget(), exception);
    }
    if (shown)
        *shown = opened;
    // Work left unnamed by a crash is offered on every start, and a broken getting-started document
    // still leaves a blank window to work in.
    bool restored = false;
    recoverUnnamedAutoSaves(&restored);
    return opened;
}

QString DocumentManagerSingleton::startUpFilePath() const
{
    bool exists = false;
    const QString folder = VeltoBase::AppEnv::instance()->gettingStartedFolder(&exists);
    if (!exists || folder.isEmpty())
        return QString();
    const QDir dir(folder);
    const QStringList names
        = dir.entryList({ documentFilePattern() }, QDir::Files, QDir::Name | QDir::IgnoreCase);
    return names.isEmpty() ? QString() : QDir::toNativeSeparators(dir.filePath(names.first()));
}

void DocumentManagerSingleton::runInitialOpenFileDialog()
{
    // A user with no recent files starts on the templates tab, provided that feature is on. The
    // numbers 1 and 0 are the tab codes of chooserShowTab.
    const bool templates = VeltoBase::AppEnv::instance()->recentFiles().isEmpty()
        && FeatureMan::FeatureManager::isFeatureEnabled(autoSaveTemplatesFeature);
    try {
        // runOpenFileDialog handles errors from loading a chosen file itself; this catches those
        // from its other branches, such as making a blank document.
        runOpenFileDialog(activeDocWidget(), templates ? 1 : 0);
    } catch (const Util::Exception &exception) {
        UIUtil::showFatalError(activeDocWidget(), exception);
    }
}

} // namespace Velto::DocMan
