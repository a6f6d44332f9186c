/*
 * Decides what a start opens, trying a stored session, then files, then the start-up document, and
 * stopping at the first that applies. Files and the initial dialog are put off with a timer, so
 * they run from the event loop after the function has returned. The progress helper here reports
 * to the splash screen and to one optional listener shared by the process.
 */
#include "app/entry/startupwindows.h"

#include "app/docwindows/documentservices.h"
#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/entry/splashscreen.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/exception.h"
#include "widgets/messageboxes.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <utility>

namespace Velto::VeltoApp {

namespace {

constexpr int queueStartDelayMs = 100;
constexpr int openFilePreviewDialogFeature = 49;

QString mainTr(const char *text)
{
    return QCoreApplication::translate("Velto::Velto::Main", text);
}

std::function<void(const QString &)> &startupMessageListener()
{
    static std::function<void(const QString &)> listener;
    return listener;
}

} // namespace

void setStartupMessageListener(std::function<void(const QString &)> listener)
{
    startupMessageListener() = std::move(listener);
}

void showStartupMessage(const QString &text)
{
    if (UIUtil::SplashScreen *splash = UIUtil::SplashScreen::splashScreen()) {
        splash->message(text, 0);
        if (startupMessageListener())
            startupMessageListener()(text);
        // Paints the text now, before the event loop runs. Other pending events are handled too,
        // so callers must be ready for handlers running inside this call.
        QCoreApplication::processEvents();
    }
}

bool openStartupWindows(const QStringList &files)
{
    DocWindowMan::DocWindowManagerSingleton *list = DocWindowMan::DocWindowManagerSingleton::instance();
    const QString session = qApp->isSessionRestored() ? qApp->sessionId() : list->firstSessionName();
    // A session that cannot be restored is no error; the start goes on with files or a document.
    if (!session.isEmpty() && list->restoreSession(session))
        return true;

    DocMan::DocumentServices *services = DocMan::DocumentServices::installed();
    // Without document services there is nothing to load, which does not count as a failure.
    if (!services)
        return true;
    QStringList toOpen = files;
    // The queue is emptied completely before anything is put back, since queueing inside this loop
    // would keep the count above zero. An empty name ends it too.
    while (services->queuedFileCount() > 0) {
        const QString queued = services->takeQueuedFile();
        if (queued.isEmpty())
            break;
        toOpen.append(queued);
    }
    for (const QString &file : qAsConst(toOpen)) {
        showStartupMessage(mainTr("Loading '%1'...").arg(QDir::toNativeSeparators(file)));
        services->queueFile(file, true);
    }
    if (!toOpen.isEmpty()) {
        bool restored = false;
        services->recoverUnnamedAutoSaves(&restored);
        // With the services object as context, the call is dropped if that object is gone before
        // the 100 ms are over.
        QTimer::singleShot(queueStartDelayMs, services, &DocMan::DocumentServices::loadNextFile);
        return true;
    }
    bool shown = false;
    try {
        // Only Util::Exception becomes a box and a false result; other exceptions pass to the
        // caller.
        services->startUp(&shown);
    } catch (const Util::Exception &exception) {
        UIUtil::criticalMessage(nullptr, mainTr("%1 - Fatal Error").arg(QCoreApplication::applicationName()),
            mainTr("Fatal Error when making a new document\n%1").arg(exception.message()));
        return false;
    }
    if (!shown && FeatureMan::FeatureManager::isFeatureEnabled(openFilePreviewDialogFeature))
        QTimer::singleShot(queueStartDelayMs, services, &DocMan::DocumentServices::runInitialOpenFileDialog);
    return true;
}

} // namespace Velto::VeltoApp
