/*
 * Keeps the remote-control options in a value store, all described by one table of key, type and
 * default text. The definitions and the defaults are arrays built from that table on first use, so
 * index i means the same option in all three. The generated getters ask for the role's feature
 * before they read, while storedValue() reads regardless; the setters all go through
 * writeIfChanged(). At start-up the definitions enter the catalogue first, then the environment
 * learns how to make the container.
 */
#include "managers/remote/remotecontroloptionscontainer.h"

#include "app/env/appenv.h"
#include "foundation/features/featuremanager.h"
#include "foundation/settings/variabledef.h"

#include <cstring>
#include <memory>

namespace Velto::RemoteControlOptionsUI {

namespace {

using Util::VariableDef;

// Defaults are text for every type, so a flag is written "true" and a number "10".
struct RemoteControlOptionRow
{
    const char *key;
    unsigned type;
    const char *defaultText;
};

// The keys are repeated as literals in the accessors below and in the options page. A key renamed
// here alone ends in the qFatal() of definition() at its next lookup.
const RemoteControlOptionRow remoteControlOptionRows[] = {
    { "remotecontrolmasterenabled", VariableDef::Bool, "false" },
    { "remotecontrolmasterid", VariableDef::String, "" },
    { "remotecontrolannounceslaves", VariableDef::Bool, "true" },
    { "remotecontrolslaveenabled", VariableDef::Bool, "false" },
    { "remotecontrolslaveid", VariableDef::String, "" },
    { "remotecontrolmasterhostname", VariableDef::String, "" },
    { "remotecontrolmasterport", VariableDef::Int, "0" },
    { "remotecontrolpollinterval", VariableDef::Int, "10" },
    // Registered like the others: the store saves only registered settings, and the page edits it.
    { "remotecontrolcollbrainstorm", VariableDef::Bool, "false" },
};
// Taken from the table, so a new row enlarges both arrays and every loop without further edits.
constexpr int remoteControlOptionCount
    = int(sizeof(remoteControlOptionRows) / sizeof(remoteControlOptionRows[0]));

const VariableDef *remoteControlDefinitions()
{
    // Built once, on the first call, and not deleted: the defaults below keep pointers into this
    // array, and definition() returns references to it.
    static const auto *definitions = [] {
        auto *made = new VariableDef[remoteControlOptionCount];
        for (int i = 0; i < remoteControlOptionCount; ++i)
            made[i] = VariableDef(remoteControlOptionRows[i].key, RemoteControlOptionsContainer::containerId,
                remoteControlOptionRows[i].type, VariableDef::GlobalScope, 0, 1);
        return made;
    }();
    return definitions;
}

const UIUtil::VariableDefault *remoteControlDefaults()
{
    static const auto *rows = [] {
        // One row more than there are options, because addVariables() is given only a pointer and
        // no count. With nine options the array has ten rows, and index 9 holds the closing pair
        // of nulls.
        auto *made = new UIUtil::VariableDefault[remoteControlOptionCount + 1];
        for (int i = 0; i < remoteControlOptionCount; ++i)
            made[i] = { &remoteControlDefinitions()[i], remoteControlOptionRows[i].defaultText };
        made[remoteControlOptionCount] = { nullptr, nullptr };
        return made;
    }();
    return rows;
}

bool featureOn(int feature)
{
    return FeatureMan::FeatureManager::isFeatureEnabled(feature);
}

} // namespace

// Searches the table from the start and compares the text, so the key must not be null. The
// reference stays valid until the process ends.
const Util::VariableDef &RemoteControlOptionsContainer::definition(const char *key)
{
    for (int i = 0; i < remoteControlOptionCount; ++i) {
        if (std::strcmp(remoteControlOptionRows[i].key, key) == 0)
            return remoteControlDefinitions()[i];
    }
    // qFatal() ends the program, which is why no value is returned for an unknown key.
    qFatal("unknown remote-control option %s", key);
}

RemoteControlOptionsContainer::RemoteControlOptionsContainer(
    Util::VariableContainer *values, Util::VariableDefTable *definitions)
    : UIUtil::SettingsContainer(values, definitions)
{
    addVariables(remoteControlDefaults());
}

RemoteControlOptionsContainer::~RemoteControlOptionsContainer() = default;

void RemoteControlOptionsContainer::registerDefinitions()
{
    for (int i = 0; i < remoteControlOptionCount; ++i)
        Util::VariableDefCatalogue::add(remoteControlDefinitions()[i]);
}

QVariant RemoteControlOptionsContainer::storedValue(const char *key) const
{
    return valueContainer()->value(definition(key));
}

void RemoteControlOptionsContainer::writeIfChanged(const char *key, const QVariant &value)
{
    const QVariant current = storedValue(key);
    // Compared in the option's own type, so "10" and 10 are the same value.
    QVariant typed = value;
    // The conversion serves the comparison only; the caller's own value is what gets written
    // below. When nothing valid is stored there is no type to convert to, and the value is written
    // in any case.
    if (current.isValid() && typed.canConvert(current.userType()))
        typed.convert(current.userType());
    if (current.isValid() && current == typed)
        return;
    valueContainer()->setValue(definition(key), value);
}

// Makes a getter and setter pair. The convert argument is the name of a QVariant method, called on
// the stored value. Only the getter looks at the feature: with the client feature off and 10
// stored, pollInterval() gives 0, yet setPollInterval(20) still stores 20, which shows once the
// feature is on.
#define VELTO_REMOTE_OPTION(Type, getter, setter, key, feature, convert, off)                                \
    Type RemoteControlOptionsContainer::getter() const                                                       \
    {                                                                                                        \
        return featureOn(feature) ? storedValue(key).convert() : off;                                        \
    }                                                                                                        \
    void RemoteControlOptionsContainer::setter(Type value)                                                   \
    {                                                                                                        \
        writeIfChanged(key, value);                                                                          \
    }

// The feature argument ties an option to its role: announcing and collaborative brainstorming go
// with the server, port and poll interval with the client.
VELTO_REMOTE_OPTION(
    bool, masterEnabled, setMasterEnabled, "remotecontrolmasterenabled", masterFeature, toBool, false)
VELTO_REMOTE_OPTION(
    bool, announceSlaves, setAnnounceSlaves, "remotecontrolannounceslaves", masterFeature, toBool, false)
VELTO_REMOTE_OPTION(
    bool, collBrainstorm, setCollBrainstorm, "remotecontrolcollbrainstorm", masterFeature, toBool, false)
VELTO_REMOTE_OPTION(
    bool, slaveEnabled, setSlaveEnabled, "remotecontrolslaveenabled", slaveFeature, toBool, false)
VELTO_REMOTE_OPTION(int, masterPort, setMasterPort, "remotecontrolmasterport", slaveFeature, toInt, 0)
VELTO_REMOTE_OPTION(int, pollInterval, setPollInterval, "remotecontrolpollinterval", slaveFeature, toInt, 0)

#undef VELTO_REMOTE_OPTION

#define VELTO_REMOTE_TEXT_OPTION(getter, setter, key, feature)                                               \
    QString RemoteControlOptionsContainer::getter() const                                                    \
    {                                                                                                        \
        return featureOn(feature) ? storedValue(key).toString() : QString();                                 \
    }                                                                                                        \
    void RemoteControlOptionsContainer::setter(const QString &value)                                         \
    {                                                                                                        \
        writeIfChanged(key, value);                                                                          \
    }

VELTO_REMOTE_TEXT_OPTION(masterId, setMasterId, "remotecontrolmasterid", masterFeature)
VELTO_REMOTE_TEXT_OPTION(slaveId, setSlaveId, "remotecontrolslaveid", slaveFeature)
VELTO_REMOTE_TEXT_OPTION(masterHostname, setMasterHostname, "remotecontrolmasterhostname", slaveFeature)

#undef VELTO_REMOTE_TEXT_OPTION

void RemoteControlOptionsContainer::resetToDefaults()
{
    // Removing the values, rather than writing the defaults, leaves no copies of the defaults in
    // the store.
    for (int i = 0; i < remoteControlOptionCount; ++i)
        valueContainer()->removeValue(remoteControlDefinitions()[i]);
}

void RemoteControlOptionsContainer::addDefaults(bool skip)
{
    // The constructor has already made this same call, so skipping it loses nothing for a new
    // container.
    if (!skip)
        addVariables(remoteControlDefaults());
}

void registerDefinitions()
{
    RemoteControlOptionsContainer::registerDefinitions();
    // The function captures nothing and makes a new container at each call; the unique_ptr hands
    // its ownership to the environment.
    VeltoBase::AppEnv::registerSettingsContainer(RemoteControlOptionsContainer::containerId,
        [](Util::VariableContainer *values, Util::VariableDefTable *definitions) {
            return std::make_unique<RemoteControlOptionsContainer>(values, definitions);
        });
}

} // namespace Velto::RemoteControlOptionsUI
