/*
 * Turns a format number into a new importer or exporter object, with one switch for each
 * direction. The two directions number their formats separately, so a number means nothing without
 * its direction: 11 gives an ODTImporter from the first switch and an SVGExporter from the second.
 */
#include "io/simpleformats.h"

#include "io/export/bookmarkexporter.h"
#include "io/export/csvexporter.h"
#include "io/export/imageexporter.h"
#include "io/export/svgexporter.h"
#include "io/export/taboutlineexporter.h"
#include "io/export/textdocexporter.h"
#include "io/import/bookmarkimporter.h"
#include "io/import/htmlimporter.h"
#include "io/import/taboutlineimporter.h"
#include "io/import/unsupportedimporter.h"

namespace Velto::Persistence {

// Each call makes a fresh object that is kept nowhere here, so the caller takes it over. An
// unlisted type gives null, which has to be tested before use.
DocImporter *createSimpleImporter(int type)
{
    switch (type) {
    case 2:
        return new BookmarkImporter;
    case 3:
        return new CSVImporter;
    case 5:
        return new HTMLImporter;
    case 10:
        return new MSDocImporter;
    case 11:
        return new ODTImporter;
    case 15:
        return new TabOutlineImporter;
    default:
        return nullptr;
    }
}

DocExporter *createSimpleExporter(int type)
{
    switch (type) {
    case 9:
        return new TextDocExporter;
    case 18:
        return new BookmarkExporter;
    case 19:
        return new TabOutlineExporter;
    // The map as a raster image or an SVG drawing; the ideas as comma-separated lines.
    case 8:
        return new ImageExporter;
    case 11:
        return new SVGExporter;
    case 24:
        return new CSVExporter;
    default:
        return nullptr;
    }
}

} // namespace Velto::Persistence
