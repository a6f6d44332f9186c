/*
 * Checks what the two view interfaces answer when a subclass overrides almost nothing. Each test
 * builds a small subclass with a null constructor argument and calls it through a reference to its
 * base, so the base's own defaults, or the overriding signals, are what run. The tests share no
 * state, so their order does not matter.
 */
#include "app/views/cameraview.h"
#include "app/views/editview.h"

#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

using Velto::CameraMan::CameraView;
using Velto::EditMan::EditView;

namespace {

// A camera view that overrides only the four signals, as the implementing views do.
class SignallingCameraView : public QObject, public CameraView
{
    Q_OBJECT

public:
    SignallingCameraView()
        : CameraView(nullptr)
    { }

signals:
    // The bodies come from moc. These override the base functions by signature alone, so a changed
    // parameter type would leave a call through CameraView without an emission.
    void zoomChanged(double zoom);
    void threeDEnabledChanged(bool on);
    void rotChanged(double rotation);
    void tiltChanged(double tilt);
};

class BareEditView : public EditView
{
public:
    BareEditView()
        : EditView(nullptr)
    { }
};

} // namespace

class TestViewInterfaces : public QObject
{
    Q_OBJECT

private slots:
    void cameraDefaults();
    void cameraSignalsAreEmittedThroughTheInterface();
    void editDefaults();
};

void TestViewInterfaces::cameraDefaults()
{
    SignallingCameraView view;
    CameraView &camera = view;
    QCOMPARE(camera.zoom(), 1.0);
    QCOMPARE(camera.maxZoom(), 10.0);
    QCOMPARE(camera.minZoom(), 0.1);
    // QCOMPARE compares doubles with a relative tolerance, which shrinks to nothing at zero: only
    // an exact 0.0 passes here, while 0.1 above may differ by rounding.
    QCOMPARE(camera.rotation(), 0.0);
    QCOMPARE(camera.tilt(), 0.0);
    QCOMPARE(camera.rotationCenter(), QPointF());
    QVERIFY(!camera.canZoom() && !camera.hasZoom() && !camera.canZoomToFit() && !camera.isThreeDEnabled()
        && !camera.canRotate() && !camera.canTilt() && !camera.canAutoRotate() && !camera.isAutoRotating()
        && !camera.canFindRotationCenter());
    // The default setter keeps nothing, so the zoom still reads 1.0 although 3.0 lies within the
    // 0.1 to 10.0 limits.
    camera.setZoom(3.0);
    QCOMPARE(camera.zoom(), 1.0);
    // Without a container these reach no manager.
    camera.trackFocus(nullptr, nullptr);
    camera.addCameraMenuEntries(nullptr, false);
}

void TestViewInterfaces::cameraSignalsAreEmittedThroughTheInterface()
{
    SignallingCameraView view;
    // A spy records only what is emitted after its construction, so all four must exist before the
    // first call below.
    QSignalSpy zoom(&view, &SignallingCameraView::zoomChanged);
    QSignalSpy threeD(&view, &SignallingCameraView::threeDEnabledChanged);
    QSignalSpy rot(&view, &SignallingCameraView::rotChanged);
    QSignalSpy tilt(&view, &SignallingCameraView::tiltChanged);
    CameraView &camera = view;
    camera.zoomChanged(2.5);
    camera.threeDEnabledChanged(true);
    camera.rotChanged(4500.0);
    camera.tiltChanged(-300.0);
    QCOMPARE(zoom.size(), 1);
    // The outer first() is the first recorded emission, the inner one its first argument, held as
    // a QVariant.
    QCOMPARE(zoom.first().first().toDouble(), 2.5);
    QCOMPARE(threeD.first().first().toBool(), true);
    QCOMPARE(rot.first().first().toDouble(), 4500.0);
    QCOMPARE(tilt.first().first().toDouble(), -300.0);
}

void TestViewInterfaces::editDefaults()
{
    BareEditView view;
    EditView &edit = view;
    QVERIFY(!edit.canCopy() && !edit.canPaste() && !edit.canFormatText() && !edit.hasSelection()
        && !edit.canSetListStyle() && !edit.canEditNotes() && !edit.canShowParagraphStructure()
        && !edit.isEntireContentSelected() && !edit.beginFontDialog());
    QCOMPARE(edit.currentFontPointSize(), -1);
    // Only the color member of the returned value is compared.
    QCOMPARE(edit.currentTextColor().color, QColor(Qt::black));
    QCOMPARE(edit.currentTextBackgroundColor().color, QColor(Qt::transparent));
    QCOMPARE(edit.alignment(), Qt::Alignment());
    QCOMPARE(edit.listStyle(), 0);
    QCOMPARE(edit.textVerticalAlignment(), 0);
    QMenu *none = nullptr;
    // Nothing is compared after these calls: returning normally with a null menu is the whole
    // check.
    edit.addEditMenuEntries(none, false);
    edit.addFormatMenuEntries(none, 16, QFont());
}

QTEST_MAIN(TestViewInterfaces)
#include "tst_viewinterfaces.moc"
