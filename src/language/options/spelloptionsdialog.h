#pragma once

#include "app/settings/settingssubdialog.h"
#include "app/settings/settingssubdialogfactory.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStringListModel;
class QTableView;
class QTabWidget;

namespace Velto::UIUtil {
class CheckListModel;
}

namespace Velto::SpellOptionsUI {

class SpellSettingsContainer;

namespace Ui {
// The page's controls under the object names that scripts and tests find them by.
struct SpellOptionsDialogBase
{
    QTabWidget *tabWidget;
    QWidget *generalOptionsTab;
    QLabel *dictionariesFolderTL;
    QLineEdit *dictionariesFolderLE;
    QTableView *dictionariesTV;
    QWidget *dictionariesTab;
    QLabel *subjectDictionariesFolderTL;
    QLineEdit *subjectDictionariesFolderLE;
    QTableView *subjectDictionariesTV;
    QWidget *personalDictionariesTab;
    QLabel *personalDictionaryFileNameTL;
    QLineEdit *personalDictionaryFileNameLE;
    QPushButton *browsePersonalDictionaryFilePB;
    QPushButton *savePersonalDictionaryFilePB;
    QListView *personalDictionaryLV;
    QPushButton *addWordPB;
    QPushButton *deleteWordPB;

    void setupUi(QWidget *form);
    void retranslateUi(QWidget *form);
};
} // namespace Ui

// The "Spellchecker" page of the options: the dictionary the checker loads (one folder with an
// "info.xml" per dictionary), the subject dictionaries, and the personal word list, edited in place.
class SpellOptionsDialog : public QWidget,
                           public Ui::SpellOptionsDialogBase,
                           public VeltoUtil::SettingsSubDialog
{
    Q_OBJECT

public:
    // Columns of the dictionaries table; the folder column is the row's key and stays hidden.
    enum DictionaryColumn
    {
        SelectedColumn,
        FolderColumn,
        LanguageColumn,
        CommentColumn,
    };

    SpellOptionsDialog(UIUtil::SettingsContainer *container, QObject *document, QWidget *parent);
    ~SpellOptionsDialog() override;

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

    UIUtil::CheckListModel *dictionariesModel() const { return m_dictionaries; }
    UIUtil::CheckListModel *subjectModel() const { return m_subjects; }
    QStringList words() const;
    bool wordListChanged() const { return m_wordListChanged; }

    // The personal word list as the page keeps it: the first word of each entry, none shorter than
    // two characters, each once, sorted by character codes.
    static QStringList cleanWords(const QStringList &entries);

public slots:
    void browsePersonalDictionaryFile();
    // Writes the list to the file named in the field; false after a warning when it cannot.
    bool savePersonalDictionaryFile();
    void addWord();
    void deleteWord();
    void readPersonalDictionaryFile(const QString &fileName);

private:
    SpellSettingsContainer *m_settings = nullptr;
    UIUtil::CheckListModel *m_dictionaries;
    UIUtil::CheckListModel *m_subjects;
    QStringListModel *m_words;
    bool m_wordListChanged = false;
};

// Offers the page with the spell checker, as page 9 of the program options.
class SpellOptionsSubDialogFactory : public VeltoUtil::SettingsSubDialogFactory
{
public:
    SpellOptionsSubDialogFactory();
    ~SpellOptionsSubDialogFactory() override;

    QString title() const override;
    QPixmap pixmap() const override;
    bool isEnabled() const override;
    VeltoUtil::SettingsSubDialog *createPage(
        UIUtil::SettingsContainer *container, QObject *document, QWidget *parent) override;
    UIUtil::SettingsContainer *createSettingsContainer(
        Util::VariableContainer *variables, Util::VariableDefTable *definitions) override;
    int order() const override { return 9; }
    bool isOptionsPage() const override { return true; }

    // Makes the factory unless it exists.
    static void create();
};

// Has the settings manager make the factory with the other pages. Once at start-up.
void registerSpellOptionsPage();

} // namespace Velto::SpellOptionsUI
