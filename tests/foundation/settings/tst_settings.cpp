/*
 * Exercises how the settings service chooses its stores and folders among the machine-wide native
 * file, the user's native file and ini files below the program folder. init() gives each test a
 * new directory and points the QSettings paths into it. A test writes the files it needs and only
 * then asks for the service, because the choice depends on what is on disk by then. resetService()
 * closes and deletes the service, so that the next request looks at the files again; cleanup()
 * does this after each test, and some tests do it halfway through.
 */
#include "foundation/settings/installationinfo.h"
#include "foundation/settings/settings.h"
#include "foundation/settingssandbox.h"

#include <QtTest>

using namespace Velto::Util;

// main() passes its address to runSandboxedTest(), and init() puts TMPDIR back to this value
// before each test.
static QByteArray s_tmpRoot;

// Every store of these tests lives in a sandbox folder: the home, XDG and QSettings paths are
// redirected before anything reads them, so the real user's configuration is never touched.
class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void nativeStoresByDefault();
    void userStoreIsPlainIni();
    void installedMachineWideWithIniFolder();
    void machineKeyWithoutInstallFolderIsNotInstalled();
    void installedForCurrentUserOnly();
    void portableDecision_data();
    void portableDecision();
    void globalSettingsForVersion();
    void unusableIniFolderFallsBack();
    void backslashInApplicationName();
    void applicationDataFolder();
    void knownFolders();

private:
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    // The native file name is the application key plus ".conf": the key "VeltoMaster/5.8" contains
    // a slash, so the version becomes the file name inside a VeltoMaster folder.
    QString systemFile(const QString &version = "5.8") const
    {
        return path("system/VeltoOrg/VeltoMaster/" + version + ".conf");
    }
    QString userFile(const QString &version = "5.8") const
    {
        return path("config/VeltoOrg/VeltoMaster/" + version + ".conf");
    }
    static void writeIni(const QString &file, const QVariantMap &values);
    static void resetService();

    std::unique_ptr<QTemporaryDir> m_dir;
};

// QSettings uses the same ini syntax for native files on Unix, so this one helper writes the
// ".conf" stores as well as the ini files.
void TestSettings::writeIni(const QString &file, const QVariantMap &values)
{
    QDir().mkpath(QFileInfo(file).path());
    QSettings s(file, QSettings::IniFormat);
    for (auto it = values.begin(); it != values.end(); ++it)
        s.setValue(it.key(), it.value());
    // Forces the write now, so that status() reports its outcome and the file is on disk before
    // the service looks for it.
    s.sync();
    QCOMPARE(s.status(), QSettings::NoError);
}

// cleanUp() closes the stores, after which the static getters return null, and the delete lets the
// next request build a service that decides afresh. Pointers taken from the service or its stores
// must not be used after this call.
void TestSettings::resetService()
{
    Settings *s = Settings::instanceForProgramFolder(QString());
    s->cleanUp();
    delete s;
}

void TestSettings::init()
{
    // QTemporaryDir creates its folder below TMPDIR, which the previous test left pointing into
    // its own directory. Without this line the new directory would be asked for inside the old
    // one, which is removed as soon as m_dir is replaced.
    qputenv("TMPDIR", s_tmpRoot);
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // setPath() has no effect on QSettings objects that already exist, so the redirection has to
    // come before the test opens its first store.
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, path("system"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path("config"));
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, path("system"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path("config"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(path("data")));
    // Only names the folder and does not create it. knownFolders() relies on this, since it tests
    // the temporary folder both present and absent.
    qputenv("TMPDIR", QFile::encodeName(path("tmp")));
    QDir().mkpath(path("program"));
    // Set again for each test because backslashInApplicationName() changes it.
    QCoreApplication::setApplicationName("VeltoMaster");
    // The stores are named after "5.8" alone, while portableDecision() expects the last part as
    // well: "0002" reads as 2, which gives VersionId(5, 8, 2).
    QCoreApplication::setApplicationVersion("5.8.0002");
}

void TestSettings::cleanup()
{
    resetService();
    // The home folder must still be the sandbox's, because knownFolders() deletes a folder below
    // it.
    const QString home = QDir::homePath();
    QVERIFY2(home.contains("velto-sandbox"), qPrintable(home));
}

void TestSettings::nativeStoresByDefault()
{
    Settings *s = Settings::instanceForProgramFolder(path("program"));
    QVERIFY(!s->isPortable());
    QVERIFY(!s->userSettingsIsIni());
    QVERIFY(Settings::globalSettings());
    QVERIFY(Settings::userSettings());
    QCOMPARE(Settings::userSettings()->fileName(), userFile());
    QCOMPARE(Settings::globalSettings()->fileName(), userFile()); // no machine-wide keys

    Settings::userSettings()->setValue("Sessions/last", "x");
    // Closing the store writes the pending value, so the file is looked for only after this call.
    s->cleanUp();
    QVERIFY(!Settings::globalSettings());
    QVERIFY(!Settings::userSettings());
    QVERIFY(QFileInfo::exists(userFile()));
}

// Lets an independent ini reader open the user's file. The username holds quotes, a percent sign,
// a semicolon, an equals sign and an umlaut; it is not compared, but it must not stop the parser
// from reading the rest.
void TestSettings::userStoreIsPlainIni()
{
    Settings::instanceForProgramFolder(path("program"));
    QSettings *user = Settings::userSettings();
    user->setValue("ShowSplashScreen", true);
    user->setValue("Settings/autosaveintervalsecs/Type", "Int");
    user->setValue("Settings/autosaveintervalsecs/Value", "300");
    user->setValue("Settings/username/Value", QString::fromUtf8("Jörg \"100%\" ; = x"));
    resetService();

    // QSettings puts a key without a group under [General], and writes
    // "Settings/autosaveintervalsecs/Value" as the key "autosaveintervalsecs\Value" in [Settings].
    // The four backslashes here become two in the Python source and one in the Python string.
    // Interpolation is off so that a percent sign is plain text.
    const QString script = QStringLiteral("import configparser,sys\n"
                                          "c=configparser.ConfigParser(interpolation=None)\n"
                                          "c.read_file(open(sys.argv[1],encoding='utf-8'))\n"
                                          "print(c['General']['ShowSplashScreen'])\n"
                                          "print(c['Settings']['autosaveintervalsecs\\\\Value'])\n");
    QProcess python;
    python.start("python3", { "-c", script, userFile() });
    QVERIFY2(python.waitForFinished(30000), "python3 must be installed");
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
        QStringList({ "true", "300" }));
}

void TestSettings::installedMachineWideWithIniFolder()
{
    // Fills the %USERNAME% part of the folder written below, so "users/%USERNAME%/ini" becomes
    // "users/pupil/ini".
    qputenv("USERNAME", "pupil");
    writeIni(systemFile(),
        { { "ProgramInstallFolder", "/opt/velto/./bin/.." },
            { "UserSettingsIniFolderName", path("users/%USERNAME%/ini") } });
    Settings *s = Settings::instanceForProgramFolder(path("program"));
    QVERIFY(!s->isPortable());
    QCOMPARE(Settings::globalSettings()->fileName(), systemFile());
    QVERIFY(s->userSettingsIsIni());
    QCOMPARE(s->userIniPath(), path("users/pupil/ini/Settings_5.8.ini"));
    // Nothing in the test creates this folder, so the service must have made it while choosing the
    // user store.
    QVERIFY(QFileInfo(path("users/pupil/ini")).isDir());
    QCOMPARE(Settings::userSettings()->fileName(), s->userIniPath());
    // The stored path comes back cleaned: "." is dropped and "bin/.." cancels out, which turns
    // "/opt/velto/./bin/.." into "/opt/velto".
    QCOMPARE(InstallationInfo::programInstallFolder(), QStringLiteral("/opt/velto"));
    // InstallationInfo is a singleton of its own that resetService() does not delete, so the test
    // removes it to keep its answer from reaching later tests.
    delete InstallationInfo::instance();

    Settings::userSettings()->setValue("a", 1);
    s->cleanUp();
    QVERIFY(QFileInfo::exists(path("users/pupil/ini/Settings_5.8.ini")));
}

// The machine-wide file holds only "Other", yet its presence is enough to keep the user's
// ProgramInstallFolder from counting, so the ini file makes the program portable. Without a
// machine-wide file the same user key wins, as installedForCurrentUserOnly() shows.
void TestSettings::machineKeyWithoutInstallFolderIsNotInstalled()
{
    writeIni(systemFile(), { { "Other", "1" } });
    writeIni(userFile(), { { "ProgramInstallFolder", "/opt/velto" } });
    writeIni(path("program/Settings/GlobalSettings_5.8.ini"), { { "Portable", "yes" } });
    Settings *s = Settings::instanceForProgramFolder(path("program"));
    QVERIFY(s->isPortable()); // the user's key was not consulted
    QCOMPARE(Settings::globalSettings()->value("Portable").toString(), QStringLiteral("yes"));
}

void TestSettings::installedForCurrentUserOnly()
{
    writeIni(userFile(), { { "ProgramInstallFolder", "/home/x/velto" } });
    writeIni(path("program/Settings/GlobalSettings_5.8.ini"), { { "Portable", "yes" } });
    Settings *s = Settings::instanceForProgramFolder(path("program"));
    QVERIFY(!s->isPortable());
    QCOMPARE(Settings::globalSettings()->fileName(), userFile());
    QCOMPARE(Settings::userSettings()->fileName(), userFile());
    QCOMPARE(Settings::globalSettings()->value("ProgramInstallFolder").toString(),
        QStringLiteral("/home/x/velto"));

    // ignoreMessage() also fails the test if the message never comes, so this line checks that the
    // missing key is reported. The folder then falls back to the one that holds the running
    // program.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("failed to find installation information"));
    Settings::globalSettings()->remove("ProgramInstallFolder");
    QCOMPARE(InstallationInfo::programInstallFolder(), QCoreApplication::applicationDirPath());
    delete InstallationInfo::instance();
}

void TestSettings::portableDecision_data()
{
    QTest::addColumn<QString>("iniName");
    QTest::addColumn<bool>("portable");
    QTest::newRow("this version") << "GlobalSettings_5.8.ini" << true;
    QTest::newRow("older version only") << "GlobalSettings_5.7.ini" << false;
}

void TestSettings::portableDecision()
{
    QFETCH(QString, iniName);
    QFETCH(bool, portable);
    writeIni(path("program/Settings/" + iniName), { { "UserSettingsIniFolderName", "%APPDIRPATH%/none" } });
    Settings *s = Settings::instanceForProgramFolder(path("program"));
    QCOMPARE(s->isPortable(), portable);
    if (portable) {
        QCOMPARE(s->globalIniPath(), path("program/Settings/GlobalSettings_5.8.ini"));
        QCOMPARE(s->settingsFolder(), path("program/Settings"));
        // The ini file name carries only 5.8; the 2 comes from the application version.
        QCOMPARE(s->portableVersion(), VersionId(5, 8, 2));
        QCOMPARE(Settings::globalSettings()->fileName(), s->globalIniPath());
        QVERIFY(s->userSettingsIsIni());
    } else {
        // A default-built VersionId means that the program is not portable.
        QCOMPARE(s->portableVersion(), VersionId());
        QCOMPARE(Settings::globalSettings()->fileName(), userFile());
    }
}

void TestSettings::globalSettingsForVersion()
{
    writeIni(path("program/Settings/GlobalSettings_5.8.ini"), { { "a", "1" } });
    writeIni(path("program/Settings/GlobalSettings_5.7.ini"), { { "old", "ini" } });
    writeIni(path("system/VeltoOrg/VeltoMaster/5.6.conf"), { { "old", "system" } });
    writeIni(userFile("5.5"), { { "old", "user" } });
    Settings::instanceForProgramFolder(path("program"));

    QVERIFY(!Settings::globalSettingsForVersion(VersionId(), true));
    QVERIFY(!Settings::globalSettingsForVersion(VersionId(4, 0, 0), true));
    // The flag selects between the native stores, true for machine-wide and false for the user's.
    // The 5.6 and 5.5 stores both exist, but each is asked for here with the wrong flag and so is
    // not found.
    QVERIFY(!Settings::globalSettingsForVersion(VersionId(5, 6, 0), false));
    QVERIFY(!Settings::globalSettingsForVersion(VersionId(5, 5, 0), true));
    // 5.7.1 finds GlobalSettings_5.7.ini, because the last part of the version plays no role in
    // the file name.
    const QPair<VersionId, bool> cases[]
        = { { VersionId(5, 7, 1), true }, { VersionId(5, 6, 0), true }, { VersionId(5, 5, 0), false } };
    const char *expected[] = { "ini", "system", "user" };
    for (int i = 0; i < 3; ++i) {
        // The caller owns the returned object, unlike the pointer that globalSettings() gives out.
        std::unique_ptr<QSettings> s(Settings::globalSettingsForVersion(cases[i].first, cases[i].second));
        QVERIFY(s);
        QCOMPARE(s->value("old").toString(), QString::fromLatin1(expected[i]));
    }
}

void TestSettings::unusableIniFolderFallsBack()
{
    // A plain file stands where a parent folder would have to be, so creating "blocker/sub" fails
    // whatever rights the test runs with.
    QFile blocker(path("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    writeIni(systemFile(), { { "UserSettingsIniFolderName", path("blocker/sub") } });
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot create the user settings folder"));
    Settings *s = Settings::instanceForProgramFolder(path("program"));
    QVERIFY(!s->userSettingsIsIni());
    QCOMPARE(Settings::userSettings()->fileName(), userFile());
}

void TestSettings::backslashInApplicationName()
{
    QCoreApplication::setApplicationName("Velto\\Master");
    QCOMPARE(Settings::applicationKey(VersionId(5, 8, 0)), QStringLiteral("Velto/Master/5.8"));
    Settings::instanceForProgramFolder(path("program"));
    Settings::userSettings()->setValue("x", 1);
    // The name is read while the store is still open, because resetService() destroys the object
    // behind userSettings().
    const QString file = Settings::userSettings()->fileName();
    resetService();
    QVERIFY(!file.contains('\\'));
    QVERIFY(QFileInfo::exists(file));
    QVERIFY(!userApplicationDataFolder(false).contains('\\'));
}

void TestSettings::applicationDataFolder()
{
    Settings::instanceForProgramFolder(path("program"));
    const QString expected = path("data/VeltoMaster/5.8");
    QVERIFY(!userApplicationDataFolderExists());
    QCOMPARE(userApplicationDataFolder(false), expected);
    QVERIFY(!QFileInfo::exists(expected));
    createUserApplicationDataFolders();
    QVERIFY(userApplicationDataFolderExists());
    QVERIFY(QFileInfo(tempFolder(false)).isDir());
    // Another version changes only the last folder of the path, and asking for it with false
    // creates nothing.
    QCOMPARE(userApplicationDataFolder(false, VersionId(5, 7, 0)), path("data/VeltoMaster/5.7"));
    QVERIFY(!userApplicationDataFolderExists(VersionId(5, 7, 0)));
    // The service has to go before the machine-wide file is written, or it would keep the answers
    // it found without that file.
    resetService();

    // A configured folder counts only when it holds variables; asked to create, it is created.
    writeIni(systemFile(), { { "UserApplicationDataFolderName", path("plain") } });
    QCOMPARE(userApplicationDataFolder(false), expected);
    resetService();
    writeIni(systemFile(), { { "UserApplicationDataFolderName", path("conf/%APPVERSIONMAJOR%") } });
    // The major part of "5.8.0002" is 5, so "conf/%APPVERSIONMAJOR%" becomes "conf/5".
    QCOMPARE(userApplicationDataFolder(true), path("conf/5"));
    QVERIFY(QFileInfo(path("conf/5")).isDir());
}

void TestSettings::knownFolders()
{
    // The system's temporary folder when it exists; otherwise the documents folder's "Temp".
    QVERIFY(QDir().mkpath(path("tmp")));
    // Compared in canonical form, because the directory made by QTemporaryDir may be reached
    // through a symbolic link.
    QCOMPARE(tempFolder(false), QDir(path("tmp")).canonicalPath());
    QVERIFY(QDir(path("tmp")).removeRecursively());
    const QString fallback = QDir::homePath() + "/Documents/Temp";
    // The home folder is not renewed by init(), so a folder left there by other code would spoil
    // the check that false only names the path.
    QDir(fallback).removeRecursively();
    QCOMPARE(tempFolder(false), fallback);
    QVERIFY(!QFileInfo::exists(fallback));
    QCOMPARE(tempFolder(true), fallback);
    QVERIFY(QFileInfo(fallback).isDir());

    QCOMPARE(userDocumentsFolder(), QDir::homePath() + "/Documents");
    QVERIFY(userDesktopFolder().startsWith(QDir::homePath()));
    QVERIFY(userPicturesFolder().startsWith(QDir::homePath()));
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QCoreApplication, TestSettings>(argc, argv, &s_tmpRoot);
}

#include "tst_settings.moc"
