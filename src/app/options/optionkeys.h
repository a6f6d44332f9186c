#pragma once

namespace Velto::Util {
class VariableDef;
}
namespace Velto::UIUtil {
struct VariableDefault;
}

namespace Velto::OptionsUI {

// The settings container that owns the general options.
constexpr int optionsContainerId = 7;

// The general options: program-wide settings of container 7 that belong to no document (window state,
// appearance, autosave, folders, access control and the switches that turn program functions off).
enum class Option
{
    StartMaximised, // "startmaximised"
    MainWindowSize, // "mainwindowsize"
    MainWindowPos, // "mainwindowpos"
    DesktopGeometry, // "desktopgeometry"
    LoadStartupFile, // "loadstartupfile"
    ShowStatusBar, // "showstatusbar"
    ShowTipsAtStartup, // "showtipsatstartup"
    LastTipViewed, // "lasttipviewed"
    LastVisitedDocumentFolder, // "lastvisiteddocumentfolder"
    LanguageCode, // "languagecode"
    GuiStyle, // "guistyle"
    IconSize, // "iconsize"
    AnimateActionButtons, // "animateactionbuttons"
    UsesTextLabel, // "usestextlabel"
    DockWindowsMovable, // "dockwindowsmovable"
    UseAppFont, // "useappfont"
    AppFont, // "appfont"
    ToolTipFont, // "tooltipfont"
    TextFieldFont, // "textfieldfont"
    AutoFitIdeaMapToWindow, // "autofitideamaptowindow"
    AutoSaveFiles, // "autosavefiles"
    AutoSaveIntervalSecs, // "autosaveintervalsecs"
    AutoSaveToFolder, // "autosavetofolder"
    AutoSaveFolderName, // "autosavefoldername"
    IconPreviewFileSizeLimit, // "iconpreviewfilesizelimit"
    UseDefaultProgramFolders, // "usedefaultprogramfolders"
    MainProgramFolder, // "mainprogramfolder"
    ProgramDataFolder, // "programdatafolder"
    DocumentationFolder, // "documentationfolder"
    TipsFolder, // "tipsfolder"
    AnimationsFolder, // "animationsfolder"
    ShapesFolder, // "shapesfolder"
    FontsFolder, // "fontsfolder"
    DictionariesFolder, // "dictionariesfolder"
    SubjectDictionariesFolder, // "subjectdictionariesfolder"
    ExamplesFolder, // "examplesfolder"
    ProgramTemplatesFolder, // "programtemplatesfolder"
    ProgramStylesFolder, // "programstylesfolder"
    PhrasebankFolder, // "phrasebankfolder"
    BackgroundImagesFolder, // "backgroundimagesfolder"
    UseDefaultUserFolders, // "usedefaultuserfolders"
    UserDocumentsFolder, // "userdocumentsfolder"
    TempFilesFolder, // "tempfilesfolder"
    UserTemplatesFolder, // "usertemplatesfolder"
    UserDictionariesFolder, // "userdictionariesfolder"
    UserStylesFolder, // "userstylesfolder"
    UserPhrasebankFolder, // "userphrasebankfolder"
    UserExamplesFolder, // "userexamplesfolder"
    UserProfilesFolder, // "userprofilesfolder"
    Password, // "password"
    ProtectToolsOptions, // "protecttoolsoptions"
    ProtectToolsOptionsGeneral, // "protecttoolsoptionsgeneral"
    ProtectToolsOptionsAccessControl, // "protecttoolsoptionsaccesscontrol"
    ProtectToolsOptionsUserProfiles, // "protecttoolsoptionsuserprofiles"
    ProtectFileProperties, // "protectfileproperties"
    ProtectEditDocumentSettings, // "protecteditdocumentsettings"
    RestrictFileDialog, // "restrictfiledialog"
    RestrictClipartViewer, // "restrictclipartviewer"
    EnableAutoRotate, // "enableautorotate"
    EnableAutoArrange, // "enableautoarrange"
    EnableTextToSpeech, // "enabletexttospeech"
    EnablePresenter, // "enablepresenter"
    EnableVeltosFlying, // "enableveltosflying"
    EnableSpellChecker, // "enablespellchecker"
    EnableScribble, // "enablescribble"
    EnableHelp, // "enablehelp"
    EnableRemoteControl, // "enableremotecontrol"
    EnableClipartViewer, // "enableclipartviewer"
    EnableBatchConverter, // "enablebatchconverter"
    EnableUserProfiles, // "enableuserprofiles"
    EnableTestCoach, // "enabletestcoach"
    EnableZoteroViewer, // "enablezoteroviewer"
    EnableThreeDeeView, // "enablethreedeeview"
    EnableFullScreen, // "enablefullscreen"
    EnableAddHyperlinks, // "enableaddhyperlinks"
    EnableDropImages, // "enabledropimages"
    EnableDropDocuments, // "enabledropdocuments"
    EnableIdeaAndLinkStyle, // "enableideaandlinkstyle"
    EnableLaunchHyperlinks, // "enablelaunchhyperlinks"
    EnableEmbedDocuments, // "enableembeddocuments"
    EnableLockIdeas, // "enablelockideas"
    EnableHideSubtree, // "enablehidesubtree"
    EnableHideIdeaInTextView, // "enablehideideaintextview"
    EnableHideTitleInTextView, // "enablehidetitleintextview"
    EnableStickyIdeas, // "enablestickyideas"
    EnableCreateLinkedIdeas, // "enablecreatelinkedideas"
    EnableSaveAsTemplate, // "enablesaveastemplate"
    EnableOpenRTFDocument, // "enableopenrtfdocument"
    EnableOpenMSDOCDocument, // "enableopenmsdocdocument"
    EnableOpenHTMLDocument, // "enableopenhtmldocument"
    EnableOpenBookmarkDocument, // "enableopenbookmarkdocument"
    EnableWebUpload, // "enablewebupload"
    EnableOpenInspirationDocument, // "enableopeninspirationdocument"
    EnableOpenMindGeniusDocument, // "enableopenmindgeniusdocument"
    EnableOpenMindViewDocument, // "enableopenmindviewdocument"
    EnableOpenMindManagerDocument, // "enableopenmindmanagerdocument"
    EnableOpenTabOutlineDocument, // "enableopentaboutlinedocument"
    EnableUnlockToolbars, // "enableunlocktoolbars"
    EnableHideToolbars, // "enablehidetoolbars"
    EnableMoveToolbars, // "enablemovetoolbars"
    Count
};

// The definition of an option; the two autosave options are the document model's own definitions.
const Util::VariableDef &optionDef(Option option);
// The static table of the options' text defaults, ending in a null row; options whose default is
// computed at start-up, or that have none, are not in it.
const UIUtil::VariableDefault *optionDefaults();

// Enters the option definitions into the definition catalogue; called once by main at start-up.
// Seven options stay out of the catalogue (the settings store still learns them from the container).
void registerVariableDefs();

} // namespace Velto::OptionsUI
