/*
 * Tests the File menu manager inside real document windows, by triggering its actions and checking
 * the menus, dialogs, files and windows that result. Each window gets its own FileMenuContainer
 * from the factory installed in initTestCase(), and the container sets up four managers phase by
 * phase to build the menus. Features, options and hooks sit in singletons that outlive a test, so
 * init() and cleanup() put back the state that would otherwise leak. DialogScript and
 * FileDialogScript answer the dialogs, and a test sends the deferred deletes itself when a closed
 * window has to be gone.
 */
#include "app/docwindows/docwindowfixture.h"

#include "app/docks/dockwidgetmanager.h"
#include "app/env/appenv.h"
#include "app/menus/popupmenumanager.h"
#include "app/options/optionkeys.h"
#include "docman/documentmanagersingleton.h"
#include "docman/filemenu/documentmanager.h"
#include "document/livedocument.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "foundation/kernel/singleton.h"
#include "widgets/dialogscript.h"
#include "widgets/filedialogscript.h"

#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <memory>

using Velto::DocMan::DocumentManager;
using Velto::DocMan::DocumentManagerSingleton;
using Velto::Document::DocumentObj;
using Velto::DocWindowMan::DocWindow;
using Velto::DocWindowMan::DocWindowManagerSingleton;
using Velto::FeatureMan::FeatureManager;
using Velto::FeatureMan::Features;
using Velto::PopupMenuMan::PopupMenuManager;
using Velto::UIUtil::DialogScript;
using Velto::UIUtil::FileDialogScript;
using Velto::VeltoBase::AppEnv;

namespace {

// Shared between main(), which passes its address to runSandboxedTest, and initTestCase(), which
// reads it.
QByteArray sandboxTmp;

// Takes the help page requests, as the window's help manager does.
class HelpStandIn : public QObject
{
    Q_OBJECT

public:
    // Holds the requests in order of arrival, so comparing the whole list would also show a page
    // requested twice.
    QStringList pages;

public slots:
    // managerObject() hands this object out as a plain QObject, so code outside can reach the slot
    // only by its name and signature. Renaming it would break the help connection at run time, not
    // at compile time.
    void showPage(const QString &page) { pages << page; }
};

// The batch converter as far as the File menu sees it.
class ConverterStandIn : public QDialog
{
    Q_OBJECT

signals:
    // Carries the same argument as HelpStandIn::showPage, as a connection between the two by
    // signature requires.
    void showHelpPage(const QString &page);
};

// A window with its menus, tool bars, window commands and the File menu manager.
class FileMenuContainer : public Velto::VeltoBase::Container
{
public:
    FileMenuContainer()
        : m_docks(0, this)
        , m_menus(1, this)
        , m_files(2, this)
        , m_commands(3, this)
    {
        // The managers and the tests find each other through these inherited pointers. They point
        // at members, so they stay valid exactly as long as the container does.
        dockWidgetManager = &m_docks;
        popupMenuManager = &m_menus;
        documentManager = &m_files;
        // Both pointers lead to the same DocumentManager, so the two ways of reaching it share one
        // state.
        documentManagerDocIF = &m_files;
        docWindowManager = &m_commands;
        // The address of the creator can be given out here although it is declared last, since
        // every member is built before the constructor body runs.
        m_commands.registerViewFrameCreator(QStringLiteral("mmview"), &m_mapCreator);
    }
    // One window plays both parts here, so docWindow() and mainWindow() give the same answer, null
    // while nothing is attached.
    QMainWindow *docWindow() const override { return m_window.data(); }
    QMainWindow *mainWindow() const override { return m_window.data(); }
    void setDocWindow(QMainWindow *window) override
    {
        // The pointer is stored before the manager is told, so that docWindow() already answers
        // when windowAttached() runs. Null detaches the window without that call, which
        // saveEntriesNeedAWindow() makes use of.
        m_window = window;
        if (window)
            m_files.windowAttached();
    }
    void setupActions(QMainWindow *window) override
    {
        // The phases form the outer loop: every manager finishes phase 0 before any starts phase
        // 1. That is how entries of different managers mix in one menu, with Close from the window
        // commands landing between Save As Template and Properties. With the loops swapped, each
        // manager's entries would stand in one block.
        for (int phase = 0; phase < 4; ++phase) {
            for (Velto::VeltoBase::Manager *manager : managers())
                manager->setupActions(phase, window);
        }
    }
    // The call may come from the window while code of this container is still running, so deletion
    // waits for the event loop.
    void releaseWindow() override { deleteLater(); }
    QObject *managerObject(int managerId) const override
    {
        return managerId == 13 ? const_cast<HelpStandIn *>(&help) : nullptr;
    }

    HelpStandIn help;

private:
    // The order counts within a phase: the File menu manager comes before the window commands, so
    // its entries stand above theirs.
    QList<Velto::VeltoBase::Manager *> managers() { return { &m_docks, &m_menus, &m_files, &m_commands }; }

    // The container does not own the window; a QPointer turns null by itself when the window is
    // destroyed.
    QPointer<QMainWindow> m_window;
    // Members are destroyed in reverse order, so the file manager and the commands go before the
    // menus and docks they were set up with.
    Velto::DockWidgetMan::DockWidgetManager m_docks;
    Velto::PopupMenuMan::PopupMenuManager m_menus;
    DocumentManager m_files;
    Velto::DocWindowMan::DocWindowManager m_commands;
    TestCreator m_mapCreator { &FrameRecipe::map };
};

// Makes a new container per call, so windows never share managers. Nothing here keeps the pointer;
// the container deletes itself through releaseWindow().
class FileMenuContainerFactory : public Velto::VeltoBase::ContainerFactory
{
public:
    Velto::VeltoBase::Container *create() override { return new FileMenuContainer; }
};

// Writes a menu as plain strings: a separator becomes "-", and a shortcut follows the text, as in
// "&Open...|Ctrl+O". Taking any QWidget lets it read tool bars too. Hidden actions are listed as
// well, so visibility needs a check of its own.
QStringList menuTexts(const QWidget *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        QString text = action->isSeparator() ? QStringLiteral("-") : action->text();
        if (!action->shortcut().isEmpty())
            text += QLatin1Char('|') + action->shortcut().toString();
        texts << text;
    }
    return texts;
}

DocumentManager *filesOf(DocWindow *window)
{
    return window->container()->documentManager;
}

// The menu belongs to the window's own container, so two open windows give two different menus for
// the same id.
QMenu *menuOf(DocWindow *window, int id)
{
    return window->container()->popupMenuManager->menu(id, window);
}

// A map with a titled central idea, changed since it was read.
DocumentObj *changedDocument(const QString &fileName = QString())
{
    // The title and the dirty mark each serve a test: "Rivers" is the name that Save As proposes,
    // and the dirty mark brings up the question on closing. An empty file name stands for a
    // document that was never saved.
    auto *document = new LiveDocument;
    Velto::Document::IdeaNode *central = document->addIdea();
    central->setCentralIdea_p(0, true, false);
    central->setTitle_p(QStringLiteral("Rivers"));
    document->setFileName(fileName);
    document->setDirty();
    return document;
}

} // namespace

class TestFileMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void entriesFollowTheFeatures_data();
    void entriesFollowTheFeatures();
    void optionsShowAndHideEntries();
    void saveEntriesNeedAWindow();
    void laterTargetsAreReachedWhenSet();
    void gettingStartedEntryTogglesTheOption();
    void recentFilesMenuListsTheFilesAndClears();
    void missingRecentFileIsReportedAndDropped();
    void savedFileReopensFromRecentFiles();
    void closeQuestion_data();
    void closeQuestion();
    void noQuestionWhenAnotherWindowKeepsTheDocument();
    void openUrlChecksTheAddress_data();
    void openUrlChecksTheAddress();
    void importReadsIntoTheWindowsDocument();

private:
    DocWindow *openWindow(DocumentObj *document);
    // Master features with the numbers of `off` cleared and those of `on` set.
    void useFeaturesWithout(const QList<int> &off, const QList<int> &on = {});

    // Installed by address, so it must live until cleanupTestCase() takes it out again.
    FileMenuContainerFactory m_factory;
    // Held by pointer so that cleanup() can delete the folder at a chosen moment, after the
    // windows on its files are closed.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFileMenu::initTestCase()
{
    // Comes first because init() makes its temporary folder from this setting.
    qputenv("TMPDIR", sandboxTmp);
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    Velto::OptionsUI::registerVariableDefs();
    Velto::VeltoBase::ContainerFactory::install(&m_factory);
    DocumentManagerSingleton::instance()->setActiveDocWidgetProvider(DocWindowManagerSingleton::instance());
    AppEnv::instance()->setUseDefaultUserFolders(false);
}

void TestFileMenu::init()
{
    prepareWindowTest();
    m_dir = std::make_unique<QTemporaryDir>();
    // The open and import choosers must start in this folder, and two tests compare their start
    // folder with it.
    AppEnv::instance()->setLastVisitedDocumentFolder(m_dir->path());
    AppEnv::instance()->clearRecentFiles();
    // Overridden features stay in force after a test, so the full set is put back even for tests
    // that clear nothing.
    useFeaturesWithout({});
}

void TestFileMenu::cleanup()
{
    // The windows go first, while the folder that holds their files still exists.
    closeTestWindows();
    // The hooks may capture locals of the test that set them, such as its list of calls. Those are
    // gone by now, so the hooks must not survive into the next test.
    DocumentManagerSingleton::instance()->fileMenuHooks() = {};
    m_dir.reset();
}

void TestFileMenu::cleanupTestCase()
{
    // Taken out before the test object, and the factory inside it, is destroyed.
    Velto::VeltoBase::ContainerFactory::install(nullptr);
    Velto::Util::Singleton::destroyAll();
}

// Shows the document under its own file name, which is empty for one never saved.
DocWindow *TestFileMenu::openWindow(DocumentObj *document)
{
    return DocWindowManagerSingleton::instance()->openDocWindow(document, document->fileName(), nullptr);
}

// Starts from the master set each time and not from the features in force, so calls do not add up.
// A number in both lists ends up set, as `on` is applied last. The tests call it before
// openWindow(), because a window's entries are built while it is set up.
void TestFileMenu::useFeaturesWithout(const QList<int> &off, const QList<int> &on)
{
    Features features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    for (int number : off)
        features.setFeature(number, false);
    for (int number : on)
        features.setFeature(number, true);
    FeatureManager::overrideFeatures(features);
}

void TestFileMenu::entriesFollowTheFeatures_data()
{
    // "off" lists the feature numbers to clear and "fileMenu" the whole menu expected, separators
    // included, so an entry in the wrong place fails just like a missing one.
    QTest::addColumn<QList<int>>("off");
    QTest::addColumn<QStringList>("fileMenu");
    const QString open = QStringLiteral("&Open...|Ctrl+O");
    const QString url = QStringLiteral("Open &URL...");
    const QString import = QStringLiteral("&Import...");
    // The window commands end each phase's part of the menu: Close after the saving entries, Quit last.
    const QStringList saving { "-", "&Save|Ctrl+S", "Save &As...", "Save &As Template...", "-",
        "&Close|Ctrl+W", "-", "Propert&ies...", "-", "&Quit|Ctrl+Q" };
    // With nothing cleared there is a single New entry, and recent files are an ordinary entry
    // that opens the chooser.
    QTest::newRow("chooser") << QList<int> {}
                             << QStringList { "&New Document...|Ctrl+N", open, url, import, "-",
                                    "Open Re&cent...|Ctrl+R" }
            + saving;
    // Clearing 49 splits New into a blank and a template entry, and replaces the Open Recent entry
    // by the Recent Files sub-menu without a shortcut.
    QTest::newRow("no chooser") << QList<int> { 49 }
                                << QStringList { "&New Blank Document...|Ctrl+N",
                                       "&New From Template Document...|Ctrl+T", open, url, import, "-",
                                       "Re&cent Files" }
            + saving;
    // Without templates the single New entry gives way to the blank one; without the web, no address.
    QTest::newRow("no templates, no web, no recent files") << QList<int> { 2, 48,
        50 } << QStringList { "&New Blank Document...|Ctrl+N", open, import, "-" } + saving;
}

void TestFileMenu::entriesFollowTheFeatures()
{
    QFETCH(QList<int>, off);
    QFETCH(QStringList, fileMenu);
    useFeaturesWithout(off);
    // Opened only after the features are set, since the menus are filled during setupActions().
    DocWindow *window = openWindow(changedDocument());
    QCOMPARE(menuTexts(menuOf(window, PopupMenuManager::FileMenu)), fileMenu);
    QToolBar *bar
        = window->container()->dockWidgetManager->toolBar(Velto::Global::Enums::ToolBarFile, window);
    // The tool bar holds Open and Save in all the rows, so clearing these features must leave it
    // alone.
    QCOMPARE(menuTexts(bar), QStringList({ "&Open...|Ctrl+O", "&Save|Ctrl+S" }));
    // These two entries come from the same test window but stand in the Tools and Edit menus, and
    // no row's features take them away.
    QVERIFY(menuTexts(menuOf(window, PopupMenuManager::ToolsMenu)).contains("&Idea Map Converter..."));
    QVERIFY(menuTexts(menuOf(window, PopupMenuManager::EditMenu))
                .contains("S&ave Settings as Blank Template..."));
}

void TestFileMenu::optionsShowAndHideEntries()
{
    // Both options get opposite values before the window opens, so the first checks cover the
    // initial state and the later ones the change.
    AppEnv::instance()->setEnableSaveAsTemplate(false);
    AppEnv::instance()->setEnableBatchConverter(true);
    DocWindow *window = openWindow(changedDocument());
    QAction *saveAsTemplate = filesOf(window)->action(DocumentManager::SaveAsTemplateEntry);
    QAction *converter = filesOf(window)->action(DocumentManager::BatchConvertEntry);
    QVERIFY(!saveAsTemplate->isVisible());
    QVERIFY(converter->isVisible());
    // Nothing is refreshed by hand between the setters and the checks: the actions of an open
    // window must follow the options by themselves.
    AppEnv::instance()->setEnableSaveAsTemplate(true);
    AppEnv::instance()->setEnableBatchConverter(false);
    QVERIFY(saveAsTemplate->isVisible());
    QVERIFY(!converter->isVisible());
    // AppEnv outlives the test and init() does not reset this option, so the converter is switched
    // on again for the tests after it.
    AppEnv::instance()->setEnableBatchConverter(true);
}

void TestFileMenu::saveEntriesNeedAWindow()
{
    DocWindow *window = openWindow(changedDocument());
    DocumentManager *files = filesOf(window);
    // Only the container forgets the window; the window itself stays open and its actions can
    // still be read.
    window->container()->setDocWindow(nullptr);
    files->updateButtons();
    for (auto entry :
        { DocumentManager::SaveEntry, DocumentManager::SaveAsEntry, DocumentManager::SaveAsTemplateEntry })
        QVERIFY(!files->action(entry)->isEnabled());
    // Properties does not depend on an attached window, so it stays enabled while the three saving
    // entries do not.
    QVERIFY(files->action(DocumentManager::PropertiesEntry)->isEnabled());
    // The window is attached again, which also leaves it whole for cleanup() to close.
    window->container()->setDocWindow(window);
    files->updateButtons();
    QVERIFY(files->action(DocumentManager::SaveEntry)->isEnabled());
}

void TestFileMenu::laterTargetsAreReachedWhenSet()
{
    DocWindow *window = openWindow(changedDocument());
    DocumentManager *files = filesOf(window);
    QSignalSpy messages(files, &DocumentManager::message);
    // Until the targets exist the entries say so; the chooser's road is the plain open chooser.
    files->action(DocumentManager::NewDocumentEntry)->trigger();
    files->action(DocumentManager::PropertiesEntry)->trigger();
    // One message for each of the two entries, which also shows that neither of them opened a
    // dialog.
    QCOMPARE(messages.count(), 2);
    {
        // Kept in a block of its own so that the scripted chooser is gone before the hooks take
        // over below.
        FileDialogScript chooser;
        files->action(DocumentManager::OpenEntry)->trigger();
        QCOMPARE(chooser.requests().size(), 1);
        QCOMPARE(chooser.requests().first().kind, FileDialogScript::OpenUrl);
        QCOMPARE(chooser.requests().first().dir, m_dir->path());
    }

    // Captured by reference in the hooks below, so it has to be declared before them and outlive
    // every trigger.
    QStringList calls;
    Velto::DocMan::FileMenuHooks &hooks = DocumentManagerSingleton::instance()->fileMenuHooks();
    // Records the tab asked for and whether the parent is the test's window, so "chooser 1 1"
    // means tab 1 with the right parent. Returning true reports that the chooser did its work.
    hooks.runOpenFileDialog = [&calls, window](QWidget *parent, int tab) {
        calls << QStringLiteral("chooser %1 %2").arg(tab).arg(parent == window);
        return true;
    };
    hooks.createPropertiesDialog = [&calls](DocumentObj *document, QWidget *) {
        calls << QStringLiteral("properties ") + document->fileName();
        return new QDialog;
    };
    hooks.createBatchConverterDialog = [](QWidget *) { return new ConverterStandIn; };
    files->action(DocumentManager::NewDocumentEntry)->trigger();
    files->action(DocumentManager::OpenRecentEntry)->trigger();
    // Renamed after the window was opened, so the properties hook shows that it is handed the live
    // document and not an earlier state of it.
    window->doc()->setFileName(QStringLiteral("/maps/rivers.vtd"));
    DialogScript script;
    // The properties dialog is a real QDialog; without a scripted end it would wait for a user.
    script.rejectDialog();
    files->action(DocumentManager::PropertiesEntry)->trigger();
    // New asks for tab 1 and Open Recent for tab 0, so the two entries share one hook and differ
    // only in the tab.
    QCOMPARE(calls, QStringList({ "chooser 1 1", "chooser 0 1", "properties /maps/rivers.vtd" }));
    // The converter's help requests reach the window's help manager.
    script.handleDialog([](QDialog *dialog) {
        // The cast holds because the hook above creates exactly this class. The signal is sent
        // while the dialog runs, when its connection to the help manager must already exist.
        emit static_cast<ConverterStandIn *>(dialog)->showHelpPage(QStringLiteral("idea_map_importer.html"));
    });
    files->action(DocumentManager::BatchConvertEntry)->trigger();
    QCOMPARE(script.dialogs().size(), 2);
    QCOMPARE(script.dialogs().last().objectName, QStringLiteral("batchconvertdialog"));
    QCOMPARE(static_cast<FileMenuContainer *>(window->container())->help.pages,
        QStringList { "idea_map_importer.html" });
}

void TestFileMenu::gettingStartedEntryTogglesTheOption()
{
    // Feature 166 is added to the master set here, before the window is opened, so that the entry
    // is there to be tested.
    useFeaturesWithout({}, { 166 });
    AppEnv::instance()->setProductTitle(QStringLiteral("VeltoMaster"));
    AppEnv::instance()->setLoadStartupFile(false);
    // The guide's name in the entry is made from this path: "Getting_Started-Guide.vtd" loses its
    // folder and suffix, and the underscore and the hyphen turn into spaces.
    DocumentManagerSingleton::instance()->fileMenuHooks().startUpFilePath
        = [] { return QStringLiteral("/docs/Getting_Started-Guide.vtd"); };
    DocWindow *window = openWindow(changedDocument());
    QAction *entry = filesOf(window)->action(DocumentManager::GettingStartedEntry);
    QVERIFY(entry);
    QVERIFY(menuOf(window, PopupMenuManager::HelpMenu)->actions().contains(entry));
    QCOMPARE(
        entry->text(), QStringLiteral("&Load \"Getting Started Guide\" Document when VeltoMaster starts"));
    QVERIFY(entry->isCheckable() && !entry->isChecked());
    DialogScript script;
    // The question is only about loading the guide now. Answering No must still leave the option
    // on, as the checks after the trigger show.
    script.answer(QMessageBox::No);
    entry->trigger();
    QVERIFY(AppEnv::instance()->loadStartupFile());
    QVERIFY(entry->isChecked());
    QCOMPARE(script.messageBoxes().size(), 1);
    QCOMPARE(
        script.messageBoxes().first().title, QStringLiteral("Load \"Getting Started Guide\" Document Now?"));
    QCOMPARE(script.messageBoxes().first().defaultButton, QMessageBox::No);
    // With No as the answer, no second window may have been opened for the guide.
    QCOMPARE(DocWindowManagerSingleton::instance()->docWindowCount(), 1);
    // Switching it off asks nothing; the option's own changes reach the entry too.
    entry->trigger();
    QVERIFY(!AppEnv::instance()->loadStartupFile());
    AppEnv::instance()->setLoadStartupFile(true);
    QVERIFY(entry->isChecked());
    // Still the one box from the first trigger: neither the switch by the entry nor the one
    // through AppEnv asked again.
    QCOMPARE(script.messageBoxes().size(), 1);
}

void TestFileMenu::recentFilesMenuListsTheFilesAndClears()
{
    // The Recent Files sub-menu exists only in the form of the menu without the chooser.
    useFeaturesWithout({ 49 });
    DocWindow *window = openWindow(changedDocument());
    QMenu *recent = filesOf(window)->recentFilesMenu();
    QVERIFY(recent);
    // The list is built each time the menu is about to show. Emitting the signal fills it without
    // popping up a menu that would wait for input.
    emit recent->aboutToShow();
    QCOMPARE(menuTexts(recent), QStringList { "C&lear Menu" });
    QVERIFY(!recent->actions().first()->isEnabled());

    AppEnv::instance()->addRecentFile(QStringLiteral("/maps/b.vtd"));
    AppEnv::instance()->addRecentFile(QStringLiteral("/maps/R&D.vtd"));
    emit recent->aboutToShow();
    // The file added last comes first. The "&" in "R&D" is doubled because a single one would mark
    // a keyboard mnemonic and not be displayed.
    QCOMPARE(menuTexts(recent), QStringList({ "/maps/R&&D.vtd", "/maps/b.vtd", "-", "C&lear Menu" }));
    // Fetched after the second filling, as an action kept from before may no longer be part of the
    // menu.
    QAction *clear = recent->actions().last();
    QVERIFY(clear->isEnabled());
    clear->trigger();
    QVERIFY(AppEnv::instance()->recentFiles().isEmpty());
}

void TestFileMenu::missingRecentFileIsReportedAndDropped()
{
    useFeaturesWithout({ 49 });
    DocWindow *window = openWindow(changedDocument());
    // The path lies in the test's folder but no file is ever written there.
    const QString gone = m_dir->filePath(QStringLiteral("gone.vtd"));
    AppEnv::instance()->addRecentFile(gone);
    QMenu *recent = filesOf(window)->recentFilesMenu();
    emit recent->aboutToShow();
    DialogScript script;
    recent->actions().first()->trigger();
    QCOMPARE(script.messageBoxes().size(), 1);
    QCOMPARE(script.messageBoxes().first().title, QStringLiteral("Failed to find file"));
    // The box names the file without its folder, while the menu entry shows the full path.
    QCOMPARE(script.messageBoxes().first().text, QStringLiteral("Failed to find file \"gone.vtd\""));
    // The menu has to be filled again to show that the file left the list and not just the old
    // menu.
    emit recent->aboutToShow();
    QCOMPARE(menuTexts(recent), QStringList { "C&lear Menu" });
}

void TestFileMenu::savedFileReopensFromRecentFiles()
{
    useFeaturesWithout({ 49 });
    DocWindow *window = openWindow(changedDocument());
    const QString file = m_dir->filePath(QStringLiteral("rivers.vtd"));
    {
        FileDialogScript chooser;
        // Gives the path together with the name of the filter, as a user picks both in a save
        // chooser.
        chooser.chooseFile(file, QStringLiteral("Velto Master Document (*.vtd)"));
        filesOf(window)->action(DocumentManager::SaveAsEntry)->trigger();
        QCOMPARE(chooser.requests().size(), 1);
        // The proposed name comes from the title of the central idea, since the document has no
        // file name yet.
        QVERIFY(chooser.requests().first().dir.endsWith(QLatin1String("/Rivers")));
    }
    QVERIFY(QFileInfo::exists(file));
    // Saving must clear the dirty mark, or the close below would ask a question that nobody
    // answers here.
    QVERIFY(!window->doc()->isDirty());
    QVERIFY(window->close());
    // Deletion of the closed window is only posted, and no event loop runs inside a test. Sending
    // these events by hand removes it, so that the count further down covers live windows only.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The first window is gone, so another one has to supply the menu; the changed document in it
    // must be left alone.
    DocWindow *other = openWindow(changedDocument());
    QMenu *recent = filesOf(other)->recentFilesMenu();
    emit recent->aboutToShow();
    QCOMPARE(recent->actions().first()->text(), file);
    recent->actions().first()->trigger();
    // The recent file opens in a window of its own beside the one whose menu was used.
    QCOMPARE(DocWindowManagerSingleton::instance()->docWindowCount(), 2);
    QVERIFY(DocWindowManagerSingleton::instance()->isDocumentShown(file));
}

void TestFileMenu::closeQuestion_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("chooserPicks");
    QTest::addColumn<bool>("closes");
    QTest::newRow("discard") << QString() << int(QMessageBox::Discard) << false << true;
    QTest::newRow("cancel") << QString() << int(QMessageBox::Cancel) << false << false;
    // NoButton stands for closing the box without choosing, which must count as Cancel: the window
    // stays.
    QTest::newRow("box closed") << "rivers.vtd" << int(QMessageBox::NoButton) << false << false;
    // An unnamed document needs a file name, so Save leads to the chooser; giving up there keeps
    // the window open and the changes with it.
    QTest::newRow("save, chooser cancelled") << QString() << int(QMessageBox::Save) << false << false;
    QTest::newRow("save through the chooser") << QString() << int(QMessageBox::Save) << true << true;
    // A document with a file name is saved straight to it, so no chooser answer is prepared.
    QTest::newRow("save over its file") << "rivers.vtd" << int(QMessageBox::Save) << false << true;
}

void TestFileMenu::closeQuestion()
{
    QFETCH(QString, fileName);
    QFETCH(int, answer);
    QFETCH(bool, chooserPicks);
    QFETCH(bool, closes);
    // Only the name matters at this point. The file does not exist yet, so finding it later proves
    // that Save wrote it.
    const QString file = fileName.isEmpty() ? QString() : m_dir->filePath(fileName);
    // The QPointer turns null when the window is deleted, which is how the last check tells a
    // closed window from one that stayed.
    QPointer<DocWindow> window = openWindow(changedDocument(file));
    DialogScript script;
    script.answer(QMessageBox::StandardButton(answer));
    FileDialogScript chooser;
    if (chooserPicks)
        chooser.chooseFile(
            m_dir->filePath(QStringLiteral("picked.vtd")), QStringLiteral("Velto Master Document (*.vtd)"));
    QCOMPARE(window->close(), closes);
    QCOMPARE(script.messageBoxes().size(), 1);
    const DialogScript::MessageBoxRecord box = script.messageBoxes().first();
    QCOMPARE(box.icon, QMessageBox::Warning);
    // The title is the full path, and so an empty string for a document without a name.
    QCOMPARE(box.title, file);
    QCOMPARE(box.text,
        file.isEmpty() ? QStringLiteral("The document has changed.")
                       : QStringLiteral("The document \"%1\" has changed.").arg(file));
    QCOMPARE(box.buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    QCOMPARE(box.defaultButton, QMessageBox::Save);
    // After Save the file must be where the row says: the chosen path if the chooser was used,
    // otherwise the document's own.
    if (answer == QMessageBox::Save && closes)
        QVERIFY(QFileInfo::exists(chooserPicks ? m_dir->filePath(QStringLiteral("picked.vtd")) : file));
    // Without this a closed window would still exist at the next line, waiting for an event loop
    // to delete it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(window.isNull(), closes);
}

void TestFileMenu::noQuestionWhenAnotherWindowKeepsTheDocument()
{
    DocumentObj *document = changedDocument();
    QPointer<DocWindow> first = openWindow(document);
    // The same document in a second window: closing the first loses nothing, so it must not ask
    // although the document is dirty.
    QPointer<DocWindow> second = openWindow(document);
    DialogScript script;
    QVERIFY(first->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The last window asks; a clean document closes without a word.
    QVERIFY(!second->close());
    second->doc()->setClean();
    QVERIFY(second->close());
    // Three calls to close() bring up one box in all, the one from the last window while the
    // document was still dirty.
    QCOMPARE(script.messageBoxes().size(), 1);
}

void TestFileMenu::openUrlChecksTheAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    const QString invalid = QStringLiteral("URL invalid");
    // Pressing OK on the untouched field gives a scheme without a host, which does not make a
    // usable address.
    QTest::newRow("only the pre-filled scheme")
        << "http://" << invalid << "Failed to turn entry into a valid URL.";
    // Both are well-formed addresses, so they fail on the protocol and get another text than the
    // entry above.
    QTest::newRow("ftp") << "ftp://127.0.0.1/map.vtd" << invalid << "Can only use http or https protocols.";
    QTest::newRow("file") << "file:///maps/map.vtd" << invalid << "Can only use http or https protocols.";
    // A host and path without a scheme pass as http, and the loader gets the address with it.
    QTest::newRow("no scheme") << "127.0.0.1:1/map.vtd"
                               << "Download failed"
                               << "Failed to download 'http://127.0.0.1:1/map.vtd' to local file. ";
}

void TestFileMenu::openUrlChecksTheAddress()
{
    QFETCH(QString, typed);
    QFETCH(QString, title);
    QFETCH(QString, text);
    DocWindow *window = openWindow(changedDocument());
    DialogScript script;
    // Prepared before the trigger, because the input dialog runs inside it.
    script.enterText(typed);
    filesOf(window)->action(DocumentManager::OpenUrlEntry)->trigger();
    QCOMPARE(script.textInputs().size(), 1);
    QCOMPARE(script.textInputs().first().title, QStringLiteral("Download File and Open"));
    QCOMPARE(script.textInputs().first().label, QStringLiteral("Enter Web Address (URL):"));
    QCOMPARE(script.textInputs().first().initialText, QStringLiteral("http://"));
    QCOMPARE(script.messageBoxes().size(), 1);
    QCOMPARE(script.messageBoxes().first().title, title);
    // Only the start is compared, since after a failed download the text may go on with details
    // that differ between systems.
    QVERIFY2(
        script.messageBoxes().first().text.startsWith(text), qPrintable(script.messageBoxes().first().text));
    // A refused address or a failed download must not leave a new window behind.
    QCOMPARE(DocWindowManagerSingleton::instance()->docWindowCount(), 1);
}

void TestFileMenu::importReadsIntoTheWindowsDocument()
{
    DocWindow *window = openWindow(changedDocument());
    // The fixture is copied into the test's folder, so that the import works on a file that goes
    // away with it.
    const QString other = m_dir->filePath(QStringLiteral("small.vtd"));
    QVERIFY(QFile::copy(QStringLiteral(VELTO_TEST_DATA_DIR "/nativereader/small.vtd"), other));
    FileDialogScript chooser;
    chooser.chooseFile(other);
    // Taken before the import, as only the growth shows that ideas were added to the document
    // already there.
    const int ideas = window->doc()->ideaCount();
    filesOf(window)->action(DocumentManager::ImportEntry)->trigger();
    QCOMPARE(chooser.requests().size(), 1);
    QCOMPARE(chooser.requests().first().dir, m_dir->path());
    QVERIFY(window->doc()->ideaCount() > ideas);
    // Import differs from Open in this: it reads into the window's document and opens no second
    // window.
    QCOMPARE(DocWindowManagerSingleton::instance()->docWindowCount(), 1);
}

// The application type is QApplication because the tests show real widgets.
int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestFileMenu>(argc, argv, &sandboxTmp);
}

#include "tst_filemenu.moc"
