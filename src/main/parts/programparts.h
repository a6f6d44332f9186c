#pragma once

#include "app/entry/programentry.h"

namespace Velto::VeltoApp {

// What the executable adds to the program before it starts: the option pages, print dialogs and
// grid window of the higher modules, the readers of references in dropped files and text, and the
// parts runProgram needs (the container factory with the thirty managers, the document manager as
// the document loader). Shared by main() and by tests that start the program as main() does. Call
// once per process, before the run starts.
ProgramParts programParts();

} // namespace Velto::VeltoApp
