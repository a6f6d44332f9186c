#pragma once

#include "io/export/docstreamexporter.h"

namespace Velto::Persistence {

// Saves the references of the ideas on the exporter's layer as a Microsoft Office bibliography
// source list (UTF-8, one tab of indent per level).
class MSXmlBibliographyExporter : public DocStreamExporter
{
    Q_OBJECT

public:
    using DocStreamExporter::DocStreamExporter;

    // Nothing without a document or for a layer the document lacks (exportFile refuses that layer
    // before anything is written).
    void writeStream(QTextStream &stream, Document::DocumentObj *document) override;
    QStringList outputFiles(const QString &fileName, Document::DocumentObj *document) override;
};

} // namespace Velto::Persistence
