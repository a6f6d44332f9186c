/*
 * Declares a relay with one slot for incoming change notices and one signal for each option key it
 * announces. Listeners connect to the signal they need and receive the value already converted, so
 * they need neither the key names nor the store. Nothing is cached: the slot reads the value from
 * the container when a notice arrives. To announce a further option, a signal here, a key in the
 * table and a case in the slot have to be added together.
 */
#pragma once

#include <QFont>
#include <QObject>
#include <QSize>
#include <QString>

namespace Velto::Util {
class VariableContainer;
}

namespace Velto::OptionsUI {

// Turns the settings store's generic change notice into the typed signal of the changed general
// option, carrying the value as the store holds it (no folder rule, no feature gate). Made only by
// OptionsSettingsContainer::signaller(); owned by the object whose notices it receives.
class OptionsSignaller : public QObject
{
    Q_OBJECT
public:
    // The parent must have the signal variableChanged(int, const QString &), as the constructor
    // connects to it by name. It also deletes this object along with its other children.
    OptionsSignaller(Util::VariableContainer *variables, QObject *parent, const char *name);

public slots:
    // The parameters must match the parent's signal, since the connection is made from the
    // signature text and a mismatch shows up only at run time.
    void handleVariableChanged(int containerId, const QString &key);

signals:
    void languageCodeChanged(const QString &value);
    // Sends the number of the "iconsize" option, or -1 for a word that iconSizeNumber() does not
    // know.
    void buttonSizeChanged(int value);
    // The folder signals bring the stored text, so a listener that wants the folder in effect
    // should call the matching getter.
    void examplesFolderChanged(const QString &value);
    void programTemplatesFolderChanged(const QString &value);
    void userTemplatesFolderChanged(const QString &value);
    void userDictionariesFolderChanged(const QString &value);
    void backgroundImageFolderChanged(const QString &value);
    void userDocumentsFolderChanged(const QString &value);
    void temporaryFilesFolderChanged(const QString &value);
    void lastVisitedDocumentFolderChanged(const QString &value);
    // Several signals are named differently from their keys. This one is close to its key, but
    // "autosavefiles" is sent as autoSaveEnabledChanged and "dockwindowsmovable" as
    // dockWidgetsMovableChanged.
    void autoFitIdeaMapToWindowChanged(bool value);
    void autoSaveEnabledChanged(bool value);
    void autoSaveIntervalChanged(int value);
    void guiStyleChanged(const QString &value);
    void animateActionButtonsChanged(bool value);
    void startMaximisedChanged(bool value);
    void mainWindowSizeChanged(const QSize &value);
    void loadStartupFileChanged(bool value);
    void showStatusBarChanged(bool value);
    void showTipsAtStartupChanged(bool value);
    void lastTipViewedChanged(const QString &value);
    void dockWidgetsMovableChanged(bool value);
    void usesTextLabelChanged(bool value);
    void toolTipFontChanged(const QFont &value);
    void textFieldFontChanged(const QFont &value);
    void useDefaultUserFoldersChanged(bool value);
    void useDefaultProgramFoldersChanged(bool value);
    void mainProgramFolderChanged(const QString &value);
    void programDataFolderChanged(const QString &value);
    void documentationFolderChanged(const QString &value);
    void tipsFolderChanged(const QString &value);
    void shapesFolderChanged(const QString &value);
    void subjectDictionariesFolderChanged(const QString &value);
    void passwordChanged(const QString &value);
    void protectToolsOptionsChanged(bool value);
    void protectToolsOptionsGeneralChanged(bool value);
    void protectToolsOptionsAccessControlChanged(bool value);
    void protectToolsOptionsUserProfilesChanged(bool value);
    void protectFilePropertiesChanged(bool value);
    void protectEditDocumentSettingsChanged(bool value);
    void restrictFileDialogChanged(bool value);
    void restrictClipartViewerChanged(bool value);
    void enableAutoRotateChanged(bool value);
    void enableAutoArrangeChanged(bool value);
    void enableTextToSpeechChanged(bool value);
    void enablePresenterChanged(bool value);
    void enableVeltosFlyingChanged(bool value);
    void enableSpellCheckerChanged(bool value);
    void enableScribbleChanged(bool value);
    void enableHelpChanged(bool value);
    void enableRemoteControlChanged(bool value);
    void enableClipartViewerChanged(bool value);
    void enableBatchConverterChanged(bool value);
    void enableUserProfilesChanged(bool value);
    void enableTestCoachChanged(bool value);
    void enableZoteroViewerChanged(bool value);
    void enableThreeDeeViewChanged(bool value);
    void enableFullScreenChanged(bool value);
    void enableAddHyperlinksChanged(bool value);
    void enableDropImagesChanged(bool value);
    void enableDropDocumentsChanged(bool value);
    void enableIdeaAndLinkStyleChanged(bool value);
    void enableLaunchHyperlinksChanged(bool value);
    void enableEmbedDocumentsChanged(bool value);
    void enableLockIdeasChanged(bool value);
    void enableStickyIdeasChanged(bool value);
    void enableCreateLinkedIdeasChanged(bool value);
    void enableSaveAsTemplateChanged(bool value);
    void enableOpenRTFDocumentChanged(bool value);
    void enableOpenMSDOCDocumentChanged(bool value);
    void enableOpenHTMLDocumentChanged(bool value);
    void enableWebUploadChanged(bool value);
    void enableOpenInspirationDocumentChanged(bool value);
    void enableOpenMindGeniusDocumentChanged(bool value);
    void enableOpenMindManagerDocumentChanged(bool value);
    void enableOpenMindViewDocumentChanged(bool value);
    void enableUnlockToolbarsChanged(bool value);
    void enableHideToolbarsChanged(bool value);
    // OptionsSettingsContainer has no getter or setter for this switch, so the signal's value is
    // the typed way to learn it.
    void enableMoveToolbarsChanged(bool value);
    void enableOpenTabOutlineDocumentChanged(bool value);
    void userProfilesFolderChanged(const QString &value);

private:
    // Not owned, and not cleared when the container is destroyed, so the container has to live as
    // long as notices can arrive. Null is allowed and makes the slot ignore every notice.
    Util::VariableContainer *m_variables;
};

} // namespace Velto::OptionsUI
