/*
 * Default visits that hand the node on through virtual calls within one family, so overriding a
 * general visit also catches the more specific classes whose own visits are left alone.
 */
#include "document/core/nodeactor.h"

#include "document/core/blobnode.h"
#include "document/core/canvasnode.h"
#include "document/core/drawablenode.h"
#include "document/core/layerednode.h"
#include "document/core/rootnode.h"
#include "document/core/shapenode.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"

namespace Velto::Document {

NodeActor::~NodeActor() = default;

void NodeActor::visitBlob(BlobNode *node)
{
    // Converting to Node * needs the complete class, which the header only forward-declares; hence
    // the node includes above.
    visitNode(node);
}

void NodeActor::visitCanvas(CanvasNode *node)
{
    visitNode(node);
}

void NodeActor::visitShape(ShapeNode *node)
{
    visitNode(node);
}

void NodeActor::visitMutableShape(ShapeNode *node)
{
    visitMutableNode(node);
}

void NodeActor::visitDrawable(DrawableNode *node)
{
    visitNode(node);
}

void NodeActor::visitIdea(IdeaNode *node)
{
    // Stopping at visitDrawable first lets one override there take ideas and links together,
    // before visitNode is reached.
    visitDrawable(node);
}

void NodeActor::visitLink(LinkNode *node)
{
    visitDrawable(node);
}

void NodeActor::visitLayered(LayeredNode *node)
{
    visitNode(node);
}

void NodeActor::visitRoot(RootNode *node)
{
    visitNode(node);
}

void NodeActor::visitNode(Node *)
{ }

void NodeActor::visitMutableBlob(BlobNode *node)
{
    visitMutableNode(node);
}

void NodeActor::visitMutableCanvas(CanvasNode *node)
{
    visitMutableNode(node);
}

void NodeActor::visitMutableDrawable(DrawableNode *node)
{
    visitMutableNode(node);
}

void NodeActor::visitMutableIdea(IdeaNode *node)
{
    // This call reaches the override in NodeFilter<DrawableNode>, which therefore collects ideas
    // too.
    visitMutableDrawable(node);
}

void NodeActor::visitMutableLink(LinkNode *node)
{
    visitMutableDrawable(node);
}

void NodeActor::visitMutableLayered(LayeredNode *node)
{
    visitMutableNode(node);
}

void NodeActor::visitMutableRoot(RootNode *node)
{
    visitMutableNode(node);
}

// Ends the chain: a link given to NodeFilter<IdeaNode> passes the link, drawable and node visits
// and arrives here uncollected.
void NodeActor::visitMutableNode(Node *)
{ }

} // namespace Velto::Document
