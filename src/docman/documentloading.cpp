/*
 * Turns a path into a new document, or reads a file's content into one that is already open. Both
 * routes make the path local and let detectFileType pick an importer number; native files then go
 * through XMLDocImporter, the others through an importer from the factory. New documents pass
 * through readIntoNewDocument, which empties the undo stack, and get their name, caption and dirty
 * flag afterwards. Read failures leave as exceptions that name the file, while a null or false
 * result means that nothing was loaded, for instance because the user declined.
 */
#include "docman/documentmanagersingleton.h"

#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/env/appenv.h"
#include "docman/autosavecopy.h"
#include "docman/openformats.h"
#include "document/core/docregistrysingleton.h"
#include "document/core/documentobj.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/exception.h"
#include "io/foreign/bibfileimporter.h"
#include "io/foreign/foreignformats.h"
#include "io/import/bookmarkimporter.h"
#include "io/import/htmlimporter.h"
#include "io/import/taboutlineimporter.h"
#include "io/import/unsupportedimporter.h"
#include "io/iofactory.h"
#include "io/native/xmldocimporter.h"
#include "widgets/animation/mousecursorhandle.h"
#include "widgets/log/logwindowimpl.h"
#include "widgets/messageboxes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <memory>

namespace Velto::DocMan {

namespace {

// The feature that reads and writes the per-layer values of idea maps.
constexpr int loadingLayersFeature = 131;

bool loadingFeatureOn(int feature)
{
    return FeatureMan::FeatureManager::isFeatureEnabled(feature);
}

// The shared window that shows an importer's messages; made on first use.
UIUtil::LogWindowImpl *loadingLogWindow()
{
    return UIUtil::LogWindowImpl::instanceFor(
        DocumentManagerSingleton::tr("%1 Messages").arg(QCoreApplication::applicationName()), nullptr);
}

// A reader's status texts go out as the loader's own.
void relayLoadingMessages(UIUtil::LogClient *reader, DocumentServices *loader)
{
    // The loader is the receiver, so the connection ends with whichever of the two objects is
    // destroyed first. A reader that lives for one load needs no explicit disconnect.
    QObject::connect(reader, QOverload<const QString &, int>::of(&UIUtil::LogClient::message), loader,
        &DocumentServices::message);
}

void closeLoadingLogWindow()
{
    // The window is touched only if one exists, so this may be called whether or not an importer
    // has made use of it.
    if (UIUtil::LogWindowImpl::instanceExists())
        UIUtil::LogWindowImpl::instance()->close();
}

// The reader's own reason is kept and the file line is added as context, so the user sees both
// which file failed and why.
Util::Exception loadingFailure(const Util::Exception &inner, const QString &file)
{
    return Util::Exception::withContext(
        inner, DocumentManagerSingleton::tr("Failed to load file %1.<br>").arg(file));
}

// A recognised file whose importer this version lacks: said plainly instead of doing nothing.
Util::Exception loadingUnsupportedFormat(int type, const QString &file)
{
    return loadingFailure(Util::Exception(DocumentManagerSingleton::tr(
                              "Opening %1 is not supported by this version of the program.")
                                              .arg(openFormatName(type))),
        file);
}

} // namespace

// The caller takes ownership of the returned document. Null is not an error: the path was empty or
// did not resolve, no importer was chosen, the file held no document, or it was already open and
// its window was shown instead. Errors are thrown.
Document::DocumentObj *DocumentManagerSingleton::load(QWidget *window, const QString &path, int chosenType)
{
    if (path.isEmpty())
        return nullptr;
    const QString local = resolveRemoteFile(window, path);
    if (local.isEmpty())
        return nullptr;
    // The test runs on the local file, since the format checks are given a path to look at; the
    // path passed in may still be a remote one.
    const int type = detectFileType(window, local, chosenType);
    if (type == NoImporter)
        return nullptr;
    if (type == NativeImporter)
        return openNativeDocument(window, local, false);
    return importDocument(local, type);
}

// The first test that matches wins, so the order of the tests is part of the result. The chosen
// type is looked at only at the end: a file picked under the outline filter that passes the native
// test still comes back as NativeImporter.
int DocumentManagerSingleton::detectFileType(QWidget *window, const QString &path, int chosenType)
{
    const OptionsUI::OptionsSettingsContainer *options = VeltoBase::AppEnv::instance();
    if (loadingFeatureOn(openFeatureImportInspiration) && options->enableOpenInspirationDocument()
        && Persistence::isInspirationFile(path))
        return InspirationImporter;
    if (loadingFeatureOn(openFeatureImportDoc) && options->enableOpenMSDOCDocument()
        && Persistence::MSDocImporter::isMSDocFile(path))
        return MSDocImporter;
    // This test and the next three depend on no feature or option, unlike those around them. Such
    // a file is therefore recognised even where the factory has no importer for it, and the caller
    // can then throw a message that names the format instead of offering an outline import.
    if (Persistence::isMindViewFile(path))
        return MindViewImporter;
    if (Persistence::isMindGeniusFile(path))
        return MindGeniusImporter;
    if (Persistence::isMindManagerFile(path))
        return MindManagerImporter;
    if (Persistence::isNativeDocument(path))
        return NativeImporter;
    if (loadingFeatureOn(openFeatureBookmarks) && options->enableOpenBookmarkDocument()
        && Persistence::BookmarkImporter::isBookmarkFile(path))
        return BookmarkImporter;
    if (loadingFeatureOn(openFeatureImportHtml) && options->enableOpenHTMLDocument()
        && Persistence::HTMLImporter::isHtmlFile(path))
        return HtmlImporter;
    if (loadingFeatureOn(openFeatureImportEndNote) && Persistence::EndNoteXMLImporter::canImportFile(path))
        return EndNoteImporter;
    if (loadingFeatureOn(openFeatureImportPubMed) && Persistence::PubMedXMLImporter::canImportFile(path))
        return PubMedImporter;
    if (loadingFeatureOn(openFeatureImportMSXmlBibliography)
        && Persistence::MSXmlBibliographyImporter::canImportFile(path))
        return MSXmlBibliographyImporter;
    if (loadingFeatureOn(openFeatureImportRis) && Persistence::RISImporter::canImportFile(path))
        return RisImporter;
    // The outline reader comes last because it is the fallback for files that nothing above has
    // claimed. If its feature or its option is off, or it cannot read the file, the search ends
    // here without a question.
    if (!loadingFeatureOn(openFeatureTabOutline) || !options->enableOpenTabOutlineDocument()
        || !Persistence::TabOutlineImporter::canRead(path))
        return NoImporter;
    // The user said what the file is by choosing it under the outline filter.
    if (chosenType == TabOutlineImporter)
        return TabOutlineImporter;
    // No is the preset button, so dismissing the question by habit does not start a possibly very
    // large import.
    const QMessageBox::StandardButton answer = UIUtil::questionMessage(window,
        tr("Filetype unknown, try to import as Tab Outline?"),
        tr("The program has not managed to identify the filetype of the file '%1' which you are trying to "
           "open. Do you want to try to import it as a tabbed outline text document? This may create a "
           "very large map.")
            .arg(path),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes ? TabOutlineImporter : NoImporter;
}

Document::DocumentObj *DocumentManagerSingleton::openNativeDocument(
    QWidget *window, const QString &path, bool fromExamples)
{
    if (!fromExamples) {
        // Both sides get native separators before the prefix comparison, or the same folder
        // written with other slashes would not match. An empty examples folder is ruled out first
        // because every path starts with an empty string, which would mark each document as an
        // example.
        const QString examples = QDir::toNativeSeparators(VeltoBase::AppEnv::instance()->examplesFolder());
        fromExamples = !examples.isEmpty() && QDir::toNativeSeparators(path).startsWith(examples);
    }
    // This comes before the look for an autosave copy: a document that is open may have such a
    // copy in use, and the user should not be asked to restore it over the open window.
    if (DocLib::DocRegistrySingleton::instance()->isRegistered(path)) {
        DocWindowMan::DocWindowManagerSingleton::instance()->showDocument(path);
        return nullptr;
    }
    const QString autoSaveCopy = path + QLatin1Char('~');
    const QFileInfo copyInfo(autoSaveCopy);
    if (copyInfo.exists()) {
        // The user decides knowing both ages; a copy older than the file is restored without the
        // file's name, so that saving it asks where instead of replacing the newer file.
        const QDateTime copyTime = copyInfo.lastModified();
        const QDateTime fileTime = QFileInfo(path).lastModified();
        // Equal times do not count as older, nor does a file whose time cannot be read. A copy of
        // 10:00 beside a file of 10:05 is older; a copy of 10:05 beside a file of 10:00 is not.
        const bool older = fileTime.isValid() && copyTime < fileTime;
        const QLocale locale;
        // All three values go into one arg call, which replaces the placeholders in a single pass.
        // With chained calls a path containing something like %2 would have taken the place meant
        // for a time.
        QString text
            = tr("Found an autosave file for \"%1\".<br>Autosave file saved: %2<br>Document saved: %3")
                  .arg(path, locale.toString(copyTime, QLocale::ShortFormat),
                      locale.toString(fileTime, QLocale::ShortFormat));
        if (older)
            text += tr("<br><b>The autosave file is older than the document.</b> If you restore it, it "
                       "opens as a new document and saving it asks for a file name.");
        text += tr("<br>Do you want to restore the autosave file?");
        if (UIUtil::questionMessage(
                window, tr("Autosave File found"), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes) {
            // The newer copy is read, but the document carries the original path, so a later Save
            // writes to the real file and not to the copy.
            if (!older)
                return readNativeDocument(autoSaveCopy, path, true, true, false);
            Document::DocumentObj *restored
                = readNativeDocument(autoSaveCopy, QLatin1String(""), false, true, false);
            if (restored)
                restored->setCaption(tr("%1 (autosave file)").arg(QFileInfo(path).fileName()));
            return restored;
        }
    }
    // This is also the way on after the user has declined the copy; the null name makes the
    // document take the path it is read from.
    return readNativeDocument(path, QString(), true, false, fromExamples);
}

// Null and empty differ for realFileName: null means that the document is called after the file
// being read, empty but not null means that it has no file name yet. Callers must keep the two
// apart, and so must the conversion to native separators below.
Document::DocumentObj *DocumentManagerSingleton::readNativeDocument(const QString &file,
    const QString &realFileName, bool addToRecentFiles, bool restoredFromAutoSave, bool fromExamples)
{
    const QString nativeFile = QDir::toNativeSeparators(file);
    const QString nativeRealName = realFileName.isNull() ? QString() : QDir::toNativeSeparators(realFileName);
    const UIUtil::MouseCursorHandle wait(Qt::WaitCursor);
    if (DocLib::DocRegistrySingleton::instance()->isRegistered(nativeFile)) {
        DocWindowMan::DocWindowManagerSingleton::instance()->showDocument(nativeFile);
        return nullptr;
    }
    // The pointer owns the document until the release at the end, so an exception or an early
    // return frees the half-read document.
    std::unique_ptr<Document::DocumentObj> document(createDocument(nullptr));
    emit message(tr("Reading document %1...").arg(nativeFile), 0);
    Persistence::XMLDocImporter reader;
    reader.setReadLayers(loadingFeatureOn(loadingLayersFeature));
    relayLoadingMessages(&reader, this);
    try {
        // The completion step runs between the read and the clearing of the undo stack, so
        // whatever ensureStructure changes cannot be undone by the user either.
        readIntoNewDocument(reader, nativeFile, document.get(), [&document] {
            if (!document->documentNode())
                return;
            document->setState(2);
            document->ensureStructure();
        });
    } catch (const Util::Exception &exception) {
        throw loadingFailure(exception, nativeFile);
    }
    // The reader can finish without an exception and still leave no document node. Nothing has
    // been named or added to the recent files by then, so the empty document is simply dropped.
    if (!document->documentNode())
        return nullptr;
    const QString name = nativeRealName.isNull() ? nativeFile : nativeRealName;
    document->setCaption(name);
    document->setFileName(name);
    if (restoredFromAutoSave) {
        document->setAutoSaveFileName(nativeFile);
        // Placeholder caption for a restored document without a name; openNativeDocument then
        // replaces it with one made from the original file's name.
        if (nativeRealName.isEmpty() && !nativeRealName.isNull())
            document->setCaption(tr("Document%1").arg(m_documentCounter));
    }
    // Autosave later replaces only the copy as it is now.
    if (restoredFromAutoSave || !name.isEmpty())
        rememberAutoSaveCopy(document.get(), restoredFromAutoSave ? nativeFile : name + QLatin1Char('~'));
    // A restored document starts dirty because its content is not yet in the real file. Restoring
    // plan~ for plan gives the file name plan, the autosave name plan~, a dirty document and, if
    // asked for, a recent entry for plan.
    document->setIsDirty(restoredFromAutoSave);
    document->setExtraFlag(fromExamples);
    emit message(tr("Loaded document %1").arg(nativeFile), 2000);
    if (addToRecentFiles)
        VeltoBase::AppEnv::instance()->addRecentFile(name);
    return document.release();
}

// An exception from the reader skips both the completion step and the clearing of the stack; the
// callers then discard the document, so its state no longer matters.
void DocumentManagerSingleton::readIntoNewDocument(Persistence::DocImporter &reader, const QString &path,
    Document::DocumentObj *document, const std::function<void()> &complete)
{
    reader.import(path, document, false);
    if (complete)
        complete();
    // A new document starts with nothing to undo, whatever the route that read it.
    document->clearStack();
}

Document::DocumentObj *DocumentManagerSingleton::importDocument(const QString &path, int importerType)
{
    const QString nativePath = QDir::toNativeSeparators(path);
    const std::unique_ptr<Persistence::DocImporter> importer(Persistence::createImporter(importerType));
    if (!importer) {
        // The file was recognised, so say why it is not opened instead of doing nothing.
        throw loadingUnsupportedFormat(importerType, nativePath);
    }
    const QString description = importer->description();
    const UIUtil::MouseCursorHandle wait(Qt::WaitCursor);
    importer->setLogWindow(loadingLogWindow());
    auto document = std::make_unique<Document::DocumentObj>(nullptr);
    emit message(tr("Reading %1 %2...").arg(description, nativePath), 0);
    relayLoadingMessages(importer.get(), this);
    try {
        readIntoNewDocument(*importer, nativePath, document.get());
    } catch (const Util::Exception &exception) {
        emit message(tr("Failed to load %1 %2").arg(description, nativePath), 2000);
        throw loadingFailure(exception, nativePath);
    }
    // No file name of its own: whatever the file's extension, a plain Save must not write native
    // content over the original (or over a native file beside it), so the first Save asks.
    document->setFileName(QString());
    const QFileInfo source(nativePath);
    // The caption drops only the last suffix, so trip.2.mm becomes trip.2. A name such as .mm has
    // nothing before its dot, and the whole file name is used instead of an empty caption.
    document->setCaption(source.completeBaseName().isEmpty() ? source.fileName() : source.completeBaseName());
    emit message(tr("Loaded document %1").arg(nativePath), 2000);
    // Imported content exists in no native file yet, so the document is dirty from the start. This
    // must follow the read, as must the closing of the log window, which a failed import does not
    // reach.
    document->setDirty();
    document->setState(2);
    closeLoadingLogWindow();
    return document.release();
}

// Reads into a document the caller keeps: nothing here frees it, renames it or clears its undo
// stack. Any mode other than 0 is passed to the reader as true, where the loading of a new
// document passes false.
bool DocumentManagerSingleton::importIntoDocument(
    Document::DocumentObj *document, QWidget *window, const QString &path, int mode, int chosenType)
{
    if (!document || path.isEmpty())
        return false;
    const QString local = resolveRemoteFile(window, path);
    if (local.isEmpty())
        return false;
    const int type = detectFileType(window, local, chosenType);
    if (type == NoImporter)
        return false;
    const QString nativePath = QDir::toNativeSeparators(local);
    bool read = false;
    if (type == NativeImporter) {
        const UIUtil::MouseCursorHandle wait(Qt::WaitCursor);
        Persistence::XMLDocImporter reader;
        reader.setReadLayers(loadingFeatureOn(loadingLayersFeature));
        relayLoadingMessages(&reader, this);
        emit message(tr("Reading document %1...").arg(nativePath), 0);
        try {
            reader.import(nativePath, document, mode != 0);
        } catch (const Util::Exception &exception) {
            throw loadingFailure(exception, nativePath);
        }
        if (document->documentNode()) {
            QCoreApplication::processEvents();
            emit message(tr("Loaded document %1").arg(nativePath), 2000);
            read = true;
        }
    } else {
        const std::unique_ptr<Persistence::DocImporter> importer(Persistence::createImporter(type));
        // The check comes before the wait cursor and the log window are set up, so a format
        // without an importer fails with the document still untouched.
        if (!importer)
            throw loadingUnsupportedFormat(type, nativePath);
        const UIUtil::MouseCursorHandle wait(Qt::WaitCursor);
        importer->setLogWindow(loadingLogWindow());
        relayLoadingMessages(importer.get(), this);
        emit message(tr("Reading %1 %2...").arg(importer->description(), nativePath), 0);
        try {
            importer->import(nativePath, document, mode != 0);
        } catch (const Util::Exception &exception) {
            throw loadingFailure(exception, nativePath);
        }
        emit message(tr("Loaded document %1").arg(nativePath), 2000);
        document->setDirty();
        closeLoadingLogWindow();
        read = true;
    }
    document->setState(2);
    return read;
}

} // namespace Velto::DocMan
