#pragma once

#include "app/container/manager.h"

#include <QAction>
#include <QDockWidget>
#include <QPointer>

namespace Velto::ZoteroMan {

class ZoteroViewWidget;

// Owns a window's reference-service viewer: the dock window "Zotero" and the checkable action that
// shows and hides it, in the Tools bar and menu. Nothing is made unless the product has the viewer
// feature; the general option "enablezoteroviewer" shows the action and enables the dock.
class ZoteroManager : public VeltoBase::Manager
{
    Q_OBJECT

public:
    static constexpr int viewerFeature = 74;

    ZoteroManager(int managerId, VeltoBase::Container *container);
    ~ZoteroManager() override;

    void setupActions(int phase, QMainWindow *window) override;
    void releaseWindow() override;
    void connectManagers() override;
    void windowAttached() override;
    void windowClosing() override;
    void announce() override;
    QString name() const override;

    QAction *action() const { return m_action.data(); }
    QDockWidget *dockWidget() const { return m_dock.data(); }
    ZoteroViewWidget *viewer() const;

public slots:
    void updateButtons() override;
    void showHideZoteroViewer();
    void handleSettings();

private:
    QPointer<QAction> m_action;
    QPointer<QDockWidget> m_dock;
    QPointer<ZoteroViewWidget> m_viewer;
};

} // namespace Velto::ZoteroMan
