#pragma once

namespace Velto::VeltoBase {

class Container;

// Makes the container of each new document window.
class ContainerFactory
{
public:
    virtual ~ContainerFactory();
    // A new container without parent, its managers created and initialised. It lives until its
    // window has released it.
    virtual Container *create() = 0;
};

} // namespace Velto::VeltoBase
