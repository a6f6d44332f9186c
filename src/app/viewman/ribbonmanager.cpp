/*
 * Hands the manager's id, container and translated name to PlainManager and adds no behaviour.
 */
#include "app/viewman/ribbonmanager.h"

namespace Velto::RibbonMan {

RibbonManager::RibbonManager(int managerId, VeltoBase::Container *container)
    : VeltoBase::PlainManager(managerId, container, tr("RibbonManager"))
{ }

RibbonManager::~RibbonManager() = default;

} // namespace Velto::RibbonMan
