#pragma once

#include "app/container/manager.h"

namespace Velto::VeltoBase {

// A manager without actions of its own: it sends its messages to the window, announces itself and
// does nothing at the other steps of the protocol. Managers that need only a few steps derive from it.
class PlainManager : public Manager
{
    Q_OBJECT

public:
    PlainManager(int managerId, Container *container, const QString &name);
    ~PlainManager() override;

    void setupActions(int phase, QMainWindow *window) override;
    void releaseWindow() override;
    void connectManagers() override;
    void windowAttached() override;
    void windowClosing() override;
    void announce() override;
    QString name() const override;

public slots:
    void updateButtons() override;

private:
    QString m_name;
};

} // namespace Velto::VeltoBase
