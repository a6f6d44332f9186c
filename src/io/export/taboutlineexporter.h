#pragma once

#include "io/export/docstreamexporter.h"

namespace Velto::Persistence {

// Writes the titles of the document's outline, one line each, indented by one tab per level below
// its central idea: the form the tab-outline importer reads back.
class TabOutlineExporter : public DocStreamExporter
{
    Q_OBJECT

public:
    void writeStream(QTextStream &stream, Document::DocumentObj *document) override;
    QStringList outputFiles(const QString &fileName, Document::DocumentObj *document) override;
};

} // namespace Velto::Persistence
