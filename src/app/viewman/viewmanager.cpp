/*
 * Passes focus changes on to the container, but only for objects that are also a ManagedFocusView.
 * The base class handles each change first, whatever the object is.
 */
#include "app/viewman/viewmanager.h"

#include "app/container/container.h"
#include "app/viewman/managedfocusview.h"

namespace Velto::ViewMan {

namespace {

bool isManagedView(QObject *object)
{
    // ManagedFocusView is not a QObject, so qobject_cast cannot find it; dynamic_cast crosses over
    // to it from the object's QObject side.
    return object && dynamic_cast<ManagedFocusView *>(object);
}

} // namespace

ViewManager::ViewManager(int managerId, VeltoBase::Container *container)
    : VeltoBase::PlainManager(managerId, container, tr("ViewManager"))
{ }

ViewManager::~ViewManager() = default;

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
    // Cuts every connection from the view to this manager before the others are told.
    disconnect(object, nullptr, this, nullptr);
    if (container())
        container()->notifyManagedViewDeactivated(object);
}

} // namespace Velto::ViewMan
