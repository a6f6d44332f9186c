// Dragging the selected ideas together, putting an idea in front of or behind the ideas it overlaps,
// and growing or shrinking the selected ideas.

#include "document/core/node.h"
#include "document/ideas/ideanode.h"
#include "document/undo/operationhandle.h"
#include "document/undo/operationstack.h"
#include "foundation/geometry/vec2d.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasideanode.h"

#include <limits>

using Velto::Document::IdeaNode;

namespace Velto::MMView {

void Canvas::localMoveBy(CanvasIdeaNode *item, const UIUtil::Vec2D &delta)
{
    if (!item)
        return;
    item->setLocalMove(true);
    item->setPos(item->pos() + delta.toPointF());
    item->announceLocalMovedTo(layer(), item->pos());
    item->announceLocalMovedToDocCoords(layer(), UIUtil::Vec2D(unprojectPoint(item->pos())));
}

void Canvas::setLocalMoving(CanvasIdeaNode *item, bool moving)
{
    if (!item || item->isLocalMove() == moving)
        return;
    item->setLocalMove(moving);
    if (moving)
        return;
    if (IdeaNode *idea = item->idea())
        idea->setPosition(layer(), UIUtil::Vec2D(unprojectPoint(item->pos())), true, false);
}

void Canvas::selectedCanvasIdeasStartLocalMove()
{
    for (CanvasIdeaNode *item : selectedIdeaItems())
        item->setLocalMove(true);
}

void Canvas::selectedCanvasIdeasLocalMoveBy(const UIUtil::Vec2D &delta, CanvasIdeaNode *pExceptThisOne)
{
    for (CanvasIdeaNode *item : selectedIdeaItems()) {
        if (item != pExceptThisOne)
            localMoveBy(item, delta);
    }
}

void Canvas::selectedCanvasIdeasEndLocalMove()
{
    // Writing a position may change the selection's items: each is guarded.
    QList<QPointer<CanvasIdeaNode>> items;
    for (CanvasIdeaNode *item : selectedIdeaItems())
        items.append(item);
    // Several ideas dragged together are one step, as one idea is.
    VeltoUtil::OperationStack *stack = m_documentNode ? m_documentNode->opStack() : nullptr;
    const VeltoUtil::OperationHandle step = stack && items.size() > 1
        ? stack->createOperationHandle(tr("move ideas"), false)
        : VeltoUtil::OperationHandle();
    for (const QPointer<CanvasIdeaNode> &item : qAsConst(items)) {
        if (item)
            setLocalMoving(item, false);
    }
    if (!isContinuousAutoArrange() || !m_documentNode)
        return;
    for (IdeaNode *central : IdeaNode::centralIdeasOnLayer(m_documentNode, layer()))
        central->autoArrange(layer(), VeltoUtil::OperationHandle(), false);
}

void Canvas::moveToFront()
{
    moveToFrontOrBack(true);
}

void Canvas::moveToBack()
{
    moveToFrontOrBack(false);
}

void Canvas::moveToFrontOrBack(bool front)
{
    VeltoUtil::OperationStack *stack = m_documentNode ? m_documentNode->opStack() : nullptr;
    const VeltoUtil::OperationHandle step = stack
        ? stack->createOperationHandle(front ? tr("move idea to front") : tr("move idea to back"), false)
        : VeltoUtil::OperationHandle();
    CanvasIdeaNode *item = singleSelectedIdeaItem();
    if (!item)
        return;
    // The ideas' own stacking on the layer decides: a selected item is drawn above everything, so
    // the items' scene z values say nothing about it.
    IdeaNode *idea = item->idea();
    if (!idea)
        return;
    const int current = layer();
    const double z = idea->z(current);
    double extreme = front ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    bool overlaps = false;
    for (QGraphicsItem *other : item->collidingItems(Qt::IntersectsItemShape)) {
        if (other->type() != CanvasIdeaNode::Type)
            continue;
        IdeaNode *otherIdea = static_cast<CanvasIdeaNode *>(other)->idea();
        if (!otherIdea)
            continue;
        const double otherZ = int(otherIdea->z(current));
        overlaps = true;
        if (front ? otherZ > extreme : otherZ < extreme)
            extreme = otherZ;
    }
    // "At least": an idea level with the extreme still moves past it.
    if (overlaps && (front ? extreme >= z : z >= extreme))
        idea->setZ(current, extreme + (front ? 1 : -1));
    updateScene();
}

void Canvas::enlargeSelectedItems()
{
    for (CanvasItem *item : ideaItems()) {
        if (item && item->isSelected())
            item->toIdeaItem()->enlarge();
    }
}

void Canvas::shrinkSelectedItems()
{
    for (CanvasItem *item : ideaItems()) {
        if (item && item->isSelected())
            item->toIdeaItem()->shrink();
    }
}

} // namespace Velto::MMView
