// The parts of the kinds other than text that the HTML output and the actions dispatch to. Until a
// kind has its content here, its body is empty, and its action does nothing of its own.

#include "document/ideas/ideanode.h"

namespace Velto::Document {

// A reference idea shows as a link in the text; it has no body.
QString IdeaNode::bibRefBodyHtml(int, bool, const QString &) const
{
    return QString();
}

bool IdeaNode::isBibRefBodyEmpty(int) const
{
    return true;
}

} // namespace Velto::Document
