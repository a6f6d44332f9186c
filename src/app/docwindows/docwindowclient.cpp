/*
 * Keeps a client's side of the mutual registration with document windows: adding or removing a
 * window here also makes the matching call on the window.
 */
#include "app/docwindows/docwindowclient.h"

#include "app/docwindows/docwindow.h"

namespace Velto::DocWindowMan {

DocWindowClient::DocWindowClient() = default;

DocWindowClient::~DocWindowClient()
{
    // The loop walks a copy, because removeDocWindow writes to m_windows.
    const QList<DocWindow *> windows = m_windows;
    for (DocWindow *window : windows) {
        if (window)
            removeDocWindow(window);
    }
}

void DocWindowClient::addDocWindow(DocWindow *window)
{
    if (!window || m_windows.contains(window))
        return;
    const int free = m_windows.indexOf(nullptr);
    if (free >= 0)
        m_windows[free] = window;
    else
        m_windows.append(window);
    window->addDocWindowClient(this);
}

void DocWindowClient::removeDocWindow(DocWindow *window)
{
    const int at = window ? m_windows.indexOf(window) : -1;
    if (at < 0)
        return;
    // Cleared before the window is told, so a call back from it finds no entry and returns.
    m_windows[at] = nullptr;
    window->removeDocWindowClient(this);
}

QList<DocWindow *> DocWindowClient::docWindows() const
{
    QList<DocWindow *> windows;
    for (DocWindow *window : m_windows) {
        if (window)
            windows.append(window);
    }
    return windows;
}

} // namespace Velto::DocWindowMan
