/*
 * Keeps the table that ties each feature number to a text key and an English label, and the
 * methods that switch features on or off and look labels up. Overrides arrive as text:
 * applyOverrides cuts two lists into keys, setFeatureByKey turns each key into the numbers of its
 * matching rows, and setFeature writes the bit. The table is constant and shared by every Features
 * object, while the bits belong to one object. Reading the table, its size or a label therefore
 * needs no instance. Lookups walk the table from the top, so row order matters wherever a number
 * occurs twice.
 */
#include "foundation/features/features.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <iterator>

namespace Velto::FeatureMan {

namespace {

// One row per feature; number 152 and the key Buttons2015 occur twice. The group rows at the top
// (0, 57, 76, 99, 143, 160, 167, 197) only head groups in the feature matrix and are never enabled.
const Features::Row featureTable[] = {
    { 0, "FileFeatures", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "File Features") },
    { 57, "ToolsFeatures", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Tools") },
    { 76, "GeneralEditFeatures", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "General Edit") },
    { 99, "EditIdeaMapFeatures", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Idea Map Edit") },
    { 143, "EditTextViewFeatures", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Text View/Edit") },
    { 160, "HelpFeatures", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Help Features") },
    { 167, "CustomisationFeatures", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Customisation") },
    { 197, "InternalOnlyFeatures", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Internal") },
    { 1, "NewFile", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "New File") },
    { 2, "NewFromTemplateFile", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "New File from Template") },
    { 34, "SaveFile", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Save Files") },
    { 35, "SaveAsTemplateFile", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Save File as Template") },
    { 36, "SaveSettings",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Save Settings in default template") },
    { 32, "FileProperties", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "File Properties") },
    { 37, "WebsiteExport", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Export as Website") },
    { 38, "WebsiteExportSettings",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Website Export Settings") },
    { 39, "WebsiteUpload", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Upload as Website") },
    { 40, "WebsiteExportExtraOptions",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Website Export Extra Options") },
    { 41, "PrintFile", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Print File") },
    { 7, "ImportRTF", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Import RTF Document") },
    { 8, "ExportRTF", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Save as RTF Document") },
    { 9, "ExportSVG", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Save as SVG Document") },
    { 20, "ExportImage",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Save as Image Document (JPEG, BMP, PNG...)") },
    { 10, "ImportDOC", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Import Word DOC Document") },
    { 11, "ExportDOC", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Save as Word DOC Document") },
    { 12, "ExportDOCX", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Save as Word DOCX Document") },
    { 13, "ImportODT",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Import Open Document Format ODT Document") },
    { 14, "ExportODT",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Save as Open Document Format ODT Document") },
    { 15, "ExportPPTX",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Save as PowerPoint PPTX Document") },
    { 16, "ImportTableCSV",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Import Table Idea from CSV Document") },
    { 17, "ExportTableCSV",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Save Table Idea as CSV Document") },
    { 18, "ImportTableXLS",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Import Table Idea from XLS Document") },
    { 19, "ExportTableXLS",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Save Table Idea as as XLS Document") },
    { 21, "ImportHTML", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Import HTML Document") },
    { 3, "ImportInspiration", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Import Inspiration Files") },
    { 4, "ImportMindView", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Import MindView Files") },
    { 5, "ImportMindGenius", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Import MindGenius Files") },
    { 6, "ImportMindManager", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Import MindManager Files") },
    { 26, "ImportExportBookmarks",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Import/Export Bookmarks") },
    { 30, "TrueUnicodeXML", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "True Unicode XML Files") },
    { 31, "ImportExportTabOutline",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Import/Export Tabulated Outline Files") },
    { 27, "ExportPDF", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Save as PDF Document") },
    { 28, "ExportPostscript",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Save as Postscript Document") },
    { 43, "ExportOutline", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Save as Outline Document") },
    { 44, "ExportLaTeX", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Save as LaTeX Document") },
    { 45, "ExportBibTeX",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Save Bibliography as BibTeX Document") },
    { 47, "ExportCSV", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Save as CSV Document") },
    { 46, "AutoSaveToFolder",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Auto save to folder with time stamp") },
    { 48, "OpenFromWeb",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Add ability to open file from website") },
    { 49, "OpenFilePreviewDialog",
        QT_TRANSLATE_NOOP(
            "Velto::FeatureMan::Features", "Use file preview dialog when opening existing files.") },
    { 50, "RecentFiles",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Save recent file list and allow user to select.") },
    { 42, "BatchConvert",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Convert Multiple Ideamap Files") },
    { 33, "EditEmbeddedFiles", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "View Embedded File List") },
    { 58, "SpellChecker", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Spellchecker") },
    { 60, "TextToSpeech", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Text-to-Speech (SAPI5)") },
    { 61, "TextToSpeechSAPI4", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Text-to-Speech (SAPI4)") },
    { 62, "Presenter", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Presentationtool") },
    { 63, "Scribble", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Paint Ideas") },
    { 64, "ClipartViewer", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Clipart Viewer") },
    { 65, "ClipartTranslate",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Translate Clipart into other Languages") },
    { 66, "ClipartViewerInitiallyHidden",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Clipart viewer hidden by default") },
    { 67, "RenameClipartSymbolLibrary",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Call clipart library symbol library ") },
    { 68, "ReorderTopLevelClipart",
        QT_TRANSLATE_NOOP(
            "Velto::FeatureMan::Features", "Reorder top level clipart folder (alphabetically)") },
    { 77, "EditDocument", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Edit and Change Document") },
    { 78, "AutoArrange", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Auto Arrange") },
    { 79, "ContinousAutoArrange",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Continous Auto Arrange") },
    { 80, "AutoRotate", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Auto Rotate") },
    { 100, "EditIdea", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Edit Idea") },
    { 101, "EditIdeaMap", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Edit Idea Map") },
    { 144, "EditTextView", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Edit Text View") },
    { 89, "Undo", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Undo/Redo") },
    { 90, "Zoom", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Zoom") },
    { 91, "ZoomFactor", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Zoom Percent") },
    { 88, "FullScreen", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Switch to Fullscreen Mode") },
    { 81, "CollapseExpandSubtree",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Collapse/Expand Subtree") },
    { 82, "ShowHideInTextView", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Show/Hide in Text View") },
    { 83, "ShowHideTitleInTextView",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Show/Hide Title in Text View") },
    { 84, "VeltosFlying", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Brainstorming Mode") },
    { 85, "AddTableOfContents", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Table of Contents") },
    { 152, "AddBibliography", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Bibliography") },
    { 153, "OfferPasteTextAsQuotation",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features",
            "When pasting text, offer to paste as quotation and add reference placeholder") },
    { 154, "StylesFolder",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Styles folder (e.g. Bibliography styles)") },
    { 86, "IdeaAndLinkStyle", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Idea and Link Styles") },
    { 87, "LockIdeas", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Lock Ideas") },
    { 110, "MapStyleButton", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Map style button") },
    { 111, "MapViewButton", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Map view button") },
    { 107, "ThreeDView", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "3D View") },
    { 108, "ThreeDThumbWheels", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "3D Thumbwheels") },
    { 109, "RotateAndTiltMode",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Rotate and Tilt in 3D View") },
    { 119, "IdeaFillStyleDropdown",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Idea Fill Style Dropdown (shaded patterns)") },
    { 117, "IdeaColorDropdown",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Idea Fill Color Dropdown") },
    { 118, "IdeaShapeDropdown", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Idea Shape Dropdown") },
    { 161, "HelpFunctions", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Context Sensitive Help") },
    { 165, "HelpToolBar", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Help Tool Bar") },
    { 162, "HelpTips", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Help Tips") },
    { 163, "HelpShowTipsAtStartup",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features",
            "Show Tips at Startup (does not work with OpenFilePreviewDialog)") },
    { 164, "HelpViewer", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Help Viewer") },
    { 59, "SubjectDictionaries",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Extra Subject Dictionaries") },
    { 152, "AddBibliography",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Add References and Bibliography") },
    { 92, "ChangeLinkToReference",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Change Link to Reference") },
    { 145, "TextViewBrowseHyperlinks",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Show Browser for Hyperlink Ideas in Text View") },
    { 146, "TextViewDifferentPastedFont",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Different Font/Color for Pasted Text") },
    { 102, "ConvertIdeas", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Convert idea types.") },
    { 94, "ShowWordCount",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Show word count per section/subsection.") },
    { 95, "RequiredWordCount",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Add required word count per section/subsection.") },
    { 22, "ImportEndNoteXML", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Import EndNote XML files.") },
    { 23, "ImportRIS",
        QT_TRANSLATE_NOOP(
            "Velto::FeatureMan::Features", "Import RIS (Research Info Systems) Reference files.") },
    { 24, "ImportPubMed",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Import PubMed Reference files.") },
    { 25, "ImportMSXmlBibliography",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Import Microsoft Bibiliography XML files.") },
    { 29, "ExportMSXmlBibliograpy",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Export Microsoft Bibiliography XML files.") },
    { 114, "AddTables", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Add Tables and List of Tables") },
    { 115, "AddImages", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Add Images and List of Images") },
    { 116, "IdeaStyleToolBar",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Idea Style Toolbar (shape,color,fill)") },
    { 120, "LinkStyleToolBar",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Link Style Toolbar (color,thickness,arrow)") },
    { 121, "FlipIdea", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Flip Idea (left/right, up/down)") },
    { 122, "RotateIdea", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Rotate Idea") },
    { 123, "AlignIdeaTitle",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Align Idea Title (on top, underneath)") },
    { 124, "IdeaTitleAlwaysUnderneath",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Always Align Idea Title Underneath") },
    { 125, "ChangeOrderOrientation",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Change order clockwise or anti-clockwise") },
    { 126, "CreateLinkedIdeas", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Create Linked Ideas") },
    { 127, "StickyIdeas", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Sticky Ideas tool") },
    { 104, "TestCoach", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Test Coach Features") },
    { 105, "IdeaStatus",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Idea Status (tickbox in text reflected on map)") },
    { 106, "IdeaStatusToolButtonMenu",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Idea Status tool button menu") },
    { 98, "Find", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Find string in document") },
    { 128, "SimpleListLayout",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Simple list idea map layout") },
    { 129, "TreeLayout",
        QT_TRANSLATE_NOOP(
            "Velto::FeatureMan::Features", "Tree (top-down, bottom-up, left-to-right..) ideamap layout") },
    { 130, "RectangularLinks", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Rectangular links") },
    { 131, "Layers", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Idea Maps with multiple layers") },
    { 132, "SaveAddedDate", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Save added date") },
    { 133, "ShowAddedDate", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Show added date") },
    { 134, "ShowAddedAge", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Show added age") },
    { 135, "SaveModifiedDate", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Save modified date") },
    { 136, "ShowModifiedDate", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Show modified date") },
    { 137, "ShowModifiedAge", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Show modified age") },
    { 138, "Grid", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Idea map grid") },
    { 139, "IdeaEditorSubWindows",
        QT_TRANSLATE_NOOP(
            "Velto::FeatureMan::Features", "Double-click on idea opens separate editor window.") },
    { 140, "IdeaMoveBounce",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Use bounce animation when moving ideas.") },
    { 141, "IdeaMapExplode", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Explode idea map feature.") },
    { 142, "SplitIdeas", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Split/Join text ideas.") },
    { 147, "RefViewTableView",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Show List of Reference as Table") },
    { 148, "TOCTableView",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Show Table of Contents as Table") },
    { 149, "LOITableView", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Show List of Images as Table") },
    { 150, "LOTTableView", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Show List of Tables as Table") },
    { 151, "TableTableView", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Show Table as Table") },
    { 155, "NotesInTextEdit",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Add and Edit Notes in Text Edit/View") },
    { 103, "CopyMapAsImage",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Copy idea map as image into the clipboard") },
    { 93, "ExpandAndShrink", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Expand/Shrink ideas") },
    { 156, "ShowParagraphStructure",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Show paragraph structure while editing") },
    { 157, "ColorsInTitles",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Allow setting of colors for titles.") },
    { 51, "PhraseBank",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Access phrase bank when editing text.") },
    { 52, "IdeaBank",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Access idea bank when editing map.") },
    { 53, "PhraseBankMacros",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features",
            "Replace placeholders when inserting text or ideas from phrase or idea bank.") },
    { 54, "Dictionaries",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Access dictionary when editing text.") },
    { 55, "Examples",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Access example files from within the program.") },
    { 158, "AddInTextReferences",
        QT_TRANSLATE_NOOP(
            "Velto::FeatureMan::Features", "Insert references to other sections of the document.") },
    { 159, "HeaderFooter", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Edit Header/Footer.") },
    { 56, "MultipleWindows",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Multiple Windows on the same document.") },
    { 168, "LargeButtons", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Large Buttons") },
    { 169, "KidsStyle",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "KidsStyle: Bubble User Interface") },
    { 172, "WindowsStyle", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Windows Style") },
    { 173, "WindowsXPStyle", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Windows XP Style") },
    { 170, "CalmBlueStyle", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "CalmBlueStyle") },
    { 174, "WindowsVistaStyle", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Windows Vista Style") },
    { 175, "FusionStyle", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Fusion Style") },
    { 171, "PinkSkyStyle", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "PinkSkyStyle") },
    { 176, "AutoArrangeDockWidgets",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Auto Arrange Toolbars") },
    { 177, "OneClickArrangeDockWidgets",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "One-Click Arrange Toolbars") },
    { 179, "InitialTwoLinesOfToolBars",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Use two lines of toolbars initially") },
    { 96, "FontToolBar", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Font Toolbar") },
    { 97, "FontToolButtonMenu", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Font Toolbutton Menu") },
    { 182, "ButtonSize16Only", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Button Size 16x16 Only") },
    { 183, "ButtonSize24Only", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Button Size 24x24 Only") },
    { 184, "ButtonSize32Only", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Button Size 32x32 Only") },
    { 185, "ButtonSize48Only", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Button Size 48x48 Only") },
    { 186, "SoftwareUpdateInfo",
        QT_TRANSLATE_NOOP(
            "Velto::FeatureMan::Features", "Software updates check during startup and from Help menu") },
    { 187, "ChangeApplicationFont",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Change application font") },
    { 188, "Buttons2013", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Use 2013 button set") },
    { 189, "Buttons2015", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Use 2015 button set") },
    { 190, "Buttons2015", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Use 2018 button set") },
    { 166, "GettingStartedFeatures",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Getting Started Features (Startup File)") },
    { 191, "GettingStartedToolBar",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Provide Getting Started Toolbar") },
    { 192, "EnableLockToolBars",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Allow Unlocking of Toolbars") },
    { 193, "EnableToolBarTitles", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Enable toolbar titles") },
    { 194, "SeparateMindmapAndTextViewButtons",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Separate tool buttons for mindmap and text view") },
    { 196, "Ribbon", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Ribbon Top Level Menu") },
    { 195, "RibbonOptional",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "User can switch between Ribbon and Toolbars") },
    { 178, "LanguageSelect", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Select Language") },
    { 69, "RemoteControlMaster", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Remote Control Master") },
    { 70, "RemoteControlSlave", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Remote Control Slave") },
    { 71, "UserProfiles", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "User Profiles") },
    { 72, "AccessControl", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Access Control") },
    { 73, "RealCamera", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Camera") },
    { 74, "ZoteroViewer", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Zotero Viewer") },
    { 199, "SaveFeatureMatrix", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Save Feature Matrix") },
    { 201, "GLView", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "OpenGL View") },
    { 200, "GUISelect", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Select UI Style") },
    { 180, "ArrangeDockWidgets", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Arrange Dock Windows") },
    { 112, "AddHyperlinkIdeas", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Add Hyperlink Ideas") },
    { 181, "AnimateActionButtons",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Animate Action Buttons") },
    { 198, "GetFeaturesFromSettings",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Get Features from Registry") },
    { 75, "AnyTools", QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Tool Toolbar") },
    { 113, "CanvasBackgroundImage",
        QT_TRANSLATE_NOOP("Velto::FeatureMan::Features", "Canvas Background Image") },
};

} // namespace

// The single place in this file where a bit changes; the key and override methods both end here.
// It checks the number against the bit range and not against the table, so 202 is stored although
// no row carries it, and featureLabel(202) then gives the fallback text. Setting a bit to the
// value it already has changes nothing, which makes repeated calls harmless.
void Features::setFeature(int number, bool enabled)
{
    // Both bounds are needed before the cast. A negative int converted to std::size_t becomes a
    // huge position, and std::bitset::set throws std::out_of_range for any position at or past its
    // size. With the check, -1 and 203 are dropped silently, while 0 and 202 are the outermost
    // numbers that reach the bitset. A new row numbered 203 or more would be ignored here until
    // bitCount is raised.
    if (number >= 0 && number < bitCount)
        m_bits.set(std::size_t(number), enabled);
}

// Translates a key into numbers by comparing it with each row and hands every match to setFeature,
// so the range check there applies to this path too. Nothing is returned, so a caller cannot tell
// a misspelt key from one that was applied. The key is compared exactly as given; trimming is left
// to the caller, as applyOverrides does.
void Features::setFeatureByKey(const QString &key, bool enabled)
{
    // The loop runs to the end and does not stop at the first match, because a key may stand in
    // several rows. "Buttons2015" is in rows 189 and 190, so one call changes both bits; a break
    // after the first hit would leave 190 untouched. "AddBibliography" also has two rows, but both
    // carry 152, so the same bit is just written twice.
    for (const Row &row : featureTable) {
        // QLatin1String wraps the row's char pointer without building a QString for each row,
        // which keeps a full pass over the table cheap. It reads the bytes as Latin-1, which suits
        // the plain ASCII keys; a key with characters outside Latin-1 would need another
        // conversion. An empty key matches no row, since every row has a non-empty one.
        if (key == QLatin1String(row.key))
            setFeature(row.number, enabled);
    }
}

// Works on top of the current bits: features named in neither list keep their state, so call it
// after any defaults have been set. Entries are keys, not numbers, so "89" matches nothing while
// "Undo" reaches bit 89. For example, enabled "Undo;Zoom" with disabled "Zoom" first sets bits 89
// and 90, then clears 90, leaving Undo on and Zoom off.
void Features::applyOverrides(const QString &enabled, const QString &disabled)
{
    // The character class matches one separator at a time, so both kinds may be mixed in one list,
    // as in "Undo;Zoom,Grid". Being static, the expression is built on the first call and reused
    // by later ones; C++ guarantees that this initialisation happens once even if several threads
    // arrive together. A space is not a separator, so "Undo Zoom" stays one key and matches no
    // row.
    static const QRegularExpression separators(QStringLiteral("[;,]"));
    // Skipping empty parts makes doubled, leading and trailing separators harmless: "Undo;;Zoom,"
    // gives just "Undo" and "Zoom". An empty string gives an empty list, so the loop over it does
    // nothing. A part made of blanks is not empty at this point and stays in the list; trimming
    // later turns it into an empty key, which matches no row.
    const QStringList on = enabled.split(separators, Qt::SkipEmptyParts);
    // Split by the same expression, so both lists accept the same syntax. Each list is held in a
    // named constant, which also lets the range-based loops below iterate over it without
    // detaching the shared container and copying it.
    const QStringList off = disabled.split(separators, Qt::SkipEmptyParts);
    // This pass has to come before the clearing pass, since the later write to a bit is the one
    // that stays. Within the pass the order of the keys does not matter, because each of them
    // writes the same value, and a key listed twice has the same effect as one listed once.
    for (const QString &key : on)
        setFeatureByKey(key.trimmed(), true);
    // Running last is what gives the disabled list precedence. The precedence applies to bits and
    // not just to spelling: disabling "Buttons2015" clears 189 and 190 together, whatever the
    // first pass did to them. Clearing a feature that was not set is harmless.
    for (const QString &key : off)
        setFeatureByKey(key.trimmed(), false);
}

// Turns a number into text for display by finding its row and translating that row's label when
// called. The table holds English source text, so the result follows the translators installed at
// the time of the call; a string kept by the caller does not change when the language does.
// Whether the feature is enabled plays no part, as this is a static method that sees no bits.
QString Features::featureLabel(int number)
{
    // A linear search is needed because rows are not sorted by number and the position of a row
    // says nothing about its number: index 1 holds 57 and index 8 holds 1. Group rows take part
    // like the others, so 57 gives the label "Tools" and can serve as a heading.
    for (const Row &row : featureTable) {
        // Returning at the first match settles duplicates by table order. Number 152 has the label
        // "Bibliography" in its earlier row and "Add References and Bibliography" in a later one,
        // so the earlier label is shown; swapping the two rows would change the visible text. The
        // context string passed to translate must equal the one in the table's QT_TRANSLATE_NOOP
        // entries, otherwise the lookup finds no translation and the English label comes back.
        if (row.number == number)
            return QCoreApplication::translate("Velto::FeatureMan::Features", row.label);
    }
    // Reached when no row has the number, including negative ones: -1 gives "unknown feature -1".
    // The caller thus gets a non-empty string that still shows the offending number. This text
    // does not pass through translate, so it stays English in every language.
    return QStringLiteral("unknown feature %1").arg(number);
}

// Gives read access to the rows for callers that list all features. The array has static storage,
// so the pointer stays valid for the whole run and must not be freed. It has no terminating row;
// walk it with indexes from 0 to tableSize() - 1. An index is not a feature number, so read the
// number from the row itself.
const Features::Row *Features::table()
{
    // The array decays to a pointer to its first row, which loses its length; that is why
    // tableSize exists beside this method. The rows are const and hold pointers to string
    // literals, so a caller may keep the key and label pointers without copying the text.
    return featureTable;
}

// Counts rows, not distinct features: the group rows are included and number 152 is counted twice.
// It is the loop limit for table() and is unrelated to bitCount, which limits feature numbers.
// Using one in place of the other would either skip numbers or read past the end of the array.
int Features::tableSize()
{
    // std::size takes the length from the array's type, so adding or removing a row adjusts the
    // result with no count to maintain by hand. It must be applied to featureTable itself; given
    // the pointer returned by table(), it would not compile. The cast turns the unsigned
    // std::size_t into the int that callers use for their indexes.
    return int(std::size(featureTable));
}

} // namespace Velto::FeatureMan
