#pragma once

#include <QCamera>
#include <QCameraImageCapture>
#include <QComboBox>
#include <QMainWindow>
#include <QPointer>
#include <QToolButton>

namespace Velto::RealCameraMan {

class CameraSource;

// The camera window: the camera's picture, its focus lock, exposure and a button that takes a still
// photo. Each photo leaves as imageCaptured. One window serves the whole program
// (RealCameraManagerSingleton). A close during a capture waits until the capture has ended.
class Camera : public QMainWindow
{
    Q_OBJECT

public:
    Camera();
    ~Camera() override;

    CameraSource *source() const { return m_source.data(); }
    QWidget *pictureWidget() const { return m_pictureWidget.data(); }
    QToolButton *lockButton() const { return m_lockButton.data(); }
    QToolButton *optionsButton() const { return m_optionsButton.data(); }
    QToolButton *captureButton() const { return m_captureButton.data(); }
    QComboBox *exposureBox() const { return m_exposureBox.data(); }
    bool isCapturing() const { return m_capturing; }
    bool isCloseRequested() const { return m_closeRequested; }

    // Told in the status bar when a photo found no view to take it.
    void showPhotoRefused();

signals:
    void imageCaptured(const QImage &image);
    void imageOptions();

public slots:
    void startCamera();
    void stopCamera();
    void toggleLock();
    void takeImage();
    void displayCaptureError(int requestId, QCameraImageCapture::Error error, const QString &errorString);
    void displayCameraError();
    // index 0 is the lowest step; each step is half a stop, the middle one none.
    void setExposureCompensation(int index);
    void processCapturedImage(int requestId, const QImage &image);
    void updateLockStatus(QCamera::LockStatus status, QCamera::LockChangeReason reason);
    void readyForCapture(bool ready);
    void imageSaved(int requestId, const QString &fileName);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool hasCamera() const;
    void endCapture();

    QPointer<CameraSource> m_source;
    QPointer<QToolButton> m_lockButton;
    QPointer<QToolButton> m_optionsButton;
    QPointer<QToolButton> m_captureButton;
    QPointer<QWidget> m_pictureWidget;
    QPointer<QComboBox> m_exposureBox;
    bool m_capturing = false;
    bool m_closeRequested = false;
};

} // namespace Velto::RealCameraMan
