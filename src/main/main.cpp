#include "app/entry/productvariant.h"
#include "app/entry/programentry.h"
#include "docman/documentmanagersingleton.h"
#include "docman/print/printdialogmakers.h"
#include "docman/properties/documentpropertiesdialog.h"
#include "main/container/containerfactoryimpl.h"
#include "mapview/gridsettingswidget.h"
#include "mapview/mmviewoptionscontainer.h"

int main(int argc, char **argv)
{
    Velto::MMViewOptionsUI::registerMMViewOptions();
    Velto::PrintMan::installPrintDialogs();
    Velto::MMView::installGridSettingsWindow();
    Velto::VeltoApp::ProgramParts parts;
    parts.makeContainerFactory = [] { return std::make_unique<Velto::VeltoApp::ContainerFactoryImpl>(); };
    parts.makeDocumentServices = [](const Velto::VeltoApp::ProductVariant &variant) {
        auto *manager = Velto::DocMan::DocumentManagerSingleton::instance();
        if (!variant.documentExtension.isEmpty())
            manager->setDocumentExtension(variant.documentExtension);
        if (!variant.templateExtension.isEmpty())
            manager->setTemplateExtension(variant.templateExtension);
        Velto::DocLib::DocumentPropertiesDialog::installFileMenuHook(manager->fileMenuHooks());
        return manager;
    };
    return Velto::VeltoApp::runProgram(argc, argv, parts);
}
