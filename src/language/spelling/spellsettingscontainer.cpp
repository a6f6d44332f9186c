/*
 * Defines the eight spelling settings, gives them their defaults and offers typed getters and
 * setters over the shared value store. registerVariableDefs enters the definitions in the
 * catalogue and hands the environment a factory; the constructor then registers the defaults, and
 * spellSettings fetches the finished container. The getters and setters go through text, setText,
 * flag and setFlag, except that the subject list is written straight to the store as one joined
 * line. No value is cached here, so a change in the store shows at the next read.
 */
#include "language/spelling/spellsettingscontainer.h"

#include "app/env/appenv.h"
#include "app/folders/userveltofolders.h"
#include "foundation/features/featuremanager.h"
#include "foundation/io/csvutils.h"
#include "foundation/settings/variabledef.h"

#include <QDir>

namespace Velto::SpellOptionsUI {

namespace {

constexpr int spellCheckerFeature = 58;

// Each definition is a function-local static: it is built at the first call, whatever the order of
// start-up, and stays one object. The lists below can therefore keep its address. A new setting
// needs a line here and an entry in initDefaults, resetPreferences and registerVariableDefs.
#define VELTO_SPELL_DEF(function, key, type)                                                                 \
    const Util::VariableDef &SpellSettingsContainer::function()                                              \
    {                                                                                                        \
        static const Util::VariableDef def(                                                                  \
            key, containerId, Util::VariableDef::type, Util::VariableDef::GlobalScope, 0, 1);                \
        return def;                                                                                          \
    }

} // namespace

VELTO_SPELL_DEF(launchSpellCheckerDef, "launchspellchecker", Bool)
VELTO_SPELL_DEF(spellLanguageDef, "spelllanguage", String)
VELTO_SPELL_DEF(spellSuggestionModeDef, "spellsuggestionmode", String)
VELTO_SPELL_DEF(spellIgnoreCaseDef, "spellignorecase", Bool)
VELTO_SPELL_DEF(spellIgnoreAccentsDef, "spellignoreaccents", Bool)
VELTO_SPELL_DEF(personalDictionaryFileNameDef, "personaldictionaryfilename", String)
VELTO_SPELL_DEF(dictionaryDef, "dictionary", String)
VELTO_SPELL_DEF(subjectDictionariesListDef, "subjectdictionarieslist", String)

#undef VELTO_SPELL_DEF

SpellSettingsContainer::SpellSettingsContainer(
    Util::VariableContainer *values, Util::VariableDefTable *definitions)
    : UIUtil::SettingsContainer(values, definitions)
{
    initDefaults(0);
}

SpellSettingsContainer::~SpellSettingsContainer() = default;

// Runs from the constructor with stage 0, so the defaults are there before the first getter is
// called.
void SpellSettingsContainer::initDefaults(int stage)
{
    if (stage != 0)
        return;
    // The row of null pointers ends the table. The dictionary's default is empty on purpose of
    // dictionary(), which turns an empty name into "en_GB".
    static const UIUtil::VariableDefault rows[] = {
        { &launchSpellCheckerDef(), "true" },
        { &spellSuggestionModeDef(), "normal" },
        { &spellIgnoreCaseDef(), "true" },
        { &spellIgnoreAccentsDef(), "true" },
        { &dictionaryDef(), "" },
        { &subjectDictionariesListDef(), "" },
        { nullptr, nullptr },
    };
    addVariables(rows);
    // This default is put together at run time from the user's dictionaries folder, so it cannot
    // stand among the literals of the table.
    addVariable(personalDictionaryFileNameDef(),
        VeltoUtil::UserVeltoFolders::dictionariesFolder(false, false) + QDir::separator()
            + QStringLiteral("MyDictionary.txt"));
    addVariable(spellLanguageDef(), QStringLiteral("british-w-accents"));
}

// Only the stored values go; the definitions and defaults stay registered. A setting left out of
// this list would keep the user's value through a reset.
void SpellSettingsContainer::resetPreferences()
{
    for (const Util::VariableDef *def : { &launchSpellCheckerDef(), &spellLanguageDef(),
             &spellSuggestionModeDef(), &spellIgnoreCaseDef(), &spellIgnoreAccentsDef(),
             &personalDictionaryFileNameDef(), &dictionaryDef(), &subjectDictionariesListDef() })
        valueContainer()->removeValue(*def);
}

QString SpellSettingsContainer::text(const Util::VariableDef &def) const
{
    return valueContainer()->value(def).toString();
}

// Writes only on a difference from the value now read, which may be the default. Setting "normal"
// as suggestion mode while nothing is stored therefore stores nothing.
void SpellSettingsContainer::setText(const Util::VariableDef &def, const QString &value)
{
    if (text(def) != value)
        valueContainer()->setValue(def, value);
}

bool SpellSettingsContainer::flag(const Util::VariableDef &def) const
{
    return valueContainer()->value(def).toBool();
}

// Compares first, as setText does, so repeating the present state does not touch the store.
void SpellSettingsContainer::setFlag(const Util::VariableDef &def, bool value)
{
    if (flag(def) != value)
        valueContainer()->setValue(def, value);
}

QString SpellSettingsContainer::dictionary() const
{
    const QString name = text(dictionaryDef());
    return name.isEmpty() ? QStringLiteral("en_GB") : name;
}

// The comparison in setText sees the raw text, not the "en_GB" that dictionary() puts in for an
// empty one. Choosing "en_GB" while nothing is stored thus does store it.
void SpellSettingsContainer::setDictionary(const QString &name)
{
    setText(dictionaryDef(), name);
}

bool SpellSettingsContainer::launchSpellChecker() const
{
    // The feature overrides the switch without changing it, so the user's choice counts again once
    // the feature is on.
    if (!FeatureMan::FeatureManager::isFeatureEnabled(spellCheckerFeature))
        return false;
    return flag(launchSpellCheckerDef());
}

// Stores the switch even while the feature is off; launchSpellChecker keeps answering false until
// then.
void SpellSettingsContainer::setLaunchSpellChecker(bool on)
{
    setFlag(launchSpellCheckerDef(), on);
}

QString SpellSettingsContainer::spellLanguage() const
{
    return text(spellLanguageDef());
}

void SpellSettingsContainer::setSpellLanguage(const QString &name)
{
    setText(spellLanguageDef(), name);
}

QString SpellSettingsContainer::spellSuggestionMode() const
{
    return text(spellSuggestionModeDef());
}

void SpellSettingsContainer::setSpellSuggestionMode(const QString &mode)
{
    setText(spellSuggestionModeDef(), mode);
}

bool SpellSettingsContainer::spellIgnoreCase() const
{
    return flag(spellIgnoreCaseDef());
}

void SpellSettingsContainer::setSpellIgnoreCase(bool on)
{
    setFlag(spellIgnoreCaseDef(), on);
}

bool SpellSettingsContainer::spellIgnoreAccents() const
{
    return flag(spellIgnoreAccentsDef());
}

void SpellSettingsContainer::setSpellIgnoreAccents(bool on)
{
    setFlag(spellIgnoreAccentsDef(), on);
}

QString SpellSettingsContainer::personalDictionaryFileName() const
{
    return text(personalDictionaryFileNameDef());
}

void SpellSettingsContainer::setPersonalDictionaryFileName(const QString &path)
{
    setText(personalDictionaryFileNameDef(), path);
}

QStringList SpellSettingsContainer::subjectDictionariesList() const
{
    return splitNames(text(subjectDictionariesListDef()));
}

void SpellSettingsContainer::setSubjectDictionariesList(const QStringList &names)
{
    // The lists are compared after splitting, so a stored line that differs only in its quoting is
    // not rewritten.
    if (names == subjectDictionariesList())
        return;
    valueContainer()->setValue(subjectDictionariesListDef(), joinNames(names));
}

// Matching is by exact, lower-case code: "en_gb" stores "british", while "en_GB" matches no row,
// returns false and leaves the present language as it is.
bool SpellSettingsContainer::setSpellLanguageFromLanguageCode(const QString &code)
{
    static const std::pair<const char *, const char *> table[] = {
        { "en", "american" },
        { "en_gb", "british" },
        { "es", "esponol" },
        { "de", "deutsch" },
        { "fr", "francais" },
        { "nl", "dutch" },
        { "it", "italian" },
        { "sv", "svenska" },
        { "cy", "welsh" },
        { "pt", "portuguese" },
        { "pt_br", "portuguese" },
    };
    for (const auto &[from, to] : table) {
        if (code == QLatin1String(from)) {
            setSpellLanguage(QLatin1String(to));
            return true;
        }
    }
    return false;
}

QString SpellSettingsContainer::joinNames(const QStringList &names)
{
    QStringList parts;
    parts.reserve(names.size());
    // Taken by value, because quoting changes the name and the caller's list must stay as it was.
    for (QString name : names) {
        // A comma or line break would otherwise split the name on reading. Names starting with
        // "-", "+" or "=" are quoted too. The list "a.txt", "x,y.csv" becomes a.txt,"x,y.csv".
        const bool quote = name.contains(QLatin1Char(',')) || name.contains(QLatin1Char('\n'))
            || name.startsWith(QLatin1Char('-')) || name.startsWith(QLatin1Char('+'))
            || name.startsWith(QLatin1Char('='));
        if (quote) {
            // Inner quotes are doubled before the outer ones go on; the other way round the
            // enclosing quotes would be doubled as well.
            name.replace(QLatin1String("\""), QLatin1String("\"\""));
            name = QLatin1Char('"') + name + QLatin1Char('"');
        }
        parts.append(name);
    }
    return parts.join(QLatin1Char(','));
}

QStringList SpellSettingsContainer::splitNames(const QString &line)
{
    // An empty list is stored as an empty line, so that line is answered here with no names and
    // never reaches the record parser.
    return line.isEmpty() ? QStringList() : Util::splitCsvRecord(line);
}

void registerVariableDefs()
{
    for (const Util::VariableDef *def :
        { &SpellSettingsContainer::launchSpellCheckerDef(), &SpellSettingsContainer::spellLanguageDef(),
            &SpellSettingsContainer::spellSuggestionModeDef(), &SpellSettingsContainer::spellIgnoreCaseDef(),
            &SpellSettingsContainer::spellIgnoreAccentsDef(),
            &SpellSettingsContainer::personalDictionaryFileNameDef(),
            &SpellSettingsContainer::dictionaryDef(), &SpellSettingsContainer::subjectDictionariesListDef() })
        Util::VariableDefCatalogue::add(*def);
    // Only the factory is handed over; the environment supplies the value store and definition
    // table when it makes the container.
    VeltoBase::AppEnv::registerSettingsContainer(SpellSettingsContainer::containerId,
        [](Util::VariableContainer *values, Util::VariableDefTable *definitions) {
            return std::make_unique<SpellSettingsContainer>(values, definitions);
        });
}

// Also null while there is no application environment, so callers check the result before using
// it.
SpellSettingsContainer *spellSettings()
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    return env ? env->settingsContainer<SpellSettingsContainer>(SpellSettingsContainer::containerId)
               : nullptr;
}

} // namespace Velto::SpellOptionsUI
