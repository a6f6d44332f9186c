#pragma once

#include "app/container/manager.h"
#include "app/docwindows/docwindowclient.h"
#include "document/core/documentmanagerdocif.h"

#include <QPointer>
#include <QStringList>

#include <array>

class QAction;
class QMenu;

namespace Velto::Document {
class DocumentObj;
}

namespace Velto::DocMan {

// The File menu of a document window: new, open, open address, import, recent files, save, save as,
// save as template, properties and save settings as blank template, plus the idea-map converter in
// the Tools menu and the getting-started entry in the Help menu. Every command is carried out by the
// process-wide loader (DocumentManagerSingleton); the manager adds the window, the start folder or
// the proposed name. It also asks the close question of its windows and is the owner through which
// a document requests autosave copies and announces locks.
class DocumentManager : public VeltoBase::Manager,
                        public DocWindowMan::DocWindowClient,
                        public DocLib::DocumentManagerDocIF
{
    Q_OBJECT

public:
    // The entries the manager makes, in the order they are made.
    enum Entry
    {
        NewDocumentEntry,
        NewBlankDocumentEntry,
        NewFromTemplateEntry,
        OpenEntry,
        OpenUrlEntry,
        ImportEntry,
        OpenRecentEntry,
        RecentFilesEntry, // the menu action of the Recent Files sub-menu
        SaveEntry,
        SaveAsEntry,
        SaveAsTemplateEntry,
        BatchConvertEntry,
        WebUploadEntry,
        GettingStartedEntry,
        PropertiesEntry,
        SaveSettingsEntry,
        EntryCount
    };

    DocumentManager(int managerId, VeltoBase::Container *container);
    ~DocumentManager() override;

    // Phase 0 makes the entries that the features allow, phases 1 and 2 place them.
    void setupActions(int phase, QMainWindow *window) override;
    void releaseWindow() override;
    void connectManagers() override;
    // Registers with the container's window for its close question and sends messages there.
    void windowAttached() override;
    void windowClosing() override;
    void announce() override;
    QString name() const override;

    // The entry made for the window; null when it was not made or is gone.
    QAction *action(Entry entry) const;
    QMenu *recentFilesMenu() const;

    // Save, Discard or Cancel for a changed document that no other window shows. A failed or
    // cancelled save keeps the window.
    bool canCloseDocWindow(DocWindowMan::DocWindow *window) override;
    void docWindowClosing(DocWindowMan::DocWindow *window) override;
    // The loader's autosave of the container's window; false for no document, a document in the
    // middle of an operation or while a modal dialog is open.
    bool autoSaveDocument(DocLib::Doc *doc) override;
    void finishEditing(DocLib::Doc *doc) override;

signals:
    // A document's lock announcements; being the interface's operations too, they reach every
    // manager that connected to them.
    void docLocked(const QString &name);
    void docUnlocked(const QString &name);

public slots:
    void emitMessage(const QString &text, int milliseconds);
    void newDocWindowToRegisterWith(Velto::DocWindowMan::DocWindow *window);
    void fileNewBlankDoc();
    // The start-up chooser on its templates tab when documents are opened through it, else the
    // template chooser.
    void fileNewDocFromTemplate();
    void fileOpen();
    void fileOpenExample();
    void fileOpenDictionary();
    void fileOpenPhraseBank();
    // Reads a chosen file into the window's document.
    void fileImport();
    // Asks for a web address and opens it.
    void fileOpenURL();
    // The start-up chooser on its recent-files tab; nothing when documents are opened without it.
    void fileOpenRecent();
    void save();
    void saveAs();
    void saveAsTemplate();
    void publish();
    void batchConvert();
    void webUpload();
    void saveSettings();
    void toggleLoadGettingStartedDocument();
    // Save, Save As and Save As Template are enabled only while the container has a window.
    void updateButtons() override;
    void recentFilesMenuActionTriggered(QAction *action);
    void documentProperties();
    void recentFilesMenuAboutToShow();
    // Empties the recent-files list.
    void clearRecentFiles();

private:
    QWidget *window() const;
    // The window's document after its views handed over their pending edits; null without one.
    Document::DocumentObj *committedDocument() const;
    QString startFolder() const;
    // The start-up chooser on a tab, or the plain open chooser in `folder` until there is one.
    void runChooser(int tab, const QString &folder);
    void openWithDialog(const QString &folder, Document::DocumentObj *target);
    // The chooser's tab when documents are opened through it, else the plain chooser in `folder`.
    void openFromFolder(int tab, const QString &folder);
    // Says that the command has no implementation in this version.
    void notAvailable();
    // The getting-started document's path and its display name; empty when there is none.
    QString startUpFilePath() const;
    QString gettingStartedName(const QString &path) const;

    std::array<QPointer<QAction>, EntryCount> m_actions;
    QPointer<QMenu> m_recentFilesMenu;
    // The recent files as the sub-menu shows them; its entries refer to them by index.
    QStringList m_recentSnapshot;
};

} // namespace Velto::DocMan
