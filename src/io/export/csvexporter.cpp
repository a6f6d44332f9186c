/*
 * Walks the direct children of the document node in order and turns each idea into a row of CSV
 * text. The rows are gathered in one string, which reaches the stream in a single write after the
 * loop.
 */
#include "io/export/csvexporter.h"

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "foundation/io/csvutils.h"

#include <QTextStream>

namespace Velto::Persistence {

QStringList CSVExporter::outputFiles(const QString &, Document::DocumentObj *)
{
    return {};
}

void CSVExporter::writeStream(QTextStream &stream, Document::DocumentObj *document)
{
    const Document::Node *documentNode = document ? document->documentNode() : nullptr;
    if (!documentNode)
        return;
    emit message(tr("Exporting as CSV file..."), 0);
    stream.setCodec("UTF-8");
    // The mark goes out only at the very start of the output, so it is set before anything is
    // written.
    stream.setGenerateByteOrderMark(true);
    QString out;
    for (Document::Node *child : documentNode->childNodes()) {
        const Document::IdeaNode *idea = Document::IdeaNode::toIdeaNode(child);
        if (!idea)
            continue;
        // An idea that is neither text nor hyperlink keeps this single field, so rows differ in
        // length.
        QStringList fields { idea->title() };
        if (idea->subtype() == Document::IdeaNode::TextIdea)
            fields.append(idea->plainText().simplified());
        else if (idea->subtype() == Document::IdeaNode::HyperlinkIdea)
            fields.append(idea->url().toString());
        out += Util::joinCsvFields(fields);
        out += QLatin1Char('\n');
    }
    stream << out;
}

} // namespace Velto::Persistence
