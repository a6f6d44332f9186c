#include "document/undo/nodeopvisitor.h"

namespace Velto::Document {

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

void NodeOpVisitor::handle(RootNodeAddVariableOp *)
{ }

void NodeOpVisitor::handle(RootNodeRemoveVariableOp *)
{ }

void NodeOpVisitor::handle(RootNodeSetVariableOp *)
{ }

void NodeOpVisitor::handle(BlobNodeBlobOp *)
{ }

void NodeOpVisitor::handle(LayeredNodeInsertLayerOp *)
{ }

void NodeOpVisitor::handle(LayeredNodeDeleteLayerOp *)
{ }

void NodeOpVisitor::handle(LayeredNodeSetLayerNameOp *)
{ }

} // namespace Velto::Document
