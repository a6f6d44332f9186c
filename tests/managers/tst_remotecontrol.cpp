// Remote control: the options of both roles with their page, and the Tools action that the general
// option shows and hides in every open window. No shipped variant has the roles' features, so the
// tests switch them on.
#include "app/container/container.h"
#include "app/docwindows/docwindow.h"
#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "docman/documentmanagersingleton.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/singleton.h"
#include "foundation/settings/variabledef.h"
#include "main/container/containerfactoryimpl.h"
#include "managers/remote/remotecontrolmanager.h"
#include "managers/remote/remotecontroloptionscontainer.h"
#include "managers/remote/remotecontroloptionsdialog.h"

#include "document/livedocument.h"
#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>

#include <memory>

using Velto::DocWindowMan::DocWindow;
using Velto::DocWindowMan::DocWindowManagerSingleton;
using Velto::FeatureMan::FeatureManager;
using Velto::RemoteControlOptionsUI::RemoteControlOptionsContainer;
using Velto::RemoteControlOptionsUI::RemoteControlOptionsDialog;
using Velto::RemoteControlOptionsUI::RemoteControlOptionsSubDialogFactory;
using Velto::VeltoBase::AppEnv;

namespace {

// Handed by address to the sandbox runner in main() and read by initTestCase() for TMPDIR, so it
// sits at file scope where both can reach it.
QByteArray sandboxTmp;

// Asks the AppEnv on each call for the one container that the setters, the pages and the checks
// share. The tests use the pointer without owning it.
RemoteControlOptionsContainer *options()
{
    return AppEnv::instance()->settingsContainer<RemoteControlOptionsContainer>(
        RemoteControlOptionsContainer::containerId);
}

// Reads the value by its definition, past the container's getters. Those answer 0, false or an
// empty string while the role's feature is off, so a test that switches a role off can see the
// stored number only this way.
QVariant stored(const char *key)
{
    return AppEnv::instance()->value(RemoteControlOptionsContainer::definition(key));
}

// Writes past the container's setters, which lets a test plant numbers that the page's own fields
// are not meant to produce.
void store(const char *key, const QVariant &value)
{
    AppEnv::instance()->setValue(RemoteControlOptionsContainer::definition(key), value);
}

// Starts from the master set on every call, not from the features in force, and sets both role
// bits explicitly. The result therefore depends only on the two arguments and never on an earlier
// call.
void setRoles(bool master, bool slave)
{
    Velto::FeatureMan::Features features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    features.setFeature(RemoteControlOptionsContainer::masterFeature, master);
    features.setFeature(RemoteControlOptionsContainer::slaveFeature, slave);
    FeatureManager::overrideFeatures(features);
}

std::unique_ptr<RemoteControlOptionsDialog> makePage()
{
    return std::make_unique<RemoteControlOptionsDialog>(options(), nullptr, nullptr);
}

// True only if the same action is both in a menu with this title and on the "Tools" bar of the
// given window. The title is compared with its mnemonic, so callers pass "&Tools", while the bar's
// window title has no ampersand.
bool placed(DocWindow *window, QAction *action, const QString &menuTitle)
{
    bool inMenu = false;
    for (QMenu *menu : window->findChildren<QMenu *>())
        inMenu = inMenu || (menu->title() == menuTitle && menu->actions().contains(action));
    bool onBar = false;
    for (QToolBar *bar : window->findChildren<QToolBar *>())
        onBar = onBar || (bar->windowTitle() == "Tools" && bar->actions().contains(action));
    return inMenu && onBar;
}

} // namespace

// The tests share one AppEnv and one options container. init() puts both back to a known state
// before each test, and cleanup() removes the windows a test has opened.
class TestRemoteControl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void gettersAnswerOnlyForTheRolesFeature_data();
    void gettersAnswerOnlyForTheRolesFeature();
    void settersWriteOnlyChanges();
    void freshPageShowsTheDefaultsWithTheFieldsOff();
    void pageAppliesEveryValueAndUnchangedWritesNothing();
    void storedNumbersOutsideTheRangeGoBackUnchanged();
    void resetRemovesEveryValue();
    void factoryOffersThePageWithEitherRole();
    void optionShowsAndHidesTheActionInEveryWindow();

private:
    // Installed by address in initTestCase(). As a member it outlives cleanupTestCase(), where the
    // singletons that may still use it are destroyed.
    Velto::VeltoApp::ContainerFactoryImpl m_factory;
};

void TestRemoteControl::initTestCase()
{
    // Comes before any service is created, so a temporary path that Qt takes from TMPDIR
    // afterwards lies in the sandbox.
    qputenv("TMPDIR", sandboxTmp);
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    Velto::OptionsUI::registerVariableDefs();
    Velto::RemoteControlOptionsUI::registerDefinitions();
    Velto::VeltoBase::ContainerFactory::install(&m_factory);
    // The tests dereference options() without a check. A failure here makes Qt Test skip them all
    // instead of letting them crash on a null pointer.
    QVERIFY(options());
}

// Qt Test calls this before every data row as well, so the values written for the row "both" are
// gone when "server only" begins.
void TestRemoteControl::init()
{
    setRoles(true, true);
    options()->resetToDefaults();
}

void TestRemoteControl::cleanup()
{
    // The list holds guarded pointers: data() is null for a window that is already gone, and
    // deleting null does nothing.
    for (const QPointer<DocWindow> &open : DocWindowManagerSingleton::instance()->docWindows())
        delete open.data();
    // Objects released with deleteLater() normally wait for an event loop. Delivering their events
    // here destroys them before the next test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestRemoteControl::cleanupTestCase()
{
    Velto::Util::Singleton::destroyAll();
}

// Covers all four combinations, so that a getter tied to the wrong role fails in at least one of
// the mixed rows.
void TestRemoteControl::gettersAnswerOnlyForTheRolesFeature_data()
{
    QTest::addColumn<bool>("master");
    QTest::addColumn<bool>("slave");
    QTest::newRow("both") << true << true;
    QTest::newRow("server only") << true << false;
    QTest::newRow("client only") << false << true;
    QTest::newRow("neither") << false << false;
}

// All values are written while both roles are on, then the features change beneath them. A getter
// whose role is off answers with the empty value of its type, not with the option's default: in
// the row "server only" the poll interval reads 0, although 30 is stored and the default is 10.
void TestRemoteControl::gettersAnswerOnlyForTheRolesFeature()
{
    QFETCH(bool, master);
    QFETCH(bool, slave);
    RemoteControlOptionsContainer *o = options();
    o->setMasterEnabled(true);
    o->setMasterId("srv");
    o->setCollBrainstorm(true);
    o->setSlaveEnabled(true);
    o->setSlaveId("cli");
    o->setMasterHostname("host.example");
    o->setMasterPort(4000);
    o->setPollInterval(30);
    setRoles(master, slave);
    QCOMPARE(o->masterEnabled(), master);
    QCOMPARE(o->masterId(), master ? QString("srv") : QString());
    // Never set above, so this relies on the default being true.
    QCOMPARE(o->announceSlaves(), master);
    QCOMPARE(o->collBrainstorm(), master);
    QCOMPARE(o->slaveEnabled(), slave);
    QCOMPARE(o->slaveId(), slave ? QString("cli") : QString());
    QCOMPARE(o->masterHostname(), slave ? QString("host.example") : QString());
    QCOMPARE(o->masterPort(), slave ? 4000 : 0);
    QCOMPARE(o->pollInterval(), slave ? 30 : 0);
}

// Counts variableChanged signals to tell a real write from a skipped one.
void TestRemoteControl::settersWriteOnlyChanges()
{
    RemoteControlOptionsContainer *o = options();
    QCOMPARE(RemoteControlOptionsContainer::definition("remotecontrolmasterport").containerId(), 19);
    QCOMPARE(Velto::Util::VariableDefCatalogue::definition("remotecontrolcollbrainstorm").containerId(), 19);
    QVERIFY(!o->collBrainstorm());
    QSignalSpy changes(AppEnv::instance(), qOverload<int, const QString &>(&AppEnv::variableChanged));
    // These three calls pass what the options already hold after the reset: 10, true and an empty
    // id. None of them may reach the settings.
    o->setPollInterval(10);
    o->setAnnounceSlaves(true);
    o->setMasterId(QString());
    QCOMPARE(changes.count(), 0);
    o->setPollInterval(11);
    QCOMPARE(changes.count(), 1);
    // Index 0 is the first signal caught, index 1 its second argument, the key of the option.
    QCOMPARE(changes.at(0).at(1).toString(), QString("remotecontrolpollinterval"));
}

void TestRemoteControl::freshPageShowsTheDefaultsWithTheFieldsOff()
{
    auto page = makePage();
    QVERIFY(!page->enableRemoteControlMasterCB->isChecked());
    QVERIFY(!page->enableRemoteControlSlaveCB->isChecked());
    QVERIFY(page->announceSlavesCB->isChecked());
    QVERIFY(!page->enableCollaborativeBrainstormingCB->isChecked());
    QCOMPARE(page->remoteControlMasterPortSB->value(), 0);
    QCOMPARE(page->pingIntervalSB->value(), 10);
    QVERIFY(page->remoteControlMasterHostnameLE->text().isEmpty());
    // The list type is spelled out because the fields are of different widget classes, from which
    // the compiler can't deduce a common element type.
    for (QWidget *field : std::initializer_list<QWidget *> { page->remoteControlMasterIdLE,
             page->announceSlavesCB, page->remoteControlSlaveIdLE, page->remoteControlMasterHostnameLE,
             page->remoteControlMasterPortSB, page->pingIntervalSB })
        QVERIFY2(!field->isEnabled(), qPrintable(field->objectName()));
    // Brainstorming depends on neither role box, so it stays usable while both are off.
    QVERIFY(page->enableCollaborativeBrainstormingCB->isEnabled());

    // A click on a role box enables its fields.
    QTest::mouseClick(page->enableRemoteControlSlaveCB, Qt::LeftButton);
    QVERIFY(page->pingIntervalSB->isEnabled() && page->remoteControlSlaveIdLE->isEnabled());
    QVERIFY(!page->remoteControlMasterIdLE->isEnabled());
    QCOMPARE(page->helpPage(), QString("remote_control_options.html"));
}

void TestRemoteControl::pageAppliesEveryValueAndUnchangedWritesNothing()
{
    {
        // The inner scope destroys this page before the second one is built, so the later checks
        // can only see what reached the settings.
        auto page = makePage();
        QSignalSpy changes(AppEnv::instance(), qOverload<int, const QString &>(&AppEnv::variableChanged));
        page->apply();
        QCOMPARE(changes.count(), 0);
        page->enableRemoteControlMasterCB->setChecked(true);
        page->remoteControlMasterIdLE->setText("srv");
        page->enableCollaborativeBrainstormingCB->setChecked(true);
        // The client box stays unchecked, so this field, the interval and the host name are
        // disabled. apply() must save them all the same.
        page->remoteControlMasterPortSB->setValue(65535);
        page->pingIntervalSB->setValue(3600);
        page->remoteControlMasterHostnameLE->setText("host.example");
        page->apply();
        // One signal for each of the six edits; the fields left alone add none.
        QCOMPARE(changes.count(), 6);
    }
    QCOMPARE(stored("remotecontrolmasterenabled").toBool(), true);
    QCOMPARE(stored("remotecontrolmasterid").toString(), QString("srv"));
    QCOMPARE(stored("remotecontrolcollbrainstorm").toBool(), true);
    QCOMPARE(stored("remotecontrolmasterport").toInt(), 65535);
    QCOMPARE(stored("remotecontrolpollinterval").toInt(), 3600);
    auto again = makePage();
    QVERIFY(again->enableCollaborativeBrainstormingCB->isChecked());
    QCOMPARE(again->remoteControlMasterHostnameLE->text(), QString("host.example"));
    QVERIFY(again->remoteControlMasterIdLE->isEnabled());
}

// A plain spin box clamps what it is given. If the page let that happen, apply() would take the
// clamped number for an edit and overwrite the stored one, although the user touched nothing.
void TestRemoteControl::storedNumbersOutsideTheRangeGoBackUnchanged()
{
    store("remotecontrolmasterport", 70000);
    store("remotecontrolpollinterval", 0);
    setRoles(true, false);
    auto page = makePage();
    QVERIFY(!page->ClientPage->isEnabled());
    QVERIFY(page->ServerPage->isEnabled());
    // With the client role off masterPort() would answer 0, so the page has to show the stored
    // number rather than what that getter returns.
    QCOMPARE(page->remoteControlMasterPortSB->value(), 70000);
    QCOMPARE(page->pingIntervalSB->value(), 0);
    QSignalSpy changes(AppEnv::instance(), qOverload<int, const QString &>(&AppEnv::variableChanged));
    page->apply();
    QCOMPARE(changes.count(), 0);
    QCOMPARE(stored("remotecontrolmasterport").toInt(), 70000);
}

void TestRemoteControl::resetRemovesEveryValue()
{
    RemoteControlOptionsContainer *o = options();
    o->setCollBrainstorm(true);
    o->setMasterPort(80);
    auto page = makePage();
    // Takes effect at once, with no apply() in between. The port goes from 80 back to 0 and the
    // brainstorming box's option back to false.
    page->resetToDefaults();
    QVERIFY(!o->collBrainstorm());
    QCOMPARE(o->masterPort(), 0);
    QCOMPARE(o->pollInterval(), 10);
}

void TestRemoteControl::factoryOffersThePageWithEitherRole()
{
    RemoteControlOptionsSubDialogFactory::create();
    RemoteControlOptionsSubDialogFactory *factory = nullptr;
    // The list holds the base type, so the cast picks out the remote control factory whatever else
    // is registered.
    for (auto *each : Velto::VeltoUtil::SettingsSubDialogFactory::factories(true)) {
        if (auto *own = dynamic_cast<RemoteControlOptionsSubDialogFactory *>(each))
            factory = own;
    }
    QVERIFY(factory);
    QCOMPARE(factory->title(), QString("Remote Control"));
    QCOMPARE(factory->order(), 14);
    QVERIFY(factory->isEnabled());
    // The same factory object is asked again after each change of roles, so isEnabled() must look
    // at the current features and not remember an earlier answer.
    setRoles(false, true);
    QVERIFY(factory->isEnabled());
    setRoles(false, false);
    QVERIFY(!factory->isEnabled());
    // A page needs its own container; any other yields none.
    QVERIFY(!factory->createPage(nullptr, nullptr, nullptr));
}

void TestRemoteControl::optionShowsAndHidesTheActionInEveryWindow()
{
    AppEnv::instance()->setEnableRemoteControl(true);
    bool shown = true;
    QVERIFY(Velto::DocMan::DocumentManagerSingleton::instance()->startUp(&shown));
    // startUp() has opened the first window; this adds the second, so that a change of the option
    // has more than one window to reach.
    DocWindowManagerSingleton::instance()->openDocWindow(new LiveDocument, QString(), nullptr);
    const auto windows = DocWindowManagerSingleton::instance()->docWindows();
    QCOMPARE(windows.size(), 2);
    QList<QAction *> actions;
    for (const QPointer<DocWindow> &window : windows) {
        // Each window has its own container and manager, hence its own action. They are collected
        // so that the option can be checked against all of them below.
        QAction *action = window->container()->remoteControlManager->remoteControlAction();
        QVERIFY(action);
        QCOMPARE(action->text(), QString("Remote &Control"));
        QVERIFY(placed(window, action, "&Tools"));
        QVERIFY(action->isVisible());
        actions << action;
    }
    // The windows stay open throughout: the change has to reach actions that already exist, not
    // just those of windows opened later.
    AppEnv::instance()->setEnableRemoteControl(false);
    for (QAction *action : actions)
        QVERIFY(!action->isVisible());
    AppEnv::instance()->setEnableRemoteControl(true);
    for (QAction *action : actions)
        QVERIFY(action->isVisible());

    // Triggering it opens nothing and writes nothing.
    QSignalSpy changes(AppEnv::instance(), qOverload<int, const QString &>(&AppEnv::variableChanged));
    // A dialog would add a top-level widget, so comparing the counts before and after the trigger
    // shows whether one has opened.
    const int topLevels = QApplication::topLevelWidgets().size();
    actions.first()->trigger();
    QCOMPARE(changes.count(), 0);
    QCOMPARE(QApplication::topLevelWidgets().size(), topLevels);
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestRemoteControl>(argc, argv, &sandboxTmp);
}

#include "tst_remotecontrol.moc"
