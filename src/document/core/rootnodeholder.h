#pragma once

namespace Velto::Document {

class Node;

// What a document offers its node operations: the root of its tree, through which an operation finds
// a node again after the object it knew was deleted and re-created.
class RootNodeHolder
{
public:
    virtual ~RootNodeHolder() = default;

    // Null when the document has no live root.
    virtual Node *rootNode() const = 0;
};

} // namespace Velto::Document
