// The automatic subtree layouts of IdeaNode. An arrangement copies every position of the subtree into
// a scratch position, lays a tree of the ideas' sizes out with the foundation's tidy or radial tree,
// moves the scratch positions, and writes them back as one undo step. Every walk here reads each
// idea's links once and keeps what it has seen, so the work grows with the subtree and a loop in a
// damaged file ends.

#include "document/ideas/ideanode.h"
#include "document/ideas/siblingorder.h"
#include "document/links/linknode.h"
#include "document/undo/operationhandle.h"
#include "foundation/layout/radiallayoutnode.h"
#include "foundation/layout/treelayoutnode.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <cmath>
#include <memory>

namespace Velto::Document {

namespace {

using UIUtil::Vec2D;

constexpr double tidySiblingGap = 10;
constexpr double tidyLevelGap = 50;
constexpr double radialSiblingGap = 20;
constexpr double radialLevelGap = 20;
constexpr double fullTurn = 6.283185307;

enum Layout
{
    Star = 0,
    TopDown = 1,
    BottomUp = 2,
    LeftToRight = 3,
    RightToLeft = 4,
    Sideways = 8,
    Sandwich = 9,
};

QString arrangeText()
{
    return QCoreApplication::translate("Velto::Document::IdeaNode", "auto arrange");
}

// A turn about the origin followed by a shift.
struct Rigid
{
    double angle = 0;
    Vec2D shift;

    Vec2D turn(Vec2D v) const
    {
        if (angle != 0)
            v.rotate(angle);
        return v;
    }
    Vec2D apply(const Vec2D &v) const
    {
        Vec2D moved = turn(v);
        moved += shift;
        return moved;
    }
    // This motion made after first.
    Rigid after(const Rigid &first) const
    {
        Rigid both;
        both.angle = first.angle + angle;
        both.shift = apply(first.shift);
        return both;
    }
};

// Every idea of the subtree, depth-first in list order, over every tree link: hidden ideas and the
// ideas behind hidden links are part of the subtree and move with it.
QVector<IdeaNode *> wholeSubtree(IdeaNode *start, int layer)
{
    QVector<IdeaNode *> order;
    QSet<const IdeaNode *> seen { start };
    QVector<IdeaNode *> pending { start };
    while (!pending.isEmpty()) {
        IdeaNode *idea = pending.takeLast();
        order.append(idea);
        const QVector<SiblingOrder::ChildLink> children = SiblingOrder::childLinksOf(idea, layer, false);
        for (int i = children.size() - 1; i >= 0; --i) {
            IdeaNode *child = children.at(i).idea;
            if (!seen.contains(child)) {
                seen.insert(child);
                pending.append(child);
            }
        }
    }
    return order;
}

// Builds the layout tree below root for the idea R: every idea reached over visible child links
// (without the collapsed ones when skipCollapsed is set), children ascending by heading number. add
// makes the child node of a node for an idea. Answers every node, each parent before its children.
template <class LayoutNode, class Add>
QVector<LayoutNode *> buildLayoutTree(
    LayoutNode *root, IdeaNode *rootIdea, int layer, bool skipCollapsed, Add add)
{
    QVector<LayoutNode *> nodes { root };
    QSet<const IdeaNode *> seen { rootIdea };
    QVector<QPair<LayoutNode *, IdeaNode *>> pending { { root, rootIdea } };
    while (!pending.isEmpty()) {
        const QPair<LayoutNode *, IdeaNode *> item = pending.takeLast();
        QVector<IdeaNode *> children;
        const QVector<SiblingOrder::ChildLink> links = SiblingOrder::childLinksOf(item.second, layer, true);
        for (const SiblingOrder::ChildLink &link : links) {
            if (seen.contains(link.idea) || (skipCollapsed && link.idea->isCollapsed(layer)))
                continue;
            seen.insert(link.idea);
            children.append(link.idea);
        }
        children = SiblingOrder::sortedByHeading(item.second, children, layer);
        for (IdeaNode *child : qAsConst(children)) {
            LayoutNode *node = add(item.first, child);
            nodes.append(node);
            pending.append({ node, child });
        }
    }
    return nodes;
}

// Calls f on every node of the layout subtree below and including node.
template <class LayoutNode, class F> void forSubtree(LayoutNode *node, const F &f)
{
    QVector<LayoutNode *> pending { node };
    while (!pending.isEmpty()) {
        LayoutNode *current = pending.takeLast();
        f(current);
        for (LayoutNode *child : qAsConst(current->children))
            pending.append(child);
    }
}

IdeaNode *ideaOf(const Util::TreeLayoutNode *node)
{
    return static_cast<IdeaNode *>(node->data);
}

IdeaNode *ideaOf(const Util::RadialLayoutNode *node)
{
    return static_cast<IdeaNode *>(node->data);
}

// The tidy tree of the subtree, laid out: x along the sibling axis, y along the depth axis. With swap
// (trees that grow sideways) the ideas' heights run along the sibling axis.
struct TidyTree
{
    TidyTree(IdeaNode *idea, int layer, bool swap, bool skipCollapsed)
    {
        const auto extents = [swap](const IdeaNode *of) {
            const QSizeF size = of->size(true);
            return swap ? QSizeF(size.height(), size.width()) : size;
        };
        const QSizeF rootExtent = extents(idea);
        root.reset(new Util::TreeLayoutNode(idea->id(), idea->title(), idea, idea->level(layer) - 1, 0,
            rootExtent.width(), rootExtent.height()));
        nodes = buildLayoutTree(root.get(), idea, layer, skipCollapsed,
            [layer, &extents](Util::TreeLayoutNode *parent, IdeaNode *child) {
                const QSizeF extent = extents(child);
                return parent->addChild(child->id(), child->title(), child, child->level(layer) - 1,
                    quintptr(child->priority(layer)), extent.width(), extent.height());
            });
        Util::layoutTree(root.get(), tidySiblingGap, tidyLevelGap);
    }

    std::unique_ptr<Util::TreeLayoutNode> root;
    QVector<Util::TreeLayoutNode *> nodes;
};

void arrangeTidy(IdeaNode *idea, int layer, int layout, bool skipCollapsed)
{
    const TidyTree tree(idea, layer, layout == LeftToRight || layout == RightToLeft, skipCollapsed);
    const Vec2D origin = idea->xy(layer);
    for (const Util::TreeLayoutNode *node : tree.nodes) {
        Vec2D q(node->x, node->y);
        switch (layout) {
        case BottomUp:
            q = Vec2D(node->x, -node->y);
            break;
        case LeftToRight:
            q = Vec2D(node->y, node->x);
            break;
        case RightToLeft:
            q = Vec2D(-node->y, node->x);
            break;
        default:
            break;
        }
        ideaOf(node)->setLayoutPosition(layer, origin + q, false);
    }
}

void placeAll(const QVector<Util::TreeLayoutNode *> &nodes, const Vec2D &origin, int layer)
{
    for (const Util::TreeLayoutNode *node : nodes)
        ideaOf(node)->setLayoutPosition(layer, origin + Vec2D(node->x, node->y), false);
}

// A left-to-right tree whose lower half of the root's children is mirrored to the left side.
void arrangeSideways(IdeaNode *idea, int layer, bool skipCollapsed)
{
    const TidyTree tree(idea, layer, true, skipCollapsed);
    for (Util::TreeLayoutNode *node : tree.nodes)
        std::swap(node->x, node->y);
    const QVector<Util::TreeLayoutNode *> &top = tree.root->children;
    if (top.size() > 1) {
        const double spread = top.last()->y - top.first()->y;
        bool lowerHalf = false;
        for (Util::TreeLayoutNode *child : top) {
            lowerHalf = lowerHalf || child->y > 0;
            if (!lowerHalf)
                continue;
            const double shift = -2 * child->y;
            forSubtree(child, [shift](Util::TreeLayoutNode *node) {
                node->x = -node->x;
                node->y += shift;
            });
        }
        for (Util::TreeLayoutNode *child : top)
            forSubtree(child, [spread](Util::TreeLayoutNode *node) { node->y += spread * 0.25; });
    }
    placeAll(tree.nodes, idea->xy(layer), layer);
}

// A tree that grows upward whose right half of the root's children grows downward instead.
void arrangeSandwich(IdeaNode *idea, int layer, bool skipCollapsed)
{
    const TidyTree tree(idea, layer, false, skipCollapsed);
    for (Util::TreeLayoutNode *node : tree.nodes)
        node->y = -node->y;
    const QVector<Util::TreeLayoutNode *> &top = tree.root->children;
    const double spread = top.size() > 1 ? top.last()->x - top.first()->x : 0;
    if (top.size() > 1) {
        bool rightHalf = false;
        for (Util::TreeLayoutNode *child : top) {
            rightHalf = rightHalf || child->x > 0;
            if (rightHalf)
                forSubtree(child, [spread](Util::TreeLayoutNode *node) {
                    node->y = -node->y;
                    node->x -= spread * 0.5;
                });
        }
    }
    for (Util::TreeLayoutNode *child : top)
        forSubtree(child, [spread](Util::TreeLayoutNode *node) { node->x += spread * 0.25; });
    placeAll(tree.nodes, idea->xy(layer), layer);
}

// Rings around the idea, angle 0 straight up, clockwise unless the idea's orientation says otherwise.
// Each idea carries its subtree along, so the ideas left out of the layout tree keep their places
// relative to their visible ancestors.
void arrangeStar(IdeaNode *idea, int layer, bool skipCollapsed)
{
    const QSizeF rootSize = idea->size(false);
    Util::RadialLayoutNode root(
        idea->id(), idea, idea->level(layer) - 1, 0, rootSize.width(), rootSize.height());
    const QVector<Util::RadialLayoutNode *> nodes = buildLayoutTree(
        &root, idea, layer, skipCollapsed, [layer](Util::RadialLayoutNode *parent, IdeaNode *child) {
            const QSizeF size = child->size(false);
            return parent->addChild(child->id(), child, child->level(layer) - 1,
                quintptr(child->priority(layer)), size.width(), size.height());
        });
    Util::layoutRadialTree(&root, radialSiblingGap, radialLevelGap);
    const bool clockwise = idea->orientation(layer) == 1;
    const Vec2D origin = idea->xy(layer);
    // Each placed idea turns about its parent's final place and carries its subtree along. The
    // motion of each is kept composed with those of the ideas above it, so every idea moves once:
    // carrying subtrees one placed idea at a time cost the depth of the tree per idea.
    QHash<const IdeaNode *, Rigid> motion;
    motion.reserve(nodes.size());
    for (const Util::RadialLayoutNode *node : nodes) {
        IdeaNode *placed = ideaOf(node);
        const double a = clockwise ? node->angle : fullTurn - node->angle;
        const Vec2D p = origin + Vec2D(std::sin(a) * node->radius, -std::cos(a) * node->radius);
        IdeaNode *parent
            = node == &root || placed->isCentralIdea(layer) ? nullptr : placed->parentIdea(layer);
        const Rigid above = parent ? motion.value(parent) : Rigid();
        const Vec2D old = above.apply(placed->layoutPosition());
        Rigid own;
        if (!(p == old)) {
            if (parent) {
                const Vec2D pivot = parent->layoutPosition();
                own.angle = (old - pivot).angleTo(p - pivot);
            }
            own.shift = p - own.turn(old);
        }
        motion.insert(placed, own.after(above));
        placed->setLayoutPosition(layer, p, false);
    }
    // The ideas outside the layout tree (collapsed, behind hidden links) follow their nearest placed
    // ancestor; the walk meets every parent before its children.
    const QVector<IdeaNode *> everyIdea = wholeSubtree(idea, layer);
    for (IdeaNode *carried : everyIdea) {
        if (motion.contains(carried))
            continue;
        IdeaNode *parent = carried->isCentralIdea(layer) ? nullptr : carried->parentIdea(layer);
        const Rigid above = parent ? motion.value(parent) : Rigid();
        motion.insert(carried, above);
        carried->setLayoutPosition(layer, above.apply(carried->layoutPosition()), false);
    }
}

} // namespace

void IdeaNode::autoArrange(
    int layer, int layout, const VeltoUtil::OperationHandle &handle, bool skipCollapsed)
{
    Q_UNUSED(handle)
    if (layer < 0)
        return;
    if (layout == -1)
        layout = subtreeLayout(layer);
    const VeltoUtil::OperationHandle macro = operationHandle(arrangeText());
    const QVector<IdeaNode *> ideas = wholeSubtree(this, layer);
    for (IdeaNode *idea : ideas)
        idea->m_layoutPosition = idea->xy(layer);

    switch (layout) {
    case Star:
        arrangeStar(this, layer, skipCollapsed);
        break;
    case TopDown:
    case BottomUp:
    case LeftToRight:
    case RightToLeft:
        arrangeTidy(this, layer, layout, skipCollapsed);
        break;
    case Sideways:
        arrangeSideways(this, layer, skipCollapsed);
        break;
    case Sandwich:
        arrangeSandwich(this, layer, skipCollapsed);
        break;
    default:
        // The simple lists keep their ideas where they are.
        break;
    }

    for (IdeaNode *idea : ideas) {
        const Vec2D p = idea->m_layoutPosition;
        idea->m_layoutPosition = Vec2D();
        // Positions are stored in single precision: an idea that ends where it was records nothing.
        idea->setPosition(layer, Vec2D(float(p.x), float(p.y)), false, false);
    }
}

void IdeaNode::autoArrange(int layer, const VeltoUtil::OperationHandle &handle, bool skipCollapsed)
{
    autoArrange(layer, -1, handle, skipCollapsed);
}

void IdeaNode::autoArrangeWithLayout(
    int layer, int layout, const VeltoUtil::OperationHandle &handle, bool skipCollapsed)
{
    if (layer < 0)
        return;
    if (layout == -1)
        layout = subtreeLayout(layer);
    // The new layout belongs to the same step as the moves it made.
    const VeltoUtil::OperationHandle macro = operationHandle(arrangeText());
    autoArrange(layer, layout, handle, skipCollapsed);
    setSubtreeLayout(layer, layout, true);
    requestTreeUpkeep(layer, ForceSequence);
}

void IdeaNode::setLayoutPosition(int layer, const UIUtil::Vec2D &position, bool rotateSubtree)
{
    if (position == m_layoutPosition)
        return;
    const Vec2D old = m_layoutPosition;
    m_layoutPosition = position;
    if (!rotateSubtree)
        return;
    Vec2D pivot = old;
    double angle = 0;
    Vec2D translation = position - old;
    IdeaNode *parent = isCentralIdea(layer) ? nullptr : parentIdea(layer);
    if (parent) {
        pivot = parent->m_layoutPosition;
        angle = (old - pivot).angleTo(position - pivot);
        Vec2D turned = old - pivot;
        turned.rotate(angle);
        translation = (position - pivot) - turned;
    }
    const QVector<SiblingOrder::ChildLink> children = SiblingOrder::childLinksOf(this, layer, false);
    for (const SiblingOrder::ChildLink &child : children)
        child.idea->moveSubtreeLayout(layer, pivot, angle, translation);
}

void IdeaNode::moveSubtreeLayout(
    int layer, const UIUtil::Vec2D &pivot, double angle, const UIUtil::Vec2D &translation)
{
    const QVector<IdeaNode *> ideas = wholeSubtree(this, layer);
    for (IdeaNode *idea : ideas) {
        Vec2D v = idea->m_layoutPosition;
        if (angle != 0) {
            v -= pivot;
            v.rotate(angle);
            v += translation + pivot;
        } else {
            v += translation;
        }
        idea->setLayoutPosition(layer, v, false);
    }
}

} // namespace Velto::Document
