/*
 * Adds the tool-window flag and, given an owner, registers with it; a null owner just skips the
 * registration.
 */
#include "widgets/windows/subwindow.h"

namespace Velto::VeltoWidgets {

SubWindow::SubWindow(MainWindow *owner, Qt::WindowFlags flags, bool hasStatusBar)
    : MainWindow(owner, flags | Qt::Tool, hasStatusBar)
    , m_owner(owner)
{
    if (m_owner)
        m_owner->registerSubWindow(this);
}

SubWindow::~SubWindow() = default;

} // namespace Velto::VeltoWidgets
