#include "mapview/nodesignalrelay.h"


namespace Velto::MMView {

void NodeSignalRelay::Table::addCall(int methodIndex, Call call)
{
    if (methodIndex < 0)
        return;
    if (methodIndex >= m_calls.size())
        m_calls.resize(methodIndex + 1);
    m_calls[methodIndex].append(call);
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

void NodeSignalRelay::attach(QObject *sender, CanvasItem *item, const Table *table)
{
    if (!sender || !item || !table)
        return;
    m_detachedWhileDelivering.remove(item);
    auto it = m_receivers.find(sender);
    if (it == m_receivers.end()) {
        // Signal index -1: every signal of the sender, over one connection. The relay is no moc
        // class, so the calls reach qt_metacall() with the first method index after QObject's.
        QMetaObject::connect(
            sender, -1, this, QObject::staticMetaObject.methodCount(), Qt::DirectConnection);
        it = m_receivers.insert(sender, Receivers());
    }
    for (const Receiver &receiver : qAsConst(it.value())) {
        if (receiver.item == item)
            return;
    }
    it.value().append({ item, table });
}

void NodeSignalRelay::detach(QObject *sender, CanvasItem *item)
{
    auto it = m_receivers.find(sender);
    if (it == m_receivers.end())
        return;
    Receivers &receivers = it.value();
    for (int i = 0; i < receivers.size(); ++i) {
        if (receivers.at(i).item == item) {
            receivers.remove(i);
            break;
        }
    }
    if (m_delivering > 0)
        m_detachedWhileDelivering.insert(item);
    if (receivers.isEmpty()) {
        m_receivers.erase(it);
        QMetaObject::disconnect(sender, -1, this, QObject::staticMetaObject.methodCount());
    }
}

int NodeSignalRelay::attachedCount(const QObject *sender) const
{
    return m_receivers.value(const_cast<QObject *>(sender)).size();
}

int NodeSignalRelay::qt_metacall(QMetaObject::Call call, int id, void **args)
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

void NodeSignalRelay::deliver(QObject *sender, int methodIndex, void **args)
{
    const auto it = m_receivers.constFind(sender);
    if (it == m_receivers.constEnd())
        return;
    // The connection goes with a destroyed sender; its entry goes here.
    static const int destroyedIndex = QMetaMethod::fromSignal(&QObject::destroyed).methodIndex();
    if (methodIndex == destroyedIndex) {
        m_receivers.remove(sender);
        return;
    }
    // A slot may detach items, attach others or delete the sender: the delivery runs on a copy.
    const Receivers receivers = it.value();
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
