/*
 * Checks the replacement of %NAME% variables in folder paths. The expected values come from
 * process-wide state, namely the application's name and version, the environment and
 * QStandardPaths, which initTestCase() sets up before the other tests. Tests that change this
 * state put it back, because later checks read the same values.
 */
#include "foundation/settings/foldervariables.h"

#include <QtTest>

using Velto::Util::expandFolderVariables;

class TestFolderVariables : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void expansion_data();
    void expansion();
    void userNameMissing();
    void locations();
};

void TestFolderVariables::initTestCase()
{
    // Redirects writable standard locations such as the application data folder away from the
    // user's own data.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName("VeltoOrg");
    QCoreApplication::setApplicationName("VeltoMaster");
    QCoreApplication::setApplicationVersion("5.8.0002");
    qputenv("USERNAME", "pupil");
}

void TestFolderVariables::expansion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no variables") << "/plain/path"
                                  << "/plain/path";
    // %APPVERSION% inserts the text unchanged, while the parts are read as numbers, so 0002
    // becomes 2. PACHLEVEL is the spelling the expansion knows.
    QTest::newRow("versions side by side")
        << "%APPVERSION%-%APPVERSIONMAJOR%.%APPVERSIONMINOR%.%APPVERSIONPACHLEVEL%"
        << "5.8.0002-5.8.2";
    QTest::newRow("lower case not replaced") << "%appname%/%APPNAME%"
                                             << "%appname%/VeltoMaster";
    QTest::newRow("twice") << "%USERNAME%/x/%USERNAME%"
                           << "pupil/x/pupil";
    // An unknown name stays as written, percent signs included, and does not stop the ones after
    // it.
    QTest::newRow("unknown kept") << "%HOMEDRIVE%/%APPNAME%"
                                  << "%HOMEDRIVE%/VeltoMaster";
    QTest::newRow("single percent") << "100%"
                                    << "100%";
}

void TestFolderVariables::expansion()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(expandFolderVariables(text), expected);
}

void TestFolderVariables::userNameMissing()
{
    const QByteArray saved = qgetenv("USERNAME");
    const QByteArray savedUser = qgetenv("USER");
    qunsetenv("USERNAME");
    // USER is the fallback when USERNAME is unset; with both unset the variable becomes empty,
    // which leaves the double slash below.
    qputenv("USER", "linuxpupil");
    QCOMPARE(expandFolderVariables("/home/%USERNAME%/x"), QStringLiteral("/home/linuxpupil/x"));
    qunsetenv("USER");
    QCOMPARE(expandFolderVariables("/home/%USERNAME%/x"), QStringLiteral("/home//x"));
    qputenv("USERNAME", saved);
    qputenv("USER", savedUser);
}

void TestFolderVariables::locations()
{
    QCOMPARE(expandFolderVariables("%APPDIRPATH%"), QCoreApplication::applicationDirPath());
    QCOMPARE(expandFolderVariables("%USERHOME%/a"), QDir::homePath() + "/a");
    QCOMPARE(expandFolderVariables("%USERAPPDATA%"),
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    QVERIFY(expandFolderVariables("%USERAPPDATA%").contains("VeltoMaster"));
    QCOMPARE(expandFolderVariables("%USERDOCUMENTS%"),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));

    // A value that holds a later variable's name is expanded again; an earlier one is not.
    QCoreApplication::setApplicationName("App%USERNAME%");
    // %APPNAME% is handled before %USERNAME%, so the name it inserts is still expanded: App +
    // pupil. The other way round, an %APPNAME% that comes from the user name arrives too late.
    // Changing the order of replacement would change both results.
    QCOMPARE(expandFolderVariables("%APPNAME%"), QStringLiteral("Apppupil"));
    QCoreApplication::setApplicationName("VeltoMaster");
    qputenv("USERNAME", "%APPNAME%");
    QCOMPARE(expandFolderVariables("%USERNAME%"), QStringLiteral("%APPNAME%"));
    qputenv("USERNAME", "pupil");
}

QTEST_GUILESS_MAIN(TestFolderVariables)
#include "tst_foldervariables.moc"
