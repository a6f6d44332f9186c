#pragma once

#include "io/export/docexporter.h"

#include <QFileDevice>

#include <optional>

class QIODevice;

namespace Velto::Persistence {

// An exporter that writes one file. The file is replaced as a whole: the content goes to a temporary
// file beside it, which takes the old file's place only after a complete write, so a failed or
// interrupted export leaves the old file as it was.
class DocFileExporter : public DocExporter
{
    Q_OBJECT

public:
    using DocExporter::DocExporter;

    // Nothing for a null document. Throws Util::Exception when the layer is missing, the file cannot
    // be opened, the writer throws or the device reports an error.
    void exportFile(const QString &fileName, Document::DocumentObj *document) override;
    // Writes the document into the open device; suffix is the file name's complete suffix.
    virtual void writeToDevice(QIODevice *device, const QString &suffix, Document::DocumentObj *document) = 0;

    // The permissions the written file gets, set before anything is written into it. Without them a
    // replaced file keeps its own and a new one gets the process's default.
    void setFilePermissions(QFileDevice::Permissions permissions) { m_filePermissions = permissions; }

private:
    std::optional<QFileDevice::Permissions> m_filePermissions;
};

} // namespace Velto::Persistence
