#pragma once

#include "app/settings/settingssubdialog.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace Velto::OptionsUI {

class OptionsSettingsContainer;

// The "User Profiles" page of the options dialog: the folder in which user profiles are saved and
// from which they are restored.
class UserProfileOptionsDialog : public QWidget, public VeltoUtil::SettingsSubDialog
{
    Q_OBJECT

public:
    UserProfileOptionsDialog(UIUtil::SettingsContainer *container, QWidget *parent);
    ~UserProfileOptionsDialog() override;

    void setSettingsContainer(UIUtil::SettingsContainer *container) override;
    void readSettings(Document::DocumentSettings *) override { }
    void loadValues() override;
    void writeSettings(Document::DocumentSettings *) override { }
    void apply() override;
    void resetToDefaults() override;
    QWidget *widget() override { return this; }
    QString helpPage() const override;
    int styleMask() const override { return 0; }
    bool mayShow() override;

private slots:
    void browseUserProfileFolder();

private:
    OptionsSettingsContainer *m_options = nullptr;
    QLineEdit *m_folder;
    QPushButton *m_browse;
};

} // namespace Velto::OptionsUI
