#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace Velto::Document {

class Node;

// The records of the signal connections a node takes part in, kept compactly: a map of many ideas
// holds several hundred thousand of them. A record is four pointers; the texts are shared copies that
// live as long as the program, so equal texts are equal pointers. Few records are searched in order;
// many get an open-addressing index, so that a node every idea connects to stays linear.
class NodeConnectionSet
{
public:
    struct Record
    {
        Node *sender;
        Node *receiver;
        const QByteArray *signal;
        const QByteArray *slot;

        bool operator==(const Record &other) const
        {
            return sender == other.sender && receiver == other.receiver && signal == other.signal
                && slot == other.slot;
        }
    };

    // The shared copy of a signature text; a null text gives the empty one.
    static const QByteArray *intern(const char *text);

    bool contains(const Record &record) const { return find(record) >= 0; }
    // Answers false when the record is already there.
    bool insert(const Record &record);
    // Answers false when the record was not there.
    bool remove(const Record &record);
    int size() const { return int(m_records.size()); }
    bool isEmpty() const { return m_records.empty(); }
    const std::vector<Record> &records() const { return m_records; }

private:
    static uint32_t hashOf(const Record &record);
    int find(const Record &record) const;
    void rebuildIndex(size_t capacity);
    void indexInsert(uint32_t position);
    // The index slot that holds the record at `position`.
    size_t indexSlotOf(uint32_t position) const;
    void indexErase(size_t slot);

    std::vector<Record> m_records;
    // Positions in m_records plus one, 0 for a free slot; empty while the records are few.
    std::vector<uint32_t> m_index;
};

} // namespace Velto::Document
