#pragma once

#include "io/export/docfileexporter.h"

class QTextStream;

namespace Velto::Persistence {

// A file exporter that writes text through a stream over the open file.
class DocStreamExporter : public DocFileExporter
{
    Q_OBJECT

public:
    using DocFileExporter::DocFileExporter;

    // Nothing for a null document; the suffix plays no part here.
    void writeToDevice(QIODevice *device, const QString &suffix, Document::DocumentObj *document) override;
    virtual void writeStream(QTextStream &stream, Document::DocumentObj *document) = 0;
};

} // namespace Velto::Persistence
