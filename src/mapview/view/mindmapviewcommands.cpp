// The flag commands of the map (locks, task done, central ideas, idea text) and the named layout and
// numbering shortcuts.

#include "mapview/view/mindmapviewimpl.h"

#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/undo/operationhandle.h"
#include "document/undo/operationstack.h"

namespace Velto::MMView {

using Document::DrawableNode;
using Document::IdeaNode;

// Edits the selected items on behalf of menu entries and shortcuts. The lock and task flags share
// setSelectionFlag(), which refuses a read-only map, closes open title editors and passes the
// per-item edit to selectionCommand(); it tests the selection again in case closing an editor has
// emptied it. Central ideas and idea text use runCommand() and walk selectedIdeas() themselves.
// The layout and numbering commands only fix the argument of a general setter.
void MindmapViewImpl::setSelectionFlag(const QString &name, const std::function<void(DrawableNode *)> &edit)
{
    if (isReadOnly() || !hasSelection())
        return;
    // A title being typed would otherwise be written back over the locked item afterwards.
    selectedItemsTitleEditCloseAction();
    if (!hasSelection())
        return;
    selectionCommand(name, edit);
}

void MindmapViewImpl::setTaskDone(bool done)
{
    setSelectionFlag(done ? tr("set task done") : tr("unset task done"), [done](DrawableNode *item) {
        // The selection may hold links as well; they give null here and are passed over.
        if (IdeaNode *idea = IdeaNode::toIdeaNode(item))
            idea->setTaskDone(done);
    });
}

void MindmapViewImpl::taskDoneItems()
{
    setTaskDone(true);
}

void MindmapViewImpl::taskUndoneItems()
{
    setTaskDone(false);
}

void MindmapViewImpl::setIsLocked(bool lock)
{
    setSelectionFlag(lock ? tr("lock items") : tr("unlock items"),
        [lock](DrawableNode *item) { item->setIsLocked(lock); });
}

void MindmapViewImpl::lockItems()
{
    setIsLocked(true);
}

void MindmapViewImpl::unlockItems()
{
    setIsLocked(false);
}

void MindmapViewImpl::setIsCentral()
{
    // Layer and arrange mode are read once, so every idea in the loop is treated alike.
    const int layer = currentLayer();
    const bool arrange = isContinuousAutoArrange();
    runCommand(tr("set as central idea"), [&] {
        for (const QPointer<IdeaNode> &idea : selectedIdeas()) {
            if (!idea)
                continue;
            idea->setCentralIdea(layer, true);
            // Also for an idea that already was central: the rotation centre comes back to it.
            idea->emitSetAsRotationCenter(layer);
            // The pointer is tested a second time because the two calls above might have destroyed
            // the idea.
            if (arrange && idea)
                idea->autoArrange(layer, VeltoUtil::OperationHandle(), true);
        }
    });
}

void MindmapViewImpl::setText(const QString &text)
{
    runCommand(tr("set idea text"), [&] {
        for (const QPointer<IdeaNode> &idea : selectedIdeas()) {
            // Only text ideas that are still empty are filled, so existing text is not replaced:
            // of three text ideas holding "", "a" and "", the first and third change.
            if (idea && idea->subtype() == Document::IdeaNodeTypes::Text && idea->text().isEmpty())
                idea->setText(text);
        }
    });
}

// Takes no parameter, as do its siblings below, so that the layout menu can connect it by pointer
// and the layout pie by slot name.
void MindmapViewImpl::setSubtreeLayoutStar()
{
    setSubtreeLayout(Global::Enums::LayoutStar);
}

void MindmapViewImpl::setSubtreeLayoutSimpleListLeft()
{
    setSubtreeLayout(Global::Enums::LayoutSimpleListLeft);
}

void MindmapViewImpl::setSubtreeLayoutSimpleListRight()
{
    setSubtreeLayout(Global::Enums::LayoutSimpleListRight);
}

void MindmapViewImpl::setSubtreeLayoutSimpleListAlternating()
{
    setSubtreeLayout(Global::Enums::LayoutSimpleListAlternating);
}

void MindmapViewImpl::setSubtreeLayoutTopDown()
{
    setSubtreeLayout(Global::Enums::LayoutTopDown);
}

void MindmapViewImpl::setSubtreeLayoutBottomUp()
{
    setSubtreeLayout(Global::Enums::LayoutBottomUp);
}

void MindmapViewImpl::setSubtreeLayoutLeftToRight()
{
    setSubtreeLayout(Global::Enums::LayoutLeftToRight);
}

void MindmapViewImpl::setSubtreeLayoutRightToLeft()
{
    setSubtreeLayout(Global::Enums::LayoutRightToLeft);
}

void MindmapViewImpl::setSubtreeLayoutSideways()
{
    setSubtreeLayout(Global::Enums::LayoutSideways);
}

void MindmapViewImpl::setSubtreeLayoutSandwich()
{
    setSubtreeLayout(Global::Enums::LayoutSandwich);
}

void MindmapViewImpl::setRenumberClockwise()
{
    setRenumberOrientation(Global::Enums::OrientationClockwise);
}

void MindmapViewImpl::setRenumberCounterClockwise()
{
    setRenumberOrientation(Global::Enums::OrientationCounterClockwise);
}

void MindmapViewImpl::joinIdeas()
{ }

} // namespace Velto::MMView
