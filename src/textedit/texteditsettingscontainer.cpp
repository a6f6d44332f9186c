/*
 * Provides typed access to the text editor's options, with one table of keys, types and default
 * texts as the source for everything else. Variable definitions and default rows are built from
 * that table on first use and then shared for the rest of the program. Getters and setters look up
 * a definition by its key and go through the value container, and most setters skip a write that
 * would change nothing. The registration function at the end adds the definitions to the catalogue
 * and supplies a factory for the container.
 */
#include "textedit/texteditsettingscontainer.h"

#include "app/env/appenv.h"
#include "foundation/settings/variabledef.h"

#include <cstring>
#include <memory>

namespace Velto::TextEditOptionsUI {

namespace {

using Util::VariableDef;

// One option. The default is kept as text whatever the type, so numbers and switches fit in the
// same table.
struct TextEditOptionRow
{
    const char *key;
    unsigned type;
    const char *defaultText;
};

// The index of a row is also the index of its definition and its default, since both arrays are
// filled in this order. A new option needs a row here before its key may be used below.
const TextEditOptionRow textEditOptionRows[] = {
    { "texteditinitialwidth", VariableDef::Int, "600" },
    { "texteditinitialheight", VariableDef::Int, "600" },
    { "textedittoolbarsatbottom", VariableDef::Bool, "false" },
    { "texteditusemenubar", VariableDef::Bool, "false" },
    { "texteditshowfiletoolbar", VariableDef::Bool, "true" },
    { "texteditshowedittoolbar", VariableDef::Bool, "true" },
    { "texteditshowformattoolbar", VariableDef::Bool, "true" },
    { "texteditshowstyletoolbar", VariableDef::Bool, "true" },
    { "texteditshowfonttoolbar", VariableDef::Bool, "true" },
    { "texteditshowvaligntoolbar", VariableDef::Bool, "true" },
    { "texteditshowextratoolbar", VariableDef::Bool, "true" },
    { "texteditshowfindtoolbar", VariableDef::Bool, "true" },
    { "texteditshowlinkstoolbar", VariableDef::Bool, "true" },
    { "texteditshowundotoolbar", VariableDef::Bool, "true" },
    { "texteditautobulletlist", VariableDef::Bool, "true" },
    { "texteditbuttonsize", VariableDef::Int, "16" },
};
// Taken from the table, so the loops and array sizes follow when a row is added.
constexpr int textEditOptionCount = int(sizeof(textEditOptionRows) / sizeof(textEditOptionRows[0]));

const VariableDef *textEditDefinitions()
{
    // Built once, on the first call, which also avoids depending on the order in which static
    // objects of other files are initialised. The array is never freed, so references handed out
    // by definition() stay valid until the program ends.
    static const auto *definitions = [] {
        auto *made = new VariableDef[textEditOptionCount];
        for (int i = 0; i < textEditOptionCount; ++i)
            made[i] = VariableDef(textEditOptionRows[i].key, TextEditSettingsContainer::containerId,
                textEditOptionRows[i].type, VariableDef::GlobalScope, 0, 1);
        return made;
    }();
    return definitions;
}

const UIUtil::VariableDefault *textEditDefaults()
{
    static const auto *rows = [] {
        // One entry more than there are options: the 16 rows fill indexes 0 to 15, and index 16
        // holds the null pair that ends the list.
        auto *made = new UIUtil::VariableDefault[textEditOptionCount + 1];
        // Holds a pointer into the definitions array, not a copy, so that array has to live as
        // long as this one.
        for (int i = 0; i < textEditOptionCount; ++i)
            made[i] = { &textEditDefinitions()[i], textEditOptionRows[i].defaultText };
        made[textEditOptionCount] = { nullptr, nullptr };
        return made;
    }();
    return rows;
}

} // namespace

const Util::VariableDef &TextEditSettingsContainer::definition(const char *key)
{
    for (int i = 0; i < textEditOptionCount; ++i) {
        // Compares the characters, not the pointers, so a key need not be the same literal as in
        // the table.
        if (std::strcmp(textEditOptionRows[i].key, key) == 0)
            return textEditDefinitions()[i];
    }
    // qFatal ends the program, so a misspelt key fails at its first use and no return value is
    // needed here.
    qFatal("unknown text editor option %s", key);
}

TextEditSettingsContainer::TextEditSettingsContainer(
    Util::VariableContainer *values, Util::VariableDefTable *definitions)
    : UIUtil::SettingsContainer(values, definitions)
{
    // Hands over the whole default list at once; the null pair marks its end.
    addVariables(textEditDefaults());
}

TextEditSettingsContainer::~TextEditSettingsContainer() = default;

void TextEditSettingsContainer::registerVariables()
{
    for (int i = 0; i < textEditOptionCount; ++i)
        Util::VariableDefCatalogue::add(textEditDefinitions()[i]);
}

QVariant TextEditSettingsContainer::read(const char *key) const
{
    // An unknown key does not give an invalid value here, it stops the program in definition().
    return valueContainer()->value(definition(key));
}

void TextEditSettingsContainer::writeIfChanged(const char *key, const QVariant &value)
{
    const QVariant current = read(key);
    // Compared in the option's own type, so "16" and 16 are the same value.
    QVariant typed = value;
    // Converts a copy for the comparison. The value as passed in is what gets written below.
    if (current.isValid() && typed.canConvert(current.userType()))
        typed.convert(current.userType());
    // An invalid current value never counts as equal, so the first value is written in any case.
    if (current.isValid() && current == typed)
        return;
    valueContainer()->setValue(definition(key), value);
}

QSize TextEditSettingsContainer::initialSize() const
{
    return QSize(read("texteditinitialwidth").toInt(), read("texteditinitialheight").toInt());
}

void TextEditSettingsContainer::setInitialSize(const QSize &size)
{
    // Width and height are compared as a pair and written as a pair: going from 600 x 600 to 800 x
    // 600 writes both numbers.
    if (size == initialSize())
        return;
    valueContainer()->setValue(definition("texteditinitialwidth"), size.width());
    valueContainer()->setValue(definition("texteditinitialheight"), size.height());
}

// Defines a getter and a setter that share one key, so the two cannot drift apart. The setter goes
// through writeIfChanged, so setting a switch to its present state writes nothing.
#define VELTO_TEXTEDIT_BOOL_OPTION(getter, setter, key)                                                      \
    bool TextEditSettingsContainer::getter() const                                                           \
    {                                                                                                        \
        return read(key).toBool();                                                                           \
    }                                                                                                        \
    void TextEditSettingsContainer::setter(bool on)                                                          \
    {                                                                                                        \
        writeIfChanged(key, on);                                                                             \
    }

// The key strings are not checked when compiling. Each must equal a key in the table, or the first
// call of its getter or setter ends the program.
VELTO_TEXTEDIT_BOOL_OPTION(toolbarsAtBottom, setToolbarsAtBottom, "textedittoolbarsatbottom")
VELTO_TEXTEDIT_BOOL_OPTION(useMenuBar, setUseMenuBar, "texteditusemenubar")
VELTO_TEXTEDIT_BOOL_OPTION(showFileToolbar, setShowFileToolbar, "texteditshowfiletoolbar")
VELTO_TEXTEDIT_BOOL_OPTION(showEditToolbar, setShowEditToolbar, "texteditshowedittoolbar")
VELTO_TEXTEDIT_BOOL_OPTION(showFormatToolbar, setShowFormatToolbar, "texteditshowformattoolbar")
VELTO_TEXTEDIT_BOOL_OPTION(showStyleToolbar, setShowStyleToolbar, "texteditshowstyletoolbar")
VELTO_TEXTEDIT_BOOL_OPTION(showFontToolbar, setShowFontToolbar, "texteditshowfonttoolbar")
VELTO_TEXTEDIT_BOOL_OPTION(showVAlignToolbar, setShowVAlignToolbar, "texteditshowvaligntoolbar")
VELTO_TEXTEDIT_BOOL_OPTION(showExtraToolbar, setShowExtraToolbar, "texteditshowextratoolbar")
VELTO_TEXTEDIT_BOOL_OPTION(showFindToolbar, setShowFindToolbar, "texteditshowfindtoolbar")
VELTO_TEXTEDIT_BOOL_OPTION(showLinksToolbar, setShowLinksToolbar, "texteditshowlinkstoolbar")
VELTO_TEXTEDIT_BOOL_OPTION(showUndoToolbar, setShowUndoToolbar, "texteditshowundotoolbar")
VELTO_TEXTEDIT_BOOL_OPTION(autoBulletList, setAutoBulletList, "texteditautobulletlist")

#undef VELTO_TEXTEDIT_BOOL_OPTION

int TextEditSettingsContainer::buttonSize() const
{
    return read("texteditbuttonsize").toInt();
}

void TextEditSettingsContainer::setButtonSize(int pixels)
{
    writeIfChanged("texteditbuttonsize", pixels);
}

void TextEditSettingsContainer::resetToDefaults()
{
    // Removes the values instead of writing the default texts over them, for the options of this
    // table alone.
    for (int i = 0; i < textEditOptionCount; ++i)
        valueContainer()->removeValue(textEditDefinitions()[i]);
}

void TextEditSettingsContainer::addDefaults(bool skip)
{
    // With skip set, the call has no effect.
    if (!skip)
        addVariables(textEditDefaults());
}

void registerTextEditOptions()
{
    TextEditSettingsContainer::registerVariables();
    // The lambda captures nothing, so it can be stored and called at any later time. Each call
    // makes a new container and passes its ownership to the caller.
    VeltoBase::AppEnv::registerSettingsContainer(TextEditSettingsContainer::containerId,
        [](Util::VariableContainer *values, Util::VariableDefTable *definitions) {
            return std::make_unique<TextEditSettingsContainer>(values, definitions);
        });
}

} // namespace Velto::TextEditOptionsUI
