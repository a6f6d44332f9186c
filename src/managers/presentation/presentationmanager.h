#pragma once

#include "app/container/manager.h"
#include "document/core/docguard.h"

#include <QAction>
#include <QDockWidget>
#include <QPointer>

namespace Velto::PresentationMan {

class PresentationControl;

// The presenter of a document window: the checkable "P&resenter" action starts a presentation of the
// whole window when checked and stops it when unchecked, so the action's check state is the running
// state. The window's one control panel, in the "Presentation Control" dock, is made at the first
// start and kept for later ones.
class PresentationManager : public VeltoBase::Manager, public DocLib::DocGuard
{
    Q_OBJECT

public:
    static constexpr int presenterFeature = 62;
    static constexpr int toolsMenuId = 3;

    PresentationManager(int managerId, VeltoBase::Container *container);
    ~PresentationManager() override;

    void setupActions(int phase, QMainWindow *window) override;
    void releaseWindow() override { }
    void connectManagers() override;
    void windowAttached() override;
    void windowClosing() override { }
    void announce() override;
    QString name() const override;

    QAction *presenterAction() const { return m_action; }
    PresentationControl *control() const;
    QDockWidget *dockWindow() const { return m_dock; }

public slots:
    void updateButtons() override;
    void docLocked(const QString &owner);
    void docUnlocked(const QString &owner);
    void togglePresentation(bool on);
    // Unchecks the action, which ends the presentation.
    void stopPresentation();

private:
    bool createControl();
    void uncheck();

    QPointer<QAction> m_action;
    QPointer<PresentationControl> m_control;
    QPointer<QDockWidget> m_dock;
};

} // namespace Velto::PresentationMan
