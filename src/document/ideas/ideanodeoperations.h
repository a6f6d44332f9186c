#pragma once

#include "document/undo/nodevalueop.h"
#include "foundation/geometry/vec2d.h"

#include <QMatrix>
#include <QPointF>
#include <QUuid>

// The edits of an idea's own values. The per-layer ones are also what a layer deletion records so
// that its undo restores the layer. Each is a swap (NodeValueOp) named by its traits; none merges.

namespace Velto::Document {

class IdeaNode;

// What every idea value shares: the node class it applies to.
struct IdeaValue
{
    static IdeaNode *cast(Node *node);
};

VELTO_NODE_VALUE(IdeaConvert, IdeaValue, IdeaNode, int, 208, "IdeaNodeConvertOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "modify idea type"))
VELTO_NODE_VALUE(IdeaShapeNodeId, IdeaValue, IdeaNode, QUuid, 209, "IdeaNodeShapeNodeIdOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change image"))
VELTO_NODE_VALUE(IdeaShapeName, IdeaValue, IdeaNode, QString, 210, "IdeaNodeShapeNameOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change shape"))
VELTO_NODE_VALUE(IdeaExamPoints, IdeaValue, IdeaNode, int, 214, "IdeaNodeExamPointsOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change number of points"))
VELTO_NODE_VALUE(IdeaRequiredWordCount, IdeaValue, IdeaNode, int, 215, "IdeaNodeRequiredWordCountOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change required word count"))
VELTO_NODE_VALUE(IdeaTitleLocation, IdeaValue, IdeaNode, int, 218, "IdeaNodeTitleLocationOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change text location"))
VELTO_NODE_VALUE(IdeaShowInTOC, IdeaValue, IdeaNode, bool, 219, "IdeaNodeShowInTOCOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "set show idea in toc"))
VELTO_NODE_VALUE(IdeaTaskDone, IdeaValue, IdeaNode, bool, 222, "IdeaNodeTaskDoneOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "set task done/undone"))
VELTO_NODE_VALUE(IdeaStatus, IdeaValue, IdeaNode, int, 223, "IdeaNodeStatusOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "set status"))
VELTO_NODE_VALUE(IdeaWMatrix, IdeaValue, IdeaNode, QMatrix, 225, "IdeaNodeWMatrixOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change orientation"))
// The two velocities as (vx, vy).
VELTO_NODE_VALUE(IdeaVxy, IdeaValue, IdeaNode, QPointF, 226, "IdeaNodeVxyOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change y velocity"))
VELTO_NODE_VALUE(IdeaCentral, IdeaValue, IdeaNode, bool, 211, "IdeaNodeCentralIdeaOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "set central"))
VELTO_NODE_VALUE(IdeaSubtreeLayout, IdeaValue, IdeaNode, int, 212, "IdeaNodeSubtreeLayoutOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change subtree style"))
VELTO_NODE_VALUE(IdeaPriority, IdeaValue, IdeaNode, int, 213, "IdeaNodePriorityOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change priority"))
VELTO_NODE_VALUE(IdeaOrientation, IdeaValue, IdeaNode, int, 216, "IdeaNodeOrientationOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change orientation"))
VELTO_NODE_VALUE(IdeaLevel, IdeaValue, IdeaNode, int, 217, "IdeaNodeLevelOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change level"))
VELTO_NODE_VALUE(IdeaShowTitleInTextView, IdeaValue, IdeaNode, bool, 220, "IdeaNodeShowTitleInTextViewOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "set show title in text view"))
VELTO_NODE_VALUE(IdeaHasSeparateTitle, IdeaValue, IdeaNode, bool, 221, "IdeaNodeHasSeparateTitleOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "set has separate title"))
VELTO_NODE_VALUE(IdeaZ, IdeaValue, IdeaNode, double, 224, "IdeaNodeZOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change Z"))

// The operation classes (IdeaNodeCentralIdeaOp, ...) are the aliases of NodeValueOp declared with the
// visitor.

// Moves the idea on a layer; both applications pass the two flags on to setPosition_p.
class IdeaNodeXYOp : public NodeOp
{
public:
    static constexpr int code = 232;

    IdeaNodeXYOp(Node *node, int layer, const UIUtil::Vec2D &position, bool moveSubtree, bool quiet);
    void redo_p(Node *node) override;
    void undo_p(Node *node) override { redo_p(node); }
    int opCode() const override { return code; }
    QString className() const override;
    QString text() const override;
    void dispatch(NodeOpVisitor &visitor) override;

    int layer() const { return m_layer; }
    UIUtil::Vec2D position() const { return m_position; }

private:
    int m_layer;
    UIUtil::Vec2D m_position;
    bool m_moveSubtree;
    bool m_quiet;
};

} // namespace Velto::Document
