#pragma once

#include "app/docwindows/documentservices.h"

#include <QMutex>
#include <QPointer>
#include <QStringList>

namespace Velto::VeltoApp {

// The document loader until the document manager module exists: it keeps the load queue, gives a
// new empty document its window, and reports plainly that reading and autosaving are not available
// yet, so nothing pretends to have kept the user's work.
class StandInDocumentServices : public DocMan::DocumentServices
{
    Q_OBJECT

public:
    explicit StandInDocumentServices(QObject *parent = nullptr);
    ~StandInDocumentServices() override;

    void queueFile(const QString &path, bool append) override;
    int queuedFileCount() override;
    QString takeQueuedFile() override;
    // Throws: documents cannot be read yet.
    Document::DocumentObj *readNativeDocument(const QString &file, const QString &realFileName,
        bool addToRecentFiles, bool restoredFromAutoSave, bool fromExamples) override;
    // Writes nothing and says so.
    bool autoSave(QWidget *window) override;
    // There are no copies to offer yet: makes the empty document's window when none is open.
    bool recoverUnnamedAutoSaves(bool *restored) override;
    bool startUp(bool *shown) override;
    void setActiveDocWidgetProvider(DocMan::ActiveDocWidgetProvider *provider) override;

public slots:
    void loadNextFile() override;
    void runInitialOpenFileDialog() override;

private:
    void openEmptyDocument();

    QMutex m_queueLock;
    QStringList m_queue;
    DocMan::ActiveDocWidgetProvider *m_provider = nullptr;
    int m_documentCounter = 0;
};

} // namespace Velto::VeltoApp
