#include "app/views/refview.h"

#include "app/container/container.h"
#include "app/views/managerfocus.h"

#include <QWidget>

namespace Velto::RefMan {

namespace {
constexpr int RefViewManagerId = 11;
}

RefView::RefView(VeltoBase::Container *container)
    : m_container(container)
{ }

RefView::~RefView() = default;

void RefView::trackFocus(QWidget *frame, QWidget *focusWidget, bool flag)
{
    VeltoApp::trackManagerFocus(m_container, RefViewManagerId, frame, focusWidget, flag);
}

} // namespace Velto::RefMan
