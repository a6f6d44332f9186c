/*
 * Starts the program inside the test process and operates its windows through Qt Test events, menu
 * actions and the document model. A Program builds argv, runs the start-up and leaves a document
 * window active; on destruction it closes the windows and ends the run. The free functions take a
 * window found by docWindows() or one of the waits and act on its menus, map or keyboard focus,
 * while the title and undo lists read back what the document holds. Failure reasons go through
 * fail() into one shared text that failure() returns. Waiting is done with QTest::qWaitFor(),
 * which keeps the event loop running so the program can make progress.
 */
#include "journeydriver.h"

#include "app/docwindows/docwindow.h"
#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/entry/programentry.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/undo/operationstack.h"
#include "foundation/features/featuremanager.h"
#include "main/parts/programparts.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasideanode.h"
#include "mapview/canvas/canvasview.h"
#include "widgets/dialogscript.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QUndoCommand>

namespace Journeys {

namespace {

// The text stays until the next failure overwrites it, and success does not clear it, so read it
// right after a helper has failed.
QString &lastFailure()
{
    static QString text;
    return text;
}

// Returns false so that a bool helper can record the reason and leave in one statement; helpers
// that return a pointer call it and then return null.
bool fail(const QString &why)
{
    lastFailure() = why;
    return false;
}

// Visible text without the mnemonic marks and the shortcut part.
QString plainText(const QAction *action)
{
    QString text = action->text();
    // Cuts at the tab that separates the label from the shortcut: "Save &As...\tCtrl+S" becomes
    // "Save &As...", and the mark goes below.
    text = text.left(text.indexOf(QLatin1Char('\t')) >= 0 ? text.indexOf(QLatin1Char('\t')) : text.size());
    // A doubled ampersand is a literal one. It is parked as \x01 while the single marks are
    // removed, so "Cut && &Paste" ends as "Cut & Paste".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The first match wins. Hidden and disabled entries are returned too, since telling them apart is
// left to the callers.
QAction *entryIn(const QList<QAction *> &actions, const QString &text)
{
    for (QAction *action : actions) {
        if (!action->isSeparator() && plainText(action) == text)
            return action;
    }
    return nullptr;
}

// Opens the menus along the path as a click does (their aboutToShow runs), closes them again and
// returns the entry at its end; null (see failure()) when the path leads nowhere.
QAction *openPath(QMainWindow *window, const QStringList &path)
{
    if (!window || path.isEmpty())
        return nullptr;
    QMenuBar *bar = window->menuBar();
    QList<QAction *> actions = bar ? bar->actions() : QList<QAction *>();
    QAction *entry = nullptr;
    QList<QMenu *> opened;
    // For { "File", "Save As..." } the first round finds "File" in the menu bar and moves on to
    // its actions; the second finds "Save As..." there and stops.
    for (int i = 0; i < path.size(); ++i) {
        entry = entryIn(actions, path.at(i));
        if (!entry) {
            fail(QStringLiteral("No menu entry \"%1\" in %2").arg(path.at(i), path.mid(0, i).join(" > ")));
            break;
        }
        // The last entry is returned as it is; if it has a submenu, that one is not opened.
        if (i + 1 == path.size())
            break;
        QMenu *menu = entry->menu();
        if (!menu) {
            fail(QStringLiteral("\"%1\" opens no menu").arg(path.at(i)));
            entry = nullptr;
            break;
        }
        // Told that it opens, as when a person opens it, so that it fills and updates its entries.
        // (Really showing it would leave the offscreen platform with the closed menu as its active
        // window.)
        emit menu->aboutToShow();
        // Prepending puts the innermost menu first, so the menus are told to close in the reverse
        // of the order they opened.
        opened.prepend(menu);
        // Read after aboutToShow, because the handlers of that signal may have just filled the
        // menu.
        actions = menu->actions();
    }
    // Also runs when the path broke off halfway, so a menu that was told it opens is also told it
    // closes.
    for (QMenu *menu : opened)
        emit menu->aboutToHide();
    return entry;
}

// The program's switch for the chooser at start-up.
constexpr int startupChooserFeature = 49;

// What the window system does for a person's click: the clicked widget (or the first of its parents
// that takes focus by click) gets the keyboard focus. Synthetic clicks do not always do that.
void focusByClick(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        // A widget with a focus proxy passes its focus on, so the proxy's policy is the one that
        // counts.
        QWidget *target = w->focusProxy() ? w->focusProxy() : w;
        // Tested as a bit because StrongFocus and WheelFocus contain ClickFocus.
        if (target->focusPolicy() & Qt::ClickFocus) {
            if (!target->hasFocus())
                target->setFocus(Qt::MouseFocusReason);
            return;
        }
        // Stops at the window's edge, so a click in a dialog cannot move the focus into the window
        // that owns it.
        if (w->isWindow())
            return;
    }
}

DocWindow *newest(const QList<DocWindow *> &windows)
{
    return windows.isEmpty() ? nullptr : windows.last();
}

} // namespace

QString failure()
{
    return lastFailure();
}

QString programFolder()
{
    // The build must define the macro as a string literal, since QStringLiteral is applied to it
    // directly.
    return QStringLiteral(VELTO_PROGRAM_DIR);
}

// ---- the program

Program::Program(const QStringList &files, const QString &productKey)
    : m_programPath(QFile::encodeName(programFolder() + QLatin1Char('/') + productKey))
    , m_dialogs(std::make_unique<Velto::UIUtil::DialogScript>())
{
    m_arguments.append(m_programPath);
    for (const QString &file : files)
        m_arguments.append(QFile::encodeName(file));
    // The pointers lead into the byte arrays of m_arguments, so this runs after the list is
    // complete, and the list must not change while the program uses argv.
    for (QByteArray &argument : m_arguments)
        m_argv.append(argument.data());
    // The closing null pointer is what main() receives as well. It is not counted: start() passes
    // m_arguments.size() as the argument count.
    m_argv.append(nullptr);
}

Program::~Program()
{
    // Does nothing when the journey has already shut the program down, because m_run is then null.
    shutDown();
}

bool Program::start()
{
    static bool startedBefore = false;
    if (startedBefore)
        return fail(QStringLiteral("The program starts once per process: run one journey per process."));
    // Set before the attempt, so a start that fails also uses up the one start of this process.
    startedBefore = true;
    m_run = std::make_unique<Velto::VeltoApp::ProgramRun>(
        m_arguments.size(), m_argv.data(), Velto::VeltoApp::programParts());
    if (!m_run->start())
        return fail(QStringLiteral("The program ended while starting (exit code %1)").arg(m_run->exitCode()));
    DocWindow *window = nullptr;
    // The condition stores the window it finds, so the pointer is set once the wait succeeds.
    if (!QTest::qWaitFor([&] { return (window = focusedDocWindow()) != nullptr; }, waitMs))
        return fail(QStringLiteral("No document window appeared"));
    // A start without files offers the chooser once the window is up; it is turned down before the
    // journey goes on, so that it never takes an answer the journey scripts for a later dialog.
    if (m_arguments.size() == 1
        && Velto::FeatureMan::FeatureManager::isFeatureEnabled(startupChooserFeature)) {
        // The chooser counts as done once the standing script has it on record. Matching the end
        // of the class name lets a namespace prefix pass.
        const auto chooserDone = [this] {
            for (const auto &record : m_dialogs->dialogs()) {
                if (record.className.endsWith(QLatin1String("OpenFileDialog")))
                    return true;
            }
            return false;
        };
        if (!QTest::qWaitFor(chooserDone, waitMs))
            return fail(QStringLiteral("The start-up chooser did not come"));
    }
    return activate(window);
}

void Program::shutDown()
{
    if (!m_run)
        return;
    // docWindows() returns a list of its own, so closing windows does not disturb this loop.
    for (DocWindow *window : docWindows()) {
        const QPointer<DocWindow> guard(window);
        // Lives for one pass of the loop and answers the question about unsaved changes that
        // close() may ask.
        Velto::UIUtil::DialogScript discard;
        discard.answer(QMessageBox::Discard);
        window->close();
    }
    // Carries out deletions queued with deleteLater() while the run still exists, instead of
    // leaving them until after it has shut down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_run->shutDown();
    // The empty pointer is what makes a second call return at the top.
    m_run.reset();
}

Velto::UIUtil::DialogScript &Program::dialogs() const
{
    return *m_dialogs;
}

// ---- windows

QList<DocWindow *> docWindows()
{
    QList<DocWindow *> windows;
    const auto *list = Velto::DocWindowMan::DocWindowManagerSingleton::existing();
    // No manager exists yet, which the waits treat like having no windows and simply try again.
    if (!list)
        return windows;
    for (const QPointer<DocWindow> &window : list->docWindows()) {
        // The pointer turns null when its window is destroyed, and a closed window that still
        // exists is left out because it is hidden.
        if (window && window->isVisible())
            windows.append(window.data());
    }
    return windows;
}

DocWindow *focusedDocWindow()
{
    const QList<DocWindow *> windows = docWindows();
    for (DocWindow *window : windows) {
        if (window->isActiveWindow())
            return window;
    }
    // Reached when no document window is active, for instance while a dialog is; the result is
    // null when there are no windows.
    return newest(windows);
}

// Take `before` ahead of the step that opens the window: with { A } before and { A, B } now, B is
// found. If several are new, the last in the list is returned.
DocWindow *waitForNewDocWindow(const QList<DocWindow *> &before)
{
    DocWindow *found = nullptr;
    const bool appeared = QTest::qWaitFor(
        [&] {
            for (DocWindow *window : docWindows()) {
                if (!before.contains(window))
                    found = window;
            }
            return found != nullptr;
        },
        waitMs);
    if (!appeared) {
        fail(QStringLiteral("No new document window appeared"));
        return nullptr;
    }
    // A window that appeared but could not be made active also gives null, with the reason from
    // activate().
    return activate(found) ? found : nullptr;
}

DocWindow *waitForDocument(const QString &fileName)
{
    // Canonical paths let a link or a relative name match the same file. The file has to exist at
    // this point, since the canonical path of a missing one is empty.
    const QString wanted = QFileInfo(fileName).canonicalFilePath();
    DocWindow *found = nullptr;
    const auto shows = [&] {
        for (DocWindow *window : docWindows()) {
            Velto::Document::DocumentObj *doc = document(window);
            if (doc && QFileInfo(doc->fileName()).canonicalFilePath() == wanted)
                found = window;
        }
        return found != nullptr;
    };
    if (!QTest::qWaitFor(shows, waitMs)) {
        fail(QStringLiteral("No window shows %1").arg(fileName));
        return nullptr;
    }
    // Unlike waitForNewDocWindow(), this does not activate the window.
    return found;
}

bool activate(DocWindow *window)
{
    if (!window)
        return fail(QStringLiteral("No window to activate"));
    window->raise();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    // Activation may arrive through later events, so the result is waited for rather than assumed.
    if (!QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, waitMs))
        return fail(QStringLiteral("The window \"%1\" did not become active").arg(window->windowTitle()));
    return true;
}

bool waitUntilClosed(DocWindow *window)
{
    const QPointer<DocWindow> guard(window);
    // Hidden counts as closed, because a window may outlive its close() until its deferred
    // deletion runs. On a timeout the guard is still set, so asking the window for its title below
    // is valid.
    if (!QTest::qWaitFor([&] { return !guard || !guard->isVisible(); }, waitMs))
        return fail(QStringLiteral("The window \"%1\" stayed open").arg(window->windowTitle()));
    // The window may be deleted here, so the caller must not use its pointer afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

// ---- menus

QAction *menuEntry(QMainWindow *window, const QStringList &path)
{
    return openPath(window, path);
}

bool menuEnabled(QMainWindow *window, const QStringList &path)
{
    QAction *entry = openPath(window, path);
    return entry && entry->isVisible() && entry->isEnabled();
}

bool chooseMenu(QMainWindow *window, const QStringList &path)
{
    QAction *entry = openPath(window, path);
    if (!entry)
        return false;
    // trigger() does nothing on a disabled action and reports nothing, so the state is checked
    // first to give the journey a reason.
    if (!entry->isVisible() || !entry->isEnabled())
        return fail(QStringLiteral("The menu entry %1 is disabled or hidden").arg(path.join(" > ")));
    // Runs the connected slots before it returns. A modal dialog opened by one of them runs inside
    // this call, so its answer has to be scripted beforehand.
    entry->trigger();
    return true;
}

// ---- dialogs

bool doubleClickListEntry(QWidget *dialog, const QString &text)
{
    if (!dialog)
        return fail(QStringLiteral("No dialog"));
    for (QListWidget *list : dialog->findChildren<QListWidget *>()) {
        // Lists on pages that are not showing cannot be clicked by a person and are passed over.
        if (!list->isVisible())
            continue;
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem *item = list->item(row);
            if (!item->text().startsWith(text))
                continue;
            // Scrolling comes first because the item's rectangle is in viewport coordinates and
            // would lie outside the viewport for an entry out of sight.
            list->scrollToItem(item);
            const QPoint point = list->visualItemRect(item).center();
            focusByClick(list->viewport());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, point);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, point);
            // Returns without touching the list again, as the double-click may have closed the
            // dialog.
            return true;
        }
    }
    return fail(QStringLiteral("No list entry \"%1\" in the dialog \"%2\"").arg(text, dialog->windowTitle()));
}

// ---- keyboard

bool typeText(const QString &text)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus) {
        QWidget *active = QApplication::activeWindow();
        return fail(QStringLiteral("Nothing has the keyboard focus to type \"%1\" into (active window: %2)")
                        .arg(text,
                            active ? QString::fromLatin1(active->metaObject()->className()) + " "
                                    + active->windowTitle()
                                   : QStringLiteral("none")));
    }
    // The characters go to the widget that had the focus at the start, even if the focus moves
    // while typing.
    QTest::keyClicks(focus, text);
    return true;
}

bool pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *focus = QApplication::focusWidget();
    // Without a focused widget the active window gets the key, so window shortcuts can still be
    // used.
    if (!focus)
        focus = QApplication::activeWindow();
    if (!focus)
        return fail(QStringLiteral("No widget has the keyboard focus"));
    QTest::keyClick(focus, key, modifiers);
    return true;
}

// ---- the idea map

Velto::MMView::CanvasView *mapView(DocWindow *window)
{
    return window ? window->findChild<Velto::MMView::CanvasView *>() : nullptr;
}

bool doubleClickMap(DocWindow *window, const QPoint &point)
{
    Velto::MMView::CanvasView *view = mapView(window);
    if (!view)
        return fail(QStringLiteral("The window shows no idea map"));
    focusByClick(view->viewport());
    // As a hand does it: Qt Test's double-click is the second press alone, and without the click
    // before it and the release after it the item under it keeps the scene's mouse grab.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    return true;
}

// The first live idea with this title wins, so a journey should give the ideas it clicks distinct
// titles. The result is the centre of the item's bounds, mapped from scene to viewport
// coordinates.
QPoint ideaPoint(DocWindow *window, const QString &title)
{
    Velto::MMView::CanvasView *view = mapView(window);
    Velto::MMView::Canvas *canvas = view ? view->canvas() : nullptr;
    if (!canvas)
        return QPoint();
    for (Velto::MMView::CanvasItem *item : canvas->ideaItems()) {
        auto *ideaItem = item->toIdeaItem();
        Velto::Document::IdeaNode *idea = ideaItem ? ideaItem->idea() : nullptr;
        if (idea && idea->state() == Velto::Document::Node::Live && idea->title() == title)
            return view->mapFromScene(ideaItem->sceneBoundingRect().center());
    }
    return QPoint();
}

bool clickIdea(DocWindow *window, const QString &title, Qt::KeyboardModifiers modifiers)
{
    const QPoint point = ideaPoint(window, title);
    if (point.isNull())
        return fail(QStringLiteral("No idea \"%1\" is shown on the map").arg(title));
    // The map is not scrolled here: an idea may exist in the scene while its centre is outside the
    // visible part, where a click would miss it.
    if (!mapView(window)->viewport()->rect().contains(point))
        return fail(QStringLiteral("The idea \"%1\" lies outside the view").arg(title));
    focusByClick(mapView(window)->viewport());
    QTest::mouseClick(mapView(window)->viewport(), Qt::LeftButton, modifiers, point);
    return true;
}

bool titleEditorOpen(DocWindow *window)
{
    Velto::MMView::CanvasView *view = mapView(window);
    Velto::MMView::Canvas *canvas = view ? view->canvas() : nullptr;
    if (!canvas)
        return false;
    for (Velto::MMView::CanvasItem *item : canvas->ideaItems()) {
        if (item->isTitleEditOpen())
            return true;
    }
    return false;
}

// ---- the document

Velto::Document::DocumentObj *document(DocWindow *window)
{
    return window ? Velto::Document::DocumentObj::asDocumentObj(window->doc()) : nullptr;
}

namespace {

// Visits the direct children of the document node and does not go deeper. Whatever is not Deleted
// counts, while ideaPoint() asks for the state Live.
template <class Visit> void forEachLiveChild(DocWindow *window, Visit visit)
{
    Velto::Document::DocumentObj *doc = document(window);
    Velto::Document::Node *top = doc ? doc->documentNode() : nullptr;
    if (!top)
        return;
    for (Velto::Document::Node *node : top->childNodes()) {
        if (node->state() != Velto::Document::Node::Deleted)
            visit(node);
    }
}

} // namespace

QStringList ideaTitles(DocWindow *window)
{
    QStringList titles;
    forEachLiveChild(window, [&](Velto::Document::Node *node) {
        if (Velto::Document::IdeaNode *idea = Velto::Document::IdeaNode::toIdeaNode(node))
            titles << idea->title();
    });
    // Sorting makes the result independent of the order of the children; equal titles stay in the
    // list as separate entries.
    titles.sort();
    return titles;
}

QStringList linkTitles(DocWindow *window)
{
    QStringList links;
    forEachLiveChild(window, [&](Velto::Document::Node *node) {
        Velto::Document::LinkNode *link = Velto::Document::LinkNode::toLinkNode(node);
        if (!link)
            return;
        Velto::Document::IdeaNode *from = link->fromIdea();
        Velto::Document::IdeaNode *to = link->toIdea();
        // An end without an idea gives an empty title, as in " -> B". Passing both titles in one
        // arg() call keeps a "%2" inside the first title from being replaced.
        links
            << QStringLiteral("%1 -> %2").arg(from ? from->title() : QString(), to ? to->title() : QString());
    });
    links.sort();
    return links;
}

QStringList undoSteps(DocWindow *window)
{
    QStringList steps;
    Velto::Document::DocumentObj *doc = document(window);
    Velto::VeltoUtil::OperationStack *stack = doc ? doc->opStack() : nullptr;
    if (!stack)
        return steps;
    // Commands below index() are applied and those from it on have been undone: with three
    // commands and one undone, index() is 2 and the steps 0 and 1 are listed.
    for (int i = 0; i < stack->index(); ++i) {
        if (const QUndoCommand *command = stack->command(i))
            steps << command->text();
    }
    return steps;
}

} // namespace Journeys
