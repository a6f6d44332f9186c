#include "io/native/xmlstreamnodeattribwriter.h"

#include "document/core/node.h"
#include "foundation/text/valuetext.h"

#include <QXmlStreamWriter>

namespace Velto::Persistence {

XMLStreamNodeAttribWriter::XMLStreamNodeAttribWriter(QXmlStreamWriter *writer)
    : m_writer(writer)
{ }

void XMLStreamNodeAttribWriter::visitNode(Document::Node *node)
{
    m_writer->writeAttribute(QStringLiteral("id"), UIUtil::uuidToString(node->id()));
    m_writer->writeAttribute(QStringLiteral("title"), node->title());
}

} // namespace Velto::Persistence
