#pragma once

#include "io/export/htmlpageexporter.h"

namespace Velto::Persistence {

// One styled HTML page (exporter types 5 and 6, the latter titles only), its images in "images".
class HTMLDocExporter : public HTMLPageExporter
{
    Q_OBJECT

public:
    // The third flag is not used here.
    HTMLDocExporter(const QString &outputFolder, bool outline, bool = false)
        : HTMLPageExporter(outputFolder, outline, true, false)
    { }
};

} // namespace Velto::Persistence
