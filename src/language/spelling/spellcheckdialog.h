#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTextBrowser;

namespace Velto::SpellCheckerLib {

// One question of the interactive check and its answer.
struct SpellCheckChoice
{
    enum Action
    {
        None = 0,
        Replace,
        ReplaceAll,
        Ignore,
        IgnoreAll,
        Add,
        Stop
    };

    QString word;
    int action = None;
    QStringList suggestions;
    QString replacement;
};

// The dialog of the interactive check: a log page with the progress, and a page that asks what to do with
// one misspelt word. It is modal; the controller keeps the event loop turning while it waits.
class SpellCheckDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SpellCheckDialog(QWidget *parent);
    ~SpellCheckDialog() override;

    // Shows a misspelt word with its suggestions; the first suggestion is the proposed replacement.
    void setChoice(const SpellCheckChoice &choice);
    SpellCheckChoice choice() const { return m_choice; }
    void showChoicePage();
    void showLogPage();
    // Returns once the user answered or stopped. While a dialog script is active the script's dialog
    // handler answers instead; without one the check stops.
    void waitForChoice();
    bool isStopped() const { return m_stopped; }

    void appendToLog(const QString &text);
    void setProgressMaximum(int maximum);
    int progressValue() const;
    void setProgressValue(int value);

signals:
    void cancelled();
    void closing();

public slots:
    void handleShowDetailsToggled(bool on);
    void handleCancelClicked();
    void replacePressed();
    void replaceAllPressed();
    void ignorePressed();
    void ignoreAllPressed();
    void addPressed();
    void stopPressed();
    void suggestionHighlighted(QListWidgetItem *current, QListWidgetItem *previous);
    void suggestionSelected(QListWidgetItem *item);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void answer(int action, bool withReplacement);

    QStackedWidget *m_stack;
    QWidget *m_logPage;
    QWidget *m_choicePage;
    QProgressBar *m_progress;
    QPushButton *m_cancel;
    QCheckBox *m_showDetails;
    QTextBrowser *m_log;
    QLineEdit *m_misspelled;
    QLineEdit *m_replacement;
    QListWidget *m_suggestions;
    bool m_stopped = false;
    SpellCheckChoice m_choice;
};

} // namespace Velto::SpellCheckerLib
