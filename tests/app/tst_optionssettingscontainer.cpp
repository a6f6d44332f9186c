/*
 * Takes the program's options through their whole life: default values, storing, folder switches,
 * change signals and the file written at shut-down. Nearly all of it goes through the single
 * AppEnv instance, so a value set in one case is still there in the next unless it is put back.
 * Setters store a value, the store announces the change, and the signaller turns some of these
 * announcements into typed signals. initTestCase must prepare features, definitions and folder
 * settings before the first instance call, and the shut-down case has to come last.
 */
#include "app/env/appenv.h"
#include "app/folders/veltoinstallationinfo.h"
#include "app/options/optionkeys.h"
#include "app/options/optionssignaller.h"
#include "document/core/autosaveoptions.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/singleton.h"
#include "foundation/settings/passworddigest.h"
#include "foundation/settings/settings.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"
#include "foundation/settings/variablecontainerproxy.h"
#include "foundation/settings/variabledef.h"
#include "widgets/passworddialog.h"

#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QProcess>
#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>

using Velto::FeatureMan::FeatureManager;
using Velto::OptionsUI::OptionsSettingsContainer;
using Velto::OptionsUI::OptionsSignaller;
using Velto::Util::Settings;
using Velto::VeltoBase::AppEnv;

namespace {

QByteArray sandboxTmp;

} // namespace

class TestOptionsSettingsContainer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs the slots in the order of their declaration. This one looks at untouched values
    // and therefore precedes the cases that change options.
    void defaultsByType();
    void catalogueLeavesOutSevenKeys();
    void programFoldersFollowTheirSwitch();
    void userFoldersFollowTheirSwitch();
    void iconSizeKeys();
    void fontsAndTheRunningApplication();
    void guiStyleFallsBackToTheStyleInUse();
    void passwordIsStoredAsDigestOnly();
    void signallerIsSharedAndNeedsSignallingValues();
    void signalsCarryTheStoredValue();
    void quietChangesEmitNothing();
    // Destroys the services that the other cases use, so new cases belong above it.
    void shutDownWritesAFileConfigparserReads();

private:
    // Serves as the installation for the three folders that initTestCase enters in the settings.
    QTemporaryDir m_install;
};

void TestOptionsSettingsContainer::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    QVERIFY(m_install.isValid());
    // Some defaults follow the features, such as autosave, which is compared with feature 34
    // below, so the feature set comes first.
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    Velto::OptionsUI::registerVariableDefs();
    QSettings *user = Settings::userSettings();
    for (const char *key : { "Examples", "Templates", "Styles" }) {
        // Builds the setting's key from the folder name: "Templates" gives TemplatesFolder.
        user->setValue(QLatin1String(key) + QStringLiteral("Folder"), m_install.filePath(QLatin1String(key)));
        QVERIFY(QDir().mkpath(m_install.filePath(QLatin1String(key))));
    }
    // Templates alone gets a language subfolder. Its name is "en" while the language code is
    // "en_gb", so the lookup has to fall back to the part before the underscore.
    QVERIFY(QDir().mkpath(m_install.filePath(QStringLiteral("Templates/en"))));
    user->setValue(QStringLiteral("LanguageCode"), QStringLiteral("en_gb"));
}

void TestOptionsSettingsContainer::defaultsByType()
{
    AppEnv *env = AppEnv::instance();
    QCOMPARE(env->startMaximised(), false);
    QCOMPARE(env->loadStartupFile(), true);
    QCOMPARE(env->mainWindowSize(), QSize(0, 0));
    QCOMPARE(env->mainWindowPos(), QPoint(0, 0));
    QCOMPARE(env->iconSize(), 1);
    QCOMPARE(env->appFont().family(), QStringLiteral("Arial"));
    QCOMPARE(env->appFont().pointSize(), 10);
    QCOMPARE(env->autoSaveIntervalSecs(), 120);
    // The default is not a constant; it equals the state of the feature.
    QCOMPARE(env->autoSaveFiles(), FeatureManager::isFeatureEnabled(34));
    QCOMPARE(env->enableStickyIdeas(), true);
    QCOMPARE(env->enableCreateLinkedIdeas(), true);
    QCOMPARE(env->protectToolsOptions(), false);
    QCOMPARE(env->userProfilesFolder(), QString());
    // The autosave options are the document model's own definitions.
    QCOMPARE(Velto::OptionsUI::optionDef(Velto::OptionsUI::Option::AutoSaveFiles).name(),
        QStringLiteral("autosavefiles"));
    QCOMPARE(
        Velto::OptionsUI::optionDef(Velto::OptionsUI::Option::IconPreviewFileSizeLimit).containerId(), 4);
}

void TestOptionsSettingsContainer::catalogueLeavesOutSevenKeys()
{
    using Velto::Util::VariableDefCatalogue;
    AppEnv *env = AppEnv::instance();
    // These seven are known to the environment's own table but missing from the shared catalogue,
    // and both halves are checked for every key.
    for (const char *key : { "autosavefoldername", "autosavetofolder", "dictionariesfolder",
             "enablecreatelinkedideas", "enablezoteroviewer", "textfieldfont", "userexamplesfolder" }) {
        QVERIFY2(!VariableDefCatalogue::contains(QLatin1String(key)), key);
        // The qualified name picks the table of the proxy base class and bypasses an override or a
        // hiding name in AppEnv.
        QVERIFY2(env->Velto::UIUtil::SettingsVariableContainerProxy::definitionTable()->contains(
                     QLatin1String(key)),
            key);
    }
    QVERIFY(VariableDefCatalogue::contains(QStringLiteral("startmaximised")));
    QVERIFY(VariableDefCatalogue::contains(QStringLiteral("iconpreviewfilesizelimit")));
    // Folder settings of the installation stay out of the settings' XML form.
    QVERIFY(!VariableDefCatalogue::definition(QStringLiteral("mainprogramfolder")).exportFlag());
    QVERIFY(VariableDefCatalogue::definition(QStringLiteral("userdocumentsfolder")).exportFlag());
    // The autosave options have one declaration, whichever side enters it last.
    Velto::DocLib::AutoSaveOptions::registerDefinitions();
    for (const char *key : { "autosavefiles", "autosaveintervalsecs" }) {
        QVERIFY2(VariableDefCatalogue::definition(QLatin1String(key)).exportFlag(), key);
        // Registering a second time must leave the export flag and container 7 as they were.
        QCOMPARE(VariableDefCatalogue::definition(QLatin1String(key)).containerId(), 7);
    }
    // Compares addresses: both sides must return the same definition object, not two equal ones.
    QCOMPARE(&Velto::OptionsUI::optionDef(Velto::OptionsUI::Option::AutoSaveIntervalSecs),
        &Velto::DocLib::AutoSaveOptions::autoSaveIntervalSecsDef());
}

void TestOptionsSettingsContainer::programFoldersFollowTheirSwitch()
{
    AppEnv *env = AppEnv::instance();
    const QString templates = m_install.filePath(QStringLiteral("Templates"));
    env->setUseDefaultProgramFolders(true);
    // The switch wins over the language folder, which is only the stored default.
    QCOMPARE(env->programTemplatesFolder(), templates);
    QCOMPARE(env->programStylesFolder(), m_install.filePath(QStringLiteral("Styles")));
    // Empty even though ExamplesFolder is set and its folder exists; it stays empty with the
    // switch off as well.
    QCOMPARE(env->examplesFolder(), QString());
    QCOMPARE(env->mainProgramFolder(), env->defaultProgramFolder());
    QCOMPARE(env->shapesFolder(), Velto::VeltoUtil::VeltoInstallationInfo::shapesFolder());

    env->setUseDefaultProgramFolders(false);
    // With the switch off the stored default shows: the language folder, with its trailing slash.
    QCOMPARE(env->programTemplatesFolder(), templates + QStringLiteral("/en/"));
    QCOMPARE(env->examplesFolder(), QString());
    env->setShapesFolder(QStringLiteral("/my/shapes/"));
    // The path comes back as it was given, trailing slash included, unlike the installation paths,
    // which are normalised.
    QCOMPARE(env->shapesFolder(), QStringLiteral("/my/shapes/"));
    QCOMPARE(env->value(QStringLiteral("shapesfolder")).toString(), QStringLiteral("/my/shapes/"));
    // Later cases share the instance, so the switch goes back on.
    env->setUseDefaultProgramFolders(true);
}

void TestOptionsSettingsContainer::userFoldersFollowTheirSwitch()
{
    AppEnv *env = AppEnv::instance();
    // The setter stores the path while the switch is on, but the getter keeps answering with the
    // default folder. The stored path appears once the switch is off.
    env->setUserStylesFolder(QStringLiteral("/mine/styles"));
    QCOMPARE(
        env->userStylesFolder(), Velto::Util::userApplicationDataFolder(false) + QStringLiteral("/Styles"));
    QCOMPARE(env->tempFilesFolder(), Velto::Util::tempFolder(false));
    env->setUseDefaultUserFolders(false);
    QCOMPARE(env->userStylesFolder(), QStringLiteral("/mine/styles"));
    // The profiles folder has no switch.
    env->setUserProfilesFolder(QStringLiteral("/p"));
    env->setUseDefaultUserFolders(true);
    // Set with the switch off and read with it on: the value is the same either way.
    QCOMPARE(env->userProfilesFolder(), QStringLiteral("/p"));
}

void TestOptionsSettingsContainer::iconSizeKeys()
{
    AppEnv *env = AppEnv::instance();
    env->setIconSize(7);
    // Sizes are stored as words. 7 has no word, so an empty string is stored, and that reads back
    // as -1.
    QCOMPARE(env->value(QStringLiteral("iconsize")).toString(), QString());
    QCOMPARE(env->iconSize(), -1);
    env->restoreDefaults();
    QCOMPARE(env->iconSize(), 1);
    env->setIconSize(4);
    QCOMPARE(env->value(QStringLiteral("iconsize")).toString(), QStringLiteral("huge"));
    // Written past the setter, so the word is stored as it stands. No size matches "Large" in this
    // spelling, hence -1 again.
    env->setValue(Velto::OptionsUI::optionDef(Velto::OptionsUI::Option::IconSize), QStringLiteral("Large"));
    QCOMPARE(env->iconSize(), -1);
    env->restoreDefaults();
}

void TestOptionsSettingsContainer::fontsAndTheRunningApplication()
{
    AppEnv *env = AppEnv::instance();
    // The application font belongs to the whole process; it is kept here to be put back at the
    // end.
    const QFont before = QApplication::font();
    QFont custom(QStringLiteral("Liberation Serif"), 17);
    env->setUseAppFont(false);
    // With the switch off the font is stored and the running application keeps its own.
    env->setAppFont(custom);
    QCOMPARE(QApplication::font(), before);
    QCOMPARE(env->appFont().pointSize(), 17);
    // Turning the switch on applies the font stored earlier, without another setAppFont.
    env->setUseAppFont(true);
    QCOMPARE(QApplication::font().pointSize(), 17);
    env->setUseAppFont(false);
    // Turning it off does not bring the former font back, which is why the case restores it by
    // hand.
    QCOMPARE(QApplication::font().pointSize(), 17);
    QApplication::setFont(before);
}

void TestOptionsSettingsContainer::guiStyleFallsBackToTheStyleInUse()
{
    AppEnv *env = AppEnv::instance();
    // The CalmBlue default depends on this feature; without it the default is left unchecked.
    if (FeatureManager::isFeatureEnabled(170)) {
        QCOMPARE(env->guiStyle(), QStringLiteral("CalmBlue"));
    }
    env->setGuiStyle(QString());
    // An empty stored name is answered with the name of the style in use.
    QCOMPARE(env->guiStyle(), QApplication::style()->objectName());
    env->setGuiStyle(QStringLiteral("Fusion"));
    QCOMPARE(env->guiStyle(), QStringLiteral("Fusion"));
    env->restoreDefaults();
}

void TestOptionsSettingsContainer::passwordIsStoredAsDigestOnly()
{
    AppEnv *env = AppEnv::instance();
    QSignalSpy changed(env->signaller(), &OptionsSignaller::passwordChanged);
    env->setPassword(QStringLiteral("Teacher's secret"));
    // The getter returns the digest; the plain text cannot be had back and is checked through
    // matches, which respects upper and lower case.
    const QString stored = env->password();
    QVERIFY(!stored.contains(QStringLiteral("secret")));
    QVERIFY(Velto::Util::PasswordDigest::matches(stored, QStringLiteral("Teacher's secret")));
    QVERIFY(!Velto::Util::PasswordDigest::matches(stored, QStringLiteral("teacher's secret")));
    QCOMPARE(changed.count(), 1);
    // The signal hands on the digest as well, so receivers do not see the password itself.
    QCOMPARE(changed.at(0).at(0).toString(), stored);
    env->setPassword(QString());
    // An empty password is stored as an empty string, not as the digest of one.
    QCOMPARE(env->password(), QString());
}

void TestOptionsSettingsContainer::signallerIsSharedAndNeedsSignallingValues()
{
    AppEnv *env = AppEnv::instance();
    OptionsSignaller *signaller = env->signaller();
    QVERIFY(signaller);
    QCOMPARE(env->signaller(), signaller);
    QCOMPARE(signaller->objectName(), QStringLiteral("optionssignaller"));
    // As a child of the environment the signaller is deleted with it, so callers must not delete
    // it.
    QCOMPARE(signaller->parent(), static_cast<QObject *>(env));

    Velto::Util::VariableContainerProxy plain;
    // A plain proxy has no change signals to listen to, so the container on top of it offers no
    // signaller.
    OptionsSettingsContainer page(&plain, nullptr);
    QVERIFY(!page.signaller());
}

void TestOptionsSettingsContainer::signalsCarryTheStoredValue()
{
    AppEnv *env = AppEnv::instance();
    OptionsSignaller *signaller = env->signaller();
    // The spies are attached before the changes, since they record just what is emitted from then
    // on.
    QSignalSpy size(signaller, &OptionsSignaller::buttonSizeChanged);
    QSignalSpy sticky(signaller, &OptionsSignaller::enableStickyIdeasChanged);
    QSignalSpy textFont(signaller, &OptionsSignaller::textFieldFontChanged);
    QSignalSpy templates(signaller, &OptionsSignaller::programTemplatesFolderChanged);
    QSignalSpy autosave(signaller, &OptionsSignaller::autoSaveEnabledChanged);

    env->setIconSize(3);
    QCOMPARE(size.count(), 1);
    QCOMPARE(size.at(0).at(0).toInt(), 3);
    env->setEnableStickyIdeas(false);
    QCOMPARE(sticky.count(), 1);
    QCOMPARE(sticky.at(0).at(0).toBool(), false);
    env->setTextFieldFont(QFont(QStringLiteral("Liberation Mono"), 13));
    QCOMPARE(textFont.count(), 1);
    QCOMPARE(textFont.at(0).at(0).value<QFont>().pointSize(), 13);
    env->setProgramTemplatesFolder(QStringLiteral("/t/"));
    QCOMPARE(templates.at(0).at(0).toString(), QStringLiteral("/t/"));
    env->setAutoSaveFiles(false);
    QCOMPARE(autosave.at(0).at(0).toBool(), false);
    // Puts the changed values back; restoreDefaults at the end covers the font, folder and icon
    // size.
    env->setAutoSaveFiles(true);
    env->setEnableStickyIdeas(true);
    env->restoreDefaults();
}

void TestOptionsSettingsContainer::quietChangesEmitNothing()
{
    AppEnv *env = AppEnv::instance();
    OptionsSignaller *signaller = env->signaller();
    QSignalSpy anything(env, qOverload<int, const QString &>(&AppEnv::variableChanged));
    QSignalSpy size(signaller, &OptionsSignaller::buttonSizeChanged);
    // Storing the value already held must not be announced. Of the three changes here only the
    // step to 2 reaches buttonSizeChanged, so its count ends at 1.
    env->setIconSize(env->iconSize());
    env->setValue(Velto::OptionsUI::optionDef(Velto::OptionsUI::Option::IconPreviewFileSizeLimit), 99);
    env->setIconSize(2);
    // The icon size goes from 2 back to 1 in restoreDefaults, yet the number of announcements must
    // not grow: restoring is silent, and listeners have to be refreshed by other means.
    const int before = anything.count();
    env->restoreDefaults();
    QCOMPARE(anything.count(), before);
    QCOMPARE(size.count(), 1);
    // The container-4 key was announced by the store, but not by the signaller.
    signaller->handleVariableChanged(4, QStringLiteral("iconpreviewfilesizelimit"));
    // Container 7 is one the signaller does react to, but this key has no signal of its own, so
    // the call passes without effect.
    signaller->handleVariableChanged(7, QStringLiteral("initialcanvaswidth"));
    QCOMPARE(size.count(), 1);
}

void TestOptionsSettingsContainer::shutDownWritesAFileConfigparserReads()
{
    AppEnv *env = AppEnv::instance();
    // Percent, semicolon, brackets, quotes, "=" and "#" all have a meaning in INI files, and a
    // wrongly escaped one would cut the value or break the parser.
    env->setLastTipViewed(QStringLiteral("100% sure; [tip] = \"yes\" # not a comment"));
    env->setMainWindowSize(QSize(800, 600));
    env->setMainWindowPos(QPoint(-5, 7));
    env->setAppFont(QFont(QStringLiteral("Liberation Sans"), 11));
    env->setPassword(QStringLiteral("pw"));
    // Adds non-ASCII letters and a tab, which the parser must get past while it reads the file as
    // UTF-8.
    env->setAutoSaveFolderName(QString::fromUtf8("/tmp/Übungen\tneu"));
    env->addRecentFile(QStringLiteral("/docs/a=b.vtd"));
    env->addFavouriteFolder(QStringLiteral("/art"), QStringLiteral("Art"));
    // Taken before the shut-down, which destroys the settings object that knows the name.
    const QString file = Settings::userSettings()->fileName();

    // Writes the file to disk; the environment pointer above is dangling from here on.
    Velto::Util::Singleton::destroyAll();

    QVERIFY(QFileInfo::exists(file));
    // Interpolation is off because "100%" would otherwise raise an error, and optionxform keeps
    // the case of keys such as File01. QSettings writes a slash inside a key as a backslash, so
    // the doubled escapes end up as lasttipviewed\Value. A missing section or key raises an
    // exception.
    const QString script = QStringLiteral("import configparser, sys\n"
                                          "p = configparser.ConfigParser(interpolation=None)\n"
                                          "p.optionxform = str\n"
                                          "p.read(sys.argv[1], encoding='utf-8')\n"
                                          "print(p['Settings']['lasttipviewed\\\\Value'])\n"
                                          "print(p['Settings']['mainwindowsize\\\\Value'])\n"
                                          "print(p['RecentFiles']['File01'])\n"
                                          "print(p['FavouriteClipart']['Title1'])\n");
    QProcess python;
    python.start(QStringLiteral("python3"), { QStringLiteral("-c"), script, file });
    // False when python3 cannot be started or takes longer than 30 seconds.
    QVERIFY(python.waitForFinished(30000));
    const QByteArray errors = python.readAllStandardError();
    // A parser exception gives a non-zero exit code, and its traceback becomes the failure
    // message.
    QVERIFY2(python.exitCode() == 0, errors.constData());
    const QList<QByteArray> lines = python.readAllStandardOutput().split('\n');
    // The last line break adds an empty fifth piece, so the test asks for at least four.
    QVERIFY(lines.size() >= 4);
    // Values with special characters may come back quoted or escaped, since configparser does not
    // undo the QSettings notation; a search for a plain part avoids depending on it. "Art" needs
    // no escaping and is compared whole.
    QVERIFY2(lines.at(0).contains("100% sure"), lines.at(0).constData());
    QVERIFY2(lines.at(1).contains("800"), lines.at(1).constData());
    QVERIFY2(lines.at(2).contains("a=b.vtd"), lines.at(2).constData());
    QCOMPARE(lines.at(3), QByteArray("Art"));
}

// Fonts and styles are part of the options, so the cases run under a QApplication.
int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestOptionsSettingsContainer>(argc, argv, &sandboxTmp);
}

#include "tst_optionssettingscontainer.moc"
