/*
 * Declares the visitor through which code learns the concrete type of an undo operation without
 * casts, together with the names it needs for that. Operations come in two kinds: classes of their
 * own, and specializations of NodeValueOp told apart by a traits struct and given a readable
 * alias. Forward declarations suffice because the handlers take pointers, which also lets
 * nodevalueop.h include this header and call handle() from the template's dispatch(). The call
 * goes from dispatch() to the overload for that type, and from there to the derived visitor's
 * override if it has one.
 */
#pragma once

namespace Velto::Document {

// These classes stay incomplete here. A visitor whose override reads anything from the operation
// must include the header that defines the class; one that merely notes that the call happened
// needs no more than this header.
class NodeIdOp;
class NodeNameOp;
class NodeStateOp;
class NodeBlockSignalsOp;
class NodeCreateChildOp;
class NodeDeleteChildOp;
class NodeSetAllCoordsOp;
class NodeConnectToOp;
class NodeDisconnectFromOp;
class RootNodeAddVariableOp;
class RootNodeRemoveVariableOp;
class RootNodeSetVariableOp;
class BlobNodeBlobOp;
class ShapeNodeMakeShapeFromTypeNameOp;
class ShapeNodeMakeShapeFromStringListOp;
class LayeredNodeInsertLayerOp;
class LayeredNodeDeleteLayerOp;
class LayeredNodeSetLayerNameOp;
// The link and unlink operations have their own classes, while the other drawable operations
// handled below are NodeValueOp specializations. Members of the template such as value() and
// layer() therefore cannot be assumed for these two.
class DrawableNodeLinkOp;
class DrawableNodeUnlinkOp;

// The value operations of the canvas (canvasnodeoperations.h).
template <class Traits> class NodeValueOp;
// The traits structs serve as compile-time tags: NodeValueOp<CanvasColor> and
// NodeValueOp<CanvasGridColor> are different types even if both store the same kind of value,
// which is what keeps their handlers apart. Naming such a specialization does not instantiate it,
// so an incomplete struct is enough until the operation is created or its members are used.
struct CanvasRect;
struct CanvasColor;
struct CanvasImageAlignment;
struct CanvasImage;
struct CanvasGridVisibility;
struct CanvasGridColor;
struct CanvasGridLineDistance;
struct CanvasGridLineWidth;
struct CanvasRotationCenterIdeaId;

using CanvasNodeRectOp = NodeValueOp<CanvasRect>;
using CanvasNodeColorOp = NodeValueOp<CanvasColor>;
using CanvasNodeImageAlignmentOp = NodeValueOp<CanvasImageAlignment>;
using CanvasNodeImageOp = NodeValueOp<CanvasImage>;
using CanvasNodeGridVisibilityOp = NodeValueOp<CanvasGridVisibility>;
using CanvasNodeGridColorOp = NodeValueOp<CanvasGridColor>;
using CanvasNodeGridLineDistanceOp = NodeValueOp<CanvasGridLineDistance>;
using CanvasNodeGridLineWidthOp = NodeValueOp<CanvasGridLineWidth>;
using CanvasNodeRotationCenterIdeaIdOp = NodeValueOp<CanvasRotationCenterIdeaId>;

// The value operations of the drawable node: swaps named by their traits (drawablenodeoperations.h).
template <class Traits> class NodeValueOp;
// Declared with struct, as the VELTO_NODE_VALUE macro does. MSVC encodes class and struct
// differently in symbol names, so changing the keyword on one side can break the linking of the
// specializations.
struct DrawableLineColor;
struct DrawableFillColor;
// Its alias below is DrawableNodeUseAutomaticFillColor, the one operation name in this header that
// does not end in Op; a search by suffix misses it.
struct DrawableAutomaticFill;
struct DrawableTextColor;
struct DrawableLineWidth;
struct DrawableFillStyle;
struct DrawableFont;
struct DrawableShowInTextView;
struct DrawableIsStyle;
struct DrawableIsLocked;
struct DrawableTip;
struct DrawableVisible;
struct DrawableCollapsed;
struct DrawableDateAdded;
struct DrawableDateModified;
struct DrawableDateVisited;
struct DrawableNeighbourList;
struct DrawableVisibleOnLayer;

using DrawableNodeLineColorOp = NodeValueOp<DrawableLineColor>;
using DrawableNodeFillColorOp = NodeValueOp<DrawableFillColor>;
using DrawableNodeUseAutomaticFillColor = NodeValueOp<DrawableAutomaticFill>;
using DrawableNodeTextColorOp = NodeValueOp<DrawableTextColor>;
using DrawableNodeLineWidthOp = NodeValueOp<DrawableLineWidth>;
using DrawableNodeFillStyleOp = NodeValueOp<DrawableFillStyle>;
using DrawableNodeFontOp = NodeValueOp<DrawableFont>;
using DrawableNodeShowInTextViewOp = NodeValueOp<DrawableShowInTextView>;
using DrawableNodeIsStyleOp = NodeValueOp<DrawableIsStyle>;
using DrawableNodeIsLockedOp = NodeValueOp<DrawableIsLocked>;
using DrawableNodeTipOp = NodeValueOp<DrawableTip>;
using DrawableNodeVisibleOp = NodeValueOp<DrawableVisible>;
using DrawableNodeCollapsedOp = NodeValueOp<DrawableCollapsed>;
using DrawableNodeDateAddedOp = NodeValueOp<DrawableDateAdded>;
using DrawableNodeDateModifiedOp = NodeValueOp<DrawableDateModified>;
using DrawableNodeDateVisitedOp = NodeValueOp<DrawableDateVisited>;
using DrawableNodeNeighbourListOp = NodeValueOp<DrawableNeighbourList>;
using DrawableNodeVisibleOnLayerOp = NodeValueOp<DrawableVisibleOnLayer>;

// The value operations of the idea (ideas/ideanodeoperations.h).
class IdeaNodeXYOp;
// A struct has to be declared before its alias, since a template argument must name a known type;
// the order among the structs themselves has no effect.
struct IdeaCentral;
struct IdeaSubtreeLayout;
struct IdeaPriority;
struct IdeaOrientation;
struct IdeaLevel;
struct IdeaShowTitleInTextView;
struct IdeaHasSeparateTitle;
struct IdeaZ;

using IdeaNodeCentralIdeaOp = NodeValueOp<IdeaCentral>;
using IdeaNodeSubtreeLayoutOp = NodeValueOp<IdeaSubtreeLayout>;
using IdeaNodePriorityOp = NodeValueOp<IdeaPriority>;
using IdeaNodeOrientationOp = NodeValueOp<IdeaOrientation>;
using IdeaNodeLevelOp = NodeValueOp<IdeaLevel>;
using IdeaNodeShowTitleInTextViewOp = NodeValueOp<IdeaShowTitleInTextView>;
using IdeaNodeHasSeparateTitleOp = NodeValueOp<IdeaHasSeparateTitle>;
using IdeaNodeZOp = NodeValueOp<IdeaZ>;
struct IdeaConvert;
struct IdeaShapeNodeId;
struct IdeaShapeName;
struct IdeaExamPoints;
struct IdeaRequiredWordCount;
struct IdeaTitleLocation;
struct IdeaShowInTOC;
struct IdeaTaskDone;
struct IdeaStatus;
struct IdeaWMatrix;
struct IdeaVxy;

using IdeaNodeConvertOp = NodeValueOp<IdeaConvert>;
using IdeaNodeShapeNodeIdOp = NodeValueOp<IdeaShapeNodeId>;
using IdeaNodeShapeNameOp = NodeValueOp<IdeaShapeName>;
using IdeaNodeExamPointsOp = NodeValueOp<IdeaExamPoints>;
using IdeaNodeRequiredWordCountOp = NodeValueOp<IdeaRequiredWordCount>;
using IdeaNodeTitleLocationOp = NodeValueOp<IdeaTitleLocation>;
using IdeaNodeShowInTOCOp = NodeValueOp<IdeaShowInTOC>;
using IdeaNodeTaskDoneOp = NodeValueOp<IdeaTaskDone>;
using IdeaNodeStatusOp = NodeValueOp<IdeaStatus>;
using IdeaNodeWMatrixOp = NodeValueOp<IdeaWMatrix>;
using IdeaNodeVxyOp = NodeValueOp<IdeaVxy>;

// The content operations of the idea (ideas/ideacontentoperations.h).
struct IdeaText;
struct IdeaPhrasePath;
// Pairs with the alias BibRefRefTypeOp, although the prefix here is Idea. The using lines are what
// links a traits name to an operation name, so look there rather than matching the names by eye.
struct IdeaRefType;
// This and TextNodeTextPatchOp are not aliases of NodeValueOp, so the swap on redo and undo
// described for that template says nothing about how they apply themselves.
class BibRefFieldValueOp;
class TextNodeTextPatchOp;

using TextNodeTextOp = NodeValueOp<IdeaText>;
using TextNodePhrasePathOp = NodeValueOp<IdeaPhrasePath>;
using BibRefRefTypeOp = NodeValueOp<IdeaRefType>;

// The content operations of hyperlink, image and table ideas (ideas/ideakindoperations.h).
struct HyperlinkURL;
struct HyperlinkFileContained;
struct HyperlinkBlob;
struct HyperlinkPreview;
struct ImageCaption;
struct ImagePicture;
struct ImagePrintSize;
// Becomes ImageNodeImageSetOp, whereas ImagePicture becomes ImageNodeImageOp. Exchanging the two
// in the aliases would still compile here but send each operation to the other's handler.
struct ImageSetIndex;
struct ImageFrameWidth;
struct ImageMovie;
struct TableXml;
struct TableSetIndex;

using HyperlinkNodeURLOp = NodeValueOp<HyperlinkURL>;
using HyperlinkNodeFileContainedOp = NodeValueOp<HyperlinkFileContained>;
using HyperlinkNodeBlobOp = NodeValueOp<HyperlinkBlob>;
using HyperlinkNodePreviewOp = NodeValueOp<HyperlinkPreview>;
using ImageNodeImageCaptionOp = NodeValueOp<ImageCaption>;
using ImageNodeImageOp = NodeValueOp<ImagePicture>;
using ImageNodeImagePrintSizeOp = NodeValueOp<ImagePrintSize>;
using ImageNodeImageSetOp = NodeValueOp<ImageSetIndex>;
using ImageNodeImageFrameWidthOp = NodeValueOp<ImageFrameWidth>;
using ImageNodeMovieOp = NodeValueOp<ImageMovie>;
using TableNodeTableXMLOp = NodeValueOp<TableXml>;
using TableNodeTableSetOp = NodeValueOp<TableSetIndex>;

// The value operations of the link (links/linknodeoperations.h).
struct LinkDirection;
struct LinkArrowStyle;
struct LinkLineStyle;
struct LinkReference;
struct LinkPoints;

using LinkNodeDirectionOp = NodeValueOp<LinkDirection>;
using LinkNodeArrowStyleOp = NodeValueOp<LinkArrowStyle>;
using LinkNodeLineStyleOp = NodeValueOp<LinkLineStyle>;
using LinkNodeReferenceOp = NodeValueOp<LinkReference>;
using LinkNodePointsOp = NodeValueOp<LinkPoints>;
class LinkNodeRebuildOp;

// One handler per operation class; an operation's dispatch() calls the handler of its own class.
// Every handler does nothing by default.
class NodeOpVisitor
{
public:
    // Virtual so that deleting a derived visitor through a NodeOpVisitor pointer runs the derived
    // destructor too.
    virtual ~NodeOpVisitor();

    // A derived class that overrides some of these overloads hides the rest for calls made through
    // the derived type, unless it adds using NodeOpVisitor::handle. A dispatch() that takes a
    // NodeOpVisitor reference is unaffected, because the lookup then happens in this class.
    virtual void handle(NodeIdOp *op);
    virtual void handle(NodeNameOp *op);
    virtual void handle(NodeStateOp *op);
    virtual void handle(NodeBlockSignalsOp *op);
    virtual void handle(NodeCreateChildOp *op);
    virtual void handle(NodeDeleteChildOp *op);
    virtual void handle(NodeSetAllCoordsOp *op);
    virtual void handle(NodeConnectToOp *op);
    virtual void handle(NodeDisconnectFromOp *op);
    virtual void handle(RootNodeAddVariableOp *op);
    virtual void handle(RootNodeRemoveVariableOp *op);
    virtual void handle(RootNodeSetVariableOp *op);
    virtual void handle(BlobNodeBlobOp *op);
    virtual void handle(ShapeNodeMakeShapeFromTypeNameOp *op);
    virtual void handle(ShapeNodeMakeShapeFromStringListOp *op);
    virtual void handle(LayeredNodeInsertLayerOp *op);
    virtual void handle(LayeredNodeDeleteLayerOp *op);
    virtual void handle(LayeredNodeSetLayerNameOp *op);
    virtual void handle(CanvasNodeRectOp *op);
    virtual void handle(CanvasNodeColorOp *op);
    virtual void handle(CanvasNodeImageAlignmentOp *op);
    virtual void handle(CanvasNodeImageOp *op);
    virtual void handle(CanvasNodeGridVisibilityOp *op);
    virtual void handle(CanvasNodeGridColorOp *op);
    virtual void handle(CanvasNodeGridLineDistanceOp *op);
    virtual void handle(CanvasNodeGridLineWidthOp *op);
    virtual void handle(CanvasNodeRotationCenterIdeaIdOp *op);
    virtual void handle(DrawableNodeLineColorOp *op);
    virtual void handle(DrawableNodeFillColorOp *op);
    virtual void handle(DrawableNodeUseAutomaticFillColor *op);
    virtual void handle(DrawableNodeTextColorOp *op);
    // For this and the other NodeValueOp handlers, what op->value() returns depends on when the
    // visit happens, as each application swaps the kept value with the node's. With 1 in the node
    // and an operation made with 3, a visit before redo reads 3, one after redo reads 1, and one
    // after undo reads 3 again.
    virtual void handle(DrawableNodeLineWidthOp *op);
    virtual void handle(DrawableNodeFillStyleOp *op);
    virtual void handle(DrawableNodeFontOp *op);
    virtual void handle(DrawableNodeShowInTextViewOp *op);
    virtual void handle(DrawableNodeIsStyleOp *op);
    virtual void handle(DrawableNodeIsLockedOp *op);
    virtual void handle(DrawableNodeTipOp *op);
    virtual void handle(DrawableNodeVisibleOp *op);
    virtual void handle(DrawableNodeCollapsedOp *op);
    virtual void handle(DrawableNodeDateAddedOp *op);
    virtual void handle(DrawableNodeDateModifiedOp *op);
    virtual void handle(DrawableNodeDateVisitedOp *op);
    virtual void handle(DrawableNodeNeighbourListOp *op);
    // For a NodeValueOp, op->layer() gives the layer the operation was made for; it is -1 when the
    // constructor without a layer was used.
    virtual void handle(DrawableNodeVisibleOnLayerOp *op);
    virtual void handle(DrawableNodeLinkOp *op);
    virtual void handle(DrawableNodeUnlinkOp *op);
    virtual void handle(IdeaNodeCentralIdeaOp *op);
    virtual void handle(IdeaNodeSubtreeLayoutOp *op);
    virtual void handle(IdeaNodePriorityOp *op);
    virtual void handle(IdeaNodeOrientationOp *op);
    virtual void handle(IdeaNodeLevelOp *op);
    virtual void handle(IdeaNodeShowTitleInTextViewOp *op);
    virtual void handle(IdeaNodeHasSeparateTitleOp *op);
    virtual void handle(IdeaNodeZOp *op);
    virtual void handle(IdeaNodeXYOp *op);
    virtual void handle(IdeaNodeConvertOp *op);
    virtual void handle(IdeaNodeShapeNodeIdOp *op);
    virtual void handle(IdeaNodeShapeNameOp *op);
    virtual void handle(IdeaNodeExamPointsOp *op);
    virtual void handle(IdeaNodeRequiredWordCountOp *op);
    virtual void handle(IdeaNodeTitleLocationOp *op);
    virtual void handle(IdeaNodeShowInTOCOp *op);
    virtual void handle(IdeaNodeTaskDoneOp *op);
    virtual void handle(IdeaNodeStatusOp *op);
    virtual void handle(IdeaNodeWMatrixOp *op);
    virtual void handle(IdeaNodeVxyOp *op);
    virtual void handle(TextNodeTextOp *op);
    virtual void handle(TextNodePhrasePathOp *op);
    virtual void handle(TextNodeTextPatchOp *op);
    virtual void handle(BibRefRefTypeOp *op);
    virtual void handle(BibRefFieldValueOp *op);
    virtual void handle(HyperlinkNodeURLOp *op);
    virtual void handle(HyperlinkNodeFileContainedOp *op);
    virtual void handle(HyperlinkNodeBlobOp *op);
    virtual void handle(HyperlinkNodePreviewOp *op);
    virtual void handle(ImageNodeImageCaptionOp *op);
    virtual void handle(ImageNodeImageOp *op);
    virtual void handle(ImageNodeImagePrintSizeOp *op);
    virtual void handle(ImageNodeImageSetOp *op);
    virtual void handle(ImageNodeImageFrameWidthOp *op);
    virtual void handle(ImageNodeMovieOp *op);
    virtual void handle(TableNodeTableXMLOp *op);
    virtual void handle(TableNodeTableSetOp *op);
    virtual void handle(LinkNodeDirectionOp *op);
    virtual void handle(LinkNodeArrowStyleOp *op);
    virtual void handle(LinkNodeLineStyleOp *op);
    virtual void handle(LinkNodeReferenceOp *op);
    virtual void handle(LinkNodePointsOp *op);
    // A new operation class whose dispatch() calls visitor.handle(this) needs its own overload in
    // this list and an empty body in the source file. Without the overload the call finds no match
    // and does not compile, unless the class derives from one already listed: then the pointer
    // converts and the operation silently reaches the handler of its base.
    virtual void handle(LinkNodeRebuildOp *op);
};

} // namespace Velto::Document
