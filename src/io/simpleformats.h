#pragma once

namespace Velto::Persistence {

class DocExporter;
class DocImporter;

// The simple formats' part of the factories: bookmark, HTML, tab-outline and plain-text files, map
// pictures, SVG drawings, CSV lines and the offered but unsupported Word, CSV and ODT imports. Null for any
// other type.
DocImporter *createSimpleImporter(int type);
DocExporter *createSimpleExporter(int type);

} // namespace Velto::Persistence
