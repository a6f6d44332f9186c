/*
 * Makes the File menu entries of a document window and runs the commands behind them. setupActions
 * works in phases: phase 0 creates the actions and stores them in m_actions, and phases 1 and 2
 * place what they find there, so phase 0 has to come first. The command slots collect what a
 * command needs, such as the window, a start folder or the document with its edits committed, and
 * pass it to the loader singleton or to a target in its FileMenuHooks. The close question and
 * autosave end at the same loader. The recent-files slots share m_recentSnapshot, which ties a
 * menu entry to its path.
 */
#include "docman/filemenu/documentmanager.h"

#include "app/container/container.h"
#include "app/docks/dockwidgetmanager.h"
#include "app/docwindows/docwindow.h"
#include "app/env/appenv.h"
#include "app/menus/popupmenumanager.h"
#include "app/options/optionssignaller.h"
#include "docman/documentmanagersingleton.h"
#include "document/core/documentobj.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "foundation/kernel/exception.h"
#include "icons/icondatabase.h"
#include "widgets/messageboxes.h"
#include "widgets/passworddialog.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <QUrl>

#include <memory>

namespace Velto::DocMan {

namespace {

// The values are passed as plain integers to the feature manager, so renumbering one here would
// make the menu ask about a different feature.
enum FileMenuFeature
{
    fileMenuNewFile = 1,
    fileMenuNewFromTemplateFile = 2,
    fileMenuFileProperties = 32,
    fileMenuSaveAsTemplateFile = 35,
    fileMenuSaveSettings = 36,
    fileMenuWebsiteUpload = 39,
    fileMenuBatchConvert = 42,
    fileMenuOpenFromWeb = 48,
    fileMenuOpenFilePreviewDialog = 49,
    fileMenuRecentFiles = 50,
    fileMenuGettingStartedFeatures = 166,
};

// Tabs of the start-up chooser.
enum FileMenuChooserTab
{
    // These numbers reach the runOpenFileDialog hook as plain integers. The hook's own comment
    // lists the same numbering, so both have to change together.
    fileMenuRecentTab = 0,
    fileMenuTemplatesTab = 1,
    fileMenuExamplesTab = 2,
    fileMenuPhraseBanksTab = 3,
    fileMenuDictionariesTab = 4,
};

// The id with which batchConvert looks up the help object in the container.
constexpr int fileMenuHelpManagerId = 13;
// The prompt's count; the number of tries is not limited by it.
constexpr int fileMenuPasswordCount = 3;
// How long the message of notAvailable stays, in milliseconds: 2000 is two seconds.
constexpr int fileMenuMessageMs = 2000;

bool fileMenuFeature(int feature)
{
    return FeatureMan::FeatureManager::isFeatureEnabled(feature);
}

QIcon fileMenuIcon(const char *name)
{
    // Without an icon database the result is a null icon, so an entry is still made, just without
    // a picture.
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    return icons ? icons->icon(QLatin1String(name)) : QIcon();
}

DocumentManagerSingleton *fileMenuLoader()
{
    return DocumentManagerSingleton::instance();
}

FileMenuHooks &fileMenuHooks()
{
    // Hands out a reference to the loader's own set rather than a copy, so a target that is set
    // later is found the next time a command runs.
    return fileMenuLoader()->fileMenuHooks();
}

// A menu entry shows a path as it is, not with its ampersands taken for mnemonics.
QString fileMenuEntryText(const QString &path)
{
    // The path "R&D/plan.txt" becomes "R&&D/plan.txt", which Qt draws as "R&D/plan.txt". With a
    // single ampersand the D would be underlined and the ampersand would disappear.
    QString text = path;
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

DocumentManager::DocumentManager(int managerId, VeltoBase::Container *container)
    : VeltoBase::Manager(managerId, container)
{ }

DocumentManager::~DocumentManager() = default;

QAction *DocumentManager::action(Entry entry) const
{
    // The range check keeps EntryCount or a badly cast value from reading past the array. An entry
    // whose feature is off was not stored, and a destroyed action has cleared its QPointer, so
    // both give null and callers have to test for it.
    return entry >= 0 && entry < EntryCount ? m_actions[std::size_t(entry)].data() : nullptr;
}

QMenu *DocumentManager::recentFilesMenu() const
{
    return m_recentFilesMenu.data();
}

void DocumentManager::setupActions(int phase, QMainWindow *window)
{
    // The window becomes the parent of everything made here, so without one there is nothing to do
    // in any phase.
    if (!window)
        return;
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    // The container, either manager, the menu and the toolbar may each be missing. Their pointers
    // are then null, which the helpers below accept, so the actions are made even when there is no
    // place to show them.
    PopupMenuMan::PopupMenuManager *menus = container() ? container()->popupMenuManager : nullptr;
    DockWidgetMan::DockWidgetManager *docks = container() ? container()->dockWidgetManager : nullptr;
    QMenu *fileMenu = menus ? menus->menu(PopupMenuMan::PopupMenuManager::FileMenu, window) : nullptr;
    QToolBar *fileBar = docks ? docks->toolBar(Global::Enums::ToolBarFile, window) : nullptr;
    const bool chooser = fileMenuFeature(fileMenuOpenFilePreviewDialog);
    const bool newFile = fileMenuFeature(fileMenuNewFile);
    const bool fromTemplate = fileMenuFeature(fileMenuNewFromTemplateFile);
    // Accepts null on both sides, so the placing phases can simply list the entries without asking
    // again which features made them.
    const auto add = [](QWidget *to, QAction *entry) {
        if (to && entry)
            to->addAction(entry);
    };
    // Leaves an empty menu alone so that it does not begin with a separator. Two calls with
    // nothing added between them do insert two, which a QMenu shows as one by default.
    const auto separate = [fileMenu] {
        if (fileMenu && !fileMenu->actions().isEmpty())
            fileMenu->addSeparator();
    };

    // Running this phase twice for a window would make a second set of actions and point m_actions
    // at it, while the first set would live on as children of the window.
    if (phase == 0) {
        // Creates the action, connects it to its slot and records it under its entry. The window
        // owns the action and m_actions merely watches it, so the pointer becomes null when the
        // window is destroyed. The action is returned so that callers can set what differs, such
        // as an object name or visibility.
        const auto make
            = [this, window](Entry entry, const char *icon, const QString &text, const QKeySequence &shortcut,
                  const QString &whatsThis, void (DocumentManager::*slot)()) {
                  auto *made = new QAction(icon ? fileMenuIcon(icon) : QIcon(), text, window);
                  made->setShortcut(shortcut);
                  if (!whatsThis.isEmpty())
                      made->setWhatsThis(whatsThis);
                  connect(made, &QAction::triggered, this, slot);
                  m_actions[std::size_t(entry)] = made;
                  return made;
              };
        // Callers pass the key text through tr, so a translation can choose another key. The
        // second tr argument, such as "File|New", tells equal key texts apart for the translator.
        const auto key = [](const QString &text) { return QKeySequence(text, QKeySequence::NativeText); };
        OptionsUI::OptionsSignaller *signaller = env->signaller();

        // All three features together give a single New entry. If one is missing, each remaining
        // New feature gets its own entry: with the chooser and new-file features on but templates
        // off, New Blank Document is the only one made. Since just one branch runs, the object
        // name "filenew" is not given twice.
        if (chooser && fromTemplate && newFile) {
            make(NewDocumentEntry, "filenew", tr("&New Document..."), key(tr("Ctrl+N", "File|New")),
                QString(), &DocumentManager::fileNewDocFromTemplate)
                ->setObjectName(QStringLiteral("filenew"));
        } else {
            if (newFile)
                make(NewBlankDocumentEntry, "filenew", tr("&New Blank Document..."),
                    key(tr("Ctrl+N", "File|New Blank")), QString(), &DocumentManager::fileNewBlankDoc)
                    ->setObjectName(QStringLiteral("filenew"));
            if (fromTemplate)
                make(NewFromTemplateEntry, "filenew", tr("&New From Template Document..."),
                    key(tr("Ctrl+T", "File|New From Template")), QString(),
                    &DocumentManager::fileNewDocFromTemplate)
                    ->setObjectName(QStringLiteral("filenewfromtemplate"));
        }
        // With the chooser feature on, Open goes to the same slot as Open Recent and shows the
        // chooser. Otherwise it opens the plain file dialog.
        make(OpenEntry, "open", tr("&Open..."), key(tr("Ctrl+O", "File|Open")), tr("Open an existing file."),
            chooser ? &DocumentManager::fileOpenRecent : &DocumentManager::fileOpen)
            ->setObjectName(QStringLiteral("open"));
        if (fileMenuFeature(fileMenuOpenFromWeb))
            make(OpenUrlEntry, "download", tr("Open &URL..."), QKeySequence(),
                tr("Open a file directly from the web."), &DocumentManager::fileOpenURL);
        // Open keeps Ctrl+O; Import has no key of its own.
        make(ImportEntry, nullptr, tr("&Import..."), QKeySequence(),
            tr("Import data from an existing file into the current document."), &DocumentManager::fileImport)
            ->setObjectName(QStringLiteral("Import"));
        if (fileMenuFeature(fileMenuRecentFiles)) {
            // With the chooser the recent files are one of its tabs, so one plain entry is enough.
            // Without it they need a submenu, which is filled each time it is about to show.
            if (chooser) {
                make(OpenRecentEntry, nullptr, tr("Open Re&cent..."), key(tr("Ctrl+R", "File|Recent")),
                    tr("Open a recent file."), &DocumentManager::fileOpenRecent);
            } else {
                m_recentFilesMenu = new QMenu(window);
                m_recentFilesMenu->setIcon(fileMenuIcon("history"));
                // The submenu brings its own action, so none is made here. That action gets its
                // text in phase 1, when the submenu is added to the File menu.
                m_actions[RecentFilesEntry] = m_recentFilesMenu->menuAction();
                connect(m_recentFilesMenu, &QMenu::aboutToShow, this,
                    &DocumentManager::recentFilesMenuAboutToShow);
                // Once, so that one choice opens the file once.
                connect(m_recentFilesMenu, &QMenu::triggered, this,
                    &DocumentManager::recentFilesMenuActionTriggered, Qt::UniqueConnection);
            }
        }
        make(SaveEntry, "save", tr("&Save"), key(tr("Ctrl+S", "File|Save")),
            tr("Save the currently active document."), &DocumentManager::save);
        const QString saveAsText
            = tr("Save the currently active document using a different file name or file format.");
        make(SaveAsEntry, nullptr, tr("Save &As..."), QKeySequence(), saveAsText, &DocumentManager::saveAs);
        if (fileMenuFeature(fileMenuSaveAsTemplateFile)) {
            QAction *entry = make(SaveAsTemplateEntry, nullptr, tr("Save &As Template..."), QKeySequence(),
                saveAsText, &DocumentManager::saveAsTemplate);
            // The entry takes its visibility from the current option and then follows the signal.
            // Without a signaller it stays as it is set here. The action is the receiver, so the
            // connection ends when the action is destroyed.
            entry->setVisible(env->enableSaveAsTemplate());
            if (signaller)
                connect(signaller, &OptionsUI::OptionsSignaller::enableSaveAsTemplateChanged, entry,
                    &QAction::setVisible);
        }
        if (fileMenuFeature(fileMenuBatchConvert)) {
            QAction *entry = make(BatchConvertEntry, "batchconvert", tr("&Idea Map Converter..."),
                QKeySequence(), QString(), &DocumentManager::batchConvert);
            // Visibility follows its option in the same way as for Save As Template.
            entry->setVisible(env->enableBatchConverter());
            if (signaller)
                connect(signaller, &OptionsUI::OptionsSignaller::enableBatchConverterChanged, entry,
                    &QAction::setVisible);
        }
        if (fileMenuFeature(fileMenuWebsiteUpload)) {
            QAction *entry = make(WebUploadEntry, "uploadtoweb", tr("&Upload to the Web..."), QKeySequence(),
                QString(), &DocumentManager::webUpload);
            entry->setVisible(env->enableWebUpload());
            if (signaller)
                connect(signaller, &OptionsUI::OptionsSignaller::enableWebUploadChanged, entry,
                    &QAction::setVisible);
            add(fileMenu, entry);
        }
        // The entry's text contains the document's name, so the path is needed while the entry is
        // being made. An empty path, as with an unset hook, means there is no entry.
        const QString startUpFile = startUpFilePath();
        if (fileMenuFeature(fileMenuGettingStartedFeatures) && !startUpFile.isEmpty()) {
            QAction *entry = make(GettingStartedEntry, nullptr,
                tr("&Load \"%1\" Document when %2 starts")
                    .arg(gettingStartedName(startUpFile), env->productTitle()),
                QKeySequence(), QString(), &DocumentManager::toggleLoadGettingStartedDocument);
            entry->setCheckable(true);
            // The slot is connected to triggered, which setChecked does not emit. Neither this
            // call nor an option change through the signaller therefore runs the toggle or asks
            // its question.
            entry->setChecked(env->loadStartupFile());
            if (signaller)
                connect(signaller, &OptionsUI::OptionsSignaller::loadStartupFileChanged, entry,
                    &QAction::setChecked);
            add(menus ? menus->menu(PopupMenuMan::PopupMenuManager::HelpMenu, window) : nullptr, entry);
        }
        if (fileMenuFeature(fileMenuFileProperties))
            make(PropertiesEntry, "properties", tr("Propert&ies..."), QKeySequence(),
                tr("Shows the properties of the currently active document."),
                &DocumentManager::documentProperties);
        if (fileMenuFeature(fileMenuSaveSettings))
            make(SaveSettingsEntry, nullptr, tr("S&ave Settings as Blank Template..."), QKeySequence(),
                tr("Saves the default settings for future documents (in the blank template)."),
                &DocumentManager::saveSettings);
        return;
    }

    // The order of these calls is the order in the menu and the toolbar. Entries that phase 0 left
    // out are null here and are skipped.
    if (phase == 1) {
        add(fileMenu, action(NewDocumentEntry));
        add(fileMenu, action(NewBlankDocumentEntry));
        add(fileMenu, action(NewFromTemplateEntry));
        add(fileMenu, action(OpenEntry));
        add(fileBar, action(OpenEntry));
        add(fileMenu, action(OpenUrlEntry));
        add(fileMenu, action(ImportEntry));
        separate();
        if (fileMenuFeature(fileMenuRecentFiles)) {
            add(fileMenu, action(OpenRecentEntry));
            // addMenu returns the submenu's own action, and its text is the label shown in the
            // File menu.
            if (m_recentFilesMenu && fileMenu)
                fileMenu->addMenu(m_recentFilesMenu)->setText(tr("Re&cent Files"));
        }
        separate();
        add(fileBar, action(SaveEntry));
        add(fileMenu, action(SaveEntry));
        add(fileMenu, action(SaveAsEntry));
        add(fileMenu, action(SaveAsTemplateEntry));
        add(menus ? menus->menu(PopupMenuMan::PopupMenuManager::ToolsMenu, window) : nullptr,
            action(BatchConvertEntry));
        if (action(WebUploadEntry) && fileMenu)
            fileMenu->addSeparator();
        return;
    }

    if (phase == 2) {
        // The separator belongs to Properties, so both are added together or not at all.
        if (action(PropertiesEntry)) {
            separate();
            add(fileMenu, action(PropertiesEntry));
        }
        add(menus ? menus->menu(PopupMenuMan::PopupMenuManager::EditMenu, window) : nullptr,
            action(SaveSettingsEntry));
    }
}

void DocumentManager::releaseWindow()
{ }

void DocumentManager::connectManagers()
{ }

void DocumentManager::windowAttached()
{
    VeltoBase::Manager::windowAttached();
    // The cast gives null both for a missing window and for one of another type, and then nothing
    // is registered. Further windows come in through newDocWindowToRegisterWith.
    if (auto *docWindow
        = qobject_cast<DocWindowMan::DocWindow *>(container() ? container()->docWindow() : nullptr))
        docWindow->addDocWindowClient(this);
}

void DocumentManager::windowClosing()
{ }

void DocumentManager::announce()
{
    VeltoBase::Manager::announce();
}

QString DocumentManager::name() const
{
    return tr("DocumentManager");
}

void DocumentManager::updateButtons()
{
    const bool hasWindow = container() && container()->docWindow();
    // Save As Template exists only when its feature is on, so each action is tested before use.
    for (Entry entry : { SaveEntry, SaveAsEntry, SaveAsTemplateEntry }) {
        if (QAction *made = action(entry))
            made->setEnabled(hasWindow);
    }
}

QWidget *DocumentManager::window() const
{
    // May be null, so code that needs a real window has to test the result, as committedDocument
    // does.
    return container() ? container()->docWindow() : nullptr;
}

Document::DocumentObj *DocumentManager::committedDocument() const
{
    auto *docWindow = qobject_cast<DocWindowMan::DocWindow *>(window());
    if (!docWindow)
        return nullptr;
    // This has to come before the document is handed out. Text still held by an open editor would
    // otherwise be missing from what the caller saves, imports into or describes.
    docWindow->finishEditing();
    return Document::DocumentObj::asDocumentObj(docWindow->doc());
}

QString DocumentManager::startFolder() const
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    const QString folder = env->lastVisitedDocumentFolder();
    // The user's documents folder steps in while no last visited folder is known.
    return folder.isEmpty() ? env->userDocumentsFolder() : folder;
}

void DocumentManager::notAvailable()
{
    emit message(tr("This command is not available in this version."), fileMenuMessageMs);
}

void DocumentManager::emitMessage(const QString &text, int milliseconds)
{
    emit message(text, milliseconds);
}

void DocumentManager::newDocWindowToRegisterWith(DocWindowMan::DocWindow *window)
{
    if (window)
        window->addDocWindowClient(this);
}

// A null target opens the chosen file as a document of its own; fileImport passes the current
// document to read the file into. A Util::Exception from the loader is shown over the window and
// ends here, so the calling slot returns normally.
void DocumentManager::openWithDialog(const QString &folder, Document::DocumentObj *target)
{
    try {
        fileMenuLoader()->openWithDialog(window(), folder, target);
    } catch (const Util::Exception &exception) {
        UIUtil::showFatalError(window(), exception);
    }
}

void DocumentManager::runChooser(int tab, const QString &folder)
{
    // The tab is used by the hook alone and the folder by the fallback alone. The hook's result is
    // not looked at, so cancelling the chooser does not bring up the plain dialog after it.
    if (const auto &chooser = fileMenuHooks().runOpenFileDialog)
        chooser(window(), tab);
    else
        openWithDialog(folder, nullptr);
}

void DocumentManager::fileNewBlankDoc()
{
    if (const auto &target = fileMenuHooks().newBlankDocumentWindow)
        target(window());
    else
        notAvailable();
}

void DocumentManager::fileNewDocFromTemplate()
{
    // Serves both the combined New entry and New From Template, which is why the feature is tested
    // again here.
    FileMenuHooks &hooks = fileMenuHooks();
    if (fileMenuFeature(fileMenuOpenFilePreviewDialog) && hooks.runOpenFileDialog)
        hooks.runOpenFileDialog(window(), fileMenuTemplatesTab);
    // Opening a template itself would let Save overwrite it: without a chooser the template road goes on.
    else if (hooks.newFromTemplateWindow)
        hooks.newFromTemplateWindow(window());
    else
        notAvailable();
}

void DocumentManager::fileOpen()
{
    openWithDialog(startFolder(), nullptr);
}

void DocumentManager::openFromFolder(int tab, const QString &folder)
{
    // The folder matters even with the feature on, because runChooser starts the plain dialog
    // there while no chooser hook is set.
    if (fileMenuFeature(fileMenuOpenFilePreviewDialog))
        runChooser(tab, folder);
    else
        openWithDialog(folder, nullptr);
}

void DocumentManager::fileOpenExample()
{
    openFromFolder(fileMenuExamplesTab, VeltoBase::AppEnv::instance()->examplesFolder());
}

void DocumentManager::fileOpenDictionary()
{
    openFromFolder(fileMenuDictionariesTab, VeltoBase::AppEnv::instance()->subjectDictionariesFolder());
}

void DocumentManager::fileOpenPhraseBank()
{
    openFromFolder(fileMenuPhraseBanksTab, VeltoBase::AppEnv::instance()->userPhrasebankFolder());
}

void DocumentManager::fileOpenRecent()
{
    if (fileMenuFeature(fileMenuOpenFilePreviewDialog))
        runChooser(fileMenuRecentTab, startFolder());
}

void DocumentManager::fileImport()
{
    // Import needs a document to read into, so without one the command ends before any dialog
    // appears.
    Document::DocumentObj *document = committedDocument();
    if (!document)
        return;
    document->setSafe();
    document->cleanUp();
    openWithDialog(startFolder(), document);
}

void DocumentManager::fileOpenURL()
{
    bool ok = false;
    const QString text = UIUtil::inputText(window(), tr("Download File and Open"),
        tr("Enter Web Address (URL):"), QLineEdit::Normal, QStringLiteral("http://"), &ok);
    // Cancelling the prompt ends the command without a message.
    if (!ok)
        return;
    // Completes what the user typed: a host and path without a scheme gets http. A host beginning
    // with "ftp." gets the ftp scheme and an absolute file path becomes a file URL, and the scheme
    // check below turns both away.
    const QUrl url = QUrl::fromUserInput(text.trimmed());
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        UIUtil::warningMessage(
            window(), tr("URL invalid"), tr("Can only use http or https protocols."), QMessageBox::Ok);
        return;
    }
    // An address without a host names nothing to download.
    if (!url.isValid() || url.host().isEmpty()) {
        UIUtil::warningMessage(
            window(), tr("URL invalid"), tr("Failed to turn entry into a valid URL."), QMessageBox::Ok);
        return;
    }
    // With its scheme: the loader tells addresses from file names by it.
    fileMenuLoader()->openFile(window(), url.toString());
}

void DocumentManager::save()
{
    fileMenuLoader()->save(window());
}

void DocumentManager::saveAs()
{
    Document::DocumentObj *document = committedDocument();
    QString proposedName;
    // A document that has a file name proposes it again, and one without proposes its title. With
    // no document the proposal stays empty and the loader is called all the same.
    if (document) {
        proposedName = document->fileName();
        if (proposedName.isEmpty())
            proposedName = document->documentTitle();
    }
    fileMenuLoader()->saveAs(window(), proposedName);
}

void DocumentManager::saveAsTemplate()
{
    Document::DocumentObj *document = committedDocument();
    // A template is proposed under the document's title even when the document has a file name.
    fileMenuLoader()->saveAsTemplate(window(), document ? document->documentTitle() : QString());
}

void DocumentManager::publish()
{ }

void DocumentManager::webUpload()
{ }

void DocumentManager::saveSettings()
{
    if (const auto &target = fileMenuHooks().saveSettingsAsBlankTemplate)
        target(window());
    else
        notAvailable();
}

void DocumentManager::batchConvert()
{
    const auto &create = fileMenuHooks().createBatchConverterDialog;
    if (!create) {
        notAvailable();
        return;
    }
    // The hook gives up ownership, so the dialog is deleted on every way out of this method. A
    // widget deleted like this also leaves its parent's list of children, so the window does not
    // delete it a second time.
    const std::unique_ptr<QDialog> dialog(create(window()));
    if (!dialog)
        return;
    dialog->setObjectName(QStringLiteral("batchconvertdialog"));
    // Help is optional. The connection is made by signature at run time, where a missing signal or
    // slot would only produce a warning, so both ends are looked up first. The lookups need the
    // normalized form, without spaces or parameter names.
    QObject *help = container() ? container()->managerObject(fileMenuHelpManagerId) : nullptr;
    if (help && help->metaObject()->indexOfSlot("showPage(QString)") >= 0
        && dialog->metaObject()->indexOfSignal("showHelpPage(QString)") >= 0)
        connect(dialog.get(), SIGNAL(showHelpPage(QString)), help, SLOT(showPage(QString)));
    UIUtil::execDialog(dialog.get());
}

void DocumentManager::documentProperties()
{
    Document::DocumentObj *document = committedDocument();
    if (!document)
        return;
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    // The password is asked for only when the option protects the properties. If the check fails,
    // the command ends before a dialog is created.
    if (env->protectFileProperties()
        && !UIUtil::PasswordDialog::checkPassword(env->password(), fileMenuPasswordCount, window()))
        return;
    const auto &create = fileMenuHooks().createPropertiesDialog;
    if (!create) {
        notAvailable();
        return;
    }
    const std::unique_ptr<QDialog> dialog(create(document, window()));
    if (dialog)
        UIUtil::execDialog(dialog.get());
}

QString DocumentManager::startUpFilePath() const
{
    const auto &path = fileMenuHooks().startUpFilePath;
    // An unset hook counts the same as having no getting-started document.
    return path ? path() : QString();
}

QString DocumentManager::gettingStartedName(const QString &path) const
{
    // Removes the folder and the last suffix, then turns underscores and hyphens into spaces:
    // "docs/First_Steps-1.2.txt" becomes "First Steps 1.2".
    QString name = QFileInfo(path).completeBaseName();
    return name.replace(QLatin1Char('_'), QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char(' '));
}

void DocumentManager::toggleLoadGettingStartedDocument()
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    // The new state comes from the stored option, not from the check mark, which Qt has already
    // flipped when triggered arrives. If the option was off, load is true, the option is stored as
    // on and the mark is set to match.
    const bool load = !env->loadStartupFile();
    env->setLoadStartupFile(load);
    if (QAction *entry = action(GettingStartedEntry))
        entry->setChecked(load);
    // Switching the option off needs no question; the offer to open the document belongs to
    // switching it on.
    if (!load)
        return;
    const QString path = startUpFilePath();
    if (path.isEmpty())
        return;
    const QString name = gettingStartedName(path);
    // No is the default button, so pressing Enter opens nothing.
    if (UIUtil::informationMessage(fileMenuLoader()->activeDocWidget(),
            tr("Load \"%1\" Document Now?").arg(name),
            tr("Would you like to open the \"%1\" document now? ").arg(name),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes)
        fileMenuLoader()->openFile(nullptr, path);
}

void DocumentManager::recentFilesMenuAboutToShow()
{
    if (fileMenuFeature(fileMenuOpenFilePreviewDialog) || !m_recentFilesMenu)
        return;
    m_recentFilesMenu->clear();
    // The copy fixes the order that the entries' indexes refer to. The application's list may
    // change while the submenu is open, but index 2 still means the path shown third.
    m_recentSnapshot = VeltoBase::AppEnv::instance()->recentFiles();
    // The entry carries its index as data because its text has doubled ampersands and could not be
    // used as a path.
    for (int index = 0; index < m_recentSnapshot.size(); ++index)
        m_recentFilesMenu->addAction(fileMenuEntryText(m_recentSnapshot.at(index)))->setData(index);
    if (!m_recentFilesMenu->actions().isEmpty())
        m_recentFilesMenu->addSeparator();
    // This entry has its own slot and carries no data, which is how recentFilesMenuActionTriggered
    // tells it from a file.
    QAction *clear
        = m_recentFilesMenu->addAction(tr("C&lear Menu"), this, &DocumentManager::clearRecentFiles);
    clear->setEnabled(!m_recentSnapshot.isEmpty());
}

void DocumentManager::recentFilesMenuActionTriggered(QAction *action)
{
    // The menu's triggered signal also arrives for Clear Menu. Its data is an invalid variant, so
    // it is dropped here; toInt alone would turn it into 0 and pick the first file.
    if (!action || action->data().type() != QVariant::Int)
        return;
    const int index = action->data().toInt();
    // at() requires an index within the list, and the snapshot may have been emptied since the
    // entry was made.
    if (index < 0 || index >= m_recentSnapshot.size())
        return;
    // A copy rather than a reference, so the path stays valid if the snapshot is rebuilt or
    // cleared while the file is being opened.
    const QString path = m_recentSnapshot.at(index);
    if (QFileInfo::exists(path)) {
        fileMenuLoader()->openFile(window(), path);
        return;
    }
    UIUtil::warningMessage(window(), tr("Failed to find file"),
        tr("Failed to find file \"%1\"").arg(QFileInfo(path).fileName()), QMessageBox::Ok);
    // Drops the missing file from the application's list. The snapshot still holds it until the
    // submenu is next opened and filled again.
    VeltoBase::AppEnv::instance()->removeRecentFile(path);
}

void DocumentManager::clearRecentFiles()
{
    VeltoBase::AppEnv::instance()->clearRecentFiles();
    // Emptied together with the application's list, so that an index from an old entry finds
    // nothing.
    m_recentSnapshot.clear();
}

// Returns true when the window may close. It works on the window passed in and not on window(),
// because the manager can be registered with windows other than the container's.
bool DocumentManager::canCloseDocWindow(DocWindowMan::DocWindow *window)
{
    if (!window)
        return true;
    // Pending edits have to reach the document first, or the test for changes below could miss
    // them.
    window->finishEditing();
    // The QPointer becomes null if the document is destroyed while the question or the save is
    // running, and the final return depends on that.
    QPointer<Document::DocumentObj> document = Document::DocumentObj::asDocumentObj(window->doc());
    if (!document)
        return true;
    document->setSafe();
    document->cleanUp();
    // Another window keeps the document.
    if (document->containerReferenceCount(DocLib::Doc::DocumentWindow) > 1)
        return true;
    // A document marked dirty still closes without a question when isUnchanged reports true.
    if (!document->isDirty() || document->isUnchanged())
        return true;
    const QString fileName = document->fileName();
    // A document that has no file name gets a text without one, instead of a pair of empty quotes.
    const QString text = fileName.isEmpty() ? tr("The document has changed.")
                                            : tr("The document \"%1\" has changed.").arg(fileName);
    const QMessageBox::StandardButton answer = UIUtil::warningMessage(window, fileName, text,
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Discard)
        return true;
    // Any answer other than Save or Discard keeps the window open.
    if (answer != QMessageBox::Save)
        return false;
    // No result is taken from the save; the dirty flag read afterwards decides whether the window
    // may close.
    fileMenuLoader()->save(window);
    // A failed or cancelled save leaves the document changed, and the window stays.
    return document && !document->isDirty();
}

void DocumentManager::docWindowClosing(DocWindowMan::DocWindow *window)
{
    removeDocWindow(window);
}

bool DocumentManager::autoSaveDocument(DocLib::Doc *doc)
{
    if (!doc || !doc->canRecordOperations() || QApplication::activeModalWidget())
        return false;
    // The document passed in serves the checks above; what gets saved is chosen by the container's
    // window.
    return fileMenuLoader()->autoSave(window());
}

void DocumentManager::finishEditing(DocLib::Doc *doc)
{
    // Not while a dialog is up or an operation runs: autosave then waits for the next time anyway.
    if (!doc || !doc->canRecordOperations() || QApplication::activeModalWidget())
        return;
    auto *docWindow = qobject_cast<DocWindowMan::DocWindow *>(window());
    // The window may be showing a different document, whose editing must not be interrupted on
    // behalf of this one.
    if (docWindow && docWindow->doc() == doc)
        docWindow->finishEditing();
}

} // namespace Velto::DocMan
