#pragma once

#include <QByteArray>
#include <QSet>

#include <cstdint>

struct xcb_connection_t;

namespace Bench {

// A client of an X server that sees the top-level windows come and go as a window manager does, so
// that a benchmark can tell from outside when a program shows a window, without help from the program.
class XWindowWatcher
{
public:
    explicit XWindowWatcher(const QByteArray &display);
    ~XWindowWatcher();
    XWindowWatcher(const XWindowWatcher &) = delete;
    XWindowWatcher &operator=(const XWindowWatcher &) = delete;

    bool isConnected() const { return m_connection != nullptr; }

    // Forgets the windows seen so far (those of a program that has ended).
    void reset();

    // Waits for a shown top-level window whose title holds `titlePart`; its id, or 0 after `timeoutMs`.
    std::uint32_t waitForWindow(const QByteArray &titlePart, int timeoutMs);

private:
    QByteArray title(std::uint32_t window);
    std::uint32_t take(const QByteArray &titlePart);

    xcb_connection_t *m_connection = nullptr;
    std::uint32_t m_root = 0;
    std::uint32_t m_netWmName = 0;
    std::uint32_t m_utf8String = 0;
    QSet<std::uint32_t> m_shown;
};

} // namespace Bench
