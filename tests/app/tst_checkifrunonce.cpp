/*
 * Compares the version stored at the last run with the running version, through the check's two
 * questions: newer at all, and newer in its major number. The cases write or remove one key in the
 * user settings, then delete the check's instance, because it keeps its first reading for as long
 * as it lives. The last case shuts all services down and expects the running version to have
 * become the stored record.
 */
#include "app/entry/checkifrunonce.h"
#include "foundation/settings/settings.h"

#include "foundation/settingssandbox.h"

#include <QCoreApplication>
#include <QSettings>
#include <QtTest>

using Velto::UIUtil::CheckIfRunOnce;
using Velto::Util::Settings;

namespace {

// main passes the address to the sandboxed runner, and initTestCase exports the bytes as TMPDIR.
QByteArray sandboxTmp;
const QString lastRunKey = QStringLiteral("SubVersionRun");

// A check that reads the stored record anew.
void restartCheck()
{
    // The next static question builds a new instance, which reads the settings again. Without
    // this, a data row would be answered from the record of the row before.
    delete CheckIfRunOnce::instance();
}

} // namespace

class TestCheckIfRunOnce : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void comparesTheLastRunWithTheRunningVersion_data();
    void comparesTheLastRunWithTheRunningVersion();
    void recordIsReadOnce();
    void cleanUpRecordsTheRunningVersion();
};

void TestCheckIfRunOnce::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    QVERIFY(Settings::userSettings());
}

void TestCheckIfRunOnce::comparesTheLastRunWithTheRunningVersion_data()
{
    // The running version is 5.8.0002.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("newerVersion");
    QTest::addColumn<bool>("newMajorVersion");
    QTest::newRow("older minor") << QVariant("5.7.1") << true << false;
    QTest::newRow("older major") << QVariant("4.9.9") << true << true;
    QTest::newRow("same") << QVariant("5.8.2") << false << false;
    // Parts compare as numbers, so 0002 equals 2.
    QTest::newRow("same, as written") << QVariant("5.8.0002") << false << false;
    QTest::newRow("older patch") << QVariant("5.8.1") << true << false;
    QTest::newRow("later version ran before") << QVariant("6.0.0") << false << false;
    QTest::newRow("nothing recorded") << QVariant() << true << true;
    QTest::newRow("not a version") << QVariant("garbage") << true << true;
    // Taken as a number, the nines would be a later major version and give false twice, as 6.0.0
    // does; expecting true twice shows that they count as no version.
    QTest::newRow("overlong") << QVariant(QString(100000, QLatin1Char('9'))) << true << true;
}

void TestCheckIfRunOnce::comparesTheLastRunWithTheRunningVersion()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, newerVersion);
    QFETCH(bool, newMajorVersion);
    // An invalid QVariant stands for a missing key, so the key left by the previous row has to go.
    if (stored.isValid())
        Settings::userSettings()->setValue(lastRunKey, stored);
    else
        Settings::userSettings()->remove(lastRunKey);
    restartCheck();
    QCOMPARE(CheckIfRunOnce::isNewerVersion(), newerVersion);
    QCOMPARE(CheckIfRunOnce::isNewMajorVersion(), newMajorVersion);
}

void TestCheckIfRunOnce::recordIsReadOnce()
{
    Settings::userSettings()->setValue(lastRunKey, "4.0.0");
    restartCheck();
    QVERIFY(CheckIfRunOnce::isNewMajorVersion());
    Settings::userSettings()->setValue(lastRunKey, "5.8.2");
    // A fresh reading of 5.8.2 would answer false.
    QVERIFY(CheckIfRunOnce::isNewMajorVersion());
}

void TestCheckIfRunOnce::cleanUpRecordsTheRunningVersion()
{
    Settings::userSettings()->setValue(lastRunKey, "4.0.0");
    restartCheck();
    QVERIFY(CheckIfRunOnce::isNewerVersion());
    // The shut-down cleans up every service, the settings last.
    Velto::Util::Singleton::destroyAll();
    // The settings were destroyed too, so the pointer is fetched anew.
    QSettings *user = Settings::userSettings();
    QCOMPARE(user->value(lastRunKey).toString(), QCoreApplication::applicationVersion());
    QVERIFY(!CheckIfRunOnce::isNewerVersion());
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QCoreApplication, TestCheckIfRunOnce>(argc, argv, &sandboxTmp);
}

#include "tst_checkifrunonce.moc"
