#include "mapview/canvas/canvasgrid.h"

#include "document/core/canvasnode.h"
#include "mapview/canvas/canvasstateroot.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsScene>
#include <QPen>
#include <cmath>

using Velto::Document::CanvasNode;

namespace Velto::MMView {

namespace {

// Canvas coordinates beyond this are not gridded: they would overflow the whole-number end points.
constexpr double gridCoordinateLimit = 1.0e9;

// The extent rounded up to a multiple of the distance.
qint64 gridRoundedExtent(double extent, qint64 distance)
{
    const qint64 rounded = qint64(extent + 0.5);
    return (rounded + distance - 1) / distance * distance;
}

} // namespace

CanvasGridLine::CanvasGridLine(int ax1, int ay1, int ax2, int ay2)
    : x1(ax1)
    , x2(ax2)
    , y1(ay1)
    , y2(ay2)
    , px1(ax1)
    , px2(ax2)
    , py1(ay1)
    , py2(ay2)
{
    setFlag(QGraphicsItem::ItemIsSelectable, false);
}

CanvasGrid::CanvasGrid(QObject *scene, CanvasStateRoot *root, CanvasNode *node)
    : QObject(scene)
    , CanvasState(root)
    , m_scene(qobject_cast<QGraphicsScene *>(scene))
{
    setCanvasNode(node);
}

CanvasGrid::~CanvasGrid()
{
    deleteLines();
}

CanvasNode *CanvasGrid::canvasNode() const
{
    return m_canvasNode;
}

bool CanvasGrid::isCurrentLayer(int layer) const
{
    return root() && layer == root()->layer();
}

void CanvasGrid::setCanvasNode(CanvasNode *node)
{
    if (m_canvasNode && m_canvasNode != node)
        m_canvasNode->disconnect(this);
    m_canvasNode = node;
    if (!node)
        return;
    connect(node, &CanvasNode::gridVisibilityChanged, this, &CanvasGrid::handleGridVisibilityChanged,
        Qt::UniqueConnection);
    connect(
        node, &CanvasNode::gridColorChanged, this, &CanvasGrid::handleGridColorChanged, Qt::UniqueConnection);
    connect(node, &CanvasNode::gridLineDistanceChanged, this, &CanvasGrid::handleGridLineDistanceChanged,
        Qt::UniqueConnection);
    connect(node, &CanvasNode::gridLineWidthChanged, this, &CanvasGrid::handleGridLineWidthChanged,
        Qt::UniqueConnection);
    connect(node, &CanvasNode::rectChanged, this, &CanvasGrid::handleRectChanged, Qt::UniqueConnection);
    const int layer = root() ? root()->layer() : 0;
    m_visibility = node->gridVisibility(layer);
    m_lineDistance = node->gridLineDistance(layer);
    m_lineWidth = node->gridLineWidth(layer);
    m_color = node->gridColor(layer);
    m_rect = node->rect(layer);
    rebuildLines();
}

void CanvasGrid::deleteLines()
{
    for (CanvasGridLine *line : qAsConst(m_lines)) {
        line->hide();
        delete line;
    }
    m_lines.clear();
    delete m_marker;
    m_marker = nullptr;
}

bool CanvasGrid::isGridShown() const
{
    const bool threeD = (root() && root()->isThreeD()) || m_animating;
    return m_visibility == 3 || (m_visibility == 2 && threeD);
}

bool CanvasGrid::isGridItem(const QGraphicsItem *item) const
{
    return item && (item == m_marker || dynamic_cast<const CanvasGridLine *>(item));
}

QVector<CanvasGridLine *> CanvasGrid::lines() const
{
    ensureLines();
    return m_lines;
}

QGraphicsEllipseItem *CanvasGrid::marker() const
{
    ensureLines();
    return m_marker;
}

void CanvasGrid::ensureLines() const
{
    if (m_linesStale)
        const_cast<CanvasGrid *>(this)->rebuildLines(true);
}

void CanvasGrid::rebuildLines(bool evenHidden)
{
    // A hidden grid makes its lines when it shows: the canvas rectangle changes with most large steps
    // (explode and its undo), and each change made up to two thousand hidden line items again. The
    // hidden lines it has are left as they are until then: taking thousands of items out of a large
    // map's scene cost the first step that widened the map after a 3D view tens of milliseconds.
    m_linesStale = !evenHidden && !isGridShown();
    if (m_linesStale)
        return;
    deleteLines();
    if (!m_scene)
        return;
    const QRectF rect = m_rect;
    const bool finite = std::isfinite(rect.left()) && std::isfinite(rect.top()) && std::isfinite(rect.right())
        && std::isfinite(rect.bottom());
    if (!finite || rect.isEmpty() || std::fabs(rect.left()) > gridCoordinateLimit
        || std::fabs(rect.top()) > gridCoordinateLimit || std::fabs(rect.right()) > gridCoordinateLimit
        || std::fabs(rect.bottom()) > gridCoordinateLimit)
        return;

    // A hostile or damaged file must neither hang the scene nor flood it with lines.
    qint64 distance = qMax(m_lineDistance, MinimumLineDistance);
    qint64 width = gridRoundedExtent(rect.width(), distance);
    qint64 height = gridRoundedExtent(rect.height(), distance);
    while (width / distance >= MaximumLinesPerSide || height / distance >= MaximumLinesPerSide) {
        distance *= 2;
        width = gridRoundedExtent(rect.width(), distance);
        height = gridRoundedExtent(rect.height(), distance);
    }
    const int left = int(rect.left());
    const int top = int(rect.top());
    for (qint64 s = 0; s <= height; s += distance)
        m_lines.append(new CanvasGridLine(left, int(top + s), int(left + width), int(top + s)));
    for (qint64 s = 0; s <= width; s += distance)
        m_lines.append(new CanvasGridLine(int(left + s), top, int(left + s), int(top + height)));
    for (CanvasGridLine *line : qAsConst(m_lines)) {
        line->setZValue(LineZValue);
        m_scene->addItem(line);
    }
    stateChanged(0xffff);
}

void CanvasGrid::stateChanged(int mask)
{
    if (m_linesStale && isGridShown()) {
        rebuildLines();
        return;
    }
    // The transition's end hides a grid shown only in 3D, but the view can be made flat without one:
    // lines left showing would be drawn by every repaint the scene makes itself.
    if (mask & CanvasStateRoot::ThreeDChanged)
        applyVisibility();
    if (!(mask & (CanvasStateRoot::TiltChanged | CanvasStateRoot::RotationChanged)) || !root() || !m_scene)
        return;
    const bool shown = isGridShown();
    const QPen pen(m_color, m_lineWidth, Qt::DotLine);
    for (CanvasGridLine *line : qAsConst(m_lines)) {
        if (!line->inUse)
            continue;
        const QPointF from = root()->project(line->x1, line->y1);
        const QPointF to = root()->project(line->x2, line->y2);
        line->px1 = int(from.x());
        line->py1 = int(from.y());
        line->px2 = int(to.x());
        line->py2 = int(to.y());
        line->setPen(pen);
        line->setLine(line->px1, line->py1, line->px2, line->py2);
        line->setVisible(shown);
    }
    if (!m_marker) {
        m_marker = new QGraphicsEllipseItem;
        m_marker->setPen(QPen(m_color));
        m_marker->setBrush(Qt::NoBrush);
        m_marker->setZValue(LineZValue);
        m_marker->setFlag(QGraphicsItem::ItemIsSelectable, false);
        m_scene->addItem(m_marker);
    }
    // The dot flattens as the map tilts.
    m_marker->setRect(root()->centerX(), root()->centerY(), 5, int(5 * root()->tiltCos()));
    m_marker->setVisible(shown);
}

void CanvasGrid::applyVisibility()
{
    const bool shown = isGridShown();
    if (shown && m_linesStale) {
        rebuildLines();
        return;
    }
    for (CanvasGridLine *line : qAsConst(m_lines))
        line->setVisible(shown);
    if (m_marker)
        m_marker->setVisible(shown);
}

void CanvasGrid::applyColor(const QColor &color)
{
    m_color = color;
    if (!m_scene)
        return;
    for (CanvasGridLine *line : qAsConst(m_lines)) {
        QPen pen = line->pen();
        pen.setColor(color);
        line->setPen(pen);
    }
    if (m_marker) {
        QPen pen = m_marker->pen();
        pen.setColor(color);
        m_marker->setPen(pen);
    }
}

void CanvasGrid::handleGridVisibilityChanged(const QUuid &, int layer, int visibility)
{
    if (!isCurrentLayer(layer))
        return;
    const int old = m_visibility;
    m_visibility = visibility;
    applyVisibility();
    if (visibility != old)
        stateChanged(0xffff);
}

void CanvasGrid::handleGridColorChanged(const QUuid &, int layer, const QColor &color)
{
    if (isCurrentLayer(layer))
        applyColor(color);
}

void CanvasGrid::handleGridLineDistanceChanged(const QUuid &, int layer, int distance)
{
    if (!isCurrentLayer(layer))
        return;
    m_lineDistance = distance;
    rebuildLines();
}

void CanvasGrid::handleGridLineWidthChanged(const QUuid &, int layer, int width)
{
    if (!isCurrentLayer(layer))
        return;
    m_lineWidth = width;
    if (!m_scene)
        return;
    for (CanvasGridLine *line : qAsConst(m_lines)) {
        QPen pen = line->pen();
        pen.setWidth(width);
        line->setPen(pen);
    }
    if (m_marker) {
        QPen pen = m_marker->pen();
        pen.setWidth(width);
        m_marker->setPen(pen);
    }
}

void CanvasGrid::handleRectChanged(const QUuid &, int layer, const QRectF &rect)
{
    // The same rectangle announced again (a whole map unblocked after a layout) draws the same lines.
    if (!isCurrentLayer(layer) || rect == m_rect)
        return;
    m_rect = rect;
    rebuildLines();
}

void CanvasGrid::setLineColor(const QColor &color)
{
    applyColor(color);
}

void CanvasGrid::set3DAnimation(bool running)
{
    m_animating = running;
    if (!running && m_canvasNode)
        m_color = m_canvasNode->gridColor(root() ? root()->layer() : 0);
    applyVisibility();
}

} // namespace Velto::MMView
