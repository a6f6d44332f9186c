#pragma once

namespace Velto::VeltoApp {

// The whole life of the program: chooses the product variant from the program file's name, hands
// the command line to a running instance or becomes the only one, brings up the settings and the
// application environment, runs the event loop while a document window exists and shuts down.
// Returns the process's exit code.
int runProgram(int argc, char **argv);

} // namespace Velto::VeltoApp
