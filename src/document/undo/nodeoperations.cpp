#include "document/undo/nodeoperations.h"

#include "document/ideas/ideanode.h"
#include "document/undo/nodeopvisitor.h"
#include "document/undo/operationstack.h"

#include <QCoreApplication>

#include <utility>

namespace Velto::Document {

namespace {

QString opText(const char *text)
{
    return NodeOp::operationText(text);
}

const char idText[] = QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change id");
const char nameText[] = QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change title");
const char stateText[] = QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change state");
const char blockText[] = QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "block signals");
const char addText[] = QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "add node");
const char deleteText[] = QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "delete node");
const char coordsText[] = QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "set all coordinates");
const char connectText[] = QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "connect node signals");
const char disconnectText[] = QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "disconnect node signals");

} // namespace

NodeIdOp::NodeIdOp(Node *node, const QUuid &id)
    : NodeOp(node, opText(idText))
    , m_id(id)
{ }

void NodeIdOp::redo_p(Node *node)
{
    const QUuid previous = node->id();
    node->setId_p(m_id);
    m_id = previous;
}

QString NodeIdOp::className() const
{
    return QStringLiteral("NodeIdOp");
}

QString NodeIdOp::text() const
{
    return opText(idText);
}

void NodeIdOp::dispatch(NodeOpVisitor &visitor)
{
    visitor.handle(this);
}

NodeNameOp::NodeNameOp(Node *node, const QString &title)
    : NodeOp(node)
    , m_title(title)
{ }

void NodeNameOp::redo_p(Node *node)
{
    const QString previous = node->title();
    node->setTitle_p(m_title);
    m_title = previous;
}

QString NodeNameOp::className() const
{
    return QStringLiteral("NodeNameOp");
}

QString NodeNameOp::text() const
{
    return opText(nameText);
}

void NodeNameOp::dispatch(NodeOpVisitor &visitor)
{
    visitor.handle(this);
}

NodeStateOp::NodeStateOp(Node *node, int state)
    : NodeOp(node)
    , m_state(state)
{ }

void NodeStateOp::redo_p(Node *node)
{
    const int previous = node->state();
    node->setState_p(m_state);
    m_state = previous;
}

QString NodeStateOp::className() const
{
    return QStringLiteral("NodeStateOp");
}

QString NodeStateOp::text() const
{
    return opText(stateText);
}

void NodeStateOp::dispatch(NodeOpVisitor &visitor)
{
    visitor.handle(this);
}

NodeBlockSignalsOp::NodeBlockSignalsOp(Node *node, bool on, int hint, bool wholeSubtree)
    : NodeOp(node, opText(blockText))
    , m_on(on)
    , m_hint(hint)
    , m_wholeSubtree(wholeSubtree)
{ }

void NodeBlockSignalsOp::redo_p(Node *node)
{
    if (!m_wholeSubtree) {
        const bool previous = node->signalsAreBlocked();
        node->setBlockSignals_p(m_on, m_hint);
        m_on = previous;
        return;
    }
    // The tree is walked afresh each time: an undo may have made new objects for the same nodes.
    m_switched.clear();
    QVector<Node *> pending { node };
    while (!pending.isEmpty()) {
        Node *each = pending.takeLast();
        if (each->signalsAreBlocked() != m_on) {
            m_switched.append(each);
            each->setBlockSignals_p(m_on, m_hint);
        }
        const QVector<Node *> children = each->childNodes();
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            pending.append(*it);
    }
}

void NodeBlockSignalsOp::undo_p(Node *node)
{
    if (!m_wholeSubtree) {
        redo_p(node);
        return;
    }
    for (auto it = m_switched.crbegin(); it != m_switched.crend(); ++it) {
        if (Node *each = it->data())
            each->setBlockSignals_p(!m_on, m_hint);
    }
}

QString NodeBlockSignalsOp::className() const
{
    return QStringLiteral("NodeBlockSignalsOp");
}

QString NodeBlockSignalsOp::text() const
{
    return opText(blockText);
}

void NodeBlockSignalsOp::dispatch(NodeOpVisitor &visitor)
{
    visitor.handle(this);
}

NodeCreateChildOp::NodeCreateChildOp(Node *parent, int typeCode, const QUuid &childId)
    : NodeOp(parent)
    , m_childId(childId)
    , m_typeCode(typeCode)
{ }

NodeCreateChildOp::~NodeCreateChildOp()
{
    qDeleteAll(m_keptOps);
}

void NodeCreateChildOp::redo_p(Node *node)
{
    node->createChild_p(m_typeCode, m_childId, m_slot);
    // Given back once: the next undo keeps what the child holds then.
    const NodeOpVector kept = std::exchange(m_keptOps, NodeOpVector());
    for (NodeOp *op : kept)
        op->redo();
    qDeleteAll(kept);
}

void NodeCreateChildOp::undo_p(Node *node)
{
    Node *child = findNode(m_childId);
    if (!child)
        return;
    qDeleteAll(m_keptOps);
    m_keptOps.clear();
    child->appendUnrecordedOps(m_keptOps);
    node->removeChild_p(child);
}

QString NodeCreateChildOp::className() const
{
    return QStringLiteral("NodeCreateChildOp");
}

QString NodeCreateChildOp::text() const
{
    return opText(addText);
}

void NodeCreateChildOp::dispatch(NodeOpVisitor &visitor)
{
    visitor.handle(this);
}

NodeDeleteChildOp::NodeDeleteChildOp(Node *parent, const QUuid &childId)
    : NodeOp(parent, opText(deleteText))
    , m_childId(childId)
{ }

NodeDeleteChildOp::~NodeDeleteChildOp()
{
    qDeleteAll(m_rebuildOps);
}

void NodeDeleteChildOp::redo_p(Node *node)
{
    Node *child = findNode(m_childId);
    if (!child)
        return;
    qDeleteAll(m_rebuildOps);
    m_rebuildOps.clear();
    child->appendRebuildOps(m_rebuildOps);
    // Made again by the undo where it stands now.
    if (auto *create
        = m_rebuildOps.isEmpty() ? nullptr : dynamic_cast<NodeCreateChildOp *>(m_rebuildOps.first()))
        create->setSlot(node->childPosition(child));
    node->removeChild_p(child);
}

void NodeDeleteChildOp::undo_p(Node *node)
{
    for (NodeOp *op : qAsConst(m_rebuildOps))
        op->redo();
    // The rebuilt child finishes itself (an idea finds its shape again) without the parent going over
    // all its other children.
    if (Node *child = node->childById(m_childId))
        child->postLoad();
    node->postLoad();
}

QString NodeDeleteChildOp::className() const
{
    return QStringLiteral("NodeDeleteChildOp");
}

QString NodeDeleteChildOp::text() const
{
    return opText(deleteText);
}

void NodeDeleteChildOp::dispatch(NodeOpVisitor &visitor)
{
    visitor.handle(this);
}

NodeSetAllCoordsOp::NodeSetAllCoordsOp(Node *node, int layer, PositionList positions, const QRectF &rect)
    : NodeOp(node, opText(coordsText))
    , m_layer(layer)
    , m_positions(std::move(positions))
    , m_rect(rect)
{ }

void NodeSetAllCoordsOp::redo_p(Node *node)
{
    // The values to swap back are those of the listed ideas, swapped in place in the list: reading
    // every child into a new list would sort it again on each step of a glide. What the nodes do in
    // answer (the canvas growing around a moved idea) is applied, not recorded: this command keeps
    // every value it changes, so that it stays one command that merges with the next of its kind.
    const QPointer<VeltoUtil::OperationStack> stack = node->opStack();
    if (stack)
        stack->setRunning(stack->running() + 1);
    node->exchangeChildPositions(m_layer, m_positions, m_rect);
    if (stack)
        stack->setRunning(stack->running() - 1);
}

bool NodeSetAllCoordsOp::mergeWith(const QUndoCommand *other)
{
    // The values kept here are those from before the first of the two, which is what undo needs;
    // redo reads the later values back from the node when it swaps. An idea only the later one moved
    // was where the later one found it before the first too.
    const auto *op = dynamic_cast<const NodeSetAllCoordsOp *>(other);
    // On another layer the later values are no undo of these: the two stay apart.
    if (!op || op->nodeId() != nodeId() || op->m_layer != m_layer)
        return false;
    const PositionList &later = op->m_positions;
    // The steps of one glide share their list of ids: nothing to compare then.
    if (later.ids.isSharedWith(m_positions.ids) || later.ids == m_positions.ids)
        return true;
    // Both lists are in id order: one walk adds the ideas only the later one moved.
    PositionList merged;
    merged.ids.reserve(m_positions.ids.size() + later.ids.size());
    merged.values.reserve(m_positions.ids.size() + later.ids.size());
    int i = 0;
    int j = 0;
    const int count = qMin(m_positions.ids.size(), m_positions.values.size());
    const int laterCount = qMin(later.ids.size(), later.values.size());
    while (i < count || j < laterCount) {
        if (j == laterCount || (i < count && m_positions.ids.at(i) < later.ids.at(j))) {
            merged.ids.append(m_positions.ids.at(i));
            merged.values.append(m_positions.values.at(i++));
        } else if (i == count || later.ids.at(j) < m_positions.ids.at(i)) {
            merged.ids.append(later.ids.at(j));
            merged.values.append(later.values.at(j++));
        } else {
            merged.ids.append(m_positions.ids.at(i));
            merged.values.append(m_positions.values.at(i++));
            ++j;
        }
    }
    m_positions = std::move(merged);
    return true;
}

QString NodeSetAllCoordsOp::className() const
{
    return QStringLiteral("NodeSetAllCoordsOp");
}

QString NodeSetAllCoordsOp::text() const
{
    return opText(coordsText);
}

void NodeSetAllCoordsOp::dispatch(NodeOpVisitor &visitor)
{
    visitor.handle(this);
}

NodeConnectionOp::NodeConnectionOp(
    Node *node, Node *sender, const char *signal, Node *receiver, const char *slot, const QString &text)
    : NodeOp(node, text)
    , m_senderId(sender ? sender->id() : QUuid())
    , m_signal(signal ? QString::fromLatin1(signal) : QString())
    , m_receiverId(receiver ? receiver->id() : QUuid())
    , m_slot(slot ? QString::fromLatin1(slot) : QString())
{ }

void NodeConnectionOp::apply(Node *node, bool connect)
{
    Node *sender = m_senderId.isNull() ? nullptr : findNode(m_senderId);
    Node *receiver = m_receiverId.isNull() ? nullptr : findNode(m_receiverId);
    const QByteArray signal = m_signal.toLatin1();
    const QByteArray slot = m_slot.toLatin1();
    if (connect)
        node->connect_p(sender, signal.constData(), receiver, slot.constData());
    else
        node->disconnect_p(sender, signal.constData(), receiver, slot.constData());
}

NodeConnectToOp::NodeConnectToOp(
    Node *node, Node *sender, const char *signal, Node *receiver, const char *slot)
    : NodeConnectionOp(node, sender, signal, receiver, slot, opText(connectText))
{ }

void NodeConnectToOp::redo_p(Node *node)
{
    apply(node, true);
}

void NodeConnectToOp::undo_p(Node *node)
{
    // Disconnects only a connection this operation could have made.
    const bool bothFound
        = !senderId().isNull() && !receiverId().isNull() && findNode(senderId()) && findNode(receiverId());
    if (bothFound)
        apply(node, false);
}

QString NodeConnectToOp::className() const
{
    return QStringLiteral("NodeConnectToOp");
}

QString NodeConnectToOp::text() const
{
    return opText(connectText);
}

void NodeConnectToOp::dispatch(NodeOpVisitor &visitor)
{
    visitor.handle(this);
}

NodeDisconnectFromOp::NodeDisconnectFromOp(
    Node *node, Node *sender, const char *signal, Node *receiver, const char *slot)
    : NodeConnectionOp(node, sender, signal, receiver, slot, opText(disconnectText))
{ }

void NodeDisconnectFromOp::redo_p(Node *node)
{
    apply(node, false);
}

void NodeDisconnectFromOp::undo_p(Node *node)
{
    apply(node, true);
}

QString NodeDisconnectFromOp::className() const
{
    return QStringLiteral("NodeDisconnectFromOp");
}

QString NodeDisconnectFromOp::text() const
{
    return opText(disconnectText);
}

void NodeDisconnectFromOp::dispatch(NodeOpVisitor &visitor)
{
    visitor.handle(this);
}

} // namespace Velto::Document
