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

    // The process-wide factory the window list uses; the caller keeps ownership, null uninstalls.
    static void install(ContainerFactory *factory);
    static ContainerFactory *installed();
};

} // namespace Velto::VeltoBase
