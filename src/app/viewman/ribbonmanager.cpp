#include "app/viewman/ribbonmanager.h"

namespace Velto::RibbonMan {

RibbonManager::RibbonManager(int managerId, VeltoBase::Container *container)
    : VeltoBase::Manager(managerId, container)
{ }

RibbonManager::~RibbonManager() = default;

void RibbonManager::setupActions(int, QMainWindow *)
{ }

void RibbonManager::releaseWindow()
{ }

void RibbonManager::connectManagers()
{ }

void RibbonManager::windowAttached()
{
    VeltoBase::Manager::windowAttached();
}

void RibbonManager::windowClosing()
{ }

void RibbonManager::announce()
{
    VeltoBase::Manager::announce();
}

QString RibbonManager::name() const
{
    return tr("RibbonManager");
}

void RibbonManager::updateButtons()
{ }

} // namespace Velto::RibbonMan
