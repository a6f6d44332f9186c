// The export cache's plain body text, made only for the exports that read it.

#include "document/ideas/ideanode.h"

#include <QTextDocumentFragment>

namespace Velto::Document {

QString IdeaNode::exportBodyText() const
{
    if (!m_exportCache)
        return QString();
    IdeaExportCache &cache = *m_exportCache;
    if (cache.bodyText.isNull() && !cache.bodyHtml.isEmpty())
        cache.bodyText = QTextDocumentFragment::fromHtml(cache.bodyHtml).toPlainText();
    return cache.bodyText;
}

} // namespace Velto::Document
