/*
 * Places a tree on rings around its root, using the angle as the sibling axis of the shared
 * tidy-tree walk. layoutRadialTree() fixes the radii first, because a node's angular size depends
 * on its radius, then finds angles bottom-up and sums the offsets top-down. The finished fan is
 * turned to begin at angle 0 and then either spread over the full turn or squeezed into it.
 */
#include "foundation/layout/radiallayoutnode.h"

#include "foundation/layout/layoutwalk.h"

#include <cmath>

namespace Velto::Util {

namespace {

constexpr double FullTurn = 6.283185307;

double angularExtent(const RadialLayoutNode *n)
{
    // The angle the diagonal covers seen from the centre: a diagonal of 20 at radius 10 gives 2 *
    // atan(1), about 1.571, a quarter turn. The root, at radius 0, counts as 0.
    return n->radius > 0 ? 2 * std::atan((n->diagonal / 2) / n->radius) : 0;
}

struct RadialOps
{
    static double &pos(RadialLayoutNode *n) { return n->angle; }
    static double pos(const RadialLayoutNode *n) { return n->angle; }
    static double half(const RadialLayoutNode *n) { return angularExtent(n) / 2; }
    static void reset(RadialLayoutNode *n) { n->radius = 0; }
};

void firstWalk(RadialLayoutNode *root, double siblingSpacing, LayoutWalk::Contours &t)
{
    // Each node is placed once its subtree is done, right of its left sibling.
    LayoutWalk::walkDownAndUp(
        root, [](RadialLayoutNode *, const RadialLayoutNode *) {},
        [siblingSpacing, &t](RadialLayoutNode *node) {
            const RadialLayoutNode *left = node->leftSibling;
            const double p = left ? left->angle + std::atan(((left->width + node->width) / 2) / node->radius)
                    + std::atan(siblingSpacing / node->radius)
                                  : 0;
            LayoutWalk::place<RadialLayoutNode, RadialOps>(node, p);
            if (!node->children.isEmpty() && !node->isFirstChild)
                LayoutWalk::apportion<RadialLayoutNode, RadialOps>(
                    node, std::atan(siblingSpacing / node->diagonal), t);
        });
}

void rotate(RadialLayoutNode *node, double by)
{
    LayoutWalk::forEach(node, [by](RadialLayoutNode *n) { n->angle += by; });
}

double clampSmall(double v)
{
    return std::fabs(v) < 0.001 ? 0 : v;
}

} // namespace

RadialLayoutNode::RadialLayoutNode(
    const QUuid &id, void *data, int level, quintptr tag, double width, double height)
    : id(id)
    , data(data)
    , level(level)
    , tag(tag)
    , width(width)
    , height(height)
    , diagonal(std::sqrt(width * width + height * height))
{ }

RadialLayoutNode::~RadialLayoutNode()
{
    LayoutWalk::deleteDescendants(this);
}

RadialLayoutNode *RadialLayoutNode::addChild(
    const QUuid &id, void *data, int level, quintptr tag, double width, double height)
{
    auto *c = new RadialLayoutNode(id, data, level, tag, width, height);
    c->parent = this;
    children.append(c);
    return c;
}

RadialLayoutNode *RadialLayoutNode::child(int index) const
{
    return index >= 0 && index < children.size() ? children.at(index) : nullptr;
}

void layoutRadialTree(RadialLayoutNode *root, double siblingSpacing, double levelSpacing)
{
    if (!root)
        return;
    // initWalk() sets these flags on children only; place() needs the first one to centre the root
    // over its children.
    root->isFirstChild = true;
    root->isLastChild = true;
    int maxLevel = 0;
    LayoutWalk::initWalk<RadialLayoutNode, RadialOps>(root, 0, maxLevel);
    if (maxLevel == 0)
        return;

    QVector<double> ringWidth(maxLevel + 1, 0.0);
    LayoutWalk::forEach(root, [&ringWidth](RadialLayoutNode *n) {
        ringWidth[n->level] = std::max(ringWidth[n->level], n->diagonal);
    });
    LayoutWalk::forEach(root, [&](RadialLayoutNode *n) {
        // Parents are visited first, so n->radius is final here. With a root diagonal of 50 and a
        // spacing of 30, level 1 lies at 80; if its widest diagonal is 40, level 2 lies at 150.
        for (RadialLayoutNode *c : n->children)
            c->radius = n->radius + ringWidth[n->level] + levelSpacing;
    });

    LayoutWalk::Contours tables(maxLevel + 1);
    firstWalk(root, siblingSpacing, tables);
    LayoutWalk::secondWalk<RadialLayoutNode, RadialOps>(root, 0);
    rotate(root, -root->angle);

    RadialLayoutNode *lowest = nullptr;
    RadialLayoutNode *highest = nullptr;
    double lowAngle = std::numeric_limits<double>::max();
    double highAngle = std::numeric_limits<double>::lowest();
    LayoutWalk::forEach(root, [&](RadialLayoutNode *n) {
        if (n->angle < lowAngle) {
            lowAngle = n->angle;
            lowest = n;
        }
        if (n->angle > highAngle) {
            highAngle = n->angle;
            highest = n;
        }
    });
    // When all angles are equal, as in a single chain, the root is both extremes and there is no
    // fan to spread.
    if (!lowest || !highest || lowest == highest)
        return;
    const double lo = clampSmall(lowest->angle - angularExtent(lowest) / 2);
    const double hi = clampSmall(highest->angle + angularExtent(highest) / 2);
    rotate(root, -lo);
    if (hi == lo)
        return;
    const double w = hi - lo;
    if (w < FullTurn) {
        // Each child's subtree turns by its index times an equal share of the spare angle. A fan
        // of 4.283185307 with two children leaves 2, so the first stays and the second turns by 1.
        const double free = (FullTurn - w) / root->children.size();
        for (int i = 0; i < root->children.size(); ++i)
            rotate(root->children.at(i), i * free);
    } else {
        // Angles shrink and radii grow by the same factor, which keeps arc lengths: a fan of two
        // full turns gets factor 0.5, so angles halve and radii double.
        const double factor = FullTurn / w;
        LayoutWalk::forEach(root, [factor](RadialLayoutNode *n) {
            n->angle *= factor;
            n->radius /= factor;
        });
    }
}

} // namespace Velto::Util
