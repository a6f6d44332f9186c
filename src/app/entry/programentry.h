#pragma once

#include <functional>
#include <memory>

#include <QString>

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

class Application;

// One run of the program, in two phases: start() brings it up to its first windows, exec() runs the
// event loop while a document window exists and shuts down. A caller that drives the program itself
// (the user-journey tests) starts it, works inside the running program and calls shutDown() once its
// windows are closed.
class ProgramRun
{
public:
    // `argv` and its strings must outlive the run.
    ProgramRun(int argc, char **argv, ProgramParts parts = ProgramParts());
    // Shuts down what start() brought up, if nobody has.
    ~ProgramRun();
    ProgramRun(const ProgramRun &) = delete;
    ProgramRun &operator=(const ProgramRun &) = delete;

    // Chooses the product variant from the program file's name, hands the command line to a running
    // instance or becomes the only one, brings up the settings and the application environment and
    // opens the first windows. False when the run has ended already (a wrong name, a fatal error, the
    // files handed over); exitCode() then says how.
    bool start();
    // Runs the event loop while a document window exists, then shuts down; returns the exit code.
    int exec();
    // Destroys the process-wide services, the container factory and the application object; only
    // the first call does anything.
    void shutDown();
    int exitCode() const { return m_exitCode; }

private:
    int m_argc;
    char **m_argv;
    ProgramParts m_parts;
    std::unique_ptr<Application> m_app;
    std::unique_ptr<VeltoBase::ContainerFactory> m_containerFactory;
    QString m_fatalTitle;
    int m_exitCode = 0;
    bool m_servicesUp = false;
};

// The whole life of the program: start() and exec() of one run. Returns the process's exit code.
int runProgram(int argc, char **argv, const ProgramParts &parts = ProgramParts());

// Hands the running variant's defaults and switches (idea colours, shape and font, layouts, the 3-D
// view, word counts in tables of contents) to the document styles; part of runProgram's start-up.
void handVariantLookToStyles();

} // namespace Velto::VeltoApp
