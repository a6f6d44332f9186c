#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace Velto::Document {
class DocumentObj;
}

namespace Velto::DocMan {

// The interface through which the document manager asks for the active document window.
class ActiveDocWidgetProvider
{
public:
    virtual ~ActiveDocWidgetProvider() = default;
    virtual QWidget *activeDocWidget() = 0;
};

// What the window list and the start-up ask of the process-wide document loader and saver, which
// lives in a module above this one and installs itself at start-up. Failures of reading throw
// Velto::Util::Exception.
class DocumentServices : public QObject
{
    Q_OBJECT

public:
    explicit DocumentServices(QObject *parent = nullptr);
    ~DocumentServices() override;

    // The installed services, or null. The caller keeps ownership; null uninstalls.
    static void install(DocumentServices *services);
    static DocumentServices *installed();

    // The load queue: a path is queued once (exact comparison), at the end or at the front.
    virtual void queueFile(const QString &path, bool append) = 0;
    virtual int queuedFileCount() = 0;
    // The first queued path, removed; null when the queue is empty.
    virtual QString takeQueuedFile() = 0;
    // Reads `file` and names the document `realFileName` (the file itself when empty). A document
    // restored from its autosave copy remembers that copy and is modified.
    virtual Document::DocumentObj *readNativeDocument(const QString &file, const QString &realFileName,
        bool addToRecentFiles, bool restoredFromAutoSave, bool fromExamples)
        = 0;
    // Writes the autosave copy of the window's document and records it as the document's autosave
    // file; false when nothing was written.
    virtual bool autoSave(QWidget *window) = 0;
    // Offers the unnamed autosave copies of an earlier run; makes an empty document with its window
    // when none is open. Catches the program's exception, shows it and answers false.
    virtual bool recoverUnnamedAutoSaves(bool *restored) = 0;
    // The start-up document when the user wants it, else what recoverUnnamedAutoSaves does.
    virtual bool startUp(bool *shown) = 0;
    virtual void setActiveDocWidgetProvider(ActiveDocWidgetProvider *provider) = 0;

public slots:
    // Loads the first queued file; goes on with the next one later while files remain.
    virtual void loadNextFile() = 0;
    virtual void runInitialOpenFileDialog() = 0;

signals:
    // A status text and its display time in milliseconds; every document window shows it.
    void message(const QString &text, int milliseconds);
};

} // namespace Velto::DocMan
