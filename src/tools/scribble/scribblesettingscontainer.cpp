/*
 * Defines the paint tool's stored settings, their defaults and the typed readers the rest of the
 * program uses. One table of keys and types yields the definitions, which are built on first use
 * and looked up by key; registration, defaults, reset and readers go through those same objects.
 * Constructing a container registers the defaults, so a reader finds a value even where the store
 * has none. Colours take an extra step that turns stored text into a colour and falls back when
 * that fails.
 */
#include "tools/scribble/scribblesettingscontainer.h"

#include "app/env/appenv.h"
#include "app/folders/userveltofolders.h"
#include "foundation/settings/variabledef.h"
#include "foundation/text/colornames.h"

#include <QSize>

#include <cstring>
#include <memory>

namespace Velto::ScribbleOptionsUI {

namespace {

using Util::VariableDef;

// A row's position links its key to the definition built from it, since definition() finds the key
// here and returns the entry with the same index. A new setting also needs a default and, if a
// reset should cover it, a place in the reset keys.
struct ScribbleSettingRow
{
    const char *key;
    unsigned type;
};

// In the order the catalogue receives them.
const ScribbleSettingRow scribbleSettingRows[] = {
    { "scribblecolorindex", VariableDef::Int },
    { "scribblecolorpalette%1", VariableDef::Color },
    { "scribblepenwidth", VariableDef::Int },
    { "scribblebackgroundcolor", VariableDef::Color },
    { "scribbletransparentbackground", VariableDef::Bool },
    { "scribbleinitialsize", VariableDef::Size },
    { "scribblemaximumsize", VariableDef::Size },
    { "scribbleeraserwidth", VariableDef::Int },
    { "scribblefoldername", VariableDef::String },
};
constexpr int scribbleSettingCount = int(sizeof(scribbleSettingRows) / sizeof(scribbleSettingRows[0]));

// The position is the palette index, so the default colour index 1 means green. More than 16 names
// do not compile; fewer would leave null entries at the end.
const char *const scribblePaletteNames[ScribbleSettingsContainer::paletteSize]
    = { "red", "green", "blue", "magenta", "yellow", "light blue", "black", "white", "grey", "light green",
          "brown", "pink", "cyan", "orange", "gold", "purple" };

// Used both as the registered default and as the fallback of backgroundColor(), so the two cannot
// drift apart.
const char *const scribbleDefaultBackground = "white";

// Builds the array once, on the first call from wherever it comes. It is never freed, so
// references and pointers to its entries stay valid until the program ends.
const VariableDef *scribbleDefinitions()
{
    static const auto *definitions = [] {
        auto *made = new VariableDef[scribbleSettingCount];
        for (int i = 0; i < scribbleSettingCount; ++i)
            made[i] = VariableDef(scribbleSettingRows[i].key, ScribbleSettingsContainer::containerId,
                scribbleSettingRows[i].type, VariableDef::GlobalScope, 0, 1);
        return made;
    }();
    return definitions;
}

// The rows hold addresses of definitions, which works because that array neither moves nor dies.
// Palette and folder are missing here because initDefaults() works out their defaults separately.
const UIUtil::VariableDefault *scribbleDefaults()
{
    using C = ScribbleSettingsContainer;
    static const UIUtil::VariableDefault rows[] = {
        { &C::definition("scribblecolorindex"), "1" },
        { &C::definition("scribblepenwidth"), "10" },
        { &C::definition("scribbleeraserwidth"), "20" },
        { &C::definition("scribblebackgroundcolor"), scribbleDefaultBackground },
        { &C::definition("scribbletransparentbackground"), "true" },
        { &C::definition("scribbleinitialsize"), "100,100" },
        { &C::definition("scribblemaximumsize"), "500,500" },
        { nullptr, nullptr },
    };
    return rows;
}

// The keys a reset removes after the palette, in this order; the folder stays.
const char *const scribbleResetKeys[]
    = { "scribblepenwidth", "scribbleeraserwidth", "scribblecolorindex", "scribbleinitialsize",
          "scribblemaximumsize", "scribblebackgroundcolor", "scribbletransparentbackground" };

} // namespace

// Compares the whole key, case included, and the palette's key is written with its %1. An unknown
// key is a programming error: qFatal() ends the program, so there is no value to return after it.
const Util::VariableDef &ScribbleSettingsContainer::definition(const char *key)
{
    const VariableDef *definitions = scribbleDefinitions();
    for (int i = 0; i < scribbleSettingCount; ++i) {
        if (std::strcmp(scribbleSettingRows[i].key, key) == 0)
            return definitions[i];
    }
    qFatal("unknown scribble setting %s", key);
}

ScribbleSettingsContainer::ScribbleSettingsContainer(
    Util::VariableContainer *values, Util::VariableDefTable *definitions)
    : UIUtil::SettingsContainer(values, definitions)
{
    initDefaults(0);
}

ScribbleSettingsContainer::~ScribbleSettingsContainer() = default;

void ScribbleSettingsContainer::registerVariables()
{
    const VariableDef *definitions = scribbleDefinitions();
    for (int i = 0; i < scribbleSettingCount; ++i)
        Util::VariableDefCatalogue::add(definitions[i]);
}

void ScribbleSettingsContainer::initDefaults(int stage)
{
    if (stage != 0)
        return;
    // The table carries no count; its closing null row marks the end.
    addVariables(scribbleDefaults());
    const VariableDef &palette = definition("scribblecolorpalette%1");
    // Each palette entry gets a default of its own under an indexed definition: entry 0 is red,
    // entry 5 light blue, entry 15 purple.
    for (int i = 0; i < paletteSize; ++i)
        addVariable(palette.indexed(i), QLatin1String(scribblePaletteNames[i]));
    // The folder is not made here: the choosers start in it only when it exists.
    addVariable(definition("scribblefoldername"), VeltoUtil::UserVeltoFolders::iconsFolder(false, false));
}

void ScribbleSettingsContainer::resetToDefaults()
{
    const VariableDef &palette = definition("scribblecolorpalette%1");
    // Palette values are stored per index, so they are removed one by one, 0 to 15, before the
    // plain keys.
    for (int i = 0; i < paletteSize; ++i)
        valueContainer()->removeValue(palette, i);
    for (const char *key : scribbleResetKeys)
        valueContainer()->removeValue(definition(key));
}

QString ScribbleSettingsContainer::folderName() const
{
    return valueContainer()->value(definition("scribblefoldername")).toString();
}

// A negative index reads a plain setting, 0 or more reads an entry of an indexed one. The result
// is invalid only when the fallback is.
QColor ScribbleSettingsContainer::colorValue(
    const Util::VariableDef &definition, int index, const QColor &fallback) const
{
    const QVariant stored
        = index < 0 ? valueContainer()->value(definition) : valueContainer()->value(definition, index);
    QColor color;
    // A value already held as a colour is used directly; one held as text, such as "light blue",
    // is parsed by name.
    if (stored.userType() == QMetaType::QColor)
        color = stored.value<QColor>();
    else if (stored.canConvert<QString>())
        color = UIUtil::textToColor(stored.toString());
    return color.isValid() ? color : fallback;
}

QColor ScribbleSettingsContainer::paletteColor(int index) const
{
    // Out-of-range indexes get an invalid colour without touching the store.
    if (index < 0 || index >= paletteSize)
        return QColor();
    return colorValue(definition("scribblecolorpalette%1"), index, defaultPaletteColor(index));
}

// The list has 16 entries in index order, so a position in it equals the index used for storing.
QList<QColor> ScribbleSettingsContainer::palette() const
{
    QList<QColor> colors;
    for (int i = 0; i < paletteSize; ++i)
        colors << paletteColor(i);
    return colors;
}

// Text that is no number reads as 0, the first palette entry.
int ScribbleSettingsContainer::colorIndex() const
{
    return valueContainer()->value(definition("scribblecolorindex")).toInt();
}

// Not clamped here: the limits of 1 to 50 belong to the options page's spin box.
int ScribbleSettingsContainer::penWidth() const
{
    return valueContainer()->value(definition("scribblepenwidth")).toInt();
}

int ScribbleSettingsContainer::eraserWidth() const
{
    return valueContainer()->value(definition("scribbleeraserwidth")).toInt();
}

QColor ScribbleSettingsContainer::backgroundColor() const
{
    // The -1 selects the plain, unindexed read.
    return colorValue(
        definition("scribblebackgroundcolor"), -1, QColor(QLatin1String(scribbleDefaultBackground)));
}

// Works from the name table alone, so it gives the same answer whatever the store holds. QColor
// ignores spaces in colour names, which lets "light green" resolve.
QColor ScribbleSettingsContainer::defaultPaletteColor(int index)
{
    if (index < 0 || index >= paletteSize)
        return QColor();
    return QColor(QLatin1String(scribblePaletteNames[index]));
}

// Enters the definitions before the environment learns how to make a container that uses them. The
// function passed on creates one when called and gives its ownership to the caller.
void registerScribbleSettings()
{
    ScribbleSettingsContainer::registerVariables();
    VeltoBase::AppEnv::registerSettingsContainer(ScribbleSettingsContainer::containerId,
        [](Util::VariableContainer *values, Util::VariableDefTable *definitions) {
            return std::make_unique<ScribbleSettingsContainer>(values, definitions);
        });
}

} // namespace Velto::ScribbleOptionsUI
