#pragma once

#include "mapview/canvas/blockarray.h"

#include <QMetaMethod>
#include <QObject>
#include <QVector>

#include <memory>
#include <type_traits>
#include <vector>

namespace Velto::Document {
class Node;
}

namespace Velto::MMView {

class CanvasItem;

// Carries the change signals of document nodes to the map items that show them. A map of many
// thousand ideas would otherwise hold some forty connections per item, and give every node a
// connection table as long as its class's list of signals. The relay holds no connection at all: it
// hears every signal as the toolkit ends sending it (the toolkit's signal hooks), looks the sender up
// in a flat table of the nodes it carries, and calls the items' slots directly with the signal's own
// arguments, as a connection to every signal of the node would: after the connections of the signal
// itself. A toolkit connection would cost each shown node about two hundred bytes.
//
// Two items of one node (two windows) hear its signals in the order they were attached. An item
// attached while a signal is being sent does not hear that signal; one detached by an earlier
// receiver of it hears nothing more, as the toolkit does with connections made or broken then.
//
// GUI thread only: signals sent on other threads are passed by. An item attaches itself to its node
// and detaches itself before it goes; a node that goes first is forgotten as it goes.
class NodeSignalRelay
{
public:
    using Call = void (*)(CanvasItem *item, void **args);

    // Which slot each signal of a sender class reaches, for one class of item. Built once per class.
    class Table
    {
    public:
        // Signal and slot as member pointers, checked as a connection of the two would be.
        template <auto Signal, auto Slot> Table &add()
        {
            using SignalType = QtPrivate::FunctionPointer<decltype(Signal)>;
            using SlotType = QtPrivate::FunctionPointer<decltype(Slot)>;
            static_assert(int(SignalType::ArgumentCount) >= int(SlotType::ArgumentCount),
                "The slot requires more arguments than the signal provides.");
            static_assert(QtPrivate::CheckCompatibleArguments<typename SignalType::Arguments,
                              typename SlotType::Arguments>::value,
                "Signal and slot arguments are not compatible.");
            static_assert(
                std::is_base_of<CanvasItem, typename SlotType::Object>::value, "The slot must be an item's.");
            addCall(QMetaMethod::fromSignal(Signal).methodIndex(), &invoke<Signal, Slot>);
            return *this;
        }

        // The calls of one signal by its method index; empty when the signal reaches no slot.
        const QVector<Call> &calls(int methodIndex) const;
        // Whether any table, of any class, has calls for the method index: a signal no table names
        // (a node asked for its editors' values on every save) is passed by at once.
        static bool anyCalls(int methodIndex);

    private:
        template <auto Signal, auto Slot> static void invoke(CanvasItem *item, void **args)
        {
            using SignalType = QtPrivate::FunctionPointer<decltype(Signal)>;
            using SlotType = QtPrivate::FunctionPointer<decltype(Slot)>;
            using Args =
                typename QtPrivate::List_Left<typename SignalType::Arguments, SlotType::ArgumentCount>::Value;
            SlotType::template call<Args, void>(Slot, static_cast<typename SlotType::Object *>(item), args);
        }
        void addCall(int methodIndex, Call call);

        QVector<QVector<Call>> m_calls;
    };

    static NodeSignalRelay *instance();

    // What an item holds of its place in the relay: the sender it hears and its entry there.
    struct Attachment
    {
        const Document::Node *sender = nullptr;
        int entry = -1;
        quint32 stamp = 0;
    };

    // The item hears sender's signals as the table says; nothing when it already does. An item
    // attached to another sender is detached from it first.
    void attach(Attachment &attachment, Document::Node *sender, CanvasItem *item, const Table *table);
    // The item hears nothing more from the sender it is attached to. The sender may be gone: it is
    // then only compared, never followed.
    void detach(Attachment &attachment, CanvasItem *item);
    // The number of items attached to sender. For tests.
    int attachedCount(const QObject *sender) const;
    // How many signals so far had their sender looked up among the heard ones. For tests.
    quint64 senderLookups() const { return m_senderLookups; }

private:
    NodeSignalRelay();

    struct Entry
    {
        Document::Node *sender;
        CanvasItem *item;
        const Table *table;
        // When the entry was made, unique among entries: a signal reaches only entries older than it,
        // and an attachment whose entry was reused finds another stamp there.
        quint32 stamp;
        // The sender's next entry in the order of attaching, or the next free entry; -1 for none.
        int next;
    };
    // A signal being sent to carried senders, until the toolkit is done with its connections.
    struct Sending
    {
        const QObject *sender;
        int signalIndex;
        void **args;
        quint32 stamp;
    };

    static void signalBegins(QObject *sender, int signalIndex, void **args);
    static void signalEnds(QObject *sender, int signalIndex);
    static void senderGoes(Document::Node *sender);
    void deliver(const Sending &sending);
    bool onOwnThread() const;

    // The sender's first entry, or -1.
    int firstEntry(const QObject *sender) const;
    int bucketOf(const QObject *sender) const;
    void fileSender(int entry);
    void unfileSender(const QObject *sender);
    void growBuckets();
    void freeEntry(int entry);
    void releaseIfEmpty();

    // In blocks that never move: the entries of a large map are made without copying them again.
    BlockArray<Entry, 9> m_entries;
    int m_freeEntry = -1;
    // Each carried sender's first entry by the sender's address; empty or a power of two in size, at
    // most half full, so a probe always ends on a free bucket.
    std::vector<int> m_buckets;
    int m_senders = 0;
    quint32 m_stamp = 0;
    quint64 m_senderLookups = 0;
    std::vector<Sending> m_sending;
    Qt::HANDLE m_thread;
};

} // namespace Velto::MMView
