#pragma once

#include "foundation/geometry/vec2dlist.h"
#include "mapview/canvas/canvasitem.h"

#include <QLineF>
#include <QPainterPath>
#include <QPair>
#include <QPen>
#include <QPointer>
#include <QPolygonF>
#include <QVector>

#include <memory>
#include <vector>

class QGraphicsRectItem;
class QGraphicsTextItem;

namespace Velto::Document {
class LinkNode;
}

namespace Velto::MMView {

class CanvasLinkNode;
class LinkCover;

// Draws the thin solid lines of many links with one call per look, for a view that paints a map's items
// itself: the painter sets up its raster work for each call, which with thousands of links in view cost
// more than the lines. A link that draws anything more (a fade, a label, its selection, arrow heads large
// enough to see in the part drawn, a dotted or wider line) is left to its own paint(); the lines gathered
// so far are drawn before it, so that the stacking stays as the scene's. Lines are gathered only on the
// raster engine, where thin lines drawn in one call come out as each drawn alone.
// A selected straight link (a paste selects thousands) draws its line at once; its dotted highlight and
// handles are gathered, for the painter sets up a dotted stroke at a cost of many dots, and are drawn over
// the lines of the links before them, all in one call each.
class LinkStrokeBatch
{
public:
    // view: from the scene to the painter's device; exposed: the part to draw, in the scene.
    LinkStrokeBatch(QPainter *painter, const QTransform &view, const QRectF &exposed);
    ~LinkStrokeBatch();

    // True when the batch took the item: a link whose lines are gathered, or that draws nothing here.
    // Otherwise the caller flushes and paints the item. With the paint order given, `place` is the
    // item's place in it.
    bool take(CanvasItem *item, int place = -1);
    void flush();
    // The items in the order they are painted, all of them painted whole; it must outlive the batch. A
    // selected straight link then leaves out the stretches of its line and dots that ideas painted after
    // it cover with opaque colour: a large paste's links cross the whole window, mostly under ideas.
    void setPaintOrder(const QVector<CanvasItem *> *order);
    // The length in device pixels of the selected lines stroked so far (for tests).
    double selectedLengthStroked() const { return m_selectedLengthStroked; }
    // True when at least `count` of the links among `items` are shown and reach into `area` from
    // beyond it.
    static bool linksReach(const QVector<CanvasItem *> &items, const QRectF &area, int count);

private:
    friend class CanvasLinkNode;
    // Gathers lines of this pen and smoothing, drawing those of another look first.
    QVector<QLineF> &lines(const QPen &pen, bool smoothed);
    // Gathers highlights of this pen and handles of this fill, drawing those of another look first.
    void highlight(const QPen &pen, const QColor &handles);
    // Gets the painter ready for an item that paints itself with the batch's transform.
    void flushLines();
    // The selected lines of the links gathered so far go into one call while they keep `pen`.
    QVector<QLineF> &selectedLines(const QPen &pen);
    void flushSelectedLines();
    // How far, in device pixels, a stroke of the pen reaches beyond its line.
    double strokeReach(const QPen &pen) const;
    // Draws the lines with the pen, smoothed or not, and empties them; many on several threads.
    void drawLines(QVector<QLineF> *lines, const QPen &pen, bool smoothed);
    // Keys of two numbers gathered since the last flush, in one array (open addressing): a paint of
    // thousands of selected links adds thousands, and a hash set allocated a block for each.
    class ShownKeys
    {
    public:
        // False when the key is held already; otherwise it is held from now on.
        bool insert(quint64 first, quint64 second);
        // Empties the set and keeps its room.
        void clear();

    private:
        struct Slot
        {
            quint64 first;
            quint64 second;
            // Held when it equals m_round.
            quint32 round;
        };
        void grow();
        std::vector<Slot> m_slots;
        quint32 m_round = 1;
        size_t m_count = 0;
    };
    // False when a line of `shown` (a selected link's highlight, a stretch of its line or a run of its
    // dots) gathered since the last flush lies within a quarter pixel of `part` (in the scene) at both
    // ends; otherwise `part` joins them. Drawn again over it, with the same pens, it would change
    // nothing to see. A paste selects thousands of links that cross the window side by side.
    bool firstOnScreen(const QLineF &part, ShownKeys *shown);
    // Gathers the handle unless the same one was gathered since the last flush.
    void addHandle(const QRect &handle);
    // The stretches of `line` (in the scene) that the ideas painted after the link at `m_place` leave
    // to see when its stroke is `pixels` wide on screen, as fractions of the line in order: the whole
    // line without a paint order.
    const QVector<QPair<double, double>> &shownStretches(const QLineF &line, double pixels);

    QPainter *m_painter;
    QTransform m_view;
    QRectF m_exposed;
    double m_lod = 1.0;
    bool m_enabled = false;
    QPen m_pen;
    bool m_smoothed = false;
    QVector<QLineF> m_lines;
    QPen m_highlightPen;
    QColor m_handleColor;
    // The runs of dots of the selected links gathered.
    QVector<QLineF> m_dotRuns;
    QVector<QRect> m_handles;
    ShownKeys m_shownHighlights;
    ShownKeys m_shownStretches;
    ShownKeys m_shownDots;
    ShownKeys m_shownHandles;
    const QVector<CanvasItem *> *m_order = nullptr;
    int m_place = -1;
    // The opaque rectangles of the ideas in the paint order, made when a link first needs them.
    std::unique_ptr<LinkCover> m_cover;
    int m_strokesBeforeCover = 0;
    QVector<QPair<double, double>> m_stretches;
    QVector<QPair<double, double>> m_hidden;
    // The shown stretches of selected lines not yet drawn, all with one pen.
    QVector<QLineF> m_selectedLines;
    QPen m_selectedPen;
    bool m_selectedLinesShared = false;
    double m_selectedLengthStroked = 0.0;
};

// The graphics item of one link: the line between two idea items, straight, through bend points, as
// a smooth curve or as a right-angled flowchart connector, with arrow heads on the ideas' outlines,
// dotted for a reference link, with its title as a label, and with handles on its route points while
// selected. Route, drawn polyline and hit area are cached and recomputed only when an end, the link
// or the view's projection changes; a zoom of the view leaves them alone.
class CanvasLinkNode : public CanvasItem
{
    Q_OBJECT

public:
    enum
    {
        Type = QGraphicsItem::UserType + 301
    };
    // How far below the lower of its ends a link stacks.
    static constexpr double BelowEnds = 0.0001;

    // canvas may be null; it must outlive the item. The scene then calls setEndItems().
    CanvasLinkNode(CanvasIF *canvas, Document::LinkNode *link, QGraphicsItem *parent = nullptr);
    ~CanvasLinkNode() override;

    // Follows the two end items' moves; either may be null until the link gets its end.
    void setEndItems(CanvasIdeaNode *from, CanvasIdeaNode *to, bool rebuildRoute);
    void updateEnds(bool rebuildRoute);
    void updateRoute();
    void updateLinePolygon();
    void updateHitArea();
    QPoint labelPosition() const;

    // The route with points added on its last segment, so that a start point and groups of two control
    // points and an end point make up a cubic curve; a route of fewer than three points is kept.
    static QPolygonF curveControlPoints(const QPolygonF &route);
    // Draws an arrow head with its tip at tip, pointing away from from.
    static void drawArrowHead(
        QPainter *painter, const QPointF &tip, const QPointF &from, int size, int style, const QColor &color);

    // QGraphicsItem
    int type() const override { return Type; }
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // CanvasItem
    Document::DrawableNode *node() const override;
    QRectF itemRectForSize(const QSizeF &) const override { return QRectF(); }
    // Updates the label.
    void refresh() override;
    // Every change of what is drawn ends here: the line and arrow heads are worked out anew.
    void endChange() override;
    bool isLinkItem() const override { return true; }
    CanvasLinkNode *toLinkItem() override { return this; }
    void disconnectFromNode() override;
    int lineStyle() const override { return m_lineStyle; }
    int arrowStyle() const override { return m_arrowStyle; }
    int direction() const override { return m_direction; }
    // A link has no title editor.
    CanvasTitleEdit *titleEdit() const override { return nullptr; }
    void createTitleEdit() override { }
    void updateTitleEdit() override { }

    // CanvasState
    void stateChanged(int mask) override;

    Document::LinkNode *link() const;
    CanvasIdeaNode *fromItem() const { return m_fromItem.data(); }
    CanvasIdeaNode *toItem() const { return m_toItem.data(); }
    QPointF startPoint() const { return m_ends[0]; }
    QPointF endPoint() const { return m_ends[1]; }
    QPolygonF route() const { return routePoints().toPolygon(); }
    QPolygonF linePolygon() const { return linePoints().toPolygon(); }
    // Made when asked for: only the bounds are kept, since every link on the map has them.
    QPolygonF hitPolygon() const;
    UIUtil::Vec2DList bendPoints() const { return UIUtil::Vec2DList(m_bendPoints); }
    bool isReference() const { return m_isReference; }
    int subtreeLayout() const { return m_subtreeLayout; }
    int arrowSize() const { return m_arrowSize; }
    QGraphicsTextItem *labelText() const { return m_labelText; }
    QGraphicsRectItem *labelBackground() const { return m_labelBackground; }

public slots:
    void handleNodeStateChanged(int state) override;
    void handleDestruction() { }
    void handleDirectionChanged(const QUuid &id, int layer, int direction);
    void handleIsReferenceChanged(const QUuid &id, int layer, bool on);
    void handleArrowStyleChanged(const QUuid &id, int layer, int style);
    void handleLineStyleChanged(const QUuid &id, int layer, int style);
    void handlePointsChanged(const QUuid &id, int layer);
    void handleSubtreeLayoutChanged(const QUuid &id, int layer, int layout);
    void handleNeighbourOrderChanged(const QUuid &id, int layer);
    void handleLinkedToNode(const QUuid &id, int layer);
    void setShowLocks(bool) { }
    void handleMoved(const QUuid &id, int layer);
    void handleFromMovedTo(int layer, const QPointF &position);
    void handleToMovedTo(int layer, const QPointF &position);
    // Finds the route its ends asked for while the scene held link routes back.
    void updateDeferredRoute();
    // An end item moved in a batch of moves on the layer (the first end when first): true when the
    // link follows that end and was not listed yet; it is then listed, and the scene routes it through
    // updateDeferredRoute() once the batch has placed all its items.
    bool listForBatchRoute(int layer, bool first);
    // Reads the memory that updateDeferredRoute() waits on first: the link's node and both end items'
    // places (walkOverlapped).
    void touchRoute() const;
    // For LinkStrokeBatch: true when the link drew nothing in its exposed part, or its lines are added to
    // the batch exactly as paint() draws them; false when paint() draws more.
    bool addToStrokeBatch(LinkStrokeBatch &batch);
    // Whether a paint of `exposed` (in the scene) at this level of detail draws any of the link: false
    // only when paint() would leave out every stroke and arrow head, so that a view can pass the link by
    // before any painter work.
    bool drawsInto(const QRectF &exposed, double lod);

protected:
    const NodeSignalRelay::Table *nodeSignalTable() const override;

private:
    // The link's own layer while the node lives, else -1.
    int linkLayer() const;
    bool isOwnLayer(int layer) const;
    // The end item tells the link of its moves (CanvasIdeaNode::addLinkEnd), or no longer.
    void connectEnd(CanvasIdeaNode *item, bool first);
    void disconnectEnd(CanvasIdeaNode *item);
    void flowchartRoute(bool horizontal);
    // The area that takes a click on the line (a band around each segment, wider with an arrow), and
    // the route's rectangle with the handles around its points, which a selected link takes instead.
    QPolygonF lineHitPolygon() const;
    QPolygonF handlesHitPolygon() const;
    // updateLinePolygon() for a link known to live.
    void rebuildLinePolygon();
    // The route and line straight from the start point to the end point.
    void setStraightRoute();
    // The points of the route and of the line where they are kept: a straight route keeps no array of
    // its own, its points are the ends (an array apiece cost each straight link of a map 64 bytes).
    struct Points
    {
        const QPointF *data = nullptr;
        int count = 0;
        int size() const { return count; }
        bool isEmpty() const { return count == 0; }
        const QPointF &at(int i) const { return data[i]; }
        const QPointF *begin() const { return data; }
        const QPointF *end() const { return data + count; }
        QRectF boundingRect() const;
        QPolygonF toPolygon() const { return QPolygonF(QVector<QPointF>(begin(), end())); }
    };
    Points routePoints() const;
    Points linePoints() const;
    // Whether the title's label items show (they are hidden while the title is empty).
    bool labelShown() const;
    // A straight route taken into arrays of its own, before the ends move without routing it again.
    void keepStraightRoute();
    // Half the width of the line's click band; the rectangle of the handles' polygon.
    int lineHitHalfWidth() const;
    QRectF handlesArea() const;
    // The drawn line, cut at the ideas' outlines, the arrow heads as tip and the point they point away
    // from, and the line's pen: worked out once per change, not in every paint.
    void updateStrokes();
    // The pen paint() draws the line with when it is `pixels` wide on screen.
    const QPen &strokePen(double pixels) const;
    // The route again after an end moved: now, or once when the scene's batch of moves ends.
    void followEnds();

    // The look of the selection handles, read from the map's style when drawn.
    QColor selectedColor() const;
    // Where a stroke drawn for the exposed part `exposed` may lie, and an arrow head's tip for strokes
    // drawn in `strokes`.
    QRectF strokeArea(const QRectF &exposed, double lod) const;
    QRectF arrowHeadArea(const QRectF &strokes) const;
    // Where the highlight of a line cut to the exposed part may end; a null part stays null.
    QRectF highlightArea(const QRectF &exposed) const;
    // Calls f(rect) for the handle on each route point.
    template <typename F> void forEachHandle(F f) const;
    // addToStrokeBatch() for a selected link drawn with `pen`, `pixels` wide on screen.
    bool addSelectedToStrokeBatch(LinkStrokeBatch &batch, const QPen &pen, double pixels);
    // Calls f(line) for each stroke of the drawn line, and f(tip, from) for each arrow head.
    template <typename F> void forEachStroke(F f) const;
    template <typename F> void forEachArrowHead(F f) const;

    // Waiting in the scene's list of links to route when its batch of moves ends.
    bool m_routeDeferred = false;
    bool m_strokesValid = false;
    // The drawn line is the line's one segment, already cut at the ideas' outlines: most links are, and
    // keep no lists of strokes and arrow heads of their own.
    bool m_straightStroke = false;
    bool m_isReference = false;
    // The side of a selection handle, 0 for a link made without a node.
    quint8 m_handleSize = 0;
    // The route and the line are the ends alone; m_route and m_linePolygon stay empty.
    bool m_straightRoute = false;
    // Here, in the room the flags leave before the points.
    int m_subtreeLayout = -1;
    // The start and end points, side by side: a straight route's points.
    QPointF m_ends[2];
    QPointer<CanvasIdeaNode> m_fromItem;
    QPointer<CanvasIdeaNode> m_toItem;
    QGraphicsTextItem *m_labelText = nullptr;
    QGraphicsRectItem *m_labelBackground = nullptr;
    int m_direction = -1;
    int m_arrowStyle = -1;
    int m_lineStyle = -1;
    int m_arrowSize = 10;
    // The points alone, shared with the node's: a list's cached bounds would cost every link 64 bytes.
    QVector<UIUtil::Vec2D> m_bendPoints;
    QPolygonF m_route;
    QPolygonF m_linePolygon;
    QRectF m_hitBounds;
    // The strokes of a drawn line that is not its straight segment, and the arrow heads as tip and the
    // point they point away from; made on use.
    struct BentStrokes
    {
        QVector<QLineF> lines;
        QVector<QPair<QPointF, QPointF>> arrowHeads;
    };
    std::unique_ptr<BentStrokes> m_bentStrokes;
    QPen m_pen;
    // The pen as a one-pixel hairline, for lines barely wider on screen.
    QPen m_hairlinePen;
};

} // namespace Velto::MMView
