#pragma once

#include "foundation/settings/settingscontainer.h"

namespace Velto::Util {
class VariableDef;
}

namespace Velto::SpeechOptionsUI {

// The speech settings: the voice narration uses and a speaking rate that is kept but never applied
// (the service speaks at its own rate). The rate's key is spelt "spechoutrate" in stored files.
class SpeechSettingsContainer : public UIUtil::SettingsContainer
{
public:
    static constexpr int containerId = 11;

    SpeechSettingsContainer(Util::VariableContainer *values, Util::VariableDefTable *definitions = nullptr);
    ~SpeechSettingsContainer() override;

    // Stage 0 registers the defaults; other stages do nothing.
    void initDefaults(int stage);

    // A null text when text-to-speech is not part of the product.
    QString speechOutVoiceId() const;
    void setSpeechOutVoiceId(const QString &id);
    // 0 when text-to-speech is not part of the product.
    int speechOutRate() const;
    void setSpeechOutRate(int rate);

    static const Util::VariableDef &voiceIdDefinition();
    static const Util::VariableDef &rateDefinition();
};

// Enters the definitions in the catalogue and lets the application environment make the container.
// Once at start-up.
void registerVariableDefs();

} // namespace Velto::SpeechOptionsUI
