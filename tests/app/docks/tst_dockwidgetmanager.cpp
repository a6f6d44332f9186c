/*
 * Checks how the dock-widget manager creates, hides, stores and restores the tool bars and docks
 * of a main window. Each test builds a Fixture, which takes a window through the setup phases;
 * persistence tests close one window and examine the settings or a second window. init() empties
 * the stored layout before each test, so their order does not matter. Only the context-menu test
 * shows its window; the others ask isHidden(), as isVisible() would be false throughout.
 */
#include "app/container/container.h"
#include "app/docks/dockview.h"
#include "app/docks/dockwidgetmanager.h"
#include "app/docks/managedtoolbar.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "foundation/kernel/singleton.h"
#include "foundation/settings/settings.h"
#include "widgets/windows/mainwindow.h"

#include "foundation/settingssandbox.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QToolBar>
#include <QtTest>

#include <memory>

using Velto::DockWidgetMan::DockWidgetManager;
using Velto::DockWidgetMan::ManagedToolBar;
using Velto::FeatureMan::FeatureManager;
using E = Velto::Global::Enums;

namespace {

QByteArray sandboxTmp;

// Gives the manager one window as both document and main window; the guarded pointer reads null
// once a test has deleted it.
class TestContainer : public Velto::VeltoBase::Container
{
public:
    QMainWindow *docWindow() const override { return m_window; }
    QMainWindow *mainWindow() const override { return m_window; }
    void setDocWindow(QMainWindow *window) override { m_window = window; }

private:
    QPointer<QMainWindow> m_window;
};

// A window set up by its dock-widget manager; `fill` stands for the managers that put actions on
// tool bars in phase 1.
struct Fixture
{
    // The container knows the window and the manager before phase 0 runs. The tool bars get their
    // actions between phase 0 and phases 1 to 3, so the later phases can tell filled from empty.
    explicit Fixture(const QList<int> &filled
        = { E::ToolBarFile, E::ToolBarOperation, E::ToolBarEditResize, E::ToolBarMindMap })
    {
        container.setDocWindow(window);
        container.dockWidgetManager = manager;
        manager->setupActions(0, window);
        for (int key : filled)
            manager->toolBar(key, window)->addAction(QStringLiteral("act %1").arg(key));
        for (int phase = 1; phase < 4; ++phase)
            manager->setupActions(phase, window);
    }
    // Deletes the window before the members go, so the manager outlives it.
    ~Fixture() { delete window; }

    void close()
    {
        // The manager lets go while the window still exists. The guarded pointer turns null with
        // the delete, so the destructor's own delete then does nothing.
        manager->releaseWindow();
        delete window;
    }
    ManagedToolBar *bar(int key) { return manager->managedToolBar(key, window); }

    // Declaration order matters: manager is read from owner, and owner is given the address of
    // container, so it is built after the container and destroyed before it.
    QPointer<Velto::VeltoWidgets::MainWindow> window = new Velto::VeltoWidgets::MainWindow;
    TestContainer container;
    std::unique_ptr<DockWidgetManager> owner = std::make_unique<DockWidgetManager>(0, &container);
    DockWidgetManager *manager = owner.get();
};

// A view that asks for a fixed list of tool bars. Being a QObject too, it is handed over like the
// plain object in the view test.
class View : public QObject, public Velto::DockWidgetMan::DockView
{
public:
    explicit View(const QList<int> &keys)
        : DockView(nullptr)
        , m_keys(keys)
    { }
    QList<int> toolBarKeys() override { return m_keys; }

private:
    QList<int> m_keys;
};

QSettings &store()
{
    return *Velto::Util::Settings::userSettings();
}

} // namespace

class TestDockWidgetManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void toolBarsAreMadeInTableOrderWithBreaks();
    void emptyToolBarsAreHidden();
    void everyToolBarHiddenFallsBackToTheDefaults();
    void closingStoresPlacesThatTheNextWindowTakesBack();
    void hostileStoredValuesAreIgnored();
    void contextMenuTogglesToolBarsAndDocks();
    void layersDockIsFloatingAndHidden();
    void viewShowsOnlyItsViewBoundToolBars();
    void wrappersGoWithTheirWindow();
};

void TestDockWidgetManager::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    FeatureManager::create(FeatureManager::VeltoMasterSet);
}

void TestDockWidgetManager::init()
{
    store().remove(QStringLiteral("ToolBars"));
}

void TestDockWidgetManager::cleanupTestCase()
{
    Velto::Util::Singleton::destroyAll();
}

void TestDockWidgetManager::toolBarsAreMadeInTableOrderWithBreaks()
{
    Fixture f;
    QStringList titles;
    // Direct children only, so a tool bar nested in another widget is not counted. A leading "|"
    // in a title marks a row break: here the second row starts at Edit Resize Actions.
    for (QToolBar *toolBar : f.window->findChildren<QToolBar *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (f.window->toolBarArea(toolBar) == Qt::TopToolBarArea)
            titles << (f.window->toolBarBreak(toolBar) ? QStringLiteral("|") : QString())
                    + toolBar->windowTitle();
    }
    // Without View, Layer, Help and Note tool bars in this variant.
    QCOMPARE(titles,
        QStringList({ "File Actions", "Edit Actions", "Undo/Redo Actions", "Find", "Zoom Actions", "Tools",
            "|Edit Resize Actions", "Font Actions", "Edit Style Actions", "Table Actions", "Ideamap Actions",
            "Text Actions", "Idea Shape Actions", "Link Style Actions", "Getting Started" }));
    QCOMPARE(f.window->toolBarArea(f.manager->toolBar(E::ToolBarTiltWheel, f.window)), Qt::LeftToolBarArea);
    QCOMPARE(f.manager->toolBar(E::ToolBarTiltWheel, f.window)->orientation(), Qt::Vertical);
    QVERIFY(!f.manager->layoutRestored());
    // A key outside the table gets the defaults.
    ManagedToolBar *extra = f.bar(E::ToolBarPrintPreview);
    QVERIFY(extra->title().isEmpty() && extra->isPersistent());
    QCOMPARE(f.window->toolBarArea(extra->toolBar()), Qt::TopToolBarArea);
}

void TestDockWidgetManager::emptyToolBarsAreHidden()
{
    Fixture f;
    QVERIFY(!f.bar(E::ToolBarFile)->toolBar()->isHidden());
    QVERIFY(!f.bar(E::ToolBarEditResize)->toolBar()->isHidden());
    QVERIFY(f.bar(E::ToolBarEdit)->toolBar()->isHidden());
    QVERIFY(f.bar(E::ToolBarZoom)->toolBar()->isHidden());
    // Hidden for being empty, which leaves the user's own choice untouched.
    QVERIFY(!f.bar(E::ToolBarEdit)->isUserDisabled());
}

// Switches off all four filled tool bars, which would leave the next window with none to show.
// That window still reports its layout as restored, but File and MindMap are back instead of
// following the stored flags.
void TestDockWidgetManager::everyToolBarHiddenFallsBackToTheDefaults()
{
    {
        Fixture f;
        for (int key : { E::ToolBarFile, E::ToolBarOperation, E::ToolBarEditResize, E::ToolBarMindMap })
            f.bar(key)->setUserEnabled(false);
        f.close();
    }
    Fixture next;
    QVERIFY(next.manager->layoutRestored());
    QVERIFY(!next.bar(E::ToolBarFile)->isUserDisabled());
    QVERIFY(!next.bar(E::ToolBarFile)->toolBar()->isHidden());
    QVERIFY(!next.bar(E::ToolBarMindMap)->toolBar()->isHidden());
    // The Find bar is off by default; empty tool bars stay hidden.
    QVERIFY(next.bar(E::ToolBarFinder)->isUserDisabled());
    QVERIFY(next.bar(E::ToolBarEdit)->toolBar()->isHidden());
    QVERIFY(next.bar(E::ToolBarTiltWheel)->toolBar()->isHidden());
}

void TestDockWidgetManager::closingStoresPlacesThatTheNextWindowTakesBack()
{
    {
        Fixture f;
        QToolBar *operation = f.bar(E::ToolBarOperation)->toolBar();
        // removeToolBar() also hides the tool bar, so it needs show() after it is added at the
        // bottom.
        f.window->removeToolBar(operation);
        f.window->addToolBar(Qt::BottomToolBarArea, operation);
        operation->show();
        f.bar(E::ToolBarMindMap)->setUserEnabled(false);
        f.manager->dockWidget(E::DockClipartViewer, f.window)->hide();
        f.close();
    }
    store().beginGroup(QStringLiteral("ToolBars/OPERATION"));
    QCOMPARE(
        store().childKeys(), QStringList({ "Dock", "NextLine", "Orientation", "UserEnabled", "X", "Y" }));
    QCOMPARE(store().value(QStringLiteral("Dock")).toInt(), int(Qt::BottomToolBarArea));
    store().endGroup();
    store().beginGroup(QStringLiteral("ToolBars/CLIPARTVIEWER"));
    QCOMPARE(store().childKeys(), QStringList({ "Dock", "Floating", "Height", "Hidden", "Width", "X", "Y" }));
    store().endGroup();
    // Tool bars that are not persistent store nothing.
    QVERIFY(!store().childGroups().contains(QStringLiteral("TILTWHEEL")));

    Fixture next;
    QVERIFY(next.manager->layoutRestored());
    QCOMPARE(next.window->toolBarArea(next.bar(E::ToolBarOperation)->toolBar()), Qt::BottomToolBarArea);
    QVERIFY(!next.bar(E::ToolBarOperation)->toolBar()->isHidden());
    // The user flag is checked beside isHidden() because a tool bar can be hidden for another
    // reason, such as being empty.
    QVERIFY(next.bar(E::ToolBarMindMap)->isUserDisabled());
    QVERIFY(next.bar(E::ToolBarMindMap)->toolBar()->isHidden());
    QVERIFY(next.manager->dockWidget(E::DockClipartViewer, next.window)->isHidden());
}

void TestDockWidgetManager::hostileStoredValuesAreIgnored()
{
    // Written before the window is made, so that setup meets them. As Qt area flags, 12 is top and
    // bottom at once (4 + 8) and 3 is left and right (1 + 2), so neither names a single side;
    // Orientation 3 is likewise horizontal and vertical together, and -8 is no area.
    store().setValue(QStringLiteral("ToolBars/FILE/Dock"), 12);
    store().setValue(QStringLiteral("ToolBars/FILE/NextLine"), QStringLiteral("maybe"));
    store().setValue(QStringLiteral("ToolBars/FILE/X"), QStringLiteral("far"));
    store().setValue(QStringLiteral("ToolBars/FILE/Y"), 5);
    store().setValue(QStringLiteral("ToolBars/FILE/Orientation"), 3);
    store().setValue(QStringLiteral("ToolBars/ZOOM/Dock"), -8);
    store().setValue(QStringLiteral("ToolBars/ZOOM/NextLine"), true);
    store().setValue(QStringLiteral("ToolBars/CLIPARTVIEWER/Dock"), 3);
    Fixture f;
    QCOMPARE(f.window->toolBarArea(f.bar(E::ToolBarFile)->toolBar()), Qt::TopToolBarArea);
    QCOMPARE(f.bar(E::ToolBarFile)->toolBar()->orientation(), Qt::Horizontal);
    QCOMPARE(f.window->toolBarArea(f.bar(E::ToolBarZoom)->toolBar()), Qt::TopToolBarArea);
    QCOMPARE(f.window->dockWidgetArea(f.manager->dockWidget(E::DockClipartViewer, f.window)),
        Qt::RightDockWidgetArea);
}

void TestDockWidgetManager::contextMenuTogglesToolBarsAndDocks()
{
    Fixture f;
    QDockWidget *clipart = f.manager->dockWidget(E::DockClipartViewer, f.window);
    // Shown and waited for, because the toggles below are checked with isVisible(), which is false
    // inside an unshown window.
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window));
    QMenu menu;
    f.manager->fillToolBarMenu(&menu);
    QStringList entries;
    QList<int> data;
    for (QAction *action : menu.actions()) {
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
        data << action->data().toInt();
    }
    QCOMPARE(entries,
        QStringList({ "File Actions", "Undo/Redo Actions", "Edit Resize Actions", "Ideamap Actions", "-",
            "Clipart Viewer", "-", "&Default Layout", "&Bottom Layout", "&Frame Layout" }));
    // Position by position with the titles: 101 belongs to File Actions, 0 is the separator
    // without data, and 200 belongs to Clipart Viewer.
    QCOMPARE(data.mid(0, 6), QList<int>({ 101, 103, 108, 109, 0, 200 }));
    QVERIFY(menu.actions().at(0)->isChecked());
    QVERIFY(menu.actions().at(5)->isChecked());

    // Entry 1 is Undo/Redo and entry 5 the clipart dock. The first trigger switches each off, the
    // second back on.
    menu.actions().at(1)->trigger();
    QVERIFY(f.bar(E::ToolBarOperation)->isUserDisabled());
    QVERIFY(!f.bar(E::ToolBarOperation)->toolBar()->isVisible());
    menu.actions().at(5)->trigger();
    QVERIFY(!clipart->isVisible());
    menu.actions().at(1)->trigger();
    menu.actions().at(5)->trigger();
    QVERIFY(f.bar(E::ToolBarOperation)->toolBar()->isVisible());
    QVERIFY(clipart->isVisible());
}

void TestDockWidgetManager::layersDockIsFloatingAndHidden()
{
    // The stored values ask for a visible dock at the right; the checks expect a floating, hidden
    // one all the same.
    store().setValue(QStringLiteral("ToolBars/MINDMAPLAYERS/Dock"), int(Qt::RightDockWidgetArea));
    store().setValue(QStringLiteral("ToolBars/MINDMAPLAYERS/Hidden"), false);
    Fixture f;
    QDockWidget *layers = f.manager->dockWidget(E::DockMindMapLayers, f.window);
    QCOMPARE(layers->windowTitle(), QStringLiteral("Layers"));
    QVERIFY(layers->isFloating());
    QVERIFY(layers->isHidden());
    // A second request returns the same dock, and after its deletion the manager answers null
    // instead of a dead pointer or a new dock.
    QCOMPARE(f.manager->dockWidget(E::DockMindMapLayers, f.window), layers);
    delete layers;
    QVERIFY(!f.manager->dockWidget(E::DockMindMapLayers, f.window));
}

void TestDockWidgetManager::viewShowsOnlyItsViewBoundToolBars()
{
    Fixture f;
    QToolBar *mindmap = f.bar(E::ToolBarMindMap)->toolBar();
    QToolBar *resize = f.bar(E::ToolBarEditResize)->toolBar();
    // Moved to the left as the counterexample: the text view does not ask for this tool bar
    // either, yet it stays.
    f.window->removeToolBar(resize);
    f.window->addToolBar(Qt::LeftToolBarArea, resize);
    resize->show();

    View textView({ E::ToolBarTextEdit });
    f.manager->managedViewActivated(&textView);
    QVERIFY(mindmap->isHidden());
    QVERIFY(!resize->isHidden()); // docked left: left alone
    QVERIFY(!f.bar(E::ToolBarFile)->toolBar()->isHidden()); // not view-bound

    // Toggling while the view does not want it changes only the user's flag.
    f.bar(E::ToolBarMindMap)->toggleUserEnabled();
    QVERIFY(mindmap->isHidden());
    // The second toggle sets the flag back, so the map view below finds the tool bar enabled.
    f.bar(E::ToolBarMindMap)->toggleUserEnabled();

    View mapView({ E::ToolBarMindMap });
    f.manager->managedViewActivated(&mapView);
    QVERIFY(!mindmap->isHidden());
    // Neither an object that is no DockView nor null changes what the last view showed.
    QObject plain;
    f.manager->managedViewActivated(&plain);
    f.manager->managedViewActivated(nullptr);
    QVERIFY(!mindmap->isHidden());
}

void TestDockWidgetManager::wrappersGoWithTheirWindow()
{
    // On the heap so that the test can destroy it midway and then look at the guarded pointers.
    auto *f = new Fixture;
    QPointer<ManagedToolBar> file = f->bar(E::ToolBarFile);
    QPointer<ManagedToolBar> adopted;
    {
        auto *find = new QToolBar;
        f->manager->adoptToolBar(find, E::ToolBarFinder, true, f->window, Qt::Horizontal, Qt::TopToolBarArea,
            Qt::BottomToolBarArea, Qt::TopToolBarArea);
        adopted = f->bar(E::ToolBarFinder);
        QCOMPARE(adopted->toolBar(), find);
        // The tool bar was made without a title, so this one comes from the manager.
        QCOMPARE(adopted->title(), QStringLiteral("Find"));
    }
    delete f;
    QVERIFY(!file);
    QVERIFY(!adopted);
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestDockWidgetManager>(argc, argv, &sandboxTmp);
}

#include "tst_dockwidgetmanager.moc"
