/*
 * Checks a container of thirty managers from creation to release, using either the factory's own
 * container or a recording one whose managers write their protocol calls to a shared log.
 * Recording containers get their managers from an explicit createManagers(), and the tests then
 * drive initManagers(), setupActions() or a window through them; factory containers arrive with
 * their managers in place. everyId() builds the expected sequence and callsOf() filters the log
 * for one call. Splash messages, window messages, button updates and document locks are followed
 * through Qt signals, and the closing tests cover deferred deletion and the settings entries in
 * the menus.
 */
#include "app/entry/splashscreen.h"
#include "document/core/doc.h"
#include "foundation/features/featuremanager.h"
#include "main/container/containerfactoryimpl.h"
#include "main/container/containerimpl.h"
#include "main/container/placeholdermanagers.h"
#include "managers/animation/animationmanager.h"
#include "mapview/manager/mindmapviewmanager.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QtTest>

#include <memory>

using Velto::UIUtil::SplashScreen;
using Velto::VeltoApp::ContainerFactoryImpl;
using Velto::VeltoApp::ContainerImpl;
using Velto::VeltoBase::Container;
using Velto::VeltoBase::Manager;

namespace {

// Logs every call of the protocol as "<call> <id>".
class RecordingManager : public Manager
{
    Q_OBJECT

public:
    RecordingManager(int managerId, ContainerImpl *container, QStringList *log)
        : Manager(managerId, container)
        , m_log(log)
        , m_owner(container)
    { }

    void setupActions(int phase, QMainWindow *) override { record(QStringLiteral("setup%1").arg(phase)); }
    void releaseWindow() override { record("release"); }
    void connectManagers() override
    {
        // Every manager exists before any is connected.
        for (int id = 0; id < ContainerImpl::managerCount; ++id) {
            // A gap is logged ahead of this manager's own entry, so a missing neighbour seen by
            // manager 3 leaves "connect too early 3" and then "connect 3".
            if (!m_owner->manager(id))
                record("connect too early");
        }
        record("connect");
    }
    void windowAttached() override { record("attached"); }
    void windowClosing() override { record("closing"); }
    void announce() override { Manager::announce(); }
    QString name() const override { return QStringLiteral("Recorder%1").arg(managerId()); }
    void managedViewActivated(QObject *view) override { record("view+ " + view->objectName()); }
    void managedViewDeactivated(QObject *view) override { record("view- " + view->objectName()); }

public slots:
    void updateButtons() override { record("buttons"); }

private:
    // The id goes last, so record("setup2") in manager 7 appends "setup2 7" and a view named "map"
    // gives "view+ map 7".
    void record(const QString &call) { *m_log << QStringLiteral("%1 %2").arg(call).arg(managerId()); }

    // Borrowed from RecordingContainer, whose log is destroyed before its ContainerImpl base.
    // Managers that live until the base is torn down must therefore not record from a destructor.
    QStringList *m_log;
    ContainerImpl *m_owner;
};

// Swaps in recorders through the virtual createManager(). The override is reached only once
// construction has finished, which is why the tests call createManagers() on the complete object.
class RecordingContainer : public ContainerImpl
{
public:
    QStringList log;

protected:
    Manager *createManager(int managerId) override { return new RecordingManager(managerId, this, &log); }
};

// The slot and signal through which a document window meets its managers.
class DocumentWindow : public QMainWindow
{
    Q_OBJECT

public:
    QStringList messages;

signals:
    void updateButtons();

public slots:
    // Collects texts in arrival order, so a test can tell which managers are connected and in
    // which order they spoke. The number that comes with the text is ignored.
    void emitMessage(const QString &text, int) { messages << text; }
};

// The space after the call name keeps "setup1" from matching a longer word such as "setup10".
// Entries that go on after the space still match: callsOf(log, "connect") also returns "connect
// too early 3".
QStringList callsOf(const QStringList &log, const QString &call)
{
    QStringList calls;
    for (const QString &entry : log) {
        if (entry.startsWith(call + QLatin1Char(' ')))
            calls << entry;
    }
    return calls;
}

// Builds the log of one broadcast in rising id order. everyId("closing", 5) runs from "closing 0"
// to "closing 29" without "closing 5"; the default of -1 equals no id and so leaves nothing out.
QStringList everyId(const QString &call, int except = -1)
{
    QStringList calls;
    for (int id = 0; id < ContainerImpl::managerCount; ++id) {
        if (id != except)
            calls << QStringLiteral("%1 %2").arg(call).arg(id);
    }
    return calls;
}

std::unique_ptr<ContainerImpl> createContainer()
{
    // The cast relies on ContainerFactoryImpl creating a ContainerImpl. The caller owns the
    // result, so a container from here must not also be released with releaseWindow(), which leads
    // to its own deletion.
    return std::unique_ptr<ContainerImpl>(static_cast<ContainerImpl *>(ContainerFactoryImpl().create()));
}

} // namespace

class TestContainerImpl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void splashShowsAnnouncementsThenNames();
    void everyIdHasItsManagerAndTypedPointer();
    void withoutSplashNothingIsConnectedToOne();
    void initialisedManagersAreConnectedInIdOrder();
    void phasesAndBroadcastsRunInIdOrderSkippingDeleted();
    void windowAttachedConnectsMessagesOfTheCommonManagers();
    void mainWindowGetsMessagesAndUpdateButtons();
    void documentLocksReachTheGuardingManagers();
    void releasedContainerDeletesItselfAndItsManagers();
    void settingsCommandsSitInEditAndTools();
};

void TestContainerImpl::initTestCase()
{
    // Documents ask the variant's features.
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
}

// Qt Test calls this after each test function, even one that stopped at a failed comparison, so a
// splash screen left open cannot receive messages from the next test's container.
void TestContainerImpl::cleanup()
{
    SplashScreen::closeSplashScreen();
}

// The splash screen and the spy have to exist before the container, because the messages are sent
// while the managers are being created.
void TestContainerImpl::splashShowsAnnouncementsThenNames()
{
    QPixmap picture(200, 100);
    picture.fill(Qt::white);
    SplashScreen *splash = SplashScreen::createSplashScreen(picture, "(c)", Qt::black);
    QSignalSpy shown(splash, &QSplashScreen::messageChanged);
    const std::unique_ptr<ContainerImpl> container = createContainer();

    // Thirty managers speak twice, first with a "Setting up" announcement and then with their
    // name. Indexes 0 to 29 hold the announcements, and the name of manager id sits at 30 + id, so
    // manager 15 is at 45.
    QCOMPARE(shown.count(), 60);
    QCOMPARE(shown.at(0).at(0).toString(), QString("(c)\nSetting up DockWidget Manager..."));
    QCOMPARE(shown.at(1).at(0).toString(), QString("(c)\nSetting up Ribbon Manager..."));
    QCOMPARE(shown.at(11).at(0).toString(), QString("(c)\nSetting up Bibliography Manager..."));
    QCOMPARE(shown.at(29).at(0).toString(), QString("(c)\nSetting up View Manager..."));
    for (int id = 0; id < ContainerImpl::managerCount; ++id) {
        QCOMPARE(shown.at(30 + id).at(0).toString(), "(c)\n" + container->manager(id)->name() + "...");
    }
    QCOMPARE(shown.at(30).at(0).toString(), QString("(c)\nDockWidgetManager..."));
    QCOMPARE(shown.at(30 + 15).at(0).toString(), QString("(c)\nIdeamapViewManager..."));
    QCOMPARE(shown.at(30 + 27).at(0).toString(), QString("(c)\nSettingsManager..."));
    QCOMPARE(shown.at(59).at(0).toString(), QString("(c)\nRibbonManager..."));
}

void TestContainerImpl::everyIdHasItsManagerAndTypedPointer()
{
    const std::unique_ptr<ContainerImpl> container = createContainer();
    QSet<QString> names;
    for (int id = 0; id < ContainerImpl::managerCount; ++id) {
        Manager *manager = container->manager(id);
        QVERIFY(manager);
        QCOMPARE(manager->managerId(), id);
        QCOMPARE(manager->container(), container.get());
        names.insert(manager->name());
    }
    // A set drops duplicates, so its size reaches managerCount only if no two managers share a
    // name.
    QCOMPARE(names.size(), ContainerImpl::managerCount);
    // Valid ids run from 0 to 29. The nearest values on either side have to give null instead of
    // reading outside the table.
    QCOMPARE(container->manager(-1), nullptr);
    QCOMPARE(container->manager(30), nullptr);

    // QCOMPARE needs both sides to have the same type, hence the casts to the common base.
    QCOMPARE(static_cast<Manager *>(container->dockWidgetManager), container->manager(0));
    QCOMPARE(static_cast<Manager *>(container->documentManager), container->manager(2));
    QCOMPARE(container->documentManagerDocIF, container->documentManager);
    QCOMPARE(static_cast<Manager *>(container->animationManager), container->manager(6));
    QCOMPARE(container->animationManagerTaskIF, container->animationManager);
    QCOMPARE(static_cast<Manager *>(container->mindmapViewManager), container->manager(15));
    QCOMPARE(static_cast<Manager *>(container->settingsUIManager), container->manager(27));
    QCOMPARE(static_cast<Manager *>(container->ribbonManager), container->manager(29));
    // The second container is a temporary that lives until the end of this statement, so the ids
    // are compared while both containers exist.
    QVERIFY(container->containerId() != createContainer()->containerId());
}

// Creation order is the point here: the container comes before the splash screen, so a later
// message from the container or a manager must leave the splash text at "start".
void TestContainerImpl::withoutSplashNothingIsConnectedToOne()
{
    const std::unique_ptr<ContainerImpl> container = createContainer();
    QPixmap picture(100, 100);
    picture.fill(Qt::white);
    SplashScreen *splash = SplashScreen::createSplashScreen(picture, "(c)", Qt::black);
    splash->message("start", 0);
    emit container->message("late", 0);
    emit container->manager(0)->message("late", 0);
    QCOMPARE(splash->message(), QString("(c)\nstart"));
}

void TestContainerImpl::initialisedManagersAreConnectedInIdOrder()
{
    RecordingContainer container;
    container.createManagers();
    container.initManagers();
    // callsOf() also returns "too early" entries, so this comparison covers both the order and the
    // presence of the neighbours. The next check names the second problem separately.
    QCOMPARE(callsOf(container.log, "connect"), everyId("connect"));
    QVERIFY(callsOf(container.log, "connect too early").isEmpty());
}

void TestContainerImpl::phasesAndBroadcastsRunInIdOrderSkippingDeleted()
{
    RecordingContainer container;
    container.createManagers();
    QMainWindow window;
    // Without a window no setup phase may reach a manager.
    container.setupActions(nullptr);
    QVERIFY(container.log.isEmpty());

    container.setupActions(&window);
    // Phases form the outer loop: the thirty managers finish phase 0 before the first one sees
    // phase 1.
    const QStringList expected
        = everyId("setup0") + everyId("setup1") + everyId("setup2") + everyId("setup3");
    QCOMPARE(container.log, expected);

    // The container has to notice that a manager was deleted from outside, since the broadcasts
    // below would otherwise run into a dangling pointer at id 5.
    delete container.manager(5);
    container.log.clear();
    QObject view;
    view.setObjectName("map");
    container.notifyManagedViewActivated(&view);
    container.notifyManagedViewDeactivated(&view);
    // Setting the window is itself the broadcast that logs "attached"; no separate call is made
    // for it.
    container.setDocWindow(&window);
    container.windowClosing();
    QCOMPARE(container.log,
        everyId("view+ map", 5) + everyId("view- map", 5) + everyId("attached", 5) + everyId("closing", 5));
}

// Each manager sends its own id as text, so the window's list shows who is connected. Id 15, the
// mindmapViewManager, is the one absent from the expected list.
void TestContainerImpl::windowAttachedConnectsMessagesOfTheCommonManagers()
{
    const std::unique_ptr<ContainerImpl> container = createContainer();
    auto *window = new DocumentWindow;
    container->setDocWindow(window);
    QCOMPARE(container->docWindow(), window);
    QCOMPARE(container->mainWindow(), window);
    for (int id = 0; id < ContainerImpl::managerCount; ++id)
        emit container->manager(id)->message(QString::number(id), 0);
    // The managers with a connection of their own (document, editing, views and the rest) bring it
    // when their modules land.
    QCOMPARE(window->messages,
        QStringList({ "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "16",
            "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27", "28", "29" }));

    // The container does not own the window, and both accessors must turn null when the window is
    // destroyed from outside.
    delete window;
    QCOMPARE(container->docWindow(), nullptr);
    QCOMPARE(container->mainWindow(), nullptr);
}

// Attaching null first must do no harm. After that, messages flow from managers to the status bar,
// and updateButtons() flows from the window back to the managers.
void TestContainerImpl::mainWindowGetsMessagesAndUpdateButtons()
{
    RecordingContainer container;
    container.createManagers();
    DocumentWindow window;
    container.attachMainWindow(nullptr);
    container.attachMainWindow(&window);
    emit container.manager(12)->message("Spelling done", 0);
    QCOMPARE(window.statusBar()->currentMessage(), QString("Spelling done"));
    container.log.clear();
    emit window.updateButtons();
    QCOMPARE(container.log, everyId("buttons"));

    // A plain main window still shows the messages.
    QMainWindow plain;
    // QMainWindow has no updateButtons() signal, so attaching must still connect the messages when
    // that other connection cannot be made.
    container.attachMainWindow(&plain);
    emit container.manager(0)->message("Ready", 0);
    QCOMPARE(plain.statusBar()->currentMessage(), QString("Ready"));
}

// Locking a Doc created with the document manager makes that manager emit docLocked() and
// docUnlocked(), which the guarding managers receive in their slots of the same names.
void TestContainerImpl::documentLocksReachTheGuardingManagers()
{
    const std::unique_ptr<ContainerImpl> container = createContainer();
    QObject *documentManager = container->documentManager;
    QSignalSpy locked(documentManager, SIGNAL(docLocked(QString)));
    QSignalSpy unlocked(documentManager, SIGNAL(docUnlocked(QString)));
    Velto::DocLib::Doc doc(documentManager);
    QVERIFY(doc.lock("EditManager"));
    QVERIFY(doc.unlock("EditManager"));
    QCOMPARE(locked.count(), 1);
    QCOMPARE(locked.at(0).at(0).toString(), QString("EditManager"));
    QCOMPARE(unlocked.count(), 1);

    // Disconnecting succeeds exactly where a connection was made.
    QList<int> guarding;
    for (int id = 0; id < ContainerImpl::managerCount; ++id) {
        // Managers that do not guard documents may lack the slots altogether.
        if (container->manager(id)->metaObject()->indexOfSlot("docLocked(QString)") < 0)
            continue;
        const bool lockConnected = QObject::disconnect(
            documentManager, SIGNAL(docLocked(QString)), container->manager(id), SLOT(docLocked(QString)));
        const bool unlockConnected = QObject::disconnect(documentManager, SIGNAL(docUnlocked(QString)),
            container->manager(id), SLOT(docUnlocked(QString)));
        // A manager connected to only one of the two signals would miss either the start or the
        // end of a lock, so the connections must come in pairs.
        QCOMPARE(lockConnected, unlockConnected);
        if (lockConnected)
            guarding << id;
    }
    // The loop runs upwards, so the ids are sorted. A manager that gains or loses its lock
    // connections changes this list.
    QCOMPARE(guarding, QList<int>({ 4, 6, 7, 8, 10, 11, 12, 14, 15, 16, 17, 20, 22, 23, 24, 26, 27 }));
}

// releaseWindow() only schedules the deletion. The container therefore outlives the window's
// scope, and the QPointers turn null once the deferred event is handled.
void TestContainerImpl::releasedContainerDeletesItselfAndItsManagers()
{
    const QPointer<Container> container = ContainerFactoryImpl().create();
    const QPointer<Manager> manager = static_cast<ContainerImpl *>(container.data())->manager(0);
    {
        QMainWindow window;
        container->setDocWindow(&window);
        container->windowClosing();
        container->releaseWindow();
    }
    QVERIFY(container);
    // No event loop runs inside the test, so the pending deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(container.isNull());
    QVERIFY(manager.isNull());
}

// The order matters: window set, managers initialised, then actions set up, after which menu 1
// holds the settings commands and menu 3 ends with the options entry.
void TestContainerImpl::settingsCommandsSitInEditAndTools()
{
    const std::unique_ptr<ContainerImpl> container = createContainer();
    QMainWindow window;
    container->setDocWindow(&window);
    container->initManagers();
    container->setupActions(&window);
    const auto texts = [](QMenu *menu) {
        QStringList list;
        for (QAction *action : menu->actions())
            list.append(action->text());
        return list;
    };
    const QStringList edit = texts(container->popupMenuManager->menu(1));
    QVERIFY(edit.contains("Document &Settings..."));
    QVERIFY(edit.contains("I&mport Settings..."));
    QVERIFY(edit.contains("E&xport Settings..."));
    QCOMPARE(texts(container->popupMenuManager->menu(3)).last(), QString("&Options..."));
    // No settings page exists yet, so neither dialog is offered.
    QVERIFY(!container->settingsUIManager->optionsAction()->isEnabled());
    QVERIFY(!container->settingsUIManager->documentSettingsAction()->isEnabled());
}

QTEST_MAIN(TestContainerImpl)
#include "tst_containerimpl.moc"
