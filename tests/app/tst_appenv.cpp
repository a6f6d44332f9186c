/*
 * Checks how AppEnv keeps recent files, favourite folders, language folders and module containers,
 * both in memory and in the settings store. The usual path is to change the environment, save it,
 * delete it and let a new instance read the store again, which shows what was really kept. Because
 * the instance is shared and replaced along the way, a pointer taken before reopening must not be
 * used afterwards. Some tests write to the store directly to feed the environment incomplete or
 * excessive data.
 */
#include "app/env/appenv.h"
#include "app/env/recentfilesjumplist.h"
#include "document/core/docregistrysingleton.h"
#include "foundation/features/featuremanager.h"
#include "foundation/settings/settings.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"
#include "foundation/settings/variablecontainerproxy.h"

#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QDomDocument>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using Velto::FeatureMan::FeatureManager;
using Velto::Util::Settings;
using Velto::VeltoBase::AppEnv;

namespace {

QByteArray sandboxTmp;

// Records what would go to the system's jump list. The record is kept outside the object because
// setJumpList() takes the object over as a unique_ptr, while the test still has to read the calls.
struct RecordingJumpList : Velto::VeltoBase::RecentFilesJumpList
{
    explicit RecordingJumpList(QList<QStringList> *calls)
        : calls(calls)
    { }
    void setRecentFiles(const QStringList &files) override { calls->append(files); }
    QList<QStringList> *calls;
};

// A module's container, for the registry.
class ModuleContainer : public Velto::UIUtil::SettingsContainer
{
public:
    using Velto::UIUtil::SettingsContainer::SettingsContainer;
};

// Looks at the store itself, not at the environment, and so shows what a save or clear really left
// there. The group must be closed again: the QSettings object is shared, and an open group would
// prefix the keys of later calls.
QStringList storedRecentKeys()
{
    QSettings *user = Settings::userSettings();
    user->beginGroup(QStringLiteral("RecentFiles"));
    QStringList keys = user->childKeys();
    user->endGroup();
    return keys;
}

// A fresh environment that reads everything from the settings store again.
AppEnv *reopenedEnvironment()
{
    // Deleting the instance makes the next instance() call build a new one. Pointers to the old
    // environment are invalid from here on, so callers take the returned pointer or ask for the
    // instance again.
    delete AppEnv::instance();
    return AppEnv::instance();
}

} // namespace

class TestAppEnv : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void recentFilesKeepTheNewestThirty();
    void removedRecentFilesStayRemoved();
    void clearingEmptiesTheStoredGroup();
    void jumpListGetsFiveFilesOnlyWhenTheListChanged();
    void restoringRecentFilesKeepsTheirOrder();
    void hostileStoredRecentFilesAreBounded();
    void favouritesLoadInPairsAndStopAtAGap();
    void favouritesXmlRoundTrip();
    void allowGUISelectFollowsFeatureOrSetting();
    void autosaveCopyDeletedUnlessKeptInTheFolder();
    void localizedFoldersTryEachLanguageCode();
    void modulesReachTheirContainersThroughTheRegistry();
    void storeChangesAreForwarded();

private:
    QTemporaryDir m_install;
};

void TestAppEnv::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    QVERIFY(m_install.isValid());
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    // The installation's documentation lives in the fixture folder.
    Settings::userSettings()->setValue(
        QStringLiteral("DocumentationFolder"), m_install.filePath(QStringLiteral("Documentation")));
    // The folders are uneven on purpose: en_gb has a manual but no tips, en has both, and there is
    // no animations folder. localizedFoldersTryEachLanguageCode() thereby meets a direct hit, a
    // fallback and a miss.
    for (const char *path :
        { "Documentation/en_gb/Manual", "Documentation/en/Manual", "Documentation/en/Tips" })
        QVERIFY(QDir().mkpath(m_install.filePath(QLatin1String(path))));
}

void TestAppEnv::init()
{
    QSettings *user = Settings::userSettings();
    // The stored groups are removed before the environment is reopened, so that the new instance
    // starts without recent files or favourites from the previous test.
    user->remove(QStringLiteral("RecentFiles"));
    user->remove(QStringLiteral("FavouriteClipart"));
    user->remove(QStringLiteral("AllowGUISelect"));
    reopenedEnvironment();
}

void TestAppEnv::recentFilesKeepTheNewestThirty()
{
    AppEnv *env = AppEnv::instance();
    // One more than the limit. With the newest first, 31.vtd leads the list, 2.vtd ends it and
    // 1.vtd has dropped out.
    for (int i = 1; i <= 31; ++i)
        env->addRecentFile(QStringLiteral("/docs/%1.vtd").arg(i));
    QStringList files = env->recentFiles();
    QCOMPARE(files.size(), 30);
    QCOMPARE(files.first(), QStringLiteral("/docs/31.vtd"));
    QCOMPARE(files.last(), QStringLiteral("/docs/2.vtd"));

    // This file is already in the list, so it moves to the front instead of being added twice, and
    // the size stays 30.
    env->addRecentFile(QStringLiteral("/docs/10.vtd"));
    files = env->recentFiles();
    QCOMPARE(files.size(), 30);
    QCOMPARE(files.first(), QStringLiteral("/docs/10.vtd"));
    QCOMPARE(files.count(QStringLiteral("/docs/10.vtd")), 1);

    env->saveRecentFiles();
    // The keys are numbered from File01 in list order, so File01 holds the newest file.
    QCOMPARE(storedRecentKeys().size(), 30);
    QCOMPARE(Settings::userSettings()->value(QStringLiteral("RecentFiles/File01")).toString(),
        QStringLiteral("/docs/10.vtd"));
    QCOMPARE(reopenedEnvironment()->recentFiles(), files);
}

void TestAppEnv::removedRecentFilesStayRemoved()
{
    AppEnv *env = AppEnv::instance();
    for (const char *file : { "/a.vtd", "/b.vtd", "/c.vtd" })
        env->addRecentFile(QLatin1String(file));
    env->saveRecentFiles();

    env = reopenedEnvironment();
    env->removeRecentFile(QStringLiteral("/b.vtd"));
    env->removeRecentFile(QStringLiteral("/a.vtd"));
    env->saveRecentFiles();
    // Three keys were stored before. Saving one remaining file must delete File02 and File03 and
    // not merely rewrite File01, or the removed files would return on the next start.
    QCOMPARE(storedRecentKeys(), QStringList { "File01" });
    QCOMPARE(reopenedEnvironment()->recentFiles(), QStringList { "/c.vtd" });

    // Removing the last one leaves an empty list, which must not be read back from the store.
    env = AppEnv::instance();
    env->removeRecentFile(QStringLiteral("/c.vtd"));
    env->saveRecentFiles();
    QVERIFY(env->recentFiles().isEmpty());
    QVERIFY(reopenedEnvironment()->recentFiles().isEmpty());
}

void TestAppEnv::clearingEmptiesTheStoredGroup()
{
    AppEnv *env = AppEnv::instance();
    env->addRecentFile(QStringLiteral("/a.vtd"));
    env->saveRecentFiles();
    env->clearRecentFiles();
    // The store is already empty before any save, so clearing acts on it at once. The save that
    // follows must not write the old list back.
    QVERIFY(storedRecentKeys().isEmpty());
    env->saveRecentFiles();
    QVERIFY(storedRecentKeys().isEmpty());
}

void TestAppEnv::jumpListGetsFiveFilesOnlyWhenTheListChanged()
{
    QList<QStringList> calls;
    AppEnv *env = AppEnv::instance();
    env->setJumpList(std::make_unique<RecordingJumpList>(&calls));
    // Seven files are added but only the first save reports them, cut to the five newest: f7 down
    // to f3. The second save finds nothing changed and makes no call.
    for (int i = 1; i <= 7; ++i)
        env->addRecentFile(QStringLiteral("/f%1.vtd").arg(i));
    env->saveRecentFiles();
    env->saveRecentFiles();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.at(0), (QStringList { "/f7.vtd", "/f6.vtd", "/f5.vtd", "/f4.vtd", "/f3.vtd" }));

    // Clearing counts as a change too, so the next save passes on an empty list and the system's
    // entries can disappear.
    env->clearRecentFiles();
    env->saveRecentFiles();
    QCOMPARE(calls.size(), 2);
    QVERIFY(calls.at(1).isEmpty());
}

void TestAppEnv::restoringRecentFilesKeepsTheirOrder()
{
    AppEnv *env = AppEnv::instance();
    for (const char *file : { "/old.vtd", "/mid & \"x\".vtd", "/new.vtd" })
        env->addRecentFile(QLatin1String(file));
    const QString xml = env->recentFilesXml();
    QVERIFY(xml.contains(QStringLiteral("<RecentFile name=\"/mid &amp; &quot;x&quot;.vtd\" />\n")));

    QDomDocument document;
    // recentFilesXml() yields elements without a common root, so a wrapper is needed to make a
    // well-formed document.
    QVERIFY(document.setContent(QStringLiteral("<Settings>") + xml + QStringLiteral("</Settings>")));
    env->clearRecentFiles();
    // A null document is refused with false and leaves the list as it is.
    QVERIFY(!env->restoreRecentFiles(nullptr));
    QVERIFY(env->recentFiles().isEmpty());
    QVERIFY(env->restoreRecentFiles(&document));
    // Since addRecentFile() puts each file in front, simply adding the files in list order would
    // turn the list round. The restored list must again begin with the newest.
    QCOMPARE(env->recentFiles(), (QStringList { "/new.vtd", "/mid & \"x\".vtd", "/old.vtd" }));
}

void TestAppEnv::hostileStoredRecentFilesAreBounded()
{
    QSettings *user = Settings::userSettings();
    // Writes 40 entries with repeated names: i % 35 gives /s1.vtd for entry 1 and again for entry
    // 36. File03 is emptied below, so the first 30 keys yield just 29 usable names, and the
    // expected 30 are reached only by reading on to File31.
    for (int i = 1; i <= 40; ++i)
        user->setValue(QStringLiteral("RecentFiles/File%1").arg(i, 2, 10, QLatin1Char('0')),
            QStringLiteral("/s%1.vtd").arg(i % 35));
    user->setValue(QStringLiteral("RecentFiles/File03"), QString());
    const QStringList files = reopenedEnvironment()->recentFiles();
    QCOMPARE(files.size(), 30);
    QCOMPARE(files.first(), QStringLiteral("/s1.vtd"));
    QCOMPARE(files.count(QStringLiteral("/s1.vtd")), 1);
    QVERIFY(!files.contains(QString()));
}

void TestAppEnv::favouritesLoadInPairsAndStopAtAGap()
{
    QSettings *user = Settings::userSettings();
    user->setValue(QStringLiteral("FavouriteClipart/Folder1"), QStringLiteral("/art/animals"));
    user->setValue(QStringLiteral("FavouriteClipart/Title1"), QStringLiteral("Animals"));
    // Folder2 has no title, so loading ends here, and the complete third pair after the gap is
    // ignored.
    user->setValue(QStringLiteral("FavouriteClipart/Folder2"), QStringLiteral("/art/plants"));
    user->setValue(QStringLiteral("FavouriteClipart/Folder3"), QStringLiteral("/art/maps"));
    user->setValue(QStringLiteral("FavouriteClipart/Title3"), QStringLiteral("Maps"));
    AppEnv *env = reopenedEnvironment();
    QCOMPARE(env->favouriteFolders(), QStringList { "/art/animals" });
    QCOMPARE(env->favouriteTitles(), QStringList { "Animals" });

    // A favourite needs both a folder and a title. This call and the next are ignored; only "Sea"
    // joins "Animals".
    env->addFavouriteFolder(QStringLiteral("/art/empty"), QString());
    env->addFavouriteFolder(QString(), QStringLiteral("No folder"));
    env->addFavouriteFolder(QStringLiteral("/art/sea"), QStringLiteral("Sea"));
    env->saveFavouriteFolders();
    user->beginGroup(QStringLiteral("FavouriteClipart"));
    QStringList keys = user->childKeys();
    user->endGroup();
    // The order of childKeys() is not relied on. The four keys also show that the old third pair
    // is gone from the store.
    keys.sort();
    QCOMPARE(keys, (QStringList { "Folder1", "Folder2", "Title1", "Title2" }));

    env->clearFavouriteFolders();
    QVERIFY(!user->childGroups().contains(QStringLiteral("FavouriteClipart")));
}

void TestAppEnv::favouritesXmlRoundTrip()
{
    AppEnv *env = AppEnv::instance();
    env->addFavouriteFolder(QStringLiteral("/art/<a>"), QStringLiteral("A & B"));
    env->addFavouriteFolder(QStringLiteral("/art/c"), QStringLiteral("C"));
    const QString xml = env->favouriteFoldersXml();
    QVERIFY(xml.startsWith(
        QStringLiteral("<FavouriteClipartFolder name=\"/art/&lt;a&gt;\" title=\"A &amp; B\" />\n")));

    QDomDocument document;
    // The added element has no title and must be skipped during the restore.
    QVERIFY(document.setContent(
        QStringLiteral("<S>") + xml + QStringLiteral("<FavouriteClipartFolder name=\"/x\" /></S>")));
    QVERIFY(!env->restoreFavouriteFolders(nullptr));
    // The list was not cleared beforehand, yet two favourites are expected and not four, so a
    // restore replaces the list instead of adding to it.
    QVERIFY(env->restoreFavouriteFolders(&document));
    QCOMPARE(env->favouriteFolders(), (QStringList { "/art/<a>", "/art/c" }));
    QCOMPARE(env->favouriteTitles(), (QStringList { "A & B", "C" }));
}

void TestAppEnv::allowGUISelectFollowsFeatureOrSetting()
{
    AppEnv *env = AppEnv::instance();
    QSettings *user = Settings::userSettings();
    // With the setting off, the feature alone decides; with it on, the answer is true whatever the
    // feature says. The same instance sees both values, so the setting is not cached.
    user->setValue(QStringLiteral("AllowGUISelect"), false);
    QCOMPARE(env->allowGUISelect(), FeatureManager::isFeatureEnabled(200));
    user->setValue(QStringLiteral("AllowGUISelect"), true);
    QVERIFY(env->allowGUISelect());
}

void TestAppEnv::autosaveCopyDeletedUnlessKeptInTheFolder()
{
    // A precondition: the test relies on this feature being enabled in the variant created by
    // initTestCase().
    QVERIFY(FeatureManager::isFeatureEnabled(34));
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("autosave.vtd"));
    auto makeCopy = [&copy] {
        QFile file(copy);
        return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
    };
    AppEnv *env = AppEnv::instance();
    auto *registry = Velto::DocLib::DocRegistrySingleton::instance();

    env->setAutoSaveToFolder(false);
    QVERIFY(makeCopy());
    // Emitted by hand in place of a document being closed. The environment listens to the registry
    // and deletes the copy unless autosaving to a folder is switched on.
    emit registry->docUnregistered(copy);
    QVERIFY(!QFile::exists(copy));

    env->setAutoSaveToFolder(true);
    QVERIFY(makeCopy());
    emit registry->docUnregistered(copy);
    QVERIFY(QFile::exists(copy));
    // An empty path must be accepted quietly, as there is no file to delete.
    emit registry->docUnregistered(QString());
    env->setAutoSaveToFolder(false);
}

void TestAppEnv::localizedFoldersTryEachLanguageCode()
{
    AppEnv *env = AppEnv::instance();
    const QString docs = m_install.filePath(QStringLiteral("Documentation"));
    bool found = false;

    env->setLanguageCode(QStringLiteral("en_gb"));
    // The manual is found under en_gb itself. The tips exist only under en, so the shorter code is
    // tried next. Animations exist nowhere, which gives the base folder without a trailing slash
    // and sets found to false.
    QCOMPARE(env->defaultDocumentationFolder(&found), docs + QStringLiteral("/en_gb/Manual/"));
    QVERIFY(found);
    QCOMPARE(env->defaultTipsFolder(&found), docs + QStringLiteral("/en/Tips/"));
    QVERIFY(found);
    QCOMPARE(env->defaultAnimationsFolder(&found), docs);
    QVERIFY(!found);

    env->setLanguageCode(QStringLiteral("de"));
    QCOMPARE(env->defaultDocumentationFolder(&found), docs + QStringLiteral("/en/Manual/"));
    QVERIFY(found);
    // A language code from the settings never leads out of the base folder.
    env->setLanguageCode(QStringLiteral(".."));
    // Used as a folder name, ".." would point to the parent of the documentation folder. The code
    // is passed over and English is used instead.
    QCOMPARE(env->defaultDocumentationFolder(&found), docs + QStringLiteral("/en/Manual/"));
    env->setLanguageCode(QStringLiteral("en"));
}

void TestAppEnv::modulesReachTheirContainersThroughTheRegistry()
{
    // Static, so that the lambda can count without capturing anything.
    static int made = 0;
    auto factory = [](Velto::Util::VariableContainer *values, Velto::Util::VariableDefTable *definitions) {
        ++made;
        return std::make_unique<ModuleContainer>(values, definitions);
    };
    AppEnv::registerSettingsContainer(12, factory);
    // The environment already exists, so registering a factory builds the container at once.
    QCOMPARE(made, 1);
    auto *container = AppEnv::instance()->settingsContainer<ModuleContainer>(12);
    QVERIFY(container);
    // The environment itself is the value container handed to the factory, so module settings are
    // kept in the same place as its own.
    QCOMPARE(container->valueContainer(), static_cast<Velto::Util::VariableContainer *>(AppEnv::instance()));
    // A number that was never registered gives null.
    QVERIFY(!AppEnv::instance()->settingsContainer(13));
    // A new environment builds every registered container again.
    QVERIFY(reopenedEnvironment()->settingsContainer<ModuleContainer>(12));
    QCOMPARE(made, 2);
}

void TestAppEnv::storeChangesAreForwarded()
{
    AppEnv *env = AppEnv::instance();
    QSignalSpy both(env, qOverload<int, const QString &>(&AppEnv::variableChanged));
    QSignalSpy byId(env, qOverload<int>(&AppEnv::variableChanged));
    // Inverting the current value guarantees a real change whatever the default is. That single
    // change must reach both overloads of the signal exactly once.
    env->setShowStatusBar(!env->showStatusBar());
    QCOMPARE(both.count(), 1);
    QCOMPARE(both.at(0).at(0).toInt(), 7);
    QCOMPARE(both.at(0).at(1).toString(), QStringLiteral("showstatusbar"));
    QCOMPARE(byId.count(), 1);
}

int main(int argc, char **argv)
{
    // Passes the address of sandboxTmp to the runner, and initTestCase() reads it afterwards.
    return runSandboxedTest<QApplication, TestAppEnv>(argc, argv, &sandboxTmp);
}

#include "tst_appenv.moc"
