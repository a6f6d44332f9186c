/*
 * Tests the menu bar that PopupMenuManager fills in a main window and the menus it hands out by
 * id. The tests work on a Fixture, which joins a window, a container and a manager and runs setup
 * phases 0 to 3 before anything is checked. The feature manager has to exist by then, so
 * initTestCase makes it, with the set FeatureSetChild reads from the environment. A test of
 * another set reruns itself in a child process and returns early in the parent.
 */
#include "app/container/container.h"
#include "app/container/windowplaces.h"
#include "app/menus/popupmenumanager.h"
#include "foundation/features/featuremanager.h"

#include "app/featuresetchild.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QtTest>

#include <memory>

using Velto::FeatureMan::FeatureManager;
using Velto::PopupMenuMan::PopupMenuManager;

namespace {

// One window answers both as document window and as main window. The container does not own it;
// the QPointer reads as null once the window is deleted.
class TestContainer : public Velto::VeltoBase::Container
{
public:
    QMainWindow *docWindow() const override { return m_window; }
    QMainWindow *mainWindow() const override { return m_window; }
    void setDocWindow(QMainWindow *window) override { m_window = window; }

private:
    QPointer<QMainWindow> m_window;
};

// Member order matters: the manager takes the container's address and so is declared after it.
// Destruction runs backwards: manager, container, window.
struct Fixture
{
    Fixture()
    {
        container.setDocWindow(window.get());
        container.popupMenuManager = &manager;
        for (int phase = 0; phase < 4; ++phase)
            manager.setupActions(phase, window.get());
    }

    // Gives separators as "-", so comparing the list also checks where they stand.
    QStringList barTexts() const
    {
        QStringList texts;
        for (const QAction *action : window->menuBar()->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }

    std::unique_ptr<QMainWindow> window = std::make_unique<QMainWindow>();
    TestContainer container;
    PopupMenuManager manager { 1, &container };
};

} // namespace

class TestPopupMenuManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void barHoldsTheNineMenusInOrder();
    void editEntryIsInvisibleWithoutMapEditing();
    void menusAreMadeOnceAndHandedOutById();
    void idsOutsideTheBarGiveUntitledMenus_data();
    void idsOutsideTheBarGiveUntitledMenus();
    void deletedMenuReadsAsAbsent();
    void windowPlacesAskTheManager();
};

void TestPopupMenuManager::initTestCase()
{
    FeatureManager::create(FeatureSetChild::featureSet(FeatureManager::VeltoMasterSet));
}

void TestPopupMenuManager::barHoldsTheNineMenusInOrder()
{
    Fixture f;
    QCOMPARE(f.barTexts(),
        QStringList(
            { "&File", "&Edit", "&View", "&Idea", "&Link", "&Map", "&Tools", "&Window", "&Help", "-" }));
    const QList<QAction *> bar = f.window->menuBar()->actions();
    QCOMPARE(bar.at(0)->menu(), f.manager.menu(PopupMenuManager::FileMenu));
    QCOMPARE(bar.at(3)->menu(), f.manager.menu(PopupMenuManager::IdeaMenu));
    QCOMPARE(bar.at(6)->menu(), f.manager.menu(PopupMenuManager::ToolsMenu));
    QCOMPARE(bar.at(8)->menu(), f.manager.menu(PopupMenuManager::HelpMenu));
    QVERIFY(bar.at(1)->isVisible());
    QCOMPARE(f.manager.menu(PopupMenuManager::WindowMenu)->parent(), f.window.get());
}

void TestPopupMenuManager::editEntryIsInvisibleWithoutMapEditing()
{
    // Variants without a list of their own have no map editing.
    VELTO_RUN_IN_FEATURE_SET(0)
    QVERIFY(!FeatureManager::isFeatureEnabled(101));
    // Reached just in the child process started with set 0; the parent has already returned with
    // the child's result.
    Fixture f;
    // Nine menus and the closing separator: the hidden Edit entry keeps its place at index 1.
    QCOMPARE(f.barTexts().size(), 10);
    QAction *edit = f.window->menuBar()->actions().at(1);
    QCOMPARE(edit->text(), QStringLiteral("&Edit"));
    QVERIFY(!edit->isVisible());
    // Other managers still fill it.
    QCOMPARE(edit->menu(), f.manager.menu(PopupMenuManager::EditMenu));
    QVERIFY(f.manager.menu(1));
}

void TestPopupMenuManager::menusAreMadeOnceAndHandedOutById()
{
    Fixture f;
    QMenu *view = f.manager.menu(2);
    QCOMPARE(f.manager.menu(2, nullptr), view);
    // A menu that exists is returned whatever parent is passed. The extra widget belongs to the
    // window, which deletes it.
    QCOMPARE(f.manager.menu(2, new QWidget(f.window.get())), view);
    QVERIFY(f.manager.menu(0) != view);
}

void TestPopupMenuManager::idsOutsideTheBarGiveUntitledMenus_data()
{
    QTest::addColumn<int>("id");
    QTest::newRow("6") << 6;
    QTest::newRow("7") << 7;
    QTest::newRow("11") << 11;
    QTest::newRow("negative") << -1;
}

void TestPopupMenuManager::idsOutsideTheBarGiveUntitledMenus()
{
    QFETCH(int, id);
    Fixture f;
    QMenu *menu = f.manager.menu(id);
    QVERIFY(menu);
    QVERIFY(menu->title().isEmpty());
    QCOMPARE(menu->parent(), f.window.get());
    for (const QAction *action : f.window->menuBar()->actions())
        QVERIFY(action->menu() != menu);

    // Without a window or container the menu has no parent.
    PopupMenuManager loose(1, nullptr);
    // No parent will delete this menu, so the unique_ptr does.
    std::unique_ptr<QMenu> orphan(loose.menu(id));
    QVERIFY(orphan && !orphan->parent());
}

void TestPopupMenuManager::deletedMenuReadsAsAbsent()
{
    Fixture f;
    delete f.manager.menu(PopupMenuManager::HelpMenu);
    QVERIFY(!f.manager.menu(PopupMenuManager::HelpMenu));
    // A deleted QMenu takes its menu action off the bar with it: ten entries become nine.
    QCOMPARE(f.barTexts().size(), 9);
}

void TestPopupMenuManager::windowPlacesAskTheManager()
{
    Fixture f;
    QCOMPARE(Velto::VeltoBase::windowMenu(&f.container, 3, f.window.get()), f.manager.menu(3));
    QVERIFY(!Velto::VeltoBase::windowMenu(nullptr, 3, f.window.get()));
}

QTEST_MAIN(TestPopupMenuManager)
#include "tst_popupmenumanager.moc"
