#pragma once

#include "foundation/kernel/singleton.h"

#include <QImage>
#include <QObject>
#include <QPointer>

namespace Velto::RealCameraMan {

class Camera;
class RealCameraManager;

// Owns the one camera window of the program and hands each photo to the camera manager that last
// opened the window.
class RealCameraManagerSingleton : public QObject, public Util::SingletonOf<RealCameraManagerSingleton>
{
    Q_OBJECT
    friend class Util::SingletonOf<RealCameraManagerSingleton>;

public:
    ~RealCameraManagerSingleton() override;

    // The camera window, made on first request.
    Camera *camera();
    // The window when it exists; never makes one.
    Camera *existingCamera() const { return m_camera.data(); }
    // The manager whose view receives the next photos.
    void setPhotoTarget(RealCameraManager *manager);
    RealCameraManager *photoTarget() const { return m_target.data(); }

    void cleanUp() override;

signals:
    // Every photo the window takes, as it comes.
    void imageCaptured(const QImage &image);

private slots:
    void deliverPhoto(const QImage &image);

private:
    RealCameraManagerSingleton() = default;

    QPointer<Camera> m_camera;
    QPointer<RealCameraManager> m_target;
};

} // namespace Velto::RealCameraMan
