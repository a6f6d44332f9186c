#pragma once

#include "foundation/settings/settingscontainer.h"

namespace Velto::Util {
class VariableDef;
}

namespace Velto::MMViewOptionsUI {

// The program-wide options of the idea-map view: how pictures become idea icons, how an icon looks
// behind a title being edited, the hover time that makes a link and the permitted zoom range. Readers
// ask the application environment's container each time they need a value and keep no copy.
class MMViewOptionsContainer : public UIUtil::SettingsContainer
{
public:
    static constexpr int containerId = 5;

    MMViewOptionsContainer(Util::VariableContainer *values, Util::VariableDefTable *definitions);
    ~MMViewOptionsContainer() override;

    bool autoTransparencyIdeaIcon() const;
    double ideaIconBrightness() const;
    bool ideaIconInBackground() const;
    int maxIdeaIconSize() const;
    int linkHoverTime() const;
    bool restrictIdeaIconSize() const;
    double maxZoomFactor() const;
    double minZoomFactor() const;

    // Each writes to the store only when the value differs from the current one.
    void setAutoTransparencyIdeaIcon(bool on);
    void setIdeaIconBrightness(double brightness);
    void setIdeaIconInBackground(bool on);
    void setMaxIdeaIconSize(int size);
    void setLinkHoverTime(int time);
    void setRestrictIdeaIconSize(bool on);
    void setMaxZoomFactor(double factor);
    void setMinZoomFactor(double factor);

    // Drops the held values of every option but the hover time, so their defaults apply again.
    void resetToDefaults();
    // Registers the defaults again unless they are registered already.
    void initialize(bool done);

    static const Util::VariableDef &autoTransparencyIdeaIconDef();
    static const Util::VariableDef &ideaIconBrightnessDef();
    static const Util::VariableDef &ideaIconInBackgroundDef();
    static const Util::VariableDef &maxIdeaIconSizeDef();
    static const Util::VariableDef &linkHoverTimeDef();
    static const Util::VariableDef &restrictIdeaIconSizeDef();
    static const Util::VariableDef &maxZoomFactorDef();
    static const Util::VariableDef &minZoomFactorDef();
};

// Enters the eight options in the definition catalogue and lets the application environment make the
// container; the program calls it before any window opens.
void registerMMViewOptions();

// The environment's container of these options; null before they are registered.
MMViewOptionsContainer *mmViewOptions();

} // namespace Velto::MMViewOptionsUI
