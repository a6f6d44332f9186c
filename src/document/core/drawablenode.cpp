#include "document/core/drawablenode.h"

#include "document/core/idpairlist.h"
#include "document/core/nodeactor.h"
#include "document/core/nodereader.h"
#include "document/links/linknode.h"
#include "document/undo/drawablenodeoperations.h"
#include "foundation/io/xmltree.h"
#include "foundation/kernel/clock.h"
#include "foundation/kernel/enums.h"
#include "foundation/text/valuetext.h"

#include <QFontDatabase>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <atomic>
#include <optional>

namespace Velto::Document {

namespace {

// Grows a per-layer vector with the value of a new slot.
template <class Slots, class T> void growTo(Slots &values, int count, const T &fill)
{
    while (values.size() < count)
        values.append(fill);
}

template <class T> T valueAt(const QVector<T> &values, int layer, const T &outside)
{
    return layer >= 0 && layer < values.size() ? values.at(layer) : outside;
}

constexpr int minReadLineWidth = 1;
constexpr int maxReadLineWidth = 10;

// A neighbour list this long gets an index.
constexpr int indexedNeighbourCount = 32;

// Counts every destroyed drawable: while it stands still, no neighbour list has gained a null entry.
std::atomic<quint64> destroyedDrawables { 0 };
// The collapsed layers of every living drawable (see DrawableNode::collapsedLayerCount).
std::atomic<qint64> collapsedLayers { 0 };

int collapsedIn(const QVector<bool> &collapsed)
{
    return int(std::count(collapsed.cbegin(), collapsed.cend(), true));
}

// Neighbour entries looked at by unlinking, for tests that count the work.
quint64 neighbourEntriesVisited = 0;

// One layer without stored ids, shared by every drawable that holds none.
const QVector<QList<QUuid>> &noStoredIds()
{
    static const QVector<QList<QUuid>> none { QList<QUuid>() };
    return none;
}

// The look every drawable starts with, held once per thread: holding it anew for each idea or link
// made hashes the whole look. A default font of other data (the application's font changed, or no
// application holds one) is another look, held afresh.
UIUtil::SharedLook startingLook()
{
    thread_local std::optional<UIUtil::SharedLook> held;
    const QFont font;
    if (!held || !font.isCopyOf((*held)->font))
        held.emplace(UIUtil::LookValues { font, Qt::white, Qt::black, Qt::black, 2, DrawableNode::SolidFill });
    return *held;
}

} // namespace

DrawableNode::DrawableNode(const QUuid &id)
    : LayeredNodeChild(id)
    , m_look(startingLook())
{
    // Most drawables never write some of their layer values: a vector of their own would cost each
    // of them an allocation per vector.
    static const QVector<bool> on { true };
    static const QVector<bool> off { false };
    static const QVector<NeighbourIndex> noIndex { NeighbourIndex() };
    m_visible = on;
    m_collapsed = off;
    m_showInTextView = on;
    m_storedNeighbourIds = noStoredIds();
    m_neighbourIndexes = noIndex;
}

DrawableNode::~DrawableNode()
{
    destroyedDrawables.fetch_add(1, std::memory_order_relaxed);
    if (const int collapsed = collapsedIn(m_collapsed))
        collapsedLayers.fetch_sub(collapsed, std::memory_order_relaxed);
}

qint64 DrawableNode::collapsedLayerCount()
{
    return collapsedLayers.load(std::memory_order_relaxed);
}

int DrawableNode::type() const
{
    return DrawableNodeType;
}

DrawableNode *DrawableNode::toDrawableNode(Node *node)
{
    // Only drawables (ideas and links among them) carry every bit of this class code.
    return node && node->isOfClass(DrawableNodeType) ? static_cast<DrawableNode *>(node) : nullptr;
}

Node *DrawableNode::treeRoot(Node *node)
{
    Node *top = node;
    while (top && top->parentNode() && top->parentNode()->state() != Deleted)
        top = top->parentNode();
    return top;
}

void DrawableNode::report(int flags)
{
    if (isLive())
        emitNodeChanged(flags);
}

bool DrawableNode::isVisible(int layer) const
{
    return valueAt(m_visible, layer, false);
}

bool DrawableNode::isCollapsed(int layer) const
{
    return layer < noOfLayers() && valueAt(m_collapsed, layer, false);
}

bool DrawableNode::showInTextView(int layer) const
{
    return valueAt(m_showInTextView, layer, true);
}

QVector<bool> DrawableNode::expandedVector() const
{
    QVector<bool> expanded;
    expanded.reserve(m_collapsed.size());
    for (bool collapsed : m_collapsed)
        expanded.append(!collapsed);
    return expanded;
}

// Public setters: one operation each, nothing for an equal value.

void DrawableNode::setFillColor(const QColor &color)
{
    if (color != m_look->fillColor)
        pushOp(new DrawableNodeFillColorOp(this, color));
}

void DrawableNode::setAutomaticFillColor(bool on)
{
    if (on != m_useAutomaticFillColor)
        pushOp(new DrawableNodeUseAutomaticFillColor(this, on));
}

void DrawableNode::setTextColor(const QColor &color)
{
    if (color != m_look->textColor)
        pushOp(new DrawableNodeTextColorOp(this, color));
}

void DrawableNode::setLineColor(const QColor &color)
{
    if (color != m_look->lineColor)
        pushOp(new DrawableNodeLineColorOp(this, color));
}

void DrawableNode::setLineWidth(int width)
{
    if (width != m_look->lineWidth)
        pushOp(new DrawableNodeLineWidthOp(this, width));
}

void DrawableNode::setFillStyle(int style)
{
    if (style != m_look->fillStyle)
        pushOp(new DrawableNodeFillStyleOp(this, style));
}

void DrawableNode::setFont(const QFont &font)
{
    if (font != m_look->font)
        pushOp(new DrawableNodeFontOp(this, font));
}

void DrawableNode::setIsStyle(bool on)
{
    if (on != m_isStyle)
        pushOp(new DrawableNodeIsStyleOp(this, on));
}

void DrawableNode::setIsLocked(bool on)
{
    if (on != m_isLocked)
        pushOp(new DrawableNodeIsLockedOp(this, on));
}

void DrawableNode::setTip(const QString &tip)
{
    if (tip != m_tip)
        pushOp(new DrawableNodeTipOp(this, tip));
}

void DrawableNode::setDateAdded(const QDateTime &date)
{
    if (date != m_dateAdded)
        pushOp(new DrawableNodeDateAddedOp(this, date));
}

void DrawableNode::setDateModified(const QDateTime &date)
{
    if (date != m_dateModified)
        pushOp(new DrawableNodeDateModifiedOp(this, date));
}

void DrawableNode::setDateVisited(const QDateTime &date)
{
    if (date != m_dateVisited)
        pushOp(new DrawableNodeDateVisitedOp(this, date));
}

void DrawableNode::setVisible(int layer, bool visible)
{
    if (visible != isVisible(layer))
        pushOp(new DrawableNodeVisibleOp(this, layer, visible));
}

void DrawableNode::setCollapsed(int layer, bool collapsed)
{
    if (collapsed != isCollapsed(layer))
        pushOp(new DrawableNodeCollapsedOp(this, layer, collapsed));
}

void DrawableNode::setShowInTextView(int layer, bool show)
{
    if (show != showInTextView(layer))
        pushOp(new DrawableNodeShowInTextViewOp(this, layer, show));
}

// Font shortcuts.

void DrawableNode::setFontFromString(const QString &text)
{
    QFont font;
    font.fromString(text);
    setFont(font);
}

void DrawableNode::setBold(bool on)
{
    QFont font = m_look->font;
    font.setWeight(on ? QFont::Bold : QFont::Normal);
    setFont(font);
}

void DrawableNode::setItalic(bool on)
{
    QFont font = m_look->font;
    font.setStyle(on ? QFont::StyleItalic : QFont::StyleNormal);
    setFont(font);
}

void DrawableNode::setUnderline(bool on)
{
    QFont font = m_look->font;
    font.setUnderline(on);
    setFont(font);
}

void DrawableNode::setFontFamily(const QString &family)
{
    if (family.isEmpty())
        return;
    if (m_look->font.family().section(QLatin1Char(','), 0, 0) == family)
        return;
    QFont font = m_look->font;
    font.setFamily(family);
    setFont(font);
}

void DrawableNode::decreaseFontSize()
{
    stepFontSize(false);
}

void DrawableNode::increaseFontSize()
{
    stepFontSize(true);
}

void DrawableNode::stepFontSize(bool up)
{
    if (m_isLocked)
        return;
    QFont font = m_look->font;
    const QList<int> sizes = QFontDatabase::standardSizes();
    const double size = font.pointSizeF();
    double next = -1;
    const int index = sizes.indexOf(font.pointSize());
    if (index >= 0) {
        if (!up && index > 0)
            next = sizes.at(index - 1);
        else if (up && index < sizes.size() - 1)
            next = sizes.at(index + 1);
    }
    // A size between two standard sizes goes to the nearer one in the step's direction.
    for (int i = 0; next < 0 && index < 0 && i + 1 < sizes.size(); ++i) {
        if (sizes.at(i) < size && size < sizes.at(i + 1))
            next = up ? sizes.at(i + 1) : sizes.at(i);
    }
    // Beyond the list (or at its ends) the size grows or shrinks by a quarter.
    if (next < 0)
        next = size * (up ? 1.25 : 0.75);
    font.setPointSizeF(next);
    setFont(font);
}

// Private setters.

template <class T, class Signal> void DrawableNode::store(T &field, const T &value, Signal signal, int flags)
{
    if (value == field)
        return;
    field = value;
    if (isLive()) {
        emit(this->*signal)(id(), field);
        emitNodeChanged(flags);
    }
}

template <class T, class Signal>
void DrawableNode::storeLook(T UIUtil::LookValues::*field, const T &value, Signal signal, int flags)
{
    if (value == m_look.values().*field)
        return;
    m_look.set(field, value);
    if (isLive()) {
        // A copy: a receiver that changes the look lets go of the record the value is in.
        const T stored = m_look.values().*field;
        emit(this->*signal)(id(), stored);
        emitNodeChanged(flags);
    }
}

void DrawableNode::setLineColor_p(const QColor &color)
{
    storeLook(&UIUtil::LookValues::lineColor, color, &DrawableNode::lineColorChanged, AppearanceChanged);
}

void DrawableNode::setFillColor_p(const QColor &color)
{
    storeLook(&UIUtil::LookValues::fillColor, color, &DrawableNode::fillColorChanged, AppearanceChanged);
}

void DrawableNode::setAutomaticFillColor_p(bool on)
{
    store(m_useAutomaticFillColor, on, &DrawableNode::useAutomaticFillColorChanged, AppearanceChanged);
}

void DrawableNode::setTextColor_p(const QColor &color)
{
    storeLook(&UIUtil::LookValues::textColor, color, &DrawableNode::textColorChanged, AppearanceChanged);
}

void DrawableNode::setLineWidth_p(int width)
{
    storeLook(&UIUtil::LookValues::lineWidth, width, &DrawableNode::lineWidthChanged, AppearanceChanged);
}

void DrawableNode::setFillStyle_p(int style)
{
    if (style != NoFillStyleChange)
        storeLook(&UIUtil::LookValues::fillStyle, style, &DrawableNode::fillStyleChanged, AppearanceChanged);
}

void DrawableNode::setFont_p(const QFont &font)
{
    storeLook(&UIUtil::LookValues::font, font, &DrawableNode::fontChanged, AppearanceChanged);
}

void DrawableNode::setVisible_p(int layer, bool visible)
{
    if (layer < 0 || visible == isVisible(layer))
        return;
    ensureLayers(layer + 1);
    m_visible[layer] = visible;
    updateVisibleOnLayer();
    if (isLive()) {
        tellVisibilityFollowers(layer, visible);
        emit visibilityChanged(id(), layer, visible);
        emitNodeChanged(LayerFlagsChanged);
    }
}

void DrawableNode::setCollapsed_p(int layer, bool collapsed)
{
    if (layer < 0 || collapsed == valueAt(m_collapsed, layer, false))
        return;
    ensureLayers(layer + 1);
    m_collapsed[layer] = collapsed;
    collapsedLayers.fetch_add(collapsed ? 1 : -1, std::memory_order_relaxed);
    if (isLive()) {
        tellCollapsedFollowers(layer, collapsed);
        emit collapsedChanged(id(), layer, collapsed);
        emitNodeChanged(LayerFlagsChanged);
    }
}

void DrawableNode::setExpanded_p(int layer, bool expanded)
{
    setCollapsed_p(layer, !expanded);
}

void DrawableNode::setShowInTextView_p(int layer, bool show)
{
    if (layer < 0 || show == showInTextView(layer))
        return;
    ensureLayers(layer + 1);
    m_showInTextView[layer] = show;
    if (isLive()) {
        emit showInTextViewChanged(id(), layer, show);
        emitNodeChanged(LayerFlagsChanged);
    }
}

void DrawableNode::setIsStyle_p(bool on)
{
    store(m_isStyle, on, &DrawableNode::isStyleChanged, LayerFlagsChanged);
}

void DrawableNode::setIsLocked_p(bool on)
{
    if (on == m_isLocked)
        return;
    m_isLocked = on;
    if (isLive()) {
        // Sent twice: views connected for the lock and for the editor both listen to this one signal.
        emit isLockedChanged(id(), on);
        emit isLockedChanged(id(), on);
        emitNodeChanged(LayerFlagsChanged);
    }
}

void DrawableNode::setTip_p(const QString &tip)
{
    store(m_tip, tip, &DrawableNode::tipChanged, LayerFlagsChanged);
}

void DrawableNode::setDateAdded_p(const QDateTime &date)
{
    store(m_dateAdded, date, &DrawableNode::dateAddedChanged, LayerFlagsChanged);
}

void DrawableNode::setDateModified_p(const QDateTime &date)
{
    store(m_dateModified, date, &DrawableNode::dateModifiedChanged, LayerFlagsChanged);
}

void DrawableNode::setDateVisited_p(const QDateTime &date)
{
    store(m_dateVisited, date, &DrawableNode::dateVisitedChanged, LayerFlagsChanged);
}

// An undo or redo gives back the dates its step recorded; a date of its own, taken from the clock of
// the replay, would differ from the saved form of the step whenever the edit found the date already
// current and so recorded none.
bool DrawableNode::marksDates() const
{
    const VeltoUtil::OperationStack *stack = opStack();
    return isLive() && !(stack && stack->isBusy());
}

void DrawableNode::markDateAdded()
{
    if (marksDates())
        setDateAdded(Util::Clock::currentDateTime());
}

void DrawableNode::markDateModified()
{
    if (marksDates())
        setDateModified(Util::Clock::currentDateTime());
}

void DrawableNode::markDateVisited()
{
    if (marksDates())
        setDateVisited(Util::Clock::currentDateTime());
}

void DrawableNode::updateVisibleOnLayer()
{
    int found = -1;
    int count = 0;
    for (int layer = 0; layer < m_visible.size(); ++layer) {
        if (!m_visible.at(layer))
            continue;
        if (count++ == 0)
            found = layer;
    }
    m_visibleOnLayer = count == 1 ? found : -1;
}

void DrawableNode::setVisibleOnLayer(int layer)
{
    if (layer == -1) {
        m_visibleOnLayer = -1;
        return;
    }
    if (layer < -1 || layer >= noOfLayers())
        return;
    setVisible(layer, true);
    const bool isIdea = isOfClass(IdeaNodeType);
    for (int other = 0; other < noOfLayers(); ++other) {
        if (other == layer || !isVisible(other))
            continue;
        // An idea shown on one layer only takes its links on the other layers away with it.
        if (isIdea) {
            if (Node *parent = parentNode()) {
                const QVector<DrawableNode *> links = neighbours(other);
                for (DrawableNode *link : links)
                    parent->deleteChild(link);
            }
        }
        setVisible(other, false);
    }
}

void DrawableNode::setVisibleOnLayer(int layer, bool visible)
{
    if (layer < 0)
        return;
    ensureLayers(layer + 1);
    setVisible(layer, visible);
}

void DrawableNode::copyDrawableAttributesFrom(DrawableNode *other, bool takeState)
{
    if (!other)
        return;
    copyFrom(other, takeState);
    setFont(other->font());
    setTextColor(other->textColor());
    setLineColor(other->lineColor());
    setLineWidth(other->lineWidth());
    setFillColor(other->fillColor());
    setAutomaticFillColor(other->useAutomaticFillColor());
    setFillStyle(other->fillStyle());
    // Layer by layer through the recorded setters, so that the redo of the step that made a copy gives
    // its folds, its visibility and its place in the text view back with it; a layer the other has no
    // flags for takes those a new layer gets.
    const int layers = std::max(
        { noOfLayers(), other->m_visible.size(), other->m_collapsed.size(), other->m_showInTextView.size() });
    for (int l = 0; l < layers; ++l) {
        setVisible(l, valueAt(other->m_visible, l, true));
        setCollapsed(l, valueAt(other->m_collapsed, l, false));
        setShowInTextView(l, valueAt(other->m_showInTextView, l, true));
    }
    setIsStyle(other->isStyle());
    setIsLocked(other->isLocked());
    setTip(other->tip());
    setDateAdded(other->dateAdded());
    setDateModified(other->dateModified());
    setDateVisited(other->dateVisited());
    setVisibleOnLayer(other->visibleOnLayer());
}

void DrawableNode::emitTitleEditAction(int layer, const QUuid &originator)
{
    if (isSelected())
        emit titleEditActionSignal(id(), layer, originator);
}

void DrawableNode::emitTitleEditCloseAction()
{
    emit titleEditCloseActionSignal(id());
}

int DrawableNode::emitVisibilityChanged(int layer)
{
    tellVisibilityFollowers(layer, isVisible(layer));
    emit visibilityChanged(id(), layer, isVisible(layer));
    return LayerFlagsChanged;
}

int DrawableNode::emitCollapsedChanged(int layer)
{
    tellCollapsedFollowers(layer, isCollapsed(layer));
    emit collapsedChanged(id(), layer, isCollapsed(layer));
    return LayerFlagsChanged;
}

void DrawableNode::fillLayerSlots()
{
    int count = noOfLayers();
    count = qMax(count, m_visible.size());
    count = qMax(count, m_collapsed.size());
    count = qMax(count, m_showInTextView.size());
    ensureLayers(count);
}

void DrawableNode::setVisibleVector(const QVector<bool> &visible)
{
    if (visible != m_visible)
        m_visible = visible;
    fillLayerSlots();
    updateVisibleOnLayer();
}

void DrawableNode::setCollapsedVector(const QVector<bool> &collapsed)
{
    if (collapsed != m_collapsed) {
        collapsedLayers.fetch_add(
            collapsedIn(collapsed) - collapsedIn(m_collapsed), std::memory_order_relaxed);
        m_collapsed = collapsed;
    }
    fillLayerSlots();
}

void DrawableNode::setExpandedVector(const QVector<bool> &expanded)
{
    QVector<bool> collapsed;
    collapsed.reserve(expanded.size());
    for (bool on : expanded)
        collapsed.append(!on);
    setCollapsedVector(collapsed);
}

void DrawableNode::setShowInTextViewVector(const QVector<bool> &show)
{
    if (show != m_showInTextView)
        m_showInTextView = show;
    fillLayerSlots();
}

// Neighbours.

QVector<DrawableNode *> DrawableNode::neighbours(int layer) const
{
    QVector<DrawableNode *> result;
    if (layer < 0 || layer >= m_neighbours.size())
        return result;
    for (const DrawableNodePtr &entry : m_neighbours.at(layer)) {
        if (entry)
            result.append(entry.data());
    }
    return result;
}

const QVector<DrawableNodePtr> &DrawableNode::neighbourEntries(int layer) const
{
    static const QVector<DrawableNodePtr> none;
    return layer < 0 || layer >= m_neighbours.size() ? none : m_neighbours.at(layer);
}

QList<QUuid> DrawableNode::neighbourIds(int layer) const
{
    QList<QUuid> ids;
    const QVector<DrawableNode *> nodes = neighbours(layer);
    for (const DrawableNode *node : nodes)
        ids.append(node->id());
    return ids;
}

// The queries below walk the layer's list in place: they run for every link of every idea in the
// tree walks and the consistency pass, where a copy per call would cost an allocation each.

int DrawableNode::noOfNeighbours(int layer) const
{
    if (layer < 0 || layer >= m_neighbours.size())
        return 0;
    int count = 0;
    for (const DrawableNodePtr &entry : m_neighbours.at(layer)) {
        if (entry)
            ++count;
    }
    return count;
}

bool DrawableNode::isNeighbour(int layer, const Node *node) const
{
    if (!node || layer < 0 || layer >= m_neighbours.size())
        return false;
    const NeighbourIndex &index = m_neighbourIndexes.at(layer);
    if (index.built && node->isOfClass(DrawableNodeType)) {
        const auto found = index.listed.constFind(static_cast<const DrawableNode *>(node));
        if (found != index.listed.constEnd() && found->data() == node)
            return true;
    }
    const QUuid wanted = node->id();
    // From the back: a node just linked is asked about at once, and an idea may have thousands of links.
    const QVector<DrawableNodePtr> &list = m_neighbours.at(layer);
    for (int i = list.size() - 1; i >= 0; --i) {
        const DrawableNodePtr &entry = list.at(i);
        if (entry && entry->id() == wanted)
            return true;
    }
    return false;
}

QList<QUuid> DrawableNode::storedNeighbourIds(int layer) const
{
    return valueAt(m_storedNeighbourIds, layer, QList<QUuid>());
}

void DrawableNode::setNeighbourList(int layer, const QList<QUuid> &ids)
{
    if (ids == neighbourIds(layer))
        return;
    // Every drawable of a read document sets its lists: an operation that would only be applied
    // and deleted is not made.
    switch (opRoute()) {
    case OpRoute::Record:
        pushOp(new DrawableNodeNeighbourListOp(this, layer, ids));
        break;
    case OpRoute::Apply:
        setStoredNeighbourIds_p(layer, ids);
        break;
    case OpRoute::Drop:
        break;
    }
}

void DrawableNode::setStoredNeighbourIds_p(int layer, const QList<QUuid> &ids)
{
    if (layer < 0 || ids == neighbourIds(layer))
        return;
    ensureLayers(layer + 1);
    m_storedNeighbourIds[layer] = ids;
}

void DrawableNode::linkTo(int layer, DrawableNode *node)
{
    if (node)
        pushOp(new DrawableNodeLinkOp(this, layer, node->id()));
}

void DrawableNode::unlink(int layer, DrawableNode *node)
{
    if (node)
        pushOp(new DrawableNodeUnlinkOp(this, layer, node->id()));
}

bool DrawableNode::addNeighbour(int layer, DrawableNode *node, bool reuseDead)
{
    if (!node || layer < 0)
        return false;
    ensureLayers(layer + 1);
    QVector<DrawableNodePtr> &list = m_neighbours[layer];
    if (NeighbourIndex *index = neighbourIndex(layer)) {
        const auto found = index->listed.constFind(node);
        if (found != index->listed.constEnd() && found->data() == node)
            return false;
        const int dead = reuseDead ? firstDeadNeighbour(layer) : -1;
        ++m_neighbourChanges;
        if (dead >= 0) {
            list[dead] = node;
            index->liveUpTo = dead + 1;
        } else {
            list.append(node);
        }
        index->listed.insert(node, node);
        return true;
    }
    // One pass, from the back where a node linked a moment ago sits; it finds the first destroyed
    // neighbour's place too.
    int firstDead = -1;
    for (int i = list.size() - 1; i >= 0; --i) {
        const DrawableNode *entry = list.at(i).data();
        if (entry == node)
            return false;
        if (!entry)
            firstDead = i;
    }
    ++m_neighbourChanges;
    // A destroyed neighbour's place goes to the new one, so the order of the others stays.
    if (reuseDead && firstDead >= 0) {
        list[firstDead] = node;
        return true;
    }
    // A first entry gets room for the usual count only: a link has two ends and most ideas of a
    // large map one link, where the vector's own growth would leave room for more in every node.
    if (list.capacity() == 0)
        list.reserve(isOfClass(LinkNodeType) ? 2 : 1);
    list.append(node);
    return true;
}

DrawableNode::NeighbourIndex *DrawableNode::neighbourIndex(int layer)
{
    const QVector<DrawableNodePtr> &list = m_neighbours.at(layer);
    // Read first: most lists stay too short for an index, and their layer's slot stays shared.
    if (!m_neighbourIndexes.at(layer).built && list.size() < indexedNeighbourCount)
        return nullptr;
    NeighbourIndex &index = m_neighbourIndexes[layer];
    // Destroyed nodes leave entries behind; past a bound the index starts afresh.
    if (index.built && index.listed.size() > 2 * list.size() + indexedNeighbourCount)
        dropNeighbourIndex(layer);
    if (!index.built) {
        if (list.size() < indexedNeighbourCount)
            return nullptr;
        index.listed.reserve(list.size());
        for (const DrawableNodePtr &entry : list) {
            if (entry)
                index.listed.insert(entry.data(), entry);
        }
        index.built = true;
    }
    return &index;
}

int DrawableNode::firstDeadNeighbour(int layer)
{
    const QVector<DrawableNodePtr> &list = m_neighbours.at(layer);
    NeighbourIndex &index = m_neighbourIndexes[layer];
    const quint64 destroyed = destroyedDrawables.load(std::memory_order_relaxed);
    if (index.destroyedSeen != destroyed) {
        index.liveUpTo = 0;
        index.destroyedSeen = destroyed;
    }
    for (int i = index.liveUpTo; i < list.size(); ++i) {
        if (!list.at(i)) {
            index.liveUpTo = i;
            return i;
        }
    }
    index.liveUpTo = list.size();
    return -1;
}

void DrawableNode::dropNeighbourIndex(int layer)
{
    m_neighbourIndexes[layer] = NeighbourIndex();
}

int DrawableNode::s_endLinksNotLiveUntold = 0;

DrawableNode::EndLinksNotLiveUntold::EndLinksNotLiveUntold()
{
    ++s_endLinksNotLiveUntold;
}

DrawableNode::EndLinksNotLiveUntold::~EndLinksNotLiveUntold()
{
    --s_endLinksNotLiveUntold;
}

void DrawableNode::forEachEndLink(const std::function<void(LinkNode *)> &f) const
{
    if (signalsBlocked())
        return;
    // A list holds a link once; only a link listed on several layers needs the set.
    const bool severalLayers = m_neighbours.size() > 1;
    QSet<const LinkNode *> taken;
    // The lists as they stand now: one a link changes while it hears is detached from these shared
    // copies, which cost no copy of their entries.
    const LayerSlots<QVector<DrawableNodePtr>> lists = m_neighbours;
    for (int layer = 0; layer < lists.size(); ++layer) {
        for (const DrawableNodePtr &entry : lists.at(layer)) {
            LinkNode *link = LinkNode::toLinkNode(entry.data());
            // A deleted link stops listening; one that does not list this node never did. The state is
            // asked first: a paste's copies go live before any of their links, which none of them tells.
            if (!link || link->state() == Deleted || (s_endLinksNotLiveUntold > 0 && link->state() != Live)
                || !link->isNeighbour(layer, this))
                continue;
            if (severalLayers) {
                if (taken.contains(link))
                    continue;
                taken.insert(link);
            }
            f(link);
        }
    }
}

void DrawableNode::tellVisibilityFollowers(int, bool)
{
    // A link takes no notice of its ends' visibility.
}

void DrawableNode::tellCollapsedFollowers(int layer, bool collapsed)
{
    forEachEndLink([&](LinkNode *link) { link->handleCollapsedChanged(id(), layer, collapsed); });
}

void DrawableNode::tellLayerFlagFollowers(int layer, bool visible, bool collapsed)
{
    tellVisibilityFollowers(layer, visible);
    tellCollapsedFollowers(layer, collapsed);
}

void DrawableNode::link_p(int layer, DrawableNode *node)
{
    if (!addNeighbour(layer, node, true))
        return;
    node->link_p(layer, this);
    if (isNeighbour(layer, node) && node->isNeighbour(layer, this))
        onLinked(node->id(), layer);
}

quint64 DrawableNode::unlinkEntriesVisited()
{
    return neighbourEntriesVisited;
}

void DrawableNode::unlink_p(int layer, DrawableNode *node)
{
    if (!node || layer < 0)
        return;
    ensureLayers(layer + 1);
    // A former neighbour keeps no say over this node.
    const QList<NodeConnection> records = connections();
    for (const NodeConnection &record : records) {
        if (record.sender.data() == node && record.receiver.data() == this)
            disconnect_p(node, record.signal.constData(), this, record.slot.constData());
    }
    QVector<DrawableNodePtr> &list = m_neighbours[layer];
    // A node is listed once. The search runs from the back, where the last linked sits: undoing many
    // links takes them away in the reverse order, each found at once.
    int at = list.size() - 1;
    while (at >= 0 && list.at(at).data() != node)
        --at;
    neighbourEntriesVisited += quint64(list.size() - std::max(at, 0));
    if (at < 0)
        return;
    list.remove(at);
    ++m_neighbourChanges;
    // The places after the removed one moved up; those before it stay as they were.
    NeighbourIndex &index = m_neighbourIndexes[layer];
    index.listed.remove(node);
    index.liveUpTo = std::min(index.liveUpTo, at);
    node->unlink_p(layer, this);
    onUnlinked(node->id(), layer);
}

void DrawableNode::linkLoaded_p(int layer, DrawableNode *node)
{
    if (!addNeighbour(layer, node, false))
        return;
    node->linkLoaded_p(layer, this);
    if (isNeighbour(layer, node) && node->isNeighbour(layer, this))
        onLinked(node->id(), layer);
}

void DrawableNode::swapNeighbours(int layer, const QUuid &idA, const QUuid &idB)
{
    if (idA == idB || layer < 0 || layer >= m_neighbours.size() || m_neighbours.at(layer).isEmpty())
        return;
    QVector<DrawableNodePtr> &list = m_neighbours[layer];
    int a = -1;
    int b = -1;
    for (int i = 0; i < list.size(); ++i) {
        if (!list.at(i))
            continue;
        if (list.at(i)->id() == idA)
            a = i;
        if (list.at(i)->id() == idB)
            b = i;
    }
    swapNeighboursAt(layer, a, b);
}

void DrawableNode::swapNeighboursAt(int layer, int a, int b)
{
    if (a == b || layer < 0 || layer >= m_neighbours.size())
        return;
    QVector<DrawableNodePtr> &list = m_neighbours[layer];
    if (a < 0 || b < 0 || a >= list.size() || b >= list.size())
        return;
    std::swap(list[a], list[b]);
    ++m_neighbourChanges;
    emit neighbourOrderChanged(id(), layer);
}

DrawableNode *DrawableNode::neighbourAt(int layer, int i) const
{
    if (i < 0 || layer < 0 || layer >= m_neighbours.size())
        return nullptr;
    for (const DrawableNodePtr &entry : m_neighbours.at(layer)) {
        if (entry && i-- == 0)
            return entry.data();
    }
    return nullptr;
}

DrawableNode *DrawableNode::neighbourAfter(int layer, const Node *node) const
{
    if (!node || layer < 0 || layer >= m_neighbours.size())
        return nullptr;
    bool found = false;
    for (const DrawableNodePtr &entry : m_neighbours.at(layer)) {
        if (!entry)
            continue;
        if (found)
            return entry.data();
        found = entry.data() == node;
    }
    return nullptr;
}

DrawableNode *DrawableNode::neighbourBefore(int layer, const Node *node) const
{
    if (!node || layer < 0 || layer >= m_neighbours.size())
        return nullptr;
    DrawableNode *previous = nullptr;
    for (const DrawableNodePtr &entry : m_neighbours.at(layer)) {
        if (!entry)
            continue;
        if (entry.data() == node)
            return previous;
        previous = entry.data();
    }
    return nullptr;
}

void DrawableNode::replaceChild(Node *old, Node *replacement)
{
    LayeredNodeChild::replaceChild(old, replacement);
    DrawableNode *from = toDrawableNode(old);
    DrawableNode *to = toDrawableNode(replacement);
    if (!from || !to)
        return;
    ++m_neighbourChanges;
    for (int layer = 0; layer < m_neighbours.size(); ++layer) {
        bool replaced = false;
        for (DrawableNodePtr &entry : m_neighbours[layer]) {
            if (entry.data() == from) {
                entry = to;
                replaced = true;
            }
        }
        NeighbourIndex &index = m_neighbourIndexes[layer];
        if (replaced && index.built) {
            index.listed.remove(from);
            index.listed.insert(to, to);
        }
    }
}

void DrawableNode::postLoad()
{
    LayeredNodeChild::postLoad();
    Node *parent = parentNode();
    if (!parent)
        return;
    for (int layer = 0; layer < m_storedNeighbourIds.size(); ++layer) {
        const QList<QUuid> ids = m_storedNeighbourIds.at(layer);
        if (ids.isEmpty())
            continue;
        m_storedNeighbourIds[layer].clear();
        // An id that names no drawable child is dropped.
        for (const QUuid &id : ids) {
            if (DrawableNode *node = toDrawableNode(parent->childById(id)))
                linkLoaded_p(layer, node);
        }
    }
    // The ids are resolved: a map's drawables share one empty layer again instead of a vector each.
    if (m_storedNeighbourIds.size() == 1 && m_storedNeighbourIds.at(0).isEmpty())
        m_storedNeighbourIds = noStoredIds();
}

void DrawableNode::onLinked(const QUuid &otherId, int layer)
{
    emit linkedToNode(otherId, layer);
    report(NeighboursChanged);
}

void DrawableNode::onUnlinked(const QUuid &otherId, int layer)
{
    emit unlinkedFromNode(otherId, layer);
    report(NeighboursChanged);
}

// Node interface.

void DrawableNode::appendRebuildOps(NodeOpVector &ops)
{
    Node::appendRebuildOps(ops);
    ops.append(new DrawableNodeLineColorOp(this, m_look->lineColor));
    ops.append(new DrawableNodeFillColorOp(this, m_look->fillColor));
    ops.append(new DrawableNodeUseAutomaticFillColor(this, m_useAutomaticFillColor));
    ops.append(new DrawableNodeTextColorOp(this, m_look->textColor));
    ops.append(new DrawableNodeLineWidthOp(this, m_look->lineWidth));
    ops.append(new DrawableNodeFillStyleOp(this, m_look->fillStyle));
    ops.append(new DrawableNodeFontOp(this, m_look->font));
    for (int layer = 0; layer < noOfLayers(); ++layer) {
        ops.append(new DrawableNodeVisibleOp(this, layer, isVisible(layer)));
        ops.append(new DrawableNodeCollapsedOp(this, layer, isCollapsed(layer)));
        ops.append(new DrawableNodeShowInTextViewOp(this, layer, showInTextView(layer)));
        ops.append(new DrawableNodeNeighbourListOp(this, layer, neighbourIds(layer)));
    }
    ops.append(new DrawableNodeIsStyleOp(this, m_isStyle));
    ops.append(new DrawableNodeIsLockedOp(this, m_isLocked));
    ops.append(new DrawableNodeTipOp(this, m_tip));
    // The dates and the one visible layer come back too, so undoing a deletion restores the node whole.
    ops.append(new DrawableNodeDateAddedOp(this, m_dateAdded));
    ops.append(new DrawableNodeDateModifiedOp(this, m_dateModified));
    ops.append(new DrawableNodeDateVisitedOp(this, m_dateVisited));
    ops.append(new DrawableNodeVisibleOnLayerOp(this, m_visibleOnLayer));
}

void DrawableNode::accept(NodeActor &actor)
{
    actor.visitDrawable(this);
}

void DrawableNode::acceptMutable(NodeActor &actor)
{
    actor.visitMutableDrawable(this);
}

void DrawableNode::setSelected(bool on)
{
    if (on == isSelected())
        return;
    Node::setSelected(on);
    if (!on)
        emit titleEditCloseActionSignal(id());
}

int DrawableNode::emitAllChanged(int aspects)
{
    int flags = Node::emitAllChanged(aspects);
    const bool layerAspects = aspects & 0x140;
    if (!hasSignalListeners()) {
        // The followers are all there is to tell.
        if (layerAspects) {
            for (int layer = 0; layer < noOfLayers(); ++layer)
                tellLayerFlagFollowers(layer, isVisible(layer), isCollapsed(layer));
        }
        return flags | (layerAspects ? LayerFlagsChanged : 0) | (aspects & 0x100 ? AppearanceChanged : 0);
    }
    if (layerAspects) {
        for (int layer = 0; layer < noOfLayers(); ++layer) {
            tellVisibilityFollowers(layer, isVisible(layer));
            emit visibilityChanged(id(), layer, isVisible(layer));
            emit showInTextViewChanged(id(), layer, showInTextView(layer));
            tellCollapsedFollowers(layer, isCollapsed(layer));
            emit collapsedChanged(id(), layer, isCollapsed(layer));
        }
        flags |= LayerFlagsChanged;
    }
    if (aspects & 0x100) {
        // Copies: a receiver that changes the look lets go of the record the values are in.
        emit textColorChanged(id(), QColor(m_look->textColor));
        emit fillColorChanged(id(), QColor(m_look->fillColor));
        emit useAutomaticFillColorChanged(id(), m_useAutomaticFillColor);
        emit lineColorChanged(id(), QColor(m_look->lineColor));
        emit fontChanged(id(), QFont(m_look->font));
        emit lineWidthChanged(id(), int(m_look->lineWidth));
        emit fillStyleChanged(id(), int(m_look->fillStyle));
        flags |= AppearanceChanged;
    }
    if (layerAspects) {
        emit isStyleChanged(id(), m_isStyle);
        emit isLockedChanged(id(), m_isLocked);
        emit isLockedChanged(id(), m_isLocked);
        emit tipChanged(id(), m_tip);
        emit dateAddedChanged(id(), m_dateAdded);
        emit dateModifiedChanged(id(), m_dateModified);
        emit dateVisitedChanged(id(), m_dateVisited);
        flags |= LayerFlagsChanged;
    }
    return flags;
}

// Per-layer interface.

int DrawableNode::switchLayer(int fromLayer, int toLayer)
{
    if (isSelected())
        setSelected(false);
    if (isVisible(fromLayer) != isVisible(toLayer))
        emitVisibilityChanged(toLayer);
    if (isCollapsed(fromLayer) != isCollapsed(toLayer))
        emitCollapsedChanged(toLayer);
    return 0;
}

void DrawableNode::ensureLayers(int count)
{
    growTo(m_visible, count, true);
    growTo(m_collapsed, count, false);
    growTo(m_showInTextView, count, true);
    growTo(m_storedNeighbourIds, count, QList<QUuid>());
    if (m_neighbours.size() < count)
        ++m_neighbourChanges;
    growTo(m_neighbours, count, QVector<DrawableNodePtr>());
    growTo(m_neighbourIndexes, count, NeighbourIndex());
}

int DrawableNode::noOfLayerSlots() const
{
    return m_visible.size();
}

void DrawableNode::insertLayerData(int beforeLayerNo, int templateLayerNo)
{
    if (beforeLayerNo < 0 || beforeLayerNo > m_visible.size())
        beforeLayerNo = m_visible.size();
    const bool visible = isVisible(templateLayerNo);
    const bool show = showInTextView(templateLayerNo);
    // The vectors grow together, so one position fits them all.
    ensureLayers(beforeLayerNo);
    m_visible.insert(beforeLayerNo, visible);
    m_collapsed.insert(beforeLayerNo, false);
    m_showInTextView.insert(beforeLayerNo, show);
    m_storedNeighbourIds.insert(beforeLayerNo, QList<QUuid>());
    m_neighbours.insert(beforeLayerNo, QVector<DrawableNodePtr>());
    ++m_neighbourChanges;
    m_neighbourIndexes.insert(beforeLayerNo, NeighbourIndex());
}

void DrawableNode::removeLayerData(int layer)
{
    if (layer < 0 || layer >= m_visible.size())
        return;
    m_visible.remove(layer);
    if (layer < m_collapsed.size()) {
        if (m_collapsed.at(layer))
            collapsedLayers.fetch_sub(1, std::memory_order_relaxed);
        m_collapsed.remove(layer);
    }
    if (layer < m_showInTextView.size())
        m_showInTextView.remove(layer);
    if (layer < m_storedNeighbourIds.size())
        m_storedNeighbourIds.remove(layer);
    if (layer < m_neighbours.size())
        m_neighbours.remove(layer);
    ++m_neighbourChanges;
    if (layer < m_neighbourIndexes.size())
        m_neighbourIndexes.remove(layer);
}

void DrawableNode::saveLayerData(int layer)
{
    pushOp(new DrawableNodeVisibleOp(this, layer, isVisible(layer)));
    pushOp(new DrawableNodeCollapsedOp(this, layer, isCollapsed(layer)));
    pushOp(new DrawableNodeNeighbourListOp(this, layer, neighbourIds(layer)));
    pushOp(new DrawableNodeShowInTextViewOp(this, layer, showInTextView(layer)));
}

QList<int> DrawableNode::visibleLayers() const
{
    QList<int> layers;
    for (int layer = 0; layer < m_visible.size(); ++layer) {
        if (m_visible.at(layer))
            layers.append(layer);
    }
    return layers;
}

// Reading.

void DrawableNode::readXml(
    const Util::XmlNode &element, IdPairList &idPairs, int optionA, int optionB, int optionC)
{
    LayeredNodeChild::readXml(element, idPairs, optionA, optionB, optionC);
    bool hasVectors = false;
    if (optionB) {
        for (int i = 0; i < element.attributeCount(); ++i) {
            const QStringRef name = element.attributeName(i);
            // Every per-layer list's name ends in "v"; the other attributes are not copied here.
            if (!name.endsWith(QLatin1Char('v')))
                continue;
            const QString value
                = NodeReadUnit::layerListText(element.attributeValue(i).toString(), layersToRead());
            if (NodeReadUnit::nameIs(name, QLatin1String("visibleonlayerv"))) {
                setVisibleVector(UIUtil::stringToBoolVector(value));
            } else if (NodeReadUnit::nameIs(name, QLatin1String("visiblev"))) {
                setExpandedVector(UIUtil::stringToBoolVector(value));
            } else if (NodeReadUnit::nameIs(name, QLatin1String("showtextv"))
                || NodeReadUnit::nameIs(name, QLatin1String("showintextviewv"))) {
                // Both names have been written for the same flags.
                setShowInTextViewVector(UIUtil::stringToBoolVector(value));
            } else if (NodeReadUnit::nameIs(name, QLatin1String("neighboursv"))) {
                const QVector<QList<QUuid>> lists = UIUtil::stringToUuidListVector(value);
                for (int layer = 0; layer < lists.size(); ++layer)
                    setNeighbourList(layer, lists.at(layer));
            } else {
                continue;
            }
            hasVectors = true;
        }
    }
    for (int i = 0; i < element.attributeCount(); ++i) {
        const QStringRef name = element.attributeName(i);
        // Made only for the attributes read here: an element carries many this class does not read.
        const QStringRef text = element.attributeValue(i);
        const auto value = [&text] { return text.toString(); };
        if (NodeReadUnit::nameIs(name, QLatin1String("linecolor"))) {
            setLineColor_p(UIUtil::stringToColor(value()));
        } else if (NodeReadUnit::nameIs(name, QLatin1String("textcolor"))) {
            setTextColor_p(UIUtil::stringToColor(value()));
        } else if (NodeReadUnit::nameIs(name, QLatin1String("fillcolor"))) {
            setFillColor_p(UIUtil::stringToColor(value()));
        } else if (NodeReadUnit::nameIs(name, QLatin1String("useautomaticfillcolor"))) {
            setAutomaticFillColor_p(UIUtil::stringToBool(value()));
        } else if (NodeReadUnit::nameIs(name, QLatin1String("font"))) {
            setFont_p(NodeReadUnit::fontFromText(idPairs, value()));
        } else if (NodeReadUnit::nameIs(name, QLatin1String("linewidth"))) {
            setLineWidth_p(qBound(minReadLineWidth, value().toInt(), maxReadLineWidth));
        } else if (NodeReadUnit::nameIs(name, QLatin1String("fillstyle"))) {
            if (!text.isEmpty())
                setFillStyle_p(Global::Enums::fillStyleFromKey(value()));
        } else if (NodeReadUnit::nameIs(name, QLatin1String("isstyle"))) {
            setIsStyle_p(UIUtil::stringToBool(value()));
        } else if (NodeReadUnit::nameIs(name, QLatin1String("islocked"))) {
            setIsLocked_p(UIUtil::stringToBool(value()));
        } else if (NodeReadUnit::nameIs(name, QLatin1String("dateadded"))) {
            setDateAdded_p(UIUtil::stringToDateTime(value()));
        } else if (NodeReadUnit::nameIs(name, QLatin1String("datemodified"))) {
            setDateModified_p(UIUtil::stringToDateTime(value()));
        } else if (NodeReadUnit::nameIs(name, QLatin1String("datevisited"))) {
            setDateVisited_p(UIUtil::stringToDateTime(value()));
        } else if (hasVectors) {
            continue;
        } else if (NodeReadUnit::nameIs(name, QLatin1String("visibleonlayer"))) {
            setVisible_p(0, UIUtil::stringToBool(value()));
        } else if (NodeReadUnit::nameIs(name, QLatin1String("visible"))) {
            setCollapsed_p(0, !UIUtil::stringToBool(value()));
        } else if (NodeReadUnit::nameIs(name, QLatin1String("showtext"))) {
            setShowInTextView_p(0, UIUtil::stringToBool(value()));
        } else if (NodeReadUnit::nameIs(name, QLatin1String("neighbours"))) {
            setNeighbourList(0, UIUtil::stringToUuidList(QStringView(text.unicode(), text.size())));
        }
    }
}

void DrawableNode::remapIds(const IdPairList &idPairs)
{
    LayeredNodeChild::remapIds(idPairs);
    for (int layer = 0; layer < m_storedNeighbourIds.size(); ++layer) {
        if (m_storedNeighbourIds.at(layer).isEmpty())
            continue;
        for (QUuid &id : m_storedNeighbourIds[layer])
            idPairs.translate(id);
    }
}

} // namespace Velto::Document
