// The table actions of a real document window: the "&Table" sub-menu of the Edit menu and the table tool
// bar, enabled by the focused table view and disabled while another manager holds the document.
#include "app/container/container.h"
#include "app/docwindows/docwindow.h"
#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/menus/popupmenumanager.h"
#include "app/options/optionkeys.h"
#include "app/views/tableview.h"
#include "docman/documentmanagersingleton.h"
#include "document/core/doc.h"
#include "document/core/docguard.h"
#include "foundation/features/featuremanager.h"
#include "foundation/features/features.h"
#include "foundation/kernel/singleton.h"
#include "main/container/containerfactoryimpl.h"
#include "tables/editor/tableedit.h"
#include "tables/editor/tableeditmainwidget.h"
#include "tables/editor/tableeditwindowtableview.h"
#include "tables/editor/tablemanager.h"
#include "tables/editor/tableview.h"
#include "tables/model/table.h"
#include "widgets/dialogscript.h"
#include "widgets/toolbuttonmenu.h"

#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtTest>

using Velto::DocWindowMan::DocWindow;
using Velto::DocWindowMan::DocWindowManagerSingleton;
using Velto::TableEditUI::TableEdit;
using Velto::TableMan::TableManager;
using Velto::TableMan::TableManagerUIWidgets;

namespace {

// Each test opens a real document window through openWindow, gives a table view the keyboard focus
// and reads the state of the actions owned by the window's tableManager. Two kinds of view take
// part: EditorView, placed inside the window, and a TableEditWindowTableView belonging to a
// separate editor window. Feature set, options and container factory are installed once before the
// first window opens, while cleanup removes windows and the document resolver after every test.
// The temporary directory name declared here is shared between main, which passes its address to
// the sandbox runner, and initTestCase, which exports it.
QByteArray sandboxTmp;

// A view that edits a table, as the text view's table bodies will: every question and command goes to
// its table editor.
class EditorView : public QFrame, public Velto::TableMan::TableView
{
    Q_OBJECT

public:
    // The editor is a child of this frame and goes away with it. Its two signals are passed on as
    // the frame's own; qOverload<> picks the selectionChanged without arguments. Focus is tracked
    // on the grid, not on the frame, because the grid is the widget that focusedView gives the
    // focus to.
    EditorView(Velto::VeltoBase::Container *container, QWidget *parent)
        : QFrame(parent)
        , Velto::TableMan::TableView(container)
        , editor(new TableEdit(this, false))
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(editor);
        connect(editor, qOverload<>(&TableEdit::selectionChanged), this, &EditorView::selectionChanged);
        connect(editor, &TableEdit::tableChanged, this, &EditorView::stateChanged);
        trackFocus(this, editor->gridView(), true);
    }

    bool canAddRow() override { return editor->canAddRow(); }
    bool canRemoveRow() override { return editor->canRemoveRow(); }
    bool canMoveRowUp() override { return editor->canMoveRowUp(); }
    bool canMoveRowDown() override { return editor->canMoveRowDown(); }
    bool canAddColumn() override { return editor->canAddColumn(); }
    bool canRemoveColumn() override { return editor->canRemoveColumn(); }
    bool canMoveColumnLeft() override { return editor->canMoveColumnLeft(); }
    bool canMoveColumnRight() override { return editor->canMoveColumnRight(); }
    bool canEditCellProperties() override { return editor->canEditCells(); }
    // True whatever is selected, which is why "&Properties..." is the one action enabled when the
    // view has the focus but no selection has been set yet.
    bool canEditTableProperties() override { return true; }
    void addRow() override { editor->addRow(); }
    void removeRow() override { editor->removeRow(); }
    void moveRowUp() override { editor->moveRowUp(); }
    void moveRowDown() override { editor->moveRowDown(); }
    void addColumn() override { editor->addColumn(); }
    void removeColumn() override { editor->removeColumn(); }
    void moveColumnLeft() override { editor->moveColumnLeft(); }
    void moveColumnRight() override { editor->moveColumnRight(); }
    void cellProperties() override { editor->cellProperties(); }
    void tableProperties() override { editor->tableProperties(); }

    TableEdit *editor;

signals:
    void selectionChanged();
    void stateChanged();
};

// Finds the sub-menu by its text among the Edit menu's entries; the check of action->menu() passes
// over plain actions. A null result means there is no such sub-menu, and
// withoutTheTableFeatureNothingIsPlaced relies on that.
QMenu *tableMenu(DocWindow *window)
{
    QMenu *edit = window->container()->popupMenuManager->menu(1);
    for (QAction *action : edit->actions()) {
        if (action->menu() && action->text() == QStringLiteral("&Table"))
            return action->menu();
    }
    return nullptr;
}

// Collects texts in the order of the action indices, not in menu order, so callers expecting
// several entries sort both lists first. Every index below ActionCount must have an action, so
// this can't be called for a window opened without the table feature, where action() returns null.
QStringList enabledTexts(TableManager *manager)
{
    QStringList texts;
    for (int entry = 0; entry < TableManagerUIWidgets::ActionCount; ++entry) {
        if (manager->action(entry)->isEnabled())
            texts << manager->action(entry)->text();
    }
    return texts;
}

} // namespace

class TestTableManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void windowHasTheTableMenuAndBar();
    void focusedViewEnablesTheActions_data();
    void focusedViewEnablesTheActions();
    void anotherManagersLockDisablesEverything();
    void tableEditorWindowIsTheViewWhileFocused();
    void withoutTheTableFeatureNothingIsPlaced();

private:
    DocWindow *openWindow();
    EditorView *focusedView(DocWindow *window);

    // Installed by address in initTestCase, so it has to live as long as windows are being
    // created; as a member of the test object it outlasts every test method.
    Velto::VeltoApp::ContainerFactoryImpl m_factory;
};

void TestTableManager::initTestCase()
{
    // Set first, so that whatever asks for the temporary directory during the later set-up already
    // gets the sandbox's.
    qputenv("TMPDIR", sandboxTmp);
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    Velto::OptionsUI::registerVariableDefs();
    Velto::VeltoBase::ContainerFactory::install(&m_factory);
}

// Runs after each test, also when a failed check made it return early, so the tests need no
// tidying of their own for the window. The resolver goes first because the one set by the lock
// test holds a raw Doc pointer.
void TestTableManager::cleanup()
{
    Velto::DocLib::DocGuard::setCurrentDocumentResolver(nullptr);
    for (const QPointer<DocWindow> &open : DocWindowManagerSingleton::instance()->docWindows())
        delete open.data();
    // Objects released with deleteLater would otherwise wait for an event loop; a null receiver
    // handles the pending deletions of all objects, so the next test doesn't start with leftovers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestTableManager::cleanupTestCase()
{
    Velto::Util::Singleton::destroyAll();
}

// Returns null when start-up fails or leaves no window, so callers check the result before use.
// Taking the first window is right only because cleanup has deleted those of the previous test.
DocWindow *TestTableManager::openWindow()
{
    bool shown = true;
    if (!Velto::DocMan::DocumentManagerSingleton::instance()->startUp(&shown))
        return nullptr;
    const auto windows = DocWindowManagerSingleton::instance()->docWindows();
    return windows.isEmpty() ? nullptr : windows.first().data();
}

// The order matters: Qt gives the keyboard focus only to a visible widget in the active window, so
// both are shown and the window activated before setFocus. The change may arrive later through
// events, hence the callers wait for currentView with QTRY_COMPARE. The central widget owns the
// view.
EditorView *TestTableManager::focusedView(DocWindow *window)
{
    auto *view = new EditorView(window->container(), window->centralWidget());
    view->resize(600, 400);
    view->show();
    window->show();
    QApplication::setActiveWindow(window);
    view->editor->gridView()->setFocus();
    return view;
}

void TestTableManager::windowHasTheTableMenuAndBar()
{
    DocWindow *window = openWindow();
    QVERIFY(window);
    auto *manager = window->container()->tableManager;
    QVERIFY(manager);
    QCOMPARE(manager->managerId(), 26);
    QCOMPARE(manager->name(), QStringLiteral("TableManager"));
    QMenu *menu = tableMenu(window);
    QVERIFY(menu);
    QStringList texts;
    for (QAction *action : menu->actions()) {
        texts << action->text();
        // No table view has had the focus yet, so every entry has to start out disabled.
        QVERIFY(!action->isEnabled());
    }
    QCOMPARE(texts,
        QStringList({ "&Properties...", "&Format Cells...", "&Insert Row", "&Remove Row", "&Insert Column",
            "&Remove Column", "&Move Row Up", "&Move Row Down", "&Move Column Left", "&Move Column Right" }));

    Velto::UIUtil::ToolButtonMenu *button = manager->toolButton();
    QVERIFY(button);
    // A widget added to a tool bar becomes its child, so the button's parent leads to the bar; the
    // cast gives null if the button sits elsewhere.
    auto *bar = qobject_cast<QToolBar *>(button->parentWidget());
    QVERIFY(bar);
    QCOMPARE(bar->windowTitle(), QStringLiteral("Table Actions"));
    QCOMPARE(bar->actions().at(0)->text(), QStringLiteral("&Properties..."));
    QCOMPARE(bar->actions().at(1)->text(), QStringLiteral("&Format Cells..."));
    // Ten menu entries less "&Properties..." and "&Format Cells...", which have places of their
    // own on the bar, leave eight for the button's menu.
    QCOMPARE(button->buttonMenu()->actions().size(), 8);
    QCOMPARE(button->defaultAction()->text(), QStringLiteral("&Insert Row"));
}

void TestTableManager::focusedViewEnablesTheActions_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QString>("buttonText");
    // Row 3 can move both ways only because the table has rows above and below it.
    QTest::newRow("one whole row") << "A3:Z3"
                                   << QStringList { "&Insert Row", "&Remove Row", "&Move Row Up",
                                          "&Move Row Down", "&Format Cells...", "&Properties..." }
                                   << "&Insert Row";
    // Columns B and C together can be removed but not moved or used for an insertion. With
    // "&Insert Row" disabled, the button has to switch its default action to "&Remove Column".
    QTest::newRow("two whole columns")
        << "B1:C100" << QStringList { "&Remove Column", "&Format Cells...", "&Properties..." }
        << "&Remove Column";
}

void TestTableManager::focusedViewEnablesTheActions()
{
    QFETCH(QString, selection);
    QFETCH(QStringList, enabled);
    QFETCH(QString, buttonText);
    DocWindow *window = openWindow();
    QVERIFY(window);
    auto *manager = window->container()->tableManager;
    EditorView *view = focusedView(window);
    QTRY_COMPARE(manager->currentView(), view);
    QCOMPARE(enabledTexts(manager), QStringList({ "&Properties..." }));

    view->editor->setSelection(Velto::TableLib::TableSelection(selection));
    QStringList expected = enabled;
    // Read straight after setSelection without waiting, so the enabling must follow a selection
    // change synchronously.
    QStringList actual = enabledTexts(manager);
    expected.sort();
    actual.sort();
    QCOMPARE(actual, expected);
    QCOMPARE(manager->toolButton()->defaultAction()->text(), buttonText);

    // The actions run the view's commands.
    const int rows = view->editor->table()->rowCount();
    const int columns = view->editor->table()->columnCount();
    // Each data row triggers one command that its selection allows: the row case grows the table
    // by one row, the column case loses both selected columns, B and C, hence columns - 2.
    manager
        ->action(enabled.contains("&Insert Row") ? TableManagerUIWidgets::AddRow
                                                 : TableManagerUIWidgets::RemoveColumn)
        ->trigger();
    if (enabled.contains("&Insert Row"))
        QCOMPARE(view->editor->table()->rowCount(), rows + 1);
    else
        QCOMPARE(view->editor->table()->columnCount(), columns - 2);

    // Focus on another watched widget leaves every action disabled.
    auto *other = new QLineEdit(window->centralWidget());
    manager->trackObjectFocus(other, other, 1);
    other->show();
    other->setFocus();
    QTRY_VERIFY(!manager->currentView());
    QVERIFY(enabledTexts(manager).isEmpty());
}

void TestTableManager::anotherManagersLockDisablesEverything()
{
    DocWindow *window = openWindow();
    QVERIFY(window);
    Velto::DocLib::Doc *doc = window->doc();
    QVERIFY(doc);
    // The lambda answers with this window's document whichever object asks, so the lock taken
    // below is the one the table actions see.
    Velto::DocLib::DocGuard::setCurrentDocumentResolver([doc](QObject *) { return doc; });
    auto *manager = window->container()->tableManager;
    EditorView *view = focusedView(window);
    QTRY_COMPARE(manager->currentView(), view);
    view->editor->setSelection(Velto::TableLib::TableSelection(QStringLiteral("A2:Z2")));
    manager->updateButtons();
    QVERIFY(manager->action(TableManagerUIWidgets::AddRow)->isEnabled());

    // The lock is held under another manager's name and must be released under the same one. The
    // selection stays as it was, so "&Insert Row" comes back after unlocking without selecting
    // again.
    QVERIFY(doc->lock(QStringLiteral("EditManager")));
    QVERIFY(enabledTexts(manager).isEmpty());
    QVERIFY(doc->unlock(QStringLiteral("EditManager")));
    QVERIFY(manager->action(TableManagerUIWidgets::AddRow)->isEnabled());

    // A view deleted while it has the focus takes the actions' enabling along.
    delete view;
    QVERIFY(!manager->currentView());
    QVERIFY(enabledTexts(manager).isEmpty());
}

// A table editor window of its own, over the document window: while its grid has the focus the
// document window's actions work on its table; read-only, it offers and runs nothing.
void TestTableManager::tableEditorWindowIsTheViewWhileFocused()
{
    DocWindow *window = openWindow();
    QVERIFY(window);
    auto *manager = window->container()->tableManager;
    // Four columns by six rows, so A2:D2 below is one whole row. The table lives on the stack and
    // is only lent to the editor window, which is therefore deleted before the method ends.
    Velto::TableLib::Table table(QUuid::createUuid(), nullptr, QSize(4, 6));
    QPointer<Velto::TableEditUI::TableEditMainWidget> tableWindow
        = new Velto::TableEditUI::TableEditMainWidget(nullptr, nullptr, &table, -1, window);
    // Although it has a parent, the widget becomes a top-level window and can be activated by
    // itself. Changing the flags hides a widget, so show() has to come afterwards.
    tableWindow->setWindowFlags(Qt::Window);
    auto *view = new Velto::TableEditUI::TableEditWindowTableView(tableWindow, window->container());
    tableWindow->show();
    QApplication::setActiveWindow(tableWindow);
    tableWindow->tableEdit()->gridView()->setFocus();
    QTRY_COMPARE(manager->currentView(), view);

    tableWindow->tableEdit()->setSelection(Velto::TableLib::TableSelection(QStringLiteral("A2:D2")));
    QVERIFY(manager->action(TableManagerUIWidgets::MoveRowDown)->isEnabled());
    QVERIFY(!manager->action(TableManagerUIWidgets::AddColumn)->isEnabled());
    manager->action(TableManagerUIWidgets::AddRow)->trigger();
    QCOMPARE(table.rowCount(), 7);

    tableWindow->setReadOnly(true);
    QVERIFY(enabledTexts(manager).isEmpty());
    const Velto::UIUtil::DialogScript script;
    // Called on the view directly, since a disabled action wouldn't trigger: the view itself has
    // to refuse while read-only. The script is created beforehand so that a dialog opened by
    // tableProperties would be listed.
    view->addRow();
    view->tableProperties();
    QCOMPARE(table.rowCount(), 7);
    QVERIFY(script.dialogs().isEmpty());
    delete tableWindow.data();
    QVERIFY(!manager->currentView());
}

void TestTableManager::withoutTheTableFeatureNothingIsPlaced()
{
    Velto::FeatureMan::Features features = Velto::FeatureMan::FeatureManager::featureSetFeatures(
        Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    features.setFeature(114, false);
    Velto::FeatureMan::FeatureManager::overrideFeatures(features);
    DocWindow *window = openWindow();
    // The full set is restored before the first check, because a failing QVERIFY returns at once
    // and would leave the feature switched off for whatever runs next.
    Velto::FeatureMan::FeatureManager::overrideFeatures(Velto::FeatureMan::FeatureManager::featureSetFeatures(
        Velto::FeatureMan::FeatureManager::VeltoMasterSet));
    QVERIFY(window);
    QVERIFY(!tableMenu(window));
    auto *manager = window->container()->tableManager;
    QVERIFY(!manager->toolButton());
    QVERIFY(!manager->action(TableManagerUIWidgets::AddRow));
    // A bar with this title may still exist, but then it must hold no actions.
    for (QToolBar *bar : window->findChildren<QToolBar *>())
        QVERIFY(bar->windowTitle() != QStringLiteral("Table Actions") || bar->actions().isEmpty());
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestTableManager>(argc, argv, &sandboxTmp);
}

#include "tst_tablemanager.moc"
