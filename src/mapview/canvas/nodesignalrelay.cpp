#include "mapview/canvas/nodesignalrelay.h"

#include "document/core/node.h"

#include <QHash>
#include <QThread>
#include <QVarLengthArray>

#include <algorithm>

namespace Velto::MMView {

namespace {

// The method indexes any table has calls for. Tables are built on the GUI thread, as signals are
// delivered.
QVector<bool> &calledMethods()
{
    // Never destroyed: the toolkit's hooks ask it for signals sent while the program's statics go.
    static auto *called = new QVector<bool>;
    return *called;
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

namespace {

// The toolkit's hooks around the sending of every signal; not in its public headers, stable through
// Qt 5.
using SignalBegin = void (*)(QObject *sender, int signalIndex, void **args);
using SignalEnd = void (*)(QObject *sender, int signalIndex);
struct SignalHooks
{
    SignalBegin signalBegins;
    void (*slotBegins)(QObject *receiver, int methodIndex, void **args);
    SignalEnd signalEnds;
    void (*slotEnds)(QObject *receiver, int methodIndex);
};

} // namespace

} // namespace Velto::MMView

// The toolkit's own names.
struct QSignalSpyCallbackSet;
Q_CORE_EXPORT void qt_register_signal_spy_callbacks(QSignalSpyCallbackSet *callbacks);

namespace Velto::MMView {

namespace {

// What the relay needs of a class: the method index of each signal by its index among the signals
// of the class and its bases, as the hooks give it (each class lists its signals before its other
// methods), and whether its objects are document nodes, the only senders items hear.
struct ClassSignals
{
    QVector<int> methods;
    bool node = false;

    int methodIndex(int signalIndex) const
    {
        return signalIndex >= 0 && signalIndex < methods.size() ? methods.at(signalIndex) : -1;
    }
};

const ClassSignals &classSignals(const QMetaObject *meta)
{
    // By class; the last class asked for is kept at hand, as most signals in a row come from objects
    // of one class. Never destroyed, as the table above. The hash keeps each value in a node of its
    // own, so the one at hand stays where it is as classes are added; classes take turns often (an
    // idea's change, then its document's), and a copy cost each turn.
    static auto *byClass = new QHash<const QMetaObject *, ClassSignals>;
    static const QMetaObject *lastMeta = nullptr;
    static const ClassSignals *last = nullptr;
    if (meta != lastMeta || !last) {
        auto found = byClass->constFind(meta);
        if (found == byClass->constEnd()) {
            QVector<const QMetaObject *> chain;
            for (const QMetaObject *m = meta; m; m = m->superClass())
                chain.prepend(m);
            ClassSignals made;
            for (const QMetaObject *m : qAsConst(chain)) {
                for (int i = m->methodOffset(); i < m->methodCount(); ++i) {
                    if (m->method(i).methodType() == QMetaMethod::Signal)
                        made.methods.append(i);
                }
            }
            made.node = meta->inherits(&Document::Node::staticMetaObject);
            found = byClass->insert(meta, made);
        }
        lastMeta = meta;
        last = &found.value();
    }
    return *last;
}

uint senderHash(const QObject *sender)
{
    // Objects lie at least 16 bytes apart. The high half of the product mixes every bit of the
    // address: its low bits depend on the address's low bits alone, and nodes made one after another
    // lie a fixed stride apart, which left half the buckets unused and long runs to probe (each probe
    // a miss in the entries) as a paste attached thousands of items.
    const quint64 bits = quint64(quintptr(sender) >> 4);
    return uint((bits * 0x9E3779B97F4A7C15ull) >> 32);
}

} // namespace

NodeSignalRelay::NodeSignalRelay()
    : m_thread(QThread::currentThreadId())
{
    static SignalHooks hooks { &NodeSignalRelay::signalBegins, nullptr, &NodeSignalRelay::signalEnds,
        nullptr };
    qt_register_signal_spy_callbacks(reinterpret_cast<QSignalSpyCallbackSet *>(&hooks));
    Document::Node::setRelayForget(&NodeSignalRelay::senderGoes);
}

NodeSignalRelay *NodeSignalRelay::instance()
{
    // Lives as long as the program: the hooks stay set.
    static NodeSignalRelay *relay = new NodeSignalRelay;
    return relay;
}

bool NodeSignalRelay::onOwnThread() const
{
    return QThread::currentThreadId() == m_thread;
}

void NodeSignalRelay::signalBegins(QObject *sender, int signalIndex, void **args)
{
    NodeSignalRelay *relay = instance();
    if (!relay->onOwnThread() || relay->m_senders == 0)
        return;
    // Most signals reach no item: passed by before the sender is looked up. Only nodes are heard, and
    // a node knows whether an item hears it, which spares the look-up for the many that none does (a
    // large paste's new nodes until their items are made, the nodes of a map being read).
    const ClassSignals &known = classSignals(sender->metaObject());
    if (!known.node || !Table::anyCalls(known.methodIndex(signalIndex))
        || !static_cast<const Document::Node *>(sender)->isHeardByRelay())
        return;
    ++relay->m_senderLookups;
    if (relay->firstEntry(sender) < 0)
        return;
    relay->m_sending.push_back({ sender, signalIndex, args, relay->m_stamp });
}

void NodeSignalRelay::signalEnds(QObject *sender, int signalIndex)
{
    NodeSignalRelay *relay = instance();
    if (!relay->onOwnThread() || relay->m_sending.empty())
        return;
    // The toolkit skips the end of a signal whose sender its slots deleted: such a sending, left above
    // this one, goes with it.
    for (auto it = relay->m_sending.end(); it != relay->m_sending.begin();) {
        --it;
        if (it->sender == sender && it->signalIndex == signalIndex) {
            const Sending sending = *it;
            relay->m_sending.erase(it, relay->m_sending.end());
            relay->deliver(sending);
            return;
        }
    }
}

void NodeSignalRelay::deliver(const Sending &sending)
{
    // The sender's entries that were there when the signal began, in the order of attaching. A slot may
    // detach this item or others, attach others or delete the sender: each entry is checked again
    // before its call and read before it.
    QVarLengthArray<QPair<int, quint32>, 4> reached;
    for (int at = firstEntry(sending.sender); at >= 0; at = m_entries[at].next) {
        if (int(m_entries[at].stamp - sending.stamp) <= 0)
            reached.append({ at, m_entries[at].stamp });
    }
    const int methodIndex = classSignals(sending.sender->metaObject()).methodIndex(sending.signalIndex);
    for (const auto &[at, stamp] : reached) {
        if (at >= m_entries.size() || m_entries[at].stamp != stamp || m_entries[at].sender != sending.sender)
            continue;
        const Entry entry = m_entries[at];
        for (const Call call : entry.table->calls(methodIndex))
            call(entry.item, sending.args);
    }
}

int NodeSignalRelay::bucketOf(const QObject *sender) const
{
    const int mask = int(m_buckets.size()) - 1;
    int bucket = int(senderHash(sender)) & mask;
    while (m_buckets[bucket] >= 0 && m_entries[m_buckets[bucket]].sender != sender)
        bucket = (bucket + 1) & mask;
    return bucket;
}

int NodeSignalRelay::firstEntry(const QObject *sender) const
{
    return m_buckets.empty() || !sender ? -1 : m_buckets[bucketOf(sender)];
}

void NodeSignalRelay::growBuckets()
{
    std::vector<int> old(std::max<size_t>(16, m_buckets.size() * 2), -1);
    old.swap(m_buckets);
    for (const int entry : old) {
        if (entry >= 0)
            m_buckets[bucketOf(m_entries[entry].sender)] = entry;
    }
}

void NodeSignalRelay::fileSender(int entry)
{
    if (2 * (m_senders + 1) > int(m_buckets.size()))
        growBuckets();
    m_buckets[bucketOf(m_entries[entry].sender)] = entry;
    ++m_senders;
}

void NodeSignalRelay::unfileSender(const QObject *sender)
{
    // Linear probing: the later members of the run move up so that every probe still finds its key.
    const int mask = int(m_buckets.size()) - 1;
    int hole = bucketOf(sender);
    if (m_buckets[hole] < 0)
        return;
    m_buckets[hole] = -1;
    --m_senders;
    for (int at = (hole + 1) & mask; m_buckets[at] >= 0; at = (at + 1) & mask) {
        const int home = int(senderHash(m_entries[m_buckets[at]].sender)) & mask;
        // The entry stays when its home lies cyclically in (hole, at].
        const bool stays = hole <= at ? (home > hole && home <= at) : (home > hole || home <= at);
        if (stays)
            continue;
        m_buckets[hole] = m_buckets[at];
        m_buckets[at] = -1;
        hole = at;
    }
}

void NodeSignalRelay::releaseIfEmpty()
{
    // With no sender left (a large map closed) the tables give their room back.
    if (m_senders == 0) {
        std::vector<int>().swap(m_buckets);
        m_entries.clear();
        m_freeEntry = -1;
    }
}

void NodeSignalRelay::freeEntry(int entry)
{
    m_entries[entry] = { nullptr, nullptr, nullptr, 0, m_freeEntry };
    m_freeEntry = entry;
}

void NodeSignalRelay::attach(
    Attachment &attachment, Document::Node *sender, CanvasItem *item, const Table *table)
{
    if (!sender || !item || !table)
        return;
    if (attachment.sender == sender && attachment.entry >= 0 && attachment.entry < m_entries.size()
        && m_entries[attachment.entry].stamp == attachment.stamp
        && m_entries[attachment.entry].sender == sender && m_entries[attachment.entry].item == item)
        return;
    detach(attachment, item);
    int entry = m_freeEntry;
    if (entry >= 0) {
        m_freeEntry = m_entries[entry].next;
    } else {
        entry = m_entries.size();
        m_entries.append({});
    }
    const quint32 stamp = ++m_stamp;
    m_entries[entry] = { sender, item, table, stamp, -1 };
    const int first = firstEntry(sender);
    if (first < 0) {
        fileSender(entry);
    } else {
        int last = first;
        while (m_entries[last].next >= 0)
            last = m_entries[last].next;
        m_entries[last].next = entry;
    }
    sender->noteRelayListener(true);
    attachment = { sender, entry, stamp };
}

void NodeSignalRelay::detach(Attachment &attachment, CanvasItem *item)
{
    const Attachment held = attachment;
    attachment = {};
    if (held.entry < 0 || held.entry >= m_entries.size())
        return;
    const Entry entry = m_entries[held.entry];
    if (entry.stamp != held.stamp || entry.sender != held.sender || entry.item != item)
        return;
    Document::Node *sender = entry.sender;
    const int first = firstEntry(sender);
    if (first != held.entry) {
        int before = first;
        while (before >= 0 && m_entries[before].next != held.entry)
            before = m_entries[before].next;
        if (before >= 0)
            m_entries[before].next = entry.next;
    } else if (entry.next >= 0) {
        m_buckets[bucketOf(sender)] = entry.next;
    } else {
        unfileSender(sender);
    }
    freeEntry(held.entry);
    releaseIfEmpty();
    sender->noteRelayListener(false);
}

void NodeSignalRelay::senderGoes(Document::Node *sender)
{
    // Only nodes that items hear come here, and items hear nodes of the GUI thread: a node that goes
    // elsewhere must still leave no entry that a later node at its address would find.
    NodeSignalRelay *relay = instance();
    int at = relay->firstEntry(sender);
    if (at < 0)
        return;
    relay->unfileSender(sender);
    while (at >= 0) {
        const int next = relay->m_entries[at].next;
        relay->freeEntry(at);
        at = next;
    }
    relay->releaseIfEmpty();
    // Its signals still being sent reach no one; the toolkit does not end them.
    auto &sending = relay->m_sending;
    sending.erase(std::remove_if(sending.begin(), sending.end(),
                      [sender](const Sending &s) { return s.sender == sender; }),
        sending.end());
}

int NodeSignalRelay::attachedCount(const QObject *sender) const
{
    int count = 0;
    for (int at = firstEntry(sender); at >= 0; at = m_entries[at].next)
        ++count;
    return count;
}

} // namespace Velto::MMView
