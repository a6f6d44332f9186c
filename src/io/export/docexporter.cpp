/*
 * Holds the defaults a concrete exporter builds on: no rendering is asked of the caller unless a
 * subclass overrides the query, and a missing layer becomes an exception.
 */
#include "io/export/docexporter.h"

#include "document/core/documentobj.h"
#include "foundation/kernel/exception.h"

namespace Velto::Persistence {

DocExporter::DocExporter(const QString &outputFolder)
    : m_outputFolder(outputFolder)
{ }

DocExporter::~DocExporter() = default;

bool DocExporter::needsPixmap() const
{
    return false;
}

bool DocExporter::needsPicture() const
{
    return false;
}

bool DocExporter::needsExportPicture() const
{
    return false;
}

bool DocExporter::needsText() const
{
    return false;
}

void DocExporter::checkLayer(const QString &fileName, Document::DocumentObj *document) const
{
    // Layer -1 is checked as 0, though the message would name -1. A null document passes.
    if (document && !document->isValidLayer(qMax(m_layer, 0)))
        throw Util::Exception(tr("Failed to write file '%1'.\nThe document has no layer %2.")
                                  .arg(fileName, QString::number(m_layer)));
}

} // namespace Velto::Persistence
