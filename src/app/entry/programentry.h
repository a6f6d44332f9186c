#pragma once

#include <functional>
#include <memory>

namespace Velto::VeltoBase {
class ContainerFactory;
}
namespace Velto::DocMan {
class DocumentServices;
}

namespace Velto::VeltoApp {

struct ProductVariant;

// What the program module brings that this module cannot make itself: the container factory of the
// document windows (with the feature managers) and the document loader. Either may be missing; the
// program then opens no window.
struct ProgramParts
{
    std::function<std::unique_ptr<VeltoBase::ContainerFactory>()> makeContainerFactory;
    // The loader, a process-wide service that the singleton registry destroys at shut-down.
    std::function<DocMan::DocumentServices *(const ProductVariant &variant)> makeDocumentServices;
};

// The whole life of the program: chooses the product variant from the program file's name, hands
// the command line to a running instance or becomes the only one, brings up the settings and the
// application environment, opens the first windows, runs the event loop while a document window
// exists and shuts down. Returns the process's exit code.
int runProgram(int argc, char **argv, const ProgramParts &parts = ProgramParts());

// Hands the running variant's defaults and switches (idea colours, shape and font, layouts, the 3-D
// view, word counts in tables of contents) to the document styles; part of runProgram's start-up.
void handVariantLookToStyles();

} // namespace Velto::VeltoApp
