/*
 * Keeps tool bars, docks and secondary windows in step with their window and with the installed
 * options. The register methods fill guarded lists, and later operations walk the live entries. A
 * lock change goes to the tool bars, then to the secondary windows, then to the options, whose
 * signaller calls back into the connected windows; the options' rule of writing only changed
 * values ends that circle.
 */
#include "widgets/windows/mainwindow.h"

#include "widgets/log/logwindowimpl.h"
#include "widgets/windows/windowoptions.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QMenu>
#include <QMoveEvent>
#include <QStatusBar>
#include <QToolBar>

namespace Velto::VeltoWidgets {

namespace {

// Adds a live widget unless it is listed already; dead entries stay where they are.
template <class T> void appendUnlisted(QList<QPointer<T>> &list, T *widget)
{
    if (!widget)
        return;
    for (const QPointer<T> &entry : qAsConst(list)) {
        if (entry == widget)
            return;
    }
    list.append(widget);
}

// The result is a copy, so a loop over it is not disturbed when its body registers something. Its
// pointers are plain, so take a fresh list for each pass.
template <class T> QList<T *> liveEntries(const QList<QPointer<T>> &list)
{
    QList<T *> result;
    for (const QPointer<T> &entry : list) {
        if (entry)
            result.append(entry.data());
    }
    return result;
}

constexpr Qt::ToolBarAreas toolBarSides
    = Qt::LeftToolBarArea | Qt::RightToolBarArea | Qt::TopToolBarArea | Qt::BottomToolBarArea;

} // namespace

MainWindow::MainWindow(QWidget *parent, Qt::WindowFlags flags, bool hasStatusBar)
    : QMainWindow(parent, flags)
    , m_hasStatusBar(hasStatusBar)
{
    WindowOptions *options = WindowOptions::installed();
    // Connected by name because the signaller is known only as a QObject; a mismatch shows at run
    // time, not when compiling.
    if (QObject *signaller = options ? options->windowOptionsSignaller() : nullptr) {
        connect(signaller, SIGNAL(usesTextLabelChanged(bool)), this, SLOT(setUsesTextLabel(bool)));
        connect(signaller, SIGNAL(dockWidgetsMovableChanged(bool)), this, SLOT(setDockWidgetsMovable(bool)));
    }
    // Still the base versions: a derived window is not built yet.
    MainWindow::setUsesTextLabel(options && options->usesTextLabel());
    // Without options this is false, so the tool bars start locked. With options the value just
    // read is passed back to them, which by their interface's rule writes nothing.
    MainWindow::setDockWidgetsMovable(options && options->dockWindowsMovable());
    if (m_hasStatusBar)
        MainWindow::showStatusBar(!options || options->showStatusBar());
}

MainWindow::~MainWindow() = default;

void MainWindow::setDockWidgetsMovable(bool movable)
{
    // Set before the calls below, because they can re-enter this method through the options'
    // signal.
    m_dockWidgetsMovable = movable;
    for (QToolBar *toolBar : liveEntries(m_toolBars)) {
        if (toolBar->allowedAreas() & toolBarSides)
            toolBar->setMovable(movable);
    }
    // The secondary windows may write the option themselves, which calls back into this window.
    for (MainWindow *window : liveEntries(m_subWindows))
        window->setDockWidgetsMovable(movable);
    if (WindowOptions *options = WindowOptions::installed())
        options->setDockWindowsMovable(movable);
}

void MainWindow::toggleDockWidgetsMovable()
{
    setDockWidgetsMovable(!m_dockWidgetsMovable);
}

// usesTextLabel() reads the tool bars and not the window, so the style has to reach each of them
// as well.
void MainWindow::setUsesTextLabel(bool on)
{
    const Qt::ToolButtonStyle style = on ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly;
    setToolButtonStyle(style);
    for (QToolBar *toolBar : liveEntries(m_toolBars))
        toolBar->setToolButtonStyle(style);
}

// One differing tool bar is enough for false: with text on two and icons only on a third, the
// toggle turns text on for all three.
bool MainWindow::usesTextLabel() const
{
    for (QToolBar *toolBar : liveEntries(m_toolBars)) {
        if (toolBar->toolButtonStyle() != Qt::ToolButtonTextUnderIcon)
            return false;
    }
    return true;
}

void MainWindow::toggleUsesTextLabel()
{
    setUsesTextLabel(!usesTextLabel());
    if (WindowOptions *options = WindowOptions::installed())
        options->setUsesTextLabel(usesTextLabel());
    emit usesTextLabelToggled(usesTextLabel());
}

void MainWindow::lineUpDockWidgets()
{ }

void MainWindow::showStatusBar(bool show)
{
    // Without this return, statusBar() would make a status bar in a window meant to have none.
    if (!m_hasStatusBar)
        return;
    statusBar()->setVisible(show);
    if (WindowOptions *options = WindowOptions::installed())
        options->setShowStatusBar(show);
}

void MainWindow::setEnableLockToolbars(bool enable)
{
    m_lockToolbarsEnabled = enable;
}

void MainWindow::showLogWindow()
{
    if (!UIUtil::LogWindowImpl::instanceExists())
        return;
    UIUtil::LogWindowImpl *window = UIUtil::LogWindowImpl::instance();
    window->show();
    window->raise();
}

void MainWindow::registerToolBar(QToolBar *toolBar)
{
    if (toolBar && toolBar->isMovable() != m_dockWidgetsMovable)
        toolBar->setMovable(m_dockWidgetsMovable);
    appendUnlisted(m_toolBars, toolBar);
}

void MainWindow::registerDockWidget(QDockWidget *dockWidget)
{
    appendUnlisted(m_dockWidgets, dockWidget);
}

void MainWindow::registerSubWindow(MainWindow *window)
{
    appendUnlisted(m_subWindows, window);
}

void MainWindow::registerSubWindowWidget(QWidget *widget)
{
    appendUnlisted(m_subWindowWidgets, widget);
}

void MainWindow::addToolBarMenuEntries(QMenu *menu)
{
    if (!menu)
        return;
    if (!menu->actions().isEmpty())
        menu->addSeparator();
    if (m_lockToolbarsEnabled) {
        QAction *lock = menu->addAction(tr("&Lock Toolbars"));
        lock->setCheckable(true);
        // Checked means locked, the reverse of the member. Both entries listen to triggered, which
        // setChecked() does not emit, so filling the menu toggles nothing.
        lock->setChecked(!m_dockWidgetsMovable);
        connect(lock, &QAction::triggered, this, &MainWindow::toggleDockWidgetsMovable);
    }
    QAction *labels = menu->addAction(tr("&Show Button Labels"));
    labels->setCheckable(true);
    labels->setChecked(usesTextLabel());
    connect(labels, &QAction::triggered, this, &MainWindow::toggleUsesTextLabel);
}

void MainWindow::addViewMenuEntries(QMenu *menu)
{
    if (!menu)
        return;
    if (!m_statusBarAction) {
        m_statusBarAction = new QAction(tr("&Status Bar"), this);
        m_statusBarAction->setCheckable(true);
        WindowOptions *options = WindowOptions::installed();
        m_statusBarAction->setChecked(!options || options->showStatusBar());
        // Connected after setChecked(), so the initial state does not run showStatusBar() and
        // write the option.
        connect(m_statusBarAction, &QAction::toggled, this, &MainWindow::showStatusBar);
    }
    if (!menu->actions().isEmpty())
        menu->addSeparator();
    menu->addAction(m_statusBarAction);
    QAction *log = menu->addAction(tr("Show &Log Window"));
    connect(log, &QAction::triggered, this, &MainWindow::showLogWindow);
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    // Everything moves by the difference: from (100, 100) to (130, 90) the offset is (30, -10),
    // and a secondary window at (400, 200) goes to (430, 190). Docked parts are skipped because
    // they already move inside this window.
    const QPoint offset = event->pos() - event->oldPos();
    if (offset.isNull())
        return;
    for (MainWindow *window : liveEntries(m_subWindows))
        window->move(window->pos() + offset);
    for (QWidget *widget : liveEntries(m_subWindowWidgets))
        widget->move(widget->pos() + offset);
    for (QDockWidget *dock : liveEntries(m_dockWidgets)) {
        if (dock->isFloating())
            dock->move(dock->pos() + offset);
    }
    for (QToolBar *toolBar : liveEntries(m_toolBars)) {
        if (toolBar->isFloating())
            toolBar->move(toolBar->pos() + offset);
    }
}

// Receivers of aboutToClose() run before the close is accepted. Accepting comes last, so a derived
// window that wants to stay open has to decide that in its own override.
void MainWindow::closeEvent(QCloseEvent *event)
{
    emit aboutToClose();
    QMainWindow::closeEvent(event);
    event->accept();
}

} // namespace Velto::VeltoWidgets
