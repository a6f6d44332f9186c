#pragma once

#include <QByteArray>
#include <QVarLengthArray>

#include <cstdint>
#include <memory>
#include <vector>

namespace Velto::Document {

class Node;

// One record of a node's connections; see NodeConnectionSet.
struct NodeConnectionRecord
{
    Node *other;
    quint16 signal;
    quint16 slot;
    // This node is the sender (also for a node connected to itself, which is kept once).
    bool outgoing;

    bool operator==(const NodeConnectionRecord &other_) const
    {
        return other == other_.other && signal == other_.signal && slot == other_.slot
            && outgoing == other_.outgoing;
    }
};

} // namespace Velto::Document

Q_DECLARE_TYPEINFO(Velto::Document::NodeConnectionRecord, Q_PRIMITIVE_TYPE);

namespace Velto::Document {

// The records of the signal connections a node takes part in, kept compactly: a map of many ideas
// holds several hundred thousand of them. A node is always one end of its records, so a record keeps
// the other end, whether this node sends, and the numbers of the two signature texts: 16 bytes. Few
// records are searched in order; many get an open-addressing index, so that a node every idea
// connects to stays linear. Most nodes hold a single record (their parent's relay), which is kept in
// the set itself; only a node of two or more records holds a list apart.
class NodeConnectionSet
{
public:
    using Record = NodeConnectionRecord;

    // A view of the records, valid until the set changes.
    class Records
    {
    public:
        Records(const Record *first, int count)
            : m_first(first)
            , m_count(count)
        { }
        const Record *begin() const { return m_first; }
        const Record *end() const { return m_first + m_count; }
        int size() const { return m_count; }
        bool isEmpty() const { return m_count == 0; }

    private:
        const Record *m_first;
        int m_count;
    };

    NodeConnectionSet() = default;
    NodeConnectionSet(const NodeConnectionSet &) = delete;
    NodeConnectionSet &operator=(const NodeConnectionSet &) = delete;
    ~NodeConnectionSet();

    // The number of a signature text, the same for equal texts; a null text counts as the empty one.
    static quint16 intern(const char *text);
    static const QByteArray &signature(quint16 number);

    bool contains(const Record &record) const;
    // Answers false when the record is already there.
    bool insert(const Record &record);
    // Answers false when the record was not there.
    bool remove(const Record &record);
    int size() const { return records().size(); }
    bool isEmpty() const { return size() == 0; }
    Records records() const;

private:
    // Two records or more, with their index once they are many.
    struct Many
    {
        QVarLengthArray<Record, 1> m_records;
        // Positions in m_records plus one, 0 for a free slot; none while the records are few.
        std::unique_ptr<std::vector<uint32_t>> m_index;

        int find(const Record &record) const;
        bool insert(const Record &record);
        bool remove(const Record &record);
        void rebuildIndex(size_t capacity);
        void indexInsert(uint32_t position);
        // The index slot that holds the record at `position`.
        size_t indexSlotOf(uint32_t position) const;
        void indexErase(size_t slot);
    };
    static uint32_t hashOf(const Record &record);

    // The single record while m_many is null; none while its other end is null too (a stored record
    // always has both ends).
    Record m_one {};
    Many *m_many = nullptr;
};

} // namespace Velto::Document
