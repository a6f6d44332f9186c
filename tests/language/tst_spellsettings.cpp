/*
 * Checks the container of the spelling settings against the store beneath it. For each key it
 * verifies the definition, the default, the typed setter and getter, and how many change signals a
 * write gives. Further tests look at the text form of the subject list, at the language codes
 * accepted, and at the feature that can hold back the launch setting. Settings are reset by init()
 * before each function and data row; an override of features is not, so a test that makes one must
 * undo it.
 */
#include "app/env/appenv.h"
#include "app/folders/userveltofolders.h"
#include "foundation/features/featuremanager.h"
#include "foundation/settings/variabledef.h"
#include "foundation/settingssandbox.h"
#include "language/spelling/spellsettingscontainer.h"

#include <QApplication>
#include <QDir>
#include <QtTest>

using Velto::FeatureMan::FeatureManager;
using Velto::SpellOptionsUI::SpellSettingsContainer;
using Velto::VeltoBase::AppEnv;

namespace {

QByteArray sandboxTmp;

SpellSettingsContainer *spelling()
{
    return Velto::SpellOptionsUI::spellSettings();
}

// Reads the raw text from AppEnv and so goes past the getters of the container. That shows the
// quoting of the list, and a launch flag that the getter reports differently.
QString stored(const char *key)
{
    return AppEnv::instance()->value(QLatin1String(key)).toString();
}

// Writes through the typed setter of the key and answers what its getter reads.
QString setAndRead(const QString &key, const QString &value)
{
    SpellSettingsContainer *s = spelling();
    // Used by the three switches only; any text other than true counts as false.
    const bool on = value == QLatin1String("true");
    if (key == QLatin1String("dictionary")) {
        s->setDictionary(value);
        return s->dictionary();
    }
    if (key == QLatin1String("launchspellchecker")) {
        s->setLaunchSpellChecker(on);
        return s->launchSpellChecker() ? QStringLiteral("true") : QStringLiteral("false");
    }
    if (key == QLatin1String("spellignoreaccents")) {
        s->setSpellIgnoreAccents(on);
        return s->spellIgnoreAccents() ? QStringLiteral("true") : QStringLiteral("false");
    }
    if (key == QLatin1String("spellignorecase")) {
        s->setSpellIgnoreCase(on);
        return s->spellIgnoreCase() ? QStringLiteral("true") : QStringLiteral("false");
    }
    if (key == QLatin1String("spelllanguage")) {
        s->setSpellLanguage(value);
        return s->spellLanguage();
    }
    if (key == QLatin1String("spellsuggestionmode")) {
        s->setSpellSuggestionMode(value);
        return s->spellSuggestionMode();
    }
    if (key == QLatin1String("personaldictionaryfilename")) {
        s->setPersonalDictionaryFileName(value);
        return s->personalDictionaryFileName();
    }
    // Whatever key was not matched above lands here, so a new setting needs its own branch or it
    // would be written as the subject list. Splitting an empty text would give a list with one
    // empty name, hence the test for empty. The bar separates names in the test data alone; the
    // store uses commas.
    s->setSubjectDictionariesList(value.isEmpty() ? QStringList() : value.split(QLatin1Char('|')));
    return s->subjectDictionariesList().join(QLatin1Char('|'));
}

} // namespace

class TestSpellSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void keysDefaultsAndSetters_data();
    void keysDefaultsAndSetters();
    void subjectListQuoting_data();
    void subjectListQuoting();
    void languageCodes_data();
    void languageCodes();
    void launchFollowsTheFeature();
};

// The definitions must be registered before init() resets the preferences for the first time.
void TestSpellSettings::initTestCase()
{
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    Velto::SpellOptionsUI::registerVariableDefs();
    QVERIFY(spelling());
}

void TestSpellSettings::init()
{
    spelling()->resetPreferences();
}

// The third value must differ from the default, as the test expects exactly one signal when it is
// written.
void TestSpellSettings::keysDefaultsAndSetters_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("defaultRead");
    QTest::addColumn<QString>("newValue");

    // The default path depends on the user's folders, so it is built from the same folder function
    // and not written out.
    const QString personal = Velto::VeltoUtil::UserVeltoFolders::dictionariesFolder(false, false)
        + QDir::separator() + QStringLiteral("MyDictionary.txt");
    QTest::newRow("dictionary") << "dictionary"
                                << "en_GB"
                                << "en_US";
    QTest::newRow("launchspellchecker") << "launchspellchecker"
                                        << "true"
                                        << "false";
    QTest::newRow("personaldictionaryfilename")
        << "personaldictionaryfilename" << personal << "/tmp/words.txt";
    QTest::newRow("spellignoreaccents") << "spellignoreaccents"
                                        << "true"
                                        << "false";
    QTest::newRow("spellignorecase") << "spellignorecase"
                                     << "true"
                                     << "false";
    QTest::newRow("spelllanguage") << "spelllanguage"
                                   << "british-w-accents"
                                   << "welsh";
    QTest::newRow("spellsuggestionmode") << "spellsuggestionmode"
                                         << "normal"
                                         << "fast";
    QTest::newRow("subjectdictionarieslist") << "subjectdictionarieslist"
                                             << ""
                                             << "a.txt|b.csv";
}

// Walks one key through default, new value, the same value again, and reset, and counts the
// signals on the way. setAndRead() picks the setter by the key's name.
void TestSpellSettings::keysDefaultsAndSetters()
{
    QFETCH(QString, key);
    QFETCH(QString, defaultRead);
    QFETCH(QString, newValue);
    // Every key is declared for the store and its export, in group 12.
    QVERIFY(Velto::Util::VariableDefCatalogue::contains(key));
    QCOMPARE(Velto::Util::VariableDefCatalogue::definition(key).containerId(), 12);
    // A key counts as known only when the catalogue and the container both list it.
    QVERIFY(spelling()->names(false).contains(key));

    QSignalSpy changed(AppEnv::instance(), SIGNAL(variableChanged(int)));
    // After a reset, writing the default is silent for the keys with one exception: for
    // dictionary, writing en_GB does give a signal.
    QCOMPARE(setAndRead(key, defaultRead), defaultRead);
    // The default written again is no change.
    QCOMPARE(changed.size(), key == QLatin1String("dictionary") ? 1 : 0);
    // Drop the signal that dictionary may have given, so that the counts below start from zero for
    // each key.
    changed.clear();
    QCOMPARE(setAndRead(key, newValue), newValue);
    QCOMPARE(changed.size(), 1);
    // The same value a second time must leave the count at 1.
    QCOMPARE(setAndRead(key, newValue), newValue);
    QCOMPARE(changed.size(), 1);
    spelling()->resetPreferences();
    QCOMPARE(setAndRead(key, defaultRead), defaultRead);
}

// The list is stored as one line of comma-separated names. A name is put in quotes when it holds a
// comma or a line feed or begins with =, + or -; a blank alone does not call for them. Quotes
// inside a quoted name are doubled: -"q" becomes "-""q""".
void TestSpellSettings::subjectListQuoting_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("line");

    QTest::newRow("plain") << QStringList { "a.txt", "b c.csv" } << "a.txt,b c.csv";
    QTest::newRow("comma") << QStringList { "a,b" } << "\"a,b\"";
    QTest::newRow("formula-like") << QStringList { "=x", "+y", "-z" } << "\"=x\",\"+y\",\"-z\"";
    QTest::newRow("quote in a quoted name") << QStringList { "-\"q\"" } << "\"-\"\"q\"\"\"";
    QTest::newRow("line feed") << QStringList { "a\nb" } << "\"a\nb\"";
    QTest::newRow("empty") << QStringList {} << "";
}

// Compares the stored line as well as the list read back, so a change that alters writing and
// reading together still fails. The empty list must come back empty, not as one empty name.
void TestSpellSettings::subjectListQuoting()
{
    QFETCH(QStringList, names);
    QFETCH(QString, line);
    spelling()->setSubjectDictionariesList(names);
    QCOMPARE(stored("subjectdictionarieslist"), line);
    QCOMPARE(spelling()->subjectDictionariesList(), names);
}

// The names are compared letter for letter, unusual spellings such as esponol included, because
// they are the values that get stored. Two codes may share a name, as pt and pt_br do. A null name
// marks a code that must be refused.
void TestSpellSettings::languageCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("language");

    QTest::newRow("en") << "en"
                        << "american";
    QTest::newRow("en_gb") << "en_gb"
                           << "british";
    QTest::newRow("es") << "es"
                        << "esponol";
    QTest::newRow("de") << "de"
                        << "deutsch";
    QTest::newRow("fr") << "fr"
                        << "francais";
    QTest::newRow("nl") << "nl"
                        << "dutch";
    QTest::newRow("it") << "it"
                        << "italian";
    QTest::newRow("sv") << "sv"
                        << "svenska";
    QTest::newRow("cy") << "cy"
                        << "welsh";
    QTest::newRow("pt") << "pt"
                        << "portuguese";
    QTest::newRow("pt_br") << "pt_br"
                           << "portuguese";
    // Compared exactly: nothing stored.
    QTest::newRow("en_GB") << "en_GB" << QString();
    QTest::newRow("unknown") << "xx" << QString();
}

void TestSpellSettings::languageCodes()
{
    QFETCH(QString, code);
    QFETCH(QString, language);
    // A refused code returns false and changes nothing, so the next line still finds the default
    // that init() left.
    QCOMPARE(spelling()->setSpellLanguageFromLanguageCode(code), !language.isNull());
    QCOMPARE(spelling()->spellLanguage(), language.isNull() ? QStringLiteral("british-w-accents") : language);
}

// With feature 58 off the getter answers false, but the user's own choice stays true in the store
// and counts again once the feature is back.
void TestSpellSettings::launchFollowsTheFeature()
{
    Velto::FeatureMan::Features features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    features.setFeature(58, false);
    FeatureManager::overrideFeatures(features);
    QVERIFY(!spelling()->launchSpellChecker());
    QCOMPARE(stored("launchspellchecker"), QStringLiteral("true"));
    // init() resets preferences and not features, so the full set is restored here by hand.
    FeatureManager::overrideFeatures(FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet));
    QVERIFY(spelling()->launchSpellChecker());
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestSpellSettings>(argc, argv, &sandboxTmp);
}

#include "tst_spellsettings.moc"
