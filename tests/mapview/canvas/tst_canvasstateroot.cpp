/*
 * Tests the state behind a canvas view (rotation, tilt, zoom, centre, layers, display settings)
 * and the projection computed from it. A setter on the root announces a real change with a mask of
 * bits, first to the root itself and then to the registered observers in slot order. The Root and
 * Observer classes below write what they hear into one shared log, from which the tests read
 * order, kind and mask. Tests often clear the log after their setup, so that it holds just the
 * change in question. Angles are given in hundredths of a degree, so 4500 is 45 degrees.
 */
#include "app/container/container.h"
#include "document/styles/ideamapstyle.h"
#include "foundation/geometry/vec2dlist.h"
#include "mapview/canvas/canvasstate.h"
#include "mapview/canvas/canvasstateroot.h"

#include <QMainWindow>
#include <QPoint>
#include <QTransform>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

using namespace Velto::MMView;
using Velto::Document::IdeaMapStyle;
using Kind = Velto::Document::IdeaNodeTypes::IdeaNodeType;

namespace {

// One announcement as heard by the root or an observer.
struct Heard
{
    QString who;
    QString what; // "state", "mode" or "display"
    int mask = 0;
    // Both angles are copied during the call, because the root's previous values move on between
    // its own turn and that of the observers.
    double previousRotation = 0.0;
    double previousTilt = 0.0;
};

// Holds the one log that its observers write to as well, so a single list shows the order across
// the root and all of them.
class Root : public CanvasStateRoot
{
public:
    Root()
        : CanvasStateRoot(nullptr, QUuid::createUuid())
    { }
    void stateChanged(int mask) override
    {
        log << Heard { "root", "state", mask, previousRotation(), previousTilt() };
    }
    void modeChanged() override { log << Heard { "root", "mode", 0, 0, 0 }; }
    void displayChanged(int mask) override { log << Heard { "root", "display", mask, 0, 0 }; }

    QVector<Heard> log;
};

// Registers itself with the root through the base constructor. The log pointer is set once: an
// observer that later moves to another root still writes to the log of its first one, which must
// therefore outlive its notifications.
class Observer : public CanvasState
{
public:
    Observer(const QString &name, Root *root)
        : CanvasState(root)
        , name(name)
        , log(&root->log)
    { }
    void stateChanged(int mask) override
    {
        *log << Heard { name, "state", mask, root()->previousRotation(), root()->previousTilt() };
        // Runs after the entry is logged, so a test can change the set of observers in the middle
        // of a delivery and still see that this one was reached.
        if (onState)
            onState();
    }
    void modeChanged() override { *log << Heard { name, "mode", 0, 0, 0 }; }
    void displayChanged(int mask) override { *log << Heard { name, "display", mask, 0, 0 }; }

    QString name;
    QVector<Heard> *log;
    std::function<void()> onState;
};

// Keeps just the names; a test that cares about kind or mask looks at the log entries themselves.
QStringList order(const QVector<Heard> &log)
{
    QStringList names;
    for (const Heard &heard : log)
        names << heard.who;
    return names;
}

using Change = std::function<void(CanvasStateRoot &)>;

// A window's container that only knows its window.
class WindowContainer : public Velto::VeltoBase::Container
{
public:
    QMainWindow *docWindow() const override { return window; }
    QMainWindow *mainWindow() const override { return window; }
    void setDocWindow(QMainWindow *newWindow) override { window = newWindow; }

    QMainWindow *window = nullptr;
};

// Ignores what it hears; it exists to pass an owner to the base class, which Root leaves null.
class OwnedRoot : public CanvasStateRoot
{
public:
    explicit OwnedRoot(Velto::VeltoBase::Container *owner)
        : CanvasStateRoot(owner, QUuid())
    { }
    void stateChanged(int) override { }
    void modeChanged() override { }
    void displayChanged(int) override { }
};

} // namespace

// Lets a std::function travel through a QVariant, as the data columns and QFETCH require.
Q_DECLARE_METATYPE(Change)

class TestCanvasStateRoot : public QObject
{
    Q_OBJECT

private slots:
    void freshState();
    void ownerWidgetIsTheOwnersWindow();
    void settersAnnounceOnlyChanges_data();
    void settersAnnounceOnlyChanges();
    void distanceIsAnnouncedOnlyWhenTilted();
    void aSceneRectChangeAloneSkipsTheObserversThatAskedSo();
    void rootHearsFirstWithThePreviousAngles();
    void observersHearInRegistrationOrderOverASnapshot();
    void registrationIgnoresNullAndDuplicatesAndReusesSlots();
    void freedSlotsAreTakenLowestFirst();
    void observersMoveBetweenRootsAndOutliveTheirRoot();

    void firstSceneRectIsAlsoThePrevious();
    void ideaTypeLabelsAreListedOnce();
    void displaySettingsComeFromTheStyle();

    void eachLayerKeepsItsView();
    void layerSwitchToTheSameOrANegativeLayerDoesNothing();

    void projectionRoundTrip_data();
    void projectionRoundTrip();
    void rotationTurnsLikeTheToolkit();
    void perspectiveScale_data();
    void perspectiveScale();
    void steepTiltsAreNotUndone();
    void projectRectUsesTheGivenAngles();
    void projectListProjectsEveryPoint();
};

void TestCanvasStateRoot::freshState()
{
    Root root;
    QCOMPARE(root.zoom(), 1.0);
    QCOMPARE(root.distance(), 1.0);
    QCOMPARE(root.rotationCos(), 1.0);
    QCOMPARE(root.tiltCos(), 1.0);
    QCOMPARE(root.labelSize(), 30);
    QVERIFY(root.viewSceneRect().isNull());
    // The starting layer has its record from the beginning; setLayer() adds the others when they
    // are needed.
    QCOMPARE(root.layerStates().size(), 1);
    QCOMPARE(root.ownerWidget(), nullptr);
    QVERIFY(root.isPlainLikeMode());
}

void TestCanvasStateRoot::ownerWidgetIsTheOwnersWindow()
{
    WindowContainer container;
    OwnedRoot root(&container);
    QCOMPARE(root.owner(), &container);
    // Null here and the window a few lines later: the owner is asked on each call, so a window set
    // after the root was made is still found.
    QCOMPARE(root.ownerWidget(), nullptr);
    QMainWindow window;
    container.setDocWindow(&window);
    QCOMPARE(root.ownerWidget(), &window);
}

// Each row changes a fresh root to a value that differs from its default, since setting the
// default again would announce nothing.
void TestCanvasStateRoot::settersAnnounceOnlyChanges_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("mask");

    // Rotation and tilt share the mask 0x2 | 0x4 = 0x6, so from these setters a listener learns
    // that the angles changed but not which of them.
    QTest::newRow("rotation") << Change([](CanvasStateRoot &r) { r.setRotation(4500); }) << "state" << 0x6;
    QTest::newRow("tilt") << Change([](CanvasStateRoot &r) { r.setTilt(3000); }) << "state" << 0x6;
    QTest::newRow("tilt and rotation")
        << Change([](CanvasStateRoot &r) { r.setTiltRot(0, 100); }) << "state" << 0x6;
    // Combined setters name everything they cover: the angles stay 0 here and just the zoom
    // changes, yet the mask is 0x6 | 0x10 = 0x16.
    QTest::newRow("tilt, rotation, zoom")
        << Change([](CanvasStateRoot &r) { r.setTiltRotZoom(0, 0, 2.0); }) << "state" << 0x16;
    // One coordinate that differs is enough; x keeps its value of 0.
    QTest::newRow("center") << Change([](CanvasStateRoot &r) { r.setCenter(0, 7); }) << "state" << 0x8;
    QTest::newRow("center and zoom") << Change([](CanvasStateRoot &r) { r.setCenterZoom(0, 0, 0.5); })
                                     << "state" << 0x18;
    QTest::newRow("zoom") << Change([](CanvasStateRoot &r) { r.setZoom(3.0); }) << "state" << 0x10;
    // The offset uses the same bit as the scene rectangle, so the mask alone does not tell the two
    // apart.
    QTest::newRow("offset") << Change([](CanvasStateRoot &r) { r.setOffset(QPoint(0, -4)); }) << "state"
                            << 0x1;
    QTest::newRow("scene rect") << Change([](CanvasStateRoot &r) {
        r.setSceneRect(QRectF(-10, -10, 300, 200));
    }) << "state" << 0x1;
    QTest::newRow("font scale") << Change([](CanvasStateRoot &r) { r.setFontScale(1.5); }) << "state" << 0x20;
    QTest::newRow("multi-touch") << Change([](CanvasStateRoot &r) { r.setMultiTouch(true); }) << "state"
                                 << 0x40;
    QTest::newRow("read-only") << Change([](CanvasStateRoot &r) { r.setReadOnly(true); }) << "state" << 0x80;
    QTest::newRow("3D") << Change([](CanvasStateRoot &r) { r.setThreeD(true); }) << "state" << 0x100;
    QTest::newRow("auto-arrange") << Change([](CanvasStateRoot &r) { r.setContinuousAutoArrange(true); })
                                  << "state" << 0x200;
    // A change of mode is announced without a mask; the 0 is what the log classes fill in.
    QTest::newRow("mode") << Change([](CanvasStateRoot &r) { r.setMode(5); }) << "mode" << 0;
    // Display masks count from 0x1 anew and have nothing to do with the state bits of the same
    // value, which is why the kind is compared along with the mask.
    QTest::newRow("number labels") << Change([](CanvasStateRoot &r) { r.setShowNumberLabels(true); })
                                   << "display" << 0x1;
    QTest::newRow("kind labels") << Change([](CanvasStateRoot &r) {
        r.setShowIdeaTypeLabels(Kind::Image, true);
    }) << "display" << 0x2;
    QTest::newRow("points") << Change([](CanvasStateRoot &r) { r.setShowIdeaPoints(true); }) << "display"
                            << 0x4;
    QTest::newRow("word count") << Change([](CanvasStateRoot &r) { r.setShowWordCount(true); }) << "display"
                                << 0x8;
    QTest::newRow("locks") << Change([](CanvasStateRoot &r) { r.setShowLocks(true); }) << "display" << 0x10;
    QTest::newRow("check marks") << Change([](CanvasStateRoot &r) { r.setShowCheckMarks(true); }) << "display"
                                 << 0x20;
    QTest::newRow("modified age") << Change([](CanvasStateRoot &r) { r.setShowModifiedAge(true); })
                                  << "display" << 0x40;
    QTest::newRow("label size") << Change([](CanvasStateRoot &r) { r.setLabelSize(12); }) << "display"
                                << 0x80;
}

void TestCanvasStateRoot::distanceIsAnnouncedOnlyWhenTilted()
{
    Root root;
    Observer observer("observer", &root);
    // Flat, the distance moves no projected point: the canvas growing tells no item.
    root.setDistance(2000);
    QVERIFY(root.log.isEmpty());
    QCOMPARE(root.project(30, 40), QPointF(30, 40));

    root.setTilt(3000);
    const QPointF tilted = root.project(30, 40);
    root.log.clear();
    // With a tilt the distance moves the projected points, so it is announced, under the bit that
    // a new centre uses as well.
    root.setDistance(500);
    QCOMPARE(order(root.log), QStringList({ "root", "observer" }));
    QCOMPARE(root.log.first().mask, 0x8);
    QVERIFY(root.project(30, 40) != tilted);
    root.log.clear();
    root.setDistance(500);
    QVERIFY(root.log.isEmpty());
}

void TestCanvasStateRoot::aSceneRectChangeAloneSkipsTheObserversThatAskedSo()
{
    Root root;
    Observer view("view", &root);
    Observer item("item", &root);
    // Asks to be left out when the scene rectangle is the sole change. The wish belongs to this
    // registration and ends when the observer leaves the root.
    root.skipSceneRectChanges(&item);
    root.setSceneRect(QRectF(0, 0, 300, 200));
    QCOMPARE(order(root.log), QStringList({ "root", "view" }));

    // Every other change reaches it, a change of the scene rectangle with another too.
    root.log.clear();
    root.setZoom(2.0);
    QCOMPARE(order(root.log), QStringList({ "root", "view", "item" }));
    root.log.clear();
    // Announced by hand, because no single setter used here changes both; the extra zoom bit is
    // enough to reach the item again.
    root.notifyStateChanged(CanvasStateRoot::SceneRectChanged | CanvasStateRoot::ZoomChanged);
    QCOMPARE(order(root.log), QStringList({ "root", "view", "item" }));

    // The slot of an observer that left is free for one that hears everything; registering again
    // hears everything too.
    Root other;
    item.setRoot(&other);
    // Takes the slot the item has left, the second one, and must not inherit its wish to skip.
    Observer late("late", &root);
    root.log.clear();
    root.setSceneRect(QRectF(0, 0, 400, 200));
    QCOMPARE(order(root.log), QStringList({ "root", "view", "late" }));
    // The item finds no free slot now and goes to the end, so it hears after "late".
    item.setRoot(&root);
    root.log.clear();
    root.setSceneRect(QRectF(0, 0, 500, 200));
    QCOMPARE(order(root.log), QStringList({ "root", "view", "late", "item" }));
}

void TestCanvasStateRoot::settersAnnounceOnlyChanges()
{
    QFETCH(Change, change);
    QFETCH(QString, what);
    QFETCH(int, mask);
    Root root;
    Observer observer("observer", &root);

    change(root);
    QCOMPARE(order(root.log), QStringList({ "root", "observer" }));
    for (const Heard &heard : qAsConst(root.log)) {
        QCOMPARE(heard.what, what);
        QCOMPARE(heard.mask, mask);
    }
    root.log.clear();
    // The same value a second time is no change, so neither the root nor the observer may hear of
    // it.
    change(root);
    QVERIFY(root.log.isEmpty());
}

void TestCanvasStateRoot::rootHearsFirstWithThePreviousAngles()
{
    Root root;
    Observer observer("observer", &root);
    root.setTiltRot(0, 4500);

    QCOMPARE(root.log.size(), 2);
    QCOMPARE(root.log[0].who, QString("root"));
    QCOMPARE(root.log[0].previousRotation, 0.0);
    QCOMPARE(root.log[0].previousTilt, 0.0);
    // Once the root has heard, the previous angles are brought up to the current ones, so an
    // observer already reads 4500. Code that needs the old angles has to run in the root's own
    // stateChanged().
    QCOMPARE(root.log[1].previousRotation, 4500.0);
    QCOMPARE(root.previousRotation(), 4500.0);
    QCOMPARE(root.previousTilt(), 0.0);
    // The root has to use the same shortened pi: the full value would shift the result by about
    // 1.6e-11, more than the 1e-12 allowed here.
    QVERIFY(qAbs(root.rotationCos() - std::cos(3.1415926535 / 4)) < 1e-12);
    QVERIFY(qAbs(root.rotationSin() - std::sin(3.1415926535 / 4)) < 1e-12);
}

void TestCanvasStateRoot::observersHearInRegistrationOrderOverASnapshot()
{
    Root root;
    // These two are made with new because the test destroys them itself, one of them while a
    // change is being delivered.
    auto *first = new Observer("first", &root);
    auto *second = new Observer("second", &root);
    Observer third("third", &root);
    Observer *late = nullptr;
    // The first observer destroys the second and registers a new one in the middle of a delivery.
    first->onState = [&] {
        // The second zoom calls this again; without the check it would delete "second" twice.
        if (late)
            return;
        delete second;
        late = new Observer("late", &root);
    };

    root.setZoom(2.0);
    // The running delivery goes by the observers present at its start and leaves out those
    // destroyed since. So "second" is not called, and "late" has to wait for the next change.
    QCOMPARE(order(root.log), QStringList({ "root", "first", "third" }));
    // The late observer took the freed slot, so it comes before the third now.
    QCOMPARE(root.observers(), QVector<CanvasState *>({ first, late, &third }));
    root.log.clear();
    root.setZoom(3.0);
    QCOMPARE(order(root.log), QStringList({ "root", "first", "late", "third" }));
    delete late;
    delete first;
}

void TestCanvasStateRoot::registrationIgnoresNullAndDuplicatesAndReusesSlots()
{
    Root root;
    Observer a("a", &root);
    Observer b("b", &root);
    root.registerObserver(nullptr);
    root.registerObserver(&a);
    QCOMPARE(root.observers(), QVector<CanvasState *>({ &a, &b }));

    // Leaving empties the slot but does not close the gap, so the others keep their places. Code
    // that walks the list has to expect null entries.
    root.unregisterObserver(&a);
    QCOMPARE(root.observers(), QVector<CanvasState *>({ nullptr, &b }));
    QCOMPARE(a.root(), nullptr);
    // The observer is no longer registered, so a second removal changes nothing.
    root.unregisterObserver(&a);
    QCOMPARE(root.observers(), QVector<CanvasState *>({ nullptr, &b }));

    // Fills the empty first slot and therefore hears before b, although it registered later.
    Observer c("c", &root);
    QCOMPARE(root.observers(), QVector<CanvasState *>({ &c, &b }));
    root.setZoom(2.0);
    QCOMPARE(order(root.log), QStringList({ "root", "c", "b" }));
}

void TestCanvasStateRoot::freedSlotsAreTakenLowestFirst()
{
    // Whatever order the slots were freed in, new observers fill them from the lowest: the order in
    // which observers hear follows the slots.
    Root root;
    std::vector<std::unique_ptr<Observer>> observers;
    for (int i = 0; i < 8; ++i)
        observers.push_back(std::make_unique<Observer>(QString::number(i), &root));
    // Frees slots 5, 1, 6 and 3. Then a takes 1 and b takes 3; slot 0 is freed and goes to c,
    // while d and e get 5 and 6. With no gap left, f is added as a ninth.
    for (int i : { 5, 1, 6, 3 })
        observers[size_t(i)].reset();
    Observer a("a", &root);
    Observer b("b", &root);
    observers[0].reset();
    Observer c("c", &root);
    Observer d("d", &root);
    Observer e("e", &root);
    Observer f("f", &root);
    root.setZoom(2.0);
    QCOMPARE(order(root.log), QStringList({ "root", "c", "a", "2", "b", "4", "d", "e", "7", "f" }));
}

void TestCanvasStateRoot::observersMoveBetweenRootsAndOutliveTheirRoot()
{
    auto *one = new Root;
    Root two;
    Observer observer("observer", one);
    // Moving takes the observer out of the old root, which keeps an empty slot, and registers it
    // with the new one.
    observer.setRoot(&two);
    QCOMPARE(one->observers(), QVector<CanvasState *>({ nullptr }));
    QCOMPARE(two.observers(), QVector<CanvasState *>({ &observer }));

    observer.setRoot(one);
    // A root that goes away clears the pointer its observers hold, so these can be destroyed later
    // in any order.
    delete one;
    QCOMPARE(observer.root(), nullptr);
    // Destroying the observer afterwards touches no root.
}

void TestCanvasStateRoot::firstSceneRectIsAlsoThePrevious()
{
    Root root;
    const QRectF first(-100, -50, 400, 300);
    const QRectF second(0, 0, 800, 600);
    root.setSceneRect(first);
    QCOMPARE(root.viewSceneRect(), first);
    // With nothing before it, the first rectangle counts as its own predecessor, so a listener
    // comparing the two sees no jump from an empty one.
    QCOMPARE(root.previousSceneRect(), first);
    root.setSceneRect(second);
    QCOMPARE(root.previousSceneRect(), first);

    // Equal within the toolkit's fuzzy comparison: no change.
    root.log.clear();
    // The 1e-10 is lost in the comparison, so the call must neither announce anything nor push the
    // previous rectangle on.
    root.setSceneRect(QRectF(0, 0, 800 + 1e-10, 600));
    QVERIFY(root.log.isEmpty());
    QCOMPARE(root.previousSceneRect(), first);
}

void TestCanvasStateRoot::ideaTypeLabelsAreListedOnce()
{
    Root root;
    root.setShowIdeaTypeLabels(Kind::Table, true);
    root.setShowIdeaTypeLabels(Kind::Table, true);
    root.setShowIdeaTypeLabels(Kind::Image, true);
    QCOMPARE(root.ideaTypeLabels(), QList<Kind>({ Kind::Table, Kind::Image }));
    // Three calls, two announcements: listing Table a second time is no change. The list keeps the
    // order in which kinds were added.
    QCOMPARE(root.log.size(), 2);

    // Removing a kind that is not listed is silent as well.
    root.setShowIdeaTypeLabels(Kind::Hyperlink, false);
    QCOMPARE(root.log.size(), 2);
    root.setShowIdeaTypeLabels(Kind::Table, false);
    QCOMPARE(root.ideaTypeLabels(), QList<Kind>({ Kind::Image }));
    QCOMPARE(root.log.size(), 3);
}

void TestCanvasStateRoot::displaySettingsComeFromTheStyle()
{
    Root root;
    // Both settings are made before loading, to show which of them the style replaces: the labels
    // do change, the check marks stay.
    root.setShowCheckMarks(true);
    root.setShowIdeaTypeLabels(Kind::Table, true);
    root.log.clear();

    IdeaMapStyle style(nullptr);
    style.setShowNumberLabels(true);
    style.setShowLocks(true);
    style.setShowIdeaPoints(true);
    style.setShowWordCount(true);
    style.setShowModifiedAge(true);
    style.setLabelsSize(17);
    // Set for each kind, on or off, so the result does not depend on what a new style shows by
    // default.
    for (int kind : Velto::Document::NodeTypes::types())
        style.setShowIdeaTypeLabel(Kind(kind), kind == Kind::Hyperlink || kind == Kind::Image);

    root.loadDisplaySettings(&style);
    // One announcement covers the whole load, and its mask of 0xffff includes the display bits of
    // the single setters.
    QCOMPARE(order(root.log), QStringList({ "root" }));
    QCOMPARE(root.log[0].what, QString("display"));
    QCOMPARE(root.log[0].mask, 0xffff);
    QVERIFY(root.showNumberLabels());
    QVERIFY(root.showLocks());
    QVERIFY(root.showIdeaPoints());
    QVERIFY(root.showWordCount());
    QVERIFY(root.showModifiedAge());
    QCOMPARE(root.labelSize(), 17);
    // Table is gone: the style's kinds replace the old list and are not added to it.
    QCOMPARE(root.ideaTypeLabels(), QList<Kind>({ Kind::Hyperlink, Kind::Image }));
    QVERIFY(root.showCheckMarks());

    root.log.clear();
    // Without a style the settings stay as they are and nothing is announced.
    root.loadDisplaySettings(nullptr);
    QVERIFY(root.log.isEmpty());
}

void TestCanvasStateRoot::eachLayerKeepsItsView()
{
    Root root;
    root.setRotation(1000);
    root.setZoom(2.0);
    root.log.clear();

    // A layer never seen: records up to it, the view unchanged, announced as a first show.
    root.setLayer(3);
    QCOMPARE(root.log.size(), 1);
    // 0xC00 is 0x400 for the switch and 0x800 for the first show. No view bits are set, because a
    // new layer starts with the view that was on screen.
    QCOMPARE(root.log[0].mask, 0xC00);
    QCOMPARE(root.layer(), 3);
    QCOMPARE(root.previousLayer(), 0);
    QCOMPARE(root.layerStates().size(), 4);
    // Layers 1 and 2 got their records just to reach 3; they have not been shown, so their first
    // show is still to come.
    QVERIFY(root.layerStates()[1].firstShowPending);
    QVERIFY(root.layerStates()[2].firstShowPending);
    QVERIFY(!root.layerStates()[3].firstShowPending);
    QCOMPARE(root.rotation(), 1000.0);
    QCOMPARE(root.zoom(), 2.0);

    // These changes belong to layer 3 alone; layer 0 has to come back with its own values.
    root.setRotation(2000);
    root.setTilt(500);
    root.setCenter(10, 20);
    const QRectF layerThreeRect(0, 0, 500, 500);
    root.setSceneRect(layerThreeRect);
    root.log.clear();

    root.setLayer(0);
    // Beside the switch the mask names what differs between the two views: angles, centre and
    // scene rectangle. The zoom is 2.0 on both layers, so 0x10 is missing.
    QCOMPARE(root.log[0].mask, 0x400 | 0x4 | 0x2 | 0x8 | 0x1);
    QCOMPARE(root.rotation(), 1000.0);
    QCOMPARE(root.tilt(), 0.0);
    QCOMPARE(root.tiltCos(), 1.0);
    QCOMPARE(root.centerX(), 0.0);
    // Layer 0 was left before it had a scene rectangle, so it gets its empty one back and not that
    // of layer 3.
    QVERIFY(root.viewSceneRect().isNull());
    QCOMPARE(root.zoom(), 2.0);

    root.log.clear();
    root.setLayer(2);
    // The record of layer 2 exists since the switch to 3, but the first show is announced when the
    // layer is really shown.
    QCOMPARE(root.log[0].mask, 0xC00);
    root.setLayer(0);
    root.log.clear();
    root.setLayer(2);
    // On the second visit the first-show bit is gone, and since layer 2 took over the view of
    // layer 0, no view bit is set either.
    QCOMPARE(root.log[0].mask, 0x400);

    root.log.clear();
    root.setLayer(3);
    QCOMPARE(root.log[0].mask, 0x400 | 0x4 | 0x2 | 0x8 | 0x1);
    QCOMPARE(root.rotation(), 2000.0);
    QCOMPARE(root.tilt(), 500.0);
    QCOMPARE(root.centerY(), 20.0);
    QCOMPARE(root.viewSceneRect(), layerThreeRect);
    QCOMPARE(root.previousLayer(), 2);
}

void TestCanvasStateRoot::layerSwitchToTheSameOrANegativeLayerDoesNothing()
{
    Root root;
    root.setLayer(0);
    // A negative layer is ignored before any record is made, so the number of records stays at
    // one.
    root.setLayer(-1);
    QVERIFY(root.log.isEmpty());
    QCOMPARE(root.layer(), 0);
    QCOMPARE(root.layerStates().size(), 1);
}

void TestCanvasStateRoot::projectionRoundTrip_data()
{
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("tilt");
    QTest::addColumn<double>("rotation");
    QTest::addColumn<QPoint>("offset");

    QTest::newRow("tilted and turned") << 2000.0 << 6000.0 << 4500.0 << QPoint();
    QTest::newRow("with offset") << 2000.0 << 6000.0 << 4500.0 << QPoint(7, -3);
    // Both angles are negative, and the rotation of -120 degrees goes past a right angle, so the
    // signs of sine and cosine are put to the test too.
    QTest::newRow("tilted away") << 1500.0 << -3000.0 << -12000.0 << QPoint();
    QTest::newRow("flat") << 2000.0 << 0.0 << 0.0 << QPoint(5, 5);
    // Without a distance only the tilted axis is shortened; that is undone as well.
    QTest::newRow("no distance") << 0.0 << 6000.0 << 4500.0 << QPoint();
}

void TestCanvasStateRoot::projectionRoundTrip()
{
    QFETCH(double, distance);
    QFETCH(double, tilt);
    QFETCH(double, rotation);
    QFETCH(QPoint, offset);
    Root root;
    // Away from the origin, so that a centre forgotten on the way there or back would show.
    root.setCenter(100, 50);
    root.setDistance(distance);
    root.setTiltRot(tilt, rotation);
    root.setOffset(offset);

    // The first point is the centre itself, which the tilt and the turn leave in place.
    for (const QPointF &point : { QPointF(100, 50), QPointF(0, 0), QPointF(350, -120), QPointF(-400, 300) }) {
        const QPointF back = root.unprojectPoint(root.project(point.x(), point.y()));
        QVERIFY2(QLineF(back, point).length() < 0.01,
            qPrintable(QString("(%1, %2) came back as (%3, %4)")
                           .arg(point.x())
                           .arg(point.y())
                           .arg(back.x())
                           .arg(back.y())));
    }
}

void TestCanvasStateRoot::rotationTurnsLikeTheToolkit()
{
    Root root;
    root.setCenter(100, 50);
    root.setDistance(2000);
    root.setRotation(3000);
    QTransform turn;
    // The calls act on a point in reverse order: the centre is moved to the origin, the point is
    // turned by 30 degrees, and the centre is moved back.
    turn.translate(100, 50).rotate(30).translate(-100, -50);
    for (const QPointF &point : { QPointF(200, 50), QPointF(40, -70) }) {
        double scale = 0;
        const QPointF projected = root.project(point.x(), point.y(), &scale);
        QVERIFY(QLineF(projected, turn.map(point)).length() < 1e-6);
        // Without a tilt there is no near or far side, so the scale is 1 in spite of the distance.
        QCOMPARE(scale, 1.0);
    }
}

// The expected scale is 1 + sin(tilt) * y / distance, with y measured from the centre, which is 0
// here. A distance of 0 switches the perspective off and gives 1.
void TestCanvasStateRoot::perspectiveScale_data()
{
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("tilt");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<double>("scale");

    QTest::newRow("centre") << 2000.0 << 6000.0 << QPointF(0, 0) << 1.0;
    QTest::newRow("no distance") << 0.0 << 6000.0 << QPointF(0, 500) << 1.0;
    // sin(90 degrees) * 1000 / 2000
    QTest::newRow("far side") << 2000.0 << 9000.0 << QPointF(0, 1000) << 1.5;
    // The formula gives 1 - 100 / 10 = -9, which would mirror the point; the scale is held at 0.05
    // instead.
    QTest::newRow("floor") << 10.0 << -9000.0 << QPointF(0, 100) << 0.05;
}

void TestCanvasStateRoot::perspectiveScale()
{
    QFETCH(double, distance);
    QFETCH(double, tilt);
    QFETCH(QPointF, point);
    QFETCH(double, scale);
    Root root;
    root.setDistance(distance);
    root.setTilt(tilt);
    double actual = 0;
    root.project(point.x(), point.y(), &actual);
    QVERIFY2(qAbs(actual - scale) < 1e-9, qPrintable(QString::number(actual)));
}

// From 89.5 degrees on, in both directions, unproject() returns the point it was given. Close to
// 90 degrees the tilted axis shrinks to almost nothing, and undoing that would blow up small
// differences.
void TestCanvasStateRoot::steepTiltsAreNotUndone()
{
    Root root;
    root.setCenter(10, 10);
    root.setDistance(2000);
    // 12000 is 120 degrees, whose cosine of -0.5 could well be undone, yet it is refused too: the
    // limit is on the angle, not on the cosine.
    for (double tilt : { 8950.0, 9000.0, -8950.0, 12000.0 }) {
        root.setTilt(tilt);
        QCOMPARE(root.unproject(60, 90), QPointF(60, 90));
    }
    // One hundredth of a degree below the limit the point is computed again.
    root.setTilt(8949);
    QVERIFY(root.unproject(60, 90) != QPointF(60, 90));
}

void TestCanvasStateRoot::projectRectUsesTheGivenAngles()
{
    Root root;
    root.setCenter(50, 50);
    root.setDistance(2000);
    // Set to 45 degrees so that a projection using the root's own rotation instead of the given
    // one would fail both comparisons below.
    root.setRotation(4500);
    const QRectF rect(0, 0, 100, 60);

    const QPolygonF corners
        = QVector<QPointF>({ rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft() });
    QCOMPARE(root.projectRect(rect, 0, 0), corners);

    QTransform turn;
    turn.translate(50, 50).rotate(90).translate(-50, -50);
    // The tilt comes first and the rotation second; the centre is still the root's own.
    const QPolygonF turned = root.projectRect(rect, 0, 9000);
    const QPolygonF expected = turn.map(corners);
    QCOMPARE(turned.size(), 4);
    // Compared corner by corner, so the order from the top left round to the bottom left must be
    // kept as well.
    for (int i = 0; i < 4; ++i)
        QVERIFY(QLineF(turned[i], expected[i]).length() < 1e-6);
}

void TestCanvasStateRoot::projectListProjectsEveryPoint()
{
    Root root;
    root.setCenter(100, 50);
    root.setDistance(2000);
    root.setTiltRot(6000, 4500);
    Velto::UIUtil::Vec2DList points;
    points.append(Velto::UIUtil::Vec2D(0, 0));
    points.append(Velto::UIUtil::Vec2D(300, -20));

    const Velto::UIUtil::Vec2DList projected = root.projectList(points);
    // The result has one point for each point put in, in the same order, and equals what project()
    // gives for it.
    QCOMPARE(projected.count(), 2);
    for (int i = 0; i < 2; ++i) {
        const QPointF expected = root.project(points[i].x, points[i].y);
        QCOMPARE(projected[i].x, expected.x());
        QCOMPARE(projected[i].y, expected.y());
    }
    // The bounding box follows the new points.
    QCOMPARE(projected.boundingRectF(),
        QPolygonF(QVector<QPointF>({ root.project(0, 0), root.project(300, -20) })).boundingRect());
}

QTEST_MAIN(TestCanvasStateRoot)
#include "tst_canvasstateroot.moc"
