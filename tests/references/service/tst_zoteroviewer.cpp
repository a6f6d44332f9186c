/*
 * Checks the Zotero viewer as its user meets it: the stored list of connections, the widget with
 * its tree and four buttons, and the manager that places it in a dock. The option list and the
 * viewer feed each other: a changed list adds connections to an open viewer, and adding or
 * removing one in the viewer writes the list back. Options and token file outlast a test, so
 * init() empties both. The options have to be registered once before that, which initTestCase()
 * does.
 */
#include "app/docks/dockwidgetmanager.h"
#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "foundation/kernel/singleton.h"
#include "io/native/nodeclipboard.h"
#include "references/service/o1zotero.h"
#include "references/service/zoteroconnection.h"
#include "references/service/zoteromanager.h"
#include "references/service/zoterooptionscontainer.h"
#include "references/service/zoterotreemodel.h"
#include "references/service/zoteroviewwidget.h"
#include "widgets/dialogscript.h"
#include "widgets/windows/mainwindow.h"

#include "app/windowcontainer.h"
#include "foundation/settingssandbox.h"
#include "references/service/fakezotero.h"

#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QMimeData>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using Velto::FeatureMan::FeatureManager;
using Velto::ZoteroMan::ZoteroConnection;
using Velto::ZoteroMan::ZoteroTreeItem;
using Velto::ZoteroMan::ZoteroViewWidget;
using Velto::ZoteroOptionsUI::ZoteroConnectionList;
using Velto::ZoteroOptionsUI::ZoteroOptionsContainer;

namespace {

QByteArray sandboxTmp;

// The helpers use the result without a check; initTestCase() has verified that it is there.
ZoteroOptionsContainer *options()
{
    return Velto::ZoteroOptionsUI::zoteroOptions();
}

// The list as text: id and name separated by a semicolon, entries by commas, as in "1;alpha,3;b".
// The same form is read back by parseConnections().
QString storedText()
{
    return ZoteroOptionsContainer::formatConnections(options()->zoteroConnectionsList());
}

// "title: child, child" below `item`, depth first, by titles.
QStringList outline(const ZoteroTreeItem *item)
{
    QStringList lines;
    QStringList titles;
    for (int row = 0; row < item->childCount(); ++row)
        titles.append(item->child(row)->title());
    if (!titles.isEmpty())
        lines.append(item->title() + QStringLiteral(": ") + titles.join(QStringLiteral(", ")));
    for (int row = 0; row < item->childCount(); ++row)
        lines += outline(item->child(row));
    return lines;
}

// A simulated click passes through Qt's event handling, so a disabled button does not react,
// unlike with a direct call of click handlers.
void click(ZoteroViewWidget &viewer, int place)
{
    QTest::mouseClick(viewer.button(place), Qt::LeftButton);
}

} // namespace

class TestZoteroViewer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void storedListIsParsed_data();
    void storedListIsParsed();
    void storingCleansNamesAndSkipsUnchangedLists();
    void restoredConnectionsNumberTheNextOne();
    void buttonsStandBesideOrAboveTheTree();
    void addingWithoutRegistrationAddsNothing();
    void wholeRoadFromLinkToRemoval();
    void managerFollowsFeatureAndOption();
};

void TestZoteroViewer::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    // Has to run before init(), which already writes to the options.
    Velto::ZoteroOptionsUI::registerZoteroOptions();
    QVERIFY(options());
}

void TestZoteroViewer::init()
{
    // Done while no viewer exists, because viewers are local to their tests; nothing reacts to the
    // emptied list.
    options()->setZoteroConnectionsList({});
    QFile::remove(Velto::ZoteroMan::ZoteroTokenStore::filePath());
}

void TestZoteroViewer::storedListIsParsed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("parsed");
    // Each row goes through parseConnections() and back through formatConnections(), so "parsed"
    // shows what survives the round trip.
    QTest::newRow("two") << "1;alpha,3;b"
                         << "1;alpha,3;b";
    // An entry needs exactly two pieces. "1" has one and "2;x;y" has three, so only "5;e" remains.
    QTest::newRow("no name piece or a third piece") << "1,2;x;y,5;e"
                                                    << "5;e";
    // The separator is there, so this is two pieces with an empty name, and the entry is kept.
    QTest::newRow("empty name") << "4;"
                                << "4;";
    // An id that cannot be read as a number becomes 0; the entry is not dropped for it.
    QTest::newRow("id that is no number") << "x;n"
                                          << "0;n";
    // Two empty entries and one without a separator: none has two pieces and nothing is left.
    QTest::newRow("empty entries") << ",,5"
                                   << "";
    // Both pieces are empty, which combines the two rules above: id 0 with an empty name.
    QTest::newRow("lone separator") << ";"
                                    << "0;";
}

void TestZoteroViewer::storedListIsParsed()
{
    QFETCH(QString, text);
    QFETCH(QString, parsed);
    QCOMPARE(
        ZoteroOptionsContainer::formatConnections(ZoteroOptionsContainer::parseConnections(text)), parsed);
}

void TestZoteroViewer::storingCleansNamesAndSkipsUnchangedLists()
{
    QSignalSpy changed(options()->signaller(),
        &Velto::ZoteroOptionsUI::ZoteroOptionsSignaller::zoteroConnectionsListChanged);
    // Comma and semicolon separate the stored text. Left in a name, "a,b;c" would be read back as
    // other entries, so they are taken out and "abc" is stored.
    options()->setZoteroConnectionsList({ { 1, QStringLiteral("a,b;c") }, { 3, QStringLiteral("d") } });
    QCOMPARE(storedText(), QStringLiteral("1;abc,3;d"));
    QCOMPARE(changed.count(), 1);
    // This equals what is stored after the cleaning, so the list counts as unchanged and no second
    // signal is sent.
    options()->setZoteroConnectionsList({ { 1, QStringLiteral("abc") }, { 3, QStringLiteral("d") } });
    QCOMPARE(changed.count(), 1);
}

void TestZoteroViewer::restoredConnectionsNumberTheNextOne()
{
    options()->setZoteroConnectionsList({ { 1, QStringLiteral("alpha") }, { 3, QString() } });
    ZoteroViewWidget viewer(nullptr, Qt::RightDockWidgetArea);
    QCOMPARE(viewer.connections().size(), 2);
    QCOMPARE(viewer.connectionById(1)->title(), QStringLiteral("alpha"));
    // A stored entry without a name is shown under its id.
    QCOMPARE(viewer.connectionById(3)->name(), QStringLiteral("3"));
    // A list changed elsewhere adds what is missing, unrefreshed.
    options()->setZoteroConnectionsList({ { 1, QStringLiteral("alpha") }, { 7, QStringLiteral("z") } });
    // Id 3 is no longer in the new list, but its connection stays: the viewer now has 1, 3 and 7.
    QCOMPARE(viewer.connections().size(), 3);
    QVERIFY(!viewer.connectionById(7)->isBusy());
    // "+" takes the largest id plus one, here against a service that never answers.
    FakeZotero::configure(QStringLiteral("http://127.0.0.1:1"));
    click(viewer, ZoteroViewWidget::AddButton);
    QVERIFY(viewer.connectionById(8));
    // 7 is the largest id, so the new one is 8. Until the service has told the user's name, the
    // title is "unknown".
    QCOMPARE(viewer.connectionById(8)->title(), QStringLiteral("unknown"));
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.isRefreshing(), 20000);
    // The failed link is not taken back, and writing the list covers the viewer's connections as
    // they are now. So 3 gets its replacement name, and the 3 that was missing from the last list
    // returns.
    QCOMPARE(storedText(), QStringLiteral("1;alpha,3;3,7;z,8;unknown"));
}

void TestZoteroViewer::buttonsStandBesideOrAboveTheTree()
{
    ZoteroViewWidget viewer(nullptr, Qt::LeftDockWidgetArea);
    viewer.resize(300, 400);
    viewer.show();
    QToolButton *refresh = viewer.button(ZoteroViewWidget::RefreshButton);
    QToolButton *copy = viewer.button(ZoteroViewWidget::CopyButton);
    QCOMPARE(refresh->toolTip(), QStringLiteral("Refresh"));
    QCOMPARE(viewer.button(ZoteroViewWidget::AddButton)->toolTip(), QStringLiteral("Add Zotero link."));
    QCOMPARE(viewer.button(ZoteroViewWidget::RemoveButton)->toolTip(), QStringLiteral("Remove Zotero link."));
    // With no account selected there is nothing to remove.
    QVERIFY(!viewer.button(ZoteroViewWidget::RemoveButton)->isEnabled());
    // Positions exist only after the shown widget has been laid out, so the check is repeated
    // until they are. For a side area the buttons form a column to the left of the tree.
    QTRY_VERIFY(viewer.treeView()->geometry().left() > refresh->geometry().right());
    QVERIFY(copy->geometry().top() > refresh->geometry().top());
    // A second init() for another dock area rearranges the existing buttons. The same pointer and
    // the total of four show that no second set was made.
    viewer.init(Qt::TopDockWidgetArea);
    QCOMPARE(viewer.button(ZoteroViewWidget::RefreshButton), refresh);
    QCOMPARE(viewer.findChildren<QToolButton *>().size(), 4);
    // For the top area the buttons form a row above the tree.
    QTRY_VERIFY(viewer.treeView()->geometry().top() > refresh->geometry().bottom());
    QVERIFY(copy->geometry().left() > refresh->geometry().left());
}

void TestZoteroViewer::addingWithoutRegistrationAddsNothing()
{
    // The second argument says whether a client registration is configured.
    FakeZotero::configure(QStringLiteral("http://127.0.0.1:1"), false);
    // Records the message box that the click brings up, so it has to exist before the click.
    Velto::UIUtil::DialogScript script;
    ZoteroViewWidget viewer(nullptr, Qt::RightDockWidgetArea);
    viewer.show();
    click(viewer, ZoteroViewWidget::AddButton);
    QVERIFY(viewer.connections().isEmpty());
    QCOMPARE(script.messageBoxes().size(), 1);
    QCOMPARE(
        script.messageBoxes().first().text, QStringLiteral("No Zotero client registration is configured."));
    // The check for a registration comes before the new connection, so neither the viewer nor the
    // stored list holds a half-made entry.
    QCOMPARE(storedText(), QString());
}

void TestZoteroViewer::wholeRoadFromLinkToRemoval()
{
    // Held by pointer so that the service can be ended half-way while the viewer lives on.
    auto service = std::make_unique<FakeZotero>();
    QVERIFY(service->isRunning());
    service->consentInBrowser();
    ZoteroViewWidget viewer(nullptr, Qt::RightDockWidgetArea);
    viewer.show();
    QSignalSpy messages(&viewer, &ZoteroViewWidget::message);
    click(viewer, ZoteroViewWidget::AddButton);
    // The click returns while the linking still waits for the browser, so the state in between can
    // be checked right here: no second account can be added, and the refresh button now stops.
    QVERIFY(viewer.isRefreshing());
    QVERIFY(!viewer.button(ZoteroViewWidget::AddButton)->isEnabled());
    QCOMPARE(viewer.button(ZoteroViewWidget::RefreshButton)->toolTip(), QStringLiteral("Stop"));
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.isRefreshing(), 30000);
    QCOMPARE(viewer.button(ZoteroViewWidget::RefreshButton)->toolTip(), QStringLiteral("Refresh"));
    // The group stands behind the user's own collections and unfiled items, under the same
    // account. "Rivers of Light" appears twice as it is filed in two collections.
    const QStringList tree
        = { QStringLiteral("Zotero Items: ana"), QStringLiteral("ana: Reading list, Essays, Tides, Class 7b"),
              QStringLiteral("Reading list: Rivers of Light, notes.txt"),
              QStringLiteral("Essays: Rivers of Light, Blue Hour"),
              QStringLiteral("Class 7b: Shared sources"), QStringLiteral("Shared sources: Northern Lights") };
    QCOMPARE(outline(viewer.model()->rootItem()), tree);
    // Three link requests, three user lists and two lists for group 901. The viewer takes the
    // group step by itself, and its first request has index 6.
    QCOMPARE(service->requests().size(), 8);
    QVERIFY(service->requests().at(6).startsWith(QStringLiteral("GET /groups/901/collections?")));
    // The name from the service has replaced the first title, "unknown", in the stored list too.
    QCOMPARE(storedText(), QStringLiteral("1;ana"));

    // A reference is copied as a reference idea; the remove button wants an account.
    QAbstractItemModel *model = viewer.treeView()->model();
    const QModelIndex account = model->index(0, 0);
    // From the inside: the account, its first collection "Reading list", and the first item in
    // that, "Rivers of Light".
    const QModelIndex reference = model->index(0, 0, model->index(0, 0, account));
    viewer.treeView()->setCurrentIndex(reference);
    QVERIFY(viewer.button(ZoteroViewWidget::CopyButton)->isEnabled());
    QVERIFY(!viewer.button(ZoteroViewWidget::RemoveButton)->isEnabled());
    click(viewer, ZoteroViewWidget::CopyButton);
    // The data belong to the clipboard; they are read at once and not deleted here.
    const QMimeData *copied = QApplication::clipboard()->mimeData();
    QVERIFY(copied && copied->hasFormat(QStringLiteral("application/quillcraft")));
    QVERIFY(copied->data(QStringLiteral("application/quillcraft")).contains("Rivers of Light"));

    // The service goes away: the tree stays and the error shows.
    service.reset();
    click(viewer, ZoteroViewWidget::RefreshButton);
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.isRefreshing(), 30000);
    QCOMPARE(outline(viewer.model()->rootItem()).size(), tree.size());
    // After a failure the button's tool tip carries the error instead of "Refresh", and the same
    // text goes out as a message.
    const QString tip = viewer.button(ZoteroViewWidget::RefreshButton)->toolTip();
    QVERIFY2(tip.startsWith(QStringLiteral("Failed to read collections data")), qPrintable(tip));
    QVERIFY(!tip.contains(QStringLiteral("apikey0001")));
    QVERIFY(!messages.isEmpty());
    QCOMPARE(messages.last().first().toString(), tip);

    // Removing the account forgets its tokens and the stored entry.
    viewer.treeView()->setCurrentIndex(model->index(0, 0));
    QVERIFY(viewer.button(ZoteroViewWidget::RemoveButton)->isEnabled());
    // The group name is taken before the removal, because afterwards there is no connection left
    // to ask.
    const QString group = viewer.connectionById(1)->storeGroup();
    QVERIFY(!Velto::ZoteroMan::ZoteroTokenStore::read(group).isEmpty());
    click(viewer, ZoteroViewWidget::RemoveButton);
    QVERIFY(viewer.connections().isEmpty());
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(storedText(), QString());
    QVERIFY(Velto::ZoteroMan::ZoteroTokenStore::read(group).isEmpty());
}

void TestZoteroViewer::managerFollowsFeatureAndOption()
{
    using Velto::DockWidgetMan::DockWidgetManager;
    Velto::VeltoBase::AppEnv *env = Velto::VeltoBase::AppEnv::instance();
    // The option and the feature are both on here, which the manager needs to offer the viewer.
    // They are switched off one at a time below.
    env->setEnableZoteroViewer(true);
    // No shipped variant has the viewer yet.
    Velto::FeatureMan::Features with = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    with.setFeature(Velto::ZoteroMan::ZoteroManager::viewerFeature, true);
    // The override replaces the process-wide set until the next one. It has to be in place before
    // the manager sets up its actions.
    FeatureManager::overrideFeatures(with);
    {
        auto *window = new Velto::VeltoWidgets::MainWindow;
        WindowContainer container;
        container.setDocWindow(window);
        DockWidgetManager docks(0, &container);
        container.dockWidgetManager = &docks;
        Velto::ZoteroMan::ZoteroManager manager(25, &container);
        // The set-up runs in four phases, in ascending order. In each phase the dock manager goes
        // before the Zotero manager, whose action must end up in the dock manager's tool bar.
        for (int phase = 0; phase < 4; ++phase) {
            docks.setupActions(phase, window);
            manager.setupActions(phase, window);
        }
        QAction *action = manager.action();
        QVERIFY(action && action->isCheckable());
        QCOMPARE(action->text(), QStringLiteral("&Zotero"));
        QCOMPARE(action->whatsThis(), QStringLiteral("Click to show or hide the zotero viewer."));
        QVERIFY(docks.toolBar(Velto::Global::Enums::ToolBarTools, window)->actions().contains(action));
        QDockWidget *dock = manager.dockWidget();
        QCOMPARE(dock->windowTitle(), QStringLiteral("Zotero"));
        QCOMPARE(dock->widget(), manager.viewer());
        QVERIFY(dock->isHidden());
        // The dock starts hidden. isVisible() is true only if the parents are shown as well, so
        // the window has to be shown before the action can be judged by it.
        window->show();
        action->trigger();
        QVERIFY(dock->isVisible());
        // The check mark follows the dock's visibility and may come a little later, hence the
        // repeated check.
        QTRY_VERIFY(action->isChecked());
        // The option takes effect on the running window: the action disappears and the dock is
        // disabled, and setting it again brings the action back.
        env->setEnableZoteroViewer(false);
        QVERIFY(!action->isVisible());
        QVERIFY(!dock->isEnabled());
        env->setEnableZoteroViewer(true);
        QVERIFY(action->isVisible());
        delete window;
    }
    // The option is still on at this point, so what is missing below is due to the feature alone.
    with.setFeature(Velto::ZoteroMan::ZoteroManager::viewerFeature, false);
    FeatureManager::overrideFeatures(with);
    auto *window = new Velto::VeltoWidgets::MainWindow;
    WindowContainer container;
    container.setDocWindow(window);
    DockWidgetManager docks(0, &container);
    container.dockWidgetManager = &docks;
    Velto::ZoteroMan::ZoteroManager manager(25, &container);
    for (int phase = 0; phase < 4; ++phase)
        manager.setupActions(phase, window);
    QVERIFY(!manager.action());
    QVERIFY(!manager.dockWidget());
    // Without the feature the viewer is not even created, which a merely hidden dock would not
    // show.
    QVERIFY(window->findChildren<ZoteroViewWidget *>().isEmpty());
    delete window;
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestZoteroViewer>(argc, argv, &sandboxTmp);
}

#include "tst_zoteroviewer.moc"
