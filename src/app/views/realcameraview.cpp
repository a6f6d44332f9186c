/*
 * Passes a view's frame and focus widget to the container's manager with id 24. The container is
 * held by a guarded pointer, so a call after its deletion reaches no manager.
 */
#include "app/views/realcameraview.h"

#include "app/container/container.h"
#include "app/views/managerfocus.h"

#include <QWidget>

namespace Velto::RealCameraMan {

namespace {
constexpr int RealCameraViewManagerId = 24;
}

RealCameraView::RealCameraView(VeltoBase::Container *container)
    : m_container(container)
{ }

RealCameraView::~RealCameraView() = default;

void RealCameraView::trackFocus(QWidget *frame, QWidget *focusWidget, bool flag)
{
    VeltoApp::trackManagerFocus(m_container, RealCameraViewManagerId, frame, focusWidget, flag);
}

} // namespace Velto::RealCameraMan
