// Where the settings stores live on Linux.
//
// The program was designed around the Windows registry; here:
// - "registry key of a version" (machine-wide or per user) = the native QSettings file of the
//   application key in system scope (/etc/xdg/<Org>/<App>/<major>.<minor>.conf) or user scope
//   ($XDG_CONFIG_HOME/<Org>/<App>/<major>.<minor>.conf); a key "opens" when its file is readable.
// - The application key is "<App>/<major>.<minor>": "/" where the registry has "\", so no file name
//   gets a backslash and the versions of one application share a folder.
// - Portable: "Settings/GlobalSettings_<major>.<minor>.ini" beside the executable, as on Windows;
//   the user store may be "Settings_<major>.<minor>.ini" in the folder the global store names.
// - Known folders (desktop, documents, pictures, data, temporary) come from QStandardPaths; the
//   roaming application-data folder is the generic data location (~/.local/share).
// The order of the decisions is kept: installed, then portable, then the native stores.
#include "foundation/settings/settings.h"

#include "foundation/io/fileutils.h"
#include "foundation/settings/foldervariables.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <memory>

namespace Velto::Util {

namespace {

const char programInstallFolderKey[] = "ProgramInstallFolder";
const char userIniFolderKey[] = "UserSettingsIniFolderName";
const char userDataFolderKey[] = "UserApplicationDataFolderName";

VersionId runningVersion()
{
    return VersionId(QCoreApplication::applicationVersion());
}

QString globalIniName(const VersionId &v)
{
    return QStringLiteral("GlobalSettings_%1.%2.ini").arg(v.major()).arg(v.minor());
}

QString userIniName(const VersionId &v)
{
    return QStringLiteral("Settings_%1.%2.ini").arg(v.major()).arg(v.minor());
}

QString programFolder()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

// The native store of a scope, without falling back to the system files (the test of one key).
bool nativeKeyExists(QSettings::Scope scope, const QString &appKey)
{
    QSettings probe(QSettings::NativeFormat, scope, QCoreApplication::organizationName(), appKey);
    const QFileInfo file(probe.fileName());
    return file.isFile() && file.isReadable();
}

// Whether the native key of that scope opens and has "ProgramInstallFolder"; `opened` tells
// whether the key could be opened at all.
bool nativeKeyHasInstallFolder(QSettings::Scope scope, const QString &appKey, bool &opened)
{
    opened = nativeKeyExists(scope, appKey);
    if (!opened)
        return false;
    QSettings key(QSettings::NativeFormat, scope, QCoreApplication::organizationName(), appKey);
    key.setFallbacksEnabled(false);
    return key.contains(QLatin1String(programInstallFolderKey));
}

QString nativeOrEmpty(const QString &path)
{
    return path.isEmpty() ? path : QDir::toNativeSeparators(path);
}

} // namespace

QString Settings::applicationKey(const VersionId &version)
{
    QString app = QCoreApplication::applicationName();
    app.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QStringLiteral("%1/%2.%3").arg(app).arg(version.major()).arg(version.minor());
}

Settings::Settings(const QString &folder)
{
    const VersionId version = runningVersion();
    const QString appKey = applicationKey(version);
    const QString program = folder.isEmpty() ? programFolder() : folder;

    // Installed: the machine-wide key decides when it opens; only otherwise the user's key.
    bool opened = false;
    bool installed = nativeKeyHasInstallFolder(QSettings::SystemScope, appKey, opened);
    if (!opened)
        installed = nativeKeyHasInstallFolder(QSettings::UserScope, appKey, opened);

    if (!installed && folderExists(program) && folderExists(program + QLatin1String("/Settings"))) {
        const QString settingsFolder = QFileInfo(program + QLatin1String("/Settings")).absoluteFilePath();
        const QString ini = settingsFolder + QLatin1Char('/') + globalIniName(version);
        if (isReadableFile(ini)) {
            m_portable = true;
            m_globalIniPath = ini;
            m_settingsFolder = settingsFolder;
            m_portableVersion = version;
        }
    }

    openGlobalStore(appKey);
    openUserStore(version, appKey);
}

void Settings::openGlobalStore(const QString &appKey)
{
    if (m_portable) {
        m_global = new QSettings(m_globalIniPath, QSettings::IniFormat);
        return;
    }
    const QString org = QCoreApplication::organizationName();
    m_global = new QSettings(QSettings::NativeFormat, QSettings::SystemScope, org, appKey);
    if (m_global->childKeys().isEmpty()) {
        delete m_global;
        m_global = new QSettings(QSettings::NativeFormat, QSettings::UserScope, org, appKey);
    }
}

void Settings::openUserStore(const VersionId &version, const QString &appKey)
{
    QString folder = m_global->value(QLatin1String(userIniFolderKey)).toString();
    if (!folder.isEmpty()) {
        if (folder.contains(QLatin1Char('%')))
            folder = expandFolderVariables(folder);
        folder = QDir::cleanPath(QDir::fromNativeSeparators(folder));
        if (ensureFolderExists(folder)) {
            m_userIniPath = folder + QLatin1Char('/') + userIniName(version);
            m_userSettingsIsIni = true;
            m_user = new QSettings(m_userIniPath, QSettings::IniFormat);
            return;
        }
        // Writing into a folder that cannot exist would lose every change without a word.
        qWarning().noquote() << QStringLiteral(
            "Settings: cannot create the user settings folder %1; using the "
            "default settings location instead")
                                    .arg(folder);
    }
    m_user = new QSettings(
        QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::organizationName(), appKey);
}

Settings::~Settings()
{
    if (m_user) {
        m_user->sync();
        delete m_user;
    }
    if (m_global) {
        if (m_global->isWritable())
            m_global->sync();
        delete m_global;
    }
}

void Settings::cleanUp()
{
    if (m_user) {
        m_user->sync();
        delete m_user;
    }
    if (m_global) {
        m_global->sync();
        delete m_global;
    }
}

QSettings *Settings::globalSettings()
{
    return instance()->m_global;
}

QSettings *Settings::userSettings()
{
    return instance()->m_user;
}

Settings *Settings::instanceForProgramFolder(const QString &folder)
{
    return createInstance(folder);
}

QSettings *Settings::globalSettingsForVersion(const VersionId &version, bool systemScope)
{
    if (version == VersionId())
        return nullptr;
    const Settings *self = instance();
    if (self->m_portable) {
        const QString ini = self->m_settingsFolder + QLatin1Char('/') + globalIniName(version);
        if (isReadableFile(ini))
            return new QSettings(ini, QSettings::IniFormat);
    }
    const QSettings::Scope scope = systemScope ? QSettings::SystemScope : QSettings::UserScope;
    const QString appKey = applicationKey(version);
    if (!nativeKeyExists(scope, appKey))
        return nullptr;
    return new QSettings(QSettings::NativeFormat, scope, QCoreApplication::organizationName(), appKey);
}

QString userApplicationDataFolder(bool create, const VersionId &version)
{
    const VersionId v = version == VersionId() ? runningVersion() : version;
    const std::unique_ptr<QSettings> global(Settings::globalSettingsForVersion(v, true));
    if (global) {
        const QString configured = global->value(QLatin1String(userDataFolderKey)).toString();
        if (configured.contains(QLatin1Char('%'))) {
            const QString expanded = expandFolderVariables(configured);
            if (create && !ensureFolderExists(expanded))
                qWarning().noquote()
                    << QStringLiteral("Settings: cannot create the user data folder %1").arg(expanded);
            return expanded;
        }
    }
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath();
    QString app = QCoreApplication::applicationName();
    app.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString folder = base + QLatin1Char('/') + app + QLatin1Char('/')
        + QStringLiteral("%1.%2").arg(v.major()).arg(v.minor());
    if (create && !ensureFolderExists(folder))
        qWarning().noquote() << QStringLiteral("Settings: cannot create the user data folder %1").arg(folder);
    return QDir::toNativeSeparators(folder);
}

bool userApplicationDataFolderExists(const VersionId &version)
{
    return folderExists(userApplicationDataFolder(false, version));
}

void createUserApplicationDataFolders()
{
    userApplicationDataFolder(true);
    tempFolder(true);
}

QString userDesktopFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return nativeOrEmpty(desktop.isEmpty() ? QDir::homePath() : desktop);
}

QString userDocumentsFolder()
{
    return nativeOrEmpty(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString userPicturesFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return nativeOrEmpty(pictures.isEmpty() ? QDir::homePath() : pictures);
}

QString tempFolder(bool create)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1String("/Temp");
    if (create)
        ensureFolderExists(folder);
    return QDir::toNativeSeparators(folder);
}

} // namespace Velto::Util
