#pragma once

#include <Qt>

namespace Velto::UIUtil {

// A scoped override cursor, typically the wait cursor around a long operation: pushed on construction,
// popped on destruction, so every way out of the operation restores the cursor. Handles nest.
class MouseCursorHandle
{
public:
    explicit MouseCursorHandle(Qt::CursorShape shape = Qt::WaitCursor);
    virtual ~MouseCursorHandle();
    MouseCursorHandle(const MouseCursorHandle &) = delete;
    MouseCursorHandle &operator=(const MouseCursorHandle &) = delete;
};

} // namespace Velto::UIUtil
