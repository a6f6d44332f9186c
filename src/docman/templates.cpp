// New documents: the blank document, documents made from templates and the user's blank template.

#include "docman/documentmanagersingleton.h"

#include "app/docwindows/docwindow.h"
#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/env/appenv.h"
#include "app/folders/userveltofolders.h"
#include "app/folders/veltoinstallationinfo.h"
#include "document/core/canvasnode.h"
#include "document/core/documentobj.h"
#include "foundation/features/featuremanager.h"
#include "foundation/io/fileutils.h"
#include "foundation/kernel/exception.h"
#include "io/native/xmldocimporter.h"
#include "widgets/filedialog.h"
#include "widgets/messageboxes.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace Velto::DocMan {

namespace {

constexpr int templatesFromFileFeature = 2;
constexpr int templatesLayersFeature = 131;
constexpr int templatesBlankExporter = 4;
constexpr int templatesMessageMs = 2000;

bool templatesFeatureOn(int feature)
{
    return FeatureMan::FeatureManager::isFeatureEnabled(feature);
}

// An empty code falls back to "en", since the result is used as a folder name and an empty one
// would leave a gap in the path.
QString templatesLanguage()
{
    const QString code = VeltoBase::AppEnv::instance()->languageCode();
    return code.isEmpty() ? QStringLiteral("en") : code;
}

// With the folder /t, the code en and the extension abc this gives /t/en/General/Blank.abc, in
// native separators. The word General goes through tr(), so the folder's name follows the
// translation in use, for reading and saving alike. All four values go into one arg() call, so a
// percent sign in the folder is not taken for a placeholder.
QString templatesBlankPath(const QString &folder, const QString &extension)
{
    return QDir::toNativeSeparators(QStringLiteral("%1/%2/%3/Blank.%4")
                                        .arg(QDir::fromNativeSeparators(folder), templatesLanguage(),
                                            DocumentManagerSingleton::tr("General"), extension));
}

} // namespace

// The lambdas capture this, so the hooks may be called only while the manager exists. The three
// window actions that make or save documents catch Util::Exception in their own methods and answer
// false.
void DocumentManagerSingleton::installNewDocumentHooks()
{
    FileMenuHooks &hooks = fileMenuHooks();
    hooks.newBlankDocumentWindow = [this](QWidget *window) { return newBlankDocumentWindow(window); };
    hooks.newFromTemplateWindow = [this](QWidget *window) { return newFromTemplateWindow(window); };
    hooks.saveSettingsAsBlankTemplate
        = [this](QWidget *window) { return saveSettingsAsBlankTemplate(window); };
    // The catch for runOpenFileDialog sits here: an exception is not to travel on into the menu
    // code that called the hook, so it ends in an error box and the answer false.
    hooks.runOpenFileDialog = [this](QWidget *window, int tab) {
        try {
            return runOpenFileDialog(window, tab);
        } catch (const Util::Exception &exception) {
            UIUtil::showFatalError(window ? window : activeDocWidget(), exception);
            return false;
        }
    };
    hooks.startUpFilePath = [this] { return startUpFilePath(); };
}

// Shared by newBlankDocument, which looks here first, and saveSettingsAsBlankTemplate, which
// writes here. Both must use the same path for saved settings to take effect.
QString DocumentManagerSingleton::userBlankTemplatePath() const
{
    return templatesBlankPath(VeltoBase::AppEnv::instance()->userTemplatesFolder(), m_templateExtension);
}

QString DocumentManagerSingleton::programBlankTemplatePath() const
{
    return templatesBlankPath(VeltoBase::AppEnv::instance()->programTemplatesFolder(), m_templateExtension);
}

// Fills an existing document from a template. False stands for a null document; a failed read
// leaves as an exception with the path added, so callers have to handle both. The document stays
// the caller's either way.
bool DocumentManagerSingleton::loadTemplate(
    const QString &path, const QString &caption, Document::DocumentObj *document)
{
    if (!document)
        return false;
    const QString nativePath = QDir::toNativeSeparators(path);
    emit message(tr("Reading template %1...").arg(nativePath), 0);
    Persistence::XMLDocImporter reader;
    // The reader has to know that it reads a template, and whether layers are wanted, before
    // readIntoNewDocument starts.
    reader.setReadingTemplate(true);
    reader.setReadLayers(templatesFeatureOn(templatesLayersFeature));
    connect(&reader, QOverload<const QString &, int>::of(&UIUtil::LogClient::message), this,
        &DocumentManagerSingleton::message);
    try {
        // The callback makes a new document of what was read: the caller's caption, no file name
        // and content version 1.0.0. It captures the caption by reference, so it may run only
        // while this method is still on the stack.
        readIntoNewDocument(reader, nativePath, document, [document, &caption] {
            document->setCaption(caption);
            document->setFileName(QString());
            document->setContentVersion(Util::VersionId(1, 0, 0));
            document->setState(2);
        });
    } catch (const Util::Exception &exception) {
        throw Util::Exception::withContext(exception, tr("Failed to load file %1.<br>").arg(nativePath));
    }
    return true;
}

// Answers a document the caller owns, or null when the path cannot be read or is a folder. The
// unique_ptr frees the document on the null and exception ways out; release() hands it over after
// a successful load.
Document::DocumentObj *DocumentManagerSingleton::newDocumentFromTemplate(const QString &path)
{
    std::unique_ptr<Document::DocumentObj> document(createDocument(nullptr));
    if (!Util::isReadableFile(path) || QFileInfo(path).isDir())
        return nullptr;
    try {
        if (loadTemplate(path, document->caption(), document.get()))
            return document.release();
    } catch (const Util::Exception &exception) {
        const QString text = tr("Failed to load template document %1.").arg(QDir::toNativeSeparators(path));
        emit message(text, templatesMessageMs);
        throw Util::Exception::withContext(exception, text);
    }
    return nullptr;
}

// With the feature off no chooser opens and the blank document is the result. With it on, null
// means that the user cancelled or that the chosen path was no readable file.
Document::DocumentObj *DocumentManagerSingleton::newFromTemplate(QWidget *window)
{
    if (!templatesFeatureOn(templatesFromFileFeature))
        return newBlankDocument();
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    QString folder;
    // The default folders are tried in order, the user's before the installation's, and then
    // narrowed to the language's subfolder when there is one. Without default folders the
    // configured one is taken as it is, with no language step.
    if (env->useDefaultUserFolders()) {
        folder = VeltoUtil::UserVeltoFolders::templatesFolder(false, false);
        if (folder.isEmpty())
            folder = VeltoUtil::VeltoInstallationInfo::templatesFolder();
        const QString language = Util::languageSubfolder(folder, templatesLanguage());
        if (!language.isNull())
            folder = language;
    } else {
        folder = env->userTemplatesFolder();
    }
    const QString filter = tr("%1 Template Documents (%2);;").arg(env->productTitle(), templateFilePattern())
        + tr("%1 Documents (%2);;").arg(env->productTitle(), documentFilePattern()) + tr("All Files (*.*)");
    const QString chosen = UIUtil::FileDialog::getOpenFileName(
        env->restrictFileDialog(), window, tr("Choose Template File"), folder, filter);
    if (chosen.isEmpty())
        return nullptr;
    return newDocumentFromTemplate(chosen);
}

// Looks for a blank template, the user's before the program's, and otherwise builds an empty
// document in code. A template that exists but fails to load ends in an exception, not in the
// built document. The caller owns the result.
Document::DocumentObj *DocumentManagerSingleton::newBlankDocument()
{
    std::unique_ptr<Document::DocumentObj> document(createDocument(nullptr));
    QString blank = userBlankTemplatePath();
    if (!QFileInfo(blank).isFile())
        blank = programBlankTemplatePath();
    if (templatesFeatureOn(templatesFromFileFeature) && QFileInfo(blank).isFile()) {
        try {
            if (!loadTemplate(blank, document->caption(), document.get()))
                return nullptr;
        } catch (const Util::Exception &exception) {
            const QString text = tr("Failed to load blank template.");
            emit message(text, templatesMessageMs);
            throw Util::Exception::withContext(exception, text);
        }
        // Comes after loadTemplate, whose callback sets the version to 1.0.0; in the other order
        // that value would be the last one written.
        document->resetContentVersion();
        document->setState(2);
        return document.release();
    }
    // The structure is ensured first; initNewDocument runs only if that has not produced a canvas.
    document->ensureStructure();
    if (!document->canvasNode())
        document->initNewDocument();
    // Building the empty document's structure is no edit: the history starts empty.
    document->clearStack();
    document->setState(2);
    return document.release();
}

bool DocumentManagerSingleton::newBlankDocumentWindow(QWidget *window)
{
    try {
        std::unique_ptr<Document::DocumentObj> document(newBlankDocument());
        if (!document)
            return false;
        // An empty unnamed document nobody has touched (a first start's Document1) makes way for the
        // new one, instead of staying open as a second, useless window. It keeps its caption.
        auto *docWindow = qobject_cast<DocWindowMan::DocWindow *>(window);
        Document::DocumentObj *held
            = docWindow ? Document::DocumentObj::asDocumentObj(docWindow->doc()) : nullptr;
        if (held && held->fileName().isEmpty() && held->isUnchanged()) {
            // Caption and owner are taken from the held document before setDoc puts the new one in
            // its place.
            document->setCaption(held->caption());
            document->setOwner(held->owner());
            docWindow->setDoc(document.release());
            return true;
        }
        const QString caption = document->caption();
        // The window manager gets the bare pointer while the unique_ptr still owns the document,
        // so a refusal or an exception deletes it. release() follows only once the window has been
        // opened.
        if (!DocWindowMan::DocWindowManagerSingleton::instance()->openDocWindow(
                document.get(), caption, window))
            return false;
        document.release();
        return true;
    } catch (const Util::Exception &exception) {
        UIUtil::showFatalError(window ? window : activeDocWidget(), exception);
        return false;
    }
}

// A null document ends quietly with false, since a cancelled chooser is no error. A loaded one is
// passed on as a bare pointer, and nothing here deletes it.
bool DocumentManagerSingleton::newFromTemplateWindow(QWidget *window)
{
    try {
        Document::DocumentObj *document = newFromTemplate(window);
        if (!document)
            return false;
        showLoadedDocument(window, document, document->fileName());
        return true;
    } catch (const Util::Exception &exception) {
        UIUtil::showFatalError(window ? window : activeDocWidget(), exception);
        return false;
    }
}

// Saves to the path newBlankDocument tries first, so with the template feature on the next blank
// document starts from the result. Util::Exception errors are shown here and answered with false.
bool DocumentManagerSingleton::saveSettingsAsBlankTemplate(QWidget *window)
{
    if (!window)
        return false;
    try {
        const QString target = userBlankTemplatePath();
        const QString folder = QFileInfo(target).absolutePath();
        // The language and General folders may not exist yet on a first save, and the target path
        // lies inside them.
        if (!Util::ensureFolderExists(folder))
            throw Util::Exception(tr("Failed to create folder %1 to store the blank template")
                                      .arg(QDir::toNativeSeparators(folder)),
                0x80000000);
        return saveToFile(window, templatesBlankExporter, target, true);
    } catch (const Util::Exception &exception) {
        const QString text = tr("Failed to save settings as blank template.");
        emit message(text, templatesMessageMs);
        UIUtil::showFatalError(window, Util::Exception::withContext(exception, text));
        return false;
    }
}

} // namespace Velto::DocMan
