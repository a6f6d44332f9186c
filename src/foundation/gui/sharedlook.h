#pragma once

#include <QColor>
#include <QFont>

#include <atomic>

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
};

// Look values held once for every holder of the same: the ideas and links of a map, and their items,
// mostly draw their style's, and a copy apiece cost each 64 bytes. Values are the same only when they
// are to the bit (QColor and QFont compare some loosely), a font by its shared data and resolve mask.
// Holders may live on any thread.
class SharedLook
{
public:
    explicit SharedLook(const LookValues &values);
    SharedLook(const SharedLook &other);
    SharedLook &operator=(const SharedLook &other);
    ~SharedLook();

    const LookValues &values() const { return m_record->values; }
    const LookValues *operator->() const { return &m_record->values; }
    // Holds the values with one of them changed.
    template <class T> void set(T LookValues::*field, const T &value)
    {
        LookValues next = values();
        next.*field = value;
        *this = SharedLook(next);
    }
    bool sharesWith(const SharedLook &other) const { return m_record == other.m_record; }

    // The number of different looks held, for tests.
    static int heldCount();

private:
    struct Record
    {
        LookValues values;
        mutable std::atomic<int> holders { 0 };
    };
    static const Record *hold(const LookValues &values);
    static void release(const Record *record);

    const Record *m_record;
};

} // namespace Velto::UIUtil
