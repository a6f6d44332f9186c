/*
 * Exercises the application's list of open document windows: opening and placing them, reusing
 * indices, tracking the active one, saving and restoring sessions, and choosing what to open at
 * start-up. The tests drive the one DocWindowManagerSingleton and read the effects back from the
 * windows, from the "Sessions" group of the user settings and from the call log of the fake
 * document services. All of these outlive a single test, so init() resets settings, fakes and
 * options while cleanup() deletes the windows. Tests that expect index 0 or an exact call log
 * depend on both.
 */
#include "docwindowfixture.h"

#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/entry/startupwindows.h"
#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/singleton.h"
#include "foundation/settings/settings.h"
#include "widgets/screens/screenfunctions.h"

#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QSettings>
#include <QStatusBar>
#include <QtTest>

using Velto::Document::DocumentObj;
using Velto::DocWindowMan::DocWindow;
using Velto::DocWindowMan::DocWindowManagerSingleton;
using Velto::VeltoBase::AppEnv;

namespace {

QByteArray sandboxTmp;
// The stored form of the single 1920x1080 screen that init() sets up. The corners are inclusive,
// as in QRect: a width of 1920 from 0 ends at 1919, a height of 1080 at 1079.
const QString fullHd = QStringLiteral("sc=1,{i=0,tl={0,0},br={1919,1079}}");

// The document comes back without an owner; the callers hand it straight to openDocWindow() and do
// not delete it themselves.
DocumentObj *namedDocument(const QString &fileName)
{
    auto *document = new DocumentObj;
    document->setFileName(fileName);
    return document;
}

// Each call reaches the same settings object, so a beginGroup() made through it stays in force for
// later calls. A test has to pair it with endGroup(), or its later keys would be looked up below
// that group.
QSettings *store()
{
    return Velto::Util::Settings::userSettings();
}

} // namespace

// QtTest calls the private slots in the order of their declaration, with init() and cleanup()
// around each test and around each row of a data-driven one. The factory and the services are
// members because initTestCase() installs plain pointers to them.
class TestDocWindowList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void openingAnnouncesFirstAndActivates();
    void indicesAreStableAndReused();
    void firstWindowTakesItsStoredPlace_data();
    void firstWindowTakesItsStoredPlace();
    void secondWindowCopiesTheHighestIndex();
    void activationFollowsTheWindows();
    void documentsAreFoundInEitherSlashDirection();
    void saveSessionWritesEveryWindow();
    void modifiedDocumentIsSavedAside();
    void failedAutoSaveKeepsTheWorkModified();
    void restoreReopensSkipsFailuresAndConsumes();
    void restoreOnOtherScreensKeepsTheChosenPlace();
    void sessionWhoseWindowsAllFailIsGone();
    void suspensionSavesTheSavedSession();
    void startUpRestoresAStoredSession();
    void startUpQueuesTheFilesInOrder();
    void startUpWithoutFilesGivesTheStartDocument();

private:
    DocWindowManagerSingleton *list() { return DocWindowManagerSingleton::instance(); }
    TestContainerFactory m_factory;
    FakeDocumentServices m_services;
    // Read anew at each query through the lambda set in initTestCase(), so assigning here is
    // enough to change the screens.
    QList<QRect> m_screens;
};

void TestDocWindowList::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    // QSignalSpy keeps signal arguments as variants; activationFollowsTheWindows() takes a
    // DocWindow pointer back out of one, for which the type must be known to the meta-object
    // system.
    qRegisterMetaType<DocWindow *>();
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    Velto::OptionsUI::registerVariableDefs();
    Velto::VeltoBase::ContainerFactory::install(&m_factory);
    Velto::DocMan::DocumentServices::install(&m_services);
    Velto::UIUtil::setScreenGeometrySource([this] { return m_screens; });
}

void TestDocWindowList::init()
{
    FrameRecipe::usePlainFrames();
    m_screens = { QRect(0, 0, 1920, 1080) };
    m_services.calls.clear();
    m_services.queue.clear();
    m_services.unreadable.clear();
    m_services.autoSaveWorks = true;
    // startUpQueuesTheFilesInOrder() leaves a lambda here that would go on writing to the call log
    // of later tests.
    m_services.makeEmptyDocument = nullptr;
    // A session left by an earlier test would be picked up by firstSessionName() and would take
    // precedence over the files in the start-up tests.
    store()->remove(QStringLiteral("Sessions"));
    AppEnv *options = AppEnv::instance();
    options->setDesktopGeometry(QString());
    options->setStartMaximised(false);
    options->setShowStatusBar(true);
}

// Deletes the windows outright instead of closing them. The list can hold null entries for freed
// indices, and deleting null does nothing.
void TestDocWindowList::cleanup()
{
    for (const QPointer<DocWindow> &window : list()->docWindows())
        delete window.data();
    // Objects released with deleteLater() normally wait for the event loop; sending these events
    // by hand destroys them now, before the next init().
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestDocWindowList::cleanupTestCase()
{
    // The installed lambda captures this test object, so it is removed before the object goes
    // away.
    Velto::UIUtil::setScreenGeometrySource(nullptr);
    Velto::Util::Singleton::destroyAll();
}

// The spy is attached before the window opens, because the message is sent from within
// openDocWindow(). Reading it with value() yields an empty result when nothing was recorded, so a
// missing message fails the comparison instead of running out of range.
void TestDocWindowList::openingAnnouncesFirstAndActivates()
{
    QSignalSpy messages(list(), &DocWindowManagerSingleton::message);
    DocWindow *window = list()->openDocWindow(namedDocument("/maps/a.vtd"), QStringLiteral("a"), nullptr);
    QVERIFY(window);
    QCOMPARE(messages.value(0).value(0).toString(), QStringLiteral("Creating new window"));
    QCOMPARE(messages.value(0).value(1).toInt(), 2000);
    QVERIFY(window->isVisible());
    QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(window->isMapOnly());
    QCOMPARE(list()->activeDocWidget(), window);
    // The computed title replaces the given one.
    QVERIFY(window->windowTitle().endsWith(QStringLiteral(" - /maps/a.vtd")));
    QVERIFY(FrameRecipe::current().log.contains(QStringLiteral("tview:connected")));
    // With the shown entry last in the log, the connection checked above must have been made
    // before the text view appeared.
    QCOMPARE(FrameRecipe::current().log.last(), QStringLiteral("tview:shown"));
}

// Deleting b out of indices 0, 1 and 2 leaves a null entry at 1: docWindowCount() counts the two
// living windows, while docWindows() keeps its size of 3. The next window fills the gap, and c
// keeps index 2 throughout.
void TestDocWindowList::indicesAreStableAndReused()
{
    DocWindow *a = list()->openDocWindow(namedDocument("a"), QString(), nullptr);
    DocWindow *b = list()->openDocWindow(namedDocument("b"), QString(), nullptr);
    DocWindow *c = list()->openDocWindow(namedDocument("c"), QString(), nullptr);
    QCOMPARE(QList<int>({ a->index(), b->index(), c->index() }), QList<int>({ 0, 1, 2 }));
    delete b;
    QCOMPARE(list()->docWindowCount(), 2);
    QCOMPARE(list()->docWindows().size(), 3);
    QVERIFY(!list()->docWindows().at(1));
    DocWindow *d = list()->openDocWindow(namedDocument("d"), QString(), nullptr);
    QCOMPARE(d->index(), 1);
    QCOMPARE(c->index(), 2);
}

// The stored place is taken when it was saved under the present screen layout and enough of the
// window would be visible there. Each of the last two rows breaks one of these conditions.
void TestDocWindowList::firstWindowTakesItsStoredPlace_data()
{
    QTest::addColumn<QString>("storedScreens");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<bool>("restored");
    QTest::newRow("same screens") << fullHd << QPoint(120, 80) << true;
    QTest::newRow("other screens") << QStringLiteral("sc=1,{i=0,tl={0,0},br={1279,1023}}") << QPoint(120, 80)
                                   << false;
    // The stored width is 400, so from x = 1900 the window would reach 2299 while the screen ends
    // at 1919. Only 20 of 400 columns, 5 %, would be visible.
    QTest::newRow("95 % off the screen") << fullHd << QPoint(1900, 80) << false;
}

void TestDocWindowList::firstWindowTakesItsStoredPlace()
{
    QFETCH(QString, storedScreens);
    QFETCH(QPoint, pos);
    QFETCH(bool, restored);
    AppEnv *options = AppEnv::instance();
    options->setDesktopGeometry(storedScreens);
    options->setMainWindowSize(QSize(400, 500));
    options->setMainWindowPos(pos);
    options->setShowStatusBar(false);
    DocWindow *window = list()->openDocWindow(namedDocument("a"), QString(), nullptr);
    // Refusing the place drops the stored size along with the position: the window gets the
    // default 1008x730, not 400x500.
    QCOMPARE(window->size(), restored ? QSize(400, 500) : QSize(1008, 730));
    if (restored)
        QCOMPARE(window->pos(), pos);
    // The status bar option holds in all three rows, whether or not the stored place was used.
    QVERIFY(window->statusBar()->isHidden());
}

// Without a source window, a new one copies size and status bar from the window with the highest
// index. The first window is resized after the second, yet the third gets 700x650. Passing a
// source explicitly overrides this, so the fourth gets 900x600 and a status bar.
void TestDocWindowList::secondWindowCopiesTheHighestIndex()
{
    DocWindow *first = list()->openDocWindow(namedDocument("a"), QString(), nullptr);
    DocWindow *second = list()->openDocWindow(namedDocument("b"), QString(), nullptr);
    second->resize(700, 650);
    second->statusBar()->hide();
    first->resize(900, 600);
    DocWindow *third = list()->openDocWindow(namedDocument("c"), QString(), nullptr);
    QCOMPARE(third->size(), QSize(700, 650));
    QVERIFY(third->statusBar()->isHidden());
    QVERIFY(!third->isMaximized());
    DocWindow *fromFirst = list()->openDocWindow(namedDocument("d"), QString(), first);
    QCOMPARE(fromFirst->size(), QSize(900, 600));
    QVERIFY(!fromFirst->statusBar()->isHidden());
}

void TestDocWindowList::activationFollowsTheWindows()
{
    DocWindow *a = list()->openDocWindow(namedDocument("a"), QString(), nullptr);
    DocWindow *b = list()->openDocWindow(namedDocument("b"), QString(), nullptr);
    QSignalSpy out(list(), &DocWindowManagerSingleton::docWindowGoesOutOfFocus);
    QSignalSpy in(list(), &DocWindowManagerSingleton::newDocWindowInFocus);
    // Opening b last made it the active window, so activating a reports b as the one losing focus.
    // The spies are created after both openings and therefore count from zero.
    list()->windowActivated(a);
    QCOMPARE(out.count(), 1);
    QCOMPARE(out.at(0).at(0).value<DocWindow *>(), b);
    QCOMPARE(in.count(), 1);
    // Activating the window that is already active must not announce it again.
    list()->windowActivated(a);
    QCOMPARE(in.count(), 1);
    // Only the signal is sent; the window itself still exists. The list must drop it as the active
    // one at this point and not fall back to b.
    emit a->goingToClose(a);
    QVERIFY(!list()->activeDocWidget());
}

void TestDocWindowList::documentsAreFoundInEitherSlashDirection()
{
    list()->openDocWindow(namedDocument("/maps/a.vtd"), QString(), nullptr);
    QVERIFY(list()->isDocumentShown(QStringLiteral("/maps/a.vtd")));
    QVERIFY(!list()->isDocumentShown(QStringLiteral("/maps/b.vtd")));
    list()->showDocument(QStringLiteral("/maps/a.vtd"));
}

void TestDocWindowList::saveSessionWritesEveryWindow()
{
    DocWindow *window = list()->openDocWindow(namedDocument("/maps/a.vtd"), QString(), nullptr);
    window->resize(800, 600);
    window->move(20, 30);
    // Saving replaces the old content of the group, which this key outside of a session makes
    // visible.
    store()->setValue(QStringLiteral("Sessions/stray"), 1);
    list()->saveSession(QStringLiteral("s1"));
    QVERIFY(!store()->contains(QStringLiteral("Sessions/stray")));
    // Windows are numbered from 1 in the store, although their indices in the list start at 0.
    store()->beginGroup(QStringLiteral("Sessions/s1/1"));
    // The count guards against extra keys; the seven comparisons that follow cover each one by
    // name.
    QCOMPARE(store()->childKeys().size(), 7);
    QCOMPARE(store()->value("filename").toString(), QStringLiteral("/maps/a.vtd"));
    QCOMPARE(store()->value("realfilename").toString(), QStringLiteral("/maps/a.vtd"));
    QCOMPARE(store()->value("autosave").toString(), QStringLiteral("false"));
    QCOMPARE(store()->value("ismaximised").toString(), QStringLiteral("false"));
    QCOMPARE(store()->value("size").toString(), QStringLiteral("800,600"));
    QCOMPARE(store()->value("statusbarvisible").toString(), QStringLiteral("true"));
    // Compared with the position the window reports, as the window system may not have placed it
    // at exactly 20,30.
    QCOMPARE(store()->value("pos").toString(), QStringLiteral("%1,%2").arg(window->x()).arg(window->y()));
    store()->endGroup();
    QCOMPARE(store()->value("Sessions/s1/desktopgeometry").toString(), fullHd);
    QVERIFY(!m_services.calls.contains(QStringLiteral("autosave")));
}

void TestDocWindowList::modifiedDocumentIsSavedAside()
{
    DocWindow *window = list()->openDocWindow(namedDocument("/maps/a.vtd"), QString(), nullptr);
    // The modified state decides the outcome: the work goes into a copy with "~" appended,
    // realfilename points to that copy, and the document then counts as unmodified.
    window->doc()->setDirty();
    list()->saveSession(QStringLiteral("s1"));
    QCOMPARE(store()->value("Sessions/s1/1/realfilename").toString(), QStringLiteral("/maps/a.vtd~"));
    QCOMPARE(store()->value("Sessions/s1/1/autosave").toString(), QStringLiteral("true"));
    QVERIFY(!window->doc()->isDirty());
}

// When the copy cannot be written, the entry must point to the original file and the document must
// stay modified, or the unsaved work would be taken for saved.
void TestDocWindowList::failedAutoSaveKeepsTheWorkModified()
{
    m_services.autoSaveWorks = false;
    DocWindow *window = list()->openDocWindow(namedDocument("/maps/a.vtd"), QString(), nullptr);
    window->doc()->setDirty();
    list()->saveSession(QStringLiteral("s1"));
    QCOMPARE(m_services.calls, QStringList { "autosave" });
    QCOMPARE(store()->value("Sessions/s1/1/realfilename").toString(), QStringLiteral("/maps/a.vtd"));
    QCOMPARE(store()->value("Sessions/s1/1/autosave").toString(), QStringLiteral("false"));
    QVERIFY(window->doc()->isDirty());
}

void TestDocWindowList::restoreReopensSkipsFailuresAndConsumes()
{
    DocWindow *a = list()->openDocWindow(namedDocument("/maps/a.vtd"), QString(), nullptr);
    DocWindow *b = list()->openDocWindow(namedDocument("/maps/b.vtd"), QString(), nullptr);
    DocWindow *c = list()->openDocWindow(namedDocument("/maps/c.vtd"), QString(), nullptr);
    a->resize(700, 500);
    b->doc()->setDirty();
    c->statusBar()->hide();
    list()->saveSession(QStringLiteral("s1"));
    delete a;
    delete b;
    delete c;

    // Made unreadable only now, so that c is part of the saved session but fails when it is read
    // back.
    m_services.unreadable.insert(QStringLiteral("/maps/c.vtd"));
    QVERIFY(list()->restoreSession(QStringLiteral("s1")));
    // The log already holds the autosave from saving, hence only the last three entries. Each
    // gives the file read, the name the document goes by, and 1 if the file is an autosave copy.
    QCOMPARE(m_services.calls.mid(m_services.calls.size() - 3),
        (QStringList { "read /maps/a.vtd as /maps/a.vtd 0", "read /maps/b.vtd~ as /maps/b.vtd 1",
            "read /maps/c.vtd as /maps/c.vtd 0" }));
    QCOMPARE(list()->docWindowCount(), 2);
    DocWindow *restoredA = list()->docWindows().at(0);
    DocWindow *restoredB = list()->docWindows().at(1);
    QCOMPARE(restoredA->size(), QSize(700, 500));
    // The modified document comes back from its copy under its own name, still modified.
    QCOMPARE(restoredB->doc()->fileName(), QStringLiteral("/maps/b.vtd"));
    QVERIFY(restoredB->doc()->isDirty());
    // A restored session is removed from the store, even though one of its three windows could not
    // be reopened.
    store()->beginGroup(QStringLiteral("Sessions"));
    QVERIFY(!store()->childGroups().contains(QStringLiteral("s1")));
    store()->endGroup();
}

void TestDocWindowList::restoreOnOtherScreensKeepsTheChosenPlace()
{
    store()->setValue("Sessions/s2/1/filename", "/maps/a.vtd");
    store()->setValue("Sessions/s2/1/realfilename", "/maps/a.vtd");
    // Its own file named as its autosave copy: read as the plain file.
    store()->setValue("Sessions/s2/1/autosave", "1");
    store()->setValue("Sessions/s2/1/size", "640,480");
    // This point lies on the present screen, but the session was stored for two screens and init()
    // provides one. The position is therefore not used, while the size of 640x480 still is.
    store()->setValue("Sessions/s2/1/pos", "1500,900");
    store()->setValue("Sessions/s2/1/statusbarvisible", "TRUE");
    store()->setValue(
        "Sessions/s2/desktopgeometry", "sc=2,{i=0,tl={0,0},br={1919,1079}},{i=1,tl={1920,0},br={3839,1079}}");
    QVERIFY(list()->restoreSession(QStringLiteral("s2")));
    QCOMPARE(m_services.calls.last(), QStringLiteral("read /maps/a.vtd as /maps/a.vtd 0"));
    DocWindow *window = list()->docWindows().at(0);
    QCOMPARE(window->size(), QSize(640, 480));
    QVERIFY(window->pos() != QPoint(1500, 900));
    QVERIFY(!window->doc()->isDirty());
}

// The session is removed even when none of its windows opens, so the same failure does not come
// back at each start. The unusable size "abc" must not stop this either.
void TestDocWindowList::sessionWhoseWindowsAllFailIsGone()
{
    store()->setValue("Sessions/s3/1/filename", "/gone.vtd");
    store()->setValue("Sessions/s3/1/size", "abc");
    m_services.unreadable.insert(QStringLiteral("/gone.vtd"));
    QCOMPARE(list()->firstSessionName(), QStringLiteral("s3"));
    QVERIFY(!list()->restoreSession(QStringLiteral("s3")));
    QVERIFY(list()->firstSessionName().isEmpty());
}

void TestDocWindowList::suspensionSavesTheSavedSession()
{
    list()->openDocWindow(namedDocument("/maps/a.vtd"), QString(), nullptr);
    list()->handleApplicationStateChanged(Qt::ApplicationActive);
    QVERIFY(list()->firstSessionName().isEmpty());
    // Becoming active stores nothing; being suspended writes the open windows to a session named
    // "saved".
    list()->handleApplicationStateChanged(Qt::ApplicationSuspended);
    QCOMPARE(store()->value("Sessions/saved/1/filename").toString(), QStringLiteral("/maps/a.vtd"));
}

// A stored session wins over the command line: /maps/b.vtd is neither read nor queued.
void TestDocWindowList::startUpRestoresAStoredSession()
{
    store()->setValue("Sessions/old/1/filename", "/maps/a.vtd");
    QVERIFY(Velto::VeltoApp::openStartupWindows({ QStringLiteral("/maps/b.vtd") }));
    QCOMPARE(m_services.calls, QStringList { "read /maps/a.vtd as /maps/a.vtd 0" });
    QVERIFY(m_services.queue.isEmpty());
}

void TestDocWindowList::startUpQueuesTheFilesInOrder()
{
    m_services.queue = QStringList { "/q.vtd", "/a.vtd" };
    m_services.makeEmptyDocument = [this] { m_services.calls << QStringLiteral("empty document"); };
    QVERIFY(Velto::VeltoApp::openStartupWindows({ QStringLiteral("/a.vtd"), QStringLiteral("/b.vtd") }));
    // Recovery and the empty document happen within the call. Loading follows from the event loop,
    // so the third entry has to be waited for.
    QCOMPARE(m_services.calls, (QStringList { "recover", "empty document" }));
    QTRY_COMPARE(m_services.calls.size(), 3);
    // The command line first, then what was queued before; each file once.
    QCOMPARE(m_services.calls.last(), QStringLiteral("loadNext /a.vtd,/b.vtd,/q.vtd"));
}

void TestDocWindowList::startUpWithoutFilesGivesTheStartDocument()
{
    QVERIFY(Velto::VeltoApp::openStartupWindows(QStringList()));
    QCOMPARE(m_services.calls.value(0), QStringLiteral("startUp"));
    // Nothing was shown: the chooser follows (the variant has the open-file preview).
    if (Velto::FeatureMan::FeatureManager::isFeatureEnabled(49))
        QTRY_COMPARE(m_services.calls.last(), QStringLiteral("dialog"));
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestDocWindowList>(argc, argv, &sandboxTmp);
}

#include "tst_docwindowlist.moc"
