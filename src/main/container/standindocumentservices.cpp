/*
 * Keeps a queue of files to load and makes sure a window is open at start. The queue methods lock
 * m_queueLock one call at a time, so a count may be outdated by the next call. Errors travel as
 * Util::Exception up to loadNextFile() or recoverUnnamedAutoSaves(), which show them to the user.
 */
#include "main/container/standindocumentservices.h"

#include "app/docwindows/docwindowmanagersingleton.h"
#include "document/core/documentobj.h"
#include "foundation/kernel/exception.h"
#include "widgets/messageboxes.h"

#include <QDir>
#include <QMutexLocker>
#include <QTimer>

namespace Velto::VeltoApp {

namespace {

constexpr int nextFileDelayMs = 100;

} // namespace

StandInDocumentServices::StandInDocumentServices(QObject *parent)
    : DocMan::DocumentServices(parent)
{ }

StandInDocumentServices::~StandInDocumentServices() = default;

void StandInDocumentServices::queueFile(const QString &path, bool append)
{
    QMutexLocker locker(&m_queueLock);
    // A path already queued keeps its place, even when it is now asked for at the front.
    if (m_queue.contains(path))
        return;
    if (append)
        m_queue.append(path);
    else
        m_queue.prepend(path);
}

int StandInDocumentServices::queuedFileCount()
{
    QMutexLocker locker(&m_queueLock);
    return m_queue.size();
}

QString StandInDocumentServices::takeQueuedFile()
{
    QMutexLocker locker(&m_queueLock);
    // An empty string means the queue is empty; loadNextFile() relies on that instead of counting
    // first.
    return m_queue.isEmpty() ? QString() : m_queue.takeFirst();
}

Document::DocumentObj *StandInDocumentServices::readNativeDocument(
    const QString &file, const QString &, bool, bool, bool)
{
    throw Util::Exception(tr("Cannot open \"%1\": this version of the program does not read documents yet.")
                              .arg(QDir::toNativeSeparators(file)));
}

bool StandInDocumentServices::autoSave(QWidget *)
{
    emit message(tr("Autosaving is not available in this version."), 2000);
    return false;
}

void StandInDocumentServices::openEmptyDocument()
{
    auto *document = new Document::DocumentObj;
    document->initNewDocument();
    // The counter rises before the window opens, so the first caption ends in 1 and a failed
    // attempt uses up its number.
    document->setCaption(tr("Document%1").arg(++m_documentCounter));
    if (!DocWindowMan::DocWindowManagerSingleton::instance()->openDocWindow(
            document, document->caption(), nullptr)) {
        // No window took the document, so it is still ours to delete before throwing.
        delete document;
        throw Util::Exception(tr("Failed to make an empty document."), 0x80000000);
    }
}

// True means that no error occurred, also when a window was open already and nothing was made. The
// flag for restored copies is false in either case.
bool StandInDocumentServices::recoverUnnamedAutoSaves(bool *restored)
{
    if (restored)
        *restored = false;
    try {
        if (DocWindowMan::DocWindowManagerSingleton::instance()->docWindowCount() == 0)
            openEmptyDocument();
    } catch (const Util::Exception &exception) {
        UIUtil::showFatalError(m_provider ? m_provider->activeDocWidget() : nullptr, exception);
        return false;
    }
    return true;
}

bool StandInDocumentServices::startUp(bool *shown)
{
    return recoverUnnamedAutoSaves(shown);
}

void StandInDocumentServices::setActiveDocWidgetProvider(DocMan::ActiveDocWidgetProvider *provider)
{
    m_provider = provider;
}

// Handles one file per call. An exception is shown and ends there, so a file that fails does not
// hold up those behind it.
void StandInDocumentServices::loadNextFile()
{
    const QString file = takeQueuedFile();
    if (!file.isEmpty()) {
        try {
            if (Document::DocumentObj *document = readNativeDocument(file, QString(), true, false, false))
                DocWindowMan::DocWindowManagerSingleton::instance()->openDocWindow(document, file, nullptr);
        } catch (const Util::Exception &exception) {
            UIUtil::showFatalError(m_provider ? m_provider->activeDocWidget() : nullptr, exception);
        }
    }
    // The pause lets the event loop run between files. With three files queued, the timer is
    // started twice and the third call ends the chain.
    if (queuedFileCount() > 0)
        QTimer::singleShot(nextFileDelayMs, this, &StandInDocumentServices::loadNextFile);
}

void StandInDocumentServices::runInitialOpenFileDialog()
{ }

} // namespace Velto::VeltoApp
