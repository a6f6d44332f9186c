#include "io/iofactory.h"

#include "foundation/features/featuremanager.h"
#include "io/export/htmldocexporter.h"
#include "io/export/odtdocexporter.h"
#include "io/export/simplehtmldocexporter.h"
#include "io/export/websiteexporter.h"
#include "io/foreign/bibfileimporter.h"
#include "io/foreign/inspirationimporter.h"
#include "io/foreign/mindgeniusimporter.h"
#include "io/foreign/mindmanagerimporter.h"
#include "io/foreign/mindviewimporter.h"
#include "io/foreign/msdocdocexporter.h"
#include "io/foreign/msdocxexporter.h"
#include "io/foreign/msxmlbibliographyexporter.h"
#include "io/foreign/powerpointexporter.h"
#include "io/import/docimporter.h"
#include "io/native/xmldocimporter.h"
#include "io/native/xmlstreamdocexporter.h"
#include "io/simpleformats.h"

#include <memory>

namespace Velto::Persistence {

namespace {

// The feature that offers idea maps with several layers: without it no per-layer lists are written.
constexpr int factoryLayersFeature = 131;

template <class Query> bool askExporterOfType(int type, Query query)
{
    const std::unique_ptr<DocExporter> exporter(createExporter(type, QString()));
    return exporter && query(*exporter);
}

} // namespace

DocImporter *createImporter(int type)
{
    switch (type) {
    case 1:
        return new XMLDocImporter;
    // Bibliography files: EndNote XML, PubMed XML, RIS and Microsoft XML.
    case 4:
        return new EndNoteXMLImporter;
    case 12:
        return new PubMedXMLImporter;
    case 13:
        return new RISImporter;
    case 14:
        return new MSXmlBibliographyImporter;
    case 6:
        return new InspirationImporter;
    // The zip-based idea maps.
    case 7:
        return new MindGeniusImporter;
    case 8:
        return new MindViewImporter;
    case 9:
        return new MindManagerImporter;
    default:
        // The importers of the other formats register here as they arrive.
        return createSimpleImporter(type);
    }
}

DocExporter *createExporter(int type, const QString &outputFolder)
{
    if (DocExporter *simple = createSimpleExporter(type))
        return simple;
    switch (type) {
    case 1:
    case 2:
    case 3:
    case 4: {
        // Types 1 and 2 write the same UTF-8 file; the 16-bit filter only names it differently.
        auto *exporter = new XMLStreamDocExporter;
        exporter->setAllLayers(FeatureMan::FeatureManager::isFeatureEnabled(factoryLayersFeature));
        exporter->setLayer(0);
        exporter->setTemplate(type >= 3);
        exporter->setBlankTemplate(type == 4);
        return exporter;
    }
    // Single HTML pages: styled (5, 6) or simple (16, 17); the second of each writes titles only.
    case 5:
    case 6:
        return new HTMLDocExporter(outputFolder, type == 6);
    // A web site of pages, map page and help project.
    case 7:
        return new WebsiteExporter(outputFolder);
    // Word 97-2003 documents (12, 13 the outline form) only where the conversion can run, so that
    // their save filters appear only then; Word documents (14, 15 the same).
    case 12:
    case 13:
        return MSDocDocExporter::available() ? new MSDocDocExporter(outputFolder, type == 13) : nullptr;
    case 14:
    case 15:
        return new MSDocxExporter(outputFolder, type == 15);
    case 16:
    case 17:
        return new SimpleHTMLDocExporter(outputFolder, type == 17, false);
    // Open Document Text; type 21 writes titles only.
    case 20:
    case 21:
        return new ODTDocExporter(outputFolder, type == 21);
    // PowerPoint presentations, one slide per idea.
    case 25:
        return new PowerPointExporter(outputFolder);
    // The references as a Microsoft Office bibliography source list.
    case 26:
        return new MSXmlBibliographyExporter;
    default:
        // 10, 22 and 23 never have an exporter.
        return nullptr;
    }
}

QString importerFilter(int type)
{
    const std::unique_ptr<DocImporter> importer(createImporter(type));
    return importer ? importer->patternFilter() : QString();
}

bool exporterNeedsPixmap(int type)
{
    return askExporterOfType(type, [](const DocExporter &e) { return e.needsPixmap(); });
}

bool exporterNeedsPicture(int type)
{
    return askExporterOfType(type, [](const DocExporter &e) { return e.needsPicture(); });
}

bool exporterNeedsExportPicture(int type)
{
    return askExporterOfType(type, [](const DocExporter &e) { return e.needsExportPicture(); });
}

bool exporterNeedsText(int type)
{
    return askExporterOfType(type, [](const DocExporter &e) { return e.needsText(); });
}

} // namespace Velto::Persistence
