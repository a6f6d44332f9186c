/*
 * Runs the canvas's animated changes of zoom, scene rectangle and 3D view, and turns left-button
 * drags into rotation and tilt. A request sets start and end values on an animation, whose value
 * handlers write each step into the canvas state between beginUpdate and endUpdate. Zoom and scene
 * rectangle changes check each other's animation before they start, and apply at once when the
 * other is running or there is no view. While either one plays, the view is anchored at its centre
 * instead of under the mouse. Dragging bypasses the animations: a press stores the pointer's
 * offset from the rotation centre, and moves work from that offset.
 */
#include "mapview/canvas/canvas.h"

#include "document/core/canvasnode.h"
#include "mapview/canvas/canvasideanode.h"
#include "mapview/canvas/threedtransitionanimation.h"
#include "widgets/animation/variantanimation.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <algorithm>
#include <cmath>

namespace Velto::MMView {

namespace {

// Accepts null because the zoom and scene rectangle animations are created on first use.
bool canvasAnimationRuns(const QAbstractAnimation *animation)
{
    return animation && animation->state() == QAbstractAnimation::Running;
}

} // namespace

// Zoom and scene rectangle

void Canvas::setZoom(double zoom)
{
    // The two animations would fight over the view's anchors: a zoom during a scene change applies now.
    if (!firstView() || canvasAnimationRuns(m_sceneRectAnimation)) {
        // A zoom still in progress would overwrite the value set below with its next step.
        if (m_zoomAnimation)
            m_zoomAnimation->stop();
        beginUpdate();
        setZoomMoving(false);
        CanvasStateRoot::setZoom(zoom);
        endUpdate();
        return;
    }
    if (!m_zoomAnimation) {
        m_zoomAnimation = new UIUtil::VariantAnimation(this);
        connect(m_zoomAnimation, &QVariantAnimation::valueChanged, this, &Canvas::handleZoomAnimationChanged);
        connect(m_zoomAnimation, &UIUtil::VariantAnimation::started, this,
            &Canvas::switchCanvasViewAnchorToCenter);
        connect(m_zoomAnimation, &UIUtil::VariantAnimation::stopped, this,
            &Canvas::switchCanvasViewAnchorToMouse);
        connect(
            m_zoomAnimation, &UIUtil::VariantAnimation::stopped, this, &Canvas::handleZoomAnimationStopped);
    }
    // Stopping first lets a new request take over from the zoom reached so far: a run from 1.0 to
    // 2.0 interrupted at 1.5 by a request for 3.0 continues from 1.5.
    m_zoomAnimation->stop();
    m_zoomAnimation->setStartValue(this->zoom());
    m_zoomAnimation->setEndValue(zoom);
    m_zoomAnimation->start();
}

void Canvas::handleZoomAnimationChanged(const QVariant &value)
{
    beginUpdate();
    setZoomMoving(true);
    CanvasStateRoot::setZoom(value.toDouble());
    endUpdate();
}

void Canvas::handleZoomAnimationStopped()
{
    if (!isZoomMoving())
        return;
    // The zoom rests: the map is painted in full again.
    setZoomMoving(false);
    updateScene();
}

void Canvas::animateSceneRectTo(const QRectF &rect)
{
    // The 3D transition moves the scene rectangle itself; a second animation would fight it.
    if (canvasAnimationRuns(m_threeDAnimation))
        return;
    if (!firstView() || canvasAnimationRuns(m_zoomAnimation)) {
        beginUpdate();
        QGraphicsScene::setSceneRect(rect);
        endUpdate();
        return;
    }
    if (canvasAnimationRuns(m_sceneRectAnimation)) {
        // A running glide is only redirected: it keeps its start value and elapsed time, so
        // repeated requests don't prolong it.
        m_sceneRectAnimation->setEndValue(rect);
        return;
    }
    if (!m_sceneRectAnimation) {
        m_sceneRectAnimation = new UIUtil::VariantAnimation(this);
        connect(m_sceneRectAnimation, &QVariantAnimation::valueChanged, this,
            &Canvas::handleSceneRectAnimationChanged);
        connect(m_sceneRectAnimation, &UIUtil::VariantAnimation::started, this,
            &Canvas::switchCanvasViewAnchorToCenter);
        connect(m_sceneRectAnimation, &UIUtil::VariantAnimation::stopped, this,
            &Canvas::switchCanvasViewAnchorToMouse);
    }
    m_sceneRectAnimation->setStartValue(sceneRect());
    m_sceneRectAnimation->setEndValue(rect);
    m_sceneRectAnimation->start();
}

void Canvas::endSceneRectGlide()
{
    // Jumping to the last moment delivers the end value and finishes the animation, whereas a
    // plain stop would leave the rectangle part of the way.
    if (canvasAnimationRuns(m_sceneRectAnimation))
        m_sceneRectAnimation->setCurrentTime(m_sceneRectAnimation->duration());
}

void Canvas::handleSceneRectAnimationChanged(const QVariant &value)
{
    // Any other value would convert to a null rectangle, which makes QGraphicsScene fall back to
    // the bounds of its items.
    if (!value.canConvert<QRectF>())
        return;
    beginUpdate();
    QGraphicsScene::setSceneRect(value.toRectF());
    endUpdate();
}

void Canvas::switchCanvasViewAnchorToCenter()
{
    if (QGraphicsView *view = firstView()) {
        view->setResizeAnchor(QGraphicsView::AnchorViewCenter);
        view->setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    }
}

void Canvas::switchCanvasViewAnchorToMouse()
{
    if (QGraphicsView *view = firstView()) {
        view->setResizeAnchor(QGraphicsView::AnchorUnderMouse);
        view->setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    }
}

// Flat and 3D view

void Canvas::setThreeD(bool on)
{
    if (isThreeD() == on)
        return;
    CanvasStateRoot::setThreeD(on);
    // The animation must already exist here, unlike the two that are created on demand. It is
    // halted before its ranges are replaced.
    m_threeDAnimation->stop();
    if (on) {
        const int target = tilt3DTarget();
        m_threeDAnimation->setTiltRot(0, target, 0, 0);
        m_threeDAnimation->setRects(sceneRect(), sceneRectFor3D(target));
    } else {
        // Runs backwards: the end values are the view as it is now.
        m_threeDAnimation->setTiltRot(0, int(tilt()), 0, int(rotation()));
        m_threeDAnimation->setRects(viewSceneRect(), sceneRect());
    }
    const QPair<QColor, QColor> colors = threeDGridColors();
    m_threeDAnimation->setColors(colors.first, colors.second);
    // Progress 0 is the flat view and 1 the tilted one in both directions, so leaving 3D at tilt
    // 3000 plays from 3000 back to 0.
    m_threeDAnimation->setStartValue(on ? 0.0 : 1.0);
    m_threeDAnimation->setEndValue(on ? 1.0 : 0.0);
    m_threeDAnimation->start();
}

void Canvas::handle3DAnimationTiltRotChanged(const QPoint &tiltRot)
{
    beginUpdate();
    setTiltRot(tiltRot.x(), tiltRot.y());
    endUpdate();
}

void Canvas::handle3DAnimationSceneRectChanged(const QRectF &rect)
{
    beginUpdate();
    QGraphicsScene::setSceneRect(rect);
    endUpdate();
}

// Rotation centre

void Canvas::setRotationCenter(const QPointF &scenePoint)
{
    const QPointF center = unproject(scenePoint.x(), scenePoint.y());
    // setCenter tells the items when the centre moves; an unchanged centre costs them nothing.
    setCenter(center.x(), center.y());
}

void Canvas::handleCanvasRotationCenterIdeaIdChanged(const QUuid &, int changedLayer, const QUuid &ideaId)
{
    // The centre follows the idea of this canvas's own layer. Without an item for the id it falls
    // back to the middle in whole units, so a width of 801 gives 400.
    if (changedLayer != layer())
        return;
    const CanvasIdeaNode *item = ideaItemForId(ideaId);
    setRotationCenter(item ? item->scenePos() : QPointF(int(width() * 0.5), int(height() * 0.5)));
}

// Rotate and tilt by dragging

void Canvas::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (!rotateTiltPress(event))
        QGraphicsScene::mousePressEvent(event);
}

bool Canvas::rotateTiltPress(QGraphicsSceneMouseEvent *event)
{
    // The comparison is exact, so a left press with another button held is not taken and goes on
    // to the normal scene handling.
    if (mode() != RotateTiltMode || event->buttons() != Qt::LeftButton)
        return false;
    m_rotateTiltOffset = event->scenePos() - rotationCenter();
    event->accept();
    return true;
}

bool Canvas::rotateTiltMove(QGraphicsSceneMouseEvent *event)
{
    if (mode() != RotateTiltMode || event->buttons() != Qt::LeftButton)
        return false;
    const QPointF d = event->scenePos() - rotationCenter();
    // Each whole scene unit of vertical movement adds 20 to the tilt: from 1000, 30 units down
    // gives 1600. The result stays within -9000 to 9000.
    const int newTilt = std::clamp(int(tilt()) + 20 * int(d.y() - m_rotateTiltOffset.y()), -9000, 9000);
    const int f = int((d.x() - m_rotateTiltOffset.x() + 1) * 0.5);
    // Above the centre, dragging right increases the rotation; below it, dragging left does.
    const int sign = ((f >= 0 && d.y() <= 0) || (f < 0 && d.y() > 0)) ? 1 : -1;
    // On the centre itself the direction is undefined: only the tilt changes. The ratio can pass 1
    // when the pointer jumps; asin would give no angle then.
    const double length = std::hypot(d.x(), d.y());
    int step = 0;
    if (length > 0.0) {
        // Half the horizontal movement over the distance to the centre is the sine of half the
        // turn, hence the doubling; 18000 / Pi converts radians to hundredths of a degree. Going
        // from offset (0, -100) to (20, -100) gives f = 10, length about 102 and step -1125, so
        // the rotation grows by 1125.
        const double ratio = std::min(1.0, std::abs(f) / length);
        step = int(std::asin(ratio) * 2.0 * -18000.0 / Pi);
    }
    setTiltRot(newTilt, int(rotation()) - sign * step);
    // The next move is measured from here, not from the press; otherwise the movement already
    // applied would be added again.
    m_rotateTiltOffset = d;
    event->accept();
    return true;
}

} // namespace Velto::MMView
