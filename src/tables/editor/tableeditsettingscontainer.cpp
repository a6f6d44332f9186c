/*
 * Keeps the table editor window's options as keyed, typed variables with defaults. One constant
 * table drives it: the variable definitions are made from its rows, and the list of defaults that
 * the constructor adds pairs those definitions with the default texts. Getters and setters reach
 * the value container through definition(), so an option's enumerator is all they need.
 * registerTableEditOptions() enters the definitions in the catalogue first and then gives the
 * application environment a function that makes the container.
 */
#include "tables/editor/tableeditsettingscontainer.h"

#include "app/env/appenv.h"
#include "foundation/settings/variabledef.h"

#include <algorithm>
#include <memory>

namespace Velto::TableEditOptionsUI {

namespace {

using Util::VariableDef;
using C = TableEditSettingsContainer;

// A row's position is its only link to the Option enumerator, so a new option needs its row at the
// same place in the table as in the enum. Swapping two rows would give each option the other's key
// and default.
struct TableEditOptionRow
{
    const char *key;
    unsigned type;
    // Text for the numeric and boolean options too, such as "800" or "false".
    const char *defaultText;
};

// Indexed by TableEditSettingsContainer::Option.
const TableEditOptionRow tableEditOptionRows[C::OptionCount] = {
    { "tableeditinitialwidth", VariableDef::Int, "800" },
    { "tableeditinitialheight", VariableDef::Int, "600" },
    { "tableeditusemenubar", VariableDef::Bool, "false" },
    { "tableedittoolbarsatbottom", VariableDef::Bool, "false" },
    { "tableeditshowfiletoolbar", VariableDef::Bool, "true" },
    { "tableeditshowedittoolbar", VariableDef::Bool, "true" },
    { "tableeditshowformattoolbar", VariableDef::Bool, "true" },
    { "tableeditshowstyletoolbar", VariableDef::Bool, "true" },
    { "tableeditshowfonttoolbar", VariableDef::Bool, "true" },
    { "tableeditshowvaligntoolbar", VariableDef::Bool, "true" },
    { "tableeditshowextratoolbar", VariableDef::Bool, "true" },
    { "tableeditshowfindtoolbar", VariableDef::Bool, "true" },
    { "tableeditshowlinkstoolbar", VariableDef::Bool, "true" },
    { "tableeditshowundotoolbar", VariableDef::Bool, "true" },
    { "tableeditshowtabletoolbar", VariableDef::Bool, "true" },
    { "tableeditbuttonsize", VariableDef::Int, "16" },
};

const VariableDef *tableEditDefinitions()
{
    // Built once, on the first call, and never freed, so references from definition() and the
    // pointers in the defaults list stay valid until the program ends.
    static const auto *definitions = [] {
        auto *made = new VariableDef[C::OptionCount];
        for (int i = 0; i < C::OptionCount; ++i)
            made[i] = VariableDef(tableEditOptionRows[i].key, C::containerId, tableEditOptionRows[i].type,
                VariableDef::GlobalScope, 0, 1);
        return made;
    }();
    return definitions;
}

const UIUtil::VariableDefault *tableEditDefaults()
{
    static const auto *rows = [] {
        auto *made = new UIUtil::VariableDefault[C::OptionCount + 1];
        for (int i = 0; i < C::OptionCount; ++i)
            made[i] = { &tableEditDefinitions()[i], tableEditOptionRows[i].defaultText };
        // The extra row of nulls marks the end, since addVariables() gets only a pointer and no
        // count.
        made[C::OptionCount] = { nullptr, nullptr };
        return made;
    }();
    return rows;
}

} // namespace

const Util::VariableDef &TableEditSettingsContainer::definition(Option option)
{
    // OptionCount is not an option: it would index one past the last row.
    Q_ASSERT(option >= 0 && option < OptionCount);
    return tableEditDefinitions()[option];
}

const char *TableEditSettingsContainer::key(Option option)
{
    Q_ASSERT(option >= 0 && option < OptionCount);
    return tableEditOptionRows[option].key;
}

TableEditSettingsContainer::TableEditSettingsContainer(
    Util::VariableContainer *values, Util::VariableDefTable *definitions)
    : UIUtil::SettingsContainer(values, definitions)
{
    addVariables(tableEditDefaults());
}

TableEditSettingsContainer::~TableEditSettingsContainer() = default;

void TableEditSettingsContainer::registerVariables()
{
    // Declared in the order of their keys, as every module declares its own.
    int order[OptionCount];
    // Row numbers are sorted instead of the table itself, which has to stay in enum order. By key,
    // the run starts with 15 (tableeditbuttonsize), 1 (tableeditinitialheight) and 0
    // (tableeditinitialwidth).
    for (int i = 0; i < OptionCount; ++i)
        order[i] = i;
    std::sort(std::begin(order), std::end(order),
        [](int a, int b) { return qstrcmp(tableEditOptionRows[a].key, tableEditOptionRows[b].key) < 0; });
    for (int i : order)
        Util::VariableDefCatalogue::add(tableEditDefinitions()[i]);
}

QVariant TableEditSettingsContainer::read(Option option) const
{
    return valueContainer()->value(definition(option));
}

void TableEditSettingsContainer::writeIfChanged(Option option, const QVariant &value)
{
    const QVariant current = read(option);
    // Compared in the option's own type, so "16" and 16 are the same value.
    if (current.isValid()) {
        // Converts a copy, so the value written below is still the caller's. With 16 stored as an
        // int, "16" converts to 16 and nothing is written; "abc" fails to convert and is written
        // as it came.
        QVariant typed = value;
        if (typed.convert(current.userType()) && typed == current)
            return;
    }
    valueContainer()->setValue(definition(option), value);
}

QSize TableEditSettingsContainer::initialSize() const
{
    return QSize(read(InitialWidth).toInt(), read(InitialHeight).toInt());
}

void TableEditSettingsContainer::setInitialSize(const QSize &size)
{
    // Going from 800 x 600 to 800 x 700 writes both numbers, the unchanged 800 included.
    if (size == initialSize())
        return;
    valueContainer()->setValue(definition(InitialWidth), size.width());
    valueContainer()->setValue(definition(InitialHeight), size.height());
}

int TableEditSettingsContainer::buttonSize() const
{
    return read(ButtonSize).toInt();
}

void TableEditSettingsContainer::setButtonSize(int pixels)
{
    writeIfChanged(ButtonSize, pixels);
}

bool TableEditSettingsContainer::flag(Option option) const
{
    return read(option).toBool();
}

void TableEditSettingsContainer::setFlag(Option option, bool on)
{
    writeIfChanged(option, on);
}

void TableEditSettingsContainer::restoreDefaults()
{
    // The table bar keeps its value: the page offers no control for it.
    const Option order[] = { InitialWidth, InitialHeight, UseMenuBar, ToolBarsAtBottom, ShowFileToolBar,
        ShowEditToolBar, ShowFormatToolBar, ShowStyleToolBar, ShowFontToolBar, ShowVAlignToolBar,
        ShowLinksToolBar, ShowExtraToolBar, ShowFindToolBar, ShowUndoToolBar, ButtonSize };
    // The stored value is removed instead of being overwritten with the default, so the option
    // counts as unset again.
    for (Option option : order)
        valueContainer()->removeValue(definition(option));
}

void registerTableEditOptions()
{
    TableEditSettingsContainer::registerVariables();
    VeltoBase::AppEnv::registerSettingsContainer(TableEditSettingsContainer::containerId,
        [](Util::VariableContainer *values, Util::VariableDefTable *definitions) {
            return std::make_unique<TableEditSettingsContainer>(values, definitions);
        });
}

} // namespace Velto::TableEditOptionsUI
