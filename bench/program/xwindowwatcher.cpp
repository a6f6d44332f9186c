/*
 * Watches an X display for top-level windows and hands back the id of one whose title contains a
 * given text. The constructor subscribes to changes among the root's children. waitForWindow then
 * alternates between take, which works through queued events, and a poll on the connection's
 * socket. The set m_shown carries over between calls, so a window mapped during one wait can still
 * match on a later title change, until reset clears it.
 */
#include "xwindowwatcher.h"

#include <QElapsedTimer>

#include <cstdlib>
#include <poll.h>
#include <xcb/xcb.h>

namespace Bench {

namespace {

// Passing 0 for only-if-exists makes the server create a missing atom, so 0 comes back only when
// the request gets no reply.
std::uint32_t internAtom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const std::uint32_t atom = reply ? reply->atom : 0;
    std::free(reply);
    return atom;
}

} // namespace

XWindowWatcher::XWindowWatcher(const QByteArray &display)
{
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    // xcb_connect returns a connection object even on failure, so the error has to be queried, and
    // the object still has to be released.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Creation, mapping and title changes of the root's children: the top-level windows.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, m_root, XCB_CW_EVENT_MASK, &mask);
    m_netWmName = internAtom(connection, "_NET_WM_NAME");
    m_utf8String = internAtom(connection, "UTF8_STRING");
    xcb_flush(connection);
}

XWindowWatcher::~XWindowWatcher()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

// Discards events already queued; a window shown earlier can match again only after a new map
// event.
void XWindowWatcher::reset()
{
    if (!m_connection)
        return;
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
        std::free(event);
    m_shown.clear();
}

QByteArray XWindowWatcher::title(std::uint32_t window)
{
    for (const auto &[name, type] : { std::pair(m_netWmName, m_utf8String),
             std::pair(std::uint32_t(XCB_ATOM_WM_NAME), std::uint32_t(XCB_ATOM_STRING)) }) {
        // The length counts 32-bit units, so at most 4096 bytes of title are read.
        xcb_get_property_cookie_t cookie = xcb_get_property(m_connection, 0, window, name, type, 0, 1024);
        xcb_get_property_reply_t *reply = xcb_get_property_reply(m_connection, cookie, nullptr);
        QByteArray text;
        if (reply)
            text = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                xcb_get_property_value_length(reply));
        std::free(reply);
        if (!text.isEmpty())
            return text;
    }
    return {};
}

std::uint32_t XWindowWatcher::take(const QByteArray &titlePart)
{
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        // The top bit marks events sent by another client: 0x93 becomes 0x13, which is 19,
        // MapNotify.
        const int type = event->response_type & 0x7f;
        std::uint32_t changed = 0;
        if (type == XCB_CREATE_NOTIFY) {
            // Titles are often set or changed after the window is shown.
            const std::uint32_t window = reinterpret_cast<xcb_create_notify_event_t *>(event)->window;
            const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &mask);
        } else if (type == XCB_MAP_NOTIFY) {
            changed = reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
            m_shown.insert(changed);
        } else if (type == XCB_UNMAP_NOTIFY) {
            m_shown.remove(reinterpret_cast<xcb_unmap_notify_event_t *>(event)->window);
        } else if (type == XCB_PROPERTY_NOTIFY) {
            changed = reinterpret_cast<xcb_property_notify_event_t *>(event)->window;
        }
        std::free(event);
        // Map and property events both lead here, so the order of showing and titling doesn't
        // matter. Returning early leaves later events queued for the next call.
        if (changed && m_shown.contains(changed) && title(changed).contains(titlePart))
            return changed;
    }
    return 0;
}

std::uint32_t XWindowWatcher::waitForWindow(const QByteArray &titlePart, int timeoutMs)
{
    if (!m_connection)
        return 0;
    QElapsedTimer timer;
    timer.start();
    xcb_flush(m_connection);
    while (!xcb_connection_has_error(m_connection)) {
        // Runs before the deadline check, so even a timeout of 0 examines the queued events once.
        if (const std::uint32_t window = take(titlePart))
            return window;
        // Each pass waits only for the remainder: with 500 ms allowed and 180 elapsed, poll gets
        // 320.
        const int left = timeoutMs - int(timer.elapsed());
        if (left <= 0)
            return 0;
        pollfd descriptor { xcb_get_file_descriptor(m_connection), POLLIN, 0 };
        poll(&descriptor, 1, left);
    }
    return 0;
}

} // namespace Bench
