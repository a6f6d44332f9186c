#pragma once

// The tidy-tree walk shared by the top-down and the radial layouts. Ops supplies the position along
// the sibling axis (pos) and the half extent of a node along it (half).

#include <QtGlobal>
#include <algorithm>
#include <limits>

namespace Velto::Util::LayoutWalk {

template <class Node, class Ops> void initWalk(Node *node, int depth, int &maxLevel)
{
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
        initWalk<Node, Ops>(c, depth + 1, maxLevel);
        if (i + 1 < n)
            c->nextSibling = node->children.at(i + 1);
        else
            c->isLastChild = true;
        if (i == 0)
            c->isFirstChild = true;
        else
            c->leftSibling = node->children.at(i - 1);
        c->leftmostSibling = node->children.first();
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

template <class Node, class Ops> int leftContour(const Node *w, double o, QVector<double> &table)
{
    const double e = Ops::pos(w) + o - Ops::half(w);
    if (w->level < table.size())
        table[w->level] = std::min(table[w->level], e);
    int deepest = w->level;
    for (const Node *c : w->children)
        deepest = std::max(deepest, leftContour<Node, Ops>(c, o + w->modifier, table));
    return deepest;
}

template <class Node, class Ops> int rightContour(const Node *w, double o, QVector<double> &table)
{
    const double e = Ops::pos(w) + o + Ops::half(w);
    if (w->level < table.size())
        table[w->level] = std::max(table[w->level], e);
    int deepest = w->level;
    for (const Node *c : w->children)
        deepest = std::max(deepest, rightContour<Node, Ops>(c, o + w->modifier, table));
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
    t.leftTo = leftContour<Node, Ops>(v, 0, t.left);
    return t.leftTo;
}

template <class Node, class Ops> int takeRightContour(const Node *q, Contours &t)
{
    resetLevels(t.right, t.rightFrom, t.rightTo, std::numeric_limits<double>::lowest());
    t.rightFrom = q->level;
    t.rightTo = rightContour<Node, Ops>(q, 0, t.right);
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

template <class Node, class Ops> void secondWalk(Node *node, double sum)
{
    Ops::pos(node) += sum;
    for (Node *c : node->children)
        secondWalk<Node, Ops>(c, sum + node->modifier);
}

template <class Node, class F> void forEach(Node *node, const F &f)
{
    f(node);
    for (Node *c : node->children)
        forEach(c, f);
}

} // namespace Velto::Util::LayoutWalk
