/*
 * Links a camera view to its window's camera manager for focus tracking and for menu entries. The
 * manager is known here only as a QObject looked up by id, so the menu requests go through Qt's
 * meta-object system.
 */
#include "app/views/cameraview.h"

#include "app/container/container.h"
#include "app/views/managerfocus.h"

#include <QMenu>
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

void CameraView::addCameraMenuEntries(QMenu *menu, bool readOnly)
{
    // Looked up anew for each menu; a destroyed container and an absent manager both give null,
    // and the menu stays as it was.
    if (QObject *manager = m_container ? m_container->managerObject(CameraViewManagerId) : nullptr)
        QMetaObject::invokeMethod(manager, "addContextMenuEntries", Qt::DirectConnection,
            Q_ARG(Velto::CameraMan::CameraView *, this), Q_ARG(QMenu *, menu), Q_ARG(bool, readOnly));
}

void CameraView::addCameraPieMenuItems(UIUtil::PieMenu *menu, bool readOnly)
{
    if (QObject *manager = m_container ? m_container->managerObject(CameraViewManagerId) : nullptr)
        QMetaObject::invokeMethod(manager, "addPieMenuEntries", Qt::DirectConnection,
            Q_ARG(Velto::CameraMan::CameraView *, this), Q_ARG(Velto::UIUtil::PieMenu *, menu),
            Q_ARG(bool, readOnly));
}
} // namespace Velto::CameraMan
