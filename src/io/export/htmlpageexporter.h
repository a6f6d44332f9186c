#pragma once

#include "io/export/docstreamexporter.h"

#include <memory>

class QTemporaryDir;

namespace Velto::Persistence {

// What the two single-page HTML exporters share: the document's linear page with its images written
// into "images" beside it and the page's image sources pointed there.
class HTMLPageExporter : public DocStreamExporter
{
    Q_OBJECT

public:
    HTMLPageExporter(const QString &outputFolder, bool outline, bool withStyleSheet, bool withMetaData);
    ~HTMLPageExporter() override;

    // Without an output folder the images go beside the file written.
    void exportFile(const QString &fileName, Document::DocumentObj *document) override;
    QStringList outputFiles(const QString &fileName, Document::DocumentObj *document) override;
    void writeStream(QTextStream &stream, Document::DocumentObj *document) override;

    // The page, after writing the images. Empty (and nothing written) for a null document or a layer
    // the document lacks. Without an output folder (a view showing the page) the images go into a
    // private temporary folder that lives as long as the exporter: imageBaseFolder() names it.
    QString html(Document::DocumentObj *document);
    // The folder that holds "images" after html(); empty before.
    QString imageBaseFolder() const { return m_imageBaseFolder; }

    bool outline() const { return m_outline; }
    bool withStyleSheet() const { return m_withStyleSheet; }
    bool withAnchors() const { return m_withAnchors; }
    bool withMetaData() const { return m_withMetaData; }

private:
    bool m_withStyleSheet;
    bool m_outline;
    bool m_withAnchors = true;
    bool m_withMetaData;
    std::unique_ptr<QTemporaryDir> m_privateFolder;
    QString m_imageBaseFolder;
};

} // namespace Velto::Persistence
