#pragma once

#include "document/undo/nodevalueop.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QList>
#include <QUuid>

// The edits of a drawable node's values. Each is a swap (NodeValueOp) named by its traits below; none
// merges with another.

namespace Velto::Document {

class DrawableNode;

// What every drawable value shares: the node class it applies to.
struct DrawableValue
{
    static DrawableNode *cast(Node *node);
};

VELTO_NODE_VALUE(DrawableLineColor, DrawableValue, DrawableNode, QColor, 65, "DrawableNodeLineColorOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change line color"))
VELTO_NODE_VALUE(DrawableFillColor, DrawableValue, DrawableNode, QColor, 66, "DrawableNodeFillColorOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change fill color"))
VELTO_NODE_VALUE(DrawableAutomaticFill, DrawableValue, DrawableNode, bool, 67,
    "DrawableNodeUseAutomaticFillColor",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "toogle automatic fill color"))
VELTO_NODE_VALUE(DrawableTextColor, DrawableValue, DrawableNode, QColor, 68, "DrawableNodeTextColorOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change text color"))
VELTO_NODE_VALUE(DrawableLineWidth, DrawableValue, DrawableNode, int, 69, "DrawableNodeLineWidthOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change line width"))
VELTO_NODE_VALUE(DrawableFillStyle, DrawableValue, DrawableNode, int, 70, "DrawableNodeFillStyleOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change fill style"))
VELTO_NODE_VALUE(DrawableFont, DrawableValue, DrawableNode, QFont, 71, "DrawableNodeFontOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change font"))
VELTO_NODE_VALUE(DrawableShowInTextView, DrawableValue, DrawableNode, bool, 72,
    "DrawableNodeShowInTextViewOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change visibility in text view"))
VELTO_NODE_VALUE(DrawableIsStyle, DrawableValue, DrawableNode, bool, 73, "DrawableNodeIsStyleOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "set as style"))
VELTO_NODE_VALUE(DrawableIsLocked, DrawableValue, DrawableNode, bool, 74, "DrawableNodeIsLockedOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "lock/unlock"))
VELTO_NODE_VALUE(DrawableTip, DrawableValue, DrawableNode, QString, 75, "DrawableNodeTipOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change tip"))
VELTO_NODE_VALUE(DrawableVisible, DrawableValue, DrawableNode, bool, 76, "DrawableNodeVisibleOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change visibility"))
VELTO_NODE_VALUE(DrawableCollapsed, DrawableValue, DrawableNode, bool, 77, "DrawableNodeCollapsedOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "collapse/expand"))
VELTO_NODE_VALUE(DrawableDateAdded, DrawableValue, DrawableNode, QDateTime, 78, "DrawableNodeDateAddedOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change added date"))
VELTO_NODE_VALUE(DrawableDateModified, DrawableValue, DrawableNode, QDateTime, 79,
    "DrawableNodeDateModifiedOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change modified date"))
VELTO_NODE_VALUE(DrawableDateVisited, DrawableValue, DrawableNode, QDateTime, 80, "DrawableNodeDateVisitedOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change visited date"))
VELTO_NODE_VALUE(DrawableNeighbourList, DrawableValue, DrawableNode, QList<QUuid>, 81,
    "DrawableNodeNeighbourListOp", QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "set neighbours"))
// Only in the rebuild of a deleted node: the one layer the node was shown on.
VELTO_NODE_VALUE(DrawableVisibleOnLayer, DrawableValue, DrawableNode, int, 84, "DrawableNodeVisibleOnLayerOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change visible layer"))

// The operation classes (DrawableNodeLineColorOp, ...) are the aliases of NodeValueOp declared with
// the visitor.

// Links (redo) or unlinks (undo) the node and the neighbour with the id on the layer; the unlink
// operation is the reverse. The neighbour is looked up from the top of the node's tree.
class DrawableNodeLinkOp : public NodeOp
{
public:
    DrawableNodeLinkOp(Node *node, int layer, const QUuid &neighbourId);
    void redo_p(Node *node) override;
    void undo_p(Node *node) override;
    int opCode() const override { return 82; }
    Node *partner(Node *target) const override;
    QString className() const override;
    QString text() const override;
    void dispatch(NodeOpVisitor &visitor) override;

    int layer() const { return m_layer; }
    QUuid neighbourId() const { return m_neighbourId; }

protected:
    void apply(Node *node, bool link);
    DrawableNodeLinkOp(Node *node, int layer, const QUuid &neighbourId, const QString &text);

private:
    int m_layer;
    QUuid m_neighbourId;
};

class DrawableNodeUnlinkOp : public DrawableNodeLinkOp
{
public:
    DrawableNodeUnlinkOp(Node *node, int layer, const QUuid &neighbourId);
    void redo_p(Node *node) override;
    void undo_p(Node *node) override;
    int opCode() const override { return 83; }
    QString className() const override;
    QString text() const override;
    void dispatch(NodeOpVisitor &visitor) override;
};

} // namespace Velto::Document
