#pragma once

namespace Velto::PrintMan {

// Hands the printing engine the makers of the page set-up dialog and the print preview. Called at
// start-up; until then the engine has no dialogs to show.
void installPrintDialogs();

} // namespace Velto::PrintMan
