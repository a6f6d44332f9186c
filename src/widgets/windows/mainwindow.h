#pragma once

#include <QList>
#include <QMainWindow>
#include <QPointer>

class QAction;
class QDockWidget;
class QMenu;
class QToolBar;

namespace Velto::VeltoWidgets {

// Base of the document window, the print preview and every secondary window: one behaviour for tool
// bars, docks, button labels and the status bar. The window lists the tool bars, docks and secondary
// windows that belong to it (guarded; dead entries stay and are skipped), locks or unlocks its tool
// bars and switches button labels in step with the general options, so a change in one window shows
// in all, and drags its floating parts and secondary windows along when it moves.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Takes the label and lock state from the general options and, with a status bar, shows or hides
    // it as the options say.
    MainWindow(
        QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(), bool hasStatusBar = true);
    ~MainWindow() override;

    // True when every live registered tool bar shows text under its icons, or there is none.
    bool usesTextLabel() const;

    // Each adds a live widget that is not listed yet; null is ignored. A tool bar takes the current
    // lock state at registration.
    void registerToolBar(QToolBar *toolBar);
    void registerDockWidget(QDockWidget *dockWidget);
    void registerSubWindow(MainWindow *window);
    void registerSubWindowWidget(QWidget *widget);

    // Appends "&Lock Toolbars" (when enabled) and "&Show Button Labels" to a tool-bar context menu.
    void addToolBarMenuEntries(QMenu *menu);
    // Appends "&Status Bar" and "Show &Log Window" to a View menu; null is ignored.
    void addViewMenuEntries(QMenu *menu);

public slots:
    // False locks: the registered tool bars (those allowed in some area) and the secondary windows
    // follow, and the option "dockwindowsmovable" is stored.
    virtual void setDockWidgetsMovable(bool movable);
    virtual void toggleDockWidgetsMovable();
    // Text under the icons when on, icons only when off, for the window and its tool bars; stores
    // nothing (the toggle does).
    virtual void setUsesTextLabel(bool on);
    virtual void toggleUsesTextLabel();
    // A hook for windows that arrange their docks; nothing here.
    virtual void lineUpDockWidgets();
    // Only for a window with a status bar: shows or hides it and stores "showstatusbar".
    virtual void showStatusBar(bool show);
    // Whether the tool-bar menu offers "&Lock Toolbars".
    virtual void setEnableLockToolbars(bool enable);
    // Raises the program's log window once it exists; never makes it.
    virtual void showLogWindow();

signals:
    // A status text for the derived windows to emit; the base never does.
    void message(const QString &text, int timeout);
    void usesTextLabelToggled(bool on);
    void aboutToClose();

protected:
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QAction *m_statusBarAction = nullptr;
    bool m_hasStatusBar;
    bool m_lockToolbarsEnabled = true;
    bool m_dockWidgetsMovable = false;
    QList<QPointer<MainWindow>> m_subWindows;
    QList<QPointer<QWidget>> m_subWindowWidgets;
    QList<QPointer<QToolBar>> m_toolBars;
    QList<QPointer<QDockWidget>> m_dockWidgets;
};

} // namespace Velto::VeltoWidgets
