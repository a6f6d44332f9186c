/*
 * Runs the start-up and shut-down steps of the program inside a settings sandbox and checks what
 * they leave behind. The functions that choose an icon set, an icon size, a style or a translation
 * are fed from data rows. The later tests call StartupSequence::prepareUserInterface() and look at
 * the settings, user folders, picture databases and splash messages that result. Settings, folders
 * and databases are shared by the whole process, so what one test leaves can decide what the next
 * one sees. main() has to set up the sandbox and the application's names before any test runs.
 */
#include "app/docwindows/documentservices.h"
#include "app/entry/checkifrunonce.h"
#include "app/entry/singleapplication.h"
#include "app/entry/splashscreen.h"
#include "app/entry/startupsequence.h"
#include "app/entry/startupwindows.h"
#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "foundation/kernel/singleton.h"
#include "foundation/settings/settings.h"
#include "icons/cursordatabase.h"
#include "icons/icondatabase.h"
#include "icons/markerdatabase.h"
#include "icons/pixmapdatabase.h"
#include "widgets/dialogscript.h"

#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>

using namespace Velto::VeltoApp;
using Velto::Global::Enums;
using Velto::IconDB::CursorDatabaseImpl;
using Velto::IconDB::IconDatabase;
using Velto::IconDB::MarkerDatabaseImpl;
using Velto::IconDB::PixmapDatabaseImpl;
using Velto::UIUtil::SplashScreen;
using Velto::VeltoBase::AppEnv;

namespace {

QByteArray sandboxTmp;

QSettings *store()
{
    return Velto::Util::Settings::userSettings();
}

// The lambda keeps its own copy of the list, so the returned test stays valid after the caller's
// list is gone.
FeatureTest featuresOn(const QList<int> &numbers)
{
    return [numbers](int number) { return numbers.contains(number); };
}

// Notes whether the picture databases were still there while the singleton registry was emptied.
class ShutDownProbe : public Velto::Util::SingletonOf<ShutDownProbe>
{
    friend class Velto::Util::SingletonOf<ShutDownProbe>;

public:
    // Static, because the test reads the results after shutDown(), when the instance itself may be
    // gone.
    static bool iconsDuringCleanUp;
    static bool picturesDuringCleanUp;
    void cleanUp() override
    {
        iconsDuringCleanUp = IconDatabase::instance() != nullptr;
        picturesDuringCleanUp = PixmapDatabaseImpl::exists();
    }

private:
    ShutDownProbe() = default;
};
bool ShutDownProbe::iconsDuringCleanUp = false;
bool ShutDownProbe::picturesDuringCleanUp = false;

// A load queue and nothing else.
class QueueOnly : public Velto::DocMan::DocumentServices
{
public:
    QStringList queue;
    // A path already queued is left where it is. With append false, queueing b and then a in front
    // of a waiting q gives a, b, q.
    void queueFile(const QString &path, bool append) override
    {
        if (!queue.contains(path))
            append ? queue.append(path) : queue.prepend(path);
    }
    int queuedFileCount() override { return queue.size(); }
    // An empty queue yields a null string instead of calling takeFirst(), which needs an element.
    QString takeQueuedFile() override { return queue.isEmpty() ? QString() : queue.takeFirst(); }
    Velto::Document::DocumentObj *readNativeDocument(
        const QString &, const QString &, bool, bool, bool) override
    {
        return nullptr;
    }
    bool autoSave(QWidget *) override { return false; }
    bool recoverUnnamedAutoSaves(bool *restored) override
    {
        *restored = false;
        return true;
    }
    bool startUp(bool *shown) override { return recoverUnnamedAutoSaves(shown); }
    void setActiveDocWidgetProvider(Velto::DocMan::ActiveDocWidgetProvider *) override { }
    void loadNextFile() override { }
    void runInitialOpenFileDialog() override { }
};

// The marker database is left alone, as shutDown() leaves it too. Deleting the pixmap database
// lets missingSplashPictureNeverStopsStartUp() create one of its own.
void deleteDatabases()
{
    IconDatabase::destroyInstance();
    PixmapDatabaseImpl::destroyInstance();
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and the order matters here:
// withoutSplashEveryStepStillRuns() needs a user data folder that does not exist yet, and
// newerVersionRefreshesTheUserFolders() needs the one that an earlier start made. A new test that
// calls prepareUserInterface() therefore belongs after the first of these.
class TestStartupSequence : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void iconSetYearTakesTheLatestSet_data();
    void iconSetYearTakesTheLatestSet();
    void forcedIconSizeTakesTheLargest_data();
    void forcedIconSizeTakesTheLargest();
    void styleChoice_data();
    void styleChoice();
    void noStyleAtAllSaysSoAndKeepsTheStyle();
    void translationTriesTheCodesInOrder_data();
    void translationTriesTheCodesInOrder();
    void withoutSplashEveryStepStillRuns();
    void missingSplashPictureNeverStopsStartUp();
    void newerVersionRefreshesTheUserFolders_data();
    void newerVersionRefreshesTheUserFolders();
    void splashShowsEveryStepInOrder();
    void shutDownDeletesDatabasesAfterTheRegistry();

private:
    QStringList m_messages;
    // Has to last as long as the tests, since AppEnv is given its path and the folder is removed
    // with this object.
    QTemporaryDir m_program;
};

void TestStartupSequence::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    Velto::OptionsUI::registerVariableDefs();
    StartupSequence::registerBundles();
    QVERIFY(store());
    QVERIFY(m_program.isValid());
    // The program folder of these starts, with a translation for the language start-up looks for
    // and one for the language the user had before.
    const QString translations = m_program.filePath(QStringLiteral("Translations"));
    QVERIFY(QDir().mkpath(translations));
    for (const char *code : { "en", "de" }) {
        const QString name = QStringLiteral("VeltoMaster_%1.qm").arg(QLatin1String(code));
        QVERIFY(
            QFile::copy(QStringLiteral(VELTO_TEST_DATA_DIR "/startup/") + name, translations + '/' + name));
    }
    AppEnv *environment = AppEnv::instance();
    environment->setUseDefaultProgramFolders(false);
    environment->setMainProgramFolder(m_program.path());
    // Stored so that withoutSplashEveryStepStillRuns() can see it replaced by en_gb.
    store()->setValue(QStringLiteral("LanguageCode"), QStringLiteral("de"));
}

void TestStartupSequence::init()
{
    m_messages.clear();
    // Set again for every test, since withoutSplashEveryStepStillRuns() turns it off in the shared
    // settings.
    store()->setValue(QStringLiteral("ShowSplashScreen"), true);
    setStartupMessageListener([this](const QString &text) { m_messages << text; });
}

void TestStartupSequence::cleanup()
{
    setStartupMessageListener(nullptr);
    SplashScreen::closeSplashScreen();
}

void TestStartupSequence::iconSetYearTakesTheLatestSet_data()
{
    QTest::addColumn<QList<int>>("features");
    QTest::addColumn<int>("year");
    // Feature 188 gives the 2013 set, 189 the 2015 set and 190 the 2018 set; year 0 means that
    // none of them is on.
    QTest::newRow("none") << QList<int>() << 0;
    QTest::newRow("2013") << QList<int> { 188 } << 2013;
    QTest::newRow("2015") << QList<int> { 189 } << 2015;
    QTest::newRow("2013 and 2015") << QList<int> { 188, 189 } << 2015;
    QTest::newRow("all three") << QList<int> { 190, 189, 188 } << 2018;
}

void TestStartupSequence::iconSetYearTakesTheLatestSet()
{
    QFETCH(QList<int>, features);
    QFETCH(int, year);
    QCOMPARE(iconSetYear(featuresOn(features)), year);
}

void TestStartupSequence::forcedIconSizeTakesTheLargest_data()
{
    QTest::addColumn<int>("configured");
    QTest::addColumn<QList<int>>("features");
    QTest::addColumn<int>("size");
    QTest::newRow("configured") << int(Enums::IconSizeHuge) << QList<int>() << int(Enums::IconSizeHuge);
    QTest::newRow("unknown text stays unknown") << -1 << QList<int>() << -1;
    // A size feature overrules the configured value even when it is smaller: 182 turns Huge into
    // Tiny.
    QTest::newRow("16 only") << int(Enums::IconSizeHuge) << QList<int> { 182 } << int(Enums::IconSizeTiny);
    QTest::newRow("24 only") << int(Enums::IconSizeTiny) << QList<int> { 183 } << int(Enums::IconSizeSmall);
    QTest::newRow("32 only") << -1 << QList<int> { 184 } << int(Enums::IconSizeNormal);
    // With several features the largest size wins, whatever is configured: 182 asks for Tiny and
    // 185 for Large, so the result is Large.
    QTest::newRow("16 and 48") << int(Enums::IconSizeSmall) << QList<int> { 185, 182 }
                               << int(Enums::IconSizeLarge);
    QTest::newRow("24 and 32") << int(Enums::IconSizeHuge) << QList<int> { 183, 184 }
                               << int(Enums::IconSizeNormal);
}

void TestStartupSequence::forcedIconSizeTakesTheLargest()
{
    QFETCH(int, configured);
    QFETCH(QList<int>, features);
    QFETCH(int, size);
    QCOMPARE(startupIconSize(configured, featuresOn(features)), size);
}

// Two paths are covered. When the user may choose, the saved name and the style in use decide, and
// an empty name with noneAvailable false is a normal result. When the user may not, the features
// and the toolkit's list decide, and noneAvailable tells that even the standard styles are
// missing.
void TestStartupSequence::styleChoice_data()
{
    QTest::addColumn<bool>("userMayChoose");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("inUse");
    QTest::addColumn<QStringList>("toolkit");
    QTest::addColumn<QList<int>>("features");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("noneAvailable");
    const QStringList linux { "Windows", "Fusion" };
    QTest::newRow("saved toolkit style") << true << "Windows"
                                         << "fusion" << linux << QList<int>() << "Windows" << false;
    // PinkSky is accepted although the toolkit does not list it, whereas KidsStyle two rows down
    // is refused for being absent from the list.
    QTest::newRow("saved sheet style") << true << "PinkSky"
                                       << "fusion" << linux << QList<int>() << "PinkSky" << false;
    // Names are compared with their case: windows does not match Windows, and with no style in use
    // the result is empty.
    QTest::newRow("saved name in another case") << true << "windows"
                                                << "" << linux << QList<int>() << "" << false;
    QTest::newRow("saved kids style not offered") << true << "KidsStyle"
                                                  << "" << linux << QList<int>() << "" << false;
    QTest::newRow("nothing saved: the style in use")
        << true << ""
        << "Fusion" << linux << QList<int>() << "Fusion" << false;
    QTest::newRow("a choice ignores the variant") << true << ""
                                                  << "fusion" << linux << QList<int> { 170 } << "" << false;
    // Features 171 and 170 together give CalmBlue, while 171 and 169 in the next row give PinkSky,
    // even with an empty toolkit list. The saved Windows is ignored.
    QTest::newRow("variant: calm blue") << false << "Windows"
                                        << "" << linux << QList<int> { 171, 170 } << "CalmBlue" << false;
    QTest::newRow("variant: pink sky")
        << false << ""
        << "" << QStringList() << QList<int> { 171, 169 } << "PinkSky" << false;
    // Feature 169 without 171 asks for KidsStyle if the toolkit has it, and otherwise falls
    // through to the standard styles, as in the next row, where Fusion is taken.
    QTest::newRow("variant: kids offered")
        << false << ""
        << "" << QStringList { "KidsStyle", "Fusion" } << QList<int> { 169 } << "KidsStyle" << false;
    QTest::newRow("variant: kids not offered") << false << ""
                                               << "" << linux << QList<int> { 169 } << "Fusion" << false;
    // The standard styles have a ranking of their own: WindowsVista is last in this list and still
    // wins over Windows and WindowsXP.
    QTest::newRow("variant: the toolkit's first standard")
        << false << "CalmBlue"
        << "" << QStringList { "Windows", "WindowsXP", "WindowsVista" } << QList<int>() << "WindowsVista"
        << false;
    QTest::newRow("variant: windows only")
        << false << ""
        << "" << QStringList { "Windows" } << QList<int>() << "Windows" << false;
    // Breeze does not count as a standard style, so nothing is found.
    // noStyleAtAllSaysSoAndKeepsTheStyle() covers the message for this outcome, using an empty
    // list.
    QTest::newRow("variant: none") << false << ""
                                   << "" << QStringList { "Breeze" } << QList<int>() << "" << true;
}

void TestStartupSequence::styleChoice()
{
    QFETCH(bool, userMayChoose);
    QFETCH(QString, saved);
    QFETCH(QString, inUse);
    QFETCH(QStringList, toolkit);
    QFETCH(QList<int>, features);
    QFETCH(QString, chosen);
    QFETCH(bool, noneAvailable);
    const StyleChoice choice = chooseStartupStyle(userMayChoose, saved, inUse, toolkit, featuresOn(features));
    QCOMPARE(choice.name, chosen);
    QCOMPARE(choice.noneAvailable, noneAvailable);
}

void TestStartupSequence::noStyleAtAllSaysSoAndKeepsTheStyle()
{
    QApplication::setStyle(QStringLiteral("Windows"));
    const QString before = QApplication::style()->objectName();
    Velto::UIUtil::DialogScript script;
    // The answer is given beforehand, because the box opens and closes inside applyStartupStyle().
    script.answer(QMessageBox::Ok);
    StartupSequence::applyStartupStyle(QStringList());
    QCOMPARE(script.messageBoxes().size(), 1);
    QCOMPARE(script.messageBoxes().at(0).title, QStringLiteral("Style not found"));
    QCOMPARE(
        script.messageBoxes().at(0).text, QStringLiteral("Failed to find 'WindowsXP' or 'Windows' style."));
    QCOMPARE(QApplication::style()->objectName(), before);
    QVERIFY(qApp->styleSheet().isEmpty());

    // The variant has no style of its own, so the toolkit's first standard style is applied.
    StartupSequence::applyStartupStyle({ QStringLiteral("Windows"), QStringLiteral("Fusion") });
    // Windows is offered first and is already in use, so only a ranking that prefers Fusion can
    // bring this about.
    QCOMPARE(QApplication::style()->objectName().toLower(), QStringLiteral("fusion"));
}

// An entry in the files column is a language code, with :damaged added when the file is to hold
// rubbish. An empty list means that the folder is not made at all.
void TestStartupSequence::translationTriesTheCodesInOrder_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("loaded");
    QTest::newRow("long code first") << QStringList { "en_gb", "en" } << QStringList { "en_gb", "en" }
                                     << "en_gb";
    QTest::newRow("then its language") << QStringList { "en", "de" } << QStringList { "en_gb", "en" } << "en";
    QTest::newRow("a damaged file is passed over")
        << QStringList { "en_gb:damaged", "en" } << QStringList { "en_gb", "en" } << "en";
    QTest::newRow("nothing for these codes") << QStringList { "de" } << QStringList { "en_gb", "en" } << "";
    // Neither a code with a path in it nor an empty code gives a file, although a good en file is
    // there.
    QTest::newRow("a code that leaves the folder")
        << QStringList { "en" } << QStringList { "../x/en", "" } << "";
    QTest::newRow("no folder") << QStringList() << QStringList { "en" } << "";
}

void TestStartupSequence::translationTriesTheCodesInOrder()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, codes);
    QFETCH(QString, loaded);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Translations"));
    if (!files.isEmpty())
        QVERIFY(QDir().mkpath(folder));
    for (const QString &file : qAsConst(files)) {
        // Cuts off the mark, so en_gb:damaged becomes Tool_en_gb.qm.
        const QString target = folder + QStringLiteral("/Tool_%1.qm").arg(file.section(':', 0, 0));
        if (file.endsWith(QLatin1String(":damaged"))) {
            QFile damaged(target);
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            damaged.write("not a translation");
        } else {
            // Each good file is a copy of the English one whatever its code, as the test compares
            // names and not translated text.
            QVERIFY(QFile::copy(QStringLiteral(VELTO_TEST_DATA_DIR "/startup/VeltoMaster_en.qm"), target));
        }
    }
    const QString path = installTranslation(folder, QStringLiteral("Tool"), codes);
    // The returned path has no .qm at its end: for the code en it is the folder followed by
    // Tool_en.
    QCOMPARE(
        path, loaded.isEmpty() ? QString() : QDir(folder).absoluteFilePath(QStringLiteral("Tool_") + loaded));
}

void TestStartupSequence::withoutSplashEveryStepStillRuns()
{
    store()->setValue(QStringLiteral("ShowSplashScreen"), false);
    store()->setValue(QStringLiteral("ShowToolTips"), QStringLiteral("false"));
    const QString dataFolder = QDir::fromNativeSeparators(Velto::Util::userApplicationDataFolder(false));
    QVERIFY(!QDir(dataFolder).exists());
    AppEnv::instance()->setIconSize(Enums::IconSizeLarge);

    StartupSequence::prepareUserInterface(QStringLiteral("(c) Corvane"), Qt::black);

    QVERIFY(!SplashScreen::splashScreen());
    QVERIFY(m_messages.isEmpty());
    QVERIFY(Velto::UIUtil::SingleApplication::singleInstance()->suppressToolTips());
    // Whatever language was stored, the program's own is stored again.
    QCOMPARE(store()->value(QStringLiteral("LanguageCode")).toString(), QStringLiteral("en_gb"));
    // The first run made the user folders of the variant's features (no user profiles here).
    for (const char *folder : { "Templates", "Dictionaries", "Styles", "Phrasebanks" })
        QVERIFY2(QDir(dataFolder).exists(QLatin1String(folder)), folder);
    QVERIFY(!QDir(dataFolder).exists(QStringLiteral("Profiles")));
    // The variant uses the 2015 set, shows idea states and leaves the icon size to the user.
    QVERIFY(IconDatabase::instance());
    // IconSizeLarge, set on AppEnv above, becomes 48 pixels.
    QCOMPARE(IconDatabase::instance()->iconSize(), 48);
    QVERIFY(!IconDatabase::instance()->icon(QStringLiteral("open")).isNull());
    QVERIFY(PixmapDatabaseImpl::exists());
    QVERIFY(MarkerDatabaseImpl::exists());
    // Start-up does not create the cursor database, so the shut-down test has to do that itself.
    QVERIFY(!CursorDatabaseImpl::exists());
    deleteDatabases();
}

void TestStartupSequence::missingSplashPictureNeverStopsStartUp()
{
    // Made before start-up, so that start-up finds this database with a null picture under the
    // splash name instead of loading the real one.
    PixmapDatabaseImpl::create(2015);
    PixmapDatabaseImpl::Instance()->insert(QStringLiteral("veltomaster_splashscreen"), QPixmap());
    // ignoreMessage() also fails the test when the message does not come, so this checks the
    // report as well as hiding it.
    QTest::ignoreMessage(QtDebugMsg, "Start-up: no splash picture \"veltomaster_splashscreen\"");

    StartupSequence::prepareUserInterface(QStringLiteral("(c) Corvane"), Qt::black);

    QVERIFY(!SplashScreen::splashScreen());
    QVERIFY(IconDatabase::instance());
    deleteDatabases();
}

void TestStartupSequence::newerVersionRefreshesTheUserFolders_data()
{
    QTest::addColumn<QString>("lastRun");
    QTest::addColumn<bool>("refreshed");
    QTest::newRow("older minor version") << "5.7.1" << true;
    QTest::newRow("older major version") << "4.9.9" << true;
    QTest::newRow("same version") << "5.8.0002" << false;
}

void TestStartupSequence::newerVersionRefreshesTheUserFolders()
{
    QFETCH(QString, lastRun);
    QFETCH(bool, refreshed);
    // The user data folder exists from the first run; the record is read anew.
    const QDir dataFolder(QDir::fromNativeSeparators(Velto::Util::userApplicationDataFolder(false)));
    QVERIFY(dataFolder.exists());
    // Removed so that its return tells whether the user folders were made again.
    QVERIFY(QDir(dataFolder.filePath(QStringLiteral("Styles"))).removeRecursively());
    store()->setValue(QStringLiteral("SubVersionRun"), lastRun);
    delete Velto::UIUtil::CheckIfRunOnce::instance();

    StartupSequence::prepareUserInterface(QStringLiteral("(c) Corvane"), Qt::black);

    QCOMPARE(dataFolder.exists(QStringLiteral("Styles")), refreshed);
    deleteDatabases();
}

void TestStartupSequence::splashShowsEveryStepInOrder()
{
    // Plainpen's colour: the splash takes the colour it is given.
    StartupSequence::prepareUserInterface(QStringLiteral("(c) Corvane"), Qt::white);

    SplashScreen *splash = SplashScreen::splashScreen();
    QVERIFY(splash);
    QVERIFY(splash->isVisible());
    QVERIFY(!splash->pixmap().isNull());
    QCOMPARE(splash->firstLine(), QStringLiteral("(c) Corvane"));
    QCOMPARE(splash->textColor(), QColor(Qt::white));
    // The messages come translated by the English file, not by the one of the language stored before.
    QCOMPARE(m_messages,
        QStringList(
            { "Setting up printer...", "Setting up fonts...", "Loading the shapes...", "Loading icons..." }));
    QCOMPARE(splash->message(), QStringLiteral("(c) Corvane\nLoading icons..."));

    QueueOnly services;
    services.queue << QStringLiteral("/maps/q.vtd");
    Velto::DocMan::DocumentServices::install(&services);
    QVERIFY(openStartupWindows({ QStringLiteral("/maps/a.vtd"), QStringLiteral("/maps/b.vtd") }));
    // services is a local object, so it is uninstalled before it goes out of scope.
    Velto::DocMan::DocumentServices::install(nullptr);
    // The command line first, then what already waited.
    const QStringList files { "/maps/a.vtd", "/maps/b.vtd", "/maps/q.vtd" };
    // The first four messages are the start-up steps checked above, so the file messages begin at
    // index 4.
    QCOMPARE(m_messages.mid(4),
        QStringList({ "Loading '/maps/a.vtd'...", "Loading '/maps/b.vtd'...", "Loading '/maps/q.vtd'..." }));
    QCOMPARE(services.queue, files);
}

void TestStartupSequence::shutDownDeletesDatabasesAfterTheRegistry()
{
    StartupSequence::prepareUserInterface(QStringLiteral("(c) Corvane"), Qt::black);
    CursorDatabaseImpl::Instance();
    // Creates the probe, so that the registry holds it and calls its cleanUp() during shutDown().
    ShutDownProbe::instance();

    StartupSequence::shutDown();

    // These would be false if the databases were deleted before the registry was emptied.
    QVERIFY(ShutDownProbe::iconsDuringCleanUp);
    QVERIFY(ShutDownProbe::picturesDuringCleanUp);
    QVERIFY(!IconDatabase::instance());
    QVERIFY(!PixmapDatabaseImpl::exists());
    QVERIFY(!CursorDatabaseImpl::exists());
    QVERIFY(MarkerDatabaseImpl::exists());
}

int main(int argc, char **argv)
{
    // Declared first, so that it is destroyed last, after the application and the test object.
    const SettingsSandbox sandbox;
    if (!sandbox.isValid())
        return 1;
    sandboxTmp = sandbox.tmpRoot();
    // Set before the application and the settings exist. The version is what the lastRun rows are
    // measured against: 5.7.1 and 4.9.9 are older than 5.8.0002.
    QCoreApplication::setOrganizationName(QStringLiteral("VeltoOrg"));
    QCoreApplication::setApplicationName(QStringLiteral("VeltoMaster"));
    QCoreApplication::setApplicationVersion(QStringLiteral("5.8.0002"));
    // The tool tip check asks SingleApplication::singleInstance(), so a plain QApplication would
    // not do here.
    Velto::UIUtil::SingleApplication app(QStringLiteral("tst_startupsequence"), argc, argv);
    TestStartupSequence test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startupsequence.moc"
