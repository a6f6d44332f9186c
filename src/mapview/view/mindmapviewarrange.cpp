// Arranging the whole map with its glide, the view's animation, and what the frame does when the
// shared view state changes.

#include "mapview/view/mindmapviewimpl.h"

#include "app/container/container.h"
#include "document/core/canvasnode.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/undo/operationstack.h"
#include "foundation/kernel/logclient.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "widgets/animation/mousecursorhandle.h"
#include "widgets/animation/variantanimation.h"
#include "widgets/log/logwindowimpl.h"

#include <QEasingCurve>
#include <QMainWindow>

#include <cmath>

namespace Velto::MMView {

using Document::IdeaNode;
using Document::Node;

namespace {

constexpr int arrangeGlideMsecs = 1500;
// Below this a coordinate counts as unmoved after sticky ideas were arranged.
constexpr double arrangeMoveTolerance = 1e-12;

bool arrangePositionsDiffer(const QMap<QUuid, UIUtil::Vec2D> &a, const QMap<QUuid, UIUtil::Vec2D> &b)
{
    if (a.size() != b.size())
        return true;
    for (auto i = a.cbegin(), j = b.cbegin(); i != a.cend(); ++i, ++j) {
        if (i.key() != j.key() || std::abs(i.value().x - j.value().x) > arrangeMoveTolerance
            || std::abs(i.value().y - j.value().y) > arrangeMoveTolerance)
            return true;
    }
    return false;
}

} // namespace

void MindmapViewImpl::prepareArrangeGlide()
{
    // Both maps are sorted by id, so one walk pairs them. An idea that came or went meanwhile has no
    // way to go: it is left out and stays where it is.
    m_glideIds.clear();
    m_glideFrom.clear();
    m_glideTo.clear();
    m_glideIds.reserve(m_positionsBefore.size());
    m_glideFrom.reserve(m_positionsBefore.size());
    m_glideTo.reserve(m_positionsBefore.size());
    auto to = m_positionsAfter.cbegin();
    for (auto it = m_positionsBefore.cbegin(); it != m_positionsBefore.cend(); ++it) {
        while (to != m_positionsAfter.cend() && to.key() < it.key())
            ++to;
        if (to == m_positionsAfter.cend() || to.key() != it.key())
            continue;
        m_glideIds.append(it.key());
        m_glideFrom.append(it.value());
        m_glideTo.append(to.value());
    }
}

namespace {

QPointF arrangeBetween(const QPointF &from, const QPointF &to, double t)
{
    return from + (to - from) * t;
}

// The window's shared message window, told where arranging reports go.
UIUtil::LogWindowImpl *arrangeLogWindow(VeltoBase::Container *container)
{
    auto *window = qobject_cast<QMainWindow *>(container ? container->docWindow() : nullptr);
    return UIUtil::LogWindowImpl::instanceFor(MindmapViewImpl::tr("Autoarrange Messages"), window);
}

} // namespace

void MindmapViewImpl::capturePositions(QMap<QUuid, UIUtil::Vec2D> &positions, QRectF &rect) const
{
    const int layer = m_canvas ? m_canvas->layer() : 0;
    positions = m_documentNode ? m_documentNode->childPositions(layer) : QMap<QUuid, UIUtil::Vec2D>();
    rect = m_documentNode ? m_documentNode->canvasRect(layer) : QRectF();
}

void MindmapViewImpl::autoArrange()
{
    Canvas *map = canvas();
    if (!map || !m_documentNode || isReadOnly())
        return;
    const int layer = map->layer();
    bool cancelled = false;
    {
        const UIUtil::MouseCursorHandle cursor(Qt::WaitCursor);
        VeltoUtil::OperationStack *stack = opStack();
        const VeltoUtil::OperationHandle step
            = stack ? stack->createOperationHandle(tr("Arrange Map"), false) : VeltoUtil::OperationHandle();
        beginCanvasUpdate();
        beginChangeBatch();
        UIUtil::LogClient log;
        log.setLogWindow(arrangeLogWindow(container()));
        log.setAllowCancel(true);
        log.start();
        capturePositions(m_positionsBefore, m_canvasRectBefore);
        for (Node *node : visibleCentralIdeas()) {
            if (log.isCancelled())
                break;
            IdeaNode *central = IdeaNode::toIdeaNode(node);
            log.setStepTitle(tr("Arranging \"%1\"").arg(central->title()));
            central->autoArrange(layer, step, true);
        }
        cancelled = log.isCancelled();
        if (!cancelled) {
            if (m_canvasView)
                m_canvasView->zoomToFit();
            capturePositions(m_positionsAfter, m_canvasRectAfter);
        }
        endChangeBatch();
        endCanvasUpdate();
    }
    // The glide starts once the arrangement is its own closed step, so that its steps merge with
    // each other and not into the arrangement.
    if (!cancelled)
        startArrangeGlide();
}

void MindmapViewImpl::startArrangeGlide()
{
    if (!m_arrangeAnimation) {
        m_arrangeAnimation = new UIUtil::VariantAnimation(this);
        connect(m_arrangeAnimation, &QVariantAnimation::valueChanged, this,
            &MindmapViewImpl::handleAutoArrangeAnimationValueChanged);
        connect(
            m_arrangeAnimation, &QAbstractAnimation::finished, this, [this] { setGlideUnindexed(false); });
    }
    m_arrangeAnimation->stop();
    prepareArrangeGlide();
    setGlideUnindexed(true);
    m_glideStackIndex = -1;
    m_arrangeAnimation->setStartValue(0.0);
    m_arrangeAnimation->setEndValue(1.0);
    m_arrangeAnimation->setEasingCurve(QEasingCurve::InOutCubic);
    m_arrangeAnimation->setDuration(arrangeGlideMsecs);
    m_arrangeAnimation->start();
}

void MindmapViewImpl::handleAutoArrangeAnimationValueChanged(const QVariant &value)
{
    Canvas *map = canvas();
    if (!map || !m_documentNode)
        return;
    // An undo, a redo or an edit made while the ideas glide ends the glide where it is: going on
    // would move them away from what the history holds and throw away what there is to redo.
    VeltoUtil::OperationStack *stack = opStack();
    if (stack && m_glideStackIndex >= 0
        && (stack->index() != m_glideStackIndex || stack->count() != m_glideStackIndex)) {
        m_arrangeAnimation->stop();
        setGlideUnindexed(false);
        return;
    }
    const double t = value.toDouble();
    Document::PositionList positions;
    positions.ids = m_glideIds;
    if (t == 1.0) {
        // The last step puts each idea exactly where the arrangement left it.
        positions.values = m_glideTo;
    } else {
        positions.values.resize(m_glideIds.size());
        for (int i = 0; i < m_glideIds.size(); ++i)
            positions.values[i] = m_glideFrom.at(i) + (m_glideTo.at(i) - m_glideFrom.at(i)) * t;
    }
    const QRectF rect(arrangeBetween(m_canvasRectBefore.topLeft(), m_canvasRectAfter.topLeft(), t),
        arrangeBetween(m_canvasRectBefore.bottomRight(), m_canvasRectAfter.bottomRight(), t));
    // The canvas node announces its rectangle once, at the last step.
    const QPointer<Document::CanvasNode> canvasNode = m_canvasNode;
    const bool wasBlocked = canvasNode && canvasNode->signalsBlocked();
    if (canvasNode && t != 1.0)
        canvasNode->blockSignals(true);
    // Both ends of most links move: each link finds its route once, after all of them.
    map->beginLinkRouteBatch();
    m_documentNode->setAllCoords(map->layer(), std::move(positions), rect);
    map->endLinkRouteBatch();
    if (canvasNode)
        canvasNode->blockSignals(wasBlocked);
    m_glideStackIndex = stack ? stack->index() : -1;
    if (t == 1.0)
        setGlideUnindexed(false);
}

void MindmapViewImpl::setGlideUnindexed(bool on)
{
    // Each step moves the same ideas: the scene finds their items and the links to route once, and
    // again only when an item comes or goes meanwhile. A new glide starts from a fresh list.
    if (m_glidePlanHeld && (!on || m_glidePlanHeld != canvas())) {
        m_glidePlanHeld->holdBatchMovePlan(false);
        m_glidePlanHeld = nullptr;
    }
    if (on && canvas()) {
        canvas()->holdBatchMovePlan(true);
        m_glidePlanHeld = canvas();
    }
    // Each step moves every item: the index would take each out and put it back, and sort them all
    // again for the next paint. Without it the glide paints in stacking order as before; the index is
    // built once, when the ideas stand still.
    if (on && !m_glideUnindexed) {
        Canvas *map = canvas();
        if (map && map->letIndexGo())
            m_glideUnindexed = map;
    } else if (!on && m_glideUnindexed) {
        Canvas *map = m_glideUnindexed.data();
        m_glideUnindexed = nullptr;
        map->buildIndexAgain();
    }
}

void MindmapViewImpl::startAnimation()
{
    Canvas *map = canvas();
    if (!map || m_animating)
        return;
    VeltoUtil::OperationStack *stack = opStack();
    m_animationStep
        = stack ? stack->createOperationHandle(tr("auto arrange"), false) : VeltoUtil::OperationHandle();
    m_readOnlyBeforeAnimation = map->isReadOnly();
    setReadOnly(true);
    m_animating = true;
    schedule(2, map->owner());
}

void MindmapViewImpl::stopAnimation()
{
    if (!m_animating)
        return;
    m_animating = false;
    unschedule();
    // A view that was locked before stays locked.
    setReadOnly(m_readOnlyBeforeAnimation);
    m_animationStep = VeltoUtil::OperationHandle();
}

bool MindmapViewImpl::isContinuousAutoArrange()
{
    Canvas *map = canvas();
    return map && map->CanvasStateRoot::isContinuousAutoArrange();
}

void MindmapViewImpl::setContinuousAutoArrange(bool on)
{
    Canvas *map = canvas();
    if (!map || map->CanvasStateRoot::isContinuousAutoArrange() == on)
        return;
    map->setContinuousAutoArrange(on);
    if (!on || !m_documentNode)
        return;
    const UIUtil::MouseCursorHandle cursor(Qt::WaitCursor);
    const int layer = map->layer();
    for (Node *node : visibleCentralIdeas())
        IdeaNode::toIdeaNode(node)->autoArrange(layer, VeltoUtil::OperationHandle(), true);
}

void MindmapViewImpl::stateChanged(int mask)
{
    ++m_cameraUpdates;
    Canvas *map = canvas();
    if (mask & CanvasStateRoot::ZoomChanged)
        emit zoomChanged(zoom());
    if (mask & CanvasStateRoot::TiltChanged)
        emit tiltChanged(map ? map->tilt() : 0.0);
    if (mask & CanvasStateRoot::RotationChanged)
        emit rotChanged(map ? map->rotation() : 0.0);
    if (mask & CanvasStateRoot::ThreeDChanged)
        emit threeDEnabledChanged(map && map->isThreeD());
    // Fitting a layer seen the first time is no edit.
    if ((mask & CanvasStateRoot::LayerFirstShown) && m_canvasView)
        m_canvasView->zoomToFit();
}

void MindmapViewImpl::modeChanged()
{
    Canvas *map = canvas();
    if (!map)
        return;
    const int now = map->mode();
    const int before = map->previousMode();
    if (now == CanvasStateRoot::NormalMode) {
        if (before == CanvasStateRoot::StickyIdeasMode)
            arrangeStickyIdeas();
        else if (before == CanvasStateRoot::CreateIdeasMode)
            selectedItemsTitleEditCloseAction();
    }
    if (before != now)
        announceStateChanged();
}

void MindmapViewImpl::arrangeStickyIdeas()
{
    Canvas *map = canvas();
    if (!map || !m_documentNode)
        return;
    const int layer = map->layer();
    beginCanvasUpdate();
    {
        UIUtil::LogClient log;
        log.setLogWindow(arrangeLogWindow(container()));
        capturePositions(m_positionsBefore, m_canvasRectBefore);
        const QList<QUuid> ids = map->stickyIdeas();
        refresh(true);
        for (const QUuid &id : ids) {
            IdeaNode *idea = IdeaNode::toIdeaNode(m_documentNode->childById(id));
            if (!idea || idea->state() == Node::Deleted || !idea->hasCollapsedChild(layer))
                continue;
            idea->expandSubtree(layer, true, true);
            idea->autoArrange(layer, VeltoUtil::OperationHandle(), true);
        }
        map->clearStickyIdeas();
        if (m_canvasNode)
            m_canvasNode->updateRect(layer);
        capturePositions(m_positionsAfter, m_canvasRectAfter);
    }
    endCanvasUpdate();
    if (arrangePositionsDiffer(m_positionsBefore, m_positionsAfter))
        startArrangeGlide();
}

} // namespace Velto::MMView
