#pragma once

namespace Velto::Document {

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
class LayeredNodeInsertLayerOp;
class LayeredNodeDeleteLayerOp;
class LayeredNodeSetLayerNameOp;

// One handler per operation class; an operation's dispatch() calls the handler of its own class.
// Every handler does nothing by default.
class NodeOpVisitor
{
public:
    virtual ~NodeOpVisitor();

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
    virtual void handle(LayeredNodeInsertLayerOp *op);
    virtual void handle(LayeredNodeDeleteLayerOp *op);
    virtual void handle(LayeredNodeSetLayerNameOp *op);
};

} // namespace Velto::Document
