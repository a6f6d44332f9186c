/*
 * Tests the dialog that chooses what to open, both directly and through
 * DocumentManagerSingleton::runOpenFileDialog(). initTestCase() installs the factory, services and
 * options for the whole run, and cleanupTestCase() takes them back. Around each test init() makes
 * a temporary folder and points AppEnv's folders into it, and cleanup() closes the windows before
 * it deletes that folder. Direct tests build the dialog, fill a tab and read its widgets by object
 * name. The others queue handlers in a DialogScript first, because the run call returns only when
 * its dialogs have ended.
 */
#include "app/docwindows/docwindowfixture.h"

#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "docman/chooser/openfiledialog.h"
#include "docman/documentmanagersingleton.h"
#include "document/core/autosaveoptions.h"
#include "document/livedocument.h"
#include "foundation/features/featuremanager.h"
#include "widgets/dialogscript.h"
#include "widgets/filedialogscript.h"

#include "docman/docmantestfiles.h"
#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

using Velto::DocMan::DocumentManagerSingleton;
using Velto::DocMan::OpenFileDialog;
using Velto::DocWindowMan::DocWindowManagerSingleton;
using Velto::UIUtil::DialogScript;
using Velto::VeltoBase::AppEnv;

namespace {

// Shared by main(), which gives its address to the runner, and initTestCase(), which puts the
// value into TMPDIR.
QByteArray sandboxTmp;

// Creates missing parent folders and overwrites an existing file. The result of mkpath() needs no
// check, since open() fails without the folder and the function then returns false.
bool touch(const QString &path, const QByteArray &bytes = "<Velto/>")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Reads the user data and not the visible text, which holds a name, possibly shortened, and a
// folder. The entry for a blank document carries the words "Blank Document" there instead of a
// path.
QStringList itemPaths(const QListWidget *list)
{
    QStringList paths;
    for (int i = 0; i < list->count(); ++i)
        paths << list->item(i)->data(Qt::UserRole).toString();
    return paths;
}

// The texts include the & that marks the shortcut letter, so expected values must have it too.
QStringList tabTexts(const QTabWidget *tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}

// Clicks like a user would, by mouse and position. A failing QVERIFY leaves just this helper, and
// the calling test goes on to its own checks.
void click(QListWidget *list, int row)
{
    QListWidgetItem *item = list->item(row);
    QVERIFY(item);
    // Icon mode lays its items out lazily.
    QApplication::processEvents();
    // Forces the layout now; before it, visualItemRect() could give an empty rectangle and the
    // click would miss. The rectangle is in viewport coordinates, so the click goes to the
    // viewport.
    list->doItemsLayout();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

} // namespace

// The chooser of what to open: tabs, filling, items, choosing, tips, and the road that opens the choice.
class TestOpenFileDialog : public QObject
{
    Q_OBJECT

private slots:
    // initTestCase() and cleanupTestCase() run once, init() and cleanup() around each test
    // function and each data row.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void startsWithNothingChosen();
    void tabsAreRemovedByFeatureInOrder();
    void blankDocumentComesFirstAmongTemplates();
    void itemsShowNameFolderAndTip();
    void namesAreShortenedPastTheirRoom_data();
    void namesAreShortenedPastTheirRoom();
    void tabChangeDuringAFillFillsTheNewTabFirst();
    void tipsWrapAtBothEnds();
    void openRecentFileIsBroughtForward();
    void blankItemMakesABlankDocument();
    void openOtherComesBackWhenNothingIsOpened();

private:
    std::unique_ptr<OpenFileDialog> makeDialog(const QStringList &recent = {});
    // Needs m_dir, so it may be used only between init() and cleanup().
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Finds a widget by type and object name together; a mismatch in either gives null.
    template <class T> T *child(QObject *dialog, const char *name)
    {
        return dialog->findChild<T *>(QLatin1String(name));
    }
    // What a double-click on the list's first item does.
    void openFirst(QDialog *dialog, const char *list, void (OpenFileDialog::*open)(QListWidgetItem *))
    {
        (static_cast<OpenFileDialog *>(dialog)->*open)(child<QListWidget>(dialog, list)->item(0));
    }

    // Installed by address, so it has to be uninstalled before this object goes away.
    TestContainerFactory m_factory;
    // Made anew for each test, so that no file of one test shows up in the lists of the next.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestOpenFileDialog::initTestCase()
{
    // On Unix QTemporaryDir takes its place from TMPDIR, so this has to come before the first
    // init().
    qputenv("TMPDIR", sandboxTmp);
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    Velto::OptionsUI::registerVariableDefs();
    Velto::DocLib::AutoSaveOptions::registerDefinitions();
    Velto::VeltoBase::ContainerFactory::install(&m_factory);
    Velto::DocMan::DocumentServices::install(DocumentManagerSingleton::instance());
    DocumentManagerSingleton::instance()->setActiveDocWidgetProvider(DocWindowManagerSingleton::instance());
    AppEnv *env = AppEnv::instance();
    // Appears in the dialog's title, which startsWithNothingChosen() compares.
    env->setProductTitle(QStringLiteral("VeltoMaster"));
    env->setUseDefaultUserFolders(false);
    env->setUseDefaultProgramFolders(false);
}

void TestOpenFileDialog::init()
{
    prepareWindowTest();
    m_dir = std::make_unique<QTemporaryDir>();
    AppEnv *env = AppEnv::instance();
    // These folders are named but not created. A test makes the files it needs with touch(), and
    // the others run with the folders absent.
    env->setUserTemplatesFolder(path(QStringLiteral("templates")));
    env->setProgramTemplatesFolder(path(QStringLiteral("program templates")));
    env->setExamplesFolder(path(QStringLiteral("examples")));
    env->setTipsFolder(path(QStringLiteral("tips")));
    env->setShowTipsAtStartup(true);
    // AppEnv outlives the single test, and a recent file left by one would become the first item
    // of another.
    env->clearRecentFiles();
}

void TestOpenFileDialog::cleanup()
{
    // Windows go first, because their documents may lie in the folder that is deleted next.
    closeTestWindows();
    m_dir.reset();
}

void TestOpenFileDialog::cleanupTestCase()
{
    // The installed pointers are taken back before the singletons are destroyed, so that nothing
    // reaches a dead object through them.
    Velto::DocMan::DocumentServices::install(nullptr);
    Velto::VeltoBase::ContainerFactory::install(nullptr);
    Velto::Util::Singleton::destroyAll();
}

// Shows the dialog with show(), which returns at once, so the test can work on it; exec() would
// block. The caller owns the dialog, and it is gone before cleanup() deletes the folder it lists.
std::unique_ptr<OpenFileDialog> TestOpenFileDialog::makeDialog(const QStringList &recent)
{
    auto dialog = std::make_unique<OpenFileDialog>(nullptr, true, recent, path(QStringLiteral("templates")),
        path(QStringLiteral("examples")), QString(), QString(), path(QStringLiteral("program templates")),
        QString());
    dialog->show();
    return dialog;
}

void TestOpenFileDialog::startsWithNothingChosen()
{
    OpenFileDialog dialog(
        nullptr, true, {}, QString(), QString(), QString(), QString(), QString(), QString());
    QCOMPARE(dialog.size(), QSize(903, 656));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Open VeltoMaster Document"));
    QCOMPARE(dialog.choice(), int(OpenFileDialog::NoChoice));
    auto *buttons = child<QDialogButtonBox>(&dialog, "buttonBox");
    // OK stays disabled as long as the choice is NoChoice; the Open button serves for another
    // document and has its own text.
    QVERIFY(!buttons->button(QDialogButtonBox::Ok)->isEnabled());
    QCOMPARE(buttons->button(QDialogButtonBox::Open)->text(), QStringLiteral("Open Other &Document..."));
    QVERIFY(dialog.isModal());
}

void TestOpenFileDialog::tabsAreRemovedByFeatureInOrder()
{
    OpenFileDialog dialog(
        nullptr, true, {}, QString(), QString(), QString(), QString(), QString(), QString());
    auto *tabs = child<QTabWidget>(&dialog, "fileIconViewTW");
    QCOMPARE(tabTexts(tabs),
        (QStringList {
            "&Recent Files", "New from &Template", "E&xamples", "Ph&rasebanks", "S&ubject Dictionaries" }));
    // Enabling a tab that is there changes nothing, neither its place nor its number.
    dialog.enableRecentFilesTab(true);
    dialog.enableExamplesTab(false);
    // Removing the examples moved this tab from index 4 to 3. Only four tabs are left, so its
    // original index would no longer find it.
    dialog.enableSubjectDictionariesTab(false);
    QCOMPARE(tabTexts(tabs), (QStringList { "&Recent Files", "New from &Template", "Ph&rasebanks" }));
}

void TestOpenFileDialog::blankDocumentComesFirstAmongTemplates()
{
    const QString lesson = path(QStringLiteral("templates/en/lesson.vtt"));
    QVERIFY(touch(path(QStringLiteral("templates/en/General/Blank.vtt"))));
    QVERIFY(touch(lesson));
    std::unique_ptr<OpenFileDialog> dialog = makeDialog();
    dialog->showTemplatesTab();
    auto *list = child<QListWidget>(dialog.get(), "templatesLW");
    // Two files but no path of Blank.vtt: the first entry stands for the blank document, and
    // lesson.vtt follows.
    QCOMPARE(itemPaths(list), (QStringList { "Blank Document", lesson }));
    auto *ok = child<QDialogButtonBox>(dialog.get(), "buttonBox")->button(QDialogButtonBox::Ok);

    click(list, 0);
    QCOMPARE(dialog->choice(), int(OpenFileDialog::BlankDocument));
    QVERIFY(ok->isEnabled());
    // Moving from one item to the other has to replace both the kind of choice and the selected
    // file.
    click(list, 1);
    QCOMPARE(dialog->choice(), int(OpenFileDialog::Template));
    QCOMPARE(dialog->selectedFile(), lesson);

    // Another tab takes the choice back.
    dialog->showRecentFilesTab();
    QCOMPARE(dialog->choice(), int(OpenFileDialog::NoChoice));
    QVERIFY(!ok->isEnabled());
}

void TestOpenFileDialog::itemsShowNameFolderAndTip()
{
    const QString odd = path(QStringLiteral("maps/sub/a<b>&c.vtd"));
    const QString plain = path(QStringLiteral("maps/other/plain.vtd"));
    QVERIFY(touch(odd));
    QVERIFY(touch(plain));
    // The file deleted.vtd is not created, and the list has to leave it out while keeping the
    // order of the other two.
    std::unique_ptr<OpenFileDialog> dialog = makeDialog({ odd, path(QStringLiteral("deleted.vtd")), plain });
    // The longer alias wins over the one that is its prefix; a trailing separator does not matter.
    dialog->addFolderAlias(path(QStringLiteral("maps")) + QLatin1Char('/'), QStringLiteral("Docs"));
    // The folder of the first file, maps/sub, fits both aliases and shows as "Lessons". The folder
    // maps/other fits just the shorter one, and its remainder is appended, giving "Docs > other".
    dialog->addFolderAlias(path(QStringLiteral("maps/sub")), QStringLiteral("Lessons"));
    dialog->showRecentFilesTab();
    auto *list = child<QListWidget>(dialog.get(), "recentFilesLW");
    QCOMPARE(itemPaths(list), (QStringList { odd, plain }));
    // The item's text is the name, a line break and the folder; section() from 1 on takes what
    // follows the first break.
    QCOMPARE(list->item(0)->text().section(QLatin1Char('\n'), 1), QStringLiteral("Lessons"));
    QCOMPARE(list->item(1)->text().section(QLatin1Char('\n'), 1), QStringLiteral("Docs > other"));
    // The tip is rich text, so the name has to be escaped. Otherwise the <b> in it would be read
    // as a tag and vanish from the display.
    const QString tip = list->item(0)->toolTip();
    QVERIFY2(
        tip.startsWith(QStringLiteral("<html><b>File name:</b> a&lt;b&gt;&amp;c.vtd<br><b>Folder:</b> ")),
        qPrintable(tip));
    // The file's content has no preview picture. The tip says so, and the item still gets an icon.
    QVERIFY2(tip.endsWith(QStringLiteral("<br>Failed to find preview image.</html>")), qPrintable(tip));
    QVERIFY(!list->item(0)->icon().isNull());
}

void TestOpenFileDialog::namesAreShortenedPastTheirRoom_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("shown");
    QTest::newRow("fits exactly") << "abcdefghij" << 10 << "abcdefghij";
    QTest::newRow("two short of the room") << "abcdefgh" << 10 << "abcdefgh";
    // 11 characters for a room of 10: the first 7 stay and three dots fill the rest.
    QTest::newRow("one too long") << "abcdefghijk" << 10 << "abcdefg...";
    // A room of 2 cannot even hold the dots, so the text comes back whole.
    QTest::newRow("no room to shorten") << "abcdef" << 2 << "abcdef";
}

void TestOpenFileDialog::namesAreShortenedPastTheirRoom()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QString, shown);
    QCOMPARE(OpenFileDialog::shortened(text, count), shown);
}

void TestOpenFileDialog::tabChangeDuringAFillFillsTheNewTabFirst()
{
    QStringList recent;
    for (int i = 0; i < 4; ++i) {
        recent << path(QStringLiteral("recent/%1.vtd").arg(i));
        QVERIFY(touch(recent.last()));
    }
    QVERIFY(touch(path(QStringLiteral("examples/volcano.vtd"))));
    std::unique_ptr<OpenFileDialog> dialog = makeDialog(recent);
    auto *tabs = child<QTabWidget>(dialog.get(), "fileIconViewTW");
    // The user changes to the examples while the recent files are being filled.
    QTimer::singleShot(0, dialog.get(), [&] { tabs->setCurrentIndex(2); });
    dialog->showRecentFilesTab();
    QCOMPARE(child<QListWidget>(dialog.get(), "examplesLW")->count(), 1);
    QCOMPARE(itemPaths(child<QListWidget>(dialog.get(), "recentFilesLW")), recent);

    // Back to the filled tab stops nothing and fills nothing again; a stopped fill keeps its items.
    auto *templates = child<QListWidget>(dialog.get(), "templatesLW");
    // Presses the cancel button from inside the fill, which stops it before even the blank
    // document is entered.
    QTimer::singleShot(
        0, dialog.get(), [&] { child<QPushButton>(dialog.get(), "cancelFillTemplatesPB")->click(); });
    dialog->showTemplatesTab();
    QCOMPARE(templates->count(), 0);
    dialog->showRecentFilesTab();
    // Still four: showing a filled tab again must not append its files a second time.
    QCOMPARE(child<QListWidget>(dialog.get(), "recentFilesLW")->count(), recent.size());
}

void TestOpenFileDialog::tipsWrapAtBothEnds()
{
    QVERIFY(touch(path(QStringLiteral("tips/A first.html")), "<p>first</p>"));
    QVERIFY(touch(path(QStringLiteral("tips/b second.htm")), "<p>second</p>"));
    QVERIFY(touch(path(QStringLiteral("tips/notes.txt"))));
    AppEnv *env = AppEnv::instance();
    // The tips are "A first.html" and "b second.htm"; notes.txt is none. Starting after the first,
    // opening shows the second, next wraps round to the first, and previous wraps back to the
    // second. If the text file counted, next would have stopped there.
    env->setLastTipViewed(QStringLiteral("A first.html"));
    // Opening shows the next tip.
    std::unique_ptr<OpenFileDialog> dialog = makeDialog();
    QCOMPARE(env->lastTipViewed(), QStringLiteral("b second.htm"));
    child<QToolButton>(dialog.get(), "nextTipTB")->click();
    QCOMPARE(env->lastTipViewed(), QStringLiteral("A first.html"));
    child<QToolButton>(dialog.get(), "previousTipTB")->click();
    QCOMPARE(env->lastTipViewed(), QStringLiteral("b second.htm"));
    QVERIFY(child<QWidget>(dialog.get(), "tipsGB")->isVisible());

    // Without tips the group goes.
    QVERIFY(QDir(path(QStringLiteral("tips"))).removeRecursively());
    // The folder vanished while the dialog was open, so the click has to look at the disk again
    // and not rely on a list read earlier.
    child<QToolButton>(dialog.get(), "nextTipTB")->click();
    QVERIFY(!child<QWidget>(dialog.get(), "tipsGB")->isVisible());
}

void TestOpenFileDialog::openRecentFileIsBroughtForward()
{
    const QString plan = path(QStringLiteral("plan.vtd"));
    // Works on a copy in the temporary folder, which leaves the fixture itself untouched.
    QVERIFY(QFile::copy(DocManTest::fixture(QStringLiteral("nativereader/small.vtd")), plan));
    auto *document = new LiveDocument;
    document->setFileName(plan);
    QWidget *window = DocWindowManagerSingleton::instance()->openDocWindow(document, plan, nullptr);
    // The handler opens item 0 of the recent files, so the document must be in that list before
    // the dialog is run.
    AppEnv::instance()->addRecentFile(plan);

    DialogScript script;
    // Queued before the run call, which blocks until the dialog has ended; the handler acts from
    // inside it.
    script.handleDialog([this](QDialog *dialog) {
        openFirst(dialog, "recentFilesLW", &OpenFileDialog::handleOpenRecentFile);
    });
    QVERIFY(DocumentManagerSingleton::instance()->runOpenFileDialog(window, 0));
    QCOMPARE(script.dialogs().size(), 1);
    // Still one window: choosing a file that is already open reuses its window and counts as
    // success.
    QCOMPARE(DocWindowManagerSingleton::instance()->docWindowCount(), 1);

    // Cancelled, the road opens nothing.
    script.rejectDialog();
    QVERIFY(!DocumentManagerSingleton::instance()->runOpenFileDialog(window, 0));
    QCOMPARE(DocWindowManagerSingleton::instance()->docWindowCount(), 1);
}

void TestOpenFileDialog::blankItemMakesABlankDocument()
{
    DialogScript script;
    script.handleDialog(
        [this](QDialog *dialog) { openFirst(dialog, "templatesLW", &OpenFileDialog::handleOpenTemplate); });
    // The templates folder does not exist here, and yet the first item is the blank document. The
    // new document has no file name, so it is not tied to a template.
    QVERIFY(DocumentManagerSingleton::instance()->runOpenFileDialog(nullptr, 1));
    QCOMPARE(DocWindowManagerSingleton::instance()->docWindowCount(), 1);
    QVERIFY(DocWindowManagerSingleton::instance()->docWindows().first()->doc()->fileName().isEmpty());
}

void TestOpenFileDialog::openOtherComesBackWhenNothingIsOpened()
{
    AppEnv::instance()->setLastVisitedDocumentFolder(m_dir->path());
    DialogScript script;
    // Two steps are needed. The first presses the button for another document; when the file
    // dialog is cancelled the chooser comes back, and the second step closes it.
    script
        .handleDialog([this](QDialog *dialog) {
            child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Open)->click();
        })
        .rejectDialog();
    Velto::UIUtil::FileDialogScript files;
    // Has to be set before the run, as the file dialog opens inside that call.
    files.cancel();
    QVERIFY(!DocumentManagerSingleton::instance()->runOpenFileDialog(nullptr, 0));
    QCOMPARE(files.requests().size(), 1);
    // The chooser was shown twice around a single file dialog, and giving up in both returns false
    // with no window opened.
    QCOMPARE(script.dialogs().size(), 2);
    QCOMPARE(DocWindowManagerSingleton::instance()->docWindowCount(), 0);
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestOpenFileDialog>(argc, argv, &sandboxTmp);
}

#include "tst_openfiledialog.moc"
