#pragma once

#include "document/core/layerednodechild.h"
#include "document/core/uuidtable.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QUuid>
#include <QVector>

#include <memory>
#include <vector>

namespace Velto::Document {

class IdeaBoundsIndex;
class IdeaNode;

// What the idea map draws behind the ideas, separately for every layer: the canvas rectangle (the area
// of the map), the background colour and image with its alignment, the grid, and the idea the view
// rotates the map about. There is one per document, titled "canvas" under the "document" node.
//
// Every value is a vector indexed by layer with three kinds of defaults: what the constructor puts on
// layer 0 (a new document's first layer), what ensureLayers appends (layers that appear later), and
// what a getter answers for a layer beyond the vector (a layer made from a missing template).
//
// The canvas also follows its sibling ideas: the rectangle grows when an idea leaves it and is
// recomputed when ideas move inside it, hide, collapse or go; the rotation centre is chosen again when
// its idea goes. The union of the shown ideas is kept per layer one idea at a time, so none of this
// walks every idea of a large map per move.
class CanvasNode : public LayeredNodeChild
{
    Q_OBJECT

public:
    enum ChangeFlag
    {
        RectChanged = 0x80,
        LookChanged = 0x5100,
        RotationCenterChanged = 0x5080,
    };

    // Image alignment codes.
    enum ImageAlignment
    {
        NotAligned = 0,
        Centered = 1,
        Stretched = 2,
        Tiled = 3,
    };

    // When the grid shows.
    enum GridVisibility
    {
        GridNotVisible = 1,
        GridVisibleIn2D = 2,
        GridVisibleAlways = 3,
    };

    explicit CanvasNode(const QUuid &id = QUuid());
    ~CanvasNode() override;

    int type() const override;
    void setParent(Node *parent) override;
    // Follows the parent's registrations and removals, and the ideas already there.
    void wireSiblings() override;
    void accept(NodeActor &actor) override;
    void acceptMutable(NodeActor &actor) override;
    int emitAllChanged(int aspects) override;
    // Gives every layer's rectangle the initial canvas size of the program's options.
    void fetchSettings(Node *node) override;
    void appendRebuildOps(NodeOpVector &ops) override;
    // Reads the per-layer lists and background images (with optionB), else the single-layer values
    // into layer 0 (canvasnodereader.cpp).
    void readXml(
        const Util::XmlNode &element, IdPairList &idPairs, int optionA, int optionB, int optionC) override;
    // Translates the rotation-centre ids this canvas read from the data.
    void remapIds(const IdPairList &idPairs) override;
    // Follows the ideas under the ids they ended the read with.
    void postLoad() override;
    // The number of ids the ideas are followed by (for tests).
    int followedIdeaIdCount() const { return m_ideaKeys.size(); }
    // A new unattached canvas with a fresh id and this one's values.
    CanvasNode *clone();
    void copyFrom(CanvasNode *other);

    // Per-layer interface.
    int switchLayer(int fromLayer, int toLayer) override;
    void ensureLayers(int count) override;
    int noOfLayerSlots() const override;
    void insertLayerData(int beforeLayerNo, int templateLayerNo) override;
    void removeLayerData(int layer) override;
    void saveLayerData(int layer) override;
    bool layerQuery() const override;
    // The canvas shows on every layer.
    QList<int> visibleLayers() const override;
    void setVisibleOnLayer(int layer, bool visible) override;

    // Getters: the layer's value, or the value for a missing layer.
    QRectF rect(int layer) const;
    QColor color(int layer) const;
    int imageAlignment(int layer) const;
    QImage image(int layer) const;
    int gridVisibility(int layer) const;
    QColor gridColor(int layer) const;
    int gridLineDistance(int layer) const;
    int gridLineWidth(int layer) const;
    QUuid rotationCenterIdeaId(int layer) const;

    QVector<QRectF> rects() const { return m_rects; }
    QVector<QColor> colors() const { return m_colors; }
    QVector<int> imageAlignments() const { return m_imageAlignments; }
    QVector<QImage> images() const { return m_images; }
    QVector<int> gridVisibilities() const { return m_gridVisibilities; }
    QVector<QColor> gridColors() const { return m_gridColors; }
    QVector<int> gridLineDistances() const { return m_gridLineDistances; }
    QVector<int> gridLineWidths() const { return m_gridLineWidths; }
    QVector<QUuid> rotationCenterIdeaIds() const { return m_rotationCenterIdeaIds; }

    // Undoable: nothing for an equal value, else one operation. Rectangles compare fuzzily.
    void setRect(int layer, const QRectF &rect);
    void setColor(int layer, const QColor &color);
    void setImageAlignment(int layer, int alignment);
    void setImage(int layer, const QImage &image);
    void setGridVisibility(int layer, int visibility);
    void setGridColor(int layer, const QColor &color);
    void setGridLineDistance(int layer, int distance);
    void setGridLineWidth(int layer, int width);
    // An equal id makes no step but is announced again while live.
    void setRotationCenterIdeaId(int layer, const QUuid &id);

    // Store (growing the vectors first) and, while live, emit the value's signal and nodeChanged; the
    // rectangle emits rectChanged only. A negative layer is ignored.
    void setRect_p(int layer, const QRectF &rect);
    void setColor_p(int layer, const QColor &color);
    void setImageAlignment_p(int layer, int alignment);
    void setImage_p(int layer, const QImage &image);
    void setGridVisibility_p(int layer, int visibility);
    void setGridColor_p(int layer, const QColor &color);
    void setGridLineDistance_p(int layer, int distance);
    void setGridLineWidth_p(int layer, int width);
    void setRotationCenterIdeaId_p(int layer, const QUuid &id);

    // Whole vectors, for reading and copying: replaced, then grown to the layers; no signal, no step.
    void setRects(const QVector<QRectF> &rects);
    void setColors(const QVector<QColor> &colors);
    void setImageAlignments(const QVector<int> &alignments);
    void setImages(const QVector<QImage> &images);
    void setGridVisibilities(const QVector<int> &visibilities);
    void setGridColors(const QVector<QColor> &colors);
    void setGridLineDistances(const QVector<int> &distances);
    void setGridLineWidths(const QVector<int> &widths);
    void setRotationCenterIdeaIds(const QVector<QUuid> &ids);

    // Emit the value's signal with the getter's value; each answers its change flags.
    int emitRectChanged(int layer);
    int emitColorChanged(int layer);
    int emitImageAlignmentChanged(int layer);
    int emitImageChanged(int layer);
    int emitGridVisibilityChanged(int layer);
    int emitGridColorChanged(int layer);
    int emitGridLineDistanceChanged(int layer);
    int emitGridLineWidthChanged(int layer);
    int emitRotationCenterIdeaIdChanged(int layer);

    // Sets the layer's rectangle (undoable) to the united rectangles of the ideas shown and not
    // collapsed on it, 100 wider on every side; (-100, -100, 200 by 200) without such ideas. Reads
    // every idea afresh.
    void updateRect(int layer);
    // Makes the visible, expanded central idea with the largest tree the layer's rotation centre (the
    // earlier one on a tie); a null id when there is none.
    void pickRotationCenter(int layer);
    // The first sibling idea, shown and not collapsed on the layer and of the class, whose rectangle
    // meets the square with top-left corner `point` and side `size`.
    IdeaNode *ideaAt(int layer, const QPointF &point, double size, int classCode) const;
    // A position near `start` along `direction` where a square of `size` (100 for 0) meets no idea;
    // the search stays inside the layer's rectangle and draws from the program's random source.
    UIUtil::Vec2D findFreePosition(
        int layer, const QPointF &start, double size, const UIUtil::Vec2D &direction) const;
    // findFreePosition with size 100 from the idea's position, away from its parent; without an idea
    // from the centre of the rectangle, to the right.
    UIUtil::Vec2D findFreePositionNear(int layer, const IdeaNode *idea) const;
    // A new size for the layer's rectangle (rounded up to 200) about its old centre; a size of 100000
    // or more is ignored.
    void resizeRect(int layer, const QSizeF &size);
    // Each dimension rounded up (away from 0) to a multiple of 200.
    static QSizeF roundSizeUp(const QSizeF &size);

public slots:
    void handleIdeaRectChanged(const QUuid &id, int layer, const QRectF &rect, bool isLocalMove);
    // Ideas moved together by their parent, which sets the rectangle itself: only the kept bounds
    // follow them.
    void handleIdeasMoved(int layer, const QVector<Velto::Document::IdeaNode *> &ideas);
    void handleIdeaCollapsedChanged(const QUuid &id, int layer, bool collapsed);
    void handleIdeaVisibilityChanged(const QUuid &id, int layer, bool visible);
    void handleIdeaSetAsRotationCenter(const QUuid &id, int layer);

signals:
    void colorChanged(const QUuid &id, int layer, const QColor &color);
    void imageAlignmentChanged(const QUuid &id, int layer, int alignment);
    void imageChanged(const QUuid &id, int layer, const QImage &image);
    void gridVisibilityChanged(const QUuid &id, int layer, int visibility);
    void gridColorChanged(const QUuid &id, int layer, const QColor &color);
    void gridLineDistanceChanged(const QUuid &id, int layer, int distance);
    void gridLineWidthChanged(const QUuid &id, int layer, int width);
    void rectChanged(const QUuid &id, int layer, const QRectF &rect);
    void rotationCenterIdeaIdChanged(const QUuid &id, int layer, const QUuid &ideaId);

public:
    // Fits the layers whose rectangle was held back during the undo step that is closing.
    void settleBounds();

private slots:
    void handleSiblingRegistered(const QUuid &id);
    void handleSiblingDeleted(const QUuid &id);

private:
    // The live parent, or null.
    Node *liveParent() const;
    // Keys and tracks a sibling idea; the idea itself calls the canvas of its changes.
    void followIdea(IdeaNode *idea);
    // The sibling idea with the id, noted for when it goes.
    IdeaNode *ideaFor(const QUuid &id);
    // What the idea adds to the layer's union: its rectangle when it is shown and not collapsed there.
    QRectF ideaBounds(const IdeaNode *idea, int layer) const;
    // The layer's union, built from every idea when it is not kept yet.
    IdeaBoundsIndex *boundsIndex(int layer);
    void trackIdea(const IdeaNode *idea, int layer);
    void trackIdeaOnAllLayers(const IdeaNode *idea);
    void forgetIdea(const void *idea);
    void dropBounds();
    // Sets the rectangle from the kept union, as updateRect does from every idea.
    void applyBounds(int layer);
    // Inside an undo step that has already moved many ideas, notes the layer for settleBounds()
    // instead of changing the rectangle now.
    bool deferBounds(int layer);

    QVector<QRectF> m_rects;
    QVector<QColor> m_colors;
    QVector<int> m_imageAlignments;
    QVector<QImage> m_images;
    QVector<int> m_gridVisibilities;
    QVector<int> m_gridLineWidths;
    QVector<int> m_gridLineDistances;
    QVector<QColor> m_gridColors;
    QVector<QUuid> m_rotationCenterIdeaIds;
    // Set by readXml: the rotation-centre ids name ideas by their ids in the data until remapIds.
    bool m_readIdsPending = false;

    // Per layer; null where the union is not kept (yet).
    std::vector<std::unique_ptr<IdeaBoundsIndex>> m_ideaBounds;
    // The ideas followed, by the id they were last seen with: a removed idea is announced by id only.
    UuidTable<const IdeaNode *> m_ideaKeys;
    // Rectangle changes made at once in the current undo step, and the layers held back since.
    int m_boundsChangesInStep = 0;
    QSet<int> m_boundsPending;
};

// The node when it is a canvas, else null.
CanvasNode *asCanvasNode(Node *node);
// A new canvas under the parent with a fresh id (undoable).
CanvasNode *createCanvasNode(Node *parent);
// The canvas with the id below the node; null (with a warning when nothing has the id) otherwise.
CanvasNode *findCanvasNode(Node *node, const QUuid &id);
// The canvas's branch of deleteChild: one undo step on the parent.
void deleteCanvasNode(CanvasNode *canvas);

} // namespace Velto::Document
