#pragma once

#include "mapview/canvas/canvasstate.h"

#include <QGraphicsView>
#include <QList>
#include <QPointer>
#include <QTouchEvent>

#include <functional>

class QGestureEvent;
class QStyleOptionGraphicsItem;
class QPanGesture;
class QPinchGesture;
class QSwipeGesture;
class QTapAndHoldGesture;

namespace Velto::Document {
class CanvasNode;
class Node;
} // namespace Velto::Document

namespace Velto::MMView {

class Canvas;
class CanvasItem;
class LinkStrokeBatch;

// The widget that shows one map scene. It follows the map's view state (the zoom becomes its
// transform, several fingers switch rubber-band selection off, the linking and rotate-and-tilt modes
// show their cursors) and handles the input the scene cannot see by itself: scrolling while the left
// button drags near an edge, the wheel and the context menu of the empty canvas (passed on as
// signals), touch points and the pinch, tap-and-hold, swipe and pan gestures. It also opens the
// scene's background colour, background image and grid settings dialogs.
class CanvasView : public QGraphicsView, public CanvasState
{
    Q_OBJECT

public:
    // Makes the grid settings window for a parent, canvas node, layer and title; the caller raises and
    // shows it. The window lives in a module above this one, which installs the factory at start-up.
    using GridSettingsFactory = std::function<QWidget *(
        QWidget *parent, Document::CanvasNode *node, int layer, const QString &title)>;

    // A null scene registers with no view state.
    explicit CanvasView(Canvas *scene, QWidget *parent = nullptr);
    ~CanvasView() override;

    // The document's "document" node; the canvas node is looked up through its document.
    void setDocumentNode(Document::Node *node);
    Document::Node *documentNode() const;
    Document::CanvasNode *canvasNode() const;
    Canvas *canvas() const;

    // Fits the canvas rectangle (the projected one in 3D) into the viewport, never above 100 %. A view
    // not shown yet fits when it is first shown, at its real size.
    void zoomToFit();
    // Redraws everything.
    void refresh();
    QRectF mapRectToView(const QRectF &rect) const;

    bool showTouchPoints() const { return m_showTouchPoints; }
    void setShowTouchPoints(bool on);
    // Gestures are handled only while the last pointer input was a touch.
    bool isTouchActive() const { return m_touchActive; }

    static void setGridSettingsFactory(GridSettingsFactory factory);

    // How the view paints its items. Far out, with thousands of items in view, the scene's own walk
    // (an index query and a sort of every item in view, each frame) costs more than the painting: the
    // view then paints the map's items itself, in the order the scene keeps for them. Otherwise it paints
    // those the scene's index finds, passing by the links that draw nothing in the painted part; Never
    // leaves every paint to the scene. Tests choose.
    enum class DirectPainting
    {
        Automatic,
        Always,
        Never
    };
    void setDirectPainting(DirectPainting mode) { m_directPainting = mode; }
    // Whether a paint of the whole viewport, or of a part of it, walks every item of the map itself.
    bool paintsDirectly() const;
    bool paintsDirectly(const QRect &part) const;
    // How many of the map's items the last paint the view made itself handed on to be drawn: those that
    // draw anything in the painted part, or every item in view for a paint of the whole map.
    int itemsPainted() const { return m_itemsPainted; }
    // Draws `source` of the scene into `target` as the scene's render does with its aspect ratio kept
    // (the scene's background brush, then the items), by the view's own walk over the items: for a
    // small picture of a large map, the scene's query and sort of every item cost more than the
    // painting. False, drawing nothing, when the scene shows items the walk does not know.
    bool renderItems(QPainter *painter, const QRectF &target, const QRectF &source);

    // CanvasState
    void stateChanged(int mask) override;
    void modeChanged() override;
    void displayChanged(int) override { }

signals:
    void tiltChanged(double tilt);
    void rotChanged(double rotation);
    void zoomChanged(double zoom);
    void wheelDelta(int delta);
    void message(const QString &text, int duration);
    void showCanvasContextMenu(const QPoint &globalPos);
    void showSelectionContextMenu(const QPoint &globalPos);
    void showCanvasContextPieMenu(const QPoint &globalPos);
    void showSelectionContextPieMenu(const QPoint &globalPos);
    void swipeLeft();
    void swipeRight();
    void swipeUp();
    void swipeDown();
    void pinched();

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    // Moves the pixels already painted and asks only for the strip the scroll uncovers.
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void chooseBackgroundColor();
    void chooseBackgroundImage();
    void editGridSettings();

private:
    // False when the event carries none of the gestures handled here (or the tap is on a scroll bar).
    bool gestureEvent(QGestureEvent *event);
    void pinchTriggered(QPinchGesture *gesture);
    void tapAndHoldTriggered(QTapAndHoldGesture *gesture);
    void swipeTriggered(QSwipeGesture *gesture);
    void panTriggered(QPanGesture *gesture);
    void autoScroll(const QPoint &viewPos);
    // The whole map by the view's own walk, or only the items the scene finds in the painted part.
    void paintItemsDirectly(QPaintEvent *event, bool whole);
    // What the scene's own paint does besides drawing the items, after the view drew them itself.
    void finishScenePaint();
    // The top-level items whose bounds (or whose children's) cross `exposed`, in stacking order; false
    // when one of them is not the map's.
    bool findItemsIn(const QRectF &exposed, QVector<CanvasItem *> *found) const;
    // While the zoom moves: the map drawn from the pictures made when it began.
    void paintFromZoomPictures(QPaintEvent *event);
    void makeZoomViewPicture();
    // Made when the zoom first shows more than the first view.
    void makeZoomMapPicture();
    // Paints the map's items into a picture through `view` (scene to picture pixels).
    void paintItemsInto(QImage *picture, const QTransform &view, const QRectF &exposed);
    // A link whose lines the batch gathers, or any other item painted after the lines gathered so far;
    // `place` is the item's place in the batch's paint order.
    void paintItemOrLink(QPainter *painter, CanvasItem *item, const QTransform &view, const QRectF &exposed,
        QStyleOptionGraphicsItem *option, LinkStrokeBatch *links, int place = -1);
    void paintItemDirectly(QPainter *painter, QGraphicsItem *item, const QTransform &view,
        const QRectF &exposed, double parentOpacity, QStyleOptionGraphicsItem *option);

    bool m_mouseUsed = false;
    bool m_touchActive = false;
    QPointer<Canvas> m_scene;
    QPointer<Document::Node> m_documentNode;
    QPointer<Document::CanvasNode> m_canvasNode;
    // Of the last left-button press or drag step, from the program's clock; negative before any.
    qint64 m_lastMoveTime = -1;
    bool m_showTouchPoints = false;
    QList<QTouchEvent::TouchPoint> m_touchPoints;
    // Whether this view set the application's override cursor for a mode.
    bool m_modeCursorSet = false;
    bool m_fitPending = false;
    DirectPainting m_directPainting = DirectPainting::Automatic;
    int m_itemsPainted = 0;
    // While the zoom moves, the map is not painted item by item in every frame: the viewport as it was
    // when the zoom began, sharp, and the whole map small for what comes into view around it. At rest the
    // map is painted anew.
    QImage m_zoomViewPicture;
    QTransform m_zoomViewTransform;
    QImage m_zoomMapPicture;
    QTransform m_zoomMapTransform;
};

} // namespace Velto::MMView
