// The test coach in a real document window: the run action starts and ends timed runs, the control
// counts down and hands the ideas not done their share of the time left, and the Test Coach page
// lists the ideas and edits their points.
#include "app/container/container.h"
#include "app/docwindows/docwindow.h"
#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "app/widgetset/digitalstopwatch.h"
#include "docman/documentmanagersingleton.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/testcoachstyle.h"
#include "document/undo/documentundostack.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "foundation/kernel/singleton.h"
#include "main/container/containerfactoryimpl.h"
#include "managers/testcoach/testcoachcontrol.h"
#include "managers/testcoach/testcoachmanager.h"
#include "managers/testcoach/testcoachsettingsdialog.h"

#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

using Velto::Document::DocumentObj;
using Velto::Document::IdeaNode;
using Velto::DocWindowMan::DocWindow;
using Velto::DocWindowMan::DocWindowManagerSingleton;
using Velto::TestCoachMan::TestCoachControl;
using Velto::TestCoachMan::TestCoachManager;
using Velto::TestCoachSettingsUI::TestCoachSettingsDialog;

// Each test builds its own document through open() and works on real widgets and nodes. cleanup()
// deletes the windows afterwards, so no run carries over into the next test.
class TestTestCoach : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void theActionsAndTheirPlaces();
    void aMapWithoutIdeasRunsNothing();
    void timeIsSharedByPoints();
    void aRunStartsByClearingTheDoneMarksInOneStep();
    void pauseAndStartResume();
    void negativePointsCountAsNone();
    void closingTheControlEndsTheRun();
    void thePageListsTheIdeas();
    void sectionsSortByNumber();
    void pointEditsWaitForApply_data();
    void pointEditsWaitForApply();
    void thePageKeepsTheTotalTime();

private:
    // What open() hands to a test. The pointers are borrowed: tests never delete them, and they
    // must not be used after cleanup() has deleted the window. The ideas stand in the order of the
    // points passed in, so ideas.at(1) has the second number.
    struct Opened
    {
        DocWindow *window = nullptr;
        DocumentObj *document = nullptr;
        TestCoachManager *manager = nullptr;
        QList<IdeaNode *> ideas;
    };
    Opened open(const QList<int> &points);

    // Installed by address in initTestCase(), so it has to live until the singletons are destroyed
    // in cleanupTestCase(). A local variable there would leave a dangling pointer behind.
    Velto::VeltoApp::ContainerFactoryImpl m_factory;
};

void TestTestCoach::initTestCase()
{
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoTutorSet);
    Velto::OptionsUI::registerVariableDefs();
    Velto::VeltoBase::ContainerFactory::install(&m_factory);
}

// open() takes the first window in the manager's list, so a window left over from an earlier test
// could be picked up with that test's ideas in it. Deferred deletions are delivered here too, as
// no event loop runs between the tests to do it.
void TestTestCoach::cleanup()
{
    for (const QPointer<DocWindow> &open : DocWindowManagerSingleton::instance()->docWindows())
        delete open.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestTestCoach::cleanupTestCase()
{
    Velto::Util::Singleton::destroyAll();
}

// Starts the application's document handling, takes the first window and fills its document with
// one idea per number in points. Both early returns hand back an Opened whose pointers are all
// null. An empty list is valid and gives a document to which no ideas were added.
TestTestCoach::Opened TestTestCoach::open(const QList<int> &points)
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
    opened.manager = opened.window->container()->testCoachManager;
    for (int i = 0; i < points.size(); ++i) {
        // The id is chosen beforehand because the new node is then fetched by it; the loop does
        // not rely on the position of the child.
        const QUuid id = QUuid::createUuid();
        opened.document->documentNode()->createChild(4873, id);
        IdeaNode *idea = IdeaNode::toIdeaNode(opened.document->documentNode()->childById(id));
        idea->setState_p(Velto::Document::Node::Live);
        idea->setTitle_p(QStringLiteral("Idea %1").arg(i + 1));
        // Goes in unchecked, so a test can give an idea negative points that an edit on the page
        // would refuse.
        idea->setExamPoints_p(points.at(i));
        opened.ideas << idea;
    }
    // Building the ideas must not count as undo steps: several tests compare the stack's count
    // with 0 or 1.
    opened.document->undoStack()->clear();
    opened.window->resize(900, 700);
    opened.window->show();
    QApplication::setActiveWindow(opened.window);
    return opened;
}

void TestTestCoach::theActionsAndTheirPlaces()
{
    const Opened opened = open({ 1 });
    QVERIFY(opened.manager);
    QAction *run = opened.manager->runAction();
    QAction *settings = opened.manager->settingsAction();
    QVERIFY(run && settings);
    QCOMPARE(run->objectName(), QString("TestCoach"));
    QCOMPARE(run->text(), QString("&Run Test Coach"));
    QVERIFY(run->isCheckable());
    QCOMPARE(settings->text(), QString("&Test Coach Settings"));
    QMenu *tools = nullptr;
    for (QMenu *menu : opened.window->findChildren<QMenu *>()) {
        if (menu->title() == "&Tools")
            tools = menu;
    }
    QVERIFY(tools);
    QVERIFY(tools->actions().contains(run));
    // Only the run action belongs in the Tools menu; the settings action exists but is not placed
    // there.
    QVERIFY(!tools->actions().contains(settings));
    auto *env = Velto::VeltoBase::AppEnv::instance();
    // The option governs the run action alone, so the settings stay reachable while it is off. It
    // is switched on again at the end because the AppEnv is shared with the tests that follow.
    env->setEnableTestCoach(false);
    QVERIFY(!run->isVisible());
    QVERIFY(settings->isVisible());
    env->setEnableTestCoach(true);
    QVERIFY(run->isVisible());
}

// Triggering a checkable action checks it first. With nothing to run, the manager has to take the
// check mark back, and it must not create a control either.
void TestTestCoach::aMapWithoutIdeasRunsNothing()
{
    const Opened opened = open({});
    opened.manager->runAction()->trigger();
    QVERIFY(!opened.manager->runAction()->isChecked());
    QVERIFY(!opened.manager->control());
}

// Follows one run through its arithmetic. The share of an idea is the time left times its points,
// divided by the points of all ideas not yet done, with the fraction dropped. At the start that is
// 600 seconds over 60 points, or 10 seconds a point.
void TestTestCoach::timeIsSharedByPoints()
{
    const Opened opened = open({ 10, 20, 30 });
    opened.document->documentSettings()->testCoachStyle()->setTotalTime(600);
    opened.manager->runAction()->trigger();
    TestCoachControl *control = opened.manager->control();
    QVERIFY(control && control->isVisible());
    QCOMPARE(control->windowTitle(), QString("Test Coach Control"));
    QVERIFY(control->stopwatch()->isRunning());
    // The bar counts points, not ideas or seconds: 10 + 20 + 30 gives 60.
    QCOMPARE(control->progressBar()->maximum(), 60);
    QCOMPARE(control->progressBar()->value(), 0);
    QCOMPARE(opened.ideas.at(0)->remainingSeconds(), 100);
    QCOMPARE(opened.ideas.at(1)->remainingSeconds(), 200);
    QCOMPARE(opened.ideas.at(2)->remainingSeconds(), 300);

    // The clock is fired, not waited for.
    for (int tick = 0; tick < 100; ++tick)
        QMetaObject::invokeMethod(control->stopwatch()->timer(), "timeout");
    QCOMPARE(control->stopwatch()->secs(), 500);
    // Leaves 30 points to share 500 seconds: 500 * 10 / 30 gives 166 and 500 * 20 / 30 gives 333,
    // so one second is lost to rounding down. The idea just done keeps its 300, and its 30 points
    // move the bar to 30.
    opened.ideas.at(2)->setTaskDone(true);
    QCOMPARE(control->progressBar()->value(), 30);
    QCOMPARE(opened.ideas.at(0)->remainingSeconds(), 166);
    QCOMPARE(opened.ideas.at(1)->remainingSeconds(), 333);
    QCOMPARE(opened.ideas.at(2)->remainingSeconds(), 300);

    // After the run, changes no longer reach the hidden control.
    opened.manager->runAction()->trigger();
    QVERIFY(control->isHidden());
    // Were the control still listening, these 20 points would take the bar from 30 to 50.
    opened.ideas.at(1)->setTaskDone(true);
    QCOMPARE(control->progressBar()->value(), 30);
}

void TestTestCoach::aRunStartsByClearingTheDoneMarksInOneStep()
{
    const Opened opened = open({ 5, 5, 5 });
    // The first and third ideas are marked and the middle one is not, so the run has two marks to
    // clear. The stack is emptied afterwards, leaving only the run's own step to be counted.
    opened.ideas.at(0)->setTaskDone_p(true);
    opened.ideas.at(2)->setTaskDone_p(true);
    opened.document->undoStack()->clear();
    opened.manager->runAction()->trigger();
    for (IdeaNode *idea : opened.ideas)
        QVERIFY(!idea->taskDone());
    // Both marks are cleared in a single step, so one undo brings both back. A step per idea would
    // give 2 here, and one undo would restore only one mark.
    QCOMPARE(opened.document->undoStack()->count(), 1);
    opened.document->undoStack()->undo();
    QVERIFY(opened.ideas.at(0)->taskDone() && opened.ideas.at(2)->taskDone());
}

// Pausing stops the clock but not the run, while Stop ends it. Starting again after a pause must
// continue, unlike a new run, which clears the done marks and takes the full time.
void TestTestCoach::pauseAndStartResume()
{
    const Opened opened = open({ 5, 5 });
    opened.document->documentSettings()->testCoachStyle()->setTotalTime(60);
    opened.manager->runAction()->trigger();
    TestCoachControl *control = opened.manager->control();
    QMetaObject::invokeMethod(control->stopwatch()->timer(), "timeout");
    opened.ideas.at(0)->setTaskDone(true);
    control->pauseButton()->click();
    QVERIFY(!control->stopwatch()->isRunning());
    QVERIFY(control->stopButton()->isEnabled());
    control->startButton()->click();
    QVERIFY(control->stopwatch()->isRunning());
    // One tick has passed from 60. A restart would show 60 again and would also have cleared the
    // mark checked next.
    QCOMPARE(control->stopwatch()->secs(), 59);
    QVERIFY(opened.ideas.at(0)->taskDone());

    control->stopButton()->click();
    QVERIFY(!opened.manager->runAction()->isChecked());
    QVERIFY(control->isHidden());
}

// A plain sum would be 10 - 40 = -30, useless as a maximum or a divisor. Counting the negative
// idea as 0 leaves 10 points, so the first idea gets all 100 seconds and the second none.
void TestTestCoach::negativePointsCountAsNone()
{
    // Points from a damaged file.
    const Opened opened = open({ 10, -40 });
    opened.document->documentSettings()->testCoachStyle()->setTotalTime(100);
    opened.manager->runAction()->trigger();
    TestCoachControl *control = opened.manager->control();
    QCOMPARE(control->progressBar()->maximum(), 10);
    QCOMPARE(opened.ideas.at(0)->remainingSeconds(), 100);
    QCOMPARE(opened.ideas.at(1)->remainingSeconds(), 0);
    // The page adds up the points itself, so it is checked for the same rule as the control.
    TestCoachSettingsDialog page(opened.document);
    QCOMPARE(page.totalPointsEdit()->text(), QString("10"));
}

void TestTestCoach::closingTheControlEndsTheRun()
{
    const Opened opened = open({ 1 });
    opened.manager->runAction()->trigger();
    // A guarded pointer turns null when its object is deleted. The check after close() therefore
    // proves that the control was hidden and kept, not destroyed.
    QPointer<TestCoachControl> control = opened.manager->control();
    QVERIFY(control);
    control->close();
    QVERIFY(!opened.manager->runAction()->isChecked());
    QVERIFY(control && control->isHidden());
    // A second run reuses the control.
    opened.manager->runAction()->trigger();
    QCOMPARE(opened.manager->control(), control.data());
    QVERIFY(control->isVisible());
}

void TestTestCoach::thePageListsTheIdeas()
{
    // 3725 is 1 * 3600 + 2 * 60 + 5. A negative time shows as zero, not with a minus sign.
    QCOMPARE(TestCoachSettingsDialog::timeText(3725), QString("01:02:05"));
    QCOMPARE(TestCoachSettingsDialog::timeText(-4), QString("00:00:00"));
    const Opened opened = open({ 3, 4 });
    // Set directly, without a run, and before the page is built, so that the table can pick it up.
    opened.ideas.at(1)->setRemainingSeconds(3725);
    TestCoachSettingsDialog page(opened.document);
    QTableWidget *table = page.ideaTable();
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QString("Section"));
    QCOMPARE(table->horizontalHeaderItem(2)->text(), QString("#Points"));
    bool timeShown = false;
    // Looks for the time in either row, so the check does not depend on how the table orders the
    // two ideas.
    for (int row = 0; row < 2; ++row)
        timeShown = timeShown || table->item(row, 3)->text() == "01:02:05";
    QVERIFY(timeShown);
    QCOMPARE(page.totalPointsEdit()->text(), QString("7"));

    // The form's three tabs, the ideas shown first; the stopwatch's choices are one group each.
    auto *tabs = page.findChild<QTabWidget *>();
    QVERIFY(tabs);
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    QCOMPARE(titles, QStringList({ "&Ideas", "&Control", "Idea &Editor" }));
    QCOMPARE(tabs->currentIndex(), 0);
    auto *analogue = page.findChild<QRadioButton *>("stopwatchAnalogueRB");
    QVERIFY(analogue && page.findChild<QRadioButton *>("stopwatchDigitalRB")->isChecked());
    // Radio buttons exclude each other only within their group. Choosing analogue must clear
    // digital but leave the position at top left, which would be cleared too if all choices shared
    // one group.
    analogue->setChecked(true);
    QVERIFY(!page.findChild<QRadioButton *>("stopwatchDigitalRB")->isChecked());
    QVERIFY(page.findChild<QRadioButton *>("stopwatchTopLeftRB")->isChecked());
    QVERIFY(page.findChild<QCheckBox *>("ideaCloseAtEndCB"));
}

// Sorted as text, "10." would come before "2.". Twelve ideas are needed because the first becomes
// the central one and the other eleven have to pass the step from one digit to two.
void TestTestCoach::sectionsSortByNumber()
{
    // A central idea with eleven children numbered 1. to 11.
    const Opened opened = open(QVector<int>(12, 1).toList());
    IdeaNode *central = opened.ideas.first();
    central->setCentralIdea_p(0, true, false);
    // Begins at 1 to skip the central idea. The index doubles as the child's priority, so the
    // priorities run from 1 to 11.
    for (int i = 1; i < opened.ideas.size(); ++i) {
        IdeaNode *child = opened.ideas.at(i);
        Velto::Document::LinkNode::addLinkBetween(
            opened.document->documentNode(), 0, central->id(), child->id());
        child->setPriority_p(0, i);
        child->setLevel_p(0, 1);
    }
    TestCoachSettingsDialog page(opened.document);
    QTableWidget *table = page.ideaTable();
    QCOMPARE(table->rowCount(), 12);
    int rowOf2 = -1;
    int rowOf10 = -1;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QString section = table->item(row, 0)->text();
        // Among the numbers 1 to 11 only one begins with "2" and only one with "10", so a prefix
        // is enough to find each row.
        if (section.startsWith("2"))
            rowOf2 = row;
        if (section.startsWith("10"))
            rowOf10 = row;
    }
    QVERIFY2(rowOf2 >= 0 && rowOf10 >= 0, "every idea has its section number");
    QVERIFY(rowOf2 < rowOf10);
}

// The second column is the number expected afterwards. Zero, a negative number and a word are all
// refused, so they leave the 5 that the idea starts with.
void TestTestCoach::pointEditsWaitForApply_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("points");
    QTest::newRow("more") << "8" << 8;
    QTest::newRow("zero") << "0" << 5;
    QTest::newRow("negative") << "-3" << 5;
    QTest::newRow("word") << "many" << 5;
}

void TestTestCoach::pointEditsWaitForApply()
{
    QFETCH(QString, typed);
    QFETCH(int, points);
    const Opened opened = open({ 5 });
    {
        TestCoachSettingsDialog page(opened.document);
        // Setting the text of an item makes the table report a change, just as typing does. The
        // page answers before setText() returns, so a refused entry already reads 5 again on the
        // next line.
        page.ideaTable()->item(0, 2)->setText(typed);
        QCOMPARE(page.ideaTable()->item(0, 2)->text(), QString::number(points));
        QCOMPARE(page.totalPointsEdit()->text(), QString::number(points));
        // Cancel: the page goes without applying.
    }
    // The edit lived in the page alone: even the accepted 8 has not reached the idea, since
    // apply() was not called.
    QCOMPARE(opened.ideas.at(0)->examPoints(), 5);
    TestCoachSettingsDialog page(opened.document);
    page.ideaTable()->item(0, 2)->setText(typed);
    page.apply();
    QCOMPARE(opened.ideas.at(0)->examPoints(), points);
    // An accepted edit is one undo step. A refused one leaves nothing to apply, so no empty step
    // appears on the stack.
    QCOMPARE(opened.document->undoStack()->count(), points == 5 ? 0 : 1);
}

void TestTestCoach::thePageKeepsTheTotalTime()
{
    const Opened opened = open({ 1 });
    Velto::Document::TestCoachStyle *style = opened.document->documentSettings()->testCoachStyle();
    // Set before the page is built, as the page shows the time it finds then: 5400 seconds are one
    // hour and thirty minutes.
    style->setTotalTime(5400);
    TestCoachSettingsDialog page(opened.document);
    QCOMPARE(page.totalTimeEdit()->time(), QTime(1, 30, 0));
    page.totalTimeEdit()->setTime(QTime(0, 45, 10));
    opened.document->undoStack()->clear();
    page.apply();
    // 45 * 60 + 10 gives 2710. The total time is changed outside the undo stack, so its count
    // stays 0 while the document still reports itself dirty.
    QCOMPARE(style->totalTime(), 2710);
    QCOMPARE(opened.document->undoStack()->count(), 0);
    QVERIFY(opened.document->isDirty());
    // The style itself raises a negative time to 0, so callers other than the page get the same
    // limit.
    style->setTotalTime(-20);
    QCOMPARE(style->totalTime(), 0);
}

QTEST_MAIN(TestTestCoach)
#include "tst_testcoach.moc"
