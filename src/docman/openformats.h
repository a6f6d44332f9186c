#pragma once

#include <QString>

namespace Velto::DocMan {

// Feature numbers that offer the import of a format in the open road.
enum OpenFeature
{
    openFeatureImportInspiration = 3,
    openFeatureImportMindView = 4,
    openFeatureImportMindGenius = 5,
    openFeatureImportMindManager = 6,
    openFeatureImportDoc = 10,
    openFeatureImportHtml = 21,
    openFeatureImportEndNote = 22,
    openFeatureImportRis = 23,
    openFeatureImportPubMed = 24,
    openFeatureImportMSXmlBibliography = 25,
    openFeatureBookmarks = 26,
    openFeatureTabOutline = 31,
    openFeatureOpenFromWeb = 48,
};

// The translated name of an importer type's documents as the open chooser lists them ("MindManager
// Documents"); the type number for a type the chooser does not list.
QString openFormatName(int importerType);

} // namespace Velto::DocMan
