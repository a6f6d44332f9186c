#pragma once

#include "document/undo/nodevalueop.h"
#include "foundation/geometry/vec2dlist.h"

// The edits of a link's own values: swaps (NodeValueOp) named by their traits; none merges.

namespace Velto::Document {

class LinkNode;

// What every link value shares: the node class it applies to.
struct LinkValue
{
    static LinkNode *cast(Node *node);
};

VELTO_NODE_VALUE(LinkDirection, LinkValue, LinkNode, int, 273, "LinkNodeDirectionOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change direction"))
VELTO_NODE_VALUE(LinkArrowStyle, LinkValue, LinkNode, int, 274, "LinkNodeArrowStyleOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change arrow style"))
VELTO_NODE_VALUE(LinkLineStyle, LinkValue, LinkNode, int, 275, "LinkNodeLineStyleOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change line style"))
VELTO_NODE_VALUE(LinkReference, LinkValue, LinkNode, bool, 276, "LinkNodeReferenceOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change link to reference"))
VELTO_NODE_VALUE(LinkPoints, LinkValue, LinkNode, UIUtil::Vec2DList, 277, "LinkNodePointsOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change points"))

} // namespace Velto::Document
