/*
 * Tests a dockable clip-art browser, first as a bare widget and then inside a window with its
 * managers. ClipartTree makes the folders and stores the default folder in the shared options, so
 * it has to be built before the browser or ViewerWindow that reads them. ViewerWindow wires
 * container, docks, paint tool and viewer manager together, after which tests click buttons, emit
 * signals or change options and compare folder, titles and items. Dialogs are answered by scripts
 * prepared beforehand, and zero timers act in the middle of a read or search. Options, features
 * and favourites are shared by all tests, so init resets them each time.
 */
#include "../app/windowcontainer.h"
#include "app/container/windowplaces.h"
#include "app/docks/dockwidgetmanager.h"
#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "app/settings/settingsdialog.h"
#include "app/settings/settingsuimanager.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "foundation/settings/settings.h"
#include "foundation/settingssandbox.h"
#include "icons/icondatabase.h"
#include "icons/pixmapdatabase.h"
#include "tools/clipart/cliparticonview.h"
#include "tools/clipart/clipartviewmanager.h"
#include "tools/clipart/clipartviewoptionsdialog.h"
#include "tools/clipart/clipartviewoptionssettingscontainer.h"
#include "tools/clipart/clipartviewwidget.h"
#include "tools/scribble/scribblemanager.h"
#include "tools/scribble/scribblewindow.h"
#include "widgets/dialogscript.h"
#include "widgets/filedialogscript.h"
#include "widgets/namedpixmap.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

using Velto::ClipartView::ClipartIconView;
using Velto::ClipartView::ClipartIconViewItem;
using Velto::ClipartView::ClipartViewWidget;
using Velto::ClipartViewMan::ClipartViewManager;
using Velto::ClipartViewOptionsUI::ClipartViewOptionsSettingsContainer;
using Velto::FeatureMan::FeatureManager;
using Velto::UIUtil::DialogScript;
using Velto::UIUtil::FileDialogScript;
using Velto::VeltoBase::AppEnv;

namespace {

// Filled through the pointer that main passes to runSandboxedTest, then used for TMPDIR in
// initTestCase.
QByteArray sandboxTmp;

ClipartViewOptionsSettingsContainer *options()
{
    return AppEnv::instance()->settingsContainer<ClipartViewOptionsSettingsContainer>(
        ClipartViewOptionsSettingsContainer::containerId);
}

// The changes are applied to a fresh copy of the master set, not to the features now in force. A
// call that names feature 63 alone therefore also undoes what init had set for 64, 66 and 67.
void setFeatures(std::initializer_list<std::pair<int, bool>> changes)
{
    Velto::FeatureMan::Features features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    for (const auto &change : changes)
        features.setFeature(change.first, change.second);
    FeatureManager::overrideFeatures(features);
}

// Saves as PNG whatever the suffix, so the search test can also use it for names such as
// "apple.bat". Folders on the way are made first.
void writePicture(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY2(image.save(path, "PNG"), qPrintable(path));
}

void writeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// Expected paths are brought to the platform's separator, since the tests compare them as plain
// strings.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QStringList viewPaths(const ClipartIconView *view)
{
    QStringList paths;
    for (int i = 0; i < view->count(); ++i)
        paths << static_cast<ClipartIconViewItem *>(view->item(i))->path;
    return paths;
}

// Separators appear as "-", so one list comparison covers both the order of the entries and their
// grouping.
QStringList menuTexts(const QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// The text must match exactly, including the dots of "Add to favourites...". The tests look
// entries up again after each change of the menu and do not keep the pointer, and null means that
// there is no such entry.
QAction *menuAction(const QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// A clip-art tree "<root>/Resources/Clipart" with a few categories, and a documents folder beside it.
struct ClipartTree
{
    // Removes the tree from disk when the struct goes out of scope, so the struct has to outlive
    // the browsers that show it.
    QTemporaryDir dir;
    QString clipart;
    // Comes from the application's setting and may lie outside dir, in which case it is not
    // removed with the tree.
    QString documents;
    QString elsewhere;

    ClipartTree()
    {
        clipart = native(dir.filePath("Resources/Clipart"));
        // The documents folder of the general options, wherever the sandbox puts it.
        documents = AppEnv::instance()->userDocumentsFolder();
        if (documents.isEmpty())
            documents = native(dir.filePath("Documents"));
        elsewhere = native(dir.filePath("Elsewhere"));
        for (const QString &folder : { clipart + "/Animals", clipart + "/Food", documents, elsewhere })
            QDir().mkpath(folder);
        // Stored before a window exists, because the manager opens its browser in this folder. The
        // restriction starts off, and tests that need it switch it on.
        options()->setClipartViewDefaultFolder(clipart);
        AppEnv::instance()->setRestrictClipartViewer(false);
    }
};

// The widget has no parent and no manager, so nothing but the test itself drives it and the caller
// owns it.
std::unique_ptr<ClipartViewWidget> shownBrowser(Qt::DockWidgetArea area = Qt::RightDockWidgetArea)
{
    auto browser = std::make_unique<ClipartViewWidget>(nullptr, area);
    browser->resize(400, 300);
    browser->show();
    return browser;
}

// A document window with the dock manager and the clip-art manager set up as the container does.
// A window's container with the paint tool's manager beside the viewer's.
class PaintContainer : public WindowContainer
{
public:
    // Answers for id 18, the same id under which ViewerWindow creates the paint manager; other ids
    // give null.
    QObject *managerObject(int id) const override { return id == 18 ? paint : nullptr; }
    QObject *paint = nullptr;
};

// Members are destroyed in reverse order: the managers go first, then the tool bar, menu and
// window, and last the container that the managers were given. Moving a declaration changes that
// order.
struct ViewerWindow
{
    PaintContainer container;
    QMainWindow window;
    QMenu tools;
    QToolBar bar;
    std::unique_ptr<Velto::DockWidgetMan::DockWidgetManager> docks;
    std::unique_ptr<Velto::Scribble::ScribbleManager> paint;
    std::unique_ptr<ClipartViewManager> manager;

    ViewerWindow()
    {
        paint = std::make_unique<Velto::Scribble::ScribbleManager>(18, &container);
        // The container has to know the paint manager before connectManagers runs further down, as
        // that is when the viewer's manager can look for it.
        container.paint = paint.get();
        container.setDocWindow(&window);
        window.setCentralWidget(new QWidget);
        docks = std::make_unique<Velto::DockWidgetMan::DockWidgetManager>(0, &container);
        container.dockWidgetManager = docks.get();
        // Menu 3 and the tools bar are the two places offered; other requests get null. Both
        // functions hold the address of this struct although they are registered globally, which
        // is why one window at a time can be in use.
        Velto::VeltoBase::setWindowPlaces([this](Velto::VeltoBase::Container *, int id,
                                              QMainWindow *) { return id == 3 ? &tools : nullptr; },
            [this](Velto::VeltoBase::Container *, int key, QMainWindow *) {
                return key == Velto::Global::Enums::ToolBarTools ? &bar : nullptr;
            });
        manager = std::make_unique<ClipartViewManager>(ClipartViewManager::managerId, &container);
        manager->connectManagers();
        window.resize(900, 600);
        window.show();
        // The phases run in ascending order from 0 to 3, after connectManagers and with the window
        // already visible.
        for (int phase = 0; phase < 4; ++phase)
            manager->setupActions(phase, &window);
    }
    // A destructor body runs before the members are destroyed, so the global lookups are cleared
    // while the menu and tool bar they refer to still exist.
    ~ViewerWindow() { Velto::VeltoBase::setWindowPlaces(nullptr, nullptr); }
};

} // namespace

class TestClipartViewer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void buttonsStandInAColumnOrARow();
    void titleIsRelativeToTheClipartParent_data();
    void titleIsRelativeToTheClipartParent();
    void zoomSteps_data();
    void zoomSteps();
    void historyReturnsToFolderAndRow();
    void refreshTurnsIntoStopWhileReading();
    void folderGate_data();
    void folderGate();
    void restrictionMovesIntoAllowedFolders();
    void favouritesMenuOrderAddAndClear();
    void managerBuildsActionAndDock();
    void managerFollowsOptions();
    void thePaintToolOpensAndTellsOfItsSaves();
    void paintSavesRefreshOnlyTheShownFolder_data();
    void paintSavesRefreshOnlyTheShownFolder();
    void findByNameShowsHitsAndRereadsAfter();
    void settingsButtonOpensTheClipartPage();
};

void TestClipartViewer::initTestCase()
{
    // Must precede the first QTemporaryDir, which on Unix takes its location from this variable.
    qputenv("TMPDIR", sandboxTmp);
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    Velto::OptionsUI::registerVariableDefs();
    Velto::ClipartViewOptionsUI::registerClipartViewOptions();
    Velto::ClipartViewOptionsUI::registerClipartViewOptionsPage();
    QVERIFY(options());
    Velto::IconDB::PixmapDatabaseImpl::create(2015);
    Velto::UIUtil::setNamedPixmapLookup(
        [](const QString &name) { return Velto::IconDB::PixmapDatabaseImpl::Instance()->pixmap(name); });
    // The browser's buttons take their icons from here; buttonsStandInAColumnOrARow requires each
    // icon to be present.
    Velto::IconDB::IconDatabase::create(Velto::Global::Enums::IconSizeNormal, 2015);
}

// QtTest calls this before each test function and again before each data row, so a row cannot
// inherit favourites, icon size or restriction from the one before it.
void TestClipartViewer::init()
{
    setFeatures({ { 63, true }, { 64, true }, { 66, false }, { 67, false } });
    options()->setClipartViewFileIconSize(50);
    options()->setShowClipartViewer(false);
    AppEnv::instance()->setEnableClipartViewer(true);
    AppEnv::instance()->setRestrictClipartViewer(false);
    AppEnv::instance()->clearFavouriteFolders();
}

void TestClipartViewer::buttonsStandInAColumnOrARow()
{
    ClipartTree tree;
    auto browser = shownBrowser(Qt::LeftDockWidgetArea);
    QStringList tips;
    QList<QToolButton *> buttons;
    for (int i = 0; i < ClipartViewWidget::ButtonCount; ++i) {
        // The enum values run from 0 without gaps and double as positions in the layout, which the
        // indexOf check below confirms.
        QToolButton *button = browser->button(ClipartViewWidget::Button(i));
        QVERIFY(button);
        QVERIFY(button->autoRaise());
        QVERIFY(!button->icon().isNull());
        QCOMPARE(browser->buttonLayout()->indexOf(button), i);
        tips << button->toolTip();
        buttons << button;
    }
    // The texts stand in enum order, so a button added in the middle shifts this list as well as
    // the layout.
    QCOMPARE(tips,
        QStringList({ "Zoom in", "Zoom out", "Refresh", "Up folder", "Open folder", "Go back", "Go forward",
            "Settings", "Find", "Painter", "Favourites" }));
    QCOMPARE(browser->button(ClipartViewWidget::PainterButton)->whatsThis(),
        QString("Click here to show the icon painter window."));
    QCOMPARE(browser->button(ClipartViewWidget::FavouritesButton)->menu(), browser->favouritesMenu());
    QCOMPARE(browser->buttonLayout()->direction(), QBoxLayout::TopToBottom);
    const QRect column = browser->button(ClipartViewWidget::ZoomInButton)->geometry();
    // Docked at the left side, the buttons form a column whose right edge ends before the icon
    // view begins.
    QVERIFY(column.right() < browser->iconView()->geometry().left());

    // Calling init again for another area must rearrange the existing buttons. Events are
    // processed afterwards so that the geometry read below is the new one.
    browser->init(Qt::TopDockWidgetArea);
    QApplication::processEvents();
    QCOMPARE(browser->buttonLayout()->direction(), QBoxLayout::LeftToRight);
    QVERIFY(browser->button(ClipartViewWidget::ZoomInButton)->geometry().bottom()
        < browser->iconView()->geometry().top());
    // The same pointers and an unchanged number of tool buttons prove that the second init created
    // no duplicates.
    for (int i = 0; i < ClipartViewWidget::ButtonCount; ++i)
        QCOMPARE(browser->button(ClipartViewWidget::Button(i)), buttons.at(i));
    QCOMPARE(browser->findChildren<QToolButton *>().size(), int(ClipartViewWidget::ButtonCount));

    // Without the paint tool there is no painter button.
    setFeatures({ { 63, false } });
    ClipartViewWidget plain(nullptr, Qt::RightDockWidgetArea);
    // The enum value stays valid without the paint tool, but its button is null, so code that
    // loops over the buttons has to allow for that.
    QVERIFY(!plain.button(ClipartViewWidget::PainterButton));
    QCOMPARE(plain.findChildren<QToolButton *>().size(), int(ClipartViewWidget::ButtonCount) - 1);
}

// Titles are cut relative to the parent of the clip-art folder, so "Resources/Clipart/Animals"
// becomes "Clipart/Animals". The parent itself has no relative part left and shows "Clipart".
void TestClipartViewer::titleIsRelativeToTheClipartParent_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("title");
    QTest::newRow("category") << "Resources/Clipart/Animals" << native("Clipart/Animals");
    QTest::newRow("clip-art folder") << "Resources/Clipart"
                                     << "Clipart";
    QTest::newRow("its parent") << "Resources"
                                << "Clipart";
    // "ResourcesMore" begins with the same letters as "Resources" but is a different folder, so a
    // plain prefix test would shorten it wrongly. The "*" stands for the full path, which is not
    // known until the temporary folder exists.
    QTest::newRow("a name that only begins alike") << "ResourcesMore"
                                                   << "*";
}

void TestClipartViewer::titleIsRelativeToTheClipartParent()
{
    QFETCH(QString, folder);
    QFETCH(QString, title);
    ClipartTree tree;
    const QString path = native(tree.dir.filePath(folder));
    // Some rows name folders that ClipartTree does not make, such as "ResourcesMore".
    QDir().mkpath(path);
    auto browser = shownBrowser();
    QSignalSpy titles(browser.get(), &ClipartViewWidget::titleChanged);
    QSignalSpy paths(browser.get(), &ClipartViewWidget::pathChanged);
    browser->setDirPath(path);
    // One change of folder must announce its title exactly once.
    QCOMPARE(titles.size(), 1);
    QCOMPARE(titles.at(0).at(0).toString(), title == "*" ? path : title);
    QCOMPARE(paths.at(0).at(0).toString(), path);
}

// A step is a tenth of the size, cut to a whole number and held between 16 and 256. From 250, 275
// is capped to 256; from 17, 15.3 is raised to 16. From 5, 5.5 is cut to 5 again, so one is added
// to keep zooming from getting stuck. The button for a direction goes grey at its limit.
void TestClipartViewer::zoomSteps_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("in");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("zoomInEnabled");
    QTest::addColumn<bool>("zoomOutEnabled");
    QTest::newRow("in to the largest") << 250 << true << 256 << false << true;
    QTest::newRow("in from 5 truncates to 5, so one more") << 5 << true << 6 << true << true;
    QTest::newRow("in from 50") << 50 << true << 55 << true << true;
    QTest::newRow("out to the smallest") << 17 << false << 16 << true << false;
    QTest::newRow("out from 100") << 100 << false << 90 << true << true;
}

void TestClipartViewer::zoomSteps()
{
    QFETCH(int, start);
    QFETCH(bool, in);
    QFETCH(int, result);
    QFETCH(bool, zoomInEnabled);
    QFETCH(bool, zoomOutEnabled);
    auto browser = shownBrowser();
    // The start size goes straight into the option, and the click must work from that stored
    // value.
    options()->setClipartViewFileIconSize(start);
    QToolButton *button
        = browser->button(in ? ClipartViewWidget::ZoomInButton : ClipartViewWidget::ZoomOutButton);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(options()->clipartViewFileIconSize(), result);
    QCOMPARE(browser->button(ClipartViewWidget::ZoomInButton)->isEnabled(), zoomInEnabled);
    QCOMPARE(browser->button(ClipartViewWidget::ZoomOutButton)->isEnabled(), zoomOutEnabled);

    // While a folder is read, zooming waits.
    options()->setClipartViewFileIconSize(start);
    // The busy state is set by hand, and zoomIn and zoomOut are then called directly, so the
    // refusal is tested in the methods themselves and not through a disabled button.
    browser->setBusyRefreshing(true);
    in ? browser->zoomIn() : browser->zoomOut();
    QCOMPARE(options()->clipartViewFileIconSize(), start);
}

void TestClipartViewer::historyReturnsToFolderAndRow()
{
    ClipartTree tree;
    const QString a = tree.clipart + "/Animals";
    const QString b = tree.clipart + "/Food";
    const QString c = tree.elsewhere;
    const QString d = tree.documents;
    // Sixty files are far more than a 300 by 200 browser can show, so there is something to
    // scroll.
    for (int i = 0; i < 60; ++i)
        writeFile(QStringLiteral("%1/file%2.txt").arg(a).arg(i, 2, 10, QLatin1Char('0')));
    auto browser = shownBrowser();
    browser->resize(300, 200);
    ClipartIconView *view = browser->iconView();
    browser->setDirPath(a);
    QCOMPARE(view->count(), 60);
    view->scrollToItem(view->item(30), QAbstractItemView::PositionAtTop);
    // The row is read back from the view and not assumed to be 30, because several icons can share
    // one line.
    const int row = view->indexAt(QPoint(0, 0)).row();
    // Row 0 is also where a freshly read folder starts, so it could not show that a position was
    // restored.
    QVERIFY(row > 0);
    browser->setDirPath(b);
    browser->setDirPath(c);
    // Folders already left are listed oldest first; the current one is not among them.
    QCOMPARE(browser->backPaths(), QStringList({ a, b }));
    QVERIFY(!browser->button(ClipartViewWidget::ForwardButton)->isEnabled());

    QTest::mouseClick(browser->button(ClipartViewWidget::BackButton), Qt::LeftButton);
    QTest::mouseClick(browser->button(ClipartViewWidget::BackButton), Qt::LeftButton);
    QCOMPARE(browser->dirPath(), a);
    QCOMPARE(view->indexAt(QPoint(0, 0)).row(), row);
    QVERIFY(!browser->button(ClipartViewWidget::BackButton)->isEnabled());
    QVERIFY(browser->button(ClipartViewWidget::ForwardButton)->isEnabled());
    // Going back from Elsewhere to Food and on to Animals adds each folder that was left at the
    // end. The next step forward is therefore the last entry, Food.
    QCOMPARE(browser->forwardPaths(), QStringList({ c, b }));

    QTest::mouseClick(browser->button(ClipartViewWidget::ForwardButton), Qt::LeftButton);
    QCOMPARE(browser->dirPath(), b);
    QCOMPARE(browser->backPaths(), QStringList({ a }));

    // A new folder clears what lay ahead.
    browser->setDirPath(d);
    // At this point Food was current with Elsewhere still ahead. Opening another folder puts Food
    // behind Animals and discards Elsewhere.
    QCOMPARE(browser->backPaths(), QStringList({ a, b }));
    QVERIFY(browser->forwardPaths().isEmpty());
    QVERIFY(!browser->button(ClipartViewWidget::ForwardButton)->isEnabled());
}

void TestClipartViewer::refreshTurnsIntoStopWhileReading()
{
    ClipartTree tree;
    const QString folder = tree.clipart + "/Animals";
    for (int i = 0; i < 40; ++i)
        writePicture(QStringLiteral("%1/p%2.png").arg(folder).arg(i));
    auto browser = shownBrowser();
    browser->setDirPath(folder);
    QCOMPARE(browser->iconView()->count(), 40);
    QToolButton *refresh = browser->button(ClipartViewWidget::RefreshButton);
    QCOMPARE(refresh->toolTip(), QString("Refresh"));

    QString tipWhileReading;
    // Runs inside the refresh started by the click below, when the read handles events. The same
    // button then reads "Stop", and clicking it ends the read.
    QTimer::singleShot(0, refresh, [&] {
        tipWhileReading = refresh->toolTip();
        QTest::mouseClick(refresh, Qt::LeftButton);
    });
    QTest::mouseClick(refresh, Qt::LeftButton);
    QCOMPARE(tipWhileReading, QString("Stop"));
    QCOMPARE(refresh->toolTip(), QString("Refresh"));
    QCOMPARE(refresh->whatsThis(), QString("Click here to refresh the view."));
    // By now the outer click has returned, so the stopped read must have cleared the busy state
    // and restored the button's texts.
    QVERIFY(!browser->isBusyRefreshing());
    QVERIFY(browser->iconView()->count() < 40);

    // A full count after another click shows that the stop request applied to one read and did not
    // stay in force.
    QTest::mouseClick(refresh, Qt::LeftButton);
    QCOMPARE(browser->iconView()->count(), 40);
}

// Five ways of reaching a folder are crossed with four targets, which gives 20 rows, and two rows
// for going up bring it to 22. Whichever way is taken, a restricted browser has to give the same
// answer.
void TestClipartViewer::folderGate_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("restricted");
    QTest::addColumn<bool>("shown");
    for (const QString way : { "set", "open", "favourite", "view item", "back" }) {
        QTest::addRow("%s below clip art, restricted", qPrintable(way))
            << way << "clipart/Food" << true << true;
        QTest::addRow("%s documents, restricted", qPrintable(way)) << way << "documents" << true << true;
        QTest::addRow("%s elsewhere, restricted", qPrintable(way)) << way << "elsewhere" << true << false;
        QTest::addRow("%s elsewhere, free", qPrintable(way)) << way << "elsewhere" << false << true;
    }
    // The parent of the clip-art folder lies outside the allowed folders, so a restricted browser
    // stays where it is.
    QTest::addRow("up from the clip-art folder, restricted") << "up"
                                                             << "clipart" << true << false;
    QTest::addRow("up from the clip-art folder, free") << "up"
                                                       << "clipart" << false << true;
}

void TestClipartViewer::folderGate()
{
    QFETCH(QString, way);
    QFETCH(QString, target);
    QFETCH(bool, restricted);
    QFETCH(bool, shown);
    ClipartTree tree;
    QString start = tree.clipart + "/Animals";
    QString path = target == "documents" ? tree.documents
        : target == "elsewhere"          ? tree.elsewhere
        : target == "clipart"            ? tree.clipart
                                         : tree.clipart + "/Food";
    // A refused request leaves the browser in its start folder, so both outcomes can be checked
    // through dirPath alone.
    QString expected = shown ? path : start;
    if (way == "favourite")
        AppEnv::instance()->addFavouriteFolder(path, "Mine");
    if (way == "view item") {
        // The folder shows as an item of the folder above it.
        QVERIFY(QFile::link(path, start + "/link"));
        path = start + "/link";
        expected = shown ? path : start;
    }
    auto browser = shownBrowser();
    browser->setRestrictFolders({ tree.documents, tree.clipart });
    // The target is visited first and then left, so it becomes the entry that "Go back" leads to.
    // This has to happen while the browser is still unrestricted.
    if (way == "back") {
        browser->setDirPath(path);
    } else if (way == "up") {
        start = path;
        path = native(tree.dir.filePath("Resources"));
        expected = shown ? path : start;
    }
    browser->setDirPath(start);
    // Switched on once the browser stands in an allowed folder, so that turning it on moves
    // nothing by itself.
    browser->setRestrictFolder(restricted);

    if (way == "set") {
        browser->setDirPath(path);
    } else if (way == "open") {
        FileDialogScript files;
        // The chosen path ends in a separator, whereas dirPath is expected without one.
        files.chooseFile(path + "/");
        QTest::mouseClick(browser->button(ClipartViewWidget::OpenFolderButton), Qt::LeftButton);
        QCOMPARE(files.requests().size(), 1);
        QCOMPARE(files.requests().at(0).caption, QString("Choose the clipart folder"));
    } else if (way == "favourite") {
        QAction *entry = menuAction(browser->favouritesMenu(), "Mine");
        QVERIFY(entry);
        // A favourite that may not be opened is shown greyed out, and triggering a disabled action
        // has no effect.
        QCOMPARE(entry->isEnabled(), shown);
        entry->trigger();
    } else if (way == "view item") {
        ClipartIconView *view = browser->iconView();
        const int row = viewPaths(view).indexOf(path);
        QVERIFY(row >= 0);
        // The signal stands in for a person activating the item, so no click position has to be
        // worked out.
        emit view->itemActivated(view->item(row));
    } else if (way == "up") {
        QTest::mouseClick(browser->button(ClipartViewWidget::UpFolderButton), Qt::LeftButton);
    } else if (way == "back") {
        QTest::mouseClick(browser->button(ClipartViewWidget::BackButton), Qt::LeftButton);
    }
    QCOMPARE(browser->dirPath(), expected);
}

void TestClipartViewer::restrictionMovesIntoAllowedFolders()
{
    ClipartTree tree;
    auto browser = shownBrowser();
    browser->setRestrictFolders({ tree.documents, tree.clipart });
    browser->setDirPath(tree.elsewhere);
    QCOMPARE(browser->dirPath(), tree.elsewhere);
    browser->setRestrictFolder(true);
    // Elsewhere is not allowed, so the browser moves to the first folder of the list. With the two
    // folders given the other way round it would land in Clipart.
    QCOMPARE(browser->dirPath(), tree.documents);
    // A restriction without allowed folders keeps nothing out.
    browser->setRestrictFolders({});
    browser->setDirPath(tree.elsewhere);
    QCOMPARE(browser->dirPath(), tree.elsewhere);
}

void TestClipartViewer::favouritesMenuOrderAddAndClear()
{
    ClipartTree tree;
    const QString documents = Velto::Util::userDocumentsFolder();
    const QString pictures = Velto::Util::userPicturesFolder();
    // The expected menu has an entry for each of these two folders, so they are made before the
    // browser builds it.
    QVERIFY(QDir().mkpath(documents));
    QVERIFY(QDir().mkpath(pictures));
    AppEnv::instance()->addFavouriteFolder(tree.clipart + "/Animals", "Beasts");
    // Nobody creates this folder, so its entry must be listed but disabled.
    AppEnv::instance()->addFavouriteFolder(native(tree.dir.filePath("gone")), "Gone");
    auto browser = shownBrowser();
    QMenu *menu = browser->favouritesMenu();
    QStringList texts = menuTexts(menu);
    // The fixed part comes first: the two commands, a separator, then the clip-art, documents and
    // pictures folders.
    QCOMPARE(texts.mid(0, 6),
        QStringList({ "Add to favourites...", "Clear favourites", "-", "Clipart",
            QFileInfo(documents).fileName(), QFileInfo(pictures).fileName() }));
    QCOMPARE(texts.mid(texts.size() - 3), QStringList({ "-", "Beasts", "Gone" }));
    QVERIFY(menuAction(menu, "Beasts")->isEnabled());
    QVERIFY(!menuAction(menu, "Gone")->isEnabled());
    // Also prepares the next step, because the folder shown now is the one that "Add to
    // favourites..." will store.
    menuAction(menu, "Beasts")->trigger();
    QCOMPARE(browser->dirPath(), tree.clipart + "/Animals");

    {
        // Each script lives in its own block, so its answers and records cannot reach the next
        // dialog. The answer is queued first because trigger does not return until the dialog is
        // closed.
        DialogScript script;
        script.enterText("Pets");
        menuAction(menu, "Add to favourites...")->trigger();
        QCOMPARE(script.textInputs().size(), 1);
        QCOMPARE(script.textInputs().at(0).title, QString("Add to favourites"));
        QCOMPARE(script.textInputs().at(0).label, QString("Title:"));
        QCOMPARE(script.textInputs().at(0).initialText, QString("Animals"));
    }
    QCOMPARE(menuTexts(menu).last(), QString("Pets"));
    QSettings *user = Velto::Util::Settings::userSettings();
    QVERIFY(user);
    // Stored favourites are numbered from 1, so the third one added goes to Folder3 and Title3.
    QCOMPARE(user->value("FavouriteClipart/Folder3").toString(), tree.clipart + "/Animals");
    QCOMPARE(user->value("FavouriteClipart/Title3").toString(), QString("Pets"));

    {
        // An empty title adds nothing.
        DialogScript script;
        script.enterText("");
        menuAction(menu, "Add to favourites...")->trigger();
    }
    // Still three titles: the cancelled addition stored nothing, and one folder may appear under
    // two titles, here Beasts and Pets.
    QCOMPARE(AppEnv::instance()->favouriteTitles(), QStringList({ "Beasts", "Gone", "Pets" }));

    {
        DialogScript script;
        script.answer(QMessageBox::No);
        menuAction(menu, "Clear favourites")->trigger();
        QCOMPARE(script.messageBoxes().size(), 1);
        QCOMPARE(script.messageBoxes().at(0).text, QString("Clear all favourite folders?"));
    }
    // Answering No must leave the list untouched.
    QCOMPARE(AppEnv::instance()->favouriteTitles().size(), 3);
    {
        DialogScript script;
        script.answer(QMessageBox::Yes);
        menuAction(menu, "Clear favourites")->trigger();
    }
    QVERIFY(AppEnv::instance()->favouriteTitles().isEmpty());
    QVERIFY(!menuAction(menu, "Beasts"));
    // Skips the two commands and the separator after them. No second separator may remain once the
    // favourites it set apart are gone.
    QVERIFY(!menuTexts(menu).mid(3).contains("-"));
}

void TestClipartViewer::managerBuildsActionAndDock()
{
    ClipartTree tree;
    {
        // Each window gets its own block because its destructor clears the global menu and tool
        // bar lookups, which would otherwise strike the next window.
        ViewerWindow viewer;
        QAction *action = viewer.manager->clipartViewerAction();
        QVERIFY(action);
        QCOMPARE(action->text(), QString("C&lipart"));
        QVERIFY(action->isCheckable());
        QCOMPARE(action->whatsThis(), QString("Click to show or hide the clipart viewer."));
        QVERIFY(viewer.tools.actions().contains(action));
        QVERIFY(viewer.bar.actions().contains(action));
        QDockWidget *dock = viewer.manager->dock();
        QVERIFY(dock);
        QCOMPARE(viewer.window.dockWidgetArea(dock), Qt::RightDockWidgetArea);
        // Hidden because init stored the viewer as not shown.
        QVERIFY(!dock->isVisible());
        QVERIFY(!action->isChecked());
        QCOMPARE(viewer.manager->browser()->dirPath(), tree.clipart);
        // The order matters: a restriction moves a browser that stands outside to the first of
        // these, the documents folder.
        QCOMPARE(viewer.manager->browser()->restrictFolders(), QStringList({ tree.documents, tree.clipart }));

        // One trigger has to change three things together: the dock, the check mark and the stored
        // option.
        action->trigger();
        QVERIFY(dock->isVisible());
        QVERIFY(action->isChecked());
        QVERIFY(options()->showClipartViewer());
        QCOMPARE(dock->windowTitle(), QString("Clipart"));
        viewer.manager->browser()->setDirPath(tree.clipart + "/Food");
        QCOMPARE(dock->windowTitle(), native("Clipart/Food"));
        action->trigger();
        QVERIFY(!dock->isVisible());
        QVERIFY(!options()->showClipartViewer());

        // Set here so that the next two windows find the viewer stored as shown.
        options()->setShowClipartViewer(true);
    }
    {
        // Shown as stored, and named as a symbol library with feature 67.
        setFeatures({ { 64, true }, { 66, false }, { 67, true } });
        ViewerWindow viewer;
        QCOMPARE(viewer.manager->clipartViewerAction()->text(), QString("S&ymbols"));
        QVERIFY(viewer.manager->dock()->isVisible());
    }
    {
        // Feature 66 keeps the dock closed at the start even though the option says shown.
        setFeatures({ { 64, true }, { 66, true } });
        ViewerWindow viewer;
        QVERIFY(!viewer.manager->dock()->isVisible());
    }
    {
        // Without feature 64 the manager builds neither action nor dock and leaves the menu empty,
        // so users of both pointers must expect null.
        setFeatures({ { 64, false } });
        ViewerWindow viewer;
        QVERIFY(!viewer.manager->clipartViewerAction());
        QVERIFY(!viewer.manager->dock());
        QVERIFY(viewer.tools.actions().isEmpty());
    }
}

void TestClipartViewer::managerFollowsOptions()
{
    ClipartTree tree;
    // Has to be stored before the window is built, since that is when the manager reads it.
    options()->setShowClipartViewer(true);
    ViewerWindow viewer;
    ClipartViewWidget *browser = viewer.manager->browser();
    QVERIFY(browser);
    // No refresh or restart is requested here; changing an option has to reach the open browser by
    // itself.
    options()->setClipartViewFileIconSize(80);
    QCOMPARE(browser->iconView()->fileIconSize(), QSize(80, 80));
    options()->setClipartViewDefaultFolder(tree.clipart + "/Animals");
    QCOMPARE(browser->dirPath(), tree.clipart + "/Animals");

    AppEnv::instance()->setEnableClipartViewer(false);
    QVERIFY(!viewer.manager->clipartViewerAction()->isVisible());
    QVERIFY(!viewer.manager->dock()->isEnabled());
    // Disabling the viewer greys out the dock but does not close it, so enabling it again brings
    // back the earlier state.
    QVERIFY(viewer.manager->dock()->isVisible());
    AppEnv::instance()->setEnableClipartViewer(true);
    QVERIFY(viewer.manager->dock()->isEnabled());

    // The browser is put outside the allowed folders on purpose, so that turning the restriction
    // on has to move it.
    browser->setDirPath(tree.elsewhere);
    AppEnv::instance()->setRestrictClipartViewer(true);
    QVERIFY(browser->isRestricted());
    QCOMPARE(browser->dirPath(), tree.documents);
}

// The browser shows Clipart/Animals in each row. A save counts if it lies in that folder or
// anywhere below it, since a subfolder can change its preview. "animals" is treated as a different
// folder because letter case matters.
void TestClipartViewer::paintSavesRefreshOnlyTheShownFolder_data()
{
    QTest::addColumn<QString>("saved");
    QTest::addColumn<bool>("refreshed");
    QTest::newRow("into the folder") << "Clipart/Animals/cat.png" << true;
    QTest::newRow("below it") << "Clipart/Animals/Big/cat.png" << true;
    QTest::newRow("elsewhere") << "Clipart/Food/cat.png" << false;
    QTest::newRow("other letter case") << "Clipart/animals/cat.png" << false;
}

// The browser's "Painter" button opens the window's paint tool, and the tool's saves reach the browser.
void TestClipartViewer::thePaintToolOpensAndTellsOfItsSaves()
{
    ClipartTree tree;
    options()->setShowClipartViewer(true);
    ViewerWindow viewer;
    ClipartViewWidget *browser = viewer.manager->browser();
    browser->setDirPath(tree.clipart + "/Animals");
    // The paint window is not created until it is asked for, so it has to be null here.
    QVERIFY(!viewer.paint->scribbleWindow());
    emit browser->openScribble();
    QVERIFY(viewer.paint->scribbleWindow());
    QVERIFY(viewer.paint->scribbleWindow()->isVisible());

    const QString path = native(tree.clipart + "/Animals/painted.png");
    writePicture(path);
    QSignalSpy started(browser->iconView(), &ClipartIconView::refreshStarted);
    // Goes through the connection between the two managers, whereas the test below calls
    // handleFileSaved directly.
    emit viewer.paint->fileSaved(path);
    QVERIFY(!started.isEmpty());
}

void TestClipartViewer::paintSavesRefreshOnlyTheShownFolder()
{
    QFETCH(QString, saved);
    QFETCH(bool, refreshed);
    ClipartTree tree;
    options()->setShowClipartViewer(true);
    ViewerWindow viewer;
    ClipartViewWidget *browser = viewer.manager->browser();
    browser->setDirPath(tree.clipart + "/Animals");
    const QString path = native(tree.dir.filePath("Resources/" + saved));
    // The picture is written before the spy exists, so the spy counts what the report of the save
    // sets off.
    writePicture(path);
    QSignalSpy started(browser->iconView(), &ClipartIconView::refreshStarted);
    viewer.manager->handleFileSaved(path);
    QCOMPARE(!started.isEmpty(), refreshed);
    // A picture in Big starts a refresh but gets no item of its own, because the view lists the
    // direct content of its folder.
    QCOMPARE(viewPaths(browser->iconView()).contains(path), refreshed && !saved.contains("Big"));
}

void TestClipartViewer::findByNameShowsHitsAndRereadsAfter()
{
    ClipartTree tree;
    // Six names of which three should be found. "Apple2" shows that letter case is ignored, ".ts"
    // and ".bat" are excluded by suffix, and "pear" does not contain the text.
    for (const char *name : { "Animals/apple-cat.png", "Food/apple.png", "Food/Green/Apple2.png",
             "Food/apple.ts", "Food/apple.bat", "Food/pear.png" })
        writePicture(tree.clipart + "/" + name);
    writeFile(tree.elsewhere + "/apple.png");
    options()->setShowClipartViewer(true);
    ViewerWindow viewer;
    ClipartViewWidget *browser = viewer.manager->browser();
    // The browser shows Food, yet a hit in Animals is expected, so the search covers the whole
    // clip-art folder. The apple.png in Elsewhere lies outside it.
    browser->setDirPath(tree.clipart + "/Food");
    QToolButton *find = browser->button(ClipartViewWidget::FindButton);
    {
        DialogScript script;
        script.enterText("apple");
        QTest::mouseClick(find, Qt::LeftButton);
        QCOMPARE(script.textInputs().size(), 1);
        QCOMPARE(script.textInputs().at(0).title, QString("Find images by name"));
        QCOMPARE(script.textInputs().at(0).label, QString("Enter name to find:"));
    }
    QStringList hits = viewPaths(browser->iconView());
    // Sorting makes the comparison independent of the order of the search. Capitals come first,
    // hence Food/Green before Food/apple.png.
    hits.sort();
    QCOMPARE(hits,
        QStringList({ tree.clipart + "/Animals/apple-cat.png", tree.clipart + "/Food/Green/Apple2.png",
            tree.clipart + "/Food/apple.png" }));
    // The button stays down while hits are shown, and that is what makes the next click return to
    // the folder.
    QVERIFY(find->isChecked());
    QCOMPARE(find->toolTip(), QString("Find"));
    QCOMPARE(browser->findText, QString("apple"));

    // Unchecking shows the folder again.
    QTest::mouseClick(find, Qt::LeftButton);
    QVERIFY(!find->isChecked());
    QVERIFY(viewPaths(browser->iconView()).contains(tree.clipart + "/Food/pear.png"));

    // A cancelled prompt searches nothing and leaves the button up.
    {
        DialogScript script;
        script.cancelInput();
        QTest::mouseClick(find, Qt::LeftButton);
    }
    QVERIFY(!find->isChecked());
    // The earlier text "apple" must not survive a cancelled prompt.
    QVERIFY(browser->findText.isEmpty());

    // Stop during the search ends it.
    for (int i = 0; i < 30; ++i)
        writeFile(QStringLiteral("%1/Many/apple%2.txt").arg(tree.elsewhere).arg(i));
    browser->setDirPath(tree.elsewhere);
    {
        DialogScript script;
        script.enterText("apple");
        QString tip;
        // Fires while the search started below is running. A click on the button at that moment
        // stops the search and does not open another prompt.
        QTimer::singleShot(0, find, [&] {
            tip = find->toolTip();
            QTest::mouseClick(find, Qt::LeftButton);
        });
        QTest::mouseClick(find, Qt::LeftButton);
        QCOMPARE(tip, QString("Stop"));
    }
    // Elsewhere holds 31 matches, 30 in Many and its own apple.png, so a smaller count proves an
    // early end.
    QVERIFY(browser->iconView()->count() < 31);
    QVERIFY(!browser->isBusyFinding());
    QVERIFY(find->isChecked());
    // Raises the button again; otherwise the click for the next search would merely leave the
    // hits.
    QTest::mouseClick(find, Qt::LeftButton);

    // A large tree gives at most a thousand pictures.
    const QString large = tree.elsewhere + "/Large";
    // The 1005 files are spread over five folders of 201 each, so the limit has to hold across
    // folders and not for each one.
    for (int i = 0; i < 1005; ++i)
        writeFile(QStringLiteral("%1/%2/apple%3.txt").arg(large).arg(i % 5).arg(i));
    browser->setDirPath(large);
    {
        DialogScript script;
        script.enterText("apple");
        QTest::mouseClick(find, Qt::LeftButton);
    }
    QCOMPARE(browser->iconView()->count(), ClipartViewManager::maximumFindHits);
}

void TestClipartViewer::settingsButtonOpensTheClipartPage()
{
    ClipartTree tree;
    options()->setShowClipartViewer(true);
    ViewerWindow viewer;
    Velto::SettingsUI::SettingsUIManager settings(27, &viewer.container);
    // The container must know the settings manager before the button is clicked, since the request
    // to open the dialog travels through it.
    viewer.container.settingsUIManager = &settings;
    settings.connectManagers();
    bool onClipartPage = false;
    DialogScript script;
    // The page is examined while the dialog is open, because the click below does not return until
    // it has closed. A failed check in here leaves just the lambda; the flag then stays false and
    // the last check reports it.
    script.handleDialog([&](QDialog *dialog) {
        auto *options = qobject_cast<Velto::SettingsUI::SettingsDialog *>(dialog);
        QVERIFY(options);
        onClipartPage
            = dynamic_cast<Velto::ClipartViewOptionsUI::ClipartViewOptionsDialog *>(options->currentPage());
    });
    QTest::mouseClick(viewer.manager->browser()->button(ClipartViewWidget::SettingsButton), Qt::LeftButton);
    // Exactly one dialog may appear for one click.
    QCOMPARE(script.dialogs().size(), 1);
    QVERIFY(onClipartPage);
}

// The test class is a template argument, so runSandboxedTest can prepare the sandbox before it
// creates the application and the tests.
int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestClipartViewer>(argc, argv, &sandboxTmp);
}

#include "tst_clipartviewer.moc"
