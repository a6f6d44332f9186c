#include "app/container/containerfactory.h"

namespace Velto::VeltoBase {

ContainerFactory::~ContainerFactory() = default;

} // namespace Velto::VeltoBase
