#include "mapview/canvas/canvas.h"

#include "document/core/canvasnode.h"
#include "document/core/doc.h"
#include "document/core/nodevectoriterator.h"
#include "document/ideas/headingidbatch.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/ideamapstyle.h"
#include "document/styles/presentationstyle.h"
#include "document/undo/documentundostack.h"
#include "foundation/features/featuremanager.h"
#include "mapview/canvas/canvasgrid.h"
#include "mapview/canvas/canvasideanode.h"
#include "mapview/canvas/canvaslinknode.h"
#include "mapview/canvas/overlappedwalk.h"
#include "mapview/canvas/threedtransitionanimation.h"
#include "widgets/animation/coloranimation.h"

#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using Velto::Document::CanvasNode;
using Velto::Document::DrawableNode;
using Velto::Document::IdeaNode;
using Velto::Document::LinkNode;
using Velto::Document::Node;

namespace Velto::MMView {

namespace {

// About a thousand cells: a window at 100 % still looks at a few of them.
constexpr int MapIndexDepth = 10;

// The toolkit's hash spread over all bits: the slot tables take the low ones, and the low bits of a
// pointer are the same for every item.
uint spreadHash(uint h)
{
    h ^= h >> 16;
    h *= 0x85ebca6bU;
    h ^= h >> 13;
    h *= 0xc2b2ae35U;
    h ^= h >> 16;
    return h;
}

uint idHash(const QUuid &id)
{
    return spreadHash(qHash(id));
}

uint nodeHash(const Node *node)
{
    return spreadHash(qHash(node));
}

} // namespace

// Item lists

template <class Matches> int Canvas::SlotTable::find(uint hash, Matches matches) const
{
    if (m_entries.empty())
        return -1;
    const uint mask = uint(m_entries.size()) - 1;
    for (uint i = hash & mask;; i = (i + 1) & mask) {
        const Entry &entry = m_entries[i];
        if (entry.position < 0)
            return -1;
        if (entry.hash == hash && matches(entry.position))
            return entry.position;
    }
}

template <class Matches> void Canvas::SlotTable::insert(uint hash, int position, Matches matches)
{
    if (2 * (m_size + 1) > int(m_entries.size()))
        rehash(std::max(16, 2 * int(m_entries.size())));
    const uint mask = uint(m_entries.size()) - 1;
    for (uint i = hash & mask;; i = (i + 1) & mask) {
        Entry &entry = m_entries[i];
        if (entry.position < 0) {
            entry = { position, hash };
            ++m_size;
            return;
        }
        if (entry.hash == hash && matches(entry.position)) {
            entry.position = position;
            return;
        }
    }
}

void Canvas::SlotTable::remove(uint hash, int position)
{
    if (m_entries.empty())
        return;
    const uint mask = uint(m_entries.size()) - 1;
    uint hole = hash & mask;
    for (;; hole = (hole + 1) & mask) {
        if (m_entries[hole].position < 0)
            return;
        if (m_entries[hole].position == position)
            break;
    }
    // Later entries of the run move back into the hole when their probe passes it, so that no probe
    // ends early on a freed entry.
    for (uint j = (hole + 1) & mask; m_entries[j].position >= 0; j = (j + 1) & mask) {
        const uint home = m_entries[j].hash & mask;
        const bool passesHole = hole <= j ? (home <= hole || home > j) : (home <= hole && home > j);
        if (passesHole) {
            m_entries[hole] = m_entries[j];
            hole = j;
        }
    }
    m_entries[hole] = Entry();
    --m_size;
}

void Canvas::SlotTable::clear()
{
    m_entries.clear();
    m_size = 0;
}

void Canvas::SlotTable::reserve(int count)
{
    int capacity = 16;
    while (capacity < 2 * count)
        capacity *= 2;
    if (capacity > int(m_entries.size()))
        rehash(capacity);
}

void Canvas::SlotTable::rehash(int capacity)
{
    std::vector<Entry> old(static_cast<size_t>(capacity));
    old.swap(m_entries);
    const uint mask = uint(capacity) - 1;
    for (const Entry &entry : old) {
        if (entry.position < 0)
            continue;
        uint i = entry.hash & mask;
        while (m_entries[i].position >= 0)
            i = (i + 1) & mask;
        m_entries[i] = entry;
    }
}

int Canvas::ItemList::positionOf(const QUuid &id) const
{
    return byIdTable.find(idHash(id), [this, &id](int position) { return ids.at(position) == id; });
}

int Canvas::ItemList::positionOf(const Node *node) const
{
    return byNodeTable.find(
        nodeHash(node), [this, node](int position) { return nodes.at(position) == node; });
}

void Canvas::ItemList::file(int position)
{
    const QUuid &id = ids.at(position);
    const Node *node = nodes.at(position);
    byIdTable.insert(idHash(id), position, [this, &id](int other) { return ids.at(other) == id; });
    byNodeTable.insert(nodeHash(node), position, [this, node](int other) { return nodes.at(other) == node; });
}

void Canvas::ItemList::append(CanvasItem *item, const Node *node)
{
    // Squeeze out the holes once they outnumber the live entries, so that appends stay amortised O(1).
    if (holes > 0 && holes >= order.size() / 2) {
        QVector<QPointer<CanvasItem>> keptItems;
        QVector<QUuid> keptIds;
        QVector<const Node *> keptNodes;
        const int kept = order.size() - holes;
        keptItems.reserve(kept);
        keptIds.reserve(kept);
        keptNodes.reserve(kept);
        for (int i = 0; i < order.size(); ++i) {
            if (order.at(i)) {
                keptItems.append(order.at(i));
                keptIds.append(ids.at(i));
                keptNodes.append(nodes.at(i));
            }
        }
        order = keptItems;
        ids = keptIds;
        nodes = keptNodes;
        holes = 0;
        byIdTable.clear();
        byNodeTable.clear();
        byIdTable.reserve(order.size() + 1);
        byNodeTable.reserve(order.size() + 1);
        for (int i = 0; i < order.size(); ++i)
            file(i);
    }
    order.append(item);
    ids.append(item->id());
    nodes.append(node);
    file(order.size() - 1);
}

CanvasItem *Canvas::ItemList::byId(const QUuid &id) const
{
    const int position = positionOf(id);
    return position < 0 ? nullptr : order.at(position).data();
}

CanvasItem *Canvas::ItemList::byNode(const Node *node) const
{
    const int position = positionOf(node);
    return position < 0 ? nullptr : order.at(position).data();
}

CanvasItem *Canvas::ItemList::take(const QUuid &id)
{
    const int position = positionOf(id);
    if (position < 0)
        return nullptr;
    CanvasItem *item = order.at(position).data();
    order[position] = nullptr;
    ++holes;
    byIdTable.remove(idHash(id), position);
    // The node may be gone already: its entry is found by the key it was filed under, and goes only
    // when it still names this position.
    const Node *node = nodes.at(position);
    if (positionOf(node) == position)
        byNodeTable.remove(nodeHash(node), position);
    return item;
}

QVector<CanvasItem *> Canvas::ItemList::live() const
{
    QVector<CanvasItem *> result;
    result.reserve(order.size() - holes);
    for (const QPointer<CanvasItem> &entry : order) {
        if (entry)
            result.append(entry.data());
    }
    return result;
}

void Canvas::ItemList::clear()
{
    order.clear();
    ids.clear();
    nodes.clear();
    byIdTable.clear();
    byNodeTable.clear();
    holes = 0;
}

// Item construction

CanvasItem *Canvas::createIdeaItem(IdeaNode *idea)
{
    return new CanvasIdeaNode(this, idea);
}

CanvasItem *Canvas::createLinkItem(LinkNode *link)
{
    return new CanvasLinkNode(this, link);
}

// Construction and binding

namespace {

// The z values most of the map's items share: the ideas of a flat map, their links just below them,
// and selected ideas.
QVector<double> shelvedLevels()
{
    return { CanvasIdeaNode::FlatZ, CanvasIdeaNode::FlatZ - CanvasLinkNode::BelowEnds,
        CanvasIdeaNode::SelectedZ };
}

} // namespace

Canvas::Canvas(QObject *parent, Node *documentNode, VeltoBase::Container *owner, const QUuid &viewId)
    : QGraphicsScene(parent)
    , CanvasStateRoot(owner, viewId)
    , m_shelves(this, this, shelvedLevels())
{
    // A tree index of fixed depth: the depth the toolkit picks for a map of many thousand items makes
    // tens of thousands of cells, and every long link is filed in hundreds of them.
    setBspTreeDepth(MapIndexDepth);
    connect(this, &QGraphicsScene::sceneRectChanged, this, &Canvas::followSceneRectInIndex);
    setBackgroundBrush(Qt::white);
    m_documentNode = documentNode;
    m_canvasNode = findCanvasNode();
    QGraphicsScene::setSceneRect(m_canvasNode ? m_canvasNode->rect(layer()) : QRectF());
    m_threeDAnimation = new ThreeDTransitionAnimation(this);
    connect(m_threeDAnimation, &ThreeDTransitionAnimation::gridColorChanged, this,
        &Canvas::handle3DAnimationGridColorChanged);
    connect(m_threeDAnimation, &ThreeDTransitionAnimation::tiltRotChanged, this,
        &Canvas::handle3DAnimationTiltRotChanged);
    connect(m_threeDAnimation, &ThreeDTransitionAnimation::sceneRectChanged, this,
        &Canvas::handle3DAnimationSceneRectChanged);
    connect(m_threeDAnimation, &ThreeDTransitionAnimation::started, this, &Canvas::handle3DAnimationStarted);
    connect(m_threeDAnimation, &QAbstractAnimation::finished, this, &Canvas::handle3DAnimationFinished);
    connect(m_threeDAnimation, &ThreeDTransitionAnimation::stopped, this, &Canvas::handle3DAnimationFinished);
    connect(m_threeDAnimation, &ThreeDTransitionAnimation::tiltRotChanged, this,
        &Canvas::handle3DAnimationTiltRotChanged);
    connect(m_threeDAnimation, &ThreeDTransitionAnimation::sceneRectChanged, this,
        &Canvas::handle3DAnimationSceneRectChanged);
    ensureGrid();
}

Canvas::~Canvas()
{
    disconnectDocument();
    // The grid's lines are scene items: it removes them itself while the scene is whole.
    delete m_grid.data();
    // Items observe the view state, which goes with this object: they go first.
    clearItems();
}

Node *Canvas::documentNode() const
{
    return m_documentNode;
}

CanvasNode *Canvas::canvasNode() const
{
    return m_canvasNode;
}

CanvasNode *Canvas::findCanvasNode() const
{
    if (!m_documentNode)
        return nullptr;
    return qobject_cast<CanvasNode *>(
        m_documentNode->findChild(QStringLiteral("canvas"), Node::CanvasNodeType, true));
}

void Canvas::disconnectDocument()
{
    for (QObject *sender : { static_cast<QObject *>(m_documentNode.data()),
             static_cast<QObject *>(m_canvasNode.data()), static_cast<QObject *>(m_documentSettings.data()),
             static_cast<QObject *>(m_ideaMapStyle.data()), m_undoStack.data() }) {
        if (sender)
            sender->disconnect(this);
    }
    m_undoStack = nullptr;
    if (m_holdingForStep) {
        m_holdingForStep = false;
        m_heldNewNodes = nullptr;
        m_stepNewNodes.clear();
    }
    // The items go with the document.
    m_heldPriorities.clear();
}

void Canvas::setDocumentNode(Node *documentNode)
{
    deselectAll();
    clearItems();
    disconnectDocument();

    m_documentNode = documentNode;
    if (m_documentNode) {
        connect(m_documentNode, &Node::childRegistered, this, &Canvas::handleNodeAdded, Qt::UniqueConnection);
        connect(m_documentNode, &Node::childDeleted, this, &Canvas::handleNodeDeleted, Qt::UniqueConnection);
        connect(m_documentNode, &Node::childrenSelected, this, &Canvas::handleChildrenSelected,
            Qt::UniqueConnection);
        connect(m_documentNode, &Node::childrenMoved, this, &Canvas::handleChildrenMoved,
            Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));
        if (auto *stack = qobject_cast<Document::DocumentUndoStack *>(m_documentNode->opStack())) {
            m_undoStack = stack;
            connect(stack, &Document::DocumentUndoStack::stepStarting, this, &Canvas::holdNewNodesOfStep,
                Qt::UniqueConnection);
            connect(stack, &Document::DocumentUndoStack::stepFinished, this, &Canvas::releaseNewNodesOfStep,
                Qt::UniqueConnection);
            // After the document's own reaction, which repairs the trees the step changed.
            connect(stack, &Document::DocumentUndoStack::outermostMacroClosing, this,
                &Canvas::showHeldPriorities, Qt::UniqueConnection);
        }
    }
    m_documentSettings = m_documentNode ? m_documentNode->documentSettings() : nullptr;
    m_ideaMapStyle = m_documentSettings ? m_documentSettings->ideaMapStyle() : nullptr;
    m_canvasNode = findCanvasNode();

    const QRectF rect = m_canvasNode ? m_canvasNode->rect(layer()) : QRectF();
    QGraphicsScene::setSceneRect(rect);
    setSceneRect(rect);
    refreshBackground();

    if (m_canvasNode) {
        connect(m_canvasNode, &CanvasNode::rectChanged, this, &Canvas::handleCanvasRectChanged,
            Qt::UniqueConnection);
        connect(m_canvasNode, &CanvasNode::colorChanged, this, &Canvas::handleBackgroundColorChanged,
            Qt::UniqueConnection);
        connect(m_canvasNode, &CanvasNode::imageAlignmentChanged, this,
            &Canvas::handleBackgroundImageAlignmentChanged, Qt::UniqueConnection);
        connect(m_canvasNode, &CanvasNode::imageChanged, this, &Canvas::handleBackgroundImageChanged,
            Qt::UniqueConnection);
        connect(m_canvasNode, &CanvasNode::rotationCenterIdeaIdChanged, this,
            &Canvas::handleCanvasRotationCenterIdeaIdChanged, Qt::UniqueConnection);
    }
    ensureGrid();
    m_grid->setCanvasNode(m_canvasNode);
    if (m_ideaMapStyle) {
        using Document::IdeaMapStyle;
        connect(m_ideaMapStyle, &IdeaMapStyle::showNumberLabelsChanged, this, &Canvas::setShowNumberLabels);
        connect(
            m_ideaMapStyle, &IdeaMapStyle::showIdeaTypeLabelsChanged, this, &Canvas::setShowIdeaTypeLabels);
        connect(m_ideaMapStyle, &IdeaMapStyle::showLocksChanged, this, &Canvas::setShowLocks);
        connect(m_ideaMapStyle, &IdeaMapStyle::showIdeaPointsChanged, this, &Canvas::setShowIdeaPoints);
        connect(m_ideaMapStyle, &IdeaMapStyle::showWordCountChanged, this, &Canvas::setShowWordCount);
        connect(m_ideaMapStyle, &IdeaMapStyle::labelsSizeChanged, this, &Canvas::setLabelSize);
        connect(m_ideaMapStyle, &IdeaMapStyle::showModifiedAgeChanged, this, &Canvas::setShowModifiedAge);
        connect(m_ideaMapStyle, &IdeaMapStyle::selectedItemColorChanged, this,
            &Canvas::handleSelectedItemColorChanged);
        connect(m_ideaMapStyle, &IdeaMapStyle::selectedItemLineWidthChanged, this,
            &Canvas::handleSelectedItemLineWidthChanged);
        connect(m_ideaMapStyle, &IdeaMapStyle::ageColorsChanged, this, &Canvas::relayAgeColors);
        connect(m_ideaMapStyle, &IdeaMapStyle::ageNoOfMinsChanged, this, &Canvas::relayAgeNoOfMins);
        connect(m_ideaMapStyle, &IdeaMapStyle::autoIdeaFillTextColorPaletteChanged, this,
            &Canvas::relayAutoFillTextColorPalette);
        connect(m_ideaMapStyle, &IdeaMapStyle::autoIdeaFillTextColorAlgorithmChanged, this,
            &Canvas::relayAutoFillTextColorAlgorithm);
    }

    buildItems();
    refreshStyle();
    refreshItems();
}

void Canvas::buildItems()
{
    beginUpdate();
    visitChildren();
    endUpdate();
}

void Canvas::visitChildren()
{
    if (!m_documentNode)
        return;
    // Items that show section numbers number all their ideas at once.
    const Document::HeadingIdBatch numbering;
    for (Node *child : m_documentNode->childNodes()) {
        if (child->state() != Node::Deleted)
            child->acceptMutable(*this);
    }
}

void Canvas::followItem(CanvasItem *item)
{
    // Only items of this canvas: another scene's item is that scene's. Unique connections make a
    // second call cost a look at the item's few connections.
    if (!item || item->canvas() != this)
        return;
    connect(item, &CanvasItem::showSelectionContextMenu, this, &Canvas::showSelectionContextMenu,
        Qt::UniqueConnection);
    connect(item, &CanvasItem::titleEditClosed, this, qOverload<CanvasItem *>(&Canvas::handleTitleEditClosed),
        Qt::UniqueConnection);
    connect(item, &CanvasItem::titleEditClosedByReturn, this, &Canvas::handleTitleEditClosedByReturn,
        Qt::UniqueConnection);
    connect(item, &CanvasItem::titleEditClosedByEscape, this, &Canvas::handleTitleEditClosedByEscape,
        Qt::UniqueConnection);
}

bool Canvas::relaysStyle(const QObject *style) const
{
    return style && style == m_ideaMapStyle.data();
}

// The toolkit's tree index files every item anew whenever the scene rectangle changes, which an edit
// near the edge of the map does on each frame of the rectangle's glide: at 50 000 ideas several
// milliseconds a frame. The index only divides space into cells: an item outside its rectangle is
// filed in the border cells and found there. So the index keeps its rectangle, with some room around
// the scene's, until the scene's grows out of it or shrinks to a small part of it. A new index (the
// toolkit makes one when the index method is switched) is taken over at the next change.
void Canvas::followSceneRectInIndex(const QRectF &rect)
{
    if (!m_indexFollowed) {
        QObject *index = nullptr;
        for (QObject *child : children()) {
            if (qstrcmp(child->metaObject()->className(), "QGraphicsSceneBspTreeIndex") == 0)
                index = child;
        }
        // Without the toolkit's own connection (another version of it) the index follows as it did.
        if (!index
            || !QObject::disconnect(
                this, SIGNAL(sceneRectChanged(QRectF)), index, SLOT(updateSceneRect(QRectF))))
            return;
        m_indexFollowed = index;
        m_indexRect = QRectF();
    }
    const double area = rect.width() * rect.height();
    const double indexedArea = m_indexRect.width() * m_indexRect.height();
    if (!m_indexRect.isEmpty() && m_indexRect.contains(rect) && area * 4 > indexedArea)
        return;
    m_indexRect = rect.isEmpty()
        ? rect
        : rect.adjusted(-rect.width() / 8, -rect.height() / 8, rect.width() / 8, rect.height() / 8);
    QMetaObject::invokeMethod(
        m_indexFollowed, "updateSceneRect", Qt::DirectConnection, Q_ARG(QRectF, m_indexRect));
}

void Canvas::stackingChanged()
{
    m_stackingValid = false;
    m_stacking.clear();
}

const QVector<CanvasItem *> &Canvas::stackingOrder()
{
    if (m_stackingValid)
        return m_stacking;
    // Sorted by keys read once: the items themselves lie all over the heap. The keys' room is kept
    // from one sort to the next, with some to spare: fresh pages for them cost as much as the sort.
    std::vector<StackingEntry> &entries = m_stackingEntries;
    entries.clear();
    const size_t count = size_t(itemCount());
    if (entries.capacity() < count)
        entries.reserve(count + count / 4);
    for (const ItemList *list : { &m_ideaItems, &m_linkItems }) {
        for (const QPointer<CanvasItem> &entry : list->order) {
            if (entry && entry->scene() == this && !CanvasItemShelves::ownParent(entry))
                entries.push_back({ entry->zValue(), entry->stackSequence(), entry.data() });
        }
    }
    std::sort(entries.begin(), entries.end(), [](const StackingEntry &a, const StackingEntry &b) {
        return a.z != b.z ? a.z < b.z : a.sequence < b.sequence;
    });
    m_stacking.reserve(int(entries.size()));
    for (const StackingEntry &entry : entries)
        m_stacking.append(entry.item);
    m_stackingValid = true;
    return m_stacking;
}

void Canvas::shelveItem(CanvasItem *item)
{
    m_shelves.place(item);
}

int Canvas::shelfCount() const
{
    return m_shelves.shelfCount();
}

Canvas::ShelvingHold::ShelvingHold(Canvas *canvas)
    : m_canvas(canvas)
{
    if (m_canvas)
        m_canvas->m_shelves.hold();
}

Canvas::ShelvingHold::~ShelvingHold()
{
    if (m_canvas)
        m_canvas->m_shelves.release();
}

int Canvas::itemCount() const
{
    return m_ideaItems.order.size() - m_ideaItems.holes + m_linkItems.order.size() - m_linkItems.holes;
}

bool Canvas::showsOtherItems() const
{
    return !m_rubberBand.isEmpty() || (m_grid && m_grid->isGridShown());
}

void Canvas::relayAgeColors(const QColor &first, const QColor &second)
{
    for (ItemList *list : { &m_ideaItems, &m_linkItems }) {
        for (CanvasItem *item : list->live())
            item->setModifiedAgeColors(first, second);
    }
}

void Canvas::relayAgeNoOfMins(int minutes)
{
    for (ItemList *list : { &m_ideaItems, &m_linkItems }) {
        for (CanvasItem *item : list->live())
            item->setModifiedAgeNoMins(minutes);
    }
}

void Canvas::relayAutoFillTextColorPalette(const QVector<QPair<QColor, QColor>> &palette)
{
    for (CanvasItem *item : m_ideaItems.live())
        item->toIdeaItem()->handleAutoFillTextColorPaletteChanged(palette);
}

void Canvas::relayAutoFillTextColorAlgorithm(int algorithm)
{
    for (CanvasItem *item : m_ideaItems.live())
        item->toIdeaItem()->handleAutoFillTextColorAlgorithmChanged(algorithm);
}

void Canvas::visitMutableIdea(IdeaNode *idea)
{
    ++m_itemsMadeUnindexed;
    if (m_ideaItems.byNode(idea) || m_ideaItems.byId(idea->id()))
        return;
    if (!idea->shape())
        idea->RestoreShapePtr();
    CanvasItem *item = createIdeaItem(idea);
    m_shelves.add(item);
    item->setVisible(idea->isVisible(layer()));
    m_ideaItems.append(item, idea);
    dropBatchMovePlan();
    if (m_selectingPaste)
        showSelectedNewItem(item);
}

void Canvas::visitMutableLink(LinkNode *link)
{
    ++m_itemsMadeUnindexed;
    if (m_linkItems.byNode(link) || m_linkItems.byId(link->id()))
        return;
    CanvasIdeaNode *from = nullptr;
    CanvasIdeaNode *to = nullptr;
    // The ends read in place: a list of them made for each of a paste's thousands of links costs.
    for (const Document::DrawableNodePtr &entry : link->neighbourEntries(link->layer())) {
        DrawableNode *end = entry.data();
        CanvasItem *endItem = end ? m_ideaItems.byNode(end) : nullptr;
        CanvasIdeaNode *item = endItem ? endItem->toIdeaItem() : nullptr;
        if (!item)
            continue;
        if (!from)
            from = item;
        else if (!to)
            to = item;
    }
    CanvasItem *item = createLinkItem(link);
    if (from && to)
        item->toLinkItem()->setEndItems(from, to, true);
    m_shelves.add(item);
    item->setVisible(link->isVisible(layer()) && from && to);
    m_linkItems.append(item, link);
    dropBatchMovePlan();
    if (m_selectingPaste)
        showSelectedNewItem(item);
}

void Canvas::showSelectedNewItem(CanvasItem *item)
{
    const Node *node = item->node();
    if (node && node->isSelected() && !item->isSelected())
        item->handleIsSelectedChanged(node->id(), true);
}

void Canvas::handleNodeAdded(const QUuid &id)
{
    if (m_heldNewNodes) {
        m_heldNewNodes->append(id);
        return;
    }
    if (Node *child = m_documentNode ? m_documentNode->childById(id) : nullptr)
        child->acceptMutable(*this);
}

void Canvas::holdNewNodesOfStep()
{
    // A paste holds its own new nodes; an undo inside it (none is made) would not nest.
    if (m_heldNewNodes)
        return;
    m_stepNewNodes.clear();
    m_heldNewNodes = &m_stepNewNodes;
    m_holdingForStep = true;
}

bool Canvas::holdsPriority(CanvasIdeaNode *item)
{
    const auto *stack = qobject_cast<const Document::DocumentUndoStack *>(m_undoStack.data());
    if (!m_heldNewNodes && !(stack && stack->macroDepth() > 0))
        return false;
    // Should the step end unannounced, they show at the next turn of the event loop.
    if (m_heldPriorities.isEmpty())
        QTimer::singleShot(0, this, &Canvas::showHeldPriorities);
    QPointer<CanvasIdeaNode> &held = m_heldPriorities[item];
    // An item gone and another made at its address is held anew.
    if (!held)
        held = item;
    return true;
}

void Canvas::showHeldPriorities()
{
    if (m_heldPriorities.isEmpty())
        return;
    const Document::HeadingIdBatch numbering;
    for (const QPointer<CanvasIdeaNode> &item : std::exchange(m_heldPriorities, {})) {
        if (item)
            item->showPriority();
    }
}

void Canvas::releaseNewNodesOfStep()
{
    if (!m_holdingForStep)
        return;
    m_holdingForStep = false;
    m_heldNewNodes = nullptr;
    const QVector<QUuid> added = std::exchange(m_stepNewNodes, QVector<QUuid>());
    showHeldPriorities();
    if (added.isEmpty() || !m_documentNode)
        return;
    const Document::HeadingIdBatch numbering;
    // Ideas first: a link's item is made between the items of its ends.
    QVector<QPointer<Node>> others;
    for (const QUuid &id : added) {
        Node *child = m_documentNode ? m_documentNode->childById(id) : nullptr;
        if (!child || child->state() == Node::Deleted)
            continue;
        if (IdeaNode::toIdeaNode(child))
            child->acceptMutable(*this);
        else
            others.append(child);
    }
    for (const QPointer<Node> &child : qAsConst(others)) {
        if (child && m_documentNode && child->state() != Node::Deleted)
            child->acceptMutable(*this);
    }
}

void Canvas::handleNodeDeleted(const QUuid &id)
{
    CanvasItem *item = m_ideaItems.take(id);
    if (!item)
        item = m_linkItems.take(id);
    if (!item)
        return;
    dropBatchMovePlan();
    // Items the scene's index has not taken in yet sit in a list it searches from the front for each
    // item leaving it: those made since it last took them in, and every item whose bounds changed since
    // (Section Number labels turned on or off over a large paste). The undo of a large paste soon after
    // either deleted tens of thousands that way. Any query of the index takes them in first, as the next
    // paint's would: the first deletion of each turn of the event loop asks one, and so does one after
    // many items were made. The query asks for a place beside the map, where it finds nothing to sort.
    // Without its index (a glide) the scene has no such list, and a query would visit every item.
    if (itemIndexMethod() == BspTreeIndex
        && (m_leavingBurst == 0 || m_itemsMadeUnindexed >= UnindexedLeavingFrom)) {
        m_itemsMadeUnindexed = 0;
        items(QRectF(sceneRect().topLeft() - QPointF(2, 2), QSizeF(1, 1)));
    }
    // A few items leave the index one by one; a burst of them (the undo of a large paste) is swept. They
    // leave as they are destroyed, at the next turn of the event loop: the first of a burst join its
    // sweep once it is one, instead of each searching the index.
    if (m_leavingBurst++ == 0) {
        QTimer::singleShot(0, this, [this] {
            m_leavingBurst = 0;
            m_burstLeaving.clear();
        });
    }
    if (m_leavingBurst > SweptLeavingFrom) {
        for (const QPointer<CanvasItem> &early : std::exchange(m_burstLeaving, {})) {
            if (early)
                early->setLeaving(true);
        }
        item->setLeaving(true);
    } else {
        item->setLeaving(false);
        m_burstLeaving.append(item);
    }
    // Hidden now, which repaints its bounds, and taken out of the scene as it is deleted, once that
    // repaint is on its way: an item taken out while still shown makes the scene repaint the whole map,
    // since the view follows the scene's changes.
    item->setVisible(false);
    item->deleteLater();
}

void Canvas::clearItems()
{
    // The rubber band belongs to the scene's items that go now.
    dropLink();
    dropBatchMovePlan();
    if (m_grid)
        m_grid->deleteLines();
    // All go, so none is taken out of the scene's index on its own.
    for (ItemList *list : { &m_linkItems, &m_ideaItems }) {
        for (CanvasItem *item : list->live())
            item->setDeletedWithAllItems();
        list->clear();
    }
    // The scene deletes its items front to back, each leaving its list of top-level items at once;
    // deleting them in any other order makes each deletion search that list, quadratic on a large map.
    // A link whose end went first finds its end pointer empty.
    stackingChanged();
    m_stackingEntries = {};
    m_shelves.forget();
    clear();
}

// Update brackets and refusal

void Canvas::beginUpdate()
{
    ++m_updateNesting;
}

void Canvas::endUpdate()
{
    if (m_updateNesting > 0)
        --m_updateNesting;
    if (m_updateNesting == 0)
        updateScene();
}

void Canvas::beginLinkRouteBatch()
{
    ++m_linkRouteNesting;
}

void Canvas::endLinkRouteBatch()
{
    if (m_linkRouteNesting > 0)
        --m_linkRouteNesting;
    if (m_linkRouteNesting > 0)
        return;
    // A link's route may move the ends of none other: the list does not grow while it is walked.
    const QVector<QPointer<CanvasLinkNode>> pending = std::exchange(m_pendingLinkRoutes, {});
    for (const QPointer<CanvasLinkNode> &link : pending) {
        if (link)
            link->updateDeferredRoute();
    }
}

bool Canvas::deferLinkRoute(CanvasLinkNode *link)
{
    if (m_linkRouteNesting == 0 || !link)
        return false;
    m_pendingLinkRoutes.append(link);
    return true;
}

void Canvas::updateScene()
{
    if (m_updateNesting == 0)
        update();
}

bool Canvas::refusesEdits() const
{
    if (isReadOnly() || mode() == PresentationMode)
        return true;
    const DocLib::Doc *doc = m_documentNode ? m_documentNode->document() : nullptr;
    return doc && (!doc->lockOwner().isNull() || doc->isLocked());
}

bool Canvas::hasIdeas() const
{
    return m_documentNode && m_documentNode->countDescendantsOfType(Node::IdeaNodeType) > 0;
}

// Lookups

CanvasIdeaNode *Canvas::ideaItemFor(IdeaNode *idea) const
{
    return idea ? ideaItemForId(idea->id()) : nullptr;
}

CanvasIdeaNode *Canvas::ideaItemForId(const QUuid &id) const
{
    CanvasItem *item = m_ideaItems.byId(id);
    return item ? item->toIdeaItem() : nullptr;
}

CanvasIdeaNode *Canvas::ideaItem(const QUuid &id) const
{
    return ideaItemForId(id);
}

CanvasIdeaNode *Canvas::ideaItemOf(IdeaNode *idea) const
{
    CanvasItem *item = idea ? m_ideaItems.byNode(idea) : nullptr;
    // The entry of a node that has gone may have been left behind.
    return item && item->node() == idea ? item->toIdeaItem() : nullptr;
}

void Canvas::handleChildrenSelected(const Document::NodePtrVector &children)
{
    if (m_selectingPaste)
        return;
    // Each idea selected or set free changes its stacking level and so its shelf.
    const bool unindexed = children.size() >= UnindexedSelectionFrom && letIndexGo();
    for (const Document::NodePtr &child : children) {
        const Node *node = child.data();
        if (!node)
            continue;
        CanvasItem *item = m_ideaItems.byNode(node);
        if (!item)
            item = m_linkItems.byNode(node);
        // The entry of a node that has gone may have been left behind.
        if (item && item->node() == node)
            item->handleIsSelectedChanged(node->id(), node->isSelected());
    }
    if (unindexed)
        buildIndexAgain();
}

bool Canvas::letIndexGo()
{
    // Not while a glide holds it off already.
    if (itemIndexMethod() != BspTreeIndex)
        return false;
    setItemIndexMethod(NoIndex);
    ++m_indexLetGo;
    return true;
}

void Canvas::buildIndexAgain()
{
    // A new index has every item still to take in.
    m_itemsMadeUnindexed = UnindexedLeavingFrom;
    setItemIndexMethod(BspTreeIndex);
    setBspTreeDepth(MapIndexDepth);
    // The new index follows the scene's rectangle as the last did.
    followSceneRectInIndex(sceneRect());
}

void Canvas::endScenePaint(QWidget *viewport)
{
    // The scene's paint of no items for the view of `viewport`.
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&pixel);
    QGraphicsScene::drawItems(&painter, 0, nullptr, nullptr, viewport);
}

void Canvas::handleChildrenMoved(int layer, const QVector<Document::IdeaNode *> &children)
{
    if (layer != this->layer())
        return;
    // Past a few hundred moved ideas the whole scene is painted anew at once: the rectangle of each
    // item and link, old and new, would be gathered for the next paint one by one.
    constexpr int wholeSceneUpdateFrom = 256;
    if (children.size() >= wholeSceneUpdateFrom)
        update();
    // The items are placed first, without telling their links; then each link with a moved end finds
    // its route once: most have both ends among the moved ideas. The items are found in passes of their
    // own, in which each step waits on memory the next does not need: the waits overlap instead of
    // following one another, as they would in one pass that also places each item. The steps of a glide
    // move the same ideas each time: their items and links are found on the first step only.
    BatchMovePlan &plan = m_batchMovePlan;
    const bool planned = m_batchMovePlanHeld && plan.valid && plan.layer == layer && plan.ideas == children;
    QVector<QPair<CanvasIdeaNode *, Document::IdeaNode *>> owned;
    if (!planned)
        owned = itemsOfMovedIdeas(children);
    const QVector<QPair<CanvasIdeaNode *, Document::IdeaNode *>> &items = planned ? plan.items : owned;
    QVector<CanvasIdeaNode *> placed;
    placed.reserve(items.size());
    walkOverlapped(
        items,
        [layer](const QPair<CanvasIdeaNode *, Document::IdeaNode *> &item) {
            keepTouched(item.second->xy(layer));
            item.first->touchPlacement();
        },
        [&placed](const QPair<CanvasIdeaNode *, Document::IdeaNode *> &item) {
            if (item.first->placeAfterBatchMove(item.second))
                placed.append(item.first);
        });
    const bool allPlaced = placed.size() == items.size();
    // Routing a link moves no item and takes none away.
    const auto touchRoute = [](const QPair<CanvasLinkNode *, bool> &link) { link.first->touchRoute(); };
    if (planned && allPlaced) {
        // Asked again, as on the step that listed it: the link may have left the layer or its first end
        // since, or be due at the end of an open route batch already.
        walkOverlapped(plan.links, touchRoute, [layer](const QPair<CanvasLinkNode *, bool> &link) {
            if (link.first->listForBatchRoute(layer, link.second))
                link.first->updateDeferredRoute();
        });
        return;
    }
    QVector<QPair<CanvasLinkNode *, bool>> links = linksToRoute(layer, placed);
    walkOverlapped(links, touchRoute,
        [](const QPair<CanvasLinkNode *, bool> &link) { link.first->updateDeferredRoute(); });
    // A link already due at the end of an open route batch was left out of this list: it is no plan for
    // the next step, nor is a step that placed only some of its items.
    if (m_batchMovePlanHeld && !planned && allPlaced && m_pendingLinkRoutes.isEmpty()) {
        plan.layer = layer;
        plan.ideas = children;
        plan.items = std::move(owned);
        plan.links = std::move(links);
        // Walked in the order of their memory: the moved ideas come in the order of their ids, which
        // scatters every read of a step over the whole map's memory. Each item is placed and each link
        // routed on its own, so the order changes nothing else.
        const auto byAddress = [](const auto &a, const auto &b) { return std::less<>()(a.first, b.first); };
        std::sort(plan.items.begin(), plan.items.end(), byAddress);
        std::sort(plan.links.begin(), plan.links.end(), byAddress);
        plan.valid = true;
        ++m_batchMovePlansMade;
        quietPlacement(plan.items);
    }
}

namespace {

// The position notifications of an idea item (set when it is made).
constexpr QGraphicsItem::GraphicsItemFlags placementNotes
    = QGraphicsItem::ItemSendsGeometryChanges | QGraphicsItem::ItemSendsScenePositionChanges;

} // namespace

void Canvas::quietPlacement(const QVector<QPair<CanvasIdeaNode *, Document::IdeaNode *>> &items)
{
    // An idea item's own change handler passes position changes on unchanged, so with these flags
    // on each placement only adds round trips through it: a value for the new position, another for
    // the scene position and three calls. They are set again when the plan is let go.
    for (const auto &item : items) {
        if (item.first->flags() & placementNotes) {
            item.first->setFlags(item.first->flags() & ~placementNotes);
            m_placementQuieted = true;
        }
    }
}

void Canvas::restorePlacementNotes()
{
    if (!std::exchange(m_placementQuieted, false))
        return;
    for (CanvasItem *item : m_ideaItems.live()) {
        if ((item->flags() & placementNotes) != placementNotes)
            item->setFlags(item->flags() | placementNotes);
    }
}

QVector<QPair<CanvasIdeaNode *, Document::IdeaNode *>> Canvas::itemsOfMovedIdeas(
    const QVector<Document::IdeaNode *> &children) const
{
    const int count = children.size();
    QVector<CanvasIdeaNode *> items(count);
    for (int i = 0; i < count; ++i)
        items[i]
            = static_cast<CanvasIdeaNode *>(children.at(i) ? m_ideaItems.byNode(children.at(i)) : nullptr);
    // The entry of a node that has gone may have been left behind. The moved ideas live.
    for (int i = 0; i < count; ++i) {
        if (items.at(i) && !items.at(i)->isItemOf(children.at(i)))
            items[i] = nullptr;
    }
    QVector<QPair<CanvasIdeaNode *, Document::IdeaNode *>> owned;
    owned.reserve(count);
    for (int i = 0; i < count; ++i) {
        if (items.at(i))
            owned.append({ items.at(i), children.at(i) });
    }
    return owned;
}

QVector<QPair<CanvasLinkNode *, bool>> Canvas::linksToRoute(
    int layer, const QVector<CanvasIdeaNode *> &placed)
{
    QVector<CanvasLinkNode *> links;
    QVector<CanvasLinkNode *> secondEnds;
    links.reserve(placed.size());
    for (CanvasIdeaNode *idea : placed)
        idea->listLinksToRoute(layer, links, secondEnds);
    QVector<QPair<CanvasLinkNode *, bool>> listed;
    listed.reserve(links.size() + secondEnds.size());
    for (CanvasLinkNode *link : qAsConst(links))
        listed.append({ link, true });
    // A link whose first end moved too is listed already; the others follow their second end only
    // once they have a first idea, which costs a look at the link to find out.
    for (CanvasLinkNode *link : qAsConst(secondEnds)) {
        if (link->listForBatchRoute(layer, false))
            listed.append({ link, false });
    }
    return listed;
}

void Canvas::holdBatchMovePlan(bool on)
{
    // Items quieted by an earlier plan, including those a dropped plan listed.
    restorePlacementNotes();
    m_batchMovePlanHeld = on;
    m_batchMovePlan = BatchMovePlan();
}

CanvasItem *Canvas::itemForNodeId(const QUuid &id) const
{
    CanvasItem *item = m_ideaItems.byId(id);
    return item ? item : m_linkItems.byId(id);
}

bool Canvas::linkItemBetween(CanvasIdeaNode *a, CanvasIdeaNode *b) const
{
    // Through the ideas' own links rather than over every link item.
    IdeaNode *first = a ? a->idea() : nullptr;
    IdeaNode *second = b ? b->idea() : nullptr;
    if (!first || !second)
        return false;
    for (DrawableNode *neighbour : first->neighbours(layer())) {
        auto *link = LinkNode::toLinkNode(neighbour);
        CanvasItem *item = link && link->layer() == layer() ? m_linkItems.byNode(link) : nullptr;
        CanvasLinkNode *linkItem = item && item->node() == link ? item->toLinkItem() : nullptr;
        if (!linkItem)
            continue;
        if ((linkItem->fromItem() == a && linkItem->toItem() == b)
            || (linkItem->fromItem() == b && linkItem->toItem() == a))
            return true;
    }
    return false;
}

QVector<CanvasItem *> Canvas::ideaItems() const
{
    return m_ideaItems.live();
}

QVector<CanvasItem *> Canvas::linkItems() const
{
    return m_linkItems.live();
}

QGraphicsView *Canvas::firstView() const
{
    const QList<QGraphicsView *> list = views();
    return list.isEmpty() ? nullptr : list.first();
}

QList<CanvasIdeaNode *> Canvas::selectedIdeaItems() const
{
    QList<CanvasIdeaNode *> result;
    for (QGraphicsItem *graphicsItem : selectedItems()) {
        auto *item = dynamic_cast<CanvasItem *>(graphicsItem);
        if (CanvasIdeaNode *idea = item ? item->toIdeaItem() : nullptr)
            result.append(idea);
    }
    return result;
}

QList<CanvasItem *> Canvas::selectedCanvasItems() const
{
    QList<CanvasItem *> ideas;
    QList<CanvasItem *> links;
    for (QGraphicsItem *graphicsItem : selectedItems()) {
        auto *item = dynamic_cast<CanvasItem *>(graphicsItem);
        if (item && item->isIdeaItem())
            ideas.append(item);
        else if (item && item->isLinkItem())
            links.append(item);
    }
    return ideas + links;
}

CanvasIdeaNode *Canvas::singleSelectedIdeaItem() const
{
    if (!m_documentNode || m_documentNode->selectedCount() != 1)
        return nullptr;
    return ideaItemOf(IdeaNode::toIdeaNode(m_documentNode->firstSelectedChild()));
}

int Canvas::selectedNodeCount() const
{
    return m_documentNode ? m_documentNode->selectedCount() : 0;
}

QList<CanvasIdeaNode *> Canvas::visibleIdeaItems(const QList<QGraphicsItem *> &items) const
{
    QList<CanvasIdeaNode *> result;
    for (QGraphicsItem *graphicsItem : items) {
        auto *item = dynamic_cast<CanvasItem *>(graphicsItem);
        if (item && item->isVisible() && !item->isCollapsedHidden() && item->toIdeaItem())
            result.append(item->toIdeaItem());
    }
    return result;
}

QList<CanvasLinkNode *> Canvas::visibleLinkItems(const QList<QGraphicsItem *> &items) const
{
    QList<CanvasLinkNode *> result;
    for (QGraphicsItem *graphicsItem : items) {
        auto *item = dynamic_cast<CanvasItem *>(graphicsItem);
        if (item && item->isVisible() && !item->isCollapsedHidden() && item->toLinkItem())
            result.append(item->toLinkItem());
    }
    return result;
}

QPointF Canvas::canvasTopLeft() const
{
    return m_canvasNode ? m_canvasNode->rect(layer()).topLeft() : QPointF(0, 0);
}

// Selection and actions

void Canvas::noteTitleEditMade(CanvasItem *item)
{
    m_titleEditItems.removeAll(nullptr);
    if (!m_titleEditItems.contains(item))
        m_titleEditItems.append(item);
}

bool Canvas::anyTitleEditOpen() const
{
    return std::any_of(m_titleEditItems.cbegin(), m_titleEditItems.cend(),
        [](const QPointer<CanvasItem> &item) { return item && item->isTitleEditOpen(); });
}

void Canvas::deselectAll()
{
    if (anyTitleEditOpen()) {
        ++m_titleEditWalks;
        for (ItemList *list : { &m_ideaItems, &m_linkItems }) {
            for (CanvasItem *item : list->live()) {
                if (item->isTitleEditOpen())
                    item->hideTitleEdit();
            }
        }
    }
    if (!m_documentNode)
        return;
    beginUpdate();
    m_documentNode->clearSelection();
    endUpdate();
}

void Canvas::setItemSelected(CanvasIdeaNode *item, bool selected)
{
    if (DrawableNode *node = item ? item->node() : nullptr)
        node->setSelected(selected);
}

void Canvas::toggleItemSelected(CanvasIdeaNode *item)
{
    if (DrawableNode *node = item ? item->node() : nullptr)
        node->setSelected(!node->isSelected());
}

void Canvas::selectLastIdeaItem()
{
    CanvasItem *item = m_ideaItems.order.isEmpty() ? nullptr : m_ideaItems.order.last().data();
    DrawableNode *node = item ? item->node() : nullptr;
    if (!node)
        return;
    node->setSelected(!node->isSelected());
    item->ensureVisible(QRectF(), 50, 50);
}

void Canvas::leaveCurrentMode()
{
    setMode(NormalMode);
    selectedItemsTitleEditCloseAction();
    deselectAll();
}

namespace {

// The selected children of the node that are ideas, over a snapshot.
QVector<IdeaNode *> canvasSelectedIdeas(Node *parent)
{
    QVector<IdeaNode *> ideas;
    if (!parent)
        return ideas;
    for (auto it = parent->selectedChildIterator(); !it.atEnd(); it.next()) {
        if (IdeaNode *idea = IdeaNode::toIdeaNode(it.current()))
            ideas.append(idea);
    }
    return ideas;
}

QVector<DrawableNode *> canvasSelectedDrawables(Node *parent)
{
    QVector<DrawableNode *> nodes;
    if (!parent)
        return nodes;
    for (auto it = parent->selectedChildIterator(); !it.atEnd(); it.next()) {
        if (DrawableNode *node = DrawableNode::toDrawableNode(it.current()))
            nodes.append(node);
    }
    return nodes;
}

} // namespace

void Canvas::selectedItemsAction()
{
    for (IdeaNode *idea : canvasSelectedIdeas(m_documentNode))
        idea->doAction(layer(), viewId());
}

void Canvas::selectedItemsEditAction()
{
    for (IdeaNode *idea : canvasSelectedIdeas(m_documentNode))
        idea->editAction(layer(), viewId());
}

void Canvas::selectedItemsEditCloseAction()
{
    for (IdeaNode *idea : canvasSelectedIdeas(m_documentNode))
        idea->closeAction(layer(), viewId());
}

void Canvas::selectedItemsTitleEditAction()
{
    if (refusesEdits())
        return;
    for (DrawableNode *node : canvasSelectedDrawables(m_documentNode))
        node->emitTitleEditAction(layer(), viewId());
}

void Canvas::selectedItemsTitleEditCloseAction()
{
    for (DrawableNode *node : canvasSelectedDrawables(m_documentNode))
        node->emitTitleEditCloseAction();
}

void Canvas::finishTitleEdits()
{
    if (!anyTitleEditOpen())
        return;
    ++m_titleEditWalks;
    // Collected first: closing an editor may end a series of new ideas and remove an untitled one.
    QVector<QPointer<CanvasItem>> open;
    for (const ItemList *items : { &m_ideaItems, &m_linkItems }) {
        for (CanvasItem *item : items->live()) {
            if (item->isTitleEditOpen())
                open.append(item);
        }
    }
    for (const QPointer<CanvasItem> &item : qAsConst(open)) {
        if (item)
            item->hideTitleEdit();
    }
}

// Display

void Canvas::refreshItems()
{
    for (CanvasItem *item : m_ideaItems.live())
        item->refresh();
    for (CanvasItem *item : m_linkItems.live()) {
        auto *link = LinkNode::toLinkNode(item->node());
        if (link && link->layer() != layer())
            continue;
        CanvasLinkNode *linkItem = item->toLinkItem();
        item->hide();
        linkItem->setEndItems(linkItem->fromItem(), linkItem->toItem(), true);
        item->show();
    }
}

void Canvas::refreshStyle()
{
    refreshBackground();
    if (m_ideaMapStyle) {
        m_linkLineWidth = m_ideaMapStyle->defaultLinkLineWidth();
        m_linkLineColor = m_ideaMapStyle->defaultLinkLineColor();
    }
}

void Canvas::setItemsRendering(bool on, bool asOnScreen)
{
    for (CanvasItem *item : m_ideaItems.live()) {
        item->toIdeaItem()->setRendering(on && !asOnScreen);
        item->setPaintsBareMap(on);
    }
    for (CanvasItem *item : m_linkItems.live())
        item->setPaintsBareMap(on);
}

bool Canvas::setPresentationHighlight(const Document::PresentationStyle *style)
{
    if (!style)
        return false;
    for (CanvasItem *item : m_ideaItems.live()) {
        CanvasIdeaNode *idea = item->toIdeaItem();
        idea->setPresentationHighlightCurrentIdea(style->presentationHighlightCurrentIdea());
        idea->setPresentationHighlightCurrentIdeaColor(style->presentationHighlightCurrentIdeaColor());
        idea->setPresentationHighlightCurrentIdeaLineWidth(
            style->presentationHighlightCurrentIdeaLineWidth());
    }
    return true;
}

void Canvas::handleSelectedItemColorChanged(const QColor &color)
{
    for (CanvasItem *item : m_ideaItems.live())
        item->toIdeaItem()->setSelectedItemColor(color);
}

void Canvas::handleSelectedItemLineWidthChanged(int width)
{
    for (CanvasItem *item : m_ideaItems.live())
        item->toIdeaItem()->setSelectedItemLineWidth(width);
}

void Canvas::setLabelSize(int size)
{
    CanvasStateRoot::setLabelSize(size);
}

void Canvas::setShowNumberLabels(bool show)
{
    CanvasStateRoot::setShowNumberLabels(show);
}

void Canvas::setShowIdeaTypeLabels(Document::IdeaNodeTypes::IdeaNodeType kind, bool show)
{
    CanvasStateRoot::setShowIdeaTypeLabels(kind, show);
}

void Canvas::setShowIdeaPoints(bool show)
{
    CanvasStateRoot::setShowIdeaPoints(show);
}

void Canvas::setShowWordCount(bool show)
{
    CanvasStateRoot::setShowWordCount(show);
}

void Canvas::setShowLocks(bool show)
{
    CanvasStateRoot::setShowLocks(show);
}

void Canvas::setShowModifiedAge(bool show)
{
    CanvasStateRoot::setShowModifiedAge(show);
}

// Background

QColor Canvas::backgroundColor() const
{
    return m_canvasNode ? m_canvasNode->color(layer()) : QColor(Qt::white);
}

void Canvas::refreshBackground()
{
    QBrush brush(backgroundColor());
    const QImage image = m_canvasNode ? m_canvasNode->image(layer()) : QImage();
    if (!image.isNull() && FeatureMan::FeatureManager::isFeatureEnabled(113)) {
        const int alignment = m_canvasNode->imageAlignment(layer());
        if (alignment == 2)
            brush.setTextureImage(image.scaled(int(sceneRect().width()), int(sceneRect().height()),
                Qt::IgnoreAspectRatio, Qt::FastTransformation));
        else if (alignment == 3)
            brush.setTextureImage(image);
    }
    setBackgroundBrush(brush);
}

void Canvas::setBackgroundColor(const QColor &color)
{
    if (m_canvasNode)
        m_canvasNode->setColor(layer(), color);
}

void Canvas::setBackgroundImage(const QImage &image)
{
    if (m_canvasNode)
        m_canvasNode->setImage(layer(), image);
}

void Canvas::setBackgroundImageAlignment(int alignment)
{
    if (m_canvasNode)
        m_canvasNode->setImageAlignment(layer(), alignment);
}

void Canvas::handleBackgroundColorChanged(const QUuid &, int changedLayer, const QColor &color)
{
    if (changedLayer != layer())
        return;
    if (!m_backgroundColorAnimation) {
        // Colour space 4: hue, saturation and lightness, the hue along the shorter arc.
        m_backgroundColorAnimation = new UIUtil::ColorAnimation(4, this);
        connect(m_backgroundColorAnimation, &QVariantAnimation::valueChanged, this,
            &Canvas::handleBackgroundColorAnimationChanged, Qt::UniqueConnection);
    }
    m_backgroundColorAnimation->stop();
    m_backgroundColorAnimation->setStartValue(backgroundBrush().color());
    m_backgroundColorAnimation->setEndValue(color);
    m_backgroundColorAnimation->start();
    refreshBackground();
}

void Canvas::handleBackgroundColorAnimationChanged(const QVariant &value)
{
    invalidate(sceneRect(), QGraphicsScene::AllLayers);
    setBackgroundBrush(value.value<QColor>());
    updateScene();
}

void Canvas::handleBackgroundImageChanged(const QUuid &, int changedLayer, const QImage &)
{
    if (changedLayer == layer())
        refreshBackground();
}

void Canvas::handleBackgroundImageAlignmentChanged(const QUuid &, int changedLayer, int)
{
    if (changedLayer == layer())
        refreshBackground();
}

// View state and scene rectangle

CanvasStateRoot *Canvas::viewState() const
{
    return const_cast<Canvas *>(this);
}

void Canvas::setSceneRect(const QRectF &rect)
{
    CanvasStateRoot::setSceneRect(rect);
    setDistance(2.0 * std::sqrt(rect.width() * rect.height()));
}

void Canvas::notifyStateChanged(int mask)
{
    // On a flat map ideas share their z; a tilted one stacks each by its depth. The items leave their
    // shelves before they take their depths and come back after they take the flat z again.
    const bool flat = tiltSin() == 0.0 || distance() == 0.0;
    const auto allItems = [this] {
        QVector<CanvasItem *> items;
        items.reserve(itemCount());
        for (ItemList *list : { &m_ideaItems, &m_linkItems }) {
            for (CanvasItem *item : list->live())
                items.append(item);
        }
        return items;
    };
    // Every item changes parent: the index is built once afterwards (see letIndexGo).
    const auto moveAll = [&](bool on) {
        const bool unindexed = letIndexGo();
        m_shelves.setActive(on, allItems());
        if (unindexed)
            buildIndexAgain();
    };
    if (!flat && m_shelves.isActive())
        moveAll(false);
    CanvasStateRoot::notifyStateChanged(mask);
    if (flat && !m_shelves.isActive())
        moveAll(true);
}

void Canvas::stateChanged(int mask)
{
    // The transition moves tilt and scene rectangle itself.
    if (m_threeDAnimation && m_threeDAnimation->state() == QAbstractAnimation::Running)
        return;
    if ((mask & LayerSwitched) && m_canvasNode)
        m_canvasNode->switchLayer(previousLayer(), layer());
    if (mask & 0x41f)
        adjustSceneRect();
}

void Canvas::displayChanged(int)
{
    update(sceneRect());
}

void Canvas::adjustSceneRect()
{
    const QRectF target = viewSceneRect();
    const QRectF present = sceneRect();
    // QRectF's equality compares each coordinate fuzzily.
    if (target == present)
        return;
    QRectF rect = target;
    if (QGraphicsView *view = firstView()) {
        const QWidget *window = view->window();
        const QRectF shown = view->mapToScene(window->rect()).boundingRect();
        if (shown.height() > target.height()) {
            rect.setTop(target.top() - (shown.height() - target.height()) * 0.5);
            rect.setHeight(shown.height());
        }
        if (shown.width() > target.width()) {
            rect.setLeft(target.left() - (shown.width() - target.width()) * 0.5);
            rect.setWidth(shown.width());
        }
    }
    animateSceneRectTo(rect);
}

int Canvas::tilt3DTarget() const
{
    double angle = 0.0;
    const QGraphicsView *view = firstView();
    const double viewportHeight = view ? view->viewport()->height() : 0.0;
    const double sceneHeight = viewSceneRect().toRect().height();
    if (viewportHeight < sceneHeight)
        angle = std::acos(viewportHeight / sceneHeight) * 180.0 / Pi;
    return int(-100.0 * std::max(60.0, angle));
}

QRectF Canvas::sceneRectFor3D(int tilt) const
{
    QRectF united;
    for (int rotation = -18000; rotation < 18000; rotation += 4500)
        united |= projectRect(viewSceneRect(), tilt, rotation).boundingRect();
    return united;
}

void Canvas::handleCanvasRectChanged(const QUuid &, int changedLayer, const QRectF &rect)
{
    if (changedLayer != layer())
        return;
    setSceneRect(rect);
    adjustSceneRect();
}

// Grid

void Canvas::ensureGrid()
{
    if (!m_grid)
        m_grid = new CanvasGrid(this, this, m_canvasNode);
}

CanvasGrid *Canvas::grid() const
{
    return m_grid;
}

int Canvas::gridVisibility() const
{
    return m_canvasNode ? m_canvasNode->gridVisibility(layer()) : int(Global::Enums::GridNotVisible);
}

QPair<QColor, QColor> Canvas::threeDGridColors() const
{
    const QColor background = backgroundColor();
    const QColor gridColor
        = m_canvasNode ? m_canvasNode->gridColor(layer()) : (m_grid ? m_grid->color() : QColor(Qt::gray));
    switch (gridVisibility()) {
    case Global::Enums::GridVisibleIn3D:
        return { background, gridColor };
    case Global::Enums::GridVisibleAlways:
        return { gridColor, gridColor };
    default:
        return { background, background };
    }
}

void Canvas::setGridVisibilityNone()
{
    setGridVisibility(Global::Enums::GridNotVisible);
}

void Canvas::setGridVisibilityIn3DOnly()
{
    setGridVisibility(Global::Enums::GridVisibleIn3D);
}

void Canvas::setGridVisibilityAlways()
{
    setGridVisibility(Global::Enums::GridVisibleAlways);
}

void Canvas::setGridVisibility(Global::Enums::GridVisibility visibility)
{
    if (m_canvasNode)
        m_canvasNode->setGridVisibility(layer(), visibility);
}

void Canvas::setGridColor(const QColor &color)
{
    if (m_grid && m_canvasNode)
        m_canvasNode->setGridColor(layer(), color);
}

void Canvas::setGridLineDistance(int distance)
{
    if (m_grid && m_canvasNode)
        m_canvasNode->setGridLineDistance(layer(), distance);
}

void Canvas::setGridLineWidth(int width)
{
    if (m_grid && m_canvasNode)
        m_canvasNode->setGridLineWidth(layer(), width);
}

void Canvas::handle3DAnimationGridColorChanged(const QColor &color)
{
    if (!m_grid)
        return;
    beginUpdate();
    m_grid->setLineColor(color);
    endUpdate();
}

void Canvas::handle3DAnimationStarted()
{
    switchCanvasViewAnchorToCenter();
    if (m_grid)
        m_grid->set3DAnimation(true);
}

void Canvas::handle3DAnimationFinished()
{
    switchCanvasViewAnchorToMouse();
    if (m_grid)
        m_grid->set3DAnimation(false);
}

} // namespace Velto::MMView
