#pragma once

#include <QUuid>
#include <QVector>

namespace Velto::Util {

// A node of a tree laid out around its root by layoutRadialTree(). A node owns its children.
class RadialLayoutNode
{
public:
    RadialLayoutNode(const QUuid &id, void *data, int level, quintptr tag, double width, double height);
    ~RadialLayoutNode();

    RadialLayoutNode *addChild(
        const QUuid &id, void *data, int level, quintptr tag, double width, double height);
    RadialLayoutNode *child(int index) const;

    QUuid id;
    void *data;
    int level;
    quintptr tag;
    double angle = 0;
    double radius = 0;
    double modifier = 0;
    double width;
    double height;
    double diagonal;
    RadialLayoutNode *parent = nullptr;
    RadialLayoutNode *nextSibling = nullptr;
    RadialLayoutNode *leftSibling = nullptr;
    RadialLayoutNode *leftmostSibling = nullptr;
    RadialLayoutNode *firstChild = nullptr;
    RadialLayoutNode *lastChild = nullptr;
    bool isFirstChild = false;
    bool isLastChild = false;
    // Left empty: one pair of tables serves the whole walk, so memory stays linear in the depth.
    QVector<double> leftContour;
    QVector<double> rightContour;
    QVector<RadialLayoutNode *> children;

private:
    Q_DISABLE_COPY(RadialLayoutNode)
};

// Levels on concentric rings, siblings separated by angle, spread to fill (at most) one full turn.
void layoutRadialTree(RadialLayoutNode *root, double siblingSpacing, double levelSpacing);

} // namespace Velto::Util
