#pragma once

#include "document/core/uuidtable.h"

#include <QPair>
#include <QUuid>
#include <QVector>

#include <initializer_list>

namespace Velto::Document {

// The pairs a read collects: the id an element carried in the data and the id of the node that
// received the element. Nodes never keep the ids of the data, so every reference read from the data
// is translated through this list once the whole tree is there. The pairs keep their reading order;
// an index by read id makes each translation one lookup, however many nodes were read.
class IdPairList
{
public:
    using Pair = QPair<QUuid, QUuid>;
    using const_iterator = QVector<Pair>::const_iterator;

    IdPairList() = default;
    IdPairList(std::initializer_list<Pair> pairs)
    {
        for (const Pair &pair : pairs)
            append(pair);
    }

    // Appends the pair; a read id that is already listed keeps translating to its first node.
    void append(const QUuid &readId, const QUuid &nodeId);
    void append(const Pair &pair) { append(pair.first, pair.second); }
    bool contains(const QUuid &readId) const { return m_index.contains(readId); }
    // The id of the node that received the element with `id`; `id` itself when no pair has it.
    QUuid translated(const QUuid &id) const;
    // Translates in place; answers whether the id changed.
    bool translate(QUuid &id) const;

    int size() const { return m_pairs.size(); }
    // How many different read ids the pairs name.
    int distinctReadIds() const { return m_index.size(); }
    bool isEmpty() const { return m_pairs.isEmpty(); }
    const Pair &at(int i) const { return m_pairs.at(i); }
    const_iterator begin() const { return m_pairs.cbegin(); }
    const_iterator end() const { return m_pairs.cend(); }
    // Room for `count` pairs in all.
    void reserve(int count)
    {
        m_pairs.reserve(count);
        m_index.reserve(count);
    }
    // Drops the pairs after the first `count`, as a read that is rolled back must.
    void truncate(int count);

private:
    QVector<Pair> m_pairs;
    UuidTable<QUuid> m_index;
};

} // namespace Velto::Document
