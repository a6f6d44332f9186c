#pragma once

namespace Velto::SpellCheckerLib {

// Gives every text edit and one-line field of the program its spelling as you type, through the
// factories of the views; the process's checker serves them all. Called once at start-up; calling it
// again changes nothing.
void installSpelling();
// Takes the factories away again: edits made afterwards stay plain.
void uninstallSpelling();

} // namespace Velto::SpellCheckerLib
