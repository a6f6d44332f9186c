#pragma once

#include <QDialog>
#include <QPointer>
#include <QStack>
#include <QTextBrowser>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace Velto::SpellMan {

class DictionaryModel;

// A browser for the dictionary's own pages: it follows no link itself and loads nothing from files
// or the network, so a definition cannot reach outside the dictionary.
class DictionaryBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit DictionaryBrowser(QWidget *parent = nullptr);
    QVariant loadResource(int type, const QUrl &name) override;
};

namespace Ui {
// The dialog's controls under the object names that tests find them by.
struct DictionaryDialogBase
{
    QToolButton *backTB;
    QToolButton *forwardTB;
    QLineEdit *currentWordLE;
    QPushButton *searchPB;
    DictionaryBrowser *textBrowser;
    QPushButton *insertPB;
    QPushButton *cancelPB;

    void setupUi(QDialog *form);
    void retranslateUi(QDialog *form);
};
} // namespace Ui

// Looks words up in the subject dictionaries: definitions with links to other words, lists of
// matching words, a back and forward history, and the word to insert into the editor.
class DictionaryDialogImpl : public QDialog, public Ui::DictionaryDialogBase
{
    Q_OBJECT

public:
    DictionaryDialogImpl(QWidget *parent, DictionaryModel *model, const QString &word);
    ~DictionaryDialogImpl() override;

    // Runs modally: the word last shown when "&Insert" closed the dialog, else empty.
    QString execWord();
    QString currentWord() const { return m_currentWord; }

public slots:
    void handleSearchClicked();
    void handleAnchorClicked(const QUrl &url);
    void handleInsertClicked();
    void handleBackClicked();
    void handleForwardClicked();

private:
    void showWord(const QString &word);
    void goTo(const QString &word);
    void updateButtons();

    QPointer<DictionaryModel> m_model;
    QString m_currentWord;
    QStack<QString> m_back;
    QStack<QString> m_forward;
};

} // namespace Velto::SpellMan
