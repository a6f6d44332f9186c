#pragma once

#include <QVector>

#include <algorithm>

namespace Velto::MMView {

// Walks a list of items whose work begins by waiting on memory of their own (the item, its node),
// as a glide step or frame does for every item of a large map. A few dozen items ahead of the work,
// a loop that does nothing else touches what each will wait on: those waits overlap instead of
// following one another inside the longer steps of the work. touch(item) should read what work(item)
// reads first, through calls that are not inlined away.
template <typename T, typename Touch, typename Work>
void walkOverlapped(const QVector<T> &items, Touch touch, Work work)
{
    constexpr int ahead = 32;
    const int count = items.size();
    for (int i = 0; i < count; i += ahead) {
        const int end = std::min(i + ahead, count);
        for (int j = i; j < end; ++j)
            touch(items.at(j));
        for (int j = i; j < end; ++j)
            work(items.at(j));
    }
}

// For a touch: keeps a value read only to bring its memory in from being optimised away.
template <typename T> inline void keepTouched(const T &value)
{
    asm volatile("" : : "r"(&value) : "memory");
}

} // namespace Velto::MMView
