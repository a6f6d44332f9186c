#include "io/export/docstreamexporter.h"

#include <QTextStream>

namespace Velto::Persistence {

void DocStreamExporter::writeToDevice(QIODevice *device, const QString &, Document::DocumentObj *document)
{
    if (!document || !device)
        return;
    QTextStream stream(device);
    // Text files are UTF-8 whatever the locale.
    stream.setCodec("UTF-8");
    writeStream(stream, document);
    stream.flush();
}

} // namespace Velto::Persistence
