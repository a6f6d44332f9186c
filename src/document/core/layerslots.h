#pragma once

#include <QVector>

namespace Velto::Document {

// Values kept once per layer, the first in place and the others in a vector. Most documents have one
// layer, and a vector of its own would cost every node of a large map an allocation. Starts with one
// slot of the default value.
template <class T> class LayerSlots
{
public:
    int size() const { return m_size; }
    const T &at(int layer) const
    {
        Q_ASSERT(layer >= 0 && layer < m_size);
        return layer == 0 ? m_first : m_rest.at(layer - 1);
    }
    T &operator[](int layer)
    {
        Q_ASSERT(layer >= 0 && layer < m_size);
        return layer == 0 ? m_first : m_rest[layer - 1];
    }
    void append(const T &value) { insert(m_size, value); }
    void insert(int before, const T &value)
    {
        Q_ASSERT(before >= 0 && before <= m_size);
        if (before > 0) {
            m_rest.insert(before - 1, value);
        } else {
            if (m_size > 0)
                m_rest.prepend(m_first);
            m_first = value;
        }
        ++m_size;
    }
    void remove(int layer)
    {
        Q_ASSERT(layer >= 0 && layer < m_size);
        if (layer > 0)
            m_rest.remove(layer - 1);
        else
            m_first = m_rest.isEmpty() ? T() : m_rest.takeFirst();
        --m_size;
    }

private:
    T m_first {};
    QVector<T> m_rest;
    int m_size = 1;
};

} // namespace Velto::Document
