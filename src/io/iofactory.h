#pragma once

class QString;

namespace Velto::Persistence {

class DocExporter;
class DocImporter;

// Importers and exporters by type number. The caller owns and deletes what the factories create.

// A new importer of the type, or null for a type without one.
DocImporter *createImporter(int type);
// A new exporter of the type, or null for a type without one (10, the printed types 22 and 23, and
// any number outside 1 to 26).
DocExporter *createExporter(int type, const QString &outputFolder);
// The pattern filter of the importer type ("*.html *.htm"); empty for an unknown type.
QString importerFilter(int type);
// What the exporter of a type needs from its caller; false when there is no such exporter.
bool exporterNeedsPixmap(int type);
bool exporterNeedsPicture(int type);
bool exporterNeedsExportPicture(int type);
bool exporterNeedsText(int type);

} // namespace Velto::Persistence
