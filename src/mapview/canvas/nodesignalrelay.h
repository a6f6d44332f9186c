#pragma once

#include <QMetaMethod>
#include <QObject>
#include <QVector>

#include <type_traits>

namespace Velto::MMView {

class CanvasItem;

// Carries the change signals of document nodes to the map items that show them. A map of many
// thousand ideas would otherwise hold some forty connections per item, and give every node a
// connection table as long as its class's list of signals: one connection per item, made to this
// relay, replaces them all. The relay then calls the items' slots directly, in the order the items
// were attached, with the signal's own arguments, just as a connection of the signal to the slot
// would.
//
// Qt finds the sender of a call by walking the receiver's list of connected senders, so no one
// receiver holds more than a few dozen nodes: the relay spreads the nodes over small ports, and a
// signal costs the same on a map of any size. A port keeps its senders' items itself, and each item
// the port that carries it, so the relay needs no table of all senders. Each item has a connection
// of its own; two items of one node (two windows) sit in different ports, and hear the node's
// signals in the order they were attached, as the toolkit calls connections.
//
// GUI thread only. An item attaches itself to its node and detaches itself before it goes.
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
            static_assert(std::is_base_of<CanvasItem, typename SlotType::Object>::value,
                "The slot must be an item's.");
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
            using Args = typename QtPrivate::List_Left<typename SignalType::Arguments,
                SlotType::ArgumentCount>::Value;
            SlotType::template call<Args, void>(
                Slot, static_cast<typename SlotType::Object *>(item), args);
        }
        void addCall(int methodIndex, Call call);

        QVector<QVector<Call>> m_calls;
    };

    static NodeSignalRelay *instance();

    class Port;
    // What an item holds of its place in the relay: the sender it hears and the port that carries it.
    struct Attachment
    {
        QObject *sender = nullptr;
        Port *port = nullptr;
    };

    // The item hears sender's signals as the table says; nothing when it already does. An item
    // attached to another sender is detached from it first.
    void attach(Attachment &attachment, QObject *sender, CanvasItem *item, const Table *table);
    // The item hears nothing more from the sender it is attached to. The sender may be gone: it is
    // then only compared, never followed.
    void detach(Attachment &attachment, CanvasItem *item);
    // The number of items attached to sender. Looks through every port: for tests.
    int attachedCount(const QObject *sender) const;

    // The most senders one port carries.
    static constexpr int sendersPerPort = 16;

private:
    NodeSignalRelay() = default;

    // Ports with room for another sender; full ones are held by their senders' items.
    QVector<Port *> m_openPorts;
    // Every port made; ports live as long as the relay.
    QVector<Port *> m_ports;
};

} // namespace Velto::MMView
