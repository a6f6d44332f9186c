// The life cycle of an idea as a whole: making a new idea, changing its kind, deleting it with its
// links, what re-creates a deleted idea, finding its shape again, and taking over another idea's values.

#include "document/core/shapenode.h"
#include "document/ideas/ideacontentoperations.h"
#include "document/ideas/ideanode.h"
#include "document/ideas/ideanodeoperations.h"
#include "document/links/linknode.h"
#include "document/undo/operationhandle.h"
#include "shapes/shape.h"
#include "shapes/shapesfactory.h"

#include <QCoreApplication>
#include <QHash>

namespace Velto::Document {

using ShapeLib::Shape;
using ShapeLib::ShapesFactory;

namespace {

// The context must match the one given to QT_TRANSLATE_NOOP at the calls, or the lookup finds no
// translation and returns the source text.
QString ideaText(const char *text)
{
    return QCoreApplication::translate("Velto::Document::IdeaNode", text);
}

// The highest z of the idea children of a parent on each layer (never below 0), kept up to date while
// ideas change their z, so that placing a new idea on top does not look at every sibling. A layer whose
// top is not known is found again by one pass over the children.
struct ChildTopZ
{
    // Indexed by layer and kept as long as known; a value counts only while known is true for that
    // layer.
    QVector<float> top;
    QVector<bool> known;
};

// One table for all parents, keyed by address. highestChildZ adds entries, noteChildZ and
// forgetChildZ only change those already there.
QHash<const Node *, ChildTopZ> &childTopZs()
{
    static QHash<const Node *, ChildTopZ> tops;
    return tops;
}

} // namespace

// Answers from the cache when the layer is known, otherwise scans the children once and remembers
// the result. A null parent or a negative layer gives 0.
double IdeaNode::highestChildZ(const Node *parent, int layer)
{
    if (!parent || layer < 0)
        return 0;
    QHash<const Node *, ChildTopZ> &tops = childTopZs();
    auto entry = tops.find(parent);
    if (entry == tops.end()) {
        entry = tops.insert(parent, ChildTopZ());
        // Connected only when the entry is made, so once per entry. Without the removal, a later
        // node at the same address would inherit the old values.
        QObject::connect(parent, &QObject::destroyed, [parent]() { childTopZs().remove(parent); });
    }
    ChildTopZ &known = entry.value();
    if (known.top.size() <= layer) {
        // Added layers start as false in known, which sends them through the scan below.
        known.top.resize(layer + 1);
        known.known.resize(layer + 1);
    }
    if (!known.known.at(layer)) {
        // Starting from 0 keeps the result from going below it: children at -3 and -1 give 0.
        // Deleted ideas do not count.
        float top = 0;
        const QVector<Node *> children = parent->childNodes();
        for (Node *child : children) {
            const IdeaNode *idea = toIdeaNode(child);
            if (idea && idea->state() != Deleted)
                top = qMax(top, float(idea->z(layer)));
        }
        known.top[layer] = top;
        known.known[layer] = true;
    }
    return known.top.at(layer);
}

// Keeps the cached top right without a scan where it can. With a top of 5, a move from 3 to 7
// makes it 7, a move from 3 to 4 changes nothing, and a move from 5 to 2 marks the layer unknown,
// as another child may or may not still be at 5.
void IdeaNode::noteChildZ(int layer, double oldZ, double newZ)
{
    QHash<const Node *, ChildTopZ> &tops = childTopZs();
    const auto entry = tops.find(parentNode());
    // A layer nobody has asked about, or already marked unknown, needs no upkeep: the next
    // highestChildZ scans it anyway.
    if (entry == tops.end() || layer < 0 || layer >= entry->known.size() || !entry->known.at(layer))
        return;
    float &top = entry->top[layer];
    if (float(newZ) >= top)
        top = float(newZ);
    else if (float(oldZ) >= top)
        entry->known[layer] = false;
}

// Marks all layers unknown but keeps the entry, so its connection to the parent's destruction is
// not made a second time.
void IdeaNode::forgetChildZ(const Node *parent)
{
    QHash<const Node *, ChildTopZ> &tops = childTopZs();
    const auto entry = tops.find(parent);
    if (entry != tops.end())
        entry->known.fill(false);
}

// Making and finding ideas.

IdeaNode *IdeaNode::createIdeaNode(Node *parent, int subtype)
{
    if (!parent)
        return nullptr;
    // A subtype without a valid type code falls back to a text idea.
    const int code = subtypeOf(typeCodeOf(subtype)) ? typeCodeOf(subtype) : typeCodeOf(TextIdea);
    const QUuid id = Util::freshUuid();
    // The child is made under an id chosen here and then looked up by it; if it was not made,
    // findIdeaNode warns and returns null.
    parent->createChild(code, id);
    return findIdeaNode(parent, id);
}

IdeaNode *IdeaNode::createIdeaNodeOnLayer(Node *parent, int layer, int subtype)
{
    IdeaNode *idea = createIdeaNode(parent, subtype);
    if (idea)
        idea->setVisibleOnLayer(layer);
    return idea;
}

IdeaNode *IdeaNode::findIdeaNode(const Node *node, const QUuid &id)
{
    Node *found = Node::findNodeIn(node, id);
    if (!found) {
        qWarning("failed to find node by id %s", qPrintable(id.toString()));
        return nullptr;
    }
    return toIdeaNode(found);
}

IdeaNode *IdeaNode::findChildIdeaByTitle(const Node *parent, const QString &title, int subtype)
{
    if (!parent)
        return nullptr;
    return toIdeaNode(parent->findChild(title, typeCodeOf(subtype), true));
}

// Gives the new idea the same start on each layer: the position, central, level 1 and priority 1.
// It opens no operation handle itself; addTextIdea and addBibliographyIdea open theirs before
// calling.
IdeaNode *IdeaNode::addIdea(int subtype, Node *parent, int layer, const UIUtil::Vec2D &position)
{
    IdeaNode *idea = createIdeaNode(parent, subtype);
    if (!idea)
        return nullptr;
    idea->setVisibleOnLayer(layer);
    idea->setState(Live);
    idea->fetchSettings(parent);
    // Makes the layer data before the loop below writes to each layer.
    idea->ensureLayers(idea->noOfLayers());
    for (int l = 0; l < idea->noOfLayers(); ++l) {
        idea->setPosition(l, position, false, false);
        // Takes the highest z itself, not one above it: with siblings at 0 and 4 the new idea gets
        // 4.
        idea->setZ(l, highestChildZ(parent, l));
        idea->setCentralIdea(l, true);
        idea->setLevel(l, 1);
        idea->setPriority(l, 1);
    }
    if (layer >= 0)
        idea->setVisibleOnLayer(layer, true);
    return idea;
}

IdeaNode *IdeaNode::addTextIdea(Node *parent, int layer, const UIUtil::Vec2D &position)
{
    if (!parent)
        return nullptr;
    const VeltoUtil::OperationHandle handle
        = parent->operationHandle(ideaText(QT_TRANSLATE_NOOP("Velto::Document::IdeaNode", "add text idea")));
    return addIdea(TextIdea, parent, layer, position);
}

// Removes the links on every layer first and the idea last, under one handle. An idea without a
// parent loses its links but is not itself deleted.
void IdeaNode::deleteIdea(IdeaNode *idea)
{
    if (!idea)
        return;
    Node *parent = idea->parentNode();
    // Declared outside the if so that it lives to the end of the function and covers the link
    // deletions too.
    VeltoUtil::OperationHandle handle;
    if (parent)
        handle = parent->operationHandle(
            ideaText(QT_TRANSLATE_NOOP("Velto::Document::IdeaNode", "delete idea")));
    for (int layer = 0; layer < idea->noOfLayers(); ++layer) {
        // Last first: undo links them again first to last, so the idea's own order comes back.
        const QVector<DrawableNode *> links = idea->neighbours(layer);
        // Runs over a local copy of the neighbours, so deleting a link does not disturb the loop.
        // Neighbours that are not links are left alone.
        for (auto it = links.crbegin(); it != links.crend(); ++it) {
            if (LinkNode *link = LinkNode::toLinkNode(*it))
                LinkNode::deleteLink(link);
        }
    }
    // After the links, so that undo, going backwards, brings the idea back before the links that
    // attach to it.
    if (parent)
        parent->pushDeleteChild(idea);
}

// Changing the kind.

QList<int> IdeaNode::convertibleKinds()
{
    return { TextIdea, HyperlinkIdea, TocIdea };
}

// Chooses what to clear by the present kind, so it has to run before m_subtype changes.
void IdeaNode::clearContents()
{
    switch (m_subtype) {
    case TextIdea:
        setText(QString());
        break;
    case ReferenceIdea:
        setRefType(0);
        break;
    case HyperlinkIdea:
        // Else the other kind would still be saved with the link's target and embedded file.
        setURL(QUrl());
        setFileContained(false);
        setFileBlob(QByteArray());
        setPreview(QImage());
        break;
    default:
        // The contents of the other kinds are cleared by their own edits once they have them.
        break;
    }
}

// Re-creating a deleted idea.

void IdeaNode::appendRebuildOps(NodeOpVector &ops)
{
    DrawableNode::appendRebuildOps(ops);
    // The ops hold the values as they are at this call. The kind comes ahead of the contents that
    // belong to it.
    ops.append(new IdeaNodeConvertOp(this, m_subtype));
    ops.append(new IdeaNodeShapeNodeIdOp(this, m_shapeNodeId));
    ops.append(new IdeaNodeShapeNameOp(this, m_shapeName));
    ops.append(new IdeaNodeExamPointsOp(this, examPoints()));
    ops.append(new IdeaNodeTitleLocationOp(this, m_titleLocation));
    // The stored flag, not the one tables of contents use, so that undo gives back what was there.
    ops.append(new IdeaNodeShowInTOCOp(this, m_showInTOC));
    ops.append(new IdeaNodeHasSeparateTitleOp(this, m_hasSeparateTitle));
    ops.append(new IdeaNodeTaskDoneOp(this, m_taskDone));
    ops.append(new IdeaNodeStatusOp(this, status()));
    for (int layer = 0; layer < noOfLayers(); ++layer) {
        ops.append(new IdeaNodeCentralIdeaOp(this, layer, isCentralIdea(layer)));
        ops.append(new IdeaNodePriorityOp(this, layer, priority(layer)));
        ops.append(new IdeaNodeLevelOp(this, layer, level(layer)));
        ops.append(new IdeaNodeOrientationOp(this, layer, orientation(layer)));
        ops.append(new IdeaNodeSubtreeLayoutOp(this, layer, subtreeLayout(layer)));
        ops.append(new IdeaNodeShowTitleInTextViewOp(this, layer, showTitleInTextView(layer)));
        ops.append(new IdeaNodeXYOp(this, layer, xy(layer), false, false));
        ops.append(new IdeaNodeZOp(this, layer, z(layer)));
        ops.append(new IdeaNodeRequiredWordCountOp(this, layer, requiredWordCount(layer)));
    }
    ops.append(new IdeaNodeVxyOp(this, QPointF(vx(), vy())));
    ops.append(new IdeaNodeWMatrixOp(this, m_wMatrix));
    // Every field the record holds, whatever its type lists.
    const QList<int> fields = kindContent().bibRef.fieldKeys();
    for (int field : fields)
        ops.append(new BibRefFieldValueOp(this, field, kindContent().bibRef.fieldValue(field)));
    ops.append(new BibRefRefTypeOp(this, kindContent().bibRef.refType()));
    ops.append(new TextNodeTextOp(this, text()));
    ops.append(new TextNodePhrasePathOp(this, kindContent().phrasePath));
    appendHyperlinkRebuildOps(ops);
    appendImageRebuildOps(ops);
    appendTableRebuildOps(ops);
}

// The shape.

ShapeLib::Shape *IdeaNode::shape() const
{
    return m_shape.data();
}

// Returns whether a shape node was found for the stored id. The old pointer is dropped first, so a
// failed lookup leaves m_shape null rather than pointing at the former shape.
bool IdeaNode::resolveShape()
{
    m_shape = nullptr;
    ShapeNode *node
        = m_shapeNodeId.isNull() ? nullptr : ShapeNode::findShapeNodeInResources(this, m_shapeNodeId);
    if (node)
        m_shape = node->shape();
    return node;
}

// Tries the stored node id, then the shape name, then the circle. In the last two cases it takes
// or makes a shape node in the resources and stores its id directly in the member, while
// m_shapeName stays as it was.
void IdeaNode::RestoreShapePtr()
{
    if (resolveShape())
        return;
    const Shape *found = m_shapeName.isEmpty() ? nullptr : ShapesFactory::findShape(m_shapeName);
    if (!found)
        found = ShapesFactory::findShape(QStringLiteral("circle"));
    if (!found) {
        qWarning("RestoreShapePtr - failed to find simple shape.");
        return;
    }
    Node *resources = ShapeNode::resourcesFor(this);
    if (!resources)
        return;
    // A shape node of that shape already in the document serves; so one is not made per idea.
    ShapeNode *node = nullptr;
    const QVector<Node *> children = resources->childrenOfType(ShapeNodeType);
    for (Node *child : children) {
        ShapeNode *candidate = ShapeNode::toShapeNode(child);
        // Deleted nodes and nodes without a shape cannot serve.
        if (candidate && candidate->state() != Deleted && candidate->shape()
            && candidate->shapeTypeName() == found->name()) {
            node = candidate;
            break;
        }
    }
    if (!node)
        node = ShapeNode::createIn(resources, found->name());
    if (!node)
        return;
    // With the id stored, the next resolveShape finds the node without going through the name.
    m_shapeNodeId = node->id();
    m_shape = node->shape();
}

void IdeaNode::postLoad()
{
    DrawableNode::postLoad();
    RestoreShapePtr();
}

// Ignored for a locked idea or a null shape. The handle spans the possible creation of a shape
// node, the new id and the title location.
void IdeaNode::setShape(Shape *shape, bool keepTitleLocation)
{
    if (isLocked() || !shape)
        return;
    Node *resources = ShapeNode::resourcesFor(this);
    if (!resources)
        return;
    const VeltoUtil::OperationHandle handle
        = operationHandle(ideaText(QT_TRANSLATE_NOOP("Velto::Document::IdeaNode", "set shape")));
    takeShapeNode(matchingShapeNode(resources, shape), shape, keepTitleLocation);
}

// Compares whole shapes with isEqual, where RestoreShapePtr compares names. Without a match it
// makes a new node and fills it from the shape; null means that no node could be made.
ShapeNode *IdeaNode::matchingShapeNode(Node *resources, Shape *shape)
{
    const QVector<Node *> children = resources->childrenOfType(ShapeNodeType);
    for (Node *child : children) {
        ShapeNode *candidate = ShapeNode::toShapeNode(child);
        if (candidate && candidate->state() != Deleted && candidate->shape()
            && candidate->shape()->isEqual(shape))
            return candidate;
    }
    ShapeNode *made = ShapeNode::createIn(resources, QString());
    if (made)
        made->makeShapeFromShape(shape);
    return made;
}

// The title location is handled even when match is null, since it depends on the shape alone.
void IdeaNode::takeShapeNode(ShapeNode *match, const Shape *shape, bool keepTitleLocation)
{
    if (match) {
        setShapeNodeId(match->id());
        if (!m_shape)
            RestoreShapePtr();
    }
    if (keepTitleLocation)
        return;
    const int wanted = shape->titleLocation();
    const auto aboveOrUnder = [](int location) { return location == 1 || location == 2; };
    // Locations 1 and 2 count as alike, so switching between shapes that want either keeps the
    // present one: at 1 with 2 wanted it stays 1, while at 1 with 0 wanted it becomes 0.
    if (!(aboveOrUnder(m_titleLocation) && aboveOrUnder(wanted)))
        setTitleLocation(wanted);
}

// Looks among the factory's shapes first, then in the document's resources. An id found in neither
// gives null, which setShape ignores.
void IdeaNode::setShapeById(const QUuid &shapeId, bool keepTitleLocation)
{
    Shape *shape = ShapesFactory::findShapeByUuid(shapeId);
    if (!shape)
        shape = ShapeNode::findShapeInResources(this, shapeId);
    setShape(shape, keepTitleLocation);
}

// Taking over another idea.

void IdeaNode::copyAttributesFrom(
    IdeaNode *other, bool takeState, bool withShapeNode, int placedLayer, bool withSize)
{
    if (!other || other == this)
        return;
    copyDrawableAttributesFrom(other, takeState);
    // An idea that is not live yet tells of its place when it goes live, not at each move before.
    const bool quiet = !isLive();
    convert(other->subtype());
    // Without this the idea keeps its own shape node, though the shape name below is still copied.
    if (withShapeNode)
        setShapeNodeId(other->shapeNodeId());
    setShapeName(other->shapeName());
    // Covers the other idea's layers; further layers of this idea keep their values.
    for (int l = 0; l < other->noOfLayers(); ++l) {
        setCentralIdea(l, other->isCentralIdea(l));
        setPriority(l, other->priority(l));
        setLevel(l, other->level(l));
        setOrientation(l, other->orientation(l));
        setSubtreeLayout(l, other->subtreeLayout(l), true);
        setShowTitleInTextView(l, other->showTitleInTextView(l));
        // On placedLayer this idea keeps its own position. Layers count from 0, so a placedLayer
        // of -1 copies all positions.
        if (l != placedLayer)
            setPosition(l, other->xy(l), true, quiet);
        setZ(l, other->z(l));
        setRequiredWordCount(l, other->requiredWordCount(l));
        // Generated numbers: stored as they are.
        layerData(l).imageNo = other->imageNo(l);
        layerData(l).tableNo = other->tableNo(l);
    }
    setTitleLocation(other->titleLocation());
    // The flag is copied as true only if the other idea also has a separate title; a set flag
    // without one arrives as false.
    setShowInTOC(other->hasSeparateTitle() && other->showInTOC());
    setHasSeparateTitle(other->hasSeparateTitle());
    setStatus(other->status());
    setExamPoints(other->examPoints());
    setVxy(other->vx(), other->vy());
    // When false, this idea's own matrix is left alone.
    if (withSize)
        setWMatrix(other->wMatrix());
    setText(other->text());
    setPhrasePath(other->phrasePath());
    setPageNumber(other->pageNumber());
    setPageBreakCount(other->pageBreakCount());
    setRemainingSeconds(other->remainingSeconds());
    setRefType(other->refType());
    // Only fields present in the other record are written; this loop does not clear fields held
    // here alone.
    const QList<int> fields = other->bibRef().fieldKeys();
    for (int field : fields)
        setRefFieldValue(field, other->refFieldValue(field));
    setTableXML(other->tableXML());
    setTableSet(other->tableSet());
    // An image idea's animation and a link's preview picture go with the copy as well.
    setMovie(other->movie());
    setPreview(other->preview());
}

} // namespace Velto::Document
