#include "main/parts/programparts.h"

#include "app/entry/productvariant.h"
#include "app/settings/settingsuimanager.h"
#include "docman/documentmanagersingleton.h"
#include "docman/print/printdialogmakers.h"
#include "docman/properties/documentpropertiesdialog.h"
#include "main/container/containerfactoryimpl.h"
#include "mapview/gridsettingswidget.h"
#include "mapview/mmviewoptionscontainer.h"
#include "options/optionspagefactories.h"
#include "references/ui/bibsettingssubdialogfactory.h"
#include "tables/editor/tablestylesettingssubdialogfactory.h"
#include "tools/clipart/clipartviewoptionsdialog.h"
#include "tools/clipart/clipartviewoptionssettingscontainer.h"

namespace Velto::VeltoApp {

ProgramParts programParts()
{
    MMViewOptionsUI::registerMMViewOptions();
    PrintMan::installPrintDialogs();
    MMView::installGridSettingsWindow();
    SettingsUI::SettingsUIManager::addPageFactoryCreator(BibSettingsUI::registerSettingsPage);
    SettingsUI::SettingsUIManager::addPageFactoryCreator(TableStyleSettingsUI::registerSettingsPage);
    OptionsUI::registerOptionsPages();
    ClipartViewOptionsUI::registerClipartViewOptions();
    ClipartViewOptionsUI::registerClipartViewOptionsPage();
    ProgramParts parts;
    parts.makeContainerFactory = [] { return std::make_unique<ContainerFactoryImpl>(); };
    parts.makeDocumentServices = [](const ProductVariant &variant) {
        auto *manager = DocMan::DocumentManagerSingleton::instance();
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
