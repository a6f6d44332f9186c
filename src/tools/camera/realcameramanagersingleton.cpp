/*
 * Makes the camera window on demand, keeps it for later requests, and passes its photos to the
 * manager set by setPhotoTarget().
 */
#include "tools/camera/realcameramanagersingleton.h"

#include "tools/camera/camera.h"
#include "tools/camera/realcameramanager.h"

namespace Velto::RealCameraMan {

RealCameraManagerSingleton::~RealCameraManagerSingleton()
{
    // The window has no parent, so it is deleted here; if it is already gone, the pointer is null
    // and nothing happens.
    delete m_camera.data();
}

Camera *RealCameraManagerSingleton::camera()
{
    if (!m_camera) {
        m_camera = new Camera;
        connect(m_camera, &Camera::imageCaptured, this, &RealCameraManagerSingleton::deliverPhoto);
    }
    return m_camera;
}

void RealCameraManagerSingleton::setPhotoTarget(RealCameraManager *manager)
{
    m_target = manager;
}

void RealCameraManagerSingleton::deliverPhoto(const QImage &image)
{
    emit imageCaptured(image);
    // One photo, one idea: only the window that opened the camera gets it.
    const bool added = m_target && m_target->handleImageCaptured(image);
    // Tested again, because receivers of the signal may have deleted the window.
    if (!added && m_camera)
        m_camera->showPhotoRefused();
}

void RealCameraManagerSingleton::cleanUp()
{
    if (m_camera)
        m_camera->close();
}

} // namespace Velto::RealCameraMan
