/*
 * Holds the process-wide factory as a plain pointer, without owning it.
 */
#include "app/container/containerfactory.h"

namespace Velto::VeltoBase {

namespace {

ContainerFactory *installedFactory = nullptr;

} // namespace

ContainerFactory::~ContainerFactory()
{
    // Destroying a factory that is not the installed one leaves the installed one in place.
    if (installedFactory == this)
        installedFactory = nullptr;
}

void ContainerFactory::install(ContainerFactory *factory)
{
    installedFactory = factory;
}

ContainerFactory *ContainerFactory::installed()
{
    return installedFactory;
}

} // namespace Velto::VeltoBase
