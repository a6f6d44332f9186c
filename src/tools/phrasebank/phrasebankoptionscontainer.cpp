/*
 * Keeps the phrase-bank switch and file list as three global variables in a settings store, and
 * turns the store's change notices into typed signals. One table of definitions, built on first
 * use, serves the catalogue, the defaults and the reads and writes, so a key resolves to the same
 * definition everywhere. The setters compare with what is stored before they write, and static
 * functions convert a file list to and from its text forms. At start-up the definitions are
 * entered first, then the application environment receives a function that makes the container.
 */
#include "tools/phrasebank/phrasebankoptionscontainer.h"

#include "app/env/appenv.h"
#include "foundation/features/featuremanager.h"
#include "foundation/io/csvutils.h"
#include "foundation/settings/variabledef.h"
#include "foundation/text/valuetext.h"

#include <cstring>

namespace Velto::PhraseBankOptionsUI {

namespace {

using Util::VariableDef;

// The options page tests the same number under its own constant, so the two must change together.
constexpr int phraseBankFeature = 51;

// The position of a key is also the index of its type and its definition. A new key needs a type
// at the same place in phraseBankDefinitions and a row in phraseBankDefaults.
const char *const optionKeys[] = { "phrasebankenabled", "phrasebankfileslist", "phrasebankmacrofileslist" };
constexpr int optionCount = int(sizeof(optionKeys) / sizeof(optionKeys[0]));

// The table is built once, on the first call, and nothing here deletes it, so the references that
// definition() hands out stay valid until the program ends.
const VariableDef *phraseBankDefinitions()
{
    static const auto *definitions = [] {
        const unsigned types[optionCount] = { VariableDef::Bool, VariableDef::String, VariableDef::String };
        auto *made = new VariableDef[optionCount];
        for (int i = 0; i < optionCount; ++i) {
            made[i] = VariableDef(optionKeys[i], PhraseBankOptionsContainer::containerId, types[i],
                VariableDef::GlobalScope, 0, 1);
        }
        return made;
    }();
    return definitions;
}

const UIUtil::VariableDefault *phraseBankDefaults()
{
    using C = PhraseBankOptionsContainer;
    // The rows travel as a bare pointer without a count, so the row of nulls has to stay last as
    // the end mark.
    static const UIUtil::VariableDefault rows[] = {
        { &C::definition("phrasebankenabled"), "true" },
        { &C::definition("phrasebankfileslist"), "" },
        { &C::definition("phrasebankmacrofileslist"), "" },
        { nullptr, nullptr },
    };
    return rows;
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// Compares the text of the keys, not their addresses, so a literal from another source file
// matches too. An unknown key ends the program in qFatal, which does not return; that is why no
// value follows the loop.
const Util::VariableDef &PhraseBankOptionsContainer::definition(const char *key)
{
    const VariableDef *definitions = phraseBankDefinitions();
    for (int i = 0; i < optionCount; ++i) {
        if (std::strcmp(optionKeys[i], key) == 0)
            return definitions[i];
    }
    qFatal("unknown phrase-bank option %s", key);
}

PhraseBankOptionsContainer::PhraseBankOptionsContainer(
    Util::VariableContainer *values, Util::VariableDefTable *definitions)
    : UIUtil::SettingsContainer(values, definitions)
{
    addVariables(phraseBankDefaults());
}

PhraseBankOptionsContainer::~PhraseBankOptionsContainer() = default;

void PhraseBankOptionsContainer::registerVariables()
{
    const VariableDef *definitions = phraseBankDefinitions();
    for (int i = 0; i < optionCount; ++i)
        Util::VariableDefCatalogue::add(definitions[i]);
}

void PhraseBankOptionsContainer::initDefaults(int stage)
{
    if (stage == 0)
        addVariables(phraseBankDefaults());
}

QVariant PhraseBankOptionsContainer::read(const char *key) const
{
    return valueContainer()->value(definition(key));
}

bool PhraseBankOptionsContainer::phraseBankEnabled() const
{
    if (!FeatureMan::FeatureManager::isFeatureEnabled(phraseBankFeature))
        return false;
    return read("phrasebankenabled").toBool();
}

void PhraseBankOptionsContainer::setPhraseBankEnabled(bool enabled)
{
    // Tests the stored value rather than phraseBankEnabled(), which is also false when just the
    // feature is off. Without isValid(), a missing value would convert to false and a first call
    // with false would store nothing.
    const QVariant current = read("phrasebankenabled");
    if (current.isValid() && current.toBool() == enabled)
        return;
    valueContainer()->setValue(definition("phrasebankenabled"), enabled);
}

QString PhraseBankOptionsContainer::filesText(const PhraseBankFileList &files)
{
    QStringList paths;
    paths.reserve(files.size());
    for (const PhraseBankFile &file : files)
        paths.append(file.first);
    return Util::joinCsvFields(paths);
}

// One line per file in list order: a.xml with macros and b.xml without give "a.xml,true", a line
// break, then "b.xml,false".
QString PhraseBankOptionsContainer::macroFilesText(const PhraseBankFileList &files)
{
    QList<QStringList> rows;
    rows.reserve(files.size());
    for (const PhraseBankFile &file : files)
        rows.append({ file.first, boolText(file.second) });
    return Util::joinCsvRows(rows).join(QLatin1Char('\n'));
}

// The two texts are not merged: once the macro text has content, the path text is ignored. A line
// without a second field counts as a file without macros, so "a.xml,true" followed by "b.xml"
// gives a.xml with true and b.xml with false.
PhraseBankFileList PhraseBankOptionsContainer::filesFromTexts(
    const QString &filesText, const QString &macroFilesText)
{
    PhraseBankFileList files;
    if (!macroFilesText.isEmpty()) {
        const QList<QStringList> records = Util::parseCsvLines(macroFilesText.split(QLatin1Char('\n')));
        for (const QStringList &fields : records) {
            // fields.at(0) below needs at least one field.
            if (fields.isEmpty())
                continue;
            files.append({ fields.at(0), fields.size() >= 2 && UIUtil::stringToBool(fields.at(1)) });
        }
        return files;
    }
    if (filesText.isEmpty())
        return files;
    for (const QString &path : Util::splitCsvRecord(filesText))
        files.append({ path, false });
    return files;
}

PhraseBankFileList PhraseBankOptionsContainer::phraseBankFiles() const
{
    return filesFromTexts(
        read("phrasebankfileslist").toString(), read("phrasebankmacrofileslist").toString());
}

void PhraseBankOptionsContainer::setPhraseBankFiles(const PhraseBankFileList &files)
{
    if (phraseBankFiles() == files)
        return;
    // The macro text first, so a listener of the path list already finds the new flags.
    const QString macroText = macroFilesText(files);
    if (read("phrasebankmacrofileslist").toString() != macroText)
        valueContainer()->setValue(definition("phrasebankmacrofileslist"), macroText);
    // A changed flag alone leaves this text as it was, so only the macro text is written. An
    // emptied list has to clear this text too, because filesFromTexts falls back to it when the
    // macro text is empty.
    const QString pathsText = filesText(files);
    if (read("phrasebankfileslist").toString() != pathsText)
        valueContainer()->setValue(definition("phrasebankfileslist"), pathsText);
}

void PhraseBankOptionsContainer::resetToDefaults()
{
    for (const char *key : optionKeys)
        valueContainer()->removeValue(definition(key));
}

PhraseBankOptionsSignaller *PhraseBankOptionsContainer::signaller()
{
    // The store owns the signaller and may delete it first; the QPointer then reads null instead
    // of dangling.
    if (!m_signaller) {
        if (auto *storeObject = dynamic_cast<QObject *>(valueContainer()))
            m_signaller
                = new PhraseBankOptionsSignaller(valueContainer(), storeObject, "phrasebankoptionssignaller");
    }
    return m_signaller;
}

PhraseBankOptionsSignaller::PhraseBankOptionsSignaller(
    Util::VariableContainer *store, QObject *storeObject, const char *name)
    : QObject(storeObject)
    , m_store(store)
{
    // The store is known here only as a QObject, so the connection goes by signature text. A
    // misspelt signature still compiles and shows up only as a warning at run time.
    setObjectName(QLatin1String(name));
    connect(
        storeObject, SIGNAL(variableChanged(int, QString)), this, SLOT(handleVariableChanged(int, QString)));
}

void PhraseBankOptionsSignaller::handleVariableChanged(int containerId, const QString &name)
{
    // An equal variable name in another container must not raise a signal here.
    if (containerId != PhraseBankOptionsContainer::containerId)
        return;
    if (name == QLatin1String("phrasebankenabled")) {
        emit phraseBankEnabledChanged(
            m_store->value(PhraseBankOptionsContainer::definition("phrasebankenabled")).toBool());
    } else if (name == QLatin1String("phrasebankfileslist")) {
        QStringList paths;
        const QString text
            = m_store->value(PhraseBankOptionsContainer::definition("phrasebankfileslist")).toString();
        // An empty text leaves paths empty, so listeners receive an empty list.
        if (!text.isEmpty())
            paths = Util::splitCsvRecord(text);
        emit phraseBankFilesChanged(paths);
    }
}

void registerPhraseBankOptions()
{
    PhraseBankOptionsContainer::registerVariables();
    VeltoBase::AppEnv::registerSettingsContainer(PhraseBankOptionsContainer::containerId,
        [](Util::VariableContainer *values, Util::VariableDefTable *definitions) {
            auto container = std::make_unique<PhraseBankOptionsContainer>(values, definitions);
            // Stage 1 adds nothing; the constructor has already entered the defaults.
            container->initDefaults(1);
            return container;
        });
}

} // namespace Velto::PhraseBankOptionsUI
