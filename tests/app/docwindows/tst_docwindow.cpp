/*
 * Runs a document window with recording frames and checks what it does with them: titles, split
 * layouts, full screen, presentations, layers, closing and the place it stores. Most tests open a
 * window through the singleton manager, act on it, and then compare its answers with the shared
 * log. The factory and the document services are installed once for the whole run, while frames,
 * screens and windows are reset around each test. Tests that need other frames change the recipe
 * before they open the window, because the frames are made at that point.
 */
#include "docwindowfixture.h"

#include "app/docwindows/docwindowclient.h"
#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/docwindows/docwindowsplitter.h"
#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "document/styles/documentsettings.h"
#include "document/styles/presentationstyle.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "foundation/kernel/singleton.h"
#include "widgets/screens/screenfunctions.h"

#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QDockWidget>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>

using Velto::Document::DocumentObj;
using Velto::DocWindowMan::DocViewFrame;
using Velto::DocWindowMan::DocWindow;
using Velto::DocWindowMan::DocWindowClient;
using Velto::DocWindowMan::DocWindowManagerSingleton;
using Velto::Global::Enums;
using Velto::VeltoBase::AppEnv;

namespace {

// Shared between main(), which hands its address to the sandbox runner, and initTestCase(), which
// reads it.
QByteArray sandboxTmp;

// Answers the close question as told and logs it under its name.
class RecordingClient : public DocWindowClient
{
public:
    // Several clients can share one log, which makes the order between them visible. The log is
    // not owned.
    RecordingClient(const QString &name, bool allow, QStringList *log)
        : m_name(name)
        , m_allow(allow)
        , m_log(log)
    { }
    bool canCloseDocWindow(DocWindow *) override
    {
        m_log->append(m_name + QStringLiteral(" asked"));
        return m_allow;
    }
    void docWindowClosing(DocWindow *) override { m_log->append(m_name + QStringLiteral(" closing")); }

private:
    QString m_name;
    bool m_allow;
    QStringList *m_log;
};

// The cast relies on the recipe's makers, which return nothing but TestFrame objects and their
// subclasses. Gives null when the window has no frame of that name.
TestFrame *frameNamed(DocWindow *window, const QString &name)
{
    for (DocViewFrame *frame : window->frames()) {
        if (frame->objectName() == name)
            return static_cast<TestFrame *>(frame);
    }
    return nullptr;
}

} // namespace

class TestDocWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void titleShortensLongNames_data();
    void titleShortensLongNames();
    void titleFollowsTheDocument();
    void mapOnlyAndSplitQueries();
    void splitLayoutsArrangeTheFrames_data();
    void splitLayoutsArrangeTheFrames();
    void currentLayoutOnlyResetsTheShares();
    void presentationOnlyLayoutLeavesTheSplitter();
    void swipes_data();
    void swipes();
    void slowShareChangeStopsOpaqueResizing();
    void fullScreenHidesAndRestoresExactlyWhatWasShown();
    void presentationPassesOnAndRestores();
    void layersWithoutAMaster();
    void layersGoToTheMaster();
    void testCoachAsksTheViews();
    void currentViewTextFallsBackToTheOtherFrame();
    void missingFrameIsLeftOut();
    void framedFrameShowsItsActiveState();
    void closeAsksClientsInOrderAndStopsAtARefusal();
    void onlyTheLastWindowStoresItsPlace();
    void maximisedLastWindowKeepsTheStoredPlace();
    void shutDownRunsOncePerWindow();

private:
    DocWindow *openWindow(DocumentObj *document = nullptr);
    TestContainerFactory m_factory;
    FakeDocumentServices m_services;
};

void TestDocWindow::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    Velto::OptionsUI::registerVariableDefs();
    // Both install calls hand over pointers to members of this test object, so the object has to
    // exist for as long as windows are opened.
    Velto::VeltoBase::ContainerFactory::install(&m_factory);
    Velto::DocMan::DocumentServices::install(&m_services);
    // Every title check below expects this text in front of the document's name.
    AppEnv::instance()->setProductTitle(QStringLiteral("VeltoMaster"));
}

void TestDocWindow::init()
{
    prepareWindowTest();
}

void TestDocWindow::cleanup()
{
    closeTestWindows();
}

void TestDocWindow::cleanupTestCase()
{
    // Runs after the last cleanup(), when the test windows have already been deleted.
    Velto::Util::Singleton::destroyAll();
}

DocWindow *TestDocWindow::openWindow(DocumentObj *document)
{
    // Without a document of its own, a test gets an unnamed one whose caption supplies the title
    // text.
    if (!document) {
        document = new DocumentObj;
        document->setCaption(QStringLiteral("Document1"));
    }
    return DocWindowManagerSingleton::instance()->openDocWindow(document, QString(), nullptr);
}

void TestDocWindow::titleShortensLongNames_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("text");
    // 62 characters, file part of 23: 13 characters of the folder, ".../", the file part.
    QTest::newRow("long path") << "/home/pupil/projects/school/year-nine/volcanoes-of-europe.vtd"
                               << "/home/pupil/p.../volcanoes-of-europe.vtd";
    // The file part has 37 + 4 = 41 characters and is longer than 40 by itself, so the folder is
    // dropped completely.
    const QString longFile = QString(37, QLatin1Char('f')) + QStringLiteral(".vtd");
    QTest::newRow("file part of 41") << QStringLiteral("/home/") + longFile << longFile;
    // The folder has 17 characters and the file part 19 + 4 = 23, which makes exactly 40: the
    // longest name that is not shortened.
    QTest::newRow("forty characters stay whole")
        << "/home/pupil/maps/" + QString(19, QLatin1Char('x')) + ".vtd"
        << "/home/pupil/maps/" + QString(19, QLatin1Char('x')) + ".vtd";
    // The file part has 34 + 4 = 38 characters and the whole path 43, so it is shortened. With the
    // four characters of ".../" nothing would be left of 40 for the folder, yet "/a/b" is kept,
    // and the result is 46 characters long.
    const QString file38 = QString(34, QLatin1Char('g')) + QStringLiteral(".vtd");
    QTest::newRow("file part longer than 36") << QStringLiteral("/a/b/") + file38 << "/a/b.../" + file38;
}

void TestDocWindow::titleShortensLongNames()
{
    QFETCH(QString, fileName);
    QFETCH(QString, text);
    auto *document = new DocumentObj;
    // Set before the window opens, so the test covers the first title and not a later update.
    document->setFileName(fileName);
    DocWindow *window = openWindow(document);
    QCOMPARE(window->windowTitle(), QStringLiteral("VeltoMaster - ") + text);
}

void TestDocWindow::titleFollowsTheDocument()
{
    DocWindow *window = openWindow();
    QCOMPARE(window->windowTitle(), QStringLiteral("VeltoMaster - Document1"));
    auto *document = window->doc();
    // From here on only the document is changed; the window has to pick up each change by itself.
    document->setDirty();
    QCOMPARE(window->windowTitle(), QStringLiteral("VeltoMaster - Document1 *"));
    // The file name takes the place of the caption, and the mark for unsaved changes stays.
    document->setFileName(QStringLiteral("/tmp/plan.vtd"));
    QCOMPARE(window->windowTitle(), QStringLiteral("VeltoMaster - /tmp/plan.vtd *"));
    document->setClean();
    QCOMPARE(window->windowTitle(), QStringLiteral("VeltoMaster - /tmp/plan.vtd"));
}

void TestDocWindow::mapOnlyAndSplitQueries()
{
    DocWindow *window = openWindow();
    window->showMapOnly();
    QVERIFY(window->isMapOnly());
    // With only the map showing, all four split queries have to say no, although the window still
    // has a split layout underneath.
    QVERIFY(!window->isTextVisible());
    QVERIFY(!window->isMapTextShown() && !window->isTextMapShown());
    QVERIFY(!window->isMapOverTextShown() && !window->isTextOverMapShown());
    QCOMPARE(window->activeFrame(), frameNamed(window, "mmview"));
    // The user drags the handle a little away from the edge.
    QList<int> sizes = window->splitter()->sizes();
    // Moves 50 pixels from the first pane to the second and keeps the sum the same. The map is the
    // first pane here, so the text becomes visible beside it.
    sizes[0] -= 50;
    sizes[1] += 50;
    window->splitter()->setSizes(sizes);
    QVERIFY(!window->isMapOnly());
    QVERIFY(window->isMapTextShown());
    window->showTextOnly();
    QVERIFY(window->isTextOnly());
    QCOMPARE(window->activeFrame(), frameNamed(window, "tview"));
}

void TestDocWindow::splitLayoutsArrangeTheFrames_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QString>("first");
    // Side by side means a horizontal splitter and one above the other a vertical one; the last
    // column names the frame in the left or top pane.
    QTest::newRow("map|text") << int(Enums::SplitterMapText) << int(Qt::Horizontal) << "mmview";
    QTest::newRow("text|map") << int(Enums::SplitterTextMap) << int(Qt::Horizontal) << "tview";
    QTest::newRow("map/text") << int(Enums::SplitterMapOverText) << int(Qt::Vertical) << "mmview";
    QTest::newRow("text/map") << int(Enums::SplitterTextOverMap) << int(Qt::Vertical) << "tview";
}

void TestDocWindow::splitLayoutsArrangeTheFrames()
{
    QFETCH(int, layout);
    QFETCH(int, orientation);
    QFETCH(QString, first);
    DocWindow *window = openWindow();
    // Start from another layout, so that every row changes it.
    window->setLayout(
        layout == Enums::SplitterTextOverMap ? Enums::SplitterMapText : Enums::SplitterTextOverMap);
    // Both layouts used as a start differ from the row's own in orientation or in order, so this
    // call has real work to do.
    window->setLayout(layout);
    QCOMPARE(int(window->splitter()->orientation()), orientation);
    QCOMPARE(window->splitter()->widget(0)->objectName(), first);
    // The window's frame list has to follow the order of the panes, not the order in which the
    // frames were created.
    QCOMPARE(window->frames().first()->objectName(), first);
    QCOMPARE(window->textShare(), 0.5);
    QCOMPARE(window->mapShare(), 0.5);
    QCOMPARE(window->isMapTextShown(), layout == Enums::SplitterMapText);
    QCOMPARE(window->isTextOverMapShown(), layout == Enums::SplitterTextOverMap);
}

void TestDocWindow::currentLayoutOnlyResetsTheShares()
{
    DocWindow *window = openWindow();
    window->showMapOnly();
    // Drops the entries from opening the window and from showMapOnly(), so that only the next call
    // is judged.
    FrameRecipe::current().log.clear();
    // This is the layout the window already has. The frames are reset and the shares return to one
    // half each, but no frame is reloaded.
    window->setLayout(Enums::SplitterMapText);
    QVERIFY(!FrameRecipe::current().log.contains("mmview:reload"));
    QVERIFY(FrameRecipe::current().log.contains("mmview:reset"));
    QCOMPARE(window->mapShare(), 0.5);
}

void TestDocWindow::presentationOnlyLayoutLeavesTheSplitter()
{
    DocWindow *window = openWindow();
    window->setLayout(Enums::SplitterTextOverMap);
    // The new layout is remembered as the current one, while orientation, pane order and shares
    // stay as the previous call left them.
    window->setLayout(Enums::SplitterText);
    QCOMPARE(window->splitterLayout(), int(Enums::SplitterText));
    QCOMPARE(window->splitter()->orientation(), Qt::Vertical);
    QCOMPARE(window->splitter()->widget(0)->objectName(), QStringLiteral("tview"));
    QCOMPARE(window->textShare(), 0.5);
}

void TestDocWindow::swipes_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("swipe");
    QTest::addColumn<QString>("result");
    // A swipe towards the side where a pane lies leaves that pane alone on show: left shows the
    // left pane, up the top one. A swipe across the splitter's direction, such as up with panes
    // side by side, leaves both showing.
    QTest::newRow("map|text left") << int(Enums::SplitterMapText) << "left"
                                   << "map";
    QTest::newRow("map|text right") << int(Enums::SplitterMapText) << "right"
                                    << "text";
    QTest::newRow("map|text up") << int(Enums::SplitterMapText) << "up"
                                 << "split";
    QTest::newRow("text|map left") << int(Enums::SplitterTextMap) << "left"
                                   << "text";
    QTest::newRow("text|map right") << int(Enums::SplitterTextMap) << "right"
                                    << "map";
    QTest::newRow("map/text up") << int(Enums::SplitterMapOverText) << "up"
                                 << "map";
    QTest::newRow("map/text down") << int(Enums::SplitterMapOverText) << "down"
                                   << "text";
    QTest::newRow("map/text left") << int(Enums::SplitterMapOverText) << "left"
                                   << "split";
    QTest::newRow("text/map up") << int(Enums::SplitterTextOverMap) << "up"
                                 << "text";
    QTest::newRow("text/map down") << int(Enums::SplitterTextOverMap) << "down"
                                   << "map";
}

void TestDocWindow::swipes()
{
    QFETCH(int, layout);
    QFETCH(QString, swipe);
    QFETCH(QString, result);
    DocWindow *window = openWindow();
    window->setLayout(layout);
    // The signals are sent from the map frame in all rows, also in those that end with only the
    // text on show.
    TestFrame *map = frameNamed(window, "mmview");
    // The frames' gestures reach the window.
    if (swipe == QLatin1String("left"))
        emit map->swipeLeft();
    else if (swipe == QLatin1String("right"))
        emit map->swipeRight();
    else if (swipe == QLatin1String("up"))
        emit map->swipeUp();
    else
        emit map->swipeDown();
    // A result of "split" matches neither name, so both queries are then expected to be false.
    QCOMPARE(window->isMapOnly(), result == QLatin1String("map"));
    QCOMPARE(window->isTextOnly(), result == QLatin1String("text"));
}

void TestDocWindow::slowShareChangeStopsOpaqueResizing()
{
    DocWindow *window = openWindow();
    QVERIFY(window->splitter()->opaqueResize());
    // The text frame's refresh now sleeps for 600 ms, which makes the next change of shares slow
    // enough for the window to stop redrawing during a drag.
    frameNamed(window, "tview")->refreshDelayMs = 600;
    window->showSplit();
    QVERIFY(!window->splitter()->opaqueResize());
    frameNamed(window, "tview")->refreshDelayMs = 0;
    // A quick change of shares turns opaque resizing on again, so the setting follows the latest
    // change and is not lost for good.
    window->showMapOnly();
    QVERIFY(window->splitter()->opaqueResize());
}

void TestDocWindow::fullScreenHidesAndRestoresExactlyWhatWasShown()
{
    DocWindow *window = openWindow();
    window->menuBar()->addMenu(QStringLiteral("&File"));
    window->menuBar()->show();
    auto *shownDock = new QDockWidget(window);
    auto *hiddenDock = new QDockWidget(window);
    window->addDockWidget(Qt::LeftDockWidgetArea, shownDock);
    window->addDockWidget(Qt::RightDockWidgetArea, hiddenDock);
    // One dock and one tool bar are hidden beforehand. They show whether leaving full screen
    // brings back just the parts that were showing.
    hiddenDock->hide();
    QToolBar *shownBar = window->addToolBar(QStringLiteral("a"));
    QToolBar *hiddenBar = window->addToolBar(QStringLiteral("b"));
    hiddenBar->hide();
    // Parts added to a shown window start hidden.
    shownDock->show();
    shownBar->show();
    window->statusBar()->show();
    QPlainTextEdit *editor = frameNamed(window, "mmview")->editor;
    // Taken after all parts are in place, for comparison once full screen has ended.
    const QSize normalSize = window->size();
    QVERIFY(!window->menuBar()->isHidden());

    window->setFullScreen(true);
    QVERIFY(window->fullScreen());
    // isHidden() reports whether the part itself was hidden, so the checks do not depend on the
    // state of the window around it.
    QVERIFY(window->statusBar()->isHidden());
    QVERIFY(window->menuBar()->isHidden());
    QVERIFY(shownDock->isHidden() && shownBar->isHidden());
    QCOMPARE(editor->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(editor->frameStyle(), int(QFrame::NoFrame));

    window->setFullScreen(false);
    QVERIFY(!window->fullScreen());
    QVERIFY(!window->statusBar()->isHidden());
    QVERIFY(!window->menuBar()->isHidden());
    QVERIFY(!shownDock->isHidden() && !shownBar->isHidden());
    // Parts that were hidden before full screen must not appear after it.
    QVERIFY(hiddenDock->isHidden() && hiddenBar->isHidden());
    // Each view has its own scroll bars and frame again.
    QCOMPARE(editor->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(editor->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(editor->frameStyle(), int(QFrame::StyledPanel | QFrame::Sunken));
    QCOMPARE(window->size(), normalSize);
}

void TestDocWindow::presentationPassesOnAndRestores()
{
    DocWindow *window = openWindow();
    auto *document = DocumentObj::asDocumentObj(window->doc());
    Velto::Document::PresentationStyle *style = document->documentSettings()->presentationStyle();
    // Full screen is switched off so that starting the presentation changes the layout alone.
    style->setPresentationUseFullScreen(false);
    style->setPresentationSplitterLayout(Enums::SplitterMapOverText);
    // Sets the state to come back to: the default layout with only the text showing, which differs
    // from the presentation's layout.
    window->showTextOnly();
    QStringList &log = FrameRecipe::current().log;

    log.clear();
    QVERIFY(window->setPresentationStyle(style));
    // Both frames say yes, so both are asked, the map first.
    QCOMPARE(log, (QStringList { "mmview:prepare", "tview:prepare" }));
    QVERIFY(window->startPresentation());
    QVERIFY(!window->fullScreen());
    QCOMPARE(window->splitterLayout(), int(Enums::SplitterMapOverText));
    QCOMPARE(window->splitter()->orientation(), Qt::Vertical);

    // A map frame that says no keeps the text frame out of it.
    frameNamed(window, "mmview")->presentationAnswer = false;
    log.clear();
    QVERIFY(!window->presentNextIdea());
    QCOMPARE(log, QStringList { "mmview:next" });
    // The map frame still refuses and the call therefore returns false, yet the earlier layout and
    // the text-only view are restored all the same.
    QVERIFY(!window->stopPresentation());
    QCOMPARE(window->splitterLayout(), int(Enums::SplitterMapText));
    QVERIFY(window->isTextOnly());
}

void TestDocWindow::layersWithoutAMaster()
{
    DocWindow *window = openWindow();
    // Plain frames are not layer masters, so the window answers with fixed values: no layers, one
    // name and layer 0.
    QCOMPARE(window->layerCount(), 0);
    QCOMPARE(window->layerNames(), QStringList { "default" });
    QCOMPARE(window->currentLayer(), 0);
    QVERIFY(!window->canAddLayer());
    FrameRecipe::current().log.clear();
    // With no master to pass them to, both calls must end quietly and leave nothing in the log.
    window->addEmptyLayer();
    window->deleteLayer(1);
    QVERIFY(FrameRecipe::current().log.isEmpty());
}

void TestDocWindow::layersGoToTheMaster()
{
    // The makers have to be replaced before openWindow(), which is where the frames are made.
    FrameRecipe &recipe = FrameRecipe::current();
    recipe.map = [](QWidget *parent, const char *name, Velto::VeltoBase::Container *container) {
        return new MasterFrame(parent, name, container, &FrameRecipe::current().log);
    };
    recipe.text = [](QWidget *parent, const char *name, Velto::VeltoBase::Container *container) {
        return new SlaveFrame(parent, name, container, &FrameRecipe::current().log);
    };
    DocWindow *window = openWindow();
    // Puts the text frame first. The log can then show that masters come before slaves by rule and
    // not just because of the frame order.
    window->setLayout(Enums::SplitterTextMap);
    QSignalSpy changed(window, &DocWindow::layerChanged);
    // Opening the window and changing its layout have already added entries, which would spoil the
    // exact comparison below.
    recipe.log.clear();
    QCOMPARE(window->layerCount(), 3);
    QCOMPARE(window->currentLayer(), 2);
    // The window answers the three queries itself.
    QVERIFY(window->supportsLayers() && window->canAddLayer() && window->canDeleteLayer());
    // The window is given true, but the expected entry is "add 0": the master receives false.
    window->addDuplicateLayer(true);
    window->renameLayer(1, QStringLiteral("roots"));
    // Masters first, whatever the frame order.
    window->switchToLayer(1);
    QCOMPARE(recipe.log,
        (QStringList { "mmview:add 0", "mmview:rename 1 roots", "mmview:layer 1", "tview:layer 1" }));
    // Only the switch to another layer sends the signal, once and with the new layer's number;
    // adding and renaming send none.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 1);
}

void TestDocWindow::testCoachAsksTheViews()
{
    // Only the map maker is replaced, so the text frame stays a plain one that takes no part in
    // the test coach.
    FrameRecipe::current().map
        = [](QWidget *parent, const char *name, Velto::VeltoBase::Container *container) {
              return new MasterFrame(parent, name, container, &FrameRecipe::current().log);
          };
    DocWindow *window = openWindow();
    // The cast holds because the map maker above creates a MasterFrame.
    auto *master = static_cast<MasterFrame *>(frameNamed(window, "mmview"));
    QVERIFY(window->canRunTestCoach());
    QVERIFY(!window->testCoachState());
    // Changes the view behind the window's back; the next check shows that the window asks the
    // view each time and keeps no copy.
    master->running = true;
    QVERIFY(window->testCoachState());
    QVERIFY(!window->hasTestCoachIdeas());
    window->setTestCoachRunning(true);
    // The value was -1 before, so 1 proves that the call arrived and carried true.
    QCOMPARE(master->testMode, 1);
}

void TestDocWindow::currentViewTextFallsBackToTheOtherFrame()
{
    DocWindow *window = openWindow();
    // Only the text frame has text so far. The map frame is the active one and reports none, which
    // makes the window turn to the other frame.
    frameNamed(window, "tview")->frameText = QStringLiteral("outline");
    window->showMapOnly();
    QCOMPARE(window->activeFrame()->objectName(), QStringLiteral("mmview"));
    QCOMPARE(window->currentViewText(), QStringLiteral("outline"));
    // Once the active frame has text of its own, that text wins, even though the other frame still
    // has some.
    frameNamed(window, "mmview")->frameText = QStringLiteral("map");
    QCOMPARE(window->currentViewText(), QStringLiteral("map"));
    // The test frames give a null pixmap, and the window passes it on as a null image.
    QVERIFY(window->currentViewImage().isNull());
}

void TestDocWindow::missingFrameIsLeftOut()
{
    // The creator answers a missing maker with a null frame, which the window has to skip. It must
    // be set before the window is opened.
    FrameRecipe::current().text = nullptr;
    DocWindow *window = openWindow();
    QCOMPARE(window->frames().size(), 1);
    QVERIFY(window->isMapOnly());
    QVERIFY(!window->isTextVisible());
    // There is no text frame to show or to move here. Both calls have to cope with that and keep
    // the map frame reachable.
    window->showTextOnly();
    window->setLayout(Enums::SplitterTextMap);
    QCOMPARE(window->mindmapFrame()->objectName(), QStringLiteral("mmview"));
}

void TestDocWindow::framedFrameShowsItsActiveState()
{
    DocWindow *window = openWindow();
    TestFrame *map = frameNamed(window, "mmview");
    TestFrame *text = frameNamed(window, "tview");
    QCOMPARE(map->frameShadow(), QFrame::Raised);
    // The shape Panel is 0x02 and the shadow Raised is 0x20, which together give 0x22.
    QCOMPARE(map->frameStyle(), 0x22);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Goes through the real focus instead of setActive(), so the whole path from the editor to the
    // window's active frame is covered.
    text->editor->setFocus();
    QTRY_VERIFY(text->isActive());
    QCOMPARE(text->frameShadow(), QFrame::Sunken);
    QCOMPARE(window->activeFrame(), text);
    map->editor->setFocus();
    QTRY_VERIFY(map->isActive());
    QVERIFY(!text->isActive());
    QCOMPARE(text->frameShadow(), QFrame::Raised);
    // Activating an active frame changes nothing.
    map->setActive(true);
    QCOMPARE(map->frameShadow(), QFrame::Sunken);
}

void TestDocWindow::closeAsksClientsInOrderAndStopsAtARefusal()
{
    DocWindow *window = openWindow();
    QStringList log;
    RecordingClient first(QStringLiteral("first"), true, &log);
    RecordingClient refusing(QStringLiteral("refusing"), false, &log);
    RecordingClient last(QStringLiteral("last"), true, &log);
    window->addDocWindowClient(&first);
    // Registers from the client's side, while the others register through the window. Both ways
    // have to put the client into the same list, here between "first" and "last".
    refusing.addDocWindow(window);
    window->addDocWindowClient(&last);
    // Adding a client again must not make it asked or told twice; the logs below hold "first" once
    // for each step.
    window->addDocWindowClient(&first);
    QVERIFY(!window->close());
    // The refusal ends the round, so "last" is not asked, no client is told of a closing and the
    // window stays open.
    QCOMPARE(log, (QStringList { "first asked", "refusing asked" }));
    QVERIFY(window->isVisible());

    refusing.removeDocWindow(window);
    log.clear();
    // The window is destroyed after a successful close, so the plain pointer cannot be used to
    // check for that.
    QPointer<DocWindow> guard(window);
    QSignalSpy going(window, &DocWindow::goingToClose);
    QVERIFY(window->close());
    // All clients are asked before the first one is told, so no client hears of a closing that
    // another could still refuse.
    QCOMPARE(log, (QStringList { "first asked", "last asked", "first closing", "last closing" }));
    QCOMPARE(going.count(), 1);
    // The window has also taken itself out of the client's list, which leaves no pointer to a
    // destroyed window there.
    QVERIFY(first.docWindows().isEmpty());
    // close() only schedules the deletion; it happens when this event is delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
}

void TestDocWindow::onlyTheLastWindowStoresItsPlace()
{
    AppEnv *options = AppEnv::instance();
    // An empty size serves as a marker: as long as it stays, no window has stored its place.
    options->setMainWindowSize(QSize(0, 0));
    DocWindow *first = openWindow();
    DocWindow *second = openWindow();
    second->resize(900, 700);
    // Another window is still open, so the size must not be stored yet.
    delete first;
    QCOMPARE(options->mainWindowSize(), QSize(0, 0));
    delete second;
    QVERIFY(!options->startMaximised());
    QCOMPARE(options->mainWindowSize(), QSize(900, 700));
    // The single screen starts at 0,0 and measures 1920 by 1080, and the corner names its last
    // pixel: 1920 - 1 = 1919 and 1080 - 1 = 1079.
    QCOMPARE(options->desktopGeometry(), QStringLiteral("sc=1,{i=0,tl={0,0},br={1919,1079}}"));
}

void TestDocWindow::maximisedLastWindowKeepsTheStoredPlace()
{
    AppEnv *options = AppEnv::instance();
    // Known values are stored first, to show that a maximised window saves only the fact that it
    // was maximised.
    options->setMainWindowSize(QSize(640, 480));
    options->setMainWindowPos(QPoint(30, 40));
    DocWindow *window = openWindow();
    window->showMaximized();
    delete window;
    QVERIFY(options->startMaximised());
    QCOMPARE(options->mainWindowSize(), QSize(640, 480));
    QCOMPARE(options->mainWindowPos(), QPoint(30, 40));
    // The options object is shared by all tests, so the flag is taken back before another window
    // is opened.
    options->setStartMaximised(false);
}

void TestDocWindow::shutDownRunsOncePerWindow()
{
    DocWindow *window = openWindow();
    QPointer<Velto::VeltoBase::Container> container = window->container();
    // A plain pointer for reading the counters. It stays valid only until the deferred deletion
    // below, as the container deletes itself when released.
    auto *testContainer = static_cast<TestContainer *>(container.data());
    FrameRecipe::current().log.clear();
    QVERIFY(window->close());
    // Both counters have to be read now, before the event that destroys the container is
    // delivered.
    QCOMPARE(testContainer->windowClosingCalls, 1);
    QCOMPARE(testContainer->releaseCalls, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Counted after the window is destroyed, so a second shutdown from its destructor would show
    // up as 2.
    QCOMPARE(FrameRecipe::current().log.count("mmview:closing"), 1);
    QVERIFY(!container);
}

int main(int argc, char **argv)
{
    // Hands the address of sandboxTmp to the runner, since initTestCase() takes the value for
    // TMPDIR from there.
    return runSandboxedTest<QApplication, TestDocWindow>(argc, argv, &sandboxTmp);
}

#include "tst_docwindow.moc"
