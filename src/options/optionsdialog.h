#pragma once

#include "app/settings/settingssubdialog.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace Velto::OptionsUI {

class OptionsSettingsContainer;

// Fills a family box with the families of the application's font database, each once, and a size
// box with the database's standard sizes.
void fillFontComboBoxes(QComboBox *familyBox, QComboBox *sizeBox);

// The "General Program" page of the options dialog: the user and program folders, autosave, and the
// look of the program (style, language, fonts, icon size). Folder, icon-size and application-font
// changes take effect only after a restart, which the page reports through needsRestart.
class OptionsDialog : public QWidget, public VeltoUtil::SettingsSubDialog
{
    Q_OBJECT

public:
    // The languages of the language box: the number kept as an entry's data, its name and the code
    // that names its translation files (lower case).
    struct Language
    {
        int number;
        const char *name;
        const char *code;
    };
    static const QList<Language> &languages();

    OptionsDialog(UIUtil::SettingsContainer *container, QWidget *parent);
    ~OptionsDialog() override;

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
    bool mayShow() override;

    // The number of the language last chosen in the language box; -1 before any choice.
    int chosenLanguage() const { return m_chosenLanguage; }

    struct FolderRow;

private slots:
    void useDefaultUserFoldersClicked();
    void useDefaultProgramFoldersClicked();
    void autosaveClicked();
    void autoSaveToFolderRBClicked();
    void useAppFontClicked();
    void guiStyleSelect(int index);
    void languageSelect(int index);

private:
    struct FolderControls
    {
        QLabel *label;
        QLineEdit *field;
        QPushButton *button;
    };

    QWidget *buildFoldersTab();
    QWidget *buildAutosaveTab();
    QWidget *buildAppearanceTab();
    QWidget *buildProgramFoldersTab();
    void addFolderRows(QWidget *group, bool user);
    void browseFolder(int row, const QString &title);
    void updateUserFolderWidgets();
    void updateProgramFolderWidgets();
    void updateFolderWidgets(bool user, bool useDefaults);
    void writeFolder(int id);
    void loadFont(QComboBox *familyBox, QComboBox *sizeBox, const QFont &font);
    QFont editedFont(const QFont &stored, QComboBox *familyBox, QComboBox *sizeBox) const;
    void fillLanguageBox();
    void fillStyleBox();

    OptionsSettingsContainer *m_options = nullptr;
    QTabWidget *m_tabs;

    QCheckBox *m_useDefaultUserFolders;
    QCheckBox *m_useDefaultProgramFolders;
    QList<FolderControls> m_folders; // by the rows of the folder table
    QGroupBox *m_documentOptions;
    QCheckBox *m_autoFit;

    QGroupBox *m_autosaveGroup;
    QCheckBox *m_autosave;
    QLabel *m_intervalLabel;
    QSpinBox *m_interval;
    QGroupBox *m_autoSaveToFolderGroup;
    QRadioButton *m_nextToFile;
    QRadioButton *m_inFolder;
    QLabel *m_autoSaveFolderLabel;
    QLineEdit *m_autoSaveFolder;
    QPushButton *m_browseAutoSaveFolder;

    QGroupBox *m_styleGroup;
    QComboBox *m_styleBox;
    QGroupBox *m_languageGroup;
    QComboBox *m_languageBox;
    QGroupBox *m_appFontGroup;
    QCheckBox *m_useAppFont;
    QComboBox *m_appFontFamily;
    QComboBox *m_appFontSize;
    QComboBox *m_toolTipFontFamily;
    QComboBox *m_toolTipFontSize;
    QComboBox *m_textFieldFontFamily;
    QComboBox *m_textFieldFontSize;
    QGroupBox *m_iconSizeGroup;
    QList<QRadioButton *> m_iconSizes; // tiny to huge
    QCheckBox *m_animateButtons;
    QCheckBox *m_usesTextLabel;

    QStringList m_styles;
    int m_chosenStyle = -1;
    int m_chosenLanguage = -1;
};

} // namespace Velto::OptionsUI
