/*
 * Follows an option from a window's menu into the application environment and out again to other
 * windows. AppEnv installs itself as the WindowOptions that main windows consult; triggering a
 * menu entry or a toggle in one window changes the stored option, and windows that had no call of
 * their own must follow. The cases share one AppEnv instance, so they set their starting value
 * first. The clean-up destroys it and checks that no options stay installed.
 */
#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/singleton.h"
#include "foundation/settings/settings.h"
#include "widgets/windows/mainwindow.h"
#include "widgets/windows/windowoptions.h"

#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>

using Velto::FeatureMan::FeatureManager;
using Velto::VeltoBase::AppEnv;
using Velto::VeltoWidgets::MainWindow;
using Velto::VeltoWidgets::WindowOptions;

namespace {

QByteArray sandboxTmp;

// Compares the full text, so the "&" of the keyboard shortcut belongs to the search text. Null
// means that no entry matches.
QAction *entry(QMenu &menu, const QString &text)
{
    for (QAction *action : menu.actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

} // namespace

// The main windows of the widget set follow the general options of the application environment.
class TestMainWindowOptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void environmentInstallsItsOptions();
    void lockToolbarsWritesTheStoredOptionOnceForAllWindows();
    void buttonLabelsReachEveryWindowThroughTheStore();
};

void TestMainWindowOptions::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    // The feature set and the option definitions are in place before the first case creates
    // AppEnv. The two feature checks make a wrong set fail here and not later as a puzzling window
    // state.
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    QVERIFY(FeatureManager::isFeatureEnabled(192));
    QVERIFY(FeatureManager::isFeatureEnabled(193));
    Velto::OptionsUI::registerVariableDefs();
}

void TestMainWindowOptions::cleanupTestCase()
{
    Velto::Util::Singleton::destroyAll();
    // A pointer left behind would lead later windows to a destroyed environment.
    QVERIFY(!WindowOptions::installed());
}

void TestMainWindowOptions::environmentInstallsItsOptions()
{
    AppEnv *env = AppEnv::instance();
    // The cast gives both sides one type and adjusts the address to the WindowOptions base, which
    // need not lie at the start of AppEnv.
    QCOMPARE(WindowOptions::installed(), static_cast<WindowOptions *>(env));
    env->setShowStatusBar(false);
    MainWindow window;
    // isHidden reports the explicit hide. isVisible would be false in either case, since the
    // window itself is not shown.
    QVERIFY(window.statusBar()->isHidden());
    QMenu view;
    window.addViewMenuEntries(&view);
    entry(view, QStringLiteral("&Status Bar"))->trigger();
    QVERIFY(env->showStatusBar());
    QVERIFY(!window.statusBar()->isHidden());
}

void TestMainWindowOptions::lockToolbarsWritesTheStoredOptionOnceForAllWindows()
{
    AppEnv *env = AppEnv::instance();
    env->setDockWindowsMovable(true);
    MainWindow first;
    MainWindow second;
    QToolBar *a = first.addToolBar(QStringLiteral("A"));
    first.registerToolBar(a);
    QToolBar *b = second.addToolBar(QStringLiteral("B"));
    second.registerToolBar(b);
    QVERIFY(a->isMovable() && b->isMovable());

    // variableChanged is overloaded; the two-argument form carries the variable's name at index 1.
    QSignalSpy changes(env, qOverload<int, const QString &>(&AppEnv::variableChanged));
    QMenu menu;
    first.addToolBarMenuEntries(&menu);
    entry(menu, QStringLiteral("&Lock Toolbars"))->trigger();

    QVERIFY(!a->isMovable());
    QVERIFY(!b->isMovable());
    QVERIFY(!env->dockWindowsMovable());
    // Other names are skipped in the count. One write for two windows shows that the second
    // follows the option without storing it again.
    int writes = 0;
    for (const QList<QVariant> &change : qAsConst(changes)) {
        if (change.at(1).toString() == QLatin1String("dockwindowsmovable"))
            ++writes;
    }
    QCOMPARE(writes, 1);
}

void TestMainWindowOptions::buttonLabelsReachEveryWindowThroughTheStore()
{
    AppEnv *env = AppEnv::instance();
    env->setUsesTextLabel(false);
    MainWindow first;
    MainWindow second;
    QToolBar *b = second.addToolBar(QStringLiteral("B"));
    second.registerToolBar(b);
    first.registerToolBar(first.addToolBar(QStringLiteral("A")));
    QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // The call goes to the first window alone, yet the button style is read from the second window
    // and its toolbar, so the change must have travelled through the option.
    first.toggleUsesTextLabel();
    QVERIFY(env->usesTextLabel());
    QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QCOMPARE(second.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestMainWindowOptions>(argc, argv, &sandboxTmp);
}

#include "tst_mainwindowoptions.moc"
