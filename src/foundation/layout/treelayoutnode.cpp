/*
 * Places a tree's nodes top-down, with x and y as node centres. layoutTree() runs its passes in a
 * fixed order: initWalk() prepares the nodes and yields the depth, firstWalk() sets y on the way
 * down and x on the way up, a shift brings the root to x 0, and secondWalk() comes last. The
 * contour tables are sized from that depth and shared by the whole first walk.
 */
#include "foundation/layout/treelayoutnode.h"

#include "foundation/layout/layoutwalk.h"

#include <QHash>

namespace Velto::Util {

namespace {

// Lets the LayoutWalk templates work on x and width; the depth axis is left to firstWalk().
struct TreeOps
{
    static double &pos(TreeLayoutNode *n) { return n->x; }
    static double pos(const TreeLayoutNode *n) { return n->x; }
    static double half(const TreeLayoutNode *n) { return n->width / 2; }
    static void reset(TreeLayoutNode *) { }
};

void firstWalk(TreeLayoutNode *root, double siblingGap, double levelGap, LayoutWalk::Contours &t)
{
    // On the way down each node takes its place along the depth axis from its parent; on the way up it
    // is placed right of its left sibling, whose subtree is done by then.
    QHash<const TreeLayoutNode *, double> childTop;
    LayoutWalk::walkDownAndUp(
        root,
        [levelGap, &childTop](TreeLayoutNode *node, const TreeLayoutNode *parent) {
            // With heights 20 and 10 and levelGap 30, the root gets y 0 and hands down 0 + 10 + 30
            // = 40; its child gets y 45 and hands down 45 + 5 + 30 = 80.
            double top = parent ? childTop.value(parent) : 0;
            if (top > 0) {
                node->y = top + node->height / 2;
                top = node->y;
            } else {
                node->y = 0;
            }
            childTop.insert(node, top + node->height / 2 + levelGap);
        },
        [siblingGap, &t](TreeLayoutNode *node) {
            const TreeLayoutNode *left = node->leftSibling;
            // Distance between centres: widths 40 and 20 with a gap of 10 put the node 30 + 10 =
            // 40 right of its sibling.
            const double p = left ? left->x + (left->width + node->width) / 2 + siblingGap : 0;
            LayoutWalk::place<TreeLayoutNode, TreeOps>(node, p);
            if (!node->children.isEmpty() && !node->isFirstChild)
                LayoutWalk::apportion<TreeLayoutNode, TreeOps>(node, siblingGap, t);
        });
}

} // namespace

TreeLayoutNode::TreeLayoutNode(
    const QUuid &id, const QString &title, void *data, int level, quintptr tag, double width, double height)
    : id(id)
    , title(title)
    , data(data)
    , level(level)
    , tag(tag)
    , width(width)
    , height(height)
{ }

TreeLayoutNode::~TreeLayoutNode()
{
    LayoutWalk::deleteDescendants(this);
}

// Sets only the parent link and the children list; the sibling links keep their null defaults, and
// level is stored as given.
TreeLayoutNode *TreeLayoutNode::addChild(
    const QUuid &id, const QString &title, void *data, int level, quintptr tag, double width, double height)
{
    auto *c = new TreeLayoutNode(id, title, data, level, tag, width, height);
    c->parent = this;
    children.append(c);
    return c;
}

TreeLayoutNode *TreeLayoutNode::child(int index) const
{
    return index >= 0 && index < children.size() ? children.at(index) : nullptr;
}

QRectF TreeLayoutNode::boundingRect() const
{
    QRectF r(x - width / 2, y - height / 2, width, height);
    LayoutWalk::forEach(this, [&r](const TreeLayoutNode *n) {
        r = r.united(QRectF(n->x - n->width / 2, n->y - n->height / 2, n->width, n->height));
    });
    return QRectF().united(r);
}

void layoutTree(TreeLayoutNode *root, double siblingGap, double levelGap)
{
    if (!root)
        return;
    root->isFirstChild = true;
    root->isLastChild = true;
    int maxLevel = 0;
    LayoutWalk::initWalk<TreeLayoutNode, TreeOps>(root, 0, maxLevel);
    // Levels count from 0, so a lone root still needs one entry.
    LayoutWalk::Contours tables(maxLevel + 1);
    firstWalk(root, siblingGap, levelGap, tables);
    const double shift = -root->x;
    LayoutWalk::forEach(root, [shift](TreeLayoutNode *n) { n->x += shift; });
    LayoutWalk::secondWalk<TreeLayoutNode, TreeOps>(root, 0);
}

} // namespace Velto::Util
