#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// Tests that touch the settings stores run in a home folder of their own, so they never read or
// write the real user's configuration. Create one first thing in main(), before the application
// object reads the environment.
class SettingsSandbox
{
public:
    SettingsSandbox()
        : m_home(QDir::tempPath() + QStringLiteral("/velto-sandbox-XXXXXX"))
    {
        if (!m_home.isValid())
            return;
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.path() + QStringLiteral("/config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path() + QStringLiteral("/data")));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_home.path() + QStringLiteral("/xdg")));
        QDir().mkpath(m_home.path() + QStringLiteral("/tmp"));
    }

    bool isValid() const { return m_home.isValid(); }
    // The temporary folder inside the sandbox, for TMPDIR.
    QByteArray tmpRoot() const { return QFile::encodeName(m_home.path() + QStringLiteral("/tmp")); }

    // Points the native stores of both scopes into a folder of the running test function.
    static void redirectNativeStores(const QTemporaryDir &dir)
    {
        QSettings::setPath(
            QSettings::NativeFormat, QSettings::SystemScope, dir.filePath(QStringLiteral("system")));
        QSettings::setPath(
            QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("config")));
    }

private:
    QTemporaryDir m_home;
};

// main() of a settings test: the sandbox, then the application object App of the VeltoMaster variant,
// then the test object. tmpRoot receives the sandbox's temporary folder for the test's init().
template <class App, class Test> int runSandboxedTest(int argc, char **argv, QByteArray *tmpRoot)
{
    const SettingsSandbox sandbox;
    if (!sandbox.isValid())
        return 1;
    *tmpRoot = sandbox.tmpRoot();
    App app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("VeltoOrg"));
    QCoreApplication::setApplicationName(QStringLiteral("VeltoMaster"));
    QCoreApplication::setApplicationVersion(QStringLiteral("5.8.0002"));
    Test test;
    return QTest::qExec(&test, argc, argv);
}
