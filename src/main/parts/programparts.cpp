#include "main/parts/programparts.h"

#include "app/entry/productvariant.h"
#include "docman/documentmanagersingleton.h"
#include "docman/print/printdialogmakers.h"
#include "docman/properties/documentpropertiesdialog.h"
#include "main/container/containerfactoryimpl.h"
#include "mapview/canvas/gridsettingswidget.h"
#include "mapview/view/mmviewoptionscontainer.h"

namespace Velto::VeltoApp {

ProgramParts programParts()
{
    MMViewOptionsUI::registerMMViewOptions();
    PrintMan::installPrintDialogs();
    MMView::installGridSettingsWindow();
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
