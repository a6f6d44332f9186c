/*
 * Defines the two speech settings, voice id and rate, and gives typed access to them in a variable
 * container. The getters fall back to an empty id or 0 when the feature is off or there is no
 * container, while the setters write whether or not the feature is on. registerVariableDefs()
 * makes the definitions and the container type known to the program.
 */
#include "language/speech/speechsettingscontainer.h"

#include "app/env/appenv.h"
#include "foundation/features/featuremanager.h"
#include "foundation/settings/variabledef.h"

namespace Velto::SpeechOptionsUI {

namespace {

using Util::VariableDef;

constexpr int speechSettingsFeature = 60;

const UIUtil::VariableDefault *speechDefaults()
{
    // Static because the caller gets a pointer to the rows. The null row has to stay last:
    // addVariables() is passed no count, so the end must show in the table itself.
    static const UIUtil::VariableDefault rows[] = {
        { &SpeechSettingsContainer::voiceIdDefinition(), "" },
        { &SpeechSettingsContainer::rateDefinition(), "0" },
        { nullptr, nullptr },
    };
    return rows;
}

} // namespace

// The definition is built on the first call, so it can be used during start-up whatever the order
// of initialisation, and each call returns the same object.
const Util::VariableDef &SpeechSettingsContainer::voiceIdDefinition()
{
    static const VariableDef def(
        "speechoutvoiceid", containerId, VariableDef::String, VariableDef::GlobalScope, 0, 1);
    return def;
}

const Util::VariableDef &SpeechSettingsContainer::rateDefinition()
{
    static const VariableDef def(
        "spechoutrate", containerId, VariableDef::Int, VariableDef::GlobalScope, 0, 1);
    return def;
}

SpeechSettingsContainer::SpeechSettingsContainer(
    Util::VariableContainer *values, Util::VariableDefTable *definitions)
    : UIUtil::SettingsContainer(values, definitions)
{
    initDefaults(0);
}

SpeechSettingsContainer::~SpeechSettingsContainer() = default;

void SpeechSettingsContainer::initDefaults(int stage)
{
    if (stage == 0)
        addVariables(speechDefaults());
}

QString SpeechSettingsContainer::speechOutVoiceId() const
{
    if (!FeatureMan::FeatureManager::isFeatureEnabled(speechSettingsFeature) || !valueContainer())
        return QString();
    return valueContainer()->value(voiceIdDefinition()).toString();
}

void SpeechSettingsContainer::setSpeechOutVoiceId(const QString &id)
{
    if (!valueContainer())
        return;
    // An id equal to the current one is not written again.
    const QVariant current = valueContainer()->value(voiceIdDefinition());
    if (current.isValid() && current.toString() == id)
        return;
    valueContainer()->setValue(voiceIdDefinition(), id);
}

int SpeechSettingsContainer::speechOutRate() const
{
    if (!FeatureMan::FeatureManager::isFeatureEnabled(speechSettingsFeature) || !valueContainer())
        return 0;
    // toInt() gives 0 for a value that is not a number.
    return valueContainer()->value(rateDefinition()).toInt();
}

void SpeechSettingsContainer::setSpeechOutRate(int rate)
{
    if (!valueContainer())
        return;
    const QVariant current = valueContainer()->value(rateDefinition());
    // isValid() tells a missing value from a real 0: an invalid QVariant also converts to 0, so
    // without the test setting a rate of 0 for the first time would write nothing.
    if (current.isValid() && current.toInt() == rate)
        return;
    valueContainer()->setValue(rateDefinition(), rate);
}

void registerVariableDefs()
{
    Util::VariableDefCatalogue::add(SpeechSettingsContainer::voiceIdDefinition());
    Util::VariableDefCatalogue::add(SpeechSettingsContainer::rateDefinition());
    // Registered under containerId, the id by which the settings are fetched from AppEnv. The
    // function returns a new container that the caller owns.
    VeltoBase::AppEnv::registerSettingsContainer(SpeechSettingsContainer::containerId,
        [](Util::VariableContainer *values, Util::VariableDefTable *definitions) {
            return std::make_unique<SpeechSettingsContainer>(values, definitions);
        });
}

} // namespace Velto::SpeechOptionsUI
