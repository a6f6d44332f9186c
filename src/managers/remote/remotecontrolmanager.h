#pragma once

#include "app/container/manager.h"

#include <QAction>
#include <QPointer>

namespace Velto::RemoteControlMan {

class RemoteControlView;

// The remote-control manager of a document window: the "Remote Control" action of the Tools menu and
// tool bar, shown while the general option "enableremotecontrol" is on. The program has no
// remote-control connection, so the action does nothing; the manager follows a focused
// RemoteControlView all the same, for views that will take part.
class RemoteControlManager : public VeltoBase::Manager
{
    Q_OBJECT

public:
    static constexpr int masterFeature = 69;
    static constexpr int toolsMenuId = 3;

    RemoteControlManager(int managerId, VeltoBase::Container *container);
    ~RemoteControlManager() override;

    void setupActions(int phase, QMainWindow *window) override;
    void releaseWindow() override;
    void connectManagers() override;
    void windowAttached() override;
    void windowClosing() override;
    void announce() override;
    QString name() const override;
    void focusObjectChanged(QObject *object) override;

    // Null without the feature.
    QAction *remoteControlAction() const { return m_action; }
    // The followed view; null when none is focused or it is gone.
    RemoteControlView *trackedView() const;

public slots:
    // The action stays enabled whatever the view says.
    void updateButtons() override;
    // No remote-control connection exists: nothing happens.
    void launchRemoteControl();

protected slots:
    void onObjectFocusActivated(QObject *object) override;
    void onObjectFocusDeactivated(QObject *object) override;

private:
    void release(QObject *object);

    QPointer<QObject> m_tracked;
    QPointer<QAction> m_action;
};

} // namespace Velto::RemoteControlMan
