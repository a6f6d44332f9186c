/*
 * Exercises saving, restoring, resetting and password protection of settings through a real
 * SettingsUIManager, together with the menu entries it adds. A fresh manager, window, container
 * and document are built for every test row, but the AppEnv behind them is shared by the whole
 * process, so its state is wiped first. Dialogs are answered by script objects, which have to
 * exist and hold their answers before the command under test runs. Quitting is replaced by a
 * counter that moves only when pending events are processed. Expected results are read back from
 * the profile files, the recorded dialog requests and the environment itself.
 */
#include "app/container/container.h"
#include "app/container/windowplaces.h"
#include "app/env/appenv.h"
#include "app/settings/settingsdialog.h"
#include "app/settings/settingssubdialog.h"
#include "app/settings/settingssubdialogfactory.h"
#include "app/settings/settingsuimanager.h"
#include "app/settings/userprofile.h"
#include "document/core/documentobj.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/exception.h"
#include "foundation/settings/passworddigest.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"
#include "widgets/dialogscript.h"
#include "widgets/filedialogscript.h"

#include "app/settings/settingstesthelpers.h"
#include "foundation/settingssandbox.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using Velto::SettingsUI::SettingsDialog;
using Velto::SettingsUI::SettingsUIManager;
using Velto::SettingsUI::UserProfile;
using Velto::UIUtil::DialogScript;
using Velto::UIUtil::FileDialogScript;
using Velto::VeltoBase::AppEnv;

namespace {

// main() hands the address of this array to the sandbox runner, and initTestCase() exports its
// content as TMPDIR.
QByteArray sandboxTmp;

// One window plays both the document window and the main window. The QPointer turns null when that
// window is deleted, so cleanup() can delete the window before the container without leaving a
// stale pointer here.
class PlainContainer : public Velto::VeltoBase::Container
{
public:
    QMainWindow *docWindow() const override { return window.data(); }
    QMainWindow *mainWindow() const override { return window.data(); }
    void setDocWindow(QMainWindow *w) override { window = w; }
    QPointer<QMainWindow> window;
};

// One enabled page for each dialog, so that both are offered.
class NullFactory : public Velto::VeltoUtil::SettingsSubDialogFactory
{
public:
    // init() only constructs these objects and passes them to nobody, so being alive is what makes
    // them count as pages. Deleting them withdraws the pages, which
    // documentSettingsFollowTheLock() relies on.
    NullFactory(int order, bool options)
        : m_order(order)
        , m_options(options)
    { }
    QString title() const override { return QStringLiteral("Page"); }
    QPixmap pixmap() const override { return QPixmap(); }
    bool isEnabled() const override { return true; }
    Velto::VeltoUtil::SettingsSubDialog *createPage(
        Velto::UIUtil::SettingsContainer *, QObject *, QWidget *) override
    {
        return nullptr;
    }
    Velto::UIUtil::SettingsContainer *createSettingsContainer(
        Velto::Util::VariableContainer *, Velto::Util::VariableDefTable *) override
    {
        return nullptr;
    }
    int order() const override { return m_order; }
    bool isOptionsPage() const override { return m_options; }

private:
    int m_order;
    bool m_options;
};

QByteArray readAll(const QString &path)
{
    // A file that cannot be opened gives the same empty result as an empty file, so callers
    // compare with content that is not empty.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // QVERIFY returns from this helper only: the test is marked as failed, yet the calling
    // function carries on. The bytes are on disk when the helper returns, because the QFile
    // destructor flushes and closes the file.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray utf16le(const QString &text)
{
    // Each UTF-16 code unit takes two bytes, and a character outside the basic plane already
    // counts as two in size(), so doubling it is right. The units keep the byte order of the host:
    // on a little-endian machine "<?" becomes 3C 00 3F 00. No byte order mark is added.
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// The state a restore may change: profile settings (read in full, so that reading fills no cache
// between two calls), the recent files, the favourite folders and the password.
QString settingsState()
{
    AppEnv *env = AppEnv::instance();
    QStringList parts;
    for (const char *name :
        { "startmaximised", "loadstartupfile", "usedefaultuserfolders", "userdocumentsfolder",
            "enableuserprofiles", "protecttoolsoptions", "restrictfiledialog", "password" })
        parts.append(env->value(QLatin1String(name)).toString());
    // The result is meant for equality checks only: the lists are joined without a mark between
    // one list and the next, so it cannot be split again. The password goes in as stored, which
    // lets a changed password show up like any other difference.
    return parts.join('|') + env->recentFiles().join('|') + env->favouriteFolders().join('|')
        + env->favouriteTitles().join('|');
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. initTestCase() runs once,
// while init() and cleanup() surround every row that a _data slot supplies, so each row begins
// with new objects.
class TestSettingsUIManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void profileNames_data();
    void profileNames();
    void cancelledSaveWritesNothing();
    void profileFileFormat();
    void restoreBringsSettingsBackAndQuits();
    void damagedProfilesChangeNothing_data();
    void damagedProfilesChangeNothing();
    void restoreNeverTakesThePassword();
    void resetClearsAndQuits();
    void answeringNoChangesNothing();
    void protectionAsksThePassword_data();
    void protectionAsksThePassword();
    void actionsGoToEditAndTools();
    void userProfileActionsFollowTheOption();
    void documentSettingsFollowTheLock();
    void mutatedProfilesNeverCrashOrPartlyApply();

private:
    QString profilePath(const QString &name) const { return m_dir.filePath(name); }
    // Lives as long as the test object, so files from earlier tests are still there later. Tests
    // therefore use file names of their own, or remove a leftover first.
    QTemporaryDir m_dir;
    // This pointer and the next three are owned by the fixture: init() creates the objects and
    // cleanup() deletes them.
    PlainContainer *m_container = nullptr;
    QMainWindow *m_window = nullptr;
    SettingsUIManager *m_manager = nullptr;
    Velto::Document::DocumentObj *m_document = nullptr;
    QList<NullFactory *> m_factories;
    // Menus by place number. They are children of m_window and die with it, so the entries must
    // not be used between cleanup() and the next init(), which clears the map.
    QMap<int, QMenu *> m_menus;
    int m_quits = 0;
};

void TestSettingsUIManager::initTestCase()
{
    // Affects temporary files made from here on. m_dir is a member and was already created
    // together with the test object.
    qputenv("TMPDIR", sandboxTmp);
    QVERIFY(m_dir.isValid());
    // A variant with user profiles.
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoTutorSet);
    // Without this replacement a successful restore or reset would end the test process. The
    // function stays installed for the whole run, so m_quits has to be zeroed for every row.
    SettingsDialog::setQuitFunction([this] { ++m_quits; });
    // The lambda reads m_document at the time of the call, so one installation serves each new
    // document that init() creates, and it yields null after cleanup().
    Velto::DocLib::DocGuard::setCurrentDocumentResolver(
        [this](QObject *) -> Velto::DocLib::Doc * { return m_document; });
    Velto::VeltoBase::setWindowPlaces(
        [this](Velto::VeltoBase::Container *, int id, QMainWindow *window) {
            // A menu is made the first time its place is asked for and reused afterwards, so
            // entries from several setup phases gather in one menu. Place 1 is already filled by
            // init(); place 3, which the tests read later, comes into being here.
            if (!m_menus.contains(id))
                m_menus.insert(id, new QMenu(window));
            return m_menus.value(id);
        },
        {});
}

void TestSettingsUIManager::init()
{
    AppEnv *env = AppEnv::instance();
    // The settings store is shared by the whole process, so values left by the previous row have
    // to go before anything is built on them.
    Velto::UIUtil::SettingsVariableContainerSingleton::instance()->resetAll();
    env->clearRecentFiles();
    env->clearFavouriteFolders();
    env->setEnableUserProfiles(true);
    // Delivers a quit that an earlier row may have left in the event queue. It has to come before
    // m_quits is zeroed, or that late quit would be counted for the new row.
    QCoreApplication::processEvents();
    m_quits = 0;
    // The first factory provides the page for the options dialog, the second the page for the
    // document settings dialog.
    m_factories = { new NullFactory(0, true), new NullFactory(1, false) };
    m_document = new Velto::Document::DocumentObj;
    m_container = new PlainContainer;
    m_window = new QMainWindow;
    m_menus.clear();
    // The menu at place 1 begins with an entry of its own, so that actionsGoToEditAndTools() can
    // see the manager append a separator and its entries after existing ones.
    m_menus.insert(1, new QMenu(m_window));
    m_menus.value(1)->addAction("Undo");
    m_container->setDocWindow(m_window);
    m_manager = new SettingsUIManager(27, m_container);
    m_manager->connectManagers();
    // Runs setup phases 0 to 3 in order on the same window. The menus are complete only after the
    // loop.
    for (int phase = 0; phase < 4; ++phase)
        m_manager->setupActions(phase, m_window);
}

void TestSettingsUIManager::cleanup()
{
    // The manager goes first, while the window, container and document it was working with still
    // exist.
    delete m_manager;
    delete m_window;
    delete m_container;
    delete m_document;
    // The document resolver stays installed, so the pointer must not keep the address of the
    // deleted document.
    m_document = nullptr;
    // Does nothing when a test has already deleted the factories and cleared the list.
    qDeleteAll(m_factories);
    m_factories.clear();
}

void TestSettingsUIManager::profileNames_data()
{
    // "chosen" is the name picked in the file chooser and "written" the file that must appear. The
    // suffix is recognised in any mix of capitals and then left as typed; a different suffix stays
    // and gets .vtu added, so mine.xml turns into mine.xml.vtu.
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("no suffix") << "mine"
                               << "mine.vtu";
    QTest::newRow("suffix in capitals") << "mine.VTU"
                                        << "mine.VTU";
    QTest::newRow("mixed case") << "mine.Vtu"
                                << "mine.Vtu";
    QTest::newRow("another suffix") << "mine.xml"
                                    << "mine.xml.vtu";
}

void TestSettingsUIManager::profileNames()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    // The first save must meet no existing file, since no answer to an overwrite question is
    // prepared yet. Where the file system ignores case, mine.VTU would otherwise find the mine.vtu
    // of the previous row.
    QFile::remove(profilePath(written));
    FileDialogScript files;
    files.chooseFile(profilePath(chosen));
    m_manager->saveSettings();
    QVERIFY(QFileInfo(profilePath(written)).isFile());
    const FileDialogScript::Request &request = files.requests().first();
    QCOMPARE(request.caption, QString("Save Settings as User Profile"));
    QCOMPARE(request.filter, QString("Corvane User Profiles (*.vtu)"));
    // The chooser must not ask about overwriting because it would check the name as picked. For
    // "mine" the file at risk is mine.vtu, so the manager asks the question itself once the name
    // is final.
    QCOMPARE(request.options, int(QFileDialog::DontConfirmOverwrite));

    // An existing file is replaced only after Yes.
    DialogScript script;
    // The answer is queued before the second save. "keep" is content that no save would produce,
    // so finding it afterwards shows that the file was left alone.
    script.answer(QMessageBox::No);
    writeFile(profilePath(written), "keep");
    files.chooseFile(profilePath(chosen));
    m_manager->saveSettings();
    QCOMPARE(readAll(profilePath(written)), QByteArray("keep"));
    QCOMPARE(script.messageBoxes().first().title, QString("File already exists"));
    QCOMPARE(script.messageBoxes().first().defaultButton, QMessageBox::No);
}

void TestSettingsUIManager::cancelledSaveWritesNothing()
{
    // The folder may hold profiles from earlier tests, so the number of files is compared with the
    // number before, not with zero.
    const int before = QDir(m_dir.path()).entryList(QDir::Files).size();
    FileDialogScript files;
    files.cancel();
    m_manager->saveSettings();
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files).size(), before);
}

void TestSettingsUIManager::profileFileFormat()
{
    AppEnv *env = AppEnv::instance();
    env->setUseDefaultUserFolders(false);
    // The value covers encoding and escaping together: a letter outside ASCII, an ampersand and
    // angle brackets.
    env->setUserDocumentsFolder("/docs/ä & <b>");
    env->setStartMaximised(true);
    // Set on purpose: the later check that the file lacks the word "password" would show little if
    // there were no password to leave out.
    env->setPassword("secret");
    env->addRecentFile("/docs/old.vtd");
    // Added second and therefore expected first, since the recent list starts with the newest
    // file. The quotes in the name have to survive inside an XML attribute.
    env->addRecentFile("/docs/new \"one\".vtd");
    env->addFavouriteFolder("/clip/art", "Art & Craft");

    const QString path = profilePath("format.vtu");
    UserProfile::save(path);
    const QByteArray bytes = readAll(path);
    // The file starts directly with the declaration. The bytes FF FE would be a byte order mark.
    QVERIFY(!bytes.startsWith("\xff\xfe"));
    QVERIFY(bytes.startsWith(utf16le("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<VeltoUserProfile>\n")));
    QVERIFY(!bytes.contains(utf16le("\r")));
    QVERIFY(!bytes.contains(utf16le("password")));
    QVERIFY(bytes.endsWith(utf16le("</VeltoUserProfile>\n")));

    // An independent reader: Python's XML parser.
    const char *script
        = "import sys, xml.etree.ElementTree as E\n"
          "r = E.parse(sys.argv[1]).getroot()\n"
          "print(r.tag)\n"
          "v = [e.get('name') for e in r.iter('Variable')]\n"
          "print(v == sorted(v))\n"
          "print([e.get('value') for e in r.iter('Variable') if e.get('name') == 'userdocumentsfolder'][0])\n"
          "print('|'.join(e.get('name') for e in r.iter('RecentFile')))\n"
          "print('|'.join(e.get('title') for e in r.iter('FavouriteClipartFolder')))\n";
    QProcess python;
    // With -c, Python puts "-c" in sys.argv[0], so the profile path arrives as sys.argv[1]. The
    // script prints five lines: the root tag, whether the variable names are sorted, the documents
    // folder, the recent files and the favourite titles.
    python.start("python3", { "-c", script, path });
    // Returns false both when python3 cannot be started and when it takes longer than 30 seconds.
    QVERIFY2(python.waitForFinished(30000), "python3 must be installed");
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    // Skipping empty parts removes the piece after the last newline. An empty line in between
    // would vanish too, and the comparison would then fail because fewer than five lines remain.
    const QStringList lines
        = QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines,
        QStringList({ "VeltoUserProfile", "True", "/docs/ä & <b>", "/docs/new \"one\".vtd|/docs/old.vtd",
            "Art & Craft" }));
}

void TestSettingsUIManager::restoreBringsSettingsBackAndQuits()
{
    AppEnv *env = AppEnv::instance();
    env->setStartMaximised(true);
    env->setUseDefaultUserFolders(false);
    env->setUserDocumentsFolder("/docs/mine");
    env->addRecentFile("/docs/a.vtd");
    env->addRecentFile("/docs/b.vtd");
    env->addFavouriteFolder("/clip", "Clip");
    // Remembered before the list is cleared, so that the restored list is compared in its order as
    // well: b.vtd, then a.vtd.
    const QStringList recent = env->recentFiles();
    const QString path = profilePath("round.vtu");
    UserProfile::save(path);

    // The saved values are now replaced or cleared. Without this the checks after the restore
    // would pass even if nothing had been restored.
    env->setStartMaximised(false);
    env->setUserDocumentsFolder("/elsewhere");
    env->clearRecentFiles();
    env->clearFavouriteFolders();

    FileDialogScript files;
    files.chooseFile(path);
    DialogScript script;
    // Answers are used in the order in which the boxes appear: Yes for the question, Ok for the
    // closing notice.
    script.answer(QMessageBox::Yes).answer(QMessageBox::Ok);
    m_manager->restoreSettings();
    QCOMPARE(files.requests().first().caption, QString("Browse for User Profile to restore"));
    QCOMPARE(script.messageBoxes().size(), 2);
    QCOMPARE(script.messageBoxes().at(0).title, QString("Restore Settings?"));
    QCOMPARE(script.messageBoxes().at(1).title, QString("Settings restored"));
    QCOMPARE(
        script.messageBoxes().at(1).text, QString("Settings have been restored, the program will now quit."));
    QVERIFY(env->startMaximised());
    QCOMPARE(env->userDocumentsFolder(), QString("/docs/mine"));
    QCOMPARE(env->recentFiles(), recent);
    QCOMPARE(env->favouriteTitles(), QStringList({ "Clip" }));
    // The quit is queued, not called directly: the counter is still 0 when restoreSettings() has
    // returned and becomes 1 once events are processed. Code that calls the restore can thus
    // finish before the program ends.
    QCOMPARE(m_quits, 0);
    QCoreApplication::processEvents();
    QCOMPARE(m_quits, 1);
}

void TestSettingsUIManager::damagedProfilesChangeNothing_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("broken xml") << "<VeltoUserProfile>\n<Variable name=\"startmaximised\" type=\"Bool\" "
                                   "value=\"true\" />\n<RecentFile name=\"x\">\n</VeltoUserProfile>\n"
                                << ", line 4, column ";
    // The first variable is valid and precedes the bad one. Applying values while reading would
    // leave startmaximised switched on, so this row demands that everything is checked before
    // anything is set.
    QTest::newRow("value of the wrong type")
        << "<VeltoUserProfile>\n<Variable name=\"startmaximised\" type=\"Bool\" value=\"true\" />\n"
           "<Variable name=\"loadstartupfile\" type=\"Int\" value=\"many\" />\n<RecentFile name=\"/x.vtd\" "
           "/>\n</VeltoUserProfile>\n"
        << "loadstartupfile";
    QTest::newRow("unknown type") << "<VeltoUserProfile><Variable name=\"startmaximised\" "
                                     "type=\"Bogus\" value=\"1\" /></VeltoUserProfile>"
                                  << "startmaximised";
}

void TestSettingsUIManager::damagedProfilesChangeNothing()
{
    QFETCH(QString, content);
    QFETCH(QString, message);
    AppEnv *env = AppEnv::instance();
    // The opposite of what the damaged profiles say, so that a value applied by mistake changes
    // the result of settingsState().
    env->setStartMaximised(false);
    env->setUseDefaultUserFolders(false);
    env->setUserDocumentsFolder("/docs/kept");
    env->addRecentFile("/docs/kept.vtd");
    const QString before = settingsState();
    const QString path = profilePath("damaged.vtu");
    writeFile(path, utf16le(content));

    FileDialogScript files;
    files.chooseFile(path);
    DialogScript script;
    script.answer(QMessageBox::Yes).answer(QMessageBox::Ok);
    // The spy has to be attached before the command runs, as it records only later signals. A
    // failure is reported twice, in a box and through this signal.
    QSignalSpy messages(m_manager, &SettingsUIManager::message);
    m_manager->restoreSettings();
    QCOMPARE(script.messageBoxes().size(), 2);
    QCOMPARE(script.messageBoxes().at(1).title, QString("Failed to restore settings"));
    QVERIFY2(script.messageBoxes().at(1).text.startsWith(
                 QString("Failed to restore settings from file %1.<br>").arg(path)),
        qPrintable(script.messageBoxes().at(1).text));
    QVERIFY2(
        script.messageBoxes().at(1).text.contains(message), qPrintable(script.messageBoxes().at(1).text));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().at(1).toInt(), 2000);
    QCOMPARE(settingsState(), before);
    // A quit would arrive only with the event queue, so the queue is run before the count is
    // checked.
    QCoreApplication::processEvents();
    QCOMPARE(m_quits, 0);
}

void TestSettingsUIManager::restoreNeverTakesThePassword()
{
    AppEnv *env = AppEnv::instance();
    env->setPassword("teacher");
    // Read back after setting, so the comparison holds in whatever form password() returns it.
    const QString stored = env->password();
    const QString path = profilePath("password.vtu");
    writeFile(path,
        utf16le(
            "<VeltoUserProfile><Variable name=\"password\" type=\"String\" value=\"\" />"
            "<Variable name=\"protecttoolsoptions\" type=\"Bool\" value=\"false\" /></VeltoUserProfile>"));
    UserProfile::restore(path);
    QCOMPARE(env->password(), stored);
}

void TestSettingsUIManager::resetClearsAndQuits()
{
    AppEnv *env = AppEnv::instance();
    env->setStartMaximised(true);
    env->addRecentFile("/docs/a.vtd");
    env->addFavouriteFolder("/clip", "Clip");
    DialogScript script;
    // Reset confirms the first box, whose default button is Cancel, and Ok closes the notice that
    // follows.
    script.answer(QMessageBox::Reset).answer(QMessageBox::Ok);
    m_manager->resetSettings();
    QCOMPARE(script.messageBoxes().at(0).title, QString("Reset Settings?"));
    QCOMPARE(script.messageBoxes().at(0).defaultButton, QMessageBox::Cancel);
    QCOMPARE(script.messageBoxes().at(1).title, QString("Settings restored"));
    QVERIFY(!env->startMaximised());
    QVERIFY(env->recentFiles().isEmpty());
    QVERIFY(env->favouriteFolders().isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(m_quits, 1);
}

void TestSettingsUIManager::answeringNoChangesNothing()
{
    AppEnv *env = AppEnv::instance();
    env->setStartMaximised(true);
    const QString path = profilePath("no.vtu");
    UserProfile::save(path);
    // The file says true and the environment false, so a restore that ignored the No would be
    // visible.
    env->setStartMaximised(false);
    FileDialogScript files;
    files.chooseFile(path);
    DialogScript script;
    // No belongs to the restore and Cancel to the reset, so the two commands must be called in
    // this order.
    script.answer(QMessageBox::No).answer(QMessageBox::Cancel);
    m_manager->restoreSettings();
    m_manager->resetSettings();
    QVERIFY(!env->startMaximised());
    QCoreApplication::processEvents();
    // A reset would also leave startMaximised() false, so it is the quit count that shows the
    // reset did not happen.
    QCOMPARE(m_quits, 0);
}

void TestSettingsUIManager::protectionAsksThePassword_data()
{
    QTest::addColumn<QString>("command");
    // Tells which of the two protections is switched on for the row. "command" selects a branch of
    // the run lambda in the test.
    QTest::addColumn<bool>("documentProtection");
    QTest::newRow("options") << "options" << false;
    QTest::newRow("options from another manager") << "phrasebank" << false;
    QTest::newRow("restore") << "restore" << false;
    QTest::newRow("reset") << "reset" << false;
    QTest::newRow("document settings") << "document" << true;
    QTest::newRow("document settings from another manager") << "documentpage" << true;
    QTest::newRow("import") << "import" << true;
}

void TestSettingsUIManager::protectionAsksThePassword()
{
    QFETCH(QString, command);
    QFETCH(bool, documentProtection);
    AppEnv *env = AppEnv::instance();
    // The stored form is made once: making it is slow on purpose.
    static const QString digest = Velto::Util::PasswordDigest::make("open sesame");
    // The finished digest goes straight into the store, so the seven rows share one slow
    // computation through the static variable.
    Velto::UIUtil::SettingsVariableContainerSingleton::instance()->setValue("password", "password", digest);
    // Exactly one protection is on in each row. A command that consulted the wrong one would show
    // no prompt, and the count of text inputs would be 0 instead of 1.
    env->setProtectToolsOptions(!documentProtection);
    env->setProtectEditDocumentSettings(documentProtection);
    // Turns the row's command into a call. The second argument of launchSettings() is true for the
    // options dialog and false for the document settings. A name that matches no branch ends up in
    // importSettings(), so a new row needs a branch of its own.
    const auto run = [&] {
        if (command == "options")
            m_manager->launchOptions();
        else if (command == "phrasebank")
            m_manager->launchSettings(20, true, -1);
        else if (command == "restore")
            m_manager->restoreSettings();
        else if (command == "reset")
            m_manager->resetSettings();
        else if (command == "document")
            m_manager->launchSettings();
        else if (command == "documentpage")
            m_manager->launchSettings(1, false);
        else
            m_manager->importSettings();
    };

    {
        // A cancelled prompt ends the command before anything opens.
        FileDialogScript files;
        // Every block creates its own scripts, so the recorded requests start from zero and unused
        // answers do not reach the next block.
        DialogScript script;
        script.cancelInput();
        run();
        QCOMPARE(script.textInputs().size(), 1);
        QCOMPARE(script.textInputs().first().title, QString("Enter Password"));
        QCOMPARE(script.textInputs().first().echoMode, QLineEdit::Password);
        QVERIFY(script.messageBoxes().isEmpty());
        QVERIFY(script.dialogs().isEmpty());
        QVERIFY(files.requests().isEmpty());
    }
    if (command == "options") {
        // A wrong password, Abort: still nothing.
        FileDialogScript files;
        DialogScript script;
        // The wrong text leads to the "Incorrect Password" box, and Abort ends the command there
        // without another prompt.
        script.enterText("wrong").answer(QMessageBox::Abort);
        run();
        QCOMPARE(script.messageBoxes().first().title, QString("Incorrect Password"));
        QVERIFY(script.dialogs().isEmpty());
        QVERIFY(files.requests().isEmpty());
    }
    {
        // The right password opens the way (the dialog or chooser is then cancelled).
        FileDialogScript files;
        files.cancel();
        DialogScript script;
        // Holds an answer for each kind of window, since the rows open different ones and answers
        // left over do no harm.
        script.enterText("open sesame").rejectDialog().answer(QMessageBox::Cancel);
        run();
        QCOMPARE(script.textInputs().size(), 1);
        // Exactly one window may follow the prompt, whatever its kind. Reset counts 0 + 0 + 1 for
        // its question, and restore 0 + 1 + 0 because its cancelled chooser ends the command
        // before any question.
        QCOMPARE(script.dialogs().size() + files.requests().size() + script.messageBoxes().size(), 1);
    }
    env->setProtectToolsOptions(false);
    env->setProtectEditDocumentSettings(false);
    env->setPassword(QString());
    QCoreApplication::processEvents();
    QCOMPARE(m_quits, 0);
}

void TestSettingsUIManager::actionsGoToEditAndTools()
{
    QStringList edit;
    // Separators are written as "-", which lets one list comparison check the texts, their order
    // and the grouping.
    for (QAction *action : m_menus.value(1)->actions())
        edit.append(action->isSeparator() ? "-" : action->text());
    QCOMPARE(edit,
        QStringList({ "Undo", "-", "Document &Settings...", "I&mport Settings...", "E&xport Settings..." }));
    QStringList tools;
    for (QAction *action : m_menus.value(3)->actions())
        tools.append(action->isSeparator() ? "-" : action->text());
    QCOMPARE(tools, QStringList({ "&User Profiles", "-", "&Options..." }));
    QStringList profiles;
    for (QAction *action : m_manager->userProfilesMenu()->actions())
        profiles.append(action->text());
    QCOMPARE(profiles, QStringList({ "&Save...", "&Restore...", "R&eset" }));

    // The entry follows the option whenever the menu opens.
    AppEnv::instance()->setEnableUserProfiles(false);
    // Emitting the signal stands in for opening the menu, which would need a visible window.
    emit m_menus.value(3)->aboutToShow();
    QVERIFY(!m_manager->userProfilesMenuAction()->isVisible());
    AppEnv::instance()->setEnableUserProfiles(true);
    emit m_menus.value(3)->aboutToShow();
    QVERIFY(m_manager->userProfilesMenuAction()->isVisible());
}

void TestSettingsUIManager::userProfileActionsFollowTheOption()
{
    AppEnv *env = AppEnv::instance();
    QVERIFY(m_manager->saveAction()->isEnabled());
    env->setEnableUserProfiles(false);
    // The three actions follow the option at once, without the menu being opened or
    // updateButtons() being called.
    for (QAction *action : { m_manager->saveAction(), m_manager->restoreAction(), m_manager->resetAction() })
        QVERIFY(!action->isEnabled());
    m_manager->toolsMenuAboutToShow();
    // Checked for null first, because the menu entry exists only if the setup phases have created
    // it.
    if (m_manager->userProfilesMenuAction())
        QVERIFY(!m_manager->userProfilesMenuAction()->isVisible());
    env->setEnableUserProfiles(true);
    for (QAction *action : { m_manager->saveAction(), m_manager->restoreAction(), m_manager->resetAction() })
        QVERIFY(action->isEnabled());
    QCOMPARE(m_manager->documentSettingsAction()->text(), QString("Document &Settings..."));
    // The tool tip is the menu text without the mnemonic mark and the dots: "I&mport Settings..."
    // gives "Import Settings".
    QCOMPARE(m_manager->importAction()->toolTip(), QString("Import Settings"));
    QCOMPARE(m_manager->exportAction()->whatsThis(), QString("Export settings from the current document."));
    QCOMPARE(m_manager->userProfilesMenu()->title(), QString("&User Profiles"));
}

void TestSettingsUIManager::documentSettingsFollowTheLock()
{
    m_manager->updateButtons();
    QVERIFY(m_manager->documentSettingsAction()->isEnabled());
    QVERIFY(m_manager->optionsAction()->isEnabled());
    // A second guard on the same container plays another manager that is editing the document.
    Velto::DocLib::DocGuard other(m_container, "EditManager");
    QVERIFY(other.lockDoc());
    // The actions do not have to notice a lock by themselves; updateButtons() works out their
    // state again and is called after each change here.
    m_manager->updateButtons();
    QVERIFY(!m_manager->documentSettingsAction()->isEnabled());
    QVERIFY(!m_manager->importAction()->isEnabled());
    // Export stays available under a foreign lock, whereas import and the document settings do
    // not.
    QVERIFY(m_manager->exportAction()->isEnabled());
    // Nothing opens while another manager holds the lock.
    DialogScript script;
    m_manager->launchSettings(1, false);
    m_manager->importSettings();
    QVERIFY(script.dialogs().isEmpty());
    QVERIFY(other.unlockDoc());
    m_manager->updateButtons();
    QVERIFY(m_manager->documentSettingsAction()->isEnabled());

    // Without pages neither dialog is offered.
    qDeleteAll(m_factories);
    // The list must be emptied after the deletion, or cleanup() would delete the same factories
    // again.
    m_factories.clear();
    m_manager->updateButtons();
    QVERIFY(!m_manager->optionsAction()->isEnabled());
    QVERIFY(!m_manager->documentSettingsAction()->isEnabled());
}

void TestSettingsUIManager::mutatedProfilesNeverCrashOrPartlyApply()
{
    AppEnv *env = AppEnv::instance();
    env->setStartMaximised(true);
    env->setUseDefaultUserFolders(false);
    env->setUserDocumentsFolder("/docs");
    env->addRecentFile("/docs/a.vtd");
    env->addFavouriteFolder("/clip", "Clip");
    const QString good = profilePath("good.vtu");
    // The good profile is saved from the very state that settingsState() records below, so
    // restoring it leads back to that baseline.
    UserProfile::save(good);
    const QByteArray original = readAll(good);
    const QString baseline = settingsState();
    const QString path = profilePath("mutated.vtu");
    // The fixed seed gives the same mutations in every run, so a failing round can be repeated.
    QRandomGenerator random(815);
    int failures = 0;
    for (int round = 0; round < 60; ++round) {
        // Starts from the untouched bytes in every round, so damage does not pile up.
        const QByteArray bytes = mutated(original, random);
        writeFile(path, bytes);
        // Two outcomes are accepted. Either the profile is rejected with a message and the state
        // equals the baseline, or it is accepted, in which case its values may differ and the good
        // profile has to be restored.
        try {
            UserProfile::restore(path);
        } catch (const Velto::Util::Exception &exception) {
            ++failures;
            QVERIFY(!exception.message().isEmpty());
            QCOMPARE(settingsState(), baseline);
            continue;
        }
        UserProfile::restore(good); // back to the baseline for the next round
    }
    // At least one mutation must have been rejected; otherwise the check for partly applied
    // profiles would never have run.
    QVERIFY(failures > 0);
}

int main(int argc, char **argv)
{
    // Takes the place of QTEST_MAIN, so that the sandbox is handled by the runner. The tests
    // create widgets and therefore need a QApplication.
    return runSandboxedTest<QApplication, TestSettingsUIManager>(argc, argv, &sandboxTmp);
}

#include "tst_settingsuimanager.moc"
