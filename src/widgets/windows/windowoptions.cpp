/*
 * Keeps one program-wide pointer to the installed options, null until install() is called; the
 * object stays the caller's.
 */
#include "widgets/windows/windowoptions.h"

namespace Velto::VeltoWidgets {

namespace {

WindowOptions *installedWindowOptions = nullptr;

} // namespace

WindowOptions *WindowOptions::installed()
{
    return installedWindowOptions;
}

void WindowOptions::install(WindowOptions *options)
{
    installedWindowOptions = options;
}

} // namespace Velto::VeltoWidgets
