#pragma once

#include "io/export/htmlpageexporter.h"

namespace Velto::Persistence {

// The same page without style sheet (exporter types 16 and 17, and the Word export, which converts it).
class SimpleHTMLDocExporter : public HTMLPageExporter
{
    Q_OBJECT

public:
    SimpleHTMLDocExporter(const QString &outputFolder, bool outline, bool withMetaData)
        : HTMLPageExporter(outputFolder, outline, false, withMetaData)
    { }
};

} // namespace Velto::Persistence
