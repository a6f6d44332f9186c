#pragma once

// Helpers for journeys: tests that start the program in this process as main() starts it and use it
// as a person does, through its real windows, menus, keys and mouse. Dialogs and file choosers are
// answered through the program's scripted-answer seams (Velto::UIUtil::DialogScript,
// Velto::UIUtil::FileDialogScript), created by the journey before the step that asks.
//
// A journey is one test function that makes one Program. The program's services are process-wide,
// so a process starts it once: CTest runs every journey in a process of its own.
//
// Helpers that can fail return false (or null) and leave the reason in failure(); check them with
// JOURNEY(...), which fails the test with that reason. Waits are bounded by waitMs.

#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include <QtTest>

class QAction;
class QMainWindow;
class QWidget;

namespace Velto::DocWindowMan {
class DocWindow;
}
namespace Velto::Document {
class DocumentObj;
}
namespace Velto::MMView {
class CanvasView;
class CanvasIdeaNode;
} // namespace Velto::MMView
namespace Velto::UIUtil {
class DialogScript;
}
namespace Velto::VeltoApp {
class ProgramRun;
}

namespace Journeys {

using Velto::DocWindowMan::DocWindow;

// How long a wait for the program may take before the journey fails (the test build is slow).
constexpr int waitMs = 30000;

// Why the last helper that failed did.
QString failure();

// The folder of the built executable and its product links ("magister" beside "velto").
QString programFolder();

// The program, started in this process with the parts main() uses. The start-up chooser and any
// other dialog nobody answered are turned down by a script that lives as long as the program
// (dialogs()), so nothing ever blocks. Destroying it closes every window (discarding changes) and
// shuts the program down.
class Program
{
public:
    // `productKey` is the name the program is started under; `files` are its command line.
    explicit Program(
        const QStringList &files = QStringList(), const QString &productKey = QStringLiteral("magister"));
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // Starts and waits until a document window is shown; false (see failure()) otherwise.
    bool start();
    // Closes every document window, discarding changes, and shuts down; only the first call acts.
    void shutDown();

    // The dialogs the program showed that no journey script answered.
    Velto::UIUtil::DialogScript &dialogs() const;

private:
    QByteArray m_programPath;
    QList<QByteArray> m_arguments;
    QVector<char *> m_argv;
    std::unique_ptr<Velto::UIUtil::DialogScript> m_dialogs;
    std::unique_ptr<Velto::VeltoApp::ProgramRun> m_run;
};

// ---- windows

// Every open document window, oldest first.
QList<DocWindow *> docWindows();
// The document window a person works in: the active one, else the newest.
DocWindow *focusedDocWindow();
// Waits until a document window exists that is not in `before`, and returns it after it is shown
// and active; null after waitMs.
DocWindow *waitForNewDocWindow(const QList<DocWindow *> &before);
// Waits until a document window shows the file `fileName` and returns it; null after waitMs.
DocWindow *waitForDocument(const QString &fileName);
// Makes `window` the active window and waits until it is.
bool activate(DocWindow *window);
// Waits until `window` is gone.
bool waitUntilClosed(DocWindow *window);

// ---- menus

// The entry of the window's menu bar reached by its visible texts ("File", "Save As..."); the "&"
// marks and shortcut texts do not count. Null when there is none.
QAction *menuEntry(QMainWindow *window, const QStringList &path);
// Opens each menu of the path as a person would (so it updates its entries), then chooses the entry;
// false when it is missing, hidden or disabled.
bool chooseMenu(QMainWindow *window, const QStringList &path);
// Whether the entry exists and is enabled once its menus have been opened.
bool menuEnabled(QMainWindow *window, const QStringList &path);

// ---- dialogs

// Double-clicks the entry of a list in `dialog` whose text starts with `text` (the start-up
// chooser's "Blank Document", a template, a recent file); for DialogScript::handleDialog.
bool doubleClickListEntry(QWidget *dialog, const QString &text);

// ---- keyboard

// Types `text` into the widget that has the keyboard focus.
bool typeText(const QString &text);
// Presses one key (with modifiers) in the widget that has the focus, as shortcuts see it.
bool pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// ---- the idea map

Velto::MMView::CanvasView *mapView(DocWindow *window);
// Double-clicks the map view at `point` (viewport coordinates).
bool doubleClickMap(DocWindow *window, const QPoint &point);
// Clicks the idea titled `title` in the map view, with `modifiers` (Shift-click links).
bool clickIdea(DocWindow *window, const QString &title, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Where the idea titled `title` lies in the viewport; null point when there is no such idea shown.
QPoint ideaPoint(DocWindow *window, const QString &title);
// Whether a title editor is open in the map.
bool titleEditorOpen(DocWindow *window);

// ---- the document of a window

Velto::Document::DocumentObj *document(DocWindow *window);
// The titles of the live ideas, sorted.
QStringList ideaTitles(DocWindow *window);
// The live links as "from -> to" by title, sorted.
QStringList linkTitles(DocWindow *window);
// The names of the steps Undo can take back in the window's document, the latest last.
QStringList undoSteps(DocWindow *window);

} // namespace Journeys

// Checks a helper's result and fails the journey with the helper's reason.
#define JOURNEY(expr) QVERIFY2((expr), qPrintable(Journeys::failure()))
