#include "app/views/cameraview.h"

#include "app/container/container.h"
#include "app/views/managerfocus.h"

#include <QWidget>

namespace Velto::CameraMan {

namespace {
constexpr int CameraViewManagerId = 7;
}

CameraView::CameraView(VeltoBase::Container *container)
    : m_container(container)
{ }

CameraView::~CameraView() = default;

void CameraView::trackFocus(QWidget *frame, QWidget *focusWidget, bool flag)
{
    VeltoApp::trackManagerFocus(m_container, CameraViewManagerId, frame, focusWidget, flag);
}

void CameraView::addCameraMenuEntries(QMenu *, bool)
{ }

void CameraView::addCameraPieMenuItems(UIUtil::PieMenu *, bool)
{ }
} // namespace Velto::CameraMan
