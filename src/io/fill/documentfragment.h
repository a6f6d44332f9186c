#pragma once

#include <QList>

class QUuid;

namespace Velto::Util {
class ProgressHandler;
}

namespace Velto::Document {

class DocumentObj;
class Node;

// Merges a pasted or dropped fragment (a detached node tree of ideas, links and the shapes they use)
// into the document: every shape, idea and link is copied with a new identity, the references among
// them follow, and the ideas are placed around (x, y) on the layer; (0, 0) means the canvas centre.
// The fragment stays the caller's and is not changed; the caller opens the undo step around the call.
// Answers the new identities, shapes first, then ideas, then links; empty for a null fragment or one
// without ideas. A link whose ends cannot be joined is left out.
QList<QUuid> insertDocumentFragment(
    DocumentObj *document, Node *fragment, int layer, double x, double y, Util::ProgressHandler *progress);

} // namespace Velto::Document
