#include "io/foreign/msxmlbibliographyexporter.h"

#include "document/core/documentobj.h"
#include "io/foreign/msxmlbibliographywriter.h"
#include "io/html/documenthtml.h"
#include "references/model/bibrefstruct.h"

#include <QTextStream>
#include <QUuid>
#include <QXmlStreamWriter>

namespace Velto::Persistence {

void MSXmlBibliographyExporter::writeStream(QTextStream &stream, Document::DocumentObj *document)
{
    // A negative layer stands for layer 0, as when the layer is checked before the file is opened.
    const int exportLayer = qMax(layer(), 0);
    if (!document || !document->isValidLayer(exportLayer) || !stream.device())
        return;
    // Straight to the device: the stream has nothing buffered yet, and the writer does its own encoding.
    stream.flush();
    QXmlStreamWriter writer(stream.device());
    writer.setCodec("UTF-8");
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(-1);
    QList<BibRefLib::BibRefStruct> records;
    for (const auto &entry : Document::ideaBibRefs(document, exportLayer))
        records.append(entry.second);
    MSXmlBibliographyWriter::write(records, writer);
}

QStringList MSXmlBibliographyExporter::outputFiles(const QString &, Document::DocumentObj *)
{
    return QStringList();
}

} // namespace Velto::Persistence
