#pragma once

#include "foundation/settings/settingscontainer.h"

namespace Velto::Util {
class VariableDef;
}

namespace Velto::RibbonOptionsUI {

// The ribbon options: one stored switch, "showribbon", kept and carried in user profiles; nothing in
// the program acts on it.
class RibbonOptionsSettingsContainer : public UIUtil::SettingsContainer
{
public:
    static constexpr int containerId = 18;

    RibbonOptionsSettingsContainer(Util::VariableContainer *values, Util::VariableDefTable *definitions);

    bool showRibbon() const;
    void setShowRibbon(bool show);

    static const Util::VariableDef &showRibbonDef();
};

// Enters the setting in the catalogue and lets the application environment make the container.
void registerRibbonOptions();

} // namespace Velto::RibbonOptionsUI
