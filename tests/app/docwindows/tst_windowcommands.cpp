/*
 * Checks which commands a document window puts into its menus and its view tool bar, and what
 * triggering them does to the window. ShellContainer gives a window real dock, menu and command
 * managers and sets them up phase by phase. The tests open windows through
 * DocWindowManagerSingleton, reach a window's command manager through its container, and then
 * inspect or trigger the actions. The singleton and the options are shared by the tests, so
 * cleanup() removes the windows after each one.
 */
#include "docwindowfixture.h"

#include "app/docks/dockwidgetmanager.h"
#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/env/appenv.h"
#include "app/menus/popupmenumanager.h"
#include "app/options/optionkeys.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/singleton.h"
#include "widgets/screens/screenfunctions.h"
#include "widgets/toolbuttonmenu.h"

#include "app/featuresetchild.h"
#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QMenuBar>
#include <QToolBar>
#include <QtTest>

using Velto::Document::DocumentObj;
using Velto::DocWindowMan::DocWindow;
using Velto::DocWindowMan::DocWindowManager;
using Velto::DocWindowMan::DocWindowManagerSingleton;
using Velto::FeatureMan::FeatureManager;
using Velto::VeltoBase::AppEnv;

namespace {

QByteArray sandboxTmp;

// A window's menu bar, tool bars and window commands, set up in phases as the real container does.
class ShellContainer : public Velto::VeltoBase::Container
{
public:
    ShellContainer()
        : m_docks(0, this)
        , m_menus(1, this)
        , m_commands(3, this)
    {
        // The base class pointers lead to members of this object, so they are valid only as long
        // as the container lives. The tests reach the managers through them.
        dockWidgetManager = &m_docks;
        popupMenuManager = &m_menus;
        docWindowManager = &m_commands;
        // All members are initialised by the time the constructor body runs, so the creators
        // declared after m_commands can be registered here.
        m_commands.registerViewFrameCreator(QStringLiteral("mmview"), &m_mapCreator);
        m_commands.registerViewFrameCreator(QStringLiteral("tview"), &m_textCreator);
    }
    QMainWindow *docWindow() const override { return m_window.data(); }
    QMainWindow *mainWindow() const override { return m_window.data(); }
    void setDocWindow(QMainWindow *window) override { m_window = window; }
    void setupActions(QMainWindow *window) override
    {
        // The phases form the outer loop: each manager finishes a phase before any starts the
        // next, and can build on what the others made in an earlier one. Swapping the loops would
        // take one manager through all phases before the next had begun.
        for (int phase = 0; phase < 4; ++phase) {
            for (Velto::VeltoBase::Manager *manager : managers())
                manager->setupActions(phase, window);
        }
    }
    void releaseWindow() override
    {
        for (Velto::VeltoBase::Manager *manager : managers())
            manager->releaseWindow();
        // The container disposes of itself, but only later, so that code still running inside it
        // can return first. cleanup() sends the pending deletions.
        deleteLater();
    }

private:
    QList<Velto::VeltoBase::Manager *> managers() { return { &m_docks, &m_menus, &m_commands }; }

    // Not owned. It turns null when the window is destroyed, so docWindow() and mainWindow() then
    // return null instead of a stale pointer.
    QPointer<QMainWindow> m_window;
    Velto::DockWidgetMan::DockWidgetManager m_docks;
    Velto::PopupMenuMan::PopupMenuManager m_menus;
    DocWindowManager m_commands;
    TestCreator m_mapCreator { &FrameRecipe::map };
    TestCreator m_textCreator { &FrameRecipe::text };
};

class ShellContainerFactory : public Velto::VeltoBase::ContainerFactory
{
public:
    // The factory keeps no hold on the container; releaseWindow() is what ends its life.
    Velto::VeltoBase::Container *create() override { return new ShellContainer; }
};

// Separators become "-", so that a single list comparison covers the texts, their order and their
// grouping.
QStringList texts(const QList<QAction *> &actions)
{
    QStringList result;
    for (const QAction *action : actions)
        result << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return result;
}

// The title is compared in full, with its mnemonic: "&File" matches, "File" does not. The result
// is null if the menu bar has no such entry.
QMenu *barMenu(DocWindow *window, const QString &title)
{
    for (QAction *action : window->menuBar()->actions()) {
        if (action->text() == title)
            return action->menu();
    }
    return nullptr;
}

// The manager belongs to the window's own container, so two windows have separate sets of actions.
DocWindowManager *commands(DocWindow *window)
{
    return window->container()->docWindowManager;
}

} // namespace

class TestWindowCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void commandsGoIntoTheMenusAndTheViewToolBar();
    void commandsGoIntoTheMenusWithOneViewButton();
    void viewModeButtonFollowsTheShapeThenTheLayout();
    void viewCommandsCheckTheShownLayout();
    void windowMenuListsTheWindowsByIndex();
    void windowMenuOffersNoNewWindowWithoutSeveralWindows();
    void fullScreenFollowsItsOption();
    void arrangingWindowsIsNotAvailable_data();
    void arrangingWindowsIsNotAvailable();
    void closeClosesTheWindow();

private:
    DocWindow *openWindow(const QString &caption = QStringLiteral("Document1"));
    ShellContainerFactory m_factory;
    FakeDocumentServices m_services;
};

void TestWindowCommands::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    FeatureManager::create(FeatureSetChild::featureSet(FeatureManager::VeltoMasterSet));
    Velto::OptionsUI::registerVariableDefs();
    Velto::VeltoBase::ContainerFactory::install(&m_factory);
    Velto::DocMan::DocumentServices::install(&m_services);
    AppEnv::instance()->setProductTitle(QStringLiteral("VeltoMaster"));
}

// With a fixed screen, window placement does not depend on the machine that runs the tests.
void TestWindowCommands::init()
{
    FrameRecipe::usePlainFrames();
    Velto::UIUtil::setScreenGeometrySource([] { return QList<QRect> { QRect(0, 0, 1920, 1080) }; });
}

void TestWindowCommands::cleanup()
{
    for (const QPointer<DocWindow> &window : DocWindowManagerSingleton::instance()->docWindows())
        delete window.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Reset last, when the windows that might ask for the screens are gone.
    Velto::UIUtil::setScreenGeometrySource(nullptr);
}

void TestWindowCommands::cleanupTestCase()
{
    Velto::Util::Singleton::destroyAll();
}

// The document gets a caption but no file name. The window works out its own title, which is why
// the tests compare against windowTitle() and not against the caption.
DocWindow *TestWindowCommands::openWindow(const QString &caption)
{
    auto *document = new DocumentObj;
    document->setCaption(caption);
    return DocWindowManagerSingleton::instance()->openDocWindow(document, QString(), nullptr);
}

void TestWindowCommands::commandsGoIntoTheMenusAndTheViewToolBar()
{
    DocWindow *window = openWindow();
    const DocWindowManager::Actions &a = commands(window)->actions();
    QCOMPARE(texts(barMenu(window, "&File")->actions()), QStringList({ "&Close", "-", "&Quit" }));
    QCOMPARE(a.closeAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+W")));
    QCOMPARE(a.quitAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));

    const QStringList view = texts(barMenu(window, "&View")->actions());
    QCOMPARE(view.mid(0, 3), QStringList({ "Full &Screen", "-", "&Show" }));
    // Position 2 relies on the comparison above, which found "&Show" third in the menu.
    QMenu *show = barMenu(window, "&View")->actions().at(2)->menu();
    QCOMPARE(texts(show->actions()),
        QStringList({ "&Text", "&Map", "&Map|Text", "&Text|Map", "M&ap/Text", "T&ext/Map" }));
    // Text and map are left out of the button's menu here because each has a button of its own in
    // the tool bar.
    QCOMPARE(texts(a.viewModeButton->buttonMenu()->actions()),
        QStringList({ "&Map|Text", "&Text|Map", "M&ap/Text", "T&ext/Map" }));
    QToolBar *viewBar = window->container()->dockWidgetManager->toolBar(5, window);
    QCOMPARE(viewBar->actions().size(), 3);
    QCOMPARE(viewBar->actions().mid(0, 2), QList<QAction *>({ a.textViewAction, a.mapViewAction }));
    // The button sits in the tool bar as a widget, represented there by an action;
    // widgetForAction() leads from that action back to the button.
    QCOMPARE(viewBar->widgetForAction(viewBar->actions().at(2)), a.viewModeButton.data());
}

void TestWindowCommands::commandsGoIntoTheMenusWithOneViewButton()
{
    // A variant without a list of its own: one view button, no separate text and map buttons.
    VELTO_RUN_IN_FEATURE_SET(0)
    QVERIFY(!FeatureManager::isFeatureEnabled(194));
    DocWindow *window = openWindow();
    const DocWindowManager::Actions &a = commands(window)->actions();
    QCOMPARE(texts(a.viewModeButton->buttonMenu()->actions()),
        QStringList({ "&Map", "&Text", "&Map|Text", "&Text|Map", "M&ap/Text", "T&ext/Map" }));
    // The Show menu puts text before map, whereas the button's menu above starts with the map.
    QMenu *show = barMenu(window, "&View")->actions().at(2)->menu();
    QCOMPARE(texts(show->actions()).mid(0, 2), QStringList({ "&Text", "&Map" }));
    QToolBar *viewBar = window->container()->dockWidgetManager->toolBar(5, window);
    QCOMPARE(viewBar->actions().size(), 1);
}

// Until a split layout is chosen, the button offers the one that suits the window's shape: map
// over text at 600x900, map beside text at 900x600. Once a layout has been triggered the button
// shows that one, although the window is still wider than tall.
void TestWindowCommands::viewModeButtonFollowsTheShapeThenTheLayout()
{
    DocWindow *window = openWindow();
    const DocWindowManager::Actions &a = commands(window)->actions();
    window->resize(600, 900);
    QCOMPARE(a.viewModeButton->defaultAction(), a.mapOverTextAction.data());
    window->resize(900, 600);
    QCOMPARE(a.viewModeButton->defaultAction(), a.mapTextAction.data());
    a.textOverMapAction->trigger();
    QCOMPARE(window->splitterLayout(), int(Velto::Global::Enums::SplitterTextOverMap));
    QCOMPARE(a.viewModeButton->defaultAction(), a.textOverMapAction.data());
}

void TestWindowCommands::viewCommandsCheckTheShownLayout()
{
    DocWindow *window = openWindow();
    const DocWindowManager::Actions &a = commands(window)->actions();
    a.textViewAction->trigger();
    QVERIFY(window->isTextOnly());
    QVERIFY(a.textViewAction->isChecked());
    // The view commands exclude each other, so choosing one has to clear the check marks of the
    // rest.
    QVERIFY(!a.mapViewAction->isChecked() && !a.mapTextAction->isChecked());
    a.textMapAction->trigger();
    QVERIFY(window->isTextMapShown());
    QVERIFY(a.textMapAction->isChecked());
    QVERIFY(!a.textViewAction->isChecked());
    a.mapViewAction->trigger();
    QVERIFY(window->isMapOnly());
    QVERIFY(!commands(window)->isTextViewVisible());
    // The split view comes back in the layout used last: text beside map was chosen before the
    // switch to the map alone, so that command is checked again.
    commands(window)->showSplitView();
    QVERIFY(commands(window)->isTextViewVisible());
    QVERIFY(a.textMapAction->isChecked());
}

void TestWindowCommands::windowMenuListsTheWindowsByIndex()
{
    DocWindow *first = openWindow(QStringLiteral("First"));
    DocWindow *second = openWindow(QStringLiteral("Second"));
    DocWindow *third = openWindow(QStringLiteral("Third"));
    QMenu *menu = barMenu(second, "&Window");
    // The menu is filled when it is about to be shown. Sending the signal by hand refreshes the
    // entries without opening the menu.
    emit menu->aboutToShow();
    QCOMPARE(texts(menu->actions()),
        QStringList({ "M&inimize", "M&aximize", "-", "N&ew Window", "-", first->windowTitle(),
            second->windowTitle(), third->windowTitle() }));
    // Five fixed entries, separators included, come first, so the window with index 1 is at
    // position 6. This menu belongs to the second window, which is therefore the checked one.
    QVERIFY(menu->actions().at(6)->isChecked());
    QVERIFY(!menu->actions().at(5)->isChecked());

    delete first;
    emit menu->aboutToShow();
    // Five fixed entries and the two remaining windows make 7.
    QCOMPARE(menu->actions().size(), 7);
    QAction *thirdEntry = menu->actions().at(6);
    QCOMPARE(thirdEntry->text(), third->windowTitle());
    // The entry carries the window's index in the list, not its place in the menu: third is now
    // the second window listed but still has index 2.
    QCOMPARE(thirdEntry->data().toInt(), third->index());
    QCOMPARE(third->index(), 2);

    // Choosing a minimised window from the menu must bring it back, not merely activate it.
    third->showMinimized();
    thirdEntry->trigger();
    QVERIFY(!third->isMinimized());
    QVERIFY(third->isVisible());

    // Minimise and maximise act on the window that owns the menu, here second, even though third
    // was activated just before.
    menu->actions().at(0)->trigger();
    QVERIFY(second->isMinimized());
    second->showNormal();
    menu->actions().at(1)->trigger();
    QVERIFY(second->isMaximized());
    // Refilled once more, since the maximised window now has to offer "R&estore" in place of
    // "M&aximize".
    emit menu->aboutToShow();
    QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("R&estore"));

    const int before = commands(second)->docWindowCount();
    menu->actions().at(3)->trigger();
    QCOMPARE(commands(second)->docWindowCount(), before + 1);
}

void TestWindowCommands::windowMenuOffersNoNewWindowWithoutSeveralWindows()
{
    VELTO_RUN_IN_FEATURE_SET(0)
    QVERIFY(!FeatureManager::isFeatureEnabled(56));
    DocWindow *window = openWindow();
    QMenu *menu = barMenu(window, "&Window");
    emit menu->aboutToShow();
    // Without the feature, "N&ew Window" goes together with its separator, so the windows start at
    // position 3 instead of 5.
    QCOMPARE(texts(menu->actions()), QStringList({ "M&inimize", "M&aximize", "-", window->windowTitle() }));
}

void TestWindowCommands::fullScreenFollowsItsOption()
{
    // The option is switched while the window is open, and the existing action has to follow it
    // without being created anew.
    AppEnv::instance()->setEnableFullScreen(false);
    DocWindow *window = openWindow();
    DocWindowManager *manager = commands(window);
    QAction *fullScreen = manager->actions().fullScreenAction;
    QVERIFY(fullScreen);
    QVERIFY(!fullScreen->isVisible());
    QMenu context;
    // The call returns true even though it adds nothing while the option is off.
    QVERIFY(manager->addWindowActions(nullptr, &context, 0));
    QVERIFY(context.isEmpty());

    AppEnv::instance()->setEnableFullScreen(true);
    QVERIFY(fullScreen->isVisible());
    context.addAction(QStringLiteral("Copy"));
    // The menu already has an entry by now, so the command is set off from it by a separator.
    manager->addWindowActions(nullptr, &context, 0);
    QCOMPARE(texts(context.actions()), QStringList({ "Copy", "-", "Full &Screen" }));
    fullScreen->trigger();
    QVERIFY(window->fullScreen());
    fullScreen->trigger();
    QVERIFY(!window->fullScreen());
}

// The row's text serves twice: as the key to the method to call and as the method name expected in
// the message.
void TestWindowCommands::arrangingWindowsIsNotAvailable_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("tile") << "tile";
    QTest::newRow("tileHorizontal") << "tileHorizontal";
    QTest::newRow("tileVertical") << "tileVertical";
    QTest::newRow("cascade") << "cascade";
}

void TestWindowCommands::arrangingWindowsIsNotAvailable()
{
    QFETCH(QString, command);
    // No container is needed, as the commands are expected to throw before doing anything else.
    DocWindowManager manager(3, nullptr);
    const QMap<QString, void (DocWindowManager::*)()> commandSlots = { { "tile", &DocWindowManager::tile },
        { "tileHorizontal", &DocWindowManager::tileHorizontal },
        { "tileVertical", &DocWindowManager::tileVertical }, { "cascade", &DocWindowManager::cascade } };
    try {
        (manager.*commandSlots.value(command))();
        // Reached only if the command returned normally; QFAIL records the failure and leaves the
        // function.
        QFAIL("no exception");
    } catch (const Velto::Util::Exception &e) {
        QCOMPARE(e.code(), 0x80000004u);
        QCOMPARE(e.message(), QStringLiteral("DocWindowManager::%1() not implemented").arg(command));
    }
}

void TestWindowCommands::closeClosesTheWindow()
{
    // The window deletes itself on closing. The guarded pointer turns null then, and the check
    // below accepts a window that is either gone or hidden.
    QPointer<DocWindow> window = openWindow();
    window->show();
    QPointer<QAction> close = commands(window)->actions().closeAction;
    close->trigger();
    // Carries out the deletion requested by closing, which would otherwise wait for the event
    // loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window || !window->isVisible());
    // Without a window the commands do nothing.
    DocWindowManager loose(3, nullptr);
    loose.closeWindow();
    loose.showTextView();
    loose.toggleMaximizeMainWindow();
    loose.updateButtons();
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestWindowCommands>(argc, argv, &sandboxTmp);
}

#include "tst_windowcommands.moc"
