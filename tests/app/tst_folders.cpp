/*
 * Exercises three things that build on one another: the installation folders read from settings,
 * the user's folders filled from them, and the application's styles and style sheets. Installation
 * paths are held by an instance that reads the settings once, so a case writes the setting first
 * and then deletes that instance. The template case builds a small installation in a temporary
 * directory and steers the update by file times. The style cases change the one running
 * QApplication, so the order of their calls matters.
 */
#include "app/folders/guistyles.h"
#include "app/folders/userveltofolders.h"
#include "app/folders/veltoinstallationinfo.h"
#include "foundation/settings/settings.h"

#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QDateTime>
#include <QImage>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QtTest>

using Velto::Util::Settings;
using Velto::VeltoUtil::UserVeltoFolders;
using Velto::VeltoUtil::VeltoInstallationInfo;

namespace {

QByteArray sandboxTmp;

// Creates missing parent folders and replaces existing content. False means that the file could
// not be opened, was written short or refused the time; without a valid time the file keeps the
// moment of writing.
bool writeFile(const QString &path, const QByteArray &bytes, const QDateTime &modified = QDateTime())
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    // Closing flushes the data first; a write after setFileTime would put the current time back.
    file.close();
    if (modified.isValid()) {
        // setFileTime needs an open file. ReadWrite keeps the bytes just written, whereas
        // WriteOnly alone would truncate them.
        file.open(QIODevice::ReadWrite);
        return file.setFileTime(modified, QFileDevice::FileModificationTime);
    }
    return true;
}

// A missing file and an empty one both give an empty array, so comparing with non-empty bytes also
// proves that the file exists.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The installation folders are read once; a test that changes their settings reads them anew.
void rereadInstallation()
{
    delete VeltoInstallationInfo::instance();
}

} // namespace

class TestFolders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void installationFoldersFromSettingsOrDefaults();
    void userTemplatesAreCopiedThenUpdatedWithoutDeleting();
    void emptyUserFoldersAndTheIconsFolder();
    void availableStylesEndWithTheProgramsSheets();
    void applyingStyles();
    void sheetPicturesAreInTheResources();

private:
    // Root of the made-up installation; the directory is removed together with the test object.
    QTemporaryDir m_install;
};

void TestFolders::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    QVERIFY(m_install.isValid());
}

void TestFolders::installationFoldersFromSettingsOrDefaults()
{
    QSettings *user = Settings::userSettings();
    // Backslashes turn into slashes, the "." part is dropped and the trailing separator goes,
    // which leaves D:/Data/Templates.
    user->setValue(QStringLiteral("TemplatesFolder"), QStringLiteral("D:\\Data\\.\\Templates\\"));
    // "Styles/.." cancels out, so /srv/velto/./Styles/../Styles2/ becomes /srv/velto/Styles2.
    user->setValue(QStringLiteral("StylesFolder"), QStringLiteral("/srv/velto/./Styles/../Styles2/"));
    rereadInstallation();

    QCOMPARE(VeltoInstallationInfo::templatesFolder(), QStringLiteral("D:/Data/Templates"));
    QCOMPARE(VeltoInstallationInfo::stylesFolder(), QStringLiteral("/srv/velto/Styles2"));
    const QString program = QCoreApplication::applicationDirPath();
    // These three have no setting here and fall back to places below the program's own folder.
    QCOMPARE(VeltoInstallationInfo::documentationFolder(), program + QStringLiteral("/Documentation"));
    QCOMPARE(VeltoInstallationInfo::phraseBanksFolder(), program + QStringLiteral("/Resources/Phrasebanks"));
    QCOMPARE(VeltoInstallationInfo::subjectDictionariesFolder(),
        program + QStringLiteral("/Resources/SubjectDictionaries"));

    // Read once: a later change of the setting is not seen until the next run.
    user->setValue(QStringLiteral("StylesFolder"), QStringLiteral("/elsewhere"));
    QCOMPARE(VeltoInstallationInfo::stylesFolder(), QStringLiteral("/srv/velto/Styles2"));
    // Removing the keys does not change the paths already read; the next case that needs others
    // calls rereadInstallation itself.
    user->remove(QStringLiteral("TemplatesFolder"));
    user->remove(QStringLiteral("StylesFolder"));
}

void TestFolders::userTemplatesAreCopiedThenUpdatedWithoutDeleting()
{
    const QString installed = m_install.filePath(QStringLiteral("Templates"));
    // Ten days back makes the installed files clearly older than anything the user writes during
    // the test.
    const QDateTime old = QDateTime::currentDateTime().addDays(-10);
    QVERIFY(writeFile(installed + QStringLiteral("/plain.vtt"), "plain v1", old));
    QVERIFY(writeFile(installed + QStringLiteral("/School/class.vtt"), "class v1", old));
    Settings::userSettings()->setValue(QStringLiteral("TemplatesFolder"), installed);
    rereadInstallation();

    const QString expected = Velto::Util::userApplicationDataFolder(false) + QStringLiteral("/Templates");
    // With both flags false the call merely names the folder and leaves the disk alone.
    QCOMPARE(UserVeltoFolders::templatesFolder(false, false), expected);
    QVERIFY(!QFileInfo::exists(expected));

    // The first flag creates the folder and fills it from the installation, subfolders included.
    const QString user = UserVeltoFolders::templatesFolder(true, false);
    QCOMPARE(user, expected);
    QCOMPARE(readFile(user + QStringLiteral("/plain.vtt")), QByteArray("plain v1"));
    QCOMPARE(readFile(user + QStringLiteral("/School/class.vtt")), QByteArray("class v1"));

    // The user's own template and own edit; then the installation brings a new and a changed file.
    QVERIFY(writeFile(user + QStringLiteral("/mine.vtt"), "mine"));
    // Stamped now, this edit is newer than the installed class.vtt of ten days ago, so the update
    // must keep it.
    QVERIFY(writeFile(user + QStringLiteral("/School/class.vtt"), "class edited by the user"));
    // Tomorrow's date is later than the user's copy, whether that copy took over the old time or
    // got the time of copying. This lets the update replace plain v1 without relying on the
    // clock's resolution.
    QVERIFY(writeFile(
        installed + QStringLiteral("/plain.vtt"), "plain v2", QDateTime::currentDateTime().addDays(1)));
    QVERIFY(writeFile(installed + QStringLiteral("/new.vtt"), "new"));

    // Without update an existing folder is left alone.
    UserVeltoFolders::templatesFolder(true, false);
    QVERIFY(!QFileInfo::exists(user + QStringLiteral("/new.vtt")));

    // The second flag merges file by file: new.vtt is missing and gets copied, plain.vtt is newer
    // in the installation and replaces the copy, class.vtt is older there and stays out, and
    // mine.vtt has no counterpart and is kept.
    UserVeltoFolders::templatesFolder(true, true);
    QCOMPARE(readFile(user + QStringLiteral("/new.vtt")), QByteArray("new"));
    QCOMPARE(readFile(user + QStringLiteral("/plain.vtt")), QByteArray("plain v2"));
    QCOMPARE(readFile(user + QStringLiteral("/School/class.vtt")), QByteArray("class edited by the user"));
    QCOMPARE(readFile(user + QStringLiteral("/mine.vtt")), QByteArray("mine"));
    Settings::userSettings()->remove(QStringLiteral("TemplatesFolder"));
    rereadInstallation();
}

void TestFolders::emptyUserFoldersAndTheIconsFolder()
{
    const QString profiles = UserVeltoFolders::profilesFolder(true, true);
    QVERIFY(QFileInfo(profiles).isDir());
    QVERIFY(profiles.endsWith(QStringLiteral("/Profiles")));

    const QString pictures = Velto::Util::userPicturesFolder();
    QVERIFY(QDir().mkpath(pictures));
    QCOMPARE(UserVeltoFolders::iconsFolder(false, false), pictures + QStringLiteral("/My Icons"));
    QVERIFY(!QFileInfo::exists(pictures + QStringLiteral("/My Icons")));
    // The two true flags account for the icons and dictionaries folders checked next; the styles
    // folder has a false flag and must still be missing.
    UserVeltoFolders::createUserFolders(false, false, true, true, false, false);
    QVERIFY(QFileInfo(pictures + QStringLiteral("/My Icons")).isDir());
    QVERIFY(QFileInfo(UserVeltoFolders::dictionariesFolder(false, false)).isDir());
    QVERIFY(!QFileInfo::exists(UserVeltoFolders::stylesFolder(false, false)));
}

void TestFolders::availableStylesEndWithTheProgramsSheets()
{
    const QStringList styles = Velto::VeltoUtil::availableStyles();
    // Two sheets plus at least one toolkit style.
    QVERIFY(styles.size() >= 3);
    QCOMPARE(styles.mid(styles.size() - 2), (QStringList { "CalmBlue", "PinkSky" }));
    QCOMPARE(styles.mid(0, styles.size() - 2), QStyleFactory::keys());
}

void TestFolders::applyingStyles()
{
    using Velto::VeltoUtil::applyStyle;
    auto *app = qApp;
    applyStyle(QStringLiteral("Fusion"));
    QCOMPARE(QApplication::style()->objectName().toLower(), QStringLiteral("fusion"));
    // An empty sheet shows that a toolkit style brings none of its own.
    QVERIFY(app->styleSheet().isEmpty());

    applyStyle(QStringLiteral("PinkSky"));
    QVERIFY(app->styleSheet().contains(QStringLiteral("url(:/Images/PinkSky.png)")));
    QVERIFY(app->styleSheet().contains(QStringLiteral("QSplitter")));

    // The sheet lies over the toolkit style, which comes back unchanged without it.
    applyStyle(QStringLiteral("Kids"));
    QVERIFY(app->styleSheet().isEmpty());
    QCOMPARE(QApplication::style()->objectName().toLower(), QStringLiteral("fusion"));

    applyStyle(QStringLiteral("CalmBlue"));
    QVERIFY(app->styleSheet().contains(QStringLiteral("url(:/Images/Bluehills.png)")));
    // An unknown name takes the CalmBlue sheet away but leaves Fusion, set at the start, as the
    // toolkit style.
    applyStyle(QStringLiteral("NoSuchStyle"));
    QVERIFY(app->styleSheet().isEmpty());
    QCOMPARE(QApplication::style()->objectName().toLower(), QStringLiteral("fusion"));
    // A toolkit name does replace the style below the sheets.
    applyStyle(QStringLiteral("Windows"));
    QCOMPARE(QApplication::style()->objectName().toLower(), QStringLiteral("windows"));
}

void TestFolders::sheetPicturesAreInTheResources()
{
    // Paths starting with ":/" resolve only among registered resources, so this comes before the
    // first load.
    Velto::VeltoUtil::registerAppResources();
    for (const char *path : { ":/Images/Bluehills.png", ":/Images/PinkSky.png" }) {
        const QImage picture { QString::fromLatin1(path) };
        // QImage is null both for a missing file and for one it cannot decode, and the message
        // names the path. These are the pictures that the two sheets refer to by url.
        QVERIFY2(!picture.isNull(), path);
        QVERIFY(picture.width() >= 32 && picture.height() >= 32);
    }
}

// Styles and style sheets need a QApplication, not just a QCoreApplication.
int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestFolders>(argc, argv, &sandboxTmp);
}

#include "tst_folders.moc"
