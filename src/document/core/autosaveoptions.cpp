/*
 * Defines two autosave settings and reads them from the shared settings store. Both getters
 * register the definitions and defaults before they ask for a value, so no start-up call has to
 * come first. The on/off getter also depends on a program feature, which overrides the stored
 * value when it is off.
 */
#include "document/core/autosaveoptions.h"

#include "foundation/features/featuremanager.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"
#include "foundation/settings/variabledef.h"
#include "foundation/text/valuetext.h"

namespace Velto::DocLib::AutoSaveOptions {

namespace {

// The settings container of the general options.
constexpr int generalOptionsContainer = 7;
constexpr int autoSaveFeature = 34;

} // namespace

const Util::VariableDef &autoSaveFilesDef()
{
    // A function-local static is built on first use, so it does not depend on the start-up order
    // of other files.
    static const Util::VariableDef def("autosavefiles", generalOptionsContainer, Util::VariableDef::Bool,
        Util::VariableDef::GlobalScope, 0, 1);
    return def;
}

const Util::VariableDef &autoSaveIntervalSecsDef()
{
    static const Util::VariableDef def("autosaveintervalsecs", generalOptionsContainer,
        Util::VariableDef::Int, Util::VariableDef::GlobalScope, 0, 1);
    return def;
}

void registerDefinitions()
{
    auto *store = UIUtil::SettingsVariableContainerSingleton::instance();
    // The defaults are kept as text and parsed here, "120" becoming the number 120.
    store->registerDefinition(autoSaveFilesDef(), UIUtil::stringToBool(QLatin1String(autoSaveFilesDefault)));
    store->registerDefinition(
        autoSaveIntervalSecsDef(), UIUtil::stringToInt(QLatin1String(autoSaveIntervalSecsDefault)));
    Util::VariableDefCatalogue::add(autoSaveFilesDef());
    Util::VariableDefCatalogue::add(autoSaveIntervalSecsDef());
}

bool autoSaveFiles()
{
    if (!FeatureMan::FeatureManager::isFeatureEnabled(autoSaveFeature))
        return false;
    registerDefinitions();
    return UIUtil::SettingsVariableContainerSingleton::instance()->value(autoSaveFilesDef().name()).toBool();
}

// Does not look at the feature: with autosave off it still answers the stored interval.
int autoSaveIntervalSecs()
{
    registerDefinitions();
    return UIUtil::SettingsVariableContainerSingleton::instance()
        ->value(autoSaveIntervalSecsDef().name())
        .toInt();
}

} // namespace Velto::DocLib::AutoSaveOptions
