#pragma once

#include "app/settings/settingssubdialog.h"
#include "app/settings/settingssubdialogfactory.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;

namespace Velto::RemoteControlOptionsUI {

class RemoteControlOptionsContainer;

namespace Ui {
// The page's controls under the object names that scripts and tests find them by.
struct RemoteControlOptionsDialogBase
{
    QTabWidget *remoteControlTabWidget;
    QWidget *ServerPage;
    QCheckBox *enableRemoteControlMasterCB;
    QLabel *textLabel2_3_2;
    QLineEdit *remoteControlMasterIdLE;
    QCheckBox *announceSlavesCB;
    QCheckBox *enableCollaborativeBrainstormingCB;
    QWidget *ClientPage;
    QCheckBox *enableRemoteControlSlaveCB;
    QLabel *textLabel2_3;
    QLineEdit *remoteControlSlaveIdLE;
    QGroupBox *groupBox13;
    QLabel *textLabel2_2;
    QLineEdit *remoteControlMasterHostnameLE;
    QLabel *textLabel3_2;
    QSpinBox *remoteControlMasterPortSB;
    QLabel *textLabel5_2;
    QLabel *textLabel1;
    QSpinBox *pingIntervalSB;
    QLabel *textLabel2;

    void setupUi(QWidget *form);
    void retranslateUi(QWidget *form);
};
} // namespace Ui

// The "Remote Control" page of the options dialog: a tab per role, each enabled by its feature, with
// the role's fields enabled by its box. The page reads and writes the stored values directly, so a
// role whose feature is off keeps its values.
class RemoteControlOptionsDialog : public QWidget,
                                   public Ui::RemoteControlOptionsDialogBase,
                                   public VeltoUtil::SettingsSubDialog
{
    Q_OBJECT

public:
    static constexpr int portMaximum = 65535;
    static constexpr int pollMinimum = 1;
    static constexpr int pollMaximum = 3600;

    RemoteControlOptionsDialog(UIUtil::SettingsContainer *container, QObject *document, QWidget *parent);
    ~RemoteControlOptionsDialog() override;

    void setSettingsContainer(UIUtil::SettingsContainer *container) override;
    void readSettings(Document::DocumentSettings *) override { }
    void loadValues() override;
    void writeSettings(Document::DocumentSettings *) override { }
    void apply() override;
    void resetToDefaults() override;
    QWidget *widget() override { return this; }
    QString helpPage() const override;
    int styleMask() const override { return 0; }

public slots:
    void enableMasterClicked();
    void enableSlaveClicked();

private:
    RemoteControlOptionsContainer *m_options = nullptr;
};

// The page's factory: page 14 of the options dialog, offered with either role's feature.
class RemoteControlOptionsSubDialogFactory : public VeltoUtil::SettingsSubDialogFactory
{
public:
    RemoteControlOptionsSubDialogFactory();
    ~RemoteControlOptionsSubDialogFactory() override;

    QString title() const override;
    QPixmap pixmap() const override;
    bool isEnabled() const override;
    VeltoUtil::SettingsSubDialog *createPage(
        UIUtil::SettingsContainer *container, QObject *document, QWidget *parent) override;
    UIUtil::SettingsContainer *createSettingsContainer(
        Util::VariableContainer *variables, Util::VariableDefTable *definitions) override;
    int order() const override { return 14; }
    bool isOptionsPage() const override { return true; }

    // Makes the factory unless it exists.
    static void create();
};

// Has the settings manager make the factory with the other pages. Once at start-up.
void registerRemoteControlOptionsPage();

} // namespace Velto::RemoteControlOptionsUI
