#pragma once

#include "app/container/manager.h"

namespace Velto::VeltoApp {

// Stands in for a feature manager whose module is not built yet: it has the manager's id, name and
// announcement and the bodies every manager shares, and does nothing else. Each feature module
// replaces its stand-in when it lands.
class PlaceholderManager : public VeltoBase::Manager
{
    Q_OBJECT

public:
    enum Trait
    {
        // Hears the document manager's lock announcements.
        GuardsDocuments = 0x1,
        // Sends its messages to the document window; the others bring their own connection.
        SendsMessagesToWindow = 0x2,
    };

    PlaceholderManager(int managerId, VeltoBase::Container *container, const QString &name, int traits);
    ~PlaceholderManager() override;

    void setupActions(int phase, QMainWindow *window) override;
    void releaseWindow() override;
    void connectManagers() override;
    void windowAttached() override;
    void windowClosing() override;
    void announce() override;
    QString name() const override;

public slots:
    void updateButtons() override;
    void docLocked(const QString &name);
    void docUnlocked(const QString &name);

private:
    QString m_name;
    int m_traits;
};

} // namespace Velto::VeltoApp
