/*
 * Forwards attaching and announcing to Manager, answers name() with the string given at
 * construction and leaves the remaining steps empty.
 */
#include "app/container/plainmanager.h"

namespace Velto::VeltoBase {

PlainManager::PlainManager(int managerId, Container *container, const QString &name)
    : Manager(managerId, container)
    , m_name(name)
{ }

PlainManager::~PlainManager() = default;

// Both arguments are ignored, so a deriving manager that adds actions has nothing to call here.
void PlainManager::setupActions(int, QMainWindow *)
{ }

void PlainManager::releaseWindow()
{ }

void PlainManager::connectManagers()
{ }

void PlainManager::windowAttached()
{
    Manager::windowAttached();
}

void PlainManager::windowClosing()
{ }

void PlainManager::announce()
{
    Manager::announce();
}

QString PlainManager::name() const
{
    return m_name;
}

void PlainManager::updateButtons()
{ }

} // namespace Velto::VeltoBase
