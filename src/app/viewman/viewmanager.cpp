#include "app/viewman/viewmanager.h"

#include "app/container/container.h"
#include "app/viewman/managedfocusview.h"

namespace Velto::ViewMan {

namespace {

bool isManagedView(QObject *object)
{
    return object && dynamic_cast<ManagedFocusView *>(object);
}

} // namespace

ViewManager::ViewManager(int managerId, VeltoBase::Container *container)
    : VeltoBase::Manager(managerId, container)
{ }

ViewManager::~ViewManager() = default;

void ViewManager::setupActions(int, QMainWindow *)
{ }

void ViewManager::releaseWindow()
{ }

void ViewManager::connectManagers()
{ }

void ViewManager::windowAttached()
{
    VeltoBase::Manager::windowAttached();
}

void ViewManager::windowClosing()
{ }

void ViewManager::announce()
{
    VeltoBase::Manager::announce();
}

QString ViewManager::name() const
{
    return tr("ViewManager");
}

void ViewManager::updateButtons()
{ }

void ViewManager::onObjectFocusActivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusActivated(object);
    if (isManagedView(object) && container())
        container()->notifyManagedViewActivated(object);
}

void ViewManager::onObjectFocusDeactivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusDeactivated(object);
    if (!isManagedView(object))
        return;
    disconnect(object, nullptr, this, nullptr);
    if (container())
        container()->notifyManagedViewDeactivated(object);
}

} // namespace Velto::ViewMan
