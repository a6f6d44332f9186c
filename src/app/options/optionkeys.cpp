/*
 * Holds one table row per option and derives three things from it: the settings definitions, the
 * list of default texts and the entries of the definition catalogue. optionDef() is the common way
 * to a definition, and both optionDefaults() and registerVariableDefs() go through it. A row's
 * position is its option's number, so the table and the Option enum have to change together. The
 * two autosave options take their definitions from DocLib::AutoSaveOptions, and only their default
 * text and catalogue flag are used from here. Definitions and defaults are built once, on first
 * use, and then stay in static storage.
 */
#include "app/options/optionkeys.h"

#include "document/core/autosaveoptions.h"
#include "foundation/settings/settingscontainer.h"
#include "foundation/settings/variabledef.h"

namespace Velto::OptionsUI {

namespace {

using Util::VariableDef;

// One option's declaration. The first three fields and xmlForm go into its VariableDef,
// defaultText goes into the optionDefaults() list, and inCatalogue decides whether
// registerVariableDefs() adds it. These uses are independent: "textfieldfont" has a definition and
// a default text but is not in the catalogue.
struct OptionRow
{
    // When this is null, makeDefinitions() skips the row, so its containerId, type and xmlForm are
    // not read; the 0, 0 and false in the autosave rows are fillers.
    const char *key; // null: declared by the module that reads it (see optionDef)
    // Set per row, because not every option lives in the same container:
    // "iconpreviewfilesizelimit" uses 4, not optionsContainerId.
    int containerId;
    unsigned type;
    // Kept as text whatever the type, for example "0,0" for a Size or "Arial,10" for a Font. A
    // null leaves the option out of optionDefaults() altogether, as for "languagecode".
    const char *defaultText; // null: computed at start-up, or none
    bool xmlForm; // written in the settings' XML form
    // When false, the option still works through optionDef(); it is only left out by
    // registerVariableDefs().
    bool inCatalogue;
};

// In the order of Option.
const OptionRow optionRows[] = {
    { "startmaximised", optionsContainerId, VariableDef::Bool, "false", true, true },
    { "mainwindowsize", optionsContainerId, VariableDef::Size, "0,0", true, true },
    { "mainwindowpos", optionsContainerId, VariableDef::Point, "0,0", true, true },
    { "desktopgeometry", optionsContainerId, VariableDef::String, "", true, true },
    { "loadstartupfile", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "showstatusbar", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "showtipsatstartup", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "lasttipviewed", optionsContainerId, VariableDef::String, "", true, true },
    { "lastvisiteddocumentfolder", optionsContainerId, VariableDef::String, "", true, true },
    { "languagecode", optionsContainerId, VariableDef::String, nullptr, true, true },
    { "guistyle", optionsContainerId, VariableDef::String, nullptr, true, true },
    { "iconsize", optionsContainerId, VariableDef::String, "small", true, true },
    { "animateactionbuttons", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "usestextlabel", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "dockwindowsmovable", optionsContainerId, VariableDef::Bool, "false", true, true },
    { "useappfont", optionsContainerId, VariableDef::Bool, "false", true, true },
    { "appfont", optionsContainerId, VariableDef::Font, "Arial,10", true, true },
    { "tooltipfont", optionsContainerId, VariableDef::Font, "Arial,10", true, true },
    { "textfieldfont", optionsContainerId, VariableDef::Font, "Arial,10", true, false },
    { "autofitideamaptowindow", optionsContainerId, VariableDef::Bool, "true", true, true },
    // Declared with autosave, which reads them: no key, type or flags of their own here.
    { nullptr, 0, 0, DocLib::AutoSaveOptions::autoSaveFilesDefault, false, true },
    { nullptr, 0, 0, DocLib::AutoSaveOptions::autoSaveIntervalSecsDefault, false, true },
    { "autosavetofolder", optionsContainerId, VariableDef::Bool, "false", true, false },
    { "autosavefoldername", optionsContainerId, VariableDef::String, "", true, false },
    { "iconpreviewfilesizelimit", 4, VariableDef::Int, "64", true, true },
    { "usedefaultprogramfolders", optionsContainerId, VariableDef::Bool, "true", false, true },
    { "mainprogramfolder", optionsContainerId, VariableDef::String, "", false, true },
    { "programdatafolder", optionsContainerId, VariableDef::String, "", false, true },
    { "documentationfolder", optionsContainerId, VariableDef::String, "", false, true },
    { "tipsfolder", optionsContainerId, VariableDef::String, "", false, true },
    { "animationsfolder", optionsContainerId, VariableDef::String, "", false, true },
    { "shapesfolder", optionsContainerId, VariableDef::String, "", false, true },
    { "fontsfolder", optionsContainerId, VariableDef::String, "", false, true },
    { "dictionariesfolder", optionsContainerId, VariableDef::String, "", false, false },
    { "subjectdictionariesfolder", optionsContainerId, VariableDef::String, "", false, true },
    { "examplesfolder", optionsContainerId, VariableDef::String, nullptr, true, true },
    { "programtemplatesfolder", optionsContainerId, VariableDef::String, nullptr, false, true },
    { "programstylesfolder", optionsContainerId, VariableDef::String, nullptr, false, true },
    { "phrasebankfolder", optionsContainerId, VariableDef::String, nullptr, true, true },
    { "backgroundimagesfolder", optionsContainerId, VariableDef::String, nullptr, true, true },
    { "usedefaultuserfolders", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "userdocumentsfolder", optionsContainerId, VariableDef::String, nullptr, true, true },
    { "tempfilesfolder", optionsContainerId, VariableDef::String, nullptr, true, true },
    { "usertemplatesfolder", optionsContainerId, VariableDef::String, nullptr, true, true },
    { "userdictionariesfolder", optionsContainerId, VariableDef::String, nullptr, true, true },
    { "userstylesfolder", optionsContainerId, VariableDef::String, "", true, true },
    { "userphrasebankfolder", optionsContainerId, VariableDef::String, nullptr, true, true },
    { "userexamplesfolder", optionsContainerId, VariableDef::String, nullptr, true, false },
    { "userprofilesfolder", optionsContainerId, VariableDef::String, "", false, true },
    // Never in a user profile: a profile is a plain file that users pass around.
    { "password", optionsContainerId, VariableDef::String, "", false, true },
    { "protecttoolsoptions", optionsContainerId, VariableDef::Bool, "false", true, true },
    { "protecttoolsoptionsgeneral", optionsContainerId, VariableDef::Bool, "false", true, true },
    { "protecttoolsoptionsaccesscontrol", optionsContainerId, VariableDef::Bool, "false", true, true },
    { "protecttoolsoptionsuserprofiles", optionsContainerId, VariableDef::Bool, "false", true, true },
    { "protectfileproperties", optionsContainerId, VariableDef::Bool, "false", true, true },
    { "protecteditdocumentsettings", optionsContainerId, VariableDef::Bool, "false", true, true },
    { "restrictfiledialog", optionsContainerId, VariableDef::Bool, "false", true, true },
    { "restrictclipartviewer", optionsContainerId, VariableDef::Bool, "false", true, true },
    { "enableautorotate", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enableautoarrange", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enabletexttospeech", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enablepresenter", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enableveltosflying", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enablespellchecker", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enablescribble", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enablehelp", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enableremotecontrol", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enableclipartviewer", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enablebatchconverter", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enableuserprofiles", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enabletestcoach", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enablezoteroviewer", optionsContainerId, VariableDef::Bool, "true", true, false },
    { "enablethreedeeview", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enablefullscreen", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enableaddhyperlinks", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enabledropimages", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enabledropdocuments", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enableideaandlinkstyle", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enablelaunchhyperlinks", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enableembeddocuments", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enablelockideas", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enablehidesubtree", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enablehideideaintextview", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enablehidetitleintextview", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enablestickyideas", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enablecreatelinkedideas", optionsContainerId, VariableDef::Bool, "true", true, false },
    { "enablesaveastemplate", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enableopenrtfdocument", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enableopenmsdocdocument", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enableopenhtmldocument", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enableopenbookmarkdocument", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enablewebupload", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enableopeninspirationdocument", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enableopenmindgeniusdocument", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enableopenmindviewdocument", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enableopenmindmanagerdocument", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enableopentaboutlinedocument", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enableunlocktoolbars", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enablehidetoolbars", optionsContainerId, VariableDef::Bool, "true", true, true },
    { "enablemovetoolbars", optionsContainerId, VariableDef::Bool, "true", true, true },
};
// Stops the build when an option is added without a row or a row without an option. It compares
// counts only: two swapped rows would pass and give each option the other's key, type and default,
// so a new row has to go to the same position as its enumerator.
static_assert(sizeof(optionRows) / sizeof(optionRows[0]) == size_t(Option::Count), "one row per option");

// Turns the rows into definitions and returns the first element of a static array indexed by
// option number. Each call would fill the same array again, so optionDef() calls it just once and
// keeps the pointer.
const VariableDef *makeDefinitions()
{
    static VariableDef definitions[size_t(Option::Count)];
    for (size_t i = 0; i < size_t(Option::Count); ++i) {
        const OptionRow &row = optionRows[i];
        // Leaves a default-constructed element at this index instead of closing the gap, so the
        // later options keep their numbers. "autosavetofolder" is row 22 and stays
        // definitions[22], although rows 20 and 21 were skipped.
        if (!row.key)
            continue;
        // Every definition built here gets GlobalScope; key, container, type and XML form are what
        // varies from row to row.
        definitions[i] = VariableDef(
            row.key, row.containerId, row.type, VariableDef::GlobalScope, 0, row.xmlForm ? 1 : 0);
    }
    return definitions;
}

} // namespace

// Gives the definition of an option by reference. `option` has to be a real option below
// Option::Count, because the array is indexed without a range check.
const Util::VariableDef &optionDef(Option option)
{
    // The two autosave options have to be handled before the array is used: their rows have no
    // key, so their elements there were never filled in.
    if (option == Option::AutoSaveFiles)
        return DocLib::AutoSaveOptions::autoSaveFilesDef();
    if (option == Option::AutoSaveIntervalSecs)
        return DocLib::AutoSaveOptions::autoSaveIntervalSecsDef();
    // A function-local static is initialised on the first call that gets here, and the language
    // makes threads arriving at the same time wait for it, so the array is filled once and
    // complete before it is read.
    static const VariableDef *definitions = makeDefinitions();
    return definitions[size_t(option)];
}

// Builds the list of options that have a default text, closed by a row of two null pointers so
// that a reader can find the end without a count. The list is made on the first call, and later
// calls return the same table.
const UIUtil::VariableDefault *optionDefaults()
{
    static const UIUtil::VariableDefault *rows = [] {
        // One element more than there are options, so the closing row fits even if no default text
        // is null.
        static UIUtil::VariableDefault table[size_t(Option::Count) + 1];
        // Counts the rows written, apart from the option number i, because options without a
        // default text leave no gap. "languagecode" and "guistyle", options 9 and 10, have none,
        // so "iconsize", option 11, lands in table[9]. A position in this table is therefore not
        // an option number; the definition pointer tells which option a row belongs to.
        size_t n = 0;
        for (size_t i = 0; i < size_t(Option::Count); ++i) {
            // The pointer is taken through optionDef() and not from the array, so the two autosave
            // rows point to the definitions their own module declares. The addresses have to
            // outlive this function, as the table keeps them.
            if (optionRows[i].defaultText)
                table[n++] = { &optionDef(Option(i)), optionRows[i].defaultText };
        }
        table[n] = { nullptr, nullptr };
        return table;
    }();
    return rows;
}

// Adds the definitions of the options marked inCatalogue to the shared catalogue, in the order of
// Option. Nothing here remembers an earlier call, so a second one would hand over the same
// definitions again.
void registerVariableDefs()
{
    for (size_t i = 0; i < size_t(Option::Count); ++i) {
        // The autosave options are marked too, and optionDef() supplies their module's definitions
        // for them.
        if (optionRows[i].inCatalogue)
            Util::VariableDefCatalogue::add(optionDef(Option(i)));
    }
}

} // namespace Velto::OptionsUI
