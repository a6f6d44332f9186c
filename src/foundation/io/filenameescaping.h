#pragma once

#include <QString>

namespace Velto::Util {

// Replaces every character a Windows file name may not hold, and the two single quotes, by a readable
// four-character token ("_LT_", "_SL_", ...).
QString escapeFileNameCharacters(const QString &text);
// A stricter name of printable ASCII without points, for web pages.
QString webFileName(const QString &text);
// The light clean-up of a title for a proposed document file name; never yields a path.
QString fileNameFromTitle(const QString &text);

} // namespace Velto::Util
