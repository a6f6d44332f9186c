#pragma once

class QDateTime;

namespace Velto::UIUtil {

// When the running program was built, in UTC: the time stamp written into the program by its build
// (a generated source file, so a compiler cache never hands back an old one), else the program file's
// creation or modification time, else a null date-time. The About dialog shows it.
QDateTime programBuildDate();

} // namespace Velto::UIUtil
