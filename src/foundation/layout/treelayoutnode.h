#pragma once

#include <QRectF>
#include <QString>
#include <QUuid>
#include <QVector>

namespace Velto::Util {

// A node of a tree laid out top-down by layoutTree(). A node owns its children.
class TreeLayoutNode
{
public:
    TreeLayoutNode(const QUuid &id, const QString &title, void *data, int level, quintptr tag, double width,
        double height);
    ~TreeLayoutNode();

    TreeLayoutNode *addChild(const QUuid &id, const QString &title, void *data, int level, quintptr tag,
        double width, double height);
    TreeLayoutNode *child(int index) const;
    QRectF boundingRect() const;

    QUuid id;
    QString title;
    void *data;
    int level;
    quintptr tag;
    double x = 0;
    double y = 0;
    double modifier = 0;
    double width;
    double height;
    TreeLayoutNode *parent = nullptr;
    TreeLayoutNode *nextSibling = nullptr;
    TreeLayoutNode *leftSibling = nullptr;
    TreeLayoutNode *leftmostSibling = nullptr;
    TreeLayoutNode *firstChild = nullptr;
    TreeLayoutNode *lastChild = nullptr;
    bool isFirstChild = false;
    bool isLastChild = false;
    // Left empty: one pair of tables serves the whole walk, so memory stays linear in the depth.
    QVector<double> leftContour;
    QVector<double> rightContour;
    QVector<TreeLayoutNode *> children;

private:
    Q_DISABLE_COPY(TreeLayoutNode)
};

// Tidy top-down layout: parents centred over their children, subtrees siblingGap apart, levels
// levelGap apart. The root ends at x 0, y 0.
void layoutTree(TreeLayoutNode *root, double siblingGap, double levelGap);

} // namespace Velto::Util
