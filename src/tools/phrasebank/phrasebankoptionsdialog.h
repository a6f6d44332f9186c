#pragma once

#include "app/settings/settingssubdialog.h"
#include "app/settings/settingssubdialogfactory.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTabWidget;

namespace Velto::UIUtil {
class CheckListModel;
}

namespace Velto::PhraseBankOptionsUI {

class PhraseBankOptionsContainer;

namespace Ui {
// The page's controls under the object names that scripts and tests find them by.
struct PhraseBankOptionsDialogBase
{
    QTabWidget *tabWidget;
    QWidget *settingsTab;
    QCheckBox *phraseBankEnabledCB;
    QLabel *label_2;
    QLineEdit *programPhraseBankFolderLE;
    QLabel *label;
    QLineEdit *phraseBankFolderLE;
    QPushButton *browsePhraseBankFolderPB;
    QTableView *phraseBankFilesTV;

    void setupUi(QWidget *form);
    void retranslateUi(QWidget *form);
};
} // namespace Ui

// The "Phrase Bank" page of the options dialog: the look-up switch and, from the native files in the
// immediate subfolders of the program and user phrase-bank folders, the banks in use.
class PhraseBankOptionsDialog : public QWidget,
                                public Ui::PhraseBankOptionsDialogBase,
                                public VeltoUtil::SettingsSubDialog
{
    Q_OBJECT

public:
    PhraseBankOptionsDialog(UIUtil::SettingsContainer *container, QObject *document, QWidget *parent,
        const char *name = nullptr, Qt::WindowFlags flags = {});
    ~PhraseBankOptionsDialog() override;

    void setSettingsContainer(UIUtil::SettingsContainer *container) override;
    void readSettings(Document::DocumentSettings *) override { }
    void loadValues() override;
    void writeSettings(Document::DocumentSettings *) override { }
    // Files stored but not found by the scan stay stored; only the rows shown change.
    void apply() override;
    void resetToDefaults() override;
    QWidget *widget() override { return this; }
    QString helpPage() const override;
    int styleMask() const override { return 0; }

    UIUtil::CheckListModel *filesModel() const { return m_files; }

private slots:
    void browseUserPhraseBankFolder();

private:
    void updatePhraseBankFileList();
    bool macrosShown() const;

    PhraseBankOptionsContainer *m_options = nullptr;
    UIUtil::CheckListModel *m_files;
};

// The page's factory: offered with the phrase bank, as page 20 of the options dialog.
class PhraseBankOptionsSubDialogFactory : public VeltoUtil::SettingsSubDialogFactory
{
public:
    PhraseBankOptionsSubDialogFactory();
    ~PhraseBankOptionsSubDialogFactory() override;

    QString title() const override;
    QPixmap pixmap() const override;
    bool isEnabled() const override;
    VeltoUtil::SettingsSubDialog *createPage(
        UIUtil::SettingsContainer *container, QObject *document, QWidget *parent) override;
    UIUtil::SettingsContainer *createSettingsContainer(
        Util::VariableContainer *variables, Util::VariableDefTable *definitions) override;
    int order() const override { return 20; }
    bool isOptionsPage() const override { return true; }

    // Makes the factory unless it exists.
    static void create();
};

// Has the settings manager make the factory with the other pages. Once at start-up.
void registerPhraseBankOptionsPage();

} // namespace Velto::PhraseBankOptionsUI
