// The find manager in a real document window: a small searchable frame of the test's own takes the
// focus, the Find action opens the window's one find bar, and the bar's searches reach the frame and
// come back as status texts.
#include "app/container/container.h"
#include "app/docwindows/docwindow.h"
#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/options/optionkeys.h"
#include "app/views/findview.h"
#include "docman/documentmanagersingleton.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "foundation/kernel/singleton.h"
#include "main/container/containerfactoryimpl.h"
#include "managers/find/findmanager.h"
#include "textedit/findertoolbar.h"

#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using Velto::DocWindowMan::DocWindow;
using Velto::DocWindowMan::DocWindowManagerSingleton;
using Velto::FindMan::FinderToolBar;
using Velto::FindMan::FindManager;

namespace {

// Filled in through main's call and read in initTestCase(), so it sits at file scope.
QByteArray sandboxTmp;

// Answers every search with a fixed number of matches and logs what it is asked.
class SearchFrame : public QFrame, public Velto::FindMan::FindView
{
    Q_OBJECT

public:
    // The container goes to the FindView base and the parent to QFrame, which makes the parent the
    // owner.
    SearchFrame(Velto::VeltoBase::Container *container, QWidget *parent)
        : QFrame(parent)
        , FindView(container)
    {
        setFocusPolicy(Qt::StrongFocus);
        trackFocus(this, this, true);
    }

    QString selectedText() override { return QString(); }
    // Read from a field, unlike the constant answers around it, so that a test can switch
    // searching off midway.
    bool canFind() override { return searchable; }
    bool findsOnItsOwn() override { return false; }
    bool canFindForward() override { return true; }
    bool canFindBackward() override { return true; }
    // The text has no influence on the result: the caller gets whatever `matches` holds, and the
    // log keeps the text and the mode number, as in "find pear 14".
    int find(const QString &what, int how) override
    {
        log << QStringLiteral("find %1 %2").arg(what).arg(how);
        return matches;
    }
    void clearFind() override { log << QStringLiteral("clear"); }

    QStringList log;
    int matches = 0;
    // Changing this notifies nobody; a test has to emit stateChanged() afterwards for the manager
    // to follow.
    bool searchable = true;

signals:
    void stateChanged();
};

} // namespace

class TestFindManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void theWindowHasOneFindBarAndTheFindAction();
    void searchesReachTheFocusedViewAndReportInTheStatusBar_data();
    void searchesReachTheFocusedViewAndReportInTheStatusBar();
    void closingTheBarClearsTheMarksAndBringsBackTheAction();
    void theFindActionFollowsTheView();

private:
    // The pointers start as null, so a failed start-up gives an empty result. Tests verify
    // `manager` before touching the other two, which are set along with it.
    struct Opened
    {
        DocWindow *window = nullptr;
        FindManager *manager = nullptr;
        SearchFrame *frame = nullptr;
    };
    // A shown window whose search frame has the focus.
    Opened openWithFrame();

    // ContainerFactory::install() receives its address, so it has to outlast each window the tests
    // open.
    Velto::VeltoApp::ContainerFactoryImpl m_factory;
};

void TestFindManager::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    Velto::OptionsUI::registerVariableDefs();
    Velto::VeltoBase::ContainerFactory::install(&m_factory);
}

void TestFindManager::cleanup()
{
    // Deleting a window also deletes the search frame inside it, unless the test has already done
    // so.
    for (const QPointer<DocWindow> &open : DocWindowManagerSingleton::instance()->docWindows())
        delete open.data();
    // Carries out pending deleteLater() calls now, so the next test or data row starts without
    // them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestFindManager::cleanupTestCase()
{
    Velto::Util::Singleton::destroyAll();
}

// Returns without waiting for the focus to arrive. Tests that need the current view wait for it
// themselves with a QTRY macro.
TestFindManager::Opened TestFindManager::openWithFrame()
{
    Opened opened;
    bool shown = true;
    if (!Velto::DocMan::DocumentManagerSingleton::instance()->startUp(&shown))
        return opened;
    const auto windows = DocWindowManagerSingleton::instance()->docWindows();
    if (windows.isEmpty())
        return opened;
    opened.window = windows.first().data();
    opened.manager = opened.window->container()->findManager;
    // Parented to the central widget, so the window owns the frame and the struct only points to
    // it.
    opened.frame = new SearchFrame(opened.window->container(), opened.window->centralWidget());
    opened.frame->resize(300, 200);
    opened.frame->show();
    opened.window->show();
    // The window is activated first, since a widget in an inactive window does not get the
    // keyboard focus.
    QApplication::setActiveWindow(opened.window);
    opened.frame->setFocus();
    return opened;
}

void TestFindManager::theWindowHasOneFindBarAndTheFindAction()
{
    const Opened opened = openWithFrame();
    QVERIFY(opened.manager);
    const QString key = Velto::Global::Enums::toolBarKeyToKey(Velto::Global::Enums::ToolBarFinder);
    QList<QToolBar *> bars;
    // Bars are matched by object name, and the matches are collected rather than stopping at the
    // first, so that a duplicate bar would make the count 2 and fail.
    for (QToolBar *bar : opened.window->findChildren<QToolBar *>()) {
        if (bar->objectName() == key)
            bars << bar;
    }
    QCOMPARE(bars.size(), 1);
    QCOMPARE(bars.first(), static_cast<QToolBar *>(opened.manager->finder()));
    // isHidden() looks at the bar's own state, whereas !isVisible() would also be true merely
    // because a parent is not shown.
    QVERIFY(opened.manager->finder()->isHidden());
    QCOMPARE(opened.manager->finder()->windowTitle(), QString("Find"));

    QAction *find = opened.manager->findAction();
    QVERIFY(find);
    QCOMPARE(find->text(), QString("F&ind"));
    QCOMPARE(find->shortcut(), QKeySequence("Ctrl+F"));
    bool inEditMenu = false;
    // Titles are compared with their mnemonic marker, so "&Edit" has to match literally. The flag
    // stays true once one such menu holds the action.
    for (QMenu *menu : opened.window->findChildren<QMenu *>())
        inEditMenu = inEditMenu || (menu->title() == "&Edit" && menu->actions().contains(find));
    QVERIFY(inEditMenu);
}

// Each row pairs the number the frame will return with the exact status text, covering zero, one
// and several matches.
void TestFindManager::searchesReachTheFocusedViewAndReportInTheStatusBar_data()
{
    QTest::addColumn<int>("matches");
    QTest::addColumn<QString>("status");
    QTest::newRow("none") << 0 << "No match";
    QTest::newRow("one") << 1 << "Found 1 matches";
    QTest::newRow("many") << 12 << "Found 12 matches";
}

// Runs once per data row, each time in a new window, as cleanup() follows each row.
void TestFindManager::searchesReachTheFocusedViewAndReportInTheStatusBar()
{
    QFETCH(int, matches);
    QFETCH(QString, status);
    const Opened opened = openWithFrame();
    QVERIFY(opened.manager);
    QTRY_COMPARE(opened.manager->currentFindView(), static_cast<Velto::FindMan::FindView *>(opened.frame));
    // Set before the search, because find() returns this number at the moment it is asked.
    opened.frame->matches = matches;

    QVERIFY(opened.manager->findAction()->isEnabled());
    // Triggering the action shows the bar and hides the action itself; closing the bar reverses
    // both.
    opened.manager->findAction()->trigger();
    FinderToolBar *finder = opened.manager->finder();
    QVERIFY(finder->isVisible());
    QVERIFY(!opened.manager->findAction()->isVisible());
    // The box has the keyboard focus, and typing there keeps the frame as the searched view.
    QTRY_VERIFY(finder->textBox()->hasFocus());
    QTest::keyClicks(finder->textBox(), "pear");
    // Focus has moved to the text box, which is not a find view, so the manager must hold on to
    // the last one or the search would have no target.
    QCOMPARE(opened.manager->currentFindView(), static_cast<Velto::FindMan::FindView *>(opened.frame));

    finder->caseSensitiveAction()->setChecked(true);
    finder->findAllAction()->trigger();
    // Only the last entry is compared, so calls logged while typing do not matter. The mode number
    // combines the case option with the find-all request; the backward search in the next test,
    // without that option, logs 0.
    QCOMPARE(opened.frame->log.last(), QString("find pear 14"));
    // Closes the loop: with 12 matches, the frame's return value passes through the manager and
    // appears as "Found 12 matches".
    QCOMPARE(opened.window->statusBar()->currentMessage(), status);
}

void TestFindManager::closingTheBarClearsTheMarksAndBringsBackTheAction()
{
    const Opened opened = openWithFrame();
    QVERIFY(opened.manager);
    // Without a current view the search below would not reach the frame, so the test waits for
    // one.
    QTRY_VERIFY(opened.manager->currentFindView());
    opened.manager->showFinder();
    FinderToolBar *finder = opened.manager->finder();
    QVERIFY(finder->isVisible());
    // Sets the text directly instead of typing it, so this test does not depend on the box having
    // the focus.
    finder->textBox()->setEditText("plum");
    finder->findPreviousAction()->trigger();
    QCOMPARE(opened.frame->log.last(), QString("find plum 0"));

    // Uses the real button, so the bar's own closing path is what hides it.
    QTest::mouseClick(finder->closeButton(), Qt::LeftButton);
    QVERIFY(finder->isHidden());
    QVERIFY(opened.manager->findAction()->isVisible());
    // The clear has to come after the search entry, which shows that closing is what removed the
    // marks.
    QCOMPARE(opened.frame->log.last(), QString("clear"));
}

void TestFindManager::theFindActionFollowsTheView()
{
    const Opened opened = openWithFrame();
    QVERIFY(opened.manager);
    QTRY_VERIFY(opened.manager->currentFindView());
    QVERIFY(opened.manager->findAction()->isEnabled());
    opened.frame->searchable = false;
    // The manager asks canFind() again on this signal, and the checks follow at once without
    // waiting for events.
    emit opened.frame->stateChanged();
    QVERIFY(!opened.manager->findAction()->isEnabled());
    QVERIFY(!opened.manager->finder()->findAllAction()->isEnabled());
    QVERIFY(!opened.manager->finder()->textBox()->isEnabled());
    // Find Next stays enabled even though Find All and the text box are disabled.
    QVERIFY(opened.manager->finder()->findNextAction()->isEnabled());

    // Once the view is gone, searching does nothing.
    delete opened.frame;
    // The view must be forgotten during the delete itself, since no events run in between. From
    // here on `opened.frame` points to a destroyed object and must not be used.
    QVERIFY(!opened.manager->currentFindView());
    // Created after the delete, so it counts only what the direct call below sends.
    QSignalSpy messages(opened.manager, &FindManager::message);
    opened.manager->handleFindClicked("x", 4);
    // Zero messages means that not even "No match" is reported when there is no view to search.
    QCOMPARE(messages.count(), 0);
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestFindManager>(argc, argv, &sandboxTmp);
}

#include "tst_findmanager.moc"
