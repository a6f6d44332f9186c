#pragma once

#include "app/container/containerfactory.h"

namespace Velto::VeltoApp {

// Makes a ContainerImpl with its managers created and initialised.
class ContainerFactoryImpl : public VeltoBase::ContainerFactory
{
public:
    VeltoBase::Container *create() override;
};

} // namespace Velto::VeltoApp
