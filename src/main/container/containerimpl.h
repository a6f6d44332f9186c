#pragma once

#include "app/container/container.h"

#include <QPointer>

#include <array>

namespace Velto::VeltoBase {
class Manager;
}

namespace Velto::VeltoApp {

// The container of a document window with its thirty managers, created in a fixed order and
// initialised once all exist. Broadcasts visit the live managers in id order (0 to 29). The container
// has no parent: once its window has released it, it deletes itself (and so its managers) through the
// event loop.
class ContainerImpl : public VeltoBase::Container
{
    Q_OBJECT

public:
    static constexpr int managerCount = 30;

    ContainerImpl();
    // Deletes the live managers in id order.
    ~ContainerImpl() override;

    QMainWindow *docWindow() const override;
    QMainWindow *mainWindow() const override;
    // Stores the window and tells every manager (windowAttached).
    void setDocWindow(QMainWindow *window) override;

    // Makes the thirty managers, announcing each one first; under a splash screen the announcements
    // are shown there.
    void createManagers() override;
    // Each manager announces itself, then all are connected to each other.
    void initManagers() override;
    // Phases 0 to 3, every manager through a phase before any sees the next. Nothing without a window.
    void setupActions(QMainWindow *window) override;
    void windowClosing() override;
    // Releases every manager, then schedules the container's deletion.
    void releaseWindow() override;
    void notifyManagedViewActivated(QObject *view) override;
    void notifyManagedViewDeactivated(QObject *view) override;
    // Managers' messages go to the window's status bar; the window's updateButtons() (when it has
    // the signal) reaches every manager.
    void attachMainWindow(QMainWindow *window) override;

    // The manager of the id, or null when it is out of range or was deleted.
    VeltoBase::Manager *manager(int managerId) const;
    QObject *managerObject(int managerId) const override;

signals:
    void message(const QString &text, int milliseconds);

protected:
    // Makes the manager of the id and fills its typed pointers.
    virtual VeltoBase::Manager *createManager(int managerId);

private:
    template <class Visit> void forEachLiveManager(Visit visit) const;

    std::array<QPointer<VeltoBase::Manager>, managerCount> m_managers;
    QPointer<QMainWindow> m_docWindow;
};

} // namespace Velto::VeltoApp
