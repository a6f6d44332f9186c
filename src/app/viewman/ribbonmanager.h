#pragma once

#include "app/container/manager.h"

namespace Velto::RibbonMan {

// Holds the ribbon's place among the window's managers; it offers no command, menu or tool bar.
class RibbonManager : public VeltoBase::Manager
{
    Q_OBJECT

public:
    RibbonManager(int managerId, VeltoBase::Container *container);
    ~RibbonManager() override;

    void setupActions(int phase, QMainWindow *window) override;
    void releaseWindow() override;
    void connectManagers() override;
    void windowAttached() override;
    void windowClosing() override;
    void announce() override;
    QString name() const override;

public slots:
    void updateButtons() override;
};

} // namespace Velto::RibbonMan
