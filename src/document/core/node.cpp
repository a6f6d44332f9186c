#include "document/core/node.h"

#include "document/core/blobnode.h"
#include "document/core/canvasnode.h"
#include "document/core/doc.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/core/nodeactor.h"
#include "document/core/nodevectoriterator.h"
#include "document/core/rootnode.h"
#include "document/core/shapenode.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/styles/documentsettings.h"
#include "document/undo/nodeoperations.h"
#include "document/undo/operationhandle.h"
#include "document/undo/opstackcontainer.h"
#include "document/undo/undostack.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QMetaMethod>
#include <QMetaObject>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>

namespace Velto::Document {

namespace {

// The method index of a SIGNAL() or SLOT() text in a class; -1 when the class has no such method.
int nodeConnectMethodIndex(const QMetaObject *meta, const char *text)
{
    if (text[0] == 0)
        return -1;
    const QByteArray normalized = QMetaObject::normalizedSignature(text + 1);
    if (text[0] == '2')
        return meta->indexOfSignal(normalized.constData());
    if (text[0] == '1')
        return meta->indexOfSlot(normalized.constData());
    return -1;
}

// A kind of connection: the two classes and the numbers of the two texts.
struct ConnectionKind
{
    const QMetaObject *sender;
    const QMetaObject *receiver;
    quint16 signal;
    quint16 slot;

    bool operator==(const ConnectionKind &other) const
    {
        return sender == other.sender && receiver == other.receiver && signal == other.signal
            && slot == other.slot;
    }
};

uint qHash(const ConnectionKind &kind, uint seed = 0)
{
    return ::qHash(quintptr(kind.sender), seed) ^ ::qHash(quintptr(kind.receiver), seed + 1)
        ^ ::qHash(uint(kind.signal) << 16 | kind.slot, seed + 2);
}

struct ConnectionEnds
{
    int signalIndex;
    int slotIndex;
    bool usable;
};

// The indexes of a connection's two ends, or false when Qt's own lookup by name must decide (and warn).
// The answer is kept per kind: the lookup by name walks every method of the class's hierarchy, and a
// read document makes thousands of connections of a handful of kinds.
bool nodeConnectIndexes(QObject *sender, const char *signal, quint16 signalNumber, QObject *receiver,
    const char *slot, quint16 slotNumber, int &signalIndex, int &slotIndex)
{
    if (signal[0] != '2')
        return false;
    thread_local QHash<ConnectionKind, ConnectionEnds> known;
    const ConnectionKind kind { sender->metaObject(), receiver->metaObject(), signalNumber, slotNumber };
    auto found = known.constFind(kind);
    if (found == known.constEnd()) {
        ConnectionEnds ends { nodeConnectMethodIndex(kind.sender, signal),
            nodeConnectMethodIndex(kind.receiver, slot), false };
        ends.usable = ends.signalIndex >= 0 && ends.slotIndex >= 0
            && QMetaObject::checkConnectArgs(
                kind.sender->method(ends.signalIndex), kind.receiver->method(ends.slotIndex));
        found = known.insert(kind, ends);
    }
    signalIndex = found->signalIndex;
    slotIndex = found->slotIndex;
    return found->usable;
}

// The most rounds clearSelection() takes, in case a child refuses to be deselected.
constexpr int maxClearSelectionRounds = 100000;

// The canvas that holds the rectangle of a node's ideas: its first canvas child.
CanvasNode *firstCanvasChild(const Node *node)
{
    NodeVectorIterator it = node->childIterator();
    for (bool found = it.first(Node::CanvasNodeType); found; found = it.next(Node::CanvasNodeType)) {
        Node *child = it.current();
        if (child && child->state() != Node::Deleted)
            return asCanvasNode(child);
    }
    return nullptr;
}

} // namespace

NodeConnection::NodeConnection(Node *sender_, const char *signal_, Node *receiver_, const char *slot_)
    : sender(sender_)
    , signal(NodeConnectionSet::signature(NodeConnectionSet::intern(signal_)))
    , receiver(receiver_)
    , slot(NodeConnectionSet::signature(NodeConnectionSet::intern(slot_)))
    , senderKey(quintptr(sender_))
    , receiverKey(quintptr(receiver_))
{ }

uint qHash(const NodeConnection &connection, uint seed)
{
    return ::qHash(connection.senderKey, seed) ^ ::qHash(connection.receiverKey, seed + 1)
        ^ ::qHash(connection.signal, seed + 2) ^ ::qHash(connection.slot, seed + 3);
}

Node::Node(const QUuid &id)
    : IDItem(id)
{ }

Node::Family &Node::family()
{
    if (!m_family)
        m_family = std::make_unique<Family>();
    return *m_family;
}

const Node::Family &Node::noFamily()
{
    static const Family none;
    return none;
}

std::atomic<quint64> Node::s_keptRevision { 1 };
std::atomic<quint64> Node::s_destroyedNodes { 0 };
void (*Node::s_relayForget)(Node *node) = nullptr;

const NodePtrVector &Node::childrenKept(bool (*keep)(const Node *))
{
    Family &own = family();
    const quint64 revision = s_keptRevision.load(std::memory_order_relaxed);
    if (own.keptBy != keep || own.keptRevision != revision) {
        own.kept.clear();
        for (const NodePtr &child : qAsConst(own.children)) {
            if (child && keep(child.data()))
                own.kept.append(child);
        }
        own.keptBy = keep;
        own.keptRevision = revision;
    }
    return own.kept;
}

Node::~Node()
{
    if (kin().selection) {
        const NodePtrVector selected = kin().selection->selectedChildren;
        for (const NodePtr &child : selected) {
            if (child)
                child->setSelected(false);
        }
    }
    // Each child takes itself out of the index as it goes.
    const NodePtrVector children = kin().children;
    for (const NodePtr &child : children)
        delete child.data();
    if (Node *parent = m_parent.data()) {
        parent->removeSelectedChild(this);
        parent->family().childMap.remove(id(), this);
        noteFollowingChanged();
    }
    // The partners forget the records of this node, so that their lists do not grow with every node
    // that ever connected to them, and stop relaying to it.
    for (const NodeConnectionSet::Record &record : m_connections.records()) {
        if (record.other && record.other != this) {
            record.other->m_connections.remove({ this, record.signal, record.slot, !record.outgoing });
            if (record.other->m_changeRelay == this)
                record.other->m_changeRelay = nullptr;
        }
    }
    unschedule();
    if (m_relayListeners > 0 && s_relayForget)
        s_relayForget(this);
    s_destroyedNodes.fetch_add(1, std::memory_order_relaxed);
}

void Node::noteRelayListener(bool added)
{
    if (!added) {
        if (m_relayListeners > 0)
            --m_relayListeners;
        return;
    }
    ++m_relayListeners;
    // As the first connection of any signal would.
    m_hasSignalListeners = true;
    m_announcingUnheard = false;
}

void Node::setRelayForget(void (*forget)(Node *node))
{
    s_relayForget = forget;
}

Node *Node::makeNode(int code, const QUuid &id)
{
    switch (code) {
    case NodeType:
        return new Node(id);
    case RootNodeType:
        return new RootNode(id);
    case LayeredNodeType:
        return new LayeredNode(id);
    case CanvasNodeType:
        return new CanvasNode(id);
    case BlobNodeType:
        return new BlobNode(id);
    case ShapeNodeType:
        return new ShapeNode(id);
    case LinkNodeType:
        return new LinkNode(id);
    default:
        // The nine idea kinds; a bare drawable node or idea code makes nothing.
        if (const int subtype = IdeaNode::subtypeOf(code))
            return new IdeaNode(subtype, id);
        return nullptr;
    }
}

int Node::type() const
{
    return NodeType;
}

QString Node::title() const
{
    return m_title;
}

void Node::setTitle(const QString &title)
{
    if (title == this->title())
        return;
    pushOp(new NodeNameOp(this, title));
}

void Node::setId(const QUuid &id)
{
    if (id == this->id())
        return;
    pushOp(new NodeIdOp(this, id));
}

void Node::setBlockSignals(bool on, int hint)
{
    if (signalsBlocked() == on)
        return;
    pushOp(new NodeBlockSignalsOp(this, on, hint));
}

void Node::setTitle_p(const QString &title)
{
    if (title == m_title)
        return;
    m_previousTitle = m_title;
    m_title = title;
    if (m_state == Live) {
        emit titleChanged(this->title());
        emit titleChanged(id(), this->title());
        emitNodeChanged(TitleChanged);
    }
}

void Node::setId_p(const QUuid &id)
{
    if (id == this->id())
        return;
    setUuid(id);
    if (id == this->id() && m_state == Live) {
        emit idChanged(id);
        emitNodeChanged(IdChanged);
    }
}

void Node::setUuid(const QUuid &id)
{
    Node *parent = m_parent.data();
    if (!parent || id == uuid())
        return;
    const QUuid old = uuid();
    const bool wasIndexed = parent->family().childMap.remove(old, this);
    IDItem::setUuid(id);
    if (wasIndexed) {
        // A sibling that shared the old id (as read from a damaged file) stays reachable by it.
        for (int i = 0; parent->kin().childIdsShared && i < parent->kin().children.size(); ++i) {
            Node *sibling = parent->kin().children.at(i).data();
            if (sibling && sibling->uuid() == old) {
                parent->family().childMap.insert(old, sibling);
                break;
            }
        }
    }
    parent->noteChildIdTaken(id, this);
    parent->family().childMap.insert(id, this);
    noteFollowingChanged();
}

void Node::exchangeChildPositions(int layer, PositionList &positions, QRectF &rect)
{
    // The direct setters: the operation that calls this keeps the values it swaps itself, so that
    // its steps stay one command that can merge with the next. The positions are stored first and
    // announced together: a glide moves every idea of the map many times a second. Each is swapped
    // where it stands in the list, with one look-up of its idea.
    const QRectF previousRect = canvasRect(layer);
    QVector<IdeaNode *> moved;
    const auto place = [&](Node *child, const UIUtil::Vec2D &position) {
        IdeaNode *idea = child && child->m_state != Deleted ? IdeaNode::toIdeaNode(child) : nullptr;
        if (idea && idea->storePosition_p(layer, position) && !idea->signalsBlocked())
            moved.append(idea);
    };
    const int count = qMin(positions.ids.size(), positions.values.size());
    const QUuid *ids = positions.ids.constData();
    if (!kin().childIdsShared) {
        const QVector<Node *> *children = nullptr;
        const QVector<int> *walk = nullptr;
        childrenToPlace(positions.ids, children, walk);
        UIUtil::Vec2D *values = positions.values.data();
        for (const int i : *walk) {
            if (i >= count)
                continue;
            Node *child = children->at(i);
            IdeaNode *idea = child && child->m_state != Deleted ? IdeaNode::toIdeaNode(child) : nullptr;
            if (!idea)
                continue;
            const UIUtil::Vec2D previous = idea->xy(layer);
            place(idea, values[i]);
            values[i] = previous;
        }
    } else {
        // Children that share an id (a damaged file) each take the position listed for it; the one
        // filed under the id gives its position back.
        QVector<UIUtil::Vec2D> previous = positions.values;
        for (int i = 0; i < count; ++i) {
            if (const IdeaNode *idea = IdeaNode::toIdeaNode(childById(ids[i])))
                previous[i] = idea->xy(layer);
        }
        for (const NodePtr &child : qAsConst(kin().children)) {
            if (!child)
                continue;
            const QUuid *at = std::lower_bound(ids, ids + count, child->id());
            if (at != ids + count && *at == child->id())
                place(child.data(), positions.values.at(int(at - ids)));
        }
        positions.values = std::move(previous);
    }
    if (!moved.isEmpty()) {
        IdeaNode::announceMovedTogether(this, layer, moved);
        emit childrenMoved(layer, moved);
    }
    if (CanvasNode *canvas = firstCanvasChild(this))
        canvas->setRect_p(layer, rect);
    rect = previousRect;
    if (m_state == Live)
        emitNodeChanged(PositionsChanged);
}

void Node::childrenToPlace(
    const QVector<QUuid> &ids, const QVector<Node *> *&children, const QVector<int> *&walk)
{
    // The steps of a glide hand over the same list of ids each time: its children are looked up once.
    Family &own = family();
    const quint64 revision = s_keptRevision.load(std::memory_order_relaxed);
    if (own.placedRevision != revision || !own.placedIds.isSharedWith(ids)) {
        // Looked up in a pass of their own: each look-up waits on memory the next does not need, so
        // the waits overlap instead of following the stores one by one.
        own.placedIds = ids;
        own.placedRevision = revision;
        own.placedChildren.resize(ids.size());
        for (int i = 0; i < ids.size(); ++i)
            own.placedChildren[i] = indexedChild(ids.at(i));
        // Visited in the order of their memory: the ids come in their own order, which scatters the
        // visits over the whole document's memory.
        own.placedWalk.resize(ids.size());
        std::iota(own.placedWalk.begin(), own.placedWalk.end(), 0);
        const QVector<Node *> &placed = own.placedChildren;
        std::sort(own.placedWalk.begin(), own.placedWalk.end(),
            [&placed](int a, int b) { return std::less<>()(placed.at(a), placed.at(b)); });
    }
    children = &own.placedChildren;
    walk = &own.placedWalk;
}

void Node::replaceInTitle(const QString &before, const QString &after)
{
    QString text = m_title;
    text.replace(before, after, Qt::CaseSensitive);
    setTitle(text);
}

void Node::replaceChild(Node *old, Node *replacement)
{
    if (!old || old == replacement)
        return;
    if (Selection *selection = kin().selection.get()) {
        const int selectedSlot = selection->positions.value(old, -1);
        if (selectedSlot >= 0 && selection->selectedChildren.at(selectedSlot).data() == old) {
            selection->selectedChildren[selectedSlot] = replacement;
            selection->positions.remove(old);
            if (replacement)
                selection->positions.insert(replacement, selectedSlot);
        }
    }
    forEachChild([&](Node *child) { child->replaceChild(old, replacement); });
    // The replacement is found there by a scan: its own slot number belongs to its own parent.
    const int childSlot = childPosition(old);
    if (childSlot >= 0) {
        if (replacement && replacement->type() == NodeType)
            ++family().plainChildrenEver;
        family().children[childSlot] = replacement;
        noteFollowingChanged();
        family().orderFollowers.removeAll(old);
        noteOrderFollower(replacement);
    }
}

void Node::setParent(Node *parent)
{
    if (Node *old = m_parent.data()) {
        old->removeSelectedChild(this);
        m_selected = false;
        old->detachChild(this);
    }
    // Only m_parent ties a node to its parent, never QObject's parent: Qt files a QObject child in a
    // list it searches from the front on every removal, so taking back the children of a large paste,
    // last first, cost the square of their number, and each change sent a child event through the
    // application. A node's children are deleted with it from its own list (~Node).
    m_parent = parent;
}

void Node::detachChild(Node *child)
{
    const int slot = childPosition(child);
    if (slot >= 0)
        family().children[slot] = nullptr;
    noteFollowingChanged();
    family().childMap.remove(child->id(), child);
    family().wiringChildren.removeAll(child);
    if (!kin().orderFollowers.isEmpty())
        family().orderFollowers.removeAll(child);
    if (m_state == Live)
        emitNodeChanged(ChildRemoved);
}

void Node::wireSiblings()
{
    Node *parent = m_parent.data();
    if (!parent)
        return;
    // Only the children that react to siblings are visited, so wiring a new child costs nothing per
    // sibling in the usual case.
    if (wiresToSiblings()) {
        const QVector<Node *> others = siblings();
        for (Node *sibling : others)
            wireToSibling(sibling);
    }
    const QVector<NodePtr> wiring = parent->kin().wiringChildren;
    for (const NodePtr &sibling : wiring) {
        if (sibling && sibling.data() != this && sibling->state() != Deleted)
            sibling->wireToSibling(this);
    }
}

void Node::wireToSibling(Node *)
{ }

bool Node::wiresToSiblings() const
{
    return false;
}

bool Node::followsSiblingOrder() const
{
    return false;
}

void Node::noteOrderFollower(Node *child)
{
    if (!child)
        return;
    const bool kept = kin().orderFollowers.contains(child);
    const bool follows = child->followsSiblingOrder() && childPosition(child) >= 0;
    if (follows && !kept)
        family().orderFollowers.append(child);
    else if (!follows && kept)
        family().orderFollowers.removeAll(child);
}

bool Node::reservedQuery() const
{
    return false;
}

void Node::makePathsRelative(const QString &folder)
{
    forEachChild([&](Node *child) { child->makePathsRelative(folder); });
}

void Node::postLoad()
{ }

VeltoUtil::OperationStack *Node::opStack() const
{
    DocLib::Doc *doc = document();
    // The document object through its meta-object first: the cross-cast below searches the whole
    // class graph, and a read asks this for nearly every node it makes.
    if (auto *object = qobject_cast<DocumentObj *>(doc))
        return object->opStack();
    auto *container = dynamic_cast<OpMan::OpStackContainer *>(doc);
    return container ? container->opStack() : nullptr;
}

namespace {

Node::OpRoute routeOn(const VeltoUtil::OperationStack *stack)
{
    if (stack && !stack->isBusy())
        return Node::OpRoute::Record;
    return stack && stack->dropsJoinedEdits() ? Node::OpRoute::Drop : Node::OpRoute::Apply;
}

} // namespace

Node::OpRoute Node::opRoute() const
{
    return routeOn(opStack());
}

void Node::pushOp(NodeOp *op, bool)
{
    if (!op)
        return;
    // Not recorded: applied at once and deleted, whatever the caller asked for, so nothing leaks.
    std::unique_ptr<NodeOp> owned(op);
    // The stack is found once: the search climbs to the document through every ancestor.
    VeltoUtil::OperationStack *stack = opStack();
    switch (routeOn(stack)) {
    case OpRoute::Record:
        stack->push(owned.release());
        break;
    case OpRoute::Apply:
        owned->redo();
        break;
    case OpRoute::Drop:
        break;
    }
}

void Node::beginMacro(const QString &text)
{
    VeltoUtil::OperationStack *stack = opStack();
    if (stack && !stack->isBusy())
        stack->beginMacro(text);
}

void Node::endMacro()
{
    VeltoUtil::OperationStack *stack = opStack();
    if (stack && !stack->isBusy())
        stack->endMacro();
}

VeltoUtil::OperationHandle Node::operationHandle(const QString &text)
{
    VeltoUtil::OperationStack *stack = opStack();
    if (stack && !stack->isBusy())
        return stack->createOperationHandle(text, false);
    return VeltoUtil::OperationHandle();
}

void Node::appendRebuildOps(NodeOpVector &ops)
{
    Node *parent = m_parent.data();
    if (!parent)
        return;
    ops.append(new NodeCreateChildOp(parent, type(), id()));
    ops.append(new NodeIdOp(this, id()));
    ops.append(new NodeStateOp(this, m_state));
    ops.append(new NodeNameOp(this, title()));
    forEachChild([&](Node *child) { child->appendRebuildOps(ops); });
}

void Node::appendUnrecordedOps(NodeOpVector &)
{ }

void Node::accept(NodeActor &actor)
{
    actor.visitNode(this);
}

void Node::acceptMutable(NodeActor &actor)
{
    actor.visitMutableNode(this);
}

void Node::setSelected(bool on)
{
    if (on == m_selected)
        return;
    m_selected = on;
    if (Node *parent = m_parent.data()) {
        if (on)
            parent->addSelectedChild(this);
        else
            parent->removeSelectedChild(this);
        if (parent->kin().selectedAtOnce) {
            if (!signalsBlocked())
                parent->kin().selectedAtOnce->append(this);
            if (!m_selectionHeard)
                return;
        }
    }
    emit isSelectedChanged(id(), m_selected);
}

void Node::addSelectedChild(Node *node)
{
    if (!node)
        return;
    if (!kin().selection)
        family().selection = std::make_unique<Selection>();
    Selection &selection = *kin().selection;
    const int existing = selection.positions.value(node, -1);
    if (existing >= 0 && selection.selectedChildren.at(existing).data() == node)
        return;
    int slot;
    if (selection.freePositions.empty()) {
        slot = selection.selectedChildren.size();
        selection.selectedChildren.append(node);
    } else {
        slot = *selection.freePositions.begin();
        selection.freePositions.erase(selection.freePositions.begin());
        selection.selectedChildren[slot] = node;
    }
    selection.positions.insert(node, slot);
    ++family().selectedCount;
    if (!kin().selectedAtOnce)
        tellSelectionChanged();
}

void Node::removeSelectedChild(Node *node)
{
    if (!kin().selection)
        return;
    Selection &selection = *kin().selection;
    const int slot = selection.positions.value(node, -1);
    if (slot < 0)
        return;
    selection.positions.remove(node);
    if (selection.selectedChildren.at(slot).data() != node && selection.selectedChildren.at(slot))
        return;
    selection.selectedChildren[slot] = nullptr;
    selection.freePositions.insert(slot);
    --family().selectedCount;
    if (!kin().selectedAtOnce)
        tellSelectionChanged();
}

void Node::tellSelectionChanged()
{
    if (kin().selectionBursts > 0)
        family().selectionChangedInBurst = true;
    else
        emit selectionChanged();
}

Node::SelectionBurst::SelectionBurst(Node *parent)
    : m_parent(parent)
{
    if (parent)
        ++parent->family().selectionBursts;
}

Node::SelectionBurst::~SelectionBurst()
{
    Node *parent = m_parent.data();
    if (!parent || --parent->family().selectionBursts > 0 || !parent->kin().selectionChangedInBurst)
        return;
    parent->family().selectionChangedInBurst = false;
    emit parent->selectionChanged();
}

void Node::clearSelection()
{
    if (kin().selectedCount == 0 || !kin().selection)
        return;
    Selection &selection = *kin().selection;
    // Restored afterwards, so that a node whose signals were blocked on purpose stays blocked.
    const bool wasBlocked = blockSignals(true);
    int position = 0;
    for (int round = 0; round < maxClearSelectionRounds && kin().selectedCount != 0; ++round) {
        while (position < selection.selectedChildren.size() && !selection.selectedChildren.at(position))
            ++position;
        if (position >= selection.selectedChildren.size())
            break;
        Node *child = selection.selectedChildren.at(position).data();
        child->setSelected(false);
        // A child that stays selected is not asked again.
        if (selection.selectedChildren.at(position).data() == child)
            ++position;
    }
    if (kin().selectedCount != 0) {
        for (int i = 0; i < selection.selectedChildren.size(); ++i) {
            if (selection.selectedChildren.at(i)) {
                selection.selectedChildren[i] = nullptr;
                selection.freePositions.insert(i);
            }
        }
        selection.positions.clear();
    }
    family().selectedCount = 0;
    blockSignals(wasBlocked);
    emit selectionChanged();
}

void Node::selectChildrenAtOnce(const QVector<Node *> &children)
{
    if (children.isEmpty())
        return;
    NodePtrVector changed;
    changed.reserve(children.size());
    // Room for them all at once: a paste selects tens of thousands of new children here.
    if (!kin().selection)
        family().selection = std::make_unique<Selection>();
    Selection &selection = *kin().selection;
    selection.positions.reserve(selection.positions.size() + children.size());
    selection.selectedChildren.reserve(selection.selectedChildren.size() + children.size());
    NodePtrVector *const outer = kin().selectedAtOnce;
    family().selectedAtOnce = &changed;
    for (Node *child : children) {
        if (child && child->m_parent.data() == this)
            child->setSelected(true);
    }
    family().selectedAtOnce = outer;
    if (changed.isEmpty())
        return;
    emit childrenSelected(changed);
    emit selectionChanged();
}

void Node::selectChildren(const QVector<QUuid> &ids, bool clearFirst)
{
    const bool wasBlocked = blockSignals(true);
    if (clearFirst)
        clearSelection();
    for (const QUuid &id : ids) {
        if (Node *node = findNode(id))
            node->setSelected(true);
    }
    blockSignals(wasBlocked);
    emit selectionChanged();
}

void Node::onStateChanged(int oldState, int newState)
{
    if (newState != oldState && newState == Live)
        emitNodeChanged(announceAllChanged(AllChangedHint));
}

int Node::announceAllChanged(int aspects)
{
    // connectNotify hears of no connection to every signal at once; such a connection shows as a
    // connection of any one signal. The map view's relay is no connection and is counted apart.
    static const QMetaMethod anySignal = QMetaMethod::fromSignal(&Node::stateChanged);
    const bool outer = m_announcingUnheard;
    m_announcingUnheard = !m_hasSignalListeners && !isSignalHeard(anySignal);
    const int flags = emitAllChanged(aspects);
    m_announcingUnheard = outer;
    return flags;
}

int Node::emitAllChanged(int aspects)
{
    // A hint of positions or relations alone (a whole map laid out) leaves the titles as they were, and
    // each title announced makes its view fit the shape to the text again.
    if (!(aspects & (TitleChanged | AllChangedHint)))
        return 0;
    if (hasSignalListeners()) {
        emit titleChanged(title());
        emit titleChanged(id(), title());
    }
    return TitleChanged;
}

void Node::connectNotify(const QMetaMethod &signal)
{
    m_hasSignalListeners = true;
    m_announcingUnheard = false;
    // A connection to every signal at once (the map's relay) names no signal and does not count.
    static const QMetaMethod selectedSignal = QMetaMethod::fromSignal(&Node::isSelectedChanged);
    if (signal == selectedSignal)
        m_selectionHeard = true;
    QObject::connectNotify(signal);
}

void Node::fetchSettings(Node *)
{ }

void Node::remapIds(const IdPairList &idPairs)
{
    forEachChild([&](Node *child) {
        if (child->m_state != Deleted)
            child->remapIds(idPairs);
    });
}

void Node::connectTo(Node *sender, const char *signal, Node *receiver, const char *slot)
{
    pushOp(new NodeConnectToOp(this, sender, signal, receiver, slot));
}

void Node::disconnectFrom(Node *sender, const char *signal, Node *receiver, const char *slot)
{
    pushOp(new NodeDisconnectFromOp(this, sender, signal, receiver, slot));
}

bool Node::hasConnectionRecord(Node *sender, quint16 signal, Node *receiver, quint16 slot)
{
    return sender->m_connections.contains({ receiver, signal, slot, true })
        || receiver->m_connections.contains({ sender, signal, slot, sender == receiver });
}

void Node::storeConnectionRecord(Node *sender, quint16 signal, Node *receiver, quint16 slot, bool on)
{
    // A node connected to itself keeps the record once, as the sender.
    const NodeConnectionSet::Record atSender { receiver, signal, slot, true };
    const NodeConnectionSet::Record atReceiver { sender, signal, slot, sender == receiver };
    if (on) {
        sender->m_connections.insert(atSender);
        receiver->m_connections.insert(atReceiver);
    } else {
        sender->m_connections.remove(atSender);
        receiver->m_connections.remove(atReceiver);
    }
}

QList<NodeConnection> Node::connections() const
{
    QList<NodeConnection> result;
    result.reserve(m_connections.size());
    for (const NodeConnectionSet::Record &record : m_connections.records()) {
        Node *self = const_cast<Node *>(this);
        Node *sender = record.outgoing ? self : record.other;
        Node *receiver = record.outgoing ? record.other : self;
        NodeConnection connection;
        connection.sender = sender;
        connection.signal = NodeConnectionSet::signature(record.signal);
        connection.receiver = receiver;
        connection.slot = NodeConnectionSet::signature(record.slot);
        connection.senderKey = quintptr(sender);
        connection.receiverKey = quintptr(receiver);
        result.append(connection);
    }
    return result;
}

void Node::addIdeaCanvas(Node *canvas)
{
    if (!canvas)
        return;
    for (const NodePtr &entry : qAsConst(kin().ideaCanvases)) {
        if (entry.data() == canvas)
            return;
    }
    // A destroyed canvas leaves a null entry; the new one takes its place.
    removeIdeaCanvas(nullptr);
    family().ideaCanvases.append(canvas);
}

void Node::removeIdeaCanvas(Node *canvas)
{
    if (!m_family)
        return;
    NodePtrVector &canvases = m_family->ideaCanvases;
    canvases.erase(std::remove_if(canvases.begin(), canvases.end(),
                       [canvas](const NodePtr &entry) { return entry.data() == canvas; }),
        canvases.end());
}

void Node::connect_p(Node *sender, const char *signal, Node *receiver, const char *slot)
{
    if (!sender || !signal || !receiver || !slot)
        return;
    const quint16 signalNumber = NodeConnectionSet::intern(signal);
    const quint16 slotNumber = NodeConnectionSet::intern(slot);
    if (hasConnectionRecord(sender, signalNumber, receiver, slotNumber))
        return;
    int signalIndex = -1;
    int slotIndex = -1;
    if (nodeConnectIndexes(
            sender, signal, signalNumber, receiver, slot, slotNumber, signalIndex, slotIndex)) {
        // A node relays to one node without a connection; a second relay target is rare enough to
        // take a connection.
        if (isChangeRelay(signalIndex, slotIndex) && sender != receiver && !sender->m_changeRelay)
            sender->m_changeRelay = receiver;
        else
            QMetaObject::connect(sender, signalIndex, receiver, slotIndex, Qt::UniqueConnection);
    } else {
        QObject::connect(sender, signal, receiver, slot, Qt::UniqueConnection);
    }
    storeConnectionRecord(sender, signalNumber, receiver, slotNumber, true);
}

void Node::disconnect_p(Node *sender, const char *signal, Node *receiver, const char *slot)
{
    // A record always has both ends.
    if (!sender || !receiver) {
        // Without both ends Qt would disconnect far more than this one connection, or warn.
        return;
    }
    const quint16 signalNumber = NodeConnectionSet::intern(signal);
    const quint16 slotNumber = NodeConnectionSet::intern(slot);
    storeConnectionRecord(sender, signalNumber, receiver, slotNumber, false);
    if (!signal || !slot)
        return;
    int signalIndex = -1;
    int slotIndex = -1;
    if (nodeConnectIndexes(
            sender, signal, signalNumber, receiver, slot, slotNumber, signalIndex, slotIndex)) {
        if (isChangeRelay(signalIndex, slotIndex) && sender->m_changeRelay == receiver)
            sender->m_changeRelay = nullptr;
        else
            QMetaObject::disconnect(sender, signalIndex, receiver, slotIndex);
    } else {
        QObject::disconnect(sender, signal, receiver, slot);
    }
}

bool Node::isChangeRelay(int signalIndex, int slotIndex)
{
    static const int changedSignal = staticMetaObject.indexOfSignal("nodeChanged(int)");
    static const int relaySlot = staticMetaObject.indexOfSlot("handleNodeChanged(int)");
    return signalIndex == changedSignal && slotIndex == relaySlot;
}

void Node::reserveChildren(int count)
{
    if (count <= 0)
        return;
    family().children.reserve(family().children.size() + count);
    family().childMap.reserve(family().childMap.size() + count);
}

void Node::start(QObject *owner)
{
    schedule(2, owner);
    forEachChild([&](Node *child) { child->start(owner); });
}

void Node::stop()
{
    forEachChild([&](Node *child) { child->stop(); });
    unschedule();
}

void Node::animate(double elapsedMs)
{
    forEachChild([&](Node *child) { child->animate(elapsedMs); });
}

void Node::noteChildIdTaken(const QUuid &id, const Node *child)
{
    const Node *holder = indexedChild(id);
    if (holder && holder != child)
        family().childIdsShared = true;
}

Node *Node::indexedChild(const QUuid &id) const
{
    return kin().childMap.value(id);
}

Node *Node::childById(const QUuid &id) const
{
    Node *child = indexedChild(id);
    return child && child->m_state != Deleted ? child : nullptr;
}

Node *Node::findNode(const QUuid &id) const
{
    if (Node *child = childById(id))
        return child;
    for (const NodePtr &child : kin().children) {
        if (!child)
            continue;
        if (Node *found = child->findNode(id))
            return found;
    }
    return nullptr;
}

Node *Node::findNodeIn(const Node *start, const QUuid &id)
{
    return start ? start->findNode(id) : nullptr;
}

Node *Node::findChild(const QString &title, int code, bool exact) const
{
    // The kind is checked before the title: under a document node of many ideas, the look-ups of a
    // skeleton node by name (resources, canvas) pass thousands of children that are of another kind.
    if (exact && code == NodeType && kin().plainChildrenEver == 0)
        return nullptr;
    for (const NodePtr &child : kin().children) {
        if (!child || child->m_state == Deleted)
            continue;
        if ((exact ? child->type() == code : child->isOfClass(code)) && child->title() == title)
            return child;
    }
    return nullptr;
}

bool Node::hasChild(const QString &title, int code) const
{
    return findChild(title, code, false);
}

Node *Node::findDescendant(const QString &title, int code, bool exact) const
{
    if (Node *found = findChild(title, code, exact))
        return found;
    for (const NodePtr &child : kin().children) {
        if (!child)
            continue;
        if (Node *found = child->findDescendant(title, code, exact))
            return found;
    }
    return nullptr;
}

Node *Node::findInAncestors(const QString &title, int code, bool exact) const
{
    for (const Node *ancestor = m_parent; ancestor; ancestor = ancestor->m_parent) {
        if (Node *found = ancestor->findChild(title, code, exact))
            return found;
    }
    return nullptr;
}

Node *Node::siblingById(const QUuid &id) const
{
    return m_parent ? m_parent->childById(id) : nullptr;
}

Node *Node::siblingByTitle(const QString &title, int code) const
{
    return m_parent ? m_parent->findChild(title, code, false) : nullptr;
}

QVector<Node *> Node::siblings() const
{
    QVector<Node *> result;
    if (!m_parent)
        return result;
    for (const NodePtr &child : m_parent->kin().children) {
        if (child && child->id() != id() && child->m_state != Deleted)
            result.append(child);
    }
    return result;
}

QVector<Node *> Node::childNodes() const
{
    QVector<Node *> result;
    result.reserve(kin().children.size());
    for (const NodePtr &child : kin().children) {
        if (child)
            result.append(child);
    }
    return result;
}

QVector<Node *> Node::childrenOfType(int code) const
{
    QVector<Node *> result;
    for (const NodePtr &child : kin().children) {
        if (child && child->isOfClass(code))
            result.append(child);
    }
    return result;
}

QVector<Node *> Node::descendantsOfType(int code) const
{
    QVector<Node *> result;
    for (const NodePtr &child : kin().children) {
        if (!child || child->m_state == Deleted)
            continue;
        if (child->isOfClass(code))
            result.append(child);
        result += child->descendantsOfType(code);
    }
    return result;
}

int Node::countDescendantsOfType(int code) const
{
    int count = 0;
    for (const NodePtr &child : kin().children) {
        if (!child || child->m_state == Deleted)
            continue;
        if (child->isOfClass(code))
            ++count;
        count += child->countDescendantsOfType(code);
    }
    return count;
}

int Node::childPosition(const Node *child) const
{
    if (!child)
        return -1;
    const int slot = child->m_slotInParent;
    if (child->m_parent.data() == this && slot >= 0 && slot < kin().children.size()
        && kin().children.at(slot).data() == child)
        return slot;
    // Not where it was registered: a node replaced into this list, or none of its children.
    for (int i = 0; i < kin().children.size(); ++i) {
        if (kin().children.at(i).data() == child)
            return i;
    }
    return -1;
}

NodeVectorIterator Node::childIterator() const
{
    return NodeVectorIterator(kin().children);
}

NodeVectorIterator Node::selectedChildIterator() const
{
    return NodeVectorIterator(kin().selection ? kin().selection->selectedChildren : NodePtrVector());
}

Node *Node::firstSelectedChild() const
{
    if (!kin().selection)
        return nullptr;
    for (const NodePtr &child : kin().selection->selectedChildren) {
        if (child)
            return child;
    }
    return nullptr;
}

Node *Node::root() const
{
    for (const Node *node = this; node; node = node->m_parent) {
        if (node->type() == RootNodeType)
            return const_cast<Node *>(node);
    }
    return nullptr;
}

DocLib::Doc *Node::document() const
{
    // Only setDocument stores it, and the guard is cleared as soon as the Doc part is gone: no cast
    // through the meta-object is needed, and every recorded operation asks this.
    if (QObject *document = m_document.data())
        return static_cast<DocLib::Doc *>(document);
    return m_parent ? m_parent->document() : nullptr;
}

void Node::setDocument(DocLib::Doc *document)
{
    m_document = document;
}

DocumentObj *Node::documentObj() const
{
    return qobject_cast<DocumentObj *>(document());
}

DocumentSettings *Node::documentSettings() const
{
    DocumentObj *doc = documentObj();
    return doc ? doc->documentSettings().data() : nullptr;
}

Node *Node::documentNode() const
{
    const Node *top = root();
    return top ? top->findChild(QStringLiteral("document"), LayeredNodeType, true) : nullptr;
}

QString Node::typeName() const
{
    return typeName(type());
}

QString Node::typeName(int type)
{
    switch (type) {
    case NodeType:
    case RootNodeType:
    case LayeredNodeType:
    case LayeredNodeChildType:
        return QStringLiteral("Node");
    case CanvasNodeType:
        return QStringLiteral("Canvas");
    case BlobNodeType:
        return QStringLiteral("Blob");
    case ShapeNodeType:
        return QStringLiteral("Shape");
    case DrawableNodeType:
        return QStringLiteral("Drawable");
    case IdeaNodeType:
        return QStringLiteral("Idea");
    case LinkNodeType:
        return QStringLiteral("Link");
    case 4873:
        return QStringLiteral("Text");
    case 2825:
        return QStringLiteral("Hyperlink");
    case 8969:
        return QStringLiteral("TOC");
    case 17161:
        return QStringLiteral("Bibliography");
    case 33545:
        return QStringLiteral("Reference");
    case 66313:
        return QStringLiteral("Table");
    case 131849:
        return QStringLiteral("LOT");
    case 262921:
        return QStringLiteral("Image");
    case 525065:
        return QStringLiteral("LOI");
    default:
        return QStringLiteral("Unknown");
    }
}

PositionMap Node::childPositions(int layer) const
{
    PositionMap positions;
    for (const NodePtr &child : kin().children) {
        const IdeaNode *idea = child && child->m_state != Deleted ? IdeaNode::toIdeaNode(child) : nullptr;
        if (idea)
            positions.insert(idea->id(), idea->xy(layer));
    }
    return positions;
}

QRectF Node::canvasRect(int layer) const
{
    const CanvasNode *canvas = firstCanvasChild(this);
    return canvas ? canvas->rect(layer) : QRectF();
}

void Node::createChild(int code, const QUuid &id)
{
    pushOp(new NodeCreateChildOp(this, code, id));
}

Node *Node::createPlainChild()
{
    const QUuid id = QUuid::createUuid();
    createChild(NodeType, id);
    return findNode(id);
}

Node *Node::createChild_p(int code, const QUuid &id, int slot)
{
    Node *child = makeNode(code, id);
    if (!child) {
        qWarning("Node::createChild_p(): unknown node type %d", code);
        return nullptr;
    }
    if (child->type() == NodeType)
        ++family().plainChildrenEver;
    // A removed child leaves its place empty: an undone deletion puts it back there, so that the
    // children (and the saved file) keep their order.
    if (slot >= 0 && slot < kin().children.size() && !kin().children.at(slot)) {
        child->m_slotInParent = slot;
        family().children[slot] = child;
    } else {
        child->m_slotInParent = kin().children.size();
        family().children.append(child);
    }
    noteFollowingChanged();
    noteChildIdTaken(child->id(), child);
    family().childMap.insert(child->id(), child);
    child->setParent(this);
    if (child->wiresToSiblings())
        family().wiringChildren.append(child);
    if (child->followsSiblingOrder())
        family().orderFollowers.append(child);
    connect_p(child, SIGNAL(nodeChanged(int)), this, SLOT(handleNodeChanged(int)));
    child->wireSiblings();
    emit childRegistered(child->id());
    if (m_state == Live)
        emitNodeChanged(ChildRegistered);
    return child;
}

void Node::deleteChild(Node *child)
{
    if (!child)
        return;
    // Each kind deletes itself in one undo step with its own preparations.
    const int code = child->type();
    if (isOfClass(code, IdeaNodeType))
        IdeaNode::deleteIdea(static_cast<IdeaNode *>(child));
    else if (isOfClass(code, ShapeNodeType))
        ShapeNode::deleteShapeNode(static_cast<ShapeNode *>(child));
    else if (isOfClass(code, BlobNodeType))
        BlobNode::deleteBlob(static_cast<BlobNode *>(child));
    else if (isOfClass(code, RootNodeType))
        RootNode::deleteRoot(static_cast<RootNode *>(child));
    else if (isOfClass(code, LayeredNodeType))
        deleteLayeredNode(child);
    else if (isOfClass(code, CanvasNodeType))
        deleteCanvasNode(static_cast<CanvasNode *>(child));
    else
        pushDeleteChild(child);
}

void Node::pushDeleteChild(Node *child)
{
    if (!child)
        return;
    pushOp(new NodeDeleteChildOp(this, child->id()));
}

void Node::removeChild_p(Node *child)
{
    if (!child)
        return;
    if (childPosition(child) < 0)
        return;
    const QUuid childId = child->id();
    child->setParent(nullptr);
    child->pushOp(new NodeStateOp(child, Deleted));
    child->deleteLater();
    emit childDeleted(childId);
    if (m_state == Live)
        emitNodeChanged(ChildRemoved);
}

void Node::setState(int state)
{
    pushOp(new NodeStateOp(this, state));
}

void Node::setStateRecursive(int state)
{
    // A node in the state already records nothing: its step would change nothing either way, and a
    // large tree made live around a few new nodes would fill the step with one record per node.
    if (m_state != state)
        setState(state);
    forEachChild([&](Node *child) { child->setStateRecursive(state); });
}

void Node::setState_p(int state)
{
    if (state == m_state)
        return;
    const int old = m_state;
    m_state = state;
    onStateChanged(old, state);
    emit stateChanged(m_state);
}

void Node::setAllCoords(int layer, const PositionMap &positions, const QRectF &rect)
{
    setAllCoords(layer, PositionList(positions), rect);
}

void Node::setAllCoords(int layer, PositionList positions, const QRectF &rect)
{
    pushOp(new NodeSetAllCoordsOp(this, layer, std::move(positions), rect));
}

PositionList::PositionList(const PositionMap &map)
{
    ids.reserve(map.size());
    values.reserve(map.size());
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        ids.append(it.key());
        values.append(it.value());
    }
}

PositionMap PositionList::toMap() const
{
    PositionMap map;
    for (int i = 0; i < qMin(ids.size(), values.size()); ++i)
        map.insert(ids.at(i), values.at(i));
    return map;
}

void Node::setBlockSignals_p(bool on, int hint)
{
    if (signalsBlocked() == on)
        return;
    blockSignals(on);
    if (!on)
        announceAllChanged(hint);
}

void Node::setBlockSignalsRecursive(bool on, int hint)
{
    // One operation for the whole tree: one per node made a whole map's layout thousands of steps long
    // to record and to undo.
    pushOp(new NodeBlockSignalsOp(this, on, hint, true));
}

int Node::emitContentsChanged()
{
    emit contentsChanged();
    emit contentsChanged(id());
    return ContentsChanged;
}

void Node::requestValuesFromClients()
{
    emit getMyValuesFromClients();
    forEachChild([&](Node *child) { child->requestValuesFromClients(); });
}

void Node::beginChangeBatch()
{
    if (m_state == Live)
        emitNodeChanged(BeginBatch);
}

void Node::endChangeBatch()
{
    if (m_state == Live)
        emitNodeChanged(EndBatch);
}

void Node::copyFrom(Node *other, bool takeState)
{
    if (!other)
        return;
    AnimMan::Task::operator=(*other);
    if (takeState)
        setState(other->state());
    setTitle(other->title());
}

void Node::handleNodeChanged(int flags)
{
    emitNodeChanged(flags);
}

void Node::emitNodeChanged(int flags)
{
    // A blocked node is silent to its relay as to its connections.
    if (signalsBlocked())
        return;
    // The relay was wired when the node was registered, before any connection could be made to
    // the signal, so it hears the change first, as that connection would have.
    if (Node *relay = m_changeRelay)
        relay->handleNodeChanged(flags);
    emit nodeChanged(flags);
}

} // namespace Velto::Document
