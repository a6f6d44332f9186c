/*
 * Connects a view to the container's manager with id 10. The frame and focus widget go to
 * trackManagerFocus() with that id, and after the container is deleted the call has no effect.
 */
#include "app/views/ideastatusview.h"

#include "app/container/container.h"
#include "app/views/managerfocus.h"

#include <QWidget>

namespace Velto::IdeaStatusMan {

namespace {
constexpr int IdeaStatusViewManagerId = 10;
}

IdeaStatusView::IdeaStatusView(VeltoBase::Container *container)
    : m_container(container)
{ }

IdeaStatusView::~IdeaStatusView() = default;

void IdeaStatusView::trackFocus(QWidget *frame, QWidget *focusWidget, bool flag)
{
    VeltoApp::trackManagerFocus(m_container, IdeaStatusViewManagerId, frame, focusWidget, flag);
}

} // namespace Velto::IdeaStatusMan
