#include "app/views/layerview.h"

#include "app/container/container.h"

namespace Velto::LayerMan {

LayerView::LayerView(VeltoBase::Container *container)
    : m_container(container)
{ }

LayerView::~LayerView() = default;

VeltoBase::Container *LayerView::layerContainer() const
{
    return m_container.data();
}

} // namespace Velto::LayerMan
