#pragma once

#include "app/container/plainmanager.h"

namespace Velto::ViewMan {

// Turns the focus changes of the window's managed views into broadcasts to every manager of the
// window: managedViewDeactivated with the view that lost the focus, managedViewActivated with the
// one that gained it. The switchers deactivate before they activate, so the managers always hear
// of the old view first. Focus on anything else (a tool button, a field) sends nothing.
class ViewManager : public VeltoBase::PlainManager
{
    Q_OBJECT

public:
    ViewManager(int managerId, VeltoBase::Container *container);
    ~ViewManager() override;

protected slots:
    void onObjectFocusActivated(QObject *object) override;
    void onObjectFocusDeactivated(QObject *object) override;
};

} // namespace Velto::ViewMan
