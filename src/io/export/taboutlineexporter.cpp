#include "io/export/taboutlineexporter.h"

#include "document/core/documentobj.h"
#include "document/ideas/ideanode.h"
#include "io/export/documentoutline.h"
#include "io/fill/documentfill.h"

#include <QRegularExpression>
#include <QTextStream>

namespace Velto::Persistence {

QStringList TabOutlineExporter::outputFiles(const QString &, Document::DocumentObj *)
{
    return {};
}

void TabOutlineExporter::writeStream(QTextStream &stream, Document::DocumentObj *document)
{
    if (!document || !document->isValidLayer(layer()))
        return;
    stream.setCodec("UTF-8");
    QString out;
    const QVector<OutlineEntry> outline = collectDocumentOutline(document, layer());
    for (const OutlineEntry &entry : outline) {
        // Indented no deeper than an outline reads back: tabs for every level of a deep tree would make
        // the file grow with the square of its depth.
        out += QString(qMin(entry.depth, Document::maxImportedLevel - 1), QLatin1Char('\t'));
        // A line break inside a title would start a new entry when the file is read back.
        QString title = entry.idea->title();
        title.replace(QRegularExpression(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]+")), QStringLiteral(" "));
        out += title;
        out += QLatin1Char('\n');
    }
    stream << out;
}

} // namespace Velto::Persistence
