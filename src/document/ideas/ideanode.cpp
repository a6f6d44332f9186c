/*
 * Keeps the state of one idea of a map: values stored once per idea, and a record per layer for
 * position, rank, layout and flags. A change normally starts in an undoable setter, which compares
 * with the current value and pushes an operation. The direct setters ending in _p store the value,
 * and while the idea is live they emit signals, report change flags and mark the modification date
 * where the value calls for it. The emit methods send a value's present state again and return the
 * flags that the direct setters pass to emitNodeChanged. Structural changes also ask for tree or
 * list upkeep, and changes of z keep the parent's index of z values in step.
 */
#include "document/ideas/ideanode.h"

#include "document/core/canvasnode.h"
#include "document/core/nodeactor.h"
#include "document/ideas/ideanodeiterators.h"
#include "document/ideas/ideanodeoperations.h"
#include "document/ideas/ideastylefollowers.h"
#include "document/ideas/textnodeoperations.h"
#include "document/links/linknode.h"
#include "document/undo/operationstack.h"
#include "foundation/kernel/enums.h"
#include "foundation/text/htmlscanner.h"

#include <QSet>

#include <cmath>

namespace Velto::Document {

namespace {

// Pairs a kind's subtype with its node type code, for lookups in both directions.
struct KindCode
{
    int subtype;
    int typeCode;
};

// Each code is 777, the general idea code, plus one bit of its own: 4873 is 777 + 4096 and 2825 is
// 777 + 2048. The added bits do not follow the order of the subtypes, so the pairs are listed
// instead of computed. A new kind needs a row here, or typeCodeOf() answers the general code for
// it.
constexpr KindCode kindCodes[] = {
    { IdeaNode::TextIdea, 4873 },
    { IdeaNode::HyperlinkIdea, 2825 },
    { IdeaNode::TocIdea, 8969 },
    { IdeaNode::BibliographyIdea, 17161 },
    { IdeaNode::ReferenceIdea, 33545 },
    { IdeaNode::TableIdea, 66313 },
    { IdeaNode::ListOfTablesIdea, 131849 },
    { IdeaNode::ImageIdea, 262921 },
    { IdeaNode::ListOfImagesIdea, 525065 },
};

} // namespace

IdeaNode::IdeaNode(int subtype, const QUuid &id)
    : DrawableNode(id)
    , m_subtype(subtype)
{ }

IdeaNode::~IdeaNode()
{
    // Everything here needs the members still in place: the typing run is reached through
    // m_editing, and the style is left through m_wiredStyle. Members are destroyed only after this
    // body ends.
    if (TextNodeTextPatchOp *run = typingRun())
        run->detachRun();
    IdeaStyleFollowers::unfollow(m_wiredStyle.data(), this);
    releaseAnchorTargets();
}

// A subtype without a row falls back to the general idea code. The way back is not symmetric:
// subtypeOf(777) answers 0, as no row holds the bare code.
int IdeaNode::typeCodeOf(int subtype)
{
    for (const KindCode &kind : kindCodes) {
        if (kind.subtype == subtype)
            return kind.typeCode;
    }
    return IdeaNodeType;
}

int IdeaNode::subtypeOf(int typeCode)
{
    for (const KindCode &kind : kindCodes) {
        if (kind.typeCode == typeCode)
            return kind.subtype;
    }
    return 0;
}

IdeaNode *IdeaNode::toIdeaNode(Node *node)
{
    // No other node class carries every bit of this class code, so the code decides.
    return node && node->isOfClass(IdeaNodeType) ? static_cast<IdeaNode *>(node) : nullptr;
}

int IdeaNode::type() const
{
    return typeCodeOf(m_subtype);
}

// The parent's index of z values is dropped while parentNode() still answers the old parent. The
// signal wiring comes last, because it needs both the old and the new one.
void IdeaNode::setParent(Node *parent)
{
    Node *old = parentNode();
    if (old)
        forgetChildZ(old);
    DrawableNode::setParent(parent);
    listenToParent(old, parent);
}

// The text supplies the title only for a text idea without a separate title. The other kinds show
// the stored node title even when the flag is off.
QString IdeaNode::title() const
{
    if (m_hasSeparateTitle || m_subtype != TextIdea)
        return DrawableNode::title();
    return textTitle();
}

// A sentence of exactly 50 characters is shown whole; one of 51 becomes its first 50 characters
// and three dots, 53 in all. The limit counts UTF-16 units, as QString does.
QString IdeaNode::textTitle() const
{
    const QString sentence = firstSentence();
    if (sentence.size() <= maxTextTitleLength)
        return sentence;
    return sentence.left(maxTextTitleLength) + QStringLiteral("...");
}

// While the title follows the text, passing the title already shown records nothing. With "Plan"
// shown, setTitle("Plan") leaves the idea as it is, but setTitle("Budget") first turns the
// separate title on and then stores "Budget".
void IdeaNode::setTitle(const QString &title)
{
    if (!m_hasSeparateTitle && title != this->title())
        setHasSeparateTitle(true);
    // The flag is read again because the call above may just have turned it on. This relies on the
    // pushed operation having been applied by the time the call returns.
    if (m_hasSeparateTitle)
        DrawableNode::setTitle(title);
}

void IdeaNode::setTitle_p(const QString &title)
{
    // The stored title, not the shown one: only a change of it can change what siblings show.
    const bool changed = title != Node::title();
    DrawableNode::setTitle_p(title);
    // Words are counted before the live check, so an idea that is still being read or rebuilt gets
    // its count too.
    recalcWordCount(true);
    if (isLive()) {
        markDateModified();
        // A re-created idea sets its unchanged title again: no sibling text needs a look then.
        if (changed)
            refreshSiblingLinkTexts();
    }
}

void IdeaNode::accept(NodeActor &actor)
{
    actor.visitIdea(this);
}

void IdeaNode::acceptMutable(NodeActor &actor)
{
    actor.visitMutableIdea(this);
}

// Per-layer data.

IdeaLayerData &IdeaNode::layerData(int layer)
{
    // A negative layer would grow nothing and then index before the first slot, so callers check
    // for layer < 0 first. Do not keep the returned reference across a call that can add or remove
    // slots.
    ensureLayers(layer + 1);
    return m_layers[layer];
}

const IdeaLayerData *IdeaNode::slot(int layer) const
{
    return layer >= 0 && layer < m_layers.size() ? &m_layers.at(layer) : nullptr;
}

// Slots can outnumber the document's layers, for instance after a longer vector was set. This
// lookup hides the surplus ones and slot() shows them. Both answer null for a negative layer.
const IdeaLayerData *IdeaNode::documentLayer(int layer) const
{
    return layer < noOfLayers() ? slot(layer) : nullptr;
}

bool IdeaNode::isCentralIdea(int layer) const
{
    const IdeaLayerData *data = documentLayer(layer);
    return data && data->isCentral;
}

bool IdeaNode::isVisibleCentralIdea(int layer) const
{
    return isCentralIdea(layer) && isVisible(layer);
}

// A central idea answers 1 whatever its slot holds: a stored 3 is hidden while the flag is set and
// shows again once it is cleared. level() works the same way.
int IdeaNode::priority(int layer) const
{
    const IdeaLayerData *data = documentLayer(layer);
    return data && !data->isCentral ? data->priority : 1;
}

int IdeaNode::level(int layer) const
{
    const IdeaLayerData *data = documentLayer(layer);
    return data && !data->isCentral ? data->level : 1;
}

int IdeaNode::orientation(int layer) const
{
    const IdeaLayerData *data = documentLayer(layer);
    return data ? data->orientation : 1;
}

int IdeaNode::subtreeLayout(int layer) const
{
    const IdeaLayerData *data = slot(layer);
    return data ? data->subtreeLayout : 0;
}

bool IdeaNode::showTitleInTextView(int layer) const
{
    const IdeaLayerData *data = slot(layer);
    return data ? data->showTitleInTextView : true;
}

int IdeaNode::requiredWordCount(int layer) const
{
    const IdeaLayerData *data = slot(layer);
    return data ? data->requiredWordCount : 0;
}

int IdeaNode::subtreeWordCount(int layer) const
{
    const IdeaLayerData *data = slot(layer);
    return data ? data->subtreeWordCount : 0;
}

UIUtil::Vec2D IdeaNode::xy(int layer) const
{
    const IdeaLayerData *data = documentLayer(layer);
    return data ? UIUtil::Vec2D(data->x, data->y) : UIUtil::Vec2D(0, 0);
}

double IdeaNode::z(int layer) const
{
    const IdeaLayerData *data = documentLayer(layer);
    return data ? data->z : 0.0;
}

QVector3D IdeaNode::xyz(int layer) const
{
    const IdeaLayerData *data = documentLayer(layer);
    return data ? QVector3D(data->x, data->y, data->z) : QVector3D();
}

QList<QUuid> IdeaNode::referencedNodeIds(int layer) const
{
    const IdeaLayerData *data = slot(layer);
    return data ? data->referencedNodeIds : QList<QUuid>();
}

int IdeaNode::tableNo(int layer) const
{
    const IdeaLayerData *data = slot(layer);
    return data ? data->tableNo : 0;
}

int IdeaNode::imageNo(int layer) const
{
    const IdeaLayerData *data = slot(layer);
    return data ? data->imageNo : 0;
}

// An unchanged number returns before layerData(), so asking for the default 0 on a layer without a
// slot neither creates the slot nor emits a signal.
void IdeaNode::setImageNo(int layer, int number)
{
    if (layer < 0 || imageNo(layer) == number)
        return;
    layerData(layer).imageNo = number;
    emit imageNoChanged(id(), layer, number);
}

void IdeaNode::setTableNo(int layer, int number)
{
    if (layer < 0 || tableNo(layer) == number)
        return;
    layerData(layer).tableNo = number;
    if (isLive())
        emit tableNoChanged(id(), layer, number);
}

// The content signals and the date wait until the idea is live, but the list upkeep is requested
// either way. Layer -1 stands for every layer, since the set is one value for the whole idea.
void IdeaNode::setImageSet_p(int set)
{
    if (set == kindContent().imageSet)
        return;
    editKindContent().imageSet = set;
    if (isLive()) {
        emitContentsChanged();
        emit imageSetChanged(id(), set);
        emitNodeChanged(ContentChanged);
        markDateModified();
    }
    // A list of the set lists other ideas now.
    requestListUpkeep(-1, RefreshImages);
}

void IdeaNode::setTableSet_p(int set)
{
    if (set == kindContent().tableSet)
        return;
    editKindContent().tableSet = set;
    if (isLive()) {
        emitContentsChanged();
        emit tableSetChanged(id(), set);
        emitNodeChanged(ContentChanged);
        markDateModified();
    }
    // A list of the set lists other ideas now.
    requestListUpkeep(-1, RefreshTables);
}

void IdeaNode::ensureLayers(int count)
{
    DrawableNode::ensureLayers(count);
    // Slots are only added here, never removed, so a smaller count leaves the existing records
    // alone.
    while (m_layers.size() < count)
        m_layers.append(IdeaLayerData());
}

void IdeaNode::insertLayerData(int beforeLayerNo, int templateLayerNo)
{
    DrawableNode::insertLayerData(beforeLayerNo, templateLayerNo);
    // An index outside the slots means append. With 2 slots, both -1 and 5 become 2.
    if (beforeLayerNo < 0 || beforeLayerNo > m_layers.size())
        beforeLayerNo = m_layers.size();
    // Without the template's links the idea is the central idea of its own tree on the new layer.
    IdeaLayerData data;
    // The template is read before the insertion, since inserting shifts the slots behind it: with
    // a new layer before 0, template 1 would then be found at 2. Priority, level and the numbers
    // are not copied and start at their defaults.
    data.isCentral = true;
    data.orientation = orientation(templateLayerNo);
    data.subtreeLayout = subtreeLayout(templateLayerNo);
    data.showTitleInTextView = showInTextView(templateLayerNo);
    const QVector3D position = xyz(templateLayerNo);
    data.x = position.x();
    data.y = position.y();
    data.z = position.z();
    m_layers.insert(beforeLayerNo, data);
    // The layer numbers behind the new slot have moved up by one, so what the parent keeps about z
    // per layer no longer fits. removeLayerData() drops it for the same reason.
    forgetChildZ(parentNode());
}

void IdeaNode::removeLayerData(int layer)
{
    DrawableNode::removeLayerData(layer);
    if (layer >= 0 && layer < m_layers.size())
        m_layers.remove(layer);
    forgetChildZ(parentNode());
}

void IdeaNode::saveLayerData(int layer)
{
    DrawableNode::saveLayerData(layer);
    const IdeaLayerData *data = slot(layer);
    // The operations are pushed directly. The undoable setters would discard every one of them,
    // because each carries the value the layer already has. The position goes without its subtree,
    // as its first flag is false.
    pushOp(new IdeaNodeCentralIdeaOp(this, layer, data && data->isCentral));
    pushOp(new IdeaNodePriorityOp(this, layer, priority(layer)));
    pushOp(new IdeaNodeLevelOp(this, layer, level(layer)));
    pushOp(new IdeaNodeOrientationOp(this, layer, orientation(layer)));
    pushOp(new IdeaNodeSubtreeLayoutOp(this, layer, subtreeLayout(layer)));
    pushOp(new IdeaNodeShowTitleInTextViewOp(this, layer, showTitleInTextView(layer)));
    pushOp(new IdeaNodeXYOp(this, layer, xy(layer), false, false));
    pushOp(new IdeaNodeZOp(this, layer, z(layer)));
}

// Compares the two layers value by value and sends again only what differs, with the state of
// toLayer. An idea at the same place on both layers thus causes no position signal. The flags the
// emit methods return are not used here.
int IdeaNode::switchLayer(int fromLayer, int toLayer)
{
    DrawableNode::switchLayer(fromLayer, toLayer);
    if (isCentralIdea(fromLayer) != isCentralIdea(toLayer))
        emitIsCentral(toLayer);
    if (xy(fromLayer) != xy(toLayer))
        emitPosition(toLayer);
    if (z(fromLayer) != z(toLayer))
        emitZ(toLayer);
    if (subtreeLayout(fromLayer) != subtreeLayout(toLayer))
        emitSubtreeLayout(toLayer);
    if (priority(fromLayer) != priority(toLayer))
        emitPriority(toLayer);
    if (level(fromLayer) != level(toLayer))
        emitLevel(toLayer);
    if (showTitleInTextView(fromLayer) != showTitleInTextView(toLayer))
        emitShowTitleInTextView(toLayer);
    return 0;
}

bool IdeaNode::layerQuery() const
{
    return false;
}

// Writes one field in all slots. With 3 existing slots and the single value 5, slot 0 gets 5 and
// slots 1 and 2 go back to the field's default, so nothing from an earlier vector survives. The
// other fields are left alone.
template <class T, class F> void IdeaNode::setLayerField(const QVector<T> &values, F field)
{
    ensureLayers(values.size());
    const IdeaLayerData defaults;
    for (int layer = 0; layer < m_layers.size(); ++layer)
        m_layers[layer].*field = layer < values.size() ? values.at(layer) : defaults.*field;
    // Slots added here need no write: a new record already holds the defaults.
    ensureLayers(noOfLayers());
}

void IdeaNode::setIsCentralVector(const QVector<bool> &values)
{
    setLayerField(values, &IdeaLayerData::isCentral);
}

void IdeaNode::setLevelVector(const QVector<int> &values)
{
    setLayerField(values, &IdeaLayerData::level);
}

void IdeaNode::setOrientationVector(const QVector<int> &values)
{
    setLayerField(values, &IdeaLayerData::orientation);
}

void IdeaNode::setPriorityVector(const QVector<int> &values)
{
    setLayerField(values, &IdeaLayerData::priority);
}

void IdeaNode::setRequiredWordCountVector(const QVector<int> &values)
{
    setLayerField(values, &IdeaLayerData::requiredWordCount);
}

void IdeaNode::setShowTitleInTextViewVector(const QVector<bool> &values)
{
    setLayerField(values, &IdeaLayerData::showTitleInTextView);
}

void IdeaNode::setSubtreeLayoutVector(const QVector<int> &values)
{
    setLayerField(values, &IdeaLayerData::subtreeLayout);
}

void IdeaNode::setXyzVector(const QVector<QVector3D> &values)
{
    // The vector is split because setLayerField() writes one member at a time, and x, y and z are
    // separate floats in the record.
    QVector<float> xs, ys, zs;
    for (const QVector3D &value : values) {
        xs.append(value.x());
        ys.append(value.y());
        zs.append(value.z());
    }
    setLayerField(xs, &IdeaLayerData::x);
    setLayerField(ys, &IdeaLayerData::y);
    setLayerField(zs, &IdeaLayerData::z);
    // The fields were written without noteChildZ(), so the parent's index is dropped as a whole
    // instead of being adjusted.
    forgetChildZ(parentNode());
}

// Own values.

void IdeaNode::setRemainingSeconds(int seconds)
{
    if (seconds == remainingSeconds())
        return;
    m_rare.write().remainingSeconds = seconds;
    emit remainingSecondsChanged(seconds);
}

void IdeaNode::setHasSeparateTitle(bool on)
{
    if (on != m_hasSeparateTitle)
        pushOp(new IdeaNodeHasSeparateTitleOp(this, on));
}

// Only the flag changes. The stored node title stays, so turning the flag on again brings that
// title back unless another one was set meanwhile.
void IdeaNode::setHasSeparateTitle_p(bool on)
{
    if (on == m_hasSeparateTitle)
        return;
    m_hasSeparateTitle = on;
    if (isLive()) {
        emitNodeChanged(emitHasSeparateTitle());
        markDateModified();
    }
}

void IdeaNode::setCentralIdea_p(int layer, bool on, bool exclusive)
{
    const IdeaLayerData *data = slot(layer);
    // The stored flag is compared, with a missing slot counting as false. Clearing the flag on
    // such a layer therefore creates no slot.
    if (layer < 0 || (data ? data->isCentral : false) == on)
        return;
    layerData(layer).isCentral = on;
    if (isLive()) {
        emit isCentralChanged(id(), layer, on);
        emitNodeChanged(CentralChanged);
        markDateModified();
    }
    // Stops where no other idea can be affected: the caller wants no demotion, the flag was
    // cleared, or no link leads to another idea. The demotions below pass false for the flag and
    // so would end here too, without walking the tree again.
    if (!exclusive || !on || noOfNeighbours(layer) == 0)
        return;
    // One central idea per tree: the others linked to this one give up the flag, in the same step.
    // Undo and redo replay those demotions from the step itself, so they are not made again then.
    // The tree is walked rather than every sibling tested, which would cost the tree per sibling.
    const VeltoUtil::OperationStack *stack = opStack();
    Node *parent = stack && stack->isBusy() ? nullptr : parentNode();
    if (parent) {
        // The linked ideas are collected before the first demotion, so the changes made in the
        // loop cannot disturb the walk.
        const QVector<IdeaNode *> linked = linkedIdeas(layer, nullptr);
        for (IdeaNode *other : linked) {
            if (other != this && other->parentNode() == parent && other->isCentralIdea(layer))
                other->setCentralIdea(layer, false);
        }
    }
    requestTreeUpkeep(layer, UpdateSequence);
}

void IdeaNode::setPriority_p(int layer, int priority)
{
    const IdeaLayerData *data = slot(layer);
    // Compares with the stored number and not with priority(), which answers 1 for a central idea.
    // A central idea holding 3 can thus still have its stored value changed to 1.
    if (layer < 0 || (data ? data->priority : 1) == priority)
        return;
    IdeaLayerData &stored = layerData(layer);
    stored.priority = priority;
    // Set before the signals go out, so a receiver that asks for the heading number does not find
    // the old one marked as current. setLevel_p() keeps the same order.
    stored.headingIdStale = true;
    if (isLive()) {
        emitNodeChanged(emitPriority(layer));
        markDateModified();
    }
}

void IdeaNode::setLevel_p(int layer, int level)
{
    const IdeaLayerData *data = slot(layer);
    if (layer < 0 || (data ? data->level : 1) == level)
        return;
    IdeaLayerData &stored = layerData(layer);
    stored.level = level;
    stored.headingIdStale = true;
    if (isLive()) {
        emitNodeChanged(emitLevel(layer));
        markDateModified();
    }
}

void IdeaNode::setOrientation_p(int layer, int orientation)
{
    const IdeaLayerData *data = slot(layer);
    if (layer < 0 || (data ? data->orientation : 1) == orientation)
        return;
    layerData(layer).orientation = orientation;
    // Orientation counts among the values that decide the sequence, so the tree is asked to
    // reorder also when the idea is not yet live.
    requestTreeUpkeep(layer, UpdateSequence);
    if (isLive()) {
        emitNodeChanged(emitOrientation(layer));
        markDateModified();
    }
}

void IdeaNode::setSubtreeLayout_p(int layer, int layout)
{
    if (layer < 0 || subtreeLayout(layer) == layout)
        return;
    layerData(layer).subtreeLayout = layout;
    if (isLive())
        emitNodeChanged(emitSubtreeLayout(layer));
}

void IdeaNode::setShowTitleInTextView_p(int layer, bool show)
{
    if (layer < 0 || showTitleInTextView(layer) == show)
        return;
    layerData(layer).showTitleInTextView = show;
    if (isLive()) {
        emitNodeChanged(emitShowTitleInTextView(layer));
        markDateModified();
    }
}

// Moves the idea and, with moveSubtree, the branches below it. These are turned by an angle that
// the parent link works out for layouts 0 to 4; without a parent link or with another layout the
// angle stays 0 and they are only shifted. With quiet the rectangle, position and move signals and
// the upkeep are left out, but a live idea still reports the geometry flag.
void IdeaNode::setPosition_p(int layer, const UIUtil::Vec2D &position, bool moveSubtree, bool quiet)
{
    if (layer < 0 || xy(layer) == position)
        return;
    // Taken before the new position is stored, as both the shift and the centre of the turn depend
    // on it.
    const UIUtil::Vec2D old = xy(layer);
    const UIUtil::Vec2D delta = position - old;
    double angle = 0;
    LinkNode *parent = moveSubtree ? parentLink(layer) : nullptr;
    if (parent) {
        const int layout = subtreeLayout(layer);
        if (layout >= 0 && layout <= 4) {
            UIUtil::Vec2D pivot;
            UIUtil::Vec2D translation;
            // Only the angle is used afterwards. The pivot and the translation are filled by the
            // call but replaced here by the old position and the shift.
            parent->subtreeDragTransform(this, delta, angle, pivot, translation);
        }
    }
    IdeaLayerData &stored = layerData(layer);
    stored.x = float(position.x);
    stored.y = float(position.y);
    if (!quiet) {
        announceRect(layer, rect(layer), false);
        announcePosition(layer);
        emit movedBy(id(), layer, delta);
    }
    if (isLive())
        emitNodeChanged(GeometryChanged);
    if (!moveSubtree)
        return;
    // The subtrees below follow: turned about the old position, then moved along.
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (IdeaNodeNeighbourIterator it = neighbourIterator(layer); !it.atEnd(); it.next()) {
        IdeaNode *child = it.current();
        // A selected child is passed over with everything below it, so only unselected branches
        // are carried along.
        if (!child || child == this || child->isSelected())
            continue;
        const QVector<IdeaNode *> below = child->subtreeIdeas(layer, false);
        for (IdeaNode *idea : below) {
            const UIUtil::Vec2D offset = idea->xy(layer) - old;
            // Rotation of the offset from the old position. With old (10, 0), shift (0, 5) and a
            // quarter turn, c is 0 and s is 1: an idea at (20, 0) has offset (10, 0), which turns
            // to (0, 10), and it lands on (10, 15). With angle 0 it would land on (20, 5).
            const UIUtil::Vec2D turned(offset.x * c - offset.y * s, offset.x * s + offset.y * c);
            // The subtree flag is false because the list already holds the deeper ideas; passing
            // true would shift them once more for each level above them.
            idea->setPosition_p(layer, old + turned + delta, false, quiet);
        }
    }
    if (isLive() && !quiet) {
        IdeaNode *above = parent ? parent->fromIdea() : nullptr;
        (above && above != this ? above : this)->requestTreeUpkeep(layer, UpdateSequence);
    }
}

// The result tells the caller which ideas to collect for announceMovedTogether(). No signal, flag
// or upkeep follows from here, so a caller that ignores it leaves canvases and links at the old
// place.
bool IdeaNode::storePosition_p(int layer, const UIUtil::Vec2D &position)
{
    if (layer < 0 || xy(layer) == position)
        return false;
    IdeaLayerData &stored = layerData(layer);
    stored.x = float(position.x);
    stored.y = float(position.y);
    return true;
}

void IdeaNode::announceMovedTogether(Node *parent, int layer, const QVector<IdeaNode *> &ideas)
{
    if (!parent || layer < 0 || ideas.isEmpty())
        return;
    const NodePtrVector canvases = parent->ideaCanvases();
    for (const NodePtr &canvas : canvases) {
        if (CanvasNode *followed = asCanvasNode(canvas.data()))
            followed->handleIdeasMoved(layer, ideas);
    }
    // A link hears of its ends' moves only where they change it: under a simple-list layout its points
    // follow its ends, elsewhere automatic points left from one are cleared. Most links are neither:
    // the parent keeps those that are, so that a glide, which moves every idea of the map many times a
    // second, does not walk all of the parent's children on each step to find none.
    const auto follows = [](const Node *child) {
        const LinkNode *link = LinkNode::toLinkNode(const_cast<Node *>(child));
        return link
            && (Global::Enums::isSimpleListLayout(link->cachedSubtreeLayout()) || link->hasAutoPoints());
    };
    QSet<const IdeaNode *> moved;
    // A copy: a link told of a move may change what the parent keeps.
    const NodePtrVector links = parent->childrenKept(follows);
    for (const NodePtr &child : links) {
        LinkNode *link = LinkNode::toLinkNode(child.data());
        // Tested again although the list was filtered by the same rule: a link handled earlier in
        // this loop may have changed this one or deleted it.
        if (!link || link->state() == Deleted || link->layer() != layer
            || (!Global::Enums::isSimpleListLayout(link->cachedSubtreeLayout()) && !link->hasAutoPoints()))
            continue;
        // The set is filled only when the first suitable link turns up, so a map without such
        // links does not pay for it.
        if (moved.isEmpty())
            moved = QSet<const IdeaNode *>(ideas.cbegin(), ideas.cend());
        // The link is told once even when both ends moved. Its to end is tried first, then its
        // from end, and nothing happens if neither is among the moved ideas.
        IdeaNode *end = link->toIdea();
        if (!moved.contains(end))
            end = link->fromIdea();
        if (end && moved.contains(end))
            link->handleNeighbourMovedTo(end->id(), layer, end->xy(layer));
    }
}

void IdeaNode::setZ_p(int layer, double z)
{
    const IdeaLayerData *data = slot(layer);
    const float old = data ? data->z : 0.0f;
    // Compared as floats because the slot stores one. A double 0.1 stored and read back is
    // slightly different, so comparing doubles would report a change on each call.
    if (layer < 0 || old == float(z))
        return;
    layerData(layer).z = float(z);
    // The index gets the old value as well, since lowering the idea that was highest can lower the
    // maximum.
    noteChildZ(layer, old, z);
    if (isLive())
        emitNodeChanged(emitZ(layer));
}

// Undoable setters.

void IdeaNode::convert(int subtype)
{
    if (subtype != this->subtype())
        pushOp(new IdeaNodeConvertOp(this, subtype));
}

void IdeaNode::setCentralIdea(int layer, bool on)
{
    // Reads the slot and not isCentralIdea(), which answers false beyond the document's layers. A
    // flag stored in a surplus slot can thus still be cleared.
    const IdeaLayerData *data = slot(layer);
    if (layer >= 0 && (data && data->isCentral) != on)
        pushOp(new IdeaNodeCentralIdeaOp(this, layer, on));
}

void IdeaNode::setExamPoints(int points)
{
    if (points != examPoints())
        pushOp(new IdeaNodeExamPointsOp(this, points));
}

void IdeaNode::setLevel(int layer, int level)
{
    if (level != this->level(layer))
        pushOp(new IdeaNodeLevelOp(this, layer, level));
}

void IdeaNode::setOrientation(int layer, int orientation)
{
    if (orientation != this->orientation(layer))
        pushOp(new IdeaNodeOrientationOp(this, layer, orientation));
}

void IdeaNode::setPriority(int layer, int priority)
{
    if (priority != this->priority(layer))
        pushOp(new IdeaNodePriorityOp(this, layer, priority));
}

void IdeaNode::setRequiredWordCount(int layer, int count)
{
    if (count != requiredWordCount(layer))
        pushOp(new IdeaNodeRequiredWordCountOp(this, layer, count));
}

void IdeaNode::setShapeName(const QString &name)
{
    if (name != m_shapeName)
        pushOp(new IdeaNodeShapeNameOp(this, name));
}

void IdeaNode::setShapeNodeId(const QUuid &id)
{
    if (id != m_shapeNodeId)
        pushOp(new IdeaNodeShapeNodeIdOp(this, id));
}

void IdeaNode::setShowInTOC(bool on)
{
    if (on != m_showInTOC)
        pushOp(new IdeaNodeShowInTOCOp(this, on));
}

void IdeaNode::setShowTitleInTextView(int layer, bool show)
{
    if (show != showTitleInTextView(layer))
        pushOp(new IdeaNodeShowTitleInTextViewOp(this, layer, show));
}

void IdeaNode::setStatus(int status)
{
    if (status != this->status())
        pushOp(new IdeaNodeStatusOp(this, status));
}

void IdeaNode::setSubtreeLayout(int layer, int layout, bool forSubtree)
{
    if (layout == subtreeLayout(layer))
        return;
    pushOp(new IdeaNodeSubtreeLayoutOp(this, layer, layout));
    if (!forSubtree)
        return;
    // Walks down the child links with a stack of its own instead of recursion. An idea is marked
    // as seen when it is queued, so one reached by two links is handled once and a loop in the
    // links still comes to an end.
    QSet<const IdeaNode *> seen { this };
    QVector<IdeaNode *> pending { this };
    while (!pending.isEmpty()) {
        IdeaNode *idea = pending.takeLast();
        for (IdeaNodeNeighbourIterator it = idea->neighbourIterator(layer); !it.atEnd(); it.next()) {
            IdeaNode *child = it.current();
            if (!child || seen.contains(child))
                continue;
            seen.insert(child);
            // The link is restyled even when the child already has the layout; only the child's
            // own operation is skipped then.
            it.currentLink()->setLineStyle(LinkNode::lineStyleForLayout(layout));
            it.currentLink()->updateSubtreeLayout();
            if (child->subtreeLayout(layer) != layout)
                child->pushOp(new IdeaNodeSubtreeLayoutOp(child, layer, layout));
            pending.append(child);
        }
    }
}

void IdeaNode::setTaskDone(bool done)
{
    if (done != m_taskDone)
        pushOp(new IdeaNodeTaskDoneOp(this, done));
}

void IdeaNode::setTitleLocation(int location)
{
    if (location != m_titleLocation)
        pushOp(new IdeaNodeTitleLocationOp(this, location));
}

void IdeaNode::setVxy(double vx, double vy)
{
    if (vx != this->vx() || vy != this->vy())
        pushOp(new IdeaNodeVxyOp(this, QPointF(vx, vy)));
}

void IdeaNode::setWMatrix(const QMatrix &matrix)
{
    if (matrix != m_wMatrix)
        pushOp(new IdeaNodeWMatrixOp(this, matrix));
}

void IdeaNode::setPosition(int layer, const UIUtil::Vec2D &position, bool moveSubtree, bool quiet)
{
    if (position != xy(layer))
        pushOp(new IdeaNodeXYOp(this, layer, position, moveSubtree, quiet));
}

void IdeaNode::setZ(int layer, double z)
{
    if (z != this->z(layer))
        pushOp(new IdeaNodeZOp(this, layer, z));
}

// Direct setters of the single values.

void IdeaNode::convert_p(int subtype)
{
    if (subtype == m_subtype)
        return;
    // The old kind's content goes while that kind is still set.
    clearContents();
    m_subtype = subtype;
    // Called with the same parent twice on purpose: whether an idea listens to its parent depends
    // on its kind, and the kind has just changed.
    listenToParent(parentNode(), parentNode());
    // Whether the idea follows the order of its siblings depends on the kind as well, so the
    // parent has to look at it again.
    if (Node *parent = parentNode())
        parent->noteOrderFollower(this);
    emit typeConverted();
    if (isLive())
        emitNodeChanged(0x2020);
    if (subtype == TocIdea || subtype == BibliographyIdea)
        emitContentsChanged();
}

void IdeaNode::setShapeNodeId_p(const QUuid &id, bool resolve)
{
    if (id == m_shapeNodeId)
        return;
    m_shapeNodeId = id;
    // Only looked up: a shape node that is gone is made again when the idea is loaded or rebuilt
    // (RestoreShapePtr), so that undo puts back exactly the id it had.
    if (resolve)
        resolveShape();
    if (isLive())
        emitNodeChanged(emitShapeNodeId());
}

void IdeaNode::setShapeName_p(const QString &name)
{
    if (name == m_shapeName)
        return;
    m_shapeName = name;
    if (isLive()) {
        emit shapeNameChanged(id(), m_shapeName);
        emitNodeChanged(ShapeChanged);
    }
}

void IdeaNode::setExamPoints_p(int points)
{
    // Returning on an equal value also saves memory: write() creates the record of rare fields, so
    // setting the default 0 on a fresh idea must not reach it. The status and the vx, vy pair are
    // guarded in the same way.
    if (points == examPoints())
        return;
    m_rare.write().examPoints = points;
    if (isLive()) {
        emitNodeChanged(emitExamPoints());
        markDateModified();
    }
}

void IdeaNode::setRequiredWordCount_p(int layer, int count)
{
    if (layer < 0 || count == requiredWordCount(layer))
        return;
    layerData(layer).requiredWordCount = count;
    // The required count takes part in the word count upkeep, so the recount runs before receivers
    // hear of the new value, and also while the idea is not live.
    recalcWordCount(true);
    if (isLive()) {
        emitNodeChanged(emitRequiredWordCount(layer));
        markDateModified();
    }
}

void IdeaNode::setTitleLocation_p(int location)
{
    if (location == m_titleLocation)
        return;
    m_titleLocation = location;
    if (isLive())
        emitNodeChanged(emitTitleLocation());
}

void IdeaNode::setShowInTOC_p(bool on)
{
    if (on == m_showInTOC)
        return;
    m_showInTOC = on;
    if (isLive()) {
        emitNodeChanged(emitShowInTOC());
        markDateModified();
    }
}

void IdeaNode::setTaskDone_p(bool done)
{
    if (done == m_taskDone)
        return;
    m_taskDone = done;
    if (isLive()) {
        emitNodeChanged(emitTaskDone());
        markDateModified();
    }
}

void IdeaNode::setStatus_p(int status)
{
    if (status == this->status())
        return;
    m_rare.write().status = status;
    if (isLive()) {
        emitNodeChanged(emitStatus());
        markDateModified();
    }
}

void IdeaNode::setWMatrix_p(const QMatrix &matrix)
{
    if (matrix == m_wMatrix)
        return;
    m_wMatrix = matrix;
    // A null shape marks the memo as empty. The memo does not store the matrix it was made with,
    // so without this size() could answer with the layout for the old one.
    m_titleLayoutMemo.shape = nullptr;
    if (isLive())
        emitNodeChanged(emitWMatrix());
}

void IdeaNode::setVxy_p(double vx, double vy)
{
    if (vx == this->vx() && vy == this->vy())
        return;
    IdeaRareFields &rare = m_rare.write();
    rare.vx = vx;
    rare.vy = vy;
    if (isLive())
        emitNodeChanged(emitVxy());
}

// Re-emitters.

int IdeaNode::emitExamPoints()
{
    if (hasSignalListeners())
        emit examPointsChanged(id(), examPoints());
    return LookChanged;
}

int IdeaNode::emitRect(int layer)
{
    // The rectangle is worked out from the current size and position, and the false marks it as
    // not being a local move.
    announceRect(layer, rect(layer), false);
    return GeometryChanged;
}

int IdeaNode::emitRequiredWordCount(int layer)
{
    if (hasSignalListeners())
        emit requiredWordCountChanged(id(), layer, requiredWordCount(layer));
    return LookChanged;
}

int IdeaNode::emitShapeNodeId()
{
    if (hasSignalListeners())
        emit shapeIdChanged(id(), m_shapeNodeId);
    return ShapeChanged;
}

int IdeaNode::emitShowInTOC()
{
    // What tables of contents use: only an idea with its own title is listed.
    if (hasSignalListeners())
        emit showInTOCChanged(id(), m_hasSeparateTitle && m_showInTOC);
    return MarksChanged;
}

int IdeaNode::emitStatus()
{
    if (hasSignalListeners())
        emit statusChanged(id(), status());
    return ContentChanged;
}

int IdeaNode::emitTaskDone()
{
    if (hasSignalListeners())
        emit taskDoneChanged(id(), m_taskDone);
    return ContentChanged;
}

int IdeaNode::emitTitleLocation()
{
    if (hasSignalListeners())
        emit titleLocationChanged(id(), m_titleLocation);
    return TreeChanged;
}

int IdeaNode::emitVxy()
{
    if (hasSignalListeners())
        emit vxyChanged(id(), vx(), vy());
    return GeometryChanged;
}

int IdeaNode::emitWMatrix()
{
    if (hasSignalListeners())
        emit wMatrixChanged(id(), m_wMatrix);
    return LookChanged;
}

int IdeaNode::emitHasSeparateTitle()
{
    if (hasSignalListeners())
        emit hasSeparateTitleChanged(id(), m_hasSeparateTitle);
    return MarksChanged;
}

int IdeaNode::emitIsCentral(int layer)
{
    if (hasSignalListeners())
        emit isCentralChanged(id(), layer, isCentralIdea(layer));
    return CentralChanged;
}

int IdeaNode::emitLevel(int layer)
{
    if (hasSignalListeners())
        emit levelChanged(id(), layer, level(layer));
    return RankChanged;
}

int IdeaNode::emitOrientation(int layer)
{
    if (hasSignalListeners())
        emit orientationChanged(id(), layer, orientation(layer));
    return RankChanged;
}

int IdeaNode::emitPriority(int layer)
{
    if (hasSignalListeners())
        emit priorityChanged(id(), layer, priority(layer));
    return RankChanged;
}

int IdeaNode::emitShowTitleInTextView(int layer)
{
    if (hasSignalListeners())
        emit showTitleInTextViewChanged(id(), layer, showTitleInTextView(layer));
    return MarksChanged;
}

int IdeaNode::emitSubtreeLayout(int layer)
{
    const int layout = subtreeLayout(layer);
    // The links at this idea are called directly and outside the listener check, since they must
    // follow the layout even when no signal is connected.
    forEachEndLink([&](LinkNode *link) { link->handleSubtreeLayoutChanged(id(), layer, layout); });
    if (hasSignalListeners())
        emit subtreeLayoutChanged(id(), layer, layout);
    return TreeChanged;
}

// There is no listener check here: announcePosition() also tells the canvas and the links, which
// do not depend on connected signals.
int IdeaNode::emitPosition(int layer)
{
    announcePosition(layer);
    return GeometryChanged;
}

int IdeaNode::emitZ(int layer)
{
    if (hasSignalListeners())
        emit zChanged(id(), layer, z(layer));
    return GeometryChanged;
}

} // namespace Velto::Document
