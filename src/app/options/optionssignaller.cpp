/*
 * Translates a change notice of the form "container id, key" into one typed signal. The key is
 * looked up in a table, its position there selects a case of the switch, and that case converts
 * the current stored value and emits the signal. The table and the switch are therefore one
 * structure in two places: entry n must belong to case n. Notices for other containers and for
 * keys outside the table end without a signal.
 */
#include "app/options/optionssignaller.h"

#include "app/options/optionkeys.h"
#include "app/options/optionssettingscontainer.h"
#include "foundation/settings/variablecontainer.h"

#include <QHash>

namespace Velto::OptionsUI {

namespace {


// The announced keys, in the order of the signals.
const char *const announcedKeys[] = {
    "languagecode",
    "iconsize",
    "examplesfolder",
    "programtemplatesfolder",
    "usertemplatesfolder",
    "userdictionariesfolder",
    "backgroundimagesfolder",
    "userdocumentsfolder",
    "tempfilesfolder",
    "lastvisiteddocumentfolder",
    "autofitideamaptowindow",
    "autosavefiles",
    "autosaveintervalsecs",
    "guistyle",
    "animateactionbuttons",
    "startmaximised",
    "mainwindowsize",
    "loadstartupfile",
    "showstatusbar",
    "showtipsatstartup",
    "lasttipviewed",
    "dockwindowsmovable",
    "usestextlabel",
    "tooltipfont",
    "textfieldfont",
    "usedefaultuserfolders",
    "usedefaultprogramfolders",
    "mainprogramfolder",
    "programdatafolder",
    "documentationfolder",
    "tipsfolder",
    "shapesfolder",
    "subjectdictionariesfolder",
    "password",
    "protecttoolsoptions",
    "protecttoolsoptionsgeneral",
    "protecttoolsoptionsaccesscontrol",
    "protecttoolsoptionsuserprofiles",
    "protectfileproperties",
    "protecteditdocumentsettings",
    "restrictfiledialog",
    "restrictclipartviewer",
    "enableautorotate",
    "enableautoarrange",
    "enabletexttospeech",
    "enablepresenter",
    "enableveltosflying",
    "enablespellchecker",
    "enablescribble",
    "enablehelp",
    "enableremotecontrol",
    "enableclipartviewer",
    "enablebatchconverter",
    "enableuserprofiles",
    "enabletestcoach",
    "enablezoteroviewer",
    "enablethreedeeview",
    "enablefullscreen",
    "enableaddhyperlinks",
    "enabledropimages",
    "enabledropdocuments",
    "enableideaandlinkstyle",
    "enablelaunchhyperlinks",
    "enableembeddocuments",
    "enablelockideas",
    "enablestickyideas",
    "enablecreatelinkedideas",
    "enablesaveastemplate",
    "enableopenrtfdocument",
    "enableopenmsdocdocument",
    "enableopenhtmldocument",
    "enablewebupload",
    "enableopeninspirationdocument",
    "enableopenmindgeniusdocument",
    "enableopenmindmanagerdocument",
    "enableopenmindviewdocument",
    "enableunlocktoolbars",
    "enablehidetoolbars",
    "enablemovetoolbars",
    "enableopentaboutlinedocument",
    "userprofilesfolder",
};

// Answers the key's position in announcedKeys, or -1 when it is not there. The comparison is
// case-sensitive: "iconsize" gives 1, while "IconSize" gives -1.
int announcedIndex(const QString &key)
{
    // Built on the first call and shared by all signallers afterwards, so a notice costs one hash
    // lookup instead of a walk through the table. C++ guarantees that this initialisation runs
    // once even if threads meet here.
    static const QHash<QString, int> indexes = [] {
        QHash<QString, int> result;
        int i = 0;
        // The numbers come purely from the order of the table. Inserting a key in the middle
        // shifts every later one and would make it emit its neighbour's signal, so a new key is
        // best added at the end with a new case. A key entered twice would keep only its later
        // number.
        for (const char *announced : announcedKeys)
            result.insert(QLatin1String(announced), i++);
        return result;
    }();
    // The explicit -1 matters, because a plain value(key) would answer 0 for an unknown key and
    // announce it as a language change.
    return indexes.value(key, -1);
}

// Accepts a font that the store holds either as a QFont or as its text form, and brings both down
// the same path through QFont's own text format.
QFont fontFromText(const QVariant &value)
{
    QFont font;
    // The result of fromString() is not tested, so the caller gets a QFont, and emits its signal,
    // even when the text cannot be read as one.
    font.fromString(
        value.userType() == QMetaType::QFont ? value.value<QFont>().toString() : value.toString());
    return font;
}

} // namespace

// Keeps the container for reading values and listens to the parent for notices; the two arrive as
// separate arguments. With a null parent nothing is connected and nobody owns the object, but the
// slot can still be called directly.
OptionsSignaller::OptionsSignaller(Util::VariableContainer *variables, QObject *parent, const char *name)
    : QObject(parent)
    , m_variables(variables)
{
    setObjectName(QLatin1String(name));
    // The connection is made by signature text because a plain QObject declares no variableChanged
    // signal. The match is checked only at run time: if the parent lacks this exact signal, Qt
    // prints a warning and no option is ever announced through it.
    if (parent)
        connect(parent, SIGNAL(variableChanged(int, const QString &)), this,
            SLOT(handleVariableChanged(int, const QString &)));
}

// Handles one notice and emits at most one signal. The notice brings only the key, so the value is
// fetched from the container here.
void OptionsSignaller::handleVariableChanged(int containerId, const QString &key)
{
    // Key names are meaningful only within their container, so the same key under another id must
    // not be announced as a general option. The second test covers a signaller made without a
    // container.
    if (containerId != optionsContainerId || !m_variables)
        return;
    // An option missing from the table is not an error; its change simply has no typed signal.
    const int index = announcedIndex(key);
    if (index < 0)
        return;
    // This is the value held at the time of handling, which is the newest one if the option has
    // changed again since the notice was sent. An empty variant converts to false, 0 or empty text
    // in the cases below.
    const QVariant v = m_variables->value(key);
    switch (index) {
    // Each case number is a position in announcedKeys, and the conversion must suit both the
    // stored value and the signal's parameter. For example, "autosavefiles" is entry 11, so case
    // 11 emits a bool.
    case 0:
        emit languageCodeChanged(v.toString());
        break;
    case 1:
        // The store holds a word and listeners get its number: "tiny" is sent as 0 and "huge" as
        // 4. Any other text is sent as -1, which listeners must be ready for.
        emit buttonSizeChanged(OptionsSettingsContainer::iconSizeNumber(v.toString()));
        break;
    case 2:
        // Folder cases send the stored text, even while a "usedefault..." switch makes the getter
        // answer another folder. The separators are also left as stored.
        emit examplesFolderChanged(v.toString());
        break;
    case 3:
        emit programTemplatesFolderChanged(v.toString());
        break;
    case 4:
        emit userTemplatesFolderChanged(v.toString());
        break;
    case 5:
        emit userDictionariesFolderChanged(v.toString());
        break;
    case 6:
        emit backgroundImageFolderChanged(v.toString());
        break;
    case 7:
        emit userDocumentsFolderChanged(v.toString());
        break;
    case 8:
        emit temporaryFilesFolderChanged(v.toString());
        break;
    case 9:
        emit lastVisitedDocumentFolderChanged(v.toString());
        break;
    case 10:
        emit autoFitIdeaMapToWindowChanged(v.toBool());
        break;
    case 11:
        emit autoSaveEnabledChanged(v.toBool());
        break;
    case 12:
        emit autoSaveIntervalChanged(v.toInt());
        break;
    case 13:
        emit guiStyleChanged(v.toString());
        break;
    case 14:
        emit animateActionButtonsChanged(v.toBool());
        break;
    case 15:
        emit startMaximisedChanged(v.toBool());
        break;
    case 16:
        // QVariant converts to QSize only from a stored QSize. Any other stored type, text
        // included, arrives as an invalid size of -1 by -1.
        emit mainWindowSizeChanged(v.toSize());
        break;
    case 17:
        emit loadStartupFileChanged(v.toBool());
        break;
    case 18:
        emit showStatusBarChanged(v.toBool());
        break;
    case 19:
        emit showTipsAtStartupChanged(v.toBool());
        break;
    case 20:
        emit lastTipViewedChanged(v.toString());
        break;
    case 21:
        emit dockWidgetsMovableChanged(v.toBool());
        break;
    case 22:
        emit usesTextLabelChanged(v.toBool());
        break;
    case 23:
        // Fonts cannot use a simple toString() or toInt() conversion like their neighbours,
        // because the store may hold them in two forms.
        emit toolTipFontChanged(fontFromText(v));
        break;
    case 24:
        emit textFieldFontChanged(fontFromText(v));
        break;
    case 25:
        // Only the switch itself is announced. The folder keys have not changed, so their signals
        // stay silent although the folder getters may now answer differently.
        emit useDefaultUserFoldersChanged(v.toBool());
        break;
    case 26:
        emit useDefaultProgramFoldersChanged(v.toBool());
        break;
    case 27:
        emit mainProgramFolderChanged(v.toString());
        break;
    case 28:
        emit programDataFolderChanged(v.toString());
        break;
    case 29:
        emit documentationFolderChanged(v.toString());
        break;
    case 30:
        emit tipsFolderChanged(v.toString());
        break;
    case 31:
        emit shapesFolderChanged(v.toString());
        break;
    case 32:
        emit subjectDictionariesFolderChanged(v.toString());
        break;
    case 33:
        // Sends what the store holds, which after setPassword() is the digest form and not the
        // typed text.
        emit passwordChanged(v.toString());
        break;
    case 34:
        emit protectToolsOptionsChanged(v.toBool());
        break;
    case 35:
        emit protectToolsOptionsGeneralChanged(v.toBool());
        break;
    case 36:
        emit protectToolsOptionsAccessControlChanged(v.toBool());
        break;
    case 37:
        emit protectToolsOptionsUserProfilesChanged(v.toBool());
        break;
    case 38:
        emit protectFilePropertiesChanged(v.toBool());
        break;
    case 39:
        emit protectEditDocumentSettingsChanged(v.toBool());
        break;
    case 40:
        emit restrictFileDialogChanged(v.toBool());
        break;
    case 41:
        emit restrictClipartViewerChanged(v.toBool());
        break;
    case 42:
        // From here on the "enable" cases send the stored switch without asking whether the
        // feature is on, so true may arrive while a gated getter answers false.
        emit enableAutoRotateChanged(v.toBool());
        break;
    case 43:
        emit enableAutoArrangeChanged(v.toBool());
        break;
    case 44:
        emit enableTextToSpeechChanged(v.toBool());
        break;
    case 45:
        emit enablePresenterChanged(v.toBool());
        break;
    case 46:
        emit enableVeltosFlyingChanged(v.toBool());
        break;
    case 47:
        emit enableSpellCheckerChanged(v.toBool());
        break;
    case 48:
        emit enableScribbleChanged(v.toBool());
        break;
    case 49:
        emit enableHelpChanged(v.toBool());
        break;
    case 50:
        emit enableRemoteControlChanged(v.toBool());
        break;
    case 51:
        emit enableClipartViewerChanged(v.toBool());
        break;
    case 52:
        emit enableBatchConverterChanged(v.toBool());
        break;
    case 53:
        emit enableUserProfilesChanged(v.toBool());
        break;
    case 54:
        emit enableTestCoachChanged(v.toBool());
        break;
    case 55:
        emit enableZoteroViewerChanged(v.toBool());
        break;
    case 56:
        emit enableThreeDeeViewChanged(v.toBool());
        break;
    case 57:
        emit enableFullScreenChanged(v.toBool());
        break;
    case 58:
        emit enableAddHyperlinksChanged(v.toBool());
        break;
    case 59:
        emit enableDropImagesChanged(v.toBool());
        break;
    case 60:
        emit enableDropDocumentsChanged(v.toBool());
        break;
    case 61:
        emit enableIdeaAndLinkStyleChanged(v.toBool());
        break;
    case 62:
        emit enableLaunchHyperlinksChanged(v.toBool());
        break;
    case 63:
        emit enableEmbedDocumentsChanged(v.toBool());
        break;
    case 64:
        emit enableLockIdeasChanged(v.toBool());
        break;
    case 65:
        emit enableStickyIdeasChanged(v.toBool());
        break;
    case 66:
        emit enableCreateLinkedIdeasChanged(v.toBool());
        break;
    case 67:
        emit enableSaveAsTemplateChanged(v.toBool());
        break;
    case 68:
        emit enableOpenRTFDocumentChanged(v.toBool());
        break;
    case 69:
        emit enableOpenMSDOCDocumentChanged(v.toBool());
        break;
    case 70:
        emit enableOpenHTMLDocumentChanged(v.toBool());
        break;
    case 71:
        emit enableWebUploadChanged(v.toBool());
        break;
    case 72:
        emit enableOpenInspirationDocumentChanged(v.toBool());
        break;
    case 73:
        emit enableOpenMindGeniusDocumentChanged(v.toBool());
        break;
    case 74:
        // MindManager comes before MindView here, the reverse of their order in
        // OptionsSettingsContainer. The order that counts is the one in announcedKeys.
        emit enableOpenMindManagerDocumentChanged(v.toBool());
        break;
    case 75:
        emit enableOpenMindViewDocumentChanged(v.toBool());
        break;
    case 76:
        emit enableUnlockToolbarsChanged(v.toBool());
        break;
    case 77:
        emit enableHideToolbarsChanged(v.toBool());
        break;
    case 78:
        emit enableMoveToolbarsChanged(v.toBool());
        break;
    case 79:
        emit enableOpenTabOutlineDocumentChanged(v.toBool());
        break;
    case 80:
        // A folder among the switches: it stands here because its key is the last in the table,
        // after 80 others counted from 0.
        emit userProfilesFolderChanged(v.toString());
        break;
    // Not reached while the table ends at 80. A key added to the table without a case of its own
    // would end here silently.
    default:
        break;
    }
}

} // namespace Velto::OptionsUI
