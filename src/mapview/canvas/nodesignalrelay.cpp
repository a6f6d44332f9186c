#include "mapview/canvas/nodesignalrelay.h"

namespace Velto::MMView {

// One receiver of the signals of a few senders. Finding the sender of a call walks only these.
class NodeSignalRelay::Port : public QObject
{
public:
    explicit Port(NodeSignalRelay *relay)
        : m_relay(relay)
    { }

    int qt_metacall(QMetaObject::Call call, int id, void **args) override
    {
        id = QObject::qt_metacall(call, id, args);
        if (id < 0 || call != QMetaObject::InvokeMetaMethod)
            return id;
        if (id == 0) {
            if (QObject *from = sender())
                m_relay->deliver(from, senderSignalIndex(), args);
        }
        return id - 1;
    }

    // Signal index -1: every signal of the sender, over one connection. The port is no moc class,
    // so the calls reach qt_metacall() with the first method index after QObject's.
    void connectSender(QObject *sender)
    {
        QMetaObject::connect(
            sender, -1, this, QObject::staticMetaObject.methodCount(), Qt::DirectConnection);
        ++senders;
    }
    void disconnectSender(QObject *sender)
    {
        QMetaObject::disconnect(sender, -1, this, QObject::staticMetaObject.methodCount());
        --senders;
    }

    int senders = 0;

private:
    NodeSignalRelay *m_relay;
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

NodeSignalRelay::Port *NodeSignalRelay::openPort()
{
    if (m_openPorts.isEmpty())
        m_openPorts.append(new Port(this));
    Port *port = m_openPorts.last();
    if (port->senders + 1 >= sendersPerPort)
        m_openPorts.removeLast();
    return port;
}

void NodeSignalRelay::releasePort(Port *port)
{
    // A port that was full has room again.
    if (port->senders == sendersPerPort - 1)
        m_openPorts.append(port);
}

void NodeSignalRelay::attach(QObject *sender, CanvasItem *item, const Table *table)
{
    if (!sender || !item || !table)
        return;
    m_detachedWhileDelivering.remove(item);
    auto it = m_receivers.find(sender);
    if (it == m_receivers.end()) {
        Port *port = openPort();
        port->connectSender(sender);
        it = m_receivers.insert(sender, Sender());
        it->port = port;
    }
    for (const Receiver &receiver : qAsConst(it->receivers)) {
        if (receiver.item == item)
            return;
    }
    it->receivers.append({ item, table });
}

void NodeSignalRelay::detach(QObject *sender, CanvasItem *item)
{
    auto it = m_receivers.find(sender);
    if (it == m_receivers.end())
        return;
    Receivers &receivers = it->receivers;
    for (int i = 0; i < receivers.size(); ++i) {
        if (receivers.at(i).item == item) {
            receivers.remove(i);
            break;
        }
    }
    if (m_delivering > 0)
        m_detachedWhileDelivering.insert(item);
    if (receivers.isEmpty()) {
        Port *port = it->port;
        m_receivers.erase(it);
        port->disconnectSender(sender);
        releasePort(port);
    }
}

int NodeSignalRelay::attachedCount(const QObject *sender) const
{
    const auto it = m_receivers.constFind(const_cast<QObject *>(sender));
    return it == m_receivers.constEnd() ? 0 : it->receivers.size();
}

void NodeSignalRelay::deliver(QObject *sender, int methodIndex, void **args)
{
    // The connection goes with a destroyed sender; its entry goes here.
    static const int destroyedIndex = QMetaMethod::fromSignal(&QObject::destroyed).methodIndex();
    // Looking the sender up is the costly part on a large map, and most signals reach no item.
    if (methodIndex != destroyedIndex && !Table::anyCalls(methodIndex))
        return;
    const auto it = m_receivers.constFind(sender);
    if (it == m_receivers.constEnd())
        return;
    if (methodIndex == destroyedIndex) {
        Port *port = it->port;
        m_receivers.remove(sender);
        --port->senders;
        releasePort(port);
        return;
    }
    // A slot may detach items, attach others or delete the sender: the delivery runs on a copy.
    const Receivers receivers = it->receivers;
    ++m_delivering;
    for (const Receiver &receiver : receivers) {
        if (m_detachedWhileDelivering.contains(receiver.item))
            continue;
        for (const Call call : receiver.table->calls(methodIndex))
            call(receiver.item, args);
    }
    if (--m_delivering == 0)
        m_detachedWhileDelivering.clear();
}

} // namespace Velto::MMView
