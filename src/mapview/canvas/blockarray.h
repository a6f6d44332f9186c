#pragma once

#include <memory>
#include <vector>

namespace Velto::MMView {

// An array of values in blocks that never move: it grows without copying what it holds, and a map of
// many thousand items fills one without the doubled room and the copy of a vector's growth. Values
// past the end are default values.
template <class T, int BlockBits = 10> class BlockArray
{
public:
    T &operator[](int at) { return m_blocks[at >> BlockBits][at & (BlockSize - 1)]; }
    const T &operator[](int at) const { return m_blocks[at >> BlockBits][at & (BlockSize - 1)]; }
    int size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }

    void append(const T &value)
    {
        if ((m_size >> BlockBits) == int(m_blocks.size()))
            m_blocks.push_back(std::make_unique<T[]>(BlockSize));
        (*this)[m_size++] = value;
    }
    void removeLast() { (*this)[--m_size] = T(); }
    // Gives the blocks back.
    void clear()
    {
        std::vector<std::unique_ptr<T[]>>().swap(m_blocks);
        m_size = 0;
    }

private:
    static constexpr int BlockSize = 1 << BlockBits;
    std::vector<std::unique_ptr<T[]>> m_blocks;
    int m_size = 0;
};

} // namespace Velto::MMView
