#pragma once

#include "document/undo/nodevalueop.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QUuid>

// The edits of the canvas's per-layer values. Each is a swap (NodeValueOp) named by its traits below;
// none merges with another, so two colour changes in a row are two undo steps.

namespace Velto::Document {

class CanvasNode;

// What every canvas value shares: the node class it applies to.
struct CanvasValue
{
    static CanvasNode *cast(Node *node);
};

VELTO_NODE_VALUE(CanvasRect, CanvasValue, CanvasNode, QRectF, 145, "CanvasNodeRectOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change canvas rect"))
VELTO_NODE_VALUE(CanvasColor, CanvasValue, CanvasNode, QColor, 146, "CanvasNodeColorOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change canvas color"))
VELTO_NODE_VALUE(CanvasImageAlignment, CanvasValue, CanvasNode, int, 147, "CanvasNodeImageAlignmentOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change canvas background image alignment"))
VELTO_NODE_VALUE(CanvasImage, CanvasValue, CanvasNode, QImage, 148, "CanvasNodeImageOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change canvas background image"))
VELTO_NODE_VALUE(CanvasGridVisibility, CanvasValue, CanvasNode, int, 149, "CanvasNodeGridVisibilityOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "grid visibility"))
VELTO_NODE_VALUE(CanvasGridColor, CanvasValue, CanvasNode, QColor, 150, "CanvasNodeGridColorOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change grid color"))
VELTO_NODE_VALUE(CanvasGridLineDistance, CanvasValue, CanvasNode, int, 151, "CanvasNodeGridLineDistanceOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change grid line distance"))
VELTO_NODE_VALUE(CanvasGridLineWidth, CanvasValue, CanvasNode, int, 152, "CanvasNodeGridLineWidthOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change grid line width"))
VELTO_NODE_VALUE(CanvasRotationCenterIdeaId, CanvasValue, CanvasNode, QUuid, 153,
    "CanvasNodeRotationCenterIdeaIdOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change rotation centre"))

// The operation classes (CanvasNodeRectOp, ...) are the aliases of NodeValueOp declared with the
// visitor.

} // namespace Velto::Document
