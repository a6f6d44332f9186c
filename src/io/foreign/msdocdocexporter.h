#pragma once

#include "io/export/docexporter.h"

namespace Velto::Persistence {

// Writes one layer as a Word 97-2003 document (.doc): the layer's simple HTML page with its pictures
// goes into a working folder, "Word.Application" opens it, embeds the pictures it linked and saves it
// in the old format. Exporter types 12 (plain) and 13 (outline).
class MSDocDocExporter : public DocExporter
{
    Q_OBJECT

public:
    MSDocDocExporter(const QString &outputFolder, bool outline);
    ~MSDocDocExporter() override;

    // Whether the program can write .doc files here (the conversion needs LibreOffice).
    static bool available();

    bool outline() const { return m_outline; }
    // Throws Util::Exception; failures after Word started carry the line "Failed to write file" above
    // their cause. Word is told to quit and the working folder removed on every road.
    void exportFile(const QString &fileName, Document::DocumentObj *document) override;
    QStringList outputFiles(const QString &fileName, Document::DocumentObj *document) override;

private:
    void convert(const QString &fileName, Document::DocumentObj *document);

    bool m_outline;
    QString m_workingFolder;
};

} // namespace Velto::Persistence
