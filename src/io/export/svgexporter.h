#pragma once

#include "io/export/docexporter.h"

namespace Velto::Persistence {

// Writes the picture of the idea map that the caller records in its export drawing as an SVG
// drawing whose view box is the picture's bounds. Each idea drawn with an image shape gets its image
// written beside the drawing as "<name>_<n>.png", n counting those ideas from 0 in child order.
class SVGExporter : public DocExporter
{
    Q_OBJECT

public:
    // Nothing for a null document. Throws Util::Exception when the layer is missing, there is no
    // picture or a file cannot be written; a drawing already there stays as it was.
    void exportFile(const QString &fileName, Document::DocumentObj *document) override;
    QStringList outputFiles(const QString &fileName, Document::DocumentObj *document) override;
    bool needsExportPicture() const override;
};

} // namespace Velto::Persistence
