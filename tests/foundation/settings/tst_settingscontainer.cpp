/*
 * Follows a setting from a module's typed getter through the proxies to the shared store and on to
 * the user's settings file. GeneralSettings registers its variables in a definition table and
 * reads and writes through whatever value container it is given. Some tests use the table alone
 * with null containers, others put a proxy in between, and the proxy must stay usable after its
 * store is destroyed. init() redirects the native stores to a new directory, and cleanup() deletes
 * both singletons so that no value reaches the next test.
 */
#include "foundation/settings/settings.h"
#include "foundation/settings/settingscontainer.h"
#include "foundation/settings/settingsvariablecontainerproxy.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"
#include "foundation/settings/variablecontainerproxy.h"
#include "foundation/settingssandbox.h"

#include <QFont>
#include <QGuiApplication>
#include <QtTest>

using namespace Velto::UIUtil;
using Velto::Util::Settings;
using Velto::Util::VariableContainerProxy;
using Velto::Util::VariableDef;
using Velto::Util::VariableDefTable;

namespace {

// The second argument is the container id that containerId() returns and the third is the value
// type. The fifth is the document flag: it is 1 only in clipartDef, the one name that names(true)
// returns below.
const VariableDef autosaveDef("autosaveintervalsecs", 7, VariableDef::Int, 2, 0, 1);
const VariableDef clipartDef("lastvisitedclipartfolder", 7, VariableDef::String, 2, 1, 1);
// Ends a registration run in addVariablesStopsAtInvalidRow(), where afterDef exists only to show
// that the rows behind it are not reached.
const VariableDef invalidDef("broken", 7, VariableDef::Invalid, 2, 0, 1);
const VariableDef afterDef("after", 7, VariableDef::Int, 2, 0, 1);

// A module container as the modules write them: typed getter and setter over the value container.
class GeneralSettings : public SettingsContainer
{
public:
    GeneralSettings(Velto::Util::VariableContainer *values, VariableDefTable *table)
        : SettingsContainer(values, table)
    {
        // The row of null pointers marks the end of the table. The defaults are text, which is
        // parsed by each variable's type, so "300" is read back as the number 300.
        static const VariableDefault defaults[] = {
            { &autosaveDef, "300" },
            { &clipartDef, "" },
            { nullptr, nullptr },
        };
        addVariables(defaults);
    }
    // Without a reachable store the value is an invalid QVariant, which toInt() turns into 0 and
    // not into the default.
    int autosaveIntervalSecs() const { return valueContainer()->value(autosaveDef).toInt(); }
    void setAutosaveIntervalSecs(int secs)
    {
        // An unchanged number never reaches the container, so no change signal can follow from it.
        if (autosaveIntervalSecs() != secs)
            valueContainer()->setValue(autosaveDef, secs);
    }
};

QByteArray s_tmpRoot;

} // namespace

class TestSettingsContainer : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void parseDefaults_data();
    void parseDefaults();
    void addVariablesStopsAtInvalidRow();
    void firstRegistrationWins();
    void namesWithDocumentFlag();
    void moduleContainerThroughProxy();
    void proxyPeekKeeps();
    void proxyOverDestroyedStore();
    void proxyWithoutStore();
    void variableContainerProxy();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSettingsContainer::init()
{
    qputenv("TMPDIR", s_tmpRoot);
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    SettingsSandbox::redirectNativeStores(*m_dir);
}

void TestSettingsContainer::cleanup()
{
    // The store goes first because it saves through the settings service.
    // proxyOverDestroyedStore() has already deleted its store by this point, so instance() gives
    // another one or null, and both can be deleted.
    delete SettingsVariableContainerSingleton::instance();
    Settings *settings = Settings::instance();
    settings->cleanUp();
    delete settings;
}

void TestSettingsContainer::parseDefaults_data()
{
    // The type is a plain number and not the enum, which lets the last row pass the unknown code
    // 99.
    QTest::addColumn<uint>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("string") << uint(VariableDef::String) << "a,b" << QVariant("a,b");
    QTest::newRow("int") << uint(VariableDef::Int) << "42" << QVariant(42);
    // The whole text must be a number: "42px" gives 0 and not 42.
    QTest::newRow("int with letters") << uint(VariableDef::Int) << "42px" << QVariant(0);
    QTest::newRow("bool true") << uint(VariableDef::Bool) << "true" << QVariant(true);
    // Only the lower-case word counts as true, so "TRUE" and "1" both give false.
    QTest::newRow("bool capitals") << uint(VariableDef::Bool) << "TRUE" << QVariant(false);
    QTest::newRow("bool digit") << uint(VariableDef::Bool) << "1" << QVariant(false);
    QTest::newRow("time") << uint(VariableDef::Time) << "8,30,15" << QVariant(QTime(8, 30, 15));
    // Missing parts count as 0, so "8" is eight o'clock sharp.
    QTest::newRow("time short") << uint(VariableDef::Time) << "8" << QVariant(QTime(8, 0, 0));
    QTest::newRow("color name") << uint(VariableDef::Color) << "red" << QVariant(QColor(Qt::red));
    QTest::newRow("color hash") << uint(VariableDef::Color) << "#00ff00" << QVariant(QColor(Qt::green));
    // Empty parts are dropped before counting: "800,,600" leaves the two numbers 800 and 600.
    QTest::newRow("size empty part") << uint(VariableDef::Size) << "800,,600" << QVariant(QSize(800, 600));
    QTest::newRow("size short") << uint(VariableDef::Size) << "" << QVariant(QSize(0, 0));
    QTest::newRow("double") << uint(VariableDef::Double) << "0.25" << QVariant(0.25);
    // The default text becomes one single item, whatever separators it contains.
    QTest::newRow("string list") << uint(VariableDef::StringList) << "a;b,c"
                                 << QVariant(QStringList({ "a;b,c" }));
    QTest::newRow("point") << uint(VariableDef::Point) << "-5,7" << QVariant(QPoint(-5, 7));
    QTest::newRow("invalid") << uint(VariableDef::Invalid) << "1" << QVariant();
    QTest::newRow("unknown code") << 99u << "1" << QVariant();
}

void TestSettingsContainer::parseDefaults()
{
    QFETCH(uint, type);
    QFETCH(QString, text);
    QFETCH(QVariant, expected);
    const QVariant parsed = SettingsContainer::parseDefault(type, text);
    QCOMPARE(parsed, expected);
    // QVariant can treat values of different number types as equal, so the type is compared
    // separately.
    QCOMPARE(parsed.userType(), expected.userType());

    // The text has the field order of QFont::toString(): family, point size 11, pixel size -1 for
    // not set, style hint, then the weight 75, which must come out as bold.
    const QFont font
        = SettingsContainer::parseDefault(VariableDef::Font, "Liberation Sans,11,-1,5,75,0,0,0,0,0")
              .value<QFont>();
    QCOMPARE(font.family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(font.pointSize(), 11);
    QVERIFY(font.bold());
}

// A row with an invalid type, like one with an empty name, ends the registration as the closing
// null row does. Rows before it stay registered; the later ones are ignored without an error.
void TestSettingsContainer::addVariablesStopsAtInvalidRow()
{
    SettingsContainer container(nullptr, nullptr);
    const VariableDefault rows[]
        = { { &autosaveDef, "1" }, { &invalidDef, "2" }, { &afterDef, "3" }, { nullptr, nullptr } };
    container.addVariables(rows);
    QCOMPARE(container.names(false), QStringList({ "autosaveintervalsecs" }));

    const VariableDef unnamed("", 7, VariableDef::Int, 2, 0, 0);
    SettingsContainer second(nullptr, nullptr);
    const VariableDefault rows2[] = { { &unnamed, "1" }, { &afterDef, "3" }, { nullptr, nullptr } };
    second.addVariables(rows2);
    QVERIFY(second.names(false).isEmpty());
    // Passing no table at all must simply return.
    second.addVariables(nullptr);
}

// Both containers write to one table. The second registration differs in id, type and default, and
// none of the three replaces what the first one set: id 7 and the number 10 remain.
void TestSettingsContainer::firstRegistrationWins()
{
    VariableDefTable table;
    SettingsContainer a(nullptr, &table);
    SettingsContainer b(nullptr, &table);
    a.addVariable(autosaveDef, "10");
    b.addVariable(VariableDef("autosaveintervalsecs", 3, VariableDef::String, 2, 0, 0), "x");
    QCOMPARE(table.value("autosaveintervalsecs").defaultValue, QVariant(10));
    QCOMPARE(table.value("autosaveintervalsecs").definition.containerId(), 7);
    QCOMPARE(b.names(false), QStringList({ "autosaveintervalsecs" })); // the table is shared
}

// Listing names needs only the table, so the missing value container does not matter. With false
// there is no filter, and the flagged variable is counted too.
void TestSettingsContainer::namesWithDocumentFlag()
{
    GeneralSettings general(nullptr, nullptr);
    QCOMPARE(general.names(true), QStringList({ "lastvisitedclipartfolder" }));
    QCOMPARE(general.names(false).size(), 2);
}

void TestSettingsContainer::moduleContainerThroughProxy()
{
    SettingsVariableContainerSingleton *store = SettingsVariableContainerSingleton::instance();
    SettingsVariableContainerProxy env(store);
    // The container registers straight into the store's own table, which is how the store knows
    // the definition on the next line although nobody called registerDefinition().
    GeneralSettings general(&env, env.definitionTable());
    QCOMPARE(store->definition("autosaveintervalsecs").containerId(), 7);
    QCOMPARE(general.autosaveIntervalSecs(), 300);

    // variableChanged has several overloads, so the one with id and name has to be picked
    // explicitly.
    QSignalSpy byId(
        store, qOverload<int, const QString &>(&SettingsVariableContainerSingleton::variableChanged));
    general.setAutosaveIntervalSecs(300);
    QCOMPARE(byId.count(), 0);
    general.setAutosaveIntervalSecs(120);
    QCOMPARE(byId.count(), 1);
    QCOMPARE(byId.at(0).at(0).toInt(), 7);
    QCOMPARE(byId.at(0).at(1).toString(), QStringLiteral("autosaveintervalsecs"));
    QCOMPARE(store->value("autosaveintervalsecs"), QVariant(120));

    env.saveAll();
    QCOMPARE(Settings::userSettings()->value("Settings/autosaveintervalsecs/Value").toString(),
        QStringLiteral("120"));
    // Drops the stored 120 as well as the value in memory, so the getter is back at the registered
    // 300.
    QVERIFY(env.resetAll());
    QCOMPARE(general.autosaveIntervalSecs(), 300);
}

// A peek through either proxy leaves the value in the store's memory, which is why names() lists
// it afterwards. The store's own peekValue() does not do this, so callers must not expect the
// proxies to be free of that side effect.
void TestSettingsContainer::proxyPeekKeeps()
{
    SettingsVariableContainerSingleton *store = SettingsVariableContainerSingleton::instance();
    store->registerDefinition(autosaveDef, 300);
    SettingsVariableContainerProxy env(store);
    QCOMPARE(env.peekValue(autosaveDef), QVariant(300));
    QVERIFY(store->names().contains("autosaveintervalsecs"));
    QVERIFY(env.peekContains(autosaveDef));

    VariableContainerProxy canvas;
    canvas.setTarget(store);
    store->registerDefinition(afterDef, 3);
    QCOMPARE(canvas.peekValue(afterDef), QVariant(3));
    QVERIFY(store->names().contains("after"));
}

// The proxy has to notice that its store is gone. Reads then return invalid or empty results,
// writes do nothing, and the operations that report success return false.
void TestSettingsContainer::proxyOverDestroyedStore()
{
    SettingsVariableContainerSingleton *store = SettingsVariableContainerSingleton::instance();
    store->registerDefinition(autosaveDef, 300);
    SettingsVariableContainerProxy env(store);
    QCOMPARE(env.value(autosaveDef), QVariant(300));
    delete store;

    QVERIFY(!env.value(autosaveDef).isValid());
    QVERIFY(!env.peekValue("autosaveintervalsecs").isValid());
    QVERIFY(!env.contains(autosaveDef));
    env.setValue(autosaveDef, 5);
    env.addValue(autosaveDef, 5);
    env.removeValue(autosaveDef);
    env.registerDefinition(autosaveDef, 1);
    env.saveAll();
    env.clearAll();
    QVERIFY(!env.resetAll());
    QVERIFY(!env.fromXml(nullptr));
    QVERIFY(env.names().isEmpty());
    QVERIFY(env.toXmlLines().isEmpty());
    QVERIFY(env.definitions().isEmpty());
    // The id -1 marks an empty definition, as it does for a name the store does not know.
    QCOMPARE(env.definition("autosaveintervalsecs").containerId(), -1);
    // The table belongs to the store and is gone with it, so the pointer is null. The container
    // built below has to accept that.
    QVERIFY(!env.definitionTable());
    QVERIFY(!env.storedValue("autosaveintervalsecs").isValid());

    // Containers built over it simply read nothing.
    GeneralSettings general(&env, env.definitionTable());
    QCOMPARE(general.autosaveIntervalSecs(), 0);
}

void TestSettingsContainer::proxyWithoutStore()
{
    QTest::ignoreMessage(QtWarningMsg, "Fatal error, must supply container");
    SettingsVariableContainerProxy none(nullptr);
    QVERIFY(!none.value("x").isValid());
    QObject other;
    // Each ignoreMessage() call takes care of one message, so it is repeated for the second proxy.
    // An object of another class must be treated like no store at all.
    QTest::ignoreMessage(QtWarningMsg, "Fatal error, must supply container");
    SettingsVariableContainerProxy wrong(&other);
    QVERIFY(!wrong.definitionTable());
}

void TestSettingsContainer::variableContainerProxy()
{
    VariableContainerProxy proxy;
    QVERIFY(!proxy.value("x").isValid()); // no target yet: nothing, and no crash
    proxy.setValue("x", "x", 1);
    QVERIFY(proxy.names().isEmpty());

    SettingsVariableContainerSingleton *store = SettingsVariableContainerSingleton::instance();
    proxy.setTarget(store);
    QSignalSpy added(store, &SettingsVariableContainerSingleton::variableAdded);
    // The earlier setValue() without a target was lost, so "x" is new to the store and is reported
    // as added, not changed.
    proxy.setValue("x", "sig", 1);
    QCOMPARE(added.count(), 1);
    QCOMPARE(proxy.value("x"), QVariant(1));
    QVERIFY(proxy.contains("x"));
    proxy.addValue("y", "y", 2);
    QCOMPARE(proxy.names().size(), 2);
    proxy.removeValue("x", "x");
    QVERIFY(!proxy.peekContains("x"));
}

int main(int argc, char **argv)
{
    // Fonts need a QGuiApplication; a QCoreApplication would not do for the font check in
    // parseDefaults().
    return runSandboxedTest<QGuiApplication, TestSettingsContainer>(argc, argv, &s_tmpRoot);
}

#include "tst_settingscontainer.moc"
