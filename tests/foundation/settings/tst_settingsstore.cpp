/*
 * Tests the store that keeps settings in memory, fills them on demand from the user's settings
 * file or else from the registered default, and writes them back as Type and Value entries below
 * "Settings". freshStore() registers the definitions and logs the store's signals in m_signals,
 * which tests compare as plain text. To imitate the next program start, a test deletes the store
 * and the settings service and then builds both again. The XML tests cover a second way out and
 * in, which uses the same definitions but exports by other rules than saveAll().
 */
#include "foundation/settings/settings.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"
#include "foundation/settingssandbox.h"

#include <QDomDocument>
#include <QFont>
#include <QGuiApplication>
#include <QtTest>

using Velto::UIUtil::SettingsVariableContainerSingleton;
using Velto::Util::Settings;
using Velto::Util::VariableDef;

using Store = SettingsVariableContainerSingleton;

namespace {

// Container 7 owns the test settings; the indexed family is registered member by member.
const VariableDef sizeDef("testsize", 7, VariableDef::Size, 2, 0, 1);
const VariableDef intDef("autosaveintervalsecs", 7, VariableDef::Int, 2, 0, 1);
// The capital letter matters in xmlLines(): "Username" sorts before the lower-case names and so
// comes first.
const VariableDef textDef("Username", 5, VariableDef::String, 2, 0, 1);
// This definition and the next differ from the ordinary ones in one argument each: the fifth is 1
// here, and the fourth is 1 in docScopeDef. Either is enough for saveAll() to leave the variable
// out.
const VariableDef docFlagDef("lastvisitedclipartfolder", 7, VariableDef::String, 2, 1, 1);
const VariableDef docScopeDef("documentonly", 7, VariableDef::String, 1, 0, 1);
// indexed() replaces the %1 with a number, so index 3 gives the name "scribblecolorpalette3".
const VariableDef paletteDef("scribblecolorpalette%1", 9, VariableDef::Color, 2, 0, 1);
// The name ends in a digit that is not an index. fromXmlNames() uses it to check that a full name
// is tried before any splitting.
const VariableDef digitDef("layer2", 7, VariableDef::Int, 2, 0, 1);
const VariableDef listDef("recentlist", 7, VariableDef::StringList, 2, 0, 1);

QByteArray s_tmpRoot;

} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void readsDefaultAndKeepsIt();
    void peekDoesNotKeep();
    void setValueSignals();
    void indexedFamily();
    void removeValueIsSilent();
    void saveAllRoundTrip();
    void saveAllSkipsDocumentAndUndefined();
    void damagedStoredValues();
    void resetAndClearRemoveStoredValues();
    void withoutUserStore();
    void savedFileReadsInConfigParser();
    void xmlLines();
    void xmlRoundTrip();
    void fromXmlNames();
    void definitionLookup();

private:
    Store *freshStore();
    QStringList m_signals;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Registers the definitions and then starts the signal log. The store is the shared singleton and
// is new only because cleanup(), or the test itself, deleted the one before.
Store *TestSettingsStore::freshStore()
{
    Store *store = Store::instance();
    store->registerDefinition(sizeDef, QSize(100, 100));
    store->registerDefinition(intDef, 60);
    store->registerDefinition(textDef, QStringLiteral("pupil"));
    store->registerDefinition(docFlagDef, QString());
    store->registerDefinition(docScopeDef, QString());
    store->registerDefinition(digitDef, 1);
    store->registerDefinition(listDef, QStringList());
    // Only the indexes 0 to 3 are registered; indexedFamily() uses index 9 as a member without a
    // definition.
    for (int i = 0; i < 4; ++i)
        store->registerDefinition(paletteDef.indexed(i), QColor(Qt::black));
    m_signals.clear();
    // The three variableChanged overloads leave different texts, for example "changed
    // autosaveintervalsecs", "changed 7" and "changed 7 autosaveintervalsecs", so a comparison of
    // the log also checks their order.
    connect(store, qOverload<const QString &>(&Store::variableChanged), this,
        [this](const QString &n) { m_signals << "changed " + n; });
    connect(store, &Store::variableAdded, this, [this](const QString &n) { m_signals << "added " + n; });
    connect(store, &Store::variableRemoved, this, [this](const QString &n) { m_signals << "removed " + n; });
    connect(store, qOverload<int>(&Store::variableChanged), this,
        [this](int id) { m_signals << "changed " + QString::number(id); });
    connect(store, qOverload<int, const QString &>(&Store::variableChanged), this,
        [this](int id, const QString &n) { m_signals << QStringLiteral("changed %1 %2").arg(id).arg(n); });
    return store;
}

void TestSettingsStore::init()
{
    qputenv("TMPDIR", s_tmpRoot);
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    SettingsSandbox::redirectNativeStores(*m_dir);
}

void TestSettingsStore::cleanup()
{
    if (Store *store = Store::instance())
        delete store;
    // Deleted after the store, which reaches the settings file through this service.
    Settings *settings = Settings::instance();
    settings->cleanUp();
    delete settings;
}

void TestSettingsStore::readsDefaultAndKeepsIt()
{
    Store *store = freshStore();
    // This read has a lasting effect: the default is copied into memory and will win over the file
    // from now on.
    QCOMPARE(store->value(sizeDef), QVariant(QSize(100, 100)));
    QVERIFY(store->names().contains("testsize"));
    // Served from memory from now on: a change of the settings store is not seen.
    Settings::userSettings()->setValue("Settings/testsize/Type", "Size");
    Settings::userSettings()->setValue("Settings/testsize/Value", "5,6");
    QCOMPARE(store->value("testsize"), QVariant(QSize(100, 100)));
    // storedValue() goes past memory to the file, where "5,6" with the type Size gives QSize(5,
    // 6).
    QCOMPARE(store->storedValue("testsize"), QVariant(QSize(5, 6)));
    QVERIFY(!store->value("neverdefined").isValid());
    QVERIFY(!store->contains("neverdefined"));
    QVERIFY(!store->peekContains("neverdefined"));
    // Neither reading nor asking for unknown names may emit a signal.
    QVERIFY(m_signals.isEmpty());
}

void TestSettingsStore::peekDoesNotKeep()
{
    Store *store = freshStore();
    QCOMPARE(store->peekValue(intDef), QVariant(60));
    QVERIFY(store->peekContains(intDef));
    QVERIFY(!store->names().contains("autosaveintervalsecs"));
    // contains() keeps the value as value() does, while peekContains() leaves memory untouched.
    // Swapping one for the other changes what names() returns.
    QVERIFY(store->contains(intDef));
    QVERIFY(store->names().contains("autosaveintervalsecs"));
}

void TestSettingsStore::setValueSignals()
{
    Store *store = freshStore();
    // The old value is looked up before comparing, so setting 60 on an untouched variable counts
    // as no change.
    store->setValue(intDef, 60); // equals the default
    QVERIFY(m_signals.isEmpty());
    store->setValue(intDef, 300);
    // The signals come in a fixed order: name alone, id alone, then id with name.
    QCOMPARE(m_signals,
        QStringList({ "changed autosaveintervalsecs", "changed 7", "changed 7 autosaveintervalsecs" }));
    m_signals.clear();
    store->setValue(intDef, 300);
    QVERIFY(m_signals.isEmpty());

    // The second argument is the name that the signals carry; the value itself is stored under the
    // first.
    store->setValue("free", "freesignal", 1);
    QCOMPARE(m_signals, QStringList({ "added freesignal" }));
    m_signals.clear();
    store->addValue("free", "freesignal", 2); // present: a change, no int signals without a definition
    QCOMPARE(m_signals, QStringList({ "changed freesignal" }));
    QCOMPARE(store->value("free"), QVariant(2));
}

// Values are kept under the member's own name, but the signals carry the family name with its %1,
// so a listener learns that the palette changed and not which index.
void TestSettingsStore::indexedFamily()
{
    Store *store = freshStore();
    store->setValue(paletteDef, 3, QColor(Qt::red));
    QCOMPARE(store->value("scribblecolorpalette3"), QVariant(QColor(Qt::red)));
    QCOMPARE(m_signals,
        QStringList({ "changed scribblecolorpalette%1", "changed 9", "changed 9 scribblecolorpalette%1" }));
    QCOMPARE(store->value(paletteDef, 3), QVariant(QColor(Qt::red)));

    // A member that was never registered is a plain value: added, then changed without int signals.
    m_signals.clear();
    store->setValue(paletteDef, 9, QColor(Qt::green));
    store->setValue(paletteDef, 9, QColor(Qt::blue));
    QCOMPARE(m_signals, QStringList({ "added scribblecolorpalette%1", "changed scribblecolorpalette%1" }));
    // Member 3 has a definition and is written. Member 9 has none, so it stays in memory only.
    store->saveAll();
    QVERIFY(Settings::userSettings()->contains("Settings/scribblecolorpalette3/Value"));
    QVERIFY(!Settings::userSettings()->contains("Settings/scribblecolorpalette9/Value"));
}

void TestSettingsStore::removeValueIsSilent()
{
    Store *store = freshStore();
    store->setValue(intDef, 5);
    store->saveAll();
    QVERIFY(Settings::userSettings()->contains("Settings/autosaveintervalsecs/Type"));
    m_signals.clear();
    // Takes the value from memory and both entries from the file at once, without waiting for
    // saveAll(). With nothing left in either place, the next read gives the default 60.
    store->removeValue(intDef);
    QVERIFY(m_signals.isEmpty());
    QVERIFY(!store->names().contains("autosaveintervalsecs"));
    QVERIFY(!Settings::userSettings()->contains("Settings/autosaveintervalsecs/Type"));
    QVERIFY(!Settings::userSettings()->contains("Settings/autosaveintervalsecs/Value"));
    QCOMPARE(store->value(intDef), QVariant(60));
}

void TestSettingsStore::saveAllRoundTrip()
{
    QFont font;
    font.setFamily("Liberation Serif");
    font.setPointSize(13);
    font.setBold(true);
    // One value for each form the file must carry. Hard cases are the text with quotes and a line
    // break, the time with milliseconds and the two bytes, whose length is given because the first
    // of them is zero and would end the text.
    const QList<QPair<QString, QVariant>> values = {
        { "s_int", -12 },
        { "s_bool", true },
        { "s_double", 0.1 },
        { "s_string", QString::fromUtf8("a \"quoted\" = ; Grüße\nline") },
        { "s_size", QSize(800, 600) },
        { "s_sizef", QSizeF(1.5, 2.25) },
        { "s_point", QPoint(-3, 4) },
        { "s_pointf", QPointF(0.5, -1.5) },
        { "s_color", QColor("#1a2b3c") },
        { "s_font", font },
        { "s_time", QTime(8, 30, 15) },
        { "s_timems", QTime(8, 30, 15, 250) },
        { "s_list1", QStringList({ "one" }) },
        { "s_list2", QStringList({ "one", "two" }) },
        { "s_bytes", QByteArray("\x00\xff", 2) },
        { "s_map", QVariantMap({ { "k", 1 } }) },
    };
    Store *store = freshStore();
    for (const auto &v : values) {
        // Each variable is registered with the same type code 1, yet the Type entries checked
        // below read Int, Size and Time: the type written follows the value and not the
        // definition.
        store->registerDefinition(VariableDef(v.first, 7, 1, 2, 0, 1), QVariant());
        store->setValue(v.first, v.first, v.second);
    }
    store->saveAll();
    QSettings *user = Settings::userSettings();
    QCOMPARE(user->value("Settings/s_int/Type").toString(), QStringLiteral("Int"));
    QCOMPARE(user->value("Settings/s_int/Value").toString(), QStringLiteral("-12"));
    // Written as the short text "0.1", without rounding digits, and still read back as the same
    // number.
    QCOMPARE(user->value("Settings/s_double/Value").toString(), QStringLiteral("0.1"));
    QCOMPARE(user->value("Settings/s_size/Type").toString(), QStringLiteral("Size"));
    QCOMPARE(user->value("Settings/s_size/Value").toString(), QStringLiteral("800,600"));
    QCOMPARE(user->value("Settings/s_color/Value").toString(), QStringLiteral("#1a2b3c"));
    QCOMPARE(user->value("Settings/s_list1/Type").toString(), QStringLiteral("StringList"));
    // Several items have no plain text form that reads back; they are kept exactly.
    QCOMPARE(user->value("Settings/s_list2/Type").toString(), QStringLiteral("ComplexVariant"));
    // Milliseconds do not change the type name; the comparison after the restart shows that the
    // 250 survives.
    QCOMPARE(user->value("Settings/s_timems/Type").toString(), QStringLiteral("Time"));
    QCOMPARE(user->value("Settings/s_bytes/Type").toString(), QStringLiteral("ComplexVariant"));

    // A new store (the next start) reads everything back.
    delete store;
    // cleanUp() writes and closes the file before the service is deleted, so the new store reads
    // what the old one saved.
    Settings::instance()->cleanUp();
    delete Settings::instance();
    store = freshStore();
    for (const auto &v : values) {
        // The default is an invalid QVariant, so a value that matches can only have come from the
        // file.
        store->registerDefinition(VariableDef(v.first, 7, 1, 2, 0, 1), QVariant());
        QCOMPARE(store->value(v.first), v.second);
    }
}

// Of the four values set, only Username has a definition without a document mark, so it alone may
// reach the file.
void TestSettingsStore::saveAllSkipsDocumentAndUndefined()
{
    Store *store = freshStore();
    store->setValue(docFlagDef, "/clipart");
    store->setValue(docScopeDef, "doc");
    store->setValue("undefined", "undefined", 1);
    store->setValue(textDef, "teacher");
    store->saveAll();
    QCOMPARE(Settings::userSettings()->childGroups(), QStringList({ "Settings" }));
    QSettings *user = Settings::userSettings();
    // The QSettings object is shared with the store, so the group opened here must be closed
    // again, or the store's keys would land inside it.
    user->beginGroup("Settings");
    QCOMPARE(user->childGroups(), QStringList({ "Username" }));
    user->endGroup();
}

void TestSettingsStore::damagedStoredValues()
{
    Store *store = freshStore();
    QSettings *user = Settings::userSettings();
    user->setValue("Settings/autosaveintervalsecs/Type", "Int");
    // A type that is known with text that cannot be read gives 0 and not the default 60.
    user->setValue("Settings/autosaveintervalsecs/Value", "abc");
    QCOMPARE(store->value(intDef), QVariant(0));
    user->setValue("Settings/testsize/Type", "Nonsense");
    user->setValue("Settings/testsize/Value", "1,2");
    // An unknown type name is different: the entry is reported and ignored, and the default is
    // used.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unknown type \"Nonsense\""));
    QCOMPARE(store->value(sizeDef), QVariant(QSize(100, 100)));
    // A Type entry without a Value gives an invalid result, again not the default.
    user->setValue("Settings/Username/Type", "String"); // no value entry
    QVERIFY(!store->value(textDef).isValid());
    user->setValue("Settings/layer2/Type", "ComplexVariant");
    user->setValue("Settings/layer2/Value", "zz,zz,zz");
    store->value(digitDef); // garbage bytes read as some value or none, never a crash
    // A hand-edited file with an unquoted comma list.
    const QString file = user->fileName();
    // The file must be closed before it is edited. Otherwise the open QSettings object could
    // answer from its own memory or write over the change.
    Settings::instance()->cleanUp();
    delete Settings::instance();
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QByteArray text = f.readAll();
    f.close();
    // QSettings reads an unquoted "3, 4" as a list of two texts, so the store has to put the parts
    // together again before it can make the point (3, 4). The lines go directly below the section
    // header, which the entries set earlier have created.
    text.replace("[Settings]", "[Settings]\nhandedited\\Type=Point\nhandedited\\Value=3, 4");
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.close();
    // The former pointer died with the service and has to be fetched again. The store itself is
    // still the same one and must find the new service.
    user = Settings::userSettings();
    QCOMPARE(store->storedValue("handedited"), QVariant(QPoint(3, 4)));

    // Three parts are one too many for a size, so the result is QSize(0, 0). The stored type is
    // used although the definition says StringList.
    user->setValue("Settings/recentlist/Type", "Size");
    user->setValue("Settings/recentlist/Value", "1,2,3");
    QCOMPARE(store->value(listDef), QVariant(QSize(0, 0)));
}

void TestSettingsStore::resetAndClearRemoveStoredValues()
{
    Store *store = freshStore();
    store->setValue(intDef, 5);
    store->setValue(textDef, "x");
    store->saveAll();
    QSettings *user = Settings::userSettings();
    // Lies outside the "Settings" group, so neither resetting nor clearing may touch it.
    user->setValue("Other/kept", 1);
    // Empties memory and the file together. If only memory were emptied, the next read would bring
    // back the saved 5.
    QVERIFY(store->resetAll());
    QVERIFY(store->names().isEmpty());
    QVERIFY(!user->childGroups().contains("Settings"));
    QVERIFY(user->contains("Other/kept"));
    QCOMPARE(store->value(intDef), QVariant(60));

    store->setValue(intDef, 7);
    store->saveAll();
    // Like resetAll() this removes the stored entries as well, so the saved 7 does not return.
    store->clearAll();
    QVERIFY(!user->contains("Settings/autosaveintervalsecs/Value"));
    QCOMPARE(store->value(intDef), QVariant(60));
}

// With the stores closed there is nothing to save to or clear. saveAll() and clearAll() then do
// nothing, and clearAll() leaves even the values in memory, so the 5 is still there.
void TestSettingsStore::withoutUserStore()
{
    Store *store = freshStore();
    store->setValue(intDef, 5);
    Settings::instance()->cleanUp(); // the stores are closed
    QVERIFY(!Settings::userSettings());
    store->saveAll();
    store->clearAll();
    QCOMPARE(store->value(intDef), QVariant(5)); // memory kept
    QCOMPARE(store->value(sizeDef), QVariant(QSize(100, 100)));
    // Removing works on memory even without a file, and the next read falls back to the default
    // 60.
    store->removeValue(intDef);
    QCOMPARE(store->value(intDef), QVariant(60));
}

void TestSettingsStore::savedFileReadsInConfigParser()
{
    Store *store = freshStore();
    store->setValue(textDef, QString::fromUtf8("100% \"Jörg\" [x] ; # = y"));
    store->setValue(sizeDef, QSize(3, 4));
    store->setValue(listDef, QStringList({ "a", "b" }));
    store->saveAll();
    const QString file = Settings::userSettings()->fileName();
    QVERIFY(!file.contains('\\'));
    delete store;
    // Closes the file, so that its whole content is on disk before Python opens it. The name was
    // fetched earlier because the store object no longer exists after this.
    Settings::instance()->cleanUp();

    // strict=True makes the parser reject a section or key that appears twice, so a file that
    // loads also has no duplicates.
    const QString script = QStringLiteral("import configparser,sys\n"
                                          "c=configparser.ConfigParser(interpolation=None,strict=True)\n"
                                          "c.read_file(open(sys.argv[1],encoding='utf-8'))\n"
                                          "s=c['Settings']\n"
                                          "print(s['testsize\\\\Type']+'|'+s['testsize\\\\Value'])\n"
                                          "print(s['recentlist\\\\Type'])\n"
                                          "print(len(c.sections()))\n");
    QProcess python;
    python.start("python3", { "-c", script, file });
    QVERIFY2(python.waitForFinished(30000), "python3 must be installed");
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    // QSettings puts quotes around text with a comma, and configparser keeps them as part of the
    // value. The last number counts the sections: "Settings" must be the only one.
    QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
        QStringList({ "Size|\"3,4\"", "ComplexVariant", "1" }));
}

void TestSettingsStore::xmlLines()
{
    Store *store = freshStore();
    store->setValue(textDef, "say \"hi\" <b>&");
    store->setValue(intDef, 5);
    store->setValue(listDef, QStringList({ "a", "b" }));
    store->setValue(docScopeDef, "not exported? it is");
    store->setValue("undefined", "undefined", 1);
    store->value(paletteDef, 1); // indexed members are never exported
    const QStringList lines = store->toXmlLines();
    // Left out are the variable without a definition and the palette member. The other four come
    // in name order with capitals first.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0),
        QStringLiteral("<Variable name=\"Username\" type=\"String\" "
                       "value=\"say &quot;hi&quot; &lt;b&gt;&amp;\" />\n"));
    QCOMPARE(
        lines.at(1), QStringLiteral("<Variable name=\"autosaveintervalsecs\" type=\"Int\" value=\"5\" />\n"));
    // saveAll() skips this variable because of its document scope, but the XML export includes it.
    QCOMPARE(lines.at(2),
        QStringLiteral("<Variable name=\"documentonly\" type=\"String\" "
                       "value=\"not exported? it is\" />\n"));
    // A value without a plain text form goes into a CDATA block and has no value attribute.
    QVERIFY(lines.at(3).startsWith("<Variable name=\"recentlist\" type=\"ComplexVariant\"><![CDATA["));
    QVERIFY(lines.at(3).endsWith("]]></Variable>\n"));
}

void TestSettingsStore::xmlRoundTrip()
{
    Store *store = freshStore();
    store->setValue(textDef, "say \"hi\" <b>&");
    store->setValue(intDef, 5);
    store->setValue(listDef, QStringList({ "a", "b" }));
    store->setValue(sizeDef, QSize(7, 8));
    // The lines are separate elements, and XML allows only one root, so they are wrapped before
    // parsing.
    const QString xml = "<Settings>\n" + store->toXmlLines().join(QString()) + "</Settings>\n";
    QDomDocument doc;
    QVERIFY(doc.setContent(xml));
    // Without this the checks below would pass on the values still held in memory.
    QVERIFY(store->resetAll());

    m_signals.clear();
    QVERIFY(store->fromXml(&doc));
    QCOMPARE(store->value(textDef), QVariant("say \"hi\" <b>&"));
    QCOMPARE(store->value(intDef), QVariant(5));
    QCOMPARE(store->value(listDef), QVariant(QStringList({ "a", "b" })));
    QCOMPARE(store->value(sizeDef), QVariant(QSize(7, 8)));
    // Loading goes through the same change reporting as setValue(), so listeners are told.
    QVERIFY(m_signals.contains("changed autosaveintervalsecs"));
    QVERIFY(!store->fromXml(nullptr));
}

void TestSettingsStore::fromXmlNames()
{
    Store *store = freshStore();
    // Makes "level" a known name for the last element of the document, whose type is not known.
    store->registerDefinition(VariableDef("level", 7, VariableDef::Int, 2, 0, 1), 0);
    QDomDocument doc;
    // The elements cover a name that ends in a digit, one nested a level deeper, one without a
    // definition, one without a name and one with an unknown type. None of them may make the whole
    // load fail.
    QVERIFY(doc.setContent(QStringLiteral("<r><Variable name=\"layer2\" type=\"Int\" value=\"42\"/>"
                                          "<x><Variable name=\"level12\" type=\"Int\" value=\"9\"/></x>"
                                          "<Variable name=\"unknown\" type=\"Int\" value=\"1\"/>"
                                          "<Variable type=\"Int\" value=\"1\"/>"
                                          "<Variable name=\"level\" type=\"Bogus\" value=\"1\"/></r>")));
    QVERIFY(store->fromXml(&doc));
    QCOMPARE(store->value(digitDef), QVariant(42)); // full name first
    // The unreadable value is stored as it is and hides the registered default 0.
    QCOMPARE(store->value("level"), QVariant()); // "Bogus" gives an invalid value
    // A name without a definition is skipped, and so is an element that has no name.
    QVERIFY(!store->names().contains("unknown"));
    QVERIFY(!store->names().contains(QString()));
}

void TestSettingsStore::definitionLookup()
{
    Store *store = freshStore();
    QCOMPARE(store->definition("autosaveintervalsecs").containerId(), 7);
    QCOMPARE(store->definition("nothing").containerId(), -1);
    // The catalogue is a second source: definition() finds the name there although it was never
    // registered with this store.
    Velto::Util::VariableDefCatalogue::add(VariableDef("catalogued", 3, VariableDef::Int, 2, 0, 0));
    QCOMPARE(store->definition("catalogued").containerId(), 3);
    QCOMPARE(store->definitions().size(), store->definitionTable()->size());
    // The first registration of a name keeps its definition and default.
    store->registerDefinition(VariableDef("autosaveintervalsecs", 1, VariableDef::Int, 2, 0, 0), 99);
    QCOMPARE(store->definition("autosaveintervalsecs").containerId(), 7);
    // The later default 99 is ignored together with its definition.
    QCOMPARE(store->value(intDef), QVariant(60));
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QGuiApplication, TestSettingsStore>(argc, argv, &s_tmpRoot);
}

#include "tst_settingsstore.moc"
