#pragma once

#include <QString>

namespace Velto::Util {

// Replaces the folder variables ("%APPNAME%", "%APPVERSION%", "%USERNAME%", "%USERAPPDATA%" ...) by
// their values, one variable after the other over the whole text. Names are case-sensitive; other
// "%NAME%" texts stay as they are. Values are inserted as they come, without path clean-up.
QString expandFolderVariables(const QString &text);

} // namespace Velto::Util
