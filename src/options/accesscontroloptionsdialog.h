#pragma once

#include "app/settings/settingssubdialog.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace Velto::OptionsUI {

class OptionsSettingsContainer;

// The "Access Control" page of the options dialog: the password, the functions that ask for it, the
// folder restrictions and the switches that turn program functions off for the people who use it.
//
// The stored password is a digest and never comes back into the page: while one is set, the first
// field holds a stand-in text that applying recognises as "keep the password".
class AccessControlOptionsDialog : public QWidget, public VeltoUtil::SettingsSubDialog
{
    Q_OBJECT

public:
    AccessControlOptionsDialog(UIUtil::SettingsContainer *container, QWidget *parent);
    ~AccessControlOptionsDialog() override;

    void setSettingsContainer(UIUtil::SettingsContainer *container) override;
    void readSettings(Document::DocumentSettings *) override { }
    void loadValues() override;
    void writeSettings(Document::DocumentSettings *) override { }
    void apply() override;
    void resetToDefaults() override;
    QWidget *widget() override { return this; }
    QString helpPage() const override;
    int styleMask() const override { return 0; }
    bool setCurrentSubPage(int index) override;
    // Asks for the password while one is set, unless the whole dialog asked already.
    bool mayShow() override;

    // What the first password field shows while a password is stored.
    static QString storedPasswordStandIn();

    // One row of the table of protections, restrictions and feature switches.
    struct Switch;

private slots:
    void hidePasswordClicked();
    void passwordChanged(const QString &text);
    void passwordProtectToolsOptionsClicked();

private:
    void applyPassword();

    OptionsSettingsContainer *m_options = nullptr;
    QTabWidget *m_tabs;
    QLineEdit *m_password;
    QLineEdit *m_password2;
    QCheckBox *m_hidePassword;
    QLabel *m_passwordStatus;
    QGroupBox *m_protectedFunctions;
    QCheckBox *m_protectToolsOptions = nullptr;
    QList<QCheckBox *> m_perPageProtections;
    // Every checkbox with the index of its row in the switch table.
    QList<QPair<QCheckBox *, int>> m_switches;
};

} // namespace Velto::OptionsUI
