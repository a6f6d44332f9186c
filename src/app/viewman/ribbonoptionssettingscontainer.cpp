/*
 * Defines the "showribbon" switch with its default and gives typed access to it through the value
 * container. The same definition object serves as key for the default, for reading and writing,
 * and for the catalogue entry made at registration.
 */
#include "app/viewman/ribbonoptionssettingscontainer.h"

#include "app/env/appenv.h"
#include "foundation/settings/variabledef.h"

namespace Velto::RibbonOptionsUI {

RibbonOptionsSettingsContainer::RibbonOptionsSettingsContainer(
    Util::VariableContainer *values, Util::VariableDefTable *definitions)
    : UIUtil::SettingsContainer(values, definitions)
{
    // Defaults are given as text; the row of null pointers closes the table.
    static const UIUtil::VariableDefault rows[] = { { &showRibbonDef(), "false" }, { nullptr, nullptr } };
    addVariables(rows);
}

// Built on the first call, so registration can use it before a container exists.
const Util::VariableDef &RibbonOptionsSettingsContainer::showRibbonDef()
{
    // Stored application-wide and marked for user profiles.
    static const Util::VariableDef def(
        "showribbon", containerId, Util::VariableDef::Bool, Util::VariableDef::GlobalScope, 0, 1);
    return def;
}

bool RibbonOptionsSettingsContainer::showRibbon() const
{
    return valueContainer()->value(showRibbonDef()).toBool();
}

void RibbonOptionsSettingsContainer::setShowRibbon(bool show)
{
    // An unchanged value is not written again.
    if (showRibbon() != show)
        valueContainer()->setValue(showRibbonDef(), show);
}

void registerRibbonOptions()
{
    Util::VariableDefCatalogue::add(RibbonOptionsSettingsContainer::showRibbonDef());
    VeltoBase::AppEnv::registerSettingsContainer(RibbonOptionsSettingsContainer::containerId,
        [](Util::VariableContainer *values, Util::VariableDefTable *definitions) {
            return std::make_unique<RibbonOptionsSettingsContainer>(values, definitions);
        });
}

} // namespace Velto::RibbonOptionsUI
