#pragma once

class QString;

namespace Velto::VeltoUtil {

// True when this program owns the system clipboard and its plain text equals `text` exactly, so that
// text copied within the program can be pasted unchanged.
bool isOwnClipboardText(const QString &text);

} // namespace Velto::VeltoUtil
