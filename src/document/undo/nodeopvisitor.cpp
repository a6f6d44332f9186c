/*
 * Gives the operation visitor its empty default handlers, so that a derived visitor overrides just
 * those for the operations it cares about. An operation's dispatch() passes itself to handle():
 * the compiler picks the overload from the operation's own type, and the virtual call then picks
 * the visitor's override at run time. Where there is no override, control ends in one of the
 * bodies here and the operation passes unnoticed, without an error or a return value. No state is
 * kept between calls, so these defaults depend on no order of visits.
 */
#include "document/undo/nodeopvisitor.h"

namespace Velto::Document {

// Defaulted here rather than in the header, which makes it the first virtual function with an
// out-of-line body. Under the Itanium C++ ABI, used by GCC and Clang, that ties the visitor's
// vtable to this source file instead of emitting it wherever the header is included.
NodeOpVisitor::~NodeOpVisitor() = default;
void NodeOpVisitor::handle(NodeIdOp *)
{ }
void NodeOpVisitor::handle(NodeNameOp *)
{ }
void NodeOpVisitor::handle(NodeStateOp *)
{ }
void NodeOpVisitor::handle(NodeBlockSignalsOp *)
{ }
void NodeOpVisitor::handle(NodeCreateChildOp *)
{ }
void NodeOpVisitor::handle(NodeDeleteChildOp *)
{ }
void NodeOpVisitor::handle(NodeSetAllCoordsOp *)
{ }
void NodeOpVisitor::handle(NodeConnectToOp *)
{ }
void NodeOpVisitor::handle(NodeDisconnectFromOp *)
{ }

// The three variable operations share the base RootNodeVariableOp, but there is no handler for
// that base. A visitor that treats adding, removing and changing a variable alike has to override
// all three overloads.
void NodeOpVisitor::handle(RootNodeAddVariableOp *)
{ }

void NodeOpVisitor::handle(RootNodeRemoveVariableOp *)
{ }

void NodeOpVisitor::handle(RootNodeSetVariableOp *)
{ }

void NodeOpVisitor::handle(BlobNodeBlobOp *)
{ }

void NodeOpVisitor::handle(ShapeNodeMakeShapeFromTypeNameOp *)
{ }

void NodeOpVisitor::handle(ShapeNodeMakeShapeFromStringListOp *)
{ }

void NodeOpVisitor::handle(LayeredNodeInsertLayerOp *)
{ }

void NodeOpVisitor::handle(LayeredNodeDeleteLayerOp *)
{ }

void NodeOpVisitor::handle(LayeredNodeSetLayerNameOp *)
{ }

void NodeOpVisitor::handle(CanvasNodeRectOp *)
{ }
void NodeOpVisitor::handle(CanvasNodeColorOp *)
{ }
void NodeOpVisitor::handle(CanvasNodeImageAlignmentOp *)
{ }
void NodeOpVisitor::handle(CanvasNodeImageOp *)
{ }
void NodeOpVisitor::handle(CanvasNodeGridVisibilityOp *)
{ }
void NodeOpVisitor::handle(CanvasNodeGridColorOp *)
{ }
void NodeOpVisitor::handle(CanvasNodeGridLineDistanceOp *)
{ }
void NodeOpVisitor::handle(CanvasNodeGridLineWidthOp *)
{ }
void NodeOpVisitor::handle(CanvasNodeRotationCenterIdeaIdOp *)
{ }

void NodeOpVisitor::handle(DrawableNodeLineColorOp *)
{ }
void NodeOpVisitor::handle(DrawableNodeFillColorOp *)
{ }
// The parameter type is an alias of NodeValueOp<DrawableAutomaticFill>, so an override may use
// this name, which lacks the Op suffix, or the template form; both are the same type.
void NodeOpVisitor::handle(DrawableNodeUseAutomaticFillColor *)
{ }
void NodeOpVisitor::handle(DrawableNodeTextColorOp *)
{ }
void NodeOpVisitor::handle(DrawableNodeLineWidthOp *)
{ }
void NodeOpVisitor::handle(DrawableNodeFillStyleOp *)
{ }
void NodeOpVisitor::handle(DrawableNodeFontOp *)
{ }
void NodeOpVisitor::handle(DrawableNodeShowInTextViewOp *)
{ }
void NodeOpVisitor::handle(DrawableNodeIsStyleOp *)
{ }
void NodeOpVisitor::handle(DrawableNodeIsLockedOp *)
{ }
void NodeOpVisitor::handle(DrawableNodeTipOp *)
{ }
void NodeOpVisitor::handle(DrawableNodeVisibleOp *)
{ }
void NodeOpVisitor::handle(DrawableNodeCollapsedOp *)
{ }
void NodeOpVisitor::handle(DrawableNodeDateAddedOp *)
{ }
void NodeOpVisitor::handle(DrawableNodeDateModifiedOp *)
{ }
void NodeOpVisitor::handle(DrawableNodeDateVisitedOp *)
{ }
void NodeOpVisitor::handle(DrawableNodeNeighbourListOp *)
{ }
void NodeOpVisitor::handle(DrawableNodeVisibleOnLayerOp *)
{ }
void NodeOpVisitor::handle(DrawableNodeLinkOp *)
{ }
void NodeOpVisitor::handle(DrawableNodeUnlinkOp *)
{ }
void NodeOpVisitor::handle(IdeaNodeCentralIdeaOp *)
{ }
void NodeOpVisitor::handle(IdeaNodeSubtreeLayoutOp *)
{ }
void NodeOpVisitor::handle(IdeaNodePriorityOp *)
{ }
void NodeOpVisitor::handle(IdeaNodeOrientationOp *)
{ }
void NodeOpVisitor::handle(IdeaNodeLevelOp *)
{ }
void NodeOpVisitor::handle(IdeaNodeShowTitleInTextViewOp *)
{ }
void NodeOpVisitor::handle(IdeaNodeHasSeparateTitleOp *)
{ }
void NodeOpVisitor::handle(IdeaNodeZOp *)
{ }
void NodeOpVisitor::handle(IdeaNodeXYOp *)
{ }
void NodeOpVisitor::handle(IdeaNodeConvertOp *)
{ }
void NodeOpVisitor::handle(IdeaNodeShapeNodeIdOp *)
{ }
void NodeOpVisitor::handle(IdeaNodeShapeNameOp *)
{ }
void NodeOpVisitor::handle(IdeaNodeExamPointsOp *)
{ }
void NodeOpVisitor::handle(IdeaNodeRequiredWordCountOp *)
{ }
void NodeOpVisitor::handle(IdeaNodeTitleLocationOp *)
{ }
void NodeOpVisitor::handle(IdeaNodeShowInTOCOp *)
{ }
void NodeOpVisitor::handle(IdeaNodeTaskDoneOp *)
{ }
void NodeOpVisitor::handle(IdeaNodeStatusOp *)
{ }
void NodeOpVisitor::handle(IdeaNodeWMatrixOp *)
{ }
void NodeOpVisitor::handle(IdeaNodeVxyOp *)
{ }
void NodeOpVisitor::handle(TextNodeTextOp *)
{ }
void NodeOpVisitor::handle(TextNodePhrasePathOp *)
{ }
// Overriding handle(TextNodeTextOp *) does not catch this operation: the two are different types
// with separate overloads.
void NodeOpVisitor::handle(TextNodeTextPatchOp *)
{ }
void NodeOpVisitor::handle(BibRefRefTypeOp *)
{ }
void NodeOpVisitor::handle(BibRefFieldValueOp *)
{ }
void NodeOpVisitor::handle(HyperlinkNodeURLOp *)
{ }
void NodeOpVisitor::handle(HyperlinkNodeFileContainedOp *)
{ }
void NodeOpVisitor::handle(HyperlinkNodeBlobOp *)
{ }
void NodeOpVisitor::handle(HyperlinkNodePreviewOp *)
{ }
void NodeOpVisitor::handle(ImageNodeImageCaptionOp *)
{ }
void NodeOpVisitor::handle(ImageNodeImageOp *)
{ }
void NodeOpVisitor::handle(ImageNodeImagePrintSizeOp *)
{ }
void NodeOpVisitor::handle(ImageNodeImageSetOp *)
{ }
void NodeOpVisitor::handle(ImageNodeImageFrameWidthOp *)
{ }
void NodeOpVisitor::handle(ImageNodeMovieOp *)
{ }
void NodeOpVisitor::handle(TableNodeTableXMLOp *)
{ }
void NodeOpVisitor::handle(TableNodeTableSetOp *)
{ }
void NodeOpVisitor::handle(LinkNodeDirectionOp *)
{ }
void NodeOpVisitor::handle(LinkNodeArrowStyleOp *)
{ }
void NodeOpVisitor::handle(LinkNodeLineStyleOp *)
{ }
void NodeOpVisitor::handle(LinkNodeReferenceOp *)
{ }
void NodeOpVisitor::handle(LinkNodePointsOp *)
{ }
// LinkNodeRebuildOp is a class of its own, so overrides for the five link value operations above
// are not called for it.
void NodeOpVisitor::handle(LinkNodeRebuildOp *)
{ }

} // namespace Velto::Document
