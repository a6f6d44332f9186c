/*
 * Keeps the paths waiting to be opened and turns them into document windows one at a time. A
 * message from a second start fills the queue and arms a timer; a shot takes one path, has it
 * loaded and shown, and arms the next, until the queue is empty. The queue is guarded by its own
 * mutex, which is released before any loading begins. Construction also registers the object as
 * the installed DocumentServices, and destruction withdraws it.
 */
#include "docman/documentmanagersingleton.h"

#include "app/docwindows/docwindow.h"
#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/entry/commandline.h"
#include "docman/converter/batchconvertdialog.h"
#include "document/core/documentobj.h"
#include "foundation/kernel/exception.h"
#include "widgets/messageboxes.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QTimer>
#include <QWidget>

namespace Velto::DocMan {

namespace {

// The load chain reads one file per shot, so that windows appear while the rest wait.
constexpr int managerNextFileDelayMs = 100;

} // namespace

DocumentManagerSingleton::DocumentManagerSingleton()
    : m_documentExtension(QStringLiteral("vtd"))
    , m_templateExtension(QStringLiteral("vtt"))
{
    // A second program start hands its files over through the application object.
    QCoreApplication *app = QCoreApplication::instance();
    // A plain QCoreApplication has no such signal, so it is looked up by name first. The string
    // form of connect spares this code the class that declares it.
    if (app && app->metaObject()->indexOfSignal("messageReceived(QString)") >= 0)
        connect(app, SIGNAL(messageReceived(QString)), this, SLOT(handleFilesMessage(QString)));
    DocumentServices::install(this);
    installNewDocumentHooks();
    m_fileMenuHooks.createBatchConverterDialog = &BatchConvertDialog::create;
}

DocumentManagerSingleton::~DocumentManagerSingleton()
{
    // Another object may have been installed since construction; its registration must survive
    // this one's end.
    if (DocumentServices::installed() == this)
        DocumentServices::install(nullptr);
}

void DocumentManagerSingleton::cleanUp()
{ }

void DocumentManagerSingleton::setDocumentExtension(const QString &extension)
{
    m_documentExtension = extension;
}

void DocumentManagerSingleton::setTemplateExtension(const QString &extension)
{
    m_templateExtension = extension;
}

QString DocumentManagerSingleton::documentExtension() const
{
    return m_documentExtension;
}

QString DocumentManagerSingleton::templateExtension() const
{
    return m_templateExtension;
}

QString DocumentManagerSingleton::documentFilePattern() const
{
    return QStringLiteral("*.%1").arg(m_documentExtension);
}

QString DocumentManagerSingleton::templateFilePattern() const
{
    return QStringLiteral("*.%1").arg(m_templateExtension);
}

void DocumentManagerSingleton::queueFile(const QString &path, bool append)
{
    QMutexLocker locker(&m_queueLock);
    // A path already waiting keeps its place, even when the front is asked for: with a, b queued,
    // queueFile(b, false) leaves a, b.
    if (m_queue.contains(path))
        return;
    if (append)
        m_queue.append(path);
    else
        m_queue.prepend(path);
}

int DocumentManagerSingleton::queuedFileCount()
{
    QMutexLocker locker(&m_queueLock);
    return m_queue.size();
}

QString DocumentManagerSingleton::takeQueuedFile()
{
    QMutexLocker locker(&m_queueLock);
    // Test and removal share one lock, so two callers cannot take the same entry. The null string
    // means an empty queue, which loadNextFile tells from a queued empty path by isNull.
    return m_queue.isEmpty() ? QString() : m_queue.takeFirst();
}

void DocumentManagerSingleton::setActiveDocWidgetProvider(ActiveDocWidgetProvider *provider)
{
    m_provider = provider;
}

QWidget *DocumentManagerSingleton::activeDocWidget() const
{
    return m_provider ? m_provider->activeDocWidget() : nullptr;
}

void DocumentManagerSingleton::handleFilesMessage(const QString &message)
{
    QStringList files;
    if (VeltoApp::parseFilesMessage(message, &files)) {
        for (const QString &file : qAsConst(files))
            queueFile(file, true);
        QTimer::singleShot(managerNextFileDelayMs, this, &DocumentManagerSingleton::loadNextFile);
        return;
    }
    QWidget *window = activeDocWidget();
    if (!window)
        return;
    window->showNormal();
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}

void DocumentManagerSingleton::loadNextFile()
{
    const QString path = takeQueuedFile();
    if (path.isNull())
        return;
    try {
        QWidget *window = activeDocWidget();
        if (Document::DocumentObj *document = load(window, path))
            showLoadedDocument(window, document, document->fileName());
    } catch (const Util::Exception &exception) {
        UIUtil::showFatalError(activeDocWidget(), exception);
        return;
    }
    // Reached also when load gave null, so a declined or already open file does not hold up those
    // behind it.
    QTimer::singleShot(managerNextFileDelayMs, this, &DocumentManagerSingleton::loadNextFile);
}

void DocumentManagerSingleton::showLoadedDocument(
    QWidget *window, Document::DocumentObj *document, const QString &fileName)
{
    // The cast gives null for a null window and for one of another class; both then get a new
    // window, as does a window whose document has changes.
    if (auto *docWindow = qobject_cast<DocWindowMan::DocWindow *>(window)) {
        DocLib::Doc *held = docWindow->doc();
        if (held && held->isUnchanged()) {
            // The window's container hears of its locks and autosave requests, as it did of the old one.
            document->setOwner(held->owner());
            docWindow->setDoc(document);
            return;
        }
    }
    if (!DocWindowMan::DocWindowManagerSingleton::instance()->openDocWindow(document, fileName, window)) {
        // No window took the document, so it is freed here. Callers must not use their pointer
        // once this method has thrown.
        delete document;
        throw Util::Exception(tr("Failed to open a window for \"%1\".").arg(fileName), 0x80000000);
    }
}

Document::DocumentObj *DocumentManagerSingleton::createDocument(QObject *parent)
{
    auto *document = new Document::DocumentObj(parent);
    // The counter rises before use: it starts at 0, so the first caption is "Document1" and
    // documentCounter() then answers 1.
    document->setCaption(tr("Document%1").arg(++m_documentCounter));
    return document;
}

} // namespace Velto::DocMan
