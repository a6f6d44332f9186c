#include "document/core/nodeactor.h"

namespace Velto::Document {

NodeActor::~NodeActor() = default;

void NodeActor::visitNode(Node *)
{ }

void NodeActor::visitMutableNode(Node *)
{ }

} // namespace Velto::Document
