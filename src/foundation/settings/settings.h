#pragma once

#include "foundation/kernel/singleton.h"
#include "foundation/kernel/versionid.h"

#include <QPointer>
#include <QString>

class QSettings;

namespace Velto::Util {

// The two settings stores of the program: the global store (facts about the installation, only
// read) and the user store (everything the program writes about one user's configuration). Where
// they live is decided once, at the first call of any accessor; cleanUp() writes both out and
// closes them at shut-down.
class Settings : public SingletonOf<Settings>
{
    friend class SingletonOf<Settings>;

public:
    ~Settings() override;

    static QSettings *globalSettings();
    static QSettings *userSettings();
    // The global store of another version, or null; the caller deletes it.
    static QSettings *globalSettingsForVersion(const VersionId &version, bool systemScope);

    // Creates the service as if the program were in `programFolder`, for tests and tools that are
    // not the program itself; the normal accessors use the executable's folder.
    static Settings *instanceForProgramFolder(const QString &programFolder);

    // "AppName/5.8": the application key of the native stores for a version (major and minor).
    static QString applicationKey(const VersionId &version);

    bool isPortable() const { return m_portable; }
    QString globalIniPath() const { return m_globalIniPath; }
    QString settingsFolder() const { return m_settingsFolder; }
    VersionId portableVersion() const { return m_portableVersion; }
    bool userSettingsIsIni() const { return m_userSettingsIsIni; }
    QString userIniPath() const { return m_userIniPath; }

    void cleanUp() override;

private:
    explicit Settings(const QString &programFolder = QString());
    void openGlobalStore(const QString &appKey);
    void openUserStore(const VersionId &version, const QString &appKey);

    QPointer<QSettings> m_global;
    QPointer<QSettings> m_user;
    bool m_portable = false;
    QString m_globalIniPath;
    QString m_settingsFolder;
    VersionId m_portableVersion;
    bool m_userSettingsIsIni = false;
    QString m_userIniPath;
};

// The running version's per-user data folders and the user's known folders. Results use native
// separators unless stated otherwise. A zero version means the running version.
QString userApplicationDataFolder(bool create, const VersionId &version = VersionId());
bool userApplicationDataFolderExists(const VersionId &version = VersionId());
void createUserApplicationDataFolders();
QString userDesktopFolder();
QString userDocumentsFolder();
QString userPicturesFolder();
QString tempFolder(bool create);

} // namespace Velto::Util
