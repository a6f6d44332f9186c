/*
 * Checks what MainWindow objects share through WindowOptions (tool-bar lock, button labels, status
 * bar), the menu entries that control it, and how secondary windows follow a moved window. init()
 * installs a fresh FakeOptions before each test and cleanup() takes it away again, so no stored
 * setting carries over. A triggered menu entry must change the option once, after which the tests
 * look for the effect in every open window. Windows are locals of each test, so they are gone
 * before the options are deleted.
 */
#include "foundation/kernel/singleton.h"
#include "widgets/log/logwindowimpl.h"
#include "widgets/windows/mainwindow.h"
#include "widgets/windows/subwindow.h"
#include "widgets/windows/subwindowwidget.h"
#include "widgets/windows/windowoptions.h"

#include <QDockWidget>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>

using Velto::VeltoWidgets::MainWindow;
using Velto::VeltoWidgets::SubWindow;
using Velto::VeltoWidgets::SubWindowWidget;
using Velto::VeltoWidgets::WindowOptions;

// Options that behave like the stored ones: a changed value is written once and announced.
class FakeOptionsSignaller : public QObject
{
    Q_OBJECT

signals:
    void usesTextLabelChanged(bool value);
    void dockWidgetsMovableChanged(bool value);
};

// Keeps the options in memory and counts real changes. The signals come from the signaller member,
// which lives exactly as long as the options, so whoever gets its address must not delete it.
class FakeOptions final : public WindowOptions
{
public:
    bool usesTextLabel() const override { return labels; }
    void setUsesTextLabel(bool value) override
    {
        // An unchanged value returns before the counter and the signal, so a window that writes
        // back what it was just told causes neither a second write nor another round of signals.
        if (value == labels)
            return;
        labels = value;
        ++labelWrites;
        // The signal goes out last, so a slot that reads usesTextLabel() already gets the new
        // value.
        emit signaller.usesTextLabelChanged(value);
    }
    bool dockWindowsMovable() const override { return movable; }
    void setDockWindowsMovable(bool value) override
    {
        if (value == movable)
            return;
        movable = value;
        ++movableWrites;
        emit signaller.dockWidgetsMovableChanged(value);
    }
    bool showStatusBar() const override { return statusBar; }
    void setShowStatusBar(bool value) override
    {
        // This setter counts changes like the other two but announces nothing, as the signaller
        // has no signal for the status bar.
        if (value == statusBar)
            return;
        statusBar = value;
        ++statusBarWrites;
    }
    QObject *windowOptionsSignaller() override { return &signaller; }

    // The fields are public so that a test can set a starting state directly, without raising a
    // counter or emitting a signal.
    bool labels = false;
    bool movable = true;
    bool statusBar = true;
    int labelWrites = 0;
    int movableWrites = 0;
    int statusBarWrites = 0;
    FakeOptionsSignaller signaller;
};

namespace {

QAction *entry(QMenu &menu, const QString &text)
{
    // The text must match exactly, including the & that marks the shortcut letter. Without a match
    // the result is null, so a caller has to check it or be sure of the entry.
    for (QAction *action : menu.actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

QStringList entryTexts(QMenu &menu)
{
    QStringList texts;
    for (QAction *action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Adding a tool bar does not register it: one that is only added keeps its own movable state and
// ignores a stored lock.
QToolBar *addRegisteredToolBar(MainWindow &window, const QString &title)
{
    QToolBar *toolBar = window.addToolBar(title);
    window.registerToolBar(toolBar);
    return toolBar;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void lockingInOneWindowLocksAllAndWritesOnce();
    void toolBarRegisteredLaterTakesTheLockState();
    void toolBarMenuEntries_data();
    void toolBarMenuEntries();
    void buttonLabelsFollowTheToggleInEveryWindow();
    void statusBarOnlyForWindowsThatHaveOne();
    void showLogWindowNeverMakesIt();
    void movingDragsFloatingPartsAndSubWindowsAlong();

private:
    FakeOptions *m_options = nullptr;
};

void TestMainWindow::init()
{
    // Windows must be created after this point, so that they find these options and not those of
    // an earlier test.
    m_options = new FakeOptions;
    WindowOptions::install(m_options);
}

void TestMainWindow::cleanup()
{
    // The options are uninstalled before they are deleted, so the installed pointer never refers
    // to a dead object.
    WindowOptions::install(nullptr);
    delete m_options;
    m_options = nullptr;
}

void TestMainWindow::lockingInOneWindowLocksAllAndWritesOnce()
{
    MainWindow first;
    MainWindow second;
    // A sub-window belonging to the second window is included to show that the lock reaches it as
    // well, although the menu belongs to the first.
    SubWindow sub(&second);
    QToolBar *a = addRegisteredToolBar(first, QStringLiteral("A"));
    QToolBar *b = addRegisteredToolBar(second, QStringLiteral("B"));
    QToolBar *c = addRegisteredToolBar(sub, QStringLiteral("C"));
    QToolBar *pinned = addRegisteredToolBar(first, QStringLiteral("Pinned"));
    // A tool bar that may not be placed in any area is left out of locking, so it is still movable
    // after the trigger below.
    pinned->setAllowedAreas(Qt::NoToolBarArea);
    QVERIFY(a->isMovable() && b->isMovable() && c->isMovable() && pinned->isMovable());

    QMenu menu;
    first.addToolBarMenuEntries(&menu);
    QAction *lock = entry(menu, QStringLiteral("&Lock Toolbars"));
    QVERIFY(lock);
    QVERIFY(!lock->isChecked());
    lock->trigger();

    QVERIFY(!a->isMovable());
    QVERIFY(!b->isMovable());
    QVERIFY(!c->isMovable());
    QVERIFY(pinned->isMovable());
    // Three windows react to the change, yet the option is written only once.
    QCOMPARE(m_options->movableWrites, 1);
    QVERIFY(!m_options->movable);

    // A menu filled after the change, and by the other window, has to show the lock as checked.
    QMenu again;
    second.addToolBarMenuEntries(&again);
    QVERIFY(entry(again, QStringLiteral("&Lock Toolbars"))->isChecked());
}

void TestMainWindow::toolBarRegisteredLaterTakesTheLockState()
{
    // The field is set directly, so no signal goes out and the lock can only reach the tool bar by
    // being read from the options.
    m_options->movable = false;
    MainWindow window;
    QToolBar *late = window.addToolBar(QStringLiteral("Late"));
    QVERIFY(late->isMovable());
    window.registerToolBar(late);
    QVERIFY(!late->isMovable());
    // Registering again, or null, changes nothing.
    window.registerToolBar(late);
    window.registerToolBar(nullptr);
    // A duplicate or null registration must not disturb the list: the tool bar still follows the
    // next change.
    window.setDockWidgetsMovable(true);
    QVERIFY(late->isMovable());
}

void TestMainWindow::toolBarMenuEntries_data()
{
    QTest::addColumn<bool>("lockEnabled");
    QTest::addColumn<bool>("menuHasEntries");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("lock offered") << true << false << QStringList { "&Lock Toolbars", "&Show Button Labels" };
    QTest::newRow("lock disabled") << false << false << QStringList { "&Show Button Labels" };
    // A separator is put in only when the menu already has entries, so an empty menu does not
    // begin with one.
    QTest::newRow("after own entries")
        << true << true << QStringList { "Tools", "-", "&Lock Toolbars", "&Show Button Labels" };
}

void TestMainWindow::toolBarMenuEntries()
{
    QFETCH(bool, lockEnabled);
    QFETCH(bool, menuHasEntries);
    QFETCH(QStringList, texts);
    MainWindow window;
    window.setEnableLockToolbars(lockEnabled);
    QMenu menu;
    if (menuHasEntries)
        menu.addAction(QStringLiteral("Tools"));
    window.addToolBarMenuEntries(&menu);
    QCOMPARE(entryTexts(menu), texts);
    // Without tool bars every tool bar shows labels.
    QVERIFY(window.usesTextLabel());
    // The stored option is false here, so the check mark must come from the window's own state and
    // not from the options.
    QVERIFY(entry(menu, QStringLiteral("&Show Button Labels"))->isChecked());
}

void TestMainWindow::buttonLabelsFollowTheToggleInEveryWindow()
{
    MainWindow first;
    MainWindow second;
    QToolBar *a = addRegisteredToolBar(first, QStringLiteral("A"));
    QToolBar *b = addRegisteredToolBar(second, QStringLiteral("B"));
    // With a registered tool bar the answer depends on its button style, and a new one does not
    // show labels.
    QVERIFY(!first.usesTextLabel());
    QSignalSpy toggled(&first, &MainWindow::usesTextLabelToggled);

    QMenu menu;
    first.addToolBarMenuEntries(&menu);
    QAction *labels = entry(menu, QStringLiteral("&Show Button Labels"));
    QVERIFY(!labels->isChecked());
    labels->trigger();

    QCOMPARE(a->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QVERIFY(second.usesTextLabel());
    // Both windows changed their style, but only one write was made, and the first window reported
    // its toggle once with the new value.
    QCOMPARE(m_options->labelWrites, 1);
    QCOMPARE(toggled.count(), 1);
    QCOMPARE(toggled.first().first().toBool(), true);

    // Setting the style directly stores nothing.
    first.setUsesTextLabel(false);
    QCOMPARE(a->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QCOMPARE(m_options->labelWrites, 1);
}

void TestMainWindow::statusBarOnlyForWindowsThatHaveOne()
{
    MainWindow preview(nullptr, Qt::Window, false);
    preview.showStatusBar(false);
    // The third constructor argument turns the status bar off. findChild is used because
    // QMainWindow::statusBar() would create a bar just by being asked.
    QVERIFY(!preview.findChild<QStatusBar *>());
    QCOMPARE(m_options->statusBarWrites, 0);

    MainWindow window;
    window.show();
    QVERIFY(window.statusBar()->isVisible());
    QMenu view;
    window.addViewMenuEntries(&view);
    // A null menu is accepted and adds nothing, as the two entries compared next confirm.
    window.addViewMenuEntries(nullptr);
    QCOMPARE(entryTexts(view), QStringList({ "&Status Bar", "Show &Log Window" }));
    QAction *statusBar = entry(view, QStringLiteral("&Status Bar"));
    QVERIFY(statusBar->isChecked());
    // Triggering the checked entry unchecks it, which hides the bar and stores false with a single
    // write.
    statusBar->trigger();
    QVERIFY(!window.statusBar()->isVisible());
    QVERIFY(!m_options->statusBar);
    QCOMPARE(m_options->statusBarWrites, 1);
}

void TestMainWindow::showLogWindowNeverMakesIt()
{
    MainWindow window;
    QMenu view;
    window.addViewMenuEntries(&view);
    QAction *log = entry(view, QStringLiteral("Show &Log Window"));
    QVERIFY(log);
    // While no log window exists, the entry does nothing; in particular it must not create one.
    log->trigger();
    QVERIFY(!Velto::UIUtil::LogWindowImpl::instanceExists());

    // Asking for the instance creates the window hidden, so only the next trigger can have made it
    // visible.
    Velto::UIUtil::LogWindowImpl *logWindow = Velto::UIUtil::LogWindowImpl::instance();
    QVERIFY(logWindow->isHidden());
    log->trigger();
    QVERIFY(logWindow->isVisible());
    // The log window is a process-wide instance, so the test ends by destroying the singletons and
    // does not delete the pointer itself.
    Velto::Util::Singleton::destroyAll();
}

void TestMainWindow::movingDragsFloatingPartsAndSubWindowsAlong()
{
    MainWindow window;
    window.setGeometry(100, 100, 400, 300);
    QToolBar *docked = addRegisteredToolBar(window, QStringLiteral("Docked"));
    auto *floating = new QToolBar(QStringLiteral("Floating"), &window);
    // The Tool flag turns the tool bar into a top-level window, which is what isFloating()
    // reports. Changing the flags also hides a widget, so it is shown explicitly further down.
    floating->setWindowFlags(Qt::Tool);
    floating->move(600, 50);
    window.registerToolBar(floating);
    auto *dock = new QDockWidget(QStringLiteral("Dock"), &window);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    window.registerDockWidget(dock);
    auto *floatingDock = new QDockWidget(QStringLiteral("Floating dock"), &window);
    window.addDockWidget(Qt::RightDockWidgetArea, floatingDock);
    // The dock has to float before it is moved, because the position of a docked one is set by the
    // main window's layout.
    floatingDock->setFloating(true);
    floatingDock->move(700, 80);
    window.registerDockWidget(floatingDock);
    auto *sub = new SubWindow(&window);
    sub->move(20, 400);
    auto *subWidget = new SubWindowWidget(&window);
    subWidget->move(40, 500);
    window.show();
    floating->show();
    sub->show();
    subWidget->show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(floating->isFloating());

    // Positions are recorded after the window is exposed, since the window system may have
    // adjusted them on showing. Docked parts have positions relative to the main window, so theirs
    // must not change.
    const QPoint dockedPos = docked->pos();
    const QPoint dockPos = dock->pos();
    const QPoint floatingPos = floating->pos();
    const QPoint floatingDockPos = floatingDock->pos();
    const QPoint subPos = sub->pos();
    const QPoint subWidgetPos = subWidget->pos();
    const QPoint offset(30, -20);
    window.move(window.pos() + offset);
    // The move may arrive through the event loop, so the first comparison polls; once the
    // sub-window has followed, the others are compared directly.
    QTRY_COMPARE(sub->pos(), subPos + offset);
    QCOMPARE(subWidget->pos(), subWidgetPos + offset);
    QCOMPARE(floating->pos(), floatingPos + offset);
    QCOMPARE(floatingDock->pos(), floatingDockPos + offset);
    QCOMPARE(docked->pos(), dockedPos);
    QCOMPARE(dock->pos(), dockPos);

    // A secondary window that is gone is skipped.
    delete sub;
    window.move(window.pos() + offset);
    // Both moves add up for the remaining window: twice (30, -20) is (60, -40) from where it
    // started.
    QTRY_COMPARE(subWidget->pos(), subWidgetPos + 2 * offset);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
