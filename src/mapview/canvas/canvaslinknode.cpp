#include "mapview/canvas/canvaslinknode.h"

#include "document/core/node.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/ideamapstyle.h"
#include "foundation/geometry/vec2d.h"
#include "foundation/gui/bandpainting.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasideanode.h"
#include "mapview/canvas/canvasif.h"
#include "mapview/canvas/canvasstateroot.h"
#include "mapview/canvas/overlappedwalk.h"
#include "widgets/animation/variantanimation.h"

#include <QEasingCurve>
#include <QGraphicsRectItem>
#include <QGraphicsTextItem>
#include <QMatrix>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QStyleOptionGraphicsItem>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace Velto::MMView {

using Document::LinkNode;

namespace {

constexpr int LinkNodeFlowchart = 2;
constexpr int LinkNodeCurve = 1;
constexpr double LinkNodeSmoothedLinePixels = 1.0;
// Solid lines up to this width on screen are drawn as smoothed one-pixel hairlines: the painter draws those
// several times faster than a smoothed wide line, and the difference is hard to see. While the zoom
// moves, lines under two pixels are too: they are most of the cost of those frames.
constexpr double LinkNodeHairlinePixels = 1.5;
constexpr double LinkNodeZoomMovingHairlinePixels = 2.0;
constexpr double LinkNodeSmallestArrowPixels = 3.0;

bool linkNodeFinite(const QPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

template <typename Points> bool linkNodeAllFinite(const Points &points)
{
    return std::all_of(points.begin(), points.end(), linkNodeFinite);
}

bool linkNodeIsSimpleList(int layout)
{
    return layout == 5 || layout == 6 || layout == 7;
}

// Whether the segment touches the rectangle: neither both ends beyond one of its sides, nor all four
// corners on one side of the segment's line.
bool linkNodeSegmentMeetsRect(const QLineF &line, const QRectF &rect)
{
    const QPointF a = line.p1();
    const QPointF b = line.p2();
    if ((a.x() < rect.left() && b.x() < rect.left()) || (a.x() > rect.right() && b.x() > rect.right())
        || (a.y() < rect.top() && b.y() < rect.top()) || (a.y() > rect.bottom() && b.y() > rect.bottom()))
        return false;
    const QPointF d = b - a;
    const auto side = [&](const QPointF &p) {
        const double cross = d.x() * (p.y() - a.y()) - d.y() * (p.x() - a.x());
        return cross > 0 ? 1 : cross < 0 ? -1 : 0;
    };
    const int s1 = side(rect.topLeft());
    return s1 == 0 || side(rect.topRight()) != s1 || side(rect.bottomLeft()) != s1
        || side(rect.bottomRight()) != s1;
}

// A selected link is drawn over in the inverse colour, dotted: dots one pen width long, gaps two.
constexpr double LinkNodeHighlightPeriod = 3.0;
// Past this many dashes to a line the painter draws it solid.
constexpr double LinkNodeDashRepetitionLimit = 10000;
// A selected line is cut where an idea hides this much of it or more, in pixels.
constexpr double LinkNodeShortestHiddenPixels = 32.0;
// About as many items of a paint order as a selected line across the window costs to draw whole, in
// the time it takes to ask each for what it covers.
constexpr int LinkNodeCoverItemsPerStroke = 100;

QPen linkNodeHighlightPen(const QColor &line, int width, bool dotted)
{
    const QColor inverse(255 - line.red(), 255 - line.green(), 255 - line.blue(), 255);
    return dotted ? QPen(QBrush(inverse), width, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin)
                  : QPen(QBrush(inverse), 0);
}

// The part of `line` inside `rect` as fractions of the line (Liang-Barsky); false when it misses.
bool linkNodeClip(const QLineF &line, const QRectF &rect, double *from, double *to)
{
    double a = 0;
    double b = 1;
    const QPointF d = line.p2() - line.p1();
    const auto cut = [&a, &b](double p, double q) {
        if (p == 0)
            return q >= 0;
        const double r = q / p;
        if (p < 0) {
            if (r > b)
                return false;
            a = std::max(a, r);
        } else {
            if (r < a)
                return false;
            b = std::min(b, r);
        }
        return true;
    };
    if (!cut(-d.x(), line.x1() - rect.left()) || !cut(d.x(), rect.right() - line.x1())
        || !cut(-d.y(), line.y1() - rect.top()) || !cut(d.y(), rect.bottom() - line.y1()) || a > b)
        return false;
    *from = a;
    *to = b;
    return true;
}

// The stretch of the line between the two fractions of it, its own ends where they are whole.
QLineF linkNodeStretch(const QLineF &line, double from, double to)
{
    return QLineF(from > 0 ? line.pointAt(from) : line.p1(), to < 1 ? line.pointAt(to) : line.p2());
}

// The part of a dashed straight line (a selected link's dotted highlight) that reaches `area`, begun a
// whole number of dash periods from the line's start, so that its dashes fall where those of the whole
// line do; false when none does. Left whole, a line far longer than the window makes the painter work out
// every dash along it, and past some ten thousand dashes Qt gives up and draws it faintly solid.
bool linkNodeDashedPart(const QLineF &line, const QRectF &area, double period, QLineF *part)
{
    const double length = line.length();
    if (area.isNull() || (area.contains(line.p1()) && area.contains(line.p2())) || !(length > 0)) {
        *part = line;
        return true;
    }
    double from = 0;
    double to = 1;
    if (!linkNodeClip(line, area, &from, &to))
        return false;
    *part = linkNodeStretch(line, std::floor(from * length / period) * period / length, to);
    return true;
}

struct LinkNodePens
{
    QPen pen;
    QPen hairline;
};

// Links of one look share their pens: a large map holds tens of thousands of links in a few looks, and
// pens of its own cost each link four allocations. The last few looks are kept; a map of more looks than
// that makes pens anew, as each link did before.
const LinkNodePens &linkNodePens(const QColor &color, int width, Qt::PenStyle style)
{
    constexpr int kept = 32;
    static QVector<LinkNodePens> looks;
    static int next = 0;
    for (const LinkNodePens &look : qAsConst(looks)) {
        if (look.pen.width() == width && look.pen.style() == style && look.pen.color() == color)
            return look;
    }
    LinkNodePens look;
    look.pen = QPen(QBrush(color, Qt::SolidPattern), width, style, Qt::SquareCap, Qt::BevelJoin);
    look.hairline = look.pen;
    look.hairline.setCosmetic(true);
    look.hairline.setWidth(1);
    if (looks.size() < kept) {
        looks.append(look);
        return looks.last();
    }
    looks[next] = look;
    const int at = next;
    next = (next + 1) % kept;
    return looks.at(at);
}

// The corners of the band round a line that takes a click, each with its place in the band's polygon:
// a square round a lone point, else four corners per segment, one side's going out and the other's
// coming back. w is the band's half width.
template <typename Points, typename Put> void linkNodeLineHitPoints(const Points &line, int w, Put put)
{
    const int n = line.size();
    if (n == 0)
        return;
    if (n < 2) {
        const QPoint p = line.at(0).toPoint();
        const QRectF square(p.x() - w, p.y() - w, 2 * w, 2 * w);
        put(0, square.topLeft());
        put(1, square.topRight());
        put(2, square.bottomRight());
        put(3, square.bottomLeft());
        return;
    }
    int c = 4 * (n - 1) - 2;
    for (int i = 0; i < n - 1; ++i, c -= 2) {
        const QPointF P(std::trunc(line.at(i).x()), std::trunc(line.at(i).y()));
        const QPointF Q(std::trunc(line.at(i + 1).x()), std::trunc(line.at(i + 1).y()));
        const double sx = P.x() >= Q.x() ? w : -w;
        const double sy = P.y() >= Q.y() ? w : -w;
        // Whole numbers held as doubles: a map spread far apart has distances past the range of int.
        const double dx = std::abs(P.x() - Q.x());
        const double dy = std::abs(P.y() - Q.y());
        const bool diagonal = dx != 0 && dy != 0 && std::floor(2 * std::max(dx, dy) / std::min(dx, dy)) <= 2;
        if (diagonal && sx == sy) {
            put(2 * i, QPointF(P.x(), P.y() + sy));
            put(2 * i + 1, QPointF(Q.x() - sx, Q.y()));
            put(c, QPointF(Q.x(), Q.y() - sy));
            put(c + 1, QPointF(P.x() + sx, P.y()));
        } else if (diagonal) {
            put(2 * i, QPointF(P.x() + sx, P.y()));
            put(2 * i + 1, QPointF(Q.x(), Q.y() - sy));
            put(c, QPointF(Q.x() - sx, Q.y()));
            put(c + 1, QPointF(P.x(), P.y() + sy));
        } else if (dy < dx) {
            put(2 * i, QPointF(P.x() + sx, P.y() + sy));
            put(2 * i + 1, QPointF(Q.x() - sx, Q.y() + sy));
            put(c, QPointF(Q.x() - sx, Q.y() - sy));
            put(c + 1, QPointF(P.x() + sx, P.y() - sy));
        } else {
            put(2 * i, QPointF(P.x() + sx, P.y() + sy));
            put(2 * i + 1, QPointF(Q.x() + sx, Q.y() - sy));
            put(c, QPointF(Q.x() - sx, Q.y() - sy));
            put(c + 1, QPointF(P.x() - sx, P.y() + sy));
        }
    }
}

// The bounding rectangle of points, as a polygon of them has it, without making the polygon: every
// glide step finds the bounds of every link again.
struct LinkNodeBounds
{
    bool any = false;
    double minX = 0;
    double maxX = 0;
    double minY = 0;
    double maxY = 0;

    void add(const QPointF &p)
    {
        if (!any) {
            any = true;
            minX = maxX = p.x();
            minY = maxY = p.y();
            return;
        }
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    QRectF rect() const { return any ? QRectF(minX, minY, maxX - minX, maxY - minY) : QRectF(0, 0, 0, 0); }
};

} // namespace

CanvasLinkNode::CanvasLinkNode(CanvasIF *canvas, LinkNode *link, QGraphicsItem *parent)
    : CanvasItem(canvas, link, parent)
{
    setFades(500, QEasingCurve::InOutQuad, 100, QEasingCurve::InOutQuad);
    // The part of the item to repaint comes with each paint: a long link whose bounds reach into the
    // repainted part often has no stroke there.
    setFlag(QGraphicsItem::ItemUsesExtendedStyleOption, true);
    if (LinkNode *n = this->link()) {
        m_direction = n->direction();
        m_arrowStyle = n->arrowStyle();
        m_bendPoints = n->points().points();
        m_isReference = n->isReference();
        m_lineStyle = n->lineStyle();
        m_subtreeLayout = n->subtreeLayout();
        if (Document::DocumentSettings *settings = n->documentSettings()) {
            if (Document::IdeaMapStyle *style = settings->ideaMapStyle())
                m_arrowSize = style->defaultLinkArrowSize();
        }
        m_handleSize = 10;
        refresh();
    }
    connectToNode();
}

CanvasLinkNode::~CanvasLinkNode()
{
    leaveScene();
    disconnectFromNode();
    // Going with all items, the ends go too: an end with thousands of links would search its list
    // once per link.
    if (!deletedWithAllItems()) {
        disconnectEnd(m_fromItem.data());
        disconnectEnd(m_toItem.data());
    }
}

LinkNode *CanvasLinkNode::link() const
{
    // The base holds the node the item was made for.
    return static_cast<LinkNode *>(liveNode());
}

Document::DrawableNode *CanvasLinkNode::node() const
{
    return link();
}

int CanvasLinkNode::linkLayer() const
{
    LinkNode *n = link();
    return n ? n->layer() : -1;
}

bool CanvasLinkNode::isOwnLayer(int layer) const
{
    return link() && layer == linkLayer();
}

// Ends.

void CanvasLinkNode::connectEnd(CanvasIdeaNode *item, bool first)
{
    if (item)
        item->addLinkEnd(this, first);
}

void CanvasLinkNode::disconnectEnd(CanvasIdeaNode *item)
{
    if (item)
        item->removeLinkEnd(this);
}

void CanvasLinkNode::setEndItems(CanvasIdeaNode *from, CanvasIdeaNode *to, bool rebuildRoute)
{
    beginChange();
    // The same ends again (the canvas's refresh) keep their connections.
    if (from != m_fromItem.data() || to != m_toItem.data()) {
        disconnectEnd(m_fromItem.data());
        disconnectEnd(m_toItem.data());
        m_fromItem = from;
        m_toItem = to;
        connectEnd(from, true);
        connectEnd(to, false);
        if (auto *map = qobject_cast<Canvas *>(scene()))
            map->dropBatchMovePlan();
    }
    updateEnds(rebuildRoute);
    endChange();
}

void CanvasLinkNode::updateEnds(bool rebuildRoute)
{
    // A route left as it is keeps the points it had.
    if (!rebuildRoute)
        keepStraightRoute();
    CanvasIdeaNode *from = m_fromItem.data();
    CanvasIdeaNode *to = m_toItem.data();
    if (from && to) {
        const QPointF fromCentre = m_ends[0] = from->pos();
        const QPointF toCentre = m_ends[1] = to->pos();
        QPointF crossing;
        if (from->outlineIntersection(toCentre, fromCentre, &crossing))
            m_ends[0] = crossing;
        if (to->outlineIntersection(fromCentre, toCentre, &crossing))
            m_ends[1] = crossing;
        // Just below both ends where they rest: a selected end stands above everything, and a link
        // kept above the ideas it crosses until its ends are let go would be drawn over them. It rises
        // with them too: a link left below its ends after the map was tilted and flattened again
        // stands apart from the map's shelves, at the top of the scene, where every change of any item
        // visits it.
        const double belowEnds = std::min(from->restingZ(), to->restingZ()) - BelowEnds;
        if (zValue() != belowEnds)
            setZValue(belowEnds);
    } else {
        // A bent route is not routed again without both ends: it keeps the points it had.
        keepStraightRoute();
        m_ends[0] = m_ends[1] = QPointF();
    }
    if (!rebuildRoute)
        return;
    updateRoute();
    // The line's polygon brings its hit area along: a glide step re-routes every link of the map.
    if (link())
        rebuildLinePolygon();
    else
        updateHitArea();
    if (!title().isEmpty()) {
        beginChange();
        refresh();
        if (m_labelText && m_labelBackground && isVisible() && !isCollapsedHidden()) {
            m_labelText->setVisible(true);
            m_labelBackground->setVisible(true);
        }
        endChange();
    }
}

// Route.

void CanvasLinkNode::updateRoute()
{
    CanvasIdeaNode *from = m_fromItem.data();
    CanvasIdeaNode *to = m_toItem.data();
    if (m_lineStyle == LinkNodeFlowchart) {
        flowchartRoute(m_subtreeLayout == 3 || m_subtreeLayout == 4 || m_subtreeLayout == 8);
        return;
    }
    if (m_bendPoints.isEmpty()) {
        setStraightRoute();
        return;
    }
    if (!from || !to)
        return;
    CanvasStateRoot *state = root();
    const QPointF e1 = state ? state->unprojectPoint(from->pos()) : from->pos();
    const QPointF e2 = state ? state->unprojectPoint(to->pos()) : to->pos();
    const QPointF delta = e2 - e1;
    const double d = std::hypot(delta.x(), delta.y());
    const double theta = std::atan2(delta.x(), delta.y()) * 57.29577951471995;
    QMatrix rotation;
    rotation.rotate(-theta);
    QPolygonF route;
    route.reserve(m_bendPoints.size());
    for (const UIUtil::Vec2D &bend : qAsConst(m_bendPoints)) {
        const QPointF p = rotation.map(QPointF(bend.x * d, bend.y * d)) + e1;
        route.append(state ? state->project(p.x(), p.y()) : p);
    }
    // The line keeps its points until it is made again from the route.
    keepStraightRoute();
    m_route = route;
}

void CanvasLinkNode::flowchartRoute(bool horizontal)
{
    CanvasIdeaNode *from = m_fromItem.data();
    CanvasIdeaNode *to = m_toItem.data();
    if (!from || !to)
        return;
    CanvasStateRoot *state = root();
    const QPointF e1 = state ? state->unprojectPoint(from->pos()) : from->pos();
    const QPointF e2 = state ? state->unprojectPoint(to->pos()) : to->pos();
    QPolygonF points;
    if (horizontal) {
        const double f = e1.x();
        const double t = e2.x();
        const double wf = from->shapeWidth();
        const double wt = to->shapeWidth();
        const double a = f > t ? f - wf / 2 : f + wf / 2;
        const double b = f > t ? t + wt / 2 : t - wt / 2;
        const double m = (a + b) / 2;
        points = QPolygonF(QVector<QPointF> { e1, QPointF(m, e1.y()), QPointF(m, e2.y()), e2 });
    } else {
        const double f = e1.y();
        const double t = e2.y();
        const double hf = from->shapeHeight();
        const double ht = to->shapeHeight();
        const double a = f > t ? f - hf / 2 : f + hf / 2;
        const double b = f > t ? t + ht / 2 : t - ht / 2;
        const double m = (a + b) / 2;
        points = QPolygonF(QVector<QPointF> { e1, QPointF(e1.x(), m), QPointF(e2.x(), m), e2 });
    }
    if (state) {
        for (QPointF &p : points)
            p = state->project(p.x(), p.y());
    }
    // The line keeps its points until it is made again from the route.
    keepStraightRoute();
    m_route = points;
}

void CanvasLinkNode::setStraightRoute()
{
    // No arrays: a glide step routes every link of the map, and most links of a map are straight.
    m_route = QPolygonF();
    m_linePolygon = QPolygonF();
    m_straightRoute = true;
}

void CanvasLinkNode::keepStraightRoute()
{
    if (!m_straightRoute)
        return;
    m_route = routePoints().toPolygon();
    m_linePolygon = m_route;
    m_straightRoute = false;
}

CanvasLinkNode::Points CanvasLinkNode::routePoints() const
{
    return m_straightRoute ? Points { m_ends, 2 } : Points { m_route.constData(), int(m_route.size()) };
}

CanvasLinkNode::Points CanvasLinkNode::linePoints() const
{
    return m_straightRoute ? Points { m_ends, 2 }
                           : Points { m_linePolygon.constData(), int(m_linePolygon.size()) };
}

QRectF CanvasLinkNode::Points::boundingRect() const
{
    // As QPolygonF::boundingRect() finds it.
    if (isEmpty())
        return QRectF(0, 0, 0, 0);
    double minX = data[0].x();
    double maxX = minX;
    double minY = data[0].y();
    double maxY = minY;
    for (int i = 1; i < count; ++i) {
        const QPointF &p = data[i];
        if (p.x() < minX)
            minX = p.x();
        else if (p.x() > maxX)
            maxX = p.x();
        if (p.y() < minY)
            minY = p.y();
        else if (p.y() > maxY)
            maxY = p.y();
    }
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

QPolygonF CanvasLinkNode::curveControlPoints(const QPolygonF &route)
{
    QPolygonF points = route;
    const int n = points.size();
    if (n < 3 || (n - 1) % 3 == 0)
        return points;
    const int k = 3 - (n - 1) % 3;
    const QPointF p = points.at(n - 2);
    const QPointF q = points.at(n - 1);
    const QPointF s = (q - p) / (k + 1);
    points[n - 1] = p + s;
    for (int i = 2; i <= k + 1; ++i)
        points.append(p + s * i);
    return points;
}

void CanvasLinkNode::updateLinePolygon()
{
    if (link())
        rebuildLinePolygon();
}

void CanvasLinkNode::rebuildLinePolygon()
{
    beginChange();
    // A route point that is not a number would poison the whole line: draw it straight instead.
    if (!linkNodeAllFinite(routePoints()))
        setStraightRoute();
    if (m_straightRoute) {
        m_linePolygon = QPolygonF();
    } else if (m_lineStyle == LinkNodeCurve && m_route.size() >= 3) {
        const QPolygonF points = curveControlPoints(m_route);
        QPainterPath path(points.at(0));
        for (int i = 1; i + 2 < points.size(); i += 3)
            path.cubicTo(points.at(i), points.at(i + 1), points.at(i + 2));
        QPolygonF flat = path.toFillPolygon(QTransform());
        if (!flat.isEmpty())
            flat.removeLast();
        m_linePolygon = flat;
    } else {
        m_linePolygon = m_route;
    }
    updateHitArea();
    endChange();
}

void CanvasLinkNode::updateHitArea()
{
    // Asked for every item in every paint: worked out here, once per change. The bounds hold the
    // handles whether the link is selected or not, so that (de)selecting it changes no geometry: a
    // geometry change takes the item out of the scene's index and puts it back, which made selecting
    // a whole map cost as much again as the selection itself. They are those of the two polygons,
    // found without making either.
    LinkNodeBounds line;
    const Points polygon = linePoints();
    linkNodeLineHitPoints(polygon, lineHitHalfWidth(), [&line](int, const QPointF &p) { line.add(p); });
    LinkNodeBounds handles;
    if (!polygon.isEmpty()) {
        const QRectF area = handlesArea();
        for (const QPointF &corner :
            { area.topLeft(), area.topRight(), area.bottomRight(), area.bottomLeft() })
            handles.add(corner);
    }
    m_hitBounds = line.rect().united(handles.rect());
}

QPolygonF CanvasLinkNode::hitPolygon() const
{
    return isSelected() ? handlesHitPolygon() : lineHitPolygon();
}

int CanvasLinkNode::lineHitHalfWidth() const
{
    int a = 2 * lineWidth();
    if (m_direction != 0)
        a += m_arrowSize;
    return (4 * a) / 3 + 2;
}

QPolygonF CanvasLinkNode::lineHitPolygon() const
{
    const Points polygon = linePoints();
    const int n = polygon.size();
    if (n == 0)
        return QPolygonF();
    QPolygonF hit(n < 2 ? 4 : 4 * (n - 1));
    linkNodeLineHitPoints(polygon, lineHitHalfWidth(), [&hit](int i, const QPointF &p) { hit[i] = p; });
    return hit;
}

QRectF CanvasLinkNode::handlesArea() const
{
    QRectF area = linePoints().boundingRect();
    const int half = int((m_handleSize + 0.5) * 0.5);
    for (const QPointF &p : routePoints())
        area = area.united(QRectF(p.x() - half, p.y() - half, m_handleSize, m_handleSize));
    area.setWidth(area.width() + 2);
    area.setHeight(area.height() + 2);
    return area;
}

QPolygonF CanvasLinkNode::handlesHitPolygon() const
{
    if (linePoints().isEmpty())
        return QPolygonF();
    const QRectF area = handlesArea();
    return QPolygonF(
        QVector<QPointF> { area.topLeft(), area.topRight(), area.bottomRight(), area.bottomLeft() });
}

QRectF CanvasLinkNode::boundingRect() const
{
    // A link that covers nothing yet (before its ends are placed) answers an empty rectangle, not the
    // null one: the scene takes an update of the null rectangle, which each change of the item asks
    // for, as one of the whole map, and every new link repainted the whole window.
    return m_hitBounds.isNull() ? QRectF(0, 0, 0, -1) : m_hitBounds;
}

QPainterPath CanvasLinkNode::shape() const
{
    QPainterPath path;
    const Points polygon = linePoints();
    if (polygon.isEmpty())
        return path;
    path.moveTo(polygon.at(0));
    for (int i = 1; i < polygon.size(); ++i)
        path.lineTo(polygon.at(i));
    QPainterPathStroker stroker;
    const double width = 2.0 * lineWidth();
    stroker.setWidth(width > 0 ? width : 0.00000001);
    return stroker.createStroke(path).united(path);
}

// Label.

QPoint CanvasLinkNode::labelPosition() const
{
    QPointF p;
    const Points line = linePoints();
    const int n = line.size();
    if (n != 2 && n < 3) {
        p = (m_ends[0] + m_ends[1]) / 2;
    } else if (m_subtreeLayout != 0) {
        p = n == 2 ? (m_ends[0] + m_ends[1]) / 2 : (line.at(1) + line.at(2)) / 2;
    } else if (n == 2) {
        p = (m_ends[0] + m_ends[1]) / 2;
    } else {
        double total = 0;
        for (int i = 1; i < n; ++i)
            total += QLineF(line.at(i - 1), line.at(i)).length();
        double t = 0;
        p = line.at(n - 1);
        for (int i = 1; i < n; ++i) {
            const QPointF a = line.at(i - 1);
            const QPointF b = line.at(i);
            const double length = QLineF(a, b).length();
            t += length;
            if (t >= total / 2) {
                p = length > 0 ? b + (a - b) * ((t - total / 2) / length) : b;
                break;
            }
        }
    }
    return QPoint(int(std::trunc(p.x())), int(std::trunc(p.y())));
}

void CanvasLinkNode::refresh()
{
    if (title().isEmpty() || !isVisible() || isCollapsedHidden()) {
        if (m_labelText)
            m_labelText->setVisible(false);
        if (m_labelBackground)
            m_labelBackground->setVisible(false);
        return;
    }
    if (!m_labelText)
        m_labelText = new QGraphicsTextItem(this);
    m_labelText->setFont(font());
    m_labelText->setDefaultTextColor(textColor());
    if (m_labelText->toPlainText() != title())
        m_labelText->setPlainText(title());
    if (!m_labelBackground)
        m_labelBackground = new QGraphicsRectItem(this);
    m_labelBackground->setPen(Qt::NoPen);
    QBrush brush(CanvasItem::fillColor());
    const int style = fillStyle();
    if (style >= 0 && style <= 14)
        brush.setStyle(style == 14 ? Qt::NoBrush : static_cast<Qt::BrushStyle>(style + 1));
    m_labelBackground->setBrush(brush);
    m_labelBackground->setRect(m_labelText->boundingRect().adjusted(-4, 0, 4, 0));
    m_labelBackground->setZValue(zValue() + 0.00004);
    m_labelText->setZValue(zValue() + 0.00005);
}

// Arrow heads.

void CanvasLinkNode::drawArrowHead(
    QPainter *painter, const QPointF &tip, const QPointF &from, int size, int style, const QColor &color)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    QPen pen = painter->pen();
    pen.setStyle(Qt::SolidLine);
    painter->setPen(pen);
    const QPointF delta = tip - from;
    const double length = std::hypot(delta.x(), delta.y());
    if (length == 0 || !std::isfinite(length)) {
        painter->restore();
        return;
    }
    const QPointF u = delta / length;
    const QPointF c = tip - size * u;
    const int h = size / 2;
    const QPointF w1(int(c.x() + h * u.y()), int(c.y() - h * u.x()));
    const QPointF w2(int(c.x() - h * u.y()), int(c.y() + h * u.x()));
    switch (style) {
    case 1:
        painter->drawLine(tip, w1);
        painter->drawLine(tip, w2);
        break;
    case 2: {
        painter->setBrush(QBrush(color, Qt::SolidPattern));
        const QPointF notch = tip - h * u;
        painter->drawPolygon(QPolygonF(QVector<QPointF> { tip, w1, notch, w2 }));
        break;
    }
    case 3:
        painter->setBrush(QBrush(color, Qt::SolidPattern));
        painter->drawPolygon(QPolygonF(QVector<QPointF> { tip, w1, w2 }));
        break;
    default:
        break;
    }
    painter->restore();
}

void CanvasLinkNode::endChange()
{
    m_strokesValid = false;
    CanvasItem::endChange();
}

QColor CanvasLinkNode::selectedColor() const
{
    LinkNode *n = link();
    Document::DocumentSettings *settings = n ? n->documentSettings() : nullptr;
    Document::IdeaMapStyle *style = settings ? settings->ideaMapStyle() : nullptr;
    return style ? style->selectedItemColor() : QColor(Qt::black);
}

template <typename F> void CanvasLinkNode::forEachStroke(F f) const
{
    if (m_bentStrokes) {
        for (const QLineF &line : qAsConst(m_bentStrokes->lines))
            f(line);
    } else if (m_straightStroke && linePoints().size() == 2) {
        const Points line = linePoints();
        f(QLineF(line.at(0), line.at(1)));
    }
}

template <typename F> void CanvasLinkNode::forEachArrowHead(F f) const
{
    if (m_bentStrokes) {
        for (const QPair<QPointF, QPointF> &head : qAsConst(m_bentStrokes->arrowHeads))
            f(head.first, head.second);
    } else if (m_straightStroke && linePoints().size() == 2) {
        const Points line = linePoints();
        if (m_direction == 1 || m_direction == 3)
            f(line.at(0), line.at(1));
        if (m_direction == 2 || m_direction == 3)
            f(line.at(1), line.at(0));
    }
}

template <typename F> void CanvasLinkNode::forEachHandle(F f) const
{
    const int side = int(m_handleSize);
    const int half = int((m_handleSize + 0.5) * 0.5);
    for (const QPointF &p : routePoints())
        f(QRect(int(p.x()) - half, int(p.y()) - half, side, side));
}

void CanvasLinkNode::updateStrokes()
{
    m_straightStroke = false;
    m_strokesValid = true;
    // A glide step repaints every link: the pens are made anew only when what they show changes.
    const QColor color = lineColor();
    const int width = lineWidth();
    const Qt::PenStyle style = m_isReference ? Qt::DotLine : Qt::SolidLine;
    if (m_pen.color() != color || m_pen.width() != width || m_pen.style() != style || !m_pen.isSolid()) {
        const LinkNodePens &pens = linkNodePens(color, width, style);
        m_pen = pens.pen;
        m_hairlinePen = pens.hairline;
    }
    const bool atFirst = m_direction == 1 || m_direction == 3;
    const bool atSecond = m_direction == 2 || m_direction == 3;
    const Points line = linePoints();
    const int n = line.size();
    if (n == 2 && line.at(0) == m_ends[0] && line.at(1) == m_ends[1]) {
        // A straight line between the ends was cut at the ideas' outlines when it was routed: cut
        // again, it would end where it ends now.
        m_bentStrokes.reset();
        m_straightStroke = true;
        return;
    }
    if (n < 2) {
        m_bentStrokes.reset();
        return;
    }
    if (!m_bentStrokes)
        m_bentStrokes = std::make_unique<BentStrokes>();
    // Emptied keeping their room: a glide works the strokes out again in every step.
    QVector<QLineF> &strokes = m_bentStrokes->lines;
    QVector<QPair<QPointF, QPointF>> &arrowHeads = m_bentStrokes->arrowHeads;
    strokes.resize(0);
    arrowHeads.resize(0);
    CanvasIdeaNode *from = m_fromItem.data();
    CanvasIdeaNode *to = m_toItem.data();
    QPointF x;
    if (linkNodeIsSimpleList(m_subtreeLayout) && n > 2) {
        // Only the part of a list link beside the list is drawn.
        const QPointF p1 = line.at(1);
        const QPointF p2 = line.at(2);
        strokes.append(QLineF(p1, p2));
        if (atFirst && from)
            arrowHeads.append({ from->outlineIntersection(p2, p1, &x) ? x : p1, p2 });
        if (atSecond && to)
            arrowHeads.append({ to->outlineIntersection(p1, p2, &x) ? x : p2, p1 });
        return;
    }
    bool foundFirst = false;
    bool foundSecond = false;
    for (int i = 0; i + 1 < n; ++i) {
        QPointF a = line.at(i);
        QPointF b = line.at(i + 1);
        if (!foundFirst && from && from->outlineIntersection(b, a, &x)) {
            foundFirst = true;
            if (atFirst)
                arrowHeads.append({ x, b });
            a = x;
        }
        if (!foundSecond && to && to->outlineIntersection(a, b, &x)) {
            foundSecond = true;
            if (atSecond)
                arrowHeads.append({ x, a });
            b = x;
        }
        strokes.append(QLineF(a, b));
    }
    if (n >= 2) {
        if (!foundFirst && atFirst)
            arrowHeads.append({ line.at(0), line.at(1) });
        if (!foundSecond && atSecond)
            arrowHeads.append({ line.at(n - 1), line.at(n - 2) });
    }
}

void CanvasLinkNode::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    LinkNode *n = link();
    if (!n || !n->isVisible(currentLayer()) || isCollapsedHidden() || opacity() < 0.5)
        return;
    const double lod = QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter->worldTransform());
    const double pixels = lod * lineWidth();
    // The view does not save the painter around each item: the smoothing is put back below.
    const bool smoothed = painter->testRenderHint(QPainter::Antialiasing);
    // Far out, smoothing lines a pixel or less wide and arrow heads too small to see cost most of a frame.
    painter->setRenderHint(QPainter::Antialiasing, pixels > LinkNodeSmoothedLinePixels);
    painter->setOpacity(opacity());
    if (!m_strokesValid)
        updateStrokes();
    painter->setPen(strokePen(pixels));
    painter->setBrush(Qt::NoBrush);
    // Strokes and heads that miss the repainted part are not handed to the painter at all.
    QRectF exposed = option ? option->exposedRect : QRectF();
    if (!exposed.isNull())
        exposed = strokeArea(exposed, lod);
    const auto shown = [&exposed](const QLineF &line) {
        return exposed.isNull() || linkNodeSegmentMeetsRect(line, exposed);
    };
    if (m_bentStrokes && std::all_of(m_bentStrokes->lines.cbegin(), m_bentStrokes->lines.cend(), shown)) {
        painter->drawLines(m_bentStrokes->lines);
    } else {
        forEachStroke([&](const QLineF &line) {
            if (shown(line))
                painter->drawLine(line);
        });
    }
    if (m_arrowSize * lod >= LinkNodeSmallestArrowPixels) {
        const QRectF heads = arrowHeadArea(exposed);
        forEachArrowHead([&](const QPointF &tip, const QPointF &from) {
            if (exposed.isNull() || heads.contains(tip))
                drawArrowHead(painter, tip, from, m_arrowSize, m_arrowStyle, lineColor());
        });
    }

    if (!title().isEmpty() && m_labelText && m_labelBackground) {
        const QPoint at = labelPosition();
        const QRectF textRect = m_labelText->boundingRect();
        const int w = int(std::round(textRect.width()));
        const int h = int(std::round(textRect.height()));
        m_labelBackground->setPos(at.x() - w / 2 - 4, at.y() - h / 2);
        m_labelText->setPos(at.x() - w / 2, at.y() - h / 2);
        m_labelBackground->setVisible(true);
        m_labelText->setVisible(true);
    }

    if (isSelected() && !paintsBareMap()) {
        // Far out the dots would be smaller than a pixel: the line is drawn solid in the inverse colour,
        // which looks the same and spares working out the dash pattern of thousands of selected links.
        const bool dotted = pixels > LinkNodeSmoothedLinePixels;
        painter->setPen(linkNodeHighlightPen(lineColor(), lineWidth(), dotted));
        const Points line = linePoints();
        if (dotted && line.size() == 2) {
            QLineF part;
            if (linkNodeDashedPart(QLineF(line.at(0), line.at(1)), highlightArea(exposed),
                    LinkNodeHighlightPeriod * lineWidth(), &part))
                painter->drawLine(part);
        } else {
            painter->drawPolyline(line.data, line.size());
        }
        // Handles smaller than a pixel show nothing but cost a rectangle each.
        if (m_handleSize * lod < 1.0) {
            painter->setRenderHint(QPainter::Antialiasing, smoothed);
            return;
        }
        painter->setPen(QPen(QBrush(Qt::black), 1));
        painter->setBrush(QBrush(selectedColor(), Qt::SolidPattern));
        forEachHandle([painter](const QRect &handle) { painter->drawRect(handle); });
    }
    painter->setRenderHint(QPainter::Antialiasing, smoothed);
}

QRectF CanvasLinkNode::strokeArea(const QRectF &exposed, double lod) const
{
    // The pen's width with its square caps and the smoothing's pixel.
    const double margin = lineWidth() + 2.0 / std::max(lod, 0.001);
    return exposed.adjusted(-margin, -margin, margin, margin);
}

QRectF CanvasLinkNode::arrowHeadArea(const QRectF &strokes) const
{
    // An arrow head reaches no further from its tip than its size and a half.
    const double reach = 1.5 * m_arrowSize;
    return strokes.adjusted(-reach, -reach, reach, reach);
}

bool CanvasLinkNode::labelShown() const
{
    return (m_labelText && m_labelText->isVisible()) || (m_labelBackground && m_labelBackground->isVisible());
}

bool CanvasLinkNode::drawsInto(const QRectF &exposed, double lod)
{
    // A label, a selection and a place of the item's own are left to paint() to judge; so is a link
    // that paint() may not have drawn yet.
    if (labelShown() || !title().isEmpty() || isSelected() || CanvasItemShelves::ownParent(this)
        || sceneTransform().type() != QTransform::TxNone)
        return true;
    if (!m_hitBounds.intersects(exposed))
        return false;
    if (!m_strokesValid)
        updateStrokes();
    // As paint() judges each stroke and head for the part of it exposed.
    const QRectF strokes = strokeArea(exposed & m_hitBounds, lod);
    bool drawn = false;
    forEachStroke([&](const QLineF &line) { drawn = drawn || linkNodeSegmentMeetsRect(line, strokes); });
    if (drawn || m_arrowSize * lod < LinkNodeSmallestArrowPixels)
        return drawn;
    const QRectF heads = arrowHeadArea(strokes);
    forEachArrowHead([&](const QPointF &tip, const QPointF &) { drawn = drawn || heads.contains(tip); });
    return drawn;
}

QRectF CanvasLinkNode::highlightArea(const QRectF &exposed) const
{
    // Room beyond the exposed part for a dot's square cap where the line is cut.
    const double margin = 2.0 * lineWidth();
    return exposed.isNull() ? exposed : exposed.adjusted(-margin, -margin, margin, margin);
}

const QPen &CanvasLinkNode::strokePen(double pixels) const
{
    const bool zoomMoving = root() && root()->isZoomMoving();
    const bool hairline = pixels > LinkNodeSmoothedLinePixels && m_pen.style() == Qt::SolidLine
        && (pixels <= LinkNodeHairlinePixels || (zoomMoving && pixels < LinkNodeZoomMovingHairlinePixels));
    return hairline ? m_hairlinePen : m_pen;
}

bool CanvasLinkNode::addToStrokeBatch(LinkStrokeBatch &batch)
{
    // What the view's walk and paint() skip, with the label items, hidden when the title is empty.
    if (!isVisible())
        return true;
    if (labelShown() || CanvasItemShelves::ownParent(this) || sceneTransform().type() != QTransform::TxNone)
        return false;
    if (!m_hitBounds.intersects(batch.m_exposed))
        return true;
    if (!title().isEmpty())
        return false;
    const double opacity = this->opacity();
    LinkNode *n = link();
    if (opacity < 0.5 || !n || !n->isVisible(currentLayer()) || isCollapsedHidden())
        return true;
    if (opacity != 1.0)
        return false;
    // The pen follows the look here.
    if (!m_strokesValid)
        updateStrokes();
    if (m_pen.style() != Qt::SolidLine)
        return false;
    const double lod = batch.m_lod;
    if (m_arrowSize * lod >= LinkNodeSmallestArrowPixels) {
        // As paint() draws only the heads that reach the exposed part: the links of an idea with
        // thousands of children repainted round it show none of the heads at their far ends.
        const bool anywhere = batch.m_exposed.isNull();
        const QRectF area = anywhere ? QRectF() : arrowHeadArea(strokeArea(batch.m_exposed, lod));
        bool heads = false;
        forEachArrowHead(
            [&](const QPointF &tip, const QPointF &) { heads = heads || anywhere || area.contains(tip); });
        if (heads)
            return false;
    }
    const double pixels = lod * lineWidth();
    const QPen &pen = strokePen(pixels);
    if (isSelected() && !paintsBareMap())
        return addSelectedToStrokeBatch(batch, pen, pixels);
    // Only lines the painter draws one at a time come out the same in one call: thin ones, and wider
    // solid ones with flat or square caps. Others are stroked as an outline of all segments together.
    if (!pen.isCosmetic() && pixels > LinkNodeSmoothedLinePixels && pen.capStyle() > Qt::SquareCap)
        return false;
    if (pen.isCosmetic() && pen.widthF() > 1)
        return false;
    // As paint() leaves out strokes beyond the exposed part with its margin.
    const QRectF exposed = strokeArea(batch.m_exposed & m_hitBounds, lod);
    QVector<QLineF> &lines = batch.lines(pen, pixels > LinkNodeSmoothedLinePixels);
    forEachStroke([&](const QLineF &line) {
        if (linkNodeSegmentMeetsRect(line, exposed))
            lines.append(line);
    });
    return true;
}

bool CanvasLinkNode::addSelectedToStrokeBatch(LinkStrokeBatch &batch, const QPen &pen, double pixels)
{
    // Far out the highlight is a thin solid line, drawn with the link; a bent line's dots run on from one
    // segment to the next.
    const Points line = linePoints();
    if (pixels <= LinkNodeSmoothedLinePixels || line.size() != 2)
        return false;
    const QRectF exposed = strokeArea(batch.m_exposed & m_hitBounds, batch.m_lod);
    batch.highlight(linkNodeHighlightPen(lineColor(), lineWidth(), true), selectedColor());
    if (m_handleSize * batch.m_lod >= 1.0)
        forEachHandle([&batch](const QRect &handle) { batch.addHandle(handle); });
    QLineF part;
    const double period = LinkNodeHighlightPeriod * lineWidth();
    if (!linkNodeDashedPart(QLineF(line.at(0), line.at(1)), highlightArea(exposed), period, &part)
        || !batch.firstOnScreen(part, &batch.m_shownHighlights))
        return true;
    // The line as paint() draws it, over what was gathered before it. A stretch left to see between
    // ideas whose part in the window another link's stretch drawn since the last flush already covers
    // is left out: the links of a pasted parent run side by side from it and, where ideas cut them
    // short near it, many end within a fraction of a pixel of one another.
    batch.flushLines();
    QVector<QLineF> &stretches = batch.selectedLines(pen);
    const double scale = std::sqrt(std::abs(batch.m_view.determinant()));
    const QRectF area = highlightArea(exposed);
    forEachStroke([&](const QLineF &line) {
        if (!linkNodeSegmentMeetsRect(line, exposed))
            return;
        for (const auto &stretch : batch.shownStretches(line, pixels)) {
            const QLineF piece = linkNodeStretch(line, stretch.first, stretch.second);
            double from = 0;
            double to = 1;
            if (!linkNodeClip(piece, area, &from, &to)
                || !batch.firstOnScreen(linkNodeStretch(piece, from, to), &batch.m_shownStretches))
                continue;
            stretches.append(piece);
            batch.m_selectedLengthStroked += piece.length() * scale;
        }
    });
    if (!batch.m_selectedLinesShared)
        batch.flushSelectedLines();
    // Each stretch of dots begins a whole number of dot periods from the part's start, as a dotted line
    // drawn whole has them; a hidden stretch too short to leave out a period is drawn.
    // So are dots that another link's, drawn since the last flush, already show.
    QVarLengthArray<QPair<double, double>, 8> runs;
    const double length = part.length();
    for (const auto &stretch : batch.shownStretches(part, pixels)) {
        double from = stretch.first;
        if (from > 0 && length > 0)
            from = std::floor(from * length / period) * period / length;
        if (!runs.isEmpty() && from <= runs.last().second)
            runs.last().second = stretch.second;
        else
            runs.append(qMakePair(from, stretch.second));
    }
    for (const auto &run : runs) {
        const QLineF shown = linkNodeStretch(part, run.first, run.second);
        if (batch.firstOnScreen(shown, &batch.m_shownDots))
            batch.m_dotRuns.append(shown);
    }
    return true;
}

// The rectangles, in device pixels, that the ideas of a paint order cover with opaque colour, each with
// its place in the order, filed in a grid of cells over the painted part so that a line meets only the
// rectangles near it.
class LinkCover
{
public:
    LinkCover(
        const QVector<CanvasItem *> &order, int from, const QTransform &view, const QRectF &area, double lod)
    {
        if (!area.isValid() || !(area.width() * area.height() < 1e12))
            return;
        m_area = area;
        for (int i = from; i < order.size(); ++i) {
            CanvasItem *item = order.at(i);
            if (item->isLinkItem() || !item->isVisible() || item->opacity() != 1.0)
                continue;
            CanvasIdeaNode *idea = item->toIdeaItem();
            const QTransform scene = item->sceneTransform();
            if (!idea || scene.type() > QTransform::TxTranslate
                || !view.mapRect(item->boundingRect().translated(scene.dx(), scene.dy())).intersects(area))
                continue;
            for (const QRectF &opaque : idea->opaqueRects(lod)) {
                const QRectF shown = view.mapRect(opaque.translated(scene.dx(), scene.dy()));
                // Too small to hide anything past the margins.
                if (opaque.isValid() && shown.width() >= 4 && shown.height() >= 4)
                    m_entries.append({ shown, i });
            }
        }
        if (m_entries.isEmpty())
            return;
        m_cell = std::max(32.0, std::max(area.width(), area.height()) / 128);
        m_columns = int(std::ceil(area.width() / m_cell));
        m_rows = int(std::ceil(area.height() / m_cell));
        m_firsts.fill(0, m_columns * m_rows + 1);
        const auto forCells = [this](const QRectF &rect, const auto &visit) {
            const int c0 = column(rect.left());
            const int c1 = column(rect.right());
            const int r0 = row(rect.top());
            const int r1 = row(rect.bottom());
            for (int r = r0; r <= r1; ++r) {
                for (int c = c0; c <= c1; ++c)
                    visit(r * m_columns + c);
            }
        };
        for (const Entry &entry : qAsConst(m_entries))
            forCells(entry.rect, [this](int cell) { ++m_firsts[cell + 1]; });
        for (int i = 1; i < m_firsts.size(); ++i)
            m_firsts[i] += m_firsts[i - 1];
        m_filed.resize(m_firsts.last());
        QVector<int> next(m_firsts.begin(), m_firsts.end() - 1);
        for (int i = 0; i < m_entries.size(); ++i)
            forCells(m_entries.at(i).rect, [&](int cell) { m_filed[next[cell]++] = i; });
        m_seen.fill(0, m_entries.size());
    }

    // Adds to `hidden` the stretches of `line` (device pixels), as fractions of it, that lie at least
    // `margin` inside the rectangle of an item after `place`.
    void hide(const QLineF &line, int place, double margin, QVector<QPair<double, double>> *hidden)
    {
        double from = 0;
        double to = 0;
        if (m_entries.isEmpty() || !linkNodeClip(line, m_area, &from, &to))
            return;
        if (++m_stamp == 0) {
            m_seen.fill(0);
            m_stamp = 1;
        }
        const QPointF d = line.p2() - line.p1();
        const int r0 = row(line.y1() + from * d.y());
        const int r1 = row(line.y1() + to * d.y());
        for (int r = std::min(r0, r1); r <= std::max(r0, r1); ++r) {
            // The part of the line in this row of cells.
            double a = from;
            double b = to;
            if (d.y() != 0) {
                const double top = (m_area.top() + r * m_cell - line.y1()) / d.y();
                const double bottom = (m_area.top() + (r + 1) * m_cell - line.y1()) / d.y();
                a = std::max(from, std::min(top, bottom));
                b = std::min(to, std::max(top, bottom));
                if (a > b)
                    continue;
            }
            const int c0 = column(line.x1() + a * d.x());
            const int c1 = column(line.x1() + b * d.x());
            for (int c = std::min(c0, c1); c <= std::max(c0, c1); ++c) {
                const int cell = r * m_columns + c;
                for (int k = m_firsts.at(cell); k < m_firsts.at(cell + 1); ++k) {
                    const int i = m_filed.at(k);
                    if (m_seen.at(i) == m_stamp)
                        continue;
                    m_seen[i] = m_stamp;
                    const Entry &entry = m_entries.at(i);
                    const QRectF inside = entry.rect.adjusted(margin, margin, -margin, -margin);
                    double u = 0;
                    double v = 0;
                    if (entry.place > place && inside.isValid() && linkNodeClip(line, inside, &u, &v)
                        && v > u)
                        hidden->append(qMakePair(u, v));
                }
            }
        }
    }

private:
    int column(double x) const
    {
        return std::clamp(int(std::floor((x - m_area.left()) / m_cell)), 0, m_columns - 1);
    }
    int row(double y) const
    {
        return std::clamp(int(std::floor((y - m_area.top()) / m_cell)), 0, m_rows - 1);
    }

    struct Entry
    {
        QRectF rect;
        int place;
    };
    QVector<Entry> m_entries;
    QRectF m_area;
    double m_cell = 32;
    int m_columns = 0;
    int m_rows = 0;
    // The entries of cell i are m_filed[m_firsts[i]] up to m_filed[m_firsts[i + 1]].
    QVector<int> m_firsts;
    QVector<int> m_filed;
    // Which entries the current line met already.
    QVector<int> m_seen;
    int m_stamp = 0;
};

LinkStrokeBatch::LinkStrokeBatch(QPainter *painter, const QTransform &view, const QRectF &exposed)
    : m_painter(painter)
    , m_view(view)
    , m_exposed(exposed)
{
    QPaintEngine *engine = painter->paintEngine();
    // A thin line's width on screen follows the larger scale, the level of detail both: they agree
    // without a shear or a scale that differs between the axes.
    m_enabled = engine && engine->type() == QPaintEngine::Raster && painter->device()
        && painter->device()->devicePixelRatioF() == 1.0 && view.type() <= QTransform::TxScale
        && std::abs(view.m11()) == std::abs(view.m22());
    m_lod = QStyleOptionGraphicsItem::levelOfDetailFromTransform(view);
}

bool LinkStrokeBatch::linksReach(const QVector<CanvasItem *> &items, const QRectF &area, int count)
{
    int reaching = 0;
    for (CanvasItem *item : items) {
        if (!item->isLinkItem() || !item->isVisible())
            continue;
        const QRectF bounds = item->boundingRect();
        if (bounds.intersects(area) && !area.contains(bounds) && ++reaching >= count)
            return true;
    }
    return false;
}

LinkStrokeBatch::~LinkStrokeBatch()
{
    flush();
}

bool LinkStrokeBatch::take(CanvasItem *item, int place)
{
    if (!m_enabled)
        return false;
    CanvasLinkNode *link = item->toLinkItem();
    m_place = place;
    return link && link->addToStrokeBatch(*this);
}

void LinkStrokeBatch::setPaintOrder(const QVector<CanvasItem *> *order)
{
    m_order = order;
    m_cover.reset();
    m_strokesBeforeCover = 0;
}

const QVector<QPair<double, double>> &LinkStrokeBatch::shownStretches(const QLineF &line, double pixels)
{
    m_stretches.resize(0);
    // The rectangles are gathered once the strokes drawn whole so far would have paid for visiting the
    // items: a paint of a whole large map with a few selected links would only lose by it.
    if (!m_order || m_place < 0 || m_place >= m_order->size()
        || (!m_cover && ++m_strokesBeforeCover * LinkNodeCoverItemsPerStroke < m_order->size() - m_place)) {
        m_stretches.append(qMakePair(0.0, 1.0));
        return m_stretches;
    }
    if (!m_cover)
        m_cover
            = std::make_unique<LinkCover>(*m_order, m_place + 1, m_view, m_view.mapRect(m_exposed), m_lod);
    // Room inside each rectangle for the smoothed edges of the idea and of the stroke, and for the
    // square caps where the stroke is cut.
    const double margin = 2.0 + 0.75 * pixels;
    QVector<QPair<double, double>> &hidden = m_hidden;
    hidden.resize(0);
    const QLineF shown = m_view.map(line);
    m_cover->hide(shown, m_place, margin, &hidden);
    std::sort(hidden.begin(), hidden.end());
    // A hidden stretch shorter than this spares fewer pixels than another call costs.
    const double shortest = LinkNodeShortestHiddenPixels / std::max(shown.length(), 1.0);
    double drawn = 0;
    for (int i = 0; i < hidden.size();) {
        const double from = hidden.at(i).first;
        double to = hidden.at(i).second;
        for (++i; i < hidden.size() && hidden.at(i).first <= to; ++i)
            to = std::max(to, hidden.at(i).second);
        if (to - from < shortest)
            continue;
        if (from > drawn)
            m_stretches.append(qMakePair(drawn, from));
        drawn = to;
    }
    if (drawn < 1)
        m_stretches.append(qMakePair(drawn, 1.0));
    return m_stretches;
}

QVector<QLineF> &LinkStrokeBatch::lines(const QPen &pen, bool smoothed)
{
    // Lines after a highlight stack above it.
    if (!m_dotRuns.isEmpty() || (!m_lines.isEmpty() && (smoothed != m_smoothed || pen != m_pen)))
        flush();
    if (m_lines.isEmpty()) {
        m_pen = pen;
        m_smoothed = smoothed;
    }
    return m_lines;
}

void LinkStrokeBatch::highlight(const QPen &pen, const QColor &handles)
{
    if (!m_dotRuns.isEmpty() && (pen != m_highlightPen || handles != m_handleColor))
        flush();
    m_highlightPen = pen;
    m_handleColor = handles;
}

bool LinkStrokeBatch::ShownKeys::insert(quint64 first, quint64 second)
{
    // Kept at most half full, so that probes stay short.
    if ((m_count + 1) * 2 > m_slots.size())
        grow();
    quint64 hash = (first ^ (second * Q_UINT64_C(0x9E3779B97F4A7C15))) * Q_UINT64_C(0xff51afd7ed558ccd);
    hash ^= hash >> 32;
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = size_t(hash) & mask;; slot = (slot + 1) & mask) {
        Slot &held = m_slots[slot];
        if (held.round != m_round) {
            held = { first, second, m_round };
            ++m_count;
            return true;
        }
        if (held.first == first && held.second == second)
            return false;
    }
}

void LinkStrokeBatch::ShownKeys::clear()
{
    if (m_count == 0)
        return;
    m_count = 0;
    // A new round leaves every slot free without touching it.
    if (++m_round == 0) {
        for (Slot &slot : m_slots)
            slot.round = 0;
        m_round = 1;
    }
}

void LinkStrokeBatch::ShownKeys::grow()
{
    std::vector<Slot> old(std::max<size_t>(64, m_slots.size() * 2), Slot { 0, 0, 0 });
    old.swap(m_slots);
    const quint32 round = m_round;
    m_round = 1;
    m_count = 0;
    for (const Slot &slot : old) {
        if (slot.round == round)
            insert(slot.first, slot.second);
    }
}

bool LinkStrokeBatch::firstOnScreen(const QLineF &part, ShownKeys *shown)
{
    // Both ends on the window's grid of quarter pixels, in the order the dots run.
    const QLineF onScreen = m_view.map(part);
    if (!std::isfinite(onScreen.x1() + onScreen.y1() + onScreen.x2() + onScreen.y2()))
        return true;
    const auto at
        = [](double x) { return quint64(quint32(qint32(std::round(std::clamp(x * 4.0, -1e9, 1e9))))); };
    return shown->insert(
        at(onScreen.x1()) << 32 | at(onScreen.y1()), at(onScreen.x2()) << 32 | at(onScreen.y2()));
}

void LinkStrokeBatch::addHandle(const QRect &handle)
{
    // The links of a pasted idea share the handle on its end.
    const auto at = [](int x, int y) { return quint64(quint32(x)) << 32 | quint32(y); };
    if (m_shownHandles.insert(at(handle.x(), handle.y()), at(handle.width(), handle.height())))
        m_handles.append(handle);
}

void LinkStrokeBatch::flushLines()
{
    m_painter->setWorldTransform(m_view);
    m_painter->setOpacity(1.0);
    drawLines(&m_lines, m_pen, m_smoothed);
}

void LinkStrokeBatch::drawLines(QVector<QLineF> *lines, const QPen &pen, bool smoothed)
{
    if (lines->isEmpty())
        return;
    const bool was = m_painter->testRenderHint(QPainter::Antialiasing);
    m_painter->setRenderHint(QPainter::Antialiasing, smoothed);
    m_painter->setPen(pen);
    m_painter->setBrush(Qt::NoBrush);
    // A band steps through every dash of a line it is given, also of those beyond it: a dashed line is
    // given from the dash where it enters the band, which falls where the whole line's does. One with
    // more dashes than the painter works out is left whole, as it is drawn solid.
    double period = 0;
    if (!pen.isCosmetic() && pen.style() != Qt::SolidLine && pen.dashOffset() == 0) {
        for (const double length : pen.dashPattern())
            period += length * pen.widthF();
    }
    if (!UIUtil::drawInBands(
            m_painter, lines->size(), strokeReach(pen), [&](QPainter *band, const QRectF &area) {
                QVector<QLineF> near;
                for (const QLineF &line : qAsConst(*lines)) {
                    if (!UIUtil::lineReachesRows(line, area))
                        continue;
                    QLineF part = line;
                    if (period > 0 && line.length() < LinkNodeDashRepetitionLimit * period
                        && !linkNodeDashedPart(line, area, period, &part))
                        continue;
                    near.append(part);
                }
                band->drawLines(near);
            }))
        m_painter->drawLines(*lines);
    m_painter->setRenderHint(QPainter::Antialiasing, was);
    // Keeps its room for the next lines.
    lines->resize(0);
}

QVector<QLineF> &LinkStrokeBatch::selectedLines(const QPen &pen)
{
    if (!m_selectedLines.isEmpty() && pen != m_selectedPen)
        flushSelectedLines();
    m_selectedPen = pen;
    // Solid lines with flat or square caps the painter rasterises and blends one at a time, so the
    // lines of many links in one call come out as each link's drawn alone, in the same order.
    m_selectedLinesShared = pen.style() == Qt::SolidLine && pen.capStyle() <= Qt::SquareCap;
    return m_selectedLines;
}

void LinkStrokeBatch::flushSelectedLines()
{
    drawLines(&m_selectedLines, m_selectedPen, true);
}

double LinkStrokeBatch::strokeReach(const QPen &pen) const
{
    // Half the width beyond the line, as far for a square cap or a bevel join, and a pixel of smoothing.
    return 1.0 + (pen.isCosmetic() ? std::max(1.0, pen.widthF()) : pen.widthF() * m_lod);
}

void LinkStrokeBatch::flush()
{
    if (m_lines.isEmpty() && m_dotRuns.isEmpty())
        return;
    flushLines();
    // The selected lines under all the dots, as each link's paint() draws its dots over its line.
    flushSelectedLines();
    if (m_dotRuns.isEmpty())
        return;
    // As paint() draws a selected link's highlight and handles: smoothed, the handles over the dots.
    // Drawn as lines, each dot of a run is placed on its own, as paint() places them, so that the runs
    // of all links go in one call.
    drawLines(&m_dotRuns, m_highlightPen, true);
    for (ShownKeys *shown : { &m_shownHighlights, &m_shownStretches, &m_shownDots })
        shown->clear();
    if (!m_handles.isEmpty()) {
        const bool smoothed = m_painter->testRenderHint(QPainter::Antialiasing);
        m_painter->setRenderHint(QPainter::Antialiasing, true);
        m_painter->setPen(QPen(QBrush(Qt::black), 1));
        m_painter->setBrush(QBrush(m_handleColor, Qt::SolidPattern));
        m_painter->drawRects(m_handles);
        m_handles.resize(0);
        m_shownHandles.clear();
        m_painter->setRenderHint(QPainter::Antialiasing, smoothed);
    }
}

// Change handlers.

void CanvasLinkNode::handleNodeStateChanged(int state)
{
    CanvasItem::handleNodeStateChanged(state);
    LinkNode *n = link();
    if (state != Document::Node::Live || !n)
        return;
    const int layer = n->layer();
    const QUuid nodeId = n->id();
    handleDirectionChanged(nodeId, layer, n->direction());
    handleIsReferenceChanged(nodeId, layer, n->isReference());
    handleArrowStyleChanged(nodeId, layer, n->arrowStyle());
    handleLineStyleChanged(nodeId, layer, n->lineStyle());
    handlePointsChanged(nodeId, layer);
    handleSubtreeLayoutChanged(nodeId, layer, n->subtreeLayout());
}

void CanvasLinkNode::handleDirectionChanged(const QUuid &, int layer, int direction)
{
    if (!isOwnLayer(layer))
        return;
    beginChange();
    m_direction = direction;
    updateHitArea();
    endChange();
}

void CanvasLinkNode::handleIsReferenceChanged(const QUuid &, int layer, bool on)
{
    if (!isOwnLayer(layer))
        return;
    beginChange();
    m_isReference = on;
    endChange();
}

void CanvasLinkNode::handleArrowStyleChanged(const QUuid &, int layer, int style)
{
    if (!isOwnLayer(layer))
        return;
    beginChange();
    m_arrowStyle = style;
    endChange();
}

void CanvasLinkNode::handleLineStyleChanged(const QUuid &, int layer, int style)
{
    if (!isOwnLayer(layer))
        return;
    beginChange();
    m_lineStyle = style;
    updateEnds(true);
    endChange();
}

void CanvasLinkNode::handlePointsChanged(const QUuid &, int layer)
{
    if (!isOwnLayer(layer))
        return;
    beginChange();
    m_bendPoints = link()->points().points();
    updateEnds(true);
    endChange();
}

void CanvasLinkNode::handleSubtreeLayoutChanged(const QUuid &, int layer, int layout)
{
    if (!isOwnLayer(layer))
        return;
    beginChange();
    m_subtreeLayout = layout;
    updateRoute();
    updateLinePolygon();
    updateHitArea();
    endChange();
}

void CanvasLinkNode::handleNeighbourOrderChanged(const QUuid &, int layer)
{
    if (!isOwnLayer(layer))
        return;
    setEndItems(m_toItem.data(), m_fromItem.data(), true);
}

void CanvasLinkNode::handleLinkedToNode(const QUuid &id, int)
{
    LinkNode *n = link();
    if ((m_fromItem && m_toItem) || !n)
        return;
    Document::IdeaNode *idea
        = n->parentNode() ? Document::IdeaNode::findIdeaNode(n->parentNode(), id) : nullptr;
    CanvasIdeaNode *item = idea && canvas() ? canvas()->ideaItem(idea->id()) : nullptr;
    if (item) {
        const bool second = !m_fromItem.isNull();
        (second ? m_toItem : m_fromItem) = item;
        connectEnd(item, !second);
    }
    beginChange();
    endChange();
}

void CanvasLinkNode::handleMoved(const QUuid &, int layer)
{
    if (!isOwnLayer(layer))
        return;
    beginChange();
    updateEnds(true);
    endChange();
}

void CanvasLinkNode::handleFromMovedTo(int layer, const QPointF &)
{
    // A route already due after a batch of moves follows this end too.
    if (!m_routeDeferred && isOwnLayer(layer))
        followEnds();
}

void CanvasLinkNode::handleToMovedTo(int layer, const QPointF &)
{
    if (!m_routeDeferred && isOwnLayer(layer) && link()->fromIdea())
        followEnds();
}

void CanvasLinkNode::followEnds()
{
    if (m_routeDeferred)
        return;
    auto *map = qobject_cast<Canvas *>(scene());
    if (map && map->deferLinkRoute(this)) {
        m_routeDeferred = true;
        return;
    }
    beginChange();
    updateEnds(true);
    endChange();
}

bool CanvasLinkNode::listForBatchRoute(int layer, bool first)
{
    // As handleFromMovedTo() and handleToMovedTo() follow an end.
    if (m_routeDeferred)
        return false;
    LinkNode *n = link();
    if (!n || n->layer() != layer || (!first && !n->fromIdea()))
        return false;
    m_routeDeferred = true;
    return true;
}

void CanvasLinkNode::touchRoute() const
{
    keepTouched(pos());
    keepTouched(m_straightRoute ? 2 : m_route.size());
    if (const LinkNode *n = link())
        keepTouched(n->layer());
    // The route is cut where it leaves each end's outline: its shape, matrix and sizes.
    for (const CanvasIdeaNode *end : { m_fromItem.data(), m_toItem.data() }) {
        if (!end)
            continue;
        const ShapeLib::ShapeClient &data = *end;
        keepTouched(end->pos());
        keepTouched(data.shape());
        keepTouched(data.matrix.m11());
        keepTouched(data.shapeSize);
        keepTouched(data.titleLocation);
    }
}

void CanvasLinkNode::updateDeferredRoute()
{
    if (!m_routeDeferred)
        return;
    m_routeDeferred = false;
    beginChange();
    updateEnds(true);
    endChange();
    // The strokes for the next paint while the route is at hand: a glide paints every link it routes.
    if (isVisible())
        updateStrokes();
}

void CanvasLinkNode::stateChanged(int mask)
{
    CanvasItem::stateChanged(mask);
    // A zoom of the view is a view transform: the route in scene coordinates stays.
    // A turn of the view re-places the idea items, which tell their links; what is left here are the
    // changes no end announces, and links without both ends.
    int moves = CanvasStateRoot::FontScaleChanged | CanvasStateRoot::LayerSwitched;
    if (!m_fromItem || !m_toItem)
        moves |= CanvasStateRoot::TiltChanged | CanvasStateRoot::RotationChanged
            | CanvasStateRoot::ProjectionChanged | CanvasStateRoot::ThreeDChanged;
    if (!(mask & moves))
        return;
    beginChange();
    updateEnds(true);
    endChange();
}

// Connections.

const NodeSignalRelay::Table *CanvasLinkNode::nodeSignalTable() const
{
    static const NodeSignalRelay::Table table = [] {
        NodeSignalRelay::Table t;
        addNodeSignals(t);
        using Item = CanvasLinkNode;
        t.add<&LinkNode::directionChanged, &Item::handleDirectionChanged>()
            .add<&LinkNode::isReferenceChanged, &Item::handleIsReferenceChanged>()
            .add<&LinkNode::arrowStyleChanged, &Item::handleArrowStyleChanged>()
            .add<&LinkNode::lineStyleChanged, &Item::handleLineStyleChanged>()
            .add<&LinkNode::pointsChanged, &Item::handlePointsChanged>()
            .add<&LinkNode::subtreeLayoutChanged, &Item::handleSubtreeLayoutChanged>()
            .add<&LinkNode::neighbourOrderChanged, &Item::handleNeighbourOrderChanged>()
            .add<&LinkNode::linkedToNode, &Item::handleLinkedToNode>()
            .add<&LinkNode::moved, &Item::handleMoved>()
            .add<&LinkNode::neighbourMoved, &Item::handleMoved>();
        return t;
    }();
    return &table;
}

void CanvasLinkNode::disconnectFromNode()
{
    CanvasItem::disconnectFromNode();
    if (Document::DrawableNode *n = existingNode())
        disconnect(n, nullptr, this, nullptr);
}

} // namespace Velto::MMView
