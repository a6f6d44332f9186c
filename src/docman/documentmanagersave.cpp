// The save side of the document manager: Save, Save As, Save as Template and the common writer.

#include "docman/documentmanagersingleton.h"

#include "app/docwindows/docviewframe.h"
#include "app/docwindows/docwindow.h"
#include "app/env/appenv.h"
#include "app/print/printview.h"
#include "docman/print/printmanager.h"
#include "docman/print/printmanagersingleton.h"
#include "docman/savefilter.h"
#include "document/core/autosaveoptions.h"
#include "document/core/documentobj.h"
#include "foundation/features/featuremanager.h"
#include "foundation/io/fileutils.h"
#include "foundation/kernel/exception.h"
#include "io/export/docexporter.h"
#include "io/iofactory.h"
#include "widgets/animation/mousecursorhandle.h"
#include "widgets/filedialog.h"
#include "widgets/log/logwindowimpl.h"
#include "widgets/messageboxes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QPicture>
#include <QPixmap>

#include <algorithm>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace Velto::DocMan {

namespace {

// The type numbers below are the ones handed to the exporter factory and compared with the save
// filters' types, so they must agree with both.
constexpr int saveLayersFeature = 131;
constexpr int saveNativeType = 1;
constexpr int saveTemplateType = 3;
constexpr int savePdfType = 22;
constexpr int savePostscriptType = 23;
constexpr int saveMessageMs = 2000;

// Gives null for a null widget and for any widget of another class, so callers can pass on
// whatever window they have and test only the result.
DocWindowMan::DocWindow *saveDocWindow(QWidget *window)
{
    return qobject_cast<DocWindowMan::DocWindow *>(window);
}

Document::DocumentObj *saveDocumentOf(DocWindowMan::DocWindow *window)
{
    return window ? Document::DocumentObj::asDocumentObj(window->doc()) : nullptr;
}

// The chooser's start: the folder, and the proposed name inside it (an absolute name replaces it).
QString saveStartPath(const QString &folder, const QString &proposedName)
{
    if (proposedName.isEmpty())
        return folder;
    if (QFileInfo(proposedName).isAbsolute())
        return proposedName;
    return QDir(folder).filePath(proposedName);
}

// Boxes and choosers show over the active document window, else over the one saved.
QWidget *saveParent(QWidget *active, QWidget *window)
{
    return active ? active : window;
}

// The window's document after its views have handed over their pending edits; null without one.
Document::DocumentObj *saveCommittedDocument(QWidget *window)
{
    const UIUtil::MouseCursorHandle wait;
    DocWindowMan::DocWindow *docWindow = saveDocWindow(window);
    // Text still being edited lives in the view until this call. It has to come before the
    // document is used, or the file would miss the last edits.
    if (docWindow)
        docWindow->finishEditing();
    return saveDocumentOf(docWindow);
}

// Asked with the process's effective identity, which the write itself will meet; a plain access()
// would count root's override even where it has been given up.
bool saveTargetWritable(const QString &path)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

} // namespace

// Exceptions from the writing functions end here as a message box, as they do in saveAs and
// saveAsTemplate. The functions below these three throw, so any new caller of them needs its own
// handler.
bool DocumentManagerSingleton::save(QWidget *window)
{
    // No window means that there is nothing to save, which is not treated as a failure.
    if (!window)
        return true;
    try {
        Document::DocumentObj *document = saveCommittedDocument(window);
        if (!document)
            return false;
        const QString fileName = document->fileName();
        // A file opened from the examples folder is saved elsewhere, under a name the user picks.
        if (!fileName.isEmpty() && !document->extraFlag())
            saveToFile(window, saveNativeType, fileName, true);
        else
            saveWithDialog(window, document->documentTitle());
    } catch (const Util::Exception &e) {
        // The active window is looked up only now, when the box is needed, because choosers and
        // questions may have come and gone in the meantime.
        UIUtil::showFatalError(saveParent(activeDocWidget(), window), e);
        return false;
    }
    return true;
}

bool DocumentManagerSingleton::saveAs(QWidget *window, const QString &proposedName)
{
    try {
        // The proposal is cleaned before it reaches the chooser, since a title can hold characters
        // that a file name cannot.
        return saveWithDialog(window, Util::cleanFileName(proposedName));
    } catch (const Util::Exception &e) {
        UIUtil::showFatalError(saveParent(activeDocWidget(), window), e);
        return false;
    }
}

// False means that no file was written because there is no document or the user backed out; a
// write that fails is thrown to the caller.
bool DocumentManagerSingleton::saveWithDialog(QWidget *window, const QString &proposedName)
{
    DocWindowMan::DocWindow *docWindow = saveDocWindow(window);
    Document::DocumentObj *document = saveDocumentOf(docWindow);
    if (!document)
        return false;
    document->setSafe();
    document->cleanUp();

    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    QString folder = QDir::fromNativeSeparators(env->lastVisitedDocumentFolder());
    if (folder.isEmpty())
        folder = env->userDocumentsFolder();
    const QList<SaveFilter::Entry> filters = SaveFilter::saveFilters(documentExtension());
    QString selectedFilter;
    // The chooser's own overwrite question is turned off because the name is still completed from
    // the filter after it closes, and an export can write further files beside it.
    // confirmOverwrite asks later about the final names.
    QString fileName = UIUtil::FileDialog::getSaveFileName(env->restrictFileDialog(),
        saveParent(activeDocWidget(), window), tr("Save File As"), saveStartPath(folder, proposedName),
        SaveFilter::joined(filters), &selectedFilter, QFileDialog::DontConfirmOverwrite);
    if (fileName.isEmpty()) {
        emit message(tr("Saving aborted"), saveMessageMs);
        return false;
    }

    // The type comes from the filter alone: a known suffix of another format stays as chosen.
    const SaveFilter::Entry filter = SaveFilter::forFilter(selectedFilter);
    // The path is made absolute here, so the file name kept in the document, the recent entry and
    // the last visited folder do not depend on the current directory.
    fileName = QFileInfo(SaveFilter::completedFileName(fileName, filter)).absoluteFilePath();

    bool written = false;
    if (QFileInfo(fileName).suffix() == documentExtension() || filter.type == saveNativeType) {
        // The file carries the new version; the document keeps the old one unless the write succeeds.
        const Util::VersionId previousVersion = document->contentVersion();
        // The version has to be raised before the write, because the exporter takes it from the
        // document. Every way out that leaves no new file must therefore put the previous one
        // back.
        document->raiseMajorVersion();
        try {
            written = saveToFile(window, filter.type, fileName, false);
        } catch (...) {
            // Catches everything, not just the program's own exceptions, and rethrows the same
            // object, so the version is restored whatever went wrong and the outer handler still
            // sees the original error.
            document->restoreContentVersion(previousVersion);
            throw;
        }
        if (written) {
            document->setFileName(QDir::toNativeSeparators(fileName));
            // The document now has a file of the user's own, so the next Save writes straight to
            // it instead of opening the chooser as it does for an example.
            document->setExtraFlag(false);
            env->addRecentFile(fileName);
        } else {
            // Reached when the user refuses to overwrite an existing file: no exception, but no
            // new version on disk either.
            document->restoreContentVersion(previousVersion);
        }
    } else {
        const UIUtil::MouseCursorHandle wait;
        written = saveToFile(window, filter.type, fileName, false);
    }
    // A cancelled or refused save leaves the remembered folder alone, so the next chooser opens
    // where the last successful one ended.
    if (written)
        env->setLastVisitedDocumentFolder(QFileInfo(fileName).absolutePath());
    return written;
}

bool DocumentManagerSingleton::saveAsTemplate(QWidget *window, const QString &proposedName)
{
    try {
        Document::DocumentObj *document = saveCommittedDocument(window);
        if (!document)
            return false;
        document->setSafe();
        document->cleanUp();

        VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
        QString folder = env->userTemplatesFolder();
        // The user's own template folder is preferred; the program's folder is only the fallback
        // when none is set.
        if (folder.isEmpty())
            folder = env->programTemplatesFolder();
        QString language = env->languageCode();
        if (language.isEmpty())
            language = QStringLiteral("en");
        const QString languageFolder = Util::languageSubfolder(folder, language);
        // Null means that there is no folder for this language, and the chooser then starts in the
        // template folder itself.
        if (!languageFolder.isNull())
            folder = languageFolder;

        const QList<SaveFilter::Entry> filters = SaveFilter::templateFilters(templateExtension());
        QString selectedFilter;
        QString fileName = UIUtil::FileDialog::getSaveFileName(env->restrictFileDialog(),
            saveParent(activeDocWidget(), window), tr("Save File As"),
            saveStartPath(QDir::fromNativeSeparators(folder), Util::cleanFileName(proposedName)),
            SaveFilter::joined(filters), &selectedFilter, QFileDialog::DontConfirmOverwrite);
        if (fileName.isEmpty()) {
            emit message(tr("Saving aborted"), saveMessageMs);
            return false;
        }
        // Only template filters are offered; should the chooser name none, the product's own applies.
        SaveFilter::Entry filter = SaveFilter::forFilter(selectedFilter);
        if (filter.type != saveTemplateType)
            filter = filters.isEmpty()
                ? SaveFilter::Entry { QString(), saveTemplateType, templateExtension() }
                : filters.first();
        // The type is fixed and not taken from the filter. Because writeDocument renames and
        // cleans a document only for the native type, the open document keeps its file name and
        // its unsaved state after a template is written.
        return saveToFile(window, saveTemplateType, SaveFilter::completedFileName(fileName, filter), false);
    } catch (const Util::Exception &e) {
        UIUtil::showFatalError(saveParent(activeDocWidget(), window), e);
        return false;
    }
}

// Collects from the window what the chosen exporter needs, then hands over to writeDocument, which
// needs no window. Only the forms the factory asks for are rendered; the others are passed on
// empty.
bool DocumentManagerSingleton::saveToFile(
    QWidget *window, int exporterType, const QString &fileName, bool overwriteWithoutAsking)
{
    DocWindowMan::DocWindow *docWindow = saveDocWindow(window);
    Document::DocumentObj *document = saveDocumentOf(docWindow);
    if (!document)
        return false;
    // PDF goes through the print system and not through an exporter, so it leaves before any
    // picture is made.
    if (exporterType == savePdfType)
        return savePdfFile(docWindow, fileName, overwriteWithoutAsking);
    QPicture picture;
    // The export picture is tested first, so a type for which both tests hold gets picture 1 and
    // not picture 0.
    if (Persistence::exporterNeedsExportPicture(exporterType))
        picture = docWindow->currentViewPicture(1);
    else if (Persistence::exporterNeedsPicture(exporterType))
        picture = docWindow->currentViewPicture(0);
    QPixmap pixmap;
    if (exporterType == saveNativeType || exporterType == saveTemplateType) {
        // The native writer keeps no more than a small preview: the map frame's picture of the map,
        // whichever view has the focus, and never the whole map rendered at full size.
        if (DocWindowMan::DocViewFrame *map = docWindow->mindmapFrame())
            pixmap = map->viewPixmap();
    } else if (Persistence::exporterNeedsPixmap(exporterType)) {
        pixmap = QPixmap::fromImage(docWindow->currentViewImage());
    }
    QString text;
    if (Persistence::exporterNeedsText(exporterType))
        text = docWindow->currentViewText();
    return writeDocument(document, docWindow->currentLayer(), exporterType, fileName, overwriteWithoutAsking,
        picture, pixmap, text);
}

// The window must not be null; saveToFile has already found a document through it.
bool DocumentManagerSingleton::savePdfFile(
    DocWindowMan::DocWindow *window, const QString &fileName, bool overwriteWithoutAsking)
{
    const QString target = QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
    const QFileInfo targetInfo(target);
    // The question comes before the printing, so a refusal costs no rendering and leaves the
    // existing file as it was.
    if (!confirmOverwrite({ targetInfo.fileName() }, targetInfo.absoluteDir(), overwriteWithoutAsking))
        return false;
    // The window's active view when it prints (the text view's pages), otherwise the map.
    DocWindowMan::DocViewFrame *frame = window->mindmapFrame();
    // A view that cannot print falls back to the map. The cast tests what the object really is, as
    // the frame type alone does not tell whether it is a PrintView.
    if (DocWindowMan::DocViewFrame *active = window->activeFrame();
        active && dynamic_cast<PrintMan::PrintView *>(active))
        frame = active;
    auto *view = dynamic_cast<PrintMan::PrintView *>(frame);
    int pages = 0;
    if (view) {
        // Edits open in the printed view are handed over first, otherwise the pages would show the
        // state before them.
        PrintMan::commitPendingEdits(view);
        pages = PrintMan::PrintManagerSingleton::instance()->saveAsPdf(
            saveParent(activeDocWidget(), window), target, view);
    }
    // Zero pages covers both cases: no printable view was found, or the print manager wrote
    // nothing. Either one is reported as a failed save.
    if (pages == 0) {
        emit message(tr("Failed to save document to '%1'").arg(target), saveMessageMs);
        throw Util::Exception::withContext(Util::Exception(tr("The view could not be written as PDF.")),
            tr("Failed to save document to '%1'.").arg(target));
    }
    emit message(tr("File %1 saved").arg(target), saveMessageMs);
    return true;
}

bool DocumentManagerSingleton::writeDocument(Document::DocumentObj *document, int layer, int exporterType,
    const QString &fileName, bool overwriteWithoutAsking, const QPicture &picture, const QPixmap &pixmap,
    const QString &text)
{
    if (!document || fileName.isEmpty())
        return false;
    const UIUtil::MouseCursorHandle wait;
    document->setSafe();
    document->cleanUp();

    const QString target = QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
    const QFileInfo targetInfo(target);
    // The exporter is made before the overwrite question, so a type that cannot be written fails
    // at once and the user is not asked about a file that would never be replaced.
    std::unique_ptr<Persistence::DocExporter> exporter(
        Persistence::createExporter(exporterType, targetInfo.absolutePath()));
    if (!exporter) {
        // Nothing silently unwritten: a type the program cannot write fails like a failed write.
        emit message(tr("Failed to save document to '%1'").arg(target), saveMessageMs);
        // saveToFile sends PDF elsewhere, so the PDF text is for callers that come here directly.
        // The PostScript number serves only to choose the wording.
        const QString reason = exporterType == savePdfType ? tr("This program cannot write PDF files yet.")
            : exporterType == savePostscriptType           ? tr("This program cannot write PostScript files.")
                                                           : tr("This program cannot write this file type.");
        throw Util::Exception::withContext(
            Util::Exception(reason), tr("Failed to save document to '%1'.").arg(target));
    }

    const bool autoSaving = DocLib::AutoSaveOptions::autoSaveFiles();
    // Read now because a successful native save clears the name in the document before the copy is
    // deleted. With autosaving off it stays empty and no copy is removed.
    const QString autoSaveFile = autoSaving ? document->autoSaveFileName() : QString();

    exporter->setPicture(picture);
    exporter->setPixmap(pixmap);
    exporter->setText(text);
    QStringList files = exporter->outputFiles(target, document);
    std::sort(files.begin(), files.end());
    // A file named twice is asked about once.
    files.removeDuplicates();
    // The target is taken out wherever the exporter listed it and put in front, so it is there
    // exactly once even if the exporter left it out. For map.html, the list b.png, map.html,
    // a.png, b.png becomes map.html, a.png, b.png.
    files.removeAll(targetInfo.fileName());
    files.prepend(targetInfo.fileName());
    // Last point at which the user can stop: nothing has been written yet, and all names are
    // checked together in the target's folder.
    if (!confirmOverwrite(files, targetInfo.absoluteDir(), overwriteWithoutAsking))
        return false;

    try {
        QWidget *parent = activeDocWidget();
        // With no active window, or one that is not a main window, the cast gives null and the log
        // window has no parent.
        exporter->setLogWindow(UIUtil::LogWindowImpl::instanceFor(
            QCoreApplication::applicationName(), qobject_cast<QMainWindow *>(parent)));
        connect(exporter.get(), qOverload<const QString &, int>(&UIUtil::LogClient::message), this,
            &DocumentManagerSingleton::message);
        exporter->setAllLayers(FeatureMan::FeatureManager::isFeatureEnabled(saveLayersFeature));
        exporter->setLayer(layer);
        exporter->exportFile(target, document);
    } catch (const Util::Exception &e) {
        exporter.reset();
        emit message(tr("Failed to save document to '%1'").arg(target), saveMessageMs);
        throw Util::Exception::withContext(e, tr("Failed to save document to '%1'.").arg(target));
    }

    // Other types are exports or copies. Saving one must not make the document point at it or
    // count as saved, so the name, caption and clean flag change for the native type alone.
    if (exporterType == saveNativeType) {
        // The document now is that file: name, caption and clean state agree.
        document->setFileName(target);
        document->setCaption(target);
        document->setAutoSaveFileName(QString());
        document->setClean();
        // The copy is obsolete once its content is in the real file. The comparison with the
        // target matters when the user saves over the autosave file itself: deleting it then would
        // remove the document just written.
        if (autoSaving && !autoSaveFile.isEmpty() && autoSaveFile != target)
            VeltoBase::AppEnv::instance()->deleteAutoSaveFile(autoSaveFile);
    }
    exporter.reset();
    emit message(tr("File %1 saved").arg(target), saveMessageMs);
    return true;
}

// Returns true when writing may go ahead. The names are relative to the folder, and
// overwriteWithoutAsking is looked at only when exactly one file exists and it is writable; a
// read-only file is reported even on a plain Save.
bool DocumentManagerSingleton::confirmOverwrite(
    const QStringList &files, const QDir &folder, bool overwriteWithoutAsking)
{
    QWidget *parent = activeDocWidget();
    const QString title = tr("File already exists");
    const QString severalTitle = tr("Files already exist");
    // Each Retry starts over with empty lists and looks at the disk again, so a file that the user
    // has meanwhile moved or made writable is seen in its new state.
    for (;;) {
        QStringList existing;
        QString report;
        int readOnly = 0;
        for (const QString &name : files) {
            const QFileInfo info(folder.filePath(name));
            if (!info.exists())
                continue;
            const QString path = QDir::toNativeSeparators(info.absoluteFilePath());
            existing.append(path);
            if (saveTargetWritable(info.absoluteFilePath())) {
                report += path + QLatin1Char(' ') + tr("already exists<br>");
            } else {
                report += path + QLatin1Char(' ') + tr("already exists and is <b>read-only</b><br>");
                ++readOnly;
            }
        }
        if (existing.isEmpty())
            return true;
        // A single read-only file offers no overwrite, only another look or giving up, because a
        // yes could not be carried out.
        if (existing.size() == 1 && readOnly == 1) {
            if (UIUtil::warningMessage(parent, title,
                    tr("The file %1 already exists and is read-only.").arg(existing.first()),
                    QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Cancel)
                == QMessageBox::Retry)
                continue;
            return false;
        }
        if (existing.size() == 1) {
            if (overwriteWithoutAsking
                || UIUtil::informationMessage(parent, title,
                       tr("The file %1 already exists. Do you want to overwrite it?").arg(existing.first()),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                    == QMessageBox::Yes)
                return true;
            emit message(tr("Save aborted"), saveMessageMs);
            return false;
        }
        // One read-only file among several blocks the whole set, so an export is not left half
        // replaced. With three names of which two exist and one of these is read-only, the box
        // lists both, each with its state.
        if (readOnly > 0) {
            if (UIUtil::longMessage(parent, QMessageBox::Warning, severalTitle,
                    tr("Cannot save until the following problems have been resolved:"), report,
                    tr("Do you want to retry?"), QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry)
                == QMessageBox::Retry)
                continue;
            return false;
        }
        // By now every existing file is writable and there are at least two, so one answer covers
        // them all. No is preset, so an accidental Return keeps the files.
        if (UIUtil::longMessage(parent, QMessageBox::Question, severalTitle,
                tr("The following files already exist:"), existing.join(QStringLiteral("<br>")),
                tr("Do you want to overwrite these files?"), QMessageBox::Yes | QMessageBox::No,
                QMessageBox::No)
            == QMessageBox::Yes)
            return true;
        emit message(tr("Save aborted"), saveMessageMs);
        return false;
    }
}

} // namespace Velto::DocMan
