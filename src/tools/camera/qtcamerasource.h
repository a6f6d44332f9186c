#pragma once

#include "tools/camera/camerasource.h"

#include <QPointer>

class QCameraViewfinder;

namespace Velto::RealCameraMan {

// The system's default camera through Qt Multimedia. Without a camera it makes nothing and reports
// itself unavailable.
class QtCameraSource : public CameraSource
{
    Q_OBJECT

public:
    explicit QtCameraSource(QWidget *window);
    ~QtCameraSource() override;

    bool isAvailable() const override;
    QWidget *pictureWidget() const override;
    void start() override;
    void stop() override;
    QCamera::LockStatus lockStatus() const override;
    void searchAndLock() override;
    void unlock() override;
    QCamera::CaptureModes captureMode() const override;
    void setExposureCompensation(qreal value) override;
    qreal exposureCompensation() const override;
    void capture() override;
    QString errorString() const override;

private:
    QPointer<QCamera> m_camera;
    QPointer<QCameraImageCapture> m_capture;
    QPointer<QCameraViewfinder> m_viewfinder;
};

} // namespace Velto::RealCameraMan
