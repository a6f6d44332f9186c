// The structure commands of the map: subtree layouts and numbering, transformations, branches,
// collapse and visibility, the text-view flags, references and links, explode, conversion and split.

#include "mapview/view/mindmapviewimpl.h"

#include "document/core/canvasnode.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/core/nodetypes.h"
#include "document/core/nodevectoriterator.h"
#include "document/ideas/headingidbatch.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/undo/operationhandle.h"
#include "document/undo/operationstack.h"
#include "foundation/kernel/randomsource.h"
#include "mapview/canvas/canvas.h"
#include "widgets/animation/mousecursorhandle.h"
#include "widgets/messageboxes.h"

#include <QAction>
#include <QHash>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace Velto::MMView {

using Document::DrawableNode;
using Document::IdeaNode;
using Document::LinkNode;
using Document::Node;

namespace {

// Signals of position (0x80) and tree relation (0x200, the layouts the links follow) stay quiet while a
// whole map is laid out; unblocking announces each node's final state once.
constexpr int layoutSignalClass = 0x80 | 0x200;

// Null counts as not alive, so the result of a failed type conversion can be passed straight in. A
// node marked Deleted can still be among its parent's children, which is why loops over child
// nodes need more than a null test.
bool isAliveNode(const Node *node)
{
    return node && node->state() != Node::Deleted;
}

// The ideas a selected idea keeps open: its subtree and its path up to the central idea.
QSet<const IdeaNode *> branchOf(const IdeaNode *selected, int layer)
{
    QSet<const IdeaNode *> branch;
    for (const IdeaNode *below : selected->subtreeIdeas(layer, false))
        branch.insert(below);
    // The set is also the guard of this climb: an ancestor that is already in it ends the loop, so
    // a parent chain damaged into a circle cannot run for ever. For that the subtree has to be
    // collected first.
    for (const IdeaNode *up = selected->parentIdea(layer); up && !branch.contains(up);
         up = up->parentIdea(layer))
        branch.insert(up);
    return branch;
}

} // namespace

// ---- helpers

QVector<QPointer<IdeaNode>> MindmapViewImpl::selectedIdeas() const
{
    // Picks the ideas out of the selection and drops links and other items. The guarded pointers
    // turn null when an idea is destroyed, so callers that edit while they loop test each one
    // again.
    QVector<QPointer<IdeaNode>> ideas;
    for (const QPointer<DrawableNode> &drawable : selectedDrawables()) {
        if (IdeaNode *idea = IdeaNode::toIdeaNode(drawable.data()))
            ideas.append(idea);
    }
    return ideas;
}

// The common frame of the batch commands: one undo step, one change batch and one canvas update
// around the edit. On a read-only map or with nothing selected the edit is not called at all. The
// rearranging needs both the caller's flag and continuous auto-arrange, and it runs inside the
// frame, so that undo takes back the edit together with its layout.
void MindmapViewImpl::runSelectionBatch(
    const QString &name, bool rearrange, const std::function<void()> &edit)
{
    if (isReadOnly() || !hasSelection())
        return;
    beginCanvasUpdate();
    beginChangeBatch();
    {
        const UIUtil::MouseCursorHandle cursor(Qt::WaitCursor);
        VeltoUtil::OperationStack *stack = opStack();
        const VeltoUtil::OperationHandle handle
            = stack ? stack->createOperationHandle(name, true) : VeltoUtil::OperationHandle();
        edit();
        if (rearrange && isContinuousAutoArrange())
            rearrangeSelectedSubtrees();
        // The batch was begun last and is ended first. Both end while the undo handle is still in
        // scope, so changes made in closing them still belong to the step.
        endChangeBatch();
        endCanvasUpdate();
    }
}

// ---- layouts and numbering

void MindmapViewImpl::setSubtreeLayout(Global::Enums::SubtreeLayout layout)
{
    // Gives the chosen layout to the selected ideas that are visible on the current layer, or to
    // the central ideas of the layer when nothing is selected. The whole run is one undo step.
    if (isReadOnly() || !m_documentNode)
        return;
    const int layer = currentLayer();
    VeltoUtil::OperationStack *stack = opStack();
    {
        const VeltoUtil::OperationHandle handle = stack
            ? stack->createOperationHandle(tr("set subtree layout"), false)
            : VeltoUtil::OperationHandle();
        beginCanvasUpdate();
        beginChangeBatch();
        QVector<QPointer<IdeaNode>> targets;
        // The number of selected items decides, not the number of usable ones. With a single
        // hidden idea selected, the list of targets stays empty instead of falling back on the
        // central ideas.
        if (m_documentNode->selectedCount() == 0) {
            for (IdeaNode *central : IdeaNode::centralIdeasOnLayer(m_documentNode, layer))
                targets.append(central);
        } else {
            for (const QPointer<IdeaNode> &idea : selectedIdeas()) {
                if (idea && idea->isVisible(layer))
                    targets.append(idea);
            }
        }
        // Blocking and unblocking have to name the same signal classes, and no return may be
        // placed between them, or the nodes would stay silent after the command.
        m_documentNode->setBlockSignalsRecursive(true, layoutSignalClass);
        for (const QPointer<IdeaNode> &idea : targets) {
            if (idea)
                idea->autoArrangeWithLayout(layer, int(layout), handle, false);
        }
        m_documentNode->setBlockSignalsRecursive(false, layoutSignalClass);
        // The blocked signals never reached the document.
        if (m_document)
            m_document->setIsDirty(true);
        endChangeBatch();
        endCanvasUpdate();
        // Choosing a layout also switches continuous auto-arrange on, so later batch commands that
        // ask for rearranging will lay out the selected subtrees again.
        setContinuousAutoArrange(true);
        emit selectionChanged();
    }
}

void MindmapViewImpl::setOrientation(Global::Enums::Orientation orientation)
{
    // Sets the selected ideas alone. setRenumberOrientation is the one that carries the value on
    // through the tree below them.
    const int layer = currentLayer();
    selectionCommand(tr("set orientation"), [&](DrawableNode *item) {
        if (IdeaNode *idea = IdeaNode::toIdeaNode(item))
            idea->setOrientation(layer, int(orientation));
    });
}

void MindmapViewImpl::setRenumberOrientation(Global::Enums::Orientation orientation)
{
    if (isReadOnly())
        return;
    const int layer = currentLayer();
    const UIUtil::MouseCursorHandle cursor(Qt::WaitCursor);
    VeltoUtil::OperationStack *stack = opStack();
    const VeltoUtil::OperationHandle handle = stack
        ? stack->createOperationHandle(tr("Change renumbering orientation"), true)
        : VeltoUtil::OperationHandle();
    beginCanvasUpdate();
    for (const QPointer<IdeaNode> &start : selectedIdeas()) {
        // The visited list ends the walk on a tree damaged into a loop.
        QSet<QUuid> visited;
        // Each selected idea starts a walk of its own, bounded by the start idea that is passed to
        // nextInTree. The visited ids begin empty for each start, so if an idea and one below it
        // are both selected, the lower one is set twice, to the same value.
        for (IdeaNode *idea = start; idea && !visited.contains(idea->id());
             idea = idea->nextInTree(layer, start, true)) {
            visited.insert(idea->id());
            idea->setOrientation(layer, int(orientation));
        }
    }
    endCanvasUpdate();
}

void MindmapViewImpl::selectedIdeasArrange()
{
    if (isReadOnly())
        return;
    const int layer = currentLayer();
    VeltoUtil::OperationStack *stack = opStack();
    const VeltoUtil::OperationHandle handle = stack
        ? stack->createOperationHandle(tr("Auto-Arrange Branches"), true)
        : VeltoUtil::OperationHandle();
    beginCanvasUpdate();
    for (const QPointer<IdeaNode> &idea : selectedIdeas()) {
        // The handle above already holds the step for the whole selection, so the single layouts
        // are given an empty one.
        if (idea)
            idea->autoArrange(layer, VeltoUtil::OperationHandle(), true);
    }
    endCanvasUpdate();
}

void MindmapViewImpl::setNewEndOfList()
{
    const int layer = currentLayer();
    selectionCommand(tr("set branch style"), [&](DrawableNode *item) {
        if (IdeaNode *idea = IdeaNode::toIdeaNode(item))
            idea->moveToEndOfSimpleList(layer);
    });
}

// ---- transformations

void MindmapViewImpl::rotateClockwise()
{
    // The turn is multiplied on after the idea's present matrix, so repeated turns add up: two
    // make 180 degrees, and a counter-clockwise one takes a turn back. With y pointing down, as in
    // Qt's widget coordinates, a positive angle turns clockwise.
    selectionCommand(tr("rotate clockwise"), [](DrawableNode *item) {
        // Turning is allowed on a locked idea: the lock keeps its place and size.
        if (IdeaNode *idea = IdeaNode::toIdeaNode(item))
            idea->setWMatrix(idea->wMatrix() * QMatrix().rotate(90));
    });
}

void MindmapViewImpl::rotateCounterClockwise()
{
    selectionCommand(tr("rotate counter-clockwise"), [](DrawableNode *item) {
        if (IdeaNode *idea = IdeaNode::toIdeaNode(item))
            idea->setWMatrix(idea->wMatrix() * QMatrix().rotate(-90));
    });
}

void MindmapViewImpl::mirrorHorizontal()
{
    selectionCommand(tr("mirror left-right"), [](DrawableNode *item) {
        if (IdeaNode *idea = IdeaNode::toIdeaNode(item))
            idea->mirrorHorizontally();
    });
}

void MindmapViewImpl::mirrorVertical()
{
    selectionCommand(tr("mirror up-down"), [](DrawableNode *item) {
        if (IdeaNode *idea = IdeaNode::toIdeaNode(item))
            idea->mirrorVertically();
    });
}

void MindmapViewImpl::scale(double factor)
{
    // The test is written as a negated comparison so that a factor that is not a number is refused
    // along with zero and negative ones.
    if (isReadOnly() || !(factor > 0))
        return;
    // A small step of a pinch or wheel is noise, not a wish to resize.
    if (factor > 0.98 && factor < 1.02)
        factor = 1;
    beginCanvasUpdate();
    // After the rounding above, 1.01 has become 1 and no idea is scaled, while 1.02 lies just
    // outside the band and goes through. Links take the factor as a step of their line width and
    // get the call even when it is 1.
    for (const QPointer<DrawableNode> &item : selectedDrawables()) {
        if (IdeaNode *idea = IdeaNode::toIdeaNode(item.data())) {
            if (factor != 1)
                idea->scaleBy(factor);
        } else if (LinkNode *link = LinkNode::toLinkNode(item.data())) {
            link->stepLineWidth(factor);
        }
    }
    endCanvasUpdate();
}

// ---- branches

void MindmapViewImpl::collapseSubtreeIdeas()
{
    setSubtreeIdeasExpanded(false);
}

void MindmapViewImpl::expandSubtreeIdeas()
{
    setSubtreeIdeasExpanded(true);
}

void MindmapViewImpl::expandEntireSubtreeIdeas()
{
    const int layer = currentLayer();
    runSelectionBatch(tr("Expand Subtree Ideas"), true, [&] {
        for (const QPointer<IdeaNode> &idea : selectedIdeas()) {
            if (idea)
                idea->expandSubtree(layer, true, true);
        }
    });
}

bool MindmapViewImpl::canCollapseEverythingButSubtreeIdeas()
{
    // A visible central idea is refused because its branch is the whole tree, which would leave
    // nothing to collapse.
    const IdeaNode *idea = IdeaNode::toIdeaNode(singleSelectedChild());
    return idea && !idea->isVisibleCentralIdea(currentLayer());
}

bool MindmapViewImpl::canCollapseEverythingButNextSubtreeIdeas()
{
    // The neighbour commands share this test, which does not look whether there is a next or
    // previous branch to go to.
    return canCollapseEverythingButSubtreeIdeas();
}

bool MindmapViewImpl::canCollapseEverythingButPreviousSubtreeIdeas()
{
    return canCollapseEverythingButSubtreeIdeas();
}

void MindmapViewImpl::collapseEverythingButSubtreeIdeas()
{
    showOnlyBranch(tr("collapse everything but selected branch"), 0);
}

void MindmapViewImpl::collapseEverythingButNextSubtreeIdeas()
{
    showOnlyBranch(tr("collapse everything but next branch"), 1);
}

void MindmapViewImpl::collapseEverythingButPreviousSubtreeIdeas()
{
    showOnlyBranch(tr("collapse everything but previous branch"), -1);
}

// Carries out the three collapse commands. Step 0 keeps the branch of the selected idea, while 1
// and -1 first move the selection to the next or previous branch and then keep that one.
void MindmapViewImpl::showOnlyBranch(const QString &name, int step)
{
    if (isReadOnly() || !canCollapseEverythingButSubtreeIdeas())
        return;
    const int layer = currentLayer();
    beginCanvasUpdate();
    beginChangeBatch();
    {
        const UIUtil::MouseCursorHandle cursor(Qt::WaitCursor);
        VeltoUtil::OperationStack *stack = opStack();
        const VeltoUtil::OperationHandle handle
            = stack ? stack->createOperationHandle(name, true) : VeltoUtil::OperationHandle();
        IdeaNode *first = IdeaNode::toIdeaNode(m_documentNode->firstSelectedChild());
        IdeaNode *central = first ? first->centralIdea(layer) : nullptr;
        // Moving to a neighbour needs a central idea to start from. Without one nothing is
        // collapsed, but control still reaches the calls below that close the batch and the canvas
        // update.
        if (step == 0 || central) {
            if (step != 0) {
                // The tree is opened first, since the neighbour may have been collapsed by an
                // earlier call of this command. The selection has to move before the collapse,
                // which reads the selection afresh to learn which branch to keep.
                central->expandSubtree(layer, true, true);
                IdeaNode::selectNextBranch(m_documentNode, layer, step > 0);
            }
            collapseEverythingButSelectedBranches();
        }
        endChangeBatch();
        endCanvasUpdate();
        if (isContinuousAutoArrange())
            rearrangeSelectedSubtrees();
    }
}

// Works from the current selection and opens no undo step itself, so the caller has to hold one,
// as showOnlyBranch does.
void MindmapViewImpl::collapseEverythingButSelectedBranches()
{
    if (!m_documentNode)
        return;
    const int layer = currentLayer();
    // Each tree is walked once per selected idea in it, with its branch found once: no connection
    // test per idea.
    for (const QPointer<IdeaNode> &selected : selectedIdeas()) {
        if (!selected)
            continue;
        const QSet<const IdeaNode *> branch = branchOf(selected, layer);
        // Take a central idea C with branches A and B, and A1 under A selected. The branch set
        // holds A, C and what lies below A1, so B is collapsed while A and C are left alone. The
        // selected idea is spared by its own selection flag, and nothing is opened here.
        for (IdeaNode *idea : selected->linkedIdeas(layer, nullptr)) {
            if (!idea->isSelected() && !branch.contains(idea))
                idea->setCollapsed(layer, true);
        }
    }
    if (isContinuousAutoArrange())
        rearrangeSelectedSubtrees();
}

// ---- visibility and the text view

void MindmapViewImpl::setSubtreeIdeasExpanded(bool expanded)
{
    const int layer = currentLayer();
    // The layer is read once before the batch, so all the ideas are changed on the same layer. The
    // flag is handed on reversed, since the ideas store whether they are collapsed, not whether
    // they are expanded.
    runSelectionBatch(tr("%1 ideas").arg(expanded ? tr("Expand") : tr("Collapse")), true, [&] {
        for (const QPointer<IdeaNode> &idea : selectedIdeas()) {
            if (idea)
                idea->setSubtreeCollapsed(layer, !expanded);
        }
    });
}

void MindmapViewImpl::setSubtreeIdeasVisibility(bool visible)
{
    const int layer = currentLayer();
    // Showing and hiding set the same collapsed flag as expanding and collapsing do, and the two
    // pairs of commands differ only in the name of the undo step.
    runSelectionBatch(tr("%1 ideas").arg(visible ? tr("Show") : tr("Hide")), true, [&] {
        for (const QPointer<IdeaNode> &idea : selectedIdeas()) {
            if (idea)
                idea->setSubtreeCollapsed(layer, !visible);
        }
    });
}

// Goes through the document's child nodes whatever is selected, so it sets up its own frame:
// runSelectionBatch would give up on an empty selection. Each living drawable node, not only
// ideas, has its collapsed flag cleared for the current layer.
void MindmapViewImpl::showAllIdeas()
{
    if (isReadOnly() || !m_documentNode)
        return;
    const int layer = currentLayer();
    beginCanvasUpdate();
    beginChangeBatch();
    {
        const UIUtil::MouseCursorHandle cursor(Qt::WaitCursor);
        VeltoUtil::OperationStack *stack = opStack();
        const VeltoUtil::OperationHandle handle
            = stack ? stack->createOperationHandle(tr("Show ideas"), true) : VeltoUtil::OperationHandle();
        for (Node *child : m_documentNode->childNodes()) {
            DrawableNode *drawable = DrawableNode::toDrawableNode(child);
            if (isAliveNode(drawable))
                drawable->setCollapsed(layer, false);
        }
        endChangeBatch();
        endCanvasUpdate();
    }
}

namespace {

// Recomputes the heading numbers of every idea after the earliest changed idea of each tree, once per
// tree: the numbers follow which ideas the text view shows.
void renumberAfter(const QVector<QPointer<IdeaNode>> &changed, int layer)
{
    // Changed ideas are grouped under their central idea, so a tree is walked once however many of
    // its ideas have changed. An idea without a central idea on this layer is left out, as there
    // is no tree to walk.
    QHash<IdeaNode *, QSet<const IdeaNode *>> changedPerTree;
    for (const QPointer<IdeaNode> &idea : changed) {
        if (!idea)
            continue;
        IdeaNode *central = idea->centralIdea(layer);
        if (central)
            changedPerTree[central].insert(idea);
    }
    // Stays in scope until the function ends, so that the refreshes of all the trees fall into one
    // numbering batch.
    const Document::HeadingIdBatch numbering;
    for (auto it = changedPerTree.cbegin(); it != changedPerTree.cend(); ++it) {
        bool after = false;
        for (DrawableNode *item : it.key()->collectTree(layer, false)) {
            IdeaNode *idea = IdeaNode::toIdeaNode(item);
            if (!idea)
                continue;
            if (after) {
                idea->setHeadingIdStale(layer, true);
                idea->refreshHeadingId(layer);
            }
            // Set only after the idea has been handled, so the earliest changed idea itself is not
            // renumbered here. In the tree order A, B, C, D with B and D changed, C and D are
            // recomputed, and A and B are left as they are.
            after = after || it.value().contains(idea);
        }
    }
}

} // namespace

void MindmapViewImpl::setSelectedItemsShowInTextView(bool show)
{
    const int layer = currentLayer();
    // An idea takes its whole subtree along, while any other selected item changes only its own
    // flag. Nothing is rearranged, whatever the auto-arrange setting.
    runSelectionBatch(tr("%1 items in text view").arg(show ? tr("Show") : tr("Hide")), false, [&] {
        QVector<QPointer<IdeaNode>> changed;
        for (const QPointer<DrawableNode> &item : selectedDrawables()) {
            if (IdeaNode *idea = IdeaNode::toIdeaNode(item.data())) {
                for (IdeaNode *below : idea->subtreeIdeas(layer, false))
                    below->setShowInTextView(layer, show);
                // Recording the selected idea is enough, because renumberAfter goes on from the
                // earliest recorded idea to the end of its tree.
                changed.append(idea);
            } else if (item) {
                item->setShowInTextView(layer, show);
            }
        }
        // Has to wait until the flags of the whole selection are set, or numbers would be worked
        // out from a half-changed text view.
        renumberAfter(changed, layer);
    });
}

void MindmapViewImpl::setSelectedItemsShowTitleInTextView(bool show)
{
    const int layer = currentLayer();
    // Changes the selected ideas alone, without their subtrees, and passes over links and other
    // items.
    runSelectionBatch(tr("%1 items title in text view").arg(show ? tr("Show") : tr("Hide")), false, [&] {
        const QVector<QPointer<IdeaNode>> ideas = selectedIdeas();
        for (const QPointer<IdeaNode> &idea : ideas) {
            if (idea)
                idea->setShowTitleInTextView(layer, show);
        }
        // An idea without its title in the text view takes no heading number either.
        renumberAfter(ideas, layer);
    });
}

void MindmapViewImpl::showSelectedIdeasOnLayerActionClicked(QAction *action)
{
    if (!action || isReadOnly() || !hasSelection())
        return;
    // The action carries the number of the target layer as its data. toInt also gives 0 for data
    // that is no number, so without this flag such an action would show the ideas on layer 0.
    bool isNumber = false;
    const int target = action->data().toInt(&isNumber);
    // With three layers, 0 to 2 are accepted. The check comes before the undo step is opened, so a
    // refused action leaves no empty step behind.
    if (!isNumber || target < 0 || target >= layerCount())
        return;
    const UIUtil::MouseCursorHandle cursor(Qt::WaitCursor);
    VeltoUtil::OperationStack *stack = opStack();
    const VeltoUtil::OperationHandle handle = stack
        ? stack->createOperationHandle(tr("Show ideas on layer '%1'").arg(layerNames().value(target)), true)
        : VeltoUtil::OperationHandle();
    for (const QPointer<IdeaNode> &idea : selectedIdeas()) {
        if (idea)
            idea->setVisible(target, true);
    }
}

void MindmapViewImpl::showSelectedIdeasOnlyOnCurrentLayerActionClicked()
{
    if (isReadOnly() || !hasSelection())
        return;
    const int layer = currentLayer();
    const UIUtil::MouseCursorHandle cursor(Qt::WaitCursor);
    VeltoUtil::OperationStack *stack = opStack();
    const VeltoUtil::OperationHandle handle = stack
        ? stack->createOperationHandle(
            tr("Show ideas only on layer '%1'").arg(layerNames().value(layer)), true)
        : VeltoUtil::OperationHandle();
    // The layer is the current one, so no range test is needed here, unlike in the command that
    // takes its layer from an action.
    for (const QPointer<IdeaNode> &idea : selectedIdeas()) {
        if (idea)
            idea->setVisibleOnLayer(layer);
    }
}

// ---- references and links

void MindmapViewImpl::changeLinkToLink()
{
    // Turns the selected references into links of the tree. A tree has one central idea, so a link
    // that joins two trees also has to take that rank from one of them. A link whose ends are
    // already joined would close a loop and goes back to being a reference.
    if (isReadOnly())
        return;
    bool loop = false;
    {
        VeltoUtil::OperationStack *stack = opStack();
        const VeltoUtil::OperationHandle handle = stack
            ? stack->createOperationHandle(tr("turn reference into link"), false)
            : VeltoUtil::OperationHandle();
        beginCanvasUpdate();
        for (const QPointer<DrawableNode> &item : selectedDrawables()) {
            LinkNode *link = LinkNode::toLinkNode(item.data());
            // A link that already joins its tree has no second central idea to give up.
            if (!link || !link->isReference())
                continue;
            const int layer = link->layer();
            IdeaNode *from = link->fromIdea();
            IdeaNode *to = link->toIdea();
            link->setIsReference(false);
            // The flag is read back instead of taken for granted. The link itself is passed to
            // isLinkedTo so that the question is about another path between its ends, not about
            // the link just made.
            if (!link->isReference() && from && to && from->isLinkedTo(layer, to, link))
                link->setIsReference(true);
            if (link->isReference()) {
                loop = true;
                // One refused link does not stop the command, and the rest of the selection is
                // still converted.
                continue;
            }
            if (!from || !to)
                continue;
            // The smaller of the two joined trees gives up its central idea; the first end's on a tie.
            IdeaNode *smaller
                = to->countLinkedIdeas(layer, link) < from->countLinkedIdeas(layer, link) ? to : from;
            // With 3 ideas on the side of the second end and 5 on that of the first, the second
            // side loses its central idea. With 4 on each, the first side does. If the search
            // finds no central idea there, no flag is changed.
            if (IdeaNode *central = smaller->findCentralIdeaVia(layer, link))
                central->setCentralIdea(layer, false);
        }
        // Until its surplus central idea is gone, a joined tree has two of them, so the check
        // waits for the last link. It still runs inside the undo step.
        checkConsistency(true);
        endCanvasUpdate();
    }
    // Shown once however many links were refused, and only after the undo step and the canvas
    // update are closed, so neither stays open while the message waits for an answer.
    if (loop)
        UIUtil::warningMessage(this, tr("Failed to turn reference into link"),
            tr("Could not turn reference into link because this would result in a loop."), QMessageBox::Ok);
}

void MindmapViewImpl::changeLinkToReference()
{
    if (isReadOnly())
        return;
    VeltoUtil::OperationStack *stack = opStack();
    const VeltoUtil::OperationHandle handle = stack
        ? stack->createOperationHandle(tr("change link to reference"), false)
        : VeltoUtil::OperationHandle();
    beginCanvasUpdate();
    for (const QPointer<DrawableNode> &item : selectedDrawables()) {
        LinkNode *link = LinkNode::toLinkNode(item.data());
        if (!link)
            continue;
        const int layer = link->layer();
        // Comes before the search for central ideas below, which has to see the tree as it is once
        // this link no longer holds it together.
        link->setIsReference(true);
        // The part cut off the tree becomes a tree of its own.
        for (IdeaNode *end : { link->fromIdea(), link->toIdea() }) {
            // In a chain C, A, B with C as central idea, turning the link from A to B into a
            // reference leaves A able to find C. B finds none and becomes central itself.
            if (end && !end->findCentralIdeaVia(layer, link))
                end->setCentralIdea(layer, true);
        }
    }
    checkConsistency(true);
    endCanvasUpdate();
}

// Puts a new idea between a source and its targets: links from S to A and from S to B become one
// link from S to the new idea N and two from N to A and B. The selected links must all start from
// the same idea.
void MindmapViewImpl::insertIdeaIntoLinks()
{
    Canvas *map = canvas();
    // Without the refusal the links could not be removed while the new ones were still made.
    if (!map || isReadOnly() || !m_documentNode || !LinkNode::selectionHasOnlyLinks(m_documentNode))
        return;
    IdeaNode *source = LinkNode::commonFromIdeaOfSelectedLinks(m_documentNode);
    if (!source)
        return;
    const int layer = currentLayer();
    VeltoUtil::OperationStack *stack = opStack();
    const VeltoUtil::OperationHandle handle = stack
        ? stack->createOperationHandle(tr("insert idea into links"), false)
        : VeltoUtil::OperationHandle();
    QVector<QPointer<LinkNode>> links;
    QList<IdeaNode *> places;
    QVector<QPointer<IdeaNode>> targets;
    // The targets are noted before any link is deleted, since a link that is gone can no longer be
    // asked for its end.
    for (const QPointer<DrawableNode> &item : selectedDrawables()) {
        if (LinkNode *link = LinkNode::toLinkNode(item.data())) {
            links.append(link);
            targets.append(link->toIdea());
            places.append(link->toIdea());
        }
    }
    // The source is added once, after the loop. For links from S to A and B the new idea is placed
    // at the centre of A, B and S, and S does not count double.
    places.append(source);
    const UIUtil::Vec2D position = IdeaNode::centroidOfIdeas(places, layer);
    for (const QPointer<LinkNode> &link : links) {
        if (link)
            map->deleteNode(link);
    }
    IdeaNode *idea = IdeaNode::addTextIdea(source->parentNode(), layer, position);
    if (!idea)
        return;
    idea->setTitle(tr("[Title]"));
    LinkNode::addLinkBetween(source->parentNode(), layer, source->id(), idea->id(), {}, source->id());
    for (const QPointer<IdeaNode> &target : targets) {
        if (target)
            LinkNode::addLinkBetween(source->parentNode(), layer, idea->id(), target->id(), {}, idea->id());
    }
    // The new idea must be the only one selected by the time the title editor is opened, because
    // that action works on the selected items.
    source->parentNode()->clearSelection();
    idea->setSelected(true);
    if (isContinuousAutoArrange())
        idea->autoArrange(layer, VeltoUtil::OperationHandle(), true);
    map->selectedItemsTitleEditAction();
}

void MindmapViewImpl::explode()
{
    if (isReadOnly() || !m_documentNode || !m_canvasNode)
        return;
    const int layer = currentLayer();
    beginCanvasUpdate();
    {
        VeltoUtil::OperationStack *stack = opStack();
        const VeltoUtil::OperationHandle handle
            = stack ? stack->createOperationHandle(tr("explode"), false) : VeltoUtil::OperationHandle();
        // The links are only marked here, and the delete command then removes them by way of the
        // selection.
        for (Node *child : m_documentNode->childNodes()) {
            if (isAliveNode(LinkNode::toLinkNode(child)))
                child->setSelected(true);
        }
        // The delete command's own rules hold: a locked item keeps every link.
        editDelete();
        // The page grows by 200 on each side, so 1000 by 600 becomes 1400 by 1000. The enlarged
        // rectangle also gives the border on which the ideas are placed.
        const QRectF area = m_canvasNode->rect(layer).adjusted(-200, -200, 200, 200);
        m_canvasNode->setRect(layer, area);
        for (Node *child : m_documentNode->childNodes()) {
            IdeaNode *idea = IdeaNode::toIdeaNode(child);
            // Ideas hidden on this layer or left out of the text view keep their place.
            if (!isAliveNode(idea) || !idea->isVisible(layer) || !idea->showInTextView(layer))
                continue;
            // A point on the border, walked clockwise from the top left corner.
            const double t = Util::RandomSource::real() * 4;
            // The whole part of t picks the edge, in the order top, right, bottom, left, and the
            // fraction picks the place on it. With t = 2.25 the point is on the bottom edge, a
            // quarter of the width from the left. With t = 3.5 it is halfway down the left edge.
            QPointF point;
            if (t < 1)
                point = QPointF(area.left() + area.width() * t, area.top());
            else if (t < 2)
                point = QPointF(area.right(), area.top() + area.height() * (t - 1));
            else if (t < 3)
                point = QPointF(area.left() + area.width() * (t - 2), area.bottom());
            else
                point = QPointF(area.left(), area.top() + area.height() * (t - 3));
            idea->setPosition(layer, UIUtil::Vec2D(point), false, false);
        }
    }
    endCanvasUpdate();
}

// ---- conversion and split

void MindmapViewImpl::selectedItemsConvertNode(int kind)
{
    if (isReadOnly())
        return;
    IdeaNode *idea = IdeaNode::toIdeaNode(singleSelectedChild());
    // A code that names no idea kind would leave an idea no part of the program can show.
    if (!idea || Document::NodeTypes::nodeTypeCode(kind) == 0)
        return;
    const UIUtil::MouseCursorHandle cursor(Qt::WaitCursor);
    beginCanvasUpdate();
    {
        VeltoUtil::OperationStack *stack = opStack();
        // Has to be put together before the conversion, since afterwards the subtype would already
        // be the new one and the step would name the same kind twice.
        const QString name
            = tr("convert idea from %1 to %2")
                  .arg(Document::NodeTypes::typeName(idea->subtype()), Document::NodeTypes::typeName(kind));
        const VeltoUtil::OperationHandle handle
            = stack ? stack->createOperationHandle(name, false) : VeltoUtil::OperationHandle();
        idea->convert(kind);
    }
    endCanvasUpdate();
}

// Turns the paragraphs of each selected text idea into child ideas of its own. Ideas of another
// subtype, ideas that already have children and texts of a single paragraph are passed over. The
// undo handle is made inside the loop, so every idea that is split has its own undo step.
void MindmapViewImpl::splitIdeas()
{
    if (isReadOnly())
        return;
    const int layer = currentLayer();
    const int layers = layerCount();
    for (const QPointer<IdeaNode> &idea : selectedIdeas()) {
        if (!idea || idea->subtype() != IdeaNode::TextIdea)
            continue;
        // All layers are asked, not only the current one, so an idea that has children just on
        // another layer is not split either. The loop stops at the first layer with a child.
        bool hasChildren = false;
        for (int each = 0; each < layers && !hasChildren; ++each)
            hasChildren = idea->hasSubtreeIdeas(each);
        if (hasChildren)
            continue;
        QTextDocument text;
        text.setHtml(idea->text());
        if (text.isEmpty() || text.blockCount() < 2)
            continue;
        const UIUtil::MouseCursorHandle cursor(Qt::WaitCursor);
        VeltoUtil::OperationStack *stack = opStack();
        const VeltoUtil::OperationHandle handle
            = stack ? stack->createOperationHandle(tr("split idea"), false) : VeltoUtil::OperationHandle();
        // The parts start on the idea and are laid out once at the end: placing each like a rapid-fire
        // idea spreads all its siblings again, which grows with the square of the paragraphs.
        Node *parent = idea->parentNode();
        bool made = false;
        for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
            // Empty paragraphs make no idea: the three paragraphs "One", a blank and "Two" give
            // two parts.
            if (block.text().simplified().isEmpty())
                continue;
            IdeaNode *part = IdeaNode::addTextIdea(parent, layer, idea->xy(layer));
            if (!part)
                break;
            LinkNode::addLinkBetween(parent, layer, idea->id(), part->id(), {}, idea->id());
            // The length of a block includes its closing separator, hence the minus one. A block
            // "abc" at position 10 has length 4, so the selection runs from 10 to 13. Copying it
            // as a fragment keeps the formatting of the paragraph.
            QTextCursor range(block);
            range.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
            part->setHasSeparateTitle(false);
            part->setText(QTextDocumentFragment(range).toHtml(QByteArray()));
            part->setShowTitleInTextView(layer, false);
            made = true;
        }
        // The layout is given the handle of this idea's step, so undoing the split also takes back
        // the moves.
        if (made)
            idea->autoArrange(layer, handle, false);
        idea->setText(QString());
    }
}

} // namespace Velto::MMView
