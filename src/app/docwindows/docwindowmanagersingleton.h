#pragma once

#include "app/docwindows/documentservices.h"
#include "foundation/kernel/singleton.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QVector>

class QMainWindow;
class QSessionManager;

namespace Velto::DocLib {
class Doc;
}

namespace Velto::DocWindowMan {

class DocWindow;

// The process-wide list of document windows. Every window is opened through openDocWindow, whoever
// asks (start-up, the document manager, a restored session, "New Window"). Indices are stable for a
// window's life; a new window takes the lowest free one. The list also knows the active window,
// brings the windows of a file forward, and saves and restores sessions: the open documents with
// their window geometry, under "Sessions/<name>" in the user settings.
class DocWindowManagerSingleton : public QObject,
                                  public Util::SingletonOf<DocWindowManagerSingleton>,
                                  public DocMan::ActiveDocWidgetProvider
{
    Q_OBJECT
    friend class Util::SingletonOf<DocWindowManagerSingleton>;

public:
    ~DocWindowManagerSingleton() override;

    // The list when it exists, without making it.
    static DocWindowManagerSingleton *existing() { return existingInstance(); }

    void cleanUp() override;

    // Makes the window of a document, sets it up, places and shows it; null when no container can
    // be made. `sizeFrom` (may be null) is the window whose size a second window copies.
    DocWindow *openDocWindow(DocLib::Doc *doc, const QString &title, QWidget *sizeFrom);

    // The window's index: the first free entry, else a new one at the end.
    int registerDocWindow(DocWindow *window);
    void unregisterDocWindow(DocWindow *window);
    int docWindowCount() const;
    // Null entries included.
    QVector<QPointer<DocWindow>> docWindows() const { return m_windows; }
    void setActiveDocWindow(QWidget *window);
    QWidget *activeDocWidget() override;

    void raiseDocWindows(const QString &fileName);
    // Brings the window forward with the keyboard focus, restoring it when minimised.
    static void bringForward(DocWindow *window);
    bool isDocumentShown(const QString &fileName) const;

    // The first stored session's name, or empty.
    QString firstSessionName() const;
    // Reopens the session's windows and removes the session; true when a window opened.
    bool restoreSession(const QString &name);
    void saveSession(const QString &name);

public slots:
    void windowActivated(QWidget *window);
    void onDocWindowClosing(Velto::DocWindowMan::DocWindow *window);
    void showDocument(const QString &fileName);
    void emitMessage(const QString &text, int timeout);
    void handleCommitDataRequest(QSessionManager &manager);
    void handleApplicationStateChanged(Qt::ApplicationState state);
    // Closes every top-level window; each document window may refuse.
    void handleQuit();

signals:
    void newDocWindowInFocus();
    void docWindowGoesOutOfFocus(Velto::DocWindowMan::DocWindow *window);
    void message(const QString &text, int timeout);

private:
    DocWindowManagerSingleton();

    void placeWindow(DocWindow *window, QWidget *sizeFrom);
    void applyWindowMap(DocWindow *window, const QMap<QString, QString> &map, bool sameScreens);
    QList<DocWindow *> liveWindows() const;

    QPointer<QMainWindow> m_activeWindow;
    QVector<QPointer<DocWindow>> m_windows;
};

} // namespace Velto::DocWindowMan
