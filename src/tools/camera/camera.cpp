/*
 * Builds a tool window around a CameraSource: buttons and camera keys call into the source, and
 * its signals come back to the slots here. takeImage marks a capture as running, and only
 * endCapture clears that mark, reached through imageSaved or displayCaptureError. The captured
 * image is passed on separately and does not end the capture. Showing the window starts the camera
 * and hiding it stops it. Calls to the source are guarded by hasCamera, so the window also works
 * as a plain notice when no camera is available.
 */
#include "tools/camera/camera.h"

#include "icons/icondatabase.h"
#include "tools/camera/camerasource.h"
#include "widgets/messageboxes.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Velto::RealCameraMan {

namespace {

// Exposure steps offered: -1 to +1 stop in half stops, the middle one without correction.
constexpr int exposureSteps = 5;
constexpr int exposureMiddle = 2;

QIcon cameraIcon(const char *name)
{
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    // Without an icon database the buttons get an empty icon; their tool tips still name them.
    return icons ? icons->icon(QLatin1String(name)) : QIcon();
}

} // namespace

Camera::Camera()
    : QMainWindow(nullptr, Qt::Tool)
{
    setWindowTitle(tr("Camera"));
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    auto *row = new QHBoxLayout;
    layout->addLayout(row);
    layout->addStretch();
    setCentralWidget(central);

    m_lockButton = new QToolButton(this);
    m_lockButton->setIcon(cameraIcon("playback"));
    m_lockButton->setToolTip(tr("Focus"));
    connect(m_lockButton, &QToolButton::clicked, this, &Camera::toggleLock);
    m_optionsButton = new QToolButton(this);
    m_optionsButton->setIcon(cameraIcon("optionswrench"));
    m_optionsButton->setToolTip(tr("Options"));
    connect(m_optionsButton, &QToolButton::clicked, this, &Camera::imageOptions);
    m_captureButton = new QToolButton(this);
    m_captureButton->setIcon(cameraIcon("camera"));
    m_captureButton->setText(tr("Take Photo"));
    m_captureButton->setToolTip(tr("Take Photo"));
    connect(m_captureButton, &QToolButton::clicked, this, &Camera::takeImage);
    m_exposureBox = new QComboBox(this);
    m_exposureBox->setToolTip(tr("Exposure compensation"));
    // Index 0 becomes "-1.0", index 2 "0.0" and index 4 "1.0".
    for (int i = 0; i < exposureSteps; ++i)
        m_exposureBox->addItem(QString::number((i - exposureMiddle) * 0.5, 'f', 1));
    m_exposureBox->setCurrentIndex(exposureMiddle);
    // activated is sent only for a choice by the user, not for setCurrentIndex. The box index is
    // shifted so that the middle entry becomes 0: choosing index 4 passes 2, which
    // setExposureCompensation turns into 1.0.
    connect(m_exposureBox, qOverload<int>(&QComboBox::activated), this,
        [this](int index) { setExposureCompensation(index - exposureMiddle); });
    row->addWidget(m_lockButton);
    row->addWidget(m_optionsButton);
    row->addWidget(m_captureButton);
    row->addWidget(m_exposureBox);
    row->addStretch();

    m_source = CameraSource::create(this);
    // A source can exist and still be unavailable. In that case no signals are connected and the
    // controls are switched off.
    if (hasCamera()) {
        m_pictureWidget = m_source->pictureWidget();
        connect(m_source, &CameraSource::imageCaptured, this, &Camera::processCapturedImage);
        connect(m_source, &CameraSource::imageSaved, this, &Camera::imageSaved);
        connect(m_source, &CameraSource::captureError, this, &Camera::displayCaptureError);
        connect(m_source, &CameraSource::cameraError, this, &Camera::displayCameraError);
        connect(m_source, &CameraSource::lockStatusChanged, this, &Camera::updateLockStatus);
        connect(m_source, &CameraSource::readyForCaptureChanged, this, &Camera::readyForCapture);
    } else {
        auto *none = new QLabel(tr("No camera found."), this);
        none->setAlignment(Qt::AlignCenter);
        m_pictureWidget = none;
        statusBar()->showMessage(tr("No camera found."));
        m_lockButton->setEnabled(false);
        m_optionsButton->setEnabled(false);
        m_captureButton->setEnabled(false);
        m_exposureBox->setEnabled(false);
    }
    // The picture is placed by hand in resizeEvent, in the window's coordinates, so it must be a
    // direct child of the window and not part of the layout.
    if (m_pictureWidget && m_pictureWidget->parentWidget() != this)
        m_pictureWidget->setParent(this);
    resize(640, 480);
}

Camera::~Camera() = default;

bool Camera::hasCamera() const
{
    return m_source && m_source->isAvailable();
}

void Camera::showPhotoRefused()
{
    statusBar()->showMessage(tr("The photo could not be added."));
}

void Camera::startCamera()
{
    if (hasCamera())
        m_source->start();
}

void Camera::stopCamera()
{
    if (hasCamera())
        m_source->stop();
}

void Camera::toggleLock()
{
    if (!hasCamera())
        return;
    switch (m_source->lockStatus()) {
    case QCamera::Unlocked:
        m_source->searchAndLock();
        break;
    // A search still under way is cancelled in the same way as a finished lock is released.
    case QCamera::Searching:
    case QCamera::Locked:
        m_source->unlock();
        break;
    }
}

void Camera::takeImage()
{
    // One capture at a time: the window waits for its end before it may close.
    if (!hasCamera() || m_capturing)
        return;
    // Set before capture is called, so that an end reported during that call is not overwritten
    // afterwards.
    m_capturing = true;
    m_source->capture();
}

// m_capturing must be false before close is called, or closeEvent would refuse again. The window
// is enabled first because closeEvent disabled it, and it would otherwise still be disabled when
// next shown.
void Camera::endCapture()
{
    m_capturing = false;
    if (m_closeRequested) {
        m_closeRequested = false;
        setEnabled(true);
        close();
    }
}

void Camera::displayCaptureError(int, QCameraImageCapture::Error, const QString &errorString)
{
    // The warning comes before endCapture, which may close the window that is its parent.
    UIUtil::warningMessage(this, tr("Image Capture Error"), errorString, QMessageBox::Ok);
    endCapture();
}

void Camera::displayCameraError()
{
    if (hasCamera())
        UIUtil::warningMessage(this, tr("Camera error"), m_source->errorString(), QMessageBox::Ok);
}

// The value counts half stops from the middle and may be negative: the exposure box sends -2 to 2,
// giving -1.0 to 1.0, and 0 means no correction.
void Camera::setExposureCompensation(int index)
{
    if (hasCamera())
        m_source->setExposureCompensation(index * 0.5);
}

void Camera::processCapturedImage(int, const QImage &image)
{
    statusBar()->clearMessage();
    emit imageCaptured(image);
}

void Camera::updateLockStatus(QCamera::LockStatus status, QCamera::LockChangeReason)
{
    // Searching and locked both offer "Unlock", matching what toggleLock does in those states.
    if (m_lockButton)
        m_lockButton->setToolTip(status == QCamera::Unlocked ? tr("Focus") : tr("Unlock"));
}

void Camera::readyForCapture(bool ready)
{
    if (m_captureButton)
        m_captureButton->setEnabled(ready && hasCamera());
}

void Camera::imageSaved(int, const QString &)
{
    endCapture();
}

void Camera::keyPressEvent(QKeyEvent *event)
{
    // Holding a key sends repeated presses; dropping them keeps one press to one focus search or
    // one photo.
    if (event->isAutoRepeat())
        return;
    switch (event->key()) {
    case Qt::Key_CameraFocus:
        if (hasCamera())
            m_source->searchAndLock();
        event->accept();
        break;
    case Qt::Key_Camera:
        // The capture mode is a set of flags, so the still image bit is tested instead of
        // comparing for equality.
        if (hasCamera() && (m_source->captureMode() & QCamera::CaptureStillImage))
            takeImage();
        event->accept();
        break;
    default:
        QMainWindow::keyPressEvent(event);
    }
}

void Camera::keyReleaseEvent(QKeyEvent *event)
{
    if (event->isAutoRepeat())
        return;
    // Together with keyPressEvent this holds the focus lock for as long as the focus key is down.
    if (event->key() == Qt::Key_CameraFocus) {
        if (hasCamera())
            m_source->unlock();
        event->accept();
        return;
    }
    QMainWindow::keyReleaseEvent(event);
}

void Camera::resizeEvent(QResizeEvent *event)
{
    if (m_pictureWidget) {
        const QSize size = event->size();
        // Half the window's size and centred: a window of 640 by 480 gives a picture of 320 by 240
        // at 160, 120. raise keeps it above the central widget.
        m_pictureWidget->resize(size.width() / 2, size.height() / 2);
        m_pictureWidget->move(size.width() / 4, size.height() / 4);
        m_pictureWidget->raise();
    }
    QMainWindow::resizeEvent(event);
}

void Camera::closeEvent(QCloseEvent *event)
{
    if (m_capturing) {
        // Disabled so that nothing more can be started while the close is pending; endCapture
        // enables the window again and repeats the close.
        setEnabled(false);
        m_closeRequested = true;
        event->ignore();
        return;
    }
    event->accept();
}

void Camera::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    startCamera();
}

void Camera::hideEvent(QHideEvent *event)
{
    // The device is free for other programs while the window is closed.
    stopCamera();
    QMainWindow::hideEvent(event);
}

} // namespace Velto::RealCameraMan
