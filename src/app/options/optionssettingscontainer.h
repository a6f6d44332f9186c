/*
 * Puts typed getters and setters over options that the store keeps as untyped values under text
 * keys. The private helpers at the end of the class do the reading, the conditional writing and
 * the choice between a default and a stored folder. A changed value comes back from the store as a
 * notice, which OptionsSignaller turns into a typed signal, so code that follows an option
 * connects to signaller(). The application environment and the options pages each work over their
 * own values, so two of these objects can answer differently for one option. Defaults are filled
 * in two stages, the second needing the application environment.
 */
#pragma once

#include "app/options/optionkeys.h"
#include "foundation/settings/settingscontainer.h"
#include "widgets/windows/windowoptions.h"

#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>

namespace Velto::OptionsUI {

// Only pointers to the signaller appear in this header, so code that connects to its signals must
// include optionssignaller.h itself.
class OptionsSignaller;

// Typed access to the general options over a value container. The program reaches it as a base of
// the application environment; each options page makes one over the dialog's values.
//
// Setters write only a changed value, except those of the access-control switches and the password,
// which always write (the store itself ignores an equal value). Folder getters answer the installed or
// default folder while their "usedefault..." switch is on, else the stored text with native separators.
// Gated getters answer false while the feature that offers the function is off.
class OptionsSettingsContainer : public UIUtil::SettingsContainer, public VeltoWidgets::WindowOptions
{
public:
    OptionsSettingsContainer(Util::VariableContainer *variables, Util::VariableDefTable *definitions);
    ~OptionsSettingsContainer() override;

    // Stage 0: the static defaults and those computed from the user's folders and the features;
    // stage 1 (once the application environment exists): the installation's language folders.
    void initDefaults(int stage);
    // Returns the appearance, tip and autosave options to their defaults; announces nothing.
    void restoreDefaults();
    // The signaller of these options, made on first use; null when the values cannot send signals.
    OptionsSignaller *signaller();
    // The same signaller, for the main windows that follow these options.
    QObject *windowOptionsSignaller() override;

    // "tiny" 0 ... "huge" 4, -1 for any other text.
    static int iconSizeNumber(const QString &key);

    bool startMaximised() const;
    void setStartMaximised(bool value);
    QSize mainWindowSize() const;
    void setMainWindowSize(const QSize &value);
    // Unlike the window size, the position has no entry in the signaller's key table, and neither
    // has the desktop geometry. A change to either produces no typed signal.
    QPoint mainWindowPos() const;
    void setMainWindowPos(const QPoint &value);
    QString desktopGeometry() const;
    void setDesktopGeometry(const QString &value);
    bool loadStartupFile() const;
    void setLoadStartupFile(bool value);
    // This pair, like usesTextLabel() and dockWindowsMovable(), can be called through a base class
    // that knows nothing of the options. Its signature must therefore stay the same as the base
    // declaration.
    bool showStatusBar() const override;
    void setShowStatusBar(bool value) override;
    bool showTipsAtStartup() const;
    void setShowTipsAtStartup(bool value);
    QString lastTipViewed() const;
    void setLastTipViewed(const QString &value);
    QString lastVisitedDocumentFolder() const;
    void setLastVisitedDocumentFolder(const QString &value);
    QString guiStyle() const;
    void setGuiStyle(const QString &value);
    // The store keeps a word and not this number. The signaller reads the word, converts it with
    // iconSizeNumber() and announces it as buttonSizeChanged, so a stored "huge" is announced as
    // 4.
    int iconSize() const;
    void setIconSize(int value);
    bool animateActionButtons() const;
    void setAnimateActionButtons(bool value);
    bool usesTextLabel() const override;
    void setUsesTextLabel(bool value) override;
    bool dockWindowsMovable() const override;
    void setDockWindowsMovable(bool value) override;
    // Neither this switch nor appFont() has a typed signal. The tooltip and text field fonts below
    // do have one each.
    bool useAppFont() const;
    void setUseAppFont(bool value);
    QFont appFont() const;
    void setAppFont(const QFont &value);
    QFont toolTipFont() const;
    void setToolTipFont(const QFont &value);
    QFont textFieldFont() const;
    void setTextFieldFont(const QFont &value);
    bool autoFitIdeaMapToWindow() const;
    void setAutoFitIdeaMapToWindow(bool value);
    bool autoSaveFiles() const;
    void setAutoSaveFiles(bool value);
    // The interval is in seconds. Its signal, autoSaveIntervalChanged, carries the same number
    // although its name leaves out the unit.
    int autoSaveIntervalSecs() const;
    void setAutoSaveIntervalSecs(int value);
    // The autosave switch and interval are announced when they change, but this switch and the
    // folder name are not. Code that saves to the folder has to read both when it needs them.
    bool autoSaveToFolder() const;
    void setAutoSaveToFolder(bool value);
    QString autoSaveFolderName() const;
    void setAutoSaveFolderName(const QString &value);
    // The answers of the folder getters tied to this switch depend on it, yet a change of the
    // switch is announced only as useDefaultProgramFoldersChanged. Code that follows one folder
    // needs that signal as well as the folder's own.
    bool useDefaultProgramFolders() const;
    void setUseDefaultProgramFolders(bool value);
    QString mainProgramFolder() const;
    // For a folder tied to a "usedefault..." switch, text stored while the switch is on does not
    // show in the getter. The getter goes on answering the default until the switch is turned off.
    void setMainProgramFolder(const QString &value);
    QString programDataFolder() const;
    void setProgramDataFolder(const QString &value);
    QString documentationFolder() const;
    void setDocumentationFolder(const QString &value);
    QString tipsFolder() const;
    void setTipsFolder(const QString &value);
    // There is no typed signal for this folder, nor for the fonts, dictionaries, program styles
    // and phrasebank folders. Their users must ask again to notice a change.
    QString animationsFolder() const;
    void setAnimationsFolder(const QString &value);
    QString shapesFolder() const;
    void setShapesFolder(const QString &value);
    QString fontsFolder() const;
    void setFontsFolder(const QString &value);
    QString dictionariesFolder() const;
    void setDictionariesFolder(const QString &value);
    QString subjectDictionariesFolder() const;
    void setSubjectDictionariesFolder(const QString &value);
    QString examplesFolder() const;
    void setExamplesFolder(const QString &value);
    QString programTemplatesFolder() const;
    void setProgramTemplatesFolder(const QString &value);
    QString programStylesFolder() const;
    void setProgramStylesFolder(const QString &value);
    QString phrasebankFolder() const;
    void setPhrasebankFolder(const QString &value);
    QString backgroundImagesFolder() const;
    void setBackgroundImagesFolder(const QString &value);
    // Works for the user's folders as the program switch does for the installed ones, and is
    // announced separately as useDefaultUserFoldersChanged.
    bool useDefaultUserFolders() const;
    void setUseDefaultUserFolders(bool value);
    QString userDocumentsFolder() const;
    void setUserDocumentsFolder(const QString &value);
    QString tempFilesFolder() const;
    void setTempFilesFolder(const QString &value);
    QString userTemplatesFolder() const;
    void setUserTemplatesFolder(const QString &value);
    QString userDictionariesFolder() const;
    void setUserDictionariesFolder(const QString &value);
    // The user's styles and phrasebank folders have no typed signal, while the user's templates,
    // dictionaries and profiles folders do.
    QString userStylesFolder() const;
    void setUserStylesFolder(const QString &value);
    QString userPhrasebankFolder() const;
    void setUserPhrasebankFolder(const QString &value);
    QString userProfilesFolder() const;
    void setUserProfilesFolder(const QString &value);
    // Since setPassword() stores a digest, this value cannot be compared directly with text the
    // user has typed.
    QString password() const;
    // Stores the digest form of the typed password (nothing for an empty one), never the text itself.
    void setPassword(const QString &value);
    bool protectToolsOptions() const;
    void setProtectToolsOptions(bool value);
    bool protectToolsOptionsGeneral() const;
    void setProtectToolsOptionsGeneral(bool value);
    bool protectToolsOptionsAccessControl() const;
    void setProtectToolsOptionsAccessControl(bool value);
    bool protectToolsOptionsUserProfiles() const;
    void setProtectToolsOptionsUserProfiles(bool value);
    bool protectFileProperties() const;
    void setProtectFileProperties(bool value);
    bool protectEditDocumentSettings() const;
    void setProtectEditDocumentSettings(bool value);
    bool restrictFileDialog() const;
    void setRestrictFileDialog(bool value);
    bool restrictClipartViewer() const;
    void setRestrictClipartViewer(bool value);
    // For a gated option the getter and the setter are not mirror images: after setting true, the
    // getter still answers false while the feature is off. The signal carries the stored switch,
    // so a listener that needs the effective answer should call the getter.
    bool enableAutoRotate() const;
    void setEnableAutoRotate(bool value);
    bool enableAutoArrange() const;
    void setEnableAutoArrange(bool value);
    bool enableTextToSpeech() const;
    void setEnableTextToSpeech(bool value);
    bool enablePresenter() const;
    void setEnablePresenter(bool value);
    bool enableVeltosFlying() const;
    void setEnableVeltosFlying(bool value);
    bool enableSpellChecker() const;
    void setEnableSpellChecker(bool value);
    bool enableScribble() const;
    void setEnableScribble(bool value);
    bool enableHelp() const;
    void setEnableHelp(bool value);
    bool enableRemoteControl() const;
    void setEnableRemoteControl(bool value);
    bool enableClipartViewer() const;
    void setEnableClipartViewer(bool value);
    bool enableBatchConverter() const;
    void setEnableBatchConverter(bool value);
    bool enableUserProfiles() const;
    void setEnableUserProfiles(bool value);
    bool enableTestCoach() const;
    void setEnableTestCoach(bool value);
    bool enableZoteroViewer() const;
    void setEnableZoteroViewer(bool value);
    bool enableThreeDeeView() const;
    void setEnableThreeDeeView(bool value);
    bool enableFullScreen() const;
    void setEnableFullScreen(bool value);
    bool enableAddHyperlinks() const;
    void setEnableAddHyperlinks(bool value);
    bool enableDropImages() const;
    void setEnableDropImages(bool value);
    bool enableDropDocuments() const;
    void setEnableDropDocuments(bool value);
    bool enableIdeaAndLinkStyle() const;
    void setEnableIdeaAndLinkStyle(bool value);
    bool enableLaunchHyperlinks() const;
    void setEnableLaunchHyperlinks(bool value);
    bool enableEmbedDocuments() const;
    void setEnableEmbedDocuments(bool value);
    bool enableLockIdeas() const;
    void setEnableLockIdeas(bool value);
    // A change to this switch or to the two text view switches below has no typed signal.
    bool enableHideSubtree() const;
    void setEnableHideSubtree(bool value);
    bool enableHideIdeaInTextView() const;
    void setEnableHideIdeaInTextView(bool value);
    // Can only be read through this class, as it has no setter here.
    bool enableHideTitleInTextView() const;
    bool enableStickyIdeas() const;
    void setEnableStickyIdeas(bool value);
    // Has no setter here, but its key is in the signaller's table, so a change made directly in
    // the store is still announced.
    bool enableCreateLinkedIdeas() const;
    bool enableSaveAsTemplate() const;
    void setEnableSaveAsTemplate(bool value);
    bool enableOpenRTFDocument() const;
    void setEnableOpenRTFDocument(bool value);
    bool enableOpenMSDOCDocument() const;
    void setEnableOpenMSDOCDocument(bool value);
    bool enableOpenHTMLDocument() const;
    void setEnableOpenHTMLDocument(bool value);
    // The one document format among these "open" switches whose change has no typed signal.
    bool enableOpenBookmarkDocument() const;
    void setEnableOpenBookmarkDocument(bool value);
    bool enableWebUpload() const;
    void setEnableWebUpload(bool value);
    bool enableOpenInspirationDocument() const;
    void setEnableOpenInspirationDocument(bool value);
    bool enableOpenMindGeniusDocument() const;
    void setEnableOpenMindGeniusDocument(bool value);
    bool enableOpenMindViewDocument() const;
    void setEnableOpenMindViewDocument(bool value);
    bool enableOpenMindManagerDocument() const;
    void setEnableOpenMindManagerDocument(bool value);
    bool enableOpenTabOutlineDocument() const;
    void setEnableOpenTabOutlineDocument(bool value);
    bool enableUnlockToolbars() const;
    void setEnableUnlockToolbars(bool value);
    bool enableHideToolbars() const;
    void setEnableHideToolbars(bool value);

private:
    // Answers an untyped value, so each typed getter has to convert it to its own return type.
    QVariant optionValue(Option option) const;
    void writeIfChanged(Option option, const QVariant &value);
    void writeAlways(Option option, const QVariant &value);
    // The default folder is passed as a plain function pointer and not as a finished path, so it
    // can be worked out at the moment of the call. Only a free or static function, or a lambda
    // without captures, fits here.
    QString folderOption(Option option, Option useDefaultSwitch, QString (*defaultFolder)()) const;

    // The signaller belongs to the object that sends the notices, so it must not be deleted from
    // here. That owner may go first, in which case QPointer turns null instead of dangling.
    QPointer<OptionsSignaller> m_signaller;
};

} // namespace Velto::OptionsUI
