// Time and peak memory of the top-down and radial tree layouts on deep, wide and random trees.

#include "foundation/layout/radiallayoutnode.h"
#include "foundation/layout/treelayoutnode.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QVector>

#include <cstdio>
#include <sys/resource.h>

using namespace Velto::Util;

namespace {

double peakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// parentOf(i, nodes) picks the parent of node i among the nodes made so far.
template <class Node, class Add, class ParentOf> void grow(Node *root, int count, Add add, ParentOf parentOf)
{
    QVector<Node *> nodes { root };
    nodes.reserve(count);
    for (int i = 1; i < count; ++i)
        nodes.append(add(nodes.at(parentOf(i, nodes.size())), 40.0 + i % 7 * 10, 20.0 + i % 3 * 5));
}

template <class ParentOf> void run(const char *name, int count, ParentOf parentOf)
{
    {
        TreeLayoutNode root(QUuid(), QString(), nullptr, 0, 0, 80, 30);
        grow(
            &root, count,
            [](TreeLayoutNode *p, double w, double h) {
                return p->addChild(QUuid(), QString(), nullptr, 0, 0, w, h);
            },
            parentOf);
        QElapsedTimer timer;
        timer.start();
        layoutTree(&root, 10, 50);
        std::printf("tree %s %d nodes: %.1f ms\n", name, count, timer.nsecsElapsed() / 1e6);
    }
    {
        RadialLayoutNode root(QUuid(), nullptr, 0, 0, 80, 30);
        grow(
            &root, count,
            [](RadialLayoutNode *p, double w, double h) { return p->addChild(QUuid(), nullptr, 0, 0, w, h); },
            parentOf);
        QElapsedTimer timer;
        timer.start();
        layoutRadialTree(&root, 20, 20);
        std::printf("radial %s %d nodes: %.1f ms\n", name, count, timer.nsecsElapsed() / 1e6);
    }
    std::printf("peak memory after %s: %.1f MB\n", name, peakMegabytes());
}

} // namespace

int main()
{
    run("chain", 10000, [](int, int made) { return made - 1; });
    run("chain", 20000, [](int, int made) { return made - 1; });
    QRandomGenerator random(7);
    run("random", 10000, [&random](int, int made) { return int(random.bounded(made)); });
    run("wide", 10000, [](int, int) { return 0; });
    // Two children per level: the second subtree is compared with the first at every level below.
    run("comb", 4000, [](int i, int made) { return i % 2 ? std::max(0, made - 2) : made - 1; });
    return 0;
}
