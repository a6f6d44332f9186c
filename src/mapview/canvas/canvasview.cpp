#include "mapview/canvas/canvasview.h"

#include "app/env/appenv.h"
#include "document/core/canvasnode.h"
#include "document/core/documentobj.h"
#include "document/core/node.h"
#include "document/undo/operationstack.h"
#include "foundation/kernel/clock.h"
#include "icons/cursordatabase.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasitem.h"
#include "mapview/canvas/canvaslinknode.h"
#include "mapview/canvas/canvastitleedit.h"
#include "mapview/canvas/overlappedwalk.h"
#include "widgets/filedialog.h"
#include "widgets/messageboxes.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGesture>
#include <QGestureEvent>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionGraphicsItem>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace Velto::MMView {

namespace {

// When the view paints the items itself (see DirectPainting): with this share of the scene in view at
// least, since its walk visits every item of the map, and this many items in view.
constexpr double DirectPaintingShareInView = 0.2;
constexpr double DirectPaintingItemsInView = 1000;
// The longest side of the small picture of the whole map made for a zoom, in viewports: the map fits it
// when it fits the viewport.
constexpr double ZoomMapPictureShare = 1.0;

CanvasView::GridSettingsFactory &canvasViewGridSettingsFactory()
{
    static CanvasView::GridSettingsFactory factory;
    return factory;
}

// A press that the toolkit made from an unhandled touch is still a touch.
bool canvasViewIsRealMouse(const QMouseEvent *event)
{
    return event->source() == Qt::MouseEventNotSynthesized;
}

// While one lives, the toolkit may (de)select the map's items one by one: the document tells of its
// selection once, and the items whose stacking level changed go to their shelves together, when it
// ends (a click on the empty map deselects every selected item on its own, a rubber band each it
// passes). The shelves are served before the selection is told of.
struct CanvasViewSelectionRun
{
    explicit CanvasViewSelectionRun(Canvas *map)
        : burst(map ? map->documentNode() : nullptr)
        , shelving(map)
    { }
    const Document::Node::SelectionBurst burst;
    const Canvas::ShelvingHold shelving;
};

// Touch points have no equality of their own: the same fingers at the same places in the same state.
bool canvasViewSameTouchPoints(
    const QList<QTouchEvent::TouchPoint> &a, const QList<QTouchEvent::TouchPoint> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](const QTouchEvent::TouchPoint &p, const QTouchEvent::TouchPoint &q) {
            return p.id() == q.id() && p.state() == q.state() && p.pos() == q.pos();
        });
}

} // namespace

CanvasView::CanvasView(Canvas *scene, QWidget *parent)
    : QGraphicsView(scene, parent)
    , CanvasState(scene)
    , m_scene(scene)
{
    if (scene) {
        connect(scene, &Canvas::chooseBackgroundColor, this, &CanvasView::chooseBackgroundColor,
            Qt::UniqueConnection);
        connect(scene, &Canvas::chooseBackgroundImage, this, &CanvasView::chooseBackgroundImage,
            Qt::UniqueConnection);
        connect(scene, &Canvas::editGridSettings, this, &CanvasView::editGridSettings, Qt::UniqueConnection);
        // The view follows the scene's changes as rectangles (the map's frame listens to them too). An
        // update of the whole scene comes as the scene rectangle, which may not fill the viewport: the
        // background round it changes with it.
        connect(scene, &QGraphicsScene::changed, this, [this](const QList<QRectF> &rects) {
            for (const QRectF &rect : rects) {
                if (m_scene && rect.contains(m_scene->sceneRect())) {
                    viewport()->update();
                    return;
                }
            }
        });
    }
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    for (const Qt::GestureType type :
        { Qt::PinchGesture, Qt::TapAndHoldGesture, Qt::SwipeGesture, Qt::PanGesture })
        grabGesture(type);
    setDragMode(QGraphicsView::RubberBandDrag);
    setResizeAnchor(QGraphicsView::AnchorUnderMouse);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A change repaints the rectangle round what it touched: the items' bounds hold all they paint. One
    // rectangle rather than a region of many, which a change of thousands of items would make slow.
    setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
    // The map's items set the pen, brush and font they draw with and put back any other state they change,
    // so the view need not save and restore the painter around each of thousands of items.
    setOptimizationFlag(QGraphicsView::DontSavePainterState, true);
}

CanvasView::~CanvasView()
{
    if (m_modeCursorSet)
        QApplication::restoreOverrideCursor();
    // The view state may outlive this view: leave it before the bases go.
    setRoot(nullptr);
}

void CanvasView::setDocumentNode(Document::Node *node)
{
    m_documentNode = node;
    Document::DocumentObj *document = node ? Document::DocumentObj::asDocumentObj(node->document()) : nullptr;
    m_canvasNode = document ? document->canvasNode() : nullptr;
}

Document::Node *CanvasView::documentNode() const
{
    return m_documentNode;
}

Document::CanvasNode *CanvasView::canvasNode() const
{
    return m_canvasNode;
}

Canvas *CanvasView::canvas() const
{
    return m_scene;
}

void CanvasView::setGridSettingsFactory(GridSettingsFactory factory)
{
    canvasViewGridSettingsFactory() = std::move(factory);
}

void CanvasView::setShowTouchPoints(bool on)
{
    m_showTouchPoints = on;
    viewport()->update();
}

// Operations of the view frame

void CanvasView::zoomToFit()
{
    if (!m_scene)
        return;
    // Before its first show the viewport has a provisional size that would give a meaningless zoom.
    m_fitPending = !isVisible();
    if (m_fitPending)
        return;
    if (m_canvasNode) {
        // Fitting the view is no edit: the canvas catches up with its ideas without an undo step,
        // so a document just opened has nothing to undo.
        VeltoUtil::OperationStack *stack = m_canvasNode->opStack();
        const QPointer<VeltoUtil::OperationStack> paused(stack);
        if (stack)
            stack->setRunning(stack->running() + 1);
        m_canvasNode->updateRect(m_scene->layer());
        if (paused)
            paused->setRunning(paused->running() - 1);
    }
    // In doubles: a map spread billions of units apart reaches past what an int holds.
    const QRectF rect
        = m_scene->isThreeD() ? m_scene->sceneRectFor3D(int(m_scene->tilt())) : m_scene->viewSceneRect();
    const QSize shown = viewport()->size();
    // A viewport without area would give a zoom of 0, which no transform can show.
    if (shown.isEmpty())
        return;
    const double ratio = std::max(rect.height() / shown.height(), rect.width() / shown.width());
    const double zoom = ratio > 0.0 ? std::min(1.0 / ratio, 1.0) : 1.0;
    m_scene->setZoom(zoom);
}

void CanvasView::refresh()
{
    if (m_scene)
        m_scene->invalidate(m_scene->sceneRect(), QGraphicsScene::AllLayers);
}

QRectF CanvasView::mapRectToView(const QRectF &rect) const
{
    return transform().mapRect(rect);
}

// View state

void CanvasView::stateChanged(int mask)
{
    if (!m_scene)
        return;
    if (mask & CanvasStateRoot::ZoomChanged) {
        const double zoom = m_scene->zoom();
        setInteractive(false);
        if (zoom == 1.0) {
            resetTransform();
        } else if (zoom > 0.0 && std::isfinite(zoom)) {
            const QTransform present = transform();
            resetTransform();
            translate(present.dx(), present.dy());
            scale(zoom, zoom);
        }
        setInteractive(true);
    }
    if (mask & CanvasStateRoot::MultiTouchChanged) {
        if (m_scene->isMultiTouch()) {
            setDragMode(QGraphicsView::NoDrag);
            const CanvasViewSelectionRun selecting(m_scene);
            m_scene->clearSelection();
            m_scene->deselectAll();
        } else {
            setDragMode(QGraphicsView::RubberBandDrag);
        }
    }
}

void CanvasView::modeChanged()
{
    if (!m_scene)
        return;
    QString name;
    switch (m_scene->mode()) {
    case CanvasStateRoot::LinkStartMode:
        name = QStringLiteral("linkstart");
        break;
    case CanvasStateRoot::LinkEndMode:
        name = QStringLiteral("linkend");
        break;
    case CanvasStateRoot::RotateTiltMode:
        name = QStringLiteral("rotateandtilt");
        break;
    default:
        break;
    }
    if (name.isEmpty()) {
        // Only the cursor this view set goes: another's override cursor (a wait cursor) stays.
        if (m_modeCursorSet)
            QApplication::restoreOverrideCursor();
        m_modeCursorSet = false;
        return;
    }
    const QCursor cursor = IconDB::CursorDatabaseImpl::Instance()->cursor(name);
    if (m_modeCursorSet)
        QApplication::changeOverrideCursor(cursor);
    else
        QApplication::setOverrideCursor(cursor);
    m_modeCursorSet = true;
}

// Mouse, wheel and context menu

void CanvasView::mousePressEvent(QMouseEvent *event)
{
    if (canvasViewIsRealMouse(event)) {
        m_mouseUsed = true;
        m_touchActive = false;
    }
    if (!(event->buttons() & Qt::LeftButton))
        return;
    {
        const CanvasViewSelectionRun selecting(m_scene);
        QGraphicsView::mousePressEvent(event);
    }
    m_lastMoveTime = Util::Clock::currentMSecsSinceEpoch();
}

void CanvasView::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        autoScroll(event->pos());
    const CanvasViewSelectionRun selecting(m_scene);
    QGraphicsView::mouseMoveEvent(event);
}

void CanvasView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const CanvasViewSelectionRun selecting(m_scene);
    QGraphicsView::mouseDoubleClickEvent(event);
}

void CanvasView::autoScroll(const QPoint &viewPos)
{
    const qint64 now = Util::Clock::currentMSecsSinceEpoch();
    const qint64 elapsed = m_lastMoveTime < 0 ? 0 : std::max<qint64>(0, now - m_lastMoveTime);
    m_lastMoveTime = now;
    // The longer the pointer rested near the edge, the further the view moves on.
    const double margin = std::max(1.0, elapsed / 1000.0 * 100.0);
    const QPointF p = mapToScene(viewPos);
    ensureVisible(QRectF(p.x() - margin / 2, p.y() - margin / 2, margin, margin), int(margin), int(margin));
}

void CanvasView::mouseReleaseEvent(QMouseEvent *event)
{
    // The end of a rubber band is no click on the empty canvas.
    if (m_scene && !rubberBandRect().isNull())
        m_scene->setIgnoreNextRelease(true);
    const CanvasViewSelectionRun selecting(m_scene);
    QGraphicsView::mouseReleaseEvent(event);
}

void CanvasView::wheelEvent(QWheelEvent *event)
{
    // The view frame scrolls or zooms; the view never scrolls by itself.
    emit wheelDelta(event->angleDelta().y());
    event->accept();
}

void CanvasView::contextMenuEvent(QContextMenuEvent *event)
{
    QGraphicsView::contextMenuEvent(event);
    if (!event->isAccepted())
        emit showCanvasContextMenu(event->globalPos());
}

// Touch and gestures

bool CanvasView::event(QEvent *event)
{
    if (event->type() == QEvent::Gesture && m_touchActive) {
        auto *gestures = static_cast<QGestureEvent *>(event);
        if (gestureEvent(gestures)) {
            gestures->accept();
            return true;
        }
    }
    return QGraphicsView::event(event);
}

bool CanvasView::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate: {
        const QList<QTouchEvent::TouchPoint> points = static_cast<QTouchEvent *>(event)->touchPoints();
        if (!canvasViewSameTouchPoints(points, m_touchPoints)) {
            m_touchPoints = points;
            if (m_touchPoints.size() > 1 && m_scene)
                m_scene->setMultiTouch(true);
        }
        // The toolkit sends no end of a touch whose begin nobody took: a new touch of one finger
        // means the earlier fingers are gone.
        if (event->type() == QEvent::TouchBegin && points.size() == 1 && m_scene)
            m_scene->setMultiTouch(false);
        m_mouseUsed = false;
        m_touchActive = true;
        if (m_showTouchPoints)
            viewport()->update();
        break;
    }
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        m_touchPoints.clear();
        if (m_scene)
            m_scene->setMultiTouch(false);
        if (m_showTouchPoints)
            viewport()->update();
        break;
    case QEvent::ContextMenu:
        m_touchPoints.clear();
        break;
    default:
        break;
    }
    return QGraphicsView::viewportEvent(event);
}

bool CanvasView::gestureEvent(QGestureEvent *event)
{
    if (QGesture *gesture = event->gesture(Qt::PinchGesture)) {
        pinchTriggered(static_cast<QPinchGesture *>(gesture));
    } else if (QGesture *gesture = event->gesture(Qt::TapAndHoldGesture)) {
        auto *tap = static_cast<QTapAndHoldGesture *>(gesture);
        // A tap held on a scroll bar belongs to the scroll bar.
        const QPoint globalPos = tap->position().toPoint();
        for (const QScrollBar *bar : { horizontalScrollBar(), verticalScrollBar() }) {
            if (bar->isVisible() && bar->rect().contains(bar->mapFromGlobal(globalPos)))
                return false;
        }
        tapAndHoldTriggered(tap);
    } else if (QGesture *gesture = event->gesture(Qt::SwipeGesture)) {
        swipeTriggered(static_cast<QSwipeGesture *>(gesture));
    } else if (QGesture *gesture = event->gesture(Qt::PanGesture)) {
        panTriggered(static_cast<QPanGesture *>(gesture));
    } else {
        return false;
    }
    return true;
}

void CanvasView::pinchTriggered(QPinchGesture *gesture)
{
    if (!m_scene)
        return;
    const QPinchGesture::ChangeFlags changes = gesture->totalChangeFlags();
    const bool threeD = m_scene->isThreeD();
    double tiltStep = 0.0;
    double rotationStep = 0.0;
    QPointF shift;
    double factor = 1.0;
    if ((changes & QPinchGesture::RotationAngleChanged) && threeD)
        rotationStep = gesture->rotationAngle() - gesture->lastRotationAngle();
    if (changes & QPinchGesture::CenterPointChanged) {
        if (threeD) {
            const int height = std::max(1, viewport()->height());
            tiltStep = (gesture->centerPoint().y() - gesture->lastCenterPoint().y()) / height * 180.0;
        } else {
            shift = gesture->centerPoint() - gesture->lastCenterPoint();
        }
    }
    if (changes & QPinchGesture::ScaleFactorChanged)
        factor = gesture->scaleFactor();
    const double zoom = m_scene->zoom() * factor;
    if (threeD)
        m_scene->setTiltRotZoom(
            m_scene->tilt() + tiltStep * 100.0, m_scene->rotation() + rotationStep * 100.0, zoom);
    else
        m_scene->setCenterZoom(m_scene->centerX() + shift.x(), m_scene->centerY() + shift.y(), zoom);
    if (gesture->state() == Qt::GestureFinished || gesture->state() == Qt::GestureCanceled)
        setDragMode(QGraphicsView::RubberBandDrag);
    emit pinched();
}

void CanvasView::tapAndHoldTriggered(QTapAndHoldGesture *gesture)
{
    const QPoint globalPos = gesture->position().toPoint();
    bool selected = false;
    const QList<QGraphicsItem *> found = items(mapFromGlobal(globalPos));
    for (QGraphicsItem *item : found) {
        auto *canvasItem = dynamic_cast<CanvasItem *>(item);
        if (canvasItem && canvasItem->isVisible() && !canvasItem->isCollapsedHidden()) {
            canvasItem->setSelected(true);
            selected = true;
            break;
        }
    }
    if (selected)
        emit showSelectionContextPieMenu(globalPos);
    else
        emit showCanvasContextPieMenu(globalPos);
}

void CanvasView::swipeTriggered(QSwipeGesture *gesture)
{
    if (gesture->state() != Qt::GestureFinished)
        return;
    const QSwipeGesture::SwipeDirection horizontal = gesture->horizontalDirection();
    const QSwipeGesture::SwipeDirection vertical = gesture->verticalDirection();
    if (horizontal == QSwipeGesture::NoDirection && vertical == QSwipeGesture::Up)
        emit swipeUp();
    else if (horizontal == QSwipeGesture::NoDirection && vertical == QSwipeGesture::Down)
        emit swipeDown();
    else if (horizontal == QSwipeGesture::Left && vertical == QSwipeGesture::NoDirection)
        emit swipeLeft();
    else if (horizontal == QSwipeGesture::Right && vertical == QSwipeGesture::NoDirection)
        emit swipeRight();
}

void CanvasView::panTriggered(QPanGesture *gesture)
{
    if (!m_scene)
        return;
    const QPointF delta = gesture->delta();
    m_scene->setCenter(m_scene->centerX() + delta.x(), m_scene->centerY() + delta.y());
}

// Painting and focus

void CanvasView::paintEvent(QPaintEvent *event)
{
    const bool pictured = m_scene && m_scene->isZoomMoving() && m_directPainting != DirectPainting::Never
        && !m_scene->showsOtherItems();
    if (!pictured && !m_zoomViewPicture.isNull()) {
        m_zoomViewPicture = QImage();
        m_zoomMapPicture = QImage();
    }
    if (pictured)
        paintFromZoomPictures(event);
    else if (paintsDirectly(event->region().boundingRect()))
        paintItemsDirectly(event, true);
    else if (m_scene && m_directPainting == DirectPainting::Automatic && !m_scene->showsOtherItems())
        paintItemsDirectly(event, false);
    else
        QGraphicsView::paintEvent(event);
    if (!m_showTouchPoints || m_touchPoints.isEmpty())
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(QColor(Qt::blue), 3));
    painter.setBrush(Qt::NoBrush);
    for (const QTouchEvent::TouchPoint &point : qAsConst(m_touchPoints))
        painter.drawEllipse(point.pos(), 25.0, 25.0);
}

bool CanvasView::paintsDirectly() const
{
    return paintsDirectly(viewport()->rect());
}

bool CanvasView::paintsDirectly(const QRect &part) const
{
    if (!m_scene || m_directPainting == DirectPainting::Never || m_scene->showsOtherItems())
        return false;
    if (m_directPainting == DirectPainting::Always)
        return true;
    // The share of the items in the repainted part, estimated by the share of the scene. The view's walk
    // visits every item of the map; the scene's costs more per item but queries only those in the part,
    // which for the repaint of a small change are a few.
    const QRectF scene = m_scene->sceneRect();
    const QRectF shown = mapToScene(part).boundingRect() & scene;
    const double sceneArea = scene.width() * scene.height();
    if (!(sceneArea > 0) || shown.isEmpty())
        return false;
    const double share = shown.width() * shown.height() / sceneArea;
    if (share >= DirectPaintingShareInView && m_scene->itemCount() * share >= DirectPaintingItemsInView)
        return true;
    // The links of an idea with thousands of children far apart (a large paste) cross the part though
    // their ends lie elsewhere: counted for a repaint of most of the window.
    const QRect window = viewport()->rect();
    if (m_scene->itemCount() < DirectPaintingItemsInView
        || 2.0 * part.width() * part.height() < double(window.width()) * window.height())
        return false;
    // The links alone, in any order: the stacking order may need sorting, wasted when the scene paints.
    return LinkStrokeBatch::linksReach(m_scene->linkItems(), shown, int(DirectPaintingItemsInView));
}

void CanvasView::paintFromZoomPictures(QPaintEvent *event)
{
    if (m_zoomViewPicture.isNull())
        makeZoomViewPicture();
    const QTransform view = viewportTransform();
    const QRectF exposed = mapToScene(event->region().boundingRect().adjusted(-1, -1, 1, 1)).boundingRect();
    {
        QPainter painter(viewport());
        painter.setRenderHints(renderHints() | QPainter::SmoothPixmapTransform);
        painter.setWorldTransform(view);
        drawBackground(&painter, exposed);
        // The small map only where the sharp picture of the first view does not reach.
        const QTransform fromView = m_zoomViewTransform.inverted() * view;
        const QRectF sharp = fromView.mapRect(
            QRectF(QPointF(0, 0), QSizeF(m_zoomViewPicture.size()) / m_zoomViewPicture.devicePixelRatio()));
        const bool beyond = !sharp.contains(viewport()->rect());
        if (beyond && m_zoomMapPicture.isNull())
            makeZoomMapPicture();
        if (beyond && !m_zoomMapPicture.isNull()) {
            painter.save();
            painter.resetTransform();
            painter.setClipRegion(
                QRegion(viewport()->rect()) - QRegion(sharp.toAlignedRect().adjusted(1, 1, -1, -1)),
                Qt::IntersectClip);
            painter.setWorldTransform(m_zoomMapTransform.inverted() * view);
            painter.drawImage(QPointF(0, 0), m_zoomMapPicture);
            painter.restore();
        }
        painter.setWorldTransform(fromView);
        painter.drawImage(QPointF(0, 0), m_zoomViewPicture);
        painter.setWorldTransform(view);
        drawForeground(&painter, exposed);
    }
    // As after a direct paint.
    finishScenePaint();
}

void CanvasView::makeZoomViewPicture()
{
    const double ratio = viewport()->devicePixelRatioF();
    m_zoomViewTransform = viewportTransform();
    m_zoomViewPicture = QImage(viewport()->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    m_zoomViewPicture.setDevicePixelRatio(ratio);
    paintItemsInto(&m_zoomViewPicture, m_zoomViewTransform, mapToScene(viewport()->rect()).boundingRect());
    m_zoomMapPicture = QImage();
}

void CanvasView::makeZoomMapPicture()
{
    // The whole map, no larger than the viewport and no sharper than the first view.
    const QRectF shown = m_zoomViewTransform.inverted().mapRect(QRectF(viewport()->rect()));
    const QRectF area = m_scene->sceneRect() | shown;
    const double viewScale = std::sqrt(std::abs(m_zoomViewTransform.determinant()));
    const double side = ZoomMapPictureShare * std::max(viewport()->width(), viewport()->height());
    const double scale = std::min(viewScale, side / std::max(area.width(), area.height()));
    if (!(scale > 0) || !std::isfinite(scale))
        return;
    const double ratio = viewport()->devicePixelRatioF();
    m_zoomMapTransform = QTransform::fromScale(scale, scale)
        * QTransform::fromTranslate(-area.left() * scale, -area.top() * scale);
    m_zoomMapPicture = QImage(
        (area.size() * scale * ratio).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    m_zoomMapPicture.setDevicePixelRatio(ratio);
    paintItemsInto(&m_zoomMapPicture, m_zoomMapTransform, area);
}

void CanvasView::paintItemsInto(QImage *picture, const QTransform &view, const QRectF &exposed)
{
    picture->fill(Qt::transparent);
    QPainter painter(picture);
    painter.setRenderHints(renderHints());
    QStyleOptionGraphicsItem option;
    const QVector<CanvasItem *> order = m_scene->stackingOrder();
    LinkStrokeBatch links(&painter, view, exposed);
    for (CanvasItem *item : order)
        paintItemOrLink(&painter, item, view, exposed, &option, &links);
    links.flush();
}

bool CanvasView::findItemsIn(const QRectF &exposed, QVector<CanvasItem *> *found) const
{
    // In stacking order, each item's children next to it: each top-level item once, which paints them.
    const QList<QGraphicsItem *> items
        = m_scene->items(exposed, Qt::IntersectsItemBoundingRect, Qt::AscendingOrder, viewportTransform());
    found->reserve(items.size());
    QGraphicsItem *last = nullptr;
    for (QGraphicsItem *item : items) {
        if (CanvasItemShelves::isShelf(item))
            continue;
        QGraphicsItem *top = CanvasItemShelves::topItem(item);
        if (top == last)
            continue;
        last = top;
        auto *canvasItem = dynamic_cast<CanvasItem *>(top);
        if (!canvasItem)
            return false;
        found->append(canvasItem);
    }
    return true;
}

void CanvasView::paintItemsDirectly(QPaintEvent *event, bool whole)
{
    const QTransform view = viewportTransform();
    const QRectF exposed = mapToScene(event->region().boundingRect().adjusted(-1, -1, 1, 1)).boundingRect();
    // A part of the window (the repaint of a small change) is drawn from the items the scene's index
    // finds there. Far out, the bounds of hundreds of long links cross a few pixels that their lines
    // miss: those are passed by before any painter work, which the scene's own paint does for each.
    QVector<CanvasItem *> found;
    if (!whole && !findItemsIn(exposed, &found)) {
        QGraphicsView::paintEvent(event);
        return;
    }
    m_itemsPainted = 0;
    {
        QPainter painter(viewport());
        painter.setRenderHints(renderHints());
        painter.setWorldTransform(view);
        drawBackground(&painter, exposed);
        QStyleOptionGraphicsItem option;
        LinkStrokeBatch links(&painter, view, exposed);
        if (whole) {
            // A copy: an item that changes its z while it paints makes the scene sort anew.
            const QVector<CanvasItem *> order = m_scene->stackingOrder();
            links.setPaintOrder(&order);
            int place = 0;
            // A frame of the whole map's glide paints every item, each first waiting on the memory of
            // the item and of its node.
            walkOverlapped(
                order,
                [](CanvasItem *item) {
                    if (item->isVisible())
                        item->node();
                },
                [&](CanvasItem *item) {
                    paintItemOrLink(&painter, item, view, exposed, &option, &links, place++);
                });
            links.flush();
        } else {
            // Every idea found is painted; only links that miss the part are passed by.
            links.setPaintOrder(&found);
            const double lod = QStyleOptionGraphicsItem::levelOfDetailFromTransform(view);
            for (int place = 0; place < found.size(); ++place) {
                CanvasItem *item = found.at(place);
                CanvasLinkNode *link = item->toLinkItem();
                if (!link || link->drawsInto(exposed, lod))
                    paintItemOrLink(&painter, item, view, exposed, &option, &links, place);
            }
        }
        links.flush();
        painter.setWorldTransform(view);
        painter.setOpacity(1.0);
        drawForeground(&painter, exposed);
    }
    finishScenePaint();
}

void CanvasView::finishScenePaint()
{
    // What the scene's own paint does besides drawing the items. Without a rubber band to draw that is
    // all that is needed: the index, which a paste or a large selection leaves to be rebuilt over every
    // item of the map, is not asked for the items of a part before this paint shows.
    if (m_scene && rubberBandRect().isNull()) {
        m_scene->endScenePaint(viewport());
        return;
    }
    // The scene's own paint over a pixel outside the viewport: it paints nothing that shows but does
    // what a paint must besides and draws the rubber band on top. The pixel lies far from the map, where
    // the index finds no item: the scene would visit every item on the shelf of one it found and keep a
    // rectangle for each.
    QPaintEvent outside(QRect(-(1 << 22), -(1 << 22), 1, 1));
    QGraphicsView::paintEvent(&outside);
}

bool CanvasView::renderItems(QPainter *painter, const QRectF &target, const QRectF &source)
{
    if (!m_scene || m_scene->showsOtherItems() || source.isEmpty() || target.isEmpty())
        return false;
    const double ratio = std::min(target.width() / source.width(), target.height() / source.height());
    QTransform view;
    view.translate(target.left(), target.top()).scale(ratio, ratio).translate(-source.left(), -source.top());
    painter->save();
    painter->setClipRect(target, Qt::IntersectClip);
    const QTransform outer = painter->worldTransform();
    painter->setWorldTransform(view, true);
    const QBrush background = m_scene->backgroundBrush();
    if (background.style() != Qt::NoBrush) {
        painter->setBrushOrigin(0, 0);
        painter->fillRect(source, background);
    }
    QStyleOptionGraphicsItem option;
    const QVector<CanvasItem *> order = m_scene->stackingOrder();
    const QTransform whole = view * outer;
    LinkStrokeBatch links(painter, whole, source);
    for (CanvasItem *item : order)
        paintItemOrLink(painter, item, whole, source, &option, &links);
    links.flush();
    painter->restore();
    return true;
}

void CanvasView::paintItemOrLink(QPainter *painter, CanvasItem *item, const QTransform &view,
    const QRectF &exposed, QStyleOptionGraphicsItem *option, LinkStrokeBatch *links, int place)
{
    ++m_itemsPainted;
    if (links->take(item, place))
        return;
    links->flush();
    paintItemDirectly(painter, item, view, exposed, 1.0, option);
}

// As the scene paints an item and its children: children that stack behind it first, the rest after,
// each with its scene transform, its opacity and a style option of its state and exposed part.
void CanvasView::paintItemDirectly(QPainter *painter, QGraphicsItem *item, const QTransform &view,
    const QRectF &exposed, double parentOpacity, QStyleOptionGraphicsItem *option)
{
    if (!item->isVisible())
        return;
    const double opacity = item->parentItem() && !(item->flags() & QGraphicsItem::ItemIgnoresParentOpacity)
        ? parentOpacity * item->opacity()
        : item->opacity();
    // The scene skips what cannot be seen, with its children (none of the map's ignores its parent's
    // opacity).
    if (opacity < 0.001)
        return;
    const QTransform scene = item->sceneTransform();
    const QRectF bounds = item->boundingRect();
    const bool translateOnly = scene.type() <= QTransform::TxTranslate;
    const QRectF sceneBounds
        = translateOnly ? bounds.translated(scene.dx(), scene.dy()) : scene.mapRect(bounds);
    const bool shown = sceneBounds.intersects(exposed) && !(item->flags() & QGraphicsItem::ItemHasNoContents);
    const QList<QGraphicsItem *> children = item->childItems();
    if (!shown && children.isEmpty())
        return;
    int i = 0;
    for (; i < children.size() && (children.at(i)->flags() & QGraphicsItem::ItemStacksBehindParent); ++i)
        paintItemDirectly(painter, children.at(i), view, exposed, opacity, option);
    if (shown) {
        painter->setWorldTransform(scene * view);
        painter->setOpacity(opacity);
        option->state = QStyle::State_None;
        if (item->isSelected())
            option->state |= QStyle::State_Selected;
        if (item->isEnabled())
            option->state |= QStyle::State_Enabled;
        if (item->hasFocus())
            option->state |= QStyle::State_HasFocus;
        option->rect = bounds.toRect();
        option->exposedRect = bounds;
        if (item->flags() & QGraphicsItem::ItemUsesExtendedStyleOption) {
            option->exposedRect = (translateOnly ? exposed.translated(-scene.dx(), -scene.dy())
                                                 : scene.inverted().mapRect(exposed))
                & bounds;
        }
        item->paint(painter, option, viewport());
    }
    for (; i < children.size(); ++i)
        paintItemDirectly(painter, children.at(i), view, exposed, opacity, option);
}

void CanvasView::drawBackground(QPainter *painter, const QRectF &rect)
{
    QGraphicsView::drawBackground(painter, rect);
    // The items are drawn inside an explicit clip of the whole viewport. The painter draws thin lines
    // straight into the pixels only under a clip rectangle of its own: the clip of the paint event
    // alone sends every pixel through its clipping span functions, which took most of a far-out frame.
    const QTransform world = painter->worldTransform();
    painter->resetTransform();
    painter->setClipRect(
        QRect(0, 0, painter->device()->width(), painter->device()->height()), Qt::IntersectClip);
    painter->setWorldTransform(world);
}

void CanvasView::scrollContentsBy(int dx, int dy)
{
    // A scroll changes no item: the toolkit moves the pixels already painted and repaints only the
    // uncovered strip. Touch circles are drawn over the viewport itself and would be moved with it:
    // then the whole viewport is repainted.
    const bool whole = m_showTouchPoints && !m_touchPoints.isEmpty();
    const ViewportUpdateMode mode = viewportUpdateMode();
    if (whole)
        setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    QGraphicsView::scrollContentsBy(dx, dy);
    if (whole)
        setViewportUpdateMode(mode);
}

void CanvasView::showEvent(QShowEvent *event)
{
    QGraphicsView::showEvent(event);
    if (m_fitPending)
        zoomToFit();
}

void CanvasView::focusInEvent(QFocusEvent *event)
{
    QGraphicsView::focusInEvent(event);
    if (!m_scene)
        return;
    // Typing goes on in the title editor open on the selection.
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    for (QGraphicsItem *each : selected) {
        auto *item = dynamic_cast<CanvasItem *>(each);
        CanvasTitleEdit *editor = item ? item->titleEdit() : nullptr;
        if (editor && editor->isVisible()) {
            editor->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
}

// Dialogs

void CanvasView::chooseBackgroundColor()
{
    if (!m_scene)
        return;
    const QColor color
        = UIUtil::chooseColor(m_scene->backgroundColor(), this, tr("Choose Idea Map Background Color"));
    if (color.isValid())
        m_scene->setBackgroundColor(color);
}

void CanvasView::chooseBackgroundImage()
{
    if (!m_scene)
        return;
    const VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    const QString fileName = UIUtil::FileDialog::getOpenFileName(env->restrictFileDialog(), this,
        tr("Select Background Image File"), env->backgroundImagesFolder(),
        tr("Images (*.png *.jpg *.xpm *.gif *.bmp *.jpeg)"));
    if (fileName.isEmpty())
        return;
    const QImage image(fileName);
    if (image.isNull())
        return;
    m_scene->setBackgroundImage(image);
    // A small picture is a pattern; a large one a picture of its own.
    m_scene->setBackgroundImageAlignment(image.width() > 100 ? 2 : 3);
}

void CanvasView::editGridSettings()
{
    const GridSettingsFactory &factory = canvasViewGridSettingsFactory();
    if (!factory || !m_scene)
        return;
    if (QWidget *window
        = factory(m_scene->ownerWidget(), m_canvasNode, m_scene->layer(), tr("Grid Settings"))) {
        window->raise();
        window->show();
    }
}

} // namespace Velto::MMView
