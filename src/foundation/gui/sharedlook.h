#pragma once

#include "foundation/gui/sharedrecord.h"

namespace Velto::UIUtil {

// The font, colours, line width and fill style an idea or link is drawn with.
struct LookValues
{
    QFont font;
    QColor fillColor;
    QColor textColor;
    QColor lineColor;
    int lineWidth = 0;
    int fillStyle = 0;

    RecordKey key() const;
};

// Look values held once for every holder of the same: the ideas and links of a map, and their items,
// mostly draw their style's, and a copy apiece cost each 64 bytes.
class SharedLook
{
public:
    explicit SharedLook(const LookValues &values)
        : m_shared(values)
    { }

    const LookValues &values() const { return m_shared->inputs; }
    const LookValues *operator->() const { return &m_shared->inputs; }
    // Holds the values with one of them changed.
    template <class T> void set(T LookValues::*field, const T &value)
    {
        LookValues next = values();
        next.*field = value;
        m_shared = Shared(next);
    }
    bool sharesWith(const SharedLook &other) const { return m_shared.sharesWith(other.m_shared); }

    // The number of different looks held, for tests.
    static int heldCount() { return Shared::heldCount(); }

private:
    struct Record
    {
        using Inputs = LookValues;
        explicit Record(const LookValues &values)
            : inputs(values)
        { }
        LookValues inputs;
    };
    using Shared = SharedRecord<Record>;

    Shared m_shared;
};

} // namespace Velto::UIUtil
