#include "io/native/xmlstreamnodecontentwriter.h"

namespace Velto::Persistence {

XMLStreamNodeContentWriter::XMLStreamNodeContentWriter(QXmlStreamWriter *writer)
    : m_writer(writer)
{ }

} // namespace Velto::Persistence
