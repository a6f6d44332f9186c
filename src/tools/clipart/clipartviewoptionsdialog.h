#pragma once

#include "app/settings/settingssubdialog.h"
#include "app/settings/settingssubdialogfactory.h"

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace Velto::ClipartViewOptionsUI {

class ClipartViewOptionsSettingsContainer;

namespace Ui {
// The page's controls under the object names that scripts and tests find them by.
struct ClipartViewOptionsDialogBase
{
    QLabel *TextLabel2;
    QLineEdit *clipartFolderLE;
    QPushButton *browseClipartFolderPushButton;
    QLabel *textLabel1;
    QSpinBox *fileIconSizeSB;
    QLabel *textLabel1_2;
    QSpinBox *maxNoImagesSB;
    QCheckBox *translateCB;
    QLabel *languageTL;
    QComboBox *languageCB;
    QCheckBox *showFileNamesCB;
    QCheckBox *showFileExtensionsCB;
    QCheckBox *fileOperationsEnabledCB;
    QLabel *textLabel2;
    QSpinBox *maxTextLengthSB;

    void setupUi(QWidget *form);
    void retranslateUi(QWidget *form);
};
} // namespace Ui

// The "Clipart Viewer" page of the options dialog. It writes on Apply only the values the user
// changed, so a stored value the controls cannot show (an icon size of 5) survives until edited.
class ClipartViewOptionsDialog : public QWidget,
                                 public Ui::ClipartViewOptionsDialogBase,
                                 public VeltoUtil::SettingsSubDialog
{
    Q_OBJECT

public:
    ClipartViewOptionsDialog(UIUtil::SettingsContainer *container, QObject *document, QWidget *parent,
        const char *name = nullptr, Qt::WindowFlags flags = {});
    ~ClipartViewOptionsDialog() override;

    void setSettingsContainer(UIUtil::SettingsContainer *container) override;
    void readSettings(Document::DocumentSettings *) override { }
    void loadValues() override;
    void writeSettings(Document::DocumentSettings *) override { }
    void apply() override;
    void resetToDefaults() override;
    QWidget *widget() override { return this; }
    QString helpPage() const override;
    int styleMask() const override { return 0; }

    static QStringList languageCodes();

private slots:
    void browseClipartFolder();
    void showFileNamesClicked();
    void translateClicked();
    void languageSelect(int index);
    void setLanguageCB(const QString &code);

private:
    struct Shown
    {
        QString folder;
        int iconSize = 0;
        int maxNoImages = 0;
        int maxTextLength = 0;
        bool translate = false;
        bool showFileNames = false;
        bool showFileExtensions = false;
        bool fileOperations = false;
        int languageIndex = -1;
    };

    ClipartViewOptionsSettingsContainer *m_options = nullptr;
    QStringList m_languageCodes;
    int m_languageIndex = -1;
    Shown m_shown;
};

// The page's factory: offered with the clip-art viewer, as page 13 of the options dialog.
class ClipartViewOptionsSubDialogFactory : public VeltoUtil::SettingsSubDialogFactory
{
public:
    ClipartViewOptionsSubDialogFactory();
    ~ClipartViewOptionsSubDialogFactory() override;

    QString title() const override;
    QPixmap pixmap() const override;
    bool isEnabled() const override;
    VeltoUtil::SettingsSubDialog *createPage(
        UIUtil::SettingsContainer *container, QObject *document, QWidget *parent) override;
    UIUtil::SettingsContainer *createSettingsContainer(
        Util::VariableContainer *variables, Util::VariableDefTable *definitions) override;
    int order() const override { return 13; }
    bool isOptionsPage() const override { return true; }

    // Makes the factory unless it exists.
    static void create();
};

// Has the settings manager make the factory with the other pages. Once at start-up.
void registerClipartViewOptionsPage();

} // namespace Velto::ClipartViewOptionsUI
