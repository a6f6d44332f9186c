#pragma once

#include "app/container/manager.h"
#include "document/core/docguard.h"

#include <QPointer>

#include <functional>

class QAction;
class QMenu;

namespace Velto::SettingsUI {

// The settings of a document window: the document settings dialog and the import and export of
// settings files in the Edit menu, the options dialog and the user profiles (save, restore, reset)
// in the Tools menu. Other managers open the dialogs on their own page through launchSettings.
// Every way into a dialog, and every command that replaces settings, asks the access-control password
// when its protection is on.
class SettingsUIManager : public VeltoBase::Manager, public DocLib::DocGuard
{
    Q_OBJECT

public:
    SettingsUIManager(int managerId, VeltoBase::Container *container);
    ~SettingsUIManager() override;

    // Page modules add the function that creates their page factory; connectManagers runs them all
    // (each factory is made once and kept until shut-down).
    static void addPageFactoryCreator(std::function<void()> creator);

    void setupActions(int phase, QMainWindow *window) override;
    void releaseWindow() override;
    void connectManagers() override;
    void windowAttached() override;
    void windowClosing() override;
    void announce() override;
    QString name() const override;
    void managedViewActivated(QObject *view) override;
    void managedViewDeactivated(QObject *view) override;

    // The document shown in the window (a Document::DocumentObj), or null.
    QObject *currentDocumentObject() const;

    QAction *documentSettingsAction() const;
    QAction *importAction() const;
    QAction *exportAction() const;
    QAction *optionsAction() const;
    QAction *saveAction() const;
    QAction *restoreAction() const;
    QAction *resetAction() const;
    QAction *userProfilesMenuAction() const;
    QMenu *userProfilesMenu() const;

public slots:
    void updateButtons() override;
    // The document settings dialog on its first page.
    void launchSettings();
    // The options dialog (`general`) or the document settings dialog on the page with the order number
    // `dialogPriority` and, when `subPageNo` is 0 or more, that tab of it.
    void launchSettings(int dialogPriority, bool general, int subPageNo);
    void launchSettings(int dialogPriority, bool general);
    void launchOptions();
    void exportSettings();
    void importSettings();
    void saveSettings();
    void restoreSettings();
    void resetSettings();
    void toolsMenuAboutToShow();

private slots:
    void docLocked(const QString &name);
    void docUnlocked(const QString &name);

private:
    // False when a protection is on and the user did not give the password.
    bool passwordGiven(bool options);
    void runDialog(int dialogPriority, bool general, int subPageNo);
    bool lockedByAnother() const;
    QWidget *parentWidget() const;
    QMenu *menu(int menuId) const;

    QPointer<QAction> m_documentSettingsAction;
    QPointer<QAction> m_optionsAction;
    QPointer<QAction> m_saveAction;
    QPointer<QAction> m_restoreAction;
    QPointer<QAction> m_resetAction;
    QPointer<QAction> m_userProfilesMenuAction;
    QPointer<QAction> m_exportAction;
    QPointer<QAction> m_importAction;
    QPointer<QMenu> m_userProfilesMenu;
};

} // namespace Velto::SettingsUI
