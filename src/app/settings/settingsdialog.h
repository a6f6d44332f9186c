#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>

class QAbstractButton;
class QDialogButtonBox;
class QFrame;
class QGroupBox;
class QSignalMapper;
class QStackedWidget;
class QToolButton;

namespace Velto::UIUtil {
class SettingsContainer;
}

namespace Velto::VeltoUtil {
class SettingsSubDialog;
class SettingsSubDialogFactory;
} // namespace Velto::VeltoUtil

namespace Velto::SettingsUI {

class SettingsUIManager;

// The options dialog (program-wide options, `general` true) or the document settings dialog (the
// current document's styles): the enabled pages of that kind sorted by their order, one large button
// each, one page shown at a time. Apply and OK hand every page's values back; moving between pages
// writes nothing.
class SettingsDialog : public QDialog
{
    Q_OBJECT

public:
    // `dialogPriority` is the order number of the page shown first (the first page when no enabled
    // page has it); `subPageNo`, when 0 or more, selects a tab of that page.
    SettingsDialog(SettingsUIManager *manager, QWidget *parent, const char *name, int dialogPriority,
        bool general, int subPageNo);
    ~SettingsDialog() override;

    const QList<VeltoUtil::SettingsSubDialog *> &pages() const { return m_pages; }
    const QList<QToolButton *> &buttons() const { return m_buttons; }
    const QStringList &titles() const { return m_titles; }
    VeltoUtil::SettingsSubDialog *currentPage() const { return m_currentPage; }
    QGroupBox *groupBox() const { return m_groupBox; }
    QDialogButtonBox *buttonBox() const { return m_buttonBox; }
    bool buttonsOnTop() const;

    // How the program quits after a change that needs a restart (queued by the caller). The default
    // closes every window through the document-window list; an empty function restores it.
    static void setQuitFunction(std::function<void()> quit);
    // Queues the quit, run once control is back in the event loop.
    static void requestQuit();
    // Called after the pages applied their values when the user-interface language is no longer the one
    // the dialog opened with (the spelling settings follow it); an empty function removes it.
    static void setLanguageChangedHook(std::function<void(const QString &code)> hook);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void okClicked();
    void applyClicked();
    void cancelClicked();
    void handleButtonClicked(QAbstractButton *button);
    void showDialog(int index);
    void keepDialogButtonDepressed();
    void handleImportSettingsClicked();
    void handleExportSettingsClicked();
    void enableButtonsLeft();
    void enableButtonsTop();
    void handleScreenResized(int screen);

private:
    void selectPage(int index);
    void moveButtons(QFrame *to, QFrame *from, bool vertical);
    QObject *editedDocument() const;

    QList<VeltoUtil::SettingsSubDialog *> m_pages;
    QList<VeltoUtil::SettingsSubDialogFactory *> m_factories;
    QList<UIUtil::SettingsContainer *> m_containers;
    QStringList m_titles;
    QList<QToolButton *> m_buttons;
    VeltoUtil::SettingsSubDialog *m_currentPage = nullptr;
    QPointer<SettingsUIManager> m_manager;
    QSignalMapper *m_buttonMapper;
    QString m_openingLanguage;
    bool m_general;

    QFrame *m_leftFrame;
    QFrame *m_topFrame;
    QGroupBox *m_groupBox;
    QStackedWidget *m_stack;
    QDialogButtonBox *m_buttonBox;
};

} // namespace Velto::SettingsUI
