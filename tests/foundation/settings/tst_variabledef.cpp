/*
 * Checks how a setting's definition stores and copies its fields, how a numbered family name
 * becomes one member's definition, and how the process-wide catalogue adds, replaces and finds
 * definitions by name. The tests hand their results to compareFields(), which checks a whole
 * definition at once. The catalogue is shared state that outlives a single test function, and Qt
 * Test runs the slots in the order of their declaration, so moving a slot can change what a later
 * one finds.
 */
#include "foundation/settings/variabledef.h"

#include <QtTest>
#include <memory>

using Velto::Util::Singleton;
using Velto::Util::SingletonOf;
using Velto::Util::VariableDef;
using Velto::Util::VariableDefCatalogue;

namespace {

// Sees whether the catalogue exists without creating it.
struct CataloguePeek : SingletonOf<VariableDefCatalogue>
{
    static bool exists() { return existingInstance() != nullptr; }
};

// Declared the way modules declare their settings: static objects built before main().
const VariableDef autosaveDef("autosaveintervalsecs", 7, VariableDef::Int, VariableDef::GlobalScope, 0, 1);

// Compares a definition field by field. A failing QCOMPARE returns from this helper only, so the
// calling test function goes on with its next statement although the test is already marked as
// failed.
void compareFields(const VariableDef &def, const QString &name, int containerId, unsigned typeId, int scope,
    uchar documentFlag, uchar exportFlag)
{
    QCOMPARE(def.name(), name);
    // QString treats a null and an empty string as equal, so the comparison above cannot tell an
    // absent name from an empty one. This line does.
    QCOMPARE(def.name().isNull(), name.isNull());
    QCOMPARE(def.containerId(), containerId);
    QCOMPARE(def.typeId(), typeId);
    QCOMPARE(def.scope(), scope);
    QCOMPARE(def.documentFlag(), documentFlag);
    QCOMPARE(def.exportFlag(), exportFlag);
}

} // namespace

class TestVariableDef : public QObject
{
    Q_OBJECT
private slots:
    // Must run first: nothing has touched the catalogue yet.
    void containsBeforeAnyAddCreatesNothing();

    void construction();
    void copiesOwnTheirName();
    void indexed_data();
    void indexed();
    void typeNames();

    void catalogueLastAddWins();
    void catalogueUnknownName();
    void catalogueIsRecreatedAfterShutDown();
};

// autosaveDef was built before main(), so this also shows that constructing a definition does not
// enter it in the catalogue. A lookup must answer false without creating the catalogue as a side
// effect.
void TestVariableDef::containsBeforeAnyAddCreatesNothing()
{
    QVERIFY(!VariableDefCatalogue::contains(QStringLiteral("autosaveintervalsecs")));
    QVERIFY(!CataloguePeek::exists());
}

void TestVariableDef::construction()
{
    // A default definition has a null name, container -1, type 0, scope 1 and both flags 0. The
    // lookup of an unknown name is later held to the same values.
    compareFields(VariableDef(), QString(), -1, 0, 1, 0, 0);
    // The plain numbers pin the values of the enumerators: Int must be 2 and GlobalScope must be
    // 2, so renumbering either one fails here.
    compareFields(autosaveDef, QStringLiteral("autosaveintervalsecs"), 7, 2, 2, 0, 1);
    compareFields(
        VariableDef("lastvisitedclipartfolder", 7, 1, 2, 1, 0), "lastvisitedclipartfolder", 7, 1, 2, 1, 0);
    // Absent name from a character string, but an empty (present) one from a text.
    compareFields(VariableDef("", 3, 1, 2, 0, 1), QString(), 3, 1, 2, 0, 1);
    // A null pointer has to give the same absent name as an empty character string.
    compareFields(VariableDef(static_cast<const char *>(nullptr), 3, 1, 2, 0, 1), QString(), 3, 1, 2, 0, 1);
    compareFields(VariableDef(QLatin1String(""), 3, 1, 2, 0, 1), QLatin1String(""), 3, 1, 2, 0, 1);
    compareFields(VariableDef(QStringLiteral("showtooltips"), 4, 3, 2, 0, 1), "showtooltips", 4, 3, 2, 0, 1);
}

void TestVariableDef::copiesOwnTheirName()
{
    // The source lives on the heap so that it can be destroyed before the copies are read. A copy
    // that merely pointed at the source's name would then read freed memory.
    auto source = std::make_unique<VariableDef>("defaultideasize", 5, VariableDef::Size, 2, 0, 0);
    const VariableDef copy(*source);
    VariableDef assigned;
    assigned = *source;
    source.reset();
    compareFields(copy, QStringLiteral("defaultideasize"), 5, 7, 2, 0, 0);
    compareFields(assigned, QStringLiteral("defaultideasize"), 5, 7, 2, 0, 0);

    // Through the reference, source and target are the same object. An assignment that released
    // its old name before copying the new one would lose the name here.
    VariableDef &self = assigned;
    assigned = self;
    compareFields(assigned, QStringLiteral("defaultideasize"), 5, 7, 2, 0, 0);

    // Assigning a default definition must also clear the name back to null, not just reset the
    // numbers.
    assigned = VariableDef();
    compareFields(assigned, QString(), -1, 0, 1, 0, 0);
}

void TestVariableDef::indexed_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");
    QTest::newRow("family") << "scribblecolorpalette%1" << 3 << "scribblecolorpalette3";
    QTest::newRow("zero") << "scribblecolorpalette%1" << 0 << "scribblecolorpalette0";
    QTest::newRow("several digits") << "scribblecolorpalette%1" << 12345 << "scribblecolorpalette12345";
    QTest::newRow("placeholder inside") << "recent%1file" << 4 << "recent4file";
    // QString::arg() would replace both markers and give "a2b2". The expected "a2b%1" demands that
    // just the first one is filled in.
    QTest::newRow("first placeholder only") << "a%1b%1" << 2 << "a2b%1";
    QTest::newRow("no placeholder") << "showtooltips" << 5 << "showtooltips";
}

void TestVariableDef::indexed()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, expected);
    const VariableDef family(name, 9, VariableDef::Color, VariableDef::GlobalScope, 1, 1);
    // indexed() returns a new definition: the name is filled in, container, type, scope and
    // document flag carry over, and the export flag drops from 1 to 0. The family itself must stay
    // as it was, which the last two checks confirm.
    const VariableDef member = family.indexed(index);
    compareFields(member, expected, 9, VariableDef::Color, VariableDef::GlobalScope, 1, 0);
    QCOMPARE(family.name(), name);
    QCOMPARE(family.exportFlag(), uchar(1));
}

void TestVariableDef::typeNames()
{
    // The position in the list is the type code, so "Int" at 2 and "Size" at 7 match the numbers
    // used above. The last valid code is 10; 11 and the largest unsigned value must give a null
    // string.
    const QStringList expected = { "Invalid", "String", "Int", "Bool", "Time", "Font", "Color", "Size",
        "Double", "StringList", "Point" };
    for (int code = 0; code < expected.size(); ++code)
        QCOMPARE(VariableDef::typeName(unsigned(code)), expected.at(code));
    QVERIFY(VariableDef::typeName(11).isNull());
    QVERIFY(VariableDef::typeName(~0u).isNull());
}

void TestVariableDef::catalogueLastAddWins()
{
    VariableDefCatalogue::add(autosaveDef);
    QVERIFY(VariableDefCatalogue::contains(QStringLiteral("autosaveintervalsecs")));
    // Lookup is case-sensitive: the same letters with capitals are a different name.
    QVERIFY(!VariableDefCatalogue::contains(QStringLiteral("AutosaveIntervalSecs")));
    compareFields(VariableDefCatalogue::definition(QStringLiteral("autosaveintervalsecs")),
        QStringLiteral("autosaveintervalsecs"), 7, 2, 2, 0, 1);

    // Adding a second definition under a known name replaces the first one entirely: container 7
    // becomes 12, and type 2 becomes 8.
    VariableDefCatalogue::add(VariableDef("autosaveintervalsecs", 12, VariableDef::Double, 1, 1, 0));
    compareFields(VariableDefCatalogue::definition(QStringLiteral("autosaveintervalsecs")),
        QStringLiteral("autosaveintervalsecs"), 12, 8, 1, 1, 0);
}

void TestVariableDef::catalogueUnknownName()
{
    compareFields(
        VariableDefCatalogue::definition(QStringLiteral("nosuchsetting")), QString(), -1, 0, 1, 0, 0);
    QVERIFY(!VariableDefCatalogue::contains(QStringLiteral("nosuchsetting")));
}

void TestVariableDef::catalogueIsRecreatedAfterShutDown()
{
    // Adding the definition first makes sure that a catalogue exists for destroyAll() to remove,
    // even when this function is run on its own.
    VariableDefCatalogue::add(autosaveDef);
    Singleton::destroyAll();
    QVERIFY(!CataloguePeek::exists());
    // A lookup after the shutdown finds nothing, and the next add() has to build a fresh
    // catalogue.
    QVERIFY(!VariableDefCatalogue::contains(QStringLiteral("autosaveintervalsecs")));
    VariableDefCatalogue::add(autosaveDef);
    QVERIFY(VariableDefCatalogue::contains(QStringLiteral("autosaveintervalsecs")));
}

QTEST_GUILESS_MAIN(TestVariableDef)
#include "tst_variabledef.moc"
