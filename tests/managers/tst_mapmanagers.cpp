// The map-side managers of a document window: zoom, 3D and the thumb wheels, the animation clock and
// Auto-Rotate, the idea-status button, and the layer commands with their docks. A real DocWindow
// offscreen carries them; small test views stand in where the map's own answers are not the point.
#include "app/container/container.h"
#include "app/container/windowplaces.h"
#include "app/docwindows/docwindow.h"
#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/env/appenv.h"
#include "app/views/animview.h"
#include "app/views/cameraview.h"
#include "app/views/ideastatusview.h"
#include "app/widgetset/animatedaction.h"
#include "app/widgetset/combobox.h"
#include "app/widgetset/ideastatustoolbuttonmenu.h"
#include "docman/documentmanagersingleton.h"
#include "document/core/doccontainer.h"
#include "document/core/docguard.h"
#include "document/ideas/ideanode.h"
#include "document/styles/ideamapstyle.h"
#include "foundation/animation/scheduler.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "foundation/kernel/singleton.h"
#include "main/container/containerfactoryimpl.h"
#include "managers/animation/animationmanager.h"
#include "managers/camera/cameramanager.h"
#include "managers/layers/layerdocks.h"
#include "managers/layers/layermanager.h"
#include "managers/status/ideastatusmanager.h"
#include "widgets/thumbwheel.h"
#include "widgets/toolbuttonmenu.h"

#include "document/livedocument.h"
#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

using Velto::DocWindowMan::DocWindow;
using Velto::DocWindowMan::DocWindowManagerSingleton;
using Velto::FeatureMan::FeatureManager;

namespace {

// main passes the address of this variable to runSandboxedTest, and initTestCase exports its
// content as TMPDIR. The test slots take no arguments, so it has to live at file scope.
QByteArray sandboxTmp;

// One object serves as both camera view and animation view, so focus() can hand it to either
// manager. Its state sits in plain public members: a test changes them directly, and the manager
// learns of it only through a signal or an update call.
class TestCamera : public QObject, public Velto::CameraMan::CameraView, public Velto::AnimMan::AnimView
{
    Q_OBJECT
public:
    explicit TestCamera(Velto::VeltoBase::Container *container)
        : Velto::CameraMan::CameraView(container)
        , Velto::AnimMan::AnimView(container)
    { }
    // Like every view of the program, it does not rotate by itself.
    void setAutoRotating(bool on) override { rotateRequests << on; }
    // Keeps each request in order without acting on it. A test can then tell that the manager
    // asked for rotation, although no rotation ever begins.
    QList<bool> rotateRequests;
    bool canZoom() override { return true; }
    bool hasZoom() override { return true; }
    double zoom() override { return m_zoom; }
    void setZoom(double z) override { m_zoom = z; }
    // Copies fitZoom without emitting zoomChanged, so a test that reads the zoom box afterwards
    // depends on the manager refreshing the box by itself.
    void zoomToFit() override { m_zoom = fitZoom; }
    bool canZoomToFit() override { return true; }
    bool isThreeDEnabled() override { return m_threeD; }
    void setThreeDEnabled(bool on) override { m_threeD = on; }
    bool canRotate() override { return true; }
    bool canTilt() override { return true; }
    // Follows the 3D switch, so m_threeD has to be true before the view gets the focus if
    // Auto-Rotate is to be enabled.
    bool canAutoRotate() override { return m_threeD; }

    double m_zoom = 1.0;
    // Deliberately different from the starting zoom of 1.0 and not one of the fixed entries, so
    // that a fit shows up as 87% in the extra place of the box.
    double fitZoom = 0.87;
    bool m_threeD = false;
signals:
    // The setters above do not emit this. A test that writes m_zoom has to emit it by hand before
    // it looks at the box.
    void zoomChanged(double zoom);
    void selectionChanged();
};

// Feeds the status button a status and a marker source of the test's choosing, and records what
// the button sends back. Recording does not change m_status, so reading and writing can be checked
// apart.
class TestStatusView : public QObject, public Velto::IdeaStatusMan::IdeaStatusView
{
    Q_OBJECT
public:
    TestStatusView(Velto::VeltoBase::Container *container, Velto::Document::IdeaMapStyle *style)
        : Velto::IdeaStatusMan::IdeaStatusView(container)
        , m_style(style)
    { }
    int currentStatus() override { return m_status; }
    void setIdeaStatus(int status) override { given << status; }
    Velto::Document::IdeaMapStyle *statusMarkerSource() override { return m_style; }

    // Zero-based index of the marker shown as current; -1 stands for a selection with mixed
    // statuses.
    int m_status = -1;
    QList<int> given;
    // Borrowed, not owned: the style has to outlive the view, so the test declares it first.
    Velto::Document::IdeaMapStyle *m_style;
signals:
    void selectionChanged();
};

// Makes a view the active one of a manager in two steps: first the general focus slot, then the
// direct activation of the managed view. Both have run by the time this returns, because
// invokeMethod calls the slot directly when sender and receiver share a thread.
void focus(QObject *manager, QObject *view)
{
    QMetaObject::invokeMethod(manager, "onObjectFocusActivated", Q_ARG(QObject *, view));
    // The cast is unchecked, so the first argument has to be a real Manager even though the
    // parameter type admits any QObject.
    static_cast<Velto::VeltoBase::Manager *>(manager)->managedViewActivated(view);
}

// Starts from the full master set and changes two flags before handing the set over. Auto-Rotate
// is switched on whatever the argument says, since its action is needed by the animation test.
// FeatureManager::create has to come first.
void setLayersFeature(bool on)
{
    Velto::FeatureMan::Features features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    features.setFeature(Velto::LayerMan::LayerManager::layersFeature, on);
    features.setFeature(Velto::AnimMan::AnimationManager::autoRotateFeature, true);
    FeatureManager::overrideFeatures(features);
}

} // namespace

// QtTest runs the private slots in the order of declaration, with cleanup after each test and each
// data row. Many tests share the window from openWindow(), so they have to leave its locks and
// zoom usable; tests that count or rename layers open a window of their own and delete it.
class TestMapManagers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void zoomBoxShowsTheViewsZoom_data();
    void zoomBoxShowsTheViewsZoom();
    void zoomBoxChoiceAndFitKeepTheFitEntry();
    void lockOfAnotherManagerDisablesZoomButNotFitOr3D();
    void threeDSwitchesTheWheelsAndTheWheelsKeepTheirRanges();
    void clockRearmsWithTheRestOfThePeriod_data();
    void clockRearmsWithTheRestOfThePeriod();
    void autoRotateOnAViewThatDoesNotRotateReleasesTheLock();
    void statusButtonListsMarkersAndGivesTheChosenStatus();
    void layerCommandsFollowTheLayerCount_data();
    void layerCommandsFollowTheLayerCount();
    void layerMenuAndBoxShowNamesLiterally();
    void contextMenuGetsLayerEntriesOnlyWhenEditable();
    void layersDockDeletesOnlyTheHighlightedRow();

private:
    DocWindow *openWindow();
    // Installed by address in initTestCase, so it is a member and lives as long as the test
    // object.
    Velto::VeltoApp::ContainerFactoryImpl m_factory;
};

// The order matters: temporary directory, features, container factory and lock resolver are all in
// place before startUp, which is the first step that may need them.
void TestMapManagers::initTestCase()
{
    // On Unix, QDir::tempPath reads TMPDIR, so later temporary files go to the sandbox.
    qputenv("TMPDIR", sandboxTmp);
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    setLayersFeature(true);
    Velto::VeltoBase::ContainerFactory::install(&m_factory);
    // Locks work on the document of the container's window, as at program start.
    Velto::DocLib::DocGuard::setCurrentDocumentResolver([](QObject *container) -> Velto::DocLib::Doc * {
        // The resolver gets a bare QObject and narrows it step by step: to a container, then to
        // that container's window seen as a document holder. A wrong type or a missing window
        // gives a null document instead of a crash.
        auto *windows = qobject_cast<Velto::VeltoBase::Container *>(container);
        auto *shown = windows ? dynamic_cast<Velto::DocLib::DocContainer *>(windows->docWindow()) : nullptr;
        return shown ? shown->doc() : nullptr;
    });
    bool shown = true;
    QVERIFY(Velto::DocMan::DocumentManagerSingleton::instance()->startUp(&shown));
}

// Hands out the first open window, or opens one on a LiveDocument when there is none. The caller
// does not own it; cleanupTestCase deletes it at the end.
DocWindow *TestMapManagers::openWindow()
{
    // The entries are QPointers, which turn null when their window is deleted. That is why the
    // first entry is tested as well as the size of the list.
    const auto windows = DocWindowManagerSingleton::instance()->docWindows();
    if (!windows.isEmpty() && windows.first())
        return windows.first();
    DocWindowManagerSingleton::instance()->openDocWindow(new LiveDocument, QString(), nullptr);
    return DocWindowManagerSingleton::instance()->docWindows().first();
}

// The clock test installs a function that refers to one of its local variables. Taking it out
// here, rather than at the end of that test, also covers a check that fails and returns early.
void TestMapManagers::cleanup()
{
    Velto::AnimMan::Scheduler::setClock(nullptr);
}

// Windows go first, then the objects they left to deleteLater, and the singletons last, because
// the window list itself comes from a singleton.
void TestMapManagers::cleanupTestCase()
{
    for (const QPointer<DocWindow> &open : DocWindowManagerSingleton::instance()->docWindows())
        delete open.data();
    // No event loop is running at this point, so the deferred deletions have to be pushed through
    // by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Velto::Util::Singleton::destroyAll();
}

// "listed" says whether the text is one of the seven fixed entries or has to take the extra place.
void TestMapManagers::zoomBoxShowsTheViewsZoom_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("listed");
    QTest::newRow("listed") << 1.5 << "150%" << true;
    // 0.999 is 99.9 percent. The box cuts it to 99% and does not round it to 100%, which would
    // match a fixed entry and hide that the zoom is slightly off.
    QTest::newRow("truncated") << 0.999 << "99%" << false;
    QTest::newRow("smallest") << 0.25 << "25%" << true;
    QTest::newRow("beyond the list") << 3.0 << "300%" << false;
}

// Each row sets the view's zoom, emits the signal and reads the box. The shared window carries the
// box over from row to row, so the count may be 8 or 9 depending on what earlier rows left behind.
void TestMapManagers::zoomBoxShowsTheViewsZoom()
{
    QFETCH(double, zoom);
    QFETCH(QString, text);
    QFETCH(bool, listed);
    DocWindow *window = openWindow();
    Velto::CameraMan::CameraManager *camera = window->container()->cameraManager;
    TestCamera view(window->container());
    focus(camera, &view);
    Velto::VeltoWidgets::ComboBox *box = camera->widgets().zoomBox;
    QVERIFY(box);
    // Listens for the signal of a user's choice. Showing a zoom must not raise it, or a mere
    // display update would come back to the manager as a command.
    QSignalSpy activated(box, qOverload<int>(&Velto::VeltoWidgets::ToolBarChooser::activated));
    view.m_zoom = zoom;
    emit view.zoomChanged(zoom);
    QCOMPARE(box->currentText(), text);
    // Seven fixed entries, at most one extra, and the fit entry last.
    QVERIFY(box->count() == 8 || box->count() == 9);
    QCOMPARE(box->text(box->count() - 1), QString("To Fit"));
    // Indexes 0 to 6 are the fixed entries. With an extra one the count is 9, the fit entry sits
    // at 8 and the odd zoom at 9 - 2 = 7.
    if (listed)
        QVERIFY(box->currentItem() < 7);
    else
        QCOMPARE(box->currentItem(), box->count() - 2);
    QCOMPARE(activated.count(), 0);
    // Back to a listed zoom for the next row; the odd entry may stay.
    view.m_zoom = 1.0;
    emit view.zoomChanged(1.0);
    QCOMPARE(box->currentText(), QString("100%"));
}

// Goes the other way: text from the box becomes a zoom of the view. Percent texts are parsed, so
// "200%" gives 2.0, while the fit entry is recognised by its text and leads to zoomToFit().
void TestMapManagers::zoomBoxChoiceAndFitKeepTheFitEntry()
{
    DocWindow *window = openWindow();
    Velto::CameraMan::CameraManager *camera = window->container()->cameraManager;
    TestCamera view(window->container());
    focus(camera, &view);
    Velto::VeltoWidgets::ComboBox *box = camera->widgets().zoomBox;
    camera->setZoom(QStringLiteral("200%"));
    QCOMPARE(view.m_zoom, 2.0);
    camera->setZoom(QStringLiteral("To Fit"));
    QCOMPARE(view.m_zoom, 0.87);
    // The view emitted nothing, so this shows that the manager reads the zoom back after a fit and
    // refreshes the box.
    QCOMPARE(box->currentText(), QString("87%"));
    QCOMPARE(box->text(box->count() - 1), QString("To Fit"));
    // A second odd zoom takes the same extra place.
    view.fitZoom = 0.5;
    view.m_zoom = 0.66;
    // The zoom was written straight into the view, so the box has to be told to read it again.
    camera->updateZoomCombo();
    QCOMPARE(box->currentText(), QString("66%"));
    // The old odd entry is gone, not kept beside the new one. Without this the list would grow
    // with each odd zoom.
    QCOMPARE(box->findItem(QStringLiteral("87%"), true), -1);
    // Texts the box could not have made do nothing.
    camera->setZoom(QStringLiteral("0%"));
    camera->setZoom(QStringLiteral("abc"));
    // Zero and non-numeric text are both refused, and the last good zoom of 0.66 stays.
    QCOMPARE(view.m_zoom, 0.66);
    QVERIFY(camera->widgets().zoomIn->shortcut() == QKeySequence(QStringLiteral("Ctrl+Up")));
}

// Zoom and wheel commands give way to a lock held under another name; the 3D switch and the fit
// command stay available. The buttons do not follow a lock by themselves here, hence the
// updateButtons() call after each change.
void TestMapManagers::lockOfAnotherManagerDisablesZoomButNotFitOr3D()
{
    DocWindow *window = openWindow();
    Velto::CameraMan::CameraManager *camera = window->container()->cameraManager;
    TestCamera view(window->container());
    focus(camera, &view);
    view.m_threeD = true;
    // m_threeD was set behind the manager's back. Without this refresh the wheels would not yet
    // count as usable.
    camera->updateButtons();
    const Velto::CameraMan::CameraManagerUIWidgets &w = camera->widgets();
    QVERIFY(w.zoomIn->isEnabled() && w.zoomBox->isEnabled() && w.rotateWheel->isEnabled());
    // A second guard under a different name plays the other manager. It reaches this window's
    // document through the resolver installed in initTestCase.
    Velto::DocLib::DocGuard other(window->container(), QStringLiteral("SomeoneElse"));
    QVERIFY(other.lockDoc());
    camera->updateButtons();
    QVERIFY(!w.zoomIn->isEnabled() && !w.zoomOut->isEnabled() && !w.zoomBox->isEnabled());
    QVERIFY(!w.rotateWheel->isEnabled() && !w.tiltWheel->isEnabled());
    QVERIFY(w.threeD->isEnabled() && w.zoomToFit->isEnabled());
    // Other tests use the same window, so the lock has to be given back. The check after it shows
    // that the buttons recover.
    QVERIFY(other.unlockDoc());
    camera->updateButtons();
    QVERIFY(w.zoomIn->isEnabled());
}

// The wheels are enabled only while 3D is on, but their values can still be set from code when
// they are disabled, which the second half relies on.
void TestMapManagers::threeDSwitchesTheWheelsAndTheWheelsKeepTheirRanges()
{
    DocWindow *window = openWindow();
    Velto::CameraMan::CameraManager *camera = window->container()->cameraManager;
    TestCamera view(window->container());
    focus(camera, &view);
    const Velto::CameraMan::CameraManagerUIWidgets &w = camera->widgets();
    camera->enableThreeD(true);
    QVERIFY(view.m_threeD);
    QVERIFY(w.rotateWheel->isEnabled() && w.tiltWheel->isEnabled());
    camera->enableThreeD(false);
    QVERIFY(!view.m_threeD);
    QVERIFY(!w.rotateWheel->isEnabled() && !w.tiltWheel->isEnabled());
    w.rotateWheel->setValue(18000 + 100);
    // Rotation wraps round: 18100 is past the upper end of 18000, and 18100 - 36000 = -17900.
    QCOMPARE(w.rotateWheel->value(), -17900);
    w.tiltWheel->setValue(9000 + 100);
    // Tilt does not wrap but stops at its ends, so 9100 becomes 9000 and -9100 becomes -9000.
    QCOMPARE(w.tiltWheel->value(), 9000);
    w.tiltWheel->setValue(-9000 - 100);
    QCOMPARE(w.tiltWheel->value(), -9000);
}

// The clock aims at one tick every 50 ms, and the timer is set to what the step left of that: a 10
// ms step leaves 40, an instant one leaves the full 50.
void TestMapManagers::clockRearmsWithTheRestOfThePeriod_data()
{
    QTest::addColumn<int>("stepDuration");
    QTest::addColumn<int>("interval");
    // 50 - 70 would be -20, and the overrun is raised to 1. A step of exactly 50 is not raised and
    // gives 0.
    QTest::newRow("slow") << 70 << 1;
    QTest::newRow("quick") << 10 << 40;
    QTest::newRow("exact") << 50 << 0;
    QTest::newRow("instant") << 0 << 50;
}

// Replaces real time with a counter, so the result does not depend on the speed of the machine.
void TestMapManagers::clockRearmsWithTheRestOfThePeriod()
{
    QFETCH(int, stepDuration);
    QFETCH(int, interval);
    DocWindow *window = openWindow();
    Velto::AnimMan::AnimationManager *animation = window->container()->animationManager;
    QVERIFY(animation->scheduler());
    // Each reading of the clock moves it on by one step's duration.
    qint64 now = 1000;
    // With a duration of 70 the readings are 1000, then 1070, so the tick measures a step of 70
    // ms. The expected intervals hold only if the start and end of a step are neighbouring
    // readings.
    Velto::AnimMan::Scheduler::setClock([&now, stepDuration] {
        const qint64 reading = now;
        now += stepDuration;
        return reading;
    });
    // Calls the slot by name and directly, so the timer has its new interval when the next line
    // reads it.
    QMetaObject::invokeMethod(animation, "tick");
    QTimer *timer = animation->tickTimer();
    QVERIFY(timer->isSingleShot());
    // A stopped QTimer keeps its last interval, so the value can be checked even though the timer
    // is not running.
    QCOMPARE(timer->interval(), interval);
    // Nothing is checked and nothing is scheduled: the clock stopped.
    QVERIFY(!timer->isActive());
}

// Switching on Auto-Rotate asks the view to rotate. If the view does not, the manager has to undo
// everything: uncheck the action, unlock the document and leave the clock stopped. Otherwise the
// lock would keep other managers out.
void TestMapManagers::autoRotateOnAViewThatDoesNotRotateReleasesTheLock()
{
    DocWindow *window = openWindow();
    Velto::AnimMan::AnimationManager *animation = window->container()->animationManager;
    QAction *rotate = animation->widgets().autoRotate;
    QVERIFY(rotate);
    QCOMPARE(rotate->objectName(), QString("autorotateaction"));
    TestCamera view(window->container());
    view.m_threeD = true;
    focus(animation, &view);
    QVERIFY(rotate->isEnabled());
    // setChecked emits toggled but not triggered. Request and undo both happen inside this call,
    // so the checks below need no waiting.
    rotate->setChecked(true);
    // Exactly one request: undoing the switch does not send the view a further false.
    QCOMPARE(view.rotateRequests, QList<bool>({ true }));
    QVERIFY(!rotate->isChecked());
    QVERIFY(!animation->isDocLocked());
    QVERIFY(!animation->tickTimer()->isActive());
}

void TestMapManagers::statusButtonListsMarkersAndGivesTheChosenStatus()
{
    DocWindow *window = openWindow();
    Velto::IdeaStatusMan::IdeaStatusManager *status = window->container()->ideaStatusManager;
    QVERIFY(status->button());
    Velto::Document::IdeaMapStyle style(nullptr);
    const QStringList texts = style.ideaStatusMarkerTextList();
    // The test uses entry 2, so there have to be at least three markers.
    QVERIFY(texts.size() >= 3);
    TestStatusView view(window->container(), &style);
    view.m_status = 2;
    focus(status, &view);
    Velto::IdeaStatusMan::IdeaStatusToolButtonMenu *button = status->button();
    // An entry needs both a text and a picture file, so the shorter of the two lists sets the
    // number of entries.
    QCOMPARE(button->entryCount(), qMin(texts.size(), style.ideaStatusMarkerFileNameList().size()));
    QVERIFY(button->isEnabled());
    // The status serves directly as an index into the entries, so status 2 puts the third entry on
    // the button's face.
    QCOMPARE(button->defaultAction(), button->entry(2));
    // Mixed statuses leave the face alone.
    view.m_status = -1;
    emit view.selectionChanged();
    QCOMPARE(button->defaultAction(), button->entry(2));
    button->entry(2)->trigger();
    // One entry only, so showing the current status earlier did not write anything back to the
    // view.
    QCOMPARE(view.given, QList<int>({ 2 }));
    // Without an active view the button is disabled and emptied, so no entry can act on a view
    // that has lost the focus.
    status->managedViewDeactivated(&view);
    QVERIFY(!button->isEnabled());
    QCOMPARE(button->entryCount(), 0);
}

void TestMapManagers::layerCommandsFollowTheLayerCount_data()
{
    QTest::addColumn<int>("added");
    QTest::addColumn<bool>("next");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<int>("current");
    QTest::newRow("one layer") << 0 << false << false << 0;
    // Three added layers make four in all, numbered 0 to 3. The newest becomes current, so there
    // is a previous layer but no next one.
    QTest::newRow("three added") << 3 << false << true << 3;
}

void TestMapManagers::layerCommandsFollowTheLayerCount()
{
    QFETCH(int, added);
    QFETCH(bool, next);
    QFETCH(bool, previous);
    QFETCH(int, current);
    // Opens a window of its own, because the shared one could have any number of layers and the
    // counts below start from one. New windows are appended, so last() finds it.
    DocWindowManagerSingleton::instance()->openDocWindow(new LiveDocument, QString(), nullptr);
    DocWindow *window = DocWindowManagerSingleton::instance()->docWindows().last();
    Velto::LayerMan::LayerManager *layers = window->container()->layerManager;
    // The cast to the LayerView base comes first because that base may lie at a different address
    // from the window itself; the comparison is then between like pointers.
    QCOMPARE(layers->currentLayerView(), static_cast<Velto::LayerMan::LayerView *>(window));
    const int before = window->layerCount();
    QCOMPARE(before, 1);
    for (int i = 0; i < added; ++i)
        layers->widgets().addLayer->trigger();
    QCOMPARE(window->layerCount(), before + added);
    QCOMPARE(window->currentLayer(), current);
    layers->updateButtons();
    QCOMPARE(layers->widgets().nextLayer->isEnabled(), next);
    QCOMPARE(layers->widgets().previousLayer->isEnabled(), previous);
    // Deleting stays enabled even when only one layer exists.
    QVERIFY(layers->widgets().deleteLayer->isEnabled());
    QCOMPARE(layers->widgets().currentLayerBox->count(), window->layerCount());
    QCOMPARE(layers->widgets().currentLayerBox->currentItem(), current);
    // The current-layer bar shows only while there is a layer to switch to.
    QToolBar *layerBar = Velto::VeltoBase::windowToolBar(
        window->container(), Velto::Global::Enums::ToolBarLayer, window);
    QVERIFY(layerBar);
    // isHidden looks at the bar's own state. isVisible would also be false whenever the window
    // itself is not shown.
    QCOMPARE(!layerBar->isHidden(), window->layerCount() >= 2);
    // Out of range from the box: nothing.
    layers->switchToLayer(window->layerCount());
    layers->switchToLayer(-1);
    QCOMPARE(window->currentLayer(), current);
    delete window;
}

// A layer name is user text, so it has to appear in the menu as typed, even with characters that
// have a meaning in Qt menu texts.
void TestMapManagers::layerMenuAndBoxShowNamesLiterally()
{
    DocWindowManagerSingleton::instance()->openDocWindow(new LiveDocument, QString(), nullptr);
    DocWindow *window = DocWindowManagerSingleton::instance()->docWindows().last();
    Velto::LayerMan::LayerManager *layers = window->container()->layerManager;
    layers->addEmptyLayer();
    window->renameLayer(1, QStringLiteral("A&B: c"));
    window->renameLayer(0, QString());
    QMenu *menu = layers->widgets().currentLayerMenu;
    // The entries are built when the menu is about to open. Emitting the signal fills it without
    // showing a popup that would wait for input.
    emit menu->aboutToShow();
    const QList<QAction *> entries = menu->actions();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0)->text(), QString("0: unnamed layer"));
    // Qt takes a single & as a shortcut marker, so it has to be doubled to show as one. The colon
    // in the name needs no treatment.
    QCOMPARE(entries.at(1)->text(), QString("1: A&&B: c"));
    // Only the current layer, here the newly added one, carries a check mark.
    QVERIFY(entries.at(1)->isChecked() && !entries.at(0)->isCheckable());
    entries.at(0)->trigger();
    QCOMPARE(window->currentLayer(), 0);
    // Typing a new name in the box renames the current layer; the same name changes nothing.
    layers->handleCurrentLayerNameEdited(QStringLiteral("base"));
    QCOMPARE(window->layerNames().value(0), QString("base"));
    delete window;
}

// The last argument true means that the map cannot be edited, and then the menu stays untouched.
// The same menu is used for both calls, so a count of 2 also shows that the first call added
// nothing.
void TestMapManagers::contextMenuGetsLayerEntriesOnlyWhenEditable()
{
    DocWindow *window = openWindow();
    Velto::LayerMan::LayerManager *layers = window->container()->layerManager;
    QMenu menu;
    layers->addContextMenuEntries(window, &menu, true);
    QVERIFY(menu.actions().isEmpty());
    layers->addContextMenuEntries(window, &menu, false);
    QCOMPARE(menu.actions().size(), 2);
    QCOMPARE(menu.actions().at(0)->text(), QString("&Current Layer"));
    QCOMPARE(menu.actions().at(1)->text(), QString("&Layers"));
}

// The dock widget only reports a wish to delete through its signal. Nothing is connected to it
// here, so the layers stay and only the signal is counted.
void TestMapManagers::layersDockDeletesOnlyTheHighlightedRow()
{
    DocWindowManagerSingleton::instance()->openDocWindow(new LiveDocument, QString(), nullptr);
    DocWindow *window = DocWindowManagerSingleton::instance()->docWindows().last();
    window->container()->layerManager->addEmptyLayer();
    Velto::LayerMan::LayerSelectionWidget widget(nullptr, Qt::LeftDockWidgetArea);
    widget.setLayeredNode(window->layeredNode());
    QSignalSpy deleted(&widget, &Velto::LayerMan::LayerSelectionWidget::deleteLayer);
    // No row is highlighted yet, so the click has nothing to name and must not fall back on some
    // layer.
    widget.deleteButton()->click();
    QCOMPARE(deleted.count(), 0);
    widget.table()->setCurrentIndex(widget.model()->index(0, 1));
    widget.deleteButton()->click();
    QCOMPARE(deleted.count(), 1);
    // The signal carries the number of the highlighted row, here 0, although layer 1 was added
    // last.
    QCOMPARE(deleted.first().first().toInt(), 0);
    delete window;
}

// Takes the place of QTEST_MAIN so that the sandbox is set up around the whole run. QApplication
// is needed because the tests create widgets.
int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestMapManagers>(argc, argv, &sandboxTmp);
}

#include "tst_mapmanagers.moc"
