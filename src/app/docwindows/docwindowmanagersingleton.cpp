/*
 * Keeps the process-wide list of document windows, opens and places new ones, tracks the active
 * one and stores or reopens sessions. Opening takes a container from the factory, builds the
 * window around container and document, places it from the options or from another window, shows
 * it and makes it active. The window list holds guarded pointers, so a destroyed window leaves a
 * null entry, and the lookups by file name work on the live entries. A session is saved by first
 * collecting the state of the windows and then writing it. Restoring reads and removes the stored
 * session before it opens documents through the same path as other windows.
 */
#include "app/docwindows/docwindowmanagersingleton.h"

#include "app/container/container.h"
#include "app/container/containerfactory.h"
#include "app/docwindows/docwindow.h"
#include "app/entry/splashscreen.h"
#include "app/env/appenv.h"
#include "document/core/doc.h"
#include "document/core/documentmanagerdocif.h"
#include "document/core/documentobj.h"
#include "foundation/kernel/exception.h"
#include "foundation/settings/settings.h"
#include "widgets/screens/screenfunctions.h"

#include <QApplication>
#include <QDir>
#include <QSessionManager>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

namespace Velto::DocWindowMan {

namespace {

const QString sessionsGroup = QStringLiteral("Sessions");
const QString desktopGeometryKey = QStringLiteral("desktopgeometry");
// Settings are outside input: a session never reopens more windows than this.
constexpr int maximumSessionWindows = 100;
// Inclusive limit, checked against width and height separately in applyWindowMap.
constexpr int maximumWindowExtent = 100000;

// Accepts "true" in any letter case and any text that reads as the number 1; "2", "yes" and text
// that is no number give false.
bool isTrue(const QString &text)
{
    return text.toLower() == QLatin1String("true") || text.toInt() == 1;
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// "a,b" as two integers; (0, 0) for anything else.
QPair<int, int> parsePair(const QString &text)
{
    // "800, 600" gives (800, 600) because the parts are trimmed, and "800" alone gives (0, 0). A
    // part that is no number becomes 0 by itself, so "800,x" gives (800, 0), which applyWindowMap
    // rejects as a size.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        return { 0, 0 };
    return { parts.at(0).trimmed().toInt(), parts.at(1).trimmed().toInt() };
}

// Compares text only, after unifying the separators: on Windows "C:/a/b" equals "C:\a\b". Letter
// case counts, and links or relative paths are not resolved.
bool sameFile(const QString &a, const QString &b)
{
    return QDir::toNativeSeparators(a) == QDir::toNativeSeparators(b);
}

bool matchesAnyForm(const QString &documentFile, const QString &fileName)
{
    return documentFile == fileName || documentFile == QDir::toNativeSeparators(fileName)
        || documentFile == QDir::fromNativeSeparators(fileName);
}

} // namespace

// Registers itself as the source of the active window for the document services, if they are
// installed, and listens for the application events that save a session. Without a GUI application
// those connections are left out.
DocWindowManagerSingleton::DocWindowManagerSingleton()
{
    if (DocMan::DocumentServices *services = DocMan::DocumentServices::installed())
        services->setActiveDocWidgetProvider(this);
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // With the fallback on, Qt closes all windows itself after commitDataRequest; switched
        // off, the request only leads to a saved session. The warning is silenced around this one
        // call.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QGuiApplication::setFallbackSessionManagementEnabled(false);
        QT_WARNING_POP
        connect(app, &QGuiApplication::commitDataRequest, this,
            &DocWindowManagerSingleton::handleCommitDataRequest);
        connect(app, &QGuiApplication::applicationStateChanged, this,
            &DocWindowManagerSingleton::handleApplicationStateChanged);
    }
}

// The services hold a plain pointer to this object, so it is withdrawn before the object is gone.
DocWindowManagerSingleton::~DocWindowManagerSingleton()
{
    if (DocMan::DocumentServices *services = DocMan::DocumentServices::installed())
        services->setActiveDocWidgetProvider(nullptr);
}

void DocWindowManagerSingleton::cleanUp()
{ }

// The pointers are plain ones, good only while the windows exist; a caller that waits for events
// needs its own QPointer, as openDocWindow uses for the splash screen.
QList<DocWindow *> DocWindowManagerSingleton::liveWindows() const
{
    QList<DocWindow *> live;
    for (const QPointer<DocWindow> &window : m_windows) {
        if (window)
            live.append(window.data());
    }
    return live;
}

int DocWindowManagerSingleton::registerDocWindow(DocWindow *window)
{
    for (int i = 0; i < m_windows.size(); ++i) {
        // An entry is free after unregisterDocWindow or once its window was destroyed. With
        // entries A, null, C the new window gets index 1; with A, B, C it gets 3.
        if (!m_windows.at(i)) {
            m_windows[i] = window;
            return i;
        }
    }
    m_windows.append(window);
    return m_windows.size() - 1;
}

// The entry is nulled, not removed, since removal would shift the indices of the windows behind
// it.
void DocWindowManagerSingleton::unregisterDocWindow(DocWindow *window)
{
    for (QPointer<DocWindow> &entry : m_windows) {
        if (entry == window)
            entry = nullptr;
    }
}

int DocWindowManagerSingleton::docWindowCount() const
{
    return liveWindows().size();
}

void DocWindowManagerSingleton::setActiveDocWindow(QWidget *window)
{
    // Null, or a widget that is no QMainWindow, clears the active window; windowActivated ignores
    // such widgets instead.
    m_activeWindow = qobject_cast<QMainWindow *>(window);
}

QWidget *DocWindowManagerSingleton::activeDocWidget()
{
    return m_activeWindow.data();
}

DocWindow *DocWindowManagerSingleton::openDocWindow(DocLib::Doc *doc, const QString &title, QWidget *sizeFrom)
{
    emit message(tr("Creating new window"), 2000);
    VeltoBase::ContainerFactory *factory = VeltoBase::ContainerFactory::installed();
    VeltoBase::Container *container = factory ? factory->create() : nullptr;
    if (!container)
        return nullptr;
    // The owner changes only once a container exists, so on the null return above the document is
    // as the caller passed it. The interface is cast across to QObject at run time.
    if (doc)
        doc->setOwner(dynamic_cast<QObject *>(container->documentManagerDocIF));

    auto *window = new DocWindow(nullptr, Qt::Window, container, doc);
    window->setWindowTitle(title);
    // The window has no parent, so closing it is what deletes it; the guarded pointers to it then
    // become null.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // During its set-up the first window already counts as active. A further window leaves the
    // earlier one active until it has been shown.
    if (!m_activeWindow)
        m_activeWindow = window;
    container->attachMainWindow(window);
    window->setUp();
    window->showMapOnly();
    window->connectDocument();
    placeWindow(window, sizeFrom);
    window->show();
    // Set without the focus signals. A later windowActivated for this window finds it active
    // already and returns.
    m_activeWindow = window;
    window->showMapOnly();
    window->notifyShown();
    // The splash screen goes once the shown window appears (asked before the show, it would wait in
    // vain for a second). It runs events while it waits, so it is asked from the event loop, not in
    // the middle of opening a window.
    if (UIUtil::SplashScreen *splash = UIUtil::SplashScreen::splashScreen()) {
        // The window may be closed before the timer fires, hence the guarded pointer. With the
        // splash screen as context, the call is dropped if the splash screen goes first.
        const QPointer<DocWindow> shown(window);
        QTimer::singleShot(0, splash, [splash, shown] {
            if (shown)
                splash->finish(shown);
        });
    }
    return window;
}

void DocWindowManagerSingleton::placeWindow(DocWindow *window, QWidget *sizeFrom)
{
    // A count of 1 means the new window is the only one, so it has to be registered before this
    // call. It takes its geometry from the options; later windows copy another window.
    if (docWindowCount() == 1) {
        OptionsUI::OptionsSettingsContainer *options = VeltoBase::AppEnv::instance();
        const QSize size = options->mainWindowSize();
        const QPoint pos = options->mainWindowPos();
        // The stored geometry counts only for the same screen configuration and when enough of the
        // rectangle is visible. QPoint::isNull is true for (0, 0), so that position counts as not
        // stored.
        if (options->desktopGeometry() == UIUtil::screenConfigurationText() && !size.isNull() && !pos.isNull()
            && UIUtil::isRectVisibleOnScreens(QRect(pos, size), 0.1)) {
            window->move(pos);
            window->resize(size);
        } else {
            window->resizeTo1024x768();
        }
        // Added after the normal geometry is set, so that leaving the maximised state returns to
        // that size; the OR keeps the other state flags.
        if (options->startMaximised())
            window->setWindowState(window->windowState() | Qt::WindowMaximized);
        window->statusBar()->setVisible(options->showStatusBar());
        return;
    }
    QWidget *reference = sizeFrom;
    if (!reference) {
        // Takes the live window with the highest index other than the new one: with A, new, C it
        // is C. As free entries are reused, that need not be the one opened last.
        for (int i = m_windows.size() - 1; i >= 0 && !reference; --i) {
            if (m_windows.at(i) && m_windows.at(i) != window)
                reference = m_windows.at(i).data();
        }
    }
    if (!reference)
        return;
    window->resize(reference->size());
    if (reference->isMaximized())
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    // isHidden tells whether the bar itself was hidden; isVisible would also be false while its
    // window is not shown.
    if (auto *referenceWindow = qobject_cast<QMainWindow *>(reference))
        window->statusBar()->setVisible(!referenceWindow->statusBar()->isHidden());
}

void DocWindowManagerSingleton::windowActivated(QWidget *window)
{
    auto *docWindow = qobject_cast<DocWindow *>(window);
    if (!docWindow || docWindow == m_activeWindow)
        return;
    // The first signal goes out while activeDocWidget still answers the old window, the second
    // when it answers the new one. If the old window is gone, only the second is sent.
    if (auto *previous = qobject_cast<DocWindow *>(m_activeWindow.data()))
        emit docWindowGoesOutOfFocus(previous);
    m_activeWindow = docWindow;
    emit newDocWindowInFocus();
}

// No successor is chosen; the active window stays null until another is activated, opened or set.
void DocWindowManagerSingleton::onDocWindowClosing(DocWindow *window)
{
    if (window && window == m_activeWindow)
        m_activeWindow = nullptr;
}

void DocWindowManagerSingleton::showDocument(const QString &fileName)
{
    for (DocWindow *window : liveWindows()) {
        DocLib::Doc *document = window->doc();
        if (document && sameFile(document->fileName(), fileName))
            bringForward(window);
    }
}

void DocWindowManagerSingleton::bringForward(DocWindow *window)
{
    // showNormal also ends the maximised state, so a window minimised from maximised comes back at
    // its normal size.
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
    window->setFocus(Qt::OtherFocusReason);
}

// Changes the stacking only: unlike bringForward it neither restores a minimised window nor moves
// the keyboard focus.
void DocWindowManagerSingleton::raiseDocWindows(const QString &fileName)
{
    for (DocWindow *window : liveWindows()) {
        DocLib::Doc *document = window->doc();
        if (document && matchesAnyForm(document->fileName(), fileName))
            window->raise();
    }
}

bool DocWindowManagerSingleton::isDocumentShown(const QString &fileName) const
{
    for (DocWindow *window : liveWindows()) {
        DocLib::Doc *document = window->doc();
        if (document && matchesAnyForm(document->fileName(), fileName))
            return true;
    }
    return false;
}

void DocWindowManagerSingleton::emitMessage(const QString &text, int timeout)
{
    emit message(text, timeout);
}

void DocWindowManagerSingleton::handleCommitDataRequest(QSessionManager &manager)
{
    saveSession(manager.sessionId());
}

void DocWindowManagerSingleton::handleApplicationStateChanged(Qt::ApplicationState state)
{
    // No session id comes with this event, so a fixed name is used.
    if (state == Qt::ApplicationSuspended)
        saveSession(QStringLiteral("saved"));
}

void DocWindowManagerSingleton::handleQuit()
{
    QApplication::closeAllWindows();
}

// ---- sessions

QString DocWindowManagerSingleton::firstSessionName() const
{
    QSettings *store = Util::Settings::userSettings();
    if (!store)
        return QString();
    store->beginGroup(sessionsGroup);
    const QStringList sessions = store->childGroups();
    store->endGroup();
    // value(0) gives an empty string for an empty list, so no size check is needed.
    return sessions.value(0);
}

void DocWindowManagerSingleton::saveSession(const QString &name)
{
    QSettings *store = Util::Settings::userSettings();
    if (!store || name.isEmpty() || store->contains(name))
        return;
    DocMan::DocumentServices *services = DocMan::DocumentServices::installed();
    // The state is collected before a settings group is opened, so autoSave does not run while the
    // shared store has a group prefix set.
    QList<QMap<QString, QString>> maps;
    QList<DocLib::Doc *> savedAside;
    for (DocWindow *window : liveWindows()) {
        DocLib::Doc *document = window->doc();
        if (!document)
            continue;
        QMap<QString, QString> map;
        map.insert(QStringLiteral("ismaximised"), boolText(window->isMaximized()));
        map.insert(
            QStringLiteral("size"), QStringLiteral("%1,%2").arg(window->width()).arg(window->height()));
        map.insert(QStringLiteral("statusbarvisible"), boolText(!window->statusBar()->isHidden()));
        // x() and y() include the window frame, as move() does, while width() and height() leave
        // it out, as resize() does; the stored numbers can thus be passed back unchanged.
        map.insert(QStringLiteral("pos"), QStringLiteral("%1,%2").arg(window->x()).arg(window->y()));
        const QString fileName = document->fileName();
        map.insert(QStringLiteral("filename"), fileName);
        // "filename" is the document's identity and "realfilename" the file to read. They differ
        // only when an autosave copy is recorded below, which overwrites this value and the
        // "autosave" flag.
        map.insert(QStringLiteral("realfilename"), fileName);
        map.insert(QStringLiteral("autosave"), boolText(false));
        if (document->isDirty() && services && services->autoSave(window)) {
            // Only a copy apart from the document's own file keeps the work; without one the
            // document stays modified, so that closing it still asks.
            const QString copy = document->autoSaveFileName();
            if (!copy.isEmpty() && !sameFile(copy, fileName)) {
                map.insert(QStringLiteral("realfilename"), copy);
                map.insert(QStringLiteral("autosave"), boolText(true));
                savedAside.append(document);
            }
        }
        maps.append(map);
    }
    store->beginGroup(sessionsGroup);
    // childKeys lists only keys directly under the group, so the sessions, which are child groups,
    // stay.
    for (const QString &key : store->childKeys())
        store->remove(key);
    // A session saved again must not keep windows of its earlier save.
    store->remove(name);
    store->beginGroup(name);
    for (int i = 0; i < maps.size(); ++i) {
        // Numbered from 1 by position in the collected list, not by window index; two documents
        // give the groups "1" and "2" whatever entries their windows have.
        store->beginGroup(QString::number(i + 1));
        const QMap<QString, QString> &map = maps.at(i);
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            store->setValue(it.key(), it.value());
        store->endGroup();
    }
    store->setValue(desktopGeometryKey, UIUtil::screenConfigurationText());
    store->endGroup();
    store->endGroup();
    store->sync();
    // Marked clean only after the session that leads to the copies has been written; earlier, a
    // document would count as unmodified with no entry pointing to its copy.
    for (DocLib::Doc *document : qAsConst(savedAside))
        document->setClean();
}

bool DocWindowManagerSingleton::restoreSession(const QString &name)
{
    QSettings *store = Util::Settings::userSettings();
    // An empty name must stop here: QSettings::remove with an empty string removes everything in
    // the current group, which would be all sessions.
    if (!store || name.isEmpty())
        return false;
    QList<QMap<QString, QString>> maps;
    store->beginGroup(sessionsGroup);
    store->beginGroup(name);
    QStringList groups = store->childGroups();
    // Numbered in saving order; "10" comes after "9".
    std::stable_sort(groups.begin(), groups.end(),
        [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    for (const QString &group : qAsConst(groups)) {
        if (maps.size() >= maximumSessionWindows)
            break;
        store->beginGroup(group);
        QMap<QString, QString> map;
        for (const QString &key : store->childKeys())
            map.insert(key, store->value(key).toString());
        maps.append(map);
        store->endGroup();
    }
    // Has to be read inside the session's group and before the removal below.
    const bool sameScreens = store->value(desktopGeometryKey).toString() == UIUtil::screenConfigurationText();
    store->endGroup();
    // The session is used up here, before any document is read, so it is gone even if none of its
    // documents opens.
    store->remove(name);
    store->endGroup();
    store->sync();

    DocMan::DocumentServices *services = DocMan::DocumentServices::installed();
    bool opened = false;
    for (const QMap<QString, QString> &map : qAsConst(maps)) {
        if (!services)
            break;
        const QString fileName = map.value(QStringLiteral("filename"));
        QString fileToLoad = map.value(QStringLiteral("realfilename"));
        if (fileToLoad.isEmpty())
            fileToLoad = fileName;
        // The document's own file is never its autosave copy.
        const bool fromAutoSave
            = isTrue(map.value(QStringLiteral("autosave"))) && !sameFile(fileToLoad, fileName);
        // A file already shown is only brought forward and does not count as opened, so a session
        // whose files are all on screen gives false. Two entries for one file likewise end in one
        // window.
        if (!fileName.isEmpty() && isDocumentShown(fileName)) {
            showDocument(fileName);
            continue;
        }
        try {
            DocLib::Doc *document
                = services->readNativeDocument(fileToLoad, fileName, false, fromAutoSave, false);
            if (!document)
                continue;
            // The title is the document's own name, even when the content came from an autosave
            // copy.
            if (DocWindow *window = openDocWindow(document, fileName, nullptr)) {
                // Runs after openDocWindow has placed and shown the window, so stored values
                // override that placement.
                applyWindowMap(window, map, sameScreens);
                opened = true;
            }
        } catch (const Util::Exception &) {
            // A window whose document cannot be read is left out; the others still open.
        }
    }
    return opened;
}

// An entry missing from the map leaves that property of the window as it is.
void DocWindowManagerSingleton::applyWindowMap(
    DocWindow *window, const QMap<QString, QString> &map, bool sameScreens)
{
    const QString size = map.value(QStringLiteral("size"));
    if (!size.isEmpty()) {
        const QPair<int, int> extent = parsePair(size);
        // A size the screens could never show comes from a damaged store; the window keeps its own.
        if (extent.first > 0 && extent.second > 0 && extent.first <= maximumWindowExtent
            && extent.second <= maximumWindowExtent)
            window->resize(extent.first, extent.second);
    }
    const QString maximised = map.value(QStringLiteral("ismaximised"));
    if (!maximised.isEmpty() && isTrue(maximised))
        window->showMaximized();
    const QString statusBar = map.value(QStringLiteral("statusbarvisible"));
    if (!statusBar.isEmpty() && isTrue(statusBar))
        window->statusBar()->show();
    const QString pos = map.value(QStringLiteral("pos"));
    // A position means little on another screen arrangement, where it could lie off the screens.
    // Negative coordinates are valid, as for a screen left of the main one, so there is no range
    // check.
    if (!pos.isEmpty() && sameScreens) {
        const QPair<int, int> point = parsePair(pos);
        window->move(point.first, point.second);
    }
}

} // namespace Velto::DocWindowMan
