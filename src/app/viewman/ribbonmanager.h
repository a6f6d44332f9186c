#pragma once

#include "app/container/plainmanager.h"

namespace Velto::RibbonMan {

// Holds the ribbon's place among the window's managers; it offers no command, menu or tool bar.
class RibbonManager : public VeltoBase::PlainManager
{
    Q_OBJECT

public:
    RibbonManager(int managerId, VeltoBase::Container *container);
    ~RibbonManager() override;
};

} // namespace Velto::RibbonMan
