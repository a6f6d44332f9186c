/*
 * Wires the higher modules into the rest of the program and returns the ProgramParts that
 * runProgram needs. The registrations take effect while programParts() runs, whereas the lambdas
 * and function pointers are only handed over here and do their work when someone calls them later.
 * Much of the effect therefore lies outside the returned value, in what these calls set up in
 * other modules.
 */
#include "main/parts/programparts.h"

#include "app/entry/productvariant.h"
#include "app/env/appenv.h"
#include "app/settings/settingsuimanager.h"
#include "docman/documentmanagersingleton.h"
#include "docman/print/printdialogmakers.h"
#include "docman/properties/documentpropertiesdialog.h"
#include "editors/windows/ideaeditorfactories.h"
#include "io/foreign/bibrecognition.h"
#include "io/foreign/officesupport.h"
#include "language/options/spelloptionsdialog.h"
#include "language/speech/speechmanagersingleton.h"
#include "language/speech/speechoptionsdialog.h"
#include "language/speech/speechsettingscontainer.h"
#include "language/spelling/spellinginstaller.h"
#include "language/spelling/spellmanager.h"
#include "main/container/containerfactoryimpl.h"
#include "managers/presentation/presentationsettingsdialog.h"
#include "managers/remote/remotecontroloptionscontainer.h"
#include "managers/remote/remotecontroloptionsdialog.h"
#include "managers/testcoach/testcoachsettingsdialog.h"
#include "mapview/canvas/canvaspaste.h"
#include "mapview/canvas/gridsettingswidget.h"
#include "mapview/settings/mmviewoptionsdialog.h"
#include "mapview/settings/mmviewsettingsdialog.h"
#include "mapview/view/mmviewoptionscontainer.h"
#include "options/documentpagefactories.h"
#include "options/optionspagefactories.h"
#include "references/model/bibrefstruct.h"
#include "references/service/zoterooptionscontainer.h"
#include "references/ui/bibsettingssubdialogfactory.h"
#include "references/ui/refselectiondialogimpl.h"
#include "tables/editor/tableeditoptionsdialog.h"
#include "tables/editor/tableeditsettingscontainer.h"
#include "tables/editor/tablestylesettingssubdialogfactory.h"
#include "textedit/texteditoptionsdialog.h"
#include "textedit/texteditsettingscontainer.h"
#include "textview/settings/tocsettingssubdialogfactory.h"
#include "textview/settings/tviewsettingssubdialogfactory.h"
#include "tools/camera/realcameraoptionssettingscontainer.h"
#include "tools/clipart/clipartviewoptionsdialog.h"
#include "tools/clipart/clipartviewoptionssettingscontainer.h"
#include "tools/phrasebank/phrasebankmanager.h"
#include "tools/phrasebank/phrasebankoptionsdialog.h"
#include "tools/scribble/scribbleoptionsdialog.h"

namespace Velto::VeltoApp {

ProgramParts programParts()
{
    MMViewOptionsUI::registerMMViewOptions();
    MMViewSettingsUI::registerMMViewSettingsPage();
    MMViewOptionsUI::registerMMViewOptionsPage();
    ZoteroOptionsUI::registerZoteroOptions();
    PrintMan::installPrintDialogs();
    MMView::installGridSettingsWindow();
    DocUI::registerIdeaEditorWindows();
    SpellCheckerLib::installSpelling();
    SpeechMan::installSpeechRuns();
    SpellMan::registerSpellManager();
    SpellOptionsUI::registerSpellOptionsPage();
    SpeechOptionsUI::registerVariableDefs();
    SpeechOptionsUI::registerSpeechOptionsPage();
    // The function itself is passed, not its result, so no settings page is built at this point.
    // The same holds for the other addPageFactoryCreator calls below.
    SettingsUI::SettingsUIManager::addPageFactoryCreator(BibSettingsUI::registerSettingsPage);
    RefMan::installReferenceSelection();
    SettingsUI::SettingsUIManager::addPageFactoryCreator(TableStyleSettingsUI::registerSettingsPage);
    SettingsUI::SettingsUIManager::addPageFactoryCreator(TViewSettingsUI::createFactory);
    SettingsUI::SettingsUIManager::addPageFactoryCreator(TOCSettingsUI::createFactory);
    SettingsUI::SettingsUIManager::addPageFactoryCreator(PresentationSettingsUI::registerSettingsPage);
    SettingsUI::SettingsUIManager::addPageFactoryCreator(TestCoachSettingsUI::registerSettingsPage);
    OptionsUI::registerOptionsPages();
    OptionsUI::registerDocumentPages();
    // The reading functions belong to Persistence and reach the map view as function pointers, so
    // this is the place where the two meet. All three fields are filled before the struct is
    // handed over.
    MMView::BibReferenceReaders bibReaders;
    bibReaders.bibReferencesFromFile = &Persistence::bibReferencesFromFile;
    bibReaders.textHasBibReferences = &Persistence::textHasBibReferences;
    bibReaders.bibReferencesFromText = &Persistence::bibReferencesFromText;
    MMView::setBibReferenceReaders(bibReaders);
    Persistence::installOfficePackageWriter();
    // The lambda looks up AppEnv on each call rather than now, so it needs no environment at
    // registration time. Without one it yields an empty QString, which the user of the folder has
    // to cope with.
    Persistence::setTempFilesFolderProvider([] {
        VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
        return env ? env->tempFilesFolder() : QString();
    });
    ClipartViewOptionsUI::registerClipartViewOptions();
    ClipartViewOptionsUI::registerClipartViewOptionsPage();
    RealCameraOptionsUI::registerRealCameraOptions();
    TextEditOptionsUI::registerTextEditOptions();
    TextEditOptionsUI::registerTextEditOptionsPage();
    RemoteControlOptionsUI::registerDefinitions();
    RemoteControlOptionsUI::registerRemoteControlOptionsPage();
    TableEditOptionsUI::registerTableEditOptions();
    TableEditOptionsUI::registerTableEditOptionsPage();
    PhraseBankMan::PhraseBankManager::registerVariables();
    PhraseBankOptionsUI::registerPhraseBankOptionsPage();
    ScribbleOptionsUI::registerScribbleOptions();
    ProgramParts parts;
    // Each call makes a new ContainerFactoryImpl, owned by the caller through the unique_ptr.
    parts.makeContainerFactory = [] { return std::make_unique<ContainerFactoryImpl>(); };
    // Runs when the product variant is known, not here. It adjusts the one
    // DocumentManagerSingleton instance and returns that same instance, so a second call with
    // another variant changes the object the first caller holds.
    parts.makeDocumentServices = [](const ProductVariant &variant) {
        auto *manager = DocMan::DocumentManagerSingleton::instance();
        // An empty extension means the variant asks for no change: a variant with only
        // documentExtension set changes that one and leaves the template extension as the manager
        // has it.
        if (!variant.documentExtension.isEmpty())
            manager->setDocumentExtension(variant.documentExtension);
        if (!variant.templateExtension.isEmpty())
            manager->setTemplateExtension(variant.templateExtension);
        DocLib::DocumentPropertiesDialog::installFileMenuHook(manager->fileMenuHooks());
        return manager;
    };
    return parts;
}

} // namespace Velto::VeltoApp
