#pragma once

#include "foundation/kernel/headingid.h"

#include <QVector>

namespace Velto::Document {
class DocumentObj;
class IdeaNode;
} // namespace Velto::Document

namespace Velto::Persistence {

// One idea of a document's outline as the text view lists it.
struct OutlineEntry
{
    Document::IdeaNode *idea = nullptr;
    // 0 for a central idea, one more per tree link below it.
    int depth = 0;
    Util::HeadingId headingId;
};

// The outline of a layer: every central idea in child order with its subtree, depth first, leaving out
// what is hidden in the text view together with everything below it. Empty for a missing layer.
QVector<OutlineEntry> collectDocumentOutline(Document::DocumentObj *document, int layer);

} // namespace Velto::Persistence
