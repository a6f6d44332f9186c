/*
 * Forwards a view's focus tracking to the container's manager with id 9. The guarded pointer turns
 * null with the container, and the call then does nothing.
 */
#include "app/views/findview.h"

#include "app/container/container.h"
#include "app/views/managerfocus.h"

#include <QWidget>

namespace Velto::FindMan {

namespace {
constexpr int FindViewManagerId = 9;
}

FindView::FindView(VeltoBase::Container *container)
    : m_container(container)
{ }

FindView::~FindView() = default;

void FindView::trackFocus(QWidget *frame, QWidget *focusWidget, bool flag)
{
    VeltoApp::trackManagerFocus(m_container, FindViewManagerId, frame, focusWidget, flag);
}

} // namespace Velto::FindMan
