#pragma once

namespace Velto::Document {
class Node;
}

namespace Velto::Persistence {

// Writes a node with everything below it.
class NodeTreeWriter
{
public:
    virtual ~NodeTreeWriter();

    virtual void writeNode(Document::Node *node) = 0;
};

} // namespace Velto::Persistence
