#pragma once

#include "mapview/canvas/canvasstate.h"

#include <QColor>
#include <QGraphicsLineItem>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QUuid>
#include <QVector>

class QGraphicsEllipseItem;
class QGraphicsScene;

namespace Velto::Document {
class CanvasNode;
}

namespace Velto::MMView {

// One dotted line of the background grid: its end points on the map plane and where they were last
// projected on the screen plane.
class CanvasGridLine : public QGraphicsLineItem
{
public:
    CanvasGridLine(int x1, int y1, int x2, int y2);

    int x1, x2, y1, y2;
    int px1, px2, py1, py2;
    bool inUse = true;
};

// The dotted square grid behind the ideas of the current layer. Its lines lie on the map plane, so
// they are projected again whenever the map tilts or rotates (never on zoom: the view scales them).
// The settings come from the document's canvas node and follow its change signals.
class CanvasGrid : public QObject, public CanvasState
{
    Q_OBJECT

public:
    // Below everything else in the scene.
    static constexpr double LineZValue = -10000000.0;
    // A stored distance below this is used as this.
    static constexpr int MinimumLineDistance = 10;
    // More lines a side than this are drawn with a coarser distance.
    static constexpr int MaximumLinesPerSide = 1000;

    CanvasGrid(QObject *scene, CanvasStateRoot *root, Document::CanvasNode *node);
    ~CanvasGrid() override;

    // Leaves the old node, follows the new one and rebuilds the lines from its current layer.
    void setCanvasNode(Document::CanvasNode *node);
    Document::CanvasNode *canvasNode() const;
    // Removes every line item and the pivot marker from the scene.
    void deleteLines();

    // Visibility 3, or 2 while the 3D view is on or the 3D transition runs.
    bool isGridShown() const;
    // The lines of a hidden grid are made when it shows or when asked for here.
    QVector<CanvasGridLine *> lines() const;
    // A line or the pivot marker: part of the background, never something the user points at.
    bool isGridItem(const QGraphicsItem *item) const;
    QGraphicsEllipseItem *marker() const;
    int lineDistance() const { return m_lineDistance; }
    int lineWidth() const { return m_lineWidth; }
    QColor color() const { return m_color; }
    int visibility() const { return m_visibility; }
    QRectF rect() const { return m_rect; }
    bool isAnimating() const { return m_animating; }

    // CanvasState: tilt or rotation re-project the lines.
    void stateChanged(int mask) override;
    void modeChanged() override { }
    void displayChanged(int) override { }

public slots:
    void handleGridVisibilityChanged(const QUuid &id, int layer, int visibility);
    void handleGridColorChanged(const QUuid &id, int layer, const QColor &color);
    void handleGridLineDistanceChanged(const QUuid &id, int layer, int distance);
    void handleGridLineWidthChanged(const QUuid &id, int layer, int width);
    void handleRectChanged(const QUuid &id, int layer, const QRectF &rect);
    // The 3D transition's colour steps.
    void setLineColor(const QColor &color);
    void set3DAnimation(bool running);

private:
    bool isCurrentLayer(int layer) const;
    // A hidden grid only notes that its lines are out of date, unless `evenHidden`.
    void rebuildLines(bool evenHidden = false);
    void ensureLines() const;
    void applyVisibility();
    void applyColor(const QColor &color);

    QPointer<QGraphicsScene> m_scene;
    QGraphicsEllipseItem *m_marker = nullptr;
    QVector<CanvasGridLine *> m_lines;
    int m_lineDistance = 100;
    int m_lineWidth = 2;
    QColor m_color { Qt::gray };
    int m_visibility = 2;
    QRectF m_rect;
    bool m_animating = false;
    bool m_linesStale = false;
    QPointer<Document::CanvasNode> m_canvasNode;
};

} // namespace Velto::MMView
