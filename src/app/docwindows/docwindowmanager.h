#pragma once

#include "app/container/manager.h"

#include <QHash>
#include <QPointer>

class QAction;
class QMenu;

namespace Velto::UIUtil {
class ToolButtonMenu;
}

namespace Velto::DocWindowMan {

class DocViewFrame;
class DocViewFrameCreator;
class DocWindow;

// The window commands of a document window: Close and Quit, the view modes (text, map and the four
// split views) with their Show menu and tool button, full screen and the Window menu with the list
// of open windows. It also keeps the registry of view-frame creators by frame name, through which
// the window makes its views; the view managers register themselves in phase 0 of the set-up.
class DocWindowManager : public VeltoBase::Manager
{
    Q_OBJECT

public:
    // Guarded: each goes with the window.
    struct Actions
    {
        QPointer<QAction> fullScreenAction;
        QPointer<QAction> textViewAction;
        QPointer<QAction> mapViewAction;
        QPointer<UIUtil::ToolButtonMenu> viewModeButton;
        QPointer<QAction> mapTextAction;
        QPointer<QAction> textMapAction;
        QPointer<QAction> mapOverTextAction;
        QPointer<QAction> textOverMapAction;
        QPointer<QAction> closeAction;
        QPointer<QAction> quitAction;
        QPointer<QMenu> windowMenu;
    };

    DocWindowManager(int managerId, VeltoBase::Container *container);
    ~DocWindowManager() override;

    // Phase 0 makes the actions, phase 1 puts them into the File, View and Window menus and onto the
    // VIEW tool bar, phase 2 puts Quit last into the File menu.
    void setupActions(int phase, QMainWindow *window) override;
    void releaseWindow() override;
    void connectManagers() override;
    void windowAttached() override;
    void windowClosing() override;
    void announce() override;
    QString name() const override;

    // The container's document window, or null.
    virtual DocWindow *currentDocWindow() const;
    virtual DocViewFrame *currentDocViewFrame() const;
    virtual bool isTextViewVisible() const;
    // The number of live document windows of the process.
    virtual int docWindowCount() const;
    // Adds the full-screen command to a view's context menu when it exists and is visible; answers
    // whether the program offers full screen at all.
    virtual bool addWindowActions(QObject *frame, QMenu *menu, int flag);
    // Minimize, Maximize or Restore, New Window (when several windows are offered) and the open
    // windows by index, the current one checked.
    virtual void fillWindowMenu(QMenu *menu);

    // Replaces an earlier creator of the same name; the creator outlives the windows it serves.
    void registerViewFrameCreator(const QString &name, DocViewFrameCreator *creator);
    DocViewFrameCreator *viewFrameCreator(const QString &name) const;
    // Called by the window on every resize: a window taller than wide makes map-over-text the view-mode
    // button's default, a wider one map-beside-text.
    void windowResized(DocWindow *window);
    // Shows both views in the current window's split layout.
    void showSplitView();

    const Actions &actions() const { return m_actions; }

public slots:
    void updateButtons() override;
    void closeWindow();
    void showTextView();
    void showMindmapView();
    void showSplitViewHorMT();
    void showSplitViewHorTM();
    void showSplitViewVerMT();
    void showSplitViewVerTM();
    void setFullScreen(bool on);
    void refreshCurrentView();
    void resizeTo1024x768();
    void minimizeMainWindow();
    void toggleMaximizeMainWindow();
    void addWindow();
    void windowsMenuAboutToShow();
    void menuActionTriggered(QAction *action);
    // Not available: each throws Util::Exception 0x80000004.
    void tile();
    void tileHorizontal();
    void tileVertical();
    void cascade();

private:
    void makeActions(QMainWindow *window);
    void placeActions(QMainWindow *window);
    void showLayout(int layout);

    QHash<QString, DocViewFrameCreator *> m_viewFrameCreators;
    Actions m_actions;
};

} // namespace Velto::DocWindowMan
