#include "mapview/canvas/nodesignalrelay.h"

namespace Velto::MMView {

// One receiver of the signals of a few senders, with the item each of them reaches. Finding the
// sender of a call walks only these.
class NodeSignalRelay::Port : public QObject
{
public:
    Port() = default;

    int qt_metacall(QMetaObject::Call call, int id, void **args) override
    {
        id = QObject::qt_metacall(call, id, args);
        if (id < 0 || call != QMetaObject::InvokeMetaMethod)
            return id;
        if (id == 0) {
            if (QObject *from = sender())
                deliver(from, senderSignalIndex(), args);
        }
        return id - 1;
    }

    bool full() const { return m_used == sendersPerPort; }
    bool carries(const QObject *sender) const { return find(sender) >= 0; }
    bool carries(const QObject *sender, const CanvasItem *item) const
    {
        const int at = find(sender);
        return at >= 0 && m_entries[at].item == item;
    }

    // Signal index -1: every signal of the sender, over one connection. The port is no moc class,
    // so the calls reach qt_metacall() with the first method index after QObject's.
    void add(QObject *sender, CanvasItem *item, const Table *table)
    {
        Q_ASSERT(!full() && !carries(sender));
        m_entries[m_used++] = { sender, item, table };
        QMetaObject::connect(sender, -1, this, QObject::staticMetaObject.methodCount(), Qt::DirectConnection);
    }
    // Answers whether the sender was carried for the item; a sender found only then is followed.
    bool remove(const QObject *sender, const CanvasItem *item)
    {
        if (!carries(sender, item))
            return false;
        const int at = find(sender);
        QObject *live = m_entries[at].sender;
        drop(at);
        QMetaObject::disconnect(live, -1, this, QObject::staticMetaObject.methodCount());
        return true;
    }

private:
    struct Entry
    {
        QObject *sender;
        CanvasItem *item;
        const Table *table;
    };

    int find(const QObject *sender) const
    {
        for (int i = 0; i < m_used; ++i) {
            if (m_entries[i].sender == sender)
                return i;
        }
        return -1;
    }
    void drop(int at);
    void deliver(QObject *sender, int methodIndex, void **args);

    Entry m_entries[sendersPerPort];
    int m_used = 0;
};

namespace {

// The method indexes any table has calls for. Tables are built on the GUI thread, as signals are
// delivered.
QVector<bool> &calledMethods()
{
    static QVector<bool> called;
    return called;
}

} // namespace

void NodeSignalRelay::Table::addCall(int methodIndex, Call call)
{
    if (methodIndex < 0)
        return;
    if (methodIndex >= m_calls.size())
        m_calls.resize(methodIndex + 1);
    m_calls[methodIndex].append(call);
    QVector<bool> &called = calledMethods();
    if (methodIndex >= called.size())
        called.resize(methodIndex + 1);
    called[methodIndex] = true;
}

bool NodeSignalRelay::Table::anyCalls(int methodIndex)
{
    const QVector<bool> &called = calledMethods();
    return methodIndex >= 0 && methodIndex < called.size() && called.at(methodIndex);
}

const QVector<NodeSignalRelay::Call> &NodeSignalRelay::Table::calls(int methodIndex) const
{
    static const QVector<Call> none;
    return methodIndex >= 0 && methodIndex < m_calls.size() ? m_calls.at(methodIndex) : none;
}

NodeSignalRelay *NodeSignalRelay::instance()
{
    // Lives as long as the program; senders that outlive it would call into a dead object.
    static NodeSignalRelay *relay = new NodeSignalRelay;
    return relay;
}

void NodeSignalRelay::Port::drop(int at)
{
    NodeSignalRelay *relay = instance();
    // A port that was full has room again.
    if (full())
        relay->m_openPorts.append(this);
    m_entries[at] = m_entries[--m_used];
}

void NodeSignalRelay::Port::deliver(QObject *sender, int methodIndex, void **args)
{
    // The connection goes with a destroyed sender; its entry goes here.
    static const int destroyedIndex = QMetaMethod::fromSignal(&QObject::destroyed).methodIndex();
    // Most signals reach no item.
    if (methodIndex != destroyedIndex && !Table::anyCalls(methodIndex))
        return;
    const int at = find(sender);
    if (at < 0)
        return;
    if (methodIndex == destroyedIndex) {
        drop(at);
        return;
    }
    // A slot may detach this item or others, attach others or delete the sender: only this entry is
    // read, and before any call. An item detached by an earlier receiver of the signal has lost its
    // connection, which the toolkit then passes by.
    const Entry entry = m_entries[at];
    for (const Call call : entry.table->calls(methodIndex))
        call(entry.item, args);
}

void NodeSignalRelay::attach(Attachment &attachment, QObject *sender, CanvasItem *item, const Table *table)
{
    if (!sender || !item || !table)
        return;
    if (attachment.port && attachment.sender == sender && attachment.port->carries(sender, item))
        return;
    detach(attachment, item);
    // The last open port, unless it carries the sender already for another item.
    Port *port = m_openPorts.isEmpty() ? nullptr : m_openPorts.last();
    if (!port || port->carries(sender)) {
        port = new Port;
        m_ports.append(port);
        m_openPorts.append(port);
    }
    port->add(sender, item, table);
    if (port->full()) {
        if (m_openPorts.last() == port)
            m_openPorts.removeLast();
        else
            m_openPorts.removeOne(port);
    }
    attachment = { sender, port };
}

void NodeSignalRelay::detach(Attachment &attachment, CanvasItem *item)
{
    if (attachment.port)
        attachment.port->remove(attachment.sender, item);
    attachment = {};
}

int NodeSignalRelay::attachedCount(const QObject *sender) const
{
    int count = 0;
    for (const Port *port : m_ports)
        count += port->carries(sender) ? 1 : 0;
    return count;
}

} // namespace Velto::MMView
