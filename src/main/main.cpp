#include "app/entry/programentry.h"
#include "main/container/containerfactoryimpl.h"
#include "main/container/standindocumentservices.h"
#include "mapview/mmviewoptionscontainer.h"

int main(int argc, char **argv)
{
    Velto::MMViewOptionsUI::registerMMViewOptions();
    Velto::VeltoApp::ProgramParts parts;
    parts.makeContainerFactory = [] { return std::make_unique<Velto::VeltoApp::ContainerFactoryImpl>(); };
    // Until the document manager exists.
    parts.makeDocumentServices = [] { return std::make_unique<Velto::VeltoApp::StandInDocumentServices>(); };
    return Velto::VeltoApp::runProgram(argc, argv, parts);
}
