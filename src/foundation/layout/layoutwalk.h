#pragma once

// The tidy-tree walk shared by the top-down and the radial layouts. Ops supplies the position along
// the sibling axis (pos) and the half extent of a node along it (half).

#include <QPair>
#include <QVector>
#include <QtGlobal>
#include <algorithm>
#include <limits>

namespace Velto::Util::LayoutWalk {

// Every walk below keeps its own stack: a tree may be as deep as it has nodes.

template <class Node, class Ops> void initWalk(Node *root, int rootDepth, int &maxLevel)
{
    QVector<QPair<Node *, int>> pending { { root, rootDepth } };
    while (!pending.isEmpty()) {
        const QPair<Node *, int> item = pending.takeLast();
        Node *node = item.first;
        const int depth = item.second;
        Ops::pos(node) = 0;
        Ops::reset(node);
        node->modifier = 0;
        node->level = depth;
        maxLevel = std::max(maxLevel, depth);
        const int n = node->children.size();
        if (n > 0) {
            node->firstChild = node->children.first();
            node->lastChild = node->children.last();
        }
        for (int i = 0; i < n; ++i) {
            Node *c = node->children.at(i);
            if (i + 1 < n)
                c->nextSibling = node->children.at(i + 1);
            else
                c->isLastChild = true;
            if (i == 0)
                c->isFirstChild = true;
            else
                c->leftSibling = node->children.at(i - 1);
            c->leftmostSibling = node->children.first();
            pending.append({ c, depth + 1 });
        }
    }
}

// The two contour tables of the walk, indexed by level. One pair serves the whole tree: only the
// levels a contour touched are reset before the next one, so memory stays linear in the depth and
// each contour costs only the size of its subtree.
struct Contours
{
    explicit Contours(int levels)
        : left(levels, std::numeric_limits<double>::max())
        , right(levels, std::numeric_limits<double>::lowest())
    { }
    QVector<double> left;
    QVector<double> right;
    int leftFrom = 0, leftTo = -1; // levels holding values of the last contour
    int rightFrom = 0, rightTo = -1;
};

// The outer edge of w's subtree on one side, entered level by level into the table (the smaller value
// for the left side, the larger for the right); answers the deepest level of the subtree.
template <class Node, class Ops, bool Left> int contour(const Node *w, QVector<double> &table)
{
    int deepest = w->level;
    QVector<QPair<const Node *, double>> pending { { w, 0.0 } };
    while (!pending.isEmpty()) {
        const QPair<const Node *, double> item = pending.takeLast();
        const Node *node = item.first;
        const double o = item.second;
        const double e = Left ? Ops::pos(node) + o - Ops::half(node) : Ops::pos(node) + o + Ops::half(node);
        if (node->level < table.size())
            table[node->level] = Left ? std::min(table[node->level], e) : std::max(table[node->level], e);
        deepest = std::max(deepest, node->level);
        for (const Node *c : node->children)
            pending.append({ c, o + node->modifier });
    }
    return deepest;
}

inline void resetLevels(QVector<double> &table, int from, int to, double value)
{
    for (int i = std::max(from, 0); i <= to && i < table.size(); ++i)
        table[i] = value;
}

template <class Node, class Ops> int takeLeftContour(const Node *v, Contours &t)
{
    resetLevels(t.left, t.leftFrom, t.leftTo, std::numeric_limits<double>::max());
    t.leftFrom = v->level;
    t.leftTo = contour<Node, Ops, true>(v, t.left);
    return t.leftTo;
}

template <class Node, class Ops> int takeRightContour(const Node *q, Contours &t)
{
    resetLevels(t.right, t.rightFrom, t.rightTo, std::numeric_limits<double>::lowest());
    t.rightFrom = q->level;
    t.rightTo = contour<Node, Ops, false>(q, t.right);
    return t.rightTo;
}

// Moves v right until its subtree keeps gap g from every left sibling's subtree, and spreads the
// siblings in between evenly. Bounded: each round only moves v further right, and rounding could
// otherwise keep it creeping forever.
template <class Node, class Ops> void apportion(Node *v, double g, Contours &t, int round = 0)
{
    if (!v->parent || round > 64)
        return;
    int a = takeLeftContour<Node, Ops>(v, t);
    double b = 0;
    for (Node *q = v->leftmostSibling; q && q != v; q = q->nextSibling) {
        const int c = takeRightContour<Node, Ops>(q, t);
        const int last = std::min(a, c);
        for (int i = v->level + 1; i <= last && i < t.left.size(); ++i) {
            const double d = t.left[i] - t.right[i];
            if (g > d + b)
                b = g - d;
        }
        if (b > 1e-9) {
            Ops::pos(v) += b;
            v->modifier += b;
            const int kq = v->parent->children.indexOf(q);
            const int kv = v->parent->children.indexOf(v);
            const int n = kv - kq;
            if (n > 1) {
                const double delta = (Ops::pos(v) - Ops::pos(q)) / n;
                for (int j = 1; j < n; ++j) {
                    Node *w = v->parent->children.at(kq + j);
                    const double shift = Ops::pos(q) + j * delta - Ops::pos(w);
                    Ops::pos(w) += shift;
                    w->modifier += shift;
                }
                apportion<Node, Ops>(v, g, t, round + 1);
            }
            a = takeLeftContour<Node, Ops>(v, t);
        }
        b = 0;
    }
}

// Places a node after its children: p is its place right of its left sibling.
template <class Node, class Ops> void place(Node *node, double p)
{
    const int n = node->children.size();
    if (n == 0) {
        Ops::pos(node) = node->isFirstChild ? 0 : p;
        return;
    }
    const double m = n == 1 ? Ops::pos(node->children.first())
                            : (Ops::pos(node->firstChild) + Ops::pos(node->lastChild)) / 2;
    if (node->isFirstChild) {
        Ops::pos(node) = m;
    } else {
        Ops::pos(node) = p;
        node->modifier = p - m;
    }
}

template <class Node, class Ops> void secondWalk(Node *root, double rootSum)
{
    QVector<QPair<Node *, double>> pending { { root, rootSum } };
    while (!pending.isEmpty()) {
        const QPair<Node *, double> item = pending.takeLast();
        Node *node = item.first;
        Ops::pos(node) += item.second;
        for (Node *c : node->children)
            pending.append({ c, item.second + node->modifier });
    }
}

// Calls f on every node, each parent before its children and the children in order.
template <class Node, class F> void forEach(Node *root, const F &f)
{
    QVector<Node *> pending { root };
    while (!pending.isEmpty()) {
        Node *node = pending.takeLast();
        f(node);
        for (int i = node->children.size() - 1; i >= 0; --i)
            pending.append(node->children.at(i));
    }
}

// Calls before(node, parent) on the way down (the root's parent is null) and after(node) once its whole
// subtree is done, children in order: the shape of a recursive walk without its depth of calls.
template <class Node, class Before, class After>
void walkDownAndUp(Node *root, const Before &before, const After &after)
{
    QVector<QPair<Node *, int>> open;
    before(root, static_cast<Node *>(nullptr));
    open.append({ root, 0 });
    while (!open.isEmpty()) {
        QPair<Node *, int> &top = open.last();
        Node *node = top.first;
        if (top.second < node->children.size()) {
            Node *c = node->children.at(top.second++);
            before(c, node);
            open.append({ c, 0 });
            continue;
        }
        open.removeLast();
        after(node);
    }
}

// Deletes the descendants of a node that owns its children, without a destructor call per level.
template <class Node> void deleteDescendants(Node *node)
{
    QVector<Node *> pending = node->children;
    node->children.clear();
    while (!pending.isEmpty()) {
        Node *last = pending.takeLast();
        pending += last->children;
        last->children.clear();
        delete last;
    }
}

} // namespace Velto::Util::LayoutWalk
