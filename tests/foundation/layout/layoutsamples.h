#pragma once

// Seeded sample trees for the layout tests, and the positions a layout gives them in one flat list.

#include "foundation/layout/radiallayoutnode.h"
#include "foundation/layout/treelayoutnode.h"

#include <QRandomGenerator>
#include <QVector>

#include <algorithm>

namespace LayoutSamples {

enum Shape
{
    Random, // each node under a random earlier one
    Wide, // a quarter of the nodes straight under the root
    Thin // each node under one of the last three
};

template <class Node, class Add> void grow(Node *root, int count, Shape shape, quint32 seed, Add add)
{
    QRandomGenerator random(seed);
    QVector<Node *> nodes { root };
    for (int i = 1; i < count; ++i) {
        int parent = 0;
        if (shape == Random)
            parent = int(random.bounded(nodes.size()));
        else if (shape == Wide)
            parent = random.bounded(4) == 0 ? 0 : int(random.bounded(nodes.size()));
        else
            parent = std::max(0, nodes.size() - 1 - int(random.bounded(3)));
        const double width = 10 + random.bounded(190);
        const double height = 10 + random.bounded(60);
        nodes.append(add(nodes.at(parent), width, height));
    }
}

template <class Node, class F> void visit(const Node *node, const F &f)
{
    f(node);
    for (const Node *c : node->children)
        visit(c, f);
}

// x and y of every node, from the root down.
inline QVector<double> treePositions(int count, Shape shape, quint32 seed)
{
    using Velto::Util::TreeLayoutNode;
    TreeLayoutNode root(QUuid(), QString(), nullptr, 0, 0, 80, 40);
    grow(&root, count, shape, seed, [](TreeLayoutNode *parent, double w, double h) {
        return parent->addChild(QUuid(), QString(), nullptr, 0, 0, w, h);
    });
    Velto::Util::layoutTree(&root, 10, 50);
    QVector<double> out;
    visit(&root, [&out](const TreeLayoutNode *n) { out << n->x << n->y; });
    return out;
}

// angle and radius of every node, from the root down.
inline QVector<double> radialPositions(int count, Shape shape, quint32 seed)
{
    using Velto::Util::RadialLayoutNode;
    RadialLayoutNode root(QUuid(), nullptr, 0, 0, 80, 40);
    grow(&root, count, shape, seed, [](RadialLayoutNode *parent, double w, double h) {
        return parent->addChild(QUuid(), nullptr, 0, 0, w, h);
    });
    Velto::Util::layoutRadialTree(&root, 20, 20);
    QVector<double> out;
    visit(&root, [&out](const RadialLayoutNode *n) { out << n->angle << n->radius; });
    return out;
}

} // namespace LayoutSamples
