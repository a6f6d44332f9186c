/*
 * Builds a container ready for use; createManagers() must run first, since initManagers() connects
 * the managers it made.
 */
#include "main/container/containerfactoryimpl.h"

#include "main/container/containerimpl.h"

namespace Velto::VeltoApp {

VeltoBase::Container *ContainerFactoryImpl::create()
{
    auto *container = new ContainerImpl;
    container->createManagers();
    container->initManagers();
    return container;
}

} // namespace Velto::VeltoApp
