#pragma once

#include <QCamera>
#include <QCameraImageCapture>
#include <QImage>
#include <QObject>

#include <functional>

class QWidget;

namespace Velto::RealCameraMan {

// The camera a camera window works with: the picture it shows, its focus lock, exposure and still
// captures. The window makes it through the installed factory, so that tests can give it a camera
// of their own; the program's factory wraps the system's default camera.
class CameraSource : public QObject
{
    Q_OBJECT

public:
    // Makes the source of a window; `window` becomes the parent of the source and of its picture
    // widget.
    using Factory = std::function<CameraSource *(QWidget *window)>;

    explicit CameraSource(QObject *parent);
    ~CameraSource() override;

    // The installed factory; the previous one is returned. An empty factory installs the program's.
    static Factory setFactory(Factory factory);
    static CameraSource *create(QWidget *window);

    // False when there is no camera: the window then shows why and offers nothing.
    virtual bool isAvailable() const = 0;
    // The widget that shows the camera's picture; null when there is none.
    virtual QWidget *pictureWidget() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual QCamera::LockStatus lockStatus() const = 0;
    virtual void searchAndLock() = 0;
    virtual void unlock() = 0;
    virtual QCamera::CaptureModes captureMode() const = 0;
    virtual void setExposureCompensation(qreal value) = 0;
    virtual qreal exposureCompensation() const = 0;
    // Starts a still capture; the picture arrives by imageCaptured, the end by imageSaved or
    // captureError.
    virtual void capture() = 0;
    virtual QString errorString() const = 0;

signals:
    void imageCaptured(int requestId, const QImage &image);
    void imageSaved(int requestId, const QString &fileName);
    void captureError(int requestId, QCameraImageCapture::Error error, const QString &errorString);
    void cameraError();
    void lockStatusChanged(QCamera::LockStatus status, QCamera::LockChangeReason reason);
    void stateChanged(QCamera::State state);
    void readyForCaptureChanged(bool ready);
};

} // namespace Velto::RealCameraMan
