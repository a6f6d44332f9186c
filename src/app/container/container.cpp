/*
 * Gives each container a random id of its own and empty bodies for the window's life cycle, so a
 * derived container overrides just the steps it needs; managerObject() answers null until
 * overridden.
 */
#include "app/container/container.h"

namespace Velto::VeltoBase {

Container::Container(QObject *parent)
    : QObject(parent)
    , m_containerId(QUuid::createUuid())
{ }

Container::~Container() = default;

QObject *Container::managerObject(int) const
{
    return nullptr;
}

void Container::createManagers()
{ }

void Container::setupActions(QMainWindow *)
{ }

void Container::releaseWindow()
{ }

void Container::initManagers()
{ }

void Container::windowClosing()
{ }

void Container::notifyManagedViewActivated(QObject *)
{ }

void Container::notifyManagedViewDeactivated(QObject *)
{ }

void Container::attachMainWindow(QMainWindow *)
{ }

} // namespace Velto::VeltoBase
