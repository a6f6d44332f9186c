#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QStringList>

#include <memory>

class QAbstractButton;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;

namespace Ui {
class OpenFileDialogBase;
}

namespace Velto::DocMan {

// The chooser in which the user picks what to open: a recent file, a template or the blank document,
// an example, a phrase bank or a subject dictionary, each shown with its preview picture, name and
// folder, or another file through the ordinary file dialog. It only collects the choice; the
// document manager builds it, runs it and opens what was chosen. Lists are filled one file at a time
// with an event pass before each, so that a large folder never freezes the dialog.
class OpenFileDialog : public QDialog
{
    Q_OBJECT

public:
    // What the user chose (choice()).
    enum Choice
    {
        NoChoice = -1,
        Cancelled = 0,
        RecentFile = 1,
        Example = 2,
        Template = 3,
        PhraseBank = 4,
        SubjectDictionary = 5,
        Help = 6,
        OpenOther = 7,
        BlankDocument = 8,
    };

    OpenFileDialog(QWidget *parent, bool modal, const QStringList &recentFiles,
        const QString &userTemplatesFolder, const QString &examplesFolder,
        const QString &userPhraseBankFolder, const QString &subjectDictionariesFolder,
        const QString &programTemplatesFolder, const QString &programPhraseBankFolder);
    ~OpenFileDialog() override;

    // The wildcard patterns of documents and templates ("*.vtd", "*.vtt" until set).
    void setFilePatterns(const QString &documentPattern, const QString &templatePattern);

    // False removes the tab; the others keep their order.
    void enableRecentFilesTab(bool on);
    void enableTemplatesTab(bool on);
    void enableExamplesTab(bool on);
    void enablePhraseBanksTab(bool on);
    void enableSubjectDictionariesTab(bool on);

    // A friendly name for a folder (and everything below it) in the items' second line; the longest
    // matching folder wins.
    void addFolderAlias(const QString &folder, const QString &label);

    // Each makes its tab current and fills it when it has not been filled yet.
    void showRecentFilesTab();
    void showTemplatesTab();
    void showExamplesTab();
    void showPhraseBanksTab();
    void showSubjectDictionariesTab();

    QString selectedFile() const { return m_selectedFile; }
    int choice() const { return m_choice; }
    // The pseudo-path of the blank-document item, once the templates tab is filled.
    QString blankMarker() const { return m_blankMarker; }

    // The text cut to `count` characters: its first count - 3 and "...", when it is longer.
    static QString shortened(const QString &text, int count);

public slots:
    void accept() override;
    void reject() override;

    void cancelClicked();
    void okClicked();
    void helpClicked();
    void openOtherFileClicked();
    void handleButtonClicked(QAbstractButton *button);
    void handleOpenRecentFile(QListWidgetItem *item);
    void handleOpenTemplate(QListWidgetItem *item);
    void handleOpenExample(QListWidgetItem *item);
    void handleOpenPhraseBank(QListWidgetItem *item);
    void handleOpenSubjectDictionary(QListWidgetItem *item);
    void handleSelectRecentFile(QListWidgetItem *item);
    void handleSelectTemplate(QListWidgetItem *item);
    void handleSelectExample(QListWidgetItem *item);
    void handleSelectPhraseBank(QListWidgetItem *item);
    void handleSelectSubjectDictionary(QListWidgetItem *item);
    void handleTabChanged(int index);
    void handleCancelFill();
    void handleNextTipClicked();
    void handlePreviousTipClicked();
    void handleShowTipsStateChanged(int state);

signals:
    void showHelp();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Fills the list with one item per existing path; false when the fill was stopped.
    bool fillList(
        QListWidget *list, const QStringList &paths, QProgressBar *progressBar, QPushButton *cancelButton);
    // Fills the page's lists when they are empty.
    void fillPage(QWidget *page);
    void fillTemplates();
    void fillPhraseBanks();
    void fillFolderPage(
        QListWidget *list, const QString &folder, QProgressBar *progress, QPushButton *cancel);
    void showPage(QWidget *page);
    void removePage(QWidget *page, bool on);
    void select(int choice, QListWidgetItem *item);
    void open(int choice, QListWidgetItem *item);
    void setOkEnabled(bool on);
    QString folderText(const QString &folder) const;
    QStringList tipNames() const;
    void showTip(const QString &name);

    std::unique_ptr<Ui::OpenFileDialogBase> m_ui;
    QString m_selectedFile;
    int m_choice = NoChoice;
    QStringList m_recentFiles;
    QString m_userTemplatesFolder;
    QString m_programTemplatesFolder;
    QString m_examplesFolder;
    QString m_userPhraseBankFolder;
    QString m_programPhraseBankFolder;
    QString m_subjectDictionariesFolder;
    QString m_documentPattern;
    QString m_templatePattern;
    bool m_stop = false;
    QList<QPair<QString, QString>> m_folderAliases;
    QString m_blankMarker;
};

} // namespace Velto::DocMan
