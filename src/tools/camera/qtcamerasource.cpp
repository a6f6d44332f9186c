/*
 * Wraps Qt Multimedia's default camera behind the CameraSource interface and holds the factory
 * that decides which source a window gets. create() asks the installed factory first and otherwise
 * makes a QtCameraSource. The constructor either builds camera, still capture and viewfinder
 * together or leaves all three pointers null. The methods go by those pointers, so a source
 * without a camera ignores commands and answers questions with neutral values. Results travel back
 * as signals passed on from the Qt objects.
 */
#include "tools/camera/qtcamerasource.h"

#include <QCameraExposure>
#include <QCameraInfo>
#include <QCameraViewfinder>

namespace Velto::RealCameraMan {

namespace {

// The static is built at the first call, so setFactory() works however early it runs.
CameraSource::Factory &installedFactory()
{
    static CameraSource::Factory factory;
    return factory;
}

} // namespace

CameraSource::CameraSource(QObject *parent)
    : QObject(parent)
{ }

CameraSource::~CameraSource() = default;

CameraSource::Factory CameraSource::setFactory(Factory factory)
{
    // Copied out before the slot is overwritten, so that a caller can put the former factory back
    // later.
    Factory previous = installedFactory();
    installedFactory() = std::move(factory);
    return previous;
}

CameraSource *CameraSource::create(QWidget *window)
{
    // An empty std::function tests false, which is how an empty factory leads to the
    // QtCameraSource below.
    if (const Factory &factory = installedFactory())
        return factory(window);
    return new QtCameraSource(window);
}

QtCameraSource::QtCameraSource(QWidget *window)
    : CameraSource(window)
{
    if (QCameraInfo::availableCameras().isEmpty())
        return;
    const QCameraInfo info = QCameraInfo::defaultCamera();
    m_camera = info.isNull() ? new QCamera(this) : new QCamera(info, this);
    if (!m_camera->isAvailable()) {
        // Deleting the object turns the QPointer null, so isAvailable() returns false and later
        // calls pass the camera by.
        delete m_camera.data();
        return;
    }
    m_capture = new QCameraImageCapture(m_camera, this);
    // A child of the window, not of this source: the window may delete it first, and the QPointer
    // then turns null.
    m_viewfinder = new QCameraViewfinder(window);
    m_camera->setViewfinder(m_viewfinder.data());
    m_camera->setCaptureMode(QCamera::CaptureStillImage);
    connect(m_camera, &QCamera::stateChanged, this, &CameraSource::stateChanged);
    connect(m_camera, qOverload<QCamera::LockStatus, QCamera::LockChangeReason>(&QCamera::lockStatusChanged),
        this, &CameraSource::lockStatusChanged);
    // The signal carries no details; a listener gets the text from errorString().
    connect(m_camera, &QCamera::errorOccurred, this, [this] { emit cameraError(); });
    connect(
        m_capture, &QCameraImageCapture::readyForCaptureChanged, this, &CameraSource::readyForCaptureChanged);
    connect(m_capture, &QCameraImageCapture::imageCaptured, this, &CameraSource::imageCaptured);
    connect(m_capture, &QCameraImageCapture::imageSaved, this, &CameraSource::imageSaved);
    connect(m_capture,
        qOverload<int, QCameraImageCapture::Error, const QString &>(&QCameraImageCapture::error), this,
        &CameraSource::captureError);
}

QtCameraSource::~QtCameraSource()
{
    // The camera still exists here, because child objects are deleted after this body, in
    // QObject's destructor.
    if (m_camera)
        m_camera->stop();
}

bool QtCameraSource::isAvailable() const
{
    return m_camera && m_capture;
}

QWidget *QtCameraSource::pictureWidget() const
{
    return m_viewfinder.data();
}

void QtCameraSource::start()
{
    if (m_camera)
        m_camera->start();
}

void QtCameraSource::stop()
{
    if (m_camera)
        m_camera->stop();
}

QCamera::LockStatus QtCameraSource::lockStatus() const
{
    return m_camera ? m_camera->lockStatus() : QCamera::Unlocked;
}

void QtCameraSource::searchAndLock()
{
    if (m_camera)
        m_camera->searchAndLock();
}

void QtCameraSource::unlock()
{
    if (m_camera)
        m_camera->unlock();
}

QCamera::CaptureModes QtCameraSource::captureMode() const
{
    return m_camera ? m_camera->captureMode() : QCamera::CaptureViewfinder;
}

void QtCameraSource::setExposureCompensation(qreal value)
{
    // Without a camera or an exposure object the value is dropped, and exposureCompensation() then
    // reports 0.0.
    if (m_camera && m_camera->exposure())
        m_camera->exposure()->setExposureCompensation(value);
}

qreal QtCameraSource::exposureCompensation() const
{
    return m_camera && m_camera->exposure() ? m_camera->exposure()->exposureCompensation() : 0.0;
}

void QtCameraSource::capture()
{
    // An empty name lets the back end choose where the picture file goes.
    if (m_capture)
        m_capture->capture(QString());
}

QString QtCameraSource::errorString() const
{
    return m_camera ? m_camera->errorString() : QString();
}

} // namespace Velto::RealCameraMan
