/*
 * Holds the background, grid, rectangle and rotation centre of a map for each layer, in parallel
 * vectors indexed by layer. Public setters push undo operations; the setters ending in _p store
 * the value, grow the vectors and signal when the node is live. The canvas also follows its
 * sibling ideas: their changes update a lazily built bounds index per layer, from which the
 * rectangle is derived with a margin. During a large recorded step, an undo or a redo, that
 * derivation is put off until settleBounds. The canvas must be wired to a live parent before it
 * can follow ideas.
 */
#include "document/core/canvasnode.h"

#include "document/core/ideaboundsindex.h"
#include "document/core/nodeactor.h"
#include "document/ideas/ideanode.h"
#include "document/styles/documentoptionscontainer.h"
#include "document/styles/ideamapstyle.h"
#include "document/undo/canvasnodeoperations.h"
#include "document/undo/documentundostack.h"
#include "document/undo/nodeopvisitor.h"
#include "document/undo/operationhandle.h"
#include "foundation/kernel/randomsource.h"
#include "foundation/settings/settingsvariablecontainerproxy.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"

#include <QCoreApplication>

#include <cmath>
#include <utility>

namespace Velto::Document {

namespace {

// The values ensureLayers appends.
const QRectF canvasAddedRect;
const QColor canvasAddedColor(Qt::white);
constexpr int canvasAddedImageAlignment = CanvasNode::NotAligned;
constexpr int canvasAddedGridVisibility = CanvasNode::GridVisibleIn2D;
constexpr int canvasAddedGridLineWidth = 2;
constexpr int canvasAddedGridLineDistance = 100;
const QColor canvasAddedGridColor(Qt::lightGray);

// The values a getter answers for a layer beyond its vector.
const QColor canvasMissingColor(Qt::white);
// These differ from the appended values, so growing the vectors can change what a getter answers:
// the grid line width of a layer beyond the end reads 5, and 2 once ensureLayers has reached that
// layer.
constexpr int canvasMissingImageAlignment = CanvasNode::Centered;
constexpr int canvasMissingGridVisibility = CanvasNode::GridNotVisible;
constexpr int canvasMissingGridLineWidth = 5;
constexpr int canvasMissingGridLineDistance = 100;
const QColor canvasMissingGridColor(Qt::blue);

// The margin the canvas keeps around the ideas.
constexpr double canvasMargin = 100;
// Sizes from the options at or above this are ignored.
constexpr double canvasLargestCanvasSide = 100000;
constexpr double canvasSizeStep = 200;
constexpr double canvasDefaultFreeSquare = 100;
constexpr int canvasFreePositionSteps = 50;
constexpr int canvasFreePositionTries = 50;

// Checks both ends of the range, so getters may be asked for a layer that was never stored, or for
// a negative one.
template <class T> T canvasValueAt(const QVector<T> &values, int layer, const T &missing)
{
    return layer >= 0 && layer < values.size() ? values.at(layer) : missing;
}

// Appends only: existing entries keep their values, and a count at or below the current size
// changes nothing.
template <class T> void growCanvasVector(QVector<T> &values, int count, const T &added)
{
    for (int i = values.size(); i < count; ++i)
        values.append(added);
}

// The common part of the private setters: stores a changed value (growing the vectors first) and
// answers whether to announce it.
template <class T>
bool storeCanvasValue(CanvasNode *canvas, QVector<T> &values, int layer, const T &value, const T &current)
{
    if (layer < 0 || current == value)
        return false;
    // Grows all the vectors, not just the one written, so the layer has an entry in each of them.
    // It must come before the indexed write, which needs the entry to exist.
    canvas->ensureLayers(layer + 1);
    values[layer] = value;
    // The value is stored in any state; only the announcement depends on it, so a canvas that is
    // still being read stays quiet.
    return canvas->state() == Node::Live;
}

// The vectors can differ in length, so a layer one of them lacks is passed over there.
template <class T> void removeCanvasEntry(QVector<T> &values, int layer)
{
    if (layer >= 0 && layer < values.size())
        values.remove(layer);
}

// The comparison has a relative tolerance, so tiny rounding differences in a computed side do not
// count as a new size.
bool sameCanvasSize(const QSizeF &a, const QSizeF &b)
{
    return qFuzzyCompare(a.width(), b.width()) && qFuzzyCompare(a.height(), b.height());
}

// Rounds away from zero to whole steps of 200: 450 has two full steps, 400 is not 450, so the
// result is 3 * 200 = 600. 400 and 0 stay as they are, and -450 becomes -600.
double roundSideUp(double value)
{
    const double steps = std::floor(std::abs(value) / canvasSizeStep);
    if (steps * canvasSizeStep == value)
        return value;
    return (value < 0 ? -1.0 : 1.0) * (1 + steps) * canvasSizeStep;
}

} // namespace

// A new canvas has one layer, with one entry in each vector. Its image alignment is Stretched and
// its colour the map style's default, unlike the layers ensureLayers appends later.
CanvasNode::CanvasNode(const QUuid &id)
    : LayeredNodeChild(id)
    , m_rects { QRectF() }
    , m_colors { IdeaMapStyle::defaultCanvasColor() }
    , m_imageAlignments { Stretched }
    , m_images { QImage() }
    , m_gridVisibilities { GridVisibleIn2D }
    , m_gridLineWidths { 2 }
    , m_gridLineDistances { 100 }
    , m_gridColors { QColor(Qt::lightGray) }
    , m_rotationCenterIdeaIds { QUuid() }
{ }

CanvasNode::~CanvasNode() = default;

int CanvasNode::type() const
{
    return CanvasNodeType;
}

void CanvasNode::setParent(Node *parent)
{
    // The kept unions were built from the old parent's ideas and mean nothing under another one.
    dropBounds();
    // Has to happen before the base call, while parentNode() still answers the old parent;
    // otherwise that parent would go on calling this canvas. wireSiblings signs on with the new
    // one.
    if (Node *old = parentNode())
        old->removeIdeaCanvas(this);
    LayeredNodeChild::setParent(parent);
}

void CanvasNode::wireSiblings()
{
    Node::wireSiblings();
    Node *parent = liveParent();
    if (!parent)
        return;
    // The signal and slot are given as text and matched at run time, so renaming a slot without
    // changing the text here breaks the link with no compile error.
    connect_p(parent, SIGNAL(childRegistered(QUuid)), this, SLOT(handleSiblingRegistered(QUuid)));
    connect_p(parent, SIGNAL(childDeleted(QUuid)), this, SLOT(handleSiblingDeleted(QUuid)));
    // The ideas call the canvas in place of connections.
    parent->addIdeaCanvas(this);
    // Ideas read before the canvas are followed as well, whatever the order in a file.
    const QVector<Node *> children = parent->childNodes();
    for (Node *child : children) {
        IdeaNode *idea = IdeaNode::toIdeaNode(child);
        if (idea && idea->state() != Deleted)
            followIdea(idea);
    }
}

void CanvasNode::accept(NodeActor &actor)
{
    actor.visitCanvas(this);
}

void CanvasNode::acceptMutable(NodeActor &actor)
{
    actor.visitMutableCanvas(this);
}

// The bits of aspects choose what is sent again for each layer: 0x100 the colour, image and grid
// signals, 0x80 the rectangle and rotation centre. The result adds the matching flags to those of
// the base.
int CanvasNode::emitAllChanged(int aspects)
{
    int flags = LayeredNodeChild::emitAllChanged(aspects);
    for (int layer = 0; layer < noOfLayers(); ++layer) {
        if (aspects & 0x100) {
            emitColorChanged(layer);
            emitImageAlignmentChanged(layer);
            emitImageChanged(layer);
            emitGridVisibilityChanged(layer);
            emitGridColorChanged(layer);
            emitGridLineDistanceChanged(layer);
            emitGridLineWidthChanged(layer);
            flags |= LookChanged;
        }
        if (aspects & 0x80) {
            emitRectChanged(layer);
            emitRotationCenterIdeaIdChanged(layer);
            flags |= RotationCenterChanged;
        }
    }
    return flags;
}

// Gives every layer the initial size from the options, rounded up to steps of 200. resizeRect
// keeps each layer's centre and ignores a size that is too large. Without document settings the
// rectangles stay as they are.
void CanvasNode::fetchSettings(Node *node)
{
    if (!node || !node->documentSettings())
        return;
    UIUtil::SettingsVariableContainerProxy values(UIUtil::SettingsVariableContainerSingleton::instance());
    const DocumentOptionsContainer options(&values, values.definitionTable());
    const QSizeF size = roundSizeUp(QSizeF(options.initialCanvasSize()));
    for (int layer = 0; layer < noOfLayers(); ++layer)
        resizeRect(layer, size);
}

// The values come through the getters, so a layer missing from a vector is written out with the
// value that was being answered for it.
void CanvasNode::appendRebuildOps(NodeOpVector &ops)
{
    LayeredNodeChild::appendRebuildOps(ops);
    for (int layer = 0; layer < noOfLayers(); ++layer) {
        ops.append(new CanvasNodeRectOp(this, layer, rect(layer)));
        ops.append(new CanvasNodeColorOp(this, layer, color(layer)));
        ops.append(new CanvasNodeImageAlignmentOp(this, layer, imageAlignment(layer)));
        ops.append(new CanvasNodeImageOp(this, layer, image(layer)));
        ops.append(new CanvasNodeGridVisibilityOp(this, layer, gridVisibility(layer)));
        ops.append(new CanvasNodeGridColorOp(this, layer, gridColor(layer)));
        ops.append(new CanvasNodeGridLineDistanceOp(this, layer, gridLineDistance(layer)));
        ops.append(new CanvasNodeGridLineWidthOp(this, layer, gridLineWidth(layer)));
        ops.append(new CanvasNodeRotationCenterIdeaIdOp(this, layer, rotationCenterIdeaId(layer)));
    }
}

CanvasNode *CanvasNode::clone()
{
    auto *copy = new CanvasNode(QUuid::createUuid());
    copy->copyFrom(this);
    return copy;
}

// The vectors are replaced whole, with no operation or signal for each value. Each setter touches
// its own vector and then pads all of them, so their order here does not matter.
void CanvasNode::copyFrom(CanvasNode *other)
{
    if (!other)
        return;
    Node::copyFrom(other);
    setRects(other->rects());
    setColors(other->colors());
    setImageAlignments(other->imageAlignments());
    setImages(other->images());
    setGridVisibilities(other->gridVisibilities());
    setGridColors(other->gridColors());
    setGridLineDistances(other->gridLineDistances());
    setGridLineWidths(other->gridLineWidths());
    setRotationCenterIdeaIds(other->rotationCenterIdeaIds());
}

// Per-layer interface.

int CanvasNode::switchLayer(int fromLayer, int toLayer)
{
    // Nothing is stored here: the layers keep their values and listeners are told what looks
    // different on the new one. An attribute equal on both layers sends no signal, which spares
    // views needless redrawing.
    if (rect(fromLayer) != rect(toLayer))
        emitRectChanged(toLayer);
    if (color(fromLayer) != color(toLayer))
        emitColorChanged(toLayer);
    if (imageAlignment(fromLayer) != imageAlignment(toLayer))
        emitImageAlignmentChanged(toLayer);
    if (image(fromLayer) != image(toLayer))
        emitImageChanged(toLayer);
    if (gridVisibility(fromLayer) != gridVisibility(toLayer))
        emitGridVisibilityChanged(toLayer);
    if (gridLineDistance(fromLayer) != gridLineDistance(toLayer))
        emitGridLineDistanceChanged(toLayer);
    if (gridLineWidth(fromLayer) != gridLineWidth(toLayer))
        emitGridLineWidthChanged(toLayer);
    if (gridColor(fromLayer) != gridColor(toLayer))
        emitGridColorChanged(toLayer);
    // Sent even when both layers name the same idea, since that idea may lie elsewhere on the new
    // layer.
    emitRotationCenterIdeaIdChanged(toLayer);
    return RotationCenterChanged;
}

// Writes the vectors directly, without an operation or a signal. Callers use it to make an index
// valid before writing or inserting.
void CanvasNode::ensureLayers(int count)
{
    growCanvasVector(m_rects, count, canvasAddedRect);
    growCanvasVector(m_colors, count, canvasAddedColor);
    growCanvasVector(m_imageAlignments, count, canvasAddedImageAlignment);
    growCanvasVector(m_images, count, QImage());
    growCanvasVector(m_gridVisibilities, count, canvasAddedGridVisibility);
    growCanvasVector(m_gridLineWidths, count, canvasAddedGridLineWidth);
    growCanvasVector(m_gridLineDistances, count, canvasAddedGridLineDistance);
    growCanvasVector(m_gridColors, count, canvasAddedGridColor);
    growCanvasVector(m_rotationCenterIdeaIds, count, QUuid());
}

int CanvasNode::noOfLayerSlots() const
{
    return m_rects.size();
}

// Inserts a copy of the template layer's values before the given layer; -1 appends at the end, and
// other negative numbers are ignored. It changes the vectors directly and records no operation.
void CanvasNode::insertLayerData(int beforeLayerNo, int templateLayerNo)
{
    const int at = beforeLayerNo == -1 ? m_rects.size() : beforeLayerNo;
    if (at < 0)
        return;
    // All template values are read before the first insertion, because inserting shifts the
    // indexes: with template layer 2 and insertion at 1, the template's data ends up at index 3.
    const QRectF templateRect = rect(templateLayerNo);
    const QColor templateColor = color(templateLayerNo);
    const int templateAlignment = imageAlignment(templateLayerNo);
    const QImage templateImage = image(templateLayerNo);
    const int templateGridVisibility = gridVisibility(templateLayerNo);
    const QColor templateGridColor = gridColor(templateLayerNo);
    const int templateGridLineDistance = gridLineDistance(templateLayerNo);
    const int templateGridLineWidth = gridLineWidth(templateLayerNo);
    const QUuid templateRotationCenter = rotationCenterIdeaId(templateLayerNo);
    // Vectors read shorter than the insertion point first reach it.
    ensureLayers(at);
    // An insertion needs an index no greater than the size, which the call above guarantees for
    // each vector, including those shorter than m_rects.
    m_rects.insert(at, templateRect);
    m_colors.insert(at, templateColor);
    m_imageAlignments.insert(at, templateAlignment);
    m_images.insert(at, templateImage);
    m_gridVisibilities.insert(at, templateGridVisibility);
    m_gridColors.insert(at, templateGridColor);
    m_gridLineDistances.insert(at, templateGridLineDistance);
    m_gridLineWidths.insert(at, templateGridLineWidth);
    m_rotationCenterIdeaIds.insert(at, templateRotationCenter);
    // The indexes are filed by layer number, and the layers from the insertion point on have just
    // moved up by one. They are built again when next needed.
    dropBounds();
}

void CanvasNode::removeLayerData(int layer)
{
    removeCanvasEntry(m_rects, layer);
    removeCanvasEntry(m_colors, layer);
    removeCanvasEntry(m_imageAlignments, layer);
    removeCanvasEntry(m_images, layer);
    removeCanvasEntry(m_gridVisibilities, layer);
    removeCanvasEntry(m_gridColors, layer);
    removeCanvasEntry(m_gridLineDistances, layer);
    removeCanvasEntry(m_gridLineWidths, layer);
    removeCanvasEntry(m_rotationCenterIdeaIds, layer);
    // Layers after the removed one have moved down, so unions kept under the old numbers would be
    // applied to the wrong layer.
    dropBounds();
}

// Pushes the operations directly because each carries the value the layer already has; the public
// setters would drop an unchanged value and record nothing.
void CanvasNode::saveLayerData(int layer)
{
    pushOp(new CanvasNodeRectOp(this, layer, rect(layer)));
    pushOp(new CanvasNodeColorOp(this, layer, color(layer)));
    pushOp(new CanvasNodeImageAlignmentOp(this, layer, imageAlignment(layer)));
    pushOp(new CanvasNodeImageOp(this, layer, image(layer)));
    pushOp(new CanvasNodeGridVisibilityOp(this, layer, gridVisibility(layer)));
    pushOp(new CanvasNodeGridColorOp(this, layer, gridColor(layer)));
    pushOp(new CanvasNodeGridLineWidthOp(this, layer, gridLineWidth(layer)));
    pushOp(new CanvasNodeGridLineDistanceOp(this, layer, gridLineDistance(layer)));
    pushOp(new CanvasNodeRotationCenterIdeaIdOp(this, layer, rotationCenterIdeaId(layer)));
}

bool CanvasNode::layerQuery() const
{
    return false;
}

// The canvas has no visibility per layer: each layer that has a rectangle entry counts as visible.
QList<int> CanvasNode::visibleLayers() const
{
    QList<int> layers;
    for (int layer = 0; layer < m_rects.size(); ++layer)
        layers.append(layer);
    return layers;
}

// The flag is ignored; the call just makes sure that the layer has its entries.
void CanvasNode::setVisibleOnLayer(int layer, bool)
{
    ensureLayers(layer + 1);
}

// Getters.

QRectF CanvasNode::rect(int layer) const
{
    return canvasValueAt(m_rects, layer, QRectF());
}

QColor CanvasNode::color(int layer) const
{
    return canvasValueAt(m_colors, layer, canvasMissingColor);
}

int CanvasNode::imageAlignment(int layer) const
{
    return canvasValueAt(m_imageAlignments, layer, canvasMissingImageAlignment);
}

QImage CanvasNode::image(int layer) const
{
    return canvasValueAt(m_images, layer, QImage());
}

int CanvasNode::gridVisibility(int layer) const
{
    return canvasValueAt(m_gridVisibilities, layer, canvasMissingGridVisibility);
}

QColor CanvasNode::gridColor(int layer) const
{
    return canvasValueAt(m_gridColors, layer, canvasMissingGridColor);
}

int CanvasNode::gridLineDistance(int layer) const
{
    return canvasValueAt(m_gridLineDistances, layer, canvasMissingGridLineDistance);
}

int CanvasNode::gridLineWidth(int layer) const
{
    return canvasValueAt(m_gridLineWidths, layer, canvasMissingGridLineWidth);
}

QUuid CanvasNode::rotationCenterIdeaId(int layer) const
{
    return canvasValueAt(m_rotationCenterIdeaIds, layer, QUuid());
}

// Public setters.

void CanvasNode::setRect(int layer, const QRectF &value)
{
    // This setter and those below record an operation instead of touching the vectors. An equal
    // value is dropped first, so it leaves no empty undo step, and a negative layer is ignored.
    if (layer >= 0 && rect(layer) != value)
        pushOp(new CanvasNodeRectOp(this, layer, value));
}

void CanvasNode::setColor(int layer, const QColor &value)
{
    if (layer >= 0 && color(layer) != value)
        pushOp(new CanvasNodeColorOp(this, layer, value));
}

void CanvasNode::setImageAlignment(int layer, int value)
{
    if (layer >= 0 && imageAlignment(layer) != value)
        pushOp(new CanvasNodeImageAlignmentOp(this, layer, value));
}

void CanvasNode::setImage(int layer, const QImage &value)
{
    // Comparing two images can mean comparing their pixels, so this check may be slow for large
    // ones; it avoids an operation that holds an identical picture.
    if (layer >= 0 && image(layer) != value)
        pushOp(new CanvasNodeImageOp(this, layer, value));
}

void CanvasNode::setGridVisibility(int layer, int value)
{
    if (layer >= 0 && gridVisibility(layer) != value)
        pushOp(new CanvasNodeGridVisibilityOp(this, layer, value));
}

void CanvasNode::setGridColor(int layer, const QColor &value)
{
    if (layer >= 0 && gridColor(layer) != value)
        pushOp(new CanvasNodeGridColorOp(this, layer, value));
}

void CanvasNode::setGridLineDistance(int layer, int value)
{
    if (layer >= 0 && gridLineDistance(layer) != value)
        pushOp(new CanvasNodeGridLineDistanceOp(this, layer, value));
}

void CanvasNode::setGridLineWidth(int layer, int value)
{
    if (layer >= 0 && gridLineWidth(layer) != value)
        pushOp(new CanvasNodeGridLineWidthOp(this, layer, value));
}

// Setting the same idea again records nothing but still sends the signal on a live canvas, so
// listeners hear about a repeated choice of the centre.
void CanvasNode::setRotationCenterIdeaId(int layer, const QUuid &value)
{
    if (layer < 0)
        return;
    if (rotationCenterIdeaId(layer) != value)
        pushOp(new CanvasNodeRotationCenterIdeaIdOp(this, layer, value));
    else if (state() == Live)
        emitRotationCenterIdeaIdChanged(layer);
}

// Private setters.

void CanvasNode::setRect_p(int layer, const QRectF &value)
{
    // The old value is passed as a copy made by the getter, so it stays valid while the vectors
    // grow. Unlike the setters below, this one sends just rectChanged and does not call
    // emitNodeChanged.
    if (storeCanvasValue(this, m_rects, layer, value, rect(layer)))
        emitRectChanged(layer);
}

void CanvasNode::setColor_p(int layer, const QColor &value)
{
    // The inner call sends the specific signal and returns its flag, which then goes into the
    // general node change. The other setters of this group work in the same order.
    if (storeCanvasValue(this, m_colors, layer, value, color(layer)))
        emitNodeChanged(emitColorChanged(layer));
}

void CanvasNode::setImageAlignment_p(int layer, int value)
{
    if (storeCanvasValue(this, m_imageAlignments, layer, value, imageAlignment(layer)))
        emitNodeChanged(emitImageAlignmentChanged(layer));
}

void CanvasNode::setImage_p(int layer, const QImage &value)
{
    if (storeCanvasValue(this, m_images, layer, value, image(layer)))
        emitNodeChanged(emitImageChanged(layer));
}

void CanvasNode::setGridVisibility_p(int layer, int value)
{
    if (storeCanvasValue(this, m_gridVisibilities, layer, value, gridVisibility(layer)))
        emitNodeChanged(emitGridVisibilityChanged(layer));
}

void CanvasNode::setGridColor_p(int layer, const QColor &value)
{
    if (storeCanvasValue(this, m_gridColors, layer, value, gridColor(layer)))
        emitNodeChanged(emitGridColorChanged(layer));
}

void CanvasNode::setGridLineDistance_p(int layer, int value)
{
    if (storeCanvasValue(this, m_gridLineDistances, layer, value, gridLineDistance(layer)))
        emitNodeChanged(emitGridLineDistanceChanged(layer));
}

void CanvasNode::setGridLineWidth_p(int layer, int value)
{
    if (storeCanvasValue(this, m_gridLineWidths, layer, value, gridLineWidth(layer)))
        emitNodeChanged(emitGridLineWidthChanged(layer));
}

void CanvasNode::setRotationCenterIdeaId_p(int layer, const QUuid &value)
{
    if (storeCanvasValue(this, m_rotationCenterIdeaIds, layer, value, rotationCenterIdeaId(layer)))
        emitNodeChanged(emitRotationCenterIdeaIdChanged(layer));
}

// Wholesale setters.

void CanvasNode::setRects(const QVector<QRectF> &values)
{
    // These setters replace a vector without an operation or a signal and then pad to the layer
    // count. One colour given for three layers leaves layers 1 and 2 white; a longer vector keeps
    // its extra entries.
    m_rects = values;
    ensureLayers(noOfLayers());
}

void CanvasNode::setColors(const QVector<QColor> &values)
{
    m_colors = values;
    ensureLayers(noOfLayers());
}

void CanvasNode::setImageAlignments(const QVector<int> &values)
{
    m_imageAlignments = values;
    ensureLayers(noOfLayers());
}

void CanvasNode::setImages(const QVector<QImage> &values)
{
    m_images = values;
    ensureLayers(noOfLayers());
}

void CanvasNode::setGridVisibilities(const QVector<int> &values)
{
    m_gridVisibilities = values;
    ensureLayers(noOfLayers());
}

void CanvasNode::setGridColors(const QVector<QColor> &values)
{
    m_gridColors = values;
    ensureLayers(noOfLayers());
}

void CanvasNode::setGridLineDistances(const QVector<int> &values)
{
    m_gridLineDistances = values;
    ensureLayers(noOfLayers());
}

void CanvasNode::setGridLineWidths(const QVector<int> &values)
{
    m_gridLineWidths = values;
    ensureLayers(noOfLayers());
}

void CanvasNode::setRotationCenterIdeaIds(const QVector<QUuid> &values)
{
    m_rotationCenterIdeaIds = values;
    ensureLayers(noOfLayers());
}

// Emitters.

int CanvasNode::emitRectChanged(int layer)
{
    // The emitters read the current value through the getter, so they must be called after the
    // value is stored. Each returns the flag its caller can combine or pass to emitNodeChanged.
    emit rectChanged(id(), layer, rect(layer));
    return RectChanged;
}

int CanvasNode::emitColorChanged(int layer)
{
    emit colorChanged(id(), layer, color(layer));
    return LookChanged;
}

int CanvasNode::emitImageAlignmentChanged(int layer)
{
    emit imageAlignmentChanged(id(), layer, imageAlignment(layer));
    return LookChanged;
}

int CanvasNode::emitImageChanged(int layer)
{
    emit imageChanged(id(), layer, image(layer));
    return LookChanged;
}

int CanvasNode::emitGridVisibilityChanged(int layer)
{
    emit gridVisibilityChanged(id(), layer, gridVisibility(layer));
    return LookChanged;
}

int CanvasNode::emitGridColorChanged(int layer)
{
    emit gridColorChanged(id(), layer, gridColor(layer));
    return LookChanged;
}

int CanvasNode::emitGridLineDistanceChanged(int layer)
{
    emit gridLineDistanceChanged(id(), layer, gridLineDistance(layer));
    return LookChanged;
}

int CanvasNode::emitGridLineWidthChanged(int layer)
{
    emit gridLineWidthChanged(id(), layer, gridLineWidth(layer));
    return LookChanged;
}

int CanvasNode::emitRotationCenterIdeaIdChanged(int layer)
{
    emit rotationCenterIdeaIdChanged(id(), layer, rotationCenterIdeaId(layer));
    return RotationCenterChanged;
}

// Following the ideas.

void CanvasNode::updateRect(int layer)
{
    // Rebuilds instead of relying on the kept index: dropping the entry makes boundsIndex read
    // each sibling idea again, and applyBounds then sets the rectangle from the result.
    if (!liveParent() || layer < 0)
        return;
    // Read afresh: also catches what changed without a signal (quiet moves, reading).
    if (layer < int(m_ideaBounds.size()))
        m_ideaBounds[layer].reset();
    applyBounds(layer);
}

// Sets the rectangle to the union of the shown ideas plus 100 on each side, so it can shrink as
// well as grow. Ideas covering (0, 0) to (300, 200) give (-100, -100) sized 500 by 400. An equal
// rectangle records nothing, because setRect drops it.
void CanvasNode::applyBounds(int layer)
{
    if (!liveParent())
        return;
    IdeaBoundsIndex *index = boundsIndex(layer);
    if (!index)
        return;
    // A null union grows to (-100, -100, 200 by 200), as in a map without shown ideas.
    setRect(layer, index->bounds().adjusted(-canvasMargin, -canvasMargin, canvasMargin, canvasMargin));
}

// Answers true when the caller must leave the rectangle alone, because the layer is noted and
// settleBounds will handle it. On false the caller applies its change at once.
bool CanvasNode::deferBounds(int layer)
{
    // Every rectangle change reaches each view of the map (scene, grid, every item), so a step that
    // moves thousands of ideas past the edge would pay for the map once per idea. The first changes
    // of a step still apply at once, so a small edit sees its canvas grow as before.
    constexpr int immediateChangesPerStep = 64;
    // Only a document's stack settles its canvas when a step closes or an undo or redo ends.
    const auto *stack = dynamic_cast<const DocumentUndoStack *>(opStack());
    const bool undoing = stack && (stack->undoDepth() != 0 || stack->redoDepth() != 0);
    const bool recording = stack && !stack->isBusy() && stack->isInMacro();
    // Outside a step nothing would settle the canvas later, so the change applies at once and the
    // count starts afresh for the next step.
    if (!undoing && !recording) {
        m_boundsChangesInStep = 0;
        return false;
    }
    // The first 64 changes go through and the 65th is put off. From then on the pending set is not
    // empty, so the test fails at once and later changes wait too, whichever layer they concern.
    if (m_boundsPending.isEmpty() && ++m_boundsChangesInStep <= immediateChangesPerStep)
        return false;
    // A set keeps one entry per layer, so thousands of changes on a layer end in a single update.
    m_boundsPending.insert(layer);
    return true;
}

void CanvasNode::settleBounds()
{
    m_boundsChangesInStep = 0;
    // The set is emptied before the updates run, so a layer noted as a result of one of them goes
    // into the fresh set and does not disturb this loop.
    const QSet<int> layers = std::exchange(m_boundsPending, {});
    for (int layer : layers)
        applyBounds(layer);
}

// Chooses the shown, uncollapsed central idea with the most linked ideas. The comparison is
// strict, so of the counts 3, 5 and 5 the second idea wins, and a count of 0 is not chosen. With
// no candidate the id is null, which clears the centre.
void CanvasNode::pickRotationCenter(int layer)
{
    QUuid best;
    int bestCount = 0;
    if (Node *parent = liveParent()) {
        const QVector<IdeaNode *> centrals = IdeaNode::centralIdeasOnLayer(parent, layer);
        for (IdeaNode *idea : centrals) {
            if (idea->isCollapsed(layer) || !idea->isVisible(layer))
                continue;
            const int count = idea->countLinkedIdeas(layer, nullptr);
            if (count > bestCount) {
                best = idea->id();
                bestCount = count;
            }
        }
    }
    setRotationCenterIdeaId(layer, best);
}

// The point is the top left corner of the square, not its middle. The first shown, uncollapsed
// idea in child order that overlaps it is returned; merely touching edges do not count as an
// overlap.
IdeaNode *CanvasNode::ideaAt(int layer, const QPointF &point, double size, int classCode) const
{
    Node *parent = liveParent();
    if (!parent)
        return nullptr;
    const QRectF square(double(float(point.x())), double(float(point.y())), size, size);
    const QVector<Node *> children = parent->childNodes();
    for (Node *child : children) {
        IdeaNode *idea = IdeaNode::toIdeaNode(child);
        if (!idea || idea->state() == Deleted || !idea->isOfClass(classCode) || idea->isCollapsed(layer)
            || !idea->isVisible(layer))
            continue;
        if (idea->rect(layer).intersects(square))
            return idea;
    }
    return nullptr;
}

// Searches in three stages: two squares from the start along the direction, a random walk of up to
// 50 steps, then up to 50 random points in the canvas. The answer is a top left corner, as ideaAt
// expects. If all stages fail it is the start itself, which may be occupied, so callers cannot
// take the result as free.
UIUtil::Vec2D CanvasNode::findFreePosition(
    int layer, const QPointF &startPoint, double size, const UIUtil::Vec2D &direction) const
{
    if (size == 0)
        size = canvasDefaultFreeSquare;
    UIUtil::Vec2D unit = direction;
    unit.normalize();
    const UIUtil::Vec2D d = unit * size;
    // The direction turned by a quarter. For the direction (1, 0) and size 100, d is (100, 0) and
    // p is (0, 100), so the walk moves on a grid of whole squares.
    UIUtil::Vec2D across(-direction.y, direction.x);
    across.normalize();
    const UIUtil::Vec2D p = across * size;

    // Normalized because isInside needs left below right and top below bottom, which a rectangle
    // with negative sides does not give.
    const QRectF area = rect(layer).normalized();
    UIUtil::Vec2D start(startPoint);
    // A start of exactly (0, 0) counts as not given and is replaced by the canvas centre.
    if (start.x == 0 && start.y == 0)
        start = UIUtil::Vec2D(area.center());

    auto isFree = [&](const UIUtil::Vec2D &at) { return !ideaAt(layer, at.toPointF(), size, IdeaNodeType); };
    // The square's centre stays within the rectangle, alike in both directions.
    const double half = size / 2;
    // The tested point is a corner, so the limits are shifted by half a square: in an area from 0
    // to 1000 with size 100 it may lie from -50 to 950.
    auto isInside = [&](const UIUtil::Vec2D &at) {
        return at.x >= area.left() - half && at.x <= area.right() - half && at.y >= area.top() - half
            && at.y <= area.bottom() - half;
    };

    // From (100, 100) with d = (100, 0) this is (300, 100). It is not tested against the canvas,
    // so a free place beyond the edge is accepted here.
    UIUtil::Vec2D candidate = start + d * 2;
    if (isFree(candidate))
        return candidate;

    UIUtil::Vec2D lastGood = candidate;
    for (int step = 0; step < canvasFreePositionSteps; ++step) {
        switch (Util::RandomSource::bounded(4)) {
        case 0:
            candidate += d;
            break;
        case 1:
            candidate -= d;
            break;
        case 2:
            candidate += p;
            break;
        default:
            candidate -= p;
            break;
        }
        // A step out of the canvas is taken back to the last accepted place but still uses up one
        // of the tries, which keeps the walk bounded.
        if (!isInside(candidate)) {
            candidate = lastGood;
            continue;
        }
        lastGood = candidate;
        if (isFree(candidate))
            return candidate;
    }

    for (int attempt = 0; attempt < canvasFreePositionTries; ++attempt) {
        const double x = area.left() + area.width() * Util::RandomSource::real();
        const double y = area.top() + area.height() * Util::RandomSource::real();
        const UIUtil::Vec2D at(x, y);
        // The random corner can fall anywhere in the area, so isInside still has to reject the
        // strips at the right and bottom: 970 is too far in an area up to 1000 with size 100.
        if (isInside(at) && isFree(at))
            return at;
    }
    return start;
}

// With an idea the search runs away from its parent, so new ideas spread outwards. Without one it
// starts at the canvas centre and goes to the right.
UIUtil::Vec2D CanvasNode::findFreePositionNear(int layer, const IdeaNode *idea) const
{
    if (!idea)
        return findFreePosition(layer, rect(layer).center(), canvasDefaultFreeSquare, UIUtil::Vec2D(1, 0));
    return findFreePosition(
        layer, idea->xy(layer).toPointF(), canvasDefaultFreeSquare, idea->directionToParent(layer) * -1);
}

// Resizes around the present centre. 950 by 700 becomes 1000 by 800, which around (0, 0) starts at
// (-500, -400). A size equal to the present one, or with a side that reaches 100000 after
// rounding, changes nothing.
void CanvasNode::resizeRect(int layer, const QSizeF &size)
{
    const QSizeF rounded = roundSizeUp(size);
    const QRectF current = rect(layer);
    if (sameCanvasSize(current.size(), rounded) || rounded.width() >= canvasLargestCanvasSide
        || rounded.height() >= canvasLargestCanvasSide)
        return;
    QRectF resized(QPointF(), rounded);
    resized.moveCenter(current.center());
    setRect(layer, resized);
}

QSizeF CanvasNode::roundSizeUp(const QSizeF &size)
{
    return QSizeF(roundSideUp(size.width()), roundSideUp(size.height()));
}

// Adjusts the canvas after an idea moved or changed its size. A finished change inside the canvas
// may shrink it, one that reaches the edge grows it, and a drag in progress can only grow it.
// Finished changes may be put off by deferBounds; those of a drag are not.
void CanvasNode::handleIdeaRectChanged(const QUuid &id, int layer, const QRectF &ideaRect, bool isLocalMove)
{
    if (layer < 0)
        return;
    // The index is brought up to date before anything else, because applyBounds below, or
    // settleBounds later, reads the union from it.
    if (IdeaNode *idea = ideaFor(id))
        trackIdea(idea, layer);
    const QRectF canvasRect = rect(layer);
    // For an idea 100 by 50 at (0, 0) the probe below is (30, 15) sized 40 by 20 during a drag,
    // and (-100, -100) sized 300 by 250 afterwards. Normalizing first keeps the inset from turning
    // into growth when a side is negative.
    const QRectF shape = ideaRect.normalized();
    // A local move (a drag in progress) only grows the canvas, and only when the idea's central 40 %
    // leaves it.
    const QRectF probe = isLocalMove
        ? shape.adjusted(
            shape.width() * 0.3, shape.height() * 0.3, -shape.width() * 0.3, -shape.height() * 0.3)
        : shape.adjusted(-canvasMargin, -canvasMargin, canvasMargin, canvasMargin);
    if (canvasRect.contains(probe)) {
        if (isLocalMove)
            return;
        if (!deferBounds(layer))
            applyBounds(layer);
    } else if (isLocalMove) {
        // Applied at once so the canvas keeps up with the drag. Returning here also leaves out the
        // rotation centre signal below until the move is finished.
        setRect(layer, canvasRect.united(probe));
        return;
    } else if (!deferBounds(layer)) {
        setRect(layer, canvasRect.united(probe));
    }
    // The id is the same but its place is not, so listeners that turn around this idea have to be
    // told. The parameter hides the method id(), hence this->id().
    if (id == rotationCenterIdeaId(layer))
        emit rotationCenterIdeaIdChanged(this->id(), layer, id);
}

// Handles a whole batch of moved ideas without touching the rectangle: it keeps the layer's index
// right and announces a moved rotation centre once. Whoever moves ideas this way gets the canvas
// resized by a later updateRect, applyBounds or settleBounds.
void CanvasNode::handleIdeasMoved(int layer, const QVector<IdeaNode *> &ideas)
{
    if (layer < 0)
        return;
    const QUuid center = rotationCenterIdeaId(layer);
    bool centerMoved = false;
    // When most of the layer's ideas moved (a glide steps through the whole map), the kept union is
    // dropped and built again from every idea when next asked for, rather than kept up one idea at a
    // time on each step.
    std::unique_ptr<IdeaBoundsIndex> *index
        = layer < int(m_ideaBounds.size()) && m_ideaBounds[layer] ? &m_ideaBounds[layer] : nullptr;
    // With 100 ideas in the index, 25 moved ones are tracked singly and 26 drop it. The slot stays
    // but its pointer becomes null, which is why the tests below check both index and *index.
    if (index && ideas.size() * 4 > (*index)->size())
        index->reset();
    // Nothing to keep up and no centre to look for: the ideas need not be visited.
    if (!(index && *index) && center.isNull())
        return;
    for (IdeaNode *idea : ideas) {
        // An idea under another parent is no sibling of the canvas and counts neither for its
        // union nor for its centre.
        if (idea->parentNode() != parentNode())
            continue;
        if (index && *index)
            trackIdea(idea, layer);
        centerMoved = centerMoved || idea->id() == center;
    }
    if (centerMoved)
        emit rotationCenterIdeaIdChanged(id(), layer, center);
}

void CanvasNode::handleIdeaCollapsedChanged(const QUuid &id, int layer, bool)
{
    if (layer < 0)
        return;
    // ideaBounds answers a null rectangle for a collapsed idea, so tracking it takes it out of the
    // union, and expanding it puts it back. Only then can the new bounds be applied.
    if (IdeaNode *idea = ideaFor(id))
        trackIdea(idea, layer);
    if (!deferBounds(layer))
        applyBounds(layer);
}

void CanvasNode::handleIdeaVisibilityChanged(const QUuid &id, int layer, bool)
{
    if (layer < 0)
        return;
    // Works as for collapsing: a hidden idea stays in the index with a null rectangle, so showing
    // it again needs just another update.
    if (IdeaNode *idea = ideaFor(id))
        trackIdea(idea, layer);
    if (!deferBounds(layer))
        applyBounds(layer);
}

void CanvasNode::handleIdeaSetAsRotationCenter(const QUuid &id, int layer)
{
    setRotationCenterIdeaId(layer, id);
}

void CanvasNode::handleSiblingRegistered(const QUuid &id)
{
    // Children of other kinds give null in toIdeaNode and are not followed.
    Node *parent = liveParent();
    if (IdeaNode *idea = parent ? IdeaNode::toIdeaNode(parent->childById(id)) : nullptr)
        followIdea(idea);
}

void CanvasNode::handleSiblingDeleted(const QUuid &id)
{
    if (!liveParent())
        return;
    // The removed idea is detached already: it is found through the ids the canvas has seen. Every idea
    // an index holds is among them, so any other id (a link, a shape) leaves the indexes as they are;
    // rebuilding them per removed link made deleting ideas quadratic.
    if (const IdeaNode *gone = m_ideaKeys.take(id))
        forgetIdea(gone);
    // An idea can have a place on each layer, so all of them are checked, and a layer that had the
    // removed node as rotation centre gets a new one.
    for (int layer = 0; layer < noOfLayers(); ++layer) {
        // Deleting many ideas in one step tells every view of the map once, when the step closes.
        if (!deferBounds(layer))
            applyBounds(layer);
        if (id == rotationCenterIdeaId(layer))
            pickRotationCenter(layer);
    }
}

// The handlers use this instead of parentNode(), so that nothing is recalculated or recorded while
// the map itself is being deleted.
Node *CanvasNode::liveParent() const
{
    Node *parent = parentNode();
    return parent && parent->state() != Deleted ? parent : nullptr;
}

// Notes the id, which is needed when the idea is deleted, and enters the idea in the indexes that
// already exist. An index built later reads it from the parent.
void CanvasNode::followIdea(IdeaNode *idea)
{
    m_ideaKeys.assign(idea->id(), idea);
    trackIdeaOnAllLayers(idea);
}

void CanvasNode::postLoad()
{
    LayeredNodeChild::postLoad();
    // A reader gives every node a fresh id and only then lets it take the id of the data, which no one
    // hears: the ideas followed meanwhile stand under ids they no longer have, one stale entry apiece.
    Node *parent = liveParent();
    if (!parent)
        return;
    const QVector<Node *> children = parent->childNodes();
    // Gathered first so that the number of ideas is known and the key table can reserve its room
    // once.
    QVector<IdeaNode *> ideas;
    for (Node *child : children) {
        if (IdeaNode *idea = IdeaNode::toIdeaNode(child))
            ideas.append(idea);
    }
    m_ideaKeys.clear();
    m_ideaKeys.reserve(int(ideas.size()));
    for (IdeaNode *idea : qAsConst(ideas))
        m_ideaKeys.assign(idea->id(), idea);
}

IdeaNode *CanvasNode::ideaFor(const QUuid &id)
{
    // By id, not by sender(): asking for the sender walks every connection to the canvas.
    Node *parent = liveParent();
    IdeaNode *idea = parent ? IdeaNode::toIdeaNode(parent->childById(id)) : nullptr;
    // Renews the entry on each successful lookup, so handleSiblingDeleted can still find the idea
    // when the parent no longer can.
    if (idea)
        m_ideaKeys.assign(id, idea);
    return idea;
}

// Decides what an idea adds to the union: its rectangle on the layer, or a null one if it is
// deleted, under another parent, collapsed or hidden. The index and all its updates go through
// here, so the rule has to stay in this one place.
QRectF CanvasNode::ideaBounds(const IdeaNode *idea, int layer) const
{
    if (!idea || idea->state() == Deleted || idea->parentNode() != parentNode() || idea->isCollapsed(layer)
        || !idea->isVisible(layer))
        return QRectF();
    return idea->rect(layer);
}

// The one place that creates an index. It is built on first request from all sibling ideas and
// afterwards kept current by trackIdea. The pointer is owned by the canvas and lasts until the
// entry is reset or dropBounds runs, so it should not be stored.
IdeaBoundsIndex *CanvasNode::boundsIndex(int layer)
{
    if (layer < 0)
        return nullptr;
    if (layer >= int(m_ideaBounds.size()))
        m_ideaBounds.resize(layer + 1);
    std::unique_ptr<IdeaBoundsIndex> &index = m_ideaBounds[layer];
    if (!index) {
        index = std::make_unique<IdeaBoundsIndex>();
        if (Node *parent = liveParent()) {
            const QVector<Node *> children = parent->childNodes();
            for (Node *child : children) {
                if (IdeaNode *idea = IdeaNode::toIdeaNode(child)) {
                    index->set(idea, ideaBounds(idea, layer));
                    // Each idea put into an index is also noted by id. handleSiblingDeleted relies
                    // on this: an id it does not find cannot belong to an idea in an index.
                    m_ideaKeys.assign(idea->id(), idea);
                }
            }
        }
    }
    return index.get();
}

// Does nothing for a layer without an index, because building one later reads the current state of
// every idea anyway.
void CanvasNode::trackIdea(const IdeaNode *idea, int layer)
{
    if (layer >= 0 && layer < int(m_ideaBounds.size()) && m_ideaBounds[layer])
        m_ideaBounds[layer]->set(idea, ideaBounds(idea, layer));
}

void CanvasNode::trackIdeaOnAllLayers(const IdeaNode *idea)
{
    for (int layer = 0; layer < int(m_ideaBounds.size()); ++layer)
        trackIdea(idea, layer);
}

// The address serves as a key alone, and the void pointer keeps this code from reading an idea
// that is already being taken down.
void CanvasNode::forgetIdea(const void *idea)
{
    for (const std::unique_ptr<IdeaBoundsIndex> &index : m_ideaBounds) {
        if (index)
            index->remove(idea);
    }
}

// Clears the indexes but not the noted ids or the rectangles; the next boundsIndex call builds
// what it needs.
void CanvasNode::dropBounds()
{
    m_ideaBounds.clear();
}

// Free functions.

CanvasNode *asCanvasNode(Node *node)
{
    // Null and nodes of other classes give null, so callers can pass any node and test the result.
    return node && node->isOfClass(Node::CanvasNodeType) ? dynamic_cast<CanvasNode *>(node) : nullptr;
}

CanvasNode *createCanvasNode(Node *parent)
{
    if (!parent)
        return nullptr;
    const QUuid id = QUuid::createUuid();
    // The child is made under an id chosen here and then looked up by it, so a failed creation
    // shows up as null with a warning.
    parent->createChild(Node::CanvasNodeType, id);
    return findCanvasNode(parent, id);
}

CanvasNode *findCanvasNode(Node *node, const QUuid &id)
{
    if (!node)
        return nullptr;
    Node *found = node->findNode(id);
    if (!found) {
        qWarning("failed to find node by id %s", qPrintable(id.toString()));
        return nullptr;
    }
    return asCanvasNode(found);
}

void deleteCanvasNode(CanvasNode *canvas)
{
    Node *parent = canvas ? canvas->parentNode() : nullptr;
    // A canvas without a parent, or one whose parent is already deleted, needs no deletion of its
    // own, so no undo step is opened.
    if (!parent || parent->state() == Node::Deleted)
        return;
    // The handle lives to the end of the function, so the deletion is recorded while it is open,
    // under the translated name.
    const VeltoUtil::OperationHandle handle = parent->operationHandle(
        QCoreApplication::translate("Velto::Document::CanvasNode", "delete canvas"));
    parent->pushDeleteChild(canvas);
}

} // namespace Velto::Document
