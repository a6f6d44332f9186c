/*
 * Checks the process-wide GUIAppEnv against a settings store of its own, kept in a temporary
 * folder. Before each test function, and each data row, init sends QSettings to a new folder and
 * makes the Settings instance; cleanup deletes the singletons, so values kept by one GUIAppEnv do
 * not reach the next test. The tests write through userStore() and read through GUIAppEnv, or the
 * other way round, to tell values read afresh from values that are kept. Printer and font checks
 * take their expectations from the machine they run on.
 */
#include "foundation/gui/guiappenv.h"
#include "foundation/settings/settings.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPrinter>
#include <QSettings>
#include <QStyleHints>
#include <QtTest>
#include <memory>

using Velto::Global::Enums;
using Velto::UIUtil::GUIAppEnv;
using Velto::Util::Settings;

namespace {

// applicationFonts skips itself where this file does not exist, so the path ties that test to
// systems that install the font here.
const QString liberationSans
    = QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");

} // namespace

class TestGUIAppEnv : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void languageCodes_data();
    void languageCodes();
    void noticeAndVariantTexts();
    void userStoreKeys();
    void withoutUserStore();
    void printerAndPageSetUp();
    void applicationFonts();

private:
    // Asks Settings each time rather than keeping the pointer, since the store goes away with
    // Settings::cleanUp() and is null from then on.
    QSettings *userStore() { return Settings::userSettings(); }
    // Held by pointer so that each test gets a new, empty folder; resetting it removes the folder
    // with all its files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestGUIAppEnv::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    const QString root = m_dir->path();
    // Both formats have paths of their own. setPath does not reach QSettings objects that already
    // exist, so this has to come before the Settings instance is made; otherwise the tests would
    // work on the user's real settings.
    for (auto format : { QSettings::NativeFormat, QSettings::IniFormat }) {
        QSettings::setPath(format, QSettings::SystemScope, root + "/system");
        QSettings::setPath(format, QSettings::UserScope, root + "/config");
    }
    // On Linux QStandardPaths takes the user's data folder from this variable, so files written
    // there land in the temporary folder too.
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + "/data"));
    QDir().mkpath(root + "/program");
    QCoreApplication::setApplicationName("VeltoMaster");
    QCoreApplication::setApplicationVersion("5.8.0002");
    Settings::instanceForProgramFolder(root + "/program");
    // A check that fails in init makes Qt Test skip the test function, so none goes on to use a
    // null store.
    QVERIFY(userStore());
}

void TestGUIAppEnv::cleanup()
{
    // The environment goes first because it forwards to the settings variable container, and both
    // go before the settings themselves. The next test relies on instance() giving a new object
    // after this.
    delete GUIAppEnv::instance();
    delete Velto::UIUtil::SettingsVariableContainerSingleton::instance();
    // With an empty folder this returns the instance made in init, the same one withoutUserStore
    // cleans up.
    Settings *settings = Settings::instanceForProgramFolder(QString());
    settings->cleanUp();
    delete settings;
    // Last, because the files of the store lie in this folder.
    m_dir.reset();
}

void TestGUIAppEnv::languageCodes_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shortCode");
    QTest::addColumn<QStringList>("codes");
    // The null string means that nothing is set. The expected codes run from the exact one to the
    // general one and end with English, without repeats: de_DE gives de_DE, de, en, but en_GB
    // gives only en_GB, en.
    QTest::newRow("nothing stored") << QString() << "en" << QStringList({ "en" });
    QTest::newRow("de_DE") << "de_DE"
                           << "de" << QStringList({ "de_DE", "de", "en" });
    QTest::newRow("en_GB") << "en_GB"
                           << "en" << QStringList({ "en_GB", "en" });
    QTest::newRow("en") << "en"
                        << "en" << QStringList({ "en" });
    QTest::newRow("fr") << "fr"
                        << "fr" << QStringList({ "fr", "en" });
}

void TestGUIAppEnv::languageCodes()
{
    QFETCH(QString, stored);
    QFETCH(QString, shortCode);
    QFETCH(QStringList, codes);
    GUIAppEnv *env = GUIAppEnv::instance();
    if (!stored.isNull())
        env->setLanguageCode(stored);
    // For the first row this shows that creating the object writes no default language into the
    // store: the missing value reads as an empty string.
    QCOMPARE(userStore()->value("LanguageCode").toString(), stored);
    QCOMPARE(env->languageShortCode(), shortCode);
    QCOMPARE(env->languageCodes(), codes);
}

void TestGUIAppEnv::noticeAndVariantTexts()
{
    GUIAppEnv *env = GUIAppEnv::instance();
    // It forwards to the settings value store.
    QCOMPARE(env->definitionTable(),
        Velto::UIUtil::SettingsVariableContainerSingleton::instance()->definitionTable());
    QVERIFY(env->definitionTable());
    QCOMPARE(env->variantName(), QString("Unknown"));
    QCOMPARE(env->productTitle(), QString("Unknown"));
    env->setNoticeText("(c) 2024 Velto, (c) parts (C) others");
    // Only the lower-case mark is turned into the entity, at each place it occurs; the upper-case
    // one stays as it is. The plain text below must come back unchanged.
    QCOMPARE(env->noticeHtml(), QString("&copy; 2024 Velto, &copy; parts (C) others"));
    QCOMPARE(env->noticeText(), QString("(c) 2024 Velto, (c) parts (C) others"));
    env->setVariantName("School");
    env->setProductTitle("Velto School 5.8");
    QCOMPARE(env->variantName(), QString("School"));
    QCOMPARE(env->productTitle(), QString("Velto School 5.8"));
}

void TestGUIAppEnv::userStoreKeys()
{
    userStore()->setValue("ShowSplashScreen", "false");
    userStore()->setValue("DoubleClickInterval", "0");
    userStore()->setValue("ShowToolTips", "false");
    GUIAppEnv *env = GUIAppEnv::instance();
    QVERIFY(!env->showSplashScreen());
    // 0 is not kept, so a later value is read.
    QCOMPARE(env->doubleClickInterval(), 0);
    userStore()->setValue("DoubleClickInterval", "750");
    // The first value other than 0 is kept, so the 300 stored next has no effect.
    QCOMPARE(env->doubleClickInterval(), 750);
    userStore()->setValue("DoubleClickInterval", "300");
    QCOMPARE(env->doubleClickInterval(), 750);
    // Tool tips are read once per process.
    QVERIFY(!env->showToolTips());
    userStore()->setValue("ShowToolTips", "true");
    QVERIFY(!env->showToolTips());
    userStore()->setValue("ShowSplashScreen", "true");
    // Unlike the two values above, this one is read from the store at each call.
    QVERIFY(env->showSplashScreen());
}

void TestGUIAppEnv::withoutUserStore()
{
    // Drops the store but leaves the Settings instance in place. cleanup calls cleanUp() again, so
    // it has to bear a second call.
    Settings::instanceForProgramFolder(QString())->cleanUp();
    QVERIFY(!userStore());
    GUIAppEnv *env = GUIAppEnv::instance();
    QVERIFY(env->showSplashScreen());
    // True although userStoreKeys read false earlier in the same process: the value is kept no
    // longer than the object that cleanup deletes.
    QVERIFY(env->showToolTips());
    QCOMPARE(env->languageCode(), QString("en"));
    env->setLanguageCode("de");
    // Without a store the new code has nowhere to go, so the default stays.
    QCOMPARE(env->languageCode(), QString("en"));
    QCOMPARE(env->doubleClickInterval(), QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

void TestGUIAppEnv::printerAndPageSetUp()
{
    GUIAppEnv *env = GUIAppEnv::instance();
    QPrinter *printer = env->printer();
    QVERIFY(printer);
    // Whether a printer is installed depends on the machine; both answers must agree with it.
    QCOMPARE(env->hasPrinter(), !printer->printerName().isEmpty());
    QCOMPARE(env->setUpPrinter(), env->hasPrinter());

    QSignalSpy changed(env, &GUIAppEnv::printOptionsChanged);
    // Setting the value already in force must not emit the signal.
    env->setPageSize(env->pageSize());
    env->setPageOrientation(env->pageOrientation());
    QCOMPARE(changed.count(), 0);
    // The size to begin with may depend on the machine, so a different one is picked at run time;
    // a fixed choice could equal it and emit nothing.
    const auto otherSize
        = env->pageSize() == QPagedPaintDevice::A5 ? QPagedPaintDevice::A4 : QPagedPaintDevice::A5;
    env->setPageSize(otherSize);
    QCOMPARE(env->pageSize(), otherSize);
    QCOMPARE(changed.count(), 1);
    const auto otherOrientation = env->pageOrientation() == Enums::PageOrientation(0)
        ? Enums::PageOrientation(1)
        : Enums::PageOrientation(0);
    env->setPageOrientation(otherOrientation);
    QCOMPARE(env->pageOrientation(), otherOrientation);
    QCOMPARE(changed.count(), 2);
}

void TestGUIAppEnv::applicationFonts()
{
    if (!QFile::exists(liberationSans))
        QSKIP("Liberation fonts are not installed");
    GUIAppEnv *env = GUIAppEnv::instance();
    QVERIFY(!env->fontDatabase());
    // Even a folder that does not exist leaves a font database behind; before the first load there
    // is none.
    env->loadApplicationFonts(m_dir->filePath("missing"));
    QVERIFY(env->fontDatabase());

    const QString fonts = m_dir->filePath("fonts");
    // Creates the font folder as well as a subfolder, so the load also meets an entry that is not
    // a font file.
    QVERIFY(QDir().mkpath(fonts + "/sub"));
    QFile font(liberationSans);
    QVERIFY(font.open(QIODevice::ReadOnly));
    const QByteArray data = font.readAll();
    // A complete font followed by padding beyond the limit: loading it cut short would still work,
    // so only skipping it leaves no second application font.
    QFile big(fonts + "/a-big.ttf");
    QVERIFY(big.open(QIODevice::WriteOnly));
    // Pads the font to exactly one byte more than the limit. This needs a font that is itself no
    // larger than the limit.
    big.write(data + QByteArray(int(GUIAppEnv::maximumFontFileSize) + 1 - data.size(), '\0'));
    big.close();
    QVERIFY(QFile::copy(liberationSans, fonts + "/b-sans.ttf"));

    // The test fails if this warning does not come. The number in the text has to follow
    // maximumFontFileSize.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("a-big\\.ttf is larger than 500000 bytes"));
    env->loadApplicationFonts(fonts);
    // Ids count up from 0 in the order fonts are added. Both files hold the same family, so this
    // line alone would pass with the large file loaded too; the empty id 1 shows that just one was
    // added.
    QCOMPARE(QFontDatabase::applicationFontFamilies(0), QStringList({ "Liberation Sans" }));
    QVERIFY(QFontDatabase::applicationFontFamilies(1).isEmpty());
}

QTEST_MAIN(TestGUIAppEnv)
#include "tst_guiappenv.moc"
