#pragma once

#include "io/export/docexporter.h"

namespace Velto::Persistence {

// Writes the document's linear text (titles, bodies and images) as an Open Document Text file; the
// outline form holds the titles only.
class ODTDocExporter : public DocExporter
{
    Q_OBJECT

public:
    ODTDocExporter(const QString &outputFolder, bool outline);

    bool outline() const { return m_outline; }

    // Nothing for a null document. Throws Util::Exception when the layer is missing or the file
    // cannot be written; a file already there stays as it was.
    void exportFile(const QString &fileName, Document::DocumentObj *document) override;
    QStringList outputFiles(const QString &fileName, Document::DocumentObj *document) override;

private:
    bool m_outline;
};

} // namespace Velto::Persistence
