/*
 * Runs the settings commands of a document window: the dialogs for document settings and options,
 * the import and export of settings files, and the saving, restoring and resetting of user
 * profiles. setupActions first creates the actions and then places them in the menus,
 * connectManagers creates the page factories and listens for document locks, and updateButtons
 * turns the lock state and the enabled pages into action states. The launchSettings overloads end
 * in one method that checks lock and password before runDialog shows the dialog. Restore and reset
 * replace program-wide settings and end by asking the program to quit.
 */
#include "app/settings/settingsuimanager.h"

#include "app/container/container.h"
#include "app/container/windowplaces.h"
#include "app/docks/dockwidgetmanager.h"
#include "app/docwindows/docwindow.h"
#include "app/env/appenv.h"
#include "app/options/optionssignaller.h"
#include "app/settings/settingsdialog.h"
#include "app/settings/settingsfiles.h"
#include "app/settings/settingssubdialogfactory.h"
#include "app/settings/userprofile.h"
#include "app/views/spellview.h"
#include "document/core/documentmanagerdocif.h"
#include "document/core/documentobj.h"
#include "document/styles/documentsettings.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/exception.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"
#include "icons/icondatabase.h"
#include "widgets/filedialog.h"
#include "widgets/messageboxes.h"
#include "widgets/passworddialog.h"

#include <QAction>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace Velto::SettingsUI {

namespace {

constexpr int editMenuId = 1;
constexpr int toolsMenuId = 3;
constexpr int userProfilesFeature = 71;
// The prompt's count; the number of tries is not limited by it.
constexpr int passwordCount = 3;

// Shared by all managers and not emptied after a run, so each connectManagers call runs every
// creator again; a creator must cope with repeated calls.
QList<std::function<void()>> &pageFactoryCreators()
{
    static QList<std::function<void()>> creators;
    return creators;
}

QIcon namedIcon(const char *name)
{
    // Without an icon database the actions are still made, just with an empty icon.
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    return icons ? icons->icon(QLatin1String(name)) : QIcon();
}

bool anyEnabledPage(bool options)
{
    const QList<VeltoUtil::SettingsSubDialogFactory *> factories
        = VeltoUtil::SettingsSubDialogFactory::factories(options);
    // False for an empty list too, so an action whose dialog has no registered page is disabled.
    return std::any_of(factories.begin(), factories.end(),
        [](VeltoUtil::SettingsSubDialogFactory *factory) { return factory->isEnabled(); });
}

QString profileFilter()
{
    return SettingsUIManager::tr("Corvane User Profiles (*.vtu)");
}

} // namespace

// The guard gets the same text that name() returns, and docLocked and docUnlocked compare the
// announced name with name(); keep the two equal.
SettingsUIManager::SettingsUIManager(int managerId, VeltoBase::Container *container)
    : VeltoBase::Manager(managerId, container)
    , DocLib::DocGuard(container, QStringLiteral("SettingsManager"))
{ }

SettingsUIManager::~SettingsUIManager() = default;

// Like the accessors below, null until setupActions has made the object, and null again once Qt
// deletes it, because the members are QPointers.
QAction *SettingsUIManager::documentSettingsAction() const
{
    return m_documentSettingsAction;
}

QAction *SettingsUIManager::importAction() const
{
    return m_importAction;
}

QAction *SettingsUIManager::exportAction() const
{
    return m_exportAction;
}

QAction *SettingsUIManager::optionsAction() const
{
    return m_optionsAction;
}

QAction *SettingsUIManager::saveAction() const
{
    return m_saveAction;
}

QAction *SettingsUIManager::restoreAction() const
{
    return m_restoreAction;
}

QAction *SettingsUIManager::resetAction() const
{
    return m_resetAction;
}

// Set only in phase 1, and only when both the Tools menu and the profiles submenu exist.
QAction *SettingsUIManager::userProfilesMenuAction() const
{
    return m_userProfilesMenuAction;
}

QMenu *SettingsUIManager::userProfilesMenu() const
{
    return m_userProfilesMenu;
}

void SettingsUIManager::addPageFactoryCreator(std::function<void()> creator)
{
    // Only stored here. A creator added after connectManagers has run is not called until
    // connectManagers runs again.
    pageFactoryCreators().append(std::move(creator));
}

// Phase 0 must come before phase 1: the first creates the actions, the second puts them into the
// menus. Other phases do nothing.
void SettingsUIManager::setupActions(int phase, QMainWindow *window)
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    const bool profiles = FeatureMan::FeatureManager::isFeatureEnabled(userProfilesFeature);
    if (phase == 0) {
        m_documentSettingsAction
            = new QAction(namedIcon("optionswrench"), tr("Document &Settings..."), window);
        // launchSettings has three overloads, so the one without arguments is picked explicitly;
        // the checked flag of triggered is dropped.
        connect(m_documentSettingsAction, &QAction::triggered, this,
            qOverload<>(&SettingsUIManager::launchSettings));
        m_importAction = new QAction(tr("I&mport Settings..."), window);
        m_importAction->setWhatsThis(tr("Import settings into the current document."));
        m_importAction->setToolTip(tr("Import Settings"));
        connect(m_importAction, &QAction::triggered, this, &SettingsUIManager::importSettings);
        m_exportAction = new QAction(tr("E&xport Settings..."), window);
        m_exportAction->setWhatsThis(tr("Export settings from the current document."));
        m_exportAction->setToolTip(tr("Export Settings"));
        connect(m_exportAction, &QAction::triggered, this, &SettingsUIManager::exportSettings);
        // With the feature off, the submenu and its three actions stay null, and phase 1 tests the
        // submenu pointer before using any of them.
        if (profiles) {
            // The Tools menu owns the submenu when it already exists, otherwise the window does,
            // so the submenu has a parent either way.
            QWidget *menuParent = menu(toolsMenuId);
            m_userProfilesMenu = new QMenu(tr("&User Profiles"), menuParent ? menuParent : window);
            m_userProfilesMenu->setIcon(namedIcon("usergroup"));
            m_saveAction = new QAction(namedIcon("save"), tr("&Save..."), window);
            connect(m_saveAction, &QAction::triggered, this, &SettingsUIManager::saveSettings);
            m_restoreAction = new QAction(namedIcon("open"), tr("&Restore..."), window);
            connect(m_restoreAction, &QAction::triggered, this, &SettingsUIManager::restoreSettings);
            m_resetAction = new QAction(tr("R&eset"), window);
            connect(m_resetAction, &QAction::triggered, this, &SettingsUIManager::resetSettings);
            // The option gives the starting state and the signal keeps it current. Without a
            // signaller the actions keep this first value.
            const bool enabled = env->enableUserProfiles();
            for (QAction *action : { m_saveAction.data(), m_restoreAction.data(), m_resetAction.data() }) {
                action->setEnabled(enabled);
                if (OptionsUI::OptionsSignaller *signaller = env->signaller())
                    connect(signaller, &OptionsUI::OptionsSignaller::enableUserProfilesChanged, action,
                        &QAction::setEnabled);
            }
            // Enabling covers the three actions only; whether the whole submenu is visible is
            // decided each time the Tools menu opens.
            if (QMenu *tools = menu(toolsMenuId))
                connect(tools, &QMenu::aboutToShow, this, &SettingsUIManager::toolsMenuAboutToShow);
        }
        m_optionsAction = new QAction(namedIcon("optionswrench"), tr("&Options..."), window);
        connect(m_optionsAction, &QAction::triggered, this, &SettingsUIManager::launchOptions);
    } else if (phase == 1) {
        if (QMenu *edit = menu(editMenuId)) {
            // A separator is added only after existing entries, so the menu never starts with one.
            if (!edit->actions().isEmpty())
                edit->addSeparator();
            edit->addAction(m_documentSettingsAction);
            edit->addAction(m_importAction);
            edit->addAction(m_exportAction);
        }
        if (QMenu *tools = menu(toolsMenuId)) {
            // The submenu goes in before the separator test. An empty Tools menu thus becomes
            // submenu, separator, Options with profiles on, and Options alone with profiles off.
            if (m_userProfilesMenu) {
                m_userProfilesMenuAction = tools->addMenu(m_userProfilesMenu);
                m_userProfilesMenu->addAction(m_saveAction);
                m_userProfilesMenu->addAction(m_restoreAction);
                m_userProfilesMenu->addAction(m_resetAction);
            }
            if (!tools->actions().isEmpty())
                tools->addSeparator();
            tools->addAction(m_optionsAction);
        }
        // Gives the actions their first enabled state; later changes come through the lock
        // signals.
        updateButtons();
    }
}

void SettingsUIManager::releaseWindow()
{ }

void SettingsUIManager::connectManagers()
{
    // Runs before the early returns below, so the page factories are created even without a
    // container or a document manager.
    for (const std::function<void()> &create : qAsConst(pageFactoryCreators()))
        create();
    if (!container())
        return;
    // The document manager announces the locks of the window's document.
    auto *documentManager = dynamic_cast<QObject *>(container()->documentManagerDocIF);
    // The interface is cross-cast to QObject, which gives null when the object is not one. The
    // connections below go by signature text and are resolved only at run time, so the signal is
    // looked up first; if it is absent, neither slot is connected.
    if (!documentManager || documentManager->metaObject()->indexOfSignal("docLocked(QString)") < 0)
        return;
    connect(documentManager, SIGNAL(docLocked(QString)), this, SLOT(docLocked(QString)));
    connect(documentManager, SIGNAL(docUnlocked(QString)), this, SLOT(docUnlocked(QString)));
}

void SettingsUIManager::windowAttached()
{
    VeltoBase::Manager::windowAttached();
}

void SettingsUIManager::windowClosing()
{ }

void SettingsUIManager::announce()
{
    VeltoBase::Manager::announce();
}

QString SettingsUIManager::name() const
{
    return QStringLiteral("SettingsManager");
}

void SettingsUIManager::managedViewActivated(QObject *)
{ }

void SettingsUIManager::managedViewDeactivated(QObject *)
{ }

QObject *SettingsUIManager::currentDocumentObject() const
{
    return Document::DocumentObj::asDocumentObj(currentDocument());
}

bool SettingsUIManager::lockedByAnother() const
{
    // A lock held by this manager does not count, so its own lock does not disable its own
    // commands.
    return isDocLocked() && !isLockedByMe();
}

// The pointers are tested because this can run before phase 0 or after the actions are gone. The
// profile actions are not handled here; they follow the option's signal.
void SettingsUIManager::updateButtons()
{
    // A dialog without a page is never offered.
    if (m_documentSettingsAction)
        m_documentSettingsAction->setEnabled(!lockedByAnother() && anyEnabledPage(false));
    // Import changes the document, so it follows the lock like the dialog.
    if (m_importAction)
        m_importAction->setEnabled(!lockedByAnother());
    // Options do not belong to the document, so the lock plays no part here, just as
    // launchSettings skips the lock test when `general` is true.
    if (m_optionsAction)
        m_optionsAction->setEnabled(anyEnabledPage(true));
}

void SettingsUIManager::docLocked(const QString &name)
{
    // This manager's own lock leaves lockedByAnother() false, so the states need no update. The
    // parameter hides the method, hence this->.
    if (name != this->name())
        updateButtons();
}

void SettingsUIManager::docUnlocked(const QString &name)
{
    if (name != this->name())
        updateButtons();
}

QWidget *SettingsUIManager::parentWidget() const
{
    // Null without a container; the dialogs and message boxes then open without a parent.
    return container() ? container()->docWindow() : nullptr;
}

QMenu *SettingsUIManager::menu(int menuId) const
{
    return container() ? VeltoBase::windowMenu(container(), menuId, container()->docWindow()) : nullptr;
}

bool SettingsUIManager::passwordGiven(bool options)
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    // The two protections are separate switches. Restore and reset pass true and fall under the
    // options protection, while import passes false and falls under the document settings one. The
    // prompt appears only when the chosen switch is on.
    const bool protectedNow = options ? env->protectToolsOptions() : env->protectEditDocumentSettings();
    return !protectedNow
        || UIUtil::PasswordDialog::checkPassword(env->password(), passwordCount, parentWidget());
}

void SettingsUIManager::launchSettings()
{
    launchSettings(0, false, -1);
}

void SettingsUIManager::launchSettings(int dialogPriority, bool general)
{
    launchSettings(dialogPriority, general, -1);
}

void SettingsUIManager::launchSettings(int dialogPriority, bool general, int subPageNo)
{
    // Every way into a dialog asks the password, also when another manager opens it on its page.
    if (!general && lockedByAnother())
        return;
    // Asked after the lock test, so nobody types a password only to be turned away by a lock.
    if (!passwordGiven(general))
        return;
    runDialog(dialogPriority, general, subPageNo);
}

void SettingsUIManager::launchOptions()
{
    // The options may move the personal word list: the words added so far go to the current one first.
    if (container() && container()->spellManagerIF)
        container()->spellManagerIF->saveAddedWords();
    // Goes through the password check like the other ways in. The words above are saved even if
    // the password is then refused.
    launchSettings(0, true, -1);
}

// Makes no checks of its own; call it only through launchSettings, which has tested lock and
// password.
void SettingsUIManager::runDialog(int dialogPriority, bool general, int subPageNo)
{
    // Must precede the construction of the dialog, so that its pages start from the state
    // finishEditing leaves. The step is skipped when the parent is not a DocWindow.
    if (auto *window = qobject_cast<DocWindowMan::DocWindow *>(parentWidget()))
        window->finishEditing();
    SettingsDialog dialog(this, parentWidget(), "settingsdialog", dialogPriority, general, subPageNo);
    UIUtil::execDialog(&dialog);
}

void SettingsUIManager::exportSettings()
{
    auto *document = qobject_cast<Document::DocumentObj *>(currentDocumentObject());
    if (!document)
        return;
    // Export writes settings out instead of replacing them, so unlike importSettings it tests
    // neither the lock nor the password.
    exportSettingsFile(parentWidget(), document->documentSettings());
}

void SettingsUIManager::importSettings()
{
    auto *document = qobject_cast<Document::DocumentObj *>(currentDocumentObject());
    // The lock is tested here as well as in updateButtons, because this public slot can be called
    // without the action. The password comes last, so the prompt appears only when the import can
    // go ahead.
    if (!document || lockedByAnother() || !passwordGiven(false))
        return;
    importSettingsFile(parentWidget(), document->documentSettings());
}

void SettingsUIManager::saveSettings()
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    // The dialog's own overwrite question is turned off because the name may still gain a suffix;
    // the question is asked below for the final name.
    QString fileName = UIUtil::FileDialog::getSaveFileName(env->restrictFileDialog(), parentWidget(),
        tr("Save Settings as User Profile"), env->userProfilesFolder(), profileFilter(), nullptr,
        QFileDialog::DontConfirmOverwrite);
    if (fileName.isEmpty())
        return;
    // "office" becomes "office.vtu" and "office.xml" becomes "office.xml.vtu", while "office.VTU"
    // is kept because the comparison ignores case.
    if (QFileInfo(fileName).suffix().toLower() != QLatin1String("vtu"))
        fileName += QLatin1String(".vtu");
    if (QFileInfo::exists(fileName)) {
        const auto answer = UIUtil::informationMessage(parentWidget(), tr("File already exists"),
            tr("The file %1 already exists. Do you want to overwrite this file?")
                .arg(QDir::toNativeSeparators(fileName)),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        // No is the default button, and any answer but Yes leaves the existing file untouched.
        if (answer != QMessageBox::Yes)
            return;
    }
    try {
        UserProfile::save(fileName);
    } catch (const Util::Exception &exception) {
        const QString shown = QDir::toNativeSeparators(fileName);
        UIUtil::warningMessage(parentWidget(), tr("Failed to save settings"),
            tr("Failed to save settings to file %1.<br>").arg(shown) + exception.message());
        // The box above carries the exception's details; this signal repeats only the failure and
        // the file name.
        emit message(tr("Failed to save settings to file %1").arg(shown), 2000);
    }
}

void SettingsUIManager::restoreSettings()
{
    // A profile overwrites all settings, so the options protection applies, and it is asked before
    // a file is chosen.
    if (!passwordGiven(true))
        return;
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    const QString fileName = UIUtil::FileDialog::getOpenFileName(env->restrictFileDialog(), parentWidget(),
        tr("Browse for User Profile to restore"), env->userProfilesFolder(), profileFilter());
    // A cancelled choice, a folder or an unreadable file ends the command silently, before
    // anything is changed.
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile() || !QFileInfo(fileName).isReadable())
        return;
    const QString shown = QDir::toNativeSeparators(fileName);
    const auto answer = UIUtil::informationMessage(parentWidget(), tr("Restore Settings?"),
        tr("About to restore the settings from %1.<br>This will overwrite all settings.<br>Once the settings "
           "have been restored, the program will quit and you have to restart it.<br>Do you want to restore "
           "the settings?")
            .arg(shown),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    try {
        // Having no dock manager counts as success in the callback; returning false there would
        // end the whole restore.
        DockWidgetMan::DockWidgetManager *docks = container() ? container()->dockWidgetManager : nullptr;
        const auto restoreDocks
            = [docks](const QDomDocument *document) { return !docks || docks->restoreProfile(document); };
        // A step that reports failure ends the restore without a message, as its reader asks.
        if (!UserProfile::restore(fileName, restoreDocks))
            return;
    } catch (const Util::Exception &exception) {
        UIUtil::warningMessage(parentWidget(), tr("Failed to restore settings"),
            tr("Failed to restore settings from file %1.<br>").arg(shown) + exception.message());
        emit message(tr("Failed to restore settings from file %1").arg(shown), 2000);
        // Leaves here so that a failed restore reaches neither the success message nor the quit
        // request.
        return;
    }
    UIUtil::informationMessage(parentWidget(), tr("Settings restored"),
        tr("Settings have been restored, the program will now quit."), QMessageBox::Ok);
    // Reached only after a complete restore; the user has already been told that a restart is
    // needed.
    SettingsDialog::requestQuit();
}

void SettingsUIManager::resetSettings()
{
    if (!passwordGiven(true))
        return;
    const auto answer = UIUtil::informationMessage(parentWidget(), tr("Reset Settings?"),
        tr("Do you want to reset the settings to the program default?<br>Once the settings have been reset, "
           "the program will quit and you have to restart it."),
        QMessageBox::Reset | QMessageBox::Cancel, QMessageBox::Cancel);
    // Cancel is the default button, so only an explicit Reset goes on.
    if (answer != QMessageBox::Reset)
        return;
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    // The result is kept and tested later: recent files, favourite folders and the dock layout are
    // cleared whatever it is, and it decides only whether the message and the quit request follow.
    const bool reset = UIUtil::SettingsVariableContainerSingleton::instance()->resetAll();
    env->clearRecentFiles();
    env->clearFavouriteFolders();
    if (container() && container()->dockWidgetManager)
        container()->dockWidgetManager->resetLayout();
    if (!reset)
        return;
    UIUtil::informationMessage(parentWidget(), tr("Settings restored"),
        tr("Settings have been restored, the program will now quit."), QMessageBox::Ok);
    SettingsDialog::requestQuit();
}

void SettingsUIManager::toolsMenuAboutToShow()
{
    // The option is read at each opening, so a change shows without a restart. The action is null
    // when the submenu was never added.
    if (m_userProfilesMenuAction)
        m_userProfilesMenuAction->setVisible(VeltoBase::AppEnv::instance()->enableUserProfiles());
}

} // namespace Velto::SettingsUI
