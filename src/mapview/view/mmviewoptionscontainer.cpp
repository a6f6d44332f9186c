/*
 * Keeps the options of the map view behind typed getters and setters over a shared value
 * container. Each option is a static definition that is paired with a default text in one table.
 * The constructor and initialize pass that table to the base class, while registerMMViewOptions
 * adds its definitions to the catalogue and registers the factory. mmViewOptions fetches the
 * container by its id, so the registration has to come first.
 */
#include "mapview/view/mmviewoptionscontainer.h"

#include "app/env/appenv.h"
#include "foundation/settings/variabledef.h"

using Velto::Util::VariableDef;

namespace Velto::MMViewOptionsUI {

namespace {

// Stored application-wide and carried in the settings' XML form.
VariableDef mmViewOptionDef(const char *name, unsigned type)
{
    return VariableDef(name, MMViewOptionsContainer::containerId, type, VariableDef::GlobalScope, 0, 1);
}

const VariableDef autoTransparencyDef = mmViewOptionDef("autotransparencyideaicon", VariableDef::Bool);
const VariableDef brightnessDef = mmViewOptionDef("ideaiconbrightness", VariableDef::Double);
const VariableDef inBackgroundDef = mmViewOptionDef("ideaiconinbackground", VariableDef::Bool);
const VariableDef maxIconSizeDef = mmViewOptionDef("maxideaiconsize", VariableDef::Int);
const VariableDef hoverTimeDef = mmViewOptionDef("linkhovertime", VariableDef::Int);
const VariableDef restrictIconSizeDef = mmViewOptionDef("restrictideaiconsize", VariableDef::Bool);
const VariableDef maxZoomDef = mmViewOptionDef("maxzoomfactor", VariableDef::Double);
const VariableDef minZoomDef = mmViewOptionDef("minzoomfactor", VariableDef::Double);

// The row of null pointers must stay last, because registerMMViewOptions runs until it meets a row
// without a definition. A new option needs both a definition above and a row here. The defaults
// are written as text whatever the type of the option.
const UIUtil::VariableDefault mmViewDefaults[] = {
    { &maxIconSizeDef, "100" },
    { &restrictIconSizeDef, "true" },
    { &inBackgroundDef, "true" },
    { &brightnessDef, "0.7" },
    { &autoTransparencyDef, "true" },
    { &hoverTimeDef, "5" },
    { &minZoomDef, "0.05" },
    { &maxZoomDef, "4.0" },
    { nullptr, nullptr },
};

// Reads the present value as T and writes only a different one, so setting 100 over 100 does not
// touch the container. Doubles are compared exactly, so 0.7001 over 0.7 is written. Without a
// container the call does nothing.
template <class T>
void storeMMViewOption(Util::VariableContainer *values, const VariableDef &def, const T &value)
{
    if (values && values->value(def).value<T>() != value)
        values->setValue(def, QVariant::fromValue(value));
}

} // namespace

MMViewOptionsContainer::MMViewOptionsContainer(
    Util::VariableContainer *values, Util::VariableDefTable *definitions)
    : SettingsContainer(values, definitions)
{
    addVariables(mmViewDefaults);
}

MMViewOptionsContainer::~MMViewOptionsContainer() = default;

// The definition is returned by reference and lives as long as the program. It is built during
// static initialization, so a static object in another source file cannot count on finding it
// ready.
const VariableDef &MMViewOptionsContainer::autoTransparencyIdeaIconDef()
{
    return autoTransparencyDef;
}

const VariableDef &MMViewOptionsContainer::ideaIconBrightnessDef()
{
    return brightnessDef;
}

const VariableDef &MMViewOptionsContainer::ideaIconInBackgroundDef()
{
    return inBackgroundDef;
}

const VariableDef &MMViewOptionsContainer::maxIdeaIconSizeDef()
{
    return maxIconSizeDef;
}

const VariableDef &MMViewOptionsContainer::linkHoverTimeDef()
{
    return hoverTimeDef;
}

const VariableDef &MMViewOptionsContainer::restrictIdeaIconSizeDef()
{
    return restrictIconSizeDef;
}

const VariableDef &MMViewOptionsContainer::maxZoomFactorDef()
{
    return maxZoomDef;
}

const VariableDef &MMViewOptionsContainer::minZoomFactorDef()
{
    return minZoomDef;
}

// Like the other getters it asks the container on each call and keeps no copy, so a value changed
// through the container is seen at the next call. The container has to exist here.
bool MMViewOptionsContainer::autoTransparencyIdeaIcon() const
{
    return valueContainer()->value(autoTransparencyDef).toBool();
}

double MMViewOptionsContainer::ideaIconBrightness() const
{
    return valueContainer()->value(brightnessDef).toDouble();
}

bool MMViewOptionsContainer::ideaIconInBackground() const
{
    return valueContainer()->value(inBackgroundDef).toBool();
}

int MMViewOptionsContainer::maxIdeaIconSize() const
{
    return valueContainer()->value(maxIconSizeDef).toInt();
}

int MMViewOptionsContainer::linkHoverTime() const
{
    return valueContainer()->value(hoverTimeDef).toInt();
}

bool MMViewOptionsContainer::restrictIdeaIconSize() const
{
    return valueContainer()->value(restrictIconSizeDef).toBool();
}

double MMViewOptionsContainer::maxZoomFactor() const
{
    return valueContainer()->value(maxZoomDef).toDouble();
}

double MMViewOptionsContainer::minZoomFactor() const
{
    return valueContainer()->value(minZoomDef).toDouble();
}

void MMViewOptionsContainer::setAutoTransparencyIdeaIcon(bool on)
{
    storeMMViewOption(valueContainer(), autoTransparencyDef, on);
}

void MMViewOptionsContainer::setIdeaIconBrightness(double brightness)
{
    storeMMViewOption(valueContainer(), brightnessDef, brightness);
}

void MMViewOptionsContainer::setIdeaIconInBackground(bool on)
{
    storeMMViewOption(valueContainer(), inBackgroundDef, on);
}

void MMViewOptionsContainer::setMaxIdeaIconSize(int size)
{
    storeMMViewOption(valueContainer(), maxIconSizeDef, size);
}

void MMViewOptionsContainer::setLinkHoverTime(int time)
{
    storeMMViewOption(valueContainer(), hoverTimeDef, time);
}

void MMViewOptionsContainer::setRestrictIdeaIconSize(bool on)
{
    storeMMViewOption(valueContainer(), restrictIconSizeDef, on);
}

// Stored as given and not compared with the minimum, so the caller has to keep the two limits in
// order.
void MMViewOptionsContainer::setMaxZoomFactor(double factor)
{
    storeMMViewOption(valueContainer(), maxZoomDef, factor);
}

void MMViewOptionsContainer::setMinZoomFactor(double factor)
{
    storeMMViewOption(valueContainer(), minZoomDef, factor);
}

void MMViewOptionsContainer::resetToDefaults()
{
    for (const VariableDef *def : { &inBackgroundDef, &brightnessDef, &autoTransparencyDef, &maxIconSizeDef,
             &restrictIconSizeDef, &minZoomDef, &maxZoomDef })
        valueContainer()->removeValue(*def);
}

// Passes in the same table as the constructor, unless the caller reports that this is already
// done.
void MMViewOptionsContainer::initialize(bool done)
{
    if (!done)
        addVariables(mmViewDefaults);
}

void registerMMViewOptions()
{
    for (const UIUtil::VariableDefault *row = mmViewDefaults; row->definition; ++row)
        Util::VariableDefCatalogue::add(*row->definition);
    VeltoBase::AppEnv::registerSettingsContainer(MMViewOptionsContainer::containerId,
        [](Util::VariableContainer *values, Util::VariableDefTable *definitions) {
            // The factory captures nothing, so it stays valid after this function has returned.
            // Each call makes a new container and hands its ownership to the caller.
            return std::make_unique<MMViewOptionsContainer>(values, definitions);
        });
}

// The application environment has to exist by then, and the type asked for must match what the
// factory makes under this id.
MMViewOptionsContainer *mmViewOptions()
{
    return VeltoBase::AppEnv::instance()->settingsContainer<MMViewOptionsContainer>(
        MMViewOptionsContainer::containerId);
}

} // namespace Velto::MMViewOptionsUI
