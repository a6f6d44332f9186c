#pragma once

#include "io/export/docstreamexporter.h"

namespace Velto::Persistence {

// Writes one comma-separated line per idea under the document node, whatever its layers: the title,
// and for a text idea its plain text on one line, for a hyperlink idea its URL.
class CSVExporter : public DocStreamExporter
{
    Q_OBJECT

public:
    using DocStreamExporter::DocStreamExporter;

    void writeStream(QTextStream &stream, Document::DocumentObj *document) override;
    QStringList outputFiles(const QString &fileName, Document::DocumentObj *document) override;
};

} // namespace Velto::Persistence
