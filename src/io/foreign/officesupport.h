#pragma once

#include <QString>

#include <functional>

namespace Velto::Persistence {

// What the office exports need from the program around them.

// The folder for an export's temporary files: what the installed provider answers (the program
// installs the general option at start-up), else the system's temporary folder.
QString tempFilesFolder();
void setTempFilesFolderProvider(std::function<QString()> provider);
// Gives the platform's office stand-ins the program's zip writer for their packages.
void installOfficePackageWriter();

} // namespace Velto::Persistence
