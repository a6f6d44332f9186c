// The body of a reference idea, which the HTML output dispatches to like any other kind's.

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
