/*
 * Tests the camera window and the manager that opens it, with no camera device needed. init()
 * installs a factory that gives a new Camera a FakeSource, and tests steer the window through that
 * fake and read back what was asked of it. CameraWindow builds the application side: a container,
 * a menu, a tool bar, a manager and a view that can refuse photos. A photo runs from the fake's
 * capture() through the Camera to the manager, and from there to the view that opened the camera.
 * The camera window is shared through a singleton, so cleanup() deletes it between tests.
 */
#include "../app/windowcontainer.h"
#include "app/container/windowplaces.h"
#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "app/views/realcameraview.h"
#include "document/core/docguard.h"
#include "document/core/documentobj.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "foundation/settings/variabledef.h"
#include "foundation/settingssandbox.h"
#include "icons/icondatabase.h"
#include "icons/pixmapdatabase.h"
#include "tools/camera/camera.h"
#include "tools/camera/camerasource.h"
#include "tools/camera/realcameramanager.h"
#include "tools/camera/realcameramanagersingleton.h"
#include "tools/camera/realcameraoptionssettingscontainer.h"
#include "widgets/dialogscript.h"
#include "widgets/namedpixmap.h"
#include "widgets/piemenu/piemenu.h"
#include "widgets/piemenu/piemenuaction.h"

#include <QAction>
#include <QApplication>
#include <QCameraInfo>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

using Velto::FeatureMan::FeatureManager;
using Velto::RealCameraMan::Camera;
using Velto::RealCameraMan::CameraSource;
using Velto::RealCameraMan::RealCameraManager;
using Velto::RealCameraMan::RealCameraManagerSingleton;
using Velto::RealCameraMan::RealCameraView;
using Velto::UIUtil::DialogScript;
using Velto::VeltoBase::AppEnv;

namespace {

// main() hands the address of this to the sandbox runner, and initTestCase() reads it, so it has
// to live outside both.
QByteArray sandboxTmp;

// A camera without a device: it records what the window asks of it, and a capture delivers a
// picture of the size the test chose, then reports it saved, unless the test holds it back.
class FakeSource : public CameraSource
{
public:
    // The label is a child of the camera window, so the window deletes it and the fake needs no
    // destructor.
    explicit FakeSource(QWidget *window)
        : CameraSource(window)
        , picture(new QLabel(window))
    { }

    bool isAvailable() const override { return true; }
    QWidget *pictureWidget() const override { return picture; }
    void start() override { ++starts; }
    void stop() override { ++stops; }
    QCamera::LockStatus lockStatus() const override { return status; }
    void searchAndLock() override { calls << "lock"; }
    void unlock() override { calls << "unlock"; }
    QCamera::CaptureModes captureMode() const override { return mode; }
    void setExposureCompensation(qreal value) override { exposure = value; }
    qreal exposureCompensation() const override { return exposure; }
    // The counter goes up before the hold is looked at, so a held capture already has its number
    // when the test later calls finishCapture().
    void capture() override
    {
        ++captures;
        if (holdCapture)
            return;
        finishCapture();
    }
    QString errorString() const override { return QStringLiteral("The camera went away."); }

    // Ends the latest capture, either straight from capture() or later from a test that held it.
    // Both signals carry the same number, the picture first and the saved file second. The path is
    // only reported; nothing is written there.
    void finishCapture()
    {
        // Huge photos in one bit a pixel, so the test stays small.
        const bool huge = qint64(photoSize.width()) * photoSize.height() > 1000000;
        // A photo of 16384 by 4097 has 67,125,248 pixels: about 268 MB at four bytes each, but
        // about 8 MB at one bit. A photo of 16385 by 1 stays in RGB32, because the choice depends
        // on the area and not on the longer side.
        QImage image(photoSize, huge ? QImage::Format_Mono : QImage::Format_RGB32);
        // A new QImage has uninitialised pixels, so they are set before the image is handed out.
        image.fill(0);
        emit imageCaptured(captures, image);
        emit imageSaved(captures, QStringLiteral("/tmp/photo.jpg"));
    }

    QLabel *picture;
    QCamera::LockStatus status = QCamera::Unlocked;
    QCamera::CaptureModes mode = QCamera::CaptureStillImage;
    QStringList calls;
    qreal exposure = 0;
    int starts = 0;
    int stops = 0;
    int captures = 0;
    bool holdCapture = false;
    QSize photoSize { 32, 24 };
};

// The cast is unchecked, so call this only for a Camera made while the factory from init() is
// installed. A test that removes the factory must not use it.
FakeSource *fakeOf(Camera *camera)
{
    return static_cast<FakeSource *>(camera->source());
}

// A view that takes photos while `accepting`.
class PhotoView : public QWidget, public RealCameraView
{
public:
    // The widget has no parent, so whoever creates the view must delete it. CameraWindow does so
    // through a unique_ptr, which also lets a test drop the view early.
    explicit PhotoView(Velto::VeltoBase::Container *container)
        : RealCameraView(container)
    { }
    bool canAddImage() override { return accepting; }
    void addImage(const QImage &image) override { photos << image; }

    bool accepting = true;
    QList<QImage> photos;
};

// Starts again from the master set on each call, so an earlier override does not linger. Feature
// 73 decides whether the manager makes a camera action at all, and feature 77 stays on in both
// cases.
void setCameraFeatures(bool on)
{
    Velto::FeatureMan::Features features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    features.setFeature(73, on);
    features.setFeature(77, true);
    FeatureManager::overrideFeatures(features);
}

// A window with its camera manager set up and one view that can take photos.
struct CameraWindow
{
    // Members are destroyed in reverse order: the view and the manager go first, while the menu,
    // tool bar, window and container they were set up with still exist. Keep this order when
    // adding members.
    WindowContainer container;
    QMainWindow window;
    QMenu tools;
    QToolBar bar;
    std::unique_ptr<RealCameraManager> manager;
    std::unique_ptr<PhotoView> view;

    // Does by hand what the application does for a document window: attach the window, create the
    // manager, register it with the container, then set up its actions. No view has the focus
    // afterwards, so the action starts out disabled.
    CameraWindow()
    {
        container.setDocWindow(&window);
        // The manager asks these two functions where its action belongs. Menu id 3 gives the tools
        // menu and ToolBarTools gives the tool bar; other places give null. They capture this
        // object, so they are installed only for the set-up and removed before the constructor
        // ends.
        Velto::VeltoBase::setWindowPlaces([this](Velto::VeltoBase::Container *, int id,
                                              QMainWindow *) { return id == 3 ? &tools : nullptr; },
            [this](Velto::VeltoBase::Container *, int key, QMainWindow *) {
                return key == Velto::Global::Enums::ToolBarTools ? &bar : nullptr;
            });
        manager = std::make_unique<RealCameraManager>(RealCameraManager::managerId, &container);
        container.realCameraManager = manager.get();
        manager->windowAttached();
        // Set-up is split into phases, so all four, 0 to 3, are run in order.
        for (int phase = 0; phase < 4; ++phase)
            manager->setupActions(phase, &window);
        Velto::VeltoBase::setWindowPlaces(nullptr, nullptr);
        view = std::make_unique<PhotoView>(&container);
    }

    void focusView()
    {
        // The slot is called by name. invokeMethod returns false if no slot matches the name and
        // argument type, so a renamed slot fails here instead of silently leaving the view without
        // focus.
        QVERIFY(
            QMetaObject::invokeMethod(manager.get(), "onObjectFocusActivated", Q_ARG(QObject *, view.get())));
    }
};

// Delivers one key event synchronously, so its effects can be checked as soon as this returns.
// Pass `accepted` to learn whether the widget claimed the key.
void sendKey(QWidget *widget, QEvent::Type type, int key, bool autoRepeat, bool *accepted = nullptr)
{
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    // Key events are created as accepted. Clearing the flag first means that a true result comes
    // from the widget's own handling.
    event.setAccepted(false);
    QApplication::sendEvent(widget, &event);
    if (accepted)
        *accepted = event.isAccepted();
}

} // namespace

// QtTest runs init() before and cleanup() after each test function, and the _data slots supply the
// rows for the tests they are named after.
class TestCamera : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void controlsAndResize();
    void cameraKeys();
    void closeDuringCaptureWaitsForThePicture();
    void errorsAreShownInTheirBoxes();
    void withoutACameraNothingIsOffered();
    void actionFollowsTheFocusedView();
    void photoGoesToTheViewThatOpenedTheCamera();
    void refusedPhotosAreReported_data();
    void refusedPhotosAreReported();
    void pieMenuItemComesFirst();
    void optionsAnnounceTheirChanges();
};

// Runs once, before the tests. TMPDIR is set first so that temporary paths looked up later fall
// inside the sandbox. The feature manager, the option definitions and the application environment
// follow, and the icon databases come last.
void TestCamera::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    Velto::OptionsUI::registerVariableDefs();
    Velto::RealCameraOptionsUI::registerRealCameraOptions();
    AppEnv::instance();
    Velto::IconDB::PixmapDatabaseImpl::create(2015);
    // The lookup dereferences the pixmap database instance, which the line above has just created.
    Velto::UIUtil::setNamedPixmapLookup(
        [](const QString &name) { return Velto::IconDB::PixmapDatabaseImpl::Instance()->pixmap(name); });
    Velto::IconDB::IconDatabase::create(Velto::Global::Enums::IconSizeNormal, 2015);
}

void TestCamera::init()
{
    setCameraFeatures(true);
    // The lambda is called for each new Camera, so two cameras never share a fake or its counters.
    CameraSource::setFactory([](QWidget *window) { return new FakeSource(window); });
}

// Runs after a failed test too, so a camera left open by an early return does not leak into the
// next one. Deleting a null pointer is harmless for tests that never opened the shared window.
void TestCamera::cleanup()
{
    // Each test starts without a camera window.
    delete RealCameraManagerSingleton::instance()->existingCamera();
    CameraSource::setFactory(nullptr);
}

void TestCamera::controlsAndResize()
{
    Camera camera;
    FakeSource *source = fakeOf(&camera);
    QVERIFY(camera.windowFlags() & Qt::Tool);
    QVERIFY(!camera.lockButton()->icon().isNull());
    QVERIFY(!camera.optionsButton()->icon().isNull());
    QCOMPARE(camera.pictureWidget(), source->picture);

    // The fake never changes its own status, so the test sets it between steps. Unlocked asks for
    // a lock, while Searching and Locked both ask for an unlock: a second click during the search
    // cancels it.
    QTest::mouseClick(camera.lockButton(), Qt::LeftButton);
    source->status = QCamera::Searching;
    QTest::mouseClick(camera.lockButton(), Qt::LeftButton);
    source->status = QCamera::Locked;
    camera.toggleLock();
    QCOMPARE(source->calls, QStringList({ "lock", "unlock", "unlock" }));

    // An argument of -2 must reach the source as -1.0, and entry 4 of the box as +1.0.
    camera.setExposureCompensation(-2);
    QCOMPARE(source->exposure, -1.0);
    camera.exposureBox()->setCurrentIndex(4);
    // setCurrentIndex() does not emit activated(), which Qt keeps for the user's own choice, so
    // the test emits it.
    emit camera.exposureBox()->activated(4);
    QCOMPARE(source->exposure, 1.0);

    camera.show();
    QCOMPARE(source->starts, 1);
    // The odd size pins down the rounding. Half of 641 by 481 is 320 by 240 in whole numbers, and
    // centring gives (641 - 320) / 2 = 160 and (481 - 240) / 2 = 120.
    camera.resize(641, 481);
    QApplication::processEvents();
    QCOMPARE(camera.pictureWidget()->geometry(), QRect(160, 120, 320, 240));
    camera.close();
    QCOMPARE(source->stops, 1);
}

// The focus key locks while it is held down, and the camera key takes a photo. A held key sends
// auto-repeat events, which must not repeat either action.
void TestCamera::cameraKeys()
{
    Camera camera;
    FakeSource *source = fakeOf(&camera);
    bool accepted = false;
    sendKey(&camera, QEvent::KeyPress, Qt::Key_CameraFocus, false, &accepted);
    QVERIFY(accepted);
    // Of the five focus events only the first press and the last release count. The fake still
    // reports Unlocked at the release, so a handler that merely toggled would record a second
    // "lock" there.
    sendKey(&camera, QEvent::KeyPress, Qt::Key_CameraFocus, true);
    sendKey(&camera, QEvent::KeyPress, Qt::Key_CameraFocus, true);
    sendKey(&camera, QEvent::KeyRelease, Qt::Key_CameraFocus, true);
    sendKey(&camera, QEvent::KeyRelease, Qt::Key_CameraFocus, false);
    QCOMPARE(source->calls, QStringList({ "lock", "unlock" }));

    QSignalSpy photos(&camera, &Camera::imageCaptured);
    sendKey(&camera, QEvent::KeyPress, Qt::Key_Camera, false, &accepted);
    QVERIFY(accepted);
    // The fake delivers the picture inside capture(), so the spy has it without running the event
    // loop.
    QCOMPARE(photos.size(), 1);
    sendKey(&camera, QEvent::KeyPress, Qt::Key_Camera, true);
    QCOMPARE(photos.size(), 1);
    // In video mode the key takes nothing but is still the camera's.
    source->mode = QCamera::CaptureVideo;
    sendKey(&camera, QEvent::KeyPress, Qt::Key_Camera, false, &accepted);
    QVERIFY(accepted);
    // Still the one photo from the first press: neither the repeat nor the press in video mode
    // reached the source.
    QCOMPARE(source->captures, 1);
}

void TestCamera::closeDuringCaptureWaitsForThePicture()
{
    Camera camera;
    FakeSource *source = fakeOf(&camera);
    // Keeps the capture open until finishCapture() is called below, which is the state this test
    // is about.
    source->holdCapture = true;
    camera.show();
    QSignalSpy photos(&camera, &Camera::imageCaptured);
    QTest::mouseClick(camera.captureButton(), Qt::LeftButton);
    QVERIFY(camera.isCapturing());
    // A second request while one runs is not a second photo.
    camera.takeImage();
    QCOMPARE(source->captures, 1);
    // While a capture runs, close() is refused but remembered. The window stays visible and
    // disabled, so the user can't start anything else before the picture arrives.
    QVERIFY(!camera.close());
    QVERIFY(camera.isVisible());
    QVERIFY(!camera.isEnabled());
    QVERIFY(camera.isCloseRequested());
    // The picture still goes out through imageCaptured, and then the remembered close is carried
    // out without another call to close().
    source->finishCapture();
    QCOMPARE(photos.size(), 1);
    QVERIFY(!camera.isVisible());
    QVERIFY(!camera.isCapturing());
    // Shown again, it works as before.
    camera.show();
    QVERIFY(camera.isEnabled());
    QVERIFY(camera.close());
}

// A capture is left running with a close already requested, so the test also shows that an error
// ends the capture just as a picture would.
void TestCamera::errorsAreShownInTheirBoxes()
{
    Camera camera;
    FakeSource *source = fakeOf(&camera);
    source->holdCapture = true;
    camera.show();
    camera.takeImage();
    QVERIFY(!camera.close());
    DialogScript script;
    // Two answers are queued before the errors are emitted, one for each of the two message boxes
    // expected below.
    script.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    // Number 1 is that of the first and only capture. The text of this box comes with the signal,
    // whereas cameraError() carries none and its box shows the source's errorString().
    emit source->captureError(1, QCameraImageCapture::ResourceError, QStringLiteral("No room left."));
    emit source->cameraError();
    QCOMPARE(script.messageBoxes().size(), 2);
    QCOMPARE(script.messageBoxes().at(0).title, QString("Image Capture Error"));
    QCOMPARE(script.messageBoxes().at(0).text, QString("No room left."));
    QCOMPARE(script.messageBoxes().at(0).icon, QMessageBox::Warning);
    QCOMPARE(script.messageBoxes().at(1).title, QString("Camera error"));
    QCOMPARE(script.messageBoxes().at(1).text, QString("The camera went away."));
    // The failed capture ends, and the close it held back goes through.
    QVERIFY(!camera.isCapturing());
    QVERIFY(!camera.isVisible());
}

void TestCamera::withoutACameraNothingIsOffered()
{
    // The program's own source, on a machine without a camera device.
    CameraSource::setFactory(nullptr);
    // With the real source the outcome depends on the machine, so the test is skipped where a
    // device exists.
    if (!QCameraInfo::availableCameras().isEmpty())
        QSKIP("this machine has a camera");
    Camera camera;
    QCOMPARE(camera.statusBar()->currentMessage(), QString("No camera found."));
    QVERIFY(!camera.lockButton()->isEnabled());
    QVERIFY(!camera.optionsButton()->isEnabled());
    QVERIFY(!camera.captureButton()->isEnabled());
    QSignalSpy photos(&camera, &Camera::imageCaptured);
    bool accepted = false;
    // The camera key is accepted even here, although there is nothing to take a photo with.
    sendKey(&camera, QEvent::KeyPress, Qt::Key_Camera, false, &accepted);
    QVERIFY(accepted);
    // These calls bypass the disabled buttons, so the window itself has to ignore them; a capture
    // begun here would have no source to end it.
    camera.takeImage();
    camera.toggleLock();
    QVERIFY(photos.isEmpty());
    QVERIFY(!camera.isCapturing());
}

void TestCamera::actionFollowsTheFocusedView()
{
    CameraWindow window;
    QAction *action = window.manager->cameraAction();
    QVERIFY(action);
    QCOMPARE(action->text(), QString("C&amera"));
    QCOMPARE(action->whatsThis(), QString("Open camera control to take a photo with the built-in camera."));
    QVERIFY(window.tools.actions().contains(action));
    QVERIFY(window.bar.actions().contains(action));
    // Without a focused view there is nowhere to put a photo.
    QVERIFY(!action->isEnabled());

    window.focusView();
    QVERIFY(action->isEnabled());
    window.view->accepting = false;
    // Changing `accepting` notifies nobody, so the manager has to be told to ask the view again.
    window.manager->updateButtons();
    QVERIFY(!action->isEnabled());
    window.view->accepting = true;
    window.manager->updateButtons();
    QVERIFY(action->isEnabled());

    // Another manager's lock on the document disables the action and refuses photos.
    Velto::Document::DocumentObj document;
    // The guard finds its document through this resolver. It refers to the local document above,
    // so it is removed again further down, before that document goes out of scope.
    Velto::DocLib::DocGuard::setCurrentDocumentResolver(
        [&document](QObject *) -> Velto::DocLib::Doc * { return &document; });
    Velto::DocLib::DocGuard other(&window.container, QStringLiteral("OtherManager"));
    // Opens the camera before the document is locked, which makes this view the one that
    // handleImageCaptured() delivers to.
    action->trigger();
    QVERIFY(other.lockDoc());
    // The test passes on the news of the lock itself, with the name of the manager that holds it;
    // docUnlocked() below is its counterpart.
    window.manager->docLocked(QStringLiteral("OtherManager"));
    QVERIFY(!action->isEnabled());
    const QImage photo(4, 4, QImage::Format_RGB32);
    QVERIFY(!window.manager->handleImageCaptured(photo));
    QVERIFY(other.unlockDoc());
    window.manager->docUnlocked(QStringLiteral("OtherManager"));
    QVERIFY(action->isEnabled());
    QVERIFY(window.manager->handleImageCaptured(photo));
    // The same photo was offered twice. A count of one shows that the refusal under the lock added
    // nothing.
    QCOMPARE(window.view->photos.size(), 1);
    // The shared window was opened by the earlier trigger. Unless it is removed here, the check
    // for no camera further down would find this one.
    delete RealCameraManagerSingleton::instance()->existingCamera();
    Velto::DocLib::DocGuard::setCurrentDocumentResolver(nullptr);

    // Without a focused view the action opens nothing.
    QVERIFY(QMetaObject::invokeMethod(
        window.manager.get(), "onObjectFocusDeactivated", Q_ARG(QObject *, window.view.get())));
    action->trigger();
    QVERIFY(!RealCameraManagerSingleton::instance()->existingCamera());

    // The features must change before the next CameraWindow is built, because its constructor sets
    // up the actions.
    setCameraFeatures(false);
    CameraWindow without;
    QVERIFY(!without.manager->cameraAction());
    QVERIFY(without.tools.actions().isEmpty());
}

// Both views have the focus in their own windows, and the second got it last. What decides the
// target is whose action opened the camera, not the latest focus.
void TestCamera::photoGoesToTheViewThatOpenedTheCamera()
{
    CameraWindow first;
    CameraWindow second;
    first.focusView();
    second.focusView();
    first.manager->cameraAction()->trigger();
    Camera *camera = RealCameraManagerSingleton::instance()->existingCamera();
    QVERIFY(camera);
    QVERIFY(camera->isVisible());
    QTest::mouseClick(camera->captureButton(), Qt::LeftButton);
    QCOMPARE(first.view->photos.size(), 1);
    QCOMPARE(second.view->photos.size(), 0);

    // The second window opens the same camera window; its photos go there only.
    second.manager->cameraAction()->trigger();
    // The same pointer as before: the window is reused and only the receiver of its photos
    // changes.
    QCOMPARE(RealCameraManagerSingleton::instance()->existingCamera(), camera);
    camera->takeImage();
    // The first view keeps its one photo, so the second photo was not delivered to both.
    QCOMPARE(first.view->photos.size(), 1);
    QCOMPARE(second.view->photos.size(), 1);
    QCOMPARE(second.view->photos.at(0).size(), QSize(32, 24));
    QVERIFY(camera->statusBar()->currentMessage().isEmpty());
}

void TestCamera::refusedPhotosAreReported_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("viewAccepts");
    QTest::addColumn<bool>("viewAlive");
    QTest::addColumn<bool>("added");
    QTest::newRow("taken") << QSize(32, 24) << true << true << true;
    QTest::newRow("view no longer takes photos") << QSize(32, 24) << false << true << false;
    QTest::newRow("view gone") << QSize(32, 24) << true << false << false;
    // This photo has just 16385 pixels, so only its width can be the reason to refuse it. The next
    // row is one pixel narrower but has 67,125,248 pixels, 16384 more than 4096 rows would give.
    QTest::newRow("too wide") << QSize(16385, 1) << true << true << false;
    QTest::newRow("too many pixels") << QSize(16384, 4097) << true << true << false;
}

// Opens the camera with a willing view, then changes one condition before the photo is taken. A
// photo that can't be delivered must leave a message in the camera's status bar and not vanish
// silently.
void TestCamera::refusedPhotosAreReported()
{
    QFETCH(QSize, size);
    QFETCH(bool, viewAccepts);
    QFETCH(bool, viewAlive);
    QFETCH(bool, added);
    CameraWindow window;
    window.focusView();
    window.manager->cameraAction()->trigger();
    Camera *camera = RealCameraManagerSingleton::instance()->existingCamera();
    QVERIFY(camera);
    // The fake exists only once the action has created the camera, so the size can't be set
    // earlier. The view's refusal also has to wait until now, since the action is meant for a view
    // that takes photos.
    fakeOf(camera)->photoSize = size;
    window.view->accepting = viewAccepts;
    // Destroys the view while the camera is still open, so the manager must notice that its
    // receiver is gone. From here on window.view is null, hence the condition before the photo
    // count below.
    if (!viewAlive)
        window.view.reset();
    camera->takeImage();
    if (viewAlive)
        QCOMPARE(window.view->photos.size(), added ? 1 : 0);
    QCOMPARE(
        camera->statusBar()->currentMessage(), added ? QString() : QString("The photo could not be added."));
}

// Whether the item is added depends on the last argument and on the view: true adds nothing, false
// adds one item, and a view that refuses photos gets none.
void TestCamera::pieMenuItemComesFirst()
{
    CameraWindow window;
    Velto::UIUtil::PieMenu menu(QStringLiteral("pie"));
    menu.insertItem(QStringLiteral("other"), &menu, SLOT(hide()));
    window.manager->addPieMenuItems(window.view.get(), &menu, true);
    QCOMPARE(menu.count(), 1);
    window.manager->addPieMenuItems(window.view.get(), &menu, false);
    QCOMPARE(menu.count(), 2);
    window.view->accepting = false;
    window.manager->addPieMenuItems(window.view.get(), &menu, false);
    QCOMPARE(menu.count(), 2);
    window.view->accepting = true;
    // The item is at index 0 although "other" was inserted before it.
    auto *item = qobject_cast<Velto::UIUtil::PieMenuAction *>(menu.itemAt(0));
    QVERIFY(item);
    QVERIFY(!item->icon().isNull());
    window.focusView();
    // Choosing the item must open the shared camera window, just as the action does.
    emit item->activated();
    QVERIFY(RealCameraManagerSingleton::instance()->existingCamera());
}

void TestCamera::optionsAnnounceTheirChanges()
{
    using Velto::RealCameraOptionsUI::RealCameraOptionsSettingsContainer;
    using Velto::RealCameraOptionsUI::RealCameraOptionsSignaller;
    // The camera options live in container 25.
    auto *options = AppEnv::instance()->settingsContainer<RealCameraOptionsSettingsContainer>(25);
    QVERIFY(options);
    QCOMPARE(RealCameraOptionsSettingsContainer::keys().size(), 11);
    // The last visited folder is listed among the camera's keys but is stored in the general
    // options' container.
    QCOMPARE(RealCameraOptionsSettingsContainer::definition("lastvisitedcamerafolder")->containerId(),
        Velto::OptionsUI::optionsContainerId);
    RealCameraOptionsSignaller *signaller = options->signaller();
    QVERIFY(signaller);
    QSignalSpy sizes(signaller, &RealCameraOptionsSignaller::realCameraFileIconSizeChanged);
    QSignalSpy shown(signaller, &RealCameraOptionsSignaller::showRealCameraerChanged);
    // Writes go through AppEnv and not through the signaller, so the spies show that a stored
    // change finds its own way there, with the new value as the argument.
    AppEnv::instance()->setValue(*RealCameraOptionsSettingsContainer::definition("camerafileiconsize"), 64);
    AppEnv::instance()->setValue(
        *RealCameraOptionsSettingsContainer::definition("camerashowclipartviewer"), true);
    QCOMPARE(sizes.size(), 1);
    QCOMPARE(sizes.at(0).at(0).toInt(), 64);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).at(0).toBool(), true);
    // Another container's change of the same name is not the camera's.
    signaller->handleVariableChanged(17, QStringLiteral("camerafileiconsize"));
    QCOMPARE(sizes.size(), 1);
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestCamera>(argc, argv, &sandboxTmp);
}

#include "tst_camera.moc"
