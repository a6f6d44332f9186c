#pragma once

#include "io/export/docfileexporter.h"

namespace Velto::Persistence {

// Writes the picture of the idea map that the caller supplies as a raster image. The format is named
// by the file name's last suffix: JPEG, PNG, BMP or any other one the image writer knows.
class ImageExporter : public DocFileExporter
{
    Q_OBJECT

public:
    // Throws Util::Exception without a picture or when the image writer cannot write the format.
    void writeToDevice(QIODevice *device, const QString &suffix, Document::DocumentObj *document) override;
    QStringList outputFiles(const QString &fileName, Document::DocumentObj *document) override;
    bool needsPixmap() const override;
};

} // namespace Velto::Persistence
