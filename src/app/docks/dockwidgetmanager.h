#pragma once

#include "app/container/manager.h"
#include "foundation/kernel/enums.h"

class QAction;
class QDockWidget;
class QDomDocument;
class QMenu;
class QToolBar;

namespace Velto::DockWidgetMan {

class DockWidget;
class ManagedToolBar;

// The tool bars and dock windows of a document window, each known by a tool-bar or dock key. The
// tool bars of the tool-bar table are made in phase 0 of the set-up, before the other managers fill
// them; a dock is made the first time a manager asks for it. The manager restores and stores their
// places in the groups "ToolBars/<KEY>" of the user settings, lists them in the tool-bar context
// menu, shows the view-bound tool bars only while the current view asks for them and places the two
// thumb-wheel tool bars over the idea map's corner. The window owns every tool bar and dock.
class DockWidgetManager : public VeltoBase::Manager
{
    Q_OBJECT

public:
    // Where the context menu's entries keep their key: tool bars at key + 100, docks at key + 200.
    static constexpr int toolBarMenuData = 100;
    static constexpr int dockMenuData = 200;

    DockWidgetManager(int managerId, VeltoBase::Container *container);
    ~DockWidgetManager() override;

    // The dock of the key, made on first request; null once it was deleted.
    QDockWidget *dockWidget(int key, QMainWindow *window);
    // The tool bar of the key, made on first request; null once it was deleted.
    QToolBar *toolBar(int key, QMainWindow *window);
    ManagedToolBar *managedToolBar(int key, QMainWindow *window);
    // Takes a tool bar another manager made under the key; the bar the key held before is deleted.
    // Null is ignored. The tool bar keeps its own icon size.
    void adoptToolBar(QToolBar *toolBar, int key, bool persistent, QMainWindow *window,
        Qt::Orientation orientation, Qt::ToolBarArea preferredArea, Qt::ToolBarArea bottomArea,
        Qt::ToolBarArea frameArea);

    // Adds the tool-bar and dock toggles to the context menu of the tool-bar area.
    void fillToolBarMenu(QMenu *menu);
    // Every tool bar and dock back to its table default.
    void resetLayout();
    // A profile holds nothing of this manager; true when there is a document and the manager is set.
    bool restoreProfile(const QDomDocument *document);
    // Whether phase 2 found stored tool-bar places.
    bool layoutRestored() const { return m_layoutRestored; }

    void setupActions(int phase, QMainWindow *window) override;
    // Stores every tool bar, then every dock.
    void releaseWindow() override;
    void connectManagers() override;
    void windowAttached() override;
    void windowClosing() override;
    void announce() override;
    QString name() const override;
    // Shows the view-bound tool bars docked top or bottom that the view asks for, hides the others.
    void managedViewActivated(QObject *view) override;
    // The window's show event; nothing to do.
    void windowShown();

public slots:
    void updateButtons() override;
    void dockWidgetMenuActionTriggered(QAction *action);
    void setDockWidgetVisible(Velto::Global::Enums::DockWidgetKey key, bool visible);
    // Sets the tool bar's visibility directly, until the next change of its flags.
    void setToolBarVisible(Velto::Global::Enums::ToolBarKey key, bool visible);
    void moveRotateAndTiltToolBarToCorner(Qt::Corner corner);
    void updateRotateAndTiltToolBar();
    void slotArrangeInPreferredArea();
    void slotArrangeInBottomArea();
    void slotArrangeInFrameArea();
    void toggleEnableGettingStartedToolBar();

private:
    ManagedToolBar *wrap(QToolBar *toolBar, int key, bool persistent, QMainWindow *window,
        Qt::Orientation orientation, Qt::ToolBarArea preferredArea, Qt::ToolBarArea bottomArea,
        Qt::ToolBarArea frameArea);
    void setUpPhase2(QMainWindow *window);
    void setUpPhase3(QMainWindow *window);

    struct Maps;
    Maps *m_maps;
    bool m_layoutRestored = false;
};

} // namespace Velto::DockWidgetMan
