// The map's selection commands, the short commands that forward to a general command with a fixed
// value, and how the map follows the selection: scrolling to an idea selected in another view and
// stepping through sibling ideas with the mouse wheel. Selecting is no edit: nothing here is an undo
// step, and a read-only view selects as well.

#include "mapview/view/mindmapviewimpl.h"

#include "document/core/layerednode.h"
#include "document/core/nodevectoriterator.h"
#include "document/ideas/ideanode.h"
#include "document/ideas/ideanodeiterators.h"
#include "document/links/linknode.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "widgets/animation/mousecursorhandle.h"
#include "widgets/animation/smoothscrollareaanimation.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace Velto::MMView {

using Document::IdeaNode;
using Document::LinkNode;
using Document::Node;

namespace {

constexpr int selectScrollMargin = 50;

// A kind together with a second value (a level, a status or nothing), as one key.
quint64 selectKey(int kind, int value)
{
    return (quint64(quint32(kind)) << 32) | quint32(value);
}

// Selects every idea among the parent's children whose key one of the seeds has.
template <typename KeyOf> void selectIdeasLike(Node *parent, const QVector<IdeaNode *> &seeds, KeyOf key)
{
    QSet<quint64> wanted;
    for (const IdeaNode *seed : seeds)
        wanted.insert(key(seed));
    if (wanted.isEmpty())
        return;
    for (auto it = parent->childIterator(); !it.atEnd(); it.next()) {
        IdeaNode *idea = IdeaNode::toIdeaNode(it.current());
        if (idea && wanted.contains(key(idea)))
            idea->setSelected(true);
    }
}

} // namespace

QVector<IdeaNode *> MindmapViewImpl::selectedIdeasShallowFirst(bool visibleOnly)
{
    QVector<IdeaNode *> ideas;
    if (!m_documentNode)
        return ideas;
    const int layer = currentLayer();
    // Each level is read once, not once per comparison: a paste selects thousands of ideas.
    std::vector<std::pair<int, IdeaNode *>> leveled;
    for (auto it = m_documentNode->selectedChildIterator(); !it.atEnd(); it.next()) {
        IdeaNode *idea = IdeaNode::toIdeaNode(it.current());
        if (idea && (!visibleOnly || idea->isVisible(layer)))
            leveled.emplace_back(idea->level(layer), idea);
    }
    // Levels are only an order here: a stale one costs a second walk, never a wrong answer.
    std::stable_sort(leveled.begin(), leveled.end(),
        [](const std::pair<int, IdeaNode *> &a, const std::pair<int, IdeaNode *> &b) {
            return a.first < b.first;
        });
    ideas.reserve(int(leveled.size()));
    for (const auto &entry : leveled)
        ideas.append(entry.second);
    return ideas;
}

QVector<IdeaNode *> MindmapViewImpl::walkIdeas()
{
    QVector<IdeaNode *> ideas = selectedIdeasShallowFirst(true);
    if (!ideas.isEmpty())
        return ideas;
    const int layer = currentLayer();
    for (Node *node : visibleCentralIdeas()) {
        const QVector<DrawableNode *> pairs = IdeaNode::toIdeaNode(node)->collectVisibleTree(layer, false);
        for (int i = 1; i < pairs.size(); i += 2) {
            if (IdeaNode *idea = IdeaNode::toIdeaNode(pairs.at(i)))
                ideas.append(idea);
        }
    }
    return ideas;
}

void MindmapViewImpl::closeTitleEditors()
{
    if (Canvas *map = canvas())
        map->finishTitleEdits();
}

// ---- all ideas, all links

void MindmapViewImpl::selectAllOfType(int nodeType)
{
    if (!m_documentNode)
        return;
    beginCanvasUpdate();
    closeTitleEditors();
    // One selection change for the whole map, not one per node.
    beginChangeBatch();
    QVector<Node *> nodes;
    for (auto it = m_documentNode->childIterator(); !it.atEnd(); it.next()) {
        Node *node = it.current();
        if (node && node->isOfClass(nodeType))
            nodes.append(node);
    }
    m_documentNode->selectChildrenAtOnce(nodes);
    endChangeBatch();
    endCanvasUpdate();
}

void MindmapViewImpl::selectAllIdeas()
{
    selectAllOfType(Node::IdeaNodeType);
}

void MindmapViewImpl::selectAllLinks()
{
    selectAllOfType(Node::LinkNodeType);
}

// ---- the widening commands

void MindmapViewImpl::widenSelection(
    bool visibleSeeds, const std::function<void(const QVector<IdeaNode *> &)> &widen)
{
    if (!m_documentNode)
        return;
    beginCanvasUpdate();
    beginChangeBatch();
    {
        const UIUtil::MouseCursorHandle wait(Qt::WaitCursor);
        // The seeds are the selection at the start: ideas selected on the way do not widen further.
        widen(selectedIdeasShallowFirst(visibleSeeds));
    }
    endChangeBatch();
    endCanvasUpdate();
}

void MindmapViewImpl::selectConnectedIdeas()
{
    const int layer = currentLayer();
    Node *parent = m_documentNode;
    widenSelection(false, [layer, parent](const QVector<IdeaNode *> &seeds) {
        // Each tree is walked once, however many of its ideas are seeds.
        QSet<const IdeaNode *> reached;
        for (IdeaNode *seed : seeds) {
            if (reached.contains(seed))
                continue;
            const QVector<IdeaNode *> tree = seed->linkedIdeas(layer, nullptr);
            for (IdeaNode *idea : tree) {
                reached.insert(idea);
                if (idea->parentNode() == parent)
                    idea->setSelected(true);
            }
        }
    });
}

void MindmapViewImpl::selectSameLevelIdeas()
{
    const int layer = currentLayer();
    Node *parent = m_documentNode;
    widenSelection(true, [layer, parent](const QVector<IdeaNode *> &seeds) {
        // The kinds and levels the seeds of each tree ask for, gathered before the tree is walked.
        QHash<const IdeaNode *, int> treeOf;
        QVector<QVector<IdeaNode *>> trees;
        QVector<QSet<quint64>> wanted;
        for (IdeaNode *seed : seeds) {
            int tree = treeOf.value(seed, -1);
            if (tree < 0) {
                tree = trees.size();
                trees.append(seed->linkedIdeas(layer, nullptr));
                wanted.append(QSet<quint64>());
                for (const IdeaNode *idea : qAsConst(trees.last()))
                    treeOf.insert(idea, tree);
            }
            wanted[tree].insert(selectKey(seed->subtype(), seed->level(layer)));
        }
        for (int tree = 0; tree < trees.size(); ++tree) {
            for (IdeaNode *idea : qAsConst(trees.at(tree))) {
                if (idea->parentNode() == parent
                    && wanted.at(tree).contains(selectKey(idea->subtype(), idea->level(layer))))
                    idea->setSelected(true);
            }
        }
    });
}

void MindmapViewImpl::selectSameTypeIdeas()
{
    Node *parent = m_documentNode;
    widenSelection(true, [parent](const QVector<IdeaNode *> &seeds) {
        selectIdeasLike(parent, seeds, [](const IdeaNode *idea) { return selectKey(idea->subtype(), 0); });
    });
}

void MindmapViewImpl::selectSameStatusIdeas()
{
    Node *parent = m_documentNode;
    widenSelection(false, [parent](const QVector<IdeaNode *> &seeds) {
        selectIdeasLike(
            parent, seeds, [](const IdeaNode *idea) { return selectKey(idea->subtype(), idea->status()); });
    });
}

void MindmapViewImpl::selectSubtreeIdeas()
{
    const int layer = currentLayer();
    widenSelection(true, [layer](const QVector<IdeaNode *> &seeds) {
        // Shallow seeds first: a seed inside a subtree already walked adds nothing.
        QSet<const IdeaNode *> walked;
        for (IdeaNode *seed : seeds) {
            if (walked.contains(seed))
                continue;
            const QVector<IdeaNode *> below = seed->subtreeIdeas(layer, false);
            for (IdeaNode *idea : below) {
                walked.insert(idea);
                idea->setSelected(true);
            }
            seed->setSelected(true);
        }
    });
}

void MindmapViewImpl::selectSubtreeLinks()
{
    const int layer = currentLayer();
    Node *parent = m_documentNode;
    // A selected link stands for the subtree below it, as its can-query promises.
    QVector<IdeaNode *> belowLinks;
    if (parent) {
        for (auto it = parent->selectedChildIterator(); !it.atEnd(); it.next()) {
            const LinkNode *link = LinkNode::toLinkNode(it.current());
            if (IdeaNode *lower = link ? link->toIdea() : nullptr)
                belowLinks.append(lower);
        }
    }
    widenSelection(false, [layer, &belowLinks](const QVector<IdeaNode *> &seeds) {
        QSet<const IdeaNode *> walked;
        for (const QVector<IdeaNode *> &group : { seeds, belowLinks }) {
            for (IdeaNode *seed : group) {
                if (walked.contains(seed))
                    continue;
                const QVector<IdeaNode *> below = seed->subtreeIdeas(layer, false);
                for (IdeaNode *idea : below) {
                    walked.insert(idea);
                    // Each idea's links below it; the seed's link to its parent stays as it is.
                    idea->selectDownLinks(layer, true);
                }
            }
        }
    });
}

// ---- short commands

void MindmapViewImpl::centerAlignTitle()
{
    if (!isReadOnly())
        setTitleLocation(Global::Enums::TitleLocation(0));
}

void MindmapViewImpl::aboveAlignTitle()
{
    if (!isReadOnly())
        setTitleLocation(Global::Enums::TitleLocation(2));
}

void MindmapViewImpl::hideTitle()
{
    if (!isReadOnly())
        setTitleLocation(Global::Enums::TitleLocation(5));
}

void MindmapViewImpl::hideSelectedItemsInTextView()
{
    setSelectedItemsShowInTextView(false);
}

void MindmapViewImpl::hideSelectedItemsTitleInTextView()
{
    setSelectedItemsShowTitleInTextView(false);
}

// ---- following the selection

void MindmapViewImpl::ensureIdeaVisible(const QUuid &id)
{
    if (!m_documentNode || !m_canvasView || !m_smoothScroll)
        return;
    const IdeaNode *idea = IdeaNode::toIdeaNode(m_documentNode->findNode(id));
    if (!idea)
        return;
    // The view's scale and rotation without the scroll offset: the scroll bars' own coordinates.
    const QRectF area = m_canvasView->transform().mapRect(idea->rect(currentLayer()));
    // Those count in ints: an idea beyond them, billions of units away, is not scrolled to.
    const double reach = std::numeric_limits<int>::max() / 2;
    if (!QRectF(-reach, -reach, 2 * reach, 2 * reach).contains(area))
        return;
    m_smoothScroll->ensureVisible(area.toRect(), true, selectScrollMargin, selectScrollMargin);
}

void MindmapViewImpl::handleDocumentSelectionChanged()
{
    // The map's own changes (and its batches) scroll nothing: the person sees where they selected.
    if (m_selectionOfStep.hold())
        return;
    if (isActive() || m_batchDepth > 0 || !m_documentNode)
        return;
    for (auto it = m_documentNode->selectedChildIterator(); !it.atEnd(); it.next()) {
        if (const IdeaNode *idea = IdeaNode::toIdeaNode(it.current())) {
            ensureIdeaVisible(idea->id());
            return;
        }
    }
}

IdeaNode *MindmapViewImpl::siblingIdea(IdeaNode *idea, bool forward)
{
    const int layer = currentLayer();
    QVector<IdeaNode *> siblings;
    if (IdeaNode *parent = idea->parentIdea(layer)) {
        // The child links on the layer, hidden ones and references passed over.
        for (auto it = parent->neighbourIterator(layer); !it.atEnd(); it.next()) {
            IdeaNode *child = it.current();
            if (child && child != parent && child->isVisible(layer) && !child->isCollapsed(layer))
                siblings.append(child);
        }
    } else if (m_documentNode) {
        siblings = IdeaNode::centralIdeasOnLayer(m_documentNode, layer);
    }
    const int place = siblings.indexOf(idea);
    if (place < 0)
        return nullptr;
    const int target = place + (forward ? 1 : -1);
    return target >= 0 && target < siblings.size() ? siblings.at(target) : nullptr;
}

void MindmapViewImpl::handleWheelDelta(int delta)
{
    if (delta == 0 || !m_documentNode)
        return;
    IdeaNode *selected = IdeaNode::toIdeaNode(m_documentNode->firstSelectedChild());
    IdeaNode *target = selected ? siblingIdea(selected, delta < 0) : nullptr;
    if (!target)
        return;
    beginChangeBatch();
    m_documentNode->clearSelection();
    target->setSelected(true);
    endChangeBatch();
    ensureIdeaVisible(target->id());
}

} // namespace Velto::MMView
