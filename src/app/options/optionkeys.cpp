#include "app/options/optionkeys.h"

#include "document/core/autosaveoptions.h"
#include "foundation/settings/settingscontainer.h"
#include "foundation/settings/variabledef.h"

namespace Velto::OptionsUI {

namespace {

using Util::VariableDef;

constexpr int optionsContainer = 7;

struct OptionRow
{
    const char *key;
    int containerId;
    unsigned type;
    const char *defaultText; // null: computed at start-up, or none
    bool xmlForm; // written in the settings' XML form
    bool inCatalogue;
};

// In the order of Option.
const OptionRow optionRows[] = {
    { "startmaximised", optionsContainer, VariableDef::Bool, "false", true, true },
    { "mainwindowsize", optionsContainer, VariableDef::Size, "0,0", true, true },
    { "mainwindowpos", optionsContainer, VariableDef::Point, "0,0", true, true },
    { "desktopgeometry", optionsContainer, VariableDef::String, "", true, true },
    { "loadstartupfile", optionsContainer, VariableDef::Bool, "true", true, true },
    { "showstatusbar", optionsContainer, VariableDef::Bool, "true", true, true },
    { "showtipsatstartup", optionsContainer, VariableDef::Bool, "true", true, true },
    { "lasttipviewed", optionsContainer, VariableDef::String, "", true, true },
    { "lastvisiteddocumentfolder", optionsContainer, VariableDef::String, "", true, true },
    { "languagecode", optionsContainer, VariableDef::String, nullptr, true, true },
    { "guistyle", optionsContainer, VariableDef::String, nullptr, true, true },
    { "iconsize", optionsContainer, VariableDef::String, "small", true, true },
    { "animateactionbuttons", optionsContainer, VariableDef::Bool, "true", true, true },
    { "usestextlabel", optionsContainer, VariableDef::Bool, "true", true, true },
    { "dockwindowsmovable", optionsContainer, VariableDef::Bool, "false", true, true },
    { "useappfont", optionsContainer, VariableDef::Bool, "false", true, true },
    { "appfont", optionsContainer, VariableDef::Font, "Arial,10", true, true },
    { "tooltipfont", optionsContainer, VariableDef::Font, "Arial,10", true, true },
    { "textfieldfont", optionsContainer, VariableDef::Font, "Arial,10", true, false },
    { "autofitideamaptowindow", optionsContainer, VariableDef::Bool, "true", true, true },
    { "autosavefiles", optionsContainer, VariableDef::Bool, "true", true, true },
    { "autosaveintervalsecs", optionsContainer, VariableDef::Int, "120", true, true },
    { "autosavetofolder", optionsContainer, VariableDef::Bool, "false", true, false },
    { "autosavefoldername", optionsContainer, VariableDef::String, "", true, false },
    { "iconpreviewfilesizelimit", 4, VariableDef::Int, "64", true, true },
    { "usedefaultprogramfolders", optionsContainer, VariableDef::Bool, "true", false, true },
    { "mainprogramfolder", optionsContainer, VariableDef::String, "", false, true },
    { "programdatafolder", optionsContainer, VariableDef::String, "", false, true },
    { "documentationfolder", optionsContainer, VariableDef::String, "", false, true },
    { "tipsfolder", optionsContainer, VariableDef::String, "", false, true },
    { "animationsfolder", optionsContainer, VariableDef::String, "", false, true },
    { "shapesfolder", optionsContainer, VariableDef::String, "", false, true },
    { "fontsfolder", optionsContainer, VariableDef::String, "", false, true },
    { "dictionariesfolder", optionsContainer, VariableDef::String, "", false, false },
    { "subjectdictionariesfolder", optionsContainer, VariableDef::String, "", false, true },
    { "examplesfolder", optionsContainer, VariableDef::String, nullptr, true, true },
    { "programtemplatesfolder", optionsContainer, VariableDef::String, nullptr, false, true },
    { "programstylesfolder", optionsContainer, VariableDef::String, nullptr, false, true },
    { "phrasebankfolder", optionsContainer, VariableDef::String, nullptr, true, true },
    { "backgroundimagesfolder", optionsContainer, VariableDef::String, nullptr, true, true },
    { "usedefaultuserfolders", optionsContainer, VariableDef::Bool, "true", true, true },
    { "userdocumentsfolder", optionsContainer, VariableDef::String, nullptr, true, true },
    { "tempfilesfolder", optionsContainer, VariableDef::String, nullptr, true, true },
    { "usertemplatesfolder", optionsContainer, VariableDef::String, nullptr, true, true },
    { "userdictionariesfolder", optionsContainer, VariableDef::String, nullptr, true, true },
    { "userstylesfolder", optionsContainer, VariableDef::String, "", true, true },
    { "userphrasebankfolder", optionsContainer, VariableDef::String, nullptr, true, true },
    { "userexamplesfolder", optionsContainer, VariableDef::String, nullptr, true, false },
    { "userprofilesfolder", optionsContainer, VariableDef::String, "", false, true },
    { "password", optionsContainer, VariableDef::String, "", true, true },
    { "protecttoolsoptions", optionsContainer, VariableDef::Bool, "false", true, true },
    { "protecttoolsoptionsgeneral", optionsContainer, VariableDef::Bool, "false", true, true },
    { "protecttoolsoptionsaccesscontrol", optionsContainer, VariableDef::Bool, "false", true, true },
    { "protecttoolsoptionsuserprofiles", optionsContainer, VariableDef::Bool, "false", true, true },
    { "protectfileproperties", optionsContainer, VariableDef::Bool, "false", true, true },
    { "protecteditdocumentsettings", optionsContainer, VariableDef::Bool, "false", true, true },
    { "restrictfiledialog", optionsContainer, VariableDef::Bool, "false", true, true },
    { "restrictclipartviewer", optionsContainer, VariableDef::Bool, "false", true, true },
    { "enableautorotate", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enableautoarrange", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enabletexttospeech", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enablepresenter", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enableveltosflying", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enablespellchecker", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enablescribble", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enablehelp", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enableremotecontrol", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enableclipartviewer", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enablebatchconverter", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enableuserprofiles", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enabletestcoach", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enablezoteroviewer", optionsContainer, VariableDef::Bool, "true", true, false },
    { "enablethreedeeview", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enablefullscreen", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enableaddhyperlinks", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enabledropimages", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enabledropdocuments", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enableideaandlinkstyle", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enablelaunchhyperlinks", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enableembeddocuments", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enablelockideas", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enablehidesubtree", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enablehideideaintextview", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enablehidetitleintextview", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enablestickyideas", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enablecreatelinkedideas", optionsContainer, VariableDef::Bool, "true", true, false },
    { "enablesaveastemplate", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enableopenrtfdocument", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enableopenmsdocdocument", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enableopenhtmldocument", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enableopenbookmarkdocument", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enablewebupload", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enableopeninspirationdocument", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enableopenmindgeniusdocument", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enableopenmindviewdocument", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enableopenmindmanagerdocument", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enableopentaboutlinedocument", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enableunlocktoolbars", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enablehidetoolbars", optionsContainer, VariableDef::Bool, "true", true, true },
    { "enablemovetoolbars", optionsContainer, VariableDef::Bool, "true", true, true },
};
static_assert(sizeof(optionRows) / sizeof(optionRows[0]) == size_t(Option::Count), "one row per option");

const VariableDef *makeDefinitions()
{
    static VariableDef definitions[size_t(Option::Count)];
    for (size_t i = 0; i < size_t(Option::Count); ++i) {
        const OptionRow &row = optionRows[i];
        definitions[i] = VariableDef(
            row.key, row.containerId, row.type, VariableDef::GlobalScope, 0, row.xmlForm ? 1 : 0);
    }
    return definitions;
}

} // namespace

const Util::VariableDef &optionDef(Option option)
{
    if (option == Option::AutoSaveFiles)
        return DocLib::AutoSaveOptions::autoSaveFilesDef();
    if (option == Option::AutoSaveIntervalSecs)
        return DocLib::AutoSaveOptions::autoSaveIntervalSecsDef();
    static const VariableDef *definitions = makeDefinitions();
    return definitions[size_t(option)];
}

const UIUtil::VariableDefault *optionDefaults()
{
    static const UIUtil::VariableDefault *rows = [] {
        static UIUtil::VariableDefault table[size_t(Option::Count) + 1];
        size_t n = 0;
        for (size_t i = 0; i < size_t(Option::Count); ++i) {
            if (optionRows[i].defaultText)
                table[n++] = { &optionDef(Option(i)), optionRows[i].defaultText };
        }
        table[n] = { nullptr, nullptr };
        return table;
    }();
    return rows;
}

void registerVariableDefs()
{
    for (size_t i = 0; i < size_t(Option::Count); ++i) {
        if (optionRows[i].inCatalogue)
            Util::VariableDefCatalogue::add(optionDef(Option(i)));
    }
}

} // namespace Velto::OptionsUI
