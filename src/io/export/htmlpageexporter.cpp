/*
 * Builds a single HTML page and writes its images beside it. Exporting a file reaches html()
 * through the base class and writeStream(); a view may call html() directly. Images are written
 * before the page text reaches the stream, so a failure there stops the export before the page
 * replaces an old file.
 */
#include "io/export/htmlpageexporter.h"

#include "document/core/documentobj.h"
#include "foundation/kernel/exception.h"
#include "io/export/exportedfiles.h"
#include "io/html/documenthtml.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

namespace Velto::Persistence {

namespace {

// The folder written to and the prefix in the page must agree, and exportedFileNames() spells the
// same name itself.
const QString htmlPageImageFolder = QStringLiteral("images");

} // namespace

HTMLPageExporter::HTMLPageExporter(
    const QString &outputFolder, bool outline, bool withStyleSheet, bool withMetaData)
    : DocStreamExporter(outputFolder)
    , m_withStyleSheet(withStyleSheet)
    , m_outline(outline)
    , m_withMetaData(withMetaData)
{ }

HTMLPageExporter::~HTMLPageExporter() = default;

void HTMLPageExporter::exportFile(const QString &fileName, Document::DocumentObj *document)
{
    if (!outputFolder().isEmpty()) {
        DocStreamExporter::exportFile(fileName, document);
        return;
    }
    // The page refers to its images relative to itself.
    setOutputFolder(QFileInfo(fileName).absolutePath());
    try {
        DocStreamExporter::exportFile(fileName, document);
    } catch (...) {
        // Reset on failure as well as on success, so the next export derives its folder from its
        // own file name.
        setOutputFolder(QString());
        throw;
    }
    setOutputFolder(QString());
}

QStringList HTMLPageExporter::outputFiles(const QString &, Document::DocumentObj *document)
{
    return exportedFileNames(document, layer(), true, true);
}

void HTMLPageExporter::writeStream(QTextStream &stream, Document::DocumentObj *document)
{
    if (!document)
        return;
    stream.setCodec("UTF-8");
    stream << html(document);
}

QString HTMLPageExporter::html(Document::DocumentObj *document)
{
    if (!document || !document->isValidLayer(layer()))
        return QString();
    emit message(tr("Exporting to HTML..."), 0);
    const QString page = Document::toHtml(
        document, layer(), m_withAnchors, m_withStyleSheet, false, m_outline, false, m_withMetaData);
    if (outputFolder().isEmpty()) {
        // A view shows the page: its images must not land in whatever the working folder is.
        if (!m_privateFolder)
            m_privateFolder = std::make_unique<QTemporaryDir>();
        // Creating a temporary folder reports failure only through this check.
        if (!m_privateFolder->isValid())
            throw Util::Exception(tr("Failed to write image to %1.").arg(m_privateFolder->path()));
        setOutputFolder(m_privateFolder->path());
    }
    m_imageBaseFolder = outputFolder();
    // Writes below the current output folder, which is why that must be set by now.
    writeImages(document, htmlPageImageFolder);
    // A source "pics/a.png" becomes "images/a.png", matching the bare names under which the images
    // are written.
    return prefixImageSources(htmlForBrowsers(page), htmlPageImageFolder);
}

} // namespace Velto::Persistence
