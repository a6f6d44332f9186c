/*
 * Holds the steps that zip map importers share around their own reading. An importer calls begin
 * for an opened archive and its root folder, gathers records from it, then passes them to finish,
 * which fills the document and ends the log; the static helpers adapt shape names, levels and
 * titles for those records.
 */
#include "io/foreign/zipmapimporter.h"

#include "document/core/documentobj.h"
#include "foundation/io/zip.h"
#include "io/fill/documentfill.h"
#include "io/fill/importedidea.h"
#include "io/import/outlinefileimporter.h"
#include "shapes/shapesfactory.h"

namespace Velto::Persistence {

QString ZipMapImporter::builtInShapeName(const QString &name)
{
    if (name == QLatin1String("roundedrect"))
        return QStringLiteral("roundedrectangle");
    // Has to come before the general ".shape" test, which would look this name up as a user shape.
    if (name == QLatin1String("diamond.shape"))
        return QStringLiteral("diamond");
    if (name.endsWith(QLatin1String(".shape")))
        return ShapeLib::ShapesFactory::findShape(name) ? name : QStringLiteral("rectangle");
    return name;
}

int ZipMapImporter::boundedLevel(int level)
{
    // Zero and negative levels become 1.
    return qBound(1, level, Document::maxImportedLevel);
}

QString ZipMapImporter::titleForFill(const QString &plain)
{
    return plain.toHtmlEscaped();
}

const Util::ArchiveDirectory *ZipMapImporter::begin(const QString &fileName, Document::DocumentObj *document,
    Util::Zip &zip, const char *openFailure, const char *stepTitle, const char *firstLine)
{
    document->initNewDocument();
    // If this throws, the document is already initialised but start() has not run.
    ArchiveUtils::openArchive(zip, fileName, logClientTr(openFailure).arg(fileName));
    emit message(logClientTr("Reading %1...").arg(fileName), 0);
    start();
    setStepTitle(logClientTr(stepTitle));
    message(logClientTr(firstLine).arg(fileName));
    return zip.rootDir();
}

void ZipMapImporter::finish(
    const QString &fileName, Document::DocumentObj *document, const QList<Document::ImportedIdea> &records)
{
    message(logClientTr("Filling New Document (this may take a while)..."));
    Document::fillDocumentSteps(document, layer(), records, importLayout, this);
    message(logClientTr("Done."));
    done();
    emit message(logClientTr("Parsing %1 done.").arg(fileName), 0);
}

} // namespace Velto::Persistence
