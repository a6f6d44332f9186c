// The presenter in a real document window: the action starts and stops presentations of the whole
// window, the control panel drives them (buttons, automatic advance, mouse control), and the Presenter
// page edits the document's presentation style.
#include "app/container/container.h"
#include "app/docwindows/docwindow.h"
#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "docman/documentmanagersingleton.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/presentationstyle.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "foundation/kernel/singleton.h"
#include "main/container/containerfactoryimpl.h"
#include "managers/presentation/presentationcontrol.h"
#include "managers/presentation/presentationmanager.h"
#include "managers/presentation/presentationsettingsdialog.h"

#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using Velto::Document::DocumentObj;
using Velto::Document::IdeaNode;
using Velto::Document::PresentationStyle;
using Velto::DocWindowMan::DocWindow;
using Velto::DocWindowMan::DocWindowManagerSingleton;
using Velto::Global::Enums;
using Velto::PresentationMan::PresentationControl;
using Velto::PresentationMan::PresentationManager;
using Velto::PresentationSettingsUI::PresentationSettingsDialog;

// Each test gets a fresh window from open(), and cleanup() deletes it again, so style changes and
// running presentations do not reach the next test or data row.
class TestPresentation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void thePresenterActionFollowsTheOption();
    void aMapWithoutIdeasPresentsNothing();
    void startStopStartReusesOneDock();
    void theAutomaticAdvanceAndTheButtons();
    void badStyleValuesAreChecked();
    void buttonsFollowTheDockArea_data();
    void buttonsFollowTheDockArea();
    void mouseControlIsConnectedOnce();
    void theFloatingPanelSitsInsideItsCorner();
    void thePageRoundTripsTheStyle();
    void thePageEnablesItsGroups();

private:
    // Borrowed pointers into one open window; none is owned here, and none may be used after
    // cleanup(). They stay null if the start-up fails, which is why some tests check the manager
    // first.
    struct Opened
    {
        DocWindow *window = nullptr;
        DocumentObj *document = nullptr;
        PresentationManager *manager = nullptr;
        PresentationStyle *style = nullptr;
    };
    Opened open(int ideaCount);

    // Installed by address, so it has to outlive each container made during the run.
    Velto::VeltoApp::ContainerFactoryImpl m_factory;
};

// Sets up only what is needed once. No window is opened here, because open() calls startUp again
// for each test.
void TestPresentation::initTestCase()
{
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoTutorSet);
    Velto::OptionsUI::registerVariableDefs();
    Velto::VeltoBase::ContainerFactory::install(&m_factory);
}

void TestPresentation::cleanup()
{
    for (const QPointer<DocWindow> &open : DocWindowManagerSingleton::instance()->docWindows())
        delete open.data();
    // Objects handed to deleteLater would otherwise linger into the next test, as no event loop
    // runs in between.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The singletons last for the whole run, since each open() and cleanup() goes through them.
// Destroying them earlier would take away the window list.
void TestPresentation::cleanupTestCase()
{
    Velto::Util::Singleton::destroyAll();
}

// Starts the program's document handling, takes the first window and fills its map with the given
// number of ideas. The window is shown and made active at the end, so a presentation finds it in
// the state a user would have.
TestPresentation::Opened TestPresentation::open(int ideaCount)
{
    Opened opened;
    bool shown = true;
    if (!Velto::DocMan::DocumentManagerSingleton::instance()->startUp(&shown))
        return opened;
    const auto windows = DocWindowManagerSingleton::instance()->docWindows();
    if (windows.isEmpty())
        return opened;
    opened.window = windows.first().data();
    opened.document = DocumentObj::asDocumentObj(opened.window->doc());
    opened.manager = opened.window->container()->presentationManager;
    opened.style = opened.document->documentSettings()->presentationStyle();
    // Full screen is switched off for predictable geometry. Tests that need it switch it on again
    // before they start the presentation.
    opened.style->setPresentationUseFullScreen(false);
    for (int i = 0; i < ideaCount; ++i) {
        const QUuid id = QUuid::createUuid();
        opened.document->documentNode()->createChild(4873, id);
        // The child is fetched by the id chosen above, so the code does not depend on its place
        // among the children.
        IdeaNode *idea = IdeaNode::toIdeaNode(opened.document->documentNode()->childById(id));
        idea->setState_p(Velto::Document::Node::Live);
        // Titles count from 1: a count of 3 gives Idea 1, Idea 2 and Idea 3.
        idea->setTitle_p(QStringLiteral("Idea %1").arg(i + 1));
        idea->setCentralIdea_p(0, true, false);
    }
    opened.window->resize(900, 700);
    opened.window->show();
    // Activates the window from code, since no user clicks on it during a test.
    QApplication::setActiveWindow(opened.window);
    return opened;
}

void TestPresentation::thePresenterActionFollowsTheOption()
{
    const Opened opened = open(1);
    QVERIFY(opened.manager);
    QAction *presenter = opened.manager->presenterAction();
    QVERIFY(presenter && presenter->isCheckable());
    QCOMPARE(presenter->objectName(), QString("presenter"));
    QCOMPARE(presenter->text(), QString("P&resenter"));
    bool inTools = false;
    // The search covers submenus too, so title and action are checked on the same menu: the
    // presenter has to be in Tools itself, not merely somewhere in the window.
    for (QMenu *menu : opened.window->findChildren<QMenu *>())
        inTools = inTools || (menu->title() == "&Tools" && menu->actions().contains(presenter));
    QVERIFY(inTools);
    auto *env = Velto::VeltoBase::AppEnv::instance();
    // The option takes effect on the existing action at once, with no new window needed.
    env->setEnablePresenter(false);
    QVERIFY(!presenter->isVisible());
    // Also restores the option for the tests that follow, because AppEnv outlives the window.
    env->setEnablePresenter(true);
    QVERIFY(presenter->isVisible());
    QVERIFY(presenter->isEnabled());
}

void TestPresentation::aMapWithoutIdeasPresentsNothing()
{
    const Opened opened = open(0);
    QVERIFY(opened.manager);
    // trigger() first checks the action, as it is checkable. The manager finds nothing to present
    // and has to uncheck it again, or the next trigger would count as a stop.
    opened.manager->presenterAction()->trigger();
    QVERIFY(!opened.manager->presenterAction()->isChecked());
    // The panel is made only when a presentation really starts, so a refused start leaves none
    // behind.
    QVERIFY(!opened.manager->control());
}

// The same action starts and stops. Stopping hides the dock but keeps it, and the next start shows
// the same objects again.
void TestPresentation::startStopStartReusesOneDock()
{
    const Opened opened = open(3);
    QAction *presenter = opened.manager->presenterAction();
    presenter->trigger();
    QVERIFY(presenter->isChecked());
    // QPointers turn null if their object is deleted, so a panel rebuilt between two runs would be
    // noticed below even if the new one got the old address.
    QPointer<PresentationControl> control = opened.manager->control();
    QPointer<QDockWidget> dock = opened.manager->dockWindow();
    QVERIFY(control && dock);
    QCOMPARE(dock->windowTitle(), QString("Presentation Control"));
    QVERIFY(dock->isVisible());
    QCOMPARE(control->stopButton()->toolTip(), QString("Stop Presentation"));
    // The Escape shortcut is a child of the stop button and is found there by its object name.
    auto *escape = control->stopButton()->findChild<QShortcut *>("stopShortcut");
    QVERIFY(escape);
    QCOMPARE(escape->key(), QKeySequence(Qt::Key_Escape));

    presenter->trigger();
    QVERIFY(!presenter->isChecked());
    QVERIFY(dock->isHidden());
    presenter->trigger();
    QCOMPARE(opened.manager->control(), control.data());
    QCOMPARE(opened.manager->dockWindow(), dock.data());
    QVERIFY(dock->isVisible());

    // A stop from the panel ends with the action unchecked and the dock hidden.
    control->stopButton()->click();
    QVERIFY(!presenter->isChecked());
    QVERIFY(dock->isHidden());
    QVERIFY(!control->isActive());
}

void TestPresentation::theAutomaticAdvanceAndTheButtons()
{
    const Opened opened = open(4);
    // Set before the start, because the countdown is armed as the presentation begins.
    opened.style->setPresentationAutomatic(true);
    QCOMPARE(opened.style->presentationIdeaWait(), 30);
    QCOMPARE(opened.style->presentationAnimationTime(), 2);
    opened.manager->presenterAction()->trigger();
    PresentationControl *control = opened.manager->control();
    QVERIFY(control);
    QTimer *timer = control->advanceTimer();
    QVERIFY(timer && timer->isActive() && timer->isSingleShot());
    // Wait and animation time are added and turned into milliseconds: (30 + 2) * 1000 = 32000.
    QCOMPARE(timer->interval(), 32000);
    // A step selects another idea, so changes of the selection on the document node stand for
    // steps.
    QSignalSpy steps(opened.document->documentNode(), &Velto::Document::Node::selectionChanged);

    // Each advance steps on and arms the next one.
    QMetaObject::invokeMethod(timer, "timeout");
    QVERIFY(steps.count() > 0);
    QVERIFY(timer->isActive());

    // Next steps on without touching the countdown.
    const int before = timer->remainingTime();
    // Drops the signals of the automatic step, so the next count belongs to the button alone.
    steps.clear();
    control->nextButton()->click();
    QVERIFY(steps.count() > 0);
    QVERIFY(timer->isActive());
    // A countdown armed anew would be back near 32000, while an untouched one can only have gone
    // down.
    QVERIFY(timer->remainingTime() <= before);

    // Previous ends the automatic advance for this presentation.
    control->previousButton()->click();
    QVERIFY(!timer->isActive());

    // Restart ends it too, and after Stop nothing advances.
    opened.manager->presenterAction()->trigger();
    opened.manager->presenterAction()->trigger();
    QVERIFY(timer->isActive());
    control->restartButton()->click();
    QVERIFY(!timer->isActive());
    // Again a stop and a new start, so that the timer is running when the stop button is clicked.
    opened.manager->presenterAction()->trigger();
    opened.manager->presenterAction()->trigger();
    control->stopButton()->click();
    QVERIFY(!timer->isActive());
}

// The style accepts these values, so the presenter has to check them when it reads them. Each
// value is replaced by something usable, and the start still succeeds.
void TestPresentation::badStyleValuesAreChecked()
{
    const Opened opened = open(2);
    opened.style->setPresentationAutomatic(true);
    opened.style->setPresentationIdeaWait(0);
    opened.style->setPresentationAnimationTime(-5);
    opened.style->setPresentationIconSize(Enums::IconSize(7));
    opened.style->setPresentationControlPanelPosition(Enums::ControlPanelPosition(-3));
    opened.style->setPresentationUseFullScreen(true);
    opened.manager->presenterAction()->trigger();
    PresentationControl *control = opened.manager->control();
    QVERIFY(control);
    // Plain addition would give (0 - 5) * 1000 = -5000. The presenter keeps to at least one
    // second.
    QCOMPARE(control->advanceTimer()->interval(), 1000);
    // An icon size outside the known ones falls back to 32 pixels, and the buttons follow the same
    // number.
    QCOMPARE(control->iconPixels(), 32);
    QCOMPARE(control->nextButton()->iconSize(), QSize(32, 32));
    // Stops the presentation, and so leaves full screen, before cleanup() deletes the window.
    opened.manager->presenterAction()->trigger();
}

// At the left or right edge the buttons stand in a column; at the top, or floating, they lie in a
// row. Both enums are stored as int, which QtTest can hold and print without further registration.
void TestPresentation::buttonsFollowTheDockArea_data()
{
    QTest::addColumn<int>("area");
    QTest::addColumn<int>("direction");
    QTest::newRow("left") << int(Qt::LeftDockWidgetArea) << int(QBoxLayout::TopToBottom);
    QTest::newRow("right") << int(Qt::RightDockWidgetArea) << int(QBoxLayout::TopToBottom);
    QTest::newRow("top") << int(Qt::TopDockWidgetArea) << int(QBoxLayout::LeftToRight);
    // Qt reports a floating dock as being in no dock area.
    QTest::newRow("floating") << int(Qt::NoDockWidgetArea) << int(QBoxLayout::LeftToRight);
}

void TestPresentation::buttonsFollowTheDockArea()
{
    QFETCH(int, area);
    QFETCH(int, direction);
    const Opened opened = open(2);
    // The largest size gives 64 pixels, unlike the fallback of 32, so this shows that the setting
    // is really read.
    opened.style->setPresentationIconSize(Enums::IconSizeHuge);
    opened.manager->presenterAction()->trigger();
    PresentationControl *control = opened.manager->control();
    QVERIFY(control);
    QCOMPARE(control->nextButton()->iconSize(), QSize(64, 64));
    // Only the signal is sent and the dock itself does not move, which tests the panel's answer
    // apart from Qt's docking.
    emit opened.manager->dockWindow()->dockLocationChanged(Qt::DockWidgetArea(area));
    QCOMPARE(int(control->buttonLayout()->direction()), direction);
    QCOMPARE(control->buttonLayout()->count(), 4);
    // The order stays the same in both directions, with Restart first and Next last. The casts are
    // there because QCOMPARE wants the same type on both sides.
    QCOMPARE(control->buttonLayout()->itemAt(0)->widget(), static_cast<QWidget *>(control->restartButton()));
    QCOMPARE(control->buttonLayout()->itemAt(3)->widget(), static_cast<QWidget *>(control->nextButton()));
}

// Repeats start, click and stop on one window. If each start connected the mouse signals again,
// the second run would step twice per click and its count would be double that of the first.
void TestPresentation::mouseControlIsConnectedOnce()
{
    const Opened opened = open(4);
    opened.style->setPresentationGrabMouseControl(true);
    QAction *presenter = opened.manager->presenterAction();
    // -1 means that no run has been measured yet; a real count cannot be negative.
    int firstRun = -1;
    for (int run = 0; run < 3; ++run) {
        presenter->trigger();
        QVERIFY(presenter->isChecked());
        // Made after the start, so selection changes caused by starting are not counted as steps.
        QSignalSpy steps(opened.document->documentNode(), &Velto::Document::Node::selectionChanged);
        emit opened.window->leftClicked();
        emit opened.window->rightClicked();
        QVERIFY(steps.count() > 0);
        // Later presentations step exactly as much per click as the first.
        if (firstRun < 0)
            firstRun = steps.count();
        QCOMPARE(steps.count(), firstRun);
        // Escape in the map window ends the presentation as well, which also prepares the next
        // run.
        emit opened.window->escapeHit();
        QVERIFY(!presenter->isChecked());
    }
    presenter->trigger();
    // A double click is a third way to stop, beside Escape and the action.
    emit opened.window->doubleClicked();
    QVERIFY(!presenter->isChecked());
}

void TestPresentation::theFloatingPanelSitsInsideItsCorner()
{
    const Opened opened = open(2);
    opened.style->setPresentationUseFullScreen(true);
    opened.style->setPresentationControlPanelPosition(Enums::ControlPanelBottomRight);
    opened.manager->presenterAction()->trigger();
    QDockWidget *dock = opened.manager->dockWindow();
    QVERIFY(dock);
    // The corner applies to a floating panel, so the dock is detached first and placePanel() is
    // then called by hand.
    dock->setFloating(true);
    opened.manager->control()->placePanel();
    // Computed from position and size, because QRect's bottomRight() lies one pixel further in.
    // For a window at (0, 0) of 900 by 700 the corner is (900, 700), and the panel has to end at
    // (880, 680).
    const QPoint corner = opened.window->pos() + QPoint(opened.window->width(), opened.window->height());
    const QPoint panelCorner = dock->pos() + QPoint(dock->width(), dock->height());
    QCOMPARE(corner - panelCorner, QPoint(20, 20));
    opened.manager->presenterAction()->trigger();
}

// Values go from one style through the page into a second, fresh style. Settings that the page
// does not show have to survive the trip too.
void TestPresentation::thePageRoundTripsTheStyle()
{
    // Works without a window or document; the page needs only the settings object.
    Velto::Document::DocumentSettings source(nullptr, nullptr, nullptr);
    PresentationStyle *style = source.presentationStyle();
    style->setPresentationActiveIdeaAngle(-90);
    style->setPresentationLoop(true);
    style->setPresentationClickActionStyle(3);
    style->setPresentationUse3DTilt(true);
    style->setPresentationIdeaWait(17);
    style->setPresentationIconSize(Enums::IconSizeSmall);
    style->setPresentationSplitterLayout(Enums::SplitterTextOverMap);
    style->setPresentationControlPanelPosition(Enums::ControlPanelTopRight);

    PresentationSettingsDialog page(nullptr);
    page.readSettings(&source);
    // The loop box is hidden, yet the loop value has to arrive in the target below: hiding a
    // control must not reset its setting.
    QVERIFY(page.loopCB->isHidden());
    QCOMPARE(page.waitOnIdeaSpinBox->value(), 17);
    // The radio buttons are found by index, and index 1 stands for the small size here.
    QVERIFY(page.iconSizeRB[1]->isChecked());
    QVERIFY(page.splitTextOverMapRB->isChecked());
    QVERIFY(page.controlPanelRB[1]->isChecked());
    // One change made on the page itself, to tell edited values from values merely passed through.
    page.useFullScreenCB->setChecked(false);

    Velto::Document::DocumentSettings target(nullptr, nullptr, nullptr);
    page.writeSettings(&target);
    const PresentationStyle *written = target.presentationStyle();
    // The angle comes back as its positive equal: -90 + 360 = 270.
    QCOMPARE(written->presentationActiveIdeaAngle(), 270);
    QVERIFY(written->presentationLoop());
    QCOMPARE(written->presentationClickActionStyle(), 3);
    QVERIFY(written->presentationUse3DTilt());
    QCOMPARE(written->presentationIdeaWait(), 17);
    QCOMPARE(written->presentationIconSize(), Enums::IconSizeSmall);
    QCOMPARE(written->presentationSplitterLayout(), Enums::SplitterTextOverMap);
    QCOMPARE(written->presentationControlPanelPosition(), Enums::ControlPanelTopRight);
    QVERIFY(!written->presentationUseFullScreen());

    // An icon size outside the table checks no size button and goes back unchanged.
    style->setPresentationIconSize(Enums::IconSize(7));
    // The same page is read a second time, so the button checked for the small size has to be
    // cleared as well.
    page.readSettings(&source);
    for (QRadioButton *button : page.iconSizeRB)
        QVERIFY(!button->isChecked());
    page.writeSettings(&target);
    // The target held the small size from the first write, so a 7 here shows that the unknown
    // value was written and not skipped.
    QCOMPARE(int(target.presentationStyle()->presentationIconSize()), 7);
}

void TestPresentation::thePageEnablesItsGroups()
{
    PresentationSettingsDialog page(nullptr);
    page.show();
    page.tabs->setCurrentIndex(1);
    // click() flips the box and also emits clicked, as a user would; setChecked would emit only
    // toggled. Clicking only when checked gives a known start whatever the defaults are.
    if (page.grabMouseControlCB->isChecked())
        page.grabMouseControlCB->click();
    QVERIFY(page.controlPanelGB->isEnabled());
    page.grabMouseControlCB->click();
    // Mouse control replaces the panel, so the panel's settings are disabled while it is on.
    QVERIFY(!page.controlPanelGB->isEnabled());

    // isVisible is false for a widget on a tab that is not in front, so without this the check
    // below would skip the test in each variant.
    page.tabs->setCurrentIndex(0);
    if (!page.useRotationCB->isVisible())
        QSKIP("the variant has no 3D view");
    if (page.useRotationCB->isChecked())
        page.useRotationCB->click();
    // The animation time needs both boxes, rotation and its animation. With rotation off it is
    // disabled whatever the other box says.
    QVERIFY(!page.animationTimeSpinBox->isEnabled());
    page.useRotationCB->click();
    if (!page.animateRotationCB->isChecked())
        page.animateRotationCB->click();
    QVERIFY(page.animationTimeSpinBox->isEnabled());
    page.animateRotationCB->click();
    // Rotation is still on here, so this shows that the second box alone is enough to disable the
    // time.
    QVERIFY(!page.animationTimeSpinBox->isEnabled());
}

// Creates the QApplication that the widgets need and runs the slots of the class.
QTEST_MAIN(TestPresentation)
#include "tst_presentation.moc"
